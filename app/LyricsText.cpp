/*
 * Splits lyrics text into lines and builds a TLyricItemList from ".lrc" text. ParseLrc passes each
 * line from SplitLyricLines through a header test. It then peels leading stamps off one at a time
 * with readStamp and adds one item per stamp, with the current offset subtracted. It ends with
 * SortByTime.
 */
#include "app/LyricsText.h"

#include <QRegularExpression>
#include <algorithm>

QStringList SplitLyricLines(const QString& text) {
    QString normalised = text;
    // CR LF is replaced first; replacing lone CRs first would turn each CR LF into two line ends
    // and an extra empty row.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalised.isEmpty())
        return {};
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b", "" and the last row is dropped; "a\n\nb" keeps its empty
    // middle row.
    if (normalised.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

bool TLyricItemList::Timed() const {
    return std::any_of(m_items.cbegin(), m_items.cend(),
                       [](const TLyricItem& item) { return item.MusicPos >= 0; });
}

int TLyricItemList::IndexAt(qint64 musicPos) const {
    int found = -1;
    qint64 best = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        const qint64 pos = m_items[i].MusicPos;
        // With pos >= best, the later of two lines with the same stamp wins: stamps 0, 5000, 5000
        // at position 6000 give index 2.
        if (pos >= 0 && pos <= musicPos && pos >= best) {
            best = pos;
            found = i;
        }
    }
    return found;
}

QStringList TLyricItemList::Texts() const {
    QStringList texts;
    for (const TLyricItem& item : m_items)
        texts << item.Text;
    return texts;
}

void TLyricItemList::SortByTime() {
    // An unstamped line sorts with the stamp before it, so it stays where it was written.
    QList<std::pair<qint64, TLyricItem>> keyed;
    // Lines before the first stamp get the key -1 and so stay at the top.
    qint64 last = -1;
    for (const TLyricItem& item : std::as_const(m_items)) {
        if (item.MusicPos >= 0)
            last = item.MusicPos;
        keyed.append({last, item});
    }
    // stable_sort keeps equal keys in written order, so a stamped line and its unstamped followers
    // stay together.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_items.clear();
    for (const auto& [key, item] : keyed)
        m_items.append(item);
}

namespace {

// A stamp at the very start of the rest of a line; its length, or 0 when there is none.
int readStamp(const QString& line, qint64* ms) {
    static const QRegularExpression stamp(
        QStringLiteral("^\\[(\\d{1,3}):(\\d{1,2})(?:[.:](\\d{1,3}))?\\]"));
    const QRegularExpressionMatch match = stamp.match(line);
    if (!match.hasMatch())
        return 0;
    const int minutes = match.capturedView(1).toInt();
    const int seconds = match.capturedView(2).toInt();
    // Seconds of 60 or more make the bracket no stamp, and the line is then kept whole.
    if (seconds >= 60)
        return 0;
    int fraction = 0;
    if (const QStringView digits = match.capturedView(3); !digits.isEmpty()) {
        // For "[01:02.5]" the fraction 5 becomes 500, giving (1*60+2)*1000+500 = 62500 ms.
        fraction = digits.toInt();
        // Tenths, hundredths or thousandths by the number of digits.
        for (qsizetype n = digits.size(); n < 3; ++n)
            fraction *= 10;
    }
    *ms = (qint64(minutes) * 60 + seconds) * 1000 + fraction;
    return int(match.capturedLength());
}

} // namespace

TLyricItemList ParseLrc(const QString& text) {
    // Only letters and '#' may come before the colon, so a stamp such as "[01:02]" never matches
    // as a header.
    static const QRegularExpression header(QStringLiteral("^\\[([A-Za-z#]+):(.*)\\]\\s*$"));
    TLyricItemList list;
    qint64 offset = 0;
    for (const QString& raw : SplitLyricLines(text)) {
        const QString line = raw.trimmed();
        const QRegularExpressionMatch tag = header.match(line);
        if (tag.hasMatch()) {
            if (tag.captured(1).compare(QLatin1String("offset"), Qt::CaseInsensitive) == 0) {
                bool ok = false;
                const qint64 value = tag.captured(2).trimmed().toLongLong(&ok);
                // An unparsable value leaves the offset unchanged; a valid one applies only to the
                // lines after it.
                if (ok)
                    offset = value;
            }
            continue;
        }
        QList<qint64> stamps;
        QString rest = line;
        qint64 ms = 0;
        // Several stamps may lead one line: "[00:10][00:20]x" gives two items with the text "x".
        while (const int length = readStamp(rest, &ms)) {
            stamps.append(ms);
            rest.remove(0, length);
        }
        if (stamps.isEmpty()) {
            list.AddItem(-1, raw);
            continue;
        }
        for (qint64 stamp : stamps)
            list.AddItem(std::max<qint64>(0, stamp - offset), rest.trimmed());
    }
    list.SortByTime();
    return list;
}
