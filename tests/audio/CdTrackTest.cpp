// Audio-CD tracks from a CUE/BIN image standing in for the drive: the .cda files, each track
// playing to its end with its own samples and length, seeking inside a track, and every kind
// of bad track file failing to open without harm.
#include "audio/MyMPlayer.h"
#include "audio/cd/CdFolders.h"
#include "audio/cd/CdToc.h"
#include "audio/cd/CdaFile.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/CdImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

// One three-track image and its .cda files are shared by every test in the suite; files_ stays
// empty when the TOC cannot be read, which is why each test first asserts three files.
class CdTrack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("SORABI_AUDIO_NULL_SPEED", "40");
        dir_ = new QTemporaryDir;
        // The tracks are 440 Hz for 90 sectors (1.2 s), 1000 Hz for 61 sectors (about 0.813 s) and
        // 2500 Hz for 75 sectors (1 s).
        image_ = new TestCdImage(MakeCdImage(dir_->path(), {{440, 90}, {1000, 61}, {2500, 75}}));
        const std::optional<TCdToc> toc = ReadCdToc(image_->cue);
        if (toc)
            files_ = CdFolders::WriteDisc(QStringLiteral("img"), image_->cue, *toc);
    }
    static void TearDownTestSuite() {
        // The drive's track files are removed before the temporary directory that holds the image
        // goes.
        CdFolders::RemoveDrive(QStringLiteral("img"));
        delete image_;
        delete dir_;
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static inline QTemporaryDir* dir_ = nullptr;
    static inline TestCdImage* image_ = nullptr;
    static inline QStringList files_;
};

TEST_F(CdTrack, TrackFilesCarryTheTableOfContents) {
    ASSERT_FALSE(image_->cue.isEmpty());
    ASSERT_EQ(files_.size(), 3);
    const quint32 serial = ReadCdToc(image_->cue)->Serial();
    EXPECT_EQ(QFileInfo(files_[1]).fileName(), QStringLiteral("Track02.cda"));
    // The folder is named after the disc serial as eight upper-case hex digits.
    EXPECT_EQ(QFileInfo(files_[1]).dir().dirName(),
              QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0')).toUpper());
    // Track 2: starts at sector 90 (00:03:15 with the lead-in), 61 sectors long (00:00:61).
    QByteArray expected = QByteArray::fromHex("52494646240000004344444166 6d742018000000"
                                              "01000200");
    // The serial is appended in host byte order, the same four bytes the track file is compared
    // against.
    expected += QByteArray(reinterpret_cast<const char*>(&serial), 4);
    expected += QByteArray::fromHex("5a0000003d0000000f0300003d000000");
    EXPECT_EQ(Read(files_[1]).toHex(), expected.toHex());
    // What the playlist reads for the length: minutes at 42, seconds at 41.
    const QByteArray first = Read(files_[0]);
    // Track 1 is 90 sectors, or 1.2 s, so 0 minutes and 1 second give 1.
    EXPECT_EQ(int(first[42]) * 60 + int(first[41]), 1);
    // Any track file leads back to the CUE it was written from.
    EXPECT_EQ(CdFolders::DeviceOfTrackFile(files_[2]), QFileInfo(image_->cue).absoluteFilePath());
}

TEST_F(CdTrack, EachTrackPlaysItsOwnSamplesToItsEnd) {
    ASSERT_EQ(files_.size(), 3);
    for (int i = 0; i < files_.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString capture = dir_->filePath(QStringLiteral("capture%1.raw").arg(i));
        // The capture path is in the environment only while this player is being constructed, and
        // is cleared straight after.
        qputenv("SORABI_AUDIO_NULL_CAPTURE", capture.toUtf8());
        {
            TMyMPlayer player;
            qunsetenv("SORABI_AUDIO_NULL_CAPTURE");
            player.SetMusicVolume(1.0f);
            player.AddMusicPlayList(files_[i], -1);
            float started = -1;
            int ends = 0;
            bool spectrum = false;
            player.OnPlayStart = [&](QObject*, float length) { started = length; };
            player.OnPlayEnd = [&](QObject*) { ++ends; };
            ASSERT_TRUE(player.PlayMusicPlayList(0));
            EXPECT_EQ(player.MusicExtType(), etCda);
            // The expected length is sectors/75, for example 61/75 ≈ 0.8133 s for track 2.
            const double seconds = image_->tracks[i].sectors / 75.0;
            EXPECT_NEAR(started, seconds, 1e-4);
            EXPECT_NEAR(player.GetSongLength(files_[i]), seconds, 1e-4);
            // Each poll also reads the spectrum; spectrum latches true once any bin exceeds 0.01
            // during playback.
            EXPECT_TRUE(WaitUntil([&] {
                TFFTData fft{};
                if (player.GetFFTData(fft))
                    spectrum = spectrum || *std::max_element(fft.begin(), fft.end()) > 0.01f;
                return ends == 1;
            }));
            EXPECT_TRUE(spectrum);
        }
        // The capture is read only after the player's scope has closed.
        const std::vector<float> played = ReadCapture(capture);
        // The first 4096 frames must match this track's own tone, not a neighbour's.
        EXPECT_GT(Correlation(played, image_->tracks[i].pcm, 4096), 0.99);
        // At 588 frames per sector, track 1 must have played at least 52920 frames.
        EXPECT_GE(played.size() / 2, size_t(image_->tracks[i].sectors) * 588);
    }
}

TEST_F(CdTrack, SeekingLandsOnTheSampleInsideTheTrack) {
    ASSERT_EQ(files_.size(), 3);
    TMyMPlayer player;
    sorabi::audio::AudioEngine& engine = player.Engine();
    const auto ch = engine.StreamCreateFile(sorabi::audio::Opener::Cd, files_[1], true);
    ASSERT_NE(ch, 0u);
    const QByteArray& pcm = image_->tracks[1].pcm;
    // These are byte offsets into the track: 88200 (half a second of 4-byte frames), one frame in,
    // 8192 bytes before the end so a 4096-byte read still fits, then back to the start.
    for (const qint64 at :
         {qint64(44100) * 4 / 2, qint64(4), qint64(pcm.size() - 8192), qint64(0)}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(engine.ChannelSetPosition(ch, at));
        QByteArray got(4096, '\0');
        const int n = engine.ChannelGetData(ch, got.data(), int(got.size()));
        ASSERT_GT(n, 0);
        // What is read must equal the image's bytes at the same offset.
        EXPECT_EQ(got.left(n).toHex(), pcm.mid(at, n).toHex());
    }
    // A position one frame past the end is refused.
    EXPECT_FALSE(engine.ChannelSetPosition(ch, pcm.size() + 4));
    engine.ChannelFree(ch);
}

TEST_F(CdTrack, BadTrackFilesFailToOpen) {
    ASSERT_EQ(files_.size(), 3);
    const QString folder = QFileInfo(files_[0]).absolutePath();
    const QByteArray good = Read(files_[0]);
    // Every variant starts from a valid parse, so each differs from a good file in one way.
    std::optional<TCdaTrack> track = ParseCda(good);
    ASSERT_TRUE(track);
    TCdaTrack missing = *track;
    missing.Track = 7;
    TCdaTrack otherDisc = *track;
    // Flipping the lowest bit makes the serial differ from the disc's.
    otherDisc.Serial ^= 1;
    const QList<QPair<QString, QByteArray>> cases = {
        {folder + QStringLiteral("/Track07.cda"), CdaBytes(missing)},
        {folder + QStringLiteral("/Cut.cda"), good.left(30)},
        {folder + QStringLiteral("/Empty.cda"), QByteArray()},
        {folder + QStringLiteral("/Other.cda"), CdaBytes(otherDisc)},
        {dir_->filePath(QStringLiteral("Loose.cda")), good}, // belongs to no drive
    };
    TMyMPlayer player;
    for (const auto& [path, bytes] : cases) {
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The list is cleared so that index 0 is always this case's file.
        player.ClearMusicPlayList();
        player.AddMusicPlayList(path, -1);
        EXPECT_FALSE(player.PlayMusicPlayList(0));
        EXPECT_NE(player.MusicPlayMode(), pmPlay);
        EXPECT_EQ(player.Channel(), 0u);
        EXPECT_LT(player.GetSongLength(path), 0);
        // Each file is removed so later cases never find it in the folder.
        QFile::remove(path);
    }
}

TEST_F(CdTrack, ADiscThatIsGoneFailsToOpen) {
    QTemporaryDir other;
    const TestCdImage image = MakeCdImage(other.path(), {{600, 30}});
    const std::optional<TCdToc> toc = ReadCdToc(image.cue);
    ASSERT_TRUE(toc);
    const QStringList files = CdFolders::WriteDisc(QStringLiteral("gone"), image.cue, *toc);
    ASSERT_EQ(files.size(), 1);
    // Only the CUE is deleted; the track file still points at it.
    QFile::remove(image.cue);
    TMyMPlayer player;
    player.AddMusicPlayList(files[0], -1);
    EXPECT_FALSE(player.PlayMusicPlayList(0));
    EXPECT_EQ(player.Channel(), 0u);
    CdFolders::RemoveDrive(QStringLiteral("gone"));
    // RemoveDrive deletes the track files but leaves the image's disc.bin.
    EXPECT_FALSE(QFileInfo::exists(files[0]));
    EXPECT_TRUE(
        QFileInfo::exists(QFileInfo(image.cue).absolutePath() + QStringLiteral("/disc.bin")));
}

} // namespace

