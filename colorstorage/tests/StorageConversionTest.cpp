/*
 * Checks how stored pixels are converted between colour spaces, from the numeric pixel-format
 * code, through the unpacking and packing of single samples, to the processing object that runs a
 * transform over a row. Two implementations are set against each other: kernels whose pair of
 * codes is a template argument, and run-time converters that get the codes as values. Both work on
 * 16-bit samples around a transform, so a test can give one transform to both and demand equal
 * bytes. Tests of error messages need a ConversionMessages object in scope before the call, since
 * the log handler and its message list are global.
 */
#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/StorageConverters.h"
#include "colorstorage/XFormCache.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
namespace C = Nuvel::CMM;

namespace {

// Filled by collectConversion and shared by the tests. It holds what was logged since the last
// clear, which a ConversionMessages object does when it is built.
QStringList g_critical;
// Keeps critical messages only. Messages of other levels are dropped while this handler is
// installed.
void collectConversion(QtMsgType t, const QMessageLogContext&, const QString& m)
{
    if (t == QtCriticalMsg)
        g_critical << m;
}
// Captures critical messages for the length of a scope. The destructor puts the previous handler
// back, also when a failed ASSERT leaves the test early, so later tests log as before.
struct ConversionMessages {
    QtMessageHandler old;
    ConversionMessages()
    {
        g_critical.clear();
        old = qInstallMessageHandler(collectConversion);
    }
    ~ConversionMessages() { qInstallMessageHandler(old); }
};

// Builds a format from channels in storage order: the first entry of the list is the first sample
// of the pixel. The order matters, since the same channels in another order give another code or
// none.
PixelFormat Format(std::initializer_list<ChannelDescriptor> list)
{
    PixelFormat f;
    for (const ChannelDescriptor& d : list)
        f.addChannel(Channel(d.channel), d.type);
    return f;
}

// The 26 codes that have a name: six forms each of Lab, Gray, RGB and CMYK (three sample types,
// with and without alpha), plus the two 8-bit blue-first ones. Loops over all pairs visit 676
// combinations, and the member count checked in FamilyAgreesWithRunTimeConverters depends on this
// list.
const CMM_PF kNamed[] = { C::Lab_8, C::Lab_16, C::Lab_FLT, C::LabA_8, C::LabA_16, C::LabA_FLT, C::Gray_8,
    C::Gray_16, C::Gray_FLT, C::GrayA_8, C::GrayA_16, C::GrayA_FLT, C::RGB_8, C::RGB_16, C::RGB_FLT, C::RGBA_8,
    C::RGBA_16, C::RGBA_FLT, C::CMYK_8, C::CMYK_16, C::CMYK_FLT, C::CMYKA_8, C::CMYKA_16, C::CMYKA_FLT, C::BGR_8,
    C::BGRA_8 };

constexpr ChannelType u8 = ChannelType_u8, u16 = ChannelType_u16, f32 = ChannelType_float;

} // namespace

// ---- pixel-format codes -------------------------------------------------------------

struct CodeCase {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the list.
    const char* name;
    PixelFormat format;
    // 0 stands for a format that has no code.
    CMM_PF code;
    // Tells a refusal that is logged from one that is silent. Both give code 0.
    bool logged;
};

class FormatToCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FormatToCode, Code)
{
    // Must exist before the conversion below, which may log. It also clears what an earlier case
    // left.
    ConversionMessages m;
    EXPECT_EQ(PixelFormat2CMM_PF(GetParam().format), GetParam().code) << std::hex << GetParam().code;
    EXPECT_EQ(!g_critical.isEmpty(), GetParam().logged);
    if (GetParam().logged) {
        // value(0) gives an empty string on an empty list, so a missing message fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(g_critical.value(0), QStringLiteral("Not identical pixel type in Nuvel pixel format not supported\n"));
    }
}

// The codes can be checked against each other. From RGBA, 0x60099, ABGR differs by 0x400, ARGB by
// 0x800 and BGRA by both, giving 0x60C99. One more extra channel adds 0x80, so RGBA with a mask is
// 0x60119. Orders that are neither straight, reversed nor rotated by the alpha, such as red, blue,
// green or an alpha between the colours, have no code and give 0 silently. Only samples of unequal
// type are logged.
INSTANTIATE_TEST_SUITE_P(Codes, FormatToCode,
    ::testing::Values(CodeCase { "RGBA", Format({ { chRed, u8 }, { chGreen, u8 }, { chBlue, u8 }, { chAlpha, u8 } }), 0x60099, false },
        CodeCase { "BGRA", Format({ { chBlue, u8 }, { chGreen, u8 }, { chRed, u8 }, { chAlpha, u8 } }), 0x60C99, false },
        CodeCase { "ARGB", Format({ { chAlpha, u8 }, { chRed, u8 }, { chGreen, u8 }, { chBlue, u8 } }), 0x60899, false },
        CodeCase { "ABGR", Format({ { chAlpha, u8 }, { chBlue, u8 }, { chGreen, u8 }, { chRed, u8 } }), 0x60499, false },
        CodeCase { "BGR", Format({ { chBlue, u8 }, { chGreen, u8 }, { chRed, u8 } }), 0x60419, false },
        CodeCase { "RBG", Format({ { chRed, u8 }, { chBlue, u8 }, { chGreen, u8 } }), 0, false },
        CodeCase { "GrayA16", Format({ { chGray, u16 }, { chAlpha, u16 } }), 0x5008A, false },
        CodeCase { "AGray16", Format({ { chAlpha, u16 }, { chGray, u16 } }), 0x5088A, false },
        CodeCase { "MixedTypes", Format({ { chRed, u8 }, { chGreen, u8 }, { chBlue, u8 }, { chAlpha, u16 } }), 0, true },
        CodeCase { "Indexed", Format({ { chIndexed, u8 } }), 0, false },
        CodeCase { "Double", Format({ { chRed, ChannelType_double }, { chGreen, ChannelType_double }, { chBlue, ChannelType_double } }), 0, false },
        CodeCase { "RGBAMask", Format({ { chRed, u8 }, { chGreen, u8 }, { chBlue, u8 }, { chAlpha, u8 }, { chMask, u8 } }), 0x60119, false },
        CodeCase { "CMYKf", Format({ { chCyan, f32 }, { chMagenta, f32 }, { chYellow, f32 }, { chBlack, f32 } }), 0x80020, false },
        CodeCase { "KYMC16", Format({ { chBlack, u16 }, { chYellow, u16 }, { chMagenta, u16 }, { chCyan, u16 } }), 0x80422, false },
        CodeCase { "Lab8", Format({ { chL, u8 }, { chA, u8 }, { chB, u8 } }), 0x40019, false },
        CodeCase { "AlphaBetweenColours", Format({ { chRed, u8 }, { chAlpha, u8 }, { chGreen, u8 }, { chBlue, u8 } }), 0, false }),
    [](const ::testing::TestParamInfo<CodeCase>& i) { return std::string(i.param.name); });

