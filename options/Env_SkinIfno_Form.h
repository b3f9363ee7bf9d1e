#pragma once

#include "options/EnvPage.h"

class QLabel;

// "설정" under "스킨": what the skin package says about itself; nothing to apply.
class TEnv_SkinIfno_Form : public TEnvPage {
    Q_OBJECT
public:
    explicit TEnv_SkinIfno_Form(TSRDM& dm);

    void LoadEnv() override;
    bool ApplyEnv(QStringList&) override { return true; }
    void ResetEnv() override {}
    // The value label of a row ("Name", "Ver", "FileName", "Maker", "LastUpdate", "Comment",
    // "Design").
    QString ValueText(const QString& item) const;

private:
    QList<QLabel*> m_values;
};
