// The PNG reader's structure: the chunk directory and its messages, the
// colour classification (grey-ramp palettes), transparency and background,
// resolution and time, the colour descriptions (iCCP, sRGB, cHRM with
// gAMA), reduced reads, previews and thumbnails of every colour type.

#include "cmm/CIE.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/QImageBridge.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/formats/png/PngFileStruct.h"
#include "PngChunks.h"
#include "Tools.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zlib.h>

#include <array>
#include <cmath>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Gives a whole zlib stream: a two-byte header, the deflated data and a four-byte Adler-32 at the
// end. Tests below cut or alter those last four bytes.
QByteArray zlibOf(const QByteArray& raw)
{
    // `size` goes in as the room available and comes out as the bytes written; without the
    // truncate the stream would be followed by zeros.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
             uLong(raw.size()));
    out.truncate(int(size));
    return out;
}

// Built byte by byte, so the result does not depend on the machine's byte order. Bits above the
// low 16 are dropped.
QByteArray be16(unsigned v)
{
    return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v));
}

// The high half comes first: be32(2835) gives 00 00 0B 13.
QByteArray be32(quint32 v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A whole file: signature, IHDR, `middle`, the rows (each with filter byte
// 0) deflated into one IDAT, IEND.
QByteArray pngFile(quint32 w, quint32 h, int depth, int colorType, const QByteArray& middle, const QByteArray& rows)
{
    // Lengths are not checked against the header, so the caller must pass `rows` that fit w, h,
    // depth and colour type, filter bytes included. The file is not interlaced, as ihdr() defaults
    // to 0.
    return kPngSignature + ihdr(w, h, depth, colorType) + middle + chunk("IDAT", zlibOf(rows)) + chunk("IEND", {});
}

// What one load gives back, kept after the buffer and the format object are gone.
struct Loaded {
    bool ok = false;
    QString error;
    PixelPlane plane;
    ProfilePtr profile;
    // Created before the load so that the tests can look up its sections afterwards.
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
};

// Loads a file from memory through FileFormatPNG. The bytes are copied because QBuffer needs a
// modifiable array; buffer and copy live only for this call. The error text is taken whether or
// not the load succeeded.
Loaded loadBytes(const QByteArray& bytes)
{
    Loaded r;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FileFormatPNG format;
    r.ok = format.LoadPlane(&buffer, r.plane, r.profile, r.metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    return r;
}

// The plane's samples as numbers, pixel by pixel and in `order` within each. A 16-bit grey and
// alpha pixel gives two numbers, such as 0x1234 and 0, so expectations can be written without
// regard to bytes.
std::vector<unsigned> values(const PixelPlane& plane, std::vector<Channel> order)
{
    // One width serves all channels asked for, alpha too, and is taken from the colour channels.
    const int bytes = plane.colorChannelType() == DataStorage::ChannelType_u16 ? 2 : 1;
    const auto s = samples(plane, order, bytes);
    std::vector<unsigned> out;
    // `s` holds bytes, so a 16-bit plane is walked two at a time, each pair read in host byte
    // order.
    for (std::size_t i = 0; i < s.size(); i += std::size_t(bytes))
        out.push_back(bytes == 1 ? s[i] : *reinterpret_cast<const std::uint16_t*>(&s[i]));
    return out;
}

// ---- chunk directory and header

TEST(PngChunkStream, HeaderAndDirectoryMessages)
{
    // The data of a 1 x 1 grey picture of 8 bits: filter byte 0 and one sample. Most cases reuse
    // it, also with headers it does not fit, as these are to be refused for the header.
    const QByteArray row = QByteArray("\0\x10", 2);
    const QByteArray idat = chunk("IDAT", zlibOf(row));
    const QByteArray iend = chunk("IEND", {});
    // Each case takes a small file and breaks one rule. A capital first letter makes a chunk type
    // critical, so "ABCD" and "AbCd" are refused and "zzZz" is passed over. 771 bytes of palette
    // are 257 entries, one above the limit; 9 bytes are three entries where 1 bit addresses two; 7
    // bytes are no whole number of entries. In "checkValueWrong" chunk() computes the CRC over the
    // altered stream, so only zlib can notice.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error; // null: loads
    } cases[] = {
        {"noDataNoEnd", kPngSignature + ihdr(1, 1, 8, 0), "Missing 'IDAT' chunk!"},
        {"dataNoEnd", kPngSignature + ihdr(1, 1, 8, 0) + idat, "Missing 'IEND' chunk!"},
        // the PNG standard's chunk rules (pngcheck agrees, PngChunkRules)
        {"chunkBeforeHeader", kPngSignature + chunk("tEXt", QByteArray("a\0b", 3)) + ihdr(1, 1, 8, 0) + idat + iend,
         "The 'IHDR' chunk must come first!"},
        {"dataBeforeHeader", kPngSignature + idat + ihdr(1, 1, 8, 0) + idat + iend,
         "The 'IHDR' chunk must come first!"},
        {"appleHeaderFirst", kPngSignature + chunk("CgBI", QByteArray(4, '\0')) + chunk("tEXt", QByteArray("a\0b", 3))
             + ihdr(1, 1, 8, 0) + idat + iend,
         "The 'IHDR' chunk must come first!"},
        {"secondHeader", kPngSignature + ihdr(1, 1, 8, 0) + ihdr(1, 1, 8, 0) + idat + iend, "Duplicate 'IHDR' chunk!"},
        {"secondHeaderAfterData", kPngSignature + ihdr(1, 1, 8, 0) + idat + ihdr(2, 2, 8, 0) + iend,
         "Duplicate 'IHDR' chunk!"},
        {"unknownCritical", kPngSignature + ihdr(1, 1, 8, 0) + chunk("ABCD", "x") + idat + iend,
         "Unknown critical chunk 'ABCD'!"},
        {"unknownCriticalPrivate", kPngSignature + ihdr(1, 1, 8, 0) + idat + chunk("AbCd", "x") + iend,
         "Unknown critical chunk 'AbCd'!"},
        {"digitInType", kPngSignature + ihdr(1, 1, 8, 0) + chunk("ab1d", "x") + idat + iend, "Invalid chunk type!"},
        {"spaceInType", kPngSignature + ihdr(1, 1, 8, 0) + chunk("tEX ", "x") + idat + iend, "Invalid chunk type!"},
        {"highByteInType", kPngSignature + ihdr(1, 1, 8, 0) + chunk("t\xC5Xt", "x") + idat + iend,
         "Invalid chunk type!"},
        {"unknownAncillaryLoads", kPngSignature + ihdr(1, 1, 8, 0) + chunk("zzZz", "x") + idat + iend, nullptr},
        {"chunksAfterEndUnseen", kPngSignature + ihdr(1, 1, 8, 0) + idat + iend + QByteArray("garbage"), nullptr},
        {"zeroWidth", kPngSignature + ihdr(0, 1, 8, 0) + idat + iend, "Image width is zero!"},
        {"zeroHeight", kPngSignature + ihdr(1, 0, 8, 0) + idat + iend, "Image height is zero!"},
        {"depth3", kPngSignature + ihdr(1, 1, 3, 0) + idat + iend, "Invalid bit depth!"},
        {"rgbAt4Bits", kPngSignature + ihdr(1, 1, 4, 2) + idat + iend, "Invalid bit depth!"},
        {"paletteAt16Bits", kPngSignature + ihdr(1, 1, 16, 3) + idat + iend, "Invalid bit depth!"},
        {"colorType5", kPngSignature + ihdr(1, 1, 8, 5) + idat + iend, "Invalid color type!"},
        {"interlace2", kPngSignature + ihdr(1, 1, 8, 0, 2) + idat + iend, "Unknown interlace method!"},
        {"longHeader", kPngSignature + chunk("IHDR", QByteArray(14, '\1')) + idat + iend, "Damaged file!"},
        {"paletteTooLong", kPngSignature + ihdr(1, 1, 8, 3) + chunk("PLTE", QByteArray(771, '\0')) + idat + iend,
         "Invalid palette size!"},
        // entries past those the bit depth addresses are left out, the
        // picture read (PngSetAsideChunks)
        {"paletteBeyondDepth", kPngSignature + ihdr(1, 1, 1, 3) + chunk("PLTE", QByteArray(9, '\0')) + idat + iend,
         nullptr},
        {"paletteNotWholeEntries", kPngSignature + ihdr(1, 1, 1, 3) + chunk("PLTE", QByteArray(7, '\0')) + idat + iend,
         "Invalid palette size!"},
        // the data ends after two of three rows
        {"rowsMissing", kPngSignature + ihdr(1, 3, 8, 0) + chunk("IDAT", zlibOf(QByteArray("\0\1\0\2", 4))) + iend,
         "Corrupt PNG file: image data too short"},
        // the profile left out, the picture read (PngSetAsideChunks)
        {"iccpMethod1",
         kPngSignature + ihdr(1, 1, 8, 0) + chunk("iCCP", QByteArray("p\0\1xx", 5)) + idat + iend, nullptr},
        // a row's filter type: 0 to 4 (Paeth, the last, loads), beyond that
        // refused as libpng refuses it (pngcheck: "invalid IDAT row-filter type")
        {"filter4", kPngSignature + ihdr(1, 1, 8, 0) + chunk("IDAT", zlibOf(QByteArray("\4\x10", 2))) + iend, nullptr},
        {"filter5", kPngSignature + ihdr(1, 1, 8, 0) + chunk("IDAT", zlibOf(QByteArray("\5\x10", 2))) + iend,
         "Corrupt PNG file: a row of the image data has the unknown filter type 5"},
        {"filter255", kPngSignature + ihdr(1, 1, 8, 0) + chunk("IDAT", zlibOf(QByteArray("\xff\x10", 2))) + iend,
         "Corrupt PNG file: a row of the image data has the unknown filter type 255"},
        {"filter5Depth16",
         kPngSignature + ihdr(1, 1, 16, 0) + chunk("IDAT", zlibOf(QByteArray("\5\x10\x20", 3))) + iend,
         "Corrupt PNG file: a row of the image data has the unknown filter type 5"},
        // the second row of three, after a sound first one
        {"filter5SecondRow",
         kPngSignature + ihdr(1, 3, 8, 0) + chunk("IDAT", zlibOf(QByteArray("\0\1\6\2\0\3", 6))) + iend,
         "Corrupt PNG file: a row of the image data has the unknown filter type 6"},
        // the zlib check value (Adler-32) wrong, the chunk's CRC right
        {"checkValueWrong",
         kPngSignature + ihdr(1, 1, 8, 0) +
             chunk("IDAT", zlibOf(row).left(zlibOf(row).size() - 1) +
                               QByteArray(1, char(zlibOf(row).at(zlibOf(row).size() - 1) ^ 1))) +
             iend,
         "incorrect data check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = loadBytes(c.bytes);
        // A null `error` expects success; otherwise the load must fail with exactly that text, so
        // a file refused for another reason fails the case.
        EXPECT_EQ(r.ok, c.error == nullptr) << r.error.toStdString();
        if (c.error) {
            EXPECT_EQ(r.error.toStdString(), c.error);
        }
    }
}

// A palette counts as grey when its entries are the even grey steps of its depth: 0, 0x55, 0xAA,
// 0xFF for 2 bits (255 / 3 = 85) and 0, 0xFF for 1 bit. Fewer entries than the depth allows still
// count. One level off, or an sRGB chunk, keeps the picture in colour.
TEST(PngChunkStream, GreyRampPalettesReadAsGrey)
{
    const QByteArray srgb = chunk("sRGB", QByteArray(1, '\0'));
    // In "offByOne" only the blue of the third entry differs, 0xAB for 0xAA. The pixels do not use
    // that entry, so the whole palette decides and not the colours met.
    const struct {
        const char* name;
        int depth;
        QByteArray palette;
        QByteArray middle;
        bool grey;
    } cases[] = {
        {"ramp2", 2, QByteArray("\0\0\0\x55\x55\x55\xaa\xaa\xaa\xff\xff\xff", 12), {}, true},
        {"ramp1", 1, QByteArray("\0\0\0\xff\xff\xff", 6), {}, true},
        {"shortRamp2", 2, QByteArray("\0\0\0\x55\x55\x55", 6), {}, true},
        {"offByOne", 2, QByteArray("\0\0\0\x55\x55\x55\xaa\xaa\xab\xff\xff\xff", 12), {}, false},
        {"rampWithSrgb", 2, QByteArray("\0\0\0\x55\x55\x55\xaa\xaa\xaa\xff\xff\xff", 12), srgb, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // one row of two pixels: indexes 1 and 0
        const QByteArray row = c.depth == 2 ? QByteArray("\0\x40", 2) : QByteArray("\0\x80", 2);
        // Index 1 in the top bits is 0x40 at 2 bits a pixel and 0x80 at 1 bit; index 0 follows.
        const Loaded r = loadBytes(pngFile(2, 1, c.depth, 3, chunk("PLTE", c.palette) + c.middle, row));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.plane.hasChannel(DataStorage::chGray), c.grey);
        // The level of entry 1, which the first pixel uses. It is the same for a picture read as
        // grey and one read as colour.
        const unsigned first = c.depth == 2 ? 0x55 : 0xff;
        // Red alone is enough for a picture kept in colour, since entries 0 and 1 have equal red,
        // green and blue in every case.
        const Channel colour = c.grey ? DataStorage::chGray : DataStorage::chRed;
        EXPECT_EQ(values(r.plane, {colour, DataStorage::chAlpha}), (std::vector<unsigned>{first, 255, 0, 255}));
    }
}

TEST(PngChunkStream, ResolutionAndTime)
{
    // pHYs counts pixels per metre when its unit byte is 1: 2835 * 0.0254 = 72.009 dpi. With unit
    // 0 it gives only a pixel shape, and then, as with a zero or a short chunk, 72 is reported.
    // The time bytes 02 1D 0D 2D 07 are month 2, day 29, 13:45:07; the reader keeps them as local
    // time, without a shift.
    const struct {
        const char* name;
        QByteArray middle;
        double dpi;
        QDateTime time; // invalid: no entry
    } cases[] = {
        {"metres", chunk("pHYs", be32(2835) + be32(2835) + QByteArray(1, '\1')), 72.009, {}},
        {"aspectOnly", chunk("pHYs", be32(2835) + be32(2835) + QByteArray(1, '\0')), 72.0, {}},
        {"zero", chunk("pHYs", be32(0) + be32(2835) + QByteArray(1, '\1')), 72.0, {}},
        {"shortPhys", chunk("pHYs", be32(2835) + be32(2835)), 72.0, {}},
        {"time", chunk("tIME", be16(2024) + QByteArray("\x02\x1d\x0d\x2d\x07", 5)), 72.0,
         QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7), Qt::LocalTime)},
        {"month13", chunk("tIME", be16(2024) + QByteArray("\x0d\x01\x00\x00\x00", 5)), 72.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = loadBytes(pngFile(1, 1, 8, 0, c.middle, QByteArray("\0\x10", 2)));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto std = r.metadata->GetSection("/STD");
        ASSERT_TRUE(bool(std));
        // The resolution entry exists in each case, also where the chunk is not used. The narrow
        // tolerance requires the conversion to be unrounded: 72.009, not 72 or 72.01.
        EXPECT_NEAR(std->GetValue("XResolution").toDouble(), c.dpi, 1e-9);
        EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 2);
        // The section may be absent as a whole when no time was read, so it is tested before its
        // entry is looked up.
        const auto ifd0 = r.metadata->GetSection("/TMP/IFD0");
        if (c.time.isValid()) {
            ASSERT_TRUE(bool(ifd0));
            EXPECT_EQ(ifd0->GetValue("DateTime").toDateTime(), c.time);
        } else {
            EXPECT_FALSE(ifd0 && ifd0->GetValue("DateTime").isValid());
        }
        // The hints section exists for sound files too; the damage tests below rely on this.
        const auto hints = r.metadata->GetSection("/TMP/FileHints");
        ASSERT_TRUE(bool(hints));
        EXPECT_EQ(hints->GetValue("FileFormat").toString(), QStringLiteral("PNG"));
    }
}

// ---- transparency and background

TEST(PngSampleConversion, TransparencyAndBackground)
{
    // Three entries in which all nine values differ, so a wrong entry or channel shows in the
    // samples.
    const QByteArray plte = chunk("PLTE", QByteArray("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9));
    // The last byte is part of the CRC, so the key itself is intact and only the check can reject
    // it.
    QByteArray badTrns = chunk("tRNS", be16(5));
    badTrns[badTrns.size() - 1] = char(badTrns[badTrns.size() - 1] ^ 1);
    // Each case is one row of two pixels. `expect` lists both pixels in `order` at the plane's
    // width: 4-bit levels appear times 17 (5 gives 85, 10 gives 170). The second pixel usually
    // lies next to the key, differing in one channel or one byte: 0x0034 has the low byte of the
    // key 0x1234, so a comparison on that byte alone would make it transparent.
    const struct {
        const char* name;
        int depth, colorType;
        QByteArray middle, row;
        std::vector<Channel> order;
        std::vector<unsigned> expect;
    } cases[] = {
        // 4-bit grey 5 and 6: the key 5 (stored as 85) is transparent ...
        {"grey4Key", 4, 0, chunk("tRNS", be16(5)), QByteArray("\0\x56", 2),
         {DataStorage::chGray, DataStorage::chAlpha}, {85, 0, 102, 255}},
        // ... and with a background of 10 it becomes 170, opaque
        {"grey4KeyBackground", 4, 0, chunk("tRNS", be16(5)) + chunk("bKGD", be16(10)), QByteArray("\0\x56", 2),
         {DataStorage::chGray, DataStorage::chAlpha}, {170, 255, 102, 255}},
        {"rgb8Key", 8, 2, chunk("tRNS", be16(1) + be16(2) + be16(3)), QByteArray("\0\1\2\3\1\2\4", 7),
         {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha},
         {1, 2, 3, 0, 1, 2, 4, 255}},
        {"rgb8KeyBackground", 8, 2, chunk("tRNS", be16(1) + be16(2) + be16(3)) + chunk("bKGD", be16(9) + be16(8) + be16(7)),
         QByteArray("\0\1\2\3\1\2\4", 7),
         {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha},
         {9, 8, 7, 255, 1, 2, 4, 255}},
        // a 16-bit key is compared on all 16 bits
        {"grey16Key", 16, 0, chunk("tRNS", be16(0x1234)), QByteArray("\0\x12\x34\x00\x34", 5),
         {DataStorage::chGray, DataStorage::chAlpha}, {0x1234, 0, 0x34, 65535}},
        // palette alpha shorter than the palette: the entries beyond are opaque
        {"paletteShortAlpha", 8, 3, plte + chunk("tRNS", QByteArray(1, '\x20')), QByteArray("\0\0\2", 3),
         {DataStorage::chRed, DataStorage::chAlpha}, {0x10, 0x20, 0x70, 255}},
        {"paletteNoAlpha", 8, 3, plte, QByteArray("\0\0\2", 3), {DataStorage::chRed, DataStorage::chAlpha},
         {0x10, 255, 0x70, 255}},
        // the palette's background index plays no part
        {"paletteBackground", 8, 3, plte + chunk("bKGD", QByteArray(1, '\1')), QByteArray("\0\0\2", 3),
         {DataStorage::chRed, DataStorage::chAlpha}, {0x10, 255, 0x70, 255}},
        // a tRNS chunk with a wrong CRC is not used
        {"badCrcKey", 8, 0, badTrns, QByteArray("\0\5\6", 3), {DataStorage::chGray, DataStorage::chAlpha},
         {5, 255, 6, 255}},
        // grey with alpha ignores tRNS
        {"greyAlphaIgnoresKey", 8, 4, chunk("tRNS", be16(5)), QByteArray("\0\5\x80\6\x40", 5),
         {DataStorage::chGray, DataStorage::chAlpha}, {5, 0x80, 6, 0x40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = loadBytes(pngFile(2, 1, c.depth, c.colorType, c.middle, c.row));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // Colour and alpha are compared together, because a background both replaces the colour of
        // a keyed pixel and makes it opaque.
        EXPECT_EQ(values(r.plane, c.order), c.expect);
    }
}

// ---- damaged chunks

namespace {

// The translations of the library's catalogue for `language` in context
// "FileFormat", by source text.
QMap<QString, QString> pngCatalogue(const char* language)
{
    // Walks the .ts file once. In Qt's format a context's <name> stands before its messages, and
    // in each message <source> before <translation>, so the last name and source read belong to
    // the translation at hand. A source text met again replaces the earlier entry.
    QMap<QString, QString> catalogue;
    // A failed open is only an EXPECT, as a function that returns a value cannot use ASSERT; the
    // empty result then fails the caller's contains() check.
    QFile file(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/translations/nuvellib_%1.ts").arg(language));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        // readElementText() runs to the closing tag and, by default, raises an error on a child
        // element. A translation with plural forms in the "FileFormat" context would therefore end
        // the loop and show in hasError() below.
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && context == QLatin1String("FileFormat"))
            catalogue.insert(source, xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return catalogue;
}

} // namespace

// The texts of the damaged chunks are translated in the eight catalogues of the
// library (context "FileFormat"), with their numbers.
TEST(PngChunkDamage, TheTextsAreInEveryCatalogue)
{
    // These are catalogue keys: they must equal the source texts letter for letter, placeholders
    // included, so a reworded message has to be changed here and in all eight catalogues.
    const QStringList texts = {
        QStringLiteral("the resolution"),
        QStringLiteral("the transparency"),
        QStringLiteral("the background colour"),
        QStringLiteral("the modification time"),
        QStringLiteral("the suggested palette"),
        QStringLiteral("its text"),
        QStringLiteral("the '%1' chunk fails its CRC check: %2 was not used"),
        QStringLiteral("the '%1' chunk has a wrong length (%2 bytes): %3 was not used"),
        QStringLiteral("the '%1' chunk holds an invalid value: %2 was not used"),
        QStringLiteral("the '%1' chunk appears %2 times: only the first was used"),
        QStringLiteral("The file is damaged (%1)"),
        QStringLiteral("the image data holds more than the picture's rows"),
        QStringLiteral("data follows the end of the compressed image data"),
    };
    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        SCOPED_TRACE(language);
        const QMap<QString, QString> catalogue = pngCatalogue(language);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            ASSERT_TRUE(catalogue.contains(text));
            const QString translated = catalogue.value(text);
            EXPECT_FALSE(translated.isEmpty());
            // Equality with the source is required for English and forbidden for the other
            // languages, so a text copied over untranslated fails.
            EXPECT_EQ(translated == text, QLatin1String(language) == QLatin1String("en")) << translated.toStdString();
            // Each placeholder must be present exactly when the source has it. QString::arg()
            // would otherwise leave out a value or print a bare %3. Their order is free, as other
            // languages may need another.
            for (const char* number : {"%1", "%2", "%3"})
                EXPECT_EQ(translated.contains(QLatin1String(number)), text.contains(QLatin1String(number)));
        }
    }
}

// Chunks that the reader reads on past are said among the file's damage
// (FileHints "CorruptData"), each with what it gives the picture: an
// ancillary chunk with a wrong CRC, a wrong length or an invalid value is
// left out (a tRNS takes the transparency with it, a pHYs the resolution, a
// tEXt its text), a chunk allowed once is read at its first, image data
// beyond the rows or after the end of its stream is passed over. pngcheck
// calls each chunk fault an error and ImageMagick (libpng) warns of nearly
// all; a sound file says nothing to any of the three.
TEST(PngChunkDamage, EachDamageIsSaidWithWhatItCosts)
{
    ASSERT_TRUE(toolsPresent({kPngcheck, kConvert}));
    // Takes the chunk by value and flips the lowest bit of its last CRC byte: type, length and
    // data stay right, so the CRC check is the one thing that fails.
    const auto flipped = [](QByteArray c) {
        c[c.size() - 1] = char(c[c.size() - 1] ^ 1);
        return c;
    };
    // Two grey pixels, 5 and 6. The key of the tRNS chunk is 5, so the first pixel shows which
    // chunks were used: alpha 0 with the key alone, 255 without the key or with the key and a
    // background.
    const QByteArray rows("\0\5\6", 3);
    const QByteArray trns = chunk("tRNS", be16(5));
    // 11811 * 0.0254 = 299.9994, hence the tolerance of 0.01 when the resolution is compared.
    const QByteArray phys = chunk("pHYs", be32(11811) + be32(11811) + QByteArray(1, '\1')); // 300 dpi
    const QByteArray text = chunk("tEXt", QByteArray("Title\0Oil", 9));
    const QByteArray time = chunk("tIME", be16(2024) + QByteArray("\x02\x1d\x0d\x2d\x07", 5));
    const QByteArray bkgd = chunk("bKGD", be16(10));
    const QByteArray head = kPngSignature + ihdr(2, 1, 8, 0);
    const QByteArray iend = chunk("IEND", {});
    const QByteArray idat = chunk("IDAT", zlibOf(rows));
    // Puts the chunks under test between IHDR and IDAT. Cases that alter the image data or the end
    // of the file are put together from `head`, `idat` and `iend` instead.
    const auto file = [&](const QByteArray& middle) { return head + middle + idat + iend; };
    // The expected messages, spelled out here rather than taken from the reader: a change of
    // wording there must be made here as well.
    const QString crc = QStringLiteral("the '%1' chunk fails its CRC check: %2 was not used");
    const QString length = QStringLiteral("the '%1' chunk has a wrong length (%2 bytes): %3 was not used");
    const QString value = QStringLiteral("the '%1' chunk holds an invalid value: %2 was not used");
    const QString twice = QStringLiteral("the '%1' chunk appears 2 times: only the first was used");
    const QString transparency = QStringLiteral("the transparency"), resolution = QStringLiteral("the resolution");
    const QString itsText = QStringLiteral("its text"), mtime = QStringLiteral("the modification time");
    const QString background = QStringLiteral("the background colour");
    const QString afterEnd = QStringLiteral("data follows the end of the compressed image data");
    const QString beyondRows = QStringLiteral("the image data holds more than the picture's rows");
    const QString colours = QStringLiteral("the colour space"), gamma = QStringLiteral("the gamma");
    const QString profile = QStringLiteral("the colour profile"), intent = QStringLiteral("the rendering intent");
    const QString noPlace = QStringLiteral("the '%1' chunk has no place in a grey picture: it was not used");
    const QString noPlaceAlpha =
        QStringLiteral("the '%1' chunk has no place in a picture with an alpha channel: it was not used");
    // the sRGB white point and primaries, 32 bytes
    const QByteArray srgbChrm = be32(31270) + be32(32900) + be32(64000) + be32(33000) + be32(30000) + be32(60000) +
                                be32(15000) + be32(6000);
    // Grey and alpha pairs: (5, 0x80) and (6, 0x90). The first pixel's alpha is 128, so the cases
    // with an alpha channel can tell the stored value from one set by a key.
    const QByteArray alphaIdat = chunk("IDAT", zlibOf(QByteArray("\0\5\x80\6\x90", 5)));
    // Two RGB pixels, (1, 2, 3) and (4, 5, 6), after the filter byte.
    const QByteArray rgbIdat = chunk("IDAT", zlibOf(QByteArray("\0\1\2\3\4\5\6", 7)));
    const QString endDamaged =
        QStringLiteral("the 'IEND' chunk that ends the file is damaged: nothing of the picture depends on it");
    const QString cutCheck = QStringLiteral("the compressed image data ends before its check value");
    // a palette picture of two pixels, indices 0 and 1
    const QByteArray plte = chunk("PLTE", QByteArray("\5\5\5\6\6\6", 6));
    // `middle` has to hold the PLTE chunk itself, so that cases can give it once, twice or with
    // other chunks after it.
    const auto palette = [&](const QByteArray& middle) {
        return kPngSignature + ihdr(2, 1, 8, 3) + middle + chunk("IDAT", zlibOf(QByteArray("\0\0\1", 3))) + iend;
    };
    // One file with the judgement of three readers: what ours says and keeps, pngcheck's exit
    // code, and whether ImageMagick prints a warning. The three often differ, so each has a column
    // of its own.
    struct Case {
        const char* name;
        QByteArray bytes;
        // Only the inner messages; the loop joins them with "; " and adds the frame "The file is
        // damaged (...)". An empty list means that no damage may be said.
        QStringList damage; // what is said, in order
        // 0 where pngcheck finds nothing, 2 for the errors in these cases.
        int pngcheck;       // pngcheck's exit code
        bool imageMagick;   // ImageMagick warns
        unsigned alpha;     // of the first pixel (grey 5)
        double dpi;
        // The number of entries expected in the text section; a section that is absent counts as
        // 0.
        int texts;
    };
    // How to read a row: in "bKGD CRC" the key is used and the background is not, so alpha is 0
    // where the sound file has 255. In "pHYs twice" 300 dpi shows that the first chunk was kept,
    // since the second says 72. In "tEXt CRC" one text remains: the damaged chunk costs its own
    // text and not the next one. IEND is 12 bytes long, so left(8) drops its CRC and left(11) the
    // last byte of it.
    const Case cases[] = {
        {"sound", file(trns + phys + text + time + bkgd), {}, 0, false, 255, 300.0, 1},
        {"sound without bKGD", file(trns + phys + text), {}, 0, false, 0, 300.0, 1},
        {"tRNS CRC", file(flipped(trns)), {crc.arg("tRNS", transparency)}, 2, true, 255, 72.0, 0},
        {"tRNS of 4 bytes", file(chunk("tRNS", be16(5) + be16(5))), {length.arg("tRNS").arg(4).arg(transparency)},
         2, true, 255, 72.0, 0},
        {"pHYs CRC", file(flipped(phys) + trns), {crc.arg("pHYs", resolution)}, 2, true, 0, 72.0, 0},
        {"pHYs of 8 bytes", file(chunk("pHYs", be32(11811) + be32(11811))), {length.arg("pHYs").arg(8).arg(resolution)},
         2, true, 255, 72.0, 0},
        {"pHYs unit 2", file(chunk("pHYs", be32(11811) + be32(11811) + QByteArray(1, '\2'))),
         {value.arg("pHYs", resolution)}, 2, false, 255, 72.0, 0},
        {"pHYs twice", file(phys + chunk("pHYs", be32(2835) + be32(2835) + QByteArray(1, '\1'))), {twice.arg("pHYs")},
         2, true, 255, 300.0, 0},
        {"tEXt CRC", file(flipped(text) + chunk("tEXt", QByteArray("Author\0A", 8))), {crc.arg("tEXt", itsText)}, 2,
         true, 255, 72.0, 1},
        // neither pngcheck nor libpng minds a text without its separator
        {"tEXt without a separator", file(chunk("tEXt", QByteArray("TitleOil"))), {value.arg("tEXt", itsText)}, 0,
         false, 255, 72.0, 0},
        {"tIME CRC", file(flipped(time)), {crc.arg("tIME", mtime)}, 2, true, 255, 72.0, 0},
        {"tIME month 13", file(chunk("tIME", be16(2024) + QByteArray("\x0d\x01\x00\x00\x00", 5))),
         {value.arg("tIME", mtime)}, 2, true, 255, 72.0, 0},
        {"tIME of 6 bytes", file(chunk("tIME", be16(2024) + QByteArray("\x02\x1d\x0d\x2d", 4))),
         {length.arg("tIME").arg(6).arg(mtime)}, 2, true, 255, 72.0, 0},
        // with the key, bKGD makes the keyed pixel opaque in its colour
        {"bKGD CRC", file(trns + flipped(bkgd)), {crc.arg("bKGD", background)}, 2, true, 0, 72.0, 0},
        {"bKGD of 3 bytes", file(trns + chunk("bKGD", be16(10) + QByteArray(1, '\1'))),
         {length.arg("bKGD").arg(3).arg(background)}, 2, true, 0, 72.0, 0},
        // a background level within the 8-bit samples is used, one beyond
        // them is no colour of the picture: not clipped to 255 (libpng
        // warns of it and leaves it out; pngcheck does not look)
        {"bKGD grey 255", file(trns + chunk("bKGD", be16(255))), {}, 0, false, 255, 72.0, 0},
        {"bKGD grey 256", file(trns + chunk("bKGD", be16(256))), {value.arg("bKGD", background)}, 0, true, 0, 72.0, 0},
        {"bKGD grey 65535", file(trns + chunk("bKGD", be16(65535))), {value.arg("bKGD", background)}, 0, true, 0, 72.0,
         0},
        {"tRNS twice", file(trns + chunk("tRNS", be16(6))), {twice.arg("tRNS")}, 2, true, 0, 72.0, 0},
        // in the order met: the header's chunks, then those of the pixels
        {"pHYs and tRNS CRC", file(flipped(trns) + flipped(phys)),
         {crc.arg("pHYs", resolution), crc.arg("tRNS", transparency)}, 2, true, 255, 72.0, 0},
        {"bytes after the stream", head + chunk("IDAT", zlibOf(rows) + "\1\2\3") + iend, {afterEnd}, 0, true, 255,
         72.0, 0},
        {"a chunk after the stream", head + idat + chunk("IDAT", "\1\2\3") + iend, {afterEnd}, 0, false, 255, 72.0,
         0},
        {"more than the rows", head + chunk("IDAT", zlibOf(rows + QByteArray("\0\7\7", 3))) + iend, {beyondRows}, 0,
         true, 255, 72.0, 0},
        {"the stream split", head + chunk("IDAT", zlibOf(rows).left(5)) + chunk("IDAT", zlibOf(rows).mid(5)) + iend,
         {}, 0, false, 255, 72.0, 0},
        // the colour chunks of a fixed length, at it and one byte on each side
        {"cHRM of 31 bytes", file(chunk("cHRM", srgbChrm.left(31))), {length.arg("cHRM").arg(31).arg(colours)}, 2,
         true, 255, 72.0, 0},
        {"cHRM of 32 bytes", file(chunk("cHRM", srgbChrm)), {}, 0, false, 255, 72.0, 0},
        {"cHRM of 33 bytes", file(chunk("cHRM", srgbChrm + QByteArray(1, '\0'))),
         {length.arg("cHRM").arg(33).arg(colours)}, 2, true, 255, 72.0, 0},
        {"gAMA of 3 bytes", file(chunk("gAMA", be32(45455).left(3))), {length.arg("gAMA").arg(3).arg(gamma)}, 2, true,
         255, 72.0, 0},
        {"gAMA of 4 bytes", file(chunk("gAMA", be32(45455))), {}, 0, false, 255, 72.0, 0},
        {"gAMA of 5 bytes", file(chunk("gAMA", be32(45455) + QByteArray(1, '\0'))),
         {length.arg("gAMA").arg(5).arg(gamma)}, 2, true, 255, 72.0, 0},
        {"sRGB of 0 bytes", file(chunk("sRGB", {})), {length.arg("sRGB").arg(0).arg(colours)}, 2, true, 255, 72.0, 0},
        {"sRGB of 1 byte", file(chunk("sRGB", QByteArray(1, '\0'))), {}, 0, false, 255, 72.0, 0},
        {"sRGB of 2 bytes", file(chunk("sRGB", QByteArray(2, '\0'))), {length.arg("sRGB").arg(2).arg(colours)}, 2,
         true, 255, 72.0, 0},
        // the values libpng takes: intents 0 to 3, a gamma of 16 to 625000000
        {"sRGB intent 3", file(chunk("sRGB", QByteArray(1, '\3'))), {}, 0, false, 255, 72.0, 0},
        {"sRGB intent 4", file(chunk("sRGB", QByteArray(1, '\4'))), {value.arg("sRGB", intent)}, 2, true, 255, 72.0,
         0},
        {"gAMA 0", file(chunk("gAMA", be32(0))), {value.arg("gAMA", gamma)}, 2, true, 255, 72.0, 0},
        {"gAMA 15", file(chunk("gAMA", be32(15))), {value.arg("gAMA", gamma)}, 0, true, 255, 72.0, 0},
        {"gAMA 16", file(chunk("gAMA", be32(16))), {}, 0, false, 255, 72.0, 0},
        {"gAMA 625000000", file(chunk("gAMA", be32(625000000))), {}, 0, false, 255, 72.0, 0},
        {"gAMA 625000001", file(chunk("gAMA", be32(625000001))), {value.arg("gAMA", gamma)}, 0, true, 255, 72.0, 0},
        // iCCP: a name, its zero, the method; without room for them, or a
        // name beyond 79 bytes
        {"iCCP of 1 byte", file(chunk("iCCP", "P")), {length.arg("iCCP").arg(1).arg(profile)}, 2, true, 255, 72.0, 0},
        {"iCCP of 2 bytes", file(chunk("iCCP", QByteArray("P\0", 2))), {length.arg("iCCP").arg(2).arg(profile)}, 2,
         true, 255, 72.0, 0},
        {"iCCP named with 80 bytes", file(chunk("iCCP", QByteArray(80, 'P') + QByteArray(2, '\0') + zlibOf("x"))),
         {value.arg("iCCP", profile)}, 2, true, 255, 72.0, 0},
        // chunks the colour type has no place for, said and left out as
        // libpng leaves them out
        {"PLTE in a grey picture", file(chunk("PLTE", QByteArray("\1\2\3\4\5\6", 6))), {noPlace.arg("PLTE")}, 2, true,
         255, 72.0, 0},
        {"PLTE in a grey picture with alpha",
         kPngSignature + ihdr(2, 1, 8, 4) + chunk("PLTE", QByteArray("\1\2\3\4\5\6", 6)) + alphaIdat + iend,
         {noPlace.arg("PLTE")}, 2, true, 128, 72.0, 0},
        {"tRNS in a grey picture with alpha", kPngSignature + ihdr(2, 1, 8, 4) + trns + alphaIdat + iend,
         {noPlaceAlpha.arg("tRNS")}, 2, true, 128, 72.0, 0},
        // bKGD of the colour type's length
        {"bKGD of 6 bytes in a grey picture", file(chunk("bKGD", be16(1) + be16(2) + be16(3))),
         {length.arg("bKGD").arg(6).arg(background)}, 2, true, 255, 72.0, 0},
        {"bKGD of 1 byte in a grey picture", file(chunk("bKGD", QByteArray(1, '\1'))),
         {length.arg("bKGD").arg(1).arg(background)}, 2, true, 255, 72.0, 0},
        {"bKGD of 2 bytes in an RGB picture", kPngSignature + ihdr(2, 1, 8, 2) + chunk("bKGD", be16(1)) + rgbIdat + iend,
         {length.arg("bKGD").arg(2).arg(background)}, 2, true, 255, 72.0, 0},
        {"bKGD of 6 bytes in an RGB picture",
         kPngSignature + ihdr(2, 1, 8, 2) + chunk("bKGD", be16(1) + be16(2) + be16(3)) + rgbIdat + iend, {}, 0, false,
         255, 72.0, 0},
        // a second palette: the first is used (libpng refuses the file)
        {"PLTE twice", palette(plte + chunk("PLTE", QByteArray("\7\7\7\10\10\10", 6))), {twice.arg("PLTE")}, 2,
         true, 255, 72.0, 0},
        {"PLTE once", palette(plte), {}, 0, false, 255, 72.0, 0},
        // the CRC of a chunk that this load leaves unused is checked too
        {"gAMA CRC beside sRGB", file(chunk("sRGB", QByteArray(1, '\0')) + flipped(chunk("gAMA", be32(45455)))),
         {crc.arg("gAMA", gamma)}, 2, true, 255, 72.0, 0},
        {"gAMA CRC alone", file(flipped(chunk("gAMA", be32(45455)))), {crc.arg("gAMA", gamma)}, 2, true, 255, 72.0, 0},
        {"cHRM CRC beside sRGB", file(chunk("sRGB", QByteArray(1, '\0')) + flipped(chunk("cHRM", srgbChrm))),
         {crc.arg("cHRM", colours)}, 2, true, 255, 72.0, 0},
        {"cHRM CRC alone", file(flipped(chunk("cHRM", srgbChrm))), {crc.arg("cHRM", colours)}, 2, true, 255, 72.0, 0},
        {"sRGB CRC", file(flipped(chunk("sRGB", QByteArray(1, '\0')))), {crc.arg("sRGB", colours)}, 2, true, 255,
         72.0, 0},
        {"bKGD CRC in a palette picture", palette(plte + flipped(chunk("bKGD", QByteArray(1, '\1')))),
         {crc.arg("bKGD", background)}, 2, true, 255, 72.0, 0},
        {"bKGD of 2 bytes in a palette picture", palette(plte + chunk("bKGD", be16(1))),
         {length.arg("bKGD").arg(2).arg(background)}, 2, true, 255, 72.0, 0},
        {"bKGD of 1 byte in a palette picture", palette(plte + chunk("bKGD", QByteArray(1, '\1'))), {}, 0, false, 255,
         72.0, 0},
        // IEND: length 0 and the CRC of its type; another length, a wrong
        // CRC or one cut short is said (libpng refuses the file)
        {"IEND CRC", head + idat + flipped(iend), {endDamaged}, 2, true, 255, 72.0, 0},
        {"IEND of 4 bytes", head + idat + chunk("IEND", QByteArray(4, '\0')), {endDamaged}, 2, true, 255, 72.0, 0},
        {"IEND without its CRC", head + idat + iend.left(8), {endDamaged}, 2, true, 255, 72.0, 0},
        {"IEND one byte short", head + idat + iend.left(11), {endDamaged}, 2, true, 255, 72.0, 0},
        // the stream ends before its check value, at each of its four
        // bytes; whole, it says nothing
        {"the check value cut", head + chunk("IDAT", zlibOf(rows).left(zlibOf(rows).size() - 4)) + iend, {cutCheck}, 2,
         true, 255, 72.0, 0},
        // (pngcheck misses a check value one byte short)
        {"the check value one byte short", head + chunk("IDAT", zlibOf(rows).left(zlibOf(rows).size() - 1)) + iend,
         {cutCheck}, 0, true, 255, 72.0, 0},
        {"the check value whole", head + chunk("IDAT", zlibOf(rows)) + iend, {}, 0, false, 255, 72.0, 0},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = loadBytes(c.bytes);
        // None of these faults may refuse the file; even a damaged IEND leaves a picture that
        // loads.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto hints = r.metadata->GetSection("/TMP/FileHints");
        ASSERT_TRUE(bool(hints));
        // Without damage the entry is absent or empty, and toString() then gives an empty string,
        // which the next check expects.
        const QString said = hints->GetValue("CorruptData").toString();
        EXPECT_EQ(said, c.damage.isEmpty() ? QString()
                                           : QStringLiteral("The file is damaged (%1)").arg(c.damage.join("; ")));
        // The first number is the alpha of the first pixel. It is read for plain grey, RGB and
        // palette files too, where an opaque pixel is expected to give 255.
        EXPECT_EQ(values(r.plane, {DataStorage::chAlpha}).front(), c.alpha);
        EXPECT_NEAR(r.metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), c.dpi, 0.01);
        // A picture without usable text may have no such section, so the pointer is tested before
        // the entries are counted.
        const auto texts = r.metadata->GetSection("/TMP/TEXT");
        EXPECT_EQ(texts ? int(texts->Entries().size()) : 0, c.texts);

        // One path serves all cases. Truncate removes the rest of a longer earlier file, and the
        // close below writes the data out before the tools read it.
        const QString path = dir->filePath(QStringLiteral("damaged.png"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        // The exit code is the result here, not the output; the output is printed only when the
        // code is not the one expected.
        QProcess check;
        check.start(QString::fromLatin1(kPngcheck), {QStringLiteral("-q"), path});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), c.pngcheck) << check.readAllStandardOutput().toStdString();
        QProcess convert;
        // "null:" makes ImageMagick decode the picture and throw it away, so its error stream
        // holds just what it has to say about the file.
        convert.start(QString::fromLatin1(kConvert), {path, QStringLiteral("null:")});
        ASSERT_TRUE(convert.waitForFinished(30000));
        const QString warned = QString::fromLocal8Bit(convert.readAllStandardError());
        // Any text at all counts as a warning. The exit code is not compared, as libpng refuses
        // some of these files outright.
        EXPECT_EQ(!warned.isEmpty(), c.imageMagick) << warned.toStdString();
    }
}

// ---- colour descriptions

const QByteArray kRampRow("\0\x10", 2);

// A cHRM chunk: x and y of the white point, then of red, green and blue, each as a 32-bit number
// in 1/100000.
QByteArray chrm(double wx, double wy, double rx, double ry, double gx, double gy, double bx, double by)
{
    QByteArray d;
    // The products need not be exact in binary, so they are rounded: plain truncation could turn
    // 0.3290 into 32899.
    for (double v : {wx, wy, rx, ry, gx, gy, bx, by})
        d += be32(quint32(std::lround(v * 100000)));
    return chunk("cHRM", d);
}

// Loads the Adobe RGB (1998) compatible profile from the test data, as an independent source for
// the values our reader computes from primaries and gamma.
ProfilePtr adobeReference()
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value: after a
    // failure the caller still gets a profile object, and the test is marked as failed.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ProfilePtr p(new CMM::cProfile);
    EXPECT_TRUE(p->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
    return p;
}

TEST(PngColourDescription, SrgbChunkGivesTheDefaultWithItsIntent)
{
    // The default profile is one shared object. Its intent is noted before the loads so that a
    // change made through a loaded picture's profile would be seen at the end.
    const ProfilePtr standard = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    ASSERT_TRUE(bool(standard));
    const CMM::icRenderingIntent before = standard->RenderingIntent();
    // All four intents are tried, so at least three of them differ from the default's own: a
    // profile handed out without the chunk's intent cannot pass.
    for (int intent = 0; intent < 4; ++intent) {
        SCOPED_TRACE(intent);
        const Loaded r = loadBytes(pngFile(1, 1, 8, 2, chunk("sRGB", QByteArray(1, char(intent))),
                                           QByteArray("\0\1\2\3", 4)));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_TRUE(bool(r.profile));
        EXPECT_EQ(int(r.profile->RenderingIntent()), intent);
        // The description shows that the profile is the default one by content; with its own
        // intent it has to be a separate object.
        const QString* description = r.profile->Tag<QString>(CMM::icSigProfileDescriptionTag);
        const QString* expected = standard->Tag<QString>(CMM::icSigProfileDescriptionTag);
        ASSERT_TRUE(description && expected);
        EXPECT_EQ(*description, *expected);
    }
    // the shared default keeps its own intent
    EXPECT_EQ(standard->RenderingIntent(), before);
}

// A grey picture's sRGB chunk gives the default grey profile with the
// chunk's intent (the shared default unchanged), and cHRM with gAMA a grey
// profile of that white point and curve: never an RGB profile, which libpng
// refuses in a grey file ("RGB color space not permitted on grayscale PNG").
TEST(PngColourDescription, GreyPicturesGetGreyProfiles)
{
    // Noted before the loads for the same reason as in the RGB test: the shared grey profile must
    // come out unchanged.
    const ProfilePtr grey = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csGray);
    ASSERT_TRUE(bool(grey));
    const CMM::icRenderingIntent before = grey->RenderingIntent();
    // Colour types 0 and 4, grey without and with an alpha channel, must both be given a grey
    // profile.
    for (int colourType : {0, 4}) {
        SCOPED_TRACE(colourType);
        // One pixel of level 0x80; with an alpha channel its opaque alpha byte follows.
        const QByteArray row = colourType == 0 ? QByteArray("\0\x80", 2) : QByteArray("\0\x80\xff", 3);
        for (int intent = 0; intent < 4; ++intent) {
            SCOPED_TRACE(intent);
            const Loaded r = loadBytes(pngFile(1, 1, 8, colourType, chunk("sRGB", QByteArray(1, char(intent))), row));
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            ASSERT_TRUE(bool(r.profile));
            // The colour space is checked as well as the intent, because an RGB profile could
            // carry the right intent too.
            EXPECT_EQ(r.profile->ColorSpace(), CMM::icSigGrayData);
            EXPECT_EQ(int(r.profile->RenderingIntent()), intent);
            EXPECT_EQ(*r.profile->Tag<QString>(CMM::icSigProfileDescriptionTag),
                      *grey->Tag<QString>(CMM::icSigProfileDescriptionTag));
        }
        // Adobe RGB's white and primaries with gamma 1.8: grey, its curve 1.8
        const Loaded r = loadBytes(pngFile(1, 1, 8, colourType,
                                           chrm(0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06) +
                                               chunk("gAMA", be32(55556)),
                                           row));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_TRUE(bool(r.profile));
        EXPECT_EQ(r.profile->ColorSpace(), CMM::icSigGrayData);
        // The white point and gamma of the file must make a new profile rather than fall back to
        // the default grey one.
        EXPECT_NE(r.profile.get(), grey.get());
        // A grey profile holds a single curve under its own tag, unlike the three curves of an RGB
        // profile. gAMA stores the inverse exponent: 55556 / 100000 is 1 / 1.8.
        const CMM::cGammaTable* curve = r.profile->Tag<CMM::cGammaTable>(CMM::icSigGrayTRCTag);
        ASSERT_TRUE(curve);
        // 50 % of the input gives 0.5^1.8 = 28.7 % of the output
        EXPECT_NEAR(curve->Eval(32768) / 65535.0, 0.2872, 0.003);
    }
    // Compared after both colour types and all intents, so any one load that wrote to the shared
    // profile is noticed.
    EXPECT_EQ(grey->RenderingIntent(), before);
}

TEST(PngColourDescription, PrimariesAndGamma)
{
    const ProfilePtr standard = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    // The two sets differ in green alone, (0.30, 0.60) against (0.21, 0.71), so telling them apart
    // takes a comparison of all primaries.
    const QByteArray srgbPrimaries = chrm(0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
    const QByteArray adobePrimaries = chrm(0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06);
    // 45455 / 100000 is the encoding exponent 1 / 2.2.
    const QByteArray gamma22 = chunk("gAMA", be32(45455));
    // sRGB's primaries give the default profile even with another gamma
    {
        // A gAMA of 100000 means linear samples and contradicts sRGB, yet the primaries decide.
        // Comparing the pointers requires the shared default itself, not a profile equal to it.
        const Loaded r = loadBytes(pngFile(1, 1, 8, 2, srgbPrimaries + chunk("gAMA", be32(100000)),
                                           QByteArray("\0\1\2\3", 4)));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.profile.get(), standard.get());
    }
    // gAMA alone is not used
    {
        // Without primaries a gamma describes no colour space, so the default stays.
        const Loaded r = loadBytes(pngFile(1, 1, 8, 2, gamma22, QByteArray("\0\1\2\3", 4)));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.profile.get(), standard.get());
    }
    // Adobe RGB's primaries with gamma 1 / 2.2: the colorants and curve of
    // an Adobe RGB (1998) profile made by others
    const ProfilePtr reference = adobeReference();
    // Both chunks together give a profile built for the picture, compared below with the reference
    // by its colorants and curve.
    const Loaded r = loadBytes(pngFile(1, 1, 8, 2, adobePrimaries + gamma22, QByteArray("\0\1\2\3", 4)));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(bool(r.profile));
    EXPECT_NE(r.profile.get(), standard.get());
    // The three colorants hold the primaries as XYZ, adapted to the profile's white. Agreement in
    // all nine numbers covers the primaries, the white point and the adaptation together.
    for (CMM::icTagSignature sig :
         {CMM::icSigRedColorantTag, CMM::icSigGreenColorantTag, CMM::icSigBlueColorantTag}) {
        const CMM::sCIEXYZ* ours = r.profile->Tag<CMM::sCIEXYZ>(sig);
        const CMM::sCIEXYZ* theirs = reference->Tag<CMM::sCIEXYZ>(sig);
        ASSERT_TRUE(ours && theirs);
        // the reference's primaries are rounded to 4 decimals
        EXPECT_NEAR(ours->X, theirs->X, 0.003);
        EXPECT_NEAR(ours->Y, theirs->Y, 0.003);
        EXPECT_NEAR(ours->Z, theirs->Z, 0.003);
    }
    const CMM::cGammaTable* curve = r.profile->Tag<CMM::cGammaTable>(CMM::icSigRedTRCTag);
    ASSERT_TRUE(curve);
    // A dark, a middle and a light level: one point alone could lie on a wrong curve by chance.
    for (unsigned v : {8192u, 32768u, 52000u}) {
        // The profile's curve runs from stored sample to light, so the exponent is the inverse of
        // the stored gamma, 1 / 0.45455 = 2.2. For 32768 that gives about 14263, and the tolerance
        // is 131 levels.
        const double expected = std::pow(v / 65535.0, 1 / 0.45455) * 65535.0;
        EXPECT_NEAR(curve->Eval(std::uint16_t(v)), expected, 65535 * 0.002) << v;
    }
    // without gAMA: the sRGB curve
    const Loaded noGamma = loadBytes(pngFile(1, 1, 8, 2, adobePrimaries, QByteArray("\0\1\2\3", 4)));
    ASSERT_TRUE(noGamma.ok && noGamma.profile);
    const CMM::cGammaTable* srgbCurve = noGamma.profile->Tag<CMM::cGammaTable>(CMM::icSigGreenTRCTag);
    ASSERT_TRUE(srgbCurve);
    // sRGB's own formula at one half: (0.555 / 1.055)^2.4 = 0.2140, about 14027. A pure 2.2 curve
    // would give about 14263, which is 236 away and outside the tolerance of 131, so the test
    // tells the two curves apart.
    const double mid = std::pow((0.5 + 0.055) / 1.055, 2.4) * 65535.0;
    EXPECT_NEAR(srgbCurve->Eval(32768), mid, 65535 * 0.002);
}

// Chromaticities no colour can have (for the white point or a primary an x
// or y of 0, x above 0.8, x + y above 1) and primaries on one line give no
// colour space: the chunk is said and not used, wherever it stands (beside
// an iCCP profile too), and the default profile follows. x + y of exactly
// 1, x of 0.8 and a y above pngcheck's 0.8 (ProPhoto RGB's green) are
// used. Beside ours: pngcheck's exit code and whether ImageMagick (libpng)
// warns: libpng takes a primary's y of 0 in silence and warns of a blue
// at x 0.8 (its own test of the primaries' XYZ), pngcheck refuses a y
// above 0.8 and misses a 0.
TEST(PngColourDescription, ImpossibleChromaticitiesAreSaidAndNotUsed)
{
    ASSERT_TRUE(toolsPresent({kPngcheck, kConvert}));
    const ProfilePtr standard = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    const ProfilePtr grey = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csGray);
    // The whole text as it reaches the metadata, frame included. No other damage may be listed
    // beside it.
    const QString said = QStringLiteral(
        "The file is damaged (the 'cHRM' chunk holds an invalid value: the colour space was not used)");
    QFile adobe(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    ASSERT_TRUE(adobe.open(QIODevice::ReadOnly));
    // The data of an iCCP chunk: the name "P", its terminating zero, compression method 0, then
    // the deflated profile.
    const QByteArray iccp = chunk("iCCP", QByteArray("P\0\0", 3) + zlibOf(adobe.readAll()));
    // Most rows start from Adobe RGB's values and move one number to a limit or just past it: red
    // at 64000 + 36000 is exactly 1 and used, at 36001 it is not; blue's x is used at 80000 and
    // not at 80001.
    const struct {
        const char* name;
        int colourType;
        std::array<quint32, 8> xy; // white, red, green, blue in 1/100000
        // Empty or the iCCP chunk, to show that cHRM is checked even when a profile stands beside
        // it.
        QByteArray before;         // chunks before cHRM
        // Whether the chunk must be reported and left unused; it also decides which profile is
        // expected.
        bool impossible;
        int pngcheck;
        bool imageMagick;
    } cases[] = {
        {"Adobe RGB", 2, {31270, 32900, 64000, 33000, 21000, 71000, 15000, 6000}, {}, false, 0, false},
        {"red x + y of 1", 2, {31270, 32900, 64000, 36000, 21000, 71000, 15000, 6000}, {}, false, 0, false},
        {"red x + y above 1", 2, {31270, 32900, 64000, 36001, 21000, 71000, 15000, 6000}, {}, true, 2, true},
        {"blue x of 0.8", 2, {31270, 32900, 64000, 33000, 21000, 71000, 80000, 6000}, {}, false, 0, true},
        {"blue x above 0.8", 2, {31270, 32900, 64000, 33000, 21000, 71000, 80001, 6000}, {}, true, 2, true},
        {"blue y of 0", 2, {31270, 32900, 64000, 33000, 21000, 71000, 15000, 0}, {}, true, 0, false},
        {"blue y of 0.0001", 2, {31270, 32900, 73470, 26530, 15960, 84040, 3660, 10}, {}, false, 2, false},
        {"white x of 0", 2, {0, 32900, 64000, 33000, 21000, 71000, 15000, 6000}, {}, true, 0, true},
        {"white y of 0", 2, {31270, 0, 64000, 33000, 21000, 71000, 15000, 6000}, {}, true, 0, true},
        {"green x of 0", 2, {31270, 32900, 64000, 33000, 0, 71000, 15000, 6000}, {}, true, 0, false},
        {"primaries on one line", 2, {31270, 32900, 20000, 20000, 30000, 30000, 40000, 40000}, {}, true, 0, true},
        {"grey, white x + y above 1", 0, {50000, 50001, 64000, 33000, 30000, 60000, 15000, 6000}, {}, true, 2, true},
        {"beside a profile", 2, {31270, 32900, 64000, 36001, 21000, 71000, 15000, 6000}, iccp, true, 2, true},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This local hides the values() helper for the rest of the loop body, which is why the
        // samples are read with FormatTests::samples further down.
        QByteArray values;
        for (quint32 v : c.xy)
            values += be32(v);
        // One pixel to match the colour type: three samples for RGB, one for grey, each after the
        // filter byte.
        const QByteArray rows = c.colourType == 2 ? QByteArray("\0\1\2\3", 4) : QByteArray("\0\x10", 2);
        const QByteArray bytes = pngFile(1, 1, 8, c.colourType, c.before + chunk("cHRM", values), rows);
        const Loaded r = loadBytes(bytes);
        // A chunk with impossible values costs the colour space and not the picture, so every case
        // loads.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto hints = r.metadata->GetSection("/TMP/FileHints");
        ASSERT_TRUE(bool(hints));
        EXPECT_EQ(hints->GetValue("CorruptData").toString(), c.impossible ? said : QString());
        ASSERT_TRUE(bool(r.profile));
        // The default of the picture's own kind: a grey file falls back to the grey profile, never
        // to the RGB one.
        const ProfilePtr fallback = c.colourType == 0 ? grey : standard;
        // With an iCCP chunk the embedded profile comes first and this comparison would say
        // nothing about cHRM, so there only the damage text is checked.
        if (c.before.isEmpty()) {
            // the chunk's own profile, or the default
            EXPECT_EQ(r.profile.get() == fallback.get(), c.impossible);
        }
        // the stored samples, whatever the profile
        EXPECT_EQ(FormatTests::samples(r.plane, c.colourType == 2 ? std::vector<Channel>{DataStorage::chRed,
                      DataStorage::chGreen, DataStorage::chBlue} : std::vector<Channel>{DataStorage::chGray}, 1),
                  c.colourType == 2 ? (std::vector<std::uint8_t>{1, 2, 3}) : (std::vector<std::uint8_t>{0x10}));

        // The file is written anew for each case and closed, so that both tools read exactly the
        // bytes that were loaded above.
        const QString path = dir->filePath(QStringLiteral("chrm.png"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        QProcess check;
        check.start(QString::fromLatin1(kPngcheck), {QStringLiteral("-q"), path});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), c.pngcheck) << check.readAllStandardOutput().toStdString();
        QProcess convert;
        convert.start(QString::fromLatin1(kConvert), {path, QStringLiteral("null:")});
        ASSERT_TRUE(convert.waitForFinished(30000));
        // Whether ImageMagick said anything is what counts; its wording may change between libpng
        // releases and is only printed on failure.
        const QString warned = QString::fromLocal8Bit(convert.readAllStandardError());
        EXPECT_EQ(!warned.isEmpty(), c.imageMagick) << warned.toStdString();
    }
}

// A linear-light profile named like sRGB (Photoshop's 32-bit documents
// embed one) stays the image's profile; the sRGB profile of
// icc-profiles-free, named the same, is the default.
TEST(PngColourDescription, LinearProfileNamedSrgbIsKept)
{
    // Builds a profile with sRGB's white point and primaries but straight curves. Only the curves
    // set it apart from sRGB, so they have to be looked at, not just the name or the colorants.
    CMM::sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    const CMM::sCIExyYTriple prim = {CMM::sCIExyY(0.64f, 0.33f, 1.f), CMM::sCIExyY(0.30f, 0.60f, 1.f),
                                     CMM::sCIExyY(0.15f, 0.06f, 1.f)};
    const float one = 1.0f;
    CMM::cGammaTable curves[3];
    // Built from an exponent of 1.0, so output equals input; the one curve is copied for the other
    // two channels.
    curves[0].Build(1024, 1, &one);
    curves[1] = curves[2] = curves[0];
    ProfilePtr linear = CMM::cProfile::CreateRGB(&white, &prim, curves);
    // The description starts like that of the real sRGB profile, which would be enough to mislead
    // a test by name.
    linear->SetTag(CMM::icSigProfileDescriptionTag, QStringLiteral("sRGB IEC61966-2.1 (Linear RGB Profile)"));
    QBuffer saved;
    ASSERT_TRUE(linear->Save(saved));
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/sRGB.icc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const ProfilePtr standard = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    for (const bool isLinear : {true, false}) {
        SCOPED_TRACE(isLinear);
        // readAll() runs in just one of the two turns. A second call would find the file at its
        // end and return nothing, so another turn with this file would need a seek.
        const QByteArray icc = isLinear ? saved.data() : f.readAll();
        const QByteArray iccp = chunk("iCCP", QByteArray("sRGB\0\0", 6) + zlibOf(icc));
        // The row is written in octal: filter byte 0, then the samples 64, 128 and 192.
        const Loaded r = loadBytes(pngFile(1, 1, 8, 2, iccp, QByteArray("\0\100\200\300", 4)));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_TRUE(bool(r.profile));
        // The two turns expect opposite results: the linear profile must not be replaced by the
        // shared default, and the real sRGB profile must be.
        EXPECT_EQ(r.profile.get() == standard.get(), !isLinear);
        if (isLinear) {
            const CMM::cGammaTable* curve = r.profile->Tag<CMM::cGammaTable>(CMM::icSigGreenTRCTag);
            ASSERT_TRUE(curve);
            // A straight curve maps the middle to itself. sRGB's curve would give about 14027
            // here, so the tolerance of 2 leaves no doubt which one was kept.
            EXPECT_NEAR(curve->Eval(32768), 32768, 2);
        }
    }
}

TEST(PngColourDescription, IccProfileComesFirst)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray icc = f.readAll();
    // The name "Adobe", its zero and method 0 make the seven bytes before the deflated profile.
    const QByteArray iccp = chunk("iCCP", QByteArray("Adobe\0\0", 7) + zlibOf(icc));
    // Both chunks are present, and the description below shows which one was used.
    const Loaded r = loadBytes(pngFile(1, 1, 8, 2, iccp + chunk("sRGB", QByteArray(1, '\0')),
                                       QByteArray("\0\1\2\3", 4)));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(bool(r.profile));
    const QString* description = r.profile->Tag<QString>(CMM::icSigProfileDescriptionTag);
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->contains(QLatin1String("Adobe RGB")));
    // a profile that does not load gives the default, not the sRGB chunk's
    const QByteArray broken = chunk("iCCP", QByteArray("x\0\0", 3) + zlibOf(QByteArray(200, '\7')));
    // The 200 bytes inflate without error but are no ICC profile, so the failure comes when the
    // profile is loaded. Intent 3 in the sRGB chunk serves as a marker: it would appear in the
    // result had that chunk been used.
    const Loaded d = loadBytes(pngFile(1, 1, 8, 2, broken + chunk("sRGB", QByteArray(1, '\3')),
                                       QByteArray("\0\1\2\3", 4)));
    ASSERT_TRUE(d.ok);
    ASSERT_TRUE(bool(d.profile));
    EXPECT_NE(int(d.profile->RenderingIntent()), 3);
}

