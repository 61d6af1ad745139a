#pragma once
// What the RW2 and SRW reader tests share: test mosaics, files in the work
// folder, our decoded mosaic, and the stored sensor data as dcraw (-E: the
// whole stored area, no turn) and LibRaw (unprocessed_raw) read it.

#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/CameraSensor.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace CameraRawTests {

using namespace FormatTests;

inline const char* const kDcraw = "/usr/bin/dcraw";                // dcraw
inline const char* const kUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin
inline const char* const kRawIdentify = "/usr/bin/raw-identify";   // libraw-bin

// A mosaic with gradients, edges and noise in [low, 2^bits - 1].
inline std::vector<unsigned short> TestMosaic(int width, int height, int bits, unsigned seed, int low = 16)
{
    std::mt19937 g(seed);
    const int top = (1 << bits) - 1;
    std::vector<unsigned short> s(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int v = low + ((x * 13 + y * 7) * (top / 600 + 1)) % (top - low - 64) + int(g() % 48);
            if ((x / 23 + y / 17) % 5 == 0)
                v = low + int(g() % unsigned(top - low));
            s[std::size_t(y) * width + x] = static_cast<unsigned short>(std::min(v, top));
        }
    return s;
}

// The black level of each of the first 2 x 2 sites of a Bayer sensor
// record (its colour's BlackLevel and what the site has above it), in the
// makers' order: red, the green of the red row, the green of the blue row,
// blue.
inline std::vector<unsigned> SiteBlacksRggb(const Nuvel::Document::FileFormat::CameraSensor& s)
{
    std::vector<unsigned> out(4, 0);
    for (unsigned y = 0; y < 2; ++y) {
        bool redRow = false;
        for (unsigned x = 0; x < 2; ++x)
            redRow = redRow || s.CFAPattern[int(y * 2 + x)] == 0;
        for (unsigned x = 0; x < 2; ++x) {
            const unsigned c = static_cast<unsigned char>(s.CFAPattern[int(y * 2 + x)]);
            const unsigned at = c == 0 ? 0 : c == 2 ? 3 : redRow ? 1 : 2;
            out[at] = unsigned(c < s.BlackLevel.size() ? s.BlackLevel[c] : 0) + s.SiteBlackAt(x, y);
        }
    }
    return out;
}

inline QString WriteFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

inline QByteArray Bytes(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// The sample of each site of a 16-bit mosaic plane (its filter colour's
// channel); every other colour channel of a site must be 0.
inline std::vector<unsigned short> MosaicOf(const PixelPlane& plane, const QByteArray& pattern)
{
    const std::vector<std::uint8_t> bytes =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    std::vector<unsigned short> v(bytes.size() / 2);
    std::memcpy(v.data(), bytes.data(), bytes.size());
    std::vector<unsigned short> mosaic(v.size() / 3);
    const SensorColor colour(pattern);
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x) {
            const std::size_t i = std::size_t(y) * plane.width() + x;
            const unsigned c = colour(unsigned(x), unsigned(y));
            mosaic[i] = v[i * 3 + c];
            for (unsigned k = 0; k < 3; ++k) {
                if (k != c) {
                    EXPECT_EQ(v[i * 3 + k], 0) << x << "," << y;
                }
            }
        }
    return mosaic;
}

struct Stored {
    int width = 0, height = 0;
    std::vector<unsigned short> samples;
};

inline Stored FromPnm(const Pnm& p)
{
    Stored s;
    s.width = p.width;
    s.height = p.height;
    s.samples.resize(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] = static_cast<unsigned short>((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                                                   static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return s;
}

// dcraw's whole stored area (document mode, 16 bits, no turn).
inline Stored DcrawStored(const QString& path)
{
    bool ok = false;
    const QByteArray out = runTool(kDcraw, {"-E", "-4", "-t", "0", "-c", path}, &ok);
    EXPECT_TRUE(ok) << "dcraw " << path.toStdString();
    return ok ? FromPnm(parsePnm(out)) : Stored();
}

// LibRaw's whole stored area.
inline Stored LibRawStored(const QString& path)
{
    bool ok = false;
    runTool(kUnprocessedRaw, {path}, &ok, QFileInfo(path).path());
    EXPECT_TRUE(ok) << "unprocessed_raw " << path.toStdString();
    QFile out(path + ".pgm");
    if (!ok || !out.open(QIODevice::ReadOnly))
        return Stored();
    return FromPnm(parsePnm(out.readAll()));
}

// Whether `active` (w x h) equals `stored` at (left, top); the first
// difference is reported.
inline ::testing::AssertionResult SameArea(const std::vector<unsigned short>& active, int w, int h,
                                           const Stored& stored, int left, int top, int columns = -1)
{
    if (stored.width < left + w || stored.height < top + h)
        return ::testing::AssertionFailure() << "stored " << stored.width << "x" << stored.height << " for " << w
                                             << "x" << h << " at " << left << "," << top;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < (columns < 0 ? w : columns); ++x) {
            const unsigned short a = active[std::size_t(y) * w + x];
            const unsigned short b = stored.samples[std::size_t(y + top) * stored.width + std::size_t(x + left)];
            if (a != b)
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << a << " vs " << b;
        }
    return ::testing::AssertionSuccess();
}

// What a camera reader made of a file: whether it loaded, the refusal or
// what the picture's hints say of its data, and the load's warnings.
struct CorruptVerdict {
    bool loaded = false;
    QString said;
    QStringList warnings;
};

// `file` loaded from memory by the reader `make` gives.
inline CorruptVerdict loadForDamage(const QByteArray& file,
                                    const std::function<std::unique_ptr<Nuvel::Document::FileFormat::FileFormatBase>()>& make)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<Nuvel::Document::FileFormat::FileFormatBase> format = make();
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
    CorruptVerdict v;
    v.loaded = format->LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    v.said = v.loaded ? Nuvel::Document::FileFormat::PictureDamage(metadata) : format->ErrorText();
    v.warnings = format->LoadWarnings();
    return v;
}

// dcraw's words on `path` (-D -4 -t 0: the sensor data only).
inline QString dcrawSensorWords(const QString& path)
{
    QProcess p;
    p.start(QString::fromLatin1(kDcraw), {"-D", "-4", "-t", "0", "-c", path});
    EXPECT_TRUE(p.waitForFinished(120000));
    p.readAllStandardOutput();
    return QString::fromLocal8Bit(p.readAllStandardError());
}

} // namespace CameraRawTests
