#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

QByteArray ifdHex(const char* text) { return QByteArray::fromHex(text); }

// A TIFF header followed by the directory of `container` (the writer's
// caller convention: header first, then the directory at the end).
QByteArray writeTiff(const PContainerNode& container, unsigned short order, std::vector<unsigned int>* offsets = nullptr,
                     unsigned int* count = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TagsFileStruct out(&buffer, order);
    out.WriteWord(order);
    out.WriteWord(42);
    out.WriteLong(8);
    std::vector<unsigned int> local;
    const unsigned int c = out.SaveTiffIfd(container, out, offsets ? *offsets : local, 0);
    if (count)
        *count = c;
    return buffer.data();
}

PContainerNode readTiff(const QByteArray& data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct engine(&buffer);
    PContainerNode root;
    EXPECT_TRUE(engine.ReadMetaData(root));
    return root;
}

// The 12-byte entry with tag `tag` of the first directory (little-endian).
QByteArray entryOf(const QByteArray& tiff, unsigned short tag)
{
    const int n = uchar(tiff[8]) | (uchar(tiff[9]) << 8);
    for (int i = 0; i < n; ++i) {
        const QByteArray e = tiff.mid(10 + 12 * i, 12);
        if ((uchar(e[0]) | (uchar(e[1]) << 8)) == tag)
            return e;
    }
    return QByteArray();
}

unsigned int le32(const QByteArray& b, int at)
{
    return uchar(b[at]) | (uchar(b[at + 1]) << 8) | (uchar(b[at + 2]) << 16) | (unsigned(uchar(b[at + 3])) << 24);
}

} // namespace

TEST(IfdWriter, NothingWritableWritesNothing)
{
    PContainerNode root;
    root.AddNode(PDataNode("NotATag", 1));
    PContainerNode gps("GPS");
    // (A name of the image directory is no GPS tag: the GPS directory
    // writes the rows of its own table.)
    gps.AddNode(PDataNode("Orientation", 1));
    gps.AddNode(PDataNode("InteroperabilityIndex", QByteArray("R98")));
    root.AddNode(gps);
    unsigned int count = 99;
    EXPECT_EQ(writeTiff(root, 0x4949, nullptr, &count).size(), 8);
    EXPECT_EQ(count, 0u);

    PContainerNode parent;
    parent.AddNode(PDataNode("Orientation", 1));
    parent.AddNode(gps);
    const QByteArray tiff = writeTiff(parent, 0x4949, nullptr, &count);
    EXPECT_EQ(count, 1u); // no pointer entry for the empty GPS directory
}

TEST(IfdWriter, EntryLayouts)
{
    PContainerNode root;
    root.AddNode(PDataNode("Make", QString("Canon")));
    root.AddNode(PDataNode("Model", QString("ab")));
    root.AddNode(PDataNode("DateTime", QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7))));
    root.AddNode(PDataNode("XResolution", 72.0));
    root.AddNode(PDataNode("YResolution", -3.0));
    root.AddNode(PDataNode("ExposureBiasValue", -0.5));
    root.AddNode(PDataNode("Orientation", 6));
    root.AddNode(PDataNode("InteroperabilityIFD", 1234u));
    root.AddNode(PContainerNode("Interoperability"));
    root.AddNode(PDataNode("NotATag", 5));
    unsigned int count = 0;
    const QByteArray t = writeTiff(root, 0x4949, nullptr, &count);
    EXPECT_EQ(count, 8u);

    const QByteArray make = entryOf(t, 0x010F);
    EXPECT_EQ(make.mid(2, 6), ifdHex("0200" "05000000"));
    EXPECT_EQ(t.mid(int(le32(make, 8)), 5), QByteArray("Canon"));
    EXPECT_EQ(entryOf(t, 0x0110).mid(2, 10), ifdHex("0200" "02000000" "61620000"));

    const QByteArray dt = entryOf(t, 0x0132);
    EXPECT_EQ(dt.mid(2, 6), ifdHex("0200" "14000000"));
    EXPECT_EQ(t.mid(int(le32(dt, 8)), 20), QByteArray("2021:03:04 05:06:07\0", 20));

    const QByteArray xr = entryOf(t, 0x011A);
    EXPECT_EQ(xr.mid(2, 6), ifdHex("0500" "01000000"));
    EXPECT_EQ(t.mid(int(le32(xr, 8)), 8), ifdHex("48000000" "01000000"));
    EXPECT_EQ(t.mid(int(le32(entryOf(t, 0x011B), 8)), 8), ifdHex("00000000" "01000000"));
    const QByteArray eb = entryOf(t, 0x9204);
    EXPECT_EQ(eb.mid(2, 6), ifdHex("0A00" "01000000"));
    EXPECT_EQ(t.mid(int(le32(eb, 8)), 8), ifdHex("FFFFFFFF" "02000000"));
    EXPECT_EQ(entryOf(t, 0x0112).mid(2, 10), ifdHex("0300" "01000000" "06000000"));
    EXPECT_EQ(entryOf(t, 0xA005).mid(2, 10), ifdHex("0D00" "01000000" "D2040000"));
}

