// Resolutions at the edges of what each format's field holds, through
// `corvanta-host --convert` from a TIFF that tifffile writes with the
// resolution as a rational: TIFF and EXIF keep every value the RATIONAL
// field holds (4294967295 / 1 included, read and written as stored, not
// through libtiff's float); PNG (pixels per metre up to 2^31 - 1), BMP
// (signed pixels per metre) and the JFIF density (16 bits) keep what they
// hold and say the change on the save.

#include "HostConvert.h"
#include "Tools.h"
#include "document/fileformat/FileFormatManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace FormatTests;

namespace {

struct ResolutionFieldsRow {
    const char* name;
    unsigned numerator, denominator; // pixels per inch, as the TIFF stores it
    const char* exif;                // what exiftool reads from the JPEG's EXIF XResolution
    unsigned png;                    // pHYs pixels per metre
    bool pngSaid;
    unsigned bmp; // biXPelsPerMeter
    bool bmpSaid;
    unsigned jfif; // JFIF X density
    bool jfifSaid;
};

std::uint32_t resolutionFieldsBe32(const QByteArray& b, int at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16)
        | (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

class ResolutionFields : public ::testing::TestWithParam<ResolutionFieldsRow>
{
};

TEST_P(ResolutionFields, KeptOrSaid)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    const ResolutionFieldsRow& r = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString in = dir->filePath("in.tif");
    bool ok = false;
    runTool(QStringLiteral("/usr/bin/python3"),
            {"-c",
             QStringLiteral("import sys, numpy, tifffile; tifffile.imwrite(sys.argv[1], numpy.zeros((2, 2, 3), "
                            "numpy.uint8), resolution=((%1, %2), (%1, %2)), resolutionunit='INCH')")
                 .arg(r.numerator)
                 .arg(r.denominator),
             in},
            &ok);
    ASSERT_TRUE(ok) << "tifffile (python3-tifffile, scripts/install-deps.sh)";
    const double dpi = double(r.numerator) / double(r.denominator);
    const QString said = QStringLiteral("warning for the output %1: The resolution of %2 by %2 pixels per inch is "
                                        "beyond what the %3 field holds");

    // TIFF: the rational as stored, as tifffile reads it
    const QString tif = dir->filePath("out.tif");
    HostConvert got = hostConvert(in, tif);
    EXPECT_EQ(got.status, 0) << got.said.toStdString();
    EXPECT_TRUE(got.said.isEmpty()) << got.said.toStdString();
    const QByteArray stored = runTool(QStringLiteral("/usr/bin/python3"),
        {"-c", "import sys, tifffile; t = tifffile.TiffFile(sys.argv[1]).pages[0].tags; "
               "print(t['XResolution'].value, t['YResolution'].value)",
         tif});
    EXPECT_EQ(QString::fromLatin1(stored).trimmed(),
              QStringLiteral("(%1, %2) (%1, %2)").arg(r.numerator).arg(r.denominator));

    // PNG: pHYs right after IHDR, tIME and tEXt
    const QString png = dir->filePath("out.png");
    got = hostConvert(in, png);
    EXPECT_EQ(got.status, 0) << got.said.toStdString();
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = pngFile.readAll();
    const int phys = pngBytes.indexOf("pHYs");
    ASSERT_GT(phys, 0);
    EXPECT_EQ(resolutionFieldsBe32(pngBytes, phys + 4), r.png);
    EXPECT_EQ(resolutionFieldsBe32(pngBytes, phys + 8), r.png);
    EXPECT_EQ(got.said.contains(said.arg(png, QString::number(dpi, 'g', 12), QStringLiteral("PNG pHYs"))), r.pngSaid)
        << got.said.toStdString();
    EXPECT_EQ(got.said.isEmpty(), !r.pngSaid) << got.said.toStdString();

    // BMP: biXPelsPerMeter and biYPelsPerMeter at 38 and 42
    const QString bmp = dir->filePath("out.bmp");
    got = hostConvert(in, bmp);
    EXPECT_EQ(got.status, 0) << got.said.toStdString();
    QFile bmpFile(bmp);
    ASSERT_TRUE(bmpFile.open(QIODevice::ReadOnly));
    const QByteArray bmpBytes = bmpFile.readAll();
    ASSERT_GT(bmpBytes.size(), 46);
    std::uint32_t perMetre = 0;
    std::memcpy(&perMetre, bmpBytes.constData() + 38, 4);
    EXPECT_EQ(perMetre, r.bmp);
    EXPECT_EQ(got.said.contains(said.arg(bmp, QString::number(dpi, 'g', 12), QStringLiteral("BMP header"))), r.bmpSaid)
        << got.said.toStdString();
    EXPECT_EQ(got.said.isEmpty(), !r.bmpSaid) << got.said.toStdString();

    // JPEG: the EXIF rational as stored, the JFIF density within 16 bits
    const QString jpg = dir->filePath("out.jpg");
    got = hostConvert(in, jpg);
    EXPECT_EQ(got.status, 0) << got.said.toStdString();
    const QString exif = QString::fromLatin1(runTool(QString::fromLatin1(kExiftool), {"-s3", "-EXIF:XResolution", jpg}));
    EXPECT_EQ(exif.trimmed(), QLatin1String(r.exif));
    const QString jfif = QString::fromLatin1(runTool(QString::fromLatin1(kExiftool), {"-s3", "-JFIF:XResolution", jpg}));
    EXPECT_EQ(jfif.trimmed(), QString::number(r.jfif));
    EXPECT_EQ(got.said.contains(said.arg(jpg, QString::number(dpi, 'g', 12), QStringLiteral("JFIF density"))),
              r.jfifSaid)
        << got.said.toStdString();
    EXPECT_EQ(got.said.isEmpty(), !r.jfifSaid) << got.said.toStdString();
}

// Each bound and one each side: PNG 54546084 / 54546085 pixels per inch
// (2^31 - 1 pixels per metre lies between), BMP 54539267 / 54539268 (at
// 39.375 per metre), JFIF 65535 / 65536, libtiff's float 16777216 / 16777217,
// the RATIONAL field's last whole numbers. At the other end, each field's
// least value above 0 (a positive resolution is never written as 0, which
// says none, nor left out): PNG 1 pixel per metre from 0.5 (1/50 inch holds,
// 1/100 does not), BMP 1 (1/25 inch holds, 1/50 does not), JFIF 1, and the
// RATIONAL field's least, 1 / (2^32 - 1).
INSTANTIATE_TEST_SUITE_P(
    Values, ResolutionFields,
    ::testing::Values(
        ResolutionFieldsRow{"rational_least", 1, 4294967295u, "2.328306437e-10", 1, true, 1, true, 1, true},
        ResolutionFieldsRow{"png_least_past", 1, 100, "0.01", 1, true, 1, true, 1, true},
        ResolutionFieldsRow{"bmp_least_past", 1, 50, "0.02", 1, false, 1, true, 1, true},
        ResolutionFieldsRow{"bmp_least", 1, 25, "0.04", 2, false, 1, false, 1, true},
        ResolutionFieldsRow{"fraction", 1201, 4, "300.25", 11821, false, 11822, false, 300, false},
        ResolutionFieldsRow{"jfif_last", 65535, 1, "65535", 2580118, false, 2580440, false, 65535, false},
        ResolutionFieldsRow{"jfif_past", 65536, 1, "65536", 2580157, false, 2580480, false, 65535, true},
        ResolutionFieldsRow{"float_exact_last", 16777216, 1, "16777216", 660520315, false, 660602880, false, 65535,
                            true},
        ResolutionFieldsRow{"float_inexact", 16777217, 1, "16777217", 660520354, false, 660602919, false, 65535,
                            true},
        ResolutionFieldsRow{"bmp_last", 54539267, 1, "54539267", 2147215236, false, 2147483638, false, 65535, true},
        ResolutionFieldsRow{"bmp_past", 54539268, 1, "54539268", 2147215276, false, 2147483647, true, 65535, true},
        ResolutionFieldsRow{"png_last", 54546084, 1, "54546084", 2147483622, false, 2147483647, true, 65535, true},
        ResolutionFieldsRow{"png_past", 54546085, 1, "54546085", 2147483647, true, 2147483647, true, 65535, true},
        ResolutionFieldsRow{"signed_last", 2147483647, 1, "2147483647", 2147483647, true, 2147483647, true, 65535,
                            true},
        ResolutionFieldsRow{"rational_next_to_last", 4294967294u, 1, "4294967294", 2147483647, true, 2147483647, true,
                            65535, true},
        ResolutionFieldsRow{"rational_last", 4294967295u, 1, "4294967295", 2147483647, true, 2147483647, true, 65535,
                            true}),
    [](const ::testing::TestParamInfo<ResolutionFieldsRow>& info) { return std::string(info.param.name); });

// PSD's ResolutionInfo keeps pixels per inch in 16.16 fixed point, which
// the writer fills up to 65535; corvanta-host writes no PSD: through the
// library's save, and read back.
TEST(ResolutionFieldsPsd, BeyondTheFixedPointFieldIsSaid)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    // and at the other end, from 1/65536 (the least above 0, never 0)
    const struct {
        double dpi;
        bool said;
    } cases[] = {{65534.5, false},      {65535.0, false},        {65535.5, true},
                 {65536.0, true},       {4294967295.0, true},    {1.0 / 65536.0, false},
                 {1.5 / 65536.0, false}, {0.5 / 65536.0, true}, {1.0 / 4294967295.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                         DataStorage::ChannelType_u8, ISize(2, 2), ProfilePtr());
        shared_ptr<MetaData> metadata(new MetaData);
        auto& std = metadata->rwGetSection("/STD");
        if (!std)
            std.reset(new MetaDataSection);
        std->SetValue("XResolution", c.dpi);
        std->SetValue("YResolution", c.dpi);
        std->SetValue("ResolutionUnit", 2);
        const QString path = dir->filePath(QStringLiteral("res.psd"));
        QFile::remove(path);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, metadata);
        ASSERT_TRUE(options);
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        // what the field holds: 16.16, truncated, from 1/65536 to 65535
        const double held = std::max(1.0 / 65536.0, std::floor(std::min(c.dpi, 65535.0) * 65536.0) / 65536.0);
        EXPECT_EQ(manager.LastWarnings(),
                  c.said ? QStringList{QStringLiteral("The resolution of %1 by %1 pixels per inch is beyond what the "
                                                      "PSD ResolutionInfo field holds: it was written as %2 by %2 "
                                                      "pixels per inch")
                                           .arg(QString::number(c.dpi, 'g', 12), QString::number(held, 'g', 12))}
                         : QStringList());
        PixelPlane back;
        shared_ptr<MetaData> backMeta(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, back, backMeta, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        const auto backStd = backMeta->GetSection("/STD");
        ASSERT_TRUE(backStd);
        EXPECT_NEAR(backStd->GetValue("XResolution").toDouble(), held, 1e-4 * std::min(1.0, held));
    }
}