// ---- reduced reads, previews and thumbnails of every colour type

struct ReducedCase {
    // File name and gtest suffix at once, so it must be unique and hold only letters and digits.
    const char* name;
    int colorType, depth;
    QStringList args; // ImageMagick arguments before the output
};

// Runs one set of checks over many kinds of file: scaled reads, image with preview, and thumbnail
// are each compared with the full image.
class PngReducedReads : public ::testing::TestWithParam<ReducedCase> {};

// Every f-th pixel of every f-th row, starting at 0.
std::vector<unsigned> decimated(const PixelPlane& plane, const std::vector<Channel>& order, unsigned f)
{
    // Works on the finished full image, independent of how the reader skips rows and columns. With
    // f = 8 a 37 x 23 picture keeps columns 0, 8, 16, 24, 32 and rows 0, 8, 16: 5 x 3 pixels.
    const std::vector<unsigned> all = values(plane, order);
    const std::size_t n = order.size();
    std::vector<unsigned> out;
    // Both steps equal f, so f must be at least 1. With 1 the whole picture is copied.
    for (int y = 0; y < plane.height(); y += int(f))
        for (int x = 0; x < plane.width(); x += int(f))
            for (std::size_t c = 0; c < n; ++c)
                out.push_back(all[(std::size_t(y) * plane.width() + x) * n + c]);
    return out;
}

