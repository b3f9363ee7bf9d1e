// Drives the player the way the program does, for the side-by-side timings in run.sh:
//   audio_bench convert IN.mp3 OUT.wav   the WAV conversion, no window
//   audio_bench play FILE SECONDS        plays to the null output with the equalizer on and
//                                        the spectrum read 25 times a second; prints the
//                                        CPU seconds used
#include "audio/ConvertCommand.h"
#include "audio/MyMPlayer.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int Play(const QString& file, int seconds) {
    qputenv("SORABI_AUDIO_OUTPUT", "null");
    TMyMPlayer player;
    for (int band = 0; band < TMyMPlayer::kBands; ++band)
        player.SetEQOne(band, float(band % 3 * 3 - 3));
    player.SetMusicSoundEffet({seEqualizer});
    player.SetMusicVolume(0.8f);
    player.SetMusicFile(file);
    player.Play();
    if (player.MusicPlayMode() != pmPlay) {
        std::fprintf(stderr, "cannot play %s\n", qPrintable(file));
        return 1;
    }
    TFFTData fft{};
    double sink = 0;
    QTimer spectrum;
    QObject::connect(&spectrum, &QTimer::timeout, [&] {
        if (player.GetFFTData(fft))
            sink += double(fft[12]);
    });
    spectrum.start(40);
    const double before = CpuSeconds();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    std::printf("cpu_seconds %.3f position_ms %.0f (%g)\n", CpuSeconds() - before,
                double(player.MusicPosition()), sink > 0 ? 1.0 : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("convert"))
        return sorabi::audio::RunConvertCommand(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("play"))
        return Play(args[2], args[3].toInt());
    std::fprintf(stderr, "usage: audio_bench convert IN OUT | play FILE SECONDS\n");
    return 2;
}
