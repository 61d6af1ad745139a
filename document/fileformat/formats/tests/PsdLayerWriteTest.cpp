// Writing PSD layer records: the records the layer visitor makes from a
// document, the bytes of the record parts, and whole layered files that our
// reader and ImageMagick read back with the same layers and pixels.

#include "document/AdjustLayer.h"
#include "document/LayerCombinerFilter.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "document/fileformat/formats/psd/PsdLayerVisitor.h"
#include "Tools.h"

#include <QFile>

#include <cstring>
#include <functional>
#include <memory>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// This order fixes two things: the number passed to the pattern functions, where 3 is alpha, and
// the interleaving of the compared samples, four per pixel with alpha last.
const std::vector<Channel> kWriteRgba = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                         DataStorage::chAlpha};

// A plane whose samples are a function of position and channel.
PlanePtr patternPlane(ISize size, int type, std::function<unsigned(int x, int y, int c)> value)
{
    // The planes have an alpha channel, so a pattern function is also asked for the transparency
    // and decides which part of the layer is visible.
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true), type, size, ProfilePtr()));
    int c = 0;
    for (Channel id : kWriteRgba) {
        DataChannel* channel = plane.data()->channelWriteOnly(id);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const unsigned v = value(x, y, c);
                if (type == DataStorage::ChannelType_u16) {
                    // Multiplying by 257 spreads 0 to 255 over the whole 16-bit range: 255 becomes
                    // 65535. The same pattern can thus serve both depths.
                    const unsigned short s = static_cast<unsigned short>(v * 257);
                    // fillRect() reads the sample through a pointer, so the variable must have the
                    // channel's own type; hence the two branches.
                    channel->fillRect(IRect(x, y, x + 1, y + 1), &s);
                } else {
                    const unsigned char s = static_cast<unsigned char>(v);
                    channel->fillRect(IRect(x, y, x + 1, y + 1), &s);
                }
            }
        ++c;
    }
    return plane;
}

// An RGB document with alpha and without layers. The channel set given here is what addLayer()
// later uses as the default blend channels.
shared_ptr<DocumentData> emptyDocument(ISize size, int type)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc->SetChannelType(type);
    doc->SetSize(size);
    return doc;
}

// Supplies what a layer still lacks before inserting it, and returns the layer's id, which the
// tests pass as parent to put layers into a group. Parent 0 is the root.
unsigned addLayer(DocumentData& doc, shared_ptr<Layer> layer, unsigned parent = 0)
{
    if (!layer->Combiner())
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    ChannelSet blend = doc.ChannelSet();
    // Only an empty set is replaced, so a test that blocks a channel or enables a mask has to set
    // its blend channels before calling this.
    if (layer->BlendChannels().count() == 0)
        layer->SetBlendChannels(blend);
    // The new layer goes above the ones already in the same parent. Layers are therefore added
    // from the bottom up, and the last one added becomes child 0.
    return doc.internalAddLayer(layer, parent, 0, imBefore);
}

// Leaves combiner and blend channels alone; addLayer() fills them in unless the test sets them
// first.
shared_ptr<RasterLayer> rasterLayer(const QString& name, const PlanePtr& plane, IPoint offset)
{
    shared_ptr<RasterLayer> layer(new RasterLayer);
    layer->SetName(name);
    layer->SetPlane(plane);
    layer->SetOffset(offset);
    return layer;
}

// Runs the visitor over the tree from the root and returns its records, which are ordered from the
// bottom layer up as the file needs them.
std::vector<PSDLayerStruct> visit(const DocumentData& doc)
{
    PsdLayerVisitor visitor(doc.ChannelSet(), IRect(0, 0, doc.Size().width, doc.Size().height),
                            doc.GetActiveLayers(), doc.ChannelType(), ProfilePtr(), false);
    doc.Root()->Accept(&visitor);
    return visitor.records;
}

