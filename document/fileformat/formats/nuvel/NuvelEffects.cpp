// Layer effect records of the layered document file: the effects container
// of a layer and one flat record per effect kind, written and read back.
//
// Every record starts with the disabled byte, the combiner's mode (u32) and
// opacity (float); then the effect's colour records, its integers (u32) in
// the order of its parameters, and for Satin, Color Stroke and the emboss
// family one trailing byte (invert, or position + 1). The emboss family
// stores its spare value before the position, which comes last.
//
// Integers read from a file are clamped to the ranges the renderers work
// with (sizes and distances in pixels, percentages 0..100, altitudes), so
// that a file cannot make an effect grow its scratch areas without bound.

#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"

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

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Gives the tag that names an effect kind in the container's table. The cases have to agree with
// the switch in WriteLayerEffects that picks a writer and the one in ReadLayerEffects that turns
// the tag back into a reader, so a new kind has to be added to all three. An unlisted type gives
// 0, which does not reach a table, because WriteLayerEffects writes no record for such a type.
unsigned tagOfEffectType(int type)
{
    switch (type) {
    case LayerEffect::tEmboss: return TAG_EFFECT_EMBOSS;
    case LayerEffect::tColorOverlay: return TAG_EFFECT_COLOR_OVERLAY;
    case LayerEffect::tDropShadow: return TAG_EFFECT_DROP_SHADOW;
    case LayerEffect::tInnerShadow: return TAG_EFFECT_INNER_SHADOW;
    case LayerEffect::tSatin: return TAG_EFFECT_SATIN;
    case LayerEffect::tOuterGlow: return TAG_EFFECT_OUTER_GLOW;
    case LayerEffect::tInnerGlow: return TAG_EFFECT_INNER_GLOW;
    case LayerEffect::tColorStroke: return TAG_EFFECT_COLOR_STROKE;
    case LayerEffect::tBevel: return TAG_EFFECT_BEVEL;
    case LayerEffect::tScarf: return TAG_EFFECT_SCARF;
    case LayerEffect::tPerspectiveShadow: return TAG_EFFECT_PERSPECTIVE_SHADOW;
    default: return 0;
    }
}

// A stored integer as the effect's int, clamped to lo..hi.
int clamped(unsigned stored, int lo, int hi) { return std::min(hi, std::max(lo, static_cast<int>(stored))); }

// A stored integer the renderers do not size anything by (angles, spares).
int asStored(unsigned stored) { return static_cast<int>(stored); }

// A position 0..2 (of the emboss family or a stroke) as its trailing byte;
// a position outside that range is stored as the nearest one, so that the
// record keeps its length.
unsigned char positionByte(int position) { return static_cast<unsigned char>(std::min(2, std::max(0, position)) + 1); }

// Null when the object is not of the class asked for, even if its type number said so. The writers
// below then return 0 before putting out a byte, and the container skips the effect.
template <class Effect> Effect* kindOf(const shared_ptr<LayerEffect>& effect)
{
    return dynamic_cast<Effect*>(effect.get());
}

} // namespace

// ------------------------------------------------------------------ writer

long long NuvelFileStruct::WriteLayerEffects(std::vector<shared_ptr<LayerEffect>> effects)
{
    // One tag and length per record, in the order the records are written. The table stores
    // lengths and no offsets, so this order must stay the order of the records themselves.
    std::vector<std::pair<unsigned, long long>> entries;
    long long bytes = 0;
    for (const shared_ptr<LayerEffect>& effect : effects) {
        if (!effect)
            continue;
        long long length = 0;
        switch (effect->GetLayerEffectType()) {
        // The three emboss kinds share one record layout, and only the tag in the table tells them
        // apart when they are read.
        case LayerEffect::tEmboss:
        case LayerEffect::tBevel:
        case LayerEffect::tScarf: length = WriteEffectEmboss(effect); break;
        case LayerEffect::tColorOverlay: length = WriteEffectColorOverlay(effect); break;
        case LayerEffect::tDropShadow: length = WriteEffectDropShadow(effect); break;
        case LayerEffect::tInnerShadow: length = WriteEffectInnerShadow(effect); break;
        case LayerEffect::tSatin: length = WriteEffectSatin(effect); break;
        case LayerEffect::tOuterGlow: length = WriteEffectOuterGlow(effect); break;
        case LayerEffect::tInnerGlow: length = WriteEffectInnerGlow(effect); break;
        case LayerEffect::tColorStroke: length = WriteEffectColorStroke(effect); break;
        case LayerEffect::tPerspectiveShadow: length = WriteEffectPerspectiveShadow(effect); break;
        default: break;
        }
        // A writer that put out nothing gets no entry, so a reader is not sent to an empty record.
        if (length != 0)
            entries.emplace_back(tagOfEffectType(effect->GetLayerEffectType()), length);
        bytes += length;
    }
    // The table is written even when no effect was stored. It then consists of a zero checksum and
    // its size field, so an empty container still takes 8 bytes.
    return bytes + WriteTagsTable(entries);
}

