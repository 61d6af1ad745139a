#include "document/fileformat/formats/dng/FileFormatDng.h"

#include "document/fileformat/FileProfile.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/DngTags.h"
#include "document/fileformat/formats/camera/Signature.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/ChannelSet.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatDng::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    try {
        TagsFileStruct tags(device);
        tags.Seek(0);
        const unsigned short order = tags.ReadFormat();
        if (order == 0x4949 || order == 0x4D4D) {
            if (tags.ReadWord() == 42) {
                const unsigned offset = tags.ReadLong();
                if (tags.Seek(offset)) {
                    const unsigned n = tags.ReadWord();
                    for (unsigned i = 0; i < n; ++i) {
                        if (tags.ReadWord() == DngTags::DNGVersion.number) {
                            tags.Seek(0);
                            return true;
                        }
                        if (!tags.Skip(10))
                            break;
                    }
                }
            }
        }
    } catch (...) {
        // a read past the end: not a DNG
    }
    // A file named as a DNG file whose first directory lies past its end or
    // runs past it before its DNGVersion entry (cut inside IFD0): the
    // reader's to refuse naming the directory that lies past the end.
    device->seek(0);
    if (CameraRaw::FirstDirectoryPastEnd(*this, device))
        return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatDng::open(DngFileStruct& dng, PContainerNode& root) const
{
    if (!dng.ReadMetaData(root)) {
        SetError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
        return false;
    }
    return true;
}

namespace {

// The finished picture's size before it is developed: the active area at
// the pixel aspect (rounded as the scaling rounds it), width and height
// exchanged for the orientations that turn by 90 degrees.
Detail::SizeT<int> developedSize(const DngFileStruct& dng)
{
    int w = int(float(dng.RawWidth) * dng.DefaultScaleH + 0.5f);
    int h = int(float(dng.RawHeight) * dng.DefaultScaleV + 0.5f);
    if (dng.Orientation >= 5)
        std::swap(w, h);
    return Detail::SizeT<int>(w, h);
}

// The named child container of `parent`, attached when it was not there.
PContainerNode attached(PContainerNode parent, const QByteArray& name)
{
    PContainerNode c = parent.GetSubContainer(name);
    if (c.IsEmpty()) {
        c.SetName(name);
        parent.AddNode(c);
    }
    return c;
}

// "/TMP/FileHints" "FileFormat" and the "/STD" resolution and size.
void writeEntries(PContainerNode& root, const DngFileStruct& dng, unsigned width, unsigned height)
{
    attached(attached(root, "TMP"), "FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("DNG")));
    PContainerNode std = attached(root, "STD");
    std.AddNode(PDataNode("XResolution", dng.XResolution));
    std.AddNode(PDataNode("YResolution", dng.YResolution));
    std.AddNode(PDataNode("ResolutionUnit", int(dng.ResolutionUnit)));
    std.AddNode(PDataNode("Width", width));
    std.AddNode(PDataNode("Height", height));
}

void share(ProgressData* progress, double weight)
{
    if (progress)
        progress->setComplexity(weight);
}

// Closes the development's progress scope on every way out.
class ProgressScope {
public:
    explicit ProgressScope(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->startIsolation();
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressData* m_progress;
};

} // namespace

void FileFormatDng::readLinear(DngFileStruct& dng, PixelPlane& plane, ProgressData* progress, bool shares)
{
    // The read's share of the development: most of it for linear and grey
    // images, which have no demosaic.
    if (shares)
        share(progress, dng.MosaicType == 0 ? 0.91 : 0.41);
    dng.ReadImage(plane, progress);
    if (shares)
        share(progress, 0.03);
    dng.Linearize(plane, progress);
    dng.ApplyOpcodeList(plane, dng.OpcodeList2, dng.MosaicType != 0);
    dng.FindWhiteLevel(plane);
    dng.PreTransform();
}

void FileFormatDng::DevelopLinear(DngFileStruct& dng, PixelPlane& work, ProgressData* progress)
{
    develop(dng, work, false, progress, false);
}

bool FileFormatDng::develop(DngFileStruct& dng, PixelPlane& work, bool toneCurve, ProgressData* progress, bool shares)
{
    if (dng.MosaicType == 5 && dng.OpcodeList2.empty()) {
        // The colour transform and the tone curve join the demosaic's pass
        // when only the turn lies between (it moves pixels, whatever their
        // values); false from that pass leaves DevelopMosaic's plane.
        if (toneCurve && dng.OpcodeList3.empty() && dng.DefaultScaleH == 1.0f && dng.DefaultScaleV == 1.0f) {
            if (dng.DevelopMosaicFinished(work, progress, shares)) {
                CameraSensor::Rotate(work, dng.Orientation);
                return true;
            }
        } else {
            dng.DevelopMosaic(work, progress, shares);
        }
    } else {
        // (An opcode list between linearization and white balance leaves
        // the fused path.)
        readLinear(dng, work, progress, shares);
        if (!dng.NoColorMatrix) {
            if (shares)
                share(progress, 0.03);
            CameraSensor::SetWhiteBalance(work, dng.WhiteBalance, progress);
        }
        if (shares && dng.MosaicType != 0)
            share(progress, dng.MosaicType == 2 || dng.MosaicType == 3 ? 0.24 : 0.47);
        if (dng.MosaicType == 5)
            CameraSensor::DeMosaic(work, dng.CFAPattern, progress);
        else if (dng.MosaicType == 1)
            CameraSensor::GCMYDeMosaic(work, dng.CFAPattern, progress);
        else if (dng.MosaicType == 2)
            CameraSensor::FujiDeMosaic(work, dng.CFAPattern, progress);
        else if (dng.MosaicType == 3)
            CameraSensor::FujiDeMosaicEXR(work, dng.CFAPattern, progress);
        else if (dng.MosaicType == 4)
            CameraSensor::FujiDeMosaic6x6(work, dng.CFAPattern, progress);
    }
    if (dng.MosaicType != 0)
        dng.ApplyOpcodeList(work, dng.OpcodeList3, false);
    // Staggered sites and two samples per pixel: the diagonal sites turn
    // onto square pixels (the pixel aspect the reader set).
    if (dng.MosaicType == 2 || dng.MosaicType == 3) {
        if (shares)
            share(progress, 0.23);
        CameraSensor::Turn45(work, progress);
    } else if (dng.DefaultScaleH != 1.0f || dng.DefaultScaleV != 1.0f)
        CameraSensor::AdjustToScale(work, dng.DefaultScaleH, dng.DefaultScaleV);
    CameraSensor::Rotate(work, dng.Orientation);
    dng.Transform(work);
    return false;
}

bool FileFormatDng::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                              QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        try {
            return developPlane(device, plane, profile, metadata, preview, progress);
        } catch (const FileFormatError&) {
            throw;
        } catch (const std::exception&) {
            // An allocation that failed, a matrix that cannot be inverted:
            // the file's values cannot be developed.
            throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
        }
    });
}

