/*
 * Runs one MP3-to-WAV conversion at a time behind a few checks and a save dialog, then shows a
 * progress window and reports the result. ConvertMusicFile checks for a running job, an empty name
 * and the suffix, asks chooseTarget_ for a target and starts conversion_. The worker's progress
 * and finished signals come back to Progress and Finished. form_ is shared by these steps: the
 * window's closed signal clears it and stops the job, while CloseForm disconnects that signal
 * before closing, so a normal finish does not stop anything.
 */
#include "windows/MusicConverter.h"

#include "services/TextMark.h"
#include "windows/SRDecodeForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>

TMusicConverter::TMusicConverter(Translate translate, QWidget* parent)
    : translate_(std::move(translate)), parent_(parent) {
    // These defaults open real dialogs; SetChooseTarget and SetShowMessage can replace them.
    chooseTarget_ = [](QWidget* owner, const QString& caption, const QString& filter) {
        QFileDialog dialog(owner, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("wav"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    showMessage_ = [](QWidget* owner, const QString& text, bool error) {
        const QString title = QApplication::applicationDisplayName();
        if (error)
            QMessageBox::critical(owner, title, text);
        else
            QMessageBox::information(owner, title, text);
    };
    // conversion_ is the context object, so both connections are dropped when that member is
    // destroyed along with the converter.
    QObject::connect(&conversion_, &TWaveConversion::progress, &conversion_,
                     [this](int percent) { Progress(percent); });
    QObject::connect(&conversion_, &TWaveConversion::finished, &conversion_,
                     [this](bool written, const QString& error) { Finished(written, error); });
}

TMusicConverter::~TMusicConverter() {
    conversion_.Stop();
    CloseForm();
}

void TMusicConverter::ConvertMusicFile(const QString& AMusicFile) {
    if (conversion_.Running()) {
        showMessage_(parent_, Tr(N_("이미 음악파일을 변환하고 있습니다.")), false);
        return;
    }
    if (AMusicFile.isEmpty()) {
        showMessage_(parent_, Tr(N_("현재 플레이 중인 음원 파일이 없습니다.")), false);
        return;
    }
    const QString source = AMusicFile.trimmed();
    // Only the suffix of the trimmed name counts, case-insensitively: song.Mp3 passes,
    // song.mp3.wav does not.
    if (QLatin1Char('.') + QFileInfo(source).suffix().toUpper() != QLatin1String(".MP3")) {
        showMessage_(parent_, Tr(N_("선택된 음원 파일은 변환할 수 없습니다.")), false);
        return;
    }
    const QString filter =
        QStringLiteral("WAV ") + Tr(N_("파일")) + QStringLiteral(" (*.WAV *.wav)");
    const QString target = chooseTarget_(parent_, Tr(N_("소라비 - 저장하기")), filter);
    if (target.isEmpty())
        return;
    // The save dialog may have let another request in meanwhile.
    if (!conversion_.Start(source, target)) {
        showMessage_(parent_, Tr(N_("이미 음악파일을 변환하고 있습니다.")), false);
        return;
    }
    target_ = target;
    form_ = new TSRDecodeForm(translate_, parent_);
    form_->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the window gives the conversion up (the partial file goes with it).
    QObject::connect(form_, &TSRDecodeForm::closed, &conversion_, [this] {
        form_ = nullptr;
        conversion_.Stop();
    });
    form_->show();
}

void TMusicConverter::Progress(int percent) {
    if (!form_)
        return;
    form_->ProgressBar1->setValue(percent);
    if (observer_)
        observer_(form_, percent);
}

void TMusicConverter::Finished(bool written, const QString& error) {
    // The progress window is closed before any message shows, whatever the outcome.
    CloseForm();
    if (!written) {
        // The target could not be written: say so, rather than leave the window up.
        showMessage_(parent_,
                     Tr(N_("변환한 파일을 저장할 수 없습니다.")) + QLatin1Char('\n') + target_ +
                         QStringLiteral(": ") + error,
                     true);
        return;
    }
    showMessage_(parent_, target_ + Tr(N_(" 로 변환 완료.")), false);
}

void TMusicConverter::CloseForm() {
    if (!form_)
        return;
    TSRDecodeForm* form = form_;
    form_ = nullptr;
    // Disconnecting first keeps the closed handler, which clears form_ and stops the conversion,
    // from running for this close.
    QObject::disconnect(form, &TSRDecodeForm::closed, &conversion_, nullptr);
    form->close(); // deletes itself
}
