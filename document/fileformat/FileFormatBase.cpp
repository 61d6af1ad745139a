#include "document/fileformat/FileFormatBase.h"

#include "colorstorage/GetProcessingCMM.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ReaderLimits.h"
#include "colorstorage/ColorTransfer.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtGlobal>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::chAlpha;
using DataStorage::cfAlpha;
using DataStorage::cfColor;
using DataStorage::DataChannel;

// ---------------------------------------------------------------- save options

FileSaveOptionsBase::FileSaveOptionsBase(const FileFormatBase* codec, BaseCapsFlags present, LostFeaturesFlags lost)
    : presentFeatures(present), lostFeatures(lost), codec(codec)
{
}

FileSaveOptionsBase::~FileSaveOptionsBase()
{
    metadata.reset();
    if (panel && !panel->parentWidget())
        delete panel.data();
}

void FileSaveOptionsBase::OptionsToLostFeatures()
{
    auto lostWhen = [this](eBaseCaps present, eLostFeatures lost) {
        lostFeatures.setFlag(lost, presentFeatures.testFlag(present) && !usedFeatures.testFlag(present));
    };
    lostWhen(bcAlpha, lfAlpha);
    lostWhen(bcProfile, lfProfile);
    lostWhen(bcExif, lfExif);
    lostWhen(bcLayers, lfLayers);
    lostWhen(bcNuvelSpecific, lfNuvelSpecific);
}

// ---------------------------------------------------------------- format defaults

FileFormatBase::~FileFormatBase() = default;

void FileFormatBase::SetError(ErrorKind kind, const QString& text) const
{
    m_errorKind = kind;
    m_errorText = text;
}

void FileFormatBase::SetBadFileFormat() const
{
    const FileFormatError e = FileFormatError::badFileFormat();
    SetError(e.kind(), e.message());
}

QString FileFormatBase::unknownExceptionText()
{
    return QCoreApplication::translate("FileFormat", "Unknown exception");
}

void FileFormatBase::logCaught(const char* operation, const QString* message) const
{
    // The class name without its namespaces, as in "FileFormatBMP::LoadPlane()".
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    QByteArray name = demangled ? QByteArray(demangled) : QByteArray(typeid(*this).name());
    std::free(demangled);
    const int colon = name.lastIndexOf("::");
    if (colon >= 0)
        name = name.mid(colon + 2);
    if (message)
        qCritical("%s::%s() : exception caught %s\n", name.constData(), operation, qPrintable(*message));
    else
        qCritical("%s::%s() : exception caught\n", name.constData(), operation);
}

bool FileFormatBase::ReadImageInfo(QIODevice*, ImageInfoStruct&) const { return false; }

std::list<Detail::SizeT<int>> FileFormatBase::ReadThumbnailSizes(QIODevice*) const { return {}; }

bool FileFormatBase::ReadThumbnail(QIODevice*, QImage&, unsigned int, ProgressData*) const
{
    SetBadFileFormat();
    return false;
}

bool FileFormatBase::ReadMask(QIODevice*, SharedPtr<DataChannel>&) const { return false; }

bool FileFormatBase::ReadRawData(QIODevice*, PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&,
                                 ProgressData*) const
{
    return false;
}

// ---------------------------------------------------------------- the limits gate

// The format's name in the messages of the limits.
QByteArray FormatName(const FileFormatBase& format)
{
    switch (format.FileFormatType()) {
    case ftPNG: return "PNG";
    case ftJPEG: return "JPEG";
    case ftBMP: return "BMP";
    case ftHDR: return "HDR";
    case ftTIFF: return "TIFF";
    default: return QByteArray(format.Extension()).toUpper();
    }
}

void CheckImageLimits(const ImageInfoStruct& info, const char* format)
{
    const QByteArray what = QByteArray(format) + " image size";
    // a side of 0 or below is the reader's to refuse
    if (info.width > 0 && info.height > 0)
        ReaderLimits::current().checkPixels(std::uint64_t(info.width), std::uint64_t(info.height), what.constData());
}

