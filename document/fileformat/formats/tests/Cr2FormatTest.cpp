// The CR2 format object: recognition, the entry points on generated files
// (development, raw data, metadata, previews), the maker note against
// exiftool, the colour matrices against LibRaw's, the developed picture
// against LibRaw's development, and damaged files.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/cr2/Cr2FileStruct.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

using namespace FormatTests;
using Cr2Testing::Cr2Options;
using Cr2Testing::Cr2Writer;

namespace {

// Tests the loading of CR2 files on small files that Cr2Writer generates from a Cr2Options record.
// They are read through the FileFormatCr2 entry points, through the Cr2FileStruct reader beneath
// them, and by path through FileFormatManager. Expected values come from the options, from
// exiftool, raw-identify and dcraw_emu run on the same bytes, or from a second route in the
// program: the stages called in order by developedStepByStep must give the samples LoadPlane
// gives. loadCr2 does one whole load and returns all its results in a Cr2Load, whose metadata
// cr2Value reads. Where a test drives a Cr2FileStruct itself, ReadMetaData comes first, as
// SetMatrix and the later stages work on what it read.
const char* const kRawIdentifyCr2 = "/usr/bin/raw-identify"; // libraw-bin
const char* const kDcrawEmuCr2 = "/usr/bin/dcraw_emu";       // libraw-bin

// Everything one load gives back, gathered here because the format object and its buffer end with
// loadCr2. After a failed load, error holds the text and the planes are not to be relied on.
struct Cr2Load {
    bool ok = false;
    QString error;
    PixelPlane plane;
    ProfilePtr profile;
    // Null when the load was asked to run without metadata, so cr2Value must not be called on it
    // then: it dereferences the pointer without a check.
    shared_ptr<MetaData> metadata;
    QImage preview;
    QStringList warnings;
};

// Each call uses a fresh format object, so no capability or warning carries over from an earlier
// load. keepRaw sets lcRawProcessing, which makes the load store the linear plane and the
// development parameters in the metadata. Without withMetadata a null pointer goes in, and without
// withPreview no preview is asked for.
Cr2Load loadCr2(const QByteArray& bytes, bool keepRaw = false, bool withMetadata = true, bool withPreview = false)
{
    QBuffer buffer;
    // The data goes in before the buffer is opened, because QBuffer ignores setData on an open
    // device.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatCr2 format;
    if (keepRaw)
        format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
    Cr2Load r;
    if (withMetadata)
        r.metadata = shared_ptr<MetaData>(new MetaData);
    r.ok = format.LoadPlane(&buffer, r.plane, r.profile, r.metadata, withPreview ? &r.preview : nullptr, nullptr);
    r.error = format.ErrorText();
    r.warnings = format.LoadWarnings();
    return r;
}

// A missing section and a missing value both come back as an invalid QVariant. A check that
// isValid() is false therefore holds in either case, and a misspelt section name would satisfy it
// too.
QVariant cr2Value(const shared_ptr<MetaData>& m, const char* section, const char* name)
{
    const shared_ptr<MetaDataSection>& s = m->GetSection(section);
    return s ? s->GetValue(name) : QVariant();
}

// The seed picks the generated sensor samples, and the options shape both the samples and the file
// around them. A test that compares two routes must hand the same bytes to both, not two files of
// different seeds.
std::vector<unsigned char> cr2File(const Cr2Options& o, unsigned seed = 3)
{
    return Cr2Writer::write(Cr2Testing::testSensor(o, seed), o);
}

// The development of a CR2 file's Bayer data by the steps one by one on its
// three-channel plane (an empty plane, and a failure, when it does not read),
// and the orientation it was turned by.
PixelPlane developedStepByStep(const QByteArray& file, unsigned short* orientation = nullptr)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    Cr2FileStruct cr2(&buffer);
    PContainerNode root;
    PixelPlane plane;
    if (!cr2.ReadMetaData(root)) {
        // An ASSERT macro would not compile here, as it returns void. The failure is recorded
        // instead and the empty plane returned, so callers compare sizes before samples. The
        // orientation argument is left untouched on this path.
        ADD_FAILURE() << "the file's metadata does not read";
        return plane;
    }
    // From here each stage works on what the one before left in the plane or in cr2. The samples
    // are decoded, made linear and balanced while there is one colour per site, then interpolated,
    // turned and taken to the output colours. The tone curve comes last: it is not linear, so
    // applying it before the colour matrix would give other values.
    cr2.SetCodec();
    cr2.ReadImage(plane, nullptr);
    cr2.BuildLinearizationTable();
    cr2.Linearize(plane, nullptr);
    cr2.SetMatrix();
    cr2.PreTransform();
    CameraSensor::SetWhiteBalance(plane, cr2.WhiteBalance, nullptr);
    CameraSensor::DeMosaic(plane, cr2.CFAPattern, nullptr);
    CameraSensor::Rotate(plane, cr2.Orientation);
    CameraSensor::Transform(plane, cr2.CameraToPCS);
    CameraSensor::SetToneCurve(plane, cr2.ToneCurve, nullptr);
    if (orientation)
        *orientation = cr2.Orientation;
    return plane;
}

} // namespace

