// Layer effect records: every kind round-trips with its parameters, the
// records have their sizes and trailing bytes, and damaged records give
// clear errors.

#include "NuvelTestSupport.h"

#include "colorstorage/ColorExchange.h"
#include "document/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/Emboss.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/PerspectiveShadow.h"
#include "document/effects/Satin.h"

#include <QColor>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::Document;
using Nuvel::DataStorage::ColorExchange;

namespace {

// Builds layer effects, writes them into in-memory containers, reads them back and compares the
// result, either with the source effects or with bytes planted by hand. A container is a run of
// records followed by a directory of tag and length pairs, a checksum and a length word.
// OddEffectOfType supplies the effects, EffectsBlockOf and RecordOf turn them into a block or a
// bare record, and ContainerOfRecords wraps an altered record again with a directory that matches
// it, so a test reaches the code reading the record and not just the directory checks. Byte
// offsets in the tests rest on one layout: a 9-byte head, one or two colours, 4-byte integers,
// then for some kinds one trailing byte. The list type keeps file order and may hold the same kind
// more than once.
typedef std::vector<shared_ptr<LayerEffect>> EffectList;

// Sets the three values that make up the first nine bytes of a record: the disabled byte, the mode
// as a 4-byte integer and the opacity as a 4-byte float. Mode and opacity sit on the combiner, the
// disabled flag on the effect itself. The opacity has to lie in 0 to 1 to survive a round trip,
// since reading limits it: 1.3 comes back as 1.
void SetHeadOfEffect(LayerEffect& e, LayerCombiner::eMode mode, float opacity, bool disabled)
{
    e.rwResultCombiner().ExclusiveData();
    e.rwResultCombiner()->SetMode(mode);
    e.rwResultCombiner()->SetOpacityCoeff(opacity);
    e.SetDisabled(disabled);
}

// Gives a colour whose stored form is four bytes longer than an opaque one, 18 bytes in place of
// 14. Using it for some kinds puts both lengths through the tests, and it moves whatever follows
// the colour in the record.
ColorExchange HalfOpaqueOf(const QColor& c)
{
    ColorExchange x(c);
    x.setValue(3, 0.5f);
    return x;
}

// One effect of the type with every parameter off its default.
shared_ptr<LayerEffect> OddEffectOfType(int type)
{
    const QColor tint(12, 200, 99);
    // The values must also lie inside the ranges that reading holds them to, or the round trip
    // would fail for a reason other than storage. The satin's angle of 170 lies within 0 to 180,
    // for example, while 181 would come back as 180.
    switch (type) {
    case LayerEffect::tColorOverlay: {
        shared_ptr<ColorOverlay> e(new ColorOverlay());
        e->rwParams().color = HalfOpaqueOf(tint);
        SetHeadOfEffect(*e, LayerCombiner::Multiply, 0.7f, true);
        return e;
    }
    case LayerEffect::tDropShadow: {
        shared_ptr<DropShadow> e(new DropShadow());
        DropShadow::EffectParams& p = e->rwParams();
        p.color = ColorExchange(tint);
        p.distance = 33, p.angle = 120, p.spread = 40, p.size = 17;
        SetHeadOfEffect(*e, LayerCombiner::Screen, 0.25f, false);
        return e;
    }
    case LayerEffect::tInnerShadow: {
        shared_ptr<InnerShadow> e(new InnerShadow());
        InnerShadow::EffectParams& p = e->rwParams();
        p.color = HalfOpaqueOf(tint);
        // The negative angle shows that the integers come back signed; 250 is still under the size
        // limit of 300.
        p.distance = 4, p.angle = -30, p.choke = 12, p.size = 250;
        SetHeadOfEffect(*e, LayerCombiner::Overlay, 0.5f, true);
        return e;
    }
    case LayerEffect::tSatin: {
        shared_ptr<Satin> e(new Satin());
        Satin::EffectParams& p = e->rwParams();
        p.color = ColorExchange(tint);
        p.distance = 21, p.angle = 170, p.size = 3, p.invert = true;
        SetHeadOfEffect(*e, LayerCombiner::Darken, 0.9f, false);
        return e;
    }
    case LayerEffect::tOuterGlow: {
        shared_ptr<OuterGlow> e(new OuterGlow());
        OuterGlow::EffectParams& p = e->rwParams();
        p.color = ColorExchange(tint);
        p.spread = 75, p.range = 30, p.size = 44;
        SetHeadOfEffect(*e, LayerCombiner::LinearDodge, 0.3f, false);
        return e;
    }
    case LayerEffect::tInnerGlow: {
        shared_ptr<InnerGlow> e(new InnerGlow());
        InnerGlow::EffectParams& p = e->rwParams();
        p.color = ColorExchange(tint);
        p.choke = 5, p.range = 60, p.size = 2;
        SetHeadOfEffect(*e, LayerCombiner::SoftLight, 0.1f, true);
        return e;
    }
    case LayerEffect::tColorStroke: {
        shared_ptr<ColorStroke> e(new ColorStroke());
        ColorStroke::EffectParams& p = e->rwParams();
        p.color = ColorExchange(tint);
        p.size = 7, p.spare = 42, p.smooth = 3, p.border = 55, p.position = 2;
        SetHeadOfEffect(*e, LayerCombiner::Difference, 0.8f, false);
        return e;
    }
    case LayerEffect::tPerspectiveShadow: {
        shared_ptr<PerspectiveShadow> e(new PerspectiveShadow());
        PerspectiveShadow::EffectParams& p = e->rwParams();
        p.color = ColorExchange(tint);
        p.damp = 20, p.angle = 100, p.altitude = 30, p.spread = 9, p.smooth = 60;
        SetHeadOfEffect(*e, LayerCombiner::Divide, 0.65f, false);
        return e;
    }
    case LayerEffect::tEmboss:
    case LayerEffect::tBevel:
    case LayerEffect::tScarf: {
        // The casts give both arms of each conditional the common type BaseEmboss*, which the
        // compiler can't work out from two unrelated derived pointers. One set of assignments then
        // serves the three kinds, as they share EffectParams.
        shared_ptr<BaseEmboss> e(type == LayerEffect::tEmboss
                ? static_cast<BaseEmboss*>(new Emboss())
                : type == LayerEffect::tBevel ? static_cast<BaseEmboss*>(new Bevel()) : new Scarf());
        BaseEmboss::EffectParams& p = e->rwParams();
        p.hlColor = ColorExchange(tint);
        // With one opaque and one half-opaque colour the record is 78 bytes rather than the
        // default 74, so fixed offsets taken from a default emboss don't fit this one.
        p.shColor = HalfOpaqueOf(QColor(5, 6, 7));
        p.hlOpacity = 80, p.shOpacity = 70, p.size = 30, p.smooth = 8, p.angle = 200, p.altitude = 35, p.depth = 120,
        p.border = 25, p.spare = 16;
        // Picks a position other than the one the kind falls back to: Emboss 0 instead of 1, Bevel
        // 2 instead of 0, Scarf 1 instead of 2. A position byte that was ignored on reading would
        // therefore show up as a difference.
        p.position = type == LayerEffect::tEmboss ? 0 : (type == LayerEffect::tBevel ? 2 : 1);
        SetHeadOfEffect(*e, LayerCombiner::HardLight, 0.45f, type == LayerEffect::tScarf);
        return e;
    }
    // A type without a case gives null. The round-trip test runs over the types below TypeCount
    // and asserts on the pointer, so a newly added kind fails there until it gets a case here.
    default: return shared_ptr<LayerEffect>();
    }
}

// Writes the list as one complete container. The count returned by the writer is checked against
// the bytes really produced, so each test that builds a block checks that count as well.
QByteArray EffectsBlockOf(const EffectList& effects)
{
    Writer w;
    const long long n = w.file->WriteLayerEffects(effects);
    const QByteArray bytes = w.take();
    EXPECT_EQ(n, bytes.size());
    return bytes;
}

// Needs the whole block, because the directory that locates the records comes after them. Tests
// that expect a refusal wrap this call in ErrorOf and look at the message.
EffectList EffectsReadFrom(const QByteArray& block)
{
    Reader r(block);
    EffectList effects;
    r.whole()->ReadLayerEffects(effects);
    return effects;
}

// The class name is compared as well as the type, since Emboss, Bevel and Scarf share one
// parameter structure and equal parameters alone would not tell them apart.
void ExpectSameEffect(const LayerEffect& a, const LayerEffect& b)
{
    EXPECT_EQ(a.GetLayerEffectType(), b.GetLayerEffectType());
    EXPECT_STREQ(a.metaObject()->className(), b.metaObject()->className());
    EXPECT_EQ(a.IsDisabled(), b.IsDisabled());
    EXPECT_TRUE(a.IsEqualParameters(&b)) << a.metaObject()->className();
    // Guards the dereferences below. ASSERT leaves just this function, so the calling test carries
    // on with its next check.
    ASSERT_TRUE(b.ResultCombiner());
    EXPECT_EQ(a.ResultCombiner()->Mode(), b.ResultCombiner()->Mode());
    EXPECT_FLOAT_EQ(a.ResultCombiner()->OpacityCoeff(), b.ResultCombiner()->OpacityCoeff());
}

// The directory of an effects block: (tag, length) in order.
std::vector<std::pair<unsigned, unsigned long long>> DirectoryOfBlock(const QByteArray& block)
{
    // Works on the directory alone and never decodes a record, so the tags and lengths can be
    // checked apart from the effects.
    Reader r(block);
    std::vector<std::pair<unsigned, unsigned long long>> out;
    for (const auto& e : r.whole()->ReadTable())
        out.emplace_back(e.tag, e.length);
    return out;
}

// A container holding the given raw records under their tags.
QByteArray ContainerOfRecords(const std::vector<std::pair<unsigned, QByteArray>>& records)
{
    // Lengths come from the arrays themselves, so the directory agrees with its records even when
    // a record was cut or extended. The records must be written first and in the same order as the
    // entries: a record has no stored offset, its place follows from the lengths before it.
    Writer w;
    Entries entries;
    for (const auto& r : records) {
        w.file->WriteBuffer(reinterpret_cast<const unsigned char*>(r.second.constData()), r.second.size());
        entries.emplace_back(r.first, r.second.size());
    }
    w.file->WriteTagsTable(entries);
    return w.take();
}

// The record bytes of one effect (its only child in the container).
QByteArray RecordOf(const shared_ptr<LayerEffect>& effect)
{
    // The single record starts at offset 0 of the block, so its directory length is enough to cut
    // it out. The size check can't be an ASSERT in a function that returns a value, hence the
    // guard below that yields an empty array when the directory is empty.
    const QByteArray block = EffectsBlockOf({ effect });
    const auto dir = DirectoryOfBlock(block);
    EXPECT_EQ(dir.size(), 1u);
    return block.left(int(dir.empty() ? 0 : dir[0].second));
}

} // namespace

