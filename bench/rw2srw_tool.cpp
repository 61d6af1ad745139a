// The Panasonic RW2 and Samsung SRW benchmark's program: writes a test file
// of a given size (RW2: the Panasonic block codec split at 0x2008; SRW:
// packed 12-bit rows, or the Samsung block codec with its row table), and
// times one sensor read or one full development in this process, so that
// raw_bench.sh can run it beside unprocessed_raw and dcraw_emu as whole
// processes (wall time and peak memory by /usr/bin/time).
//
//   bench_rw2srw_tool write OUT.rw2|OUT.srw WIDTH HEIGHT [rows]
//   bench_rw2srw_tool decode FILE       (the sensor plane only)
//   bench_rw2srw_tool develop FILE OUT  (the whole development, written as 16-bit TIFF)

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/rw2/Rw2FileStruct.h"
#include "document/fileformat/formats/srw/SrwFileStruct.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <random>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

std::vector<unsigned short> picture(int w, int h, int black, int top)
{
    std::vector<unsigned short> s(std::size_t(w) * h);
    std::mt19937 g(1);
    std::normal_distribution<double> noise(0, 6);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v = 0.5 + 0.35 * std::sin(x * 0.003 + ((x & 1) + (y & 1)) * 0.7) * std::cos(y * 0.002);
            s[std::size_t(y) * w + x] =
                static_cast<unsigned short>(std::min(double(top), std::max(16.0, black + v * (top - black) + noise(g))));
        }
    return s;
}

template <class Struct> int decode(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    QElapsedTimer t;
    t.start();
    Struct file(&f);
    PContainerNode root;
    if (!file.ReadMetaData(root))
        return 2;
    file.SetCodec();
    DataStorage::PixelPlane plane;
    file.ReadSensorPlane(plane, nullptr);
    std::printf("sensor plane %d x %d in %lld ms\n", plane.width(), plane.height(), t.elapsed());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterImageFormats();
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == "write") {
        const int w = a[3].toInt(), h = a[4].toInt();
        std::vector<unsigned char> bytes;
        if (a[2].endsWith(".rw2")) {
            CameraRawTesting::Rw2Options o;
            o.width = w;
            o.height = h;
            o.model = "DMC-GH4";
            std::vector<unsigned short> s = picture(w, h, 143, 4095);
            bytes = CameraRawTesting::WriteRw2(s, o);
        } else {
            CameraRawTesting::SrwOptions o;
            o.width = w;
            o.height = h;
            o.rowTable = a.size() > 5 && a[5] == "rows";
            o.model = o.rowTable ? "NX300" : "NX100";
            bytes = CameraRawTesting::WriteSrw(picture(w, h, 128, 4095), o);
        }
        QFile f(a[2]);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return 0;
    }
    if (a.size() >= 3 && a[1] == "decode")
        return a[2].endsWith(".rw2") ? decode<Rw2FileStruct>(a[2]) : decode<SrwFileStruct>(a[2]);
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
    std::fprintf(stderr, "usage: bench_rw2srw_tool write OUT.rw2|OUT.srw W H [rows] | decode FILE | develop FILE OUT.tif\n");
    return 1;
}
