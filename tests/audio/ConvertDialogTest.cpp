// The "MP3 -> WAV" command around the conversion: its three messages, the save dialog's
// caption and filter, the progress window while it runs, and a target that cannot be written.
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"
#include "windows/MusicConverter.h"
#include "windows/SRDecodeForm.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

struct Recorder {
    QStringList messages;
    QList<bool> errors;
    QString caption, filter, answer;
    int asked = 0;
};

void Wire(TMusicConverter& c, Recorder& r) {
    c.SetShowMessage([&r](QWidget*, const QString& text, bool error) {
        r.messages << text;
        r.errors << error;
    });
    c.SetChooseTarget([&r](QWidget*, const QString& caption, const QString& filter) {
        ++r.asked;
        r.caption = caption;
        r.filter = filter;
        return r.answer;
    });
}

// Stands in for the catalogue: marks every text so the test sees it went through.
QString Mark(const QString& s) {
    return QStringLiteral("[") + s + QStringLiteral("]");
}

TEST(ConvertDialog, RefusalsAndCancel) {
    TMyMPlayer player;
    TMusicConverter converter(player, Mark);
    Recorder r;
    Wire(converter, r);
    converter.ConvertMusicFile(QString());
    converter.ConvertMusicFile(QStringLiteral("/music/a.wav"));
    converter.ConvertMusicFile(QStringLiteral("/music/a.ogg"));
    converter.ConvertMusicFile(QStringLiteral("/music/a.flac"));
    EXPECT_EQ(r.messages,
              (QStringList{QStringLiteral("[현재 플레이 중인 음원 파일이 없습니다.]"),
                           QStringLiteral("[선택된 음원 파일은 변환할 수 없습니다.]"),
                           QStringLiteral("[선택된 음원 파일은 변환할 수 없습니다.]"),
                           QStringLiteral("[선택된 음원 파일은 변환할 수 없습니다.]")}));
    EXPECT_EQ(r.asked, 0);
    r.messages.clear();
    converter.ConvertMusicFile(QStringLiteral("/music/a.Mp3  ")); // cancelled at the dialog
    EXPECT_EQ(r.asked, 1);
    EXPECT_EQ(r.caption, QStringLiteral("[소라비 - 저장하기]"));
    EXPECT_EQ(r.filter, QStringLiteral("WAV [파일] (*.WAV *.wav)"));
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(ConvertDialog, ConvertsWithTheProgressWindowUp) {
    QTemporaryDir dir;
    const QString src =
        MakeTone(dir.path(), QStringLiteral("song.MP3"), {"-c:a", "libmp3lame"}, 440, 3);
    TMyMPlayer player;
    TMusicConverter converter(player, Mark);
    Recorder r;
    Wire(converter, r);
    r.answer = dir.filePath(QStringLiteral("song.wav"));
    QWidget* seen = nullptr;
    int last = -1;
    bool visible = true;
    converter.SetProgressObserver([&](QWidget* form, int percent) {
        seen = form;
        visible = visible && form->isVisible();
        auto* bar = form->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        EXPECT_EQ(bar->value(), percent);
        last = percent;
    });
    converter.ConvertMusicFile(src + QStringLiteral(" "));
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(visible);
    EXPECT_GE(last, 95);
    EXPECT_EQ(r.messages, QStringList{r.answer + QStringLiteral("[ 로 변환 완료.]")});
    EXPECT_EQ(r.errors, QList<bool>{false});
    EXPECT_EQ(QFile(r.answer).size() - 44, FfmpegDecodedBytes(src));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString(); // the window closed
}

TEST(ConvertDialog, UnwritableTargetClosesTheWindowAndSaysSo) {
    QTemporaryDir dir;
    const QString src = MakeTone(dir.path(), QStringLiteral("a.mp3"), {"-c:a", "libmp3lame"});
    TMyMPlayer player;
    TMusicConverter converter(player, Mark);
    Recorder r;
    Wire(converter, r);
    r.answer = dir.filePath(QStringLiteral("missing/folder/a.wav"));
    converter.ConvertMusicFile(src);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.errors.value(0));
    EXPECT_TRUE(r.messages[0].startsWith(QStringLiteral("[변환한 파일을 저장할 수 없습니다.]")));
    EXPECT_TRUE(r.messages[0].contains(r.answer));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible());
}

TEST(ConvertDialog, ProgressWindowLayout) {
    TSRDecodeForm form(Mark);
    EXPECT_EQ(form.size(), QSize(311, 59));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("[소라비 - 음악파일 변환]"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("[음악파일 변환 중...]"));
    EXPECT_TRUE(form.Label1->font().bold());
    EXPECT_EQ(form.Label1->pos(), QPoint(8, 8));
    EXPECT_EQ(form.ProgressBar1->geometry(), QRect(8, 27, 297, 25));
    EXPECT_EQ(form.ProgressBar1->minimum(), 0);
    EXPECT_EQ(form.ProgressBar1->maximum(), 100);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

} // namespace
