/*
 * Counts down with three clocks. A single-shot QTimer fires at the end, a repeating one-minute
 * tick reports MinutesLeft, and a QDeadlineTimer supplies the remaining time between ticks.
 * Start() restarts all three, either on arming or on a new delay while armed. On expiry the timer
 * disarms through SetPowerOff(false) before emitting expired.
 */
#include "app/SleepTimer.h"

namespace {
constexpr int kMinuteMs = 60000;
}

TSleepTimer::TSleepTimer(QObject* parent) : QObject(parent) {
    Timer_PowerOff.setSingleShot(true);
    Timer_PowerOff.setTimerType(Qt::CoarseTimer);
    connect(&Timer_PowerOff, &QTimer::timeout, this, &TSleepTimer::Timer_PowerOffTimer);
    m_minuteTick.setInterval(kMinuteMs);
    connect(&m_minuteTick, &QTimer::timeout, this,
            [this] { Q_EMIT countdownChanged(MinutesLeft()); });
}

int TSleepTimer::Delay(TPowerOffTime time) {
    switch (time) {
    case otNo1:
        return 10 * kMinuteMs;
    case otNo2:
        return 20 * kMinuteMs;
    case otNo3:
        return 30 * kMinuteMs;
    case otNo4:
        return 40 * kMinuteMs;
    case otNo5:
        return 50 * kMinuteMs;
    case otNo6:
        return 60 * kMinuteMs;
    case ntNo7:
        return 120 * kMinuteMs;
    case otNo8:
        return 180 * kMinuteMs;
    case otNo9:
        return 240 * kMinuteMs;
    }
    return 0;
}

int TSleepTimer::CurrentDelay() const {
    // Any override above 0 replaces the table's delay for every choice.
    return m_delayOverride > 0 ? m_delayOverride : Delay(FPowerOffTime);
}

void TSleepTimer::SetPowerOff(bool armed) {
    if (armed == FPowerOffSet)
        return;
    FPowerOffSet = armed;
    if (armed) {
        Start();
        return;
    }
    Timer_PowerOff.stop();
    m_minuteTick.stop();
    Q_EMIT countdownChanged(0);
}

void TSleepTimer::SetPowerOffTime(TPowerOffTime time) {
    if (time == FPowerOffTime)
        return;
    FPowerOffTime = time;
    if (FPowerOffSet)
        Start();
}

void TSleepTimer::Start() {
    // A value outside the table acts at once, as its delay is 0.
    const int delay = CurrentDelay();
    m_deadline.setRemainingTime(delay, Qt::CoarseTimer);
    Timer_PowerOff.start(delay);
    m_minuteTick.start();
    Q_EMIT countdownChanged(MinutesLeft());
}

int TSleepTimer::MinutesLeft() const {
    if (!FPowerOffSet)
        return 0;
    const qint64 left = m_deadline.remainingTime();
    // Rounds up and shows at least 1 while armed: 61000 ms left gives (61000 + 59999) / 60000 = 2,
    // and 0 ms left still gives 1.
    return int(qMax<qint64>(1, (left + kMinuteMs - 1) / kMinuteMs));
}

void TSleepTimer::Timer_PowerOffTimer() {
    if (!FPowerOffSet)
        return;
    // The record is copied before disarming, since the countdownChanged(0) that SetPowerOff emits
    // runs slots that could change it.
    const TPowerOffRecord record = FPowerOffRecord;
    SetPowerOff(false);
    Q_EMIT expired(record);
}
