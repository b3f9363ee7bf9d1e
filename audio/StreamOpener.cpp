/*
 * Runs each URL open on a worker thread of its own and matches the queued answer against a ticket
 * counter. Open and Cancel bump the ticket and drop the callback, so Finish hands a channel only
 * to the latest request and frees any other. Workers stay in jobs_ after they end until a later
 * Open or Finish joins them; the destructor flags and joins all of them.
 */
#include "audio/StreamOpener.h"

using sorabi::audio::HCHANNEL;

TStreamOpener::TStreamOpener(sorabi::audio::AudioEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine) {}

TStreamOpener::~TStreamOpener() {
    Cancel();
    Reap(true);
    // Answers already posted are dropped with this object; the engine frees their channels.
}

void TStreamOpener::Open(const QString& url, Done done) {
    Cancel();
    Reap(false);
    // Finish compares this captured ticket with ticket_; any later Open or Cancel increments
    // ticket_, so this answer stops matching.
    const quint64 ticket = ++ticket_;
    done_ = std::move(done);
    Job job{
        {}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
    // The flags sit behind shared pointers, so their addresses stay fixed while jobs_ reallocates
    // and moves Job entries.
    job.worker = std::thread([this, url, ticket, cancel = job.cancel, finished = job.finished] {
        const HCHANNEL channel = engine_.StreamCreateURL(url, cancel.get());
        QMetaObject::invokeMethod(
            this, [this, ticket, channel] { Finish(ticket, channel); }, Qt::QueuedConnection);
        *finished = true;
    });
    jobs_.push_back(std::move(job));
}

void TStreamOpener::Cancel() {
    if (!done_)
        return;
    done_ = nullptr;
    ++ticket_;
    if (!jobs_.empty())
        *jobs_.back().cancel = true;
}

void TStreamOpener::Finish(quint64 ticket, HCHANNEL channel) {
    Reap(false);
    if (ticket != ticket_ || !done_) {
        if (channel != 0)
            engine_.ChannelFree(channel); // superseded: it never plays
        return;
    }
    Done done = std::move(done_);
    done_ = nullptr;
    done(channel);
}

void TStreamOpener::Reap(bool all) {
    std::erase_if(jobs_, [all](Job& job) {
        if (!all && !*job.finished)
            return false;
        if (all)
            *job.cancel = true;
        job.worker.join();
        return true;
    });
}
