// Layer and selection edits through a real workspace: the document after
// each edit, undo back to the earlier state bit for bit (structure and
// pixels), redo to the edited state; naming rules; merging against the scene
// graph's own composite; the refusals.
#include "workspace/WorkSpace.h"
#include "workspace/UserCommands.h"

#include "document/LayerCombiner.h"
#include "document/LayerCombinerFilter.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/DropShadow.h"
#include "document/scene/SceneGraph.h"
#include "base/tests/DeathTestChildren.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using Doc = shared_ptr<DocumentData>;

const ISize kEditSize(64, 48);

ChannelSet rgbaEdits()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

// Makes a layer the size of the document that is zero everywhere except in the given area, where
// the four channels hold r, g, b and a. Zero alpha outside lets the layers below show through, so
// overlapping areas matter in the merge tests.
shared_ptr<Layer> rasterEdits(const QString& name, uint8_t r, uint8_t g, uint8_t b, uint8_t a, const IRect& area,
    LayerCombiner::eMode mode = LayerCombiner::Normal)
{
    RasterLayer* layer = new RasterLayer;
    PlanePtr plane(new PixelPlane(rgbaEdits(), -1, kEditSize, PixelPlane::ProfilePtr()));
    const uint8_t values[4] = {r, g, b, a};
    int i = 0;
    // The channel set is walked in the same order as the values array is filled; i moves on once
    // per channel.
    for (DataStorage::Channel c : rgbaEdits()) {
        const uint8_t zero = 0;
        // Clears the whole channel before the area is filled, so every sample that the digests
        // read has a known value.
        plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, kEditSize.width, kEditSize.height), &zero);
        plane.data()->channelReadWrite(c)->fillRect(area, &values[i++]);
    }
    layer->SetPlane(plane);
    layer->SetBlendChannels(rgbaEdits());
    LayerCombiner* combiner = new LayerCombiner;
    combiner->SetMode(mode);
    layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
    layer->SetName(name);
    return shared_ptr<Layer>(layer);
}

// The buffer has room for four bytes per sample, but width * height bytes go into the hash: one
// per sample, which is what the channels made in these tests hold.
void hashChannelEdits(const DataChannel& channel, QCryptographicHash& hash)
{
    const ISize size = channel.size();
    std::vector<uint8_t> row(size_t(size.width) * size_t(size.height) * 4);
    DataStorage::getData(channel, IRect(0, 0, size.width, size.height), row.data(), unsigned(size.width));
    hash.addData(reinterpret_cast<const char*>(row.data()), int(size_t(size.width) * size_t(size.height)));
}

// Feeds a layer, and for a group its children, into the hash. Effects count only by type and
// enabled state, and a combiner filter not at all. Tests that change effect parameters or such a
// filter therefore compare pointers, not digests.
void hashLayerEdits(const Layer& layer, QCryptographicHash& hash)
{
    // Only the lowest three state bits go in. A missing combiner is written as -1, so removing one
    // differs from every real mode.
    hash.addData(QStringLiteral("%1|%2|%3|%4,%5|s%6|l%7|e%8|c%9|b%10;")
                     .arg(layer.Id()).arg(layer.Name()).arg(int(layer.LayerType())).arg(layer.Offset().x)
                     .arg(layer.Offset().y).arg(uint32_t(layer.State()) & 0x7).arg(uint32_t(layer.Locks()))
                     .arg(layer.Effects().size()).arg(layer.Combiner() ? int(layer.Combiner()->Mode()) : -1)
                     .arg(layer.BlendChannels().count()).toUtf8());
    for (const shared_ptr<LayerEffect>& e : layer.Effects())
        hash.addData(QByteArray::number(e->GetLayerEffectType()) + (e->IsDisabled() ? "d" : "e"));
    // The "m" entry is written only when a mask exists, so adding or removing a mask changes the
    // digest whatever its pixels are.
    if (layer.Mask()) {
        hash.addData(QStringLiteral("m%1,%2").arg(layer.MaskOffset().x).arg(layer.MaskOffset().y).toUtf8());
        hashChannelEdits(*layer.Mask(), hash);
    }
    if (const RasterLayer* raster = dynamic_cast<const RasterLayer*>(&layer))
        if (const PixelPlane* plane = raster->Plane().get())
            for (DataStorage::Channel c : plane->channelSet(DataStorage::cfAll))
                hashChannelEdits(*plane->channelReadOnly(c), hash);
    // Children are hashed in their stored order, so a changed order within the group changes the
    // digest.
    if (const LayerGroup* group = dynamic_cast<const LayerGroup*>(&layer))
        for (const shared_ptr<Layer>& child : group->Children())
            hashLayerEdits(*child, hash);
}

// Covers the layer tree from the root down and then every selection. Which layer or selection is
// active is not part of it, so tests check activation on its own.
QByteArray digestEdits(const DocumentData& doc)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hashLayerEdits(*doc.Root(), hash);
    for (const shared_ptr<Selection>& s : doc.Selections()) {
        hash.addData(QStringLiteral("S%1|%2|%3|%4,%5;").arg(s->Id()).arg(s->Name()).arg(s->IsLocked())
                         .arg(s->Offset().x).arg(s->Offset().y).toUtf8());
        if (s->Raster())
            hashChannelEdits(*s->Raster(), hash);
    }
    return hash.result();
}

// Direct children only, in stored order; the contents of a nested group need a second call with
// that group.
std::vector<unsigned> childIdsEdits(const LayerGroup& group)
{
    std::vector<unsigned> ids;
    for (const shared_ptr<Layer>& c : group.Children())
        ids.push_back(c->Id());
    return ids;
}

// Returns the channels one after the other, so two planes compare equal only if sizes and all
// samples agree.
std::vector<uint8_t> planeBytesEdits(const PixelPlane& plane)
{
    std::vector<uint8_t> all;
    for (DataStorage::Channel c : rgbaEdits()) {
        const DataChannel* ch = plane.channelReadOnly(c);
        // EXPECT and a skip are used because ASSERT would return without a value, which a non-void
        // function cannot do. A missing channel also shortens the result, so the caller's
        // comparison notices it too.
        EXPECT_TRUE(ch) << "channel " << int(c);
        if (!ch)
            continue;
        const ISize size = ch->size();
        std::vector<uint8_t> row(size_t(size.width) * size_t(size.height));
        DataStorage::getData(*ch, IRect(0, 0, size.width, size.height), row.data(), unsigned(size.width));
        all.insert(all.end(), row.begin(), row.end());
    }
    return all;
}

// Root children, front to back: A (id 1), G (group, id 2) holding C (id 3), B (id 4).
// A raster's sample at a document position, the raster placed at offset
// (0 outside it).
uint8_t docSampleEdits(const DataChannel& raster, const IPoint& offset, int x, int y)
{
    // From document to raster coordinates: with the raster at (1, 1), document position (20, 20)
    // is sample (19, 19). Tests use this because a raster may be re-placed, so its offset alone
    // does not tell where the content is.
    const int rx = x - offset.x, ry = y - offset.y;
    if (rx < 0 || ry < 0 || rx >= raster.size().width || ry >= raster.size().height)
        return 0;
    uint8_t v = 0;
    DataStorage::getData(raster, IRect(rx, ry, rx + 1, ry + 1), &v, 1);
    return v;
}

