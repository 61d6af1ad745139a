#include "cmm/cGammaTable.h"
#include "cmm/cLUT.h"
#include "cmm/cProfile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstring>
#include <set>
#include <memory>

using namespace Nuvel::CMM;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Every sound profile the tests hold (damaged ones are named "bad-..." and
// tested on their own), plus those of the Debian profile packages when
// installed.
std::vector<std::string> AllProfiles()
{
    std::vector<std::string> paths;
    for (const QString& dir : { QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data"), QStringLiteral("/usr/share/color/icc") }) {
        QDirIterator it(dir, { "*.icc", "*.icm", "*.ICC", "*.ICM" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!it.fileName().startsWith(QLatin1String("bad-")))
                paths.push_back(path.toStdString());
        }
    }
    return paths;
}

struct LcmsProfile {
    cmsHPROFILE h = nullptr;
    explicit LcmsProfile(const QByteArray& b) : h(cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()))) {}
    ~LcmsProfile()
    {
        if (h)
            cmsCloseProfile(h);
    }
};

// Loads with our reader; a refusal is accepted only where Little CMS also
// fails to read one of the profile's tags (broken tags in the profile).
bool LoadOrBothRefuse(cProfile& p, const QString& path, bool& skip)
{
    skip = false;
    if (p.Load(path))
        return true;
    QByteArray b = ReadAll(path);
    cmsHPROFILE h = cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
    if (!h)
        return skip = true;
    for (cmsInt32Number i = 0; i < cmsGetTagCount(h); ++i)
        if (!cmsReadTag(h, cmsGetTagSignature(h, cmsUInt32Number(i))))
            skip = true;
    cmsCloseProfile(h);
    return skip;
}

QByteArray SaveToBytes(const cProfile& p)
{
    QBuffer buf;
    if (!p.Save(buf))
        return QByteArray();
    return buf.data();
}

} // namespace

class EveryProfile : public ::testing::TestWithParam<std::string> {};

// Header fields, tag list, white point and curves as Little CMS reads them.
TEST_P(EveryProfile, ReadsLikeLittleCMS)
{
    const QString path = QString::fromStdString(GetParam());
    QByteArray bytes = ReadAll(path);
    cProfile::ptr_t ours(new cProfile);
    bool skip;
    ASSERT_TRUE(LoadOrBothRefuse(*ours, path, skip));
    if (skip)
        GTEST_SKIP() << "both engines refuse a tag of this profile";
    LcmsProfile ref(bytes);
    ASSERT_NE(ref.h, nullptr);
    EXPECT_EQ(ours->DeviceClass(), uint32_t(cmsGetDeviceClass(ref.h)));
    EXPECT_EQ(ours->ColorSpace(), uint32_t(cmsGetColorSpace(ref.h)));
    EXPECT_EQ(ours->PCS(), uint32_t(cmsGetPCS(ref.h)));
    EXPECT_EQ(ours->RenderingIntent(), cmsGetHeaderRenderingIntent(ref.h));
    EXPECT_EQ(ours->FormatVersion() >> 16, cmsGetEncodedICCversion(ref.h) >> 16);
    EXPECT_EQ(ours->HeaderFlags(), cmsGetHeaderFlags(ref.h));

    std::set<uint32_t> theirTags;
    for (cmsInt32Number i = 0; i < cmsGetTagCount(ref.h); ++i)
        theirTags.insert(cmsGetTagSignature(ref.h, cmsUInt32Number(i)));
    std::set<uint32_t> ourTags;
    for (const auto& t : ours->Tags())
        ourTags.insert(t.first);
    EXPECT_EQ(ourTags, theirTags);

    if (const sCIEXYZ* w = ours->Tag<sCIEXYZ>(icSigMediaWhitePointTag)) {
        auto* tw = static_cast<cmsCIEXYZ*>(cmsReadTag(ref.h, cmsSigMediaWhitePointTag));
        ASSERT_NE(tw, nullptr);
        EXPECT_NEAR(w->X, tw->X, 1e-4);
        EXPECT_NEAR(w->Y, tw->Y, 1e-4);
        EXPECT_NEAR(w->Z, tw->Z, 1e-4);
    }
    for (icTagSignature sig : { icSigRedTRCTag, icSigGreenTRCTag, icSigBlueTRCTag, icSigGrayTRCTag }) {
        const cGammaTable* c = ours->Tag<cGammaTable>(sig);
        if (!c)
            continue;
        auto* tc = static_cast<cmsToneCurve*>(cmsReadTag(ref.h, cmsTagSignature(sig)));
        ASSERT_NE(tc, nullptr);
        int worst = 0;
        for (int v = 0; v < 65536; v += 16)
            worst = std::max(worst, std::abs(int(c->Eval(uint16_t(v))) - int(cmsEvalToneCurve16(tc, uint16_t(v)))));
        // Formulas are sampled into 4096 entries and read back linearly.
        EXPECT_LE(worst, c->Type() != 0 ? 40 : 1) << "curve " << std::hex << sig;
    }
}

