// The user commands through a real workspace: for each command the document
// after it, the one undo step with its name, undo back to the earlier state
// bit for bit and redo; refusals that leave no undo step; the flags that
// tell menus which commands apply; toggles folding into one history state.
#include "workspace/UserCommands.h"

#include "datastorage/PixelPlane.h"
#include "document/Adjustment.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/DropShadow.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using Doc = shared_ptr<DocumentData>;
using UC = UserCommands;

const ISize kCmdSize(64, 48);

ChannelSet rgbaCmds()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

shared_ptr<Layer> rasterCmds(const QString& name, uint8_t value, uint8_t alpha, const IRect& area)
{
    RasterLayer* layer = new RasterLayer;
    PlanePtr plane(new PixelPlane(rgbaCmds(), -1, kCmdSize, PixelPlane::ProfilePtr()));
    for (DataStorage::Channel c : rgbaCmds()) {
        const uint8_t zero = 0;
        const uint8_t v = c == DataStorage::chAlpha ? alpha : value;
        plane.data()->channelReadWrite(c)->fillRect(IRect(kCmdSize), &zero);
        plane.data()->channelReadWrite(c)->fillRect(area, &v);
    }
    layer->SetPlane(plane);
    layer->SetBlendChannels(rgbaCmds());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->SetName(name);
    return shared_ptr<Layer>(layer);
}

ChannelPtr channelCmds(const ISize& size, uint8_t value, const IRect& area = IRect(), uint8_t inside = 0)
{
    ChannelPtr ch(new DataChannel(size, -1));
    ch.data()->fillRect(IRect(size), &value);
    if (!area.isEmpty())
        ch.data()->fillRect(area, &inside);
    return ch;
}

std::vector<uint8_t> bytesCmds(const DataChannel& channel)
{
    const ISize size = channel.size();
    std::vector<uint8_t> out(size_t(size.width) * size_t(size.height) * 4);
    DataStorage::getData(channel, IRect(size), out.data(), unsigned(size.width));
    out.resize(size_t(size.width) * size_t(size.height) * size_t(std::abs(channel.type()) == 1 ? 1 : 1));
    return out;
}

