// The images that a TIFF-structured file holds, best candidate first.

#include "document/fileformat/TagsFileStruct.h"

#include "document/fileformat/FileFormatError.h"

#include <cstdlib>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Used for ordering only; the records keep their own type. Type 0 has none of the bits that
// precedes() tests, so it ranks as 2, and 4 becomes 6 so that bit 2 is set too.
int normalisedType(int t)
{
    if (t == 0)
        return 2;
    if (t == 4)
        return 6;
    return t;
}

bool precedes(const TagsFileStruct::ImageData_t& x, const TagsFileStruct::ImageData_t& y)
{
    const int tx = normalisedType(x.subfileType);
    const int ty = normalisedType(y.subfileType);
    // Page order outranks size, but only between two images that both carry bit 2.
    if ((tx & 2) && (ty & 2) && x.pageNumber != y.pageNumber)
        return x.pageNumber < y.pageNumber;
    // Within one type the larger area comes first.
    if (tx == ty)
        return x.width * x.height > y.width * y.height; // unsigned 32-bit areas
    // Across types, bit 2 goes before bits 1 and 8, and bit 1 before 8. A 160x120 image of type 0
    // therefore still precedes a 1024x768 one of type 1.
    if ((tx & 2) && ((ty & 1) || (ty & 8)))
        return true;
    return (tx & 1) && (ty & 8);
}

} // namespace

// Width and height from the frame header of the JPEG data at `offset`. Only
// the markers are walked (nothing is decoded), within the stream's size.
bool TagsFileStruct::jpegSize(unsigned int offset, unsigned int& width, unsigned int& height)
{
    const unsigned long long size = Size();
    // 64 bits wide, so that adding segment lengths to a 32-bit offset cannot wrap round. A skip
    // past the end is caught by the next byte().
    unsigned long long pos = offset;
    auto byte = [&]() -> unsigned int {
        if (pos >= size)
            throw FileFormatError::readError();
        return GetChar(pos);
    };
    auto word = [&]() -> unsigned int {
        // The high byte is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated.
        const unsigned int hi = byte();
        return (hi << 8) | byte();
    };
    if (byte() != 0xFF || byte() != 0xD8)
        throw FileFormatError::badFileFormat();
    // The cap ends the walk through a long run of markers; running out of it is a format error.
    for (int markers = 0; markers < 4096; ++markers) {
        unsigned int b = byte();
        if (b != 0xFF)
            throw FileFormatError::badFileFormat();
        unsigned int m;
        // A marker code may be preceded by any number of 0xFF fill bytes.
        do
            m = byte();
        while (m == 0xFF);
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7))
            continue; // no length
        if (m == 0xD9 || m == 0xDA || m == 0x00)
            break; // no frame header before the data
        const unsigned int length = word();
        // The length counts its own two bytes, so a smaller value would wrap in the unsigned
        // length - 2 below.
        if (length < 2)
            throw FileFormatError::badFileFormat();
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning).
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            // Seven bytes cover the length (2), precision (1), height (2) and width (2).
            if (length < 7)
                throw FileFormatError::badFileFormat();
            byte(); // sample precision
            height = word();
            width = word();
            return true;
        }
        // A segment of length 16 has 14 bytes left after its length field.
        pos += length - 2;
    }
    // Failure is always an exception; false is never returned.
    throw FileFormatError::badFileFormat();
}

// The caller sets rec.offset to the directory's own offset first: the last branch tests it, and
// the others replace it only when they find image data. On false, rec may be partly filled and
// must be dropped.
bool TagsFileStruct::fillImageRecord(PContainerNode dir, ImageData_t& rec)
{
    if (dir.HasDataNode("PageNumber"))
        rec.pageNumber = dir.GetDataNode("PageNumber").GetUIntValue(0);
    if (dir.HasDataNode("Compression"))
        rec.compression = dir.GetDataNode("Compression").GetIntValue(0);
    // NewSubfileType wins when both tags exist. The older SubfileType is mapped to its bits: 2
    // becomes 1, any other value 2.
    if (dir.HasDataNode("NewSubfileType"))
        rec.subfileType = std::abs(dir.GetDataNode("NewSubfileType").GetIntValue(0));
    else if (dir.HasDataNode("SubfileType"))
        rec.subfileType = dir.GetDataNode("SubfileType").GetIntValue(0) == 2 ? 1 : 2;

    if (dir.HasDataNode("ImageWidth") && dir.HasDataNode("ImageLength")) {
        rec.width = dir.GetDataNode("ImageWidth").GetUIntValue(0);
        rec.height = dir.GetDataNode("ImageLength").GetUIntValue(0);
        if (rec.compression == 6 && dir.HasDataNode("StripOffsets"))
            rec.offset = dir.GetDataNode("StripOffsets").GetUIntValue(0);
    } else if (dir.HasDataNode("JPEGInterchangeFormat") && dir.HasDataNode("JPEGInterchangeFormatLength")) {
        rec.offset = dir.GetDataNode("JPEGInterchangeFormat").GetUIntValue(0);
        // A thumbnail whose header cannot be read is left out; the other
        // images of the file are still listed.
        try {
            jpegSize(rec.offset, rec.width, rec.height);
        } catch (const FileFormatError&) {
            return false;
        }
        rec.compression = 6;
    } else if (rec.compression != 0 && rec.offset != 0) {
        // A compression but no dimensions: the image is still listed, with width and height
        // untouched, under a type that sorts behind those with bit 2 or 1.
        rec.subfileType = 8;
    } else {
        return false;
    }
    return true;
}

