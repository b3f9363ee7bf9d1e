/*
 * Builds a fixed-size update dialog and, when update notices are on and a server is set, starts a
 * background check whose signals fill it in. AlertNewVersion and UpdateAbort store the version and
 * homepage. DownloadComplete keeps the setup path, reveals the install button and shows the dialog
 * unless the snooze date lies ahead. The page browser is made on the first show, and the install
 * button asks before opening the setup and calling the quit callback. The snooze box writes a date
 * string to the settings, and those strings are compared as text.
 */
#include "windows/VersionCheckForm.h"

#include "app/CommandLine.h"
#include "app/SRDM.h"
#include "services/TextMark.h"
#include "services/VersionUpdateThread.h"
#include "services/WebAddress.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>

namespace {

// A page browser that loads nothing: no pictures, no style sheets, no other pages.
class TPlainPageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // Every resource request returns an empty value, so images, style sheets and linked pages are
    // never fetched.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QLabel* makeLabel(const QString& text, const char* name, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    return label;
}

} // namespace

TfrmVersionCheck::TfrmVersionCheck(TSRDM& dm, TOptions options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_dm(dm), m_options(std::move(options)) {
    setObjectName(QStringLiteral("frmVersionCheck"));
    setWindowTitle(QStringLiteral(" Velora Update"));
    setFont(QApplication::font("QMessageBox"));
    setFixedSize(500, 400);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(10, 10, 480, 273);
    Panel1->setAutoFillBackground(true);
    // The panel paints its own white background behind the page browser that is placed in it on
    // the first show.
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    makeLabel(QStringLiteral("New Version :"), "Label1", this, 20, 294);
    lbNewVersion = makeLabel(QStringLiteral("1.0.0.0"), "lbNewVersion", this, 130, 294);
    makeLabel(QStringLiteral("Current Version :"), "Label2", this, 20, 314);
    lbCurrentVersion = makeLabel(QStringLiteral("1.0.0.0"), "lbCurrentVersion", this, 130, 314);
    lbHompage = new QLabel(this);
    lbHompage->setObjectName(QStringLiteral("lbHompage"));
    lbHompage->setGeometry(20, 336, 460, 18);
    lbHompage->setTextFormat(Qt::PlainText);
    lbHompage->setCursor(Qt::PointingHandCursor);
    lbHompage->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    lbHompage->setText(m_dm.Env().ServerURL());
    // The homepage label is filtered here so a click can open its text as an address.
    lbHompage->installEventFilter(this);
    cbAskWeek = new QCheckBox(N_("일주일 동안 표시하지 않음"), this);
    cbAskWeek->setObjectName(QStringLiteral("cbAskWeek"));
    cbAskWeek->setGeometry(20, 366, 250, 22);
    btnUpdate = new QPushButton(N_("업데이트 설치"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setGeometry(290, 364, 110, 25);
    btnUpdate->hide();
    btnClose = new QPushButton(N_("닫기"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(410, 364, 80, 25);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmVersionCheck::btnUpdateClick);
    connect(cbAskWeek, &QCheckBox::clicked, this, &TfrmVersionCheck::cbAskWeekClick);
    dm.TranslateComponent(this);

    TEnvSettings& env = m_dm.Env();
    const QString server = env.ServerURL();
    // Without the notice or a server, no checker is made and m_updater stays null, so no download
    // can ever show the dialog.
    if (!env.UpdateInform() || server.isEmpty())
        return;
    const QString current = VersionText();
    lbCurrentVersion->setText(current);
    TVersionUpdateThread::TRequest request;
    request.ServerURL = server;
    request.CurrentVersion = current;
    // An empty cache folder option falls back to an update subfolder under the generic cache
    // location.
    request.CacheFolder =
        m_options.cacheFolder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                  QStringLiteral("/sorabi/update")
            : m_options.cacheFolder;
    request.Random = m_options.random;
    request.Offline = TVersionUpdateThread::DesktopOffline();
    m_updater = new TVersionUpdateThread(std::move(request), this);
    connect(m_updater, &TVersionUpdateThread::OnAlertNewVersion, this,
            &TfrmVersionCheck::AlertNewVersion);
    connect(m_updater, &TVersionUpdateThread::OnDownloadComplete, this,
            &TfrmVersionCheck::DownloadComplete);
    connect(m_updater, &TVersionUpdateThread::OnUpdateAbort, this, &TfrmVersionCheck::UpdateAbort);
    // yyyy-MM-dd strings sort the way dates do, so the box starts checked only while the stored
    // snooze date is later than today.
    cbAskWeek->setChecked(ShortDateText(Today()) < env.Update());
    m_updater->start();
}

TfrmVersionCheck::~TfrmVersionCheck() {
    delete m_updater; // stops a check still running before the window goes
}

QString TfrmVersionCheck::ShortDateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate TfrmVersionCheck::Today() const {
    return m_options.today ? m_options.today() : QDate::currentDate();
}

// An aborted check still records the offered version and homepage, but not the page text or the
// download address.
void TfrmVersionCheck::UpdateAbort(TUpdateAbort, const TUpdateInfo& info) {
    lbNewVersion->setText(info.FileVersion);
    m_hompageURL = info.HompageURL;
}

void TfrmVersionCheck::AlertNewVersion(const TUpdateInfo& info) {
    lbNewVersion->setText(info.FileVersion);
    m_hompageURL = info.HompageURL;
    m_pageHtml = info.PageHtml;
    m_downloadURL = info.InstallURL;
}

void TfrmVersionCheck::DownloadComplete(const QString& localFile) {
    m_setupFile = localFile;
    btnUpdate->show();
    const QString week = m_dm.Env().Update();
    // The dialog appears only when the stored date is today or earlier, centred on the primary
    // screen. A later date keeps it hidden, though the install button has already been made
    // visible.
    if (week <= ShortDateText(Today())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
        show();
    }
}

void TfrmVersionCheck::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The browser is built only once; later shows keep the same browser and page.
    if (FWeb)
        return;
    FWeb = new TPlainPageBrowser(Panel1);
    FWeb->setObjectName(QStringLiteral("FWeb"));
    // Two pixels of overhang on each side push the browser's frame outside the panel's visible
    // area.
    FWeb->setGeometry(-2, -2, Panel1->width() + 4, Panel1->height() + 4);
    FWeb->setOpenLinks(false);
    connect(FWeb, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (IsWebAddress(url))
            QDesktopServices::openUrl(url);
    });
    // The page text is set only after a reply has replaced the default about:blank homepage.
    if (m_hompageURL != QLatin1String("about:blank"))
        FWeb->setHtml(m_pageHtml);
    FWeb->show();
}

bool TfrmVersionCheck::eventFilter(QObject* watched, QEvent* event) {
    // Clicks on the homepage label are handled only once the browser exists, that is, after the
    // first show. The release is consumed even when the text is not a web address.
    if (watched == lbHompage && event->type() == QEvent::MouseButtonRelease && FWeb) {
        const QUrl url(lbHompage->text());
        if (IsWebAddress(url))
            QDesktopServices::openUrl(url);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVersionCheck::cbAskWeekClick(bool checked) {
    // Only clicks on the shown dialog write the snooze. A checked box stores today plus 7 days; an
    // unchecked box stores today, which the next download's check treats as not snoozed.
    if (!isVisible())
        return;
    m_dm.Env().SetUpdate(ShortDateText(checked ? Today().addDays(7) : Today()));
}

void TfrmVersionCheck::btnUpdateClick() {
    // A setup file that has vanished closes the dialog without asking.
    if (!QFile::exists(m_setupFile))
        return void(close());
    // Opened by the desktop's handler for its type, and only when the user says so.
    auto* box = new QMessageBox(QMessageBox::Question, m_dm.Title(),
                                m_dm._T(N_("새 버전을 설치하시겠습니까?")) + QLatin1Char('\n') +
                                    m_setupFile,
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Any answer closes the dialog. Only Yes opens the setup through the desktop and then calls
    // the quit callback, when one was given.
    connect(box, &QMessageBox::finished, this, [this](int result) {
        close();
        if (result != QMessageBox::Yes)
            return;
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_setupFile));
        if (m_options.quit)
            m_options.quit();
    });
    box->open();
}
