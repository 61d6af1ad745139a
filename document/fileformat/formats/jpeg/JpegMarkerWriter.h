#pragma once
// The metadata markers that the JPEG writer places between libjpeg's opening
// markers and the image data, built as payloads (the bytes after a marker's
// length field):
//   APP1 "Exif"          IFD0 (from "/TMP/IFD0", completed by the writer),
//                        the EXIF sub-directory, IFD1 with a JPEG thumbnail;
//   APP13 "Photoshop 3.0" one image resource 1028 with the IPTC records;
//   APP2 "ICC_PROFILE"   the profile cut into numbered chunks.
// A marker holds at most 65533 bytes of data. What does not fit is left out
// (EXIF, ICC beyond 255 chunks) or refused by the marker writer (IPTC), never
// written broken. Pure functions of their inputs; nothing here touches
// libjpeg. Errors of the tag engine propagate as FileFormatError.

#include "cmm/cProfile.h"
#include "document/MetaData.h"
#include "document/fileformat/MetaDataNode.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The largest APP1 EXIF payload written ("Exif", 0, 0 and the TIFF block).
constexpr int kMaxExifPayload = 65530;
// Profile bytes per APP2 chunk: 65519 + 14 header bytes = 65533.
constexpr int kIccChunkBytes = 65519;

// What the EXIF directories take from the save besides the metadata.
struct JpegExifInput {
    shared_ptr<MetaData> metadata;
    double xResolution = 72;
    double yResolution = 72;
    unsigned resolutionUnit = 2; // 2 inch, 3 centimetre
    QString author;              // "/STD" "Author"; written as "Artist" when not empty
    QString copyright;           // "/STD" "Copyright"
    QDateTime creationDate;      // "/STD" "CreationDate"; "DateTimeOriginal" when valid
    int width = 0;
    int height = 0;
    SmartPtr<CMM::cProfile> planeProfile; // the plane's own profile (may be null)
    bool assumedProfile = true; // planeProfile is the program's assumption (IsAssumedProfile)
    int jpegColorSpace = 2;               // 1 grey, 2 RGB, 4 CMYK
    bool withExif = true;                 // the EXIF sub-directory is chosen
};

// "IFD0" with its "EXIF" sub-container (when chosen). Sub-directories kept in
// "/TMP/IFD0" and stale directory pointers of the file that was read are
// dropped; the writer's own entries replace those of the same name.
PContainerNode MakeExifIfd0(const JpegExifInput& input);
// The EXIF values MakeExifIfd0 writes as facts of the save, in place of
// those of the metadata (the pointers, ExifVersion, the components, the
// picture's size and colour space, DateTimeOriginal from the document's
// creation date), and the IPTC writer's record version.
const QList<QByteArray>& ExifRewrittenNames();
// The save's warning when the resolution of `input` is one the EXIF
// RATIONAL fields do not hold (below 1 / (2^32 - 1) or from 2^32 on, written
// as the nearest they hold); empty when they hold it.
QString ExifResolutionNotHeld(const JpegExifInput& input);
// "IFD1": a 72 dpi JPEG-compressed directory holding `thumbnail`.
PContainerNode MakeExifIfd1(const QByteArray& thumbnail);
// The "ColorSpace" value of the EXIF directory: 1 (sRGB) or 65535.
unsigned ExifColorSpace(const SmartPtr<CMM::cProfile>& planeProfile, int jpegColorSpace);

// The big-endian TIFF block: header, IFD0 at 8 (with its sub-directories),
// IFD1 after it as the next directory.
QByteArray SaveTiffTags(const PContainerNode& ifd0, const PContainerNode& ifd1);
// "Exif", 0, 0 and the TIFF block; empty when longer than kMaxExifPayload.
QByteArray ExifPayload(const PContainerNode& ifd0, const PContainerNode& ifd1);
// An XMP packet as it is written beside an EXIF block of orientation 1:
// every tiff:Orientation value (attribute or element) becomes 1, since the
// pixels written are upright. Every other byte stays as it was.
QByteArray XmpPacketUpright(const QByteArray& packet);
// The APP13 payload of the "IPTC" section; empty when there are no records.
QByteArray IptcPayload(const shared_ptr<MetaData>& metadata);
// The APP2 payloads of a serialised profile; none for an empty profile and
// none when it needs more than 255 chunks (the count is one byte).
std::vector<QByteArray> IccChunks(const QByteArray& profile);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