struct EditsFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    std::vector<int> announced;
    unsigned a = 0, g = 0, c = 0, b = 0;

    void SetUp() override
    {
        Doc doc(new DocumentData);
        doc->SetSize(kEditSize);
        doc->SetChannelSet(rgbaEdits());
        doc->SetChannelType(-1);
        // The areas overlap: the red layer covers (0, 0) to (40, 30), the half-transparent green
        // one and the blue one lie partly on it. Their different blend modes make a wrong order or
        // mode visible in a composite.
        shared_ptr<Layer> la = rasterEdits(QStringLiteral("Layer 1"), 200, 20, 20, 255, IRect(0, 0, 40, 30));
        shared_ptr<Layer> lg(new LayerGroup);
        lg->SetName(QStringLiteral("Group 1"));
        shared_ptr<Layer> lc = rasterEdits(QStringLiteral("Layer 2"), 20, 200, 20, 128, IRect(10, 10, 30, 30),
            LayerCombiner::Multiply);
        shared_ptr<Layer> lb = rasterEdits(QStringLiteral("Background"), 20, 20, 200, 255, IRect(20, 5, 40, 40),
            LayerCombiner::Screen);
        // Each layer is inserted after the one before it, except C, which goes into the group as
        // its first child. The ids come out as 1 to 4, and several tests rely on 5 being the next
        // one.
        a = doc->internalAddLayer(la, 0, 0, imAfter);
        g = doc->internalAddLayer(lg, 0, a, imAfter);
        c = doc->internalAddLayer(lc, g, 0, imAfter);
        b = doc->internalAddLayer(lb, 0, g, imAfter);
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{doc, QString()});
        ws->SetDocuments(s, QStringLiteral("Edits"), true);
        // Tests start with A active. Whether an edit concerns the active layer decides which flags
        // are announced, so tests about B or C depend on this.
        ActiveLayers active;
        active.SetSingleActiveLayer(a);
        ws->SetActiveLayersForEdit(active);
        // Connected last, so the announcements of the setup are not in the list.
        QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [this](int f) { announced.push_back(f); });
    }
    const DocumentData& doc() const { return *ws->Document(); }
    const LayerGroup& root() const { return *ws->Document()->Root(); }
    // A set of layer ids with everything else, such as the active mask, left at its default.
    ActiveLayers setOf(std::vector<unsigned> ids) const
    {
        ActiveLayers s;
        s.layers = ids;
        return s;
    }
    // ORs everything since the last clear. It tells which flags came, but not in which order or
    // how often.
    int allAnnounced() const
    {
        int all = 0;
        for (int f : announced)
            all |= f;
        return all;
    }
};

// Guards the starting order that the expectations of the other tests are written against.
TEST_F(EditsFixture, FixtureOrder)
{
    EXPECT_EQ(childIdsEdits(root()), (std::vector<unsigned>{a, g, b}));
    EXPECT_EQ(childIdsEdits(*ws->Get<LayerGroup>(g)), (std::vector<unsigned>{c}));
}

// One row of the table: edit runs inside an open transaction, check after the commit and before
// the undo. Both get the fixture as an argument because the table is built without one.
struct EditCase {
    const char* name;
    std::function<void(EditsFixture&)> edit;
    std::function<void(EditsFixture&)> check;
};

// The parameter is the index of a row, not the row itself, so the table can be built again
// wherever it is needed.
class EditTable : public EditsFixture, public ::testing::WithParamInterface<int> {};

