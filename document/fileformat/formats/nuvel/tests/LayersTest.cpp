// Layer records and the layer tree: documents with nested groups, raster
// and adjustment layers, masks, blend settings, Blend If ranges and effects
// are written and rebuilt; damaged layer blocks give clear errors.

#include "NuvelTestSupport.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/AdjustLayer.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/LayerCombinerFilter.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/VectorLayer.h"
#include "document/effects/DropShadow.h"
#include "document/effects/Emboss.h"
#include "document/effects/OuterGlow.h"

#include <cmath>
#include <limits>
#include <cstring>
#include <functional>
#include <map>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::DataStorage;

namespace {

// Size of the built documents and of the empty ones they are loaded into. Layers and masks may be
// smaller or reach outside it.
const ISize DocSizeForLayers(96, 80);

// Copies all samples of a channel into one tightly packed block, so that two channels compare as
// plain byte vectors. A 96 x 80 channel of 8 bits gives 7680 bytes. The result does not carry
// width or height (a 4 x 2 and a 2 x 4 channel give the same length), so callers compare the sizes
// beside it.
std::vector<unsigned char> SamplesOfLayerChannel(const DataChannel& c)
{
    std::vector<unsigned char> out(size_t(c.width()) * size_t(c.height()) * size_t(c.elementSize()));
    getData(c, c.rect(), out.data(), unsigned(c.width() * c.elementSize()));
    return out;
}

// An 8-bit RGB plane with alpha whose channels differ from each other: red fills the left half,
// alpha the whole, green a small off-centre block, and blue is not written. A channel read into
// its neighbour, or a shifted row, then shows in the comparison.
PlanePtr PlaneForLayers(const ISize& size, uint8_t red, uint8_t alpha)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, size,
        PixelPlane::ProfilePtr()));
    // Integer division: a plane 3 wide gets one column of red.
    plane.data()->channelWriteOnly(chRed)->fillRect(IRect(0, 0, size.width / 2, size.height), &red);
    plane.data()->channelWriteOnly(chAlpha)->fillRect(IRect(size), &alpha);
    const uint8_t green = 77;
    // This rectangle reaches past the 3 x 2 and 4 x 4 planes some tests ask for, so the helper
    // counts on fillRect to cut it to the channel.
    plane.data()->channelWriteOnly(chGreen)->fillRect(IRect(1, 2, 5, 9), &green);
    return plane;
}

// An 8-bit mask filled except for margins of 2, 3, 1 and 4 samples at the left, top, right and
// bottom. The margins all differ, so a shifted or mirrored mask does not compare equal. At 20 x 20
// the fill covers columns 2 to 18 and rows 3 to 15; at 4 x 4 the rectangle is empty, as its bottom
// 0 lies above its top 3.
ChannelPtr MaskForLayers(const ISize& size, uint8_t value)
{
    ChannelPtr mask(new DataChannel(size, ChannelType_u8));
    mask.data()->fillRect(IRect(2, 3, size.width - 1, size.height - 4), &value);
    return mask;
}

// Makes a new combiner for each layer, so no two layers of a document share one.
void SetBlendOfLayer(Layer& layer, LayerCombiner::eMode mode, float opacity)
{
    shared_ptr<LayerCombiner> c(new LayerCombiner());
    c->SetMode(mode);
    c->SetOpacityCoeff(opacity);
    layer.SetCombiner(c);
}

// The distance tells two shadows on the same layer apart, which makes a swapped effect order
// visible.
shared_ptr<LayerEffect> ShadowForLayers(int distance)
{
    shared_ptr<DropShadow> e(new DropShadow());
    e->rwParams().distance = distance;
    e->rwParams().size = 6;
    return e;
}

// Adds the layers under parentId in the given order (first = top of the
// group's children list).
void AddInOrderForLayers(DocumentData& doc, unsigned parentId, std::vector<shared_ptr<Layer>> layers)
{
    // Each layer is put in front of those already there, so the list is walked backwards: for { A,
    // B, C } the calls add C, B, A and the children end up as A, B, C. The ids follow the order of
    // adding, so the last one in the list gets the lowest. A failed ASSERT here leaves only this
    // helper, and the test goes on.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        ASSERT_NE(doc.internalAddLayer(*it, parentId, 0, imBefore), 0u);
}

// Used both for building and as the target of a load, so the two sides agree in channel type and
// size, which the layer group block is not asked to supply.
shared_ptr<DocumentData> EmptyDocForLayers()
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(DocSizeForLayers);
    return doc;
}

