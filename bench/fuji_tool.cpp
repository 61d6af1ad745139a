// The benchmark program of the diagonal and six-by-six sensor steps: writes
// an X-Trans DNG for dcraw, and times one step of ours on a synthetic
// mosaic of a given size in this process (median of the runs), so that
// fuji_bench.sh can set the figures beside dcraw's on the same size.
//
//   bench_fuji_tool write-xtrans OUT.dng WIDTH HEIGHT
//   bench_fuji_tool time diagonal|exr|xtrans|turn WIDTH HEIGHT [RUNS]

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/formats/tests/DngWriter.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

// The six-by-six colour pattern in row order, with 0 red, 1 green and 2 blue: 20 green cells and 8
// each of red and blue. A pixel's colour is at (y % 6) * 6 + x % 6, so x = 8, y = 1 reads entry 8,
// which is blue.
const int kXTrans[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                         1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};

// A smooth brightness between 0.15 and 0.85, so it never reaches black or full scale. The channel
// shifts both waves, which makes the three colours differ at the same place.
double scene(int x, int y, int c)
{
    return 0.5 + 0.35 * std::sin(x * 0.003 + c * 0.7) * std::cos(y * 0.002 + c);
}

QByteArray bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int c : v)
        b.append(char(c));
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == "write-xtrans") {
        DngTesting::DngOptions o;
        o.width = a[3].toInt();
        o.height = a[4].toInt();
        o.bits = 16;
        o.blackLevel = {512};
        o.whiteLevel = 16383;
        o.cfa.assign(kXTrans, kXTrans + 36);
        o.cfaDims = {6, 6};
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
        std::mt19937 g(1);
        std::normal_distribution<double> noise(0, 20);
        // Each sample is the black level plus the scene scaled by 15,000 plus noise: a scene value
        // of 0.5 gives about 8012, and the brightest 13,262. The clamp keeps the value in range
        // before the cast to 16 bits.
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x)
                s[std::size_t(y) * o.width + x] = std::uint16_t(
                    std::min(16383.0, std::max(0.0, 512 + scene(x, y, kXTrans[(y % 6) * 6 + x % 6]) * 15000 + noise(g))));
        const std::vector<unsigned char> out = DngTesting::DngWriter::write(s, o);
        QFile f(a[2]);
        // A short write counts as failure too, so the script never gets a truncated DNG with exit
        // code 0.
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
            return 1;
        return 0;
    }
    if (a.size() >= 5 && a[1] == "time") {
        const QString kind = a[2];
        const int w = a[3].toInt(), h = a[4].toInt();
        const int runs = a.size() > 5 ? a[5].toInt() : 5;
        const QByteArray diagonal = bytes({1, 0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0});
        const QByteArray exr = bytes({1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1});
        QByteArray xtrans;
        for (int c : kXTrans)
            xtrans.append(char(c));
        // Any word other than the first three selects the turn, here and in the dispatch below;
        // the two choices must stay in step.
        const int k = kind == "diagonal" ? 0 : kind == "exr" ? 1 : kind == "xtrans" ? 2 : 3;
        // Gives the one colour a pixel records, or -1 when it has all three. In the exr pattern
        // two neighbouring columns share a colour: x = 5, y = 1 reads entry 1 * 2 + 0 = 2, which
        // is blue.
        auto colour = [&](int x, int y) {
            switch (k) {
            case 0:
                return int(diagonal[(y & 3) * 4 + (x & 3)]);
            case 1:
                return int(exr[(y & 7) * 2 + ((x >> 1) & 1)]);
            case 2:
                return kXTrans[(y % 6) * 6 + x % 6];
            default:
                return -1; // the turn: full colour
            }
        };
        // The buffer starts at zero, and a mosaic pixel gets a value only in its own channel. For
        // the turn, all three channels are filled.
        std::vector<float> rgb(std::size_t(w) * h * 3, 0.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    if (colour(x, y) < 0 || colour(x, y) == c)
                        rgb[(std::size_t(y) * w + x) * 3 + c] = float(scene(x, y, c));
        const DataStorage::PixelFormat format(
            DataStorage::ChannelSet(3, DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue),
            DataStorage::ChannelType_float);
        std::vector<double> ms;
        for (int r = 0; r < runs; ++r) {
            // The steps work on the plane in place, so each run gets a new one filled from the
            // same buffer. Both happen before the timer starts.
            DataStorage::PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                                          DataStorage::ChannelType_float, ISize(w, h),
                                          DataStorage::PixelPlane::ProfilePtr());
            DataStorage::setData(plane, plane.rect(), rgb.data(), unsigned(w * 3 * sizeof(float)), format);
            QElapsedTimer t;
            t.start();
            if (kind == "diagonal")
                CameraSensor::FujiDeMosaic(plane, diagonal, nullptr);
            else if (kind == "exr")
                CameraSensor::FujiDeMosaicEXR(plane, exr, nullptr);
            else if (kind == "xtrans")
                CameraSensor::FujiDeMosaic6x6(plane, xtrans, nullptr);
            else
                CameraSensor::Turn45(plane, nullptr);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        // The middle of the sorted times, which one slow run hardly moves. With 5 runs it is the
        // third; with an even number it is the upper of the two middle ones.
        const double median = ms[ms.size() / 2];
        // The rate divides megapixels by seconds: 4000 x 3000 in 100 ms is 12 / 0.1 = 120 MP/s.
        std::printf("%-10s %d x %d: %.1f ms (median of %d), %.1f MP/s\n", qPrintable(kind), w, h, median, runs,
                    double(w) * h / 1e6 / (median / 1000));
        return 0;
    }
    // Reached when the command is unknown or has too few arguments. Exit code 2 tells this apart
    // from the 1 of a failed write.
    std::fprintf(stderr, "usage: %s write-xtrans OUT W H | time diagonal|exr|xtrans|turn W H [RUNS]\n", argv[0]);
    return 2;
}
