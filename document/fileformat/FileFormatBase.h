#pragma once
// The format interface: every image file format is one class derived from
// FileFormatBase, of which a FileFormatManager holds one object.
//
// A format says how it is identified (extension, filter text, type), what it
// can store (capability flags, largest side), how a plane is converted to
// what it stores, and how it loads planes, metadata, thumbnails and image
// information and saves from save options.
//
// Entry-point convention: every load, information, thumbnail and save entry
// runs its work through RunEntry(), which turns a FileFormatError into the
// format's error text and error kind (and any other exception into "Unknown
// exception") and returns false. The manager decides on the error kind
// whether the next format may try the data (ErrorKind::BadFileFormat); the
// text is only shown. A format object is used by one thread at a time (its
// error text is overwritten by every failed call).

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "base/RefCounted.h"
#include "base/Size.h"
#include "document/DocumentData.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatError.h"

#include <QFlags>
#include <QtGlobal>
#include <QImage>
#include <QStringList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class QIODevice;

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::ChannelSet;
using DataStorage::ChannelType;
using DataStorage::ColorSpace;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using ProfilePtr = SmartPtr<CMM::cProfile>;

enum eFileType {
    ftNuvel = 0, ftBMP = 1, ftPNG = 2, ftJPEG = 3, ftTIFF = 4, ftPSD = 5, ftHDR = 6, ftDNG = 7, ftARW = 8,
    ftCRW = 9, ftCR2 = 10, ftKDC = 11, ftNEF = 12, ftORF = 13, ftPEF = 14, ftRAF = 15, ftRW2 = 16, ftSRW = 17,
    ftMOS = 18, ftPSB = 19,
};

// What a format can store and, in CollectFeatures, what the data carries.
enum eBaseCaps {
    bcCanSave = 1,
    bcAlpha = 2,
    bcProfile = 4,
    bcExif = 8, // EXIF, IPTC, XMP, author and copyright
    bcSnapshots = 16,
    bcLayers = 32,
    bcNuvelSpecific = 64,
};
using BaseCapsFlags = QFlags<eBaseCaps>;