// A document with every stored kind and setting.
shared_ptr<DocumentData> RichDocForLayers(ActiveLayers& active)
{
    // The tree, top first: Paint, Outer (Invert, Inner (Deep, Empty-named)), Back. The layers are
    // set up first and joined at the end, because a parent must be in the document before its id
    // can be used for its children.
    shared_ptr<DocumentData> doc = EmptyDocForLayers();

    shared_ptr<RasterLayer> back(new RasterLayer());
    back->SetName(QStringLiteral("Back"));
    back->SetPlane(PlaneForLayers(DocSizeForLayers, 200, 255));
    SetBlendOfLayer(*back, LayerCombiner::Normal, 1.0f);

    shared_ptr<RasterLayer> paint(new RasterLayer());
    paint->SetName(QStringLiteral("Paint \u00e9t\u00e9"));
    paint->SetPlane(PlaneForLayers(ISize(40, 30), 90, 180));
    // Puts the 40 x 30 plane at columns -7 to 32, partly outside the document. The mask below has
    // a size and an offset of its own, so a reader that mixes up the two offsets or sizes is
    // caught.
    paint->SetOffset(IPoint(-7, 12));
    paint->SetMask(MaskForLayers(ISize(50, 44), 128));
    paint->SetMaskOffset(IPoint(3, -4));
    paint->SetCommonVisible(false);
    paint->SetLayerLocks(LayerLocks(llPixels | llTransparency));
    SetBlendOfLayer(*paint, LayerCombiner::Multiply, 0.6f);
    FilterPtr filter(new LayerCombinerFilter());
    // One threshold changed on each side is enough to make the filter differ from the identity; an
    // identity filter would not come back from a load, see
    // BlendIfMakesAFilterOnlyWhenNotTheIdentity.
    filter.data()->thisLayer.minHigh = 30;
    filter.data()->underLayer.maxLow = 200;
    paint->SetCombinerFilter(filter);
    // Two effects of one kind with another between them: keeping only one per kind, or sorting by
    // kind, would break the comparison, which goes by index.
    paint->AddEffect(ShadowForLayers(12), -1);
    paint->AddEffect(shared_ptr<LayerEffect>(new Emboss()), -1);
    paint->AddEffect(ShadowForLayers(3), -1);

    shared_ptr<LayerGroup> outer(new LayerGroup());
    outer->SetName(QStringLiteral("Outer"));
    outer->SetMask(MaskForLayers(DocSizeForLayers, 40));
    outer->AddEffect(shared_ptr<LayerEffect>(new OuterGlow()), -1);
    SetBlendOfLayer(*outer, LayerCombiner::Screen, 0.5f);

    shared_ptr<AdjustLayer> invert(new AdjustLayer());
    invert->SetName(QStringLiteral("Invert"));
    invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert()));
    invert->SetMask(MaskForLayers(ISize(20, 20), 255));
    SetBlendOfLayer(*invert, LayerCombiner::Difference, 0.75f);

    shared_ptr<LayerGroup> inner(new LayerGroup()); // no combiner: Pass Through
    inner->SetName(QStringLiteral("Inner"));
    shared_ptr<RasterLayer> deep(new RasterLayer());
    deep->SetName(QStringLiteral("Deep"));
    deep->SetPlane(PlaneForLayers(ISize(16, 16), 10, 255));
    deep->SetOffset(IPoint(70, 60));
    SetBlendOfLayer(*deep, LayerCombiner::ColorDodge, 0.2f);
    shared_ptr<RasterLayer> empty(new RasterLayer());
    // A null name. QString compares null and empty as equal, so it does not matter which of the
    // two a load gives back.
    empty->SetName(QString());
    empty->SetPlane(PlaneForLayers(ISize(3, 2), 1, 2));
    SetBlendOfLayer(*empty, LayerCombiner::Dissolve, 1.0f);

    AddInOrderForLayers(*doc, 0, { paint, outer, back });
    // Ids exist only once a layer has been added, so the group's id is taken from its place in the
    // list above: index 1 is Outer. Changing the order of that list means changing this index, and
    // the same goes for Inner below.
    const unsigned outerId = doc->Root()->Children()[1]->Id();
    AddInOrderForLayers(*doc, outerId, { invert, inner });
    const unsigned innerId = static_cast<const LayerGroup*>(doc->GetLayer(outerId).get())->Children()[1]->Id();
    AddInOrderForLayers(*doc, innerId, { deep, empty });
    // Deep comes before Paint, as a load meets them: children are stored last to first, so
    // everything inside Outer is read before Paint, the top layer.
    active.layers = { static_cast<const LayerGroup*>(doc->GetLayer(innerId).get())->Children()[0]->Id(),
        doc->Root()->Children()[0]->Id() };
    return doc;
}

// The visitor walks the document from its root and builds a tree of layer records, taking the
// active layers from the list; WriteLayer then writes that tree as the one block of the body.
// Nothing else of the document is stored, so size and channel type do not travel with the bytes.
QByteArray SaveLayersDoc(const DocumentData& doc, const ActiveLayers& active)
{
    return WriteBody([&](NuvelFileStruct& f) {
        NuvelLayerVisitor visitor(active);
        doc.Root()->Accept(&visitor);
        return Entries { { TAG_LAYER_GROUP, f.WriteLayer(visitor.Root()) } };
    });
}

// Reads the root group's block into a fresh document and fills the list of active layers. A
// refusal leaves this function as an exception, which tests of damaged input catch around it, and
// the half-filled document is dropped with it.
shared_ptr<DocumentData> LoadLayersDoc(const QByteArray& bytes, ActiveLayers& active)
{
    shared_ptr<DocumentData> doc = EmptyDocForLayers();
    Body body(bytes);
    body.child(TAG_LAYER_GROUP)->ReadLayerGroup(*body.dump, *doc, active, 0, nullptr);
    return doc;
}

