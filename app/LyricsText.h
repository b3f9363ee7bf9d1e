#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Lyrics as lines, with or without time stamps. Plain lyrics are split at CR LF, LF or CR;
// time-stamped lyrics come from ".lrc" text or a tag's synchronised frame.

// One row per line, empty lines included; a line end at the very end adds no row.
QStringList SplitLyricLines(const QString& text);

// One line and the position where it starts, in milliseconds (-1: a line without a stamp,
// shown in its place but never the current one).
struct TLyricItem {
    qint64 MusicPos = -1;
    QString Text;
};

class TLyricItemList {
public:
    void AddItem(qint64 musicPos, const QString& text) { m_items.append({musicPos, text}); }
    const TLyricItem& GetItem(int index) const { return m_items.at(index); }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    // True when at least one line has a stamp.
    bool Timed() const;
    // The line shown at a position: the last stamped line at or before it; -1 before the
    // first stamp or without stamps.
    int IndexAt(qint64 musicPos) const;
    QStringList Texts() const;
    // Lines in the order of their stamps; an unstamped line stays after the line before it.
    void SortByTime();

private:
    QList<TLyricItem> m_items;
};

// ".lrc" text: "[mm:ss]", "[mm:ss.x]", "[mm:ss.xx]" or "[mm:ss.xxx]" stamps (several may lead
// one line), "[offset:+/-ms]" shifting every stamp, the other "[tag:value]" header lines
// dropped. A line whose leading bracket is not a valid stamp is kept whole as a plain line.
TLyricItemList ParseLrc(const QString& text);