std::vector<EditCase> editCasesEdits()
{
    using F = EditsFixture;
    return {
        {"AddLayerActivates",
            [](F& f) {
                // "Layer 1" and "Layer 2" are taken, so the new layer is named "Layer 3"; its id
                // is the fifth one given.
                shared_ptr<Layer> n = rasterEdits(f.ws->NextLayerName(ltRaster), 1, 2, 3, 255, IRect(0, 0, 4, 4));
                EXPECT_EQ(f.ws->internalAddLayer(n, true, f.g, f.c, imAfter), 5u);
            },
            [](F& f) {
                EXPECT_EQ(childIdsEdits(*f.ws->Get<LayerGroup>(f.g)), (std::vector<unsigned>{f.c, 5u}));
                EXPECT_EQ(f.ws->Get<Layer>(5)->Name(), QStringLiteral("Layer 3"));
                EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{5u});
                EXPECT_EQ(f.allAnnounced() & 0xE1, 0xE1);
            }},
        {"RemoveActiveLayerActivatesNextSibling", [](F& f) { f.ws->RemoveLayer(f.a, true); },
            [](F& f) {
                EXPECT_EQ(childIdsEdits(f.root()), (std::vector<unsigned>{f.g, f.b}));
                EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{f.g});
            }},
        {"RemoveOnlyChildActivatesGroup",
            [](F& f) {
                // C has to be active first, since the activation passes on only when the active
                // layer goes. With no sibling left it goes up to the group.
                f.ws->SetActiveLayersForEdit(f.setOf({f.c}));
                f.ws->RemoveLayer(f.c, true);
            },
            [](F& f) {
                EXPECT_TRUE(f.ws->Get<LayerGroup>(f.g)->Children().empty());
                EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{f.g});
            }},
        {"RemoveLastChildActivatesPrevious",
            [](F& f) {
                // B is the last child and has no following sibling, so the one before it becomes
                // active.
                f.ws->SetActiveLayersForEdit(f.setOf({f.b}));
                f.ws->RemoveLayer(f.b, true);
            },
            [](F& f) { EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{f.g}); }},
        {"RemoveGroupKeepsChildrenInPlace",
            [](F& f) {
                // The false argument keeps the children: C takes the place of its group between A
                // and B.
                f.ws->SetActiveLayersForEdit(f.setOf({f.g}));
                f.ws->RemoveLayer(f.g, false);
            },
            [](F& f) {
                EXPECT_EQ(childIdsEdits(f.root()), (std::vector<unsigned>{f.a, f.c, f.b}));
                EXPECT_FALSE(f.ws->Get<Layer>(f.g));
            }},
        {"RemoveSetActivatesFollowingRootChild", [](F& f) { f.ws->RemoveLayer(f.setOf({f.a, f.g})); },
            [](F& f) {
                EXPECT_EQ(childIdsEdits(f.root()), (std::vector<unsigned>{f.b}));
                EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{f.b});
                EXPECT_FALSE(f.ws->Get<Layer>(f.c)) << "children go with their group";
            }},
        {"MoveIntoGroup", [](F& f) { f.ws->MoveLayer(f.b, f.g, f.c, imBefore); },
            [](F& f) {
                EXPECT_EQ(childIdsEdits(f.root()), (std::vector<unsigned>{f.a, f.g}));
                EXPECT_EQ(childIdsEdits(*f.ws->Get<LayerGroup>(f.g)), (std::vector<unsigned>{f.b, f.c}));
            }},
        {"MoveSetKeepsOrder", [](F& f) { f.ws->MoveLayer(f.setOf({f.a, f.b}), f.g, f.c, imAfter); },
            [](F& f) {
                // A and B come from two places around the group and arrive after C in their old
                // relative order.
                EXPECT_EQ(childIdsEdits(f.root()), (std::vector<unsigned>{f.g}));
                EXPECT_EQ(childIdsEdits(*f.ws->Get<LayerGroup>(f.g)), (std::vector<unsigned>{f.c, f.a, f.b}));
            }},
        {"DuplicateNamesCopies",
            [](F& f) {
                f.ws->SetActiveLayersForEdit(f.setOf({f.b}));
                f.ws->Duplicate(f.ws->Document(), f.setOf({f.b}), IPoint(3, 2));
            },
            [](F& f) {
                // The copy is put before the active layer B, so the children are A, G, the copy,
                // B, with the copy at index 2.
                ASSERT_EQ(f.root().Children().size(), 4u);
                const shared_ptr<Layer>& copy = f.root().Children()[2];
                EXPECT_EQ(copy->Name(), QStringLiteral("Background copy"));
                EXPECT_EQ(copy->Id(), 5u);
                const shared_ptr<RasterLayer> original = f.ws->Get<RasterLayer>(f.b);
                EXPECT_NE(planeBytesEdits(copy->RasterPlane()), planeBytesEdits(*original->Plane()))
                    << "the copy was moved";
                EXPECT_EQ(original->Name(), QStringLiteral("Background"));
                EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{5u});
            }},
        {"DuplicateMovedOneStepAcrossOnly",
            [](F& f) {
                f.ws->SetActiveLayersForEdit(f.setOf({f.b}));
                // Only one component is non-zero; this must still count as a move and not be taken
                // for a copy in place.
                f.ws->Duplicate(f.ws->Document(), f.setOf({f.b}), IPoint(1, 0));
            },
            [](F& f) {
                ASSERT_EQ(f.root().Children().size(), 4u);
                const shared_ptr<Layer>& copy = f.root().Children()[2];
                EXPECT_NE(planeBytesEdits(copy->RasterPlane()), planeBytesEdits(*f.ws->Get<RasterLayer>(f.b)->Plane()))
                    << "the copy was moved";
            }},
        {"DuplicateGroupGivesChildrenNewIds", [](F& f) { f.ws->Duplicate(f.ws->Document(), f.setOf({f.g}), IPoint()); },
            [](F& f) {
                // The active layer is A here, not the duplicated group, so the copy lands in front
                // of A at index 0.
                ASSERT_EQ(f.root().Children().size(), 4u);
                const LayerGroup* copy = dynamic_cast<const LayerGroup*>(f.root().Children()[0].get());
                ASSERT_TRUE(copy) << "placed before the active layer";
                EXPECT_EQ(copy->Name(), QStringLiteral("Group 1 copy"));
                ASSERT_EQ(copy->Children().size(), 1u);
                // A child that kept its id would be found twice in the document, so every layer in
                // the copied group needs a new one, and a copy's name.
                EXPECT_NE(copy->Children()[0]->Id(), f.c);
                EXPECT_EQ(copy->Children()[0]->Name(), QStringLiteral("Layer 2 copy"));
                EXPECT_EQ(f.ws->Get<LayerGroup>(f.g)->Children()[0]->Id(), f.c);
            }},
        {"Rename", [](F& f) { f.ws->SetLayerName(f.b, QStringLiteral("Sky")); },
            [](F& f) {
                EXPECT_EQ(f.ws->Get<Layer>(f.b)->Name(), QStringLiteral("Sky"));
                EXPECT_EQ(f.allAnnounced() & 0xE0, 0x20) << "not the active layer";
            }},
        {"Locks", [](F& f) { f.ws->SetLayerLocks(f.a, LayerLocks(llPixels | llPosition)); },
            [](F& f) {
                EXPECT_EQ(f.ws->Get<Layer>(f.a)->Locks(), LayerLocks(llPixels | llPosition));
                EXPECT_TRUE(f.allAnnounced() & ActiveLayerPropertiesChanged);
            }},
        {"Hide", [](F& f) { f.ws->SetLayerCommonVisible(f.c, false); },
            [](F& f) { EXPECT_FALSE(f.ws->Get<Layer>(f.c)->IsCommonVisible()); }},
        {"BlendChannels",
            [](F& f) {
                // The standard RGB set without alpha has three channels, where the layer started
                // with four.
                ChannelSet rgb = ChannelSet::standardChannels(DataStorage::csRGB, false);
                f.ws->SetLayerBlendChannels(f.b, rgb);
            },
            [](F& f) { EXPECT_EQ(f.ws->Get<Layer>(f.b)->BlendChannels().count(), 3); }},
        {"MaskAddedAndActivated",
            [](F& f) {
                ChannelPtr mask(new DataChannel(kEditSize, -1));
                const uint8_t v = 90;
                // The filled square is 20 by 20 and goes in at offset (1, 1), so in the document
                // it covers 1 to 20 inclusive. That is why the check finds 90 at 1 and 20, but 0
                // at 0 and 21.
                mask.data()->fillRect(IRect(0, 0, 20, 20), &v);
                f.ws->SetLayerMask(f.a, mask, IPoint(1, 1), true);
            },
            [](F& f) {
                const shared_ptr<Layer> l = f.ws->Get<Layer>(f.a);
                ASSERT_TRUE(l->Mask());
                // The mask is re-placed with its origin on the tile grid; its
                // content keeps the document position it was given.
                EXPECT_EQ(l->MaskOffset(), IPoint(0, 0));
                EXPECT_EQ(docSampleEdits(*l->Mask(), l->MaskOffset(), 0, 0), 0);
                EXPECT_EQ(docSampleEdits(*l->Mask(), l->MaskOffset(), 1, 1), 90);
                EXPECT_EQ(docSampleEdits(*l->Mask(), l->MaskOffset(), 20, 20), 90);
                EXPECT_EQ(docSampleEdits(*l->Mask(), l->MaskOffset(), 21, 21), 0);
                // Setting a mask also adds channel 14 to the layer's blend channels;
                // ApplyLayerMask has to take it out again.
                EXPECT_TRUE(l->BlendChannels().has(14));
                EXPECT_EQ(f.ws->GetActiveLayers().maskActive, 1);
            }},
        {"MaskLinked", [](F& f) { f.ws->SetLayerMaskLinked(f.b, false); },
            [](F& f) { EXPECT_FALSE(f.ws->Get<Layer>(f.b)->IsMaskLinked()); }},
        {"CombinerRemoved",
            [](F& f) {
                shared_ptr<LayerCombiner> none;
                f.ws->SetLayerCombiner(f.b, none);
            },
            [](F& f) { EXPECT_FALSE(f.ws->Get<Layer>(f.b)->Combiner()); }},
        {"EffectAdded",
            [](F& f) { EXPECT_EQ(f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new DropShadow), -1), 0); },
            [](F& f) {
                ASSERT_EQ(f.ws->Get<Layer>(f.a)->Effects().size(), 1u);
                EXPECT_TRUE(f.ws->GetActiveLayers().ExistEffect(f.a, 0));
            }},
        {"Rasterize", [](F& f) { f.ws->RasterizeLayer(f.setOf({f.b})); },
            [](F& f) {
                const shared_ptr<RasterLayer> r = f.ws->Get<RasterLayer>(f.b);
                ASSERT_TRUE(r);
                EXPECT_EQ(r->Name(), QStringLiteral("Background"));
                // The result keeps id, name and place, so references to the layer by id still work
                // after rasterising.
                EXPECT_EQ(childIdsEdits(f.root()), (std::vector<unsigned>{f.a, f.g, f.b}));
            }},
    };
}

TEST_P(EditTable, EditUndoRedo)
{
    // The row is copied out of a temporary table, so its functions stay valid for the whole test.
    const EditCase cs = editCasesEdits()[size_t(GetParam())];
    SCOPED_TRACE(cs.name);
    const QByteArray before = digestEdits(doc());
    // This reference keeps the opening document alive, so the test can see whether the edit wrote
    // into shared objects instead of its own copies.
    const Doc beforeDoc = ws->Document();
    ws->BeginTransaction(QString::fromLatin1(cs.name), QString(), BusyEdit);
    cs.edit(*this);
    ws->Commit();
    cs.check(*this);
    const QByteArray after = digestEdits(doc());
    // A row whose edit does nothing would pass undo and redo trivially; this makes it fail.
    EXPECT_NE(before, after) << "the edit changed the document";
    EXPECT_EQ(digestEdits(*beforeDoc), before) << "the earlier state kept its own objects";
    ASSERT_TRUE(ws->CanUndo());
    ws->Undo();
    EXPECT_EQ(digestEdits(doc()), before);
    ws->Redo();
    EXPECT_EQ(digestEdits(doc()), after);
}

// The range comes from the table's size, so a new row is run without further changes here. Its
// name becomes part of the test name and has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Edits, EditTable, ::testing::Range(0, int(editCasesEdits().size())),
    [](const ::testing::TestParamInfo<int>& info) { return std::string(editCasesEdits()[size_t(info.param)].name); });

