// The "MP3 -> WAV" command around the conversion: its messages, the save dialog's caption and
// filter, the progress window while it runs on its worker, a target that cannot be written,
// a second request while one runs, and giving up mid-way (window closed, program quits).
#include "tests/audio/AudioFixtures.h"
#include "windows/MusicConverter.h"
#include "windows/SRDecodeForm.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace sorabi::test;

namespace {

// Collects what the converter's two injected callbacks receive, so tests check its messages and
// save dialog without any real box. `answer` is what the fake dialog returns; left empty, as in
// RefusalsAndCancel, it acts as a cancelled dialog.
struct Recorder {
    QStringList messages;
    QList<bool> errors;
    QString caption, filter, answer;
    // Counts save-dialog requests; tests use it to show refusals come before the dialog and a
    // second request opens none.
    int asked = 0;
};

// The lambdas capture `r` by reference, so the Recorder must outlive every call, including
// messages delivered later while WaitUntil spins the event loop.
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
    // A text translated exactly once shows up as "[text]"; twice would give "[[text]]".
    return QStringLiteral("[") + s + QStringLiteral("]");
}

TEST(ConvertDialog, RefusalsAndCancel) {
    TMusicConverter converter(Mark);
    Recorder r;
    Wire(converter, r);
    // An empty path gets the first refusal; ".wav", ".ogg" and ".flac" each get the second, and
    // none reaches the dialog.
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
    // Extension matching ignores case and trailing spaces, so "a.Mp3  " counts as MP3 and opens
    // the dialog; with an empty answer no message follows.
    converter.ConvertMusicFile(QStringLiteral("/music/a.Mp3  ")); // cancelled at the dialog
    EXPECT_EQ(r.asked, 1);
    EXPECT_EQ(r.caption, QStringLiteral("[소라비 - 저장하기]"));
    // Only the word inside the filter goes through the translator; the "(*.WAV *.wav)" pattern
    // stays literal.
    EXPECT_EQ(r.filter, QStringLiteral("WAV [파일] (*.WAV *.wav)"));
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(ConvertDialog, ConvertsWithTheProgressWindowUp) {
    QTemporaryDir dir;
    const QString src =
        MakeTone(dir.path(), QStringLiteral("song.MP3"), {"-c:a", "libmp3lame"}, 440, 3);
    TMusicConverter converter(Mark);
    Recorder r;
    Wire(converter, r);
    r.answer = dir.filePath(QStringLiteral("song.wav"));
    QWidget* seen = nullptr;
    int last = -1;
    bool visible = true;
    // Runs at each progress step: the bar must already show the reported percent and the form must
    // stay visible at every step.
    converter.SetProgressObserver([&](QWidget* form, int percent) {
        seen = form;
        visible = visible && form->isVisible();
        auto* bar = form->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        EXPECT_EQ(bar->value(), percent);
        last = percent;
    });
    converter.ConvertMusicFile(src + QStringLiteral(" "));
    // The result message arrives asynchronously; WaitUntil spins the event loop until it appears.
    ASSERT_TRUE(WaitUntil([&] { return !r.messages.isEmpty(); }));
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(visible);
    // The final reported step need only reach 95, not exactly 100.
    EXPECT_GE(last, 95);
    // The success text is the target path plus a translated suffix; only the suffix passes through
    // Mark.
    EXPECT_EQ(r.messages, QStringList{r.answer + QStringLiteral("[ 로 변환 완료.]")});
    EXPECT_EQ(r.errors, QList<bool>{false});
    // The written file, less 44 bytes, must be as large as what FFmpeg decodes from the source.
    EXPECT_EQ(QFile(r.answer).size() - 44, FfmpegDecodedBytes(src));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString(); // the window closed
}

TEST(ConvertDialog, UnwritableTargetClosesTheWindowAndSaysSo) {
    QTemporaryDir dir;
    const QString src = MakeTone(dir.path(), QStringLiteral("a.mp3"), {"-c:a", "libmp3lame"});
    TMusicConverter converter(Mark);
    Recorder r;
    Wire(converter, r);
    // The nonexistent subfolder makes the target unwritable.
    r.answer = dir.filePath(QStringLiteral("missing/folder/a.wav"));
    converter.ConvertMusicFile(src);
    ASSERT_TRUE(WaitUntil([&] { return !r.messages.isEmpty(); }));
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.errors.value(0));
    // The error opens with the translated text and also contains the target path.
    EXPECT_TRUE(r.messages[0].startsWith(QStringLiteral("[변환한 파일을 저장할 수 없습니다.]")));
    EXPECT_TRUE(r.messages[0].contains(r.answer));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible());
}

