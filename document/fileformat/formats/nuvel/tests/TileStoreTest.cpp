// The tile store: channel, plane and selection blocks through the tile
// dump, with tile sharing kept on disk and brought back on reading.

#include "NuvelTestSupport.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "document/Selection.h"

#include <cstring>
#include <limits>
#include <random>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::DataStorage;
using Nuvel::Document::Selection;

namespace {

// A channel with distinct noisy tiles.
DataChannel NoisyChannelForStore(int w, int h, int type, unsigned seed)
{
    // The generator is seeded by the caller and drawn once per sample in row order, so the same
    // size, type and seed give the same channel again; tests that need two different channels pass
    // two seeds.
    DataChannel c(ISize(w, h), type);
    std::mt19937 rng(seed);
    const int s = sampleSize(type);
    std::vector<unsigned char> row(size_t(w) * size_t(s));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The pattern lies in 0..96 and the noise in 0..12, so the value runs from 0 to 108 /
            // 110, about 0.98. It stays below 1 in each type: 8-bit samples reach 250 at most, so
            // the casts below cannot overflow.
            const double v = ((x * 3 + y * 5) % 97 + rng() % 13) / 110.0;
            unsigned char* p = &row[size_t(x) * size_t(s)];
            switch (type) {
            case ChannelType_u8: *p = uint8_t(v * 255); break;
            // The row is a plain byte buffer, so wider samples are copied in by memcpy rather than
            // stored through a cast pointer, which would break the alignment and aliasing rules.
            case ChannelType_u16: { uint16_t q = uint16_t(v * 65535); std::memcpy(p, &q, 2); break; }
            case ChannelType_float: { float q = float(v); std::memcpy(p, &q, 4); break; }
            default: { double q = v; std::memcpy(p, &q, 8); break; }
            }
        }
        // One row is handed over at a time. The last argument is the distance between rows in
        // bytes, not samples: 150 samples of 16 bits make 300.
        setData(c, IRect(0, y, w, y + 1), row.data(), unsigned(row.size()));
    }
    return c;
}

// Copies the channel into one packed buffer, rows following each other without padding. Comparing
// two of these compares the samples alone and says nothing of how tiles are shared, which the
// tests check separately through tile pointers.
std::vector<unsigned char> SamplesOfStore(const DataChannel& c)
{
    std::vector<unsigned char> out(size_t(c.width()) * size_t(c.height()) * size_t(c.elementSize()));
    getData(c, c.rect(), out.data(), unsigned(c.width() * c.elementSize()));
    return out;
}

// Writes one channel block (and the dump) and reads it back.
DataChannel ChannelRoundTrip(const DataChannel& c, eCodecType codec = ctZipPred, QByteArray* file = nullptr)
{
    // The length WriteDataChannel returns becomes the length of the table entry, so the entry has
    // to be built from the very call that writes the block.
    const QByteArray bytes = WriteBody(
        [&](NuvelFileStruct& f) {
            return Entries { { TAG_CHANNEL, f.WriteDataChannel(c) } };
        },
        codec);
    if (file)
        *file = bytes;
    // The channel block holds tile indexes, not samples, so it is read together with the dump of
    // the same body; with another dump the same indexes would name other tiles.
    Body body(bytes);
    DataChannel back;
    body.child(TAG_CHANNEL)->ReadDataChannel(*body.dump, back, nullptr);
    return back;
}

} // namespace

TEST(NuvelTileStore, ChannelsOfEveryTypeRoundTripWithEveryLosslessCodec)
{
    // 150 x 70 is a multiple of the 64-sample tile on neither side: 3 x 2 tiles, the last column
    // covering 22 samples and the last row 6. Partly covered edge tiles thus go through each codec
    // and type too.
    for (int type : { ChannelType_u8, ChannelType_u16, ChannelType_float, ChannelType_double })
        for (eCodecType codec : { ctRaw, ctZip, ctZipPred }) {
            const DataChannel c = NoisyChannelForStore(150, 70, type, 3);
            const DataChannel back = ChannelRoundTrip(c, codec);
            EXPECT_EQ(back.type(), type);
            EXPECT_EQ(back.size(), c.size());
            EXPECT_EQ(SamplesOfStore(back), SamplesOfStore(c)) << type << " codec " << int(codec);
        }
}

TEST(NuvelTileStore, ASharedTileIsStoredOnceAndSharedAgainAfterReading)
{
    // Every tile of this channel is one tile object.
    DataChannel c(ISize(256, 192), ChannelType_u8);
    // A 64 x 64 channel is exactly one tile, so its tile 0 can be put in each of the 4 x 3 slots
    // of the 256 x 192 channel.
    const DataChannel one = NoisyChannelForStore(64, 64, ChannelType_u8, 1);
    for (int i = 0; i < c.tileCount(); ++i)
        c.tileCopy(i, one, 0);
    Writer w;
    const long long n = w.file->WriteDataChannel(c);
    EXPECT_EQ(n, 10 + 12); // header and 12 one-byte indexes
    // The count is of distinct tiles, not of slots: the 12 indexes written above all name tile 0.
    EXPECT_EQ(w.file->TileCount(), 1u);

    QByteArray file;
    const DataChannel back = ChannelRoundTrip(c, ctZipPred, &file);
    // Samples alone would also match if reading made 12 equal copies, so the tile pointers are
    // compared: each slot must hold the same tile object as slot 0.
    for (int i = 1; i < back.tileCount(); ++i)
        EXPECT_EQ(back.pointer_by_number(i), back.pointer_by_number(0));
    EXPECT_EQ(SamplesOfStore(back), SamplesOfStore(c));
}