// Going from code to format and back must lose nothing for the named codes. Size and colour space
// are compared as well, because a format and its code are used side by side and have to describe
// the same pixel.
TEST(PixelFormatCodes, NamedCodesRoundTrip)
{
    for (CMM_PF code : kNamed) {
        const PixelFormat f = CMM_PF2PixelFormat(code);
        EXPECT_EQ(int(f.pixelSize()), int(C::PF_PixelSize(code))) << std::hex << code;
        EXPECT_EQ(PixelFormat2CMM_PF(f), code) << std::hex << code;
        EXPECT_EQ(CMM_PF2ColorSpace(code), f.channels().colorSpace());
    }
}

TEST(PixelFormatCodes, CodeToFormat)
{
    // The reversed order applies to the colours, and alpha still comes last. With one byte a
    // sample, each offset equals the index.
    const PixelFormat bgra = CMM_PF2PixelFormat(0x60C99);
    ASSERT_EQ(bgra.count(), 4);
    const int order[4] = { chBlue, chGreen, chRed, chAlpha };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bgra[i].channel, order[i]);
        EXPECT_EQ(bgra[i].type, u8);
        EXPECT_EQ(bgra.offset(i), uint32_t(i));
    }
    EXPECT_EQ(bgra.pixelSize(), 4u);

    // The way back is not always exact: RGBA with a mask has this code, but the code yields just
    // the three colours, since it does not tell which channels the two extras were.
    EXPECT_EQ(CMM_PF2PixelFormat(0x60119), Format({ { chRed, u8 }, { chGreen, u8 }, { chBlue, u8 } }));
    // Without an extra sample the 0x800 bit rotates the colours themselves, so blue comes first,
    // then red and green. The format can be built, yet has no code of its own, as the 0 below
    // shows.
    const PixelFormat brg = CMM_PF2PixelFormat(0x60819);
    EXPECT_EQ(brg, Format({ { chBlue, u8 }, { chRed, u8 }, { chGreen, u8 } }));
    EXPECT_EQ(PixelFormat2CMM_PF(brg), 0u);
    EXPECT_EQ(CMM_PF2PixelFormat(0x6009A), Format({ { chRed, u16 }, { chGreen, u16 }, { chBlue, u16 }, { chAlpha, u16 } }));

    ConversionMessages m;
    // An unsupported flag empties the whole result and is logged. It is not just ignored.
    EXPECT_TRUE(CMM_PF2PixelFormat(0x60099 | 0x2000).isEmpty());
    EXPECT_EQ(g_critical, QStringList { QStringLiteral("CMM Flavor in color format not supported\n") });
    // Cleared so that the check at the end sees only the next three calls.
    g_critical.clear();
    // A sample size of 3 and the unknown colour space 7 also give an empty format, of size 0, but
    // without a message.
    EXPECT_TRUE(CMM_PF2PixelFormat(0x6001B).isEmpty());
    EXPECT_TRUE(CMM_PF2PixelFormat(0x70019).isEmpty());
    EXPECT_EQ(CMM_PF2PixelFormat(0x70019).pixelSize(), 0u);
    EXPECT_TRUE(g_critical.isEmpty());
}

TEST(PixelFormatCodes, ColourSpaces)
{
    EXPECT_EQ(ColorSpace2CMM_PF(csLab, u16), C::Lab_16);
    EXPECT_EQ(ColorSpace2CMM_PF(csGray, u8), C::Gray_8);
    EXPECT_EQ(ColorSpace2CMM_PF(csRGB, f32), C::RGB_FLT);
    EXPECT_EQ(ColorSpace2CMM_PF(csCMYK, u16), C::CMYK_16);
    // Double samples and indexed colour exist in the storage but have no code, so the answer is 0.
    EXPECT_EQ(ColorSpace2CMM_PF(csRGB, ChannelType_double), 0u);
    EXPECT_EQ(ColorSpace2CMM_PF(csIndexed, u8), 0u);
    EXPECT_EQ(ColorSpace2CMM_PF(csNone, u8), 0u);
    // The space is read from the digit above the low 16 bits. Values 3, 0 and 7 match no storage
    // space and give csNone, whatever the rest of the code says.
    EXPECT_EQ(CMM_PF2ColorSpace(0x30019), csNone);
    EXPECT_EQ(CMM_PF2ColorSpace(0x00022), csNone);
    EXPECT_EQ(CMM_PF2ColorSpace(0x70021), csNone);
    EXPECT_EQ(CMM_PF2ColorSpace(C::CMYKA_16), csCMYK);
    EXPECT_EQ(ColorSpaceCMM2Nuvel(C::icSigGrayData), csGray);
    EXPECT_EQ(ColorSpaceCMM2Nuvel(C::icSigRgbData), csRGB);
    EXPECT_EQ(ColorSpaceCMM2Nuvel(C::icSigCmykData), csCMYK);
    EXPECT_EQ(ColorSpaceCMM2Nuvel(C::icSigLabData), csLab);
    // A valid profile space without a storage counterpart gives csNone too.
    EXPECT_EQ(ColorSpaceCMM2Nuvel(C::icMakeSig('X', 'Y', 'Z', ' ')), csNone);
}

// ---- run-time converters ------------------------------------------------------------

