// The CIFF heap walk and the camera records of CRW files, on hand-built
// heaps and on the real PowerShot file against exiftool's reading; the
// per-camera tables; damaged and hostile heaps.

#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/CrwTables.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/CrwWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <random>

namespace CrwHeap {

using namespace FormatTests;
using namespace CrwTesting;

QByteArray asArray(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Walks the root heap of `bytes` into a new tree.
struct Walk {
    bool ok = false;
    QString refused; // a refusal of the walk that is said (a record outside its heap)
    PContainerNode root;
    PContainerNode tmp() const { return root.GetSubContainer("TMP"); }
};

Walk walk(const Bytes& bytes)
{
    Walk w;
    QByteArray data = asArray(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    CrwFileStruct crw(&buffer);
    try {
        w.ok = crw.ReadIFD(w.root, QByteArrayLiteral("TMP"), 26, std::uint32_t(data.size() - 26));
    } catch (const CrwFileStruct::HeapRefusal& r) {
        w.refused = r.error.message();
    }
    EXPECT_EQ(buffer.pos(), 0) << "the position is restored";
    return w;
}

Bytes bytesOf(int n, unsigned char v)
{
    return Bytes(std::size_t(n), v);
}

TEST(CrwHeap, RecordNamesAndTypes)
{
    const struct {
        unsigned tag, length;
        const char* name;
        int type;
    } cases[] = {
        {0x0805, 32, "FileDescription", 2},
        {0x0805, 64, "UserComment", 2},
        {0x4805, 1, "UserComment", 2},
        {0x4032, 1, "ColorInfo1", 1},
        {0x8032, 1, "ColorInfo1", 1},
        {0x300C, 0, "Unknown (0x300c)", 13},
        {0x5812, 0, "Unknown (0x5812)", 4},
        {0x1810, 28, "ImageInfo", 15},
        {0x1818, 12, "ExposureInfo", 11},
        {0x1807, 4, "TargetDistanceSetting", 11},
        {0x3800, 0, "Unknown (0x3800)", 7},
        {0x0033, 0, "Unknown (0x33)", 1},
        {0x0000, 0, "NullRecord", 1},
        {0x2005, 10, "RawData", 15},
        {0x300A, 10, "ImageProps", 13},
        {0x2807, 10, "CameraObject", 13},
        {0x5834, 1, "ModelID", 4},
        {0x1028, 8, "FlashInfo", 3},
        {0x1813, 8, "FlashInfo", 11},
        {0x10A9, 8, "WhiteBalanceTable", 3},
    };
    for (const auto& c : cases) {
        PDataNode node;
        node.SetAttribute("Id", int(c.tag));
        node.SetAttribute("Length", c.length);
        CrwFileStruct::SetDescription(node);
        EXPECT_EQ(node.GetName(), QByteArray(c.name)) << std::hex << c.tag;
        EXPECT_EQ(node.GetAttribute("Type").toInt(), c.type) << std::hex << c.tag;
    }
    PDataNode bare;
    CrwFileStruct::SetDescription(bare);
    EXPECT_EQ(bare.GetName(), QByteArray("NullRecord"));
}

TEST(CrwHeap, RecordsBecomeNodesAndDecodedValues)
{
    for (bool little : {true, false}) {
        const Order o{little};
        Heap camera;
        camera.data(0x080A, text({"Canon", "Canon PowerShot G2"}));
        Heap exif;
        exif.value(0x1834, entry32(o, 0x01100000));
        exif.data(0x1031, words(o, {0, 2376, 1728, 0, 0, 32, 14, 2303, 1717, 2340, 14, 2343, 1717}));
        exif.data(0x1010, bytesOf(7, 1));           // 16-bit words, 7 bytes: 3 values
        exif.data(0x0001, bytesOf(7, 2));           // bytes: one value of 7
        exif.data(0x0810, {'a', 'b'});              // text without a NUL: no value
        exif.value(0x0805, Bytes(8, 0));            // text in the entry: no value
        Bytes focal = words(o, {5, 0, 0, 0});
        exif.value(0x1029, focal); // a word in the entry
        exif.data(0x0032, words(o, {1, 2, 3, 0x410}));
        std::vector<unsigned> shot(30, 0);
        shot[7] = 4;
        shot[27] = 9;
        exif.data(0x102A, words(o, shot));
        Bytes info;
        o.u32(info, 2272);
        o.u32(info, 1704);
        o.u32(info, 0x3F800000);
        o.u32(info, 90);
        o.u32(info, 8);
        o.u32(info, 24);
        o.u32(info, 257);
        Heap props;
        props.heap(0x2807, camera).heap(0x300B, exif).data(0x1810, info);
        Heap root;
        root.data(0x2005, bytesOf(100, 0)).heap(0x300A, props);
        const Bytes file = CrwTesting::file(root, o);
        const Walk w = walk(file);
        ASSERT_TRUE(w.ok);
        const PContainerNode tmp = w.tmp();
        const PDataNode raw = tmp.GetDataNode("RawData");
        EXPECT_EQ(raw.GetAttribute("Offset").toULongLong(), 26u);
        EXPECT_EQ(raw.GetAttribute("Length").toUInt(), 100u);
        EXPECT_EQ(raw.GetAttribute("Type").toInt(), 15);
        EXPECT_EQ(raw.ValueCount(), 0);
        // The root table lies after the data: 26 + T.
        const Bytes heapBytes = root.bytes(o);
        const std::size_t n = heapBytes.size();
        const std::uint32_t t = little ? std::uint32_t(heapBytes[n - 4] | heapBytes[n - 3] << 8 | heapBytes[n - 2] << 16 |
                                                       heapBytes[n - 1] << 24)
                                       : std::uint32_t(heapBytes[n - 4] << 24 | heapBytes[n - 3] << 16 |
                                                       heapBytes[n - 2] << 8 | heapBytes[n - 1]);
        EXPECT_EQ(tmp.GetAttribute("IFD").toUInt(), 26 + t);
        const PContainerNode props2 = tmp.GetSubContainer("ImageProps");
        const PContainerNode cam = props2.GetSubContainer("CameraObject");
        EXPECT_EQ(cam.GetDataNode("Make").GetStringValue(0), QStringLiteral("Canon"));
        EXPECT_EQ(cam.GetDataNode("Model").GetStringValue(0), QStringLiteral("Canon PowerShot G2"));
        EXPECT_FALSE(cam.HasDataNode("RawMakeModel"));
        const PContainerNode ii = props2.GetSubContainer("ImageInfo");
        EXPECT_EQ(ii.GetDataNode("ImageWidth").GetUIntValue(0), 2272u);
        EXPECT_EQ(ii.GetDataNode("Rotation").GetIntValue(0), 90);
        EXPECT_EQ(ii.GetDataNode("PixelAspectRatio").GetDoubleValue(0), 1.0);
        EXPECT_EQ(ii.GetDataNode("ColorBW").GetUIntValue(0), 257u);
        const PContainerNode e = props2.GetSubContainer("EXIF");
        EXPECT_EQ(e.GetDataNode("ModelID").GetUIntValue(0), 0x01100000u);
        EXPECT_EQ(e.GetDataNode("ModelID").GetAttribute("Length").toUInt(), 1u);
        const PContainerNode sensor = e.GetSubContainer("SensorInfo");
        EXPECT_EQ(sensor.GetDataNode("SensorWidth").GetUIntValue(0), 2376u);
        EXPECT_EQ(sensor.GetDataNode("SensorRightBorder").GetUIntValue(0), 2303u);
        EXPECT_EQ(sensor.GetDataNode("BlackMaskBottomBorder").GetUIntValue(0), 1717u);
        const PDataNode words3 = e.GetDataNode("ShutterReleaseMethod");
        EXPECT_EQ(words3.ValueCount(), 3);
        EXPECT_EQ(words3.GetAttribute("Length").toUInt(), 3u);
        EXPECT_EQ(words3.GetIntValue(0), 0x0101);
        const PDataNode bytes7 = e.GetDataNode("FreeBytes");
        EXPECT_EQ(bytes7.ValueCount(), 1);
        EXPECT_EQ(bytes7.GetByteArrayValue(0), QByteArray(7, '\2'));
        EXPECT_EQ(bytes7.GetAttribute("Length").toUInt(), 7u);
        EXPECT_EQ(e.GetDataNode("OwnerName").ValueCount(), 0);
        EXPECT_TRUE(e.HasDataNode("OwnerName"));
        const PDataNode comment = e.GetDataNode("UserComment");
        EXPECT_EQ(comment.ValueCount(), 0);
        EXPECT_EQ(comment.GetAttribute("Length").toUInt(), 1u);
        EXPECT_EQ(e.GetDataNode("FocalLength").GetIntValue(0), 5);
        const PDataNode ci1 = e.GetDataNode("ColorInfo1");
        EXPECT_EQ(ci1.ValueCount(), 4);
        EXPECT_EQ(ci1.GetIntValue(3), 0x410);
        EXPECT_EQ(ci1.GetAttribute("Type").toInt(), 3);
        EXPECT_EQ(ci1.GetAttribute("Length").toInt(), 4);
        EXPECT_EQ(e.GetSubContainer("ShotInfo").GetDataNode("WhiteBalance").GetUIntValue(0), 4u);
        EXPECT_EQ(e.GetSubContainer("ShotInfo").GetDataNode("AutoRotate").GetUIntValue(0), 9u);
    }
}

TEST(CrwHeap, CountsDamageAndLoopsEndTheirHeapOnly)
{
    const Order o;
    auto many = [](int n) {
        Heap h;
        for (int i = 0; i < n; ++i)
            h.data(0x0100 + unsigned(i), {1, 2});
        return h;
    };
    // 0 records: true and no container; 100 are read; 101 refuse the heap.
    {
        const Walk w = walk(file(Heap(), o));
        EXPECT_TRUE(w.ok);
        EXPECT_TRUE(w.tmp().IsEmpty());
    }
    {
        const Walk w = walk(file(many(100), o));
        EXPECT_TRUE(w.ok);
        EXPECT_EQ(w.tmp().DataNodeCount(), 100);
    }
    {
        const Walk w = walk(file(many(101), o));
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.tmp().IsEmpty());
    }
    // A record past the end of the file is refused by its name: its data
    // would be none.
    {
        Heap h;
        h.data(0x0001, {1, 2}).raw(0x0002, 100000, 0).data(0x0003, {3});
        const Walk w = walk(file(h, o));
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.refused.toStdString(),
                  "Damaged file! The record 0x0002 lies past the end of the file.");
    }
    // One past its own heap's end but inside the file is refused by its
    // name, from inside its sub-heap: its data would be another record's.
    {
        Heap sub;
        sub.data(0x0816, text({"a.crw"})).raw(0x0810, 500, 0).data(0x0817, text({"a.thm"}));
        Heap h;
        h.heap(0x300B, sub).data(0x0001, Bytes(2000, 0)).data(0x1010, words(o, {3}));
        const Walk w = walk(file(h, o));
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.refused.toStdString(), "Damaged file! The record OwnerName (0x0810) lies outside its heap.");
    }
    // A damaged sub-heap (too short to hold its table), one that is its
    // own parent and one that points back at the root cost only
    // themselves: the parent goes on.
    Heap inner;
    inner.data(0x0810, text({"owner"})).raw(0x3004, 3, 0);
    Heap sub;
    sub.heap(0x3004, inner).raw(0x300B, 0, 0);
    Heap root;
    root.raw(0x300A, 20, 0)                // a heap of 20 bytes from the root's start: itself
        .heap(0x3003, sub)
        .data(0x1010, words(o, {7}));
    const Bytes f = file(root, o);
    const Walk w = walk(f);
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.tmp().GetDataNode("ShutterReleaseMethod").GetIntValue(0), 7);
    EXPECT_EQ(w.tmp().GetSubContainer("MeasuredInfo").GetSubContainer("CameraSpecification")
                  .GetDataNode("OwnerName").GetStringValue(0),
              QStringLiteral("owner"));
    // Sub-heaps nested without end stop at the nesting bound.
    Heap deep;
    deep.data(0x0810, text({"bottom"}));
    for (int i = 0; i < 20; ++i) {
        Heap up;
        up.heap(0x300B, deep);
        deep = up;
    }
    EXPECT_TRUE(walk(file(deep, o)).ok);
    // Two records of one name: the later stays; two sub-heaps of one name
    // share one container.
    Heap a, b;
    a.data(0x0810, text({"first"}));
    b.data(0x0816, text({"name.crw"}));
    Heap twice;
    twice.data(0x0810, text({"one"})).data(0x0810, text({"two"})).heap(0x300B, a).heap(0x300B, b);
    const Walk t = walk(file(twice, o));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.tmp().GetDataNode("OwnerName").GetStringValue(0), QStringLiteral("two"));
    EXPECT_EQ(t.tmp().GetSubContainer("EXIF").DataNodeCount(), 2);
    // An image-information record shorter than 28 bytes is read as 28.
    Heap shortInfo;
    shortInfo.data(0x1810, longs(o, {640, 480})).data(0x0001, Bytes(40, 0));
    const Walk s = walk(file(shortInfo, o));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.tmp().GetSubContainer("ImageInfo").GetDataNode("ImageHeight").GetUIntValue(0), 480u);
    EXPECT_EQ(s.tmp().GetSubContainer("ImageInfo").DataNodeCount(), 7);
}

} // namespace CrwHeap
