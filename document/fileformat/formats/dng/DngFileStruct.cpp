#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/DngTags.h"
#include "document/fileformat/formats/dng/LossyJpegCodecs.h"

#include "document/fileformat/formats/camera/RawRows.h"

#include "base/ThreadPool.h"
#include "datastorage/ChannelSet.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/raw/Colour.h"
#include "document/fileformat/raw/RowBands.h"
#include "document/fileformat/raw/codecs/LosslessJpeg.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <climits>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <mutex>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::Channel;
using DataStorage::PixelPlane;

namespace {

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// "Damaged file!" and why.
FileFormatError damaged(const QString& why)
{
    return FileFormatError(ErrorKind::ReadError,
                           QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') + why);
}

// Whether an n x 3 colour matrix (XYZ to camera) tells colours apart: its
// columns span three dimensions. Measured without its scale: the Gram
// determinant of the columns over the product of their squared lengths
// (1 for orthogonal columns, 0 when one column is made of the others);
// camera matrices are far above the bound, one that sends every colour to
// the same camera colour (rank 1 or 2, rounded) far below it.
bool tellsColoursApart(const MatrixDynamic<double>& m)
{
    if (m.width != 3 || m.height < 3)
        return true; // (a monochrome file's unit matrix, shapes refused elsewhere)
    double g[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int r = 0; r < m.height; ++r)
                g[i][j] += m(i, r) * m(j, r);
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    const double lengths = g[0][0] * g[1][1] * g[2][2];
    return lengths > 0 && det / lengths > 1e-12;
}

// The sample precision of a lossless JPEG stream (its SOF3 frame), 0 when
// the stream has none before its scan or is cut; reads the segment heads
// only.
int losslessPrecision(TagsFileStruct& file, std::uint64_t offset, std::uint64_t count)
{
    const std::uint64_t end = std::min<std::uint64_t>(offset + count, file.Size());
    unsigned char b[4];
    unsigned long long pos = offset;
    if (pos + 2 > end || file.ReadBuffer(b, 2, pos) != 2 || b[0] != 0xFF || b[1] != 0xD8)
        return 0;
    for (int segments = 0; segments < 64 && pos + 4 <= end; ++segments) {
        if (file.ReadBuffer(b, 4, pos) != 4 || b[0] != 0xFF)
            return 0;
        if (b[1] == 0xFF) { // a fill byte: the marker starts one on
            pos -= 3;
            continue;
        }
        const unsigned length = unsigned(b[2]) << 8 | b[3];
        if (b[1] == 0xC3) {
            unsigned char p;
            return length >= 3 && pos < end && file.ReadBuffer(&p, 1, pos) == 1 ? int(p) : 0;
        }
        if (b[1] == 0xDA || b[1] == 0xD9 || length < 2)
            return 0;
        pos += length - 2;
    }
    return 0;
}

FileFormatError unsupported(const QString& what)
{
    return FileFormatError(ErrorKind::Unsupported, what);
}

// A piece's lowest and highest stored sample of each colour, merged into
// the whole image's when the piece is done (on every way out).
class StoredRange {
public:
    StoredRange(unsigned (&low)[4], unsigned (&high)[4], std::mutex& lock) : m_low(low), m_high(high), m_lock(lock) {}
    ~StoredRange()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (int k = 0; k < 4; ++k) {
            m_low[k] = std::min(m_low[k], low[k]);
            m_high[k] = std::max(m_high[k], high[k]);
        }
    }
    StoredRange(const StoredRange&) = delete;
    StoredRange& operator=(const StoredRange&) = delete;
    unsigned low[4] = {65535, 65535, 65535, 65535};
    unsigned high[4] = {0, 0, 0, 0};

private:
    unsigned (&m_low)[4];
    unsigned (&m_high)[4];
    std::mutex& m_lock;
};

// The colour of a mosaic's site by its layout (MosaicType): 2 staggered
// (4 x 4), 3 two samples per pixel, 4 six by six, else 2 columns by 8 rows.
class SiteColour {
public:
    SiteColour(int mosaicType, const QByteArray& pattern)
        : m_type(mosaicType), m_bayer(padded(pattern, 16)), m_staggered(padded(pattern, 16)),
          m_exr(padded(pattern, 16)), m_six(padded(pattern, 36))
    {
    }
    unsigned char operator()(unsigned x, unsigned y) const
    {
        switch (m_type) {
        case 2: return m_staggered(x, y);
        case 3: return m_exr(x, y);
        case 4: return m_six(x, y);
        default: return m_bayer(x, y);
        }
    }

private:
    static QByteArray padded(QByteArray p, int n)
    {
        if (p.size() < n)
            p.append(QByteArray(n - p.size(), '\0'));
        return p;
    }
    int m_type;
    SensorColor m_bayer;
    SensorColor2 m_staggered;
    SensorColorEXR m_exr;
    SensorColor6x6 m_six;
};

// The values of one directory's declared tags (DngTags.h).
using Tags = CameraTags::DeclaredTags;
using CameraTags::Declaration;

// Hue, saturation and value divisions from a dimension tag (at least two
// values; the third, when there, is the value divisions).
void readDims(const Tags& t, const Declaration& name, std::uint32_t dims[3])
{
    if (t.count(name) < 2)
        return;
    dims[0] = t.u(name, 0);
    dims[1] = t.u(name, 1);
    if (t.count(name) >= 3)
        dims[2] = t.u(name, 2);
}

// A hue/saturation grid of the given divisions from the tag's values: the
// full layout (three values per cell) or the short one that leaves out the
// saturation-0 cells, which then take hue shift and saturation scale of
// their saturation-1 neighbour; saturation-0 cells never scale the value.
// A grid whose divisions do not fit its value count (a damaged profile) is
// left out: the development goes on without it.
QString readHueSatTable(const Tags& t, const Declaration& name, const std::uint32_t dims[3],
                        std::vector<DngFileStruct::HSBModify>& table)
{
    const std::vector<double> v = t.all(name);
    if (v.empty())
        return QString();
    if (dims[0] < 1 || dims[1] < 2 || dims[2] < 1)
        return CameraSensor::ValueUnusable(QCoreApplication::translate("FileFormat", "a grid of %1 x %2 x %3 divisions")
                                               .arg(dims[0])
                                               .arg(dims[1])
                                               .arg(dims[2]));
    // Cells counted against the values there are (so that no product of
    // the divisions can wrap): the full layout's, then the short one's.
    const std::uint64_t values = v.size();
    auto fits = [values](std::uint64_t a, std::uint64_t b, std::uint64_t c) {
        return a <= values && b <= values && c <= values && a * b <= values && a * b * c <= values / 3;
    };
    const bool fullFits = fits(dims[0], dims[1], dims[2]) && 3 * std::uint64_t(dims[0]) * dims[1] * dims[2] == values;
    const bool shortFits =
        fits(dims[0], dims[1] - 1, dims[2]) && 3 * std::uint64_t(dims[0]) * (dims[1] - 1) * dims[2] == values;
    if (!fullFits && !shortFits)
        return CameraSensor::CountUnfit(values, 3 * std::uint64_t(dims[0]) * dims[1] * dims[2]);
    const std::uint64_t cells = std::uint64_t(dims[0]) * dims[1] * dims[2];
    if (!ProcessingHueSatMap::validGrid(dims[0], dims[1], dims[2], std::size_t(cells)))
        return CameraSensor::ValueUnusable(QCoreApplication::translate("FileFormat", "a grid of %1 x %2 x %3 divisions")
                                               .arg(dims[0])
                                               .arg(dims[1])
                                               .arg(dims[2]));
    // Values a float holds (a shift or scale beyond it is no profile's).
    for (double e : v)
        if (!std::isfinite(e) || std::fabs(e) > double(std::numeric_limits<float>::max()))
            return CameraSensor::ValueUnusable(QString::number(e, 'g', 12));
    const bool isShort = !fullFits;
    table.reserve(table.size() + std::size_t(cells));
    std::size_t i = 0;
    for (std::uint32_t vi = 0; vi < dims[2]; ++vi)
        for (std::uint32_t hi = 0; hi < dims[0]; ++hi)
            for (std::uint32_t si = 0; si < dims[1]; ++si) {
                DngFileStruct::HSBModify e;
                if (si == 0 && isShort) {
                    e = {0.0f, 0.0f, 0.0f};
                } else {
                    e.HueShift = float(v[i]);
                    e.SatScale = float(v[i + 1]);
                    e.ValScale = si == 0 ? 1.0f : float(v[i + 2]);
                    i += 3;
                }
                if (si == 1 && table.back().ValScale != 1.0f)
                    table.back() = {e.HueShift, e.SatScale, 1.0f};
                table.push_back(e);
            }
    return QString();
}

bool finite(double v) { return std::isfinite(v); }

// Tags that the development takes, stored with no values (a count of 0,
// which the format rules out): the file is refused with the tag's name, as
// a reader that took the entry's field for the value would develop it
// from no value the file gives.
void refuseNoValues(const Tags& t, std::initializer_list<const Declaration*> tags)
{
    CameraTags::RefuseNoValues(t.dir(), tags);
}

// A tag with fewer values than its layout needs (a colour matrix of fewer
// than three per colour plane, a pattern shorter than its repeat): refused.
void refuseShort(const Tags& t, const Declaration& name, std::uint64_t needed)
{
    const int c = t.count(name);
    if (c > 0 && std::uint64_t(c) < needed)
        throw damaged(QCoreApplication::translate("FileFormat", "The tag %1 has %2 values where %3 are needed.")
                          .arg(QLatin1String(name.name))
                          .arg(c)
                          .arg(needed));
}

// A level as the file stores it: a whole number in full, else with its
// fraction.
QString levelText(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 12);
}

// n x 3 (colour-matrix shape) or 3 x n (forward shape) from a tag, n =
// min(count / 3, 4); empty when the tag is absent or holds a non-finite value.
MatrixDynamic<double> readMatrix(const Tags& t, const Declaration& name, bool forward)
{
    const int c = t.count(name);
    const int n = std::min(c / 3, 4);
    if (n < 1)
        return MatrixDynamic<double>();
    MatrixDynamic<double> m(forward ? n : 3, forward ? 3 : n);
    for (int i = 0; i < 3 * n; ++i) {
        const double v = t.d(name, i);
        if (!finite(v))
            return MatrixDynamic<double>();
        m[std::size_t(i)] = v;
    }
    return m;
}

void swapPlanes12(MatrixDynamic<double>& m, bool forward)
{
    if (!forward && m.height == 4)
        for (int c = 0; c < m.width; ++c)
            std::swap(m(c, 1), m(c, 2));
    if (forward && m.width == 4)
        for (int r = 0; r < m.height; ++r)
            std::swap(m(1, r), m(2, r));
}

void normaliseColorMatrix(MatrixDynamic<double>& m)
{
    if (m.height == 0)
        return;
    const std::vector<double> w = m * PCStoXYZ();
    double top = w[0];
    for (double v : w)
        top = std::max(top, v);
    if (top > 0 && (top < 0.99 || top > 1.01))
        m = (1.0 / top) * m;
}

void normaliseForwardMatrix(MatrixDynamic<double>& f)
{
    if (f.height != 3)
        return;
    const std::vector<double> s = f * std::vector<double>(std::size_t(f.width), 1.0);
    // Each row is scaled to its white: rows that sum to nothing (a product
    // the inversion below refuses) have none.
    if (!(std::fabs(s[0] * s[1] * s[2]) >= 1e-16))
        throw damaged();
    MatrixDynamic<double> d1(3, 3), d2(3, 3);
    const std::vector<double> pcs = PCStoXYZ();
    for (int i = 0; i < 3; ++i) {
        d1(i, i) = s[std::size_t(i)];
        d2(i, i) = pcs[std::size_t(i)];
    }
    f = (d2 * Invert(d1)) * f;
}

