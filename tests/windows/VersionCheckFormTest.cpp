// The update window against the real data module and a loopback update server: shown once a
// checked download is complete, hidden while snoozed, the page shown without loading what it
// links, the snooze box, and no check at all without a server or with the notice off.
#include "windows/VersionCheckForm.h"

#include "app/SRDM.h"
#include "services/VersionUpdateThread.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using sorabi::test::WaitUntil;

namespace {

// Each test gets a fresh root folder served over loopback by a Python script, a data module whose
// settings database lives in that root, and a cache folder for downloads; tests build the form
// themselves through Create.
class VersionCheckForm : public ::testing::Test {
protected:
    // The server prints its port as its first output line, and the test waits up to 20 s for it;
    // the answer's FileSHA256 is computed from the same 5000 bytes written as setup.bin, so the
    // form's check of the download can pass.
    void SetUp() override {
        QDir().mkpath(root.filePath(QStringLiteral("files")));
        server.start(QStringLiteral("python3"),
                     {sorabi::test::sourcePath(QStringLiteral("tests/services/update_server.py")),
                      root.path()});
        ASSERT_TRUE(WaitUntil([this] { return server.canReadLine(); }, 20000));
        base = QStringLiteral("http://127.0.0.1:%1/")
                   .arg(QString::fromLatin1(server.readLine().trimmed()));
        const QByteArray setup(5000, 'S');
        Write(QStringLiteral("files/setup.bin"), setup);
        // The page points its image at this same server so a fetch would show in requests.log, and
        // it adds an outside link and a script, all of which the form must leave alone.
        Write(QStringLiteral("page.html"),
              "<html><body><p>새 버전 <b>2.0</b></p><img src=\"" + base.toUtf8() +
                  "image.png\"><a href=\"http://example.invalid/\">link</a>"
                  "<script>alert(1)</script></body></html>");
        Write(
            QStringLiteral("answer.txt"),
            QStringLiteral("FileVersion=99.0.0.0\nUpdateRatio=100\nInstallURL=%1files/setup.bin\n"
                           "SaveAsName=setup.bin\nHompageURL=%1page.html\nFileSHA256=%2\n")
                .arg(base, QString::fromLatin1(
                               QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex()))
                .toUtf8());
        // The update notice is on and the server URL is the loopback base, so creating the form
        // starts a check unless a test changes these first.
        TSRDM::Options options;
        options.settingsPath = root.filePath(QStringLiteral("settings.db"));
        options.programFolder = sorabi::test::buildPath(QString());
        dm = std::make_unique<TSRDM>(options);
        dm->DataModuleCreate();
        dm->Env().SetUpdateInform(true);
        dm->Env().SetServerURL(base);
    }
    // The form goes before the data module because it was built on a reference to *dm; the server
    // is then killed and reaped.
    void TearDown() override {
        form.reset();
        dm.reset();
        server.kill();
        server.waitForFinished();
    }
    // The assertion only leaves this helper on failure, not the test.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Returns an empty string when no log exists, which is what NoServerOrNoNoticeAsksNothing
    // expects when no request was made.
    QString Requests() const {
        QFile file(root.filePath(QStringLiteral("requests.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The quit callback only counts calls, so tests can check that closing the window does not
    // quit.
    void Create() {
        form = std::make_unique<TfrmVersionCheck>(
            *dm,
            TfrmVersionCheck::TOptions{[this] { ++quits; }, cache.path(), [] { return 0; }, {}});
    }
    // True once there is no updater or it has finished; the second wait can never succeed, so it
    // simply lets 100 ms of queued events run before the caller checks the result.
    bool CheckEnded() {
        return WaitUntil([this] { return !form->Updater() || form->Updater()->isFinished(); }) &&
               !WaitUntil([] { return false; }, 100);
    }

    QTemporaryDir root;
    QTemporaryDir cache;
    QProcess server;
    QString base;
    std::unique_ptr<TSRDM> dm;
    std::unique_ptr<TfrmVersionCheck> form;
    int quits = 0;
};

TEST_F(VersionCheckForm, ShowsOnceTheCheckedSetupIsThere) {
    Create();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" Velora Update"));
    EXPECT_EQ(form->size(), QSize(500, 400));
    ASSERT_TRUE(WaitUntil([this] { return form->isVisible(); }));
    EXPECT_TRUE(form->UpdateButton()->isVisible());
    EXPECT_EQ(form->UpdateButton()->text(), dm->_T(QStringLiteral("업데이트 설치")));
    // The download lands in the cache folder under the answer's SaveAsName.
    EXPECT_EQ(form->SetupFile(), cache.filePath(QStringLiteral("setup.bin")));
    EXPECT_EQ(form->NewVersionLabel()->text(), QStringLiteral("99.0.0.0"));
    EXPECT_EQ(form->HompageURL(), base + QStringLiteral("page.html"));
    ASSERT_TRUE(form->Web());
    EXPECT_TRUE(form->Web()->toPlainText().contains(QStringLiteral("새 버전 2.0")));
    // Nothing the page names was fetched, and its script is not run or shown as a page part.
    WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(Requests().contains(QStringLiteral("image.png"))) << Requests().toStdString();
    EXPECT_FALSE(form->Web()->openLinks());
    if (const QString shots = qEnvironmentVariable("SORABI_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(shots + QStringLiteral("/version_check_form.png"));

    // The week box while shown stores the snooze date.
    form->AskWeekBox()->click();
    EXPECT_EQ(dm->Env().Update(), TfrmVersionCheck::ShortDateText(QDate::currentDate().addDays(7)));
    form->AskWeekBox()->click();
    EXPECT_EQ(dm->Env().Update(), TfrmVersionCheck::ShortDateText(QDate::currentDate()));
    form->CloseButton()->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(quits, 0);
}

// With a snooze date 3 days ahead the box starts checked and the download still completes, but the
// window must stay hidden after the check ends.
TEST_F(VersionCheckForm, TheSnoozeDateKeepsItHidden) {
    dm->Env().SetUpdate(TfrmVersionCheck::ShortDateText(QDate::currentDate().addDays(3)));
    Create();
    EXPECT_TRUE(form->AskWeekBox()->isChecked());
    ASSERT_TRUE(WaitUntil([this] { return !form->SetupFile().isEmpty(); }));
    ASSERT_TRUE(CheckEnded());
    EXPECT_FALSE(form->isVisible());
}

// Covers two cases, each with a new form: no server URL, then a server URL with the notice turned
// off; neither may create an updater.
TEST_F(VersionCheckForm, NoServerOrNoNoticeAsksNothing) {
    dm->Env().SetServerURL(QString());
    Create();
    EXPECT_EQ(form->Updater(), nullptr);
    form.reset();
    dm->Env().SetServerURL(base);
    dm->Env().SetUpdateInform(false);
    Create();
    EXPECT_EQ(form->Updater(), nullptr);
    // A 500 ms pause so any stray request would reach the log before it is read.
    WaitUntil([] { return false; }, 500);
    EXPECT_TRUE(Requests().isEmpty()) << Requests().toStdString();
}

} // namespace
