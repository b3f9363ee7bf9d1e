/*
 * Sets up one private temporary home for the whole test run before Qt or GoogleTest start. The
 * XDG, audio and platform variables are set first, so that `QApplication` and every test see them.
 * The folder is removed when `home` goes out of scope after all tests have run.
 */
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/sorabi-test-XXXXXX"));
    const QString root = home.path();
    for (const char* sub : {"config", "data", "cache", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // Owner-only permissions on the runtime folder, as the XDG base directory specification
    // expects.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("SORABI_TEST_HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    // Set only when empty, so a value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("SORABI_AUDIO_OUTPUT"))
        qputenv("SORABI_AUDIO_OUTPUT", "null");

    // Offscreen is chosen only when no platform is named and no display exists, so runs on a
    // desktop still use it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The application must exist before any test creates widgets, and after the environment is
    // final so Qt reads these values.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