QString compressionName(unsigned c)
{
    switch (c) {
    case 5: return QStringLiteral("LZW");
    case 6: return QStringLiteral("OldJPEG");
    case 8: return QStringLiteral("Deflate");
    case 32946: return QStringLiteral("OldDeflate");
    case 34892: return QStringLiteral("Lossy JPEG");
    default: return QString::number(c);
    }
}

// Nearest integer, halves away from zero, held within the 16-bit range.
short roundShort(double v)
{
    if (!finite(v))
        return 0;
    const double r = std::trunc(v < 0 ? v - 0.5 : v + 0.5);
    return static_cast<short>(std::min(std::max(r, -32768.0), 32767.0));
}

// Pieces of a histogram pass over `samples` values: each piece fills and
// merges histograms of 65536 bins per colour, so a piece takes at least as
// many samples as that (a small image is one piece), at most 16 of them.
int histogramPieces(std::uint64_t samples)
{
    return int(std::min<std::uint64_t>(std::max<std::uint64_t>(samples / 65536, 1), 16));
}

} // namespace

DngFileStruct::DngFileStruct(QIODevice* device) : TagsFileStruct(device) {}
DngFileStruct::~DngFileStruct() = default;

double DngFileStruct::IlluminantToTemperature(unsigned code)
{
    switch (code) {
    case 1: case 4: case 9: case 18: case 20: return 5500;
    case 2: case 14: return 4200;
    case 3: case 17: return 2850;
    case 10: case 19: case 21: return 6500;
    case 11: case 22: return 7500;
    case 12: return 6400;
    case 13: case 23: return 5000;
    case 15: return 3450;
    case 24: return 3200;
    default: return 0;
    }
}

int DngFileStruct::PlaneColours() const
{
    if (SamplesPerPixel >= 3)
        return int(SamplesPerPixel);
    if (NoColorMatrix)
        return 1;
    return FourColor ? 4 : 3;
}

