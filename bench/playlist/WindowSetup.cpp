// Prepares the 100,000-entry playlist-window benchmark (bench/playlist/window.sh):
//   playlist_window_setup MUSIC_DIR COUNT SETTINGS_DB SAVED_SRL M3U ROWS
// writes COUNT hard links to one small tagged MP3 (made by ffmpeg) in 100 sub-folders, the
// same entries as Sorabi's saved list (UTF-8 with mark, CRLF) and as an M3U for Audacious, and
// a configured settings store whose playlist window is shown with ROWS rows in view.
#include "app/RegKeys.h"
#include "app/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <unistd.h>

namespace {

// Returns every linked path in order, or an empty list if ffmpeg, a copy or a link fails. -y lets
// ffmpeg overwrite a tone left from an earlier run.
QStringList makeFiles(const QString& dir, int count) {
    const QString tone = dir + QStringLiteral("/.tone.mp3");
    QDir().mkpath(dir);
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-y"),
                           QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=1"),
                           QStringLiteral("-metadata"), QStringLiteral("title=Bench tone"),
                           QStringLiteral("-metadata"), QStringLiteral("artist=Sorabi"), tone}) !=
        0)
        return {};
    QStringList files;
    files.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString folder =
            dir + QStringLiteral("/Artist %1").arg(i % 100, 3, 10, QLatin1Char('0'));
        if (i < 100)
            QDir().mkpath(folder);
        const QString file =
            folder +
            QStringLiteral("/%1 - Track title number %1.mp3").arg(i, 6, 10, QLatin1Char('0'));
        // A file system allows some 65,000 links to one file: a fresh copy every 50,000.
        const QString source = dir + QStringLiteral("/.tone-%1.mp3").arg(i / 50000);
        // A new copy is made when i reaches a multiple of 50,000. Indexes 0 to 49,999 link to
        // .tone-0 and 50,000 to 99,999 link to .tone-1.
        if (i % 50000 == 0 && !QFile::exists(source) && !QFile::copy(tone, source))
            return {};
        if (!QFile::exists(file) &&
            ::link(source.toLocal8Bit().constData(), file.toLocal8Bit().constData()) != 0)
            return {};
        files << file;
    }
    // (count - 1) / 50000 is the last copy's index. For example, 100,000 files remove .tone-0 and
    // .tone-1.
    for (int k = 0; k <= (count - 1) / 50000; ++k)
        QFile::remove(dir + QStringLiteral("/.tone-%1.mp3").arg(k));
    QFile::remove(tone);
    return files;
}

// The head goes out once, then each line is followed by end. The whole file is built in memory and
// written in one call. Success means every byte was written.
bool writeLines(const QString& path, const QByteArray& head, const QStringList& lines,
                const char* end) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = head;
    for (const QString& line : lines)
        bytes += line.toUtf8() + end;
    return file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: %s MUSIC_DIR COUNT SETTINGS_DB SAVED_SRL M3U ROWS\n", argv[0]);
        return 2;
    }
    // A COUNT that is not a number becomes 0. makeFiles then returns an empty list and the program
    // exits with 1.
    const QStringList files = makeFiles(args[1], args[2].toInt());
    if (files.isEmpty())
        return 1;
    // Both lists come from the same paths, so the two players load the same entries in the same
    // order.
    if (!writeLines(args[4], "\xEF\xBB\xBF", files, "\r\n") ||
        !writeLines(args[5], "#EXTM3U\n", files, "\n"))
        return 1;

    QDir().mkpath(QFileInfo(args[3]).absolutePath());
    TSettingsStore store(args[3]);
    constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;
    store.WriteRegInteger(HKCU, RegKeys::Etc, QStringLiteral("SavePlayListRecord"), 2);
    // Key paths are joined with a backslash, as the store's registry-style names are.
    const QString main = RegKeys::User + QStringLiteral("\\") + RegKeys::MainControl;
    store.WriteRegInteger(HKCU, main, QStringLiteral("Left"), 20);
    store.WriteRegInteger(HKCU, main, QStringLiteral("Top"), 20);
    store.WriteRegBool(HKCU, main, QStringLiteral("Visible"), true);
    const QString list = RegKeys::User + QStringLiteral("\\") + RegKeys::PlayListControl;
    store.WriteRegInteger(HKCU, list, QStringLiteral("Left"), 20);
    store.WriteRegInteger(HKCU, list, QStringLiteral("Top"), 200);
    store.WriteRegInteger(HKCU, list, QStringLiteral("Width"), 600);
    // The height grows 18 pixels for each row. For example, ROWS = 30 gives 23 + 540 + 39 = 602.
    store.WriteRegInteger(HKCU, list, QStringLiteral("Height"), 23 + args[6].toInt() * 18 + 39);
    store.WriteRegBool(HKCU, list, QStringLiteral("Visible"), true);
    return 0;
}