// A whole file: header, colour mode data, no resources, the layer section
// and the merged image (the first record's colours, or white).
QByteArray writeLayered(const DocumentData& doc, unsigned version = 1, bool mergedAlpha = false)
{
    QByteArray out;
    // The buffer writes straight into the array that is returned.
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, version);
    // These fields have to be set before the first Write call, because the header is made from
    // them. The depth follows the document's channel type: 16 or 8 bits.
    psd.colorSpace = DataStorage::csRGB;
    psd.colorMode = 3;
    psd.channelCount = 3;
    psd.width = unsigned(doc.Size().width);
    psd.height = unsigned(doc.Size().height);
    psd.depth = doc.ChannelType() == DataStorage::ChannelType_u16 ? 16 : 8;
    psd.channelType = doc.ChannelType();
    // The layer section is written from these records, so the document has to be complete by now.
    psd.layers = visit(doc);
    psd.mergedAlpha = mergedAlpha;
    // The calls follow the order of the sections in the file. None can be left out: the empty
    // resources still need the zero length that WriteLong(0) writes.
    psd.WriteHeader();
    psd.WriteColorModeData();
    psd.WriteLong(0);
    psd.WriteLayerAndMaskInfo();
    // Takes size and sample type from the document, as the header states them. The tests compare
    // the layers and not this image, so nothing is painted into it.
    PixelPlane merged(ChannelSet::standardChannels(DataStorage::csRGB, false), doc.ChannelType(), doc.Size(),
                      ProfilePtr());
    psd.WriteImage(merged, false, psdRLE, nullptr);
    return out;
}

// Loads from a private copy of the bytes, which QBuffer points into. When the load fails, doc is
// left as it was and the error text tells why.
bool loadWritten(QByteArray bytes, shared_ptr<DocumentData>& doc, QString* error = nullptr)
{
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    snapshots_t snapshots;
    const bool ok = format.LoadData(&buffer, snapshots, nullptr);
    if (error)
        *error = format.ErrorText();
    if (ok)
        doc = snapshots.snapshots.front().document;
    return ok;
}

// Packs the rows without gaps, so two channels of the same size and type can be compared as plain
// vectors.
std::vector<std::uint8_t> channelSamplesOf(const DataChannel& c)
{
    std::vector<std::uint8_t> out(std::size_t(c.width()) * c.height() * c.bytesPerSample());
    getData(c, c.rect(), out.data(), unsigned(c.width() * c.bytesPerSample()));
    return out;
}

// The samples of a layer's plane inside its opacity bounds.
std::vector<std::uint8_t> boundedSamples(const RasterLayer& layer, int bytes)
{
    // The writer stores just the part of a layer that is not fully transparent. Cutting the
    // original in the same way gives what a reader should return.
    const IRect r = layer.OpacityBounds();
    PixelPlane cut(ChannelSet::standardChannels(DataStorage::csRGB, true), layer.Plane()->commonType(),
                   ISize(r.right - r.left, r.bottom - r.top), ProfilePtr());
    // Moves the bounds to the origin of the smaller plane, since the plane that is read back
    // starts there too.
    for (Channel c : kWriteRgba)
        cut.channelReadWrite(c)->copy(*layer.Plane()->channelReadOnly(c), r, IPoint(0, 0));
    return samples(cut, kWriteRgba, bytes);
}

// The document the round trips use: an opaque background, a partly
// transparent layer moved into the canvas, and a group of two layers.
shared_ptr<DocumentData> sampleDocument(int type)
{
    auto doc = emptyDocument(ISize(9, 7), type);
    // Alpha is 255 everywhere, so the opacity bounds of the background are the whole 9 x 7 canvas
    // and nothing is cut from it.
    addLayer(*doc, rasterLayer("Bg", patternPlane(ISize(9, 7), type, [](int x, int y, int c) {
                                   return c == 3 ? 255u : unsigned(x * 20 + y * 3 + c * 50);
                               }),
                               IPoint(0, 0)));
    // Column 0 is fully transparent. With the offset (3, 2) the visible part therefore starts at
    // (4, 2) and is 4 x 4 instead of 5 x 4, the numbers that the tests below expect.
    auto top = rasterLayer("Top", patternPlane(ISize(5, 4), type, [](int x, int y, int c) {
                               if (c == 3)
                                   return x == 0 ? 0u : unsigned(60 * x + y);
                               return unsigned(200 - 30 * x - y * 7 + c);
                           }),
                           IPoint(3, 2));
    shared_ptr<LayerCombiner> multiply(new LayerCombiner);
    multiply->SetMode(LayerCombiner::Multiply);
    // 0.6 corresponds to 153 of 255, so it survives being stored in a byte within the tolerance
    // used later.
    multiply->SetOpacityCoeff(0.6f);
    top->SetCombiner(multiply);
    addLayer(*doc, top);
    return doc;
}

} // namespace

