#pragma once

#include "audio/engine/AudioEngine.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Opens internet addresses off the owner's thread. Each open runs on a worker of its own and
// its answer comes back to the owner's thread as a queued call. Only the latest open counts:
// a new Open or a Cancel abandons the one under way, which gives up at its next read, and a
// channel it still got is freed without ever playing.
class TStreamOpener : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(sorabi::audio::HCHANNEL)>;

    explicit TStreamOpener(sorabi::audio::AudioEngine& engine, QObject* parent = nullptr);
    ~TStreamOpener() override; // abandons every open and waits for its worker

    // `done` runs later on this object's thread with the channel, 0 when the open failed.
    void Open(const QString& url, Done done);
    void Cancel();
    bool Pending() const { return bool(done_); }

private:
    struct Job {
        std::thread worker;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void Finish(quint64 ticket, sorabi::audio::HCHANNEL channel);
    void Reap(bool all);

    sorabi::audio::AudioEngine& engine_;
    std::vector<Job> jobs_;
    quint64 ticket_ = 0; // the open whose answer is wanted
    Done done_;
};
