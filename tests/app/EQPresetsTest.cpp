// The presets file: the built-ins on first start, reading and splitting values, adding and
// deleting by name, a damaged file set aside, saves that survive a kill, and the presets of
// a Winamp library turned into user presets.
#include "app/EQPresets.h"

#include "app/EQControl.h"
#include "app/EQImport.h"
#include "app/EQScale.h"
#include "app/EnvSettings.h"
#include "app/SettingsStore.h"
#include "audio/MyMPlayer.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

class EQPresets : public ::testing::Test {
protected:
    QString Path() const { return dir.filePath(QStringLiteral("EQ.XML")); }
    // An empty callback leaves the built-in names untranslated, which is why other tests look them
    // up by their plain names.
    void Load() { presets.LoadEQList(Path(), {}); }
    // GetEQList fills an out list; this wraps it to return the names in file order.
    QStringList Names() const {
        QStringList names;
        presets.GetEQList(names);
        return names;
    }
    // True only when the file opens, parses as XML and has SREQLIST as its root element. Used
    // after kills and after rebuilds to tell a usable file from a damaged one.
    static bool Parses(const QString& path) {
        QFile file(path);
        QDomDocument doc;
        return file.open(QIODevice::ReadOnly) && doc.setContent(&file) &&
               doc.documentElement().tagName() == QLatin1String("SREQLIST");
    }
    QTemporaryDir dir;
    TEQPresets presets;
};

