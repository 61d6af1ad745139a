#pragma once
// The loading entries shared by the camera RAW formats whose file structure
// is a TIFF tag engine with a CameraSensor record (Sony ARW, Olympus ORF,
// Pentax PEF, Fujifilm RAF, Panasonic RW2, Samsung SRW): one
// developed-loading pipeline, one sensor-data load, and the metadata,
// image-information and thumbnail drivers. The format classes derive from
// CameraRawFormat<Struct> and give only their identity (CanLoadFile,
// extension, filter text, type, capabilities, the "/TMP/FileHints" tag).
//
// What the pipeline asks of a file structure `Struct` (constructed on the
// caller's device; every member may throw FileFormatError):
//   void Open();                        after construction, before parsing
//                                       (RAF: the header offsets)
//   bool ReadMetaData(PContainerNode);  the tree and the sensor record;
//                                       false: not a file the reader takes
//   void SetCodec();                    the row codec of the sensor data
//   void ReadSensorPlane(PixelPlane&, ProgressData*);
//                                       the 16-bit mosaic of the active area
//                                       (RAF: by sensor layout), with
//                                       BlackLevel (when the file gave
//                                       none) and AutoNeutral
//   void SetMatrix();                   ColorMatrix1 and ColorMatrix2
//   void DemosaicPlane(PixelPlane&, ProgressData*, const Weigh&);
//                                       every colour at every pixel, upright
//                                       for diagonal layouts; calls weigh(w)
//                                       before each of its operations
//   bool PlainDemosaic() const;         DemosaicPlane is DeMosaic(plane,
//                                       CFAPattern) and nothing else
//   void ReportedSize(unsigned& w, unsigned& h) const;
//                                       the size LoadMetaInfo reports; w and
//                                       h arrive holding Width and Height
//   bool GetImageInfo(ImageInfoStruct&);
//   std::list<SizeT<int>> GetSizesOfImages(PContainerNode);
//   bool LoadThumbnail(PContainerNode, PixelPlane&, unsigned, ProgressData*);
// and the fields Width, Height (CameraSensor's, or the structure's own),
// XResolution, YResolution, ResolutionUnit next to the CameraSensor record.
// A structure may also develop while it decodes, with no sensor plane:
//   void DevelopSensor(PixelPlane&, bool finish, ProgressData*, const Weigh&);
//                                       reading, linearization, the matrices
//                                       (SetMatrix, PreTransform), white
//                                       balance and the plain demosaic into
//                                       a float RGB plane (no alpha), or,
//                                       with `finish`, on to the colour
//                                       transform and the tone curve into a
//                                       16-bit RGB plane; not turned; the
//                                       same arithmetic as the steps, the
//                                       same progress shares
// and then LoadPlane takes that way (ARW).
//
// Developed loading: identification, structure, Open, ReadMetaData,
// SetCodec, sensor plane (weight 0.44 of the caller's progress), the
// levels once every black is known (CheckLevels) and each site's own black
// off its samples (TakeSiteBlacks), identity linearization table and
// default tone curve, linearization (0.03), the
// model's matrices and the as-shot white point, white balance (0.03),
// demosaicing (the structure's weights), orientation, colour transform to
// linear RGB with sRGB primaries, opaque alpha, the float image kept in
// "/TMP/FILTER_Raw" "rawData" when the loading capabilities ask for it,
// tone curve (0.03), "/TMP/FileHints", "/STD" and "/TMP/FILTER_Raw", the
// default sRGB profile, the preview (160 pixels) and the uniform tiles;
// when nothing else was said, the warning of a picture of one colour from
// sensor data that varies as stored (OneColourWarning).
// Where the structure's demosaic is the plain one and no float image is
// kept, the steps from linearization to the tone curve run fused with the
// same arithmetic (DevelopMosaicFinished, weight 0.53 after the 0.44 and
// 0.03): the demosaic reads the 16-bit samples through one table per
// colour (linearization and white balance) and each band it makes is
// finished (colour transform, tone curve) into a 16-bit RGB plane, which
// is then turned; no float plane is made.
//
// Failures: a device that is not of the format answers false with the
// identification's message; a file the structure's ReadMetaData does not
// take answers false with "Damaged file!" (never without a reason); every
// exception becomes the format's error text (LoadPlane and LoadRawData
// also log it). A preview that cannot be decoded leaves the preview as it
// was; the developed image still loads.

