#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QString>

// Small skin packages written by the tests: a folder container whose descriptors and sheets
// the test chooses, with every sheet the loader opens present.
namespace skinfixture {

// A sheet of one colour with a different colour in the rectangle (10, 20, 30, 40).
QImage sheet(QColor base, QColor mark = Qt::white, QSize size = {64, 64});

// A descriptor with the given items ("name" -> "left top width height"), plus raw XML added
// inside SRSKIN.
QByteArray descriptor(const QMap<QString, QString>& items, const QString& extra = {});

struct Package {
    QMap<QString, QByteArray> xml; // by resource name
    QMap<QString, QImage> bitmaps; // by resource name
};

// Every descriptor with one item, Control_xml with empty SkinInfo and FontInfo, every sheet
// in a colour of its own, the note strip.
Package minimal();

// Writes the package as a folder container; returns false on a file error.
bool writeFolder(const Package& package, const QString& dir);

// The default skin built beside the player.
QString defaultSkinPath();

} // namespace skinfixture
