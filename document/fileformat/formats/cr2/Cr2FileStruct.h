#pragma once
// The reader of one Canon CR2 file for one call of the CR2 format: the
// TIFF structure (first base), the camera sensor record (second base) and
// the Canon development interface (third).
//
// A CR2 file is a little-endian TIFF file whose fourth directory ("IFD3")
// points at a lossless-JPEG stream holding the sensor rows cut into
// vertical slices (tag 0xC640: count, width, width of the last); the
// Canon maker note carries the model id, the sensor geometry, the white
// balance, the lens and the camera orientation.
//
// ReadMetaData fills the tree and the sensor state; SetCodec checks the raw
// layout against the image (slices, margins, frame) before any row is
// decoded; ReadImage reads Bayer data into a 16-bit mosaic plane, and
// ReadImage15 the small-raw luma and chroma units into RGB.

#include "document/fileformat/formats/canon/CanonRawFile.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/raw/CameraSensor.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace Codecs {
class RawCodec;
}
namespace CameraTags {
class DeclaredTags;
}

class Cr2FileStruct : public TiffFileStruct, public CameraSensor, public CanonRawFile {
public:
    // Throws "Can not create TiffFileStruct!" when libtiff refuses the data
    // and "Can not create Cr2FileStruct!" when it has no byte-order mark.
    explicit Cr2FileStruct(QIODevice* device);
    ~Cr2FileStruct() override;

    // The sensor's stored size (the TIFF base's Width() and Height() are the
    // first directory's picture, which this structure does not use).
    using CameraSensor::Height;
    using CameraSensor::Width;

    // ---- the file's own values
    int ActiveWidth = 0;  // Width - LeftMargin - RightMargin (0 when that is not positive)
    int ActiveHeight = 0; // Height - TopMargin - BottomMargin
    int JpegPrecision = 0; // frame precision less the scan's point transform
    unsigned RawDataOffset = 0;
    std::uint64_t RawDataBytes = 0; // the raw directory's StripByteCounts (0: none)
    int BlackMaskLeft = 0, BlackMaskTop = 0, BlackMaskRight = 0, BlackMaskBottom = 0;
    std::vector<unsigned char> HuffmanTables; // the last DHT segment's payload
    std::vector<unsigned> SliceWidths;
    std::vector<unsigned> SliceTag; // RawImageSegmentation as stored (empty: none)
    std::vector<int> StoredBorders; // SensorInfo's left, top, right and bottom borders as stored
    unsigned JpegHeight = 0;
    unsigned JpegWidth = 0; // samples per line (halved at precision 15)
    unsigned JpegComponents = 0; // frame components plus JpegExtraLuma
    unsigned JpegPredictor = 0;
    unsigned JpegExtraLuma = 0; // (H x V + 3) & 3 of the first component
    unsigned long long ScanDataOffset = 0; // first entropy-coded byte

    // The lossless-JPEG header at the current position; true when a
    // start-of-scan segment was reached. Segments shorter than what they
    // must hold, or a header of more than 256 segments, give false. The
    // byte order is restored on every return.
    bool ReadHeader();
    // Whether the bytes at `offset` begin a JPEG stream (its start-of-image
    // marker); true where its two bytes do not lie in the file (a stream
    // cut there is a file that ends early).
    bool StreamStartsAt(std::uint64_t offset);
    // The error of a row the codec could not deliver: a stream that ran out
    // inside a strip the file holds whole (its byte count in the file) is
    // corrupt data, not a file cut short; else CameraRaw::RowError.
    FileFormatError shortRow();

    // ---- TIFF hooks
    // Tree, sensor state, raw layout. False when the base reader fails or
    // the maker note or the raw directory is missing.
    bool ReadMetaData(PContainerNode root) override;
    // Refuses the tags ReadMetaData and GetImageInfo take that the file
    // stores with no values or with values past its end.
    static void refuseUnreadTags(const PContainerNode& root);
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length) override;
    void SetMakerNoteDescription(PDataNode entry) override;

    static QList<float> GetLensType(unsigned int lensId);

    // Visible size and depth without decoding (false when one is 0).
    bool GetImageInfo(ImageInfoStruct& info);
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root) override;
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned minSize,
                       DataStorage::ProgressData* progress) override;

    // ---- sensor data
    void SetCodec() override;
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // The visible Bayer samples row by row (ActiveWidth x ActiveHeight) with
    // the same statistics; ReadImage spreads them over the plane.
    void ReadMosaic(std::vector<std::uint16_t>& mosaic, DataStorage::ProgressData* progress);
    void ReadImage15(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // n decoded samples; false when fewer came.
    bool ReadScanline(unsigned short* buffer, unsigned n);
    // The colour matrices of the model (2850 K and 6500 K) times the
    // analog balance.
    void SetMatrix() override;

    // ---- CanonRawFile
    CameraSensor& Sensor() override { return *this; }
    bool ReadCanonMetaData(PContainerNode root) override { return ReadMetaData(root); }
    bool FullColour() const override { return BitsPerSample == 15; }
    void ReadSensorImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress) override
    {
        if (BitsPerSample == 15)
            ReadImage15(plane, progress);
        else
            ReadImage(plane, progress);
    }
    bool ReadSensorMosaic(std::vector<std::uint16_t>& mosaic, DataStorage::ProgressData* progress) override
    {
        if (BitsPerSample == 15)
            return false;
        ReadMosaic(mosaic, progress);
        return true;
    }
    int PictureWidth() const override { return ActiveWidth; }
    int PictureHeight() const override { return ActiveHeight; }
    double XResolution() const override { return xResolution; }
    double YResolution() const override { return yResolution; }
    QVariant ResolutionUnit() const override { return int(resolutionUnit); }
    const char* FormatName() const override { return "CR2"; }
    bool ProbeImageInfo(ImageInfoStruct& info) override { return GetImageInfo(info); }
    bool LoadPreview(PContainerNode root, DataStorage::PixelPlane& plane) override;
    const Codecs::RawCodec* SensorCodec() const override { return m_codec.get(); }

private:
    // The maker-note margins by the model border table, and the black
    // mask.
    // Refuses a SensorInfo that is missing or unusable.
    void readSensorInfo(const CameraTags::DeclaredTags& makerNote);
    void readWhiteBalance(const CameraTags::DeclaredTags& makerNote);
    void computeActive();
    void readSlices(const CameraTags::DeclaredTags& raw);
    // An entry's first value as bytes (a block as stored, numbers as words
    // of `wordSize` bytes in the file's order), and bytes as such words.
    QByteArray bytesOf(const PDataNode& node, int wordSize) const;
    std::vector<unsigned> wordsOf(const QByteArray& bytes, int wordSize) const;
    void fitSmallRaw();
    // Refuses a layout that cannot be decoded, naming the tag, its value
    // and why.
    void checkLayout() const;
    // The slices' values as stored, and the refusal of a sensor whose
    // margins leave less than 2 x 2 visible sites (naming SensorInfo).
    QString sliceValues() const;
    FileFormatError sensorNotInside() const;
    // Refuses a lossless-JPEG precision outside 2 to 16 bits, with its reason.
    void checkPrecision() const;

    std::unique_ptr<Codecs::RawCodec> m_codec;
    std::vector<unsigned char> m_scan; // the entropy-coded bytes
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