bool DngFileStruct::ReadMetaData(PContainerNode root)
{
    // (A metadata directory that spends the walks' budget is set aside
    // and said, as for every TIFF file.)
    {
        QStringList leftOut;
        if (!ReadMetaDataSettingAside(root, &leftOut))
            return false;
        NoteLeftOut(leftOut);
    }
    // (A file cut before its first directory's entries ends before its
    // image.)
    TagsFileStruct::RefuseDirectoriesPastEnd(root.GetSubContainer("TMP"), {"IFD0"});
    Seek(0);
    BigEndian = ReadWord() == 0x4D4D;
    ColorPlanes = 0;
    BitsPerSample = 16;
    WhiteLevel = 0xFFFF;
    NoColorMatrix = false;

    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0.IsEmpty())
        return false;
    // The tag engine keeps what it could read of a cut directory; a DNG
    // whose main directories are not whole is damaged.
    auto whole = [this](const PContainerNode& dir) {
        const QVariant at = dir.GetAttribute("IFD");
        if (!at.isValid())
            return true;
        const std::uint64_t offset = at.toULongLong();
        if (offset + 2 > Size())
            return false;
        unsigned long long pos = offset;
        const std::uint64_t entries = ReadWord(pos);
        return offset + 2 + 12 * entries + 4 <= Size();
    };
    // (A directory whose entries run past the end of the file is refused
    // with its name.)
    refuseNoValues(Tags(ifd0, this), {});
    if (!whole(ifd0))
        throw damaged();
    const Tags t0(ifd0, this);
    // The colour and exposure tags the development takes (the make, model,
    // version and lens of no values are only absent).
    {
        namespace T = DngTags;
        refuseNoValues(t0, {&T::NewSubfileType, &T::SubIFDs, &T::Orientation, &T::AnalogBalance,
                            &T::BaselineExposure, &T::ShadowScale, &T::ColorimetricReference, &T::ColorMatrix1,
                            &T::ColorMatrix2, &T::ForwardMatrix1, &T::ForwardMatrix2, &T::CalibrationIlluminant1,
                            &T::CalibrationIlluminant2, &T::CameraCalibration1, &T::CameraCalibration2,
                            &T::ReductionMatrix1, &T::ReductionMatrix2, &T::AsShotNeutral, &T::AsShotWhiteXY,
                            &T::ProfileHueSatMapDims, &T::ProfileHueSatMapData1, &T::ProfileHueSatMapData2,
                            &T::ProfileLookTableDims, &T::ProfileLookTableData});
        // (SubIFDs, which the tag engine follows and keeps no entry of, as
        // the file stores it.)
        const QString why = CameraTags::PointerUnfit(*this, T::SubIFDs, ifd0);
        if (!why.isEmpty())
            throw FileFormatError(ErrorKind::ReadError, CameraTags::RefusalText(T::SubIFDs.name, why));
    }
    // A colour matrix holds three values per colour plane, and the analog
    // balance one gain per plane of the matrix.
    for (const Declaration* matrix : {&DngTags::ColorMatrix1, &DngTags::ColorMatrix2})
        refuseShort(t0, *matrix, 3 * std::uint64_t((t0.count(*matrix) + 2) / 3));
    refuseShort(t0, DngTags::AnalogBalance, std::uint64_t(t0.count(DngTags::ColorMatrix1) / 3));
    refuseShort(t0, DngTags::AsShotWhiteXY, 2);
    if (t0.has(DngTags::Orientation))
        Orientation = static_cast<unsigned short>(std::min(t0.u(DngTags::Orientation), 65535u));
    if (t0.has(DngTags::Make))
        Make = t0.text(DngTags::Make);
    if (t0.has(DngTags::Model))
        Model = t0.text(DngTags::Model);
    if (t0.has(DngTags::DNGVersion)) {
        const QByteArray v = t0.bytes(DngTags::DNGVersion);
        DNGVersion = 0;
        for (int i = 0; i < 4; ++i)
            DNGVersion = (DNGVersion << 8) | unsigned(i < v.size() ? static_cast<unsigned char>(v[i]) : 0u);
    }
    // Analog balance: one gain per colour plane (1, 3 or 4 of them).
    int balance = t0.count(DngTags::AnalogBalance);
    // (One gain per plane of the colour matrix: a balance of more is not
    // used, and said.)
    const int matrixPlanes = t0.count(DngTags::ColorMatrix1) / 3;
    if (balance > 0 && matrixPlanes > 0 && balance != matrixPlanes) {
        NoteUnusableInput(QLatin1String(DngTags::AnalogBalance.name), CountUnfit(unsigned(balance), unsigned(matrixPlanes)));
        balance = 0;
    }
    if (balance == 1 || balance == 3 || balance == 4) {
        ColorPlanes = unsigned(balance);
        AnalogBalance = MatrixDynamic<double>(balance, balance);
        for (int i = 0; i < balance; ++i) {
            const double gain = t0.d(DngTags::AnalogBalance, i);
            if (!finite(gain) || gain <= 0)
                throw damaged(QCoreApplication::translate("FileFormat", "An analog balance of %1 is no gain.")
                                  .arg(gain));
            AnalogBalance(i, i) = gain;
        }
    }
    if (t0.has(DngTags::BaselineExposure)) {
        BaselineExposure = t0.d(DngTags::BaselineExposure);
        // (A rational of denominator 0.)
        if (!finite(BaselineExposure))
            throw damaged(QCoreApplication::translate("FileFormat", "The baseline exposure is not a number."));
    }
    if (t0.has(DngTags::ShadowScale))
        ShadowScale = t0.d(DngTags::ShadowScale);
    if (t0.has(DngTags::ColorimetricReference))
        ColorimetricReference = static_cast<unsigned short>(std::min(t0.u(DngTags::ColorimetricReference), 65535u));
    ColorMatrix1 = readMatrix(t0, DngTags::ColorMatrix1, false);
    if (ColorMatrix1.height > 0) {
        if (ColorPlanes == 0)
            ColorPlanes = unsigned(ColorMatrix1.height);
        swapPlanes12(ColorMatrix1, false);
        normaliseColorMatrix(ColorMatrix1);
    } else {
        ColorMatrix1.MakeUnit(3, 3);
        NoColorMatrix = true;
        ColorPlanes = 1;
    }
    ColorMatrix2 = readMatrix(t0, DngTags::ColorMatrix2, false);
    if (ColorMatrix2.height > 0) {
        swapPlanes12(ColorMatrix2, false);
        normaliseColorMatrix(ColorMatrix2);
    } else {
        ColorMatrix2 = ColorMatrix1;
    }
    FourColor = ColorPlanes == 4;
    // Every colour matrix has one row per colour plane.
    if (!NoColorMatrix && (unsigned(ColorMatrix1.height) != ColorPlanes || ColorMatrix2.height != ColorMatrix1.height))
        throw damaged();
    ForwardMatrix1 = readMatrix(t0, DngTags::ForwardMatrix1, true);
    ForwardMatrix2 = readMatrix(t0, DngTags::ForwardMatrix2, true);
    for (MatrixDynamic<double>* f : {&ForwardMatrix1, &ForwardMatrix2}) {
        if (f->height == 0)
            continue;
        if (unsigned(f->width) != ColorPlanes) {
            *f = MatrixDynamic<double>(); // a forward matrix of another camera shape is left out
            continue;
        }
        swapPlanes12(*f, true);
        normaliseForwardMatrix(*f);
    }
    if (t0.has(DngTags::CalibrationIlluminant1))
        Temperature1 = IlluminantToTemperature(unsigned(std::max(0.0, t0.d(DngTags::CalibrationIlluminant1))));
    Temperature2 = t0.has(DngTags::CalibrationIlluminant2)
                       ? IlluminantToTemperature(unsigned(std::max(0.0, t0.d(DngTags::CalibrationIlluminant2))))
                       : Temperature1;
    const int n = int(ColorPlanes);
    for (auto pair : {std::make_pair(&DngTags::CameraCalibration1, &CameraCalibration1),
                      std::make_pair(&DngTags::CameraCalibration2, &CameraCalibration2)}) {
        if (t0.count(*pair.first) >= n * n && !NoColorMatrix) {
            MatrixDynamic<double> m(n, n);
            for (int i = 0; i < n * n; ++i)
                m[std::size_t(i)] = t0.d(*pair.first, i);
            *pair.second = m;
        }
    }
    ReductionMatrix1 = readMatrix(t0, DngTags::ReductionMatrix1, false);
    ReductionMatrix2 = readMatrix(t0, DngTags::ReductionMatrix2, false);
    // One neutral value per colour plane.
    if (!NoColorMatrix)
        refuseShort(t0, DngTags::AsShotNeutral, ColorPlanes);
    bool whiteXY = false; // the as-shot white point taken
    if (t0.has(DngTags::AsShotNeutral)) {
        std::vector<double> v = t0.all(DngTags::AsShotNeutral);
        if (v.size() == 4)
            std::swap(v[1], v[2]);
        // A neutral of another plane count, or with a zero, negative or
        // non-finite entry, is left out (the measured one stands in).
        bool usable = v.size() == ColorPlanes;
        if (!usable)
            NoteUnusableInput(QLatin1String(DngTags::AsShotNeutral.name), CountUnfit(v.size(), ColorPlanes));
        for (double e : v)
            if (usable && !(finite(e) && e > 0)) {
                NoteUnusableInput(QLatin1String(DngTags::AsShotNeutral.name), ValueUnusable(levelText(e)));
                usable = false;
            }
        if (usable)
            AsShotNeutral = v;
    } else if (t0.count(DngTags::AsShotWhiteXY) >= 2) {
        const double x = t0.d(DngTags::AsShotWhiteXY, 0), y = t0.d(DngTags::AsShotWhiteXY, 1);
        // A white point that is no colour (x and y above 0, their sum
        // below 1): developed as the file without it, and said.
        if (x > 0 && y > 0 && x + y < 1) {
            WhiteX = x;
            WhiteY = y;
            whiteXY = true;
        } else {
            NoteUnusableInput(QLatin1String(DngTags::AsShotWhiteXY.name),
                              QCoreApplication::translate("FileFormat",
                                                          "its x %1 and y %2 are no colour's (each above 0, their "
                                                          "sum below 1)")
                                  .arg(x, 0, 'g', 6)
                                  .arg(y, 0, 'g', 6));
        }
    }
    if (AsShotNeutral.empty() && !whiteXY)
        UseAutoNeutral = !NoColorMatrix;
    for (double v : t0.all(DngTags::LensInfo))
        LensInfo.append(float(v));
    readDims(t0, DngTags::ProfileHueSatMapDims, ProfileHueSatMapDims);
    // (A grid that does not fit its divisions is left out, and said.)
    for (auto grid : {std::make_pair(&DngTags::ProfileHueSatMapData1, &ProfileHueSatMapData1),
                      std::make_pair(&DngTags::ProfileHueSatMapData2, &ProfileHueSatMapData2)}) {
        const QString why = readHueSatTable(t0, *grid.first, ProfileHueSatMapDims, *grid.second);
        if (!why.isEmpty())
            NoteUnusableInput(QLatin1String(grid.first->name), why);
    }
    readDims(t0, DngTags::ProfileLookTableDims, ProfileLookTableDims);
    const QString lookWhy = readHueSatTable(t0, DngTags::ProfileLookTableData, ProfileLookTableDims, ProfileLookTableData);
    if (!lookWhy.isEmpty())
        NoteUnusableInput(QLatin1String(DngTags::ProfileLookTableData.name), lookWhy);

    // The raw image directory: IFD0 or the first sub-IFD holding the full
    // resolution image.
    PContainerNode raw;
    if (t0.has(DngTags::NewSubfileType) && (t0.u(DngTags::NewSubfileType) & 5) == 0) {
        raw = ifd0;
    } else {
        for (int i = 0; i < ifd0.SubContainerCount(); ++i) {
            const PContainerNode sub = ifd0.GetSubContainer(i);
            const Tags ts(sub, this);
            if (sub.GetName().startsWith("SubIFD"))
                refuseNoValues(ts, {&DngTags::NewSubfileType});
            if (sub.GetName().startsWith("SubIFD") && ts.has(DngTags::NewSubfileType) && (ts.u(DngTags::NewSubfileType) & 5) == 0) {
                raw = sub;
                break;
            }
        }
    }
    const PContainerNode exif = root.GetSubContainer(QByteArray("EXIF"));
    if (!exif.IsEmpty()) {
        const Tags te(exif, this);
        if (te.has(DngTags::ExposureTime))
            ExposureTime = float(te.d(DngTags::ExposureTime));
        if (te.has(DngTags::FNumber))
            FNumber = float(te.d(DngTags::FNumber));
        if (te.has(DngTags::FocalLength))
            FocalLength = float(te.d(DngTags::FocalLength));
        if (te.has(DngTags::ISOSpeedRatings))
            ISO = te.u(DngTags::ISOSpeedRatings);
        if (te.has(DngTags::MaxApertureValue))
            ApertureValue = float(te.d(DngTags::MaxApertureValue));
        if (te.has(DngTags::ApertureValue))
            ApertureValue = float(te.d(DngTags::ApertureValue));
    }
    if (raw.IsEmpty()) {
        // The tag that would have named the full-resolution image: its
        // kind in IFD0, or the SubIFDs of a file whose IFD0 is a preview.
        if (!t0.has(DngTags::NewSubfileType))
            throw t0.missing(DngTags::NewSubfileType);
        bool subIfds = false;
        for (int i = 0; i < ifd0.SubContainerCount(); ++i)
            subIfds |= ifd0.GetSubContainer(i).GetName().startsWith("SubIFD");
        if (!subIfds)
            throw t0.missing(DngTags::SubIFDs);
        return false;
    }
    refuseNoValues(Tags(raw, this), {});
    if (!whole(raw))
        throw damaged();

    // ---- the raw image directory
    const Tags t(raw, this);
    {
        namespace T = DngTags;
        refuseNoValues(t, {&T::Orientation, &T::ImageWidth, &T::ImageLength, &T::DefaultScale, &T::ActiveArea,
                           &T::DefaultCropOrigin, &T::DefaultCropSize, &T::PhotometricInterpretation,
                           &T::Compression, &T::SamplesPerPixel, &T::PlanarConfiguration, &T::SampleFormat,
                           &T::BitsPerSample, &T::WhiteLevel, &T::BlackLevel, &T::BlackLevelRepeatDim,
                           &T::BlackLevelDeltaH, &T::BlackLevelDeltaV, &T::CFARepeatPatternDIM, &T::TileWidth,
                           &T::TileLength, &T::OpcodeList1, &T::OpcodeList2, &T::OpcodeList3});
    }
    refuseShort(t, DngTags::ActiveArea, 4);
    for (const Declaration* pair : {&DngTags::DefaultScale, &DngTags::DefaultCropOrigin, &DngTags::DefaultCropSize,
                                    &DngTags::BlackLevelRepeatDim, &DngTags::CFARepeatPatternDIM})
        refuseShort(t, *pair, 2);
    if (t.has(DngTags::Orientation))
        Orientation = static_cast<unsigned short>(std::min(t.u(DngTags::Orientation), 65535u));
    Width = t.u(DngTags::ImageWidth);
    Height = t.u(DngTags::ImageLength);
    // (Quoted as stored, by the tag that holds it.)
    if (Width < 1 || Width > 65535)
        throw CameraRaw::TagOutside("ImageWidth", Width, 1, 65535);
    if (Height < 1 || Height > 65535)
        throw CameraRaw::TagOutside("ImageLength", Height, 1, 65535);
    if (t.count(DngTags::DefaultScale) >= 2) {
        const double h = t.d(DngTags::DefaultScale, 0), v = t.d(DngTags::DefaultScale, 1);
        // (0 is taken as no scale; a negative or unbounded one, or one that
        // would make a side of more than 65535 pixels, is no pixel aspect.)
        if (h != 0 && v != 0) {
            if (!(h > 0 && v > 0 && h <= 65535 && v <= 65535)) {
                NoteUnusableInput(QLatin1String(DngTags::DefaultScale.name),
                                  ValueUnusable(QStringLiteral("%1, %2").arg(levelText(h), levelText(v))));
            } else {
                DefaultScaleH = float(h);
                DefaultScaleV = float(v);
            }
        }
    }
    if (t.count(DngTags::ActiveArea) >= 4) {
        const std::int64_t top = t.u(DngTags::ActiveArea, 0), left = t.u(DngTags::ActiveArea, 1);
        const std::int64_t bottom = t.u(DngTags::ActiveArea, 2), right = t.u(DngTags::ActiveArea, 3);
        // The area lies inside the image, bottom right below top left.
        if (top >= bottom || left >= right || bottom > Height || right > Width)
            throw CameraRaw::TagNotInside("ActiveArea",
                                          QStringLiteral("%1, %2, %3, %4").arg(top).arg(left).arg(bottom).arg(right),
                                          Width, Height);
        TopMargin = unsigned(top);
        LeftMargin = unsigned(left);
        BottomMargin = unsigned(Height - bottom);
        RightMargin = unsigned(Width - right);
    }
    if (t.count(DngTags::DefaultCropOrigin) >= 2)
        for (double v : t.all(DngTags::DefaultCropOrigin))
            DefaultCropOrigin.push_back(unsigned(std::max(0.0, std::min(v, 65535.0))));
    if (t.count(DngTags::DefaultCropSize) >= 2)
        for (double v : t.all(DngTags::DefaultCropSize))
            DefaultCropSize.push_back(unsigned(std::max(0.0, std::min(v, 65535.0))));
    if (!t.has(DngTags::PhotometricInterpretation))
        throw t.missing(DngTags::PhotometricInterpretation);
    PhotometricInterpretation = t.u(DngTags::PhotometricInterpretation);
    if (t.has(DngTags::ResolutionUnit))
        ResolutionUnit = t.u(DngTags::ResolutionUnit);
    if (t.has(DngTags::XResolution))
        XResolution = t.d(DngTags::XResolution);
    if (t.has(DngTags::YResolution))
        YResolution = t.d(DngTags::YResolution);
    if (t.has(DngTags::Compression))
        Compression = t.u(DngTags::Compression);
    if (Compression != 1 && Compression != 7 && Compression != 32773 && Compression != 34892)
        throw unsupported(QCoreApplication::translate("FileFormat", "Unsupported compression: %1")
                              .arg(compressionName(Compression)));
    if (t.has(DngTags::SamplesPerPixel))
        SamplesPerPixel = t.u(DngTags::SamplesPerPixel);
    // Two samples per pixel only for a colour filter array (EXR sensors).
    if (SamplesPerPixel < 1 || SamplesPerPixel > 4 || (SamplesPerPixel == 2 && PhotometricInterpretation != 32803))
        throw unsupported(QCoreApplication::translate("FileFormat", "Unsupported samples per pixel: %1")
                              .arg(SamplesPerPixel));
    if (t.has(DngTags::PlanarConfiguration) && t.u(DngTags::PlanarConfiguration) != 1 && SamplesPerPixel > 1)
        throw unsupported(QCoreApplication::translate("FileFormat", "Unsupported planar configuration"));
    if (t.has(DngTags::SampleFormat) && t.u(DngTags::SampleFormat) != 1)
        throw unsupported(QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
    // One depth per sample of a pixel.
    refuseShort(t, DngTags::BitsPerSample, SamplesPerPixel);
    if (!t.has(DngTags::BitsPerSample))
        throw t.missing(DngTags::BitsPerSample);
    BitsPerSample = t.u(DngTags::BitsPerSample);
    // (The depth as the file gives it is quoted.)
    if (BitsPerSample < 1 || BitsPerSample > 16 || (Compression == 34892 && BitsPerSample != 8))
        throw unsupported(QCoreApplication::translate("FileFormat", "Unsupported bit depth: %1").arg(BitsPerSample));
    WhiteLevel = static_cast<unsigned short>((1u << BitsPerSample) - 1);
    // A table of no entries, of a type of no values or past the end is
    // set aside by its declaration and named, not met later by a
    // consequence (a white level above its samples).
    // Its entries are read by their type, SHORT or LONG; a table of
    // another number type whose every value is a whole level is taken by
    // its values, and said; any other is not used, and said (its
    // declaration): the samples are developed on the identity ramp.
    const bool linearizationTable = t.has(DngTags::LinearizationTable);
    const bool tableSetAside = !linearizationTable && !t.whySetAside(DngTags::LinearizationTable).isEmpty();
    FileLinearization = linearizationTable;
    // The levels are judged as stored (a white level beyond 16 bits is not
    // first held at 65535), and quoted so.
    double whiteTag = WhiteLevel;
    if (t.has(DngTags::WhiteLevel)) {
        const double w = t.d(DngTags::WhiteLevel);
        whiteTag = finite(w) ? w : 0.0;
        WhiteLevel = static_cast<unsigned short>(w >= 65535 ? 65535 : (w >= 1 ? w : 0));
    }
    const unsigned planes = unsigned(PlaneColours());
    std::vector<double> blackTags;
    // A black level for each site of the repeat (one value stands for
    // every sample of a pixel, and for every plane).
    if (t.count(DngTags::BlackLevelRepeatDim) >= 2)
        refuseShort(t, DngTags::BlackLevel, std::uint64_t(t.u(DngTags::BlackLevelRepeatDim, 0)) * t.u(DngTags::BlackLevelRepeatDim, 1));
    // A colour filter array of one sample a pixel gives each site of the
    // repeat its own black, row by row from the active area's first site
    // (taken onto the colours once the pattern is known); otherwise each
    // sample of a pixel has its own.
    const unsigned siteRows = t.count(DngTags::BlackLevelRepeatDim) >= 2 ? t.u(DngTags::BlackLevelRepeatDim, 0) : 1;
    const unsigned siteCols = t.count(DngTags::BlackLevelRepeatDim) >= 2 ? t.u(DngTags::BlackLevelRepeatDim, 1) : 1;
    const bool siteBlacks = PhotometricInterpretation == 32803 && SamplesPerPixel == 1 &&
                            std::uint64_t(siteRows) * siteCols > 1 && t.has(DngTags::BlackLevel);
    std::vector<unsigned> siteValues;
    if (t.has(DngTags::BlackLevel)) {
        const std::vector<double> b = t.all(DngTags::BlackLevel);
        BlackLevel.assign(planes, 0);
        for (unsigned i = 0; i < planes; ++i) {
            const double v = b.size() >= planes ? b[i] : b[0];
            if (!siteBlacks)
                blackTags.push_back(finite(v) ? std::max(v, 0.0) : 0.0);
            BlackLevel[i] = static_cast<unsigned short>(std::min(finite(v) ? std::max(v, 0.0) : 0.0, 65535.0));
        }
        if (siteBlacks)
            for (std::size_t i = 0; i < std::size_t(siteRows) * siteCols && i < b.size(); ++i) {
                blackTags.push_back(finite(b[i]) ? std::max(b[i], 0.0) : 0.0);
                siteValues.push_back(unsigned(std::min(blackTags.back(), 65535.0)));
            }
    }
    // Levels the format rules out: a white level at or below a black level
    // (a white level of 0 among them) leaves no sample between black and
    // white; without a linearization table the white level is a raw
    // sample value, so it must be one that the samples can hold (the
    // precision of a lossless JPEG stream, else BitsPerSample), and
    // through a table one of the table's 16-bit values.
    // (The rule of every camera reader, RefuseLevels, here on the values as
    // stored, which may be fractions: each black that applies, every
    // site's of a repeat among them.)
    for (std::size_t i = 0; i < std::max<std::size_t>(blackTags.size(), 1); ++i) {
        const double black = i < blackTags.size() ? std::min(blackTags[i], 65535.0) : 0.0;
        if (whiteTag < 1 || static_cast<unsigned short>(black) >= WhiteLevel)
            throw damaged(QCoreApplication::translate("FileFormat",
                                                      "The white level %1 (tag WhiteLevel) is not above the black "
                                                      "level %2 (tag BlackLevel).")
                              .arg(levelText(whiteTag < 1 ? 0.0 : whiteTag))
                              .arg(levelText(i < blackTags.size() ? blackTags[i] : 0.0)));
    }
    unsigned bits = 16;
    if (!linearizationTable) {
        bits = BitsPerSample;
        if (Compression == 7) {
            const bool tiles = t.has(DngTags::TileWidth) && t.has(DngTags::TileLength) && t.u(DngTags::TileWidth) && t.u(DngTags::TileLength);
            const std::vector<double> offsets = t.all(tiles ? DngTags::TileOffsets : DngTags::StripOffsets);
            const std::vector<double> counts = t.all(tiles ? DngTags::TileByteCounts : DngTags::StripByteCounts);
            if (!offsets.empty() && !counts.empty()) {
                const int p = losslessPrecision(*this, std::uint64_t(offsets[0]), std::uint64_t(counts[0]));
                if (p >= 2 && p <= 16)
                    bits = unsigned(p);
            }
        }
    }
    // (A white level of the table's levels, where the table could not be
    // used, is named by the table.)
    if (whiteTag > double((1u << bits) - 1) && tableSetAside)
        throw damaged(QCoreApplication::translate("FileFormat",
                                                  "The tag LinearizationTable cannot be used (%1), and without it the "
                                                  "white level %2 lies above the largest sample of %3 bits.")
                          .arg(t.whySetAside(DngTags::LinearizationTable))
                          .arg(levelText(whiteTag))
                          .arg(bits));
    if (whiteTag > double((1u << bits) - 1))
        throw damaged(
            QCoreApplication::translate("FileFormat",
                                        "The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.")
                .arg(levelText(whiteTag))
                .arg(bits));
    if (!linearizationTable) {
        SampleCeiling = (1u << bits) - 1;
    } else {
        // (Only the first 65536 entries are reached by a 16-bit sample.)
        double top = 0;
        const std::vector<double> table = t.all(DngTags::LinearizationTable);
        for (std::size_t i = 0; i < table.size() && i < 65536; ++i)
            top = std::max(top, finite(table[i]) ? std::min(table[i], 65535.0) : 0.0);
        SampleCeiling = unsigned(top);
    }
    UsableLevels = WhiteLevel;
    HighestBlack = 0;
    for (double tag : blackTags) {
        const unsigned black = unsigned(std::min(tag, 65535.0));
        UsableLevels = std::min(UsableLevels, unsigned(WhiteLevel) - black);
        HighestBlack = std::max(HighestBlack, black);
    }
    // One delta per column, and per row, of the active area: a list of
    // another length is not used, and said.
    const unsigned activeSides[2] = {Width - LeftMargin - RightMargin, Height - TopMargin - BottomMargin};
    for (auto pair : {std::make_pair(&DngTags::BlackLevelDeltaH, &BlackLevelDeltaH),
                      std::make_pair(&DngTags::BlackLevelDeltaV, &BlackLevelDeltaV)}) {
        const std::vector<double> v = t.all(*pair.first);
        const unsigned side = activeSides[pair.first == &DngTags::BlackLevelDeltaH ? 0 : 1];
        if (!v.empty() && v.size() != side) {
            NoteUnusableInput(QLatin1String(pair.first->name), CountUnfit(v.size(), side));
            continue;
        }
        pair.second->resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            (*pair.second)[i] = roundShort(v[i]);
    }
    unsigned repeatRows = 2, repeatCols = 2;
    if (t.count(DngTags::CFARepeatPatternDIM) >= 2) {
        repeatRows = t.u(DngTags::CFARepeatPatternDIM, 0);
        repeatCols = t.u(DngTags::CFARepeatPatternDIM, 1);
        CFARepeatRows = repeatRows;
        CFARepeatCols = repeatCols;
        Pattern6x6 = repeatRows == 6 && repeatCols == 6;
    }
    if (PhotometricInterpretation == 32803)
        refuseNoValues(t, {&DngTags::CFAPattern, &DngTags::CFALayout});
    if (t.has(DngTags::CFALayout))
        CFALayout = t.u(DngTags::CFALayout);
    // Rectangular or staggered sites; the other layouts of the format
    // (sites shifted by other fractions) are not read.
    if (PhotometricInterpretation == 32803 && CFALayout != 1 && CFALayout != 2)
        throw unsupported(QCoreApplication::translate("FileFormat", "Unsupported colour filter layout"));
    const bool mosaic = PhotometricInterpretation == 32803;
    // A colour filter array needs the colour matrix of its colours.
    if (mosaic && NoColorMatrix)
        throw t0.missing(DngTags::ColorMatrix1);
    if (mosaic) {
        const QByteArray b = t.bytes(DngTags::CFAPattern);
        // (A byte-typed tag: its values are the bytes.)
        if (!b.isEmpty() && std::uint64_t(b.size()) < std::uint64_t(repeatRows) * repeatCols)
            throw damaged(QCoreApplication::translate("FileFormat", "The tag %1 has %2 values where %3 are needed.")
                              .arg(QStringLiteral("CFAPattern"))
                              .arg(b.size())
                              .arg(std::uint64_t(repeatRows) * repeatCols));
        if (b.isEmpty())
            throw t.missing(DngTags::CFAPattern);
        if (repeatRows < 1 || repeatCols < 1 || std::uint64_t(repeatRows) * repeatCols != unsigned(b.size()))
            throw damaged();
        const QString layoutError = QCoreApplication::translate("FileFormat", "Unsupported colour filter layout");
        // The pattern as the readers take it: 6 x 6 (a repeat of six by
        // six), 4 x 4 for staggered sites (the repeat must divide it), else
        // 2 columns by 8 rows (Bayer and its degenerate forms). Two samples
        // per pixel (EXR, or the pairs of a staggered layout): the pattern
        // names the colour of each pixel, whose two samples share it.
        unsigned rows = 8, cols = 2;
        if (Pattern6x6) {
            rows = cols = 6;
            if (SamplesPerPixel != 1 || CFALayout != 1 || FourColor)
                throw unsupported(layoutError);
        } else if (CFALayout == 2) {
            rows = cols = 4;
            if ((SamplesPerPixel != 1 && SamplesPerPixel != 2) || FourColor || 4 % repeatRows != 0 ||
                4 % repeatCols != 0)
                throw unsupported(layoutError);
        } else if ((SamplesPerPixel != 1 && SamplesPerPixel != 2) || CFALayout != 1 || repeatCols > 2 ||
                   8 % repeatRows != 0 || (SamplesPerPixel == 2 && FourColor)) {
            throw unsupported(layoutError);
        }
        CFAPattern = QByteArray(int(rows * cols), '\0');
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned c = 0; c < cols; ++c) {
                const int code = static_cast<signed char>(b[int((r % repeatRows) * repeatCols + c % repeatCols)]);
                CFAPattern[int(r * cols + c)] = char(FourColor ? CfaGcmy(code) : CfaRgb(code));
            }
        // Every colour must be there (three, or the four of a GCMY sensor).
        int counts[4] = {};
        for (char v : CFAPattern)
            ++counts[int(v)];
        if (!counts[0] || !counts[1] || !counts[2] || (FourColor && !counts[3]))
            throw unsupported(layoutError);
        if (siteBlacks && !SetSiteBlacks(siteValues, siteRows, siteCols))
            throw damaged();
        // Staggered sites are demosaiced along the diagonals: green on every
        // other column, red and blue alternating along the rows between.
        if (CFALayout == 2) {
            const char* p = CFAPattern.constData();
            const bool greenEven = p[0] == 1;
            for (unsigned r = 0; r < 4; ++r)
                for (unsigned c = 0; c < 4; ++c) {
                    const char v = p[r * 4 + c];
                    if ((v == 1) != (((c & 1) == 0) == greenEven) || (v != 1 && v == p[r * 4 + ((c + 2) & 3)]))
                        throw unsupported(layoutError);
                }
        }
    } else if (PhotometricInterpretation == 34892) {
        if (!NoColorMatrix && SamplesPerPixel != ColorPlanes)
            throw damaged();
    } else {
        throw unsupported(QCoreApplication::translate("FileFormat", "Unsupported photometric interpretation: %1")
                              .arg(PhotometricInterpretation));
    }
    // (Colours without the matrix of their colours: a linear file of more
    // than one sample, as a mosaic above.)
    if (NoColorMatrix && SamplesPerPixel != 1)
        throw t0.missing(DngTags::ColorMatrix1);

    const bool tiled = t.has(DngTags::TileWidth) && t.has(DngTags::TileLength) && t.u(DngTags::TileWidth) && t.u(DngTags::TileLength);
    // (Tiles without one of their sizes: the size is missing, not the
    // strips.)
    if (!tiled && t.has(DngTags::TileOffsets) && (!t.has(DngTags::TileWidth) || !t.has(DngTags::TileLength)))
        throw t.missing(t.has(DngTags::TileWidth) ? DngTags::TileLength : DngTags::TileWidth);
    const Declaration& offsetsDecl = tiled ? DngTags::TileOffsets : DngTags::StripOffsets;
    const Declaration& countsDecl = tiled ? DngTags::TileByteCounts : DngTags::StripByteCounts;
    const char* offsetsTag = offsetsDecl.name;
    refuseNoValues(t, {&offsetsDecl, &countsDecl});
    if (!tiled)
        refuseNoValues(t, {&DngTags::RowsPerStrip});
    for (double v : t.all(offsetsDecl))
        DataOffsets.push_back(unsigned(v));
    for (double v : t.all(countsDecl))
        DataByteCounts.push_back(unsigned(v));
    if (DataOffsets.empty())
        throw t.missing(offsetsDecl);
    if (DataByteCounts.empty())
        throw t.missing(countsDecl);

    std::uint64_t needed;
    if (tiled) {
        TileWidth = t.u(DngTags::TileWidth);
        TileLength = t.u(DngTags::TileLength);
        if (TileWidth > 65536 || TileLength > 65536 || std::uint64_t(TileWidth) * TileLength * SamplesPerPixel > (1u << 26))
            throw damaged();
        RowsPerStrip = 1;
        needed = std::uint64_t((Width + TileWidth - 1) / TileWidth) * ((Height + TileLength - 1) / TileLength);
    } else {
        RowsPerStrip = t.has(DngTags::RowsPerStrip) ? std::min(t.u(DngTags::RowsPerStrip), Height) : Height;
        if (RowsPerStrip < 1)
            throw CameraRaw::TagOutside(DngTags::RowsPerStrip.name, 0, 1, 4294967295u);
        needed = (Height + RowsPerStrip - 1) / RowsPerStrip;
    }
    // (Of two lists of another length, the one that differs from the
    // pieces the image needs is named.)
    if (DataByteCounts.size() != DataOffsets.size() && DataOffsets.size() == needed)
        throw damaged(QCoreApplication::translate("FileFormat", "The tag %1 has %2 values where %3 are needed.")
                          .arg(QLatin1String(countsDecl.name))
                          .arg(DataByteCounts.size())
                          .arg(needed));
    if (DataOffsets.size() < needed || DataByteCounts.size() != DataOffsets.size())
        throw damaged(QCoreApplication::translate("FileFormat", "The tag %1 has %2 values where %3 are needed.")
                          .arg(QLatin1String(offsetsTag))
                          .arg(DataOffsets.size())
                          .arg(needed));
    // Sensor data the file would hold past its end: the file ends before
    // the image is complete (a camera writes the data last, so a file cut
    // short loses them first).
    const std::uint64_t fileSize = Size();
    for (std::size_t i = 0; i < needed; ++i)
        if (DataByteCounts[i] == 0)
            throw CameraRaw::TagOutside(countsDecl.name, 0, 1, 4294967295u);
    for (std::size_t i = 0; i < needed; ++i) {
        // (Data that begin inside the file's header are the header's.)
        if (DataOffsets[i] < 8)
            throw damaged(QCoreApplication::translate("FileFormat", "The tag %1 points at %2, inside the file's header.")
                              .arg(QLatin1String(offsetsTag))
                              .arg(DataOffsets[i]));
        // (Data that begin past the end are named by their offset.)
        if (DataOffsets[i] >= fileSize)
            throw CameraRaw::TagPastEnd(offsetsTag, DataOffsets[i], fileSize);
        if (std::uint64_t(DataOffsets[i]) + DataByteCounts[i] > fileSize)
            throw FileFormatError::readError();
    }
    // A lossless-JPEG strip or tile begins with the stream's SOI marker
    // (FF D8): a first one whose offset inside the file is elsewhere, where
    // nothing of the image can be read, is named by it. (The damaged data
    // of a later strip end the picture there, as any damage in it.)
    if (Compression == 7) {
        unsigned char soi[2] = {0, 0};
        unsigned long long at = DataOffsets[0];
        if (ReadBuffer(soi, DataByteCounts[0] < 2 ? 1 : 2, at) < 1 || soi[0] != 0xFF || soi[1] != 0xD8)
            throw CameraRaw::NoStreamAt(offsetsTag, DataOffsets[0]);
    }

    // Two samples per pixel on rectangular sites: the row is read as two
    // sites per pixel, side by side (the black deltas stay one per pixel of
    // the file). With a black-level repeat of 1 x 1 the two samples of a
    // pixel are stored in the other order. On staggered sites the two
    // samples of a site stay together (ReadImage adds them up).
    DualSample = false;
    SwapSamplePairs = false;
    if (SamplesPerPixel == 2)
        ExposureGain = std::pow(2.0, BaselineExposure);
    if (SamplesPerPixel == 2 && CFALayout == 1) {
        DualSample = true;
        if (Width > 32767)
            throw damaged();
        Width *= 2;
        LeftMargin *= 2;
        RightMargin *= 2;
        TileWidth *= 2;
        SamplesPerPixel = 1;
        SwapSamplePairs = t.count(DngTags::BlackLevelRepeatDim) >= 2 && t.u(DngTags::BlackLevelRepeatDim, 0) == 1 &&
                          t.u(DngTags::BlackLevelRepeatDim, 1) == 1;
    }
    // Diagonal sites (staggered, or the pairs of two-sample pixels) turn
    // onto square pixels of these scales, whatever the file says.
    if (mosaic && (CFALayout == 2 || DualSample)) {
        DefaultScaleH = 0.70710677f;
        DefaultScaleV = 1.4142135f;
    }

    OpcodeList1 = ParseOpcodeList(t.bytes(DngTags::OpcodeList1));
    OpcodeList2 = ParseOpcodeList(t.bytes(DngTags::OpcodeList2));
    OpcodeList3 = ParseOpcodeList(t.bytes(DngTags::OpcodeList3));

    // A table of more than one level whose levels all lie in the darkest
    // 16th between the highest black and the white (a table cut to its
    // first entries, say) would leave a black picture: it is not used, and
    // said; the samples are developed on the identity ramp. (A table of
    // one level, or one wholly at or below the black, is said as a
    // picture of one colour when the picture is judged.)
    if (FileLinearization) {
        std::vector<double> v = t.all(DngTags::LinearizationTable);
        if (v.size() > 65536)
            v.resize(65536);
        double low = 0, high = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const double level = finite(v[i]) ? v[i] : 0.0;
            low = i ? std::min(low, level) : level;
            high = i ? std::max(high, level) : level;
        }
        const double black = BlackLevel.empty() ? 0.0 : double(*std::max_element(BlackLevel.begin(), BlackLevel.end()));
        if (high > low && high > black && WhiteLevel > black &&
            (high - black) * 16 < double(WhiteLevel) - black) {
            NoteUnusableInput(QStringLiteral("LinearizationTable"),
                              ValueUnusable(QCoreApplication::translate("FileFormat",
                                                                        "levels up to %1 only, where the white "
                                                                        "level is %2")
                                                .arg(high)
                                                .arg(WhiteLevel)));
            FileLinearization = false;
        }
    }
    // Linearization table, or the identity ramp of the white level.
    if (FileLinearization) {
        // A longer table is taken as its first 65536 entries, the ones a
        // 16-bit sample reaches (as dcraw and LibRaw take it).
        std::vector<double> v = t.all(DngTags::LinearizationTable);
        if (v.size() > 65536)
            v.resize(65536);
        LinearizationTable.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            LinearizationTable[i] = float(std::min(std::max(v[i], 0.0), 65535.0)) / float(WhiteLevel);
        // Blacks that differ within a colour are taken where the black is,
        // after the table: the samples take the table's levels as they are
        // decoded (a sample past the table takes its last entry), and the
        // table is the identity on those levels.
        auto nonZero = [](const std::vector<short>& d) {
            return std::any_of(d.begin(), d.end(), [](short x) { return x != 0; });
        };
        LevelsOfCodes.clear();
        if (!v.empty() && (!SiteBlack.empty() || nonZero(BlackLevelDeltaH) || nonZero(BlackLevelDeltaV))) {
            LevelsOfCodes.resize(65536);
            for (std::size_t i = 0; i < LevelsOfCodes.size(); ++i) {
                const double level = v[std::min(i, v.size() - 1)];
                LevelsOfCodes[i] = static_cast<unsigned short>(
                    std::lround(finite(level) ? std::min(std::max(level, 0.0), 65535.0) : 0.0));
            }
            LinearizationTable.resize(65536);
            for (std::size_t i = 0; i < LinearizationTable.size(); ++i)
                LinearizationTable[i] = float(i) / float(WhiteLevel);
        }
    } else {
        LinearizationTable.resize(std::size_t(WhiteLevel) + 1);
        // 8-bit samples are developed on the scale of 16 bits: the black
        // levels move to that scale with the white level, so that the
        // linearization still takes black off in the samples' own units.
        // So is 8-bit data in wider samples (a white level of 255 or
        // less): it develops exactly as the same data in 8-bit samples,
        // with the same tone curve of 65536 entries and the same measured
        // white, not a curve of white level + 1 steps.
        if (WhiteLevel <= 255) {
            const double scale = 65535.0 / double(WhiteLevel);
            for (unsigned short& black : BlackLevel)
                black = static_cast<unsigned short>(std::min(std::lround(black * scale), 65534L));
            WhiteLevel = 0xFFFF;
        }
        for (std::size_t i = 0; i < LinearizationTable.size(); ++i)
            LinearizationTable[i] = float(i) / float(LinearizationTable.size() - 1);
    }
    if (BlackLevel.empty())
        BlackLevel.assign(planes, 0);

    // Colour finishing.
    if (!NoColorMatrix) {
        if (AnalogBalance.size() == 0)
            AnalogBalance.MakeUnit(n, n);
        if (CameraCalibration1.size() == 0)
            CameraCalibration1.MakeUnit(n, n);
        if (CameraCalibration2.size() == 0)
            CameraCalibration2 = CameraCalibration1;
        if (AnalogBalance.width != n)
            throw damaged();
        ColorMatrix1 = (AnalogBalance * CameraCalibration1) * ColorMatrix1;
        ColorMatrix2 = (AnalogBalance * CameraCalibration2) * ColorMatrix2;
        // The development inverts them: each must tell colours apart.
        if (!tellsColoursApart(ColorMatrix1) || !tellsColoursApart(ColorMatrix2))
            throw damaged(QCoreApplication::translate("FileFormat", "The colour matrix cannot tell colours apart."));
    }
    if (ColorimetricReference != 0)
        Shadows = 0.0;
    applyModelMargins();
    BuildToneCurve(ToneCurve);
    MosaicType = mosaic ? (FourColor ? 1 : (CFALayout == 2 ? 2 : (DualSample ? 3 : (Pattern6x6 ? 4 : 5)))) : 0;
    // Margins that eat the whole image (from the active area or the model
    // table) leave nothing to develop.
    if (std::uint64_t(TopMargin) + BottomMargin >= Height || std::uint64_t(LeftMargin) + RightMargin >= Width)
        return false;
    RawHeight = Height - TopMargin - BottomMargin;
    RawWidth = Width - LeftMargin - RightMargin;
    if (RawWidth < 1 || RawHeight < 1)
        return false;
    // A mosaic of one column or row holds no whole colour pattern: no
    // colour can be developed from it (a size damaged to 1, say).
    if (mosaic)
        CameraRaw::CheckImageSize(RawWidth, RawHeight);
    ReaderLimits::current().checkPixels(RawWidth, RawHeight, "DNG image size");
    // Every strip or tile of the stored image is decoded, margins and
    // all: the stored raster passes the same gate, and so does the picture
    // at its pixel aspect.
    ReaderLimits::current().checkPixels(Width, Height, "DNG stored image size");
    const double scaledW = std::floor(double(float(RawWidth) * DefaultScaleH + 0.5f));
    const double scaledH = std::floor(double(float(RawHeight) * DefaultScaleV + 0.5f));
    if (scaledW > 65535 || scaledH > 65535)
        throw damaged();
    if (scaledW < 1 || scaledH < 1)
        return false;
    ReaderLimits::current().checkPixels(std::uint64_t(scaledW), std::uint64_t(scaledH), "DNG image size");
    return true;
}