#include "document/fileformat/raw/RawPlaneVariant.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/raw/CameraSensor.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/ChannelSet.h"

#include <QMetaType>

#include <functional>
#include <type_traits>
#include <utility>


namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace CameraRaw {

// The progress share of the next operation (nothing without progress).
using Weigh = std::function<void(double)>;

// "/TMP/FileHints" "FileFormat" and "/STD" resolution and size, into the tree.
void PutFileHints(PContainerNode& root, const char* tag, double xResolution, double yResolution,
                  unsigned resolutionUnit, unsigned width, unsigned height);
// Stores a copy of the float plane as "/TMP/FILTER_Raw" "rawData".
void StoreRawData(shared_ptr<MetaData>& metadata, const PixelPlane& plane);
// Sets every alpha sample of a float plane to 1.0.
void FillAlpha(PixelPlane& plane);
// Adds a 16-bit alpha channel of 65535 to a 16-bit plane.
void AddOpaqueAlpha(PixelPlane& plane);
// The default profile of RGB ("*sRGB").
ProfilePtr DefaultRgbProfile();
// "/TMP/FileHints" "CorruptData" for `count` samples decoded beyond their
// `depth` bits (a damaged stream, decoded on); nothing for none.
void PutCorruptData(PContainerNode& root, std::uint64_t count, int depth);

// Opens a nested progress scope over `progress` (when there is one) and
// closes it on every path.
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
    void weigh(double share) const
    {
        if (m_progress)
            m_progress->setComplexity(share);
    }

private:
    ProgressData* m_progress;
};

// "Damaged file!" (translated): the refusal of a file of the format whose
// structure the reader does not take.
QString NotReadableText();

// Whether a structure counts the samples it decoded beyond their depth
// (CorruptSamples(), CorruptDepth()), which are then said.
template <class S, class = void> struct CountsCorruptSamples : std::false_type {};
template <class S>
struct CountsCorruptSamples<S, std::void_t<decltype(std::declval<const S&>().CorruptSamples())>>
    : std::true_type {};

// Whether a structure develops while it decodes (DevelopSensor).
template <class S, class = void> struct DevelopsWhileReading : std::false_type {};
template <class S>
struct DevelopsWhileReading<S, std::void_t<decltype(std::declval<S&>().DevelopSensor(
                                   std::declval<PixelPlane&>(), true, std::declval<ProgressData*>(),
                                   std::declval<const Weigh&>()))>> : std::true_type {};

// The members of the pipeline that a structure of a plain Bayer sensor
// whose readers give the active area (fields ActiveWidth, ActiveHeight)
// shares: nothing to open, the plain demosaic (weight 0.47) and the active
// size turned for orientations 5 and above. A structure takes them by
// deriving from BayerArea<itself>.
template <class Self> class BayerArea {
public:
    void Open() {}
    void DemosaicPlane(PixelPlane& plane, ProgressData* progress, const Weigh& weigh)
    {
        weigh(0.47);
        CameraSensor::DeMosaic(plane, static_cast<Self&>(*this).CFAPattern, progress);
    }
    bool PlainDemosaic() const { return true; }
    void ReportedSize(unsigned& w, unsigned& h) const
    {
        const Self& s = static_cast<const Self&>(*this);
        w = s.Orientation >= 5 ? s.ActiveHeight : s.ActiveWidth;
        h = s.Orientation >= 5 ? s.ActiveWidth : s.ActiveHeight;
    }
};

} // namespace CameraRaw

