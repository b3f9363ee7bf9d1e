#pragma once

#include <QString>

// The desktop's application entry (sorabi.desktop), the program's icons in the hicolor theme
// and the definitions of the two file types the shared MIME database lacks.
namespace DesktopEntry {

// The entry's text; exec is the program as the Exec line names it (quoted when needed).
QString Text(const QString& exec);
// A string value escaped as the entry format requires (backslash, line breaks, tabs, a
// leading space).
QString EscapeValue(const QString& value);
// The Exec program for this executable: "sorabi" when that is what the search path finds,
// else the full path, quoted.
QString ExecFor(const QString& executable);

// Writes everything into a data folder (share/ or $XDG_DATA_HOME): applications/,
// icons/hicolor/<n>x<n>/apps/, mime/packages/. False when something could not be written.
bool WriteAll(const QString& dataFolder, const QString& exec);
// The user's entry, icons and types, for this executable; the MIME cache is rebuilt in the
// background. Skipped when an entry for this executable is found already.
bool InstallForUser(const QString& executable);
QString UserEntryPath();

} // namespace DesktopEntry