// Our writer's bytes reopen in Little CMS and evaluate like the original.
TEST_P(EveryProfile, WrittenCopyEvaluatesLikeOriginal)
{
    const QString path = QString::fromStdString(GetParam());
    QByteArray bytes = ReadAll(path);
    cProfile::ptr_t ours(new cProfile);
    bool skip;
    ASSERT_TRUE(LoadOrBothRefuse(*ours, path, skip));
    if (skip)
        GTEST_SKIP() << "both engines refuse a tag of this profile";
    // The writer's own bytes, not the ones read.
    ours->DropSourceBytes();
    QByteArray saved = SaveToBytes(*ours);
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_TRUE(ours->SourceBytes().isEmpty());
    LcmsProfile orig(bytes), copy(saved);
    ASSERT_NE(copy.h, nullptr);
    // Our own reader takes the copy back with the same tags.
    cProfile::ptr_t again(new cProfile);
    ASSERT_TRUE(again->Load(reinterpret_cast<const unsigned char*>(saved.constData()), saved.size()));
    EXPECT_EQ(again->Tags().size(), ours->Tags().size());

    cmsColorSpaceSignature cs = cmsGetColorSpace(orig.h);
    int channels = cmsChannelsOf(cs);
    if (cmsGetDeviceClass(orig.h) == cmsSigLinkClass || channels > 4)
        return;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsUInt32Number fmt = COLORSPACE_SH(_cmsLCMScolorSpace(cs)) | CHANNELS_SH(channels) | BYTES_SH(2);
    cmsHTRANSFORM t1 = cmsCreateTransform(orig.h, fmt, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM t2 = cmsCreateTransform(copy.h, fmt, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    if (!t1) {
        cmsCloseProfile(lab);
        if (t2)
            cmsDeleteTransform(t2);
        return;
    }
    ASSERT_NE(t2, nullptr);
    double worst = 0;
    for (int i = 0; i < 500; ++i) {
        uint16_t in[4];
        for (int k = 0; k < 4; ++k)
            in[k] = uint16_t((i * 7919 * (k + 3)) & 0xFFFF);
        cmsCIELab a, b;
        cmsDoTransform(t1, in, &a, 1);
        cmsDoTransform(t2, in, &b, 1);
        worst = std::max(worst, cmsDeltaE(&a, &b));
    }
    // Tables are written back exactly; formulas of version 2 profiles become
    // sampled curves.
    EXPECT_LT(worst, 0.3);
    cmsDeleteTransform(t1);
    cmsDeleteTransform(t2);
    cmsCloseProfile(lab);
}

// The version 4 identifier: MD5 of the written bytes with flags, intent and
// identifier zeroed (checked with Qt's MD5), and Little CMS agrees on it.
TEST_P(EveryProfile, Version4Identifier)
{
    cProfile::ptr_t ours(new cProfile);
    bool skip;
    ASSERT_TRUE(LoadOrBothRefuse(*ours, QString::fromStdString(GetParam()), skip));
    if (skip)
        GTEST_SKIP() << "both engines refuse a tag of this profile";
    ours->SetFormatVersion(0x04200000);
    QByteArray saved = SaveToBytes(*ours);
    ASSERT_FALSE(saved.isEmpty());
    QByteArray zeroed = saved;
    std::memset(zeroed.data() + 44, 0, 4);
    std::memset(zeroed.data() + 64, 0, 4);
    std::memset(zeroed.data() + 84, 0, 16);
    QByteArray md5 = QCryptographicHash::hash(zeroed, QCryptographicHash::Md5);
    EXPECT_EQ(md5, QByteArray(reinterpret_cast<const char*>(ours->ProfileID()), 16));
    EXPECT_EQ(md5, saved.mid(84, 16));
    // Little CMS checks the stored identifier of what it reads back.
    LcmsProfile copy(saved);
    ASSERT_NE(copy.h, nullptr);
    cmsUInt8Number id[16];
    cmsGetHeaderProfileID(copy.h, id);
    EXPECT_EQ(0, std::memcmp(id, ours->ProfileID(), 16));
    // Flags and intent do not enter the identifier.
    QByteArray first(reinterpret_cast<const char*>(ours->ProfileID()), 16);
    ours->SetHeaderFlags(3);
    ours->SetRenderingIntent(icSaturation);
    SaveToBytes(*ours);
    EXPECT_EQ(first, QByteArray(reinterpret_cast<const char*>(ours->ProfileID()), 16));
}

INSTANTIATE_TEST_SUITE_P(ProfileIO, EveryProfile, ::testing::ValuesIn(AllProfiles()),
    [](const ::testing::TestParamInfo<std::string>& i) {
        std::string n = std::to_string(i.index) + "_" + QFileInfo(QString::fromStdString(i.param)).baseName().toStdString();
        for (char& c : n)
            if (!std::isalnum(uchar(c)))
                c = '_';
        return n;
    });

// A profile opened and saved unchanged comes back byte for byte, through
// each of the three readers.
TEST_P(EveryProfile, OpenAndSaveGivesTheSameBytes)
{
    const QString path = QString::fromStdString(GetParam());
    const QByteArray bytes = ReadAll(path);
    cProfile::ptr_t fromFile(new cProfile);
    bool skip;
    ASSERT_TRUE(LoadOrBothRefuse(*fromFile, path, skip));
    if (skip)
        GTEST_SKIP() << "both engines refuse a tag of this profile";
    const uint32_t declared = (uint32_t(uchar(bytes[0])) << 24) | (uint32_t(uchar(bytes[1])) << 16)
        | (uint32_t(uchar(bytes[2])) << 8) | uchar(bytes[3]);
    const QByteArray expected = bytes.left(int(declared));
    EXPECT_EQ(SaveToBytes(*fromFile), expected);

    cProfile::ptr_t fromMemory(new cProfile);
    ASSERT_TRUE(fromMemory->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
    EXPECT_EQ(SaveToBytes(*fromMemory), expected);

    // Embedded in a larger stream, as in a document's resources.
    QByteArray framed = QByteArray("head") + bytes + QByteArray("tail");
    QBuffer buf(&framed);
    buf.open(QIODevice::ReadOnly);
    buf.seek(4);
    QDataStream s(&buf);
    s.setByteOrder(QDataStream::BigEndian);
    cProfile::ptr_t fromStream(new cProfile);
    ASSERT_TRUE(fromStream->Load(s, path));
    EXPECT_EQ(SaveToBytes(*fromStream), expected);

    // A copy keeps the bytes; an edit drops them.
    cProfile copy(*fromMemory);
    EXPECT_EQ(SaveToBytes(copy), expected);
    copy.SetRenderingIntent(icSaturation);
    EXPECT_TRUE(copy.SourceBytes().isEmpty());
    const QByteArray edited = SaveToBytes(copy);
    ASSERT_GE(edited.size(), 68);
    EXPECT_EQ(uchar(edited[67]), uchar(icSaturation));
}

namespace {

// The bytes of tag `sig` in a profile (empty when absent).
QByteArray TagBytes(const QByteArray& p, uint32_t sig)
{
    auto be32 = [&p](int at) {
        return (uint32_t(uchar(p[at])) << 24) | (uint32_t(uchar(p[at + 1])) << 16) | (uint32_t(uchar(p[at + 2])) << 8)
            | uchar(p[at + 3]);
    };
    if (p.size() < 132)
        return QByteArray();
    const uint32_t count = be32(128);
    for (uint32_t i = 0; i < count && 144 + 12 * int(i) <= p.size(); ++i) {
        const int e = 132 + 12 * int(i);
        if (be32(e) == sig)
            return p.mid(int(be32(e + 4)), int(be32(e + 8)));
    }
    return QByteArray();
}

// An "mft1" table of `in` inputs and `out` outputs on a 5-point grid whose
// values use all of 0..255, with input curves that are no ramp.
cLUT Lut8(int in, int out)
{
    cLUT l(5, in, out);
    l.SetTagType(icSigLut8Type);
    std::vector<uint16_t>& g = l.GridTable();
    for (size_t i = 0; i < g.size(); ++i)
        g[i] = uint16_t(((i * 37) % 256) * 257);
    cGammaTable curves[16];
    for (int c = 0; c < in; ++c) {
        std::vector<uint16_t> t(256);
        for (int k = 0; k < 256; ++k)
            t[size_t(k)] = uint16_t(std::lround(65535.0 * std::pow(k / 255.0, 1.0 + 0.2 * c)));
        curves[c].SetTable(t);
    }
    l.SetLinearTable(1, curves);
    return l;
}

} // namespace

// "mft1" tables read with a Lab side are corrected on loading (the matrix
// by 257/256, the grid cut to its high bytes); writing them back must give
// the file's numbers, or every open and save of a document would move them.
// Each case is a profile made here, saved, then opened and saved again five
// times from its tags: every generation equals the first.
TEST(Lut8Tables, OpenAndSaveFromTheTagsKeepsTheNumbers)
{
    struct Case {
        const char* what;
        icProfileClassSignature cls;
        icColorSpaceSignature space;
        icTagSignature sig;
        int in, out;
    } cases[] = {
        { "Lab colour space (matrix and grid corrected)", icSigAbstractClass, icSigLabData, icSigAToB0Tag, 3, 3 },
        { "from the PCS (matrix corrected)", icSigOutputClass, icSigCmykData, icSigBToA0Tag, 3, 4 },
        { "gamut table from the PCS", icSigOutputClass, icSigCmykData, icSigGamutTag, 3, 1 },
        { "to the PCS (grid corrected)", icSigOutputClass, icSigCmykData, icSigAToB0Tag, 4, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cProfile made;
        made.SetDeviceClass(c.cls);
        made.SetColorSpace(c.space);
        made.SetPCS(icSigLabData);
        made.SetTag(icSigMediaWhitePointTag, sCIEXYZ(0.9642f, 1.f, 0.8249f));
        made.SetTag(icSigProfileDescriptionTag, QStringLiteral("8-bit tables"));
        made.SetTag(c.sig, Lut8(c.in, c.out));
        const QByteArray first = SaveToBytes(made);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_EQ(TagBytes(first, c.sig).mid(0, 4), QByteArray("mft1"));

        QByteArray previous = first;
        for (int generation = 1; generation <= 5; ++generation) {
            SCOPED_TRACE(generation);
            cProfile p;
            ASSERT_TRUE(p.Load(reinterpret_cast<const unsigned char*>(previous.constData()), previous.size()));
            const cLUT* l = p.Tag<cLUT>(c.sig);
            ASSERT_TRUE(l && l->IsUsable());
            // The correction still applies to the evaluation: 257/256 on
            // the diagonal, the same in every generation.
            if (c.in == 3) {
                EXPECT_EQ(l->Matrix().m[0][0].v, 65792);
                EXPECT_EQ(l->Matrix().m[1][1].v, 65792);
            }
            p.DropSourceBytes();
            const QByteArray again = SaveToBytes(p);
            EXPECT_EQ(TagBytes(again, c.sig), TagBytes(first, c.sig));
            EXPECT_EQ(again, first);
            previous = again;
        }
    }
}

// The built-in press profile (CMYK, "mft1" tables from the PCS and for the
// gamut): an edit of another tag leaves every table's bytes as read, five
// generations over.
TEST(Lut8Tables, EditedPressProfileKeepsItsTables)
{
    const QByteArray original = ReadAll(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc"));
    ASSERT_FALSE(original.isEmpty());
    QByteArray previous = original;
    for (int generation = 1; generation <= 5; ++generation) {
        SCOPED_TRACE(generation);
        cProfile p;
        ASSERT_TRUE(p.Load(reinterpret_cast<const unsigned char*>(previous.constData()), previous.size()));
        EXPECT_EQ(SaveToBytes(p), previous);
        p.SetTag(icSigProfileDescriptionTag, QStringLiteral("generation %1").arg(generation));
        const QByteArray saved = SaveToBytes(p);
        for (uint32_t sig : { icSigAToB0Tag, icSigAToB1Tag, icSigAToB2Tag, icSigBToA0Tag, icSigBToA1Tag,
                 icSigBToA2Tag, icSigGamutTag, icSigMediaWhitePointTag }) {
            SCOPED_TRACE(sig);
            EXPECT_FALSE(TagBytes(original, sig).isEmpty());
            EXPECT_EQ(TagBytes(saved, sig), TagBytes(original, sig));
        }
        previous = saved;
    }
}
