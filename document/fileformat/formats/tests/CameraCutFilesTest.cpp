// Camera files cut short, by machine: each reader's sound test file is cut
// at many lengths, and what the reader then says must be true. A cut file
// that loads says its rest is missing (the damage hint); one that is
// refused says the file ends early ("Read error!", which the program words
// as "the file ends before the image is complete") or names what lies past
// the end. Never "Damaged file!" alone (its data does not follow its
// format) nor another reason, and never a silent picture.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tests/ArwWriter.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/RafWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/tests/SonyEncoders.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;
using namespace CameraRawTests;
using DataStorage::PixelPlane;

namespace {

struct CutReader {
    const char* name;
    QByteArray sound;
    std::function<std::unique_ptr<FileFormatBase>()> format;
};

std::vector<CutReader> cutReaders()
{
    std::vector<CutReader> r;
    auto bytes = [](const std::vector<unsigned char>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
    };
    {
        DngTesting::DngOptions o;
        o.width = 40;
        o.height = 30;
        o.bits = 12;
        o.whiteLevel = 4095;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(200 + (i * 37) % 3500);
        r.push_back({"DNG", bytes(DngTesting::DngWriter::write(s, o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatDng); }});
        o.compression = 7;
        r.push_back({"DNG lossless JPEG", bytes(DngTesting::DngWriter::write(s, o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatDng); }});
        o.tileWidth = 16;
        o.tileLength = 16;
        r.push_back({"DNG lossless-JPEG tiles", bytes(DngTesting::DngWriter::write(s, o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatDng); }});
    }
    {
        PefTesting::PefOptions o;
        const std::vector<unsigned short> s = TestMosaic(o.width, o.height, 12, 4);
        r.push_back({"PEF", bytes(PefTesting::PefWriter::write(std::vector<std::uint16_t>(s.begin(), s.end()), o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatPef); }});
    }
    {
        OrfTesting::OrfOptions o;
        const std::vector<unsigned short> s = TestMosaic(o.width, o.height, 12, 7);
        r.push_back({"ORF", bytes(OrfTesting::OrfWriter::write(std::vector<std::uint16_t>(s.begin(), s.end()), o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatOrf); }});
    }
    {
        CameraRawTesting::SrwOptions o;
        r.push_back({"SRW", bytes(CameraRawTesting::WriteSrw(TestMosaic(o.width, o.height, o.bits, 5), o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatSRW); }});
    }
    {
        CameraRawTesting::Rw2Options o;
        std::vector<unsigned short> s = TestMosaic(o.width, o.height, o.bits, 3);
        r.push_back({"RW2", bytes(CameraRawTesting::WriteRw2(s, o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatRw2); }});
    }
    {
        ArwTesting::ArwOptions o;
        o.model = "NEX-7";
        o.width = 64;
        o.height = 32;
        o.bits = 8;
        o.compression = 32767;
        o.sonyCurve = {8000, 10400, 12900, 14100};
        std::vector<std::uint16_t> unused;
        RawTesting::EncodeSony8(64, 32, 13, o.rawData, unused);
        r.push_back({"ARW", bytes(ArwTesting::ArwWriter::write(o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatArw); }});
    }
    {
        Cr2Testing::Cr2Options o;
        o.components = 4;
        o.slices = {1, 128, 128};
        r.push_back({"CR2", bytes(Cr2Testing::Cr2Writer::write(Cr2Testing::testSensor(o, 5), o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatCr2); }});
    }
    {
        RafTesting::RafOptions o;
        o.packed = true;
        std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * o.rawHeight);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t((i * 37 + 11) & 0xFFF);
        r.push_back({"RAF", RafTesting::RafWriter::write({s}, o),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatRaf); }});
    }
    return r;
}

enum class CutSays { Loads, LoadsWarned, EndsEarly, NamesTheEnd, NotAPicture, DoesNotFollow, Other };

const char* cutSaysName(CutSays s)
{
    switch (s) {
    case CutSays::Loads: return "loads in silence";
    case CutSays::LoadsWarned: return "loads, said damaged";
    case CutSays::EndsEarly: return "the file ends early";
    case CutSays::NamesTheEnd: return "names what lies past the end";
    case CutSays::NotAPicture: return "not a picture";
    case CutSays::DoesNotFollow: return "its data does not follow its format";
    case CutSays::Other: return "another reason";
    }
    return "";
}

