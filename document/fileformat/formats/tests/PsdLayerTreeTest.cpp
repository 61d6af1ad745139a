// The layered PSD load: ImageMagick's layered files become documents whose
// layers match ImageMagick's decoding of each layer; hand-made records give
// groups, masks, invert adjustments, blend-if ranges, blocked channels and
// the active layers; damaged group nesting fails the load.

#include "document/AdjustLayer.h"
#include "document/LayerCombinerFilter.h"
#include "document/LayerGroup.h"
#include "colorstorage/QImageBridge.h"
#include "document/RasterLayer.h"
#include "document/ThumbnailList.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "PsdBytes.h"
#include "Tools.h"

#include <QFile>

#include <cstring>
#include <functional>
#include <memory>

using namespace FormatTests;
using namespace PsdBytes;
using DataStorage::Channel;

namespace {

// The id is the signed channel number of the PSD format: 0, 1 and 2 are the colours, -1 the
// transparency and -2 the layer mask. The data starts with the compression word, so the length a
// record states for a one-pixel channel is 3 bytes, not 1.
struct TreeChannel {
    int id;
    QByteArray data; // compression word and rows
};

// The leading word 0 marks uncompressed rows. An empty argument still gives the two bytes of that
// word, which is how the records without pixels fill their channels. A string literal is taken up
// to its first zero byte, so rows that contain zeros need a QByteArray with an explicit size.
QByteArray treeRaw(const QByteArray& rows)
{
    Writer w;
    w.u16(0).bytes(rows);
    return w.data;
}

// Builds one tagged block of a record's extra data: signature, four-character key, payload length,
// payload. Nothing is padded here, and blocks are simply appended to one another in
// TreeRecord::blocks.
QByteArray treeBlock(const char* key, const QByteArray& payload)
{
    Writer w;
    w.key("8BIM").key(key).u32(std::uint32_t(payload.size())).bytes(payload);
    return w.data;
}

// The payload of the blocks that hold a single 32-bit number: a section type, a layer id or a
// blocked channel index.
QByteArray treeU32(std::uint32_t v)
{
    Writer w;
    w.u32(v);
    return w.data;
}

// One record of a 4 x 4 RGB document and its channel data.
struct TreeRecord {
    // The default rectangle is one pixel at the origin and fits the one-sample channels below. A
    // test that changes the rectangle has to change the channel data with it, as divider() and
    // folder() do.
    int top = 0, left = 0, bottom = 1, right = 1;
    // An opaque pixel with red 1, green 2 and blue 3, so the channels can be told apart.
    std::vector<TreeChannel> channels = {{-1, treeRaw("\xff")}, {0, treeRaw("\x01")}, {1, treeRaw("\x02")},
                                         {2, treeRaw("\x03")}};
    // Must be exactly four characters; shorter mode names carry trailing blanks, as in "mul ".
    const char* key = "norm";
    unsigned opacity = 255, flags = 0;
    QByteArray mask;   // mask data without its length
    QByteArray ranges; // blending ranges without their length
    // A length byte, the letter and two zeros that pad the name to a multiple of four. The
    // explicit size is needed because the literal contains zeros, at which the plain conversion
    // would stop.
    QByteArray name = QByteArray("\x01L\0\0", 4);
    QByteArray blocks;

