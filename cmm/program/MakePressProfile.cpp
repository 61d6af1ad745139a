// Builds the engine's built-in CMYK press profile (resources/cmyk.icc) from
// a printing model of our own, written with the engine's profile writer:
//
//   build/bin/cmm_make_press_profile cmm/resources/cmyk.icc
//
// The model: a Yule-Nielsen modified Neugebauer model (n = 2) over sixteen
// primaries. Paper, the four solids and the CMY overprints carry typical
// Lab values of coated offset stock (ISO 12647-2 paper type 1 aims); the
// overprints with black are the reflectance products with the black solid.
// Tints receive 14 % tone value increase at 50 %. The separation uses a
// medium grey-component replacement and a 320 % total ink limit.

#include "cmm/Adaptation.h"
#include "cmm/Round.h"
#include "cmm/cLUT.h"
#include "cmm/cProfile.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

using namespace Nuvel::CMM;

namespace {

sCIEXYZ g_prim[16]; // index bits: 1 C, 2 M, 4 Y, 8 K
sCIEXYZ g_paper;

sCIEXYZ FromLab(float L, float a, float b)
{
    sCIEXYZ x;
    x.Set(sCIELab(L, a, b));
    return x;
}

void SetupPrimaries()
{
    g_paper = FromLab(95.f, 0.f, -2.f);
    g_prim[0] = g_paper;
    g_prim[1] = FromLab(55.f, -37.f, -50.f);
    g_prim[2] = FromLab(48.f, 74.f, -3.f);
    g_prim[4] = FromLab(89.f, -5.f, 93.f);
    g_prim[3] = FromLab(24.f, 22.f, -46.f);
    g_prim[5] = FromLab(50.f, -65.f, 27.f);
    g_prim[6] = FromLab(47.f, 68.f, 48.f);
    g_prim[7] = FromLab(23.f, 0.f, 0.f);
    const sCIEXYZ k = FromLab(16.f, 0.f, 0.f);
    for (int i = 0; i < 8; ++i) {
        const sCIEXYZ& p = g_prim[i];
        g_prim[8 + i] = sCIEXYZ(p.X * k.X / g_paper.X, p.Y * k.Y / g_paper.Y, p.Z * k.Z / g_paper.Z);
    }
}

// Tone value increase of 14 % at 50 %.
double DotGain(double c) { return c + 0.56 * c * (1 - c); }

// Absolute XYZ of an ink combination (0..1 each).
sCIEXYZ Model(const double ink[4])
{
    double e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = DotGain(std::min(1.0, std::max(0.0, ink[i])));
    double X = 0, Y = 0, Z = 0;
    for (int m = 0; m < 16; ++m) {
        double w = 1;
        for (int i = 0; i < 4; ++i)
            w *= (m >> i & 1) ? e[i] : 1 - e[i];
        X += w * std::sqrt(double(g_prim[m].X));
        Y += w * std::sqrt(double(g_prim[m].Y));
        Z += w * std::sqrt(double(g_prim[m].Z));
    }
    return sCIEXYZ(float(X * X), float(Y * Y), float(Z * Z));
}

// Media-relative Lab (paper white maps to L 100).
sCIELab RelativeLab(const double ink[4])
{
    sCIEXYZ x = Model(ink);
    sCIEXYZ rel(x.X / g_paper.X * 0.9642f, x.Y / g_paper.Y, x.Z / g_paper.Z * 0.8249f);
    sCIELab lab;
    lab.Set(rel);
    return lab;
}

int SampleForward(const uint16_t* in, uint16_t* out, void*)
{
    double ink[4];
    for (int i = 0; i < 4; ++i)
        ink[i] = in[i] / 65535.0;
    RelativeLab(ink).ToFixed(out);
    return 1;
}

// A fine forward table to invert.
cLUT g_fine;

struct sInverse {
    float inkLimit;
};

void Separate(const sCIELab& target, uint16_t* cmyk)
{
    // Grey-component replacement: black starts at L 80 and reaches 95 %
    // at L 10, less for saturated colours.
    const float C = std::sqrt(target.a * target.a + target.b * target.b);
    float k = (80.f - target.L) / 70.f;
    k = std::min(1.f, std::max(0.f, k));
    k = 0.95f * k * k * std::max(0.f, 1.f - C / 90.f);
    uint16_t t[4];
    sCIELab clamped = target;
    clamped.Clamp(127.f, -128.f, 127.f, -128.f);
    clamped.ToFixed(t);
    t[3] = RoundToWord(k * 65535.f);
    const uint16_t hint[4] = { 20000, 20000, 20000, 1 };
    uint16_t r[4];
    g_fine.EvalReverse(t, r, hint);
    // Total ink limit 320 %.
    const float limit = 3.2f * 65535.f;
    const float cmy = float(r[0]) + r[1] + r[2];
    const float total = cmy + t[3];
    if (total > limit && cmy > 0) {
        const float ratio = std::max(0.f, 1.f - (total - limit) / cmy);
        for (int i = 0; i < 3; ++i)
            r[i] = RoundToWord(r[i] * ratio);
    }
    for (int i = 0; i < 3; ++i)
        cmyk[i] = r[i];
    cmyk[3] = t[3];
}

// Grid node of an 8-bit Lab table: L 0..100, a and b -128..127 in byte steps.
sCIELab NodeLab(const uint16_t* in)
{
    const float l = in[0] / 65535.f * 255.f, a = in[1] / 65535.f * 255.f, b = in[2] / 65535.f * 255.f;
    return sCIELab(l / 255.f * 100.f, a - 128.f, b - 128.f);
}

int SampleInverse(const uint16_t* in, uint16_t* out, void*)
{
    Separate(NodeLab(in), out);
    return 1;
}

int SampleGamut(const uint16_t* in, uint16_t* out, void*)
{
    const sCIELab target = NodeLab(in);
    uint16_t cmyk[4];
    Separate(target, cmyk);
    double ink[4];
    for (int i = 0; i < 4; ++i)
        ink[i] = cmyk[i] / 65535.0;
    const float dE = RelativeLab(ink).DeltaE(target);
    // 0 inside the gamut; otherwise grows with the distance outside it.
    out[0] = dE < 3.f ? 0 : RoundToWord(std::min(65535.f, (dE - 3.f) * 2570.f + 257.f));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.icc\n", argv[0]);
        return 2;
    }
    SetupPrimaries();
    g_fine.Construct3DGrid(17, 4, 3, false);
    g_fine.Sample3DGrid(SampleForward, nullptr, SamplerFlags());

