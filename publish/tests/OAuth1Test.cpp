/*
 * Checks OAuth 1 signing in three ways: against fixed strings, against the worked examples of RFC
 * 5849, and against python3-oauthlib run as a child process on the same request. Parameters travel
 * as an OAuthParams list of already percent-encoded values; OAuthBaseString sorts that list in
 * place, and OAuthHeader adds its own pairs to it. A test that needs the list unsorted or
 * untouched therefore takes a copy first. Nonce and timestamp are passed in where two signers must
 * agree, and left to OAuthHeader where their freshness is the point. The comparisons with oauthlib
 * need /usr/bin/python3 with that package.
 */
#include "publish/OAuth1.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

using namespace Nuvel::Publish;

namespace {

// Values are stored byte for byte, so the caller must write them percent-encoded already. Order
// and repeated names are kept: the "a3" pair occurs twice in one list below.
OAuthParams paramsOf(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    OAuthParams list;
    for (const auto& p : pairs)
        list.append({QString::fromLatin1(p.first), QByteArray(p.second)});
    return list;
}

// The oauth_signature value of an Authorization header, decoded.
QByteArray signatureOfHeader(const QByteArray& header)
{
    // The equals sign right after the name keeps "oauth_signature_method" from matching. The value
    // ends at the next quote, which percent-encoding would have turned into %22.
    const QRegularExpression re(QStringLiteral("oauth_signature=\"([^\"]*)\""));
    const auto m = re.match(QString::fromLatin1(header));
    // Decoding makes two signatures comparable even if their signers escaped them differently. A
    // header without a signature gives an empty array.
    return m.hasMatch() ? QUrl::fromPercentEncoding(m.captured(1).toLatin1()).toLatin1() : QByteArray();
}

// Signs the same request with python3-oauthlib, an independent signer.
QByteArray oauthlibHeader(const QJsonObject& request)
{
    // The "or None" parts turn empty strings into missing values, so a request without token or
    // callback is signed without those pairs. The form content type goes with a body because
    // oauthlib refuses form parameters that are not announced by it.
    static const char* script = R"PY(
import json, sys
from oauthlib import oauth1
r = json.loads(sys.argv[1])
client = oauth1.Client(r["key"], client_secret=r["secret"],
                       resource_owner_key=r.get("token") or None,
                       resource_owner_secret=r.get("tokenSecret") or None,
                       callback_uri=r.get("callback") or None,
                       signature_method=oauth1.SIGNATURE_HMAC_SHA1,
                       nonce=r["nonce"], timestamp=r["timestamp"])
headers = {"Content-Type": "application/x-www-form-urlencoded"} if r["body"] else {}
_, h, _ = client.sign(r["url"], http_method=r["method"], body=r["body"] or None, headers=headers)
print(h["Authorization"])
)PY";
    QProcess python;
    // The JSON goes in as one argument, without a shell, so it needs no quoting. After -c, Python
    // finds it in sys.argv[1].
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script),
                  QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))});
    // False means that Python did not start or took longer than two minutes. A Python exception
    // ends in an empty result as well, since its text goes to standard error; callers must check
    // for empty.
    if (!python.waitForFinished(120000))
        return QByteArray();
    return python.readAllStandardOutput().trimmed();
}

} // namespace

TEST(OAuth1, EncodingKeepsOnlyUnreservedCharacters)
{
    // A space has to become %20, not the plus sign of HTML forms, because a real plus becomes %2B.
    EXPECT_EQ(OAuthEncode(QStringLiteral("Ladies + Gentlemen")), QByteArray("Ladies%20%2B%20Gentlemen"));
    EXPECT_EQ(OAuthEncode(QStringLiteral("An encoded string!")), QByteArray("An%20encoded%20string%21"));
    EXPECT_EQ(OAuthEncode(QStringLiteral("Dogs, Cats & Mice")), QByteArray("Dogs%2C%20Cats%20%26%20Mice"));
    // Characters outside ASCII are encoded by their UTF-8 bytes: U+2603 is E2 98 83, hence three
    // escapes, in upper-case hex.
    EXPECT_EQ(OAuthEncode(QStringLiteral("\u2603")), QByteArray("%E2%98%83"));
    EXPECT_EQ(OAuthEncode(QStringLiteral("-._~AZaz09")), QByteArray("-._~AZaz09"));
    // Braces are escaped too, which the nonce depends on: it is a UUID in braces.
    EXPECT_EQ(OAuthEncode(QStringLiteral("{a}/=:")), QByteArray("%7Ba%7D%2F%3D%3A"));
}

