// Every conversion the storage makes between two profiles, at 8 and at 16
// bits, against Little CMS 2: its float pipeline without optimisation (what
// `transicc` prints) is the exact value, and its own transform of the same
// depth with its default optimisation (what `tificc`, and `tificc -w` for 16
// bits, convert a picture with) is the bound. Ours must come at least as
// close to the exact value as that.
//
// The lists are read, not written here:
// - the paths: every colour space the storage converts (the spaces that
//   `ColorSpace2CMM_PF` gives a code) into every other and into itself, at
//   each sample width, through `GetProcessingCMM` as a copy between planes
//   calls it (the transform cache's default intent and flags);
// - the profiles: every profile installed by icc-profiles-free
//   (/usr/share/color/icc), every profile the tests commit
//   (cmm/tests/data), the registry's default of each of those spaces (the
//   default grey of gamma 2.0, sRGB, the press CMYK, Lab D50), and RGB
//   profiles whose tables Little CMS writes (a LUT profile of each ICC
//   version, the kind a scanner or camera profile is), each profile of a
//   class an image can carry.
// Samples: every level of the neutral axis (and, at 16 bits, every one of
// the first 2048 values), a dense cube near black, a coarse grid over the
// whole range. Both Little CMS transforms compensate the black points where
// ours does, by the transform's own rule (`cXForm::CompensatesBlack`: asked
// for, or a version 4 profile in a perceptual or saturation transform,
// which Little CMS itself does not do). Counted in the table and held like
// the others: samples whose connection-space XYZ the 16-bit encoding
// cannot hold (below 0 or above 1.99997: saturated Lab, colours below the
// black point after its compensation). Left out of a cell, and counted:
// samples on a flat run of an output curve.
// Besides the bound, the neutral axis of a grid between curve-and-matrix
// profiles is held to the float result's rounding. Cells still farther than
// Little CMS would be listed by class (kOpen), each with its reason; none is.

#include "cmm/PixelFormat.h"
#include "cmm/cProfile.h"
#include "cmm/cXForm.h"
#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/XFormCache.h"
#include "colorstorage/tests/LittleCmsLutProfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
namespace C = Nuvel::CMM;

namespace {

// The folders of the outside corpus and of the profiles the tests commit.
const char* const kFolders[] = { "/usr/share/color/icc", CORVANTA_SOURCE_DIR "/cmm/tests/data" };

struct Profile {
    std::string name;
    QByteArray bytes;
    C::cProfile::ptr_t ours;
    ColorSpace space = csNone;
};

QByteArray BytesOf(const C::cProfile& p)
{
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    return p.Save(b) ? b.data() : QByteArray();
}

// The storage's colour spaces with a code, read from the storage's mapping.
std::vector<ColorSpace> StorageSpaces()
{
    std::vector<ColorSpace> spaces;
    for (uint32_t s = csNone + 1; s < 32; ++s)
        if (ColorSpace2CMM_PF(ColorSpace(s), ChannelType_u8) != 0)
            spaces.push_back(ColorSpace(s));
    return spaces;
}

bool ImageClass(C::icProfileClassSignature c)
{
    return c == C::icSigInputClass || c == C::icSigDisplayClass || c == C::icSigOutputClass
        || c == C::icSigColorSpaceClass;
}

std::vector<Profile> Corpus()
{
    std::vector<Profile> all;
    std::set<QByteArray> seen;
    auto add = [&](const std::string& name, const QByteArray& bytes) {
        if (bytes.isEmpty() || !seen.insert(bytes).second)
            return;
        Profile p;
        p.name = name;
        p.bytes = bytes;
        p.ours = C::cProfile::ptr_t(new C::cProfile);
        if (!p.ours->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size())))
            return;
        p.space = ColorSpaceCMM2Nuvel(p.ours->ColorSpace());
        if (p.space == csNone || !ImageClass(p.ours->DeviceClass()))
            return;
        all.push_back(p);
    };
    for (const char* folder : kFolders) {
        const QDir dir(QString::fromLatin1(folder));
        for (const QFileInfo& f : dir.entryInfoList({ "*.icc", "*.icm", "*.ICC", "*.ICM" }, QDir::Files, QDir::Name)) {
            QFile file(f.absoluteFilePath());
            if (file.open(QIODevice::ReadOnly))
                add(f.fileName().toStdString(), file.readAll());
        }
    }
    for (ColorSpace s : StorageSpaces())
        if (const C::cProfile::ptr_t d = ManagerCMM_Profile()->GetDefault(s))
            add("default " + std::to_string(int(s)), BytesOf(*d));
    add("LittleCMS RGB lut16", TestProfiles::LittleCmsLutProfile(2.1));
    add("LittleCMS RGB mAB", TestProfiles::LittleCmsLutProfile(4.3));
    return all;
}

