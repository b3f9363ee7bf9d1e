/*
 * Implements the playlist model that serves the player through the store methods and views through
 * the item-model methods. Rows live in m_rows, which views see, and m_pending, which holds appends
 * made while a TAppendBatch is open; the store methods count and read both, while rowCount and
 * data cover only m_rows. Other changes flush m_pending first (ClearEntries discards it), so
 * pending rows reach views before any insert, removal, reorder or refresh uses positions. Titles
 * and times are filled by RefreshRows through the details provider, and display columns are
 * derived from each row on every data call.
 */
#include "app/PlaylistModel.h"

#include <QFileInfo>

bool IsURLHeader(const QString& AURL) {
    // Stations serve https today, and the player opens it, so it is an address too.
    return AURL.startsWith(QLatin1String("http://")) ||
           AURL.startsWith(QLatin1String("https://")) || AURL.startsWith(QLatin1String("mms://"));
}

bool IsLocalFile(const QString& APath) {
    return !APath.isEmpty() && !APath.contains(QChar(0)) && QFileInfo(APath).isFile();
}

// Comparing against the last "/" keeps a dot in a folder name from counting: "/a.b/c" gives empty,
// "/a/x.mp3" gives ".MP3".
QString UpperFileExt(const QString& APath) {
    const qsizetype dot = APath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < APath.lastIndexOf(QLatin1Char('/')))
        return {};
    return APath.mid(dot).toUpper();
}

namespace {

// Addresses show "URL"; files show the extension without its dot, such as "MP3", or empty.
QString extColumn(const QString& path) {
    if (IsURLHeader(path))
        return QStringLiteral("URL");
    return UpperFileExt(path).mid(1);
}

// Boolean columns show "-1" for true and "0" for false.
QString boolText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

TPlaylistModel::TPlaylistModel(QObject* parent) : QAbstractTableModel(parent) {}

int TPlaylistModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TPlaylistModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// Negative means unknown and shows "00:00"; 125 seconds gives "02:05" and 6000 seconds "100:00".
QString TPlaylistModel::TimeText(int seconds) {
    if (seconds < 0)
        return QStringLiteral("00:00");
    // Minutes keep all their digits past 99.
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Only m_rows is read, so rows pending in a batch stay invisible to views until flushed. The title
// falls back to the path until filled, and Time stays blank until the row is complete, so a
// complete row of unknown length shows "00:00".
QVariant TPlaylistModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TPlaylistRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colFilePath:
            return row.path;
        case colIndex:
            return QString::number(row.number);
        case colTitle:
            return row.title.isEmpty() ? row.path : row.title;
        case colTime:
            return row.complete ? TimeText(row.seconds) : QString();
        case colExt:
            return extColumn(row.path);
        case colFileExist:
            return boolText(row.fileExist);
        case colComplete:
            return boolText(row.complete);
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        if (index.column() == colTime || index.column() == colExt)
            return int(Qt::AlignCenter);
        return {};
    case PathRole:
        return row.path;
    case IndexNumberRole:
        return row.number;
    case TitleRole:
        return row.title;
    case SecondsRole:
        return row.seconds;
    case ExtRole:
        return extColumn(row.path);
    case FileExistRole:
        return row.fileExist;
    case CompleteRole:
        return row.complete;
    default:
        return {};
    }
}

QVariant TPlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const names[kColumnCount] = {"FilePath", "Index",     "Title",   "Time",
                                                    "Ext",      "FileExist", "Complete"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount)
        return {};
    return QString::fromLatin1(names[section]);
}

// Indexes over m_rows then m_pending, so entries appended inside a batch can be read at once; an
// index out of range returns a shared default row with an empty path and number 0.
const TPlaylistRow& TPlaylistModel::Row(int ARow) const {
    static const TPlaylistRow none;
    if (ARow < 0 || ARow >= EntryCount())
        return none;
    return ARow < m_rows.size() ? m_rows.at(ARow) : m_pending.at(ARow - m_rows.size());
}

QString TPlaylistModel::EntryAt(int AIndex) const {
    return Row(AIndex).path;
}

// The number is the position at adding plus one, so an insert at row 0 gives number 1 even when
// another row already has it; LastRowWithIndexNumber copes with such duplicates.
TPlaylistRow TPlaylistModel::MakeRow(const QString& entry, int position, bool exists) const {
    TPlaylistRow row;
    row.path = entry;
    row.number = position + 1;
    row.fileExist = exists;
    return row;
}

