// The PNG writer's structure and the image data stream: chunk order, tIME,
// pHYs and its fallback, iCCP always, the filter choice by entropy, IDAT
// chunks of at least 8192 bytes, CRC checks of the image data, CgBI files.

#include "cmm/CIE.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "colorstorage/ProfileRegistry.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/formats/png/PngCodecs.h"
#include "document/fileformat/formats/png/PngFileStruct.h"
#include "PngChunks.h"
#include "Tools.h"

#include "base/ThreadPool.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// The channels of a PNG file's pixels in their order.
std::vector<Channel> pngWritingOrder(DataStorage::ColorSpace cs, bool alpha)
{
    // Only csGray is told apart here: another space, CMYK included, would get the RGB order, so
    // callers pass csGray or csRGB.
    std::vector<Channel> order = cs == DataStorage::csGray
                                     ? std::vector<Channel>{DataStorage::chGray}
                                     : std::vector<Channel>{DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    // Alpha comes last because PNG stores it after the colour samples, in grey with alpha as in
    // RGB with alpha.
    if (alpha)
        order.push_back(DataStorage::chAlpha);
    return order;
}

// One chunk without its framing: the four letters of the type and the data. Length and CRC are
// left out because chunksOf has compared them already and chunk() makes them anew when a test
// rebuilds a file.
struct Chunk {
    QByteArray type;
    QByteArray data;
};

// The chunks of a file after its signature (lengths and CRCs checked).
std::vector<Chunk> chunksOf(const QByteArray& file)
{
    std::vector<Chunk> out;
    // The checks in this function are EXPECT and not ASSERT because gtest's ASSERT macros need a
    // function returning void. A failed check is therefore recorded and the walk goes on.
    EXPECT_EQ(file.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    int pos = 8;
    // Twelve bytes are the least a chunk takes: four of length, four of type, four of CRC and no
    // data, as in IEND.
    while (pos + 12 <= file.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.constData() + pos);
        // The bytes are widened to quint32 before the shift; as plain int, a first byte of 0x80 or
        // more would be shifted into the sign bit.
        const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        Chunk c{file.mid(pos + 4, 4), file.mid(pos + 8, int(length))};
        const QByteArray crcBytes = file.mid(pos + 8 + int(length), 4);
        // The CRC covers the type and the data but not the length field, so it starts at pos + 4
        // and runs over length + 4 bytes. For IEND, of length 0, that is the four type letters.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.constData() + pos + 4), uInt(length + 4));
        EXPECT_EQ(crcBytes, QByteArray(1, char(crc >> 24)) + QByteArray(1, char(crc >> 16)) +
                                QByteArray(1, char(crc >> 8)) + QByteArray(1, char(crc)))
            << c.type.toStdString();
        out.push_back(c);
        pos += 12 + int(length);
    }
    // The loop stops as soon as fewer than 12 bytes remain. Stray bytes after the last chunk leave
    // pos short of the size, and a length running past the end leaves it beyond; both fail here.
    EXPECT_EQ(pos, file.size());
    return out;
}

// Reads a big-endian 32-bit number. There is no bounds check, so four bytes must be present from
// `at`; in pHYs data the x axis is at 0 and the y axis at 4.
quint32 be32At(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// A plane of pseudo-random samples without a profile. Noise hardly deflates, which lets a test
// foresee the size of the written data, and the same seed gives the same plane again. Types other
// than u16 are filled as one byte per sample.
PixelPlane noisePlane(ColorSpace cs, bool alpha, ChannelType type, int w, int h, unsigned seed)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(cs, alpha), type, ISize(w, h), ProfilePtr());
    const std::vector<Channel> order = pngWritingOrder(cs, alpha);
    const int bytes = type == DataStorage::ChannelType_u16 ? 2 : 1;
    // The sequence of std::mt19937 for a given seed is laid down by the C++ standard, so the
    // samples do not vary with the platform's library.
    std::mt19937 random(seed);
    PlaneRowWriter writer(plane, order, bytes);
    for (int y = 0; y < h; ++y) {
        // row() hands out the memory for the next row and commit() finishes it, so the bytes must
        // be filled in between the two calls.
        std::uint8_t* r = writer.row();
        // One draw per byte, of which the low eight bits are kept; a 16-bit sample takes two
        // draws. A 9-pixel RGB row of 8 bits is 9 * 3 * 1 = 27 draws.
        for (std::size_t i = 0; i < std::size_t(w) * order.size() * bytes; ++i)
            r[i] = std::uint8_t(random());
        writer.commit();
    }
    return plane;
}

// The outcome of one save: the result, the error text and the bytes that reached the device. The
// error text is copied out because the format object it comes from ends with save().
struct Saved {
    bool ok = false;
    QString error;
    QByteArray bytes;
};