uint8_t at8Cmds(const DataChannel& channel, int x, int y)
{
    uint8_t v = 0;
    DataStorage::getData(channel, IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

// A sample of a raster placed at `offset`, read at a document position
// (0 outside the raster).
uint8_t docAtCmds(const DataChannel& channel, const IPoint& offset, int x, int y)
{
    const int rx = x - offset.x, ry = y - offset.y;
    if (rx < 0 || ry < 0 || rx >= channel.width() || ry >= channel.height())
        return 0;
    return at8Cmds(channel, rx, ry);
}

void hashChannelCmds(const DataChannel& channel, QCryptographicHash& hash)
{
    const ISize size = channel.size();
    std::vector<uint8_t> all(size_t(size.width) * size_t(size.height) * 4);
    DataStorage::getData(channel, IRect(size), all.data(), unsigned(size.width));
    hash.addData(QStringLiteral("%1x%2t%3").arg(size.width).arg(size.height).arg(channel.type()).toUtf8());
    hash.addData(reinterpret_cast<const char*>(all.data()),
        int(size_t(size.width) * size_t(size.height) * (channel.type() == -3 ? 4 : channel.type() == -2 ? 2 : 1)));
}

void hashLayerCmds(const Layer& layer, QCryptographicHash& hash)
{
    QStringList blend;
    for (DataStorage::Channel c : layer.BlendChannels())
        blend << QString::number(int(c));
    hash.addData(QStringLiteral("%1|%2|%3|%4,%5|s%6|l%7|c%8|b%9;")
                     .arg(layer.Id()).arg(layer.Name()).arg(int(layer.LayerType())).arg(layer.Offset().x)
                     .arg(layer.Offset().y).arg(uint32_t(layer.State()) & 0x7).arg(uint32_t(layer.Locks()))
                     .arg(layer.Combiner() ? int(layer.Combiner()->Mode()) : -1).arg(blend.join(','))
                     .toUtf8());
    for (const shared_ptr<LayerEffect>& e : layer.Effects())
        hash.addData(QByteArray::number(e->GetLayerEffectType()) + (e->IsDisabled() ? "d" : "e"));
    if (layer.Mask()) {
        hash.addData(QStringLiteral("m%1,%2").arg(layer.MaskOffset().x).arg(layer.MaskOffset().y).toUtf8());
        hashChannelCmds(*layer.Mask(), hash);
    }
    if (const RasterLayer* raster = dynamic_cast<const RasterLayer*>(&layer))
        if (const PixelPlane* plane = raster->Plane().get())
            for (DataStorage::Channel c : plane->channelSet(DataStorage::cfAll))
                hashChannelCmds(*plane->channelReadOnly(c), hash);
    if (const LayerGroup* group = dynamic_cast<const LayerGroup*>(&layer))
        for (const shared_ptr<Layer>& child : group->Children())
            hashLayerCmds(*child, hash);
}

QByteArray digestCmds(const DocumentData& doc)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hashLayerCmds(*doc.Root(), hash);
    hash.addData(QByteArray("active") + QByteArray::number(doc.ActiveSelection()));
    for (const shared_ptr<Selection>& s : doc.Selections()) {
        hash.addData(QStringLiteral("S%1|%2|%3|%4,%5;").arg(s->Id()).arg(s->Name()).arg(s->IsLocked())
                         .arg(s->Offset().x).arg(s->Offset().y).toUtf8());
        if (s->Raster())
            hashChannelCmds(*s->Raster(), hash);
    }
    if (const shared_ptr<MetaDataSection>& section = doc.MetaData_GetSection("/NUVEL"))
        for (const MetaDataSection::Entry& e : section->Entries())
            hash.addData(e.name + "=" + e.value.toString().toUtf8());
    return hash.result();
}

std::vector<unsigned> childIdsCmds(const LayerGroup& group)
{
    std::vector<unsigned> ids;
    for (const shared_ptr<Layer>& c : group.Children())
        ids.push_back(c->Id());
    return ids;
}

// Root children, front to back: A (id 1), G (group, id 2) holding C (id 3),
// B (id 4). One selection (id 1) covering (8, 8)-(24, 24) is active.
struct CmdFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    unsigned a = 0, g = 0, c = 0, b = 0, s = 0;

    void SetUp() override
    {
        Doc doc(new DocumentData);
        doc->SetSize(kCmdSize);
        doc->SetChannelSet(rgbaCmds());
        doc->SetChannelType(-1);
        shared_ptr<Layer> la = rasterCmds(QStringLiteral("Layer 1"), 200, 255, IRect(0, 0, 40, 30));
        shared_ptr<Layer> lg(new LayerGroup);
        lg->SetName(QStringLiteral("Group 1"));
        lg->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        shared_ptr<Layer> lc = rasterCmds(QStringLiteral("Layer 2"), 20, 128, IRect(10, 10, 30, 30));
        shared_ptr<Layer> lb = rasterCmds(QStringLiteral("Background"), 90, 255, IRect(kCmdSize));
        a = doc->internalAddLayer(la, 0, 0, imAfter);
        g = doc->internalAddLayer(lg, 0, a, imAfter);
        c = doc->internalAddLayer(lc, g, 0, imAfter);
        b = doc->internalAddLayer(lb, 0, g, imAfter);
        snapshots_t snaps;
        snaps.snapshots.push_back(SnapshotInfo{doc, QString()});
        ws->SetDocuments(snaps, QStringLiteral("Commands"), true);
        ws->SetActiveLayersForEdit(setOf({a}));
        ws->BeginTransaction(QStringLiteral("Setup selection"), QString(), BusyEdit);
        shared_ptr<Selection> sel(new Selection);
        sel->SetName(QStringLiteral("Selection 1"));
        sel->SetRaster(channelCmds(kCmdSize, 0, IRect(8, 8, 24, 24), 255));
        s = ws->AddSelection(sel, true, 0, imAfter);
        ws->Commit();
    }
    const DocumentData& doc() const { return *ws->Document(); }
    const LayerGroup& root() const { return *ws->Document()->Root(); }
    static ActiveLayers setOf(std::vector<unsigned> ids)
    {
        ActiveLayers set;
        set.layers = ids;
        return set;
    }
    void select(std::vector<unsigned> ids) { ws->SetActiveLayersForEdit(setOf(ids)); }
    const Layer& layer(unsigned id) const { return *doc().GetLayer(id); }
    const DataChannel& alphaOf(unsigned id) const
    {
        return *ws->Get<RasterLayer>(id)->Plane()->channelReadOnly(DataStorage::chAlpha);
    }
    const Selection* selection(unsigned id) const { return doc().GetSelection(id, false).get(); }
    size_t entries() const { return ws->UndoTree().ActiveGroup()->entries.size(); }
    QString currentName() const
    {
        const UndoRedo* group = ws->UndoTree().ActiveGroup();
        const int p = group->position;
        return p >= 0 && p < int(group->entries.size()) ? group->entries[size_t(p)].infoText : QString();
    }
    // Runs a transaction of test setup (not a command under test).
    void prepare(const std::function<void()>& edit)
    {
        ws->BeginTransaction(QStringLiteral("Prepare"), QString(), BusyEdit);
        edit();
        ws->Commit();
    }
};

// One command: what to set up, the command, its undo name (empty: the
// command must leave the document and the history alone) and the checks
// on the document after it.
struct CommandCase {
    const char* name;
    std::function<void(CmdFixture&)> setup;
    std::function<void(CmdFixture&)> run;
    const char* undoName;
    std::function<void(CmdFixture&)> check;
};

void runCommandCase(CmdFixture& f, const CommandCase& k)
{
    SCOPED_TRACE(k.name);
    if (k.setup)
        k.setup(f);
    const QByteArray before = f.doc().GetLayer(0) ? digestCmds(f.doc()) : digestCmds(f.doc());
    const size_t entriesBefore = f.entries();
    const QString nameBefore = f.currentName();
    k.run(f);
    EXPECT_FALSE(f.ws->IsInTransaction());
    const QByteArray after = digestCmds(f.doc());
    if (!k.undoName || !*k.undoName) {
        EXPECT_EQ(after, before) << "a refused command changes nothing";
        EXPECT_EQ(f.entries(), entriesBefore) << "and records nothing";
        EXPECT_EQ(f.currentName(), nameBefore);
        if (k.check)
            k.check(f);
        return;
    }
    EXPECT_NE(after, before);
    EXPECT_EQ(f.entries(), entriesBefore + 1) << "one undo step";
    EXPECT_EQ(f.currentName(), QString::fromUtf8(k.undoName));
    if (k.check)
        k.check(f);
    f.ws->Undo();
    EXPECT_EQ(digestCmds(f.doc()), before) << "undo returns the earlier state bit for bit";
    f.ws->Redo();
    EXPECT_EQ(digestCmds(f.doc()), after) << "redo returns the command's result";
}