const char* SpaceName(ColorSpace s)
{
    switch (s) {
    case csGray: return "Gray";
    case csRGB: return "RGB";
    case csCMYK: return "CMYK";
    case csLab: return "Lab";
    default: return "?";
    }
}

cmsUInt32Number LcmsFormat(ColorSpace s, int bytes)
{
    const int pt = s == csGray ? PT_GRAY : s == csRGB ? PT_RGB : s == csCMYK ? PT_CMYK : PT_Lab;
    const int n = s == csGray ? 1 : s == csCMYK ? 4 : 3;
    return COLORSPACE_SH(pt) | CHANNELS_SH(n) | (bytes == 0 ? FLOAT_SH(1) : 0) | BYTES_SH(bytes);
}

// A sample of the storage (0..top) as Little CMS's double: device values
// 0..1 (CMYK 0..100), Lab in its units.
double ToDouble(ColorSpace s, int c, double v, double top)
{
    if (s == csCMYK)
        return v / top * 100.0;
    if (s == csLab) {
        if (c == 0)
            return v / top * 100.0;
        return top == 255 ? v - 128.0 : v / 257.0 - 128.0;
    }
    return v / top;
}

double FromDouble(ColorSpace s, int c, double v, double top)
{
    double r;
    if (s == csCMYK)
        r = v / 100.0 * top;
    else if (s == csLab)
        r = c == 0 ? v / 100.0 * top : (top == 255 ? v + 128.0 : (v + 128.0) * 257.0);
    else
        r = v * top;
    return std::min(top, std::max(0.0, r));
}

std::vector<std::vector<int>> Samples(ColorSpace s, int n, bool sixteen)
{
    const int scale = sixteen ? 257 : 1;
    std::vector<std::vector<int>> out;
    std::vector<int> neutral(size_t(n), 0);
    const bool lab = s == csLab;
    for (int v = 0; v <= 255; ++v) {
        for (int c = 0; c < n; ++c)
            neutral[size_t(c)] = lab && c > 0 ? 128 * scale : v * scale;
        out.push_back(neutral);
    }
    if (sixteen)
        for (int v = 1; v < 2048; ++v) {
            for (int c = 0; c < n; ++c)
                neutral[size_t(c)] = lab && c > 0 ? 32896 : v;
            out.push_back(neutral);
        }
    if (n == 3 && !lab) {
        for (int r = 0; r < 16; ++r)
            for (int g = 0; g < 16; ++g)
                for (int b = 0; b < 16; ++b)
                    out.push_back({ r * scale, g * scale, b * scale });
    }
    if (n == 4) // rich blacks: every ink near its full strength
        for (int c = 200; c <= 255; c += 11)
            for (int m = 200; m <= 255; m += 11)
                for (int y = 200; y <= 255; y += 11)
                    for (int k = 200; k <= 255; k += 11)
                        out.push_back({ c * scale, m * scale, y * scale, k * scale });
    const int step = n == 4 ? 51 : 17;
    std::vector<int> px(size_t(n), 0);
    const int cells = 255 / step + 1;
    int total = 1;
    for (int c = 0; c < n; ++c)
        total *= cells;
    for (int i = 0; i < total; ++i) {
        int rest = i;
        for (int c = 0; c < n; ++c) {
            px[size_t(c)] = (rest % cells) * step * scale;
            rest /= cells;
        }
        out.push_back(px);
    }
    return out;
}

