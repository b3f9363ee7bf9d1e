/*
 * Builds the fixed-size white dialog that asks for a preset name and hands the answer to a
 * function stored by ShowForm. ShowForm stores that function, centres the dialog on the primary
 * screen and opens it without blocking. OK and Cancel end the dialog through accept and reject,
 * and the finished handler then calls the function once. Only one request can wait at a time,
 * because ShowForm returns at once while the dialog is visible.
 */
#include "windows/SRAddEQForm.h"

#include "app/SRDM.h"
#include "services/TextMark.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TAddEQForm::TAddEQForm(TSRDM& dm, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AddEQForm"));
    setWindowTitle(N_("소라비-프리셋추가"));
    setFont(QApplication::font("QMessageBox"));
    setFixedSize(259, 85);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setWindowModality(Qt::ApplicationModal);

    Label1 = new QLabel(N_("추가할 이퀄라이저 이름을 설정하여 주십시오."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 8);
    Edit_EQName = new QLineEdit(this);
    Edit_EQName->setObjectName(QStringLiteral("Edit_EQName"));
    Edit_EQName->setGeometry(8, 27, 244, 21);
    Button_OK = new QPushButton(N_("확인"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(53, 54, 75, 25);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(N_("취소"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setGeometry(134, 54, 75, 25);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    dm.TranslateComponent(this);
    // Sized after TranslateComponent, so the label fits the translated text rather than the source
    // text.
    Label1->adjustSize();

    connect(this, &QDialog::finished, this, [this](int result) {
        // The function is moved out and the member cleared before the call, so a callback that
        // calls ShowForm again keeps its new function. A rejected dialog yields an empty string,
        // the same as OK with an empty edit.
        auto done = std::move(m_done);
        m_done = nullptr;
        if (done)
            done(result == QDialog::Accepted ? Edit_EQName->text() : QString());
    });
}

void TAddEQForm::ShowForm(std::function<void(const QString&)> done) {
    if (isVisible())
        return;
    m_done = std::move(done);
    // Centres on the whole geometry of the primary screen; with no primary screen the dialog stays
    // where it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // The edit is not cleared, so the name typed last time shows again.
    Edit_EQName->setFocus();
    open();
}