TEST(OAuth1, BaseStringOfTheRfc5849Example)
{
    // RFC 5849 section 3.4.1.1 (values as the client holds them: encoded).
    OAuthParams list = paramsOf({{"b5", "%3D%253D"},
                                 {"a3", "a"},
                                 {"c%40", ""},
                                 {"a2", "r%20b"},
                                 {"oauth_consumer_key", "9djdj82h48djs9d2"},
                                 {"oauth_token", "kkg2d1bg8f75shh5"},
                                 {"oauth_signature_method", "HMAC-SHA1"},
                                 {"oauth_timestamp", "137131201"},
                                 {"oauth_nonce", "7d8f3e4a"},
                                 {"c2", ""},
                                 {"a3", "2%20q"}});
    // Each value is encoded a second time inside the base string: "r%20b" becomes "r%2520b", while
    // the "=" and "&" that join the pairs become %3D and %26. Names are treated alike, so "c%40"
    // turns into "c%2540".
    const QByteArray base = OAuthBaseString(list, QStringLiteral("http://example.com/request"), QStringLiteral("POST"));
    EXPECT_EQ(base, QByteArray("POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q"
                               "%26a3%3Da%26b5%3D%253D%25253D%26c%2540%3D%26c2%3D%26oauth_consumer_"
                               "key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_m"
                               "ethod%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk"
                               "9d7dh3k39sjv7"));
    // The list is left sorted: by name, equal names by value.
    EXPECT_EQ(list.first().first, QStringLiteral("a2"));
    // Equal names are ordered by the bytes of the encoded value: "2" (0x32) comes before "a"
    // (0x61), although "a" was put in first.
    EXPECT_EQ(list.at(1).second, QByteArray("2%20q"));
    EXPECT_EQ(list.at(2).second, QByteArray("a"));
}

// The signed request of RFC 5849 section 1.2 (the client's token secret is
// "pfkkdhi9sl3r4s00"): the RFC's own base string and signature, and
// python3-oauthlib's on the same request.
TEST(OAuth1, SignatureOfTheRfc5849Section12RequestAgreesWithOauthlib)
{
    // The pairs are out of order on purpose of the comparison: "file" and "size" belong on either
    // side of the oauth_ pairs once sorted.
    OAuthParams list = paramsOf({{"file", "vacation.jpg"},
                                 {"size", "original"},
                                 {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                 {"oauth_token", "nnpp935s01sl7vtp"},
                                 {"oauth_signature_method", "HMAC-SHA1"},
                                 {"oauth_timestamp", "137131202"},
                                 {"oauth_nonce", "chapoH"}});
    const QString url = QStringLiteral("http://photos.example.net/photos");
    // OAuthBaseString sorts the list it is given. With a copy, OAuthSignature still receives the
    // unsorted list and cannot profit from the first call.
    OAuthParams forBase = list;
    const QByteArray base = OAuthBaseString(forBase, url, QStringLiteral("GET"));
    const QByteArray mine = OAuthSignature(list, url, QStringLiteral("GET"), "kd94hf93k423kf44", "pfkkdhi9sl3r4s00");
    EXPECT_EQ(base, QByteArray("GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_"
                               "key%3Ddpf43f3p2l4k3l03%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26"
                               "oauth_timestamp%3D137131202%26oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal"));
    EXPECT_EQ(mine, QByteArray("MdpQcU8iPSUjWoN/UDMsK2sui9I="));

    QProcess python;
    // This uses oauthlib's inner functions instead of its client, because they also give the base
    // string. If the signatures differ, the first printed line tells whether the base string or
    // the HMAC step is the cause.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "from oauthlib.oauth1.rfc5849 import signature as s\n"
                                 "q='file=vacation.jpg&size=original&oauth_consumer_key=dpf43f3p2l4k3l03"
                                 "&oauth_token=nnpp935s01sl7vtp&oauth_signature_method=HMAC-SHA1"
                                 "&oauth_timestamp=137131202&oauth_nonce=chapoH'\n"
                                 "p=s.normalize_parameters(s.collect_parameters(uri_query=q))\n"
                                 "b=s.signature_base_string('GET', s.base_string_uri(sys.argv[1]), p)\n"
                                 "print(b)\n"
                                 "print(s.sign_hmac_sha1(b, 'kd94hf93k423kf44', 'pfkkdhi9sl3r4s00'))"),
                  url});
    ASSERT_TRUE(python.waitForFinished(120000));
    // Trimming drops the newline of the last print; otherwise the split would give a third, empty
    // entry.
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << python.readAllStandardError().constData();
    EXPECT_EQ(base, lines[0]);
    EXPECT_EQ(mine, lines[1]);
    // HMAC-SHA1 gives 20 bytes. Base64 turns each group of three, the last one padded, into four
    // characters: 7 * 4 = 28.
    EXPECT_EQ(mine.size(), 28);
}