// Every channel's bytes, channel after channel (each headed by its id).
QByteArray cutPlaneBytes(const PixelPlane& p)
{
    QByteArray all;
    for (int id = 1; id < DataStorage::kChannelCount; ++id) {
        const DataStorage::DataChannel* c = p.channelReadOnly(DataStorage::Channel(id));
        if (!c)
            continue;
        const unsigned rowBytes = unsigned(p.width()) * c->bytesPerSample();
        QByteArray v(int(rowBytes * unsigned(p.height())), '\0');
        DataStorage::getData(*c, p.rect(), v.data(), rowBytes);
        all.append(char(id));
        all.append(v);
    }
    return all;
}

// What the reader says of `file`; `same` (when given) whether a picture it
// loads is the sound file's, `ours` whether the format knows the data as
// its own.
CutSays cutLoad(const CutReader& reader, const QByteArray& file, QString* text, QByteArray* pixels = nullptr,
                bool* ours = nullptr)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<FileFormatBase> format = reader.format();
    if (ours) {
        *ours = format->CanLoadFile(&buffer);
        buffer.seek(0);
    }
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    const bool ok = format->LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    *text = ok ? PictureDamage(metadata) : format->ErrorText();
    if (ok && pixels)
        *pixels = cutPlaneBytes(plane);
    if (ok)
        return text->isEmpty() ? CutSays::Loads : CutSays::LoadsWarned;
    const QString damaged = QStringLiteral("Damaged file!");
    switch (format->LastErrorKind()) {
    case ErrorKind::BadFileFormat:
        return CutSays::NotAPicture;
    case ErrorKind::ReadError:
        if (text->trimmed() == damaged)
            return CutSays::DoesNotFollow;
        if (text->startsWith(damaged + ' '))
            return text->contains(QStringLiteral("past the end of the file")) ? CutSays::NamesTheEnd : CutSays::Other;
        return CutSays::EndsEarly;
    default:
        return CutSays::Other;
    }
}

const char* const kPython = "/usr/bin/python3";

// `file` laid out as a camera writes it, through
// tests/data/move-sensor-data-last.py (the directories first, the sensor
// data last): the new file's bytes, and where its sensor data start.
QByteArray dataLast(const QString& dir, const CutReader& reader, qint64* dataStart)
{
    const QString in = dir + "/" + QString::fromLatin1(reader.name).replace(' ', '-') + ".as-written";
    const QString out = dir + "/" + QString::fromLatin1(reader.name).replace(' ', '-') + ".data-last";
    {
        QFile f(in);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reader.sound);
    }
    bool ok = false;
    const QByteArray said =
        runTool(kPython, {QStringLiteral(CORVANTA_TEST_DATA "/move-sensor-data-last.py"), in, out}, &ok);
    EXPECT_TRUE(ok) << reader.name;
    *dataStart = said.split(' ').value(0).toLongLong();
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << reader.name;
    return f.readAll();
}

// The readers whose files are TIFF directories (all but RAF's container).
bool tiffBased(const CutReader& reader)
{
    return std::string(reader.name) != "RAF";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// What corvanta-host says of a camera file that ends before its image does.
QString endsEarly(const QString& path)
{
    return QStringLiteral("corvanta-host: %1 is damaged: the file ends before the image is complete\n").arg(path);
}

} // namespace

// Every reader's sound file cut at 97 lengths spread over it, and at each
// of the last 24 lengths: a cut the format still knows as its own is said
// as a file that ends early, or names what lies past the end, or loads
// said damaged; one that loads in silence gives the sound file's picture
// (the bytes cut were not the picture's); one the format no longer knows
// (its identifying directories cut) is no picture.
// Each file as the test writers lay it out and as a camera does (the
// sensor data last, so that the cuts take the data before any directory).
TEST(CameraCutFiles, EveryReaderSaysTheFileEndsEarly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each reader as written, then (TIFF-based ones) with its sensor data
    // last.
    std::vector<std::pair<CutReader, bool>> readers;
    for (const CutReader& reader : cutReaders()) {
        readers.emplace_back(reader, false);
        if (!tiffBased(reader))
            continue;
        CutReader last = reader;
        qint64 start = 0;
        last.sound = dataLast(dir.path(), reader, &start);
        ASSERT_GT(start, 0) << reader.name;
        readers.emplace_back(last, true);
    }
    for (const auto& entry : readers) {
        const CutReader& reader = entry.first;
        const bool last = entry.second;
        SCOPED_TRACE(std::string(reader.name) + (last ? ", sensor data last" : ", as written"));
        QString text;
        QByteArray soundPixels;
        ASSERT_EQ(cutLoad(reader, reader.sound, &text, &soundPixels), CutSays::Loads) << text.toStdString();
        const int size = reader.sound.size();
        std::vector<int> lengths;
        for (int k = 0; k < 97; ++k)
            lengths.push_back(int(std::int64_t(size) * k / 97));
        for (int k = 1; k <= 24; ++k)
            lengths.push_back(size - k);
        std::map<CutSays, int> counts;
        for (const int length : lengths) {
            QByteArray pixels;
            bool ours = false;
            const CutSays says = cutLoad(reader, reader.sound.left(length), &text, &pixels, &ours);
            ++counts[says];
            const bool right = says == CutSays::EndsEarly || says == CutSays::NamesTheEnd ||
                               says == CutSays::LoadsWarned || (!ours && says == CutSays::NotAPicture) ||
                               (says == CutSays::Loads && pixels == soundPixels);
            EXPECT_TRUE(right) << "cut to " << length << " of " << size << ": " << cutSaysName(says) << " ("
                               << text.toStdString() << ")" << (ours ? "" : ", not known as its format's");
        }
        for (const auto& c : counts)
            std::cout << reader.name << (last ? " (sensor data last)" : "") << ": " << cutSaysName(c.first) << " "
                      << c.second << "\n";
    }
}

