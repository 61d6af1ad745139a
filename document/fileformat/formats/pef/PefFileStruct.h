#pragma once
// The reader of one Pentax PEF file for one call of the PEF format: the
// TIFF tag engine (first base) and the camera sensor record (second base),
// plus the raw image's strip layout and the Huffman table of the maker note.
//
// A PEF file is a TIFF file whose first directory describes the sensor
// image and whose EXIF directory holds a Pentax maker note, with either the
// short header "AOC" (offsets from the start of the file) or the long
// header "PENTAX" (offsets from the maker note), each followed by its own
// byte order. ReadMetaData reads the whole tag structure into the tree,
// the maker note into "/TMP/MakerNote" (the Huffman table 0x0220 becomes
// the two lists of the Pentax Huffman codec instead), and fills the sensor
// record: sizes, strips, compression, resolution, exposure, CFA pattern,
// white balance ("WhitePoint"), black levels ("BlackLevel"), the model key
// ("ModelID", else the CRC-32 of the model name), the lens ("LensType"
// through the lens table) and the per-model margins.
//
// Every tag is looked up through its declaration (PefTags.h).
//
// Sensor rows: compression 65535 is the Pentax Huffman scheme; 1 (or no
// tag) and 32773 follow the depth: 12 bits are TIFF's packing (two samples
// in three bytes, high bits first), 14 and 16 bits two-byte samples in the
// file's byte order; any other layout is refused ("Damaged file!"). Every
// strip restarts the codec.
// Thumbnails come only from the two embedded JPEG previews (IFD1, IFD2).
//
// Bounds: the maker note, its entries and the Huffman table are read within
// the file and the reader limits; a table whose lengths are not a prefix
// code is refused when the rows need it, naming the table and why; a
// stored size that the model's margins leave less than 2 x 2 sites of is
// refused naming the size's tag; images beyond the pixel limit refuse the
// image, as does an image whose strips hold less than a bit per stored
// sample (a missing or unusable CFA pattern: red, green / green, blue); a
// strip is read within its byte count, the file and what its rows can
// need. Sensor data that ends before the last row (a row of
// the top margin included) is "Damaged file!" too, never a picture whose
// lower rows are blank.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/camera/TagDeclarations.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <QList>
#include <QString>

#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class PefFileStruct : public TagsFileStruct, public CameraSensor, public CameraRaw::BayerArea<PefFileStruct> {
public:
    // Throws "Can not create PefFileStruct!" for a null device or a byte
    // order other than "II" / "MM", "Read error!" for fewer than 2 bytes.
    explicit PefFileStruct(QIODevice* device);
    ~PefFileStruct() override;

    bool ReadMetaData(PContainerNode root) override;
    // The Pentax maker note at the absolute position `offset` into
    // "/TMP/MakerNote" (the length is not used). Lets nothing out: a damaged
    // note keeps the entries read before the damage.
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length) override;
    // The entry's name from its "Id" (the Pentax tag table), else
    // "Unknown (<id>)".
    void SetMakerNoteDescription(PDataNode node) override;

    // ---- sensor rows and images
    // The row codec from the compression and the depth (65535 Huffman;
    // uncompressed or 32773: 12-bit packing, 14 or 16 bits in two bytes);
    // "Damaged file!" for any other layout.
    void SetCodec();
    // The next stored row of n samples; false when it cannot be read whole.
    bool ReadScanline(unsigned short* row, unsigned int n);
    // The active area into a new 16-bit RGB plane with alpha, each site's
    // sample in the channel of its colour; histograms, black levels (when
    // the file gave none) and the automatic white balance.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // ---- what CameraRawFormat asks of a structure
    void ReadSensorPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
    {
        ReadImage(plane, progress);
    }
    // The sizes of the embedded JPEG previews, IFD2's first.
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root);
    // IFD1's preview when it reaches `size`, else IFD2's, decoded by libjpeg
    // at 1/8, 1/4 or 1/2 when that still reaches `size`.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);
    // Active size (exchanged for orientations 5 and above) and depth; false
    // when the metadata cannot be read or the active area is empty.
    bool GetImageInfo(ImageInfoStruct& info);

    // The colour matrices of the model key (the generic pair for others).
    void SetMatrix();
    // Focal range and apertures of a lens id (byte 0 x 256 + byte 1 of
    // "LensType"); empty for an unknown id.
    static QList<float> GetLensType(unsigned int id);
    // The maker-note name of a tag, or null when the table has none.
    static const char* MakerNoteTagName(unsigned int tag);
    // The model margin table, a row per model key (-1: a margin the model
    // leaves as the file gives it), for the test against LibRaw's.
    struct ModelMargin {
        unsigned key;
        int top, left, right, bottom;
    };
    static std::vector<ModelMargin> ModelMargins();

    // Builds the Huffman lists from the value of the maker-note entry
    // 0x0220 in the byte order given; throws "Read error!" for a table that
    // does not fit its value or a length outside 1..16.
    void ParseHuffmanTable(const QByteArray& value, unsigned short order);

    // ---- the layout (valid after a true ReadMetaData)
    unsigned ActiveWidth = 0;
    unsigned ActiveHeight = 0;
    double XResolution = 72.0;
    double YResolution = 72.0;
    unsigned ResolutionUnit = 2;
    unsigned Compression = 0;
    unsigned StripIndex = 0;
    unsigned RowsPerStrip = 0;
    unsigned StripRow = 0;
    std::vector<unsigned> StripOffsets;
    std::vector<unsigned char> HuffmanBits;   // codes of length k + 1
    std::vector<unsigned char> HuffmanValues; // table indices in code order
    std::vector<unsigned> StripByteCounts;    // when the file gives them

private:
    // Why the maker note's Huffman table cannot be used (empty when it can:
    // the lists are then built).
    QString huffmanTableUnfit(const QByteArray& value);
    // A pointer's entry of a directory (the EXIF directory's in IFD0, the
    // maker note's in the EXIF directory), read again (the tag engine
    // follows it and keeps none), in a container of the directory's place
    // and of what the engine set aside.
    PContainerNode entryAgain(const PContainerNode& dir, const CameraTags::Declaration& d);
    // Refuses a stored size whose margins leave less than 2 x 2 sites,
    // naming the size's tag.
    void refuseNoActiveArea() const;
    // Applies the margins of the model key.
    void applyModelMargins();
    // The bytes of strip `index` (to its byte count, the next strip or the
    // end of the file, within the file and the allocation limit).
    bool loadStrip(unsigned index);
    // The file positions [first, second) of strip `index` that are read.
    std::pair<std::uint64_t, std::uint64_t> stripSpan(unsigned index);

    std::unique_ptr<Codecs::RawCodec> m_codec;
    unsigned short m_noteOrder = 0x4D4D; // the maker note's byte order
    bool m_noteRead = false;             // a maker note of either header was found
    QString m_tableUnusable;             // the refusal of Huffman rows (empty: the table is usable)
    std::vector<unsigned char> m_strip;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