TEST_F(EditsFixture, NamingRules)
{
    ws->BeginTransaction(QStringLiteral("Names"), QString(), BusyEdit);
    ws->SetLayerName(a, QStringLiteral("Layer 3"));
    ws->SetLayerName(c, QStringLiteral("Layer 10 copy"));
    // The highest number in use counts, also in a name with "copy" behind it: "Layer 10 copy"
    // leads to 11 although "Layer 3" was set on another layer.
    EXPECT_EQ(ws->NextLayerName(ltRaster), QStringLiteral("Layer 11"));
    EXPECT_EQ(ws->NextLayerName(ltGroup), QStringLiteral("Group 2"));
    // The number comes from the highest copy of the same base name: with "Background copy 7"
    // present the next is 8, and a plain "copy" counts as 1. A source that is a copy itself is
    // first cut back to its base. "Backgroundcopy" lacks the space and does not count.
    struct {
        const char* existing;
        const char* source;
        const char* want;
    } cases[] = {
        {"", "Background", "Background copy"},
        {"Background copy", "Background", "Background copy 2"},
        {"Background copy 2", "Background copy 2", "Background copy 3"},
        {"Background copy 7", "Background", "Background copy 8"},
        {"Backgroundcopy", "Background", "Background copy"},
    };
    for (const auto& cs : cases) {
        ws->SetLayerName(a, QString::fromLatin1(cs.existing));
        EXPECT_EQ(ws->LayerDuplicateName(QString::fromLatin1(cs.source)), QString::fromLatin1(cs.want)) << cs.existing;
    }
    int counters[7];
    ws->FillMaxLayerNameId(counters);
    EXPECT_EQ(counters[0], 1);
    // With counters given, the call writes the number it used back into them, so slot 1 is 11
    // afterwards. A series of names can then be made without adding a layer after each one.
    EXPECT_EQ(ws->NextLayerName(ltRaster, counters), QStringLiteral("Layer 11"));
    EXPECT_EQ(counters[1], 11);
    ws->Rollback();
}

TEST_F(EditsFixture, SecondEffectOfSameKindRefused)
{
    ws->BeginTransaction(QStringLiteral("Effects"), QString(), BusyEdit);
    ASSERT_EQ(ws->AddLayerEffect(a, shared_ptr<LayerEffect>(new DropShadow), -1), 0);
    // Compared by pointer below: a refused edit must not even replace the document object by an
    // equal one.
    const Doc once = ws->Document();
    const QByteArray digest = digestEdits(*once);
    EXPECT_EQ(ws->AddLayerEffect(a, shared_ptr<LayerEffect>(new DropShadow), -1), -1);
    EXPECT_EQ(ws->Document(), once);
    EXPECT_EQ(digestEdits(doc()), digest);
    EXPECT_EQ(ws->AddLayerEffect(999, shared_ptr<LayerEffect>(new ColorOverlay), -1), -1) << "missing layer";
    // Changing an effect of a missing layer, or one past the layer's last,
    // changes nothing.
    ws->ChangeLayerEffect(999, 0, shared_ptr<LayerEffect>(new ColorOverlay));
    ws->ChangeLayerEffect(a, 1, shared_ptr<LayerEffect>(new ColorOverlay));
    // Without an effect the call means removal, so a negative index must be refused here as well
    // and not remove the only effect.
    ws->ChangeLayerEffect(a, -1, shared_ptr<LayerEffect>());
    EXPECT_EQ(ws->Document(), once);
    EXPECT_EQ(ws->AddLayerEffect(a, shared_ptr<LayerEffect>(new ColorOverlay), 0), 0) << "inserted at the front";
    EXPECT_EQ(ws->Get<Layer>(a)->Effects().size(), 2u);
    // Remove the first of the two: the other stays and becomes active.
    ActiveLayers one;
    // The overlay was inserted at 0 and moved the shadow to 1. Removing index 0 therefore takes
    // the overlay and leaves the shadow, which the type check confirms.
    one.SetActiveEffect(a, 0);
    ws->RemoveLayerEffects(one);
    ASSERT_EQ(ws->Get<Layer>(a)->Effects().size(), 1u);
    // A temporary effect supplies the type number, so the test does not have to spell it out.
    EXPECT_EQ(ws->Get<Layer>(a)->Effects()[0]->GetLayerEffectType(), DropShadow().GetLayerEffectType());
    ws->Commit();
}

TEST_F(EditsFixture, MoveEffectsPlacesBlockAtTarget)
{
    ws->BeginTransaction(QStringLiteral("Effects"), QString(), BusyEdit);
    // Kept by the test, so that the result can be checked by identity: moving has to reorder the
    // same objects and not copy them.
    const shared_ptr<LayerEffect> shadow(new DropShadow), overlay(new ColorOverlay);
    ws->AddLayerEffect(a, shadow, -1);
    ws->AddLayerEffect(a, overlay, -1);
    ws->Commit();
    const QByteArray before = digestEdits(doc());
    ActiveLayers first;
    first.SetActiveEffect(a, 0);
    ws->BeginTransaction(QStringLiteral("Move"), QString(), BusyEdit);
    ws->MoveLayerEffects(first, 0, -1);
    ws->Commit();
    const auto& effects = ws->Get<Layer>(a)->Effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].get(), overlay.get());
    EXPECT_EQ(effects[1].get(), shadow.get()) << "a negative target moves to the end";
    // The moved effect becomes active at its new index: the shadow went from 0 to 1.
    EXPECT_TRUE(ws->GetActiveLayers().ExistEffect(a, 1));
    ws->Undo();
    EXPECT_EQ(digestEdits(doc()), before);
}

TEST_F(EditsFixture, ReplacingExistingCombinerChangesNothing)
{
    ws->BeginTransaction(QStringLiteral("Combiner"), QString(), BusyEdit);
    const Doc start = ws->Document();
    shared_ptr<LayerCombiner> other(new LayerCombiner);
    // B already has a Screen combiner. Setting another one is ignored, while a null one removes
    // it, as the table above shows; a changed mode does not come in this way.
    ws->SetLayerCombiner(b, other);
    EXPECT_EQ(ws->Document(), start) << "nothing was made exclusive";
    EXPECT_EQ(ws->Get<Layer>(b)->Combiner()->Mode(), LayerCombiner::Screen);
    EXPECT_TRUE(announced.empty());
    ws->Rollback();
}

// Hiding a set of layers follows the set given, whatever is active.
TEST_F(EditsFixture, CommonVisibleOfASetFollowsTheGivenLayers)
{
    // Each row names the active layers and the layers passed to the call. In all rows but the
    // fourth these differ, so code that used the active layers would hide the wrong ones.
    struct {
        const char* what;
        std::vector<unsigned> active;
        std::vector<unsigned> given;
    } cases[] = {
        {"one active, another given", {a}, {b}},
        {"one active, two others given", {a}, {b, c}},
        {"two active, one other given", {a, b}, {c}},
        {"two active, the same given", {a, b}, {a, b}},
        {"none active, one given", {}, {b}},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        ws->SetActiveLayersForEdit(setOf(cs.active));
        ws->BeginTransaction(QStringLiteral("Hide"), QString(), BusyEdit);
        ws->SetLayerCommonVisible(setOf(cs.given), false);
        ws->Commit();
        // All three rasters are checked and not only the given ones, so a layer hidden by mistake
        // is found too.
        for (unsigned id : {a, b, c}) {
            const bool given = std::find(cs.given.begin(), cs.given.end(), id) != cs.given.end();
            EXPECT_EQ(ws->Get<Layer>(id)->IsCommonVisible(), !given) << id;
        }
        // Brings every layer back to visible, which the next row takes as its start.
        ws->Undo();
        for (unsigned id : {a, b, c})
            EXPECT_TRUE(ws->Get<Layer>(id)->IsCommonVisible()) << id;
    }
    // An empty set changes nothing.
    ws->SetActiveLayersForEdit(setOf({a}));
    ws->BeginTransaction(QStringLiteral("Hide"), QString(), BusyEdit);
    ws->SetLayerCommonVisible(setOf({}), false);
    ws->Commit();
    EXPECT_TRUE(ws->Get<Layer>(a)->IsCommonVisible());
}

