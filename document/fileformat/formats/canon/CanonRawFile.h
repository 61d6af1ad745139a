#pragma once
// What the Canon development (FileFormatCanon) asks of the file structure
// of one Canon RAW file: CR2 (Cr2FileStruct) and CRW (CrwFileStruct) carry
// this interface beside their stream and CameraSensor bases.
//
// Calling order of one load: ReadCanonMetaData, then (for pixels)
// SetCodec and ReadSensorImage, then SetMatrix; the previews and the size
// probe only need ReadCanonMetaData (ProbeImageInfo none).

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <QVariant>

#include <cstdint>
#include <list>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class CanonRawFile {
public:
    virtual ~CanonRawFile() = default;

    virtual CameraSensor& Sensor() = 0;
    // The metadata tree and the development state. False for a file that
    // is merely incomplete (no maker note, no raw data description); a
    // damaged one throws FileFormatError.
    virtual bool ReadCanonMetaData(PContainerNode root) = 0;
    // The row codec of the sensor data. Throws "Bad File Format" when the
    // layout ReadCanonMetaData found cannot be decoded.
    virtual void SetCodec() = 0;
    // True when the sensor data is full colour (no demosaicing: the CR2
    // small raw).
    virtual bool FullColour() const = 0;
    // True for a four-colour (green, cyan, magenta, yellow) sensor.
    virtual bool FourColour() const { return false; }
    // The sensor data into a 16-bit plane (RGB and alpha, or the four
    // colours and alpha), with histograms, black levels, white level and
    // automatic neutral.
    virtual void ReadSensorImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress) = 0;
    // The same for Bayer data as one 16-bit sample per site, row by row
    // (PictureWidth x PictureHeight), which the development takes without a
    // plane of three channels; false (nothing read) when the structure does
    // not offer it.
    virtual bool ReadSensorMosaic(std::vector<std::uint16_t>& mosaic, DataStorage::ProgressData* progress)
    {
        (void)mosaic;
        (void)progress;
        return false;
    }
    // The codec that decoded the sensor data (after ReadSensorImage or
    // ReadSensorMosaic; none before): the development says the samples it
    // counted beyond their depth.
    virtual const Codecs::RawCodec* SensorCodec() const { return nullptr; }
    // The colour matrices of the camera.
    virtual void SetMatrix() = 0;
    // The visible picture, before the orientation.
    virtual int PictureWidth() const = 0;
    virtual int PictureHeight() const = 0;
    virtual double XResolution() const = 0;
    virtual double YResolution() const = 0;
    // The unit as the "STD" value stores it (int for CR2, unsigned for CRW).
    virtual QVariant ResolutionUnit() const = 0;
    // "CR2" or "CRW", the "TMP/FileHints/FileFormat" value.
    virtual const char* FormatName() const = 0;

    // ---- previews and sizes (after ReadCanonMetaData)
    virtual bool ProbeImageInfo(ImageInfoStruct& info) = 0;
    virtual std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root) = 0;
    // The smallest embedded image whose longer side reaches minSize into
    // `plane`; true with the plane untouched when there is none.
    virtual bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned minSize,
                               DataStorage::ProgressData* progress) = 0;
    // The preview of a full load (RawThumbnailSize); false when none.
    virtual bool LoadPreview(PContainerNode root, DataStorage::PixelPlane& plane) = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
