#pragma once

#include "skin/FormRecord.h"

#include <QList>
#include <QString>

// Every image name the program asks a skin for, with the window whose descriptor carries it
// and the size its control needs. A size of 0 is free: that side of the image is stretched
// to the control (a 5-frame strip only needs a width divisible by 5, a 2-frame strip by 2).
struct TSkinImageSpec {
    TSRFormRecord form;
    QString name;
    int width;
    int height;
    int frames = 1; // side-by-side frames of a scroll-bar strip
};

// All 244 names: resting, "_OVER" and "_DOWN" images of every control, window by window.
const QList<TSkinImageSpec>& skinImageCatalogue();

// The descriptor resource of a window: "Control_xml", "PL_xml", ...; empty for frNone/frEnv.
QString skinDescriptorName(TSRFormRecord form);

// The six windows that have a descriptor, in the order the loader reads them.
QList<TSRFormRecord> skinnedForms();
