#pragma once

#include "app/EQPresets.h"

#include <QList>
#include <QStringList>

class TMyMPlayer;
class TEnvSettings;

// The equalizer as the rest of the program sees it: the presets document, the stored on/off
// and preset choice, and the gains in the player. The window draws it; start-up applies the
// stored state through it before the first track, whether the window is ever shown or not.
class TEQControl {
public:
    // One band a preset sets: where its thumb goes and the gain it sends.
    struct TBand {
        int top = 0;
        int gain = 0;
    };

    TEQControl(TMyMPlayer& player, TEnvSettings& env) : m_player(player), m_env(env) {}

    TEQPresets& Presets() { return m_presets; }
    const TEQPresets& Presets() const { return m_presets; }
    void LoadEQList(const QString& path, const TEQPresets::Translate& translate) {
        m_presets.LoadEQList(path, translate);
    }

    bool OnEQ() const;
    // Stores the flag, then attaches or removes the equalizer effect.
    void SetOnEQ(bool on);
    int OnEQIndex() const;
    void SetOnEQIndex(int index);
    // The player's effect set by the stored flag (the argument is not consulted).
    void UseEQ(bool enabled = true);
    void SetEQOne(int band, int gain);
    int EQGain(int band) const;

    // The bands of preset `index` from its value entries: the first ten non-empty ones, in
    // band order. Built-in presets hold decibels, later ones thumb tops; an entry that is not
    // a whole number counts as 0 dB.
    static QList<TBand> PresetBands(int index, const QStringList& values);
    // Sends preset `index` to the player; false when there is no such preset.
    bool ApplyPreset(int index);
    // At start: with the equalizer on, the stored preset reaches the player and the effect
    // is attached; a stored index beyond the list is written back as -1.
    void ApplyAtStart();

    // Adds the presets of a Winamp ".eqf" or ".q1" file as user presets; the names added, in
    // order. Empty with *error set when the file is not one.
    QStringList ImportPresets(const QString& path, QString* error);
    // The value text of ten thumb tops: each in decimal followed by "/".
    static QString ValueText(const QList<int>& tops);

private:
    TMyMPlayer& m_player;
    TEnvSettings& m_env;
    TEQPresets m_presets;
};
