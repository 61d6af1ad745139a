#include "colorstorage/ColorTransfer.h"

#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/PixelExchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
namespace C = Nuvel::CMM;

namespace {

PixelPlane::ProfilePtr Default(ColorSpace cs) { return ManagerCMM_Profile()->GetDefault(cs); }

// A plane of the code's layout: random pixels with a uniform band on top.
PixelPlane MakeSource(CMM_PF code, const ISize& size, unsigned seed)
{
    const PixelFormat f = CMM_PF2PixelFormat(code);
    PixelPlane p(f, size, Default(csRGB));
    std::vector<uint8_t> buf(size_t(f.pixelSize()) * size.width * size.height);
    std::mt19937 rng(seed);
    if (C::PF_Bytes(code) == 0) {
        std::uniform_real_distribution<float> d(0.f, 1.f);
        float* v = reinterpret_cast<float*>(buf.data());
        for (size_t i = 0; i < buf.size() / 4; ++i)
            v[i] = d(rng);
    } else {
        for (auto& b : buf)
            b = uint8_t(rng());
    }
    const IRect noisy(0, 70, size.width, size.height);
    setData(p, noisy, buf.data() + size_t(70) * size.width * f.pixelSize(), f.pixelSize() * size.width, f);
    std::vector<uint8_t> one(f.pixelSize(), 0);
    for (size_t i = 0; i < one.size(); ++i)
        one[i] = uint8_t(0x33 + 17 * i);
    if (C::PF_Bytes(code) == 0) {
        float* v = reinterpret_cast<float*>(one.data());
        for (size_t i = 0; i < one.size() / 4; ++i)
            v[i] = 0.2f + 0.15f * float(i);
    }
    fill(p, IRect(0, 0, size.width, 70), one.data(), f);
    return p;
}

std::vector<uint8_t> Read(const PixelPlane& p, const PixelFormat& f)
{
    std::vector<uint8_t> out(size_t(f.pixelSize()) * p.width() * p.height());
    getData(p, p.rect(), out.data(), f.pixelSize() * p.width(), f);
    return out;
}

struct Case {
    const char* name;
    CMM_PF in;
    CMM_PF out;
    ColorSpace outSpace;
};

class ColorTransfer : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ColorTransfer, CopyEqualsPixelConversionOnSeveralThreads)
{
    const Case c = GetParam();
    const ISize size(150, 140);
    const PixelPlane src = MakeSource(c.in, size, 11);
    const PixelFormat fullOut = CMM_PF2PixelFormat(c.out);
    const auto dstProfile = Default(c.outSpace);
    const PixelPlane proto(fullOut, size, dstProfile);
    const auto t = tGetProcessingCMM(src, proto);
    ASSERT_TRUE(t);
    // The transform serves the colour channels only.
    const PixelFormat inF = CMM_PF2PixelFormat(t->XForm()->InputFormat());
    const PixelFormat outF = CMM_PF2PixelFormat(t->XForm()->OutputFormat());
    EXPECT_EQ(outF, proto.pixelFormat(cfColor));