template <class Struct> class CameraRawFormat : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace, ChannelType, const Detail::SizeT<int>&, BaseCapsFlags,
                                           LostFeaturesFlags) const override
    {
        return SaveOptionsPtr();
    }
    SaveOptionsPtr CreateSaveOptions(ColorSpace, ChannelType, const Detail::SizeT<int>&, BaseCapsFlags,
                                     LostFeaturesFlags) const override
    {
        return SaveOptionsPtr();
    }
    // Read only: nothing is written.
    bool Save(const SaveOptionsPtr&, ProgressData*) const override { return false; }

protected:
    // The value of "/TMP/FileHints" "FileFormat" ("ARW", "ORF", "RW2", ...).
    virtual const char* FormatTag() const = 0;

    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override
    {
        if (!CanLoadFile(device))
            return false;
        return RunEntry("LoadPlane", true, [&] {
            Struct file(device);
            PContainerNode root;
            if (!open(file, root))
                return false;
            file.SetCodec();
            CameraRaw::ProgressScope scope(progress);
            const CameraRaw::Weigh weigh = [&scope](double share) { scope.weigh(share); };
            const bool keepRaw = LoadingCapabilities().testFlag(lcRawProcessing) && metadata;
            // Whether the plane is already past the tone curve (16-bit RGB).
            bool toned = false;
            if constexpr (CameraRaw::DevelopsWhileReading<Struct>::value) {
                toned = !keepRaw;
                file.DevelopSensor(plane, toned, progress, weigh);
            } else {
                scope.weigh(0.44);
                file.ReadSensorPlane(plane, progress);
                // Every black is known now (those measured from the
                // samples too).
                file.CheckLevels();
                file.TakeSiteBlacks(plane);
                // Without the float image kept, alpha joins after the tone
                // curve (opaque either way); a float channel of ones before
                // it would only cost memory.
                if (!keepRaw && plane.hasChannel(DataStorage::chAlpha))
                    plane.dropChannel(DataStorage::chAlpha);
                // Only the turn (which moves pixels, whatever their values)
                // lies between the plain demosaic and the tone curve: one
                // fused pass.
                const bool fused = !keepRaw && file.PlainDemosaic() && CameraSensor::FusedMosaic(plane);
                file.BuildLinearizationTable();
                scope.weigh(0.03);
                std::vector<float> tables;
                if (fused)
                    tables = file.LinearTables(plane);
                else
                    file.Linearize(plane, progress);
                file.SetMatrix();
                file.PreTransform();
                if (fused) {
                    scope.weigh(0.53);
                    file.DevelopMosaicFinished(tables, plane, progress);
                    toned = true;
                } else {
                    scope.weigh(0.03);
                    CameraSensor::SetWhiteBalance(plane, file.WhiteBalance, progress);
                    file.DemosaicPlane(plane, progress, weigh);
                }
            }
            CameraSensor::Rotate(plane, file.Orientation);
            if (!toned) {
                CameraSensor::Transform(plane, file.CameraToPCS);
                if (keepRaw) {
                    if (!plane.hasChannel(DataStorage::chAlpha))
                        plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_float);
                    CameraRaw::FillAlpha(plane);
                    CameraRaw::StoreRawData(metadata, plane);
                }
                scope.weigh(0.03);
                CameraSensor::SetToneCurve(plane, file.ToneCurve, progress);
            }
            if (!plane.hasChannel(DataStorage::chAlpha))
                CameraRaw::AddOpaqueAlpha(plane);
            CameraRaw::PutFileHints(root, FormatTag(), file.XResolution, file.YResolution, file.ResolutionUnit,
                                    unsigned(plane.width()), unsigned(plane.height()));
            // Samples beyond their depth: the codec's own count where it
            // keeps one, with the rows' (CameraSensor::CountBeyondDepth).
            if constexpr (CameraRaw::CountsCorruptSamples<Struct>::value)
                CameraRaw::PutCorruptData(root, file.CorruptSamples(), file.CorruptDepth());
            else
                CameraRaw::PutCorruptData(root, file.BeyondDepthSamples, int(file.BeyondDepthBits));
            file.SetRawMetaData(root, keepRaw);
            profile = CameraRaw::DefaultRgbProfile();
            if (preview) {
                // A damaged preview costs the preview only.
                try {
                    PixelPlane small;
                    if (file.LoadThumbnail(root, small, RawThumbnailSize, nullptr))
                        DataStorage::ThumbnailToQImage(*preview, withProfile(small), int(RawThumbnailSize));
                } catch (const FileFormatError&) {
                }
            }
            if (metadata)
                NodeContainerToMetaData(metadata, root);
            CheckMonotone(plane);
            // Every development input the file holds that could not be used.
            for (const QString& unusable : file.UnusableInputs)
                AddLoadWarning(unusable);
            // A picture of one colour from sensor data that varies, where
            // nothing said above accounts for it.
            if (LoadWarnings().isEmpty()) {
                const QString oneColour = file.OneColourWarning(plane);
                if (!oneColour.isEmpty())
                    AddLoadWarning(oneColour);
            }
            return true;
        });
    }

    bool ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                     ProgressData* progress) const override
    {
        if (!CanLoadFile(device))
            return false;
        return RunEntry("LoadRawData", true, [&] {
            Struct file(device);
            PContainerNode root;
            if (!open(file, root))
                return false;
            file.SetCodec();
            file.ReadSensorPlane(plane, progress);
            file.CheckLevels();
            file.TakeSiteBlacks(plane);
            file.BuildLinearizationTable();
            file.Linearize(plane, progress);
            file.SetMatrix();
            file.PreTransform();
            // The plane is the active area, not turned.
            CameraRaw::PutFileHints(root, FormatTag(), file.XResolution, file.YResolution, file.ResolutionUnit,
                                    unsigned(plane.width()), unsigned(plane.height()));
            file.SetRawMetaData(root, true);
            if (metadata)
                NodeContainerToMetaData(metadata, root);
            return true;
        });
    }

    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override
    {
        if (!CanLoadFile(device) || !metadata)
            return false;
        return RunEntry("LoadMetaInfo", false, [&] {
            Struct file(device);
            PContainerNode root;
            if (!open(file, root))
                return false;
            unsigned w = file.Width, h = file.Height;
            file.ReportedSize(w, h);
            CameraRaw::PutFileHints(root, FormatTag(), file.XResolution, file.YResolution, file.ResolutionUnit, w,
                                    h);
            file.SetRawMetaData(root, false);
            NodeContainerToMetaData(metadata, root);
            return true;
        });
    }

    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override
    {
        if (!CanLoadFile(device))
            return false;
        return RunEntry("GetImageInfo", false, [&] {
            Struct file(device);
            file.Open();
            return file.GetImageInfo(info);
        });
    }

    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override
    {
        std::list<Detail::SizeT<int>> sizes;
        if (!CanLoadFile(device))
            return sizes;
        RunEntry("GetThumbnailSizes", false, [&] {
            Struct file(device);
            PContainerNode root;
            if (!open(file, root))
                return false;
            sizes = file.GetSizesOfImages(root);
            return true;
        });
        return sizes;
    }

    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override
    {
        if (!CanLoadFile(device))
            return false;
        return RunEntry("LoadThumbnail", false, [&] {
            Struct file(device);
            PContainerNode root;
            if (!open(file, root))
                return false;
            PixelPlane plane;
            if (!file.LoadThumbnail(root, plane, size, progress))
                return false;
            return DataStorage::ThumbnailToQImage(image, withProfile(plane), int(size));
        });
    }

    // Previews are drawn in sRGB: a plane without a profile gets the default.
    static const PixelPlane& withProfile(PixelPlane& plane)
    {
        if (!plane.profile() && plane.width() > 0)
            plane.setProfile(CameraRaw::DefaultRgbProfile());
        return plane;
    }

private:
    // Open and ReadMetaData; a structure the reader does not take is
    // refused with "Damaged file!" (not logged).
    bool open(Struct& file, PContainerNode& root) const
    {
        file.Open();
        if (file.ReadMetaData(root))
            return true;
        SetError(ErrorKind::ReadError, CameraRaw::NotReadableText());
        return false;
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
