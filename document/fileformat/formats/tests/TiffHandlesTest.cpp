// Every libtiff handle the TIFF reader opens is closed on every path: a file
// refused by the structure's constructor after libtiff opened it (a strip
// tag of a field type the tag does not have, the walks' byte budget spent),
// one refused later (a codec that cannot decode it, a cut), one read whole,
// through each entry a caller uses (the file dialog asks every listed file
// its thumbnail sizes). TiffFileStruct::OpenHandles counts the handles
// libtiff opened and has not closed through the client procedures.

#include "document/MetaData.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"

#include "datastorage/PixelPlane.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TiffHandlesTests {

using namespace Nuvel::Document::FileFormat;
using Nuvel::Document::MetaData;
using Nuvel::Document::shared_ptr;

QByteArray le16(unsigned v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
QByteArray le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
QByteArray entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value)
{
    return le16(tag) + le16(type) + le32(count) + (type == 3 && count == 1 ? le16(value) + le16(0) : le32(value));
}

// An 8 x 8 grey picture in one strip, its directory after the samples and
// `shared` BYTE entries of 262,144 values at one offset; StripOffsets of
// field type `offsetsType` (LONG in a sound file).
QByteArray greyTiff(unsigned offsetsType = 4, int shared = 0)
{
    const std::uint32_t pixels = 8, values = 8 + 64;
    const std::uint32_t ifd = values + (shared ? 262144 : 0);
    QByteArray f = QByteArray("II", 2) + le16(42) + le32(ifd);
    for (int i = 0; i < 64; ++i)
        f += char(i * 4);
    if (shared)
        f += QByteArray(262144, 'v');
    std::vector<QByteArray> entries{entry(256, 3, 1, 8), entry(257, 3, 1, 8), entry(258, 3, 1, 8),
                                    entry(259, 3, 1, 1), entry(262, 3, 1, 1), entry(273, offsetsType, 1, pixels),
                                    entry(277, 3, 1, 1), entry(278, 3, 1, 8), entry(279, 4, 1, 64)};
    for (int i = 0; i < shared; ++i)
        entries.push_back(entry(unsigned(1000 + i), 1, 262144, values));
    f += le16(unsigned(entries.size()));
    for (const QByteArray& e : entries)
        f += e;
    f += le32(0);
    return f;
}

QByteArray fixture(const char* path)
{
    QFile f(QStringLiteral(CORVANTA_TEST_DATA "/") + QLatin1String(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct FileCase {
    const char* name;
    std::function<QByteArray()> bytes;
    bool loads;
    ErrorKind refusal; // when it does not load
};

const FileCase kFiles[] = {
    {"sound", [] { return greyTiff(); }, true, ErrorKind::Generic},
    // refused by the constructor, after libtiff opened the header
    {"StripOffsets as RATIONAL", [] { return greyTiff(5); }, false, ErrorKind::ReadError},
    {"StripOffsets as ASCII", [] { return greyTiff(2); }, false, ErrorKind::ReadError},
    {"the walks' budget spent", [] { return greyTiff(4, 3000); }, false, ErrorKind::LimitExceeded},
    // refused once the constructor is done
    {"a codec that cannot decode it", [] { return fixture("tiff-codec-refused/c4.tif"); }, false,
     ErrorKind::ReadError},
    {"SampleFormat 0", [] { return fixture("tiff-named-values/sampleformat0.tif"); }, false, ErrorKind::BadTag},
    {"cut inside the directory", [] { return greyTiff().left(8 + 64 + 2 + 12 * 4); }, false,
     ErrorKind::ReadError},
    {"no directory", [] { return greyTiff().left(8); }, false, ErrorKind::ReadError},
};

using Entry = std::function<bool(const FileFormatTiff&, QIODevice*)>;
struct EntryCase {
    const char* name;
    Entry call;
};

const EntryCase kEntries[] = {
    {"LoadPlane",
     [](const FileFormatTiff& format, QIODevice* device) {
         Nuvel::DataStorage::PixelPlane plane;
         Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
         shared_ptr<MetaData> metadata(new MetaData);
         return format.LoadPlane(device, plane, profile, metadata, nullptr, nullptr);
     }},
    {"LoadMetaInfo",
     [](const FileFormatTiff& format, QIODevice* device) {
         shared_ptr<MetaData> metadata(new MetaData);
         return format.LoadMetaInfo(device, metadata);
     }},
    {"GetImageInfo",
     [](const FileFormatTiff& format, QIODevice* device) {
         ImageInfoStruct info;
         return format.GetImageInfo(device, info);
     }},
    {"GetThumbnailSizes",
     [](const FileFormatTiff& format, QIODevice* device) { return !format.GetThumbnailSizes(device).empty(); }},
    {"LoadThumbnail",
     [](const FileFormatTiff& format, QIODevice* device) {
         QImage image;
         return format.LoadThumbnail(device, image, 64, nullptr);
     }},
};

TEST(TiffHandles, EveryPathClosesTheHandleItOpened)
{
    ASSERT_EQ(TiffFileStruct::OpenHandles(), 0);
    for (const FileCase& file : kFiles) {
        const QByteArray bytes = file.bytes();
        ASSERT_FALSE(bytes.isEmpty()) << file.name;
        for (const EntryCase& call : kEntries) {
            SCOPED_TRACE(std::string(file.name) + ", " + call.name);
            QByteArray data = bytes;
            QBuffer buffer(&data);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            FileFormatTiff format;
            const int before = TiffFileStruct::OpenHandles();
            const bool ok = call.call(format, &buffer);
            if (std::string(call.name) == "LoadPlane") {
                // the path each row means is the one taken
                EXPECT_EQ(ok, file.loads) << format.ErrorText().toStdString();
                if (!file.loads) {
                    EXPECT_EQ(format.LastErrorKind(), file.refusal) << format.ErrorText().toStdString();
                }
            }
            EXPECT_EQ(TiffFileStruct::OpenHandles(), before);
        }
    }
    EXPECT_EQ(TiffFileStruct::OpenHandles(), 0);
}

TEST(TiffHandles, TheStructureRefusedByItsConstructorLeavesNoHandle)
{
    // the constructor itself, as the camera readers built on it take it
    for (const unsigned type : {2u, 5u}) {
        SCOPED_TRACE(type);
        QByteArray data = greyTiff(type);
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_THROW(TiffFileStruct tiff(&buffer), FileFormatError);
        EXPECT_EQ(TiffFileStruct::OpenHandles(), 0);
    }
    QByteArray data = greyTiff();
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    {
        TiffFileStruct tiff(&buffer);
        EXPECT_EQ(TiffFileStruct::OpenHandles(), 1);
    }
    EXPECT_EQ(TiffFileStruct::OpenHandles(), 0);
}

} // namespace TiffHandlesTests
