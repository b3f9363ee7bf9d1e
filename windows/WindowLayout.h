#pragma once

#include "app/AppTypes.h"
#include "skin/FormRecord.h"
#include "windows/Magnetic.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class TEnvSettings;

// Owns where the skinned windows are and which of them show: the registry of windows by
// record, the main/mini switch with its geometry rules, stay-on-top, restore, the geometry
// records, and what was on screen when the program ends. Windows register themselves as
// they are made; nothing else moves them.
class TWindowLayout : public QObject {
    Q_OBJECT
public:
    explicit TWindowLayout(TEnvSettings& env, QObject* parent = nullptr);
    ~TWindowLayout() override;

    // nullptr unregisters.
    void Register(TSRFormRecord form, QWidget* window);
    QWidget* Window(TSRFormRecord form) const;
    QWidget* MainForm() const { return Window(frControl); }
    // The control window in use: the mini window in the mini mode, else the main window.
    QWidget* ControlWindow() const;
    QList<QWidget*> Windows() const;

    // A window's own visibility flag: true from its show until its close (a plain hide, as in
    // a mode switch, keeps it).
    bool VisibleFlag(TSRFormRecord form) const { return m_visibleFlags.value(form); }

    // Shows a hidden window, closes a shown one (playlist, equalizer, lyrics, options).
    void Toggle(TSRFormRecord form);
    // The two control modes.
    void SwitchToMini();
    void SwitchToBasic();

    // The first show: the control window of the stored mode at its place, nothing else, so
    // the other mode's window never flashes up.
    void ShowAtStart();
    // True once a control window has shown; controlWindowShown() is sent then.
    bool Started() const { return m_started; }
    // Once the program runs: the windows join the snapping group (the mini window as the
    // parent in the mini mode) and every window whose record says it was open shows again.
    void OpenStoredWindows();
    // Every window's stored place read and applied again; ends in the basic mode.
    void ResetFormSize();

    // Snapping: the manager every window hands its drags to.
    TMagnetic& Magnetic() { return m_magnetic; }
    void RegisterMagneticWindows();
    void ChangeMagneticParent(QWidget* window) { m_magnetic.ChangeParentWindow(window); }

    // Stay-on-top for every window while playing ("PlayOnTop"), and the stored always-on-top
    // for the main window.
    void ApplyPlayOnTop(bool onTop);
    void ApplyAlwaysOnTop();
    // Brings the control window back from a minimise or from behind others.
    void RestoreMainForm();

    TMyFormInfos& FormInfos() { return FMyFormInfos; }
    // Records a window's rectangle (width and height in Right and Bottom).
    void ChangeFormSize(TSRFormRecord form, const TRectLTRB& rect);
    // The stored places again, from the settings.
    void ReadFormInfos();
    // Places the main window at its record.
    void PlaceMainForm();
    // Every window that exists back to its record (after the records were reset).
    void ApplyFormInfos();

    // Notes what is on screen now, once: the program is about to end (the main window's close,
    // or a quit, which closes every window). The visibility flags stand still from here.
    void NoteScreenAtQuit();
    // The places and visibility flags of the main, playlist, equalizer and lyrics windows: an
    // open window's own rectangle, a closed one's record.
    void WriteAtExit();

Q_SIGNALS:
    // Before the exit writes: windows bring their place records up to date.
    void aboutToWritePlaces();
    // The first show of a control window (the main window, or the mini window in the mini
    // mode): the start-up work runs from here.
    void controlWindowShown();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    TMyFormInfo* FormInfo(TSRFormRecord form);
    static void SetStaysOnTop(QWidget* window, bool onTop);

    TEnvSettings& m_env;
    QHash<int, QPointer<QWidget>> m_windows;
    QHash<int, bool> m_visibleFlags;
    TMyFormInfos FMyFormInfos;
    TMagnetic m_magnetic;
    bool m_started = false;
    bool m_screenNoted = false;
    bool m_mainShowingAtQuit = false;
};
