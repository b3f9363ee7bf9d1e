#pragma once

#include "options/EnvPage.h"

class QCheckBox;
class QComboBox;

// "일반": window behaviour at start and while playing, and the seek steps of the arrow keys.
class TEnv_Basic_Form : public TEnvPage {
    Q_OBJECT
public:
    explicit TEnv_Basic_Form(TSRDM& dm);

    void LoadEnv() override;
    bool ApplyEnv(QStringList& AErrorList) override;
    void ResetEnv() override;
    bool SetEnv_Basic();

private:
    QCheckBox* CheckBox_AlwaysOnTop;
    QCheckBox* CheckBox_PlayOnTop;
    QCheckBox* CheckBox_OnEQ;
    QCheckBox* CheckBox_GoTray;
    QCheckBox* CheckBox_RunWinLogin;
    QCheckBox* CheckBox_AutoPlay;
    QCheckBox* CheckBox_MinMode;
    QCheckBox* CheckBox_OpenDialogPos;
    QComboBox* ComboBox_PosChange;
    QComboBox* ComboBox_BigPosChange;
};