// The full image read by PngFileStruct is the reference here; that it is right in itself is the
// business of the tests against ImageMagick in PngFormatTest.cpp.
TEST_P(PngReducedReads, EqualTheFullImageDecimated)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const ReducedCase& c = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("%1.png").arg(QLatin1String(c.name)));
    QStringList args = c.args;
    args << QStringLiteral("-define") << QStringLiteral("png:color-type=%1").arg(c.colorType)
         << QStringLiteral("-define") << QStringLiteral("png:bit-depth=%1").arg(c.depth) << path;
    // ImageMagick makes the file; the header read below confirms that it kept to the colour type
    // and depth asked for.
    runTool(kConvert, args);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PixelPlane full;
    std::vector<Channel> order;
    {
        // ReadHeader comes before the image is read: it fills in colour type, depth and colour
        // space, on which the checks and the choice of channels depend.
        PngFileStruct png(&file);
        png.ReadHeader();
        ASSERT_EQ(png.colorType, c.colorType);
        ASSERT_EQ(png.bitDepth, c.depth);
        png.ReadImage(full, nullptr);
        // Chosen by the colour space and not the colour type, as a palette picture may be read as
        // grey. Alpha is compared also for files that have none.
        order = png.colorSpace == DataStorage::csGray
                    ? std::vector<Channel>{DataStorage::chGray, DataStorage::chAlpha}
                    : std::vector<Channel>{DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                           DataStorage::chAlpha};
    }
    ASSERT_GT(full.width(), 0);
    // A new reader is made for each factor on the same open file, with no seek in between, so the
    // reader itself has to start again from the beginning.
    for (unsigned f : {2u, 4u, 8u}) {
        SCOPED_TRACE(f);
        PngFileStruct png(&file);
        png.ReadHeader();
        PixelPlane reduced;
        png.ReadScaledImage(reduced, f, nullptr);
        // Sizes are rounded up, since column 0 and row 0 are always taken: 37 at an eighth gives
        // (37 + 7) / 8 = 5, and a single pixel stays one.
        EXPECT_EQ(reduced.width(), (full.width() + int(f) - 1) / int(f));
        EXPECT_EQ(reduced.height(), (full.height() + int(f) - 1) / int(f));
        // Exact equality: the reduced picture consists of picked pixels, with no averaging.
        EXPECT_EQ(values(reduced, order), decimated(full, order, f));
    }
    // image and preview in one pass: the preview is decimated by the largest
    // of 8, 4, 2 that leaves one side at the minimum size
    for (unsigned minSize : {1u, 5u, 10u, 20u, 40u}) {
        // For 37 x 23 the minimum sizes 1, 5, 10, 20 and 40 lead to the factors 8, 4, 2, 1 and 1,
        // so every factor occurs, and also a preview as large as the image.
        SCOPED_TRACE(minSize);
        PngFileStruct png(&file);
        png.ReadHeader();
        PixelPlane image, preview;
        png.ReadImage(image, preview, minSize, nullptr);
        unsigned f = 8;
        // The factor is halved while both sides would be too small, so one side at the minimum is
        // enough. For 5: 37 / 8 = 4 and 23 / 8 = 2 are below it, 37 / 4 = 9 is not, and 4 remains.
        // The division rounds down here, though the preview's size is rounded up.
        while (f > 1 && unsigned(full.width()) / f < minSize && unsigned(full.height()) / f < minSize)
            f /= 2;
        // Making a preview in the same pass must not change the image itself.
        EXPECT_EQ(values(image, order), values(full, order));
        EXPECT_EQ(preview.width(), (full.width() + int(f) - 1) / int(f));
        EXPECT_EQ(values(preview, order), decimated(full, order, f));
    }
    // the thumbnail: the same decimation through the format's entry, with
    // the profile
    for (unsigned size : {8u, 16u, 64u}) {
        // The sizes 8, 16 and 64 give a 37 x 23 picture the factors 4, 2 and 1.
        SCOPED_TRACE(size);
        FileFormatPNG format;
        QImage thumbnail;
        // A QFile of its own, passed unopened: the format's entry opens what it is given, while
        // `file` above is already open for PngFileStruct.
        QFile again(path);
        ASSERT_TRUE(format.LoadThumbnail(&again, thumbnail, size, nullptr)) << format.ErrorText().toStdString();
        unsigned f = 8;
        while (f > 1 && unsigned(full.width()) / f < size && unsigned(full.height()) / f < size)
            f /= 2;
        // Builds the expected thumbnail in steps: a scaled read, the default profile for its
        // colour space, then the conversion to a QImage. The format's entry must give the same
        // image to the pixel.
        PngFileStruct png(&file);
        png.ReadHeader();
        PixelPlane reduced;
        png.ReadScaledImage(reduced, f, nullptr);
        reduced.setProfile(DataStorage::ManagerCMM_Profile()->GetDefault(png.colorSpace));
        QImage expected;
        ASSERT_TRUE(DataStorage::ThumbnailToQImage(expected, reduced, int(size)));
        // The longer side is cut to the size asked for but never enlarged: at size 16 the
        // decimated 19 columns become 16, at size 64 the 37 stay 37.
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()),
                  std::min<int>(int(size), std::max((full.width() + int(f) - 1) / int(f),
                                                    (full.height() + int(f) - 1) / int(f))));
        EXPECT_TRUE(thumbnail == expected);
    }
    FileFormatPNG format;
    QFile again(path);
    // One size is offered, that of the full picture, and not one for each reduction.
    const auto sizes = format.GetThumbnailSizes(&again);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes.front().width, full.width());
    EXPECT_EQ(sizes.front().height, full.height());
}

