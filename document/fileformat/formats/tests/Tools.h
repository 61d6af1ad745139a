#pragma once
// Helpers of the format tests: outside tools run in a work folder of the
// build tree, PNM parsing and plane samples in file order.

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"
#include "document/fileformat/formats/PlaneRows.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace FormatTests {

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

// The outside tools the tests compare with, by full path (a program of the
// same name earlier on PATH is not taken for them). scripts/install-deps.sh
// installs every one: a missing tool fails the test, it never skips it.
inline const char* const kConvert = "/usr/bin/convert";   // imagemagick
inline const char* const kDjpeg = "/usr/bin/djpeg";       // libjpeg-turbo-progs
inline const char* const kExiftool = "/usr/bin/exiftool"; // libimage-exiftool-perl
inline const char* const kPngcheck = "/usr/bin/pngcheck"; // pngcheck
inline const char* const kGdkPixbufThumbnailer = "/usr/bin/gdk-pixbuf-thumbnailer"; // libgdk-pixbuf2.0-bin

// True when every tool is there; one failure naming each that is not.
inline bool toolsPresent(std::initializer_list<const char*> paths)
{
    bool all = true;
    for (const char* path : paths) {
        const QFileInfo info(QString::fromLatin1(path));
        if (!info.isFile() || !info.isExecutable()) {
            ADD_FAILURE() << path << " is missing: run scripts/install-deps.sh";
            all = false;
        }
    }
    return all;
}

// Runs a program; its standard output, or an empty array with ok false.
inline QByteArray runTool(const QString& program, const QStringList& args, bool* ok = nullptr,
                          const QString& dir = QString())
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    const bool finished = p.waitForFinished(60000);
    const bool good = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = good;
    if (!good)
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// A fresh folder inside the build tree.
// The XYZ to camera matrix that LibRaw's raw-identify -v prints for a
// file: `rows` rows of three numbers, empty (with a failure) when it prints
// none.
inline std::vector<double> libRawXyzToCamera(const QString& path, int rows, const char* what)
{
    bool ok = false;
    const QString out = QString::fromLatin1(runTool("/usr/bin/raw-identify", {"-v", path}, &ok));
    EXPECT_TRUE(ok) << what;
    const int at = out.indexOf("XYZ->CamRGB matrix:");
    EXPECT_GE(at, 0) << what;
    std::vector<double> v;
    if (at < 0)
        return v;
    for (const QString& n : out.mid(at + 19).simplified().split(' ').mid(0, 3 * rows))
        v.push_back(n.toDouble());
    EXPECT_EQ(v.size(), std::size_t(3 * rows)) << what;
    return v;
}

// Sets the count of the entry of `tag` to 0 (its field kept) in the TIFF
// directories of a camera file: IFD0 at offset 4, its chain and their
// SubIFDs (tag 330), in either byte order. Returns the entries changed.
inline int ZeroTagCount(std::vector<unsigned char>& f, int tag)
{
    const bool big = f.size() > 1 && f[0] == 'M';
    auto get = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(f[at + std::size_t(i)]) << (big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    };
    int changed = 0;
    std::vector<std::uint32_t> todo{get(4, 4)};
    std::vector<std::uint32_t> seen;
    while (!todo.empty() && seen.size() < 64) {
        const std::uint32_t ifd = todo.back();
        todo.pop_back();
        if (ifd == 0 || std::size_t(ifd) + 2 > f.size() || std::find(seen.begin(), seen.end(), ifd) != seen.end())
            continue;
        seen.push_back(ifd);
        const std::uint32_t n = get(ifd, 2);
        if (std::size_t(ifd) + 2 + 12 * std::size_t(n) + 4 > f.size())
            continue;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
            const std::uint32_t count = get(e + 4, 4);
            if (int(get(e, 2)) == tag) {
                for (int k = 0; k < 4; ++k)
                    f[e + 4 + std::size_t(k)] = 0;
                ++changed;
            }
            if (get(e, 2) == 330) {
                const int type = int(get(e + 2, 2));
                if (count == 1)
                    todo.push_back(type == 3 ? get(e + 8, 2) : get(e + 8, 4));
                else
                    for (std::uint32_t k = 0; k < count && std::size_t(get(e + 8, 4)) + 4 * (k + 1) <= f.size(); ++k)
                        todo.push_back(get(std::size_t(get(e + 8, 4)) + 4 * k, 4));
            }
        }
        todo.push_back(get(std::size_t(ifd) + 2 + 12 * std::size_t(n), 4));
    }
    return changed;
}

