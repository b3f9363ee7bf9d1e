#pragma once

#include "windows/WindowDrag.h"

#include <QStringList>
#include <QWidget>

class TSRDM;

// The desktop lyrics: a borderless 499 x 78 window above the others that shows the line being
// sung large, the next one small beneath it (the playing title when the lyrics have no time
// stamps). It is dragged to its place, which is kept between runs; a double-click makes it let
// clicks through to what lies below (the lyrics window's button makes it movable again).
class TSRAlphaLyricsForm : public QWidget {
    Q_OBJECT
public:
    explicit TSRAlphaLyricsForm(TSRDM& dm, QWidget* owner);
    ~TSRAlphaLyricsForm() override;

    void SetLines(const QStringList& lines, bool timed);
    void SetCurrentLine(int row);
    // The text shown large and the one beneath it.
    QString MainText() const;
    QString NextText() const;
    bool ClickThrough() const { return m_clickThrough; }
    void SetClickThrough(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void storePlace();

    TSRDM& m_dm;
    TWindowDrag m_drag;
    QStringList m_lines;
    bool m_timed = false;
    int m_current = -1;
    bool m_clickThrough = false;
};
