// The display ticks read the controller's state of the current track (position, length,
// title, picture) and write it into the windows by their control names. A fault while a
// tick draws the playing state moves on to the next track rather than stopping the display.
#include "app/DisplayRefresh.h"

#include "app/MusicInfo.h"
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "windows/MainPositionBar.h"
#include "windows/SRMainForm.h"
#include "windows/ScrollTitle.h"
#include "windows/Spectrum.h"

#include <QLabel>
#include <cmath>
#include <exception>

namespace {
// The note animation strip holds 57 frames of 64 by 76 pixels side by side, cut out by
// Timer_PlayBGTimer.
constexpr int kNoteFrames = 57;
constexpr int kNoteWidth = 64;
constexpr int kNoteHeight = 76;
// Horizontal offset handed to the spectrum's Draw on every playing tick.
constexpr int kSpectrumX = -17;
} // namespace

TDisplayRefresh::TDisplayRefresh(TSRDM& dm, QObject* parent) : QObject(parent), m_dm(dm) {
    TPlaybackController& p = m_dm.Playback();
    // The controller owns both timers; these handlers only react to their ticks.
    connect(&p.Timer_Display, &QTimer::timeout, this, &TDisplayRefresh::Timer_DisplayTimer);
    connect(&p.Timer_PlayBG, &QTimer::timeout, this, &TDisplayRefresh::Timer_PlayBGTimer);
    connect(&p, &TPlaybackController::spectrumResetRequested, this,
            &TDisplayRefresh::ResetSpectrum);
    // A new text while the display sleeps is drawn at once; otherwise the next tick does it.
    connect(&p, &TPlaybackController::scrollTextChanged, this, [this] {
        if (!m_dm.Playback().Timer_Display.isActive())
            DrawTitle();
    });
    connect(&m_dm, &TSRDM::skinChanged, this, [this](int skinType) {
        // A skin change redraws the title, recolours the spectrum and redraws its zero state over
        // the new skin's background.
        DrawTitle();
        if (m_spectrum)
            m_spectrum->SetColorsBySkinType(skinType);
        ResetSpectrum();
    });
}

TDisplayRefresh::~TDisplayRefresh() = default;

QImage TDisplayRefresh::spectrumBackground() const {
    TSRMainForm* form = mainForm();
    const TSkinImage* bg = form ? form->Control(QStringLiteral("Image_Spectrum_BG")) : nullptr;
    return bg ? bg->picture() : QImage();
}

void TDisplayRefresh::createSpectrum() {
    // Called from the first display tick that finds a main form, sized from the spectrum box as it
    // is then.
    const TSpectrumBox* box = mainForm()->SpectrumBox();
    m_spectrum = std::make_unique<TSpectrum>(box->width(), box->height());
    m_spectrum->SetBackGround(true, spectrumBackground());
    m_spectrum->SetMode(1);
    m_spectrum->SetLineFallOff(10);
    m_spectrum->SetPeakFallOff(1);
    m_spectrum->SetWidth(8);
    m_spectrum->SetHeight(box->height());
    m_spectrum->SetColorsBySkinType(m_dm.SkinType());
    m_spectrum->SetDrawPeak(true);
}

TSRMainForm* TDisplayRefresh::mainForm() const {
    return qobject_cast<TSRMainForm*>(m_dm.MainForm());
}

TSkinImage* TDisplayRefresh::titleImage() const {
    // In mini mode the title is drawn on the mini window, otherwise on the main form; null when
    // that window or its title image is missing.
    QWidget* window =
        m_dm.Env().ControlShowMode() == cmMini ? m_dm.SkinnedWindow(frMini) : m_dm.MainForm();
    return window ? window->findChild<TSkinImage*>(QStringLiteral("Image_ScrollTitle")) : nullptr;
}

QString TDisplayRefresh::TitleText() const {
    const QString& text = m_dm.Playback().FScrollText;
    const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
    // A stopped stream shows the idle text, not what the station sent last.
    if (m_dm.GetNowPlayExtType() != etUrl || mode == pmStop || mode == pmEnd)
        return text;
    const QString title = m_dm.MyMPlayer1.GetURLTitle();
    return title.isEmpty() ? QString() : title + QStringLiteral(" - ") + text;
}

void TDisplayRefresh::DrawTitle() {
    ScrollTitle::Draw(titleImage(), m_dm.SkinType(), TitleText(), FScrollValue);
}

void TDisplayRefresh::ResetSpectrum() {
    TSRMainForm* form = mainForm();
    // Does nothing before the first display tick has built the spectrum.
    if (!form || !m_spectrum)
        return;
    // A changed skin is picked up here.
    m_spectrum->SetBackGround(true, spectrumBackground());
    m_spectrum->Draw_Zero(form->SpectrumBox());
}