// Compares a built layer with the loaded one and goes down into groups. The sides are not
// interchangeable: a is what was saved, b what came back, and some checks ask of b what a may
// lack, such as a combiner. A failed ASSERT ends the comparison of this layer only; the caller
// carries on with the next sibling.
void ExpectSameLayerTree(const Layer& a, const Layer& b)
{
    // Traces nest with the recursion, so a failure deep in the tree prints the names of the groups
    // around it.
    SCOPED_TRACE(a.Name().toStdString());
    ASSERT_EQ(a.LayerType(), b.LayerType());
    EXPECT_EQ(a.Name(), b.Name());
    // Only these three state bits are compared; a difference in another bit of the state is let
    // through on purpose of this mask.
    const uint32_t kept = lsVisible | lsMaskLinked | lsEffectsDisabled;
    EXPECT_EQ(uint32_t(a.State()) & kept, uint32_t(b.State()) & kept);
    EXPECT_EQ(uint32_t(a.Locks()), uint32_t(b.Locks()));
    EXPECT_EQ(a.Offset(), b.Offset());
    EXPECT_EQ(a.MaskOffset(), b.MaskOffset());
    EXPECT_TRUE(a.BlendChannels() == b.BlendChannels());
    // A loaded layer has a combiner even if the saved one had none, because the header stores a
    // mode and an opacity in any case.
    ASSERT_TRUE(b.Combiner());
    if (a.Combiner()) {
        EXPECT_EQ(a.Combiner()->Mode(), b.Combiner()->Mode());
        EXPECT_FLOAT_EQ(a.Combiner()->OpacityCoeff(), b.Combiner()->OpacityCoeff());
    } else {
        // The mode a missing combiner turns into: Inner, a group without one, comes back as Pass
        // Through, and a layer of another kind as Normal.
        EXPECT_EQ(b.Combiner()->Mode(), a.LayerType() == ltGroup ? LayerCombiner::PassThrough : LayerCombiner::Normal);
    }
    // Presence is compared with ASSERT before the contents, since the next lines dereference both
    // sides.
    ASSERT_EQ(bool(a.CombinerFilter()), bool(b.CombinerFilter()));
    if (a.CombinerFilter()) {
        EXPECT_TRUE(a.CombinerFilter()->IsEqualParameters(b.CombinerFilter().get()));
    }
    ASSERT_EQ(bool(a.Mask()), bool(b.Mask()));
    if (a.Mask()) {
        EXPECT_EQ(a.Mask()->size(), b.Mask()->size());
        EXPECT_EQ(SamplesOfLayerChannel(*a.Mask()), SamplesOfLayerChannel(*b.Mask()));
        // Beyond equal samples, the loaded mask must also be able to give a thumbnail; the same is
        // asked of raster layers below.
        QImage thumbnail;
        EXPECT_TRUE(b.GetThumbnail(thumbnail, true, 256));
    }
    // No adjustment layer compared through this function carries effects, so the loaded one must
    // have none either. Effects stored on adjustment layers are checked with hand-made records in
    // AdjustmentsEffectsAndTheRootAsStored.
    const bool effectsKept = a.LayerType() != ltAdjust;
    if (effectsKept) {
        ASSERT_EQ(a.Effects().size(), b.Effects().size());
        for (size_t i = 0; i < a.Effects().size(); ++i) {
            EXPECT_TRUE(a.Effects()[i]->IsEqualParameters(b.Effects()[i].get()));
            EXPECT_EQ(a.Effects()[i]->IsDisabled(), b.Effects()[i]->IsDisabled());
        }
    } else {
        EXPECT_TRUE(b.Effects().empty());
    }
    switch (a.LayerType()) {
    case ltRaster: {
        // Both planes are dereferenced unchecked, so a raster layer given to this function needs
        // pixels. That is why the tests set a plane even where the pixels do not matter.
        const PixelPlane& pa = *static_cast<const RasterLayer&>(a).Plane();
        const PixelPlane& pb = *static_cast<const RasterLayer&>(b).Plane();
        ASSERT_EQ(pa.size(), pb.size());
        for (Channel c : pa.channelSet(cfAll))
            EXPECT_EQ(SamplesOfLayerChannel(*pa.channelReadOnly(c)), SamplesOfLayerChannel(*pb.channelReadOnly(c)));
        QImage thumbnail;
        EXPECT_TRUE(b.GetThumbnail(thumbnail, false, 256));
        break;
    }
    case ltAdjust: {
        const auto& ja = static_cast<const AdjustLayer&>(a).GetAdjustment();
        const auto& jb = static_cast<const AdjustLayer&>(b).GetAdjustment();
        // An adjustment layer may have no adjustment; then both sides must lack it. Otherwise the
        // kind is compared, not its settings.
        ASSERT_EQ(bool(ja), bool(jb));
        if (ja) {
            EXPECT_EQ(ja->Type(), jb->Type());
        }
        break;
    }
    case ltGroup: {
        const auto& ca = static_cast<const LayerGroup&>(a).Children();
        const auto& cb = static_cast<const LayerGroup&>(b).Children();
        ASSERT_EQ(ca.size(), cb.size());
        for (size_t i = 0; i < ca.size(); ++i)
            ExpectSameLayerTree(*ca[i], *cb[i]);
        break;
    }
    default: break;
    }
}

// Begins at the root's children and leaves out the root itself, whose name and mask a load does
// not restore.
void ExpectSameDocTree(const DocumentData& a, const DocumentData& b)
{
    const auto& ca = a.Root()->Children();
    const auto& cb = b.Root()->Children();
    ASSERT_EQ(ca.size(), cb.size());
    for (size_t i = 0; i < ca.size(); ++i)
        ExpectSameLayerTree(*ca[i], *cb[i]);
}

// Ids change on loading, so active layers are compared by name. An id the document does not know
// gives "?", which fails the comparison instead of dereferencing null.
QStringList NamesOfIds(const DocumentData& doc, const std::vector<unsigned>& ids)
{
    QStringList names;
    for (unsigned id : ids)
        names << (doc.GetLayer(id) ? doc.GetLayer(id)->Name() : QStringLiteral("?"));
    return names;
}

// A document body whose root group record is made by hand.
QByteArray SaveRecordTree(const PNuvelLayerStruct& root)
{
    // Goes around the document and the visitor, so records can be written that a document would
    // not produce, such as an unknown tag or a 16-bit mask.
    return WriteBody([&](NuvelFileStruct& f) { return Entries { { TAG_LAYER_GROUP, f.WriteLayer(root) } }; });
}

// A new PNuvelLayerStruct already owns a record with default settings, so it can be filled at
// once. Raster records also get a small plane; a test that wants one without pixels has to clear
// it.
PNuvelLayerStruct RecordForLayers(unsigned tag, unsigned id, const QString& name = QStringLiteral("r"))
{
    PNuvelLayerStruct r;
    r->tag = tag;
    r->id = id;
    r->name = name;
    if (tag == TAG_RASTER_LAYER)
        r->plane = PlaneForLayers(ISize(4, 4), 1, 255);
    return r;
}

} // namespace

TEST(NuvelLayers, TreeRoundTripsWithGroupsMasksBlendSettingsAndEffects)
{
    ActiveLayers active;
    shared_ptr<DocumentData> doc = RichDocForLayers(active);
    const QByteArray bytes = SaveLayersDoc(*doc, active);
    // A separate list for the load: the ids saved above belong to the first document and would
    // name other layers, or none, in the loaded one.
    ActiveLayers activeBack;
    shared_ptr<DocumentData> back = LoadLayersDoc(bytes, activeBack);
    ExpectSameDocTree(*doc, *back);
    // Active layers come back under their new ids (in reading order).
    EXPECT_EQ(NamesOfIds(*back, activeBack.layers),
        (QStringList { QStringLiteral("Deep"), QStringLiteral("Paint \u00e9t\u00e9") }));
}

