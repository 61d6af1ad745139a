// PNG files whose pixels libpng reads whole while it sets a chunk or part of
// one aside: a palette with more entries than the bit depth addresses
// (libpng keeps the first 2^depth), an iCCP chunk with a compression method
// other than deflate or a failed CRC (libpng warns and drops the profile).
// Made byte by byte with zlib, on disk, through `corvanta-host --convert`:
// the pixels are ImageMagick's for the same file, and what was set aside is
// said; a palette whose length is no whole count of entries stays refused,
// as libpng refuses it.

#include "HostConvert.h"
#include "PngChunks.h"
#include "Tools.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <zlib.h>

#include <memory>
#include <string>

using namespace FormatTests;

namespace {

QByteArray setAsideDeflated(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
             uLong(raw.size()));
    out.truncate(int(size));
    return out;
}

// n palette entries, no two alike: (i * 53, i * 101, i * 29 + 7) mod 256.
QByteArray palette(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char((i * 53) & 0xFF)).append(char((i * 101) & 0xFF)).append(char((i * 29 + 7) & 0xFF));
    return b;
}

QByteArray pngOf(int w, int h, int depth, int colorType, const QByteArray& middle, const QByteArray& rows)
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + ihdr(quint32(w), quint32(h), depth, colorType) + middle +
           chunk("IDAT", setAsideDeflated(rows)) + chunk("IEND", {});
}

