// The data module's system-wide hot keys and its sleep timer's end.
#include "app/DataFolders.h"
#include "app/PlaylistFiles.h"
#include "app/SRDM.h"
#include "services/LogindPower.h"
#include "services/TextMark.h"

namespace {

// The saved list as the exit would write it, but the running list stays as it is: the player
// plays on when the request is refused or after a sleep.
void SavePlayListCopy(const TSRDM& dm, TSavePlayListRecord rule) {
    QStringList entries;
    switch (rule) {
    case plrNo1:
        break;
    case plrNo2:
        if (!dm.GetNowPlayFile().isEmpty())
            entries << dm.GetNowPlayFile();
        break;
    case plrNo3:
        for (int i = 0; i < dm.GetMusicPlayListCount(); ++i)
            entries << dm.GetMusicPlayListFile(i);
        break;
    }
    PlaylistFiles::SavePlaylistAs(PlaylistFiles::SavedListPath(GetDataFolder(dfPlayList)), entries);
}

} // namespace

void TSRDM::PowerOffExpired(TPowerOffRecord record) {
    // What the exit keeps, kept first: the machine may go down before the player does.
    m_layout.WriteAtExit();
    m_env.WriteControlShowMode(m_env.ControlShowMode());
    SavePlayListCopy(*this, m_env.SavePlayListRecord());
    if (record == ofClose) {
        m_commands.Quit();
        return;
    }
    if (!m_logind)
        m_logind = std::make_unique<TLogindPower>(QDBusConnection::systemBus());
    auto done = [this, record](bool ok, const QString& reason) {
        if (!ok) {
            Q_EMIT powerOffFailed(_T(N_("예약한 작업을 시스템이 받아들이지 않았습니다.")) +
                                  QLatin1Char('\n') + reason);
            return;
        }
        // Power-off and log-off end the player; after a sleep it plays on.
        if (record != ofPowerSave)
            m_commands.Quit();
    };
    switch (record) {
    case ofSystemOff:
        m_logind->PowerOff(done);
        break;
    case ofPowerSave:
        m_logind->PowerSave(done);
        break;
    case ofLogOff:
        m_logind->LogOff(done);
        break;
    case ofClose:
        break;
    }
}

bool TSRDM::AddHotKeyValue(bool AddOK, int AHotKeyNum, int AHotKey) {
    if (AHotKeyNum < 1 || AHotKeyNum > 12)
        return false;
    if (!AddOK)
        AHotKey = 0;
    else if (!m_hotKeys.AddHotKey(AHotKey))
        return false;
    m_env.SetHotKeyValue(AHotKeyNum, AHotKey);
    return true;
}

QList<int> TSRDM::SetUseHotKey(bool value) {
    m_env.SetUseHotKey(value);
    m_hotKeys.ClearHotKeys();
    QList<int> refused;
    if (!value)
        return refused;
    for (int number = 1; number <= 12; ++number)
        if (const int hotKey = m_env.HotKeyValue(number); hotKey && !m_hotKeys.AddHotKey(hotKey))
            refused << number;
    return refused;
}