TEST(Cr2Format, RecognisesTheLittleEndianCanonMarkerOnly)
{
    const QByteArray good = Cr2Testing::bytes(cr2File(Cr2Options()));
    // QByteArray shares its data until written to, so each damaged copy detaches at its first
    // changed byte and good stays as it was.
    QByteArray bigEndian = good;
    bigEndian[0] = 'M';
    bigEndian[1] = 'M';
    QByteArray plainTiff = good;
    // Bytes 8 and 9 hold the letters CR that set a CR2 file apart from other TIFF files, and byte
    // 10 holds the major version, 2. Each variant spoils one of these and leaves the rest
    // readable.
    plainTiff[8] = 0;
    plainTiff[9] = 0;
    QByteArray version3 = good;
    version3[10] = 3;
    struct Case {
        const char* name;
        QByteArray data;
        bool accepted;
    } cases[] = {{"CR2", good, true},          {"big-endian", bigEndian, false}, {"plain TIFF", plainTiff, false},
                 {"version 3", version3, false}, {"11 bytes", good.left(11), false}, {"empty", QByteArray(), false}};
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.data);
        FileFormatCr2 format;
        // A closed device is opened by the test.
        EXPECT_EQ(format.CanLoadFile(&buffer), c.accepted) << c.name;
        // The error text and kind are looked at only after a refusal; what they hold after an
        // accepted file is not tested.
        if (!c.accepted) {
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format")) << c.name;
            EXPECT_EQ(format.LastErrorKind(), ErrorKind::BadFileFormat) << c.name;
        }
    }
    FileFormatCr2 format;
    // A null device must be refused with false, not dereferenced.
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    EXPECT_EQ(format.FileFormatType(), ftCR2);
    EXPECT_EQ(int(format.BaseCaps()), 8);
    EXPECT_STREQ(format.Extension(), "cr2");
    // The format only reads: saving fails and no save options are made, which agrees with the
    // manager test, where the extension is supported for loading and not for saving.
    EXPECT_FALSE(format.Save(SaveOptionsPtr(), nullptr));
    EXPECT_FALSE(bool(format.CreateSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u16, ISize(4, 4), BaseCapsFlags(), LostFeaturesFlags())));
}

TEST(Cr2Format, DevelopsToSixteenBitRgbWithTheRecordAndTheProfile)
{
    Cr2Options o;
    // The visible area is 226 x 157 as the sensor lies, so a quarter turn swaps the two numbers
    // and a load that forgot to turn would fail on both. The upright picture could not show that.
    o.cameraOrientation = 1; // turned right: orientation 6
    const QByteArray file = Cr2Testing::bytes(cr2File(o));
    for (bool keepRaw : {false, true}) {
        Cr2Load r = loadCr2(file, keepRaw, true, true);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // Visible 226 x 157, turned.
        EXPECT_EQ(r.plane.width(), 157);
        EXPECT_EQ(r.plane.height(), 226);
        EXPECT_EQ(r.plane.commonType(), DataStorage::ChannelType_u16);
        EXPECT_TRUE(r.plane.hasChannel(DataStorage::chAlpha));
        ASSERT_TRUE(bool(r.profile));
        EXPECT_EQ(cr2Value(r.metadata, "/TMP/FileHints", "FileFormat").toString(), QStringLiteral("CR2"));
        // The recorded size is that of the turned picture, so it has to agree with the plane
        // returned and not with the sensor.
        EXPECT_EQ(cr2Value(r.metadata, "/STD", "Width").toUInt(), 157u);
        EXPECT_EQ(cr2Value(r.metadata, "/STD", "Height").toUInt(), 226u);
        EXPECT_EQ(cr2Value(r.metadata, "/STD", "XResolution").toDouble(), 72.0);
        // The record keeps orientation 6 although the pixels have already been turned by it, so
        // code that reads this value must not turn the plane a second time.
        EXPECT_EQ(cr2Value(r.metadata, "/TMP/FILTER_Raw", "Orientation").toInt(), 6);
        EXPECT_EQ(cr2Value(r.metadata, "/TMP/FILTER_Raw", "Model").toString(), QStringLiteral("Canon EOS 40D"));
        // The development parameters only with the linear plane kept.
        EXPECT_EQ(cr2Value(r.metadata, "/TMP/FILTER_Raw", "ToneCurve").isValid(), keepRaw);
        EXPECT_EQ(cr2Value(r.metadata, "/TMP/FILTER_Raw", "ColorMatrix2").isValid(), keepRaw);
        const PixelPlane raw = StoredRawPlane(r.metadata);
        // The linear plane kept for later development is a float plane and is turned like the
        // finished one, hence 157 wide. When it was not asked for, StoredRawPlane gives an empty
        // plane of width 0.
        if (keepRaw) {
            ASSERT_EQ(raw.width(), 157);
            EXPECT_EQ(raw.commonType(), DataStorage::ChannelType_float);
        } else {
            EXPECT_EQ(raw.width(), 0);
        }
        // The preview comes from the 160 x 106 thumbnail, turned.
        EXPECT_EQ(r.preview.width(), 106);
        EXPECT_EQ(r.preview.height(), 160);
    }
    // Without metadata the load still succeeds.
    const Cr2Load bare = loadCr2(file, true, false);
    EXPECT_TRUE(bare.ok);
}