// The bytes of an RGB profile (icc-profiles-free).
QByteArray someProfile()
{
    QFile f(QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray iccpChunk(const QByteArray& profile, char method, bool crcRight)
{
    QByteArray c = chunk("iCCP", QByteArray("Some RGB\0", 9) + QByteArray(1, method) + setAsideDeflated(profile));
    if (!crcRight)
        c[c.size() - 1] = char(c[c.size() - 1] ^ 1);
    return c;
}

struct SetAsideRow {
    const char* name;
    int width, height, depth, colorType;
    int paletteEntries; // 0: none
    const char* rows;   // hex, each row with its filter byte
    int iccp;           // 0 none, 1 method 1, 2 CRC wrong, 3 sound
    const char* said;   // what is said after "The file is damaged (", null: nothing
};

class PngSetAsideChunks : public ::testing::TestWithParam<SetAsideRow>
{
};

TEST_P(PngSetAsideChunks, PixelsAsImageMagickReadsThemAndTheChunkSaid)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const SetAsideRow& r = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QByteArray middle;
    if (r.iccp) {
        const QByteArray profile = someProfile();
        ASSERT_GT(profile.size(), 128);
        middle += iccpChunk(profile, r.iccp == 1 ? '\1' : '\0', r.iccp != 2);
    }
    if (r.paletteEntries)
        middle += chunk("PLTE", palette(r.paletteEntries));
    const QString in = dir->filePath(QStringLiteral("set-aside.png"));
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray bytes = pngOf(r.width, r.height, r.depth, r.colorType, middle, QByteArray::fromHex(r.rows));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    bool ok = false;
    runTool(QString::fromLatin1(kConvert), {in, QStringLiteral("-depth"), QStringLiteral("8"),
                                            QStringLiteral("PNG24:") + dir->filePath(QStringLiteral("magick.png"))},
            &ok);
    ASSERT_TRUE(ok);
    const QImage magick(dir->filePath(QStringLiteral("magick.png")));
    ASSERT_EQ(magick.size(), QSize(r.width, r.height));

    const HostConvert got = hostConvert(in, dir->filePath(QStringLiteral("ours.png")));
    EXPECT_EQ(got.status, 0) << got.said.toStdString();
    ASSERT_EQ(got.written.size(), QSize(r.width, r.height)) << got.said.toStdString();
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            EXPECT_EQ(QColor(got.written.pixel(x, y)).name().toStdString(),
                      QColor(magick.pixel(x, y)).name().toStdString())
                << r.name << " at " << x << ", " << y;
        }
    }
    if (r.said) {
        const QString words = QStringLiteral("set-aside.png is damaged: The file is damaged (%1); converting it as read")
                                  .arg(QString::fromUtf8(r.said));
        EXPECT_TRUE(got.said.contains(words)) << r.name << ": " << got.said.toStdString();
    } else {
        EXPECT_TRUE(got.said.isEmpty()) << r.name << ": " << got.said.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngSetAsideChunks,
    ::testing::Values(
        // indexes 0 1 2 3 / 3 2 1 0
        SetAsideRow{"palette2_sound", 4, 2, 2, 3, 4, "001b 00e4", 0, nullptr},
        SetAsideRow{"palette2_of_5", 4, 2, 2, 3, 5, "001b 00e4", 0,
                    "the 'PLTE' chunk has 5 entries, more than the 4 of a 2-bit picture: the entries past the first 4 "
                    "were not used"},
        SetAsideRow{"palette2_of_256", 4, 2, 2, 3, 256, "001b 00e4", 0,
                    "the 'PLTE' chunk has 256 entries, more than the 4 of a 2-bit picture: the entries past the first "
                    "4 were not used"},
        SetAsideRow{"palette1_of_3", 4, 1, 1, 3, 3, "00a0", 0,
                    "the 'PLTE' chunk has 3 entries, more than the 2 of a 1-bit picture: the entries past the first 2 "
                    "were not used"},
        SetAsideRow{"palette1_of_256", 4, 1, 1, 3, 256, "0050", 0,
                    "the 'PLTE' chunk has 256 entries, more than the 2 of a 1-bit picture: the entries past the first "
                    "2 were not used"},
        SetAsideRow{"palette4_of_16", 4, 1, 4, 3, 16, "00012f", 0, nullptr},
        SetAsideRow{"palette4_of_17", 4, 1, 4, 3, 17, "00012f", 0,
                    "the 'PLTE' chunk has 17 entries, more than the 16 of a 4-bit picture: the entries past the first "
                    "16 were not used"},
        SetAsideRow{"palette8_of_256", 2, 1, 8, 3, 256, "0000ff", 0, nullptr},
        SetAsideRow{"iccp_method_1", 2, 1, 8, 2, 0, "00c81e280adc1e", 1,
                    "the 'iCCP' chunk's compression method 1 is unknown: the colour profile was not used"},
        SetAsideRow{"iccp_crc_wrong", 2, 1, 8, 2, 0, "00c81e280adc1e", 2,
                    "the 'iCCP' chunk fails its CRC check: the colour profile was not used"},
        SetAsideRow{"iccp_method_1_grey", 2, 1, 8, 0, 0, "00107f", 1,
                    "the 'iCCP' chunk's compression method 1 is unknown: the colour profile was not used"},
        SetAsideRow{"iccp_method_1_palette_of_5", 4, 1, 2, 3, 5, "001b", 1,
                    "the 'PLTE' chunk has 5 entries, more than the 4 of a 2-bit picture: the entries past the first 4 "
                    "were not used; the 'iCCP' chunk's compression method 1 is unknown: the colour profile was not "
                    "used"}),
    [](const ::testing::TestParamInfo<SetAsideRow>& info) { return std::string(info.param.name); });

// A palette of a length no count of entries gives, or of more than 256
// entries: refused, as libpng refuses it ("PLTE: invalid").
TEST(PngSetAsideChunks, PaletteOfNoWholeCountStaysRefused)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const int length : {7, 771}) {
        SCOPED_TRACE(length);
        const QString in = dir->filePath(QStringLiteral("bad-palette.png"));
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngOf(4, 1, 2, 3, chunk("PLTE", palette(257).left(length)), QByteArray::fromHex("001b")));
        f.close();
        const HostConvert got = hostConvert(in, dir->filePath(QStringLiteral("ours.png")));
        EXPECT_NE(got.status, 0);
        EXPECT_TRUE(got.written.isNull());
        EXPECT_TRUE(got.said.contains(QLatin1String("Invalid palette size!"))) << got.said.toStdString();
    }
}

TEST(PngSetAsideChunks, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue(
        {QStringLiteral("the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the "
                        "first %3 were not used"),
         QStringLiteral("the '%1' chunk's compression method %2 is unknown: %3 was not used")});
}

} // namespace
