/*
 * Reads, holds and writes ICC profiles: header fields become members, and tags become objects
 * whose type follows from their signature, owned by the map m_tags and copied, deleted, loaded and
 * saved through Tag2ClassAction. The Load overloads end in Read, which checks the header, the tag
 * table and each tag's byte range before parsing, and leaves the reason of a refusal in m_failure.
 * A complete load into an object without tags also keeps the original bytes in m_source, which
 * Save writes back as they are. SetTag, RemoveTag and SetProfileID drop those bytes, so that a
 * changed profile is built anew from members and tags.
 */
#include "cmm/cProfile.h"
#include "cmm/Adaptation.h"
#include "cmm/Round.h"
#include "cmm/cGammaTable.h"
#include "cmm/cLUT.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <md5.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Nuvel {
namespace CMM {

namespace {
// Read passes this to InitMemberTags after a load: it equals none of the signatures tested there,
// so both media points are taken afresh.
const icTagSignature kNoSpecialTag = 0;

// Tags of one group read alike from the same bytes: the readers of device
// tables look at the signature's direction only, the text reader at the
// signature itself, the others not at all. Values below 16 are no
// signature.
uint32_t ReadingGroup(icTagSignature sig)
{
    // Read copies an already parsed object only when offset, size and group all agree. AToB0 and
    // AToB1 on the same bytes both give 1 and share one parse; AToB0 and BToA0 give 1 and 2 and
    // are parsed separately.
    const eTagClass c = TagClassOf(sig);
    if (c == TagClassLUT) {
        if (sig == icSigAToB0Tag || sig == icSigAToB1Tag || sig == icSigAToB2Tag)
            return 1;
        if (sig == icSigBToA0Tag || sig == icSigBToA1Tag || sig == icSigBToA2Tag)
            return 2;
        if (sig == icSigPreview0Tag || sig == icSigPreview1Tag || sig == icSigPreview2Tag)
            return 3;
        return sig;
    }
    if (c == TagClassText || c == TagClassUnknown)
        return sig;
    // The added 4 keeps the class groups clear of the values 1 to 3 used for the table directions.
    return 4 + uint32_t(c);
}
}

// ---- number conversions ------------------------------------------------------------

sCIEXYZ XYZFromS15Fixed16(const int32_t v[3])
{
    sCIEXYZ r(float(v[0]) / 65536.f, float(v[1]) / 65536.f, float(v[2]) / 65536.f);
    // Values stored on a scale of 100 are brought down to one near 1: (96.4, 100, 82.5) becomes
    // (9.64, 10, 8.25), then (0.964, 1, 0.825). The loop needs all three above 2, so (96, 100, 0)
    // stays as it is.
    while (r.X > 2.f && r.Y > 2.f && r.Z > 2.f) {
        r.X /= 10.f;
        r.Y /= 10.f;
        r.Z /= 10.f;
    }
    return r;
}

vec3real_t Vec3FromS15Fixed16(const int32_t v[3])
{
    // No rescaling here, unlike XYZFromS15Fixed16: large components come out as encoded.
    return vec3real_t(float(v[0]) / 65536.f, float(v[1]) / 65536.f, float(v[2]) / 65536.f);
}

QDateTime DateFromICC(const uint16_t d[6])
{
    // Impossible fields, such as month 13, give an invalid QDate rather than an error, so a bad
    // date does not stop a load.
    return QDateTime(QDate(d[0], d[1], d[2]), QTime(d[3], d[4], d[5], 0), Qt::LocalTime);
}

void DateToICC(const QDateTime& t, uint16_t d[6])
{
    QDate date = t.date();
    QTime time = t.time();
    // An invalid date or time is written as zeros; a zero date read back by DateFromICC is invalid
    // again, so the state survives a round trip.
    d[0] = uint16_t(date.isValid() ? date.year() : 0);
    d[1] = uint16_t(date.isValid() ? date.month() : 0);
    d[2] = uint16_t(date.isValid() ? date.day() : 0);
    d[3] = uint16_t(time.isValid() ? time.hour() : 0);
    d[4] = uint16_t(time.isValid() ? time.minute() : 0);
    d[5] = uint16_t(time.isValid() ? time.second() : 0);
}

// ---- stream records -------------------------------------------------------------------

QDataStream& operator>>(QDataStream& s, icDateTimeNumber& d)
{
    return s >> d.year >> d.month >> d.day >> d.hours >> d.minutes >> d.seconds;
}

QDataStream& operator<<(QDataStream& s, const icDateTimeNumber& d)
{
    return s << d.year << d.month << d.day << d.hours << d.minutes << d.seconds;
}

QDataStream& operator>>(QDataStream& s, icXYZNumber& v)
{
    // QDataStream takes the number of bytes from the argument's type, so fixed 32-bit locals pin
    // the file layout whatever the fields are declared as. The other record readers do the same.
    qint32 x, y, z;
    s >> x >> y >> z;
    v.X = x;
    v.Y = y;
    v.Z = z;
    return s;
}

QDataStream& operator<<(QDataStream& s, const icXYZNumber& v)
{
    return s << qint32(v.X) << qint32(v.Y) << qint32(v.Z);
}

QDataStream& operator>>(QDataStream& s, icTag& t)
{
    quint32 a, b, c;
    s >> a >> b >> c;
    t.sig = a;
    t.offset = b;
    t.size = c;
    return s;
}

QDataStream& operator<<(QDataStream& s, const icTag& t)
{
    return s << quint32(t.sig) << quint32(t.offset) << quint32(t.size);
}

QDataStream& operator>>(QDataStream& s, icTagBase& t)
{
    quint32 sig;
    s >> sig;
    t.sig = sig;
    // Raw bytes, not subject to the stream's byte order.
    s.readRawData(reinterpret_cast<char*>(t.reserved), 4);
    return s;
}

QDataStream& operator<<(QDataStream& s, const icTagBase& t)
{
    s << quint32(t.sig);
    s.writeRawData(reinterpret_cast<const char*>(t.reserved), 4);
    return s;
}

QDataStream& operator>>(QDataStream& s, icHeader& h)
{
    // The statements follow the file's field order and add up to exactly 128 bytes, so the tag
    // count comes next in the stream. Save relies on the same layout when it patches the size at
    // byte 0 and the identifier at byte 84.
    quint32 u;
    qint32 i;
    s >> u; h.size = u;
    s >> i; h.cmmId = i;
    s >> u; h.version = u;
    s >> u; h.deviceClass = u;
    s >> u; h.colorSpace = u;
    s >> u; h.pcs = u;
    s >> h.date;
    s >> u; h.magic = u;
    s >> u; h.platform = u;
    s >> u; h.flags = u;
    s >> i; h.manufacturer = i;
    s >> u; h.model = u;
    s >> u; h.attributes[0] = u;
    s >> u; h.attributes[1] = u;
    s >> u; h.renderingIntent = u;
    s >> h.illuminant;
    s >> i; h.creator = i;
    s.readRawData(reinterpret_cast<char*>(h.profileID), 16);
    s.readRawData(reinterpret_cast<char*>(h.reserved), 28);
    // The fields are already filled when the check fails, which lets Read look at the magic number
    // and the size to choose the reason it reports.
    if (s.status() != QDataStream::Ok || h.magic != icMagicNumber) {
        if (s.status() == QDataStream::Ok)
            s.setStatus(QDataStream::ReadCorruptData);
        else {
            // setStatus is ignored while an earlier error stands, so ReadPastEnd must be reset
            // before it can become ReadCorruptData.
            s.resetStatus();
            s.setStatus(QDataStream::ReadCorruptData);
        }
        qCritical("Corrupted profile header\n");
    }
    return s;
}

QDataStream& operator<<(QDataStream& s, const icHeader& h)
{
    s << quint32(h.size) << qint32(h.cmmId) << quint32(h.version) << quint32(h.deviceClass)
      << quint32(h.colorSpace) << quint32(h.pcs) << h.date << quint32(h.magic) << quint32(h.platform)
      << quint32(h.flags) << qint32(h.manufacturer) << quint32(h.model) << quint32(h.attributes[0])
      << quint32(h.attributes[1]) << quint32(h.renderingIntent) << h.illuminant << qint32(h.creator);
    s.writeRawData(reinterpret_cast<const char*>(h.profileID), 16);
    s.writeRawData(reinterpret_cast<const char*>(h.reserved), 28);
    return s;
}

// ---- construction ------------------------------------------------------------------------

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

// The base is built afresh, so the copy does not inherit the reference count of its source. The
// kept bytes come along, so an unchanged copy saves the same bytes as the original.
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
    , m_source(o.m_source)
{
    std::memcpy(m_profileID, o.m_profileID, sizeof m_profileID);
    // Each tag is duplicated because both profiles delete their own objects; copying the pointers
    // would free them twice.
    for (const auto& t : o.m_tags)
        m_tags[t.first] = Tag2ClassAction(t.first, TagCopy, t.second);
}

cProfile::~cProfile()
{
    // The map holds untyped pointers, so deletion needs the signature to find the type.
    for (auto& t : m_tags)
        Tag2ClassAction(t.first, TagDelete, t.second);
}

// Tags and kept bytes must change hands together: Save prefers m_source, and a profile left with
// the other's bytes would write the other profile. The reference count and the load report in
// m_failure stay with their objects.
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
    swap(m_tags, o.m_tags);
    m_source.swap(o.m_source);
}