TEST(Cr2Format, RawDataMetaInfoAndPreviewEntries)
{
    Cr2Options o;
    o.cameraOrientation = 1;
    const QByteArray file = Cr2Testing::bytes(cr2File(o));
    // One format object serves all three blocks, so nothing an entry point leaves behind in it may
    // disturb the next. Each block has its own buffer, which starts at position 0.
    FileFormatCr2 format;
    {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadRawData(&buffer, plane, profile, metadata, nullptr)) << format.ErrorText().toStdString();
        // Linear, not turned, one colour per site.
        EXPECT_EQ(plane.width(), 226);
        EXPECT_EQ(plane.height(), 157);
        EXPECT_EQ(plane.commonType(), DataStorage::ChannelType_float);
        // Here the recorded width is 226, since the plane is not turned, whereas LoadMetaInfo
        // below reports 157 for the same file: it describes the picture as LoadPlane would develop
        // it.
        EXPECT_EQ(cr2Value(metadata, "/STD", "Width").toUInt(), 226u);
        // LoadRawData hands out the development parameters without lcRawProcessing being set,
        // because its caller does the development and needs them.
        EXPECT_TRUE(cr2Value(metadata, "/TMP/FILTER_Raw", "TintAuto").isValid());
        EXPECT_TRUE(cr2Value(metadata, "/TMP/FILTER_Raw", "CameraToPCS").isValid());
    }
    {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&buffer, metadata));
        EXPECT_EQ(cr2Value(metadata, "/STD", "Width").toUInt(), 157u);
        EXPECT_EQ(cr2Value(metadata, "/STD", "Height").toUInt(), 226u);
        // Reading the metadata alone leaves out the development parameters, as a plain load does.
        EXPECT_FALSE(cr2Value(metadata, "/TMP/FILTER_Raw", "ToneCurve").isValid());
        EXPECT_FALSE(cr2Value(metadata, "/TMP/FILTER_Raw", "CameraToPCS").isValid());
        // The lens of id 237: 24-105 mm f/4.
        const QVariant lens = cr2Value(metadata, "/TMP/FILTER_Raw", "LensInfo");
        EXPECT_TRUE(lens.isValid());
        // With a null metadata pointer there is nowhere to put the result, so the call reports
        // failure.
        shared_ptr<MetaData> none;
        EXPECT_FALSE(format.LoadMetaInfo(&buffer, none));
    }
    {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info));
        EXPECT_EQ(info.width, 157);
        EXPECT_EQ(info.height, 226);
        EXPECT_EQ(info.bitsPerSample, 14);
        const std::list<Detail::SizeT<int>> sizes = format.GetThumbnailSizes(&buffer);
        // The sizes are those of the embedded pictures as stored, not turned, while LoadThumbnail
        // below turns what it returns: 160 x 106 becomes 106 x 160. The comparison is of lists, so
        // the order counts as well.
        const std::list<Detail::SizeT<int>> expected = {Detail::SizeT<int>(192, 128), Detail::SizeT<int>(160, 106)};
        EXPECT_EQ(sizes, expected);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 160, nullptr));
        EXPECT_EQ(image.size(), QSize(106, 160));
        // The wanted 180 lies between the longer sides of the two embedded pictures, 160 and 192,
        // so the result is of neither stored size: the longer side comes out at exactly what was
        // asked.
        ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 180, nullptr));
        EXPECT_EQ(std::max(image.width(), image.height()), 180);
        // Nothing reaches 4000 pixels: no picture, no success.
        EXPECT_FALSE(format.LoadThumbnail(&buffer, image, 4000, nullptr));
    }
}

TEST(Cr2Format, MakerNoteValuesEqualExiftool)
{
    // A missing tool fails the test at this point instead of letting it pass with nothing
    // compared. The same holds for the other tests that call toolsPresent.
    ASSERT_TRUE(toolsPresent({kExiftool}));
    // The directory and the files in it are removed when the pointer goes out of scope, also when
    // an ASSERT leaves the test early.
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Case {
        unsigned lens, whiteBalance;
        unsigned wb[4];
        int cameraOrientation;
    } cases[] = {{237, 0, {2011, 1024, 1024, 1583}, 0}, {490, 5, {1800, 1030, 1030, 2400}, 1}, {4148, 9, {900, 1024, 1024, 3000}, 2}};
    int k = 0;
    for (const Case& c : cases) {
        Cr2Options o;
        o.lensType = c.lens;
        o.whiteBalance = c.whiteBalance;
        std::copy(c.wb, c.wb + 4, o.wb);
        o.cameraOrientation = c.cameraOrientation;
        // k is still the count of finished cases here, as it is raised only in the file name
        // below. The left borders are therefore 40, 42 and 44 and the files mn1 to mn3, and a
        // border fixed in the reader would fail in at least two cases.
        o.leftBorder = 40 + 2 * k;
        const std::vector<unsigned char> bytes = cr2File(o);
        const QString path = Cr2Testing::writeFile(dir->path(), QString("mn%1.cr2").arg(++k), bytes);
        bool ok = false;
        // With -j exiftool prints an array with one object per file, and with -n it gives plain
        // numbers in place of descriptions. If the tool fails, the chain yields an empty object
        // and the check of ok just below ends the test.
        const QJsonObject tool =
            QJsonDocument::fromJson(runTool(kExiftool, {"-j", "-n", path}, &ok)).array().at(0).toObject();
        ASSERT_TRUE(ok);
        QBuffer buffer;
        buffer.setData(Cr2Testing::bytes(bytes));
        buffer.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&buffer);
        PContainerNode root;
        ASSERT_TRUE(cr2.ReadMetaData(root));
        const PContainerNode note = root.FindContainer("/TMP/MakerNote");
        // The id is read as a double because it can exceed a signed 32-bit integer: 0x80000190 is
        // 2147484048, and toInt() would give 0 for it.
        EXPECT_EQ(note.GetDataNode("ModelID").GetUIntValue(0), unsigned(tool["CanonModelID"].toDouble()));
        EXPECT_EQ(note.GetSubContainer("CameraSettings").GetDataNode("LensType").GetUIntValue(0),
                  unsigned(tool["LensType"].toInt()));
        EXPECT_EQ(note.GetSubContainer("ShotInfo").GetDataNode("WhiteBalance").GetUIntValue(0),
                  unsigned(tool["WhiteBalance"].toInt()));
        EXPECT_EQ(note.GetSubContainer("CameraInfo").GetDataNode("CameraOrientation").GetUIntValue(0),
                  unsigned(tool["CameraOrientation"].toInt()));
        const PContainerNode sensor = note.GetSubContainer("SensorInfo");
        for (const char* name : {"SensorWidth", "SensorHeight", "SensorLeftBorder", "SensorTopBorder",
                                 "SensorRightBorder", "SensorBottomBorder", "BlackMaskLeftBorder",
                                 "BlackMaskTopBorder", "BlackMaskRightBorder", "BlackMaskBottomBorder"})
            EXPECT_EQ(sensor.GetDataNode(name).GetUIntValue(0), unsigned(tool[name].toInt())) << name;
        // The four levels come as one string, such as "2011 1024 1024 1583", in the order red,
        // green, green, blue. They sit at indices 63 to 66 of the ColorBalance values, with the
        // colour temperature right after them at 67.
        const QStringList levels = tool["WB_RGGBLevelsAsShot"].toString().split(' ');
        ASSERT_EQ(levels.size(), 4);
        const PDataNode balance = note.GetDataNode("ColorBalance");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(balance.GetUIntValue(63 + i), levels[i].toUInt());
        EXPECT_EQ(balance.GetUIntValue(67), unsigned(tool["ColorTempAsShot"].toInt()));
        // The as-shot neutral: G / R and G / B of those levels.
        EXPECT_NEAR(cr2.AsShotNeutral[0], levels[1].toDouble() / levels[0].toDouble(), 1e-6);
        // For the levels 2011 1024 1024 1583 the neutral is 1024 / 2011 = 0.5092 in red and 1024 /
        // 1583 = 0.6469 in blue. The second green serves for blue.
        EXPECT_NEAR(cr2.AsShotNeutral[2], levels[2].toDouble() / levels[3].toDouble(), 1e-6);
        // The lens table's description of the same id.
        EXPECT_EQ(cr2.LensInfo, Cr2FileStruct::GetLensType(c.lens));
        // The camera's own values 0, 1 and 2 become the TIFF orientations 1, 6 and 8: upright, and
        // the two quarter turns. The three cases cover one each.
        EXPECT_EQ(cr2.Orientation, c.cameraOrientation == 0 ? 1 : c.cameraOrientation == 1 ? 6 : 8);
    }
}