TEST(IfdWriter, NestedDirectoriesAndOffsetsRoundTrip)
{
    for (unsigned short order : {0x4949, 0x4D4D}) {
        PContainerNode root;
        root.AddNode(PDataNode("Make", QString("Maker")));
        root.AddNode(PDataNode("XResolution", 300.0));
        PContainerNode exif("EXIF");
        exif.AddNode(PDataNode("ExposureTime", 0.004));
        exif.AddNode(PDataNode("FNumber", 2.8));
        PDataNode iso("ISOSpeedRatings", 100);
        iso.AddValue(200);
        iso.AddValue(400);
        exif.AddNode(iso);
        exif.AddNode(PDataNode("UserComment", QByteArray("ASCII\0\0\0hello", 13)));
        exif.AddNode(PDataNode("DateTimeOriginal", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))));
        root.AddNode(exif);
        PContainerNode sub("SubIFD0");
        sub.AddNode(PDataNode("Software", QString("nested")));
        root.AddNode(sub);
        root.AddNode(PDataNode("JPEGInterchangeFormatArray", QByteArray("\xFF\xD8thumb\xFF\xD9")));

        std::vector<unsigned int> offsets;
        unsigned int count = 0;
        const QByteArray t = writeTiff(root, order, &offsets, &count);
        EXPECT_EQ(count, 6u); // Make, XResolution, 2 thumbnail entries, EXIF and SubIFD pointers
        EXPECT_GE(offsets.size(), 8u);
        for (unsigned int p : offsets)
            EXPECT_LT(p + 4, unsigned(t.size())) << order;

        const PContainerNode back = readTiff(t);
        const PContainerNode ifd0 = back.FindContainer("/TMP/IFD0");
        EXPECT_EQ(ifd0.GetDataNode("Make").GetByteArrayValue(0), QByteArray("Maker"));
        EXPECT_DOUBLE_EQ(ifd0.GetDataNode("XResolution").GetDoubleValue(0), 300.0);
        EXPECT_EQ(ifd0.GetDataNode("JPEGInterchangeFormatArray").GetByteArrayValue(0),
                  QByteArray("\xFF\xD8thumb\xFF\xD9"));
        EXPECT_EQ(ifd0.GetSubContainer("SubIFD0").GetDataNode("Software").GetByteArrayValue(0), QByteArray("nested"));
        const PContainerNode e = back.GetSubContainer("EXIF");
        EXPECT_DOUBLE_EQ(e.GetDataNode("ExposureTime").GetDoubleValue(0), 0.004);
        EXPECT_DOUBLE_EQ(e.GetDataNode("FNumber").GetDoubleValue(0), 2.8);
        EXPECT_EQ(e.GetDataNode("ISOSpeedRatings").Values(), (QVariantList{100, 200, 400}));
        EXPECT_EQ(e.GetDataNode("UserComment").GetByteArrayValue(0), QByteArray("ASCII\0\0\0hello", 13));
        EXPECT_EQ(e.GetDataNode("DateTimeOriginal").GetValue(0).toDateTime(),
                  QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));

        // Moving the whole block and patching every listed offset keeps it readable.
        QByteArray moved = t.left(4) + QByteArray(4, 0) + QByteArray(100, 'x') + t.mid(8);
        QBuffer mb(&moved);
        mb.open(QIODevice::ReadWrite);
        TagsFileStruct patcher(&mb, order);
        patcher.Seek(4);
        patcher.WriteLong(108);
        for (unsigned int p : offsets) {
            unsigned long long at = p + 100;
            const unsigned int v = patcher.ReadLong(at);
            patcher.Seek(p + 100);
            patcher.WriteLong(v + 100);
        }
        mb.close();
        const PContainerNode back2 = readTiff(moved);
        EXPECT_EQ(back2.FindContainer("/TMP/IFD0/SubIFD0").GetDataNode("Software").GetByteArrayValue(0),
                  QByteArray("nested"));
        EXPECT_EQ(back2.GetSubContainer("EXIF").GetDataNode("ISOSpeedRatings").ValueCount(), 3);
        EXPECT_EQ(back2.FindContainer("/TMP/IFD0").GetDataNode("JPEGInterchangeFormatArray").GetByteArrayValue(0),
                  QByteArray("\xFF\xD8thumb\xFF\xD9"));
    }
}

