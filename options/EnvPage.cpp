/*
 * Shared base of the option pages. The constructor fixes the page size, forces a white palette and
 * installs the vertical body layout. Subclasses build their controls through the Add helpers,
 * which parent each widget to the page and give most of them an object name. Each subclass must
 * end with FinishCreate, which adds a closing stretch and runs the data module's translator over
 * the page. Every show reloads the controls through the subclass's LoadEnv.
 */
#include "options/EnvPage.h"

#include "app/SRDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Caption colour used by AddSection for section headings.
const QColor kSectionBlue(0, 0, 0xC0);
} // namespace

TEnvPage::TEnvPage(TSRDM& dm, const QString& name)
    : QWidget(nullptr, Qt::FramelessWindowHint), m_dm(dm), m_body(new QVBoxLayout(this)) {
    setObjectName(name);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    // Window and Base become white and the text roles black, so the page and its fields show these
    // colours whatever the application palette is.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Text, Qt::black);
    white.setColor(QPalette::ButtonText, Qt::black);
    setPalette(white);
    m_body->setContentsMargins(14, 10, 14, 10);
    m_body->setSpacing(4);
}

void TEnvPage::FinishCreate() {
    // The stretch goes below the last section so sections stay packed at the top; a second call
    // would add another stretch.
    m_body->addStretch(1);
    // Runs after the controls exist because translation works on the page's child widgets.
    m_dm.TranslateComponent(this);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void TEnvPage::showEvent(QShowEvent* event) {
    // Loads before the base handler so the controls show current settings when painted; a reset
    // made while the page was hidden appears on its next show.
    LoadEnv();
    QWidget::showEvent(event);
}

QVBoxLayout* TEnvPage::AddSection(const char* name, const QString& caption) {
    auto* title = new QLabel(caption, this);
    title->setObjectName(QLatin1String(name));
    QPalette blue = title->palette();
    blue.setColor(QPalette::WindowText, kSectionBlue);
    title->setPalette(blue);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // A fresh page has no items yet, so only the second and later sections get the 8-pixel gap
    // above their caption.
    if (m_body->count() > 0)
        m_body->addSpacing(8);
    m_body->addWidget(title);
    m_body->addWidget(rule);
    // The caller fills this layout, which is indented 10 pixels under the caption and rule.
    auto* contents = new QVBoxLayout;
    contents->setContentsMargins(10, 2, 0, 0);
    contents->setSpacing(3);
    m_body->addLayout(contents);
    return contents;
}

QCheckBox* TEnvPage::AddCheckBox(QBoxLayout* layout, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    return box;
}

// Unlike AddCheckBox it does not place the box; callers put it in a layout, usually through
// AddRow.
QComboBox* TEnvPage::AddComboBox(const char* name, const QStringList& items) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

void TEnvPage::AddRow(QBoxLayout* layout, const QString& caption, QWidget* control,
                      const QString& after) {
    auto* row = new QHBoxLayout;
    // An empty caption adds no label, so the row holds only the control.
    if (!caption.isEmpty())
        row->addWidget(new QLabel(caption, this));
    row->addWidget(control);
    if (!after.isEmpty())
        row->addWidget(new QLabel(after, this));
    // The trailing stretch keeps the control at its natural width, pushed to the left.
    row->addStretch(1);
    layout->addLayout(row);
}

QLabel* TEnvPage::AddNote(QBoxLayout* layout, const QString& text) {
    auto* note = new QLabel(text, this);
    note->setWordWrap(true);
    layout->addWidget(note);
    return note;
}

// currentIndex is -1 when no item is current, for example on an empty box; callers pass the
// setting's present value as the fallback, so it is kept unchanged.
int ComboIndex(const QComboBox* box, int fallback) {
    const int index = box->currentIndex();
    return index < 0 ? fallback : index;
}