// Runs a whole save into memory. The options object is shared with the caller, who may change it
// and save again, as the test with rows in place of the plane does.
Saved save(SaveOptionsPtr options)
{
    Saved s;
    QBuffer buffer(&s.bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    FileFormatPNG format;
    s.ok = format.Save(options, nullptr);
    s.error = format.ErrorText();
    // The buffer ends with this function while the options live on in the caller; without this
    // they would keep a pointer to a dead device.
    options->device = nullptr;
    return s;
}

// Builds the PNG options to fit a plane: colour space, sample type and size are taken from the
// plane itself, so they cannot disagree with it. `present` says which extras, such as alpha or a
// profile, the picture has.
SaveOptionsPtr optionsFor(const PixelPlane& plane, BaseCapsFlags present)
{
    FileFormatPNG format;
    const ColorSpace cs = plane.channelSet(DataStorage::cfColor).colorSpace();
    SaveOptionsPtr options = format.CreateNativeSaveOptions(cs, plane.colorChannelType(),
                                                            Detail::SizeT<int>(plane.width(), plane.height()), present,
                                                            LostFeaturesFlags());
    // The creating call above was told only the plane's properties; the samples to be written come
    // in here.
    options->plane = plane;
    return options;
}

// Builds an RGB profile whose description is under the test's control. A null string gives a
// profile with no description tag, an empty string one with an empty tag, and ProfileNames needs
// the two apart.
ProfilePtr describedProfile(const QString& description)
{
    const CMM::sCIExyY white(0.3127f, 0.3290f, 1.0f);
    CMM::sCIExyYTriple primaries;
    primaries.Red = CMM::sCIExyY(0.64f, 0.33f, 1.0f);
    primaries.Green = CMM::sCIExyY(0.21f, 0.71f, 1.0f);
    primaries.Blue = CMM::sCIExyY(0.15f, 0.06f, 1.0f);
    CMM::cGammaTable curve;
    const float g = 2.2f;
    curve.Build(256, 1, &g);
    // The three channels share one curve of exponent 2.2.
    const CMM::cGammaTable curves[3] = {curve, curve, curve};
    ProfilePtr p = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    // The tag is removed before the optional set, so that a null description does not leave behind
    // one that CreateRGB may have made.
    p->RemoveTag(CMM::icSigProfileDescriptionTag);
    if (!description.isNull())
        p->SetTag(CMM::icSigProfileDescriptionTag, description);
    return p;
}

// Saves one small noise picture under different options, checks the sequence and content of the
// chunks, then loads the file again to see that resolution and time come back.
TEST(PngWriter, ChunkOrderResolutionAndProfile)
{
    // The expected values follow from the units: 300 per inch is 300 / 0.0254 = 11811.02, so 11811
    // per metre; 118.11 per centimetre times 100 is 11811 as well. Without metadata the writer
    // falls back to 72 per inch, 72 / 0.0254 = 2834.65, rounded to 2835.
    const struct {
        const char* name;
        bool resolution;
        double x, y;
        unsigned unit; // 0: no metadata
        bool usedProfile;
        quint32 perMetre; // 0: no pHYs
    } cases[] = {
        {"inch300", true, 300, 300, 2, true, 11811},
        {"centimetre", true, 118.11, 118.11, 3, true, 11811},
        {"noMetadata", true, 0, 0, 0, true, 2835},
        {"noResolution", false, 300, 300, 2, true, 0},
        {"profileNotWritten", true, 72, 72, 2, false, 2835},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane = noisePlane(DataStorage::csRGB, false, DataStorage::ChannelType_u8, 9, 7, 1);
        plane.setProfile(describedProfile(QStringLiteral("Wide primaries")));
        SaveOptionsPtr options = optionsFor(plane, BaseCapsFlags(bcProfile));
        // With this false the file is still expected to have an iCCP chunk, only with another
        // profile in it; see the name check further down.
        options->SetUsedProfile(c.usedProfile);
        static_cast<FileSaveOptionsPNG*>(options.get())->resolution = c.resolution;
        // With unit 0 the options get no metadata from the test, which is the case for the
        // fallback of 72 per inch.
        if (c.unit) {
            options->metadata = shared_ptr<MetaData>(new MetaData);
            options->metadata->rwGetSection("/STD")->SetValue("XResolution", c.x);
            options->metadata->rwGetSection("/STD")->SetValue("YResolution", c.y);
            options->metadata->rwGetSection("/STD")->SetValue("ResolutionUnit", c.unit);
        }
        // tIME holds whole seconds, so the span in which the save must fall is widened by a second
        // at both ends.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const Saved s = save(options);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        const std::vector<Chunk> chunks = chunksOf(s.bytes);
        QStringList types;
        // Neighbouring chunks of one type count once, so the number of IDAT chunks does not matter
        // here. A type that came back after a different one would be listed twice and fail the
        // comparison.
        for (const Chunk& ch : chunks)
            if (types.isEmpty() || types.last() != QLatin1String(ch.type))
                types << QString::fromLatin1(ch.type);
        // The full order for a file with a resolution; pHYs is taken out below for the case that
        // switches it off. The tEXt chunk is the one naming the software.
        QStringList expected = {"IHDR", "tIME", "tEXt", "pHYs", "iCCP", "IDAT", "IEND"};
        if (!c.perMetre)
            expected.removeAll(QStringLiteral("pHYs"));
        EXPECT_EQ(types, expected);
        for (const Chunk& ch : chunks) {
            if (ch.type == "pHYs") {
                // One number serves for both axes because x and y are equal in these cases. Byte 8
                // is the unit, where 1 means the metre.
                EXPECT_EQ(be32At(ch.data, 0), c.perMetre);
                EXPECT_EQ(be32At(ch.data, 4), c.perMetre);
                EXPECT_EQ(int(ch.data[8]), 1);
            } else if (ch.type == "tIME") {
                ASSERT_EQ(ch.data.size(), 7);
                // The bytes are year (two, high first), month, day, hour, minute and second. The
                // year 2000 is stored as 7 and 208, 7 * 256 + 208; without uchar the 208 would be
                // a negative char where char is signed. The remaining fields stay below 128. The
                // time is read as local time, not UTC.
                const QDateTime t(QDate((uchar(ch.data[0]) << 8) | uchar(ch.data[1]), ch.data[2], ch.data[3]),
                                  QTime(ch.data[4], ch.data[5], ch.data[6]), Qt::LocalTime);
                // The milliseconds of `before` are dropped so that whole seconds are compared with
                // whole seconds.
                EXPECT_TRUE(t >= before.addMSecs(-before.time().msec()) && t <= after) << t.toString().toStdString();
            } else if (ch.type == "iCCP") {
                // The iCCP data starts with the profile's name, ended by a zero byte; the
                // compression method and the deflated profile follow it.
                const int zero = ch.data.indexOf('\0');
                const QByteArray name = ch.data.left(zero);
                if (c.usedProfile) {
                    EXPECT_EQ(name, QByteArray("Wide primaries"));
                } else {
                    // When the picture's own profile is not used, the writer puts in the
                    // registry's default for RGB, so the name is compared with that profile's
                    // description and not with "Wide primaries".
                    const ProfilePtr standard = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
                    EXPECT_EQ(QString::fromLatin1(name), *standard->Tag<QString>(CMM::icSigProfileDescriptionTag));
                }
            } else if (ch.type == "tEXt") {
                // The count of 9 takes in the zero byte after the keyword, so a longer keyword
                // that merely begins with "Software" would not match.
                EXPECT_TRUE(ch.data.startsWith(QByteArray("Software\0", 9)));
            }
        }
        // read back: the resolution within the whole pixels per metre
        QByteArray copy = s.bytes;
        // QBuffer needs an array it may change, and the saved result is const, hence the copy.
        QBuffer in(&copy);
        FileFormatPNG format;
        PixelPlane back;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&in, back, profile, metadata, nullptr, nullptr));
        if (c.perMetre) {
            // What comes back is the rounded value, not the one asked for: 300 per inch is stored
            // as 11811 and read as 11811 * 0.0254 = 299.9994.
            EXPECT_NEAR(metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), c.perMetre * 0.0254, 1e-9);
        }
        // The metadata object was empty before the load, so a valid time here has come out of the
        // file.
        EXPECT_TRUE(metadata->GetSection("/TMP/IFD0")->GetValue("DateTime").toDateTime().isValid());
    }
}

