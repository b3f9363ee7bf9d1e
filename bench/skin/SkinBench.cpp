// Opening the skin package and painting every window's images from it: what the player
// does at start-up and on every skin or language switch, and one button redraw.
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "skin/SkinLoader.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The package path is fixed when the program is built, from SORABI_BUILD_DIR.
const QString kPackage = QStringLiteral(SORABI_BUILD_DIR "/Skins/SRSkin_No1.dll");
// The order matters: windows[i] is always painted as kForms[i].
const TSRFormRecord kForms[] = {frPL, frControl, frEQ, frMini};

// A stand-in window with an image control per skinned control of the layout.
std::unique_ptr<QWidget> makeWindow(TSRFormRecord form) {
    // Each image is a child of the window, so destroying the window frees it. The window takes the
    // layout's design size, and each child takes the object name, rectangle and flags of its
    // control.
    auto window = std::make_unique<QWidget>();
    window->resize(skinDesignSize(form));
    for (const TSkinControl& c : skinControls(form)) {
        auto* image = new TSkinImage(window.get());
        image->setObjectName(c.object);
        image->setGeometry(c.rect);
        image->setAutoSize(c.flags & scAutoSize);
        image->setStretch(c.flags & scStretch);
    }
    return window;
}

// A new loader is made on every iteration, so each run opens the package from scratch. An open
// error stops the benchmark with the loader's message.
void BM_OpenPackage(benchmark::State& state) {
    for (auto _ : state) {
        TSkinLoader loader;
        QString error;
        if (!loader.setSkinDataFileName(kPackage, &error))
            state.SkipWithError(error.toUtf8().constData());
        benchmark::DoNotOptimize(loader.isOpen());
    }
}
BENCHMARK(BM_OpenPackage)->Unit(benchmark::kMillisecond);

// The package is opened once, outside the loop, so only LoadSkins is timed for the four windows.
// Open and load errors are not checked here.
void BM_LoadSkinsAllWindows(benchmark::State& state) {
    TSkinLoader loader;
    QString error;
    loader.setSkinDataFileName(kPackage, &error);
    std::vector<std::unique_ptr<QWidget>> windows;
    for (TSRFormRecord form : kForms)
        windows.push_back(makeWindow(form));
    for (auto _ : state)
        for (size_t i = 0; i < windows.size(); ++i)
            loader.LoadSkins(kForms[i], windows[i].get(), TSkinState{}, &error);
}
BENCHMARK(BM_LoadSkinsAllWindows)->Unit(benchmark::kMillisecond);

// Opening and painting are timed together. The windows are made once and painted again on each
// iteration.
void BM_OpenAndPaintEverything(benchmark::State& state) {
    std::vector<std::unique_ptr<QWidget>> windows;
    for (TSRFormRecord form : kForms)
        windows.push_back(makeWindow(form));
    for (auto _ : state) {
        TSkinLoader loader;
        QString error;
        loader.setSkinDataFileName(kPackage, &error);
        for (size_t i = 0; i < windows.size(); ++i)
            loader.LoadSkins(kForms[i], windows[i].get(), TSkinState{}, &error);
    }
}
BENCHMARK(BM_OpenAndPaintEverything)->Unit(benchmark::kMillisecond);

void BM_SkinSwitchToSea(benchmark::State& state) {
    TSkinLoader loader;
    QString error;
    loader.setSkinDataFileName(kPackage, &error);
    int type = 0;
    for (auto _ : state)
        loader.setSkinType(type ^= 1, &error);
}
BENCHMARK(BM_SkinSwitchToSea)->Unit(benchmark::kMillisecond);

void BM_ButtonHover(benchmark::State& state) {
    TSkinLoader loader;
    QString error;
    loader.setSkinDataFileName(kPackage, &error);
    TSkinImage button;
    button.resize(34, 34);
    bool over = false;
    // over flips on each iteration, so the button switches between its hover image and its plain
    // image.
    for (auto _ : state)
        loader.DrawSkinData(frControl,
                            (over = !over) ? QStringLiteral("SRSKIN_BUTTON_PLAY_OVER")
                                           : QStringLiteral("SRSKIN_BUTTON_PLAY"),
                            &button, &error);
}
BENCHMARK(BM_ButtonHover)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen before QApplication is built, and only when the caller set
    // none, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
