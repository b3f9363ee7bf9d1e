/*
 * General page: eight check boxes and two seek-step combo boxes, all backed by the data module's
 * environment settings. LoadEnv copies each setting into its control. ApplyEnv writes every
 * control back through SetEnv_Basic and never reports an error. ResetEnv writes defaults straight
 * into the settings without touching the controls, so the page shows them only when LoadEnv runs
 * again.
 */
#include "options/Env_Basic_Form.h"

#include "app/SRDM.h"
#include "services/TextMark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QVBoxLayout>

TEnv_Basic_Form::TEnv_Basic_Form(TSRDM& dm) : TEnvPage(dm, QStringLiteral("Env_Basic_Form")) {
    QVBoxLayout* section = AddSection("Label_Basic", N_("일반설정"));
    CheckBox_AlwaysOnTop = AddCheckBox(section, "CheckBox_AlwaysOnTop", N_("항상 위에 표시"));
    CheckBox_PlayOnTop = AddCheckBox(section, "CheckBox_PlayOnTop", N_("재생시만 위에 표시"));
    CheckBox_OnEQ = AddCheckBox(section, "CheckBox_OnEQ", N_("이퀄라이저 기본 ON"));
    CheckBox_GoTray = AddCheckBox(section, "CheckBox_GoTray", N_("최소화 할 때 트레이로 숨기기"));
    CheckBox_RunWinLogin =
        AddCheckBox(section, "CheckBox_RunWinLogin", N_("Window 시작 시, 자동 실행"));
    CheckBox_AutoPlay =
        AddCheckBox(section, "CheckBox_AutoPlay", N_("실행 시, 자동으로 음악 재생"));
    CheckBox_MinMode =
        AddCheckBox(section, "CheckBox_MinMode", N_("미니모드 창 실행시 나머지창 닫기"));
    CheckBox_OpenDialogPos = AddCheckBox(section, "CheckBox_OpenDialogPos",
                                         N_("파일(폴더) 창을 재생 중인 파일 위치로 열기"));

    // A second rule inside the same section separates the check boxes from the seek-step settings.
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    section->addSpacing(6);
    section->addWidget(rule);
    AddNote(section, N_("시간이동단위 - 재생중 시간을 이동한 단위(초)를 설정 합니다."));
    // The stored value is the item index, not the seconds: index 1 in this box shows "3".
    ComboBox_PosChange = AddComboBox("ComboBox_PosChange",
                                     {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                                      QStringLiteral("7"), QStringLiteral("9")});
    ComboBox_BigPosChange = AddComboBox(
        "ComboBox_BigPosChange", {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                                  QStringLiteral("40"), QStringLiteral("50")});
    // Each row reads caption, box, then the seconds label after it.
    AddRow(section, N_("왼쪽/오른쪽 방향키"), ComboBox_PosChange, N_("초"));
    AddRow(section, N_("Ctrl + 왼쪽/오른쪽 방향키"), ComboBox_BigPosChange, N_("초"));
    FinishCreate();
}

void TEnv_Basic_Form::LoadEnv() {
    const TEnvSettings& env = m_dm.Env();
    CheckBox_AlwaysOnTop->setChecked(env.AlwaysOnTop());
    CheckBox_PlayOnTop->setChecked(env.PlayOnTop());
    CheckBox_OnEQ->setChecked(env.OnEQ());
    CheckBox_GoTray->setChecked(env.MinimizedGoTray());
    CheckBox_RunWinLogin->setChecked(env.RunWinLogin());
    CheckBox_AutoPlay->setChecked(env.AutoPlay());
    CheckBox_MinMode->setChecked(env.MinMode());
    CheckBox_OpenDialogPos->setChecked(env.OpenDialogPos());
    // The stored index selects the item directly, so PosChangeValue 2 shows "5" here and
    // BigPosChangeValue 2 shows "30" below.
    ComboBox_PosChange->setCurrentIndex(env.PosChangeValue());
    ComboBox_BigPosChange->setCurrentIndex(env.BigPosChangeValue());
}

bool TEnv_Basic_Form::ApplyEnv(QStringList&) {
    return SetEnv_Basic();
}

bool TEnv_Basic_Form::SetEnv_Basic() {
    TEnvSettings& env = m_dm.Env();
    env.SetAlwaysOnTop(CheckBox_AlwaysOnTop->isChecked());
    env.SetPlayOnTop(CheckBox_PlayOnTop->isChecked());
    env.SetMinimizedGoTray(CheckBox_GoTray->isChecked());
    env.SetOnEQ(CheckBox_OnEQ->isChecked());
    env.SetRunWinLogin(CheckBox_RunWinLogin->isChecked());
    env.SetAutoPlay(CheckBox_AutoPlay->isChecked());
    env.SetMinMode(CheckBox_MinMode->isChecked());
    env.SetOpenDialogPos(CheckBox_OpenDialogPos->isChecked());
    // If a box has no current item, ComboIndex returns the setting's present value and nothing
    // changes.
    env.SetPosChangeValue(ComboIndex(ComboBox_PosChange, env.PosChangeValue()));
    env.SetBigPosChangeValue(ComboIndex(ComboBox_BigPosChange, env.BigPosChangeValue()));
    return true;
}

void TEnv_Basic_Form::ResetEnv() {
    TEnvSettings& env = m_dm.Env();
    env.SetAlwaysOnTop(false);
    env.SetPlayOnTop(false);
    // Tray hiding, the equalizer, autoplay and mini mode default to on; the other four flags
    // default to off.
    env.SetMinimizedGoTray(true);
    env.SetOnEQ(true);
    env.SetRunWinLogin(false);
    env.SetAutoPlay(true);
    env.SetMinMode(true);
    env.SetOpenDialogPos(false);
    env.SetPosChangeValue(1);    // pcNo2: 3 seconds
    env.SetBigPosChangeValue(1); // 20 seconds
}
