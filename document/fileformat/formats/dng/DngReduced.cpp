// The reduced read of a DNG raw image for thumbnails: strips and tiles
// decoded in parallel straight into a plane of half the height and a
// half (or a quarter) of the width, one block of sites per pixel, and the
// development stages without demosaicing on it.

#include "document/fileformat/formats/dng/DngFileStruct.h"

#include "base/ThreadPool.h"
#include "datastorage/ChannelSet.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/raw/RowBands.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::Channel;
using DataStorage::PixelPlane;

namespace {

// Output pixels of one block row: N planar channels of w pixels each.
struct BlockRow {
    std::vector<unsigned short> v;
    std::vector<unsigned char> set; // channels written, one bit each
    void reset(std::size_t w, int n)
    {
        v.assign(w * std::size_t(n), 0);
        set.assign(w, 0);
    }
};

} // namespace

template <int N, class Colour, int R>
void DngFileStruct::ReadReducedImage(PixelPlane& plane, const DataStorage::ChannelSet& channels,
                                     DataStorage::ProgressData* progress)
{
    const Colour colour(CFAPattern);
    const unsigned W = Width, TW = TileWidth, AW = RawWidth, L = LeftMargin, S = SamplesPerPixel;
    const unsigned TL = TileLength, Tp = TopMargin, AH = RawHeight;
    const bool tiled = TW && TL;
    const unsigned OW = tiled ? (AW / TW) * (TW / R) + (AW % TW) / R : AW / R;
    const unsigned OH = tiled && TL % 2 ? (AH / TL) * (TL / 2) + (AH % TL) / 2 : AH / 2;

    {
        PixelPlane result(channels, DataStorage::ChannelType_u16, ISize(int(OW), int(OH)), PixelPlane::ProfilePtr());
        plane.swap(result);
    }
    const std::vector<Channel> ids = RawDetail::colourChannels(plane);
    if (ids.size() != std::size_t(N))
        throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    if (OW == 0 || OH == 0)
        return;

    const StoredPieces stored = readStoredPieces(progress);
    // One step per tile (dropped ones too), or per output row.
    const ProgressHelper steps(
        progress, tiled ? int(std::min<std::uint64_t>(std::uint64_t(Height / TL + 1) * (W / TW + 1), INT_MAX)) : int(OH));
    auto countStep = [progress] {
        if (progress)
            progress->incStep();
    };
    // The output, planar: channel c of pixel (k, q) at c * OW * OH + q * OW + k.
    const std::size_t area = std::size_t(OW) * OH;
    std::vector<unsigned short> out(area * N, 0);

    // A site's sample less its black deltas and what the site's own black
    // has above its colour's (0 below them; deltas of coordinates outside
    // the vectors or the active area count 0).
    // Two samples per pixel: the two unfolded sites of a pixel of the file
    // share that pixel's horizontal delta.
    const bool dual = DualSample;
    auto value = [&](unsigned short sample, long long ax, long long ay) {
        const long long hx = dual && ax >= 0 ? ax / 2 : ax;
        const int dh = hx >= 0 && hx <= INT_MAX ? int(deltaH(unsigned(hx))) : 0;
        const int dv = ay >= 0 && ay <= INT_MAX ? int(deltaV(unsigned(ay))) : 0;
        const bool inside = ax >= 0 && ax <= INT_MAX && ay >= 0 && ay <= INT_MAX;
        const int own = inside ? int(SiteBlackAt(unsigned(ax), unsigned(ay))) : 0;
        const int d = int(levelOf(sample)) - (dh + dv + own);
        return static_cast<unsigned short>(d < 0 ? 0 : (d > 65535 ? 65535 : d));
    };
    // One row of a two-row block into a block pixel: sample 0 of the left
    // and right sites, then the further samples site by site.
    // Two samples per pixel (unfolded into two sites side by side): the
    // block's right site is the next pixel's first sample.
    const unsigned step = DualSample ? 2 : 1;
    auto storeRow = [&](unsigned short* pixel, unsigned char& set, std::size_t stride, const unsigned short* left,
                        bool haveRight, long long ax, long long ay) {
        auto put = [&](const unsigned short* site, long long x, unsigned c) {
            const unsigned ch = colour(unsigned(x), unsigned(ay), static_cast<unsigned char>(c));
            if (ch < unsigned(N)) {
                pixel[std::size_t(ch) * stride] = value(site[c], x, ay);
                set = static_cast<unsigned char>(set | (1u << ch));
            }
        };
        put(left, ax, 0);
        if (haveRight)
            put(left + step * S, ax + step, 0);
        if (S > 2)
            for (unsigned c = 1; c < S; ++c) {
                put(left, ax, c);
                if (haveRight)
                    put(left + step * S, ax + step, c);
            }
    };

    std::atomic<bool> failed{false};
    std::atomic<bool> stop{false};
    std::mutex lock;

    if (tiled) {
        const unsigned across = (W + TW - 1) / TW;
        const unsigned down = (Height + TL - 1) / TL;
        const long long TL2 = TL / 2, TWR = TW / R;
        parallelFor(int(across * down), [&](int index) {
            if (failed.load(std::memory_order_relaxed) || stop.load(std::memory_order_relaxed))
                return;
            if (progress && progress->canceled()) {
                stop.store(true);
                return;
            }
            const unsigned i = unsigned(index) % across, j = unsigned(index) / across;
            const long long x0 = (long long)i * TW, y0 = (long long)j * TL;
            struct Step {
                decltype(countStep)& s;
                ~Step() { s(); }
            } counted{countStep};
            if (y0 + TL <= Tp || x0 + TW <= L)
                return; // wholly in the top or left margin
            const long long B = (long long)j * TL2 + ((long long)TL - (long long)Tp) / 2 - TL2;
            const long long r0 = B < 0 ? (long long)Tp - y0 : 0;
            const long long q0 = std::max(B, 0LL), q1 = std::min((long long)OH, B + TL2);
            const long long D = (long long)i * TWR - (long long)(L / R);
            const long long c0 = D < 0 ? (long long)L - x0 : 0;
            const long long k0 = std::max(D, 0LL), k1 = std::min((long long)OW, D + TWR);
            if (q0 >= q1 || k0 >= k1)
                return;
            // Decode the tile.
            std::unique_ptr<Codecs::RawCodec> codec = makeCodec();
            const unsigned char* bytes = stored.data(std::size_t(index));
            const std::size_t size = stored.size(std::size_t(index));
            const int rowSamples = int(TW * S);
            expectFrame(*codec, unsigned(rowSamples), TL);
            std::vector<unsigned short> tile(std::size_t(TW) * TL * S, 0);
            const bool ok0 = codec->Reset(bytes, size);
            bool ok = ok0 && FrameFits(*codec, unsigned(rowSamples), TL);
            for (unsigned r = 0; ok && r < TL; ++r)
                ok = codec->DecodeRow(tile.data() + std::size_t(r) * rowSamples, rowSamples) == rowSamples;
            if (!ok) {
                failed.store(true);
                return;
            }
            const long long rows = q1 - q0, cols = k1 - k0;
            std::vector<unsigned short> block(std::size_t(rows * cols) * N, 0);
            std::vector<unsigned char> set(std::size_t(rows * cols), 0);
            const std::size_t stride = std::size_t(rows * cols);
            for (long long r = 0; r < rows; ++r)
                for (long long k = 0; k < cols; ++k) {
                    // Block (r, k) of the rectangle: output (k0 + k, q0 + r).
                    const long long tc = c0 + R * k, tr = r0 + 2 * r;
                    unsigned short* pixel = block.data() + std::size_t(r * cols + k);
                    for (long long dy = 0; dy < 2; ++dy) {
                        const long long row = tr + dy;
                        if (row >= TL || tc >= TW)
                            continue; // never outside the tile
                        const unsigned short* left = tile.data() + (std::size_t(row) * TW + std::size_t(tc)) * S;
                        storeRow(pixel, set[std::size_t(r * cols + k)], stride, left, tc + step < TW,
                                 x0 + tc - (long long)L, y0 + row - (long long)Tp);
                    }
                }
            for (int c = 0; c < N; ++c)
                for (long long r = 0; r < rows; ++r)
                    std::copy_n(block.begin() + std::ptrdiff_t(std::size_t(c) * stride + std::size_t(r * cols)),
                                cols, out.begin() + std::ptrdiff_t(std::size_t(c) * area +
                                                                   std::size_t(q0 + r) * OW + std::size_t(k0)));
        });
        if (stop.load())
            throw FileFormatError::canceled();
        if (failed.load())
            throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Read error!"));
    } else {
        // Strips: every piece decodes its rows in order; a block whose two
        // rows lie in one strip is stored directly, a block split between
        // two strips is kept aside and put together afterwards (upper row,
        // then lower row, as in one pass).
        const unsigned pieces = (Height + RowsPerStrip - 1) / RowsPerStrip;
        const bool staggered = CFALayout == 2;
        std::vector<std::pair<unsigned, BlockRow>> upperParts, lowerParts; // by output row
        unsigned firstFailure = UINT_MAX; // stored row of the first failure
        // Pieces of work: every strip, and an uncompressed strip cut into
        // runs of 64 rows (its rows start at known bytes), so that a file of
        // one strip is read on all cores too; a block split between two
        // runs is put together as one split between strips.
        struct Piece {
            unsigned stored;
            std::size_t offset;
            unsigned y0, rows;
        };
        std::vector<Piece> work;
        for (unsigned index = 0; index < pieces; ++index) {
            const unsigned y0 = index * RowsPerStrip;
            const unsigned rows = std::min(RowsPerStrip, Height - y0);
            if (Compression == 1 && rows > 64) {
                const std::size_t rowBytes = (std::size_t(W) * S * BitsPerSample + 7) / 8;
                for (unsigned r = 0; r < rows; r += 64)
                    work.push_back({index, std::size_t(r) * rowBytes, y0 + r, std::min(64u, rows - r)});
            } else {
                work.push_back({index, 0, y0, rows});
            }
        }
        parallelFor(int(work.size()), [&](int k) {
            if (stop.load(std::memory_order_relaxed))
                return;
            if (progress && progress->canceled()) {
                stop.store(true);
                return;
            }
            const Piece& piece = work[std::size_t(k)];
            const unsigned y0 = piece.y0;
            const unsigned rows = piece.rows;
            if (y0 + rows <= Tp || y0 >= Tp + 2 * OH)
                return; // margin rows only (still read in one pass; here skipped)
            std::unique_ptr<Codecs::RawCodec> codec = makeCodec();
            const unsigned char* bytes = stored.data(piece.stored);
            const std::size_t size = stored.size(piece.stored);
            const std::size_t offset = std::min(piece.offset, size);
            const int rowSamples = int(W * S);
            expectFrame(*codec, unsigned(rowSamples), rows);
            std::vector<unsigned short> row(std::size_t(rowSamples), 0);
            bool ok = codec->Reset(bytes + offset, size - offset) &&
                      FrameFits(*codec, unsigned(rowSamples), rows);
            BlockRow pending; // an upper row whose lower one is in the next strip
            std::vector<std::pair<unsigned, BlockRow>> myUpper, myLower;
            BlockRow current;
            for (unsigned r = 0; r < rows; ++r) {
                const unsigned y = y0 + r;
                if (!ok || codec->DecodeRow(row.data(), rowSamples) != rowSamples) {
                    std::lock_guard<std::mutex> guard(lock);
                    firstFailure = std::min(firstFailure, y);
                    return;
                }
                if (y < Tp || y >= Tp + 2 * OH)
                    continue;
                const unsigned ay = y - Tp, q = ay / 2;
                const bool upper = ay % 2 == 0;
                if (upper) {
                    // Cancellation is asked at every output row, as the
                    // full read asks at every row.
                    if (stop.load(std::memory_order_relaxed) || (progress && progress->canceled())) {
                        stop.store(true);
                        return;
                    }
                    countStep();
                }
                if (staggered && !upper)
                    continue;
                BlockRow part;
                part.reset(OW, N);
                for (unsigned k = 0; k < OW; ++k) {
                    const unsigned ax = R * k;
                    unsigned short* pixel = part.v.data() + k;
                    if (staggered) {
                        for (unsigned c = 0; c < S; ++c)
                            for (unsigned d = 0; d < 4; ++d) {
                                const unsigned x = ax + d;
                                if (L + x >= W)
                                    continue;
                                const unsigned ch = colour(x, ay, static_cast<unsigned char>(c));
                                if (ch < unsigned(N)) {
                                    pixel[std::size_t(ch) * OW] =
                                        value(row[std::size_t(L + x) * S + c], x, ay);
                                    part.set[k] = static_cast<unsigned char>(part.set[k] | (1u << ch));
                                }
                            }
                    } else {
                        storeRow(pixel, part.set[k], OW, row.data() + std::size_t(L + ax) * S, L + ax + step < W, ax,
                                 ay);
                    }
                }
                const bool whole = staggered || (upper ? r + 1 < rows : r > 0);
                if (!whole) {
                    (upper ? myUpper : myLower).emplace_back(q, std::move(part));
                    continue;
                }
                if (upper && !staggered) {
                    current = std::move(part);
                    continue;
                }
                // The block row is complete: the lower row over the upper.
                BlockRow& done = staggered ? part : current;
                if (!staggered)
                    for (unsigned k = 0; k < OW; ++k)
                        for (int c = 0; c < N; ++c)
                            if (part.set[k] & (1u << c))
                                done.v[std::size_t(c) * OW + k] = part.v[std::size_t(c) * OW + k];
                for (int c = 0; c < N; ++c)
                    std::copy_n(done.v.begin() + std::ptrdiff_t(std::size_t(c) * OW), OW,
                                out.begin() + std::ptrdiff_t(std::size_t(c) * area + std::size_t(q) * OW));
            }
            std::lock_guard<std::mutex> guard(lock);
            for (auto& p : myUpper)
                upperParts.push_back(std::move(p));
            for (auto& p : myLower)
                lowerParts.push_back(std::move(p));
        });
        if (stop.load())
            throw FileFormatError::canceled();
        // Blocks split between strips.
        for (const auto& up : upperParts)
            for (int c = 0; c < N; ++c)
                for (unsigned k = 0; k < OW; ++k)
                    out[std::size_t(c) * area + std::size_t(up.first) * OW + k] =
                        (up.second.set[k] & (1u << c)) ? up.second.v[std::size_t(c) * OW + k] : 0;
        for (const auto& low : lowerParts)
            for (int c = 0; c < N; ++c)
                for (unsigned k = 0; k < OW; ++k)
                    if (low.second.set[k] & (1u << c))
                        out[std::size_t(c) * area + std::size_t(low.first) * OW + k] =
                            low.second.v[std::size_t(c) * OW + k];
        // Data that ends early leaves the rows from there on 0, as a read
        // in one pass stops there (a split block needs both its rows).
        if (firstFailure != UINT_MAX) {
            const unsigned from = firstFailure < Tp ? 0 : (firstFailure - Tp) / 2;
            for (int c = 0; c < N; ++c)
                std::fill(out.begin() + std::ptrdiff_t(std::size_t(c) * area + std::size_t(std::min(from, OH)) * OW),
                          out.begin() + std::ptrdiff_t(std::size_t(c + 1) * area), 0);
        }
    }
    for (int c = 0; c < N; ++c)
        DataStorage::setData(*plane.channelWriteOnly(ids[std::size_t(c)]), IRect(0, 0, int(OW), int(OH)),
                             out.data() + std::size_t(c) * area, unsigned(OW * sizeof(unsigned short)));
}

