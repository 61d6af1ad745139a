// BMP files of ImageMagick's writer with one field edited or cut: pixel
// data said to start inside the headers are refused, a last row cut before
// its pixels end is loaded and said damaged (a cut in its padding alone loses
// nothing), colour indices beyond a short palette are said corrupt. Beside
// each row, ImageMagick's own verdict on the same bytes.

#include "Tools.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/bmp/FileFormatBMP.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace FormatTests;

namespace {

void bmpDamagePutLe32(QByteArray& b, int at, std::uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// A picture written by ImageMagick: `args` between the size and the output.
QByteArray bmpDamageMagickFile(const QTemporaryDir& dir, const QString& name, const QStringList& args)
{
    const QString path = dir.filePath(name);
    bool ok = false;
    runTool(QString::fromLatin1(kConvert), QStringList{"-size", "5x3"} << args << ("BMP3:" + path), &ok);
    QFile f(path);
    if (!ok || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// ImageMagick's verdict on `bytes`: true when it reads them without a word.
bool bmpDamageMagickSilent(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("verdict.bmp");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    QProcess p;
    p.start(QString::fromLatin1(kConvert), {path, dir.filePath("verdict.png")});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && p.readAllStandardError().trimmed().isEmpty();
}

struct BmpDamageLoaded {
    bool ok = false;
    QString error, damaged, corrupt;
};

BmpDamageLoaded bmpDamageLoad(QByteArray bytes)
{
    BmpDamageLoaded r;
    FileFormatBMP format;
    QBuffer buffer(&bytes);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    r.ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    if (!r.ok) {
        r.error = format.ErrorText();
        return r;
    }
    if (const auto hints = metadata->GetSection("/TMP/FileHints")) {
        r.damaged = hints->GetValue(kDamaged).toString();
        r.corrupt = hints->GetValue(kCorruptData).toString();
    }
    return r;
}

struct BmpDamageRow {
    const char* name;
    QStringList magick;                   // how ImageMagick draws the 5 x 3 picture
    std::function<void(QByteArray&)> edit; // the damage
    bool loads;
    const char* error;   // the refusal's words (a part of them)
    const char* damaged; // the "Damaged" hint, empty for none
    const char* corrupt; // the "CorruptData" hint, empty for none
    bool magickSilent;   // ImageMagick reads the damaged bytes without a word
};

// 24 bits: rows of 15 pixel bytes and one byte of padding, the pixel data at
// 54 after a 40-byte header.
const QStringList kBmpDamageTrueColour{"gradient:red-blue", "-type", "truecolor"};
// 1 bit: a palette of two entries at 54 (black, white), the pixel data at 62,
// two black pixels on white.
const QStringList kBmpDamageTwoColours{"xc:white", "-fill", "black", "-draw", "point 1,1", "-draw", "point 3,0", "-type",
                               "bilevel"};

class BmpDamageRows : public ::testing::TestWithParam<BmpDamageRow>
{
};

TEST_P(BmpDamageRows, AsTheFileSays)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const BmpDamageRow& r = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QByteArray bytes = bmpDamageMagickFile(*dir, "sound.bmp", r.magick);
    ASSERT_GT(bytes.size(), 54);
    const BmpDamageLoaded sound = bmpDamageLoad(bytes);
    ASSERT_TRUE(sound.ok) << sound.error.toStdString();
    EXPECT_TRUE(sound.damaged.isEmpty() && sound.corrupt.isEmpty()) << r.name;

    r.edit(bytes);
    const BmpDamageLoaded got = bmpDamageLoad(bytes);
    EXPECT_EQ(got.ok, r.loads) << r.name << ": " << got.error.toStdString();
    EXPECT_TRUE(got.error.contains(QLatin1String(r.error))) << r.name << ": " << got.error.toStdString();
    EXPECT_EQ(got.damaged.isEmpty(), !*r.damaged) << r.name << ": " << got.damaged.toStdString();
    EXPECT_TRUE(got.damaged.contains(QLatin1String(r.damaged))) << r.name;
    EXPECT_EQ(got.corrupt.isEmpty(), !*r.corrupt) << r.name << ": " << got.corrupt.toStdString();
    EXPECT_TRUE(got.corrupt.contains(QLatin1String(r.corrupt))) << r.name;
    EXPECT_EQ(bmpDamageMagickSilent(*dir, bytes), r.magickSilent) << r.name;
}

std::function<void(QByteArray&)> bmpDamagePixelOffset(std::uint32_t at)
{
    return [at](QByteArray& b) { bmpDamagePutLe32(b, 10, at); };
}

std::function<void(QByteArray&)> bmpDamageCut(int bytes)
{
    return [bytes](QByteArray& b) { b.chop(bytes); };
}

// The two-colour picture's palette made one entry long (its second entry
// still there, no longer counted): the pixels of index 1 lie beyond it.
void bmpDamageOneEntryPalette(QByteArray& b)
{
    bmpDamagePutLe32(b, 46, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, BmpDamageRows,
    ::testing::Values(
        // The pixel data's offset: inside the file header, inside the info
        // header (its last byte: ImageMagick reads the rows one byte early),
        // at its end (sound), one past it (the last row loses its padding
        // byte only) and two past it (the last row loses a pixel byte).
        BmpDamageRow { "offset0", kBmpDamageTrueColour, bmpDamagePixelOffset(0), false,
                    "its pixel data start at byte 0, inside its headers, which end at byte 54", "", "", false },
        BmpDamageRow { "offset13", kBmpDamageTrueColour, bmpDamagePixelOffset(13), false, "start at byte 13", "", "", false },
        BmpDamageRow { "offset53", kBmpDamageTrueColour, bmpDamagePixelOffset(53), false, "start at byte 53", "", "", true },
        BmpDamageRow { "offset54", kBmpDamageTrueColour, bmpDamagePixelOffset(54), true, "", "", "", true },
        BmpDamageRow { "offset55", kBmpDamageTrueColour, bmpDamagePixelOffset(55), true, "", "", "", false },
        BmpDamageRow { "offset56", kBmpDamageTrueColour, bmpDamagePixelOffset(56), true, "", "its last row is cut short", "", false },
        // Cut short: its padding byte only (no pixel lost), into its pixels
        // by one byte, by half the row (the least the reader still takes).
        BmpDamageRow { "cutPadding", kBmpDamageTrueColour, bmpDamageCut(1), true, "", "", "", false },
        BmpDamageRow { "cutOnePixelByte", kBmpDamageTrueColour, bmpDamageCut(2), true, "", "its last row is cut short", "", false },
        BmpDamageRow { "cutHalfRow", kBmpDamageTrueColour, bmpDamageCut(8), true, "", "its last row is cut short", "", false },
        BmpDamageRow { "cutPastHalf", kBmpDamageTrueColour, bmpDamageCut(9), false, "", "", "", false },
        // A palette shorter than the indices that address it.
        BmpDamageRow { "paletteOfTwo", kBmpDamageTwoColours, [](QByteArray&) {}, true, "", "", "", true },
        BmpDamageRow { "paletteOfOne", kBmpDamageTwoColours, bmpDamageOneEntryPalette, true, "",
                    "", "colour indices beyond the 1 entries of the palette, up to 1", false }),
    [](const ::testing::TestParamInfo<BmpDamageRow>& info) { return std::string(info.param.name); });

TEST(BmpDamage, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue({QStringLiteral("its pixel data start at byte %1, inside its headers, which end at byte %2"),
                            QStringLiteral("The file ends before the image is complete (its last row is cut short)")});
}

} // namespace
