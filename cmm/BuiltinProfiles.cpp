// Profiles the engine makes in memory instead of reading them from disk.

#include "cmm/Adaptation.h"
#include "cmm/Round.h"
#include "cmm/cGammaTable.h"
#include "cmm/cLUT.h"
#include "cmm/cProfile.h"

#include <QFile>

// The resources of a static library are registered explicitly.
static void InitCMMResources()
{
    // The static initialiser makes the registration run once, however often profiles are created.
    // Q_INIT_RESOURCE declares a function at global scope, so this helper has to stay outside the
    // namespaces.
    static const bool done = [] {
        Q_INIT_RESOURCE(cmm);
        return true;
    }();
    Q_UNUSED(done);
}

#ifndef CORVANTA_BUILTIN_RGB_CPRT
// Used only when the build does not define the text itself.
#define CORVANTA_BUILTIN_RGB_CPRT "No copyright, use freely"
#endif

namespace Nuvel {
namespace CMM {

namespace {

// The copyright text of the built-in RGB family (build setting).
const char* const BuiltInRgbCprtText = CORVANTA_BUILTIN_RGB_CPRT;

// The name carries its own trailing space so that it can drop out of a pattern without a trace:
// "RGB %1virtual profile" becomes "RGB D50 virtual profile", or "RGB virtual profile" when the
// white is null or has no name.
QString WhiteName(const sCIExyY* white)
{
    if (!white)
        return QString();
    QString n = ShortIdentifyWhitePoint(*white);
    return n.isEmpty() ? QString() : n + QLatin1Char(' ');
}

// Three channels in, three out and no grid points; the identity profiles use it for both
// directions.
cLUT EmptyLUT33()
{
    cLUT l;
    l.Set3DGrid(0, 3, 3);
    return l;
}

} // namespace

// Each argument may be null, and its tags are then left out. Colorants need both the white and the
// primaries; primaries alone are only recorded as chromaticities. `curves` must point to three
// tables, red, green and blue. A null result comes only from primaries that give no matrix, so
// calls without primaries need no check.
cProfile::ptr_t cProfile::CreateRGB(const sCIExyY* white, const sCIExyYTriple* primaries, const cGammaTable* curves)
{
    ptr_t p(new cProfile);
    p->SetDeviceClass(icSigDisplayClass);
    p->SetColorSpace(icSigRgbData);
    p->SetPCS(icSigXYZData);
    p->SetTag(icSigProfileDescriptionTag, QStringLiteral("RGB %1virtual profile").arg(WhiteName(white)));
    p->SetTag(icSigDeviceModelDescTag, QStringLiteral("RGB built-in"));
    p->SetTag(icSigCopyrightTag, QString::fromLatin1(BuiltInRgbCprtText));
    if (white) {
        sCIEXYZ w;
        w.Set(*white);
        p->SetTag(icSigMediaWhitePointTag, w);
        if (primaries) {
            // The matrix is built for a white of Y = 1, while the media white tag above keeps the
            // Y that was passed in.
            sCIExyY w1(white->x, white->y, 1.f);
            mat33real_t m;
            if (!BuildRGB2XYZ_TransferMatrix(m, w1, *primaries))
                return ptr_t();
            // The colorants are stored relative to D50, the white of the profile connection space,
            // so this has to happen before the columns of m are written as tags.
            AdaptMatrixToD50(m, w1);
            p->SetTag(icSigRedColorantTag, sCIEXYZ(m[0][0], m[1][0], m[2][0]));
            p->SetTag(icSigGreenColorantTag, sCIEXYZ(m[0][1], m[1][1], m[2][1]));
            p->SetTag(icSigBlueColorantTag, sCIEXYZ(m[0][2], m[1][2], m[2][2]));
        }
    }
    if (curves) {
        p->SetTag(icSigRedTRCTag, curves[0]);
        p->SetTag(icSigGreenTRCTag, curves[1]);
        p->SetTag(icSigBlueTRCTag, curves[2]);
    }
    if (primaries)
        p->SetTag(icSigChromaticityTag, *primaries);
    return p;
}

cProfile::ptr_t cProfile::Create_sRGB()
{
    // The white the sRGB standard gives (x 0.3127, y 0.3290), not that of a
    // 6504 K daylight (0.312714, 0.329119): the colorants follow from it,
    // and from the other the whole matrix is off by up to 2e-4.
    const sCIExyY white(0.3127f, 0.3290f, 1.f);
    const sCIExyYTriple prim = { sCIExyY(0.64f, 0.33f, 1.f), sCIExyY(0.30f, 0.60f, 1.f), sCIExyY(0.15f, 0.06f, 1.f) };
    // The sRGB decoding curve: exponent, scale and offset of the power part, slope of the linear
    // part, and the threshold between them. 0.9478673 is 1/1.055 and 0.0773994 is 1/12.92. Both
    // parts give about 0.00313 at 0.04045, so the curve has no visible step.
    const float params[5] = { 2.4f, 0.9478673f, 0.0521327f, 0.0773994f, 0.04045f };
    cGammaTable curves[3];
    curves[0].Build(1024, 4, params);
    curves[1] = curves[2] = curves[0];
    ptr_t p = CreateRGB(&white, &prim, curves);
    if (!p)
        return p;
    // Takes the place of the generic description and model that CreateRGB has set.
    p->SetTag(icSigProfileDescriptionTag, QStringLiteral("sRGB IEC61966-2.1"));
    p->SetTag(icSigDeviceModelDescTag, QStringLiteral("sRGB built-in"));
    return p;
}

cProfile::ptr_t cProfile::CreateGray(const sCIExyY* white, const cGammaTable* curve)
{
    ptr_t p(new cProfile);
    p->SetDeviceClass(icSigDisplayClass);
    p->SetColorSpace(icSigGrayData);
    p->SetPCS(icSigXYZData);
    p->SetTag(icSigProfileDescriptionTag, QStringLiteral("Gray %1virtual profile").arg(WhiteName(white)));
    p->SetTag(icSigDeviceModelDescTag, QStringLiteral("Gray built-in"));
    if (white) {
        sCIEXYZ w;
        w.Set(*white);
        p->SetTag(icSigMediaWhitePointTag, w);
    }
    if (curve)
        p->SetTag(icSigGrayTRCTag, *curve);
    return p;
}

namespace {
cProfile::ptr_t MakeLab(const sCIExyY* white, bool v4)
{
    cProfile::ptr_t p = cProfile::CreateRGB(white, nullptr, nullptr);
    p->SetDeviceClass(icSigAbstractClass);
    p->SetColorSpace(icSigLabData);
    p->SetPCS(icSigLabData);
    if (v4)
        p->SetFormatVersion(0x04000000);
    p->SetTag(icSigProfileDescriptionTag,
        QString::fromLatin1(v4 ? "Lab %1identity v4" : "Lab %1identity").arg(WhiteName(white)));
    p->SetTag(icSigDeviceModelDescTag, QString::fromLatin1(v4 ? "Lab v4 built-in" : "Lab built-in"));
    p->SetTag(icSigAToB0Tag, EmptyLUT33());
    p->SetTag(icSigBToA0Tag, EmptyLUT33());
    return p;
}
} // namespace

cProfile::ptr_t cProfile::CreateLab(const sCIExyY* white) { return MakeLab(white, false); }
cProfile::ptr_t cProfile::CreateLab_V4(const sCIExyY* white) { return MakeLab(white, true); }

cProfile::ptr_t cProfile::CreateXYZ()
{
    // The white is D50 itself, converted to xyY because CreateRGB takes that form.
    sCIExyY white;
    white.Set(D50XYZ());
    ptr_t p = CreateRGB(&white, nullptr, nullptr);
    p->SetDeviceClass(icSigAbstractClass);
    p->SetColorSpace(icSigXYZData);
    p->SetPCS(icSigXYZData);
    p->SetTag(icSigProfileDescriptionTag, QStringLiteral("XYZ identity"));
    p->SetTag(icSigDeviceModelDescTag, QStringLiteral("XYZ built-in"));
    p->SetTag(icSigAToB0Tag, EmptyLUT33());
    p->SetTag(icSigBToA0Tag, EmptyLUT33());
    p->SetTag(icSigPreview0Tag, EmptyLUT33());
    return p;
}

cProfile::ptr_t cProfile::Create_CMYK()
{
    // Has to come before Load, which reads the profile from the compiled-in resources.
    InitCMMResources();
    ptr_t p(new cProfile);
    if (!p->Load(QStringLiteral(":/profile/cmyk.icc")))
        return ptr_t();
    // Names the profile only where the loaded data has no text of its own.
    if (!p->HasTag(icSigProfileDescriptionTag))
        p->SetTag(icSigProfileDescriptionTag, QStringLiteral("CMYK virtual profile"));
    if (!p->HasTag(icSigDeviceModelDescTag))
        p->SetTag(icSigDeviceModelDescTag, QStringLiteral("CMYK built-in"));
    return p;
}

cProfile::ptr_t cProfile::CreateNULL()
{
    ptr_t p(new cProfile);
    p->SetDeviceClass(icSigOutputClass);
    p->SetColorSpace(icSigGrayData);
    p->SetPCS(icSigLabData);
    // An output curve without entries: the LUT discards colour (black).
    cLUT l;
    // Three Lab channels in, one gray channel out, and no grid.
    l.Set3DGrid(0, 3, 1);
    cGammaTable zero;
    // Both ends of the curve are zero, so every input between them gives zero too.
    zero.SetTable({ 0, 0 });
    // Stage 2 is the output side, which has a single channel here, so one table is enough;
    // CreateLinearizationDeviceLink fills stage 1 with its curves.
    l.SetLinearTable(2, &zero);
    p->SetTag(icSigBToA0Tag, l);
    return p;
}

namespace {

// What BCHSWSampler needs at each grid point, handed over through the untyped cargo pointer. src
// and dst are the whites between which the colour is moved.
struct sBCHSW {
    float bright, contrast, hue, saturation;
    sCIEXYZ src, dst;
};

// Decodes a grid point to Lab, adjusts it as lightness, chroma and hue, and encodes it again.
// Brightness 0, contrast 1, hue 0 and saturation 0 leave the colour as it was.
int BCHSWSampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    const sBCHSW& c = *static_cast<sBCHSW*>(cargo);
    sCIELab lab;
    lab.SetFromFixed(in);
    sCIELCh lch;
    lch.Set(lab);
    // Contrast scales about L = 0 and brightness is added afterwards: L 50 with contrast 1.2 and
    // brightness 5 gives 65. Saturation and hue are plain offsets, not factors.
    lch.L = lch.L * c.contrast + c.bright;
    lch.C = lch.C + c.saturation;
    lch.h = lch.h + c.hue;
    lab.Set(lch);
    if (c.src == c.dst) {
        lab.ToFixed(out);
    } else {
        sCIEXYZ xyz;
        // Lab is relative to a white, so the colour is taken to XYZ under the source white and
        // read back under the destination white. Equal whites skip this round trip.
        xyz.Set(lab, c.src);
        sCIELab l2;
        l2.Set(xyz, c.dst);
        l2.ToFixed(out);
    }
    return 1;
}

// Brings total ink down to the limit by scaling cyan, magenta and yellow by one common factor;
// black passes unchanged. With limit 300 and four full channels the excess is 65535 and the sum of
// the three colours 196605, so the ratio is 2/3: each colour drops to 43690, and with black the
// total is exactly 300 percent.
int InkLimitSampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    // The limit is in percent and a full channel is 65535, hence 655.35 units per percent.
    const float T = *static_cast<float*>(cargo) * 655.35f;
    const float S = float(in[0]) + in[1] + in[2] + in[3];
    float ratio = 1.f;
    if (S > T) {
        const float cmy = float(in[0]) + in[1] + in[2];
        // The test on cmy avoids dividing by zero when only black is present. If black alone
        // exceeds the limit the ratio would turn negative; it is held at 0, and the total then
        // stays at the level of black.
        ratio = cmy > 0 ? 1.f - (S - T) / cmy : 0.f;
        if (ratio < 0)
            ratio = 0;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = RoundToWord(in[i] * ratio);
    out[3] = in[3];
    return 1;
}

} // namespace

cProfile::ptr_t cProfile::CreateAbstractBCHSW(float bright, float contrast, float hue, float saturation, int tempSrc,
    int tempDest)
{
    ptr_t p(new cProfile);
    p->SetDeviceClass(icSigAbstractClass);
    p->SetColorSpace(icSigLabData);
    p->SetPCS(icSigLabData);
    p->SetTag(icSigProfileDescriptionTag, QStringLiteral("CMM BCHSW abstract profile"));
    p->SetTag(icSigDeviceModelDescTag, QStringLiteral("BCHSW built-in"));
    sBCHSW c = { bright, contrast, hue, saturation, D50XYZ(), D50XYZ() };
    c.src.SetWhitePointFromTemp(tempSrc);
    c.dst.SetWhitePointFromTemp(tempDest);
    // 33 points on each of three axes, so the sampler fills 35937 nodes.
    cLUT l(33, 3, 3);
    if (!l.Sample3DGrid(BCHSWSampler, &c, SamplerFlags()))
        return ptr_t();
    p->SetTag(icSigAToB0Tag, l);
    p->SetTag(icSigMediaWhitePointTag, D50XYZ());
    return p;
}

cProfile::ptr_t cProfile::CreateInkLimitingDeviceLink(icColorSpaceSignature space, float limit)
{
    // qFatal ends the program, so nothing below runs for another colour space.
    if (space != icSigCmykData)
        qFatal("InkLimiting: Only CMYK currently supported\n");
    // Written as a negated range so that NaN is caught as well. 450 becomes 400, while -5 and NaN
    // become 0; four channels at 100 percent make 400 the upper end.
    if (!(limit >= 0 && limit <= 400)) {
        qCritical("InkLimiting: limit should be between 0..400\n");
        limit = limit > 400 ? 400.f : 0.f;
    }
    ptr_t p(new cProfile);
    p->SetDeviceClass(icSigLinkClass);
    p->SetColorSpace(icSigCmykData);
    p->SetPCS(icSigCmykData);
    p->SetTag(icSigProfileDescriptionTag, QStringLiteral("Ink limiting device link"));
    p->SetTag(icSigDeviceModelDescTag, QStringLiteral("ink limiting built-in"));
    p->SetTag(icSigMediaWhitePointTag, D50XYZ());
    // Four input axes make the grid grow fast: 17 points per axis are already 83521 nodes.
    cLUT l(17, 4, 4);
    // InkLimitSampler reads the cargo as a float, so the type of `limit` and that cast must change
    // together.
    if (!l.Sample3DGrid(InkLimitSampler, &limit, SamplerFlags()))
        return ptr_t();
    p->SetTag(icSigAToB0Tag, l);
    return p;
}

// `curves` must hold one table for each channel of `space`. The link has the same space on both
// sides and no grid, so each channel passes through its own curve without mixing with the others.
// Null curves give a null profile.
cProfile::ptr_t cProfile::CreateLinearizationDeviceLink(icColorSpaceSignature space, const cGammaTable* curves)
{
    if (!curves)
        return ptr_t();
    ptr_t p(new cProfile);
    p->SetDeviceClass(icSigLinkClass);
    p->SetColorSpace(space);
    p->SetPCS(space);
    p->SetTag(icSigProfileDescriptionTag, QStringLiteral("Linearization device link"));
    p->SetTag(icSigDeviceModelDescTag, QStringLiteral("linearization built-in"));
    const int n = int(ChannelsOf(space));
    cLUT l;
    l.Set3DGrid(0, n, n);
    l.SetLinearTable(1, curves);
    p->SetTag(icSigAToB0Tag, l);
    p->SetTag(icSigMediaWhitePointTag, D50XYZ());
    return p;
}

} // namespace CMM
} // namespace Nuvel