std::list<TagsFileStruct::ImageData_t> TagsFileStruct::GetImageDataList(PContainerNode root)
{
    std::list<ImageData_t> list;
    const PContainerNode tmp = root.GetSubContainer("TMP");
    if (tmp.IsEmpty())
        return list;

    for (int i = 0; i < tmp.SubContainerCount(); ++i) {
        const PContainerNode dir = tmp.GetSubContainer(i);
        if (!dir.GetName().startsWith("IFD"))
            continue;
        const QByteArray path = "/TMP/" + dir.GetName();
        for (int j = 0; j < dir.SubContainerCount(); ++j) {
            const PContainerNode sub = dir.GetSubContainer(j);
            if (!sub.GetName().startsWith("SubIFD"))
                continue;
            ImageData_t rec;
            rec.path = path + "/" + sub.GetName();
            rec.offset = sub.GetAttribute("IFD").toUInt();
            if (!fillImageRecord(sub, rec))
                continue;
            // Settled here, so the size comparison after the sort applies only to top-level
            // directories.
            if (rec.subfileType == 0)
                rec.subfileType = 2;
            list.push_back(rec);
        }
        ImageData_t rec;
        rec.path = path;
        rec.offset = dir.GetAttribute("IFD").toUInt();
        if (fillImageRecord(dir, rec))
            list.push_back(rec);
    }

    const PContainerNode preview = root.FindContainer("/TMP/MakerNote/PreviewImage");
    if (preview.HasDataNode("JPEGInterchangeFormat") && preview.HasDataNode("JPEGInterchangeFormatLength")) {
        ImageData_t rec;
        rec.path = "/TMP/MakerNote/PreviewImage";
        // The position comes from the node's Offset attribute, not from its value as in
        // fillImageRecord().
        rec.offset = preview.GetDataNode("JPEGInterchangeFormat").GetAttribute("Offset").toUInt();
        try {
            jpegSize(rec.offset, rec.width, rec.height);
            rec.compression = 6;
            rec.subfileType = 1;
            list.push_back(rec);
        } catch (const FileFormatError&) {
        }
    }

    // Must run before the loop below, which takes the front image as its reference.
    list.sort(precedes); // stable merge sort

    if (!list.empty()) {
        const unsigned int w = list.front().width;
        const unsigned int h = list.front().height;
        // Directories that named no type are settled by size: with 6000x4000 in front, another
        // 6000x4000 becomes 2 and a 160x120 becomes 1.
        for (ImageData_t& rec : list)
            if (rec.subfileType == 0)
                rec.subfileType = (rec.width == w && rec.height == h) ? 2 : 1;
    }
    return list;
}

// The mask is tested against the stored type, not the normalised one, so mask 2 accepts 2, 3 and 6
// but not 4.
std::list<Detail::SizeT<int>> TagsFileStruct::GetSizesOfImages(PContainerNode root, unsigned int mask)
{
    std::list<Detail::SizeT<int>> sizes;
    for (const ImageData_t& rec : GetImageDataList(root))
        if (unsigned(rec.subfileType) & mask)
            sizes.emplace_back(int(rec.width), int(rec.height));
    return sizes;
}

// Same order and filter as GetSizesOfImages(), so for equal arguments the entries of both lists
// correspond.
std::list<QByteArray> TagsFileStruct::GetListOfImages(PContainerNode root, unsigned int mask)
{
    std::list<QByteArray> paths;
    for (const ImageData_t& rec : GetImageDataList(root))
        if (unsigned(rec.subfileType) & mask)
            paths.push_back(rec.path);
    return paths;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
