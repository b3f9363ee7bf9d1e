// The playlist window's commands: its buttons and menus (with their shortcut keys), the five
// sorts, moving a row by dragging, removing, playing and files dropped from a file manager.
#include "app/FolderOrder.h"
#include "app/PlaylistOrder.h"
#include "app/SRDM.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "windows/DroppedPaths.h"
#include "windows/PlayListView.h"
#include "windows/SRPlayListForm.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

// Each command is one QAction added to the window with a shortcut for the whole window, so its key
// works with no menu open. The same actions go into the button menus and the list's context
// submenus. Object names are the untranslated texts.
void TSRPlayListForm::createMenus() {
    auto action = [this](const QString& text, const QKeySequence& key, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(text);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    QAction* files = action(N_("음악파일"), QKeySequence(Qt::Key_N), [this] {
        // The list is refreshed only when the file dialog reports that something was added.
        if (m_dm.AddSelMusicFile(N_("음악추가"), false))
            RefreshMusicListView(false);
    });
    QAction* folder = action(N_("음악폴더"), QKeySequence(Qt::SHIFT | Qt::Key_N),
                             [this] { m_dm.AddDirMusicFile(false, false); });
    QAction* radio = action(N_("음악방송"), QKeySequence(Qt::CTRL | Qt::Key_N),
                            [this] { m_dm.ShowURLForm(umAdd); });
    QAction* all =
        action(N_("모두제거"), QKeySequence(Qt::ALT | Qt::Key_Delete), [this] { RemoveAll(); });
    QAction* selected =
        action(N_("선택제거"), QKeySequence(Qt::Key_Delete), [this] { RemoveSelected(); });
    QList<QAction*> sorts;
    const QString sortNames[] = {N_("제목으로 정렬"), N_("파일이름으로 정렬"),
                                 N_("경로+파일이름으로 정렬"), N_("목록순서 역정렬"),
                                 N_("무작위 정렬")};
    // Keys 1 to 5 follow the order of sortNames, and SortMusicList receives that key.
    for (int key = 1; key <= 5; ++key)
        sorts << action(sortNames[key - 1], {}, [this, key] { SortMusicList(key); });
    QAction* load = action(N_("재생 목록불러오기"), {}, [this] { m_dm.OpenPlayListFile(); });
    QAction* save = action(N_("재생 목록저장하기"), {}, [this] { m_dm.SavePlayListFile(); });

    auto menu = [this](const QString& name, QWidget* parent) {
        auto* m = new QMenu(parent);
        m->setObjectName(name);
        m_menus.insert(name, m);
        return m;
    };
    auto fillAdd = [&](QMenu* m) { m->addActions({files, folder, radio}); };
    auto fillDel = [&](QMenu* m) { m->addActions({all, selected}); };
    // The first three sorts, then a separator, then the reverse and random sorts.
    auto fillSort = [&](QMenu* m) {
        m->addActions(sorts.mid(0, 3));
        m->addSeparator();
        m->addActions(sorts.mid(3));
    };
    auto fillList = [&](QMenu* m) { m->addActions({load, save}); };
    fillAdd(menu(QStringLiteral("PopupMenu_Add"), this));
    fillDel(menu(QStringLiteral("PopupMenu_Del"), this));
    fillSort(menu(QStringLiteral("PopupMenu_Sort"), this));
    fillList(menu(QStringLiteral("PopupMenu_List"), this));

    QMenu* context = menu(QStringLiteral("PopupMenu_ListView"), this);
    // The context menu reuses the fill functions, so its submenus hold the very same actions as
    // the button menus.
    const std::pair<QString, std::function<void(QMenu*)>> subs[] = {{N_("추가"), fillAdd},
                                                                    {N_("삭제"), fillDel},
                                                                    {N_("정렬"), fillSort},
                                                                    {N_("목록"), fillList}};
    for (const auto& [title, fill] : subs) {
        QMenu* sub = context->addMenu(title);
        fill(sub);
    }
    context->addSeparator();
    context->addAction(N_("음원변환하기"), this,
                       [this] { m_dm.ConvertMusicFile(SelectedPath().trimmed()); });
    context->addSeparator();
    context->addAction(N_("파일 정보"), this, [this] { showFileInfo(); });
    context->addSeparator();
    context->addAction(N_("닫기"), this, [this] { m_dm.ShowOptionForm(frPL); });
}

void TSRPlayListForm::connectButtons() {
    // Looks each button up by name in m_controls; every name here must exist in the skin table.
    auto onRelease = [this](const char* name, auto slot) {
        auto* button = qobject_cast<TSkinButton*>(Control(QLatin1String(name)));
        connect(button, &TSkinButton::clicked, this, [button, slot] { slot(button); });
    };
    auto popup = [this](const char* menu) {
        m_menus.value(QLatin1String(menu))->popup(QCursor::pos());
    };
    onRelease("Image_Button_Close", [this](TSkinButton*) { close(); });
    // Add and Delete return to the resting look before their menu opens; Sort and List show the
    // over look instead.
    onRelease("Image_Button_Add", [popup](TSkinButton* b) {
        b->showResting();
        popup("PopupMenu_Add");
    });
    onRelease("Image_Button_Del", [popup](TSkinButton* b) {
        b->showResting();
        popup("PopupMenu_Del");
    });
    onRelease("Image_Button_Sort", [popup](TSkinButton* b) {
        b->showOver();
        popup("PopupMenu_Sort");
    });
    onRelease("Image_Button_List", [popup](TSkinButton* b) {
        b->showOver();
        popup("PopupMenu_List");
    });
    // The count button just recounts the list.
    onRelease("Image_Button_AllCount", [this](TSkinButton* b) {
        RefreshMusicListView(false);
        b->showOver();
    });
    connect(ListView_Music, &TPlayListView::menuRequested, this, [this](QPoint global) {
        m_menus.value(QStringLiteral("PopupMenu_ListView"))->popup(global);
    });
}

QString TSRPlayListForm::SelectedPath() const {
    const int row = ListView_Music->SelectedRow();
    // With no row selected, the path is empty, so showFileInfo does nothing and conversion gets an
    // empty path.
    return row >= 0 ? m_dm.PlayList().EntryAt(row) : QString();
}

void TSRPlayListForm::showFileInfo() {
    const QString path = SelectedPath();
    if (!path.isEmpty())
        m_dm.ShowFileInfo(path);
}

void TSRPlayListForm::PlaySelected() {
    const int row = ListView_Music->SelectedRow();
    if (row >= 0)
        m_dm.PlayIndex(row);
    ListView_Music->update();
}

void TSRPlayListForm::SortMusicList(int AKey) {
    // Each call reverses the direction, which is shared by all five sorts: choosing the same sort
    // twice reverses it, and a new sort inherits the opposite of the last direction used.
    m_bAssending = !m_bAssending;
    m_nColumn = unsigned(AKey);
    m_dm.ReorderMusicList(PlaylistOrder::SortOrder(m_dm.PlayList(), AKey, m_bAssending));
    RefreshMusicListView(false);
}

void TSRPlayListForm::MoveMusicRow(int ASelected, int ATarget) {
    // The move is computed before the guard. A move onto the same row or involving a negative row
    // only repaints the list.
    const PlaylistOrder::TMove move = PlaylistOrder::MoveRow(m_dm.PlayList().rowCount(), ASelected,
                                                             ATarget, m_dm.GetMusicPlayIndex());
    if (ASelected == ATarget || ASelected < 0 || ATarget < 0) {
        ListView_Music->update();
        return;
    }
    m_dm.ReorderMusicList(move.order);
    RefreshMusicListView(false);
    // The play index from the move keeps the playing entry marked after rows shift.
    m_dm.SetMusicPlayIndex(move.playIndex);
    ListView_Music->update();
}

void TSRPlayListForm::RemoveSelected() {
    const QList<int> rows = ListView_Music->SelectedRows();
    // When every row is selected, RemoveAll handles it instead of deleting one row at a time.
    if (!rows.isEmpty() && rows.size() == m_dm.PlayList().rowCount()) {
        RemoveAll();
        return;
    }
    // From the bottom up, so the rows still to go keep their numbers.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_dm.DelMusicFileFromList(*it);
    RefreshMusicListView(false);
    ListView_Music->update();
}

void TSRPlayListForm::RemoveAll() {
    m_dm.ClearMusicFileFromList(true);
    RefreshMusicListView(false);
    ListView_Music->update();
}

// Trims paths, drops blank ones and sorts the rest by name before adding. Folders are searched;
// files are appended at the end (-1).
void TSRPlayListForm::DropPaths(const QStringList& paths) {
    QStringList sorted;
    for (const QString& path : paths)
        if (!path.trimmed().isEmpty())
            sorted << path.trimmed();
    FolderOrder::SortNames(sorted);
    {
        // The batch ends at the closing brace, before the recount, so all paths are appended as
        // one batch.
        TPlaylistModel::TAppendBatch batch(m_dm.PlayList());
        for (const QString& path : std::as_const(sorted)) {
            if (QFileInfo(path).isDir())
                m_dm.SearchDirectory(path);
            else
                m_dm.AddMusicFile(path, -1, true);
        }
    }
    RefreshMusicListView(false);
}

void TSRPlayListForm::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts only drags that carry local paths; other drags are left to the helper.
    AcceptLocalPathDrag(event);
}

void TSRPlayListForm::dropEvent(QDropEvent* event) {
    if (const QStringList paths = TakeDroppedLocalPaths(event); !paths.isEmpty())
        DropPaths(paths);
}
