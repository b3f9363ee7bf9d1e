/*
 * Options page for the update notice: a check box, a server address field and three lines of
 * notes. LoadEnv fills both controls from the settings, and ApplyEnv saves both through
 * SetEnv_Update. ResetEnv clears only the notice flag. Because ReloadsAfterReset is false, a page
 * reset does not refresh the controls.
 */
#include "options/Env_Update_Form.h"

#include "app/SRDM.h"
#include "services/TextMark.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

TEnv_Update_Form::TEnv_Update_Form(TSRDM& dm) : TEnvPage(dm, QStringLiteral("Env_Update_Form")) {
    QVBoxLayout* update = AddSection("Label_Update", N_("업데이트"));
    CB_UpdateInform =
        AddCheckBox(update, "CB_UpdateInform", N_("중요한 개선 사항이 있을 때 업데이트 알림"));
    // Nothing is asked while no server is set: the maker's server is not ours to name.
    Edit_ServerURL = new QLineEdit(this);
    Edit_ServerURL->setObjectName(QStringLiteral("Edit_ServerURL"));
    // The placeholder is only a hint; an empty field is saved as an empty address.
    Edit_ServerURL->setPlaceholderText(QStringLiteral("https://"));
    Edit_ServerURL->setMinimumWidth(240);
    AddRow(update, N_("서버 주소"), Edit_ServerURL);
    QVBoxLayout* about = AddSection("Label_About", N_("설명"));
    AddNote(about, N_("프로그램 실행 시 최신 버전이 공개 되었는지 확인하며, "));
    AddNote(about, N_("업데이트 알림 여부를 설정합니다."));
    AddNote(about, N_("업데이트 확인을 위해서는 인터넷에 연결이 되어 있어야 합니다."));
    FinishCreate();
}

void TEnv_Update_Form::LoadEnv() {
    CB_UpdateInform->setChecked(m_dm.Env().UpdateInform());
    Edit_ServerURL->setText(m_dm.Env().ServerURL());
}

bool TEnv_Update_Form::ApplyEnv(QStringList&) {
    return SetEnv_Update();
}

bool TEnv_Update_Form::SetEnv_Update() {
    m_dm.Env().SetUpdateInform(CB_UpdateInform->isChecked());
    m_dm.Env().SetServerURL(Edit_ServerURL->text());
    return true;
}

// The server address is kept on reset; only the notice flag goes back to off.
void TEnv_Update_Form::ResetEnv() {
    m_dm.Env().SetUpdateInform(false);
}
