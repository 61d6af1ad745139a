#include "document/fileformat/formats/hdr/HdrCodecs.h"

#include "document/fileformat/FileFormatError.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

int NewRleCodec::DecodeRow(unsigned char* row, int n)
{
    BaseReadWrite& s = readStream();
    s.ReadWord(); // 0x0202
    s.ReadWord(); // width; the caller knows it
    if (n <= 0)
        return 0;
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        int p = c;
        while (p < n) {
            const int k = s.GetChar();
            if (k == 0)
                return total;
            if (k <= 128) {
                for (int i = 0; i < k; ++i) {
                    row[p] = s.GetChar();
                    p += 4;
                    if (i < k - 1 && p >= n)
                        return total + i + 1;
                }
                total += k;
            } else {
                const int r = k - 128;
                if (total + r > n)
                    return total;
                const unsigned char v = s.GetChar();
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