bool FileFormatBase::withinLimits(QIODevice* device) const
{
    if (!device)
        return true; // the entry refuses it
    if (device->isOpen() && device->isSequential()) {
        SetError(ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "File is sequential!"));
        return false;
    }
    const qint64 start = device->isOpen() ? device->pos() : 0;
    ImageInfoStruct info;
    SetError(ErrorKind::Generic, QString());
    const bool known = ReadImageInfo(device, info);
    if (device->isOpen())
        device->seek(start);
    if (!known) {
        // Data of another format is the entry's to refuse. Data of this
        // one whose size cannot be read is refused here: nothing is decoded
        // unchecked (a bomb behind a header the information reader gives
        // up on would otherwise pass).
        if (!device->isOpen())
            return true;
        const bool ours = CanLoadFile(device);
        device->seek(start);
        if (!ours)
            return true;
        if (m_errorText.isEmpty() || m_errorKind == ErrorKind::BadFileFormat)
            SetError(ErrorKind::BadTag, QCoreApplication::translate("FileFormat", "The image's size cannot be read"));
        return false;
    }
    return RunEntry("CheckImageLimits", false, [&] {
        CheckImageLimits(info, FormatName(*this).constData());
        return true;
    });
}

QString ResolutionNotHeldWarning(const char* field, double x, double y, double writtenX, double writtenY)
{
    auto number = [](double v) { return QString::number(v, 'g', 12); };
    //: %1 and %2: the resolution given; %3 the format's field ("PNG pHYs"); %4 and %5: the resolution written.
    return QCoreApplication::translate("FileFormat",
        "The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 "
        "pixels per inch")
        .arg(number(x), number(y), QString::fromLatin1(field), number(writtenX), number(writtenY));
}

QString ResolutionNotTakenWarning(std::uint32_t xNumerator, std::uint32_t xDenominator, std::uint32_t yNumerator,
                                  std::uint32_t yDenominator, double taken)
{
    if (xNumerator != 0 && xDenominator != 0 && yNumerator != 0 && yDenominator != 0)
        return QString();
    return QCoreApplication::translate("FileFormat", "XResolution %1/%2 and YResolution %3/%4 are not resolutions (a "
                                                     "numerator or denominator of 0): %5 pixels per inch were taken")
        .arg(xNumerator)
        .arg(xDenominator)
        .arg(yNumerator)
        .arg(yDenominator)
        .arg(taken);
}

QString ResolutionUnitNotTakenWarning(std::uint32_t unit, double taken)
{
    return QCoreApplication::translate("FileFormat", "ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, "
                                                     "3 centimetre): %2 pixels per inch were taken")
        .arg(unit)
        .arg(taken);
}

QString NegativeResolutionWarning(const char* tag, std::int64_t numerator, std::int64_t denominator, double taken)
{
    return QCoreApplication::translate("FileFormat", "%1 %2/%3 is not a resolution (a value below 0): %4 pixels per "
                                                     "inch were taken")
        .arg(QLatin1String(tag))
        .arg(static_cast<long long>(numerator))
        .arg(static_cast<long long>(denominator))
        .arg(taken);
}

QString ResolutionPastBlockWarning(const char* tag, double taken)
{
    return QCoreApplication::translate("FileFormat", "The value of %1 lies past the end of the EXIF block: %2 pixels "
                                                     "per inch were taken")
        .arg(QLatin1String(tag))
        .arg(taken);
}

QString PictureDamage(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/TMP/FileHints"))
        return QString();
    const shared_ptr<MetaDataSection>& hints = metadata->GetSection("/TMP/FileHints");
    if (!hints)
        return QString();
    const QString damaged = hints->GetValue(kDamaged).toString();
    return damaged.isEmpty() ? hints->GetValue(kCorruptData).toString() : damaged;
}

void FileFormatBase::AddLoadWarning(const QString& text) const
{
    if (!m_loadWarnings.contains(text))
        m_loadWarnings << text;
}

ProfilePtr FileFormatBase::LoadedImageProfile(const ImageInfoStruct& info) const
{
    QString warning;
    ProfilePtr profile = ImageProfile(info, &warning);
    if (!warning.isEmpty())
        AddLoadWarning(warning);
    return profile;
}

bool FileFormatBase::LoadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    m_loadWarnings.clear();
    return withinLimits(device) && ReadData(device, snapshots, progress);
}

bool FileFormatBase::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                               shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    m_loadWarnings.clear();
    return withinLimits(device) && ReadPlane(device, plane, profile, metadata, preview, progress);
}

bool FileFormatBase::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    return withinLimits(device) && ReadMetaInfo(device, metadata);
}

