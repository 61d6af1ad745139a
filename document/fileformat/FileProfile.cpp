#include "document/fileformat/FileProfile.h"

// The only place of the file framework that reaches the profile registry.
#include "colorstorage/ProfileRegistry.h"
#include "cmm/cProfile.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

ProfilePtr DefaultProfile(ColorSpace space)
{
    const DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    return registry ? registry->GetDefault(space) : ProfilePtr();
}

ProfilePtr ImageProfile(const ImageInfoStruct& info)
{
    const ColorSpace space = ColorSpace(info.colorModel);
    if (info.describedProfile)
        return info.describedProfile;
    for (const QByteArray& bytes : info.iccProfiles) {
        if (bytes.isEmpty())
            continue;
        ProfilePtr profile(new CMM::cProfile());
        if (!profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<unsigned long>(bytes.size())))
            continue;
        FileFormatBase::VerificationProfile(profile, space);
        return profile;
    }
    return DefaultProfile(space);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
