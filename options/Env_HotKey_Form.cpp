/*
 * Hot-key page: twelve rows built from kDesign, each with a check box, a modifier combo box, a
 * key-name field that captures a pressed key, and a hidden field for the key's code. LoadRows
 * parses each stored value's shortcut text back into a modifier and a key, and falls back to the
 * design defaults when no key can be read. Apply clears every registration, then passes each row
 * to the data module and collects the captions of rows it refuses. The master check box enables or
 * disables every row and both buttons through ApplyEnabled.
 */
#include "options/Env_HotKey_Form.h"

#include "app/SRDM.h"
#include "options/HotKeyText.h"
#include "services/ComponentTranslator.h"
#include "services/HotKeyManager.h"
#include "services/TextMark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Defaults for one row: a caption, a modifier index into kModifierItems, and the key name and code
// used when the stored value gives no key.
struct RowDesign {
    QString caption;
    int modifierIndex; // in the modifier list
    const char* keyName;
    int keyCode;
};

// The modifier choices and the flags they stand for.
const QStringList kModifierItems = {QStringLiteral("Alt"),
                                    QStringLiteral("Ctrl"),
                                    QStringLiteral("Shift"),
                                    QStringLiteral("Ctrl+Alt"),
                                    QStringLiteral("Ctrl+Shift"),
                                    QStringLiteral("Shift+Alt"),
                                    N_("없음")};
// Parallel to kModifierItems: Ctrl+Alt is 2|1 = 3, Ctrl+Shift is 2|4 = 6, Shift+Alt is 4|1 = 5,
// and the last item, no modifier, is 0.
constexpr int kModifierFlags[] = {1, 2, 4, 3, 6, 5, 0};
// Index of the no-modifier item, which is last in the list.
constexpr int kNone = 6;
constexpr int kCtrlAlt = 3;

// Row n of this table becomes hot-key value n in the settings.
const RowDesign kDesign[TEnv_HotKey_Form::kRows] = {
    {N_("이전 곡"), kNone, "pgUp", 33},      {N_("재생/일시 정지"), kNone, "Ins", 45},
    {N_("정지"), kNone, "End", 35},          {N_("다음 곡"), kNone, "pgDn", 34},
    {N_("뒤로 가기"), kNone, "Left", 37},    {N_("앞으로 가기"), kNone, "Right", 39},
    {N_("반복 재생"), kCtrlAlt, "R", 82},    {N_("재생순차설정"), kCtrlAlt, "S", 83},
    {N_("음소거"), kCtrlAlt, "M", 77},       {N_("소리 높임"), kCtrlAlt, "Up", 38},
    {N_("소리 낮춤"), kCtrlAlt, "Down", 40}, {N_("데스크탑 가사창"), kNone, "D", 68},
};

// A key-name field: a pressed key replaces its text by the key's name and its code goes into
// the paired code field; typed characters never stay.
class TKeyNameEdit : public QLineEdit {
public:
    TKeyNameEdit(QLineEdit* code, QWidget* parent) : QLineEdit(parent), m_code(code) {}

protected:
    // Tab and Backtab pass through so focus can still leave the field. Every other key is
    // consumed, and only a key that VirtualKeyOf maps to a non-zero code changes the two fields.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (const int vk = HotKeyText::VirtualKeyOf(event->key())) {
            setText(HotKeyText::KeyName(vk));
            m_code->setText(QString::number(vk));
        }
        event->accept();
    }
    // Input-method text is swallowed too, so composed characters cannot enter the field.
    void inputMethodEvent(QInputMethodEvent* event) override { event->accept(); }

private:
    QLineEdit* m_code;
};

} // namespace

TEnv_HotKey_Form::TEnv_HotKey_Form(TSRDM& dm) : TEnvPage(dm, QStringLiteral("Env_HotKey_Form")) {
    QVBoxLayout* section = AddSection("Label_HotKey", N_("단축키 설정"));
    CheckBox_UseHotKey = AddCheckBox(section, "CheckBox_UseHotKey", N_("단축기 사용"));
    AddNote(section, N_("- 소라비이 실행 중이면 어디서든 작동하는 단축키 입니다."));
    // Which of the two ways takes the keys on this desktop.
    switch (m_dm.HotKeyManager1().Method()) {
    case THotKeyMethod::Portal:
        AddNote(section, N_("- 데스크톱의 단축키 포털을 사용합니다."))
            ->setObjectName(QStringLiteral("Label_HotKeyMethod"));
        break;
    case THotKeyMethod::X11:
        AddNote(section, N_("- X 서버의 키 잡기를 사용합니다."))
            ->setObjectName(QStringLiteral("Label_HotKeyMethod"));
        break;
    case THotKeyMethod::None:
        AddNote(section, N_("- 단축키를 받을 디스플레이가 없습니다."))
            ->setObjectName(QStringLiteral("Label_HotKeyMethod"));
        break;
    }
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(0, 1);
    // Rows are numbered from 1: check boxes are CheckBox1 to CheckBox12, name fields Edit1 to
    // Edit12 and code fields Edit13 to Edit24.
    for (int n = 1; n <= kRows; ++n) {
        Row& row = m_rows[n - 1];
        const RowDesign& design = kDesign[n - 1];
        row.check = new QCheckBox(design.caption, this);
        row.check->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        row.check->setProperty("Tag", n);
        row.modifiers =
            AddComboBox(qPrintable(QStringLiteral("ComboBox%1").arg(n)), kModifierItems);
        row.modifiers->setProperty("Tag", n);
        row.code = new QLineEdit(this);
        row.code->setObjectName(QStringLiteral("Edit%1").arg(n + kRows));
        row.code->hide(); // never edited by hand
        row.name = new TKeyNameEdit(row.code, this);
        row.name->setObjectName(QStringLiteral("Edit%1").arg(n));
        row.name->setFixedWidth(90);
        ComponentTranslator::MarkUntranslated(row.name, "text");
        grid->addWidget(row.check, n - 1, 0);
        grid->addWidget(row.modifiers, n - 1, 1);
        grid->addWidget(row.name, n - 1, 2);
    }
    section->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* all = new QPushButton(N_("모두선택"), this);
    all->setObjectName(QStringLiteral("Button1"));
    auto* none = new QPushButton(N_("모두취소"), this);
    none->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    section->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] {
        for (Row& row : m_rows)
            row.check->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (Row& row : m_rows)
            row.check->setChecked(false);
    });
    connect(CheckBox_UseHotKey, &QCheckBox::toggled, this, &TEnv_HotKey_Form::ApplyEnabled);
    FinishCreate();
    // Fills the fields before the first show; LoadEnv fills them again on every show.
    LoadRows();
}

