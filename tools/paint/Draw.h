#pragma once

#include "tools/paint/Theme.h"

#include <QImage>
#include <QPainter>

// Drawing primitives shared by the window painters of the default skin.
enum class TLook { Rest, Over, Down };
enum class TKeyStyle { Raised, Flat };

// A painter on the image with antialiasing on.
void beginPaint(QPainter& p, QImage* image);
QImage newImage(int width, int height, QColor fill = Qt::black);
QImage crop(const QImage& image, QRect rect);

// The window body: a vertical gradient (so any column can be stretched) with the rounded
// outline and bevel the 23 x 23 window corners expect.
void paintBody(QPainter& p, QRectF rect, const TTheme& t);
void paintWindowEdge(QPainter& p, QRectF rect, const TTheme& t);

// A recessed display panel or list well.
void paintScreen(QPainter& p, QRectF rect, const TTheme& t, qreal radius = 3, QColor fill = {});
// A slider groove.
void paintGroove(QPainter& p, QRectF rect, const TTheme& t, qreal radius);
// The lit part of a bar, horizontal or vertical.
void paintLit(QPainter& p, QRectF rect, const TTheme& t, Qt::Orientation o);
// A round or rounded thumb.
void paintKnob(QPainter& p, QRectF rect, const TTheme& t, qreal radius);

// A key face; Flat keys show only a soft plate under the pointer and when pressed.
void paintKey(QPainter& p, QRectF rect, const TTheme& t, TLook look, qreal radius,
              TKeyStyle style = TKeyStyle::Raised);
QColor iconColor(const TTheme& t, TLook look);
// Content of a pressed key moves one pixel down.
QPointF pressOffset(TLook look);

void drawText(QPainter& p, QRectF rect, const QString& text, const QFont& font, QColor color,
              Qt::Alignment align = Qt::AlignCenter);
