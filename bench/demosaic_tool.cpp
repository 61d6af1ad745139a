// The benchmark program of the Bayer and four-colour demosaics: times one
// step on a synthetic mosaic of a given size in this process (median of the
// runs), and writes a DNG of the same mosaic for dcraw, so that
// demosaic_bench.sh can set the figures (time, and the peak memory of a
// process that runs the step once) beside dcraw's.
//
//   bench_demosaic_tool write bayer|gcmy OUT.dng WIDTH HEIGHT
//   bench_demosaic_tool time bayer|gcmy WIDTH HEIGHT [RUNS]

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/formats/tests/DngWriter.h"

#include "datastorage/ChannelSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

// Rows of green and magenta, then cyan and yellow (slots 0 G, 1 C, 2 M, 3 Y);
// RGGB for Bayer.
const char kGcmy[16] = {0, 2, 1, 3, 0, 2, 1, 3, 0, 2, 1, 3, 0, 2, 1, 3};
const char kRggb[16] = {0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2};

double scene(int x, int y, int c)
{
    return 0.4 + 0.3 * std::sin(x * 0.003 + c * 0.7) * std::cos(y * 0.002 + c);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 6 && a[1] == "write") {
        const bool gcmy = a[2] == "gcmy";
        DngTesting::DngOptions o;
        o.width = a[4].toInt();
        o.height = a[5].toInt();
        o.bits = 16;
        if (gcmy) {
            // TIFF/EP codes: green 1, magenta 4 / cyan 3, yellow 5.
            o.cfa = {1, 4, 3, 5};
            o.colorMatrix1 = {0.2, 0.8, 0.1, -0.3, 0.9, 0.6, 0.7, 0.3, 0.5, 0.5, 0.9, -0.2};
            o.asShotNeutral = {0.6, 0.9, 1.0, 0.8};
        }
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                const int c = (gcmy ? kGcmy : kRggb)[(y & 7) * 2 + (x & 1)];
                s[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] =
                    std::uint16_t(std::lround(scene(x, y, c) * 60000));
            }
        const std::vector<unsigned char> out = DngTesting::DngWriter::write(s, o);
        QFile f(a[3]);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
            return 1;
        return 0;
    }
    if (a.size() >= 5 && a[1] == "time") {
        const bool gcmy = a[2] == "gcmy";
        const int w = a[3].toInt(), h = a[4].toInt();
        const int runs = a.size() > 5 ? a[5].toInt() : 5;
        const QByteArray pattern(gcmy ? kGcmy : kRggb, 16);
        const int channels = gcmy ? 4 : 3;
        const DataStorage::Channel ids[4] = {gcmy ? DataStorage::chGreen : DataStorage::chRed,
                                             gcmy ? DataStorage::chCyan : DataStorage::chGreen,
                                             gcmy ? DataStorage::chMagenta : DataStorage::chBlue,
                                             DataStorage::chYellow};
        std::vector<double> ms;
        std::vector<float> v(std::size_t(w) * std::size_t(h));
        for (int r = 0; r < runs; ++r) {
            DataStorage::PixelPlane plane(
                gcmy ? DataStorage::ChannelSet(4, ids[0], ids[1], ids[2], ids[3])
                     : DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                DataStorage::ChannelType_float, ISize(w, h), DataStorage::PixelPlane::ProfilePtr());
            for (int k = 0; k < channels; ++k) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        v[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                            pattern[(y & 7) * 2 + (x & 1)] == k ? float(scene(x, y, k)) : 0.0f;
                DataStorage::setData(*plane.channelReadWrite(ids[k]), plane.rect(), v.data(),
                                     unsigned(w * sizeof(float)));
            }
            QElapsedTimer t;
            t.start();
            if (gcmy)
                CameraSensor::GCMYDeMosaic(plane, pattern, nullptr);
            else
                CameraSensor::DeMosaic(plane, pattern, nullptr);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        std::printf("%-6s %d x %d: %.1f ms (median of %d), %.1f MP/s\n", qPrintable(a[2]), w, h, median, runs,
                    double(w) * h / 1e6 / (median / 1000));
        return 0;
    }
    std::fprintf(stderr, "usage: %s write bayer|gcmy OUT W H | time bayer|gcmy W H [RUNS]\n", argv[0]);
    return 2;
}
