/*
 * Modal "resetting" notice that runs a job after a short delay. StartInit centres the notice on
 * the primary screen, arms a 2-second single-shot timer and opens it without blocking. When the
 * timer fires, the stored work runs with the reset flag and the dialog accepts. RunInit does the
 * same but waits in exec until the dialog accepts, then returns whether it was accepted.
 */
#include "options/Env_Init_Form.h"

#include "services/ComponentTranslator.h"
#include "services/TextMark.h"
#include "windows/AppIcon.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TEnv_Init_Form::TEnv_Init_Form(Work work, const Translate& translate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_work(std::move(work)) {
    setObjectName(QStringLiteral("Env_Init_Form"));
    setWindowTitle(N_("소라비 - 초기화"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(SorabiIcon().pixmap(48, 48));
    auto* line1 = new QLabel(N_("환경설정을 초기화 하고 있습니다."), this);
    line1->setObjectName(QStringLiteral("Label1"));
    auto* line2 = new QLabel(N_("잠시만 기다려 주십시오."), this);
    line2->setObjectName(QStringLiteral("Label2"));
    QFont bold = font();
    bold.setBold(true);
    line1->setFont(bold);
    line2->setFont(bold);

    auto* lines = new QVBoxLayout;
    lines->addWidget(line1);
    lines->addWidget(line2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 16, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(picture);
    layout->addLayout(lines);
    ComponentTranslator::TranslateComponent(this, translate);
    // The size is fixed after translation, so the translated text decides it.
    setFixedSize(sizeHint());

    Timer_RunInit.setInterval(2000);
    Timer_RunInit.setSingleShot(true);
    connect(&Timer_RunInit, &QTimer::timeout, this, &TEnv_Init_Form::Timer_RunInitTimer);
}

bool TEnv_Init_Form::RunInit(bool AReset) {
    if (!StartInit(AReset))
        return false;
    return exec() == QDialog::Accepted;
}

bool TEnv_Init_Form::StartInit(bool AReset) {
    // A second start while the notice is showing is refused; RunInit then returns false without
    // waiting.
    if (isVisible())
        return false;
    FReset = AReset;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer_RunInit.start();
    open();
    return true;
}

void TEnv_Init_Form::Timer_RunInitTimer() {
    Timer_RunInit.stop();
    // With no work set, the timer only closes the notice.
    if (m_work)
        m_work(FReset);
    accept();
}
