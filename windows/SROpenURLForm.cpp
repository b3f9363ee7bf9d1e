/*
 * A dialog that opens or adds internet radio addresses. The user can type an address, or pick
 * stations from a two-column list of name and address. The list's row i always stands for
 * m_items[i]: rows are built from m_items in order, appended to both together, and deleted from
 * both at the same index. ShowForm sets the mode. Opening puts the chosen addresses into the play
 * list, replacing it and starting the first one in open mode. Add, delete and defaults edit the
 * list and save it at once.
 */
#include "windows/SROpenURLForm.h"

#include "app/SRDM.h"
#include "services/TextMark.h"
#include "windows/SRAddURLForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace {

// Each button gets the same 75 by 25 size at the given place.
QPushButton* makeButton(const QString& text, const char* name, QWidget* parent, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, y, 75, 25);
    return button;
}

} // namespace

// The saved station list is loaded here (the false argument); Button_DefaultClick asks for the
// defaults with true.
TSROpenURLForm::TSROpenURLForm(TSRDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("SROpenURLForm"));
    setFont(QApplication::font("QMessageBox"));
    setFixedSize(409, 369);
    setWindowModality(Qt::ApplicationModal);

    GroupBox_Input = new QGroupBox(N_("음악방송 주소 입력"), this);
    GroupBox_Input->setObjectName(QStringLiteral("GroupBox_Input"));
    GroupBox_Input->setGeometry(8, 6, 393, 58);
    EditBox_Url = new QLineEdit(GroupBox_Input);
    EditBox_Url->setObjectName(QStringLiteral("EditBox_Url"));
    EditBox_Url->setGeometry(10, 24, 211, 23);
    Button_Open = makeButton(N_("열기"), "Button_Open", GroupBox_Input, 227, 23);
    Button_Open->setDefault(true);
    Button_Close = makeButton(N_("닫기"), "Button_Close", GroupBox_Input, 308, 23);

    GroupBox_List = new QGroupBox(N_("음악방송 주소 목록"), this);
    GroupBox_List->setObjectName(QStringLiteral("GroupBox_List"));
    GroupBox_List->setGeometry(8, 70, 393, 291);
    ListView_Urls = new QTreeWidget(GroupBox_List);
    ListView_Urls->setObjectName(QStringLiteral("ListView_Urls"));
    ListView_Urls->setGeometry(10, 22, 373, 228);
    ListView_Urls->setColumnCount(2);
    ListView_Urls->setRootIsDecorated(false);
    ListView_Urls->setUniformRowHeights(true);
    ListView_Urls->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView_Urls->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_Urls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView_Urls->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView_Urls->header()->setStretchLastSection(false);
    ListView_Urls->header()->setSectionsMovable(false);
    ListView_Urls->setColumnWidth(0, 100);
    ListView_Urls->setColumnWidth(1, 283);
    Button_Add = makeButton(N_("추가"), "Button_Add", GroupBox_List, 146, 257);
    Button_Delete = makeButton(N_("삭제"), "Button_Delete", GroupBox_List, 227, 257);
    Button_Default = makeButton(N_("기본값"), "Button_Default", GroupBox_List, 308, 257);

    connect(Button_Open, &QPushButton::clicked, this, &TSROpenURLForm::Button_OpenClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Add, &QPushButton::clicked, this, &TSROpenURLForm::Button_AddClick);
    connect(Button_Delete, &QPushButton::clicked, this, &TSROpenURLForm::Button_DeleteClick);
    connect(Button_Default, &QPushButton::clicked, this, &TSROpenURLForm::Button_DefaultClick);
    connect(ListView_Urls, &QTreeWidget::itemSelectionChanged, this,
            &TSROpenURLForm::ListView_UrlsSelectItem);
    connect(ListView_Urls, &QTreeWidget::itemDoubleClicked, this,
            &TSROpenURLForm::Button_OpenClick);
    dm.TranslateComponent(this);

    m_dm.GetUrlList(false, m_items);
    FillList();
}

