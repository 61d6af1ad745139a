#pragma once
// PngFileStruct: one PNG file while it is read or written.
//
// It is a big-endian typed stream over the caller's device (not owned) and
// knows three layers of the file:
//  - the chunk stream: the signature, chunk framing with its CRC-32, a
//    directory of every chunk of the file, the header and the ancillary
//    chunks read (PLTE, tRNS, bKGD, pHYs, tIME, iCCP, sRGB, cHRM, gAMA) and
//    the chunks written (IHDR, tIME, tEXt, pHYs, iCCP, IEND)
//    (PngFileStruct.cpp);
//  - the scan-line operations over the image data stream: one filtered row
//    read through the installed codec and unfiltered in place, one row
//    filtered by least entropy and written (PngScanlines.cpp; the IDAT proxy
//    and the zlib codec are in PngCodecs.h);
//  - the sample conversion of rows into planes, at full size, reduced by 2,
//    4 or 8, or both in one pass (PngReadImage.cpp), and the gathering of a
//    plane's rows for writing (PngWriteImage.cpp).
//
// A structure serves one read or one write and is dropped afterwards. For
// reading, ReadHeader runs first; the ancillary readers seek to their own
// chunk and may run in any order after it. Every length, count and index
// taken from the file is checked before use; hard failures throw
// FileFormatError, soft ones (an ancillary chunk that cannot be used) return
// false. One thread at a time.

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatBase.h"

#include <QDateTime>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace Png {

// The eight bytes every PNG file starts with.
extern const unsigned char kSignature[8];

// A chunk type as the big-endian number of its four letters.
constexpr std::uint32_t chunkType(const char (&t)[5])
{
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

// An Adam7 pass: starting row, starting column, row step, column step.
struct Adam7Pass {
    unsigned row, column, rowStep, columnStep;
};
extern const Adam7Pass kAdam7[7];

// Pixels of a pass along one side: (size - 1 + step - start) / step.
inline unsigned passExtent(unsigned size, unsigned start, unsigned step)
{
    return unsigned((std::uint64_t(size) - 1 + step - start) / step);
}

// Adam7 passes that hold exactly the pixels whose row and column are
// multiples of `factor` (8: 1, 4: 3, 2: 5, anything else: 7).
unsigned passesForFactor(unsigned factor);

} // namespace Png

// Interleaved rows of samples by row number (FileSaveOptionsPNG::rows).
using RowSource = std::function<const std::uint8_t*(int y)>;

class PngFileStruct : public BaseReadWrite {
public:
    // Seeks the device to 0; every other field as described below.
    explicit PngFileStruct(QIODevice* device);
    ~PngFileStruct() override;

    // ---- chunk stream, reading

    // Walks the chunks after the signature into `chunks`, checks that IDAT
    // and IEND are there (in that order of messages; IEND's own length and
    // CRC are said in chunkDamage), reads IHDR, PLTE and
    // pHYs and classifies the colours (colorSpace, samplesPerPixel,
    // channelType). A palette image whose palette is a grey ramp and that
    // carries no cHRM, sRGB or iCCP chunk is grey.
    void ReadHeader();
    // Checks, in order: length 13 ("Damaged file!"), width and height not 0
    // and below 2^31, bit depth and colour type each valid and allowed
    // together by the PNG standard ("Invalid bit depth!", "Invalid color
    // type!"), the methods, the CRC ("CRC error!").
    void ReadIHDR();
    // PLTE into `palette`: a whole number of entries, at most 256 and at
    // most 2^bitDepth for a palette image (more are read and left out, said
    // in chunkDamage; a length of no whole count: "Invalid palette size!"); CRC.
    // A grey picture's PLTE is said in chunkDamage and left out.
    void ReadPLTE();
    // pHYs in metres: the resolution in pixels per inch; false (and 72)
    // for any other unit, a zero value, a wrong length or CRC (these two,
    // and a unit beyond 1, said in chunkDamage).
    bool ReadpHYs();
    // tRNS of the colour type: a grey key (length 2), an RGB key (length
    // 6) or palette alpha (at most one byte per palette entry); false for a
    // chunk of another length, of colour types 4 and 6, or a wrong CRC
    // (the length, the colour type and the CRC said in chunkDamage).
    bool ReadtRNS();
    // bKGD of the colour type: 6 bytes RGB, 2 grey, 1 palette index; false
    // for another length or a wrong CRC (the values read stay in their
    // fields; both said in chunkDamage).
    bool ReadbKGD();
    // tIME into `modificationTime` (local time); false when absent,
    // malformed or not a valid date and time (said in chunkDamage).
    bool ReadtIME();
    // What the file says of its colours, for the framework's profile policy
    // (ImageProfile): the inflated iCCP profile into `info.iccProfiles`;
    // else for sRGB a copy of the default profile of the picture's colours
    // (grey or RGB) with the chunk's rendering intent as
    // `info.describedProfile`; else for cHRM primaries other than sRGB's a
    // matrix/TRC profile from them with the gAMA curve (the sRGB curve
    // without gAMA), for a grey picture a grey one of the white point and
    // the curve. Nothing for none of these (the default profile follows).
    // A colour chunk of the wrong length (iCCP too short for its name and
    // method), a gAMA failing its CRC or out of libpng's range, a cHRM of
    // chromaticities no colour has (an x or y of 0, x above 0.8, x + y
    // above 1) or of
    // primaries on one line is said in chunkDamage and passed over, used
    // or not. Throws "Unknown
    // profile compression method!" and "CRC error!"; a profile that does
    // not inflate is left out.
    void ReadProfile(ImageInfoStruct& info);
    // True when the first min(2^bitDepth, entries) palette entries are the
    // grey ramp i * 255 / (2^bitDepth - 1); false for an empty palette.
    bool IsGrayPalette() const;

