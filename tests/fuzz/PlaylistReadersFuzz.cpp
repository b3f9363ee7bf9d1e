// Fuzzes one playlist reader, chosen at build time (SORABI_FUZZ_READER 0 SRL, 1 M3U, 2 PLS):
// the input is a whole playlist file. Every entry read must be an entry the model can hold.
#include "app/PlaylistFiles.h"
#include "app/PlaylistModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList entries;
#if SORABI_FUZZ_READER == 0
    entries = PlaylistFiles::ParseSrl(bytes);
#elif SORABI_FUZZ_READER == 1
    entries = PlaylistFiles::ParseM3u(bytes, QStringLiteral("/music/lists/"));
    entries += PlaylistFiles::ParseM3u(bytes, QStringLiteral("http://host/lists/x.m3u"));
#else
    entries = PlaylistFiles::ParsePls(bytes, QStringLiteral("/music/"),
                                      [](const QString& entry) { return entry.size() % 3 == 0; });
#endif
    TPlaylistModel model;
    {
        TPlaylistModel::TAppendBatch batch(model);
        for (const QString& entry : entries) {
            if (entry.size() > PlaylistFiles::kMaxLineChars)
                __builtin_trap();
            model.AddEntry(entry, -1, false);
        }
    }
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < TPlaylistModel::kColumnCount; ++column)
            model.data(model.index(row, column));
    // Written back and read again, an SRL list keeps its entries.
    if (PlaylistFiles::ParseSrl(PlaylistFiles::EncodeSrl(entries)).size() < entries.size())
        __builtin_trap();
    return 0;
}