TEST(NuvelTileStore, TwoChannelsSharingTilesReadBackSharing)
{
    const DataChannel a = NoisyChannelForStore(128, 128, ChannelType_u16, 7);
    // The copy has to be made before either channel is written to: changing a sample of one would
    // part its tile from the other's and raise the count of 4 expected below.
    DataChannel b(a); // shares every tile
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        Entries e;
        e.emplace_back(TAG_CHANNEL, f.WriteDataChannel(a));
        e.emplace_back(TAG_MASK, f.WriteDataChannel(b));
        // Both channels together have 8 slots, but the file's tile list spans its blocks, so the
        // second channel adds indexes and no tiles.
        EXPECT_EQ(f.TileCount(), 4u);
        return e;
    });
    Body body(bytes);
    DataChannel ra, rb;
    // Both reads go through the one dump of this body. A separate dump for each channel would
    // decode the tiles twice, and the pointers compared below would differ.
    body.child(TAG_CHANNEL)->ReadDataChannel(*body.dump, ra, nullptr);
    body.child(TAG_MASK)->ReadDataChannel(*body.dump, rb, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ra.pointer_by_number(i), rb.pointer_by_number(i));
}

TEST(NuvelTileStore, ChannelBlocksHaveTheirLayout)
{
    // 100 x 70 tiled: 2 x 2 indexes.
    const DataChannel tiled = NoisyChannelForStore(100, 70, ChannelType_u8, 2);
    Writer w;
    // Ten bytes of header (two 4-byte sides, a type byte and a mode byte), then one index byte for
    // each of the four tiles.
    EXPECT_EQ(w.file->WriteDataChannel(tiled), 10 + 4);
    const QByteArray a = w.take();
    // The sides are little-endian: 64000000 is 100 and 46000000 is 70. The type byte ff is -1, the
    // 8-bit type, and the mode byte 00 says that tile indexes follow.
    EXPECT_EQ(a.mid(0, 10).toHex(), QByteArray("6400000046000000ff00"));
    // The tiles differ, so each gets a new index, counted from 0 in slot order.
    EXPECT_EQ(a.mid(10).toHex(), QByteArray("00010203"));

    // Uniform float 0.5: mode 'M' and the float.
    DataChannel uniform(ISize(300, 20), ChannelType_float);
    const float half = 0.5f;
    // fillRect takes the value through an untyped pointer, so the variable must have the channel's
    // own sample type; a double here would be read as the wrong bytes.
    uniform.fillRect(uniform.rect(), &half);
    Writer w2;
    EXPECT_EQ(w2.file->WriteMonotoneDataChannel(uniform), 14);
    // 2c010000 is 300 and 14000000 is 20; fd is -3, the float type, 4d is the letter M, and
    // 0000003f is 0.5 as a little-endian float. With no index in it the block needs nothing from a
    // tile dump.
    EXPECT_EQ(w2.take().toHex(), QByteArray("2c01000014000000fd4d0000003f"));

    // Nothing for a 0 x 0 channel.
    Writer w3;
    // Both writers return a length of 0, which a table entry can carry. The reader refuses a block
    // with a side of 0, so a header must not be written for such a channel.
    EXPECT_EQ(w3.file->WriteDataChannel(DataChannel(ISize(0, 0), ChannelType_u8)), 0);
    EXPECT_EQ(w3.file->WriteMonotoneDataChannel(DataChannel(ISize(0, 0), ChannelType_u8)), 0);
}

TEST(NuvelTileStore, UniformTilesAreStoredByTheirValue)
{
    // A 16-bit channel: the left tile uniform 0x1234 but not the right one.
    DataChannel c = NoisyChannelForStore(128, 64, ChannelType_u16, 4);
    const uint16_t v = 0x1234;
    // The rectangle's right and bottom are exclusive, so this covers exactly the left of the two
    // tiles and leaves the noise of the right one untouched.
    c.fillRect(IRect(0, 0, 64, 64), &v);
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        return Entries { { TAG_CHANNEL, f.WriteDataChannel(c) } };
    });
    // The uniform record: length 2 then the value.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("02003412")));
    Body body(bytes);
    DataChannel back;
    body.child(TAG_CHANNEL)->ReadDataChannel(*body.dump, back, nullptr);
    EXPECT_EQ(SamplesOfStore(back), SamplesOfStore(c));
    uint16_t read = 0;
    // isMonotone hands the common value back through the pointer, as a sample of the channel's
    // type; the variable starts at 0 so that a value not handed back would show.
    EXPECT_TRUE(back.isMonotone(IRect(0, 0, 64, 64), &read));
    EXPECT_EQ(read, v);
}