TEST(OAuth1, HeadersAgreeWithAnIndependentSigner)
{
    // One kind of request. The two signers get the form fields in different shapes, so extra and
    // body must be changed together.
    struct Case {
        const char* name;
        bool withCallback;
        bool withToken;
        bool onlyOAuth;
        bool encodeKey;
        OAuthParams extra;
        QByteArray body; // the same parameters as the form body oauthlib sees
    };
    // The form values are encoded once here and again in the base string. Their order in the body
    // does not matter, because both signers sort.
    const std::vector<Case> cases = {
        {"request token", true, false, false, false, {}, {}},
        {"access token", false, true, false, false, {}, {}},
        {"signed form fields", false, true, true, true,
         paramsOf({{"type", "photo"}, {"caption", "Gr%C3%BC%C3%9Fe%20%26%20more"}, {"data", "iVBOR%2B%2F%3D"}}),
         "type=photo&caption=Gr%C3%BC%C3%9Fe%20%26%20more&data=iVBOR%2B%2F%3D"},
    };
    for (const Case& c : cases) {
        // A new client for each case keeps the token of one case out of the next.
        OAuthClient client;
        client.consumerKey = "xvz1evFS4wEEPTGEFPHBog";
        client.consumerSecret = "kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc";
        client.callback = QStringLiteral("http://localhost/sign-in-with-twitter/");
        client.headerOnlyOAuthPairs = c.onlyOAuth;
        // Key, token and timestamp here consist of unreserved characters, so encoding them changes
        // nothing and the signature must agree with the flag set or not.
        client.encodeKeyTokenTimestamp = c.encodeKey;
        if (c.withToken) {
            client.token = "370773112-GmHxMAgYyLbNEtIKZeRNFsMKPR9EyMZeS9weJAEb";
            client.tokenSecret = "LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV";
        }
        const QString url = QStringLiteral("https://api.example.com/1.1/statuses/update.json");
        // Both signers must use the same nonce and timestamp, or their signatures could not match.
        // The braces also put the nonce's encoding to the test.
        OAuthRequestValues fixed{QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"), QStringLiteral("1318622958")};
        // OAuthHeader adds the oauth_ pairs to the list, so it works on a copy of the case's
        // fields.
        OAuthParams list = c.extra;
        const QByteArray header = OAuthHeader(client, list, url, QStringLiteral("POST"), c.withCallback, c.withToken, fixed);

        QJsonObject request{{"key", QString::fromLatin1(client.consumerKey)},
                            {"secret", QString::fromLatin1(client.consumerSecret)},
                            {"token", QString::fromLatin1(client.token)},
                            {"tokenSecret", QString::fromLatin1(client.tokenSecret)},
                            {"callback", c.withCallback ? client.callback : QString()},
                            {"nonce", fixed.nonce},
                            {"timestamp", fixed.timestamp},
                            {"url", url},
                            {"method", "POST"},
                            {"body", QString::fromLatin1(c.body)}};
        const QByteArray reference = oauthlibHeader(request);
        ASSERT_FALSE(reference.isEmpty()) << c.name;
        // The signatures are compared and not the headers, whose pairs may be ordered differently.
        // The signature covers the method, the address and the signed pairs.
        EXPECT_EQ(signatureOfHeader(header), signatureOfHeader(reference)) << c.name << "\n" << header.constData()
                                                                          << "\n" << reference.constData();
        // Header shape: the oauth_ pairs in sorted order, the signature last.
        EXPECT_TRUE(header.startsWith(c.withCallback ? "OAuth oauth_callback=\"http%3A%2F%2Flocalhost%2F"
                                                     : "OAuth oauth_consumer_key=\""))
            << c.name;
        // In the form case "type" would sort after "oauth_signature", so the signature is last by
        // being put there, not by sorting.
        EXPECT_EQ(list.last().first, QStringLiteral("oauth_signature")) << c.name;
        // For the form case this is !true && true, thus false: the fields are signed but stay out
        // of the header.
        EXPECT_EQ(header.contains("caption="), !c.onlyOAuth && !c.extra.isEmpty()) << c.name;
    }
}

TEST(OAuth1, FreshNonceAndTimestampPerHeader)
{
    OAuthClient client;
    client.consumerKey = "key";
    client.consumerSecret = "secret";
    // Two lists, because each call leaves its pairs in the list, where the nonces are read
    // afterwards.
    OAuthParams first, second;
    const QByteArray a = OAuthHeader(client, first, QStringLiteral("https://h/x"), QStringLiteral("GET"), false, false);
    const QByteArray b = OAuthHeader(client, second, QStringLiteral("https://h/x"), QStringLiteral("GET"), false, false);
    EXPECT_NE(a, b);
    const auto value = [](const OAuthParams& l, const char* name) {
        for (const auto& p : l)
            if (p.first == QLatin1String(name))
                return p.second;
        return QByteArray();
    };
    // The nonces are compared and not the timestamps, since two calls can fall into the same
    // second.
    EXPECT_NE(value(first, "oauth_nonce"), value(second, "oauth_nonce"));
    // A braced UUID, encoded: 42 characters.
    EXPECT_EQ(value(first, "oauth_nonce").size(), 42);
    // %7B is the opening brace. The 36 characters of the UUID and two escapes of three characters
    // make the 42.
    EXPECT_TRUE(value(first, "oauth_nonce").startsWith("%7B"));
    // Without a token secret the key ends with "&": the signature matches one
    // computed by hand with that key.
    OAuthParams copy = first;
    // The signature is the last pair and cannot be part of what it signs.
    copy.removeLast();
    // The list holds the signature percent-encoded, while OAuthSignature returns plain Base64, so
    // the result is encoded before the comparison.
    EXPECT_EQ(OAuthEncode(OAuthSignature(copy, QStringLiteral("https://h/x"), QStringLiteral("GET"), "secret", "")),
              value(first, "oauth_signature"));
}