// Writes the part that readEffectHead reads back: the disabled byte, then the combiner. By the
// layout above that is 1 + 4 + 4 = 9 bytes in front of the effect's own fields.
long long NuvelFileStruct::writeEffectHead(const LayerEffect& effect)
{
    long long bytes = PutChar(effect.IsDisabled() ? 1 : 0) ? 1 : 0;
    return bytes + WriteLayerCombiner(effect.ResultCombiner());
}

long long NuvelFileStruct::WriteEffectColorOverlay(const shared_ptr<LayerEffect>& effect)
{
    const ColorOverlay* e = kindOf<ColorOverlay>(effect);
    if (!e)
        return 0;
    return writeEffectHead(*e) + WriteColor(e->Params().color);
}

long long NuvelFileStruct::WriteEffectDropShadow(const shared_ptr<LayerEffect>& effect)
{
    const DropShadow* e = kindOf<DropShadow>(effect);
    if (!e)
        return 0;
    const DropShadow::EffectParams& p = e->Params();
    long long bytes = writeEffectHead(*e) + WriteColor(p.color);
    // The order in the braces is the order in the file and must match the assignments in
    // ReadEffectDropShadow. Negative values keep their bit pattern: an angle of -30 is stored as
    // 0xFFFFFFE2, and asStored turns it back into -30.
    for (int v : { p.distance, p.angle, p.spread, p.size })
        bytes += WriteLong(static_cast<unsigned>(v));
    return bytes;
}

long long NuvelFileStruct::WriteEffectInnerShadow(const shared_ptr<LayerEffect>& effect)
{
    const InnerShadow* e = kindOf<InnerShadow>(effect);
    if (!e)
        return 0;
    const InnerShadow::EffectParams& p = e->Params();
    long long bytes = writeEffectHead(*e) + WriteColor(p.color);
    // The same layout as a drop shadow, with choke in the place of spread. Nothing inside the
    // record tells the two kinds apart.
    for (int v : { p.distance, p.angle, p.choke, p.size })
        bytes += WriteLong(static_cast<unsigned>(v));
    return bytes;
}

long long NuvelFileStruct::WriteEffectSatin(const shared_ptr<LayerEffect>& effect)
{
    const Satin* e = kindOf<Satin>(effect);
    if (!e)
        return 0;
    const Satin::EffectParams& p = e->Params();
    long long bytes = writeEffectHead(*e) + WriteColor(p.color);
    for (int v : { p.distance, p.angle, p.size })
        bytes += WriteLong(static_cast<unsigned>(v));
    // The byte is counted only when PutChar reports success, so the length entered in the table
    // follows what was really put out.
    return bytes + (PutChar(p.invert ? 1 : 0) ? 1 : 0);
}

long long NuvelFileStruct::WriteEffectOuterGlow(const shared_ptr<LayerEffect>& effect)
{
    const OuterGlow* e = kindOf<OuterGlow>(effect);
    if (!e)
        return 0;
    const OuterGlow::EffectParams& p = e->Params();
    long long bytes = writeEffectHead(*e) + WriteColor(p.color);
    // Both glows store three integers in this arrangement, the inner one with choke in the place
    // of spread.
    for (int v : { p.spread, p.range, p.size })
        bytes += WriteLong(static_cast<unsigned>(v));
    return bytes;
}

long long NuvelFileStruct::WriteEffectInnerGlow(const shared_ptr<LayerEffect>& effect)
{
    const InnerGlow* e = kindOf<InnerGlow>(effect);
    if (!e)
        return 0;
    const InnerGlow::EffectParams& p = e->Params();
    long long bytes = writeEffectHead(*e) + WriteColor(p.color);
    for (int v : { p.choke, p.range, p.size })
        bytes += WriteLong(static_cast<unsigned>(v));
    return bytes;
}