// Checks the visitor right after construction, before it has seen a layer: colour channels sorted
// out, counters at their start, lists empty.
TEST(PsdLayerWrite, VisitorState)
{
    struct Case {
        std::vector<Channel> in;
        std::vector<Channel> out;
    };
    // Alpha and mask are dropped from the set and the colours remain. A set of alpha alone becomes
    // empty.
    const Case cases[] = {
        {{DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha},
         {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}},
        {{DataStorage::chGray, DataStorage::chAlpha, DataStorage::chMask}, {DataStorage::chGray}},
        {{DataStorage::chAlpha}, {}},
        {{DataStorage::chCyan, DataStorage::chBlack}, {DataStorage::chCyan, DataStorage::chBlack}},
    };
    const ActiveLayers active;
    for (const Case& c : cases) {
        ChannelSet set;
        for (Channel id : c.in)
            set.add(id);
        PsdLayerVisitor v(set, IRect(0, 0, 4, 4), active, DataStorage::ChannelType_u8, ProfilePtr(), false);
        // The count together with the membership checks proves that the sets are equal; either one
        // alone would miss an extra or an absent channel.
        EXPECT_EQ(int(c.out.size()), v.documentChannels.count());
        for (Channel id : c.out)
            EXPECT_TRUE(v.documentChannels.has(id));
        // Numbering starts at 1, which the next test relies on when it expects id i + 1 for record
        // i.
        EXPECT_EQ(1u, v.nextLayerId);
        EXPECT_TRUE(v.records.empty());
        EXPECT_TRUE(v.selectedIds.empty());
        EXPECT_FALSE(v.childrenForward);
    }
}

