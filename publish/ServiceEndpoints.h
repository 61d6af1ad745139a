#pragma once
// Where each web service is reached, and the checks on addresses that come
// from outside.
//
// A publisher declares its defaults (the service's public https addresses,
// the hosts its "show" pages may be on, its cookie domains). The file named
// by the environment variable CORVANTA_PUBLISH_ENDPOINTS (INI, one group per
// service, keys = endpoint names, plus "hosts" and "cookieDomains") replaces
// them, but only when every address in the group is on the loopback
// interface: that is how the tests point a publisher at a fake service. Such
// endpoints are in test mode, where plain http is accepted on loopback.
//
// The same file may carry the service's client registration ("clientId",
// "clientSecret"); otherwise it comes from the user-scope settings
// "NUVEL"/"PublishClients", group = service. It is never built in.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Nuvel {
namespace Publish {

struct ServiceEndpoints {
    QString service;
    QMap<QString, QUrl> urls;  // named endpoints ("authorize", "api", "callback", ...)
    QStringList hosts;         // hosts of server-sent addresses that may be opened
    QStringList cookieDomains; // purged at sign-out
    bool testMode = false;     // loopback override in force

    QUrl url(const QString& name) const { return urls.value(name); }
};

struct ClientCredentials {
    QByteArray id;
    QByteArray secret;
};

// The defaults, or the loopback override for `defaults.service`.
ServiceEndpoints LoadEndpoints(const ServiceEndpoints& defaults);
ClientCredentials LoadClientCredentials(const QString& service);

bool IsLoopbackHost(const QString& host);

// Whether a server-sent address may be opened: https on one of the
// service's hosts, or http on loopback in test mode.
bool IsOpenableAddress(const QUrl& url, const ServiceEndpoints& endpoints);

// Every segment of a slash-separated path percent-encoded (RFC 3986
// unreserved characters stay), the slashes kept, so that names from image
// metadata, folders or replies cannot cut the path or add parameters.
QString EncodePathSegments(const QString& path);

// `base` with the encoded `path` appended to its path.
QUrl AppendPath(const QUrl& base, const QString& path);

} // namespace Publish
} // namespace Nuvel
