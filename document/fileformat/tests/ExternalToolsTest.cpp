// Metadata of files made by outside tools (ImageMagick, exiftool) read by the
// tag engine and compared with what exiftool reports for the same files; and
// directories written by our IFD writer read back by exiftool.

#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

using namespace Nuvel::Document::FileFormat;

namespace {

const char* const kExiftool = "/usr/bin/exiftool";
const char* const kConvert = "/usr/bin/convert";

// Runs a command of fixed arguments (paths from a temporary folder we made)
// and returns its standard output.
QByteArray run(const QString& command, int* status = nullptr)
{
    // Stays empty if the pipe cannot be opened, and status is then left as the caller set it.
    QByteArray out;
    FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    size_t n;
    // Reads until the command closes its output, before pclose waits for it. The count n is passed
    // on because the output may be binary, such as a thumbnail with zero bytes in it.
    while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
        out.append(buf, int(n));
    // This is the wait status of the shell. It is 0 when the command ended normally with exit code
    // 0, which is the one value that sh() accepts.
    const int rc = pclose(pipe);
    if (status)
        *status = rc;
    return out;
}

// Quotes a path for the shell, so that spaces do not split it. The path itself must contain no
// single quote.
QString q(const QString& path) { return "'" + path + "'"; }

// The options shape what compareGroup relies on: -G1 gives keys such as "IFD0:Make", -D turns each
// tag into an object with "id" and "val", and -n keeps values as plain numbers instead of readable
// text. The output is an array with one object per file, hence at(0). Output that cannot be parsed
// gives an empty object, which the minimum counts in the tests then catch.
QJsonObject exiftoolJson(const QString& path)
{
    const QByteArray json = run(QString("%1 -j -n -G1 -D -a %2").arg(kExiftool, q(path)));
    return QJsonDocument::fromJson(json).array().at(0).toObject();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

PContainerNode readTree(const QByteArray& data)
{
    // QBuffer needs a modifiable array that outlives it, so it works on a local copy. Copy, buffer
    // and engine are all gone after the return, and the tree must stand on its own.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct engine(&buffer);
    PContainerNode root;
    // A failed read is reported but does not stop here, since the fatal ASSERT form cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(engine.ReadMetaData(root));
    return root;
}

// Returns the first data node with this tag number. If there is none, the result is a default node
// without the attribute "Id", and compareGroup tests for exactly that.
PDataNode nodeWithId(const PContainerNode& c, unsigned int id)
{
    for (int i = 0; i < c.DataNodeCount(); ++i)
        if (c.GetDataNode(i).GetAttribute("Id").toUInt() == id)
            return c.GetDataNode(i);
    return PDataNode();
}

// Cuts at the first zero byte, so "ab" followed by two zeros becomes "ab". Bytes without a zero
// are returned whole.
QByteArray textOf(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// The lists must have equal length. The tolerance is relative for values above 1 and absolute
// below: 300 may differ by 0.0003, while 0.004 may differ by 0.000001.
bool sameNumbers(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i])))
            return false;
    return true;
}

// Turns a reported value into numbers, whether it came as a number, an array or a text such as "8
// 8 8", which gives three entries. A part that is no number still adds an entry, 0, so callers
// must look at ok before they trust the list.
std::vector<double> toolNumbers(const QJsonValue& v, bool* ok)
{
    std::vector<double> out;
    *ok = true;
    if (v.isDouble()) {
        out.push_back(v.toDouble());
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            out.push_back(e.toDouble());
    } else {
        for (const QString& part : v.toString().split(' ', Qt::SkipEmptyParts)) {
            bool good = false;
            out.push_back(part.toDouble(&good));
            *ok = *ok && good;
        }
    }
    return out;
}

