/*
 * Holds the shared table that ties an option's code to its name, value type and set, with two
 * lookups over it. The preset writer walks the table to choose which options to write and in what
 * order. The preset reader goes the other way: it matches element names through optionSetElement,
 * then uses findOption to turn an option's code into its row. The table is constant, so the
 * lookups keep no state and can be called in any order.
 */
#include "effect/OptionDef.h"

#include "effect/FourCC.h"
#include "params/ParamTree.h"

namespace Nuvel {
namespace Effect {

// Rows are grouped by set: 8 oil, 9 variation, 10 surface and 18 signature rows make the 45. Codes
// are case-sensitive, and kSiG (glow) and kSIg (grayscale) differ only in case.
// XPresetWriter::writePreset repeats the first codes kVSh, kFap and kSap in a list of its own, so
// a new first row has to be entered there too. The oil and variation rows carry the same codes in
// the same order as s_oilValues, which holds their ranges.
std::array<OptionDef, 45> const s_optionDef = {{
    {"Region", fourCC("kORg"), IntegerType, OilstrSet, typeInteger},
    {"Saturation", fourCC("kOSa"), IntegerType, OilstrSet, typeInteger},
    {"Max Stroke Length", fourCC("kOLn"), IntegerType, OilstrSet, typeInteger},
    {"Stroke Thickness", fourCC("kOTh"), IntegerType, OilstrSet, typeInteger},
    {"Stroke Intensity", fourCC("kOIn"), IntegerType, OilstrSet, typeInteger},
    {"Stroke Curvature", fourCC("kOCr"), IntegerType, OilstrSet, typeInteger},
    {"Stroke Width Multiplier", fourCC("kORm"), IntegerType, OilstrSet, typeInteger},
    {"Limiting of Randomize", fourCC("kOSc"), IntegerType, OilstrSet, typeInteger},
    {"Varying Stroke Hue", fourCC("kVSh"), IntegerType, VaryingSet, typeInteger},
    {"Varying Stroke Saturation", fourCC("kVSs"), IntegerType, VaryingSet, typeInteger},
    {"Varying Stroke Luminance", fourCC("kVSl"), IntegerType, VaryingSet, typeInteger},
    {"Correct Image Hue", fourCC("kVIh"), IntegerType, VaryingSet, typeInteger},
    {"Correct Image Saturation", fourCC("kVIs"), IntegerType, VaryingSet, typeInteger},
    {"Correct Image Luminance", fourCC("kVIl"), IntegerType, VaryingSet, typeInteger},
    {"Deformation Amount", fourCC("kVDa"), IntegerType, VaryingSet, typeInteger},
    {"Deformation Detail", fourCC("kVDd"), IntegerType, VaryingSet, typeInteger},
    {"Deformation Random", fourCC("kVDr"), IntegerType, VaryingSet, typeInteger},
    {"Use Canvas", fourCC("kFap"), BooleanType, SurfaceSet, typeBoolean},
    {"Use ZIP-library", fourCC("kFzp"), BooleanType, SurfaceSet, typeBoolean},
    {"Canvas Texture file name", fourCC("kFfn"), TextType, SurfaceSet, typeText},
    {"Canvas Texture scale", fourCC("kFsc"), IntegerType, SurfaceSet, typeInteger},
    {"Canvas Texture mode", fourCC("kFgn"), IntegerType, SurfaceSet, typeInteger},
    {"Canvas Light dir, x-coord", fourCC("kFpx"), IntegerType, SurfaceSet, typeInteger},
    {"Canvas Light dir, y-coord", fourCC("kFpy"), IntegerType, SurfaceSet, typeInteger},
    {"Canvas Brightness", fourCC("kFba"), IntegerType, SurfaceSet, typeInteger},
    {"Canvas Embossment", fourCC("kFdf"), IntegerType, SurfaceSet, typeInteger},
    {"Canvas Distortion", fourCC("kFds"), IntegerType, SurfaceSet, typeInteger},
    {"Use Text", fourCC("kSap"), BooleanType, ArtsignSet, typeBoolean},
    {"Text Opacity", fourCC("kSOp"), IntegerType, ArtsignSet, typeInteger},
    {"Text:", fourCC("kSTB"), TextType, ArtsignSet, typeText},
    {"Text Font Family:", fourCC("kSFa"), TextType, ArtsignSet, typeText},
    {"Text Bold Style", fourCC("kSBo"), BooleanType, ArtsignSet, typeBoolean},
    {"Text Italic Style", fourCC("kSIt"), BooleanType, ArtsignSet, typeBoolean},
    {"Text Font Size", fourCC("kSpS"), IntegerType, ArtsignSet, typeInteger},
    {"Text Font Stretch", fourCC("kSSr"), TextType, ArtsignSet, typeInteger},
    {"Text Along", fourCC("kSAS"), TextType, ArtsignSet, typeText},
    {"Text Align to", fourCC("kSAT"), TextType, ArtsignSet, typeText},
    {"Text Color", fourCC("kSTC"), TextType, ArtsignSet, typeText},
    {"Text Outline Color", fourCC("kSGC"), TextType, ArtsignSet, typeText},
    {"Text Outline Glow", fourCC("kSiG"), BooleanType, ArtsignSet, typeBoolean},
    {"Text Outline Glow Size", fourCC("kSGS"), IntegerType, ArtsignSet, typeInteger},
    {"Use Image As Sign", fourCC("kSUI"), BooleanType, ArtsignSet, typeBoolean},
    {"Sign Image Scale", fourCC("kSIs"), IntegerType, ArtsignSet, typeInteger},
    {"Sign Image Grayscale", fourCC("kSIg"), BooleanType, ArtsignSet, typeBoolean},
    {"Sign Image File Name", fourCC("kSIF"), TextType, ArtsignSet, typeText},
}};

char const* optionSetElement(int set)
{
    // These names are the file format: the writer emits them and the reader recognises a set by
    // them alone, without looking at the "id" attribute. Changing one makes existing preset files
    // lose that set on reading, since an unknown element is skipped.
    switch (set) {
    case OilstrSet: return "oilstr_option";
    case VaryingSet: return "varying_option";
    case SurfaceSet: return "surface_option";
    case ArtsignSet: return "artsign_option";
    default: return nullptr;
    }
}

OptionDef const* findOption(unsigned long code)
{
    // A linear search that returns the first match, so codes have to be unique. The pointer refers
    // to the table itself and is not the caller's to free.
    for (auto const& row : s_optionDef)
        if (row.code == code)
            return &row;
    return nullptr;
}

} // namespace Effect
} // namespace Nuvel
