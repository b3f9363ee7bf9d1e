#pragma once

#include "windows/ControlDisplay.h"
#include "windows/WindowDrag.h"

#include <QHash>
#include <QWidget>

class QLabel;
class TSRDM;
class TSkinButton;
class TSkinImage;
class TButtonMessage;

// The mini window: a borderless skinned strip 44 pixels high that takes the main window's
// place and width in the mini mode. Transport buttons, a volume bar with a mute switch, the
// scrolling title the display ticks draw, and small buttons for the other windows; only its
// width can change, and the right-hand buttons keep their distance from the right edge.
class TSRMiniForm : public QWidget, public TControlDisplay {
    Q_OBJECT
public:
    explicit TSRMiniForm(TSRDM& dm, QWidget* parent = nullptr);
    ~TSRMiniForm() override;

    // Redraw a state button's resting image after its state changed.
    void Image_Btn_PlayMouseLeave();
    void Image_Btn_PlayTypeMouseLeave();
    void Image_Btn_RepeatTypeMouseLeave();
    // A short message in place of the title for 500 ms.
    void ShowButtonMessage(const QString& text);
    // Sets the volume from window x on the bar (after its clamps).
    void SetMiniVolume(int x, bool showMessage, bool forceSoundOn);
    // The mute switch pressed: mute, or back to the place saved when muting.
    void SoundOffMouseDown();
    bool MiniFormVisible() const { return m_visible; }

    TSkinImage* Control(const QString& name) const { return m_controls.value(name); }
    TSkinButton* Button(const QString& name) const;
    QLabel* MessageLabel() const;
    // Qt::LeftEdge within 4 pixels of the left side, Qt::RightEdge within 4 of the right.
    Qt::Edges HitTest(QPoint global) const;
    void DropPaths(const QStringList& paths);

    // Only the title is drawn here; the picture, time and bars stay on the main window.
    TSpectrumBox* SpectrumBox() const override { return nullptr; }
    QImage SpectrumBackground() const override { return {}; }
    void ShowProgress(double) override {}
    void ShowPlayTime(const QString&) override {}
    int DrawScrollTitle(const QString& text, int offset, int skinType) override;
    void ShowNoteFrame(const QImage&) override {}
    void HidePictureArea() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void connectButtons();
    void connectBackground(TSkinImage* image);
    void connectVolume(TSkinImage* image);
    void connectPlayback();
    void applyVolSync(bool soundOff, int percent);
    void Image_Btn_PlayMouseUp();

    TSRDM& m_dm;
    QHash<QString, TSkinImage*> m_controls;
    TButtonMessage* m_message = nullptr;
    TWindowDrag m_drag;
    bool m_visible = false;
    bool FVolNowTracking = false;
    // The fill's right end saved when muting (0: none saved yet).
    int PrevVolPos_Min = 0;
    int m_layoutWidth = 0; // the width the controls are placed for
    // The title's last text and offset, drawn again when the width changes.
    QString m_titleText;
    int m_titleOffset = 0;
};
