// The two control modes and the start: the window coming in takes the place and width of the
// one going (its own height stays); the mini mode may close the playlist and equalizer and
// remember that they were open, so the basic mode reopens them. At start only the control
// window of the stored mode shows, then the windows that were open at the last exit.
#include "app/EnvSettings.h"
#include "windows/WindowLayout.h"

#include <QWidget>

namespace {
constexpr int kMiniHeight = 44;
} // namespace

void TWindowLayout::SwitchToMini() {
    QWidget* mini = Window(frMini);
    QWidget* main = MainForm();
    if (!mini || !main)
        return;
    // The mini window takes its place from its record as it shows.
    ChangeFormSize(frMini, {main->x(), main->y(), main->width(), kMiniHeight});
    main->hide();
    mini->show();
    if (m_env.MinMode()) {
        auto closeNoted = [this](TSRFormRecord record) {
            QWidget* window = Window(record);
            const bool open = window && window->isVisible();
            if (open)
                window->close();
            return open;
        };
        const bool eq = closeNoted(frEQ);
        const bool pl = closeNoted(frPL);
        closeNoted(frLyrics);
        FMyFormInfos.EQForm.Visible = eq;
        FMyFormInfos.PlayListForm.Visible = pl;
    }
    ChangeMagneticParent(mini);
    mini->raise();
    mini->activateWindow();
    m_env.SetControlMode(cmMini);
}

void TWindowLayout::SwitchToBasic() {
    QWidget* mini = Window(frMini);
    QWidget* main = MainForm();
    if (!mini || !main)
        return;
    main->setWindowOpacity(1.0);
    main->setGeometry(mini->x(), mini->y(), mini->width(), main->height());
    if (mini->isVisible())
        ChangeFormSize(frMini, {mini->x(), mini->y(), mini->width(), mini->height()});
    mini->hide();
    main->show();
    for (auto [record, visible] : {std::pair{frEQ, FMyFormInfos.EQForm.Visible},
                                   std::pair{frPL, FMyFormInfos.PlayListForm.Visible}})
        if (QWidget* window = Window(record); window && visible)
            window->show();
    ChangeMagneticParent(main);
    main->raise();
    main->activateWindow();
    m_env.SetControlMode(cmBasic);
}

void TWindowLayout::ShowAtStart() {
    QWidget* main = MainForm();
    if (!main)
        return;
    PlaceMainForm();
    QWidget* mini = Window(frMini);
    if (m_env.ControlShowMode() != cmMini || !mini) {
        main->show();
        return;
    }
    // A mini window never placed before starts where the main window is.
    TMyFormInfo& info = FMyFormInfos.MiniForm;
    if (info.Left <= 0 && info.Top <= 0)
        ChangeFormSize(frMini, {main->x(), main->y(), main->width(), kMiniHeight});
    mini->show();
}

void TWindowLayout::RegisterMagneticWindows() {
    m_magnetic.SetSnapWidth(20);
    QWidget* main = MainForm();
    m_magnetic.AddWindow(Window(frMini), nullptr);
    m_magnetic.AddWindow(main, nullptr);
    for (TSRFormRecord form : {frPL, frEQ, frLyrics})
        m_magnetic.AddWindow(Window(form), main);
}

void TWindowLayout::OpenStoredWindows() {
    RegisterMagneticWindows();
    if (m_env.ControlShowMode() == cmMini) {
        if (QWidget* mini = Window(frMini))
            ChangeMagneticParent(mini);
        // The records are the notes the basic mode reopens the windows by.
        if (m_env.MinMode())
            return;
    }
    for (auto [form, visible] : {std::pair{frPL, FMyFormInfos.PlayListForm.Visible},
                                 std::pair{frEQ, FMyFormInfos.EQForm.Visible},
                                 std::pair{frLyrics, FMyFormInfos.LyRicForm.Visible}})
        if (QWidget* window = Window(form); window && visible && !window->isVisible())
            window->show();
}

void TWindowLayout::ResetFormSize() {
    ReadFormInfos();
    PlaceMainForm();
    if (QWidget* mini = Window(frMini))
        mini->setGeometry(FMyFormInfos.MiniForm.Left, FMyFormInfos.MiniForm.Top, 341, kMiniHeight);
    for (auto [form, info] :
         {std::pair{frEQ, &FMyFormInfos.EQForm}, std::pair{frPL, &FMyFormInfos.PlayListForm},
          std::pair{frLyrics, &FMyFormInfos.LyRicForm}}) {
        if (QWidget* window = Window(form)) {
            window->setGeometry(info->Left, info->Top, info->Width, info->Height);
            m_visibleFlags.insert(form, info->Visible);
        }
    }
    SwitchToBasic();
}