TEST_F(EditsFixture, ApplyMaskMergesIntoAlphaAndUndoes)
{
    ws->BeginTransaction(QStringLiteral("Mask"), QString(), BusyEdit);
    ChannelPtr mask(new DataChannel(kEditSize, -1));
    const uint8_t zero = 0;
    // A mask of zeros over the whole document hides everything, so the alpha after applying it has
    // to be 0 wherever it is sampled.
    mask.data()->fillRect(IRect(0, 0, kEditSize.width, kEditSize.height), &zero);
    ws->SetLayerMask(a, mask, IPoint(0, 0), false);
    ws->Commit();
    const QByteArray masked = digestEdits(doc());
    ws->BeginTransaction(QStringLiteral("Apply"), QString(), BusyEdit);
    ws->ApplyLayerMask(setOf({a}));
    ws->Commit();
    const shared_ptr<RasterLayer> l = ws->Get<RasterLayer>(a);
    EXPECT_FALSE(l->Mask());
    EXPECT_FALSE(l->BlendChannels().has(14));
    // Starts at 1, so the expected 0 has to come from the channel. The sample at (5, 5) lies
    // inside A's filled area, where alpha was 255.
    uint8_t alpha = 1;
    DataStorage::getData(*l->Plane()->channelReadOnly(DataStorage::chAlpha), IRect(5, 5, 6, 6), &alpha, 1);
    EXPECT_EQ(alpha, 0) << "a clear mask clears the alpha";
    ws->Undo();
    EXPECT_EQ(digestEdits(doc()), masked);
}

TEST_F(EditsFixture, MoveGroupIntoItsOwnChildIsIgnored)
{
    shared_ptr<Layer> inner(new LayerGroup);
    ws->BeginTransaction(QStringLiteral("Move"), QString(), BusyEdit);
    // A group inside G, so that there is a descendant that G could be moved into.
    const unsigned innerId = ws->internalAddLayer(inner, false, g, 0, imBefore);
    const QByteArray before = digestEdits(doc());
    // Moving a group below itself would cut it off from the root and make a cycle. Both forms are
    // tried: into a descendant, and directly into itself.
    ws->MoveLayer(g, innerId, 0, imBefore);
    ws->MoveLayer(g, g, 0, imBefore);
    EXPECT_EQ(digestEdits(doc()), before);
    EXPECT_TRUE(ws->Get<LayerGroup>(g));
    ws->Rollback();
}

// The merged pixels are the scene graph's composite of the same layers.
TEST_F(EditsFixture, FlattenMatchesComposite)
{
    // Taken before the merge, while the scene graph still shows the separate layers; afterwards it
    // would show the merged one and the comparison would prove nothing.
    const std::vector<uint8_t> composite = planeBytesEdits(PixelPlane(ws->SG_DataPyramid()));
    const QByteArray before = digestEdits(doc());
    ws->BeginTransaction(QStringLiteral("Flatten"), QString(), BusyEdit);
    ws->MergeLayer(setOf({a, g, b}), false, false);
    ws->Commit();
    ASSERT_EQ(root().Children().size(), 1u);
    const shared_ptr<RasterLayer> merged = dynamic_pointer_cast<RasterLayer>(root().Children()[0]);
    ASSERT_TRUE(merged);
    // The merged layer takes over id, name and activation of B, the last of the root's children.
    EXPECT_EQ(merged->Id(), b) << "named after the topmost visible root child";
    EXPECT_EQ(merged->Name(), QStringLiteral("Background"));
    EXPECT_EQ(planeBytesEdits(*merged->Plane()), composite);
    EXPECT_EQ(ws->GetActiveLayers().layers, std::vector<unsigned>{b});
    ws->Undo();
    EXPECT_EQ(digestEdits(doc()), before);
}

TEST_F(EditsFixture, MergeOfTwoBlendModesMatchesTheirComposite)
{
    // The composite of C (multiply, half alpha) and B (screen) alone.
    Doc pair(new DocumentData);
    pair->SetSize(kEditSize);
    pair->SetChannelSet(rgbaEdits());
    pair->SetChannelType(-1);
    // The second document gets the same layer objects as the first, not copies, so both composites
    // start from identical pixels. The layers keep their ids there, which is why C can be named as
    // the sibling for B.
    shared_ptr<Layer> lc = doc().GetLayer(c);
    shared_ptr<Layer> lb = doc().GetLayer(b);
    pair->internalAddLayer(lc, 0, 0, imAfter);
    pair->internalAddLayer(lb, 0, c, imAfter);
    SmartPtr<WorkSpace> other(new WorkSpace);
    snapshots_t s;
    s.snapshots.push_back(SnapshotInfo{pair, QString()});
    other->SetDocuments(s, QString(), true);
    const std::vector<uint8_t> want = planeBytesEdits(PixelPlane(other->SG_DataPyramid()));

    const QByteArray before = digestEdits(doc());
    ws->BeginTransaction(QStringLiteral("Merge"), QString(), BusyEdit);
    // The two layers have different parents: C is inside the group and B is at the root. The
    // result goes where B was, and the group stays behind empty.
    ws->MergeLayer(setOf({c, b}), true, false);
    ws->Commit();
    ASSERT_EQ(childIdsEdits(root()), (std::vector<unsigned>{a, g, b}))
        << "the merged layer takes the shallowest layer's place";
    EXPECT_TRUE(ws->Get<LayerGroup>(g)->Children().empty());
    const shared_ptr<RasterLayer> merged = ws->Get<RasterLayer>(b);
    ASSERT_TRUE(merged);
    // The old modes are already worked into the pixels; keeping Multiply or Screen on the result
    // would apply blending twice.
    EXPECT_EQ(merged->Combiner()->Mode(), LayerCombiner::Normal);
    EXPECT_EQ(planeBytesEdits(*merged->Plane()), want);
    EXPECT_NE(want, planeBytesEdits(*ws->Get<RasterLayer>(a)->Plane()));
    ws->Undo();
    EXPECT_EQ(digestEdits(doc()), before);
    // Redo has to bring back the same merged pixels, without a second merge that could come out
    // differently.
    ws->Redo();
    EXPECT_EQ(planeBytesEdits(*ws->Get<RasterLayer>(b)->Plane()), want);
}

TEST_F(EditsFixture, FlattenOfHiddenLayersGetsNewIdAndName)
{
    ws->BeginTransaction(QStringLiteral("Hide"), QString(), BusyEdit);
    // C itself stays visible, but its group is hidden, so nothing can be seen and no visible root
    // child can lend its id and name.
    for (unsigned id : {a, g, b})
        ws->SetLayerCommonVisible(id, false);
    ws->MergeLayer(setOf({a, g, b}), false, false);
    ws->Commit();
    ASSERT_EQ(root().Children().size(), 1u);
    EXPECT_NE(root().Children()[0]->Id(), 0u);
    // The old layers are all gone when the name is chosen, so the numbering starts again at 1.
    EXPECT_EQ(root().Children()[0]->Name(), QStringLiteral("Layer 1")) << "no layer left to number after";
}

TEST_F(EditsFixture, FlattenKeepingHiddenLayers)
{
    ws->BeginTransaction(QStringLiteral("Keep"), QString(), BusyEdit);
    ws->SetLayerCommonVisible(c, false);
    ws->MergeLayer(setOf({a, g, b}), false, true);
    ws->Commit();
    // The last argument keeps hidden layers. Group G is merged away, so C has to move up to the
    // root, in front of the merged layer, which has B's id.
    EXPECT_EQ(childIdsEdits(root()), (std::vector<unsigned>{c, b})) << "the hidden layer is lifted out of its group";
    EXPECT_FALSE(ws->Get<Layer>(g));
}

