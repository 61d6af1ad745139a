// The RAF sensor readers: the row codec, the frame cursor and the five
// layouts' readers.
//
// A reader gathers the samples of the whole plane into one mosaic of
// Width x Height 16-bit values (one per pixel, in the pixel's filter
// colour), counting the histograms as it places them; the mosaic then
// goes into the red, green and blue channels of the new plane band by
// band (the other two colours of each pixel 0). Rows never read stay 0.

#include "document/fileformat/formats/raf/RafFileStruct.h"
#include "document/fileformat/formats/raf/RafTags.h"

#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/raw/RowBands.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"

#include <algorithm>
#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;

namespace {

struct OrderScope {
    OrderScope(BaseReadWrite& s, unsigned short order) : stream(s), saved(s.byteOrder) { s.byteOrder = order; }
    ~OrderScope() { stream.byteOrder = saved; }
    BaseReadWrite& stream;
    unsigned short saved;
};

} // namespace

void RafFileStruct::SetCodec()
{
    using Codecs::StreamPackedCodec;
    const bool bigEndian = RawByteOrder != 0x4949;
    if (Packed && BitsPerSample == 12) {
        m_codec = PackedOrder ? CodecKind::Packed12R : CodecKind::Packed12;
        m_rowCodec.reset(new StreamPackedCodec(
            PackedOrder ? StreamPackedCodec::Packed12BitR : StreamPackedCodec::Packed12Bit, bigEndian));
    } else if (RowPairs && DirectoryOffset2 != 0) {
        m_codec = CodecKind::Fuji;
        m_rowCodec.reset(new StreamPackedCodec(StreamPackedCodec::Fuji, bigEndian));
    } else if (!m_rowCodec) {
        m_codec = CodecKind::Plain;
        m_rowCodec.reset(new Codecs::PackedCodec(16, bigEndian));
    }
}

unsigned long long RafFileStruct::frameBytes() const
{
    const std::uint64_t samples = std::uint64_t(RawWidth()) * RowsPerStrip;
    switch (m_codec) {
    case CodecKind::Packed12:
    case CodecKind::Packed12R:
        return (samples * 12 + 31) / 32 * 4;
    case CodecKind::Fuji:
        return samples * 4;
    case CodecKind::Plain:
    default:
        return samples * 2;
    }
}

bool RafFileStruct::loadFrame(unsigned offset)
{
    const std::uint64_t size = Size();
    if (!m_rowCodec || offset >= size || !Seek(offset))
        return false;
    // A frame whose rows (its margins' too) run past the end of the file:
    // the file ends before the image is complete, refused whole (camera
    // files are developed whole or not at all), even where the rows cut
    // are margins the picture does not show.
    if (frameBytes() > size - offset) {
        // (The first block's own length, where the block lies wholly inside
        // the file: a frame that runs past it there is no file cut short
        // but a depth or packing the block does not hold, named; a missing
        // depth (14 bits) or packing (16-bit words) first.)
        const std::uint64_t blockEnd = std::uint64_t(RawBlock) + RawBlockLength;
        if (RawBlockLength > 0 && blockEnd <= size && offset >= RawBlock && offset < blockEnd) {
            const std::uint64_t needed = std::uint64_t(offset - RawBlock) + frameBytes();
            const char* missing = !PackingGiven ? RafTags::FujiIfd::Packed.name
                                  : !DepthGiven ? RafTags::FujiIfd::BitsPerSample.name
                                                : nullptr;
            throw CameraRaw::FrameOutsideBlock(missing, RafTags::Header::CFALength.name, RawBlockLength, RawWidth(),
                                               RowsPerStrip, needed);
        }
        throw FileFormatError::readError();
    }
    const std::uint64_t n = frameBytes();
    ReaderLimits::current().checkAllocation(n, "RAF raw frame");
    m_frame.resize(std::size_t(n));
    const long long got = n ? ReadBuffer(m_frame.data(), (long long)n) : 0;
    if (got < 0)
        return false;
    m_frame.resize(std::size_t(got));
    return m_rowCodec->Reset(m_frame.data(), m_frame.size());
}

bool RafFileStruct::ReadScanline(unsigned short* buffer, unsigned int count)
{
    if (StripRow >= RowsPerStrip) {
        StripRow = 0;
        // The bound is tested before the list is read.
        if (StripIndex >= StripOffsets.size())
            return false;
        const unsigned offset = StripOffsets[StripIndex++];
        if (!loadFrame(offset))
            return false;
    }
    if (!m_rowCodec)
        return false;
    const int got = m_rowCodec->DecodeRow(buffer, int(count));
    ++StripRow;
    if (got != int(count))
        return false;
    // Every decoded sample, the margins' too (the stream's damage even
    // where the picture comes out whole).
    CountBeyondDepth(buffer, count, BitsPerSample);
    return true;
}

void RafFileStruct::ReleaseFrame()
{
    std::vector<unsigned char>().swap(m_frame);
    if (m_rowCodec)
        m_rowCodec->Reset(nullptr, 0);
}