// Goes through memory, bytes, memory and bytes again. The first half shows lost or swapped fields,
// the second shows a value that reads back as equal but would be written differently.
TEST(NuvelEffects, EveryKindRoundTripsWithItsParametersAndIsByteStable)
{
    for (int type = 0; type < LayerEffect::TypeCount; ++type) {
        SCOPED_TRACE(type);
        const shared_ptr<LayerEffect> original = OddEffectOfType(type);
        ASSERT_TRUE(original);
        // Every parameter is off its default, so a field that is not stored
        // or read back shows.
        const shared_ptr<LayerEffect> plain = OddEffectOfType(type);
        // Two effects built separately must compare equal before anything is stored; otherwise a
        // mismatch after reading would say nothing about the file code.
        EXPECT_TRUE(original->IsEqualParameters(plain.get()));

        const QByteArray first = EffectsBlockOf({ original });
        const EffectList read = EffectsReadFrom(first);
        ASSERT_EQ(read.size(), 1u);
        ExpectSameEffect(*original, *read[0]);
        // Stricter than the comparison above, which lets the opacity differ by a few float steps.
        EXPECT_EQ(EffectsBlockOf(read), first);
    }
}

// The sizes add up from a 9-byte head, 14 bytes for each opaque colour, 4 for each integer and 1
// for a trailing byte. Drop shadow: 9 + 14 + 4 * 4 = 39. Satin: 9 + 14 + 3 * 4 + 1 = 36. Emboss: 9
// + 2 * 14 + 9 * 4 + 1 = 74. A changed size here means that the stored format has changed.
TEST(NuvelEffects, DefaultRecordsHaveTheirSizes)
{
    const struct {
        LayerEffect* effect;
        int bytes;
    } cases[] = {
        { new ColorOverlay(), 23 }, { new DropShadow(), 39 }, { new InnerShadow(), 39 }, { new Satin(), 36 },
        { new OuterGlow(), 35 }, { new InnerGlow(), 35 }, { new ColorStroke(), 40 }, { new PerspectiveShadow(), 43 },
        { new Emboss(), 74 }, { new Bevel(), 74 }, { new Scarf(), 74 },
    };
    for (const auto& c : cases) {
        // Takes ownership of the raw pointer from the table, so each row may be wrapped just once.
        const shared_ptr<LayerEffect> e(c.effect);
        EXPECT_EQ(RecordOf(e).size(), c.bytes) << e->metaObject()->className();
    }
    // A half-opaque colour takes four bytes more.
    shared_ptr<ColorOverlay> half(new ColorOverlay());
    half->rwParams().color = HalfOpaqueOf(Qt::red);
    EXPECT_EQ(RecordOf(half).size(), 27);

    // One overlay: its record, one directory entry, the CRC and the
    // directory length word 12.
    const QByteArray block = EffectsBlockOf({ shared_ptr<LayerEffect>(new ColorOverlay()) });
    // 23 for the record, 8 for the directory entry, 4 for the CRC and 4 for the length word.
    EXPECT_EQ(block.size(), 39);
    // The entry follows the record directly: the tag 0x0e, then the length 0x17, which is 23, both
    // as little-endian 4-byte words.
    EXPECT_EQ(block.mid(23, 8).toHex(), QByteArray("0e00000017000000"));
    // The length word counts the 8-byte entry and the 4-byte CRC but not itself.
    EXPECT_EQ(block.right(4).toHex(), QByteArray("0c000000"));
    // The head: enabled, Normal, opacity 1.
    EXPECT_EQ(block.left(9).toHex(), QByteArray("00020000000000803f"));
}

