// The display ticks read the controller's state of the current track (position, length,
// title, picture) and tell the control window what to show through its display methods. A
// tick that finds nothing to draw with (no FFT data, no such control) draws nothing.
#include "windows/DisplayRefresh.h"

#include "app/MusicInfo.h"
#include "app/SRDM.h"
#include "windows/ControlDisplay.h"
#include "windows/ScrollTitle.h"
#include "windows/Spectrum.h"

#include <cmath>

namespace {
constexpr int kNoteFrames = 57;
constexpr int kNoteWidth = 64;
constexpr int kNoteHeight = 76;
constexpr int kSpectrumX = -17;
} // namespace

TDisplayRefresh::TDisplayRefresh(TSRDM& dm, QObject* parent) : QObject(parent), m_dm(dm) {
    TPlaybackController& p = m_dm.Playback();
    connect(&p, &TPlaybackController::displayTick, this, &TDisplayRefresh::Timer_DisplayTimer);
    connect(&p, &TPlaybackController::pictureTick, this, &TDisplayRefresh::Timer_PlayBGTimer);
    connect(&p, &TPlaybackController::spectrumResetRequested, this,
            &TDisplayRefresh::ResetSpectrum);
    // A new text while the display sleeps is drawn at once; otherwise the next tick does it.
    connect(&p, &TPlaybackController::scrollTextChanged, this, [this] {
        if (!m_dm.Playback().DisplayRunning())
            DrawTitle();
    });
    connect(&m_dm, &TSRDM::skinChanged, this, [this](int skinType) {
        DrawTitle();
        if (m_spectrum)
            m_spectrum->SetColorsBySkinType(skinType);
        ResetSpectrum();
    });
    // The box shows the skin's background from the start, not black until the first stop.
    ResetSpectrum();
}

TDisplayRefresh::~TDisplayRefresh() = default;

TControlDisplay* TDisplayRefresh::mainDisplay() const {
    return dynamic_cast<TControlDisplay*>(m_dm.Layout().MainForm());
}

TControlDisplay* TDisplayRefresh::controlDisplay() const {
    return dynamic_cast<TControlDisplay*>(m_dm.Layout().ControlWindow());
}

void TDisplayRefresh::createSpectrum(TControlDisplay& main) {
    const TSpectrumBox* box = main.SpectrumBox();
    const int width = box ? box->width() : 89;
    const int height = box ? box->height() : 39;
    m_spectrum = std::make_unique<TSpectrum>(width, height);
    m_spectrum->SetBackGround(true, main.SpectrumBackground());
    m_spectrum->SetMode(1);
    m_spectrum->SetLineFallOff(10);
    m_spectrum->SetPeakFallOff(1);
    m_spectrum->SetWidth(8);
    m_spectrum->SetHeight(height);
    m_spectrum->SetColorsBySkinType(m_dm.SkinType());
    m_spectrum->SetDrawPeak(true);
}

QString TDisplayRefresh::TitleText() const {
    const TPlaybackController& p = m_dm.Playback();
    const QString text = p.ScrollText();
    const TMusicPlayMode mode = p.PlayMode();
    // A stopped stream shows the idle text, not what the station sent last.
    if (p.ExtType() != etUrl || mode == pmStop || mode == pmEnd)
        return text;
    const QString title = p.StreamTitle();
    return title.isEmpty() ? QString() : title + QStringLiteral(" - ") + text;
}

void TDisplayRefresh::DrawTitle() {
    if (TControlDisplay* display = controlDisplay())
        drawTitle(*display, true);
}

int TDisplayRefresh::drawTitle(TControlDisplay& display, bool force) {
    const QString text = TitleText();
    const int skinType = m_dm.SkinType();
    DrawnTitle& d = m_drawnTitle;
    if (!force && d.display == &display && d.offset == FScrollValue && d.skinType == skinType &&
        d.text == text)
        return d.width;
    d.display = &display;
    d.text = text;
    d.offset = FScrollValue;
    d.skinType = skinType;
    d.width = display.DrawScrollTitle(text, FScrollValue, skinType);
    ++m_titleDraws;
    return d.width;
}

