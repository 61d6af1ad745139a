#pragma once
// The structure of one Fujifilm RAF file for one call of the RAF format:
// the TIFF tag engine (first base) and the camera sensor record (second
// base), plus the RAF header's offsets and the sensor layout.
//
// A RAF file is a big-endian header ("FUJIFILM" at 0) pointing at three
// blocks: an embedded JPEG preview whose EXIF block carries the camera and
// shot parameters, the Fuji directory (tagged records: sizes, layout flags,
// colour-filter pattern, white balance) and one or two raw blocks, each a
// small TIFF structure with a "FujiIFD" sub-directory ending in the sensor
// samples, or the samples themselves.
//
// Calling order: constructor, ReadHeader, ReadMetaData (once), then any of
// GetSizesOfImages, LoadThumbnail, SetMatrix, and SetCodec followed by one
// of the five sensor readers (chosen by the layout: Diagonal and RowPairs,
// then DualSample (EXR), then Pattern6x6, else the Bayer reader).
//
// Field names: the sensor record's Width and Height are the stored raw
// size (margins included); this structure's own Width and Height (which
// hide them here) are the size of the plane the readers produce. Inside
// the structure the raw size is RawWidth() and RawHeight().
//
// Safety: every offset, size, count and margin taken from the file is
// checked against the file and the reader limits before it is used; a
// file that does not fit throws "Damaged file!" (ReadMetaData), and a
// frame that runs past the end of the file, or a row its codec cannot
// deliver, is refused by the readers (no rows read so far are kept). One
// thread;
// the device is not owned.

#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/camera/TagDeclarations.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include "base/Size.h"

#include <list>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct ImageInfoStruct;

class RafFileStruct : public TagsFileStruct, public CameraSensor {
public:
    // Big-endian reader on the caller's open device, positioned at 0.
    // Throws "Can not create RafFileStruct!" for a null device.
    explicit RafFileStruct(QIODevice* device);
    ~RafFileStruct() override;

    // The header's offsets and the byte order of bare raw samples ("MM"
    // when the first 32 bytes of the embedded JPEG hold "MM"). Throws
    // "Read error!" for a header cut short. Restores the position.
    bool ReadHeader();
    // The embedded JPEG's length: JpegLength, or where it is 0 (as some
    // files store it) the bytes from JpegOffset to the next block the
    // header places after it (the Fuji directory, a raw block) or the end
    // of the file, as dcraw and LibRaw read the JPEG's metadata there.
    unsigned JpegBytes();
    // What the loading pipeline calls first (CameraRawFormat): the header.
    void Open() { ReadHeader(); }

