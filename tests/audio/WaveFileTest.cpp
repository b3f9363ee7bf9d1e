// WAV conversion: the header field by field, the samples against ffmpeg's own decoding,
// and the outcomes for sources and targets that do not work.
#include "audio/ConvertCommand.h"
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

// The fields of a 44-byte WAV header: the four chunk tags, the 32-bit sizes and rates, and the
// 16-bit format fields.
struct Header {
    QByteArray riff, wave, fmt, data;
    quint32 riffSize, fmtSize, rate, byteRate, dataSize;
    quint16 format, channels, align, bits;
};

// At most 44 bytes are copied into a zeroed array, so a shorter file reads its missing fields as
// zero. The initializer follows member order: tags at 0, 8, 12 and 36; riff size, fmt size, rate,
// byte rate and data size at 4, 16, 24, 28 and 40; format, channels, align and bits at 20, 22, 32
// and 34.
Header ReadHeader(const QByteArray& bytes) {
    std::array<char, 44> b{};
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), 44), b.begin());
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(b.data() + at); };
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(b.data() + at); };
    auto tag = [&](int at) { return QByteArray(b.data() + at, 4); };
    return {tag(0),  tag(8),  tag(12), tag(36), u32(4),  u32(16), u32(24),
            u32(28), u32(40), u16(20), u16(22), u16(32), u16(34)};
}

// Returns an empty array when the file cannot be opened.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WaveFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(WaveFile, HeaderAndSamplesMatchTheSource) {
    const struct {
        const char* name;
        int rate, channels;
    } cases[] = {{"stereo.mp3", 44100, 2}, {"mono.mp3", 22050, 1}, {"high.mp3", 48000, 2}};
    // One player converts all three sources; out.wav is overwritten each round.
    TMyMPlayer player;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString src = MakeTone(dir.path(), QString::fromLatin1(c.name),
                                     {"-c:a", "libmp3lame"}, 440, 3, c.rate, c.channels);
        ASSERT_FALSE(src.isEmpty());
        const QString out = dir.filePath(QStringLiteral("out.wav"));
        std::vector<int> progress;
        ASSERT_TRUE(player.DecodeWaveFile(src, out, [&](int p) { progress.push_back(p); }));
        const QByteArray bytes = ReadAll(out);
        ASSERT_GT(bytes.size(), 44);
        const Header h = ReadHeader(bytes);
        EXPECT_EQ(h.riff, "RIFF");
        EXPECT_EQ(h.wave, "WAVE");
        EXPECT_EQ(h.fmt, "fmt ");
        EXPECT_EQ(h.data, "data");
        EXPECT_EQ(h.fmtSize, 16u);
        EXPECT_EQ(h.format, 1);
        EXPECT_EQ(h.channels, c.channels);
        EXPECT_EQ(h.rate, quint32(c.rate));
        // 16-bit output: align is 2 × channels and the byte rate is rate × align, e.g. 22050 mono
        // gives 44100. The RIFF size excludes the first 8 bytes, and the data size excludes the
        // 44-byte header.
        EXPECT_EQ(h.align, 2 * c.channels);
        EXPECT_EQ(h.byteRate, quint32(c.rate * 2 * c.channels));
        EXPECT_EQ(h.bits, 16);
        EXPECT_EQ(h.riffSize, quint32(bytes.size() - 8));
        EXPECT_EQ(h.dataSize, quint32(bytes.size() - 44));
        EXPECT_EQ(qint64(h.dataSize), FfmpegDecodedBytes(src));
        // Progress values must never decrease and must finish between 95 and 100.
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_GE(progress.back(), 95);
        EXPECT_LE(progress.back(), 100);
    }
}

// One second of 8 kHz mono 8-bit audio gives 8000 data bytes with align 1. These must equal the
// source's last 8000 bytes, which are its samples after its own header.
TEST_F(WaveFile, EightBitSourceStaysEightBit) {
    const QString src =
        MakeTone(dir.path(), QStringLiteral("u8.wav"), {"-c:a", "pcm_u8"}, 440, 1, 8000, 1);
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    TMyMPlayer player;
    ASSERT_TRUE(player.DecodeWaveFile(src, out, {}));
    const QByteArray bytes = ReadAll(out);
    const Header h = ReadHeader(bytes);
    EXPECT_EQ(h.bits, 8);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.align, 1);
    EXPECT_EQ(h.byteRate, 8000u);
    EXPECT_EQ(h.dataSize, 8000u);
    EXPECT_EQ(bytes.mid(44), ReadAll(src).right(8000)); // the very samples
}

// Neither unreadable text nor a missing file makes DecodeWaveFile fail. It writes a bare 44-byte
// header with 2 channels and 16 bits but zero rate, align and byte rate, and a RIFF size of 36 (44
// − 8).
TEST_F(WaveFile, UnopenableSourceGivesTheBareHeader) {
    QFile text(dir.filePath(QStringLiteral("text.mp3")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not music\n");
    text.close();
    for (const QString& src : {text.fileName(), dir.filePath(QStringLiteral("missing.mp3"))}) {
        const QString out = dir.filePath(QStringLiteral("bare.wav"));
        TMyMPlayer player;
        ASSERT_TRUE(player.DecodeWaveFile(src, out, {}));
        const QByteArray bytes = ReadAll(out);
        ASSERT_EQ(bytes.size(), 44);
        const Header h = ReadHeader(bytes);
        EXPECT_EQ(h.channels, 2);
        EXPECT_EQ(h.bits, 16);
        EXPECT_EQ(h.align, 0);
        EXPECT_EQ(h.rate, 0u);
        EXPECT_EQ(h.byteRate, 0u);
        EXPECT_EQ(h.riffSize, 36u);
        EXPECT_EQ(h.dataSize, 0u);
        // RunConvertCommand reports this case as 1 and still leaves the bare header.
        EXPECT_EQ(sorabi::audio::RunConvertCommand(src, out), 1);
        EXPECT_EQ(ReadAll(out).size(), 44);
    }
}

// A target in a missing folder makes DecodeWaveFile return false with error text, and
// RunConvertCommand return 2. A writable target returns 0 with data matching ffmpeg's decoded byte
// count.
TEST_F(WaveFile, UnwritableTargetIsReported) {
    const QString src = MakeTone(dir.path(), QStringLiteral("a.mp3"), {"-c:a", "libmp3lame"});
    const QString out = dir.filePath(QStringLiteral("no/such/folder/out.wav"));
    TMyMPlayer player;
    QString error;
    EXPECT_FALSE(player.DecodeWaveFile(src, out, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(sorabi::audio::RunConvertCommand(src, out), 2);
    EXPECT_EQ(sorabi::audio::RunConvertCommand(src, dir.filePath(QStringLiteral("ok.wav"))), 0);
    EXPECT_EQ(qint64(ReadAll(dir.filePath(QStringLiteral("ok.wav"))).size() - 44),
              FfmpegDecodedBytes(src));
}

} // namespace
