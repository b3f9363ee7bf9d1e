#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// The resources of a skin package in memory: descriptors by name and sheets by name.
struct TSkinContent {
    QList<QPair<QString, QByteArray>> xml;
    QList<QPair<QString, QImage>> bitmaps;
};

// A resource-only PE module ("XML" resources and bitmap resources), written atomically.
bool writeSkinModule(const TSkinContent& content, const QString& path, QString* error);
// A folder with "<name>.xml" and "<name>.bmp" files.
bool writeSkinFolder(const TSkinContent& content, const QString& dir, QString* error);
// Every resource of a package (module or folder).
bool readSkinContent(const QString& path, TSkinContent* content, QString* error);

// The default skin, painted: six descriptors, the sheets of both schemes and languages, and
// the note animation. False when two variants of a window disagree on a rectangle.
bool paintDefaultSkin(TSkinContent* content, QString* error);
