#pragma once

#include "app/PlaybackController.h"
#include "windows/ControlButtons.h"
#include "windows/ControlDisplay.h"
#include "windows/WindowDrag.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QTimer;
class TSRDM;
class TSkinButton;
class TSkinImage;
class TButtonMessage;
class TMainVolumeBar;
class TMainPositionBar;
class TSpectrumBox;

// The player's main window: a borderless, rounded strip of 341 x 167 (only its width can
// change) whose every pixel comes from the skin. Buttons turn releases into calls on the data
// module; the data module's playback signals and the display ticks write into its picture
// area, labels, title and bars.
class TSRMainForm : public QWidget, public TControlDisplay, public TControlButtons {
    Q_OBJECT
public:
    explicit TSRMainForm(TSRDM& dm, QWidget* parent = nullptr);
    ~TSRMainForm() override;

    // Redraw a state button's resting image after its state changed.
    void Image_PlayMouseLeave();
    void Image_PlayTypeMouseLeave();
    void Image_RepeatTypeMouseLeave();
    // A short message in place of the title for 500 ms; a second one within that time
    // replaces the text but not the time.
    void ShowButtonMessage(const QString& text);

    TMainVolumeBar& VolumeBar() { return *m_volume; }
    TMainPositionBar& PositionBar() { return *m_position; }
    bool PlaySyncNowTracking() const;

    // What the display ticks show.
    TSpectrumBox* SpectrumBox() const override { return PB_Spectrum; }
    QImage SpectrumBackground() const override;
    void ShowProgress(double ratio) override;
    void ShowPlayTime(const QString& text) override;
    int DrawScrollTitle(const QString& text, int offset, int skinType) override;
    void ShowNoteFrame(const QImage& frame) override;
    void HidePictureArea() override;

    // The buttons as the menus and hot keys press them.
    void PrevButtonClick() override;
    void PlayButtonClick() override { Image_PlayMouseUp(); }
    void StopButtonClick() override;
    void NextButtonClick() override;
    void VolumeLouder() override;
    void VolumeSofter() override;

    // The image controls by object name; nullptr for unknown names.
    TSkinImage* Control(const QString& name) const { return m_controls.value(name); }
    TSkinButton* Button(const QString& name) const;
    QLabel* Label(const QString& name) const { return m_labels.value(name); }
    QTimer& MessageTimer();

    // Which edge a point (global coordinates) would resize: Qt::LeftEdge within 4 pixels of
    // the left side, Qt::RightEdge within 4 of the right (the right wins), else none.
    Qt::Edges HitTest(QPoint global) const;

    // The playlist's new contents from dropped paths: cleared, folders searched, files
    // appended, then the first entry plays.
    void DropPaths(const QStringList& paths);

Q_SIGNALS:
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectButtons();
    void connectBackground(TSkinImage* image);
    void backgroundPressed(Qt::MouseButton button);
    void backgroundMoved(QWidget* control, Qt::MouseButtons buttons);
    void backgroundDoubleClicked(Qt::MouseButton button);
    void connectPlayback();
    void Image_PlayMouseUp();
    void SetPlayPicture(TPlayPicture picture, const QImage& cover);
    void SetStreamInfo(const TStreamInfo& info);
    void DrawCover(const QImage& cover);
    void placeStreamLabels();

    TSRDM& m_dm;
    QHash<QString, TSkinImage*> m_controls;
    QHash<QString, QLabel*> m_labels;
    TButtonMessage* m_message = nullptr;
    TSpectrumBox* PB_Spectrum = nullptr;
    TMainVolumeBar* m_volume = nullptr;
    TMainPositionBar* m_position = nullptr;
    bool m_shownOnce = false;
    // Moving and width-resizing by the background.
    TWindowDrag m_drag;
    int m_layoutWidth = 0; // the width the controls are placed for
    void setTimeLabel(const char* name, const QString& text);
};
