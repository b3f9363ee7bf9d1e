#pragma once

#include <QList>
#include <QString>

class TPlaylistModel;

// New orders for the playlist's rows: the sort commands and a move by dragging. An order
// lists, for each new row, the old row that goes there (TPlaylistModel::ApplyOrder).
namespace PlaylistOrder {

// Ordinal comparison folding only ASCII letters: the difference of the first differing
// characters, else of the lengths.
int CompareText(const QString& A, const QString& B);

// The sort commands' keys, as the menus carry them.
enum TSortKey : int {
    skTitle = 1,    // by the Title column
    skFileName = 2, // by the file-name part of the entry
    skPath = 3,     // by the whole entry
    skReverse = 4,  // by the whole entry, the other way round
    skRandom = 5,   // shuffled
};

// The order a sort command gives; AAscending is the direction flag after the command flipped
// it. Equal keys keep their order. An unknown key leaves the order as it is.
QList<int> SortOrder(const TPlaylistModel& AModel, int AKey, bool AAscending);

// Moving row ASelected next to row ATarget: below it when the target lies below, else above
// it. APlayIndex is the playing row before the move; the result holds the order and where
// that row is afterwards (-1 stays -1).
struct TMove {
    QList<int> order;
    int playIndex = -1;
};
TMove MoveRow(int ACount, int ASelected, int ATarget, int APlayIndex);

} // namespace PlaylistOrder
