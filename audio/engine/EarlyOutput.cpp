/*
 * Opens the audio output on its own thread before the engine exists, and later hands it to the
 * engine with the engine's render function routed in. A single mutex-guarded state for the whole
 * process holds the configuration, the opener thread, the opened output and a shared route. Until
 * the route is switched on, the output's pulls get silence. StartEarlyOutput has to run first.
 * TakeEarlyOutput succeeds only for an equal configuration; it joins the opener and clears the
 * route, so a second take returns nullopt.
 */
#include "audio/engine/EarlyOutput.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace sorabi::audio {
namespace {

// Where the output's pulls go: silence until the engine routes them to its mixer.
struct Route {
    RenderFn render;
    std::atomic<bool> routed{false};
};

struct Early {
    std::mutex lock;
    bool started = false;
    OutputConfig config;
    std::shared_ptr<Route> route;
    std::thread opener;
    std::unique_ptr<AudioOutput> output;

    // Never taken (the start ended early): the output closes before the library goes.
    ~Early() {
        if (opener.joinable())
            opener.join();
    }
};

Early& early() {
    static Early state;
    return state;
}

bool sameConfig(const OutputConfig& a, const OutputConfig& b) {
    return a.kind == b.kind && a.rate == b.rate && a.nullSpeed == b.nullSpeed &&
           a.nullCapture == b.nullCapture;
}

} // namespace

void StartEarlyOutput(const OutputConfig& config) {
    Early& state = early();
    std::lock_guard guard(state.lock);
    if (state.started)
        return;
    state.started = true;
    state.config = config;
    state.route = std::make_shared<Route>();
    state.opener = std::thread([&state, config, route = state.route] {
        state.output = OpenOutput(config, [route](float* out, int frames, bool mayWait) {
            if (route->routed.load(std::memory_order_acquire))
                return route->render(out, frames, mayWait);
            // Two floats per frame: the buffer is interleaved stereo.
            std::fill(out, out + 2 * frames, 0.0f);
            return false;
        });
    });
}

std::optional<std::unique_ptr<AudioOutput>> TakeEarlyOutput(const OutputConfig& config,
                                                            RenderFn render) {
    Early& state = early();
    std::lock_guard guard(state.lock);
    if (!state.route || !sameConfig(state.config, config))
        return std::nullopt;
    if (state.opener.joinable())
        state.opener.join();
    state.route->render = std::move(render);
    // The release store comes after render is set, so the output thread's acquire load always sees
    // a complete function.
    state.route->routed.store(true, std::memory_order_release);
    state.route.reset();
    return std::move(state.output);
}

} // namespace sorabi::audio
