#pragma once
// An ICC colour profile held in memory (versions 2 and 4).
//
// Holds the header fields, the media white and black points derived from the
// "wtpt", "bkpt" and "chad" tags, and the tags ordered by signature. Profiles
// are shared through cProfile::ptr_t (atomic reference count) and are read
// only once shared; the object has no lock of its own.

#include "cmm/CIE.h"
#include "cmm/ICCTypes.h"
#include "cmm/Matrix.h"
#include "cmm/TagTypes.h"
#include "base/RefCounted.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>

class QBuffer;
class QDataStream;

namespace Nuvel {
namespace CMM {

class cGammaTable;
class cLUT;
class cXForm;

// Which way a profile is used in a transform.
enum eUsedDirection { UsedAsInput = 0, UsedAsOutput = 1, UsedAsProof = 2 };

// Why a profile's bytes were refused (cProfile::LastLoadFailure).
struct sLoadFailure {
    enum eKind {
        None, // the last load succeeded (or none was made)
        NoData, // no bytes: a file that cannot be opened or read, a null buffer
        NotAProfile, // no 'acsp' signature where a profile header has it
        BadHeader, // the header's byte count is below the 128 bytes of a header
        CutShort, // fewer bytes than the header counts, and a tag or the header among the missing
        TagTable, // the tag count or an entry of the tag table is impossible
        TagPastEnd, // a tag's data runs past the profile's bytes
        TagData, // a tag's data cannot be read as its type (a count past its data, say)
        NoTags, // not a single tag
        LaterVersion, // a version later than the last ICC release, 5.0 (`version`: the header's)
    };
    eKind kind = None;
    icTagSignature tag = 0; // TagPastEnd, TagData: the tag
    uint64_t have = 0; // CutShort: the bytes there are
    uint64_t declared = 0; // CutShort: the bytes the header counts
    unsigned version = 0; // LaterVersion: the header's version field
};

// Whether a header's version field (major byte, then minor and bug-fix
// nibbles) is later than ICC's last release, 5.0 (iccMAX): a major above 5,
// or 5 with a minor or bug-fix version. The releases are 2.0 to 2.4, 4.0 to
// 4.4 and 5.0; a profile of a later version may hold tags of types not yet
// defined, so its bytes are refused, as Little CMS refuses them. Versions
// below 5.0 that no release has (0, 1, 3, a minor past its major's last
// release) are read, as Little CMS reads them: by the version 2 rules below
// 4.0, by the version 4 rules from it.
bool IsLaterThanLastIccRelease(unsigned version);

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

    void SetDeviceClass(icProfileClassSignature v) { m_deviceClass = v; m_source.clear(); }
    void SetColorSpace(icColorSpaceSignature v) { m_colorSpace = v; m_source.clear(); }
    void SetPCS(icColorSpaceSignature v) { m_pcs = v; m_source.clear(); }
    void SetRenderingIntent(icRenderingIntent v) { m_renderingIntent = v; m_source.clear(); }
    void SetIlluminant(const sCIEXYZ& v) { m_illuminant = v; m_source.clear(); }
    void SetFormatVersion(unsigned v) { m_version = v; m_source.clear(); }
    void SetHeaderFlags(unsigned v) { m_flags = v; m_source.clear(); }
    void SetDeviceAttributes(unsigned v) { m_attributes = v; m_source.clear(); }
    void SetCMM(int v) { m_cmm = v; m_source.clear(); }
    void SetPlatform(icPlatformSignature v) { m_platform = v; m_source.clear(); }
    void SetManufacturer(int v) { m_manufacturer = v; m_source.clear(); }
    void SetModel(unsigned v) { m_model = v; m_source.clear(); }
    void SetCreator(int v) { m_creator = v; m_source.clear(); }
    void SetCreated(const QDateTime& v) { m_created = v; m_source.clear(); }
    void SetProfileID(const unsigned char* id);

    // ---- tags --------------------------------------------------------------
    typedef std::map<icTagSignature, void*> tags_t;

    // Stores an object the caller built for the class of `sig` (ownership
    // passes to the profile). Unless quiet, "wtpt", "bkpt" and "chad"
    // refresh the media points.
    void SetTag(icTagSignature sig, void* object, bool quiet);
    // Assigns a value to the tag (in place when present). The class must be
    // the one of `sig`; a mismatch is refused with a critical message.
    template <class T>
    bool SetTag(icTagSignature sig, const T& value)
    {
        if (TagClassOf(sig) != TagClassOfType<T>::value) {
            WrongTagClass(sig);
            return false;
        }
        m_source.clear();
        auto it = m_tags.find(sig);
        if (it != m_tags.end())
            *static_cast<T*>(it->second) = value;
        else
            m_tags[sig] = Tag2ClassAction(sig, TagCopy, const_cast<T*>(&value));
        if (sig == icSigMediaWhitePointTag || sig == icSigMediaBlackPointTag || sig == icSigChromaticAdaptationTag)
            InitMemberTags(sig);
        return true;
    }
    // The tag's object when present and of class T, else null.
    template <class T>
    const T* Tag(icTagSignature sig) const
    {
        if (TagClassOf(sig) != TagClassOfType<T>::value)
            return nullptr;
        auto it = m_tags.find(sig);
        return it == m_tags.end() ? nullptr : static_cast<const T*>(it->second);
    }
    bool HasTag(icTagSignature sig) const { return m_tags.count(sig) != 0; }
    void RemoveTag(icTagSignature sig);
    const tags_t& Tags() const { return m_tags; }

