#pragma once

#include "skin/PeResources.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

// A skin package: descriptors (resources of type "XML") and sheets (bitmap resources) read by
// name without regard to case. Two containers hold the same resources:
// - a resource-only PE module, e.g. Skins/SRSkin_No1.dll;
// - a folder with one file per resource: "<name>.xml" for a descriptor, "<name>.bmp" (a
//   whole .bmp file) for a sheet, e.g. Control_xml.xml and Control_bmp.bmp.
// A module may be unloaded once its sheets are decoded: it is mapped again from its file (and
// checked again) only when another resource is asked for.
class TSkinPackage {
public:
    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

    // Opens a module file or a folder. On failure returns false, sets *error and is closed.
    bool open(const QString& path, QString* error);
    void close();
    bool isOpen() const { return m_open; }
    // Frees the module's bytes; the package stays open.
    void unload();
    QString path() const { return m_path; }

    bool readXml(const QString& name, QByteArray* out, QString* error) const;
    bool readBitmap(const QString& name, QImage* out, QString* error) const;
    // Whether readBitmap would find the sheet and start decoding it, without decoding.
    bool checkBitmap(const QString& name, QString* error) const;

    // Names of the descriptors and of the sheets, as the container spells them.
    QStringList xmlNames() const;
    QStringList bitmapNames() const;

private:
    bool readFolderFile(const QString& name, const QString& suffix, QByteArray* out,
                        QString* error) const;
    QStringList folderNames(const QString& suffix) const;
    // The module's resource tree, read again from the file after an unload.
    const TPeResources* module(QString* error) const;
    bool mapModule(QByteArray* image, QString* error) const;

    bool m_open = false;
    bool m_folder = false;
    QString m_path;
    mutable TPeResources m_module;            // may point into m_mapping
    mutable std::shared_ptr<QFile> m_mapping; // the module file, mapped while loaded
    mutable bool m_loaded = false;
    QHash<QString, QString> m_files; // upper-case file name -> file name, folder only
};
