/*
 * Starts a private pulseaudio daemon for each test inside a temporary folder, sends this process's
 * players to it through environment variables, and records what reaches its null sink with parec.
 * SetUp writes a config that creates the sink and a Unix socket, waits for the socket file, then
 * stores the server address and exports PULSE_SERVER. StartRecording uses that stored address, so
 * it only works after SetUp. TearDown switches output back to the null output and stops the
 * daemon.
 */
#include "tests/audio/NullSinkTest.h"

#include "tests/audio/AudioFixtures.h"

#include <QDir>
#include <QFile>

namespace sorabi::test {

void NullSinkTest::SetUp() {
    const QString runtime = m_folder.filePath(QStringLiteral("pulse"));
    QDir().mkpath(runtime);
    const QString socket = runtime + QStringLiteral("/native");
    QFile config(runtime + QStringLiteral("/test.pa"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The config loads the null sink as the default at 44100 Hz stereo, matching the format
    // StartRecording asks parec for.
    config.write("load-module module-null-sink sink_name=testsink rate=44100 channels=2\n"
                 "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                 socket.toUtf8() + "\nset-default-sink testsink\n");
    config.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME, XDG_RUNTIME_DIR and PULSE_RUNTIME_PATH all point into the temporary folder, so the
    // daemon keeps its runtime files there.
    env.insert(QStringLiteral("HOME"), runtime);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
    m_daemon.setProcessEnvironment(env);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
                    QStringLiteral("--log-level=error"), QStringLiteral("-F"), config.fileName()});
    ASSERT_TRUE(m_daemon.waitForStarted());
    // waitForStarted only shows the process launched; the test waits up to 20 s for the socket
    // file before clients may connect.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(socket); }, 20000));
    m_server = QStringLiteral("unix:") + socket;
    qputenv("PULSE_SERVER", m_server.toUtf8());
    qputenv("SORABI_AUDIO_OUTPUT", "pulse");
}

void NullSinkTest::TearDown() {
    // Output is set to "null" rather than unset.
    qputenv("SORABI_AUDIO_OUTPUT", "null");
    qunsetenv("PULSE_SERVER");
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

void NullSinkTest::StartRecording(QProcess& parec, const QString& rawFile) const {
    // parec's standard output goes straight to `rawFile`.
    parec.setStandardOutputFile(rawFile);
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("--server=") + m_server, QStringLiteral("-d"),
                 QStringLiteral("testsink.monitor"), QStringLiteral("--format=float32le"),
                 QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                 QStringLiteral("--raw")});
    EXPECT_TRUE(parec.waitForStarted());
}

} // namespace sorabi::test
