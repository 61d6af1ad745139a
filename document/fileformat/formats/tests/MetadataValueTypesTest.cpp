// What a save keeps of the metadata, generated from the metadata's own
// lists: every value type (NUVEL_METADATA_VALUE_TYPES) in every section
// (NUVEL_METADATA_SECTIONS) through every format that saves metadata (the
// manager's formats with bcCanSave and bcExif), saved with the library's
// save and reopened with its open. Each cell comes back equal, or the save
// says it (lfMetadataParts or lfExif); the layered document keeps every
// value type exactly (type and value). A value type or section added to the
// lists has no row here, and the test fails until one is written.

#include "Tools.h"

#include "cmm/cProfile.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <QColor>
#include <QDateTime>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>

using namespace FormatTests;

namespace {

struct ValueRow {
    MetaValueType type;
    const char* variant;
    QVariant value;
};

// The rows of every value type: the values a reader stores and the edges
// that break a writer (a byte array holding a 0, a text with and without
// its 0, each width and sign of the integers at its ends, rationals of
// denominator 0).
std::vector<ValueRow> valueRows()
{
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::LocalTime);
    return {
        {MetaValueType::Bool, "true", QVariant(true)},
        {MetaValueType::Int8, "-128", QVariant::fromValue<signed char>(-128)},
        {MetaValueType::UInt8, "255", QVariant::fromValue<unsigned char>(255)},
        {MetaValueType::Int16, "-32768", QVariant::fromValue<short>(-32768)},
        {MetaValueType::UInt16, "65535", QVariant::fromValue<unsigned short>(65535)},
        {MetaValueType::Int32, "-2147483648", QVariant(std::numeric_limits<int>::min())},
        {MetaValueType::UInt32, "4294967295", QVariant(4294967295u)},
        {MetaValueType::Int64, "-2^63", QVariant(std::numeric_limits<qlonglong>::min())},
        {MetaValueType::UInt64, "2^64-1", QVariant(std::numeric_limits<qulonglong>::max())},
        {MetaValueType::Float, "1.5", QVariant(1.5f)},
        {MetaValueType::Double, "rational 1/125", QVariant(0.008)},
        {MetaValueType::Double, "rational 0/0", QVariant(std::numeric_limits<double>::quiet_NaN())},
        {MetaValueType::Double, "rational 1/0", QVariant(std::numeric_limits<double>::infinity())},
        {MetaValueType::Double, "-0.33", QVariant(-0.33)},
        {MetaValueType::Bytes, "01 02 03 00", QVariant(QByteArray::fromHex("01020300"))},
        {MetaValueType::Bytes, "text with its 0", QVariant(QByteArray("R98\0", 4))},
        {MetaValueType::Bytes, "text without its 0", QVariant(QByteArray("EF24-70mm"))},
        {MetaValueType::Text, "without a 0", QVariant(QStringLiteral("Caf\u00e9 lens"))},
        {MetaValueType::Text, "holding a 0", QVariant(QString::fromUtf16(u"A\0B", 3))},
        {MetaValueType::Character, "\u00e9", QVariant(QChar(0xE9))},
        {MetaValueType::DateTime, "2024:05:06 07:08:09", QVariant(when)},
        {MetaValueType::DateTime, "blank", QVariant(QDateTime())},
        {MetaValueType::Date, "2024-05-06", QVariant(QDate(2024, 5, 6))},
        {MetaValueType::Time, "07:08:09", QVariant(QTime(7, 8, 9))},
        {MetaValueType::Colour, "red", QVariant(QColor(255, 0, 0))},
        {MetaValueType::List, "4 rationals", QVariant(QVariantList{24.0, 70.0, 2.8, 2.8})},
        {MetaValueType::List, "of texts", QVariant(QVariantList{QStringLiteral("one"), QStringLiteral("two")})},
        {MetaValueType::List, "of one", QVariant(QVariantList{QByteArray("a\0b", 3)})},
    };
}