// Appends inside a batch only go to m_pending, with no signal. Any other index outside 0..count is
// ignored. Pending rows are flushed before a real insert, so AIndex, measured against EntryCount,
// is then a valid position in m_rows.
void TPlaylistModel::AddEntry(const QString& AEntry, int AIndex, bool AFileExist) {
    const int count = EntryCount();
    if (AIndex == -1 || AIndex == count) {
        if (m_batchDepth > 0) {
            m_pending.append(MakeRow(AEntry, count, AFileExist));
            return;
        }
        AIndex = count;
    }
    if (AIndex < 0 || AIndex > count)
        return;
    FlushPending();
    beginInsertRows({}, AIndex, AIndex);
    m_rows.insert(AIndex, MakeRow(AEntry, AIndex, AFileExist));
    endInsertRows();
}

void TPlaylistModel::InsertEntry(int AIndex, const QString& AEntry) {
    AddEntry(AEntry, AIndex, IsLocalFile(AEntry));
}

// Flushing first makes indexes that count pending rows remove the intended row.
void TPlaylistModel::RemoveEntry(int AIndex) {
    FlushPending();
    if (AIndex < 0 || AIndex >= m_rows.size())
        return;
    beginRemoveRows({}, AIndex, AIndex);
    m_rows.removeAt(AIndex);
    endRemoveRows();
}

// Pending rows are dropped without a signal since views never saw them; squeeze releases the
// memory of a large list.
void TPlaylistModel::ClearEntries() {
    m_pending.clear();
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_rows.squeeze();
    endResetModel();
}

// All pending rows are announced as one insert at the end: 3 rows and 2 pending give rows 3 to 4.
void TPlaylistModel::FlushPending() {
    if (m_pending.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(m_pending.size()) - 1);
    m_rows.append(std::move(m_pending));
    m_pending = {};
    endInsertRows();
}

// Only rows holding an address take a title this way, and an unchanged title emits nothing.
void TPlaylistModel::SetStreamRowTitle(int ARow, const QString& ATitle) {
    FlushPending();
    if (ARow < 0 || ARow >= m_rows.size() || !IsURLHeader(m_rows[ARow].path) ||
        m_rows[ARow].title == ATitle)
        return;
    m_rows[ARow].title = ATitle;
    Q_EMIT dataChanged(index(ARow, colTitle), index(ARow, colTitle));
}

// Searches from the end over pending rows too, so the last of several rows with the number wins.
int TPlaylistModel::LastRowWithIndexNumber(int ANumber) const {
    for (int row = EntryCount() - 1; row >= 0; --row)
        if (Row(row).number == ANumber)
            return row;
    return -1;
}

// AOrder is checked in full before any signal, so a refused order leaves rows and views untouched.
// Persistent indexes move by newRowOf, the inverse of AOrder: AOrder {2,0,1} gives newRowOf
// {1,2,0}.
bool TPlaylistModel::ApplyOrder(const QList<int>& AOrder) {
    FlushPending();
    const qsizetype count = m_rows.size();
    if (AOrder.size() != count)
        return false;
    std::vector<bool> seen(size_t(count), false);
    for (int from : AOrder) {
        if (from < 0 || from >= count || seen[size_t(from)])
            return false;
        seen[size_t(from)] = true;
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> newRowOf(count);
    for (int to = 0; to < count; ++to)
        newRowOf[AOrder[to]] = to;
    QList<TPlaylistRow> reordered;
    reordered.reserve(count);
    for (int from : AOrder)
        reordered.append(std::move(m_rows[from]));
    m_rows = std::move(reordered);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[index.row()], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

// ALast is exclusive and clamped to m_rows. A row is filled when it is incomplete and its file
// exists now, or on a title update; otherwise only FileExist is re-checked, so a missing file is
// retried on a later pass. Without a provider or title the file name is used; 3.6 seconds rounds
// to 4, negative stays -1.
void TPlaylistModel::RefreshRows(int AFirst, int ALast, bool ATitleUpdate) {
    FlushPending();
    AFirst = std::max(AFirst, 0);
    ALast = std::min(ALast, int(m_rows.size()));
    for (int i = AFirst; i < ALast; ++i) {
        TPlaylistRow& row = m_rows[i];
        row.fileExist = IsLocalFile(row.path);
        if ((!row.complete && row.fileExist) || ATitleUpdate) {
            QString title;
            double seconds = -1;
            if (m_details)
                m_details(row.path, &title, &seconds);
            row.title = title.isEmpty() ? QFileInfo(row.path).fileName() : title;
            row.seconds = seconds < 0 ? -1 : int(seconds + 0.5);
            row.complete = true;
        }
    }
    if (AFirst < ALast)
        Q_EMIT dataChanged(index(AFirst, 0), index(ALast - 1, kColumnCount - 1));
}
