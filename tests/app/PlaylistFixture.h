#pragma once

#include "app/PlaylistEditor.h"
#include "app/PlaylistModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A playlist with its editor over a scratch folder, for tests of what enters the list.
class PlaylistFixture : public ::testing::Test {
public:
    static QStringList musicExtensions() {
        return QStringLiteral(".APE/.CDA/.FLAC/.SRL/.MOD/.MP3/.MPGA/.OGG/.S3M/.WAV/.WMA/.PLS/.M3U")
            .split(QLatin1Char('/'));
    }

protected:
    // Writes a file below the scratch folder (parents created); its full path.
    QString touch(const QString& relative, const QByteArray& content = {}) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QStringList entries() const {
        QStringList list;
        for (int i = 0; i < model.EntryCount(); ++i)
            list << model.EntryAt(i);
        return list;
    }

    QTemporaryDir dir;
    TPlaylistModel model;
    TPlaylistEditor editor{model, musicExtensions()};
};
