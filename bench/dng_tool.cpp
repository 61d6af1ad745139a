// The DNG benchmark's program: writes a test DNG of a given size (16-bit
// uncompressed or lossless JPEG, 14-bit samples, RGGB), and times one
// decode of the raw image or one full development in this process, so that
// raw_bench.sh can run it beside unprocessed_raw, dcraw_emu and dcraw as
// whole processes (wall time and peak memory by /usr/bin/time).
//
//   bench_dng_tool write OUT.dng WIDTH HEIGHT [ljpeg|raw|strips:N|tiles:N [preview [SIDE]]]
//                                       (uncompressed: one strip, strips of N rows or tiles of
//                                        N x N; `preview`: a grey preview of SIDE x SIDE, 16
//                                        unless given, in IFD0)
//   bench_dng_tool decode FILE [plane]  (raw read only; with `plane` also into the mosaic plane)
//   bench_dng_tool develop FILE OUT     (the whole development, written as 16-bit TIFF)
//   bench_dng_tool steps FILE           (the development's steps one by one, then the load's
//                                        own pass: decode to the tone curve in one go)
//   bench_dng_tool thumbnail FILE SIZE  (one thumbnail)

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"

#include <QImage>
#include "document/fileformat/formats/tests/DngWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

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
        DngTesting::DngOptions o;
        o.width = a[3].toInt();
        o.height = a[4].toInt();
        o.bits = 14;
        o.blackLevel = {512};
        o.whiteLevel = 16383;
        if (a.size() > 5 && a[5] == "ljpeg") {
            o.compression = 7;
            o.tileWidth = 256;
            o.tileLength = 256;
        } else {
            o.bits = 16; // 14-bit values in 16-bit words
            // Uncompressed layouts: one strip (also `raw`), strips of N
            // rows, tiles of N x N.
            if (a.size() > 5 && a[5].startsWith("strips:"))
                o.rowsPerStrip = a[5].mid(7).toInt();
            else if (a.size() > 5 && a[5].startsWith("tiles:"))
                o.tileWidth = o.tileLength = a[5].mid(6).toInt();
        }
        o.subIfd = a.size() > 6 && a[6] == "preview"; // a grey preview in IFD0, 16 x 16 or as given
        if (o.subIfd && a.size() > 7)
            o.previewSide = std::max(1, std::min(4096, a[7].toInt()));
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
        std::mt19937 g(1);
        std::normal_distribution<double> noise(0, 20);
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                const double v = 0.5 + 0.35 * std::sin(x * 0.003 + ((x & 1) + (y & 1)) * 0.7) * std::cos(y * 0.002);
                s[std::size_t(y) * o.width + x] =
                    std::uint16_t(std::min(16383.0, std::max(0.0, 512 + v * 15000 + noise(g))));
            }
        const std::vector<unsigned char> bytes = DngTesting::DngWriter::write(s, o);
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
        DngFileStruct dng(&f);
        PContainerNode root;
        if (!dng.ReadMetaData(root))
            return 2;
        const qint64 tags = t.elapsed();
        const std::vector<unsigned short> samples = dng.DecodeSamples(nullptr);
        const qint64 decoded = t.elapsed();
        if (a.size() > 3 && a[3] == "plane") {
            DataStorage::PixelPlane plane;
            dng.ReadImage(plane, nullptr);
        }
        std::printf("tags %lld ms, samples decoded %lld ms, total %lld ms (%u samples)\n", tags, decoded, t.elapsed(),
                    unsigned(samples.size()));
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
        DngFileStruct dng(&f);
        PContainerNode root;
        if (!dng.ReadMetaData(root))
            return 2;
        lap("tags");
        DataStorage::PixelPlane plane;
        dng.ReadImage(plane, nullptr);
        lap("raw read");
        dng.Linearize(plane, nullptr);
        lap("linearize");
        dng.FindWhiteLevel(plane);
        lap("white level");
        dng.PreTransform();
        CameraSensor::SetWhiteBalance(plane, dng.WhiteBalance, nullptr);
        lap("white balance");
        CameraSensor::DeMosaic(plane, dng.CFAPattern, nullptr);
        lap("demosaic");
        CameraSensor::Rotate(plane, dng.Orientation);
        dng.Transform(plane);
        lap("colour");
        CameraSensor::SetToneCurve(plane, dng.ToneCurve, nullptr);
        lap("tone curve");
        // The load's own pass: decode, histograms, demosaic with the colour
        // transform and the tone curve on each band (16-bit RGB).
        DngFileStruct fused(&f);
        PContainerNode tree;
        if (!fused.ReadMetaData(tree))
            return 2;
        t.restart();
        DataStorage::PixelPlane finished;
        const bool toned = fused.DevelopMosaicFinished(finished, nullptr);
        lap(toned ? "load's pass" : "load's pass (float, to be finished)");
        return 0;
    }
    if (a.size() >= 4 && a[1] == "thumbnail") {
        QElapsedTimer t;
        t.start();
        QFile f(a[2]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        FileFormatDng format;
        QImage image;
        if (!format.LoadThumbnail(&f, image, a[3].toUInt(), nullptr))
            return 2;
        std::printf("thumbnail %d x %d in %lld ms\n", image.width(), image.height(), t.elapsed());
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
    std::fprintf(stderr, "usage: bench_dng_tool write OUT W H [ljpeg|raw|strips:N|tiles:N [preview [SIDE]]] | decode FILE [plane] | develop FILE "
                         "OUT.tif | steps FILE | thumbnail FILE SIZE\n");
    return 1;
}