// Starts an ImageMagick argument list: the size must precede the source it applies to, and the
// further operators follow.
QStringList made(const char* size, const char* source, QStringList more = {})
{
    return QStringList{QStringLiteral("-size"), QLatin1String(size), QLatin1String(source)} + more;
}

// Lays a ramp of 37 x 23 over the picture as its opacity, so it belongs only with sources of that
// size. It goes last because it composes with the image made before it.
const QStringList kAlphaRamp = {QStringLiteral("("), QStringLiteral("-size"), QStringLiteral("37x23"),
                                QStringLiteral("gradient:white-black"), QStringLiteral(")"), QStringLiteral("-alpha"),
                                QStringLiteral("off"), QStringLiteral("-compose"), QStringLiteral("CopyOpacity"),
                                QStringLiteral("-composite")};

// Interlaced and plain files are mixed over the colour types. At 37 x 23 none of the factors
// divides a side evenly, so the last column and row of the reduced picture are tested too. A 1 x 1
// picture has its only pixel in the first Adam7 pass, and the other six are empty.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngReducedReads,
    ::testing::Values(
        ReducedCase{"gray1", 0, 1, made("37x23", "pattern:checkerboard", {"-colorspace", "Gray", "-threshold", "50%"})},
        ReducedCase{"gray2Interlaced", 0, 2,
                    made("37x23", "gradient:", {"-colorspace", "Gray", "-posterize", "4", "-interlace", "PNG"})},
        ReducedCase{"gray4", 0, 4, made("37x23", "gradient:", {"-colorspace", "Gray", "-posterize", "16"})},
        ReducedCase{"gray8", 0, 8, made("37x23", "plasma:fractal", {"-seed", "1", "-colorspace", "Gray"})},
        ReducedCase{"gray16Interlaced", 0, 16,
                    made("37x23", "gradient:", {"-colorspace", "Gray", "-depth", "16", "-interlace", "PNG"})},
        ReducedCase{"rgb8", 2, 8, made("37x23", "plasma:fractal", {"-seed", "2"})},
        ReducedCase{"rgb8Interlaced", 2, 8, made("37x23", "plasma:fractal", {"-seed", "2", "-interlace", "PNG"})},
        ReducedCase{"rgb16", 2, 16, made("37x23", "gradient:red-blue", {"-depth", "16"})},
        ReducedCase{"palette8", 3, 8, made("37x23", "plasma:fractal", {"-seed", "3", "-colors", "200"})},
        ReducedCase{"palette4Interlaced", 3, 4,
                    made("37x23", "plasma:fractal", {"-seed", "3", "-colors", "12", "-interlace", "PNG"})},
        ReducedCase{"grayAlpha8", 4, 8, made("37x23", "gradient:", QStringList{"-colorspace", "Gray"} + kAlphaRamp)},
        ReducedCase{"grayAlpha16Interlaced", 4, 16,
                    made("37x23", "gradient:",
                         QStringList{"-colorspace", "Gray", "-depth", "16", "-interlace", "PNG"} + kAlphaRamp)},
        ReducedCase{"rgba8", 6, 8, made("37x23", "plasma:fractal", QStringList{"-seed", "4"} + kAlphaRamp)},
        ReducedCase{"rgba16Interlaced", 6, 16,
                    made("37x23", "gradient:red-blue", QStringList{"-depth", "16", "-interlace", "PNG"} + kAlphaRamp)},
        // 4 columns: the second Adam7 pass has none
        ReducedCase{"rgb8Narrow", 2, 8, made("4x9", "plasma:fractal", {"-seed", "5", "-interlace", "PNG"})},
        ReducedCase{"gray8Tiny", 0, 8, made("1x1", "xc:gray50", {"-interlace", "PNG"})}),
    [](const ::testing::TestParamInfo<ReducedCase>& info) { return std::string(info.param.name); });