int TEnv_HotKey_Form::ModifierFlags(int index) {
    // Out-of-range indices, such as -1 when nothing is chosen, give 0, which means no modifier.
    return index >= 0 && index < int(std::size(kModifierFlags)) ? kModifierFlags[index] : 0;
}

void TEnv_HotKey_Form::LoadRows() {
    for (int n = 1; n <= kRows; ++n) {
        Row& row = m_rows[n - 1];
        const RowDesign& design = kDesign[n - 1];
        const int value = m_dm.Env().HotKeyValue(n);
        const QString text = HotKeyText::ShortCutText(value);
        auto has = [&text](const char* word) { return text.contains(QLatin1String(word)); };
        // Pairs are tested before single modifiers, so "Ctrl+Alt+R" does not match Shift+Alt or
        // Ctrl+Shift, matches Ctrl and Alt, and gives 3. Text holding all three modifiers falls
        // into the first test and gives index 5.
        int modifier = kNone;
        if (has("Shift") && has("Alt"))
            modifier = 5;
        else if (has("Ctrl") && has("Shift"))
            modifier = 4;
        else if (has("Ctrl") && has("Alt"))
            modifier = 3;
        else if (has("Shift"))
            modifier = 2;
        else if (has("Ctrl"))
            modifier = 1;
        else if (has("Alt"))
            modifier = 0;
        // Takes the text after the last '+'. With no '+', lastIndexOf returns -1, so the whole
        // text is used: "Ctrl+Alt+R" gives "R" and "End" stays "End". The result is empty only
        // when the text is empty or ends in '+'.
        const QString name = text.mid(text.lastIndexOf(QLatin1Char('+')) + 1);
        if (name.isEmpty()) {
            row.name->setText(QLatin1String(design.keyName));
            row.code->setText(QString::number(design.keyCode));
            modifier = design.modifierIndex;
        } else {
            row.name->setText(name);
            // The low byte of the stored value is taken as the key code.
            row.code->setText(QString::number(value & 0xFF));
        }
        row.modifiers->setCurrentIndex(modifier);
    }
}

void TEnv_HotKey_Form::LoadEnv() {
    CheckBox_UseHotKey->setChecked(m_dm.Env().UseHotKey());
    LoadRows();
    for (int n = 1; n <= kRows; ++n)
        m_rows[n - 1].check->setChecked(m_dm.Env().HotKeyValue(n) != 0);
    ApplyEnabled();
}

void TEnv_HotKey_Form::ApplyEnabled() {
    const bool on = CheckBox_UseHotKey->isChecked();
    for (Row& row : m_rows) {
        row.check->setEnabled(on);
        row.modifiers->setEnabled(on);
        row.name->setEnabled(on);
    }
    // Covers every push button on the page, which here are the two select buttons.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setEnabled(on);
}

bool TEnv_HotKey_Form::ApplyEnv(QStringList& AErrorList) {
    return SetEnv_HotKey(AErrorList);
}

bool TEnv_HotKey_Form::SetEnv_HotKey(QStringList& AErrorList) {
    const bool use = CheckBox_UseHotKey->isChecked();
    m_dm.Env().SetUseHotKey(use);
    // All registrations are cleared first, so turning the master box off leaves no keys
    // registered, and turning it on re-adds them from scratch.
    m_dm.HotKeyManager1().ClearHotKeys();
    if (!use)
        return true;
    for (int n = 1; n <= kRows; ++n) {
        const Row& row = m_rows[n - 1];
        // An empty code field converts to 0.
        const int value = TSRDM::GetHotKeyValue(ModifierFlags(row.modifiers->currentIndex()),
                                                row.code->text().toInt());
        // Unchecked rows are passed too, with the flag false. The result below depends on the
        // whole list, so entries added before this call also make it false.
        if (!m_dm.AddHotKeyValue(row.check->isChecked(), n, value))
            AErrorList << row.check->text();
    }
    return AErrorList.isEmpty();
}

void TEnv_HotKey_Form::ResetEnv() {
    m_dm.Env().SetUseHotKey(false);
    // Each row is stored as unchecked with value 0, which LoadEnv shows as an unticked row.
    for (int n = 1; n <= kRows; ++n)
        m_dm.AddHotKeyValue(false, n, 0);
    // This reset also turns both CD options on.
    m_dm.Env().SetADDCDList(true);
    m_dm.Env().SetCDPlay(true);
}