// What a save in a format would lose: one row a feature, its bit, its short
// name in the file dialog's warning row ("Attention! Lost data: ..."), and
// its words in the save dialog's line ("Saving in this format loses: ...").
// The enum, both dialogs and the catalogue test read this list; lupdate finds
// its texts here (context "LostFeatures"), so a feature is added with both
// texts and their translations in the eight catalogues.
//   lfLayerContent: layers the format keeps only in part: adjustments it
//     cannot store, painting and vector layers (their pixels, or an empty
//     layer with the name, blend mode, opacity, visibility and mask).
//   lfLayerEffects: layer effects (layer styles) of layers and groups.
//   lfBlendChannels: blend channels the format cannot block: a layer's
//     blocked Alpha.
//   lfSelections: the document's selections.
//   lfTextFormatting: text formatting the format's text layers lack
//     (overline, word spacing, indent levels, right-to-left paragraphs, a
//     text resolution other than the document's), and texts without
//     characters (kept as their pixels).
//   lfMetadataParts: part of the metadata: values the format does not hold
//     (a section it has no place for, a tag it does not write, a value of a
//     type its field does not keep), while the rest of the metadata is
//     written.
//   lfEditingState: what the user was editing: the active layer's mask
//     (rather than its pixels), the selected layer effects, the order in
//     which several layers were made active (files keep them from the bottom
//     up). No layered format stores it.
#define CORVANTA_LOST_FEATURES(X) \
    X(lfAlpha, 2, QT_TRANSLATE_NOOP3("LostFeatures", "Transparency", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Transparency")) \
    X(lfProfile, 4, QT_TRANSLATE_NOOP3("LostFeatures", "Profile", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Colour profile")) \
    X(lfExif, 8, QT_TRANSLATE_NOOP3("LostFeatures", "EXIF/IPTC", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "EXIF, IPTC and XMP metadata")) \
    X(lfNuvelSpecific, 16, QT_TRANSLATE_NOOP3("LostFeatures", "Nuvel Info", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Program-specific data")) \
    X(lfSnapshots, 32, QT_TRANSLATE_NOOP3("LostFeatures", "Snapshots", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Snapshots")) \
    X(lfLayers, 64, QT_TRANSLATE_NOOP3("LostFeatures", "Layers", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Layers")) \
    X(lfColorSpace, 128, QT_TRANSLATE_NOOP3("LostFeatures", "Color Space", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "The colour space changes")) \
    X(lfBitDepth, 256, QT_TRANSLATE_NOOP3("LostFeatures", "Bit Depth", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "The bit depth changes")) \
    X(lfLayerContent, 512, QT_TRANSLATE_NOOP3("LostFeatures", "Layer Content", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Adjustment, painting and vector layers (kept as pixels or empty layers)")) \
    X(lfLayerEffects, 1024, QT_TRANSLATE_NOOP3("LostFeatures", "Layer Effects", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Layer effects")) \
    X(lfBlendChannels, 2048, QT_TRANSLATE_NOOP3("LostFeatures", "Blocked Transparency", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Blocked transparency of layers")) \
    X(lfSelections, 4096, QT_TRANSLATE_NOOP3("LostFeatures", "Selections", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Selections")) \
    X(lfTextFormatting, 8192, QT_TRANSLATE_NOOP3("LostFeatures", "Text Formatting", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Text formatting (overline, word spacing, empty texts, a text resolution " \
                                        "other than the document's)")) \
    X(lfMetadataParts, 16384, QT_TRANSLATE_NOOP3("LostFeatures", "Metadata Parts", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "Part of the metadata (values the format does not hold)")) \
    X(lfEditingState, 32768, QT_TRANSLATE_NOOP3("LostFeatures", "Editing State", "Attention"), \
      QT_TRANSLATE_NOOP("LostFeatures", "The edited mask and the selected layer effects"))

enum eLostFeatures {
#define CORVANTA_LOST_FEATURE_BIT(name, bit, shortName, words) name = bit,
    CORVANTA_LOST_FEATURES(CORVANTA_LOST_FEATURE_BIT)
#undef CORVANTA_LOST_FEATURE_BIT
};
using LostFeaturesFlags = QFlags<eLostFeatures>;

// One row of CORVANTA_LOST_FEATURES: translate the short name with
// QCoreApplication::translate(kLostFeaturesContext, shortName.text,
// shortName.comment) and the words with (kLostFeaturesContext, words).
struct LostFeatureText {
    eLostFeatures bit;
    struct {
        const char* text;
        const char* comment;
    } shortName;
    const char* words;
};
constexpr const char kLostFeaturesContext[] = "LostFeatures";
constexpr LostFeatureText kLostFeatureTexts[] = {
#define CORVANTA_LOST_FEATURE_TEXT(name, bit, shortName, words) {name, shortName, words},
    CORVANTA_LOST_FEATURES(CORVANTA_LOST_FEATURE_TEXT)
#undef CORVANTA_LOST_FEATURE_TEXT
};

// lcTextLayers: PSD text layers are read and written with their editable
// text (type-tool data), not as pixels alone.
enum eLoadCapability { lcRawProcessing = 1, lcTextLayers = 2, lcNoLayerCount = 4 };
using LoadCapabilities = QFlags<eLoadCapability>;

using eDemosaicMode = int;

// Image information, taken from a file's header: the numbers are zero when
// created. Readers also hand back what the file says of its colours; one
// framework call (ImageProfile in FileProfile.h) makes the image's profile
// from it.
struct ImageInfoStruct {
    int width = 0;
    int height = 0;          // readers that honour orientation 5 to 8 exchange the two
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    int colorModel = 0;      // the decoded colour space: 1 grey, 2 RGB, 3 CMYK, 4 Lab, 0 other
    int channelType = 0;     // sample type code (-1 .. -4), 0 when unknown

