#pragma once

// The transport buttons and volume steps of a control window (the main or the mini window),
// as the menus, shortcuts and hot keys press them: each acts as a left-button release on the
// button, message included.
class TControlButtons {
public:
    virtual ~TControlButtons() = default;

    virtual void PrevButtonClick() = 0;
    virtual void PlayButtonClick() = 0;
    virtual void StopButtonClick() = 0;
    virtual void NextButtonClick() = 0;
    // One step of the window's volume bar up or down.
    virtual void VolumeLouder() = 0;
    virtual void VolumeSofter() = 0;

protected:
    TControlButtons() = default;
    TControlButtons(const TControlButtons&) = default;
    TControlButtons& operator=(const TControlButtons&) = default;
};
