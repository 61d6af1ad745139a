// Conversions of 8- and 16-bit samples into 32-bit float samples through a
// colour transform (what the Radiance writer, a float TIFF and every other
// float output get from the storage) against Little CMS 2 converting the same
// samples between the same profiles with the same intent into its float
// format. Every row: a source code of each width, each colour channel alone
// with the others different, greys and mixed colours, at 0, one level, the
// middle and the top.

#include "cmm/PixelFormat.h"
#include "cmm/cProfile.h"
#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QLatin1String>
#include <QString>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
namespace C = Nuvel::CMM;

namespace {

const char* const kData = CORVANTA_SOURCE_DIR "/cmm/tests/data/";

// A profile in Little CMS, from the bytes our engine saves of it.
cmsHPROFILE lcmsProfile(const C::cProfile::ptr_t& profile)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!profile || !profile->Save(buffer))
        return nullptr;
    const QByteArray& bytes = buffer.data();
    return cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
}

struct FloatRow {
    const char* name;
    const char* inFile; // the source's profile in cmm/tests/data; empty: the default of its space
    CMM_PF in;
    cmsUInt32Number lcmsIn;
    ColorSpace inSpace;
    CMM_PF out;
    cmsUInt32Number lcmsOut;
    ColorSpace outSpace;
};

// Every pair of an integer source (grey, RGB; 8 and 16 bits) and a float
// output (grey, RGB), into the default profile of the output's space (sRGB,
// the default grey of gamma 2.0), from the default grey or from Adobe RGB
// into sRGB, sRGB into grey (one space into itself in one profile is no
// transform: a copy of the samples).
const FloatRow kRows[] = {
    {"Gray8_to_RGBFloat", "", C::Gray_8, TYPE_GRAY_8, csGray, C::RGB_FLT, TYPE_RGB_FLT, csRGB},
    {"Gray16_to_RGBFloat", "", C::Gray_16, TYPE_GRAY_16, csGray, C::RGB_FLT, TYPE_RGB_FLT, csRGB},
    {"RGB8_to_RGBFloat", "compatibleWithAdobeRGB1998.icc", C::RGB_8, TYPE_RGB_8, csRGB, C::RGB_FLT, TYPE_RGB_FLT, csRGB},
    {"RGB16_to_RGBFloat", "compatibleWithAdobeRGB1998.icc", C::RGB_16, TYPE_RGB_16, csRGB, C::RGB_FLT, TYPE_RGB_FLT, csRGB},
    {"RGB8_to_GrayFloat", "", C::RGB_8, TYPE_RGB_8, csRGB, C::Gray_FLT, TYPE_GRAY_FLT, csGray},
    {"RGB16_to_GrayFloat", "", C::RGB_16, TYPE_RGB_16, csRGB, C::Gray_FLT, TYPE_GRAY_FLT, csGray},
};

// The samples of a row: each channel at 0, one level, the middle and the top
// with the other channels at other values, the same levels as greys, and a
// few mixed colours; 16-bit sources also at one 16-bit level.
std::vector<std::vector<std::uint16_t>> rowSamples(bool sixteen, int channels)
{
    std::vector<std::uint16_t> levels = {0, 1, 128, 255};
    if (sixteen) {
        for (std::uint16_t& v : levels)
            v = std::uint16_t(v * 257);
        levels.insert(levels.begin() + 1, 1); // one level of 16 bits
    }
    const std::uint16_t top = sixteen ? 65535 : 255;
    std::vector<std::vector<std::uint16_t>> out;
    for (const std::uint16_t v : levels) {
        out.push_back(std::vector<std::uint16_t>(static_cast<size_t>(channels), v)); // grey
        if (channels == 1)
            continue;
        for (int c = 0; c < channels; ++c) {
            // the channel at v, the others apart from it and from each other
            std::vector<std::uint16_t> px(static_cast<size_t>(channels), 0);
            for (int o = 0; o < channels; ++o)
                px[size_t(o)] = o == c ? v : std::uint16_t(top / 4 * (o + 1) - (o == 0 ? 0 : 1));
            out.push_back(px);
        }
        out.push_back({v, std::uint16_t(top - v), std::uint16_t(top / 3)});
    }
    return out;
}

void PrintTo(const FloatRow& row, std::ostream* os) { *os << row.name; }

