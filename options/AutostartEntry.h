#pragma once

#include <QString>

// The log-in start entry of the desktop: $XDG_CONFIG_HOME/autostart/sorabi.desktop.
namespace AutostartEntry {

QString path();
// Writes the entry that starts the given executable at log-in.
bool write(const QString& executable);
void remove();

// The executable path quoted for an Exec line of a desktop entry.
QString quoteExec(const QString& executable);

} // namespace AutostartEntry