using EditsDeathTest = EditsFixture;

TEST_F(EditsDeathTest, EditsOutsideTransactionEndTheProgram)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    // One example for each kind of edit: a property, a removal, a merge and a selection. None of
    // them may run without BeginTransaction.
    const std::vector<std::function<void(WorkSpace&)>> edits = {
        [this](WorkSpace& w) { w.SetLayerName(a, QStringLiteral("x")); },
        [this](WorkSpace& w) { w.RemoveLayer(a, true); },
        [this](WorkSpace& w) { w.MergeLayer(setOf({a, b}), true, false); },
        [](WorkSpace& w) {
            shared_ptr<Selection> s(new Selection);
            w.AddSelection(s, true, 0, imBefore);
        },
    };
    // Each edit runs in a child process that is expected to end, so the workspace of this process
    // stays unchanged for the next one.
    for (const auto& edit : edits)
        EXPECT_DEATH(edit(*ws), "Attempt change document outside transaction");
}

// ---- selections

ChannelPtr selectionRasterEdits(uint8_t value)
{
    // Same value in every sample, so reading a single one, as firstByteEdits does, is enough to
    // recognise the raster.
    ChannelPtr raster(new DataChannel(kEditSize, -1));
    raster.data()->fillRect(IRect(0, 0, kEditSize.width, kEditSize.height), &value);
    return raster;
}

uint8_t firstByteEdits(const Selection& s)
{
    uint8_t v = 0;
    DataStorage::getData(*s.Raster(), IRect(0, 0, 1, 1), &v, 1);
    return v;
}

// Adds helpers for selections to the layer fixture. The document starts without any selection,
// which the counts and generated names in these tests build on.
struct SelectionEdits : EditsFixture {
    // Must be called inside a transaction. The sibling id is 0, and the returned id is what the
    // later edits are addressed with.
    unsigned addSelection(const QString& name, uint8_t value, bool activate, bool locked = false)
    {
        shared_ptr<Selection> s(new Selection);
        s->SetName(name);
        s->SetRaster(selectionRasterEdits(value));
        s->SetLocked(locked);
        return ws->AddSelection(s, activate, 0, imAfter);
    }
    // Borrowed from the current document. An edit or an undo may put another object in its place,
    // so the pointer should be fetched again afterwards.
    const Selection* sel(unsigned id) const { return doc().GetSelection(id, false).get(); }
};

TEST_F(SelectionEdits, EditsUndoBitForBit)
{
    ws->BeginTransaction(QStringLiteral("Add"), QString(), BusyEdit);
    const unsigned s1 = addSelection(QStringLiteral("Selection 4"), 10, true);
    const unsigned s2 = addSelection(QStringLiteral("Selection 2"), 20, false);
    ws->Commit();
    EXPECT_EQ(ws->ActiveSelection(), s1);
    EXPECT_EQ(doc().ActiveSelection(), s1);
    // The highest number counts and not the latest: with 4 and 2 in use the next name is
    // "Selection 5".
    EXPECT_EQ(ws->NextSelectionName(), QStringLiteral("Selection 5"));
    EXPECT_EQ(ws->SelectionDuplicateName(QStringLiteral("Selection 2")), QStringLiteral("Selection 2 copy"));
    const QByteArray base = digestEdits(doc());

    // Every row starts from the same base state, because the loop ends with a second undo. The
    // functions refer to the ids above by reference and are only used within this test.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"raster", [&] { ws->SetSelectionRaster(s2, selectionRasterEdits(77)); }},
        {"translate", [&] { ws->TranslateSelection(s1, IPoint(4, -2)); }},
        {"lock", [&] { ws->SetSelectionLocked(s2, true); }},
        {"name", [&] { ws->SetSelectionName(s1, QStringLiteral("Sky")); }},
        {"remove", [&] { ws->RemoveSelection(s2); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.first);
        ws->BeginTransaction(QString::fromLatin1(e.first), QString(), BusyEdit);
        e.second();
        ws->Commit();
        const QByteArray after = digestEdits(doc());
        EXPECT_NE(after, base);
        ws->Undo();
        EXPECT_EQ(digestEdits(doc()), base);
        ws->Redo();
        EXPECT_EQ(digestEdits(doc()), after);
        ws->Undo();
    }
}

TEST_F(SelectionEdits, RemovingActiveAnnouncesAndClears)
{
    ws->BeginTransaction(QStringLiteral("Sel"), QString(), BusyEdit);
    const unsigned s1 = addSelection(QStringLiteral("Selection 1"), 10, true);
    ws->RemoveSelection(s1);
    EXPECT_EQ(ws->ActiveSelection(), 0u);
    // Read before the commit, while the changes are still pending; all three bits of 0x700 have to
    // be set.
    EXPECT_EQ(int(ws->PendingChanges()) & 0x700, 0x700);
    ws->Commit();
    EXPECT_EQ(doc().ActiveSelection(), 0u);
}

TEST_F(SelectionEdits, TranslateOfInactiveSelectionAnnouncesNothing)
{
    ws->BeginTransaction(QStringLiteral("Sel"), QString(), BusyEdit);
    const unsigned s1 = addSelection(QStringLiteral("Selection 1"), 10, false);
    ws->SetSelectionRaster(s1, selectionRasterEdits(0));
    const uint8_t v = 200;
    ChannelPtr moved = selectionRasterEdits(0);
    // A small patch on an empty raster makes the move visible: it goes from 2 up to 6 to 5 up to 9
    // on both axes. A uniform raster would look much the same after moving.
    moved.data()->fillRect(IRect(2, 2, 6, 6), &v);
    ws->SetSelectionRaster(s1, moved);
    const Selection* old = sel(s1);
    const QByteArray before = digestEdits(doc());
    announced.clear();
    ws->TranslateSelection(s1, IPoint(3, 3));
    EXPECT_NE(digestEdits(doc()), before);
    // The selection was never active, so neither the new rasters nor the translation may leave
    // this flag pending, although the digest shows that the document changed.
    EXPECT_FALSE(int(ws->PendingChanges()) & SelectionPixelsChanged) << "nothing announced for it";
    (void)old;
    ws->Rollback();
}

TEST_F(SelectionEdits, DuplicateWritesIntoPreviouslyActive)
{
    ws->BeginTransaction(QStringLiteral("Sel"), QString(), BusyEdit);
    const unsigned s1 = addSelection(QStringLiteral("Selection 1"), 10, true);
    // No selection is active now, but the workspace remembers the last one, and the duplicate
    // below is written into that one instead of becoming a second selection.
    ws->SetActiveSelection(0);
    EXPECT_EQ(ws->LastActiveSelection(), s1);
    shared_ptr<Selection> source(new Selection);
    source->SetRaster(selectionRasterEdits(99));
    ws->Duplicate(source, IPoint(0, 0), true);
    EXPECT_EQ(doc().Selections().size(), 1u);
    // With a zero offset the pixels need no rework, so the target holds the very same raster
    // object as the source.
    EXPECT_EQ(sel(s1)->Raster().get(), source->Raster().get()) << "the pixels are shared";
    EXPECT_EQ(firstByteEdits(*sel(s1)), 99);
    EXPECT_EQ(ws->ActiveSelection(), s1);
    ws->Commit();
}

