// Switching the interface language while the player runs.
#include "app/SRDM.h"
#include "services/TextMark.h"

void TSRDM::SwitchLanguage(const QString& code) {
    SetLanguage(code);
    if (!code.isEmpty()) {
        QString error;
        if (!FSkinLoader.setLanguage(Language(), &error))
            reportSkinError(error);
        LoadSkins(frEQ);
        LoadSkins(frPL);
        // A playing title is the track's own; only the idle one is ours to rename.
        if (GetMusicPlayMode() != pmPlay && GetMusicPlayMode() != pmResume &&
            GetMusicPlayMode() != pmPause)
            m_playback.SetIdleText(_T(N_("소라비")));
        Q_EMIT skinChanged(m_env.SkinType());
    }
    Q_EMIT languageChanged();
}
