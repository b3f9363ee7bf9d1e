/*
 * Shows a short message over a window's title and restores the title after a timer. The label is a
 * sibling of the title in the same parent widget; Show sets the text, hides the title and starts
 * the 500 ms timer if it is not already running, and the timeout hides the label and shows the
 * title again.
 */
#include "windows/ButtonMessage.h"

#include "services/ComponentTranslator.h"
#include "skin/SkinImage.h"

#include <QLabel>

// The object is parented to the title's window, so it is deleted together with that window.
TButtonMessage::TButtonMessage(TSkinImage* title, QPoint place, const QFont& font)
    : QObject(title->parentWidget()), m_title(title),
      lbl_BtnMsg(new QLabel(title->parentWidget())) {
    lbl_BtnMsg->setObjectName(QStringLiteral("lbl_BtnMsg"));
    lbl_BtnMsg->setTextFormat(Qt::PlainText);
    lbl_BtnMsg->setFont(font);
    QPalette pal = lbl_BtnMsg->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Window, QColor(0x04, 0x05, 0x05));
    lbl_BtnMsg->setPalette(pal);
    lbl_BtnMsg->setAutoFillBackground(true);
    lbl_BtnMsg->move(place);
    lbl_BtnMsg->hide();
    // Clicks pass through the label to the controls under it.
    lbl_BtnMsg->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its text is set at run time from already translated hints.
    ComponentTranslator::MarkUntranslated(lbl_BtnMsg, "text");
    Timer_Msg.setInterval(500);
    connect(&Timer_Msg, &QTimer::timeout, this, &TButtonMessage::Timer_MsgTimer);
}

void TButtonMessage::Show(const QString& text) {
    lbl_BtnMsg->setText(text);
    lbl_BtnMsg->adjustSize();
    // The width stops at the title's right edge: with the title at x 10 and 200 wide and the label
    // at x 30, at most 180 pixels remain.
    lbl_BtnMsg->resize(qMin(lbl_BtnMsg->width(), m_title->x() + m_title->width() - lbl_BtnMsg->x()),
                       lbl_BtnMsg->height());
    lbl_BtnMsg->show();
    lbl_BtnMsg->raise();
    m_title->hide();
    if (!Timer_Msg.isActive())
        Timer_Msg.start();
}

void TButtonMessage::Timer_MsgTimer() {
    // Stopping here makes each Show cycle fire the timeout only once.
    Timer_Msg.stop();
    lbl_BtnMsg->hide();
    m_title->show();
}
