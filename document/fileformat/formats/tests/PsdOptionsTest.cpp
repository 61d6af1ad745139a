// Save options of PSD files read back: the profile option, the EXIF option,
// the resolution resource, 32-bit documents and masks at every depth.

#include "cmm/CIE.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "colorstorage/ProfileRegistry.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "Tools.h"

#include <QFile>

#include <cstring>
#include <memory>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// Builds an RGB profile from primaries and a gamma curve of its own and names it through the
// description tag. The tests recognise a profile by that name alone, so the string must stay the
// same as the one in ProfileOptionDecidesWhichProfileIsStored.
ProfilePtr wideProfileOptions()
{
    const CMM::sCIExyY white(0.3127f, 0.3290f, 1.0f);
    CMM::sCIExyYTriple primaries;
    primaries.Red = CMM::sCIExyY(0.64f, 0.33f, 1.0f);
    primaries.Green = CMM::sCIExyY(0.21f, 0.71f, 1.0f);
    primaries.Blue = CMM::sCIExyY(0.15f, 0.06f, 1.0f);
    CMM::cGammaTable curve;
    const float g = 2.2f;
    curve.Build(256, 1, &g);
    // One curve is repeated for red, green and blue, so the three channels share the gamma of 2.2.
    const CMM::cGammaTable curves[3] = {curve, curve, curve};
    ProfilePtr p = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    p->SetTag(CMM::icSigProfileDescriptionTag, QStringLiteral("Wide test primaries"));
    return p;
}

// Makes an RGB plane with alpha and no profile, filled sample by sample with a pattern that
// depends on column, row and channel, so that swapped channels or shifted rows show up in a
// comparison. Callers that need a profile attach it afterwards.
PlanePtr rgbPlaneOptions(ISize size, int type)
{
    PlanePtr plane(
        new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true), type, size, ProfilePtr()));
    const Channel order[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha};
    for (int c = 0; c < 4; ++c) {
        DataChannel* channel = plane.data()->channelWriteOnly(order[c]);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // Alpha is 255 everywhere; the colours wrap at 256. At x = 5, y = 3 in blue (c =
                // 2) the sum is 155 + 51 + 140 = 346, which gives 90.
                const unsigned v = c == 3 ? 255u : unsigned(x * 31 + y * 17 + c * 70) & 255;
                if (type == DataStorage::ChannelType_float) {
                    const float s = float(v) / 255.0f;
                    channel->fillRect(IRect(x, y, x + 1, y + 1), &s);
                } else if (type == DataStorage::ChannelType_u16) {
                    // Multiplying by 257 repeats the byte in both halves, and the XOR with the
                    // column then makes the low byte differ from the high one. With v = 135 and x
                    // = 1, 0x8787 becomes 0x8786. A path that kept just 8 bits would lose that
                    // difference. The XOR touches the four lowest bits, so the result stays within
                    // 16 bits.
                    const unsigned short s = static_cast<unsigned short>(v * 257 ^ (x & 15));
                    channel->fillRect(IRect(x, y, x + 1, y + 1), &s);
                } else {
                    const unsigned char s = static_cast<unsigned char>(v);
                    channel->fillRect(IRect(x, y, x + 1, y + 1), &s);
                }
            }
    }
    return plane;
}

// Saves one plane with its profile and metadata (no layers) into bytes.
QByteArray savePlaneOptions(const PixelPlane& plane, const shared_ptr<MetaData>& metadata, BaseCapsFlags used,
                            bool psb = false)
{
    FileFormatPSD psdFormat;
    FileFormatPSB psbFormat;
    // The reference binds to one of the two objects above without copying it, so a PSB format is
    // still used as a PSB through its base type.
    const FileFormatPSD& format = psb ? psbFormat : psdFormat;
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    // The calls build on each other: the features collected here go into the new options, the
    // caller's choice replaces the feature set, and finalizing and converting then work from that
    // choice. Setting usedFeatures after FinalizeSaveOptions would let the options be completed
    // for a different set.
    format.CollectFeatures(plane, plane.profile(), metadata, caps, lost);
    SaveOptionsPtr options =
        format.CreateNativeSaveOptions(DataStorage::csRGB, plane.colorChannelType(), plane.size(), caps, lost);
    options->usedFeatures = used;
    format.FinalizeSaveOptions(options, plane, plane.profile(), metadata);
    format.ConvertDataToCaps(options);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // The options hold a plain pointer to a local buffer, so Save has to run before this function
    // returns. The buffer writes straight into bytes, which is what the caller gets, even when
    // Save fails and the expectation is recorded.
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    return bytes;
}

// Everything one load yields. Until LoadPlane has succeeded, ok is false and the profile is null,
// so callers assert ok before they look at the rest.
struct ReadBackOptions {
    bool ok = false;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
};

