/*
 * Builds a CUE/BIN audio-CD image from sine tones made by sox, and scores a float capture against
 * a track's samples. MakeCdImage writes each tone as raw 16-bit little-endian stereo at 44100 Hz,
 * fits it to whole 2352-byte sectors, appends it to disc.bin and adds a TRACK entry to the CUE at
 * a running start sector. Correlation lines a capture up with that raw data by finding where the
 * sound begins and trying lags around that point.
 */
#include "tests/audio/CdImage.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace sorabi::test {

TestCdImage MakeCdImage(const QString& dir, const QList<QPair<double, int>>& tones,
                        const QStringList& titles) {
    TestCdImage image;
    QByteArray bin;
    QString cue = QStringLiteral("FILE \"disc.bin\" BINARY\n");
    int start = 0;
    for (int i = 0; i < tones.size(); ++i) {
        const QString raw = QDir(dir).filePath(QStringLiteral("tone%1.raw").arg(i));
        // sox is asked for sectors/75 seconds; the resize below then forces the exact length.
        const QString seconds = QString::number(tones[i].second / 75.0, 'f', 6);
        if (runProgram(QStringLiteral("sox"),
                       {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                        QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                        QStringLiteral("16"), QStringLiteral("-e"), QStringLiteral("signed"),
                        QStringLiteral("-L"), QStringLiteral("-t"), QStringLiteral("raw"), raw,
                        QStringLiteral("synth"), seconds, QStringLiteral("sine"),
                        QString::number(tones[i].first), QStringLiteral("vol"),
                        QStringLiteral("0.5")}) != 0)
            return {};
        QFile f(raw);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray pcm = f.readAll();
        // 2352 bytes is 588 stereo frames; short sox output is padded with silence and long output
        // is cut, so the track is exactly its sector count.
        pcm.resize(qsizetype(tones[i].second) * 2352, '\0');
        TestCdTrack t{tones[i].first, tones[i].second, start, pcm};
        cue += QStringLiteral("  TRACK %1 AUDIO\n").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (i < titles.size())
            cue += QStringLiteral("    TITLE \"%1\"\n").arg(titles[i]);
        // The start sector is written as mm:ss:ff at 75 frames a second: start 90 gives 00:01:15.
        cue += QStringLiteral("    INDEX 01 %1:%2:%3\n")
                   .arg(start / 4500, 2, 10, QLatin1Char('0'))
                   .arg((start / 75) % 60, 2, 10, QLatin1Char('0'))
                   .arg(start % 75, 2, 10, QLatin1Char('0'));
        bin += pcm;
        start += t.sectors;
        image.tracks << t;
    }
    QFile b(QDir(dir).filePath(QStringLiteral("disc.bin")));
    QFile c(QDir(dir).filePath(QStringLiteral("disc.cue")));
    // Any failure here returns an empty image, which callers detect with cue.isEmpty().
    if (!b.open(QIODevice::WriteOnly) || b.write(bin) != bin.size() ||
        !c.open(QIODevice::WriteOnly))
        return {};
    c.write(cue.toUtf8());
    image.cue = c.fileName();
    return image;
}

double Correlation(const std::vector<float>& stereo, const QByteArray& pcm, int frames) {
    std::vector<double> ref(size_t(frames) * 2);
    for (size_t i = 0; i < ref.size() && (i + 1) * 2 <= size_t(pcm.size()); ++i) {
        int16_t v;
        std::memcpy(&v, pcm.constData() + i * 2, 2);
        ref[i] = v / 32768.0;
    }
    // The capture starts with whatever silence the output played before the track.
    size_t onset = 0;
    // onset is the first frame in which either channel reaches 1e-3.
    while (onset * 2 + 1 < stereo.size() && std::fabs(stereo[onset * 2]) < 1e-3f &&
           std::fabs(stereo[onset * 2 + 1]) < 1e-3f)
        ++onset;
    double best = 0;
    // Lags are whole frames from onset-4 to onset+3, so onset 10 gives lags 6 through 13; the best
    // normalised score wins, and the result is 0 when no lag has energy on both sides.
    for (size_t lag = onset > 4 ? onset - 4 : 0; lag < onset + 4; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 0; i < ref.size() && lag * 2 + i < stereo.size(); ++i) {
            const double x = stereo[lag * 2 + i];
            xy += x * ref[i];
            xx += x * x;
            yy += ref[i] * ref[i];
        }
        if (xx > 0 && yy > 0)
            best = std::max(best, xy / std::sqrt(xx * yy));
    }
    return best;
}

} // namespace sorabi::test
