#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QPushButton;
class TEnvPage;
class TEnv_Init_Form;
class TSRDM;

// The page kinds of the options dialog, in their fixed order.
enum TEnvFormType : std::uint8_t {
    ftBasic,
    ftEtc,
    ftFile,
    ftHotkey,
    ftTitle,
    ftUpdate,
    ftSkinInfo
};

// "환경설정": seven pages chosen from a side bar. OK applies the pages visited since the
// dialog opened, in a fixed order; a page or every setting can be put back to its defaults.
// Created hidden at start-up, shown and closed through the window layout (frEnv).
class TSREnvForm : public QDialog {
    Q_OBJECT
public:
    explicit TSREnvForm(TSRDM& dm, QWidget* parent = nullptr);
    ~TSREnvForm() override;

    // What a press and release on the page's side-bar label do.
    void ChoosePage(TEnvFormType type);
    TEnvFormType EnvNowForm() const { return FEnvNowForm; }
    // The page when it was opened once, else nullptr.
    TEnvPage* Page(TEnvFormType type) const;

    // The buttons along the bottom.
    void ResetAllClick();  // "전체 초기화"
    void ResetPageClick(); // "페이지 초기화"
    void OKClick();        // "확인"

Q_SIGNALS:
    // The full reset finished and the dialog closed.
    void resetAllFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateSideBar();
    void CreateButtons();
    QLabel* AddSideLabel(const char* name, const QString& caption, int top, int tag);
    void HighlightLabel(QLabel* label);
    void OpenPage(TEnvFormType type);
    TEnvPage* CreatePage(TEnvFormType type);
    void ShowHotKeyConflicts(const QStringList& rows);

    TSRDM& m_dm;
    QWidget* Panel_Main = nullptr;
    QWidget* Image_SelBar = nullptr;
    QLabel* FPrevObject = nullptr;
    TEnvFormType FEnvNowForm = ftBasic;
    std::array<QLabel*, 7> m_labels{};
    std::array<QPointer<TEnvPage>, 7> m_pages{};
    TEnv_Init_Form* m_initForm = nullptr;
};