// The value's name in each section: a tag of the section of the value's
// own kind where the section has one (the cells where a writer can keep
// it), else the section's tag of another kind.
QByteArray nameFor(MetaSection section, const ValueRow& row)
{
    const bool signedNumber = (row.type == MetaValueType::Int8 || row.type == MetaValueType::Int16 ||
                               row.type == MetaValueType::Int32 || row.type == MetaValueType::Int64 ||
                               (row.type == MetaValueType::Double && row.value.toDouble() < 0));
    const bool number = row.type == MetaValueType::Bool || row.type == MetaValueType::UInt8 ||
                        row.type == MetaValueType::UInt16 || row.type == MetaValueType::UInt32 ||
                        row.type == MetaValueType::UInt64;
    const bool real = row.type == MetaValueType::Float || row.type == MetaValueType::Double;
    const bool text = row.type == MetaValueType::Text || row.type == MetaValueType::Character ||
                      (row.type == MetaValueType::Bytes && QByteArray(row.variant).startsWith("text"));
    const bool date = row.type == MetaValueType::DateTime || row.type == MetaValueType::Date ||
                      row.type == MetaValueType::Time;
    switch (section) {
    case MetaSection::Exif:
        if (signedNumber) return "ExposureBiasValue";
        if (number) return "ISOSpeedRatings";
        if (real) return "ExposureTime";
        if (text) return "LensModel";
        if (date) return "DateTimeDigitized";
        if (row.type == MetaValueType::List) return "LensSpecification";
        return "UserComment";
    case MetaSection::Gps:
        if (number || signedNumber) return "GPSDifferential";
        if (real) return "GPSAltitude";
        if (text) return "GPSMapDatum";
        if (date) return "GPSDateStamp";
        if (row.type == MetaValueType::List) return "GPSLatitude";
        return "GPSVersionID";
    case MetaSection::Interoperability:
        if (text) return "InteroperabilityIndex";
        return "InteroperabilityVersion";
    case MetaSection::MakerNote: return "MakerNote";
    case MetaSection::Xmp: return "XMP";
    case MetaSection::Iptc: return "Keywords";
    case MetaSection::Icc: return QByteArray();
    }
    return QByteArray();
}

bool isNumber(const QVariant& v)
{
    switch (MetaValueTypeOf(v)) {
    case MetaValueType::Bool: case MetaValueType::Int8: case MetaValueType::UInt8: case MetaValueType::Int16:
    case MetaValueType::UInt16: case MetaValueType::Int32: case MetaValueType::UInt32: case MetaValueType::Int64:
    case MetaValueType::UInt64: case MetaValueType::Float: case MetaValueType::Double: return true;
    default: return false;
    }
}

QByteArray withoutEndZeros(QByteArray b)
{
    while (b.endsWith('\0'))
        b.chop(1);
    return b;
}

// Equal as a file of the format gives it back: a number as the same number
// (a rational within its fraction's 1e-6), a text or bytes as the same
// bytes up to the zeros of their end (a TIFF field keeps no count of a
// short value), a date-time to the second, a list item by item (one item
// is that item).
bool sameAsRead(const QVariant& given, const QVariant& back)
{
    const MetaValueType gt = MetaValueTypeOf(given);
    if (gt == MetaValueType::List) {
        QVariantList a = given.toList(), b;
        if (MetaValueTypeOf(back) == MetaValueType::List)
            b = back.toList();
        else if (back.isValid())
            b.append(back);
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (!sameAsRead(a[i], b[i]))
                return false;
        return true;
    }
    if (isNumber(given)) {
        if (!isNumber(back))
            return false;
        const double a = given.toDouble(), b = back.toDouble();
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) && std::isnan(b);
        if (gt == MetaValueType::Int64 || gt == MetaValueType::UInt64 || gt == MetaValueType::UInt32 ||
            gt == MetaValueType::Int32)
            return given.toString() == back.toString(); // whole numbers exactly
        return a == b || std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a));
    }
    if (gt == MetaValueType::Bytes || gt == MetaValueType::Text) {
        const QByteArray a = gt == MetaValueType::Bytes ? given.toByteArray() : given.toString().toUtf8();
        const MetaValueType bt = MetaValueTypeOf(back);
        if (bt != MetaValueType::Bytes && bt != MetaValueType::Text)
            return false;
        const QByteArray b = bt == MetaValueType::Bytes ? back.toByteArray() : back.toString().toUtf8();
        return withoutEndZeros(a) == withoutEndZeros(b);
    }
    if (gt == MetaValueType::DateTime) {
        if (MetaValueTypeOf(back) != MetaValueType::DateTime)
            return false;
        const QDateTime a = given.toDateTime(), b = back.toDateTime();
        if (!a.isValid() || !b.isValid())
            return a.isValid() == b.isValid();
        return a.date() == b.date() && a.time().toString() == b.time().toString();
    }
    return MetaValueTypeOf(back) == gt && given == back;
}

