/*
 * Connects the stored equalizer settings, the presets document and the player. The on/off flag and
 * the preset index go through the settings object, and gains go straight to the player. Applying a
 * preset finds it by its position in the document's name list, turns its value entries into thumb
 * tops and decibels, and sends each band's gain. Imported presets are stored as thumb tops, so
 * they read back the same way as presets the user saved.
 */
#include "app/EQControl.h"

#include "app/EQImport.h"
#include "app/EQScale.h"
#include "app/EnvSettings.h"
#include "audio/MyMPlayer.h"

bool TEQControl::OnEQ() const {
    return m_env.OnEQ();
}

void TEQControl::SetOnEQ(bool on) {
    m_env.SetOnEQ(on);
    // Runs after the store, so the effect follows the new flag.
    UseEQ();
}

int TEQControl::OnEQIndex() const {
    return m_env.OnEQIndex();
}

void TEQControl::SetOnEQIndex(int index) {
    m_env.SetOnEQIndex(index);
}

void TEQControl::UseEQ(bool) {
    m_player.SetMusicSoundEffet(m_env.OnEQ() ? TMusicSoundEffect{seEqualizer}
                                             : TMusicSoundEffect{});
}

void TEQControl::SetEQOne(int band, int gain) {
    m_player.SetEQOne(band, float(gain));
}

int TEQControl::EQGain(int band) const {
    // A band outside 0..kBands-1 reads as 0, and the player's float gain is truncated towards
    // zero.
    return band >= 0 && band < TMyMPlayer::kBands ? int(m_player.EQParam(band).fGain) : 0;
}

QList<TEQControl::TBand> TEQControl::PresetBands(int index, const QStringList& values) {
    const bool builtIn = index < TEQPresets::kBuiltInCount;
    QList<TBand> bands;
    for (const QString& entry : values) {
        if (bands.size() == EQScale::kBands)
            break;
        if (entry.isEmpty())
            continue;
        bool whole = false;
        const int n = entry.toInt(&whole);
        TBand band;
        // Built-in entry "5": TopForGain(5) = 43 - 215/12 + 52 = 78, and GainForTop(78) = lrint(17
        // * 12 / 43) = lrint(4.74) = 5. A user top of 105 gives lrint(-10 * 12 / 43) = -3.
        if (builtIn)
            band.top = EQScale::TopForGain(whole ? n : 0);
        else
            band.top = whole ? n : EQScale::kZeroTop;
        band.gain = EQScale::GainForTop(band.top);
        bands.append(band);
    }
    return bands;
}

bool TEQControl::ApplyPreset(int index) {
    QStringList names;
    m_presets.GetEQList(names);
    if (index < 0 || index >= names.size())
        return false;
    QStringList values;
    m_presets.GetEQValueList(names[index], values);
    const QList<TBand> bands = PresetBands(index, values);
    // Only the bands the preset supplies are sent, so with fewer than ten entries the rest keep
    // their current gain.
    for (int band = 0; band < bands.size(); ++band)
        SetEQOne(band, bands[band].gain);
    return true;
}

void TEQControl::ApplyAtStart() {
    if (!OnEQ())
        return;
    // The effect is attached before the gains are sent. With the flag off, neither happens.
    UseEQ();
    if (!ApplyPreset(OnEQIndex()))
        SetOnEQIndex(-1);
}

QString TEQControl::ValueText(const QList<int>& tops) {
    QString text;
    for (int top : tops)
        text += QString::number(top) + QLatin1Char('/');
    return text;
}

QStringList TEQControl::ImportPresets(const QString& path, QString* error) {
    QStringList added;
    for (const TWinampPreset& preset : ReadWinampPresetsFile(path, error)) {
        QList<int> tops;
        for (int gain : preset.gains)
            tops.append(EQScale::TopForGain(gain));
        if (m_presets.AddEQValue(preset.name, ValueText(tops)))
            added.append(preset.name);
    }
    return added;
}
