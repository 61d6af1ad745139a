// Linearization table, exposure ramp and tone curve, and the per-sample
// steps that use them.

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/DefaultToneCurve.h"
#include "document/fileformat/raw/RowBands.h"

#include "datastorage/ScaleData.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace RawDetail;
using DataStorage::Channel;
using DataStorage::PixelPlane;

namespace {

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

} // namespace

void CameraSensor::BuildLinearizationTable()
{
    // A white level of 0 would leave a single entry and divide 0 by 0.
    if (WhiteLevel == 0)
        throw damaged();
    const std::size_t n = std::size_t(WhiteLevel) + 1;
    LinearizationTable.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        LinearizationTable[i] = float(i) / float(n - 1);
    // A camera curve ending at 0 has no white to divide by: the default
    // curve stands in for it.
    if (!CameraCurve.empty() && CameraCurve.back() != 0) {
        // The curve keeps its own length, which need not be that of the linearization table, and
        // is scaled so that its last entry becomes 1.
        const std::size_t m = CameraCurve.size();
        ToneCurve.resize(m);
        for (std::size_t i = 0; i < m; ++i)
            ToneCurve[i] = float(double(CameraCurve[i]) / double(CameraCurve[m - 1]));
    } else {
        BuildToneCurve(ToneCurve);
    }
}

// Each entry passes through up to four stages in a fixed order: the black and white ramp, the
// darkening for negative exposure, the default tone curve and the gamma.
void CameraSensor::BuildToneCurve(std::vector<float>& curve) const
{
    // Beyond 64 EV every sample is white or black already; held there, so
    // that the powers of two below stay finite numbers.
    const double exposure =
        std::min(std::max(BaselineExposure - std::log(ExposureGain) / std::log(2.0), -64.0), 64.0);
    // Positive exposure lowers the white point: +1 EV gives 0.5, so the upper half of the range
    // becomes white. Negative exposure leaves it at 1 and is handled by the curve further down.
    const double white = 1.0 / std::pow(2.0, std::max(exposure, 0.0));
    // Black stays at least 1% below white, which keeps the slope finite.
    const double black = std::min(0.99 * white, Shadows * ShadowScale * ExposureGain * 0.001);
    const double slope = 1.0 / (white - black);
    const double radius = std::min(0.0625 / slope, 0.5 * black);
    // This scale makes the parabola around black meet the straight ramp: at black + radius both
    // give slope * radius. With no radius there is no parabola, and 0 avoids the division.
    const double qScale = radius > 0 ? slope / (4.0 * radius) : 0.0;
    double s = 0, a = 0, b = 0, c = 0;
    // Up to 0.25 the darkening is a plain factor s; above, a parabola takes over with the same
    // value and slope and still ends at 1. At -1 EV, s = 0.5, a = 0.889 and b = c = 0.056, so 0.25
    // becomes 0.125 from both sides while 1 stays 1.
    if (exposure < 0) {
        s = std::pow(2.0, exposure);
        a = (1.0 - s) * 16.0 / 9.0;
        b = -0.5 * a + s;
        c = 1.0 - a - b;
    }
    const std::size_t n = std::size_t(WhiteLevel) + 1;
    curve.assign(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = n > 1 ? double(i) / double(n - 1) : 1.0;
        double y;
        if (x <= black - radius)
            y = 0.0;
        else if (x >= black + radius)
            y = std::min((x - black) * slope, 1.0);
        else
            y = qScale * (x - (black - radius)) * (x - (black - radius));
        if (exposure < 0)
            y = y <= 0.25 ? y * s : (a * y + b) * y + c;
        if (ColorimetricReference == 0)
            y = double(DefaultToneCurve(float(y)));
        curve[i] = float(std::pow(y, 1.0 / Gamma));
    }
}

// Replaces the 16-bit plane by a float one: each sample is looked up in the table, then its
// channel's black is subtracted and the result held at 0 or above.
void CameraSensor::Linearize(PixelPlane& plane, DataStorage::ProgressData* progress) const
{
    const std::vector<Channel> ids = colourChannels(plane);
    // BlackLevel is read by position in the colour channel list, so it needs an entry for each of
    // them.
    if (WhiteLevel == 0 || LinearizationTable.empty() || BlackLevel.size() < ids.size())
        throw damaged();
    PixelPlane result(plane.channelSet(DataStorage::cfAll), DataStorage::ChannelType_float, plane.size(),
                      PixelPlane::ProfilePtr());
    const int w = plane.width();
    const float* table = LinearizationTable.data();
    // Samples above the white level read the last entry. With WhiteLevel 4095 and black 255, a
    // sample of 5000 reads 1 and becomes 1 - 0.062 = 0.938.
    const unsigned last = unsigned(std::min<std::size_t>(LinearizationTable.size() - 1, 65535));
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const DataStorage::DataChannel* in = plane.channelReadOnly(ids[k]);
        if (!in || in->type() != DataStorage::ChannelType_u16)
            throw damaged();
        DataStorage::DataChannel* out = result.channelWriteOnly(ids[k]);
        const float black = float(BlackLevel[k]) / float(WhiteLevel);
        forBands(plane.height(), progress, [&](int y0, int y1) {
            const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
            std::vector<unsigned short> raw(n);
            std::vector<float> linear(n);
            readRows(*in, w, y0, y1, raw.data());
            for (std::size_t i = 0; i < n; ++i)
                linear[i] = std::max(0.0f, table[std::min<unsigned>(raw[i], last)] - black);
            writeRows(*out, w, y0, y1, linear.data());
        });
    }
    // Swapped in only once every channel is finished, so an exception before this leaves the
    // caller's plane as it was.
    plane.swap(result);
}

