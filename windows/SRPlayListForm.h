#pragma once

#include "app/PlaylistRefreshPass.h"
#include "windows/WindowDrag.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

class QLabel;
class QMenu;
class TSRDM;
class TSkinButton;
class TSkinImage;
class TSkinScrollBar;
class TPlayListView;

// The playlist window: a borderless, rounded, resizable window owned by the main window
// (no taskbar entry of its own) that shows the one playlist model in a skinned frame. The
// list and its scroll bar scroll by whole rows; the frame images move and resize the window;
// the buttons, menus and keys add, remove, sort, move, play, load and save entries through
// the data module. Titles and times of the rows on screen are filled by a refresh pass that
// runs between paints.
class TSRPlayListForm : public QWidget {
    Q_OBJECT
public:
    explicit TSRPlayListForm(TSRDM& dm, QWidget* owner);
    ~TSRPlayListForm() override;

    // Recounts, rescales the scroll bar (to the top when AInitScroll or the range changed),
    // shows or hides it, and arms the refresh pass for the rows on screen.
    void RefreshMusicListView(bool AInitScroll);
    // Keeps the playing row in view after "prev" or "next".
    void AutoScroll(const QString& btnType);

    // The commands of the menus, also for scripts and tests.
    void SortMusicList(int AKey);
    void MoveMusicRow(int ASelected, int ATarget);
    void RemoveSelected();
    void RemoveAll();
    void DropPaths(const QStringList& paths);
    void PlaySelected();

    bool IsFormVisible() const { return FVisible; }
    // Writes geometry and visibility to the settings (at exit).
    // Brings the place record up to date before the exit writes it.
    void SaveFormInfo();

    TPlayListView& ListView() const { return *ListView_Music; }
    TSkinScrollBar& ScrollBar() const { return *SkinScrollBar2; }
    QLabel& CountLabel() const { return *lbl_AllCount; }
    QMenu* PopupMenu(const QString& name) const { return m_menus.value(name); }
    TSkinImage* Control(const QString& name) const { return m_controls.value(name); }
    TPlaylistRefreshPass& RefreshPass() { return m_refreshPass; }
    bool Ascending() const { return m_bAssending; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void createMenus();
    void connectButtons();
    void connectFrame(TSkinImage* image);
    void connectPlayback();
    void loadSkinImages();
    void placeControls();
    void scrollPositionChanged();
    void scrollBarPressed(int x, int y);
    void ensureRowVisible(int row);
    QString SelectedPath() const;
    void showFileInfo();

    // Moving and resizing from the frame images.
    Qt::Edges frameZone(const TSkinImage* image, QPoint p) const;
    void framePressed(TSkinImage* image, QPoint p);
    void frameMoved(TSkinImage* image, Qt::MouseButtons buttons, QPoint p);
    void frameReleased(TSkinImage* image);

    TSRDM& m_dm;
    QHash<QString, TSkinImage*> m_controls;
    QHash<QString, QMenu*> m_menus;
    TPlayListView* ListView_Music = nullptr;
    TSkinScrollBar* SkinScrollBar2 = nullptr;
    QLabel* lbl_AllCount = nullptr;
    TPlaylistRefreshPass m_refreshPass;
    QTimer m_recount; // one recount after a burst of model changes

    bool FVisible = false;
    int FPrevScrollPos = 0;
    bool FNowTitleUpdate = false;
    bool m_bAssending = false;
    unsigned m_nColumn = 0;

    // A drag of the frame: the edges it moves (none: the whole window).
    TWindowDrag m_drag;
};
