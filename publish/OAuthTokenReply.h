#pragma once
// The form-encoded token replies of OAuth 1.0a services
// ("oauth_token=...&oauth_token_secret=...").

#include <QString>

namespace Nuvel {
namespace Publish {

// Reads a token reply: `token` is emptied first; a piece "oauth_token=v"
// sets it and "oauth_token_secret=v" sets `secret` (values as they stand,
// not decoded). Pieces that do not split into exactly a name and a value
// are skipped, so a secret holding a second "=" leaves `secret` unchanged.
void ReadOAuthTokenReply(const QString& text, QString& token, QString& secret);

} // namespace Publish
} // namespace Nuvel
