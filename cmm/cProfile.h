#pragma once
// An ICC colour profile held in memory (versions 2 and 4).
//
// Holds the header fields, the media white and black points derived from the
// "wtpt", "bkpt" and "chad" tags, and the tags ordered by signature. Profiles
// are shared through cProfile::ptr_t (atomic reference count) and are read
// only once shared; the object has no lock of its own.

#include "cmm/CIE.h"
#include "cmm/ICCTypes.h"
#include "datastorage/RefCounted.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>

namespace Nuvel {
namespace CMM {

class cProfile : public Nuvel::RefCounted<> {
public:
    typedef Nuvel::SmartPtr<cProfile> ptr_t;

    // A new profile: no class, "RGB " data, "XYZ " PCS, version 2.3, D50.
    cProfile();
    cProfile(const cProfile& other);
    cProfile& operator=(const cProfile&) = delete;
    ~cProfile() override;

    void swap(cProfile& other);

    // Header fields.
    icProfileClassSignature DeviceClass() const { return m_deviceClass; }
    icColorSpaceSignature ColorSpace() const { return m_colorSpace; }
    icColorSpaceSignature PCS() const { return m_pcs; }
    icRenderingIntent RenderingIntent() const { return m_renderingIntent; }
    const sCIEXYZ& Illuminant() const { return m_illuminant; }
    const sCIEXYZ& MediaWhitePoint() const { return m_mediaWhitePoint; }
    const sCIEXYZ& MediaBlackPoint() const { return m_mediaBlackPoint; }
    unsigned FormatVersion() const { return m_version; }
    unsigned HeaderFlags() const { return m_flags; }
    unsigned DeviceAttributes() const { return m_attributes; }
    int CMM() const { return m_cmm; }
    icPlatformSignature Platform() const { return m_platform; }
    int Manufacturer() const { return m_manufacturer; }
    unsigned Model() const { return m_model; }
    int Creator() const { return m_creator; }
    const QDateTime& Created() const { return m_created; }
    const unsigned char* ProfileID() const { return m_profileID; }

    void SetDeviceClass(icProfileClassSignature v) { m_deviceClass = v; }
    void SetColorSpace(icColorSpaceSignature v) { m_colorSpace = v; }
    void SetPCS(icColorSpaceSignature v) { m_pcs = v; }
    void SetRenderingIntent(icRenderingIntent v) { m_renderingIntent = v; }
    void SetIlluminant(const sCIEXYZ& v) { m_illuminant = v; }
    void SetFormatVersion(unsigned v) { m_version = v; }
    void SetHeaderFlags(unsigned v) { m_flags = v; }
    void SetDeviceAttributes(unsigned v) { m_attributes = v; }
    void SetCMM(int v) { m_cmm = v; }
    void SetPlatform(icPlatformSignature v) { m_platform = v; }
    void SetManufacturer(int v) { m_manufacturer = v; }
    void SetModel(unsigned v) { m_model = v; }
    void SetCreator(int v) { m_creator = v; }
    void SetCreated(const QDateTime& v) { m_created = v; }
    void SetProfileID(const unsigned char* id);

private:
    icProfileClassSignature m_deviceClass;
    icColorSpaceSignature m_colorSpace;
    icColorSpaceSignature m_pcs;
    icRenderingIntent m_renderingIntent;
    sCIEXYZ m_illuminant;
    sCIEXYZ m_mediaWhitePoint;
    sCIEXYZ m_mediaBlackPoint;
    unsigned m_version;
    unsigned m_flags;
    unsigned m_attributes;
    int m_cmm;
    icPlatformSignature m_platform;
    int m_manufacturer;
    unsigned m_model;
    int m_creator;
    QDateTime m_created;
    unsigned char m_profileID[16];
};

} // namespace CMM
} // namespace Nuvel
