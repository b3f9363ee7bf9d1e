/*
 * Builds the dialog that asks for a station's name and address and passes both to a stored
 * function when the user confirms. ShowAddUrl clears the fields, centres the dialog on the primary
 * screen and opens it without blocking. OK goes through Button_OKClick, which accepts only when
 * neither field is blank. A blank field gets the focus and a non-blocking message instead. The
 * finished handler calls the stored function only on acceptance and clears it either way.
 */
#include "windows/SRAddURLForm.h"

#include "app/SRDM.h"
#include "services/TextMark.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

TSRAddURLForm::TSRAddURLForm(TSRDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("SRAddURLForm"));
    setWindowTitle(N_("추가될 주소를 입력하세요."));
    setFont(QApplication::font("QMessageBox"));
    setFixedSize(411, 101);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEB, 0xE8, 0xD9)); // $D9E8EB
    setPalette(pal);
    setWindowModality(Qt::ApplicationModal);

    Label_Name = new QLabel(N_("이름 : "), this);
    Label_Name->setObjectName(QStringLiteral("Label_Name"));
    Label_Name->setGeometry(8, 11, 44, 15);
    Edit_Name = new QLineEdit(this);
    Edit_Name->setObjectName(QStringLiteral("Edit_Name"));
    Edit_Name->setGeometry(56, 8, 347, 21);
    Label_URL = new QLabel(N_("주소 :"), this);
    Label_URL->setObjectName(QStringLiteral("Label_URL"));
    Label_URL->setGeometry(8, 38, 44, 15);
    Edit_URL = new QLineEdit(this);
    Edit_URL->setObjectName(QStringLiteral("Edit_URL"));
    Edit_URL->setGeometry(56, 35, 347, 21);
    Button_OK = new QPushButton(N_("확인"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(247, 67, 75, 25);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(N_("취소"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setGeometry(328, 67, 75, 25);
    connect(Button_OK, &QPushButton::clicked, this, &TSRAddURLForm::Button_OKClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after every child exists, so the labels and buttons are translated too.
    dm.TranslateComponent(this);

    connect(this, &QDialog::finished, this, [this](int result) {
        // Cleared before the call so that a new ShowAddUrl from inside the callback keeps its own
        // function; on reject the old function is dropped without being called.
        auto done = std::move(m_done);
        m_done = nullptr;
        // The texts go out untrimmed even though the check trims them: "  a " arrives as "  a ".
        if (done && result == QDialog::Accepted)
            done(Edit_Name->text(), Edit_URL->text());
    });
}

void TSRAddURLForm::ShowAddUrl(std::function<void(const QString&, const QString&)> done) {
    // A request made while the dialog is already up is dropped, and its function is never called.
    if (isVisible())
        return;
    m_done = std::move(done);
    Edit_Name->clear();
    Edit_URL->clear();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Edit_Name->setFocus();
    open();
}

void TSRAddURLForm::Message(const QString& text) {
    // Not blocking: the dialog keeps its input and waits for the user to mend it.
    auto* box = new QMessageBox(QMessageBox::Information, m_dm.Title(), m_dm._T(text),
                                QMessageBox::Ok, this);
    // The box deletes itself when closed, so repeated messages do not pile up as children of the
    // dialog.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TSRAddURLForm::Button_OKClick() {
    // A field with only spaces counts as empty. The name is checked first, so when both are blank
    // only the name message shows.
    if (Edit_Name->text().trimmed().isEmpty()) {
        Edit_Name->setFocus();
        return Message(N_("추가될 주소의 이름을 입력하여 주시기 바랍니다."));
    }
    if (Edit_URL->text().trimmed().isEmpty()) {
        Edit_URL->setFocus();
        return Message(N_("주소를 입력하여 주시기 바랍니다."));
    }
    // accept emits finished with Accepted, which runs the handler set up in the constructor.
    accept();
}