// Moves the values of the entry of `tag` past the end of a camera file's
// TIFF directories (IFD0 at offset 4, its chain, their SubIFDs and the
// EXIF directory): the count grows, when the values sat in the entry, to
// the smallest that does not fit there, and the offset is the file's size
// plus 64 (`straddle` false) or its size less 2 (the values begin in the
// file and end past it). Returns the entries changed.
inline int PastEndTagValues(std::vector<unsigned char>& f, int tag, bool straddle)
{
    const bool big = f.size() > 1 && f[0] == 'M';
    auto get = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(f[at + std::size_t(i)]) << (big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    };
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + std::size_t(i)] = static_cast<unsigned char>(v >> (big ? 8 * (3 - i) : 8 * i));
    };
    static const unsigned kSizes[14] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    int changed = 0;
    std::vector<std::uint32_t> todo{get(4, 4)};
    std::vector<std::uint32_t> seen;
    const std::uint32_t size = std::uint32_t(f.size());
    while (!todo.empty() && seen.size() < 64) {
        const std::uint32_t ifd = todo.back();
        todo.pop_back();
        if (ifd == 0 || std::size_t(ifd) + 2 > f.size() || std::find(seen.begin(), seen.end(), ifd) != seen.end())
            continue;
        seen.push_back(ifd);
        const std::uint32_t n = get(ifd, 2);
        if (std::size_t(ifd) + 2 + 12 * std::size_t(n) + 4 > f.size())
            continue;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
            const std::uint32_t count = get(e + 4, 4);
            const unsigned type = get(e + 2, 2);
            const unsigned unit = type < 14 ? kSizes[type] : 1;
            if (int(get(e, 2)) == tag) {
                if (std::uint64_t(count) * unit <= 4)
                    put(e + 4, 4 / unit + 1);
                put(e + 8, straddle ? size - 2 : size + 64);
                ++changed;
                continue;
            }
            if (get(e, 2) == 34665)
                todo.push_back(get(e + 8, 4));
            if (get(e, 2) == 330) {
                if (count == 1)
                    todo.push_back(type == 3 ? get(e + 8, 2) : get(e + 8, 4));
                else
                    for (std::uint32_t k = 0; k < count && std::size_t(get(e + 8, 4)) + 4 * (k + 1) <= f.size(); ++k)
                        todo.push_back(get(std::size_t(get(e + 8, 4)) + 4 * k, 4));
            }
        }
        todo.push_back(get(std::size_t(ifd) + 2 + 12 * std::size_t(n), 4));
    }
    return changed;
}

// Sets the field type of the entries of `tag` in a camera file's TIFF
// directories (IFD0 at offset 4, its chain, their SubIFDs and the EXIF
// directory) to `type`, the count and value field left as they are.
// Returns the entries changed.
inline int RetypeTag(std::vector<unsigned char>& f, int tag, unsigned type)
{
    const bool big = f.size() > 1 && f[0] == 'M';
    auto get = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(f[at + std::size_t(i)]) << (big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    };
    int changed = 0;
    std::vector<std::uint32_t> todo{get(4, 4)};
    std::vector<std::uint32_t> seen;
    while (!todo.empty() && seen.size() < 64) {
        const std::uint32_t ifd = todo.back();
        todo.pop_back();
        if (ifd == 0 || std::size_t(ifd) + 2 > f.size() || std::find(seen.begin(), seen.end(), ifd) != seen.end())
            continue;
        seen.push_back(ifd);
        const std::uint32_t n = get(ifd, 2);
        if (std::size_t(ifd) + 2 + 12 * std::size_t(n) + 4 > f.size())
            continue;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
            const std::uint32_t count = get(e + 4, 4);
            const unsigned stored = get(e + 2, 2);
            if (int(get(e, 2)) == tag) {
                f[e + 2] = static_cast<unsigned char>(big ? type >> 8 : type);
                f[e + 3] = static_cast<unsigned char>(big ? type : type >> 8);
                ++changed;
                continue;
            }
            if (get(e, 2) == 34665)
                todo.push_back(get(e + 8, 4));
            if (get(e, 2) == 330) {
                if (count == 1)
                    todo.push_back(stored == 3 ? get(e + 8, 2) : get(e + 8, 4));
                else
                    for (std::uint32_t k = 0; k < count && std::size_t(get(e + 8, 4)) + 4 * (k + 1) <= f.size(); ++k)
                        todo.push_back(get(std::size_t(get(e + 8, 4)) + 4 * k, 4));
            }
        }
        todo.push_back(get(std::size_t(ifd) + 2 + 12 * std::size_t(n), 4));
    }
    return changed;
}