TEST(NuvelTileStore, PixelPlanesRoundTripWithUniformChannels)
{
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(130, 90),
        PixelPlane::ProfilePtr());
    // Red and green get noise and alpha one value over the whole area, while blue stays as the
    // plane's constructor left it. Channels of tiles and channels of one value so meet in one
    // plane block.
    plane.addChannel(chRed, NoisyChannelForStore(130, 90, ChannelType_u8, 5));
    plane.addChannel(chGreen, NoisyChannelForStore(130, 90, ChannelType_u8, 6));
    const uint8_t opaque = 255;
    plane.channelWriteOnly(chAlpha)->fillRect(IRect(0, 0, 130, 90), &opaque);
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        return Entries { { TAG_COMPOSITE, f.WritePixelPlane(plane) } };
    });
    Body body(bytes);
    PixelPlane back;
    body.child(TAG_COMPOSITE)->ReadPixelPlane(*body.dump, back, nullptr);
    // The loop below dereferences the channels it looks up by id, so a wrong count has to end the
    // test here.
    ASSERT_EQ(back.count(), 4);
    EXPECT_EQ(back.size(), plane.size());
    for (Channel id : { chRed, chGreen, chBlue, chAlpha })
        EXPECT_EQ(SamplesOfStore(*back.channelReadOnly(id)), SamplesOfStore(*plane.channelReadOnly(id))) << id;
    {
        // The size is asked of a block opened afresh from the same bytes, one that has not been
        // read as a plane before.
        Body again(bytes);
        EXPECT_EQ(again.child(TAG_COMPOSITE)->GetPixelPlaneSize(), ISize(130, 90));
    }
}

TEST(NuvelTileStore, EmptyPlaneWritesNothingAndAZeroSizePlaneReadsBack)
{
    Writer w;
    // A plane without channels has length 0, whereas the 0 x 0 gray plane below does have a block:
    // its one channel must come back, though it holds no samples.
    EXPECT_EQ(w.file->WritePixelPlane(PixelPlane()), 0);
    PixelPlane empty(ChannelSet::standardChannels(csGray, false), ChannelType_u8, ISize(0, 0), PixelPlane::ProfilePtr());
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        return Entries { { TAG_RASTER_PLANE, f.WritePixelPlane(empty) } };
    });
    Body body(bytes);
    PixelPlane back;
    body.child(TAG_RASTER_PLANE)->ReadPixelPlane(*body.dump, back, nullptr);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(back.width(), 0);
}

TEST(NuvelTileStore, SelectionsRoundTripWithAndWithoutMask)
{
    Document::shared_ptr<Selection> sel(new Selection());
    sel->SetName(QStringLiteral("Auswahl"));
    sel->SetLocked(true);
    sel->SetOffset(IPoint(-5, 12));
    DataStorage::DataChannel mask(ISize(100, 80), ChannelType_u8);
    const uint8_t on = 255;
    mask.fillRect(IRect(10, 20, 60, 50), &on);
    // The selection gets a channel object of its own, so the local mask remains for the comparison
    // after reading.
    sel->SetRaster(Document::ChannelPtr(new DataChannel(mask)));

    Document::shared_ptr<Selection> bare(new Selection());
    bare->SetName(QStringLiteral("leer"));
    // Without a mask there is nothing to derive bounds from, so the values read back can only be
    // the ones stored. For the selection with a mask no bounds are set here, and the reading side
    // must still report the filled rectangle.
    bare->SetOpacityBounds(IRect(1, 2, 3, 4), true);

    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        Entries e;
        e.emplace_back(TAG_SELECTION, f.WriteSelection(sel));
        e.emplace_back(TAG_SELECTION, f.WriteSelection(bare));
        return e;
    });
    Body body(bytes);
    Selection a, b;
    body.child(TAG_SELECTION, 0)->ReadSelection(*body.dump, a);
    // Both blocks carry the same tag, so the second argument picks one by its place among the
    // entries of that tag, counted from 0.
    body.child(TAG_SELECTION, 1)->ReadSelection(*body.dump, b);
    EXPECT_EQ(a.Name(), QStringLiteral("Auswahl"));
    EXPECT_TRUE(a.IsLocked());
    EXPECT_EQ(a.Offset(), IPoint(-5, 12));
    ASSERT_TRUE(bool(a.Raster()));
    EXPECT_EQ(SamplesOfStore(*a.Raster()), SamplesOfStore(mask));
    EXPECT_EQ(a.OpacityBounds(), IRect(10, 20, 60, 50));
    QImage thumb;
    EXPECT_TRUE(a.GetThumbnail(thumb, 256));

    EXPECT_EQ(b.Name(), QStringLiteral("leer"));
    EXPECT_FALSE(b.IsLocked());
    EXPECT_FALSE(bool(b.Raster()));
    EXPECT_EQ(b.OpacityBounds(), IRect(1, 2, 3, 4));
}

