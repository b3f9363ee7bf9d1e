#pragma once

#include "options/EnvPage.h"

class QCheckBox;
class QComboBox;

// "제목표시": how a track's title is built and whether it scrolls in the display.
class TEnv_Title_Form : public TEnvPage {
    Q_OBJECT
public:
    explicit TEnv_Title_Form(TSRDM& dm);

    void LoadEnv() override;
    bool ApplyEnv(QStringList& AErrorList) override;
    void ResetEnv() override;
    bool SetEnv_Title();

private:
    QComboBox* ComboBox_MusicTitle;
    QCheckBox* CheckBox_ScrollTitle;
};
