// The sample conversion of PNG image data into pixel planes: every colour
// type and bit depth, plain or Adam7, at full size, reduced by 2, 4 or 8,
// or the full image with a reduced preview in one pass.

#include "datastorage/PixelExchange.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/samples/LoadArray.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/png/PngCodecs.h"
#include "document/fileformat/formats/png/PngFileStruct.h"
#include "document/fileformat/formats/png/PngRowSink.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Png;

namespace {

using DataStorage::Channel;
using DataStorage::PixelFormat;

// The plane's channels in the order of the output row: colour channels in
// ascending id, then alpha when the file supplies it.
std::vector<Channel> rowChannels(ColorSpace space, bool alpha)
{
    std::vector<Channel> order = space == DataStorage::csGray
                                     ? std::vector<Channel>{DataStorage::chGray}
                                     : std::vector<Channel>{DataStorage::chRed, DataStorage::chGreen,
                                                            DataStorage::chBlue};
    if (alpha)
        order.push_back(DataStorage::chAlpha);
    return order;
}

// The image data ended (or could not be inflated further) before the last
// row: refused rather than loaded with the rows repeated.
FileFormatError shortData()
{
    return FileFormatError(ErrorKind::ReadError,
        QCoreApplication::translate("FileFormat", "Corrupt PNG file: %1")
            .arg(QStringLiteral("image data too short")));
}

template <typename T> void fillOpaque(PixelPlane& plane)
{
    const T full = std::numeric_limits<T>::max();
    if (DataStorage::DataChannel* a = plane.channelWriteOnly(DataStorage::chAlpha))
        a->fillRect(IRect(0, 0, plane.width(), plane.height()), &full);
}

} // namespace

// Turns file pixels of one unfiltered row into output pixels of C samples.
template <typename T, typename A> struct PngFileStruct::Converter {
    enum class Mode { Plain, Key, Palette };

    Converter(const PngFileStruct& file, bool alpha, bool background)
        : spp(file.samplesPerPixel), alpha(alpha)
    {
        const bool gray = file.colorSpace == DataStorage::csGray;
        C = (gray ? 1u : 3u) + (alpha ? 1u : 0u);
        if (file.colorType & 1) {
            mode = Mode::Palette;
            paletteSize = unsigned(file.palette.size());
            // Every index has an entry: those beyond the palette are black,
            // with alpha 255 beyond the tRNS entries.
            for (unsigned i = 0; i < 256; ++i) {
                const bool inside = i < file.palette.size();
                r[i] = inside ? file.palette[i].r : 0;
                g[i] = inside ? file.palette[i].g : 0;
                b[i] = inside ? file.palette[i].b : 0;
                a[i] = i < file.paletteAlpha.size() ? file.paletteAlpha[i] : 255;
            }
        } else if ((file.colorType == 0 || file.colorType == 2) && alpha) {
            mode = Mode::Key;
            key[0] = gray ? file.transparentGray : file.transparentRGB[0];
            key[1] = file.transparentRGB[1];
            key[2] = file.transparentRGB[2];
            hasBackground = background;
            // the background scaled like the samples
            const unsigned scale = file.bitDepth >= 8 ? 1u : 255u / ((1u << file.bitDepth) - 1);
            const std::uint16_t bg[3] = {gray ? file.backgroundGray : file.backgroundRGB[0], file.backgroundRGB[1],
                                         file.backgroundRGB[2]};
            for (int c = 0; c < 3; ++c)
                back[c] = static_cast<T>(std::min<unsigned>(bg[c] * scale, std::numeric_limits<T>::max()));
        } else {
            mode = Mode::Plain;
        }
    }

    // `count` output pixels from the file pixels first, first + step, ...
    void operator()(const A& in, std::size_t first, std::size_t step, std::size_t count, T* out) const
    {
        const T max = std::numeric_limits<T>::max();
        switch (mode) {
        case Mode::Palette:
            for (std::size_t i = 0, x = first; i < count; ++i, x += step) {
                const unsigned index = unsigned(in[x]) & 0xFF;
                const unsigned full = unsigned(in[x]);
                const bool known = full < 256;
                if (full >= paletteSize) {
                    ++beyondPalette;
                    highestBeyond = std::max(highestBeyond, full);
                }
                if (C - (alpha ? 1 : 0) == 1) {
                    *out++ = known ? static_cast<T>(r[index]) : 0;
                } else {
                    *out++ = known ? static_cast<T>(r[index]) : 0;
                    *out++ = known ? static_cast<T>(g[index]) : 0;
                    *out++ = known ? static_cast<T>(b[index]) : 0;
                }
                if (alpha)
                    *out++ = known ? static_cast<T>(a[index]) : 255;
            }
            break;
        case Mode::Key: {
            const unsigned colours = C - 1;
            for (std::size_t i = 0, x = first * spp; i < count; ++i, x += step * spp) {
                bool isKey = true;
                for (unsigned c = 0; c < colours; ++c)
                    isKey = isKey && unsigned(in[x + c]) == key[c];
                if (isKey && hasBackground) {
                    for (unsigned c = 0; c < colours; ++c)
                        *out++ = back[c];
                    *out++ = max;
                } else {
                    for (unsigned c = 0; c < colours; ++c)
                        *out++ = in.Value(x + c, int(c));
                    *out++ = isKey ? T(0) : max;
                }
            }
            break;
        }
        case Mode::Plain:
            if (step == 1 && A::bits == 8 * sizeof(T)) {
                std::memcpy(out, in.Data() + first * spp, count * spp * sizeof(T));
                break;
            }
            for (std::size_t i = 0, x = first * spp; i < count; ++i, x += step * spp)
                for (unsigned c = 0; c < spp; ++c)
                    *out++ = in.Value(x + c, int(c));
            break;
        }
    }

    unsigned spp;
    bool alpha;
    unsigned C = 0;
    Mode mode = Mode::Plain;
    std::uint8_t r[256] = {}, g[256] = {}, b[256] = {}, a[256] = {};
    unsigned key[3] = {};
    bool hasBackground = false;
    T back[3] = {};
    unsigned paletteSize = 256;
    // The pixels converted whose index lies beyond the palette.
    mutable std::uint64_t beyondPalette = 0;
    mutable unsigned highestBeyond = 0;
};

