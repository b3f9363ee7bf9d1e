// Volume, pan, equalizer, position and length, spectrum and stream tags of the player.
#include "audio/MyMPlayer.h"
#include "audio/TagText.h"
#include "audio/WaveFile.h"

#include <QFileInfo>
#include <cmath>

using namespace sorabi::audio;

void TMyMPlayer::SetMusicVolume(float AValue) {
    if (!FBassDllLoader) {
        FMusicVolume = 0;
        return;
    }
    FMusicVolume = AValue;
    FEngine->ChannelSetVolume(FMusicChanner, AValue);
}

void TMyMPlayer::SetMusicPanPos(float AValue) {
    FMusicPanPos = AValue;
    FEngine->ChannelSetPan(FMusicChanner, AValue);
}

float TMyMPlayer::MusicMasterVolume() const {
    return FEngine->GetVolume();
}

void TMyMPlayer::SetMusicMasterVolume(float AValue) {
    FEngine->SetVolume(AValue);
}

void TMyMPlayer::SetMusicSoundEffet(TMusicSoundEffect AValue) {
    FSoundEffect = AValue;
    if (FSoundEffect.Contains(seEqualizer)) {
        for (int i = 0; i < kBands; ++i) {
            HFX& fx = FEQHandle[size_t(i)];
            if (fx == 0)
                fx = FEngine->ChannelSetFXParamEQ(FMusicChanner);
            if (fx != 0) {
                const TEQParam& p = FEQParams[size_t(i)];
                FEngine->FXSetParameters(fx, {p.fCenter, p.fBandwidth, p.fGain});
            }
        }
    } else {
        for (HFX& fx : FEQHandle)
            if (fx != 0 && FEngine->ChannelRemoveFX(FMusicChanner, fx))
                fx = 0;
    }
}

bool TMyMPlayer::SetEQOne(int AEQNum, float AEQValue) {
    if (AEQNum < 0 || AEQNum >= kBands)
        return false;
    TEQParam& p = FEQParams[size_t(AEQNum)];
    p.fGain = std::clamp(AEQValue, -9.0f, 9.0f);
    return FEngine->FXSetParameters(FEQHandle[size_t(AEQNum)], {p.fCenter, p.fBandwidth, p.fGain});
}

float TMyMPlayer::MusicPosition() const {
    // All 64 bits of the position: a long file must not wrap to 0 after its 2 GiB-th byte.
    const qint64 pos = FEngine->ChannelGetPosition(FMusicChanner);
    if (pos <= 0)
        return 0;
    return float(std::nearbyint(FEngine->ChannelBytes2Seconds(FMusicChanner, pos) * 1000.0));
}

void TMyMPlayer::SetMusicPosition(float ASeconds) {
    if (!(ASeconds >= 0))
        ASeconds = 0;
    const qint64 bytes = FEngine->ChannelSeconds2Bytes(FMusicChanner, std::trunc(ASeconds));
    if (bytes >= 0)
        FEngine->ChannelSetPosition(FMusicChanner, bytes);
}

void TMyMPlayer::ChangePos(int AValue) {
    SetMusicPosition(MusicPosition() / 1000.0f + float(AValue));
}

double TMyMPlayer::GetMusicTime(qint64 APos) const {
    return FEngine->ChannelBytes2Seconds(FMusicChanner, APos);
}

HCHANNEL TMyMPlayer::OpenSongStream(const QString& APath) {
    // The same openers as for playing, so every kind that plays also has a length (".ogg"
    // and ".mpga" included); nothing of the player's own state is touched. An address has no
    // length and is not opened: that would hold the caller up to the network time-out.
    if (!FileExistsEx(APath) || IsAddress(APath))
        return 0;
    HCHANNEL ch = 0;
    const Opener opener = OpenerFor(APath);
    if (opener != Opener::Any)
        ch = FEngine->StreamCreateFile(opener, APath, true);
    if (ch == 0 && BassDllWMADllLoaded())
        ch = FEngine->StreamCreateFile(Opener::Wma, APath, true);
    return ch;
}

float TMyMPlayer::GetSongLength(const QString& AFilePath) {
    const HCHANNEL ch = OpenSongStream(AFilePath);
    if (ch == 0)
        return -1.0f;
    const qint64 bytes = FEngine->ChannelGetLength(ch);
    const float seconds = float(FEngine->ChannelBytes2Seconds(ch, bytes));
    FEngine->ChannelFree(ch);
    return seconds;
}

bool TMyMPlayer::GetFFTData(TFFTData& AFFTData) const {
    if (FMusicChanner == 0)
        return false;
    return FEngine->ChannelGetFFT512(FMusicChanner, AFFTData.data());
}

QString TMyMPlayer::GetURLTag() const {
    return IcyStationName(FEngine->ChannelGetTagsIcy(FMusicChanner), FPlayFileName);
}

QString TMyMPlayer::GetURLTitle() const {
    return IcyStreamTitle(FEngine->ChannelGetTagsMeta(FMusicChanner));
}

bool TMyMPlayer::DecodeWaveFile(const QString& FilePath, const QString& SaveFilePath,
                                const std::function<void(int)>& ProgressBar, QString* AError) {
    return WriteWaveFile(*FEngine, FilePath, SaveFilePath, ProgressBar, AError);
}
