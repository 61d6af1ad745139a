#pragma once
// The reader of one Panasonic RW2 file for one call of FileFormatRw2: the
// TIFF tag engine (first base) and the camera sensor record (second base),
// plus the active area and the strips of the sensor data.
//
// An RW2 file is a TIFF file with its own identification word (0x55): IFD0
// holds Panasonic's private entries (sensor size and borders, the colour
// filter word, black and white-balance levels, compression, the offset of
// the sensor data, the "JpgFromRaw" preview) beside the baseline ones, and
// an EXIF IFD the shot parameters. ReadMetaData names the private entries,
// fills the record from the tree (every tag through its declaration,
// Rw2Tags.h) and the per-model margins, and checks the sizes and offsets
// it takes against the file and the reader limits.
//
// Sensor data by compression code (10 x "Compression" + "CompressionParam"):
// 343164 and 343163 the Panasonic block codec (blocks split at 0x2008 or
// not), 343162 packed 12-bit, anything else 16-bit words shifted to the
// sample depth. No colour matrix is stored: SetMatrix takes the model's
// from a built-in table.

#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <list>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class Rw2FileStruct : public TagsFileStruct, public CameraSensor {
public:
    // Throws "Can not create Rw2FileStruct!" for a null device or a file
    // that does not start with "II" or "MM".
    explicit Rw2FileStruct(QIODevice* device);
    ~Rw2FileStruct() override;

    // The tree and the sensor record. False when the file has no IFD0;
    // "Damaged file!" naming the tag when the sizes, margins or strips do
    // not fit the file, or a tag its declaration refuses cannot be used.
    bool ReadMetaData(PContainerNode root) override;
    // The Panasonic private entries by id (the declarations' names, and
    // those of the entries named but not read); the rest by the general
    // table.
    void SetDescription(PDataNode node) override;
    // Active size (exchanged for orientations 5 to 8), depth, one sample,
    // RGB; false when the crop leaves nothing.
    bool GetImageInfo(ImageInfoStruct& info);

    // Installs the row codec of CompressionCode.
    void SetCodec();
    // The next stored row of `count` samples; false at the end of the data.
    bool ReadScanline(unsigned short* row, unsigned count);
    // The active area as a 16-bit mosaic (Red, Green, Blue, Alpha; each
    // pixel its sample in the channel of its filter colour), with the
    // histograms, the black levels (when the file gave none) and the
    // automatic neutral.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Half size: one RGB pixel per 2 x 2 cell (the mean of its greens).
    void ReadScaledImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // The model's colour matrices (a default for models not in the table).
    void SetMatrix();

    // The preview: "JpgFromRaw" when it can be decoded, else the half-size
    // development of the sensor data.
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root);
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    // ---- the loading pipeline's hooks (CameraRawFormat)
    void Open() {}
    void ReadSensorPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
    {
        ReadImage(plane, progress);
    }
    void DemosaicPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                       const CameraRaw::Weigh& weigh);
    bool PlainDemosaic() const { return true; } // DemosaicPlane is DeMosaic alone
    void ReportedSize(unsigned& w, unsigned& h) const;

    // The per-model margins the reader applies by the model key (ModelKey
    // of the model name): each side's margin, -1 leaving the one the
    // file's borders give, -2 (the right side) the margin by the sensor
    // width (4060: 78, 3836: 42, 3724: 57; any other width the borders').
    struct ModelMargin {
        unsigned key;
        int left, right, top, bottom;
    };
    static std::vector<ModelMargin> ModelMargins();

    // The pattern word of a "CFAPattern" (0x0009) value (1 to 4; others as 2).
    static unsigned PatternWord(unsigned filters);

    // ---- own fields (Width and Height: the active area; the sensor's
    // stored size is CameraSensor::Width and CameraSensor::Height)
    unsigned Width = 64;
    unsigned Height = 64;
    double XResolution = 72.0;
    double YResolution = 72.0;
    unsigned ResolutionUnit = 2;
    unsigned CompressionCode = 34316;
    unsigned StripIndex = 0;
    unsigned RowsPerStrip = 0;
    unsigned StripRow = 0;
    std::vector<unsigned> StripOffsets;
    // The tag the offsets were taken from (StripOffsets, or RawDataOffset).
    const char* m_offsetsTag = "StripOffsets";
    // The strips' length as StripByteCounts gives it (0: none usable), and
    // whether CompressionParam was there to choose the codec.
    std::uint64_t m_stripBytes = 0;
    bool m_paramGiven = false;

private:
    // Reads the bytes the sensor rows can use (from the strips, bounded by
    // the file and the reader limits) and hands them to the codec.
    void loadSensorBytes();
    void releaseSensorBytes();
    void estimateLevels();

    std::unique_ptr<Codecs::RawCodec> m_codec;
    std::vector<unsigned char> m_bytes; // the strips one after the other
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