// Builds one document with a background, a hidden group holding two layers, and an adjustment,
// then checks the records the visitor makes of it. No file is written here.
TEST(PsdLayerWrite, RecordsOfTheLayerKinds)
{
    auto doc = emptyDocument(ISize(4, 3), DataStorage::ChannelType_u8);
    auto opaque = [](int, int, int) { return 255u; };
    auto bg = rasterLayer("Bg", patternPlane(ISize(4, 3), DataStorage::ChannelType_u8, opaque), IPoint(0, 0));
    // These two locks, full opacity and the canvas size together make the visitor treat the layer
    // as a background.
    bg->SetLayerLocks(llPosition | llTransparency);
    addLayer(*doc, bg);
    // The group is added before its children because they need its id as their parent.
    const unsigned group = addLayer(*doc, shared_ptr<Layer>(new LayerGroup));
    doc->GetLayer(group)->SetName("G");
    doc->GetLayer(group)->SetCommonVisible(false);
    // Four pixels wide at x = 1 on a canvas 4 wide, so the layer reaches one column past the right
    // edge.
    auto lower = rasterLayer("Lower", patternPlane(ISize(4, 3), DataStorage::ChannelType_u8, opaque), IPoint(1, 0));
    lower->SetLayerLocks(llAll);
    addLayer(*doc, lower, group);
    auto upper = rasterLayer("Upper", patternPlane(ISize(2, 2), DataStorage::ChannelType_u8, opaque), IPoint(0, 0));
    ChannelSet blend = doc->ChannelSet();
    // Removing green has to give a channel restriction, and adding the mask channel marks the mask
    // as enabled. Set before addLayer(), so it is not replaced by the default.
    blend.remove(DataStorage::chGreen);
    blend.add(DataStorage::chMask);
    upper->SetBlendChannels(blend);
    upper->SetCommonVisible(false);
    upper->SetLayerLocks(llPixels | llTransparency);
    ChannelPtr mask(new DataChannel(ISize(4, 3), DataStorage::ChannelType_u8));
    const unsigned char on = 200;
    // Two pixels in a mask of canvas size; the visitor is expected to cut the mask down to this
    // rectangle.
    mask.data()->fillRect(IRect(1, 1, 3, 2), &on);
    upper->SetMask(mask);
    upper->SetMaskLinked(false);
    const unsigned upperId = addLayer(*doc, upper, group);
    shared_ptr<AdjustLayer> invert(new AdjustLayer);
    invert->SetName("Inv");
    invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    addLayer(*doc, invert);
    // The layer's document id goes in here, while selectedIds must come out with the id of its
    // record, which is 4.
    doc->rwActiveLayers().SetSingleActiveLayer(upperId);

    // The visitor is used directly instead of through visit(), because the selected ids are
    // examined besides the records.
    PsdLayerVisitor visitor(doc->ChannelSet(), IRect(0, 0, 4, 3), doc->GetActiveLayers(),
                            DataStorage::ChannelType_u8, ProfilePtr(), false);
    doc->Root()->Accept(&visitor);
    const auto& r = visitor.records;
    ASSERT_EQ(6u, r.size());
    // From the bottom up: the divider stands before the children of the group and the folder with
    // the group's name after them.
    const char* names[] = {"Bg", "</Layer group>", "Lower", "Upper", "G", "Inv"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(QString::fromLatin1(names[i]), r[i].name);
        // Divider and folder take part in the numbering, so six records for five layers use the
        // ids 1 to 6.
        EXPECT_EQ(i + 1, r[i].id);
    }
    // The locked opaque full-canvas bottom layer is a background without
    // alpha (transparency protected).
    EXPECT_EQ(fourCC("bgnd"), r[0].nameSource);
    // Three channels starting with id 0 mean that the transparency channel with id -1 was left
    // out.
    ASSERT_EQ(3u, r[0].channels.size());
    EXPECT_EQ(0, r[0].channels[0].id);
    // 0x08 plus 0x01, the bit for protected transparency.
    EXPECT_EQ(0x09, r[0].flags);
    // Divider and folder around the children.
    EXPECT_EQ(3u, r[1].sectionType);
    EXPECT_EQ(0x18, r[1].flags);
    EXPECT_EQ(4u, r[1].channels.size());
    EXPECT_EQ(2u, r[4].sectionType);
    // The 0x18 of a group record plus 0x02, because the group was hidden.
    EXPECT_EQ(0x1A, r[4].flags);
    // The group was added without a combiner, so it has the default one from addLayer().
    EXPECT_EQ(int(LayerCombiner::Normal), r[4].blendMode);
    // Moved layer: transparency ahead of the colours, lock all.
    EXPECT_EQ(fourCC("layr"), r[2].nameSource);
    EXPECT_EQ(-1, r[2].channels[0].id);
    // The rectangle is left, top, right, bottom in document coordinates. It ends at 5, so the part
    // beyond the canvas is kept.
    EXPECT_EQ(IRect(1, 0, 5, 3), r[2].rect);
    EXPECT_EQ(0x09, r[2].flags);
    // Hidden, locked, blocked green, unlinked mask cut to its content.
    EXPECT_EQ(0x0B, r[3].flags);
    // Channels are counted as in the file, where green is 1.
    EXPECT_EQ(std::set<std::uint32_t>{1}, r[3].blendRestrictions);
    EXPECT_EQ(IRect(1, 1, 3, 2), r[3].maskRect);
    // Bit 0x01 stands for the unlinked mask. Bit 0x02 is clear since the mask is among the blend
    // channels.
    EXPECT_EQ(0x01, r[3].maskFlags);
    // The mask channel comes ahead of the layer's own channels and is as large as the cut
    // rectangle, 2 x 1.
    EXPECT_EQ(-2, r[3].channels[0].id);
    EXPECT_EQ(ISize(2, 1), r[3].channels[0].data->size());
    EXPECT_EQ(std::set<std::uint32_t>{4}, visitor.selectedIds);
    // Invert adjustment: no channels.
    EXPECT_EQ(fourCC("nvrt"), r[5].adjustmentKey);
    EXPECT_EQ(fourCC("cont"), r[5].nameSource);
    EXPECT_TRUE(r[5].channels.empty());
    EXPECT_EQ(0x18, r[5].flags);
}

