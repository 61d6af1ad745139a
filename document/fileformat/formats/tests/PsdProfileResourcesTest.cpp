// The profile resources of a PSD said the same way by both loading entries
// (the layered document and the merged picture): a file that states its
// profile more than once is said, naming the one used (the last, as
// psd-tools takes it); a profile whose length runs past the resources is
// said as a profile cut short, and the default is used.

#include "cmm/cProfile.h"
#include "colorstorage/ProfileRegistry.h"
#include "document/fileformat/FileFormatManager.h"
#include "PsdBytes.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QCryptographicHash>
#include <QFile>

#include <memory>

using namespace FormatTests;

namespace PsdProfileResourcesTests {

const char* const kAdobe = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"; // icc-profiles-free
const char* const kLstar = "/usr/share/color/icc/LStar-RGB.icc";                    // icc-profiles-free

// A missing file is recorded as a failure and yields an empty array; the assertions on name or
// size in the tests then stop before it is used.
QByteArray profileBytes(const char* path)
{
    QFile f(QString::fromLatin1(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path << " is missing: run scripts/install-deps.sh";
    return f.readAll();
}

QString description(const ProfilePtr& profile)
{
    const QString* d = profile ? profile->Tag<QString>(CMM::icSigProfileDescriptionTag) : nullptr;
    return d ? *d : QString();
}

// Runs the raw ICC bytes through the same profile class and description lookup as the loaded
// pictures, so expected and actual names are formed alike. Bytes that do not load give an empty
// string, which the first test rejects up front.
QString descriptionOf(const QByteArray& icc)
{
    ProfilePtr profile(new CMM::cProfile);
    if (!profile->Load(reinterpret_cast<const unsigned char*>(icc.constData()), static_cast<unsigned long>(icc.size())))
        return QString();
    return description(profile);
}

// A 2 x 2 RGB picture with `resources` and no layers.
QByteArray psdWithResources(const QByteArray& resources)
{
    // Three channels of 2 x 2 samples at one byte each make 12 bytes, one whole channel after
    // another. The length is passed explicitly so that it does not depend on a terminator.
    const QByteArray planes("\xC8\x10\xC8\x10\x64\x20\x64\x20\x32\x30\x32\x30", 12);
    return PsdBytes::file(PsdBytes::header(1, 3, 2, 2, 8, 3), QByteArray(), resources, QByteArray(),
                          PsdBytes::rawMerged(planes));
}

// The resource of `icc` whose length field says `extra` bytes more.
QByteArray resourceLongerBy(const QByteArray& icc, unsigned extra)
{
    QByteArray r = PsdBytes::resource(1039, icc);
    const std::uint32_t stated = std::uint32_t(icc.size()) + extra;
    for (int i = 0; i < 4; ++i)
        r[8 + i] = char(stated >> (24 - 8 * i));
    return r;
}

// The same facts for each loading entry, kept apart so that a test can check each one and also
// compare them.
struct Loaded {
    QString planeProfile, documentProfile;
    QStringList planeWarnings, documentWarnings;
};

// Loads one file through both entries with a single manager. The warnings are fetched right after
// each load, because LastWarnings speaks of the latest one and the second load would otherwise
// hide what the first had said.
Loaded loadBoth(const QString& path)
{
    Loaded out;
    FileFormatManager manager(false, true, false, true, false);
    manager.SetSilentMode(true);
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    EXPECT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
    out.planeProfile = description(plane.profile());
    out.planeWarnings = manager.LastWarnings();
    snapshots_t snapshots;
    EXPECT_TRUE(manager.LoadData(path, snapshots, nullptr)) << manager.LastErrorText().toStdString();
    // With no document the profile name stays empty, and the caller's comparison reports it.
    if (!snapshots.snapshots.empty() && snapshots.snapshots.front().document)
        out.documentProfile = description(snapshots.snapshots.front().document->Profile());
    out.documentWarnings = manager.LastWarnings();
    return out;
}

// Writes files with one to three profiles, checks the profile used and the exact warnings from
// both entries, and then has psd-tools read the same files to confirm which profile counts.
TEST(PsdProfileResources, AProfileStatedMoreThanOnceIsSaidAndTheLastIsUsedAsPsdToolsTakesIt)
{
    const QByteArray adobe = profileBytes(kAdobe);
    const QByteArray lstar = profileBytes(kLstar);
    const QString adobeName = descriptionOf(adobe);
    const QString lstarName = descriptionOf(lstar);
    ASSERT_FALSE(adobeName.isEmpty());
    ASSERT_FALSE(lstarName.isEmpty());
    // With equal names the test could not tell which of the two profiles was used.
    ASSERT_NE(adobeName, lstarName);
    const struct {
        const char* name;
        std::vector<QByteArray> profiles;
        QString used;
        const char* warning; // empty: none
    } cases[] = {
        {"one", {adobe}, adobeName, ""},
        {"two, the last L*-RGB", {adobe, lstar}, lstarName,
         "The file embeds 2 colour profiles where it holds one: the last of them was used, and the colours may be "
         "wrong."},
        {"two, the last Adobe", {lstar, adobe}, adobeName,
         "The file embeds 2 colour profiles where it holds one: the last of them was used, and the colours may be "
         "wrong."},
        {"three", {lstar, lstar, adobe}, adobeName,
         "The file embeds 3 colour profiles where it holds one: the last of them was used, and the colours may be "
         "wrong."},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QStringList paths;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray resources;
        for (const QByteArray& icc : c.profiles)
            resources += PsdBytes::resource(1039, icc);
        // The number of paths so far goes into the name, giving profiles-0 to profiles-3. Each
        // file needs its own name because all of them are read again by psd-tools after the loop.
        const QString path = dir->filePath(QString("profiles-%1.psd").arg(paths.size()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(psdWithResources(resources));
        f.close();
        paths << path;
        const Loaded loaded = loadBoth(path);
        EXPECT_EQ(c.used, loaded.planeProfile);
        EXPECT_EQ(c.used, loaded.documentProfile);
        // No text means an empty list, so a single profile must load without any warning.
        // Comparing whole lists also catches an unexpected extra one.
        const QStringList expected = *c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList();
        EXPECT_EQ(expected, loaded.planeWarnings);
        EXPECT_EQ(expected, loaded.documentWarnings);
    }
    // psd-tools takes the same profile: the description of its bytes.
    QString why;
    // Missing psd-tools fails the test instead of skipping it, unlike the exiftool checks that are
    // passed over when the tool is absent.
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    bool ok = false;
    // One run handles all files and prints one SHA-1 per line in the order of paths. Hashing the
    // resource data compares the exact profile bytes, which is stricter than comparing names.
    const QByteArray out = runTool(QString::fromLatin1(kPythonInterop),
                                   QStringList{"-c",
                                               "import sys, hashlib\nfrom psd_tools import PSDImage\n"
                                               "for p in sys.argv[1:]:\n"
                                               "    d = PSDImage.open(p).image_resources.get_data(1039)\n"
                                               "    print(hashlib.sha1(d).hexdigest())\n"} +
                                       paths,
                                   &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    const QStringList sums = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(4, sums.size());
    const QString adobeSum = QString::fromLatin1(QCryptographicHash::hash(adobe, QCryptographicHash::Sha1).toHex());
    const QString lstarSum = QString::fromLatin1(QCryptographicHash::hash(lstar, QCryptographicHash::Sha1).toHex());
    // The order follows the cases: one Adobe, L* last, Adobe last, and Adobe last of three.
    EXPECT_EQ((QStringList{adobeSum, lstarSum, adobeSum, adobeSum}), sums);
    // The translatable text has placeholders where the warnings above show a number and a phrase,
    // so the sentence and the phrase are looked up separately: "2" fills %1 and "the last of them"
    // fills %2.
    expectInEveryCatalogue({QStringLiteral("The file embeds %1 colour profiles where it holds one: %2 was used, and "
                                           "the colours may be wrong."),
                            QStringLiteral("the last of them")});
}

// States a profile length greater than the bytes present and expects the default RGB profile plus
// the same warning from both entries.
TEST(PsdProfileResources, AProfileRunningPastTheResourcesIsSaidByBothEntries)
{
    const QByteArray adobe = profileBytes(kAdobe);
    // The reasons below have 580 written into them, and the totals 582 and 680 are 580 + 2 and 580
    // + 100. A profile of another size would make those texts wrong, so the test stops here.
    ASSERT_EQ(580, adobe.size());
    const QString fallback = description(DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB));
    const struct {
        const char* name;
        unsigned extra;
        QString cut; // the profile's reason
    } cases[] = {
        {"one byte past", 2, "it is cut short: 580 of its 582 bytes are there"},
        {"a hundred past", 100, "it is cut short: 580 of its 680 bytes are there"},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir->filePath("past.psd");
        QFile f(path);
        // Both cases share one file name; truncating removes what the previous case wrote.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(psdWithResources(resourceLongerBy(adobe, c.extra)));
        f.close();
        const Loaded loaded = loadBoth(path);
        EXPECT_EQ(fallback, loaded.planeProfile);
        EXPECT_EQ(fallback, loaded.documentProfile);
        const QString unused = QString("The embedded colour profile cannot be read (%1): it was not used, and the "
                                       "colours may be wrong.")
                                   .arg(c.cut);
        // Looks for this warning among whatever else is said, so further warnings are allowed
        // here. The comparison of the whole lists below still requires both entries to give them
        // in the same order.
        EXPECT_TRUE(loaded.planeWarnings.contains(unused)) << loaded.planeWarnings.join("\n").toStdString();
        EXPECT_TRUE(loaded.documentWarnings.contains(unused)) << loaded.documentWarnings.join("\n").toStdString();
        // The two entries say the same.
        EXPECT_EQ(loaded.documentWarnings, loaded.planeWarnings);
    }
}

} // namespace PsdProfileResourcesTests
