// Colour and font records.

#include "NuvelTestSupport.h"

#include "colorstorage/ColorExchange.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ChannelSet.h"

#include <QApplication>
#include <QFontDatabase>

#include <cmath>
#include <cstring>
#include <vector>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

// Checks colour and font records byte by byte and by reading them back. Most tests write a record
// into memory, through the library's own writer or by hand from hex and floats, and open the bytes
// in a fresh reader whose window spans the whole buffer. Sound records must give back the value
// that went in, and damaged ones must throw the expected message, where an empty text stands for
// no error. Colour helpers at the top build the values and their records, and the font tests
// assemble theirs field by field where the value to store lies outside what QFont accepts.
ColorExchange ColourOf(ColorSpace cs, std::initializer_list<float> values, float opacity = 1.f)
{
    // The channel set is asked for with alpha, so the value has one slot more than the space has
    // colour channels, and that last slot takes the opacity.
    ColorExchange c(PixelFormat(ChannelSet::standardChannels(cs, true), ChannelType_float), CMM::cProfile::ptr_t(),
        nullptr);
    int i = 0;
    for (float v : values)
        c.setValue(i++, v);
    // i now stands just past the colour values, so the list must hold exactly as many as the space
    // has channels: three for RGB puts the opacity at index 3, while two would put it on blue.
    c.setValue(i, opacity);
    return c;
}

// The four bytes of the float as this machine holds them in memory, so expected records built from
// it assume that order is the file's as well.
QByteArray FloatBytes(float f)
{
    QByteArray b(4, 0);
    std::memcpy(b.data(), &f, 4);
    return b;
}

// Writes one colour alone into a buffer and returns its bytes, checking that the length WriteColor
// reports is the number of bytes that arrived. The check is an EXPECT since ASSERT cannot be used
// in a function that returns a value.
QByteArray ColourRecord(const ColorExchange& c)
{
    Writer w;
    const long long n = w.file->WriteColor(c);
    // take() destroys the file object and closes the buffer before it returns the bytes.
    const QByteArray bytes = w.take();
    EXPECT_EQ(n, bytes.size());
    return bytes;
}

} // namespace

// Pins the stored layout: a length byte that counts itself, a space byte, then one float for each
// channel. An opacity of 1 is left out; another opacity follows as one more float.
TEST(NuvelRecords, ColourRecordsHaveTheirBytes)
{
    // The default colour is opaque RGB black: 0x0e is 14, from 2 leading bytes and 3 floats of 4.
    EXPECT_EQ(ColourRecord(ColorExchange()).toHex(), QByteArray("0e02000000000000000000000000"));
    const QByteArray half = ColourRecord(ColourOf(csRGB, { 0.f, 0.f, 0.f }, 0.5f));
    EXPECT_EQ(half.size(), 18);
    EXPECT_EQ(half.left(2).toHex(), QByteArray("1202"));
    EXPECT_EQ(half.right(4), FloatBytes(0.5f));
    // An opacity just short of 1 must still be stored, so the test for an opaque colour may not
    // round 0.99999 up.
    EXPECT_EQ(ColourRecord(ColourOf(csRGB, { 1.f, 0.f, 0.f }, 0.99999f)).size(), 18);
    const float quarter = 0.25f;
    const ColorExchange alpha(PixelFormat(ChannelSet(1u, int(chAlpha)), ChannelType_float), CMM::cProfile::ptr_t(),
        &quarter);
    // A lone channel has space 0 and a third byte with its channel id, here 13 (0x0d) for alpha,
    // so the record takes 3 + 4 = 7 bytes.
    EXPECT_EQ(ColourRecord(alpha), QByteArray::fromHex("07000d") + FloatBytes(0.25f));
    EXPECT_EQ(ColourRecord(ColourOf(csGray, { 0.5f })).size(), 6);
    // An opacity of zero is stored like other partial ones: 2 + 4 * 4 + 4 = 22 bytes.
    EXPECT_EQ(ColourRecord(ColourOf(csCMYK, { 0.1f, 0.2f, 0.3f, 0.4f }, 0.f)).size(), 22);
}

