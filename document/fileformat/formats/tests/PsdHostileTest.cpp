// Damaged and hostile PSD files: every count, length and offset from the
// file is checked before use, so each of these is refused with a clear
// error (or its damaged part passed over) quickly and without a runaway
// allocation.

#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "document/fileformat/formats/psd/fuzz/PsdFuzzBody.h"
#include "PsdBytes.h"
#include "Tools.h"

#include <QElapsedTimer>

using namespace FormatTests;
using namespace PsdBytes;

namespace {

// The bytes are taken by value because QBuffer needs a modifiable array, so the caller's case data
// stays untouched. The buffer goes to LoadPlane without being opened here, whereas
// readHostileLayers opens its own because it drives the parser directly. The returned text is an
// expected error in one test and a failure message in the others.
QString loadPlaneError(QByteArray bytes, bool* loaded)
{
    QBuffer buffer(&bytes);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    FileFormatPSD format;
    *loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    return format.ErrorText();
}

// Layer records of a file; whether the section read to its end.
bool readHostileLayers(QByteArray bytes, std::size_t* records)
{
    // These calls are order-bound: the fixed 26-byte header comes first, and every later section
    // starts at the end offset that the call before it stored in psd. Only the result of the layer
    // section is passed on, so the bytes before that section have to be well formed for the answer
    // to mean anything.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.colorModeDataEnd, PContainerNode());
    // The record count is taken after this call whether it succeeded or not, which lets a test see
    // how many layers were kept before the damage was met.
    const bool ok = psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
    *records = psd.layers.size();
    return ok;
}

// 48 bytes are 4 x 4 pixels times 3 channels of 8 bits. The 47-byte case further down is therefore
// exactly one sample short.
const QByteArray kRgb4x4 = rawMerged(QByteArray(48, '\x10'));

// A 4 x 4 RGB file with the given layer section body.
QByteArray withLayers(const QByteArray& body)
{
    // The header arguments run version, channels, height, width, depth and colour mode, as the
    // cases below show: "width 0" changes the fourth and "depth 12" the fifth.
    return file(header(1, 3, 4, 4, 8, 3), {}, {}, body, kRgb4x4);
}

// One record of a 1 x 1 layer whose fields the caller overrides.
QByteArray recordBytes(int top, int left, int bottom, int right, unsigned channels, std::uint32_t channelLength,
                       std::uint32_t extra, const QByteArray& extraBytes)
{
    // The record is written as told, with no check that its parts agree. The channel count, the
    // channel lengths and the extra length are claims that may differ from the bytes that follow,
    // and the damaged cases are built on that.
    Writer w;
    w.u32(std::uint32_t(top)).u32(std::uint32_t(left)).u32(std::uint32_t(bottom)).u32(std::uint32_t(right));
    w.u16(channels);
    // At most four channel entries are written while the count above keeps its full value, so a
    // record claiming 1000 channels stays a few bytes long. The ids come out as 0xFFFF (-1,
    // transparency), 0, 1, 2.
    for (unsigned c = 0; c < std::min(channels, 4u); ++c)
        w.u16(c == 0 ? 0xFFFF : c - 1).u32(channelLength);
    // After the blend key come opacity 255, clipping, flags and a filler byte, then the declared
    // length of the extra data. That length is a separate argument from extraBytes, so a case can
    // claim 0x10000 bytes and supply a handful.
    w.key("8BIM").key("norm").u8(255).u8(0).u8(0).u8(0).u32(extra).bytes(extraBytes);
    return w.data;
}

// The count is a signed 16-bit field, so it is masked to its low half: -32768 is stored as 0x8000,
// a value whose negation does not fit in 16 bits. The empty section at the end stands where the
// global layer mask belongs.
QByteArray layerInfo(int count, const QByteArray& records, const QByteArray& data)
{
    Writer w;
    w.u16(unsigned(count) & 0xFFFF).bytes(records).bytes(data);
    return section(w.data) + section(QByteArray());
}

// The smallest valid extra data: no mask, no blending ranges, and an empty name, whose length byte
// is padded to four bytes. Tagged blocks can be appended directly after it.
const QByteArray kPlainExtra = section(QByteArray()) + section(QByteArray()) + QByteArray("\0\0\0\0", 4);

} // namespace

