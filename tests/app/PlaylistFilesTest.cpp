// Playlist files: the readers against files made by independent tools and hostile input, the
// writers read back, and network lists over a loopback server.
#include "app/PlaylistFiles.h"

#include "app/PlaylistEditor.h"
#include "app/PlaylistModel.h"
#include "services/WebDownload.h"
#include "tests/app/PlaylistFixture.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace PlaylistFiles;

namespace {

const QStringList kExts = PlaylistFixture::musicExtensions();

// Answers GET requests from a table of paths; "/silent" never answers.
class LoopbackHttp : public QObject {
public:
    QHash<QByteArray, QByteArray> bodies;
    int requests = 0;

    LoopbackHttp() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QLatin1String(path));
    }

private:
    void answer(QTcpSocket* socket) {
        const QByteArray request = socket->readAll();
        if (!request.startsWith("GET "))
            return;
        ++requests;
        const QByteArray path = request.mid(4, request.indexOf(' ', 4) - 4);
        if (path == "/silent")
            return;
        if (!bodies.contains(path)) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: "
                          "close\r\n\r\nnot found");
        } else {
            const QByteArray body = bodies.value(path);
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
        }
        socket->disconnectFromHost();
    }
    QTcpServer m_server;
};

class PlaylistFilesTest : public PlaylistFixture {
protected:
    // Text converted by iconv, as another program would have written it.
    QByteArray iconv(const QString& text, const char* to) {
        const QString in = touch(QStringLiteral("iconv-in.txt"), text.toUtf8());
        QByteArray out;
        EXPECT_EQ(sorabi::test::runProgram(QStringLiteral("iconv"),
                                           {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                            QStringLiteral("-t"), QString::fromLatin1(to), in},
                                           &out),
                  0);
        return out;
    }
};

} // namespace

TEST_F(PlaylistFilesTest, SrlLinesInEveryEncodingAndLineEnd) {
    // "똠" and "똘" are among the syllables only CP949 has (not EUC-KR, not IBM 949).
    const QString korean = QStringLiteral("/음악/가요/노래 하나 똠똘.mp3");
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"last line without CR LF", "/a.mp3\r\n/b.mp3", {"/a.mp3", "/b.mp3"}},
        {"LF and CR alone", "/a.mp3\n/b.mp3\r/c.mp3\r\n", {"/a.mp3", "/b.mp3", "/c.mp3"}},
        {"lines kept as they stand",
         "  /a.mp3 \r\n\r\nhttp://x\r\n",
         {"  /a.mp3 ", "", "http://x"}},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + korean.toUtf8() + "\r\n", {korean}},
        {"UTF-8 without a mark", korean.toUtf8() + "\r\n", {korean}},
        {"code page 949 as Windows wrote it",
         iconv(korean + QStringLiteral("\r\n"), "CP949"),
         {korean}},
        {"UTF-16 LE",
         iconv(QStringLiteral("\uFEFF") + korean + QStringLiteral("\r\n"), "UTF-16LE"),
         {korean}},
        {"UTF-16 BE",
         iconv(QStringLiteral("\uFEFF") + korean + QStringLiteral("\r\n"), "UTF-16BE"),
         {korean}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseSrl(c.bytes), c.lines);
    }
}

TEST_F(PlaylistFilesTest, SrlEntriesAreAppendedUncheckedThroughAddMusicFile) {
    touch(QStringLiteral("x.mp3"), {});
    const QString srl = touch(QStringLiteral("list.SRL"), "/nowhere/a.mp3\r\nhttp://r/1\r\n");
    editor.AddMusicFile(dir.filePath(QStringLiteral("x.mp3")));
    EXPECT_EQ(editor.AddMusicFile(srl, 0), 2); // lists always append
    EXPECT_EQ(entries(),
              (QStringList{dir.filePath(QStringLiteral("x.mp3")), QStringLiteral("/nowhere/a.mp3"),
                           QStringLiteral("http://r/1")}));
    EXPECT_EQ(model.data(model.index(1, TPlaylistModel::colFileExist)).toString(),
              QStringLiteral("0"));
}