TEST(StorageConverters, LabEncodings)
{
    // Room for 16 working samples, more than the four that the largest pixel here needs.
    uint16_t v[16] = {};
    const uint8_t lab8[3] = { 255, 128, 128 };
    DataStorage::Detail::StorageInput in8(C::Lab_8);
    in8.unpack(lab8, v, 3);
    // 8-bit Lab is scaled by 256, not by the 257 of other 8-bit samples: 255 becomes 0xFF00, the
    // engine's L* 100, and 128 becomes 0x8000, its neutral a* and b*.
    EXPECT_EQ(v[0], 0xFF00);
    EXPECT_EQ(v[1], 0x8000);
    EXPECT_EQ(v[2], 0x8000);
    uint8_t back8[3] = {};
    DataStorage::Detail::StorageOutput out8(C::Lab_8);
    out8.pack(v, back8, 3);
    EXPECT_EQ(0, std::memcmp(back8, lab8, 3));
    // Engine values above 0xFF00 are possible for a* and b*. 0xFFFF would round to 256, so it must
    // be held at 255 and not wrap to 0.
    const uint16_t top[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
    out8.pack(top, back8, 3);
    EXPECT_EQ(back8[1], 255);
    EXPECT_EQ(back8[2], 255);

    // 16-bit Lab is scaled by 256/257 on the way in: 0xFFFF becomes 0xFF00 and 0x8080 becomes
    // 0x8000.
    const uint16_t lab16[3] = { 0xFFFF, 0x8080, 0 };
    DataStorage::Detail::StorageInput in16(C::Lab_16);
    in16.unpack(lab16, v, 3);
    EXPECT_EQ(v[0], 0xFF00);
    EXPECT_EQ(v[1], 0x8000);
    EXPECT_EQ(v[2], 0);
    // The third sample lies one step above the engine's L* 100. Scaled by 257/256 it would pass
    // 65535, so it is held at 0xFFFF.
    const uint16_t eng[3] = { 0xFF00, 0x8000, 0xFF01 };
    uint16_t back16[3] = {};
    DataStorage::Detail::StorageOutput out16(C::Lab_16);
    out16.pack(eng, back16, 3);
    EXPECT_EQ(back16[0], 0xFFFF);
    EXPECT_EQ(back16[1], 0x8080);
    EXPECT_EQ(back16[2], 0xFFFF);

    // In float Lab 1.0 stands for 0xFF00. Input outside the range is held: -0.01 gives 0, and 1.5
    // x 65280 = 97920 gives 0xFFFF.
    const float labf[4] = { 1.0f, -0.01f, 1.5f, 0.5f };
    DataStorage::Detail::StorageInput inf(C::LabA_FLT);
    inf.unpack(labf, v, 4);
    EXPECT_EQ(v[0], 0xFF00);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 0xFFFF);
    EXPECT_EQ(v[3], 32768); // the extra sample keeps the plain rule
    // 0xFF01 / 0xFF00 is slightly above 1 and is held at 1.0. The alpha is divided by 65535
    // instead, so 65535 gives exactly 1.0.
    const uint16_t engf[4] = { 0xFF01, 0xFF00, 0, 65535 };
    float backf[4] = {};
    DataStorage::Detail::StorageOutput outf(C::LabA_FLT);
    outf.pack(engf, backf, 4);
    EXPECT_EQ(backf[0], 1.0f);
    EXPECT_EQ(backf[1], 1.0f);
    EXPECT_EQ(backf[2], 0.0f);
    EXPECT_EQ(backf[3], 1.0f);

    // Infinities go to the ends of the range. NaN has no order, so a plain clamp could let it
    // through. The rule gives 0.
    const float odd[3] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity() };
    DataStorage::Detail::StorageInput rgbf(C::RGB_FLT);
    rgbf.unpack(odd, v, 3);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 65535);
    EXPECT_EQ(v[2], 0);

    // Reversed 8-bit Lab with alpha: b, a, L, A.
    const uint8_t rev[4] = { 1, 2, 3, 4 };
    // The working samples are L, a, b, alpha whatever the stored order. The colours use the Lab
    // factor 256, the alpha the plain factor 257.
    DataStorage::Detail::StorageInput inr(0x40C99);
    inr.unpack(rev, v, 4);
    EXPECT_EQ(v[0], 3 * 256);
    EXPECT_EQ(v[1], 2 * 256);
    EXPECT_EQ(v[2], 1 * 256);
    EXPECT_EQ(v[3], 4 * 257);

    ConversionMessages m;
    // A size without a converter leaves the function pointer null, so it has to be tested before a
    // call through it.
    DataStorage::Detail::StorageInput bad(C::PF_Make(6, 3, 0, 3));
    EXPECT_EQ(bad.unpack, nullptr);
    EXPECT_EQ(g_critical.value(0), QStringLiteral("Unsupported bytes size: 3\n"));
}

// ---- kernels against run-time converters --------------------------------------------

namespace {

// Maps the colour-space number of a code to the default profile of that space: 4 Lab, 5 gray, 6
// RGB. Any other number gives CMYK, so a caller must pass one of the four supported spaces.
C::cProfile::ptr_t ProfileOf(uint32_t space)
{
    switch (space) {
    case 4: return ManagerCMM_Profile()->GetDefault(csLab);
    case 5: return ManagerCMM_Profile()->GetDefault(csGray);
    case 6: return ManagerCMM_Profile()->GetDefault(csRGB);
    default: return ManagerCMM_Profile()->GetDefault(csCMYK);
    }
}

// Gets from the cache a transform between the default profiles of two codes. It always asks for
// 16-bit samples in plain order without extras, since the converters around it deal with type,
// order and alpha. RGB_8 and BGRA_8 as input therefore lead to the same request.
C::cXForm::ptr_t TransformFor(CMM_PF in, CMM_PF out)
{
    const uint32_t si = C::PF_ColorSpace(in), so = C::PF_ColorSpace(out);
    // The working pixel has one sample for gray, four for CMYK and three for Lab and RGB.
    auto colours = [](uint32_t s) { return s == 5 ? 1u : s == 8 ? 4u : 3u; };
    // -1 for an intent and all bits set for the flags ask the cache for its defaults.
    return ManagerCMM_XForm()->Get(ProfileOf(si), C::PF_Make(si, colours(si), 0, 2), ProfileOf(so),
        C::PF_Make(so, colours(so), 0, 2), nullptr, C::icRenderingIntent(-1), C::icRenderingIntent(-1),
        C::XFormFlags(C::eXForm_Flags(0xFFFFFFFFu)));
}

// Fills buf with random samples of the code's type, extras included, and resizes it to exactly the
// given number of pixels. The order of calls matters: each one advances rng, so a changed sequence
// gives different data for the pairs that follow.
void FillRandom(CMM_PF code, std::vector<uint8_t>& buf, int pixels, std::mt19937& rng)
{
    const int n = int(C::PF_Channels(code) + C::PF_Extra(code)) * pixels;
    switch (C::PF_Bytes(code)) {
    case 1:
        buf.resize(size_t(n));
        for (auto& b : buf)
            b = uint8_t(rng());
        break;
    case 2: {
        buf.resize(size_t(n) * 2);
        uint16_t* p = reinterpret_cast<uint16_t*>(buf.data());
        for (int i = 0; i < n; ++i)
            p[i] = uint16_t(rng());
        break;
    }
    // Sample size 0 means float here, which takes four bytes.
    default: {
        buf.resize(size_t(n) * 4);
        float* p = reinterpret_cast<float*>(buf.data());
        // Reaches a little beyond 0 and 1, so that the clamping at both ends is used as well.
        std::uniform_real_distribution<float> d(-0.1f, 1.1f);
        for (int i = 0; i < n; ++i)
            p[i] = d(rng);
        // The guard keeps the fixed indices, up to 7, inside the buffer.
        if (n > 8) {
            p[0] = std::numeric_limits<float>::quiet_NaN();
            p[3] = std::numeric_limits<float>::infinity();
            p[5] = 1.0f;
            p[7] = 0.5f;
        }
    }
    }
}

} // namespace

