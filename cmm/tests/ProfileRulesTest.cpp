// The ICC rules for a profile that describes an image's colours
// (ImageProfileFault): real profiles, each with one entry of its tag table
// taken out at every position, a signature listed twice, another class or
// connection space written into its header, beside Little CMS's verdict on
// the same bytes (a transform from the profile to Lab and back). Every
// profile Little CMS cannot link is refused; where the rules ask for more
// than Little CMS needs (the tables of an output or colour space profile),
// the row says so. The tags without colours ('desc', 'cprt', 'wtpt') are
// not asked for, as Little CMS does not. No sound profile of
// icc-profiles-free, colord-data or Ghostscript is refused.

#include "cmm/ProfileRules.h"
#include "cmm/cProfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Nuvel::CMM;

// A named namespace: the CI build compiles test files in batches.
namespace ProfileRulesTests {

icTagSignature sig(const char* s)
{
    return icTagSignature((uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16)
        | (uint32_t(uint8_t(s[2])) << 8) | uint8_t(s[3]));
}

std::string sigText(uint32_t v)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += char((v >> shift) & 0xFF);
    return s;
}

uint32_t get32(const QByteArray& b, int at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16)
        | (uint32_t(uint8_t(b[at + 2])) << 8) | uint8_t(b[at + 3]);
}

void put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The tag table of a profile, in its order.
std::vector<uint32_t> tagTable(const QByteArray& b)
{
    std::vector<uint32_t> sigs;
    const uint32_t n = get32(b, 128);
    for (uint32_t i = 0; i < n; ++i)
        sigs.push_back(get32(b, 132 + 12 * int(i)));
    return sigs;
}

// The profile without entry `index` of its tag table (the data stays
// where it is; the table is one entry shorter).
QByteArray withoutEntry(QByteArray b, int index)
{
    const int n = int(get32(b, 128));
    for (int i = index; i + 1 < n; ++i)
        for (int k = 0; k < 12; ++k)
            b[132 + 12 * i + k] = b[132 + 12 * (i + 1) + k];
    put32(b, 128, uint32_t(n - 1));
    return b;
}

// Little CMS: a transform from the profile to Lab and one from Lab to it.
bool lcmsLinks(const QByteArray& bytes)
{
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    if (!profile)
        return false;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile, 2, FALSE);
    cmsHTRANSFORM in = cmsCreateTransform(profile, format, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    cmsHTRANSFORM out = cmsCreateTransform(lab, TYPE_Lab_16, profile, format, INTENT_PERCEPTUAL, 0);
    const bool links = in && out;
    if (in)
        cmsDeleteTransform(in);
    if (out)
        cmsDeleteTransform(out);
    cmsCloseProfile(lab);
    cmsCloseProfile(profile);
    return links;
}

sImageProfileFault faultOf(const QByteArray& bytes, bool* loaded = nullptr)
{
    cProfile profile;
    const bool ok = profile.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    if (loaded)
        *loaded = ok;
    return ok ? ImageProfileFault(profile) : sImageProfileFault();
}

const QString kData = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/");

// One real profile of each class and colour space the readers take, and
// the tags its class needs for its colours: the ones Little CMS needs to
// link it, then those the rules ask for besides (none of these: every other
// entry, 'desc', 'cprt' and 'wtpt' among them, may go).
struct Base {
    const char* file;
    const char* headerClass; // written into the header when not null
    std::set<std::string> linkNeeds; // Little CMS refuses the profile without one
    std::set<std::string> rulesNeed; // the rules refuse it, Little CMS does not
};

const Base kBases[] = {
    // display, RGB, XYZ connection, matrix and curves (version 2)
    { "compatibleWithAdobeRGB1998.icc", nullptr, { "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC" },
        {} },
    // the same as an input profile
    { "compatibleWithAdobeRGB1998.icc", "scnr", { "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC" },
        {} },
    // display, grey, a curve
    { "Gray.icc", nullptr, { "kTRC" }, {} },
    { "Gray-CIE_L.icc", nullptr, { "kTRC" }, {} },
    // display, RGB and Lab connection, tables (and curves the tables need not)
    { "LCMSLABI.ICM", nullptr, { "A2B0", "B2A0" }, {} },
    // colour space, Lab, tables
    { "ITULab.icc", nullptr, { "A2B0", "B2A0" }, {} },
    // output, CMYK, Lab connection, the tables of the three intents (the
    // engine's press profile)
    { "../../resources/cmyk.icc", nullptr, { "A2B0", "B2A0" }, {} },
};

