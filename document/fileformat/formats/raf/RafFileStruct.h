#pragma once
// The reader of one Fujifilm RAF file for one call of FileFormatRaf: the
// TIFF tag engine (first base, big-endian) and the camera sensor record
// (second base), plus the RAF header's offsets and the sensor layout.
//
// Not read yet: this structure recognises no file (Open throws "Bad File
// Format"), so every loading entry of the format refuses RAF files. The
// members are those the loading pipeline of CameraRawFormat calls.

#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/raw/CameraSensor.h"

#include <list>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class RafFileStruct : public TagsFileStruct, public CameraSensor {
public:
    // Throws "Can not create RafFileStruct!" for a null device.
    explicit RafFileStruct(QIODevice* device);
    ~RafFileStruct() override;

    // The header offsets (throws when the header cannot be read).
    bool ReadHeader();
    void Open() { ReadHeader(); }
    bool ReadMetaData(PContainerNode root) override;
    void SetCodec();
    // By sensor layout: diagonal (row pairs or single rows), EXR, 6 x 6, or
    // the ordinary Bayer layout.
    void ReadSensorPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void SetMatrix();
    // Diagonal: FujiDeMosaic 0.24, Turn45 0.23 (and a quarter turn when
    // Rotated); EXR: the EXR demosaic 0.24, Turn45 0.23; 6 x 6: 0.47;
    // otherwise the Bayer demosaic 0.47.
    void DemosaicPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                       const CameraRaw::Weigh& weigh);
    // Width and Height scaled by DefaultScaleH and DefaultScaleV (+0.5,
    // truncated), exchanged when exactly one of Rotated and Orientation > 4.
    void ReportedSize(unsigned& w, unsigned& h) const;
    bool GetImageInfo(ImageInfoStruct& info);
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root);
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    unsigned Width = 64, Height = 64;
    double XResolution = 72.0, YResolution = 72.0;
    unsigned ResolutionUnit = 2;
    unsigned StripIndex = 0, RowsPerStrip = 0, StripRow = 0;
    std::vector<unsigned> StripOffsets;
    unsigned JpegOffset = 0, JpegLength = 0, DirectoryOffset = 0, DirectoryOffset2 = 0, RawOffset = 0,
             RawOffset2 = 0;
    unsigned short RawByteOrder = 0x4D4D;
    bool RowPairs = false, Diagonal = false, Packed = false, Rotated = false, PackedOrder = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
