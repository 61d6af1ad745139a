// The values a field holds written as they are, or said: resolutions of
// 1/4294967295 and 1/3 pixel per inch, ExposureTime 1/4294967295 and
// ExposureBiasValue -2147483648/1 (tests/data/rational-edges, made by
// tests/data/make-rational-edges.py with tifffile and exiftool) converted by
// corvanta-host into TIFF and JPEG, and read back by exiftool: the TIFF and
// EXIF rationals are the stored ones, the JFIF density is 1 (never 0) and
// said, exiftool -validate finds nothing missing (IFD1 Compression, IFD0
// YCbCrPositioning); a resolution of 5/0 is said when read.

#include "HostConvert.h"
#include "Tools.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <string>

namespace FormatTests {
namespace {

QString edgeFile(const char* name)
{
    return QStringLiteral(CORVANTA_TEST_DATA "/rational-edges/") + QLatin1String(name);
}

// The rationals exiftool's verbose dump gives a file's tags, "n/d" by tag
// name, the first directory that holds a name first (IFD0 before IFD1).
QMap<QString, QString> storedRationals(const QString& path)
{
    bool ok = false;
    const QString dump = QString::fromUtf8(runTool(kExiftool, {"-v3", path}, &ok));
    QMap<QString, QString> found;
    static const QRegularExpression line(QStringLiteral("\\d+\\)\\s+(\\w+) = [^\\n(]*\\((-?\\d+/\\d+)\\)"));
    for (auto it = line.globalMatch(dump); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!found.contains(m.captured(1)))
            found.insert(m.captured(1), m.captured(2));
    }
    return found;
}

// exiftool -validate -warning -a: its lines (Validate and each Warning).
QString validation(const QString& path)
{
    bool ok = false;
    return QString::fromUtf8(runTool(kExiftool, {"-validate", "-warning", "-a", "-s", path}, &ok));
}

// The JFIF APP0 density of a JPEG file (units, x, y); -1s when absent.
struct Jfif {
    int units = -1, x = -1, y = -1;
};

Jfif jfifOf(const QString& path)
{
    QFile f(path);
    Jfif j;
    if (!f.open(QIODevice::ReadOnly))
        return j;
    const QByteArray b = f.read(20);
    if (b.size() < 18 || b.mid(2, 2) != QByteArray("\xFF\xE0", 2) || b.mid(6, 5) != QByteArray("JFIF\0", 5))
        return j;
    auto u8 = [&](int i) { return int(static_cast<unsigned char>(b.at(i))); };
    j.units = u8(13);
    j.x = u8(14) << 8 | u8(15);
    j.y = u8(16) << 8 | u8(17);
    return j;
}

struct EdgeCase {
    const char* input;
    const char* resolution;   // XResolution and YResolution as written
    const char* exposureTime; // EXIF ExposureTime as written, or null
    const char* exposureBias; // EXIF ExposureBiasValue as written, or null
    int jfifDensity;          // the JPEG's JFIF density
    bool densitySaid;         // the JPEG save says the density it wrote
};

const EdgeCase kCases[] = {
    {"res-tiny.tif", "1/4294967295", nullptr, nullptr, 1, true},
    {"res-third.tif", "1/3", nullptr, nullptr, 1, true},
    {"exif-edges.tif", "1/4294967295", "1/4294967295", "-2147483648/1", 1, true},
};

TEST(RationalEdges, WrittenAsStoredInTiffExifAndJfif)
{
    if (!toolsPresent({kExiftool}))
        return;
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (const EdgeCase& c : kCases) {
        // the inputs as exiftool reads them
        const QMap<QString, QString> in = storedRationals(edgeFile(c.input));
        EXPECT_EQ(in.value("XResolution"), c.resolution) << c.input;
        for (const char* ext : {"tif", "jpg"}) {
            SCOPED_TRACE(std::string(c.input) + " to " + ext);
            const QString out = dir->filePath(QStringLiteral("out.%1").arg(QLatin1String(ext)));
            const HostConvert r = hostConvert(edgeFile(c.input), out);
            ASSERT_EQ(r.status, 0) << r.said.toStdString();
            const QMap<QString, QString> written = storedRationals(out);
            EXPECT_EQ(written.value("XResolution"), c.resolution);
            EXPECT_EQ(written.value("YResolution"), c.resolution);
            if (c.exposureTime) {
                EXPECT_EQ(written.value("ExposureTime"), c.exposureTime);
            }
            if (c.exposureBias) {
                EXPECT_EQ(written.value("ExposureCompensation"), c.exposureBias);
            }
            const bool jpeg = QLatin1String(ext) == QLatin1String("jpg");
            if (jpeg) {
                const Jfif j = jfifOf(out);
                EXPECT_EQ(j.units, 1);
                EXPECT_EQ(j.x, c.jfifDensity);
                EXPECT_EQ(j.y, c.jfifDensity);
                EXPECT_EQ(r.said.contains("JFIF density field holds: it was written as 1 by 1 pixels per inch"),
                          c.densitySaid)
                    << r.said.toStdString();
            } else {
                EXPECT_FALSE(r.said.contains("warning")) << r.said.toStdString();
            }
            // (A JPEG's EXIF directory holds ComponentsConfiguration, which
            // exiftool asks for, and every value at an even offset.)
            const QString verdict = validation(out);
            EXPECT_FALSE(verdict.contains("ComponentsConfiguration")) << verdict.toStdString();
            EXPECT_FALSE(verdict.contains("Odd offset")) << verdict.toStdString();
            EXPECT_FALSE(verdict.contains("Compression")) << verdict.toStdString();
            EXPECT_FALSE(verdict.contains("YCbCrPositioning")) << verdict.toStdString();
            EXPECT_FALSE(verdict.contains("Resolution")) << verdict.toStdString();
            EXPECT_FALSE(verdict.contains("Exposure")) << verdict.toStdString();
            if (!c.exposureTime) {
                EXPECT_TRUE(verdict.contains(QRegularExpression("Validate\\s*: OK"))) << verdict.toStdString();
            }
        }
    }
}

// A photo's full EXIF (text values of odd and even lengths) written into
// JPEG and TIFF: exiftool -validate finds nothing (no value at an odd
// offset, ComponentsConfiguration in the JPEG, none of a JPEG's EXIF tags
// TIFF does not allow); rationals of denominator 0 are written as stored
// (n/0 as the infinity of its sign, 1/0 or -1/0, which exiftool reads as
// it reads 5/0: "inf"; 0/0 as 0/0), and a save again of what was written
// keeps them.
TEST(RationalEdges, AFullExifIsWrittenValidAndZeroDenominatorsAsStored)
{
    if (!toolsPresent({kExiftool}))
        return;
    QScopedPointer<QTemporaryDir> dir(workDir());
    // the inputs as exiftool reads them
    const QMap<QString, QString> in = storedRationals(edgeFile("exif-zero.jpg"));
    EXPECT_EQ(in.value("ExposureTime"), "5/0");
    EXPECT_EQ(in.value("FNumber"), "0/0");
    const struct {
        const char* name;
        const char* stored; // as written
        const char* shown;  // as exiftool shows what was read and what was written
    } zero[] = {{"ExposureTime", "1/0", "inf"},
                {"FNumber", "0/0", "undef"},
                {"ApertureValue", "1/0", "inf"},
                {"ExposureCompensation", "-1/0", "inf"},
                {"MaxApertureValue", "0/1", "1"}}; // (2^(0/2), APEX)
    for (const char* input : {"exif-full.jpg", "exif-zero.jpg"}) {
        for (const char* ext : {"jpg", "tif"}) {
            SCOPED_TRACE(std::string(input) + " to " + ext);
            const QString out = dir->filePath(QStringLiteral("out.%1").arg(QLatin1String(ext)));
            const HostConvert r = hostConvert(edgeFile(input), out);
            ASSERT_EQ(r.status, 0) << r.said.toStdString();
            const QString verdict = validation(out);
            const QString again = dir->filePath(QStringLiteral("again.%1").arg(QLatin1String(ext)));
            ASSERT_EQ(hostConvert(out, again).status, 0);
            // (A TIFF's EXIF holds the picture's size, PixelXDimension and
            // PixelYDimension, which exiftool does not allow in a TIFF: the
            // only words it may say of one.)
            const bool tif = QLatin1String(ext) == QLatin1String("tif");
            auto others = [&](const QString& v) {
                static const QRegularExpression size("ExifIFD tag 0xa00[23] ExifImage(Width|Height) is not allowed "
                                                     "in TIFF");
                QStringList lines;
                for (const QString& l : v.split('\n', Qt::SkipEmptyParts))
                    if (!l.startsWith("Validate") && !(tif && l.contains(size)))
                        lines << l;
                return lines;
            };
            if (QLatin1String(input) == QLatin1String("exif-full.jpg")) {
                EXPECT_TRUE(others(verdict).isEmpty()) << verdict.toStdString();
                EXPECT_TRUE(others(validation(again)).isEmpty()) << validation(again).toStdString();
                if (!tif) {
                    EXPECT_TRUE(verdict.contains(QRegularExpression("Validate\\s*: OK"))) << verdict.toStdString();
                }
                continue;
            }
            // (The one word is the input's own: FNumber 0/0 has no value.)
            const QStringList words = others(verdict);
            ASSERT_EQ(words.size(), 1) << verdict.toStdString();
            EXPECT_TRUE(words[0].contains("[minor] Undefined value for ExifIFD:FNumber")) << verdict.toStdString();
            for (const QString& path : {out, again}) {
                const QMap<QString, QString> written = storedRationals(path);
                bool ok = false;
                const QString shown = QString::fromUtf8(runTool(kExiftool, {"-s", "-s", "-s", "-n", "-ExposureTime",
                                                                            "-FNumber", "-ApertureValue",
                                                                            "-ExposureCompensation",
                                                                            "-MaxApertureValue", path},
                                                                &ok));
                const QStringList lines = shown.split('\n', Qt::SkipEmptyParts);
                ASSERT_EQ(lines.size(), 5) << shown.toStdString();
                for (int i = 0; i < 5; ++i) {
                    SCOPED_TRACE(zero[i].name);
                    EXPECT_EQ(written.value(zero[i].name), zero[i].stored);
                    EXPECT_EQ(lines[i].trimmed().toLower(), zero[i].shown);
                }
            }
        }
    }
}

TEST(RationalEdges, JpegDirectoriesNameTheirCompressionAndChromaPositions)
{
    if (!toolsPresent({kExiftool}))
        return;
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString out = dir->filePath("out.jpg");
    const HostConvert r = hostConvert(edgeFile("exif-edges.tif"), out);
    ASSERT_EQ(r.status, 0) << r.said.toStdString();
    bool ok = false;
    const QString tags = QString::fromUtf8(runTool(kExiftool, {"-a", "-G1", "-n", "-s", "-Compression",
                                                               "-YCbCrPositioning", out},
                                                   &ok));
    // IFD1 is the thumbnail's (JPEG, 6); IFD0 the main image's chroma
    // positions, centred (1), and no compression copied from the TIFF read
    EXPECT_TRUE(tags.contains(QRegularExpression("\\[IFD1\\]\\s+Compression\\s+: 6"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QRegularExpression("\\[IFD0\\]\\s+YCbCrPositioning\\s+: 1"))) << tags.toStdString();
    EXPECT_FALSE(tags.contains(QRegularExpression("\\[IFD0\\]\\s+Compression"))) << tags.toStdString();
}

TEST(RationalEdges, AResolutionOfDenominatorZeroIsSaid)
{
    if (!toolsPresent({kExiftool}))
        return;
    // exiftool reads 5/0 as it is stored
    EXPECT_EQ(storedRationals(edgeFile("res-5-0.tif")).value("XResolution"), "5/0");
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (const char* ext : {"tif", "jpg"}) {
        SCOPED_TRACE(ext);
        const QString out = dir->filePath(QStringLiteral("out.%1").arg(QLatin1String(ext)));
        const HostConvert r = hostConvert(edgeFile("res-5-0.tif"), out);
        ASSERT_EQ(r.status, 0) << r.said.toStdString();
        EXPECT_TRUE(r.said.contains("XResolution 5/0 and YResolution 5/0 are not resolutions (a numerator or "
                                    "denominator of 0): 72 pixels per inch were taken"))
            << r.said.toStdString();
        EXPECT_EQ(storedRationals(out).value("XResolution"), "72/1");
    }
    expectInEveryCatalogue({QStringLiteral("XResolution %1/%2 and YResolution %3/%4 are not resolutions (a "
                                           "numerator or denominator of 0): %5 pixels per inch were taken")});
}

// A JPEG's EXIF resolution of a term 0 (0/1, 0/0, 5/0) is no resolution,
// said in the words of the TIFF reader (one rule for both), the JFIF
// density (300, as exiftool wrote it there too) taken; 300/1 is taken with
// no word. (exif-full.jpg with IFD0's
// XResolution and YResolution edited in place.)
TEST(RationalEdges, AJpegExifResolutionOfATermZeroIsSaidAsTheTiffReaderSaysIt)
{
    if (!toolsPresent({kExiftool}))
        return;
    QFile in(edgeFile("exif-full.jpg"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray sound = in.readAll();
    const int tiff = sound.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    ASSERT_GT(tiff, 6);
    const bool big = sound.mid(tiff, 2) == "MM";
    auto get = [&](const QByteArray& f, int at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(std::uint8_t(f[at + i])) << (big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    };
    auto put = [&](QByteArray& f, int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = char((v >> (big ? 8 * (3 - i) : 8 * i)) & 0xFF);
    };
    const int ifd0 = tiff + int(get(sound, tiff + 4, 4));
    std::map<int, int> valueAt; // tag: the value's place
    for (int k = 0, n = int(get(sound, ifd0, 2)); k < n; ++k) {
        const int e = ifd0 + 2 + 12 * k;
        valueAt[int(get(sound, e, 2))] = tiff + int(get(sound, e + 8, 4));
    }
    ASSERT_EQ(valueAt.count(0x011A), 1u);
    ASSERT_EQ(valueAt.count(0x011B), 1u);
    const struct {
        std::uint32_t n, d;
        bool said;
    } cases[] = {{0, 1, true}, {0, 0, true}, {5, 0, true}, {300, 1, false}};
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << "/" << c.d);
        QByteArray f = sound;
        for (int tag : {0x011A, 0x011B}) {
            put(f, valueAt[tag], c.n);
            put(f, valueAt[tag] + 4, c.d);
        }
        const QString path = dir->filePath("res.jpg");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f);
        out.close();
        EXPECT_EQ(storedRationals(path).value("XResolution"), QStringLiteral("%1/%2").arg(c.n).arg(c.d));
        const HostConvert r = hostConvert(path, dir->filePath("out.tif"));
        ASSERT_EQ(r.status, 0) << r.said.toStdString();
        const QString words = QStringLiteral("XResolution %1/%2 and YResolution %1/%2 are not resolutions (a numerator "
                                             "or denominator of 0): 300 pixels per inch were taken")
                                  .arg(c.n)
                                  .arg(c.d);
        EXPECT_EQ(r.said.contains(words), c.said) << r.said.toStdString();
        EXPECT_EQ(storedRationals(dir->filePath("out.tif")).value("XResolution"), "300/1");
    }
}

} // namespace
} // namespace FormatTests
