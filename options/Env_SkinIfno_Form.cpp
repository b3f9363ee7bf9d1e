/*
 * Builds a read-only page that shows what the current skin package says about itself, as caption
 * and value label pairs in a two-column grid inside a raised panel. The constructor creates one
 * value label per kRows entry and appends it to m_values, so kRows index i and m_values[i] always
 * name the same row. LoadEnv and ValueText both walk kRows with a running index and rely on that
 * shared order. Every value comes from the skin's own info, except "FileName", which comes from
 * the skin data path.
 */
#include "options/Env_SkinIfno_Form.h"

#include "app/SRDM.h"
#include "services/ComponentTranslator.h"
#include "services/TextMark.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
struct Row {
    const char* item; // the descriptor's name; "FileName" is the package's file name
    QString caption;
};
// Display order of the rows; each entry's position is also its index into m_values.
const Row kRows[] = {
    {"Name", N_("이름 : ")},
    {"Ver", N_("버전 : ")},
    {"FileName", N_("파일명 : ")},
    {"Maker", N_("제작자 : ")},
    {"LastUpdate", N_("마지막 수정일 : ")},
    {"Comment", N_("설명 : ")},
    {"Design", N_("디자인 : ")},
};
} // namespace

TEnv_SkinIfno_Form::TEnv_SkinIfno_Form(TSRDM& dm)
    : TEnvPage(dm, QStringLiteral("Env_SkinIfno_Form")) {
    QVBoxLayout* section = AddSection("Label_SkinInfo", N_("스킨설명"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_SkinInfo"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    // Only the value column stretches, so the captions stay as narrow as their text.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const Row& r : kRows) {
        auto* caption = new QLabel(r.caption, panel);
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* value = new QLabel(panel);
        value->setObjectName(QLatin1String("Label_") + QLatin1String(r.item));
        // What a skin says about itself is shown as it is.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        ComponentTranslator::MarkUntranslated(value, "text");
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        m_values << value;
        ++row;
    }
    section->addWidget(panel);
    FinishCreate();
}

void TEnv_SkinIfno_Form::LoadEnv() {
    int row = 0;
    for (const Row& r : kRows) {
        const QString item = QLatin1String(r.item);
        // "FileName" keeps only the last path part, e.g. "/skins/blue.zip" shows as "blue.zip".
        m_values[row++]->setText(item == QLatin1String("FileName")
                                     ? QFileInfo(m_dm.SkinDataFileName()).fileName()
                                     : m_dm.GetSkinInfo(item));
    }
}

// Linear search over kRows; an item that is not listed returns an empty string.
QString TEnv_SkinIfno_Form::ValueText(const QString& item) const {
    int row = 0;
    for (const Row& r : kRows) {
        if (item == QLatin1String(r.item))
            return m_values[row]->text();
        ++row;
    }
    return {};
}
