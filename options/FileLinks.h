#pragma once

#include "options/MimeAppsList.h"

#include <QList>

class TSettingsStore;

// Which file types open with the player, in the user's mimeapps.list. Making the player the
// default for a type keeps the type's previous default in the settings store, so taking the
// type back restores it; an entry the player did not write is never removed.
class TFileLinks {
public:
    explicit TFileLinks(TSettingsStore& store, QString mimeAppsPath = TMimeAppsList::UserPath());

    // One mark per file-page row: set when every type of the row opens with the player.
    QList<bool> LinkState() const;
    // The file page's apply: the types of marked rows open with the player, the others go
    // back to what opened them before. A type shared by two rows follows the marked one.
    bool WriteLinks(const QList<bool>& marks);
    // The full registration: every row, and the player as the audio-CD handler.
    bool RegisterAll();

private:
    void Associate(TMimeAppsList& list, const QString& mimeType);
    void Restore(TMimeAppsList& list, const QString& mimeType);

    TSettingsStore& m_store;
    QString m_path;
};