class FloatOutput : public ::testing::TestWithParam<FloatRow> {};

} // namespace

TEST_P(FloatOutput, SamplesAreLittleCmsFloats)
{
    const FloatRow& row = GetParam();
    C::cProfile::ptr_t inProfile = ManagerCMM_Profile()->GetDefault(row.inSpace);
    if (*row.inFile) {
        inProfile = C::cProfile::ptr_t(new C::cProfile);
        ASSERT_TRUE(inProfile->Load(QString::fromLatin1(kData) + QLatin1String(row.inFile)));
    }
    const C::cProfile::ptr_t outProfile = ManagerCMM_Profile()->GetDefault(row.outSpace);
    ASSERT_TRUE(inProfile && outProfile);
    // the storage's choice, as a copy between planes makes it (the
    // registry's default intent, perceptual), and the same transform into
    // 16-bit samples
    const CMM_PF out16 = C::PF_Make(C::PF_ColorSpace(row.out), C::PF_Channels(row.out), 0, 2);
    const Nuvel::SmartPtr<C::cProcessing> processing =
        GetProcessingCMM(CMM_PF2PixelFormat(row.in), inProfile, CMM_PF2PixelFormat(row.out), outProfile);
    const Nuvel::SmartPtr<C::cProcessing> sixteenBits =
        GetProcessingCMM(CMM_PF2PixelFormat(row.in), inProfile, CMM_PF2PixelFormat(out16), outProfile);
    ASSERT_TRUE(processing && sixteenBits);

    cmsHPROFILE a = lcmsProfile(inProfile), b = lcmsProfile(outProfile);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Little CMS's float pipeline, unoptimised: the exact value
    cmsHTRANSFORM lcms = cmsCreateTransform(a, row.lcmsIn, b, row.lcmsOut, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    ASSERT_NE(lcms, nullptr);

    const bool sixteen = C::PF_Bytes(row.in) == 2;
    const int inChannels = int(C::PF_Channels(row.in)), outChannels = int(C::PF_Channels(row.out));
    int checked = 0;
    for (const std::vector<std::uint16_t>& px : rowSamples(sixteen, inChannels)) {
        std::uint8_t in8[4] = {};
        std::uint16_t in16[4] = {};
        for (int c = 0; c < inChannels; ++c) {
            in8[c] = std::uint8_t(px[size_t(c)]);
            in16[c] = px[size_t(c)];
        }
        const void* in = sixteen ? static_cast<const void*>(in16) : static_cast<const void*>(in8);
        float ours[4] = {-1, -1, -1, -1}, theirs[4] = {-1, -1, -1, -1};
        std::uint16_t ours16[4] = {};
        processing->Do(in, ours, 1);
        sixteenBits->Do(in, ours16, 1);
        cmsDoTransform(lcms, in, theirs, 1);
        std::string where;
        bool dark = false;
        for (int c = 0; c < inChannels; ++c) {
            where += std::to_string(px[size_t(c)]) + " ";
            dark |= px[size_t(c)] != 0 && px[size_t(c)] <= (sixteen ? 257 : 1);
        }
        for (int c = 0; c < outChannels; ++c) {
            // The engine evaluates in 16 bits (its 16-bit result scaled
            // by 1/65535, the float nearest to it)...
            EXPECT_EQ(ours[c], float(ours16[c]) * (1.0f / 65535.0f)) << "source " << where << "channel " << c;
            // ...within eight 16-bit levels of Little CMS's exact value
            // (the transform's precalculated grid of 33 nodes: 5.5 measured
            // here); one level above black too, where the curve is steep
            // (sRGB 1, 1, 1 into the grey of gamma 2.0 was 0.0126 off while
            // the grid's nodes came through the 16-bit connection space):
            // the grid is sampled in double precision behind its
            // prelinearisation curves; one 16-bit level above black lies in
            // the curves' first table step (0.00046 measured).
            const double bound = dark ? 0.0006 : 8.0 / 65535;
            EXPECT_NEAR(ours[c], theirs[c], bound) << "source " << where << "channel " << c;
        }
        ++checked;
    }
    EXPECT_GE(checked, 4);
    cmsDeleteTransform(lcms);
    cmsCloseProfile(a);
    cmsCloseProfile(b);
}

INSTANTIATE_TEST_SUITE_P(Pairs, FloatOutput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FloatRow>& i) { return std::string(i.param.name); });