// Whether our node holds the value that exiftool reports.
bool sameValue(const PDataNode& node, const QJsonValue& tool, unsigned int id, bool gps, QString* ours)
{
    const int type = node.GetAttribute("Type").toInt();
    const QVariantList values = node.Values();
    bool numeric = false;
    const std::vector<double> toolNums = toolNumbers(tool, &numeric);
    // Dates are compared as text, after our parsed value is written back in the colon form that
    // exiftool prints.
    if (type == TIFF_DATETIME) {
        *ours = node.GetValue(0).toDateTime().toString("yyyy:MM:dd HH:mm:ss");
        return *ours == tool.toString();
    }
    if (type == TIFF_ASCII) {
        *ours = QString::fromUtf8(textOf(node.GetByteArrayValue(0)));
        // Text that looks like a number arrives as a JSON number, for which QJsonValue::toString()
        // returns an empty string. Going through QVariant gives its digits instead.
        return *ours == tool.toVariant().toString();
    }
    // Byte types hold their data as one array, cut to the attribute "Length". They match either as
    // numbers or as text: the bytes of "0230" are 48 50 51 48 and do not equal the single number
    // 230, but the text comparison succeeds.
    if (type == TIFF_BYTE || type == TIFF_SBYTE || type == TIFF_UNDEFINED) {
        const QByteArray bytes = node.GetByteArrayValue(0).left(int(node.GetAttribute("Length").toUInt()));
        std::vector<double> nums;
        for (char c : bytes)
            nums.push_back(type == TIFF_SBYTE ? double(qint8(c)) : double(uchar(c)));
        *ours = QString::fromLatin1(bytes.toHex());
        return (numeric && sameNumbers(nums, toolNums)) || QString::fromLatin1(textOf(bytes)) == tool.toString();
    }
    std::vector<double> nums;
    for (const QVariant& v : values)
        nums.push_back(v.toDouble());
    // These four ids hold degrees, minutes and seconds, where exiftool reports one decimal number:
    // 48, 30 and 0 become 48 + 30/60 + 0/3600 = 48.5. The gps flag is needed because tag numbers
    // are unique only within their directory.
    if (gps && (id == 2 || id == 4 || id == 20 || id == 22) && nums.size() == 3)
        nums = {nums[0] + nums[1] / 60 + nums[2] / 3600};
    // Filled before the comparison, so that a failing test can print our numbers beside those of
    // exiftool.
    ours->clear();
    for (double d : nums)
        *ours += QString::number(d, 'g', 12) + " ";
    return numeric && sameNumbers(nums, toolNums);
}

// Compares every tag exiftool reports in `group` with the container; returns
// the number of tags compared.
int compareGroup(const QJsonObject& tool, const QString& group, const PContainerNode& container, bool gps = false)
{
    int compared = 0;
    for (auto it = tool.begin(); it != tool.end(); ++it) {
        // The colon belongs to the test, because "IFD1" alone would also match a group such as
        // "IFD10".
        if (!it.key().startsWith(group + ":"))
            continue;
        const QJsonObject tag = it.value().toObject();
        if (!tag.value("id").isDouble())
            continue; // binary or derived values
        const unsigned int id = unsigned(tag.value("id").toInt());
        // Directory pointers become containers; thumbnail offsets count
        // from another origin in exiftool.
        if (id == 34665 || id == 34853 || id == 40965 || id == 513)
            continue;
        const PDataNode node = nodeWithId(container, id);
        // A missing tag is a failure, but the loop goes on so that one run reports every tag that
        // is missing or different.
        EXPECT_TRUE(node.HasAttribute("Id")) << it.key().toStdString() << " missing";
        if (!node.HasAttribute("Id"))
            continue;
        QString ours;
        EXPECT_TRUE(sameValue(node, tag.value("val"), id, gps, &ours))
            << it.key().toStdString() << ": exiftool " << QJsonDocument(QJsonArray{tag.value("val")}).toJson().constData()
            << " ours " << ours.toStdString();
        // Counts tags present on both sides, even if their values differ. Callers demand a
        // minimum, because a group that exiftool does not report at all would otherwise pass with
        // nothing compared.
        ++compared;
    }
    return compared;
}

class ExternalTools : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a machine without the tools
    // reports a failure here and not a row of confusing ones later.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kExiftool)) << "install libimage-exiftool-perl (scripts/install-deps.sh)";
        ASSERT_TRUE(QFile::exists(kConvert)) << "install imagemagick (scripts/install-deps.sh)";
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char* name) const { return dir.filePath(name); }
    // Runs one preparing step and expects exit code 0. Error output is joined to the output that
    // run() collects, and dropped. The ASSERT leaves only this helper, so the calling test
    // continues after a failed command.
    void sh(const QString& command)
    {
        int status = 0;
        run(command + " 2>&1", &status);
        ASSERT_EQ(status, 0) << command.toStdString();
    }

    // Each test gets its own fixture object and so its own folder, which is removed with
    // everything in it when the object is destroyed.
    QTemporaryDir dir;
};