    // The file's ICC profiles as stored, in the order they are tried (the
    // first that loads counts); empty when the file has none.
    std::vector<QByteArray> iccProfiles;
    // A profile the reader made from the file's own colour description
    // (primaries, a colour-space tag) rather than from ICC bytes; it comes
    // before the ICC profiles and is taken as it is.
    ProfilePtr describedProfile;
    // Why the reader left out an ICC profile the file holds (its compressed
    // data damaged, larger than the reader limits), translated; empty when
    // it left none out. ImageProfile says it in its warning.
    QString profileLeftOut;
    // What made the last of `iccProfiles` ambiguous, and which bytes it took
    // (pieces of it stored twice with different data), translated; empty
    // when nothing was. ImageProfile says it when that profile is used.
    QString profileAmbiguity;
};

// Shared handle to an ImageInfoStruct (handed from a background job).
class PImageInfoStruct {
public:
    PImageInfoStruct() : d(std::make_shared<ImageInfoStruct>()) {}
    explicit PImageInfoStruct(ImageInfoStruct* owned) : d(owned) {}
    ImageInfoStruct* operator->() const { return d.get(); }
    ImageInfoStruct& operator*() const { return *d; }

private:
    std::shared_ptr<ImageInfoStruct> d;
};

// The check of the reader limits on a file's image information, made once
// for every format before any plane is read: the plane's pixels (width x
// height) within ReaderLimits::maxPixels. Throws FileFormatError of kind
// LimitExceeded naming "<format> image size" (e.g. "PNG image size").
void CheckImageLimits(const ImageInfoStruct& info, const char* format);

// Readers that decode a preview with an image keep it at least this large.
constexpr unsigned int TwoMaxThumbnailSize = 512;

class FileFormatBase;

// Counts the layers of a tree (groups do not count among them) and among
// them the artistic layers, and apart the groups below the root.
class LayersCountVisitor : public LayerVisitor {
public:
    LayersCountVisitor() : LayerVisitor(true, true) {}
    void VisitLayerGroup(const LayerGroup* group) override;
    void VisitArtisticLayer(const ArtisticLayer*) override
    {
        ++layers;
        ++artisticLayers;
    }
    // Text, raster, adjustment and vector layers.
    void UnhandledVisit(const Layer* layer) override
    {
        ++layers;
        last = layer;
    }

    int layers = 0;
    int artisticLayers = 0;
    int groups = 0;
    const Layer* last = nullptr; // the last of the layers UnhandledVisit counted
};

// The "/TMP/FileHints" value in which a layered reader counts the layers it
// kept only as their pixels (PSD adjustment, fill, shape, smart-object and
// type layers): a save of the document lists them as lfLayerContent.
constexpr char kLayersKeptAsPixels[] = "LayersKeptAsPixels";
// The same for the artboards it kept as plain layer groups.
constexpr char kArtboardsKeptAsGroups[] = "ArtboardsKeptAsGroups";
// The same for the layers and groups it kept without their vector masks.
constexpr char kVectorMasksLeftOut[] = "VectorMasksLeftOut";
// The same for the layers and groups it kept unclipped, drawn over all
// below them instead of within the layer they were clipped to.
constexpr char kClippingLeftOut[] = "ClippingLeftOut";
// The same for the layers and groups it kept without their fill opacity,
// their knockout, their layer effects, their blend mode or their mask's
// density and feather.
constexpr char kFillOpacityLeftOut[] = "FillOpacityLeftOut";
constexpr char kKnockoutLeftOut[] = "KnockoutLeftOut";
constexpr char kEffectsLeftOut[] = "EffectsLeftOut";
constexpr char kBlendModesLeftOut[] = "BlendModesLeftOut";
constexpr char kMaskParametersLeftOut[] = "MaskParametersLeftOut";