template void DngFileStruct::ReadReducedImage<3, SensorColor3, 2>(PixelPlane&, const DataStorage::ChannelSet&,
                                                                   DataStorage::ProgressData*);
template void DngFileStruct::ReadReducedImage<4, SensorColor4, 2>(PixelPlane&, const DataStorage::ChannelSet&,
                                                                   DataStorage::ProgressData*);
template void DngFileStruct::ReadReducedImage<4, SensorColor, 2>(PixelPlane&, const DataStorage::ChannelSet&,
                                                                  DataStorage::ProgressData*);
template void DngFileStruct::ReadReducedImage<1, SensorColor3, 2>(PixelPlane&, const DataStorage::ChannelSet&,
                                                                   DataStorage::ProgressData*);
template void DngFileStruct::ReadReducedImage<3, SensorColor, 2>(PixelPlane&, const DataStorage::ChannelSet&,
                                                                  DataStorage::ProgressData*);
template void DngFileStruct::ReadReducedImage<3, SensorColor2, 4>(PixelPlane&, const DataStorage::ChannelSet&,
                                                                   DataStorage::ProgressData*);
template void DngFileStruct::ReadReducedImage<3, SensorColor6x6, 2>(PixelPlane&, const DataStorage::ChannelSet&,
                                                                     DataStorage::ProgressData*);