// Through the program a user runs, on files on disk laid out as cameras
// write them (a DNG of tifffile's, each reader's file with its sensor data
// moved last, a real CRW): the sound file converts; cut inside its sensor
// data (just after their start, at a quarter, a half, three quarters, one
// byte short) corvanta-host says that the file ends before the image is
// complete, status 3, and writes nothing; with --accept-partial too (a
// camera file's rows are developed whole or not at all, as corvanta-host's
// help and README say), which the program says does not apply to it. A cut of bytes
// the picture does not use converts as the sound file, in silence.
TEST(CameraCutFiles, ThroughTheProgramEveryCutFileEndsEarly)
{
    ASSERT_TRUE(toolsPresent({kPython}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct OnDisk {
        QString name;
        QByteArray bytes;
        qint64 dataStart;
    };
    std::vector<OnDisk> files;
    {
        const QString path = dir.filePath("tifffile.dng");
        bool ok = false;
        runTool(kPython, {QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/make_tiny_dng.py"), path}, &ok);
        ASSERT_TRUE(ok);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Its 64 x 48 samples of 16 bits are its last bytes.
        files.push_back({"tifffile.dng", bytes, bytes.size() - 64 * 48 * 2});
    }
    for (const CutReader& reader : cutReaders()) {
        if (!tiffBased(reader))
            continue;
        qint64 start = 0;
        const QByteArray bytes = dataLast(dir.path(), reader, &start);
        QString suffix = QString::fromLatin1(reader.name).section(' ', 0, 0).toLower();
        files.push_back({QString::fromLatin1(reader.name).replace(' ', '-') + "." + suffix, bytes, start});
    }
    {
        QFile f(QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The sensor data lie from the heap's start to its record table,
        // the heap's last bytes (about 2.6 MB of its 2.62).
        files.push_back({"G2.crw", f.readAll(), 26});
    }
    for (const OnDisk& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        const QString sound = dir.filePath(file.name);
        writeFile(sound, file.bytes);
        const HostConvert whole = hostConvert(sound, dir.filePath("whole.png"));
        ASSERT_EQ(whole.status, 0) << whole.said.toStdString();
        EXPECT_EQ(whole.said, QString());
        EXPECT_FALSE(whole.written.isNull());
        const qint64 size = file.bytes.size(), data = size - file.dataStart;
        ASSERT_GT(data, 16);
        for (const qint64 length : {file.dataStart + 1, file.dataStart + data / 4, file.dataStart + data / 2,
                                    file.dataStart + 3 * data / 4, size - 1}) {
            SCOPED_TRACE(length);
            const QString cut = dir.filePath(QStringLiteral("cut-%1-").arg(length) + file.name);
            writeFile(cut, file.bytes.left(int(length)));
            const HostConvert r = hostConvert(cut, dir.filePath("out.png"));
            // (A cut of bytes the picture does not use loads as the sound
            // file, in silence.)
            if (r.status == 0 && r.said.isEmpty() && r.written == whole.written)
                continue;
            EXPECT_EQ(r.status, 3);
            EXPECT_EQ(r.said.toStdString(), endsEarly(cut).toStdString());
            EXPECT_TRUE(r.written.isNull());
            const HostConvert partial = hostConvert(cut, dir.filePath("out.png"), {"--accept-partial"});
            EXPECT_EQ(partial.status, 3);
            // (and the option is said not to apply to a camera file)
            EXPECT_EQ(partial.said.toStdString(),
                      (QStringLiteral("corvanta-host: --accept-partial does not apply to the camera file %1: a "
                                      "camera file is developed whole or not at all, and one cut short is refused\n")
                           .arg(cut) +
                       endsEarly(cut))
                          .toStdString());
            EXPECT_TRUE(partial.written.isNull());
        }
    }
}
