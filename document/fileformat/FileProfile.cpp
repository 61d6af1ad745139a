#include "document/fileformat/FileProfile.h"

// The only place of the file framework that reaches the profile registry.
#include "colorstorage/ProfileRegistry.h"
#include "cmm/CIE.h"
#include "cmm/ProfileRules.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"

#include <QCoreApplication>

#include <cstddef>

namespace Nuvel {
namespace Document {
namespace FileFormat {

ProfilePtr DefaultProfile(ColorSpace space)
{
    const DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    return registry ? registry->GetDefault(space) : ProfilePtr();
}

namespace {

// The profile colour space an image of colour model `space` needs; 0 for a
// model with no such check.
CMM::icColorSpaceSignature profileSpaceOf(ColorSpace space)
{
    switch (space) {
    case DataStorage::csGray:
        return CMM::icSigGrayData;
    case DataStorage::csRGB:
        return CMM::icSigRgbData;
    case DataStorage::csCMYK:
        return CMM::icSigCmykData;
    case DataStorage::csLab:
        return CMM::icSigLabData;
    default:
        break;
    }
    return CMM::icColorSpaceSignature(0);
}

} // namespace

QString ProfileSpaceName(CMM::icColorSpaceSignature space)
{
    switch (space) {
    case CMM::icSigGrayData:
        return QCoreApplication::translate("FileFormat", "grey");
    case CMM::icSigRgbData:
        return QCoreApplication::translate("FileFormat", "RGB");
    case CMM::icSigCmykData:
        return QCoreApplication::translate("FileFormat", "CMYK");
    case CMM::icSigLabData:
        return QCoreApplication::translate("FileFormat", "Lab");
    default:
        break;
    }
    // Another space by its four characters ('XYZ', 'YCbr'), trimmed.
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((quint32(space) >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return QStringLiteral("0x%1").arg(quint32(space), 8, 16, QLatin1Char('0'));
        text += QLatin1Char(c);
    }
    return text.trimmed();
}

QString ProfileOtherSpaceText(const QString& described, const QString& image)
{
    //: %1 and %2 are colour spaces ("grey", "RGB", "CMYK", "Lab"): the profile's and the image's.
    return QCoreApplication::translate("FileFormat", "it describes %1 colours, not %2").arg(described, image);
}

const std::vector<WrittenColours>& WrittenColoursTable()
{
    using DataStorage::csCMYK;
    using DataStorage::csGray;
    using DataStorage::csLab;
    using DataStorage::csRGB;
    constexpr UnwrittenColours stated = UnwrittenColours::DefaultStated;
    constexpr UnwrittenColours srgb = UnwrittenColours::SrgbAssumed;
    static const std::vector<WrittenColours> table = {
        {ftPNG, csGray, true, stated},   {ftPNG, csRGB, true, stated},
        {ftJPEG, csGray, true, stated},  {ftJPEG, csRGB, true, stated},  {ftJPEG, csCMYK, true, stated},
        {ftTIFF, csGray, true, stated},  {ftTIFF, csRGB, true, stated},  {ftTIFF, csCMYK, true, stated},
        {ftTIFF, csLab, true, stated},
        {ftPSD, csGray, true, stated},   {ftPSD, csRGB, true, stated},   {ftPSD, csCMYK, true, stated},
        {ftPSD, csLab, true, stated},
        {ftPSB, csGray, true, stated},   {ftPSB, csRGB, true, stated},   {ftPSB, csCMYK, true, stated},
        {ftPSB, csLab, true, stated},
        {ftNuvel, csGray, true, stated}, {ftNuvel, csRGB, true, stated}, {ftNuvel, csCMYK, true, stated},
        {ftNuvel, csLab, true, stated},
        // an 8-bit palette of RGB entries: no grey profile fits it; an RGB
        // profile goes into a version 5 header, none stands for sRGB
        {ftBMP, csGray, false, srgb},    {ftBMP, csRGB, true, srgb},
        // no profile; the standard primaries, which the reader takes as sRGB
        {ftHDR, csRGB, false, srgb},
    };
    return table;
}

const WrittenColours* FindWrittenColours(eFileType format, ColorSpace stored)
{
    for (const WrittenColours& row : WrittenColoursTable())
        if (row.format == format && row.space == stored)
            return &row;
    return nullptr;
}

bool CarriesOwnProfile(eFileType format, ColorSpace stored)
{
    const WrittenColours* row = FindWrittenColours(format, stored);
    return row && row->ownProfile;
}

ProfilePtr SrgbAssumedProfile(ColorSpace space)
{
    if (space != DataStorage::csGray)
        return DefaultProfile(space);
    static const ProfilePtr grey = [] {
        CMM::sCIExyY d50;
        d50.Set(CMM::D50XYZ());
        // sRGB's curve (IEC 61966-2.1), as the built-in sRGB has it
        const float params[5] = {2.4f, 0.9478673f, 0.0521327f, 0.0773994f, 0.04045f};
        CMM::cGammaTable curve;
        curve.Build(1024, 4, params);
        ProfilePtr made = CMM::cProfile::CreateGray(&d50, &curve);
        if (made)
            made->SetTag(CMM::icSigProfileDescriptionTag, QStringLiteral("sRGB grey"));
        return made;
    }();
    return grey;
}

bool IsAssumedProfile(const ProfilePtr& profile)
{
    if (!profile)
        return true;
    for (const ColorSpace space : {DataStorage::csGray, DataStorage::csRGB, DataStorage::csCMYK, DataStorage::csLab})
        if (profile == DefaultProfile(space) || profile == SrgbAssumedProfile(space))
            return true;
    return false;
}

ProfilePtr UnwrittenProfile(eFileType format, ColorSpace stored)
{
    const WrittenColours* row = FindWrittenColours(format, stored);
    if (row && row->unwritten == UnwrittenColours::SrgbAssumed)
        return SrgbAssumedProfile(stored);
    return DefaultProfile(stored);
}

ProfilePtr ProfileForSpace(const ProfilePtr& profile, ColorSpace space)
{
    const CMM::icColorSpaceSignature wanted = profileSpaceOf(space);
    if (profile && (wanted == CMM::icColorSpaceSignature(0) || profile->ColorSpace() == wanted))
        return profile;
    return DefaultProfile(space);
}

ProfilePtr ImageProfile(const ImageInfoStruct& info, QString* warning)
{
    if (warning)
        warning->clear();
    const ColorSpace space = ColorSpace(info.colorModel);
    // A profile made from the file's colour description is the engine's
    // own: used as it is when it is made for the image's colours.
    if (info.describedProfile)
        return ProfileForSpace(info.describedProfile, space);
    // The reason the first embedded profile that does not load gives.
    QString reason = info.profileLeftOut;
    for (std::size_t i = 0; i < info.iccProfiles.size(); ++i) {
        const QByteArray& bytes = info.iccProfiles[i];
        if (bytes.isEmpty())
            continue;
        ProfilePtr profile(new CMM::cProfile());
        if (!profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                static_cast<unsigned long>(bytes.size()))) {
            if (reason.isEmpty())
                reason = ProfileFailureText(profile->LastLoadFailure());
            continue;
        }
        // A profile that the ICC rules do not allow for an image's colours,
        // or one for other colours: the default's, said.
        const CMM::sImageProfileFault fault = CMM::ImageProfileFault(*profile);
        const CMM::icColorSpaceSignature wanted = profileSpaceOf(space);
        const bool otherSpace = wanted != CMM::icColorSpaceSignature(0) && profile->ColorSpace() != wanted;
        if (fault.kind == CMM::sImageProfileFault::RepeatedTag || fault.kind == CMM::sImageProfileFault::NotForImages
            || (!otherSpace && fault.kind != CMM::sImageProfileFault::None)) {
            if (reason.isEmpty())
                reason = ProfileFaultText(fault);
            break;
        }
        if (otherSpace) {
            if (reason.isEmpty())
                reason = ProfileOtherSpaceText(ProfileSpaceName(profile->ColorSpace()), ProfileSpaceName(wanted));
            break;
        }
        FileFormatBase::VerificationProfile(profile, space);
        if (warning && !info.profileAmbiguity.isEmpty() && i + 1 == info.iccProfiles.size())
            *warning = AmbiguousProfileWarning(info.profileAmbiguity);
        return profile;
    }
    if (warning && !reason.isEmpty())
        *warning = UnusedProfileWarning(reason);
    return DefaultProfile(space);
}

namespace {

// A tag signature as its four characters ('rTRC'), else in hexadecimal.
QString signatureText(CMM::icTagSignature sig)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((sig >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return QStringLiteral("0x%1").arg(sig, 8, 16, QLatin1Char('0'));
        text += QLatin1Char(c);
    }
    return text;
}

} // namespace

QString ProfileFailureText(const CMM::sLoadFailure& failure)
{
    using F = CMM::sLoadFailure;
    switch (failure.kind) {
    case F::NotAProfile:
        return QCoreApplication::translate("FileFormat", "it is not an ICC profile");
    case F::BadHeader:
        return QCoreApplication::translate("FileFormat", "its header is damaged");
    case F::CutShort:
        return ProfileCutShortText(failure.have, failure.declared);
    case F::TagTable:
        return QCoreApplication::translate("FileFormat", "its tag table is damaged");
    case F::TagPastEnd:
        return QCoreApplication::translate("FileFormat", "its tag '%1' runs past its end")
            .arg(signatureText(failure.tag));
    case F::TagData:
        return QCoreApplication::translate("FileFormat", "its tag '%1' is damaged")
            .arg(signatureText(failure.tag));
    case F::NoTags:
        return QCoreApplication::translate("FileFormat", "it holds no tags");
    case F::LaterVersion:
        //: %1 is a profile version such as 6.3.0.
        return QCoreApplication::translate(
            "FileFormat", "its version %1 is later than the last ICC release (5.0), whose tags it may not hold")
            .arg(QStringLiteral("%1.%2.%3")
                     .arg(failure.version >> 24)
                     .arg((failure.version >> 20) & 0xFu)
                     .arg((failure.version >> 16) & 0xFu));
    case F::NoData:
    case F::None:
        break;
    }
    return QCoreApplication::translate("FileFormat", "it holds no data");
}

namespace {

// The name of a profile class in the user's words ("display", "device
// link"), another by its four characters.
QString profileClassName(CMM::icProfileClassSignature cls)
{
    switch (cls) {
    case CMM::icSigInputClass:
        return QCoreApplication::translate("FileFormat", "input");
    case CMM::icSigDisplayClass:
        return QCoreApplication::translate("FileFormat", "display");
    case CMM::icSigOutputClass:
        return QCoreApplication::translate("FileFormat", "output");
    case CMM::icSigColorSpaceClass:
        return QCoreApplication::translate("FileFormat", "colour space");
    case CMM::icSigLinkClass:
        return QCoreApplication::translate("FileFormat", "device link");
    case CMM::icSigAbstractClass:
        return QCoreApplication::translate("FileFormat", "abstract");
    case CMM::icSigNamedColorClass:
        return QCoreApplication::translate("FileFormat", "named colour");
    default:
        break;
    }
    return signatureText(CMM::icTagSignature(cls));
}

} // namespace

QString ProfileFaultText(const CMM::sImageProfileFault& fault)
{
    using F = CMM::sImageProfileFault;
    switch (fault.kind) {
    case F::RepeatedTag:
        //: %1 is a tag signature ("rTRC"), %2 how often the profile's tag table lists it.
        return QCoreApplication::translate("FileFormat", "its tag '%1' is listed %2 times")
            .arg(signatureText(fault.tag))
            .arg(fault.count);
    case F::NotForImages:
        //: %1 is a profile class ("device link", "abstract", "named colour").
        return QCoreApplication::translate("FileFormat", "it is a profile of class '%1', which describes no image's colours")
            .arg(profileClassName(fault.profileClass));
    case F::OtherConnection:
        //: %1 is the profile's connection space by its signature ("RGB").
        return QCoreApplication::translate("FileFormat", "its connection space '%1' is neither XYZ nor Lab")
            .arg(signatureText(CMM::icTagSignature(fault.space)).trimmed());
    case F::MissingTag:
        //: %1 is a tag signature ("rTRC"), %2 a profile class ("display"), %3 a colour space ("RGB").
        return QCoreApplication::translate("FileFormat", "it has no tag '%1', which a profile of class '%2' needs for %3 colours")
            .arg(signatureText(fault.tag), profileClassName(fault.profileClass), ProfileSpaceName(fault.space));
    case F::None:
        break;
    }
    return QString();
}

QString ProfileCutShortText(std::uint64_t have, std::uint64_t declared)
{
    return QCoreApplication::translate("FileFormat", "it is cut short: %1 of its %2 bytes are there")
        .arg(have)
        .arg(declared);
}

QString AmbiguousProfileWarning(const QString& ambiguity)
{
    return QCoreApplication::translate("FileFormat",
        "The embedded colour profile is ambiguous (%1): the colours may be wrong.")
        .arg(ambiguity);
}

QString UnusedProfileWarning(const QString& reason)
{
    return QCoreApplication::translate("FileFormat",
        "The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.")
        .arg(reason);
}

QString AmbiguousProfileWarning(int count, const QString& used)
{
    return QCoreApplication::translate("FileFormat",
        "The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.")
        .arg(count)
        .arg(used);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
