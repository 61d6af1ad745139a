// A camera's photo with ordinary EXIF, made outside our writers (ImageMagick
// draws it, exiftool writes the camera's metadata: ComponentsConfiguration
// 01 02 03 00, GPSVersionID 02 03 00 00, the date-times, the lens, a maker
// note, Interoperability, XMP, IPTC, and in IFD0 the camera, the artist, the
// copyright and the description), opened with the library's open, saved
// with its save in every format that saves metadata and opened again. The
// reopened metadata equals the photo's, or the save says what it left out;
// exiftool's reading of the saved file (of the layered document: of its
// reopening saved as a JPEG) equals its reading of the photo tag by tag. (A
// .nuvel save of such a photo was refused at its reopening, "Damaged
// file!"; later it dropped IFD0, the camera and the copyright, unsaid.)
// Every directory written stands in ascending tag order (exiftool's
// validation).

#include "Tools.h"

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <utility>
#include <vector>

using namespace FormatTests;

namespace {

// The photo's values (as our reader stores them) and where they stand.
struct Kept {
    const char* section;
    const char* name;
};

const Kept kKept[] = {
    {"/EXIF", "DateTimeOriginal"}, {"/EXIF", "DateTimeDigitized"}, {"/EXIF", "ComponentsConfiguration"},
    {"/EXIF", "ExposureTime"}, {"/EXIF", "FNumber"}, {"/EXIF", "ISOSpeedRatings"},
    {"/EXIF", "ExposureBiasValue"}, {"/EXIF", "UserComment"}, {"/EXIF", "LensSpecification"},
    {"/EXIF", "LensMake"}, {"/EXIF", "LensModel"}, {"/EXIF", "Gamma"}, {"/EXIF", "CompressedBitsPerPixel"},
    {"/EXIF", "MakerNote"}, {"/EXIF/Interoperability", "InteroperabilityIndex"},
    {"/GPS", "GPSVersionID"}, {"/GPS", "GPSLatitudeRef"}, {"/GPS", "GPSLatitude"}, {"/GPS", "GPSLongitudeRef"},
    {"/GPS", "GPSLongitude"}, {"/GPS", "GPSAltitudeRef"}, {"/GPS", "GPSAltitude"}, {"/GPS", "GPSTimeStamp"},
    {"/GPS", "GPSDateStamp"}, {"/XMP", "XMP"}, {"/IPTC", "Keywords"},
    // The photo's first directory, which the writers copy: the camera, the
    // artist, the copyright, the description.
    {"/TMP/IFD0", "Make"}, {"/TMP/IFD0", "Model"}, {"/TMP/IFD0", "Artist"}, {"/TMP/IFD0", "Copyright"},
    {"/TMP/IFD0", "ImageDescription"},
};

// exiftool's names of the same values (family 1 groups), as it reads a
// file of any of the formats.
const char* const kExiftoolKept[] = {
    "ExifIFD:DateTimeOriginal", "ExifIFD:CreateDate", "ExifIFD:ExposureTime", "ExifIFD:FNumber", "ExifIFD:ISO",
    "ExifIFD:ExposureCompensation", "ExifIFD:UserComment", "ExifIFD:LensInfo", "ExifIFD:LensMake",
    "ExifIFD:LensModel", "ExifIFD:Gamma", "ExifIFD:CompressedBitsPerPixel", "ExifIFD:MakerNoteUnknown",
    "InteropIFD:InteropIndex", "GPS:GPSVersionID", "GPS:GPSLatitudeRef", "GPS:GPSLatitude", "GPS:GPSLongitudeRef",
    "GPS:GPSLongitude", "GPS:GPSAltitudeRef", "GPS:GPSAltitude", "GPS:GPSTimeStamp", "GPS:GPSDateStamp",
    "XMP-dc:Creator", "IPTC:Keywords", "IFD0:Make", "IFD0:Model", "IFD0:Artist", "IFD0:Copyright",
    "IFD0:ImageDescription",
};

// exiftool's reading of those tags of a file (asked by name: a maker note
// of no maker's structure is listed only when asked for).
QJsonObject exiftoolTags(const QString& path)
{
    QStringList args = {QStringLiteral("-j"), QStringLiteral("-G1"), QStringLiteral("-n"), QStringLiteral("-b")};
    for (const char* tag : kExiftoolKept)
        args << QStringLiteral("-") + QLatin1String(tag);
    args << QStringLiteral("-ExifIFD:ComponentsConfiguration") << path;
    const QByteArray json = runTool(QString::fromLatin1(kExiftool), args);
    return QJsonDocument::fromJson(json).array().at(0).toObject();
}

// The writers that save metadata: every table here runs over them.
std::vector<const FileFormatBase*> metadataWriters(const FileFormatManager& manager)
{
    std::vector<const FileFormatBase*> writers;
    for (const FileFormatBase* f : manager.Formats())
        if (f->BaseCaps().testFlag(bcCanSave) && f->BaseCaps().testFlag(bcExif))
            writers.push_back(f);
    return writers;
}

} // namespace

