// Reading the pixel data of the current directory into planes: the choice of
// the sample layout and the one conversion driver that every layout shares
// (strips or tiles, interleaved or separate planes, palette, alpha from the
// first extra sample), filling a full plane and an optional decimated one
// from a single read of the file.

#include "document/fileformat/formats/tiff/TiffFileStruct.h"

#include "cmm/ICCTypes.h"
#include "cmm/cGammaTable.h"
#include "cmm/cShaperChain.h"
#include "datastorage/PixelExchange.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/samples/LoadArray.h"

#include <QCoreApplication>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

FileFormatError unsupportedColorSpace()
{
    return FileFormatError(
        ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported color space!"));
}

template <class T>
T fullValue()
{
    if (std::is_same<T, float>::value)
        return T(1);
    return std::numeric_limits<T>::max();
}

// A 16-bit colour-map entry as a plane sample.
template <class T>
T mapEntry(std::uint16_t entry);
template <> unsigned char mapEntry<unsigned char>(std::uint16_t e) { return static_cast<unsigned char>(e >> 8); }
template <> unsigned short mapEntry<unsigned short>(std::uint16_t e) { return e; }
template <> float mapEntry<float>(std::uint16_t e) { return float(e) / 65535.0f; }

unsigned colourCount(ColorSpace cs)
{
    switch (cs) {
    case DataStorage::csGray: return 1;
    case DataStorage::csCMYK: return 4;
    default: return 3;
    }
}

// A plane that receives every d-th pixel of every d-th row of the data.
template <class T>
struct Sink {
    PixelPlane* plane = nullptr;
    unsigned d = 1;
    unsigned w = 0, h = 0;
    std::vector<T> block; // one decimated tile
    // Rows of strips are gathered into a band of plane rows one tile high
    // (starting at a multiple of the tile side) and stored with one setData,
    // so that the storage receives whole tiles.
    std::vector<T> band;          // bandRows rows of w pixels, nc samples a pixel
    std::uint32_t bandRows = 0;   // rows the band holds at most
    std::uint32_t bandStart = 0;  // plane row of its first row
    std::uint32_t bandFilled = 0; // rows filled from bandStart; 0: no band open
};

// Layouts whose stored samples are the plane's samples unchanged.
template <class Layout>
struct StoredAsIs : std::false_type {};
template <>
struct StoredAsIs<LoadArray8> : std::true_type {};
template <>
struct StoredAsIs<LoadArray16> : std::true_type {};

// Converts the first n stored samples of `raw`, whose pixels hold exactly
// nc samples (the plane's channels), into out[0 .. n).
template <class Layout>
void convertRun(const Layout& raw, typename Layout::Sample* out, std::size_t n, unsigned nc)
{
    if (StoredAsIs<Layout>::value) {
        std::memcpy(out, raw.Data(), n * sizeof(typename Layout::Sample));
        return;
    }
    unsigned channel = 0;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = raw.Value(unsigned(i), channel);
        if (++channel == nc)
            channel = 0;
    }
}

template <class T>
void fillAlpha(PixelPlane& plane)
{
    const T full = fullValue<T>();
    if (DataStorage::DataChannel* a = plane.channelWriteOnly(DataStorage::chAlpha))
        a->fillRect(plane.rect(), &full);
}

// Colours stored premultiplied by their alpha (ExtraSamples 1, associated
// alpha) made straight, as the planes hold them: each colour divided by its
// pixel's alpha, held to the samples' range; a pixel of alpha 0 keeps its
// colours. Lab's signed a and b are left alone.
template <class T>
void straightenRows(PixelPlane& plane, unsigned nc)
{
    const DataStorage::PixelFormat pf =
        plane.pixelFormat(DataStorage::ChannelFilter(DataStorage::cfColor | DataStorage::cfAlpha));
    const double full = double(fullValue<T>());
    const int band = 64;
    std::vector<T> rows(std::size_t(plane.width()) * band * nc);
    for (int y = 0; y < plane.height(); y += band) {
        const IRect rect(0, y, plane.width(), std::min(plane.height(), y + band));
        const unsigned stride = unsigned(std::size_t(plane.width()) * nc * sizeof(T));
        DataStorage::getData(plane, rect, rows.data(), stride, pf);
        const std::size_t pixels = std::size_t(plane.width()) * std::size_t(rect.bottom - rect.top);
        for (std::size_t i = 0; i < pixels; ++i) {
            T* px = &rows[i * nc];
            const double a = double(px[nc - 1]);
            if (a <= 0)
                continue;
            for (unsigned c = 0; c + 1 < nc; ++c) {
                const double v = std::min(full, double(px[c]) * full / a);
                px[c] = std::is_floating_point<T>::value ? T(v) : T(v + 0.5);
            }
        }
        DataStorage::setData(plane, rect, rows.data(), stride, pf);
    }
}

