#pragma once
// OAuth 1.0a request signing with HMAC-SHA1 (RFC 5849), shared by the
// publishers whose services sign requests that way.
//
// A parameter list holds (name, value) pairs whose values are already
// percent-encoded. OAuthHeader appends the oauth_ pairs, sorts the list in
// place (by name, then value, byte order), signs it and appends
// oauth_signature last; the result is the value of the Authorization header.
// Secrets pass through here only: nothing is logged.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Nuvel {
namespace Publish {

using OAuthParams = QList<QPair<QString, QByteArray>>;

// RFC 3986 / RFC 5849 3.6 percent-encoding of the UTF-8 bytes: letters,
// digits, "-", ".", "_" and "~" stay, every other byte becomes %XX (upper
// case hexadecimal).
QByteArray OAuthEncode(const QByteArray& bytes);
inline QByteArray OAuthEncode(const QString& text) { return OAuthEncode(text.toUtf8()); }

// The signature base string: method & encoded url & encoded parameter
// string. Sorts `params` in place.
QByteArray OAuthBaseString(OAuthParams& params, const QString& url, const QString& method);

// Base64 HMAC-SHA1 signature of the request under consumerSecret&tokenSecret
// (both used as they are). Sorts `params` in place.
QByteArray OAuthSignature(OAuthParams& params, const QString& url, const QString& method,
                          const QByteArray& consumerSecret, const QByteArray& tokenSecret);

struct OAuthClient {
    QByteArray consumerKey;
    QByteArray consumerSecret;
    QString callback;       // sent as oauth_callback when asked for
    QByteArray token;       // request or access token; empty before sign-in
    QByteArray tokenSecret; // empty before the request token arrives
    // Whether oauth_consumer_key, oauth_token and oauth_timestamp are
    // percent-encoded into the list (one service does, one does not; for
    // the values these take the result is the same).
    bool encodeKeyTokenTimestamp = false;
    // Whether the header carries only pairs whose name contains "oauth"
    // (the caller's form fields stay out of it) or every pair.
    bool headerOnlyOAuthPairs = false;
};

// Per-request values; empty means a fresh braced version-4 UUID and the
// current time. Tests fix them to compare with other signers.
struct OAuthRequestValues {
    QString nonce;
    QString timestamp;
};

QByteArray OAuthHeader(const OAuthClient& client, OAuthParams& params, const QString& url, const QString& method,
                       bool withCallback, bool withToken, const OAuthRequestValues& fixed = {});

} // namespace Publish
} // namespace Nuvel