TEST(NuvelLayers, SavesAreByteStable)
{
    ActiveLayers active;
    shared_ptr<DocumentData> doc = RichDocForLayers(active);
    const QByteArray first = SaveLayersDoc(*doc, active);
    EXPECT_EQ(SaveLayersDoc(*doc, active), first);
    // Ids are handed out anew on reading; from then on a load and a save
    // give the same bytes.
    ActiveLayers a1, a2;
    shared_ptr<DocumentData> once = LoadLayersDoc(first, a1);
    // Compared with the next save and not with the first one. In the built document Paint got its
    // id before Invert and Inner were added, but a load reaches it after them, so the ids stored
    // in the two files need not agree.
    const QByteArray second = SaveLayersDoc(*once, a1);
    shared_ptr<DocumentData> twice = LoadLayersDoc(second, a2);
    EXPECT_EQ(SaveLayersDoc(*twice, a2), second);
}

TEST(NuvelLayers, ChildrenAreWrittenLastToFirstAndReadBackInOrder)
{
    shared_ptr<DocumentData> doc = EmptyDocForLayers();
    std::vector<shared_ptr<Layer>> layers;
    for (const char* name : { "A", "B", "C" }) {
        shared_ptr<AdjustLayer> l(new AdjustLayer());
        l->SetName(QString::fromLatin1(name));
        layers.push_back(l);
    }
    AddInOrderForLayers(*doc, 0, layers);
    // The braces are needed: with round brackets around ActiveLayers() the line would declare a
    // function instead of a visitor.
    NuvelLayerVisitor visitor{ ActiveLayers() };
    doc->Root()->Accept(&visitor);
    QStringList written;
    for (const PNuvelLayerStruct& r : visitor.Root()->children)
        written << r->name;
    EXPECT_EQ(written, (QStringList { "C", "B", "A" }));
    ActiveLayers active;
    shared_ptr<DocumentData> back = LoadLayersDoc(SaveLayersDoc(*doc, ActiveLayers()), active);
    QStringList read;
    for (const auto& l : back->Root()->Children())
        read << l->Name() + QString::number(l->Id());
    // Ids in reading order: C first.
    EXPECT_EQ(read, (QStringList { "A3", "B2", "C1" }));
}

TEST(NuvelLayers, EveryBlendModeRoundTrips)
{
    const LayerCombiner::eMode modes[] = { LayerCombiner::Normal, LayerCombiner::Dissolve, LayerCombiner::Darken,
        LayerCombiner::Multiply, LayerCombiner::ColorBurn, LayerCombiner::Lighten, LayerCombiner::Screen,
        LayerCombiner::ColorDodge, LayerCombiner::LinearDodge, LayerCombiner::Overlay, LayerCombiner::SoftLight,
        LayerCombiner::HardLight, LayerCombiner::Difference, LayerCombiner::Exclusion, LayerCombiner::Subtract,
        LayerCombiner::Divide, LayerCombiner::PassThrough };
    shared_ptr<DocumentData> doc = EmptyDocForLayers();
    std::vector<shared_ptr<Layer>> layers;
    // Each layer gets its own opacity. Seventeen modes in steps of 0.05 end at about 0.85, so none
    // reaches 1, where a clamp could hide a mistake.
    float opacity = 0.05f;
    for (LayerCombiner::eMode mode : modes) {
        // The cast gives both branches of the conditional a common type, Layer*. Pass Through is
        // put on a group, the other modes on raster layers.
        shared_ptr<Layer> l(mode == LayerCombiner::PassThrough ? static_cast<Layer*>(new LayerGroup())
                                                                : new RasterLayer());
        if (l->LayerType() == ltRaster)
            static_cast<RasterLayer*>(l.get())->SetPlane(PlaneForLayers(ISize(5, 5), 3, 255));
        // The mode's number as the name makes the trace of a failure say which mode it was.
        l->SetName(QString::number(int(mode)));
        SetBlendOfLayer(*l, mode, opacity);
        opacity += 0.05f;
        layers.push_back(l);
    }
    AddInOrderForLayers(*doc, 0, layers);
    ActiveLayers active;
    shared_ptr<DocumentData> back = LoadLayersDoc(SaveLayersDoc(*doc, ActiveLayers()), active);
    ExpectSameDocTree(*doc, *back);
}