template void DngFileStruct::ReadReducedImage<3, SensorColorEXR, 4>(PixelPlane&, const DataStorage::ChannelSet&,
                                                                     DataStorage::ProgressData*);

void DngFileStruct::finishReduced(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    // Linearize, FindWhiteLevelPerPixel, PreTransform, SetWhiteBalance,
    // Transform and SetToneCurve with the same arithmetic: the histograms
    // from the 16-bit values through the linearization, each value through
    // its colour's table, then the finishing product and curve.
    const std::vector<Channel> ids = RawDetail::colourChannels(plane);
    const int w = plane.width(), h = plane.height();
    const DataStorage::DataChannel* in[3];
    for (int k = 0; k < 3; ++k) {
        in[k] = plane.channelReadOnly(ids[std::size_t(k)]);
        if (!in[k] || in[k]->type() != DataStorage::ChannelType_u16)
            throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    }
    std::vector<std::vector<unsigned>> raw(3, std::vector<unsigned>(65536, 0));
    std::mutex lock;
    RawDetail::forBands(h, progress, [&](int y0, int y1) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<unsigned short> v(n);
        std::vector<std::vector<unsigned>> local(3, std::vector<unsigned>(65536, 0));
        for (int k = 0; k < 3; ++k) {
            RawDetail::readRows(*in[k], w, y0, y1, v.data());
            for (std::size_t i = 0; i < n; ++i)
                ++local[std::size_t(k)][v[i]];
        }
        std::lock_guard<std::mutex> guard(lock);
        for (int k = 0; k < 3; ++k)
            for (std::size_t i = 0; i < 65536; ++i)
                raw[std::size_t(k)][i] += local[std::size_t(k)][i];
    });
    std::vector<float> lut[3];
    tablesFromRawHistograms(raw, lut);
    const RgbFinish finish(CameraToPCS, ToneCurve);
    PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                      DataStorage::ChannelType_u16, plane.size(), PixelPlane::ProfilePtr());
    DataStorage::DataChannel* out[3] = {result.channelWriteOnly(DataStorage::chRed),
                                        result.channelWriteOnly(DataStorage::chGreen),
                                        result.channelWriteOnly(DataStorage::chBlue)};
    RawDetail::forBands(h, progress, [&](int y0, int y1) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<unsigned short> v(n), o(n * 3);
        std::vector<float> f(n * 3);
        for (int k = 0; k < 3; ++k) {
            RawDetail::readRows(*in[k], w, y0, y1, v.data());
            const float* table = lut[k].data();
            float* to = f.data() + n * std::size_t(k);
            for (std::size_t i = 0; i < n; ++i)
                to[i] = table[v[i]];
        }
        const float* const rgb[3] = {f.data(), f.data() + n, f.data() + 2 * n};
        unsigned short* const to[3] = {o.data(), o.data() + n, o.data() + 2 * n};
        finish(rgb, to, n);
        for (int k = 0; k < 3; ++k)
            RawDetail::writeRows(*out[k], w, y0, y1, to[k]);
    });
    plane.swap(result);
}