// PNG allows a profile name of 1 to 79 bytes, without spaces at the ends or two in a row. The
// cases show the writer bending descriptions to that: a missing or empty one becomes "P", 100
// letters are cut to 79, and the tab is dropped rather than turned into a space, which joins "My"
// and "profile".
TEST(PngWriter, ProfileNames)
{
    const struct {
        const char* name;
        QString description;
        QByteArray written;
    } cases[] = {
        {"none", QString(), "P"},
        {"empty", QStringLiteral(""), "P"},
        {"long", QString(100, QLatin1Char('a')), QByteArray(79, 'a')},
        {"controlAndSpaces", QStringLiteral("  My\tprofile  v2 "), "Myprofile v2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The chunk writer is used directly, without FileFormatPNG, so the buffer receives the
        // iCCP chunk and nothing before it.
        PngFileStruct png(&buffer);
        png.WriteProfile(describedProfile(c.description));
        // chunksOf expects a signature at the front, so one is added to the lone chunk.
        const QByteArray file = QByteArray("\x89PNG\r\n\x1a\n", 8) + bytes;
        const std::vector<Chunk> chunks = chunksOf(file);
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_EQ(chunks[0].data.left(chunks[0].data.indexOf('\0')), c.written);
    }
}

// One row through WriteScanline with a pass-through codec: the filter type
// byte it chose.
TEST(PngWriter, FilterChoiceByEntropy)
{
    // The ramp 0 to 99 has 100 different values as it stands, but Sub turns it into a 0 followed
    // by 99 ones. That low entropy is why type 1 is expected on a first row. Equal bytes are the
    // reverse: unfiltered they are one value, while Sub leaves 0x37 followed by zeros.
    QByteArray ramp;
    for (int i = 0; i < 100; ++i)
        ramp.append(char(i));
    // In the last case the row above is constant, so Paeth predicts from the left except at the
    // first pixel and yields 0xC9 and 99 ones. Its entropy equals that of Sub, and the lower type
    // is expected to win. "sameAsAbove" is alike: Up and Paeth both leave zeros, and 2 is below 4.
    const struct {
        const char* name;
        QByteArray previous; // empty: no previous row
        QByteArray row;
        int type;
    } cases[] = {
        {"equalBytesFirstRow", {}, QByteArray(100, '\x37'), 0},
        {"rampFirstRow", {}, ramp, 1},
        {"zerosFirstRow", {}, QByteArray(100, '\0'), 0},      // ties with Sub: the lower type
        {"sameAsAbove", ramp, ramp, 2},                        // Up gives zeros only
        {"rampBelowEqualBytes", QByteArray(100, '\x37'), ramp, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        PngFileStruct png(&buffer);
        // One 8-bit sample per pixel, so the left neighbour that Sub, Average and Paeth look at is
        // one byte back.
        png.samplesPerPixel = 1;
        // Writing the previous row through the same object is what makes it the row above for the
        // next call; the bytes it produces are thrown away.
        if (!c.previous.isEmpty())
            png.WriteScanline(reinterpret_cast<const unsigned char*>(c.previous.constData()), unsigned(c.previous.size()));
        bytes.clear();
        // Clearing the array does not move the buffer's position, which still stands after the
        // previous row. It must go back to 0 for the filter byte to land at index 0.
        buffer.seek(0);
        png.WriteScanline(reinterpret_cast<const unsigned char*>(c.row.constData()), unsigned(c.row.size()));
        // One filter byte plus the row: no chunk framing and no deflating takes place on this
        // path.
        ASSERT_EQ(bytes.size(), c.row.size() + 1);
        EXPECT_EQ(int(bytes[0]), c.type);
    }
    // a 16-bit row goes out most significant byte first
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PngFileStruct png(&buffer);
    png.samplesPerPixel = 1;
    // Unfiltered, the row has two byte values, three times each, which is 1 bit of entropy per
    // byte. Sub would give 12 34 and four zeros, about 1.25 bits, so type 0 is expected.
    const unsigned short row[3] = {0x1234, 0x1234, 0x1234};
    // The count is in samples, not bytes: 3 samples go out as 6 bytes after the filter byte.
    png.WriteScanline(row, 3);
    EXPECT_EQ(bytes, QByteArray("\0\x12\x34\x12\x34\x12\x34", 7));
}

// Written files: IDAT chunks of at least 8192 bytes but the last, read back
// exactly, by ImageMagick too, with pngcheck content; the same data in
// one-byte IDAT chunks reads the same; a damaged byte is a CRC error.
TEST(PngImageData, ChunksCrcAndSplitting)
{
    ASSERT_TRUE(toolsPresent({kPngcheck, kConvert}));
    // The filtered rows take 140 * 151 = 21140 bytes, and noise does not shrink much in deflating.
    // Cut near 8192 bytes, that makes three chunks.
    const PixelPlane plane = noisePlane(DataStorage::csGray, false, DataStorage::ChannelType_u8, 150, 140, 7);
    SaveOptionsPtr options = optionsFor(plane, BaseCapsFlags());
    const Saved s = save(options);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    const std::vector<Chunk> chunks = chunksOf(s.bytes);
    std::vector<int> idat;
    QByteArray stream;
    // Gathers the signature and the chunks ahead of the image data, so that files with the same
    // stream cut up differently can be put together below.
    QByteArray head = QByteArray("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk& c : chunks) {
        if (c.type == "IDAT") {
            idat.push_back(c.data.size());
            stream += c.data;
        } else if (c.type != "IEND") {
            head += chunk(c.type.constData(), c.data);
        }
    }
    ASSERT_GE(idat.size(), 3u) << "20 kB of noise in several chunks";
    // The last chunk takes what is left over and may be shorter. Writing i + 1 < size() rather
    // than i < size() - 1 also avoids the unsigned wrap for an empty list.
    for (std::size_t i = 0; i + 1 < idat.size(); ++i)
        EXPECT_GE(idat[i], 8192);

    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("noise.png"));
    {
        // The inner block closes the file, and so flushes it, before the outside tools open it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(s.bytes);
    }
    bool ok = false;
    const QString check = QString::fromUtf8(runTool(kPngcheck, {QStringLiteral("-v"), path}, &ok));
    EXPECT_TRUE(ok) << check.toStdString();
    // The "gray:" output is bare samples without a header, so it can be compared byte for byte
    // with the plane.
    const QByteArray im = runTool(kConvert, {path, QStringLiteral("gray:-")});
    const auto original = samples(plane, {DataStorage::chGray}, 1);
    EXPECT_TRUE(im == QByteArray(reinterpret_cast<const char*>(original.data()), int(original.size())));

    // Takes the bytes by value because QBuffer needs an array it may change. A failed load gives
    // an empty vector, which cannot be mistaken for a picture here because the plane has 21000
    // samples.
    auto load = [](QByteArray bytes, QString* error) {
        QBuffer buffer(&bytes);
        FileFormatPNG format;
        PixelPlane back;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        const bool ok = format.LoadPlane(&buffer, back, profile, metadata, nullptr, nullptr);
        *error = format.ErrorText();
        return ok ? samples(back, {DataStorage::chGray}, 1) : std::vector<std::uint8_t>();
    };
    QString error;
    EXPECT_EQ(load(s.bytes, &error), original) << error.toStdString();
    // With one data byte per chunk even the two-byte zlib header is split, so the reader has to
    // carry the inflater's state across chunk borders from the first byte on.
    QByteArray oneByte = head;
    for (char b : stream)
        oneByte += chunk("IDAT", QByteArray(1, b));
    oneByte += chunk("IEND", {});
    EXPECT_EQ(load(oneByte, &error), original) << error.toStdString();
    // empty IDAT chunks in between are passed over
    QByteArray withEmpty = head + chunk("IDAT", stream.left(100)) + chunk("IDAT", {}) +
                           chunk("IDAT", stream.mid(100)) + chunk("IEND", {});
    EXPECT_EQ(load(withEmpty, &error), original) << error.toStdString();
    QByteArray damaged = s.bytes;
    // indexOf finds the type letters of the first IDAT chunk; its data begins four bytes later.
    // Offset 4000 lies inside that chunk, which holds at least 8192 bytes.
    const int firstData = s.bytes.indexOf("IDAT") + 4;
    // One bit is flipped, and a CRC-32 notices a change of a single bit wherever it sits.
    damaged[firstData + 4000] = char(damaged[firstData + 4000] ^ 0x10);
    EXPECT_TRUE(load(damaged, &error).empty());
    EXPECT_EQ(error.toStdString(), "CRC error!");
}

// An interlaced 1 x 1 image writes one row in pass 1 only; a 4-pixel-wide
// one leaves out pass 2; each pass starts without a previous row.
TEST(PngImageData, InterlacedPassesWritten)
{
    // The rows are listed in the order of the passes. For 4 x 2 the lengths 2, 2, 3 and 5 are 1,
    // 1, 2 and 4 pixels plus a filter byte each, 12 bytes in all.
    const struct {
        int w, h;
        std::vector<int> rowLengths; // bytes of each row with its filter byte
    } cases[] = {
        {1, 1, {2}},
        // 4 x 2 grey: pass 1 (1 px, row 0), pass 3 none (row 4), pass 4 (1 px
        // at column 2, row 0), pass 5 none, pass 6 (2 px, row 0), pass 7 (4
        // px, row 1)
        {4, 2, {2, 2, 3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const PixelPlane plane = noisePlane(DataStorage::csGray, false, DataStorage::ChannelType_u8, c.w, c.h, 3);
        SaveOptionsPtr options = optionsFor(plane, BaseCapsFlags());
        static_cast<FileSaveOptionsPNG*>(options.get())->interlaced = true;
        const Saved s = save(options);
        ASSERT_TRUE(s.ok);
        QByteArray stream;
        for (const Chunk& ch : chunksOf(s.bytes))
            if (ch.type == "IDAT")
                stream += ch.data;
        // The largest case inflates to 12 bytes, so 1024 leave ample room; uncompress() sets
        // `size` to the number really written.
        QByteArray raw(1024, '\0');
        uLongf size = uLongf(raw.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                             reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
                  Z_OK);
        int total = 0;
        for (int n : c.rowLengths)
            total += n;
        // An empty pass must add nothing, not even a filter byte, or the total would come out
        // larger.
        EXPECT_EQ(int(size), total);
        // every row starts a pass here: only None or Sub
        int at = 0;
        // `at` steps from one filter byte to the next, which is possible because the length of the
        // rows before is known.
        for (int n : c.rowLengths) {
            EXPECT_LE(int(raw[at]), 1);
            at += n;
        }
        QByteArray copy = s.bytes;
        QBuffer in(&copy);
        FileFormatPNG format;
        PixelPlane back;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&in, back, profile, metadata, nullptr, nullptr));
        // The pixels must also survive the way back through the interlaced reader.
        EXPECT_EQ(samples(back, {DataStorage::chGray}, 1), samples(plane, {DataStorage::chGray}, 1));
    }
}

// Builds such a file by hand and checks that the reader swaps blue and red. The first pixel has
// alpha 0x80, and its colours are expected as stored, 1, 2, 3, not scaled by the alpha.
TEST(PngImageData, CgbiFilesAreRawDeflateInBlueGreenRedAlpha)
{
    // 2 x 1 RGBA stored as BGRA, raw deflate, a CgBI chunk before IHDR
    const QByteArray rows("\0\x03\x02\x01\x80\x06\x05\x04\xff", 9);
    z_stream z{};
    // Negative window bits make zlib write raw deflate data, with neither the two-byte header nor
    // the Adler-32 at the end.
    ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray packed(256, '\0');
    // next_in is not const in zlib's usual declaration; deflate() only reads from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.constData()));
    z.avail_in = uInt(rows.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    // A single call with Z_FINISH is enough because 256 bytes hold the nine packed ones easily;
    // with too little room the result would be Z_OK and not Z_STREAM_END.
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // total_out must be read before the stream is ended.
    packed.truncate(int(z.total_out));
    deflateEnd(&z);
    QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("CgBI", QByteArray("\x50\0\x20\x06", 4)) +
                       ihdr(2, 1, 8, 6) + chunk("IDAT", packed) + chunk("IEND", {});
    QBuffer buffer(&bytes);
    FileFormatPNG format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
        << format.ErrorText().toStdString();
    EXPECT_EQ(samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha}, 1),
              (std::vector<std::uint8_t>{1, 2, 3, 0x80, 4, 5, 6, 0xff}));
}