    // The expected pixels: each converted alone, placed at (32, 5).
    const IPoint at(32, 5);
    const std::vector<uint8_t> in = Read(src, inF);
    std::vector<uint8_t> expected = Read(proto, outF);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const int dx = x + at.x, dy = y + at.y;
            if (dx >= size.width || dy >= size.height)
                continue;
            t->Do(&in[(size_t(y) * size.width + x) * inF.pixelSize()],
                &expected[(size_t(dy) * size.width + dx) * outF.pixelSize()], 1);
        }
    }

    std::vector<std::vector<uint8_t>> results(4);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back([&, k] {
            PixelPlane dst(fullOut, size, dstProfile);
            copyColorMatched(dst, src, src.rect(), at);
            results[size_t(k)] = Read(dst, outF);
        });
    }
    for (auto& th : threads)
        th.join();
    for (const auto& r : results)
        EXPECT_TRUE(r == expected) << c.name;

    // Aligned copy (whole-tile runs) and a getData through the transform.
    PixelPlane aligned(fullOut, size, dstProfile);
    copy(aligned, src, t.get(), src.rect(), IPoint(0, 0));
    std::vector<uint8_t> direct(size_t(outF.pixelSize()) * size.width * size.height);
    getData(src, src.rect(), direct.data(), outF.pixelSize() * size.width, t.get());
    EXPECT_TRUE(Read(aligned, outF) == direct);
    std::vector<uint8_t> one(outF.pixelSize());
    for (int y = 0; y < size.height; y += 37) {
        for (int x = 0; x < size.width; x += 23) {
            t->Do(&in[(size_t(y) * size.width + x) * inF.pixelSize()], one.data(), 1);
            EXPECT_EQ(0, std::memcmp(one.data(), &direct[(size_t(y) * size.width + x) * outF.pixelSize()], one.size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planes, ColorTransfer,
    ::testing::Values(Case { "RGBA8toLabA8", C::RGBA_8, C::LabA_8, csLab }, Case { "RGBA16toCMYKA16", C::RGBA_16, C::CMYKA_16, csCMYK },
        Case { "RGBAFtoLabAF", C::RGBA_FLT, C::LabA_FLT, csLab }, Case { "RGB8toGray8", C::RGB_8, C::Gray_8, csGray }),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(ColorTransferPlain, SameProfileNeedsNoTransformAndCopiesAllChannels)
{
    const ISize size(80, 70);
    const PixelPlane src = MakeSource(C::RGBA_8, size, 3);
    const PixelFormat f = CMM_PF2PixelFormat(C::RGBA_8);
    PixelPlane dst(f, size, src.profile());
    EXPECT_FALSE(tGetProcessingCMM(src, dst));
    PixelPlane noProfile(f, size, nullptr);
    EXPECT_FALSE(tGetProcessingCMM(noProfile, dst));
    copyColorMatched(dst, src, src.rect(), IPoint(0, 0));
    EXPECT_TRUE(Read(dst, f) == Read(src, f));
}

TEST(ColorTransferPlain, AlphaIsCopiedSampleForSample)
{
    const ISize size(90, 80);
    const PixelPlane src = MakeSource(C::RGBA_16, size, 5);
    PixelPlane dst(CMM_PF2PixelFormat(C::LabA_16), size, Default(csLab));
    copyColorMatched(dst, src, src.rect(), IPoint(0, 0));
    const PixelFormat a16 = PixelFormat(ChannelSet(1u, int(chAlpha)), ChannelType_u16);
    ASSERT_EQ(a16.count(), 1);
    EXPECT_TRUE(Read(dst, a16) == Read(src, a16));
}

TEST(ColorTransferPlain, SetDataAndFillThroughTransform)
{
    const ISize size(100, 66);
    PixelPlane dst(CMM_PF2PixelFormat(C::Lab_8), size, Default(csLab));
    PixelPlane srcProto(CMM_PF2PixelFormat(C::RGB_8), size, Default(csRGB));
    const auto t = tGetProcessingCMM(srcProto, dst);
    ASSERT_TRUE(t);
    const uint8_t red[3] = { 255, 0, 0 };
    uint8_t lab[3];
    t->Do(red, lab, 1);
    fill(dst, IRect(10, 10, 90, 60), red, t.get());
    std::vector<uint8_t> got = Read(dst, CMM_PF2PixelFormat(C::Lab_8));
    EXPECT_EQ(0, std::memcmp(&got[(size_t(20) * size.width + 20) * 3], lab, 3));
    EXPECT_EQ(got[0], 0);

    std::vector<uint8_t> rows(size_t(size.width) * size.height * 3);
    std::mt19937 rng(2);
    for (auto& b : rows)
        b = uint8_t(rng());
    setData(dst, dst.rect(), rows.data(), 3 * size.width, t.get());
    got = Read(dst, CMM_PF2PixelFormat(C::Lab_8));
    std::vector<uint8_t> expected(rows.size());
    t->Do(rows.data(), expected.data(), size.width * size.height);
    EXPECT_TRUE(got == expected);
}

TEST(ColorTransferPlain, FlavorCodeDoesNothing)
{
    const auto rgb = Default(csRGB);
    C::cXForm::ptr_t x(new C::cXForm(rgb.get(), C::RGB_8, rgb.get(), C::RGB_8 | 0x2000, C::icPerceptual, C::XFormFlags()));
    if (!x->IsValid())
        GTEST_SKIP();
    C::cInternalProcessing p(x.get());
    PixelPlane dst(CMM_PF2PixelFormat(C::RGB_8), ISize(10, 10), rgb);
    const uint8_t px[3] = { 9, 9, 9 };
    fill(dst, dst.rect(), px, &p);
    const auto got = Read(dst, CMM_PF2PixelFormat(C::RGB_8));
    EXPECT_EQ(got[0], 0);
}

TEST(ColorTransferBuffers, PerThreadAndGrowing)
{
    uint8_t* a = static_cast<uint8_t*>(GetCMMOutBuf(100000, true));
    for (int i = 0; i < 100000; i += 997)
        EXPECT_EQ(a[i], 0);
    EXPECT_EQ(GetCMMOutBuf(1000, false), a);
    void* mine = GetCMMInpBuf(10, false);
    void* other = nullptr;
    std::thread th([&] { other = GetCMMInpBuf(10, false); });
    th.join();
    EXPECT_NE(mine, other);
}
