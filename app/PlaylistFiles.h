#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Playlist files: the program's own ".srl" (one entry per line), PLS and M3U.
//
// Text is read with byte-order-mark detection (UTF-8, UTF-16 LE/BE); without a mark it is
// UTF-8 when valid, else CP949, so lists written by the Windows program load. Lines end at
// CR LF, LF or CR. Lists are written as UTF-8 (the SRL with a mark) with CR LF, through a
// file renamed over the target, so a crash never leaves half a list.
//
// Limits that keep hostile files harmless: files above kMaxFileBytes are not read, lines
// longer than kMaxLineChars are dropped (no path or address is that long).
namespace PlaylistFiles {

constexpr qint64 kMaxFileBytes = qint64(128) << 20;
constexpr int kMaxLineChars = 32768;

QString DecodeText(const QByteArray& bytes);
QStringList SplitLines(const QString& text);
// The lines of a local file; false when it cannot be read or is too large.
bool LoadLines(const QString& path, QStringList* lines);

// An entry as written in a list found at AFolder (a folder ending in "/" or an address):
// absolute paths and addresses stay as they are, "file://" addresses become paths, relative
// paths are taken from the list's folder; empty when AFolder is empty and the entry relative.
QString ResolveEntry(const QString& entry, const QString& AFolder);

// Entries of each format. AFolder is where relative entries are taken from: a local folder
// (ending in "/"), a network address, or empty to drop relative entries.
QStringList ParseSrl(const QByteArray& bytes);
QStringList ParseM3u(const QByteArray& bytes, const QString& AFolder);
// PLS: the File keys of section "playlist" up to its "Numberofentries", kept when the file
// exists (AFileExists) or the entry is an address; sorted without regard to case in the
// locale's order, duplicates dropped.
QStringList ParsePls(const QByteArray& bytes, const QString& AFolder,
                     const std::function<bool(const QString&)>& AFileExists);

// Writers: an SRL list, or by the target's extension a PLS or M3U list.
QByteArray EncodeSrl(const QStringList& entries);
QByteArray EncodeM3u(const QStringList& entries);
QByteArray EncodePls(const QStringList& entries);
bool WriteAtomically(const QString& path, const QByteArray& bytes);
bool SavePlaylistAs(const QString& path, const QStringList& entries);

// Reads a playlist file by its upper-cased extension (".SRL", ".M3U", ".PLS"); an address is
// first downloaded into ADownloadFolder with ADownload(address, file). Returns the entries;
// *AReadable (when given) tells whether the file could be read at all.
using TDownload = std::function<bool(const QString& address, const QString& file)>;
QStringList ReadPlaylist(const QString& path, const QString& ext, const QString& ADownloadFolder,
                         const TDownload& ADownload, bool* AReadable = nullptr);

// "PlayList.SRl" in the playlist data folder.
QString SavedListPath(const QString& APlayListFolder);

} // namespace PlaylistFiles
