#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>

// The player's value types. Ordinals matter: settings store the repeat and play type as numbers.

enum TMusicExtType : uint8_t { etNone, etMp3, etFlac, etWma, etApe, etMod, etCda, etUrl, etWav };
enum TMusicRepeatType : uint8_t { mrAll, mrOne, mrEnd };
enum TMusicPlayType : uint8_t { mpOrder, mpBackOrder, mpRandom };
enum TMusicPlayMode : uint8_t { pmStandby, pmStop, pmPlay, pmPause, pmResume, pmEnd };
enum TMusicSoundEffectItem : uint8_t { seFlanger, seEqualizer, seEcho, seReverb, seRotate };

// A set of TMusicSoundEffectItem in one byte (bit n = element n); only seEqualizer acts.
struct TMusicSoundEffect {
    uint8_t bits = 0;

    TMusicSoundEffect() = default;
    TMusicSoundEffect(std::initializer_list<TMusicSoundEffectItem> items) {
        for (auto i : items)
            bits |= uint8_t(1u << i);
    }
    bool Contains(TMusicSoundEffectItem i) const { return bits & (1u << i); }
    bool operator==(const TMusicSoundEffect&) const = default;
};

using TFFTData = std::array<float, 513>;

using TNotifyStartEvent = std::function<void(QObject* Sender, float AMusicLength)>;
using TNotifyCommonEvent = std::function<void(QObject* Sender)>;
using TNotifyNewDataEvent =
    std::function<void(QObject* Sender, qint64 AMusicPos, double AMusicTime)>;
