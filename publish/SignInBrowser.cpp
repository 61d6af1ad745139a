/*
 * Sorts navigations into callback, allowed and external ones, and ties a callback to its sign-in
 * through a state value. The callback test comes before the host list, so the callback's host need
 * not be listed. WithState comes first; the state it returns must be kept for StateMatches.
 */
#include "publish/SignInBrowser.h"

#include <QUrlQuery>
#include <QUuid>

namespace Nuvel {
namespace Publish {

bool SignInBrowser::isCallback(const QUrl& url) const
{
    if (m_callback.isEmpty())
        return false;
    // A missing port counts as the scheme's default, and an empty path as "/". Query and fragment
    // are left out of the comparison because they carry the reply.
    const auto port = [](const QUrl& u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); };
    const QString cbPath = m_callback.path().isEmpty() ? QStringLiteral("/") : m_callback.path();
    const QString path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
    return url.scheme().compare(m_callback.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(m_callback.host(), Qt::CaseInsensitive) == 0 && port(url) == port(m_callback) &&
           path == cbPath;
}

bool SignInBrowser::interceptNavigation(const QUrl& url)
{
    if (isCallback(url)) {
        emit callbackReached(url);
        return false;
    }
    if (!m_hosts.isEmpty()) {
        bool allowed = false;
        for (const QString& host : m_hosts)
            allowed = allowed || url.host().compare(host, Qt::CaseInsensitive) == 0;
        if (!allowed) {
            emit externalLinkRequested(url);
            return false;
        }
    }
    return true;
}

QUrl WithState(const QUrl& authorize, QString& state)
{
    QUrlQuery query(authorize);
    // An existing state is kept even when empty, and StateMatches then refuses every callback.
    if (query.hasQueryItem(QStringLiteral("state"))) {
        state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        return authorize;
    }
    state = QUuid::createUuid().toString(QUuid::WithoutBraces);
    query.addQueryItem(QStringLiteral("state"), state);
    QUrl url = authorize;
    url.setQuery(query);
    return url;
}

bool StateMatches(const QUrl& callback, const QString& state)
{
    if (state.isEmpty())
        return false;
    QStringList found;
    // Split while still encoded, so an escaped "&" inside a value cannot start another item. Two
    // states are refused even when equal.
    for (const QUrlQuery& part : {QUrlQuery(callback.query(QUrl::FullyEncoded)),
                                  QUrlQuery(callback.fragment(QUrl::FullyEncoded))}) {
        found += part.allQueryItemValues(QStringLiteral("state"), QUrl::FullyDecoded);
    }
    // Exactly one state, and ours.
    return found.size() == 1 && found.front() == state;
}

} // namespace Publish
} // namespace Nuvel
