// The ORF benchmark's program: writes a test ORF of a given size (12-bit
// samples in 32-bit words, or the Olympus Huffman scheme), and times one
// decode of the sensor rows or one full development in this process, so
// that orf_bench.sh can run it beside unprocessed_raw, dcraw_emu and dcraw
// as whole processes (wall time and peak memory by /usr/bin/time).
//
//   bench_orf_tool write OUT.orf WIDTH HEIGHT [huffman]
//   bench_orf_tool decode FILE       (the sensor rows into the mosaic plane)
//   bench_orf_tool steps FILE        (the development's steps one by one)
//   bench_orf_tool develop FILE OUT  (the whole development, written as 16-bit TIFF)

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/orf/OrfFileStruct.h"
#include "document/fileformat/formats/tests/OrfWriter.h"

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
        OrfTesting::OrfOptions o;
        o.width = a[3].toInt();
        o.height = a[4].toInt();
        if (a.size() > 5 && a[5] == "huffman")
            o.layout = OrfTesting::Layout::Huffman;
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
        std::mt19937 g(1);
        std::normal_distribution<double> noise(0, 6);
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                const double v = 0.5 + 0.35 * std::sin(x * 0.003 + ((x & 1) + (y & 1)) * 0.7) * std::cos(y * 0.002);
                s[std::size_t(y) * o.width + x] =
                    std::uint16_t(std::min(4095.0, std::max(0.0, 64 + v * 3900 + noise(g))));
            }
        const std::vector<unsigned char> bytes = OrfTesting::OrfWriter::write(s, o);
        QFile f(a[2]);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return 0;
    }
    if (a.size() >= 3 && (a[1] == "decode" || a[1] == "steps")) {
        QFile f(a[2]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QElapsedTimer t;
        t.start();
        auto lap = [&](const char* what) { std::printf("%-14s %6lld ms\n", what, t.restart()); };
        OrfFileStruct orf(&f);
        PContainerNode root;
        if (!orf.ReadMetaData(root))
            return 2;
        orf.SetCodec();
        lap("tags");
        DataStorage::PixelPlane plane;
        orf.ReadImage(plane, nullptr);
        lap("raw read");
        if (a[1] == "decode")
            return 0;
        orf.BuildLinearizationTable();
        orf.Linearize(plane, nullptr);
        lap("linearize");
        orf.SetMatrix();
        orf.PreTransform();
        CameraSensor::SetWhiteBalance(plane, orf.WhiteBalance, nullptr);
        lap("white balance");
        CameraSensor::DeMosaic(plane, orf.CFAPattern, nullptr);
        lap("demosaic");
        CameraSensor::Rotate(plane, orf.Orientation);
        CameraSensor::Transform(plane, orf.CameraToPCS);
        lap("colour");
        CameraSensor::SetToneCurve(plane, orf.ToneCurve, nullptr);
        lap("tone curve");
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
    std::fprintf(stderr, "usage: bench_orf_tool write OUT W H [huffman] | decode FILE | steps FILE | develop FILE OUT.tif\n");
    return 1;
}
