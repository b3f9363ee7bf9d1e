#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>

// A scroll bar drawn from four pictures: the up (left) and down (right) buttons, five frames
// each (normal, held with the pointer elsewhere, pointer over, held with the pointer over,
// disabled), the thumb in two frames (normal, pointer over) and a track background cut in
// nine parts around corners of BGBevel pixels. It keeps a position within [MinValue,
// MaxValue]; a held button steps it once, then again after AutoScrollWaitTime and every
// AutoScrollInterval; dragging the thumb maps the pointer to a position. A press on the track
// beside the thumb changes nothing here: the owner decides (OnMouseDown).
class TSkinScrollBar : public QWidget {
    Q_OBJECT
public:
    enum TScrollBarKind { sbHorizontal, sbVertical };
    struct TScrollBtnInfo {
        bool sbiEnabled = true;
        bool sbiFocused = false; // pointer over it
        bool sbiDown = false;    // held
    };

    explicit TSkinScrollBar(QWidget* parent = nullptr);

    TScrollBarKind Kind() const { return m_kind; }
    void SetKind(TScrollBarKind kind);
    int BGBevel() const { return m_bgBevel; }
    void SetBGBevel(int bevel);
    int BtnSpace() const { return m_btnSpace; }
    void SetBtnSpace(int space);

    int Position() const { return m_position; }
    void SetPosition(int value);
    int MinValue() const { return m_min; }
    void SetMinValue(int value);
    int MaxValue() const { return m_max; }
    void SetMaxValue(int value);
    int IncValue() const { return m_inc; }
    void SetIncValue(int value) { m_inc = value; }

    bool TransParent() const { return m_transparent; }
    void SetTransParent(bool on);
    QColor TransParentColor() const { return m_transparentColor; }
    void SetTransParentColor(const QColor& colour);
    int AutoScrollWaitTime() const { return m_waitTime; }
    void SetAutoScrollWaitTime(int ms) { m_waitTime = ms; }
    int AutoScrollInterval() const { return m_interval; }
    void SetAutoScrollInterval(int ms) { m_interval = ms; }

    void SetUPBmp(const QImage& image);
    void SetDNBmp(const QImage& image);
    void SetBarBmp(const QImage& image);
    void SetBGBmp(const QImage& image);

    const TScrollBtnInfo& UpBtnInfo() const { return m_upInfo; }
    const TScrollBtnInfo& DnBtnInfo() const { return m_dnInfo; }
    // Where the parts are now, and which frame each button shows (0 to 4).
    QRect UpRect() const { return m_upRect; }
    QRect DownRect() const { return m_dnRect; }
    QRect ThumbRect() const { return m_thumbRect; }
    int UpFrame() const { return buttonFrame(m_upInfo); }
    int DnFrame() const { return buttonFrame(m_dnInfo); }
    bool IsDragging() const { return m_scrolling; }

Q_SIGNALS:
    void OnChange();
    // A left-button press or release at (XPos, YPos) in the bar.
    void OnMouseDown(int XPos, int YPos);
    void OnMouseUp(int XPos, int YPos);

protected:
    QSize sizeHint() const override { return {20, 100}; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Layout();
    void placeThumb(int offset);
    bool updateThumb();   // true when the thumb moved
    bool updateButtons(); // true when a button's enabled state changed
    bool updateHover(QPoint p);
    void press(QPoint p);
    void repeatTick();
    int buttonFrame(const TScrollBtnInfo& info) const;
    QImage prepared(const QImage& source) const;
    QSize upFrame() const;
    QSize dnFrame() const;
    QSize barFrame() const;

    TScrollBarKind m_kind = sbVertical;
    int m_bgBevel = 0;
    int m_btnSpace = 0;
    int m_position = 0;
    int m_min = 0;
    int m_max = 100;
    int m_inc = 1;
    bool m_transparent = false;
    QColor m_transparentColor = Qt::black;
    int m_waitTime = 500;
    int m_interval = 10;
    // The given pictures, and the copies drawn (with the transparent colour applied).
    QImage m_upSource, m_dnSource, m_barSource, m_bgSource;
    QImage m_up, m_dn, m_bar, m_bg;
    TScrollBtnInfo m_upInfo, m_dnInfo;
    QRect m_upRect, m_dnRect, m_thumbRect;
    QTimer m_repeat;
    bool m_scrolling = false;
    QPoint m_grab;
    bool m_barFocused = false;
};