// Every channel's samples as bytes, channel after channel, each run headed
// by its channel's id and sample size: two planes are the same when these
// are.
inline std::vector<std::uint8_t> planeBytes(const DataStorage::PixelPlane& p)
{
    std::vector<std::uint8_t> all;
    for (int id = 1; id < DataStorage::kChannelCount; ++id) {
        const DataStorage::DataChannel* c = p.channelReadOnly(DataStorage::Channel(id));
        if (!c)
            continue;
        const std::size_t rowBytes = std::size_t(p.width()) * c->bytesPerSample();
        std::vector<std::uint8_t> v(rowBytes * std::size_t(p.height()));
        DataStorage::getData(*c, p.rect(), v.data(), unsigned(rowBytes));
        all.push_back(static_cast<std::uint8_t>(id));
        all.push_back(static_cast<std::uint8_t>(c->bytesPerSample()));
        all.insert(all.end(), v.begin(), v.end());
    }
    return all;
}

// The plane a format develops from a file in memory, as planeBytes gives it
// (empty, with the format's error text, when the file is refused).
template <class Format> std::vector<std::uint8_t> developedBytes(const std::vector<unsigned char>& file, QString* error)
{
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Format format;
    DataStorage::PixelPlane plane;
    DataStorage::PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    if (!format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) {
        *error = format.ErrorText();
        return {};
    }
    error->clear();
    return planeBytes(plane);
}

inline QTemporaryDir* workDir()
{
    return new QTemporaryDir(QStringLiteral(CORVANTA_FORMATS_WORK "/formats-XXXXXX"));
}

// Each text is translated in the eight catalogues of the library (context
// "FileFormat"), with the same numbered arguments; English keeps it.
inline void expectInEveryCatalogue(const QStringList& texts)
{
    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        SCOPED_TRACE(language);
        QFile file(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/translations/nuvellib_%1.ts").arg(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QMap<QString, QString> catalogue;
        QString context, source;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation") && context == QLatin1String("FileFormat"))
                catalogue.insert(source, xml.readElementText());
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            ASSERT_TRUE(catalogue.contains(text));
            const QString translated = catalogue.value(text);
            EXPECT_FALSE(translated.isEmpty());
            EXPECT_EQ(translated == text, QLatin1String(language) == QLatin1String("en")) << translated.toStdString();
            for (const char* number : {"%1", "%2", "%3"})
                EXPECT_EQ(translated.contains(QLatin1String(number)), text.contains(QLatin1String(number)));
        }
    }
}

struct Pnm {
    int width = 0, height = 0, channels = 0, maxValue = 0;
    QByteArray data;
};

// P5 and P6 with one header of three numbers.
inline Pnm parsePnm(const QByteArray& bytes)
{
    Pnm p;
    if (bytes.size() < 3 || bytes[0] != 'P')
        return p;
    p.channels = bytes[1] == '6' ? 3 : 1;
    int pos = 2;
    int values[3];
    for (int& v : values) {
        while (pos < bytes.size() && isspace(static_cast<unsigned char>(bytes[pos])))
            ++pos;
        v = 0;
        while (pos < bytes.size() && isdigit(static_cast<unsigned char>(bytes[pos])))
            v = v * 10 + (bytes[pos++] - '0');
    }
    ++pos; // one white space
    p.width = values[0];
    p.height = values[1];
    p.maxValue = values[2];
    p.data = bytes.mid(pos);
    return p;
}

// The plane's samples of the channels in order (bytes per sample 1 or 2).
inline std::vector<std::uint8_t> samples(const DataStorage::PixelPlane& plane,
                                         std::vector<DataStorage::Channel> order, int bytes)
{
    PlaneRowReader rows(plane, order, bytes);
    const std::size_t rowBytes = std::size_t(plane.width()) * order.size() * bytes;
    std::vector<std::uint8_t> out;
    out.reserve(rowBytes * plane.height());
    for (int y = 0; y < plane.height(); ++y) {
        const std::uint8_t* r = rows.row(y);
        out.insert(out.end(), r, r + rowBytes);
    }
    return out;
}