// The EXIF RATIONAL fields of the JPEG and PSD writers hold 1 / (2^32 - 1)
// to 2^32 - 1; beyond, the nearest is written and the save says so (no
// file a reader takes gives such a value: through the library's save), read
// back with exiftool.
TEST(ResolutionFieldsExif, BeyondTheRationalFieldIsSaid)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    const struct {
        double dpi;
        const char* exif; // exiftool's EXIF:XResolution
        double written;   // 0: held, nothing said
    } cases[] = {{1.0 / 4294967295.0, "2.328306437e-10", 0},
                 {1e-12, "2.328306437e-10", 1.0 / 4294967295.0},
                 {4294967295.0, "4294967295", 0},
                 {1e10, "4294967295", 4294967295.0}};
    for (const char* suffix : {"jpg", "psd"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(suffix) + " " + std::to_string(c.dpi));
            PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                             DataStorage::ChannelType_u8, ISize(2, 2), ProfilePtr());
            shared_ptr<MetaData> metadata(new MetaData);
            auto& std = metadata->rwGetSection("/STD");
            if (!std)
                std.reset(new MetaDataSection);
            std->SetValue("XResolution", c.dpi);
            std->SetValue("YResolution", c.dpi);
            std->SetValue("ResolutionUnit", 2);
            std->SetValue("Author", QStringLiteral("R. Field")); // an EXIF block to write
            const QString path = dir->filePath(QStringLiteral("res.") + QLatin1String(suffix));
            QFile::remove(path);
            SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, metadata);
            ASSERT_TRUE(options);
            ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
            const QString said = QStringLiteral("The resolution of %1 by %1 pixels per inch is beyond what the EXIF "
                                                "XResolution and YResolution field holds: it was written as %2 by %2 "
                                                "pixels per inch")
                                     .arg(QString::number(c.dpi, 'g', 12), QString::number(c.written, 'g', 12));
            EXPECT_EQ(manager.LastWarnings().contains(said), c.written != 0)
                << manager.LastWarnings().join('\n').toStdString();
            const QString exif =
                QString::fromLatin1(runTool(QString::fromLatin1(kExiftool), {"-s3", "-EXIF:XResolution", path}));
            EXPECT_EQ(exif.trimmed(), QLatin1String(c.exif));
        }
    }
}

TEST(ResolutionFieldsWords, AreInEveryCatalogue)
{
    expectInEveryCatalogue({QStringLiteral("The resolution of %1 by %2 pixels per inch is beyond what the %3 field "
                                           "holds: it was written as %4 by %5 pixels per inch")});
}

} // namespace