// The "/TMP/FileHints" values of a plane load that succeeded from damaged
// data, each the translated reason. kDamaged: the file ends inside the
// image, whose rest is fill. kCorruptData: the decoder met corrupt data and
// went on past it (a stray byte before the end marker, or data whose pixels
// are mostly wrong: the decoder cannot tell), with the decoder's words and
// the number of its warnings.
constexpr char kDamaged[] = "Damaged";
constexpr char kCorruptData[] = "CorruptData";

// What is wrong with the data of a plane load's `metadata`: the kDamaged
// reason, else the kCorruptData one, else empty. For the pictures a user
// chooses (a canvas texture, a signature picture), either refuses the file.
QString PictureDamage(const shared_ptr<MetaData>& metadata);

// The format's name in messages ("PNG", "TIFF", "PSB").
QByteArray FormatName(const FileFormatBase& format);

// The save warning for a resolution of `x` by `y` pixels per inch that
// `field` (a format's field by its name, "PNG pHYs") cannot hold, and what
// was written instead, in pixels per inch.
QString ResolutionNotHeldWarning(const char* field, double x, double y, double writtenX, double writtenY);

// The one rule of every reader of TIFF-structured resolutions (the TIFF
// reader's XResolution and YResolution, a JPEG's EXIF ones): a rational of
// numerator or denominator 0 is no resolution, the screen resolution
// `taken` is used, and the load warning says so with the stored terms.
// Empty when all four terms are not 0 (nothing to say).
QString ResolutionNotTakenWarning(std::uint32_t xNumerator, std::uint32_t xDenominator, std::uint32_t yNumerator,
                                  std::uint32_t yDenominator, double taken);
// The same readers' words for the other resolutions the format rules out,
// for which the screen resolution `taken` is used: a ResolutionUnit other
// than 1 (none), 2 (inch) and 3 (centimetre), as stored; a resolution
// stored as a signed rational below 0 (`tag` XResolution or YResolution,
// with its terms); a resolution whose value lies past the end of its block
// (a JPEG's EXIF block).
QString ResolutionUnitNotTakenWarning(std::uint32_t unit, double taken);
QString NegativeResolutionWarning(const char* tag, std::int64_t numerator, std::int64_t denominator, double taken);
QString ResolutionPastBlockWarning(const char* tag, double taken);

// Whether a document of one layer says more than its flat image: a kind
// other than pixels, a mask, a name of its own (not "Background" or
// "Layer 1", the names a flat load gives), another place or size than the
// document's, a blend mode, opacity, Blend If or effects, hidden.
bool SingleLayerHoldsMore(const Layer& layer, const ISize& documentSize);

// Save options: what the data carries, what the user chose to write, what is
// lost, the plane and metadata to write and the target. Each format derives
// its own class. Reference-counted, held by SmartPtr.
class FileSaveOptionsBase : public RefCounted<> {
public:
    FileSaveOptionsBase(const FileFormatBase* codec, BaseCapsFlags present, LostFeaturesFlags lost);
    ~FileSaveOptionsBase() override;

    // Recomputes lost 2, 4, 8, 64 and 16 from present and used features.
    virtual void OptionsToLostFeatures();

    void SetUsedAlpha(bool on) { setUsed(bcAlpha, on); }
    void SetUsedProfile(bool on) { setUsed(bcProfile, on); }
    void SetUsedExif(bool on) { setUsed(bcExif, on); }
    void SetUsedSnapshots(bool on) { setUsed(bcSnapshots, on); }
    void SetUsedLayers(bool on) { setUsed(bcLayers, on); }
    void SetUsedNuvelSpecific(bool on) { setUsed(bcNuvelSpecific, on); }

    BaseCapsFlags presentFeatures;
    BaseCapsFlags usedFeatures;
    LostFeaturesFlags lostFeatures;
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
    QPointer<QWidget> panel;         // deleted with the options unless a dialog adopted it
    const FileFormatBase* codec;     // the format that writes
    QString fileName;                // target path (when there is no device)
    QIODevice* device = nullptr;     // target device, not owned
    // What the writer stored otherwise than given to fit the format (a
    // resolution beyond its field, written as the nearest it holds): one
    // translated line each, added by Save; the manager hands them on
    // (LastWarnings, ShowWarning).
    QStringList saveWarnings;

private:
    void setUsed(eBaseCaps bit, bool on) { usedFeatures.setFlag(bit, on); }
};

