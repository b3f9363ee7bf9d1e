/*
 * Holds the fixed table of file types the player offers, the list of their distinct MIME types,
 * and an XML package defining the two types the shared database lacks. All builds its table once,
 * as a function-local static, and returns the same list on every call. The file page, the row
 * marks of TFileLinks and the icon index all depend on its row order. AllMimeTypes flattens that
 * table, and MimePackage is independent of it.
 */
#include "options/FileTypes.h"

namespace FileTypes {

const QList<TFileType>& All() {
    // Row order is fixed: a row's index is its icon index and its position in LinkState and
    // WriteLinks marks, so inserting a row shifts all of them. mp3 and mpga both use audio/mpeg,
    // and ogg lists two types.
    static const QList<TFileType> types = {
        {QStringLiteral("ape"), QStringLiteral("APE Audio File"), {QStringLiteral("audio/x-ape")}},
        {QStringLiteral("cda"),
         QStringLiteral("Audio CD File"),
         {QStringLiteral("application/x-cda")}},
        {QStringLiteral("flac"),
         QStringLiteral("Free Lossless Audio Codec"),
         {QStringLiteral("audio/flac")}},
        {QStringLiteral("srl"),
         QStringLiteral("Sorabi PlayList File"),
         {QStringLiteral("application/x-sorabi-playlist")}},
        {QStringLiteral("mod"),
         QStringLiteral("Amiga SoundTracked module File"),
         {QStringLiteral("audio/x-mod")}},
        {QStringLiteral("mp3"),
         QStringLiteral("MPEG Audio Stream Layer-3"),
         {QStringLiteral("audio/mpeg")}},
        {QStringLiteral("mpga"),
         QStringLiteral("MPEG Audio Stream"),
         {QStringLiteral("audio/mpeg")}},
        {QStringLiteral("ogg"),
         QStringLiteral("Vorbis Audio Codec"),
         {QStringLiteral("audio/ogg"), QStringLiteral("audio/x-vorbis+ogg")}},
        {QStringLiteral("s3m"),
         QStringLiteral("Scream Tracker v3 Module File"),
         {QStringLiteral("audio/x-s3m")}},
        {QStringLiteral("wav"),
         QStringLiteral("Micorosft Windows RIFF WAVE File"),
         {QStringLiteral("audio/x-wav")}},
        {QStringLiteral("wma"),
         QStringLiteral("Microsoft Windows Media Audio File"),
         {QStringLiteral("audio/x-ms-wma")}},
        {QStringLiteral("pls"),
         QStringLiteral("PLS PlayList File"),
         {QStringLiteral("audio/x-scpls")}},
        {QStringLiteral("m3u"),
         QStringLiteral("M3U PlayListFile"),
         {QStringLiteral("audio/x-mpegurl")}},
    };
    return types;
}

// Keeps the first occurrence of each type: the 14 type entries of the table give 13 distinct
// types, because the second audio/mpeg (from mpga) is dropped.
QStringList AllMimeTypes() {
    QStringList mimeTypes;
    for (const TFileType& type : All())
        for (const QString& mime : type.mimeTypes)
            if (!mimeTypes.contains(mime))
                mimeTypes << mime;
    return mimeTypes;
}

// Defines .srl as a subclass of text/plain by its glob. Defines .cda by its glob, or by content
// starting with "RIFF" and holding "CDDA" at offset 8.
QByteArray MimePackage() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-sorabi-playlist\">\n"
        "    <comment>Sorabi playlist</comment>\n"
        "    <comment xml:lang=\"ko\">소라비 재생목록</comment>\n"
        "    <sub-class-of type=\"text/plain\"/>\n"
        "    <glob pattern=\"*.srl\"/>\n"
        "  </mime-type>\n"
        "  <mime-type type=\"application/x-cda\">\n"
        "    <comment>Audio CD track</comment>\n"
        "    <comment xml:lang=\"ko\">오디오 CD 트랙</comment>\n"
        "    <magic priority=\"60\">\n"
        "      <match type=\"string\" value=\"RIFF\" offset=\"0\">\n"
        "        <match type=\"string\" value=\"CDDA\" offset=\"8\"/>\n"
        "      </match>\n"
        "    </magic>\n"
        "    <glob pattern=\"*.cda\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
}

} // namespace FileTypes
