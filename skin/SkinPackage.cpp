#include "skin/SkinPackage.h"

#include "skin/Dib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const TPeResources::Key kXmlType = TPeResources::Key::text(QStringLiteral("XML"));
const TPeResources::Key kBitmapType = TPeResources::Key::number(TPeResources::kBitmapType);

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
        QByteArray image;
        if (!readWholeFile(path, &image, error))
            return false;
        QString why;
        if (!m_module.load(image, &why)) {
            *error = QStringLiteral("%1 is not a skin package: %2").arg(path, why);
            return false;
        }
    }
    m_path = path;
    m_open = true;
    return true;
}

void TSkinPackage::close() {
    m_open = false;
    m_folder = false;
    m_path.clear();
    m_module = TPeResources();
    m_files.clear();
}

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
    return m_module.find(kXmlType, TPeResources::Key::text(name), out, error);
}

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
        ok = m_module.find(kBitmapType, TPeResources::Key::text(name), &data, error) &&
             dib::decodeResource(data, out, &why);
    }
    if (!ok && !why.isEmpty())
        *error = QStringLiteral("sheet %1: %2").arg(name, why);
    return ok;
}

QStringList TSkinPackage::folderNames(const QString& suffix) const {
    QStringList names;
    for (const QString& file : m_files)
        if (file.endsWith(suffix, Qt::CaseInsensitive))
            names.append(file.left(file.size() - suffix.size()));
    names.sort();
    return names;
}

QStringList TSkinPackage::xmlNames() const {
    if (m_folder)
        return folderNames(QStringLiteral(".xml"));
    QStringList names;
    for (const TPeResources::Entry& e : m_module.entries())
        if (e.type.id < 0 && e.type.name.compare(kXmlType.name, Qt::CaseInsensitive) == 0)
            names.append(e.name.toString());
    return names;
}

QStringList TSkinPackage::bitmapNames() const {
    if (m_folder)
        return folderNames(QStringLiteral(".bmp"));
    QStringList names;
    for (const TPeResources::Entry& e : m_module.entries())
        if (e.type.id == TPeResources::kBitmapType)
            names.append(e.name.toString());
    return names;
}
