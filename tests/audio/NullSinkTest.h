#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sorabi::test {

// Tests through a real sound server: a private pulseaudio daemon whose default sink
// "testsink" plays into nothing, started for each test. While it runs, players made in this
// process play to it (PULSE_SERVER, SORABI_AUDIO_OUTPUT=pulse); what reaches the sink is
// recorded from its monitor.
class NullSinkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // parec recording the sink's monitor into `rawFile` as stereo 44.1 kHz floats; the test
    // terminates it when the sound has passed.
    void StartRecording(QProcess& parec, const QString& rawFile) const;

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_server;
};

} // namespace sorabi::test
