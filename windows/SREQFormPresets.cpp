// The equalizer window's preset box and buttons: choosing, applying, saving, deleting and
// resetting presets, the on/off switch, importing Winamp presets, and the state the window
// puts into the player when it is created.
#include "app/EQControl.h"
#include "app/EQScale.h"
#include "app/SRDM.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "windows/SRAddEQForm.h"
#include "windows/SREQForm.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

void TSREQForm::FormCreate() {
    if (m_names.isEmpty())
        m_dm.EQ().Presets().GetEQList(m_names);
    selectPreset(0);
    if (m_dm.EQ().OnEQ()) {
        m_dm.EQ().UseEQ();
        selectPreset(m_dm.EQ().OnEQIndex());
        applySelected();
    } else {
        // With the equalizer off every start begins flat, centred and at full volume.
        Image_EQ_InitMouseUp();
    }
    showUseButton();
    placePanFromPlayer(m_dm.PanPos());
    placeMasterFromVolume(m_dm.MasterVolume());
    refreshTitle();
}

// Any index outside the list becomes -1, meaning no selection; this covers -1 itself, an index
// past the end, and every index while the list is empty.
void TSREQForm::selectPreset(int index) {
    m_selected = index >= 0 && index < m_names.size() ? index : -1;
}

QString TSREQForm::TitleText() const {
    return Edit_EQTitle->text();
}

void TSREQForm::refreshTitle() {
    // No selection shows an empty title. The box shows the name passed through _T while m_names
    // keeps the stored name, so TitleText returns the shown text. Setting the cursor to 0 keeps
    // the start of a long name in view.
    Edit_EQTitle->setText(m_selected < 0 ? QString() : m_dm._T(m_names[m_selected]));
    Edit_EQTitle->setCursorPosition(0);
}

void TSREQForm::showUseButton() {
    if (auto* use = qobject_cast<TSkinButton*>(Control(QStringLiteral("Image_EQ_Use"))))
        use->showResting();
}

void TSREQForm::applySelected() {
    if (m_selected >= 0) {
        QStringList values;
        // The stored values for the selected name are read and turned into bands by PresetBands,
        // which also gets the index. Each band i moves slider i + 1 and sets equalizer band i.
        m_dm.EQ().Presets().GetEQValueList(m_names[m_selected], values);
        const QList<TEQControl::TBand> bands = TEQControl::PresetBands(m_selected, values);
        for (int band = 0; band < bands.size(); ++band) {
            placeThumb(band + 1, bands[band].top);
            m_dm.EQ().SetEQOne(band, bands[band].gain);
        }
    }
    // The index is stored even when it is -1, in which case no slider moved.
    m_dm.EQ().SetOnEQIndex(m_selected);
}

void TSREQForm::ChoosePreset(int index) {
    selectPreset(index);
    refreshTitle();
    applySelected();
}

QMenu* TSREQForm::BuildPresetMenu() {
    // The menu is cleared on each build so items do not pile up over repeated opens; each lambda
    // keeps its own index i.
    PopupMenu1->clear();
    const QString title = TitleText();
    for (int i = 0; i < m_names.size(); ++i) {
        const QString caption = m_dm._T(m_names[i]);
        QAction* item = PopupMenu1->addAction(caption);
        connect(item, &QAction::triggered, this, [this, i] { ChoosePreset(i); });
        item->setCheckable(true);
        // An item is checked when its translated caption equals the title box's text, so the check
        // follows what the box shows rather than m_selected.
        item->setChecked(caption == title);
    }
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(m_dm._T(N_("불러오기..."))), &QAction::triggered, this,
            &TSREQForm::openImportDialog);
    return PopupMenu1;
}

void TSREQForm::Image_EQ_UseMouseUp() {
    // Flips the equalizer's on/off state, then redraws the Use button in its resting picture.
    m_dm.EQ().SetOnEQ(!m_dm.EQ().OnEQ());
    showUseButton();
}

void TSREQForm::Image_EQ_SaveMouseUp() {
    // ShowForm answers through this callback. An empty name only refreshes the title. Otherwise
    // the ten thumb tops become the stored value text, and the new name is appended and selected.
    // Nothing is reapplied, because the sliders already show those values.
    AddEQForm().ShowForm([this](const QString& name) {
        if (!name.isEmpty()) {
            QList<int> tops;
            for (int band = 1; band <= EQScale::kBands; ++band)
                tops.append(ThumbTop(band));
            m_dm.EQ().Presets().AddEQValue(name, TEQControl::ValueText(tops));
            m_names.append(name);
            selectPreset(int(m_names.size()) - 1);
        }
        refreshTitle();
    });
}

void TSREQForm::Image_EQ_DelMouseUp() {
    // Only an index at or above kBuiltInCount is deleted; any lower index, -1 included, only shows
    // the message. After a delete the selection falls back to index 0 without applying it, so the
    // sliders keep their positions.
    if (m_selected >= TEQPresets::kBuiltInCount) {
        m_dm.EQ().Presets().DelEQValue(m_names[m_selected]);
        m_names.removeAt(m_selected);
        selectPreset(0);
    } else {
        auto* box = new QMessageBox(QMessageBox::Information, m_dm.Title(),
                                    m_dm._T(N_("기본 프리셋은 삭제 할 수 없습니다.")),
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        // open() shows the box window-modal and returns at once; WA_DeleteOnClose frees the box
        // when it is dismissed.
        box->open();
    }
    refreshTitle();
}

// Centres the pan both on screen and in the player. It clicks each band at kZeroRow and the master
// at kMasterFullRow. ClickTrack both places and sends, so every gain reaches the player. Selection
// 0 is set but not applied.
void TSREQForm::Image_EQ_InitMouseUp() {
    selectPreset(0);
    m_dm.EQ().UseEQ();
    showUseButton();
    placePanFromPlayer(0);
    m_dm.SetPanPos(0);
    for (int band = 1; band <= EQScale::kBands; ++band)
        ClickTrack(band, EQScale::kZeroRow);
    ClickTrack(kMaster, EQScale::kMasterFullRow);
}

bool TSREQForm::ImportPresetFile(const QString& path) {
    QString error;
    const QStringList added = m_dm.EQ().ImportPresets(path, &error);
    // When nothing was added, the warning names the path and the box and sliders are left
    // unchanged.
    if (added.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, m_dm.Title(),
                                    m_dm._T(N_("이퀄라이저 프리셋 파일이 아닙니다.")) +
                                        QLatin1Char('\n') + path,
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        box->open();
        return false;
    }
    // Imported names go after the existing ones and the first of them is chosen. For example, with
    // 15 names and 3 added, the list holds 18 and index 15 is selected, shown and applied.
    const int first = int(m_names.size());
    m_names.append(added);
    ChoosePreset(first);
    return true;
}

void TSREQForm::openImportDialog() {
    auto* dialog = new QFileDialog(this, m_dm._T(N_("이퀄라이저 프리셋 불러오기")));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(m_dm._T(N_("Winamp 이퀄라이저 프리셋")) +
                          QStringLiteral(" (*.eqf *.EQF *.q1 *.Q1)"));
    // The chosen path goes straight into ImportPresetFile and its bool result is dropped. The name
    // filter lists both cases of each extension.
    connect(dialog, &QFileDialog::fileSelected, this, &TSREQForm::ImportPresetFile);
    dialog->open();
}