void cProfile::SetProfileID(const unsigned char* id)
{
    // The kept bytes carry the former identifier and Save would write them back unchanged.
    m_source.clear();
    std::memcpy(m_profileID, id, sizeof m_profileID);
}

// ---- tags --------------------------------------------------------------------------------

void cProfile::WrongTagClass(icTagSignature sig)
{
    qCritical("Tag %08X cannot hold a value of this class\n", sig);
}

// Takes ownership of the object and deletes the one it replaces. The object must be of the class
// that belongs to the signature, since later copies and deletions infer the type from it alone,
// and it must not be the object already stored there, which is deleted first.
void cProfile::SetTag(icTagSignature sig, void* object, bool quiet)
{
    m_source.clear();
    auto it = m_tags.find(sig);
    if (it != m_tags.end()) {
        Tag2ClassAction(sig, TagDelete, it->second);
        it->second = object;
    } else {
        m_tags[sig] = object;
    }
    // Only these three tags feed the cached media points. Read passes quiet because tags arrive in
    // any order, and it refreshes the points once at the end.
    if (!quiet
        && (sig == icSigMediaWhitePointTag || sig == icSigMediaBlackPointTag || sig == icSigChromaticAdaptationTag))
        InitMemberTags(sig);
}

void cProfile::RemoveTag(icTagSignature sig)
{
    auto it = m_tags.find(sig);
    // An absent tag changes nothing, so the kept bytes remain valid and are cleared only below
    // this return.
    if (it == m_tags.end())
        return;
    m_source.clear();
    Tag2ClassAction(sig, TagDelete, it->second);
    m_tags.erase(it);
}

