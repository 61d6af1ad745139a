#include "effect/OptionDef.h"

#include "effect/FourCC.h"

namespace Nuvel {
namespace Effect {

std::array<OptionDef, 45> const s_optionDef = {{
    {"Region", fourCC("kORg"), IntegerType, OilstrSet},
    {"Saturation", fourCC("kOSa"), IntegerType, OilstrSet},
    {"Max Stroke Length", fourCC("kOLn"), IntegerType, OilstrSet},
    {"Stroke Thickness", fourCC("kOTh"), IntegerType, OilstrSet},
    {"Stroke Intensity", fourCC("kOIn"), IntegerType, OilstrSet},
    {"Stroke Curvature", fourCC("kOCr"), IntegerType, OilstrSet},
    {"Stroke Width Multiplier", fourCC("kORm"), IntegerType, OilstrSet},
    {"Limiting of Randomize", fourCC("kOSc"), IntegerType, OilstrSet},
    {"Varying Stroke Hue", fourCC("kVSh"), IntegerType, VaryingSet},
    {"Varying Stroke Saturation", fourCC("kVSs"), IntegerType, VaryingSet},
    {"Varying Stroke Luminance", fourCC("kVSl"), IntegerType, VaryingSet},
    {"Correct Image Hue", fourCC("kVIh"), IntegerType, VaryingSet},
    {"Correct Image Saturation", fourCC("kVIs"), IntegerType, VaryingSet},
    {"Correct Image Luminance", fourCC("kVIl"), IntegerType, VaryingSet},
    {"Deformation Amount", fourCC("kVDa"), IntegerType, VaryingSet},
    {"Deformation Detail", fourCC("kVDd"), IntegerType, VaryingSet},
    {"Deformation Random", fourCC("kVDr"), IntegerType, VaryingSet},
    {"Use Canvas", fourCC("kFap"), BooleanType, SurfaceSet},
    {"Use ZIP-library", fourCC("kFzp"), BooleanType, SurfaceSet},
    {"Canvas Texture file name", fourCC("kFfn"), TextType, SurfaceSet},
    {"Canvas Texture scale", fourCC("kFsc"), IntegerType, SurfaceSet},
    {"Canvas Texture mode", fourCC("kFgn"), IntegerType, SurfaceSet},
    {"Canvas Light dir, x-coord", fourCC("kFpx"), IntegerType, SurfaceSet},
    {"Canvas Light dir, y-coord", fourCC("kFpy"), IntegerType, SurfaceSet},
    {"Canvas Brightness", fourCC("kFba"), IntegerType, SurfaceSet},
    {"Canvas Embossment", fourCC("kFdf"), IntegerType, SurfaceSet},
    {"Canvas Distortion", fourCC("kFds"), IntegerType, SurfaceSet},
    {"Use Text", fourCC("kSap"), BooleanType, ArtsignSet},
    {"Text Opacity", fourCC("kSOp"), IntegerType, ArtsignSet},
    {"Text:", fourCC("kSTB"), TextType, ArtsignSet},
    {"Text Font Family:", fourCC("kSFa"), TextType, ArtsignSet},
    {"Text Bold Style", fourCC("kSBo"), BooleanType, ArtsignSet},
    {"Text Italic Style", fourCC("kSIt"), BooleanType, ArtsignSet},
    {"Text Font Size", fourCC("kSpS"), IntegerType, ArtsignSet},
    {"Text Font Stretch", fourCC("kSSr"), TextType, ArtsignSet},
    {"Text Along", fourCC("kSAS"), TextType, ArtsignSet},
    {"Text Align to", fourCC("kSAT"), TextType, ArtsignSet},
    {"Text Color", fourCC("kSTC"), TextType, ArtsignSet},
    {"Text Outline Color", fourCC("kSGC"), TextType, ArtsignSet},
    {"Text Outline Glow", fourCC("kSiG"), BooleanType, ArtsignSet},
    {"Text Outline Glow Size", fourCC("kSGS"), IntegerType, ArtsignSet},
    {"Use Image As Sign", fourCC("kSUI"), BooleanType, ArtsignSet},
    {"Sign Image Scale", fourCC("kSIs"), IntegerType, ArtsignSet},
    {"Sign Image Grayscale", fourCC("kSIg"), BooleanType, ArtsignSet},
    {"Sign Image File Name", fourCC("kSIF"), TextType, ArtsignSet},
}};

char const* optionSetElement(int set)
{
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
    for (auto const& row : s_optionDef)
        if (row.code == code)
            return &row;
    return nullptr;
}

} // namespace Effect
} // namespace Nuvel