// PNG has no colour type for CMYK. The refusal must reach the caller twice, as a false result and
// as the error text.
TEST(PngWriter, RefusesWhatItCannotWrite)
{
    PixelPlane cmyk(DataStorage::ChannelSet::standardChannels(DataStorage::csCMYK, false),
                    DataStorage::ChannelType_u8, ISize(2, 2), ProfilePtr());
    const Saved s = save(optionsFor(cmyk, BaseCapsFlags()));
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error.toStdString(), "Unsupported color space!");
}

} // namespace

// The rows' filters are chosen in blocks of rows on the worker pool: the
// image data stream is the one written row after row (each row filtered
// against the one before it, across the blocks' borders too), and it reads
// back exactly, for heights around the block size, 8 and 16 bits.
TEST(PngImageData, BlocksOfRowsGiveTheRowByRowStream)
{
    // One picture to write. The heights 31, 32 and 33 lie on both sides of 32, and 65 and 97 are
    // one row past two and three times that; the single row has no neighbour above at all.
    struct Case {
        ColorSpace cs;
        bool alpha;
        ChannelType type;
        int w, h;
    };
    const Case cases[] = {
        {DataStorage::csGray, false, DataStorage::ChannelType_u8, 37, 1},
        {DataStorage::csRGB, false, DataStorage::ChannelType_u8, 53, 31},
        {DataStorage::csRGB, false, DataStorage::ChannelType_u8, 53, 32},
        {DataStorage::csRGB, true, DataStorage::ChannelType_u8, 41, 33},
        {DataStorage::csGray, false, DataStorage::ChannelType_u8, 200, 97},
        {DataStorage::csRGB, true, DataStorage::ChannelType_u16, 29, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.alpha ? " alpha" : "")
                                        << (c.type == DataStorage::ChannelType_u16 ? " 16-bit" : " 8-bit"));
        const PixelPlane plane = noisePlane(c.cs, c.alpha, c.type, c.w, c.h, 11);
        SaveOptionsPtr options = optionsFor(plane, c.alpha ? BaseCapsFlags(bcAlpha) : BaseCapsFlags());
        const Saved s = save(options);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        QByteArray stream;
        for (const Chunk& ch : chunksOf(s.bytes))
            if (ch.type == "IDAT")
                stream += ch.data;
        const std::vector<Channel> order = pngWritingOrder(c.cs, c.alpha);
        const int bytes = c.type == DataStorage::ChannelType_u16 ? 2 : 1;
        // Read back from the plane in the file's channel order, as the common input for the
        // reference rows and the final comparison.
        const std::vector<std::uint8_t> original = samples(plane, order, bytes);

        // Row after row through the scan-line writer, without deflating.
        QByteArray reference;
        {
            QBuffer buffer(&reference);
            buffer.open(QIODevice::WriteOnly);
            PngFileStruct png(&buffer);
            // Sets the distance to the left neighbour for the filters: with 16-bit RGBA that is 4
            // * 2 = 8 bytes.
            png.samplesPerPixel = std::uint8_t(order.size());
            const std::size_t rowSamples = std::size_t(c.w) * order.size();
            for (int y = 0; y < c.h; ++y) {
                // rowSamples counts samples, so the byte offset needs the factor `bytes`. At 29
                // pixels of 16-bit RGBA a row is 116 samples or 232 bytes, and the even offset
                // keeps the cast to unsigned short aligned.
                const std::uint8_t* row = original.data() + std::size_t(y) * rowSamples * bytes;
                if (bytes == 2)
                    png.WriteScanline(reinterpret_cast<const unsigned short*>(row), unsigned(rowSamples));
                else
                    png.WriteScanline(row, unsigned(rowSamples));
            }
        }
        // The spare byte lets a stream one byte too long inflate and show up as a different
        // length; a still longer one fails with Z_BUF_ERROR.
        QByteArray inflated(reference.size() + 1, '\0');
        uLongf length = uLongf(inflated.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                             reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
                  Z_OK);
        inflated.resize(int(length));
        // The comparison is wrapped in EXPECT_TRUE, so a failure does not print both arrays in
        // full.
        EXPECT_TRUE(inflated == reference);

        QByteArray copy = s.bytes;
        QBuffer in(&copy);
        FileFormatPNG format;
        PixelPlane back;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&in, back, profile, metadata, nullptr, nullptr)) << format.ErrorText().toStdString();
        EXPECT_EQ(samples(back, order, bytes), original);
    }
}