TEST(NuvelEffects, ListOrderAndKindsAreKept)
{
    // Two drop shadows with different parameters, separated by another kind, show that effects are
    // neither merged nor grouped by tag.
    const EffectList effects = { OddEffectOfType(LayerEffect::tDropShadow), OddEffectOfType(LayerEffect::tEmboss),
        shared_ptr<LayerEffect>(new DropShadow()), OddEffectOfType(LayerEffect::tBevel) };
    const QByteArray block = EffectsBlockOf(effects);
    const auto dir = DirectoryOfBlock(block);
    ASSERT_EQ(dir.size(), 4u);
    EXPECT_EQ(dir[0].first, unsigned(TAG_EFFECT_DROP_SHADOW));
    EXPECT_EQ(dir[1].first, unsigned(TAG_EFFECT_EMBOSS));
    EXPECT_EQ(dir[2].first, unsigned(TAG_EFFECT_DROP_SHADOW));
    EXPECT_EQ(dir[3].first, unsigned(TAG_EFFECT_BEVEL));
    const EffectList read = EffectsReadFrom(block);
    ASSERT_EQ(read.size(), 4u);
    for (size_t i = 0; i < read.size(); ++i)
        ExpectSameEffect(*effects[i], *read[i]);
    // An emboss and a bevel record have the same layout, so the directory tag has to decide which
    // class is created.
    EXPECT_NE(dynamic_cast<Bevel*>(read[3].get()), nullptr);
    // The stroke comes back with the combiner that sets the alpha.
    const EffectList stroke = EffectsReadFrom(EffectsBlockOf({ OddEffectOfType(LayerEffect::tColorStroke) }));
    ASSERT_EQ(stroke.size(), 1u);
    // The equality checks on mode and opacity would pass with a plain combiner too, so the class
    // is checked by itself.
    EXPECT_NE(dynamic_cast<ColorStroke::StrokeCombiner*>(stroke[0]->ResultCombiner().get()), nullptr);
    // An empty list is an empty container.
    EXPECT_TRUE(EffectsReadFrom(EffectsBlockOf({})).empty());
}

