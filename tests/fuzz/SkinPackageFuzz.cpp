// Fuzzes the readers of skin packages: the input is taken as a PE module whose resources are
// then decoded as the loader would (descriptors parsed and searched, bitmaps decoded), and
// also directly as a bitmap resource and as a descriptor.
#include "skin/Dib.h"
#include "skin/PeResources.h"
#include "skin/SkinDescriptor.h"

#include <cstddef>
#include <cstdint>

namespace {

void useDescriptor(const QByteArray& xml) {
    TSkinDescriptor descriptor;
    QString error;
    if (!descriptor.parse(xml, QStringLiteral("fuzz"), &error))
        return;
    QRect rect;
    for (const QString& name : descriptor.itemNames())
        descriptor.imageRect(name, &rect, &error);
    TSkinFontStyle font1, font2;
    descriptor.fontStyles(0, &font1, &font2, &error);
    QString value;
    descriptor.skinInfo(QStringLiteral("Name"), &value, &error);
}

void useBitmap(const QByteArray& data) {
    QImage image;
    QString error;
    dib::decodeResource(data, &image, &error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    TPeResources tree;
    QString error;
    if (tree.load(data, &error)) {
        for (const TPeResources::Entry& entry : tree.entries()) {
            QByteArray resource;
            if (!tree.find(entry.type, entry.name, &resource, &error))
                continue;
            if (entry.type.id == TPeResources::kBitmapType)
                useBitmap(resource);
            else
                useDescriptor(resource);
        }
    }
    useBitmap(data);
    useDescriptor(data);
    QImage image;
    dib::decodeFile(data, &image, &error);
    return 0;
}