// The per-sample rules that the kernels and the storage's run-time
// converters share, at the values where a wrong constant, rounding or bound
// shows.
TEST(StaticKernels, SampleRuleValues)
{
    using DataStorage::Detail::SampleRule;
    typedef SampleRule<uint8_t> R8;
    typedef SampleRule<uint16_t> R16;
    typedef SampleRule<float> RF;
    // Compares floats by their bits, so a difference in the last place is seen, which a tolerant
    // comparison would accept.
    auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    };
    // The 8-bit rows sit on both sides of a step. The plain pack values fit (v + 127) / 257: 129
    // gives 256 / 257, so 0, and 130 gives 1. The Lab ones fit (v + 127) / 256, held at 255: 0x80
    // gives 0, 0x81 gives 1, and 0xFF81 would reach 256. Float input rounds halves up, so 1.5 /
    // 65535 becomes 2, and Lab float 0.5 gives 0.5 x 65280 = 32640.
    struct U {
        const char* what;
        uint16_t got, expected;
    } unpacks[] = {
        { "u8 255", R8::Unpack(255), 65535 },
        { "u8 128", R8::Unpack(128), 32896 },
        { "Lab u8 255", R8::UnpackLab(255), 0xFF00 },
        { "Lab u8 128", R8::UnpackLab(128), 0x8000 },
        { "Lab u16 0xFFFF", R16::UnpackLab(0xFFFF), 0xFF00 },
        { "Lab u16 0x8080", R16::UnpackLab(0x8080), 0x8000 },
        { "Lab u16 255", R16::UnpackLab(255), 254 },
        { "Lab u16 0xFF00", R16::UnpackLab(0xFF00), 0xFE02 },
        { "float 0.5", RF::Unpack(0.5f), 32768 },
        { "float 1/65535", RF::Unpack(1.f / 65535.f), 1 },
        { "float 1.5/65535", RF::Unpack(1.5f / 65535.f), 2 },
        { "float -0.0", RF::Unpack(-0.0f), 0 },
        { "float -0.1", RF::Unpack(-0.1f), 0 },
        { "float 2.0", RF::Unpack(2.f), 65535 },
        { "float +inf", RF::Unpack(std::numeric_limits<float>::infinity()), 65535 },
        { "float NaN", RF::Unpack(std::numeric_limits<float>::quiet_NaN()), 0 },
        { "Lab float 1.0", RF::UnpackLab(1.f), 0xFF00 },
        { "Lab float 0.5", RF::UnpackLab(0.5f), 32640 },
        { "Lab float 1.0039", RF::UnpackLab(1.0039f), 65535 },
        { "Lab float 1.004", RF::UnpackLab(1.004f), 65535 },
        { "Lab float -0.001", RF::UnpackLab(-0.001f), 0 },
        { "u16 pack 0xFF00", R16::PackLab(0xFF00), 0xFFFF },
        { "Lab u16 pack 0xFF01", R16::PackLab(0xFF01), 0xFFFF },
        { "Lab u16 pack 0xFFFF", R16::PackLab(0xFFFF), 0xFFFF },
        { "Lab u16 pack 0x8000", R16::PackLab(0x8000), 0x8080 },
        { "Lab u16 pack 0x80", R16::PackLab(0x80), 0x81 },
        { "u8 pack 128", R8::Pack(128), 0 },
        { "u8 pack 129", R8::Pack(129), 0 },
        { "u8 pack 130", R8::Pack(130), 1 },
        { "u8 pack 0x8000", R8::Pack(0x8000), 127 },
        { "u8 pack 0x8080", R8::Pack(0x8080), 128 },
        { "u8 pack 65407", R8::Pack(65407), 254 },
        { "u8 pack 65408", R8::Pack(65408), 255 },
        { "u8 pack 65535", R8::Pack(65535), 255 },
        { "Lab u8 pack 0x80", R8::PackLab(0x80), 0 },
        { "Lab u8 pack 0x81", R8::PackLab(0x81), 1 },
        { "Lab u8 pack 0x8000", R8::PackLab(0x8000), 128 },
        { "Lab u8 pack 0xFF00", R8::PackLab(0xFF00), 255 },
        { "Lab u8 pack 0xFF80", R8::PackLab(0xFF80), 255 },
        { "Lab u8 pack 0xFF81", R8::PackLab(0xFF81), 255 },
        { "Lab u8 pack 0xFFFF", R8::PackLab(0xFFFF), 255 },
    };
    for (const U& u : unpacks)
        EXPECT_EQ(u.got, u.expected) << u.what;
    // 0x3F800000 is 1.0 and 0x3F000000 is 0.5. In Lab 0x7F80 is exactly half of 0xFF00, while the
    // plain 32768 / 65535 lies just above one half, hence 0x3F000080. Lab values above 0xFF00 are
    // held at 1.0.
    struct F {
        const char* what;
        float got;
        uint32_t expectedBits;
    } floats[] = {
        { "pack 65535", RF::Pack(65535), 0x3F800000u },
        { "pack 32768", RF::Pack(32768), 0x3F000080u },
        { "pack 1", RF::Pack(1), 0x37800080u },
        { "Lab pack 0xFF00", RF::PackLab(0xFF00), 0x3F800000u },
        { "Lab pack 0xFF01", RF::PackLab(0xFF01), 0x3F800000u },
        { "Lab pack 0xFFFF", RF::PackLab(0xFFFF), 0x3F800000u },
        { "Lab pack 0x7F80", RF::PackLab(0x7F80), 0x3F000000u },
    };
    for (const F& f : floats)
        EXPECT_EQ(bits(f.got), f.expectedBits) << f.what;
}