using SaveOptionsPtr = SmartPtr<FileSaveOptionsBase>;

class FileFormatBase {
public:
    FileFormatBase() = default;
    FileFormatBase(const FileFormatBase&) = delete;
    FileFormatBase& operator=(const FileFormatBase&) = delete;
    virtual ~FileFormatBase();

    // ---- identity and capabilities
    virtual int Priority() const = 0;
    virtual const char* Extension() const = 0;
    virtual const char* SupportedExtensions() const = 0; // "Description (*.a *.b)"
    virtual bool CanLoadFile(QIODevice* device) const = 0;
    virtual BaseCapsFlags BaseCaps() const = 0;
    virtual unsigned int MaxImageDimension() const { return 4294967295u; }
    virtual eFileType FileFormatType() const = 0;
    virtual ColorSpace TrueColorSpace(ColorSpace space) const { return space; }
    virtual ChannelType TrueChannelType(ChannelType type) const { return type; }
    virtual ChannelSet TrueChannelSet(const ChannelSet& channels) const { return channels; }

    // ---- save-time features and conversion
    virtual void CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                 const shared_ptr<MetaData>& metadata, BaseCapsFlags& features,
                                 LostFeaturesFlags& lost) const;
    virtual void CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, BaseCapsFlags& features,
                                 LostFeaturesFlags& lost) const;
    // The values of the metadata ("/GPS/GPSAltitude", "/XMP/XMP") a save
    // of this format with its metadata leaves out or does not give back
    // the same: CollectFeatures lists them as lfMetadataParts. None by
    // default (a format without bcExif loses them all, lfExif).
    virtual QStringList MetadataLeftOut(const shared_ptr<MetaData>& metadata) const;
    virtual void FinalizeSaveOptions(SaveOptionsPtr& options, const PixelPlane& plane, const ProfilePtr& profile,
                                     const shared_ptr<MetaData>& metadata) const;
    virtual void FinalizeSaveOptions(SaveOptionsPtr& options, const snapshots_t& snapshots,
                                     const PixelPlane& plane) const;
    virtual void ConvertDataToCaps(const SaveOptionsPtr& options) const;
    // Whether ConvertDataToCaps replaces the options' plane by a converted one.
    virtual bool ConvertsData(const SaveOptionsPtr& options) const;
    // Composites the plane onto white and drops its alpha channel.
    static void UniteWithWhite(PixelPlane& plane);
    // Replaces an embedded profile that names a built-in one, or that is for
    // another colour space (1 to 4), by the system's default for the space.
    // An RGB profile named "sRGB..." goes only when its colorants and curves
    // are the default's (a linear-light "sRGB" profile stays).
    static void VerificationProfile(ProfilePtr& profile, ColorSpace colorSpace);

    // ---- loading
    // Every loading entry first reads the image information
    // (ReadImageInfo) and refuses an image beyond the reader limits
    // (CheckImageLimits) before any plane is read; after that look the
    // device is back where it was. A format that gives no information for
    // the data is not held up here: its own entry reports what is wrong. A
    // sequential device, which cannot go back, is refused.
    // LoadData by default: ReadPlane as a one-layer document appended to
    // the snapshots (with LoadMask as the layer's mask).
    bool LoadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const;
    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const;
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const;
    std::list<Detail::SizeT<int>> GetThumbnailSizes(QIODevice* device) const;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const;
    bool LoadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                     ProgressData* progress) const;
    // The mask stored with the image, of the size `mask` has (false when
    // there is none).
    bool LoadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const;

    // ---- saving
    virtual SaveOptionsPtr CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                                   BaseCapsFlags features, LostFeaturesFlags lost) const = 0;
    virtual SaveOptionsPtr CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                             BaseCapsFlags features, LostFeaturesFlags lost) const = 0;
    virtual bool Save(const SaveOptionsPtr& options, ProgressData* progress) const = 0;

    // ---- state set by the manager, error of the last failed entry
    eDemosaicMode DemosaicMode() const { return m_demosaicMode; }
    void SetDemosaicMode(eDemosaicMode mode) { m_demosaicMode = mode; }
    LoadCapabilities LoadingCapabilities() const { return m_loadingCapabilities; }
    void SetLoadingCapabilities(LoadCapabilities caps) { m_loadingCapabilities = caps; }
    const QString& ErrorText() const { return m_errorText; }
    ErrorKind LastErrorKind() const { return m_errorKind; }
    void SetError(ErrorKind kind, const QString& text) const;
    void SetBadFileFormat() const; // the data is not of this format
    // What the last load left out of a file it read (layers, channels):
    // one translated line each, empty when nothing was lost. Cleared when a
    // loading entry starts; the manager hands them on (LastWarnings,
    // ShowWarning).
    const QStringList& LoadWarnings() const { return m_loadWarnings; }
    void AddLoadWarning(const QString& text) const;
    // ImageProfile(info) for the plane a loading entry reads, with its
    // warning on an embedded profile that was not used among the load
    // warnings.
    ProfilePtr LoadedImageProfile(const ImageInfoStruct& info) const;

