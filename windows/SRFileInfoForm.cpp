// Fixed layout on a white client area of 357 x 344, placed by hand as designed; the window
// cannot be resized. Esc is caught before any control sees it.
#include "windows/SRFileInfoForm.h"

#include "audio/ID3Engine.h"
#include "services/ComponentTranslator.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, int x, int y, const QString& text, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->setText(text);
    // Bold labels are the fixed captions and keep the default text format; the others are value
    // labels for tag texts.
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    } else {
        // Tag texts come from outside: never rich text, and never translated.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    return label;
}

void makeSeparator(QWidget* parent, const char* name, int y) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    // A 342 x 2 line drawn by filling the frame's background with the palette's Window colour.
    panel->setGeometry(8, y, 342, 2);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(235, 232, 217));
    panel->setPalette(palette);
}

} // namespace

TSRFileInfoForm::TSRFileInfoForm(Translate translate, PaintSkinPicture paintSkinPicture,
                                 QWidget* parent)
    : QDialog(parent), m_translate(std::move(translate)),
      m_paintSkinPicture(std::move(paintSkinPicture)) {
    setObjectName(QStringLiteral("SRFileInfoForm"));
    // The system message font first, as every window of the program takes it.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Title bar with a close button only; the customize hint leaves out minimize and maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(N_("소라비 - 파일정보"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    Image1 = new TSkinImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 81, 73);
    Image1->setStretch(true);
    Image1->setCenter(true);

    Label14 = makeLabel(this, "Label14", 95, 18, N_("파일경로"), true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(95, 37, 254, 44);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // The path box is read-only and frameless, with its vertical scroll bar always on for long
    // paths.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    makeSeparator(this, "Panel1", 93);

    makeLabel(this, "Label2", 30, 110, N_("타이틀 "), true);
    Label1 = makeLabel(this, "Label1", 96, 110, QString(), false);
    makeLabel(this, "Label3", 30, 140, N_("가수    "), true);
    Label9 = makeLabel(this, "Label9", 96, 140, QString(), false);
    makeLabel(this, "Label4", 30, 172, N_("앨범명"), true);
    Label10 = makeLabel(this, "Label10", 96, 172, QString(), false);
    makeLabel(this, "Label5", 30, 206, N_("장르"), true);
    Label11 = makeLabel(this, "Label11", 96, 206, QString(), false);
    makeLabel(this, "Label6", 30, 240, N_("년"), true);
    Label12 = makeLabel(this, "Label12", 96, 240, QString(), false);
    makeLabel(this, "Label7", 30, 273, N_("트랙"), true);
    Label13 = makeLabel(this, "Label13", 95, 273, QString(), false);
    makeSeparator(this, "Panel2", 298);

    Button_OK = new QPushButton(N_("확인"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(275, 311, 75, 25);
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    Button_OK->setDefault(true);
    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });

    // The value labels are marked untranslated for the component translator, so FormCreate's
    // translation leaves the tag texts alone.
    for (QLabel* value : {Label1, Label9, Label10, Label11, Label12, Label13})
        ComponentTranslator::MarkUntranslated(value, "text");

    // FormCreate needs every control to exist, since it translates and sizes them; the fixed size
    // is set after it.
    FormCreate();
    setFixedSize(357, 344); // FormCanResize: always refused
    // Each child that exists now gets this filter, so Esc is caught whichever of them has focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TSRFileInfoForm::FormCreate() {
    // Translation runs only when a translate function was given.
    if (m_translate)
        ComponentTranslator::TranslateComponent(this, m_translate);
    // Captions are sized to their text after any translation, then value labels are widened. For
    // example, Label1 at x 96 becomes 357 - 96 - 8 = 253 wide.
    for (QLabel* caption : findChildren<QLabel*>())
        caption->adjustSize();
    // Value labels run to the right edge; long tag texts are cut there.
    for (QLabel* value : {Label1, Label9, Label10, Label11, Label12, Label13})
        value->resize(357 - value->x() - 8, value->height());
}

bool TSRFileInfoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            FormKeyDown(key);
            // Returning true swallows Esc before the focused control or QDialog's own handling
            // sees it; other keys pass on unchanged.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSRFileInfoForm::FormKeyDown(int key) {
    if (key == Qt::Key_Escape)
        close();
}

void TSRFileInfoForm::SetFileInfo(const QString& AFilePath) {
    // A missing path or a directory returns without showing the window.
    if (!QFileInfo(AFilePath).isFile())
        return;
    // Tags are read fresh on each call, so the dialog can be reused for another file.
    TID3Engine id3;
    id3.LoadFromFile(AFilePath);
    Memo1->setPlainText(AFilePath);
    Label1->setText(id3.Title);
    Label9->setText(id3.Artist);
    Label10->setText(id3.Album);
    Label11->setText(id3.Genre);
    Label12->setText(id3.Year);
    Label13->setText(id3.Track);
    QImage picture;
    // The cover from the tags comes first, then the skin painter. With neither, the picture is
    // cleared so a previous file's cover does not stay.
    if (id3.GetAPICImage(picture))
        Image1->setPicture(picture);
    else if (m_paintSkinPicture)
        m_paintSkinPicture(Image1);
    else
        Image1->setPicture(QImage());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // exec blocks until the dialog closes, through Esc, OK or the close button.
    exec();
}
