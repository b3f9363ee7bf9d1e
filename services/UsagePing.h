#pragma once

#include <QString>

class QObject;

// The usage counter: one GET of "_counter/ins.asp?mode=<letter>&part=1" below the server's
// base address, fire and forget. Asynchronous, given up after a second without a connection
// or an answer; the answer is thrown away. Nothing is sent while the base address is empty.
namespace UsagePing {

// 0 "I", 1 "L", 2 "U", 3 "E"; any other mode sends nothing. The request ends with `context`.
void Ping(const QString& serverURL, int mode, QObject* context);

// The address a ping of that mode asks; empty when nothing is to be sent.
QString PingURL(const QString& serverURL, int mode);

} // namespace UsagePing
