/*
 * Collects a window's named images in order and turns them into a sheet and its descriptor.
 * TWindowArt appends each image to m_images: a piece copied straight from the background, a given
 * image, or a background copy painted over by a callback; a button paints up to three looks this
 * way. packSheet places the images in rows in list order and draws them onto one filled RGB32
 * image, and descriptorXml writes each name and rectangle as an XML item.
 */
#include "tools/paint/Sheet.h"

#include <QPainter>

void TWindowArt::piece(const QString& name, QRect rect) {
    m_images.append({name, m_background.copy(rect)});
}

void TWindowArt::image(const QString& name, const QImage& image) {
    m_images.append({name, image});
}

void TWindowArt::painted(const QString& name, QRect rect,
                         const std::function<void(QPainter&, QRectF)>& paint) {
    // The copy keeps the background under the control, so the callback paints only the key on top;
    // it gets local coordinates starting at 0,0 and the size of rect.
    QImage image = m_background.copy(rect);
    QPainter p;
    beginPaint(p, &image);
    paint(p, QRectF(0, 0, rect.width(), rect.height()));
    p.end();
    m_images.append({name, image});
}

void TWindowArt::buttonNamed(const QString& rest, const QString& over, const QString& down,
                             QRect rect, const KeyPainter& paint) {
    const QPair<QString, TLook> looks[] = {
        {rest, TLook::Rest}, {over, TLook::Over}, {down, TLook::Down}};
    // An empty name skips that look, so a button can have only some of its three images.
    for (const auto& [name, look] : looks) {
        if (name.isEmpty())
            continue;
        // Structured bindings cannot be captured by a lambda before C++20, so the look is copied
        // into l; paint is captured by reference, and painted calls the lambda before returning.
        const TLook l = look;
        painted(name, rect, [&paint, l](QPainter& p, QRectF local) { paint(p, local, l); });
    }
}

void TWindowArt::button(const QString& base, QRect rect, const KeyPainter& paint, int states) {
    // States is a bit mask: states 5 (Rest | Down) gives base and base_DOWN, and the empty Over
    // name is skipped by buttonNamed.
    buttonNamed(states & Rest ? base : QString(),
                states & Over ? base + QLatin1String("_OVER") : QString(),
                states & Down ? base + QLatin1String("_DOWN") : QString(), rect, paint);
}

TSheet packSheet(const TImageSet& images, int width, QColor fill) {
    TSheet sheet;
    const int gap = 2;
    int x = 0, y = 0, rowHeight = 0;
    for (const TNamedImage& n : images) {
        const QSize size = n.image.size();
        // A new row starts only when the row already holds an image, so an image wider than width
        // still goes alone at x 0. With width 100 and images 60x20 and 50x30: the first sits at
        // (0,0) and x becomes 62; 62 + 50 > 100, so the second goes to (0,22), and the height is
        // 22 + 30 = 52.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        sheet.items.append({n.name, QRect(QPoint(x, y), size)});
        x += size.width() + gap;
        rowHeight = qMax(rowHeight, size.height());
    }
    const int height = y + rowHeight;
    int sheetWidth = width;
    // The sheet is widened to fit such an oversized image; an empty list gives a sheet of width by
    // 1 pixel.
    for (const auto& item : sheet.items)
        sheetWidth = qMax(sheetWidth, item.second.right() + 1);
    sheet.image = QImage(sheetWidth, qMax(1, height), QImage::Format_RGB32);
    sheet.image.fill(fill);
    QPainter p(&sheet.image);
    // items and images share indexes because each image appended exactly one item above.
    for (qsizetype i = 0; i < images.size(); ++i)
        p.drawImage(sheet.items[i].second.topLeft(), images[i].image);
    return sheet;
}

QByteArray descriptorXml(const QList<QPair<QString, QRect>>& items, const QString& extra) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SRSKIN>\n"
                                 "  <IMAGE>\n    <file>\n");
    for (const auto& [name, r] : items)
        xml += QStringLiteral("      <item name=\"%1\" left=\"%2\" top=\"%3\" width=\"%4\" "
                              "height=\"%5\"/>\n")
                   .arg(name)
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height());
    xml += QStringLiteral("    </file>\n  </IMAGE>\n") + extra + QStringLiteral("</SRSKIN>\n");
    return xml.toUtf8();
}