    // Puts the parts together in file order: rectangle, channel table, blend signature and key,
    // four single bytes, then the extra data behind its own length. The channel data are not part
    // of this; treeFile() appends them after the last record.
    QByteArray record() const
    {
        Writer w;
        w.u32(std::uint32_t(top)).u32(std::uint32_t(left)).u32(std::uint32_t(bottom)).u32(std::uint32_t(right));
        w.u16(unsigned(channels.size()));
        // Ids are written as 16 bits, so -1 becomes 0xFFFF and -2 becomes 0xFFFE. The size beside
        // each id is what lets a reader find the channel data further on.
        for (const TreeChannel& c : channels)
            w.u16(unsigned(c.id) & 0xFFFF).u32(std::uint32_t(c.data.size()));
        // The single bytes are opacity, clipping, flags and a filler. Clipping stays 0 in these
        // records.
        w.key("8BIM").key(key).u8(opacity).u8(0).u8(flags).u8(0);
        // The order is fixed: mask data, blending ranges, name, tagged blocks. Mask and ranges go
        // through section() even when they are empty, because their length fields must be present
        // for the name to be found.
        const QByteArray extra = section(mask) + section(ranges) + name + blocks;
        w.u32(std::uint32_t(extra.size())).bytes(extra);
        return w.data;
    }
};

// Writes the name as a luni block, a character count followed by 16-bit characters. The short name
// of the record stays "L" throughout, so a test that finds "A" or "Grp" on a layer also shows that
// the luni name wins over the short one.
TreeRecord named(const char* name)
{
    TreeRecord r;
    Writer luni;
    const QString n = QString::fromLatin1(name);
    luni.u32(unsigned(n.size()));
    for (QChar c : n)
        luni.u16(c.unicode());
    r.blocks = treeBlock("luni", luni.data);
    return r;
}

// The lower end of a group. Records run from the bottom layer up, so a divider comes before the
// group's children and the folder record after them. Section type 3 is what marks it.
TreeRecord divider()
{
    TreeRecord r = named("</Layer group>");
    r.bottom = r.right = 0;
    // No pixels, but four channels of two bytes each: the compression word alone, in agreement
    // with the empty rectangle.
    r.channels = {{-1, treeRaw("")}, {0, treeRaw("")}, {1, treeRaw("")}, {2, treeRaw("")}};
    // Bits 0x08 and 0x10 together say that the record's pixels do not matter for the picture. Bit
    // 0x02, which would hide the layer, is clear.
    r.flags = 0x18;
    r.blocks += treeBlock("lsct", treeU32(3));
    return r;
}

// The upper end of a group, which carries the group's name and properties. The blend key goes into
// the lsct block after section type 1, while the record's own key stays "norm"; a group that loads
// with another mode therefore got it from the lsct block.
TreeRecord folder(const char* name, const char* key)
{
    TreeRecord r = named(name);
    r.bottom = r.right = 0;
    r.channels = {{-1, treeRaw("")}, {0, treeRaw("")}, {1, treeRaw("")}, {2, treeRaw("")}};
    r.flags = 0x18;
    Writer lsct;
    lsct.u32(1).key("8BIM").key(key);
    r.blocks += treeBlock("lsct", lsct.data);
    return r;
}

// Assembles a complete 4 x 4, 8-bit RGB file of version 1 around the records, which must be given
// from the bottom up. The resources are inserted as they are, so a caller without any gets an
// empty section.
QByteArray treeFile(const std::vector<TreeRecord>& records, const QByteArray& resources = QByteArray())
{
    Writer info;
    info.u16(unsigned(records.size()));
    for (const TreeRecord& r : records)
        info.bytes(r.record());
    // The channel data follow the last record in the same order as the records and their channel
    // tables. Mixing them in between the records would shift every record after the first.
    for (const TreeRecord& r : records)
        for (const TreeChannel& c : r.channels)
            info.bytes(c.data);
    // The layer info is followed by an empty global mask section, which here is just a zero
    // length.
    const QByteArray body = section(info.data) + section(QByteArray());
    // The merged image has 3 channels of 16 samples, hence 48 bytes. Its value 0x7f differs from
    // the samples of the layers, so the two cannot be mistaken for one another.
    return file(header(1, 3, 4, 4, 8, 3), QByteArray(), resources, body, rawMerged(QByteArray(48, '\x7f')));
}

// Takes the bytes by value because QBuffer needs an array it may point to for the whole load. The
// error text is copied out on success as well as on failure, so callers can print it with a failed
// assertion.
bool loadTree(QByteArray bytes, shared_ptr<DocumentData>& doc, QString* error = nullptr)
{
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    snapshots_t snapshots;
    const bool ok = format.LoadData(&buffer, snapshots, nullptr);
    if (error)
        *error = format.ErrorText();
    // The document is handed out only when the load gave exactly one snapshot. Otherwise doc keeps
    // what the caller passed in, which is a null pointer in these tests.
    if (ok && snapshots.snapshots.size() == 1)
        doc = snapshots.snapshots.front().document;
    return ok;
}

// Index 0 is the top-most layer, the reverse of the order of the records. The reference points
// into the document, so the document has to outlive it.
const std::vector<shared_ptr<Layer>>& rootChildren(const DocumentData& doc)
{
    return doc.Root()->Children();
}

// Copies a whole channel with rows packed tightly: the stride is width times bytes per sample. For
// 8-bit channels the sample at (x, y) is therefore element y * width + x, the index the mask tests
// below rely on.
std::vector<std::uint8_t> channelSamples(const DataChannel& c)
{
    std::vector<std::uint8_t> out(std::size_t(c.width()) * c.height() * c.bytesPerSample());
    getData(c, c.rect(), out.data(), unsigned(c.width() * c.bytesPerSample()));
    return out;
}

} // namespace

