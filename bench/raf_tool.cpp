// The RAF benchmark's program: writes a test RAF of a given size (the
// tests' generator: 14-bit samples, an embedded JPEG, the Fuji directory),
// Bayer or six by six, so that raf_bench.sh can develop it with
// corvanta-host and with dcraw_emu as whole processes.
//
//   bench_raf_tool write OUT.raf WIDTH HEIGHT [sixbysix]

#include "document/fileformat/formats/tests/RafWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <random>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5 || a[1] != "write") {
        std::fprintf(stderr, "usage: bench_raf_tool write OUT.raf WIDTH HEIGHT [sixbysix]\n");
        return 2;
    }
    RafTesting::RafOptions o;
    o.imageWidth = unsigned(a[3].toInt());
    o.imageHeight = unsigned(a[4].toInt());
    o.rawWidth = o.imageWidth + 8;
    o.rawHeight = o.imageHeight + 8;
    o.jpegWidth = 1600;
    o.jpegHeight = 1066;
    o.thumbWidth = 160;
    o.thumbHeight = 120;
    o.blackLevel = {512};
    if (a.size() > 5 && a[5] == "sixbysix") {
        o.layout = RafTesting::Layout::SixBySix;
        o.model = "X-Pro1";
        static const char pattern[37] = "\1\1\0\1\1\2\1\1\2\1\1\0\2\0\1\0\2\1\1\1\2\1\1\0\1\1\0\1\1\2\0\2\1\2\0\1";
        o.cfa36 = QByteArray(36, '\0');
        for (int i = 0; i < 36; ++i)
            o.cfa36[35 - i] = pattern[i];
    } else {
        o.model = "FinePix E900";
    }
    // A smooth scene with sensor noise, within 512 .. 15000.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 20.0);
    std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * o.rawHeight);
    for (unsigned y = 0; y < o.rawHeight; ++y)
        for (unsigned x = 0; x < o.rawWidth; ++x) {
            const double v = 0.5 + 0.3 * std::sin(x * 0.01) * std::cos(y * 0.013) + 0.15 * ((x + y) % 97) / 97.0;
            s[std::size_t(y) * o.rawWidth + x] =
                std::uint16_t(std::lround(std::min(15000.0, std::max(512.0, 512 + v * 12000 + noise(rng)))));
        }
    QFile f(a[2]);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(RafTesting::RafWriter::write({s}, o));
    return 0;
}
