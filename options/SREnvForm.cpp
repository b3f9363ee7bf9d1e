// Placed by hand as designed: a side bar of 82 x 363 with the page labels at the left,
// Panel_Main (403 x 363) that hosts the pages at the right, the four buttons along the
// bottom, in a fixed client area of 513 x 411.
#include "options/SREnvForm.h"

#include "app/SRDM.h"
#include "options/EnvPage.h"
#include "options/EnvPages.h"
#include "options/Env_Init_Form.h"
#include "services/TextMark.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

const QColor kLabelColour(150, 178, 236); // $ECB296
constexpr int kSideLeft = 8;
constexpr int kSideTop = 8;
constexpr int kLabelLeft = kSideLeft + 1;
constexpr int kLabelWidth = 80;
constexpr int kLabelHeight = 15;
// Side-label tags run from 11 upward; TypeOfTag subtracts this, so tag 11 is ftBasic and 17 is
// ftSkinInfo.
constexpr int kTagBase = 11;

// The side-bar picture: a soft blue column with a thin frame.
class TSideBarPicture : public QWidget {
public:
    explicit TSideBarPicture(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Vertical gradient from a light blue at the top to kLabelColour at the bottom.
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor(204, 219, 246));
        fill.setColorAt(1, QColor(150, 178, 236));
        painter.fillRect(rect(), fill);
        painter.setPen(QColor(96, 124, 190));
        // Shrunk by one pixel so the right and bottom edges of the frame fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The selection bar behind the chosen label.
class TSelBarPicture : public QWidget {
public:
    explicit TSelBarPicture(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(40, 60, 120));
    }
};

// Only tags 11 to 17 reach here: clickable labels get these in CreateSideBar, e.g. tag 14 gives
// index 3, ftFile.
TEnvFormType TypeOfTag(int tag) {
    static const TEnvFormType kTypes[] = {ftBasic,  ftTitle, ftUpdate,  ftFile,
                                          ftHotkey, ftEtc,   ftSkinInfo};
    return kTypes[tag - kTagBase];
}

// Disabled labels get a fixed grey-blue text colour, whatever the normal text colour is.
void Colour(QLabel* label, const QColor& text, const QColor& back) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(96, 108, 140));
    palette.setColor(QPalette::Window, back);
    label->setPalette(palette);
}

} // namespace

