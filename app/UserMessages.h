#pragma once

#include <QSet>
#include <QString>

// Messages the program raises on its own during a run (a refused skin, settings that will not
// be kept, a catalogue it cannot use, no audio device). The box does not hold up the player,
// and a text shows once per run however often it is raised. When SORABI_MESSAGE_LOG names a
// file, each message is appended there as one line ("title<TAB>text") instead of a box: that
// is how the tests and headless runs read them.
class TUserMessages {
public:
    enum Icon { Information, Warning, Critical };
    void Show(Icon icon, const QString& title, const QString& text);

private:
    QSet<QString> m_shown;
};