void TDisplayRefresh::ResetSpectrum() {
    TControlDisplay* main = mainDisplay();
    if (!main)
        return;
    if (!m_spectrum)
        createSpectrum(*main);
    // A changed skin is picked up here.
    m_spectrum->SetBackGround(true, main->SpectrumBackground());
    if (TSpectrumBox* box = main->SpectrumBox())
        m_spectrum->Draw_Zero(box);
}

bool TDisplayRefresh::refreshPlaying(TControlDisplay& main) {
    TPlaybackController& p = m_dm.Playback();
    TFFTData fft{};
    if (!p.GetFFTData(fft))
        return false;
    if (TSpectrumBox* box = main.SpectrumBox())
        m_spectrum->Draw(box, fft, kSpectrumX, 0);
    // Progress: the fill follows the position unless the user holds the thumb.
    const double length = p.PlayerMusicLength();
    const double ratio = length > 0 ? p.NowMusicPos() / length : 0.0;
    main.ShowProgress(std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0);
    main.ShowPlayTime(MusicTitle::MinSecText(p.NowMusicPos()));
    // Taskbar progress.
    if (p.NowMusicPos() > 0)
        p.ReportTaskbarProgress(std::round(p.NowMusicPos()), std::round(p.MusicLength()));
    else
        p.ClearTaskbarProgress();
    return true;
}

void TDisplayRefresh::Timer_DisplayTimer() {
    TControlDisplay* main = mainDisplay();
    if (!main)
        return;
    if (!m_spectrum)
        ResetSpectrum();
    TPlaybackController& p = m_dm.Playback();
    switch (p.PlayMode()) {
    case pmStop:
    case pmEnd:
        m_pendingNote = QImage();
        ResetSpectrum();
        p.StopDisplay();
        p.ResetToIdle();
        FScrollValue = 0;
        break;
    case pmPlay:
    case pmResume:
        refreshPlaying(*main);
        showPendingNote(*main);
        break;
    case pmStandby:
    case pmPause:
        showPendingNote(*main);
        // Nothing moves at rest: this tick writes the title of the window in use, and the
        // next play starts the tick again.
        p.StopDisplay();
        break;
    }
    TControlDisplay* display = controlDisplay();
    if (!display)
        return;
    const int width = drawTitle(*display, false);
    if (width < 0)
        return;
    FScrollValue = ScrollTitle::NextScrollValue(
        FScrollValue, ScrollTitle::TextWidth(p.ScrollText()), width, m_dm.Env().TitleScroll());
}

void TDisplayRefresh::showPendingNote(TControlDisplay& main) {
    const TPlaybackController& p = m_dm.Playback();
    // A cover or a stop since the frame was cut: the area shows something else now.
    if (!m_pendingNote.isNull() && !p.HaveImage() && p.PictureAnimationRunning())
        main.ShowNoteFrame(m_pendingNote);
    m_pendingNote = QImage();
}

void TDisplayRefresh::Timer_PlayBGTimer() {
    TPlaybackController& p = m_dm.Playback();
    if (p.HaveImage()) {
        m_pendingNote = QImage();
        p.StopPictureAnimation();
        return;
    }
    TControlDisplay* main = mainDisplay();
    const TMusicPlayMode mode = p.PlayMode();
    if (mode == pmStop || mode == pmEnd) {
        m_pendingNote = QImage();
        p.StopPictureAnimation();
        if (main)
            main->HidePictureArea();
        return;
    }
    if (!main)
        return;
    const QImage& strip = m_dm.SkinLoader().noteImage();
    if (strip.width() >= (m_noteFrame + 1) * kNoteWidth && strip.height() >= kNoteHeight) {
        QImage frame = strip.copy(m_noteFrame * kNoteWidth, 0, kNoteWidth, kNoteHeight);
        // A running display tick paints it with everything else; alone, it paints now.
        if (p.DisplayRunning())
            m_pendingNote = std::move(frame);
        else
            main->ShowNoteFrame(frame);
    }
    m_noteFrame = m_noteFrame + 1 >= kNoteFrames ? 0 : m_noteFrame + 1;
}
