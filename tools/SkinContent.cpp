/*
 * Moves a TSkinContent between memory and disk. writeSkinModule turns it into PE resources, XML
 * descriptors under a text type and bitmaps under the numeric bitmap type. writeSkinFolder writes
 * one file per resource, and readSkinContent fills content back from an opened package. Both
 * writers go through saveFile.
 */
#include "tools/SkinContent.h"

#include "skin/Dib.h"
#include "skin/SkinPackage.h"
#include "tools/PeWriter.h"

#include <QDir>
#include <QSaveFile>

namespace {

// QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier file
// in place; the error text names the path.
bool saveFile(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

// Descriptors come before bitmaps in the resource list, and bitmaps are encoded in resource form
// rather than as files.
bool writeSkinModule(const TSkinContent& content, const QString& path, QString* error) {
    QList<TPeResource> resources;
    const auto xmlType = TPeResources::Key::text(QStringLiteral("XML"));
    const auto bitmapType = TPeResources::Key::number(TPeResources::kBitmapType);
    for (const auto& [name, data] : content.xml)
        resources.append({xmlType, TPeResources::Key::text(name), data});
    for (const auto& [name, image] : content.bitmaps)
        resources.append({bitmapType, TPeResources::Key::text(name), dib::encodeResource(image)});
    return saveFile(path, writeResourceModule(resources), error);
}

// Stops at the first file that fails, and files already written stay in the folder.
bool writeSkinFolder(const TSkinContent& content, const QString& dir, QString* error) {
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    const QDir folder(dir);
    for (const auto& [name, data] : content.xml)
        if (!saveFile(folder.filePath(name + QLatin1String(".xml")), data, error))
            return false;
    for (const auto& [name, image] : content.bitmaps)
        if (!saveFile(folder.filePath(name + QLatin1String(".bmp")), dib::encodeFile(image), error))
            return false;
    return true;
}

// Content is cleared only after the package opens; a later read failure leaves it partly filled.
bool readSkinContent(const QString& path, TSkinContent* content, QString* error) {
    TSkinPackage package;
    if (!package.open(path, error))
        return false;
    *content = TSkinContent();
    for (const QString& name : package.xmlNames()) {
        QByteArray data;
        if (!package.readXml(name, &data, error))
            return false;
        content->xml.append({name, data});
    }
    for (const QString& name : package.bitmapNames()) {
        QImage image;
        if (!package.readBitmap(name, &image, error))
            return false;
        content->bitmaps.append({name, image});
    }
    return true;
}