namespace {

// What a conversion met of indices beyond the palette, into the file's count.
template <typename C> void countBeyondPalette(PngFileStruct& file, const C& convert)
{
    file.indicesBeyondPalette += convert.beyondPalette;
    file.highestIndexBeyondPalette = std::max(file.highestIndexBeyondPalette, convert.highestBeyond);
}

} // namespace

namespace {

// Units of the scanline buffer: one full file row plus one element.
// Names one conversion member: sample type and accessor.
template <typename T, typename A> struct Member {
    using Sample = T;
    using Accessor = A;
};

// Whole 16-bit samples, or bytes, of the row buffers of an accessor.
template <typename A> constexpr bool wordUnits()
{
    return sizeof(typename A::Sample) == 2;
}

// Bytes of one full file row (the accessor adds its spare unit).
template <typename A> std::size_t rowBytes(std::uint64_t width, unsigned bitsPerPixel)
{
    const std::uint64_t bits = width * bitsPerPixel;
    const std::uint64_t bytes = wordUnits<A>() ? (bits + 7) / 16 * 2 : (bits + 7) / 8;
    ReaderLimits::current().checkAllocation(bytes + 2, "PNG row");
    return std::size_t(bytes);
}

// Elements a row read asks for: bytes, or 16-bit samples.
template <typename A> unsigned rowCount(std::uint64_t pixels, unsigned bitsPerPixel)
{
    const std::uint64_t bits = pixels * bitsPerPixel;
    return unsigned(wordUnits<A>() ? (bits + 7) / 16 : (bits + 7) / 8);
}

} // namespace

bool PngFileStruct::usedBackground()
{
    // A palette picture's background index is not drawn; its chunk is
    // still checked, so that its damage is said as any other chunk's.
    const bool read = ReadbKGD();
    return read && (colorType & 1) == 0;
}

