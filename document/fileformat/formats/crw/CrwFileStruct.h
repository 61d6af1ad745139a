#pragma once
// The reader of one Canon CRW file for one call of the CRW format: the
// byte reader over the device (first base) and the camera sensor record
// (second base).
//
// Two kinds of file: the CIFF record heap ("II" or "MM", the header
// length, "HEAPCCDR"), whose records ReadMetaData copies whole into the
// node tree under "TMP" and reads back by name; and the headerless sensor
// dumps of some PowerShot cameras, known only by their exact size
// (CrwTables.h), which have no metadata at all.
//
// Sensor data: Canon's Huffman-coded blocks of 64 samples (10 bits), the
// same with a block of two low bits per sample in front (12 bits), or
// samples packed into 16-bit words (the Pro70 and the headerless dumps).
// The low-bit block is read where dcraw and LibRaw read it: from the start
// of the "RawData" record, four samples to a byte from the least
// significant pair up; the Huffman stream follows the decoder table's
// skip and the low-bit block.
// Sensors: three colours (Bayer) or four (green, cyan, magenta, yellow).
//
// Every offset, length, count and nesting depth of the heap is checked
// against its heap and the file: a heap that points into one being read
// ends that heap's walk; a record whose data lies outside its heap ends the
// heap; the sensor geometry must fit the raw size; a short sensor stream is
// "Read error!". One thread; the device is not owned.

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/canon/CanonRawFile.h"
#include "document/fileformat/formats/crw/CrwTags.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include "base/Size.h"

#include <QByteArray>