// This text is pasted into the command as it stands and never passed through q(), so arguments
// with spaces or special characters bring their own quotes. The form -Orientation#=6 writes the
// raw number.
const char* const kTagArguments =
    "-Make=TestMaker -Model=M1 '-Artist=A. Painter' -Orientation#=6 -XResolution=300 "
    "'-DateTimeOriginal=2021:02:03 04:05:06' -ExposureTime=1/250 -FNumber=2.8 -ISO=400 "
    "-ExposureCompensation=-0.5 -GPSLatitude=48.5 -GPSLatitudeRef=N -GPSLongitude=2.25 "
    "-GPSLongitudeRef=E -GPSAltitude=35 -InteropIndex=R98";

} // namespace

TEST_F(ExternalTools, TiffWithTwoPagesExifGpsIptcXmp)
{
    const QString tif = path("multi.tif");
    // Two canvases in one command become two pages of the TIFF, which is what the check for two
    // sub-containers under /TMP counts on.
    sh(QString("%1 -size 16x8 xc:red -size 8x4 xc:blue %2").arg(kConvert, q(tif)));
    sh(QString("%1 -q -overwrite_original %2 -IPTC:Keywords=one -IPTC:Keywords=two -IPTC:City=Paris "
               "-IPTC:DateCreated=2021:02:03 -XMP:Title=Hello %3")
           .arg(kExiftool, kTagArguments, q(tif)));
    const QJsonObject tool = exiftoolJson(tif);
    const PContainerNode root = readTree(readFile(tif));

    EXPECT_GE(compareGroup(tool, "IFD0", root.FindContainer("/TMP/IFD0")), 15);
    EXPECT_GE(compareGroup(tool, "IFD1", root.FindContainer("/TMP/IFD1")), 10);
    EXPECT_GE(compareGroup(tool, "ExifIFD", root.GetSubContainer("EXIF")), 8);
    // Interoperability is a group of its own for exiftool, but in our tree it is nested inside
    // EXIF.
    EXPECT_GE(compareGroup(tool, "InteropIFD", root.FindContainer("/EXIF/Interoperability")), 2);
    EXPECT_GE(compareGroup(tool, "GPS", root.GetSubContainer("GPS"), true), 6);
    EXPECT_EQ(root.FindContainer("/TMP").SubContainerCount(), 2); // the chain of two pages

    const PContainerNode iptc = root.GetSubContainer("IPTC");
    // The repeated keyword has to end up as two values of one node, in the order written.
    EXPECT_EQ(iptc.GetDataNode("Keywords").Values(), (QVariantList{"one", "two"}));
    EXPECT_EQ(iptc.GetDataNode("City").GetStringValue(0), tool.value("IPTC:City").toObject().value("val").toString());
    EXPECT_EQ(iptc.GetDataNode("DateCreated").GetValue(0).toDate().toString("yyyy:MM:dd"),
              tool.value("IPTC:DateCreated").toObject().value("val").toString());
    // The names differ on the two sides: our RecordVersion is exiftool's ApplicationRecordVersion.
    EXPECT_EQ(iptc.GetDataNode("RecordVersion").GetIntValue(0),
              tool.value("IPTC:ApplicationRecordVersion").toObject().value("val").toInt());

    const QByteArray xmp = run(QString("%1 -b -XMP %2").arg(kExiftool, q(tif)));
    // Without this, an empty packet on both sides would pass the comparison below.
    ASSERT_FALSE(xmp.isEmpty());
    EXPECT_EQ(root.FindContainer("/TMP/IFD0").GetDataNode("XMLPacket").GetByteArrayValue(0), xmp);
}