std::unique_ptr<Codecs::RawCodec> DngFileStruct::makeCodec() const
{
    switch (Compression) {
    case 32773: {
        const std::uint64_t rowBytes = (std::uint64_t(TileWidth ? TileWidth : Width) * SamplesPerPixel * BitsPerSample + 7) / 8;
        const std::uint64_t rows = TileWidth ? TileLength : RowsPerStrip;
        return std::unique_ptr<Codecs::RawCodec>(
            new Codecs::PackBitsRawCodec(int(BitsPerSample), BigEndian, std::size_t(rowBytes * rows)));
    }
    case 7:
        return std::unique_ptr<Codecs::RawCodec>(
            new Codecs::LosslessJpegCodec(DNGVersion >= 0x01000000 && DNGVersion < 0x01010000));
    case 34892:
        if (TileWidth && TileLength)
            return std::unique_ptr<Codecs::RawCodec>(new Codecs::TileLossyJpegCodec);
        return std::unique_ptr<Codecs::RawCodec>(new Codecs::StripLossyJpegCodec);
    default:
        return std::unique_ptr<Codecs::RawCodec>(new Codecs::PackedCodec(int(BitsPerSample), BigEndian));
    }
}

void DngFileStruct::applyModelMargins()
{
    // Cameras whose converted files keep masked or dark columns and rows
    // inside the active area: the margins to take off (-1: as the area
    // gave it).
    struct ModelMargins {
        const char* model;
        int top, left, right, bottom;
    };
    static const ModelMargins table[] = {
        {"PENTAX K10D", -1, -1, 40, 8},
        {"RICOH GX200", -1, -1, 82, -1},
        {"PENTAX K-7", 2, -1, 52, 12},
        {"SAMSUNG GX20", -1, -1, 176, 12},
        {"NX3000", 38, 92, 28, 20},
        {"ILCE-QX1", -1, -1, 32, -1},
        {"ILCE-5100", -1, -1, 26, -1},
        {"DMC-LX100", 0, 0, 16, 0},
        {"Canon PowerShot SX60 HS", 16, 96, 24, 10},
        {"Canon PowerShot G7 X", 28, 120, 16, 10},
        {"Canon EOS 5DS", 64, 160, 2, 2},
        {"Canon EOS 5DS R", 64, 160, 2, 2},
    };
    for (const ModelMargins& m : table) {
        if (Model != QLatin1String(m.model))
            continue;
        if (m.top >= 0)
            TopMargin = unsigned(m.top);
        if (m.left >= 0)
            LeftMargin = unsigned(m.left);
        if (m.right >= 0)
            RightMargin = unsigned(m.right);
        if (m.bottom >= 0)
            BottomMargin = unsigned(m.bottom);
        return;
    }
}