bool FileFormatBase::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!ReadImageInfo(device, info))
        return false;
    return RunEntry("CheckImageLimits", false, [&] {
        CheckImageLimits(info, FormatName(*this).constData());
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatBase::GetThumbnailSizes(QIODevice* device) const
{
    if (!withinLimits(device))
        return {};
    return ReadThumbnailSizes(device);
}

bool FileFormatBase::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return withinLimits(device) && ReadThumbnail(device, image, size, progress);
}

bool FileFormatBase::LoadMask(QIODevice* device, SharedPtr<DataChannel>& mask) const
{
    return withinLimits(device) && ReadMask(device, mask);
}

bool FileFormatBase::LoadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                                 shared_ptr<MetaData>& metadata, ProgressData* progress) const
{
    return withinLimits(device) && ReadRawData(device, plane, profile, metadata, progress);
}

// ---------------------------------------------------------------- reader support

namespace {

// Whether two RGB matrix-shaper profiles give the same colours: colorants
// (the PCS white they add up to included) within 0.003 and every tone
// curve within 0.2 % of full scale on 257 inputs. Gamma 2.2 differs from
// the sRGB curve by 0.85 %, gamma 1.0 by 29 %; tables of the sRGB curve
// written by other programs by less than 0.01 %.
bool sameMatrixShaper(const CMM::cProfile& a, const CMM::cProfile& b)
{
    if (!a.IsMatrixShaper() || !b.IsMatrixShaper())
        return false;
    CMM::sCIEXYZTriple ca, cb;
    if (!a.TakeColorants(ca) || !b.TakeColorants(cb))
        return false;
    const CMM::sCIEXYZ* pa[3] = { &ca.Red, &ca.Green, &ca.Blue };
    const CMM::sCIEXYZ* pb[3] = { &cb.Red, &cb.Green, &cb.Blue };
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(pa[i]->X - pb[i]->X) > 0.003f || std::fabs(pa[i]->Y - pb[i]->Y) > 0.003f ||
            std::fabs(pa[i]->Z - pb[i]->Z) > 0.003f)
            return false;
    }
    const CMM::icTagSignature curves[3] = { CMM::icSigRedTRCTag, CMM::icSigGreenTRCTag, CMM::icSigBlueTRCTag };
    for (CMM::icTagSignature sig : curves) {
        const CMM::cGammaTable* ta = a.Tag<CMM::cGammaTable>(sig);
        const CMM::cGammaTable* tb = b.Tag<CMM::cGammaTable>(sig);
        if (!ta || !tb)
            return false;
        for (int i = 0; i <= 256; ++i) {
            const uint16_t v = uint16_t(std::min(i * 256, 65535));
            if (std::abs(int(ta->Eval(v)) - int(tb->Eval(v))) > 131)
                return false;
        }
    }
    return true;
}

} // namespace

void FileFormatBase::VerificationProfile(ProfilePtr& profile, ColorSpace colorSpace)
{
    if (!profile)
        return;
    const QString* description = profile->Tag<QString>(CMM::icSigProfileDescriptionTag);
    if (!description)
        return;
    bool replace;
    switch (colorSpace) {
    case DataStorage::csGray:
        replace = *description == QLatin1String("Gray D50 virtual profile") ||
                  profile->ColorSpace() != CMM::icSigGrayData;
        break;
    case DataStorage::csRGB:
        // A description beginning with "sRGB" is not enough: Photoshop's
        // linear-light profile is named "sRGB IEC61966-2.1 (Linear RGB
        // Profile)". Only a profile that is the default's colours goes.
        if (profile->ColorSpace() != CMM::icSigRgbData) {
            replace = true;
        } else if (description->startsWith(QLatin1String("sRGB"))) {
            const ProfilePtr standard = DefaultProfile(colorSpace);
            replace = standard && sameMatrixShaper(*profile, *standard);
        } else {
            replace = false;
        }
        break;
    case DataStorage::csCMYK:
        replace = *description == QLatin1String("CMYK virtual profile") ||
                  profile->ColorSpace() != CMM::icSigCmykData;
        break;
    case DataStorage::csLab:
        replace = *description == QLatin1String("Lab D50 identity") || profile->ColorSpace() != CMM::icSigLabData;
        break;
    default:
        return;
    }
    if (!replace)
        return;
    profile = DefaultProfile(colorSpace);
}

// ---------------------------------------------------------------- features

namespace {

// True when every alpha sample holds the full value of its sample type.
bool alphaIsOpaque(const DataChannel& alpha)
{
    double value = 0;
    switch (alpha.type()) {
    case DataStorage::ChannelType_u8: {
        unsigned char v = 0;
        return alpha.isMonotone(&v) && v == 255;
    }
    case DataStorage::ChannelType_u16: {
        unsigned short v = 0;
        return alpha.isMonotone(&v) && v == 65535;
    }
    case DataStorage::ChannelType_float: {
        float v = 0;
        return alpha.isMonotone(&v) && v == 1.0f;
    }
    case DataStorage::ChannelType_double:
        return alpha.isMonotone(&value) && value == 1.0;
    default:
        return false;
    }
}

} // namespace