TEST(NuvelTileStore, DumpsWithoutAKnownCodecByteReadAsZipWithLeadingByte)
{
    const DataChannel c = NoisyChannelForStore(64, 64, ChannelType_u8, 8);
    const QByteArray written = WriteBody([&](NuvelFileStruct& f) {
        return Entries { { TAG_CHANNEL, f.WriteDataChannel(c) } };
    });
    Body parsed(written);
    // Codec byte 7 in place of 2.
    {
        QByteArray bytes = written;
        for (const auto& e : parsed.table)
            if (e.tag == TAG_TILES)
                bytes[int(8 + 2 + e.offset)] = 7;
        Body body(bytes);
        DataChannel back;
        body.child(TAG_CHANNEL)->ReadDataChannel(*body.dump, back, nullptr);
        EXPECT_EQ(SamplesOfStore(back), SamplesOfStore(c));
    }
    // The older dump: tag 13, no codec byte.
    {
        const QByteArray old = WriteBody([&](NuvelFileStruct& f) {
            // The index in this block is 0, and the separate writer below also gives its only tile
            // index 0, so the block fits the dump made by hand.
            Entries e { { TAG_CHANNEL, f.WriteDataChannel(c) } };
            // The dump body without its codec byte, written by hand.
            QByteArray dumpBytes;
            {
                Writer inner;
                inner.file->WriteDataChannel(c);
                // The dump holds the tiles collected by the channel writes before it, so the
                // channel has to be written first even though its own bytes are cut off again.
                inner.file->WriteTiles(ctZipPred, nullptr);
                const QByteArray all = inner.take();
                // Skipped are 10 bytes of header, 1 index byte (64 x 64 is one tile) and 1 codec
                // byte, 12 in all. A larger channel would have more index bytes and need another
                // cut.
                dumpBytes = all.mid(10 + 1 + 1); // channel header, one index, codec byte
            }
            f.WriteBuffer(reinterpret_cast<const unsigned char*>(dumpBytes.constData()), dumpBytes.size());
            e.emplace_back(TAG_TILES_OLD, dumpBytes.size());
            return e;
        });
        // WriteBody appended a tag-30 dump too: drop it by reading tag 13 only.
        Reader r(old);
        // The window leaves out the 8 bytes in front of the body, so that its position 0 is the
        // body's first word.
        BlockFileStruct window(r.file.get(), 8, old.size() - 8);
        const auto table = window.ReadTable();
        // Reading the table moves the position, so it is set back to the start; the position
        // behind the leading word is the base that the entry offsets are added to.
        window.Seek(0);
        window.ReadWord();
        const unsigned long long base = window.Position();
        std::unique_ptr<TilesDump> dump;
        for (const auto& e : table)
            if (e.tag == TAG_TILES_OLD)
                dump.reset(new TilesDump(window.OpenChild(e, base).release(), false));
        ASSERT_TRUE(dump && dump->Count() == 1);
        DataChannel back;
        // A second pass over the table, since the channel's entry comes before the dump's and the
        // channel cannot be read until the dump exists.
        for (const auto& e : table)
            if (e.tag == TAG_CHANNEL)
                window.OpenChild(e, base)->ReadDataChannel(*dump, back, nullptr);
        EXPECT_EQ(SamplesOfStore(back), SamplesOfStore(c));
    }
}

TEST(NuvelTileStore, LossyDumpReadsBackClose)
{
    const DataChannel c = NoisyChannelForStore(128, 64, ChannelType_u8, 12);
    const DataChannel back = ChannelRoundTrip(c, ctLossy);
    const auto a = SamplesOfStore(c), b = SamplesOfStore(back);
    int worst = 0;
    // Indexing both buffers by the size of the first relies on the channel coming back with its
    // size and type unchanged.
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    // A lossy codec cannot promise equal samples, so the largest error of a single sample is
    // bounded instead: 40 of 255. An average would hide one badly wrong tile.
    EXPECT_LE(worst, 40);
}

TEST(NuvelTileStore, SavesAreByteStable)
{
    PixelPlane plane(ChannelSet::standardChannels(csRGB, false), ChannelType_u16, ISize(200, 100),
        PixelPlane::ProfilePtr());
    plane.addChannel(chBlue, NoisyChannelForStore(200, 100, ChannelType_u16, 21));
    // Each call writes the plane from scratch with a new file object, so anything that varies
    // between saves, such as an address or a time, would show as a difference.
    auto save = [&] {
        return WriteBody([&](NuvelFileStruct& f) { return Entries { { TAG_COMPOSITE, f.WritePixelPlane(plane) } }; });
    };
    const QByteArray first = save();
    EXPECT_EQ(save(), first);
    // A reloaded plane saves to the same bytes.
    Body body(first);
    PixelPlane back;
    body.child(TAG_COMPOSITE)->ReadPixelPlane(*body.dump, back, nullptr);
    const QByteArray again
        = WriteBody([&](NuvelFileStruct& f) { return Entries { { TAG_COMPOSITE, f.WritePixelPlane(back) } }; });
    // This holds only if reading keeps what the writer bases its bytes on: the order and sharing
    // of tiles, and which channels and tiles hold one value.
    EXPECT_EQ(again, first);
}