// Values small enough to follow by hand. The parameterised suite is registered under the prefix
// "ColourTypes/", so a plain test may use the same suite name.
TEST(PngReducedReads, ThreeByThreeAtHalfTakesTheCorners)
{
    // grey rows 1 2 3 / 4 5 6 / 7 8 9: row 1 is read and dropped
    QByteArray bytes = pngFile(3, 3, 8, 0, {}, QByteArray("\0\1\2\3\0\4\5\6\0\7\x08\x09", 12));
    QBuffer buffer(&bytes);
    // The buffer is opened here because PngFileStruct is used directly, without a FileFormatPNG
    // before it.
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    PngFileStruct png(&buffer);
    png.ReadHeader();
    PixelPlane plane;
    // At factor 2 columns 0 and 2 of rows 0 and 2 are taken, (3 + 1) / 2 = 2 of each, which leaves
    // 1, 3, 7 and 9.
    png.ReadScaledImage(plane, 2, nullptr);
    ASSERT_EQ(plane.width(), 2);
    ASSERT_EQ(plane.height(), 2);
    EXPECT_EQ(values(plane, {DataStorage::chGray, DataStorage::chAlpha}),
              (std::vector<unsigned>{1, 255, 3, 255, 7, 255, 9, 255}));
    // 1 x 1 at an eighth: one pixel
    QByteArray one = pngFile(1, 1, 8, 0, {}, QByteArray("\0\x2a", 2));
    QBuffer oneBuffer(&one);
    ASSERT_TRUE(oneBuffer.open(QIODevice::ReadOnly));
    PngFileStruct onePng(&oneBuffer);
    onePng.ReadHeader();
    PixelPlane onePlane;
    // The factor is larger than the picture, and the size must still round up to one pixel and not
    // down to none: (1 + 7) / 8 = 1.
    onePng.ReadScaledImage(onePlane, 8, nullptr);
    EXPECT_EQ(values(onePlane, {DataStorage::chGray}), (std::vector<unsigned>{42}));
}