// Each entry of each base's tag table taken out, at its position: refused
// naming that tag exactly when the class needs it; every profile Little
// CMS cannot link is among the refused.
TEST(ProfileRules, EachRequiredTagMissingIsNamedAtEveryPosition)
{
    for (const Base& base : kBases) {
        SCOPED_TRACE(std::string(base.file) + (base.headerClass ? std::string(" as ") + base.headerClass : ""));
        QByteArray sound = fileBytes(kData + QLatin1String(base.file));
        ASSERT_GT(sound.size(), 132);
        if (base.headerClass)
            put32(sound, 12, sig(base.headerClass));
        ASSERT_EQ(faultOf(sound).kind, sImageProfileFault::None);
        ASSERT_TRUE(lcmsLinks(sound));
        const std::vector<uint32_t> table = tagTable(sound);
        std::set<std::string> named;
        for (size_t i = 0; i < table.size(); ++i) {
            const std::string tag = sigText(table[i]);
            SCOPED_TRACE("without entry " + std::to_string(i + 1) + " '" + tag + "'");
            const QByteArray damaged = withoutEntry(sound, int(i));
            bool loaded = false;
            const sImageProfileFault fault = faultOf(damaged, &loaded);
            ASSERT_TRUE(loaded);
            const bool linkNeeds = base.linkNeeds.count(tag) != 0;
            const bool needed = linkNeeds || base.rulesNeed.count(tag) != 0;
            EXPECT_EQ(lcmsLinks(damaged), !linkNeeds);
            if (needed) {
                EXPECT_EQ(fault.kind, sImageProfileFault::MissingTag);
                EXPECT_EQ(sigText(fault.tag), tag);
                EXPECT_EQ(fault.profileClass, icProfileClassSignature(get32(sound, 12)));
                EXPECT_EQ(fault.space, icColorSpaceSignature(get32(sound, 16)));
                named.insert(tag);
            } else {
                EXPECT_EQ(fault.kind, sImageProfileFault::None) << sigText(fault.tag);
            }
        }
        // Every tag the class needs is in the table, so each was named once.
        std::set<std::string> all = base.linkNeeds;
        all.insert(base.rulesNeed.begin(), base.rulesNeed.end());
        EXPECT_EQ(named, all);
    }
}

// Two tags of the matrix taken out: the first in the order of the matrix
// (colorants, then curves) is named, whatever the table's order; with
// 'desc', 'cprt' and 'wtpt' all taken out the profile is used, as Little
// CMS links it.
TEST(ProfileRules, TheFirstMissingTagOfTheMatrixIsNamed)
{
    const QByteArray sound = fileBytes(kData + QStringLiteral("compatibleWithAdobeRGB1998.icc"));
    const auto without = [&sound](std::initializer_list<const char*> tags) {
        QByteArray b = sound;
        for (const char* tag : tags) {
            const std::vector<uint32_t> table = tagTable(b);
            for (size_t i = 0; i < table.size(); ++i)
                if (sigText(table[i]) == tag) {
                    b = withoutEntry(b, int(i));
                    break;
                }
        }
        return b;
    };
    sImageProfileFault fault = faultOf(without({ "bTRC", "gXYZ" }));
    EXPECT_EQ(fault.kind, sImageProfileFault::MissingTag);
    EXPECT_EQ(sigText(fault.tag), "gXYZ");
    fault = faultOf(without({ "rTRC", "bTRC" }));
    EXPECT_EQ(sigText(fault.tag), "rTRC");
    const QByteArray bare = without({ "desc", "cprt", "wtpt" });
    EXPECT_EQ(int(tagTable(bare).size()), int(tagTable(sound).size()) - 3);
    EXPECT_EQ(faultOf(bare).kind, sImageProfileFault::None);
    EXPECT_TRUE(lcmsLinks(bare));
}