    cProfile p;
    p.SetFormatVersion(0x02100000);
    p.SetDeviceClass(icSigOutputClass);
    p.SetColorSpace(icSigCmykData);
    p.SetPCS(icSigLabData);
    p.SetCreated(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::LocalTime));
    p.SetTag(icSigProfileDescriptionTag, QStringLiteral("Corvanta coated press (virtual)"));
    p.SetTag(icSigCopyrightTag, QStringLiteral("No copyright, use freely"));
    p.SetTag(icSigMediaWhitePointTag, g_paper);

    // Device to PCS: 9-point grid behind 256-entry dot-gain-free input curves.
    cLUT a2b(9, 4, 3);
    a2b.Sample3DGrid(SampleForward, nullptr, SamplerFlags());
    cGammaTable in[4];
    const float g = 0.9f;
    for (auto& c : in)
        c.Build(256, 1, &g);
    // The grid is sampled at the curves' images: resample through them.
    cLUT a2bc(9, 4, 3);
    a2bc.SetLinearTable(1, in);
    a2bc.Sample3DGrid(SampleForward, nullptr, SampleInputCurves);
    a2bc.SetTagType(icSigLut16Type);
    p.SetTag(icSigAToB0Tag, a2bc);
    p.SetTag(icSigAToB1Tag, a2bc);
    p.SetTag(icSigAToB2Tag, a2bc);

    cLUT b2a(33, 3, 4);
    b2a.Sample3DGrid(SampleInverse, nullptr, SamplerFlags());
    b2a.SetTagType(icSigLut8Type);
    p.SetTag(icSigBToA0Tag, b2a);
    p.SetTag(icSigBToA1Tag, b2a);
    p.SetTag(icSigBToA2Tag, b2a);

    cLUT gamut(33, 3, 1);
    gamut.Sample3DGrid(SampleGamut, nullptr, SamplerFlags());
    gamut.SetTagType(icSigLut8Type);
    p.SetTag(icSigGamutTag, gamut);

    if (!p.Save(QString::fromLocal8Bit(argv[1])))
        return 1;
    return 0;
}
