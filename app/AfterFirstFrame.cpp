#include "app/AfterFirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the window's paint events; the first paint, or the fallback timer, queues the task
// once and ends the watch.
class TFirstFrameWatch : public QObject {
public:
    TFirstFrameWatch(QWidget* window, QObject* context, std::function<void()> task, int fallbackMs)
        : QObject(context), m_window(window), m_task(std::move(task)) {
        if (m_window)
            m_window->installEventFilter(this);
        QTimer::singleShot(m_window ? fallbackMs : 0, this, [this] { queueTask(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued: the paint and its flush to the display finish first.
        if (watched == m_window && event->type() == QEvent::Paint)
            queueTask();
        return false;
    }

private:
    void queueTask() {
        if (m_queued)
            return;
        m_queued = true;
        if (m_window)
            m_window->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::function<void()> task = std::move(m_task);
                deleteLater();
                task();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_task;
    bool m_queued = false;
};

} // namespace

void RunAfterFirstFrame(QWidget* window, QObject* context, std::function<void()> task,
                        int fallbackMs) {
    new TFirstFrameWatch(window, context, std::move(task), fallbackMs);
}