// No minimise or maximise buttons: only the title, system menu and close hints are set.
TSREnvForm::TSREnvForm(TSRDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dm(dm) {
    setObjectName(QStringLiteral("SREnvForm"));
    setWindowTitle(N_("환경설정"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(513, 411);

    CreateSideBar();
    Panel_Main = new QWidget(this);
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));
    // Pages are sized TEnvPage::kWidth by kHeight, so the panel holds exactly one page at its
    // origin.
    Panel_Main->setGeometry(102, kSideTop, TEnvPage::kWidth, TEnvPage::kHeight);
    Panel_Main->setAutoFillBackground(true);
    CreateButtons();

    // Runs after the side bar, panel and buttons exist, so their captions are included.
    m_dm.TranslateComponent(this);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

TSREnvForm::~TSREnvForm() = default;

void TSREnvForm::CreateSideBar() {
    auto* picture = new TSideBarPicture(this);
    picture->setObjectName(QStringLiteral("Image_SideBar"));
    picture->setGeometry(kSideLeft, kSideTop, 82, 363);
    Image_SelBar = new TSelBarPicture(this);
    Image_SelBar->setObjectName(QStringLiteral("Image_SelBar"));
    // Hidden until a label is first chosen; HighlightLabel moves it under that label.
    Image_SelBar->resize(73, 17);
    Image_SelBar->hide();

    // Headings use tag 0, so they get no Tag property or event filter and cannot be clicked.
    auto heading = [this](const char* name, const QString& caption, int top) {
        QLabel* label = AddSideLabel(name, caption, top, 0);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    };
    heading("Label_Basic", N_("기본"), 20);
    // m_labels is indexed by page type; each tag here must match the type at the same position in
    // TypeOfTag's table.
    m_labels[ftBasic] = AddSideLabel("Label1", N_("일반"), 44, 11);
    m_labels[ftTitle] = AddSideLabel("Label2", N_("제목표시"), 66, 12);
    m_labels[ftUpdate] = AddSideLabel("Label3", N_("업데이트"), 88, 13);
    m_labels[ftFile] = AddSideLabel("Label4", N_("파일연결"), 110, 14);
    m_labels[ftHotkey] = AddSideLabel("Label5", N_("단축키"), 132, 15);
    m_labels[ftEtc] = AddSideLabel("Label7", N_("기타"), 154, 16);
    heading("Label_Skin", N_("스킨"), 190);
    m_labels[ftSkinInfo] = AddSideLabel("Label8", N_("설정"), 214, 17);
    // Kept from the design, never offered.
    QLabel* lyrics = AddSideLabel("Label6", N_("싱크가사"), 176, 16);
    lyrics->setEnabled(false);
    lyrics->hide();
    lyrics->removeEventFilter(this);
}

// The Tag property is set only for a nonzero tag; eventFilter uses its presence to tell clickable
// labels apart.
QLabel* TSREnvForm::AddSideLabel(const char* name, const QString& caption, int top, int tag) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(kLabelLeft, kSideTop + top, kLabelWidth, kLabelHeight);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    Colour(label, Qt::black, kLabelColour);
    if (tag != 0) {
        label->setProperty("Tag", tag);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    return label;
}

void TSREnvForm::CreateButtons() {
    struct Button {
        const char* name;
        QString caption;
        int left;
        int width;
        // Member pointer called by the clicked connection; Cancel maps to QDialog::reject.
        void (TSREnvForm::*action)();
    };
    const Button buttons[] = {
        {"Button_InitAll", N_("전체 초기화"), kSideLeft, 92, &TSREnvForm::ResetAllClick},
        {"Button_InitPage", N_("페이지 초기화"), kSideLeft + 98, 100, &TSREnvForm::ResetPageClick},
        {"Button_OK", N_("확인"), 333, 80, &TSREnvForm::OKClick},
        {"Button_Cancel", N_("취소"), 423, 82, &TSREnvForm::reject},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.left, 378, b.width, 25);
        // Off, so Enter does not click whichever button has focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.action);
    }
}

// Works like a button: a left press highlights the label, and a left release still inside it opens
// the page. Pressing and dragging off leaves the highlight but opens nothing.
bool TSREnvForm::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!label || !label->property("Tag").isValid() ||
        (!press && event->type() != QEvent::MouseButtonRelease))
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (press && mouse->button() == Qt::LeftButton) {
        HighlightLabel(label);
        return true;
    }
    if (mouse->button() == Qt::LeftButton) {
        if (label->rect().contains(mouse->position().toPoint()))
            OpenPage(TypeOfTag(label->property("Tag").toInt()));
        return true;
    }
    // Other mouse buttons pass through unhandled.
    return QDialog::eventFilter(watched, event);
}

void TSREnvForm::HighlightLabel(QLabel* label) {
    // The previous label gets its normal colours back before the new one is marked.
    if (FPrevObject)
        Colour(FPrevObject, Qt::black, kLabelColour);
    // The bar is 17 high against a 15-high label, so it starts 2 pixels above the label at a fixed
    // x.
    Image_SelBar->move(13, label->y() - 2);
    Image_SelBar->show();
    // Keeps the label's text drawn above the bar.
    Image_SelBar->stackUnder(label);
    Colour(label, Qt::white, Qt::black);
    FPrevObject = label;
}

// A disabled label cannot be chosen, even from code.
void TSREnvForm::ChoosePage(TEnvFormType type) {
    if (!m_labels[type]->isEnabled())
        return;
    HighlightLabel(m_labels[type]);
    OpenPage(type);
}