template <typename T, typename A>
void PngFileStruct::Processing(PixelPlane& plane, unsigned f, bool alpha, ProgressData* progress)
{
    const unsigned bpp = unsigned(bitDepth) * samplesPerPixel;
    const unsigned outW = unsigned((std::uint64_t(width) + f - 1) / f);
    const unsigned outH = unsigned((std::uint64_t(height) + f - 1) / f);
    A line(rowBytes<A>(width, bpp));
    const Converter<T, A> convert(*this, alpha, usedBackground());
    const unsigned C = convert.C;
    ReaderLimits::current().checkAllocation(std::uint64_t(C) * outW * sizeof(T), "PNG row");
    std::vector<T> out(std::size_t(C) * outW);
    const std::vector<Channel> order = rowChannels(colorSpace, alpha);
    ProgressHelper helper(progress, int(std::min<std::uint64_t>(outH, 0x7FFFFFFF)));

    if (interlaceMethod == 0) {
        PngRowSink writer(plane, order, int(sizeof(T)));
        const unsigned count = rowCount<A>(width, bpp);
        for (unsigned r = 0; r < outH; ++r) {
            if (!ReadScanLine(line.Data(), count))
                throw shortData();
            convert(line, 0, f, outW, reinterpret_cast<T*>(writer.row()));
            writer.commit();
            if (f > 1 && r + 1 < outH)
                for (unsigned k = 1; k < f; ++k)
                    if (!ReadScanLine(line.Data(), count))
                        throw shortData();
            helper.NextStep();
        }
        writer.finish();
    } else {
        const PixelFormat format(DataStorage::ChannelSet::standardChannels(colorSpace, alpha), channelType);
        const unsigned stride = unsigned(C * outW * sizeof(T));
        const unsigned passes = passesForFactor(f);
        for (unsigned p = 0; p < passes; ++p) {
            const Adam7Pass& pass = kAdam7[p];
            const unsigned pw = passExtent(width, pass.column, pass.columnStep);
            const unsigned ph = passExtent(height, pass.row, pass.rowStep);
            if (pw == 0 || ph == 0)
                continue;
            std::memset(line.Data(), 0, line.ByteSize());
            const unsigned count = rowCount<A>(pw, bpp);
            const unsigned firstColumn = pass.column / f, columnStep = pass.columnStep / f;
            const unsigned used = std::min<unsigned>(pw, (outW - firstColumn + columnStep - 1) / columnStep);
            std::vector<T> passRow(std::size_t(C) * used);
            int outRow = int(pass.row / f);
            for (unsigned y = pass.row; y < height; y += pass.rowStep, outRow += int(pass.rowStep / f)) {
                const IRect rect(0, outRow, int(outW), outRow + 1);
                if (p & 1)
                    DataStorage::getData(plane, rect, out.data(), stride, format);
                if (!ReadScanLine(line.Data(), count))
                    throw shortData();
                convert(line, 0, 1, used, passRow.data());
                for (unsigned j = 0; j < used; ++j)
                    std::memcpy(&out[std::size_t(firstColumn + j * columnStep) * C], &passRow[std::size_t(j) * C],
                                C * sizeof(T));
                DataStorage::setData(plane, rect, out.data(), stride, format);
                helper.NextStep();
            }
        }
    }
    countBeyondPalette(*this, convert);
    if (!alpha)
        fillOpaque<T>(plane);
}