TEST(Cr2Format, AMakerNotePastTheEndIsLeftOut)
{
    // The maker-note entry points past the end of the file: nothing is read
    // from wherever the stream happened to be (here the EXIF directory's
    // next-directory field, damaged to 2, just after the maker-note entry),
    // so there is no maker note, not one made of the bytes that follow; and
    // the file, whose sensor and white balance the note holds, is refused
    // naming it.
    auto hasMakerNote = [](const PContainerNode& root) {
        // Only the direct children of /TMP are searched, by name.
        const PContainerNode tmp = root.FindContainer("/TMP");
        for (int i = 0; i < tmp.SubContainerCount(); ++i)
            if (tmp.GetSubContainer(i).GetName() == "MakerNote")
                return true;
        return false;
    };
    // The first offset is negative when taken as a signed 32-bit number. The second is positive
    // but within 16 of the signed limit, so adding the length of the data can pass it. A bounds
    // check has to hold for both.
    for (const std::uint32_t at : {0xFFFFFF00u, 0x7FFFFFF0u}) {
        Cr2Options o;
        o.makerNoteAt = at;
        o.exifNext = 2;
        const std::vector<unsigned char> bytes = cr2File(o);
        QBuffer buffer;
        buffer.setData(Cr2Testing::bytes(bytes));
        buffer.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&buffer);
        PContainerNode root;
        // The refusal arrives as an exception from ReadMetaData, not as a false result, and root
        // keeps what was read before it. That is why the checks after the handler can still look
        // into root.
        try {
            cr2.ReadMetaData(root);
            ADD_FAILURE() << "not refused " << at;
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(),
                      QString("Damaged file! The values of the tag MakerNote lie past the end of the file."))
                << at;
        }
        // The EXIF container being filled shows that reading got as far as the directory holding
        // the maker-note entry, so the refusal is not owed to something earlier. ModelId must
        // still be 0, because it comes from the note.
        EXPECT_FALSE(root.FindContainer("/EXIF").IsEmpty()) << at;
        EXPECT_FALSE(hasMakerNote(root)) << at;
        EXPECT_EQ(cr2.ModelId, 0u) << at;
    }
    // Pointing at the note itself reads it.
    Cr2Options o;
    // The next-directory field stays damaged as above and only the offset is right, so the two
    // halves differ in nothing but where the entry points.
    o.exifNext = 2;
    const std::vector<unsigned char> bytes = cr2File(o);
    QBuffer buffer;
    buffer.setData(Cr2Testing::bytes(bytes));
    buffer.open(QIODevice::ReadOnly);
    Cr2FileStruct cr2(&buffer);
    PContainerNode root;
    ASSERT_TRUE(cr2.ReadMetaData(root));
    EXPECT_TRUE(hasMakerNote(root));
    EXPECT_EQ(cr2.ModelId, o.modelId);
}

// For each camera, the matrices SetMatrix gives a generated file of its
// model id and name against the XYZ to camera matrix raw-identify prints
// for the same file: the 6500 K matrix, and with `bothIlluminants` the
// 2850 K one too.
struct Cr2Model {
    // SetMatrix picks its entry by this number; MatrixTableRulesAndAnalogBalance changes nothing
    // else between its calls. The name is written into the file and used to find the camera in
    // raw-identify's output.
    unsigned id;
    const char* model;
};
// Writes one file per camera and has both sides read the same bytes. N is deduced from the array,
// so a list can grow without a count being passed.
template <std::size_t N> void expectLibRawsMatrices(const Cr2Model (&models)[N], bool bothIlluminants)
{
    ASSERT_TRUE(toolsPresent({kRawIdentifyCr2}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Cr2Model& m : models) {
        Cr2Options o;
        o.modelId = m.id;
        o.model = m.model;
        const std::vector<unsigned char> bytes = cr2File(o);
        // The id in hexadecimal gives each camera a file name of its own, such as m80000190.cr2.
        const QString path = Cr2Testing::writeFile(dir->path(), QString("m%1.cr2").arg(m.id, 0, 16), bytes);
        const std::vector<double> theirs = libRawXyzToCamera(path, 3, m.model);
        // The loop below indexes nine values, so an answer of any other length must end the test
        // here.
        ASSERT_EQ(theirs.size(), 9u) << m.model;
        QBuffer buffer;
        buffer.setData(Cr2Testing::bytes(bytes));
        buffer.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&buffer);
        PContainerNode root;
        ASSERT_TRUE(cr2.ReadMetaData(root)) << m.model;
        cr2.SetMatrix();
        for (int i = 0; i < 9; ++i) {
            // The tolerance is half a unit of the fourth decimal, the precision of the table's
            // numbers: 0.7326 and 0.7327 count as different, while rounding in the printed text
            // does not matter. Without bothIlluminants the 2850 K matrix goes unchecked, since
            // LibRaw's single matrix is a daylight one.
            if (bothIlluminants) {
                EXPECT_NEAR(cr2.ColorMatrix1[std::size_t(i)], theirs[std::size_t(i)], 0.5e-4) << m.model << " " << i;
            }
            EXPECT_NEAR(cr2.ColorMatrix2[std::size_t(i)], theirs[std::size_t(i)], 0.5e-4) << m.model << " " << i;
        }
    }
}

