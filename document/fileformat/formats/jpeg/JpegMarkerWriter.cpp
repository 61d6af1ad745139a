// Payloads of the APP1 EXIF, APP13 IPTC and APP2 ICC markers of a JPEG save.

#include "document/fileformat/formats/jpeg/JpegMarkerWriter.h"

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/TagTables.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/Software.h"

#include <QBuffer>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

constexpr unsigned short kBigEndian = 0x4D4D;

// Directory pointers are written by the IFD writer from the sub-containers;
// a pointer value carried over from the file that was read would point into
// that file.
const char* const kPointerNames[] = {"Exif IFD Pointer", "GPSIFD", "InteroperabilityIFD"};

void removePointers(PContainerNode& c)
{
    for (const char* name : kPointerNames)
        while (c.HasDataNode(name))
            c.RemoveDataNode(name);
}

// The tag number a node will be written with (the thumbnail array becomes
// 0x0201/0x0202); nodes of no table go last and are not written.
unsigned tagOf(const QByteArray& directory, const PDataNode& node)
{
    if (node.GetName() == "JPEGInterchangeFormatArray")
        return 0x0201;
    return TagsFileStruct::WrittenTagOf(directory, node.GetName());
}

// A copy whose data nodes stand in ascending tag order, as TIFF requires of
// the entries of a directory (the writer keeps node order).
PContainerNode sortedByTag(const PContainerNode& c)
{
    PContainerNode out(c.GetName());
    for (auto it = c.Attributes().begin(); it != c.Attributes().end(); ++it)
        out.SetAttribute(it.key(), it.value());
    std::vector<std::pair<unsigned, PDataNode>> nodes;
    for (int i = 0; i < c.DataNodeCount(); ++i)
        nodes.emplace_back(tagOf(c.GetName(), c.GetDataNode(i)), c.GetDataNode(i));
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& n : nodes)
        out.AddNode(n.second);
    for (int i = 0; i < c.SubContainerCount(); ++i)
        out.AddNode(sortedByTag(c.GetSubContainer(i)));
    return out;
}

} // namespace

unsigned ExifColorSpace(const SmartPtr<CMM::cProfile>& planeProfile, int jpegColorSpace)
{
    if (!planeProfile)
        return jpegColorSpace == 2 ? 1u : 65535u;
    const QString* desc = planeProfile->Tag<QString>(CMM::icSigProfileDescriptionTag);
    return desc && desc->left(4) == QLatin1String("sRGB") ? 1u : 65535u;
}

const QList<QByteArray>& ExifRewrittenNames()
{
    static const QList<QByteArray> names = {"Exif IFD Pointer", "GPSIFD", "InteroperabilityIFD", "ExifVersion",
        "ComponentsConfiguration", "PixelXDimension", "PixelYDimension", "ColorSpace", "DateTimeOriginal",
        "RecordVersion"};
    return names;
}

