// The Bayer development in one pass: linearization and white balance as one
// table per colour, read by the demosaic, and the colour transform and the
// tone curve on each band it makes, into a 16-bit RGB plane (the
// arithmetic of Linearize, SetWhiteBalance, DeMosaic, Transform and
// SetToneCurve, step for step).

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/RowBands.h"

#include "base/UninitializedAllocator.h"
#include "datastorage/ChannelSet.h"

#include <QCoreApplication>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace RawDetail;
using DataStorage::PixelPlane;

namespace {

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

const DataStorage::Channel kRgb[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

} // namespace

// Tells whether a plane fits the one-pass development: exactly red, green and blue, all of 16
// bits, and at least 2 x 8 samples. A fourth colour channel is enough to refuse it.
bool CameraSensor::FusedMosaic(const PixelPlane& plane)
{
    if (plane.width() < 2 || plane.height() < 8)
        return false;
    const std::vector<DataStorage::Channel> ids = colourChannels(plane);
    if (ids.size() != 3)
        return false;
    for (int k = 0; k < 3; ++k) {
        const DataStorage::DataChannel* in = plane.channelReadOnly(ids[std::size_t(k)]);
        if (ids[std::size_t(k)] != kRgb[k] || !in || in->type() != DataStorage::ChannelType_u16)
            return false;
    }
    return true;
}

// Builds three tables of 65536 floats in one array: sample v of colour k is found at k x 65536 +
// v. DevelopMosaicFinished expects this layout and multiplies the white balance in.
std::vector<float> CameraSensor::LinearTables(const PixelPlane& plane) const
{
    const std::vector<DataStorage::Channel> ids = colourChannels(plane);
    // WhiteLevel is a divisor below, and an empty table would make size() - 1 wrap. BlackLevel is
    // matched to the plane's colours, which FusedMosaic then holds to three, so the loop's indices
    // 0 to 2 exist.
    if (WhiteLevel == 0 || LinearizationTable.empty() || BlackLevel.size() < ids.size())
        throw damaged();
    if (!FusedMosaic(plane))
        throw damaged();
    // Linearize's value of each sample v of colour k.
    const float* table = LinearizationTable.data();
    // Samples past the end of the table take its last entry: with 4096 entries, sample 5000 reads
    // entry 4095.
    const unsigned last = unsigned(std::min<std::size_t>(LinearizationTable.size() - 1, 65535));
    std::vector<float> tables(3 * 65536);
    for (int k = 0; k < 3; ++k) {
        // The black as a fraction of the white: 512 of 16384 is 0.03125, so an entry of 0.5
        // becomes 0.46875 and one of 0.02 is held at 0.
        const float black = float(BlackLevel[std::size_t(k)]) / float(WhiteLevel);
        float* t = tables.data() + std::size_t(k) * 65536;
        for (unsigned v = 0; v < 65536; ++v)
            t[v] = std::max(0.0f, table[std::min(v, last)] - black);
    }
    return tables;
}

// Replaces the mosaic in plane by the finished RGB picture. The tables are changed in place and
// serve one call only: a second one would apply the white balance twice.
void CameraSensor::DevelopMosaicFinished(std::vector<float>& tables, PixelPlane& plane,
                                         DataStorage::ProgressData* progress) const
{
    if (tables.size() != 3 * 65536)
        throw damaged();
    // SetWhiteBalance on every value of the tables.
    for (int k = 0; k < 3; ++k) {
        // Values are cut at 1 after the multiplication: with a factor of 2, 0.3 gives 0.6 and 0.7
        // gives 1. The lower bound was already kept by LinearTables.
        const float factor = WhiteBalance[k];
        float* t = tables.data() + std::size_t(k) * 65536;
        for (unsigned v = 0; v < 65536; ++v)
            t[v] = std::min(t[v] * factor, 1.0f);
    }
    if (CFAPattern.size() < 16)
        throw damaged();
    const int w = plane.width(), h = plane.height();
    const DataStorage::DataChannel* in[3];
    for (int k = 0; k < 3; ++k) {
        in[k] = plane.channelReadOnly(kRgb[k]);
        if (!in[k] || in[k]->type() != DataStorage::ChannelType_u16)
            throw damaged();
    }
    // The sample of each site's own colour, as DeMosaic takes it from the
    // plane; then the plane is done with.
    const SensorColor colour(CFAPattern);
    // Left uninitialized, as the bands below write each sample. A cancelled run throws out of
    // forBands, so a partly filled buffer is not read.
    std::vector<unsigned short, UninitializedAllocator<unsigned short>> samples(std::size_t(w) * std::size_t(h));
    forBands(h, progress, [&](int y0, int y1) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<unsigned short> rows[3];
        for (int k = 0; k < 3; ++k) {
            rows[k].resize(n);
            readRows(*in[k], w, y0, y1, rows[k].data());
        }
        unsigned short* out = samples.data() + std::size_t(y0) * std::size_t(w);
        for (int y = y0; y < y1; ++y) {
            const std::size_t at = std::size_t(y - y0) * std::size_t(w);
            // The colours of a row alternate with the column, so two pointers chosen by x & 1 do
            // for the whole row: where red and green alternate, even columns read red and odd ones
            // green. Indices above 2 are held at 2, within the three buffers.
            const unsigned short* pick[2] = {
                rows[std::min<unsigned char>(colour(0, unsigned(y)), 2)].data() + at,
                rows[std::min<unsigned char>(colour(1, unsigned(y)), 2)].data() + at};
            for (int x = 0; x < w; ++x)
                out[at + std::size_t(x)] = pick[x & 1][x];
        }
    });
    {
        // The block ends the life of the old channels before FinishMosaic allocates the result,
        // which keeps the two from being held together. From here the pointers in `in` must not be
        // used, and an exception leaves the caller's plane empty.
        PixelPlane none;
        plane.swap(none);
    }
    const float* const lut[3] = {tables.data(), tables.data() + 65536, tables.data() + 2 * 65536};
    PixelPlane result = FinishMosaic(samples.data(), lut, w, h, progress);
    plane.swap(result);
}

PixelPlane CameraSensor::FinishMosaic(const unsigned short* samples, const float* const* tables, int w, int h,
                                      DataStorage::ProgressData* progress) const
{
    const RgbFinish finisher(CameraToPCS, ToneCurve);
    PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                      DataStorage::ChannelType_u16, ISize(w, h), PixelPlane::ProfilePtr());
    DataStorage::DataChannel* rgb[3] = {result.channelWriteOnly(DataStorage::chRed),
                                        result.channelWriteOnly(DataStorage::chGreen),
                                        result.channelWriteOnly(DataStorage::chBlue)};
    // Each band is finished in a buffer of its own, laid out as n reds, n greens, n blues: 64 rows
    // of 100 samples make n = 6400, and blue starts at 12800.
    DeMosaic(samples, tables, w, h, CFAPattern, [&](int y0, int y1, float* const* rows) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<unsigned short> out(n * 3);
        unsigned short* const to[3] = {out.data(), out.data() + n, out.data() + 2 * n};
        finisher(rows, to, n);
        for (int k = 0; k < 3; ++k)
            writeRows(*rgb[k], w, y0, y1, to[k]);
    }, progress);
    return result;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