// Ten minutes of 8 kHz mono: quick to make, long enough to still be converting while the
// test acts.
class LongConversion : public ::testing::Test {
protected:
    // dir_ is on the heap so one source serves every test in the suite; it is deleted in
    // TearDownTestSuite. If generation fails, source_ stays empty and SetUp stops each test.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        source_ = MakeTone(dir_->path(), QStringLiteral("long.mp3"), {"-c:a", "libmp3lame"}, 440,
                           600, 8000, 1);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // Each test gets a fresh converter, recorder and output folder, with the fake dialog answering
    // the target inside it.
    void SetUp() override {
        ASSERT_FALSE(source_.isEmpty());
        Wire(*converter, r);
        r.answer = target;
    }
    // Waits for the first step shown by the progress window.
    bool WaitForProgress() {
        bool stepped = false;
        // The observer is cleared right after the wait, so later steps never write to `stepped`
        // once this frame is gone.
        converter->SetProgressObserver([&](QWidget*, int) { stepped = true; });
        const bool ok = WaitUntil([&] { return stepped; });
        converter->SetProgressObserver({});
        return ok;
    }
    // Returns the visible progress form among the top-level widgets, or nullptr when none is
    // showing.
    TSRDecodeForm* ProgressWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TSRDecodeForm*>(w); form && form->isVisible())
                return form;
        return nullptr;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString source_;
    QTemporaryDir out;
    // Declared after `out`, so `out` exists when this initialiser runs; members initialise in
    // declaration order.
    const QString target = out.filePath(QStringLiteral("long.wav"));
    // Held by pointer so a test can destroy the converter mid-conversion.
    std::unique_ptr<TMusicConverter> converter = std::make_unique<TMusicConverter>(Mark);
    Recorder r;
};

TEST_F(LongConversion, TheWindowsAnswerWhileItRunsAndASecondOneIsRefused) {
    QPushButton button;
    int clicks = 0, clicksWhileBusy = 0, ticksWhileBusy = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        clicksWhileBusy += converter->Busy() ? 1 : 0;
    });
    QTimer timer;
    // Ticks every 5 ms only while the event loop runs, proving the loop keeps turning during the
    // conversion.
    QObject::connect(&timer, &QTimer::timeout, [&] { ticksWhileBusy += converter->Busy(); });
    timer.start(5);

    converter->ConvertMusicFile(source_);
    ASSERT_TRUE(converter->Busy()); // returned at once, the work goes on elsewhere
    ASSERT_NE(ProgressWindow(), nullptr);
    // A click as the event loop delivers it, not a direct call.
    QMetaObject::invokeMethod(&button, &QPushButton::click, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return clicks == 1; }));
    EXPECT_EQ(clicksWhileBusy, 1);

    // A second request while busy is refused with a message before any save dialog opens.
    converter->ConvertMusicFile(source_);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("[이미 음악파일을 변환하고 있습니다.]")});
    EXPECT_EQ(r.asked, 1); // no second save dialog

    ASSERT_TRUE(WaitUntil([&] { return !converter->Busy(); }));
    EXPECT_GT(ticksWhileBusy, 0);
    // Index 1, since index 0 holds the refusal.
    EXPECT_EQ(r.messages.value(1), target + QStringLiteral("[ 로 변환 완료.]"));
    EXPECT_EQ(QFile(target).size() - 44, FfmpegDecodedBytes(source_));
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST_F(LongConversion, QuittingMidwayRemovesTheHalfWrittenTarget) {
    converter->ConvertMusicFile(source_);
    ASSERT_TRUE(WaitForProgress());
    ASSERT_TRUE(converter->Busy());
    // The target exists while it is still being written.
    EXPECT_TRUE(QFile::exists(target));
    converter.reset(); // what the data module does when the program quits
    // Destruction deletes the partial target and closes the progress window before returning.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(ProgressWindow(), nullptr);
    // Spins the loop for 200 ms so any queued worker messages would arrive; none may reach the
    // recorder.
    WaitUntil([] { return false; }, 200); // answers still queued go nowhere
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST_F(LongConversion, ClosingTheProgressWindowGivesItUp) {
    converter->ConvertMusicFile(source_);
    ASSERT_TRUE(WaitForProgress());
    TSRDecodeForm* form = ProgressWindow();
    ASSERT_NE(form, nullptr);
    // Closing the form cancels at once: Busy is false and the target is gone before the next line.
    form->close();
    EXPECT_FALSE(converter->Busy());
    EXPECT_FALSE(QFile::exists(target));
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(r.messages.isEmpty());
    // And the next one runs.
    converter->ConvertMusicFile(source_);
    EXPECT_TRUE(converter->Busy());
    ASSERT_TRUE(WaitUntil([&] { return !r.messages.isEmpty(); }));
    EXPECT_EQ(r.messages, QStringList{target + QStringLiteral("[ 로 변환 완료.]")});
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
    // The close button is kept because closing cancels the conversion; minimising is not offered.
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

} // namespace