TEST_F(PlaylistFilesTest, M3uCommentsExtendedLinesAndRelativePaths) {
    const QString folder = dir.path() + QLatin1Char('/');
    const QByteArray extended = "#EXTM3U\r\n#EXTINF:123,Artist - Title\r\n/abs/one.mp3\r\n"
                                "sub/two.mp3\r\n";
    EXPECT_EQ(ParseM3u(extended, folder), (QStringList{QStringLiteral("/abs/one.mp3"),
                                                       folder + QStringLiteral("sub/two.mp3")}));
    const QByteArray odd = "   # a comment after blanks\r\n\r\n  ../up.ogg  \r\n"
                           "file:///music/%ED%95%9C.mp3\r\nhttp://radio/live\r\nC:\\Music\\a.mp3";
    EXPECT_EQ(ParseM3u(odd, folder),
              (QStringList{QDir::cleanPath(dir.path() + QStringLiteral("/../up.ogg")),
                           QStringLiteral("/music/한.mp3"), QStringLiteral("http://radio/live"),
                           QStringLiteral("C:\\Music\\a.mp3")}));
    // A list on the network takes its relative entries from its address.
    EXPECT_EQ(ParseM3u("a.mp3\n", QStringLiteral("http://host/lists/x.m3u")),
              QStringList{QStringLiteral("http://host/lists/a.mp3")});
    // Through AddMusicFile, from the list's own folder whatever the working folder is.
    touch(QStringLiteral("lists/song.mp3"), {});
    const QString m3u = touch(QStringLiteral("lists/rel.m3u"), "#EXTM3U\nsong.mp3\n");
    editor.AddMusicFile(m3u);
    EXPECT_EQ(entries(), QStringList{dir.filePath(QStringLiteral("lists/song.mp3"))});
}

TEST_F(PlaylistFilesTest, PlsIsSortedDeduplicatedAndKeepsOnlyFilesThatExistAndAddresses) {
    const QString b = touch(QStringLiteral("B song.mp3"), {});
    const QString a = touch(QStringLiteral("a song.mp3"), {});
    const auto exists = [](const QString& path) { return QFileInfo(path).isFile(); };
    const QString folder = dir.path() + QLatin1Char('/');
    // Other capitals, a missing file, an address and an existing file: two entries, sorted.
    const QByteArray mixed = "[PlayList]\r\nNUMBEROFENTRIES=3\r\nfile1=/nowhere/gone.mp3\r\n"
                             "FILE2=http://radio.example/live\r\nFile3=" +
                             b.toUtf8() + "\r\nTitle3=ignored\r\nVersion=2\r\n";
    EXPECT_EQ(ParsePls(mixed, folder, exists),
              (QStringList{b, QStringLiteral("http://radio.example/live")}));
    const QByteArray twice = "[playlist]\nnumberofentries=4\nFile1=" + b.toUtf8() +
                             "\nFile2=" + a.toUtf8() + "\nFile3=" + b.toUtf8() +
                             "\nFile4= " + a.toUtf8() + " \n";
    EXPECT_EQ(ParsePls(twice, folder, exists), (QStringList{a, b}));
    // File keys past the count, before the section or with odd digits are not read.
    const QByteArray limits = "File1=" + a.toUtf8() +
                              "\n[playlist]\nNumberOfEntries=1\nFile01=" + b.toUtf8() +
                              "\nFile2=" + b.toUtf8() + "\nFile0=" + a.toUtf8() + "\n";
    EXPECT_EQ(ParsePls(limits, folder, exists), QStringList{a});
    EXPECT_TRUE(
        ParsePls("[playlist]\nNumberOfEntries=-1\nFile0=http://x/\n", folder, exists).isEmpty());
    // A count that is not a number counts as 0: only File0 is read.
    EXPECT_EQ(ParsePls("[playlist]\nNumberOfEntries=lots\nFile0=http://x/\nFile1=http://y/\n",
                       folder, exists),
              QStringList{QStringLiteral("http://x/")});
    // Relative entries are taken from the list's folder.
    EXPECT_EQ(ParsePls("[playlist]\nNumberOfEntries=1\nFile1=a song.mp3\n", folder, exists),
              QStringList{a});
}

TEST_F(PlaylistFilesTest, HostileListsEndQuicklyWithWhatTheyHold) {
    const auto exists = [](const QString& path) { return QFileInfo(path).isFile(); };
    // Two billion entries announced, one present: read once.
    EXPECT_EQ(ParsePls("[playlist]\nNumberOfEntries=2000000000\nFile7=http://x/\n", {}, exists),
              QStringList{QStringLiteral("http://x/")});
    // A 50 MB line between two good ones: the good ones stay.
    QByteArray huge = "/a.mp3\r\n";
    huge += QByteArray(50 << 20, 'x');
    huge += "\r\n/b.mp3\r\n";
    const QString hugeFile = touch(QStringLiteral("huge.srl"), huge);
    EXPECT_EQ(editor.AddMusicFile(hugeFile), 2);
    EXPECT_EQ(model.EntryAt(1), QStringLiteral("/b.mp3"));
    // Binary junk and invalid UTF-8 decode to something without crashing.
    QByteArray junk;
    for (int i = 0; i < 65536; ++i)
        junk += char((i * 7919) & 0xFF);
    for (const char* name : {"junk.srl", "junk.m3u", "junk.pls"})
        editor.AddMusicFile(touch(QString::fromLatin1(name), junk));
    EXPECT_FALSE(ParseSrl("\xC3\x28\xFF\xFE\r\n").isEmpty());
}

