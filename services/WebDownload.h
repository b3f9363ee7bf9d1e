#pragma once

#include <QString>

// Copies what an internet address delivers into a local file, on the calling thread.
//
// The wait runs a local event loop that takes no user input, bounded by a time-out; bodies
// larger than the size cap are refused, redirects are followed. The target is replaced only
// when the whole body arrived (it is written beside it and renamed), so a failure leaves any
// earlier copy as it was.
namespace WebDownload {

struct TLimits {
    int timeoutMs = 10000;
    qint64 maxBytes = qint64(4) << 20;
};

// False when the address cannot be fetched (no answer, HTTP error status, time-out, body over
// the cap) or the file cannot be written; an empty body gives an empty file and true.
bool DownloadUrl(const QString& address, const QString& file, const TLimits& limits = {});

} // namespace WebDownload
