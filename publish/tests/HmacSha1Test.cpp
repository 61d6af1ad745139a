/*
 * Checks hmacSha1, which returns the signature as Base64 text, against results worked out
 * elsewhere. Fixed vectors are decoded and compared as hex, a Python process supplies the expected
 * text for keys around the 64-byte block of SHA-1, and a last test covers empty input. The Python
 * test needs /usr/bin/python3 on the machine.
 */
#include "publish/HmacSha1.h"

#include <gtest/gtest.h>

#include <QProcess>

using Nuvel::Publish::hmacSha1;

namespace {

struct HmacCase {
    // Number of the case, printed when a check fails.
    const char* name;
    QByteArray key;
    QByteArray message;
    const char* hexDigest; // as published in RFC 2202
};

// The 80-byte keys of cases 6 and 7 are longer than a block and so are hashed first; the other
// keys are used as they are.
std::vector<HmacCase> rfc2202Cases()
{
    return {
        {"1", QByteArray(20, char(0x0b)), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"2", "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"3", QByteArray(20, char(0xaa)), QByteArray(50, char(0xdd)), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {"4", QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), QByteArray(50, char(0xcd)),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {"5", QByteArray(20, char(0x0c)), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {"6", QByteArray(80, char(0xaa)), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {"7", QByteArray(80, char(0xaa)),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
}

} // namespace

TEST(HmacSha1, Rfc2202VectorsInBase64)
{
    for (const HmacCase& c : rfc2202Cases()) {
        const QByteArray sig = hmacSha1(c.key, c.message);
        // A SHA-1 digest has 20 bytes, and Base64 writes 4 characters for each started group of 3:
        // 7 x 4 = 28, padding included.
        EXPECT_EQ(sig.size(), 28) << c.name;
        EXPECT_EQ(QByteArray::fromBase64(sig).toHex(), QByteArray(c.hexDigest)) << "RFC 2202 case " << c.name;
    }
}

TEST(HmacSha1, KeyOfOneBlockIsUsedUnhashedAndLongerKeysAreHashed)
{
    // Compared with Python's hmac module, which follows RFC 2104 on its own.
    const QByteArray message = "the quick brown fox";
    // 63, 64 and 65 stand on both sides of the block size, where a wrong comparison would show.
    for (int keyLength : {0, 1, 63, 64, 65, 200}) {
        QByteArray key;
        for (int i = 0; i < keyLength; ++i)
            key.append(char(i * 7 + 1));
        // Key and message travel as hex, since a program argument cannot hold a zero byte and the
        // 200-byte key has one at i = 73 (73 x 7 + 1 = 512).
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import hmac,hashlib,base64,sys;"
                                     "k=bytes.fromhex(sys.argv[1]);m=bytes.fromhex(sys.argv[2]);"
                                     "print(base64.b64encode(hmac.new(k,m,hashlib.sha1).digest()).decode())"),
                      QString::fromLatin1(key.toHex()), QString::fromLatin1(message.toHex())});
        ASSERT_TRUE(python.waitForFinished(120000));
        // trimmed() removes the line end that print adds.
        EXPECT_EQ(hmacSha1(key, message), python.readAllStandardOutput().trimmed()) << "key length " << keyLength;
    }
}

TEST(HmacSha1, EmptyKeyAndMessage)
{
    // HMAC-SHA1("", "") is fbdb1d1b18aa6c08324b7d64b71fb76370690e1d.
    EXPECT_EQ(QByteArray::fromBase64(hmacSha1(QByteArray(), QByteArray())).toHex(),
              QByteArray("fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"));
}
