// An embedded ICC profile that cannot be read, in a PNG (iCCP), a JPEG
// (APP2), a TIFF (tag 34675) and a PSD (resource 1039): the image loads with the default profile,
// and the load says so in one warning with the reason (LastWarnings, and
// ShowWarning, the window's way of showing a load's warnings). The profile
// is a real one of icc-profiles-free, damaged five ways that Little CMS
// (transicc) refuses as well, and given versions later than ICC's last
// release (refused by both) and others up to it (read by both); the sound
// profile is used and says nothing.

#include "cmm/cProfile.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/FileProfile.h"
#include "PngChunks.h"
#include "PsdBytes.h"
#include "Tools.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QXmlStreamReader>

#include <tiffio.h>
#include <zlib.h>

#include <functional>
#include <memory>

using namespace FormatTests;

// A named namespace: the CI build compiles test files in batches.
namespace ProfileDamageTests {

const char* const kProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"; // icc-profiles-free
const char* const kTransicc = "/usr/bin/transicc";                                 // liblcms2-utils

QByteArray soundProfile()
{
    QFile f(QString::fromLatin1(kProfile));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << kProfile << " is missing: run scripts/install-deps.sh";
    return f.readAll();
}

void put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

struct Damage {
    const char* what;
    std::function<void(QByteArray&)> apply;
    const char* reason; // empty: the profile is sound
};

const Damage kDamages[] = {
    { "sound", [](QByteArray&) {}, "" },
    { "tag count 0xFFFFFFFF", [](QByteArray& b) { put32(b, 128, 0xFFFFFFFFu); }, "its tag table is damaged" },
    { "wrong magic", [](QByteArray& b) { b.replace(36, 4, "xxxx"); }, "it is not an ICC profile" },
    // rTRC's curve (at 532) counts 100 entries in a tag of 14 bytes
    { "curve count past the data", [](QByteArray& b) { put32(b, 540, 100); }, "its tag 'rTRC' is damaged" },
    { "cut in half", [](QByteArray& b) { b.truncate(290); }, "it is cut short: 290 of its 580 bytes are there" },
    // bTRC (directory entry 10, its offset at 244) starts where the profile ends
    { "a tag at the end", [](QByteArray& b) { put32(b, 244, 580); }, "its tag 'bTRC' runs past its end" },
    // The header's version (bytes 8 to 11: major, minor and bug-fix
    // nibbles, two reserved bytes): later than ICC's last release, 5.0, is
    // refused, as Little CMS refuses it; below it (releases or not) read.
    { "version 6.1.0", [](QByteArray& b) { put32(b, 8, 0x06100000u); },
        "its version 6.1.0 is later than the last ICC release (5.0), whose tags it may not hold" },
    { "version 5.0.1, one above the last release", [](QByteArray& b) { put32(b, 8, 0x05010000u); },
        "its version 5.0.1 is later than the last ICC release (5.0), whose tags it may not hold" },
    { "version 5.1.0", [](QByteArray& b) { put32(b, 8, 0x05100000u); },
        "its version 5.1.0 is later than the last ICC release (5.0), whose tags it may not hold" },
    { "version 2.1.0 with the major's high bit flipped", [](QByteArray& b) { put32(b, 8, 0x82100000u); },
        "its version 130.1.0 is later than the last ICC release (5.0), whose tags it may not hold" },
    { "version 5.0.0, the last release", [](QByteArray& b) { put32(b, 8, 0x05000000u); }, "" },
    { "version 5.0.0 with its reserved bytes set", [](QByteArray& b) { put32(b, 8, 0x0500FFFFu); }, "" },
    { "version 4.15.0, no release below 5.0", [](QByteArray& b) { put32(b, 8, 0x04F00000u); }, "" },
    { "version 3.1.0, no release below 5.0", [](QByteArray& b) { put32(b, 8, 0x03100000u); }, "" },
    { "version 0", [](QByteArray& b) { put32(b, 8, 0u); }, "" },
};

// 2 x 2 RGB pictures, 8 bits, with `icc` embedded (the TIFF without
// the tag when `icc` is empty).
QByteArray pngWith(const QByteArray& icc)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += ihdr(2, 2, 8, 2);
    QByteArray iccp("P", 1);
    iccp.append('\0').append('\0');
    iccp += qCompress(icc).mid(4); // a zlib stream, without Qt's length
    png += chunk("iCCP", iccp);
    QByteArray rows;
    for (int y = 0; y < 2; ++y)
        rows += QByteArray("\0\xC8\x64\x32\x10\x20\x30", 7);
    png += chunk("IDAT", qCompress(rows).mid(4));
    png += chunk("IEND", QByteArray());
    return png;
}