    // Refreshes the media white and black points from "wtpt", "bkpt" and "chad".
    void InitMemberTags(icTagSignature sig);

    // ---- queries ------------------------------------------------------------
    bool TakeColorants(sCIEXYZTriple& result) const;
    QString TakeCopyright() const;
    QString TakeProductName() const;
    // The adaptation from the media white to the illuminant. Always true.
    bool ChromaticAdaptationMatrix(mat33real_t& result) const;
    // Whether the profile can serve `intent` in `direction` (LUT or matrix-shaper).
    bool IsIntentSupported(icRenderingIntent intent, eUsedDirection direction) const;
    // Colorants and tone curves present for the profile's colour space.
    bool IsMatrixShaper() const;

    // ---- reading and writing (true on success) -------------------------------
    // Every tag is read at once (the tables in blocks of bytes, not value by
    // value): the cost is about that of copying the profile's tables.
    bool Load(const QString& path);
    bool Load(const unsigned char* data, unsigned long size);
    // Adds to the tags present: callers use a fresh profile. `name` is for messages.
    bool Load(QDataStream& stream, QString name);
    // Why the last Load refused the bytes (kind None after a success). A
    // profile whose data ends before a tag it lists, or inside one, is
    // refused as cut short: a profile without its last tags may load and
    // then give wrong colours.
    const sLoadFailure& LastLoadFailure() const { return m_failure; }
    // The first signature that the tag table of the last Load lists more
    // than once (0 when each appears once), and how often it appears. The
    // loader keeps the last entry of such a signature; whether that is the
    // one meant, the data cannot tell.
    icTagSignature RepeatedTag() const { return m_repeatedTag; }
    unsigned RepeatedTagCount() const { return m_repeatedCount; }
    // The bytes a fresh profile was read from, kept while the profile stays
    // as read: Save writes them unchanged, so opening and saving a profile
    // that nobody edited gives it back byte for byte. Empty for a profile
    // built in memory, one read from damaged data (a tag not read, fewer
    // bytes than its header says) and one changed since (every setter,
    // SetTag and RemoveTag drop them).
    const QByteArray& SourceBytes() const { return m_source; }
    // Forgets the bytes read: the next Save writes the profile from its tags.
    void DropSourceBytes() { m_source.clear(); }
    bool Save(const QString& path) const;
    // On success the buffer stays open and holds exactly the profile's bytes.
    bool Save(QBuffer& buffer) const;
    // The device must be readable, writable and seekable (the version 4
    // identifier is computed over the written bytes).
    bool Save(QDataStream& stream) const;

    // ---- built-in profiles (null on failure) ----------------------------------
    static ptr_t CreateNULL();
    static ptr_t CreateAbstractBCHSW(float bright, float contrast, float hue, float saturation, int tempSrc,
        int tempDest);
    static ptr_t Create_CMYK();
    static ptr_t CreateDeviceLink(const cProfile& in, const cProfile* proof, const cXForm& xform, int flags);
    static ptr_t CreateInkLimitingDeviceLink(icColorSpaceSignature space, float limit);
    static ptr_t CreateLinearizationDeviceLink(icColorSpaceSignature space, const cGammaTable* curves);
    static ptr_t CreateGray(const sCIExyY* white, const cGammaTable* curve);
    static ptr_t CreateRGB(const sCIExyY* white, const sCIExyYTriple* primaries, const cGammaTable* curves);
    static ptr_t Create_sRGB();
    static ptr_t CreateLab_V4(const sCIExyY* white);
    static ptr_t CreateLab(const sCIExyY* white);
    static ptr_t CreateXYZ();

private:
    static void WrongTagClass(icTagSignature sig);
    // Reads header and tags from the stream. `whole` becomes the profile's
    // byte count when every tag of the directory was read and the data
    // holds all the bytes the header counts, else 0.
    bool Read(QDataStream& s, const QString& name, uint64_t& whole);
    bool LoadBytes(const QByteArray& bytes, const QString& name);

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
    tags_t m_tags;
    QByteArray m_source;
    sLoadFailure m_failure; // not copied: a copy was not loaded
    icTagSignature m_repeatedTag = 0; // as m_failure
    unsigned m_repeatedCount = 0;
};

// Number conversions of the profile stream.
// s15Fixed16 to XYZ; while all three exceed 2.0 all are divided by 10.
sCIEXYZ XYZFromS15Fixed16(const int32_t v[3]);
vec3real_t Vec3FromS15Fixed16(const int32_t v[3]);
// Date and time taken as local time, without time-zone conversion.
QDateTime DateFromICC(const uint16_t d[6]);
void DateToICC(const QDateTime& t, uint16_t d[6]);

QDataStream& operator>>(QDataStream& s, icHeader& h);
QDataStream& operator<<(QDataStream& s, const icHeader& h);
QDataStream& operator>>(QDataStream& s, icTag& t);
QDataStream& operator<<(QDataStream& s, const icTag& t);
QDataStream& operator>>(QDataStream& s, icTagBase& t);
QDataStream& operator<<(QDataStream& s, const icTagBase& t);
QDataStream& operator>>(QDataStream& s, icXYZNumber& v);
QDataStream& operator<<(QDataStream& s, const icXYZNumber& v);
QDataStream& operator>>(QDataStream& s, icDateTimeNumber& d);
QDataStream& operator<<(QDataStream& s, const icDateTimeNumber& d);

} // namespace CMM
} // namespace Nuvel
