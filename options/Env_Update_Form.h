#pragma once

#include "options/EnvPage.h"

class QCheckBox;
class QLineEdit;

// "업데이트": whether a newer release is announced at start, and the server asked.
class TEnv_Update_Form : public TEnvPage {
    Q_OBJECT
public:
    explicit TEnv_Update_Form(TSRDM& dm);

    void LoadEnv() override;
    bool ApplyEnv(QStringList& AErrorList) override;
    void ResetEnv() override;
    bool ReloadsAfterReset() const override { return false; }
    bool SetEnv_Update();

private:
    QCheckBox* CB_UpdateInform;
    QLineEdit* Edit_ServerURL;
};
