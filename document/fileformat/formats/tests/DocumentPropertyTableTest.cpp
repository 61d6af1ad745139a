// The rule for every layered save: each property the document model holds
// comes back from a .nuvel, PSD and PSB file as it was saved (read by our
// reader, and by psd-tools where psd-tools reads it), or the save says that
// the file loses it (a lost-feature bit, which the save dialog shows).
//
// The table below has one row per property, each naming the model field it
// stands for ("Layer::m_name", "LayerEffect::DropShadow.distance", ...).
// The fields are the model's own lists (document/ModelMembers.h): the
// members, flag bits and kinds each class declares itself from, expanded
// here too, and the effects' parameters through a structured binding
// (which compiles only while the struct has exactly those members).
// EveryModelFieldHasItsRow fails for a field without a row, so a member,
// bit or kind added to the model fails until the table gives it a row.
// Text rows compare the drawn pixels as well. docs/document-properties.md
// explains the table and what each check catches.

#include "Tools.h"

#include "colorstorage/ColorExchange.h"
#include "cmm/cProfile.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/PixelExchange.h"
#include "document/ActiveLayers.h"
#include "document/AdjustLayer.h"
#include "document/Adjustment.h"
#include "document/ArtisticLayer.h"
#include "document/DocumentData.h"
#include "document/LayerCombinerFilter.h"
#include "document/LayerEffect.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/TextLayer.h"
#include "document/ThumbnailList.h"
#include "document/VectorLayer.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/Emboss.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/PerspectiveShadow.h"
#include "document/effects/Satin.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <array>
#include <cstdio>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace FormatTests;