// Takes the bytes by value because QBuffer needs a modifiable array, while the callers keep theirs
// const to hand the same bytes to exiftool afterwards.
ReadBackOptions readPlaneOptions(QByteArray bytes)
{
    ReadBackOptions r;
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    r.metadata.reset(new MetaData);
    r.ok = format.LoadPlane(&buffer, r.plane, r.profile, r.metadata, nullptr, nullptr);
    return r;
}

// Gives an empty string both for a null profile and for one without the tag, so a profile that got
// lost appears as a failed comparison and not as a crash.
QString descriptionOf(const ProfilePtr& profile)
{
    if (!profile)
        return QString();
    const auto text = profile->Tag<QString>(CMM::icSigProfileDescriptionTag);
    return text ? *text : QString();
}

// Opening for writing truncates, so the cases of a test can reuse one name. The file is closed
// when f goes out of scope, which flushes it before the returned path reaches an external tool.
QString writeFileOptions(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

// Saves the same plane under three feature sets. With bcProfile the plane's own profile is
// expected back; without it the default RGB profile is, and the bcExif case shows that some other
// flag being set does not bring the plane's profile in.
TEST(PsdOptions, ProfileOptionDecidesWhichProfileIsStored)
{
    PlanePtr plane = rgbPlaneOptions(ISize(6, 4), DataStorage::ChannelType_u8);
    plane.data()->setProfile(wideProfileOptions());
    const QString standard =
        descriptionOf(DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB));
    // If the default profile had the same description, the cases below could not tell the two
    // apart.
    ASSERT_NE(QStringLiteral("Wide test primaries"), standard);
    struct Case {
        BaseCapsFlags used;
        QString description;
    } cases[] = {
        {BaseCapsFlags(bcProfile), QStringLiteral("Wide test primaries")},
        {BaseCapsFlags(), standard},
        {BaseCapsFlags(bcExif), standard},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.used));
        const QByteArray bytes = savePlaneOptions(*plane, shared_ptr<MetaData>(), c.used);
        const ReadBackOptions back = readPlaneOptions(bytes);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(c.description, descriptionOf(back.profile));
        // Without exiftool the case ends here, with the read back already checked. Where it is
        // present it adds something for the cases without bcProfile: it reads the description from
        // the file itself, so a default profile supplied by the loader would not be enough.
        if (!toolsPresent({kExiftool}))
            continue;
        bool ok = false;
        // With -s3 exiftool prints the bare value, so trimming the line end leaves just the
        // description.
        const QByteArray tag = runTool(kExiftool, {"-s3", "-ICC_Profile:ProfileDescription",
                                                   writeFileOptions(*dir, "profile.psd", bytes)},
                                       &ok);
        EXPECT_EQ(c.description, QString::fromUtf8(tag.trimmed()));
    }
}