void RafFileStruct::finishStatistics(unsigned long long total)
{
    // The readers' totals are the full plane's, whatever was read.
    if (BlackLevel.empty()) {
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[0], unsigned(total / 4))));
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[1], unsigned(total / 2))));
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[2], unsigned(total / 4))));
    }
    AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
}

namespace {

// The mosaic of one read: samples by pixel, then written to the plane.
struct Mosaic {
    Mosaic(unsigned w, unsigned h) : width(w), height(h), samples(std::size_t(w) * h, 0)
    {
        ReaderLimits::current().checkAllocation(std::uint64_t(w) * h * 2, "RAF mosaic");
    }
    unsigned short* row(unsigned y) { return samples.data() + std::size_t(y) * width; }
    unsigned width, height;
    std::vector<unsigned short> samples;
};

// Writes the mosaic into the plane's colour channels, each sample in its
// lookup colour (above 2 counted as 2), the other two 0.
template <class Lookup>
void writeMosaic(PixelPlane& plane, const Mosaic& m, const Lookup& lookup)
{
    DataStorage::DataChannel* channels[3] = {plane.channelWriteOnly(DataStorage::chRed),
                                             plane.channelWriteOnly(DataStorage::chGreen),
                                             plane.channelWriteOnly(DataStorage::chBlue)};
    RawDetail::forBands(int(m.height), nullptr, [&](int y0, int y1) {
        const std::size_t n = std::size_t(m.width) * std::size_t(y1 - y0);
        std::vector<unsigned short> rows[3] = {std::vector<unsigned short>(n, 0), std::vector<unsigned short>(n, 0),
                                               std::vector<unsigned short>(n, 0)};
        for (int y = y0; y < y1; ++y) {
            const unsigned short* in = m.samples.data() + std::size_t(y) * m.width;
            const std::size_t base = std::size_t(y - y0) * m.width;
            for (unsigned x = 0; x < m.width; ++x)
                rows[std::min<unsigned>(lookup(x, unsigned(y)), 2u)][base + x] = in[x];
        }
        for (int k = 0; k < 3; ++k)
            DataStorage::setData(*channels[k], IRect(0, y0, int(m.width), y1), rows[k].data(),
                                 unsigned(m.width * sizeof(unsigned short)));
    });
}

PixelPlane newMosaicPlane(unsigned w, unsigned h)
{
    return PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                      DataStorage::ChannelType_u16, ISize(int(w), int(h)), PixelPlane::ProfilePtr());
}

} // namespace

// The frame shared by the five readers: `rows` reads the plane rows into
// the mosaic through `place(x, y, v)` and answers whether the top margin
// was passed (false: nothing more is done).
template <class Lookup, class Rows>
static void readFrame(RafFileStruct& s, PixelPlane& plane, DataStorage::ProgressData* progress, int steps,
                      unsigned long long total, Rows rows)
{
    {
        PixelPlane fresh = newMosaicPlane(s.Width, s.Height);
        plane.swap(fresh);
    }
    const Lookup lookup(s.CFAPattern);
    s.Histograms.assign(3, std::vector<unsigned>(65536, 0));
    Mosaic mosaic(s.Width, s.Height);
    bool passed;
    {
        OrderScope order(s, s.RawByteOrder);
        ProgressHelper helper(progress, steps);
        unsigned* hist[3] = {s.Histograms[0].data(), s.Histograms[1].data(), s.Histograms[2].data()};
        // Every sample of the picture passes here once, as decoded (its
        // row counted by ReadScanline).
        auto place = [&](unsigned x, unsigned y, unsigned short v) {
            const unsigned c = std::min<unsigned>(lookup(x, y), 2u);
            ++hist[c][v];
            mosaic.row(y)[x] = v;
        };
        passed = rows(mosaic, place, helper);
    }
    s.ReleaseFrame();
    writeMosaic(plane, mosaic, lookup);
    if (passed)
        s.finishStatistics(total);
}

namespace {

// Skips `n` raw rows; false when one cannot be read.
bool skipRows(RafFileStruct& s, std::vector<unsigned short>& raw, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        if (!s.ReadScanline(raw.data(), s.RawWidth()))
            return false;
    return true;
}

// The rows of the frame below the `read` ones, decoded only for
// ReadScanline to count their samples beyond the depth: the picture does
// not need them, so a frame that ends or fails among them is not said.
void countRowsBelow(RafFileStruct& s, std::vector<unsigned short>& raw, unsigned read)
{
    for (unsigned y = read; y < s.RawHeight(); ++y)
        if (!s.ReadScanline(raw.data(), s.RawWidth()))
            return;
}

} // namespace