namespace {

using DataStorage::ColorExchange;

// ------------------------------------------------------------ the model's fields

// Effect parameters: a field name, and a change of the field to a value
// other than its default, within the renderers' ranges.
struct EffectField {
    // Becomes the second half of a field name such as "LayerEffect::DropShadow.distance".
    // modelClasses() and tableRows() both build that name from this string, so a declared effect
    // field and its row can't drift apart in spelling.
    std::string name;
    // The closure writes through a reference into the parameters of the effect that fieldsOf() was
    // given. Run it only while that effect is alive; the callers hold the effect in a shared_ptr
    // across the call.
    std::function<void()> change;
};

// The shared_ptr is taken by reference and followed only when the closure runs, so the effect must
// have a combiner at that moment. The combiner object is changed in place and not replaced.
EffectField combinerField(shared_ptr<LayerCombiner>& combiner)
{
    // One field stands for two settings: both the mode and the opacity leave their defaults, so a
    // format that keeps one of them and drops the other still reads back as different parameters.
    return {"combiner", [&combiner] {
                combiner->SetMode(LayerCombiner::Multiply);
                combiner->SetOpacityCoeff(0.2f);
            }};
}

EffectField colourField(const char* name, ColorExchange& colour, int seed)
{
    // The seed gives each colour of an effect its own value. Seed 9 makes (19, 200, 93) and seed
    // 10 makes (20, 200, 100), so the highlight and shadow colours of an emboss differ and a swap
    // of the two would show. The largest seed in use is 10, which keeps the components below 256.
    return {name, [&colour, seed] { colour = ColorExchange(QColor(10 + seed, 200, 30 + 7 * seed)); }};
}

EffectField intField(const char* name, int& field, int value)
{
    // Capturing a reference parameter by reference binds to the int it refers to and not to the
    // parameter, so the closure stays valid after this function has returned, for as long as the
    // effect's parameters exist.
    return {name, [&field, value] { field = value; }};
}

// Each binding below compiles only while its struct has exactly these
// members: a member added to the struct stops the build here, at the list
// that must name it.
std::vector<EffectField> fieldsOf(DropShadow::EffectParams& p)
{
    // The binding is by reference, so that the changes reach the effect's own parameters; a plain
    // auto would change a copy. The names are matched by position, so their order here has to
    // follow the order in which the struct declares its members.
    auto& [combiner, color, distance, angle, spread, size] = p;
    return {combinerField(combiner), colourField("color", color, 1), intField("distance", distance, 7),
            intField("angle", angle, 120), intField("spread", spread, 30), intField("size", size, 5)};
}
std::vector<EffectField> fieldsOf(InnerShadow::EffectParams& p)
{
    auto& [combiner, color, distance, angle, choke, size] = p;
    return {combinerField(combiner), colourField("color", color, 2), intField("distance", distance, 7),
            intField("angle", angle, 120), intField("choke", choke, 20), intField("size", size, 5)};
}
std::vector<EffectField> fieldsOf(OuterGlow::EffectParams& p)
{
    auto& [combiner, color, spread, range, size] = p;
    return {combinerField(combiner), colourField("color", color, 3), intField("spread", spread, 20),
            intField("range", range, 40), intField("size", size, 6)};
}
std::vector<EffectField> fieldsOf(InnerGlow::EffectParams& p)
{
    auto& [combiner, color, choke, range, size] = p;
    return {combinerField(combiner), colourField("color", color, 4), intField("choke", choke, 20),
            intField("range", range, 40), intField("size", size, 6)};
}
std::vector<EffectField> fieldsOf(ColorOverlay::EffectParams& p)
{
    auto& [combiner, color] = p;
    return {combinerField(combiner), colourField("color", color, 5)};
}
std::vector<EffectField> fieldsOf(ColorStroke::EffectParams& p)
{
    // Same pattern with seven members. The strings passed below are what the rows are called, so
    // each one must stay beside the variable of the same name.
    auto& [combiner, color, size, spare, smooth, border, position] = p;
    return {combinerField(combiner),        colourField("color", color, 6),     intField("size", size, 4),
            intField("spare", spare, 60),   intField("smooth", smooth, 3),      intField("border", border, 4),
            intField("position", position, 2)};
}
std::vector<EffectField> fieldsOf(Satin::EffectParams& p)
{
    // invert is toggled and not set, so it leaves its default whichever value that is. Running the
    // closure twice on one effect would bring the default back; the rows run it once on a newly
    // made effect.
    auto& [combiner, color, distance, angle, size, invert] = p;
    return {combinerField(combiner),
            colourField("color", color, 7),
            intField("distance", distance, 7),
            intField("angle", angle, 120),
            intField("size", size, 5),
            {"invert", [&invert] { invert = !invert; }}};
}
std::vector<EffectField> fieldsOf(PerspectiveShadow::EffectParams& p)
{
    auto& [combiner, color, damp, angle, altitude, spread, smooth] = p;
    return {combinerField(combiner),         colourField("color", color, 8),   intField("damp", damp, 30),
            intField("angle", angle, 100),   intField("altitude", altitude, 30), intField("spread", spread, 20),
            intField("smooth", smooth, 3)};
}
std::vector<EffectField> fieldsOf(BaseEmboss::EffectParams& p)
{
    // This overload serves three kinds, Emboss, Bevel and Scarf, which effectKinds() registers
    // with BaseEmboss::EffectParams. A member added to the struct therefore needs one entry here
    // and gives three rows, one for each kind.
    auto& [combiner, hlColor, shColor, hlOpacity, shOpacity, size, smooth, angle, altitude, depth, border, position,
           spare] = p;
    return {combinerField(combiner),
            colourField("hlColor", hlColor, 9),
            colourField("shColor", shColor, 10),
            intField("hlOpacity", hlOpacity, 60),
            intField("shOpacity", shOpacity, 40),
            intField("size", size, 8),
            intField("smooth", smooth, 3),
            intField("angle", angle, 120),
            intField("altitude", altitude, 30),
            intField("depth", depth, 70),
            intField("border", border, 4),
            intField("position", position, 0),
            intField("spare", spare, 7)};
}

// One effect kind: its class's name, a new effect, and its fields.
struct EffectKind {
    // With a "t" in front this must be the enumerator's name: "DropShadow" stands for tDropShadow.
    // EveryModelFieldHasItsRow compares the two spellings.
    const char* name;
    // The enumerator's value, which has to equal the entry's position in effectKinds(). The test
    // checks this by index.
    int type;
    // Makes a new effect with default parameters at each call, so a change made for one row can't
    // leak into another.
    std::function<shared_ptr<LayerEffect>()> make;
    // Lists the closures for the effect passed in. They refer into that effect and must not
    // outlive it.
    std::function<std::vector<EffectField>(LayerEffect&)> fields;
};

// P picks the fieldsOf() overload at compile time, so a kind whose parameter struct has no
// overload does not build. It defaults to the class's own EffectParams; the emboss family passes
// BaseEmboss::EffectParams explicitly.
template <class E, class P = typename E::EffectParams>
EffectKind kindOf(const char* name, int type)
{
    // rwParams() hands out the parameters for writing, and the static_cast to P is not checked at
    // run time. A kind registered with another struct than the one it really uses would be read as
    // the wrong type, so the pair E and P has to be right where kindOf() is called.
    return {name, type, [] { return shared_ptr<LayerEffect>(new E); },
            [](LayerEffect& e) { return fieldsOf(static_cast<P&>(static_cast<E&>(e).rwParams())); }};
}

// Every kind of LayerEffect::eType, in its order.
const std::vector<EffectKind>& effectKinds()
{
    // Static on purpose: tableRows() captures references to these entries in the closures of its
    // rows, and the rows run long after tableRows() has returned. The vector must not be rebuilt
    // or changed after the first call.
    static const std::vector<EffectKind> kinds = {
        kindOf<Emboss, BaseEmboss::EffectParams>("Emboss", LayerEffect::tEmboss),
        kindOf<ColorOverlay>("ColorOverlay", LayerEffect::tColorOverlay),
        kindOf<DropShadow>("DropShadow", LayerEffect::tDropShadow),
        kindOf<InnerShadow>("InnerShadow", LayerEffect::tInnerShadow),
        kindOf<Satin>("Satin", LayerEffect::tSatin),
        kindOf<OuterGlow>("OuterGlow", LayerEffect::tOuterGlow),
        kindOf<InnerGlow>("InnerGlow", LayerEffect::tInnerGlow),
        kindOf<ColorStroke>("ColorStroke", LayerEffect::tColorStroke),
        kindOf<Bevel, BaseEmboss::EffectParams>("Bevel", LayerEffect::tBevel),
        kindOf<Scarf, BaseEmboss::EffectParams>("Scarf", LayerEffect::tScarf),
        kindOf<PerspectiveShadow>("PerspectiveShadow", LayerEffect::tPerspectiveShadow),
    };
    return kinds;
}

// The model's own lists (ModelMembers.h): the members of each class, its
// flag bits and its kinds, as the classes declare them.
#define NAME_OF_MEMBER CORVANTA_MEMBER_NAME
#define NAME_OF_ENUMERATOR CORVANTA_ENUMERATOR_NAME
// Turns a property into its name in quotes plus a comma. The comma after the last entry is allowed
// in a braced initializer, so a list macro can apply this to each of its entries without treating
// the last one differently.
#define TEXT_RUN_PROPERTY_NAME(name) #name,
// From here on each constant hands a class's list macro the macro that writes a name, so the
// vectors hold names as text. Adding a member to a list in ModelMembers.h changes these vectors at
// the next build without an edit here.
const std::vector<std::string> kLayerMembers = {CORVANTA_LAYER_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kLayerStateBits = {CORVANTA_LAYER_STATE_BITS(NAME_OF_ENUMERATOR)};
const std::vector<std::string> kLayerLockBits = {CORVANTA_LAYER_LOCK_BITS(NAME_OF_ENUMERATOR)};
const std::vector<std::string> kLayerKinds = {CORVANTA_LAYER_KINDS(NAME_OF_ENUMERATOR)};
const std::vector<std::string> kRasterMembers = {CORVANTA_RASTER_LAYER_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kAdjustMembers = {CORVANTA_ADJUST_LAYER_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kTextMembers = {CORVANTA_TEXT_LAYER_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kArtisticMembers = {CORVANTA_ARTISTIC_LAYER_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kGroupMembers = {CORVANTA_LAYER_GROUP_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kCombinerMembers = {CORVANTA_LAYER_COMBINER_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kBlendIfMembers = {CORVANTA_BLEND_IF_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kBlendIfRangeMembers = {CORVANTA_BLEND_IF_RANGE_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kTextHolderMembers = {CORVANTA_TEXT_HOLDER_MEMBERS(NAME_OF_MEMBER)};
// Names of the properties a text run or paragraph may carry. modelClasses() adds "defaultFont" and
// "empty" to them, which belong to the text as a whole.
const std::vector<std::string> kTextRunProperties = {CORVANTA_TEXT_RUN_PROPERTIES(TEXT_RUN_PROPERTY_NAME)};
const std::vector<std::string> kArtisticHolderMembers = {CORVANTA_ARTISTIC_HOLDER_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kArtisticFlagBits = {CORVANTA_ARTISTIC_FLAG_BITS(NAME_OF_ENUMERATOR)};
const std::vector<std::string> kSelectionMembers = {CORVANTA_SELECTION_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kSelectionFlagBits = {CORVANTA_SELECTION_FLAG_BITS(NAME_OF_ENUMERATOR)};
const std::vector<std::string> kDocumentMembers = {CORVANTA_DOCUMENT_DATA_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kActiveLayersMembers = {CORVANTA_ACTIVE_LAYERS_MEMBERS(NAME_OF_MEMBER)};
const std::vector<std::string> kEffectBaseMembers = {CORVANTA_LAYER_EFFECT_MEMBERS(NAME_OF_MEMBER)};
// Checked against effectKinds() by size, by order and by name, since effectKinds() is written by
// hand and this list is not.
const std::vector<std::string> kEffectKinds = {CORVANTA_LAYER_EFFECT_KINDS(NAME_OF_ENUMERATOR)};
#undef NAME_OF_MEMBER
#undef NAME_OF_ENUMERATOR
#undef TEXT_RUN_PROPERTY_NAME

// The fields that have no row, and why: values the document derives
// (caches, bookkeeping, what is drawn), each a field of the lists above.
const std::map<std::string, const char*>& noRowBecause()
{
    // The keys must be spelled as modelClasses() joins them: class, "::", member and, for a flag,
    // "." and the bit. A key that no list declares fails the test, and so does a field that has
    // both a reason and a row, so an outdated entry is noticed.
    static const std::map<std::string, const char*> reasons = {
        {"Layer::m_id", "the document numbers its layers on loading"},
        {"Layer::m_state.lsMaskBoundsNotComputed", "bookkeeping of the cached mask bounds"},
        {"Layer::m_state.lsMaskBoundsStale", "bookkeeping of the cached mask bounds"},
        {"Layer::m_state.lsBoundsNotComputed", "bookkeeping of the cached bounds"},
        {"Layer::m_state.lsBoundsStale", "bookkeeping of the cached bounds"},
        {"Layer::m_bounds", "a cache of the pixels' bounds"},
        {"Layer::m_maskBounds", "a cache of the mask's bounds"},
        {"Layer::m_thumbnails", "drawn from the pixels"},
        {"Layer::m_maskThumbnails", "drawn from the mask"},
        {"LayerCombiner::blendRoutine", "follows from the mode"},
        {"TextLayer::sDataHolder::layoutDevice", "the text's layout device, made anew"},
        {"TextLayer::sDataHolder::textOwner", "the owner of text"},
        {"TextLayer::sDataHolder::raster", "drawn from the text (every text row compares it)"},
        {"ArtisticLayer::sDataHolder::raster", "drawn from the paint"},
        {"Selection::m_id", "the document numbers its selections on loading"},
        {"Selection::m_flags.sfBoundsNotComputed", "bookkeeping of the cached bounds"},
        {"Selection::m_flags.sfBoundsStale", "bookkeeping of the cached bounds"},
        {"Selection::m_bounds", "a cache of the selection's bounds"},
        {"Selection::m_thumbnails", "drawn from the raster"},
    };
    return reasons;
}

// A class of the model and its fields: each member of its list, a member
// made of flag bits as one field per bit.
struct ModelClass {
    // Put in front of the field with "::" in between, as in "Layer::m_name". Rows and reasons use
    // the joined form.
    std::string name;
    // Plain member names, or "member.bit" for a member that consists of flag bits, as in
    // "m_state.lsVisible".
    std::vector<std::string> fields;
};

ModelClass modelClass(const std::string& name, const std::vector<std::string>& members,
                      const std::map<std::string, std::vector<std::string>>& bits = {})
{
    ModelClass c{name, {}};
    for (const std::string& m : members) {
        // A member found in `bits` is replaced by its bits and is not declared by itself. For
        // Layer, "m_state" gives "m_state.lsVisible" and its fellows but no plain "m_state", so a
        // row for the member as a whole does not count; each bit needs a row or a reason of its
        // own.
        const auto b = bits.find(m);
        if (b == bits.end())
            c.fields.push_back(m);
        else
            for (const std::string& bit : b->second)
                c.fields.push_back(m + "." + bit);
    }
    return c;
}

std::vector<ModelClass> modelClasses()
{
    // The metadata tree is a tree of sections: its rows are the sections a
    // document's metadata holds (the metadata round trips have their own
    // generated table).
    const std::vector<std::string> metadataSections = {"resolution", "guides", "author", "exif", "private"};
    // The third argument names the members to be split. For DocumentData it holds the hand-written
    // section names, so "m_metadata" becomes five fields such as
    // "DocumentData::m_metadata.guides"; a further section gets its row demanded only after its
    // name is added to that vector.
    std::vector<ModelClass> out = {
        modelClass("Layer", kLayerMembers, {{"m_state", kLayerStateBits}, {"m_locks", kLayerLockBits}}),
        modelClass("LayerKind", kLayerKinds),
        modelClass("RasterLayer", kRasterMembers),
        modelClass("AdjustLayer", kAdjustMembers),
        modelClass("TextLayer", kTextMembers),
        modelClass("ArtisticLayer", kArtisticMembers),
        modelClass("LayerGroup", kGroupMembers),
        modelClass("LayerCombiner", kCombinerMembers),
        modelClass("LayerCombinerFilter", kBlendIfMembers),
        modelClass("LayerCombinerFilter::sParam", kBlendIfRangeMembers),
        modelClass("TextLayer::sDataHolder", kTextHolderMembers),
        modelClass("TextRun", kTextRunProperties),
        modelClass("ArtisticLayer::sDataHolder", kArtisticHolderMembers, {{"flags", kArtisticFlagBits}}),
        modelClass("Selection", kSelectionMembers, {{"m_flags", kSelectionFlagBits}}),
        modelClass("DocumentData", kDocumentMembers, {{"m_metadata", metadataSections}}),
        modelClass("ActiveLayers", kActiveLayersMembers),
    };
    // A text holds, beside its runs, a default font and may hold no
    // characters at all.
    for (ModelClass& c : out)
        if (c.name == "TextRun")
            c.fields.insert(c.fields.end(), {"defaultFont", "empty"});
    // The effects: every field of every kind, and the base's members in
    // each kind.
    ModelClass effects{"LayerEffect", {}};
    for (const EffectKind& kind : effectKinds()) {
        // The effect is made just to have parameters that fieldsOf() can bind to. Only the names
        // are read here and no change is run.
        shared_ptr<LayerEffect> e = kind.make();
        for (const EffectField& f : kind.fields(*e))
            effects.fields.push_back(std::string(kind.name) + "." + f.name);
        // The members of the effects' base class are declared once for each kind, because a format
        // could keep the setting for one kind and lose it for another. tableRows() answers with a
        // row such as "LayerEffect::DropShadow.disabled".
        for (const std::string& m : kEffectBaseMembers)
            effects.fields.push_back(std::string(kind.name) + "." + m);
    }
    out.push_back(effects);
    return out;
}

// ------------------------------------------------------------ documents

const ISize kSize(40, 30);

shared_ptr<DocumentData> emptyDocument(DataStorage::ColorSpace space = DataStorage::csRGB,
                                       DataStorage::ChannelType type = DataStorage::ChannelType_u8)
{
    shared_ptr<DocumentData> doc(new DocumentData());
    // The layers built from this document take their channels from this set, and rasterLayer()
    // writes the alpha channel without asking whether there is one, so the set must include alpha.
    doc->SetChannelSet(ChannelSet::standardChannels(space, true));
    doc->SetChannelType(type);
    doc->SetSize(kSize);
    // Starts with an empty metadata tree so that the metadata rows can call rwGetSection() through
    // GetMetaData() without a check for null.
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    // The default profile of the colour space. The row for DocumentData::m_profile puts another
    // one in its place, so it can tell a kept profile from one filled in by default.
    doc->SetProfile(DataStorage::ManagerCMM_Profile()->GetDefault(space));
    return doc;
}

// T must be the sample type the channel really stores, because fillRect() is given nothing but the
// address of one sample. fill() below makes that choice from the channel's type.
template <class T>
void fillValue(DataChannel& c, const IRect& r, double unit)
{
    // Integer samples are scaled to their full range and rounded: 0.8 gives 204 in 8 bits and
    // 52428 in 16 bits, and 0.5 gives 128 in 8 bits since lround() rounds 127.5 away from zero.
    // Floating point samples hold the unit value as it is.
    const T v = std::is_floating_point<T>::value ? T(unit) : T(std::lround(unit * double(std::numeric_limits<T>::max())));
    c.fillRect(r, &v);
}

// `unit` runs from 0 to 1 for each type, so a row can describe its pixels without knowing the
// depth of the document. A type other than 16 bits or float is written as 8-bit samples.
void fill(DataChannel& c, const IRect& r, double unit)
{
    switch (c.type()) {
    case DataStorage::ChannelType_u16:
        fillValue<unsigned short>(c, r, unit);
        break;
    case DataStorage::ChannelType_float:
        fillValue<float>(c, r, unit);
        break;
    default:
        fillValue<unsigned char>(c, r, unit);
        break;
    }
}

// A raster layer of the document's size: colours (r, g, b), alpha over
// `opaque` (the rest transparent).
shared_ptr<RasterLayer> rasterLayer(const DocumentData& doc, const QString& name, IRect opaque = IRect(5, 5, 35, 25))
{
    // The plane copies the document's channels, depth, size and profile, which lets the same
    // helper make the layer of the grey and of the 16-bit documents.
    PlanePtr plane(new PixelPlane(doc.ChannelSet(), doc.ChannelType(), doc.Size(), doc.Profile()));
    const double colours[] = {0.8, 0.4, 0.2, 0.6};
    int i = 0;
    // Each colour channel gets a value of its own, so swapped channels would be seen. An RGB layer
    // holds 204, 102 and 51 in 8 bits, a grey one just 204. The modulo keeps the index inside the
    // four values.
    for (DataStorage::Channel c : plane->channelSet(DataStorage::cfColor))
        fill(*plane.data()->channelReadWrite(c), plane->rect(), colours[i++ % 4]);
    DataChannel* alpha = plane.data()->channelReadWrite(DataStorage::chAlpha);
    // The whole alpha is cleared first and the opaque part written over it, so the order of the
    // two calls matters. The default rectangle covers x 5 to 34 and y 5 to 24: of the points
    // pixelsAtPoints() reads, (1, 1) is outside and the other three are inside.
    fill(*alpha, plane->rect(), 0.0);
    fill(*alpha, opaque, 1.0);
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetName(name);
    layer->SetPlane(plane);
    // A combiner is set by hand because the rows for mode and opacity write through rwCombiner()
    // and read Combiner() without checking for null.
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
    // Lets the layer blend in all channels of the document. The mask channel is not put in here;
    // withMask() adds it when a row wants the mask enabled.
    layer->SetBlendChannels(doc.ChannelSet());
    return layer;
}

unsigned add(DocumentData& doc, shared_ptr<Layer> layer, unsigned parent = 0)
{
    // The id returned is how a child names its group, so a group has to be added before its
    // children. With the default parent of 0 the layer ends up among the root's children, where
    // compositeOf() looks. An id of 0 counts as a failure, but the test goes on.
    const unsigned id = doc.internalAddLayer(layer, parent, 0, imBefore);
    EXPECT_NE(id, 0u);
    return id;
}

// A text layer of `text` in the bundled font, the format `format` merged
// into its characters, at 72 dots per inch.
shared_ptr<TextLayer> textLayer(const DocumentData& doc, const QString& text,
                                const std::function<void(TextLayer::sDataHolder&, QTextCharFormat&,
                                                         QTextBlockFormat&)>& change = nullptr)
{
    // The preparation runs in a fixed order: defaults of the holder, default formats, the row's
    // change, then the insertion. A row can thus override any of the defaults, and what it sets in
    // the formats is already there when the characters are made.
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder());
    TextLayer::sDataHolder& h = *holder.data();
    // As every creator of a text prepares it: left aligned, wrapped at
    // words, indents of 40, no margin.
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    h.text->setDefaultTextOption(option);
    h.text->setDocumentMargin(0);
    h.text->setIndentWidth(40);
    h.SetDPI(::Nuvel::Detail::PointT<double>(72, 72));
    QTextCursor cursor(h.text);
    QTextCharFormat f;
    f.setFontFamily(h.text->defaultFont().family());
    f.setFontPointSize(12);
    f.setForeground(QBrush(QColor(0, 0, 0)));
    QTextBlockFormat b;
    // Has to come before the two calls below, because the cursor takes the formats as they are at
    // that moment. Changing f or b afterwards would have no effect on the text.
    if (change)
        change(h, f, b);
    // The block format is set before the text goes in, since a line break in the inserted text
    // starts a new paragraph with the format of the current one. Both paragraphs of "Oil
    // on\ncanvas" get it that way.
    cursor.setBlockFormat(b);
    cursor.insertText(text, f);
    // Follows the insertion so that the characters exist when the holder's antialias flag is
    // carried over to them. The row TextRun::FontStyleStrategy sets just the flag and expects to
    // find it in the first character's format.
    h.UpdateAntialias();
    shared_ptr<TextLayer> layer(new TextLayer());
    layer->SetName(QStringLiteral("Text"));
    layer->SetOffset(IPoint(4, 6));
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
    layer->SetBlendChannels(doc.ChannelSet());
    layer->SetDataHolder(holder);
    // From here on the holder is reached through the layer and no longer through h, so the raster
    // is drawn into the holder that the layer has.
    TextLayer::sDataHolder& d = *layer->rwDataHolder().data();
    // Gives the raster the document's channels, depth and profile with no pixels yet, and
    // UpdateRasterPlane() then draws the text for a canvas of the document's size. The text rows
    // compare exactly these pixels after reopening.
    d.raster = PixelPlane(doc.ChannelSet(), doc.ChannelType(), ISize(0, 0), doc.Profile());
    d.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), doc.Size(), QAbstractTextDocumentLayout::PaintContext());
    return layer;
}

// ------------------------------------------------------------ comparing

const Layer* named(const DocumentData& doc, const QString& name)
{
    // A std::function, because the lambda calls itself for nested groups. The search goes depth
    // first, tests a group's name before its children and stops at the first match, so a row must
    // not use one name for two layers. The root's own name is not compared.
    std::function<const Layer*(const LayerGroup&)> find = [&](const LayerGroup& g) -> const Layer* {
        for (const shared_ptr<Layer>& child : g.Children()) {
            if (child->Name() == name)
                return child.get();
            if (const auto* inner = qobject_cast<const LayerGroup*>(child.get()))
                if (const Layer* l = find(*inner))
                    return l;
        }
        return nullptr;
    };
    // A document without a root gives null, the same as a name that is not found.
    return doc.Root() ? find(*doc.Root()) : nullptr;
}

// Reads one sample and scales it to 0..1, whatever the depth, so values of 8-bit, 16-bit and float
// channels can be compared. Coordinates are the channel's own; callers first subtract the offset
// of the layer or mask.
double sampleAt(const DataChannel& c, int x, int y)
{
    // -1 lies outside the range of integer samples and tells a point outside the channel from a
    // sample of 0. Callers that treat the outside as empty clamp it to 0.
    if (x < 0 || y < 0 || x >= c.width() || y >= c.height())
        return -1;
    double v = 0;
    switch (c.type()) {
    case DataStorage::ChannelType_u16: {
        unsigned short s = 0;
        getData(c, IRect(x, y, x + 1, y + 1), &s, 1);
        v = s / 65535.0;
        break;
    }
    case DataStorage::ChannelType_float: {
        float s = 0;
        getData(c, IRect(x, y, x + 1, y + 1), &s, 1);
        v = s;
        break;
    }
    default: {
        unsigned char s = 0;
        getData(c, IRect(x, y, x + 1, y + 1), &s, 1);
        v = s / 255.0;
    }
    }
    return v;
}

// The mask's samples at document points, in a text ("none" without mask).
std::string maskAtPoints(const Layer& l)
{
    if (!l.Mask())
        return "none";
    std::ostringstream s;
    // Outside its channel a mask hides (the compositing reads 0 there).
    for (const IPoint& p : {IPoint(1, 1), IPoint(10, 10), IPoint(30, 20), IPoint(38, 28)})
        s << std::max(0.0, sampleAt(*l.Mask(), p.x - l.MaskOffset().x, p.y - l.MaskOffset().y)) << " ";
    return s.str();
}

// The layer's pixels (colour and alpha) at document points.
std::string pixelsAtPoints(const Layer& l)
{
    const PixelPlane& plane = l.RasterPlane();
    std::ostringstream s;
    for (const IPoint& p : {IPoint(1, 1), IPoint(6, 6), IPoint(20, 15), IPoint(34, 24)}) {
        const DataChannel* alpha = plane.channelReadOnly(DataStorage::chAlpha);
        // A plane without an alpha channel counts as opaque everywhere. Otherwise the alpha is
        // read at the point less the layer's offset, and a point outside the plane gives -1, which
        // the next line writes as 0.
        const double a = alpha ? sampleAt(*alpha, p.x - l.Offset().x, p.y - l.Offset().y) : 1.0;
        s << "a" << (a < 0 ? 0 : a);
        // Colours are written only where the layer covers the point, since a format may drop or
        // replace the colour under a fully transparent pixel without changing the picture. They
        // are rounded to 8-bit levels, also for deeper documents.
        if (a > 0)
            for (DataStorage::Channel c : plane.channelSet(DataStorage::cfColor))
                s << "," << std::lround(255 * sampleAt(*plane.channelReadOnly(c), p.x - l.Offset().x,
                                                        p.y - l.Offset().y));
        s << " ";
    }
    return s.str();
}

std::string filterText(const Layer& l)
{
    // A layer without a filter and a layer with an identity filter give the same text, because
    // both let everything blend. A reader may therefore restore either one.
    const FilterPtr& f = l.CombinerFilter();
    if (!f || f->IsIdentity())
        return "identity";
    std::ostringstream s;
    // The order is the layer's own range, then the range of what lies under it, each as minLow,
    // minHigh, maxLow, maxHigh. The blending ranges expected from psd-tools in tableRows() are
    // listed in the same order.
    for (const LayerCombinerFilter::sParam& p : {f->thisLayer, f->underLayer})
        s << int(p.minLow) << "," << int(p.minHigh) << "," << int(p.maxLow) << "," << int(p.maxHigh) << " ";
    return s.str();
}

std::string blendChannelsText(const Layer& l)
{
    std::ostringstream s;
    // The mask channel is left out of the list and reported separately below.
    for (DataStorage::Channel c : l.BlendChannels())
        if (c != DataStorage::chMask)
            s << int(c) << " ";
    // Whether the mask takes part is written only for a layer that has a mask. Without one the bit
    // changes nothing, so a reader that sets it or leaves it out is not counted as a loss.
    s << (l.Mask() ? (l.BlendChannels().has(DataStorage::chMask) ? "mask on" : "mask off") : "");
    return s.str();
}

std::string effectsText(const Layer& l)
{
    std::ostringstream s;
    // Gives the kinds in order and whether each effect is turned off, but not the parameters. A
    // single outer glow that is turned off reads "5off ". Rows about parameters compare those
    // separately with IsEqualParameters().
    for (const shared_ptr<LayerEffect>& e : l.Effects())
        s << e->GetLayerEffectType() << (e->IsDisabled() ? "off " : " ");
    return s.str();
}

// The cast takes back the const that named() adds; the document passed in is not const itself. The
// result is null if no layer is called "Base", so use it only on documents that start with that
// layer.
Layer* baseOf(DocumentData& d) { return const_cast<Layer*>(named(d, QStringLiteral("Base"))); }

const TextLayer* asText(const Layer* l) { return qobject_cast<const TextLayer*>(l); }

QTextCharFormat firstCharFormat(const TextLayer& t)
{
    QTextCursor cursor(t.DataHolder()->text);
    // charFormat() answers for the character before the cursor, so position 1 reads the first
    // character. A text of no characters has no such position; the row for the empty text uses
    // kindText() for that reason.
    cursor.setPosition(1);
    return cursor.charFormat();
}

// The composed text matrix of angle, shear and scale.
std::string textMatrix(const TextLayer::sDataHolder& h)
{
    const double a = double(h.angle) * 3.141592653589793 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The product of the rotation and the shear matrix (1, shearX; shearY, 1). The scales are
    // multiplied into the columns further down, so a point is scaled first, then sheared, then
    // turned. Comparing the product and not the single fields accepts a reader that splits the
    // same matrix into another angle, shear and scale.
    const double rs[2][2] = {{c + -s * h.shearY, c * h.shearX - s}, {s + c * h.shearY, s * h.shearX + c}};
    // To a millionth: the turn is held as a float.
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(6);
    // Written row by row: a turn of 30 degrees gives "0.866025 -0.500000 0.500000 0.866025 ".
    // Adding 0.0 turns a negative zero into a plain zero, so its sign does not show up as a
    // difference in the text.
    for (int r = 0; r < 2; ++r)
        out << rs[r][0] * h.scaleX + 0.0 << " " << rs[r][1] * h.scaleY + 0.0 << " ";
    return out.str();
}

// Missing metadata, a missing section and a missing value all read "none", so a row can compare
// them without checks of its own. The value goes through QVariant::toString(), so a number stored
// as another type still matches if it is written alike.
std::string metaValue(const DocumentData& d, const char* section, const char* name)
{
    const shared_ptr<MetaData>& m = d.GetMetaData();
    if (!m)
        return "none";
    const auto s = m->GetSection(section);
    if (!s)
        return "none";
    const QVariant v = s->GetValue(name);
    return v.isValid() ? v.toString().toStdString() : "none";
}

// ------------------------------------------------------------ drawn pixels

bool saveDocument(const shared_ptr<DocumentData>& doc, const QString& path, LostFeaturesFlags& lost,
                  std::string& error, const PixelPlane* merged = nullptr);
// Declared ahead of the definitions because readFromPsd in tableRows() saves a base document and
// reopens it while it prepares a row.
shared_ptr<DocumentData> reopen(const QString& path, std::string& error);
shared_ptr<DocumentData> baseDocument();

// A picture of the canvas: 8-bit RGBA, not premultiplied, row by row.
struct Canvas {
    // Both the drawing of our own layers and the merged image psd-tools reads are brought into
    // this form, so that largestDifference() can compare either with the other.
    int width = 0, height = 0;
    std::vector<double> rgba; // 0..1
    // Four values a pixel, red, green, blue, alpha. On a canvas 40 wide the pixel (2, 1) starts at
    // 4 * (1 * 40 + 2) = 168. The index is not checked, so x and y must lie on the canvas.
    double* at(int x, int y) { return &rgba[4 * (std::size_t(y) * std::size_t(width) + std::size_t(x))]; }
    const double* at(int x, int y) const
    {
        return &rgba[4 * (std::size_t(y) * std::size_t(width) + std::size_t(x))];
    }
};

// The document drawn as our compositing draws the rows' documents: the
// visible top-level raster and text layers, Normal, opaque, unmasked, the
// last child at the bottom; a layer of any other kind or setting is not
// drawn (the rows that compare pixels have none).
Canvas compositeOf(const DocumentData& d)
{
    Canvas c;
    c.width = d.Size().width;
    c.height = d.Size().height;
    // Starts fully transparent. A document without a root gives this empty canvas in its full
    // size.
    c.rgba.assign(std::size_t(c.width) * std::size_t(c.height) * 4, 0.0);
    if (!d.Root())
        return c;
    const std::vector<shared_ptr<Layer>>& children = d.Root()->Children();
    // Children are stored from the top down, so the loop runs backwards and each layer is laid
    // over what is already drawn.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Layer& l = **it;
        // Hidden layers and other kinds are skipped. Mode, opacity, mask and effects are not
        // looked at, so a row whose pixels are compared must not use them.
        if (!l.IsCommonVisible() || (l.LayerType() != ltRaster && l.LayerType() != ltText))
            continue;
        const PixelPlane& plane = l.RasterPlane();
        const DataChannel* alpha = plane.channelReadOnly(DataStorage::chAlpha);
        const DataStorage::Channel colours[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int px = x - l.Offset().x, py = y - l.Offset().y;
                // A point outside the layer's plane gives -1, which is clamped to 0 and then
                // skipped like a transparent pixel. The offset has already been subtracted in px
                // and py.
                const double a = alpha ? std::max(0.0, sampleAt(*alpha, px, py)) : 1.0;
                if (a <= 0)
                    continue;
                double* out = c.at(x, y);
                // Laying one colour over another when neither is multiplied by its alpha. A sample
                // of 0.8 at alpha 0.5 over an opaque 0.2 gives under = 0.5 and na = 1, and the
                // result is (0.8 * 0.5 + 0.2 * 0.5) / 1 = 0.5. Transparent samples were skipped
                // above, so na is greater than 0 when it divides.
                const double under = out[3] * (1 - a), na = a + under;
                for (int k = 0; k < 3; ++k) {
                    // A colour channel the plane does not have counts as 0.
                    const DataChannel* ch = plane.channelReadOnly(colours[k]);
                    const double v = ch ? sampleAt(*ch, px, py) : 0.0;
                    out[k] = (v * a + out[k] * under) / na;
                }
                out[3] = na;
            }
    }
    return c;
}

// The canvas as a plane of the document (the merged image a save stores).
PixelPlane planeOf(const Canvas& c, const DocumentData& d)
{
    PixelPlane plane(ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u8,
                     ISize(c.width, c.height), d.Profile());
    // The order of the channels must be that of the four values in Canvas::rgba, because k indexes
    // both.
    const DataStorage::Channel channels[4] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                              DataStorage::chAlpha};
    for (int k = 0; k < 4; ++k) {
        DataChannel* ch = plane.channelReadWrite(channels[k]);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Rounded to the nearest 8-bit level, as largestDifference() does. The merged
                // image is an 8-bit RGB plane with alpha whatever the depth of the document.
                const unsigned char v = (unsigned char)std::lround(255 * c.at(x, y)[k]);
                ch->fillRect(IRect(x, y, x + 1, y + 1), &v);
            }
    }
    return plane;
}

// The largest difference of two canvases in 8-bit levels, colours weighted
// by their alpha (a colour nothing covers is no difference); -1 for
// canvases of different sizes. With opaqueColours the colours count only
// where a is opaque (the alpha counts everywhere).
int largestDifference(const Canvas& a, const Canvas& b, bool opaqueColours = false)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    long worst = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const double *p = a.at(x, y), *q = b.at(x, y);
            // Values are rounded to 8-bit levels before they are subtracted, so differences too
            // small to change a level count as none.
            const auto level = [](double v) { return std::lround(255 * v); };
            worst = std::max(worst, std::abs(level(p[3]) - level(q[3])));
            if (opaqueColours && level(p[3]) != 255)
                continue;
            // Weighting by alpha makes a colour error count as much as it can be seen. Red 0.8
            // against 0.4 at alpha 0.5 on both sides is 102 against 51, a difference of 51 levels,
            // while at alpha 0 any two colours differ by 0.
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(level(p[k] * p[3]) - level(q[k] * q[3])));
        }
    return int(worst);
}

// The merged image of a PSD or PSB file as psd-tools reads it.
bool psdToolsMerged(const QString& path, Canvas& c, std::string& error)
{
    bool ok = false;
    // The script gets the file's path and answers with a JSON object on its output: width, height
    // and the pixels as base64 text in "rgba", or an "error" entry.
    const QByteArray json = runTool(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral(CORVANTA_TEST_DATA "/psd-merged.py"), path}, &ok);
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (!ok || o.contains("error")) {
        error = "psd-tools reads no merged image: " + json.toStdString();
        return false;
    }
    const QByteArray bytes = QByteArray::fromBase64(o.value("rgba").toString().toLatin1());
    c.width = o.value("width").toInt();
    c.height = o.value("height").toInt();
    // The count must be four bytes a pixel, 4800 for the canvas of 40 by 30. Canvas::at() does not
    // check its index, so a shorter answer has to be turned away here.
    if (bytes.size() != 4 * c.width * c.height) {
        error = "psd-tools' merged image has " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    c.rgba.resize(std::size_t(bytes.size()));
    // The cast comes before the division because QByteArray holds plain char, which may be signed:
    // a sample of 200 would otherwise turn into -56.
    for (int i = 0; i < bytes.size(); ++i)
        c.rgba[std::size_t(i)] = (unsigned char)bytes[i] / 255.0;
    return true;
}

// The rows whose pixels are drawn from a text.
bool drawsText(const std::string& field)
{
    // rfind() with position 0 can match at the start only, so this asks whether the field begins
    // with the prefix. Cases such as "LayerKind::ltText.fromPsd" are covered too. The answer
    // decides whether a row has its pixels compared and a real merged image saved.
    return field.rfind("TextLayer::", 0) == 0 || field.rfind("TextRun::", 0) == 0 ||
           field.rfind("LayerKind::ltText", 0) == 0;
}

// The names of a text's properties that the run properties' list does not
// declare.
std::string undeclaredProperties(const DocumentData& d)
{
    // Looks just at the layer named "Text", the name textLayer() gives. A document without such a
    // layer yields an empty string, which the test takes as nothing to report.
    const TextLayer* t = qobject_cast<const TextLayer*>(named(d, QStringLiteral("Text")));
    std::string s;
    if (t && t->DataHolder())
        for (int p : TextLayer::UndeclaredRunProperties(*t->DataHolder()->text))
            s += "0x" + QByteArray::number(p, 16).toStdString() + " ";
    // The ids are written in hexadecimal, one after the other, so that a failing check names the
    // properties found.
    return s;
}

// ------------------------------------------------------------ the table

enum Format { kNuvel = 0, kPsd = 1, kPsb = 2 };
// Indexed by Format, as are Row::outcome and the extension arrays in the tests. A format added to
// the enum needs an entry at the same place in each of them.
const char* const kFormatNames[] = {"nuvel", "psd", "psb"};

// What a save in a format gives: the property read back as saved, or the
// save's word (the lost-feature bit it sets).
struct Outcome {
    // False asks that the property comes back and that no additional lost feature is reported.
    // True asks for the bit below and leaves open what is read back.
    bool said = false;
    // Has a meaning only when said is true.
    eLostFeatures bit = eLostFeatures(0);
};
const Outcome kEqual{};
Outcome saidAs(eLostFeatures bit) { return Outcome{true, bit}; }

// A row is data and closures: the test makes a document, runs put, asks value for a text, saves,
// reopens and asks value again. The two texts must therefore not contain anything a reload changes
// by itself, such as the ids of layers and selections.
struct Row {
    // May carry a case after one more dot, as in "LayerKind::ltAdjust.Invert".
    // EveryModelFieldHasItsRow strips that last part if the whole name is not declared. The test
    // also looks at the name itself, for the rows that draw text and for the one with its own
    // tolerance.
    std::string field; // "Class::field" of kModelFields
    // Shown in the messages of a failing row, and what PROPERTY_ROWS searches in.
    std::string what;
    // Puts the property into a document holding the layer "Base".
    std::function<void(DocumentData&)> put;
    // What of the property the document holds, in a text: equal texts of
    // the saved and the reopened document are the property kept.
    std::function<std::string(const DocumentData&)> value;
    // One expectation for each format, in the order nuvel, psd, psb.
    std::array<Outcome, 3> outcome;
    // What psd-tools must read of the PSD and PSB file (empty: nothing
    // more); the reading of psd-properties.py and the saved document.
    std::function<std::string(const QJsonObject&)> psdTools;
    // The document the row starts from, when not the base document.
    std::function<shared_ptr<DocumentData>()> document = nullptr;
};

const Layer& layerNamed(const DocumentData& d, const char* name)
{
    static RasterLayer none;
    const Layer* l = named(d, QString::fromUtf8(name));
    // The cast gives both branches the type const Layer&. The name is taken as UTF-8, which the
    // row with a name beyond ASCII needs.
    return l ? *l : static_cast<const Layer&>(none);
}

// Says of what kind a layer is plus the one thing that tells most about that kind: the type of the
// adjustment, the number of children or the characters. An adjustment layer without an adjustment
// reads -1.
std::string kindText(const Layer& l)
{
    std::ostringstream s;
    s << "kind " << int(l.LayerType());
    if (const auto* a = qobject_cast<const AdjustLayer*>(&l))
        s << " adjustment " << (a->GetAdjustment() ? a->GetAdjustment()->Type() : -1);
    if (const auto* g = qobject_cast<const LayerGroup*>(&l))
        s << " children " << g->Children().size();
    if (const auto* t = asText(&l))
        s << " text '" << t->DataHolder()->text->toPlainText().toStdString() << "'";
    return s.str();
}

// Returns the first layer of that name in the script's answer. When there is none the object is
// empty, its values are undefined, and expectJson() reports them as different from what was
// wanted.
const QJsonObject psdLayer(const QJsonObject& file, const char* name)
{
    for (const QJsonValue& v : file.value("layers").toArray())
        if (v.toObject().value("name").toString() == QString::fromUtf8(name))
            return v.toObject();
    return QJsonObject();
}

// An empty string means agreement and anything else is the message of the failure, so the results
// of several checks can simply be joined with +.
std::string expectJson(const QJsonValue& got, const QJsonValue& want, const char* what)
{
    if (got == want)
        return std::string();
    // Each value is wrapped in an array because QJsonDocument writes arrays and objects only. A
    // message reads: blend: psd-tools reads ["norm"], saved ["mul "].
    return std::string(what) + ": psd-tools reads " +
           QJsonDocument(QJsonArray{got}).toJson(QJsonDocument::Compact).toStdString() + ", saved " +
           QJsonDocument(QJsonArray{want}).toJson(QJsonDocument::Compact).toStdString();
}

// Builds all rows anew at each call; both table tests use it. The closures outlive this function,
// so they capture by value. The exception is the effect kind, which lives in the static vector of
// effectKinds().
std::vector<Row> tableRows()
{
    const Outcome said_content = saidAs(lfLayerContent);
    const auto all = [](Outcome o) { return std::array<Outcome, 3>{{o, o, o}}; };
    // For a property that .nuvel keeps, with one expectation shared by PSD and PSB. Passing kEqual
    // makes it the same as all(kEqual), which the text run rows rely on.
    const auto nuvelOnly = [](Outcome psd) { return std::array<Outcome, 3>{{kEqual, psd, psd}}; };
    // The return type is spelled out because a lambda would otherwise return a Layer by value and
    // not a reference to the one in the document.
    const auto base = [](const DocumentData& d) -> const Layer& { return layerNamed(d, "Base"); };
    std::vector<Row> rows;

    // ---- layer kinds
    rows.push_back({"LayerKind::ltRaster", "a raster layer", [](DocumentData&) {},
                    [base](const DocumentData& d) { return kindText(base(d)) + " " + pixelsAtPoints(base(d)); },
                    all(kEqual), nullptr});
    // For rows about the document itself: the document is already what is to be tested when it is
    // made, so these rows have a put that does nothing.
    const auto documentOf = [](DataStorage::ColorSpace space, DataStorage::ChannelType type) {
        return [=] {
            shared_ptr<DocumentData> doc = emptyDocument(space, type);
            add(*doc, rasterLayer(*doc, QStringLiteral("Base")));
            return doc;
        };
    };
    rows.push_back({"RasterLayer::m_plane", "a raster layer's pixels in 16 bits", [](DocumentData&) {},
                    [base](const DocumentData& d) { return pixelsAtPoints(base(d)); }, all(kEqual), nullptr,
                    documentOf(DataStorage::csRGB, DataStorage::ChannelType_u16)});
    rows.push_back({"LayerKind::ltGroup", "a group with a layer",
                    [](DocumentData& d) {
                        shared_ptr<LayerGroup> g(new LayerGroup());
                        g->SetName(QStringLiteral("Group"));
                        g->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                        g->SetBlendChannels(d.ChannelSet());
                        // The group is added first because its id is what places the inner layer
                        // inside it.
                        const unsigned id = add(d, g);
                        add(d, rasterLayer(d, QStringLiteral("Inner")), id);
                    },
                    [](const DocumentData& d) {
                        return kindText(layerNamed(d, "Group")) + " " + kindText(layerNamed(d, "Inner"));
                    },
                    all(kEqual), nullptr});
    rows.push_back({"LayerGroup::m_children", "a group's children in order",
                    [](DocumentData& d) {
                        shared_ptr<LayerGroup> g(new LayerGroup());
                        g->SetName(QStringLiteral("Group"));
                        g->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                        g->SetBlendChannels(d.ChannelSet());
                        const unsigned id = add(d, g);
                        // Both children have names of their own, and the value lists those names
                        // in the order of Children(), so an exchange of the two gives another text
                        // even though nothing is missing.
                        add(d, rasterLayer(d, QStringLiteral("Lower"), IRect(0, 0, 10, 10)), id);
                        add(d, rasterLayer(d, QStringLiteral("Upper"), IRect(10, 10, 20, 20)), id);
                    },
                    [](const DocumentData& d) {
                        const auto* g = qobject_cast<const LayerGroup*>(&layerNamed(d, "Group"));
                        std::string s;
                        if (g)
                            for (const auto& c : g->Children())
                                s += c->Name().toStdString() + " ";
                        return s;
                    },
                    all(kEqual), nullptr});
    rows.push_back({"LayerKind::ltText", "a text layer",
                    [](DocumentData& d) { add(d, textLayer(d, QStringLiteral("Oil on"))); },
                    [](const DocumentData& d) { return kindText(layerNamed(d, "Text")); }, all(kEqual), nullptr});
    // "Invert" is a case of LayerKind::ltAdjust: the coverage test cuts the name at the last dot
    // and counts the row for that kind.
    rows.push_back({"LayerKind::ltAdjust.Invert", "an invert adjustment layer",
                    [](DocumentData& d) {
                        shared_ptr<AdjustLayer> a(new AdjustLayer());
                        a->SetName(QStringLiteral("Invert"));
                        a->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
                        a->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                        a->SetBlendChannels(d.ChannelSet());
                        add(d, a);
                    },
                    [](const DocumentData& d) { return kindText(layerNamed(d, "Invert")); }, all(kEqual), nullptr});
    rows.push_back({"AdjustLayer::m_adjustment", "an adjustment other than invert (threshold)",
                    [](DocumentData& d) {
                        shared_ptr<AdjustLayer> a(new AdjustLayer());
                        a->SetName(QStringLiteral("Threshold"));
                        a->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Threshold));
                        a->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                        a->SetBlendChannels(d.ChannelSet());
                        add(d, a);
                    },
                    [](const DocumentData& d) { return kindText(layerNamed(d, "Threshold")); },
                    nuvelOnly(said_content), nullptr});
    // Renames the row that was just pushed, so it counts as another case of LayerKind::ltAdjust.
    // It has to stay directly after that push_back(), because back() is whichever row came last.
    rows.back().field = "LayerKind::ltAdjust.other";
    rows.push_back({"AdjustLayer::m_adjustment", "the adjustment of an adjustment layer",
                    [](DocumentData& d) {
                        shared_ptr<AdjustLayer> a(new AdjustLayer());
                        a->SetName(QStringLiteral("Invert"));
                        a->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
                        a->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                        a->SetBlendChannels(d.ChannelSet());
                        add(d, a);
                    },
                    [](const DocumentData& d) {
                        const auto* a = qobject_cast<const AdjustLayer*>(&layerNamed(d, "Invert"));
                        // Compares the type of the adjustment alone, or "none" when the layer or
                        // its adjustment is missing.
                        return a && a->GetAdjustment() ? std::to_string(a->GetAdjustment()->Type()) : "none";
                    },
                    all(kEqual), nullptr});
    // This kind is expected to be reported as lost in .nuvel too, hence all() and not nuvelOnly().
    rows.push_back({"LayerKind::ltVector", "a vector layer",
                    [](DocumentData& d) {
                        shared_ptr<VectorLayer> v(new VectorLayer());
                        v->SetName(QStringLiteral("Vector"));
                        v->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                        v->SetBlendChannels(d.ChannelSet());
                        add(d, v);
                    },
                    [](const DocumentData& d) { return kindText(layerNamed(d, "Vector")); }, all(said_content),
                    nullptr});

    // ---- a painting layer and the fields of its paint
    const auto artistic = [](const std::function<void(ArtisticLayer::sDataHolder&)>& change) {
        // Makes a put closure that builds a small, completely filled painting layer named "Paint"
        // and lets `change` alter one field. A null change leaves the standard paint, which serves
        // the rows about the planes and about the layer as a whole.
        return [change](DocumentData& d) {
            shared_ptr<ArtisticLayer> a(new ArtisticLayer());
            a->SetName(QStringLiteral("Paint"));
            a->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
            a->SetBlendChannels(d.ChannelSet());
            a->SetDataHolder(ArtisticLayer::HolderPtr(new ArtisticLayer::sDataHolder));
            ArtisticLayer::sDataHolder& h = *a->rwDataHolder().data();
            PlanePtr paint(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true),
                                          DataStorage::ChannelType_u8, ISize(16, 12), ProfilePtr()));
            for (DataStorage::Channel c : paint->channelSet(DataStorage::cfAll))
                fill(*paint.data()->channelReadWrite(c), paint->rect(), 0.5);
            // Colour, height and auxiliary planes have the same size of 16 by 12 but different
            // contents, 0.25 for the height and 0.5 for the auxiliary plane, so a reader that
            // mixes up the last two is noticed.
            h.paintPlane = paint;
            h.paintHeight = ChannelPtr(new DataChannel(ISize(16, 12), DataStorage::ChannelType_float));
            fill(*h.paintHeight.data(), h.paintHeight->rect(), 0.25);
            h.paintAux = ChannelPtr(new DataChannel(ISize(16, 12), DataStorage::ChannelType_float));
            fill(*h.paintAux.data(), h.paintAux->rect(), 0.5);
            // Runs after the standard paint is in place and before the raster is drawn, so the
            // raster shows the changed field.
            if (change)
                change(h);
            h.UpdateRasterPlane(IRect(0, 0, 16, 12));
            add(d, a);
        };
    };
    const auto paintValue = [](const std::function<std::string(const ArtisticLayer::sDataHolder&)>& of) {
        return [of](const DocumentData& d) {
            const auto* a = qobject_cast<const ArtisticLayer*>(&layerNamed(d, "Paint"));
            // A layer that came back as another kind, or without a holder, gives a fixed text that
            // differs from any value a row reads from real paint.
            return a && a->DataHolder() ? of(*a->DataHolder()) : std::string("not a painting layer");
        };
    };
    rows.push_back({"LayerKind::ltArtistic", "a painting layer", artistic(nullptr),
                    [](const DocumentData& d) { return kindText(layerNamed(d, "Paint")); }, nuvelOnly(said_content),
                    nullptr});
    struct PaintField {
        const char* field;
        std::function<void(ArtisticLayer::sDataHolder&)> change;
        std::function<std::string(const ArtisticLayer::sDataHolder&)> value;
    };
    // A short fingerprint and not a hash: the size and the sample at (3, 3). It is enough because
    // the helper fills the channels evenly. The height plane reads "16x12 0.250000", a missing
    // channel "none".
    const auto channelHash = [](const DataChannel* c) {
        return c ? std::to_string(c->width()) + "x" + std::to_string(c->height()) + " " +
                       std::to_string(sampleAt(*c, 3, 3))
                 : std::string("none");
    };
    // Each entry pairs a change with a value that reads the same field back. The last three have
    // no change because the artistic helper fills those planes anyway.
    const std::vector<PaintField> paintFields = {
        {"flags.TextureOn", [](ArtisticLayer::sDataHolder& h) { h.flags = ArtisticLayer::TextureOn; },
         [](const ArtisticLayer::sDataHolder& h) { return std::to_string(h.flags); }},
        {"flags.BackgroundOn", [](ArtisticLayer::sDataHolder& h) { h.flags = ArtisticLayer::BackgroundOn; },
         [](const ArtisticLayer::sDataHolder& h) { return std::to_string(h.flags); }},
        {"textureScale", [](ArtisticLayer::sDataHolder& h) { h.textureScale = 2.5f; },
         [](const ArtisticLayer::sDataHolder& h) { return std::to_string(h.textureScale); }},
        {"textureRelief", [](ArtisticLayer::sDataHolder& h) { h.textureRelief = 0.75f; },
         [](const ArtisticLayer::sDataHolder& h) { return std::to_string(h.textureRelief); }},
        {"texture",
         [](ArtisticLayer::sDataHolder& h) {
             // The raw pointer is handed to the SmartPtr two lines below, which owns the texture
             // from then on. The sample 0.4 becomes 102 in 8 bits and reads back as 0.4 exactly.
             auto* texture = new DataChannel(ISize(8, 8), DataStorage::ChannelType_u8);
             fill(*texture, texture->rect(), 0.4);
             h.texture = SmartPtr<DataChannel>(texture);
         },
         [channelHash](const ArtisticLayer::sDataHolder& h) { return channelHash(h.texture.get()); }},
        {"backgroundOpacity", [](ArtisticLayer::sDataHolder& h) { h.backgroundOpacity = 0.25f; },
         [](const ArtisticLayer::sDataHolder& h) { return std::to_string(h.backgroundOpacity); }},
        {"color1", [](ArtisticLayer::sDataHolder& h) { h.color1 = ColorExchange(QColor(10, 20, 30)); },
         [](const ArtisticLayer::sDataHolder& h) {
             return std::to_string(h.color1.values()[0]) + "," + std::to_string(h.color1.values()[1]);
         }},
        {"color2", [](ArtisticLayer::sDataHolder& h) { h.color2 = ColorExchange(QColor(200, 20, 90)); },
         [](const ArtisticLayer::sDataHolder& h) {
             return std::to_string(h.color2.values()[0]) + "," + std::to_string(h.color2.values()[1]);
         }},
        {"transition", [](ArtisticLayer::sDataHolder& h) { h.transition = -0.5f; },
         [](const ArtisticLayer::sDataHolder& h) { return std::to_string(h.transition); }},
        {"paintPlane", nullptr,
         [channelHash](const ArtisticLayer::sDataHolder& h) {
             return h.paintPlane ? channelHash(h.paintPlane->channelReadOnly(DataStorage::chRed)) : "none";
         }},
        {"paintHeight", nullptr,
         [channelHash](const ArtisticLayer::sDataHolder& h) { return channelHash(h.paintHeight.get()); }},
        {"paintAux", nullptr,
         [channelHash](const ArtisticLayer::sDataHolder& h) { return channelHash(h.paintAux.get()); }},
    };
    // Each entry becomes a row with the field name behind the holder's prefix, so an entry has to
    // be called as the holder's list spells the member or flag.
    for (const PaintField& f : paintFields)
        rows.push_back({std::string("ArtisticLayer::sDataHolder::") + f.field, std::string("paint: ") + f.field,
                        artistic(f.change), paintValue(f.value), nuvelOnly(said_content), nullptr});
    rows.push_back({"ArtisticLayer::m_holder", "a painting layer's paint", artistic(nullptr),
                    paintValue([](const ArtisticLayer::sDataHolder& h) {
                        return h.paintPlane ? std::to_string(h.paintPlane->width()) : std::string("none");
                    }),
                    nuvelOnly(said_content), nullptr});