// ---------------------------------------------------------------- hostile channel blocks

namespace {

// A document with one channel block of the given body and a dump of one
// 8-bit uniform tile (value 9), one 16-bit uniform tile and one float
// uniform tile that is not a number.
QByteArray HandMadeChannelDocument(const QByteArray& channelBody, unsigned tag = TAG_CHANNEL)
{
    return WriteBody([&](NuvelFileStruct& f) {
        Entries e;
        // The body goes in byte for byte without passing the channel writer, which is how blocks
        // can be made that the writer itself would not produce.
        f.WriteBuffer(reinterpret_cast<const unsigned char*>(channelBody.constData()), channelBody.size());
        e.emplace_back(tag, channelBody.size());
        // Codec byte 02, then three records, each a 2-byte little-endian length and a value: 0100
        // 09 is tile 0, 0200 3412 is tile 1 with 0x1234, and 0400 0000c07f is tile 2 with a float
        // NaN. Valid indexes are therefore 0 to 2.
        const QByteArray dump = QByteArray::fromHex("02" "010009" "02003412" "04000000c07f");
        f.WriteBuffer(reinterpret_cast<const unsigned char*>(dump.constData()), dump.size());
        e.emplace_back(TAG_TILES, dump.size());
        return e;
    });
}

// The sides are unsigned so that values beyond the range of int can be written, and the type is
// cut to one byte: -1 becomes ff. A negative mode leaves the mode byte out, which gives the 9-byte
// header of the old layout.
QByteArray ChannelHeader(unsigned w, unsigned h, int type, int mode)
{
    QByteArray b;
    PutU32(b, w);
    PutU32(b, h);
    b.append(char(type));
    if (mode >= 0)
        b.append(char(mode));
    return b;
}

} // namespace