TEST(NuvelLayers, HeaderBytesAndValuesAsStored)
{
    // An empty root group: the 51-byte header and the empty directory.
    {
        Writer w;
        PNuvelLayerStruct root;
        root->tag = TAG_LAYER_GROUP;
        // The header takes 49 bytes plus the name in UTF-16 with its closing zero: 49 + 2 = 51 for
        // an empty name. With the 8 bytes of the empty directory that makes 59, which is what
        // WriteLayer returns.
        EXPECT_EQ(w.file->WriteLayer(root), 59);
        const QByteArray b = w.take();
        ASSERT_EQ(b.size(), 59);
        EXPECT_EQ(b.right(8).toHex(), QByteArray("0000000004000000"));
    }
    // A name of 7 characters: 49 + 16 bytes.
    PNuvelLayerStruct r = RecordForLayers(TAG_ADJUST_LAYER, 4, QStringLiteral("Seven!!"));
    r->blendMode = 7;
    // Out of the range 0 to 1 on purpose: the header keeps the value as it is, and only
    // ApplyLayerHeader brings it down to 1.
    r->opacity = 1.5f;
    // A negative value and the largest one accepted, see HeaderFieldsAtTheirBounds.
    r->offset = IPoint(-3, 1 << 30);
    r->state = 0x15;
    r->locks = 0x12;
    // Eight different bytes, so each threshold can be traced to its place: further down minHigh of
    // this layer is the second byte, 2, and maxHigh of the underlying one the last, 8.
    std::memcpy(r->blendIf, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    r->active = true;
    {
        Writer w;
        EXPECT_EQ(w.file->WriteLayerHeader(r), 65);
    }
    Writer w;
    w.file->WriteLayerHeader(r);
    Reader rd(w.take());
    const PNuvelLayerStruct h = rd.whole()->ReadLayerHeader();
    EXPECT_EQ(h->id, 4u);
    EXPECT_EQ(h->name, QStringLiteral("Seven!!"));
    EXPECT_EQ(h->blendMode, 7u);
    EXPECT_FLOAT_EQ(h->opacity, 1.5f);
    EXPECT_EQ(h->offset, IPoint(-3, 1 << 30));
    EXPECT_EQ(h->state, 0x15u);
    EXPECT_EQ(h->locks, 0x12u);
    EXPECT_EQ(std::memcmp(h->blendIf, r->blendIf, 8), 0);
    EXPECT_TRUE(h->active);

    // On a layer: opacity clamped, the mode code handed on.
    RasterLayer layer;
    // The second half of a load: the header that was read is turned into the layer's own settings.
    // Here the mode is passed on as a plain number and the Blend If bytes become a combiner
    // filter.
    BlockFileStruct::ApplyLayerHeader(&layer, h);
    EXPECT_FLOAT_EQ(layer.Combiner()->OpacityCoeff(), 1.0f);
    EXPECT_EQ(int(layer.Combiner()->Mode()), 7);
    ASSERT_TRUE(layer.CombinerFilter());
    EXPECT_EQ(layer.CombinerFilter()->thisLayer.minHigh, 2);
    EXPECT_EQ(layer.CombinerFilter()->underLayer.maxHigh, 8);
}

// Every checked field of the common layer header exactly at its bound and
// just beyond it (and the fields read as stored beside their bounds), each of a pair on its own (the other fields distinct, so
// that a value read into its neighbour shows), through the header reader.
TEST(NuvelLayers, HeaderFieldsAtTheirBounds)
{
    // Offsets are accepted from -2^30 to 2^30, both included. One step beyond still fits a 32-bit
    // int, so far + 1 and -far - 1 do not overflow.
    const int far = 1 << 30;
    // Header of a layer named "r": id 0, name 4, state 8, locks 12, offset
    // 16 and 20, mask offset 24 and 28, channels 32, mode 36, opacity 40,
    // Blend If 44, active 52.
    const struct Row {
        const char* what;
        std::function<void(NuvelLayerStruct&)> set;
        // Byte offset in the written header, or -1 for no patch.
        int patchAt;
        unsigned patch;
        bool refused;
        // Null for refused rows, where there is no header to look at.
        std::function<bool(const NuvelLayerStruct&)> read;
    } rows[] = {
        { "offset x 2^30", [&](NuvelLayerStruct& r) { r.offset.x = far; }, -1, 0, false,
            [&](const NuvelLayerStruct& h) { return h.offset == IPoint(far, 2) && h.maskOffset == IPoint(3, 4); } },
        { "offset x 2^30 + 1", [&](NuvelLayerStruct& r) { r.offset.x = far + 1; }, -1, 0, true, nullptr },
        { "offset x -2^30", [&](NuvelLayerStruct& r) { r.offset.x = -far; }, -1, 0, false,
            [&](const NuvelLayerStruct& h) { return h.offset == IPoint(-far, 2); } },
        { "offset x -2^30 - 1", [&](NuvelLayerStruct& r) { r.offset.x = -far - 1; }, -1, 0, true, nullptr },
        { "offset y 2^30", [&](NuvelLayerStruct& r) { r.offset.y = far; }, -1, 0, false,
            [&](const NuvelLayerStruct& h) { return h.offset == IPoint(1, far) && h.maskOffset == IPoint(3, 4); } },
        { "offset y 2^30 + 1", [&](NuvelLayerStruct& r) { r.offset.y = far + 1; }, -1, 0, true, nullptr },
        { "offset y -2^30", [&](NuvelLayerStruct& r) { r.offset.y = -far; }, -1, 0, false,
            [&](const NuvelLayerStruct& h) { return h.offset == IPoint(1, -far); } },
        { "offset y -2^30 - 1", [&](NuvelLayerStruct& r) { r.offset.y = -far - 1; }, -1, 0, true, nullptr },
        { "mask offset x 2^30", [&](NuvelLayerStruct& r) { r.maskOffset.x = far; }, -1, 0, false,
            [&](const NuvelLayerStruct& h) { return h.offset == IPoint(1, 2) && h.maskOffset == IPoint(far, 4); } },
        { "mask offset x 2^30 + 1", [&](NuvelLayerStruct& r) { r.maskOffset.x = far + 1; }, -1, 0, true, nullptr },
        { "mask offset x -2^30 - 1", [&](NuvelLayerStruct& r) { r.maskOffset.x = -far - 1; }, -1, 0, true,
            nullptr },
        { "mask offset y -2^30", [&](NuvelLayerStruct& r) { r.maskOffset.y = -far; }, -1, 0, false,
            [&](const NuvelLayerStruct& h) { return h.offset == IPoint(1, 2) && h.maskOffset == IPoint(3, -far); } },
        { "mask offset y 2^30 + 1", [&](NuvelLayerStruct& r) { r.maskOffset.y = far + 1; }, -1, 0, true, nullptr },
        { "mask offset y -2^30 - 1", [&](NuvelLayerStruct& r) { r.maskOffset.y = -far - 1; }, -1, 0, true,
            nullptr },
        { "every state bit", [](NuvelLayerStruct& r) { r.state = 0x7F; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.state == 0x7Fu; } },
        // state and lock words as stored, any blend mode, an opacity below
        // 0 (held to 0 by the combiner)
        { "the state bit beyond", [](NuvelLayerStruct& r) { r.state = 0x80; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.state == 0x80u && h.locks == 0u; } },
        { "every state word bit", [](NuvelLayerStruct& r) { r.state = 0xFFFFFFFFu; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.state == 0xFFFFFFFFu && h.offset == IPoint(1, 2); } },
        { "every lock bit", [](NuvelLayerStruct& r) { r.locks = 0x17; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.locks == 0x17u && h.state == 5u; } },
        { "the lock bit between", [](NuvelLayerStruct& r) { r.locks = 0x08; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.locks == 0x08u && h.state == 5u; } },
        { "the lock bit beyond", [](NuvelLayerStruct& r) { r.locks = 0x20; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.locks == 0x20u && h.state == 5u; } },
        { "the last channel", nullptr, 32, 1u << 24, false,
            [](const NuvelLayerStruct& h) { return h.blendChannels.count() == 1 && h.blendChannels.has(24); } },
        // channel ids beyond the last and flag bytes beyond 1 read as the
        // layer takes them
        { "a channel beyond the last", nullptr, 32, 1u << 25, false,
            [](const NuvelLayerStruct& h) { return h.blendChannels.count() == 0 && h.blendMode == 2u; } },
        { "the last channel and every bit beyond", nullptr, 32, 0xFF000000u, false,
            [](const NuvelLayerStruct& h) { return h.blendChannels.count() == 1 && h.blendChannels.has(24); } },
        { "blend mode 99", [](NuvelLayerStruct& r) { r.blendMode = 99; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.blendMode == 99u; } },
        { "blend mode 100", [](NuvelLayerStruct& r) { r.blendMode = 100; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.blendMode == 100u && h.opacity == 1.f; } },
        { "blend mode 2^32 - 1", [](NuvelLayerStruct& r) { r.blendMode = 0xFFFFFFFFu; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.blendMode == 0xFFFFFFFFu && h.opacity == 1.f; } },
        { "opacity 0", [](NuvelLayerStruct& r) { r.opacity = 0.f; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.opacity == 0.f; } },
        { "opacity just below 0", [](NuvelLayerStruct& r) { r.opacity = std::nextafter(0.f, -1.f); }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.opacity < 0.f && !h.active; } },
        { "opacity -2", [](NuvelLayerStruct& r) { r.opacity = -2.f; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.opacity == -2.f; } },
        { "opacity infinite", [](NuvelLayerStruct& r) { r.opacity = std::numeric_limits<float>::infinity(); },
            -1, 0, true, nullptr },
        { "opacity the largest float", [](NuvelLayerStruct& r) { r.opacity = std::numeric_limits<float>::max(); },
            -1, 0, false, [](const NuvelLayerStruct& h) { return h.opacity == std::numeric_limits<float>::max(); } },
        { "active 0", [](NuvelLayerStruct& r) { r.active = false; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return !h.active; } },
        { "active 1", [](NuvelLayerStruct& r) { r.active = true; }, -1, 0, false,
            [](const NuvelLayerStruct& h) { return h.active; } },
        { "active 2", nullptr, 52, 2, false, [](const NuvelLayerStruct& h) { return h.active; } },
        { "active 255", nullptr, 52, 255, false, [](const NuvelLayerStruct& h) { return h.active; } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PNuvelLayerStruct r = RecordForLayers(TAG_ADJUST_LAYER, 9);
        // Different small values in neighbouring fields: with x set to 2^30, finding offset (2^30,
        // 2) and mask offset (3, 4) shows that nothing slipped into the next field.
        r->offset = IPoint(1, 2);
        r->maskOffset = IPoint(3, 4);
        r->state = 5;
        r->active = false;
        if (row.set)
            row.set(*r);
        Writer w;
        // 49 + 4 bytes for the name "r". The offsets in the table hold only for this length; a
        // longer name would move all fields behind it.
        ASSERT_EQ(w.file->WriteLayerHeader(r), 53);
        QByteArray bytes = w.take();
        // The active flag is a single byte and the last of the header. Patching it as a 32-bit
        // word, as is done for the other offsets, would make the header three bytes longer.
        if (row.patchAt == 52) {
            bytes[52] = char(row.patch);
        } else if (row.patchAt >= 0) {
            QByteArray value;
            PutU32(value, row.patch);
            bytes.replace(row.patchAt, 4, value);
        }
        Reader rd(bytes);
        PNuvelLayerStruct h;
        // ErrorOf gives the text of the error thrown inside, or an empty string if there was none,
        // so one comparison serves both kinds of row.
        const QString error = ErrorOf([&] { h = rd.whole()->ReadLayerHeader(); });
        EXPECT_EQ(error, row.refused ? QStringLiteral("Damaged file!") : QString());
        // Calling an empty std::function throws, so refused rows must not get to the check below.
        if (!row.refused) {
            EXPECT_TRUE(row.read(*h));
        }
    }
}

TEST(NuvelLayers, BlendIfMakesAFilterOnlyWhenNotTheIdentity)
{
    // Round -1 leaves the default bytes alone and expects no filter. Rounds 0 to 7 change the
    // lowest bit of one byte each, which shows that all eight count in the comparison with the
    // identity.
    for (int byte = -1; byte < 8; ++byte) {
        SCOPED_TRACE(byte);
        PNuvelLayerStruct h;
        if (byte >= 0)
            h->blendIf[byte] ^= 1;
        RasterLayer layer;
        BlockFileStruct::ApplyLayerHeader(&layer, h);
        EXPECT_EQ(bool(layer.CombinerFilter()), byte >= 0);
    }
}

TEST(NuvelLayers, AdjustmentsEffectsAndTheRootAsStored)
{
    // The root gets a name, a blend mode, a mask and the active flag so that the end of the test
    // can show that the name, the mask and the flag are not taken over by the document.
    PNuvelLayerStruct root = RecordForLayers(TAG_LAYER_GROUP, 0, QStringLiteral("root name"));
    root->blendMode = LayerCombiner::Multiply;
    root->mask = MaskForLayers(ISize(4, 4), 9);
    root->active = true;
    PNuvelLayerStruct threshold = RecordForLayers(TAG_ADJUST_LAYER, 3, QStringLiteral("T"));
    threshold->adjustment = shared_ptr<Adjustment>(new Adjustment_Threshold());
    threshold->effects.push_back(ShadowForLayers(5));
    PNuvelLayerStruct invert = RecordForLayers(TAG_ADJUST_LAYER, 4, QStringLiteral("I"));
    invert->adjustment = shared_ptr<Adjustment>(new Adjustment_Invert());
    PNuvelLayerStruct none = RecordForLayers(TAG_ADJUST_LAYER, 5, QStringLiteral("N"));
    root->children = { none, invert, threshold };
    const QByteArray bytes = SaveRecordTree(root);

    // Threshold is stored with its code 7.
    {
        Writer w;
        // Only the adjustment layer's own header is written here, so its code stands in the last
        // four bytes, with nothing behind it.
        w.file->WriteAdjustLayerHeader(threshold);
        const QByteArray b = w.take();
        EXPECT_EQ(b.right(4).toHex(), QByteArray("07000000"));
    }

    ActiveLayers active;
    shared_ptr<DocumentData> back = LoadLayersDoc(bytes, active);
    const auto& children = back->Root()->Children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->Name(), QStringLiteral("T"));
    // What the writer stores reads back: the threshold as a threshold.
    ASSERT_TRUE(static_cast<const AdjustLayer*>(children[0].get())->GetAdjustment());
    EXPECT_EQ(static_cast<const AdjustLayer*>(children[0].get())->GetAdjustment()->Type(), Adjustment::Threshold);
    // Its effect, which the writer stores, reads back with it.
    ASSERT_EQ(children[0]->Effects().size(), 1u);
    EXPECT_TRUE(children[0]->Effects()[0]->IsEqualParameters(threshold->effects[0].get()));
    ASSERT_TRUE(static_cast<const AdjustLayer*>(children[1].get())->GetAdjustment());
    EXPECT_EQ(static_cast<const AdjustLayer*>(children[1].get())->GetAdjustment()->Type(), Adjustment::Invert);
    // A record without an adjustment stays one without: it is neither refused nor given a default
    // kind.
    EXPECT_FALSE(static_cast<const AdjustLayer*>(children[2].get())->GetAdjustment());
    // Of the root's header only its blend channels are applied.
    EXPECT_TRUE(active.layers.empty());
    EXPECT_FALSE(back->Root()->Mask());
    EXPECT_TRUE(back->Root()->Name().isEmpty());
}

