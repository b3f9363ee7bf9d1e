/*
 * Generates and inspects audio fixtures for tests: ffmpeg writes sine tones and decodes or probes
 * files, a ProTracker module is built byte by byte, and captured float stereo is read back and
 * measured. Failure comes back as a value (an empty path, -1 or -200 dB), never as an exception.
 * The level helpers expect interleaved stereo as ReadCapture returns it, reading frame i of a
 * channel at index 2*i plus the channel.
 */
#include "tests/audio/AudioFixtures.h"

#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>
#include <cmath>

namespace sorabi::test {

QString MakeTone(const QString& dir, const QString& name, const QStringList& codecArgs, double freq,
                 double seconds, int rate, int channels, double amplitude) {
    const QString path = dir + QLatin1Char('/') + name;
    // With amplitude 0.5 and freq 1000 this is 0.5*sin(2*PI*1000*t); one copy per channel is
    // joined with '|' so aevalsrc makes that many identical channels.
    const QString wave = QStringLiteral("%1*sin(2*PI*%2*t)").arg(amplitude).arg(freq);
    QStringList exprs;
    for (int i = 0; i < channels; ++i)
        exprs << wave;
    QStringList args{QStringLiteral("-hide_banner"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("aevalsrc=%1:s=%2:d=%3")
                         .arg(exprs.join(QLatin1Char('|')))
                         .arg(rate)
                         .arg(seconds)};
    args << codecArgs << path;
    // The path comes back only when ffmpeg exits with 0; any other result yields an empty string.
    return runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

QByteArray MakeModModule() {
    QByteArray m;
    // Layout: a 20-byte title, 31 sample headers of 30 bytes each, song length, restart byte, a
    // 128-entry order table, the 'M.K.' tag, one 1024-byte pattern, then sample data.
    m.append(QByteArray("sorabi test").leftJustified(20, '\0'));
    const int sampleWords = 16; // 32 bytes: one cycle of a square wave
    for (int s = 0; s < 31; ++s) {
        QByteArray h = QByteArray("tone").leftJustified(22, '\0');
        uchar rest[8] = {};
        // Only sample 1 has data: 16 words long, full volume, looping from 0 over all 16 words;
        // the other 30 get loop length 1 and no data.
        if (s == 0) {
            qToBigEndian<quint16>(sampleWords, rest);
            rest[2] = 0;  // finetune
            rest[3] = 64; // volume
            qToBigEndian<quint16>(0, rest + 4);
            qToBigEndian<quint16>(sampleWords, rest + 6);
        } else {
            qToBigEndian<quint16>(1, rest + 6);
        }
        h.append(reinterpret_cast<const char*>(rest), 8);
        m.append(h);
    }
    m.append(char(1));   // song length
    m.append(char(127)); // restart
    m.append(QByteArray(128, '\0'));
    m.append("M.K.");
    // 64 rows of 4 channels at 4 bytes per cell; with song length 1 only the first order entry, 0,
    // is used, and it selects this pattern.
    QByteArray pattern(64 * 4 * 4, '\0');
    auto cell = [&](int row, int ch) { return pattern.data() + (row * 4 + ch) * 4; };
    const int period = 428;
    char* c = cell(0, 0);
    // Sample number 1 is split between the high nibble of byte 0 and the high nibble of byte 2,
    // while the top four bits of the period share byte 0.
    c[0] = char(((1 & 0xF0)) | ((period >> 8) & 0x0F));
    c[1] = char(period & 0xFF);
    c[2] = char((1 & 0x0F) << 4);
    c = cell(15, 1); // pattern break after row 15: about two seconds at speed 6
    c[2] = 0x0D;
    m.append(pattern);
    for (int i = 0; i < sampleWords * 2; ++i)
        m.append(char(i < sampleWords ? 100 : -100));
    return m;
}

qint64 FfmpegDecodedBytes(const QString& path) {
    QByteArray out;
    const int rc = runProgram(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("s16le"),
         QStringLiteral("-acodec"), QStringLiteral("pcm_s16le"), QStringLiteral("-")},
        &out);
    // Raw s16le has no header, so the byte count is frames times channels times 2: a 2 s stereo
    // tone at 44100 Hz gives 352800.
    return rc == 0 ? out.size() : -1;
}

double FfprobeDuration(const QString& path) {
    QByteArray out;
    const int rc =
        runProgram(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                    QStringLiteral("format=duration"), QStringLiteral("-of"),
                    QStringLiteral("default=noprint_wrappers=1:nokey=1"), path},
                   &out);
    bool ok = false;
    const double d = out.trimmed().toDouble(&ok);
    return rc == 0 && ok ? d : -1;
}

bool WaitUntil(const std::function<bool()>& done, int limitMs) {
    QDeadlineTimer deadline(limitMs);
    // done is tested before the deadline, so a condition that turns true just as time runs out
    // still returns true.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

std::vector<float> ReadCapture(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    // The float count is rounded down to an even number so only whole stereo frames remain: a
    // 20-byte file gives 5 floats, kept as 4.
    std::vector<float> v(size_t(all.size()) / sizeof(float) / 2 * 2);
    std::memcpy(v.data(), all.constData(), v.size() * sizeof(float));
    return v;
}

double LevelDb(const std::vector<float>& stereo, int channel, size_t from, size_t n) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = from; i < from + n && i * 2 + 1 < stereo.size(); ++i, ++count)
        sum += double(stereo[i * 2 + size_t(channel)]) * stereo[i * 2 + size_t(channel)];
    // -200 stands for an empty window or pure silence.
    if (count == 0 || sum <= 0)
        return -200;
    // 10*log10 of the mean square is the RMS level: a sine of amplitude 0.5 has mean square 0.125,
    // about -9.03 dB.
    return 10 * std::log10(sum / double(count));
}

double ToneDb(const std::vector<float>& stereo, int channel, size_t from, size_t n, double freq,
              double rate) {
    const double w = 2 * M_PI * freq / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    size_t count = 0;
    for (size_t i = from; i < from + n && i * 2 + 1 < stereo.size(); ++i, ++count) {
        const double s = stereo[i * 2 + size_t(channel)] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    if (count == 0)
        return -200;
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // Scaling the bin magnitude by 2/count gives the sine's peak amplitude, so a 0.5 tone reads
    // about -6.02 dB; the 1e-10 floor makes -200 the lowest result.
    const double amplitude = 2 * std::sqrt(std::max(power, 0.0)) / double(count);
    return 20 * std::log10(std::max(amplitude, 1e-10));
}

} // namespace sorabi::test