namespace {

// A plane whose rows repeat shifted noise, so that matches reach back over
// many rows (across the places where the writer cuts its stream).
PixelPlane patternPlane(ColorSpace cs, bool alpha, ChannelType type, int w, int h)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(cs, alpha), type, ISize(w, h), ProfilePtr());
    const std::vector<Channel> order = pngWritingOrder(cs, alpha);
    const int bytes = type == DataStorage::ChannelType_u16 ? 2 : 1;
    std::mt19937 random(5);
    // The values stay below 23, and the term added below is at most 4 * 40, so a sample is at most
    // 22 + 160 = 182 and the sum does not wrap.
    std::vector<std::uint8_t> noise(4099);
    for (auto& v : noise)
        v = std::uint8_t(random() % 23);
    PlaneRowWriter writer(plane, order, bytes);
    const std::size_t n = std::size_t(w) * order.size() * bytes;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* r = writer.row();
        // A byte further along moves 7 places in the noise, a row further down 13. Hence byte i of
        // row y + 35 equals byte i + 65 of row y: 35 * 13 = 65 * 7 = 455, and 65 is a multiple of
        // 5, so the added steps agree too.
        for (std::size_t i = 0; i < n; ++i)
            r[i] = std::uint8_t(noise[(i * 7 + std::size_t(y) * 13) % noise.size()] + (i % 5) * 40);
        writer.commit();
    }
    return plane;
}

// The filtered rows the writer deflates, row after row through the
// scan-line writer.
QByteArray filteredRows(const std::vector<std::uint8_t>& original, int w, int h, unsigned channels, int bytes)
{
    QByteArray reference;
    QBuffer buffer(&reference);
    buffer.open(QIODevice::WriteOnly);
    // One object must take the whole picture, because it remembers the row before, against which
    // the next is filtered.
    PngFileStruct png(&buffer);
    png.samplesPerPixel = std::uint8_t(channels);
    const std::size_t rowSamples = std::size_t(w) * channels;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = original.data() + std::size_t(y) * rowSamples * bytes;
        if (bytes == 2)
            png.WriteScanline(reinterpret_cast<const unsigned short*>(row), unsigned(rowSamples));
        else
            png.WriteScanline(row, unsigned(rowSamples));
    }
    // The result is h * (1 + rowSamples * bytes) bytes, the filter byte of each row included,
    // which is what the inflated image data must equal.
    return reference;
}

// Joins the data of the IDAT chunks in file order. The zlib stream takes no notice of chunk
// borders, so it can be inflated only when joined.
QByteArray idatStream(const QByteArray& file)
{
    QByteArray stream;
    for (const Chunk& ch : chunksOf(file))
        if (ch.type == "IDAT")
            stream += ch.data;
    return stream;
}

// Inflates a whole zlib stream (its Adler-32 checked); empty on any error
// or on bytes left after the stream's end.
QByteArray inflateAll(const QByteArray& stream, std::size_t expected)
{
    // One byte more than expected, so that a stream that is slightly too long is seen as such and
    // not cut to fit.
    QByteArray out(int(expected + 1), '\0');
    uLongf length = uLongf(out.size());
    uLong consumed = uLong(stream.size());
    // uncompress2 also reports how much input it used. Plain uncompress would not tell the caller
    // of bytes after the stream's end, which is what pieces wrongly joined could leave behind.
    if (uncompress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stream.constData()),
                    &consumed) != Z_OK ||
        consumed != uLong(stream.size()))
        return QByteArray();
    out.resize(int(length));
    return out;
}

// tIME may differ between two saves of the same picture, so it is left out before files are
// compared. The signature is left out too, and the CRCs are made anew after chunksOf has checked
// the stored ones.
QByteArray withoutTime(const QByteArray& file)
{
    QByteArray out;
    for (const Chunk& ch : chunksOf(file))
        if (ch.type != "tIME")
            out += chunk(ch.type.constData(), ch.data);
    return out;
}