PContainerNode MakeExifIfd0(const JpegExifInput& in)
{
    PContainerNode ifd0(QByteArray("IFD0"));
    if (in.metadata)
        MetaDataSectionToNodeContainer(ifd0, in.metadata->GetSection("/TMP/IFD0"));
    // Only the writer's own sub-directory is written.
    std::vector<QByteArray> subNames;
    for (int i = 0; i < ifd0.SubContainerCount(); ++i)
        subNames.push_back(ifd0.GetSubContainer(i).GetName());
    for (const QByteArray& name : subNames)
        ifd0.RemoveContainer(name);
    removePointers(ifd0);
    // The compression and chroma positions of the file that was read
    // describe its pixels, not these.
    for (const char* name : {"Compression", "YCbCrPositioning"})
        while (ifd0.HasDataNode(name))
            ifd0.RemoveDataNode(name);

    ifd0.AddNode(PDataNode("Orientation", 1));
    ifd0.AddNode(PDataNode("Software", QByteArray(NuvelSoftware)));
    ifd0.AddNode(PDataNode("DateTime", QDateTime::currentDateTime()));
    ifd0.AddNode(PDataNode("XResolution", in.xResolution));
    ifd0.AddNode(PDataNode("YResolution", in.yResolution));
    ifd0.AddNode(PDataNode("ResolutionUnit", in.resolutionUnit));
    if (!in.author.isEmpty())
        ifd0.AddNode(PDataNode("Artist", in.author));
    if (!in.copyright.isEmpty())
        ifd0.AddNode(PDataNode("Copyright", in.copyright));

    if (in.withExif) {
        PContainerNode exif(QByteArray("EXIF"));
        if (in.metadata)
            MetaDataSectionToNodeContainer(exif, in.metadata->GetSection("/EXIF"));
        removePointers(exif);
        exif.AddNode(PDataNode("ExifVersion", QByteArray("0232")));
        // Required in a JPEG's EXIF: the components of the pixels as this
        // writer stores them (Y, Cb, Cr; Y alone for grey), not of the file
        // that was read. (CMYK has none in EXIF's list: none is written.)
        exif.RemoveDataNode("ComponentsConfiguration");
        if (in.jpegColorSpace == 2)
            exif.AddNode(PDataNode("ComponentsConfiguration", QByteArray("\1\2\3\0", 4)));
        else if (in.jpegColorSpace == 1)
            exif.AddNode(PDataNode("ComponentsConfiguration", QByteArray("\1\0\0\0", 4)));
        exif.AddNode(PDataNode("PixelXDimension", in.width));
        exif.AddNode(PDataNode("PixelYDimension", in.height));
        exif.AddNode(PDataNode("ColorSpace", int(TagsFileStruct::ExifColorSpaceToWrite(
                                                 in.metadata, in.assumedProfile,
                                                 ExifColorSpace(in.planeProfile, in.jpegColorSpace)))));
        if (in.creationDate.isValid())
            exif.AddNode(PDataNode("DateTimeOriginal", in.creationDate));
        ifd0.AddNode(exif);
        PContainerNode gps(QByteArray("GPS"));
        if (in.metadata)
            MetaDataSectionToNodeContainer(gps, in.metadata->GetSection("/GPS"));
        if (gps.DataNodeCount() > 0)
            ifd0.AddNode(gps);
    }
    return ifd0;
}

QString ExifResolutionNotHeld(const JpegExifInput& in)
{
    bool clampedX = false, clampedY = false;
    const URational x = FloatToURational(in.xResolution, &clampedX);
    const URational y = FloatToURational(in.yResolution, &clampedY);
    if (!clampedX && !clampedY)
        return QString();
    const double toInch = in.resolutionUnit == 3 ? 2.54 : 1.0;
    return ResolutionNotHeldWarning("EXIF XResolution and YResolution", in.xResolution * toInch,
        in.yResolution * toInch, double(x) * toInch, double(y) * toInch);
}

PContainerNode MakeExifIfd1(const QByteArray& thumbnail)
{
    PContainerNode ifd1(QByteArray("IFD1"));
    ifd1.AddNode(PDataNode("Orientation", 1));
    ifd1.AddNode(PDataNode("XResolution", 72.0));
    ifd1.AddNode(PDataNode("YResolution", 72.0));
    ifd1.AddNode(PDataNode("ResolutionUnit", 2));
    ifd1.AddNode(PDataNode("Compression", 6));
    ifd1.AddNode(PDataNode("JPEGInterchangeFormatArray", thumbnail));
    return ifd1;
}

