#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

// The small window that shows a WAV conversion's progress (0..100). Not modal: the rest of
// the program keeps working while it is up.
class TSRDecodeForm : public QWidget {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString&)>;

    explicit TSRDecodeForm(const Translate& translate, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
