/*
 * Reads skin resources from either a folder of .xml and .bmp files or a single module file holding
 * XML and bitmap resources. open indexes the folder by upper-cased file name, or maps the module
 * file and parses its resource table. The read, check and list functions then take the folder or
 * module path depending on m_folder. A parsed module stays cached until unload or close, and
 * module() maps and parses it again on demand.
 */
#include "skin/SkinPackage.h"

#include "skin/Dib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const TPeResources::Key kXmlType = TPeResources::Key::text(QStringLiteral("XML"));
const TPeResources::Key kBitmapType = TPeResources::Key::number(TPeResources::kBitmapType);

// The size is checked before reading, so an oversized file is refused without being loaded into
// memory.
bool readWholeFile(const QString& path, QByteArray* out, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > TSkinPackage::kMaxFileSize) {
        *error = QStringLiteral("%1 is too large").arg(path);
        return false;
    }
    *out = file.readAll();
    return true;
}

} // namespace

// m_path is set before module() because mapModule opens that path, and it is cleared again on
// failure. When two folder files differ only in case, the one listed first in QDir's name order is
// kept. A successfully opened module stays loaded until the caller unloads it.
bool TSkinPackage::open(const QString& path, QString* error) {
    close();
    const QFileInfo info(path);
    if (info.isDir()) {
        const QDir dir(path);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
            const QString key = name.toUpper();
            if (!m_files.contains(key))
                m_files.insert(key, name);
        }
        m_folder = true;
    } else {
        m_path = path;
        if (!module(error)) {
            m_path.clear();
            return false;
        }
    }
    m_path = path;
    m_open = true;
    return true;
}

// The module's bytes as a read-only mapping of its file: the sheets are cut from the page
// cache without copying the whole file into the heap for every window's first sheet.
bool TSkinPackage::mapModule(QByteArray* image, QString* error) const {
    auto file = std::make_shared<QFile>(m_path);
    if (!file->open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(m_path, file->errorString());
        return false;
    }
    const qint64 size = file->size();
    if (size > kMaxFileSize) {
        *error = QStringLiteral("%1 is too large").arg(m_path);
        return false;
    }
    if (uchar* bytes = size > 0 ? file->map(0, size) : nullptr) {
        *image = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), size);
        m_mapping = std::move(file);
        return true;
    }
    *image = file->readAll(); // a file system without mappings
    return true;
}

// Returns the cached module while m_loaded holds. When parsing fails, both the module and the
// mapping are cleared, so a later call maps the file again from the start.
const TPeResources* TSkinPackage::module(QString* error) const {
    if (m_loaded)
        return &m_module;
    QByteArray image;
    if (!mapModule(&image, error))
        return nullptr;
    QString why;
    if (!m_module.load(image, &why)) {
        *error = QStringLiteral("%1 is not a skin package: %2").arg(m_path, why);
        m_module = TPeResources();
        m_mapping.reset();
        return nullptr;
    }
    m_loaded = true;
    return &m_module;
}

// A folder package has no module to release, so the call does nothing for it.
void TSkinPackage::unload() {
    if (m_folder || !m_loaded)
        return;
    m_module = TPeResources();
    m_mapping.reset(); // after the module, which points into it
    m_loaded = false;
}

void TSkinPackage::close() {
    m_open = false;
    m_folder = false;
    m_path.clear();
    m_module = TPeResources();
    m_mapping.reset();
    m_loaded = false;
    m_files.clear();
}

// The lookup ignores case through the upper-cased keys: Control_bmp with .bmp looks up
// CONTROL_BMP.BMP and reads the file under its actual name.
bool TSkinPackage::readFolderFile(const QString& name, const QString& suffix, QByteArray* out,
                                  QString* error) const {
    const auto it = m_files.constFind((name + suffix).toUpper());
    if (it == m_files.cend()) {
        *error = QStringLiteral("the skin folder has no %1%2").arg(name, suffix);
        return false;
    }
    return readWholeFile(QDir(m_path).filePath(*it), out, error);
}

bool TSkinPackage::readXml(const QString& name, QByteArray* out, QString* error) const {
    if (!m_open) {
        *error = QStringLiteral("no skin package is open");
        return false;
    }
    if (m_folder)
        return readFolderFile(name, QStringLiteral(".xml"), out, error);
    const TPeResources* res = module(error);
    return res && res->find(kXmlType, TPeResources::Key::text(name), out, error);
}

// A failed read keeps its own message in error; a decoder failure, which fills why, replaces it
// with a message that names the sheet.
bool TSkinPackage::readBitmap(const QString& name, QImage* out, QString* error) const {
    if (!m_open) {
        *error = QStringLiteral("no skin package is open");
        return false;
    }
    QByteArray data;
    QString why;
    bool ok = false;
    if (m_folder) {
        ok = readFolderFile(name, QStringLiteral(".bmp"), &data, error) &&
             dib::decodeFile(data, out, &why);
    } else {
        const TPeResources* res = module(error);
        // Decoded before the module is unloaded, so the bytes are read where they lie.
        ok = res && res->view(kBitmapType, TPeResources::Key::text(name), &data, error) &&
             dib::decodeResource(data, out, &why);
    }
    if (!ok && !why.isEmpty())
        *error = QStringLiteral("sheet %1: %2").arg(name, why);
    return ok;
}

// Follows the same paths and error rules as readBitmap, but runs the dib check functions instead
// of decoding, so no image is produced.
bool TSkinPackage::checkBitmap(const QString& name, QString* error) const {
    if (!m_open) {
        *error = QStringLiteral("no skin package is open");
        return false;
    }
    QByteArray data;
    QString why;
    bool ok = false;
    if (m_folder) {
        ok = readFolderFile(name, QStringLiteral(".bmp"), &data, error) &&
             dib::checkFile(data, &why);
    } else {
        const TPeResources* res = module(error);
        ok = res && res->view(kBitmapType, TPeResources::Key::text(name), &data, error) &&
             dib::checkResource(data, &why);
    }
    if (!ok && !why.isEmpty())
        *error = QStringLiteral("sheet %1: %2").arg(name, why);
    return ok;
}

// Strips the suffix ignoring case and returns the names sorted.
QStringList TSkinPackage::folderNames(const QString& suffix) const {
    QStringList names;
    for (const QString& file : m_files)
        if (file.endsWith(suffix, Qt::CaseInsensitive))
            names.append(file.left(file.size() - suffix.size()));
    names.sort();
    return names;
}

// Lists entries whose type has a negative id and a name equal to XML ignoring case. When the
// module cannot be loaded, the error is discarded and the list is empty.
QStringList TSkinPackage::xmlNames() const {
    if (m_folder)
        return folderNames(QStringLiteral(".xml"));
    QStringList names;
    QString error;
    const TPeResources* res = module(&error);
    for (const TPeResources::Entry& e : res ? res->entries() : QList<TPeResources::Entry>())
        if (e.type.id < 0 && e.type.name.compare(kXmlType.name, Qt::CaseInsensitive) == 0)
            names.append(e.name.toString());
    return names;
}

// Lists entries whose type id equals the bitmap type; a module that cannot be loaded gives an
// empty list.
QStringList TSkinPackage::bitmapNames() const {
    if (m_folder)
        return folderNames(QStringLiteral(".bmp"));
    QStringList names;
    QString error;
    const TPeResources* res = module(&error);
    for (const TPeResources::Entry& e : res ? res->entries() : QList<TPeResources::Entry>())
        if (e.type.id == TPeResources::kBitmapType)
            names.append(e.name.toString());
    return names;
}
