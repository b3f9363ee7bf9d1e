// The main/mini switch gives the window coming in the place and width of the one going; the
// mini mode may close the playlist and equalizer and remember that they were open, so the
// basic mode reopens them. Every window's own visibility flag follows its show and close
// events, which is what the exit writes (a hidden-by-mode window is still "open").
#include "windows/WindowLayout.h"

#include "app/EnvSettings.h"
#include "app/RegKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TWindowLayout::TWindowLayout(TEnvSettings& env, QObject* parent) : QObject(parent), m_env(env) {
    // Quitting closes every window before the exit writes run: note the screen first.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TWindowLayout::~TWindowLayout() = default;

void TWindowLayout::Register(TSRFormRecord form, QWidget* window) {
    if (QWidget* old = Window(form))
        old->removeEventFilter(this);
    if (!window) {
        m_windows.remove(form);
        m_visibleFlags.remove(form);
        return;
    }
    m_windows.insert(form, window);
    m_visibleFlags.insert(form, window->isVisible());
    window->installEventFilter(this);
}

QWidget* TWindowLayout::Window(TSRFormRecord form) const {
    return m_windows.value(form).data();
}

QWidget* TWindowLayout::ControlWindow() const {
    if (m_env.ControlShowMode() == cmMini)
        if (QWidget* mini = Window(frMini))
            return mini;
    return MainForm();
}

QList<QWidget*> TWindowLayout::Windows() const {
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_windows)
        if (window)
            windows << window.data();
    return windows;
}

bool TWindowLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        NoteScreenAtQuit();
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Show && !m_started &&
        (watched == Window(frControl) || watched == Window(frMini))) {
        m_started = true;
        Q_EMIT controlWindowShown();
    }
    if (!m_screenNoted && (event->type() == QEvent::Show || event->type() == QEvent::Close)) {
        for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
            if (it.value() == watched)
                m_visibleFlags.insert(it.key(), event->type() == QEvent::Show);
    }
    return QObject::eventFilter(watched, event);
}

void TWindowLayout::Toggle(TSRFormRecord form) {
    QWidget* window = Window(form);
    if (!window)
        return;
    if (window->isVisible())
        window->close();
    else
        window->show();
}

void TWindowLayout::SetStaysOnTop(QWidget* window, bool onTop) {
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing a flag hides the window; put it back as it was.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        window->show();
}

void TWindowLayout::ApplyPlayOnTop(bool onTop) {
    // The desktop lyrics stay on top whatever plays.
    for (QWidget* window : Windows())
        if (window != Window(frAlphaLyrics))
            SetStaysOnTop(window, onTop);
}

void TWindowLayout::ApplyAlwaysOnTop() {
    if (QWidget* main = MainForm())
        SetStaysOnTop(main, m_env.AlwaysOnTop());
}

void TWindowLayout::RestoreMainForm() {
    QWidget* window = ControlWindow();
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

TMyFormInfo* TWindowLayout::FormInfo(TSRFormRecord form) {
    switch (form) {
    case frControl:
        return &FMyFormInfos.MainForm;
    case frPL:
        return &FMyFormInfos.PlayListForm;
    case frEQ:
        return &FMyFormInfos.EQForm;
    case frMini:
        return &FMyFormInfos.MiniForm;
    case frLyrics:
        return &FMyFormInfos.LyRicForm;
    default:
        return nullptr;
    }
}

void TWindowLayout::ChangeFormSize(TSRFormRecord form, const TRectLTRB& rect) {
    if (TMyFormInfo* info = FormInfo(form)) {
        info->Left = rect.Left;
        info->Top = rect.Top;
        info->Width = rect.Right;
        info->Height = rect.Bottom;
    }
}

void TWindowLayout::ReadFormInfos() {
    for (TSRFormRecord form : {frControl, frEQ, frPL, frMini, frLyrics})
        m_env.ReadFormInfoFromReg(form, *FormInfo(form));
}

void TWindowLayout::PlaceMainForm() {
    if (QWidget* main = MainForm()) {
        const TMyFormInfo& info = FMyFormInfos.MainForm;
        main->setGeometry(info.Left, info.Top, info.Width, info.Height);
    }
}

void TWindowLayout::ApplyFormInfos() {
    for (TSRFormRecord form : {frControl, frEQ, frPL, frLyrics}) {
        QWidget* window = Window(form);
        const TMyFormInfo* info = FormInfo(form);
        if (window && info && info->Width > 0 && info->Height > 0)
            window->setGeometry(info->Left, info->Top, info->Width, info->Height);
    }
}

void TWindowLayout::NoteScreenAtQuit() {
    if (m_screenNoted)
        return;
    m_screenNoted = true;
    QWidget* main = MainForm();
    m_mainShowingAtQuit = main && main->isVisible();
}

void TWindowLayout::WriteAtExit() {
    Q_EMIT aboutToWritePlaces();
    if (QWidget* main = MainForm()) {
        const QRect frame = main->geometry();
        m_env.WriteSizeToReg(RegKeys::MainControl,
                             {frame.left(), frame.top(), frame.width(), frame.height()});
        m_env.WriteVisibleToReg(RegKeys::MainControl,
                                m_screenNoted ? m_mainShowingAtQuit : main->isVisible());
    }
    // The mini window's place, where its record is read (its key has no name of its own).
    if (QWidget* mini = Window(frMini)) {
        const QRect frame = mini->isVisible()
                                ? mini->geometry()
                                : QRect(FMyFormInfos.MiniForm.Left, FMyFormInfos.MiniForm.Top,
                                        FMyFormInfos.MiniForm.Width, 44);
        if (frame.width() > 0)
            m_env.WriteSizeToReg(QString(),
                                 {frame.left(), frame.top(), frame.width(), frame.height()});
    }
    // A window that was never made was not on screen.
    for (auto [form, key] :
         {std::pair{frPL, RegKeys::PlayListControl}, std::pair{frEQ, RegKeys::EQControl},
          std::pair{frLyrics, RegKeys::LyRicControl}}) {
        if (QWidget* window = Window(form)) {
            const TMyFormInfo& info = *FormInfo(form);
            // A closed window's place is what it recorded on closing (or its stored place).
            const bool open = window->isVisible() || VisibleFlag(form);
            const QRect frame = open || info.Width <= 0
                                    ? window->geometry()
                                    : QRect(info.Left, info.Top, info.Width, info.Height);
            m_env.WriteSizeToReg(key, {frame.left(), frame.top(), frame.width(), frame.height()});
        }
        // Closed by the mini mode ("MinMode"), the playlist and equalizer keep the note that
        // brings them back with the main window, across a restart too.
        const bool noted = form != frLyrics && m_env.ControlShowMode() == cmMini && m_env.MinMode();
        m_env.WriteVisibleToReg(key, noted ? FormInfo(form)->Visible : VisibleFlag(form));
    }
}
