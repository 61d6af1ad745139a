// The signature picture is read through the file framework: its readers, the
// size gate every outside image passes, and the damaged-file hint.

#include "effect/signature/ArtSign.h"
#include "effect/signature/tests/SignPictureFixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Nuvel::Signature;

namespace {

struct SignFileCase {
    char const* name;
    std::function<QByteArray()> bytes; // null: no file at all
    bool loads;
    char const* errorHas; // part of the error text when refused
};

class SignPicture : public ::testing::TestWithParam<SignFileCase> {};

TEST_P(SignPicture, LoadsOrRefusesWithTheReason)
{
    SignFileCase const& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("sign.") + (QString::fromLatin1(c.name).contains("Jpeg")
                                                                      ? QStringLiteral("jpg")
                                                                      : QStringLiteral("png")));
    if (c.bytes) {
        ASSERT_TRUE(signfixtures::writeFile(path, c.bytes()));
    }
    ArtsignOption option;
    option.useImage = true;
    option.image.fileName = path;
    QImage const before(3, 3, QImage::Format_ARGB32);
    option.image.image = before;
    QString error;
    QElapsedTimer clock;
    clock.start();
    bool const loaded = ArtSign::signLoadImage(option, &error);
    // A refusal costs no decoding: well under a second for the bomb.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(loaded, c.loads) << error.toStdString();
    if (c.loads) {
        EXPECT_EQ(option.image.image.size(), QSize(40, 30));
        // The pixels are the file's (a PNG keeps them exactly).
        EXPECT_EQ(option.image.image.convertToFormat(QImage::Format_RGB32).pixel(17, 11),
                  signfixtures::gradient(40, 30).pixel(17, 11));
    } else {
        EXPECT_TRUE(error.contains(QLatin1String(c.errorHas))) << error.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(option.image.image, before); // left as it was
    }
}

QByteArray goodPng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    signfixtures::gradient(40, 30).save(&buffer, "PNG");
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SignPicture,
    ::testing::Values(SignFileCase{"GoodPng", goodPng, true, ""},
                      SignFileCase{"TruncatedJpeg", [] { return signfixtures::truncatedJpeg(64, 48, 0.6); }, false,
                                  "damaged"},
                      SignFileCase{"DecompressionBombPng", [] { return signfixtures::bombPng(20000); }, false,
                                  "the limit is"},
                      SignFileCase{"NotAnImage", [] { return QByteArray("just some text, no picture"); }, false,
                                  "cannot be read"},
                      SignFileCase{"MissingFile", nullptr, false, "cannot be read"}),
    [](::testing::TestParamInfo<SignFileCase> const& info) { return std::string(info.param.name); });

TEST(SignPicture, AnEmptyNameLoadsNothing)
{
    ArtsignOption option;
    QString error;
    EXPECT_FALSE(ArtSign::signLoadImage(option, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(option.image.image.isNull());
}

// The bomb is small on disk: the gate, not the file size, refuses it.
TEST(SignPicture, TheBombIsSmallOnDisk)
{
    EXPECT_LT(signfixtures::bombPng(20000).size(), 200 * 1024);
}

} // namespace
