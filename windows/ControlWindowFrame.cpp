/*
 * Sets a control window borderless and black, open to drops, and fixes its height at the design
 * size while the width may grow from the design width.
 */
#include "windows/ControlWindowFrame.h"

#include "windows/WindowDrag.h"

#include <QWidget>

void SetUpControlWindowFrame(QWidget* window, TWindowDrag& drag, QSize design) {
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setAutoFillBackground(true);
    window->setAcceptDrops(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, Qt::black);
    window->setPalette(pal);
    window->setMinimumWidth(design.width());
    window->setFixedHeight(design.height());
    window->resize(design);
    // Drag limits match: at least the design size, any width, and the design height only.
    drag.SetLimits(design, {QWIDGETSIZE_MAX, design.height()});
}