TEST(NuvelLayers, VectorLayersLeaveNoTrace)
{
    shared_ptr<DocumentData> doc = EmptyDocForLayers();
    shared_ptr<AdjustLayer> adjust(new AdjustLayer());
    shared_ptr<VectorLayer> vector(new VectorLayer());
    AddInOrderForLayers(*doc, 0, { adjust });
    // The bytes contain the ids, so the adjustment layer has to be added first. With the vector
    // layer added before it, the adjustment layer would have a different id and the two saves
    // would differ.
    const QByteArray without = SaveLayersDoc(*doc, ActiveLayers());
    AddInOrderForLayers(*doc, 0, { vector });
    // The vector layer took id 2; the adjustment layer keeps id 1.
    EXPECT_EQ(SaveLayersDoc(*doc, ActiveLayers()), without);
}

TEST(NuvelLayers, HostileLayerBlocksAreRefused)
{
    const QString damaged = QStringLiteral("Damaged file!");
    // Gives the error text of a load, empty for one that succeeds. The document is thrown away, so
    // cases that look at the result load it themselves.
    auto load = [](const QByteArray& bytes) {
        return ErrorOf([&] {
            ActiveLayers active;
            LoadLayersDoc(bytes, active);
        });
    };
    // Wraps one record in a root group, since a load starts from a group.
    auto rootWith = [](const PNuvelLayerStruct& child) {
        PNuvelLayerStruct root = RecordForLayers(TAG_LAYER_GROUP, 0);
        root->children.push_back(child);
        return SaveRecordTree(root);
    };

    // A raster layer without its pixels is what the writer makes of a layer
    // without pixels: it loads.
    PNuvelLayerStruct noPlane = RecordForLayers(TAG_RASTER_LAYER, 1);
    noPlane->plane = PlanePtr();
    EXPECT_EQ(load(rootWith(noPlane)), QString());

    // Offsets far outside any document.
    for (IPoint bad : { IPoint(0x7FFFFFFF, 0), IPoint(0, -(1 << 30) - 1) }) {
        PNuvelLayerStruct r = RecordForLayers(TAG_RASTER_LAYER, 1);
        r->offset = bad;
        EXPECT_EQ(load(rootWith(r)), damaged);
        PNuvelLayerStruct m = RecordForLayers(TAG_ADJUST_LAYER, 1);
        m->maskOffset = bad;
        EXPECT_EQ(load(rootWith(m)), damaged);
    }

    // A mask that is not 8-bit.
    PNuvelLayerStruct wide = RecordForLayers(TAG_RASTER_LAYER, 1);
    // WriteLayer stores the depth it is given. A document's deep mask is brought to 8 bits
    // earlier, on its way through the visitor (see DeepMasksAreStoredAtEightBits), so such a file
    // can only be made from a record.
    wide->mask = ChannelPtr(new DataChannel(ISize(6, 6), ChannelType_u16));
    EXPECT_EQ(load(rootWith(wide)), damaged);

    // A non-finite opacity.
    PNuvelLayerStruct nan = RecordForLayers(TAG_ADJUST_LAYER, 1);
    // The value is infinity, whatever the variable's name says.
    nan->opacity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(load(rootWith(nan)), damaged);

    // Groups nested deeper than documents allow; a reasonable depth reads.
    // The root group is depth 0: 100 nested groups are the deepest read.
    for (int depth : { 20, 100, 101, 150 }) {
        PNuvelLayerStruct root = RecordForLayers(TAG_LAYER_GROUP, 0);
        // A second handle to the same record, not a copy. Each round hangs a group under the
        // innermost one and moves on to it; the additions show up in root because the handles
        // share their records.
        PNuvelLayerStruct at = root;
        for (int i = 1; i <= depth; ++i) {
            PNuvelLayerStruct g = RecordForLayers(TAG_LAYER_GROUP, unsigned(i));
            at->children.push_back(g);
            at = g;
        }
        // 100 and 101 stand on either side of the limit, 20 is well inside it and 150 well beyond.
        EXPECT_EQ(load(SaveRecordTree(root)), depth <= 100 ? QString() : damaged) << depth;
    }

    // Children of unknown kinds are passed over.
    PNuvelLayerStruct root = RecordForLayers(TAG_LAYER_GROUP, 0);
    // The unknown kind stands first, so the reader has to get past it to reach the layer that is
    // kept.
    root->children = { RecordForLayers(0x800099, 7), RecordForLayers(TAG_ADJUST_LAYER, 8, QStringLiteral("kept")) };
    ActiveLayers active;
    shared_ptr<DocumentData> back = LoadLayersDoc(SaveRecordTree(root), active);
    ASSERT_EQ(back->Root()->Children().size(), 1u);
    EXPECT_EQ(back->Root()->Children()[0]->Name(), QStringLiteral("kept"));
}

