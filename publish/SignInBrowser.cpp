#include "publish/SignInBrowser.h"

namespace Nuvel {
namespace Publish {

bool SignInBrowser::isCallback(const QUrl& url) const
{
    if (m_callback.isEmpty())
        return false;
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

} // namespace Publish
} // namespace Nuvel
