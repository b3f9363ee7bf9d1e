#pragma once

#include "app/AppTypes.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

// The sleep timer's clock: armed, it counts down the chosen delay from the moment it was
// armed and says so once a minute; at the end it disarms itself and reports expired(). Its
// state is never stored.
class TSleepTimer : public QObject {
    Q_OBJECT
public:
    explicit TSleepTimer(QObject* parent = nullptr);

    // The delay of a choice in milliseconds; 0 for a value outside the table.
    static int Delay(TPowerOffTime time);

    bool PowerOff() const { return FPowerOffSet; }
    // Arming starts the count; arming again while armed changes nothing.
    void SetPowerOff(bool armed);
    TPowerOffTime PowerOffTime() const { return FPowerOffTime; }
    // A new delay while armed counts from now.
    void SetPowerOffTime(TPowerOffTime time);
    TPowerOffRecord PowerOffRecord() const { return FPowerOffRecord; }
    void SetPowerOffRecord(TPowerOffRecord record) { FPowerOffRecord = record; }
    // Whole minutes left, rounded up; 0 when not armed.
    int MinutesLeft() const;
    // Tests: every delay this many milliseconds instead (0: the table's).
    void SetDelayOverride(int ms) { m_delayOverride = ms; }

Q_SIGNALS:
    // Armed: the minutes left, now and at every minute; 0 once disarmed.
    void countdownChanged(int minutesLeft);
    void expired(TPowerOffRecord record);

private:
    void Start();
    void Timer_PowerOffTimer();
    int CurrentDelay() const;

    bool FPowerOffSet = false;
    TPowerOffTime FPowerOffTime = otNo1;
    TPowerOffRecord FPowerOffRecord = ofSystemOff;
    int m_delayOverride = 0;
    QDeadlineTimer m_deadline;
    QTimer Timer_PowerOff; // single shot at the end
    QTimer m_minuteTick;
};