TEST_F(SelectionEdits, DuplicateWithOffsetKeepsThePixelsAndMovesThem)
{
    ws->BeginTransaction(QStringLiteral("Sel"), QString(), BusyEdit);
    const unsigned s1 = addSelection(QStringLiteral("Selection 1"), 0, true);
    ws->Commit();
    const QByteArray before = digestEdits(doc());
    // The source: value 10 over (0, 0)-(20, 10) of its raster, placed at (1, 1).
    shared_ptr<Selection> source(new Selection);
    ChannelPtr pixels = selectionRasterEdits(0);
    const uint8_t ten = 10;
    pixels.data()->fillRect(IRect(0, 0, 20, 10), &ten);
    source->SetRaster(pixels);
    source->SetOffset(IPoint(1, 1));
    // The expected position is the source's own offset (1, 1) plus the given one: (2, 3) gives (3,
    // 4) and (-4, 5) gives (-3, 6). The zero row makes sure that the source's offset still counts.
    struct {
        IPoint offset;
        IPoint at; // where the source's (0, 0) lands in the document
    } cases[] = {{IPoint(2, 3), IPoint(3, 4)}, {IPoint(-4, 5), IPoint(-3, 6)}, {IPoint(0, 0), IPoint(1, 1)}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.offset.x * 100 + cs.offset.y);
        ws->BeginTransaction(QStringLiteral("Dup"), QString(), BusyEdit);
        ws->Duplicate(source, cs.offset, true);
        ws->Commit();
        const Selection* made = sel(s1);
        ASSERT_TRUE(made);
        ASSERT_TRUE(made->Raster());
        // The raster may be re-placed on the tile grid; the content sits at
        // the source offset moved by the given offset.
        const DataChannel& r = *made->Raster();
        // Checks the first and last sample of the 20 by 10 content and then one step beyond it on
        // each axis. In the second row the first sample lies left of the document at x = -3, so
        // content outside must not be cut off.
        EXPECT_EQ(docSampleEdits(r, made->Offset(), cs.at.x, cs.at.y), 10);
        EXPECT_EQ(docSampleEdits(r, made->Offset(), cs.at.x + 19, cs.at.y + 9), 10);
        EXPECT_EQ(docSampleEdits(r, made->Offset(), cs.at.x + 20, cs.at.y + 9), 0);
        EXPECT_EQ(docSampleEdits(r, made->Offset(), cs.at.x + 19, cs.at.y + 10), 0);
        // The sample to the left is looked at only when it is still inside the document.
        if (cs.at.x > 0) {
            EXPECT_EQ(docSampleEdits(r, made->Offset(), cs.at.x - 1, cs.at.y), 0);
        }
        EXPECT_EQ(source->Offset(), IPoint(1, 1)) << "the source object is left as it was";
        EXPECT_EQ(source->Raster().get(), pixels.get());
        ws->Undo();
        EXPECT_EQ(digestEdits(doc()), before);
    }
}

TEST_F(SelectionEdits, CreateRasterWithLockedActive)
{
    // An active selection that is locked must not be written into. The first row uses the unlocked
    // one, emptied; the second has none and gets a new one; the third keeps the pixels, so the new
    // one starts as a copy with 50.
    struct {
        bool keep;
        bool unlockedOther;
        size_t wantCount;
        const char* wantName;
        uint8_t wantFirst;
    } cases[] = {
        {false, true, 2, "Other", 0},
        {false, false, 2, "Selection 4", 0},
        {true, false, 2, "Selection 4", 50},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.wantName);
        ws->BeginTransaction(QStringLiteral("Sel"), QString(), BusyEdit);
        // Active and locked; its name makes "Selection 4" the next generated one.
        const unsigned locked = addSelection(QStringLiteral("Selection 3"), 50, true, true);
        if (cs.unlockedOther)
            addSelection(QStringLiteral("Other"), 60, false);
        const size_t start = doc().Selections().size();
        Selection* out = nullptr;
        DataChannel* raster = ws->CreateSelectionRaster(out, true, cs.keep);
        ASSERT_TRUE(out);
        ASSERT_TRUE(raster);
        EXPECT_EQ(out->Name(), QString::fromLatin1(cs.wantName));
        EXPECT_FALSE(out->IsLocked());
        EXPECT_EQ(doc().Selections().size(), cs.unlockedOther ? start : start + 1);
        EXPECT_EQ(doc().Selections().size(), cs.wantCount);
        EXPECT_EQ(firstByteEdits(*out), cs.wantFirst);
        EXPECT_EQ(firstByteEdits(*sel(locked)), 50) << "the locked selection is untouched";
        if (cs.keep) {
            // Sharing the raster would let a later edit of the new selection write into the locked
            // one.
            EXPECT_NE(out->Raster().get(), sel(locked)->Raster().get()) << "own copy of the pixels";
        }
        // Removes the row's selections again, so that counts and names start afresh in the next
        // row.
        ws->Rollback();
    }
}

// A group is not rasterised: one raster layer in its place would hold none
// of its layers. The refusal is visible: false from the workspace and from
// the user command, the document unchanged, nothing announced, no undo state.
TEST_F(EditsFixture, RasterizingAGroupIsRefused)
{
    const QByteArray before = digestEdits(doc());
    ws->BeginTransaction(QStringLiteral("Rasterize"), QString(), BusyEdit);
    EXPECT_FALSE(ws->RasterizeLayer(setOf({g})));
    EXPECT_FALSE(ws->RasterizeLayer(setOf({a, b}))) << "not exactly one layer";
    EXPECT_FALSE(ws->RasterizeLayer(setOf({99}))) << "no such layer";
    ws->Rollback();
    EXPECT_EQ(digestEdits(doc()), before);
    EXPECT_EQ(allAnnounced() & 0xE0, 0);
    ws->SetActiveLayersForEdit(setOf({g}));
    // Called without a transaction, unlike the workspace's own method: the user command takes care
    // of that itself and must leave no undo entry when it is refused.
    EXPECT_FALSE(UserCommands::RasterizeLayer(ws.get(), ws->GetActiveLayers(), QString()));
    EXPECT_FALSE(ws->CanUndo()) << "no undo state for a refusal";
    ASSERT_TRUE(ws->Get<LayerGroup>(g));
    EXPECT_EQ(childIdsEdits(*ws->Get<LayerGroup>(g)), std::vector<unsigned>{c});
    EXPECT_EQ(digestEdits(doc()), before);
    ws->SetActiveLayersForEdit(setOf({c}));
    // The counterpart: the same command on a raster layer succeeds and can be undone, so the
    // refusal above is due to the group.
    EXPECT_TRUE(UserCommands::RasterizeLayer(ws.get(), ws->GetActiveLayers(), QString()));
    EXPECT_TRUE(ws->CanUndo());
}

// The active layer locked whole (0x10): its duplicates go to the front of the
// root, not beside it in its group.
TEST_F(EditsFixture, DuplicateOfALockedActiveLayerGoesToTheRoot)
{
    ws->SetActiveLayersForEdit(setOf({c}));
    ws->BeginTransaction(QStringLiteral("Lock"), QString(), BusyEdit);
    ws->SetLayerLocks(c, LayerLocks(llAll));
    ws->Commit();
    ws->BeginTransaction(QStringLiteral("Duplicate"), QString(), BusyEdit);
    ws->Duplicate(ws->Document(), setOf({c}), IPoint());
    ws->Commit();
    ASSERT_EQ(root().Children().size(), 4u);
    EXPECT_EQ(root().Children()[0]->Name(), QStringLiteral("Layer 2 copy"));
    EXPECT_EQ(childIdsEdits(*ws->Get<LayerGroup>(g)), std::vector<unsigned>{c});
    // Two steps back, the duplicate and then the lock, so C is unlocked for the second half.
    ws->Undo();
    ws->Undo();
    ws->SetActiveLayersForEdit(setOf({c}));
    ws->BeginTransaction(QStringLiteral("Duplicate"), QString(), BusyEdit);
    ws->Duplicate(ws->Document(), setOf({c}), IPoint());
    ws->Commit();
    EXPECT_EQ(root().Children().size(), 3u);
    EXPECT_EQ(ws->Get<LayerGroup>(g)->Children().size(), 2u) << "unlocked: beside the layer in its group";
}

