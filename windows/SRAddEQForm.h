#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TSRDM;

// The small dialog that asks for the name of a preset to save. It is window-modal and does not
// block: ShowForm hands the answer to a function when the dialog closes.
class TAddEQForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddEQForm(TSRDM& dm, QWidget* parent = nullptr);

    // Shows the dialog; `done` gets the edit's text on OK and an empty text on Cancel. While
    // the dialog is already showing, a second request gets nothing. The text is kept between
    // uses.
    void ShowForm(std::function<void(const QString&)> done);

    QLineEdit* NameEdit() const { return Edit_EQName; }
    QPushButton* OKButton() const { return Button_OK; }
    QPushButton* CancelButton() const { return Button_Cancel; }

private:
    QLineEdit* Edit_EQName = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QLabel* Label1 = nullptr;
    std::function<void(const QString&)> m_done;
};