// Sets the shared pool's worker count for one scope and puts it to 0 at the end, also when an
// ASSERT leaves the test early. The pool is one for the whole process, so a count left behind
// would reach later tests.
struct WorkerCount {
    explicit WorkerCount(int n) { ThreadPool::instance().setWorkerCount(n); }
    ~WorkerCount() { ThreadPool::instance().setWorkerCount(0); }
};

} // namespace

// Images larger than one deflated piece (256 KiB of filtered rows): the
// pieces, deflated on the worker pool, make one zlib stream of the same
// filtered rows with the right Adler-32; libpng (through ImageMagick),
// pngcheck and our reader take the file; the bytes are the same on 1, 3 and
// 8 workers; the size stays near one stream's.
TEST(PngImageData, PiecesDeflatedInParallelMakeOneStream)
{
    ASSERT_TRUE(toolsPresent({kPngcheck, kConvert}));
    struct Case {
        const char* name;
        ColorSpace cs;
        bool alpha;
        ChannelType type;
        int w, h;
    };
    // With the filter byte, 1023 grey pixels make a row of 1024 bytes, so 256 rows are exactly 256
    // KiB and 257 rows spill into a second piece. A row of 33000 16-bit RGBA pixels has 264001
    // bytes, more than 262144. The last case has 4096 * 2200 bytes, a little over 34 pieces.
    const Case cases[] = {
        {"onePiece", DataStorage::csGray, false, DataStorage::ChannelType_u8, 1023, 256},
        {"justOverOnePiece", DataStorage::csGray, false, DataStorage::ChannelType_u8, 1023, 257},
        {"greyAlphaPieces", DataStorage::csGray, true, DataStorage::ChannelType_u8, 700, 900},
        {"rgbPieces", DataStorage::csRGB, false, DataStorage::ChannelType_u8, 1000, 700},
        {"rgbaPieces", DataStorage::csRGB, true, DataStorage::ChannelType_u8, 800, 500},
        {"grey16Pieces", DataStorage::csGray, false, DataStorage::ChannelType_u16, 500, 600},
        {"rgb16Pieces", DataStorage::csRGB, false, DataStorage::ChannelType_u16, 400, 400},
        {"rgba16Pieces", DataStorage::csRGB, true, DataStorage::ChannelType_u16, 300, 700},
        {"rowsWiderThanAPiece", DataStorage::csRGB, true, DataStorage::ChannelType_u16, 33000, 3},
        {"severalGroups", DataStorage::csGray, false, DataStorage::ChannelType_u8, 4095, 2200},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelPlane plane = patternPlane(c.cs, c.alpha, c.type, c.w, c.h);
        const std::vector<Channel> order = pngWritingOrder(c.cs, c.alpha);
        const int bytes = c.type == DataStorage::ChannelType_u16 ? 2 : 1;
        const std::vector<std::uint8_t> original = samples(plane, order, bytes);
        const QByteArray reference = filteredRows(original, c.w, c.h, unsigned(order.size()), bytes);

        // Keeps the file made with one worker: the others are compared with it, and the checks
        // after the loop run on it.
        Saved s;
        for (int workers : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << workers << " workers");
            // Must stand before the save; its destructor runs at the end of each turn of the loop.
            WorkerCount count(workers);
            SaveOptionsPtr options = optionsFor(plane, c.alpha ? BaseCapsFlags(bcAlpha) : BaseCapsFlags());
            // Level 1 is also what the single stream below uses, so the two sizes can be compared.
            // The cast to a reference throws if the options were of another type.
            dynamic_cast<FileSaveOptionsPNG&>(*options).compressionLevel = 1;
            const Saved again = save(options);
            ASSERT_TRUE(again.ok) << again.error.toStdString();
            if (workers == 1)
                s = again;
            else // the whole file but its tIME chunk
                EXPECT_TRUE(withoutTime(again.bytes) == withoutTime(s.bytes)) << "the file depends on the worker count";
        }
        const QByteArray stream = idatStream(s.bytes);
        EXPECT_TRUE(inflateAll(stream, std::size_t(reference.size())) == reference)
            << "not one zlib stream of the filtered rows";
        // near the size of one stream over the same rows
        const QByteArray single = qCompress(reference, 1).mid(4);
        // Allows 2 % and 64 bytes over one stream: 1000000 bytes may become 1020064. Pieces that
        // could not refer back to data before their start would tend to cost more.
        EXPECT_LE(stream.size(), single.size() + single.size() / 50 + 64);

        QByteArray copy = s.bytes;
        QBuffer in(&copy);
        FileFormatPNG format;
        PixelPlane back;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&in, back, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(samples(back, order, bytes), original);

        const QString path = dir->filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(s.bytes);
        }
        bool ok = false;
        const QString check = QString::fromUtf8(runTool(kPngcheck, {QStringLiteral("-v"), path}, &ok));
        EXPECT_TRUE(ok) << check.toStdString();
        if (c.w > 16384)
            continue; // past ImageMagick's width limit (its policy)
        // The name of ImageMagick's raw format must list the channels the file has, or the number
        // of bytes would not match the plane's samples.
        const QString raw = c.cs == DataStorage::csGray ? (c.alpha ? QStringLiteral("graya:-") : QStringLiteral("gray:-"))
                                                        : (c.alpha ? QStringLiteral("rgba:-") : QStringLiteral("rgb:-"));
        // Low byte first matches the way the 16-bit samples lie in `original`.
        const QByteArray im = runTool(kConvert, {path, QStringLiteral("-depth"), QString::number(bytes * 8),
                                                 QStringLiteral("-endian"), QStringLiteral("LSB"), raw});
        EXPECT_TRUE(im == QByteArray(reinterpret_cast<const char*>(original.data()), int(original.size())))
            << "ImageMagick reads other pixels";
    }
}

