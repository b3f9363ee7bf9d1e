#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QFont;
class QLabel;
class TSkinImage;

// The short message a control window shows in place of its scrolling title after a button or
// a volume step: a label over the title, which hides until the 500 ms are up. A message within
// that time replaces the text but keeps the time, so the first one decides when the title
// returns.
class TButtonMessage : public QObject {
public:
    // The label is made in the title's window, at that place and in that font.
    TButtonMessage(TSkinImage* title, QPoint place, const QFont& font);

    void Show(const QString& text);
    QLabel* Label() const { return lbl_BtnMsg; }
    QTimer& Timer() { return Timer_Msg; }

private:
    void Timer_MsgTimer();

    TSkinImage* m_title;
    QLabel* lbl_BtnMsg;
    QTimer Timer_Msg;
};
