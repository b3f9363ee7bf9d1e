#include "windows/ScrollTitle.h"

#include "skin/SkinImage.h"
#include "skin/SkinScheme.h"

#include <QFontMetrics>
#include <QPainter>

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
    return QFontMetrics(Font()).horizontalAdvance(text);
}

QImage Render(QSize size, int skinType, const QString& text, int x) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(BackColor(skinType));
    QPainter painter(&image);
    painter.setFont(Font());
    painter.setPen(Qt::white);
    // Plain text: titles come from tags and stream servers.
    painter.drawText(QRect(x, 0, qMax(TextWidth(text) + 4, 1), image.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    return image;
}

void Draw(TSkinImage* target, int skinType, const QString& text, int x) {
    if (!target)
        return;
    target->setPicture(Render(target->size(), skinType, text, x));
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
