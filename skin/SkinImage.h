#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

// An image control of a skinned window. It shows one picture by its own settings: with
// automatic size it takes the picture's size; stretched, the picture is scaled to its bounds;
// centred, it sits in the middle; otherwise it is drawn at the top-left corner, clipped.
// Mouse events are passed on as signals so windows can drag, click and double-click on it.
class TSkinImage : public QWidget {
    Q_OBJECT
public:
    explicit TSkinImage(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    // For pictures that change on a timer: repainted with the window's next paint pass, in
    // one flush with the other changes of that pass; the same picture again paints nothing.
    void updatePicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool center() const { return m_center; }
    void setCenter(bool on);

Q_SIGNALS:
    void mouseEntered();
    void mouseLeft();
    void mousePressed(Qt::MouseButton button, QPoint pos);
    void mouseReleased(Qt::MouseButton button, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, QPoint pos);
    void doubleClicked(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_center = false;
};

// The four-state behaviour of an image button: pointer enters, its "_OVER" image; leaves,
// its resting image; left press, its "_DOWN" image; left release inside the button, clicked().
// The names come from a function so that buttons whose picture follows a state (play/pause,
// play order, repeat mode) always draw the current one; an empty name leaves the picture.
// Other code redraws the resting picture after a state change with showResting().
class TSkinButton : public TSkinImage {
    Q_OBJECT
public:
    enum class Look { Resting, Over, Down };
    using NameFunction = std::function<QString(Look)>;
    using DrawFunction = std::function<void(TSkinImage* target, const QString& imageName)>;

    explicit TSkinButton(QWidget* parent = nullptr);

    // The usual names: base, base + "_OVER", base + "_DOWN".
    void setBaseName(const QString& base);
    void setNames(NameFunction names) { m_names = std::move(names); }
    // How a picture is drawn: normally the data module's DrawSkinData for this window.
    void setDrawer(DrawFunction draw) { m_draw = std::move(draw); }

    void showResting() { show(Look::Resting); }
    void showOver() { show(Look::Over); }
    void showDown() { show(Look::Down); }
    bool isHeld() const { return m_held; }

Q_SIGNALS:
    void clicked();

private:
    void show(Look look);

    NameFunction m_names;
    DrawFunction m_draw;
    bool m_held = false;
};

// Gives a window its rounded outline: a rounded rectangle from (0, 0) to (width + 1,
// height + 1) with corner ellipses of 23 x 23 pixels, so the window's own width x height
// area is kept with its corners cut.
void MakeRoundForm(int width, int height, QWidget* window);