QByteArray jpegWith(const QByteArray& icc)
{
    QImage image(2, 2, QImage::Format_RGB888);
    image.fill(QColor(200, 100, 50));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG"));
    QByteArray jpeg = buffer.data();
    QByteArray app2("\xFF\xE2", 2);
    const int length = 2 + 14 + icc.size();
    app2.append(char(length >> 8)).append(char(length & 0xFF));
    app2 += QByteArray("ICC_PROFILE\0\x01\x01", 14) + icc;
    return jpeg.left(2) + app2 + jpeg.mid(2);
}

QByteArray tiffWith(const QByteArray& icc, const QString& path)
{
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    EXPECT_TRUE(tif);
    if (!tif)
        return QByteArray();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
    if (!icc.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, quint32(icc.size()), icc.constData());
    unsigned char row[6] = { 200, 100, 50, 16, 32, 48 };
    for (quint32 y = 0; y < 2; ++y)
        TIFFWriteScanline(tif, row, y, 0);
    TIFFClose(tif);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A PSD: the profile in resource 1039, no layers, raw merged data.
QByteArray psdWith(const QByteArray& icc)
{
    const QByteArray resources = icc.isEmpty() ? QByteArray() : PsdBytes::resource(1039, icc);
    const QByteArray planes("\xC8\x10\xC8\x10\x64\x20\x64\x20\x32\x30\x32\x30", 12);
    return PsdBytes::file(PsdBytes::header(1, 3, 2, 2, 8, 3), QByteArray(), resources, QByteArray(),
        PsdBytes::rawMerged(planes));
}

struct Container {
    const char* suffix;
    std::function<QByteArray(const QByteArray&, const QString&)> make;
};

const Container kContainers[] = {
    { "png", [](const QByteArray& icc, const QString&) { return pngWith(icc); } },
    { "jpg", [](const QByteArray& icc, const QString&) { return jpegWith(icc); } },
    { "tif", [](const QByteArray& icc, const QString& path) { return tiffWith(icc, path); } },
    { "psd", [](const QByteArray& icc, const QString&) { return psdWith(icc); } },
};

QString warningFor(const char* reason)
{
    return QStringLiteral("The embedded colour profile cannot be read (%1): it was not used, and the colours may "
                          "be wrong.")
        .arg(QLatin1String(reason));
}

QString description(const ProfilePtr& profile)
{
    const QString* d = profile ? profile->Tag<QString>(CMM::icSigProfileDescriptionTag) : nullptr;
    return d ? *d : QString();
}

// Each damage in each container: the default profile and one warning with
// the reason, said through LastWarnings and ShowWarning; the sound profile
// is the image's and says nothing. Little CMS refuses every damaged profile
// and reads the sound one.
TEST(ProfileDamage, AnUnreadableEmbeddedProfileIsSaidInEveryContainer)
{
    ASSERT_TRUE(toolsPresent({ kTransicc }));
    const QByteArray sound = soundProfile();
    ASSERT_EQ(sound.size(), 580);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        QByteArray icc = sound;
        damage.apply(icc);
        const bool damaged = *damage.reason != '\0';

        // Little CMS's verdict on the same bytes: an error line, or a colour.
        const QString iccPath = dir->filePath(QStringLiteral("profile.icc"));
        QFile out(iccPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(icc);
        out.close();
        QProcess lcms;
        lcms.setProcessChannelMode(QProcess::MergedChannels);
        lcms.start(QString::fromLatin1(kTransicc), { QStringLiteral("-i"), iccPath, QStringLiteral("-o"),
                                                       QStringLiteral("*sRGB") });
        ASSERT_TRUE(lcms.waitForStarted());
        lcms.write("200 100 50\n");
        lcms.closeWriteChannel();
        ASSERT_TRUE(lcms.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(lcms.readAll());
        EXPECT_EQ(said.contains(QLatin1String("[transicc]:")), damaged) << said.toStdString();
        EXPECT_EQ(said.contains(QLatin1String("R=")), !damaged) << said.toStdString();

        for (const Container& container : kContainers) {
            SCOPED_TRACE(container.suffix);
            const QString path = dir->filePath(QStringLiteral("image.") + QLatin1String(container.suffix));
            const QByteArray file = container.make(icc, path);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
            f.close();

            FileFormatManager manager(false, true, false, true, false); // PSD and the images
            QSignalSpy shown(&manager, &FileFormatManager::ShowWarning);
            PixelPlane plane;
            shared_ptr<MetaData> metadata(new MetaData);
            ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
            EXPECT_EQ(plane.size(), ISize(2, 2));
            if (damaged) {
                EXPECT_EQ(manager.LastWarnings(), QStringList{ warningFor(damage.reason) });
                ASSERT_EQ(shown.count(), 1);
                EXPECT_EQ(shown.at(0).at(1).toString(), warningFor(damage.reason));
                EXPECT_EQ(plane.profile().get(), DefaultProfile(DataStorage::csRGB).get());
            } else {
                EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();
                EXPECT_EQ(shown.count(), 0);
                EXPECT_EQ(description(plane.profile()), QStringLiteral("Compatible with Adobe RGB (1998)"));
            }
        }
    }
}

// A file without a profile says nothing, and neither does a PNG whose
// profile is a standard one (sRGB chunk).
TEST(ProfileDamage, NoProfileSaysNothing)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QImage image(2, 2, QImage::Format_RGB888);
    image.fill(QColor(200, 100, 50));
    for (const char* suffix : { "png", "jpg", "tif" }) {
        SCOPED_TRACE(suffix);
        const QString path = dir->filePath(QStringLiteral("plain.") + QLatin1String(suffix));
        if (QLatin1String(suffix) == QLatin1String("tif"))
            tiffWith(QByteArray(), path);
        else
            ASSERT_TRUE(image.save(path));
        FileFormatManager manager;
        manager.SetSilentMode(true);
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr));
        EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();
    }
}