// Where a PSD merged image read back differs from the plane written by
// more than the format's matte over white allows: alpha and opaque colours
// exactly; a colour where the alpha a is below full within the matte's own
// step, M / (2a) + 1 samples of 8 or 16 bits (M their largest value), or
// 1e-5 / a for floats (the merged image keeps c * a / M + M - a). "" when
// none does, else the first place and the count.
inline std::string mergedMatteFault(const DataStorage::PixelPlane& want, const DataStorage::PixelPlane& got,
                                    std::vector<DataStorage::Channel> colours)
{
    if (want.width() != got.width() || want.height() != got.height())
        return "another size";
    const DataStorage::ChannelType type = want.colorChannelType();
    const int bytes = type == DataStorage::ChannelType_float ? 4 : type == DataStorage::ChannelType_u16 ? 2 : 1;
    std::vector<DataStorage::Channel> order = colours;
    order.push_back(DataStorage::chAlpha);
    const std::vector<std::uint8_t> a = samples(want, order, bytes), b = samples(got, order, bytes);
    if (a.size() != b.size())
        return "other channels";
    auto value = [&](const std::vector<std::uint8_t>& v, std::size_t i) -> double {
        if (bytes == 4) {
            float f;
            std::memcpy(&f, &v[i * 4], 4);
            return f;
        }
        if (bytes == 2) {
            std::uint16_t u;
            std::memcpy(&u, &v[i * 2], 2);
            return u;
        }
        return v[i];
    };
    const double full = bytes == 4 ? 1.0 : bytes == 2 ? 65535.0 : 255.0;
    const std::size_t n = order.size(), pixels = a.size() / (n * std::size_t(bytes));
    std::size_t faults = 0;
    std::string first;
    for (std::size_t p = 0; p < pixels; ++p) {
        const double alpha = value(a, p * n + n - 1);
        for (std::size_t k = 0; k < n; ++k) {
            const double x = value(a, p * n + k), y = value(b, p * n + k);
            double bound = 0;
            if (k + 1 < n && alpha < full && alpha > 0)
                bound = bytes == 4 ? 1e-5 / alpha : std::floor(full / (2 * alpha)) + 1;
            if (k + 1 < n && alpha <= 0)
                bound = full; // no colour is kept where nothing is seen
            if (std::fabs(x - y) > bound + (bytes == 4 ? 1e-6 : 0)) {
                if (faults++ == 0)
                    first = "pixel " + std::to_string(p) + " channel " + std::to_string(k) + ": " +
                            std::to_string(y) + " for " + std::to_string(x) + " (alpha " + std::to_string(alpha) + ")";
            }
        }
    }
    return faults ? std::to_string(faults) + " samples, the first " + first : std::string();
}

// The 16-bit samples of every channel of a plane, channel after channel,
// each run headed by its channel's id (a failure for a channel of another
// type): two planes are the same, channels and samples, when these are.
inline std::vector<unsigned short> everyChannel16(const DataStorage::PixelPlane& p)
{
    std::vector<unsigned short> all;
    for (int id = 1; id < DataStorage::kChannelCount; ++id) {
        const DataStorage::DataChannel* c = p.channelReadOnly(DataStorage::Channel(id));
        if (!c)
            continue;
        EXPECT_EQ(c->type(), DataStorage::ChannelType_u16) << "channel " << id;
        std::vector<unsigned short> v(std::size_t(p.width()) * std::size_t(p.height()));
        DataStorage::getData(*c, p.rect(), v.data(), unsigned(p.width() * sizeof(unsigned short)));
        all.push_back(static_cast<unsigned short>(id));
        all.insert(all.end(), v.begin(), v.end());
    }
    return all;
}

// A big-endian number of `bytes` bytes at `at` of a file's bytes, read and
// written (the PSD tests' edits of lengths and codes).
inline quint64 bigEndianAt(const QByteArray& b, qint64 at, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | static_cast<unsigned char>(b[int(at) + i]);
    return v;
}
inline void putBigEndianAt(QByteArray& b, qint64 at, int bytes, quint64 v)
{
    for (int i = 0; i < bytes; ++i)
        b[int(at) + i] = char(v >> (8 * (bytes - 1 - i)));
}

} // namespace FormatTests
