// The CR2 benchmark's program: writes a test CR2 of a given size (14-bit,
// lossless JPEG of two components in three slices, a 1536 x 1024 JPEG
// preview and a 160 x 106 thumbnail, as the cameras write them), and times
// one decode of the sensor data, one full development or thumbnails in this
// process, so that cr2_bench.sh can run it beside unprocessed_raw and
// dcraw_emu as whole processes (wall time and peak memory by /usr/bin/time).
//
//   bench_cr2_tool write OUT.cr2 WIDTH HEIGHT
//   bench_cr2_tool decode FILE [plane]   (sensor data into the mosaic the development
//                                        takes, or into the 16-bit mosaic plane)
//   bench_cr2_tool develop FILE OUT.tif  (the whole development, written as 16-bit TIFF)
//   bench_cr2_tool steps FILE            (the development's steps one by one)
//   bench_cr2_tool thumbnail FILE SIZE [N] (the median of N thumbnail loads)

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/cr2/Cr2FileStruct.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterImageFormats();
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == "write") {
        Cr2Testing::Cr2Options o;
        o.rawWidth = a[3].toInt() / 6 * 6;
        o.rawHeight = a[4].toInt();
        o.leftBorder = 168;
        o.topBorder = 56;
        o.rightBorder = o.rawWidth - 1;
        o.bottomBorder = o.rawHeight - 1;
        o.maskLeft = 4;
        o.maskTop = 56;
        o.maskRight = 150;
        o.maskBottom = o.rawHeight - 1;
        o.slices = {2, unsigned(o.rawWidth / 3), unsigned(o.rawWidth / 3)};
        o.previewWidth = 1536;
        o.previewHeight = 1024;
        std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * o.rawHeight);
        std::mt19937 g(1);
        std::normal_distribution<double> noise(0, 20);
        for (int y = 0; y < o.rawHeight; ++y)
            for (int x = 0; x < o.rawWidth; ++x) {
                const double v = x < o.leftBorder ? 0.0
                                                  : 0.5 + 0.35 * std::sin(x * 0.003 + ((x & 1) + (y & 1)) * 0.7) *
                                                              std::cos(y * 0.002);
                s[std::size_t(y) * o.rawWidth + x] =
                    std::uint16_t(std::min(16383.0, std::max(0.0, 1024 + v * 14000 + noise(g))));
            }
        const std::vector<unsigned char> bytes = Cr2Testing::Cr2Writer::write(s, o);
        QFile f(a[2]);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return 0;
    }
    if (a.size() >= 3 && a[1] == "decode") {
        QFile f(a[2]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QElapsedTimer t;
        t.start();
        Cr2FileStruct cr2(&f);
        PContainerNode root;
        if (!cr2.ReadMetaData(root))
            return 2;
        const qint64 tags = t.elapsed();
        cr2.SetCodec();
        if (a.size() > 3 && a[3] == "plane") {
            DataStorage::PixelPlane plane;
            cr2.ReadImage(plane, nullptr);
        } else {
            std::vector<std::uint16_t> mosaic;
            cr2.ReadMosaic(mosaic, nullptr);
        }
        std::printf("tags %lld ms, total %lld ms (%d x %d)\n", tags, t.elapsed(), cr2.ActiveWidth, cr2.ActiveHeight);
        return 0;
    }
    if (a.size() >= 3 && a[1] == "steps") {
        // The development's steps one by one.
        QFile f(a[2]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QElapsedTimer t;
        t.start();
        auto lap = [&](const char* what) { std::printf("%-14s %6lld ms\n", what, t.restart()); };
        Cr2FileStruct cr2(&f);
        PContainerNode root;
        if (!cr2.ReadMetaData(root))
            return 2;
        cr2.SetCodec();
        lap("tags, codec");
        DataStorage::PixelPlane plane;
        cr2.ReadImage(plane, nullptr);
        lap("raw read");
        cr2.BuildLinearizationTable();
        cr2.Linearize(plane, nullptr);
        lap("linearize");
        cr2.SetMatrix();
        cr2.PreTransform();
        CameraSensor::SetWhiteBalance(plane, cr2.WhiteBalance, nullptr);
        lap("white balance");
        CameraSensor::DeMosaic(plane, cr2.CFAPattern, nullptr);
        lap("demosaic");
        CameraSensor::Rotate(plane, cr2.Orientation);
        CameraSensor::Transform(plane, cr2.CameraToPCS);
        lap("colour");
        CameraSensor::SetToneCurve(plane, cr2.ToneCurve, nullptr);
        lap("tone curve");
        return 0;
    }
    if (a.size() >= 4 && a[1] == "thumbnail") {
        const int n = a.size() > 4 ? std::max(1, a[4].toInt()) : 1;
        std::vector<qint64> times;
        QImage image;
        for (int i = 0; i < n; ++i) {
            QElapsedTimer t;
            t.start();
            QFile f(a[2]);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            FileFormatCr2 format;
            if (!format.LoadThumbnail(&f, image, a[3].toUInt(), nullptr))
                return 2;
            times.push_back(t.nsecsElapsed() / 1000);
        }
        std::sort(times.begin(), times.end());
        std::printf("thumbnail %d x %d: median %.2f ms of %d\n", image.width(), image.height(),
                    double(times[times.size() / 2]) / 1000.0, n);
        return 0;
    }
    if (a.size() >= 4 && a[1] == "develop") {
        QElapsedTimer t;
        t.start();
        FileFormatManager manager(false, false, true, true, false);
        manager.SetSilentMode(true);
        DataStorage::PixelPlane plane;
        Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
        if (!manager.LoadPlane(a[2], plane, metadata, nullptr, nullptr))
            return 2;
        const qint64 developed = t.elapsed();
        SaveOptionsPtr options = manager.GetNativeSaveOptions(a[3], plane, metadata);
        if (!options || !manager.Save(options, nullptr))
            return 3;
        std::printf("develop %lld ms, with the TIFF %lld ms\n", developed, t.elapsed());
        return 0;
    }
    std::fprintf(stderr, "usage: bench_cr2_tool write OUT W H | decode FILE | develop FILE OUT.tif | thumbnail FILE SIZE [N]\n");
    return 1;
}
