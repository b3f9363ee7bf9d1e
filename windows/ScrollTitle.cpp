#include "windows/ScrollTitle.h"

#include "skin/SkinImage.h"
#include "skin/SkinScheme.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace ScrollTitle {

QColor BackColor(int skinType) {
    const quint32 c = skinScheme(skinType).titleBrush; // 0x00BBGGRR
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont Font() {
    QFont font;
    font.setPointSize(9);
    return font;
}

int TextWidth(const QString& text) {
    // Asked at every tick for the same text: shape it once.
    static QString last;
    static int width = -1;
    if (width < 0 || text != last) {
        last = text;
        width = QFontMetrics(Font()).horizontalAdvance(text);
    }
    return width;
}

namespace {

// The title is drawn 25 times a second at a moving offset: shape and paint the text once,
// then copy it. Only the last text is kept.
struct TextStrip {
    QString text;
    int skinType = -1;
    int height = 0;
    QImage image;
};

const QImage& textStrip(const QString& text, int skinType, int height) {
    static TextStrip strip;
    if (strip.text != text || strip.skinType != skinType || strip.height != height ||
        strip.image.isNull()) {
        strip.text = text;
        strip.skinType = skinType;
        strip.height = height;
        strip.image = QImage(QSize(qMax(TextWidth(text) + 4, 1), height), QImage::Format_RGB32);
        strip.image.fill(BackColor(skinType));
        QPainter painter(&strip.image);
        painter.setFont(Font());
        painter.setPen(Qt::white);
        // Plain text: titles come from tags and stream servers.
        painter.drawText(strip.image.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         text);
    }
    return strip.image;
}

} // namespace

QImage Render(QSize size, int skinType, const QString& text, int x) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(BackColor(skinType));
    // Both pictures are 32-bit and the offset is whole pixels: row copies draw the same as a
    // painter, without setting one up 25 times a second.
    const QImage& strip = textStrip(text, skinType, image.height());
    const int from = std::max(0, -x);
    const int to = std::max(0, x);
    const int count = std::min(strip.width() - from, image.width() - to);
    const int rows = std::min(strip.height(), image.height());
    for (int y = 0; count > 0 && y < rows; ++y)
        std::memcpy(image.scanLine(y) + size_t(to) * 4, strip.constScanLine(y) + size_t(from) * 4,
                    size_t(count) * 4);
    return image;
}

void Draw(TSkinImage* target, int skinType, const QString& text, int x) {
    if (!target)
        return;
    // The picture covers the control: nothing beneath it needs painting at each tick.
    target->setAttribute(Qt::WA_OpaquePaintEvent);
    target->updatePicture(Render(target->size(), skinType, text, x));
}

int NextScrollValue(int value, int textWidth, int pictureWidth, bool scroll) {
    if (!scroll)
        return 0;
    if (textWidth < -value)
        return pictureWidth;
    if (pictureWidth < value)
        return pictureWidth;
    return value - 1;
}

} // namespace ScrollTitle
