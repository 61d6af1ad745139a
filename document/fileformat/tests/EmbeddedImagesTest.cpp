/*
 * Builds small metadata trees by hand and checks which images TagsFileStruct finds in them, in
 * what order and with what size, offset and type. A test fills the TMP container of a Fixture with
 * directories, then asks the engine for the full image list or for the paths or sizes selected by
 * a type mask. The stream behind the engine holds zeros and one JPEG header, which matters only to
 * directories that point at JPEG data. The tests lean on position: the first directory and the
 * order of adding decide how untyped or equally large images are ranked.
 */
#include "TiffBuilder.h"

#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

PDataNode value(const char* name, unsigned v)
{
    return PDataNode(name, v);
}

PContainerNode directory(const QByteArray& name, unsigned offset, std::initializer_list<PDataNode> nodes)
{
    // The directory's stream offset travels as the attribute "IFD". For an image with no JPEG data
    // of its own the tests expect this number back as the record's offset, so 8 here gives offset
    // 8 there.
    PContainerNode c(name);
    c.SetAttribute("IFD", offset);
    for (const PDataNode& n : nodes)
        c.AddNode(n);
    return c;
}

// A JPEG header of 16 x 12 pixels (APP0, then the frame header).
QByteArray jpegHeader()
{
    // The frame header stores the height before the width: 000C is 12 and 0010 is 16. The whole
    // array is 23 bytes long.
    return QByteArray::fromHex("FFD8" "FFE000041234" "FFC0000B08000C0010010111" "00" "FFD9");
}

// The engine keeps working on the buffer, so buffer is declared before engine and is destroyed
// after it. The same holds for bytes, which the buffer only points to.
struct Fixture {
    Fixture() : engine(&buffer)
    {
        // The JPEG header starts at byte 100 and the stream ends at 100 + 23 + 20 = 143. A
        // thumbnail given as offset 100 and length 30 therefore lies wholly inside it.
        bytes = QByteArray(100, '\0') + jpegHeader() + QByteArray(20, '\0');
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The container is attached while still empty. Nodes that a test adds to tmp later must
        // show up under root, so the two have to share their content.
        root.AddNode(tmp);
    }
    std::vector<TagsFileStruct::ImageData_t> list()
    {
        const auto l = engine.GetImageDataList(root);
        return std::vector<TagsFileStruct::ImageData_t>(l.begin(), l.end());
    }
    QByteArray bytes;
    QBuffer buffer;
    TagsFileStruct engine;
    PContainerNode root;
    PContainerNode tmp{"TMP"};
};

} // namespace

TEST(EmbeddedImages, NoTreeNoImages)
{
    Fixture f;
    PContainerNode empty;
    EXPECT_TRUE(f.engine.GetImageDataList(empty).empty());
    // The mask 7 joins the type bits 1, 2 and 4, and still nothing may come back from an empty
    // tree.
    EXPECT_TRUE(f.engine.GetSizesOfImages(empty, 7).empty());
    EXPECT_TRUE(f.engine.GetListOfImages(empty, 7).empty());
}

TEST(EmbeddedImages, MainImageBeforeItsThumbnail)
{
    Fixture f;
    f.tmp.AddNode(directory("IFD0", 8, {value("ImageWidth", 3000), value("ImageLength", 2000), value("Compression", 1)}));
    f.tmp.AddNode(directory("IFD1", 500, {value("NewSubfileType", 1), value("ImageWidth", 160), value("ImageLength", 120)}));
    const auto l = f.list();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].path, "/TMP/IFD0");
    // IFD0 carries no NewSubfileType, and as the first directory it is expected to count as type
    // 2.
    EXPECT_EQ(l[0].subfileType, 2);
    EXPECT_EQ(l[0].offset, 8u);
    EXPECT_EQ(l[1].path, "/TMP/IFD1");
    // Mask 1 selects the reduced image alone, so the 3000 x 2000 main image is absent from the
    // sizes.
    const auto sizes = f.engine.GetSizesOfImages(f.root, 1);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes.front(), ISize(160, 120));
}

TEST(EmbeddedImages, JpegThumbnailIsMeasuredFromItsHeader)
{
    Fixture f;
    f.tmp.AddNode(directory("IFD0", 8, {value("ImageWidth", 64), value("ImageLength", 48)}));
    f.tmp.AddNode(directory("IFD1", 40, {value("JPEGInterchangeFormat", 100), value("JPEGInterchangeFormatLength", 30)}));
    const auto l = f.list();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].path, "/TMP/IFD1");
    EXPECT_EQ(l[1].width, 16u);
    EXPECT_EQ(l[1].height, 12u);
    EXPECT_EQ(l[1].compression, 6);
    // The offset is that of the JPEG data, 100, and not the 40 of the directory that points to it.
    EXPECT_EQ(l[1].offset, 100u);
    EXPECT_EQ(l[1].subfileType, 1); // no type, another size than the first
}

