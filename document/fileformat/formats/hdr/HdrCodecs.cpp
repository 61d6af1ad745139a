#include "document/fileformat/formats/hdr/HdrCodecs.h"

#include "document/fileformat/FileFormatError.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

// The bytes of one scanline, looked at ahead of the device (one peek per
// scanline instead of a device call per byte); what was used is consumed
// from the device when the scanline ends, on every path.
class Ahead {
public:
    Ahead(QIODevice* device, std::vector<unsigned char>& buffer, qint64 want) : m_device(device), m_data(buffer)
    {
        m_data.resize(std::size_t(want));
        m_size = device ? std::max<qint64>(device->peek(reinterpret_cast<char*>(m_data.data()), want), 0) : 0;
    }
    ~Ahead()
    {
        if (m_device && m_at)
            m_device->skip(m_at);
    }
    unsigned char next()
    {
        if (m_at >= m_size)
            throw FileFormatError::readError();
        return m_data[std::size_t(m_at++)];
    }

private:
    QIODevice* m_device;
    std::vector<unsigned char>& m_data;
    qint64 m_size = 0;
    qint64 m_at = 0;
};

} // namespace

int NewRleCodec::DecodeRow(unsigned char* row, int n)
{
    BaseReadWrite& s = readStream();
    // the opening, then at most one code byte per value and one per 127 values
    Ahead in(s.Device(), m_in, 4 + qint64(std::max(n, 0)) * 2 + 16);
    // 2, 2 and the width: any other opening is a scanline out of step with
    // the data (a damaged count before it), whose bytes would decode as
    // other pixels
    unsigned char opening[4];
    for (unsigned char& b : opening)
        b = in.next();
    if (n <= 0)
        return 0;
    if (opening[0] != 2 || opening[1] != 2 || ((opening[2] << 8) | opening[3]) != n / 4)
        throw FileFormatError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Damaged file!"));
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        int p = c;
        while (p < n) {
            const int k = in.next();
            if (k == 0)
                return total;
            if (k <= 128) {
                for (int i = 0; i < k; ++i) {
                    row[p] = in.next();
                    p += 4;
                    if (i < k - 1 && p >= n)
                        return total + i + 1;
                }
                total += k;
            } else {
                const int r = k - 128;
                if (total + r > n)
                    return total;
                const unsigned char v = in.next();
                for (int i = 0; i < r; ++i) {
                    row[p] = v;
                    if (i < r - 1 && p + 4 >= n)
                        return total + i + 1;
                    p += 4;
                }
                total += r;
            }
            if (total >= n)
                return n;
        }
    }
    return n;
}

int NewRleCodec::EncodeRow(const unsigned char* row, int n)
{
    BaseReadWrite& s = writeStream();
    const int w = static_cast<short>(n / 4);
    s.WriteWord(0x0202);
    s.WriteWord(static_cast<unsigned short>(w));
    std::vector<unsigned char>& out = m_out;
    out.clear();
    for (int c = 0; c < 4; ++c) {
        const unsigned char* v = row + c;
        auto at = [v](int i) { return v[std::size_t(i) * 4]; };
        int i = 0;
        while (i < w) {
            if (i == w - 1) {
                out.push_back(1);
                out.push_back(at(i));
                ++i;
            } else if (at(i) == at(i + 1)) {
                int length = 2;
                while (length < 127 && i + length < w && at(i + length) == at(i))
                    ++length;
                out.push_back(static_cast<unsigned char>(128 + length));
                out.push_back(at(i));
                i += length;
            } else {
                // a literal ends where two equal values begin
                int length = 1;
                while (length < 127 && i + length < w &&
                       !(i + length + 1 < w && at(i + length) == at(i + length + 1)))
                    ++length;
                out.push_back(static_cast<unsigned char>(length));
                for (int j = 0; j < length; ++j)
                    out.push_back(at(i + j));
                i += length;
            }
        }
    }
    const long long size = static_cast<long long>(out.size());
    if (size && s.WriteBuffer(out.data(), size) != size)
        return 0;
    return int(size);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