void DngFileStruct::DevelopReduced(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    using DataStorage::ChannelSet;
    const Channel rgbIds[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha,
                              DataStorage::chEnd};
    const Channel gcmyIds[] = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                               DataStorage::chYellow, DataStorage::chAlpha, DataStorage::chEnd};
    const Channel greyIds[] = {DataStorage::chGray, DataStorage::chAlpha, DataStorage::chEnd};
    const ChannelSet rgb(rgbIds), gcmy(gcmyIds), grey(greyIds);
    if (SamplesPerPixel == 3)
        ReadReducedImage<3, SensorColor3, 2>(plane, rgb, progress);
    else if (SamplesPerPixel == 4)
        ReadReducedImage<4, SensorColor4, 2>(plane, gcmy, progress);
    else if (FourColor)
        ReadReducedImage<4, SensorColor, 2>(plane, gcmy, progress);
    else if (NoColorMatrix)
        ReadReducedImage<1, SensorColor3, 2>(plane, grey, progress);
    else if (DualSample)
        ReadReducedImage<3, SensorColorEXR, 4>(plane, rgb, progress); // two pixels of first samples

    else if (CFALayout == 2)
        ReadReducedImage<3, SensorColor2, 4>(plane, rgb, progress);
    else if (MosaicType == 4)
        ReadReducedImage<3, SensorColor6x6, 2>(plane, rgb, progress); // each site in its own colour
    else
        ReadReducedImage<3, SensorColor, 2>(plane, rgb, progress);
    // The opcode lists' areas and planes are in sensor coordinates: they
    // map onto the reduced pixels of a linear image only.
    const bool linear = MosaicType == 0;
    if (linear && !OpcodeList1.empty()) {
        const std::vector<Channel> ids = RawDetail::colourChannels(plane);
        const int w = plane.width(), h = plane.height();
        std::vector<unsigned short> v(std::size_t(w) * h * ids.size());
        std::vector<unsigned short> one(std::size_t(w) * h);
        // The opcodes' planes are the file's (planes 1 and 2 of a
        // four-colour camera are the third and second channels).
        static const std::size_t gcmy[4] = {0, 2, 1, 3};
        const bool exchange = FourColor && ids.size() == 4;
        for (std::size_t c = 0; c < ids.size(); ++c) {
            DataStorage::getData(*plane.channelReadOnly(ids[c]), IRect(0, 0, w, h), one.data(),
                                 unsigned(w * sizeof(unsigned short)));
            const std::size_t p = exchange ? gcmy[c] : c;
            for (std::size_t i = 0; i < one.size(); ++i)
                v[i * ids.size() + p] = one[i];
        }
        ApplyOpcodes(OpcodeList1, v.data(), unsigned(w), unsigned(h), unsigned(ids.size()), WhiteLevel);
        for (std::size_t c = 0; c < ids.size(); ++c) {
            const std::size_t p = exchange ? gcmy[c] : c;
            for (std::size_t i = 0; i < one.size(); ++i)
                one[i] = v[i * ids.size() + p];
            DataStorage::setData(*plane.channelWriteOnly(ids[c]), IRect(0, 0, w, h), one.data(),
                                 unsigned(w * sizeof(unsigned short)));
        }
    }
    // (Alpha joins after the tone curve.)
    if (plane.hasChannel(DataStorage::chAlpha))
        plane.dropChannel(DataStorage::chAlpha);
    // Red, green and blue with nothing between the white balance and the
    // tone curve but the turn (no opcode list, no profile map): one pass.
    if (RawDetail::colourChannels(plane).size() == 3 && !NoColorMatrix && ProfileHueSatMapData1.empty() &&
        HueSatMap.empty() && ProfileLookTableData.empty() &&
        (!linear || (OpcodeList2.empty() && OpcodeList3.empty()))) {
        finishReduced(plane, progress);
        CameraSensor::Rotate(plane, Orientation);
    } else {
        Linearize(plane, progress);
        if (linear)
            ApplyOpcodeList(plane, OpcodeList2, false);
        FindWhiteLevelPerPixel(plane);
        PreTransform();
        if (!NoColorMatrix)
            CameraSensor::SetWhiteBalance(plane, WhiteBalance, progress);
        if (linear)
            ApplyOpcodeList(plane, OpcodeList3, false);
        CameraSensor::Rotate(plane, Orientation);
        Transform(plane);
        if (plane.hasChannel(DataStorage::chAlpha))
            plane.dropChannel(DataStorage::chAlpha);
        CameraSensor::SetToneCurve(plane, ToneCurve, progress);
    }
    plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
    const unsigned short opaque = 65535;
    plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
