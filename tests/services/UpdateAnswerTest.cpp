// The update server's answer as tables: values and their defaults, the version comparison,
// the ratio, and the plain file name made of SaveAsName.
#include "services/UpdateAnswer.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateAnswer, VersionComparison) {
    const struct {
        const char *server, *current;
        TUpdateAbort result;
    } table[] = {
        {"1.0.2.0", "1.0.1.5", uaNoError},  {"1.0.1.5", "1.0.1.5", uaVersion},
        {"0.9.9.9", "1.0.0.0", uaVersion},  {"2.0.0.0", "1.5.0.0", uaNoError},
        {"1.0", "1.0.0.0", uaNoError},      // not equal as text, equal as numbers: goes on
        {"1.x.3", "1.0.3.0", uaNoError},    // a part that is no number counts as 0
        {"1.0.10.0", "1.0.9.0", uaNoError}, // numbers, not text
        {"", "0.1.0.0", uaVersion},
    };
    // The two version strings go into the failure message, so a failing row can be told apart from
    // the others in the table.
    for (const auto& row : table)
        EXPECT_EQ(UpdateAnswer::CompareVersion(QString::fromLatin1(row.server),
                                               QString::fromLatin1(row.current)),
                  row.result)
            << row.server << " vs " << row.current;
}

// The third argument of Decide is the random draw that is checked against UpdateRatio. With ratio
// 0, a draw of 0 still goes on and a draw of 1 stops with uaRatio. With ratio 100, a draw of 99
// goes on.
TEST(UpdateAnswer, RatioAndEmptyAnswer) {
    TUpdateInfo info = UpdateAnswer::Parse("FileVersion=2.0.0.0\nUpdateRatio=0\n");
    EXPECT_EQ(UpdateAnswer::Decide(info, QStringLiteral("1.0.0.0"), 0), uaNoError);
    EXPECT_EQ(UpdateAnswer::Decide(info, QStringLiteral("1.0.0.0"), 1), uaRatio);
    info.UpdateRatio = 100;
    EXPECT_EQ(UpdateAnswer::Decide(info, QStringLiteral("1.0.0.0"), 99), uaNoError);
    // An answer of only spaces and line breaks parses to nothing, and Decide reports uaEmpty
    // instead of a version verdict.
    EXPECT_EQ(UpdateAnswer::Decide(UpdateAnswer::Parse("  \r\n "), QStringLiteral("1.0.0.0"), 0),
              uaEmpty);
}

TEST(UpdateAnswer, ValuesAndTheirDefaults) {
    const QString hash(64, QLatin1Char('A'));
    // Spaces around "=" are allowed, lines may end in CR LF, and an unknown key such as "Unknown"
    // is ignored.
    TUpdateInfo info = UpdateAnswer::Parse(
        "FileVersion = "
        "1.2.3.4\r\nUpdateRatio=abc\r\nInstallURL=http://h/s.exe\r\nSaveAsName=s.exe\r\n"
        "FileSHA256=" +
        hash.toLatin1() + "\r\nUnknown=1\r\n");
    EXPECT_EQ(info.FileVersion, QStringLiteral("1.2.3.4"));
    // "abc" is not a number, so the ratio falls back to 0.
    EXPECT_EQ(info.UpdateRatio, 0);
    EXPECT_EQ(info.UpdateOrder, uoDownload); // no "UpdateOrder": download
    // With no HompageURL line, the field defaults to "about:blank".
    EXPECT_EQ(info.HompageURL, QStringLiteral("about:blank"));
    EXPECT_EQ(info.InstallURL, QStringLiteral("http://h/s.exe"));
    // The 64 upper-case letters come back in lower case; a short value such as "abc" is dropped
    // and leaves the field empty.
    EXPECT_EQ(info.FileSHA256, hash.toLower());
    EXPECT_EQ(UpdateAnswer::Parse("UpdateOrder=0").UpdateOrder, uoAsk);
    EXPECT_EQ(UpdateAnswer::Parse("UpdateOrder=2").UpdateOrder, uoDownload);
    EXPECT_TRUE(UpdateAnswer::Parse("FileSHA256=abc").FileSHA256.isEmpty());
    // Only the first 4095 bytes are read.
    const QByteArray padded =
        "FileVersion=9.9.9.9\n" + QByteArray(4095 - 20, ' ') + "\nUpdateRatio=50";
    EXPECT_EQ(UpdateAnswer::Parse(padded).UpdateRatio, 0);
}

// Only the last path part survives, with both "/" and "\" as separators. A drive colon is dropped
// ("C:setup.exe" becomes "Csetup.exe"). Leading dots and spaces go (". . .hidden" becomes
// "hidden"), but inner dots stay ("setup 1.2.exe"). A name ending in a separator, or made only of
// dots, gives an empty string.
TEST(UpdateAnswer, SaveAsNameBecomesAPlainName) {
    const struct {
        const char *given, *kept;
    } table[] = {{"../../x", "x"},
                 {"..\\..\\evil.exe", "evil.exe"},
                 {"/etc/passwd", "passwd"},
                 {"..", ""},
                 {"setup 1.2.exe", "setup 1.2.exe"},
                 {"..hidden", "hidden"},
                 {". . .hidden", "hidden"},
                 {"C:setup.exe", "Csetup.exe"},
                 {"dir/", ""}};
    for (const auto& row : table)
        EXPECT_EQ(UpdateAnswer::SafeFileName(QString::fromLatin1(row.given)),
                  QString::fromLatin1(row.kept))
            << row.given;
}

} // namespace