void cProfile::InitMemberTags(icTagSignature sig)
{
    if (sig != icSigMediaBlackPointTag) {
        // Before version 4 the adaptation tag plays no part in the media points, so setting it
        // needs no refresh.
        if (sig == icSigChromaticAdaptationTag && m_version < 0x04000000u)
            return;
        // A profile without the tag counts as having a D50 white.
        const sCIEXYZ* w = Tag<sCIEXYZ>(icSigMediaWhitePointTag);
        m_mediaWhitePoint = w ? *w : D50XYZ();
    }
    if (sig != icSigMediaWhitePointTag) {
        const sCIEXYZ* b = Tag<sCIEXYZ>(icSigMediaBlackPointTag);
        m_mediaBlackPoint = b ? *b : sCIEXYZ(0, 0, 0);
    }
    if (m_version >= 0x04000000u) {
        mat33real_t chad, inv;
        // Must follow the reading of the white point: without an adaptation tag the matrix may be
        // computed from m_mediaWhitePoint.
        ChromaticAdaptationMatrix(chad);
        // A singular matrix keeps the points as read.
        if (chad.InverseTo(inv)) {
            // The matrix leads from the original white to that of the connection space, so its
            // inverse takes the stored points back. With an identity matrix they stay as read.
            vec3real_t w = inv * vec3real_t(m_mediaWhitePoint.X, m_mediaWhitePoint.Y, m_mediaWhitePoint.Z);
            vec3real_t b = inv * vec3real_t(m_mediaBlackPoint.X, m_mediaBlackPoint.Y, m_mediaBlackPoint.Z);
            m_mediaWhitePoint = sCIEXYZ(w[0], w[1], w[2]);
            m_mediaBlackPoint = sCIEXYZ(b[0], b[1], b[2]);
        }
    }
}

// ---- queries -------------------------------------------------------------------------------

bool cProfile::TakeColorants(sCIEXYZTriple& r) const
{
    const sCIEXYZ* red = Tag<sCIEXYZ>(icSigRedColorantTag);
    const sCIEXYZ* green = Tag<sCIEXYZ>(icSigGreenColorantTag);
    const sCIEXYZ* blue = Tag<sCIEXYZ>(icSigBlueColorantTag);
    // All three are needed; if one is absent the caller's triple is left untouched.
    if (!red || !green || !blue)
        return false;
    r.Red = *red;
    r.Green = *green;
    r.Blue = *blue;
    return true;
}

QString cProfile::TakeCopyright() const
{
    const QString* t = Tag<QString>(icSigCopyrightTag);
    return t ? *t : QString();
}

