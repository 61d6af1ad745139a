// The CRW codec's figure: decodes the raw stream of a Canon PowerShot CRW
// (coded samples from byte 540, no low bits, raw 2376 x 1728, table set 1,
// as the PowerShot S40 and G2 write it) as a whole process, so that
// raw_bench.sh can time it beside `unprocessed_raw` and `dcraw -D`.
//
//   bench_crw_tool FILE.CRW [REPEATS]

#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <vector>

using namespace Nuvel::Document::FileFormat::Codecs;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray file = f.readAll();
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 1;
    const int width = 2376, height = 1728;
    if (file.size() <= 540)
        return 1;
    std::vector<unsigned short> plane(std::size_t(width) * height);
    QElapsedTimer timer;
    timer.start();
    unsigned long long sum = 0;
    for (int r = 0; r < repeats; ++r) {
        CrwHuffmanCodec codec(width, 1);
        codec.Reset(reinterpret_cast<const unsigned char*>(file.constData()) + 540, std::size_t(file.size()) - 540);
        for (int y = 0; y < height; ++y)
            if (codec.DecodeRow(plane.data() + std::size_t(y) * width, width) != width)
                return 1;
        sum += plane[std::size_t(r) % plane.size()];
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / repeats;
    std::printf("CRW decode %d x %d: %.2f ms per image, %.1f Msamples/s (check %llu)\n", width, height, ms,
                double(width) * height / ms / 1000.0, sum);
    return 0;
}