void DngFileStruct::expectFrame(Codecs::RawCodec& codec, unsigned rowSamples, unsigned rows) const
{
    if (auto* lossy = dynamic_cast<Codecs::LossyJpegCodec*>(&codec))
        lossy->Expect(rowSamples, rows, TileWidth && TileLength ? TileLength : RowsPerStrip);
}

bool DngFileStruct::FrameFits(const Codecs::RawCodec& codec, unsigned rowSamples, unsigned rows)
{
    std::uint64_t frameRow = 0, frameRows = 0;
    if (auto* lossless = dynamic_cast<const Codecs::LosslessJpegCodec*>(&codec)) {
        frameRow = std::uint64_t(lossless->width()) * unsigned(lossless->components());
        frameRows = unsigned(lossless->height());
    } else if (auto* lossy = dynamic_cast<const Codecs::LossyJpegCodec*>(&codec)) {
        frameRow = std::uint64_t(lossy->width()) * unsigned(lossy->components());
        frameRows = unsigned(lossy->height());
    } else {
        return true;
    }
    return frameRow == rowSamples && frameRows >= rows;
}

namespace {

// Clears n elements on all cores, in pieces of 1 MB or more.
template <class T>
void clearInParallel(T* data, std::size_t n)
{
    const std::size_t piece = std::max<std::size_t>(1, (std::size_t(1) << 20) / sizeof(T));
    const std::size_t pieces = (n + piece - 1) / piece;
    if (pieces > std::size_t(INT_MAX))
        throw FileFormatError::readError();
    parallelFor(int(pieces), [&](int k) {
        const std::size_t first = std::size_t(k) * piece;
        std::fill(data + first, data + std::min(n, first + piece), T(0));
    });
}

} // namespace

