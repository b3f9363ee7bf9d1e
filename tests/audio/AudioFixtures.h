#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace sorabi::test {

// Fixtures made at test time by the ffmpeg command-line tool (an independent encoder).
// Every function returns the path written, or an empty string when ffmpeg failed.

// A sine tone: `amplitude` of full scale, `channels` identical channels.
QString MakeTone(const QString& dir, const QString& name, const QStringList& codecArgs,
                 double freq = 1000, double seconds = 2, int rate = 44100, int channels = 2,
                 double amplitude = 0.5);

// A four-channel ProTracker module that plays one looping tone for about two seconds.
QByteArray MakeModModule();

// Samples ffmpeg itself decodes from `path` as 16-bit PCM at the source rate: the byte count.
qint64 FfmpegDecodedBytes(const QString& path);

// Duration in seconds as ffprobe reports it; -1 on failure.
double FfprobeDuration(const QString& path);

// Runs the event loop until `done` holds; false if it never did within the (generous) limit,
// which only keeps a broken test from hanging.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 60000);

// Raw float stereo frames from a capture file of the null output.
std::vector<float> ReadCapture(const QString& path);

// RMS level in dB (full scale 0 dB) of one channel of interleaved stereo, over [from, from+n).
double LevelDb(const std::vector<float>& stereo, int channel, size_t from, size_t n);

// Level in dB of the `freq` component of one channel (Goertzel over the window).
double ToneDb(const std::vector<float>& stereo, int channel, size_t from, size_t n, double freq,
              double rate);

} // namespace sorabi::test