template <typename T, typename A>
void PngFileStruct::Processing(PixelPlane& image, PixelPlane& preview, unsigned f, bool alpha,
                               ProgressData* progress)
{
    const unsigned bpp = unsigned(bitDepth) * samplesPerPixel;
    const unsigned outW = unsigned((std::uint64_t(width) + f - 1) / f);
    A line(rowBytes<A>(width, bpp));
    const Converter<T, A> convert(*this, alpha, usedBackground());
    const unsigned C = convert.C;
    ReaderLimits::current().checkAllocation(std::uint64_t(C) * width * sizeof(T), "PNG row");
    std::vector<T> full(std::size_t(C) * width), small(std::size_t(C) * outW);
    const std::vector<Channel> order = rowChannels(colorSpace, alpha);
    ProgressHelper helper(progress, int(height));
    const unsigned mask = f - 1;

    if (interlaceMethod == 0) {
        PngRowSink imageRows(image, order, int(sizeof(T)));
        PngRowSink previewRows(preview, order, int(sizeof(T)));
        const unsigned count = rowCount<A>(width, bpp);
        for (unsigned y = 0; y < height; ++y) {
            if (!ReadScanLine(line.Data(), count))
                throw shortData();
            T* row = reinterpret_cast<T*>(imageRows.row());
            convert(line, 0, 1, width, row);
            if ((y & mask) == 0) {
                T* p = reinterpret_cast<T*>(previewRows.row());
                if (f == 1) {
                    std::memcpy(p, row, std::size_t(C) * width * sizeof(T));
                } else {
                    for (unsigned x = 0; x < outW; ++x)
                        std::memcpy(p + std::size_t(x) * C, row + std::size_t(x) * f * C, C * sizeof(T));
                }
                previewRows.commit();
            }
            imageRows.commit();
            helper.NextStep();
        }
        imageRows.finish();
        previewRows.finish();
    } else {
        const PixelFormat format(DataStorage::ChannelSet::standardChannels(colorSpace, alpha), channelType);
        const unsigned stride = unsigned(C * width * sizeof(T));
        const unsigned smallStride = unsigned(C * outW * sizeof(T));
        const unsigned previewPasses = passesForFactor(f);
        for (unsigned p = 0; p < 7; ++p) {
            const Adam7Pass& pass = kAdam7[p];
            const unsigned pw = passExtent(width, pass.column, pass.columnStep);
            const unsigned ph = passExtent(height, pass.row, pass.rowStep);
            if (pw == 0 || ph == 0)
                continue;
            std::memset(line.Data(), 0, line.ByteSize());
            const unsigned count = rowCount<A>(pw, bpp);
            std::vector<T> passRow(std::size_t(C) * pw);
            const bool feeds = p < previewPasses;
            for (unsigned y = pass.row; y < height; y += pass.rowStep) {
                const IRect rect(0, int(y), int(width), int(y) + 1);
                if (p & 1)
                    DataStorage::getData(image, rect, full.data(), stride, format);
                if (!ReadScanLine(line.Data(), count))
                    throw shortData();
                convert(line, 0, 1, pw, passRow.data());
                for (unsigned j = 0; j < pw; ++j)
                    std::memcpy(&full[(std::size_t(pass.column) + std::size_t(j) * pass.columnStep) * C],
                                &passRow[std::size_t(j) * C], C * sizeof(T));
                DataStorage::setData(image, rect, full.data(), stride, format);
                if (feeds && (y & mask) == 0) {
                    const IRect small_rect(0, int(y / f), int(outW), int(y / f) + 1);
                    if (p & 1)
                        DataStorage::getData(preview, small_rect, small.data(), smallStride, format);
                    for (unsigned x = pass.column; x < width; x += pass.columnStep)
                        if ((x & mask) == 0)
                            std::memcpy(&small[std::size_t(x / f) * C], &full[std::size_t(x) * C], C * sizeof(T));
                    DataStorage::setData(preview, small_rect, small.data(), smallStride, format);
                }
                helper.NextStep();
            }
        }
    }
    countBeyondPalette(*this, convert);
    if (!alpha) {
        fillOpaque<T>(image);
        fillOpaque<T>(preview);
    }
}

void PngFileStruct::readImage(PixelPlane* image, PixelPlane* preview, unsigned factor, ProgressData* progress)
{
    ImageDataScope scope(*this);
    const DataStorage::ChannelSet channels = DataStorage::ChannelSet::standardChannels(colorSpace, true);
    {
        PixelPlane fresh(channels, channelType,
                         ISize(int((std::uint64_t(width) + (preview ? 1 : factor) - 1) / (preview ? 1 : factor)),
                               int((std::uint64_t(height) + (preview ? 1 : factor) - 1) / (preview ? 1 : factor))),
                         ProfilePtr());
        image->swap(fresh);
    }
    if (preview) {
        PixelPlane fresh(channels, channelType,
                         ISize(int((std::uint64_t(width) + factor - 1) / factor),
                               int((std::uint64_t(height) + factor - 1) / factor)),
                         ProfilePtr());
        preview->swap(fresh);
    }
    // (A tRNS beside an alpha channel is said by ReadtRNS and left out.)
    const bool alpha = ReadtRNS() || (colorType & 4) != 0;
    auto run = [&](auto tag) {
        using T = typename decltype(tag)::Sample;
        using A = typename decltype(tag)::Accessor;
        if (preview)
            Processing<T, A>(*image, *preview, factor, alpha, progress);
        else
            Processing<T, A>(*image, factor, alpha, progress);
    };
    switch (bitDepth) {
    case 16: run(Member<unsigned short, LoadArray16>()); break;
    case 8: run(Member<unsigned char, LoadArray8>()); break;
    case 4: run(Member<unsigned char, LoadArray4pixel>()); break;
    case 2: run(Member<unsigned char, LoadArray2pixel>()); break;
    case 1: run(Member<unsigned char, LoadArray1pixel>()); break;
    default:
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Read Error"));
    }
    scope.FinishReading(preview || factor == 1);
}

void PngFileStruct::ReadScaledImage(PixelPlane& plane, unsigned factor, ProgressData* progress)
{
    if (factor != 1 && factor != 2 && factor != 4 && factor != 8)
        factor = 1;
    readImage(&plane, nullptr, factor, progress);
}

void PngFileStruct::ReadImage(PixelPlane& image, PixelPlane& preview, unsigned minSize, ProgressData* progress)
{
    unsigned f = 8;
    while (f > 1 && width / f < minSize && height / f < minSize)
        f /= 2;
    readImage(&image, &preview, f, progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
