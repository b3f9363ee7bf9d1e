// The update check's thread and the usage ping against a loopback server
// (tests/services/update_server.py) for every edge: versions, ratio, order, a resumed
// download, the hash, the file name, the caps, offline, and no server at all.
#include "services/UpdateAnswer.h"
#include "services/UsagePing.h"
#include "services/VersionUpdateThread.h"
#include "services/WebDownload.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using sorabi::test::WaitUntil;

namespace {

// The loopback server and one check against it.
class UpdateCheck : public ::testing::Test {
protected:
    // Starts the Python server on the root folder. Tests write the answer and the files into that
    // folder, and the server logs each request to requests.log there. The server's first output
    // line is its port, so SetUp waits up to 20 s for it and builds base from it; if the line
    // never comes, the ASSERT ends the test before any check runs.
    void SetUp() override {
        QDir().mkpath(root.filePath(QStringLiteral("files")));
        server.start(QStringLiteral("python3"),
                     {sorabi::test::sourcePath(QStringLiteral("tests/services/update_server.py")),
                      root.path()});
        ASSERT_TRUE(WaitUntil([this] { return server.canReadLine(); }, 20000));
        base = QStringLiteral("http://127.0.0.1:%1/")
                   .arg(QString::fromLatin1(server.readLine().trimmed()));
        // 300000 bytes plus "end" make 300003. That is large enough for a resume offset such as
        // 123456 to fall inside the file.
        setup = QByteArray(300000, 'S') + "end";
        WriteFile(root.filePath(QStringLiteral("files/setup.bin")), setup);
    }
    void TearDown() override {
        // The server is killed and awaited so that no process outlives the fixture. The temporary
        // folders are then removed with it.
        server.kill();
        server.waitForFinished();
    }
    // ASSERT_TRUE in a void helper returns only from the helper. If the file fails to open,
    // nothing is written and the calling test goes on.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file reads as an empty array. Requests() therefore gives an empty list when the
    // server logged nothing.
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Sha(const QByteArray& bytes) const {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    // Writes the text the server returns for the update query. Each test sets it before calling
    // Run.
    void Answer(const QString& text) {
        WriteFile(root.filePath(QStringLiteral("answer.txt")), text.toUtf8());
    }
    QString DownloadAnswer(const QString& extra = {}) const {
        return QStringLiteral(
                   "FileVersion=1.0.2.0\nUpdateRatio=100\nInstallURL=%1files/setup.bin\n"
                   "SaveAsName=SorabiSetup.bin\nFileSHA256=%2\nHompageURL=%1page.html\n%3")
            .arg(base, Sha(setup), extra);
    }
    // Each log line is one request. Going by the assertions, its fields are the path, the Range
    // header or "-", and the User-Agent, separated by tabs.
    QStringList Requests() const {
        return QString::fromUtf8(ReadFile(root.filePath(QStringLiteral("requests.log"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Collects what the thread signalled: every abort flag in order, the number of new-version
    // alerts, and the paths of completed downloads.
    struct Outcome {
        QList<TUpdateAbort> aborts;
        int alerts = 0;
        QStringList completed;
    };
    Outcome Run(const QString& serverURL, int r = 0, const WebDownload::TResumeLimits& limits = {},
                bool offline = false) {
        TVersionUpdateThread::TRequest request;
        request.ServerURL = serverURL;
        request.CurrentVersion = QStringLiteral("1.0.1.5");
        request.CacheFolder = CacheFolder();
        // A fixed draw makes the ratio check give the same result on every run.
        request.Random = [r] { return r; };
        request.Limits = limits;
        request.Offline = offline;
        Outcome outcome;
        TVersionUpdateThread thread(request);
        QObject::connect(&thread, &TVersionUpdateThread::OnUpdateAbort, &thread,
                         [&](TUpdateAbort flag, const TUpdateInfo&) { outcome.aborts << flag; });
        QObject::connect(&thread, &TVersionUpdateThread::OnAlertNewVersion, &thread,
                         [&](const TUpdateInfo&) { ++outcome.alerts; });
        QObject::connect(&thread, &TVersionUpdateThread::OnDownloadComplete, &thread,
                         [&](const QString& file) { outcome.completed << file; });
        thread.start();
        EXPECT_TRUE(WaitUntil([&] { return thread.isFinished(); }));
        // The predicate is never true, so this only keeps processing events for 50 ms. Signals
        // queued by the thread reach the lambdas before the outcome is read.
        WaitUntil([] { return false; }, 50); // the queued events
        return outcome;
    }

    // Two folders deep, so "../.." would still land inside the temporary folder.
    QString CacheFolder() const { return cache.filePath(QStringLiteral("a/b")); }
    // Builds the path of a file placed directly in the cache folder "a/b".
    QString Cached(const QString& name) const { return CacheFolder() + QLatin1Char('/') + name; }

    QTemporaryDir root;
    // The cache is kept apart from the served root. A file written outside "a/b" can then be
    // detected within this folder.
    QTemporaryDir cache;
    QProcess server;
    QString base;
    QByteArray setup;
};

// On the full path there is one alert and no abort, and the file is saved under SaveAsName with
// exactly the served bytes. The first request carries the current version. At least three requests
// are expected: the update query, the file and the homepage.
TEST_F(UpdateCheck, NewerVersionDownloadsAndChecksTheHash) {
    Answer(DownloadAnswer());
    const Outcome outcome = Run(base);
    EXPECT_TRUE(outcome.aborts.isEmpty());
    EXPECT_EQ(outcome.alerts, 1);
    ASSERT_EQ(outcome.completed, QStringList{Cached(QStringLiteral("SorabiSetup.bin"))});
    EXPECT_EQ(ReadFile(outcome.completed[0]), setup);
    const QStringList requests = Requests();
    ASSERT_GE(requests.size(), 3);
    EXPECT_EQ(requests[0], QStringLiteral("/update/sorabi/?version=1.0.1.5\t-\tVersionUpdate/1.0"));
    EXPECT_TRUE(requests.contains(QStringLiteral("/page.html\t-\tVersionUpdate/1.0")));
}

// Each row must stop with exactly one abort and no alert. The rows cover an equal version, an
// older one, a draw of 1 against ratio 0, and an empty answer.
TEST_F(UpdateCheck, EqualOlderRatioAndAskStopBeforeAnyDownload) {
    const struct {
        QString answer;
        int r;
        TUpdateAbort abort;
    } table[] = {
        {QStringLiteral("FileVersion=1.0.1.5\nUpdateRatio=100"), 0, uaVersion},
        {QStringLiteral("FileVersion=0.9.9.9\nUpdateRatio=100"), 0, uaVersion},
        {QStringLiteral("FileVersion=2.0.0.0\nUpdateRatio=0"), 1, uaRatio},
        {QString(), 0, uaEmpty},
    };
    for (const auto& row : table) {
        Answer(row.answer);
        const Outcome outcome = Run(base, row.r);
        EXPECT_EQ(outcome.aborts, QList<TUpdateAbort>{row.abort}) << row.answer.toStdString();
        EXPECT_EQ(outcome.alerts, 0);
    }
    // "UpdateOrder" 0: told, never downloaded.
    Answer(DownloadAnswer(QStringLiteral("UpdateOrder=0")));
    // UpdateOrder 0 still raises the alert, but no path under /files/ is ever requested.
    const Outcome ask = Run(base);
    EXPECT_EQ(ask.alerts, 1);
    EXPECT_TRUE(ask.completed.isEmpty());
    for (const QString& line : Requests())
        EXPECT_FALSE(line.startsWith(QLatin1String("/files/"))) << line.toStdString();
}

// A 123456-byte prefix already in the cache makes the thread send "bytes=123456-" and finish the
// file. On the second run the old log is removed and the file is already whole, so it is reported
// complete without any Range header.
TEST_F(UpdateCheck, APartialDownloadIsResumedWithARange) {
    Answer(DownloadAnswer());
    QDir().mkpath(CacheFolder());
    WriteFile(Cached(QStringLiteral("SorabiSetup.bin")), setup.left(123456));
    const Outcome outcome = Run(base);
    ASSERT_EQ(outcome.completed.size(), 1);
    EXPECT_EQ(ReadFile(outcome.completed[0]), setup);
    EXPECT_TRUE(
        Requests().contains(QStringLiteral("/files/setup.bin\tbytes=123456-\tVersionUpdate/1.0")))
        << Requests().join(QLatin1Char('|')).toStdString();
    // A file already whole is not fetched again.
    QFile::remove(root.filePath(QStringLiteral("requests.log")));
    EXPECT_EQ(Run(base).completed.size(), 1);
    for (const QString& line : Requests())
        EXPECT_FALSE(line.contains(QLatin1String("bytes="))) << line.toStdString();
}

// The norange path answers the Range request with the whole body. The saved file must still equal
// setup, and not the 1000-byte prefix followed by the full file.
TEST_F(UpdateCheck, AServerIgnoringTheRangeSendsTheWholeFileAgain) {
    Answer(DownloadAnswer().replace(QStringLiteral("files/setup.bin"),
                                    QStringLiteral("norange/setup.bin")));
    QDir().mkpath(CacheFolder());
    WriteFile(Cached(QStringLiteral("SorabiSetup.bin")), setup.left(1000));
    const Outcome outcome = Run(base);
    ASSERT_EQ(outcome.completed.size(), 1);
    EXPECT_EQ(ReadFile(outcome.completed[0]), setup);
}

// A hash of 64 zeros does not match the body. The alert is still raised, but nothing is completed
// and the cached file is deleted.
TEST_F(UpdateCheck, WrongOrMissingHashOffersNothing) {
    Answer(DownloadAnswer().replace(Sha(setup), QString(64, QLatin1Char('0'))));
    Outcome outcome = Run(base);
    EXPECT_EQ(outcome.alerts, 1);
    EXPECT_TRUE(outcome.completed.isEmpty());
    EXPECT_FALSE(QFile::exists(Cached(QStringLiteral("SorabiSetup.bin"))));
    // No hash line: nothing is even fetched.
    Answer(DownloadAnswer().replace(QStringLiteral("FileSHA256="), QStringLiteral("Other=")));
    // The log is cleared so that only the second run's requests are checked. Without a FileSHA256
    // line, no /files/ request is made at all.
    QFile::remove(root.filePath(QStringLiteral("requests.log")));
    outcome = Run(base);
    EXPECT_TRUE(outcome.completed.isEmpty());
    for (const QString& line : Requests())
        EXPECT_FALSE(line.startsWith(QLatin1String("/files/"))) << line.toStdString();
}

// From the cache folder "a/b", "../../x" would reach cache/x and "../x" would reach cache/a/x.
// Neither may exist, because the name is reduced to "x" inside "a/b".
TEST_F(UpdateCheck, SaveAsNameStaysInTheCacheFolder) {
    Answer(DownloadAnswer().replace(QStringLiteral("SaveAsName=SorabiSetup.bin"),
                                    QStringLiteral("SaveAsName=../../x")));
    const Outcome outcome = Run(base);
    EXPECT_EQ(outcome.completed, QStringList{Cached(QStringLiteral("x"))});
    EXPECT_FALSE(QFile::exists(cache.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(cache.filePath(QStringLiteral("a/x"))));
    // No name: a fresh "~" file in the cache folder.
    Answer(DownloadAnswer().replace(QStringLiteral("SaveAsName=SorabiSetup.bin"), QString()));
    // With an empty SaveAsName the file gets a generated name starting with "~" in the cache
    // folder.
    const Outcome fresh = Run(base);
    ASSERT_EQ(fresh.completed.size(), 1);
    EXPECT_TRUE(fresh.completed[0].startsWith(Cached(QStringLiteral("~"))));
}

// "endless" never finishes its body, so maxBytes of 1 MiB stops it with no completion and at most
// 1 MiB on disk. "trickle" is stopped by totalMs of 1500; maxBytes stays set for that run too.
TEST_F(UpdateCheck, EndlessAndSlowBodiesStopAtTheCaps) {
    Answer(DownloadAnswer().replace(QStringLiteral("files/setup.bin"), QStringLiteral("endless")));
    WebDownload::TResumeLimits limits;
    limits.maxBytes = 1 << 20;
    EXPECT_TRUE(Run(base, 0, limits).completed.isEmpty());
    EXPECT_LE(QFileInfo(Cached(QStringLiteral("SorabiSetup.bin"))).size(), 1 << 20);
    Answer(DownloadAnswer().replace(QStringLiteral("files/setup.bin"), QStringLiteral("trickle")));
    limits.totalMs = 1500;
    EXPECT_TRUE(Run(base, 0, limits).completed.isEmpty());
}

// When offline, the thread reports uaOffline, raises no alert and logs no request.
TEST_F(UpdateCheck, OfflineStopsBeforeAnyRequest) {
    Answer(DownloadAnswer());
    const Outcome outcome = Run(base, 0, {}, true);
    EXPECT_EQ(outcome.aborts, QList<TUpdateAbort>{uaOffline});
    EXPECT_EQ(outcome.alerts, 0);
    EXPECT_TRUE(Requests().isEmpty());
}

// An empty server address gives no abort and no alert. The usage ping with an empty base gets 500
// ms to act and must still leave the log empty.
TEST_F(UpdateCheck, NoServerAddressMeansNoConnectionAtAll) {
    Answer(DownloadAnswer());
    const Outcome outcome = Run(QString());
    EXPECT_TRUE(outcome.aborts.isEmpty());
    EXPECT_EQ(outcome.alerts, 0);
    QObject context;
    UsagePing::Ping(QString(), 3, &context);
    WaitUntil([] { return false; }, 500);
    EXPECT_TRUE(Requests().isEmpty());
}

// PingURL adds "/" to the base when it is missing, then appends "_counter/ins.asp". A count of 3
// gives mode E and 0 gives mode I. A count of 4 gives an empty string, so no address is built.
TEST_F(UpdateCheck, UsagePingAsksTheCounterOnce) {
    EXPECT_EQ(UsagePing::PingURL(QStringLiteral("http://h/base"), 3),
              QStringLiteral("http://h/base/_counter/ins.asp?mode=E&part=1"));
    EXPECT_EQ(UsagePing::PingURL(QStringLiteral("http://h/"), 0),
              QStringLiteral("http://h/_counter/ins.asp?mode=I&part=1"));
    EXPECT_TRUE(UsagePing::PingURL(QStringLiteral("http://h/"), 4).isEmpty());
    QObject context;
    UsagePing::Ping(base, 3, &context);
    ASSERT_TRUE(WaitUntil([&] { return !Requests().isEmpty(); }, 10000));
    EXPECT_TRUE(Requests()[0].startsWith(QLatin1String("/_counter/ins.asp?mode=E&part=1\t")));
}

// The probe the downloads share: an answer below 400 opens, anything else does not.
TEST_F(UpdateCheck, ProbeTellsWhetherAnAddressOpens) {
    // page.html goes into the served root. The other rows use a missing path, a non-HTTP scheme
    // and port 1 on loopback.
    WriteFile(root.filePath(QStringLiteral("page.html")), "<p>page</p>");
    const struct {
        QString address;
        bool opens;
    } table[] = {
        {base + QStringLiteral("page.html"), true},
        {base + QStringLiteral("not-here"), false},
        {QStringLiteral("ftp://127.0.0.1/x"), false},
        {QStringLiteral("http://127.0.0.1:1/"), false},
    };
    for (const auto& row : table) {
        QObject context;
        int answers = 0;
        // opened starts as the opposite of the expected value, so the check passes only if the
        // callback set it.
        bool opened = !row.opens;
        WebDownload::StartProbe(row.address, &context, [&](bool ok) {
            ++answers;
            opened = ok;
        });
        ASSERT_TRUE(WaitUntil([&] { return answers > 0; }, 20000)) << row.address.toStdString();
        // After the first answer, 50 more ms of events give a second callback the chance to show
        // up; answers must stay at 1.
        WaitUntil([] { return false; }, 50);
        EXPECT_EQ(answers, 1) << row.address.toStdString();
        EXPECT_EQ(opened, row.opens) << row.address.toStdString();
    }
}

} // namespace