TEST(NuvelLayers, DamagedTreesGiveErrorsNeverCrashes)
{
    ActiveLayers active;
    shared_ptr<DocumentData> doc = RichDocForLayers(active);
    const QByteArray bytes = SaveLayersDoc(*doc, active);
    // Either outcome of a load is accepted here, success or FileFormatError. What fails the test
    // is another exception, which is not caught, or a crash.
    auto tryLoad = [](const QByteArray& b) {
        try {
            Body body(b);
            // A fresh document for each attempt, because a load that breaks off may leave layers
            // behind.
            shared_ptr<DocumentData> d = EmptyDocForLayers();
            ActiveLayers a;
            // The damage may have hit the table itself. Going through its entries means that a
            // lost tag just leaves nothing to read.
            for (const auto& e : body.table)
                if (e.tag == TAG_LAYER_GROUP)
                    body.window->OpenChild(e, body.base)->ReadLayerGroup(*body.dump, *d, a, 0, nullptr);
        } catch (const FileFormatError&) {
        }
    };
    // A step of 11 is odd, so the cuts fall at all four positions within a 32-bit field as the
    // loop goes on.
    for (int n = 8; n < bytes.size(); n += 11)
        tryLoad(bytes.left(n));
    // Flipped bytes inside the layer group (the CRC of the directories
    // catches some; headers and records are the rest).
    for (int at = 10; at < bytes.size(); at += 3) {
        QByteArray bad = bytes;
        // XOR with a non-zero value changes the byte whatever it was, and working on a copy keeps
        // the damage to one byte per attempt.
        bad[at] = char(bad[at] ^ 0xA5);
        tryLoad(bad);
    }
}

