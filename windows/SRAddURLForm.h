#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TSRDM;

// Asks for the name and address of a new station. Modal but not blocking: ShowAddUrl hands
// the two texts, as typed, to a function when the user confirms; Cancel and Esc give nothing.
class TSRAddURLForm : public QDialog {
    Q_OBJECT
public:
    explicit TSRAddURLForm(TSRDM& dm, QWidget* parent = nullptr);

    // Clears both fields and shows the dialog.
    void ShowAddUrl(std::function<void(const QString& AName, const QString& AUrl)> done);

    QLineEdit* NameEdit() const { return Edit_Name; }
    QLineEdit* UrlEdit() const { return Edit_URL; }
    QPushButton* OKButton() const { return Button_OK; }
    QPushButton* CancelButton() const { return Button_Cancel; }

private:
    void Button_OKClick();
    void Message(const QString& text);

    TSRDM& m_dm;
    QLabel* Label_Name = nullptr;
    QLabel* Label_URL = nullptr;
    QLineEdit* Edit_Name = nullptr;
    QLineEdit* Edit_URL = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
    std::function<void(const QString&, const QString&)> m_done;
};
