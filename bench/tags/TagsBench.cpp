// Reading the tags of a folder of 5,000 MP3 files, as the playlist's refresh pass does for
// titles and lengths.
//   tags_bench make DIR       writes DIR with 5,000 tagged files (ten made by ffmpeg, copied)
//   SORABI_TAG_BENCH_DIR=DIR tags_bench [benchmark options]
#include "app/MusicInfo.h"
#include "audio/ID3Engine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kFiles = 5000;

// Filled in main before the benchmarks run. Both benchmarks read the same list.
QStringList g_files;

int MakeFolder(const QString& dir) {
    QDir().mkpath(dir);
    QStringList made;
    const QString cover = dir + QStringLiteral("/cover.jpg");
    // The result is not checked. If the cover is missing, the ffmpeg call for every third seed
    // fails and MakeFolder returns 1.
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc=s=300x300"), QStringLiteral("-frames:v"),
                       QStringLiteral("1"), cover});
    for (int i = 0; i < 10; ++i) {
        const QString path = dir + QStringLiteral("/seed%1.mp3").arg(i);
        QStringList args{QStringLiteral("-v"),
                         QStringLiteral("error"),
                         QStringLiteral("-y"),
                         QStringLiteral("-f"),
                         QStringLiteral("lavfi"),
                         QStringLiteral("-i"),
                         QStringLiteral("sine=f=%1:d=%2").arg(300 + 40 * i).arg(20 + 10 * i)};
        if (i % 3 == 0) // every third file carries a 300 x 300 cover, as ripped albums do
            args << QStringLiteral("-i") << cover << QStringLiteral("-map") << QStringLiteral("0:a")
                 << QStringLiteral("-map") << QStringLiteral("1:v") << QStringLiteral("-c:v")
                 << QStringLiteral("copy");
        // Odd seeds get ID3v2.3 tags and even seeds get ID3v2.4. Each title includes Hangul text.
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("128k") << QStringLiteral("-id3v2_version")
             << (i % 2 ? QStringLiteral("3") : QStringLiteral("4")) << QStringLiteral("-metadata")
             << QStringLiteral("title=노래 %1").arg(i) << QStringLiteral("-metadata")
             << QStringLiteral("artist=Artist %1").arg(i) << QStringLiteral("-metadata")
             << QStringLiteral("album=Album") << QStringLiteral("-metadata")
             << QStringLiteral("track=%1").arg(i + 1) << path;
        if (QProcess::execute(QStringLiteral("ffmpeg"), args) != 0)
            return 1;
        made << path;
    }
    // The copies cycle through the ten seeds, so 00017.mp3 is seed 7. QFile::copy does not
    // overwrite, so files already in the folder are kept as they are.
    for (int i = 0; i < kFiles; ++i)
        QFile::copy(made[i % made.size()],
                    dir + QStringLiteral("/%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
    // The seeds and the cover are removed, so only the kFiles numbered copies match *.mp3 when
    // main scans the folder.
    for (const QString& seed : made)
        QFile::remove(seed);
    QFile::remove(cover);
    return 0;
}

void BM_ReadTags(benchmark::State& state) {
    qint64 chars = 0;
    for (auto _ : state) {
        for (const QString& file : g_files) {
            // A new engine is made for each file, so no state carries over from the file before.
            TID3Engine id3;
            id3.LoadFromFile(file);
            // The lengths are summed only so the reads have a result the compiler must keep.
            chars += id3.Title.size() + id3.Artist.size() + id3.Album.size() + id3.Track.size();
        }
    }
    benchmark::DoNotOptimize(chars);
    // Items counts each file read in each iteration, so the report gives files per second.
    state.SetItemsProcessed(state.iterations() * g_files.size());
}
BENCHMARK(BM_ReadTags)->Unit(benchmark::kMillisecond)->UseRealTime();

// The playlist's refresh pass: the formatted title and the length from the MPEG header.
void BM_TitleAndLength(benchmark::State& state) {
    TMusicInfo info(nullptr);
    double total = 0;
    for (auto _ : state) {
        for (const QString& file : g_files) {
            QString title;
            info.GetMusicTitle(file, title, trNo1);
            // The title is read first, then the length, once for each file.
            total += info.GetMusicLength(file);
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * g_files.size());
}
BENCHMARK(BM_TitleAndLength)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "make") == 0)
        return MakeFolder(QString::fromLocal8Bit(argv[2]));
    const QString dir = qEnvironmentVariable("SORABI_TAG_BENCH_DIR");
    // An empty variable gives QDir the current folder. That is why dir.isEmpty() is checked on its
    // own below.
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.mp3")}, QDir::Files))
        g_files << dir + QLatin1Char('/') + name;
    if (dir.isEmpty() || g_files.isEmpty()) {
        std::fprintf(stderr, "Set SORABI_TAG_BENCH_DIR to a folder made by: tags_bench make DIR\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