TEST(NuvelEffects, TrailingPositionBytes)
{
    // The writer stores position + 1: bytes 1 to 3. Any other byte leaves
    // the kind's own position (Emboss 1, Bevel 0, Scarf 2); the stroke's 2
    // and 3 are Center and Outer, any other byte Inner. None is refused.
    struct Case {
        int type;
        unsigned char byte;
        int position;
    };
    // Each row gives the kind, the byte planted and the position expected. For Emboss, byte 3
    // gives 3 - 1 = 2, while byte 4 is outside 1 to 3 and gives the kind's own 1. The same byte 4
    // gives 0 for Bevel and 2 for Scarf, so the fallback must depend on the kind.
    const Case cases[] = {
        { LayerEffect::tEmboss, 1, 0 }, { LayerEffect::tEmboss, 2, 1 }, { LayerEffect::tEmboss, 3, 2 },
        { LayerEffect::tEmboss, 0, 1 }, { LayerEffect::tEmboss, 4, 1 }, { LayerEffect::tEmboss, 7, 1 },
        { LayerEffect::tEmboss, 255, 1 }, { LayerEffect::tBevel, 0, 0 }, { LayerEffect::tBevel, 4, 0 },
        { LayerEffect::tBevel, 7, 0 }, { LayerEffect::tBevel, 3, 2 }, { LayerEffect::tScarf, 0, 2 },
        { LayerEffect::tScarf, 4, 2 }, { LayerEffect::tScarf, 7, 2 }, { LayerEffect::tScarf, 2, 1 },
        { LayerEffect::tScarf, 1, 0 }, { LayerEffect::tColorStroke, 1, 0 }, { LayerEffect::tColorStroke, 2, 1 },
        { LayerEffect::tColorStroke, 3, 2 }, { LayerEffect::tColorStroke, 9, 0 },
        { LayerEffect::tColorStroke, 0, 0 }, { LayerEffect::tColorStroke, 4, 0 },
        { LayerEffect::tColorStroke, 255, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " byte " << int(c.byte));
        const shared_ptr<LayerEffect> e = OddEffectOfType(c.type);
        QByteArray record = RecordOf(e);
        // The position is the last byte of these records, so counting from the end works whatever
        // length the colours have.
        record[record.size() - 1] = char(c.byte);
        // The tag is taken from a block the writer made, which spares the test a table of its own
        // from kind to tag.
        const unsigned tag = DirectoryOfBlock(EffectsBlockOf({ e }))[0].first;
        const EffectList read = EffectsReadFrom(ContainerOfRecords({ { tag, record } }));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->GetLayerEffectType(), c.type);
        // The stroke keeps its position in its own parameter structure, so the cast has to follow
        // the kind.
        const int position = c.type == LayerEffect::tColorStroke
            ? static_cast<ColorStroke*>(read[0].get())->Params().position
            : static_cast<BaseEmboss*>(read[0].get())->Params().position;
        EXPECT_EQ(position, c.position);
    }
}