// Where each output channel's tone curve leaves its bottom and reaches its
// top (a flat run at either end, as a Cineon log curve's below its black
// and above its white code): on such a run the curve has no inverse, any
// code of the run being one. 0 and 1 for a curve without runs and for
// outputs without curves.
std::vector<std::pair<double, double>> InvertibleRanges(const C::cProfile& p)
{
    std::vector<std::pair<double, double>> ranges;
    const C::icTagSignature rgb[3] = { C::icSigRedTRCTag, C::icSigGreenTRCTag, C::icSigBlueTRCTag };
    const bool grey = p.ColorSpace() == C::icSigGrayData;
    for (int c = 0; c < (grey ? 1 : 3); ++c) {
        const C::cGammaTable* t = p.Tag<C::cGammaTable>(grey ? C::icSigGrayTRCTag : rgb[c]);
        std::pair<double, double> r(0.0, 1.0);
        if (t && t->Size() > 1 && (grey || p.IsMatrixShaper())) {
            const std::vector<uint16_t>& v = t->Table();
            size_t hi = v.size() - 1, lo = 0;
            while (hi > 0 && v[hi - 1] == v.back())
                --hi;
            while (lo + 1 < v.size() && v[lo + 1] == v.front())
                ++lo;
            // runs of a twentieth of the input or more: a curve that starts
            // below one 16-bit code (a gamma of 2.2 for its first 0.7 %) has
            // its inverse
            const double n = double(v.size() - 1);
            r = { lo / n >= 0.05 ? lo / n : 0.0, hi / n <= 0.95 ? hi / n : 1.0 };
        }
        ranges.push_back(r);
    }
    return ranges;
}

// The cells that stay farther than Little CMS, by class, each with its
// reason ("*" any profile of the corpus). A class none of whose cells is
// farther any more fails the test: it is to be struck.
// A profile of tone curves and a colorant matrix (an RGB matrix-shaper, a
// grey), the kind the engine samples in double precision.
bool CurvesAndMatrix(const C::cProfile& p)
{
    return p.ColorSpace() == C::icSigGrayData ? p.HasTag(C::icSigGrayTRCTag)
                                              : p.IsMatrixShaper() && p.PCS() == C::icSigXYZData;
}

struct OpenClass {
    const char* in;
    const char* out;
    const char* reason;
};
// "flat runs" as the output: any output with a tone curve that has them.
// None is open: a class put here fails until a cell of it fails.
const std::vector<OpenClass> kOpen = {};

const OpenClass* OpenClassOf(const std::string& in, const std::string& out, bool outFlatRuns)
{
    for (const OpenClass& c : kOpen) {
        const bool outMatches = std::string(c.out) == "flat runs" ? outFlatRuns : (std::string(c.out) == "*" || c.out == out);
        if ((std::string(c.in) == "*" || c.in == in) && outMatches)
            return &c;
    }
    return nullptr;
}

struct Cell {
    double ours = 0, theirs = 0;
    int outsidePcs = 0; // samples whose XYZ the 16-bit encoding cannot hold
    int onFlatRun = 0;  // samples whose exact result lies on a flat run of an output curve
    double neutral = 0; // ours on the neutral axis (every input channel alike)
    std::string neutralAt;
    std::string oursAt, theirsAt;
};

std::string Where(const std::vector<int>& px)
{
    std::string s;
    for (int v : px)
        s += (s.empty() ? "" : ",") + std::to_string(v);
    return s;
}

// The bound: Little CMS's own distance, and one rounding of the output's
// integer beside it (two engines that both round may land a level apart):
// half a level at 8 bits; at 16 bits a sixteenth of an 8-bit level, which
// also holds the float reference's own sampling (its reversed curve tables
// give a few 16-bit values between a curve and its reversal).
double Bound(double theirs, bool sixteen) { return theirs + (sixteen ? 16.0 : 0.5); }

} // namespace