// The kernels' working pixel and extra samples, through the converters of
// the pair and through a kernel.
TEST(StaticKernels, WorkingPixelAndExtras)
{
    // GrayA_8 (10, 200): 2570 three times, the alpha in slot 3.
    uint16_t v[16] = {};
    const uint8_t ga[2] = { 10, 200 };
    // Gray is spread over three working samples, 10 x 257 = 2570 in each, so the alpha has the
    // same slot as with RGB.
    DataStorage::Detail::tStaticInput<C::GrayA_8>::Unpack(ga, v);
    EXPECT_EQ(v[0], 2570);
    EXPECT_EQ(v[1], 2570);
    EXPECT_EQ(v[2], 2570);
    EXPECT_EQ(v[3], 200 * 257);
    // Packing reads the slots by the output's own count: gray in slot 0 and its alpha right after
    // it in slot 1, unlike the slot 3 of the input side.
    const uint16_t outSlots[16] = { 2570, 200 * 257 };
    uint8_t gaBack[2] = {};
    DataStorage::Detail::tStaticOutput<C::GrayA_8>::Pack(outSlots, gaBack);
    EXPECT_EQ(gaBack[0], 10);
    EXPECT_EQ(gaBack[1], 200);
    // CMYK is not inverted.
    const uint8_t cmyk[4] = { 255, 0, 128, 255 };
    // Full ink stays full: 255 becomes 65535 for cyan and for black.
    DataStorage::Detail::tStaticInput<C::CMYK_8>::Unpack(cmyk, v);
    EXPECT_EQ(v[0], 65535);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[3], 65535);
    // (0xFFFF, 0x8080, 0) into BGR_8 is stored blue first.
    const uint16_t rgb[16] = { 0xFFFF, 0x8080, 0, 32768 };
    uint8_t bgr[4] = {};
    DataStorage::Detail::tStaticOutput<C::BGR_8>::Pack(rgb, bgr);
    EXPECT_EQ(bgr[0], 0x00);
    EXPECT_EQ(bgr[1], 0x80);
    EXPECT_EQ(bgr[2], 0xFF);
    // The colours are reversed but the alpha stays last. 32768 packs to 127, because (32768 + 127)
    // / 257 is just under 128.
    DataStorage::Detail::tStaticOutput<C::BGRA_8>::Pack(rgb, bgr);
    EXPECT_EQ(bgr[3], 127) << "a float extra of 0.5 reaches BGRA_8 as 127";

    // Through kernels between sRGB objects.
    struct Case {
        CMM_PF in, out;
        uint16_t alpha;    // the input's alpha, 0 when it has none
        int expectedAlpha; // -1 when the output has none
    } cases[] = {
        { C::RGB_16, C::RGBA_8, 0, 255 },
        { C::RGBA_16, C::RGBA_8, 4000, 16 },
        { C::RGBA_16, C::RGB_8, 4000, -1 },
    };
    for (const Case& c : cases) {
        const C::cXForm::ptr_t x = TransformFor(c.in, c.out);
        ASSERT_TRUE(x);
        // NewStaticProcessing returns a plain pointer, null when the pair has no kernel, and the
        // smart pointer takes it over.
        SmartPtr<C::cProcessing> k(NewStaticProcessing(c.in, c.out, x.get()));
        ASSERT_TRUE(k);
        const int ni = int(C::PF_Channels(c.in) + C::PF_Extra(c.in));
        uint16_t in[8] = {};
        for (int p = 0; p < 2; ++p) {
            // Four samples are prepared but only ni are copied, so the alpha is left out for
            // RGB_16.
            const uint16_t px[4] = { 1000, 30000, 65535, c.alpha };
            std::memcpy(in + p * ni, px, sizeof(uint16_t) * size_t(ni));
        }
        // Two pixels take 8 bytes at most. The bytes after them keep the 0xCD pattern unless the
        // kernel writes too far.
        uint8_t out[10];
        std::memset(out, 0xCD, sizeof out);
        k->Do(in, out, 2);
        const int no = int(C::PF_Channels(c.out) + C::PF_Extra(c.out));
        if (c.expectedAlpha >= 0) {
            // An input alpha of 4000 packs to (4000 + 127) / 257 = 16. An input without alpha
            // gives an opaque 255.
            EXPECT_EQ(out[3], c.expectedAlpha) << std::hex << c.in << " -> " << c.out;
            EXPECT_EQ(out[7], c.expectedAlpha) << std::hex << c.in << " -> " << c.out;
        }
        EXPECT_EQ(out[2 * no], 0xCD) << "written past the run";
        // Both pixels are the same colour.
        EXPECT_EQ(0, std::memcmp(out, out + no, size_t(no)));
        // A count of 0 or less writes nothing.
        uint8_t untouched[10];
        std::memset(untouched, 0xAB, sizeof untouched);
        k->Do(in, untouched, 0);
        k->Do(in, untouched, -1);
        for (uint8_t b : untouched)
            EXPECT_EQ(b, 0xAB);
    }
}

// Runs every pair of named codes. Where a kernel exists, it must produce the same bytes as the
// run-time converters with the same transform and input. Where none is expected, the factory must
// return null.
TEST(StaticKernels, FamilyAgreesWithRunTimeConverters)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(8);
    int members = 0;
    const int pixels = 97;
    for (CMM_PF in : kNamed) {
        for (CMM_PF out : kNamed) {
            const C::cXForm::ptr_t x = TransformFor(in, out);
            ASSERT_TRUE(x && x->IsValid());
            C::cProcessing* raw = NewStaticProcessing(in, out, x.get());
            const bool inInt = C::PF_Bytes(in) != 0, outInt = C::PF_Bytes(out) != 0;
            const bool display = out == C::BGR_8 || out == C::BGRA_8;
            // The rule for having a kernel. The input is never blue-first. A blue-first output
            // needs matching alpha: with alpha to BGRA_8, without to BGR_8, and float input is
            // allowed there. For other outputs both sides must be integer or both float, and alpha
            // may differ.
            const bool expected = in != C::BGR_8 && in != C::BGRA_8
                && (display ? (C::PF_Extra(in) == 1) == (out == C::BGRA_8) : inInt == outInt);
            EXPECT_EQ(raw != nullptr, expected) << std::hex << in << " -> " << out;
            if (!raw)
                continue;
            ++members;
            SmartPtr<C::cProcessing> kernel(raw);
            std::vector<uint8_t> src;
            FillRandom(in, src, pixels, rng);
            const size_t outBytes = C::PF_PixelSize(out) * pixels;
            // Eight spare bytes follow the run. Comparing the whole vectors covers them too, and
            // the separate check below makes sure that both sides did not overrun alike.
            std::vector<uint8_t> a(outBytes + 8, 0xCD), b(outBytes + 8, 0xCD);
            kernel->Do(src.data(), a.data(), pixels);
            // Takes the same transform as the kernel, so a difference can only come from
            // unpacking, packing or the walk over the pixels.
            C::tDynamicProcessor<DataStorage::Detail::StorageInput, DataStorage::Detail::StorageOutput> dyn(in, out);
            dyn._Do(src.data(), b.data(), pixels, x.get());
            ASSERT_EQ(a, b) << std::hex << in << " -> " << out;
            EXPECT_EQ(a[outBytes], 0xCD); // nothing written past the run
            // A count of 0 must leave the earlier result as it was.
            kernel->Do(src.data(), a.data(), 0);
            EXPECT_EQ(a, b);
        }
    }
    // 16 integer and 8 float codes that are not blue-first give 16 x 16 + 8 x 8 = 320 pairs. Each
    // of these 24 inputs has one blue-first output as well, which makes 344. A new name in kNamed
    // or a changed kernel rule changes this sum.
    EXPECT_EQ(members, 344);
}

