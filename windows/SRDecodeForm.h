#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

// The small window that shows a WAV conversion's progress (0..100). Not modal: the rest of
// the program keeps working while it is up. `closed` tells that it was closed (by its close
// button too), so the conversion behind it can be given up.
class TSRDecodeForm : public QWidget {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString&)>;

    explicit TSRDecodeForm(const Translate& translate, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
