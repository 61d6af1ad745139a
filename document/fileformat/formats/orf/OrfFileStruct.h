#pragma once
// The reader of one Olympus ORF file for one call of the ORF format: the
// TIFF tag engine (first base) and the camera sensor record (second base),
// plus the storage layout of the sensor rows.
//
// ReadMetaData reads the directory chain, the EXIF directory and the
// Olympus maker note (both header forms, "OLYMP" with offsets from the file
// start and "OLYMPUS" with its own byte order and offsets from its start,
// and its seven sub-directories) into the tree, and derives from them the
// geometry, bit depth, white and black levels, white balance, colour
// pattern, per-model margins and lens information. Every size, count and
// offset taken from the file is checked before use: values that cannot be
// developed (no raw size, margins wider than the image, bit depths outside
// 1..16) are a damaged file.
//
// The rows: stored in order, or (photometric interpretation 2) as two
// fields, all even rows and then all odd rows with `FieldGap` rows between
// them. The row codec follows the bit depth, the header signature and the
// maker note: 12-bit samples in 32-bit words ("IIRO"/"MMOR"), 12-bit
// triples, padded 12-bit triples, the Olympus Huffman scheme (its strips
// start 7 bytes in), else 16-bit samples as stored; one run of the codec
// goes through all strips (it is not started over at a strip, so Huffman
// rows are predicted across strips). Rows that run short end
// a reader quietly (the rest of the plane stays blank); only cancellation
// throws out of a reader.

#include "base/Size.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <QByteArray>

#include <list>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct ImageInfoStruct;

class OrfFileStruct : public TagsFileStruct, public CameraSensor, public CameraRaw::BayerArea<OrfFileStruct> {
public:
    // Throws "Can not create OrfFileStruct!" for a null device or a file
    // that does not begin "II" or "MM", "Read error!" below two bytes.
    explicit OrfFileStruct(QIODevice* device);
    ~OrfFileStruct() override;

    // True when the directory chain was read and its first directory has
    // entries. Throws "Read error!" for a file too short for the header and
    // "Damaged file!" for values that cannot be developed.
    bool ReadMetaData(PContainerNode root) override;
    // The Olympus maker note at `offset`; never throws (a damaged note ends
    // its reading, byte order and position are put back).
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length) override;
    void SetMakerNoteDescription(PDataNode node) override;

    // ---- the seven maker-note sub-directories (one routine, seven tables)
    void ReadEquipmentTags(PContainerNode parent, unsigned int offset, int base);
    void ReadCameraSettingsTags(PContainerNode parent, unsigned int offset, int base);
    void ReadRawDevelopmentTags(PContainerNode parent, unsigned int offset, int base);
    void ReadRawDevelopment2Tags(PContainerNode parent, unsigned int offset, int base);
    void ReadImageProcessingTags(PContainerNode parent, unsigned int offset, int base);
    void ReadFocusInfoTags(PContainerNode parent, unsigned int offset, int base);
    void ReadRawInfoTags(PContainerNode parent, unsigned int offset, int base);
    static void SetEquipmentDescription(PDataNode node);
    static void SetCameraSettingsDescription(PDataNode node);
    static void SetRawDevelopmentDescription(PDataNode node);
    static void SetRawDevelopment2Description(PDataNode node);
    static void SetImageProcessingDescription(PDataNode node);
    static void SetFocusInfoDescription(PDataNode node);
    static void SetRawInfoDescription(PDataNode node);

    // ---- tables
    // The lens's focal range and apertures (minimum focal, maximum focal,
    // f-number at each) for bytes 0, 2 and 3 of the maker note's lens type;
    // empty for an unknown lens.
    static QList<float> GetLensType(unsigned char make, unsigned char model, unsigned char subModel);
    // The camera's two colour matrices by model key (a generic one for
    // models not in the table).
    void SetMatrix();

    // ---- the sensor rows
    void SetCodec();
    // The next stored row's first `count` samples; false when the data ends
    // (no strip left, a strip outside the file, a short row).
    bool ReadScanline(unsigned short* buffer, unsigned int count);
    // Back to the first stored row (the codec starts over there).
    void Rewind();
    // Full size into a new 16-bit RGB plane with alpha (each site's sample
    // in the channel of its colour), rows in order or in two fields.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // ---- what CameraRawFormat asks of a structure
    void ReadSensorPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
    {
        if (PhotometricInterpretation == 2)
            ReadImage2(plane, progress);
        else
            ReadImage(plane, progress);
    }
    // Half size: one pixel per 2 x 2 block of sites.
    void ReadReducedImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadReducedImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // ---- previews and information
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root);
    // The maker note's JPEG preview when its longer side reaches `size`,
    // else a half-size development; in display orientation.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);
    bool GetImageInfo(ImageInfoStruct& info);

    // ---- the layout (valid after a true ReadMetaData)
    unsigned ActiveWidth = 100;
    unsigned ActiveHeight = 100;
    double XResolution = 72.0;
    double YResolution = 72.0;
    unsigned ResolutionUnit = 2;
    unsigned RowsPerStrip = 0;
    unsigned StripIndex = 0;
    unsigned RowInStrip = 0;
    std::vector<unsigned> StripOffsets;
    std::uint64_t StripBytes = 0; // StripByteCounts of a file of one strip, as stored (0: none)
    bool MakerNoteHeader = false; // "OLYMPUS" maker note (kept for 16-bit data only)
    bool Packed = false;          // one strip of 12-bit triples with a filler byte in every 16
    unsigned StoredHeight = 0;    // ImageLength as stored (Height rounds it up to even)
    bool ROSignature = false;     // the header reads "IIRO" or "MMOR"
    unsigned PhotometricInterpretation = 1;
    unsigned FieldGap = 0;

private:
    void readSubDirectory(PContainerNode parent, unsigned int offset, int base, const char* name,
                          void (*describe)(PDataNode));
    void readMakerNoteValues(PContainerNode makerNote);
    void checkDevelopable();
    template <bool Fields> void readFull(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    template <bool Fields> void readReduced(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void finishStatistics(std::uint64_t sites);
    bool skipRows(unsigned rows, std::vector<unsigned short>& buffer);
    bool enterStrip();

    std::unique_ptr<Codecs::RawCodec> m_codec;
    // The file's bytes from the first strip on (read once, when the first
    // strip is entered).
    QByteArray m_data;
    unsigned long long m_dataStart = 0;
    bool m_dataRead = false;
    bool m_stripLive = false;
    // Whether the codec has started its run (strips after the first go on
    // with it).
    bool m_codecStarted = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