TEST(StaticKernels, OpaqueAlphaAndDroppedAlpha)
{
    const C::cXForm::ptr_t x = TransformFor(C::RGB_8, C::GrayA_8);
    SmartPtr<C::cProcessing> p(NewStaticProcessing(C::RGB_8, C::GrayA_8, x.get()));
    // One white and one black pixel: the alpha must be 255 for both, so it cannot have been taken
    // from the colour.
    const uint8_t rgb[6] = { 255, 255, 255, 0, 0, 0 };
    uint8_t ga[4] = {};
    p->Do(rgb, ga, 2);
    EXPECT_EQ(ga[0], 255);
    EXPECT_EQ(ga[1], 255);
    EXPECT_EQ(ga[2], 0);
    EXPECT_EQ(ga[3], 255);

    const C::cXForm::ptr_t y = TransformFor(C::GrayA_8, C::RGB_8);
    SmartPtr<C::cProcessing> q(NewStaticProcessing(C::GrayA_8, C::RGB_8, y.get()));
    // The small alphas 7 and 9 must not darken the white or lighten the black. They are dropped,
    // not blended in.
    const uint8_t g[4] = { 255, 7, 0, 9 };
    uint8_t o[6] = {};
    q->Do(g, o, 2);
    EXPECT_EQ(o[0], 255);
    EXPECT_EQ(o[3], 0);
}

TEST(RunTimeConverters, BGRAToRGBA16KeepsEveryPixelAndAlpha)
{
    // Built directly with the real storage codes, unlike the cached transforms above. A blue-first
    // input has no kernel, so this pair has to go through the run-time converters.
    C::cXForm::ptr_t xf(new C::cXForm(ProfileOf(6).get(), C::BGRA_8, ProfileOf(6).get(), C::RGBA_16,
        C::icPerceptual, C::XFormFlags()));
    SmartPtr<C::cProcessing> p = GetXFormProcessing(xf.get());
    ASSERT_TRUE(p);
    // Confirms the path. Without this check the test could pass through a kernel and say nothing
    // about the run-time converters.
    EXPECT_NE(dynamic_cast<cDefCMMProcessing*>(p.get()), nullptr);
    // Red, green and blue, stored blue first, with alphas 10, 20 and 30. Different pixels show
    // whether each is read at its own position.
    const uint8_t bgra[12] = { 0, 0, 255, 10, 0, 255, 0, 20, 255, 0, 0, 30 };
    uint16_t out[12] = {};
    p->Do(bgra, out, 3);
    // The colours only have to be near the ends of the range, as the transform may round. The
    // alpha bypasses it and must be exact: 10 x 257 = 2570.
    EXPECT_GT(out[0], 65000);
    EXPECT_LT(out[1], 500);
    EXPECT_EQ(out[3], 10 * 257);
    EXPECT_GT(out[5], 65000);
    EXPECT_EQ(out[7], 20 * 257);
    EXPECT_GT(out[10], 65000);
    EXPECT_EQ(out[11], 30 * 257);
}

// A reversed 8-bit Lab run (b, a, L) goes through the run-time converters:
// each pixel is read from its own position and comes out in L, a, b order.
TEST(RunTimeConverters, ReversedLab8RunKeepsEveryPixel)
{
    const C::cProfile::ptr_t lab = ProfileOf(4);
    // The Lab_8 code with the 0x400 bit for reversed order.
    const CMM_PF labRev8 = 0x40419;
    // The same profile on both sides keeps the colours, so the order is the only thing that
    // changes, apart from rounding by one step.
    C::cXForm::ptr_t xf(new C::cXForm(lab.get(), labRev8, lab.get(), C::Lab_8, C::icRelativeColorimetric,
        C::XFormFlags(C::NoDeviceLink)));
    SmartPtr<C::cProcessing> p = GetXFormProcessing(xf.get());
    ASSERT_TRUE(p);
    EXPECT_NE(dynamic_cast<cDefCMMProcessing*>(p.get()), nullptr);
    const uint8_t in[9] = { 100, 150, 200, 128, 128, 255, 30, 60, 90 }; // b, a, L
    uint8_t out[10];
    std::memset(out, 0xCD, sizeof out);
    p->Do(in, out, 3);
    // Sample c of the output is sample 2 - c of the input pixel. For the first pixel L is in[2] =
    // 200, a is in[1] = 150 and b is in[0] = 100.
    for (int px = 0; px < 3; ++px)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[3 * px + c], in[3 * px + 2 - c], 1) << "pixel " << px << " sample " << c;
    EXPECT_EQ(out[9], 0xCD);
}