TEST(NuvelRecords, ColoursOfEveryModelRoundTrip)
{
    const float quarter = 0.25f;
    const ColorExchange colours[] = {
        ColourOf(csGray, { 0.5f }),
        ColourOf(csGray, { 0.1f }, 0.3f),
        ColourOf(csRGB, { 0.2f, 0.4f, 0.6f }),
        ColourOf(csRGB, { 1.f, 0.f, 1.f }, 0.75f),
        ColourOf(csCMYK, { 0.1f, 0.2f, 0.3f, 0.4f }),
        ColourOf(csCMYK, { 0.f, 0.f, 0.f, 1.f }, 0.f),
        ColourOf(csLab, { 0.5f, 0.45f, 0.55f }),
        ColorExchange(PixelFormat(ChannelSet(1u, int(chExtra)), ChannelType_float), CMM::cProfile::ptr_t(), &quarter),
    };
    for (const ColorExchange& c : colours) {
        Reader r(ColourRecord(c));
        auto window = r.whole();
        // The target starts as green, which is none of the colours under test, so a read that left
        // it untouched would fail the comparison.
        ColorExchange back { QColor(Qt::green) };
        EXPECT_TRUE(window->ReadColor(back));
        EXPECT_TRUE(back.IsEqual(c, false)) << int(c.colorSpace()) << " " << c.values()[0];
        // The read must use up the record exactly, or the field after it in a document would start
        // at the wrong byte.
        EXPECT_EQ(window->Position(), window->Size());
    }
}

// The record has no room for a profile, so the choice of space carries the meaning: byte 1 is 1
// for grey, 2 for RGB and 4 for Lab.
TEST(NuvelRecords, AColourWithAnotherProfileIsStoredAsLab)
{
    // An RGB value with a profile that is not the registry's default object.
    const CMM::cProfile::ptr_t other = ManagerCMM_Profile()->GetDefault(csGray);
    ColorExchange tagged(PixelFormat(ChannelSet::standardChannels(csGray, true), ChannelType_float), other, nullptr);
    tagged.setValue(0, 0.5f);
    // Gray with the default gray profile stays gray ...
    EXPECT_EQ(ColourRecord(tagged).at(1), char(1));
    // ... an RGB value tagged with a non-default profile becomes Lab.
    ColorExchange rgbOther(PixelFormat(ChannelSet::standardChannels(csRGB, true), ChannelType_float),
        ManagerCMM_Profile()->GetDefault(csLab), nullptr);
    rgbOther.setValue(0, 0.8f);
    const QByteArray record = ColourRecord(rgbOther);
    EXPECT_EQ(record.at(1), char(4));
    Reader r(record);
    auto window = r.whole();
    ColorExchange back;
    window->ReadColor(back);
    EXPECT_EQ(back.colorSpace(), csLab);
    EXPECT_FALSE(bool(back.profile()));
}

