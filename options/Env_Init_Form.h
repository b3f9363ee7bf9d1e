#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

// The small modal window shown while every setting is put back to its default (first start,
// and "reset all" in the options). The message stays up for two seconds before the work runs.
class TEnv_Init_Form : public QDialog {
    Q_OBJECT
public:
    using Work = std::function<void(bool reset)>;
    using Translate = std::function<QString(const QString&)>;

    TEnv_Init_Form(Work work, const Translate& translate, QWidget* parent = nullptr);

    // Runs the reset modally; false when the window is already showing or was not completed.
    bool RunInit(bool AReset);
    // The same without waiting: the window shows and finished() reports the end. False when the
    // window is already showing.
    bool StartInit(bool AReset);

private:
    void Timer_RunInitTimer();

    Work m_work;
    QTimer Timer_RunInit;
    bool FReset = false;
};
