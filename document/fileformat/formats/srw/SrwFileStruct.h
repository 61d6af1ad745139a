#pragma once
// The reader of one Samsung SRW file for one call of FileFormatSRW: the
// TIFF tag engine (first base) and the camera sensor record (second base),
// plus the active area and the strips of the sensor data.
//
// An SRW file is a TIFF file: IFD0 names the camera and points to two
// sub-IFDs (a JPEG preview, "SubIFD0", and the sensor data, "SubIFD1"),
// IFD1 to a second preview, the EXIF IFD to the maker note, a bare IFD of
// Samsung entries whose value offsets count from its own start. The sensor
// sub-IFD may carry a table of per-row offsets (entries 40976 and 40977: its
// position and length; 32-bit little-endian offsets from the first strip),
// which selects the Samsung block codec whose rows come in pairs.
// ReadMetaData fills the record from the tree, the maker note's white
// balance and lens, and the per-model geometry, and checks every size,
// offset and count it takes against the file and the reader limits.
//
// Sensor data by Compression: 32768 the block codec (two stored rows hold
// two image rows by column parity), 32769 16-bit little-endian words,
// 32770 and 32771 packed 12-bit (most or least significant first), 32772
// the Huffman codec, 32773 the second block codec; anything else is
// "Unsupported compression".

#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <QList>

#include <list>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class SrwFileStruct : public TagsFileStruct, public CameraSensor {
public:
    // Throws "Can not create SrwFileStruct!" for a null device or a file
    // that does not start with "II" or "MM".
    explicit SrwFileStruct(QIODevice* device);
    ~SrwFileStruct() override;

    // The tree and the sensor record. False when the file has no IFD0;
    // "Damaged file!" when the sizes, margins or strips do not fit the file.
    bool ReadMetaData(PContainerNode root) override;
    // The maker note at `offset` into "/TMP/MakerNote"; its errors end it
    // quietly (what was read stays).
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length) override;
    void SetMakerNoteDescription(PDataNode node) override;
    // Active size (exchanged for orientations 5 to 8), depth, one sample,
    // RGB; false when the crop leaves nothing.
    bool GetImageInfo(ImageInfoStruct& info);

    // The row codec of Compression; "Unsupported compression: %1" else.
    void SetCodec();
    // The next stored row of `count` samples; false at the end of the data.
    bool ReadScanline(unsigned short* row, unsigned count);
    // One stored row per image row.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Two stored rows per two image rows: the first holds the even
    // columns (upper, lower), the second the odd ones.
    void ReadImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // The model's colour matrices (a default for models not in the table).
    void SetMatrix();
    // Focal lengths and f-numbers of a maker-note lens type (empty when
    // the type is not known).
    static QList<float> GetLensType(unsigned type);

    // The JPEG previews of IFD0's and IFD1's sub-IFDs.
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root);
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    // ---- the loading pipeline's hooks (CameraRawFormat)
    void Open() {}
    void ReadSensorPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
    {
        if (Compression == 32768)
            ReadImage2(plane, progress);
        else
            ReadImage(plane, progress);
    }
    void DemosaicPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                       const CameraRaw::Weigh& weigh);
    bool PlainDemosaic() const { return true; } // DemosaicPlane is DeMosaic alone
    void ReportedSize(unsigned& w, unsigned& h) const;

    // ---- own fields (Width and Height: the active area; the stored size
    // is CameraSensor::Width and CameraSensor::Height)
    unsigned Width = 0;
    unsigned Height = 0;
    double XResolution = 72.0;
    double YResolution = 72.0;
    unsigned ResolutionUnit = 2;
    unsigned Compression = 0;
    unsigned StripIndex = 0;
    unsigned RowsPerStrip = 0;
    unsigned StripRow = 0;
    std::vector<unsigned> StripOffsets;

private:
    void loadSensorBytes();
    void estimateLevels();
    template <class Rows> void readRows(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                                        Rows&& rows);

    std::unique_ptr<Codecs::RawCodec> m_codec;
    bool m_rowOffsets = false;        // the block codec takes each strip's offset
    std::vector<unsigned char> m_bytes; // the sensor data from m_base on
    unsigned long long m_base = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