DngFileStruct::StoredPieces DngFileStruct::readStoredPieces(DataStorage::ProgressData* progress)
{
    const bool tiled = TileWidth && TileLength;
    const unsigned across = tiled ? (Width + TileWidth - 1) / TileWidth : 1;
    const unsigned down = tiled ? (Height + TileLength - 1) / TileLength : (Height + RowsPerStrip - 1) / RowsPerStrip;
    const unsigned pieces = across * down;
    StoredPieces stored;
    stored.start.assign(std::size_t(pieces) + 1, 0);
    std::uint64_t bytes = 0;
    for (unsigned i = 0; i < pieces; ++i) {
        bytes += DataByteCounts[i];
        stored.start[i + 1] = std::size_t(bytes);
    }
    ReaderLimits::current().checkAllocation(bytes, "DNG raw data");
    stored.bytes.resize(std::size_t(bytes));
    // (Cleared on all cores first when large, so that its pages are not
    // all first touched by the one thread that reads.)
    if (stored.bytes.size() >= (std::size_t(4) << 20))
        clearInParallel(stored.bytes.data(), stored.bytes.size());
    for (unsigned i = 0; i < pieces; ++i) {
        unsigned long long pos = DataOffsets[i];
        const long long n = (long long)stored.size(i);
        if (ReadBuffer(stored.bytes.data() + stored.start[i], n, pos) != n)
            throw FileFormatError::readError();
        if (progress && progress->canceled())
            throw FileFormatError::canceled();
    }
    return stored;
}

std::vector<unsigned short> DngFileStruct::DecodeSamples(DataStorage::ProgressData* progress)
{
    const std::uint64_t total = std::uint64_t(RawWidth) * RawHeight * SamplesPerPixel;
    ReaderLimits::current().checkAllocation(total * 2, "DNG raw samples");
    std::vector<unsigned short> samples(total, 0);
    decodeInto(samples.data(), progress);
    return samples;
}

DngFileStruct::Samples DngFileStruct::decodeSamples(DataStorage::ProgressData* progress)
{
    const std::uint64_t total = std::uint64_t(RawWidth) * RawHeight * SamplesPerPixel;
    ReaderLimits::current().checkAllocation(total * 2, "DNG raw samples");
    Samples samples(total);
    clearInParallel(samples.data(), samples.size());
    decodeInto(samples.data(), progress);
    return samples;
}

void DngFileStruct::decodeInto(unsigned short* samples, DataStorage::ProgressData* progress)
{
    const unsigned spp = SamplesPerPixel;
    // The stored bytes of every strip or tile, read in file order, then
    // decoded in parallel (each piece restarts its codec).
    const bool tiled = TileWidth && TileLength;
    const unsigned across = tiled ? (Width + TileWidth - 1) / TileWidth : 1;
    const unsigned down = tiled ? (Height + TileLength - 1) / TileLength : (Height + RowsPerStrip - 1) / RowsPerStrip;
    const unsigned pieces = across * down;
    const StoredPieces stored = readStoredPieces(progress);
    // One step per tile, or per row of the active area.
    const ProgressHelper steps(progress, tiled ? int(std::min<std::uint64_t>(
                                                     std::uint64_t(Width / TileWidth + 1) * (Height / TileLength + 1),
                                                     INT_MAX))
                                               : int(RawHeight));
    std::atomic<bool> stop{false};

    std::atomic<bool> failed{false};
    std::mutex errorLock;
    QString error;
    // The first failure's kind: data that ran out (the file ends before the
    // image is complete), or a header value the codec names.
    bool endedEarly = false;
    QString reason;
    const unsigned pieceWidth = tiled ? TileWidth : Width;
    const unsigned pieceRows = tiled ? TileLength : RowsPerStrip;
    // Pieces of work: every strip or tile, and an uncompressed strip cut
    // into runs of 64 rows (its rows start at known bytes), so that a file
    // of one strip decodes on all cores too.
    struct Piece {
        unsigned stored;
        std::size_t offset;
        unsigned x0, y0, rows;
    };
    std::vector<Piece> work;
    for (unsigned index = 0; index < pieces; ++index) {
        const unsigned px = tiled ? index % across : 0;
        const unsigned py = tiled ? index / across : index;
        const unsigned x0 = px * pieceWidth, y0 = py * pieceRows;
        const unsigned rows = tiled ? pieceRows : std::min(pieceRows, Height - y0);
        if (!tiled && Compression == 1 && rows > 64) {
            const std::size_t rowBytes = (std::size_t(pieceWidth) * spp * BitsPerSample + 7) / 8;
            for (unsigned r = 0; r < rows; r += 64)
                work.push_back({index, std::size_t(r) * rowBytes, x0, y0 + r, std::min(64u, rows - r)});
        } else {
            work.push_back({index, 0, x0, y0, rows});
        }
    }
    // True when the work is to stop: cancelled (asked once per step).
    auto cancelled = [&] {
        if (progress && progress->canceled())
            stop.store(true);
        return stop.load(std::memory_order_relaxed);
    };
    // Each colour's lowest and highest sample as stored, before any black
    // comes off (the test of a picture that its levels make one colour).
    const bool mosaic = MosaicType != 0;
    const SiteColour siteColour(MosaicType, CFAPattern);
    std::mutex storedLock;
    unsigned storedLow[4] = {65535, 65535, 65535, 65535}, storedHigh[4] = {0, 0, 0, 0};
    std::atomic<std::uint64_t> corrupt{0};
    std::atomic<int> corruptDepth{16};
    parallelFor(int(work.size()), [&](int k) {
        if (failed.load(std::memory_order_relaxed) || cancelled())
            return;
        StoredRange range(storedLow, storedHigh, storedLock);
        unsigned* low = range.low;
        unsigned* high = range.high;
        const Piece& piece = work[std::size_t(k)];
        const unsigned x0 = piece.x0, y0 = piece.y0, rows = piece.rows;
        const unsigned char* bytes = stored.data(piece.stored);
        const std::size_t size = stored.size(piece.stored);
        const std::size_t offset = std::min(piece.offset, size);
        std::unique_ptr<Codecs::RawCodec> codec = makeCodec();
        expectFrame(*codec, pieceWidth * spp, rows);
        auto fail = [&](const QString& why, const Codecs::RawCodec* from) {
            failed.store(true);
            std::lock_guard<std::mutex> lock(errorLock);
            if (error.isEmpty()) {
                error = why;
                endedEarly = from && from->EndedEarly();
                reason = from ? from->Reason() : QString();
            }
        };
        if (!codec->Reset(bytes + offset, size - offset)) {
            fail(codec->error(), codec.get());
            return;
        }
        // A JPEG frame must be laid out as the piece's rows: a row length
        // of its own would scatter the samples.
        if (!FrameFits(*codec, pieceWidth * spp, rows)) {
            fail(QStringLiteral("JPEG frame does not fit its strip or tile"), nullptr);
            return;
        }
        const int rowSamples = int(pieceWidth * spp);
        std::vector<unsigned short> row(static_cast<std::size_t>(rowSamples));
        for (unsigned r = 0; r < rows; ++r) {
            const unsigned y = y0 + r;
            // Rows of a tile below the image are still decoded (they are in
            // the stream) but not kept.
            if (codec->DecodeRow(row.data(), rowSamples) != rowSamples) {
                fail(codec->error(), codec.get());
                return;
            }
            if (y < TopMargin || y >= TopMargin + RawHeight)
                continue;
            if (!tiled) {
                if (cancelled())
                    return;
                if (progress)
                    progress->incStep();
            }
            const unsigned ay = y - TopMargin;
            const int dv = deltaV(ay);
            for (unsigned c = 0; c < pieceWidth; ++c) {
                const unsigned x = x0 + c;
                if (x < LeftMargin || x >= LeftMargin + RawWidth)
                    continue;
                const unsigned ax = x - LeftMargin;
                const int black = dv + deltaH(DualSample ? ax / 2 : ax) + int(SiteBlackAt(ax, ay));
                unsigned short* out = samples + (std::size_t(ay) * RawWidth + ax) * spp;
                const unsigned short* in = row.data() + std::size_t(c) * spp;
                const unsigned site = mosaic ? std::min<unsigned>(siteColour(ax, ay), 3) : 0;
                for (unsigned s = 0; s < spp; ++s) {
                    const unsigned plane = mosaic ? site : std::min(s, 3u);
                    low[plane] = std::min<unsigned>(low[plane], in[s]);
                    high[plane] = std::max<unsigned>(high[plane], in[s]);
                    const int d = int(levelOf(in[s])) - black;
                    out[s] = static_cast<unsigned short>(d < 0 ? 0 : (d > 65535 ? 65535 : d));
                }
            }
        }
        if (codec->CorruptSamples() > 0) {
            corrupt.fetch_add(codec->CorruptSamples());
            corruptDepth.store(codec->CorruptDepth());
        }
        if (tiled && progress)
            progress->incStep();
    });
    if (stop.load() || (progress && progress->canceled()))
        throw FileFormatError::canceled();
    CorruptSamples = corrupt.load();
    CorruptDepth = corruptDepth.load();
    if (failed.load()) {
        if (endedEarly)
            throw FileFormatError::readError();
        throw reason.isEmpty() ? damaged() : damaged(reason);
    }
    for (unsigned k = 0; k < 4; ++k)
        NoteStoredSamples(k, storedLow[k], storedHigh[k]);
    ApplyOpcodes(OpcodeList1, samples, RawWidth, RawHeight, spp, WhiteLevel);
}