#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class CrwFileStruct : public BaseReadWrite, public CameraSensor, public CanonRawFile {
public:
    // Reads the first word: "II" or "MM" is a heap, any other start a
    // headerless dump when the size is one of the known ones. Throws
    // "Can not create CrwFileStruct!" for a null device or any other file,
    // "Read error!" for a file shorter than two bytes.
    explicit CrwFileStruct(QIODevice* device);
    ~CrwFileStruct() override;

    // The sensor description from the heap (or the size table), its
    // records taken through their declarations (CrwTags.h), each judged:
    // an unfit one is refused by name (FileFormatError) or said and left
    // out. False when the heap cannot be read, its low-bits scan runs past
    // the end of the file, or the geometry does not fit the raw size.
    virtual bool ReadMetaData(PContainerNode root);
    // The low-bits test at RawDataOffset: true unless every 0xFF met in the
    // first 16384 bytes is followed by 0x00 (no 0xFF at all: true).
    bool HasLowbits();

    // ---- the heap (CiffHeap.cpp)
    // Reads the heap [start, start + length) into the container `name`
    // below `parent`, recursing into sub-heaps. False when it holds more
    // than 100 records, a read inside it failed, it lies outside the file
    // or it is already being read; the device position is restored.
    bool ReadIFD(PContainerNode parent, const QByteArray& name, std::uint32_t start, std::uint32_t length);
    // A refusal of the heap walk that is said, not taken for a heap that
    // cannot be read: a record outside its heap, over its heap's record
    // table or past the end of the file (GetCiffTag, by the record's
    // name), or a root heap whose record
    // table is not there (a file cut short). Let through by every ReadIFD
    // to ReadMetaData, which throws its error.
    struct HeapRefusal {
        FileFormatError error;
    };
    // One 10-byte record entry at the current position of the heap that
    // starts at `start` and holds `length` bytes, its record table at
    // `table` (from `start`; the table runs to the heap's end).
    // `placed` (may be null) takes the record's type word, size, offset
    // and whether its value lies in the entry.
    void GetCiffTag(PDataNode node, std::uint32_t start, std::uint32_t length, std::uint32_t table,
                    CrwTags::Record* placed = nullptr);
    // The image-information record (28 bytes at its "Offset").
    void ReadImageInfo(PContainerNode container, PDataNode record);
    // "Type" and name of a record node from its "Id" (and "Length").
    static void SetDescription(PDataNode node);

    // ---- the sensor data (CrwImage.cpp)
    // Reads the sensor data of the file and installs its decoder.
    void SetCodec() override;
    // `count` samples through the decoder; false when fewer came.
    bool ReadScanline(unsigned short* row, unsigned count);
    // Three colours, full size: red, green, blue and alpha (not written),
    // each sample in the channel of its colour.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Three colours, half size: one pixel per 2 x 2 block (red, the mean
    // of the greens, blue).
    void ReadScaledImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Four colours, full size: green, cyan, magenta, yellow.
    void ReadGCMYImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Four colours, half size: the four samples of each 2 x 2 block.
    void ReadScaledGCMYImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // The two colour matrices for the model key (CrwTables.h).
    void SetMatrix() override;

    // ---- the Canon development's view (CanonRawFile.h)
    CameraSensor& Sensor() override { return *this; }
    // ReadMetaData; a file it cannot describe is "Damaged file!".
    bool ReadCanonMetaData(PContainerNode root) override;
    bool FullColour() const override { return false; }
    bool FourColour() const override { return FourColor; }
    // ReadGCMYImage for a four-colour sensor, else ReadImage.
    void ReadSensorImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress) override;
    // A three-colour sensor's visible samples, one per site, with the
    // statistics of ReadImage; false for a four-colour sensor.
    bool ReadSensorMosaic(std::vector<std::uint16_t>& mosaic, DataStorage::ProgressData* progress) override;
    int PictureWidth() const override { return int(ImageWidth); }
    int PictureHeight() const override { return int(ImageHeight); }
    double XResolution() const override { return m_xResolution; }
    double YResolution() const override { return m_yResolution; }
    QVariant ResolutionUnit() const override { return m_resolutionUnit; }
    const char* FormatName() const override { return "CRW"; }
    // GetImageInfo on this new structure.
    bool ProbeImageInfo(ImageInfoStruct& info) override { return GetImageInfo(info); }
    // LoadThumbnail at RawThumbnailSize, without progress; false (no
    // preview) when the embedded JPEG is damaged.
    bool LoadPreview(PContainerNode root, DataStorage::PixelPlane& plane) override;
    const Codecs::RawCodec* SensorCodec() const override { return m_codec.get(); }

    // ---- probe and thumbnails (CrwThumbnails.cpp)
    bool GetImageInfo(ImageInfoStruct& info);
    // The embedded JPEGs' sizes ("ThumbnailImage", then "JpgFromRaw"), or
    // half the visible size when the heap has neither.
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root) override;
    // The thumbnail JPEG when its longer side reaches `size`, else the
    // large JPEG reduced as far as it stays at least `size`, else a
    // half-size development of the sensor data.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned size,
                       DataStorage::ProgressData* progress) override;
    // The bytes of an embedded JPEG record (its declaration); empty when
    // it is not there or lies outside the file.
    QByteArray EmbeddedJpeg(const CameraTags::Declaration& record);

    unsigned ImageWidth = 64;
    unsigned ImageHeight = 64;
    std::uint32_t RawDataOffset = 0;
    std::uint32_t RawDataStart = 0; // start of the "RawData" record (RawDataOffset less the decoder's skip)
    std::uint64_t RawDataEnd = 0;   // end of the "RawData" record (0: the heap has none)
    unsigned DecoderTable = 0;
    // The record a development needs that the file lacks (DecoderTable, or
    // the EXIF heap holding it): refused naming it when the data are read.
    QByteArray m_codecRecordMissing;
    bool Headerless = false;
    bool MeasureWhiteBalance = true;

private:
    // The white balance records of "EXIF" (ColorInfo2, ColorInfo1,
    // WhiteBalanceTable); `pattern` may change to the four-colour one.
    void readWhiteBalance(const CrwTags::DeclaredRecords& records, unsigned index, std::uint32_t& pattern);
    // The rows of a three-colour sensor: the top border counted, then each
    // picture row's visible samples handed to row(y, samples, colour).
    template <class Row>
    void readBayer(DataStorage::ProgressData* progress, Row&& row);
    // Reads one raw row into `row`; "Read error!" when the data ends.
    void rawRow(std::vector<unsigned short>& row);
    void statistics(bool fourColour);

    double m_xResolution = 72.0, m_yResolution = 72.0;
    unsigned m_resolutionUnit = 2; // inch
    std::unique_ptr<Codecs::RawCodec> m_codec;
    QByteArray m_data, m_lowBits; // what the decoder reads
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_heapPath; // start and length of the heaps being read
    std::vector<QByteArray> m_heapNames;   // the names of the heaps being read
    std::vector<CrwTags::Heap> m_heaps;    // every heap walked, its records as stored
    QString m_heapWhy;                     // why the last heap that failed could not be walked
    unsigned m_records = 0;                // records read in this file
    std::uint64_t m_valueBytes = 0;        // bytes of record values read
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