// CIE XYZ floats (SGILog's LogLuv as libtiff decodes it, Y 1 the white of
// the picture's range) made sRGB: the linear sRGB of the D65 matrix
// (OpenCV's, which writes such files from its colours), then the sRGB
// curve, held to 0..1 as the planes' floats are (a luminance above the
// white is kept as white). Alpha is left alone.
void xyzToSrgb(PixelPlane& plane)
{
    if (plane.width() <= 0 || plane.channelType(DataStorage::chRed) != DataStorage::ChannelType_float)
        return;
    const DataStorage::PixelFormat pf = plane.pixelFormat(DataStorage::cfColor);
    const int band = 64;
    std::vector<float> rows(std::size_t(plane.width()) * band * 3);
    auto curve = [](double v) {
        if (!(v > 0))
            return 0.0f;
        if (v >= 1)
            return 1.0f;
        return float(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
    };
    for (int y = 0; y < plane.height(); y += band) {
        const IRect rect(0, y, plane.width(), std::min(plane.height(), y + band));
        const unsigned stride = unsigned(std::size_t(plane.width()) * 3 * sizeof(float));
        DataStorage::getData(plane, rect, rows.data(), stride, pf);
        const std::size_t pixels = std::size_t(plane.width()) * std::size_t(rect.bottom - rect.top);
        for (std::size_t i = 0; i < pixels; ++i) {
            float* px = &rows[i * 3];
            const double X = px[0], Y = px[1], Z = px[2];
            px[0] = curve(3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z);
            px[1] = curve(-0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z);
            px[2] = curve(0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z);
        }
        DataStorage::setData(plane, rect, rows.data(), stride, pf);
    }
}

bool logLuv(TIFF* tif)
{
    std::uint16_t photometric = 0;
    return TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) == 1 && photometric == PHOTOMETRIC_LOGLUV;
}

bool logL(TIFF* tif)
{
    std::uint16_t photometric = 0;
    return TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) == 1 && photometric == PHOTOMETRIC_LOGL;
}

// Linear luminance floats (SGILog's LogL as libtiff decodes it, Y 1 the
// white of the picture's range) made grey on the curve of `profile`, the
// profile the picture is read with (the default grey's, gamma 2.0, for a
// file without its own): the curve reversed in double precision. Held to
// 0..1 as the planes' floats are (a luminance above the white is white), as
// LogLuv's colours. A profile without a grey curve leaves the default
// grey's.
void luminanceToGrey(PixelPlane& plane, const ProfilePtr& profile)
{
    if (plane.width() <= 0 || plane.channelType(DataStorage::chGray) != DataStorage::ChannelType_float)
        return;
    const CMM::cGammaTable* curve = profile ? profile->Tag<CMM::cGammaTable>(CMM::icSigGrayTRCTag) : nullptr;
    if (!curve) {
        const ProfilePtr grey = DefaultProfile(DataStorage::csGray);
        curve = grey ? grey->Tag<CMM::cGammaTable>(CMM::icSigGrayTRCTag) : nullptr;
    }
    if (!curve)
        return;
    const bool parametric = curve->IsParametricIntact();
    const DataStorage::PixelFormat pf = plane.pixelFormat(DataStorage::cfColor);
    const int band = 64;
    std::vector<float> rows(std::size_t(plane.width()) * band);
    for (int y = 0; y < plane.height(); y += band) {
        const IRect rect(0, y, plane.width(), std::min(plane.height(), y + band));
        const unsigned stride = unsigned(std::size_t(plane.width()) * sizeof(float));
        DataStorage::getData(plane, rect, rows.data(), stride, pf);
        const std::size_t pixels = std::size_t(plane.width()) * std::size_t(rect.bottom - rect.top);
        for (std::size_t i = 0; i < pixels; ++i) {
            const double v = rows[i];
            rows[i] = !(v > 0) ? 0.0f : v >= 1 ? 1.0f : float(CMM::CurveInverse(*curve, parametric, v));
        }
        DataStorage::setData(plane, rect, rows.data(), stride, pf);
    }
}

} // namespace

// ---------------------------------------------------------------- driver

