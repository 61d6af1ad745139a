#include "cmm/ProfileRules.h"

#include "cmm/cProfile.h"

#include <initializer_list>

namespace Nuvel {
namespace CMM {

namespace {

// The first of `tags` the profile lacks, else 0.
icTagSignature firstMissing(const cProfile& profile, std::initializer_list<icTagSignature> tags)
{
    for (icTagSignature tag : tags)
        if (!profile.HasTag(tag))
            return tag;
    return 0;
}

// The first tag the colours of `profile` need and lack, else 0.
icTagSignature missingColourTag(const cProfile& profile)
{
    const icProfileClassSignature cls = profile.DeviceClass();
    const bool display = cls == icSigDisplayClass;
    const bool input = cls == icSigInputClass;
    if (profile.ColorSpace() == icSigGrayData) {
        if (profile.HasTag(icSigGrayTRCTag) || profile.HasTag(icSigAToB0Tag))
            return 0;
        return icSigGrayTRCTag;
    }
    if ((input || display) && profile.ColorSpace() == icSigRgbData && profile.PCS() == icSigXYZData) {
        const icTagSignature matrix = firstMissing(profile,
            { icSigRedColorantTag, icSigGreenColorantTag, icSigBlueColorantTag, icSigRedTRCTag, icSigGreenTRCTag,
                icSigBlueTRCTag });
        if (matrix == 0)
            return 0;
        // Without the whole matrix, the tables; said by the matrix's first
        // missing tag when the tables are not there either.
        if (!profile.HasTag(icSigAToB0Tag))
            return matrix;
    }
    if (input || cls == icSigAbstractClass)
        return firstMissing(profile, { icSigAToB0Tag });
    return firstMissing(profile, { icSigAToB0Tag, icSigBToA0Tag });
}

} // namespace

sImageProfileFault ImageProfileFault(const cProfile& profile)
{
    sImageProfileFault fault;
    if (profile.RepeatedTag() != 0) {
        fault.kind = sImageProfileFault::RepeatedTag;
        fault.tag = profile.RepeatedTag();
        fault.count = profile.RepeatedTagCount();
        return fault;
    }
    const icProfileClassSignature cls = profile.DeviceClass();
    fault.profileClass = cls;
    // An abstract profile of Lab colours is how Lab pictures are described
    // (the engine's Lab profile, Little CMS's, are such): taken for them.
    const bool labAbstract = cls == icSigAbstractClass && profile.ColorSpace() == icSigLabData;
    if (cls != icSigInputClass && cls != icSigDisplayClass && cls != icSigOutputClass && cls != icSigColorSpaceClass
        && !labAbstract) {
        fault.kind = sImageProfileFault::NotForImages;
        return fault;
    }
    if (profile.PCS() != icSigXYZData && profile.PCS() != icSigLabData) {
        fault.kind = sImageProfileFault::OtherConnection;
        fault.space = profile.PCS();
        return fault;
    }
    fault.space = profile.ColorSpace();
    const icTagSignature missing = missingColourTag(profile);
    if (missing != 0) {
        fault.kind = sImageProfileFault::MissingTag;
        fault.tag = missing;
    }
    return fault;
}

} // namespace CMM
} // namespace Nuvel