// Flag bytes (every record's disabled byte, the satin's invert byte): the
// writer stores 0 or 1, and any byte but 0 reads as set.
TEST(NuvelEffects, FlagBytesAreSetWhenNotZero)
{
    const struct {
        unsigned char byte;
        bool set;
    } rows[] = { { 0, false }, { 1, true }, { 2, true }, { 5, true }, { 128, true }, { 255, true } };
    // The satin record has both flags, the disabled byte first and the invert byte last. This one
    // starts enabled and inverted, so the row with 1 changes the first flag and the row with 0
    // changes the second.
    const shared_ptr<LayerEffect> satin = OddEffectOfType(LayerEffect::tSatin);
    const QByteArray record = RecordOf(satin);
    const unsigned tag = DirectoryOfBlock(EffectsBlockOf({ satin }))[0].first;
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.byte));
        QByteArray disabled = record;
        disabled[0] = char(r.byte);
        EffectList read = EffectsReadFrom(ContainerOfRecords({ { tag, disabled } }));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->IsDisabled(), r.set);
        // Starts again from the untouched record, so the disabled byte planted above has no part
        // in this half.
        QByteArray invert = record;
        invert[invert.size() - 1] = char(r.byte);
        read = EffectsReadFrom(ContainerOfRecords({ { tag, invert } }));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(static_cast<Satin*>(read[0].get())->Params().invert, r.set);
    }
}

TEST(NuvelEffects, PositionsOutsideTheirRangeKeepTheRecordWhole)
{
    shared_ptr<Emboss> emboss(new Emboss());
    // Stored as it is, 5 would give the byte 6, which reads as the Emboss fallback 1. The 2
    // expected below needs the byte 3, so the writer has to bring the position into 0 to 2 before
    // it adds one.
    emboss->rwParams().position = 5;
    shared_ptr<ColorStroke> stroke(new ColorStroke());
    stroke->rwParams().position = -1;
    const QByteArray block = EffectsBlockOf({ emboss, stroke });
    const auto dir = DirectoryOfBlock(block);
    ASSERT_EQ(dir.size(), 2u);
    // Both lengths equal the default ones: an odd position changes the value of the trailing byte
    // but not the size of the record.
    EXPECT_EQ(dir[0].second, 74u);
    EXPECT_EQ(dir[1].second, 40u);
    const EffectList read = EffectsReadFrom(block);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(static_cast<Emboss*>(read[0].get())->Params().position, 2);
    EXPECT_EQ(static_cast<ColorStroke*>(read[1].get())->Params().position, 0);
}

