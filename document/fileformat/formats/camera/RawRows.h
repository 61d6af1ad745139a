#pragma once
// The mosaic plane of a camera RAW sensor reader, written a row at a time:
// a new 16-bit plane (Red, Green, Blue, Alpha; no profile) replaces the
// caller's, and each active row puts every sample into the channel of its
// filter colour (0 in the other two) and counts it in that colour's
// histogram. Rows are gathered in bands of 64 and moved into the channels'
// tiles a band at a time; rows never put stay blank.

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
class FileFormatError;
namespace Codecs {
class RawCodec;
}
namespace CameraRaw {

// Refuses sensor data that cannot hold half of the `samples` a reader is
// about to decode at `minimumBits` per sample (the densest its codec can
// code): a plane is made only for data that is there. The data the file
// would need lies past its end: "Read error!" (the file ends before the
// image is complete).
void CheckSensorData(std::uint64_t bytes, std::uint64_t samples, double minimumBits);

// The error of a reader's row its codec could not deliver: "Read error!"
// when the codec's data ran out (the file ends before the image is
// complete), else "Damaged file!" (its data does not follow its format).
// Every camera reader throws this for a short row.
FileFormatError RowError(const Codecs::RawCodec* codec);

// The smallest picture a camera reader develops, checked on the size the
// file stores (before any rounding or margins): 2 x 2 sites, one cell of
// the pattern. Else "Damaged file! The image of W x H sites is smaller
// than 2 x 2."
void CheckImageSize(std::uint64_t width, std::uint64_t height);

// The refusal of a tag the development takes whose value it cannot use,
// quoting the file's value: "Damaged file! The tag ImageWidth holds 65536,
// outside 1 to 65535."
FileFormatError TagOutside(const char* tag, std::uint64_t value, std::uint64_t low, std::uint64_t high);
// "Damaged file! The tag StripOffsets points at 65536, past the end of the
// file of 12206 bytes." (data that begin past the end: a wild offset or a
// file cut before them.)
FileFormatError TagPastEnd(const char* tag, std::uint64_t offset, std::uint64_t fileSize);
// "Damaged file! The tag StripOffsets points at 0, where no lossless JPEG
// stream begins." (data in the file that do not start with the stream's
// SOI marker, FF D8: a wild offset inside the file.)
FileFormatError NoStreamAt(const char* tag, std::uint64_t offset);
// Throws TagPastEnd for the first of the sensor data's strip offsets
// (`tag`: StripOffsets, RawDataOffset) when it lies at or past the end of
// the file: the data the image begins with are not in it. Nothing for no
// offsets.
void RequireFirstStripInFile(const char* tag, const std::vector<unsigned>& offsets, std::uint64_t fileSize);
// "Damaged file! The tag StripByteCounts holds 3072 bytes, where 64 x 32
// samples of 14 bits take 4096." (the rows of the depth's layout); samples
// stored in wider words (`word` bits, 16-bit words of 8 to 11 bits) are
// counted as the words: "... samples of 8 bits, each in a word of 16
// bits, take 6144."
FileFormatError ByteCountUnfit(std::uint64_t stored, std::uint64_t width, std::uint64_t height, unsigned bits,
                               std::uint64_t needed, unsigned word = 0);
// A tag missing whose default chose a layout the strips cannot hold:
// "Damaged file! The tag CompressionParam is missing. The tag
// StripByteCounts holds 10240 bytes, where 200 x 32 samples of 12 bits,
// each in a word of 16 bits, take 12800."
FileFormatError ByteCountUnfitWithout(const char* missing, std::uint64_t stored, std::uint64_t width,
                                      std::uint64_t height, unsigned bits, std::uint64_t needed, unsigned word = 0);
// A frame that runs past the end of its block, which lies wholly inside
// the file: "Damaged file! The tag Packed is missing. The tag CFALength
// holds 4720 bytes, where the block up to the end of its frame of 64 x 48
// samples takes 6256." (`missing` null: the second sentence alone).
FileFormatError FrameOutsideBlock(const char* missing, const char* lengthTag, std::uint64_t stored,
                                  std::uint64_t width, std::uint64_t height, std::uint64_t needed);
// "Damaged file! The tag ImageWidth is missing." (a size the reader would
// otherwise take from no value of the file: a default).
FileFormatError TagMissing(const char* tag);
// "Damaged file! The tag ActiveArea holds 0, 0, 70000, 64, which does not
// lie inside the image of 64 x 48." (`values` as the file stores them.)
FileFormatError TagNotInside(const char* tag, const QString& values, std::uint64_t width, std::uint64_t height);

class MosaicWriter {
public:
    // `pattern`: 16 colour indices, 2 columns by 8 rows (SensorColor).
    MosaicWriter(DataStorage::PixelPlane& plane, unsigned width, unsigned height, const QByteArray& pattern);
    ~MosaicWriter();
    MosaicWriter(const MosaicWriter&) = delete;
    MosaicWriter& operator=(const MosaicWriter&) = delete;

    // Row y from `samples` (width samples), counted in `histograms` (three
    // of 65536). A row at or below the plane's height is counted only.
    void putRow(unsigned y, const unsigned short* samples, std::vector<std::vector<unsigned>>& histograms);
    // Moves the rows gathered so far into the plane (also done on destruction).
    void finish();

private:
    void flush();

    DataStorage::PixelPlane& m_plane;
    unsigned m_width, m_height;
    unsigned char m_pattern[16];
    unsigned m_bandTop = 0, m_bandRows = 0;
    std::vector<unsigned short> m_band[3];
    DataStorage::DataChannel* m_channels[3];
};

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
