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

    QTemporaryDir home;
    QProcessEnvironment environment;
    QList<QProcess*> processes;

private:
    QByteArray m_savedRuntime;
};

} // namespace sorabi::test