TEST_F(ExternalTools, ExifBlockOfJpegWithThumbnail)
{
    const QString jpg = path("t.jpg");
    const QString thumb = path("thumb.jpg");
    sh(QString("%1 -size 64x48 xc:green %2").arg(kConvert, q(jpg)));
    sh(QString("%1 -size 16x12 xc:white %2").arg(kConvert, q(thumb)));
    sh(QString("%1 -q -overwrite_original %2 %3").arg(kExiftool, kTagArguments, q(jpg)));
    // The quotes keep the shell from taking "<" as a redirection; exiftool itself reads the
    // thumbnail from the file. As the path already stands inside quotes, it is inserted without
    // q().
    sh(QString("%1 -q -overwrite_original '-ThumbnailImage<=%2' %3").arg(kExiftool, thumb, q(jpg)));

    const QJsonObject tool = exiftoolJson(jpg);
    const QByteArray exif = run(QString("%1 -b -EXIF %2").arg(kExiftool, q(jpg)));
    // The extracted block must begin directly with the byte order mark, because readTree takes
    // offsets from the first byte it is given.
    ASSERT_TRUE(exif.startsWith("MM") || exif.startsWith("II"));
    const PContainerNode root = readTree(exif);

    EXPECT_GE(compareGroup(tool, "IFD0", root.FindContainer("/TMP/IFD0")), 6);
    EXPECT_GE(compareGroup(tool, "IFD1", root.FindContainer("/TMP/IFD1")), 4);
    EXPECT_GE(compareGroup(tool, "ExifIFD", root.GetSubContainer("EXIF")), 8);
    EXPECT_GE(compareGroup(tool, "GPS", root.GetSubContainer("GPS"), true), 6);
    // The tree holds the thumbnail's bytes themselves, and they must equal what exiftool extracts,
    // byte for byte.
    EXPECT_EQ(root.FindContainer("/TMP/IFD1").GetDataNode("JPEGInterchangeFormatArray").GetByteArrayValue(0),
              run(QString("%1 -b -ThumbnailImage %2").arg(kExiftool, q(jpg))));
}