    // ---- what every layer has
    rows.push_back({"Layer::m_name", "a name beyond ASCII",
                    [](DocumentData& d) { baseOf(d)->SetName(QStringLiteral("Öl – 油彩")); },
                    [](const DocumentData& d) { return kindText(layerNamed(d, "Öl – 油彩")); }, all(kEqual),
                    [](const QJsonObject& f) {
                        return psdLayer(f, "Öl – 油彩").isEmpty() ? std::string("psd-tools finds no such name")
                                                                  : std::string();
                    }});
    rows.push_back({"Layer::m_state.lsVisible", "a hidden layer",
                    [](DocumentData& d) { baseOf(d)->SetCommonVisible(false); },
                    [base](const DocumentData& d) { return std::to_string(base(d).IsCommonVisible()); }, all(kEqual),
                    [](const QJsonObject& f) {
                        return expectJson(psdLayer(f, "Base").value("visible"), false, "visible");
                    }});
    // Makes a put closure that gives the named layer a mask as large as the document. The layer
    // must already exist when the closure runs, so rows with a group first add the group and then
    // call it.
    const auto withMask = [](const char* layer, double value, IRect shown, IPoint offset = IPoint(0, 0),
                             bool linked = true, bool enabled = true) {
        return [=](DocumentData& d) {
            Layer* l = const_cast<Layer*>(named(d, QString::fromUtf8(layer)));
            // Leaves just this closure and marks the test as failed. The macro returns without a
            // value, so the closure must not return one either.
            ASSERT_NE(l, nullptr);
            ChannelPtr mask(new DataChannel(d.Size(), DataStorage::ChannelType_u8));
            fill(*mask.data(), mask->rect(), value);
            // An empty `shown` leaves the mask at one value throughout, which gives the masks that
            // hide or show everything.
            if (!shown.isEmpty())
                fill(*mask.data(), shown, 1.0);
            l->SetMask(mask);
            l->SetMaskOffset(offset);
            l->SetMaskLinked(linked);
            // Whether a mask is enabled is held in the blend channels and not in the mask, so the
            // set is read, changed and written back. The other channels in it stay as they are.
            ChannelSet blend = l->BlendChannels();
            if (enabled)
                blend.add(DataStorage::chMask);
            else
                blend.remove(DataStorage::chMask);
            l->SetBlendChannels(blend);
        };
    };
    rows.push_back({"Layer::m_mask", "a mask showing the left half", withMask("Base", 0.0, IRect(0, 0, 20, 30)),
                    [base](const DocumentData& d) { return maskAtPoints(base(d)); }, all(kEqual), nullptr});
    // A mask of nothing but zeros is easily taken for an empty one. The value tells them apart: "0
    // 0 0 0 " for the mask and "none" without it.
    rows.push_back({"Layer::m_mask", "a mask that hides all (every sample 0)", withMask("Base", 0.0, IRect()),
                    [base](const DocumentData& d) { return maskAtPoints(base(d)); }, all(kEqual),
                    [](const QJsonObject& f) {
                        const QJsonObject m = psdLayer(f, "Base").value("mask").toObject();
                        if (m.isEmpty())
                            return std::string("psd-tools reads no mask");
                        return expectJson(m.value("shows"), false, "psd-tools' composite shows the layer");
                    }});
    rows.push_back({"Layer::m_mask", "a mask that hides all on a group",
                    [withMask](DocumentData& d) {
                        shared_ptr<LayerGroup> g(new LayerGroup());
                        g->SetName(QStringLiteral("Group"));
                        g->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                        g->SetBlendChannels(d.ChannelSet());
                        const unsigned id = add(d, g);
                        add(d, rasterLayer(d, QStringLiteral("Inner")), id);
                        // The closure returned by withMask is run on the same document, after the
                        // group has been added, because it finds its layer by name.
                        withMask("Group", 0.0, IRect())(d);
                    },
                    [](const DocumentData& d) { return maskAtPoints(layerNamed(d, "Group")); }, all(kEqual),
                    [](const QJsonObject& f) {
                        const QJsonObject m = psdLayer(f, "Group").value("mask").toObject();
                        if (m.isEmpty())
                            return std::string("psd-tools reads no mask");
                        // One sample of 0 with the default colour 0.
                        return expectJson(m.value("default"), 0, "mask default colour") +
                               expectJson(m.value("bbox"), QJsonArray{0, 0, 1, 1}, "mask bounds");
                    }});
    // This mask changes no pixel, but it belongs to the document, so it has to come back: "1 1 1 1
    // " and not "none".
    rows.push_back({"Layer::m_mask", "a mask that shows all (every sample 255)", withMask("Base", 1.0, IRect()),
                    [base](const DocumentData& d) { return maskAtPoints(base(d)); }, all(kEqual), nullptr});
    // With the offset (-3, 4) the point (10, 10) falls on the sample (13, 6), which shows, and (1,
    // 1) on (4, -3), outside the mask, which reads 0. The text is "0 1 0 0 "; a lost offset would
    // give "1 1 0 0 ".
    rows.push_back({"Layer::m_maskOffset", "a mask moved off the origin",
                    withMask("Base", 0.0, IRect(0, 0, 20, 30), IPoint(-3, 4)),
                    [base](const DocumentData& d) { return maskAtPoints(base(d)); }, all(kEqual), nullptr});
    rows.push_back({"Layer::m_state.lsMaskLinked", "a mask not linked to its layer",
                    withMask("Base", 0.0, IRect(0, 0, 20, 30), IPoint(0, 0), false),
                    [base](const DocumentData& d) { return std::to_string(base(d).IsMaskLinked()); }, all(kEqual),
                    nullptr});
    // The last argument leaves the mask in place and takes its channel out of the blend channels,
    // so the text ends in "mask off". A reader that dropped the mask would give no such ending.
    rows.push_back({"Layer::m_blendChannels", "a disabled mask (Mask not among the blend channels)",
                    withMask("Base", 0.0, IRect(0, 0, 20, 30), IPoint(0, 0), true, false),
                    [base](const DocumentData& d) { return blendChannelsText(base(d)); }, all(kEqual), nullptr});
    // Two locks together; the rows that follow set them one by one. The ending ".withTransparency"
    // is cut off for the coverage test, which leaves Layer::m_locks.llPosition.
    rows.push_back({"Layer::m_locks.llPosition.withTransparency", "locks of position and transparency",
                    [](DocumentData& d) {
                        baseOf(d)->SetLayerLocks(LayerLocks(llPosition | llTransparency));
                    },
                    [base](const DocumentData& d) { return std::to_string(unsigned(base(d).Locks())); }, all(kEqual),
                    nullptr});
    for (const auto& lock : {std::make_pair("llPosition", llPosition), std::make_pair("llPixels", llPixels),
                             std::make_pair("llTransparency", llTransparency)})
        rows.push_back({std::string("Layer::m_locks.") + lock.first, std::string("the lock ") + lock.first + " alone",
                        [lock](DocumentData& d) { baseOf(d)->SetLayerLocks(LayerLocks(lock.second)); },
                        [base](const DocumentData& d) { return std::to_string(unsigned(base(d).Locks())); },
                        all(kEqual), nullptr});
    rows.push_back({"Layer::m_locks.llAll", "the lock of everything",
                    [](DocumentData& d) { baseOf(d)->SetLayerLocks(LayerLocks(llAll)); },
                    [base](const DocumentData& d) { return std::to_string(unsigned(base(d).Locks())); }, all(kEqual),
                    nullptr});
    // The point (6, 6) now falls on the layer's pixel (3, 8), left of the opaque part, so it reads
    // transparent where the layer at the origin was opaque. The point (20, 15) falls on (17, 17)
    // and stays opaque.
    rows.push_back({"Layer::m_offset", "a layer moved by (3, -2)",
                    [](DocumentData& d) { baseOf(d)->SetOffset(IPoint(3, -2)); },
                    [base](const DocumentData& d) { return pixelsAtPoints(base(d)); }, all(kEqual), nullptr});
    // psd-tools reports the mode as its four-character key, which is why the expected text ends in
    // a space.
    rows.push_back({"LayerCombiner::mode", "the blend mode Multiply",
                    [](DocumentData& d) { baseOf(d)->rwCombiner()->SetMode(LayerCombiner::Multiply); },
                    [base](const DocumentData& d) { return std::to_string(int(base(d).Combiner()->Mode())); },
                    all(kEqual),
                    [](const QJsonObject& f) { return expectJson(psdLayer(f, "Base").value("blend"), "mul ", "blend"); }});
    // Compared in steps of 1/255, the form in which psd-tools reports it: 0.2 * 255 = 51. An
    // opacity that comes back as 51/255 thus counts as kept, though the float may differ in its
    // last digits.
    rows.push_back({"LayerCombiner::opacityCoeff", "opacity 0.2",
                    [](DocumentData& d) { baseOf(d)->rwCombiner()->SetOpacityCoeff(0.2f); },
                    [base](const DocumentData& d) {
                        return std::to_string(std::lround(base(d).Combiner()->OpacityCoeff() * 255));
                    },
                    all(kEqual),
                    [](const QJsonObject& f) { return expectJson(psdLayer(f, "Base").value("opacity"), 51, "opacity"); }});
    rows.push_back({"Layer::m_combiner", "a group's blend mode (Screen)",
                    [](DocumentData& d) {
                        shared_ptr<LayerGroup> g(new LayerGroup());
                        g->SetName(QStringLiteral("Group"));
                        g->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                        g->rwCombiner()->SetMode(LayerCombiner::Screen);
                        g->SetBlendChannels(d.ChannelSet());
                        const unsigned id = add(d, g);
                        add(d, rasterLayer(d, QStringLiteral("Inner")), id);
                    },
                    [](const DocumentData& d) {
                        const Layer& g = layerNamed(d, "Group");
                        return g.Combiner() ? std::to_string(int(g.Combiner()->Mode())) : std::string("none");
                    },
                    all(kEqual), nullptr});

