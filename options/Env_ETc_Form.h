#pragma once

#include "options/EnvPage.h"

class QCheckBox;
class QComboBox;

// "기타": what a file opened from outside does to the playlist, what the playlist keeps at
// exit, and the sleep timer (which lasts until the program ends).
class TEnv_ETc_Form : public TEnvPage {
    Q_OBJECT
public:
    explicit TEnv_ETc_Form(TSRDM& dm);

    void LoadEnv() override;
    bool ApplyEnv(QStringList& AErrorList) override;
    void ResetEnv() override;
    bool SetEnv_Etc();

private:
    QComboBox* ComboBox_DoubleClickPlayType;
    QComboBox* ComboBox_SavePlayListRecord;
    QCheckBox* CheckBox_PowerOff;
    QComboBox* ComboBox_PowerOffTime;
    QComboBox* ComboBox_PowerOffRecord;
};
