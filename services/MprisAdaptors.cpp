/*
 * Forwards each MPRIS property read, property write and method call from the bus to TMprisService,
 * which holds the logic. The adaptors keep no state of their own and answer every read afresh.
 */
#include "services/MprisAdaptors.h"

#include "services/MprisService.h"

// The service is the adaptor's QObject parent, so it owns the adaptor and exposes it when
// registered with ExportAdaptors.
TMprisRootAdaptor::TMprisRootAdaptor(TMprisService& service)
    : QDBusAbstractAdaptor(&service), m_service(service) {}

QStringList TMprisRootAdaptor::SupportedUriSchemes() const {
    return m_service.SupportedUriSchemes();
}
QStringList TMprisRootAdaptor::SupportedMimeTypes() const {
    return m_service.SupportedMimeTypes();
}
void TMprisRootAdaptor::Raise() {
    m_service.Raise();
}
void TMprisRootAdaptor::Quit() {
    m_service.Quit();
}

TMprisPlayerAdaptor::TMprisPlayerAdaptor(TMprisService& service)
    : QDBusAbstractAdaptor(&service), m_service(service) {}

QString TMprisPlayerAdaptor::PlaybackStatus() const {
    return m_service.PlaybackStatus();
}
QString TMprisPlayerAdaptor::LoopStatus() const {
    return m_service.LoopStatus();
}
// Checking the value is the service's job; the string is passed on as the bus gave it.
void TMprisPlayerAdaptor::SetLoopStatus(const QString& status) {
    m_service.SetLoopStatus(status);
}
bool TMprisPlayerAdaptor::Shuffle() const {
    return m_service.Shuffle();
}
void TMprisPlayerAdaptor::SetShuffle(bool on) {
    m_service.SetShuffle(on);
}
QVariantMap TMprisPlayerAdaptor::Metadata() const {
    return m_service.Metadata();
}
double TMprisPlayerAdaptor::Volume() const {
    return m_service.Volume();
}
void TMprisPlayerAdaptor::SetVolume(double volume) {
    m_service.SetVolume(volume);
}
qlonglong TMprisPlayerAdaptor::Position() const {
    return m_service.Position();
}
bool TMprisPlayerAdaptor::CanGoNext() const {
    return m_service.CanGoNext();
}
bool TMprisPlayerAdaptor::CanGoPrevious() const {
    return m_service.CanGoPrevious();
}
bool TMprisPlayerAdaptor::CanPlay() const {
    return m_service.CanPlay();
}
bool TMprisPlayerAdaptor::CanPause() const {
    return m_service.CanPause();
}
bool TMprisPlayerAdaptor::CanSeek() const {
    return m_service.CanSeek();
}
void TMprisPlayerAdaptor::Next() {
    m_service.Next();
}
void TMprisPlayerAdaptor::Previous() {
    m_service.Previous();
}
void TMprisPlayerAdaptor::Pause() {
    m_service.Pause();
}
void TMprisPlayerAdaptor::PlayPause() {
    m_service.PlayPause();
}
void TMprisPlayerAdaptor::Stop() {
    m_service.Stop();
}
void TMprisPlayerAdaptor::Play() {
    m_service.Play();
}
// Offset is in microseconds, as the bus sends it; the service converts it to seconds.
void TMprisPlayerAdaptor::Seek(qlonglong Offset) {
    m_service.Seek(Offset);
}
// TrackId is passed on so the service can ignore a request for a track that is no longer current.
void TMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    m_service.SetPosition(TrackId, Position);
}
void TMprisPlayerAdaptor::OpenUri(const QString& Uri) {
    m_service.OpenUri(Uri);
}
