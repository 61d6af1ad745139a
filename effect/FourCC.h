#pragma once
// Four-character option codes: the four ASCII characters of a name packed
// into 32 bits, the first character in the most significant byte
// ("kORg" is 0x6B4F5267).

#include <QString>

namespace Nuvel {
namespace Effect {

constexpr unsigned long fourCC(char const (&s)[5])
{
    return (static_cast<unsigned long>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<unsigned long>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<unsigned long>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<unsigned long>(static_cast<unsigned char>(s[3]));
}

// The four characters of a code, most significant first (Latin-1).
inline QString fourCCText(unsigned long code)
{
    char const c[4] = {char((code >> 24) & 0xFF), char((code >> 16) & 0xFF),
                       char((code >> 8) & 0xFF), char(code & 0xFF)};
    return QString::fromLatin1(c, 4);
}

} // namespace Effect
} // namespace Nuvel