long long NuvelFileStruct::WriteEffectColorStroke(const shared_ptr<LayerEffect>& effect)
{
    const ColorStroke* e = kindOf<ColorStroke>(effect);
    if (!e)
        return 0;
    const ColorStroke::EffectParams& p = e->Params();
    long long bytes = writeEffectHead(*e) + WriteColor(p.color);
    // The spare value is stored unchanged as the second integer. Dropping it would shift each
    // field after it and break the length check in ReadLayerEffects.
    for (int v : { p.size, p.spare, p.smooth, p.border })
        bytes += WriteLong(static_cast<unsigned>(v));
    // Positions 0, 1 and 2 become bytes 1, 2 and 3. A position of 7 is stored as 3 and one of -1
    // as 1.
    return bytes + (PutChar(positionByte(p.position)) ? 1 : 0);
}

long long NuvelFileStruct::WriteEffectPerspectiveShadow(const shared_ptr<LayerEffect>& effect)
{
    const PerspectiveShadow* e = kindOf<PerspectiveShadow>(effect);
    if (!e)
        return 0;
    const PerspectiveShadow::EffectParams& p = e->Params();
    long long bytes = writeEffectHead(*e) + WriteColor(p.color);
    for (int v : { p.damp, p.angle, p.altitude, p.spread, p.smooth })
        bytes += WriteLong(static_cast<unsigned>(v));
    return bytes;
}

long long NuvelFileStruct::WriteEffectEmboss(const shared_ptr<LayerEffect>& effect)
{
    // The cast goes to the common base, so this one writer serves Emboss, Bevel and Scarf. The
    // caller takes the tag from the effect's type, not from this class.
    const BaseEmboss* e = kindOf<BaseEmboss>(effect);
    if (!e)
        return 0;
    const BaseEmboss::EffectParams& p = e->Params();
    long long bytes = writeEffectHead(*e) + WriteColor(p.hlColor) + WriteColor(p.shColor);
    // Nine integers, 36 bytes, in the order in which readEmbossFamily assigns them.
    for (int v : { p.hlOpacity, p.shOpacity, p.size, p.smooth, p.angle, p.altitude, p.depth, p.border, p.spare })
        bytes += WriteLong(static_cast<unsigned>(v));
    return bytes + (PutChar(positionByte(p.position)) ? 1 : 0);
}

// ------------------------------------------------------------------ reader

namespace {

// A flag byte: the writer stores 0 or 1, and any byte but 0 is set.
bool flagByte(BlockFileStruct& file) { return file.GetChar() != 0; }

// The emboss family's position byte: the writer stores position + 1; any
// other byte leaves the kind's own position.
int embossPosition(BlockFileStruct& file, int kindDefault)
{
    // The range is tested before the subtraction, since byte 0 would otherwise come out as
    // position -1. Byte 3 gives 2, while bytes 0 and 9 both give kindDefault.
    const unsigned char v = file.GetChar();
    return v >= 1 && v <= 3 ? v - 1 : kindDefault;
}

// The colour stroke's position byte: 2 Center, 3 Outer, any other Inner.
int strokePosition(BlockFileStruct& file)
{
    // Undoes positionByte for the three values it can produce. Unlike embossPosition, the fallback
    // is fixed: a byte of 0 or 200 gives position 0.
    const unsigned char v = file.GetChar();
    return v == 2 ? 1 : (v == 3 ? 2 : 0);
}

} // namespace

// Takes over the combiner it is given and fills it in place. The caller therefore decides the
// class, which is how a stroke gets its own kind of combiner through the same code.
shared_ptr<LayerCombiner> BlockFileStruct::ReadLayerCombiner(LayerCombiner* combiner)
{
    shared_ptr<LayerCombiner> result(combiner);
    result.ExclusiveData();
    const unsigned mode = ReadLong();
    const float opacity = ReadFloat();
    // As a layer's: any mode is passed on (one that names no mode blends as
    // Normal and the load says so), an opacity is held to 0 to 1; only a
    // value that is no number is refused.
    if (!std::isfinite(opacity))
        throw NuvelDamagedFile();
    // The finite test above turns away infinities as well as NaN. The mode passes through int32_t
    // so that a negative one survives: 0xFFFFFFFF becomes -1, not a large positive number.
    result->SetMode(LayerCombiner::eMode(static_cast<int32_t>(mode)));
    result->SetOpacityCoeff(opacity);
    return result;
}