TEST_F(ExternalTools, IfdWriterOutputReadByExiftool)
{
    const QString plain = path("plain.jpg");
    const QString thumb = path("thumb.jpg");
    sh(QString("%1 -size 64x48 xc:orange %2").arg(kConvert, q(plain)));
    sh(QString("%1 -size 16x12 xc:white %2").arg(kConvert, q(thumb)));

    PContainerNode ifd0;
    ifd0.AddNode(PDataNode("Make", QString("Corvanta Maker")));
    ifd0.AddNode(PDataNode("Model", QString("M2")));
    ifd0.AddNode(PDataNode("Orientation", 8));
    ifd0.AddNode(PDataNode("XResolution", 300.0));
    ifd0.AddNode(PDataNode("YResolution", 300.0));
    ifd0.AddNode(PDataNode("ResolutionUnit", 2));
    ifd0.AddNode(PDataNode("DateTime", QDateTime(QDate(2022, 11, 30), QTime(23, 59, 58))));
    ifd0.AddNode(PDataNode("Software", QString("Corvanta")));
    PContainerNode exifNode("EXIF");
    exifNode.AddNode(PDataNode("ExposureTime", 1.0 / 60));
    exifNode.AddNode(PDataNode("FNumber", 5.6));
    exifNode.AddNode(PDataNode("ISOSpeedRatings", 800));
    exifNode.AddNode(PDataNode("ExposureBiasValue", -1.0 / 3));
    exifNode.AddNode(PDataNode("ExifVersion", QByteArray("0230")));
    exifNode.AddNode(PDataNode("DateTimeOriginal", QDateTime(QDate(2022, 11, 29), QTime(8, 0, 1))));
    exifNode.AddNode(PDataNode("FocalLength", 35.0));
    exifNode.AddNode(PDataNode("PixelXDimension", 64));
    exifNode.AddNode(PDataNode("PixelYDimension", 48));
    ifd0.AddNode(exifNode);
    PContainerNode ifd1;
    ifd1.AddNode(PDataNode("Compression", 6));
    ifd1.AddNode(PDataNode("JPEGInterchangeFormatArray", readFile(thumb)));

    // The EXIF block as a JPEG writer lays it out: header, IFD0, IFD1.
    QBuffer block;
    block.open(QIODevice::ReadWrite);
    TagsFileStruct out(&block, 0x4D4D);
    // The mark 4D4D reads the same in either byte order. The 42 and the offset 8 after it depend
    // on the order given to the constructor.
    out.WriteWord(0x4D4D);
    out.WriteWord(42);
    out.WriteLong(8);
    std::vector<unsigned int> offsets;
    // The result is used as the number of directory entries written, and 0 counts as failure.
    const unsigned int c0 = out.SaveTiffIfd(ifd0, out, offsets, 0);
    ASSERT_GT(c0, 0u);
    // Taken before IFD1 is written: the end of the block at this moment is where IFD1 will begin.
    const unsigned int ifd1At = static_cast<unsigned int>(out.Size());
    ASSERT_GT(out.SaveTiffIfd(ifd1, out, offsets, 0), 0u);
    // Steps over the 8 byte header, the 2 byte entry count and 12 bytes per entry to the link to
    // the next directory. With 9 entries that is 8 + 2 + 108 = 118. Writing the position of IFD1
    // there joins it to the chain; without the link a reader would stop after IFD0.
    out.Seek(8 + 2 + 12 * c0);
    out.WriteLong(ifd1At);

    // The two zero bytes are built as an array, because a literal would end at its first zero.
    const QByteArray payload = "Exif" + QByteArray(2, '\0') + block.data();
    QByteArray jpeg = readFile(plain);
    QByteArray app1("\xFF\xE1", 2);
    // The segment length is stored high byte first and counts its own two bytes: a payload of 1000
    // gives 1002, stored as 03 EA. The two bytes can describe at most 65533 bytes of payload.
    app1 += char((payload.size() + 2) >> 8);
    app1 += char((payload.size() + 2) & 0xff);
    // Position 2 is directly behind the start marker of the JPEG, ahead of all its other segments.
    jpeg.insert(2, app1 + payload);
    const QString written = path("written.jpg");
    {
        // The block closes the file, so that all bytes are on disk before exiftool opens it.
        QFile f(written);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
    }

    const QJsonObject tool = exiftoolJson(written);
    EXPECT_FALSE(tool.contains("ExifTool:Warning")) << tool.value("ExifTool:Warning").toObject().value("val").toString().toStdString();
    auto val = [&](const char* key) { return tool.value(key).toObject().value("val"); };
    EXPECT_EQ(val("IFD0:Make").toString(), "Corvanta Maker");
    EXPECT_EQ(val("IFD0:Orientation").toInt(), 8);
    EXPECT_EQ(val("IFD0:XResolution").toDouble(), 300.0);
    // The node written as DateTime appears under exiftool's name ModifyDate; in the same way
    // PixelXDimension is read back below as ExifImageWidth.
    EXPECT_EQ(val("IFD0:ModifyDate").toString(), "2022:11:30 23:59:58");
    EXPECT_NEAR(val("ExifIFD:ExposureTime").toDouble(), 1.0 / 60, 1e-9);
    EXPECT_NEAR(val("ExifIFD:FNumber").toDouble(), 5.6, 1e-9);
    EXPECT_EQ(val("ExifIFD:ISO").toInt(), 800);
    // One third has no exact decimal or finite binary form, so the stored fraction is compared
    // with a tolerance.
    EXPECT_NEAR(val("ExifIFD:ExposureCompensation").toDouble(), -1.0 / 3, 1e-6);
    EXPECT_EQ(val("ExifIFD:ExifVersion").toString(), "0230");
    EXPECT_EQ(val("ExifIFD:DateTimeOriginal").toString(), "2022:11:29 08:00:01");
    EXPECT_EQ(val("ExifIFD:ExifImageWidth").toInt(), 64);
    EXPECT_EQ(run(QString("%1 -b -ThumbnailImage %2").arg(kExiftool, q(written))), readFile(thumb));

    // And exiftool's view equals our own reading of the block, tag by tag.
    const PContainerNode root = readTree(block.data());
    EXPECT_GE(compareGroup(tool, "IFD0", root.FindContainer("/TMP/IFD0")), 8);
    EXPECT_GE(compareGroup(tool, "ExifIFD", root.GetSubContainer("EXIF")), 9);
    // IFD1 holds the thumbnail's Compression and the thumbnail.
    EXPECT_EQ(compareGroup(tool, "IFD1", root.FindContainer("/TMP/IFD1")), 2);
}