TEST(EmbeddedImages, DamagedThumbnailIsLeftOutAndTheRestListed)
{
    Fixture f;
    f.tmp.AddNode(directory("IFD0", 8, {value("ImageWidth", 64), value("ImageLength", 48)}));
    // Offset 3 with length 30 fits into the stream, but only zeros stand there, so it is the
    // missing JPEG header that rules this thumbnail out.
    f.tmp.AddNode(directory("IFD1", 40, {value("JPEGInterchangeFormat", 3), value("JPEGInterchangeFormatLength", 30)}));
    PContainerNode maker("MakerNote");
    PContainerNode preview("PreviewImage");
    PDataNode jif = value("JPEGInterchangeFormat", 0);
    jif.SetAttribute("Offset", 100000u); // beyond the stream
    preview.AddNode(jif);
    preview.AddNode(value("JPEGInterchangeFormatLength", 10));
    maker.AddNode(preview);
    f.tmp.AddNode(maker);
    const auto l = f.list();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].path, "/TMP/IFD0");
}

TEST(EmbeddedImages, PagesByNumberThenReducedThenKnownByOffset)
{
    Fixture f;
    PContainerNode page1 = directory("IFD0", 8, {value("NewSubfileType", 2), value("PageNumber", 1),
                                                 value("ImageWidth", 10), value("ImageLength", 10)});
    page1.AddNode(directory("SubIFD0", 900, {value("Compression", 7)}));              // known by offset only
    page1.AddNode(directory("SubIFD1", 950, {value("ImageWidth", 5), value("ImageLength", 5)})); // no type: page
    page1.AddNode(directory("Other", 990, {value("ImageWidth", 1), value("ImageLength", 1)}));   // not a SubIFD
    f.tmp.AddNode(page1);
    f.tmp.AddNode(directory("IFD1", 200, {value("NewSubfileType", 2), value("PageNumber", 0),
                                         value("ImageWidth", 4), value("ImageLength", 4)}));
    f.tmp.AddNode(directory("IFD2", 300, {value("NewSubfileType", 1), value("ImageWidth", 50), value("ImageLength", 50)}));
    // Its area of 100 exceeds the 25 of SubIFD1 and the 16 of IFD1, yet it is expected after both,
    // so area alone does not set the order.
    f.tmp.AddNode(directory("IFD3", 400, {value("NewSubfileType", 4), value("ImageWidth", 10), value("ImageLength", 10)}));
    f.tmp.AddNode(directory("IFD4", 450, {value("Make", 1)})); // no image
    const auto l = f.list();
    std::vector<QByteArray> paths;
    for (const auto& r : l)
        paths.push_back(r.path);
    // Page 0 first (the untyped sub-IFD counts as a page of number 0 and is
    // larger than IFD1; the mask IFD3 has the page bit too), then page 1, the
    // reduced image, and the image known only by its offset.
    EXPECT_EQ(paths, (std::vector<QByteArray>{"/TMP/IFD0/SubIFD1", "/TMP/IFD1", "/TMP/IFD3", "/TMP/IFD0",
                                              "/TMP/IFD2", "/TMP/IFD0/SubIFD0"}));
    EXPECT_EQ(l.back().subfileType, 8);
    EXPECT_EQ(l.back().width, 0u);
    EXPECT_EQ(l.back().offset, 900u);
    EXPECT_EQ(f.engine.GetListOfImages(f.root, 4), (std::list<QByteArray>{"/TMP/IFD3"}));
}

// Images of one kind: the larger area first, images of equal area in the
// order of the file; one sample more or less decides; width and height
// each count.
TEST(EmbeddedImages, LargerAreaFirstEqualAreasKeepTheirOrder)
{
    struct Case {
        unsigned w1, h1, w2, h2;
        // True if IFD1 must come first. It takes a strictly larger area: 20 x 5 against 10 x 10 is
        // 100 to 100 and keeps the file order, while 101 x 1 wins by one sample.
        bool secondFirst;
    } const cases[] = {
        {10, 10, 10, 10, false}, {10, 10, 20, 5, false}, {20, 5, 10, 10, false}, {10, 10, 101, 1, true},
        {10, 10, 99, 1, false},  {10, 10, 1, 101, true}, {10, 10, 1, 99, false}, {10, 10, 10, 11, true},
        {10, 10, 11, 10, true},  {10, 11, 10, 10, false},
    };
    for (const Case& c : cases) {
        // Each case needs a new tree, since directories added to tmp stay there.
        Fixture f;
        f.tmp.AddNode(directory("IFD0", 8, {value("NewSubfileType", 1), value("ImageWidth", c.w1), value("ImageLength", c.h1)}));
        f.tmp.AddNode(directory("IFD1", 300, {value("NewSubfileType", 1), value("ImageWidth", c.w2), value("ImageLength", c.h2)}));
        const auto l = f.list();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].path, c.secondFirst ? "/TMP/IFD1" : "/TMP/IFD0")
            << c.w1 << "x" << c.h1 << " and " << c.w2 << "x" << c.h2;
    }
}