// Each file must fail with one exact message. Where a length is wrong, the rest of the file is
// kept plausible, so that the refusal comes from the check under test and not from an earlier one.
TEST(PsdHostile, DamagedFilesAreRefusedWithAClearError)
{
    // Which of the two messages applies depends on the section, not simply on data running out: a
    // colour mode length past the end counts as damage, while a resource or layer section length
    // past the end is a read error.
    const QString damaged = QStringLiteral("Damaged file!");
    const QString readError = QStringLiteral("Read error!");
    Writer hugeResource;
    hugeResource.key("8BIM").u16(1039).u16(0).u32(0x7FFFFFF0u);
    // The large sizes sit on both sides of the pixel limit. 29000 x 29000 is 841000000, above
    // 268435456, and is refused by size alone. 16000 x 16000 is 256000000, just below it, so the
    // refusal has to come from the lack of data. For RLE, 16000 rows of 3 channels need 96000
    // bytes of row counts: 64 bytes are too few for the table, whereas the 16000 x 100 case
    // supplies all of it and then runs out of rows.
    const struct {
        const char* name;
        QByteArray bytes;
        // In "RLE rows that end early" both rows claim 2 bytes. The first, FD 01, unpacks to four
        // samples of 1 and fills the 4-pixel row; the second has no bytes left, hence a read
        // error.
        QString error;
    } cases[] = {
        {"width 0", file(header(1, 3, 4, 0, 8, 3), {}, {}, {}, kRgb4x4), damaged},
        {"side above 30000 in a PSD", file(header(1, 3, 4, 30001, 8, 3), {}, {}, {}, kRgb4x4), damaged},
        {"multichannel", file(header(1, 3, 4, 4, 8, 7), {}, {}, {}, kRgb4x4), QStringLiteral("Unsupported color space!")},
        {"depth 12", file(header(1, 3, 4, 4, 12, 3), {}, {}, {}, kRgb4x4), QStringLiteral("Unsupported bit depth!")},
        {"1-bit RGB", file(header(1, 3, 4, 4, 1, 3), {}, {}, {}, kRgb4x4), QStringLiteral("Unsupported bit depth!")},
        {"16-bit indexed", file(header(1, 1, 4, 4, 16, 2), QByteArray(768, '\0'), {}, {}, kRgb4x4),
         QStringLiteral("Unsupported bit depth!")},
        {"two channels for RGB", file(header(1, 2, 4, 4, 8, 3), {}, {}, {}, kRgb4x4), damaged},
        {"60 channels", file(header(1, 60, 4, 4, 8, 3), {}, {}, {}, kRgb4x4), damaged},
        {"indexed without a palette", file(header(1, 1, 4, 4, 8, 2), QByteArray(10, '\0'), {}, {}, kRgb4x4), damaged},
        {"colour mode data past the end", header(1, 3, 4, 4, 8, 3) + Writer().u32(0x7FFFFFFF).data, damaged},
        {"resources past the end", header(1, 3, 4, 4, 8, 3) + section({}) + Writer().u32(0x7FFFFFFF).data + kRgb4x4,
         readError},
        {"layer section past the end",
         header(1, 3, 4, 4, 8, 3) + section({}) + section({}) + Writer().u32(0x7FFFFFFF).data + kRgb4x4, readError},
        {"no merged image data", file(header(1, 3, 4, 4, 8, 3), {}, {}, {}, {}), readError},
        {"raw merged data too short", file(header(1, 3, 4, 4, 8, 3), {}, {}, {}, rawMerged(QByteArray(47, '\0'))),
         readError},
        {"large image beyond the reader limits", file(header(1, 3, 29000, 29000, 8, 3), {}, {}, {}, kRgb4x4),
         QStringLiteral("File too large: PSD image size is 841000000, the limit is 268435456")},
        {"large image of a few raw bytes", file(header(1, 3, 16000, 16000, 8, 3), {}, {}, {}, kRgb4x4), readError},
        {"large image whose RLE counts run past the end",
         file(header(1, 3, 16000, 16000, 8, 3), {}, {}, {}, Writer().u16(1).fill(64, 0x81).data), damaged},
        {"large image of a few RLE rows",
         file(header(1, 3, 16000, 100, 8, 3), {}, {}, {}, Writer().u16(1).fill(96000, 0).fill(64, 0x81).data),
         readError},
        {"large zip image of a few bytes",
         file(header(2, 3, 16000, 16000, 32, 3), {}, {}, {}, Writer().u16(2).fill(64, 0).data), readError},
        {"RLE rows that end early", file(header(1, 1, 2, 4, 8, 1), {}, {}, {}, Writer().u16(1).u16(2).u16(2).u8(0xFD).u8(1).data),
         readError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        bool loaded = true;
        const QString error = loadPlaneError(c.bytes, &loaded);
        EXPECT_FALSE(loaded);
        // The whole text is compared, so a reworded message in the reader has to be changed here
        // too.
        EXPECT_EQ(c.error.toStdString(), error.toStdString());
        // every other entry survives the same bytes
        PsdFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(c.bytes.constData()), std::size_t(c.bytes.size()));
        // The limit is 5000 ms of wall-clock time for the load and the fuzz run together, so it
        // also catches a loop that ends but runs far longer than a few bytes justify.
        EXPECT_LT(timer.elapsed(), 5000);
    }
}