QString cProfile::TakeProductName() const
{
    auto text = [this](icTagSignature sig) {
        const QString* t = Tag<QString>(sig);
        return t ? *t : QString();
    };
    QString desc = text(icSigProfileDescriptionTag);
    if (desc.startsWith(QLatin1String("Copyrig")))
        desc.clear();
    QString mfg = text(icSigDeviceMfgDescTag);
    if (mfg.contains(QLatin1String("http"), Qt::CaseInsensitive))
        mfg.clear();
    QString model = text(icSigDeviceModelDescTag);
    if (model.contains(QLatin1String("http"), Qt::CaseInsensitive))
        model.clear();
    if (!desc.isEmpty()) {
        // The maker goes in front only if the description lacks it: "Maker" with "RGB" gives
        // "Maker - RGB", while "Maker RGB" stays alone.
        if (!mfg.isEmpty() && !desc.contains(mfg, Qt::CaseInsensitive))
            return QStringLiteral("%1 - %2").arg(mfg, desc);
        return desc;
    }
    // Without a description the model leads and the maker follows. A model above 30 characters, or
    // one that starts with the maker's first eight, stands alone: "Maker 5" gets no second
    // "Maker".
    if (!mfg.isEmpty() && model.size() <= 30 && !model.startsWith(mfg.left(8)))
        return QStringLiteral("%1 - %2").arg(model, mfg);
    return model;
}

bool cProfile::ChromaticAdaptationMatrix(mat33real_t& result) const
{
    // An explicit tag wins over both rules below, whatever the device class or version.
    if (const mat33real_t* chad = Tag<mat33real_t>(icSigChromaticAdaptationTag)) {
        result = *chad;
        return true;
    }
    // Other than for displays, a matrix is computed only if bit 0 of the flags is set; otherwise
    // the identity says that no adaptation applies.
    if (m_deviceClass != icSigDisplayClass && !(m_flags & 1u)) {
        result = mat33real_t::Identity();
        return true;
    }
    // Leads from the current media white to the illuminant, so the result depends on when it is
    // asked for: InitMemberTags calls it while m_mediaWhitePoint still holds the value as read.
    AdaptationMatrix(result, m_mediaWhitePoint, m_illuminant);
    return true;
}

// ---- reading --------------------------------------------------------------------------------

bool cProfile::Load(const QString& path)
{
    // Cleared before the file is opened, so that no reason from an earlier load remains.
    m_failure = sLoadFailure();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_failure.kind = sLoadFailure::NoData;
        // The text goes through "%s" because a percent sign in the path would otherwise be taken
        // as a format.
        qCritical("%s", qPrintable(QStringLiteral("Failed to open file %1: %2\n").arg(path, f.errorString())));
        return false;
    }
    // One read of the file; the tags are then read from memory.
    const QByteArray bytes = f.readAll();
    // readAll returns what it got even after an error, so only this test tells a partial read from
    // a short file.
    if (f.error() != QFileDevice::NoError) {
        m_failure.kind = sLoadFailure::NoData;
        qCritical("%s", qPrintable(QStringLiteral("Failed to read file %1: %2\n").arg(path, f.errorString())));
        return false;
    }
    return LoadBytes(bytes, path);
}

bool cProfile::Load(const unsigned char* data, unsigned long size)
{
    // The byte array's size is an int: a size above 0x7FFFFFFF would turn negative in the cast
    // below.
    if (!data || size > 0x7FFFFFFFul) {
        m_failure = sLoadFailure();
        m_failure.kind = sLoadFailure::NoData;
        qCritical("Invalid 'MemoryBlock' profile header\n");
        return false;
    }
    // fromRawData does not copy, so the caller's memory has to stay valid until the load returns,
    // but no longer.
    return LoadBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)),
        QStringLiteral("MemoryBlock"));
}

bool cProfile::LoadBytes(const QByteArray& bytes, const QString& name)
{
    // Taken before Read adds tags. Loading into a profile that already has some merges the two,
    // and the loaded bytes alone would then not describe the object.
    const bool fresh = m_tags.empty();
    // QBuffer wants a non-const array; this copy shares its data with the argument.
    QByteArray view = bytes;
    QBuffer buf(&view);
    buf.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QDataStream s(&buf);
    s.setByteOrder(QDataStream::BigEndian);
    uint64_t whole = 0;
    // On success `whole` is the profile's length if everything was taken, else 0, in which case
    // nothing is kept and Save builds the profile from the tags.
    if (!Read(s, name, whole))
        return false;
    // A deep copy: `bytes` may be the caller's memory.
    if (fresh && whole > 0 && whole <= uint64_t(bytes.size()))
        m_source = QByteArray(bytes.constData(), int(whole));
    return true;
}