    // ---- blocked channels
    const auto blocking = [](const char* layer, DataStorage::Channel c) {
        return [=](DocumentData& d) {
            Layer* l = const_cast<Layer*>(named(d, QString::fromUtf8(layer)));
            ASSERT_NE(l, nullptr);
            // Takes the set as it is, removes one channel and writes it back, so the remaining
            // channels keep blending. The layer is found by name and has to be in the document
            // already.
            ChannelSet blend = l->BlendChannels();
            blend.remove(c);
            l->SetBlendChannels(blend);
        };
    };
    // Shared by the rows that need a group with something in it. They call it before the closure
    // that changes the layer named "Group".
    const auto withGroup = [](DocumentData& d) {
        shared_ptr<LayerGroup> g(new LayerGroup());
        g->SetName(QStringLiteral("Group"));
        g->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
        g->SetBlendChannels(d.ChannelSet());
        const unsigned id = add(d, g);
        add(d, rasterLayer(d, QStringLiteral("Inner")), id);
    };
    const auto withInvert = [](DocumentData& d) {
        shared_ptr<AdjustLayer> a(new AdjustLayer());
        a->SetName(QStringLiteral("Invert"));
        a->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
        a->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
        a->SetBlendChannels(d.ChannelSet());
        add(d, a);
    };
    rows.push_back({"Layer::m_blendChannels", "a layer's Green blocked", blocking("Base", DataStorage::chGreen),
                    [base](const DocumentData& d) { return blendChannelsText(base(d)); }, all(kEqual),
                    [](const QJsonObject& f) {
                        // The list holds the indices of the blocked channels, counted from red as
                        // 0, so green is 1 here and blue is 2 in the row for the invert layer.
                        return expectJson(psdLayer(f, "Base").value("restricted"), QJsonArray{1}, "brst");
                    }});
    rows.push_back({"Layer::m_blendChannels", "a group's Red blocked",
                    [withGroup, blocking](DocumentData& d) {
                        withGroup(d);
                        blocking("Group", DataStorage::chRed)(d);
                    },
                    [](const DocumentData& d) { return blendChannelsText(layerNamed(d, "Group")); }, all(kEqual),
                    nullptr});
    rows.push_back({"Layer::m_blendChannels", "an invert layer's Blue blocked",
                    [withInvert, blocking](DocumentData& d) {
                        withInvert(d);
                        blocking("Invert", DataStorage::chBlue)(d);
                    },
                    [](const DocumentData& d) { return blendChannelsText(layerNamed(d, "Invert")); }, all(kEqual),
                    [](const QJsonObject& f) {
                        return expectJson(psdLayer(f, "Invert").value("restricted"), QJsonArray{2}, "brst");
                    }});
    // The alpha as a blocked channel is kept by .nuvel only. For PSD and PSB the save has to say
    // lfBlendChannels.
    rows.push_back({"Layer::m_blendChannels", "a layer's Alpha blocked", blocking("Base", DataStorage::chAlpha),
                    [base](const DocumentData& d) { return blendChannelsText(base(d)); },
                    nuvelOnly(saidAs(lfBlendChannels)), nullptr});

