#pragma once

#include "audio/MyMPlayerStore.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

// The one playlist: the ordered entries the player walks through and the rows the playlist
// view shows are the same rows of this model.
//
// A row is an entry string (a local path or a network address) plus its display columns:
// the "Index" number (its 1-based position when it was added, never renumbered), title,
// time, ext, whether the file existed when last checked and whether title and time have
// been filled in. Titles and lengths are filled lazily for the rows a view shows
// (RefreshRows), so adding a large folder costs one stat per file and nothing more.
//
// Appends made inside an TAppendBatch are announced to views once, when the batch ends; the
// player sees them at once.

// True for the addresses the list accepts as network entries. The scheme is case-sensitive.
bool IsURLHeader(const QString& AURL);
// True when APath names an existing file (not a folder); never for text no path can be.
bool IsLocalFile(const QString& APath);
// The upper-cased extension with its dot: the text from the last "." after the last "/";
// empty when there is none.
QString UpperFileExt(const QString& APath);

struct TPlaylistRow {
    QString path;
    QString title;       // empty until filled
    qint32 number = 0;   // the "Index" column
    qint32 seconds = -1; // -1: unknown
    bool fileExist = false;
    bool complete = false;
};
Q_DECLARE_TYPEINFO(TPlaylistRow, Q_RELOCATABLE_TYPE);

class TPlaylistModel : public QAbstractTableModel, public TMusicPlayListStore {
    Q_OBJECT
public:
    enum Column {
        colFilePath,
        colIndex,
        colTitle,
        colTime,
        colExt,
        colFileExist,
        colComplete,
        kColumnCount
    };
    enum Role {
        PathRole = Qt::UserRole + 1,
        IndexNumberRole, // int
        TitleRole,       // the filled title, or empty
        SecondsRole,     // int, -1 when unknown
        ExtRole,         // "URL" or the extension without its dot, upper case
        FileExistRole,   // bool
        CompleteRole,    // bool
    };

    // Title and length in seconds (-1 when unknown) of one local entry.
    using TDetailsProvider =
        std::function<void(const QString& path, QString* title, double* seconds)>;

    explicit TPlaylistModel(QObject* parent = nullptr);

    // Item model.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The player's store; inserts made through it check whether the file exists.
    int EntryCount() const override { return int(m_rows.size() + m_pending.size()); }
    QString EntryAt(int AIndex) const override;
    void InsertEntry(int AIndex, const QString& AEntry) override;
    void RemoveEntry(int AIndex) override;
    void ClearEntries() override;

    // Adds one entry whose existence the caller already knows. AIndex -1 appends.
    void AddEntry(const QString& AEntry, int AIndex, bool AFileExist);

    // Groups appends so a view hears of them once.
    class TAppendBatch {
    public:
        explicit TAppendBatch(TPlaylistModel& model) : m_model(model) { ++m_model.m_batchDepth; }
        ~TAppendBatch() {
            if (--m_model.m_batchDepth == 0)
                m_model.FlushPending();
        }
        TAppendBatch(const TAppendBatch&) = delete;
        TAppendBatch& operator=(const TAppendBatch&) = delete;

    private:
        TPlaylistModel& m_model;
    };

    const TPlaylistRow& Row(int ARow) const;
    int IndexNumber(int ARow) const { return Row(ARow).number; }
    // The last row whose "Index" number is ANumber, or -1.
    int LastRowWithIndexNumber(int ANumber) const;

    // Puts the rows in a new order: new row i is the old row AOrder[i]. AOrder must be a
    // permutation of 0..count-1; anything else is refused (false).
    bool ApplyOrder(const QList<int>& AOrder);

    // The refresh pass for rows [AFirst, ALast): re-checks FileExist and fills title and time
    // of rows not yet complete whose file exists, or of every row when ATitleUpdate.
    void SetDetailsProvider(TDetailsProvider provider) { m_details = std::move(provider); }
    void RefreshRows(int AFirst, int ALast, bool ATitleUpdate);

    // The title a stream's row shows while it plays (what the station announces); local rows
    // take theirs from the refresh pass.
    void SetStreamRowTitle(int ARow, const QString& ATitle);

    static QString TimeText(int seconds);

private:
    void FlushPending();
    TPlaylistRow MakeRow(const QString& entry, int position, bool exists) const;

    QList<TPlaylistRow> m_rows;
    QList<TPlaylistRow> m_pending; // appended inside a batch, not yet announced
    int m_batchDepth = 0;
    TDetailsProvider m_details;
};
