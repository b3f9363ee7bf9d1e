#pragma once

#include "skin/PeResources.h"

#include <QByteArray>
#include <QList>

// Writes a resource-only PE32 module (a DLL with one ".rsrc" section and no code) holding the
// given resources, each under language 0. String names are stored in upper case, as resource
// compilers do, and the entries of each directory are sorted the way the platform's binary
// search expects: string names first, then numbers.
struct TPeResource {
    TPeResources::Key type;
    TPeResources::Key name;
    QByteArray data;
};

QByteArray writeResourceModule(const QList<TPeResource>& resources);