    // The metadata tree (raw blocks' IFDs in "/TMP/RawBlock", the JPEG's
    // EXIF, the Fuji directory in "/TMP/MakerNote") and the sensor state,
    // every value taken through its declaration (RafTags.h). False when
    // the embedded JPEG has no metadata block. Throws "Damaged file!" when
    // sizes, offsets, margins or the pattern do not fit the file, naming
    // the header field, record or tag (a header offset inside the header
    // or past the end of the file, a JpegOffset and JpegLength that hold
    // no JPEG header, a FujiIFD pointer into the block's header or its own
    // directory, a RawImageSize beyond the raw image).
    bool ReadMetaData(PContainerNode root) override;
    // The Fuji directory at `offset` into "/TMP/MakerNote" (1 to 255
    // records, else nothing; "/TMP/MakerNote" marked cut when the count
    // word or its records do not lie in the file). `length` is not used.
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length) override;
    // One directory record at the current position; leaves the stream at
    // the next record (its size after the record's size field).
    // One record of the Fuji directory; false (the node marked PastEnd)
    // when its bytes run past the end of the file.
    bool GetTag(PDataNode node);
    void SetMakerNoteDescription(PDataNode node) override;
    // Names the FujiIFD entries (0xF000 ...), the rest by the general table.
    void SetDescription(PDataNode node) override;
    // The Fuji directory pointer of the raw block's IFD0 (0xF000).
    bool PointsToDirectory(unsigned int id) const override;

    // The embedded JPEG's size, then its EXIF thumbnail's (same
    // orientation class); empty when the JPEG header is not complete.
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root);
    // The EXIF thumbnail when its longer side reaches `size`, else the
    // embedded JPEG at the largest DCT reduction that keeps a side at or
    // above `size`; turned by the orientation. False when the JPEG header
    // is not complete.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    // ColorMatrix1 and ColorMatrix2 of the model (RafMatrices.cpp).
    void SetMatrix();

    // ---- sensor data (RafReaders.cpp)
    // Chooses the row codec: packed 12-bit (LSB or MSB first) when the
    // FujiIFD says "Packed" and the samples have 12 bits; the two-word sum
    // of row-pair files with a second directory; else 16-bit words in
    // RawByteOrder.
    void SetCodec();
    // The next raw row of `count` samples; moves to the next frame after
    // RowsPerStrip rows. False when the frames are used up or the row
    // ends short; throws "Read error!" for a frame whose rows run past the
    // end of the file.
    bool ReadScanline(unsigned short* buffer, unsigned int count);
    // The codec of the rows (for the error of a row it could not deliver).
    const Codecs::RawCodec* RowCodec() const { return m_rowCodec.get(); }
    // The five readers: each replaces the plane by a red, green, blue and
    // alpha 16-bit mosaic of Width x Height, counts Histograms, fills
    // BlackLevel when the file gave none and AutoNeutral.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);        // Bayer
    void ReadFujiImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);    // diagonal, row pairs
    void ReadFujiImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);   // diagonal, single rows
    void ReadFujiImage6x6(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress); // six by six
    void ReadFujiImageEXR(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress); // two frames
    // The reader of this file's layout.
    void ReadSensorPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Every colour at every pixel of the white-balanced float mosaic, by
    // layout: diagonal FujiDeMosaic (weight 0.24) and Turn45 (0.23), then
    // a quarter turn for the model stored turned; EXR FujiDeMosaicEXR
    // (0.24) and Turn45 (0.23); six by six FujiDeMosaic6x6 (0.47); Bayer
    // DeMosaic (0.47). `weigh` gets each weight before its operation.
    void DemosaicPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                       const CameraRaw::Weigh& weigh);
    // The Bayer layout: DemosaicPlane is DeMosaic alone.
    bool PlainDemosaic() const { return !Diagonal && !DualSample && !Pattern6x6; }
    // Size of the developed picture (default scales, the turned model,
    // orientation), bits, one sample, RGB. Runs ReadMetaData itself.
    bool GetImageInfo(ImageInfoStruct& info);
    // The size the metadata reports: Width and Height scaled by the
    // default scales (+0.5, truncated in single precision), exchanged when
    // exactly one of Rotated and Orientation > 4 holds.
    Detail::SizeT<int> ReportedSize() const;
    void ReportedSize(unsigned& w, unsigned& h) const;

    // Black levels (when the file gave none) and the automatic neutral
    // from the histograms, for `total` samples of the whole plane.
    void finishStatistics(unsigned long long total);
    // Frees the bytes of the frame read last (the readers call it when
    // their rows are in; later rows of that frame then read as missing).
    void ReleaseFrame();

    unsigned RawWidth() const { return CameraSensor::Width; }
    unsigned RawHeight() const { return CameraSensor::Height; }

    // ---- own fields
    unsigned Width = 64;  // plane the readers produce
    unsigned Height = 64;
    double XResolution = 72.0;
    double YResolution = 72.0;
    unsigned ResolutionUnit = 2;
    unsigned StripIndex = 0;
    unsigned RowsPerStrip = 0;
    unsigned StripRow = 0;
    std::vector<unsigned> StripOffsets;
    unsigned JpegOffset = 0;
    unsigned JpegLength = 0;
    unsigned DirectoryOffset = 0;
    unsigned DirectoryLength = 0; // bytes of the Fuji directory; 0: up to the end of the file
    unsigned DirectoryOffset2 = 0;
    unsigned RawOffset = 0;
    unsigned RawOffset2 = 0;
    // The first raw block as the header gives it (its place and length,
    // CFALength), and whether the FujiIFD gives the depth and the packing:
    // a frame the codes make larger than a block that lies wholly inside
    // the file is no file cut short (RafReaders.cpp, loadFrame).
    unsigned RawBlock = 0;
    unsigned RawBlockLength = 0;
    bool DepthGiven = false;
    bool PackingGiven = false;
    unsigned short RawByteOrder = 0x4949;
    bool RowPairs = false;
    bool Diagonal = false;
    bool Packed = false;
    bool Rotated = false;
    bool PackedOrder = true;

    // The model whose diagonal picture is stored turned (and reported with
    // its sides exchanged).
    static constexpr unsigned RotatedModel = 0x7398358Au;

private:
    enum class CodecKind { Plain, Packed12, Packed12R, Fuji };
    // Reads one raw block's TIFF structure (when it is one) into
    // "/TMP/RawBlock".
    void readRawBlock(PContainerNode root, unsigned offset);
    // Refuses a header field's offset inside the header's fields or at or
    // past the end of the file, naming the field.
    void checkHeaderOffset(const CameraTags::Declaration& field, unsigned value);
    void applyModelCorrections(unsigned& patternWord);
    void checkGeometry();
    // The bytes of one frame of RowsPerStrip rows for the codec.
    unsigned long long frameBytes() const;
    bool loadFrame(unsigned offset);

    CodecKind m_codec = CodecKind::Plain;
    std::unique_ptr<Codecs::RawCodec> m_rowCodec;
    std::vector<unsigned char> m_frame;
    bool m_readMetaData = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