    // ---- blend if
    const auto blendIf = [](const char* layer, LayerCombinerFilter::sParam t, LayerCombinerFilter::sParam u) {
        return [=](DocumentData& d) {
            Layer* l = const_cast<Layer*>(named(d, QString::fromUtf8(layer)));
            ASSERT_NE(l, nullptr);
            // Owned by the FilterPtr made from it below. The two ranges were copied into the
            // closure, so each document that it is run on gets a filter of its own.
            auto* f = new LayerCombinerFilter;
            f->thisLayer = t;
            f->underLayer = u;
            l->SetCombinerFilter(FilterPtr(f));
        };
    };
    // The four numbers are minLow, minHigh, maxLow and maxHigh. A default range is the identity,
    // 0, 0, 255, 255, as the expected ranges of the next row show.
    const LayerCombinerFilter::sParam ordered{20, 40, 200, 230}, identity{};
    // Ranges whose limits cross, as in 10, 20, 15, 5 where maxHigh lies below minLow. They have to
    // come back number for number: a writer or reader that sorts or clamps them fails.
    const LayerCombinerFilter::sParam unordered{10, 20, 15, 5}, unordered2{200, 100, 50, 40};
    rows.push_back({"LayerCombinerFilter::thisLayer", "blend-if of the layer, in order",
                    blendIf("Base", ordered, identity),
                    [base](const DocumentData& d) { return filterText(base(d)); }, all(kEqual),
                    [](const QJsonObject& f) {
                        return expectJson(psdLayer(f, "Base").value("ranges"),
                                          QJsonArray{20, 40, 200, 230, 0, 0, 255, 255}, "blending ranges");
                    }});
    rows.push_back({"LayerCombinerFilter::underLayer", "blend-if of the layers under it, in order",
                    blendIf("Base", identity, ordered),
                    [base](const DocumentData& d) { return filterText(base(d)); }, all(kEqual), nullptr});
    // Four rows with the same document, one for each member of the range, since each member must
    // be named by a row. As each of the eight numbers is compared in its own place, one document
    // tests them all.
    for (const char* field : {"minLow", "minHigh", "maxLow", "maxHigh"})
        rows.push_back({std::string("LayerCombinerFilter::sParam::") + field,
                        std::string("blend-if out of order (") + field + ")", blendIf("Base", unordered, unordered2),
                        [base](const DocumentData& d) { return filterText(base(d)); }, all(kEqual),
                        [](const QJsonObject& f) {
                            return expectJson(psdLayer(f, "Base").value("ranges"),
                                              QJsonArray{10, 20, 15, 5, 200, 100, 50, 40}, "blending ranges");
                        }});
    rows.push_back({"Layer::m_combinerFilter", "blend-if of a group",
                    [withGroup, blendIf, ordered, unordered](DocumentData& d) {
                        withGroup(d);
                        blendIf("Group", ordered, unordered)(d);
                    },
                    [](const DocumentData& d) { return filterText(layerNamed(d, "Group")); }, all(kEqual),
                    [](const QJsonObject& f) {
                        return expectJson(psdLayer(f, "Group").value("ranges"),
                                          QJsonArray{20, 40, 200, 230, 10, 20, 15, 5}, "blending ranges");
                    }});
    rows.push_back({"Layer::m_combinerFilter", "blend-if of an invert layer",
                    [withInvert, blendIf, ordered, identity](DocumentData& d) {
                        withInvert(d);
                        blendIf("Invert", identity, ordered)(d);
                    },
                    [](const DocumentData& d) { return filterText(layerNamed(d, "Invert")); }, all(kEqual), nullptr});

