#pragma once

#include "options/EnvPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "단축키": twelve system-wide hot keys, each a check box, a modifier choice and a key
// captured by pressing it. Applying registers the checked rows; a combination that cannot be
// registered is neither stored nor kept, and its row is reported.
class TEnv_HotKey_Form : public TEnvPage {
    Q_OBJECT
public:
    static constexpr int kRows = 12;

    explicit TEnv_HotKey_Form(TSRDM& dm);

    void LoadEnv() override;
    bool ApplyEnv(QStringList& AErrorList) override;
    void ResetEnv() override;
    bool SetEnv_HotKey(QStringList& AErrorList);

    // Row n (1..12): its check box, modifier box, key-name field and hidden key-code field.
    QCheckBox* CheckBox(int n) const { return m_rows[n - 1].check; }
    QComboBox* ComboBox(int n) const { return m_rows[n - 1].modifiers; }
    QLineEdit* KeyNameEdit(int n) const { return m_rows[n - 1].name; }
    QLineEdit* KeyCodeEdit(int n) const { return m_rows[n - 1].code; }
    // The modifier flags of a choice (Alt 1, Ctrl 2, Shift 4); none for no choice.
    static int ModifierFlags(int index);

private:
    struct Row {
        QCheckBox* check = nullptr;
        QComboBox* modifiers = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* code = nullptr;
    };
    void LoadRows();
    void ApplyEnabled();

    QCheckBox* CheckBox_UseHotKey;
    std::array<Row, kRows> m_rows;
};