// The callback wraps each name in brackets. A second object that reads with no callback still sees
// the brackets, so the translation is applied once, when the file is created, and is stored in it.
TEST_F(EQPresets, FirstStartWritesTheFifteenBuiltInsInOrder) {
    presets.LoadEQList(
        Path(), [](const QString& text) -> QString { return QStringLiteral("[") + text + "]"; });
    ASSERT_TRUE(QFile::exists(Path()));
    TEQPresets reread;
    reread.LoadEQList(Path(), {});
    QStringList names;
    reread.GetEQList(names);
    const QStringList expected = {"기본값", "클래식", "클럽",   "댄스",   "베이스",
                                  "라이브", "팝",     "락",     "테크노", "파티",
                                  "레게",   "스카",   "소프트", "보컬",   "재즈"};
    ASSERT_EQ(names.size(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(names[i], QStringLiteral("[") + expected[i] + "]"); // translated when made
    // The stored text keeps its final slash, so joining the split list with '/' gives that text
    // back.
    QStringList values;
    reread.GetEQValueList(QStringLiteral("[소프트]"), values);
    EXPECT_EQ(values.join(QLatin1Char('/')), QStringLiteral("2/1/-1/-2/0/2/4/8/11/10/0/"));
}

TEST_F(EQPresets, ValueListsAndUnknownNames) {
    Load();
    // Seeded with a sentinel: an unknown name leaves the list as it was rather than clearing it.
    QStringList values = {QStringLiteral("keep")};
    presets.GetEQValueList(QStringLiteral("없는 이름"), values);
    EXPECT_EQ(values, QStringList{QStringLiteral("keep")});
    // 기본값 holds ten zeros and a trailing slash, so the split has eleven entries, the last one
    // empty.
    presets.GetEQValueList(QStringLiteral("기본값"), values);
    ASSERT_EQ(values.size(), 11);
    EXPECT_EQ(values.mid(0, 10), QStringList(10, QStringLiteral("0")));
    EXPECT_EQ(values[10], QString());
    // Spaces separate too; a final "/" gives one more empty entry.
    EXPECT_EQ(TEQPresets::SplitValue(QStringLiteral("1 2/3//")),
              (QStringList{"1", "2", "3", "", ""}));
}

TEST_F(EQPresets, SameNameTwiceAndDeletingRemovesTheFirst) {
    Load();
    // Duplicate names are accepted, and both entries stay in the list.
    ASSERT_TRUE(presets.AddEQValue(QStringLiteral("mine"), QStringLiteral("60/")));
    ASSERT_TRUE(presets.AddEQValue(QStringLiteral("mine"), QStringLiteral("70/")));
    EXPECT_EQ(Names().count(QStringLiteral("mine")), 2);
    // With two entries named mine, the delete removes the first one (60/) and leaves 70/, as the
    // reread shows.
    ASSERT_TRUE(presets.DelEQValue(QStringLiteral("mine")));
    TEQPresets reread; // the change was saved at once
    reread.LoadEQList(Path(), {});
    QStringList values;
    reread.GetEQValueList(QStringLiteral("mine"), values);
    EXPECT_EQ(values.value(0), QStringLiteral("70"));
    // Fifteen built-ins plus the one remaining mine make 16.
    EXPECT_EQ(reread.Count(), 16);
    // Deleting a name that is not in the list reports false.
    EXPECT_FALSE(presets.DelEQValue(QStringLiteral("nobody")));
}

TEST_F(EQPresets, DamagedFileIsSetAsideAndRebuilt) {
    // Three kinds of damage: XML cut short, bytes that are not XML at all, and well-formed XML
    // whose root is not SREQLIST.
    for (const QByteArray& bad : {QByteArray("<SREQLIST><item name=\"x\""), QByteArray("\xff\xfe"),
                                  QByteArray("<other/>")}) {
        // The folder is emptied each round, so exactly one set-aside copy can be found below.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad);
        file.close();
        // Load on the same presets object must replace whatever the previous round left, falling
        // back to the fifteen built-ins.
        Load();
        EXPECT_EQ(presets.Count(), 15) << bad.constData();
        EXPECT_TRUE(Parses(Path()));
        // The damaged file is renamed with the EQ.XML.corrupt- prefix rather than overwritten.
        const QStringList aside =
            QDir(dir.path()).entryList({QStringLiteral("EQ.XML.corrupt-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bad); // the user's file is kept as it was
    }
}

TEST_F(EQPresets, KillDuringSavesLeavesAFileThatParses) {
    for (int round = 0; round < 5; ++round) {
        QProcess loop;
        // The helper takes the presets path as its only argument and saves to it until it is
        // killed.
        loop.start(sorabi::test::buildPath(QStringLiteral("tests/eq_save_loop")), {Path()});
        ASSERT_TRUE(loop.waitForStarted());
        // Waits for the line the helper prints after its first completed save.
        ASSERT_TRUE(loop.waitForReadyRead(20000));
        // The helper never ends on its own, so this call only waits. The wait is 40 ms in round 0,
        // then 37 ms more each round (77, 114, 151, 188), which spreads the kill points.
        loop.waitForFinished(40 + 37 * round); // let it get into the loop, then kill it
        ::kill(pid_t(loop.processId()), SIGKILL);
        loop.waitForFinished();
        // SIGKILL gives the helper no chance to finish or clean up, yet the file must parse
        // wherever the kill landed.
        EXPECT_TRUE(Parses(Path())) << "round " << round;
        Load();
        // At least fifteen, because loop presets added since the helper's last batch delete may
        // remain.
        EXPECT_GE(presets.Count(), 15);
    }
}

// The five gain/row pairs map exactly both ways. 0 dB sits at row 95, and rows grow as gain falls.
TEST(EQScale, ThumbsGainsAndMaster) {
    using namespace EQScale;
    const std::pair<int, int> tops[] = {{-12, 138}, {-9, 127}, {0, 95}, {9, 63}, {12, 52}};
    for (auto [gain, top] : tops) {
        EXPECT_EQ(TopForGain(gain), top) << gain;
        EXPECT_EQ(GainForTop(top), gain) << top; // a click at that row gives the gain back
    }
    // Gains between those pairs land on rows that are not checked in reverse: -3 gives 105, -5
    // gives 112, 11 gives 56.
    EXPECT_EQ(TopForGain(-3), 105);
    EXPECT_EQ(TopForGain(-5), 112);
    EXPECT_EQ(TopForGain(11), 56);
    // Master volume reads the same rows on its own scale: 53 is full, 95 half, 138 silent. Full is
    // at 53, not at the gain scale's top row 52.
    EXPECT_FLOAT_EQ(MasterForTop(53), 1.00f);
    EXPECT_FLOAT_EQ(MasterForTop(95), 0.50f);
    EXPECT_FLOAT_EQ(MasterForTop(138), 0.00f);
}

TEST(EQScale, PresetBandsSkipEmptiesAndReadJunkAsZero) {
    // Index 1 is one of the fifteen built-ins, whose values are gains in dB. The -3 and -5 entries
    // give the same rows as TopForGain(-3) and TopForGain(-5).
    const auto builtIn = TEQControl::PresetBands(
        1, TEQPresets::SplitValue(QStringLiteral("0/0/0/0/0/0/-3/-3/-3/-5/")));
    ASSERT_EQ(builtIn.size(), 10);
    EXPECT_EQ(builtIn[6].top, 105);
    EXPECT_EQ(builtIn[9].top, 112);
    EXPECT_EQ(builtIn[9].gain, -5);
    // Index 15, the first past the built-ins, reads values as thumb rows, so 63 gives 9 dB as in
    // the scale test. The empty entry is skipped, so "x" becomes band 1, "1.5" band 2, and the
    // last 95 band 10.
    const auto user = TEQControl::PresetBands(
        15, TEQPresets::SplitValue(QStringLiteral("63//x/1.5/95/95/95/95/95/95/95/128/")));
    ASSERT_EQ(user.size(), 10);
    EXPECT_EQ(user[0].gain, 9);
    EXPECT_EQ(user[1].top, 95); // "x" and "1.5" are not whole numbers: 0 dB
    EXPECT_EQ(user[2].gain, 0);
    EXPECT_EQ(user[9].gain, 0); // the eleventh entry is ignored
}

// The binary layout of a Winamp preset library, written here as the other players write it.
QByteArray WinampFile(const QList<std::pair<QByteArray, QByteArray>>& presets) {
    // The header comes first. Each preset then follows as its name padded with NUL bytes to
    // kNameSize, with its band bytes directly after.
    QByteArray data = WinampEq::kHeader;
    for (const auto& [name, bands] : presets) {
        QByteArray field = name;
        field.resize(WinampEq::kNameSize, '\0');
        data += field + bands;
    }
    return data;
}

TEST_F(EQPresets, WinampPresetsImportAsUserPresets) {
    Load();
    QByteArray rock;
    for (int v : {20, 24, 38, 43, 36, 26, 18, 16, 16, 16, 31})
        rock.append(char(v));
    const QString eqf = dir.filePath(QStringLiteral("rock.q1"));
    QFile file(eqf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        WinampFile({{"Rock", rock}, {"\xec\x98\xa4\xeb\x94\x94\xec\x98\xa4", QByteArray(11, 0)}}));
    file.close();
    QString error;
    const auto read = ReadWinampPresetsFile(eqf, &error);
    ASSERT_EQ(read.size(), 2) << error.toStdString();
    EXPECT_EQ(read[0].name, QStringLiteral("Rock"));
    const std::array<int, 10> gains = {4, 3, -2, -4, -2, 2, 5, 6, 6, 6};
    EXPECT_EQ(read[0].gains, gains);
    EXPECT_EQ(read[1].name, QStringLiteral("오디오")); // UTF-8 names read as such
    EXPECT_EQ(read[1].gains[0], 12);

    TSettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    TEnvSettings env(store);
    TMyMPlayer player;
    TEQControl control(player, env);
    control.LoadEQList(Path(), {});
    const QStringList before = Names();
    // ImportPresets returns the names it added, in file order.
    EXPECT_EQ(control.ImportPresets(eqf, &error), (QStringList{"Rock", "오디오"}));
    // The XML presets file lacks the Winamp header, so nothing is imported from it.
    EXPECT_TRUE(control.ImportPresets(Path(), &error).isEmpty()); // our own file is not one
    // presets is a separate object loaded before the import. Reloading it shows that control wrote
    // the imported presets to the file.
    presets.LoadEQList(Path(), {});
    QStringList values;
    presets.GetEQValueList(QStringLiteral("Rock"), values);
    // Rock is the first preset after the fifteen built-ins, so index 15 reads its stored values as
    // rows, and they convert back to the imported gains.
    const auto bands = TEQControl::PresetBands(15, values);
    ASSERT_EQ(bands.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bands[i].gain, gains[size_t(i)]) << i;
    // Fifteen before and seventeen after: the failed self-import added nothing.
    EXPECT_EQ(Names().size(), before.size() + 2);
}

TEST(EQImport, NotAWinampFileOrCutShort) {
    QString error;
    // Text without the Winamp header is rejected with an error message.
    EXPECT_TRUE(ReadWinampPresets("<SREQLIST/>", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // A valid header followed by 100 bytes gives no presets at all, not a partial list, and an
    // error is set.
    EXPECT_TRUE(ReadWinampPresets(WinampEq::kHeader + QByteArray(100, 'a'), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(EQPresets, StoredPresetReachesThePlayerAtStart) {
    TSettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    TEnvSettings env(store);
    TMyMPlayer player;
    TEQControl control(player, env);
    // The control reads the same temporary presets file and settings database as the fixture.
    control.LoadEQList(Path(), {});
    env.SetOnEQ(true);
    env.SetOnEQIndex(7); // "락"
    // Reads OnEQ and OnEQIndex from the settings and puts that preset's gains into the player.
    control.ApplyAtStart();
    EXPECT_TRUE(player.MusicSoundEffet().Contains(seEqualizer));
    const int rock[10] = {5, 2, -3, -4, -2, 2, 5, 5, 5, 5};
    for (int band = 0; band < 10; ++band)
        EXPECT_EQ(control.EQGain(band), rock[band]) << band;
    env.SetOnEQIndex(15); // beyond the list: nothing applied, written back as -1
    control.ApplyAtStart();
    EXPECT_EQ(env.OnEQIndex(), -1);
    // Turning the equalizer off takes the effect out of the player at once.
    control.SetOnEQ(false);
    EXPECT_FALSE(player.MusicSoundEffet().Contains(seEqualizer));
}

} // namespace