    // ---- effects: every field of every kind, on a layer; one on a group
    for (const EffectKind& kind : effectKinds()) {
        // Used just to learn how many fields the kind has and what they are called. None of its
        // closures is run.
        shared_ptr<LayerEffect> probe = kind.make();
        const std::size_t count = kind.fields(*probe).size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::string field = kind.fields(*probe)[i].name;
            // Makes a new effect at every run and changes only field i, so a failing row points at
            // one parameter. The kind is captured by reference, which holds because effectKinds()
            // keeps its entries for the whole run.
            const auto put = [&kind, i](DocumentData& d) {
                shared_ptr<LayerEffect> e = kind.make();
                kind.fields(*e)[i].change();
                baseOf(d)->SetEffects({e});
            };
            rows.push_back({std::string("LayerEffect::") + kind.name + "." + field,
                            std::string("effect ") + kind.name + ": " + field, put,
                            [base, &kind, i](const DocumentData& d) {
                                // The effect expected is built again in the same way as in put and
                                // compared with the one the document holds, so no text form of the
                                // parameters is needed. With no effect or with several, the list
                                // of kinds is returned, which differs from the text of a document
                                // that kept its one effect.
                                const Layer& l = base(d);
                                if (l.Effects().size() != 1)
                                    return effectsText(l);
                                shared_ptr<LayerEffect> e = kind.make();
                                kind.fields(*e)[i].change();
                                return effectsText(l) + (l.Effects()[0]->IsEqualParameters(e.get())
                                                             ? std::string(" the parameters set")
                                                             : std::string(" other parameters"));
                            },
                            nuvelOnly(saidAs(lfLayerEffects)), nullptr});
        }
        // The setting the base class holds, tested for each kind. The text contains "off" behind
        // the kind's number, so an effect that returns turned on is seen as well as one that is
        // gone.
        rows.push_back({std::string("LayerEffect::") + kind.name + ".disabled",
                        std::string("effect ") + kind.name + " turned off",
                        [&kind](DocumentData& d) {
                            shared_ptr<LayerEffect> e = kind.make();
                            e->SetDisabled(true);
                            baseOf(d)->SetEffects({e});
                        },
                        [base](const DocumentData& d) { return effectsText(base(d)); },
                        nuvelOnly(saidAs(lfLayerEffects)), nullptr});
    }
    rows.push_back({"Layer::m_effects", "a drop shadow on a group",
                    [withGroup](DocumentData& d) {
                        withGroup(d);
                        Layer* g = const_cast<Layer*>(named(d, QStringLiteral("Group")));
                        g->SetEffects({shared_ptr<LayerEffect>(new DropShadow)});
                    },
                    [](const DocumentData& d) { return effectsText(layerNamed(d, "Group")); },
                    nuvelOnly(saidAs(lfLayerEffects)), nullptr});
    rows.push_back({"Layer::m_state.lsEffectsDisabled", "all effects of a layer turned off",
                    [](DocumentData& d) {
                        Layer& l = *baseOf(d);
                        l.SetEffects({shared_ptr<LayerEffect>(new OuterGlow)});
                        // This is the layer's own switch; the effect itself stays turned on. The
                        // value shows both, "5 1" here, so a reader that turned off the effect in
                        // place of the layer's switch would give another text.
                        l.SetAllEffectsDisabled(true);
                    },
                    [base](const DocumentData& d) {
                        return effectsText(base(d)) + std::to_string(base(d).AllEffectsDisabled());
                    },
                    nuvelOnly(saidAs(lfLayerEffects)), nullptr});

    // ---- text layers: the holder's fields and the runs' formats
    using TextChange = std::function<void(TextLayer::sDataHolder&, QTextCharFormat&, QTextBlockFormat&)>;
    // Makes a put closure from the characters and a change to the holder or the formats.
    // textLayer() applies the change before it draws, so the pixels compared later already show
    // it.
    const auto text = [](const QString& s, const TextChange& change) {
        return [=](DocumentData& d) { add(d, textLayer(d, s, change)); };
    };
    // Reads from the holder of the layer "Text". If that layer came back as pixels the cast gives
    // null and the fixed text shows the loss.
    const auto holderValue = [](const std::function<std::string(const TextLayer::sDataHolder&)>& of) {
        return [of](const DocumentData& d) {
            const TextLayer* t = asText(&layerNamed(d, "Text"));
            return t ? of(*t->DataHolder()) : std::string("not a text layer");
        };
    };
    // Reads the format of the first character, which stands for the whole text because textLayer()
    // inserts it as one run.
    const auto charValue = [](const std::function<std::string(const QTextCharFormat&)>& of) {
        return [of](const DocumentData& d) {
            const TextLayer* t = asText(&layerNamed(d, "Text"));
            return t ? of(firstCharFormat(*t)) : std::string("not a text layer");
        };
    };
    const auto matrixValue = holderValue([](const TextLayer::sDataHolder& h) { return textMatrix(h); });
    rows.push_back({"TextLayer::sDataHolder::antialias", "text drawn without anti-aliasing",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) { h.antialias = false; }),
                    holderValue([](const TextLayer::sDataHolder& h) { return std::to_string(h.antialias); }),
                    all(kEqual),
                    [](const QJsonObject& f) {
                        return expectJson(psdLayer(f, "Text").value("text").toObject().value("antialias"), "Anno",
                                          "AntA");
                    }});
    // Sharp text where its glyphs are drawn through a matrix, and where its
    // runs differ in font, size and weight: each run keeps no anti-aliasing.
    rows.push_back({"TextLayer::sDataHolder::antialias.turned", "text drawn without anti-aliasing, turned by 30 degrees",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) {
                             h.antialias = false;
                             h.angle = 30;
                         }),
                    holderValue([](const TextLayer::sDataHolder& h) {
                        return std::to_string(h.antialias) + " " + textMatrix(h);
                    }),
                    all(kEqual), nullptr});
    rows.push_back({"TextLayer::sDataHolder::antialias.runs", "text drawn without anti-aliasing in two runs of other "
                                                              "fonts and sizes",
                    [](DocumentData& d) {
                        shared_ptr<TextLayer> layer = textLayer(
                            d, QStringLiteral("Oil on canvas"),
                            [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) { h.antialias = false; });
                        TextLayer::sDataHolder& h = *layer->rwDataHolder().data();
                        QTextCursor cursor(h.text);
                        cursor.setPosition(4);
                        // Selects the characters from 4 to the end, "on canvas" in "Oil on
                        // canvas", and leaves "Oil " in the first font and size.
                        cursor.setPosition(13, QTextCursor::KeepAnchor);
                        QTextCharFormat other;
                        other.setFontFamily(QStringLiteral("DejaVu Serif"));
                        other.setFontPointSize(19);
                        other.setFontWeight(QFont::Bold);
                        cursor.mergeCharFormat(other);
                        // Called again after the merge, because textLayer() had prepared and drawn
                        // the text while it was still one run. The flag is carried to the changed
                        // runs first and the raster is drawn anew after that.
                        h.UpdateAntialias();
                        h.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), d.Size(),
                                            QAbstractTextDocumentLayout::PaintContext());
                        add(d, layer);
                    },
                    holderValue([](const TextLayer::sDataHolder& h) {
                        std::string runs = std::to_string(h.antialias);
                        // Walks the runs of the first paragraph and writes the size of each and
                        // whether it carries the NoAntialias bit. The document saved here is meant
                        // to read "0 12/1 19/1": no anti-aliasing for the text, and the bit in
                        // both runs.
                        for (QTextBlock::iterator it = h.text->begin().begin(); !it.atEnd(); ++it) {
                            const QTextCharFormat f = it.fragment().charFormat();
                            runs += " " + std::to_string(int(f.fontPointSize())) + "/" +
                                    std::to_string((f.intProperty(QTextFormat::FontStyleStrategy) & QFont::NoAntialias) != 0);
                        }
                        return runs;
                    }),
                    all(kEqual), nullptr});
    for (const char* side : {"boxWidth", "boxHeight"})
        rows.push_back({std::string("TextLayer::sDataHolder::") + side, std::string("a text box (") + side + ")",
                        text(QStringLiteral("Oil on canvas"),
                             [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) {
                                 h.boxWidth = 30;
                                 h.boxHeight = 20;
                                 // The box's size and the width at which the text wraps are kept
                                 // separately, so both are set to 30. Without a text width the
                                 // lines would not break at the box.
                                 h.text->setTextWidth(30);
                             }),
                        holderValue([](const TextLayer::sDataHolder& h) {
                            return std::to_string(h.boxWidth) + "x" + std::to_string(h.boxHeight);
                        }),
                        all(kEqual), nullptr});
    rows.push_back({"TextLayer::sDataHolder::angle", "a text turned by 30 degrees",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) { h.angle = 30; }),
                    matrixValue, all(kEqual), nullptr});
    for (const char* scale : {"scaleX", "scaleY"})
        rows.push_back({std::string("TextLayer::sDataHolder::") + scale, std::string("a text scaled (") + scale + ")",
                        text(QStringLiteral("Oil on"),
                             [scale](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) {
                                 (std::string(scale) == "scaleX" ? h.scaleX : h.scaleY) = 1.5;
                                 // A turn is added so that the place of the scale in the product
                                 // matters. With scaleX at 1.5 the matrix is 1.409539 -0.342020
                                 // 0.513030 0.939693, and with scaleY it is 0.939693 -0.513030
                                 // 0.342020 1.409539.
                                 h.angle = 20;
                             }),
                        matrixValue, all(kEqual), nullptr});
    rows.push_back({"TextLayer::sDataHolder::shearX", "a text sheared along x",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) { h.shearX = 0.4; }),
                    matrixValue, all(kEqual), nullptr});
    rows.push_back({"TextLayer::sDataHolder::shearY", "a text sheared vertically",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) { h.shearY = 0.4; }),
                    matrixValue, all(kEqual),
                    [](const QJsonObject& f) {
                        // Six numbers are expected, of which the first four hold the matrix and
                        // are checked. They are compared within 1e-9 and not for equality, since
                        // they went through a decimal text on the way.
                        const QJsonArray t = psdLayer(f, "Text").value("text").toObject().value("transform").toArray();
                        // (xx, xy, yx, yy): the columns (1, 0.4) and (0, 1)
                        if (t.size() != 6 || std::abs(t[0].toDouble() - 1) > 1e-9 ||
                            std::abs(t[1].toDouble() - 0.4) > 1e-9 || std::abs(t[2].toDouble()) > 1e-9 ||
                            std::abs(t[3].toDouble() - 1) > 1e-9)
                            return std::string("psd-tools reads the transform ") +
                                   QJsonDocument(t).toJson(QJsonDocument::Compact).toStdString();
                        return std::string();
                    }});
    for (const char* dpi : {"resolutionX", "resolutionY"})
        rows.push_back({std::string("TextLayer::sDataHolder::") + dpi, std::string("a text at 144 dpi (") + dpi + ")",
                        text(QStringLiteral("Oil on"),
                             [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) {
                                 // Both resolutions are set, and both rows read both of them. The
                                 // two rows exist because the holder's list declares them as two
                                 // fields.
                                 h.SetDPI(::Nuvel::Detail::PointT<double>(144, 144));
                             }),
                        holderValue([](const TextLayer::sDataHolder& h) {
                            return std::to_string(h.resolutionX) + "," + std::to_string(h.resolutionY);
                        }),
                        nuvelOnly(saidAs(lfTextFormatting)), nullptr});
    rows.push_back({"TextLayer::sDataHolder::text", "the text's characters, two paragraphs",
                    text(QStringLiteral("Oil on\ncanvas"), nullptr),
                    holderValue([](const TextLayer::sDataHolder& h) { return h.text->toPlainText().toStdString(); }),
                    all(kEqual), nullptr});
    rows.push_back({"TextLayer::m_holder", "a text layer's text",
                    text(QStringLiteral("Oil"), nullptr),
                    holderValue([](const TextLayer::sDataHolder& h) { return h.text->toPlainText().toStdString(); }),
                    all(kEqual), nullptr});
    // Texts as the PSD reader makes them: saved as PSD and read back, then
    // put through the table's formats.
    const auto readFromPsd = [](bool antialias) {
        // Returns a maker of documents, run when the row is tested. The text in it has been
        // through the PSD writer and reader once, so the row tests whether what our reader
        // produces can be saved and read again.
        return [antialias]() -> shared_ptr<DocumentData> {
            shared_ptr<DocumentData> doc = baseDocument();
            add(*doc, textLayer(*doc, QStringLiteral("Oil on"),
                                [antialias](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) {
                                    h.antialias = antialias;
                                }));
            // Owns the directory, which is deleted with its file when the closure ends. The
            // document has been read completely by then.
            std::unique_ptr<QTemporaryDir> dir(workDir());
            LostFeaturesFlags lost;
            std::string error;
            const QString path = dir->filePath(QStringLiteral("read.psd"));
            EXPECT_TRUE(saveDocument(doc, path, lost, error)) << error;
            shared_ptr<DocumentData> back = reopen(path, error);
            EXPECT_TRUE(back) << error;
            // If reading failed, the expectation above has already recorded it. Returning the
            // original document keeps the test from following a null pointer.
            return back ? back : doc;
        };
    };
    rows.push_back({"LayerKind::ltText.fromPsd", "a text read from a PSD file", [](DocumentData&) {},
                    [](const DocumentData& d) { return kindText(layerNamed(d, "Text")); }, all(kEqual), nullptr,
                    readFromPsd(true)});
    rows.push_back({"TextLayer::sDataHolder::antialias.fromPsd", "a text without anti-aliasing read from a PSD file",
                    [](DocumentData&) {},
                    holderValue([](const TextLayer::sDataHolder& h) { return std::to_string(h.antialias); }),
                    all(kEqual), nullptr, readFromPsd(false)});
    struct RunField {
        const char* field;
        // Gets the character and the paragraph format before the text is inserted. The entries
        // below all change the character format.
        std::function<void(QTextCharFormat&, QTextBlockFormat&)> change;
        std::function<std::string(const QTextCharFormat&)> value;
        // What PSD and PSB are expected to do; .nuvel has to keep each of these properties.
        Outcome psd;
        std::function<std::string(const QJsonObject&)> psdTools;
    };
    // The values compare what matters to the reader of the text and not always the stored number.
    // The weight, for instance, is reduced to whether it is at least bold, so another number for
    // the same boldness counts as kept.
    const std::vector<RunField> runFields = {
        {"FontFamily", [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontFamily(QStringLiteral("DejaVu Serif")); },
         [](const QTextCharFormat& f) { return f.fontFamily().toStdString(); }, kEqual, nullptr},
        {"FontPointSize", [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontPointSize(17); },
         [](const QTextCharFormat& f) { return std::to_string(f.fontPointSize()); }, kEqual, nullptr},
        {"FontWeight", [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontWeight(QFont::Bold); },
         [](const QTextCharFormat& f) { return std::to_string(f.fontWeight() >= QFont::Bold); }, kEqual, nullptr},
        {"FontItalic", [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontItalic(true); },
         [](const QTextCharFormat& f) { return std::to_string(f.fontItalic()); }, kEqual, nullptr},
        {"TextUnderlineStyle", [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontUnderline(true); },
         [](const QTextCharFormat& f) { return std::to_string(f.fontUnderline()); }, kEqual, nullptr},
        {"FontUnderline",
         [](QTextCharFormat& f, QTextBlockFormat&) { f.setUnderlineStyle(QTextCharFormat::SingleUnderline); },
         [](const QTextCharFormat& f) {
             // Reads the FontUnderline property as well as the answer of fontUnderline(), so a
             // reader that restores one and not the other is seen.
             return std::to_string(f.boolProperty(QTextFormat::FontUnderline)) + " " +
                    std::to_string(f.fontUnderline());
         },
         kEqual, nullptr},
        // The families the font is looked up by (Qt's HTML reading sets
        // them): the bundled family, as a list.
        {"FontFamilies",
         [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontFamilies(QStringList{f.fontFamily()}); },
         [](const QTextCharFormat& f) {
             // Falls back to the single family when there is no list. A list that holds just the
             // bundled family and a plain family name then give the same text, since the font
             // found is the same.
             const QStringList families = f.fontFamilies().toStringList();
             return (families.isEmpty() ? f.fontFamily() : families.join(QLatin1Char(','))).toStdString();
         },
         kEqual, nullptr},
        {"FontStrikeOut", [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontStrikeOut(true); },
         [](const QTextCharFormat& f) { return std::to_string(f.fontStrikeOut()); }, kEqual, nullptr},
        {"FontOverline", [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontOverline(true); },
         [](const QTextCharFormat& f) { return std::to_string(f.fontOverline()); }, saidAs(lfTextFormatting),
         nullptr},
        {"FontCapitalization.SmallCaps",
         [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontCapitalization(QFont::SmallCaps); },
         [](const QTextCharFormat& f) { return std::to_string(int(f.fontCapitalization())); }, kEqual,
         [](const QJsonObject& j) {
             // psd-tools gives one number for each run: 1 for small capitals here, 2 for all
             // capitals in the next entry.
             return expectJson(psdLayer(j, "Text").value("text").toObject().value("caps"), QJsonArray{1}, "FontCaps");
         }},
        {"FontCapitalization.AllUppercase",
         [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontCapitalization(QFont::AllUppercase); },
         [](const QTextCharFormat& f) { return std::to_string(int(f.fontCapitalization())); }, kEqual,
         [](const QJsonObject& j) {
             return expectJson(psdLayer(j, "Text").value("text").toObject().value("caps"), QJsonArray{2}, "FontCaps");
         }},
        {"FontWordSpacing", [](QTextCharFormat& f, QTextBlockFormat&) { f.setFontWordSpacing(6); },
         [](const QTextCharFormat& f) { return std::to_string(f.fontWordSpacing()); }, saidAs(lfTextFormatting),
         nullptr},
        {"ForegroundBrush",
         [](QTextCharFormat& f, QTextBlockFormat&) { f.setForeground(QBrush(QColor(255, 51, 0))); },
         [](const QTextCharFormat& f) { return f.foreground().color().name().toStdString(); }, kEqual, nullptr},
        {"TextVerticalAlignment",
         [](QTextCharFormat& f, QTextBlockFormat&) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
         [](const QTextCharFormat& f) { return std::to_string(int(f.verticalAlignment())); }, kEqual, nullptr},
    };
    for (const RunField& r : runFields) {
        // Copied out of the entry, because r refers into a vector that is gone when tableRows()
        // returns, while the row's closures are run later.
        const auto change = r.change;
        rows.push_back({std::string("TextRun::") + r.field, std::string("text run: ") + r.field,
                        text(QStringLiteral("Oil on"),
                             [change](TextLayer::sDataHolder&, QTextCharFormat& f, QTextBlockFormat& b) { change(f, b); }),
                        charValue(r.value), nuvelOnly(r.psd), r.psdTools});
    }
    rows.push_back({"TextRun::BlockAlignment", "text paragraph centred",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder&, QTextCharFormat&, QTextBlockFormat& b) {
                             b.setAlignment(Qt::AlignHCenter);
                         }),
                    holderValue([](const TextLayer::sDataHolder& h) {
                        // The mask drops the vertical part of the alignment, which says nothing
                        // about the side the paragraph is set to.
                        return std::to_string(int(h.text->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask));
                    }),
                    all(kEqual), nullptr});
    for (const auto& align : {std::make_pair("Right", Qt::AlignRight), std::make_pair("Justify", Qt::AlignJustify)})
        rows.push_back({std::string("TextRun::BlockAlignment.") + align.first,
                        std::string("text paragraph aligned ") + align.first,
                        text(QStringLiteral("Oil on canvas, oil on wood"),
                             [align](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat& b) {
                                 h.boxWidth = 30;
                                 h.boxHeight = 40;
                                 // The narrow width makes the text break into several lines. Only
                                 // then is there something for justified text to stretch, and a
                                 // right edge that differs from the text's own.
                                 h.text->setTextWidth(30);
                                 b.setAlignment(align.second);
                             }),
                        // The side it is drawn to (AlignAbsolute is no
                        // other side in a left-to-right paragraph).
                        holderValue([](const TextLayer::sDataHolder& h) {
                            const QTextBlockFormat b = h.text->begin().blockFormat();
                            Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
                            if (b.layoutDirection() != Qt::RightToLeft)
                                a &= ~Qt::AlignAbsolute;
                            return std::to_string(int(a));
                        }),
                        all(kEqual), nullptr});
    // The paragraph's indents: of the first line, on the left, on the right.
    struct ParagraphField {
        const char* field;
        QTextFormat::Property property;
        double value;
    };
    for (const ParagraphField& p : {ParagraphField{"TextIndent", QTextFormat::TextIndent, 6},
                                    ParagraphField{"BlockLeftMargin", QTextFormat::BlockLeftMargin, 4},
                                    ParagraphField{"BlockRightMargin", QTextFormat::BlockRightMargin, 5}}) {
        // Copies for the closures below, since the entries exist only while this loop runs.
        const QTextFormat::Property property = p.property;
        const double value = p.value;
        rows.push_back({std::string("TextRun::") + p.field, std::string("text paragraph indented (") + p.field + ")",
                        text(QStringLiteral("Oil on canvas, oil on wood"),
                             [property, value](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat& b) {
                                 h.boxWidth = 40;
                                 h.boxHeight = 40;
                                 h.text->setTextWidth(40);
                                 b.setProperty(property, value);
                             }),
                        holderValue([property](const TextLayer::sDataHolder& h) {
                            // doubleProperty() gives 0 for a property that is not set, and each of
                            // the three values is different from 0, so a dropped indent shows.
                            return std::to_string(h.text->begin().blockFormat().doubleProperty(property));
                        }),
                        all(kEqual), nullptr});
    }
    // One level is 40 units wide here, the indent width textLayer() sets. It is another property
    // than the margins above, and for PSD and PSB the save has to report it.
    rows.push_back({"TextRun::BlockIndent", "text paragraph indented by one level",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder&, QTextCharFormat&, QTextBlockFormat& b) { b.setIndent(1); }),
                    holderValue([](const TextLayer::sDataHolder& h) {
                        return std::to_string(h.text->begin().blockFormat().indent());
                    }),
                    nuvelOnly(saidAs(lfTextFormatting)), nullptr});
    rows.push_back({"TextRun::LayoutDirection", "text paragraph written right to left",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder&, QTextCharFormat&, QTextBlockFormat& b) {
                             b.setLayoutDirection(Qt::RightToLeft);
                         }),
                    holderValue([](const TextLayer::sDataHolder& h) {
                        return std::to_string(int(h.text->begin().blockFormat().layoutDirection()));
                    }),
                    nuvelOnly(saidAs(lfTextFormatting)), nullptr});
    rows.push_back({"TextRun::FontStyleStrategy", "text runs drawn without anti-aliasing",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder& h, QTextCharFormat&, QTextBlockFormat&) { h.antialias = false; }),
                    charValue([](const QTextCharFormat& f) {
                        // Only the NoAntialias bit is compared, because the strategy is a set of
                        // flags and the others have no part in this row. The bit gets into the run
                        // through the holder's flag and not through the format.
                        return std::to_string((f.intProperty(QTextFormat::FontStyleStrategy) & QFont::NoAntialias) != 0);
                    }),
                    all(kEqual), nullptr});
    rows.push_back({"TextRun::defaultFont", "the text's default font (bold, 20 points)",
                    text(QStringLiteral("Oil on"),
                         [](TextLayer::sDataHolder& h, QTextCharFormat& f, QTextBlockFormat&) {
                             // A copy is changed and set back, since defaultFont() returns the
                             // font by value.
                             QFont font = h.text->defaultFont();
                             font.setPointSize(20);
                             font.setWeight(QFont::Bold);
                             h.text->setDefaultFont(font);
                             // The characters take the default's size and weight.
                             f.clearProperty(QTextFormat::FontPointSize);
                         }),
                    holderValue([](const TextLayer::sDataHolder& h) {
                        const QFont f = h.text->defaultFont();
                        return f.family().toStdString() + " " + std::to_string(f.pointSizeF()) + " " +
                               std::to_string(f.weight()) + " " + std::to_string(f.italic());
                    }),
                    all(kEqual), nullptr});
    // Compared by kind and characters, "text ''", because there is no first character whose format
    // could be read.
    rows.push_back({"TextRun::empty", "a text of no characters", text(QString(), nullptr),
                    [](const DocumentData& d) { return kindText(layerNamed(d, "Text")); },
                    nuvelOnly(saidAs(lfTextFormatting)), nullptr});

    // ---- selections
    const auto selection = [](bool locked) {
        return [locked](DocumentData& d) {
            shared_ptr<Selection> sel(new Selection());
            sel->SetName(QStringLiteral("Sel"));
            ChannelPtr raster(new DataChannel(ISize(12, 8), DataStorage::ChannelType_u8));
            fill(*raster.data(), raster->rect(), 0.5);
            sel->SetRaster(raster);
            sel->SetOffset(IPoint(3, 2));
            sel->SetLocked(locked);
            // AddSelection() returns the id under which the document holds the selection, so the
            // selection can be made active only after it has been added.
            const unsigned id = d.AddSelection(sel, 0, 1);
            d.SetActiveSelection(id);
        };
    };
    const auto selectionValue = [](const DocumentData& d) {
        // Writes name, offset, width, lock, one sample and whether the selection is the active
        // one: "Sel 3,2 12 0 0.501961 active 1" for the unlocked case. Whether it is active is
        // asked by comparing ids within one document, so new numbers after loading make no
        // difference.
        std::ostringstream s;
        for (const shared_ptr<Selection>& sel : d.Selections())
            s << sel->Name().toStdString() << " " << sel->Offset().x << "," << sel->Offset().y << " "
              << (sel->Raster() ? sel->Raster()->width() : 0) << " " << sel->IsLocked() << " "
              << (sel->Raster() ? sampleAt(*sel->Raster(), 2, 2) : -1) << " active "
              << (d.ActiveSelection() == sel->Id());
        return s.str();
    };
    // Five fields are read from the same document by the same value. If one of them fails in
    // .nuvel the others fail with it, and the text in the message shows which part differs.
    for (const char* field : {"Selection::m_name", "Selection::m_offset", "Selection::m_raster",
                              "DocumentData::m_selections", "DocumentData::m_activeSelection"})
        rows.push_back({field, std::string("a selection (") + field + ")", selection(false), selectionValue,
                        nuvelOnly(saidAs(lfSelections)), nullptr});
    rows.push_back({"Selection::m_flags.sfLocked", "a locked selection", selection(true), selectionValue,
                    nuvelOnly(saidAs(lfSelections)), nullptr});

    // ---- the document
    const auto setMeta = [](const char* section, const char* name, QVariant value) {
        // Returns a put closure for a single value. It keeps the two names as pointers, so call it
        // with string literals, which live as long as the program.
        return [=](DocumentData& d) { d.GetMetaData()->rwGetSection(section)->SetValue(name, value); };
    };
    rows.push_back({"DocumentData::m_metadata.resolution", "a resolution of 300 by 150 per inch",
                    [](DocumentData& d) {
                        shared_ptr<MetaDataSection>& std = d.GetMetaData()->rwGetSection("/STD");
                        // The two directions get different numbers, so that a swap of them would
                        // be noticed. The unit is saved with them because the numbers mean nothing
                        // without it.
                        std->SetValue("XResolution", 300.0);
                        std->SetValue("YResolution", 150.0);
                        std->SetValue("ResolutionUnit", 2u);
                    },
                    [](const DocumentData& d) {
                        return metaValue(d, "/STD", "XResolution") + " " + metaValue(d, "/STD", "YResolution") + " " +
                               metaValue(d, "/STD", "ResolutionUnit");
                    },
                    all(kEqual),
                    [](const QJsonObject& f) {
                        return expectJson(f.value("resolution"), QJsonArray{300.0, 150.0}, "resolution");
                    }});
    rows.push_back({"DocumentData::m_metadata.guides", "guides",
                    [setMeta](DocumentData& d) {
                        setMeta("/NUVEL", "GuidelinesHorz", QStringLiteral("10;12.5"))(d);
                        setMeta("/NUVEL", "GuidelinesVert", QStringLiteral("7"))(d);
                    },
                    [](const DocumentData& d) {
                        // The positions, however the list is written out.
                        std::string s;
                        for (const char* name : {"GuidelinesHorz", "GuidelinesVert"}) {
                            // The text is split and each number converted, so "12.5" and "12.50"
                            // are the same position. The two lists here give "10.000000 12.500000
                            // | 7.000000 | ". A missing list arrives as "none", which converts to
                            // 0 and so also differs.
                            for (const QString& p :
                                 QString::fromStdString(metaValue(d, "/NUVEL", name)).split(';', Qt::SkipEmptyParts))
                                s += std::to_string(p.toDouble()) + " ";
                            s += "| ";
                        }
                        return s;
                    },
                    all(kEqual),
                    [](const QJsonObject& f) {
                        // Each guide is a pair of direction and position: 1 for those from
                        // GuidelinesHorz, 0 for the one from GuidelinesVert, and the horizontal
                        // ones come first.
                        return expectJson(f.value("guides"), QJsonArray{QJsonArray{1, 10.0}, QJsonArray{1, 12.5},
                                                                        QJsonArray{0, 7.0}},
                                          "guides");
                    }});
    rows.push_back({"DocumentData::m_metadata.author", "author and copyright",
                    [setMeta](DocumentData& d) {
                        setMeta("/STD", "Author", QStringLiteral("A. Painter"))(d);
                        setMeta("/STD", "Copyright", QStringLiteral("(c) 2027"))(d);
                    },
                    [](const DocumentData& d) {
                        return metaValue(d, "/STD", "Author") + " " + metaValue(d, "/STD", "Copyright");
                    },
                    all(kEqual), nullptr});
    rows.push_back({"DocumentData::m_metadata.exif", "an EXIF value",
                    setMeta("/EXIF", "ImageUniqueID", QStringLiteral("0123456789abcdef0123456789abcdef")),
                    [](const DocumentData& d) { return metaValue(d, "/EXIF", "ImageUniqueID"); }, all(kEqual), nullptr});
    rows.push_back({"DocumentData::m_metadata.private", "program-private metadata",
                    setMeta("/NUVEL/Panel", "Zoom", 3),
                    [](const DocumentData& d) { return metaValue(d, "/NUVEL/Panel", "Zoom"); },
                    nuvelOnly(saidAs(lfNuvelSpecific)), nullptr});
    rows.push_back({"DocumentData::m_channels", "a grey document", [](DocumentData&) {},
                    [base](const DocumentData& d) {
                        // The colour space is written before the pixels. The layer has a single
                        // colour channel here, so an opaque point shows one value, 204, where an
                        // RGB layer shows three; a grey document that came back as RGB is seen in
                        // both parts.
                        return std::to_string(int(d.ChannelSet().colorSpace())) + " " + pixelsAtPoints(base(d));
                    },
                    all(kEqual), nullptr, documentOf(DataStorage::csGray, DataStorage::ChannelType_u8)});
    rows.push_back({"DocumentData::m_type", "a 16-bit document", [](DocumentData&) {},
                    [](const DocumentData& d) { return std::to_string(int(d.ChannelType())); }, all(kEqual), nullptr,
                    documentOf(DataStorage::csRGB, DataStorage::ChannelType_u16)});
    rows.push_back({"DocumentData::m_profile", "a profile other than the default (Adobe RGB 1998)",
                    [](DocumentData& d) {
                        ProfilePtr p(new CMM::cProfile);
                        // The macro returns from this closure and not from the test, so without
                        // the profile file the document keeps its default profile and the failure
                        // is already recorded.
                        ASSERT_TRUE(p->Load(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")))
                            << "colord-data is missing: run scripts/install-deps.sh";
                        d.SetProfile(p);
                    },
                    [](const DocumentData& d) {
                        // Compares the first 64 hexadecimal digits, that is 32 bytes, and the
                        // length of the whole profile. This keeps the message short when a row
                        // fails.
                        return d.Profile() ? d.Profile()->SourceBytes().toHex().left(64).toStdString() +
                                                 std::to_string(d.Profile()->SourceBytes().size())
                                           : std::string("none");
                    },
                    all(kEqual), nullptr});
    rows.push_back({"DocumentData::m_size", "the canvas size",
                    [](DocumentData&) {},
                    [](const DocumentData& d) {
                        return std::to_string(d.Size().width) + "x" + std::to_string(d.Size().height);
                    },
                    all(kEqual), nullptr});
    rows.push_back({"DocumentData::m_root", "the layer tree", [](DocumentData&) {},
                    [](const DocumentData& d) { return std::to_string(d.Root() ? d.Root()->Children().size() : 0); },
                    all(kEqual), nullptr});
    rows.push_back({"DocumentData::m_activeLayers", "the active layer",
                    [](DocumentData& d) {
                        add(d, rasterLayer(d, QStringLiteral("Top"), IRect(0, 0, 5, 5)));
                        ActiveLayers a;
                        // The document gives a layer its id when it is added, so the id is looked
                        // up by name afterwards.
                        a.layers.push_back(named(d, QStringLiteral("Top"))->Id());
                        d.rwActiveLayers() = a;
                    },
                    [](const DocumentData& d) {
                        std::string s;
                        // Ids are turned into names, because a reopened document may number its
                        // layers differently.
                        for (unsigned id : d.GetActiveLayers().layers)
                            for (const auto& c : d.Root()->Children())
                                if (c->Id() == id)
                                    s += c->Name().toStdString();
                        return s;
                    },
                    all(kEqual), nullptr});
    const auto activeValue = [](const DocumentData& d) {
        const ActiveLayers& a = d.GetActiveLayers();
        std::ostringstream s;
        // Keeps the order of the active layers, since that order is part of what the rows test.
        // Names are looked up among the root's children, so a layer inside a group would not
        // appear.
        for (unsigned id : a.layers)
            for (const auto& c : d.Root()->Children())
                if (c->Id() == id)
                    s << c->Name().toStdString() << " ";
        s << "mask " << a.maskActive << " effects " << a.effects << " [";
        for (int i : a.effectIndices)
            s << i << " ";
        s << "]";
        return s.str();
    };
    // Several active layers, made active from the bottom up (the order the
    // files keep) and the other way.
    for (const bool bottomFirst : {true, false})
        rows.push_back({bottomFirst ? "ActiveLayers::layers" : "ActiveLayers::layers.order",
                        bottomFirst ? "two active layers, the lower first" : "two active layers, the upper first",
                        [bottomFirst](DocumentData& d) {
                            add(d, rasterLayer(d, QStringLiteral("Top"), IRect(0, 0, 5, 5)));
                            const unsigned top = named(d, QStringLiteral("Top"))->Id();
                            const unsigned base = named(d, QStringLiteral("Base"))->Id();
                            ActiveLayers a;
                            // Base lies under Top. The same two layers are listed in both orders:
                            // the first must come back as it is, while for the second the save
                            // must report lfEditingState in all three formats.
                            a.layers = bottomFirst ? std::vector<unsigned>{base, top} : std::vector<unsigned>{top, base};
                            d.rwActiveLayers() = a;
                        },
                        activeValue, all(bottomFirst ? kEqual : saidAs(lfEditingState)), nullptr});
    rows.push_back({"ActiveLayers::maskActive", "the active layer's mask being edited",
                    [withMask](DocumentData& d) {
                        // The mask is put on the layer first, so that there is one to be edited
                        // when maskActive is set.
                        withMask("Base", 0.0, IRect(0, 0, 20, 30))(d);
                        ActiveLayers a;
                        a.SetSingleActiveLayer(named(d, QStringLiteral("Base"))->Id());
                        a.maskActive = 1;
                        d.rwActiveLayers() = a;
                    },
                    activeValue, all(saidAs(lfEditingState)), nullptr});
    for (const char* field : {"ActiveLayers::effects", "ActiveLayers::effectIndices"})
        rows.push_back({field, std::string("the active layer's second effect selected (") + field + ")",
                        [](DocumentData& d) {
                            baseOf(d)->SetEffects(
                                {shared_ptr<LayerEffect>(new DropShadow), shared_ptr<LayerEffect>(new OuterGlow)});
                            ActiveLayers a;
                            // Index 1 picks the outer glow, the second of two. The first effect
                            // would be a weaker test, as an index of 0 could also be a default.
                            a.SetActiveEffect(named(d, QStringLiteral("Base"))->Id(), 1);
                            d.rwActiveLayers() = a;
                        },
                        activeValue, all(saidAs(lfEditingState)), nullptr});
    return rows;
}

// ------------------------------------------------------------ saving and reopening

FileFormatManager* propertyManager()
{
    // The formats are registered before a manager is made. The caller owns the pointer returned;
    // saveDocument() and reopen() both put it into a unique_ptr.
    RegisterImageFormats();
    FileFormatManager* manager = new FileFormatManager(true, true, false, true, false);
    manager->SetSilentMode(true);
    // The text rows cast the reopened layer to TextLayer, so the loading is told that text layers
    // are wanted.
    manager->SetLoadingCapabilities(lcTextLayers);
    return manager;
}

bool saveDocument(const shared_ptr<DocumentData>& doc, const QString& path, LostFeaturesFlags& lost,
                  std::string& error, const PixelPlane* merged)
{
    std::unique_ptr<FileFormatManager> manager(propertyManager());
    snapshots_t list;
    // The document is saved as the only snapshot, under an empty name, and `current` points at it.
    list.snapshots.push_back(SnapshotInfo{doc, QString()});
    list.current = 0;
    // Stands for the merged image when the caller gives none. The rows without text do not compare
    // that image, so its content doesn't matter to them.
    const PixelPlane blank(doc->ChannelSet(), doc->ChannelType(), doc->Size(), doc->Profile());
    SaveOptionsPtr options = manager->GetNativeSaveOptions(path, list, merged ? *merged : blank);
    // Without options nothing is written: the function returns false with the manager's message
    // and leaves `lost` as it was.
    if (!options) {
        error = manager->LastErrorText().toStdString();
        return false;
    }
    // The lost features come from the options and are known before the file is written, so they
    // are handed out even if the save itself then fails.
    lost = options->lostFeatures;
    const bool ok = manager->Save(options, nullptr);
    error = manager->LastErrorText().toStdString();
    return ok;
}

shared_ptr<DocumentData> reopen(const QString& path, std::string& error)
{
    // A manager of its own, so nothing from the save can reach the reading except through the
    // file.
    std::unique_ptr<FileFormatManager> manager(propertyManager());
    snapshots_t read;
    // A file that loads but holds no snapshot is treated as a failure too. The null pointer
    // returned must be checked before use.
    if (!manager->LoadData(path, read, nullptr) || read.snapshots.empty()) {
        error = manager->LastErrorText().toStdString();
        return shared_ptr<DocumentData>();
    }
    // Takes the snapshot the file marks as current. The shared_ptr keeps the document alive when
    // the list of snapshots goes out of scope here.
    return read.snapshots[std::size_t(read.CurrentIndex())].document;
}

shared_ptr<DocumentData> baseDocument()
{
    shared_ptr<DocumentData> doc = emptyDocument();
    add(*doc, rasterLayer(*doc, QStringLiteral("Base")));
    return doc;
}

std::string lostText(LostFeaturesFlags lost)
{
    std::ostringstream s;
    s << "0x" << std::hex << unsigned(lost);
    return s.str();
}

} // namespace