// Alpha through the run-time converters: dropped when the output has none,
// opaque when the input has none.
TEST(RunTimeConverters, AlphaDroppedOrOpaque)
{
    const C::cProfile::ptr_t gray = ProfileOf(5), srgb = ProfileOf(6);
    {
        C::cXForm::ptr_t xf(new C::cXForm(gray.get(), C::GrayA_8, srgb.get(), C::BGR_8, C::icPerceptual, C::XFormFlags()));
        // Calls the converter pair directly, so no choice of processing is involved. The block
        // below goes through GetXFormProcessing and therefore checks the chosen class first.
        C::tDynamicProcessor<DataStorage::Detail::StorageInput, DataStorage::Detail::StorageOutput> dyn(C::GrayA_8, C::BGR_8);
        const uint8_t in[4] = { 255, 7, 0, 9 };
        // Two BGR pixels take six bytes, and the seventh shows a write past the end.
        uint8_t out[7];
        std::memset(out, 0xCD, sizeof out);
        dyn._Do(in, out, 2, xf.get());
        EXPECT_EQ(out[0], 255);
        EXPECT_EQ(out[3], 0);
        EXPECT_EQ(out[6], 0xCD);
    }
    {
        C::cXForm::ptr_t xf(new C::cXForm(srgb.get(), C::BGR_8, gray.get(), C::GrayA_8, C::icPerceptual, C::XFormFlags()));
        SmartPtr<C::cProcessing> p = GetXFormProcessing(xf.get());
        ASSERT_TRUE(p);
        EXPECT_NE(dynamic_cast<cDefCMMProcessing*>(p.get()), nullptr);
        const uint8_t in[6] = { 255, 255, 255, 0, 0, 0 };
        uint8_t out[4] = {};
        p->Do(in, out, 2);
        EXPECT_EQ(out[0], 255);
        EXPECT_EQ(out[1], 255);
        EXPECT_EQ(out[2], 0);
        EXPECT_EQ(out[3], 255);
    }
}

// A storage format with the alpha before the gray (a swap-first gray code)
// converts like the gray-then-alpha format with its samples swapped: the gray
// is the colour and the alpha passes through.
TEST(RunTimeConverters, AlphaBeforeGrayConvertsLikeGrayThenAlpha)
{
    const PixelFormat alphaGray = Format({ { chAlpha, u16 }, { chGray, u16 } });
    const PixelFormat grayAlpha = Format({ { chGray, u16 }, { chAlpha, u16 } });
    const PixelFormat rgba16 = CMM_PF2PixelFormat(C::RGBA_16);
    ASSERT_EQ(PixelFormat2CMM_PF(alphaGray), 0x5088Au);
    // With null profiles both calls still return a processing. The swapped format uses the
    // run-time converters, while GrayA_16 to RGBA_16 is a pair with a kernel, so the comparison
    // below also crosses the two implementations.
    const SmartPtr<C::cProcessing> swapped = GetProcessingCMM(alphaGray, nullptr, rgba16, nullptr);
    const SmartPtr<C::cProcessing> plain = GetProcessingCMM(grayAlpha, nullptr, rgba16, nullptr);
    ASSERT_TRUE(swapped && plain);
    EXPECT_NE(dynamic_cast<cDefCMMProcessing*>(swapped.get()), nullptr);
    // Three pixels as alpha, gray. The next array holds the same pairs swapped. Gray and alpha are
    // far apart in each, so mixing them up cannot go unseen.
    const uint16_t ag[6] = { 1000, 60000, 65535, 0, 30000, 12345 };
    const uint16_t ga[6] = { 60000, 1000, 0, 65535, 12345, 30000 };
    uint16_t a[12] = {}, b[12] = {};
    swapped->Do(ag, a, 3);
    plain->Do(ga, b, 3);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(a[i], b[i]) << i;
    // 16-bit alpha to 16-bit alpha is an exact copy.
    EXPECT_EQ(a[3], 1000);
    EXPECT_EQ(a[7], 65535);
    EXPECT_EQ(a[11], 30000);
    EXPECT_GT(a[0], 50000); // light gray stays light
    EXPECT_LT(a[4], 1000);  // black stays black
}

// ---- choice of processing ------------------------------------------------------------

TEST(ProcessingChoice, NothingToConvert)
{
    const auto srgb = ProfileOf(6);
    const PixelFormat rgba8 = CMM_PF2PixelFormat(C::RGBA_8), rgb16 = CMM_PF2PixelFormat(C::RGB_16);
    // The same profile object on both sides gives null, although sample type and alpha differ.
    // Null here means that no colour conversion is needed, and the caller has to handle it.
    EXPECT_FALSE(GetProcessingCMM(rgba8, srgb, rgb16, srgb));
    EXPECT_FALSE(GetProcessingCMM(rgba8, nullptr, rgb16, nullptr));
    // Indexed formats have no code; mixed channels have no space.
    EXPECT_FALSE(GetProcessingCMM(Format({ { chIndexed, u8 } }), nullptr, rgb16, nullptr));
    // Red and cyan in one format belong to no single colour space, so the format is refused even
    // though an output profile is given.
    EXPECT_FALSE(GetProcessingCMM(Format({ { chRed, u8 }, { chCyan, u8 } }), nullptr, rgb16, srgb));
    ConversionMessages m;
    // Null can also mean a refusal. Here the unequal sample types are logged, which tells it from
    // the cases above.
    EXPECT_FALSE(GetProcessingCMM(Format({ { chRed, u8 }, { chGreen, u8 }, { chBlue, u16 } }), nullptr,
        CMM_PF2PixelFormat(C::Gray_8), nullptr));
    EXPECT_EQ(g_critical.value(0), QStringLiteral("Not identical pixel type in Nuvel pixel format not supported\n"));
}

// True when p is the kernel for exactly this pair of codes, since each pair is a class of its own.
// A null p gives false.
template <CMM_PF IN, CMM_PF OUT>
bool IsMember(const SmartPtr<C::cProcessing>& p)
{
    return p && dynamic_cast<const tDefCMMProcessing<IN, OUT>*>(p.get()) != nullptr;
}