// Checks that the resolution survives with and without the EXIF option, while the camera fields
// come back just when bcExif is used. The first case has different values for x and y, so swapped
// axes would fail.
TEST(PsdOptions, ExifOptionAndResolutionAreWrittenAndReadBack)
{
    PlanePtr plane = rgbPlaneOptions(ISize(5, 3), DataStorage::ChannelType_u8);
    struct Case {
        const char* name;
        double x, y;
        unsigned unit; // 2 inch, 3 centimetre
        bool exif;
        const char* exiftoolX; // what exiftool shows: always pixels per inch
        const char* exiftoolUnit;
    } cases[] = {
        {"300 by 150 per inch", 300, 150, 2, true, "300", "inches"},
        {"100 per centimetre", 100, 100, 3, true, "254", "cm"},
        {"72.5 per inch without EXIF", 72.5, 72.5, 2, false, "72.5", "inches"},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<MetaData> metadata(new MetaData);
        metadata->rwGetSection("/STD")->SetValue("XResolution", c.x);
        metadata->rwGetSection("/STD")->SetValue("YResolution", c.y);
        metadata->rwGetSection("/STD")->SetValue("ResolutionUnit", c.unit);
        // These fields stand for the EXIF part of the metadata. They are set in every case, so
        // their absence after loading is due to the option and not to the input.
        metadata->rwGetSection("/TMP/IFD0")->SetValue("Make", QStringLiteral("Acme"));
        metadata->rwGetSection("/TMP/IFD0")->SetValue("Model", QStringLiteral("Box 7"));
        metadata->rwGetSection("/EXIF")->SetValue("FNumber", 4.0);
        const BaseCapsFlags used = c.exif ? BaseCapsFlags(bcExif | bcProfile) : BaseCapsFlags(bcProfile);
        const QByteArray bytes = savePlaneOptions(*plane, metadata, used);
        const ReadBackOptions back = readPlaneOptions(bytes);
        ASSERT_TRUE(back.ok);
        const auto std = back.metadata->GetSection("/STD");
        ASSERT_TRUE(std);
        // The tolerance leaves room for rounding when a resolution is converted between units and
        // stored with limited precision.
        EXPECT_NEAR(c.x, std->GetValue("XResolution").toDouble(), 1e-3);
        EXPECT_NEAR(c.y, std->GetValue("YResolution").toDouble(), 1e-3);
        EXPECT_EQ(c.unit, std->GetValue("ResolutionUnit").toUInt());
        const auto ifd0 = back.metadata->GetSection("/TMP/IFD0");
        const auto exif = back.metadata->GetSection("/EXIF");
        if (c.exif) {
            ASSERT_TRUE(ifd0);
            EXPECT_EQ(QStringLiteral("Acme"), ifd0->GetValue("Make").toString());
            EXPECT_EQ(QStringLiteral("Box 7"), ifd0->GetValue("Model").toString());
            ASSERT_TRUE(exif);
            EXPECT_DOUBLE_EQ(4.0, exif->GetValue("FNumber").toDouble());
        } else {
            // A section that is missing and a section without the value both count as absent.
            EXPECT_FALSE(ifd0 && ifd0->GetValue("Make").isValid());
            EXPECT_FALSE(exif && exif->GetValue("FNumber").isValid());
        }
        if (!toolsPresent({kExiftool}))
            continue;
        bool ok = false;
        // The group prefixes tie each tag to its place in the file: the resolution has to come
        // from the Photoshop resources, so a copy in the EXIF data cannot satisfy the check.
        const QByteArray tags =
            runTool(kExiftool, {"-s", "-Photoshop:XResolution", "-Photoshop:DisplayedUnitsX", "-IFD0:Make",
                                "-ExifIFD:FNumber", writeFileOptions(*dir, "exif.psd", bytes)},
                    &ok);
        ASSERT_TRUE(ok);
        // The padding is exiftool's column layout and has to match exactly. The closing line break
        // pins the whole number, so 254.01 would not pass for 254.
        EXPECT_TRUE(tags.contains(QByteArray("XResolution                     : ") + c.exiftoolX + "\n"))
            << tags.toStdString();
        EXPECT_TRUE(tags.contains(QByteArray("DisplayedUnitsX                 : ") + c.exiftoolUnit))
            << tags.toStdString();
        // Comparing with c.exif checks both directions: the line must be there with the option and
        // must not be there without it.
        EXPECT_EQ(c.exif, tags.contains("Make                            : Acme")) << tags.toStdString();
        EXPECT_EQ(c.exif, tags.contains("FNumber                         : 4.0")) << tags.toStdString();
    }
}

// Saves a float plane as PSD and as PSB, checks the header bytes that tell the variants and depth
// apart, and then compares the colour samples exactly, without a tolerance. Alpha is left out of
// that comparison.
TEST(PsdOptions, ThirtyTwoBitPlaneComesBack)
{
    PlanePtr plane = rgbPlaneOptions(ISize(7, 5), DataStorage::ChannelType_float);
    for (bool psb : {false, true}) {
        SCOPED_TRACE(psb);
        const QByteArray bytes = savePlaneOptions(*plane, shared_ptr<MetaData>(), BaseCapsFlags(bcProfile), psb);
        // The header takes 26 bytes; asserting the size first keeps the two indexed reads below in
        // range.
        ASSERT_GE(bytes.size(), 26);
        // The version is a big-endian 16-bit number at offset 4, so byte 5 is its low half: 1 for
        // PSD, 2 for PSB. The depth at offset 22 is read through byte 23 in the same way.
        EXPECT_EQ(psb ? 2 : 1, int(bytes[5]));
        EXPECT_EQ(32, int(bytes[23])); // depth
        const ReadBackOptions back = readPlaneOptions(bytes);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(DataStorage::ChannelType_float, back.plane.colorChannelType());
        const std::vector<Channel> rgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        EXPECT_EQ(samples(*plane, rgb, 4), samples(back.plane, rgb, 4));
    }
}