// Every field of the model's own lists has a row or a reason for none,
// every row names a field of the lists (or a case of one: "field.case"),
// and every effect kind has its fields: a member, bit or kind added to a
// class's list fails here until the table gives it its row.
TEST(DocumentPropertyTable, EveryModelFieldHasItsRow)
{
    const std::vector<Row> rows = tableRows();
    std::set<std::string> declared;
    for (const ModelClass& c : modelClasses())
        for (const std::string& f : c.fields)
            declared.insert(c.name + "::" + f);
    // A row stands for its field, or for a case of it.
    std::set<std::string> covered;
    for (const Row& r : rows) {
        std::string field = r.field;
        // Only the last part is cut, and only if the full name is not declared.
        // "Layer::m_locks.llPosition.withTransparency" becomes "Layer::m_locks.llPosition", which
        // is declared, whereas "Layer::m_state.lsVisible" is declared as it stands and is left
        // alone.
        if (!declared.count(field) && field.rfind('.') != std::string::npos &&
            declared.count(field.substr(0, field.rfind('.'))))
            field = field.substr(0, field.rfind('.'));
        // Catches a row whose field was renamed or removed in the model, or was misspelt in the
        // table.
        EXPECT_TRUE(declared.count(field)) << "a row names " << r.field << ", which the model does not declare";
        covered.insert(field);
    }
    const std::map<std::string, const char*>& reasons = noRowBecause();
    for (const std::string& name : declared) {
        // A field needs exactly one of two things, a row or a reason. A field with both fails as
        // well, so a reason cannot stay behind after a row has been written.
        const auto reason = reasons.find(name);
        if (reason == reasons.end())
            EXPECT_TRUE(covered.count(name)) << name << " has no row in the property table";
        else
            EXPECT_FALSE(covered.count(name)) << name << " is declared without rows (" << reason->second << ")";
    }
    for (const auto& reason : reasons)
        EXPECT_TRUE(declared.count(reason.first)) << "a reason names " << reason.first << ", which the model does not declare";
    // Every effect kind is in the table, in the order of the kinds' list.
    ASSERT_EQ(effectKinds().size(), kEffectKinds.size());
    EXPECT_EQ(kEffectKinds.size(), std::size_t(LayerEffect::TypeCount));
    for (std::size_t i = 0; i < effectKinds().size(); ++i) {
        // The type must equal the position, which together with the size makes sure that no kind
        // is missing and none is listed twice.
        EXPECT_EQ(effectKinds()[i].type, int(i)) << effectKinds()[i].name;
        EXPECT_EQ("t" + std::string(effectKinds()[i].name), kEffectKinds[i]);
    }
}