TEST(NuvelTileStore, HostileChannelBlocksAreRefused)
{
    struct Case {
        const char* name;
        QByteArray body;
        unsigned tag;
        // The exact error text, or an empty string for a block that must load.
        const char* expected;
    };
    // Limits are tested from both sides. 128 x 65 needs 2 x 2 tiles, so 4 index bytes load while 3
    // and 5 are refused. Height 0xFFFFFFF0 plus 63, rounded up to tiles in 32 bits, would wrap to
    // 47 and give no rows. Indexes carry 7 bits a byte: in 8080808010 the fifth byte adds 16 <<
    // 28, which is 2^32, one more than 32 bits hold.
    const Case cases[] = {
        { "good", ChannelHeader(64, 64, -1, 0) + QByteArray(1, 0), TAG_CHANNEL, "" },
        { "type below -4", ChannelHeader(64, 64, -5, 0) + QByteArray(1, 0), TAG_CHANNEL, "Damaged file!" },
        { "type 0", ChannelHeader(64, 64, 0, 0) + QByteArray(1, 0), TAG_CHANNEL, "Damaged file!" },
        { "opaque type", ChannelHeader(64, 64, 3, 0) + QByteArray(1, 0), TAG_CHANNEL, "Damaged file!" },
        { "side beyond the limit", ChannelHeader(400000, 1, -1, 0x4D) + QByteArray(1, 0), TAG_CHANNEL,
            "Damaged file!" },
        { "width at the side limit", ChannelHeader(300000, 1, -1, 0x4D) + QByteArray(1, 0), TAG_CHANNEL, "" },
        { "width one beyond it", ChannelHeader(300001, 1, -1, 0x4D) + QByteArray(1, 0), TAG_CHANNEL,
            "Damaged file!" },
        { "height at the side limit", ChannelHeader(1, 300000, -1, 0x4D) + QByteArray(1, 0), TAG_CHANNEL, "" },
        { "height one beyond it", ChannelHeader(1, 300001, -1, 0x4D) + QByteArray(1, 0), TAG_CHANNEL,
            "Damaged file!" },
        // A channel without samples is stored as an entry of length 0, never
        // as a block: a side of 0 is damage (it read as an empty channel).
        { "one sample", ChannelHeader(1, 1, -1, 0x4D) + QByteArray(1, 0), TAG_CHANNEL, "" },
        { "width 0", ChannelHeader(0, 64, -1, 0x4D) + QByteArray(1, 0), TAG_CHANNEL, "Damaged file!" },
        { "height 0", ChannelHeader(64, 0, -1, 0x4D) + QByteArray(1, 0), TAG_CHANNEL, "Damaged file!" },
        { "width and height 0 without tiles", ChannelHeader(0, 0, -1, 0), TAG_CHANNEL, "Damaged file!" },
        { "old layout width 0", ChannelHeader(0, 64, -1, -1) + QByteArray(1, 7), TAG_CHANNEL_OLD, "Damaged file!" },
        { "old layout height 0", ChannelHeader(64, 0, -1, -1) + QByteArray(1, 7), TAG_CHANNEL_OLD, "Damaged file!" },
        { "wrapping height", ChannelHeader(64, 0xFFFFFFF0u, -1, 0) + QByteArray(4, 0), TAG_CHANNEL,
            "Damaged file!" },
        { "more tiles than index bytes", ChannelHeader(64 * 50, 64, -1, 0) + QByteArray(10, 0), TAG_CHANNEL,
            "Damaged file!" },
        { "as many index bytes as tiles", ChannelHeader(128, 65, -1, 0) + QByteArray(4, 0), TAG_CHANNEL, "" },
        { "one index byte fewer than tiles", ChannelHeader(128, 65, -1, 0) + QByteArray(3, 0), TAG_CHANNEL,
            "Damaged file!" },
        { "one index byte more than tiles", ChannelHeader(128, 65, -1, 0) + QByteArray(5, 0), TAG_CHANNEL,
            "Damaged file!" },
        { "index beyond the dump", ChannelHeader(64, 64, -1, 0) + QByteArray(1, 5), TAG_CHANNEL, "Read error!" },
        { "overlong index", ChannelHeader(64, 64, -1, 0) + QByteArray(6, char(0x80)), TAG_CHANNEL, "Damaged file!" },
        { "uniform value cut", ChannelHeader(64, 64, -3, 0x4D) + QByteArray(2, 0), TAG_CHANNEL,
            "Read beyond of file!" },
        { "old layout uniform", ChannelHeader(64, 64, -1, -1) + QByteArray(1, 7), TAG_CHANNEL_OLD, "" },
        // Values the writer never stores: a mode byte other than 0 (tiles)
        // and 0x4D (one value), which read the value as a tile index; an
        // index beyond 32 bits, which wrapped to tile 0; samples that are
        // not finite numbers. Each loaded as another channel before.
        { "mode byte neither tiles nor one value", ChannelHeader(64, 64, -1, 0x4C) + QByteArray(1, 0), TAG_CHANNEL,
            "Damaged file!" },
        { "index beyond 32 bits", ChannelHeader(64, 64, -1, 0) + QByteArray::fromHex("8080808010"), TAG_CHANNEL,
            "Damaged file!" },
        { "uniform float not a number", ChannelHeader(64, 64, -3, 0x4D) + QByteArray::fromHex("0000c07f"),
            TAG_CHANNEL, "Damaged file!" },
        { "uniform double infinite", ChannelHeader(64, 64, -4, 0x4D) + QByteArray::fromHex("000000000000f07f"),
            TAG_CHANNEL, "Damaged file!" },
        { "uniform float tile not a number", ChannelHeader(64, 64, -3, 0) + QByteArray(1, 2), TAG_CHANNEL,
            "Damaged file!" },
    };
    for (const Case& c : cases) {
        const QByteArray bytes = HandMadeChannelDocument(c.body, c.tag);
        const QString error = ErrorOf([&] {
            // The body is parsed inside the callback, so an error raised while opening it counts
            // as well as one from the channel block.
            Body body(bytes);
            DataChannel back;
            auto child = body.child(c.tag);
            // The tag does not choose the reader by itself: the old layout has no mode byte, and
            // its blocks have to go to the function that expects none.
            if (c.tag == TAG_CHANNEL)
                child->ReadDataChannel(*body.dump, back, nullptr);
            else
                child->ReadDataChannelOld(*body.dump, back, nullptr);
        });
        EXPECT_EQ(error, QString(c.expected)) << c.name;
    }
    // A stored float tile holding a sample that is not a number.
    DataChannel noise = NoisyChannelForStore(64, 64, ChannelType_float, 5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One sample of a noisy tile is replaced, so the tile is not uniform and is stored as coded
    // samples. The check for finite numbers must therefore also cover decoded tiles, not just
    // single values as in the table above.
    noise.fillRect(IRect(10, 20, 11, 21), &nan);
    const QByteArray bytes =
        WriteBody([&](NuvelFileStruct& f) { return Entries { { TAG_CHANNEL, f.WriteDataChannel(noise) } }; });
    EXPECT_EQ(ErrorOf([&] {
        Body body(bytes);
        DataChannel back;
        body.child(TAG_CHANNEL)->ReadDataChannel(*body.dump, back, nullptr);
    }),
        QStringLiteral("Damaged file!"));
}

TEST(NuvelTileStore, ATileIsNeverSharedIntoAChannelOfAnotherSampleSize)
{
    // Tile 0 is decoded for an 8-bit channel, then named by a 16-bit one.
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        Entries e;
        const QByteArray a = ChannelHeader(64, 64, -1, 0) + QByteArray(1, 0);
        const QByteArray b = ChannelHeader(64, 64, -2, 0) + QByteArray(1, 0);
        f.WriteBuffer(reinterpret_cast<const unsigned char*>(a.constData()), a.size());
        e.emplace_back(TAG_CHANNEL, a.size());
        f.WriteBuffer(reinterpret_cast<const unsigned char*>(b.constData()), b.size());
        e.emplace_back(TAG_MASK, b.size());
        const QByteArray dump = QByteArray::fromHex("02" "010009");
        f.WriteBuffer(reinterpret_cast<const unsigned char*>(dump.constData()), dump.size());
        e.emplace_back(TAG_TILES, dump.size());
        return e;
    });
    Body body(bytes);
    DataChannel a, b;
    // This read has to come first and succeed: it leaves tile 0 decoded with 1-byte samples, the
    // state in which the 16-bit channel then asks for it.
    body.child(TAG_CHANNEL)->ReadDataChannel(*body.dump, a, nullptr);
    EXPECT_EQ(ErrorOf([&] { body.child(TAG_MASK)->ReadDataChannel(*body.dump, b, nullptr); }), "Damaged file!");
    EXPECT_EQ(b.width(), 0); // nothing handed over
}

