// The CRW figures, each as a whole process so that raw_bench.sh can time
// it beside `unprocessed_raw`, `dcraw -D` and `dcraw_emu`:
//
//   bench_crw_tool FILE.CRW [REPEATS]     the codec alone on the raw stream of
//       a PowerShot S40 or G2 (coded samples from byte 540, no low bits,
//       raw 2376 x 1728, table set 1)
//   bench_crw_tool decode FILE            the CRW reader: heap, sensor data
//       into the 16-bit plane with its statistics
//   bench_crw_tool develop FILE OUT.tif   the whole development, written as
//       16-bit TIFF
//   bench_crw_tool thumbnail FILE SIZE [REPEATS]   LoadThumbnail, ms a call
//   bench_crw_tool steps FILE             the development's steps one by one

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using namespace Nuvel::Document::FileFormat::Codecs;

namespace {

// Runs the mode named by the first argument and returns its exit code, or -1 when no mode matches,
// which sends main on to time the bare codec on a fixed layout. The reader modes first read the
// metadata, then set the codec and only then read the sensor data; steps continues through the
// development with a lap time after each stage. Develop goes through the format manager instead,
// and thumbnail calls the format class directly. Exit code 1 means a file that could not be opened
// or decoded by the codec, 2 a failed load and 3 a failed save.
int verb(const QStringList& a)
{
    if (a.size() >= 3 && a[1] == "decode") {
        QElapsedTimer t;
        t.start();
        QFile f(a[2]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        CrwFileStruct crw(&f);
        PContainerNode root;
        if (!crw.ReadMetaData(root))
            return 2;
        crw.SetCodec();
        DataStorage::PixelPlane plane;
        crw.ReadSensorImage(plane, nullptr);
        // The clock started before the file was opened, so the figure includes opening and reading
        // the metadata as well as the sensor data.
        std::printf("decode %d x %d in %lld ms\n", plane.width(), plane.height(), t.elapsed());
        return 0;
    }
    if (a.size() >= 3 && a[1] == "steps") {
        QFile f(a[2]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QElapsedTimer t;
        t.start();
        // restart returns the time since the last start and sets the clock back to zero, so each
        // line covers only the work since the line before it.
        auto lap = [&](const char* what) { std::printf("%-14s %6lld ms\n", what, t.restart()); };
        CrwFileStruct crw(&f);
        PContainerNode root;
        if (!crw.ReadMetaData(root))
            return 2;
        lap("heap");
        crw.SetCodec();
        DataStorage::PixelPlane plane;
        crw.ReadSensorImage(plane, nullptr);
        lap("sensor data");
        // Building the table falls into the same lap as applying it.
        crw.BuildLinearizationTable();
        crw.Linearize(plane, nullptr);
        lap("linearize");
        // The matrix setup and PreTransform come before the white balance and are counted in its
        // lap.
        crw.SetMatrix();
        crw.PreTransform();
        CameraSensor::SetWhiteBalance(plane, crw.WhiteBalance, nullptr);
        lap("white balance");
        // Four-colour mosaics need their own interpolation. Both branches share one lap name, so
        // the output does not tell which was taken.
        if (crw.FourColor)
            CameraSensor::GCMYDeMosaic(plane, crw.CFAPattern, nullptr);
        else
            CameraSensor::DeMosaic(plane, crw.CFAPattern, nullptr);
        lap("demosaic");
        // The colour lap covers the rotation as well as the transform.
        CameraSensor::Rotate(plane, crw.Orientation);
        CameraSensor::Transform(plane, crw.CameraToPCS);
        lap("colour");
        CameraSensor::SetToneCurve(plane, crw.ToneCurve, nullptr);
        lap("tone curve");
        return 0;
    }
    if (a.size() >= 4 && a[1] == "develop") {
        QElapsedTimer t;
        t.start();
        FileFormatManager manager(false, false, true, true, false);
        manager.SetSilentMode(true);
        DataStorage::PixelPlane plane;
        Document::shared_ptr<Document::MetaData> metadata(new Document::MetaData);
        if (!manager.LoadPlane(a[2], plane, metadata, nullptr, nullptr))
            return 2;
        // Taken before saving, so the first printed figure is the load alone, while the second
        // runs from the same start through the written TIFF.
        const qint64 developed = t.elapsed();
        SaveOptionsPtr options = manager.GetNativeSaveOptions(a[3], plane, metadata);
        if (!options || !manager.Save(options, nullptr))
            return 3;
        std::printf("develop %lld ms, with the TIFF %lld ms\n", developed, t.elapsed());
        return 0;
    }
    if (a.size() >= 4 && a[1] == "thumbnail") {
        // Text that is not a number converts to 0 and is raised to 1, so the loop runs at least
        // once and the average below never divides by zero.
        const int repeats = a.size() >= 5 ? std::max(1, a[4].toInt()) : 1;
        FileFormatCRW format;
        QImage image;
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < repeats; ++r) {
            QFile f(a[2]);
            if (!format.LoadThumbnail(&f, image, a[3].toUInt(), nullptr))
                return 2;
        }
        std::printf("thumbnail %d x %d: %.2f ms a call\n", image.width(), image.height(),
                    double(t.nsecsElapsed()) / 1e6 / repeats);
        return 0;
    }
    // A known mode with too few arguments ends up here too: "develop FILE" without an output gives
    // three arguments where four are needed, and main then takes "develop" as a file name.
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    {
        // The formats are registered before verb runs, as its develop mode loads and saves through
        // the format manager. The application object lives only in this block; the codec path
        // below works from argv directly.
        QCoreApplication app(argc, argv);
        RegisterImageFormats();
        const int r = verb(app.arguments());
        if (r >= 0)
            return r;
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray file = f.readAll();
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 1;
    const int width = 2376, height = 1728;
    // The coded samples start at byte 540, so at least one byte must follow. A shorter file would
    // make the length passed to Reset wrap to a huge unsigned value.
    if (file.size() <= 540)
        return 1;
    std::vector<unsigned short> plane(std::size_t(width) * height);
    QElapsedTimer timer;
    timer.start();
    unsigned long long sum = 0;
    for (int r = 0; r < repeats; ++r) {
        // A new codec is set to the start of the stream for each repeat, so each one decodes the
        // whole image, and this setup is part of the time.
        CrwHuffmanCodec codec(width, 1);
        codec.Reset(reinterpret_cast<const unsigned char*>(file.constData()) + 540, std::size_t(file.size()) - 540);
        for (int y = 0; y < height; ++y)
            if (codec.DecodeRow(plane.data() + std::size_t(y) * width, width) != width)
                return 1;
        // Adds one decoded sample per repeat, the first from index 0, the next from index 1; the
        // modulo keeps the index inside the plane. Printing the sum uses the decoded data and
        // gives a number to compare between runs with the same file and repeats.
        sum += plane[std::size_t(r) % plane.size()];
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / repeats;
    // Samples per millisecond divided by 1000 are millions per second: 4,105,728 samples in 50 ms
    // give about 82.1.
    std::printf("CRW decode %d x %d: %.2f ms per image, %.1f Msamples/s (check %llu)\n", width, height, ms,
                double(width) * height / ms / 1000.0, sum);
    return 0;
}