    // ---- chunk stream, writing (each a whole chunk at the current position)

    void WriteHeader(); // signature and IHDR from the header fields
    void WritetIME();   // modificationTime
    void WritetEXt();   // "Software" and NuvelSoftware
    void WritepHYs(unsigned x, unsigned y); // pixels per metre
    // iCCP named after the profile's description (Latin-1, at most 79
    // bytes, "P" when it has none), the profile deflated at zlib's default
    // level. Nothing when the profile cannot be serialised or compressed.
    void WriteProfile(const ProfilePtr& profile);
    void WriteEnd();

    // ---- image data stream (the codec installed by the conversion)

    // Reads one filtered row of `count` bytes (or 16-bit samples, which
    // arrive in host order) through the codec and undoes its filter in
    // place: on entry `row` holds the previous unfiltered row of the pass
    // (zeros before the first). False, with `row` unchanged, when the data
    // ends first; throws for a filter type beyond 4. A CgBI file's 8-bit rows get red and blue exchanged back.
    bool ReadScanLine(unsigned char* row, unsigned count);
    bool ReadScanLine(unsigned short* row, unsigned count);
    // Filters one row with the type of least byte entropy (only None and
    // Sub without a previous row; the lower type wins a tie), writes it
    // through the codec and keeps it as the previous row. The caller
    // empties previousRow after each pass. Returns the codec's count.
    int WriteScanline(const unsigned char* row, unsigned count);
    int WriteScanline(const unsigned short* row, unsigned count);

    // ---- sample conversion (reading; after ReadHeader)

    // The image reduced by `factor` (1, 2, 4 or 8): ceil(width / f) x
    // ceil(height / f) pixels, pixel (x, y) from the file's (x f, y f).
    // The plane gets the standard channels of colorSpace with alpha, of
    // channelType, no profile; the caller's former content is released.
    void ReadScaledImage(PixelPlane& plane, unsigned factor, ProgressData* progress);
    void ReadImage(PixelPlane& plane, ProgressData* progress) { ReadScaledImage(plane, 1, progress); }
    // The whole image and, in the same pass, a preview reduced by the
    // largest of 8, 4 and 2 that leaves one side at minSize or more (else 1).
    void ReadImage(PixelPlane& image, PixelPlane& preview, unsigned minSize, ProgressData* progress);

    // ---- image data writing

    // Writes the plane's colour samples in ascending channel id, then alpha
    // when `alpha`, as the image data (IDAT chunks) at the current
    // position, plain or Adam7 by interlaceMethod. T is unsigned char for
    // 8-bit planes and unsigned short for 16-bit planes; the header written
    // before must match. `level` is the zlib level.
    // With `rows`, the samples are taken from them instead of the plane
    // (FileSaveOptionsPNG::rows).
    template <typename T>
    void WriteImage(const PixelPlane& plane, bool alpha, int level, ProgressData* progress,
                    const RowSource& rows = RowSource());