protected:
    // What a format implements behind the loading entries, which call these
    // only for data within the limits. The base versions read nothing
    // (false or empty); ReadData's makes the one-layer document.
    virtual bool ReadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const;
    virtual bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                           shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const = 0;
    virtual bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const = 0;
    virtual bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const;
    virtual std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const;
    virtual bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const;
    virtual bool ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                             shared_ptr<MetaData>& metadata, ProgressData* progress) const;
    virtual bool ReadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const;

    // Runs one entry point by the convention above; `operation` names it in
    // the critical log line, written only when `log` is true.
    template <typename F> bool RunEntry(const char* operation, bool log, F&& body) const
    {
        try {
            return body();
        } catch (const FileFormatError& e) {
            SetError(e.kind(), e.message());
            if (log)
                logCaught(operation, &e.message());
        } catch (...) {
            SetError(ErrorKind::Generic, unknownExceptionText());
            if (log)
                logCaught(operation, nullptr);
        }
        return false;
    }

private:
    // The look at the image information before a loading entry: true when
    // the entry may go on, else false with the error set.
    bool withinLimits(QIODevice* device) const;
    void logCaught(const char* operation, const QString* message) const;
    static QString unknownExceptionText();

    eDemosaicMode m_demosaicMode = 2;
    LoadCapabilities m_loadingCapabilities;
    mutable QString m_errorText;
    mutable ErrorKind m_errorKind = ErrorKind::Generic;
    mutable QStringList m_loadWarnings;
};

// A format whose save options class is made as Options(format, colour
// space, sample type, present features, lost features, with panel): the
// two factories, written once. The native options come without a panel,
// the dialog's with one.
template <class Options> class FileFormatWithOptions : public FileFormatBase {
public:
    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                           BaseCapsFlags features, LostFeaturesFlags lost) const override
    {
        return SaveOptionsPtr(new Options(this, space, type, features, lost, false));
    }
    SaveOptionsPtr CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                     BaseCapsFlags features, LostFeaturesFlags lost) const override
    {
        return SaveOptionsPtr(new Options(this, space, type, features, lost, true));
    }
};

// Whether the first directory of the file the metadata was read from
// ("/TMP/IFD0") holds a text that describes the picture
// (NUVEL_IFD0_DESCRIPTION_TEXTS: the camera, the artist, the copyright,
// ...): the photo's metadata as EXIF is, which the writers that hold
// metadata copy and a save into a format without it says it lost.
bool DescribedInFirstDirectory(const shared_ptr<MetaData>& metadata);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