bool cProfile::Load(QDataStream& s, QString name)
{
    const bool fresh = m_tags.empty();
    QIODevice* dev = s.device();
    const qint64 start = dev ? dev->pos() : 0;
    uint64_t whole = 0;
    if (!Read(s, name, whole))
        return false;
    // Keeping the bytes means reading them a second time, which a sequential device cannot do. The
    // load still succeeds there, only without m_source.
    if (fresh && whole > 0 && whole <= 0x7FFFFFFFu && dev && !dev->isSequential()) {
        const qint64 after = dev->pos();
        if (dev->seek(start)) {
            QByteArray b = dev->read(qint64(whole));
            if (uint64_t(b.size()) == whole)
                m_source = b;
        }
        // The caller finds the stream where the parsing left it, as if there had been no second
        // read.
        dev->seek(after);
    }
    return true;
}

bool IsLaterThanLastIccRelease(unsigned version)
{
    // 0x05000000 splits into 5 and 0 and is accepted; 0x05100000 gives 5 and 0x10 and is later;
    // 0x04400000 passes on its major number.
    const unsigned major = version >> 24;
    // (the bytes after the minor and bug-fix byte are reserved)
    const unsigned minorAndFix = (version >> 16) & 0xFFu;
    return major > 5 || (major == 5 && minorAndFix != 0);
}