void DngFileStruct::ApplyOpcodeList(PixelPlane& plane, const OpcodeList& list, bool mosaic) const
{
    if (list.empty())
        return;
    std::vector<Channel> ids;
    for (int id = 1; id <= 12; ++id)
        if (plane.hasChannel(Channel(id)))
            ids.push_back(Channel(id));
    const unsigned w = unsigned(plane.width()), h = unsigned(plane.height());
    const std::size_t n = std::size_t(w) * h;
    std::vector<std::vector<float>> planes(ids.size(), std::vector<float>(n));
    for (std::size_t k = 0; k < ids.size(); ++k)
        DataStorage::getData(*plane.channelReadOnly(ids[k]), plane.rect(), planes[k].data(), unsigned(w * sizeof(float)));
    if (mosaic) {
        const SiteColour colour(MosaicType, CFAPattern);
        std::vector<float> sites(n);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                sites[std::size_t(y) * w + x] = planes[colour(x, y)][std::size_t(y) * w + x];
        ApplyOpcodes(list, sites.data(), w, h, 1);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                planes[colour(x, y)][std::size_t(y) * w + x] = sites[std::size_t(y) * w + x];
    } else {
        // The opcodes' planes are the file's: on a four-colour camera its
        // planes 1 and 2 are the plane's third and second colour channels
        // and planes above 3 name none, whatever channels the plane has
        // (after the demosaic: red, green and blue, so that plane 1 is
        // blue, plane 2 green and plane 3 nothing). Planes that name no
        // channel are mapped in a scratch slot and dropped.
        const std::size_t c = ids.size();
        static const std::size_t gcmy[4] = {0, 2, 1, 3};
        const std::size_t filePlanes = FourColor ? 4 : c;
        auto channelOf = [&](std::size_t p) { return FourColor ? gcmy[p] : p; }; // c or above: none
        std::vector<float> pixels(n * filePlanes, 0.0f);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t p = 0; p < filePlanes; ++p)
                if (channelOf(p) < c)
                    pixels[i * filePlanes + p] = planes[channelOf(p)][i];
        ApplyOpcodes(list, pixels.data(), w, h, unsigned(filePlanes));
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t p = 0; p < filePlanes; ++p)
                if (channelOf(p) < c)
                    planes[channelOf(p)][i] = pixels[i * filePlanes + p];
    }
    for (std::size_t k = 0; k < ids.size(); ++k)
        DataStorage::setData(*plane.channelReadWrite(ids[k]), plane.rect(), planes[k].data(), unsigned(w * sizeof(float)));
}

void DngFileStruct::ReadImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const unsigned spp = SamplesPerPixel;
    const Samples samples = decodeSamples(progress);

    // Into the plane: a mosaic puts each site's sample in the channel of
    // its filter colour; linear pixels fill one channel per sample.
    const int colours = PlaneColours();
    std::vector<Channel> ids;
    if (colours == 1)
        ids = {DataStorage::chGray};
    else if (colours == 3)
        ids = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    else
        ids = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow};
    std::vector<Channel> all = ids;
    all.push_back(DataStorage::chAlpha);
    all.push_back(DataStorage::chEnd);
    PixelPlane result(DataStorage::ChannelSet(all.data()), DataStorage::ChannelType_u16,
                      ISize(int(RawWidth), int(RawHeight)), PixelPlane::ProfilePtr());
    std::vector<DataStorage::DataChannel*> channels;
    for (Channel id : ids)
        channels.push_back(result.channelWriteOnly(id));
    const bool cfa = MosaicType != 0;
    const SiteColour colour(MosaicType, CFAPattern);
    // Two samples per pixel unfolded (EXR): the colour of the pair of
    // sites, each sample at x XOR 1 when the pairs are stored the other way
    // round. Two samples of a staggered site add up in its colour.
    {
        std::vector<unsigned> raw(65536, 0);
        std::mutex lock;
        const int rowSamples = int(RawWidth * spp);
        parallelForPieces(int(RawHeight), histogramPieces(samples.size()), [&](int first, int last) {
            std::vector<unsigned> local(65536, 0);
            const unsigned short* p = samples.data() + std::size_t(first) * std::size_t(rowSamples);
            const unsigned short* end = samples.data() + std::size_t(last) * std::size_t(rowSamples);
            for (; p < end; ++p)
                ++local[*p];
            std::lock_guard<std::mutex> guard(lock);
            for (std::size_t i = 0; i < 65536; ++i)
                raw[i] += local[i];
        });
        measureReach(raw);
    }
    const bool exr = MosaicType == 3;
    const unsigned swap = SwapSamplePairs ? 1 : 0;
    if (exr && swap && (RawWidth & 1))
        throw damaged();
    static const unsigned char gcmy[4] = {0, 2, 1, 3};
    RawDetail::forBands(int(RawHeight), nullptr, [&](int y0, int y1) {
        const std::size_t n = std::size_t(RawWidth) * std::size_t(y1 - y0);
        std::vector<std::vector<unsigned short>> rows(ids.size(), std::vector<unsigned short>(n, 0));
        for (int y = y0; y < y1; ++y) {
            const unsigned short* in = samples.data() + std::size_t(y) * RawWidth * spp;
            const std::size_t base = std::size_t(y - y0) * RawWidth;
            for (unsigned x = 0; x < RawWidth; ++x) {
                if (exr) {
                    rows[colour(x, unsigned(y))][base + (x ^ swap)] = in[x];
                } else if (cfa) {
                    unsigned v = 0;
                    for (unsigned s = 0; s < spp; ++s)
                        v += in[std::size_t(x) * spp + s];
                    rows[colour(x, unsigned(y))][base + x] = static_cast<unsigned short>(std::min(v, 65535u));
                } else {
                    for (unsigned s = 0; s < spp; ++s)
                        rows[colours == 4 ? gcmy[s] : s][base + x] = in[std::size_t(x) * spp + s];
                }
            }
        }
        for (std::size_t k = 0; k < ids.size(); ++k)
            DataStorage::setData(*channels[k], IRect(0, y0, int(RawWidth), y1), rows[k].data(),
                                 unsigned(RawWidth * sizeof(unsigned short)));
    });
    plane.swap(result);
}

void DngFileStruct::FindWhiteLevel(const PixelPlane& plane)
{
    findWhiteLevel(plane, MosaicType != 0);
}

void DngFileStruct::FindWhiteLevelPerPixel(const PixelPlane& plane)
{
    findWhiteLevel(plane, false);
}

void DngFileStruct::findWhiteLevel(const PixelPlane& plane, bool cfa)
{
    const int colours = PlaneColours();
    std::vector<Channel> ids;
    for (int id = 1; id <= 12; ++id)
        if (plane.hasChannel(Channel(id)))
            ids.push_back(Channel(id));
    const std::size_t n = std::min<std::size_t>(ids.size(), std::size_t(colours));
    Histograms.assign(n, std::vector<unsigned>(65536, 0));
    const float scale = float(WhiteLevel);
    const SiteColour colour(MosaicType, CFAPattern);
    const int w = plane.width(), h = plane.height();
    std::mutex lock;
    parallelForPieces(h, histogramPieces(std::uint64_t(w) * unsigned(h)), [&](int first, int last) {
        std::vector<std::vector<unsigned>> local(n, std::vector<unsigned>(65536, 0));
        std::vector<std::vector<float>> rows(n, std::vector<float>(std::size_t(w)));
        for (int y = first; y < last; ++y) {
            for (std::size_t k = 0; k < n; ++k)
                DataStorage::getData(*plane.channelReadOnly(ids[k]), IRect(0, y, w, y + 1), rows[k].data(),
                                     unsigned(w * sizeof(float)));
            for (int x = 0; x < w; ++x) {
                auto count = [&](std::size_t k) {
                    const float b = rows[k][std::size_t(x)] * scale + 0.5f;
                    const unsigned bin = b >= 65535.0f ? 65535u : (b > 0.0f ? unsigned(b) : 0u);
                    ++local[k][bin];
                };
                if (cfa)
                    count(colour(unsigned(x), unsigned(y)));
                else
                    for (std::size_t k = 0; k < n; ++k)
                        count(k);
            }
        }
        std::lock_guard<std::mutex> guard(lock);
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t i = 0; i < 65536; ++i)
                Histograms[k][i] += local[k][i];
    });
    NeutralFromHistograms();
}

void DngFileStruct::measureReach(const std::vector<unsigned>& raw)
{
    std::uint64_t total = 0;
    for (unsigned v : raw)
        total += v;
    unsigned top = 0;
    if (total > 0) {
        std::uint64_t sum = 0;
        for (std::size_t i = raw.size(); i-- > 0;) {
            sum += raw[i];
            if (256 * sum >= total) {
                top = unsigned(i);
                break;
            }
        }
    }
    TableFlattens = false;
    if (FileLinearization && !LinearizationTable.empty()) {
        const std::size_t last = LinearizationTable.size() - 1;
        const float entry = LinearizationTable[std::min<std::size_t>(top, last)];
        top = unsigned(std::lround(double(entry) * double(WhiteLevel)));
        // The levels the samples present are mapped to.
        int values = 0;
        float low = 0.0f, high = 0.0f;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (!raw[i])
                continue;
            const float level = LinearizationTable[std::min(i, last)];
            low = values ? std::min(low, level) : level;
            high = values ? std::max(high, level) : level;
            values = std::min(values + 1, 2);
        }
        TableFlattens = values > 1 && low == high;
    }
    DataReach = top;
}