// The layered document's rule: the same type and value.
bool sameExactly(const QVariant& given, const QVariant& back)
{
    if (given.userType() != back.userType())
        return false;
    if (MetaValueTypeOf(given) == MetaValueType::List) {
        const QVariantList a = given.toList(), b = back.toList();
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (!sameExactly(a[i], b[i]))
                return false;
        return true;
    }
    if (MetaValueTypeOf(given) == MetaValueType::Double || MetaValueTypeOf(given) == MetaValueType::Float)
        if (std::isnan(given.toDouble()))
            return std::isnan(back.toDouble());
    if (MetaValueTypeOf(given) == MetaValueType::DateTime)
        return given.toDateTime() == back.toDateTime() && given.toDateTime().timeSpec() == back.toDateTime().timeSpec();
    return given == back;
}

PixelPlane cellPlane(const ProfilePtr& profile)
{
    PixelPlane plane(ChannelSet::standardChannels(DataStorage::csRGB, false), DataStorage::ChannelType_u8,
                     ISize(8, 8), profile);
    for (const DataStorage::Channel ch : plane.channelSet(DataStorage::cfColor)) {
        const std::uint8_t v = std::uint8_t(60 + 40 * ch);
        plane.channelWriteOnly(ch)->fillRect(IRect(0, 0, 8, 8), &v);
    }
    return plane;
}

ProfilePtr adobeProfile(QByteArray* bytes)
{
    QFile f(QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc")); // icc-profiles-free
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "run scripts/install-deps.sh";
    *bytes = f.readAll();
    ProfilePtr profile(new CMM::cProfile);
    EXPECT_TRUE(profile->Load(reinterpret_cast<const unsigned char*>(bytes->constData()), (unsigned long)bytes->size()));
    return profile;
}

} // namespace

