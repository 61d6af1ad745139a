// Writes the small CRW seeds of the fuzz targets' corpus (built with
// -DCORVANTA_FUZZ=ON as fuzz_crw_seeds):
//   build-fuzz/bin/fuzz_crw_seeds document/fileformat/formats/crw/fuzz/corpus
// Each seed is a small camera file of one kind the reader takes, made by
// the tests' CRW writer: 10-bit and 12-bit Huffman data with each decoder
// table, both byte orders, embedded JPEG images, the white-balance
// records, a four-colour sensor and the Pro70's packed samples.
#include "document/fileformat/formats/tests/CrwWriter.h"

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <string>

using namespace CrwTesting;

namespace {

Bytes jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 16, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return Bytes(bytes.begin(), bytes.end());
}

// A small camera: 256 x 72 stored, margins 4, 2, 4, 2 with the S40's
// border offsets.
Camera small()
{
    Camera c;
    c.width = 256;
    c.height = 72;
    c.leftBorder = 24;
    c.topBorder = 10;
    c.rightBorder = 256 - 4 - 21;
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    int k = 0;
    auto write = [&](const Camera& c, int bits) {
        const Bytes b = cameraFile(sensorSamples(std::size_t(c.width) * c.height, bits, unsigned(k + 1)), c);
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(++k) + ".crw";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
        return true;
    };
    Camera a = small();
    a.lowBits = true;
    a.table = 0;
    a.thumbnail = jpeg(16, 12);
    Camera b = small();
    b.table = 1;
    b.height = 144; // 10-bit data must run 16384 bytes for the low-bits test
    b.jpgFromRaw = jpeg(32, 24);
    Camera c = small();
    c.lowBits = true;
    c.table = 2;
    c.order.little = false;
    c.rotation = 90;
    Camera d = small();
    d.lowBits = true;
    d.modelId = 0x04040000; // four colours
    d.colorInfo2.assign(64, 0);
    d.colorInfo2[0] = 600;
    d.colorInfo2[60] = 1000;
    d.colorInfo2[61] = 1500;
    d.colorInfo2[62] = 1200;
    d.colorInfo2[63] = 900;
    Camera e = small();
    e.lowBits = true;
    e.colorInfo1.assign(384, 700);
    e.whiteBalanceTable.assign(40, 1000);
    e.whiteBalanceIndex = 2;
    Camera f = small();
    f.model = "Canon PowerShot Pro70";
    f.modelId = 0;
    f.packed = true;
    f.sensorInfo = false;
    f.height = 136;
    const bool ok = write(a, 12) && write(b, 10) && write(c, 12) && write(d, 12) && write(e, 12) && write(f, 10);
    return ok ? 0 : 1;
}
