// The gamut alarm of a proof profile: its tolerance is the wider one (a
// colour is in gamut when its round trip through the proof comes back
// within 5 of CIE76, not 1) when the proof holds the transform's intent in
// either direction: device to Lab, or Lab to device, one alone as both. The
// proofs below differ only in which tags name the intent, their tables are
// the same, so the alarms differ only by that rule.

#include "cmm/PixelFormat.h"
#include "cmm/cProcessing.h"
#include "cmm/cProfile.h"
#include "cmm/cXForm.h"
#include "cmm/cLUT.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Nuvel::CMM;

namespace {

enum class Holds { Neither, DeviceToLab, LabToDevice, Both };

// The press profile with the relative intent's tables taken out (and its
// own gamut tag, so that the alarm is computed), then named again in the
// directions asked, as copies of the perceptual tables the transforms fall
// back to.
cProfile::ptr_t ProofHolding(Holds h)
{
    cProfile::ptr_t p = cProfile::Create_CMYK();
    if (!p)
        return p;
    const cLUT* toLab = p->Tag<cLUT>(icSigAToB0Tag);
    const cLUT* toDevice = p->Tag<cLUT>(icSigBToA0Tag);
    if (!toLab || !toDevice)
        return cProfile::ptr_t();
    const cLUT a = *toLab, b = *toDevice;
    p->RemoveTag(icSigAToB1Tag);
    p->RemoveTag(icSigBToA1Tag);
    p->RemoveTag(icSigGamutTag);
    if (h == Holds::DeviceToLab || h == Holds::Both)
        p->SetTag(icSigAToB1Tag, a);
    if (h == Holds::LabToDevice || h == Holds::Both)
        p->SetTag(icSigBToA1Tag, b);
    return p;
}

// The alarmed colours of an RGB grid through sRGB to sRGB with the proof's
// gamut alarm (relative colorimetric), one per alarmed grid colour.
std::vector<int> Alarmed(const cProfile* proof, XFormFlags flags)
{
    cProfile::ptr_t srgb = cProfile::Create_sRGB();
    cXForm x(srgb.get(), RGB_8, srgb.get(), RGB_8, icRelativeColorimetric, flags | GamutAlarm, proof,
        icRelativeColorimetric);
    std::vector<int> alarmed;
    if (!x.IsValid())
        return { -1 };
    cInternalProcessing proc(&x);
    int r0, g0, b0;
    cXForm::GetAlarmCodes(r0, g0, b0);
    const int n = 18;
    int index = 0;
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b, ++index) {
                const uint8_t in[3] = { uint8_t(r * 15), uint8_t(g * 15), uint8_t(b * 15) };
                uint8_t out[3] = {};
                proc.Do(in, out, 1);
                if (out[0] == r0 && out[1] == g0 && out[2] == b0)
                    alarmed.push_back(index);
            }
    return alarmed;
}

struct FlagCase {
    const char* name;
    XFormFlags flags;
};

} // namespace

TEST(GamutAlarmIntent, EitherDirectionOfTheIntentWidensTheTolerance)
{
    const FlagCase paths[] = { { "precalculated", XFormFlags() }, { "no device link", XFormFlags(NoDeviceLink) } };
    for (const FlagCase& f : paths) {
        SCOPED_TRACE(f.name);
        cProfile::ptr_t neither = ProofHolding(Holds::Neither), toLab = ProofHolding(Holds::DeviceToLab),
                        toDevice = ProofHolding(Holds::LabToDevice), both = ProofHolding(Holds::Both);
        ASSERT_TRUE(neither && toLab && toDevice && both);
        ASSERT_FALSE(neither->IsIntentSupported(icRelativeColorimetric, UsedAsInput));
        ASSERT_FALSE(neither->IsIntentSupported(icRelativeColorimetric, UsedAsOutput));
        const std::vector<int> strict = Alarmed(neither.get(), f.flags);
        const std::vector<int> wide = Alarmed(both.get(), f.flags);
        // The rule shows: colours alarmed at a tolerance of 1 are in gamut
        // at 5, and both alarm some colours (the grid reaches past the
        // press's gamut).
        ASSERT_FALSE(wide.empty());
        ASSERT_GT(strict.size(), wide.size());
        EXPECT_EQ(Alarmed(toLab.get(), f.flags), wide) << "a proof holding the intent from device to Lab only";
        EXPECT_EQ(Alarmed(toDevice.get(), f.flags), wide) << "a proof holding the intent from Lab to device only";
    }
}