TEST(MetadataValueTypes, EveryTypeInEverySectionComesBackOrIsSaidByEveryWriter)
{
    const std::vector<ValueRow> rows = valueRows();
    // Every type of the list has its rows.
    for (int t = 0; t < kMetaValueTypeCount; ++t) {
        bool has = false;
        for (const ValueRow& r : rows)
            has = has || int(r.type) == t;
        EXPECT_TRUE(has) << "the value type " << MetaValueTypeName(MetaValueType(t)) << " has no row";
    }
    for (const ValueRow& r : rows)
        EXPECT_EQ(MetaValueTypeOf(r.value), r.type) << r.variant;

    RegisterImageFormats();
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    std::vector<const FileFormatBase*> writers;
    for (const FileFormatBase* f : manager.Formats())
        if (f->BaseCaps().testFlag(bcCanSave) && f->BaseCaps().testFlag(bcExif))
            writers.push_back(f);
    ASSERT_GE(writers.size(), 5u); // NUVEL, JPEG, TIFF, PSD, PSB

    QByteArray iccBytes;
    const ProfilePtr profile = adobeProfile(&iccBytes);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    std::map<std::string, int> counts;
    std::string table;
    for (const MetaSectionPlace& place : MetaSectionPlaces()) {
        for (const ValueRow& row : rows) {
            const bool icc = place.section == MetaSection::Icc;
            // (The picture's profile is one value, its bytes: the other
            // types have no place there.)
            if (icc && !(row.type == MetaValueType::Bytes && QByteArray(row.variant) == "01 02 03 00"))
                continue;
            const QByteArray name = place.value[0] ? QByteArray(place.value) : nameFor(place.section, row);
            std::string line = std::string(place.name) + " | " + MetaValueTypeName(row.type) + " " + row.variant +
                               (icc ? std::string(" (the picture's profile)") : " (" + name.toStdString() + ")");
            for (const FileFormatBase* writer : writers) {
                const QString ext = QLatin1String(writer->Extension());
                SCOPED_TRACE(line + " " + ext.toStdString());
                shared_ptr<MetaData> metadata(new MetaData);
                if (!icc)
                    metadata->rwGetSection(place.path)->SetValue(name.constData(), row.value);
                const PixelPlane plane = cellPlane(icc ? profile : ProfilePtr());
                const QString path = dir->filePath(QStringLiteral("cell.") + ext);
                QFile::remove(path);
                SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, metadata);
                ASSERT_TRUE(options);
                const bool said = options->lostFeatures & (lfMetadataParts | lfExif | (icc ? lfProfile : 0));
                ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
                if (!qEnvironmentVariableIsEmpty("META_KEEP") && line.find(qgetenv("META_KEEP").constData()) == 0)
                    QFile::copy(path, QStringLiteral("/tmp/meta-x/keep.") + ext);
                PixelPlane back;
                shared_ptr<MetaData> backMeta(new MetaData);
                ASSERT_TRUE(manager.LoadPlane(path, back, backMeta, nullptr, nullptr))
                    << manager.LastErrorText().toStdString();
                bool equal;
                if (icc) {
                    QByteArray saved;
                    if (back.profile()) {
                        QBuffer b(&saved);
                        b.open(QIODevice::WriteOnly);
                        back.profile()->Save(b);
                    }
                    equal = back.profile() && back.profile()->TakeProductName() == profile->TakeProductName();
                } else {
                    const shared_ptr<MetaDataSection>& s = backMeta->GetSection(place.path);
                    const QVariant got = s ? s->GetValue(name.constData()) : QVariant();
                    const bool exact = writer->FileFormatType() == ftNuvel;
                    equal = got.isValid() && (exact ? sameExactly(row.value, got) : sameAsRead(row.value, got));
                    if (exact) {
                        EXPECT_TRUE(equal) << "the layered document keeps every value type: "
                                           << got.typeName() << " " << got.toString().toStdString();
                    }
                }
                EXPECT_TRUE(equal || said) << "neither equal nor said";
                const char* cell = equal ? (said ? "equal (said)" : "equal") : (said ? "said at save" : "LOST UNSAID");
                line += std::string(" | ") + ext.toStdString() + ": " + cell;
                ++counts[cell];
            }
            table += line + "\n";
        }
    }
    std::printf("%s", table.c_str());
    for (const auto& c : counts)
        std::printf("%s: %d\n", c.first.c_str(), c.second);
}

// The words of the lost feature, in the eight catalogues: the save
// dialog's line and the file dialog's short name, as the lost features'
// list gives them.
TEST(MetadataValueTypes, TheLostFeatureWordsAreInEveryCatalogue)
{
    const LostFeatureText* row = nullptr;
    for (const LostFeatureText& r : kLostFeatureTexts)
        if (r.bit == lfMetadataParts)
            row = &r;
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->shortName.text, "Metadata Parts");
    EXPECT_STREQ(row->words, "Part of the metadata (values the format does not hold)");
    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        SCOPED_TRACE(language);
        QFile file(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/translations/nuvellib_%1.ts").arg(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString context, source, comment;
        int found = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                source.clear(), comment.clear();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("comment"))
                comment = xml.readElementText();
            else if (xml.name() == QLatin1String("translation") && context == QLatin1String(kLostFeaturesContext)) {
                const bool name = source == QLatin1String(row->shortName.text) &&
                                  comment == QLatin1String(row->shortName.comment);
                const bool words = source == QLatin1String(row->words) && comment.isEmpty();
                if (!name && !words)
                    continue;
                const QString translated = xml.readElementText();
                EXPECT_FALSE(translated.isEmpty());
                EXPECT_EQ(translated == source, QLatin1String(language) == QLatin1String("en"));
                ++found;
            }
        }
        EXPECT_EQ(found, 2);
    }
}