// convert writes a layered file, our reader loads it, and convert is then asked twice more: once
// for the properties of the layers and once per layer for the raw pixels. Expected values come
// from these answers, not from constants in the test.
TEST(PsdLayerTree, ImageMagickLayersMatchTheirDecoding)
{
    // Without the tool the test ends here, before anything is compared.
    if (!toolsPresent({kConvert}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Case {
        const char* name;
        QStringList make; // arguments before the output path
        int bytes;        // per sample
        // Both fields describe the same interleaving, once for our samples and once for convert's
        // raw output. They must list the same channels in the same order, or the byte comparison
        // fails.
        std::vector<Channel> order;
        const char* map;
    };
    // Four layers: the 20 x 10 base and three placed on it. The last one starts at (-2, -1), so it
    // lies partly outside the canvas and shows that offsets may be negative and that pixels beyond
    // the edge are kept.
    const QStringList rgbLayers = {"-size", "20x10", "xc:rgb(10,20,30)", "(", "-size", "8x6", "gradient:red-blue",
                                   "-set", "label", "Grad", "-repage", "+3+2", ")", "(", "-compose", "Multiply",
                                   "-size", "5x4", "xc:rgba(0,255,0,0.5)", "-set", "label", "Half", "-repage",
                                   "+12+5", ")", "(", "-size", "4x3", "xc:rgb(200,100,50)", "-set", "label",
                                   "Edge", "-repage", "-2-1", ")", "-alpha", "set"};
    // ImageMagick 6 hands out the layers' colours but not their
    // transparency: the colour channels are compared.
    const std::vector<Channel> rgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    const Case cases[] = {
        {"rgb8", rgbLayers + QStringList{"-depth", "8"}, 1, rgb, "rgb"},
        {"rgb16", rgbLayers + QStringList{"-depth", "16"}, 2, rgb, "rgb"},
        {"gray8",
         {"-size", "12x9", "xc:gray(40)", "(", "-size", "6x5", "gradient:white-black", "-set", "label", "G",
          "-repage", "+4+3", ")", "-colorspace", "gray", "-alpha", "set", "-depth", "8"},
         1,
         {DataStorage::chGray},
         "gray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir->path() + "/" + c.name + ".psd";
        bool ok = false;
        runTool(kConvert, c.make + QStringList{path}, &ok);
        ASSERT_TRUE(ok);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        shared_ptr<DocumentData> doc;
        QString error;
        ASSERT_TRUE(loadTree(f.readAll(), doc, &error)) << error.toStdString();
        ASSERT_EQ(c.bytes == 2 ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_u8, doc->ChannelType());
        // ImageMagick lists the merged image first, then the layers from
        // the bottom up; our root holds the top-most layer first.
        const QByteArray info =
            runTool(kConvert, {path, "-format", "%l|%X|%Y|%w|%h|%[compose]\\n", "info:"}, &ok);
        ASSERT_TRUE(ok);
        // Trimming removes the last line break, which would otherwise give an extra empty entry.
        // Dropping the first entry then leaves one line per layer.
        QList<QByteArray> lines = info.trimmed().split('\n');
        lines.removeFirst();
        const auto& children = rootChildren(*doc);
        // This must hold before the loop, which computes an index into children from the line
        // number.
        ASSERT_EQ(std::size_t(lines.size()), children.size());
        for (int i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            const QList<QByteArray> fields = lines[i].split('|');
            const auto* layer = dynamic_cast<const RasterLayer*>(children[children.size() - 1 - i].get());
            ASSERT_NE(nullptr, layer);
            // The base image was given no label, so there is no name to compare it with.
            if (!fields[0].isEmpty()) {
                EXPECT_EQ(QString::fromLatin1(fields[0]), layer->Name());
            }
            // The offsets are printed with a sign, such as +3 or -2, which toInt() accepts.
            EXPECT_EQ(IPoint(fields[1].toInt(), fields[2].toInt()), layer->Offset());
            ASSERT_TRUE(layer->Plane());
            // The plane has the layer's full size, even for the layer that reaches past the
            // canvas: it stays 4 x 3.
            EXPECT_EQ(ISize(fields[3].toInt(), fields[4].toInt()), layer->Plane()->size());
            ASSERT_TRUE(layer->Combiner());
            EXPECT_EQ(fields[5] == "Multiply" ? LayerCombiner::Multiply : LayerCombiner::Normal,
                      layer->Combiner()->Mode());
            EXPECT_FLOAT_EQ(1.0f, layer->Combiner()->OpacityCoeff());
            // Index 0 of the file is the merged image, so layer i is image i + 1. Depth and byte
            // order are given explicitly because the result is compared byte for byte, two bytes
            // per sample in the 16-bit case.
            const QByteArray theirs =
                runTool(kConvert, {QString("%1[%2]").arg(path).arg(i + 1), "-depth", QString::number(8 * c.bytes),
                                   "-endian", "LSB", QString::fromLatin1(c.map) + ":-"},
                        &ok);
            ASSERT_TRUE(ok);
            const auto ours = samples(*layer->Plane(), c.order, c.bytes);
            // Compared first so that a wrong size is reported as such. The 8 x 6 layer, for
            // example, gives 144 bytes in the rgb8 case and 288 in the rgb16 case.
            ASSERT_EQ(std::size_t(theirs.size()), ours.size());
            EXPECT_EQ(std::vector<std::uint8_t>(theirs.begin(), theirs.end()), ours);
        }
    }
}

// A file whose layer section is empty still has to give an editable document: the merged image
// becomes a single locked layer, which is also the active one.
TEST(PsdLayerTree, WithoutRecordsOneBackground)
{
    // Six pixels in three channels make the 18 bytes of the merged image.
    const QByteArray bytes =
        file(header(1, 3, 2, 3, 8, 3), QByteArray(), QByteArray(), QByteArray(), rawMerged(QByteArray(18, '\x40')));
    shared_ptr<DocumentData> doc;
    ASSERT_TRUE(loadTree(bytes, doc));
    ASSERT_EQ(1u, rootChildren(*doc).size());
    const auto* layer = dynamic_cast<const RasterLayer*>(rootChildren(*doc)[0].get());
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(QStringLiteral("Background"), layer->Name());
    EXPECT_EQ(LayerLocks(llPosition | llTransparency), layer->Locks());
    EXPECT_EQ(std::vector<unsigned>{layer->Id()}, doc->GetActiveLayers().layers);
    const auto red = channelSamples(*layer->Plane()->channelReadOnly(DataStorage::chRed));
    EXPECT_EQ(std::vector<std::uint8_t>(6, 0x40), red);
    QImage thumb;
    // A thumbnail must be available for id 0 as well as for the layer's own id.
    EXPECT_TRUE(doc->GetThumbnail(ttLayer, 0, thumb, -1));
    EXPECT_TRUE(doc->GetThumbnail(ttLayer, layer->Id(), thumb, -1));
}

// Each case is a list of records from the bottom up and a function that examines the loaded
// document. An ASSERT in such a function leaves only that function, so the loop still goes on to
// the next case.
TEST(PsdLayerTree, RecordsBecomeLayers)
{
    using Check = std::function<void(const DocumentData&)>;
    struct Case {
        const char* name;
        std::vector<TreeRecord> records;
        QByteArray resources;
        Check check;
    };
    TreeRecord a = named("A"), b = named("B");
    // An opacity byte of 51 was chosen because 51 / 255 is 0.2, the coefficient the first case
    // expects.
    b.key = "scrn";
    b.opacity = 51;

    // The threshold record keeps its one pixel and its channels, so there is something to load as
    // a raster layer.
    TreeRecord thrs = named("T");
    thrs.blocks += treeBlock("thrs", QByteArray(4, 0));
    // The invert record has no channels and an empty rectangle; the nvrt block, which has no
    // payload, is all that identifies it.
    TreeRecord nvrt = named("I");
    nvrt.channels.clear();
    nvrt.bottom = nvrt.right = 0;
    nvrt.flags = 0x18;
    nvrt.blocks += treeBlock("nvrt", QByteArray());

    // Adds a mask one row high and two pixels wide at the given position. Its two samples are 0x80
    // and its default colour is 10, so the expected arrays show which samples came from the file
    // and which were filled in.
    auto masked = [](int top, int left, unsigned maskFlags) {
        TreeRecord r = named("M");
        r.channels.push_back({-2, treeRaw(QByteArray(2, '\x80'))});
        Writer m;
        m.u32(std::uint32_t(top)).u32(std::uint32_t(left)).u32(std::uint32_t(top + 1)).u32(std::uint32_t(left + 2));
        // Bit 0x01 of the flags unlinks the mask from the layer and bit 0x02 disables it. The
        // final word pads the mask data to 20 bytes.
        m.u8(10).u8(maskFlags).u16(0);
        r.mask = m.data;
        return r;
    };
    // The list of blocked channels holds one entry, index 0, which is red in an RGB document.
    TreeRecord brst = named("R");
    brst.blocks += treeBlock("brst", treeU32(0));
    TreeRecord ranges = named("F");
    // The first four bytes are the range of the layer itself: 10, 20, 200, 255. The second four,
    // 0, 0, 255, 255, leave the layers underneath unrestricted.
    ranges.ranges = QByteArray::fromHex("0a14c8ff" "0000ffff");

    TreeRecord hidden = named("H");
    hidden.flags = 0x02;

    const Case cases[] = {
        {"group of two with pass through",
         {divider(), a, b, folder("Grp", "pass")},
         QByteArray(),
         [](const DocumentData& doc) {
             ASSERT_EQ(1u, rootChildren(doc).size());
             const auto* group = dynamic_cast<const LayerGroup*>(rootChildren(doc)[0].get());
             ASSERT_NE(nullptr, group);
             EXPECT_EQ(QStringLiteral("Grp"), group->Name());
             ASSERT_TRUE(group->Combiner());
             EXPECT_EQ(LayerCombiner::PassThrough, group->Combiner()->Mode());
             ASSERT_EQ(2u, group->Children().size());
             EXPECT_EQ(QStringLiteral("B"), group->Children()[0]->Name()); // top-most first
             EXPECT_EQ(QStringLiteral("A"), group->Children()[1]->Name());
             EXPECT_EQ(LayerCombiner::Screen, group->Children()[0]->Combiner()->Mode());
             EXPECT_FLOAT_EQ(0.2f, group->Children()[0]->Combiner()->OpacityCoeff());
         }},
        {"nested groups",
         {divider(), a, divider(), b, folder("Inner", "norm"), folder("Outer", "mul ")},
         QByteArray(),
         [](const DocumentData& doc) {
             // Read from the bottom up, the outer divider opens a group, A falls into it, the
             // second divider opens another inside it and B falls into that. "Inner" then closes
             // the inner group and "Outer" the outer one, so Outer holds Inner above A.
             ASSERT_EQ(1u, rootChildren(doc).size());
             const auto* outer = dynamic_cast<const LayerGroup*>(rootChildren(doc)[0].get());
             ASSERT_NE(nullptr, outer);
             EXPECT_EQ(QStringLiteral("Outer"), outer->Name());
             EXPECT_EQ(LayerCombiner::Multiply, outer->Combiner()->Mode());
             ASSERT_EQ(2u, outer->Children().size());
             const auto* inner = dynamic_cast<const LayerGroup*>(outer->Children()[0].get());
             ASSERT_NE(nullptr, inner);
             EXPECT_EQ(QStringLiteral("Inner"), inner->Name());
             ASSERT_EQ(1u, inner->Children().size());
             EXPECT_EQ(QStringLiteral("B"), inner->Children()[0]->Name());
         }},
        {"divider without a folder keeps the group",
         {a, divider(), b},
         QByteArray(),
         [](const DocumentData& doc) {
             // The group is still open when the records end. It is kept with B inside, above A,
             // which came before the divider.
             ASSERT_EQ(2u, rootChildren(doc).size());
             const auto* group = dynamic_cast<const LayerGroup*>(rootChildren(doc)[0].get());
             ASSERT_NE(nullptr, group);
             ASSERT_EQ(1u, group->Children().size());
         }},
        {"threshold loads as raster, invert as adjustment",
         {thrs, nvrt},
         QByteArray(),
         [](const DocumentData& doc) {
             ASSERT_EQ(2u, rootChildren(doc).size());
             const auto* adjust = dynamic_cast<const AdjustLayer*>(rootChildren(doc)[0].get());
             ASSERT_NE(nullptr, adjust);
             ASSERT_TRUE(adjust->GetAdjustment());
             EXPECT_EQ(int(Adjustment::Invert), adjust->GetAdjustment()->Type());
             // The record's blend mode and opacity are the layer's.
             ASSERT_TRUE(adjust->Combiner());
             EXPECT_EQ(LayerCombiner::Normal, adjust->Combiner()->Mode());
             EXPECT_FLOAT_EQ(1.0f, adjust->Combiner()->OpacityCoeff());
             EXPECT_NE(nullptr, dynamic_cast<const RasterLayer*>(rootChildren(doc)[1].get()));
         }},
        {"mask left and above the document",
         {masked(-5, -10, 0)},
         QByteArray(),
         [](const DocumentData& doc) {
             const auto& layer = rootChildren(doc)[0];
             ASSERT_TRUE(layer->Mask());
             // The mask reaches from its rectangle over the whole canvas,
             // the default colour wherever the rectangle is not.
             EXPECT_EQ(IPoint(-10, -5), layer->MaskOffset());
             ASSERT_EQ(ISize(14, 9), layer->Mask()->size());
             std::vector<std::uint8_t> expected(14 * 9, 10);
             // The canvas spans 0 to 4 and the rectangle starts at (-10, -5), so both together
             // need 14 x 9 samples. The rectangle's two pixels are the first two of the top row.
             expected[0] = expected[1] = 0x80;
             EXPECT_EQ(expected, channelSamples(*layer->Mask()));
             EXPECT_TRUE(layer->BlendChannels().has(DataStorage::chMask));
             EXPECT_TRUE(layer->IsMaskLinked());
         }},
        {"mask past the right and bottom edges",
         {masked(3, 3, 0)},
         QByteArray(),
         [](const DocumentData& doc) {
             const auto& layer = rootChildren(doc)[0];
             ASSERT_TRUE(layer->Mask());
             EXPECT_EQ(IPoint(0, 0), layer->MaskOffset());
             ASSERT_EQ(ISize(5, 4), layer->Mask()->size());
             std::vector<std::uint8_t> expected(5 * 4, 10);
             // The rectangle covers columns 3 and 4 of row 3, one column more than the canvas has.
             // The mask is therefore 5 wide, and the two samples are at 18 and 19.
             expected[3 * 5 + 3] = expected[3 * 5 + 4] = 0x80;
             EXPECT_EQ(expected, channelSamples(*layer->Mask()));
         }},
        {"mask too far from the canvas to cover both is cut to the canvas",
         {masked(-20000, -20000, 0)},
         QByteArray(),
         [](const DocumentData& doc) {
             const auto& layer = rootChildren(doc)[0];
             ASSERT_TRUE(layer->Mask());
             EXPECT_EQ(IPoint(0, 0), layer->MaskOffset());
             // Covering both would take more than 20000 samples a side. The rectangle touches no
             // pixel of the canvas, so the default colour is left in all 16 samples.
             EXPECT_EQ(std::vector<std::uint8_t>(16, 10), channelSamples(*layer->Mask()));
         }},
        {"mask inside the document",
         {masked(1, 2, 0)},
         QByteArray(),
         [](const DocumentData& doc) {
             const auto& layer = rootChildren(doc)[0];
             ASSERT_TRUE(layer->Mask());
             EXPECT_EQ(IPoint(0, 0), layer->MaskOffset());
             EXPECT_EQ(ISize(4, 4), layer->Mask()->size());
             const auto m = channelSamples(*layer->Mask());
             // Row 1, columns 2 and 3 are elements 6 and 7. The rectangle lies inside the canvas,
             // so the mask has exactly the canvas size.
             const std::vector<std::uint8_t> expected = {10, 10, 10, 10, 10, 10, 0x80, 0x80,
                                                         10, 10, 10, 10, 10, 10, 10,   10};
             EXPECT_EQ(expected, m);
         }},
        {"disabled, unlinked mask is kept out of the blend channels",
         {masked(0, 0, 0x03)},
         QByteArray(),
         [](const DocumentData& doc) {
             const auto& layer = rootChildren(doc)[0];
             // Disabling does not throw the mask away: it stays on the layer and is merely missing
             // from the blend channels.
             ASSERT_TRUE(layer->Mask());
             EXPECT_FALSE(layer->BlendChannels().has(DataStorage::chMask));
             EXPECT_FALSE(layer->IsMaskLinked());
         }},
        {"blocked red",
         {brst},
         QByteArray(),
         [](const DocumentData& doc) {
             const auto& blend = rootChildren(doc)[0]->BlendChannels();
             EXPECT_FALSE(blend.has(DataStorage::chRed));
             EXPECT_TRUE(blend.has(DataStorage::chGreen));
             EXPECT_TRUE(blend.has(DataStorage::chAlpha));
         }},
        {"blend-if ranges",
         {ranges, a},
         QByteArray(),
         [](const DocumentData& doc) {
             // The record with the ranges comes first and is therefore the bottom layer, index 1.
             // The layer above has empty ranges and must get no filter at all.
             const auto& filter = rootChildren(doc)[1]->CombinerFilter();
             ASSERT_TRUE(filter);
             EXPECT_EQ(10, filter->thisLayer.minLow);
             EXPECT_EQ(20, filter->thisLayer.minHigh);
             EXPECT_EQ(200, filter->thisLayer.maxLow);
             EXPECT_TRUE(filter->underLayer.isIdentity());
             EXPECT_FALSE(rootChildren(doc)[0]->CombinerFilter());
         }},
        {"hidden layer, target layer active",
         {a, hidden},
         resource(1024, QByteArray::fromHex("0001")),
         [](const DocumentData& doc) {
             const auto& top = rootChildren(doc)[0];
             EXPECT_EQ(QStringLiteral("H"), top->Name());
             EXPECT_FALSE(top->IsCommonVisible());
             EXPECT_TRUE(rootChildren(doc)[1]->IsCommonVisible());
             // Resource 1024 holds the index of the target layer counted from the bottom. The
             // value 1 is the second record, the hidden one, so a layer can be active without
             // being visible.
             EXPECT_EQ(std::vector<unsigned>{top->Id()}, doc.GetActiveLayers().layers);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<DocumentData> doc;
        QString error;
        ASSERT_TRUE(loadTree(treeFile(c.records, c.resources), doc, &error)) << error.toStdString();
        c.check(*doc);
    }
}

// The ids in the file serve only to match layers with the selection list. The expected result is
// built from the ids the loaded layers have, since those need not be 7, 8 and 9.
TEST(PsdLayerTree, SelectedLayerIdsChooseTheActiveLayers)
{
    std::vector<TreeRecord> records;
    for (unsigned id : {7u, 8u, 9u}) {
        TreeRecord r = named("X");
        r.blocks += treeBlock("lyid", treeU32(id));
        records.push_back(r);
    }
    Writer ids;
    // A count of 2 and then the ids 7 and 9; the middle layer is left out to show that the
    // selection need not be contiguous.
    ids.u16(2).u32(7).u32(9);
    shared_ptr<DocumentData> doc;
    ASSERT_TRUE(loadTree(treeFile(records, resource(1069, ids.data)), doc));
    const auto& children = rootChildren(*doc);
    ASSERT_EQ(3u, children.size());
    // Layer 7 is the bottom one, children[2], and layer 9 the top one, children[0].
    std::vector<unsigned> expected = {children[2]->Id(), children[0]->Id()};
    EXPECT_EQ(expected, doc->GetActiveLayers().layers);
}

// Unlike the damage in the next test, these cases must not fall back to the merged image: the load
// fails and reports the same message for all four.
TEST(PsdLayerTree, DamagedNestingFailsTheLoad)
{
    struct Case {
        const char* name;
        std::vector<TreeRecord> records;
    };
    std::vector<TreeRecord> deep;
    // Each divider opens a group inside the previous one. A single unclosed group is accepted
    // above, so what fails here is the depth of 200.
    for (int i = 0; i < 200; ++i)
        deep.push_back(divider());
    deep.push_back(named("A"));
    // Bounds that no channel data vouches for.
    TreeRecord huge = named("Huge");
    // The height is 2^30 - (-2^30) = 2^31, one more than a signed 32-bit number can hold, so a
    // check made after a plain int subtraction would not see it.
    huge.top = -(1 << 30);
    huge.bottom = 1 << 30;
    huge.right = 1 << 30;
    huge.channels = {{-1, QByteArray()}, {0, QByteArray()}, {1, QByteArray()}, {2, QByteArray()}};
    // In the second case no group is open when the folder comes. In the third, G closes the only
    // open group and H finds none left.
    const Case cases[] = {
        {"bounds beyond the largest side", {huge}},
        {"folder without a divider", {named("A"), folder("G", "pass")}},
        {"folder after a closed group", {divider(), named("A"), folder("G", "pass"), folder("H", "norm")}},
        {"groups nested too deep", deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<DocumentData> doc;
        QString error;
        EXPECT_FALSE(loadTree(treeFile(c.records), doc, &error));
        EXPECT_EQ(QStringLiteral("Damaged file!"), error);
    }
}

TEST(PsdLayerTree, DamagedRecordsKeepWhatWasRead)
{
    // The count promises more records than the section holds: the layer
    // section is dropped and the merged image loads as the background.
    std::vector<TreeRecord> records = {named("A")};
    QByteArray bytes = treeFile(records);
    // header 26, colour mode and resource lengths, section and info lengths
    const int countAt = 26 + 4 + 4 + 4 + 4;
    // Confirms that the offset really points at the layer count, whose low byte is 1, before the
    // byte next to it is changed.
    ASSERT_EQ(char(1), bytes[countAt + 1]);
    // The count becomes 0x7f01, or 32513. The high byte stays below 0x80 because a negative count
    // is valid and has a meaning of its own.
    bytes[countAt] = '\x7f';
    shared_ptr<DocumentData> doc;
    QString error;
    ASSERT_TRUE(loadTree(bytes, doc, &error)) << error.toStdString();
    ASSERT_EQ(1u, rootChildren(*doc).size());
    EXPECT_EQ(QStringLiteral("Background"), rootChildren(*doc)[0]->Name());
}

namespace {

PlanePtr thumbnailPlane(ColorSpace cs, ISize size, int seed)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(cs, true), DataStorage::ChannelType_u8, size,
                                  ProfilePtr()));
    std::vector<Channel> order;
    // Takes the channels in the set's own order; the position in this list enters the sample
    // values below.
    for (Channel c : ChannelSet::standardChannels(cs, true))
        order.push_back(c);
    std::vector<unsigned char> row(std::size_t(size.width));
    for (std::size_t c = 0; c < order.size(); ++c)
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                row[std::size_t(x)] = order[c] == DataStorage::chAlpha
                                          ? static_cast<unsigned char>(x < size.width / 3 ? 90 : 255)
                                          : static_cast<unsigned char>(seed + 40 * int(c) + x / 3 + y / 2);
            // The buffer holds one row, so the channel is filled by rectangles of height 1.
            setData(*plane.data()->channelWriteOnly(order[c]), IRect(0, y, size.width, y + 1), row.data(),
                    unsigned(size.width));
        }
    return plane;
}

} // namespace

// A layer's thumbnail is made from its own part of the canvas only; it
// shows what the whole canvas with the layer on it shows.
TEST(PsdLayerTree, LayerThumbnailShowsTheLayerWhereItLies)
{
    struct Case {
        const char* name;
        ColorSpace cs;
        ISize doc;
        ISize layer;
        IPoint offset;
        // Zero demands identical pixels and is used where the canvas is not reduced, or where
        // nothing of the layer is visible.
        int tolerance; // per sample, where the thumbnails are reduced
    } cases[] = {
        {"small canvas, RGB", DataStorage::csRGB, ISize(40, 30), ISize(12, 9), IPoint(5, 4), 0},
        {"small canvas, CMYK", DataStorage::csCMYK, ISize(40, 30), ISize(12, 9), IPoint(30, 25), 0},
        {"reduced canvas, partly outside", DataStorage::csRGB, ISize(600, 400), ISize(300, 200), IPoint(-50, 250),
         24},
        {"reduced CMYK canvas", DataStorage::csCMYK, ISize(420, 380), ISize(200, 120), IPoint(100, 60), 24},
        {"wholly outside", DataStorage::csRGB, ISize(300, 200), ISize(20, 20), IPoint(400, 10), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanePtr own = thumbnailPlane(c.cs, c.layer, 30);
        const ProfilePtr profile;
        // Gets the layer's plane, its offset and the canvas size, but no canvas. Both images are
        // converted to the same premultiplied format, in which fully transparent pixels have no
        // colour left that could differ.
        const QImage ours = LayerThumbnail(*own, c.offset, c.doc, profile)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The canvas way: the layer copied onto a transparent canvas.
        PixelPlane canvas(own->channelSet(DataStorage::cfAll), DataStorage::ChannelType_u8, c.doc, profile);
        // Places the layer at its offset. In the last case it starts at x = 400 on a canvas 300
        // wide, so nothing of it can show.
        for (Channel ch : own->channelSet(DataStorage::cfAll))
            canvas.channelReadWrite(ch)->copy(*own->channelReadOnly(ch), own->rect(), c.offset);
        QImage reference;
        ASSERT_TRUE(DataStorage::ThumbnailToQImage(reference, canvas, ThumbnailList::MaxSide));
        reference = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The loops below read both images at the same coordinates, so their sizes have to agree
        // first.
        ASSERT_EQ(reference.size(), ours.size());
        int worst = 0;
        long long sum = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
                // The difference of a pixel is the largest among its four components, so an error
                // in one component is not averaged away.
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                worst = std::max(worst, d);
                sum += d;
            }
        // Unreduced, the same pixels; reduced, the two reductions differ
        // a little inside and more at the layer's edges.
        if (c.tolerance == 0) {
            EXPECT_EQ(0, worst);
        }
        // The mean difference is limited to an eighth of the tolerance: 3 levels for a tolerance
        // of 24, and 0 for the unreduced cases.
        EXPECT_LE(double(sum) / (ours.width() * ours.height()), c.tolerance / 8.0);
    }
}