// Each case is the raw bytes of one record and the message its reading must give. The length byte
// is held against two things: a record longer than the window is a read beyond the file, and one
// that fits but does not match its space's fields is damage. So 0x0f (15) over 14 bytes gives the
// first message, and the same 0x0f over 18 bytes the second.
TEST(NuvelRecords, DamagedColourRecordsAreRefused)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected;
    };
    const QByteArray z = FloatBytes(0.f);
    const Case cases[] = {
        { "space 5", QByteArray::fromHex("0605") + z, "Damaged file!" },
        { "extra id outside 13 to 16", QByteArray::fromHex("070002") + z, "Damaged file!" },
        { "shorter than its fields", QByteArray::fromHex("0a02") + z + z + z, "Damaged file!" },
        { "longer than its window", QByteArray::fromHex("1e02") + z + z + z, "Read beyond of file!" },
        { "not finite", QByteArray::fromHex("0601") + FloatBytes(std::nanf("")), "Damaged file!" },
        { "one byte more than its fields", QByteArray::fromHex("0f02") + z + z + z + FloatBytes(0.5f),
            "Damaged file!" },
        // Each space's fields exactly, and one byte fewer.
        { "extra channel, its 7 bytes", QByteArray::fromHex("07000d") + z, "" },
        { "extra channel, 6 bytes", QByteArray::fromHex("06000d") + z, "Damaged file!" },
        { "grey, its 6 bytes", QByteArray::fromHex("0601") + z, "" },
        { "grey, 5 bytes", QByteArray::fromHex("0501") + z, "Damaged file!" },
        { "RGB, its 14 bytes", QByteArray::fromHex("0e02") + z + z + z, "" },
        { "RGB, 13 bytes", QByteArray::fromHex("0d02") + z + z + z, "Damaged file!" },
        { "CMYK, its 18 bytes", QByteArray::fromHex("1203") + z + z + z + z, "" },
        { "CMYK, 17 bytes", QByteArray::fromHex("1103") + z + z + z + z, "Damaged file!" },
        { "Lab, its 14 bytes", QByteArray::fromHex("0e04") + z + z + z, "" },
        { "Lab, 13 bytes", QByteArray::fromHex("0d04") + z + z + z, "Damaged file!" },
        { "one byte longer than its window", QByteArray::fromHex("0f02") + z + z + z,
            "Read beyond of file!" },
        // The extra channel ids 13 (alpha) to 16, and the ones beside them.
        { "extra id 12", QByteArray::fromHex("07000c") + z, "Damaged file!" },
        { "extra id 13", QByteArray::fromHex("07000d") + z, "" },
        { "extra id 16", QByteArray::fromHex("070010") + z, "" },
        { "extra id 17", QByteArray::fromHex("070011") + z, "Damaged file!" },
        { "opacity not finite", QByteArray::fromHex("1202") + z + z + z + FloatBytes(INFINITY),
            "Damaged file!" },
        { "third value not finite", QByteArray::fromHex("0e02") + z + z + FloatBytes(-INFINITY),
            "Damaged file!" },
    };
    for (const Case& c : cases) {
        // A new reader for each case, so a refused read leaves no position behind for the next
        // one.
        Reader r(c.bytes);
        auto window = r.whole();
        ColorExchange back;
        EXPECT_EQ(ErrorOf([&] { window->ReadColor(back); }), QString(c.expected)) << c.name;
    }
}