bool cProfile::Read(QDataStream& s, const QString& name, uint64_t& whole)
{
    whole = 0;
    m_failure = sLoadFailure();
    // A repeated tag is only noted for the caller; it does not refuse the profile.
    m_repeatedTag = 0;
    m_repeatedCount = 0;
    const QByteArray local = name.toLocal8Bit();
    // Records why the bytes are refused, once (the first reason counts).
    auto refuse = [this](sLoadFailure::eKind kind, icTagSignature tag = 0) {
        if (m_failure.kind == sLoadFailure::None) {
            m_failure.kind = kind;
            m_failure.tag = tag;
        }
    };
    auto fail = [&]() {
        // Takes effect only if no reason was recorded before, so the callers below state theirs
        // first. Every exit through fail also leaves the stream in an error state.
        refuse(sLoadFailure::NoTags);
        if (s.status() == QDataStream::Ok) {
            s.setStatus(QDataStream::ReadCorruptData);
            qCritical("Corrupted '%s' profile structure\n", local.constData());
        }
        return false;
    };
    QIODevice* dev = s.device();
    const qint64 start = dev ? dev->pos() : 0;
    // The -1 marks a sequential device, for which the tests against the data's length are skipped.
    const qint64 devSize = dev && !dev->isSequential() ? dev->size() : -1;

    // The bytes there are from the profile's start (unknown on a sequential
    // device: taken as enough).
    const uint64_t have = devSize >= 0 && devSize > start ? uint64_t(devSize - start) : 0;
    const auto cutShort = [&](uint64_t declared) {
        m_failure.have = have;
        m_failure.declared = declared;
        refuse(sLoadFailure::CutShort);
    };

    icHeader h;
    s >> h;
    if (s.status() != QDataStream::Ok || h.size < 128) {
        // The magic number is asked first, so a foreign file is called that and not a damaged
        // profile. With a valid one and only 100 bytes of data, the case is CutShort with at least
        // 128 declared.
        if (h.magic != icMagicNumber)
            refuse(sLoadFailure::NotAProfile);
        else if (devSize >= 0 && have < 128)
            cutShort(std::max<uint64_t>(h.size, 128));
        else
            refuse(sLoadFailure::BadHeader);
        if (s.status() == QDataStream::Ok)
            s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Invalid '%s' profile header\n", local.constData());
        return false;
    }
    // Tested before any member is assigned, so a refusal here leaves the header fields as they
    // were.
    if (IsLaterThanLastIccRelease(h.version)) {
        qCritical("'%s' profile version 0x%08X is later than the last ICC release (5.0): refused\n",
            local.constData(), unsigned(h.version));
        refuse(sLoadFailure::LaterVersion);
        m_failure.version = h.version;
        s.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    // From here on the object changes, even if a later check refuses the profile: a false return
    // can leave new header fields and some of the tags behind.
    m_deviceClass = h.deviceClass;
    m_colorSpace = h.colorSpace;
    m_pcs = h.pcs;
    m_renderingIntent = h.renderingIntent;
    m_version = h.version;
    m_flags = h.flags;
    m_attributes = h.attributes[0];
    m_cmm = h.cmmId;
    m_platform = h.platform;
    m_manufacturer = h.manufacturer;
    m_model = h.model;
    m_creator = h.creator;
    const uint16_t date[6] = { h.date.year, h.date.month, h.date.day, h.date.hours, h.date.minutes, h.date.seconds };
    m_created = DateFromICC(date);
    const int32_t ill[3] = { h.illuminant.X, h.illuminant.Y, h.illuminant.Z };
    m_illuminant = XYZFromS15Fixed16(ill);
    std::memcpy(m_profileID, h.profileID, 16);

    // The bytes the profile may occupy: the header's size, but never more
    // than the data holds.
    uint64_t end = h.size;
    // With 5000 bytes declared and 4000 present, end is 4000 and the profile counts as cut; with
    // 6000 present it is 5000 and the rest is ignored.
    if (devSize >= 0 && uint64_t(devSize - start) < end)
        end = uint64_t(devSize - start);

    // Data that ends before the header's byte count loses what lies beyond.
    const bool cut = end < h.size;
    qint32 count = 0;
    s >> count;
    // Runs before the vector is sized, so a wrong count cannot ask for a huge allocation, and in
    // 64 bits, so 12 * count cannot wrap. A count of 100 needs 1328 bytes and is refused in a
    // profile of 1000.
    if (s.status() != QDataStream::Ok || count < 0 || 128 + 12 * uint64_t(count) > h.size
        || 132 + 12 * uint64_t(count) > end + 4) {
        // A count that fits the declared size but not the data points to missing bytes: 50 entries
        // need 728, fine for 5000 declared, too many for 600 present. A count that is wrong by the
        // header itself is a fault of the table.
        if (cut && (s.status() != QDataStream::Ok || (count >= 0 && 128 + 12 * uint64_t(count) <= h.size)))
            cutShort(h.size);
        else
            refuse(sLoadFailure::TagTable);
        return fail();
    }
    std::vector<icTag> dir((size_t)count);
    bool rejected = false;
    for (qint32 i = 0; i < count; ++i) {
        s >> dir[size_t(i)];
        if (s.status() != QDataStream::Ok) {
            refuse(sLoadFailure::TagTable);
            return fail();
        }
        const icTag& t = dir[size_t(i)];
        // Offsets count from the profile's start, so none may point into the 128-byte header. One
        // bad entry refuses the profile: the table is emptied, no tag loads, and the function ends
        // in fail with TagTable as the reason.
        if (t.offset < 128 || t.size == 0) {
            qCritical("Invalid icTags%d[%X], offset: %d, size: %d\n", int(i + 1), t.sig, int(t.offset), int(t.size));
            refuse(sLoadFailure::TagTable);
            rejected = true;
            break;
        }
    }
    if (rejected)
        dir.clear();
    // The first signature listed more than once, in the table's order.
    for (size_t i = 0; i < dir.size() && m_repeatedTag == 0; ++i) {
        // For the order A, B, A, B this records A with 2 and stops; B is not reported.
        unsigned times = 1;
        for (size_t j = i + 1; j < dir.size(); ++j)
            times += dir[j].sig == dir[i].sig ? 1u : 0u;
        if (times > 1) {
            m_repeatedTag = dir[i].sig;
            m_repeatedCount = times;
        }
    }
    int loaded = 0;
    // Tags that share their data (profiles point several signatures at one
    // table) are read once and copied.
    struct sRead {
        // Offset and size as they stand in the table, counted from the profile's start and not
        // from the device's.
        uint32_t offset, size, group;
        icTagSignature sig;
    };
    std::vector<sRead> done;
    for (size_t i = 0; i < dir.size(); ++i) {
        // With 5000 bytes declared and 4000 present, a tag at 4500 was lost with the missing part
        // and reports CutShort; one at 6000 lies outside even the declared size and reports
        // TagPastEnd.
        const icTag& t = dir[i];
        // A tag that starts beyond data cut short is lost, and the profile
        // with it.
        if (uint64_t(t.offset) >= end && uint64_t(t.offset) < h.size) {
            qCritical(
                "Tag %X (entry %d) at offset %u lies beyond the end of the profile data (%llu of %u bytes): "
                "refused\n",
                unsigned(t.sig), int(i + 1), unsigned(t.offset), (unsigned long long)end, unsigned(h.size));
            cutShort(h.size);
            return fail();
        }
        // One that starts at or beyond the profile's end (the header's byte
        // count and the data agree) is refused as one that runs past it: a
        // profile without the tag may load and then fail to serve a transform.
        if (uint64_t(t.offset) >= end || !dev->seek(start + qint64(t.offset))) {
            qCritical("Tag %X (entry %d) at offset %u lies beyond the end of the profile data (%llu bytes): "
                      "refused\n",
                unsigned(t.sig), int(i + 1), unsigned(t.offset), (unsigned long long)end);
            refuse(sLoadFailure::TagPastEnd, t.sig);
            return fail();
        }
        // A tag whose data runs past the profile's bytes (the header's size
        // or the data, whichever is shorter) is truncated or lies about its
        // size: the profile is refused as a whole, since one without the tag
        // may still load and then fail to serve a transform.
        if (uint64_t(t.offset) + t.size > end) {
            qCritical("Tag %X (entry %d) at offset %u with size %u runs past the end of the profile data (%llu "
                      "bytes): refused\n",
                unsigned(t.sig), int(i + 1), unsigned(t.offset), unsigned(t.size), (unsigned long long)end);
            // In the same profile a tag of 300 bytes at 3900 ends at 4200, within the declared
            // size, so the data is cut short; one of 2000 bytes ends at 5900 and is wrong in
            // itself.
            if (cut && uint64_t(t.offset) + t.size <= h.size)
                cutShort(h.size);
            else
                refuse(sLoadFailure::TagPastEnd, t.sig);
            return fail();
        }
        sTagIO io;
        io.profile = this;
        io.stream = &s;
        io.sig = t.sig;
        io.offset = t.offset;
        // Summed in 64 bits, since offset plus size can exceed 32.
        const uint64_t tagEnd = uint64_t(t.offset) + t.size;
        io.limit = tagEnd;
        // Positions inside the tag readers are absolute device positions.
        if (start != 0) {
            // A profile embedded at position 1000 with a tag at 200 gives its reader the offset
            // 1200.
            io.offset = uint32_t(start + t.offset);
            io.limit = uint64_t(start) + tagEnd;
        }
        const uint32_t group = ReadingGroup(t.sig);
        void* obj = nullptr;
        for (const sRead& r : done)
            if (r.offset == t.offset && r.size == t.size && r.group == group) {
                // The entry in `done` is current, because entries of replaced signatures are
                // erased below, so the map is sure to hold the object read from these very bytes.
                obj = Tag2ClassAction(t.sig, TagCopy, m_tags[r.sig]);
                break;
            }
        if (!obj) {
            // The seek in the range test above has placed the device on the tag's first byte,
            // where the reader starts.
            obj = Tag2ClassAction(t.sig, TagLoad, &io, t.size);
            // A type that read more than the tag's bytes (an XYZ value in a
            // tag of 12 bytes) took fields from what follows the tag.
            if (obj && uint64_t(dev->pos()) > io.limit) {
                qCritical("Tag %X (entry %d) with size %u is too small for its type: refused\n", unsigned(t.sig),
                    int(i + 1), unsigned(t.size));
                // The object is not in m_tags yet, so nothing else would delete it.
                Tag2ClassAction(t.sig, TagDelete, obj);
                obj = nullptr;
            }
        }
        if (!obj) {
            // One unreadable tag refuses the whole profile. The tags set so far stay in m_tags,
            // which goes on owning them.
            refuse(sLoadFailure::TagData, t.sig);
            return fail();
        }
        // A repeated signature replaces its object: the entry of the old one goes.
        done.erase(std::remove_if(done.begin(), done.end(), [&t](const sRead& r) { return r.sig == t.sig; }),
            done.end());
        // SetTag also clears m_source, which is why the callers of Read fill it only after the
        // return.
        SetTag(t.sig, obj, true);
        done.push_back({ t.offset, t.size, group, t.sig });
        ++loaded;
    }
    // A profile without a single readable tag is no profile.
    if (loaded == 0)
        return fail();
    // Waits for the last tag because the white point and the adaptation matrix work together and
    // may stand in any order in the table.
    InitMemberTags(kNoSpecialTag);
    // Reports a length only if each entry was loaded and the data held all the declared bytes;
    // otherwise the callers keep no copy.
    if (!rejected && size_t(loaded) == dir.size() && end == h.size)
        whole = end;
    return true;
}

// ---- writing ------------------------------------------------------------------------------

bool cProfile::Save(const QString& path) const
{
    if (path.isEmpty()) {
        qCritical("File name not defined\n");
        return false;
    }
    // The profile is built in memory first: if that fails, an existing file at the path has not
    // been truncated.
    QBuffer buf;
    if (!Save(buf))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        qCritical("%s", qPrintable(QStringLiteral("Failed to create file %1: %2\n").arg(path, f.errorString())));
        return false;
    }
    f.write(buf.data());
    f.close();
    return true;
}

