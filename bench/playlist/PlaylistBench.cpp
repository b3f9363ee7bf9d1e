// The playlist at scale: a folder of 10,000 files added, 100,000-line SRL lists loaded and
// saved, a view over 100,000 rows scrolled, and the memory a row costs.
//
// `playlist_bench --make-folder DIR N` only writes the test folder (N hard links to one small
// MP3 made by ffmpeg), so run.sh can give the same folder to Audacious.
#include "app/PlaylistEditor.h"
#include "app/PlaylistFiles.h"
#include "app/PlaylistModel.h"
#include "audio/MyMPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace {

// Splitting on '/' gives 13 upper-case extensions, each with its leading dot, which are handed to
// every TPlaylistEditor below.
const QStringList kExts = QStringLiteral(".APE/.CDA/.FLAC/.SRL/.MOD/.MP3/.MPGA/.OGG/.S3M/.WAV/"
                                         ".WMA/.PLS/.M3U")
                              .split(QLatin1Char('/'));

// N files in 10 sub-folders, named like a real collection.
bool makeFolder(const QString& dir, int count) {
    // The hidden source tone is made only when it is missing, as one second of a 440 Hz sine. An
    // ffmpeg failure stops the build before any links exist.
    const QString tone = dir + QStringLiteral("/.tone.mp3");
    QDir().mkpath(dir);
    if (!QFile::exists(tone) &&
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=1"), tone}) != 0)
        return false;
    for (int i = 0; i < count; ++i) {
        // For i = 23 the sub-folder is "Artist 03" and the file is "00023 - Track title number
        // 00023.mp3", because both %1 take the same padded number.
        const QString folder =
            dir + QStringLiteral("/Artist %1").arg(i % 10, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QString file =
            folder +
            QStringLiteral("/%1 - Track title number %1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        // Files that already exist are kept, so a second run over the same folder only adds what
        // is missing. link() needs the tone and the links on one file system.
        if (!QFile::exists(file) &&
            ::link(tone.toLocal8Bit().constData(), file.toLocal8Bit().constData()) != 0)
            return false;
    }
    // The links keep the data, so removing the source leaves only the count numbered files in the
    // tree.
    QFile::remove(tone);
    return true;
}

// One temporary folder for the whole process holds the test folder, the big list and the saved
// list. It is deleted when the static is destroyed at exit.
QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

QString folder10k() {
    // Built only on the first call. A failure is only printed, and BM_AddFolder10k then reports
    // the wrong row count.
    static const QString path = [] {
        const QString folder = workDir().filePath(QStringLiteral("music"));
        if (!makeFolder(folder, 10000))
            std::fprintf(stderr, "could not make the folder (ffmpeg missing?)\n");
        return folder;
    }();
    return path;
}

// Rebuilt on each call and never cached. For i = 1234 the path is ".../Artist 234/Album 13/001234
// - Track title number 001234.mp3", since 1234 % 500 = 234 and 1234 % 37 = 13.
QStringList paths100k() {
    QStringList list;
    list.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        list << QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - Track title number %3.mp3")
                    .arg(i % 500)
                    .arg(i % 37)
                    .arg(i, 6, 10, QLatin1Char('0'));
    return list;
}

// The list is encoded and written only once, on the first call, so its cost stays out of every
// timed loop. The result of WriteAtomically is not checked.
QString srl100k() {
    static const QString path = [] {
        const QString file = workDir().filePath(QStringLiteral("big.srl"));
        PlaylistFiles::WriteAtomically(file, PlaylistFiles::EncodeSrl(paths100k()));
        return file;
    }();
    return path;
}

void BM_AddFolder10k(benchmark::State& state) {
    const QString folder = folder10k();
    for (auto _ : state) {
        // A new model, view and editor are made on each iteration, so every run adds to an empty
        // list. The view is attached to the model so its updates are part of the timing.
        TPlaylistModel model;
        QTableView view;
        view.setModel(&model);
        TPlaylistEditor editor(model, kExts);
        editor.SearchDirectory(folder);
        if (model.rowCount() != 10000)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_AddFolder10k)->Unit(benchmark::kMillisecond);

// The program's own list file through AddMusicFile: read, decoded, appended unchecked.
void BM_LoadSrl100k(benchmark::State& state) {
    const QString file = srl100k();
    for (auto _ : state) {
        TPlaylistModel model;
        TPlaylistEditor editor(model, kExts);
        if (editor.AddMusicFile(file) != 100000)
            state.SkipWithError("wrong entry count");
    }
}
BENCHMARK(BM_LoadSrl100k)->Unit(benchmark::kMillisecond);

// The exit save of the player from the shared model.
void BM_SaveSrl100k(benchmark::State& state) {
    // The model is filled once, before the timed loop, so only the save is measured. The batch
    // object lives only for the appends.
    TPlaylistModel model;
    {
        TPlaylistModel::TAppendBatch batch(model);
        for (const QString& path : paths100k())
            model.AddEntry(path, -1, true);
    }
    TMyMPlayer player;
    player.SetMusicPlayListStore(&model);
    const QString file = workDir().filePath(QStringLiteral("saved.srl"));
    for (auto _ : state)
        if (!player.SavePlayList(file))
            state.SkipWithError("save failed");
    player.SetMusicPlayListStore(nullptr);
}
BENCHMARK(BM_SaveSrl100k)->Unit(benchmark::kMillisecond);

// A view over 100,000 rows: one page scrolled and painted.
void BM_ScrollPage100k(benchmark::State& state) {
    TPlaylistModel model;
    {
        TPlaylistModel::TAppendBatch batch(model);
        for (const QString& path : paths100k())
            model.AddEntry(path, -1, true);
    }
    QTableView view;
    view.resize(400, 600);
    view.setModel(&model);
    view.show();
    QScrollBar* bar = view.verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        // The bar moves 37 units a step and wraps at its maximum. For example 0, 37, 74, and so
        // on. max(1, ...) keeps the modulo from dividing by zero when the bar's maximum is 0.
        position = (position + 37) % std::max(1, bar->maximum());
        bar->setValue(position);
        // grab() paints the whole view into a pixmap, which forces the page to be drawn.
        // DoNotOptimize keeps that pixmap from being thrown away.
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_ScrollPage100k)->Unit(benchmark::kMicrosecond);

// Heap bytes per row for 100,000 rows (paths of about 70 characters).
void BM_MemoryPerRow(benchmark::State& state) {
    const QStringList paths = paths100k();
    for (auto _ : state) {
        // uordblks is the count of heap bytes glibc has handed out. The difference after the
        // appends, divided by 100,000, is the cost per row. For example, 20,000,000 bytes gives
        // 200.
        const size_t before = mallinfo2().uordblks;
        auto* model = new TPlaylistModel;
        {
            TPlaylistModel::TAppendBatch batch(*model);
            for (const QString& path : paths)
                model->AddEntry(QString(path.constData(), path.size()), -1, true); // own copies
        }
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_row"] = double(after - before) / 100000.0;
        delete model;
    }
}
// One iteration is enough, because this run measures memory and not time.
BENCHMARK(BM_MemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Making the folder needs no benchmark set-up and no GUI, so a QCoreApplication is enough.
    if (argc == 4 && std::strcmp(argv[1], "--make-folder") == 0) {
        QCoreApplication app(argc, argv);
        return makeFolder(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3])) ? 0 : 1;
    }
    // Both variables must be set before QApplication is built. The offscreen platform is used only
    // when the caller has not chosen one.
    qputenv("SORABI_AUDIO_OUTPUT", "null");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