// Every length of every colour space about the two it may have (its fields,
// and its fields with the opacity; a lone channel has no opacity): exactly,
// one byte fewer and one more, each record as long as it says. A length of
// neither is refused before anything is read across the record's end.
TEST(NuvelRecords, ColourRecordLengthsAreExactlyThoseOfTheirSpace)
{
    // The sizes count the length and space bytes: grey is 2 + 4 = 6, RGB and Lab 2 + 12 = 14, CMYK
    // 2 + 16 = 18, and the lone channel 3 + 4 = 7 with its id.
    const struct {
        int space;
        int fields; // without the opacity
    } spaces[] = { { 0, 7 }, { 1, 6 }, { 2, 14 }, { 3, 18 }, { 4, 14 } };
    for (const auto& sp : spaces) {
        std::vector<int> lengths = { sp.fields - 1, sp.fields, sp.fields + 1 };
        // Three lengths around the form with opacity. For grey this tries 5, 6 and 7, then 9, 10
        // and 11, of which 6 and 10 are sound.
        if (sp.space != 0)
            lengths.insert(lengths.end(), { sp.fields + 3, sp.fields + 4, sp.fields + 5 });
        for (const int length : lengths) {
            SCOPED_TRACE(testing::Message() << "space " << sp.space << ", length " << length);
            const bool sound = length == sp.fields || (sp.space != 0 && length == sp.fields + 4);
            // Length, space, the extra channel id 13 for a lone channel, then
            // floats of 0.5 (the opacity among them) up to the length.
            QByteArray bytes;
            bytes.append(char(length));
            bytes.append(char(sp.space));
            if (sp.space == 0)
                bytes.append(char(13));
            // Whole floats while they fit, then zero bytes up to the length. RGB at 13 gets 2 + 8
            // bytes of header and floats and 3 zeros.
            while (bytes.size() + 4 <= length)
                bytes += FloatBytes(0.5f);
            while (bytes.size() < length)
                bytes.append(char(0));
            // With 8 bytes following, the window is longer than the record, so a wrong length must
            // be caught by the length rule and not by the end of the data.
            bytes += QByteArray(8, char(0x7f)); // the next field's bytes
            Reader r(bytes);
            auto window = r.whole();
            ColorExchange back;
            EXPECT_EQ(ErrorOf([&] { window->ReadColor(back); }), QString(sound ? "" : "Damaged file!"));
            if (!sound)
                continue;
            // The position must stop at the record's end, with the 8 trailing bytes unread.
            EXPECT_EQ(window->Position(), unsigned(length));
            EXPECT_EQ(int(back.colorSpace()), sp.space);
            if (sp.space != 0) {
                // A record without the opacity reads as opaque, alpha 255; a stored 0.5 becomes
                // 0.5 * 255 = 127.5, rounded to 128.
                EXPECT_EQ(back.GetQColor(CMM::cProfile::ptr_t()).alpha(), length == sp.fields ? 255 : 128);
            }
        }
    }
}

TEST(NuvelRecords, FontsRoundTrip)
{
    // The first installed family is used so that the name exists on this machine; the fixed name
    // serves only where no family is listed.
    const QString family = QFontDatabase().families().value(0, QStringLiteral("DejaVu Sans"));
    QFont font(family);
    font.setPointSizeF(10.5);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    font.setUnderline(true);
    font.setCapitalization(QFont::SmallCaps);
    font.setStyleStrategy(QFont::PreferAntialias);
    Writer w;
    const long long n = w.file->WriteFont(font);
    const QByteArray bytes = w.take();
    EXPECT_EQ(n, bytes.size());
    // The last byte holds the style bits: 1 italic, 2 underline and 8 antialiasing give 0x0B, and
    // the strike-out bit 4 stays clear.
    EXPECT_EQ(uint8_t(bytes.at(bytes.size() - 1)), 0x0B);
    Reader r(bytes);
    auto window = r.whole();
    const QFont back = window->ReadFont();
    EXPECT_EQ(back.family(), family);
    // The size of 10.5 set above is expected back as 10.
    EXPECT_EQ(back.pointSize(), 10);
    EXPECT_EQ(back.weight(), int(QFont::Bold));
    EXPECT_TRUE(back.italic());
    EXPECT_TRUE(back.underline());
    EXPECT_FALSE(back.strikeOut());
    EXPECT_EQ(back.capitalization(), QFont::SmallCaps);
    EXPECT_TRUE(back.styleStrategy() & QFont::PreferAntialias);

    QFont oblique(family);
    oblique.setStyle(QFont::StyleOblique);
    Writer w2;
    w2.file->WriteFont(oblique);
    Reader r2(w2.take());
    // QFont::italic() is true for an oblique style too, so this asks only that the slant is kept,
    // not which of the two styles comes back.
    EXPECT_TRUE(r2.whole()->ReadFont().italic());
}

