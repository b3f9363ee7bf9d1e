#pragma once

#include <thread>

// Reads the system's font configuration on a spare core while the start does other work.
// The first text the main window measures would otherwise wait for all of it (the larger part
// of a bare window's start). Whichever thread comes first loads it; the other takes the result.
class TFontConfigWarmUp {
public:
    TFontConfigWarmUp();
    ~TFontConfigWarmUp();
    TFontConfigWarmUp(const TFontConfigWarmUp&) = delete;
    TFontConfigWarmUp& operator=(const TFontConfigWarmUp&) = delete;

    // Waits until the configuration is loaded; called before the first text is measured, so
    // that Qt does not load a second copy alongside.
    void Wait();

private:
    std::thread m_thread;
};
