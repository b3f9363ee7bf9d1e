/*
 * File association page: a check list of the known file types, two CD options, and a handler that
 * keeps rows sharing a MIME type in step. LoadEnv reads the current associations through
 * TFileLinks from the data module's store and marks the rows by index. Apply installs the desktop
 * entry and then writes the marks in row order, so the rows built from FileTypes::All must be in
 * the order that LinkState and WriteLinks use. ResetEnv registers every type and leaves the CD
 * settings as they are.
 */
#include "options/Env_File_Form.h"

#include "app/SRDM.h"
#include "options/DesktopEntry.h"
#include "options/FileLinks.h"
#include "options/FileTypes.h"
#include "services/TextMark.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A click anywhere on a row flips its mark; a click on the mark itself is the list's own.
class TLinkList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Reads the mark before the base handler runs. A click on the indicator has already toggled
    // it, so the state differs and nothing more happens; a left click elsewhere on the row leaves
    // it unchanged, and it is flipped here. A release over empty space finds no item.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        const Qt::CheckState before = item ? item->checkState(0) : Qt::Unchecked;
        QTreeWidget::mouseReleaseEvent(event);
        if (item && event->button() == Qt::LeftButton && item->checkState(0) == before)
            item->setCheckState(0, before == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

} // namespace

TEnv_File_Form::TEnv_File_Form(TSRDM& dm) : TEnvPage(dm, QStringLiteral("Env_File_Form")) {
    QVBoxLayout* links = AddSection("Label_FileLink", N_("파일연결"));
    ListView_LinkFile = new TLinkList(this);
    ListView_LinkFile->setObjectName(QStringLiteral("ListView_LinkFile"));
    ListView_LinkFile->setRootIsDecorated(false);
    ListView_LinkFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView_LinkFile->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_LinkFile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The component translator does not reach list headers.
    ListView_LinkFile->setHeaderLabels({dm._T(N_("확장자")), dm._T(N_("설명"))});
    ListView_LinkFile->header()->setStretchLastSection(false);
    ListView_LinkFile->setColumnWidth(0, 100);
    ListView_LinkFile->setColumnWidth(1, 283);
    for (const TFileType& type : FileTypes::All()) {
        auto* item = new QTreeWidgetItem(ListView_LinkFile, {type.ext, type.description});
        // Not editable, but user-checkable, so the base list toggles the indicator itself.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    links->addWidget(ListView_LinkFile, 1);
    // Rows that share a type (mp3 and mpga) are one choice for the desktop: they move together.
    connect(ListView_LinkFile, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // Each setCheckState below emits itemChanged again. The recursion stops because a twin
        // already in the same state is skipped: ticking one row sets its twin, and the twin's
        // handler finds the first row already checked.
        const int row = ListView_LinkFile->indexOfTopLevelItem(item);
        const QList<TFileType>& types = FileTypes::All();
        // Ignores items that are not rows built from FileTypes::All.
        if (row < 0 || row >= types.size())
            return;
        for (int other = 0; other < types.size(); ++other) {
            QTreeWidgetItem* twin = ListView_LinkFile->topLevelItem(other);
            bool shares = false;
            // One MIME type in common is enough to link two rows.
            for (const QString& mime : types[row].mimeTypes)
                shares = shares || types[other].mimeTypes.contains(mime);
            if (other != row && shares && twin->checkState(0) != item->checkState(0))
                twin->setCheckState(0, item->checkState(0));
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* all = new QPushButton(N_("모두 선택"), this);
    all->setObjectName(QStringLiteral("Button_CheckAll"));
    auto* none = new QPushButton(N_("모두 취소"), this);
    none->setObjectName(QStringLiteral("Button_UncheckAll"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    links->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { CheckAll(false); });

    QVBoxLayout* cd = AddSection("Label_CDLink", N_("CD 연결"));
    CB_CDAddList =
        AddCheckBox(cd, "CB_CDAddList", N_("CD 삽입 시, 소라비으로 자동 재생 목록 추가"));
    CB_CDPlay = AddCheckBox(cd, "CB_CDPlay", N_("CD 삽입 시, 소라비으로 자동 재생"));
    FinishCreate();
}

QList<bool> TEnv_File_Form::Marks() const {
    QList<bool> marks;
    for (int row = 0; row < ListView_LinkFile->topLevelItemCount(); ++row)
        marks << (ListView_LinkFile->topLevelItem(row)->checkState(0) == Qt::Checked);
    return marks;
}

void TEnv_File_Form::SetMark(int row, bool checked) {
    // topLevelItem gives null for a row out of range, so extra marks are ignored.
    if (QTreeWidgetItem* item = ListView_LinkFile->topLevelItem(row))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TEnv_File_Form::CheckAll(bool checked) {
    for (int row = 0; row < ListView_LinkFile->topLevelItemCount(); ++row)
        SetMark(row, checked);
}

void TEnv_File_Form::SetFileLinkValue() {
    const QList<bool> marks = TFileLinks(m_dm.Store()).LinkState();
    // If LinkState returns fewer marks than there are rows, the remaining rows keep their current
    // marks.
    for (int row = 0; row < marks.size(); ++row)
        SetMark(row, marks[row]);
}

void TEnv_File_Form::LoadEnv() {
    SetFileLinkValue();
    CB_CDAddList->setChecked(m_dm.Env().ADDCDList());
    CB_CDPlay->setChecked(m_dm.Env().CDPlay());
}

bool TEnv_File_Form::ApplyEnv(QStringList&) {
    return SetEnv_File();
}

bool TEnv_File_Form::SetEnv_File() {
    // The defaults name our entry, so it must be there first.
    DesktopEntry::InstallForUser(QCoreApplication::applicationFilePath());
    // WriteLinks receives one flag per row, in the same order as FileTypes::All.
    TFileLinks(m_dm.Store()).WriteLinks(Marks());
    m_dm.Env().SetADDCDList(CB_CDAddList->isChecked());
    m_dm.Env().SetCDPlay(CB_CDPlay->isChecked());
    return true;
}

void TEnv_File_Form::ResetEnv() {
    // Reset also installs the entry first, then registers every type rather than only the marked
    // ones.
    DesktopEntry::InstallForUser(QCoreApplication::applicationFilePath());
    TFileLinks(m_dm.Store()).RegisterAll();
}