    // ---- header fields
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colorType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    std::uint8_t compressionMethod = 0;
    std::uint8_t filterMethod = 0;
    std::uint8_t interlaceMethod = 0; // 0 none, 1 Adam7
    std::uint8_t samplesPerPixel = 0; // in the file, 1 to 4

    double xResolution = 72.0, yResolution = 72.0; // pixels per inch
    std::uint8_t resolutionUnit = 2;               // inch

    std::uint8_t backgroundIndex = 0;
    std::uint16_t backgroundGray = 0;
    std::uint16_t transparentGray = 0;
    std::array<std::uint16_t, 3> backgroundRGB{};
    std::array<std::uint16_t, 3> transparentRGB{};
    std::vector<std::uint8_t> paletteAlpha;

    ColorSpace colorSpace = DataStorage::csNone; // grey or RGB after ReadHeader
    ChannelType channelType = 0;                 // -1 or -2 after ReadHeader

    // Chunk type to the file position of the chunk's length field; entries
    // of one type in file order.
    std::multimap<std::uint32_t, std::uint64_t> chunks;

    struct PaletteEntry {
        std::uint8_t r, g, b;
    };
    std::vector<PaletteEntry> palette;
    // Pixels of the image data read so far whose colour index lies beyond
    // the palette (read as black), and the highest such index: damaged
    // data, which the reader reads on past and says.
    std::uint64_t indicesBeyondPalette = 0;
    unsigned highestIndexBeyondPalette = 0;
    // Damage of the chunks read so far that the reader reads on past and
    // says (translated, each once, in the order met): an ancillary chunk
    // with a wrong CRC, a wrong length or an invalid value, left out with
    // what it gives the picture; a chunk that may appear once appearing
    // more often; image data beyond the rows or beyond the end of its
    // compressed stream.
    QStringList chunkDamage;
    // The damage of a chunk of `type`, with `lost` what it gives the
    // picture ("the transparency").
    void CrcDamage(std::uint32_t type, const QString& lost);
    void LengthDamage(std::uint32_t type, std::uint32_t length, const QString& lost);
    void ValueDamage(std::uint32_t type, const QString& lost);
    void AddDamage(const QString& text);

    // Scan-line work buffers (they only grow).
    std::vector<std::uint8_t> rowBuffer;
    std::vector<std::uint8_t> previousRow;
    std::array<std::vector<std::uint8_t>, 5> filterRows;

    QDateTime modificationTime;
    bool hasCgBI = false;

    // The positions of the IDAT chunks, ascending.
    std::vector<unsigned long long> DataChunks() const;

private:
    // Seeks to the first chunk of the type and reads its length and type
    // (the type starts the running CRC); false when there is none.
    bool openChunk(std::uint32_t type, std::uint32_t& length);
    std::uint32_t readCrcAndCompare(); // stored CRC; sets m_crcOk
    void checkEnd();                   // IEND's length and CRC, said in chunkDamage
    std::uint8_t crcByte();            // one data byte into the CRC
    std::uint16_t crcWord();
    std::uint32_t crcLong();
    void beginChunk(const char* type, std::uint32_t length);
    void putByte(std::uint8_t v);
    void putWord(std::uint16_t v);
    void putLong(std::uint32_t v);
    void putBytes(const unsigned char* data, std::size_t n);
    void endChunk();

    template <typename T, typename A> void Processing(PixelPlane& plane, unsigned factor, bool alpha,
                                                     ProgressData* progress);
    template <typename T, typename A> void Processing(PixelPlane& image, PixelPlane& preview, unsigned factor,
                                                     bool alpha, ProgressData* progress);
    template <typename T, typename A> struct Converter;
    void readImage(PixelPlane* image, PixelPlane* preview, unsigned factor, ProgressData* progress);
    // ReadbKGD for every colour type; true when the background is drawn
    // (the key of a grey or RGB picture, never a palette index).
    bool usedBackground();

    std::uint32_t m_crc = 0;
    bool m_crcOk = false;
};

extern template void PngFileStruct::WriteImage<unsigned char>(const PixelPlane&, bool, int, ProgressData*,
                                                              const RowSource&);
extern template void PngFileStruct::WriteImage<unsigned short>(const PixelPlane&, bool, int, ProgressData*,
                                                               const RowSource&);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