TEST(Cr2Format, ColourMatricesEqualLibRawsForTheModelsBothKnow)
{
    // Five of these cameras, the EOS 40D among them, stand in the next test's list too, where both
    // matrices are compared. For the other seven only the 6500 K matrix is.
    const Cr2Model models[] = {{0x80000190, "Canon EOS 40D"},       {0x80000169, "Canon EOS-1D Mark III"},
                  {0x80000218, "Canon EOS 5D Mark II"}, {0x80000250, "Canon EOS 7D"},
                  {0x80000285, "Canon EOS 5D Mark III"}, {0x80000326, "Canon EOS 700D"},
                  {0x80000325, "Canon EOS 70D"},        {0x80000401, "Canon EOS 5DS R"},
                  {0x02230000, "Canon PowerShot G9"},   {0x03640000, "Canon PowerShot G1 X Mark II"},
                  {0x03740000, "Canon EOS M3"},         {0x80000327, "Canon EOS 1200D"}};
    expectLibRawsMatrices(models, false);
}

TEST(Cr2Format, EveryMatrixNotFromTheCameraTableEqualsLibRawsDaylightMatrix)
{
    // The 41 entries whose numbers the program's own camera table does not
    // give were taken from LibRaw's daylight (D65) matrices, which serve for
    // both illuminants: each one, for one camera it serves, equals what
    // raw-identify prints for that camera, in both colour matrices.
    const Cr2Model models[] = {
        {0x02460000, "Canon PowerShot SX1 IS"},   {0x02490000, "Canon PowerShot G10"},
        {0x02700000, "Canon PowerShot G11"},      {0x02720000, "Canon PowerShot S90"},
        {0x02920000, "Canon PowerShot G12"},      {0x02950000, "Canon PowerShot S95"},
        {0x03080000, "Canon PowerShot G1 X"},     {0x03110000, "Canon PowerShot S100"},
        {0x03330000, "Canon PowerShot G15"},      {0x03340000, "Canon PowerShot SX50 HS"},
        {0x03360000, "Canon PowerShot S110"},     {0x03540000, "Canon PowerShot G16"},
        {0x03740000, "Canon EOS M3"},             {0x03750000, "Canon PowerShot SX60 HS"},
        {0x03780000, "Canon PowerShot G7 X"},     {0x80000174, "Canon EOS-1D Mark II"},
        {0x80000175, "Canon EOS 20D"},            {0x80000176, "Canon EOS 450D"},
        {0x80000188, "Canon EOS-1Ds Mark II"},    {0x80000189, "Canon EOS 350D"},
        {0x80000190, "Canon EOS 40D"},            {0x80000213, "Canon EOS 5D"},
        {0x80000215, "Canon EOS-1Ds Mark III"},   {0x80000218, "Canon EOS 5D Mark II"},
        {0x80000232, "Canon EOS-1D Mark II N"},   {0x80000234, "Canon EOS 30D"},
        {0x80000236, "Canon EOS 400D"},           {0x80000250, "Canon EOS 7D"},
        {0x80000252, "Canon EOS 500D"},           {0x80000254, "Canon EOS 1000D"},
        {0x80000261, "Canon EOS 50D"},            {0x80000269, "Canon EOS-1D X"},
        {0x80000270, "Canon EOS 550D"},           {0x80000281, "Canon EOS-1D Mark IV"},
        {0x80000285, "Canon EOS 5D Mark III"},    {0x80000286, "Canon EOS 600D"},
        {0x80000287, "Canon EOS 60D"},            {0x80000288, "Canon EOS 1100D"},
        {0x80000289, "Canon EOS 7D Mark II"},     {0x80000302, "Canon EOS 6D"},
        {0x80000382, "Canon EOS 5DS"}};
    // The count guards the claim that each entry is covered: a line dropped from the list fails
    // here, though every remaining comparison would pass.
    EXPECT_EQ(std::size(models), 41u);
    expectLibRawsMatrices(models, true);
}

