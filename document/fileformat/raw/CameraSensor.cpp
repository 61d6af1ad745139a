#include "document/fileformat/raw/CameraSensor.h"

#include <zlib.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

CameraSensor::CameraSensor() = default;
CameraSensor::~CameraSensor() = default;

unsigned ModelKey(const QString& model)
{
    const QByteArray bytes = model.trimmed().toLatin1();
    return unsigned(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

unsigned char CameraSensor::CfaRgb(int code)
{
    static const unsigned char map[4] = {0, 1, 2, 1};
    return map[code & 3];
}

unsigned char CameraSensor::CfaGcmy(int code)
{
    static const unsigned char map[8] = {0, 0, 0, 1, 2, 3, 0, 0};
    return map[code & 7];
}

void CameraSensor::MovingMosaic()
{
    const unsigned t = TopMargin, l = LeftMargin;
    const QByteArray old = CFAPattern;
    const int needed = Pattern6x6 ? 36 : 16;
    // A short pattern reads as zeros (the readers refuse one before here).
    auto at = [&](unsigned i) -> char { return int(i) < old.size() ? old[int(i)] : char(0); };
    QByteArray next(std::max(needed, int(old.size())), '\0');
    if (Pattern6x6) {
        for (unsigned r = 0; r < 6; ++r)
            for (unsigned c = 0; c < 6; ++c)
                next[int(r * 6 + c)] = at(((t + r) % 6) * 6 + (l + c) % 6);
    } else if (CFALayout == 2) {
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned c = 0; c < 4; ++c)
                next[int(r * 4 + c)] = at(((t + r) & 3) * 4 + ((l + c) & 3));
    } else {
        for (unsigned r = 0; r < 8; ++r)
            for (unsigned c = 0; c < 2; ++c)
                next[int(r * 2 + c)] = at(((t + r) & 7) * 2 + ((l + c) & 1));
    }
    CFAPattern.swap(next);
    // The sites' own blacks start at the same site.
    if (!SiteBlack.empty()) {
        std::vector<unsigned short> moved(SiteBlack.size());
        for (unsigned r = 0; r < SiteBlackRows; ++r)
            for (unsigned c = 0; c < SiteBlackCols; ++c)
                moved[std::size_t(r) * SiteBlackCols + c] = SiteBlackAt(l + c, t + r);
        SiteBlack.swap(moved);
    }
}

unsigned CameraSensor::GetMinimum(const std::vector<unsigned>& histogram, unsigned total)
{
    if (total == 0)
        return 0;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < histogram.size(); ++i) {
        sum += histogram[i];
        if (256 * sum >= total)
            return unsigned(i);
    }
    return 0;
}

namespace {
unsigned topLevel(const std::vector<unsigned>& histogram, std::uint64_t total)
{
    const std::size_t n = histogram.size();
    if (total == 0 || n < 3)
        return 0;
    std::uint64_t sum = 0;
    for (std::size_t i = n - 1; i >= 2; --i) {
        sum += histogram[i];
        if (256 * sum >= total)
            return unsigned(i);
    }
    return unsigned(n - 1);
}
} // namespace

unsigned CameraSensor::GetMaximum(const std::vector<unsigned>& histogram, unsigned total)
{
    return topLevel(histogram, total);
}

std::vector<double> CameraSensor::GetAutoWhiteBalance(const std::vector<std::vector<unsigned>>& histograms,
                                                      const std::vector<unsigned short>& blackLevels)
{
    std::vector<double> d(histograms.size(), 0.0);
    for (std::size_t i = 0; i < histograms.size(); ++i) {
        std::uint64_t total = 0;
        for (unsigned v : histograms[i])
            total += v;
        const unsigned level = topLevel(histograms[i], total);
        const double black = i < blackLevels.size() ? blackLevels[i] : 0.0;
        d[i] = double(level) - black;
    }
    double m = 0.0;
    for (double v : d)
        if (v > m)
            m = v;
    // A plane with no response above its black (or no plane with any) has
    // no neutral to offer: it keeps 1 instead of a zero or negative one.
    for (double& v : d)
        v = (m > 0.0 && v > 0.0) ? v / m : 1.0;
    return d;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
