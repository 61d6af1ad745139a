/*
 * Builds metadata nodes and fills alpha for the loading templates in the header, as plain
 * functions that don't depend on the file structure's type. Hints and corruption notes go into a
 * node tree, which the caller converts to metadata afterwards. The float image bypasses that tree
 * and goes straight into the metadata object.
 */
#include "document/fileformat/formats/camera/CameraRawFormat.h"

#include "datastorage/DataChannel.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

namespace {

// The sub-container `name` of `parent`; one that holds nothing is named and
// (re-)added.
PContainerNode section(PContainerNode& parent, const QByteArray& name)
{
    PContainerNode node = parent.GetSubContainer(name);
    if (node.IsEmpty()) {
        node.SetName(name);
        // The node is attached while still empty and callers fill it afterwards, which relies on
        // copies of a container node sharing their content.
        parent.AddNode(node);
    }
    return node;
}

} // namespace

void PutFileHints(PContainerNode& root, const char* tag, double xResolution, double yResolution,
                  unsigned resolutionUnit, unsigned width, unsigned height)
{
    PContainerNode tmp = section(root, "TMP");
    PContainerNode hints = section(tmp, "FileHints");
    hints.AddNode(PDataNode("FileFormat", QString::fromLatin1(tag)));
    PContainerNode std = section(root, "STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", resolutionUnit));
    std.AddNode(PDataNode("Width", width));
    std.AddNode(PDataNode("Height", height));
}

void StoreRawData(shared_ptr<MetaData>& metadata, const PixelPlane& plane)
{
    static const int type = qRegisterMetaType<PixelPlane>("Nuvel::DataStorage::PixelPlane");
    (void)type;
    metadata.ExclusiveData();
    // The section is held by reference, so if ExclusiveData replaces the pointer, the metadata
    // holds the new section too.
    shared_ptr<MetaDataSection>& raw = metadata->rwGetSection("/TMP/FILTER_Raw");
    raw.ExclusiveData();
    raw->SetValue("rawData", QVariant::fromValue(plane));
}

void FillAlpha(PixelPlane& plane)
{
    if (!plane.hasChannel(DataStorage::chAlpha))
        return;
    // fillRect gets an untyped sample address, so the variable's type must match the channel's:
    // float here, 16-bit in AddOpaqueAlpha.
    const float one = 1.0f;
    plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &one);
}

void AddOpaqueAlpha(PixelPlane& plane)
{
    plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
    const unsigned short opaque = 65535;
    plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
}

QString NotReadableText() { return QCoreApplication::translate("FileFormat", "Damaged file!"); }

ProfilePtr DefaultRgbProfile() { return DefaultProfile(DataStorage::csRGB); }

void PutCorruptData(PContainerNode& root, std::uint64_t count, int depth)
{
    if (count == 0)
        return;
    PContainerNode tmp = section(root, "TMP");
    // Depth fills %1 and count %2, so 3 samples at depth 14 end in "beyond their 14 bits: 3".
    section(tmp, "FileHints")
        .AddNode(PDataNode(kCorruptData,
                           QCoreApplication::translate("FileFormat",
                                                       "The image data is corrupt (samples beyond their %1 bits: %2)")
                               .arg(depth)
                               .arg(qulonglong(count))));
}

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