bool cProfile::Save(QBuffer& buffer) const
{
    // An open QBuffer refuses to be opened again. It needs reading as well as writing, because the
    // version 4 identifier is computed from the bytes just written. On success it stays open.
    if (buffer.isOpen())
        buffer.close();
    if (!buffer.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    QDataStream s(&buffer);
    s.setByteOrder(QDataStream::BigEndian);
    if (!Save(s)) {
        buffer.close();
        return false;
    }
    return true;
}

bool cProfile::Save(QDataStream& s) const
{
    QIODevice* dev = s.device();
    if (!dev)
        return false;
    // An unchanged profile goes out byte for byte, with no tag written anew and no identifier
    // computed.
    if (!m_source.isEmpty())
        return s.writeRawData(m_source.constData(), m_source.size()) == m_source.size()
            && s.status() == QDataStream::Ok;
    // The profile may start in the middle of a stream, so table offsets and later patches are
    // counted from here.
    const qint64 base = dev->pos();
    icHeader h;
    // A placeholder: the length is known only after the last tag and is then written over this
    // field.
    h.size = 0;
    h.cmmId = m_cmm;
    h.version = m_version;
    h.deviceClass = m_deviceClass;
    h.colorSpace = m_colorSpace;
    h.pcs = m_pcs;
    uint16_t d[6];
    DateToICC(m_created, d);
    h.date = { d[0], d[1], d[2], d[3], d[4], d[5] };
    h.magic = icMagicNumber;
    h.platform = m_platform;
    h.flags = m_flags;
    h.manufacturer = m_manufacturer;
    h.model = m_model;
    h.attributes[0] = m_attributes;
    h.attributes[1] = 0;
    h.renderingIntent = m_renderingIntent;
    h.illuminant.X = TagIO::ToS15Fixed16(m_illuminant.X);
    h.illuminant.Y = TagIO::ToS15Fixed16(m_illuminant.Y);
    h.illuminant.Z = TagIO::ToS15Fixed16(m_illuminant.Z);
    h.creator = m_creator;
    s << h << qint32(m_tags.size());
    qint64 dirPos = dev->pos();
    {
        // Reserves the tag table, 12 bytes an entry. With 10 tags the first data stands at base +
        // 252: 128 for the header, 4 for the count and 120 for the table.
        std::vector<char> zeros(m_tags.size() * 12, 0);
        s.writeRawData(zeros.data(), int(zeros.size()));
    }
    for (const auto& t : m_tags) {
        // Each tag writes its own data, so tags that shared bytes in a loaded profile are stored
        // separately here.
        const qint64 offset = dev->pos();
        sTagIO io;
        io.profile = this;
        io.stream = &s;
        io.sig = t.first;
        // The tag writers get the absolute device position, as the readers do in Read; the table
        // entry below gets the one relative to base.
        io.offset = uint32_t(offset);
        io.object = t.second;
        if (!Tag2ClassAction(t.first, TagSave, &io))
            return false;
        // Measured before the alignment, so that padding does not count as tag data.
        const qint64 size = dev->pos() - offset;
        if (!WriteAlignment(s))
            return false;
        const qint64 endPos = dev->pos();
        // Goes back to fill the tag's table entry, then returns to endPos, where the next tag must
        // start.
        if (!dev->seek(dirPos))
            return false;
        icTag entry;
        entry.sig = t.first;
        entry.offset = uint32_t(offset - base);
        entry.size = uint32_t(size);
        s << entry;
        if (!dev->seek(endPos))
            return false;
        dirPos += 12;
    }
    if (s.status() != QDataStream::Ok)
        return false;
    const qint64 endPos = dev->pos();
    if (!dev->seek(base))
        return false;
    // The size is the header's first field, so writing at base replaces the placeholder. It has to
    // happen before the digest, which covers it.
    s << quint32(endPos - base);
    if (m_version < 0x04000000u) {
        // Leaves the device behind the profile, so that a caller can go on writing.
        dev->seek(endPos);
        return s.status() == QDataStream::Ok;
    }
    // The version 4 profile identifier: MD5 over the whole profile with the
    // flags, rendering intent and identifier fields taken as zero.
    if (!dev->seek(base))
        return false;
    MD5_CTX ctx;
    MD5Init(&ctx);
    qint64 done = 0;
    char block[1024];
    while (done < endPos - base) {
        qint64 want = std::min<qint64>(sizeof block, endPos - base - done);
        qint64 got = dev->read(block, want);
        // The device must be readable too; one that only takes writes fails here for version 4.
        if (got <= 0)
            return false;
        if (done == 0) {
            // These are the header's offsets of the three fields, all inside the first block. Only
            // the copy in memory is zeroed; the flags and intent already written stay.
            std::memset(block + 44, 0, 4);
            std::memset(block + 64, 0, 4);
            std::memset(block + 84, 0, 16);
        }
        // Counts what was really read, so short reads are hashed correctly.
        MD5Update(&ctx, reinterpret_cast<const uint8_t*>(block), size_t(got));
        done += got;
    }
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    // Saving records the computed identifier in the profile object.
    std::memcpy(const_cast<cProfile*>(this)->m_profileID, digest, 16);
    // Overwrites the identifier field in place, after the digest is complete.
    if (!dev->seek(base + 84))
        return false;
    s.writeRawData(reinterpret_cast<const char*>(digest), 16);
    dev->seek(endPos);
    return s.status() == QDataStream::Ok;
}

} // namespace CMM
} // namespace Nuvel
