// Texture work in memory: byte layouts of the format conversions, mipmap
// levels (against ImageMagick's box filter), the uniform-texel test and
// its keys, the temporary-buffer pool, and texture sizes.

#include "gpu/GLCaps.h"
#include "gpu/Texture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <cstring>
#include <vector>

using namespace Nuvel::GPU;
using TexSize = Nuvel::Detail::SizeT<int>;
using Bytes = std::vector<uint8_t>;

namespace {

// One row of a conversion as raw bytes. The test feeds the row twice, so in must hold two texels
// of the source format and want two texels of the destination format, without any row padding.
struct ConvertCase {
    eTexFormat src, dst;
    Bytes in;   // two texels
    Bytes want; // two texels
};

// Runs each pair on a 2 x 2 texture whose two rows are alike, so a wrong step from row to row
// shows up as a difference in row 1.
TEST(TextureConvert, ByteLayoutsOfEveryPair)
{
    const ConvertCase cases[] = {
        // A8 -> white with the alpha: B, G, R, A in memory.
        {TEX_A8, TEX_A8R8G8B8, {0x00, 0x80}, {255, 255, 255, 0x00, 255, 255, 255, 0x80}},
        // L8 -> opaque grey.
        {TEX_L8, TEX_A8R8G8B8, {7, 200}, {7, 7, 7, 255, 200, 200, 200, 255}},
        // A8L8 (L, A) -> grey with its alpha.
        {TEX_A8L8, TEX_A8R8G8B8, {9, 0, 250, 128}, {9, 9, 9, 0, 250, 250, 250, 128}},
        // X8R8G8B8 -> the same texel, alpha 255.
        {TEX_X8R8G8B8, TEX_A8R8G8B8, {1, 2, 3, 0, 4, 5, 6, 77}, {1, 2, 3, 255, 4, 5, 6, 255}},
        // L8 -> (l, 255); A8 -> (255, a).
        {TEX_L8, TEX_A8L8, {7, 200}, {7, 255, 200, 255}},
        {TEX_A8, TEX_A8L8, {0, 99}, {255, 0, 255, 99}},
    };
    for (const ConvertCase& c : cases) {
        const int dstBytes = TexPixelSize(c.dst);
        // Two rows of two texels, destination rows padded by 3 bytes that
        // must stay untouched.
        Bytes src = c.in;
        // The second source row follows the first without a gap, because ConvertTexture is given a
        // pitch for the destination but none for the source.
        src.insert(src.end(), c.in.begin(), c.in.end());
        // An odd pitch: 11 bytes for a 4-byte destination, 7 for a 2-byte one. Code that took the
        // rows as tightly packed would put row 1 in the wrong place.
        const int pitch = 2 * dstBytes + 3;
        Bytes dst(size_t(2 * pitch), 0xEE);
        ConvertTexture(dst.data(), c.dst, pitch, src.data(), TexSize(2, 2), c.src);
        for (int row = 0; row < 2; ++row) {
            const Bytes got(dst.begin() + row * pitch, dst.begin() + row * pitch + 2 * dstBytes);
            EXPECT_EQ(got, c.want) << "source " << c.src << " destination " << c.dst << " row " << row;
            // Bytes between the end of the texels and the pitch still have to hold the 0xEE fill,
            // which catches a conversion that writes whole pitches.
            for (int pad = 2 * dstBytes; pad < pitch; ++pad)
                EXPECT_EQ(dst[size_t(row * pitch + pad)], 0xEE);
        }
    }
}

// Source and destination are the same memory. The pitch of 8 equals two 4-byte texels, so reading
// and writing advance together and no texel is overwritten before it is read. The fourth bytes 0
// and 1 both become 255, the colour bytes stay.
TEST(TextureConvert, InPlaceOpaqueWritesOnlyTheAlphaBytes)
{
    Bytes texels = {10, 20, 30, 0, 40, 50, 60, 1};
    ConvertTexture(texels.data(), TEX_A8R8G8B8, 8, texels.data(), TexSize(2, 1), TEX_X8R8G8B8);
    EXPECT_EQ(texels, Bytes({10, 20, 30, 255, 40, 50, 60, 255}));
}

// An unsupported pair ends the process instead of returning an error, so each call runs in a child
// process of the death test. The numbers in the messages are the enum values of the formats.
TEST(TextureConvertDeathTest, PairsWithoutAConversionStopTheProgram)
{
    Bytes src(16), dst(16);
    // The expected text is a regular expression, so the parentheses are escaped to match
    // literally.
    EXPECT_DEATH(ConvertTexture(dst.data(), TEX_A8R8G8B8, 8, src.data(), TexSize(2, 1), TEX_R5G6B5),
                 "Unsupported convertion texture format \\(source: 3, destination: 7\\)");
    EXPECT_DEATH(ConvertTexture(dst.data(), TEX_L8, 2, src.data(), TexSize(2, 1), TEX_A8),
                 "Unsupported convertion texture format \\(source: 0, destination: 1\\)");
    unsigned a, b, c, d;
    // 8 is the first value past the formats. TexPixelSize answers 0 for it, as the next test
    // checks, while this lookup stops the program.
    EXPECT_DEATH(OGL::glGetColorFormat(eTexFormat(8), a, b, c, d), "unknown the texture format: 8");
}

TEST(TextureFormats, SizesAlphaAndUploadTriples)
{
    // Both tables are indexed by the numeric value of the format, so reordering or inserting an
    // enum value means changing them too. The ninth entry stands for the out-of-range value 8: no
    // bytes and no alpha.
    const int bytes[] = {1, 1, 2, 2, 2, 2, 4, 4, 0};
    const bool alpha[] = {true, false, true, false, true, true, false, true, false};
    for (int f = 0; f <= 8; ++f) {
        EXPECT_EQ(TexPixelSize(eTexFormat(f)), bytes[f]) << f;
        EXPECT_EQ(HasTextureAlpha(eTexFormat(f)), alpha[f]) << f;
    }
    unsigned internal, format, type, size;
    OGL::glGetColorFormat(TEX_A1R5G5B5, internal, format, type, size);
    EXPECT_EQ(internal, 0x8057u); // GL_RGB5_A1
    EXPECT_EQ(format, 0x80E1u);   // GL_BGRA
    EXPECT_EQ(type, 0x8366u);     // GL_UNSIGNED_SHORT_1_5_5_5_REV
    EXPECT_EQ(size, 2u);
    // The format without alpha is still stored with an alpha channel, in the same 4 bytes per
    // texel.
    OGL::glGetColorFormat(TEX_X8R8G8B8, internal, format, type, size);
    EXPECT_EQ(internal, 0x8058u); // GL_RGBA8
    EXPECT_EQ(type, 0x8367u);     // GL_UNSIGNED_INT_8_8_8_8_REV
    EXPECT_EQ(size, 4u);
}

// ---- mipmaps ----

TEST(TextureMipMap, OneRowAndOneColumnRoundHalvesUp)
{
    // One row of A8L8: (10, 0) and (13, 255) -> (12, 128).
    const Bytes row = {10, 0, 13, 255, 1, 2, 2, 2};
    // Means of two texels round halves up: (10 + 13 + 1) / 2 = 12 and (0 + 255 + 1) / 2 = 128,
    // where truncation would give 11 and 127.
    Bytes out(4, 0xEE);
    GenMipMap(out.data(), 4, row.data(), TexSize(4, 1), TEX_A8L8);
    EXPECT_EQ(out, Bytes({12, 128, 2, 2}));
    // One column of L8, one texel per destination row (pitch 3).
    const Bytes column = {10, 13, 0, 1};
    // Two destination rows of one byte each, 3 bytes apart. The gaps keep 0xEE, and the second
    // pair gives (0 + 1 + 1) / 2 = 1.
    Bytes colOut(6, 0xEE);
    GenMipMap(colOut.data(), 3, column.data(), TexSize(1, 4), TEX_L8);
    EXPECT_EQ(colOut, Bytes({12, 0xEE, 0xEE, 1, 0xEE, 0xEE}));
}

// Means of four texels drop the fraction, unlike the two-texel means above. Adding the words whole
// would carry 3 from the third byte's sum of 1019 into the top byte, making it (7 + 3) / 4 = 2
// instead of 1.
TEST(TextureMipMap, BlocksTruncateEachChannelOnItsOwn)
{
    // 2 x 2 of A8R8G8B8 words; each byte is averaged alone: 1+2+2+2 = 7 ->
    // 1, 255*3+254 = 1019 -> 254; no carries between bytes.
    const uint32_t texels[4] = {0x01FF0001u, 0x02FF0002u, 0x02FF0002u, 0x02FE0003u};
    uint8_t out[4];
    GenMipMap(out, 4, reinterpret_cast<const uint8_t*>(texels), TexSize(2, 2), TEX_A8R8G8B8);
    uint32_t got;
    std::memcpy(&got, out, 4);
    EXPECT_EQ(got, 0x01FE0002u);
}

// Halves a stored 32 x 32 picture and compares it byte by byte with a stored 16 x 16 reference.
// The loading and size checks are ASSERTs because the loops below use these fixed sizes and would
// otherwise read scan lines that don't exist.
TEST(TextureMipMap, MatchesImageMagicksBoxFilterWithinOne)
{
    QImage source(QStringLiteral(CORVANTA_TEST_DATA "/mip-source.png"));
    QImage half(QStringLiteral(CORVANTA_TEST_DATA "/mip-source-half.png"));
    ASSERT_FALSE(source.isNull());
    ASSERT_FALSE(half.isNull());
    source = source.convertToFormat(QImage::Format_ARGB32);
    half = half.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(source.size(), QSize(32, 32));
    ASSERT_EQ(half.size(), QSize(16, 16));
    // GenMipMap takes no source pitch, so the rows are packed end to end, 32 texels of 4 bytes =
    // 128 bytes each.
    Bytes packed(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        std::memcpy(packed.data() + y * 128, source.constScanLine(y), 128);
    // The destination pitch of 64 is 16 texels of 4 bytes, so this level is packed as well.
    Bytes level(16 * 16 * 4);
    GenMipMap(level.data(), 64, packed.data(), TexSize(32, 32), TEX_A8R8G8B8);
    // Keeps the largest difference of the 1024 bytes, so a mismatch gives one failure with its
    // size rather than one for each byte.
    int worst = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(int(level[size_t(y * 64 + x * 4 + c)]) - int(half.constScanLine(y)[x * 4 + c]));
                worst = std::max(worst, d);
            }
    // The means are truncated here; ImageMagick may round them.
    EXPECT_LE(worst, 1);
}

// ---- uniform-texel test ----

struct MonotoneCase {
    // Pattern, optional last texel and the expected answer. In the table, result 1 means one
    // visible value, 0 not uniform, -1 one fully transparent value, and -2 fully transparent
    // texels whose colours differ.
    const char* what;
    eTexFormat format;
    int width, height;
    // May span several texels and need not divide the size: {7, 0, 7, 0, 3, 0} is three texels,
    // which a 2 x 2 texture repeats and cuts after the fourth.
    Bytes texels; // repeated to fill the size
    // Must be exactly one texel of the format, as it is copied to the end of the data.
    Bytes last;   // replaces the last texel when not empty
    int result;
    // The key has alpha in the top byte, then red, green and blue: the A8L8 texel (50, 200) gives
    // 0xC8323232. It is 0 whenever the result is 0.
    unsigned value;
};

TEST(TextureMonotone, KeysAndResultsPerFormat)
{
    const MonotoneCase cases[] = {
        {"opaque grey", TEX_L8, 16, 16, {77}, {}, 1, 0xFF4D4D4Du},
        {"grey with one different byte", TEX_L8, 16, 16, {77}, {78}, 0, 0},
        {"single grey texel", TEX_L8, 1, 1, {5}, {}, 1, 0xFF050505u},
        {"two grey texels", TEX_L8, 1, 2, {5}, {6}, 0, 0},
        {"alpha", TEX_A8, 8, 4, {0x80}, {}, 1, 0x80000000u},
        {"no alpha", TEX_A8, 8, 4, {0}, {}, -1, 0},
        {"uneven alpha", TEX_A8, 8, 4, {0}, {1}, 0, 0},
        {"grey and alpha", TEX_A8L8, 4, 4, {50, 200}, {}, 1, 0xC8323232u},
        {"grey and alpha, last differs", TEX_A8L8, 4, 4, {50, 200}, {51, 200}, 0, 0},
        {"transparent grey", TEX_A8L8, 4, 4, {7, 0}, {}, -1, 0x00070707u},
        {"transparent greys differing", TEX_A8L8, 2, 2, {7, 0, 9, 0, 3, 0, 7, 0}, {}, -2, 0x00090907u},
        {"transparent then visible", TEX_A8L8, 2, 2, {7, 0, 7, 0, 3, 0}, {3, 1}, 0, 0},
        {"first two differ, one visible", TEX_A8L8, 2, 1, {7, 0, 9, 5}, {}, 0, 0},
        {"opaque colour", TEX_A8R8G8B8, 16, 8, {0x10, 0x20, 0x30, 0xFF}, {}, 1, 0xFF302010u},
        {"colour with partial alpha", TEX_A8R8G8B8, 4, 4, {1, 2, 3, 0x40}, {}, 1, 0x40030201u},
        {"opaque colour, last differs", TEX_A8R8G8B8, 16, 8, {0x10, 0x20, 0x30, 0xFF}, {0x10, 0x20, 0x31, 0xFF}, 0, 0},
        {"one transparent colour", TEX_A8R8G8B8, 4, 4, {0x56, 0x34, 0x12, 0}, {}, -1, 0x00123456u},
        {"transparent colours differing", TEX_A8R8G8B8, 4, 4, {0x56, 0x34, 0x12, 0}, {9, 9, 9, 0}, -2, 0x00FFFFFFu},
        {"transparent, then visible", TEX_A8R8G8B8, 4, 4, {0x56, 0x34, 0x12, 0}, {9, 9, 9, 1}, 0, 0},
        {"opaque 32-bit without alpha", TEX_X8R8G8B8, 4, 4, {1, 2, 3, 255}, {}, 1, 0xFF030201u},
        {"16-bit colours never uniform", TEX_R5G6B5, 4, 4, {0, 0}, {}, 0, 0},
        {"16-bit with alpha never uniform", TEX_A1R5G5B5, 4, 4, {0xFF, 0xFF}, {}, 0, 0},
        {"16-bit 4444 never uniform", TEX_A4R4G4B4, 4, 4, {0xFF, 0xFF}, {}, 0, 0},
        // The faintest alpha is visible; either texel of the first two.
        {"faintest alpha", TEX_A8, 8, 4, {1}, {}, 1, 0x01000000u},
        {"grey with the faintest alpha", TEX_A8L8, 4, 4, {50, 1}, {}, 1, 0x01323232u},
        {"first two differ, the first visible", TEX_A8L8, 2, 1, {7, 1, 9, 0}, {}, 0, 0},
        {"first two differ in alpha only", TEX_A8L8, 2, 1, {7, 0, 7, 1}, {}, 0, 0},
        {"colour with the faintest alpha", TEX_A8R8G8B8, 4, 4, {1, 2, 3, 1}, {}, 1, 0x01030201u},
        {"transparent colour, last only its alpha differs", TEX_A8R8G8B8, 4, 4, {1, 2, 3, 0}, {1, 2, 3, 1}, 0, 0},
        {"32-bit without alpha, fourth byte 0", TEX_X8R8G8B8, 4, 4, {1, 2, 3, 0}, {}, -1, 0x00030201u},
        {"grey and alpha, last only its alpha differs", TEX_A8L8, 4, 4, {50, 200}, {50, 199}, 0, 0},
        {"opaque colour, last only its alpha differs", TEX_A8R8G8B8, 4, 4, {1, 2, 3, 0xFF}, {1, 2, 3, 0xFE}, 0, 0},
        {"transparent greys, the last visible", TEX_A8L8, 2, 2, {7, 0, 9, 0, 3, 0}, {3, 1}, 0, 0},
    };
    for (const MonotoneCase& c : cases) {
        const size_t bpp = size_t(TexPixelSize(c.format));
        const size_t count = size_t(c.width * c.height) * bpp;
        Bytes data;
        // Appends whole patterns until there are enough bytes; the last one may overshoot, and the
        // resize below cuts it off.
        while (data.size() < count)
            data.insert(data.end(), c.texels.begin(), c.texels.end());
        data.resize(count);
        if (!c.last.empty())
            std::copy(c.last.begin(), c.last.end(), data.end() - long(bpp));
        // A marker no case expects, so a path that returns without storing a key fails, also where
        // the expected key is 0.
        unsigned value = 0xDEADBEEF;
        // An exact-size heap copy, so that reading past the end is caught
        // by the sanitizer build.
        std::vector<uint8_t> exact(data);
        EXPECT_EQ(CheckMonotone(value, exact.data(), TexSize(c.width, c.height), c.format), c.result) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

// ---- temporary buffers ----

TEST(TextureTmpBuffers, ReusedGrownAndKept)
{
    // The pool outlives a test. The slot numbers and the capacity of 100 hold only if no slot is
    // locked on entry and the first slot has no larger buffer from earlier use.
    uint8_t* a = LockTmpBuffer(100);
    EXPECT_TRUE(TmpBufferLocked(0));
    UnlockTmpBuffer(a);
    EXPECT_FALSE(TmpBufferLocked(0));
    uint8_t* b = LockTmpBuffer(50); // fits the first slot's buffer
    EXPECT_EQ(b, a);
    // Slot 0 is held by b, so the request goes to slot 1, which gets just the size asked for.
    uint8_t* c = LockTmpBuffer(1000); // the first slot is taken: a new one
    EXPECT_NE(c, b);
    EXPECT_EQ(TmpBufferCapacity(1), 1000u);
    UnlockTmpBuffer(b);
    UnlockTmpBuffer(c);
    // Never shrinks: a small request takes the first free fitting slot.
    uint8_t* d = LockTmpBuffer(10);
    // Both slots are free and both could hold 10 bytes; slot 0 comes first and keeps its 100
    // bytes.
    EXPECT_EQ(d, a);
    EXPECT_EQ(TmpBufferCapacity(0), 100u);
    UnlockTmpBuffer(d);
}

TEST(TextureTmpBuffersDeathTest, AFifthBufferAndAForeignPointerStopTheProgram)
{
    // Four locks succeed and the fifth finds no slot. The locks happen in the child process, so
    // the pool of this process is unchanged.
    EXPECT_DEATH(
        {
            for (int i = 0; i < 5; ++i)
                LockTmpBuffer(16);
        },
        "Heap is full");
    uint8_t foreign[4];
    // The array was never handed out by LockTmpBuffer, so its address matches no slot.
    EXPECT_DEATH(UnlockTmpBuffer(foreign), "Invalid heap pointer");
}

// ---- sizes ----

// Sets the maximum texture size of the primary screen's record for one
// test.
class TextureInitSizes : public testing::Test {
protected:
    // The record is shared by the whole process, so the old maximum is kept for TearDown. With 256
    // in place, the expected sizes don't depend on the machine's driver.
    void SetUp() override
    {
        saved_ = tGPUCaps::Get(0)->maxTextureSize;
        tGPUCaps::Get(0)->maxTextureSize = 256;
    }
    void TearDown() override { tGPUCaps::Get(0)->maxTextureSize = saved_; }
    int saved_ = -1;
};

// Sides above the maximum are cut to it, and the level count comes from the larger side after
// that: 512 x 64 becomes 256 x 64 with log2(256) + 1 = 9 levels, not 10. Without mipmaps there is
// one level.
TEST_F(TextureInitSizes, PowersOfTwoWithinTheDriversMaximum)
{
    struct Case {
        int w, h;
        bool mipmaps;
        int wantW, wantH, levels;
    } cases[] = {
        {128, 128, false, 128, 128, 1}, {128, 128, true, 128, 128, 8}, {512, 64, true, 256, 64, 9},
        {1, 1, true, 1, 1, 1},          {256, 1, true, 256, 1, 9},     {1, 32, true, 1, 32, 6},
        {64, 64, false, 64, 64, 1},
    };
    for (const Case& c : cases) {
        cTexture2D t;
        EXPECT_TRUE(t.Init(c.w, c.h, TEX_A8R8G8B8, TEX_ADDR_CLAMP, c.mipmaps, TEX_FILTER_LINEAR, TEX_FILTER_POINT));
        EXPECT_EQ(t.Width(), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(t.Height(), c.wantH) << c.w << "x" << c.h;
        EXPECT_EQ(t.Levels(), c.levels) << c.w << "x" << c.h;
        // Init sets the sizes without creating a GL texture, so the name is still 0 and no
        // uniform-texel result is recorded.
        EXPECT_EQ(t.TextureName(), 0u);
        EXPECT_EQ(t.UniformState(), 0);
    }
}

#ifdef QT_NO_DEBUG
// Each side drops to a power of two on its own: 100 to 64 and 300 to 256. Init carries on after
// the report, which is why the log is captured here.
TEST_F(TextureInitSizes, OtherSizesAreShrunkAndReported)
{
    testing::internal::CaptureStderr();
    cTexture2D t;
    t.Init(100, 300, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.Width(), 64);
    EXPECT_EQ(t.Height(), 256);
    EXPECT_NE(log.find("Texture size 100x300 is not a power of two"), std::string::npos) << log;
}
#else
// The same call ends the process in a debug build, so it has to run as a death test.
TEST_F(TextureInitSizes, OtherSizesStopADebugBuild)
{
    cTexture2D t;
    EXPECT_DEATH(t.Init(100, 300, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT),
                 "power of two");
}
#endif

// Covers both overloads of Lock: the whole level before Init, then a rectangle after Init but
// before an upload. The rectangle lies inside the 64 x 64 texture, so its bounds are not the
// reason for the failure.
TEST(TextureLock, FailuresBeforeAnUpload)
{
    testing::internal::CaptureStderr();
    cTexture2D t;
    sTexLockInfo info;
    EXPECT_FALSE(t.Lock(info, 0));
    EXPECT_EQ(info.data, nullptr);
    t.Init(64, 64, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    const Nuvel::Detail::RectT<int> rect(0, 0, 8, 8);
    EXPECT_FALSE(t.Lock(info, rect, 0));
    const std::string log = testing::internal::GetCapturedStderr();
    // Both messages are looked up in the joint log of the two calls, so their order is not
    // checked.
    EXPECT_NE(log.find("Texture not initialized"), std::string::npos) << log;
    EXPECT_NE(log.find("Updated texture don't created"), std::string::npos) << log;
}

} // namespace