TEST(Cr2Format, MatrixTableRulesAndAnalogBalance)
{
    QBuffer buffer;
    buffer.setData(Cr2Testing::bytes(cr2File(Cr2Options())));
    buffer.open(QIODevice::ReadOnly);
    Cr2FileStruct cr2(&buffer);
    PContainerNode root;
    ASSERT_TRUE(cr2.ReadMetaData(root));
    const double fallback[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};
    // Id 0 and the three ids after it have no matrix of their own and get the same fallback for
    // both illuminants. The comparison is exact, as no arithmetic should touch the table's numbers
    // here.
    for (unsigned id : {0u, 0x80000282u, 0x80000283u, 0x80000284u}) {
        cr2.ModelId = id;
        cr2.SetMatrix();
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(cr2.ColorMatrix1[std::size_t(i)], fallback[i]) << std::hex << id;
            EXPECT_EQ(cr2.ColorMatrix2[std::size_t(i)], fallback[i]) << std::hex << id;
        }
    }
    cr2.ModelId = 0x80000169;
    cr2.SetMatrix();
    cr2.SetMatrix(); // twice gives the same
    EXPECT_EQ(cr2.ColorMatrix1(1, 1), 1.4333);
    EXPECT_EQ(cr2.ColorMatrix2(2, 2), 0.7326);
    cr2.ModelId = 0;
    // Each row of the matrix is multiplied by its diagonal element of the balance. Row 0 is
    // halved, 1.9627 * 0.5 = 0.98135, and row 2 quartered, 1.3492 * 0.25 = 0.3373. Id 0 selects
    // the fallback matrix again, so these are its numbers.
    cr2.AnalogBalance.MakeUnit(3, 3);
    cr2.AnalogBalance(0, 0) = 0.5;
    cr2.AnalogBalance(2, 2) = 0.25;
    cr2.SetMatrix();
    const double row0[3] = {0.98135, -0.3054, -0.1707}, row2[3] = {0.007175, -0.035175, 0.3373};
    // The matrix takes the column first and the row second, so (c, 0) walks along row 0. A single
    // index, as in the loop further up, counts row by row.
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(cr2.ColorMatrix1(c, 0), row0[c], 1e-12);
        EXPECT_NEAR(cr2.ColorMatrix2(c, 2), row2[c], 1e-12);
    }
}

namespace {

// A smooth scene through the RGGB pattern of the sensor, white-balanced by
// the camera's as-shot levels: red rising to the right, blue downwards.
std::vector<std::uint16_t> cr2SmoothScene(const Cr2Options& o)
{
    std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * o.rawHeight);
    // The gains that white balance will apply, relative to the first green: levels 2011 1024 1024
    // 1583 give 1.964, 1 and 1.546. The red, green and blue levels must not be 0, since they are
    // divided by here or below.
    const double mul[3] = {double(o.wb[0]) / o.wb[1], 1.0, double(o.wb[3]) / o.wb[1]};
    for (int y = 0; y < o.rawHeight; ++y)
        for (int x = 0; x < o.rawWidth; ++x) {
            // Even rows alternate red and green, odd rows green and blue. The colour follows from
            // the position on the whole sensor, masked columns included.
            const int c = (y & 1) ? ((x & 1) ? 2 : 1) : ((x & 1) ? 1 : 0);
            double scene = 0;
            // Red runs from 0.25 to just under 0.75, green stays between 0.35 and 0.55 and blue
            // runs from 0.2 to just under 0.8. Nothing reaches black or clips, and the slow
            // changes keep different interpolation methods close to each other.
            if (c == 0)
                scene = 0.25 + 0.5 * x / o.rawWidth;
            else if (c == 1)
                scene = 0.45 + 0.1 * std::sin(x * 0.05) * std::cos(y * 0.07);
            else
                scene = 0.2 + 0.6 * y / o.rawHeight;
            // Dividing by the gain undoes the white balance in advance, so the balanced picture
            // shows the scene's own values. Masked columns hold exactly the black of 1024. Green
            // 0.5, for example, is stored as 1024 + 0.5 * 9000 = 5524.
            const double v = x < o.leftBorder ? 1024.0 : 1024.0 + scene / mul[c] * 9000.0;
            s[std::size_t(y) * o.rawWidth + x] = std::uint16_t(std::lround(v));
        }
    return s;
}

} // namespace

// The black measured from the masked columns against the white level once
// it is known: at or above it, refused with both; above every sample of
// the picture, a picture of one colour from samples that vary, said.
TEST(Cr2Format, LevelsThatLeaveNoPictureAreRefusedOrSaid)
{
    const QString oneColour = QStringLiteral(
        "The picture came out in one colour from sensor data that varies: the file's levels or colour tags "
        "may be damaged.");
    const struct {
        const char* name;
        // Only the masked columns change between the cases. Green samples reach at most 1024 +
        // 0.55 * 9000 = 5974, so a measured black of 12000 leaves nothing above it, while 16383 is
        // the largest 14-bit value and meets the white level.
        unsigned mask; // the masked columns' samples
        const char* error; // the refusal's beginning; empty: developed
        QString warning;
    } cases[] = {
        {"as made", 1024, "", QString()},
        {"black at the white level", 16383, "Damaged file! The white level 16383 is not above the black level ",
         QString()},
        {"black above every sample", 12000, "", oneColour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cr2Options o;
        std::vector<std::uint16_t> s = cr2SmoothScene(o);
        for (int y = 0; y < o.rawHeight; ++y)
            for (int x = 0; x < o.leftBorder; ++x)
                s[std::size_t(y) * o.rawWidth + x] = std::uint16_t(c.mask);
        const Cr2Load r = loadCr2(Cr2Testing::bytes(Cr2Writer::write(s, o)));
        // Only the beginning of the message is compared: it stops before the black level, whose
        // printed form is not fixed here. The rest of the loop is for files that develop.
        if (*c.error) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error.left(int(std::strlen(c.error))).toStdString(), c.error);
            continue;
        }
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // Joining all warnings into one string also catches extra ones: the file as made must load
        // without any, and the black picture must give this one and no other.
        EXPECT_EQ(r.warnings.join('\n'), c.warning);
    }
}