// Reads the table first, then opens each known entry as a block of its own and lets the reader for
// its tag build the effect. Effects are appended in table order, and what the vector already holds
// stays in it. A damaged record throws, and the effects read before it remain in the vector.
void BlockFileStruct::ReadLayerEffects(std::vector<shared_ptr<LayerEffect>>& effects)
{
    const Table table = ReadTable();
    // Reading the table moves the position. Going back to the start makes base the place where the
    // block begins, against which OpenChild is given each entry.
    Seek(0);
    const unsigned long long base = Position();
    for (const TableElement& entry : table) {
        // Stays null for a tag without a reader. Such an entry is passed over, so an effect of
        // unknown kind does not keep the others from loading.
        shared_ptr<LayerEffect> (BlockFileStruct::*reader)() = nullptr;
        switch (entry.tag) {
        case TAG_EFFECT_EMBOSS: reader = &BlockFileStruct::ReadEffectEmboss; break;
        case TAG_EFFECT_BEVEL: reader = &BlockFileStruct::ReadEffectBevel; break;
        case TAG_EFFECT_SCARF: reader = &BlockFileStruct::ReadEffectScarf; break;
        case TAG_EFFECT_COLOR_OVERLAY: reader = &BlockFileStruct::ReadEffectColorOverlay; break;
        case TAG_EFFECT_DROP_SHADOW: reader = &BlockFileStruct::ReadEffectDropShadow; break;
        case TAG_EFFECT_INNER_SHADOW: reader = &BlockFileStruct::ReadEffectInnerShadow; break;
        case TAG_EFFECT_SATIN: reader = &BlockFileStruct::ReadEffectSatin; break;
        case TAG_EFFECT_OUTER_GLOW: reader = &BlockFileStruct::ReadEffectOuterGlow; break;
        case TAG_EFFECT_INNER_GLOW: reader = &BlockFileStruct::ReadEffectInnerGlow; break;
        case TAG_EFFECT_COLOR_STROKE: reader = &BlockFileStruct::ReadEffectColorStroke; break;
        case TAG_EFFECT_PERSPECTIVE_SHADOW: reader = &BlockFileStruct::ReadEffectPerspectiveShadow; break;
        default: break;
        }
        if (!reader)
            continue;
        std::unique_ptr<BlockFileStruct> child = OpenChild(entry, base);
        // The reader runs on the child, so its positions count within this one record. A drop
        // shadow whose colour has three components and no extra value takes 9 + 14 + 16 = 39
        // bytes, and the child must be exactly that long.
        shared_ptr<LayerEffect> effect = (child.get()->*reader)();
        // A record holds its kind's fields and nothing more: a damaged
        // length reads to another end.
        if (child->Position() != child->Size())
            throw NuvelDamagedFile();
        if (effect)
            effects.push_back(effect);
    }
}

