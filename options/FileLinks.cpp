/*
 * Makes the player the default handler for file types in mimeapps.list, and undoes it. WriteLinks
 * turns the file page's row marks into a set of wanted MIME types. It then calls Associate or
 * Restore for each distinct type on one loaded list and saves the list once. Associate stores the
 * previous default under kBackupKey before writing kOwnValue. Restore writes that value back only
 * while the player is still the default, then drops the backup, so a backup exists exactly for the
 * types the player took over.
 */
#include "options/FileLinks.h"

#include "app/SettingsStore.h"
#include "options/FileTypes.h"

#include <QSet>

namespace {
constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;
// One value per type we took over: what the user's list named for it before ("" for nothing).
const QString kBackupKey = QStringLiteral("SoftWare\\Sorabi\\FileLink");
// The value written for a type, a desktop-entry list with one item, e.g. "sorabi.desktop;".
const QString kOwnValue = FileTypes::kDesktopId + QLatin1Char(';');
} // namespace

TFileLinks::TFileLinks(TSettingsStore& store, QString mimeAppsPath)
    : m_store(store), m_path(std::move(mimeAppsPath)) {}

QList<bool> TFileLinks::LinkState() const {
    const TMimeAppsList list(m_path);
    QList<bool> marks;
    for (const TFileType& type : FileTypes::All()) {
        // A row counts as linked only when all its types open with the player; a row with no types
        // would count as linked.
        bool linked = true;
        for (const QString& mime : type.mimeTypes)
            linked = linked && list.IsDefault(mime, FileTypes::kDesktopId);
        marks << linked;
    }
    return marks;
}

void TFileLinks::Associate(TMimeAppsList& list, const QString& mimeType) {
    if (list.IsDefault(mimeType, FileTypes::kDesktopId))
        return; // ours already: the backup from that time stays
    // With no previous default the backup is an empty string, and restoring it later removes the
    // entry.
    m_store.WriteRegString(HKCU, kBackupKey, mimeType, list.Default(mimeType));
    list.SetDefault(mimeType, kOwnValue);
}

void TFileLinks::Restore(TMimeAppsList& list, const QString& mimeType) {
    const bool backedUp = m_store.ValueExists(HKCU, kBackupKey, mimeType);
    if (!backedUp)
        return; // never ours, or set by someone else
    if (list.IsDefault(mimeType, FileTypes::kDesktopId))
        list.SetDefault(mimeType, m_store.ReadRegString(HKCU, kBackupKey, mimeType));
    // When the user chose another program meanwhile, that choice stays.
    m_store.DeleteValue(HKCU, kBackupKey, mimeType);
}

bool TFileLinks::WriteLinks(const QList<bool>& marks) {
    const QList<TFileType>& types = FileTypes::All();
    QSet<QString> wanted;
    // marks.value(row) is false past the list's end, so a short list unmarks the remaining rows.
    // mp3 and mpga share audio/mpeg, so marking either keeps that type.
    for (int row = 0; row < types.size(); ++row)
        if (marks.value(row))
            for (const QString& mime : types[row].mimeTypes)
                wanted.insert(mime);
    TMimeAppsList list(m_path);
    for (const QString& mime : FileTypes::AllMimeTypes()) {
        if (wanted.contains(mime))
            Associate(list, mime);
        else
            Restore(list, mime);
    }
    return list.Save();
}

bool TFileLinks::RegisterAll() {
    TMimeAppsList list(m_path);
    for (const QString& mime : FileTypes::AllMimeTypes())
        Associate(list, mime);
    // The audio-CD type is not in AllMimeTypes, so WriteLinks never restores it.
    Associate(list, FileTypes::kAudioCdMime);
    return list.Save();
}