TEST(Cr2Format, DevelopedPictureMatchesLibRawsDevelopment)
{
    ASSERT_TRUE(toolsPresent({kDcrawEmuCr2}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    Cr2Options o;
    // The sensor is larger than the default, which leaves more boxes for the statistics; the right
    // and bottom borders have to move along with it.
    o.rawWidth = 320;
    o.rawHeight = 216;
    o.rightBorder = 315;
    o.bottomBorder = 213;
    o.maskBottom = 213;
    const std::vector<unsigned char> bytes = Cr2Writer::write(cr2SmoothScene(o), o);
    const QString path = Cr2Testing::writeFile(dir->path(), "develop.cr2", bytes);
    // LibRaw: camera white balance, linear sRGB, bilinear, not turned; the
    // black level given (it takes none from a sensor size it has no margins
    // for).
    bool ok = false;
    runTool(kDcrawEmuCr2, {"-w", "-k", "1024", "-o", "1", "-q", "0", "-4", "-t", "0", path}, &ok, dir->path());
    ASSERT_TRUE(ok);
    QFile out(path + ".ppm");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const Pnm theirs = parsePnm(out.readAll());
    ASSERT_EQ(theirs.channels, 3);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(theirs.data.constData());
    auto their = [&](int x, int y, int c) {
        const std::size_t i = (std::size_t(y) * theirs.width + x) * 3 + c;
        // PNM stores 16-bit samples with the high byte first, so the bytes 0x12 0x34 make 0x1234,
        // whatever the machine's own order.
        return double((t[2 * i] << 8) | t[2 * i + 1]);
    };

    // The linear plane has to be kept, as LibRaw's output is linear too. The finished picture has
    // the tone curve in it and could not be compared by a single gain.
    Cr2Load r = loadCr2(Cr2Testing::bytes(bytes), true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const PixelPlane linear = StoredRawPlane(r.metadata);
    ASSERT_EQ(linear.width(), 320 - 30);
    const std::vector<std::uint8_t> raw =
        samples(linear, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 4);
    // This points into raw, which must live as long as ours is used. The samples are interleaved
    // red, green, blue, three floats to a pixel.
    const float* ours = reinterpret_cast<const float*>(raw.data());
    // Our visible area starts at (30, 7) of the sensor; LibRaw's at its
    // own margins, which raw-identify would tell: found by the best fit.
    const int ox = theirs.width == o.rawWidth ? 30 : 30 - (o.rawWidth - theirs.width);
    const int oy = theirs.height == o.rawHeight ? 7 : 7 - (o.rawHeight - theirs.height);
    // 4 x 4 box averages away from the edges.
    std::vector<double> ratios;
    struct Box {
        double ours[3], theirs[3];
    };
    std::vector<Box> boxes;
    // Boxes keep clear of the picture's edges, where interpolation lacks neighbours. One of 4 x 4
    // covers four whole 2 x 2 cells of the pattern, so averaging evens out most of what two
    // demosaicing methods do differently to single pixels.
    for (int by = 8; by + 4 < linear.height() - 8; by += 4)
        for (int bx = 16; bx + 4 < linear.width() - 8; bx += 4) {
            Box b{};
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x)
                    for (int c = 0; c < 3; ++c) {
                        b.ours[c] += ours[(std::size_t(y) * linear.width() + x) * 3 + c] / 16.0;
                        b.theirs[c] += their(x + ox, y + oy, c) / 16.0;
                    }
            boxes.push_back(b);
            ratios.push_back(b.theirs[1] / b.ours[1]);
        }
    ASSERT_FALSE(boxes.empty());
    // The two developments scale brightness differently, so one common gain is taken out first:
    // the median of the green ratios, which a few odd boxes cannot shift. Red and blue use the
    // same gain, so a colour cast would still show as an error. nth_element puts only the middle
    // element in its place, which is all that is read.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const double gain = ratios[ratios.size() / 2];
    // Relative error of each box and channel, and error against full scale
    // (the testing note's measure for smooth regions).
    std::vector<double> relative, full;
    for (const Box& b : boxes)
        for (int c = 0; c < 3; ++c) {
            const double e = std::fabs(b.ours[c] * gain - b.theirs[c]);
            // The floor of 1000 keeps dark boxes from dominating: an error of 50 at a value of 500
            // counts as 0.05, not 0.1.
            relative.push_back(e / std::max(b.theirs[c], 1000.0));
            full.push_back(e / 65535.0);
        }
    std::sort(relative.begin(), relative.end());
    std::sort(full.begin(), full.end());
    // Both lists are sorted, so the element at half the size is the median and the one at 99 / 100
    // of it the 99th percentile; that index stays below the size. On the 16-bit scale the last two
    // limits are about 328 and 1311.
    EXPECT_LE(relative[relative.size() / 2], 0.02);
    // (Measured: median 1.2 %, 99th percentile 1.3 % of full scale: the
    // demosaicing and the white adaptation differ.)
    EXPECT_LE(full[full.size() / 2], 0.005);
    EXPECT_LE(full[full.size() * 99 / 100], 0.02);
}

TEST(Cr2Format, ProgressGoesOnAndCancellationStopsTheLoad)
{
    const QByteArray file = Cr2Testing::bytes(cr2File(Cr2Options()));
    {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        FileFormatCr2 format;
        DataStorage::ProgressData progress;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        // The stages run in one scope that the load closes.
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress));
        // Progress must have moved on well into the work, yet not beyond 1, which stages adding up
        // to more than their share would cause.
        EXPECT_GT(progress.done(), 0.4);
        EXPECT_LE(progress.done(), 1.0);
    }
    {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        FileFormatCr2 format;
        DataStorage::ProgressData progress;
        // The cancellation is set before the load starts, so no timing is involved. It is reported
        // as a failure with a kind of its own, which lets callers tell it from a damaged file.
        progress.setCanceled();
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress));
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Canceled by user"));
        EXPECT_EQ(format.LastErrorKind(), ErrorKind::Canceled);
    }
}