TEST(NuvelEffects, HeadValuesAsStored)
{
    const QByteArray record = RecordOf(shared_ptr<LayerEffect>(new ColorOverlay()));
    // Overwrites the nine head bytes of a valid overlay record and leaves its colour alone, so
    // whatever a test sees comes from the head.
    auto withHead = [&](unsigned char disabled, unsigned mode, float opacity) {
        QByteArray r = record;
        r[0] = char(disabled);
        QByteArray head;
        PutU32(head, mode);
        QByteArray f(4, 0);
        // Copies the bits of the float unchanged, which lets NaN and the infinities through as
        // they are. The bytes land in the order of the machine, which matches the file on a
        // little-endian one.
        std::memcpy(f.data(), &opacity, 4);
        // Eight bytes replace eight, so the record keeps its length and isn't refused for its
        // size.
        r.replace(1, 8, head + f);
        return ContainerOfRecords({ { TAG_EFFECT_COLOR_OVERLAY, r } });
    };
    EffectList read = EffectsReadFrom(withHead(1, LayerCombiner::Subtract, 1.3f));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0]->IsDisabled());
    EXPECT_EQ(read[0]->ResultCombiner()->Mode(), LayerCombiner::Subtract);
    EXPECT_FLOAT_EQ(read[0]->ResultCombiner()->OpacityCoeff(), 1.0f);
    read = EffectsReadFrom(withHead(0, LayerCombiner::Normal, 0.7f));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0]->IsDisabled());
    EXPECT_FLOAT_EQ(read[0]->ResultCombiner()->OpacityCoeff(), 0.7f);
    // NaN is neither below 0 nor above 1, so limiting the opacity to that range would not catch
    // it; it has to be refused separately.
    EXPECT_EQ(ErrorOf([&] { EffectsReadFrom(withHead(0, 2, std::numeric_limits<float>::quiet_NaN())); }),
        QStringLiteral("Damaged file!"));
    // Values no writer stores read as the effect takes them: a disabled
    // byte beyond 1 is set, any mode is passed on (one that names no mode
    // blends as Normal), an opacity below 0 is 0, one above 1 is 1.
    const struct {
        unsigned char disabled;
        unsigned mode;
        float opacity;
        bool isDisabled;
        float readOpacity;
    } rows[] = {
        { 2, LayerCombiner::Normal, 1.f, true, 1.f },
        { 255, LayerCombiner::Normal, 1.f, true, 1.f },
        { 0, 99, 1.f, false, 1.f },
        { 0, 100, 1.f, false, 1.f },
        { 0, 0xFFFFFFFFu, 1.f, false, 1.f },
        { 0, LayerCombiner::Normal, 0.f, false, 0.f },
        { 0, LayerCombiner::Normal, -1e-30f, false, 0.f },
        { 0, LayerCombiner::Normal, -5.f, false, 0.f },
        { 0, LayerCombiner::Normal, 1.0000001f, false, 1.f },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.disabled) << " " << r.mode << " " << r.opacity);
        const EffectList got = EffectsReadFrom(withHead(r.disabled, r.mode, r.opacity));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]->IsDisabled(), r.isDisabled);
        // Compared as unsigned because the rows hold the raw stored word, up to 0xFFFFFFFF. An
        // unknown mode must come back unchanged, not replaced by Normal.
        EXPECT_EQ(unsigned(got[0]->ResultCombiner()->Mode()), r.mode);
        EXPECT_FLOAT_EQ(got[0]->ResultCombiner()->OpacityCoeff(), r.readOpacity);
    }
    // A value that is no number is refused.
    for (float bad : { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
        EXPECT_EQ(ErrorOf([&] { EffectsReadFrom(withHead(0, 2, bad)); }), QStringLiteral("Damaged file!"));
    // A record holds its fields and nothing more.
    QByteArray longer = record;
    // The directory built for this record says 24 bytes, so the extra byte counts as part of the
    // record and the refusal doesn't come from a wrong length in the directory.
    longer.append(char(0));
    EXPECT_EQ(ErrorOf([&] { EffectsReadFrom(ContainerOfRecords({ { TAG_EFFECT_COLOR_OVERLAY, longer } })); }),
        QStringLiteral("Damaged file!"));
}

TEST(NuvelEffects, HostileRecordsGiveClearErrors)
{
    // Every cut of every record kind is refused with the window's error.
    for (int type = 0; type < LayerEffect::TypeCount; ++type) {
        const shared_ptr<LayerEffect> e = OddEffectOfType(type);
        const QByteArray record = RecordOf(e);
        const unsigned tag = DirectoryOfBlock(EffectsBlockOf({ e }))[0].first;
        // Runs from the empty record to one byte short of the full one; the full length is left
        // out because it is valid. The directory states the cut length each time, so the missing
        // bytes are noticed while the fields are read.
        for (int n = 0; n < record.size(); ++n) {
            const QString error = ErrorOf([&] { EffectsReadFrom(ContainerOfRecords({ { tag, record.left(n) } })); });
            EXPECT_FALSE(error.isEmpty()) << type << " cut at " << n;
        }
    }
    // A colour record of an unknown space.
    QByteArray bad = RecordOf(shared_ptr<LayerEffect>(new ColorOverlay()));
    // The colour of an overlay takes bytes 9 to 22, right after the head, so this changes its
    // second byte.
    bad[10] = char(9);
    EXPECT_EQ(ErrorOf([&] { EffectsReadFrom(ContainerOfRecords({ { TAG_EFFECT_COLOR_OVERLAY, bad } })); }),
        QStringLiteral("Damaged file!"));
    // A damaged directory.
    QByteArray block = EffectsBlockOf({ OddEffectOfType(LayerEffect::tSatin) });
    // The satin block ends with an 8-byte entry, a 4-byte CRC and the 4-byte length word, so the
    // tenth byte from the end is the third byte of the entry's length. Flipping 0x40 there adds
    // 0x400000 to a length of 36, which neither fits the block nor matches the CRC.
    block[block.size() - 10] = char(block[block.size() - 10] ^ 0x40);
    EXPECT_FALSE(ErrorOf([&] { EffectsReadFrom(block); }).isEmpty());
}

TEST(NuvelEffects, UnknownTagsAreSkipped)
{
    const QByteArray overlay = RecordOf(OddEffectOfType(LayerEffect::tColorOverlay));
    // Skipped records stand on both sides of the overlay, which starts at offset 4, after "junk".
    // Skipping therefore has to step over the bytes as well as ignore the tag. The mask tag shows
    // that a tag known to the format but not an effect is passed over too.
    const EffectList read = EffectsReadFrom(ContainerOfRecords(
        { { 0x77, QByteArray("junk") }, { TAG_EFFECT_COLOR_OVERLAY, overlay }, { TAG_MASK, QByteArray(3, 'x') } }));
    ASSERT_EQ(read.size(), 1u);
    ExpectSameEffect(*OddEffectOfType(LayerEffect::tColorOverlay), *read[0]);
    EXPECT_TRUE(EffectsReadFrom(ContainerOfRecords({ { 0x77, QByteArray("junk") } })).empty());
}

TEST(NuvelEffects, SizesFromAFileAreBounded)
{
    // Every integer of a drop shadow and an emboss set to 0xFFFFFFFF, then
    // to 0x7FFFFFFF: sizes and distances stay in the renderers' ranges.
    for (unsigned huge : { 0xFFFFFFFFu, 0x7FFFFFFFu }) {
        // Default effects have opaque colours, which fixes the offsets used below. The odd emboss
        // would have its integers four bytes further on.
        QByteArray shadow = RecordOf(shared_ptr<LayerEffect>(new DropShadow()));
        QByteArray emboss = RecordOf(shared_ptr<LayerEffect>(new Emboss()));
        QByteArray word;
        // Read as signed integers the two words are -1 and 2147483647, so the first tries the
        // lower limits and the second the upper ones.
        PutU32(word, huge);
        // The integers start after the head and one colour, 9 + 14 = 23, and the four of them fill
        // the record up to 39.
        for (int at = 23; at < 39; at += 4)
            shadow.replace(at, 4, word);
        // Two colours put the first integer at 9 + 28 = 37. Nine words end at 73, which leaves the
        // position byte, the last of the 74, as it was.
        for (int at = 37; at < 73; at += 4)
            emboss.replace(at, 4, word);
        const EffectList read = EffectsReadFrom(
            ContainerOfRecords({ { TAG_EFFECT_DROP_SHADOW, shadow }, { TAG_EFFECT_EMBOSS, emboss } }));
        ASSERT_EQ(read.size(), 2u);
        const DropShadow::EffectParams& s = static_cast<DropShadow*>(read[0].get())->Params();
        EXPECT_GE(s.distance, 0);
        EXPECT_LE(s.distance, 300);
        EXPECT_GE(s.size, 0);
        EXPECT_LE(s.size, 300);
        EXPECT_GE(s.spread, 0);
        EXPECT_LE(s.spread, 100);
        const BaseEmboss::EffectParams& m = static_cast<Emboss*>(read[1].get())->Params();
        EXPECT_GE(m.size, 1);
        EXPECT_LE(m.size, 200);
        EXPECT_GE(m.smooth, 0);
        EXPECT_LE(m.smooth, 50);
        EXPECT_GE(m.depth, 1);
        EXPECT_LE(m.depth, 150);
        EXPECT_GE(m.hlOpacity, 0);
        EXPECT_LE(m.hlOpacity, 100);
    }
}

namespace {

// Turns a member pointer into a getter that takes any effect, so fields of different parameter
// structures fit in one table. E has to be named by the caller, as it can't be deduced from
// E::EffectParams. The cast is unchecked, so the effect must be an E before the getter runs.
template <class E> std::function<int(const LayerEffect&)> ParamOfEffect(int E::EffectParams::*member)
{
    return [member](const LayerEffect& e) { return static_cast<const E&>(e).Params().*member; };
}

} // namespace

// Every integer of every record kind, at each end of the range it is held
// to and one beyond (a stored value of lo - 1 is the file's 0xFFFFFFFF when
// lo is 0), or as stored for the ones nothing is sized by: each read from
// its own place in the record.
TEST(NuvelEffects, EveryIntegerAtTheEndsOfItsRange)
{
    // Marks a field without limits. No range in the table starts at the smallest int, so it can't
    // be mistaken for a real lower end; hi is not used for such a field.
    const int stored = std::numeric_limits<int>::min();
    struct Field {
        const char* name;
        int lo, hi; // lo == stored: taken as stored
        std::function<int(const LayerEffect&)> get;
    };
    // The offset of a field is worked out from its index and the number of fields, so the list has
    // to name each integer of the record. Leaving one out would shift the place computed for the
    // fields before it.
    struct Kind {
        int type;
        int trailing; // bytes after the integers
        std::vector<Field> fields; // in record order
    };
    // Shared by the three emboss kinds, whose records have the same layout and limits.
    const std::vector<Field> emboss = {
        { "highlight opacity", 0, 100, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::hlOpacity) },
        { "shadow opacity", 0, 100, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::shOpacity) },
        { "size", 1, 200, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::size) },
        { "smooth", 0, 50, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::smooth) },
        { "angle", stored, 0, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::angle) },
        { "altitude", 0, 90, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::altitude) },
        { "depth", 1, 150, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::depth) },
        { "border", 0, 100, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::border) },
        { "spare", stored, 0, ParamOfEffect<BaseEmboss>(&BaseEmboss::EffectParams::spare) },
    };
    const Kind kinds[] = {
        { LayerEffect::tEmboss, 1, emboss },
        { LayerEffect::tBevel, 1, emboss },
        { LayerEffect::tScarf, 1, emboss },
        { LayerEffect::tDropShadow, 0,
            { { "distance", 0, 300, ParamOfEffect<DropShadow>(&DropShadow::EffectParams::distance) },
                { "angle", stored, 0, ParamOfEffect<DropShadow>(&DropShadow::EffectParams::angle) },
                { "spread", 0, 100, ParamOfEffect<DropShadow>(&DropShadow::EffectParams::spread) },
                { "size", 0, 300, ParamOfEffect<DropShadow>(&DropShadow::EffectParams::size) } } },
        { LayerEffect::tInnerShadow, 0,
            { { "distance", 0, 300, ParamOfEffect<InnerShadow>(&InnerShadow::EffectParams::distance) },
                { "angle", stored, 0, ParamOfEffect<InnerShadow>(&InnerShadow::EffectParams::angle) },
                { "choke", 0, 100, ParamOfEffect<InnerShadow>(&InnerShadow::EffectParams::choke) },
                { "size", 0, 300, ParamOfEffect<InnerShadow>(&InnerShadow::EffectParams::size) } } },
        { LayerEffect::tSatin, 1,
            { { "distance", 0, 300, ParamOfEffect<Satin>(&Satin::EffectParams::distance) },
                { "angle", 0, 180, ParamOfEffect<Satin>(&Satin::EffectParams::angle) },
                { "size", 0, 300, ParamOfEffect<Satin>(&Satin::EffectParams::size) } } },
        { LayerEffect::tOuterGlow, 0,
            { { "spread", 0, 100, ParamOfEffect<OuterGlow>(&OuterGlow::EffectParams::spread) },
                { "range", stored, 0, ParamOfEffect<OuterGlow>(&OuterGlow::EffectParams::range) },
                { "size", 1, 300, ParamOfEffect<OuterGlow>(&OuterGlow::EffectParams::size) } } },
        { LayerEffect::tInnerGlow, 0,
            { { "choke", 0, 100, ParamOfEffect<InnerGlow>(&InnerGlow::EffectParams::choke) },
                { "range", stored, 0, ParamOfEffect<InnerGlow>(&InnerGlow::EffectParams::range) },
                { "size", 1, 300, ParamOfEffect<InnerGlow>(&InnerGlow::EffectParams::size) } } },
        { LayerEffect::tColorStroke, 1,
            { { "size", 1, 200, ParamOfEffect<ColorStroke>(&ColorStroke::EffectParams::size) },
                { "spare", stored, 0, ParamOfEffect<ColorStroke>(&ColorStroke::EffectParams::spare) },
                { "smooth", 0, 50, ParamOfEffect<ColorStroke>(&ColorStroke::EffectParams::smooth) },
                { "border", 0, 100, ParamOfEffect<ColorStroke>(&ColorStroke::EffectParams::border) } } },
        { LayerEffect::tPerspectiveShadow, 0,
            { { "damp", 0, 100, ParamOfEffect<PerspectiveShadow>(&PerspectiveShadow::EffectParams::damp) },
                { "angle", stored, 0, ParamOfEffect<PerspectiveShadow>(&PerspectiveShadow::EffectParams::angle) },
                { "altitude", 1, 89, ParamOfEffect<PerspectiveShadow>(&PerspectiveShadow::EffectParams::altitude) },
                { "spread", stored, 0, ParamOfEffect<PerspectiveShadow>(&PerspectiveShadow::EffectParams::spread) },
                { "smooth", 0, 100, ParamOfEffect<PerspectiveShadow>(&PerspectiveShadow::EffectParams::smooth) } } },
    };
    for (const Kind& k : kinds) {
        const shared_ptr<LayerEffect> e = OddEffectOfType(k.type);
        const QByteArray record = RecordOf(e);
        const unsigned tag = DirectoryOfBlock(EffectsBlockOf({ e }))[0].first;
        const int n = int(k.fields.size());
        for (int i = 0; i < n; ++i) {
            const Field& f = k.fields[size_t(i)];
            std::vector<std::pair<int, int>> rows; // stored, read
            // Has to be tested before the other branch, where lo - 1 would overflow for the marker
            // value. The satin's angle, held to 0 to 180, gives the pairs -1 to 0, 0 to 0, 180 to
            // 180 and 181 to 180.
            if (f.lo == stored)
                rows = { { -7, -7 }, { 0, 0 }, { 123456, 123456 } };
            else
                rows = { { f.lo - 1, f.lo }, { f.lo, f.lo }, { f.hi, f.hi }, { f.hi + 1, f.hi } };
            for (const auto& row : rows) {
                SCOPED_TRACE(testing::Message() << "kind " << k.type << " " << f.name << " stored " << row.first);
                // Each row changes one integer in a fresh copy, so a field read from a neighbour's
                // place would return the neighbour's value and fail.
                QByteArray bad = record;
                QByteArray word;
                PutU32(word, unsigned(row.first));
                // Counts back from the end because the colours in front vary in length. The odd
                // inner shadow has 43 bytes, no trailing byte and four integers, so choke, at
                // index 2, lies at 43 - 0 - 4 * 2 = 35: after the 9-byte head, the 18-byte colour,
                // distance and angle.
                bad.replace(record.size() - k.trailing - 4 * (n - i), 4, word);
                const EffectList read = EffectsReadFrom(ContainerOfRecords({ { tag, bad } }));
                ASSERT_EQ(read.size(), 1u);
                // Must stop the test on a mismatch, since the getter below casts to the class of
                // this kind without checking.
                ASSERT_EQ(read[0]->GetLayerEffectType(), k.type);
                EXPECT_EQ(f.get(*read[0]), row.second);
            }
        }
    }
}