void TiffFileStruct::StraightenAssociatedAlpha(ColorSpace cs, PixelPlane& plane) const
{
    std::uint16_t extra = 0;
    std::uint16_t* kinds = nullptr;
    if (TIFFGetField(m_tif, TIFFTAG_EXTRASAMPLES, &extra, &kinds) != 1 || extra == 0 || !kinds ||
        kinds[0] != EXTRASAMPLE_ASSOCALPHA || cs == DataStorage::csLab || plane.width() <= 0 ||
        !plane.hasChannel(DataStorage::chAlpha))
        return;
    const unsigned nc = colourCount(cs) + 1;
    switch (plane.channelType(DataStorage::chAlpha)) {
    case DataStorage::ChannelType_u8: straightenRows<std::uint8_t>(plane, nc); break;
    case DataStorage::ChannelType_u16: straightenRows<std::uint16_t>(plane, nc); break;
    case DataStorage::ChannelType_float: straightenRows<float>(plane, nc); break;
    default: break;
    }
}

template <class Layout>
void TiffFileStruct::Processing(ColorSpace cs, PixelPlane& image, PixelPlane* preview, unsigned factor,
                                ProgressData* progress)
{
    using T = typename Layout::Sample;
    const ReaderLimits& limits = ReaderLimits::current();

    std::uint32_t w = 0, h = 0;
    if (TIFFGetField(m_tif, TIFFTAG_IMAGEWIDTH, &w) != 1 || TIFFGetField(m_tif, TIFFTAG_IMAGELENGTH, &h) != 1)
        throw FileFormatError::badTiffTag();
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
    limits.checkPixels(w, h, "TIFF image size");

    std::uint16_t spp = 1, planar = PLANARCONFIG_CONTIG, bps = 1, extra = 0;
    std::uint16_t* extraKinds = nullptr;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_BITSPERSAMPLE, &bps);
    if (TIFFGetField(m_tif, TIFFTAG_EXTRASAMPLES, &extra, &extraKinds) != 1)
        extra = 0;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_PLANARCONFIG, &planar);
    const bool separate = planar == PLANARCONFIG_SEPARATE;
    const bool palette = GetPhotometric() == PHOTOMETRIC_PALETTE;
    const bool alpha = extra > 0;

    // The samples a pixel must hold: its colours (one index for a palette)
    // and the alpha; a directory that stores fewer is refused rather than
    // read past its pixels.
    const unsigned colours = colourCount(cs);
    const unsigned stored = (palette ? 1u : colours) + (alpha ? 1u : 0u);
    if (spp < stored)
        throw unsupportedColorSpace();
    const unsigned nc = colours + (alpha ? 1u : 0u);

    std::uint16_t *mapR = nullptr, *mapG = nullptr, *mapB = nullptr;
    std::uint32_t mapEntries = 0;
    if (palette) {
        if (bps > 16)
            throw unsupportedColorSpace();
        if (TIFFGetField(m_tif, TIFFTAG_COLORMAP, &mapR, &mapG, &mapB) != 1 || !mapR || !mapG || !mapB)
            throw FileFormatError::badTiffTag();
        mapEntries = 1u << bps;
    }

    // The planes, swapped in before any pixel is read.
    const DataStorage::ChannelSet channels = DataStorage::ChannelSet::standardChannels(cs, true);
    const unsigned imageFactor = preview ? 1u : std::max(1u, factor);
    unsigned previewFactor = 1;
    if (preview) {
        previewFactor = 8;
        while (previewFactor > 1 && w / previewFactor < factor && h / previewFactor < factor)
            previewFactor /= 2;
    }
    Sink<T> sinks[2];
    unsigned sinkCount = 0;
    auto addSink = [&](PixelPlane& target, unsigned d) {
        Sink<T>& s = sinks[sinkCount++];
        s.plane = &target;
        s.d = d;
        s.w = (w + d - 1) / d;
        s.h = (h + d - 1) / d;
        PixelPlane fresh(channels, Layout::channelType, ISize(int(s.w), int(s.h)), ProfilePtr());
        target.swap(fresh);
    };
    addSink(image, imageFactor);
    if (preview)
        addSink(*preview, previewFactor);
    const DataStorage::PixelFormat pf =
        image.pixelFormat(alpha ? DataStorage::ChannelFilter(DataStorage::cfColor | DataStorage::cfAlpha)
                                : DataStorage::cfColor);

    // Converts stored pixel `p` (sample index of its first sample `i`, step
    // between samples of one pixel `step`, 0 for separate planes where only
    // sample `only` is present) into out[0 .. nc).
    auto paletteColour = [&](T* out, unsigned index) {
        if (index < mapEntries) {
            out[0] = mapEntry<T>(mapR[index]);
            out[1] = mapEntry<T>(mapG[index]);
            out[2] = mapEntry<T>(mapB[index]);
        } else {
            out[0] = out[1] = out[2] = T(0);
        }
    };

    auto checkedBuffer = [&](std::uint64_t elements, const char* what) {
        limits.checkAllocation(mulSaturated(elements, sizeof(T)), what);
        return std::size_t(elements);
    };

    if (TIFFIsTiled(m_tif)) {
        std::uint32_t tw = 0, tl = 0;
        if (TIFFGetField(m_tif, TIFFTAG_TILEWIDTH, &tw) != 1 || TIFFGetField(m_tif, TIFFTAG_TILELENGTH, &tl) != 1 ||
            tw == 0 || tl == 0)
            throw FileFormatError::badTiffTag();
        const tmsize_t tileBytes = TIFFTileSize(m_tif);
        if (tileBytes <= 0)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported tile size!"));
        limits.checkAllocation(std::uint64_t(tileBytes), "TIFF tile");
        // Every sample index of a tile must lie within the bytes libtiff
        // delivers for it.
        const std::uint64_t perTile = std::uint64_t(tw) * tl * (separate ? 1u : spp);
        if (perTile > std::uint64_t(std::numeric_limits<unsigned>::max()) ||
            perTile * bps > std::uint64_t(tileBytes) * 8)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported tile size!"));
        Layout raw{std::size_t(tileBytes)};
        // The converted pixels of one tile hold only its part inside the
        // image (a tile may reach far beyond a small image).
        const std::uint32_t tileW = std::min(tw, w), tileH = std::min(tl, h);
        std::vector<T> tile(checkedBuffer(std::uint64_t(tileW) * tileH * nc, "TIFF tile"), T(0));
        for (unsigned k = 0; k < sinkCount; ++k)
            sinks[k].block.assign(checkedBuffer(std::uint64_t((tileW + sinks[k].d - 1) / sinks[k].d + 1) *
                                                    ((tileH + sinks[k].d - 1) / sinks[k].d + 1) * nc,
                                                "TIFF tile"),
                                  T(0));
        ProgressHelper helper(progress, int(std::min<std::uint64_t>(
                                            std::uint64_t((w + tw - 1) / tw) * ((h + tl - 1) / tl), INT32_MAX)));
        for (std::uint32_t y = 0; y < h; y = (h - y > tl) ? y + tl : h) {
            for (std::uint32_t x = 0; x < w; x = (w - x > tw) ? x + tw : w) {
                // the tile's columns and rows inside the image; stored
                // sample (r, c) is at r * tw + c, converted pixel at r * cw + c
                const std::uint32_t cw = std::min(tw, w - x), ch = std::min(tl, h - y);
                if (palette) {
                    ReadTile(raw.Data(), x, y, 0);
                    for (std::uint32_t r = 0; r < ch; ++r)
                        for (std::uint32_t c = 0; c < cw; ++c) {
                            const unsigned i = unsigned((std::uint64_t(r) * tw + c) * (separate ? 1u : spp));
                            T* out = &tile[(std::size_t(r) * cw + c) * nc];
                            paletteColour(out, raw.PaletteIndex(i));
                            if (alpha && !separate)
                                out[3] = raw.Value(i + 1, 3);
                        }
                    if (alpha && separate) {
                        ReadTile(raw.Data(), x, y, 1);
                        for (std::uint32_t r = 0; r < ch; ++r)
                            for (std::uint32_t c = 0; c < cw; ++c)
                                tile[(std::size_t(r) * cw + c) * nc + 3] =
                                    raw.Value(unsigned(std::uint64_t(r) * tw + c), 3);
                    }
                } else if (!separate) {
                    ReadTile(raw.Data(), x, y, 0);
                    if (spp == nc && cw == tw)
                        convertRun(raw, tile.data(), std::size_t(tw) * ch * nc, nc);
                    else
                        for (std::uint32_t r = 0; r < ch; ++r)
                            for (std::uint32_t c = 0; c < cw; ++c) {
                                const unsigned i = unsigned((std::uint64_t(r) * tw + c) * spp);
                                T* out = &tile[(std::size_t(r) * cw + c) * nc];
                                for (unsigned s = 0; s < nc; ++s)
                                    out[s] = raw.Value(i + s, s);
                            }
                } else {
                    for (unsigned s = 0; s < nc; ++s) {
                        ReadTile(raw.Data(), x, y, std::uint16_t(s));
                        for (std::uint32_t r = 0; r < ch; ++r)
                            for (std::uint32_t c = 0; c < cw; ++c)
                                tile[(std::size_t(r) * cw + c) * nc + s] =
                                    raw.Value(unsigned(std::uint64_t(r) * tw + c), s);
                    }
                }
                // Every sink takes the pixels of the tile whose coordinates
                // are multiples of its factor.
                for (unsigned k = 0; k < sinkCount; ++k) {
                    Sink<T>& s = sinks[k];
                    const std::uint32_t ox0 = (x + s.d - 1) / s.d, oy0 = (y + s.d - 1) / s.d;
                    const std::uint32_t ox1 = std::min<std::uint64_t>((std::uint64_t(x) + cw + s.d - 1) / s.d, s.w);
                    const std::uint32_t oy1 = std::min<std::uint64_t>((std::uint64_t(y) + ch + s.d - 1) / s.d, s.h);
                    if (ox1 <= ox0 || oy1 <= oy0)
                        continue;
                    const std::uint32_t bw = ox1 - ox0;
                    if (s.d == 1) {
                        DataStorage::setData(*s.plane, IRect(int(ox0), int(oy0), int(ox1), int(oy1)), tile.data(),
                                             unsigned(std::size_t(cw) * nc * sizeof(T)), pf);
                        continue;
                    }
                    for (std::uint32_t oy = oy0; oy < oy1; ++oy)
                        for (std::uint32_t ox = ox0; ox < ox1; ++ox) {
                            const std::size_t from = (std::size_t(oy * s.d - y) * cw + (ox * s.d - x)) * nc;
                            std::memcpy(&s.block[(std::size_t(oy - oy0) * bw + (ox - ox0)) * nc], &tile[from],
                                        nc * sizeof(T));
                        }
                    DataStorage::setData(*s.plane, IRect(int(ox0), int(oy0), int(ox1), int(oy1)), s.block.data(),
                                         unsigned(bw * nc * sizeof(T)), pf);
                }
                helper.NextStep();
            }
        }
    } else {
        const tmsize_t lineBytes = TIFFScanlineSize(m_tif);
        if (lineBytes <= 0)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
        limits.checkAllocation(std::uint64_t(lineBytes), "TIFF scanline");
        const std::uint64_t perLine = std::uint64_t(w) * (separate ? 1u : spp);
        if (perLine > std::uint64_t(std::numeric_limits<unsigned>::max()) ||
            perLine * bps > std::uint64_t(lineBytes) * 8)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
        Layout raw{std::size_t(lineBytes)};
        std::vector<T> row(checkedBuffer(std::uint64_t(w) * nc, "TIFF row"), T(0));
        const std::uint32_t side = std::uint32_t(DataStorage::DataChannel::TileSide);
        for (unsigned k = 0; k < sinkCount; ++k) {
            Sink<T>& s = sinks[k];
            s.bandRows = std::min(side, s.h);
            s.band.assign(checkedBuffer(std::uint64_t(s.w) * s.bandRows * nc, "TIFF band"), T(0));
        }

        // Stores the open band of sink s into its plane.
        auto flush = [&](Sink<T>& s) {
            if (s.bandFilled == 0)
                return;
            const IRect rect(0, int(s.bandStart), int(s.w), int(s.bandStart + s.bandFilled));
            DataStorage::setData(*s.plane, rect, s.band.data(), unsigned(s.w * nc * sizeof(T)), pf);
            s.bandFilled = 0;
        };
        // Hands converted row y to every sink that takes it. Rows reach a sink
        // in increasing order. When only the samples [first, first + count)
        // of each pixel are new (separate planes), the band is first read
        // back from the plane, which holds the samples of earlier passes.
        auto deliver = [&](std::uint32_t y, unsigned first, unsigned count) {
            for (unsigned k = 0; k < sinkCount; ++k) {
                Sink<T>& s = sinks[k];
                if (y % s.d)
                    continue;
                const std::uint32_t oy = y / s.d;
                if (s.bandFilled == 0 || oy >= s.bandStart + s.bandRows) {
                    flush(s);
                    s.bandStart = oy - oy % side;
                    if (count < nc) {
                        const std::uint32_t rows = std::min(s.bandRows, s.h - s.bandStart);
                        DataStorage::getData(*s.plane, IRect(0, int(s.bandStart), int(s.w), int(s.bandStart + rows)),
                                             s.band.data(), unsigned(s.w * nc * sizeof(T)), pf);
                    }
                }
                s.bandFilled = oy - s.bandStart + 1;
                T* out = &s.band[std::size_t(oy - s.bandStart) * s.w * nc];
                if (count < nc) {
                    for (std::uint32_t ox = 0; ox < s.w; ++ox)
                        std::memcpy(&out[std::size_t(ox) * nc + first], &row[std::size_t(ox) * s.d * nc + first],
                                    count * sizeof(T));
                } else if (s.d == 1) {
                    std::memcpy(out, row.data(), std::size_t(s.w) * nc * sizeof(T));
                } else {
                    for (std::uint32_t ox = 0; ox < s.w; ++ox)
                        std::memcpy(&out[std::size_t(ox) * nc], &row[std::size_t(ox) * s.d * nc], nc * sizeof(T));
                }
            }
        };
        auto flushAll = [&] {
            for (unsigned k = 0; k < sinkCount; ++k)
                flush(sinks[k]);
        };
        auto wanted = [&](std::uint32_t y) {
            for (unsigned k = 0; k < sinkCount; ++k)
                if (y % sinks[k].d == 0)
                    return true;
            return false;
        };

        if (!separate) {
            ProgressHelper helper(progress, int(h));
            for (std::uint32_t y = 0; y < h; ++y) {
                ReadScanline(raw.Data(), y);
                if (wanted(y) && !palette && spp == nc) {
                    convertRun(raw, row.data(), std::size_t(w) * nc, nc);
                    deliver(y, 0, nc);
                } else if (wanted(y)) {
                    for (std::uint32_t x = 0; x < w; ++x) {
                        const unsigned i = unsigned(std::uint64_t(x) * spp);
                        T* out = &row[std::size_t(x) * nc];
                        if (palette) {
                            paletteColour(out, raw.PaletteIndex(i));
                            if (alpha)
                                out[3] = raw.Value(i + 1, 3);
                        } else {
                            for (unsigned s = 0; s < nc; ++s)
                                out[s] = raw.Value(i + s, s);
                        }
                    }
                    deliver(y, 0, nc);
                }
                helper.NextStep();
            }
            flushAll();
        } else {
            // One pass per stored plane, from the top each time; the rows of
            // the planes read before are kept.
            const unsigned passes = palette ? (alpha ? 2u : 1u) : nc;
            ProgressHelper helper(progress, int(std::min<std::uint64_t>(std::uint64_t(passes) * h, INT32_MAX)));
            for (unsigned pass = 0; pass < passes; ++pass) {
                for (std::uint32_t y = 0; y < h; ++y) {
                    ReadScanline(raw.Data(), y, std::uint16_t(pass));
                    if (wanted(y)) {
                        if (palette && pass == 0) {
                            for (std::uint32_t x = 0; x < w; ++x)
                                paletteColour(&row[std::size_t(x) * nc], raw.PaletteIndex(x));
                            // with alpha the colours first; the alpha pass merges
                            deliver(y, 0, alpha ? 3u : nc);
                        } else {
                            const unsigned s = palette ? 3u : pass;
                            for (std::uint32_t x = 0; x < w; ++x)
                                row[std::size_t(x) * nc + s] = raw.Value(x, s);
                            deliver(y, s, 1);
                        }
                    }
                    helper.NextStep();
                }
                flushAll();
            }
        }
    }

    if (!alpha)
        for (unsigned k = 0; k < sinkCount; ++k)
            fillAlpha<T>(*sinks[k].plane);
}

