#pragma once
// HMAC-SHA1 (RFC 2104, block size 64) over Qt's SHA-1, returned as Base64.
// Used by the OAuth 1.0a signer; the callers build key and message.

#include <QByteArray>

namespace Nuvel {
namespace Publish {

// The raw 20-byte HMAC-SHA1 of `message` under `key`.
QByteArray hmacSha1Raw(const QByteArray& key, const QByteArray& message);

// The Base64 text (standard alphabet, "=" padding, always 28 characters) of
// the HMAC-SHA1 of `message` under `key`.
QByteArray hmacSha1(QByteArray key, QByteArray message);

} // namespace Publish
} // namespace Nuvel