// Here the damage lies inside single resource blocks, and the image must load all the same. This
// differs from "resources past the end" above, where the length of the section itself is wrong and
// the image data after it cannot be found.
TEST(PsdHostile, DamagedResourcesKeepTheImage)
{
    Writer shortThumbnail, bigCount;
    // A PSD thumbnail starts with a 28-byte header, so 10 bytes end inside it. The "undecodable
    // thumbnail" case supplies all 28 and then fails in the JPEG data instead.
    shortThumbnail.fill(10, 1);
    // The block claims 60000 entries and holds four bytes after the count.
    bigCount.u16(60000).u32(1);
    Writer foreign;
    foreign.key("XXXX").fill(8, 0);
    // Several cases pair a claim with fewer bytes: a block of 1000 with 8 present, a name of 200
    // with 5 present. The EXIF block is a big-endian TIFF header whose directory claims 0xFFFF
    // entries and ends there, and the IPTC data set stops right after its length field.
    const struct {
        const char* name;
        QByteArray resources;
    } cases[] = {
        {"thumbnail shorter than its header", resource(1036, shortThumbnail.data)},
        {"selected layers with a count beyond the block", resource(1069, bigCount.data)},
        {"resolution block of 3 bytes", resource(1005, QByteArray(3, '\x01'))},
        {"block beyond the section", Writer().key("8BIM").u16(1039).u16(0).u32(1000).fill(8, 0).data},
        {"name beyond the section", Writer().key("8BIM").u16(1005).u8(200).fill(5, 0).data},
        {"foreign signature", foreign.data},
        {"undecodable thumbnail", resource(1036, QByteArray(28, '\0') + QByteArray("\xff\xd8 not a jpeg", 13))},
        {"damaged EXIF", resource(1058, QByteArray("MM\0*\0\0\0\x08\xff\xff", 10))},
        {"damaged IPTC", resource(1028, QByteArray("\x1c\x02\x05\xff\xff", 5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = file(header(1, 3, 4, 4, 8, 3), {}, c.resources, {}, kRgb4x4);
        bool loaded = false;
        const QString error = loadPlaneError(bytes, &loaded);
        EXPECT_TRUE(loaded) << error.toStdString();
        PsdFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
}

// An EXIF resource whose walk spends the walks' budget (BYTE entries that
// read the block again and again): the image is read, the metadata set
// aside with a load warning; one within the budget is read with no word.
TEST(PsdHostile, AnExifResourceBeyondTheWalksBudgetIsSetAside)
{
    for (const int entries : {10, 40}) {
        SCOPED_TRACE(entries);
        // The block is 60000 bytes long, and each entry's value is 59992 bytes at offset 8, ending
        // exactly at the block's end. Every entry is thus valid alone, and only the sum differs:
        // 10 entries ask for 599920 bytes, 40 for 2399680.
        Writer block;
        block.data = QByteArray("MM\0*\0\0\0\x08", 8);
        block.u16(std::uint16_t(entries));
        for (int i = 0; i < entries; ++i)
            block.u16(std::uint16_t(0x9000 + i)).u16(1).u32(60000 - 8).u32(8);
        block.u32(0);
        // The padding has to come after the entries, since it fills whatever they left of the
        // 60000 bytes. Without it the values would reach past the block and fail for a different
        // reason.
        block.data += QByteArray(60000 - block.data.size(), '\x55');
        QByteArray bytes = file(header(1, 3, 4, 4, 8, 3), {}, resource(1058, block.data), {}, kRgb4x4);
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        FileFormatPSD format;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(plane.width(), 4);
        const QStringList warnings = format.LoadWarnings();
        if (entries == 10) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
            EXPECT_TRUE(metadata->IsExistSection("/TMP/IFD0"));
            continue;
        }
        // Partly read metadata must not remain: once the budget is spent, even the first directory
        // is absent.
        EXPECT_FALSE(metadata->IsExistSection("/TMP/IFD0"));
        // An assertion, because the next check reads warnings[0]. Only the start of that text is
        // compared, which leaves the byte count at which the reader stopped open.
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The EXIF metadata was left out: File too large: TIFF value "
                                                         "bytes read is ")))
            << warnings[0].toStdString();
    }
}