// Rows handed to the writer in place of the plane's samples give the file
// the plane gives (plain, in pieces, interlaced); rows that are not what the
// file takes are refused.
TEST(PngImageData, RowsInPlaceOfThePlaneGiveTheSameFile)
{
    struct Case {
        const char* name;
        ColorSpace cs;
        int w, h;
        bool interlaced;
    };
    const Case cases[] = {
        {"rgbPieces", DataStorage::csRGB, 1000, 700, false},
        {"rgbFewRows", DataStorage::csRGB, 300, 20, false},
        {"greyPieces", DataStorage::csGray, 1023, 600, false},
        {"rgbInterlaced", DataStorage::csRGB, 97, 61, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelPlane plane = noisePlane(c.cs, false, DataStorage::ChannelType_u8, c.w, c.h, 7);
        const std::vector<Channel> order = pngWritingOrder(c.cs, false);
        // The samples lie row after row without gaps, so row y starts at y * rowBytes. They must
        // outlive the saves that read them.
        const std::vector<std::uint8_t> rows = samples(plane, order, 1);
        const std::size_t rowBytes = std::size_t(c.w) * order.size();
        SaveOptionsPtr fromPlane = optionsFor(plane, BaseCapsFlags());
        dynamic_cast<FileSaveOptionsPNG&>(*fromPlane).interlaced = c.interlaced;
        const Saved expected = save(fromPlane);
        ASSERT_TRUE(expected.ok) << expected.error.toStdString();
        // The plane of the same size and channels, never written.
        PixelPlane empty(plane.channelSet(DataStorage::cfAll), plane.colorChannelType(), plane.size(), ProfilePtr());
        SaveOptionsPtr fromRows = optionsFor(empty, BaseCapsFlags());
        // A reference into the options that fromRows owns, so changes made through it count for
        // the next save.
        auto& png = dynamic_cast<FileSaveOptionsPNG&>(*fromRows);
        png.interlaced = c.interlaced;
        // The writer asks for a row by its number in the picture and gets a pointer to its
        // samples. The plane in these options was not filled, so a file equal to the expected one
        // must have come from here.
        png.rows = [&](int y) { return rows.data() + std::size_t(y) * rowBytes; };
        png.rowChannels = unsigned(order.size());
        const Saved got = save(fromRows);
        ASSERT_TRUE(got.ok) << got.error.toStdString();
        EXPECT_TRUE(withoutTime(got.bytes) == withoutTime(expected.bytes));
        // One channel too many, 4 for RGB and 2 for grey. The rows cannot be read that way, and
        // the save has to fail instead of writing something else.
        png.rowChannels = unsigned(order.size()) + 1;
        EXPECT_FALSE(save(fromRows).ok);
    }
    // The channel count is right here, so the 16-bit samples of the plane are the one thing that
    // does not fit.
    const PixelPlane wide = noisePlane(DataStorage::csRGB, false, DataStorage::ChannelType_u16, 8, 8, 3);
    // Large enough for one row even at 16 bits, 8 * 3 * 2 = 48 bytes, so a writer that did read it
    // would stay within the memory.
    std::vector<std::uint8_t> rows(8 * 3 * 2);
    SaveOptionsPtr options = optionsFor(wide, BaseCapsFlags());
    auto& png = dynamic_cast<FileSaveOptionsPNG&>(*options);
    png.rows = [&](int) { return rows.data(); };
    png.rowChannels = 3;
    EXPECT_FALSE(save(options).ok) << "16-bit samples from 8-bit rows";
}

// Every zlib level (0: stored blocks) writes pieces that read back; the
// header is the one deflate() writes at that level.
TEST(PngImageData, PiecesAtEveryLevel)
{
    const PixelPlane plane = patternPlane(DataStorage::csRGB, false, DataStorage::ChannelType_u8, 640, 480);
    const std::vector<Channel> order{DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    const std::vector<std::uint8_t> original = samples(plane, order, 1);
    // 480 rows of 1 + 640 * 3 = 1921 bytes are 922080 bytes, about three and a half pieces of 256
    // KiB, so joins occur at each level. The filters do not depend on the level, so one reference
    // serves for the ten.
    const QByteArray reference = filteredRows(original, 640, 480, 3, 1);
    for (int level = 0; level <= 9; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        SaveOptionsPtr options = optionsFor(plane, BaseCapsFlags());
        dynamic_cast<FileSaveOptionsPNG&>(*options).compressionLevel = unsigned(level);
        const Saved s = save(options);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        const QByteArray stream = idatStream(s.bytes);
        EXPECT_TRUE(inflateAll(stream, std::size_t(reference.size())) == reference);
        const QByteArray single = qCompress(reference, level).mid(4);
        // The second byte of the header carries a hint of the level and a check value, so it
        // changes with the level: 78 01 at level 1, 78 9C at level 6.
        EXPECT_EQ(stream.left(2), single.left(2)) << "zlib header";
        // Stored blocks add their own headers to unshrunk data, so level 0 must come out larger
        // than its input. From level 1 on the repeats in the pattern must at least halve it.
        if (level == 0)
            EXPECT_GT(stream.size(), reference.size()) << "stored";
        else
            EXPECT_LT(stream.size(), reference.size() / 2);
        QByteArray copy = s.bytes;
        QBuffer in(&copy);
        FileFormatPNG format;
        PixelPlane back;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&in, back, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(samples(back, order, 1), original);
    }
    unsigned char header[2];
    // Level -1 is zlib's default and is not reached by the loop, so the header function is called
    // directly. mid(4, 2) skips Qt's length and takes the two header bytes.
    Png::zlibHeader(-1, header);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(header), 2), qCompress(QByteArray("x"), -1).mid(4, 2));
}

// Interleaved rows into a plane's tiles: writers that start at different
// tile rows, on different threads, fill the plane as one writer does, top
// down and bottom up, 8 and 16 bits, heights that end inside a tile row.
namespace {

using namespace Nuvel::DataStorage;

// One plane size and direction. `bytes` is the size of a sample, 1 or 2; bottomUp means that the
// first row written is the lowest of the plane.
struct RowsCase {
    int width, height, bytes;
    bool bottomUp;
};

class PlaneRowsInPieces : public ::testing::TestWithParam<RowsCase> {};

// Fills one plane with a single writer and a second with a writer per piece on the pool, then
// compares them row by row. Both get their samples from one formula, so a difference can come only
// from where the writers put them.
TEST_P(PlaneRowsInPieces, EqualOneWriter)
{
    const RowsCase& c = GetParam();
    const ChannelType type = c.bytes == 2 ? ChannelType_u16 : ChannelType_u8;
    const std::vector<Channel> order = {chRed, chGreen, chBlue, chAlpha};
    const std::size_t rowBytes = std::size_t(c.width) * order.size() * c.bytes;
    // The value depends on the row and on the byte's place. i * 7 alone repeats after 256 bytes;
    // adding i >> 8 makes a shift by 256 bytes visible as well.
    auto sample = [&](int row, std::size_t i) { return std::uint8_t(row * 31 + i * 7 + (i >> 8)); };
    // Writes the rows from first up to but not including last. The writer must have been set to
    // start at `first`, because it advances by itself and is not told the row number.
    auto fill = [&](PlaneRowWriter& w, int first, int last) {
        for (int r = first; r < last; ++r) {
            std::uint8_t* row = w.row();
            for (std::size_t i = 0; i < rowBytes; ++i)
                row[i] = sample(r, i);
            w.commit();
        }
    };
    PixelPlane one(ChannelSet::standardChannels(csRGB, true), type, ISize(c.width, c.height), PixelPlane::ProfilePtr());
    {
        PlaneRowWriter w(one, order, c.bytes, c.bottomUp);
        fill(w, 0, c.height);
    }
    PixelPlane pieces(ChannelSet::standardChannels(csRGB, true), type, ISize(c.width, c.height), PixelPlane::ProfilePtr());
    // Rounded up to whole tile rows of 64: 64 rows give 1, 65 give 2 and 300 give (300 + 63) / 64
    // = 5.
    const int tileRows = (c.height + 63) / 64;
    parallelForPieces(tileRows, tileRows, [&](int first, int last) {
        // The last piece is cut at the plane's height: at 300 rows the fifth tile row covers 256
        // to 299, not to 319.
        const int top = first * 64, bottom = std::min(c.height, last * 64);
        // The start row counts in the order of writing. Bottom up at height 200, the writer
        // starting at 64 fills plane rows 135 down to 72, which cross a tile border, so there
        // neighbouring writers fill different rows of the same tile row.
        PlaneRowWriter w(pieces, order, c.bytes, c.bottomUp, top);
        fill(w, top, bottom);
    });
    PlaneRowReader a(one, order, c.bytes), b(pieces, order, c.bytes);
    for (int y = 0; y < c.height; ++y) {
        const std::uint8_t* ra = a.row(y);
        // ASSERT stops at the first row that differs, which keeps a shifted plane from reporting
        // each of its rows.
        ASSERT_EQ(0, std::memcmp(ra, b.row(y), rowBytes)) << "row " << y;
        // And the rows are where the writer was told to put them.
        const int written = c.bottomUp ? c.height - 1 - y : y;
        // Two planes that were wrong in the same way would pass the comparison above, so this ties
        // them to the formula. Neighbouring rows differ by 31 in this byte, so a shift by one row
        // shows.
        ASSERT_EQ(sample(written, rowBytes - 1), ra[rowBytes - 1]) << "row " << y;
    }
}

// The heights are one full tile row (64), one row past a border (65 and 129), ends inside a tile
// row (200 and 300) and a single pixel; two cases run bottom up, one of them with 16-bit samples.
INSTANTIATE_TEST_SUITE_P(Cases, PlaneRowsInPieces,
    ::testing::Values(RowsCase{70, 64, 1, false}, RowsCase{70, 300, 1, false}, RowsCase{3, 129, 2, false},
        RowsCase{130, 200, 1, true}, RowsCase{65, 65, 2, true}, RowsCase{1, 1, 1, false}));

} // namespace

