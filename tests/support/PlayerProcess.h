#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sorabi::test {

// Runs the real program in a private home (settings, data, runtime folder) that this test
// process shares, so the test can also play the running player's peer.
class PlayerProcessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts build/sorabi with the arguments, optionally in another working folder.
    QProcess* start(const QStringList& arguments = {}, const QString& folder = {});
    QString settingsPath() const;
    QString savedListPath() const;
    // Until a running player takes hand-offs, which it answers once it has acted on its
    // start; false after 20 s.
    static bool waitReady();
    // Runs a short-lived command of the program to its end; its exit code, or -1 after 30 s.
    int runSorabi(const QStringList& arguments, const QString& folder = {});
    // Asks the player to end as the session would (SIGTERM), expects a clean end within
    // `waitMs`, and reads the list it saved.
    QStringList terminate(QProcess* player, int waitMs = 15000);

    QTemporaryDir home;
    QProcessEnvironment environment;
    QList<QProcess*> processes;

private:
    QByteArray m_savedRuntime;
};

} // namespace sorabi::test
