#include "document/fileformat/FileProfile.h"

// The only place of the file framework that reaches the profile registry.
#include "colorstorage/ProfileRegistry.h"
#include "cmm/cProfile.h"

#include <QCoreApplication>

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

ProfilePtr ImageProfile(const ImageInfoStruct& info, QString* warning)
{
    if (warning)
        warning->clear();
    const ColorSpace space = ColorSpace(info.colorModel);
    if (info.describedProfile)
        return info.describedProfile;
    // The reason the first embedded profile that does not load gives.
    QString reason = info.profileLeftOut;
    for (const QByteArray& bytes : info.iccProfiles) {
        if (bytes.isEmpty())
            continue;
        ProfilePtr profile(new CMM::cProfile());
        if (!profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                static_cast<unsigned long>(bytes.size()))) {
            if (reason.isEmpty())
                reason = ProfileFailureText(profile->LastLoadFailure());
            continue;
        }
        const CMM::icColorSpaceSignature wanted = profileSpaceOf(space);
        if (wanted != CMM::icColorSpaceSignature(0) && profile->ColorSpace() != wanted) {
            // A readable profile for other colours: the default's, said.
            if (reason.isEmpty())
                reason = ProfileOtherSpaceText(ProfileSpaceName(profile->ColorSpace()), ProfileSpaceName(wanted));
            break;
        }
        FileFormatBase::VerificationProfile(profile, space);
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
    case F::NoData:
    case F::None:
        break;
    }
    return QCoreApplication::translate("FileFormat", "it holds no data");
}

QString ProfileCutShortText(std::uint64_t have, std::uint64_t declared)
{
    return QCoreApplication::translate("FileFormat", "it is cut short: %1 of its %2 bytes are there")
        .arg(have)
        .arg(declared);
}

QString UnusedProfileWarning(const QString& reason)
{
    return QCoreApplication::translate("FileFormat",
        "The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.")
        .arg(reason);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