// A signature listed twice, made at every position of the table by copying
// the next entry over an entry (signature, offset and size): refused with
// that signature and its count before anything else (the tag the copy took
// the place of is missing too), as Little CMS refuses it ("Duplicate tag
// found"); three times is counted.
TEST(ProfileRules, ATagListedTwiceIsRefusedAtEveryPosition)
{
    for (const char* file : { "compatibleWithAdobeRGB1998.icc", "Gray.icc", "ITULab.icc" }) {
        SCOPED_TRACE(file);
        const QByteArray sound = fileBytes(kData + QLatin1String(file));
        const std::vector<uint32_t> table = tagTable(sound);
        for (size_t i = 0; i + 1 < table.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i + 1) + " as '" + sigText(table[i + 1]) + "'");
            QByteArray damaged = sound;
            damaged.replace(132 + 12 * int(i), 12, sound.mid(132 + 12 * int(i + 1), 12));
            const sImageProfileFault fault = faultOf(damaged);
            EXPECT_EQ(fault.kind, sImageProfileFault::RepeatedTag);
            EXPECT_EQ(sigText(fault.tag), sigText(table[i + 1]));
            EXPECT_EQ(fault.count, 2u);
            EXPECT_FALSE(lcmsLinks(damaged));
        }
    }
    QByteArray thrice = fileBytes(kData + QStringLiteral("compatibleWithAdobeRGB1998.icc"));
    const uint32_t first = get32(thrice, 132);
    thrice.replace(132 + 12, 12, thrice.mid(132, 12));
    thrice.replace(132 + 24, 12, thrice.mid(132, 12));
    const sImageProfileFault fault = faultOf(thrice);
    EXPECT_EQ(fault.kind, sImageProfileFault::RepeatedTag);
    EXPECT_EQ(fault.tag, first);
    EXPECT_EQ(fault.count, 3u);
}

// The classes and connection spaces, written into a sound matrix profile's
// header: device link, abstract (of RGB colours), named colour and an unknown class are
// refused as no image's; an output or colour space profile needs tables,
// which a matrix profile has not; a connection space other than XYZ and
// Lab is refused.
TEST(ProfileRules, ClassesAndConnectionSpaces)
{
    const QByteArray sound = fileBytes(kData + QStringLiteral("compatibleWithAdobeRGB1998.icc"));
    struct Case {
        const char* what;
        int at; // 12: class, 20: connection space
        const char* value;
        sImageProfileFault::eKind kind;
        const char* tag; // MissingTag
        bool lcms; // Little CMS links it
    } cases[] = {
        { "display", 12, "mntr", sImageProfileFault::None, "", true },
        { "input", 12, "scnr", sImageProfileFault::None, "", true },
        { "output", 12, "prtr", sImageProfileFault::MissingTag, "A2B0", true },
        { "colour space", 12, "spac", sImageProfileFault::MissingTag, "A2B0", true },
        { "device link", 12, "link", sImageProfileFault::NotForImages, "", false },
        { "abstract", 12, "abst", sImageProfileFault::NotForImages, "", false },
        { "named colour", 12, "nmcl", sImageProfileFault::NotForImages, "", false },
        { "unknown class", 12, "xxxx", sImageProfileFault::NotForImages, "", false },
        { "XYZ connection", 20, "XYZ ", sImageProfileFault::None, "", true },
        { "RGB connection", 20, "RGB ", sImageProfileFault::OtherConnection, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = sound;
        put32(bytes, c.at, sig(c.value));
        const sImageProfileFault fault = faultOf(bytes);
        EXPECT_EQ(fault.kind, c.kind);
        if (c.kind == sImageProfileFault::MissingTag) {
            EXPECT_EQ(sigText(fault.tag), c.tag);
        }
        if (c.kind == sImageProfileFault::NotForImages) {
            EXPECT_EQ(fault.profileClass, icProfileClassSignature(sig(c.value)));
        }
        if (c.kind == sImageProfileFault::OtherConnection) {
            EXPECT_EQ(fault.space, icColorSpaceSignature(sig(c.value)));
        }
        EXPECT_EQ(lcmsLinks(bytes), c.lcms);
    }
    // The real abstract profile of icc-profiles-free, of Lab colours (Little
    // CMS links it, Lab to Lab): taken for a Lab picture, as the engine's own
    // Lab profile and Little CMS's are abstract ones; without its table it is
    // refused. A real named colour profile of colord-data the loader does
    // not read at all.
    const QByteArray abstractLab = fileBytes(kData + QStringLiteral("CineLogCurve.icc"));
    EXPECT_EQ(faultOf(abstractLab).kind, sImageProfileFault::None);
    EXPECT_TRUE(lcmsLinks(abstractLab));
    const std::vector<uint32_t> table = tagTable(abstractLab);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("abstract Lab without '" + sigText(table[i]) + "'");
        const QByteArray without = withoutEntry(abstractLab, int(i));
        const bool needed = sigText(table[i]) == "A2B0";
        EXPECT_EQ(faultOf(without).kind, needed ? sImageProfileFault::MissingTag : sImageProfileFault::None);
        EXPECT_EQ(lcmsLinks(without), !needed);
    }
    cmsHPROFILE lcmsLab = cmsCreateLab4Profile(nullptr);
    cmsUInt32Number size = 0;
    ASSERT_TRUE(cmsSaveProfileToMem(lcmsLab, nullptr, &size));
    QByteArray lcmsLabBytes(int(size), '\0');
    ASSERT_TRUE(cmsSaveProfileToMem(lcmsLab, lcmsLabBytes.data(), &size));
    cmsCloseProfile(lcmsLab);
    EXPECT_EQ(get32(lcmsLabBytes, 12), sig("abst"));
    EXPECT_EQ(faultOf(lcmsLabBytes).kind, sImageProfileFault::None);
    bool loaded = true;
    faultOf(fileBytes(QStringLiteral("/usr/share/color/icc/colord/Crayons.icc")), &loaded);
    EXPECT_FALSE(loaded);
}