template <class Lookup>
static void readSingleRows(RafFileStruct& s, PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const unsigned long long total = std::uint64_t(s.Width) * s.Height;
    readFrame<Lookup>(s, plane, progress, int(s.Height), total, [&](Mosaic&, auto& place, ProgressHelper& helper) {
        std::vector<unsigned short> raw(s.RawWidth());
        if (!skipRows(s, raw, s.TopMargin))
            throw CameraRaw::RowError(s.RowCodec());
        for (unsigned y = 0; y < s.Height; ++y) {
            if (!s.ReadScanline(raw.data(), s.RawWidth()))
                throw CameraRaw::RowError(s.RowCodec());
            const unsigned short* in = raw.data() + s.LeftMargin;
            for (unsigned x = 0; x < s.Width; ++x)
                place(x, y, in[x]);
            helper.NextStep();
        }
        countRowsBelow(s, raw, s.TopMargin + s.Height);
        return true;
    });
}

void RafFileStruct::ReadImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    readSingleRows<SensorColor>(*this, plane, progress);
}

void RafFileStruct::ReadFujiImage2(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    readSingleRows<SensorColor2>(*this, plane, progress);
}

void RafFileStruct::ReadFujiImage6x6(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    if (CFAPattern.size() < 36)
        throw FileFormatError::badFileFormat();
    readSingleRows<SensorColor6x6>(*this, plane, progress);
}

void RafFileStruct::ReadFujiImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    RafFileStruct& s = *this;
    const unsigned long long total = std::uint64_t(Width) * Height;
    readFrame<SensorColor2>(s, plane, progress, int(Height), total, [&](Mosaic&, auto& place, ProgressHelper& helper) {
        std::vector<unsigned short> even(s.RawWidth()), odd(s.RawWidth());
        if (!skipRows(s, even, s.TopMargin))
            throw CameraRaw::RowError(s.RowCodec());
        const unsigned half = s.Width / 2;
        for (unsigned y = 0; y < s.Height; ++y) {
            if (!s.ReadScanline(even.data(), s.RawWidth()) || !s.ReadScanline(odd.data(), s.RawWidth()))
                throw CameraRaw::RowError(s.RowCodec());
            for (unsigned k = 0; k < half; ++k) {
                place(2 * k, y, even[s.LeftMargin + k]);
                place(2 * k + 1, y, odd[s.LeftMargin + k]);
            }
            helper.NextStep();
        }
        countRowsBelow(s, even, s.TopMargin + 2 * s.Height);
        return true;
    });
}

void RafFileStruct::ReadFujiImageEXR(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    RafFileStruct& s = *this;
    // Each frame gives half of the columns: twice the totals of the others.
    const unsigned long long total = 2 * std::uint64_t(Width) * Height;
    readFrame<SensorColorEXR>(s, plane, progress, int(2 * Height), total,
                              [&](Mosaic&, auto& place, ProgressHelper& helper) {
        std::vector<unsigned short> raw(s.RawWidth());
        for (unsigned pass = 0; pass < 2; ++pass) {
            const unsigned first = s.PackedOrder ? 1 - pass : pass;
            if (!skipRows(s, raw, s.TopMargin))
                throw CameraRaw::RowError(s.RowCodec());
            for (unsigned y = 0; y < s.Height; ++y) {
                if (!s.ReadScanline(raw.data(), s.RawWidth()))
                    throw CameraRaw::RowError(s.RowCodec());
                for (unsigned k = 0; first + 2 * k < s.Width; ++k)
                    place(first + 2 * k, y, raw[s.LeftMargin + k]);
                helper.NextStep();
            }
            // The first frame's bottom margin, to reach the second frame
            // (a frame lies whole in the file, or is refused on loading).
            if (pass == 0 && !skipRows(s, raw, s.BottomMargin))
                throw CameraRaw::RowError(s.RowCodec());
        }
        return true;
    });
}

void RafFileStruct::ReadSensorPlane(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    if (Diagonal) {
        if (RowPairs)
            ReadFujiImage(plane, progress);
        else
            ReadFujiImage2(plane, progress);
    } else if (DualSample) {
        ReadFujiImageEXR(plane, progress);
    } else if (Pattern6x6) {
        ReadFujiImage6x6(plane, progress);
    } else {
        ReadImage(plane, progress);
    }
}

void RafFileStruct::DemosaicPlane(PixelPlane& plane, DataStorage::ProgressData* progress,
                                  const CameraRaw::Weigh& weigh)
{
    if (Diagonal) {
        weigh(0.24);
        FujiDeMosaic(plane, CFAPattern, progress);
        weigh(0.23);
        Turn45(plane, progress);
        if (Rotated)
            Rotate(plane, 6);
    } else if (DualSample) {
        weigh(0.24);
        FujiDeMosaicEXR(plane, CFAPattern, progress);
        weigh(0.23);
        Turn45(plane, progress);
    } else if (Pattern6x6) {
        weigh(0.47);
        FujiDeMosaic6x6(plane, CFAPattern, progress);
    } else {
        weigh(0.47);
        DeMosaic(plane, CFAPattern, progress);
    }
}

bool RafFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!ReadMetaData(root))
        return false;
    const Detail::SizeT<int> size = ReportedSize();
    info.width = size.width;
    info.height = size.height;
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    return Width != 0 && Height != 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