void TDisplayRefresh::refreshPlaying() {
    // The main form, the spectrum and both sync images must exist, and Timer_DisplayTimer checks
    // the first two; with no spectrum data the tick returns before touching the bar or time.
    TSRMainForm* form = mainForm();
    TPlaybackController& p = m_dm.Playback();
    TFFTData fft{};
    if (!m_dm.MyMPlayer1.GetFFTData(fft))
        return;
    m_spectrum->Draw(form->SpectrumBox(), fft, kSpectrumX, 0);
    // Progress: the fill follows the position unless the user holds the thumb.
    const TSkinImage* bottom = form->Control(QStringLiteral("Image_Sync_Bottom"));
    const TSkinImage* thumb = form->Control(QStringLiteral("Image_Sync_Thumb"));
    // The thumb travels the bottom image's width less its own, e.g. 200 - 12 = 188 px; at 45 s of
    // 180 s the fill is lround(188 * 0.25) = 47, and a zero length gives 0.
    const int w = bottom->width() - thumb->width();
    const double length = m_dm.MyMPlayer1.MusicLength();
    const double ratio = length > 0 ? p.FNowMusicPos / length : 0.0;
    const int progress = std::isfinite(ratio) ? int(std::lround(w * ratio)) : 0;
    if (!form->PlaySyncNowTracking())
        form->PositionBar().SetProgress(progress);
    if (QLabel* time = form->Label(QStringLiteral("lbl_PlayTime")))
        time->setText(MusicTitle::MinSecText(p.FNowMusicPos));
    // Taskbar progress.
    if (p.FNowMusicPos > 0) {
        Q_EMIT taskbarProgressChanged(std::round(p.FNowMusicPos), std::round(p.FMusicLength));
        p.TaskbarProgressRun = true;
    } else if (p.TaskbarProgressRun) {
        Q_EMIT taskbarProgressCleared();
        p.TaskbarProgressRun = false;
    }
}

void TDisplayRefresh::Timer_DisplayTimer() {
    if (!mainForm())
        return;
    if (!m_spectrum)
        createSpectrum();
    TPlaybackController& p = m_dm.Playback();
    // Stop and end clear the spectrum, stop this timer and reset the title to the idle text from
    // its start; pause and standby only keep the title scrolling.
    switch (m_dm.GetMusicPlayMode()) {
    case pmStop:
    case pmEnd:
        ResetSpectrum();
        p.Timer_Display.stop();
        p.FScrollText = TPlaybackController::IdleText();
        FScrollValue = 0;
        break;
    case pmPlay:
    case pmResume:
        try {
            refreshPlaying();
        } catch (const std::exception& e) {
            qWarning("Display refresh failed (%s); moving to the next track", e.what());
            // The return skips the title drawing for this tick.
            m_dm.Next();
            return;
        }
        break;
    case pmStandby:
    case pmPause:
        break;
    }
    TSkinImage* title = titleImage();
    if (!title)
        return;
    ScrollTitle::Draw(title, m_dm.SkinType(), TitleText(), FScrollValue);
    // The next offset comes from the scroll text's width, the image's width and the TitleScroll
    // setting.
    FScrollValue = ScrollTitle::NextScrollValue(FScrollValue, ScrollTitle::TextWidth(p.FScrollText),
                                                title->picture().width(), m_dm.Env().TitleScroll());
}

void TDisplayRefresh::Timer_PlayBGTimer() {
    TPlaybackController& p = m_dm.Playback();
    // The note animation runs only while the track has no picture; a picture stops this timer.
    if (p.FHaveImage) {
        p.Timer_PlayBG.stop();
        return;
    }
    TSRMainForm* form = mainForm();
    TSkinImage* area = form ? form->Control(QStringLiteral("Image_Play_BG")) : nullptr;
    const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
    if (mode == pmStop || mode == pmEnd) {
        p.Timer_PlayBG.stop();
        if (area)
            area->hide();
        return;
    }
    if (!area)
        return;
    const QImage& strip = m_dm.SkinLoader().noteImage();
    // A frame is cut only when the skin's strip is large enough for it, e.g. frame 3 spans x 192
    // to 255; otherwise the old picture stays while the counter still advances and wraps from 56
    // to 0.
    if (strip.width() >= (m_noteFrame + 1) * kNoteWidth && strip.height() >= kNoteHeight)
        area->setPicture(strip.copy(m_noteFrame * kNoteWidth, 0, kNoteWidth, kNoteHeight));
    m_noteFrame = m_noteFrame + 1 >= kNoteFrames ? 0 : m_noteFrame + 1;
    if (area->isHidden())
        area->show();
}