// Locking or hiding the group that holds the active layer changes the active
// layer's state too: the flags say so (0xA0, 0x60), where a layer elsewhere
// gets the plain 0x20.
TEST_F(EditsFixture, EditsOfTheGroupAboveTheActiveLayerAnnounceIt)
{
    const struct {
        const char* what;
        std::function<void(EditsFixture&, unsigned)> edit;
        int above, elsewhere;
    } cases[] = {
        {"lock all", [](EditsFixture& f, unsigned id) { f.ws->SetLayerLocks(id, LayerLocks(llAll)); }, 0xA0, 0x20},
        {"hide", [](EditsFixture& f, unsigned id) { f.ws->SetLayerCommonVisible(id, false); }, 0x60, 0x20},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        // The edited layer is always the group. With C active it lies above the active layer; with
        // A active it has nothing to do with it.
        for (const bool aboveActive : {true, false}) {
            ws->SetActiveLayersForEdit(setOf({aboveActive ? c : a}));
            // After the activation, whose own announcements must not be counted with those of the
            // edit.
            announced.clear();
            ws->BeginTransaction(QString::fromLatin1(cs.what), QString(), BusyEdit);
            cs.edit(*this, g);
            ws->Commit();
            // Both results contain 0x20. Above the active layer, locking adds 0x80 and hiding adds
            // 0x40.
            EXPECT_EQ(allAnnounced() & 0xE0, aboveActive ? cs.above : cs.elsewhere) << "above the active layer "
                                                                                    << aboveActive;
            ws->Undo();
        }
    }
}

// Switching the editing between the active layer's pixels and its mask: on
// needs a mask and puts the working channels on the mask (14); off gives the
// document's channels back; both announce 0x800C4.
TEST_F(EditsFixture, MaskActivationMovesTheWorkingChannels)
{
    ChannelPtr mask(new DataChannel(kEditSize, -1));
    const uint8_t v = 200;
    mask.data()->fillRect(IRect(0, 0, 20, 20), &v);
    // Asked for before A has a mask, so the request has to be ignored.
    ws->SetMaskActivated(1);
    EXPECT_EQ(ws->GetActiveLayers().maskActive, 0) << "no mask yet";
    ws->BeginTransaction(QStringLiteral("Mask"), QString(), BusyEdit);
    ws->SetLayerMask(a, mask, IPoint(), false);
    ws->Commit();
    const ChannelSet documentChannels = doc().ChannelSet();
    // Makes sure that more than the mask channel is being worked on before, so the count of 1
    // below is a real change.
    ASSERT_NE(ws->SceneGraph()->workingChannels.count(), 1);
    announced.clear();
    ws->SetMaskActivated(1);
    EXPECT_EQ(ws->GetActiveLayers().maskActive, 1);
    ASSERT_EQ(ws->SceneGraph()->workingChannels.count(), 1);
    EXPECT_EQ(int(ws->SceneGraph()->workingChannels.front()), 14);
    EXPECT_TRUE(ws->VisibleChannels().has(14)) << "the mask is shown";
    // Compared exactly, not masked: 0x80000 + 0x80 + 0x40 + 0x04 and nothing else.
    EXPECT_EQ(allAnnounced(), 0x800C4);
    announced.clear();
    ws->SetMaskActivated(1);
    EXPECT_TRUE(announced.empty()) << "no change, nothing sent";
    ws->SetMaskActivated(0);
    EXPECT_EQ(ws->GetActiveLayers().maskActive, 0);
    EXPECT_TRUE(ws->SceneGraph()->workingChannels == documentChannels);
    EXPECT_FALSE(ws->VisibleChannels().has(14));
    EXPECT_EQ(allAnnounced(), 0x800C4);
}

// Changing an effect in its slot: equal parameters change nothing, other
// parameters replace it (one undo step), an empty effect removes it.
TEST_F(EditsFixture, ChangeLayerEffectReplacesOrRemovesTheSlot)
{
    ws->BeginTransaction(QStringLiteral("Add"), QString(), BusyEdit);
    ASSERT_EQ(ws->AddLayerEffect(b, shared_ptr<LayerEffect>(new DropShadow), -1), 0);
    ws->Commit();
    // The edits go to B while A is active, so a change announces the plain 0x20 only.
    ws->SetActiveLayersForEdit(setOf({a}));
    const shared_ptr<LayerEffect> first = ws->Get<Layer>(b)->Effects()[0];
    const QByteArray before = digestEdits(doc());
    announced.clear();
    ws->BeginTransaction(QStringLiteral("Same"), QString(), BusyEdit);
    // A new object with the same default parameters. The pointer check below shows that the old
    // effect stays in place, so parameters are compared and not addresses.
    ws->ChangeLayerEffect(b, 0, shared_ptr<LayerEffect>(new DropShadow));
    ws->Commit();
    EXPECT_EQ(ws->Get<Layer>(b)->Effects()[0], first) << "equal parameters: the effect stays";
    EXPECT_EQ(allAnnounced() & 0xE0, 0);
    DropShadow* farther = new DropShadow;
    // Set before the effect goes to the workspace. The digest does not include effect parameters,
    // so the tests below compare the effect pointers.
    farther->rwParams().distance = 25;
    const shared_ptr<LayerEffect> changed(farther);
    ws->BeginTransaction(QStringLiteral("Change"), QString(), BusyEdit);
    ws->ChangeLayerEffect(b, 0, changed);
    ws->Commit();
    ASSERT_EQ(ws->Get<Layer>(b)->Effects().size(), 1u);
    EXPECT_EQ(ws->Get<Layer>(b)->Effects()[0], changed);
    EXPECT_EQ(allAnnounced() & 0xE0, 0x20) << "not the active layer";
    ws->Undo();
    // Undo brings back the original object itself, not an equal copy.
    EXPECT_EQ(ws->Get<Layer>(b)->Effects()[0], first);
    ws->BeginTransaction(QStringLiteral("Remove"), QString(), BusyEdit);
    ws->ChangeLayerEffect(b, 0, shared_ptr<LayerEffect>());
    ws->Commit();
    EXPECT_TRUE(ws->Get<Layer>(b)->Effects().empty());
    ws->Undo();
    EXPECT_EQ(digestEdits(doc()), before);
}

// A blend-if filter is stored on the layer (and undone); the layer's
// blending is invalidated and announced only when it has a combiner.
TEST_F(EditsFixture, CombinerFilterIsStoredAndAnnouncedWithACombiner)
{
    FilterPtr filter(new LayerCombinerFilter);
    announced.clear();
    ws->BeginTransaction(QStringLiteral("Blend If"), QString(), BusyEdit);
    ws->SetLayerCombinerFilter(b, filter);
    ws->Commit();
    // Checked by pointer, because the digest does not cover combiner filters.
    EXPECT_EQ(ws->Get<Layer>(b)->CombinerFilter().get(), filter.get());
    EXPECT_EQ(allAnnounced() & 0xE0, 0x20);
    ws->Undo();
    EXPECT_FALSE(ws->Get<Layer>(b)->CombinerFilter());
    ws->BeginTransaction(QStringLiteral("No combiner"), QString(), BusyEdit);
    shared_ptr<LayerCombiner> none;
    // Takes B's combiner away in a step of its own; the list is cleared after it, since this
    // removal may be announced.
    ws->SetLayerCombiner(b, none);
    ws->Commit();
    announced.clear();
    ws->BeginTransaction(QStringLiteral("Blend If"), QString(), BusyEdit);
    ws->SetLayerCombinerFilter(b, filter);
    ws->Commit();
    EXPECT_EQ(ws->Get<Layer>(b)->CombinerFilter().get(), filter.get());
    EXPECT_EQ(allAnnounced() & 0xE0, 0) << "without a combiner nothing is announced";
}

} // namespace
} // namespace Document
} // namespace Nuvel