// The table: each row saved as .nuvel, PSD and PSB and reopened. A row
// kept (kEqual) reads back as saved and is not said; a row said gives its
// bit at the save; and whatever any row gives, a property that does not
// come back is said.
TEST(DocumentPropertyTable, EachPropertyKeptOrSaidInEveryFormat)
{
    if (!toolsPresent({"/usr/bin/python3"}))
        FAIL() << "python3 is missing";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString extension[] = {QStringLiteral("nuvel"), QStringLiteral("psd"), QStringLiteral("psb")};

    // What the base document alone gives (its lost features are every
    // row's starting point).
    LostFeaturesFlags baseline[3];
    // What a save of the untouched base document already reports must not be blamed on a row, so
    // it is kept for each format and taken off later. If even this document can't be saved, the
    // test ends here.
    for (int f = 0; f < 3; ++f) {
        std::string error;
        ASSERT_TRUE(saveDocument(baseDocument(), dir->filePath("base." + extension[f]), baseline[f], error)) << error;
    }

    // PROPERTY_ROWS=text runs only the rows whose description holds text.
    const QString only = qEnvironmentVariable("PROPERTY_ROWS");
    int index = 0;
    for (const Row& row : tableRows()) {
        // Counted before the filter is applied, so a row's file has the same number whether all
        // rows run or just a few.
        ++index;
        if (!only.isEmpty() && !QString::fromStdString(row.what).contains(only))
            continue;
        SCOPED_TRACE(row.what + " [" + row.field + "]");
        // A row without a document maker starts from a fresh base document. Nothing is shared
        // between rows, so put may change the document freely.
        shared_ptr<DocumentData> doc = row.document ? row.document() : baseDocument();
        row.put(*doc);
        // Taken before the first save, so all three formats are measured against the same text.
        const std::string saved = row.value(*doc);
        // A text row draws its text: the saved document's drawing is the
        // merged image the save stores, and the reopened one must draw it.
        const bool text = drawsText(row.field);
        // Drawn once from the document as it will be saved. Rows that draw no text leave both the
        // canvas and the plane empty, and saveDocument() is then called without a merged image.
        const Canvas drawn = text ? compositeOf(*doc) : Canvas();
        const PixelPlane merged = text ? planeOf(drawn, *doc) : PixelPlane();
        if (text) {
            EXPECT_EQ(undeclaredProperties(*doc), std::string()) << "the text holds properties without rows";
        }
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(kFormatNames[f]);
            const QString path = dir->filePath(QStringLiteral("row%1.").arg(index) + extension[f]);
            LostFeaturesFlags lost;
            std::string error;
            // A failed save ends the whole test and not just this row, as do the other assertions
            // in this loop.
            ASSERT_TRUE(saveDocument(doc, path, lost, error, text ? &merged : nullptr)) << error;
            // Only the bits this row adds to those of the base document. Any of them counts as
            // having said something in the rule below.
            const LostFeaturesFlags added = lost & ~baseline[f];
            const shared_ptr<DocumentData> back = reopen(path, error);
            ASSERT_TRUE(back) << error;
            const std::string read = row.value(*back);
            // The rule itself.
            EXPECT_TRUE(read == saved || added != LostFeaturesFlags())
                << "lost in silence: saved '" << saved << "', reopened '" << read << "'";
            // The rule above holds for any row; here the row's own expectation is checked as well.
            // This also catches a property that was meant to be kept but is now merely reported as
            // lost.
            const Outcome& want = row.outcome[std::size_t(f)];
            if (want.said) {
                // Tests the full set of bits and not the added ones, so a bit that the base
                // document already sets would satisfy this too.
                EXPECT_TRUE(lost.testFlag(want.bit)) << "the save says " << lostText(lost) << ", not " << lostText(want.bit);
            } else {
                EXPECT_EQ(read, saved);
                EXPECT_EQ(added, LostFeaturesFlags()) << "the save says " << lostText(added) << " of a kept property";
            }
            if (text && !want.said) {
                // Drawn as saved, and as the file's own merged image.
                // Exactly, but where the PSD reader composes the text's matrix
                // anew as turn, scale and horizontal shear: the turn is held
                // as a float, which moves the glyphs' edges by up to 2 levels.
                const int tolerance = f != kNuvel && row.field == "TextLayer::sDataHolder::shearY" ? 2 : 0;
                // Drawn from the raster the reader made for the reopened text, with the same
                // routine as the original, so that a difference comes from the text and not from
                // the drawing.
                const Canvas again = compositeOf(*back);
                const int reopened = largestDifference(drawn, again);
                EXPECT_LE(reopened, tolerance) << "the reopened text draws other pixels";
                // -2 is printed for .nuvel, where psd-tools has no merged image to compare. It is
                // a mark for the output and is not tested.
                int file = -2;
                if (f != kNuvel) {
                    Canvas image;
                    ASSERT_TRUE(psdToolsMerged(path, image, error)) << error;
                    // Everywhere, the text's translucent edges too: the
                    // merged image keeps them matted over white and
                    // psd-tools takes the matte off truncating, a level at
                    // most.
                    file = largestDifference(image, again);
                    // One level more than for our own drawing, so 1 for most text rows and 3 for
                    // the vertical shear in PSD and PSB.
                    EXPECT_LE(file, tolerance + 1)
                        << "the reopened text draws other pixels than the file's merged image";
                }
                std::printf("text pixels: %s [%s] %s: reopened %d, merged image %d\n", row.what.c_str(),
                            row.field.c_str(), kFormatNames[f], reopened, file);
                // With PROPERTY_DEBUG set, the layout and the HTML of the saved and of the
                // reopened text are printed one after the other, which shows where two drawings
                // part.
                if (qEnvironmentVariableIsSet("PROPERTY_DEBUG"))
                    for (const DocumentData* d : {doc.get(), back.get()}) {
                        const TextLayer* t = asText(&layerNamed(*d, "Text"));
                        if (!t)
                            continue;
                        const TextLayer::sDataHolder& h = *t->DataHolder();
                        std::printf("  offset %d,%d raster %dx%d box %dx%d width %f size %fx%f margin %f\n%s\n",
                                    t->Offset().x, t->Offset().y, h.raster.width(), h.raster.height(), h.boxWidth,
                                    h.boxHeight, h.text->textWidth(), h.text->size().width(), h.text->size().height(),
                                    h.text->documentMargin(), h.text->toHtml().toStdString().c_str());
                    }
                EXPECT_EQ(undeclaredProperties(*back), std::string()) << "the reader sets properties without rows";
            }
            // Skipped for a property that the save reports as lost, since the file then need not
            // hold it.
            if (f != kNuvel && row.psdTools && !want.said) {
                bool ok = false;
                const QByteArray json = runTool(QStringLiteral("/usr/bin/python3"),
                                                {QStringLiteral(CORVANTA_TEST_DATA "/psd-properties.py"), path}, &ok);
                ASSERT_TRUE(ok);
                // The row's check gets the whole answer of the script and returns an empty string
                // if it agrees. On failure the complete answer is printed with the message.
                const std::string problem = row.psdTools(QJsonDocument::fromJson(json).object());
                EXPECT_EQ(problem, std::string()) << json.toStdString();
            }
            // The file is deleted after each format unless PROPERTY_KEEP names a directory. That
            // directory must exist already, and QFile::copy() does not replace a file of the same
            // name, so empty it before another run.
            if (qEnvironmentVariableIsEmpty("PROPERTY_KEEP"))
                QFile::remove(path);
            else
                QFile::copy(path, qEnvironmentVariable("PROPERTY_KEEP") + "/" + QFileInfo(path).fileName());
        }
    }
}

namespace {

// A text layer drawn alone on the canvas.
Canvas textCanvas(const DocumentData& d, const Layer& text)
{
    // The text is moved into a document of its own with the same colour space, depth and size, so
    // that other layers of the file cannot cover it or show through.
    shared_ptr<DocumentData> alone = emptyDocument(d.ChannelSet().colorSpace(), d.ChannelType());
    alone->SetSize(d.Size());
    // Clone() returns a raw pointer, which the shared_ptr takes over. A copy is used so that
    // making it visible and adding it elsewhere leaves the original document as it was.
    shared_ptr<Layer> copy(static_cast<Layer*>(text.Clone()));
    // compositeOf() skips hidden layers, and two hidden texts would compare as equal because
    // nothing was drawn.
    copy->SetCommonVisible(true);
    add(*alone, copy);
    return compositeOf(*alone);
}

std::vector<const TextLayer*> textLayersOf(const DocumentData& d)
{
    std::vector<const TextLayer*> out;
    // Visits groups in place, depth first, so the texts of a saved and of a reopened document come
    // in the same order and can be compared by index. The pointers belong to the document and are
    // valid only as long as it is.
    std::function<void(const LayerGroup&)> walk = [&](const LayerGroup& g) {
        for (const shared_ptr<Layer>& c : g.Children()) {
            if (const auto* t = qobject_cast<const TextLayer*>(c.get()))
                out.push_back(t);
            if (const auto* inner = qobject_cast<const LayerGroup*>(c.get()))
                walk(*inner);
        }
    };
    if (d.Root())
        walk(*d.Root());
    return out;
}

} // namespace

// Text layers of PSD files made outside our writers (the PSD fuzz corpus'
// seeds with type layers), with anti-aliasing as stored and turned off:
// saved as .nuvel, PSD and PSB and reopened, each text draws the pixels it
// drew when it was read.
TEST(DocumentPropertyTable, OutsideTextsDrawTheSameInEveryFormat)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString extension[] = {QStringLiteral("nuvel"), QStringLiteral("psd"), QStringLiteral("psb")};
    for (const char* name : {"seed-pt-text-layer.psd", "seed-pt-text-style.psd"}) {
        for (const bool antialias : {true, false}) {
            SCOPED_TRACE(std::string(name) + (antialias ? " as stored" : " without anti-aliasing"));
            std::string error;
            // Read again for each of the two settings, so the texts changed for the second one do
            // not influence the first.
            shared_ptr<DocumentData> doc =
                reopen(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/psd/fuzz/corpus/") + name, error);
            ASSERT_TRUE(doc) << error;
            std::vector<const TextLayer*> texts = textLayersOf(*doc);
            // A file in which no text layer is recognised would otherwise pass without comparing
            // anything.
            ASSERT_FALSE(texts.empty());
            if (!antialias)
                for (const TextLayer* t : texts) {
                    TextLayer* w = const_cast<TextLayer*>(t);
                    TextLayer::HolderPtr& holder = w->rwDataHolder();
                    // Called before h is taken, so that h refers to the holder that the layer
                    // keeps and changing it affects this layer alone.
                    holder.exclusiveData();
                    TextLayer::sDataHolder& h = *holder.data();
                    h.antialias = false;
                    // The flag is carried to the runs first and the raster drawn after that. What
                    // this draws is the picture the reopened files are measured against.
                    h.UpdateAntialias();
                    h.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), doc->Size(),
                                        QAbstractTextDocumentLayout::PaintContext());
                }
            for (int f = 0; f < 3; ++f) {
                SCOPED_TRACE(kFormatNames[f]);
                const QString path = dir->filePath(QStringLiteral("outside.") + extension[f]);
                LostFeaturesFlags lost;
                // No merged image is passed, as this test compares the drawing of our own reader
                // with itself and does not ask psd-tools.
                ASSERT_TRUE(saveDocument(doc, path, lost, error)) << error;
                const shared_ptr<DocumentData> back = reopen(path, error);
                ASSERT_TRUE(back) << error;
                const std::vector<const TextLayer*> again = textLayersOf(*back);
                // Must hold before the loop, which uses one index for both lists.
                ASSERT_EQ(again.size(), texts.size());
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    const int difference = largestDifference(textCanvas(*doc, *texts[i]), textCanvas(*back, *again[i]));
                    std::printf("outside text pixels: %s %s %s: %d\n", name, antialias ? "aa" : "no-aa",
                                kFormatNames[f], difference);
                    // No tolerance here: each pixel must be the same. Canvases of different sizes
                    // give -1 and fail as well.
                    EXPECT_EQ(difference, 0) << texts[i]->Name().toStdString();
                    // For the files as stored this also states that their texts are read with
                    // anti-aliasing turned on.
                    EXPECT_EQ(again[i]->DataHolder()->antialias, antialias);
                }
                // The same file name is used again for the next setting and the next file, so what
                // was written is removed first.
                QFile::remove(path);
            }
        }
    }
}