TEST_F(PlaylistFilesTest, WrittenListsReadBackTheSameEntries) {
    const QStringList list = {QStringLiteral("/음악/노래 🎵.mp3"), QStringLiteral("http://radio/x"),
                              QStringLiteral("/b.ogg")};
    EXPECT_EQ(ParseSrl(EncodeSrl(list)), list);
    EXPECT_TRUE(EncodeSrl(list).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(EncodeSrl(list).endsWith("/b.ogg\r\n"));
    EXPECT_TRUE(EncodeSrl({}).isEmpty());
    EXPECT_EQ(ParseM3u(EncodeM3u(list), QStringLiteral("/")), list);
    // PLS reads back sorted and only with entries that exist or are addresses.
    EXPECT_EQ(ParsePls(EncodePls(list), {}, [](const QString&) { return true; }),
              (QStringList{QStringLiteral("/b.ogg"), QStringLiteral("/음악/노래 🎵.mp3"),
                           QStringLiteral("http://radio/x")}));
    const QString target = dir.filePath(QStringLiteral("out.m3u"));
    ASSERT_TRUE(SavePlaylistAs(target, list));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("#EXTM3U\r\n"));
    EXPECT_FALSE(SavePlaylistAs(dir.filePath(QStringLiteral("no/such/dir/x.srl")), list));
}

TEST_F(PlaylistFilesTest, NetworkPlsIsFetchedWithinItsLimits) {
    LoopbackHttp http;
    const QString self = http.url("/self.pls");
    http.bodies.insert("/self.pls", "[playlist]\nNumberOfEntries=2\nFile1=" + self.toUtf8() +
                                        "\nFile2=stream.mp3\n");
    http.bodies.insert("/empty", "");
    http.bodies.insert("/big", QByteArray(5 << 20, 'x'));
    const QString urlFolder = dir.filePath(QStringLiteral("Url")) + QLatin1Char('/');
    QDir().mkpath(urlFolder);
    const WebDownload::TLimits limits{1500, qint64(4) << 20};
    QObject context;
    editor.SetDownload(urlFolder, [&](const QString& url, const QString& file, auto done) {
        WebDownload::StartDownload(url, file, &context, std::move(done), limits);
    });
    // The fetch's outcome, waited for the way the program's own event loop would run.
    auto fetch = [&](const QString& address, const QString& file) {
        int outcome = -1;
        WebDownload::StartDownload(
            address, file, &context, [&outcome](bool ok) { outcome = ok; }, limits);
        EXPECT_EQ(outcome, -1); // never answered on the spot
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome != -1; }, 10000));
        return outcome == 1;
    };

    // A list that names itself: its address becomes an entry and is not fetched again.
    EXPECT_EQ(editor.AddMusicFile(self), 0); // its entries come when it has arrived
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.EntryCount() == 2; }, 10000));
    EXPECT_EQ(entries(), (QStringList{self, http.url("/stream.mp3")}));
    EXPECT_EQ(http.requests, 1);
    EXPECT_TRUE(QFileInfo::exists(urlFolder + QStringLiteral("tmpPlsList.pls")));

    const QString file = dir.filePath(QStringLiteral("got"));
    EXPECT_TRUE(fetch(http.url("/empty"), file));
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_FALSE(fetch(http.url("/missing"), file));
    EXPECT_FALSE(fetch(http.url("/big"), file));
    EXPECT_FALSE(fetch(http.url("/silent"), file));
    EXPECT_FALSE(fetch(QStringLiteral("http://127.0.0.1:1/x.pls"), file));
    EXPECT_FALSE(fetch(QStringLiteral("file:///etc/hostname"), file));
    EXPECT_EQ(QFileInfo(file).size(), 0); // failures leave the earlier copy alone
    // A failed fetch adds nothing.
    EXPECT_EQ(editor.AddMusicFile(http.url("/missing.pls")), 0);
    QTest::qWait(300);
    EXPECT_EQ(model.EntryCount(), 2);
}