TEST(ConversionAccuracyTable, EveryPathEveryProfileAtLeastAsCloseAsLittleCms)
{
    // icc-profiles-free (scripts/install-deps.sh) is installed: its folder
    // holds profiles
    EXPECT_FALSE(QDir(QString::fromLatin1(kFolders[0]))
                     .entryInfoList({ "*.icc", "*.icm", "*.ICC", "*.ICM" }, QDir::Files)
                     .isEmpty())
        << kFolders[0];
    const std::vector<Profile> corpus = Corpus();
    // the corpus holds every kind the item names
    std::set<ColorSpace> kinds;
    bool lut = false, matrix = false;
    for (const Profile& p : corpus) {
        kinds.insert(p.space);
        matrix |= p.ours->IsMatrixShaper() && p.space == csRGB;
        lut |= p.space == csRGB && !p.ours->IsMatrixShaper();
    }
    for (ColorSpace s : StorageSpaces())
        EXPECT_TRUE(kinds.count(s)) << SpaceName(s);
    EXPECT_TRUE(lut && matrix);

    struct PathRow {
        int cells = 0, open = 0, flatRun = 0, outsidePcs = 0, neutralCells = 0;
        double neutral = 0; // ours on the neutral axis of the cells between two curve-and-matrix profiles
        double ours = 0, theirs = 0;       // over the cells held to the bound
        double oursAll = 0, theirsAll = 0; // over every cell
    };
    std::map<std::string, PathRow> paths;
    std::map<const OpenClass*, int> openFailing;
    int cells = 0;
    cmsHPROFILE xyzProfile = cmsCreateXYZProfile();
    for (const Profile& a : corpus)
        for (const Profile& b : corpus) {
            if (a.bytes == b.bytes)
                continue; // one profile into itself is a copy of the samples
            cmsHPROFILE ra = cmsOpenProfileFromMem(a.bytes.constData(), cmsUInt32Number(a.bytes.size()));
            cmsHPROFILE rb = cmsOpenProfileFromMem(b.bytes.constData(), cmsUInt32Number(b.bytes.size()));
            ASSERT_TRUE(ra && rb) << a.name << " " << b.name;
            const int ni = int(C::PF_Channels(ColorSpace2CMM_PF(a.space, ChannelType_u8)));
            const int no = int(C::PF_Channels(ColorSpace2CMM_PF(b.space, ChannelType_u8)));
            for (const bool sixteen : { false, true }) {
                const ChannelType type = sixteen ? ChannelType_u16 : ChannelType_u8;
                const CMM_PF inCode = ColorSpace2CMM_PF(a.space, type), outCode = ColorSpace2CMM_PF(b.space, type);
                const C::cXForm::ptr_t x = ManagerCMM_XForm()->Get(a.ours, inCode, b.ours, outCode,
                    C::cProfile::ptr_t(), C::icRenderingIntent(-1), C::icRenderingIntent(-1),
                    C::XFormFlags(C::eXForm_Flags(0xFFFFFFFFu)));
                const Nuvel::SmartPtr<C::cProcessing> ours = GetProcessingCMM(CMM_PF2PixelFormat(inCode), a.ours,
                    CMM_PF2PixelFormat(outCode), b.ours);
                const int bytes = sixteen ? 2 : 1;
                // the reference compensates the black points where ours does
                const cmsUInt32Number bpc = x && x->CompensatesBlack() ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
                const cmsUInt32Number intent = x ? cmsUInt32Number(x->Intent()) : INTENT_PERCEPTUAL;
                cmsHTRANSFORM exact = cmsCreateTransform(ra, LcmsFormat(a.space, 0), rb, LcmsFormat(b.space, 0),
                    intent, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE | bpc);
                cmsHTRANSFORM same = cmsCreateTransform(ra, LcmsFormat(a.space, bytes), rb,
                    LcmsFormat(b.space, bytes), intent, cmsFLAGS_NOCACHE | bpc);
                // the colour in the connection space, to tell the samples the
                // 16-bit XYZ encoding holds (0 to 1.99997) from those it clips
                cmsHTRANSFORM toXYZ = cmsCreateTransform(ra, LcmsFormat(a.space, 0), xyzProfile, TYPE_XYZ_DBL, intent,
                    cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE | bpc);
                if (!exact || !same || !toXYZ) {
                    if (toXYZ)
                        cmsDeleteTransform(toXYZ);
                    // what Little CMS cannot convert is no cell
                    if (exact)
                        cmsDeleteTransform(exact);
                    if (same)
                        cmsDeleteTransform(same);
                    continue;
                }
                const std::string cellName = a.name + " -> " + b.name + (sixteen ? " 16" : " 8");
                EXPECT_TRUE(x && ours) << cellName << ": Little CMS converts it, we do not";
                if (!x || !ours) {
                    cmsDeleteTransform(exact);
                    cmsDeleteTransform(same);
                    continue;
                }
                const double top = sixteen ? 65535 : 255;
                const OpenClass* open = nullptr;
                const std::vector<std::pair<double, double>> invertible = InvertibleRanges(*b.ours);
                Cell cell;
                for (const std::vector<int>& px : Samples(a.space, ni, sixteen)) {
                    uint8_t i8[4] = {}, o8[4] = {}, l8[4] = {};
                    uint16_t i16[4] = {}, o16[4] = {}, l16[4] = {};
                    double id[4] = {}, od[4] = {};
                    for (int c = 0; c < ni; ++c) {
                        i8[c] = uint8_t(px[size_t(c)]);
                        i16[c] = uint16_t(px[size_t(c)]);
                        id[c] = ToDouble(a.space, c, px[size_t(c)], top);
                    }
                    cmsDoTransform(exact, id, od, 1);
                    bool flat = false;
                    for (size_t c = 0; c < invertible.size() && c < size_t(no); ++c) {
                        const auto& r = invertible[c];
                        flat |= (r.first > 0.0 && od[c] <= r.first + 1.0 / 255)
                            || (r.second < 1.0 && od[c] >= r.second - 1.0 / 255);
                    }
                    if (flat) {
                        ++cell.onFlatRun;
                        continue;
                    }
                    cmsCIEXYZ pcs;
                    cmsDoTransform(toXYZ, id, &pcs, 1);
                    const double pcsMax = 65535.0 / 32768.0;
                    if (pcs.X < 0 || pcs.Y < 0 || pcs.Z < 0 || pcs.X > pcsMax || pcs.Y > pcsMax || pcs.Z > pcsMax)
                        ++cell.outsidePcs;
                    if (sixteen) {
                        ours->Do(i16, o16, 1);
                        cmsDoTransform(same, i16, l16, 1);
                    } else {
                        ours->Do(i8, o8, 1);
                        cmsDoTransform(same, i8, l8, 1);
                    }
                    double dOurs = 0, dTheirs = 0;
                    for (int c = 0; c < no; ++c) {
                        const double ref = FromDouble(b.space, c, od[c], top);
                        dOurs = std::max(dOurs, std::fabs((sixteen ? o16[c] : o8[c]) - ref));
                        dTheirs = std::max(dTheirs, std::fabs((sixteen ? l16[c] : l8[c]) - ref));
                    }
                    const bool neutralSample = a.space == csLab
                        ? px[1] == px[2] && px[1] == (sixteen ? 32896 : 128)
                        : std::all_of(px.begin(), px.end(), [&px](int v) { return v == px[0]; });
                    // (16-bit inputs below one 8-bit level are left to the
                    // bound: the prelinearisation's table steps by 16 input
                    // values there, where a gamma of 2.0 is steepest)
                    if (neutralSample && (!sixteen || px[0] >= 257) && dOurs > cell.neutral) {
                        cell.neutral = dOurs;
                        cell.neutralAt = Where(px);
                    }
                    if (dOurs > cell.ours) {
                        cell.ours = dOurs;
                        cell.oursAt = Where(px);
                    }
                    if (dTheirs > cell.theirs) {
                        cell.theirs = dTheirs;
                        cell.theirsAt = Where(px);
                    }
                }
                ++cells;
                const std::string path = std::string(SpaceName(a.space)) + (sixteen ? "_16" : "_8") + " -> "
                    + SpaceName(b.space) + (sixteen ? "_16" : "_8");
                PathRow& row = paths[path];
                ++row.cells;
                row.flatRun += cell.onFlatRun;
                row.outsidePcs += cell.outsidePcs;
                const bool within = cell.ours <= Bound(cell.theirs, sixteen);
                const std::string figures = cellName + ": ours " + std::to_string(cell.ours) + " at (" + cell.oursAt
                    + "), Little CMS " + std::to_string(cell.theirs) + " at (" + cell.theirsAt + ")";
                bool flatRuns = false;
                for (const auto& r : invertible)
                    flatRuns |= r.first > 0.0 || r.second < 1.0;
                if (!within && (open = OpenClassOf(a.name, b.name, flatRuns))) {
                    ++openFailing[open];
                    ++row.open;
                    std::printf("open  %s\n", figures.c_str());
                } else {
                    EXPECT_TRUE(within) << figures;
                }
                if (!open || within) {
                    row.ours = std::max(row.ours, cell.ours);
                    row.theirs = std::max(row.theirs, cell.theirs);
                }
                row.oursAll = std::max(row.oursAll, cell.ours);
                // Through a grid between two curve-and-matrix profiles (a grey
                // on one side at least: RGB into RGB is the joined
                // matrix-shaper, no grid) the neutral axis is the float
                // result to the output's rounding: half a level at 8 bits,
                // and at 16 bits the sixteenth of an 8-bit level the bound
                // allows beside it.
                bool inFlatRuns = false;
                for (const auto& r : InvertibleRanges(*a.ours))
                    inFlatRuns |= r.first > 0.0 || r.second < 1.0;
                if (CurvesAndMatrix(*a.ours) && CurvesAndMatrix(*b.ours) && (a.space == csGray || b.space == csGray)
                    && !flatRuns && !inFlatRuns && !x->CompensatesBlack()) {
                    ++row.neutralCells;
                    row.neutral = std::max(row.neutral, cell.neutral);
                    EXPECT_LE(cell.neutral, sixteen ? 16.5 : 0.55)
                        << cellName << ": ours " << cell.neutral << " on the neutral axis at (" << cell.neutralAt << ")";
                }
                row.theirsAll = std::max(row.theirsAll, cell.theirs);
                cmsDeleteTransform(exact);
                cmsDeleteTransform(same);
                cmsDeleteTransform(toXYZ);
            }
            cmsCloseProfile(ra);
            cmsCloseProfile(rb);
        }
    // the table of paths: the largest distance of ours and of Little CMS's own
    // transform from the exact value, in levels of the output's depth, over
    // the cells held to the bound and over every cell
    std::printf("%-18s %5s %5s %11s %11s %11s %11s %9s %9s %6s %9s\n", "path", "cells", "open", "ours", "LittleCMS",
        "ours(all)", "LCMS(all)", "flat-run", "past-PCS", "shaper", "neutral");
    for (const auto& p : paths)
        std::printf("%-18s %5d %5d %11.2f %11.2f %11.2f %11.2f %9d %9d %6d %9.2f\n", p.first.c_str(), p.second.cells,
            p.second.open, p.second.ours, p.second.theirs, p.second.oursAll, p.second.theirsAll, p.second.flatRun,
            p.second.outsidePcs, p.second.neutralCells, p.second.neutral);
    std::printf("%d cells over %zu profiles\n", cells, corpus.size());
    for (const OpenClass& c : kOpen) {
        std::printf("open class %s -> %s: %d cells (%s)\n", c.in, c.out, openFailing[&c], c.reason);
        EXPECT_GT(openFailing[&c], 0) << c.in << " -> " << c.out << " is no longer farther than Little CMS";
    }
    cmsCloseProfile(xyzProfile);
    // every path has cells: every pair of spaces with two different profiles
    // in the corpus (one CMYK profile, the press: no CMYK into CMYK)
    size_t expected = 0;
    for (ColorSpace x : StorageSpaces())
        for (ColorSpace y : StorageSpaces()) {
            const auto n = [&corpus](ColorSpace s) {
                return std::count_if(corpus.begin(), corpus.end(), [s](const Profile& p) { return p.space == s; });
            };
            if (n(x) > 0 && n(y) > 0 && (x != y || n(x) > 1))
                expected += 2;
        }
    EXPECT_EQ(paths.size(), expected);
}
