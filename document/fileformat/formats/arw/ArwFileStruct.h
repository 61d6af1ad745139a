#pragma once
// The reader of one Sony ARW file for one call of the ARW format: the TIFF
// tag engine (first base) and the camera sensor record (second base).
//
// ReadMetaData runs the generic TIFF read, during which the hooks below
// read Sony's maker note (with the Minolta maker-note IFD of the first
// camera generation), the DNG private data, its enciphered SR2 sub-IFD and
// the MRW information block; then it fills the sensor record from the
// tree. SetCodec picks the row codec (the A100's Huffman columns, the 8-bit
// curve blocks or Sony's 12-bit pairs; uncompressed rows: two-byte samples
// or TIFF's 12-bit packing, any other uncompressed depth refused),
// ReadImage reads the image area into a 16-bit plane with one colour per
// site.
//
// Every private block is walked with its offsets, counts and sizes checked
// against the block and the file; a damaged block ends its own walk
// quietly (the nodes read so far stay), the file position and byte order
// are put back. Sizes, depths and levels that cannot be developed are
// "Damaged file!" in ReadImage.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/camera/TagDeclarations.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class ArwFileStruct : public TagsFileStruct, public CameraSensor, public CameraRaw::BayerArea<ArwFileStruct> {
public:
    // Reads the byte-order mark; "Can not create ArwFileStruct!" for a null
    // device or a mark other than "II" or "MM".
    explicit ArwFileStruct(QIODevice* device);
    ~ArwFileStruct() override;

    // The tree and the sensor record; false when the TIFF structure cannot
    // be read, IFD0 is missing or no raw data start was found.
    bool ReadMetaData(PContainerNode root) override;
    // Refuses the tags ReadMetaData and GetImageInfo take that the file
    // stores with no values or with values past its end, and the pointers
    // the tag engine follows (SubIFDs, the EXIF directory's, the maker
    // note's) that their declarations do not take.
    void refuseUnreadTags(const PContainerNode& root);

    // ---- hooks of the tag engine and the private blocks
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length) override;
    void SetMakerNoteDescription(PDataNode entry) override;
    void ReadDNGPrivateData(PContainerNode ifd, unsigned int offset) override;
    void SetDNGDescription(PDataNode entry);
    // The enciphered SR2 sub-IFD: only its white-balance levels are kept.
    void ReadSR2SubIFD(PContainerNode parent, int offset, unsigned int length, unsigned int key);
    void ReadMRWInfo(PContainerNode parent, unsigned int offset);
    void ReadMinoltaTags(PContainerNode parent, unsigned int offset);

    // Sony's SR2 cipher over `n` bytes in place (the same call enciphers
    // and deciphers); trailing bytes of a last partial word are left alone.
    static void SonyDecipher(unsigned char* data, std::size_t n, unsigned int key);

    // ---- sample reading (what CameraRawFormat asks of a structure)
    void SetCodec();
    // Samples of the sensor data decoded beyond their depth (a damaged
    // file, kept as decoded), and that depth: the loading says them.
    std::uint64_t CorruptSamples() const
    {
        return BeyondDepthSamples + (m_codec ? m_codec->CorruptSamples() : 0);
    }
    int CorruptDepth() const
    {
        return BeyondDepthSamples > 0 ? int(BeyondDepthBits) : m_codec ? m_codec->CorruptDepth() : 16;
    }
    // Decodes the next stored row of `count` samples.
    bool ReadScanline(unsigned short* buffer, unsigned int count);
    // The image area into a new 16-bit RGB plane with alpha (one colour per
    // site), histograms, black levels when the file gave none, automatic
    // neutral.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadSensorPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
    {
        ReadImage(plane, progress);
    }
    // ReadImage, linearization, the model's matrices, white point, white
    // balance and Bayer demosaicing in one go into a float RGB plane (no
    // alpha); with `finish`, the demosaic reads the samples through the
    // tables, and the colour transform (Transform) and the tone curve
    // (SetToneCurve) follow on every band as it leaves the demosaic: a
    // 16-bit RGB plane (no alpha, not turned) and no float plane at all.
    // The same results as the steps one by one; `weigh` is told the shares
    // of the steps (reading 0.44, linearization 0.03, then white balance
    // 0.03 and demosaicing 0.47, or the finished rest 0.53).
    void DevelopSensor(DataStorage::PixelPlane& plane, bool finish, DataStorage::ProgressData* progress,
                       const CameraRaw::Weigh& weigh);
    // ---- per-model tables
    void SetMatrix();
    // Focal lengths and f-numbers of a lens number (empty when unknown).
    static QList<float> GetLensType(unsigned int lensType);

    // The per-model right crop margins the reader applies by the model key
    // (ModelKey of the model text): the table it reads.
    struct ModelMargin {
        unsigned key;
        unsigned right;
    };
    static const std::vector<ModelMargin>& ModelMargins();

    // ---- embedded previews and image information
    bool LoadThumbnail(PContainerNode meta, DataStorage::PixelPlane& out, unsigned int size,
                       DataStorage::ProgressData* progress);
    bool GetImageInfo(ImageInfoStruct& info);
    // The previews the tag engine finds (every kind).
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root) { return TagsFileStruct::GetSizesOfImages(root, 3); }

    // ---- own fields (set by ReadMetaData)
    unsigned ActiveWidth = 0;
    unsigned ActiveHeight = 0;
    double XResolution = 72;
    double YResolution = 72;
    unsigned ResolutionUnit = 2;
    std::vector<unsigned> sonyCurve;
    unsigned storageMethod = 0x59; // 0x59 packed, 0x52 Huffman columns (A100)
    std::vector<unsigned> stripOffsets;
    unsigned rowsPerStrip = 0;
    unsigned stripRow = 0;
    unsigned nextStrip = 0;
    // Two-byte samples (set by ReadMetaData from the strip's byte count).
    bool unpacked = false;
    // The raw image's Compression (1 uncompressed, 32767 Sony's layouts)
    // and, uncompressed, whether its rows are TIFF's 12-bit packing.
    unsigned compression = 32767;
    bool tiffPacked = false;

private:
    bool startStrip(std::size_t offset);
    // The 12-bit pairs of the rows: TIFF's (high bits first) or Sony's.
    Codecs::StreamPackedCodec::Layout packing() const;
    // The image area's samples row by row, with the histograms, the black
    // levels when the file gave none and the automatic neutral.
    void decodeArea(std::vector<unsigned short>& samples, DataStorage::ProgressData* progress);

    std::unique_ptr<Codecs::RawCodec> m_codec;
    std::vector<unsigned char> m_strip;
    std::uint64_t rawByteCount = UINT64_MAX; // the raw IFD's StripByteCounts (UINT64_MAX: none)
    QString m_unfitKey; // why the private data's SR2 key cannot be used (refused by its name)
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