// ---------------------------------------------------------------- layout choice

namespace {

template <class L>
struct Tag {
    using type = L;
};

// Calls f(Tag<Layout>) for the sample layout of the directory, or throws.
template <class F>
void withLayout(unsigned bps, unsigned sampleFormat, unsigned photometric, ColorSpace cs, F&& f)
{
    const bool inv = photometric == PHOTOMETRIC_MINISWHITE;
    const bool lab = cs == DataStorage::csLab;
    // ICCLab: ICC's Lab encoding (version 2), L* 0..255 or 0..65280 for
    // 0..100, a* and b* unsigned with an offset of 128 (8 bits: already the
    // planes' 8-bit Lab) or 32768 (16 bits, 256 codes a unit)
    const bool iccLab = lab && photometric == PHOTOMETRIC_ICCLAB;
    const bool flt = sampleFormat == SAMPLEFORMAT_IEEEFP;
    if (iccLab && (flt || (bps != 8 && bps != 16)))
        throw unsupportedColorSpace();
    // Floating-point samples exist in 16, 24, 32 and 64 bits only: any
    // other width would be read as integers, all wrong.
    if (flt && bps != 16 && bps != 24 && bps != 32 && bps != 64)
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported sample type!"));
    // Complex samples (SampleFormat 5 and 6) and values no format defines
    // are not samples of one value: read as unsigned they would all be wrong.
    // (4, untyped data, is read as unsigned.)
    if (sampleFormat != SAMPLEFORMAT_UINT && sampleFormat != SAMPLEFORMAT_INT && !flt &&
        sampleFormat != SAMPLEFORMAT_VOID)
        throw FileFormatError(ErrorKind::Unsupported,
            QCoreApplication::translate("FileFormat", "Unsupported sample format: %1").arg(sampleFormat));
    // Signed integers (two's complement) are offset by half their range, the
    // smallest value black: 8, 16 and 32 bits. A CIELab directory's a* and b*
    // are signed by its photometric interpretation and read as such; palette
    // indices and the other widths cannot be read as signed values.
    if (sampleFormat == SAMPLEFORMAT_INT && !lab) {
        if (photometric == PHOTOMETRIC_PALETTE)
            throw FileFormatError(ErrorKind::Unsupported,
                QCoreApplication::translate("FileFormat", "Unsupported sample type: signed palette indices"));
        switch (bps) {
        case 8: return inv ? f(Tag<LoadArray8SignedInv>()) : f(Tag<LoadArray8Signed>());
        case 16: return inv ? f(Tag<LoadArray16SignedInv>()) : f(Tag<LoadArray16Signed>());
        case 32: return inv ? f(Tag<LoadArray32SignedInv>()) : f(Tag<LoadArray32Signed>());
        default:
            throw FileFormatError(ErrorKind::Unsupported,
                QCoreApplication::translate(
                    "FileFormat", "Unsupported sample type: signed integers of %1 bits")
                    .arg(bps));
        }
    }
    switch (bps) {
    case 1: return inv ? f(Tag<LoadArray1pixelInv>()) : f(Tag<LoadArray1pixel>());
    case 2: return inv ? f(Tag<LoadArray2pixelInv>()) : f(Tag<LoadArray2pixel>());
    case 3: return inv ? f(Tag<LoadArray3pixelInv>()) : f(Tag<LoadArray3pixel>());
    case 4: return inv ? f(Tag<LoadArray4pixelInv>()) : f(Tag<LoadArray4pixel>());
    case 5: return inv ? f(Tag<LoadArray5pixelInv>()) : f(Tag<LoadArray5pixel>());
    case 6: return inv ? f(Tag<LoadArray6pixelInv>()) : f(Tag<LoadArray6pixel>());
    case 8:
        if (iccLab)
            return f(Tag<LoadArray8>());
        if (lab)
            return f(Tag<LoadArray8Lab>());
        return inv ? f(Tag<LoadArray8Inv>()) : f(Tag<LoadArray8>());
    case 10: return inv ? f(Tag<LoadArray10pixelInv>()) : f(Tag<LoadArray10pixel>());
    case 12: return inv ? f(Tag<LoadArray12pixelInv>()) : f(Tag<LoadArray12pixel>());
    case 14: return inv ? f(Tag<LoadArray14pixelInv>()) : f(Tag<LoadArray14pixel>());
    case 16:
        if (flt) {
            if (lab)
                throw unsupportedColorSpace();
            return inv ? f(Tag<LoadArrayFloat16Inv>()) : f(Tag<LoadArrayFloat16>());
        }
        if (iccLab)
            return f(Tag<LoadArray16IccLab>());
        if (lab)
            return f(Tag<LoadArray16Lab>());
        return inv ? f(Tag<LoadArray16Inv>()) : f(Tag<LoadArray16>());
    case 24:
        if (flt)
            return inv ? f(Tag<LoadArrayFloat24Inv>()) : f(Tag<LoadArrayFloat24>());
        return inv ? f(Tag<LoadArray24Inv>()) : f(Tag<LoadArray24>());
    case 32:
        if (flt)
            return inv ? f(Tag<LoadArrayFloatInv>()) : f(Tag<LoadArrayFloat>());
        return inv ? f(Tag<LoadArray32Inv>()) : f(Tag<LoadArray32>());
    case 64:
        if (flt)
            return inv ? f(Tag<LoadArrayDblInv>()) : f(Tag<LoadArrayDbl>());
        return inv ? f(Tag<LoadArray64Inv>()) : f(Tag<LoadArray64>());
    default:
        throw unsupportedColorSpace();
    }
}

} // namespace

