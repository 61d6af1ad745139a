// Textures on the driver: uploads read back with glGetTexImage per format,
// rectangle updates, the fallback formats of a driver that lacks some, the
// shared single-colour textures, mipmap levels built here or by the
// driver, filters and addressing, and the pattern textures.
#include "GLTestSupport.h"

#include "gpu/GLCaps.h"
#include "gpu/GLContext.h"
#include "gpu/Texture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <GL/gl.h>

#include <cstring>
#include <vector>

using namespace Nuvel::GPU;
using GLTest::CriticalMessages;
using Bytes = std::vector<uint8_t>;
using TexRect = Nuvel::Detail::RectT<int>;
using TexSize = Nuvel::Detail::SizeT<int>;

namespace {

// A shown GPU widget made current for the whole test; the primary screen's
// capability record is restored afterwards (tests forge it).
class TextureGL : public testing::Test {
protected:
    void SetUp() override
    {
        // This is the registry's own record, reached through a shared pointer. Tests that clear a
        // format or an extension in it change what the texture code sees.
        caps_ = tGPUCaps::Get(0);
        ASSERT_TRUE(TestDrawCaps(*caps_));
        // Copied after the capability test has passed, so TearDown() puts back a record in its
        // tested state.
        saved_ = *caps_;
        widget_.resize(64, 64);
        widget_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget_));
        ASSERT_TRUE(widget_.IsValidGPU());
        // The helpers below call OpenGL directly and need a current context. A test that releases
        // it has to make it current again before it ends, since TearDown() does the matching
        // release.
        ASSERT_TRUE(widget_.MakeCurrentGPU());
    }
    void TearDown() override
    {
        *caps_ = saved_;
        // Empties the cache of single-colour textures while the context is still current, as
        // deleting OpenGL names needs one. Textures local to a test are already destroyed by then.
        widget_.OnCleanupGPU(false);
        widget_.DoneCurrentGPU();
    }
    // Looked up on each call and not stored, because a test may replace the context. It must not
    // be called while the widget is hidden and Context() is null.
    cMonotoneCache& cache() { return widget_.Context()->MonotoneCache(); }

    // Uploads whole-texture pixels (the texture's own format, rows packed).
    static void fill(cTexture2D& t, const Bytes& pixels, int check = 0)
    {
        sTexLockInfo lock;
        ASSERT_TRUE(t.Lock(lock, check));
        // Guards the copy below: the locked memory must hold exactly the given bytes, with no
        // padding at the row ends.
        ASSERT_EQ(size_t(lock.pitch * lock.rows), pixels.size());
        std::memcpy(lock.data, pixels.data(), pixels.size());
        // The upload happens here, from the memory filled above. With check 1 the pixels are first
        // tested for a single colour, which may lead to a shared texture.
        t.Unlock(lock);
        EXPECT_EQ(lock.data, nullptr) << "the lock is cleared";
    }
    // A level read back in the upload triple of a format.
    static Bytes readBack(const cTexture2D& t, int level, eTexFormat as)
    {
        // The format asked for may differ from the texture's own; the driver then converts, which
        // is how tests look at substituted formats.
        unsigned internal, format, type, bytes;
        OGL::glGetColorFormat(as, internal, format, type, bytes);
        t.Bind();
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        // Filled with 0xCD so that bytes the driver didn't write can't pass for the zeros of a
        // transparent texture.
        Bytes out(size_t(w * h) * bytes, 0xCD);
        // With OpenGL's default alignment of 4, rows of 2 bytes would be written 4 bytes apart and
        // would not match the packed buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, format, type, out.data());
        return out;
    }
    static GLint internalFormat(const cTexture2D& t)
    {
        t.Bind();
        GLint f = 0;
        // Asks the driver what it stored, which is what reveals a substitution; the format given
        // to Init() would not.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &f);
        return f;
    }
    // Byte i is i * step + 3 modulo 256, so step 7 starts 3, 10, 17. An odd step runs through all
    // 256 values before repeating, which exposes shifted or swapped bytes.
    static Bytes ramp(size_t n, int step = 7)
    {
        Bytes b(n);
        for (size_t i = 0; i < n; ++i)
            b[i] = uint8_t(i * size_t(step) + 3);
        return b;
    }

    GPUCapsPtr caps_;
    tGPUCaps saved_;
    GLTest::RecordingGPUWidget widget_;
};

