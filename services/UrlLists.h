#pragma once

#include "services/UrlListFile.h"

#include <QString>

// The two station lists of the "Url" data folder: "Default.XML", a copy of the list installed
// with the program (copied in when missing), and "User.XML", the user's own list.
class TUrlLists {
public:
    // `folder`: the "Url" data folder; `installedDefault`: the list installed with the program.
    TUrlLists(QString folder, QString installedDefault);

    // Empties `list`, then loads the default list when AGetDefault, else the user's list, or
    // the default list while the user has none. A damaged user list is renamed aside (see
    // SetAsidePath) and the default list is loaded instead.
    void GetUrlList(bool AGetDefault, TUrlItems& list);
    // Replaces "User.XML" with the list; false when it could not be written.
    bool SaveUrlList(const TUrlItems& list);

    QString DefaultPath() const;
    QString UserPath() const;
    // Where the last damaged user list was put; empty while none was.
    QString SetAsidePath() const { return m_setAside; }

private:
    void LoadDefault(TUrlItems& list);
    void SetAside(const QString& path);

    QString m_folder;
    QString m_installedDefault;
    QString m_setAside;
};