QByteArray SaveTiffTags(const PContainerNode& ifd0, const PContainerNode& ifd1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TagsFileStruct out(&buffer, kBigEndian);
    out.WriteWord(kBigEndian);
    out.WriteWord(42);
    out.WriteLong(8);
    std::vector<unsigned int> offsets;
    const unsigned int n = out.SaveTiffIfd(sortedByTag(ifd0), out, offsets, 0);
    if (n == 0) {
        // No entry at all: an empty IFD0, so that IFD1 still follows it.
        out.WriteWord(0);
        out.WriteLong(0);
    }
    // IFD1 starts where everything of IFD0 ends.
    if (!out.Seek(10 + 12ull * n))
        throw FileFormatError::seekError();
    out.WriteLong(static_cast<unsigned int>(out.Size()));
    if (!out.Seek(out.Size()))
        throw FileFormatError::seekError();
    offsets.clear();
    out.SaveTiffIfd(sortedByTag(ifd1), out, offsets, 0);
    buffer.close();
    return bytes;
}

QByteArray XmpPacketUpright(const QByteArray& packet)
{
    static const QByteArray name("tiff:Orientation");
    static const QByteArray close("</tiff:Orientation>");
    QByteArray out = packet;
    const auto blanksFrom = [&out](int i) {
        while (i < out.size() && (out[i] == ' ' || out[i] == '\t' || out[i] == '\r' || out[i] == '\n'))
            ++i;
        return i;
    };
    for (int at = out.indexOf(name); at >= 0; at = out.indexOf(name, at + 1)) {
        int q = blanksFrom(at + name.size());
        QByteArray ending; // what must follow the number and its blanks
        if (q < out.size() && out[q] == '=') {
            // Attribute form: tiff:Orientation = "6" (either quote).
            q = blanksFrom(q + 1);
            if (q >= out.size() || (out[q] != '"' && out[q] != '\''))
                continue;
            ending = QByteArray(1, out[q]);
        } else if (q < out.size() && out[q] == '>' && at > 0 && out[at - 1] == '<') {
            // Element form: <tiff:Orientation>6</tiff:Orientation>.
            ending = close;
        } else {
            continue;
        }
        const int first = blanksFrom(q + 1);
        int end = first;
        while (end < out.size() && out[end] >= '0' && out[end] <= '9')
            ++end;
        if (end > first && out.mid(blanksFrom(end), ending.size()) == ending)
            out.replace(first, end - first, "1");
    }
    return out;
}

QByteArray ExifPayload(const PContainerNode& ifd0, const PContainerNode& ifd1)
{
    const QByteArray payload = QByteArray("Exif\0\0", 6) + SaveTiffTags(ifd0, ifd1);
    return payload.size() <= kMaxExifPayload ? payload : QByteArray();
}

QByteArray IptcPayload(const shared_ptr<MetaData>& metadata)
{
    QByteArray records;
    {
        QBuffer buffer(&records);
        buffer.open(QIODevice::WriteOnly);
        TagsFileStruct out(&buffer, kBigEndian);
        out.WriteIPTC(metadata);
    }
    if (records.isEmpty())
        return QByteArray();
    QByteArray payload;
    QBuffer buffer(&payload);
    buffer.open(QIODevice::WriteOnly);
    TagsFileStruct out(&buffer, kBigEndian);
    out.WriteBuffer(reinterpret_cast<const unsigned char*>("Photoshop 3.0\0008BIM"), 18);
    out.WriteWord(1028);
    out.WriteWord(0);
    out.WriteLong(static_cast<unsigned int>(records.size()));
    out.WriteBuffer(reinterpret_cast<const unsigned char*>(records.constData()), records.size());
    if (records.size() & 1)
        out.PutChar(0);
    buffer.close();
    return payload;
}

std::vector<QByteArray> IccChunks(const QByteArray& profile)
{
    std::vector<QByteArray> chunks;
    const int count = (profile.size() + kIccChunkBytes - 1) / kIccChunkBytes;
    if (count == 0 || count > 255)
        return chunks;
    for (int i = 0; i < count; ++i) {
        QByteArray payload("ICC_PROFILE", 12);
        payload.append(char(i + 1));
        payload.append(char(count));
        payload.append(profile.mid(i * kIccChunkBytes, kIccChunkBytes));
        chunks.push_back(payload);
    }
    return chunks;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