bool FileFormatDng::developPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                                 shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    DngFileStruct dng(device);
    PContainerNode root;
    if (!open(dng, root))
        return false;
    const ProgressScope scope(progress);
    PixelPlane work;
    // Asked to keep the linear picture for a later development, the
    // development stops before the tone curve (the fused pass that ends
    // with it holds no linear picture) and a copy (sharing its tiles
    // until the tone curve changes them) with opaque float alpha goes
    // into the metadata.
    const bool keep = LoadingCapabilities().testFlag(lcRawProcessing) && metadata;
    const bool toned = develop(dng, work, !keep, progress, true);
    // Every development input the file holds that could not be used.
    for (const QString& unusable : dng.UnusableInputs)
        AddLoadWarning(unusable);
    // Values the format allows that make a picture of little but white,
    // black or one colour: said, the picture stands. A baseline exposure
    // beyond 4 EV (a factor of 16; cameras write up to about 2.5) leaves
    // little between black and white.
    if (std::fabs(dng.BaselineExposure) > 4.0)
        AddLoadWarning(QCoreApplication::translate(
                           "FileFormat",
                           "The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.")
                           .arg(dng.BaselineExposure));
    // Levels that leave a sliver of the samples between black and white:
    // fewer than 16 levels (a white level of 1 among them, or a black
    // level just below the white level), or less than an eighth of the
    // levels the data reaches above the black level (a white level of 200
    // over samples that reach 4000: seven eighths of what they span and
    // more come out white). Data that stays within the white level says
    // nothing, in whatever samples it is stored (8-bit data in 16-bit
    // samples); the white level of a camera is where its samples end.
    if (dng.UsableLevels < 16)
        AddLoadWarning(QCoreApplication::translate("FileFormat",
                                                   "Only %1 of the %2 sample levels lie between the black and the white "
                                                   "level: the picture may come out nearly white or black.")
                           .arg(dng.UsableLevels)
                           .arg(dng.SampleCeiling));
    else if (dng.DataReach > dng.HighestBlack &&
             std::uint64_t(dng.UsableLevels) * 8 < std::uint64_t(dng.DataReach - dng.HighestBlack))
        AddLoadWarning(QCoreApplication::translate("FileFormat",
                                                   "Only %1 of the %2 sample levels lie between the black and the white "
                                                   "level: the picture may come out nearly white or black.")
                           .arg(dng.UsableLevels)
                           .arg(dng.DataReach));
    // A white point beyond the lights there are (1700 to 50000 K, a tint
    // within 150: the range of raw converters' white balance); apart from
    // it, a white balance that leaves a colour plane almost no light (less
    // than a thousandth of the brightest plane's).
    if (dng.ColorTempAsShot < 1700 || dng.ColorTempAsShot > 50000 || std::abs(int(dng.TintAsShot)) > 150)
        AddLoadWarning(QCoreApplication::translate(
                           "FileFormat",
                           "The white point (%1 K, tint %2) lies outside the range of lights: the picture may come "
                           "out in one colour.")
                           .arg(dng.ColorTempAsShot)
                           .arg(dng.TintAsShot));
    else if (dng.WhiteBalanceHeld)
        AddLoadWarning(QCoreApplication::translate("FileFormat",
                                                   "The white balance leaves a colour plane almost no light: the "
                                                   "picture may come out in one colour."));
    // A linearization table that maps all the sensor's values to one level
    // (one of one entry, say) leaves one colour, whatever the colour tags.
    if (dng.TableFlattens)
        AddLoadWarning(QCoreApplication::translate("FileFormat",
                                                   "The linearization table maps every sample to one level: the "
                                                   "picture comes out in one colour."));
    bool kept = false;
    if (keep) {
        PixelPlane linear = work;
        if (!linear.hasChannel(DataStorage::chAlpha))
            linear.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_float);
        const float one = 1.0f;
        linear.channelWriteOnly(DataStorage::chAlpha)->fillRect(linear.rect(), &one);
        kept = KeepRawPlane(metadata, linear);
    }
    // Alpha joins after the tone curve, opaque (a float channel of ones
    // before it would only cost memory).
    if (work.hasChannel(DataStorage::chAlpha))
        work.dropChannel(DataStorage::chAlpha);
    if (!toned) {
        share(progress, 0.03);
        CameraSensor::SetToneCurve(work, dng.ToneCurve, progress);
    }
    work.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
    const unsigned short opaque = 65535;
    work.channelWriteOnly(DataStorage::chAlpha)->fillRect(work.rect(), &opaque);
    dng.RawWidth = unsigned(work.width());
    dng.RawHeight = unsigned(work.height());
    writeEntries(root, dng, dng.RawWidth, dng.RawHeight);
    // Samples decoded beyond their depth (a damaged compressed stream,
    // decoded on): developed as read, and said.
    if (dng.CorruptSamples > 0)
        attached(attached(root, "TMP"), "FileHints")
            .AddNode(PDataNode(kCorruptData,
                               QCoreApplication::translate("FileFormat",
                                                           "The image data is corrupt (samples beyond their %1 bits: %2)")
                                   .arg(dng.CorruptDepth)
                                   .arg(qulonglong(dng.CorruptSamples))));
    dng.SetRawMetaData(root, kept);
    ImageInfoStruct info;
    info.colorModel = 2;
    profile = ImageProfile(info);
    if (preview)
        loadPreview(device, *preview);
    if (metadata)
        NodeContainerToMetaData(metadata, root);
    CheckMonotone(work);
    // A picture of one colour from sensor data that varies as stored,
    // where none of the values above accounts for it: the colour tags
    // collapse every colour into one (a matrix entry many times its size,
    // say), or the levels take every sample to one (blacks or a table).
    if (LoadWarnings().isEmpty()) {
        const QString oneColour = dng.OneColourWarning(work);
        if (!oneColour.isEmpty())
            AddLoadWarning(oneColour);
    }
    plane.swap(work);
    return true;
}