// Reads the fields that start every record and hands the combiner to the effect. It has to run
// before a reader touches its own fields, as it also sets the position they continue from.
void BlockFileStruct::readEffectHead(LayerEffect& effect, LayerCombiner* combiner)
{
    Seek(0);
    // Holds the combiner while the disabled byte is read, so that it is freed if that read throws.
    // The release below then passes it on, leaving one owner at a time.
    std::unique_ptr<LayerCombiner> owned(combiner);
    effect.SetDisabled(flagByte(*this));
    effect.rwResultCombiner() = ReadLayerCombiner(owned.release());
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectColorOverlay()
{
    shared_ptr<ColorOverlay> e(new ColorOverlay());
    readEffectHead(*e, new LayerCombiner());
    ReadColor(e->rwParams().color);
    return e;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectDropShadow()
{
    // The effect is owned from the moment it is made, so a read that throws further down does not
    // leak it. The other readers follow the same pattern.
    shared_ptr<DropShadow> e(new DropShadow());
    readEffectHead(*e, new LayerCombiner());
    DropShadow::EffectParams& p = e->rwParams();
    ReadColor(p.color);
    // Each ReadLong stands in a statement of its own, which fixes the order of the reads. A stored
    // 5000 becomes 300, and 0xFFFFFFFF counts as -1 and becomes 0.
    p.distance = clamped(ReadLong(), 0, 300);
    p.angle = asStored(ReadLong());
    p.spread = clamped(ReadLong(), 0, 100);
    p.size = clamped(ReadLong(), 0, 300);
    return e;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectInnerShadow()
{
    shared_ptr<InnerShadow> e(new InnerShadow());
    readEffectHead(*e, new LayerCombiner());
    InnerShadow::EffectParams& p = e->rwParams();
    ReadColor(p.color);
    p.distance = clamped(ReadLong(), 0, 300);
    p.angle = asStored(ReadLong());
    p.choke = clamped(ReadLong(), 0, 100);
    p.size = clamped(ReadLong(), 0, 300);
    return e;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectSatin()
{
    shared_ptr<Satin> e(new Satin());
    readEffectHead(*e, new LayerCombiner());
    Satin::EffectParams& p = e->rwParams();
    ReadColor(p.color);
    p.distance = clamped(ReadLong(), 0, 300);
    // This angle is held to half a turn, unlike the shadows' angles, which pass as stored. A
    // stored 270 reads back as 180, and a negative angle as 0.
    p.angle = clamped(ReadLong(), 0, 180);
    p.size = clamped(ReadLong(), 0, 300);
    p.invert = flagByte(*this);
    return e;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectOuterGlow()
{
    shared_ptr<OuterGlow> e(new OuterGlow());
    readEffectHead(*e, new LayerCombiner());
    OuterGlow::EffectParams& p = e->rwParams();
    ReadColor(p.color);
    p.spread = clamped(ReadLong(), 0, 100);
    p.range = asStored(ReadLong());
    // The glows' sizes start at 1, so a stored 0 reads back as 1, while a shadow may keep a size
    // of 0.
    p.size = clamped(ReadLong(), 1, 300);
    return e;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectInnerGlow()
{
    shared_ptr<InnerGlow> e(new InnerGlow());
    readEffectHead(*e, new LayerCombiner());
    InnerGlow::EffectParams& p = e->rwParams();
    ReadColor(p.color);
    p.choke = clamped(ReadLong(), 0, 100);
    p.range = asStored(ReadLong());
    p.size = clamped(ReadLong(), 1, 300);
    return e;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectColorStroke()
{
    shared_ptr<ColorStroke> e(new ColorStroke());
    // A stroke needs its own combiner class here. ReadLayerCombiner fills it the same way as a
    // plain one, as the stored fields do not differ.
    readEffectHead(*e, new ColorStroke::StrokeCombiner());
    ColorStroke::EffectParams& p = e->rwParams();
    ReadColor(p.color);
    p.size = clamped(ReadLong(), 1, 200);
    p.spare = asStored(ReadLong());
    p.smooth = clamped(ReadLong(), 0, 50);
    p.border = clamped(ReadLong(), 0, 100);
    p.position = strokePosition(*this);
    return e;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectPerspectiveShadow()
{
    shared_ptr<PerspectiveShadow> e(new PerspectiveShadow());
    readEffectHead(*e, new LayerCombiner());
    PerspectiveShadow::EffectParams& p = e->rwParams();
    ReadColor(p.color);
    p.damp = clamped(ReadLong(), 0, 100);
    p.angle = asStored(ReadLong());
    // Neither 0 nor 90 gets through: a stored 0 becomes 1 and a stored 90 becomes 89. The emboss
    // family does accept both ends.
    p.altitude = clamped(ReadLong(), 1, 89);
    p.spread = asStored(ReadLong());
    p.smooth = clamped(ReadLong(), 0, 100);
    return e;
}

// Fills any of the three emboss kinds. The static_cast holds only because the callers below pass
// an Emboss, a Bevel or a Scarf; an effect not built on BaseEmboss would make it undefined
// behaviour.
shared_ptr<LayerEffect> BlockFileStruct::readEmbossFamily(LayerEffect* made)
{
    // Ownership is taken before the first read, so the object is freed if the record proves
    // damaged. The raw pointer e only borrows it.
    shared_ptr<LayerEffect> result(made);
    BaseEmboss* e = static_cast<BaseEmboss*>(made);
    readEffectHead(*e, new LayerCombiner());
    BaseEmboss::EffectParams& p = e->rwParams();
    ReadColor(p.hlColor);
    ReadColor(p.shColor);
    p.hlOpacity = clamped(ReadLong(), 0, 100);
    p.shOpacity = clamped(ReadLong(), 0, 100);
    p.size = clamped(ReadLong(), 1, 200);
    p.smooth = clamped(ReadLong(), 0, 50);
    p.angle = asStored(ReadLong());
    p.altitude = clamped(ReadLong(), 0, 90);
    p.depth = clamped(ReadLong(), 1, 150);
    p.border = clamped(ReadLong(), 0, 100);
    p.spare = asStored(ReadLong());
    // Nothing has assigned p.position yet, so the value passed in is still the one the kind was
    // constructed with. That makes it the fallback for a byte outside 1 to 3.
    p.position = embossPosition(*this, p.position);
    return result;
}

// These three differ only in the object they make, and so in the starting values it brings along.
shared_ptr<LayerEffect> BlockFileStruct::ReadEffectEmboss() { return readEmbossFamily(new Emboss()); }
shared_ptr<LayerEffect> BlockFileStruct::ReadEffectBevel() { return readEmbossFamily(new Bevel()); }
shared_ptr<LayerEffect> BlockFileStruct::ReadEffectScarf() { return readEmbossFamily(new Scarf()); }

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
