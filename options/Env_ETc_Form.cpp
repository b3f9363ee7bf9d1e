/*
 * Miscellaneous page: two playlist choices kept in the environment settings, plus the switch,
 * delay and action of the data module's sleep timer. Each combo box's item index is the stored
 * enum value, cast back on apply. When applying, the delay and action are set before the timer is
 * switched on, so switching it on uses the new values. ResetEnv writes defaults into both objects
 * without touching the controls.
 */
#include "options/Env_ETc_Form.h"

#include "app/SRDM.h"
#include "services/TextMark.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

TEnv_ETc_Form::TEnv_ETc_Form(TSRDM& dm) : TEnvPage(dm, QStringLiteral("Env_ETc_Form")) {
    QVBoxLayout* doubleClick = AddSection("Label_DoubleClick", N_("파일더블 클릭시 재생 방식"));
    ComboBox_DoubleClickPlayType =
        AddComboBox("ComboBox_DoubleClickPlayType",
                    {N_("재생목록 삭제 후, 새로운 곡을 목록에 추가.(추가한 곡 바로 재생)"),
                     N_("새로운 곡을 재생목록 앞에 추가.(추가한 곡 바로 재생)"),
                     N_("새로운 곡을 재생목록 뒤에 추가.(재생중이던 곡 계속 재생)")});
    // Long choices: the box takes the page's width and its list shows them whole.
    ComboBox_DoubleClickPlayType->setMinimumContentsLength(20);
    // The box sizes itself to at least 20 characters and expands across the page instead of
    // growing to its longest item.
    ComboBox_DoubleClickPlayType->setSizeAdjustPolicy(
        QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox_DoubleClickPlayType->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without elision and with a minimum width from column 0's size hint, the popup list can be
    // wider than the box and show each choice in full.
    ComboBox_DoubleClickPlayType->view()->setTextElideMode(Qt::ElideNone);
    ComboBox_DoubleClickPlayType->view()->setMinimumWidth(
        ComboBox_DoubleClickPlayType->view()->sizeHintForColumn(0));
    doubleClick->addWidget(ComboBox_DoubleClickPlayType);

    QVBoxLayout* record = AddSection("Label_SavePlayList", N_("재생위치 기억방식"));
    ComboBox_SavePlayListRecord = AddComboBox(
        "ComboBox_SavePlayListRecord", {N_("기억안함"), N_("종료시 기억. (재생중이던 파일 기억)"),
                                        N_("항상 기억. (모든 파일 기억)")});
    // With an empty caption the row holds only the box, which keeps it at its natural width on the
    // left.
    AddRow(record, {}, ComboBox_SavePlayListRecord);

    QVBoxLayout* power = AddSection("Label_PowerOff", N_("전원관리 사용"));
    CheckBox_PowerOff = AddCheckBox(power, "CheckBox_PowerOff",
                                    N_("설정 시간 후에 시스템 종료 또는 절전모드로 전환 합니다."));
    ComboBox_PowerOffTime = AddComboBox("ComboBox_PowerOffTime",
                                        {N_("10분"), N_("20분"), N_("30분"), N_("40분"), N_("50분"),
                                         N_("1시간"), N_("2시간"), N_("3시간"), N_("4시간")});
    ComboBox_PowerOffRecord =
        AddComboBox("ComboBox_PowerOffRecord",
                    {N_("시스템 종료"), N_("절전 모드"), N_("로그 오프"), N_("소라비 종료")});
    AddRow(power, N_("시간"), ComboBox_PowerOffTime);
    AddRow(power, N_("동작"), ComboBox_PowerOffRecord);
    FinishCreate();
}

void TEnv_ETc_Form::LoadEnv() {
    // The stored enum values are used as indices, so the item lists must follow the enums' order.
    ComboBox_DoubleClickPlayType->setCurrentIndex(m_dm.Env().DoubleClickPlayType());
    ComboBox_SavePlayListRecord->setCurrentIndex(m_dm.Env().SavePlayListRecord());
    const TSleepTimer& timer = m_dm.SleepTimer();
    CheckBox_PowerOff->setChecked(timer.PowerOff());
    ComboBox_PowerOffTime->setCurrentIndex(timer.PowerOffTime());
    ComboBox_PowerOffRecord->setCurrentIndex(timer.PowerOffRecord());
}

bool TEnv_ETc_Form::ApplyEnv(QStringList&) {
    return SetEnv_Etc();
}

bool TEnv_ETc_Form::SetEnv_Etc() {
    TEnvSettings& env = m_dm.Env();
    // Index n is cast to enum value n; for example, the third item becomes value 2.
    env.SetDoubleClickPlayType(
        TDoubleClickPlayType(ComboIndex(ComboBox_DoubleClickPlayType, env.DoubleClickPlayType())));
    env.SetSavePlayListRecord(
        TSavePlayListRecord(ComboIndex(ComboBox_SavePlayListRecord, env.SavePlayListRecord())));
    // The delay and action first, so arming counts the chosen time; an unchanged delay does
    // not restart a running count.
    TSleepTimer& timer = m_dm.SleepTimer();
    const auto time = TPowerOffTime(ComboIndex(ComboBox_PowerOffTime, timer.PowerOffTime()));
    if (time != timer.PowerOffTime())
        timer.SetPowerOffTime(time);
    timer.SetPowerOffRecord(
        TPowerOffRecord(ComboIndex(ComboBox_PowerOffRecord, timer.PowerOffRecord())));
    // The switch comes last, after the delay and action are in place.
    timer.SetPowerOff(CheckBox_PowerOff->isChecked());
    return true;
}

void TEnv_ETc_Form::ResetEnv() {
    // Defaults: the first double-click choice and the third position-record choice.
    m_dm.Env().SetDoubleClickPlayType(dcpNo1);
    m_dm.Env().SetSavePlayListRecord(plrNo3);
    TSleepTimer& timer = m_dm.SleepTimer();
    // Unlike apply, reset turns the timer off before it changes the delay and action.
    timer.SetPowerOff(false);
    timer.SetPowerOffTime(otNo1);
    timer.SetPowerOffRecord(ofSystemOff);
}