// Ignored while visible, so the mode cannot change under an open dialog. The title and headers are
// translated on each showing. Without a primary screen, the dialog keeps its last place.
void TSROpenURLForm::ShowForm(TURLOpenMode AUrlOpenMode) {
    if (isVisible())
        return;
    FFormOpenMode = AUrlOpenMode;
    setWindowTitle(m_dm._T(AUrlOpenMode == umAdd ? N_("URL 추가") : N_("URL 열기")));
    ListView_Urls->setHeaderLabels({m_dm._T(N_("방송국")), m_dm._T(N_("주소"))});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    EditBox_Url->setFocus();
    open();
}

// Rebuilt wholly from m_items, in order, so row indexes match item indexes.
void TSROpenURLForm::FillList() {
    ListView_Urls->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(m_items.size());
    // Plain text cells: a station's name is never read as markup.
    for (const TUrlItem& item : std::as_const(m_items))
        rows << new QTreeWidgetItem(QStringList{item.Title, item.Url});
    ListView_Urls->addTopLevelItems(rows);
}

void TSROpenURLForm::ListChanged() {
    // At once, not only at exit, so a crash loses no station.
    m_dm.SaveUrlList(m_items);
}

// Only a current row that is also selected copies its address into the edit box; clearing a
// selection leaves the edit as it was.
void TSROpenURLForm::ListView_UrlsSelectItem() {
    QTreeWidgetItem* row = ListView_Urls->currentItem();
    if (row && row->isSelected())
        EditBox_Url->setText(row->text(1));
}

// Selected rows are read by index from m_items, and an index past its end gives an empty item.
// Empty addresses are dropped, and if none remain the dialog stays open. For example, with two
// rows selected, both addresses are added in list order and the typed text is ignored.
void TSROpenURLForm::Button_OpenClick() {
    QStringList addresses;
    for (int i = 0; i < ListView_Urls->topLevelItemCount(); ++i)
        if (ListView_Urls->topLevelItem(i)->isSelected())
            addresses << m_items.value(i).Url.trimmed();
    // A typed address counts when no row is chosen.
    if (addresses.isEmpty())
        addresses << EditBox_Url->text().trimmed();
    addresses.removeAll(QString());
    if (addresses.isEmpty())
        return;
    // Open mode clears the play list first and then plays index 0; add mode only appends.
    if (FFormOpenMode == umOpen)
        m_dm.ClearMusicFileFromList(true);
    for (const QString& address : std::as_const(addresses))
        m_dm.AddMusicFile(address, -1, true);
    if (FFormOpenMode == umOpen)
        m_dm.PlayIndex(0);
    Q_EMIT m_dm.refreshMusicListView(false);
    accept();
}

// The add form deletes itself on close. Its callback appends to m_items and the view together,
// keeping indexes aligned, then saves.
void TSROpenURLForm::Button_AddClick() {
    auto* form = new TSRAddURLForm(m_dm, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->ShowAddUrl([this](const QString& name, const QString& url) {
        m_items.append({name, url});
        ListView_Urls->addTopLevelItem(new QTreeWidgetItem(QStringList{name, url}));
        ListChanged();
    });
}

void TSROpenURLForm::Button_DeleteClick() {
    bool deleted = false;
    // Walking backwards keeps the rows not yet checked at their indexes while earlier ones are
    // removed.
    for (int i = ListView_Urls->topLevelItemCount() - 1; i >= 0; --i) {
        if (!ListView_Urls->topLevelItem(i)->isSelected())
            continue;
        delete ListView_Urls->takeTopLevelItem(i);
        m_items.removeAt(i);
        deleted = true;
    }
    // The list is saved only when at least one row was removed.
    if (deleted)
        ListChanged();
}

// The defaults replace the whole list and are saved at once.
void TSROpenURLForm::Button_DefaultClick() {
    m_dm.GetUrlList(true, m_items);
    FillList();
    ListChanged();
}
