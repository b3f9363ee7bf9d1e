// The file-information window: layout, texts from tags written by ffmpeg, cover or skin
// picture, plain text only, Esc, and no window for a missing file.
#include "skin/SkinImage.h"
#include "tests/tags/TagFixtures.h"
#include "windows/SRFileInfoForm.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

// Values copied from the form while its modal window is up, because they cannot be read after it
// closes.
struct Shown {
    bool seen = false;
    QString title, path, values[6];
    QSize size, pictureSize;
    QRect memo, button, image;
    Qt::TextFormat format = Qt::AutoText;
};

// Runs SetFileInfo and, once the modal window is up, records it and presses Esc on the
// control that has the focus.
Shown ShowAndRecord(TSRFileInfoForm& form, const QString& path) {
    Shown shown;
    // The zero-delay timer is queued before SetFileInfo, so it fires inside the modal loop once
    // the window is shown.
    QTimer::singleShot(0, &form, [&] {
        // When SetFileInfo shows no window, nothing is recorded and `seen` stays false.
        if (!form.isVisible())
            return;
        shown.seen = true;
        shown.title = form.windowTitle();
        shown.path = form.Memo1->toPlainText();
        QLabel* values[] = {form.Label1,  form.Label9,  form.Label10,
                            form.Label11, form.Label12, form.Label13};
        for (int i = 0; i < 6; ++i)
            shown.values[i] = values[i]->text();
        shown.format = form.Label1->textFormat();
        shown.size = form.size();
        shown.pictureSize = form.Image1->picture().size();
        shown.memo = form.Memo1->geometry();
        shown.button = form.Button_OK->geometry();
        shown.image = form.Image1->geometry();
        // Esc goes to the focused control, not the form, to check that a child control's Esc also
        // closes the window; the form is the fallback when nothing has focus.
        form.Button_OK->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form,
                        Qt::Key_Escape);
    });
    // Returns only after the modal window has closed, or at once when no window is shown.
    form.SetFileInfo(path);
    return shown;
}

} // namespace

TEST(FileInfoForm, ShowsTagsAsPlainTextWithCoverOrSkinPicture) {
    QTemporaryDir dir;
    const QString cover =
        MakePicture(dir.path(), QStringLiteral("c.png"), QStringLiteral("red"), 20, 10);
    // The title holds markup, so the label is checked for showing it literally rather than bold.
    const QString tagged = MakeTaggedMp3(
        dir.path(), QStringLiteral("tagged.mp3"),
        {QStringLiteral("-metadata"), QStringLiteral("title=<b>제목</b>"),
         QStringLiteral("-metadata"), QStringLiteral("artist=가수"), QStringLiteral("-metadata"),
         QStringLiteral("album=앨범"), QStringLiteral("-metadata"), QStringLiteral("genre=Pop"),
         QStringLiteral("-metadata"), QStringLiteral("date=2001"), QStringLiteral("-metadata"),
         QStringLiteral("track=7"), QStringLiteral("-id3v2_version"), QStringLiteral("3")},
        {cover});
    // ID3v2 version 0 and no picture give a file with no ID3 tag and no cover, so the skin painter
    // has to supply the picture.
    const QString bare = MakeTaggedMp3(dir.path(), QStringLiteral("bare.mp3"),
                                       {QStringLiteral("-id3v2_version"), QStringLiteral("0")});
    ASSERT_FALSE(tagged.isEmpty());
    ASSERT_FALSE(bare.isEmpty());

    int skinPaints = 0;
    // The first callback wraps each text in brackets, so the test can tell which strings pass
    // through it; the second paints a 64 x 56 skin picture and counts its calls.
    TSRFileInfoForm form([](const QString& text) { return QStringLiteral("[%1]").arg(text); },
                         [&](TSkinImage* image) {
                             ++skinPaints;
                             image->setPicture(QImage(64, 56, QImage::Format_RGB32));
                         });
    Shown shown = ShowAndRecord(form, tagged);
    ASSERT_TRUE(shown.seen);
    EXPECT_FALSE(form.isVisible()); // Esc on a control closed it
    EXPECT_EQ(shown.title, QStringLiteral("[소라비 - 파일정보]"));
    EXPECT_EQ(shown.path, tagged);
    const QString expected[] = {QStringLiteral("<b>제목</b>"), QStringLiteral("가수"),
                                QStringLiteral("앨범"),        QStringLiteral("Pop"),
                                QStringLiteral("2001"),        QStringLiteral("7")};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shown.values[i], expected[i]) << i;
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.size, QSize(357, 344));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(shown.memo, QRect(95, 37, 254, 44));
    EXPECT_EQ(shown.button, QRect(275, 311, 75, 25));
    EXPECT_EQ(shown.image, QRect(8, 8, 81, 73));
    // The 20 x 10 cover is shown as it is, and with no skin paint counted, it replaced the skin
    // picture.
    EXPECT_EQ(shown.pictureSize, QSize(20, 10));
    EXPECT_EQ(skinPaints, 0);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label7"))->text(), QStringLiteral("[트랙]"));
    EXPECT_EQ(form.Button_OK->text(), QStringLiteral("[확인]"));

    shown = ShowAndRecord(form, bare);
    ASSERT_TRUE(shown.seen);
    // The untagged file needed exactly one skin paint, and its 64 x 56 picture is the one
    // displayed.
    EXPECT_EQ(skinPaints, 1);
    EXPECT_EQ(shown.pictureSize, QSize(64, 56));
    for (const QString& value : shown.values)
        EXPECT_TRUE(value.isEmpty());

    // No file, no window.
    shown = ShowAndRecord(form, dir.filePath(QStringLiteral("missing.mp3")));
    EXPECT_FALSE(shown.seen);
    shown = ShowAndRecord(form, dir.path());
    EXPECT_FALSE(shown.seen);
}