TEST(CdText, TitlesGoIntoTheTrackFileNames) {
    QTemporaryDir dir;
    // A title containing '/' and a title of spaces only check how titles become file names.
    const TestCdImage image = MakeCdImage(
        dir.path(), {{500, 20}, {700, 20}, {900, 20}},
        {QStringLiteral("Morning / Night"), QStringLiteral("  "), QStringLiteral("Last")});
    const std::optional<TCdToc> toc = ReadCdToc(image.cue, true);
    ASSERT_TRUE(toc);
    const QStringList files = CdFolders::WriteDisc(QStringLiteral("text"), image.cue, *toc);
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    // '/' becomes '_', and a blank title adds no suffix.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Track01 - Morning _ Night.cda"),
                           QStringLiteral("Track02.cda"), QStringLiteral("Track03 - Last.cda")}));
    // Without asking for titles (what playing does) the disc is the same disc.
    EXPECT_EQ(ReadCdToc(image.cue)->Serial(), toc->Serial());
    TMyMPlayer player;
    // value(2) gives an empty path instead of failing when fewer files were written.
    player.AddMusicPlayList(files.value(2), -1);
    EXPECT_TRUE(player.PlayMusicPlayList(0));
    player.Stop();
    // Another disc in the same drive: the files of the one before go.
    QTemporaryDir otherDir;
    const TestCdImage other = MakeCdImage(otherDir.path(), {{300, 10}});
    const std::optional<TCdToc> otherToc = ReadCdToc(other.cue);
    ASSERT_TRUE(otherToc);
    // Writing a different disc under the same drive name replaces the earlier folder.
    EXPECT_EQ(CdFolders::WriteDisc(QStringLiteral("text"), other.cue, *otherToc).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(files.value(0)));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(files.value(0)).absolutePath()));
    CdFolders::RemoveDrive(QStringLiteral("text"));
}