TEST(CameraJpegMetadata, APhotosExifIsKeptOrSaidByEverySaveAndExiftoolReadsTheSame)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString photo = dir->filePath(QStringLiteral("camera.jpg"));
    const QString note = dir->filePath(QStringLiteral("note.bin"));
    {
        QFile f(note);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("ACME\0\1\2\3note", 12));
    }
    runTool(QString::fromLatin1(kConvert), {QStringLiteral("-size"), QStringLiteral("64x48"),
                                            QStringLiteral("gradient:red-blue"), photo});
    runTool(QString::fromLatin1(kExiftool),
            {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Acme"),
             QStringLiteral("-Model=Lumen 7"), QStringLiteral("-Artist=Ada L"), QStringLiteral("-Copyright=(c) Ada"),
             QStringLiteral("-ImageDescription=a bridge"), QStringLiteral("-DateTimeOriginal=2024:05:06 07:08:09"),
             QStringLiteral("-CreateDate=2024:05:06 07:08:10"), QStringLiteral("-ComponentsConfiguration#=1 2 3 0"),
             QStringLiteral("-ExposureTime=1/125"), QStringLiteral("-FNumber=2.8"), QStringLiteral("-ISO=200"),
             QStringLiteral("-ExposureCompensation=-0.33"), QStringLiteral("-UserComment=hello"),
             QStringLiteral("-LensInfo=24 70 2.8 2.8"), QStringLiteral("-LensMake=Acme Optics"),
             QStringLiteral("-LensModel=EF24-70mm f/2.8L"), QStringLiteral("-Gamma=2.2"),
             QStringLiteral("-CompressedBitsPerPixel=3"), QStringLiteral("-InteropIndex=R98"),
             QStringLiteral("-MakerNotes<=") + note, QStringLiteral("-GPSVersionID#=2 3 0 0"),
             QStringLiteral("-GPSLatitude=48.8583"), QStringLiteral("-GPSLatitudeRef=N"),
             QStringLiteral("-GPSLongitude=2.2945"), QStringLiteral("-GPSLongitudeRef=E"),
             QStringLiteral("-GPSAltitudeRef#=0"), QStringLiteral("-GPSAltitude=35"),
             QStringLiteral("-GPSTimeStamp=12:34:56"), QStringLiteral("-GPSDateStamp=2024:05:06"),
             QStringLiteral("-XMP-dc:Creator=Ada"), QStringLiteral("-IPTC:Keywords=bridge"), photo});
    const QJsonObject before = exiftoolTags(photo);
    for (const char* tag : kExiftoolKept)
        ASSERT_TRUE(before.contains(QLatin1String(tag))) << tag << " was not written by exiftool";

    RegisterImageFormats();
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(photo, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
    for (const Kept& k : kKept) {
        const auto& s = metadata->GetSection(k.section);
        ASSERT_TRUE(s && s->IsExistValue(k.name)) << k.section << "/" << k.name << " was not read";
    }
    EXPECT_EQ(metadata->GetSection("/EXIF")->GetValue("ComponentsConfiguration"),
              QVariant(QByteArray::fromHex("01020300")));
    EXPECT_EQ(metadata->GetSection("/GPS")->GetValue("GPSVersionID"), QVariant(QByteArray::fromHex("02030000")));
    EXPECT_EQ(metadata->GetSection("/EXIF")->GetValue("MakerNote"), QVariant(QByteArray("ACME\0\1\2\3note", 12)));
    EXPECT_EQ(metadata->GetSection("/EXIF")->GetValue("DateTimeOriginal").userType(), int(QMetaType::QDateTime));

    const std::vector<const FileFormatBase*> writers = metadataWriters(manager);
    ASSERT_GE(writers.size(), 5u);
    for (const FileFormatBase* writer : writers) {
        const QString ext = QLatin1String(writer->Extension());
        SCOPED_TRACE(ext.toStdString());
        const QString saved = dir->filePath(QStringLiteral("saved.") + ext);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(saved, plane, metadata);
        ASSERT_TRUE(options);
        const FileFormatBase* format = options->codec;
        const QStringList leftOut = format->MetadataLeftOut(metadata);
        EXPECT_EQ(options->lostFeatures.testFlag(lfMetadataParts), !leftOut.isEmpty());
        EXPECT_FALSE(options->lostFeatures.testFlag(lfExif));
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();

        PixelPlane back;
        shared_ptr<MetaData> again(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(saved, back, again, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        for (const Kept& k : kKept) {
            SCOPED_TRACE(std::string(k.section) + "/" + k.name);
            const QString place = QString::fromLatin1(k.section) + QLatin1Char('/') + QLatin1String(k.name);
            const QVariant was = metadata->GetSection(k.section)->GetValue(k.name);
            const auto& s = again->GetSection(k.section);
            const QVariant now = s ? s->GetValue(k.name) : QVariant();
            if (leftOut.contains(place)) {
                EXPECT_TRUE(options->lostFeatures.testFlag(lfMetadataParts));
                continue;
            }
            // (TIFF leaves the components of the JPEG's pixels out: they
            // say nothing of its own samples.)
            if (writer->FileFormatType() == ftTIFF && QByteArray(k.name) == "ComponentsConfiguration")
                continue;
            if (writer->FileFormatType() == ftNuvel) {
                EXPECT_EQ(now.userType(), was.userType()) << now.typeName();
                EXPECT_EQ(now, was);
            } else {
                EXPECT_TRUE(now.isValid());
                if (MetaValueTypeOf(was) == MetaValueType::List) {
                    EXPECT_EQ(now.toList().size(), was.toList().size());
                    for (int i = 0; i < std::min(now.toList().size(), was.toList().size()); ++i)
                        EXPECT_NEAR(now.toList()[i].toDouble(), was.toList()[i].toDouble(), 1e-6);
                } else if (MetaValueTypeOf(was) == MetaValueType::Double) {
                    EXPECT_NEAR(now.toDouble(), was.toDouble(), 1e-6);
                } else {
                    EXPECT_EQ(now, was);
                }
            }
        }
        // exiftool does not read the layered document: what it reopens to
        // is saved as a JPEG, and that is read.
        QString outside = saved;
        if (writer->FileFormatType() == ftNuvel) {
            outside = dir->filePath(QStringLiteral("reopened.jpg"));
            SaveOptionsPtr jpeg = manager.GetNativeSaveOptions(outside, back, again);
            ASSERT_TRUE(jpeg);
            ASSERT_TRUE(manager.Save(jpeg, nullptr)) << manager.LastErrorText().toStdString();
        }
        const QJsonObject after = exiftoolTags(outside);
        for (const char* tag : kExiftoolKept) {
            SCOPED_TRACE(tag);
            if (writer->FileFormatType() == ftTIFF && QByteArray(tag) == "XMP-dc:Creator") {
                EXPECT_TRUE(leftOut.contains(QStringLiteral("/XMP/XMP"))); // said at the save
                continue;
            }
            EXPECT_EQ(after.value(QLatin1String(tag)), before.value(QLatin1String(tag)));
        }
        // Every directory's entries in ascending tag order, as TIFF rules
        // (exiftool's validation names any out of sequence: the
        // Interoperability pointer after LensSpecification, a PSD's EXIF in
        // the metadata's order).
        const QString validation = QString::fromUtf8(
            runTool(QString::fromLatin1(kExiftool), {QStringLiteral("-validate"), QStringLiteral("-warning"),
                                                     QStringLiteral("-a"), outside}));
        EXPECT_FALSE(validation.contains(QLatin1String("out of order")) ||
                     validation.contains(QLatin1String("out of sequence")))
            << validation.toStdString();
        if (writer->FileFormatType() != ftTIFF) {
            EXPECT_EQ(after.value(QStringLiteral("ExifIFD:ComponentsConfiguration")).toString(), QStringLiteral("1 2 3 0"));
        }
    }
}

// A scanner's TIFF: a first directory that describes the picture (the
// device, the artist, the copyright, the description, the document's
// name, the computer), made by ImageMagick and exiftool, and no EXIF
// directory. Every save that keeps metadata keeps them, as exiftool reads
// the saved file (the layered document: its reopening saved as a JPEG);
// a save into a format without metadata says so. (PSD and PSB wrote no
// EXIF block for a picture without an EXIF directory and dropped them,
// and a PNG save said nothing.)
TEST(CameraJpegMetadata, AFirstDirectorysDescriptionWithoutExifIsKeptOrSaidByEverySave)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString scan = dir->filePath(QStringLiteral("scan.tif"));
    runTool(QString::fromLatin1(kConvert), {QStringLiteral("-size"), QStringLiteral("40x30"),
                                            QStringLiteral("gradient:green-white"), scan});
    // exiftool's names of the first directory's texts, and what is given.
    const std::vector<std::pair<QString, QString>> given = {
        {QStringLiteral("Make"), QStringLiteral("Scanwell")},
        {QStringLiteral("Model"), QStringLiteral("Flatbed 9")},
        {QStringLiteral("Artist"), QStringLiteral("Ada L")},
        {QStringLiteral("Copyright"), QStringLiteral("(c) Ada")},
        {QStringLiteral("ImageDescription"), QStringLiteral("a letter")},
        {QStringLiteral("DocumentName"), QStringLiteral("letter 3")},
        {QStringLiteral("HostComputer"), QStringLiteral("desk")},
    };
    QStringList args = {QStringLiteral("-q"), QStringLiteral("-overwrite_original")};
    for (const auto& g : given)
        args << QStringLiteral("-IFD0:%1=%2").arg(g.first, g.second);
    runTool(QString::fromLatin1(kExiftool), args << scan);
    auto firstDirectory = [](const QString& path) {
        QStringList ask = {QStringLiteral("-j"), QStringLiteral("-G1")};
        for (const char* tag : {"Make", "Model", "Artist", "Copyright", "ImageDescription", "DocumentName",
                                "HostComputer"})
            ask << QStringLiteral("-IFD0:") + QLatin1String(tag);
        const QByteArray json = runTool(QString::fromLatin1(kExiftool), ask << QStringLiteral("-ExifIFD:All") << path);
        return QJsonDocument::fromJson(json).array().at(0).toObject();
    };
    const QJsonObject before = firstDirectory(scan);
    for (const auto& g : given)
        ASSERT_EQ(before.value(QStringLiteral("IFD0:") + g.first).toString(), g.second);
    for (const QString& key : before.keys())
        ASSERT_FALSE(key.startsWith(QLatin1String("ExifIFD:"))) << key.toStdString() << " (the scan has no EXIF)";

    RegisterImageFormats();
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(scan, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
    ASSERT_FALSE(metadata->GetSection("/EXIF"));
    int keepers = 0;
    for (const FileFormatBase* writer : manager.Formats()) {
        if (!writer->BaseCaps().testFlag(bcCanSave))
            continue;
        const QString ext = QLatin1String(writer->Extension());
        SCOPED_TRACE(ext.toStdString());
        const QString saved = dir->filePath(QStringLiteral("saved.") + ext);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(saved, plane, metadata);
        if (!options)
            continue; // (a format that takes no RGB picture of 8 bits)
        if (!writer->BaseCaps().testFlag(bcExif)) {
            EXPECT_TRUE(options->lostFeatures.testFlag(lfExif)) << "a save that drops the description says it";
            continue;
        }
        ++keepers;
        EXPECT_FALSE(options->lostFeatures.testFlag(lfExif));
        EXPECT_FALSE(options->lostFeatures.testFlag(lfMetadataParts)) << writer->MetadataLeftOut(metadata).join(
            QStringLiteral(", ")).toStdString();
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        QString outside = saved;
        if (writer->FileFormatType() == ftNuvel) {
            PixelPlane back;
            shared_ptr<MetaData> again(new MetaData);
            ASSERT_TRUE(manager.LoadPlane(saved, back, again, nullptr, nullptr)) << manager.LastErrorText().toStdString();
            outside = dir->filePath(QStringLiteral("reopened.jpg"));
            SaveOptionsPtr jpeg = manager.GetNativeSaveOptions(outside, back, again);
            ASSERT_TRUE(jpeg);
            ASSERT_TRUE(manager.Save(jpeg, nullptr)) << manager.LastErrorText().toStdString();
        }
        const QJsonObject after = firstDirectory(outside);
        for (const auto& g : given)
            EXPECT_EQ(after.value(QStringLiteral("IFD0:") + g.first).toString(), g.second) << g.first.toStdString();
    }
    EXPECT_GE(keepers, 5); // NUVEL, JPEG, TIFF, PSD, PSB
}

// A TIFF photo's XMP (its first directory's XMLPacket, tag 700), made by
// exiftool from a camera JPEG (-tagsFromFile): the TIFF reader keeps it in
// the XMP section as the JPEG and PSD readers keep theirs, byte for byte as
// exiftool reads it, and every save that keeps metadata writes it, as
// exiftool reads the saved file (the layered document: its reopening saved
// as a JPEG), or says it left it out. (The TIFF reader left it in the first
// directory, and every save of a TIFF photo lost it, unsaid.)
TEST(CameraJpegMetadata, ATiffPhotosXmpIsKeptOrSaidByEverySave)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString camera = dir->filePath(QStringLiteral("camera.jpg"));
    const QString photo = dir->filePath(QStringLiteral("photo.tif"));
    runTool(QString::fromLatin1(kConvert), {QStringLiteral("-size"), QStringLiteral("40x30"),
                                            QStringLiteral("gradient:red-blue"), camera});
    runTool(QString::fromLatin1(kConvert), {QStringLiteral("-size"), QStringLiteral("40x30"),
                                            QStringLiteral("gradient:red-blue"), photo});
    runTool(QString::fromLatin1(kExiftool),
            {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Acme"),
             QStringLiteral("-XMP-dc:Creator=Ada"), QStringLiteral("-XMP-dc:Title=a bridge"), camera});
    runTool(QString::fromLatin1(kExiftool), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                             QStringLiteral("-tagsFromFile"), camera, QStringLiteral("-all:all"),
                                             photo});
    auto xmpOf = [](const QString& path) {
        QStringList ask = {QStringLiteral("-j"), QStringLiteral("-G1"), QStringLiteral("-XMP-dc:Creator"),
                           QStringLiteral("-XMP-dc:Title"), path};
        return QJsonDocument::fromJson(runTool(QString::fromLatin1(kExiftool), ask)).array().at(0).toObject();
    };
    const QByteArray packet = runTool(QString::fromLatin1(kExiftool), {QStringLiteral("-b"), QStringLiteral("-XMP"),
                                                                       photo});
    ASSERT_TRUE(packet.contains("Ada"));
    const QJsonObject before = xmpOf(photo);
    ASSERT_EQ(before.value(QStringLiteral("XMP-dc:Creator")).toString(), QStringLiteral("Ada"));
    ASSERT_EQ(before.value(QStringLiteral("XMP-dc:Title")).toString(), QStringLiteral("a bridge"));

    RegisterImageFormats();
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(photo, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
    ASSERT_TRUE(metadata->GetSection("/XMP"));
    EXPECT_EQ(metadata->GetSection("/XMP")->GetValue("XMP"), QVariant(packet));
    // (and the first directory's entry as it was)
    const auto& ifd0 = metadata->GetSection("/TMP/IFD0");
    ASSERT_TRUE(ifd0);
    EXPECT_EQ(ifd0->GetValue("XMLPacket"), QVariant(packet));

    int writers = 0;
    for (const FileFormatBase* writer : metadataWriters(manager)) {
        ++writers;
        const QString ext = QLatin1String(writer->Extension());
        SCOPED_TRACE(ext.toStdString());
        const QString saved = dir->filePath(QStringLiteral("saved.") + ext);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(saved, plane, metadata);
        ASSERT_TRUE(options);
        const QStringList leftOut = options->codec->MetadataLeftOut(metadata);
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        if (leftOut.contains(QStringLiteral("/XMP/XMP"))) {
            EXPECT_TRUE(options->lostFeatures.testFlag(lfMetadataParts)); // said at the save
            continue;
        }
        PixelPlane back;
        shared_ptr<MetaData> again(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(saved, back, again, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        ASSERT_TRUE(again->GetSection("/XMP"));
        EXPECT_EQ(again->GetSection("/XMP")->GetValue("XMP"), QVariant(packet));
        QString outside = saved;
        if (writer->FileFormatType() == ftNuvel) {
            outside = dir->filePath(QStringLiteral("reopened.jpg"));
            SaveOptionsPtr jpeg = manager.GetNativeSaveOptions(outside, back, again);
            ASSERT_TRUE(jpeg);
            ASSERT_TRUE(manager.Save(jpeg, nullptr)) << manager.LastErrorText().toStdString();
        }
        const QJsonObject after = xmpOf(outside);
        for (const QString& tag : {QStringLiteral("XMP-dc:Creator"), QStringLiteral("XMP-dc:Title")})
            EXPECT_EQ(after.value(tag), before.value(tag)) << tag.toStdString();
    }
    EXPECT_GE(writers, 5); // NUVEL, JPEG, TIFF, PSD, PSB
}

// EXIF ColorSpace through every save that keeps metadata, as exiftool reads
// the saved file: a photo whose file states no colours keeps the value its
// EXIF holds (a camera's 65535, "uncalibrated", stayed 65535; the saves
// wrote 1, sRGB, in silence, from the sRGB the program assumes for it),
// and keeps it through a second save of the first save's JPEG.
TEST(CameraJpegMetadata, AnUntaggedPhotosColorSpaceIsKeptByEverySave)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    RegisterImageFormats();
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    auto colorSpaceOf = [](const QString& path) {
        return QString::fromUtf8(runTool(QString::fromLatin1(kExiftool), {QStringLiteral("-s3"), QStringLiteral("-n"),
                                                                          QStringLiteral("-ExifIFD:ColorSpace"), path}))
            .trimmed();
    };
    for (const char* stored : {"65535", "1"}) {
        SCOPED_TRACE(stored);
        const QString photo = dir->filePath(QStringLiteral("untagged.jpg"));
        QFile::remove(photo);
        runTool(QString::fromLatin1(kConvert), {QStringLiteral("-size"), QStringLiteral("32x24"),
                                                QStringLiteral("gradient:red-blue"), photo});
        runTool(QString::fromLatin1(kExiftool), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                 QStringLiteral("-Make=Acme"),
                                                 QStringLiteral("-ColorSpace#=") + QLatin1String(stored), photo});
        ASSERT_EQ(colorSpaceOf(photo), QLatin1String(stored));
        ASSERT_TRUE(runTool(QString::fromLatin1(kExiftool), {QStringLiteral("-ICC_Profile:All"), photo}).isEmpty());
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(photo, plane, metadata, nullptr, nullptr))
            << manager.LastErrorText().toStdString();
        int writers = 0;
        for (const FileFormatBase* writer : metadataWriters(manager)) {
            ++writers;
            const QString ext = QLatin1String(writer->Extension());
            SCOPED_TRACE(ext.toStdString());
            const QString saved = dir->filePath(QStringLiteral("saved.") + ext);
            SaveOptionsPtr options = manager.GetNativeSaveOptions(saved, plane, metadata);
            ASSERT_TRUE(options);
            ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
            // the layered document through its reopening saved as a JPEG
            QString outside = saved;
            if (writer->FileFormatType() == ftNuvel) {
                PixelPlane back;
                shared_ptr<MetaData> again(new MetaData);
                ASSERT_TRUE(manager.LoadPlane(saved, back, again, nullptr, nullptr));
                outside = dir->filePath(QStringLiteral("reopened.jpg"));
                SaveOptionsPtr jpeg = manager.GetNativeSaveOptions(outside, back, again);
                ASSERT_TRUE(jpeg);
                ASSERT_TRUE(manager.Save(jpeg, nullptr)) << manager.LastErrorText().toStdString();
            }
            EXPECT_EQ(colorSpaceOf(outside), QLatin1String(stored));
            // The saved JPEG embeds the sRGB profile the program assumed,
            // which its reader takes as the registry's own: reopened and
            // saved again, the value stays.
            if (writer->FileFormatType() == ftJPEG) {
                PixelPlane back;
                shared_ptr<MetaData> again(new MetaData);
                ASSERT_TRUE(manager.LoadPlane(saved, back, again, nullptr, nullptr));
                const QString second = dir->filePath(QStringLiteral("second.jpg"));
                SaveOptionsPtr jpeg = manager.GetNativeSaveOptions(second, back, again);
                ASSERT_TRUE(jpeg);
                ASSERT_TRUE(manager.Save(jpeg, nullptr)) << manager.LastErrorText().toStdString();
                EXPECT_EQ(colorSpaceOf(second), QLatin1String(stored));
            }
        }
        EXPECT_GE(writers, 5);
    }
}