// Each body is read twice: by the layer parser, to see where it stops, and by LoadPlane, which
// must still deliver the merged image behind the section.
TEST(PsdHostile, DamagedLayerSectionsAreRefusedAndTheMergedImageStillLoads)
{
    // A channel length of 3 is two bytes of compression type and one sample, which is all a 1 x 1
    // layer needs. fineData below supplies four such raw channels, 12 bytes in total.
    const QByteArray fine = recordBytes(0, 0, 1, 1, 4, 3, std::uint32_t(kPlainExtra.size()), kPlainExtra);
    const QByteArray fineData = Writer().u16(0).u8(1).u16(0).u8(2).u16(0).u8(3).u16(0).u8(4).data;
    Writer hugeRanges;
    // An empty mask, then blending ranges of 8000 bytes, which is 8 bytes for each of 1000
    // channels, in a record that has four.
    hugeRanges.u32(0).u32(8 * 1000).fill(8 * 1000, 0);
    const struct {
        const char* name;
        QByteArray body;
        // Damage inside a record leaves 0, as that record is dropped. Damage found after it leaves
        // 1: the 30000 x 30000 layer has a valid record, but 3 bytes cannot hold a channel of
        // 900000000 samples.
        std::size_t records; // kept before the damage
        // True just for the unicode name case. There the block length of 4 is right and only the
        // character count inside is wrong, so the parser can step over the block; a wrong block
        // length, as in the "lsct" case, leaves no place to go on from.
        bool complete = false;
    } cases[] = {
        {"count 32767 in a few bytes", layerInfo(32767, fine, fineData), 0},
        {"count -32768", layerInfo(-32768, fine, fineData), 0},
        {"1000 channels", layerInfo(1, recordBytes(0, 0, 1, 1, 1000, 3, 0, {}), {}), 0},
        {"coordinates beyond 2^30", layerInfo(1, recordBytes(0, 0, 0x7FFFFFFF, 1, 4, 3, 0, {}), {}), 0},
        {"extra data beyond the section", layerInfo(1, recordBytes(0, 0, 1, 1, 4, 3, 0x10000, kPlainExtra), {}), 0},
        {"mask length 5",
         layerInfo(1, recordBytes(0, 0, 1, 1, 4, 3, 13, Writer().u32(5).fill(5, 0).u32(0).data), {}), 0},
        {"blending ranges for 1000 channels",
         layerInfo(1, recordBytes(0, 0, 1, 1, 4, 3, std::uint32_t(hugeRanges.data.size() + 4),
                                  hugeRanges.data + QByteArray("\0\0\0\0", 4)),
                   {}),
         0},
        {"channel lengths beyond the section",
         layerInfo(1, recordBytes(0, 0, 1, 1, 4, 0x7FFFFFFF, std::uint32_t(kPlainExtra.size()), kPlainExtra), {}), 1},
        {"a 30000 x 30000 layer of a few bytes",
         layerInfo(1, recordBytes(0, 0, 30000, 30000, 4, 3, std::uint32_t(kPlainExtra.size()), kPlainExtra), fineData),
         1},
        {"unicode name longer than its block",
         layerInfo(1,
                   recordBytes(0, 0, 1, 1, 4, 3, std::uint32_t(kPlainExtra.size() + 16),
                               kPlainExtra + Writer().key("8BIM").key("luni").u32(4).u32(0x7FFFFFFF).data),
                   fineData),
         1, true}, // the name is passed over
        {"tagged block longer than the record",
         layerInfo(1,
                   recordBytes(0, 0, 1, 1, 4, 3, std::uint32_t(kPlainExtra.size() + 12),
                               kPlainExtra + Writer().key("8BIM").key("lsct").u32(0x7FFFFFFF).data),
                   fineData),
         0},
        {"global block longer than the section",
         section(Writer().u16(1).bytes(fine).bytes(fineData).data) + section({}) +
             Writer().key("8BIM").key("Lr16").u32(0x7FFFFFF0).data,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = withLayers(c.body);
        // 99 is a count no case expects, so a leftover start value cannot pass for a result.
        std::size_t records = 99;
        EXPECT_EQ(c.complete, readHostileLayers(bytes, &records));
        EXPECT_EQ(c.records, records);
        bool loaded = false;
        const QString error = loadPlaneError(bytes, &loaded);
        EXPECT_TRUE(loaded) << error.toStdString();
        PsdFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
}
