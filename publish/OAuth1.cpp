#include "publish/OAuth1.h"

#include "publish/HmacSha1.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

namespace Nuvel {
namespace Publish {

QByteArray OAuthEncode(const QByteArray& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.append(char(c));
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        }
    }
    return out;
}

namespace {

void sortParams(OAuthParams& params)
{
    // Names by UTF-16 code unit (ASCII here), values byte by byte.
    std::stable_sort(params.begin(), params.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second < b.second;
    });
}

} // namespace

QByteArray OAuthBaseString(OAuthParams& params, const QString& url, const QString& method)
{
    sortParams(params);
    QByteArray joined;
    for (int i = 0; i < params.size(); ++i) {
        if (i)
            joined.append('&');
        joined.append(params[i].first.toLatin1());
        joined.append('=');
        joined.append(params[i].second);
    }
    return method.toLatin1() + '&' + OAuthEncode(url) + '&' + OAuthEncode(joined);
}

QByteArray OAuthSignature(OAuthParams& params, const QString& url, const QString& method,
                          const QByteArray& consumerSecret, const QByteArray& tokenSecret)
{
    const QByteArray base = OAuthBaseString(params, url, method);
    return hmacSha1(consumerSecret + '&' + tokenSecret, base);
}

QByteArray OAuthHeader(const OAuthClient& client, OAuthParams& params, const QString& url, const QString& method,
                       bool withCallback, bool withToken, const OAuthRequestValues& fixed)
{
    const QString nonce = fixed.nonce.isEmpty() ? QUuid::createUuid().toString() : fixed.nonce;
    const QString timestamp =
        fixed.timestamp.isEmpty() ? QString::number(QDateTime::currentSecsSinceEpoch()) : fixed.timestamp;
    const auto maybeEncode = [&](const QByteArray& v) {
        return client.encodeKeyTokenTimestamp ? OAuthEncode(v) : v;
    };

    params.append({QStringLiteral("oauth_consumer_key"), maybeEncode(client.consumerKey)});
    if (withCallback)
        params.append({QStringLiteral("oauth_callback"), OAuthEncode(client.callback)});
    params.append({QStringLiteral("oauth_nonce"), OAuthEncode(nonce)});
    params.append({QStringLiteral("oauth_signature_method"), QByteArrayLiteral("HMAC-SHA1")});
    if (withToken)
        params.append({QStringLiteral("oauth_token"), maybeEncode(client.token)});
    params.append({QStringLiteral("oauth_timestamp"), maybeEncode(timestamp.toLatin1())});
    params.append({QStringLiteral("oauth_version"), QByteArrayLiteral("1.0")});

    const QByteArray signature = OAuthSignature(params, url, method, client.consumerSecret, client.tokenSecret);
    params.append({QStringLiteral("oauth_signature"), OAuthEncode(signature)});

    QByteArray header = "OAuth ";
    for (const auto& pair : params) {
        if (client.headerOnlyOAuthPairs && !pair.first.contains(QLatin1String("oauth")))
            continue;
        header += pair.first.toLatin1() + "=\"" + pair.second + "\", ";
    }
    header.chop(2);
    return header;
}

} // namespace Publish
} // namespace Nuvel
