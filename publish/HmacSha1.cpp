#include "publish/HmacSha1.h"

#include <QCryptographicHash>

namespace Nuvel {
namespace Publish {

QByteArray hmacSha1Raw(const QByteArray& keyIn, const QByteArray& message)
{
    constexpr int blockSize = 64;
    QByteArray key = keyIn;
    // Keys longer than one block are replaced by their digest.
    if (key.size() > blockSize)
        key = QCryptographicHash::hash(key, QCryptographicHash::Sha1);

    QByteArray innerPad(blockSize, char(0x36));
    QByteArray outerPad(blockSize, char(0x5c));
    for (int i = 0; i < key.size(); ++i) {
        innerPad[i] = char(innerPad[i] ^ key[i]);
        outerPad[i] = char(outerPad[i] ^ key[i]);
    }
    const QByteArray inner = QCryptographicHash::hash(innerPad + message, QCryptographicHash::Sha1);
    return QCryptographicHash::hash(outerPad + inner, QCryptographicHash::Sha1);
}

QByteArray hmacSha1(QByteArray key, QByteArray message)
{
    return hmacSha1Raw(key, message).toBase64();
}

} // namespace Publish
} // namespace Nuvel