class CommandTable : public CmdFixture, public ::testing::WithParamInterface<int> {};

std::vector<CommandCase> commandCasesCmds()
{
    using F = CmdFixture;
    return {
        // ---- selections
        {"SelectAllFillsTheWholeActiveSelection", nullptr, [](F& f) { UC::SelectAll(f.ws.get()); }, "Select All",
            [](F& f) {
                const Selection* sel = f.selection(f.ws->ActiveSelection());
                ASSERT_TRUE(sel);
                EXPECT_EQ(sel->Raster()->size(), kCmdSize);
                EXPECT_TRUE(sel->Raster()->isMonotone(nullptr));
                EXPECT_EQ(at8Cmds(*sel->Raster(), 0, 0), 255);
                EXPECT_EQ(at8Cmds(*sel->Raster(), 63, 47), 255);
            }},
        {"SelectAllWithoutSelectionCreatesOne", [](F& f) { f.prepare([&] { f.ws->RemoveSelection(f.s); }); },
            [](F& f) { UC::SelectAll(f.ws.get()); }, "Select All",
            [](F& f) {
                ASSERT_EQ(f.doc().Selections().size(), 1u);
                EXPECT_NE(f.ws->ActiveSelection(), 0u);
                EXPECT_EQ(at8Cmds(*f.selection(f.ws->ActiveSelection())->Raster(), 5, 5), 255);
            }},
        {"DeselectClearsActive", nullptr, [](F& f) { UC::Deselect(f.ws.get()); }, "Deselect",
            [](F& f) {
                EXPECT_EQ(f.ws->ActiveSelection(), 0u);
                EXPECT_EQ(f.doc().Selections().size(), 1u);
            }},
        {"ReselectRestoresLastActive", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { UC::Reselect(f.ws.get()); }, "Reselect",
            [](F& f) { EXPECT_EQ(f.ws->ActiveSelection(), f.s); }},
        {"InverseSelect", nullptr, [](F& f) { UC::SelectInverse(f.ws.get()); }, "Inverse select",
            [](F& f) {
                EXPECT_EQ(at8Cmds(*f.selection(f.s)->Raster(), 0, 0), 255);
                EXPECT_EQ(at8Cmds(*f.selection(f.s)->Raster(), 10, 10), 0);
            }},
        {"InverseOfLockedSelectionRefused", [](F& f) { f.prepare([&] { f.ws->SetSelectionLocked(f.s, true); }); },
            [](F& f) { UC::SelectInverse(f.ws.get()); }, "", nullptr},
        {"InverseWithoutSelectionRefused", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { UC::SelectInverse(f.ws.get()); }, "", nullptr},
        {"DeleteSelection", nullptr, [](F& f) { UC::DeleteSelection(f.ws.get(), f.s); }, "Delete Selection",
            [](F& f) { EXPECT_TRUE(f.doc().Selections().empty()); }},
        {"DuplicateSelectionDefaultName", [](F& f) { f.prepare([&] { f.ws->SetSelectionLocked(f.s, true); }); },
            [](F& f) { UC::Duplicate(f.ws.get(), f.doc().GetSelection(f.s, false), IPoint(3, 2), QString()); },
            "Copy Selection",
            [](F& f) {
                ASSERT_EQ(f.doc().Selections().size(), 2u);
                EXPECT_NE(f.ws->ActiveSelection(), f.s);
                const Selection* copy = f.selection(f.ws->ActiveSelection());
                EXPECT_EQ(docAtCmds(*copy->Raster(), copy->Offset(), 26, 25), 255) << "moved by (3, 2)";
                EXPECT_EQ(docAtCmds(*copy->Raster(), copy->Offset(), 9, 9), 0);
            }},
        {"DuplicateSelectionGivenName", [](F& f) { f.prepare([&] { f.ws->SetSelectionLocked(f.s, true); }); },
            [](F& f) {
                UC::Duplicate(f.ws.get(), f.doc().GetSelection(f.s, false), IPoint(), QStringLiteral("Clone It"));
            },
            "Clone It", nullptr},
        {"ExcludeAlphaFromSelection", nullptr,
            [](F& f) { UC::ApplyAlphaToSelection(f.ws.get(), F::setOf({f.c}), UC::SelectionExclude); },
            "Exclude Alpha from Selection",
            [](F& f) {
                const DataChannel& r = *f.selection(f.s)->Raster();
                EXPECT_EQ(r.size(), kCmdSize) << "exclude never grows";
                EXPECT_EQ(at8Cmds(r, 9, 9), 255) << "outside the layer's alpha";
                EXPECT_EQ(at8Cmds(r, 12, 12), 127) << "255 * (1 - 128/255)";
            }},
        {"IntersectAlphaClearsOutsideSourceBounds", nullptr,
            [](F& f) { UC::ApplyAlphaToSelection(f.ws.get(), F::setOf({f.c}), UC::SelectionIntersect); },
            "Intersect Alpha with Selection",
            [](F& f) {
                const DataChannel& r = *f.selection(f.s)->Raster();
                EXPECT_EQ(at8Cmds(r, 9, 9), 0);
                EXPECT_EQ(at8Cmds(r, 12, 12), 128);
                EXPECT_EQ(at8Cmds(r, 26, 26), 0);
            }},
        {"IncludeMaskToSelection",
            [](F& f) {
                f.prepare([&] { f.ws->SetLayerMask(f.a, channelCmds(ISize(10, 10), 200), IPoint(30, 30), false); });
            },
            [](F& f) { UC::ApplyMaskToSelection(f.ws.get(), F::setOf({f.a}), UC::SelectionInclude); },
            "Include Mask to Selection",
            [](F& f) {
                const DataChannel& r = *f.selection(f.s)->Raster();
                EXPECT_EQ(at8Cmds(r, 10, 10), 255);
                EXPECT_EQ(at8Cmds(r, 35, 35), 200);
                EXPECT_EQ(at8Cmds(r, 28, 28), 0);
            }},
        {"MaskToSelectionWithoutMaskRefused", nullptr,
            [](F& f) { UC::ApplyMaskToSelection(f.ws.get(), F::setOf({f.a}), UC::SelectionInclude); }, "", nullptr},
        {"AlphaOfGroupRefused", nullptr,
            [](F& f) { UC::ApplyAlphaToSelection(f.ws.get(), F::setOf({f.g}), UC::SelectionInclude); }, "", nullptr},
        {"AlphaOfTwoLayersRefused", nullptr,
            [](F& f) { UC::ApplyAlphaToSelection(f.ws.get(), F::setOf({f.a, f.b}), UC::SelectionInclude); }, "",
            nullptr},
        // ---- guides
        {"ClearGuidelines",
            [](F& f) {
                f.prepare([&] {
                    shared_ptr<MetaDataSection>& sec = f.ws->MetaData_rwGetSection("/NUVEL");
                    sec.ExclusiveData();
                    sec->SetValue("GuidelinesHorz", QStringLiteral("10;20"));
                    sec->SetValue("Other", 1);
                });
            },
            [](F& f) { UC::ClearGuidelines(f.ws.get()); }, "Clear Guidelines",
            [](F& f) {
                const shared_ptr<MetaDataSection>& sec = f.doc().MetaData_GetSection("/NUVEL");
                ASSERT_TRUE(sec);
                EXPECT_FALSE(sec->IsExistValue("GuidelinesHorz"));
                EXPECT_TRUE(sec->IsExistValue("Other"));
            }},
        {"ClearGuidelinesWithoutGuidesRefused", nullptr, [](F& f) { UC::ClearGuidelines(f.ws.get()); }, "",
            nullptr},
        // ---- clear and fill
        {"ClearErasesTransparencyInsideSelection", nullptr,
            [](F& f) { UC::ClearAtSelection(f.ws.get(), QString()); }, "Clear",
            [](F& f) {
                EXPECT_EQ(at8Cmds(f.alphaOf(f.a), 10, 10), 0);
                EXPECT_EQ(at8Cmds(f.alphaOf(f.a), 30, 10), 255);
                const DataChannel& red = *f.ws->Get<RasterLayer>(f.a)->Plane()->channelReadOnly(DataStorage::chRed);
                EXPECT_EQ(at8Cmds(red, 10, 10), 200) << "colour untouched";
            }},
        {"ClearTheMaskWhenItIsTheTarget",
            [](F& f) {
                f.prepare([&] {
                    f.ws->SetLayerMask(f.a, channelCmds(kCmdSize, 255), IPoint(), true);
                });
            },
            [](F& f) { UC::ClearAtSelection(f.ws.get(), QStringLiteral("Erase")); }, "Erase",
            [](F& f) {
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 10, 10), 0);
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 30, 30), 255);
                EXPECT_EQ(at8Cmds(f.alphaOf(f.a), 10, 10), 255);
            }},
        {"ClearOfLockedLayerRefused", [](F& f) { f.prepare([&] { f.ws->SetLayerLocks(f.a, LayerLocks(0x10)); }); },
            [](F& f) { UC::ClearAtSelection(f.ws.get(), QString()); }, "", nullptr},
        {"ClearWithTransparencyLockRefused",
            [](F& f) { f.prepare([&] { f.ws->SetLayerLocks(f.a, LayerLocks(0x4)); }); },
            [](F& f) { UC::ClearAtSelection(f.ws.get(), QString()); }, "", nullptr},
        {"ClearWithoutSelectionRefused", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { UC::ClearAtSelection(f.ws.get(), QString()); }, "", nullptr},
        {"ClearChannelsSelectionOnly", nullptr,
            [](F& f) { UC::ClearChannels(f.ws.get(), ChannelSet(1, DataStorage::chSelection), true, QString()); },
            "Clear Channels",
            [](F& f) {
                EXPECT_EQ(at8Cmds(*f.selection(f.s)->Raster(), 0, 0), 255);
                EXPECT_EQ(at8Cmds(f.alphaOf(f.a), 50, 40), 0) << "no layer touched";
            }},
        {"ClearChannelsMaskAndRed",
            [](F& f) {
                f.prepare([&] { f.ws->SetLayerMask(f.a, channelCmds(kCmdSize, 100), IPoint(), false); });
            },
            [](F& f) {
                UC::ClearChannels(f.ws.get(), ChannelSet(2, DataStorage::chMask, DataStorage::chRed), false,
                    QString());
            },
            "Clear Channels",
            [](F& f) {
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 5, 5), 0);
                const PixelPlane& p = *f.ws->Get<RasterLayer>(f.a)->Plane();
                EXPECT_EQ(at8Cmds(*p.channelReadOnly(DataStorage::chRed), 5, 5), 0);
                EXPECT_EQ(at8Cmds(*p.channelReadOnly(DataStorage::chGreen), 5, 5), 200);
            }},
        {"ClearChannelsSelectionWithoutSelectionRefused", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { UC::ClearChannels(f.ws.get(), ChannelSet(1, DataStorage::chSelection), true, QString()); },
            "", nullptr},
        // ---- creation
        {"NewRasterLayerNextToActive", nullptr, [](F& f) { UC::CreateRasterLayer(f.ws.get(), imBefore); },
            "New Layer",
            [](F& f) {
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.a, f.g, f.b}));
                EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{5u});
                EXPECT_EQ(f.layer(5).Name(), QStringLiteral("Layer 3"));
                EXPECT_EQ(f.layer(5).BlendChannels(), rgbaCmds());
                QImage thumb;
                EXPECT_TRUE(f.layer(5).GetThumbnail(thumb, false, 256));
                EXPECT_EQ(thumb.size(), QSize(256, 192));
            }},
        {"NewRasterLayerEntersActiveGroup", [](F& f) { f.select({f.g}); },
            [](F& f) { UC::CreateRasterLayer(f.ws.get(), imAfter); }, "New Layer",
            [](F& f) { EXPECT_EQ(childIdsCmds(*f.ws->Get<LayerGroup>(f.g)), (std::vector<unsigned>{5u, f.c})); }},
        {"NewRasterLayerBesideLockedGroup",
            [](F& f) {
                f.prepare([&] { f.ws->SetLayerLocks(f.g, LayerLocks(0x10)); });
                f.select({f.g});
            },
            [](F& f) { UC::CreateRasterLayer(f.ws.get(), imAfter); }, "New Layer",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.a, f.g, 5u, f.b})); }},
        {"NewRasterLayerUnderLockedAncestorGoesToRootFront",
            [](F& f) {
                f.prepare([&] { f.ws->SetLayerLocks(f.g, LayerLocks(0x10)); });
                f.select({f.c});
            },
            [](F& f) { UC::CreateRasterLayer(f.ws.get(), imAfter); }, "New Layer",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.a, f.g, f.b})); }},
        {"NewGroupBesideActiveGroup", [](F& f) { f.select({f.g}); },
            [](F& f) { UC::CreateGroupLayer(f.ws.get(), imAfter, false); }, "New Group",
            [](F& f) {
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.a, f.g, 5u, f.b}));
                EXPECT_EQ(f.layer(5).Combiner()->Mode(), LayerCombiner::PassThrough);
                EXPECT_EQ(f.layer(5).Name(), QStringLiteral("Group 2"));
            }},
        {"NewGroupOfTwoActiveLayers", [](F& f) { f.select({f.a, f.b}); },
            [](F& f) { UC::CreateGroupLayer(f.ws.get(), imBefore, false); }, "New Group",
            [](F& f) {
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.g}));
                EXPECT_EQ(childIdsCmds(*f.ws->Get<LayerGroup>(5)), (std::vector<unsigned>{f.a, f.b}));
            }},
        {"GroupLayers", nullptr, [](F& f) { UC::CreateGroupLayer(f.ws.get(), imBefore, true); }, "Group Layers",
            [](F& f) {
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.g, f.b}));
                EXPECT_EQ(childIdsCmds(*f.ws->Get<LayerGroup>(5)), (std::vector<unsigned>{f.a}));
            }},
        {"NewAdjustmentTakesSelectionAsMask", nullptr,
            [](F& f) { EXPECT_EQ(UC::CreateAdjustLayer(f.ws.get(), Adjustment::Invert, imBefore), 5u); },
            "New Layer \"%1\"{TT1}Invert{TC1}Adjustments{/TT1}",
            [](F& f) {
                const Layer& l = f.layer(5);
                EXPECT_EQ(l.LayerType(), ltAdjust);
                EXPECT_TRUE(l.Name().startsWith(QLatin1Char(' '))) << l.Name().toStdString();
                EXPECT_EQ(l.Name(), QStringLiteral(" Invert Layer 3"));
                ASSERT_TRUE(l.Mask());
                EXPECT_TRUE(l.IsMaskLinked());
                EXPECT_TRUE(l.BlendChannels().has(DataStorage::chMask));
                EXPECT_EQ(at8Cmds(*l.Mask(), 10, 10), 255);
                EXPECT_EQ(at8Cmds(*l.Mask(), 30, 30), 0);
            }},
        {"NewThresholdAdjustmentWithoutSelection", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { EXPECT_EQ(UC::CreateAdjustLayer(f.ws.get(), Adjustment::Threshold, imBefore), 5u); },
            "New Layer \"%1\"{TT1}Threshold{TC1}Adjustments{/TT1}",
            [](F& f) {
                EXPECT_FALSE(f.layer(5).Mask());
                EXPECT_FALSE(f.layer(5).BlendChannels().has(DataStorage::chMask));
            }},
        {"UnknownAdjustmentRefused", nullptr,
            [](F& f) { EXPECT_EQ(UC::CreateAdjustLayer(f.ws.get(), Adjustment::Posterize, imBefore), 0u); }, "",
            nullptr},
        {"NewLayerMaskFromSelectionConsumesIt", nullptr,
            [](F& f) { UC::CreateLayerMask(f.ws.get(), true, false, true); }, "New Layer Mask",
            [](F& f) {
                ASSERT_TRUE(f.layer(f.a).Mask());
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 10, 10), 255);
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 30, 30), 0);
                EXPECT_TRUE(f.layer(f.a).IsMaskLinked());
                EXPECT_EQ(f.ws->ActiveSelection(), 0u);
            }},
        {"NewInvertedMaskFromSelection", nullptr, [](F& f) { UC::CreateLayerMask(f.ws.get(), true, true, false); },
            "New Layer Mask",
            [](F& f) {
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 10, 10), 0);
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 30, 30), 255);
            }},
        {"NewHiddenMaskWithoutSelection", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { UC::CreateLayerMask(f.ws.get(), true, true, false); }, "New Layer Mask",
            [](F& f) {
                EXPECT_TRUE(f.layer(f.a).Mask()->isMonotone(nullptr));
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 10, 10), 0);
            }},
        {"NewMaskWithoutSingleLayerRefused", [](F& f) { f.select({f.a, f.b}); },
            [](F& f) { UC::CreateLayerMask(f.ws.get(), false, false, false); }, "", nullptr},
        {"AddLayerEffectAppends",
            [](F& f) { f.prepare([&] { f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new ColorOverlay), -1); }); },
            [](F& f) { EXPECT_TRUE(UC::CreateLayerEffect(f.ws.get(), 2, -1)); },
            "Add Layer Effect \"%1\"{TT1}Drop Shadow{TC1}LayerEffects{/TT1}",
            [](F& f) {
                ASSERT_EQ(f.layer(f.a).Effects().size(), 2u);
                EXPECT_EQ(f.layer(f.a).Effects()[1]->GetLayerEffectType(), 2);
            }},
        {"AddLayerEffectAtFront",
            [](F& f) { f.prepare([&] { f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new ColorOverlay), -1); }); },
            [](F& f) { EXPECT_TRUE(UC::CreateLayerEffect(f.ws.get(), 8, 0)); },
            "Add Layer Effect \"%1\"{TT1}Bevel{TC1}LayerEffects{/TT1}",
            [](F& f) { EXPECT_EQ(f.layer(f.a).Effects()[0]->GetLayerEffectType(), 8); }},
        {"SecondEffectOfAKindRefused",
            [](F& f) { f.prepare([&] { f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new DropShadow), -1); }); },
            [](F& f) { EXPECT_FALSE(UC::CreateLayerEffect(f.ws.get(), 2, -1)); }, "", nullptr},
        {"EffectTypeOutOfRangeRefused", nullptr,
            [](F& f) { EXPECT_FALSE(UC::CreateLayerEffect(f.ws.get(), 11, -1)); }, "", nullptr},
        // ---- structure
        {"DuplicateLayer", nullptr,
            [](F& f) {
                UC::Duplicate(f.ws.get(), f.ws->Document(), F::setOf({f.a}), IPoint(), QString(), QString());
            },
            "Duplicate Layer", [](F& f) { EXPECT_EQ(f.root().Children().size(), 4u); }},
        {"DuplicateTwoLayersRenamesNothing", nullptr,
            [](F& f) {
                UC::Duplicate(f.ws.get(), f.ws->Document(), F::setOf({f.a, f.b}), IPoint(), QString(),
                    QStringLiteral("Named"));
            },
            "Duplicate Layers", [](F& f) { EXPECT_EQ(f.root().Children().size(), 5u); }},
        {"CopyLayerFromOtherStateWithName", nullptr,
            [](F& f) {
                Doc other(new DocumentData(f.doc()));
                UC::Duplicate(f.ws.get(), other, F::setOf({f.b}), IPoint(), QString(), QStringLiteral("Imported"));
            },
            "Copy Layer",
            [](F& f) {
                const unsigned id = f.ws->GetActiveLayers().layers.front();
                EXPECT_EQ(f.layer(id).Name(), QStringLiteral("Imported"));
            }},
        {"CopyMaskOntoItselfRefused",
            [](F& f) {
                f.prepare([&] { f.ws->SetLayerMask(f.a, channelCmds(kCmdSize, 9), IPoint(), false); });
            },
            [](F& f) {
                ActiveLayers src = F::setOf({f.a});
                src.maskActive = 1;
                UC::Duplicate(f.ws.get(), f.ws->Document(), src, IPoint(), QString(), QString());
            },
            "", nullptr},
        {"CopyMaskFromOtherLayer",
            [](F& f) {
                f.prepare([&] {
                    f.ws->SetLayerMask(f.b, channelCmds(kCmdSize, 0, IRect(0, 0, 4, 4), 9), IPoint(), false);
                });
            },
            [](F& f) {
                ActiveLayers src = F::setOf({f.b});
                src.maskActive = 1;
                UC::Duplicate(f.ws.get(), f.ws->Document(), src, IPoint(1, 1), QString(), QString());
            },
            "Copy Layer Mask",
            [](F& f) {
                ASSERT_TRUE(f.layer(f.a).Mask());
                const Layer& l = f.layer(f.a);
                EXPECT_EQ(docAtCmds(*l.Mask(), l.MaskOffset(), 4, 4), 9) << "placed at (1, 1)";
                EXPECT_EQ(docAtCmds(*l.Mask(), l.MaskOffset(), 0, 0), 0);
            }},
        {"CopyEffectsToActiveLayer",
            [](F& f) {
                f.prepare([&] {
                    f.ws->AddLayerEffect(f.b, shared_ptr<LayerEffect>(new DropShadow), -1);
                    f.ws->AddLayerEffect(f.b, shared_ptr<LayerEffect>(new ColorOverlay), -1);
                });
                f.select({f.a});
            },
            [](F& f) {
                ActiveLayers src;
                src.SetActiveEffects(f.b, {0, 1});
                UC::Duplicate(f.ws.get(), f.ws->Document(), src, IPoint(), QString(), QString());
            },
            "Duplicate Layer Effects", [](F& f) { EXPECT_EQ(f.layer(f.a).Effects().size(), 2u); }},
        {"RemoveLayer", nullptr, [](F& f) { UC::Delete(f.ws.get(), F::setOf({f.a}), false, UC::DeleteLayers); },
            "Remove Layer", [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.g, f.b})); }},
        {"RemoveTwoLayers", nullptr,
            [](F& f) { UC::Delete(f.ws.get(), F::setOf({f.a, f.b}), false, UC::DeleteActiveTarget); },
            "Remove Layers", [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.g})); }},
        {"RemoveTwoMasksRefused", nullptr,
            [](F& f) { UC::Delete(f.ws.get(), F::setOf({f.a, f.b}), false, UC::DeleteMask); }, "", nullptr},
        {"RemoveGroupWithContentsSkippingQuestion", nullptr,
            [](F& f) { UC::Delete(f.ws.get(), F::setOf({f.g}), true, UC::DeleteLayers); }, "Remove Layer",
            [](F& f) {
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.a, f.b}));
                EXPECT_FALSE(f.doc().GetLayer(f.c));
            }},
        {"Ungroup", [](F& f) { f.select({f.g}); }, [](F& f) { UC::Delete(f.ws.get(), F::setOf({f.g}), false, UC::DeleteUngroup); },
            "Ungroup Layers",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.a, f.c, f.b})); }},
        {"UngroupOfPlainLayerRefused", nullptr,
            [](F& f) { UC::Delete(f.ws.get(), F::setOf({f.a}), false, UC::DeleteUngroup); }, "", nullptr},
        {"RemoveMaskOfActiveTarget",
            [](F& f) { f.prepare([&] { f.ws->SetLayerMask(f.a, channelCmds(kCmdSize, 9), IPoint(), false); }); },
            [](F& f) {
                ActiveLayers set = F::setOf({f.a});
                set.maskActive = 1;
                UC::Delete(f.ws.get(), set, false, UC::DeleteActiveTarget);
            },
            "Remove Layer Mask", [](F& f) { EXPECT_FALSE(f.layer(f.a).Mask()); }},
        {"RemoveOneEffect",
            [](F& f) {
                f.prepare([&] {
                    f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new DropShadow), -1);
                    f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new ColorOverlay), -1);
                });
            },
            [](F& f) {
                ActiveLayers set;
                set.SetActiveEffect(f.a, 1);
                UC::Delete(f.ws.get(), set, false, UC::DeleteActiveTarget);
            },
            "Remove Layer Effect",
            [](F& f) {
                ASSERT_EQ(f.layer(f.a).Effects().size(), 1u);
                EXPECT_EQ(f.layer(f.a).Effects()[0]->GetLayerEffectType(), 2);
            }},
        {"MergeLayers", nullptr,
            [](F& f) { UC::MergeLayer(f.ws.get(), F::setOf({f.a, f.b}), UC::MergeActive); }, "Merge Layers",
            [](F& f) { EXPECT_EQ(f.root().Children().size(), 2u); }},
        {"MergeAll", nullptr, [](F& f) { UC::MergeLayer(f.ws.get(), F::setOf({f.a}), UC::MergeAll); }, "Merge All",
            [](F& f) { EXPECT_EQ(f.root().Children().size(), 1u); }},
        {"BringToFront", nullptr, [](F& f) { UC::ArrangeLayers(f.ws.get(), F::setOf({f.b}), UC::BringToFront); },
            "Bring To Front",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.b, f.a, f.g})); }},
        {"BringForward", nullptr, [](F& f) { UC::ArrangeLayers(f.ws.get(), F::setOf({f.b}), UC::BringForward); },
            "Bring Forward",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.a, f.b, f.g})); }},
        {"SendBackward", nullptr, [](F& f) { UC::ArrangeLayers(f.ws.get(), F::setOf({f.a}), UC::SendBackward); },
            "Send Backward",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.g, f.a, f.b})); }},
        {"SendToBack", nullptr, [](F& f) { UC::ArrangeLayers(f.ws.get(), F::setOf({f.a}), UC::SendToBack); },
            "Send To Back",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.g, f.b, f.a})); }},
        {"SendBackwardOfLastRefused", nullptr,
            [](F& f) { UC::ArrangeLayers(f.ws.get(), F::setOf({f.b}), UC::SendBackward); }, "", nullptr},
        {"BringForwardOfFirstRefused", nullptr,
            [](F& f) { UC::ArrangeLayers(f.ws.get(), F::setOf({f.a}), UC::BringForward); }, "", nullptr},
        {"ApplyLayerMask",
            [](F& f) {
                f.prepare([&] {
                    f.ws->SetLayerMask(f.a, channelCmds(kCmdSize, 255, IRect(0, 0, 5, 5), 0), IPoint(), false);
                });
            },
            [](F& f) { UC::ApplyLayerMask(f.ws.get(), F::setOf({f.a})); }, "Apply Layer Mask",
            [](F& f) {
                EXPECT_FALSE(f.layer(f.a).Mask());
                EXPECT_EQ(at8Cmds(f.alphaOf(f.a), 2, 2), 0);
                EXPECT_EQ(at8Cmds(f.alphaOf(f.a), 8, 8), 255);
            }},
        // ---- toggles (first click)
        {"HideLayer", nullptr,
            [](F& f) { UC::SetLayersCommonVisible(f.ws.get(), F::setOf({f.a}), false, QString()); },
            "Hide Layer{UT}1LayerVisible", [](F& f) { EXPECT_FALSE(f.layer(f.a).IsCommonVisible()); }},
        {"HideAlreadyHiddenRecordsNothing",
            [](F& f) { f.prepare([&] { f.ws->SetLayerCommonVisible(f.a, false); }); },
            [](F& f) { UC::SetLayersCommonVisible(f.ws.get(), F::setOf({f.a}), false, QString()); }, "", nullptr},
        {"HideTwoLayers", [](F& f) { f.select({f.a, f.b}); },
            [](F& f) { UC::SetLayersCommonVisible(f.ws.get(), F::setOf({f.a, f.b}), false, QString()); },
            "Hide Layers",
            [](F& f) {
                EXPECT_FALSE(f.layer(f.a).IsCommonVisible());
                EXPECT_FALSE(f.layer(f.b).IsCommonVisible());
            }},
        {"LockSelection", nullptr, [](F& f) { UC::SetSelectionLocked(f.ws.get(), f.s, true); },
            "Lock Selection{UT}1SelectionLock", [](F& f) { EXPECT_TRUE(f.selection(f.s)->IsLocked()); }},
        {"LayerLockClearsBits", [](F& f) { f.prepare([&] { f.ws->SetLayerLocks(f.b, LayerLocks(0x18)); }); },
            [](F& f) { UC::SetLayerLock(f.ws.get(), F::setOf({f.b}), LayerLocks(0x8), 0); },
            "Lock State Changed{UT}4Lock", [](F& f) { EXPECT_EQ(uint32_t(f.layer(f.b).Locks()), 0x10u); }},
        {"LayerLockReplaces", [](F& f) { f.prepare([&] { f.ws->SetLayerLocks(f.b, LayerLocks(0x18)); }); },
            [](F& f) { UC::SetLayerLock(f.ws.get(), F::setOf({f.b}), LayerLocks(0), -1); },
            "Lock State Changed{UT}4Lock", [](F& f) { EXPECT_EQ(uint32_t(f.layer(f.b).Locks()), 0u); }},
        {"LayerLockAdds", [](F& f) { f.prepare([&] { f.ws->SetLayerLocks(f.b, LayerLocks(0x18)); }); },
            [](F& f) { UC::SetLayerLock(f.ws.get(), F::setOf({f.b}), LayerLocks(0x4), 1); },
            "Lock State Changed{UT}4Lock", [](F& f) { EXPECT_EQ(uint32_t(f.layer(f.b).Locks()), 0x1Cu); }},
        {"DisableMask",
            [](F& f) {
                f.prepare([&] {
                    f.ws->SetLayerMask(f.a, channelCmds(kCmdSize, 9), IPoint(), false);
                    f.ws->SetLayerBlendChannels(f.a, rgbaCmds() | ChannelSet(1, DataStorage::chMask));
                });
            },
            [](F& f) { UC::SetLayerMaskDisabled(f.ws.get(), F::setOf({f.a}), true); },
            "Disable Layer Mask{UT}1DisableMask",
            [](F& f) { EXPECT_EQ(f.layer(f.a).BlendChannels(), rgbaCmds()); }},
        {"UnlinkMask", [](F& f) { f.prepare([&] { f.ws->SetLayerMaskLinked(f.a, true); }); },
            [](F& f) { UC::SetLayerMaskLinked(f.ws.get(), F::setOf({f.a}), false); },
            "Layer Unlink Mask{UT}1LinkMask", [](F& f) { EXPECT_FALSE(f.layer(f.a).IsMaskLinked()); }},
        {"DisableOneEffect",
            [](F& f) { f.prepare([&] { f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new DropShadow), -1); }); },
            [](F& f) {
                ActiveLayers set;
                set.SetActiveEffect(f.a, 0);
                UC::SetLayerEffectDisabled(f.ws.get(), set, true);
            },
            "Disable Effect{UT}1LayerEffectDisable",
            [](F& f) { EXPECT_TRUE(f.layer(f.a).Effects()[0]->IsDisabled()); }},
        {"DisableEffectWithTwoIndicesRefused",
            [](F& f) {
                f.prepare([&] {
                    f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new DropShadow), -1);
                    f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new ColorOverlay), -1);
                });
            },
            [](F& f) {
                ActiveLayers set;
                set.SetActiveEffects(f.a, {0, 1});
                UC::SetLayerEffectDisabled(f.ws.get(), set, true);
            },
            "", nullptr},
        {"DisableEffectWithoutEffectsFlagRefused",
            [](F& f) { f.prepare([&] { f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new DropShadow), -1); }); },
            [](F& f) {
                ActiveLayers set = F::setOf({f.a});
                set.effectIndices = {0};
                UC::SetLayerEffectDisabled(f.ws.get(), set, true);
            },
            "", nullptr},
        {"DisableAllEffects", nullptr,
            [](F& f) { UC::SetLayersAllEffectsDisabled(f.ws.get(), F::setOf({f.c}), true); },
            "Disable All Effects{UT}3LayerEffectsDisable",
            [](F& f) { EXPECT_TRUE(f.layer(f.c).AllEffectsDisabled()); }},
    };
}

TEST_P(CommandTable, Runs)
{
    runCommandCase(*this, commandCasesCmds()[size_t(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTable, ::testing::Range(0, int(commandCasesCmds().size())),
    [](const ::testing::TestParamInfo<int>& info) { return std::string(commandCasesCmds()[size_t(info.param)].name); });

} // namespace
} // namespace Document
} // namespace Nuvel