void FileFormatDng::loadPreview(QIODevice* device, QImage& preview)
{
    // Only a preview stored in the file; one that cannot be read leaves the
    // image as it was, and the development stands.
    try {
        device->seek(0);
        TiffFileStruct tiff(device);
        PContainerNode tree;
        PixelPlane small;
        if (!tiff.ReadMetaData(tree) || !tiff.LoadThumbnail(tree, small, 1, RawThumbnailSize, nullptr))
            return;
        if (!small.profile()) {
            ImageInfoStruct info;
            info.colorModel = 2;
            small.setProfile(ImageProfile(info));
        }
        QImage image;
        if (DataStorage::ThumbnailToQImage(image, small, int(RawThumbnailSize)))
            preview = image;
    } catch (const FileFormatError&) {
    }
}

bool FileFormatDng::ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                                ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadRawData", true, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        PixelPlane work;
        readLinear(dng, work, progress, false);
        writeEntries(root, dng, dng.RawWidth, dng.RawHeight);
        dng.SetRawMetaData(root, true);
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        plane.swap(work);
        return true;
    });
}

bool FileFormatDng::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        const Detail::SizeT<int> size = developedSize(dng);
        writeEntries(root, dng, unsigned(size.width), unsigned(size.height));
        dng.SetRawMetaData(root, false);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

