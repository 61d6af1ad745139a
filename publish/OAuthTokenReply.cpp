/*
 * Splits a form-encoded reply at "&" and then at "=", so "oauth_token=a&oauth_token_secret=b"
 * gives token "a" and secret "b"; a name that occurs twice keeps its last value.
 */
#include "publish/OAuthTokenReply.h"

#include <QStringList>

namespace Nuvel {
namespace Publish {

void ReadOAuthTokenReply(const QString& text, QString& token, QString& secret)
{
    token.clear();
    const QStringList pieces = text.split(QLatin1Char('&'));
    for (const QString& piece : pieces) {
        const QStringList pair = piece.split(QLatin1Char('='));
        if (pair.size() != 2)
            continue;
        if (pair[0] == QLatin1String("oauth_token"))
            token = pair[1];
        else if (pair[0] == QLatin1String("oauth_token_secret"))
            secret = pair[1];
    }
}

} // namespace Publish
} // namespace Nuvel
