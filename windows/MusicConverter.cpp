#include "windows/MusicConverter.h"

#include "audio/MyMPlayer.h"
#include "services/TextMark.h"
#include "windows/SRDecodeForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>

TMusicConverter::TMusicConverter(TMyMPlayer& player, Translate translate, QWidget* parent)
    : player_(player), translate_(std::move(translate)), parent_(parent) {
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
}

void TMusicConverter::ConvertMusicFile(const QString& AMusicFile) {
    auto tr = [this](const QString& text) { return translate_ ? translate_(text) : text; };
    if (AMusicFile.isEmpty()) {
        showMessage_(parent_, tr(N_("현재 플레이 중인 음원 파일이 없습니다.")), false);
        return;
    }
    const QString source = AMusicFile.trimmed();
    if (QLatin1Char('.') + QFileInfo(source).suffix().toUpper() != QLatin1String(".MP3")) {
        showMessage_(parent_, tr(N_("선택된 음원 파일은 변환할 수 없습니다.")), false);
        return;
    }
    const QString filter =
        QStringLiteral("WAV ") + tr(N_("파일")) + QStringLiteral(" (*.WAV *.wav)");
    const QString target = chooseTarget_(parent_, tr(N_("소라비 - 저장하기")), filter);
    if (target.isEmpty())
        return;

    TSRDecodeForm form(translate_, parent_);
    form.show();
    QString error;
    const bool written = player_.DecodeWaveFile(
        source, target,
        [&](int percent) {
            form.ProgressBar1->setValue(percent);
            if (observer_)
                observer_(&form, percent);
        },
        &error);
    form.close();
    if (!written) {
        // The target could not be written: say so, rather than leave the window up.
        showMessage_(parent_,
                     tr(N_("변환한 파일을 저장할 수 없습니다.")) + QLatin1Char('\n') + target +
                         QStringLiteral(": ") + error,
                     true);
        return;
    }
    showMessage_(parent_, target + tr(N_(" 로 변환 완료.")), false);
}
