#pragma once

#include "services/UpdateAnswer.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextBrowser;
class TSRDM;
class TVersionUpdateThread;

// The update window: hidden for the whole run and shown at most once, when the check has
// downloaded a setup program whose hash the server named, unless the user asked not to see
// it for a week. Its page is the server's home page as plain rich text: nothing it links is
// loaded, links open in the user's browser.
class TfrmVersionCheck : public QDialog {
    Q_OBJECT
public:
    struct TOptions {
        std::function<void()> quit;   // ends the player after the setup was opened
        QString cacheFolder;          // empty: our cache folder
        std::function<int()> random;  // for tests; empty: random
        std::function<QDate()> today; // for tests; empty: the current date
    };
    // Starts the check when the update notice is on and a server is set.
    TfrmVersionCheck(TSRDM& dm, TOptions options, QWidget* parent = nullptr);
    ~TfrmVersionCheck() override;

    // The date as the snooze setting stores it.
    static QString ShortDateText(const QDate& date);

    TVersionUpdateThread* Updater() const { return m_updater; }
    QString SetupFile() const { return m_setupFile; }
    QString HompageURL() const { return m_hompageURL; }
    QString DownloadURL() const { return m_downloadURL; }
    QLabel* NewVersionLabel() const { return lbNewVersion; }
    QLabel* CurrentVersionLabel() const { return lbCurrentVersion; }
    QCheckBox* AskWeekBox() const { return cbAskWeek; }
    QPushButton* UpdateButton() const { return btnUpdate; }
    QPushButton* CloseButton() const { return btnClose; }
    QTextBrowser* Web() const { return FWeb; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AlertNewVersion(const TUpdateInfo& info);
    void DownloadComplete(const QString& localFile);
    void UpdateAbort(TUpdateAbort flag, const TUpdateInfo& info);
    void cbAskWeekClick(bool checked);
    void btnUpdateClick();
    QDate Today() const;

    TSRDM& m_dm;
    TOptions m_options;
    TVersionUpdateThread* m_updater = nullptr; // a child; the check runs once per start
    QString m_setupFile;
    QString m_hompageURL = QStringLiteral("about:blank");
    QString m_downloadURL;
    QString m_pageHtml;
    QFrame* Panel1 = nullptr;
    QTextBrowser* FWeb = nullptr;
    QLabel* lbNewVersion = nullptr;
    QLabel* lbCurrentVersion = nullptr;
    QLabel* lbHompage = nullptr;
    QCheckBox* cbAskWeek = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnClose = nullptr;
};