TEST(PngReducedReads, PreviewFactorFollowsTheLongerSide)
{
    // `pw` and `ph` are the expected preview sizes. 5000 x 300 goes by its long side: 5000 / 8 =
    // 625 is enough although 300 / 8 is small. At 1100 a quarter is 275, too small, and a half is
    // 550, enough. At 1000 even a half, 500, is too small, so the preview keeps the full size.
    const struct {
        quint32 w, h;
        int pw, ph;
    } cases[] = {{5000, 300, 625, 38}, {1100, 600, 550, 300}, {1000, 1000, 1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        QByteArray rows;
        for (quint32 y = 0; y < c.h; ++y) {
            // The row starts as zeros, so its first byte is already filter type 0; the samples
            // begin at index 1.
            QByteArray row(int(c.w) + 1, '\0');
            // Sample x + y modulo 256 changes along both axes, so a row or column out of place is
            // seen and the expected value needs no stored copy.
            for (quint32 x = 0; x < c.w; ++x)
                row[int(x) + 1] = char((x + y) & 0xFF);
            rows += row;
        }
        QByteArray bytes = pngFile(c.w, c.h, 8, 0, {}, rows);
        FileFormatPNG format;
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        // Left null: a load with a preview must work without a metadata object as well.
        shared_ptr<MetaData> metadata;
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr));
        EXPECT_EQ(plane.width(), int(c.w));
        // The QImage preview from the format's entry is limited to 256 on its longer side, unlike
        // the preview plane read below, which is only decimated.
        EXPECT_LE(std::max(preview.width(), preview.height()), 256);
        // The load above has moved the position, so the buffer is set back to the signature for
        // the second reader.
        buffer.seek(0);
        PngFileStruct png(&buffer);
        png.ReadHeader();
        PixelPlane image, small;
        png.ReadImage(image, small, TwoMaxThumbnailSize, nullptr);
        EXPECT_EQ(small.width(), c.pw);
        EXPECT_EQ(small.height(), c.ph);
        // large planes go through the worker that writes the bands
        const std::vector<unsigned> all = values(image, {DataStorage::chGray});
        // The count is tested first, as the index below is only valid for a full-sized plane. The
        // loops stop at the first wrong sample, and one EXPECT reports it rather than one for each
        // of up to 1.5 million pixels.
        bool same = all.size() == std::size_t(c.w) * c.h;
        for (quint32 y = 0; same && y < c.h; ++y)
            for (quint32 x = 0; same && x < c.w; ++x)
                same = all[std::size_t(y) * c.w + x] == ((x + y) & 0xFF);
        EXPECT_TRUE(same);
        // Gives the factor back from the sizes: 5000 / 625 = 8, 1100 / 550 = 2 and 1000 / 1000 =
        // 1. The widths divide evenly, so nothing is lost in the division.
        const int f = int(c.w) / c.pw;
        EXPECT_EQ(values(small, {DataStorage::chGray}), decimated(image, {DataStorage::chGray}, unsigned(f)));
    }
}

} // namespace