// A deeper mask (one read from a 16-bit or 32-bit PSD file) is stored at 8
// bits, so that the file reads back instead of being refused.
TEST(NuvelLayers, DeepMasksAreStoredAtEightBits)
{
    // Only the sample matching the type is used; the other is a filler. The wanted values are the
    // full range scaled to 255: 0x8080 is 32896, and 32896 / 257 = 128; for floats 0.2 * 255 = 51.
    struct Case {
        ChannelType type;
        unsigned short u16;
        float f;
        uint8_t want;
    } cases[] = {
        { ChannelType_u16, 0xFFFF, 0.0f, 255 },
        { ChannelType_u16, 0x8080, 0.0f, 128 },
        { ChannelType_float, 0, 1.0f, 255 },
        { ChannelType_float, 0, 0.2f, 51 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.want));
        shared_ptr<DocumentData> doc = EmptyDocForLayers();
        shared_ptr<RasterLayer> layer(new RasterLayer());
        layer->SetName(QStringLiteral("Deep"));
        layer->SetPlane(PlaneForLayers(DocSizeForLayers, 200, 255));
        SetBlendOfLayer(*layer, LayerCombiner::Normal, 1.0f);
        ChannelPtr mask(new DataChannel(DocSizeForLayers, c.type));
        // fillRect takes a pointer to one sample of the channel's own type, so the two types need
        // separate calls.
        if (c.type == ChannelType_u16)
            mask.data()->fillRect(IRect(1, 1, 4, 3), &c.u16);
        else
            mask.data()->fillRect(IRect(1, 1, 4, 3), &c.f);
        layer->SetMask(mask);
        AddInOrderForLayers(*doc, 0, { layer });
        ActiveLayers active;
        const QByteArray bytes = SaveLayersDoc(*doc, active);
        ActiveLayers readActive;
        shared_ptr<DocumentData> back = LoadLayersDoc(bytes, readActive);
        ASSERT_EQ(back->Root()->Children().size(), 1u);
        const ChannelPtr& read = back->Root()->Children()[0]->Mask();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->type(), ChannelType_u8);
        // Start values that match no expected result, so a read that writes nothing fails. The
        // fill covers columns 1 to 3 and rows 1 to 2: the sample at (2, 2) lies inside it, the one
        // at (5, 5) outside.
        uint8_t inside = 0, outside = 1;
        getData(*read, IRect(2, 2, 3, 3), &inside, 1);
        getData(*read, IRect(5, 5, 6, 6), &outside, 1);
        EXPECT_EQ(inside, c.want);
        EXPECT_EQ(outside, 0);
        // The document's own mask is left as it was.
        EXPECT_EQ(layer->Mask()->type(), c.type);
    }
}

// A load reads at most BlockFileStruct::MaxLayers layers, groups counted,
// the root group not: exactly that many load, one more is damage.
TEST(NuvelLayers, ALoadReadsAtMostTheLayerLimit)
{
    // 400 groups of 249 layers each: 100,000 layers of both kinds.
    const unsigned groups = 400, each = 249;
    // 400 * (249 + 1) = 100,000. If the limit changes, this stops the test until the two numbers
    // are chosen anew.
    ASSERT_EQ(groups * (each + 1), BlockFileStruct::MaxLayers);
    // One record stands for all the adjustment layers: the lists hold handles to it, and the
    // writer writes it out for each. The repeated ids in the file do no harm, as a load gives out
    // its own.
    const PNuvelLayerStruct adjust = RecordForLayers(TAG_ADJUST_LAYER, 2);
    for (const unsigned more : { 0u, 1u }) {
        SCOPED_TRACE(more);
        PNuvelLayerStruct root = RecordForLayers(TAG_LAYER_GROUP, 0);
        for (unsigned g = 0; g < groups; ++g) {
            PNuvelLayerStruct group = RecordForLayers(TAG_LAYER_GROUP, 1);
            // The extra layer goes into the first group only, which makes 100,001 in all and
            // leaves the number of groups at 400.
            group->children.assign(each + (g == 0 ? more : 0), adjust);
            root->children.push_back(group);
        }
        ActiveLayers active;
        shared_ptr<DocumentData> back;
        const QString error = ErrorOf([&] { back = LoadLayersDoc(SaveRecordTree(root), active); });
        EXPECT_EQ(error, more == 0 ? QString() : QStringLiteral("Damaged file!"));
        // After a refusal back is still null, because the assignment inside the lambda was not
        // reached.
        if (error.isEmpty()) {
            EXPECT_EQ(back->Root()->Children().size(), size_t(groups));
        }
    }
}
