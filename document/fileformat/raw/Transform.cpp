// Camera colours to linear RGB working spaces: one 3 x 3 (or 3 x 4) product
// per pixel, band by band on all cores.

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/Colour.h"
#include "document/fileformat/raw/RowBands.h"

#include <QCoreApplication>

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

// The 3 x n coefficients of m (3 x inputs, row-major), the rest 0.
void coefficients(const MatrixDynamic<double>& m, int n, double (&c)[3][4])
{
    if (m.height < 3 || m.width < n)
        throw damaged();
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < n; ++k)
            c[r][k] = m(k, r);
}

// Converts `source` channels (3 or 4, float) into red, green, blue of
// `target` (which may be the same plane) by m (3 x inputs, row-major).
void applyMatrix(PixelPlane& target, const PixelPlane& source, const std::vector<Channel>& inputs,
                 const MatrixDynamic<double>& m, DataStorage::ProgressData* progress)
{
    const int n = int(inputs.size());
    // (The band buffer holds the inputs there are: three or four.)
    if (n != 3 && n != 4)
        throw damaged();
    double c[3][4] = {};
    coefficients(m, n, c);
    std::vector<const DataStorage::DataChannel*> in;
    for (Channel id : inputs) {
        const DataStorage::DataChannel* ch = source.channelReadOnly(id);
        if (!ch || ch->type() != DataStorage::ChannelType_float)
            throw damaged();
        in.push_back(ch);
    }
    const bool inPlace = &target == &source;
    // In place the inputs are read before the outputs are written, band by
    // band, so the same channel objects serve both.
    DataStorage::DataChannel* out[3];
    const Channel rgb[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    for (int r = 0; r < 3; ++r)
        out[r] = inPlace ? target.channelReadWrite(rgb[r]) : target.channelWriteOnly(rgb[r]);
    if (inPlace)
        for (int k = 0; k < n; ++k)
            in[std::size_t(k)] = out[k];
    const int w = source.width();
    forBands(source.height(), progress, [&](int y0, int y1) {
        const std::size_t count = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<float> v(count * std::size_t(n));
        std::vector<float> o(count * 3);
        for (int k = 0; k < n; ++k)
            readRows(*in[std::size_t(k)], w, y0, y1, v.data() + count * std::size_t(k));
        const float* a = v.data();
        const float* b = a + count;
        const float* g = b + count;
        const float* d = n == 4 ? g + count : nullptr;
        for (int r = 0; r < 3; ++r) {
            float* t = o.data() + count * std::size_t(r);
            const double c0 = c[r][0], c1 = c[r][1], c2 = c[r][2], c3 = c[r][3];
            if (d) {
                for (std::size_t i = 0; i < count; ++i)
                    t[i] = float(((c0 * a[i] + c1 * b[i]) + c2 * g[i]) + c3 * d[i]);
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    t[i] = float((c0 * a[i] + c1 * b[i]) + c2 * g[i]);
            }
        }
        for (int r = 0; r < 3; ++r)
            writeRows(*out[r], w, y0, y1, o.data() + count * std::size_t(r));
    });
}

void convert(PixelPlane& plane, const RawColorSpace& space, const MatrixDynamic<double>& cameraToPCS,
             DataStorage::ProgressData* progress)
{
    const std::vector<Channel> ids = colourChannels(plane);
    // Fewer than three camera colours, or more than four, have no product
    // here: the plane is left as it is.
    if (ids.size() < 3 || ids.size() > 4)
        return;
    const MatrixDynamic<double> m = space.matrixFromPCS * cameraToPCS;
    if (ids.size() == 4) {
        PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                          DataStorage::ChannelType_float, plane.size(), PixelPlane::ProfilePtr());
        applyMatrix(result, plane, ids, m, progress);
        plane.swap(result);
    } else {
        applyMatrix(plane, plane, ids, m, progress);
    }
}

} // namespace

void CameraSensor::ConvertToRGB(PixelPlane& plane, const MatrixDynamic<double>& cameraToPCS,
                                DataStorage::ProgressData* progress)
{
    convert(plane, ColorSpace_sRGB::Get(), cameraToPCS, progress);
}

void CameraSensor::ConvertToProPhotoRGB(PixelPlane& plane, const MatrixDynamic<double>& cameraToPCS,
                                        DataStorage::ProgressData* progress)
{
    convert(plane, ColorSpace_ProPhoto::Get(), cameraToPCS, progress);
}

void CameraSensor::ConvertFromProPhotoRGB(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const MatrixDynamic<double> m = ColorSpace_sRGB::Get().matrixFromPCS * ColorSpace_ProPhoto::Get().matrixToPCS;
    applyMatrix(plane, plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, m, progress);
}

MatrixDynamic<double> CameraSensor::ThreeColourMatrix(MatrixDynamic<double> cameraToPCS)
{
    // Four camera colours rebuilt from three channels read as RGB, turned
    // into luma and two chroma values.
    MatrixDynamic<double> a(3, 4), b(3, 3);
    const double av[12] = {1, -0.25, -0.25, 1, 0.25, -0.25, 1, 0.25, 0.25, 1, -0.25, 0.25};
    const double bv[9] = {0.299, 0.587, 0.114, -0.16874, -0.33126, 0.5, 0.5, -0.41869, -0.081313};
    for (int i = 0; i < 12; ++i)
        a[std::size_t(i)] = av[i];
    for (int i = 0; i < 9; ++i)
        b[std::size_t(i)] = bv[i];
    cameraToPCS *= a;
    cameraToPCS *= b;
    return cameraToPCS;
}

void CameraSensor::Transform(PixelPlane& plane, MatrixDynamic<double> cameraToPCS)
{
    const std::size_t k = colourChannels(plane).size();
    if (k != 4 && cameraToPCS.width == 4)
        cameraToPCS = ThreeColourMatrix(cameraToPCS);
    ConvertToRGB(plane, cameraToPCS, nullptr);
}

RgbFinish::RgbFinish(MatrixDynamic<double> cameraToPCS, const std::vector<float>& curve) : m_curve(toneValues(curve))
{
    // As Transform on three channels: the sRGB-primaries product.
    if (cameraToPCS.width == 4)
        cameraToPCS = CameraSensor::ThreeColourMatrix(cameraToPCS);
    coefficients(ColorSpace_sRGB::Get().matrixFromPCS * cameraToPCS, 3, m_c);
    if (m_curve.empty())
        throw damaged();
}

void RgbFinish::operator()(const float* const* rgb, unsigned short* const* out, std::size_t count) const
{
    const float* red = rgb[0];
    const float* green = rgb[1];
    const float* blue = rgb[2];
    const unsigned short* curve = m_curve.data();
    const std::size_t last = m_curve.size() - 1;
    const float scale = float(last);
    const double r0 = m_c[0][0], r1 = m_c[0][1], r2 = m_c[0][2];
    const double g0 = m_c[1][0], g1 = m_c[1][1], g2 = m_c[1][2];
    const double b0 = m_c[2][0], b1 = m_c[2][1], b2 = m_c[2][2];
    unsigned short* R = out[0];
    unsigned short* G = out[1];
    unsigned short* B = out[2];
    for (std::size_t i = 0; i < count; ++i) {
        const double x = red[i], y = green[i], z = blue[i];
        R[i] = toneSample(float((r0 * x + r1 * y) + r2 * z), curve, scale, last);
        G[i] = toneSample(float((g0 * x + g1 * y) + g2 * z), curve, scale, last);
        B[i] = toneSample(float((b0 * x + b1 * y) + b2 * z), curve, scale, last);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