TEST(NuvelTileStore, HostilePlaneMasksAreRefused)
{
    const QByteArray channel = ChannelHeader(64, 64, -1, 0) + QByteArray(1, 0);
    struct Case {
        const char* name;
        unsigned mask;
        int channels;
        const char* expected;
    };
    // Each set bit of the mask stands for one channel block. 0xFFFFFF is bits 0 to 23 and
    // 0x1FFFFFE bits 1 to 24, both 24 channels; 0x1FFFFFF is bits 0 to 24 and so one too many. Bit
    // 25 is refused even alone, so the bit's place is checked as well as the count.
    const Case cases[] = {
        { "one channel", 1u << 1, 1, "" },
        { "no channel", 0, 0, "Damaged file!" },
        { "25 channels", 0x1FFFFFFu, 25, "Damaged file!" },
        { "24 channels", 0xFFFFFFu, 24, "" },
        { "24 channels, the last one among them", 0x1FFFFFEu, 24, "" },
        { "the last channel alone", 1u << 24, 1, "" },
        { "a channel beyond the last", 1u << 25, 1, "Damaged file!" },
        { "fewer blocks than bits", (1u << 2) | (1u << 3), 1, "Damaged file!" },
    };
    for (const Case& c : cases) {
        QByteArray plane;
        // A plane block is the 4-byte mask, the channel blocks and then a table of their lengths;
        // the table is written last, behind the blocks it describes.
        PutU32(plane, c.mask);
        Writer inner;
        for (int i = 0; i < c.channels; ++i)
            inner.file->WriteBuffer(reinterpret_cast<const unsigned char*>(channel.constData()), channel.size());
        // All blocks are the same bytes naming tile 0, so every entry has one length, and the
        // number of channels is all that varies.
        Entries e(size_t(c.channels), { TAG_CHANNEL, channel.size() });
        inner.file->WriteTagsTable(e);
        plane += inner.take();
        const QByteArray bytes = HandMadeChannelDocument(plane, TAG_COMPOSITE);
        const QString error = ErrorOf([&] {
            Body body(bytes);
            PixelPlane back;
            body.child(TAG_COMPOSITE)->ReadPixelPlane(*body.dump, back, nullptr);
        });
        EXPECT_EQ(error, QString(c.expected)) << c.name;
    }
}

TEST(NuvelTileStore, APlaneIsWrittenAsOneJpegStreamAtThePosition)
{
    PixelPlane plane(ChannelSet::standardChannels(csRGB, false), ChannelType_u8, ISize(40, 30),
        PixelPlane::ProfilePtr());
    plane.addChannel(chRed, NoisyChannelForStore(40, 30, ChannelType_u8, 31));
    Writer w;
    // Four bytes are put in front so that the stream does not start at position 0; the returned
    // length must count the JPEG data alone, without them.
    w.file->WriteLong(0xAABBCCDDu);
    const long long n = w.file->WriteJpegImage(plane);
    const QByteArray bytes = w.take();
    EXPECT_EQ(n, bytes.size() - 4);
    // ffd8 and ffd9 are JPEG's start and end markers. Finding them at both ends shows that nothing
    // else was written around the stream.
    EXPECT_EQ(bytes.mid(4, 2).toHex(), QByteArray("ffd8"));
    EXPECT_EQ(bytes.right(2).toHex(), QByteArray("ffd9"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes.mid(4), "JPEG"));
    EXPECT_EQ(image.size(), QSize(40, 30));
}