TEST(Cr2Format, DevelopmentFromTheMosaicEqualsTheStepsOnAPlane)
{
    // LoadPlane develops Bayer data from one sample per site; the steps one
    // by one on the three-channel plane give the same picture, sample for
    // sample.
    Cr2Options o;
    // In the CR2 manner this means two slices of 96 samples and a last one of 64, 256 in all. The
    // samples then lie in the file slice by slice and must be put back into rows, on top of the
    // quarter turn.
    o.slices = {2, 96, 64};
    o.cameraOrientation = 2;
    const QByteArray file = Cr2Testing::bytes(cr2File(o, 21));
    const Cr2Load fused = loadCr2(file);
    ASSERT_TRUE(fused.ok) << fused.error.toStdString();

    const PixelPlane plane = developedStepByStep(file);
    // The sizes are settled first, so that the sample comparison below is between pictures of the
    // same shape. This also ends the test when the reference came back empty.
    ASSERT_EQ(plane.width(), fused.plane.width());
    ASSERT_EQ(plane.height(), fused.plane.height());
    const std::vector<DataStorage::Channel> rgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    EXPECT_TRUE(samples(plane, rgb, 2) == samples(fused.plane, rgb, 2));
}

TEST(Cr2Format, FinishedInTheDemosaicsPassWithoutTheLinearPlaneKept)
{
    // Without the linear plane kept, a Bayer mosaic is finished (colour
    // transform, tone curve) on each band as it leaves the demosaic and the
    // 16-bit result turned; with it kept, the float steps run. Both give the
    // samples of the steps one by one, alpha opaque.
    struct Case {
        const char* name;
        // Applied to default options, so a case states only what it changes.
        std::function<void(Cr2Options&)> change;
        unsigned short orientation; // the development's
        int rows;                   // the picture's
    };
    const Case cases[] = {
        {"one slice, upright", [](Cr2Options&) {}, 1, 157},
        {"slices, turned by IFD0 (6)",
         [](Cr2Options& o) {
             // With the maker note's camera orientation at -1, the orientation in IFD0 decides. In
             // the next case the camera's own value gives the 8.
             o.slices = {2, 96, 64};
             o.cameraOrientation = -1;
             o.orientation = 6;
         },
         6, 226},
        {"camera turned (8)", [](Cr2Options& o) { o.cameraOrientation = 2; }, 8, 226},
        {"four components, odd borders",
         [](Cr2Options& o) {
             o.components = 4;
             o.leftBorder = 41;
             o.topBorder = 13;
         },
         1, 156},
        {"seven rows (no demosaic)",
         [](Cr2Options& o) {
             o.rawHeight = 18;
             o.topBorder = 12;
             o.bottomBorder = 17;
             o.maskBottom = 17;
         },
         1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cr2Options o;
        c.change(o);
        const QByteArray file = Cr2Testing::bytes(cr2File(o, 23));
        unsigned short orientation = 0;
        // The reference is worked out once per case and both settings of keepRaw are held against
        // it, so the two routes are shown equal to each other as well.
        const PixelPlane plane = developedStepByStep(file, &orientation);
        const std::vector<DataStorage::Channel> rgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        const std::vector<std::uint8_t> want = samples(plane, rgb, 2);
        for (const bool keepRaw : {false, true}) {
            SCOPED_TRACE(keepRaw ? "linear plane kept" : "finished");
            const Cr2Load load = loadCr2(file, keepRaw);
            ASSERT_TRUE(load.ok) << load.error.toStdString();
            // Sizes must match before the samples are compared, and for the turned cases this
            // already shows whether the finished bands were turned.
            ASSERT_EQ(load.plane.size(), plane.size());
            EXPECT_EQ(orientation, c.orientation);
            EXPECT_EQ(load.plane.height(), c.rows);
            // The stored rawData entry tells which of the two routes the load took. Without this
            // check both passes of the loop could run the same one unnoticed.
            EXPECT_EQ(cr2Value(load.metadata, "/TMP/FILTER_Raw", "rawData").isValid(), keepRaw);
            EXPECT_TRUE(samples(load.plane, rgb, 2) == want);
            ASSERT_TRUE(load.plane.hasChannel(DataStorage::chAlpha));
            EXPECT_EQ(load.plane.channelType(DataStorage::chAlpha), DataStorage::ChannelType_u16);
            const std::vector<std::uint8_t> alpha = samples(load.plane, {DataStorage::chAlpha}, 2);
            // Opaque is 65535 in a 16-bit channel, so both bytes of each sample are 0xFF and the
            // check can go byte by byte in either byte order.
            EXPECT_TRUE(std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t b) { return b == 0xFF; }));
        }
    }
}

TEST(Cr2Format, TheManagerWithTheCameraRawSwitchLoadsCr2Files)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = Cr2Testing::writeFile(dir->path(), "camera.cr2", cr2File(Cr2Options()));
    FileFormatManager manager(false, false, true, true, false);
    // Silent mode is set before the first load, as a test run has nobody to answer a message.
    manager.SetSilentMode(true);
    EXPECT_TRUE(manager.IsSupportedExtension("cr2", FileFormatManager::actionLoad));
    EXPECT_FALSE(manager.IsSupportedExtension("cr2", FileFormatManager::actionSave));
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr));
    EXPECT_EQ(plane.width(), 226);
    EXPECT_EQ(plane.height(), 157);
    // The same bytes under another name are found by their content.
    const QString renamed = dir->path() + "/camera.dat";
    // The extension dat does not lead to CR2, so the second load can only succeed by trying the
    // content, the recognition that the first test covers. The copy needs a name that is still
    // free, since QFile::copy does not overwrite.
    ASSERT_TRUE(QFile::copy(path, renamed));
    PixelPlane again;
    ASSERT_TRUE(manager.LoadPlane(renamed, again, metadata, nullptr, nullptr));
    EXPECT_EQ(again.width(), 226);
    // Without the switch (as in Corvanta) there is no CR2 format.
    FileFormatManager plain(nullptr);
    EXPECT_FALSE(plain.IsSupportedExtension("cr2", FileFormatManager::actionLoad));
}