namespace {

// The colour space the directory is read into; refuses old-style JPEG, a
// compression without a codec and photometric interpretations without one.
ColorSpace readableColorSpace(TiffFileStruct& tiff)
{
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_OJPEG)
        throw FileFormatError(ErrorKind::Unsupported,
            QCoreApplication::translate("FileFormat", "Unsupported compression: %1")
                .arg("COMPRESSION_OJPEG"));
    // A compression libtiff has no codec for (JPEG 2000's 34712, a number no
    // codec knows): its strips and tiles cannot be decoded, which is not data
    // that ends.
    if (compression != COMPRESSION_NONE && !TIFFIsCODECConfigured(compression))
        throw FileFormatError(ErrorKind::Unsupported,
            QCoreApplication::translate("FileFormat", "Unsupported compression: %1").arg(compression));
    // SGILog's logarithmic luminance with chromaticity (LogLuv, the float
    // TIFF OpenCV writes) is decoded by libtiff into CIE XYZ floats, which
    // are read as sRGB (see GetColorSpace and xyzToSrgb); its luminance
    // alone (LogL) into linear luminance floats, read as grey on the grey
    // profile's curve (luminanceToGrey). LogL of another compression, which
    // libtiff has no decoder of into luminance, is refused by name.
    std::uint16_t photometric = 0;
    if (TIFFGetField(tiff.Handle(), TIFFTAG_PHOTOMETRIC, &photometric) == 1 && photometric == PHOTOMETRIC_LOGL &&
        compression != COMPRESSION_SGILOG)
        throw FileFormatError(ErrorKind::Unsupported,
            QCoreApplication::translate("FileFormat",
                "Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point "
                "colours this "
                "program does not read")
                .arg(QStringLiteral("LogL"))
                .arg(photometric)
                .arg(compression == COMPRESSION_SGILOG        ? QStringLiteral("SGILog")
                        : compression == COMPRESSION_SGILOG24 ? QStringLiteral("SGILog24")
                                                              : QString::number(compression)));
    // ITU-T T.42's Lab (ITULab), whose ranges the Decode tag sets, is not
    // read: it is refused by name.
    if (TIFFGetField(tiff.Handle(), TIFFTAG_PHOTOMETRIC, &photometric) == 1 && photometric == PHOTOMETRIC_ITULAB)
        throw FileFormatError(ErrorKind::Unsupported,
            QCoreApplication::translate("FileFormat",
                "Unsupported color space: %1 (photometric %2), pictures this program does not read")
                .arg(QStringLiteral("ITULab"))
                .arg(photometric));
    const ColorSpace cs = tiff.GetColorSpace();
    if (cs == DataStorage::csNone)
        throw unsupportedColorSpace();
    return cs;
}

} // namespace

