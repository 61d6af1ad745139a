#pragma once
// BmpFileStruct: one Windows bitmap file while it is read or written: the
// 14-byte file header, the info header in its longest (version 5) layout,
// the palette and the colour space the file decodes to. It reads and writes
// the headers, installs the row codec of the file's compression, finds the
// file's ICC profile and decodes the stored rows into 8-bit planes (the full
// image, a decimated image, or both in one pass).
//
// The stream is little-endian over the caller's device (not owned). Every
// size, offset and count taken from the file is checked before use:
// GetInfoHeader refuses what it cannot decode (FileFormatError), and the
// decoders never index outside their row buffers. One thread at a time.

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatBase.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace Private {
// One palette entry as stored: blue, green, red, reserved.
struct RGBQUAD {
    unsigned char rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
} // namespace Private

class BmpFileStruct : public BaseReadWrite {
public:
    explicit BmpFileStruct(QIODevice* device);

    // Reading: file header at 0, then the info header and the palette.
    void GetFileHeader();
    // Reads the info header by its size (40, 108 and 124-byte layouts and
    // anything longer), the palette, and sets the colour space. Refuses
    // headers shorter than 40 bytes, sizes that are 0 or negative, stored
    // rows beyond the reader limits, bit counts other than 1, 4, 8, 16, 24,
    // 32 and compressions that do not fit the bit count. (The image's
    // pixels are checked by the framework before any entry reads a plane.)
    void GetInfoHeader();
    void GetPalette();

    // Bytes of one decoded row: the stored row padded to 4 bytes, doubled at
    // 16 bits (the 16-bit decoder gives 4 bytes per pixel).
    unsigned ScanlineSize() const;
    // Installs the row codec of the compression (RLE8, RLE4, bit fields or
    // the pass-through codec); the bit-field masks are read at offset 54.
    void SetCodec(unsigned compression, unsigned bitCount);
    // A palette of at least 256 entries, all with red = green = blue.
    bool IsGray() const;
    ColorSpace GetColorSpace(unsigned short bitCount) const;
    ChannelType GetChannelType(unsigned short bitCount) const;
    // What a version 5 header says of the colours, for the profile policy
    // (ImageProfile): the sRGB colour-space type gives the default RGB
    // profile (a copy with the file's rendering intent when that differs);
    // null for any other type. Never throws.
    ProfilePtr DescribedProfile() const;
    // The bytes of an embedded profile that lie in the file (cut short by
    // its end: the bytes before it, which the profile loader finds short);
    // empty for none, with the reason in `leftOut` when the header names an
    // embedded profile that cannot be taken (none of its bytes in the file,
    // more of them than the readers take). Never throws.
    QByteArray EmbeddedProfile(QString* leftOut = nullptr);
    // File header and info header (40, 108 or 124 bytes by `biSize`) at the
    // current position.
    void WriteHeader();

    // Decoding after the headers were read. Planes: the standard channels of
    // the colour space with alpha, 8-bit, no profile; the caller's plane is
    // replaced.
    void ReadImage(PixelPlane& plane, ProgressData* progress);
    void ReadScaledImage(PixelPlane& plane, unsigned factor, ProgressData* progress);
    // The full image and, in the same pass, a preview decimated by
    // DecimationFactor(minPreviewSize).
    void ReadImage(PixelPlane& full, PixelPlane& preview, unsigned minPreviewSize, ProgressData* progress);

    // 8, 4 or 2, the largest that leaves one side at `minSize` or more, else 1.
    static unsigned DecimationFactor(unsigned width, unsigned height, unsigned minSize);

    unsigned Width() const { return unsigned(biWidth); }
    unsigned Height() const { return biHeight < 0 ? 0u - unsigned(biHeight) : unsigned(biHeight); }

    ColorSpace colorSpace = DataStorage::csNone;
    ChannelType channelType = 0;

    // File header.
    std::uint16_t bfType = 0;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0, bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;

    // Info header, version 5 layout.
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::uint32_t biXPelsPerMeter = 0;
    std::uint32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
    std::uint32_t bV4RedMask = 0, bV4GreenMask = 0, bV4BlueMask = 0, bV4AlphaMask = 0;
    std::uint32_t bV4CSType = 0;
    std::uint32_t bV4Endpoints[9] = {};
    std::uint32_t bV4GammaRed = 0, bV4GammaGreen = 0, bV4GammaBlue = 0;
    std::uint32_t bV5Intent = 0;
    std::uint32_t bV5ProfileData = 0;
    std::uint32_t bV5ProfileSize = 0;
    std::uint32_t bV5Reserved = 0;

    std::vector<Private::RGBQUAD> palette;

    // What the last decode met in damaged data: the last stored row ended
    // before its pixels did (the rest of the row is black), and colour
    // indices beyond a palette shorter than the bit count addresses (read as
    // black): how many, and the highest one; run-length rows whose codes ran
    // past the row's end (those pixels left out).
    bool lastRowCut = false;
    std::uint64_t rowsOverrun = 0;
    // Run-length data that end by their end-of-bitmap code before the last
    // row: the rows given (the rest blank, palette entry 0); -1 for none.
    std::int64_t rowsGiven = -1;
    std::uint64_t indicesBeyondPalette = 0;
    unsigned highestIndexBeyondPalette = 0;

private:
    struct Target;
    void decode(PixelPlane* full, PixelPlane* scaled, unsigned factor, ProgressData* progress);
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