// YCbCrPositioning (IFD0) says where a JPEG's chroma samples lie: a fact of
// the coding of the file that was read, not of the photo. A JPEG save
// writes its own (1, centred, as libjpeg samples); the TIFF, PSD and PSB
// saves, whose pictures are RGB with no chroma samples, write none, and no
// save counts it as metadata left out (the camera's 2, co-sited, read by
// exiftool before and after).
TEST(CameraJpegMetadata, TheChromaSitingOfTheJpegReadIsNoMetadataOfThePhoto)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString photo = dir->filePath(QStringLiteral("cosited.jpg"));
    runTool(QString::fromLatin1(kConvert), {QStringLiteral("-size"), QStringLiteral("32x24"),
                                            QStringLiteral("gradient:red-blue"), photo});
    runTool(QString::fromLatin1(kExiftool), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                             QStringLiteral("-Make=Acme"), QStringLiteral("-YCbCrPositioning#=2"),
                                             photo});
    auto sitingOf = [](const QString& path) {
        return QString::fromUtf8(runTool(QString::fromLatin1(kExiftool), {QStringLiteral("-s3"), QStringLiteral("-n"),
                                                                          QStringLiteral("-IFD0:YCbCrPositioning"),
                                                                          path}))
            .trimmed();
    };
    ASSERT_EQ(sitingOf(photo), QStringLiteral("2"));
    RegisterImageFormats();
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(photo, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
    ASSERT_EQ(metadata->GetSection("/TMP/IFD0")->GetValue("YCbCrPositioning").toInt(), 2);
    int writers = 0;
    for (const FileFormatBase* writer : metadataWriters(manager)) {
        if (writer->FileFormatType() == ftNuvel)
            continue; // (the layered document keeps the metadata as read)
        ++writers;
        const QString ext = QLatin1String(writer->Extension());
        SCOPED_TRACE(ext.toStdString());
        const QString saved = dir->filePath(QStringLiteral("saved.") + ext);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(saved, plane, metadata);
        ASSERT_TRUE(options);
        EXPECT_FALSE(options->lostFeatures.testFlag(lfMetadataParts))
            << writer->MetadataLeftOut(metadata).join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(options->lostFeatures.testFlag(lfExif));
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        EXPECT_EQ(sitingOf(saved), writer->FileFormatType() == ftJPEG ? QStringLiteral("1") : QString());
    }
    EXPECT_GE(writers, 4); // JPEG, TIFF, PSD, PSB
}
