#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// Equalizer presets other players exchange: Winamp's ".eqf" file and its ".q1" library share
// one layout, a 31-byte header ("Winamp EQ library file v1.1", 0x1A, "!--") and then records
// of a 257-byte zero-padded name and eleven bytes: ten bands from 60 Hz to 16 kHz and the
// preamp, each 0 (+12 dB) to 63 (-12 dB). The bands map one to one onto ours.
struct TWinampPreset {
    QString name;
    std::array<int, 10> gains{}; // whole dB, -12..12
    int preamp = 0;              // whole dB; we have no preamp and leave it unused
};

namespace WinampEq {
constexpr int kHeaderSize = 31;
constexpr int kNameSize = 257;
constexpr int kRecordSize = kNameSize + 11;
inline const QByteArray kHeader = QByteArrayLiteral("Winamp EQ library file v1.1\x1A!--");
// Whole dB of a stored band byte.
int GainForByte(int value);
} // namespace WinampEq

// The presets of the file's contents; empty with *error set when it is not such a file.
QList<TWinampPreset> ReadWinampPresets(const QByteArray& data, QString* error);
// Reads at most a few megabytes: a larger file is refused.
QList<TWinampPreset> ReadWinampPresetsFile(const QString& path, QString* error);