TEST(ProcessingChoice, KernelOrRunTimeConverters)
{
    const PixelFormat rgba8 = CMM_PF2PixelFormat(C::RGBA_8);
    const PixelFormat cmyk16 = CMM_PF2PixelFormat(C::CMYK_16);
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // argument at the comma between the template arguments.
    EXPECT_TRUE((IsMember<C::RGBA_8, C::CMYK_16>(GetProcessingCMM(rgba8, nullptr, cmyk16, nullptr))));
    // A blue-first input has no kernel and falls back to the run-time converters.
    const auto bgr = GetProcessingCMM(CMM_PF2PixelFormat(C::BGRA_8), nullptr, cmyk16, nullptr);
    EXPECT_TRUE(bgr && dynamic_cast<cDefCMMProcessing*>(bgr.get()));
    const auto gray = GetProcessingCMM(CMM_PF2PixelFormat(C::RGB_8), nullptr, CMM_PF2PixelFormat(C::Gray_8), nullptr);
    EXPECT_TRUE((IsMember<C::RGB_8, C::Gray_8>(gray)));
    EXPECT_TRUE((IsMember<C::GrayA_16, C::Lab_8>(GetProcessingCMM(CMM_PF2PixelFormat(C::GrayA_16), nullptr,
        CMM_PF2PixelFormat(C::Lab_8), nullptr))));
    // Integer to float has no kernel either. The fallback still gives a usable processing and not
    // null.
    const auto mixed = GetProcessingCMM(CMM_PF2PixelFormat(C::RGB_8), nullptr, CMM_PF2PixelFormat(C::Lab_FLT), nullptr);
    EXPECT_TRUE(mixed && dynamic_cast<cDefCMMProcessing*>(mixed.get()));

    // Two profile objects with the same content are different profiles.
    C::cProfile::ptr_t a = C::cProfile::Create_sRGB(), b = C::cProfile::Create_sRGB();
    const PixelFormat withMask = Format({ { chRed, u8 }, { chGreen, u8 }, { chBlue, u8 }, { chAlpha, u8 }, { chMask, u8 } });
    const auto two = GetProcessingCMM(withMask, a, CMM_PF2PixelFormat(C::RGB_8), b);
    EXPECT_TRUE((IsMember<C::RGB_8, C::RGB_8>(two)));

    // Float on both sides.
    C::cXForm::ptr_t xf(new C::cXForm(a.get(), C::RGB_FLT, b.get(), C::RGBA_FLT, C::icPerceptual, C::XFormFlags()));
    EXPECT_TRUE((IsMember<C::RGB_FLT, C::RGBA_FLT>(GetXFormProcessing(xf.get()))));
}

// A processing shares ownership of its transform, so a caller may let go of its own pointer and
// still run the processing.
TEST(ProcessingChoice, ProcessingKeepsItsTransform)
{
    C::cProfile::ptr_t a = C::cProfile::Create_sRGB();
    // The plain pointer is kept to read the count later. It stays valid after the inner scope only
    // because p holds a reference.
    C::cXForm* raw = new C::cXForm(a.get(), C::RGB_8, ProfileOf(5).get(), C::Gray_8, C::icPerceptual, C::XFormFlags());
    SmartPtr<C::cProcessing> p;
    {
        C::cXForm::ptr_t x(raw);
        p = GetXFormProcessing(raw);
        // One reference is x's, the other the processing's. Once x is gone, the count must be 1.
        EXPECT_EQ(raw->refCount(), 2u);
    }
    EXPECT_EQ(raw->refCount(), 1u);
    EXPECT_EQ(p->XForm(), raw);
    const uint8_t white[3] = { 255, 255, 255 };
    uint8_t g = 0;
    // Runs the transform when the processing is its only owner.
    p->Do(white, &g, 1);
    EXPECT_EQ(g, 255);
}

TEST(ProcessingChoice, RefusalsAreLogged)
{
    ConversionMessages m;
    // A default-built transform has no profiles and is not valid. It must be turned down with a
    // null result, before anything tries to run it.
    C::cXForm::ptr_t empty(new C::cXForm());
    EXPECT_FALSE(GetXFormProcessing(empty.get()));
    EXPECT_EQ(g_critical, QStringList { QStringLiteral("XForm not valid\n") });
}

// The storage's 16-bit Lab (257 codes a unit of a* and b*, L* 100 at
// 0xFFFF) into the engine's (256 a unit, L* 100 at 0xFF00) through the
// run-time converter, every value of each sample against the nearest of the
// exact s x 256 / 257 (never a tie: 257 is odd): the values 128 mod 257,
// whose exact result lies 0.498 below an integer, and their neighbours
// among them. And back: every engine value to the nearest storage value
// (ties, at 128 mod 256, up), the top of the engine's range held at 0xFFFF.
TEST(StorageConverters, SixteenBitLabEveryValueToTheNearest)
{
    DataStorage::Detail::StorageInput in16(C::Lab_16);
    DataStorage::Detail::StorageOutput out16(C::Lab_16);
    // Failures are counted, and only the first bad value is kept, so a wrong rule gives one short
    // report instead of up to 196608 messages for each direction.
    int wrongIn = 0, wrongOut = 0, firstIn = -1, firstOut = -1;
    for (int s = 0; s <= 65535; ++s) {
        const uint16_t px[3] = { uint16_t(s), uint16_t(s), uint16_t(s) };
        uint16_t v[16] = {};
        in16.unpack(px, v, 3);
        // Doubling both sides keeps the one half in integers. For s = 128 it is (65536 + 257) /
        // 514 = 128, for s = 129 it is 66305 / 514, again 128.
        const uint16_t want = uint16_t((int64_t(s) * 512 + 257) / 514); // floor(s * 256 / 257 + 1/2)
        for (int k = 0; k < 3; ++k)
            if (v[k] != want && wrongIn++ == 0)
                firstIn = s;
        const uint16_t eng[3] = { uint16_t(s), uint16_t(s), uint16_t(s) };
        uint16_t back[3] = {};
        out16.pack(eng, back, 3);
        // For s = 128 the exact value is 128.5, and (65792 + 256) / 512 = 129 takes it up.
        const int64_t up = (int64_t(s) * 257 * 2 + 256) / 512; // floor(s * 257 / 256 + 1/2)
        // From 0xFF01 on the result is 65536 or more and would wrap to a small number in 16 bits.
        const uint16_t wantBack = uint16_t(up > 65535 ? 65535 : up);
        for (int k = 0; k < 3; ++k)
            if (back[k] != wantBack && wrongOut++ == 0)
                firstOut = s;
    }
    EXPECT_EQ(wrongIn, 0) << "first at storage value " << firstIn;
    EXPECT_EQ(wrongOut, 0) << "first at engine value " << firstOut;
    // The values 128 mod 257 by name, with the ones beside them.
    struct Row {
        // 128 and 129 both give 128, since 129 x 256 / 257 is 128.498. 385 gives 383.502, rounded
        // to 384, and 386 gives 384.498, also 384.
        uint16_t storage, engine;
    } rows[] = { { 127, 127 }, { 128, 128 }, { 129, 128 }, { 385, 384 }, { 386, 384 }, { 0x8080 + 128, 0x8080 },
        { 65406, 65152 }, { 65407, 65152 } };
    for (const Row& r : rows) {
        const uint16_t px[3] = { r.storage, r.storage, r.storage };
        uint16_t v[16] = {};
        in16.unpack(px, v, 3);
        EXPECT_EQ(v[0], r.engine) << r.storage;
        EXPECT_EQ(v[1], r.engine) << r.storage;
    }
}