// Writes parts of a record one at a time into an empty buffer and compares them with fixed bytes.
// This pins down padding and field order, which a round trip through our own reader could not
// prove.
TEST(PsdLayerWrite, RecordPartBytes)
{
    struct Case {
        const char* name;
        // Calls one Write method and passes on the byte count it returns.
        std::function<unsigned(PsdFileStruct&)> write;
        unsigned length;
        // Must be in lower case, because the result of toHex() is.
        QByteArray bytes; // hex
    };
    PSDLayerStruct plain;
    plain.name = "abc";
    plain.id = 5;
    plain.nameSource = fourCC("layr");
    // The position lock alone is bit value 4 in the lspf block.
    plain.locks = llPosition;
    PSDLayerStruct locked = plain;
    // Transparency and pixels are the bit values 1 and 2, together 3 in lspf. The blocked channel
    // adds a brst block of 16 bytes, which takes the length from 72 to 88.
    locked.locks = llPixels | llTransparency;
    locked.blendRestrictions = {1};
    PSDLayerStruct folderRecord = plain;
    // A section type adds an lsct block of 24 bytes, so 72 becomes 96; its payload is the type,
    // the signature and the key "pass". Locking everything is written as the top bit of lspf and
    // not as the sum of the single locks.
    folderRecord.sectionType = 2;
    folderRecord.blendMode = LayerCombiner::PassThrough;
    folderRecord.locks = llAll;
    PSDLayerStruct masked;
    // IRect takes left, top, right, bottom, while the file has top, left, bottom, right. The
    // expected bytes therefore read 1, 2, 3, 5.
    masked.maskRect = IRect(2, 1, 5, 3);
    masked.maskFlags = 1;
    // Short names are a length byte and the text, padded to a multiple of four: 1 + 3 stays 4, 1 +
    // 8 becomes 12, and a cut name takes 1 + 255 = 256. In the luni block, the count and three
    // 16-bit characters make 10 bytes, padded to 12, and the stated length includes the padding.
    // The blending ranges are 5 entries of 8 bytes behind a length of 40.
    const Case cases[] = {
        {"name of 3 bytes", [](PsdFileStruct& p) { return p.WriteLayerName("abc"); }, 4, "03616263"},
        {"name of 8 bytes", [](PsdFileStruct& p) { return p.WriteLayerName("abcdefgh"); }, 12,
         "086162636465666768000000"},
        {"empty name", [](PsdFileStruct& p) { return p.WriteLayerName(""); }, 4, "00000000"},
        {"name cut at 255 bytes", [](PsdFileStruct& p) { return p.WriteLayerName(QString(300, 'x')); }, 256,
         "ff" + QByteArray(255, 'x').toHex()},
        {"tags of a layer", [&](PsdFileStruct& p) { return p.WriteLayerTags(plain); }, 72,
         "3842494d6c756e690000000c00000003006100620063" "0000"
         "3842494d6c6e7372000000046c617972"
         "3842494d6c7969640000000400000005"
         "3842494d6c7370660000000400000004"},
        {"locks and blocked channels", [&](PsdFileStruct& p) { return p.WriteLayerTags(locked); }, 88,
         "3842494d6c756e690000000c00000003006100620063" "0000"
         "3842494d6c6e7372000000046c617972"
         "3842494d6c7969640000000400000005"
         "3842494d6c7370660000000400000003"
         "3842494d627273740000000400000001"},
        {"folder with pass through", [&](PsdFileStruct& p) { return p.WriteLayerTags(folderRecord); }, 96,
         "3842494d6c756e690000000c00000003006100620063" "0000"
         "3842494d6c6e7372000000046c617972"
         "3842494d6c7969640000000400000005"
         "3842494d6c7363740000000c000000023842494d70617373"
         "3842494d6c7370660000000480000000"},
        {"mask data", [&](PsdFileStruct& p) { return p.WriteLayerMaskData(masked); }, 24,
         "00000014" "00000001000000020000000300000005" "0001" "0000"},
        {"no mask", [&](PsdFileStruct& p) { return p.WriteLayerMaskData(plain); }, 4, "00000000"},
        {"blending ranges", [&](PsdFileStruct& p) { return p.WriteLayerBlendingRanges(plain); }, 44,
         "00000028" + QByteArray("0000ffff0000ffff").repeated(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, 1);
        // The returned length is checked as well as the bytes.
        EXPECT_EQ(c.length, c.write(psd));
        EXPECT_EQ(c.bytes, out.toHex());
    }
}

// Reads the length fields of whole files by hand and then loads the same bytes. 8-bit files have
// the layers directly in the layer info; 16-bit files leave that empty and put them into a tagged
// block.
TEST(PsdLayerWrite, SectionLayoutByDepthAndVersion)
{
    struct Case {
        const char* name;
        int type;
        unsigned version;
        bool mergedAlpha;
    };
    const Case cases[] = {
        {"8-bit PSD", DataStorage::ChannelType_u8, 1, false},
        {"8-bit PSD with merged alpha", DataStorage::ChannelType_u8, 1, true},
        {"16-bit PSD", DataStorage::ChannelType_u16, 1, false},
        {"8-bit PSB", DataStorage::ChannelType_u8, 2, false},
        {"16-bit PSB", DataStorage::ChannelType_u16, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = sampleDocument(c.type);
        const QByteArray bytes = writeLayered(*doc, c.version, c.mergedAlpha);
        // Version 2 widens the length fields of this section from 4 to 8 bytes, so the offsets
        // below are expressed with w.
        const int w = c.version == 2 ? 8 : 4;
        // The header of 26 bytes, then the lengths of the colour mode data and of the resources,
        // both zero: the section starts at 34.
        const int section = 26 + 4 + 4;
        // Reads an n-byte number with the high byte first. The cast to unsigned char keeps bytes
        // from 0x80 up from being sign-extended into the higher bits.
        auto be = [&](int at, int n) {
            unsigned long long v = 0;
            for (int i = 0; i < n; ++i)
                v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        const unsigned long long sectionLength = be(section, w);
        const unsigned long long infoLength = be(section + w, w);
        if (c.type == DataStorage::ChannelType_u8) {
            EXPECT_GT(infoLength, 0u);
            // The info is padded to a multiple of four, and the padding counts in its length.
            EXPECT_EQ(0u, infoLength % 4);
            // What follows the section length is the info's length field, the info itself and the
            // 4-byte zero length of the global mask.
            EXPECT_EQ(sectionLength, w + infoLength + 4);
            // The count is a signed 16-bit number. A negative one means that the merged image has
            // alpha, and its absolute value is the number of layers: two layers read as 0xFFFE, or
            // -2.
            const short count = static_cast<short>(be(section + 2 * w, 2));
            EXPECT_EQ(c.mergedAlpha ? -2 : 2, count);
        } else {
            EXPECT_EQ(0u, infoLength);
            // The block comes after the empty info length and the 4 bytes of the global mask
            // length, which is byte 46 in a PSD and byte 54 in a PSB.
            EXPECT_EQ(QByteArray("8BIMLr16"), bytes.mid(section + 2 * w + 4, 8));
            // Adds up the info's length field, the global mask length, signature and key, the
            // block's own length field and the block. The block's length is w bytes wide too.
            EXPECT_EQ(sectionLength, w + 4 + 8 + w + be(section + 2 * w + 12, w));
        }
        // Our reader gets the layers back.
        shared_ptr<DocumentData> back;
        QString error;
        ASSERT_TRUE(loadWritten(bytes, back, &error)) << error.toStdString();
        const auto& children = back->Root()->Children();
        ASSERT_EQ(2u, children.size());
        const auto* top = dynamic_cast<const RasterLayer*>(children[0].get());
        const auto* bottom = dynamic_cast<const RasterLayer*>(children[1].get());
        ASSERT_TRUE(top && bottom);
        EXPECT_EQ(QStringLiteral("Top"), top->Name());
        EXPECT_EQ(QStringLiteral("Bg"), bottom->Name());
        EXPECT_EQ(IPoint(4, 2), top->Offset()); // the transparent first column is cut off
        EXPECT_EQ(LayerCombiner::Multiply, top->Combiner()->Mode());
        // Opacity is stored in one byte, so it may come back up to one step away.
        EXPECT_NEAR(0.6, top->Combiner()->OpacityCoeff(), 1.0 / 255);
        const int bytesPerSample = c.type == DataStorage::ChannelType_u16 ? 2 : 1;
        const auto& original = doc->Root()->Children();
        // The plane that was read is taken whole, while the original is cut to its visible part
        // first. Child 0 is the upper layer on both sides.
        EXPECT_EQ(boundedSamples(*static_cast<const RasterLayer*>(original[0].get()), bytesPerSample),
                  samples(*top->Plane(), kWriteRgba, bytesPerSample));
        EXPECT_EQ(boundedSamples(*static_cast<const RasterLayer*>(original[1].get()), bytesPerSample),
                  samples(*bottom->Plane(), kWriteRgba, bytesPerSample));
    }
}

// Sends a group with its own blend mode, a mask, blend-if ranges and an invert adjustment through
// writer and reader, on top of the two layers of the sample document.
TEST(PsdLayerWrite, GroupsMasksAndInvertRoundTrip)
{
    auto doc = sampleDocument(DataStorage::ChannelType_u8);
    const unsigned group = addLayer(*doc, shared_ptr<Layer>(new LayerGroup));
    doc->GetLayer(group)->SetName("Folder");
    shared_ptr<LayerCombiner> screen(new LayerCombiner);
    screen->SetMode(LayerCombiner::Screen);
    // Replaces the default combiner that addLayer() has just given the group.
    doc->GetLayer(group)->SetCombiner(screen);
    // The smallest value is 1 and alpha starts at 4, so no pixel is fully transparent and the
    // layer is not cut.
    auto inner = rasterLayer("Inner", patternPlane(ISize(3, 3), DataStorage::ChannelType_u8,
                                                   [](int x, int y, int c) { return unsigned(x + y + c + 1); }),
                             IPoint(1, 1));
    ChannelPtr mask(new DataChannel(ISize(9, 7), DataStorage::ChannelType_u8));
    const unsigned char on = 255;
    // Covers columns 2 to 5 of rows 3 and 4 in a mask of canvas size.
    mask.data()->fillRect(IRect(2, 3, 6, 5), &on);
    inner->SetMask(mask);
    auto* filter = new LayerCombinerFilter;
    // One limit is changed in each of the two ranges, so a mix-up of layer and underlying layers
    // would show.
    filter->thisLayer.minHigh = 30;
    filter->underLayer.maxLow = 100;
    // FilterPtr takes over the object, so it is not deleted here.
    inner->SetCombinerFilter(FilterPtr(filter));
    addLayer(*doc, inner, group);
    shared_ptr<AdjustLayer> invert(new AdjustLayer);
    invert->SetName("Inv");
    invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    // Added after "Inner" and therefore above it, as child 0 of the folder.
    addLayer(*doc, invert, group);

    shared_ptr<DocumentData> back;
    QString error;
    ASSERT_TRUE(loadWritten(writeLayered(*doc), back, &error)) << error.toStdString();
    const auto& children = back->Root()->Children();
    // The folder on top, then the two layers of the sample document.
    ASSERT_EQ(3u, children.size());
    const auto* folder = dynamic_cast<const LayerGroup*>(children[0].get());
    ASSERT_NE(nullptr, folder);
    EXPECT_EQ(QStringLiteral("Folder"), folder->Name());
    EXPECT_EQ(LayerCombiner::Screen, folder->Combiner()->Mode());
    ASSERT_EQ(2u, folder->Children().size());
    EXPECT_NE(nullptr, dynamic_cast<const AdjustLayer*>(folder->Children()[0].get()));
    const auto* back_inner = dynamic_cast<const RasterLayer*>(folder->Children()[1].get());
    ASSERT_NE(nullptr, back_inner);
    ASSERT_TRUE(back_inner->Mask());
    EXPECT_EQ(IPoint(0, 0), back_inner->MaskOffset());
    // The reader spreads the mask over the canvas again, so it can be compared with the original
    // in full, at offset (0, 0).
    EXPECT_EQ(channelSamplesOf(*mask), channelSamplesOf(*back_inner->Mask()));
    ASSERT_TRUE(back_inner->CombinerFilter());
    EXPECT_EQ(30, back_inner->CombinerFilter()->thisLayer.minHigh);
    EXPECT_EQ(100, back_inner->CombinerFilter()->underLayer.maxLow);
}

// An independent reader has to agree with the writer. A mistake that our writer and reader share
// would pass the round trips but not this test.
TEST(PsdLayerWrite, ImageMagickReadsOurLayers)
{
    if (!toolsPresent({kConvert}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (int type : {DataStorage::ChannelType_u8, DataStorage::ChannelType_u16}) {
        SCOPED_TRACE(type);
        auto doc = sampleDocument(type);
        const QString path = dir->path() + "/ours.psd";
        // Both passes use the same path; opening with WriteOnly truncates the file of the first.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(writeLayered(*doc));
        // Closing flushes what QFile still buffers, so that convert, a separate process, sees the
        // whole file.
        f.close();
        bool ok = false;
        const QByteArray info = runTool(kConvert, {path, "-format", "%l|%X|%Y|%w|%h|%[compose]\\n", "info:"}, &ok);
        ASSERT_TRUE(ok);
        QList<QByteArray> lines = info.trimmed().split('\n');
        // The merged image and the two layers.
        ASSERT_EQ(3, lines.size());
        const auto& original = doc->Root()->Children();
        const char* names[] = {"Bg", "Top"};
        // Offsets with sign, then width and height. The second entry shows the cut: 5 x 4 at (3,
        // 2) has become 4 x 4 at (4, 2).
        const char* offsets[] = {"+0|+0|9|7", "+4|+2|4|4"};
        // Normal blending is called "Over" by ImageMagick.
        const char* modes[] = {"Over", "Multiply"};
        const int bytes = type == DataStorage::ChannelType_u16 ? 2 : 1;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const QList<QByteArray> fields = lines[i + 1].split('|');
            EXPECT_EQ(QByteArray(names[i]), fields[0]);
            EXPECT_EQ(QByteArray(offsets[i]), fields.mid(1, 4).join('|'));
            EXPECT_EQ(QByteArray(modes[i]), fields[5]);
            const QByteArray theirs = runTool(kConvert,
                                              {QString("%1[%2]").arg(path).arg(i + 1), "-depth",
                                               QString::number(8 * bytes), "-endian", "LSB", "rgb:-"},
                                              &ok);
            ASSERT_TRUE(ok);
            // ImageMagick 6 hands out the layers' colours but not their
            // transparency: the colour channels are compared.
            std::vector<std::uint8_t> ours;
            // The document lists its layers from the top and the file from the bottom, so with two
            // layers file index i is child 1 - i.
            const auto all =
                boundedSamples(*static_cast<const RasterLayer*>(original[std::size_t(1 - i)].get()), bytes);
            // Steps over whole RGBA pixels and keeps the three colours: 3 of 4 bytes at 8 bits, 6
            // of 8 at 16 bits.
            for (std::size_t k = 0; k < all.size(); k += std::size_t(4 * bytes))
                ours.insert(ours.end(), all.begin() + std::ptrdiff_t(k), all.begin() + std::ptrdiff_t(k + 3 * bytes));
            ASSERT_EQ(std::size_t(theirs.size()), ours.size());
            EXPECT_EQ(std::vector<std::uint8_t>(theirs.begin(), theirs.end()), ours);
        }
    }
}