// The factors must hold one value per colour channel, in the order of colourChannels. Products are
// capped at 1: 0.7 times 1.5 is stored as 1. Planes with more than four colour channels are left
// alone.
void CameraSensor::SetWhiteBalance(PixelPlane& plane, const float* factors, DataStorage::ProgressData* progress)
{
    const std::vector<Channel> ids = colourChannels(plane);
    if (ids.size() > 4)
        return;
    const int w = plane.width();
    for (std::size_t k = 0; k < ids.size(); ++k) {
        DataStorage::DataChannel* channel = plane.channelReadWrite(ids[k]);
        if (!channel || channel->type() != DataStorage::ChannelType_float)
            throw damaged();
        const float factor = factors[k];
        forBands(plane.height(), progress, [&](int y0, int y1) {
            const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
            std::vector<float> v(n);
            readRows(*channel, w, y0, y1, v.data());
            for (std::size_t i = 0; i < n; ++i)
                v[i] = std::min(v[i] * factor, 1.0f);
            writeRows(*channel, w, y0, y1, v.data());
        });
    }
}

void CameraSensor::SetToneCurve(PixelPlane& plane, const std::vector<float>& curve, DataStorage::ProgressData* progress)
{
    if (curve.empty())
        throw damaged();
    PixelPlane result(plane.channelSet(DataStorage::cfAll), DataStorage::ChannelType_u16, plane.size(),
                      PixelPlane::ProfilePtr());
    const int w = plane.width();
    // Scales a sample so that 1 falls on the curve's last entry, whatever the curve's length.
    const float scale = float(curve.size() - 1);
    const std::size_t last = curve.size() - 1;
    // Converted once, ahead of the loops, and shared read-only by all bands and channels.
    const std::vector<unsigned short> values = toneValues(curve);
    for (Channel id : colourChannels(plane)) {
        const DataStorage::DataChannel* in = plane.channelReadOnly(id);
        if (!in || in->type() != DataStorage::ChannelType_float)
            throw damaged();
        DataStorage::DataChannel* out = result.channelWriteOnly(id);
        forBands(plane.height(), progress, [&](int y0, int y1) {
            const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
            std::vector<float> v(n);
            std::vector<unsigned short> o(n);
            readRows(*in, w, y0, y1, v.data());
            for (std::size_t i = 0; i < n; ++i)
                o[i] = toneSample(v[i], values.data(), scale, last);
            writeRows(*out, w, y0, y1, o.data());
        });
        // The float channel is done with: one plane and a channel at most.
        plane.dropChannel(id);
    }
    // Alpha is not among the channels the loop carries over, so the new plane's alpha is filled as
    // fully opaque.
    if (result.hasChannel(DataStorage::chAlpha)) {
        const unsigned short opaque = 65535;
        result.channelWriteOnly(DataStorage::chAlpha)->fillRect(result.rect(), &opaque);
    }
    plane.swap(result);
}

void CameraSensor::AdjustToScale(PixelPlane& plane, float scaleH, float scaleV)
{
    auto usable = [](float s) { return s >= 1.0f / 16 && s <= 16.0f; }; // NaN fails too
    if (!usable(scaleH) || !usable(scaleV))
        throw damaged();
    // Adding 0.5 makes the later cut to int round to nearest: 4001 columns at 0.25 give 1000.75,
    // hence 1000.
    const float w = float(plane.width()) * scaleH + 0.5f;
    const float h = float(plane.height()) * scaleV + 0.5f;
    // Tested while still float, so that the integer size lies within 1 to 65535 on both sides.
    if (!(w >= 1.0f && w < 65536.0f && h >= 1.0f && h < 65536.0f))
        throw damaged();
    const ISize size = ISize(int(w), int(h));
    // Unlike the steps above, resizing keeps the plane's sample type and colour profile.
    PixelPlane result(plane.channelSet(DataStorage::cfAll), plane.channelType(DataStorage::chNone), size,
                      plane.profile());
    for (int id = 1; id < 14; ++id) {
        const Channel ch = Channel(id);
        const DataStorage::DataChannel* in = plane.channelReadOnly(ch);
        if (!in)
            continue;
        // A channel may have a type other than the plane's general one; it is then added with its
        // own, so that scaling does not change the sample type.
        if (result.channelType(ch) != in->type())
            result.addChannel(ch, in->type());
        DataStorage::scaleData(DataStorage::Bicubic, result.channelWriteOnly(ch), in, result.rect(), plane.rect());
    }
    plane.swap(result);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
