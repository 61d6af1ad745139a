// The ARW benchmark's program: writes a test ARW of a given size (12-bit
// pairs, "DSLR-A700", with a 1616 x 1080 JPEG preview and a 160 x 120
// thumbnail), and times one decode of the raw image, one full development
// or one 160-pixel thumbnail in this process, so that arw_bench.sh can run
// it beside unprocessed_raw and dcraw_emu as whole processes (wall time and
// peak memory by /usr/bin/time).
//
//   bench_arw_tool write OUT.arw WIDTH HEIGHT
//   bench_arw_tool decode FILE           (raw read into the sensor plane)
//   bench_arw_tool develop FILE OUT.tif  (the whole development, written as 16-bit TIFF)
//   bench_arw_tool thumbnail FILE SIZE [REPEAT]

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/arw/ArwFileStruct.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/tests/ArwWriter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

std::vector<unsigned char> jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterImageFormats();
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == "write") {
        ArwTesting::ArwOptions o;
        o.width = a[3].toInt() & ~1;
        o.height = a[4].toInt();
        o.preview = jpeg(1616, 1080);
        o.thumbnail = jpeg(160, 120);
        std::mt19937 g(1);
        std::normal_distribution<double> noise(0, 8);
        std::vector<unsigned char>& b = o.rawData;
        b.reserve(std::size_t(o.width) * std::size_t(o.height) * 3 / 2);
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; x += 2) {
                unsigned s[2];
                for (int k = 0; k < 2; ++k) {
                    const int xx = x + k;
                    const double v =
                        0.5 + 0.35 * std::sin(xx * 0.003 + ((xx & 1) + (y & 1)) * 0.7) * std::cos(y * 0.002);
                    s[k] = unsigned(std::min(4095.0, std::max(0.0, 128 + v * 3800 + noise(g))));
                }
                b.push_back(static_cast<unsigned char>(s[0] & 0xFF));
                b.push_back(static_cast<unsigned char>((s[0] >> 8) | (s[1] & 15) << 4));
                b.push_back(static_cast<unsigned char>(s[1] >> 4));
            }
        const std::vector<unsigned char> bytes = ArwTesting::ArwWriter::write(o);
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
        ArwFileStruct arw(&f);
        PContainerNode root;
        if (!arw.ReadMetaData(root))
            return 2;
        arw.SetCodec();
        DataStorage::PixelPlane plane;
        arw.ReadImage(plane, nullptr);
        std::printf("decoded %d x %d in %lld ms\n", plane.width(), plane.height(), t.elapsed());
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
        ArwFileStruct arw(&f);
        PContainerNode root;
        if (!arw.ReadMetaData(root))
            return 2;
        arw.SetCodec();
        lap("tags");
        DataStorage::PixelPlane plane;
        arw.ReadImage(plane, nullptr);
        lap("raw read");
        arw.BuildLinearizationTable();
        arw.Linearize(plane, nullptr);
        lap("linearize");
        arw.SetMatrix();
        arw.PreTransform();
        CameraSensor::SetWhiteBalance(plane, arw.WhiteBalance, nullptr);
        lap("white balance");
        CameraSensor::DeMosaic(plane, arw.CFAPattern, nullptr);
        lap("demosaic");
        CameraSensor::Rotate(plane, arw.Orientation);
        CameraSensor::Transform(plane, arw.CameraToPCS);
        lap("colour");
        CameraSensor::SetToneCurve(plane, arw.ToneCurve, nullptr);
        lap("tone curve");
        return 0;
    }
    if (a.size() >= 4 && a[1] == "thumbnail") {
        const int repeat = a.size() > 4 ? std::max(1, a[4].toInt()) : 1;
        std::vector<qint64> times;
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer t;
            t.start();
            QFile f(a[2]);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            FileFormatArw format;
            QImage image;
            if (!format.LoadThumbnail(&f, image, a[3].toUInt(), nullptr))
                return 2;
            times.push_back(t.nsecsElapsed() / 1000);
        }
        std::sort(times.begin(), times.end());
        std::printf("thumbnail median %.2f ms over %d runs\n", times[times.size() / 2] / 1000.0, repeat);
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
    std::fprintf(stderr, "usage: bench_arw_tool write OUT W H | decode FILE | develop FILE OUT.tif | thumbnail FILE SIZE [N]\n");
    return 1;
}