// Alpha is written only when the save options use it: a plane with alpha
// saved with the alpha left out gives a file of the colour channels alone
// (IHDR colour type 0 or 2), whose colours ImageMagick reads as the plane's;
// with the alpha used, type 4 or 6 and the same colours with the alpha.
TEST(PngWrite, AlphaTheOptionsLeaveOutIsNotWritten)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const struct {
        // colourType is the number in IHDR: 0 grey, 2 RGB, 4 grey with alpha, 6 RGB with alpha.
        // `used` is the alpha choice in the options; the plane itself has alpha in these cases.
        ColorSpace cs;
        ChannelType type;
        bool used;
        bool interlaced;
        int colourType;
        const char* channels; // ImageMagick's %[channels]
    } cases[] = {
        {DataStorage::csRGB, DataStorage::ChannelType_u8, false, false, 2, "srgb"},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, true, false, 6, "srgba"},
        {DataStorage::csRGB, DataStorage::ChannelType_u16, false, false, 2, "srgb"},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, false, true, 2, "srgb"},
        {DataStorage::csGray, DataStorage::ChannelType_u8, false, false, 0, "gray"},
        {DataStorage::csGray, DataStorage::ChannelType_u8, true, false, 4, "graya"},
        {DataStorage::csGray, DataStorage::ChannelType_u16, false, true, 0, "gray"},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const auto& c : cases) {
        const bool deep = c.type == DataStorage::ChannelType_u16;
        SCOPED_TRACE(testing::Message() << (c.cs == DataStorage::csGray ? "grey" : "RGB") << (deep ? " 16" : " 8")
                                        << (c.used ? " alpha used" : " alpha left out")
                                        << (c.interlaced ? " interlaced" : ""));
        const PixelPlane plane = noisePlane(c.cs, true, c.type, 9, 7, 23);
        SaveOptionsPtr options = optionsFor(plane, BaseCapsFlags(bcAlpha));
        // The options were made for a picture with alpha; this alone decides whether it goes into
        // the file.
        options->SetUsedAlpha(c.used);
        auto* png = static_cast<FileSaveOptionsPNG*>(options.get());
        png->interlaced = c.interlaced;
        // Must follow SetUsedAlpha, because the colour type is worked out from that choice; the
        // check after it looks at the options before anything is written.
        png->UpdateColorType();
        EXPECT_EQ(int(png->colorType), c.colourType) << "the options' own colour type";
        const Saved s = save(options);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        const std::vector<Chunk> chunks = chunksOf(s.bytes);
        ASSERT_FALSE(chunks.empty());
        ASSERT_EQ(chunks.front().type, QByteArray("IHDR"));
        // IHDR data is width (0 to 3), height (4 to 7), bit depth (8) and colour type (9).
        EXPECT_EQ(int(std::uint8_t(chunks.front().data[9])), c.colourType);
        EXPECT_EQ(int(std::uint8_t(chunks.front().data[8])), deep ? 16 : 8);

        const QString path = dir->filePath(QStringLiteral("alpha.png"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(s.bytes);
        // The file object lives on to the end of the loop body, so it is closed by hand for the
        // tool to find the bytes on disk.
        f.close();
        bool ok = false;
        EXPECT_EQ(runTool(kConvert, {QStringLiteral("-limit"), QStringLiteral("thread"), QStringLiteral("1"), path,
                                     QStringLiteral("-format"), QStringLiteral("%[channels]"), QStringLiteral("info:")},
                          &ok),
                  QByteArray(c.channels));
        ASSERT_TRUE(ok);
        const bool grey = c.cs == DataStorage::csGray;
        // Gives "gray", "graya", "rgb" or "rgba", so ImageMagick puts out just the channels
        // expected in the file.
        const QString map = QLatin1String(grey ? "gray" : "rgb") + QLatin1String(c.used ? "a" : "");
        const QByteArray raw = runTool(kConvert, {QStringLiteral("-limit"), QStringLiteral("thread"),
                                                  QStringLiteral("1"), path, QStringLiteral("-depth"),
                                                  QString::number(deep ? 16 : 8), QStringLiteral("-endian"),
                                                  QStringLiteral("MSB"), map + QStringLiteral(":-")},
                                       &ok);
        ASSERT_TRUE(ok);
        // our samples in the file's order: 16-bit ones as stored, high byte first
        std::vector<std::uint8_t> want = samples(plane, pngWritingOrder(c.cs, c.used), deep ? 2 : 1);
        // The output was asked for high byte first, while the samples lie low byte first: 0x1234
        // is held as 34 12 and becomes 12 34.
        if (deep)
            for (std::size_t i = 0; i + 1 < want.size(); i += 2)
                std::swap(want[i], want[i + 1]);
        EXPECT_EQ(raw, QByteArray(reinterpret_cast<const char*>(want.data()), int(want.size())));
    }
}
