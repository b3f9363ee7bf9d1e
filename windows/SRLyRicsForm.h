#pragma once

#include "app/LyricsText.h"
#include "windows/WindowDrag.h"

#include <QHash>
#include <QWidget>

class TSRDM;
class TSkinImage;
class TSkinScrollBar;
class TLyricsView;
class TSRAlphaLyricsForm;

// The lyrics window: a borderless, rounded, resizable skinned frame owned by the main window
// around the list of the playing track's lyrics, one centred grey line per row. The lyrics
// come from the track's tag, or with time stamps from an ".lrc" file beside it or the tag's
// synchronised frame; then the line being sung is drawn white and kept in the middle. The
// list is emptied at every track start and when playback stops.
class TSRLyRicsForm : public QWidget {
    Q_OBJECT
public:
    explicit TSRLyRicsForm(TSRDM& dm, QWidget* owner);
    ~TSRLyRicsForm() override;

    // Plain lyrics: one row per line, empty lines included (a last line end adds none).
    void SetLyrics(const QString& ALyrics);
    // Time-stamped lyrics; the current line follows the playing position.
    void SetSyncLyrics(const TLyricItemList& items);
    void ClearLyrics();
    // The line for a playing position in milliseconds (timed lyrics only).
    void ShowPosition(qint64 ms);

    bool IsFormVisible() const { return FVisible; }
    TLyricsView& ListView() const { return *ListView_LyRic; }
    TSkinScrollBar& ScrollBar() const { return *SkinScrollBar2; }
    TSRAlphaLyricsForm& AlphaLyrics() const { return *m_alpha; }
    TSkinImage* Control(const QString& name) const { return m_controls.value(name); }
    // The resize zones of the frame: edges within 4 pixels, corners within 8 (window
    // coordinates).
    Qt::Edges HitTest(QPoint p) const;

Q_SIGNALS:
    // The lines shown changed, or the current line did (-1: none).
    void linesChanged(const QStringList& lines, bool timed);
    void currentLineChanged(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void paintSkin();
    void connectFrame(TSkinImage* image);
    void connectPlayback();
    void placeControls();
    void refreshScrollBar();
    void loadSyncLyrics();

    TSRDM& m_dm;
    QHash<QString, TSkinImage*> m_controls;
    TLyricsView* ListView_LyRic = nullptr;
    TSkinScrollBar* SkinScrollBar2 = nullptr;
    TSRAlphaLyricsForm* m_alpha = nullptr;
    TWindowDrag m_drag;
    TLyricItemList m_items; // the timed lines, when there are any
    bool FVisible = false;
};
