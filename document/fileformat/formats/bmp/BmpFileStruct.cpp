#include "document/fileformat/formats/bmp/BmpFileStruct.h"

#include "document/fileformat/FileProfile.h"
#include "cmm/cProfile.h"
#include "datastorage/DataChannel.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/bmp/BmpCodecs.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

constexpr std::uint32_t kTypeSRGB = 0x73524742;     // 'sRGB'
constexpr std::uint32_t kTypeEmbedded = 0x4D424544; // 'MBED'

bool validBitCount(unsigned bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// How stored pixels become plane pixels.
enum class Mode { PaletteGray, PaletteRGB, BGR, BGRA };

template <int Bits> inline unsigned sampleAt(const unsigned char* s, std::size_t i)
{
    if (Bits == 1)
        return (s[i >> 3] >> (7 - (i & 7))) & 1u;
    if (Bits == 4)
        return (i & 1) ? s[i >> 1] & 0x0Fu : unsigned(s[i >> 1] >> 4);
    return s[i];
}

// Palette with 256 entries: indexes past the file's palette give black.
struct Lookup {
    unsigned char rgb[256][3] = {};
};

template <int Bits>
void convertPalette(const unsigned char* s, unsigned char* out, unsigned count, unsigned f, const Lookup& lut,
                    bool gray)
{
    if (gray) {
        for (unsigned x = 0; x < count; ++x)
            out[x] = lut.rgb[sampleAt<Bits>(s, std::size_t(x) * f)][0];
        return;
    }
    for (unsigned x = 0; x < count; ++x, out += 3) {
        const unsigned char* e = lut.rgb[sampleAt<Bits>(s, std::size_t(x) * f)];
        out[0] = e[0];
        out[1] = e[1];
        out[2] = e[2];
    }
}

// Counts the colour indices of the `width` stored pixels of row `s` that lie
// beyond a palette of `entries` entries; raises `highest` to the largest.
template <int Bits>
std::uint64_t countBeyond(const unsigned char* s, unsigned width, unsigned entries, unsigned& highest)
{
    std::uint64_t n = 0;
    for (unsigned x = 0; x < width; ++x) {
        const unsigned index = sampleAt<Bits>(s, x);
        if (index >= entries) {
            ++n;
            highest = std::max(highest, index);
        }
    }
    return n;
}

// Converts `count` output pixels (pixel x from stored pixel x * f); returns
// the OR of the alpha bytes met.
unsigned convertRow(Mode mode, unsigned bits, const unsigned char* s, unsigned char* out, unsigned count, unsigned f,
                    const Lookup& lut)
{
    switch (mode) {
    case Mode::PaletteGray:
    case Mode::PaletteRGB: {
        const bool gray = mode == Mode::PaletteGray;
        if (bits == 1)
            convertPalette<1>(s, out, count, f, lut, gray);
        else if (bits == 4)
            convertPalette<4>(s, out, count, f, lut, gray);
        else
            convertPalette<8>(s, out, count, f, lut, gray);
        return 0;
    }
    case Mode::BGR:
        for (unsigned x = 0; x < count; ++x, out += 3) {
            const unsigned char* p = s + std::size_t(x) * f * 3;
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
        return 0;
    case Mode::BGRA: {
        unsigned any = 0;
        for (unsigned x = 0; x < count; ++x, out += 4) {
            const unsigned char* p = s + std::size_t(x) * f * 4;
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            out[3] = p[3];
            any |= p[3];
        }
        return any;
    }
    }
    return 0;
}

void fillAlpha(PixelPlane& plane)
{
    const unsigned char opaque = 255;
    if (DataStorage::DataChannel* a = plane.channelReadWrite(DataStorage::chAlpha))
        a->fillRect(plane.rect(), &opaque);
}

} // namespace

BmpFileStruct::BmpFileStruct(QIODevice* device) : BaseReadWrite(device, 0x4949)
{
    Seek(0);
}

void BmpFileStruct::GetFileHeader()
{
    if (!Seek(0))
        throw FileFormatError::seekError();
    bfType = ReadWord();
    bfSize = ReadLong();
    bfReserved1 = ReadWord();
    bfReserved2 = ReadWord();
    bfOffBits = ReadLong();
}

void BmpFileStruct::GetInfoHeader()
{
    if (!Seek(14))
        throw FileFormatError::readError();
    biSize = ReadLong();
    if (biSize < 40)
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported BMP header!"));
    // A header larger than the file would take its fields from the pixel
    // data (or from nothing).
    if (14ull + biSize > Size())
        throw FileFormatError(ErrorKind::ReadError,
            QCoreApplication::translate(
                "FileFormat", "Corrupt BMP file: the info header of %1 bytes runs past the end of the file")
                .arg(biSize));
    biWidth = std::int32_t(ReadLong());
    biHeight = std::int32_t(ReadLong());
    biPlanes = ReadWord();
    biBitCount = ReadWord();
    biCompression = ReadLong();
    biSizeImage = ReadLong();
    biXPelsPerMeter = ReadLong();
    biYPelsPerMeter = ReadLong();
    biClrUsed = ReadLong();
    biClrImportant = ReadLong();
    if (biSize >= 108) {
        bV4RedMask = ReadLong();
        bV4GreenMask = ReadLong();
        bV4BlueMask = ReadLong();
        bV4AlphaMask = ReadLong();
        bV4CSType = ReadLong();
        for (std::uint32_t& e : bV4Endpoints)
            e = ReadLong();
        bV4GammaRed = ReadLong();
        bV4GammaGreen = ReadLong();
        bV4GammaBlue = ReadLong();
    }
    if (biSize >= 124) {
        bV5Intent = ReadLong();
        bV5ProfileData = ReadLong();
        bV5ProfileSize = ReadLong();
        bV5Reserved = ReadLong();
    }

    if (biWidth <= 0 || biHeight == 0 || biHeight == INT32_MIN)
        throw FileFormatError(
            ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Bad image size!"));
    // A bit count no row decoder takes (2, say) is refused with the header,
    // not first when the pixels are read: a caller that asks for the header
    // alone (its size, the file dialog's information) gets false at once
    // rather than a size that no read can fill.
    if (!validBitCount(biBitCount))
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported color space!"));
    const bool compressionFits = biCompression == 0 || (biCompression == 1 && biBitCount == 8) ||
                                 (biCompression == 2 && biBitCount == 4) ||
                                 (biCompression == 3 && (biBitCount == 16 || biBitCount == 32));
    if (!compressionFits)
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported compression!"));
    const std::uint64_t stored = ((std::uint64_t(Width()) * biBitCount + 7) / 8 + 3) & ~std::uint64_t(3);
    ReaderLimits::current().checkAllocation(biBitCount == 16 ? stored * 2 : stored, "BMP row");

    GetPalette();
    colorSpace = GetColorSpace(biBitCount);
    channelType = GetChannelType(biBitCount);
}

void BmpFileStruct::GetPalette()
{
    palette.clear();
    if (biBitCount > 8)
        return;
    // indexes of n bits address at most 2^n entries: more are never used
    const std::uint32_t natural = 1u << biBitCount;
    const std::uint32_t count = biClrUsed == 0 ? natural : std::min(biClrUsed, natural);
    palette.resize(count);
    if (!Seek(14ull + biSize))
        throw FileFormatError::readError();
    const long long bytes = static_cast<long long>(count) * 4;
    static_assert(sizeof(Private::RGBQUAD) == 4, "palette entries are four bytes");
    if (ReadBuffer(reinterpret_cast<unsigned char*>(palette.data()), bytes) != bytes)
        throw FileFormatError::readError();
}

unsigned BmpFileStruct::ScanlineSize() const
{
    const std::uint64_t stored = ((std::uint64_t(Width()) * biBitCount + 7) / 8 + 3) & ~std::uint64_t(3);
    return unsigned(biBitCount == 16 ? stored * 2 : stored);
}

void BmpFileStruct::SetCodec(unsigned compression, unsigned bitCount)
{
    std::shared_ptr<Codecs::BaseCodec> codec;
    if (compression == 1) {
        codec = std::make_shared<Codecs::RLE8>(this);
    } else if (compression == 2) {
        codec = std::make_shared<Codecs::RLE4>(this);
    } else if (compression == 3) {
        if (!Seek(54))
            throw FileFormatError::readError();
        if (biSize < 56) {
            // after a short header only three masks follow it; offset 66
            // already holds other data
            const std::uint32_t r = ReadLong(), g = ReadLong(), b = ReadLong();
            if (bitCount == 16)
                codec = std::make_shared<Codecs::BitFields16>(this, r, g, b, 0);
            else
                codec = std::make_shared<Codecs::BitFields32>(this, r, g, b, 0);
        } else if (bitCount == 16) {
            codec = std::make_shared<Codecs::BitFields16>(this);
        } else {
            codec = std::make_shared<Codecs::BitFields32>(this);
        }
        // The masks are read by the format's rule only: masks with gaps,
        // overlapping masks or bits beyond the pixel's would be decoded by
        // a rule of this reader's own.
        static_cast<const Codecs::BitFieldsBase&>(*codec).checkMasks(bitCount);
    } else if (bitCount == 16) {
        codec = std::make_shared<Codecs::BitFields16>(this, 0x7C00, 0x03E0, 0x001F, 0);
    } else {
        codec = std::make_shared<Codecs::BaseCodec>(this);
    }
    BaseReadWrite::SetCodec(codec);
}

bool BmpFileStruct::IsGray() const
{
    if (palette.size() < 256)
        return false;
    for (const Private::RGBQUAD& e : palette)
        if (e.rgbRed != e.rgbGreen || e.rgbRed != e.rgbBlue)
            return false;
    return true;
}

ColorSpace BmpFileStruct::GetColorSpace(unsigned short) const
{
    return IsGray() ? DataStorage::csGray : DataStorage::csRGB;
}

ChannelType BmpFileStruct::GetChannelType(unsigned short) const
{
    return DataStorage::ChannelType_u8;
}

ProfilePtr BmpFileStruct::DescribedProfile() const
{
    if (biSize < 124 || bV4CSType != kTypeSRGB)
        return ProfilePtr();
    // The default profile of the picture's colours: a grey palette is grey.
    const ProfilePtr standard = DefaultProfile(GetColorSpace(0));
    if (!standard)
        return ProfilePtr();
    // The bitmap intents (1 business, 2 graphics, 4 images, 8 absolute) name
    // ICC intents; the shared default profile itself is never changed, a
    // copy carries another intent.
    CMM::icRenderingIntent intent;
    switch (bV5Intent) {
    case 1: intent = CMM::icSaturation; break;
    case 2: intent = CMM::icRelativeColorimetric; break;
    case 4: intent = CMM::icPerceptual; break;
    case 8: intent = CMM::icAbsoluteColorimetric; break;
    default: intent = standard->RenderingIntent(); break;
    }
    if (intent == standard->RenderingIntent())
        return standard;
    ProfilePtr copy(new CMM::cProfile(*standard));
    copy->SetRenderingIntent(intent);
    return copy;
}

QByteArray BmpFileStruct::EmbeddedProfile(QString* leftOut)
{
    if (biSize < 124 || bV4CSType != kTypeEmbedded)
        return QByteArray();
    auto say = [leftOut](const QString& reason) {
        if (leftOut && leftOut->isEmpty())
            *leftOut = reason;
    };
    if (bV5ProfileSize == 0) {
        say(QCoreApplication::translate("FileFormat", "it holds no data"));
        return QByteArray();
    }
    try {
        // the offset counts from the start of the info header
        const std::uint64_t offset = 14ull + bV5ProfileData;
        const std::uint64_t size = Size();
        if (offset >= size) {
            //: %1 and %2 are byte counts.
            say(QCoreApplication::translate("FileFormat", "it starts at byte %1, past the %2 bytes of the file")
                    .arg(static_cast<unsigned long long>(offset))
                    .arg(static_cast<unsigned long long>(size)));
            return QByteArray();
        }
        const std::uint64_t there = std::min<std::uint64_t>(bV5ProfileSize, size - offset);
        const std::uint64_t limit = ReaderLimits::current().maxProfileBytes;
        if (there > limit) {
            say(QCoreApplication::translate("FileFormat", "it is larger than the %1 bytes the readers take")
                    .arg(static_cast<unsigned long long>(limit)));
            return QByteArray();
        }
        QByteArray bytes(int(there), '\0');
        unsigned long long at = offset;
        if (ReadBuffer(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<long long>(there), at)
            != static_cast<long long>(there))
            return QByteArray();
        return bytes;
    } catch (...) {
        return QByteArray();
    }
}

void BmpFileStruct::WriteHeader()
{
    WriteWord(0x4D42);
    WriteLong(bfSize);
    WriteWord(0);
    WriteWord(0);
    WriteLong(bfOffBits);
    WriteLong(biSize);
    WriteLong(std::uint32_t(biWidth));
    WriteLong(std::uint32_t(biHeight));
    WriteWord(biPlanes);
    WriteWord(biBitCount);
    WriteLong(biCompression);
    WriteLong(biSizeImage);
    WriteLong(biXPelsPerMeter);
    WriteLong(biYPelsPerMeter);
    WriteLong(biClrUsed);
    WriteLong(biClrImportant);
    if (biSize >= 108) {
        for (std::uint32_t v : {bV4RedMask, bV4GreenMask, bV4BlueMask, bV4AlphaMask, bV4CSType})
            WriteLong(v);
        for (std::uint32_t v : bV4Endpoints)
            WriteLong(v);
        for (std::uint32_t v : {bV4GammaRed, bV4GammaGreen, bV4GammaBlue})
            WriteLong(v);
    }
    if (biSize >= 124) {
        WriteLong(bV5Intent);
        WriteLong(bV5ProfileData);
        WriteLong(bV5ProfileSize);
        WriteLong(0);
    }
}

unsigned BmpFileStruct::DecimationFactor(unsigned width, unsigned height, unsigned minSize)
{
    unsigned f = 8;
    while (f > 1 && width / f < minSize && height / f < minSize)
        f /= 2;
    return f;
}

void BmpFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadScaledImage(plane, 1, progress);
}

void BmpFileStruct::ReadScaledImage(PixelPlane& plane, unsigned factor, ProgressData* progress)
{
    decode(nullptr, &plane, std::max(1u, factor), progress);
}

void BmpFileStruct::ReadImage(PixelPlane& full, PixelPlane& preview, unsigned minPreviewSize, ProgressData* progress)
{
    decode(&full, &preview, DecimationFactor(Width(), Height(), minPreviewSize), progress);
}

// With `full`, every stored row goes to it and every f-th one also to
// `scaled` (picked from the converted full row); without it, only every f-th
// stored row is converted, into `scaled`.
void BmpFileStruct::decode(PixelPlane* full, PixelPlane* scaled, unsigned f, ProgressData* progress)
{
    if (!validBitCount(biBitCount) || biWidth <= 0 || biHeight == 0 || biHeight == INT32_MIN)
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported color space!"));
    const unsigned width = Width(), height = Height();
    // Rows read from inside the headers would be the headers' own bytes.
    const std::uint64_t headersEnd = 14ull + biSize + (biCompression == 3 && biSize < 56 ? 12 : 0);
    if (bfOffBits < headersEnd)
        throw FileFormatError(ErrorKind::ReadError,
            QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ')
                + QCoreApplication::translate(
                    "FileFormat", "its pixel data start at byte %1, inside its headers, which end at byte %2")
                      .arg(bfOffBits)
                      .arg(headersEnd));
    lastRowCut = false;
    rowsOverrun = 0;
    rowsGiven = -1;
    indicesBeyondPalette = 0;
    highestIndexBeyondPalette = 0;
    SetCodec(biCompression, biBitCount);

    Mode mode;
    if (!palette.empty())
        mode = colorSpace == DataStorage::csGray ? Mode::PaletteGray : Mode::PaletteRGB;
    else if (biBitCount == 24)
        mode = Mode::BGR;
    else if (biBitCount == 16 || biBitCount == 32)
        mode = Mode::BGRA;
    else
        mode = Mode::PaletteRGB; // a palette-less 1/4/8-bit file: every index is black
    const bool alpha = mode == Mode::BGRA;
    const ColorSpace cs = mode == Mode::PaletteGray ? DataStorage::csGray : DataStorage::csRGB;
    std::vector<DataStorage::Channel> order;
    if (cs == DataStorage::csGray)
        order = {DataStorage::chGray};
    else
        order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    if (alpha)
        order.push_back(DataStorage::chAlpha);
    const unsigned pixelSize = unsigned(order.size());

    Lookup lut;
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
        lut.rgb[i][0] = palette[i].rgbRed;
        lut.rgb[i][1] = palette[i].rgbGreen;
        lut.rgb[i][2] = palette[i].rgbBlue;
    }
    if (mode == Mode::PaletteGray)
        for (auto& e : lut.rgb)
            e[1] = e[2] = e[0];

    // The pixel data must be there before the planes are made: plain rows
    // all but the last one (which may be cut short, though not below half),
    // run-length data at most 4096 pixels per byte.
    const unsigned scan = ScanlineSize();
    {
        const std::uint64_t size = Size();
        const std::uint64_t left = size > bfOffBits ? size - bfOffBits : 0;
        if (biCompression == 1 || biCompression == 2) {
            const std::uint64_t pixels = std::uint64_t(width) * height;
            if (pixels > std::max<std::uint64_t>(1u << 22, mulSaturated(left, 4096)))
                throw FileFormatError::limitExceeded("BMP run-length expansion", pixels, mulSaturated(left, 4096));
        } else {
            const std::uint64_t stored = biBitCount == 16 ? scan / 2 : scan;
            if (left < stored * (height - 1) + (stored + 1) / 2)
                throw FileFormatError::readError();
        }
    }

    const DataStorage::ChannelSet channels = DataStorage::ChannelSet::standardChannels(cs, true);
    const unsigned sw = (width + f - 1) / f, sh = (height + f - 1) / f;
    if (full)
        *full = PixelPlane(channels, DataStorage::ChannelType_u8, ISize(int(width), int(height)), ProfilePtr());
    if (scaled)
        *scaled = PixelPlane(channels, DataStorage::ChannelType_u8, ISize(int(sw), int(sh)), ProfilePtr());

    std::vector<unsigned char> stored(std::size_t(scan) + 8, 0);
    std::vector<unsigned char> fullRow(std::size_t(width) * pixelSize + 4, 0);
    std::vector<unsigned char> scaledRow(std::size_t(sw) * pixelSize + 4, 0);
    if (!Seek(bfOffBits))
        throw FileFormatError::readError();

    const bool bottomUp = biHeight > 0;
    unsigned alphaSeen = 0;
    // The bytes of a decoded row that hold pixels (the rest is padding).
    const std::uint64_t pixelBytes = (std::uint64_t(width) * biBitCount + 7) / 8 * (biBitCount == 16 ? 2 : 1);
    const bool runLength = biCompression == 1 || biCompression == 2;
    const unsigned natural = biBitCount <= 8 ? 1u << biBitCount : 0;
    const bool shortPalette = !palette.empty() && palette.size() < natural;
    auto readRow = [&](bool mustBeWhole) {
        const int got = ReadDecoded(stored.data(), scan);
        // (a run-length row may end early by the end-of-bitmap code)
        if (mustBeWhole && !runLength && got < int(scan))
            throw FileFormatError::readError();
        if (got < int(scan))
            std::memset(stored.data() + std::max(got, 0), 0, scan - unsigned(std::max(got, 0)));
        // A run-length row may end early by the format's own codes; a plain
        // one that ends before its pixels was cut.
        if (!runLength && std::uint64_t(std::max(got, 0)) < pixelBytes)
            lastRowCut = true;
        if (shortPalette) {
            const unsigned entries = unsigned(palette.size());
            unsigned& highest = highestIndexBeyondPalette;
            if (biBitCount == 1)
                indicesBeyondPalette += countBeyond<1>(stored.data(), width, entries, highest);
            else if (biBitCount == 4)
                indicesBeyondPalette += countBeyond<4>(stored.data(), width, entries, highest);
            else
                indicesBeyondPalette += countBeyond<8>(stored.data(), width, entries, highest);
        }
    };
    {
        std::unique_ptr<PlaneRowWriter> fullWriter, scaledWriter;
        if (full)
            fullWriter.reset(new PlaneRowWriter(*full, order, 1, bottomUp));
        if (scaled)
            scaledWriter.reset(new PlaneRowWriter(*scaled, order, 1, bottomUp));
        if (full) {
            ProgressHelper helper(progress, int(height));
            for (unsigned r = 0; r < height; ++r) {
                readRow(r + 1 < height);
                alphaSeen |= convertRow(mode, biBitCount, stored.data(), fullWriter->row(), width, 1, lut);
                if (scaled && r % f == 0) {
                    const unsigned char* from = fullWriter->row();
                    unsigned char* to = scaledWriter->row();
                    for (unsigned x = 0; x < sw; ++x)
                        std::memcpy(to + std::size_t(x) * pixelSize, from + std::size_t(x) * f * pixelSize,
                                    pixelSize);
                    scaledWriter->commit();
                }
                fullWriter->commit();
                helper.NextStep();
            }
        } else {
            ProgressHelper helper(progress, int(sh));
            for (unsigned k = 0; k < sh; ++k) {
                readRow(k + 1 < sh);
                alphaSeen |= convertRow(mode, biBitCount, stored.data(), scaledWriter->row(), sw, f, lut);
                scaledWriter->commit();
                if (k + 1 < sh)
                    for (unsigned j = 1; j < f; ++j)
                        ReadDecoded(stored.data(), scan);
                helper.NextStep();
            }
        }
    }
    if (const auto runs = std::dynamic_pointer_cast<Codecs::RunLengthDecoder>(GetCodec())) {
        rowsOverrun = runs->RowsOverrun();
        if (runs->Ended() && runs->EndedInRow() < height)
            rowsGiven = runs->EndedInRow();
    }
    // Files without alpha, and those whose alpha bytes are all 0 (the
    // fourth byte of ordinary 32-bit files), are opaque.
    if (!alpha || alphaSeen == 0) {
        if (full)
            fillAlpha(*full);
        if (scaled)
            fillAlpha(*scaled);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
