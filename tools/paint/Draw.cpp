/*
 * Implements the painting primitives that the default skin's window painters combine. Every helper
 * draws into a QPainter owned by the caller. The ones that change pen, brush or font bracket their
 * work with save and restore, so calls can be mixed in any order on one painter. Colours come from
 * TTheme, and its sea flag raises highlight alpha in a few places.
 */
#include "tools/paint/Draw.h"

#include <QLinearGradient>
#include <QPainterPath>

void beginPaint(QPainter& p, QImage* image) {
    // With antialiasing on, the half-pixel insets used below put 1-pixel lines exactly on pixel
    // rows.
    p.begin(image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QImage newImage(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage crop(const QImage& image, QRect rect) {
    return image.copy(rect);
}

void paintBody(QPainter& p, QRectF rect, const TTheme& t) {
    // The gradient runs top to bottom only, so every column is identical. The middle stop is
    // bodyTop darkened to about 85 percent.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, t.bodyTop);
    g.setColorAt(0.5, t.bodyTop.darker(118));
    g.setColorAt(1, t.bodyBottom);
    p.fillRect(rect, g);
}

void paintWindowEdge(QPainter& p, QRectF rect, const TTheme& t) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.outline, 1));
    // The 0.5 inset centres the 1-pixel outline on the edge pixels; the bevel follows 1 pixel
    // further in with a radius one smaller.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, t.bevel);
    // The bevel fades to alpha 8 a quarter of the way down and to nothing at the bottom, so it
    // lights only the upper edge.
    g.setColorAt(0.25, QColor(t.bevel.red(), t.bevel.green(), t.bevel.blue(), 8));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(QPen(QBrush(g), 1));
    p.drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
    p.restore();
}

void paintScreen(QPainter& p, QRectF rect, const TTheme& t, qreal radius, QColor fill) {
    p.save();
    // Light lip below, shadow above: the panel sits in the body.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, t.sea ? 40 : 22));
    // The light lip grows 1 pixel on every side. The shadow drawn next grows on the top, left and
    // right only, so after both passes the lip survives as a 1-pixel line under the panel.
    p.drawRoundedRect(rect.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRoundedRect(rect.adjusted(-1, -1, 1, 0), radius + 1, radius + 1);
    p.setBrush(fill.isValid() ? fill : t.screen);
    p.setPen(QPen(t.screenEdge, 1));
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void paintGroove(QPainter& p, QRectF rect, const TTheme& t, qreal radius) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, t.sea ? 45 : 26));
    // A light copy 1 pixel lower shows as a lip under the groove, and a 1.5-pixel dark band shades
    // its top.
    p.drawRoundedRect(rect.adjusted(0, 0, 0, 1), radius, radius);
    p.setBrush(t.groove);
    p.drawRoundedRect(rect, radius, radius);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(QRectF(rect.x(), rect.y(), rect.width(), 1.5), 0.5, 0.5);
    p.restore();
}

void paintLit(QPainter& p, QRectF rect, const TTheme& t, Qt::Orientation o) {
    // Horizontal bars shade top to bottom across their thickness; vertical ones shade left to
    // right.
    const QPointF end = o == Qt::Horizontal ? rect.bottomLeft() : rect.topRight();
    QLinearGradient g(rect.topLeft(), end);
    g.setColorAt(0, t.accentLight);
    g.setColorAt(0.5, t.accent);
    g.setColorAt(1, t.accentDark.darker(120));
    p.fillRect(rect, g);
}

void paintKnob(QPainter& p, QRectF rect, const TTheme& t, qreal radius) {
    p.save();
    QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
    g.setColorAt(0.55, t.sea ? QColor(0xb8, 0xc8, 0xe0) : QColor(0xb4, 0xb8, 0xbf));
    g.setColorAt(1, t.sea ? QColor(0x70, 0x88, 0xb0) : QColor(0x6e, 0x73, 0x7b));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(t.accent);
    const QPointF c = r.center();
    // The accent dot's radius is a fifth of the inset rect's smaller side; an 8 x 8 knob gives r =
    // 7 x 7 and a dot radius of 1.4.
    const qreal dot = qMin(r.width(), r.height()) / 5.0;
    p.drawEllipse(c, dot, dot);
    p.restore();
}

QColor iconColor(const TTheme& t, TLook look) {
    switch (look) {
    case TLook::Over:
        return t.accentLight;
    case TLook::Down:
        return t.accent;
    case TLook::Rest:
        break;
    }
    return t.icon;
}

QPointF pressOffset(TLook look) {
    return look == TLook::Down ? QPointF(0, 1) : QPointF(0, 0);
}

void paintKey(QPainter& p, QRectF rect, const TTheme& t, TLook look, qreal radius,
              TKeyStyle style) {
    p.save();
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // Flat keys draw nothing at rest and return early, before any raised-key styling.
    if (style == TKeyStyle::Flat) {
        if (look != TLook::Rest) {
            p.setPen(Qt::NoPen);
            QColor plate =
                look == TLook::Over ? QColor(255, 255, 255, t.sea ? 40 : 28) : QColor(0, 0, 0, 110);
            p.setBrush(plate);
            p.drawRoundedRect(r, radius, radius);
        }
        p.restore();
        return;
    }
    QColor top = t.faceTop, bottom = t.faceBottom;
    QColor rim = QColor(0, 0, 0, 210);
    if (look == TLook::Over) {
        top = top.lighter(128);
        bottom = bottom.lighter(122);
        rim = QColor(t.accent.red(), t.accent.green(), t.accent.blue(), 170);
    } else if (look == TLook::Down) {
        // Pressed keys swap the gradient ends and darken them, so the face looks lit from below.
        std::swap(top, bottom);
        top = top.darker(135);
        bottom = bottom.darker(110);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // Drop shadow under a raised key; none under a pressed one.
    if (look != TLook::Down) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(r.translated(0, 1), radius, radius);
    }
    p.setPen(QPen(rim, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    // Highlight along the upper inside edge, or an inner shadow when pressed.
    p.setBrush(Qt::NoBrush);
    if (look == TLook::Down) {
        p.setPen(QPen(QColor(0, 0, 0, 120), 1));
        // The pressed shadow line spans between the corner radii; the raised highlight below is
        // longer, inset by only 0.8 of the radius.
        p.drawLine(QPointF(r.left() + radius, r.top() + 1.5),
                   QPointF(r.right() - radius, r.top() + 1.5));
    } else {
        p.setPen(QPen(QColor(255, 255, 255, look == TLook::Over ? 70 : 45), 1));
        p.drawLine(QPointF(r.left() + radius * 0.8, r.top() + 1.5),
                   QPointF(r.right() - radius * 0.8, r.top() + 1.5));
    }
    p.restore();
}

void drawText(QPainter& p, QRectF rect, const QString& text, const QFont& font, QColor color,
              Qt::Alignment align) {
    p.save();
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, int(align), text);
    p.restore();
}