TEST(NuvelTileStore, PlanesWithChannelsOfDifferentSizesAreRefused)
{
    const DataChannel a = NoisyChannelForStore(64, 64, ChannelType_u8, 41);
    // One column more than the other channel, which also makes it two tiles wide instead of one.
    const DataChannel b = NoisyChannelForStore(65, 64, ChannelType_u8, 42);
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        const long long start = f.Position();
        f.WriteLong((1u << 2) | (1u << 3));
        const long long la = f.WriteDataChannel(a);
        const long long lb = f.WriteDataChannel(b);
        f.WriteTagsTable({ { TAG_CHANNEL, la }, { TAG_CHANNEL, lb } });
        // The plane is put together by hand, so its length is taken from the positions before and
        // after: mask, both channels and table.
        return Entries { { TAG_RASTER_PLANE, f.Position() - start } };
    });
    Body body(bytes);
    PixelPlane back;
    EXPECT_EQ(ErrorOf([&] { body.child(TAG_RASTER_PLANE)->ReadPixelPlane(*body.dump, back, nullptr); }),
        "Damaged file!");
    EXPECT_EQ(back.count(), 0);
}

TEST(NuvelTileStore, SelectionsWithAWideMaskOrAFarOffsetAreRefused)
{
    struct Case {
        const char* name;
        int type;
        IPoint offset;
        const char* expected;
    };
    // The limit of 2^30 (1,073,741,824) is itself allowed, in both directions and on both axes.
    // The other coordinate is 5 in those rows, so mixing up x and y would show when the offset is
    // compared.
    const Case cases[] = {
        { "8-bit mask", ChannelType_u8, IPoint(3, 4), "" },
        { "16-bit mask", ChannelType_u16, IPoint(3, 4), "Damaged file!" },
        { "offset beyond 2^30", ChannelType_u8, IPoint(2000000000, 0), "Damaged file!" },
        // Each offset at +-2^30 and one beyond, the other one distinct.
        { "offset x 2^30", ChannelType_u8, IPoint(1 << 30, 5), "" },
        { "offset x 2^30 + 1", ChannelType_u8, IPoint((1 << 30) + 1, 5), "Damaged file!" },
        { "offset x -2^30", ChannelType_u8, IPoint(-(1 << 30), 5), "" },
        { "offset x -2^30 - 1", ChannelType_u8, IPoint(-(1 << 30) - 1, 5), "Damaged file!" },
        { "offset y 2^30", ChannelType_u8, IPoint(5, 1 << 30), "" },
        { "offset y 2^30 + 1", ChannelType_u8, IPoint(5, (1 << 30) + 1), "Damaged file!" },
        { "offset y -2^30", ChannelType_u8, IPoint(5, -(1 << 30)), "" },
        { "offset y -2^30 - 1", ChannelType_u8, IPoint(5, -(1 << 30) - 1), "Damaged file!" },
    };
    for (const Case& c : cases) {
        Document::shared_ptr<Selection> sel(new Selection());
        sel->SetOffset(c.offset);
        sel->SetRaster(Document::ChannelPtr(new DataChannel(NoisyChannelForStore(64, 64, c.type, 43))));
        const QByteArray bytes
            = WriteBody([&](NuvelFileStruct& f) { return Entries { { TAG_SELECTION, f.WriteSelection(sel) } }; });
        Body body(bytes);
        Selection back;
        // The name marks the target before reading. After a refusal it must still be there, which
        // shows that the reader fills in the selection only once the whole block has been
        // accepted.
        back.SetName(QStringLiteral("before"));
        EXPECT_EQ(ErrorOf([&] { body.child(TAG_SELECTION)->ReadSelection(*body.dump, back); }), QString(c.expected))
            << c.name;
        // The first character of the expected text is zero just for the empty string, so this
        // branch is taken by the cases that must fail.
        if (*c.expected) {
            EXPECT_EQ(back.Name(), QStringLiteral("before")) << c.name;
        } else {
            EXPECT_EQ(back.Offset(), c.offset) << c.name;
        }
    }
}

TEST(NuvelTileStore, TileSlotsOfOneLoadAreBudgeted)
{
    // Uniform channels of 16384 x 16384 samples cost 14 bytes of file each
    // but 65536 tile slots: a load stops at 256 of them.
    const QByteArray uniform = ChannelHeader(16384, 16384, -1, 0x4D) + QByteArray(1, 5);
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        Entries e;
        // 300 is past the 256 that may be read, so the loop below meets the refusal and does not
        // simply run out of blocks.
        for (int i = 0; i < 300; ++i) {
            f.WriteBuffer(reinterpret_cast<const unsigned char*>(uniform.constData()), uniform.size());
            e.emplace_back(TAG_CHANNEL, uniform.size());
        }
        return e;
    });
    // One body serves all the reads, since the budget is counted over a whole load: 16384 / 64 is
    // 256 tiles a side, 65,536 slots a channel, and 256 channels make 16,777,216.
    Body body(bytes);
    int read = 0;
    const QString error = ErrorOf([&] {
        for (int i = 0; i < 300; ++i) {
            // Each channel is destroyed before the next is read, so the budget counts the slots
            // given out during the load, not those still in use.
            DataChannel channel;
            body.child(TAG_CHANNEL, i)->ReadDataChannel(*body.dump, channel, nullptr);
            // Reached only when the read above did not throw, so the count is that of channels
            // read in full; the 257th raises the error.
            ++read;
        }
    });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read, 256);
}
