/*
 * Builds the small, non-modal window that shows a music file conversion: a bold label over a
 * 0..100 progress bar with no text. The caller advances the bar through the public ProgressBar1.
 * The window centres itself on the primary screen's available area each time it is shown. It emits
 * closed after every close, including one from its title-bar button.
 */
#include "windows/SRDecodeForm.h"

#include "services/ComponentTranslator.h"
#include "services/TextMark.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TSRDecodeForm::TSRDecodeForm(const Translate& translate, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("SRDecodeForm"));
    setFont(QApplication::font("QMessageBox"));
    setWindowTitle(N_("소라비 - 음악파일 변환"));
    setFixedSize(311, 59);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Label1 = new QLabel(N_("음악파일 변환 중..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->move(8, 8);
    Label1->adjustSize();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 27, 297, 25);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // Translation is optional: an empty function leaves the texts as written. When a function is
    // given, the label is resized afterwards to fit the translated text.
    if (translate) {
        ComponentTranslator::TranslateComponent(this, translate);
        Label1->adjustSize();
    }
}

void TSRDecodeForm::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}

void TSRDecodeForm::closeEvent(QCloseEvent* event) {
    // Emitted after the base handler on every close event, whether the close came from code or
    // from the close button.
    QWidget::closeEvent(event);
    Q_EMIT closed();
}
