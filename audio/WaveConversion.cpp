#include "audio/WaveConversion.h"

#include "audio/WaveFile.h"

using namespace sorabi::audio;

TWaveConversion::TWaveConversion(QObject* parent) : QObject(parent) {}

TWaveConversion::~TWaveConversion() {
    Stop();
}

bool TWaveConversion::Start(const QString& source, const QString& target) {
    if (Running())
        return false;
    if (worker_.joinable())
        worker_.join(); // a finished one whose answer was already taken
    const quint64 ticket = ticket_ = ++lastTicket_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    worker_ = std::thread([this, source, target, ticket, cancel = cancel_] {
        AudioEngine engine; // decoding needs no output
        QString error;
        const bool written = WriteWaveFile(
            engine, source, target,
            [this, ticket](int percent) {
                QMetaObject::invokeMethod(
                    this, [this, ticket, percent] { Deliver(ticket, percent); },
                    Qt::QueuedConnection);
            },
            &error, nullptr, cancel.get());
        QMetaObject::invokeMethod(
            this, [this, ticket, written, error] { Finish(ticket, written, error); },
            Qt::QueuedConnection);
    });
    return true;
}

void TWaveConversion::Stop() {
    if (cancel_)
        *cancel_ = true;
    if (worker_.joinable())
        worker_.join(); // the target is gone once it returns
    ticket_ = 0;        // answers still queued belong to no conversion now
}

void TWaveConversion::Deliver(quint64 ticket, int percent) {
    if (ticket == ticket_)
        Q_EMIT progress(percent);
}

void TWaveConversion::Finish(quint64 ticket, bool written, const QString& error) {
    if (ticket != ticket_)
        return;
    ticket_ = 0;
    worker_.join(); // it posted this as its last act
    Q_EMIT finished(written, error);
}
