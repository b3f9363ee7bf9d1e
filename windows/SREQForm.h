#pragma once

#include "windows/WindowDrag.h"

#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QMenu;
class TAddEQForm;
class TSRDM;
class TSkinButton;
class TSkinImage;

// The skinned equalizer window, 341 x 167 and borderless: ten band sliders, the master volume
// and pan sliders, the on/off switch, the preset box with its menu, Save, Delete and Reset.
// Gains go to the player through the data module's equalizer; presets come from its presets
// file. Created at start, it puts the stored equalizer state into the player and its sliders
// whether it is ever shown or not. Closing it next to the main window keeps it attached: it
// reopens at the same offset from wherever the main window is then.
class TSREQForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaster = 11; // the master slider's tag; bands are 1..10

    explicit TSREQForm(TSRDM& dm, QWidget* parent = nullptr);
    ~TSREQForm() override;

    void setVisible(bool visible) override;

    // A left click at `row` of a track (band 1..10, or kMaster), as the mouse or code gives it.
    void ClickTrack(int tag, int row);
    int ThumbTop(int tag) const;
    QRect StripRect(int tag) const;
    int PanThumbLeft() const;

    // The preset box: names as stored, the selected index (-1: none) and the shown title.
    const QStringList& PresetNames() const { return m_names; }
    int SelectedIndex() const { return m_selected; }
    QString TitleText() const;
    // Choosing an entry of the preset menu: select, show its title, apply it.
    void ChoosePreset(int index);
    // The preset menu as it opens: one item per preset, then "Import...".
    QMenu* BuildPresetMenu();

    // The buttons' actions.
    void Image_EQ_UseMouseUp();
    void Image_EQ_SaveMouseUp();
    void Image_EQ_DelMouseUp();
    void Image_EQ_InitMouseUp();
    // Adds the presets of a Winamp file and applies the first; false when none was added.
    bool ImportPresetFile(const QString& path);

    TAddEQForm& AddEQForm() { return *m_addForm; }
    TSkinImage* Control(const QString& name) const { return m_controls.value(name); }
    bool Attached() const { return m_attached; }
    QPoint AttachOffset() const { return m_offset; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void connectControls();
    void connectSlider(int tag);
    void connectPan();
    void connectBackground();
    void FormCreate();
    TSkinButton* button(const char* name) const;
    TSkinImage* track(int tag) const;
    TSkinImage* strip(int tag) const;
    TSkinImage* thumb(int tag) const;
    void placeThumb(int tag, int top);
    void placeMasterFromVolume(float volume);
    void placePanFromPlayer(float pan);
    void sendThumb(int tag);
    void panMoved(int left);
    void panReleased();
    void selectPreset(int index);
    void applySelected();
    void refreshTitle();
    void showUseButton();
    void openImportDialog();

    TSRDM& m_dm;
    QHash<QString, TSkinImage*> m_controls;
    QLineEdit* Edit_EQTitle = nullptr;
    QMenu* PopupMenu1 = nullptr;
    TAddEQForm* m_addForm = nullptr;
    QStringList m_names; // the preset box's list
    int m_selected = -1;
    bool FNowTracking = false;
    bool m_panTracking = false;
    // Moving the window by its background.
    TWindowDrag m_drag;
    // The quit closes every window; that close is not the user's.
    bool m_quitting = false;
    // Kept between closing and showing.
    bool m_attached = false;
    QPoint m_offset;
};