// What the PNG reader leaves out itself gives its own reason: a damaged
// compressed stream, a profile larger than the reader limits; a stream
// that ends early gives the bytes it holds, which are cut short.
TEST(ProfileDamage, PngCompressedProfileFaults)
{
    const QByteArray sound = soundProfile();
    ASSERT_EQ(sound.size(), 580);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const auto pngWithStream = [](const QByteArray& stream) {
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        png += ihdr(2, 2, 8, 2);
        png += chunk("iCCP", QByteArray("P\0\0", 3) + stream);
        QByteArray rows;
        for (int y = 0; y < 2; ++y)
            rows += QByteArray("\0\xC8\x64\x32\x10\x20\x30", 7);
        png += chunk("IDAT", qCompress(rows).mid(4));
        png += chunk("IEND", QByteArray());
        return png;
    };
    const QByteArray stream = qCompress(sound).mid(4);
    QByteArray corrupt = stream;
    corrupt[0] = char(0x00); // not a zlib header
    QByteArray huge = sound;
    put32(huge, 0, 0x7FFFFFF0u);
    struct Case {
        const char* what;
        QByteArray stream;
        QString reason;
    } cases[] = {
        { "stream cut in half", stream.left(stream.size() / 2), QString() },
        { "stream damaged", corrupt, QStringLiteral("its compressed data is damaged") },
        { "larger than the limits", qCompress(huge).mid(4), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir->filePath(QStringLiteral("stream.png"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngWithStream(c.stream));
        f.close();
        FileFormatManager manager;
        manager.SetSilentMode(true);
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        ASSERT_EQ(manager.LastWarnings().size(), 1);
        const QString warning = manager.LastWarnings().at(0);
        if (!c.reason.isEmpty())
            EXPECT_EQ(warning, warningFor(c.reason.toLatin1().constData()));
        else if (QLatin1String(c.what) == QLatin1String("stream cut in half"))
            EXPECT_TRUE(warning.contains(QLatin1String("(it is cut short: ")) &&
                        warning.contains(QLatin1String(" of its 580 bytes are there)")))
                << warning.toStdString();
        else
            EXPECT_TRUE(warning.contains(QLatin1String("(it is larger than the ")) &&
                        warning.contains(QLatin1String(" bytes the readers take)")))
                << warning.toStdString();
        EXPECT_EQ(plane.profile().get(), DefaultProfile(DataStorage::csRGB).get());
    }
}

// 2 x 2 grey PNG, 8 bits, with `icc` embedded.
QByteArray greyPngWith(const QByteArray& icc)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += ihdr(2, 2, 8, 0);
    png += chunk("iCCP", QByteArray("P\0\0", 3) + qCompress(icc).mid(4));
    QByteArray rows;
    for (int y = 0; y < 2; ++y)
        rows += QByteArray("\0\x10\xC0", 3);
    png += chunk("IDAT", qCompress(rows).mid(4));
    png += chunk("IEND", QByteArray());
    return png;
}

// 2 x 2 CMYK TIFF, 8 bits, with `icc` embedded.
QByteArray cmykTiffWith(const QByteArray& icc, const QString& path)
{
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    EXPECT_TRUE(tif);
    if (!tif)
        return QByteArray();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, quint32(icc.size()), icc.constData());
    unsigned char row[8] = { 10, 20, 30, 40, 50, 60, 70, 80 };
    for (quint32 y = 0; y < 2; ++y)
        TIFFWriteScanline(tif, row, y, 0);
    TIFFClose(tif);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QByteArray profileFile(const char* path)
{
    QFile f(QString::fromLatin1(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path << " is missing: run scripts/install-deps.sh";
    return f.readAll();
}

// A readable profile made for other colours than the image's: the default
// profile, and one warning naming both spaces; a profile of the image's own
// space says nothing and is the image's.
TEST(ProfileDamage, AProfileForAnotherColourSpaceIsSaid)
{
    const char* const grey = "/usr/share/color/icc/Gray.icc"; // icc-profiles-free
    struct Case {
        const char* what;
        const char* profile;
        std::function<QByteArray(const QByteArray&, const QString&)> make;
        const char* suffix;
        DataStorage::ColorSpace space;
        const char* reason; // empty: the profile is used
    } cases[] = {
        { "grey profile in an RGB PNG", grey, kContainers[0].make, "png", DataStorage::csRGB,
            "it describes grey colours, not RGB" },
        { "grey profile in an RGB JPEG", grey, kContainers[1].make, "jpg", DataStorage::csRGB,
            "it describes grey colours, not RGB" },
        { "grey profile in an RGB TIFF", grey, kContainers[2].make, "tif", DataStorage::csRGB,
            "it describes grey colours, not RGB" },
        { "RGB profile in a grey PNG", kProfile, [](const QByteArray& icc, const QString&) { return greyPngWith(icc); },
            "png", DataStorage::csGray, "it describes RGB colours, not grey" },
        { "RGB profile in a CMYK TIFF", kProfile, cmykTiffWith, "tif", DataStorage::csCMYK,
            "it describes RGB colours, not CMYK" },
        { "grey profile in a grey PNG", grey, [](const QByteArray& icc, const QString&) { return greyPngWith(icc); },
            "png", DataStorage::csGray, "" },
        { "RGB profile in an RGB TIFF", kProfile, kContainers[2].make, "tif", DataStorage::csRGB, "" },
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray icc = profileFile(c.profile);
        ASSERT_FALSE(icc.isEmpty());
        const QString path = dir->filePath(QStringLiteral("space.") + QLatin1String(c.suffix));
        const QByteArray file = c.make(icc, path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        FileFormatManager manager;
        QSignalSpy shown(&manager, &FileFormatManager::ShowWarning);
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        ASSERT_TRUE(plane.profile());
        if (*c.reason) {
            EXPECT_EQ(manager.LastWarnings(), QStringList{ warningFor(c.reason) });
            ASSERT_EQ(shown.count(), 1);
            EXPECT_EQ(shown.at(0).at(1).toString(), warningFor(c.reason));
            EXPECT_EQ(plane.profile().get(), DefaultProfile(c.space).get());
        } else {
            EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();
            EXPECT_EQ(shown.count(), 0);
            EXPECT_NE(plane.profile().get(), DefaultProfile(c.space).get());
        }
        CMM::cProfile loaded;
        ASSERT_TRUE(loaded.Load(reinterpret_cast<const unsigned char*>(icc.constData()), icc.size()));
        const CMM::icColorSpaceSignature imageSpace = c.space == DataStorage::csGray   ? CMM::icSigGrayData
                                                     : c.space == DataStorage::csCMYK ? CMM::icSigCmykData
                                                                                      : CMM::icSigRgbData;
        EXPECT_EQ(plane.profile()->ColorSpace(), *c.reason ? imageSpace : loaded.ColorSpace());
    }
}

// A 2 x 2 BMP of 24 bits with a version 5 header and `icc` embedded after
// the pixels.
QByteArray bmpWith(const QByteArray& icc)
{
    const auto le32 = [](QByteArray& b, int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    QByteArray b(14 + 124, '\0');
    b[0] = 'B';
    b[1] = 'M';
    le32(b, 10, 14 + 124);
    le32(b, 14, 124);
    le32(b, 18, 2);
    le32(b, 22, 2);
    b[26] = 1; // planes
    b[28] = 24; // bits
    le32(b, 70, 0x4D424544); // 'MBED': the profile is embedded
    le32(b, 122, 4); // images intent
    le32(b, 126, 124 + 16); // from the info header
    le32(b, 130, quint32(icc.size()));
    for (int y = 0; y < 2; ++y)
        b += QByteArray("\x32\x64\xC8\x30\x20\x10\0\0", 8); // BGR, padded to 8
    b += icc;
    le32(b, 2, quint32(b.size()));
    return b;
}

// The tag table entry of `tag` in a profile, -1 when absent.
int entryOf(const QByteArray& icc, const char* tag)
{
    const int n = (uchar(icc[128]) << 24) | (uchar(icc[129]) << 16) | (uchar(icc[130]) << 8) | uchar(icc[131]);
    for (int i = 0; i < n; ++i)
        if (icc.mid(132 + 12 * i, 4) == QByteArray(tag))
            return i;
    return -1;
}

// The profile without the tag table's entry of `tag`.
QByteArray withoutTag(QByteArray icc, const char* tag)
{
    const int at = entryOf(icc, tag);
    EXPECT_GE(at, 0) << tag;
    const int n = (uchar(icc[128]) << 24) | (uchar(icc[129]) << 16) | (uchar(icc[130]) << 8) | uchar(icc[131]);
    icc.remove(132 + 12 * at, 12);
    icc.insert(132 + 12 * (n - 1), QByteArray(12, '\0')); // the data stays where it was
    put32(icc, 128, quint32(n - 1));
    return icc;
}

// A readable profile that the ICC rules do not allow for an image's
// colours, in every container that embeds profiles: the default profile and
// one warning that says why, through LastWarnings and ShowWarning; the
// sound profile is the image's in each.
TEST(ProfileDamage, AProfileAgainstTheRulesIsSaidInEveryContainer)
{
    const QByteArray sound = soundProfile();
    ASSERT_EQ(sound.size(), 580);
    struct Rule {
        const char* what;
        std::function<QByteArray(const QByteArray&)> apply;
        const char* reason; // empty: sound
    } rules[] = {
        { "sound", [](const QByteArray& b) { return b; }, "" },
        { "no rTRC", [](const QByteArray& b) { return withoutTag(b, "rTRC"); },
            "it has no tag 'rTRC', which a profile of class 'display' needs for RGB colours" },
        { "no bTRC, the last entry", [](const QByteArray& b) { return withoutTag(b, "bTRC"); },
            "it has no tag 'bTRC', which a profile of class 'display' needs for RGB colours" },
        { "no gXYZ", [](const QByteArray& b) { return withoutTag(b, "gXYZ"); },
            "it has no tag 'gXYZ', which a profile of class 'display' needs for RGB colours" },
        // a tag without colours: used, as Little CMS uses it
        { "no cprt", [](const QByteArray& b) { return withoutTag(b, "cprt"); }, "" },
        { "rTRC listed twice",
            [](const QByteArray& b) {
                QByteArray t = b;
                t.replace(132 + 12 * entryOf(b, "bTRC"), 4, "rTRC");
                return t;
            },
            "its tag 'rTRC' is listed 2 times" },
        { "device link",
            [](const QByteArray& b) {
                QByteArray t = b;
                t.replace(12, 4, "link");
                return t;
            },
            "it is a profile of class 'device link', which describes no image's colours" },
        { "abstract",
            [](const QByteArray& b) {
                QByteArray t = b;
                t.replace(12, 4, "abst");
                return t;
            },
            "it is a profile of class 'abstract', which describes no image's colours" },
    };
    std::vector<Container> containers(std::begin(kContainers), std::end(kContainers));
    containers.push_back({ "bmp", [](const QByteArray& icc, const QString&) { return bmpWith(icc); } });
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        const QByteArray icc = rule.apply(sound);
        const bool refused = *rule.reason != '\0';
        for (const Container& container : containers) {
            SCOPED_TRACE(container.suffix);
            const QString path = dir->filePath(QStringLiteral("rules.") + QLatin1String(container.suffix));
            const QByteArray file = container.make(icc, path);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
            f.close();
            FileFormatManager manager(false, true, false, true, false);
            QSignalSpy shown(&manager, &FileFormatManager::ShowWarning);
            PixelPlane plane;
            shared_ptr<MetaData> metadata(new MetaData);
            ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
            EXPECT_EQ(plane.size(), ISize(2, 2));
            if (refused) {
                EXPECT_EQ(manager.LastWarnings(), QStringList{ warningFor(rule.reason) });
                ASSERT_EQ(shown.count(), 1);
                EXPECT_EQ(shown.at(0).at(1).toString(), warningFor(rule.reason));
                EXPECT_EQ(plane.profile().get(), DefaultProfile(DataStorage::csRGB).get());
            } else {
                EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();
                EXPECT_EQ(description(plane.profile()), QStringLiteral("Compatible with Adobe RGB (1998)"));
            }
        }
    }
}

// What the writers embed reopens: the default profile of each colour
// space, saved as the writers save it and loaded again, breaks no rule.
TEST(ProfileDamage, TheDefaultProfilesKeepTheRules)
{
    for (DataStorage::ColorSpace space : { DataStorage::csGray, DataStorage::csRGB, DataStorage::csCMYK,
             DataStorage::csLab }) {
        SCOPED_TRACE(int(space));
        const ProfilePtr standard = DefaultProfile(space);
        ASSERT_TRUE(standard);
        QBuffer buffer;
        ASSERT_TRUE(standard->Save(buffer));
        const QByteArray bytes = buffer.data();
        CMM::cProfile loaded;
        ASSERT_TRUE(loaded.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
        EXPECT_EQ(CMM::ImageProfileFault(loaded).kind, CMM::sImageProfileFault::None)
            << ProfileFaultText(CMM::ImageProfileFault(loaded)).toStdString();
        ImageInfoStruct info;
        info.colorModel = int(space);
        info.iccProfiles.push_back(bytes);
        QString warning;
        const ProfilePtr used = ImageProfile(info, &warning);
        EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
        ASSERT_TRUE(used);
        EXPECT_EQ(used->ColorSpace(), standard->ColorSpace());
    }
}

// A grey BMP (a palette of 256 greys) whose version 5 header names sRGB:
// the default grey profile with the header's intent, never the RGB one.
TEST(ProfileDamage, AGreyBmpNamingSrgbGetsTheGreyDefault)
{
    const auto le32 = [](QByteArray& b, int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    QByteArray b(14 + 124, '\0');
    b[0] = 'B';
    b[1] = 'M';
    le32(b, 10, 14 + 124 + 1024);
    le32(b, 14, 124);
    le32(b, 18, 2);
    le32(b, 22, 2);
    b[26] = 1;
    b[28] = 8;
    le32(b, 46, 256);
    le32(b, 70, 0x73524742); // 'sRGB'
    le32(b, 122, 1); // business graphics: saturation
    for (int i = 0; i < 256; ++i)
        b += QByteArray(3, char(i)) + QByteArray(1, '\0');
    b += QByteArray("\x10\x80\0\0\xf0\x20\0\0", 8);
    le32(b, 2, quint32(b.size()));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("grey.bmp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
    EXPECT_EQ(plane.channelSet(DataStorage::cfColor).colorSpace(), DataStorage::csGray);
    ASSERT_TRUE(plane.profile());
    EXPECT_EQ(plane.profile()->ColorSpace(), CMM::icSigGrayData);
    EXPECT_EQ(plane.profile()->RenderingIntent(), CMM::icSaturation);
    EXPECT_EQ(description(plane.profile()), description(DefaultProfile(DataStorage::csGray)));
}

// A grey picture handed to a writer with a profile made for RGB colours:
// each writer embeds the grey default in its place, which exiftool reads as
// grey and our reader takes without a word.
TEST(ProfileDamage, AWriterEmbedsNoProfileForOtherColours)
{
    ASSERT_TRUE(toolsPresent({ "/usr/bin/exiftool" }));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false),
        DataStorage::ChannelType_u8, ISize(4, 2), DefaultProfile(DataStorage::csRGB));
    const unsigned char grey = 0x80;
    plane.channelWriteOnly(DataStorage::chGray)->fillRect(plane.rect(), &grey);
    for (const char* suffix : { "png", "tif", "jpg", "psd" }) {
        SCOPED_TRACE(suffix);
        const QString path = dir->filePath(QStringLiteral("written.") + QLatin1String(suffix));
        FileFormatManager manager(false, true, false, true, false);
        manager.SetSilentMode(true);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, shared_ptr<MetaData>(new MetaData));
        ASSERT_TRUE(options);
        options->SetUsedProfile(true);
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        QProcess exiftool;
        exiftool.start(QStringLiteral("/usr/bin/exiftool"),
            { QStringLiteral("-s3"), QStringLiteral("-ICC_Profile:ColorSpaceData"), path });
        ASSERT_TRUE(exiftool.waitForFinished(30000));
        EXPECT_EQ(QString::fromLatin1(exiftool.readAllStandardOutput()).trimmed(), QStringLiteral("GRAY"));
        PixelPlane back;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, back, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();
        ASSERT_TRUE(back.profile());
        EXPECT_EQ(back.profile()->ColorSpace(), CMM::icSigGrayData);
    }
}

// A profile for other colours that also breaks the rules is said by what
// matters first: a tag listed twice or a class of no image before the
// other colours, the other colours before a missing tag.
TEST(ProfileDamage, TheFirstReasonIsSaid)
{
    const QByteArray grey = profileFile("/usr/share/color/icc/Gray.icc");
    struct Case {
        const char* what;
        QByteArray icc;
        const char* reason;
    } cases[] = {
        { "grey without kTRC", withoutTag(grey, "kTRC"), "it describes grey colours, not RGB" },
        { "grey as a device link", QByteArray(grey).replace(12, 4, "link"),
            "it is a profile of class 'device link', which describes no image's colours" },
        { "grey with kTRC twice",
            QByteArray(grey).replace(132 + 12 * entryOf(grey, "desc"), 12, grey.mid(132 + 12 * entryOf(grey, "kTRC"), 12)),
            "its tag 'kTRC' is listed 2 times" },
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir->filePath(QStringLiteral("first.png"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngWith(c.icc));
        f.close();
        FileFormatManager manager;
        manager.SetSilentMode(true);
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr));
        EXPECT_EQ(manager.LastWarnings(), QStringList{ warningFor(c.reason) });
    }
}

// The names of the spaces: the four of the image models, another by its
// signature.
TEST(ProfileDamage, SpaceNames)
{
    EXPECT_EQ(ProfileSpaceName(CMM::icSigGrayData), QStringLiteral("grey"));
    EXPECT_EQ(ProfileSpaceName(CMM::icSigRgbData), QStringLiteral("RGB"));
    EXPECT_EQ(ProfileSpaceName(CMM::icSigCmykData), QStringLiteral("CMYK"));
    EXPECT_EQ(ProfileSpaceName(CMM::icSigLabData), QStringLiteral("Lab"));
    EXPECT_EQ(ProfileSpaceName(CMM::icSigXYZData), QStringLiteral("XYZ"));
    EXPECT_EQ(ProfileOtherSpaceText(QStringLiteral("RGB"), QStringLiteral("CMYK")),
        QStringLiteral("it describes RGB colours, not CMYK"));
}

// The warning and every reason it can give are translated in the eight
// catalogues of the library (context "FileFormat"), with their numbers.
TEST(ProfileDamage, TheTextsAreInEveryCatalogue)
{
    const QStringList texts = {
        QStringLiteral("The embedded colour profile cannot be read (%1): it was not used, and the colours may be "
                       "wrong."),
        QStringLiteral("it is not an ICC profile"),
        QStringLiteral("its header is damaged"),
        QStringLiteral("its tag table is damaged"),
        QStringLiteral("its tag '%1' runs past its end"),
        QStringLiteral("its tag '%1' is damaged"),
        QStringLiteral("it holds no tags"),
        QStringLiteral("its version %1 is later than the last ICC release (5.0), whose tags it may not hold"),
        QStringLiteral("it holds no data"),
        QStringLiteral("it is cut short: %1 of its %2 bytes are there"),
        QStringLiteral("its compressed data is damaged"),
        QStringLiteral("it is larger than the %1 bytes the readers take"),
        QStringLiteral("it describes %1 colours, not %2"),
        QStringLiteral("grey"),
        QStringLiteral("its tag '%1' is listed %2 times"),
        QStringLiteral("it is a profile of class '%1', which describes no image's colours"),
        QStringLiteral("its connection space '%1' is neither XYZ nor Lab"),
        QStringLiteral("it has no tag '%1', which a profile of class '%2' needs for %3 colours"),
        QStringLiteral("input"),
        QStringLiteral("display"),
        QStringLiteral("output"),
        QStringLiteral("colour space"),
        QStringLiteral("device link"),
        QStringLiteral("abstract"),
        QStringLiteral("named colour"),
        QStringLiteral("the colour space"),
        QStringLiteral("the gamma"),
        QStringLiteral("the colour profile"),
        QStringLiteral("the rendering intent"),
        QStringLiteral("the '%1' chunk has no place in a grey picture: it was not used"),
        QStringLiteral("the '%1' chunk has no place in a picture with an alpha channel: it was not used"),
    };
    expectInEveryCatalogue(texts);
}

} // namespace ProfileDamageTests