void TiffFileStruct::ReadImage(PixelPlane& image, PixelPlane& preview, unsigned minSize, ProgressData* progress)
{
    if (m_headerOnly)
        RefuseFirstDirectory(FileFormatError(m_error.isEmpty() ? FileFormatError::readError().message() : m_error));
    const ColorSpace cs = readableColorSpace(*this);
    CountDirectoryWarnings();
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT, bps = 1, orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_ORIENTATION, &orientation);
    withLayout(bps, sampleFormat, GetPhotometric(), cs, [&](auto tag) {
        Processing<typename decltype(tag)::type>(cs, image, &preview, minSize, progress);
    });
    StraightenAssociatedAlpha(cs, image);
    StraightenAssociatedAlpha(cs, preview);
    if (logLuv(m_tif)) {
        xyzToSrgb(image);
        xyzToSrgb(preview);
    }
    if (logL(m_tif)) {
        const ProfilePtr profile = LogLProfile();
        luminanceToGrey(image, profile);
        luminanceToGrey(preview, profile);
    }
    CameraSensor::Rotate(image, orientation);
    CameraSensor::Rotate(preview, orientation);
}

void TiffFileStruct::ReadScaledImage(PixelPlane& plane, unsigned factor, unsigned defaultOrientation,
                                     ProgressData* progress)
{
    if (m_headerOnly)
        RefuseFirstDirectory(FileFormatError(m_error.isEmpty() ? FileFormatError::readError().message() : m_error));
    const ColorSpace cs = readableColorSpace(*this);
    CountDirectoryWarnings();
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT, bps = 1, orientation = 0;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_BITSPERSAMPLE, &bps);
    if (TIFFGetField(m_tif, TIFFTAG_ORIENTATION, &orientation) != 1)
        orientation = defaultOrientation <= 0xFFFFu ? static_cast<std::uint16_t>(defaultOrientation) : 0;  // none
    withLayout(bps, sampleFormat, GetPhotometric(), cs, [&](auto tag) {
        Processing<typename decltype(tag)::type>(cs, plane, nullptr, factor, progress);
    });
    StraightenAssociatedAlpha(cs, plane);
    if (logLuv(m_tif))
        xyzToSrgb(plane);
    if (logL(m_tif))
        luminanceToGrey(plane, LogLProfile());
    CameraSensor::Rotate(plane, orientation);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