// Every profile installed by icc-profiles-free, colord-data and
// Ghostscript (scripts/install-deps.sh) of a class an image may have (an
// abstract one of Lab colours among them) is sound: no false word; each is
// one Little CMS links. The named colour ones do not load.
TEST(ProfileRules, NoSoundInstalledProfileIsRefused)
{
    QDirIterator it(QStringLiteral("/usr/share/color/icc"), { QStringLiteral("*.icc"), QStringLiteral("*.icm"),
                                                                 QStringLiteral("*.ICM") },
        QDir::Files, QDirIterator::Subdirectories);
    int images = 0, others = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = fileBytes(path);
        bool loaded = false;
        const sImageProfileFault fault = faultOf(bytes, &loaded);
        const uint32_t cls = get32(bytes, 12);
        if (cls == sig("nmcl") || cls == sig("link")) {
            EXPECT_TRUE(!loaded || fault.kind == sImageProfileFault::NotForImages);
            ++others;
            continue;
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(fault.kind, sImageProfileFault::None) << sigText(fault.tag);
        EXPECT_TRUE(lcmsLinks(bytes));
        ++images;
    }
    // 49 of a class of images and 2 named colour ones in Debian 12's packages
    EXPECT_GE(images, 49);
    EXPECT_GE(others, 2);
}

// A profile built by the engine is not read from a file: the repeated tag
// is that of the last load, and a copy starts without one.
TEST(ProfileRules, TheRepeatedTagIsThatOfTheLastLoad)
{
    QByteArray twice = fileBytes(kData + QStringLiteral("Gray.icc"));
    const std::vector<uint32_t> table = tagTable(twice);
    put32(twice, 132, table[1]);
    cProfile profile;
    ASSERT_TRUE(profile.Load(reinterpret_cast<const unsigned char*>(twice.constData()), twice.size()));
    EXPECT_EQ(profile.RepeatedTag(), icTagSignature(table[1]));
    EXPECT_EQ(profile.RepeatedTagCount(), 2u);
    const cProfile copy(profile);
    EXPECT_EQ(copy.RepeatedTag(), icTagSignature(0));
    const QByteArray sound = fileBytes(kData + QStringLiteral("Gray.icc"));
    ASSERT_TRUE(profile.Load(reinterpret_cast<const unsigned char*>(sound.constData()), sound.size()));
    EXPECT_EQ(profile.RepeatedTag(), icTagSignature(0));
    EXPECT_EQ(profile.RepeatedTagCount(), 0u);
}

} // namespace ProfileRulesTests
