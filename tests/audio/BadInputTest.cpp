// No input crashes or hangs the player: truncated and corrupted files of every format, an
// empty file, text named .mp3 and oversized ID3 tags. Each either fails to open or plays to
// its end, measures and converts without trouble.
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Id3Header(quint32 size) {
    QByteArray h("ID3\x04\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        h.append(char((size >> shift) & 0x7F));
    return h;
}

TEST(BadInput, NothingCrashesOrHangs) {
    qputenv("SORABI_AUDIO_NULL_SPEED", "40");
    QTemporaryDir dir;
    QList<QPair<QString, QByteArray>> inputs;
    const struct {
        const char* name;
        QStringList codec;
    } sources[] = {
        {"a.mp3", {"-c:a", "libmp3lame"}}, {"a.ogg", {"-c:a", "libvorbis"}},
        {"a.wav", {"-c:a", "pcm_s16le"}},  {"a.flac", {"-c:a", "flac"}},
        {"a.wma", {"-c:a", "wmav2"}},
    };
    QRandomGenerator random(1234);
    auto addVariants = [&](const QString& name, const QByteArray& good) {
        inputs << qMakePair(QStringLiteral("head-") + name, good.left(100))
               << qMakePair(QStringLiteral("tenth-") + name, good.left(good.size() / 10))
               << qMakePair(QStringLiteral("half-") + name, good.left(good.size() / 2));
        QByteArray noisy = good;
        for (int i = 0; i < 200; ++i)
            noisy[qsizetype(random.bounded(quint32(noisy.size())))] = char(random.generate());
        inputs << qMakePair(QStringLiteral("noisy-") + name, noisy);
        QByteArray garbledHeader = good;
        for (int i = 4; i < 64 && i < garbledHeader.size(); ++i)
            garbledHeader[i] = char(random.generate());
        inputs << qMakePair(QStringLiteral("header-") + name, garbledHeader);
    };
    QByteArray mp3;
    for (const auto& s : sources) {
        const QString path = MakeTone(dir.path(), QString::fromLatin1(s.name), s.codec, 440, 1);
        ASSERT_FALSE(path.isEmpty());
        const QByteArray good = Read(path);
        if (QString::fromLatin1(s.name).endsWith(QLatin1String(".mp3")))
            mp3 = good;
        addVariants(QString::fromLatin1(s.name), good);
    }
    addVariants(QStringLiteral("a.mod"), MakeModModule());
    inputs << qMakePair(QStringLiteral("empty.mp3"), QByteArray())
           << qMakePair(QStringLiteral("text.mp3"), QByteArray("not music at all\r\n").repeated(50))
           << qMakePair(QStringLiteral("bigtag.mp3"),
                        Id3Header(4 << 20) + QByteArray(4 << 20, 'x') + mp3)
           << qMakePair(QStringLiteral("liar.mp3"), Id3Header(0x0FFFFFFF) + mp3)
           << qMakePair(QStringLiteral("wav-as.mp3"), Read(dir.filePath(QStringLiteral("a.wav"))))
           << qMakePair(QStringLiteral("zeros.wav"), QByteArray(100000, '\0'));

    // Lengths in seconds; -1 is "cannot be opened". A cut file measures what its header says
    // where it has one (MP3 frame count, FLAC stream info) and what is there otherwise; the
    // one-second sources measure 1.045 (MP3 with the encoder's padding), 1.021 (WMA), 1.92
    // (the module). Randomly damaged files either cannot be opened or measure at most their
    // source.
    const QHash<QString, float> lengths = {
        {"head-a.mp3", -1},      {"tenth-a.mp3", 1.0449f}, {"half-a.mp3", 1.0449f},
        {"head-a.ogg", -1},      {"tenth-a.ogg", -1},      {"half-a.ogg", -1},
        {"head-a.wav", 0.0001f}, {"tenth-a.wav", 0.0996f}, {"half-a.wav", 0.4998f},
        {"head-a.flac", -1},     {"tenth-a.flac", -1},     {"half-a.flac", 1.0f},
        {"head-a.wma", -1},      {"tenth-a.wma", 0.0890f}, {"half-a.wma", 0.5830f},
        {"head-a.mod", -1},      {"tenth-a.mod", -1},      {"half-a.mod", -1},
        {"empty.mp3", -1},       {"text.mp3", -1},         {"bigtag.mp3", 1.0449f},
        {"liar.mp3", -1},        {"wav-as.mp3", 1.0f},     {"zeros.wav", -1},
    };

    TMyMPlayer player;
    QStringList played;
    int ends = 0;
    player.OnPlayEnd = [&](QObject*) { ++ends; };
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(QStringLiteral("in-") + name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        const float length = player.GetSongLength(path);
        if (lengths.contains(name)) {
            if (lengths[name] < 0)
                EXPECT_EQ(length, -1.0f);
            else
                EXPECT_NEAR(length, lengths[name], 0.002);
        } else {
            const float source = name.endsWith(QLatin1String(".mod")) ? 1.92f : 1.045f;
            EXPECT_TRUE(length == -1.0f || (length >= 0 && length <= source + 0.002f)) << length;
        }
        ASSERT_TRUE(player.DecodeWaveFile(path, dir.filePath(QStringLiteral("out.wav")), {}));
        EXPECT_GE(QFile(dir.filePath(QStringLiteral("out.wav"))).size(), 44);

        // What can be measured can be played, and what cannot is refused.
        player.SetMusicFile(path);
        EXPECT_EQ(player.Channel() != 0, length >= 0);
        if (player.Channel() == 0)
            continue;
        played << name;
        ends = 0;
        player.Play();
        player.SetMusicPosition(0.5f);
        // It plays to its end and says so once, leaving no channel behind.
        ASSERT_TRUE(WaitUntil([&] { return ends > 0; }, 120000));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(player.Channel(), 0u);
    }
    // What is left of a cut file still plays (half a one-second Ogg is mostly its headers).
    for (const char* cut : {"half-a.mp3", "half-a.wav", "half-a.flac", "half-a.wma", "bigtag.mp3"})
        EXPECT_TRUE(played.contains(QString::fromLatin1(cut))) << cut;
}

} // namespace
