#pragma once

#include "windows/MenuTable.h"

class TSRDM;
class TSRMainForm;
class TControlButtons;

// Carries out the commands of the context menus, their shortcuts and the hot keys. Transport
// and volume steps press the buttons of the control window in use, so its messages show; the
// rest are the data module's operations and window switches.
class TMenuCommandRunner {
public:
    TMenuCommandRunner(TSRDM& dm, TSRMainForm& mainForm);

    void Run(TMenuCommand command);
    // A pressed hot key's packed value: the command of the first of hot keys 1..11 that holds
    // it, while hot keys are in use. True when a command ran.
    bool HotKeyPressed(int value);

private:
    TControlButtons& ControlButtons() const;

    TSRDM& m_dm;
    TSRMainForm& m_mainForm;
};
