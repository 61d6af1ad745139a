// An EXIF value wider than the 16-bit field the standard gives its tag (an
// ISO of 70000, stored as a LONG), through `corvanta-host --convert` on a
// JPEG that ImageMagick writes and exiftool tags, with the entry's type and
// value edited: written on into JPEG and TIFF as the value it is (in a
// 32-bit field, as ImageMagick keeps it), never as its low 16 bits (4464).

#include "HostConvert.h"
#include "Tools.h"

using namespace FormatTests;

namespace {

// The byte order and the position of the ISO entry (0x8827) in a JPEG's
// EXIF: the TIFF header's position, the entry's; -1 when there is none.
struct ExifWideEntry {
    int tiff = -1, entry = -1;
    bool little = true;
};

unsigned exifWideNumber(const QByteArray& b, int at, int bytes, bool little)
{
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | uchar(b[at + (little ? bytes - 1 - i : i)]);
    return v;
}

void exifWidePut(QByteArray& b, int at, unsigned v, int bytes, bool little)
{
    for (int i = 0; i < bytes; ++i)
        b[at + (little ? i : bytes - 1 - i)] = char((v >> (8 * i)) & 0xFF);
}

ExifWideEntry exifWideFind(const QByteArray& jpeg, unsigned tag)
{
    ExifWideEntry e;
    const int exif = jpeg.indexOf(QByteArray("Exif\0\0", 6));
    if (exif < 0)
        return e;
    e.tiff = exif + 6;
    e.little = jpeg.mid(e.tiff, 2) == "II";
    std::vector<unsigned> directories{exifWideNumber(jpeg, e.tiff + 4, 4, e.little)};
    for (std::size_t d = 0; d < directories.size() && d < 4; ++d) {
        const int ifd = e.tiff + int(directories[d]);
        const unsigned n = exifWideNumber(jpeg, ifd, 2, e.little);
        for (unsigned i = 0; i < n; ++i) {
            const int at = ifd + 2 + 12 * int(i);
            const unsigned t = exifWideNumber(jpeg, at, 2, e.little);
            if (t == tag) {
                e.entry = at;
                return e;
            }
            if (t == 0x8769)
                directories.push_back(exifWideNumber(jpeg, at + 8, 4, e.little));
        }
    }
    return e;
}

QString exifWideIso(const QString& path)
{
    return QString::fromLatin1(runTool(QString::fromLatin1(kExiftool), {"-s3", "-ExifIFD:ISO", path})).trimmed();
}

struct ExifWideRow {
    const char* name;
    unsigned type; // the ISO entry's stored type (3 SHORT, 4 LONG)
    unsigned iso;
};

class ExifWideValues : public ::testing::TestWithParam<ExifWideRow>
{
};

TEST_P(ExifWideValues, ThroughTheProgram)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    const ExifWideRow& r = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString in = dir->filePath("in.jpg");
    bool ok = false;
    runTool(QString::fromLatin1(kConvert), {"-size", "8x8", "xc:rgb(200,100,50)", in}, &ok);
    ASSERT_TRUE(ok);
    runTool(QString::fromLatin1(kExiftool), {"-q", "-overwrite_original", "-ISO=7000", in}, &ok);
    ASSERT_TRUE(ok);
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const ExifWideEntry e = exifWideFind(bytes, 0x8827);
    ASSERT_GT(e.entry, 0);
    exifWidePut(bytes, e.entry + 2, r.type, 2, e.little);
    exifWidePut(bytes, e.entry + 8, 0, 4, e.little);
    exifWidePut(bytes, e.entry + 8, r.iso, r.type == 3 ? 2 : 4, e.little);
    f.seek(0);
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(exifWideIso(in), QString::number(r.iso));

    for (const char* suffix : {"jpg", "tif"}) {
        SCOPED_TRACE(suffix);
        const QString out = dir->filePath(QStringLiteral("out.") + QLatin1String(suffix));
        const HostConvert got = hostConvert(in, out);
        EXPECT_EQ(got.status, 0) << got.said.toStdString();
        EXPECT_TRUE(got.said.isEmpty()) << got.said.toStdString();
        EXPECT_EQ(exifWideIso(out), QString::number(r.iso));
    }
    // ImageMagick reads the same value from the file it was given
    const QString magick = QString::fromLatin1(
        runTool(QStringLiteral("/usr/bin/identify"), {"-format", "%[EXIF:PhotographicSensitivity]", in}));
    EXPECT_EQ(magick.trimmed(), QString::number(r.iso));
}

INSTANTIATE_TEST_SUITE_P(Iso, ExifWideValues,
    ::testing::Values(ExifWideRow{"short_7000", 3, 7000}, ExifWideRow{"short_65535", 3, 65535},
        ExifWideRow{"long_65535", 4, 65535}, ExifWideRow{"long_65536", 4, 65536}, ExifWideRow{"long_70000", 4, 70000},
        ExifWideRow{"long_4294967295", 4, 4294967295u}),
    [](const ::testing::TestParamInfo<ExifWideRow>& info) { return std::string(info.param.name); });

} // namespace
