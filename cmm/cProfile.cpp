#include "cmm/cProfile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Nuvel {
namespace CMM {

cProfile::cProfile()
    : m_deviceClass(icMaxEnumClass)
    , m_colorSpace(icSigRgbData)
    , m_pcs(icSigXYZData)
    , m_renderingIntent(icPerceptual)
    , m_illuminant(D50XYZ())
    , m_mediaWhitePoint(D50XYZ())
    , m_mediaBlackPoint(0.f, 0.f, 0.f)
    , m_version(0x02300000u)
    , m_flags(0)
    , m_attributes(0)
    , m_cmm(int(icMakeSig('N', 'U', 'V', 'L')))
    , m_platform(icSigMacintosh)
    , m_manufacturer(int(icMakeSig('N', 'U', 'V', 'L')))
    , m_model(0)
    , m_creator(int(icMakeSig('N', 'U', 'V', 'L')))
    , m_created(QDateTime::currentDateTime())
{
    std::memset(m_profileID, 0, sizeof m_profileID);
}

cProfile::cProfile(const cProfile& o)
    : RefCounted<>()
    , m_deviceClass(o.m_deviceClass)
    , m_colorSpace(o.m_colorSpace)
    , m_pcs(o.m_pcs)
    , m_renderingIntent(o.m_renderingIntent)
    , m_illuminant(o.m_illuminant)
    , m_mediaWhitePoint(o.m_mediaWhitePoint)
    , m_mediaBlackPoint(o.m_mediaBlackPoint)
    , m_version(o.m_version)
    , m_flags(o.m_flags)
    , m_attributes(o.m_attributes)
    , m_cmm(o.m_cmm)
    , m_platform(o.m_platform)
    , m_manufacturer(o.m_manufacturer)
    , m_model(o.m_model)
    , m_creator(o.m_creator)
    , m_created(o.m_created)
{
    std::memcpy(m_profileID, o.m_profileID, sizeof m_profileID);
}

cProfile::~cProfile() = default;

void cProfile::swap(cProfile& o)
{
    using std::swap;
    swap(m_deviceClass, o.m_deviceClass);
    swap(m_colorSpace, o.m_colorSpace);
    swap(m_pcs, o.m_pcs);
    swap(m_renderingIntent, o.m_renderingIntent);
    swap(m_illuminant, o.m_illuminant);
    swap(m_mediaWhitePoint, o.m_mediaWhitePoint);
    swap(m_mediaBlackPoint, o.m_mediaBlackPoint);
    swap(m_version, o.m_version);
    swap(m_flags, o.m_flags);
    swap(m_attributes, o.m_attributes);
    swap(m_cmm, o.m_cmm);
    swap(m_platform, o.m_platform);
    swap(m_manufacturer, o.m_manufacturer);
    swap(m_model, o.m_model);
    swap(m_creator, o.m_creator);
    swap(m_created, o.m_created);
    swap(m_profileID, o.m_profileID);
}

void cProfile::SetProfileID(const unsigned char* id)
{
    std::memcpy(m_profileID, id, sizeof m_profileID);
}

} // namespace CMM
} // namespace Nuvel
