#pragma once

#include "tools/paint/Draw.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

struct TNamedImage {
    QString name;
    QImage image;
};
using TImageSet = QList<TNamedImage>;

// Cuts the images of one window out of its painted design-size background: plain pieces,
// and buttons whose every state is the background under the control with the key on top.
class TWindowArt {
public:
    using KeyPainter = std::function<void(QPainter& p, QRectF local, TLook look)>;
    enum States { Rest = 1, Over = 2, Down = 4, All = 7 };

    explicit TWindowArt(const QImage& background) : m_background(background) {}
    const QImage& background() const { return m_background; }

    void piece(const QString& name, QRect rect);
    void image(const QString& name, const QImage& image);
    // States get base, base + "_OVER", base + "_DOWN" (or the names given).
    void button(const QString& base, QRect rect, const KeyPainter& paint, int states = All);
    void buttonNamed(const QString& rest, const QString& over, const QString& down, QRect rect,
                     const KeyPainter& paint);
    // One image painted over the background at rect.
    void painted(const QString& name, QRect rect,
                 const std::function<void(QPainter&, QRectF)>& paint);

    const TImageSet& images() const { return m_images; }

private:
    QImage m_background;
    TImageSet m_images;
};

// Packs images onto a sheet in rows, in the order given, so two variants painted in the same
// order land on the same rectangles.
struct TSheet {
    QImage image;
    QList<QPair<QString, QRect>> items;
};
TSheet packSheet(const TImageSet& images, int width, QColor fill);

// The "SRSKIN"/"IMAGE"/"file" descriptor of a sheet; `extra` is appended inside SRSKIN.
QByteArray descriptorXml(const QList<QPair<QString, QRect>>& items, const QString& extra = {});