void FileFormatBase::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                     const shared_ptr<MetaData>& metadata, BaseCapsFlags& features,
                                     LostFeaturesFlags& lost) const
{
    features = BaseCapsFlags();
    lost = LostFeaturesFlags();
    const BaseCapsFlags caps = BaseCaps();
    const ColorSpace space = plane.channelSet(cfColor | cfAlpha).colorSpace();
    const ChannelType type = plane.colorChannelType();
    if (TrueColorSpace(space) != space)
        lost |= lfColorSpace;
    if (TrueChannelType(type) != type)
        lost |= lfBitDepth;

    // A profile that is the registry's very default object for the plane's
    // colour space counts as no profile (CMYK profiles always count).
    if (profile && !lost.testFlag(lfColorSpace)) {
        bool counts = true;
        if (space != DataStorage::csCMYK) {
            const ProfilePtr standard = DefaultProfile(space);
            counts = !standard || standard.get() != profile.get();
        }
        if (counts) {
            features |= bcProfile;
            // the format's row of written colours says whether its files
            // carry an own profile of the colours it stores
            if (!caps.testFlag(bcProfile) || !CarriesOwnProfile(FileFormatType(), TrueColorSpace(space)))
                lost |= lfProfile;
        }
    }

    // Transparency is lost where the format stores none, and where it
    // stores none for the plane's channels (BMP keeps no alpha with grey).
    if (const DataChannel* alpha = plane.channelReadOnly(chAlpha)) {
        if (!alphaIsOpaque(*alpha)) {
            features |= bcAlpha;
            if (!caps.testFlag(bcAlpha) || !TrueChannelSet(plane.channelSet(cfColor | cfAlpha)).has(chAlpha))
                lost |= lfAlpha;
        }
    }

    if (!metadata)
        return;
    const shared_ptr<MetaDataSection> root = metadata->GetSection("/");
    if (!root || (int(root->Entries().size()) == 0 && int(root->Subsections().size()) == 0))
        return;
    QList<QByteArray> names;
    for (int i = 0; i < int(root->Subsections().size()); ++i)
        names.append(root->Subsections()[size_t(i)]->Name());
    bool marked = false;
    // (GPS is metadata of the photo as EXIF is: a save that leaves it out
    // says so.)
    for (const char* standard : {"EXIF", "IPTC", "XMP", "GPS"})
        if (names.removeAll(standard) > 0)
            marked = true;
    names.removeAll("TEXT");
    if (names.removeAll("STD") > 0 && !marked) {
        const shared_ptr<MetaDataSection> std = metadata->GetSection("/STD");
        if (std && (std->IsExistValue("Author") || std->IsExistValue("Copyright")))
            marked = true;
    }
    names.removeOne("TMP");
    if (!names.isEmpty()) {
        features |= bcNuvelSpecific;
        if (!caps.testFlag(bcNuvelSpecific))
            lost |= lfNuvelSpecific;
    }
    if (marked) {
        features |= bcExif;
        if (!caps.testFlag(bcExif))
            lost |= lfExif;
        else if (!MetadataLeftOut(metadata).isEmpty())
            lost |= lfMetadataParts;
    } else if (!caps.testFlag(bcExif) && DescribedInFirstDirectory(metadata)) {
        // A description in the first directory of the file it came from
        // (the camera, the artist, the copyright) is the photo's metadata
        // as EXIF is: a format that holds none says it lost it. (The
        // writers that hold metadata copy it, EXIF or not.)
        lost |= lfExif;
    }
}

bool DescribedInFirstDirectory(const shared_ptr<MetaData>& metadata)
{
    const shared_ptr<MetaDataSection> ifd0 = metadata ? metadata->GetSection("/TMP/IFD0") : shared_ptr<MetaDataSection>();
    if (!ifd0)
        return false;
    bool described = false;
#define NUVEL_IFD0_TEXT_DESCRIBES(name, tag) described = described || ifd0->IsExistValue(name);
    NUVEL_IFD0_DESCRIPTION_TEXTS(NUVEL_IFD0_TEXT_DESCRIBES)
#undef NUVEL_IFD0_TEXT_DESCRIBES
    return described;
}

QStringList FileFormatBase::MetadataLeftOut(const shared_ptr<MetaData>&) const
{
    return QStringList();
}

