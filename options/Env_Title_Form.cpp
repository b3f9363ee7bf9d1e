/*
 * Options page for how a track's title is built and whether it scrolls. LoadEnv copies the
 * settings into the combo box and check box. ApplyEnv hands off to SetEnv_Title, which writes both
 * back and refreshes the playing title. ResetEnv writes the defaults straight into the settings,
 * not into the controls.
 */
#include "options/Env_Title_Form.h"

#include "app/SRDM.h"
#include "services/TextMark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

TEnv_Title_Form::TEnv_Title_Form(TSRDM& dm) : TEnvPage(dm, QStringLiteral("Env_Title_Form")) {
    QVBoxLayout* format = AddSection("Label_TitleFormat", N_("제목 표시 방식"));
    ComboBox_MusicTitle =
        AddComboBox("ComboBox_MusicTitle", {N_("제목-가수"), N_("가수-제목"), N_("제목-앨범-가수"),
                                            N_("파일명-트랙"), N_("제목-파일명")});
    // An empty caption puts the combo box in its row without a label.
    AddRow(format, {}, ComboBox_MusicTitle);
    QVBoxLayout* scroll = AddSection("Label_TitleScroll", N_("음악 플레이 중 제목 표시 방식"));
    CheckBox_ScrollTitle =
        AddCheckBox(scroll, "CheckBox_ScrollTitle", N_("표시 창에 제목 흘러가기"));
    QPalette purple = CheckBox_ScrollTitle->palette();
    purple.setColor(QPalette::WindowText, QColor(0x40, 0x00, 0x40));
    purple.setColor(QPalette::ButtonText, QColor(0x40, 0x00, 0x40));
    CheckBox_ScrollTitle->setPalette(purple);
    FinishCreate();
}

void TEnv_Title_Form::LoadEnv() {
    // The combo index is the TitleRecord value itself, so the item order above must follow that
    // type's order.
    ComboBox_MusicTitle->setCurrentIndex(m_dm.Env().TitleRecord());
    CheckBox_ScrollTitle->setChecked(m_dm.Env().TitleScroll());
}

bool TEnv_Title_Form::ApplyEnv(QStringList&) {
    return SetEnv_Title();
}

bool TEnv_Title_Form::SetEnv_Title() {
    TEnvSettings& env = m_dm.Env();
    // The current setting is passed as ComboIndex's second argument, beside the combo box.
    env.SetTitleRecord(TTitleRecord(ComboIndex(ComboBox_MusicTitle, env.TitleRecord())));
    env.SetTitleScroll(CheckBox_ScrollTitle->isChecked());
    // The track that plays now shows its title in the new format at once.
    m_dm.Playback().RefreshScrollTitle();
    return true;
}

// Defaults are the first title format and scrolling on; the controls change only if LoadEnv runs
// again.
void TEnv_Title_Form::ResetEnv() {
    m_dm.Env().SetTitleRecord(trNo1);
    m_dm.Env().SetTitleScroll(true);
}
