#pragma once
// Signature pictures made in the test: a good one, a JPEG cut short inside
// its image data, and a decompression bomb (a 1-bit PNG of 20000 x 20000
// pixels, 400 megapixels, in about 60 KB). Shared by the signature stage's
// tests and the chain tests of the application.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace signfixtures {

inline QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, int(127 + 120 * std::sin(x * 0.3 + y * 0.2))));
    return img;
}

inline bool writeFile(QString const& path, QByteArray const& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A baseline JPEG of w x h cut to `keep` of its bytes (inside the scan).
inline QByteArray truncatedJpeg(int w, int h, double keep)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    gradient(w, h).save(&buffer, "JPEG", 90);
    bytes.truncate(int(bytes.size() * keep));
    return bytes;
}

inline QByteArray pngChunk(char const* type, QByteArray const& data)
{
    QByteArray c;
    auto be32 = [&c](std::uint32_t v) {
        c += char(v >> 24);
        c += char(v >> 16);
        c += char(v >> 8);
        c += char(v);
    };
    be32(std::uint32_t(data.size()));
    QByteArray const body = QByteArray(type, 4) + data;
    c += body;
    be32(std::uint32_t(crc32(0, reinterpret_cast<Bytef const*>(body.constData()), uInt(body.size()))));
    return c;
}

// A grey 1-bit PNG of side x side pixels, all black, whose image data is a
// whole valid deflate stream: small on disk, side * side pixels decoded.
inline QByteArray bombPng(std::uint32_t side)
{
    QByteArray ihdr;
    for (std::uint32_t v : {side, side})
        for (int s = 24; s >= 0; s -= 8)
            ihdr += char(v >> s);
    ihdr += QByteArray("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, filter 0, no interlace
    std::size_t const rowBytes = 1 + (side + 7) / 8;
    std::vector<unsigned char> zeros(rowBytes * 64, 0);
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray idat;
    std::vector<unsigned char> out(1 << 16);
    for (std::uint32_t row = 0; row < side; row += 64) {
        std::uint32_t const rows = std::min<std::uint32_t>(64, side - row);
        z.next_in = zeros.data();
        z.avail_in = uInt(rowBytes * rows);
        bool const last = row + rows >= side;
        int ret = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            ret = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<char const*>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0 || (last && ret != Z_STREAM_END));
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
           pngChunk("IEND", QByteArray());
}

} // namespace signfixtures