TEST(IfdWriter, SectionFormWritesListsAndSubSections)
{
    auto metadata = shared_ptr<MetaData>(new MetaData);
    auto ifd = metadata->rwGetSection("/IFD");
    ifd->SetValue("Artist", QString("Someone"));
    ifd->SetValue("WhitePoint", QVariantList{0.3127, 0.329});
    ifd->SetValue("Unlisted", 3);
    metadata->rwGetSection("/IFD/EXIF")->SetValue("Flash", 16);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TagsFileStruct out(&buffer, 0x4949);
    out.WriteWord(0x4949);
    out.WriteWord(42);
    out.WriteLong(8);
    std::vector<unsigned int> offsets;
    EXPECT_EQ(out.SaveTiffIfd(metadata->GetSection("/IFD"), out, offsets, 0), 3u);
    const PContainerNode back = readTiff(buffer.data());
    const PContainerNode ifd0 = back.FindContainer("/TMP/IFD0");
    EXPECT_EQ(ifd0.GetDataNode("Artist").GetByteArrayValue(0), QByteArray("Someone"));
    ASSERT_EQ(ifd0.GetDataNode("WhitePoint").ValueCount(), 2);
    EXPECT_NEAR(ifd0.GetDataNode("WhitePoint").GetDoubleValue(1), 0.329, 1e-6);
    EXPECT_EQ(back.GetSubContainer("EXIF").GetDataNode("Flash").GetIntValue(0), 16);
}

// Two SHORT values fit in the entry itself, the first in the low-address
// half; exiftool reads them back in both byte orders.
TEST(IfdWriter, TwoShortsInTheEntryAsExiftoolReadsThem)
{
    for (unsigned short order : {0x4949, 0x4D4D}) {
        auto metadata = shared_ptr<MetaData>(new MetaData);
        metadata->rwGetSection("/IFD")->SetValue("HalftoneHints", QVariantList{3, 700});
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        TagsFileStruct out(&buffer, order);
        out.WriteWord(order);
        out.WriteWord(42);
        out.WriteLong(8);
        std::vector<unsigned int> offsets;
        ASSERT_EQ(out.SaveTiffIfd(metadata->GetSection("/IFD"), out, offsets, 0), 1u);
        const QByteArray entry = buffer.data().mid(10, 12);
        EXPECT_EQ(entry.mid(8, 4), order == 0x4949 ? QByteArray::fromHex("0300BC02") : QByteArray::fromHex("000302BC"));

        QTemporaryDir dir;
        const QString path = dir.filePath("hints.tif");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(buffer.data());
        file.close();
        QProcess exiftool;
        exiftool.start("exiftool", {"-s", "-s", "-s", "-HalftoneHints", path});
        ASSERT_TRUE(exiftool.waitForFinished(30000)) << "exiftool (libimage-exiftool-perl) must be installed";
        EXPECT_EQ(exiftool.readAllStandardOutput().trimmed(), QByteArray("3 700")) << std::hex << order;
    }
}