TEST_F(TextureGL, EveryFormatUploadsItsOwnBytes)
{
    for (int f = 0; f < 8; ++f) {
        const eTexFormat format = eTexFormat(f);
        cTexture2D t;
        t.Init(16, 8, format, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
        // The size follows the format: 16 * 8 texels give 512 bytes at four bytes each and 128 at
        // one.
        const Bytes pixels = ramp(size_t(16 * 8 * TexPixelSize(format)));
        fill(t, pixels);
        ASSERT_NE(t.TextureName(), 0u) << f;
        EXPECT_EQ(t.UniformState(), 0);
        if (format == TEX_X8R8G8B8) {
            // Sent as A8R8G8B8 with alpha 255.
            Bytes want = pixels;
            // The fourth byte of each texel is the unused one here. The first texel 3, 10, 17, 24
            // is expected back as 3, 10, 17, 255.
            for (size_t i = 3; i < want.size(); i += 4)
                want[i] = 255;
            EXPECT_EQ(readBack(t, 0, TEX_A8R8G8B8), want);
        } else {
            EXPECT_EQ(readBack(t, 0, format), pixels) << "format " << f;
        }
    }
}

TEST_F(TextureGL, RectangleLocksUpdateOnlyTheirPart)
{
    cTexture2D t;
    t.Init(32, 16, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    const Bytes pixels = ramp(32 * 16 * 4);
    fill(t, pixels);
    const unsigned name = t.TextureName();
    // Right and bottom are exclusive: 24 - 8 = 16 texels wide and 12 - 4 = 8 rows high.
    const TexRect rect(8, 4, 24, 12);
    sTexLockInfo lock;
    ASSERT_TRUE(t.Lock(lock, rect, 1));
    EXPECT_EQ(lock.rows, 8);
    // The pitch is that of the locked part, 64 bytes, not the 128 of a whole texture row. Offsets
    // into the lock count from the rectangle's corner.
    EXPECT_EQ(lock.pitch, 16 * 4);
    // A check was asked for, but one colour in a part says nothing about the whole texture, so the
    // lock clears the request.
    EXPECT_EQ(lock.check, 0) << "no uniform test for a part";
    for (int i = 0; i < lock.rows * lock.pitch / 4; ++i) {
        const uint32_t green = 0xFF00FF00u;
        std::memcpy(lock.data + 4 * i, &green, 4);
    }
    t.Unlock(lock);
    EXPECT_EQ(t.TextureName(), name) << "the object is reused";
    const Bytes got = readBack(t, 0, TEX_A8R8G8B8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t texel, old;
            std::memcpy(&texel, got.data() + (y * 32 + x) * 4, 4);
            std::memcpy(&old, pixels.data() + (y * 32 + x) * 4, 4);
            const bool inside = x >= 8 && x < 24 && y >= 4 && y < 12;
            // Texels outside the rectangle must still hold the first upload, so the whole image is
            // compared and not just the part.
            ASSERT_EQ(texel, inside ? 0xFF00FF00u : old) << x << "," << y;
        }

    CriticalMessages log;
    // Each rectangle breaks one bound of the 32x16 texture: left below 0, right 33 over 32, bottom
    // 17 over 16.
    for (const TexRect& bad : {TexRect(-1, 0, 4, 4), TexRect(0, 0, 33, 4), TexRect(30, 10, 32, 17)})
        EXPECT_FALSE(t.Lock(lock, bad, 0));
    const QString invalid = QStringLiteral("Invalid locked rectange\n");
    EXPECT_EQ(log.lines(), QStringList({invalid, invalid, invalid}));
}

TEST_F(TextureGL, FormatsTheDriverLacksAreSentAsOthers)
{
    // L8 without L8 but with A8L8: (l, 255).
    caps_->formatSupported[TEX_L8] = false;
    {
        cTexture2D t;
        t.Init(4, 2, TEX_L8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
        // The caller still writes plain L8 bytes, one per texel; the conversion takes place on the
        // way to the driver.
        fill(t, {1, 2, 3, 4, 5, 6, 7, 8});
        EXPECT_EQ(internalFormat(t), GL_LUMINANCE8_ALPHA8);
        EXPECT_EQ(readBack(t, 0, TEX_A8L8), Bytes({1, 255, 2, 255, 3, 255, 4, 255, 5, 255, 6, 255, 7, 255, 8, 255}));
    }
    // Neither L8 nor A8L8: opaque grey BGRA.
    caps_->formatSupported[TEX_A8L8] = false;
    {
        cTexture2D t;
        t.Init(2, 1, TEX_L8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
        fill(t, {9, 200});
        EXPECT_EQ(internalFormat(t), GL_RGBA8);
        // The grey value is repeated for blue, green and red: 9 becomes 9, 9, 9, 255.
        EXPECT_EQ(readBack(t, 0, TEX_A8R8G8B8), Bytes({9, 9, 9, 255, 200, 200, 200, 255}));
    }
    // A format without any conversion shows as transparent (the shared
    // texture of key 0).
    caps_->formatSupported[TEX_R5G6B5] = false;
    CriticalMessages log;
    cTexture2D t;
    t.Init(8, 8, TEX_R5G6B5, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    fill(t, ramp(8 * 8 * 2));
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("Convertion not found for texture format: 3\n")));
    // The state is the one a fully transparent texture gets, although fill() asked for no colour
    // check. The pixels passed in are not shown at all.
    EXPECT_EQ(t.UniformState(), -2);
    EXPECT_EQ(cache().Count(), 1u);
    EXPECT_EQ(readBack(t, 0, TEX_A8R8G8B8), Bytes(8 * 8 * 4, 0));
}

TEST_F(TextureGL, UniformTexturesShareOneObjectPerColour)
{
    const auto solid = [](uint32_t colour, int n) {
        Bytes b(size_t(n) * 4);
        for (int i = 0; i < n; ++i)
            std::memcpy(b.data() + 4 * i, &colour, 4);
        return b;
    };
    cTexture2D a, b, c;
    for (cTexture2D* t : {&a, &b, &c})
        t->Init(128, 128, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    fill(a, solid(0xFF336699u, 128 * 128), 1);
    fill(b, solid(0xFF336699u, 128 * 128), 1);
    // One step away in blue alone, so the key must be the exact colour.
    fill(c, solid(0xFF336698u, 128 * 128), 1);
    EXPECT_EQ(a.UniformState(), 1);
    EXPECT_EQ(a.Object(), b.Object()) << "one object for one colour";
    EXPECT_NE(a.Object(), c.Object());
    EXPECT_EQ(cache().Count(), 2u);
    EXPECT_EQ(readBack(b, 0, TEX_A8R8G8B8), solid(0xFF336699u, 128 * 128));

    // Transparent but differing colours: key 0x00FFFFFF, shared too.
    cTexture2D d, e;
    for (cTexture2D* t : {&d, &e})
        t->Init(128, 128, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    Bytes clear1 = solid(0x00102030u, 128 * 128), clear2 = solid(0x00405060u, 128 * 128);
    // Each buffer gets one odd byte, at offsets 400 and 4000. Both are multiples of 4 and hit
    // blue, so the texels now differ in colour while every alpha stays 0.
    clear1[400] = 0x77;
    clear2[4000] = 0x11;
    fill(d, clear1, 1);
    fill(e, clear2, 1);
    // -2 marks the transparent case, in contrast to 1 for one exact colour. All such textures
    // share one entry, as their hidden colours can't be seen.
    EXPECT_EQ(d.UniformState(), -2);
    EXPECT_EQ(d.Object(), e.Object());
    EXPECT_EQ(cache().Count(), 3u);

    // Not asked: an object of its own even for one colour.
    cTexture2D own;
    own.Init(128, 128, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    fill(own, solid(0xFF336699u, 128 * 128), 0);
    // The colour is already in the cache, yet without the check the texture isn't looked up there.
    EXPECT_NE(own.Object(), a.Object());
    EXPECT_EQ(own.UniformState(), 0);

    // A shared texture is never written: a rectangle lock refuses, a full
    // lock leaves the shared object.
    sTexLockInfo lock;
    CriticalMessages log;
    // Writing into the shared object would change the other texture of that colour as well.
    EXPECT_FALSE(b.Lock(lock, TexRect(0, 0, 8, 8), 0));
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("Updated texture is shared\n")));
    // A full lock replaces everything, so the texture can leave the shared object and get one of
    // its own, where a partial lock would need the old contents.
    fill(b, solid(0xFF000000u, 128 * 128), 0);
    EXPECT_NE(b.Object(), a.Object());
    EXPECT_EQ(b.UniformState(), 0);
    EXPECT_EQ(readBack(a, 0, TEX_A8R8G8B8), solid(0xFF336699u, 128 * 128)) << "the shared one is untouched";

    // Emptying the cache deletes the names nobody shares any more.
    const unsigned shared = a.TextureName();
    a.Release();
    EXPECT_EQ(a.TextureName(), 0u);
    // Texture b has moved away and a is released, so the cache is the last holder of that colour
    // and emptying it deletes the name. Texture c keeps its own object alive.
    widget_.OnCleanupGPU(false);
    EXPECT_TRUE(cache().IsEmpty());
    EXPECT_FALSE(glIsTexture(shared));
    EXPECT_TRUE(glIsTexture(c.TextureName())) << "still held by the texture sharing it";
}

TEST_F(TextureGL, HidingTheWidgetReleasesItsSingleColourTextures)
{
    cTexture2D t;
    t.Init(64, 64, TEX_L8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    fill(t, Bytes(64 * 64, 42), 1);
    ASSERT_EQ(t.UniformState(), 1);
    const unsigned name = t.TextureName();
    // The name stays valid after this because of the cache's share, so only the hide can be what
    // removes it.
    t.Release(); // only the cache holds it now
    ASSERT_TRUE(glIsTexture(name));
    // Undoes the call in SetUp(), so that the context isn't current on the stack when the hide
    // destroys it.
    widget_.DoneCurrentGPU();
    widget_.hide(); // destroys the context on hide
    EXPECT_EQ(widget_.Context(), nullptr);
    widget_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget_));
    // Needed twice: glIsTexture() asks the current context, and TearDown() expects one to release.
    ASSERT_TRUE(widget_.MakeCurrentGPU());
    EXPECT_TRUE(cache().IsEmpty());
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureGL, OwnMipmapsWhenTheDriverBuildsNone)
{
    // Takes the extension out of the shared record, which makes the texture code build the levels
    // itself. TearDown() restores it.
    caps_->extensions &= ~OGL::Extensions(OGL::SGIS_generate_mipmap);
    cTexture2D t;
    t.Init(8, 8, TEX_A8R8G8B8, TEX_ADDR_CLAMP, true, TEX_FILTER_LINEAR, TEX_FILTER_LINEAR);
    // Sizes 8, 4, 2 and 1 make four levels, numbered 0 to 3.
    ASSERT_EQ(t.Levels(), 4);
    const Bytes base = ramp(8 * 8 * 4, 37);
    fill(t, base);
    Bytes level = base;
    int size = 8;
    for (int l = 1; l < 4; ++l) {
        // Evaluated from the left, 8 / 2 * 8 / 2 is 16 texels, or 64 bytes. This equals half times
        // half because the size is even in each round.
        Bytes next(size_t(size / 2 * size / 2 * 4));
        GenMipMap(next.data(), size / 2 * 4, level.data(), TexSize(size, size), TEX_A8R8G8B8);
        size /= 2;
        // The next level is computed from this one and not from the base, so the rounding adds up
        // in the same way as in the uploaded levels.
        level = next;
        EXPECT_EQ(readBack(t, l, TEX_A8R8G8B8), level) << "level " << l;
    }
    t.Bind();
    GLint minFilter = 0, maxLevel = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // Linear filtering within a level still picks the nearest level; blending between two levels
    // is left to the trilinear filter.
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(maxLevel, 3);

    // One row: averaging 10 and 13 gives 12.
    cTexture2D row;
    row.Init(4, 1, TEX_L8, TEX_ADDR_CLAMP, true, TEX_FILTER_POINT, TEX_FILTER_POINT);
    fill(row, {10, 13, 200, 100});
    // Halves round up: (10 + 13) / 2 = 11.5 gives 12, and (200 + 100) / 2 gives 150. The last
    // level follows from these: (12 + 150) / 2 = 81. The height stays 1 throughout.
    EXPECT_EQ(readBack(row, 1, TEX_L8), Bytes({12, 150}));
    EXPECT_EQ(readBack(row, 2, TEX_L8), Bytes({81}));
}

TEST_F(TextureGL, DriverMipmapsAgreeWithOursWithinOne)
{
    ASSERT_TRUE(caps_->extensions & OGL::SGIS_generate_mipmap);
    cTexture2D t;
    t.Init(16, 16, TEX_A8R8G8B8, TEX_ADDR_WRAP, true, TEX_FILTER_TRILINEAR, TEX_FILTER_POINT);
    const Bytes base = ramp(16 * 16 * 4, 53);
    fill(t, base);
    Bytes ours(8 * 8 * 4);
    // The pitch of 32 bytes is one row of the smaller level, 8 texels of 4 bytes.
    GenMipMap(ours.data(), 32, base.data(), TexSize(16, 16), TEX_A8R8G8B8);
    const Bytes driver = readBack(t, 1, TEX_A8R8G8B8);
    ASSERT_EQ(driver.size(), ours.size());
    // The driver may round an average differently, so each byte may be off by one.
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_LE(std::abs(int(driver[i]) - int(ours[i])), 1) << i;
}

TEST_F(TextureGL, FiltersAndAddressingReachTheDriver)
{
    // Covers the fallbacks too: trilinear without mipmaps becomes linear, as it does for
    // magnification, and values outside the enumeration, such as 7 and 5, act as point filtering.
    struct Case {
        bool mipmaps;
        eTexFilter min, mag;
        GLint wantMin, wantMag;
    } cases[] = {
        {false, TEX_FILTER_POINT, TEX_FILTER_POINT, GL_NEAREST, GL_NEAREST},
        {false, TEX_FILTER_LINEAR, TEX_FILTER_TRILINEAR, GL_LINEAR, GL_LINEAR},
        {false, TEX_FILTER_TRILINEAR, eTexFilter(7), GL_LINEAR, GL_NEAREST},
        {true, TEX_FILTER_POINT, TEX_FILTER_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR},
        {true, TEX_FILTER_LINEAR, TEX_FILTER_POINT, GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST},
        {true, TEX_FILTER_TRILINEAR, TEX_FILTER_POINT, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST},
        {true, eTexFilter(5), TEX_FILTER_POINT, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    };
    for (const Case& c : cases) {
        cTexture2D t;
        t.Init(8, 8, TEX_A8, TEX_ADDR_WRAP, c.mipmaps, TEX_FILTER_POINT, TEX_FILTER_POINT);
        fill(t, ramp(64));
        // Set after the upload, so the setters must reach an object that already exists and not
        // just take effect at its creation.
        t.SetFilterMin(c.min);
        t.SetFilterMag(c.mag);
        t.Bind();
        GLint minFilter = 0, magFilter = 0, wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(minFilter, c.wantMin) << c.mipmaps << " " << c.min;
        EXPECT_EQ(magFilter, c.wantMag) << c.mag;
        EXPECT_EQ(wrap, GL_REPEAT);
    }
    cTexture2D clamped;
    clamped.Init(8, 8, TEX_A8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    fill(clamped, ramp(64));
    clamped.Bind();
    GLint wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);

    // The same set-up keeps the uploaded object; another format drops it.
    const unsigned name = clamped.TextureName();
    // Size, format, addressing and mipmaps are unchanged, so the call returns early and ignores
    // the new filters too. Use the setters to change filters on an uploaded texture.
    clamped.Init(8, 8, TEX_A8, TEX_ADDR_CLAMP, false, TEX_FILTER_LINEAR, TEX_FILTER_LINEAR);
    EXPECT_EQ(clamped.TextureName(), name);
    EXPECT_EQ(clamped.FilterMin(), TEX_FILTER_POINT) << "filters are not updated then";
    clamped.Init(8, 8, TEX_L8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    // The old object is gone at once, and a new name appears with the next upload.
    EXPECT_EQ(clamped.TextureName(), 0u);
}

// Works for the 64x64 pattern tiles alone, as the row length is fixed. Both coordinates must be in
// 0 to 63.
uint32_t texelAt(const Bytes& tile, int x, int y)
{
    uint32_t v;
    std::memcpy(&v, tile.data() + (y * 64 + x) * 4, 4);
    return v;
}

TEST_F(TextureGL, ChessboardPatterns)
{
    // The second colour is half transparent, so a pattern that lost its alpha would fail.
    const QColor c1(QColor::fromRgba(0xFF112233u)), c2(QColor::fromRgba(0x80AABBCCu));
    const uint32_t A = 0xFF112233u, B = 0x80AABBCCu;
    // The colour follows from x / cell + y / cell: an even sum gives B, an odd one A. With cell 8,
    // (63, 0) gives 7 and so A, while (63, 63) gives 14 and so B. The cell sizes used all divide
    // 64 into an even number of cells, so the pattern continues across a wrapped edge.
    struct Case {
        int cell;
        int x, y;
        uint32_t want;
    } cases[] = {
        {8, 0, 0, B},  {8, 8, 0, A},  {8, 0, 8, A},  {8, 8, 8, B},  {8, 7, 0, B}, {8, 63, 63, B}, {8, 63, 0, A},
        {5, 4, 0, A},  {5, 3, 0, B},  // 5 -> cells of 4
        {100, 31, 0, B}, {100, 32, 0, A}, {100, 32, 32, B}, // at most 32
        {1, 1, 0, A},  {0, 0, 1, A},  {1, 1, 1, B},       // below 2 -> 1
    };
    for (const Case& c : cases) {
        cTexture2D t;
        GenerateChess(t, c.cell, c1, c2);
        ASSERT_EQ(t.Width(), 64);
        ASSERT_EQ(t.Height(), 64);
        EXPECT_EQ(t.Levels(), 1);
        EXPECT_EQ(t.Addressing(), TEX_ADDR_WRAP);
        EXPECT_EQ(texelAt(readBack(t, 0, TEX_A8R8G8B8), c.x, c.y), c.want)
            << "cell " << c.cell << " at " << c.x << "," << c.y;
    }
}

TEST_F(TextureGL, DiagonalStripePatternsTileSeamlessly)
{
    const uint32_t A = 0xFF000000u, B = 0xFFFFFFFFu;
    // The colour depends on x - y, wrapped into 0 to 63 and divided by the stripe width: even
    // gives B, odd gives A. With width 4, (59, 0) gives 14 and so B, while (0, 1) wraps to 63,
    // gives 15 and so A.
    struct Case {
        int stripe;
        int x, y;
        uint32_t want;
    } cases[] = {
        {4, 63, 0, A}, {4, 59, 0, B}, {4, 0, 0, B}, {4, 4, 0, A}, {4, 0, 1, A}, {4, 3, 0, B},
        {40, 63, 0, A}, {40, 47, 0, B}, // at most 16
        {1, 63, 0, A}, {1, 62, 0, B},   // below 2 -> 1
    };
    for (const Case& c : cases) {
        cTexture2D t;
        GenerateDiagonal(t, c.stripe, QColor::fromRgba(A), QColor::fromRgba(B));
        const Bytes tile = readBack(t, 0, TEX_A8R8G8B8);
        EXPECT_EQ(texelAt(tile, c.x, c.y), c.want) << "stripe " << c.stripe << " at " << c.x << "," << c.y;
    }
    cTexture2D t;
    GenerateDiagonal(t, 8, QColor::fromRgba(A), QColor::fromRgba(B));
    const Bytes tile = readBack(t, 0, TEX_A8R8G8B8);
    // One step right and down keeps x - y, so the colour must stay the same. The modulo carries
    // this over the edges: (63, 10) is compared with (0, 11), where a seam would show.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Down to the right, and across the tile's edges.
            ASSERT_EQ(texelAt(tile, x, y), texelAt(tile, (x + 1) % 64, (y + 1) % 64)) << x << "," << y;
        }
}

} // namespace
