#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace sorabi::test {

// A CUE/BIN audio-CD image made from sox tones: 16-bit stereo, 2352-byte sectors.
struct TestCdTrack {
    double freq = 0;
    int sectors = 0; // 75 a second
    int start = 0;   // first sector on the disc
    QByteArray pcm;  // the track's samples as written to the image
};

struct TestCdImage {
    QString cue; // empty when sox failed
    QList<TestCdTrack> tracks;
};

// One track per (frequency, sectors); `titles` (when given) become the CUE's CD-Text.
TestCdImage MakeCdImage(const QString& dir, const QList<QPair<double, int>>& tones,
                        const QStringList& titles = {});

// Normalised correlation of the first `frames` of `stereo` (float) against `pcm` (16-bit
// stereo), best over small lags.
double Correlation(const std::vector<float>& stereo, const QByteArray& pcm, int frames);

} // namespace sorabi::test