void DngFileStruct::NeutralFromHistograms()
{
    const std::size_t n = Histograms.size();
    std::vector<unsigned> level(n, 0);
    unsigned top = 0;
    for (std::size_t k = 0; k < n; ++k) {
        std::uint64_t total = 0;
        for (unsigned v : Histograms[k])
            total += v;
        level[k] = GetMaximum(Histograms[k], unsigned(std::min<std::uint64_t>(total, 0xFFFFFFFFu)));
        top = std::max(top, level[k]);
    }
    AutoNeutral.resize(n, 1.0);
    // A colour whose histogram gives a maximum of 0 (none of its samples
    // above black) gets the neutral 1.0, not 0: the white balance divides
    // by the neutral, and 0 would make that colour's gain infinite.
    if (top > 0)
        for (std::size_t k = 0; k < n; ++k)
            AutoNeutral[k] = level[k] > 0 ? double(level[k]) / double(top) : 1.0;
    if (UseAutoNeutral)
        AsShotNeutral = AutoNeutral;
}

void DngFileStruct::tablesFromRawHistograms(const std::vector<std::vector<unsigned>>& raw, std::vector<float> (&lut)[3])
{
    if (WhiteLevel == 0 || LinearizationTable.empty() || BlackLevel.size() < 3 || raw.size() < 3)
        throw damaged();
    const float* table = LinearizationTable.data();
    const unsigned last = unsigned(std::min<std::size_t>(LinearizationTable.size() - 1, 65535));
    float black[3];
    for (int k = 0; k < 3; ++k)
        black[k] = float(BlackLevel[std::size_t(k)]) / float(WhiteLevel);
    auto linear = [&](unsigned v, int k) { return std::max(0.0f, table[std::min(v, last)] - black[k]); };
    // Each raw value's count into the bin of its linear value.
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    const float scale = float(WhiteLevel);
    for (int k = 0; k < 3; ++k)
        for (unsigned v = 0; v < 65536; ++v) {
            if (!raw[std::size_t(k)][v])
                continue;
            const float b = linear(v, k) * scale + 0.5f;
            const unsigned bin = b >= 65535.0f ? 65535u : (b > 0.0f ? unsigned(b) : 0u);
            Histograms[std::size_t(k)][bin] += raw[std::size_t(k)][v];
        }
    NeutralFromHistograms();
    PreTransform();
    for (int k = 0; k < 3; ++k) {
        lut[k].resize(65536);
        const float factor = WhiteBalance[k];
        for (unsigned v = 0; v < 65536; ++v)
            lut[k][v] = std::min(linear(v, k) * factor, 1.0f);
    }
}

void DngFileStruct::DevelopMosaic(PixelPlane& plane, DataStorage::ProgressData* progress, bool shares)
{
    developMosaic(plane, false, progress, shares);
}

bool DngFileStruct::DevelopMosaicFinished(PixelPlane& plane, DataStorage::ProgressData* progress, bool shares)
{
    return developMosaic(plane, true, progress, shares);
}

bool DngFileStruct::developMosaic(PixelPlane& plane, bool finish, DataStorage::ProgressData* progress, bool shares)
{
    // The steps of ReadImage, Linearize, FindWhiteLevel, PreTransform,
    // SetWhiteBalance and DeMosaic with the same arithmetic, fused: the
    // histograms come from the raw samples through the linearization, and
    // linearization with white balance is one table per colour, which the
    // demosaic reads the samples through.
    if (shares && progress)
        progress->setComplexity(0.41);
    Samples samples = decodeSamples(progress);
    const SensorColor colour(CFAPattern);
    const unsigned w = RawWidth, h = RawHeight;
    if (WhiteLevel == 0 || LinearizationTable.empty() || BlackLevel.size() < 3)
        throw damaged();

    // Raw histograms per colour.
    std::vector<std::vector<unsigned>> raw(3, std::vector<unsigned>(65536, 0));
    std::mutex lock;
    parallelForPieces(int(h), histogramPieces(std::uint64_t(w) * h), [&](int first, int lastRow) {
        std::vector<std::vector<unsigned>> local(3, std::vector<unsigned>(65536, 0));
        for (int y = first; y < lastRow; ++y) {
            const unsigned short* row = samples.data() + std::size_t(y) * w;
            for (unsigned x = 0; x < w; ++x)
                ++local[colour(x, unsigned(y))][row[x]];
        }
        std::lock_guard<std::mutex> guard(lock);
        for (int k = 0; k < 3; ++k)
            for (std::size_t i = 0; i < 65536; ++i)
                raw[std::size_t(k)][i] += local[std::size_t(k)][i];
    });
    {
        std::vector<unsigned> pooled(65536, 0);
        for (const std::vector<unsigned>& h : raw)
            for (std::size_t i = 0; i < 65536; ++i)
                pooled[i] += h[i];
        measureReach(pooled);
    }
    std::vector<float> lut[3];
    tablesFromRawHistograms(raw, lut);
    const float* const tables[3] = {lut[0].data(), lut[1].data(), lut[2].data()};
    // Finished here: the colour transform and the tone curve on each band
    // as it leaves the demosaic, where no hue and saturation map or look
    // table stands between them (three colours: the plain product).
    finish = finish && HueSatMap.empty() && ProfileLookTableData.empty();
    std::unique_ptr<RgbFinish> finisher;
    if (finish)
        finisher.reset(new RgbFinish(CameraToPCS, ToneCurve));
    // The pass holds the linearization, the white balance and the demosaic
    // (and the tone curve when it finishes the picture).
    if (shares && progress)
        progress->setComplexity(finish ? 0.56 : 0.53);
    PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                      finish ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_float, ISize(int(w), int(h)),
                      PixelPlane::ProfilePtr());
    DataStorage::DataChannel* rgb[3] = {result.channelWriteOnly(DataStorage::chRed),
                                        result.channelWriteOnly(DataStorage::chGreen),
                                        result.channelWriteOnly(DataStorage::chBlue)};
    DeMosaic(samples.data(), tables, int(w), int(h), CFAPattern, [&](int y0, int y1, float* const* rows) {
        if (!finisher) {
            for (int k = 0; k < 3; ++k)
                RawDetail::writeRows(*rgb[k], int(w), y0, y1, rows[k]);
            return;
        }
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<unsigned short> out(n * 3);
        unsigned short* const to[3] = {out.data(), out.data() + n, out.data() + 2 * n};
        (*finisher)(rows, to, n);
        for (int k = 0; k < 3; ++k)
            RawDetail::writeRows(*rgb[k], int(w), y0, y1, to[k]);
    }, progress);
    plane.swap(result);
    return finish;
}

void DngFileStruct::PreTransform()
{
    // A grey image (no colour matrix) has neutrals of its one plane (the
    // measured one, or an as-shot one of one entry), which name no white
    // point: the set-up takes the default white, and the neutrals stay as
    // they are for the development record.
    if (NoColorMatrix) {
        std::vector<double> measured, asShot;
        measured.swap(AutoNeutral);
        asShot.swap(AsShotNeutral);
        CameraSensor::PreTransform();
        AutoNeutral.swap(measured);
        AsShotNeutral.swap(asShot);
        blendHueSatMaps(WhiteX, WhiteY);
        return;
    }
    CameraSensor::PreTransform();
    if (AsShotNeutral.empty()) {
        blendHueSatMaps(WhiteX, WhiteY);
    } else {
        const auto xy = NeutralToXY(AsShotNeutral);
        blendHueSatMaps(xy.first, xy.second);
    }
}

void DngFileStruct::blendHueSatMaps(double whiteX, double whiteY)
{
    const std::size_t count1 = ProfileHueSatMapData1.size(), count2 = ProfileHueSatMapData2.size();
    if (count1 == 0)
        return;
    const double t1 = Temperature1, t2 = Temperature2;
    if (count2 < count1 || t1 <= 0 || t2 <= 0 || t1 == t2) {
        HueSatMap = ProfileHueSatMapData1;
        return;
    }
    RawTemperature temperature;
    temperature.Set_xy_coord(Chromaticity(whiteX, whiteY));
    const double t = temperature.temperature;
    const double lo = std::min(t1, t2), hi = std::max(t1, t2);
    double g;
    if (t <= lo)
        g = 1.0;
    else if (t >= hi)
        g = 0.0;
    else
        g = (1.0 / t - 1.0 / hi) / (1.0 / lo - 1.0 / hi);
    const double w = t1 < t2 ? g : 1.0 - g;
    HueSatMap.resize(count1);
    for (std::size_t i = 0; i < count1; ++i) {
        const HSBModify& a = ProfileHueSatMapData1[i];
        const HSBModify& b = ProfileHueSatMapData2[i];
        HueSatMap[i].HueShift = float(double(a.HueShift) * w + double(b.HueShift) * (1.0 - w));
        HueSatMap[i].SatScale = float(double(a.SatScale) * w + double(b.SatScale) * (1.0 - w));
        HueSatMap[i].ValScale = float(double(a.ValScale) * w + double(b.ValScale) * (1.0 - w));
    }
}

void DngFileStruct::applyHueSatMaps(PixelPlane& plane, bool colour)
{
    const IRect whole(0, 0, plane.width(), plane.height());
    if (colour && !HueSatMap.empty()) {
        ProcessingHueSatMap map(plane, ProfileHueSatMapDims[0], ProfileHueSatMapDims[1], ProfileHueSatMapDims[2],
                                HueSatMap, HueSatMapEncode, HueSatMapDecode);
        map.processRect(whole);
    }
    if (!ProfileLookTableData.empty()) {
        ProcessingHueSatMap look(plane, ProfileLookTableDims[0], ProfileLookTableDims[1], ProfileLookTableDims[2],
                                 ProfileLookTableData, LookTableEncode, LookTableDecode);
        look.processRect(whole);
    }
}

void DngFileStruct::Transform(PixelPlane& plane)
{
    std::vector<Channel> ids;
    for (int id = 1; id <= 12; ++id)
        if (plane.hasChannel(Channel(id)))
            ids.push_back(Channel(id));
    if (ids.size() == 1) {
        // A grey picture: the same samples in red, green and blue.
        PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                          DataStorage::ChannelType_float, plane.size(), PixelPlane::ProfilePtr());
        const DataStorage::DataChannel& grey = *plane.channelReadOnly(ids[0]);
        for (Channel id : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
            result.addChannel(id, grey);
        plane.swap(result);
        // The look table applies to grey pictures too (a grey is the same
        // in the ProPhoto primaries).
        if (!ProfileLookTableData.empty()) {
            applyHueSatMaps(plane, false);
            CameraSensor::ConvertFromProPhotoRGB(plane, nullptr);
        }
        return;
    }
    if (HueSatMap.empty() && ProfileLookTableData.empty()) {
        // No hue and saturation maps: the ProPhoto round trip is one product.
        CameraSensor::Transform(plane, CameraToPCS);
        return;
    }
    if (ids.size() != 4 && CameraToPCS.width == 4)
        CameraToPCS = CameraSensor::ThreeColourMatrix(CameraToPCS);
    CameraSensor::ConvertToProPhotoRGB(plane, CameraToPCS, nullptr);
    applyHueSatMaps(plane, true);
    CameraSensor::ConvertFromProPhotoRGB(plane, nullptr);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
