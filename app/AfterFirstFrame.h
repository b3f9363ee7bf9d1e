#pragma once

#include <functional>

class QObject;
class QWidget;

// Runs `task` once `window` has painted its first frame, from the event loop, so work the first
// frame does not need (the bus services) does not hold up the first window. A window that is
// not painted soon (started minimised, never shown) does not hold the task back for long: it
// runs after `fallbackMs` then. Nothing runs once `context` is gone.
void RunAfterFirstFrame(QWidget* window, QObject* context, std::function<void()> task,
                        int fallbackMs = 500);
