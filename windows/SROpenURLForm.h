#pragma once

#include "app/AppTypes.h"
#include "services/UrlListFile.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TSRDM;

// The station dialog: the user's station list, an address box, and the buttons that hand the
// chosen stations to the playlist (appending them, or replacing the list and playing). The
// list is written to "User.XML" whenever it changes.
class TSROpenURLForm : public QDialog {
    Q_OBJECT
public:
    explicit TSROpenURLForm(TSRDM& dm, QWidget* parent = nullptr);

    // Does nothing while the dialog shows; else takes the mode and shows the dialog (modal,
    // without blocking the caller).
    void ShowForm(TURLOpenMode AUrlOpenMode);
    TURLOpenMode FormOpenMode() const { return FFormOpenMode; }
    const TUrlItems& Items() const { return m_items; }

    QLineEdit* UrlEdit() const { return EditBox_Url; }
    QTreeWidget* UrlList() const { return ListView_Urls; }
    QPushButton* OpenButton() const { return Button_Open; }
    QPushButton* CloseButton() const { return Button_Close; }
    QPushButton* AddButton() const { return Button_Add; }
    QPushButton* DeleteButton() const { return Button_Delete; }
    QPushButton* DefaultButton() const { return Button_Default; }

private:
    void Button_OpenClick();
    void Button_AddClick();
    void Button_DeleteClick();
    void Button_DefaultClick();
    void ListView_UrlsSelectItem();
    void FillList();
    void ListChanged();

    TSRDM& m_dm;
    TURLOpenMode FFormOpenMode = umOpen;
    TUrlItems m_items;
    QGroupBox* GroupBox_Input = nullptr;
    QGroupBox* GroupBox_List = nullptr;
    QLineEdit* EditBox_Url = nullptr;
    QTreeWidget* ListView_Urls = nullptr;
    QPushButton* Button_Open = nullptr;
    QPushButton* Button_Close = nullptr;
    QPushButton* Button_Add = nullptr;
    QPushButton* Button_Delete = nullptr;
    QPushButton* Button_Default = nullptr;
};
