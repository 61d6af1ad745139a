// The PNG row codecs and the decoding of the image data.

#include "document/fileformat/formats/png/PngCodecs.h"

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/PlaneRows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Png {

using DataStorage::ColorSpace;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using ProfilePtr = DataStorage::PixelPlane::ProfilePtr;

void unfilter(int type, unsigned char* row, const unsigned char* prior, std::size_t n, int bpp)
{
    switch (type) {
    case 0:
        break;
    case 1:
        for (std::size_t i = std::size_t(bpp); i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
        break;
    case 2:
        for (std::size_t i = 0; i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + ((i >= std::size_t(bpp) ? row[i - bpp] : 0) + prior[i]) / 2);
        break;
    case 4:
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
            const int c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
            row[i] = static_cast<unsigned char>(row[i] + paeth(a, prior[i], c));
        }
        break;
    default:
        throw corrupt("filter type");
    }
}


Output outputOf(const PngReader& r)
{
    Output o;
    const bool gray = r.h.colorType == 0 || r.h.colorType == 4;
    o.cs = gray ? DataStorage::csGray : DataStorage::csRGB;
    o.alpha = r.h.colorType == 4 || r.h.colorType == 6 || r.hasTrns;
    o.bytes = r.h.depth == 16 ? 2 : 1;
    if (gray)
        o.order = {DataStorage::chGray};
    else
        o.order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    if (o.alpha)
        o.order.push_back(DataStorage::chAlpha);
    return o;
}

void expandRow(const PngReader& r, const Output& o, const unsigned char* in, std::uint32_t count, unsigned char* out,
               std::uint32_t outStep /* pixels between written pixels */)
{
    const int d = r.h.depth;
    const std::size_t outPixel = o.order.size() * o.bytes;
    const std::size_t step = outPixel * outStep;
    if (d < 8) {
        const int scale = 255 / ((1 << d) - 1);
        const unsigned mask = (1u << d) - 1;
        const std::size_t paletteSize = r.palette.size() / 3;
        for (std::uint32_t x = 0; x < count; ++x, out += step) {
            const std::size_t bit = std::size_t(x) * d;
            const unsigned v = (in[bit >> 3] >> (8 - d - (bit & 7))) & mask;
            if (r.h.colorType == 3) {
                if (v < paletteSize) {
                    out[0] = r.palette[3 * v];
                    out[1] = r.palette[3 * v + 1];
                    out[2] = r.palette[3 * v + 2];
                } else {
                    out[0] = out[1] = out[2] = 0;
                }
                if (o.alpha)
                    out[3] = v < r.trns.size() ? r.trns[v] : 255;
            } else {
                out[0] = static_cast<unsigned char>(v * scale);
                if (o.alpha)
                    out[1] = (v == ((unsigned(r.trns[0]) << 8 | r.trns[1]) & 0xFFFF)) ? 0 : 255;
            }
        }
        return;
    }
    const int n = r.h.channels();
    if (d == 8) {
        const std::size_t paletteSize = r.palette.size() / 3;
        for (std::uint32_t x = 0; x < count; ++x, out += step, in += n) {
            if (r.h.colorType == 3) {
                const unsigned v = in[0];
                if (v < paletteSize) {
                    out[0] = r.palette[3 * v];
                    out[1] = r.palette[3 * v + 1];
                    out[2] = r.palette[3 * v + 2];
                } else {
                    out[0] = out[1] = out[2] = 0;
                }
                if (o.alpha)
                    out[3] = v < r.trns.size() ? r.trns[v] : 255;
                continue;
            }
            std::memcpy(out, in, std::size_t(n));
            if (r.hasTrns) {
                bool match = true;
                for (int c = 0; c < n; ++c)
                    match &= in[c] == r.trns[2 * c + 1] && r.trns[2 * c] == 0;
                out[n] = match ? 0 : 255;
            }
        }
        return;
    }
    // 16 bits: big-endian in the file, native in the plane
    for (std::uint32_t x = 0; x < count; ++x, out += step, in += 2 * n) {
        std::uint16_t* o16 = reinterpret_cast<std::uint16_t*>(out);
        bool match = true;
        for (int c = 0; c < n; ++c) {
            o16[c] = std::uint16_t((in[2 * c] << 8) | in[2 * c + 1]);
            if (r.hasTrns)
                match &= in[2 * c] == r.trns[2 * c] && in[2 * c + 1] == r.trns[2 * c + 1];
        }
        if (r.hasTrns)
            o16[n] = match ? 0 : 0xFFFF;
    }
}

std::uint64_t inflatedSize(const Header& h)
{
    if (h.interlace == 0)
        return mulSaturated(h.height, h.rowBytes(h.width) + 1);
    std::uint64_t total = 0;
    for (const auto& p : kPass) {
        if (std::uint32_t(p[0]) >= h.width || std::uint32_t(p[1]) >= h.height)
            continue;
        const std::uint64_t pw = (h.width - p[0] + p[2] - 1) / p[2];
        const std::uint64_t ph = (h.height - p[1] + p[3] - 1) / p[3];
        total += mulSaturated(ph, h.rowBytes(pw) + 1);
    }
    return total;
}

void decodeImage(PngReader& r, PixelPlane& plane, ProgressData* progress)
{
    const Output o = outputOf(r);
    const ReaderLimits& limits = ReaderLimits::current();
    const std::uint32_t width = r.h.width, height = r.h.height;
    // Deflate makes at most 1032 bytes of one compressed byte: a file whose
    // remaining bytes cannot inflate to the image data ends in "image data
    // too short", so that is said before anything is allocated or decoded.
    const qint64 left = r.bytesLeft();
    if (left >= 0 && inflatedSize(r.h) / 1032 > std::uint64_t(left) + 1024)
        throw corrupt("image data too short");
    const int bpp = std::max(1, r.h.channels() * r.h.depth / 8);
    const std::uint64_t rowBytes = r.h.rowBytes(width);
    limits.checkAllocation(2 * (rowBytes + 1), "PNG row");
    plane = PixelPlane(DataStorage::ChannelSet::standardChannels(o.cs, o.alpha),
                       o.bytes == 2 ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_u8,
                       ISize(int(width), int(height)), ProfilePtr());
    std::vector<unsigned char> raw(rowBytes + 1), prior(rowBytes + 1);
    ProgressHelper helper(progress, int(height));
    if (r.h.interlace == 0) {
        PlaneRowWriter writer(plane, o.order, o.bytes);
        for (std::uint32_t y = 0; y < height; ++y) {
            r.inflateInto(raw.data(), rowBytes + 1);
            unfilter(raw[0], raw.data() + 1, prior.data() + 1, rowBytes, bpp);
            expandRow(r, o, raw.data() + 1, width, writer.row(), 1);
            writer.commit();
            std::swap(raw, prior);
            helper.NextStep();
        }
        return;
    }
    const std::uint64_t imageBytes = mulSaturated(mulSaturated(width, height), o.order.size() * o.bytes);
    limits.checkAllocation(imageBytes, "PNG interlaced image");
    std::vector<unsigned char> image(imageBytes);
    const std::size_t outPixel = o.order.size() * o.bytes;
    for (const auto& p : kPass) {
        if (std::uint32_t(p[0]) >= width || std::uint32_t(p[1]) >= height)
            continue;
        const std::uint32_t pw = (width - p[0] + p[2] - 1) / p[2];
        const std::uint32_t ph = (height - p[1] + p[3] - 1) / p[3];
        const std::uint64_t pb = r.h.rowBytes(pw);
        std::fill(prior.begin(), prior.end(), 0);
        for (std::uint32_t py = 0; py < ph; ++py) {
            r.inflateInto(raw.data(), pb + 1);
            unfilter(raw[0], raw.data() + 1, prior.data() + 1, pb, bpp);
            const std::uint64_t y = p[1] + std::uint64_t(py) * p[3];
            expandRow(r, o, raw.data() + 1, pw, image.data() + (y * width + p[0]) * outPixel, p[2]);
            std::swap(raw, prior);
        }
    }
    PlaneRowWriter writer(plane, o.order, o.bytes);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::memcpy(writer.row(), image.data() + std::size_t(y) * width * outPixel, std::size_t(width) * outPixel);
        writer.commit();
        helper.NextStep();
    }
}

void filterRow(const unsigned char* row, const unsigned char* prior, std::size_t n, int bpp, unsigned char* out)
{
    static thread_local std::vector<unsigned char> trial;
    trial.resize(n);
    std::uint64_t best = ~0ull;
    for (int type = 0; type < 5; ++type) {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
            const int b = prior[i];
            const int c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
            int p;
            switch (type) {
            case 0: p = 0; break;
            case 1: p = a; break;
            case 2: p = b; break;
            case 3: p = (a + b) / 2; break;
            default: p = paeth(a, b, c);
            }
            const unsigned char v = static_cast<unsigned char>(row[i] - p);
            trial[i] = v;
            sum += v < 128 ? v : 256 - v;
        }
        if (sum < best) {
            best = sum;
            out[0] = static_cast<unsigned char>(type);
            std::memcpy(out + 1, trial.data(), n);
        }
    }
}

} // namespace Png
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