TEST(NuvelRecords, FontValuesBeyondQtsRangesAreHeld)
{
    // Builds a font record field by field: family, size, weight, capitalisation byte, style byte.
    // Writing the raw fields is what lets a size of 1e30 or a weight of 100 into a record, past
    // QFont's own setters.
    auto record = [](float size, unsigned weight, int caps) {
        Writer w;
        w.file->WriteText(QStringLiteral("DejaVu Sans"));
        w.file->WriteFloat(size);
        w.file->WriteLong(weight);
        w.file->PutChar(uint8_t(caps));
        w.file->PutChar(0);
        return w.take();
    };
    {
        // 1e30 does not fit an int, so it has to be brought into range while still a float; the
        // result is the upper end, 2000.
        Reader r(record(1e30f, 99, 4));
        const QFont f = r.whole()->ReadFont();
        EXPECT_EQ(f.pointSize(), 2000);
        EXPECT_EQ(f.weight(), 99);
        EXPECT_EQ(f.capitalization(), QFont::Capitalize);
    }
    // Each end of each range, and one beyond: sizes and weights are held to
    // Qt's ranges, a capitalisation byte beyond its modes is mixed case.
    const struct {
        float size;
        // Unsigned, as stored: 0xFFFFFFFF must be held to 99, whereas read as a signed number it
        // would be -1 and end up at 0.
        unsigned weight;
        int caps;
        int points, heldWeight;
        QFont::Capitalization held;
        const char* error;
    } rows[] = {
        { 0.5f, 0, 0, 1, 0, QFont::MixedCase, "" },
        { 1.f, 1, 1, 1, 1, QFont::AllUppercase, "" },
        { 2000.f, 99, 4, 2000, 99, QFont::Capitalize, "" },
        { 2001.f, 98, 3, 2000, 98, QFont::SmallCaps, "" },
        { -1e30f, 50, 2, 1, 50, QFont::AllLowercase, "" },
        { 12.f, 100, 0, 12, 99, QFont::MixedCase, "" },
        { 12.f, 0xFFFFFFFFu, 1, 12, 99, QFont::AllUppercase, "" },
        { 12.f, 50, 5, 12, 50, QFont::MixedCase, "" },
        { 12.f, 50, 255, 12, 50, QFont::MixedCase, "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size << " " << row.weight << " " << row.caps);
        Reader r(record(row.size, row.weight, row.caps));
        auto window = r.whole();
        QFont f;
        EXPECT_EQ(ErrorOf([&] { f = window->ReadFont(); }).toStdString(), row.error);
        // A row that expects an error would leave no font to compare.
        if (*row.error)
            continue;
        EXPECT_EQ(f.pointSize(), row.points);
        EXPECT_EQ(f.weight(), row.heldWeight);
        EXPECT_EQ(f.capitalization(), row.held);
    }
    // The style bits that exist are 1, 2, 4 and 8; bits 4 to 7 name nothing
    // and are ignored.
    const std::pair<int, const char*> styleBits[] = { { 15, "" }, { 16, "" }, { 128, "" }, { 0xF0, "" } };
    // The low bits are checked one by one against their flags: 15 sets all of them, while 16, 128
    // and 0xF0 must leave italic, underline and strike-out off and still read without error.
    for (const auto& bits : styleBits) {
        SCOPED_TRACE(bits.first);
        Writer w;
        w.file->WriteText(QStringLiteral("DejaVu Sans"));
        w.file->WriteFloat(12.f);
        w.file->WriteLong(50);
        w.file->PutChar(0);
        w.file->PutChar(uint8_t(bits.first));
        Reader r(w.take());
        auto window = r.whole();
        QFont f;
        EXPECT_EQ(ErrorOf([&] { f = window->ReadFont(); }).toStdString(), bits.second);
        EXPECT_EQ(f.italic(), (bits.first & 1) != 0);
        EXPECT_EQ(f.underline(), (bits.first & 2) != 0);
        EXPECT_EQ(f.strikeOut(), (bits.first & 4) != 0);
    }
    {
        // A size that is not a number compares false with both ends of a range and so cannot be
        // held to it; it is refused instead.
        Reader r(record(std::nanf(""), 50, 0));
        auto window = r.whole();
        EXPECT_EQ(ErrorOf([&] { window->ReadFont(); }), "Damaged file!");
    }
}