namespace {

// Embedded reduced images (previews) of the tree, with their sizes.
std::list<TagsFileStruct::ImageData_t> previews(TagsFileStruct& tags, PContainerNode& root)
{
    std::list<TagsFileStruct::ImageData_t> list;
    for (const TagsFileStruct::ImageData_t& image : tags.GetImageDataList(root))
        if ((image.subfileType & 1) && image.width > 0 && image.height > 0 && image.width <= 8192 &&
            image.height <= 8192)
            list.push_back(image);
    return list;
}

} // namespace

std::list<Detail::SizeT<int>> FileFormatDng::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        const bool turned = dng.Orientation >= 5;
        // The half-size development first, at the file's pixel aspect, then
        // the embedded previews. Staggered and two-sample sites (whose
        // scale is the full development's turn, which the reduced one does
        // not make) give four sites across to a pixel, unscaled.
        const bool diagonal = dng.MosaicType == 2 || dng.MosaicType == 3;
        const int w = diagonal ? int(dng.RawWidth / 4) : int(float(dng.RawWidth) * dng.DefaultScaleH + 0.5f) / 2;
        const int h = diagonal ? int(dng.RawHeight / 2) : int(float(dng.RawHeight) * dng.DefaultScaleV + 0.5f) / 2;
        sizes.push_back(turned ? Detail::SizeT<int>(h, w) : Detail::SizeT<int>(w, h));
        for (const TagsFileStruct::ImageData_t& image : previews(dng, root)) {
            const int pw = int(image.width), ph = int(image.height);
            sizes.push_back(turned ? Detail::SizeT<int>(ph, pw) : Detail::SizeT<int>(pw, ph));
        }
        return true;
    });
    return sizes;
}

bool FileFormatDng::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        PContainerNode root;
        PixelPlane plane;
        bool embedded = false;
        {
            DngFileStruct dng(device);
            if (!open(dng, root))
                return false;
            for (const TagsFileStruct::ImageData_t& preview : previews(dng, root))
                embedded = embedded || std::max(preview.width, preview.height) >= size;
            if (!embedded) {
                dng.DevelopReduced(plane, progress);
            }
        }
        if (embedded) {
            device->seek(0);
            TiffFileStruct tiff(device);
            PContainerNode tree;
            if (!tiff.ReadMetaData(tree) || !tiff.LoadThumbnail(tree, plane, 1, size, progress))
                return false;
        }
        if (!plane.profile()) {
            ImageInfoStruct info;
            info.colorModel = 2;
            plane.setProfile(ImageProfile(info));
        }
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

bool FileFormatDng::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        const Detail::SizeT<int> size = developedSize(dng);
        info.width = size.width;
        info.height = size.height;
        info.bitsPerSample = int(dng.BitsPerSample);
        info.samplesPerPixel = 1;
        info.colorModel = 2;
        return size.width > 0 && size.height > 0;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
