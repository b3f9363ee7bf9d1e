/*
 * Computes new row orders without changing the model: SortOrder reads each row's key text and
 * returns a permutation, and MoveRow builds the permutation for one dragged row and tracks where
 * the playing row lands. Both results are in the form TPlaylistModel::ApplyOrder takes.
 */
#include "app/PlaylistOrder.h"

#include "app/PlaylistModel.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <numeric>
#include <random>

namespace PlaylistOrder {

namespace {

char16_t foldAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

QList<int> identity(int count) {
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

QString sortText(const TPlaylistModel& model, int row, int key) {
    switch (key) {
    case skTitle:
        return model.data(model.index(row, TPlaylistModel::colTitle)).toString();
    case skFileName:
        return QFileInfo(model.EntryAt(row)).fileName();
    default:
        return model.EntryAt(row);
    }
}

} // namespace

// "abc" against "ABD" gives 'C' minus 'D', -1; "ab" against "abc" gives -1; letters outside ASCII
// compare by code unit.
int CompareText(const QString& A, const QString& B) {
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = int(foldAscii(A.at(i).unicode())) - int(foldAscii(B.at(i).unicode()));
        if (d != 0)
            return d;
    }
    return int(A.size() - B.size());
}

// Keys are computed once per row before sorting, and stable_sort keeps rows with equal keys in
// their old order; skReverse with AAscending true sorts descending.
QList<int> SortOrder(const TPlaylistModel& AModel, int AKey, bool AAscending) {
    const int count = AModel.EntryCount();
    QList<int> order = identity(count);
    if (AKey == skRandom) {
        // A real shuffle: a sort fed random answers is undefined behaviour, not a shuffle.
        std::mt19937 generator(QRandomGenerator::global()->generate());
        std::shuffle(order.begin(), order.end(), generator);
        return order;
    }
    if (AKey < skTitle || AKey > skReverse)
        return order;
    QStringList keys;
    keys.reserve(count);
    for (int row = 0; row < count; ++row)
        keys << sortText(AModel, row, AKey);
    // Keys 1 to 3 sort ascending when the flag is set; key 4 the other way round.
    const bool ascending = AKey == skReverse ? !AAscending : AAscending;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = CompareText(keys.at(a), keys.at(b));
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

// With ACount 5, ASelected 1 and ATarget 3: n is 4 and s is 1, inserting gives {0,1,2,3,1,4} and
// removing gives {0,2,3,1,4}. Playing row 1 then moves to 3, and playing row 3 to 2.
TMove MoveRow(int ACount, int ASelected, int ATarget, int APlayIndex) {
    TMove move;
    move.order = identity(ACount);
    move.playIndex = APlayIndex;
    if (ASelected < 0 || ATarget < 0 || ASelected >= ACount || ATarget >= ACount ||
        ASelected == ATarget)
        return move;
    // A copy goes below or above the target, then the row itself goes.
    const int n = ATarget > ASelected ? ATarget + 1 : ATarget;
    const int s = n > ASelected ? ASelected : ASelected + 1;
    move.order.insert(n, ASelected);
    move.order.removeAt(s);
    const int p = APlayIndex;
    if (p < 0)
        return move;
    if (ASelected == p)
        move.playIndex = n > p ? n - 1 : n;
    else if (s > p)
        move.playIndex = n <= p ? p + 1 : p;
    else
        move.playIndex = n > p ? p - 1 : p;
    return move;
}

} // namespace PlaylistOrder