void FileFormatBase::FinalizeSaveOptions(SaveOptionsPtr& options, const PixelPlane& plane, const ProfilePtr&,
                                         const shared_ptr<MetaData>& metadata) const
{
    if (!options)
        return;
    options->plane = plane; // shares the tiles; the plane carries its own profile
    options->metadata = metadata;
}

namespace {

// The profile the colours of a save of `plane` by `format` go into when the
// plane's own profile is not written: what the file stands for without it
// (the format's row of written colours).
ProfilePtr unwrittenTarget(const FileFormatBase& format, const PixelPlane& plane)
{
    const ColorSpace stored = format.TrueColorSpace(plane.channelSet(cfColor | cfAlpha).colorSpace());
    return UnwrittenProfile(format.FileFormatType(), stored);
}

bool profileWritten(const FileSaveOptionsBase& options)
{
    return options.presentFeatures.testFlag(bcProfile) && options.usedFeatures.testFlag(bcProfile) &&
           !options.lostFeatures.testFlag(lfProfile);
}

} // namespace

bool FileFormatBase::ConvertsData(const SaveOptionsPtr& options) const
{
    if (!options)
        return false;
    const bool profileDropped =
        options->presentFeatures.testFlag(bcProfile) && !options->usedFeatures.testFlag(bcProfile);
    if (options->lostFeatures.testFlag(lfColorSpace) || options->lostFeatures.testFlag(lfBitDepth) ||
        options->lostFeatures.testFlag(lfProfile) || profileDropped)
        return true;
    // Colours without a profile written that stand for another profile in
    // this format than the one they are in (a grey plane of the default grey
    // profile into a format its readers take as sRGB greys).
    if (profileWritten(*options))
        return false;
    const PixelPlane& plane = options->plane;
    const ProfilePtr target = unwrittenTarget(*this, plane);
    ProfilePtr own = plane.profile();
    if (!own)
        own = DefaultProfile(plane.channelSet(cfColor | cfAlpha).colorSpace());
    return target && own && own.get() != target.get();
}

void FileFormatBase::ConvertDataToCaps(const SaveOptionsPtr& options) const
{
    if (!options)
        return;
    PixelPlane& plane = options->plane;
    const bool convert = FileFormatBase::ConvertsData(options);
    if (convert) {
        const ChannelSet channels = plane.channelSet(cfColor | cfAlpha);
        ChannelSet target = TrueChannelSet(channels);
        const ChannelType type = TrueChannelType(plane.colorChannelType());
        if (plane.hasChannel(chAlpha))
            target.add(chAlpha);
        else
            target.remove(chAlpha);
        PixelPlane destination(target, type, plane.size(), ProfilePtr());

        // The colours go through the colour engine into the default profile
        // of the target's colour space, unless the profile is written or no
        // conversion is needed (a missing profile stands for its space's
        // default; intents and flags are the engine's defaults).
        // Where the format's readers take colours without a profile as sRGB
        // (BMP's grey palette) the colours go into sRGB greys instead, and
        // the destination says so.
        const bool written = profileWritten(*options);
        SmartPtr<CMM::cProcessing> conversion;
        ProfilePtr into;
        if (!written) {
            into = unwrittenTarget(*this, plane);
            if (into && into.get() == DefaultProfile(target.colorSpace()).get())
                into = ProfilePtr(); // the default: the destination keeps no profile
            conversion = DataStorage::GetProcessingCMM(plane.pixelFormat(cfColor), plane.profile(),
                                                       destination.pixelFormat(cfColor), into);
        }
        if (!conversion) {
            // The channels both sets hold are copied, converting the sample
            // type (tiles are converted lazily by the storage); channels the
            // format does not store are left out.
            for (int id = 1; id < DataStorage::kChannelCount; ++id) {
                const auto ch = DataStorage::Channel(id);
                if (!target.has(ch))
                    continue;
                if (const DataChannel* source = plane.channelReadOnly(ch))
                    destination.addChannel(ch, DataChannel(*source, type));
            }
            destination.setProfile(plane.profile());
        } else {
            DataStorage::copy(destination, plane, conversion.get(), plane.rect(), IPoint(0, 0));
            destination.setProfile(into);
            if (destination.hasChannel(chAlpha))
                if (const DataChannel* alpha = plane.channelReadOnly(chAlpha))
                    destination.addChannel(chAlpha, DataChannel(*alpha, type));
        }
        plane = destination;
    }
    if (options->lostFeatures.testFlag(lfAlpha) && plane.hasChannel(chAlpha))
        UniteWithWhite(plane);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