TEnvPage* TSREnvForm::Page(TEnvFormType type) const {
    // The QPointer reads null once the page has been deleted.
    return m_pages[type].data();
}

// Each page type is created at most once and then reused; a type EnvPages::Create does not provide
// gives null.
TEnvPage* TSREnvForm::CreatePage(TEnvFormType type) {
    if (m_pages[type])
        return m_pages[type];
    TEnvPage* page = EnvPages::Create(m_dm, type);
    if (!page)
        return nullptr;
    // Moved into the panel at its origin and kept hidden until OpenPage shows it.
    page->setParent(Panel_Main, Qt::Widget);
    page->move(0, 0);
    page->hide();
    m_pages[type] = page;
    return page;
}

void TSREnvForm::OpenPage(TEnvFormType type) {
    // The current type changes even when no page can be made; ResetPageClick then finds no page
    // and does nothing.
    FEnvNowForm = type;
    TEnvPage* page = CreatePage(type);
    if (!page)
        return;
    // Earlier pages stay shown under the new one; OKClick counts this to find the pages visited.
    page->show();
    page->raise();
}

void TSREnvForm::showEvent(QShowEvent* event) {
    // Centred on the primary screen's free area each time the dialog appears.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Image_SelBar->hide();
    // Every showing starts on the general page.
    ChoosePage(ftBasic);
    QDialog::showEvent(event);
}

void TSREnvForm::hideEvent(QHideEvent* event) {
    for (const QPointer<TEnvPage>& page : m_pages)
        if (page)
            page->hide();
    QDialog::hideEvent(event);
}

void TSREnvForm::OKClick() {
    // Every page visited since the dialog opened, in the fixed order.
    for (TEnvFormType type : {ftBasic, ftEtc, ftFile, ftHotkey, ftTitle, ftUpdate}) {
        TEnvPage* page = m_pages[type];
        // hideEvent hides every page, so only pages opened since this showing pass this test.
        if (!page || !page->isVisibleTo(Panel_Main))
            continue;
        QStringList failed;
        // Only a hot-key failure stops here, after Basic, Etc and File are already applied; a
        // false from any other page is ignored.
        if (!page->ApplyEnv(failed) && type == ftHotkey) {
            ShowHotKeyConflicts(failed);
            return;
        }
    }
    accept();
}

void TSREnvForm::ShowHotKeyConflicts(const QStringList& rows) {
    // Each conflicting row is added as " [row]" plus a newline after the translated message.
    QString text = m_dm._T(N_("다음 핫키는 다른 프로그램에서 사용중이거나 중복 되었습니다."));
    for (const QString& row : rows)
        text += QStringLiteral(" [") + row + QStringLiteral("]\n");
    auto* box = new QMessageBox(QMessageBox::Warning, m_dm.Title(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("HotKeyConflicts"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once; the form stays open so the keys can be changed, and the box deletes
    // itself when closed.
    box->open();
}

void TSREnvForm::ResetPageClick() {
    TEnvPage* page = m_pages[FEnvNowForm];
    if (!page)
        return;
    page->ResetEnv();
    // Controls are refreshed from the reset settings only when the page allows it and is on
    // screen.
    if (page->ReloadsAfterReset() && page->isVisible())
        page->LoadEnv();
}

void TSREnvForm::ResetAllClick() {
    // The reset window is made once, on first use, and reused.
    if (!m_initForm) {
        m_initForm =
            new TEnv_Init_Form([this](bool reset) { m_dm.WriteFirstRunSettings(reset); },
                               [this](const QString& text) { return m_dm._T(text); }, this);
        // When the reset ends, the options dialog closes first, then resetAllFinished is emitted.
        connect(m_initForm, &QDialog::finished, this, [this] {
            close();
            Q_EMIT resetAllFinished();
        });
    }
    // While the reset window is already showing, StartInit returns false and this click does
    // nothing more.
    m_initForm->StartInit(true);
}