// Masks keep the depth of the document: a 16-bit mask whose low byte
// carries information, and a float mask, come back sample for sample.
TEST(PsdOptions, MasksKeepTheirDepth)
{
    for (int type : {DataStorage::ChannelType_u8, DataStorage::ChannelType_u16, DataStorage::ChannelType_float}) {
        SCOPED_TRACE(type);
        const ISize size(8, 6);
        shared_ptr<DocumentData> doc(new DocumentData);
        doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
        doc->SetChannelType(type);
        doc->SetSize(size);
        shared_ptr<RasterLayer> layer(new RasterLayer);
        layer->SetName("Masked");
        // Narrower than the canvas, so that it is a layer of its own and not
        // a background.
        layer->SetPlane(rgbPlaneOptions(ISize(size.width - 1, size.height), type));
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        layer->SetBlendChannels(doc->ChannelSet());
        // The mask covers the whole canvas, one column more than the layer it belongs to. The
        // loops fill columns 2 to 6 of rows 1 to 4; the border keeps what the channel was created
        // with and is compared as well.
        ChannelPtr mask(new DataChannel(size, type));
        for (int y = 1; y < 5; ++y)
            for (int x = 2; x < 7; ++x) {
                // At x = 2, y = 1 this gives 0x5E25: stored as is in 16 bits, as 24101 / 65535 in
                // float, and as 0x5E | 1 = 0x5F in 8 bits. Setting the lowest bit keeps every
                // filled sample above zero. The largest sum, at x = 6, y = 4, is 64366, so nothing
                // wraps.
                const unsigned v = unsigned(0x1234 + 0x2345 * x + 0x0567 * y) & 0xffff;
                if (type == DataStorage::ChannelType_u16) {
                    const unsigned short s = static_cast<unsigned short>(v | 1);
                    mask.data()->fillRect(IRect(x, y, x + 1, y + 1), &s);
                } else if (type == DataStorage::ChannelType_float) {
                    const float s = float(v | 1) / 65535.0f;
                    mask.data()->fillRect(IRect(x, y, x + 1, y + 1), &s);
                } else {
                    const unsigned char s = static_cast<unsigned char>((v >> 8) | 1);
                    mask.data()->fillRect(IRect(x, y, x + 1, y + 1), &s);
                }
            }
        layer->SetMask(mask);
        shared_ptr<Layer> added = layer;
        doc->internalAddLayer(added, 0, 0, imBefore);
        // A second layer: a document of one layer is saved without layers.
        shared_ptr<RasterLayer> top(new RasterLayer);
        top->SetName("Top");
        top->SetPlane(rgbPlaneOptions(ISize(2, 2), type));
        top->SetOffset(IPoint(1, 1));
        top->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        top->SetBlendChannels(doc->ChannelSet());
        added = top;
        // Added at the same position as the first layer and before it, so Top ends up at index 0
        // and Masked at index 1, where the checks below look for it.
        doc->internalAddLayer(added, 0, 0, imBefore);
        snapshots_t snapshots;
        snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});

        PlanePtr merged = rgbPlaneOptions(size, type);
        FileFormatPSD format;
        BaseCapsFlags caps;
        LostFeaturesFlags lost;
        format.CollectFeatures(snapshots, *merged, caps, lost);
        SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, type, size, caps, lost);
        // bcLayers has to be in the set, since the mask belongs to a layer and the merged picture
        // does not carry it.
        options->usedFeatures = BaseCapsFlags(bcLayers | bcProfile);
        format.FinalizeSaveOptions(options, snapshots, *merged);
        format.ConvertDataToCaps(options);
        QByteArray bytes;
        {
            // The writing buffer lives in its own scope, so it is gone before a second buffer
            // reads the same array from the start.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadWrite);
            options->device = &buffer;
            ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
        }

        QBuffer buffer(&bytes);
        snapshots_t back;
        ASSERT_TRUE(format.LoadData(&buffer, back, nullptr)) << format.ErrorText().toStdString();
        const auto& children = back.snapshots.front().document->Root()->Children();
        ASSERT_EQ(2u, children.size());
        EXPECT_EQ(QStringLiteral("Masked"), children[1]->Name());
        const ChannelPtr& read = children[1]->Mask();
        EXPECT_TRUE(read);
        // Moves on to the next depth instead of leaving the test, so one lost mask does not hide
        // the results of the other types.
        if (!read)
            continue;
        EXPECT_EQ(type, read->type());
        // The mask may come back with its own origin. Shifting the canvas rectangle by the negated
        // offset puts both reads in canvas coordinates: with an offset of (2, 1), canvas point (2,
        // 1) is read at (0, 0) of the mask.
        const IPoint offset = children[1]->MaskOffset();
        const int bytesPerSample = int(mask->bytesPerSample());
        std::vector<std::uint8_t> want(std::size_t(size.width * size.height * bytesPerSample));
        // Filled with 0xab, not zero, so samples that were never read do not pass for empty mask.
        std::vector<std::uint8_t> got(want.size(), 0xab);
        getData(*mask, mask->rect(), want.data(), unsigned(size.width * bytesPerSample));
        // Both arrays are sized for the original sample width. If the loaded mask has another
        // width the read is skipped, and the untouched filler makes the comparison fail.
        if (read->bytesPerSample() == mask->bytesPerSample())
            getData(*read, mask->rect().translated(-offset.x, -offset.y), got.data(),
                    unsigned(size.width * bytesPerSample));
        EXPECT_EQ(want, got);
    }
}
