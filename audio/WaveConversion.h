#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

// One WAV conversion at a time on a worker thread with its own decoding engine. Progress and
// the outcome reach the owner's thread as queued signals; nothing waits on the owner's thread
// except Stop, which abandons the conversion and removes its half-written target.
class TWaveConversion : public QObject {
    Q_OBJECT
public:
    explicit TWaveConversion(QObject* parent = nullptr);
    ~TWaveConversion() override; // stops a conversion under way

    // False (and nothing started) while another conversion runs.
    bool Start(const QString& source, const QString& target);
    bool Running() const { return ticket_ != 0; }
    void Stop();

Q_SIGNALS:
    void progress(int percent);
    // `written`: the target holds the WAV file (a source that cannot be decoded gives the bare
    // header, as the command always did); otherwise `error` says why not.
    void finished(bool written, const QString& error);

private:
    void Deliver(quint64 ticket, int percent);
    void Finish(quint64 ticket, bool written, const QString& error);

    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    quint64 ticket_ = 0; // the conversion under way; 0 when none
    quint64 lastTicket_ = 0;
};
