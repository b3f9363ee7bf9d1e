#pragma once

#include <QString>
#include <QStringList>

// The ordered entries the player walks through. By default the player keeps its own list;
// the program hands it the playlist model instead, so the player and the playlist view share
// one store and can never disagree about order.
class TMusicPlayListStore {
public:
    virtual ~TMusicPlayListStore() = default;
    virtual int EntryCount() const = 0;
    // Empty for an index outside the list.
    virtual QString EntryAt(int AIndex) const = 0;
    // 0 <= AIndex <= EntryCount(); EntryCount() appends.
    virtual void InsertEntry(int AIndex, const QString& AEntry) = 0;
    virtual void RemoveEntry(int AIndex) = 0;
    virtual void ClearEntries() = 0;
};

// The player's own list when nobody shares one with it.
class TPlainPlayListStore final : public TMusicPlayListStore {
public:
    int EntryCount() const override { return int(m_entries.size()); }
    QString EntryAt(int AIndex) const override { return m_entries.value(AIndex); }
    void InsertEntry(int AIndex, const QString& AEntry) override {
        m_entries.insert(AIndex, AEntry);
    }
    void RemoveEntry(int AIndex) override { m_entries.removeAt(AIndex); }
    void ClearEntries() override { m_entries.clear(); }

private:
    QStringList m_entries;
};
