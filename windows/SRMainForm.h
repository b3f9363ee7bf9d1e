#pragma once

#include <QWidget>

class TSRDM;

// The player's main window. Until the skinned window exists this is a plain window with the
// program's title; it already carries what start-up and shutdown rely on.
class TSRMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TSRMainForm(TSRDM& dm, QWidget* parent = nullptr);

Q_SIGNALS:
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TSRDM& m_dm;
    bool m_shownOnce = false;
};
