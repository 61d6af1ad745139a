// The PEF benchmark's program: writes a test PEF of a given size (12-bit
// samples, the Pentax Huffman scheme or two samples in three bytes, K10D
// shape), and times one decode of the sensor data or one full development
// in this process, so that pef_bench.sh can run it beside unprocessed_raw
// and dcraw_emu as whole processes (wall time and peak memory by
// /usr/bin/time).
//
//   bench_pef_tool write OUT.pef WIDTH HEIGHT [packed]
//   bench_pef_tool decode FILE       (sensor data into the 16-bit plane)
//   bench_pef_tool develop FILE OUT  (the whole development, written as 16-bit TIFF)

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/formats/tests/PefWriter.h"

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
        PefTesting::PefOptions o;
        o.width = a[3].toInt();
        o.height = a[4].toInt();
        if (a.size() > 5 && a[5] == "packed")
            o.compression = 32773;
        o.blackLevel = {128, 128, 128, 128};
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        std::mt19937 g(1);
        std::normal_distribution<double> noise(0, 6);
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                const double v = 0.5 + 0.35 * std::sin(x * 0.003 + ((x & 1) + (y & 1)) * 0.7) * std::cos(y * 0.002);
                s[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] =
                    std::uint16_t(std::min(4095.0, std::max(0.0, 128 + v * 3600 + noise(g))));
            }
        const std::vector<unsigned char> bytes = PefTesting::PefWriter::write(s, o);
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
        PefFileStruct pef(&f);
        PContainerNode root;
        if (!pef.ReadMetaData(root))
            return 2;
        const qint64 tags = t.elapsed();
        pef.SetCodec();
        DataStorage::PixelPlane plane;
        pef.ReadImage(plane, nullptr);
        std::printf("tags %lld ms, sensor data into the plane %lld ms (%d x %d)\n", tags, t.elapsed(), plane.width(),
                    plane.height());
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
    std::fprintf(stderr, "usage: bench_pef_tool write OUT W H [packed] | decode FILE | develop FILE OUT.tif\n");
    return 1;
}
