// The user commands through a real workspace: for each command the document
// after it, the one undo step with its name, undo back to the earlier state
// bit for bit and redo; refusals that leave no undo step; the flags that
// tell menus which commands apply; toggles folding into one history state.
#include "workspace/UserCommands.h"
#include "document/ArtisticLayer.h"

#include "datastorage/PixelPlane.h"
#include "document/Adjustment.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/DropShadow.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

// Registers the translation resources that are linked in with the library. Q_INIT_RESOURCE must
// not be used inside a namespace, so this function stands ahead of them.
static void initCommandCatalogues() { Q_INIT_RESOURCE(NuvelLib); }

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using Doc = shared_ptr<DocumentData>;
using UC = UserCommands;

// The sides are 4 to 3, so a thumbnail with a longest side of 256 is 256 x 192.
const ISize kCmdSize(64, 48);

// The channel set shared by the test documents: red, green, blue and alpha. Blend sets are
// compared with it to see whether the mask channel was added or taken out.
ChannelSet rgbaCmds()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

// Builds an 8-bit raster layer of document size. Inside the area the colour channels hold value
// and the alpha channel holds alpha; outside it each channel is 0, so the layer is transparent
// there.
shared_ptr<Layer> rasterCmds(const QString& name, uint8_t value, uint8_t alpha, const IRect& area)
{
    RasterLayer* layer = new RasterLayer;
    // The sample type -1 stands for 8-bit samples. Further down -2 is used with 16-bit and -3 with
    // float values.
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

// Makes one 8-bit channel for masks and selections: value everywhere, and inside over the area if
// one is given. With the default empty area the channel is uniform.
ChannelPtr channelCmds(const ISize& size, uint8_t value, const IRect& area = IRect(), uint8_t inside = 0)
{
    ChannelPtr ch(new DataChannel(size, -1));
    ch.data()->fillRect(IRect(size), &value);
    if (!area.isEmpty())
        ch.data()->fillRect(area, &inside);
    return ch;
}

// Reads one sample of an 8-bit channel. The position counts from the channel's own corner and must
// lie inside it; for a raster with an offset use docAtCmds.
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
    // Turns the document position into one of the raster. With an offset of (3, 2), document
    // position (26, 25) is sample (23, 23) of the raster.
    const int rx = x - offset.x, ry = y - offset.y;
    if (rx < 0 || ry < 0 || rx >= channel.width() || ry >= channel.height())
        return 0;
    return at8Cmds(channel, rx, ry);
}

// Adds a channel to the hash, its size and sample type ahead of its samples, so that channels with
// equal bytes but another shape or type do not look alike.
void hashChannelCmds(const DataChannel& channel, QCryptographicHash& hash)
{
    const ISize size = channel.size();
    // Room for four bytes a sample, which the widest type needs. Only the bytes that the type
    // really fills are hashed below: one, two or four for each sample.
    std::vector<uint8_t> all(size_t(size.width) * size_t(size.height) * 4);
    DataStorage::getData(channel, IRect(size), all.data(), unsigned(size.width));
    hash.addData(QStringLiteral("%1x%2t%3").arg(size.width).arg(size.height).arg(channel.type()).toUtf8());
    hash.addData(reinterpret_cast<const char*>(all.data()),
        int(size_t(size.width) * size_t(size.height) * (channel.type() == -3 ? 4 : channel.type() == -2 ? 2 : 1)));
}

// Adds a layer with its attributes, effects, mask and pixels, and then its children in order. A
// change to something not added here goes unnoticed by the undo and redo checks, so a command that
// edits a further property needs it in this hash.
void hashLayerCmds(const Layer& layer, QCryptographicHash& hash)
{
    QStringList blend;
    for (DataStorage::Channel c : layer.BlendChannels())
        blend << QString::number(int(c));
    // The separators keep neighbouring values apart, and -1 stands for a layer without a combiner.
    hash.addData(QStringLiteral("%1|%2|%3|%4,%5|s%6|l%7|c%8|b%9;")
                     .arg(layer.Id()).arg(layer.Name()).arg(int(layer.LayerType())).arg(layer.Offset().x)
                     .arg(layer.Offset().y).arg(uint32_t(layer.State()) & 0x7).arg(uint32_t(layer.Locks()))
                     .arg(layer.Combiner() ? int(layer.Combiner()->Mode()) : -1).arg(blend.join(','))
                     .toUtf8());
    // An effect counts with its type and its disabled flag, in list order, which is what the
    // commands here change.
    for (const shared_ptr<LayerEffect>& e : layer.Effects())
        hash.addData(QByteArray::number(e->GetLayerEffectType()) + (e->IsDisabled() ? "d" : "e"));
    if (layer.Mask()) {
        hash.addData(QStringLiteral("m%1,%2").arg(layer.MaskOffset().x).arg(layer.MaskOffset().y).toUtf8());
        hashChannelCmds(*layer.Mask(), hash);
    }
    // Only raster layers with a plane have pixels to add; groups and adjustments pass through with
    // their attributes alone.
    if (const RasterLayer* raster = dynamic_cast<const RasterLayer*>(&layer))
        if (const PixelPlane* plane = raster->Plane().get())
            for (DataStorage::Channel c : plane->channelSet(DataStorage::cfAll))
                hashChannelCmds(*plane->channelReadOnly(c), hash);
    if (const LayerGroup* group = dynamic_cast<const LayerGroup*>(&layer))
        for (const shared_ptr<Layer>& child : group->Children())
            hashLayerCmds(*child, hash);
}

// Digest of the whole document: the layer tree, the active selection, each selection with its
// raster, and the section that holds the guides. Equal digests are what these tests mean by "bit
// for bit".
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
    // The section may be absent, and a document without it hashes as one without guides.
    if (const shared_ptr<MetaDataSection>& section = doc.MetaData_GetSection("/NUVEL"))
        for (const MetaDataSection::Entry& e : section->Entries())
            hash.addData(e.name + "=" + e.value.toString().toUtf8());
    return hash.result();
}

// Ids of the direct children, front to back. Layers inside nested groups are not listed, so the
// same helper serves the root and a single group.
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
    // Filled by SetUp and unchanged by undo and redo. Ids are given in the order of adding, from
    // 1, so the first layer that a command creates gets 5.
    unsigned a = 0, g = 0, c = 0, b = 0, s = 0;

    void SetUp() override
    {
        // The document is built directly, without undo steps, and becomes the opening state. Only
        // the selection is added by a transaction, so a test starts with two history entries.
        Doc doc(new DocumentData);
        doc->SetSize(kCmdSize);
        doc->SetChannelSet(rgbaCmds());
        doc->SetChannelType(-1);
        shared_ptr<Layer> la = rasterCmds(QStringLiteral("Layer 1"), 200, 255, IRect(0, 0, 40, 30));
        shared_ptr<Layer> lg(new LayerGroup);
        lg->SetName(QStringLiteral("Group 1"));
        lg->SetBlendChannels(rgbaCmds());
        lg->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        shared_ptr<Layer> lc = rasterCmds(QStringLiteral("Layer 2"), 20, 128, IRect(10, 10, 30, 30));
        shared_ptr<Layer> lb = rasterCmds(QStringLiteral("Background"), 90, 255, IRect(kCmdSize));
        // A parent of 0 is the root. Each root layer is added behind the one before it; C goes
        // into the group ahead of B, which is why C has id 3 and B has id 4.
        a = doc->internalAddLayer(la, 0, 0, imAfter);
        g = doc->internalAddLayer(lg, 0, a, imAfter);
        c = doc->internalAddLayer(lc, g, 0, imAfter);
        b = doc->internalAddLayer(lb, 0, g, imAfter);
        snapshots_t snaps;
        snaps.snapshots.push_back(SnapshotInfo{doc, QString()});
        ws->SetDocuments(snaps, QStringLiteral("Commands"), true);
        // A is the active layer at the start of each test. Commands without a layer argument, such
        // as clearing or creating a mask, work on it.
        ws->SetActiveLayersForEdit(setOf({a}));
        ws->BeginTransaction(QStringLiteral("Setup selection"), QString(), BusyEdit);
        shared_ptr<Selection> sel(new Selection);
        sel->SetName(QStringLiteral("Selection 1"));
        // The rectangle's far edges are not included: positions 8 to 23 in both directions are
        // fully selected and the rest is 0.
        sel->SetRaster(channelCmds(kCmdSize, 0, IRect(8, 8, 24, 24), 255));
        s = ws->AddSelection(sel, true, 0, imAfter);
        ws->Commit();
    }
    // Looks up the current document on each call. A command makes another document current, so a
    // layer or selection fetched before it belongs to the earlier state and has to be fetched
    // again.
    const DocumentData& doc() const { return *ws->Document(); }
    const LayerGroup& root() const { return *ws->Document()->Root(); }
    // Static, so that the command tables and the tests without the fixture can use it too.
    static ActiveLayers setOf(std::vector<unsigned> ids)
    {
        ActiveLayers set;
        set.layers = ids;
        return set;
    }
    void select(std::vector<unsigned> ids) { ws->SetActiveLayersForEdit(setOf(ids)); }
    // The id must exist in the current document, as the result is used without a check.
    const Layer& layer(unsigned id) const { return *doc().GetLayer(id); }
    // Works for raster layers only, and only for ids that exist.
    const DataChannel& alphaOf(unsigned id) const
    {
        return *ws->Get<RasterLayer>(id)->Plane()->channelReadOnly(DataStorage::chAlpha);
    }
    const Selection* selection(unsigned id) const { return doc().GetSelection(id, false).get(); }
    // Counts the entries of the active group including the redo steps behind the position. After
    // an undo the number stays the same until the next recorded step cuts them off.
    size_t entries() const { return ws->UndoTree().ActiveGroup()->entries.size(); }
    // The current state's name as stored, untranslated.
    QString storedName() const
    {
        const UndoRedo* group = ws->UndoTree().ActiveGroup();
        // The position is -1 at the start of a group, where no entry and thus no name is current.
        const int p = group->position;
        return p >= 0 && p < int(group->entries.size()) ? group->entries[size_t(p)].infoText : QString();
    }
    // The same without the context marker of the commands' own names
    // (UndoNamesAreStoredUntranslatedAndShownInTheLanguageOfTheMoment checks
    // the marker), so that the tables read as the names shown in English.
    QString currentName() const { return QString(storedName()).remove(QStringLiteral("{TC}UserCommands")); }
    // Runs a transaction of test setup (not a command under test).
    void prepare(const std::function<void()>& edit)
    {
        // All edits of one call make one step named "Prepare". A test that counts entries takes
        // its start count after this call.
        ws->BeginTransaction(QStringLiteral("Prepare"), QString(), BusyEdit);
        edit();
        ws->Commit();
    }
};

// One command: what to set up, the command, its undo name (empty: the
// command must leave the document and the history alone) and the checks
// on the document after it.
struct CommandCase {
    // Becomes part of the googletest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Runs before the baseline is taken, so its own undo steps are not counted. Null means that
    // the fixture's state is enough.
    std::function<void(CmdFixture&)> setup;
    std::function<void(CmdFixture&)> run;
    const char* undoName;
    // Runs right after the command, before the undo and redo, and for refused commands as well.
    // Null means that the general checks are enough.
    std::function<void(CmdFixture&)> check;
};

// Runs one row. A refused command must leave digest, entry count and step name alone. Any other
// must add exactly one step with the expected name, and undo and redo must lead to the digests
// taken before and after it.
void runCommandCase(CmdFixture& f, const CommandCase& k)
{
    SCOPED_TRACE(k.name);
    if (k.setup)
        k.setup(f);
    const QByteArray before = f.doc().GetLayer(0) ? digestCmds(f.doc()) : digestCmds(f.doc());
    const size_t entriesBefore = f.entries();
    const QString nameBefore = f.currentName();
    k.run(f);
    // A command closes its own transaction whether it succeeds or gives up; an open one would
    // swallow the steps of later commands.
    EXPECT_FALSE(f.ws->IsInTransaction());
    const QByteArray after = digestCmds(f.doc());
    // The empty name stands for a refusal. Returning here skips the undo, which would otherwise
    // take back a step of the setup.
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
    // The name is compared with its {UT} tag and its parameters; only the context of the main text
    // has been taken out.
    EXPECT_EQ(f.currentName(), QString::fromUtf8(k.undoName));
    if (k.check)
        k.check(f);
    // The digests are compared and not the documents, so this shows that the content returns and
    // that nothing written later leaked into the older state.
    f.ws->Undo();
    EXPECT_EQ(digestCmds(f.doc()), before) << "undo returns the earlier state bit for bit";
    f.ws->Redo();
    EXPECT_EQ(digestCmds(f.doc()), after) << "redo returns the command's result";
}

// The parameter is an index into the table. The cases themselves work on a fixture that exists
// only while a test runs.
class CommandTable : public CmdFixture, public ::testing::WithParamInterface<int> {};

// Builds the table anew on each call. The lambdas get the fixture as an argument, since the table
// is also built when tests are registered and no fixture exists. The order must be the same each
// time, because a test knows its row only by index.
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
                // One value in the whole raster; the two corner samples show that this value is
                // 255.
                EXPECT_TRUE(sel->Raster()->isMonotone(nullptr));
                EXPECT_EQ(at8Cmds(*sel->Raster(), 0, 0), 255);
                EXPECT_EQ(at8Cmds(*sel->Raster(), 63, 47), 255);
            }},
        {"SelectAllWithoutSelectionCreatesOne", [](F& f) { f.prepare([&] { f.ws->RemoveSelection(f.s); }); },
            [](F& f) { UC::SelectAll(f.ws.get()); }, "Select All",
            [](F& f) {
                ASSERT_EQ(f.doc().Selections().size(), 1u);
                // The old id is gone with the removed selection, so the new one is found through
                // the active id.
                EXPECT_NE(f.ws->ActiveSelection(), 0u);
                EXPECT_EQ(at8Cmds(*f.selection(f.ws->ActiveSelection())->Raster(), 5, 5), 255);
            }},
        {"DeselectClearsActive", nullptr, [](F& f) { UC::Deselect(f.ws.get()); }, "Deselect",
            [](F& f) {
                // Only the active id is cleared. The selection stays in the list, and that is what
                // Reselect goes back to.
                EXPECT_EQ(f.ws->ActiveSelection(), 0u);
                EXPECT_EQ(f.doc().Selections().size(), 1u);
            }},
        {"ReselectRestoresLastActive", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { UC::Reselect(f.ws.get()); }, "Reselect",
            [](F& f) { EXPECT_EQ(f.ws->ActiveSelection(), f.s); }},
        {"InverseSelect", nullptr, [](F& f) { UC::SelectInverse(f.ws.get()); }, "Inverse select",
            [](F& f) {
                // Each sample is turned round: 0 outside becomes 255, and 255 inside becomes 0.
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
                // The original is locked, yet it can be copied: the lock guards its content, and
                // the copy is a selection of its own that becomes active.
                ASSERT_EQ(f.doc().Selections().size(), 2u);
                EXPECT_NE(f.ws->ActiveSelection(), f.s);
                const Selection* copy = f.selection(f.ws->ActiveSelection());
                // The original covers 8 to 23, the copy 11 to 26 across and 10 to 25 down.
                // Position (26, 25) is inside only after the move and (9, 9) only before it.
                EXPECT_EQ(docAtCmds(*copy->Raster(), copy->Offset(), 26, 25), 255) << "moved by (3, 2)";
                EXPECT_EQ(docAtCmds(*copy->Raster(), copy->Offset(), 9, 9), 0);
            }},
        {"DuplicateSelectionGivenName", [](F& f) { f.prepare([&] { f.ws->SetSelectionLocked(f.s, true); }); },
            [](F& f) {
                // The given name serves as the name of the undo step in place of "Copy Selection".
                UC::Duplicate(f.ws.get(), f.doc().GetSelection(f.s, false), IPoint(), QStringLiteral("Clone It"));
            },
            "Clone It", nullptr},
        {"ExcludeAlphaFromSelection", nullptr,
            [](F& f) { UC::ApplyAlphaToSelection(f.ws.get(), F::setOf({f.c}), UC::SelectionExclude); },
            "Exclude Alpha from Selection",
            [](F& f) {
                // Layer C has alpha 128 over (10, 10)-(30, 30), so it meets the selection in (10,
                // 10)-(24, 24). Position (9, 9) is selected but outside C and keeps its 255.
                const DataChannel& r = *f.selection(f.s)->Raster();
                EXPECT_EQ(r.size(), kCmdSize) << "exclude never grows";
                EXPECT_EQ(at8Cmds(r, 9, 9), 255) << "outside the layer's alpha";
                EXPECT_EQ(at8Cmds(r, 12, 12), 127) << "255 * (1 - 128/255)";
            }},
        {"IntersectAlphaClearsOutsideSourceBounds", nullptr,
            [](F& f) { UC::ApplyAlphaToSelection(f.ws.get(), F::setOf({f.c}), UC::SelectionIntersect); },
            "Intersect Alpha with Selection",
            [](F& f) {
                // Both have to hold: (9, 9) is selected but C is transparent there, and (26, 26)
                // lies in C but is not selected. Where they overlap, 255 * 128 / 255 gives 128.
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
                // The 10 x 10 mask of 200 lies at (30, 30), clear of the selection. Both parts
                // keep their own value, and (28, 28), which is in neither, stays 0.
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
                    // A second value in the section shows that only the guides are removed and not
                    // the section as a whole.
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
                // A is opaque at both positions, but only (10, 10) is selected. Clearing sets the
                // alpha there to 0 and leaves the colour channels alone, so the pixels are hidden
                // and not repainted.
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
                // The mask takes the erasing in place of the pixels: 0 inside the selection, still
                // 255 at (30, 30) outside it, and the layer's alpha as before.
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
                // The position was outside the selection, so 255 here shows that the whole channel
                // was filled.
                EXPECT_EQ(at8Cmds(*f.selection(f.s)->Raster(), 0, 0), 255);
                // A ends at (40, 30), so its alpha is 0 at (50, 40). A fill that reached the layer
                // too would have left 255 there.
                EXPECT_EQ(at8Cmds(f.alphaOf(f.a), 50, 40), 0) << "no layer touched";
            }},
        {"ClearChannelsMaskAndRed",
            [](F& f) {
                // A value of 100 lies between empty and full, so a fill of either kind would show.
                f.prepare([&] { f.ws->SetLayerMask(f.a, channelCmds(kCmdSize, 100), IPoint(), false); });
            },
            [](F& f) {
                // The first argument of ChannelSet is the number of channels that follow and must
                // match them. The false asks for a fill with 0; true, as in the case above, fills
                // with the full value.
                UC::ClearChannels(f.ws.get(), ChannelSet(2, DataStorage::chMask, DataStorage::chRed), false,
                    QString());
            },
            "Clear Channels",
            [](F& f) {
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 5, 5), 0);
                const PixelPlane& p = *f.ws->Get<RasterLayer>(f.a)->Plane();
                EXPECT_EQ(at8Cmds(*p.channelReadOnly(DataStorage::chRed), 5, 5), 0);
                // Only the named channels change: green keeps the layer's 200 while red goes to 0.
                EXPECT_EQ(at8Cmds(*p.channelReadOnly(DataStorage::chGreen), 5, 5), 200);
            }},
        {"ClearChannelsSelectionWithoutSelectionRefused", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { UC::ClearChannels(f.ws.get(), ChannelSet(1, DataStorage::chSelection), true, QString()); },
            "", nullptr},
        // ---- creation
        {"NewRasterLayerNextToActive", nullptr, [](F& f) { UC::CreateRasterLayer(f.ws.get(), imBefore); },
            "New Layer",
            [](F& f) {
                // The new layer takes the next free id, 5, and its place in front of the active A.
                // It also becomes the active layer.
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.a, f.g, f.b}));
                EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{5u});
                // "Layer 1" and "Layer 2" are taken, so the name gets the next number and not the
                // id.
                EXPECT_EQ(f.layer(5).Name(), QStringLiteral("Layer 3"));
                EXPECT_EQ(f.layer(5).BlendChannels(), rgbaCmds());
                QImage thumb;
                EXPECT_TRUE(f.layer(5).GetThumbnail(thumb, false, 256));
                // 64 x 48 enlarged four times fits 256 in width and gives 192 in height.
                EXPECT_EQ(thumb.size(), QSize(256, 192));
            }},
        {"NewRasterLayerEntersActiveGroup", [](F& f) { f.select({f.g}); },
            [](F& f) { UC::CreateRasterLayer(f.ws.get(), imAfter); }, "New Layer",
            [](F& f) { EXPECT_EQ(childIdsCmds(*f.ws->Get<LayerGroup>(f.g)), (std::vector<unsigned>{5u, f.c})); }},
        {"NewRasterLayerBesideLockedGroup",
            [](F& f) {
                // A fully locked group takes no new children, so the layer goes beside it, behind
                // G as asked.
                f.prepare([&] { f.ws->SetLayerLocks(f.g, LayerLocks(0x10)); });
                f.select({f.g});
            },
            [](F& f) { UC::CreateRasterLayer(f.ws.get(), imAfter); }, "New Layer",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.a, f.g, 5u, f.b})); }},
        {"NewRasterLayerUnderLockedAncestorGoesToRootFront",
            [](F& f) {
                // Here the active layer sits inside the locked group, and a place beside it would
                // be in that group too. The layer therefore goes to the front of the root,
                // although imAfter was asked for.
                f.prepare([&] { f.ws->SetLayerLocks(f.g, LayerLocks(0x10)); });
                f.select({f.c});
            },
            [](F& f) { UC::CreateRasterLayer(f.ws.get(), imAfter); }, "New Layer",
            [](F& f) { EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.a, f.g, f.b})); }},
        {"NewArtisticLayerNextToActive", nullptr, [](F& f) { UC::CreateArtisticLayer(f.ws.get(), imBefore); },
            "New Artistic",
            [](F& f) {
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.a, f.g, f.b}));
                EXPECT_EQ(f.ws->GetActiveLayers().layers, std::vector<unsigned>{5u});
                const shared_ptr<ArtisticLayer> art = f.ws->Get<ArtisticLayer>(5);
                ASSERT_TRUE(art.get());
                EXPECT_EQ(art->LayerType(), ltArtistic);
                // The layer must come with a data holder of its own, with no flags set, even
                // though nothing has been drawn on it.
                ASSERT_TRUE(art->DataHolder());
                EXPECT_EQ(art->DataHolder()->flags, 0u);
                EXPECT_EQ(art->Name(), QStringLiteral("Layer 3"));
                EXPECT_EQ(art->BlendChannels(), rgbaCmds());
            }},
        {"NewGroupBesideActiveGroup", [](F& f) { f.select({f.g}); },
            [](F& f) { UC::CreateGroupLayer(f.ws.get(), imAfter, false); }, "New Group",
            [](F& f) {
                // A new raster layer enters the active group, but a new group is put beside it.
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{f.a, f.g, 5u, f.b}));
                EXPECT_EQ(f.layer(5).Combiner()->Mode(), LayerCombiner::PassThrough);
                // Groups are numbered apart from layers: after "Group 1" comes "Group 2", although
                // the id is 5.
                EXPECT_EQ(f.layer(5).Name(), QStringLiteral("Group 2"));
            }},
        {"NewGroupOfTwoActiveLayers", [](F& f) { f.select({f.a, f.b}); },
            [](F& f) { UC::CreateGroupLayer(f.ws.get(), imBefore, false); }, "New Group",
            [](F& f) {
                // With several active layers they move into the new group, which takes the place
                // of the front one. Their order stays, and G, which lay between them, is left in
                // the root.
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.g}));
                EXPECT_EQ(childIdsCmds(*f.ws->Get<LayerGroup>(5)), (std::vector<unsigned>{f.a, f.b}));
            }},
        {"GroupLayers", nullptr, [](F& f) { UC::CreateGroupLayer(f.ws.get(), imBefore, true); }, "Group Layers",
            [](F& f) {
                // The last argument makes the difference for a single layer: with true it is
                // wrapped in the group, with false the group is made empty beside it.
                EXPECT_EQ(childIdsCmds(f.root()), (std::vector<unsigned>{5u, f.g, f.b}));
                EXPECT_EQ(childIdsCmds(*f.ws->Get<LayerGroup>(5)), (std::vector<unsigned>{f.a}));
            }},
        {"NewAdjustmentTakesSelectionAsMask", nullptr,
            [](F& f) { EXPECT_EQ(UC::CreateAdjustLayer(f.ws.get(), Adjustment::Invert, imBefore), 5u); },
            "New Layer \"%1\"{TT1}Invert{TC1}Adjustments{/TT1}",
            [](F& f) {
                const Layer& l = f.layer(5);
                EXPECT_EQ(l.LayerType(), ltAdjust);
                // The name of an adjustment layer starts with a space, followed by the kind of
                // adjustment and the usual numbered name.
                EXPECT_TRUE(l.Name().startsWith(QLatin1Char(' '))) << l.Name().toStdString();
                EXPECT_EQ(l.Name(), QStringLiteral(" Invert Layer 3"));
                ASSERT_TRUE(l.Mask());
                EXPECT_TRUE(l.IsMaskLinked());
                // The mask channel in the blend set is what switches a mask on, so a mask made
                // from the selection needs it there.
                EXPECT_TRUE(l.BlendChannels().has(DataStorage::chMask));
                EXPECT_EQ(at8Cmds(*l.Mask(), 10, 10), 255);
                EXPECT_EQ(at8Cmds(*l.Mask(), 30, 30), 0);
            }},
        {"NewThresholdAdjustmentWithoutSelection", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { EXPECT_EQ(UC::CreateAdjustLayer(f.ws.get(), Adjustment::Threshold, imBefore), 5u); },
            "New Layer \"%1\"{TT1}Threshold{TC1}Adjustments{/TT1}",
            [](F& f) {
                // Without a selection there is no mask, and then the mask channel must stay out of
                // the blend set.
                EXPECT_FALSE(f.layer(5).Mask());
                EXPECT_FALSE(f.layer(5).BlendChannels().has(DataStorage::chMask));
            }},
        {"UnknownAdjustmentRefused", nullptr,
            [](F& f) { EXPECT_EQ(UC::CreateAdjustLayer(f.ws.get(), Adjustment::Posterize, imBefore), 0u); }, "",
            nullptr},
        {"NewLayerMaskFromSelectionConsumesIt", nullptr,
            [](F& f) { UC::CreateLayerMask(f.ws.get(), true, false, true); }, "New Layer Mask",
            [](F& f) {
                // The selection becomes the mask as it is: 255 where selected and 0 elsewhere.
                // With the last argument true it is used up, so no selection is active afterwards.
                ASSERT_TRUE(f.layer(f.a).Mask());
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 10, 10), 255);
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 30, 30), 0);
                EXPECT_TRUE(f.layer(f.a).IsMaskLinked());
                EXPECT_EQ(f.ws->ActiveSelection(), 0u);
            }},
        {"NewInvertedMaskFromSelection", nullptr, [](F& f) { UC::CreateLayerMask(f.ws.get(), true, true, false); },
            "New Layer Mask",
            [](F& f) {
                // The same selection turned round: hidden where it was selected, visible
                // elsewhere.
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 10, 10), 0);
                EXPECT_EQ(at8Cmds(*f.layer(f.a).Mask(), 30, 30), 255);
            }},
        {"NewHiddenMaskWithoutSelection", [](F& f) { UC::Deselect(f.ws.get()); },
            [](F& f) { UC::CreateLayerMask(f.ws.get(), true, true, false); }, "New Layer Mask",
            [](F& f) {
                // Without a selection the mask is uniform, and the inverted form of it hides the
                // whole layer.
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
                // An index of -1 adds behind the colour overlay that the setup made; type 2 is the
                // drop shadow.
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
                // A copy of the document is another object than the current one, so the step
                // counts as copying from elsewhere and is named "Copy Layer" in place of
                // "Duplicate Layer".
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
                // The target is the active layer, which is A as well. Source and target are the
                // same mask, so there is nothing to copy.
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
                // Makes the mask the thing to copy; without it the call would duplicate the layer
                // B.
                src.maskActive = 1;
                UC::Duplicate(f.ws.get(), f.ws->Document(), src, IPoint(1, 1), QString(), QString());
            },
            "Copy Layer Mask",
            [](F& f) {
                ASSERT_TRUE(f.layer(f.a).Mask());
                const Layer& l = f.layer(f.a);
                // The block of 9 covers (0, 0)-(4, 4) in B and moves by (1, 1) to (1, 1)-(5, 5).
                // Position (4, 4) is inside only after the move and (0, 0) only before it.
                EXPECT_EQ(docAtCmds(*l.Mask(), l.MaskOffset(), 4, 4), 9) << "placed at (1, 1)";
                EXPECT_EQ(docAtCmds(*l.Mask(), l.MaskOffset(), 0, 0), 0);
            }},
        {"CopyEffectsToActiveLayer",
            [](F& f) {
                f.prepare([&] {
                    f.ws->AddLayerEffect(f.b, shared_ptr<LayerEffect>(new DropShadow), -1);
                    f.ws->AddLayerEffect(f.b, shared_ptr<LayerEffect>(new ColorOverlay), -1);
                });
                // The effects come from B and go to the active layer, so A has to be active and
                // keeps its own place in the list.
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
                // The child must leave the document together with its group. The true in the call
                // skips the question that a group with contents would raise.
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
                // DeleteActiveTarget follows this flag: the mask goes and the layer stays.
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
                // Index 1 is the colour overlay, so the drop shadow, type 2, must be the one left.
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
                // The mask is worked into the alpha and then dropped. It is 0 over (0, 0)-(5, 5),
                // so (2, 2) becomes transparent, while (8, 8) keeps its 255.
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
                // For two layers the step is named in the plural and has no {UT} tag, unlike the
                // step for a single layer.
                EXPECT_FALSE(f.layer(f.a).IsCommonVisible());
                EXPECT_FALSE(f.layer(f.b).IsCommonVisible());
            }},
        {"LockSelection", nullptr, [](F& f) { UC::SetSelectionLocked(f.ws.get(), f.s, true); },
            "Lock Selection{UT}1SelectionLock", [](F& f) { EXPECT_TRUE(f.selection(f.s)->IsLocked()); }},
        {"LayerLockClearsBits", [](F& f) { f.prepare([&] { f.ws->SetLayerLocks(f.b, LayerLocks(0x18)); }); },
            [](F& f) { UC::SetLayerLock(f.ws.get(), F::setOf({f.b}), LayerLocks(0x8), 0); },
            "Lock State Changed{UT}4Lock", [](F& f) { EXPECT_EQ(uint32_t(f.layer(f.b).Locks()), 0x10u); }},
        {"LayerLockReplaces", [](F& f) { f.prepare([&] { f.ws->SetLayerLocks(f.b, LayerLocks(0x18)); }); },
            [](F& f) { UC::SetLayerLock(f.ws.get(), F::setOf({f.b}), LayerLocks(), -1); },
            "Lock State Changed{UT}4Lock", [](F& f) { EXPECT_EQ(uint32_t(f.layer(f.b).Locks()), 0u); }},
        {"LayerLockAdds", [](F& f) { f.prepare([&] { f.ws->SetLayerLocks(f.b, LayerLocks(0x18)); }); },
            [](F& f) { UC::SetLayerLock(f.ws.get(), F::setOf({f.b}), LayerLocks(0x4), 1); },
            "Lock State Changed{UT}4Lock", [](F& f) { EXPECT_EQ(uint32_t(f.layer(f.b).Locks()), 0x1Cu); }},
        {"DisableMask",
            [](F& f) {
                f.prepare([&] {
                    f.ws->SetLayerMask(f.a, channelCmds(kCmdSize, 9), IPoint(), false);
                    // The mask channel goes into the blend set first, since an enabled mask is one
                    // that is listed there. Disabling takes it out again and leaves the plain
                    // colour and alpha set.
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
                // The command changes exactly one effect, so a set that names two is refused.
                set.SetActiveEffects(f.a, {0, 1});
                UC::SetLayerEffectDisabled(f.ws.get(), set, true);
            },
            "", nullptr},
        {"DisableEffectWithoutEffectsFlagRefused",
            [](F& f) { f.prepare([&] { f.ws->AddLayerEffect(f.a, shared_ptr<LayerEffect>(new DropShadow), -1); }); },
            [](F& f) {
                ActiveLayers set = F::setOf({f.a});
                // Filling in the index by hand is not enough. Only SetActiveEffect and
                // SetActiveEffects also mark the set as one of effects, and without that mark it
                // still names a layer.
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
    // The table is built again here, and the index picks the same row that named this test.
    runCommandCase(*this, commandCasesCmds()[size_t(GetParam())]);
}

// The range leaves out its end, so the indices run from 0 to the last row. The second argument
// turns an index into the name of its case.
INSTANTIATE_TEST_SUITE_P(Commands, CommandTable, ::testing::Range(0, int(commandCasesCmds().size())),
    [](const ::testing::TestParamInfo<int>& info) { return std::string(commandCasesCmds()[size_t(info.param)].name); });

// ---- toggles folding into the history

TEST_F(CmdFixture, HideShowHideFoldsIntoOneState)
{
    prepare([&] {
        // Adds 22 layers, which take the ids 5 to 26. The tag holds the id in hexadecimal, and 26
        // gives 1a, which a decimal number could not be mistaken for.
        for (unsigned id = 5; id <= 26; ++id) {
            shared_ptr<Layer> extra = rasterCmds(QStringLiteral("Extra"), 1, 255, IRect(0, 0, 2, 2));
            (void)id;
            ws->internalAddLayer(extra, false, 0, 0, imAfter);
        }
    });
    // Confirms that the ids came out as the test needs them.
    ASSERT_TRUE(doc().GetLayer(26));
    const Doc before = ws->Document();
    const size_t start = entries();
    UC::SetLayersCommonVisible(ws.get(), setOf({26}), false, QString());
    EXPECT_EQ(entries(), start + 1);
    EXPECT_EQ(currentName(), QStringLiteral("Hide Layer{UT}1aLayerVisible"));
    const Doc hidden = ws->Document();
    EXPECT_FALSE(layer(26).IsCommonVisible());

    UC::SetLayersCommonVisible(ws.get(), setOf({26}), true, QString());
    // Compares the document objects and not their content: showing the layer goes back to the
    // state before the hide and does not record an equal new one.
    EXPECT_EQ(ws->Document(), before) << "showing returns to the state before the hide";
    EXPECT_TRUE(layer(26).IsCommonVisible());
    UC::SetLayersCommonVisible(ws.get(), setOf({26}), false, QString());
    // Hiding again goes forward to the step that is still in the history, so the hidden document
    // is the same object as well.
    EXPECT_EQ(ws->Document(), hidden) << "hiding again returns to the hidden state";
    UC::SetLayersCommonVisible(ws.get(), setOf({26}), true, QString());
    UC::SetLayersCommonVisible(ws.get(), setOf({26}), false, QString());
    EXPECT_EQ(ws->Document(), hidden);
    // Hide, show, hide, show, hide: only the first click recorded a step, the others moved between
    // the two states.
    EXPECT_EQ(entries(), start + 1) << "five clicks, one history state";
}

TEST_F(CmdFixture, EachToggleFoldsBackWithoutNewState)
{
    prepare([&] {
        // A mask and an effect on A, so that each toggle in the list has something to act on.
        ws->SetLayerMask(a, channelCmds(kCmdSize, 7), IPoint(), false);
        ws->AddLayerEffect(a, shared_ptr<LayerEffect>(new DropShadow), -1);
    });
    struct Toggle {
        const char* name;
        std::function<void(bool)> run;
    };
    ActiveLayers effect;
    effect.SetActiveEffect(a, 0);
    // Calling with true makes the first change and with false takes it back. The mask link is the
    // exception in its wording: it starts out linked, so its first change is to unlink, hence the
    // negation.
    const std::vector<Toggle> toggles = {
        {"selection lock", [&](bool on) { UC::SetSelectionLocked(ws.get(), s, on); }},
        {"layer lock", [&](bool on) { UC::SetLayerLock(ws.get(), setOf({a}), LayerLocks(0x4), on ? 1 : 0); }},
        {"mask disabled", [&](bool on) { UC::SetLayerMaskDisabled(ws.get(), setOf({a}), on); }},
        {"mask linked", [&](bool on) { UC::SetLayerMaskLinked(ws.get(), setOf({a}), !on); }},
        {"effect disabled", [&](bool on) { UC::SetLayerEffectDisabled(ws.get(), effect, on); }},
        {"all effects", [&](bool on) { UC::SetLayersAllEffectsDisabled(ws.get(), setOf({a}), on); }},
    };
    // Done before the loop, so that unlinking is a real change when its turn comes.
    prepare([&] { ws->SetLayerMaskLinked(a, true); });
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.name);
        // Keeps the rows apart: a toggle must not be matched with a state remembered from the one
        // before.
        ws->ClearRestoreDocumentState();
        const Doc before = ws->Document();
        // Taken besides the document pointer to show that the state returned to was not altered in
        // place.
        const QByteArray digest = digestCmds(doc());
        const size_t start = entries();
        t.run(true);
        EXPECT_EQ(entries(), start + 1);
        EXPECT_NE(digestCmds(doc()), digest);
        t.run(false);
        EXPECT_EQ(ws->Document(), before) << "back to the state before the toggle";
        EXPECT_EQ(digestCmds(doc()), digest);
        t.run(true);
        // The third click goes forward again to the recorded step, so the count stays at one more
        // than the start.
        EXPECT_EQ(entries(), start + 1) << "no state added by the repeated toggles";
        t.run(false);
        // A fresh start for the next toggle: the history has the toggled
        // state as a redo step, which the next command drops.
    }
}

TEST_F(CmdFixture, TogglesOfDifferentObjectsDoNotFold)
{
    const size_t start = entries();
    UC::SetLayersCommonVisible(ws.get(), setOf({a}), false, QString());
    UC::SetLayersCommonVisible(ws.get(), setOf({b}), false, QString());
    UC::SetLayersCommonVisible(ws.get(), setOf({a}), true, QString());
    // The last click cannot go back to the state before the first: B was still visible there, and
    // its own hide would be lost. It is recorded as a third step.
    EXPECT_EQ(entries(), start + 3) << "a toggle of another layer ends the folding";
    EXPECT_TRUE(layer(a).IsCommonVisible());
    EXPECT_FALSE(layer(b).IsCommonVisible());
}

TEST_F(CmdFixture, MaskDisableComparesTheWholeBlendSet)
{
    prepare([&] {
        ws->SetLayerMask(a, channelCmds(kCmdSize, 7), IPoint(), false);
    });
    const Doc before = ws->Document();
    UC::SetLayerMaskDisabled(ws.get(), setOf({a}), true);
    const size_t afterDisable = entries();
    // Change another blend channel in between (same tag is kept by nobody).
    ChannelSet noRed = layer(a).BlendChannels();
    // The mask is switched on again, but red is now missing, so no earlier state has this blend
    // set.
    noRed.remove(DataStorage::chRed);
    noRed.add(DataStorage::chMask);
    prepare([&] { ws->SetLayerBlendChannels(a, noRed); });
    // The state wanted now is without mask and without red. The earlier disabled state still has
    // red, and returning to it would bring red back without being asked.
    UC::SetLayerMaskDisabled(ws.get(), setOf({a}), true);
    // One step comes from the prepare call and one from the second disabling.
    EXPECT_EQ(entries(), afterDisable + 2) << "a state whose other channels differ is never the wanted one";
    EXPECT_FALSE(layer(a).BlendChannels().has(DataStorage::chMask));
    EXPECT_FALSE(layer(a).BlendChannels().has(DataStorage::chRed));
    EXPECT_NE(ws->Document(), before);
}

// ---- the flags that tell menus which commands apply

TEST_F(CmdFixture, CommonVisibleFlags)
{
    prepare([&] { ws->SetLayerCommonVisible(b, false); });
    // Bit 0x1 is set when the set holds a hidden layer and bit 0x2 when it holds a visible one, so
    // a menu can offer to show, to hide, or both.
    EXPECT_EQ(UC::CommonVisibleFlags(ws.get(), setOf({a, b})), 0x3u);
    EXPECT_EQ(UC::CommonVisibleFlags(ws.get(), setOf({a})), 0x2u);
    EXPECT_EQ(UC::CommonVisibleFlags(ws.get(), setOf({b})), 0x1u);
    EXPECT_EQ(UC::CommonVisibleFlags(ws.get(), setOf({})), 0x0u);
    EXPECT_EQ(UC::CommonVisibleFlags(nullptr, setOf({a})), 0x0u);
}

TEST_F(CmdFixture, ArrangeLayersFlags)
{
    // The ids are those of the fixture: 1 is A, 2 is G, 3 is C inside G, and 4 is B. The two low
    // bits stand for moves towards the front and the two high bits for moves towards the back, so
    // the front layer has only the high ones and the last layer only the low ones.
    const struct {
        std::vector<unsigned> ids;
        unsigned flags;
    } cases[] = {
        {{1}, 0xC},       // front-most
        {{2}, 0xF},       // middle
        {{4}, 0x3},       // last
        {{1, 4}, 0x9},    // not adjacent
        {{1, 2}, 0xC},    // adjacent run at the front
        {{2, 4}, 0x3},    // adjacent run at the back
        {{1, 2, 4}, 0x0}, // the whole group
        {{3}, 0x0},       // the only child of its group
        {{1, 3}, 0x0},    // not all in one group
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.ids));
        EXPECT_EQ(UC::ArrangeLayersFlags(ws.get(), setOf(k.ids)), k.flags);
    }
}

TEST_F(CmdFixture, MergeFlags)
{
    // The bits are 0x1 for merging a group, 0x2 for the active layers, 0x4 for the visible ones
    // and 0x8 for all. Merging the visible layers is offered only when some are hidden, as it
    // would otherwise be the same as merging all.
    EXPECT_EQ(UC::MergeFlags(ws.get(), setOf({a})), 0x8u) << "all visible: merge all only";
    EXPECT_EQ(UC::MergeFlags(ws.get(), setOf({g})), 0x9u) << "a single visible group";
    EXPECT_EQ(UC::MergeFlags(ws.get(), setOf({a, b})), 0x2u) << "whole-document bits only for one id";
    prepare([&] { ws->SetLayerCommonVisible(b, false); });
    // With B hidden the 0x4 is added: 0x4 and 0x8 make 0xC.
    EXPECT_EQ(UC::MergeFlags(ws.get(), setOf({a})), 0xCu) << "hidden and visible: merge visible too";
    EXPECT_EQ(UC::MergeFlags(ws.get(), setOf({a, b})), 0x2u) << "two active, one visible";
    EXPECT_EQ(UC::MergeFlags(ws.get(), setOf({b})), 0xCu) << "a hidden layer alone";
    EXPECT_EQ(UC::MergeFlags(ws.get(), setOf({})), 0u);
    EXPECT_EQ(UC::MergeFlags(nullptr, setOf({a})), 0u);
}

// Without a workspace, or with one that holds no document, the create
// commands make nothing.
TEST(UserCommandsAlone, CreateCommandsNeedAWorkspaceWithADocument)
{
    SmartPtr<WorkSpace> empty(new WorkSpace);
    ASSERT_FALSE(empty->Document());
    // The cast gives both list elements the same pointer type, which the braces need to form one
    // list.
    for (WorkSpace* ws : {static_cast<WorkSpace*>(nullptr), empty.get()}) {
        SCOPED_TRACE(ws ? "no document" : "no workspace");
        EXPECT_EQ(UC::CreateRasterLayer(ws, imAfter), 0u);
        EXPECT_EQ(UC::CreateArtisticLayer(ws, imAfter), 0u);
        EXPECT_EQ(UC::CreateGroupLayer(ws, imAfter, false), 0u);
        EXPECT_EQ(UC::CreateAdjustLayer(ws, 0, imAfter), 0u);
        EXPECT_FALSE(UC::CreateLayerEffect(ws, 0, 0));
        // Returns nothing to compare, so the point is that the call comes back and, as checked
        // below, leaves the workspace without a document.
        UC::CreateLayerMask(ws, false, false, false);
    }
    EXPECT_FALSE(empty->Document());
}

TEST(UserCommandsAlone, MergeFlagsOfOnlyLayerIsZero)
{
    SmartPtr<WorkSpace> ws(new WorkSpace);
    Doc doc(new DocumentData);
    doc->SetSize(kCmdSize);
    doc->SetChannelSet(rgbaCmds());
    shared_ptr<Layer> only = rasterCmds(QStringLiteral("Only"), 1, 255, IRect(kCmdSize));
    const unsigned id = doc->internalAddLayer(only, 0, 0, imAfter);
    snapshots_t snaps;
    snaps.snapshots.push_back(SnapshotInfo{doc, QString()});
    ws->SetDocuments(snaps, QStringLiteral("One"), true);
    // A single layer has nothing to be merged with, so even the bit for merging all is missing.
    EXPECT_EQ(UC::MergeFlags(ws.get(), CmdFixture::setOf({id})), 0u);
    // Deleting it would leave the document without any layer.
    EXPECT_FALSE(UC::CanDelete(ws.get(), CmdFixture::setOf({id}), UC::DeleteLayers)) << "the only layer";
}

TEST_F(CmdFixture, CanDelete)
{
    // One top-level layer has to remain. A, G and B are all there are, so the three together are
    // refused and two of them are not.
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({a, g, b}), UC::DeleteLayers)) << "every top-level layer";
    EXPECT_TRUE(UC::CanDelete(ws.get(), setOf({a, g}), UC::DeleteLayers)) << "all but one";
    EXPECT_TRUE(UC::CanDelete(ws.get(), setOf({c}), UC::DeleteLayers));
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteMask)) << "no mask";
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteEffects)) << "no effects";
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteUngroup)) << "not a group";
    EXPECT_TRUE(UC::CanDelete(ws.get(), setOf({g}), UC::DeleteUngroup));
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({}), UC::DeleteLayers));

    prepare([&] { ws->SetLayerLocks(c, LayerLocks(0x10)); });
    // The lock of C protects it from going with its group, although G itself is not locked.
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({g}), UC::DeleteLayers)) << "a group holding a locked layer";
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({c}), UC::DeleteLayers));
    EXPECT_TRUE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteLayers));

    prepare([&] { ws->SetLayerMask(a, channelCmds(kCmdSize, 1), IPoint(), false); });
    EXPECT_TRUE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteMask));
    ActiveLayers mask = setOf({a});
    mask.maskActive = 1;
    // With the mask marked as active, the general request is judged by the rules for masks.
    EXPECT_TRUE(UC::CanDelete(ws.get(), mask, UC::DeleteActiveTarget));
    prepare([&] { ws->SetLayerLocks(a, LayerLocks(0x10)); });
    // The full lock covers the mask as well, whether it is asked for by name or as the active
    // target.
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteMask)) << "all data locked";
    EXPECT_FALSE(UC::CanDelete(ws.get(), mask, UC::DeleteActiveTarget));
}

TEST_F(CmdFixture, CanDeleteOfEmptyGroupUngroupButDeleteDoesNothing)
{
    prepare([&] { ws->RemoveLayer(c, true); });
    // CanDelete looks at the kind of layer and not at its contents. Its yes is therefore no
    // promise that a step will follow: the group has no children to set free, and Delete leaves
    // document and history alone.
    EXPECT_TRUE(UC::CanDelete(ws.get(), setOf({g}), UC::DeleteUngroup));
    const QByteArray before = digestCmds(doc());
    const size_t start = entries();
    UC::Delete(ws.get(), setOf({g}), false, UC::DeleteUngroup);
    EXPECT_EQ(digestCmds(doc()), before);
    EXPECT_EQ(entries(), start);
}

TEST_F(CmdFixture, NothingCopiedOrDeletedInsideTransactionOrIsolationGroup)
{
    ws->BeginTransaction(QStringLiteral("open"), QString(), BusyEdit);
    // A transaction already open belongs to some other edit, which a delete must not mix with.
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteLayers));
    ws->Rollback();
    const unsigned group =
        ws->CreateIsolationGroup(QStringLiteral("Tool"), QString(), "TOOL_X", UndoRedo::KeepStates);
    // An open isolation group blocks deleting as well, even without a transaction. Ending the
    // group makes it possible again.
    EXPECT_FALSE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteLayers));
    const QByteArray before = digestCmds(doc());
    UC::Duplicate(ws.get(), ws->Document(), setOf({a}), IPoint(), QString(), QString());
    // Duplicate has no result to check, so the unchanged digest stands for the refusal.
    EXPECT_EQ(digestCmds(doc()), before);
    ws->EndIsolationGroup(group, false);
    EXPECT_TRUE(UC::CanDelete(ws.get(), setOf({a}), UC::DeleteLayers));
}

// The question is put through a plain function, so the answer to give, the number of calls and the
// name passed in are kept in globals. A test sets the first two before each use.
UC::eGroupAnswer g_answerCmds = UC::GroupCancel;
int g_askedCmds = 0;
QString g_askedNameCmds;

UC::eGroupAnswer answerCmds(const QString& name)
{
    ++g_askedCmds;
    g_askedNameCmds = name;
    return g_answerCmds;
}

TEST_F(CmdFixture, DeleteOfGroupAsksAndFollowsTheAnswer)
{
    // The question function stays installed beyond this test, so the old one is kept and put back
    // at the end. A check that leaves the test early would skip that, hence only EXPECT checks
    // follow.
    UC::GroupQuestionFn old = UC::SetGroupQuestion(&answerCmds);
    select({g});
    // Cancelling keeps root layers 1, 2 and 4. Deleting the contents too leaves 1 and 4. Deleting
    // the group alone puts its child 3 in its place.
    const struct {
        UC::eGroupAnswer answer;
        std::vector<unsigned> rootAfter;
        bool recorded;
    } cases[] = {
        {UC::GroupCancel, {1, 2, 4}, false},
        {UC::GroupAndContents, {1, 4}, true},
        {UC::GroupOnly, {1, 3, 4}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.answer));
        g_answerCmds = k.answer;
        g_askedCmds = 0;
        // The position is used and not the entry count, since a step undone in an earlier row
        // would still be counted as an entry.
        const int start = ws->UndoTree().ActiveGroup()->position;
        UC::Delete(ws.get(), setOf({g}), false, UC::DeleteLayers);
        EXPECT_EQ(g_askedCmds, 1);
        EXPECT_EQ(g_askedNameCmds, QStringLiteral("Group 1"));
        EXPECT_EQ(childIdsCmds(root()), k.rootAfter);
        EXPECT_EQ(ws->UndoTree().ActiveGroup()->position, start + (k.recorded ? 1 : 0));
        if (k.recorded) {
            EXPECT_EQ(currentName(), QStringLiteral("Remove Layer"));
            // Brings the group back, so that the next row finds the same layers.
            ws->Undo();
        }
        select({g});
    }
    // An empty group goes without a question.
    prepare([&] { ws->RemoveLayer(c, true); });
    g_askedCmds = 0;
    UC::Delete(ws.get(), setOf({g}), false, UC::DeleteLayers);
    EXPECT_EQ(g_askedCmds, 0);
    EXPECT_EQ(childIdsCmds(root()), (std::vector<unsigned>{a, b}));
    UC::SetGroupQuestion(old);
}

TEST_F(CmdFixture, ClipboardFlags)
{
    // The bits are 0x1 for cut, 0x2 for copy and 0x4 for copy merged. The expected value works out
    // to 0x7, all three.
    EXPECT_EQ(UC::ClipboardFlags(ws.get()), 0xFu & 0x7u) << "raster layer with a selection: cut, copy, merged";
    prepare([&] { ws->SetLayerLocks(a, LayerLocks(0x10)); });
    EXPECT_EQ(UC::ClipboardFlags(ws.get()), 0x6u) << "never cut for a fully locked layer";
    prepare([&] { ws->SetLayerLocks(a, LayerLocks(0x4)); });
    // Cutting erases transparency, which this lock forbids, so 0x1 falls away. Copying only reads
    // and stays allowed.
    EXPECT_EQ(UC::ClipboardFlags(ws.get()), 0x6u) << "transparency locked, colour target";
    prepare([&] { ws->SetLayerLocks(a, LayerLocks()); });
    select({g});
    EXPECT_EQ(UC::ClipboardFlags(ws.get()), 0x6u) << "a group: copy only";
    select({a});
    prepare([&] { ws->SetLayerCommonVisible(a, false); });
    // The hidden active layer has nothing to show, and even the merged copy is not offered.
    EXPECT_EQ(UC::ClipboardFlags(ws.get()), 0u) << "no visible active layer";
    prepare([&] { ws->SetLayerCommonVisible(a, true); });
    UC::Deselect(ws.get());
    EXPECT_EQ(UC::ClipboardFlags(ws.get()), 0u) << "no selection";
    UC::Reselect(ws.get());
    prepare([&] { ws->SetWorkingChannels(ChannelSet(1, DataStorage::chSelection)); });
    // The selection itself is now what gets copied, so only the copy bit is left.
    EXPECT_EQ(UC::ClipboardFlags(ws.get()), 0x2u) << "the selection is the working target";
    EXPECT_EQ(UC::ClipboardFlags(nullptr), 0u);
}

// ---- selection merges that grow the raster

TEST_F(CmdFixture, IncludeAlphaGrowsSelectionToTheUnion)
{
    // A layer whose alpha (255 over its (10, 10)-(30, 30)) lies at (50, 40):
    // it reaches past the document, so the union is larger than the
    // selection raster.
    unsigned outside = 0;
    prepare([&] {
        shared_ptr<Layer> l = rasterCmds(QStringLiteral("Outside"), 50, 255, IRect(10, 10, 30, 30));
        // Moves the opaque part to (60, 50)-(80, 70). The document ends at (64, 48), so all of it
        // lies below the lower edge.
        l->SetOffset(IPoint(50, 40));
        outside = ws->internalAddLayer(l, false, 0, 0, imBefore);
    });
    const Selection* sel = selection(s);
    // Kept as a value, since the selection is fetched again after each command and its raster may
    // have another size and offset by then.
    const IRect oldRect(sel->Offset(), sel->Raster()->size());
    const QByteArray before = digestCmds(doc());
    UC::ApplyAlphaToSelection(ws.get(), setOf({outside}), UC::SelectionInclude);
    sel = selection(s);
    EXPECT_EQ(currentName(), QStringLiteral("Include Alpha to Selection"));
    const IRect newRect(sel->Offset(), sel->Raster()->size());
    // The raster grows only as far as the alpha is not 0, up to (80, 70). The layer's whole raster
    // would reach to (114, 88).
    EXPECT_EQ(newRect, oldRect | IRect(60, 50, 80, 70)) << "grown to the union of both";
    EXPECT_EQ(docAtCmds(*sel->Raster(), sel->Offset(), 9, 9), 255) << "old content at the same place";
    // Lies inside the grown raster but in neither of the two shapes, so the added room must be
    // filled with 0.
    EXPECT_EQ(docAtCmds(*sel->Raster(), sel->Offset(), 30, 30), 0);
    EXPECT_EQ(docAtCmds(*sel->Raster(), sel->Offset(), 70, 60), 255) << "the layer's alpha outside the document";
    ws->Undo();
    EXPECT_EQ(digestCmds(doc()), before) << "raster and offset come back together";

    UC::ApplyAlphaToSelection(ws.get(), setOf({outside}), UC::SelectionExclude);
    sel = selection(s);
    // Excluding can only take away, so an area outside the selection gives no reason to enlarge
    // it.
    EXPECT_EQ(IRect(sel->Offset(), sel->Raster()->size()), oldRect) << "exclude never grows";
}

// A layer's alpha merged into the selection lies where the layer lies,
// whichever of the two is moved: a 12 x 10 alpha of values that differ at
// every pixel (10 + 20 x + y), placed at several offsets, into a selection
// of 255 over its rectangle at several offsets, each pixel of the document
// against the rule (exclude 255 - a, intersect a, include 255, where the
// selection holds; outside it 0, 0 and a).
TEST(SelectionMergeOffsets, AlphaMergesWhereTheLayerLiesForEveryModeAndOffset)
{
    // The alpha values run from 10 to 10 + 20 * 11 + 9 = 239, so they fit 8 bits. A step of 20 per
    // column exceeds the 9 that rows can add, so no two pixels share a value and a shift by a
    // single pixel shows.
    const ISize plane(12, 10);
    auto alphaAt = [&](const IPoint& layerAt, int x, int y) -> int {
        // From document to layer coordinates. With the layer at (20, 8), document position (22,
        // 11) is (2, 3) in the layer and gives 10 + 40 + 3 = 53.
        const int lx = x - layerAt.x, ly = y - layerAt.y;
        if (lx < 0 || ly < 0 || lx >= plane.width || ly >= plane.height)
            return 0;
        return 10 + 20 * lx + ly;
    };
    // One offset is negative, so five columns of the layer lie left of the document. The last one
    // lies near the far corner, beyond the smallest of the selections.
    const IPoint layerOffsets[] = {IPoint(20, 8), IPoint(0, 0), IPoint(-5, 3), IPoint(45, 30)};
    const struct {
        IPoint at;
        ISize size;
    } selections[] = {{IPoint(0, 0), kCmdSize}, {IPoint(6, 4), ISize(40, 30)}, {IPoint(24, 12), ISize(20, 20)}};
    const UC::eSelectionMerge modes[] = {UC::SelectionExclude, UC::SelectionIntersect, UC::SelectionInclude};
    for (const IPoint& layerAt : layerOffsets)
        for (const auto& sel : selections)
            for (UC::eSelectionMerge mode : modes) {
                SCOPED_TRACE(testing::Message() << "layer at " << layerAt.x << "," << layerAt.y << ", selection at "
                                                << sel.at.x << "," << sel.at.y << ", mode " << int(mode));
                // Each of the 36 combinations gets its own workspace, so that no merge builds on
                // the result of another.
                SmartPtr<WorkSpace> ws{new WorkSpace};
                Doc doc(new DocumentData);
                doc->SetSize(kCmdSize);
                doc->SetChannelSet(rgbaCmds());
                doc->SetChannelType(-1);
                RasterLayer* raster = new RasterLayer;
                PlanePtr pixels(new PixelPlane(rgbaCmds(), -1, plane, PixelPlane::ProfilePtr()));
                for (DataStorage::Channel c : rgbaCmds())
                    for (int y = 0; y < plane.height; ++y)
                        for (int x = 0; x < plane.width; ++x) {
                            // The colour is the same everywhere and plays no part; only the alpha
                            // differs from pixel to pixel.
                            const uint8_t v = c == DataStorage::chAlpha ? uint8_t(10 + 20 * x + y) : uint8_t(90);
                            pixels.data()->channelReadWrite(c)->fillRect(IRect(x, y, x + 1, y + 1), &v);
                        }
                raster->SetPlane(pixels);
                raster->SetOffset(layerAt);
                raster->SetBlendChannels(rgbaCmds());
                raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
                raster->SetName(QStringLiteral("Layer 1"));
                shared_ptr<Layer> layer(raster);
                const unsigned id = doc->internalAddLayer(layer, 0, 0, imAfter);
                snapshots_t snaps;
                snaps.snapshots.push_back(SnapshotInfo{doc, QString()});
                ws->SetDocuments(snaps, QStringLiteral("Merge"), true);
                ws->BeginTransaction(QStringLiteral("Setup selection"), QString(), BusyEdit);
                shared_ptr<Selection> made(new Selection);
                made->SetName(QStringLiteral("Selection 1"));
                made->SetRaster(channelCmds(sel.size, 255));
                // The raster has the size of the selection and not of the document, so its offset
                // is needed to find its place.
                made->SetOffset(sel.at);
                const unsigned s = ws->AddSelection(made, true, 0, imAfter);
                ws->Commit();
                // The selection holds 255 over its rectangle, wherever its
                // raster is placed.
                {
                    const Selection* before = ws->Document()->GetSelection(s, false).get();
                    ASSERT_TRUE(before && before->Raster());
                    ASSERT_EQ(255, docAtCmds(*before->Raster(), before->Offset(), sel.at.x, sel.at.y));
                    // The pixel to the left must not be selected. At x = 0 there is none in the
                    // document, so that check is left out.
                    ASSERT_EQ(0, sel.at.x == 0 ? 0 : docAtCmds(*before->Raster(), before->Offset(), sel.at.x - 1, sel.at.y));
                }

                ActiveLayers set;
                set.layers = {id};
                UC::ApplyAlphaToSelection(ws.get(), set, mode);
                // Fetched from the workspace again, as the selection read before the merge belongs
                // to the earlier document.
                const Selection* after = ws->Document()->GetSelection(s, false).get();
                ASSERT_TRUE(after && after->Raster());
                int wrong = 0;
                for (int y = 0; y < kCmdSize.height; ++y)
                    for (int x = 0; x < kCmdSize.width; ++x) {
                        const bool selected = x >= sel.at.x && y >= sel.at.y && x < sel.at.x + sel.size.width &&
                                              y < sel.at.y + sel.size.height;
                        const int a = alphaAt(layerAt, x, y);
                        // For an alpha of 53 inside the selection, exclude gives 202, intersect 53
                        // and include 255. Outside it only include adds something, namely the
                        // alpha itself.
                        const int want = mode == UC::SelectionExclude     ? (selected ? 255 - a : 0)
                                         : mode == UC::SelectionIntersect ? (selected ? a : 0)
                                                                          : (selected ? 255 : a);
                        // Reads 0 outside the raster, so the result is right whether or not the
                        // raster was cut to its content.
                        const int got = docAtCmds(*after->Raster(), after->Offset(), x, y);
                        // Only the first three wrong pixels are printed; the count below still
                        // covers them all.
                        if (got != want && ++wrong <= 3)
                            ADD_FAILURE() << "at " << x << "," << y << ": " << got << ", want " << want;
                    }
                EXPECT_EQ(0, wrong);
            }
}

TEST_F(CmdFixture, SelectAllOfSoftSelectionEndsFullySelected)
{
    // No sample is 255 at first: 200 in the corner and 40 elsewhere. Selecting all must replace
    // these values and not leave a soft selection.
    prepare([&] { ws->SetSelectionRaster(s, channelCmds(kCmdSize, 40, IRect(0, 0, 8, 8), 200)); });
    UC::SelectAll(ws.get());
    const Selection* sel = selection(ws->ActiveSelection());
    uint8_t v = 0;
    // Also hands back the common value, which is checked next.
    EXPECT_TRUE(sel->Raster()->isMonotone(&v));
    EXPECT_EQ(v, 255);
}

TEST_F(CmdFixture, ReselectWithoutLastSelectionDeselects)
{
    // The selection of the fixture is active, but nothing has been deselected yet, so no earlier
    // one is remembered.
    ASSERT_EQ(ws->LastActiveSelection(), 0u);
    UC::Reselect(ws.get());
    // Reselect takes over the remembered id even when it is 0, so the active selection is lost.
    EXPECT_EQ(ws->ActiveSelection(), 0u);
}

// ---- filling channels of other sample types

TEST(UserCommandsAlone, ClearChannelsWritesFullValueOfEachSampleType)
{
    // The three sample types are 8-bit, 16-bit and float. The full value differs for each: 255,
    // 65535 and 1.0.
    for (int type : {-1, -2, -3}) {
        SCOPED_TRACE(type);
        SmartPtr<WorkSpace> ws(new WorkSpace);
        Doc doc(new DocumentData);
        doc->SetSize(ISize(20, 10));
        doc->SetChannelSet(rgbaCmds());
        doc->SetChannelType(type);
        RasterLayer* raster = new RasterLayer;
        // The plane has the same sample type as the document, so the fill meets that type and not
        // 8-bit data.
        raster->SetPlane(PlanePtr(new PixelPlane(rgbaCmds(), type, ISize(20, 10), PixelPlane::ProfilePtr())));
        raster->SetBlendChannels(rgbaCmds());
        raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        shared_ptr<Layer> layer(raster);
        const unsigned id = doc->internalAddLayer(layer, 0, 0, imAfter);
        snapshots_t snaps;
        snaps.snapshots.push_back(SnapshotInfo{doc, QString()});
        ws->SetDocuments(snaps, QStringLiteral("Types"), true);
        ws->SetActiveLayersForEdit(CmdFixture::setOf({id}));
        UC::ClearChannels(ws.get(), ChannelSet(1, DataStorage::chGreen), true, QString());
        const DataChannel* green =
            ws->Get<RasterLayer>(id)->Plane()->channelReadOnly(DataStorage::chGreen);
        ASSERT_TRUE(green);
        // The value is handed back in the sample type of the channel, so the variable must have
        // exactly that type.
        if (type == -1) {
            uint8_t v = 0;
            EXPECT_TRUE(green->isMonotone(&v));
            EXPECT_EQ(v, 255);
        } else if (type == -2) {
            uint16_t v = 0;
            EXPECT_TRUE(green->isMonotone(&v));
            EXPECT_EQ(v, 65535);
        } else {
            float v = 0;
            EXPECT_TRUE(green->isMonotone(&v));
            EXPECT_EQ(v, 1.0f);
        }
        const DataChannel* red = ws->Get<RasterLayer>(id)->Plane()->channelReadOnly(DataStorage::chRed);
        // Red was not asked for and must still be uniform.
        EXPECT_TRUE(red->isMonotone(nullptr));
        // Nothing was undone here, so the last entry is the current one. The name is compared as
        // stored, with its context marker.
        EXPECT_EQ(ws->UndoTree().ActiveGroup()->entries.back().infoText, QStringLiteral("Clear Channels{TC}UserCommands"));
    }
}

// ---- cutting a merged image to a selection

TEST(UserCommandsAlone, ApplySelectionMultipliesAlphaAndCrops)
{
    // The plane has no alpha channel, so ApplySelection has to add one before it can store the
    // softness of the selection.
    PixelPlane plane(ChannelSet::standardChannels(DataStorage::csRGB, false), -1, ISize(20, 10),
        PixelPlane::ProfilePtr());
    const uint8_t grey = 100;
    for (DataStorage::Channel c : plane.channelSet(DataStorage::cfColor))
        plane.channelReadWrite(c)->fillRect(IRect(0, 0, 20, 10), &grey);
    shared_ptr<Selection> sel(new Selection);
    // A soft square of 128 over (4, 2)-(8, 6) with a fully selected core over (5, 3)-(7, 5), set
    // below.
    ChannelPtr raster = channelCmds(ISize(20, 10), 0, IRect(4, 2, 8, 6), 128);
    const uint8_t full = 255;
    raster.data()->fillRect(IRect(5, 3, 7, 5), &full);
    sel->SetRaster(raster);
    ApplySelection(plane, sel);
    ASSERT_TRUE(plane.hasChannel(DataStorage::chAlpha));
    EXPECT_EQ(plane.size(), ISize(4, 4)) << "cropped to the selection's bounds";
    // After the crop, sample (0, 0) is the old (4, 2) on the soft edge and (1, 1) the old (5, 3)
    // in the core.
    const DataChannel& alpha = *plane.channelReadOnly(DataStorage::chAlpha);
    EXPECT_EQ(at8Cmds(alpha, 0, 0), 64) << "soft edge multiplied by itself: 128 * 128 / 255";
    EXPECT_EQ(at8Cmds(alpha, 1, 1), 255);
    EXPECT_EQ(at8Cmds(*plane.channelReadOnly(DataStorage::chRed), 1, 1), 100);
}

TEST(UserCommandsAlone, ApplySelectionOfEmptySelectionLeavesPlane)
{
    PixelPlane plane(rgbaCmds(), -1, ISize(8, 8), PixelPlane::ProfilePtr());
    shared_ptr<Selection> sel(new Selection);
    // No sample is selected. Cropping to its bounds would leave a plane of no size, so the plane
    // has to stay as it is.
    sel->SetRaster(channelCmds(ISize(8, 8), 0));
    ApplySelection(plane, sel);
    // A null selection means that nothing is to be cut.
    ApplySelection(plane, shared_ptr<Selection>());
    EXPECT_EQ(plane.size(), ISize(8, 8));
}

TEST(UserCommandsAlone, ApplySelectionAtOffsetKeepsTheCoveredPart)
{
    PixelPlane plane(rgbaCmds(), -1, ISize(20, 10), PixelPlane::ProfilePtr());
    const uint8_t v = 255;
    plane.channelReadWrite(DataStorage::chAlpha)->fillRect(IRect(0, 0, 20, 10), &v);
    const uint8_t red = 7;
    // One marked pixel at (12, 6). With the selection at (10, 5) it must appear at (2, 1) after
    // the crop, which shows that the offset was taken into account.
    plane.channelReadWrite(DataStorage::chRed)->fillRect(IRect(12, 6, 13, 7), &red);
    shared_ptr<Selection> sel(new Selection);
    sel->SetRaster(channelCmds(ISize(4, 4), 255));
    sel->SetOffset(IPoint(10, 5));
    ApplySelection(plane, sel);
    EXPECT_EQ(plane.size(), ISize(4, 4));
    EXPECT_EQ(at8Cmds(*plane.channelReadOnly(DataStorage::chRed), 2, 1), 7);
    EXPECT_EQ(at8Cmds(*plane.channelReadOnly(DataStorage::chAlpha), 0, 0), 255);
}

// ---- the tree queries

TEST_F(CmdFixture, HiddenGroupCountsOnceAndIsNotEntered)
{
    prepare([&] { ws->SetLayerCommonVisible(g, false); });
    Helpers::ExistHiddenAndVisible query;
    root().Accept(&query);
    // The walk may stop once both kinds have been found, since the answer cannot change after
    // that.
    EXPECT_TRUE(query.stop);
    EXPECT_EQ(query.hidden, 1);
    // How many visible layers were counted depends on where the walk stopped, so only a lower
    // limit is checked. The hidden count is exact, as C inside the hidden group is not reached.
    EXPECT_GE(query.visible, 1);

    Helpers::ExistHiddenAndVisible onlyGroup;
    // A walk that starts at a group counts the group itself first.
    ws->Get<LayerGroup>(g)->Accept(&onlyGroup);
    EXPECT_FALSE(onlyGroup.stop) << "a hidden group alone is not both";
    EXPECT_EQ(onlyGroup.hidden, 1);
    EXPECT_EQ(onlyGroup.visible, 0) << "its visible child is never looked at";

    Helpers::ExistHiddenAndVisible allVisible;
    prepare([&] { ws->SetLayerCommonVisible(g, true); });
    root().Accept(&allVisible);
    EXPECT_FALSE(allVisible.stop);
    // A, G, C and B; the root is not counted.
    EXPECT_EQ(allVisible.visible, 4);
}

TEST_F(CmdFixture, LockedChildrenQuery)
{
    ExistLockedChildren none;
    ws->Get<LayerGroup>(g)->Accept(&none);
    EXPECT_FALSE(none.stop);
    prepare([&] { ws->SetLayerLocks(c, LayerLocks(0x10)); });
    ExistLockedChildren child;
    ws->Get<LayerGroup>(g)->Accept(&child);
    EXPECT_TRUE(child.stop);
    prepare([&] {
        // The child's lock is reduced to 0x4 and the full lock moves to the group, so the hit is
        // now expected from G.
        ws->SetLayerLocks(c, LayerLocks(0x4));
        ws->SetLayerLocks(g, LayerLocks(0x10));
    });
    ExistLockedChildren self;
    ws->Get<LayerGroup>(g)->Accept(&self);
    EXPECT_TRUE(self.stop) << "the group itself";
}

// ---- thumbnails

TEST(UserCommandsAlone, FitDocumentSizeToThumbnailSize)
{
    // The longer side becomes 256, whether that shrinks or enlarges, and the other is rounded: 3 x
    // 2 gives 2 * 256 / 3 = 170.7, so 171. For 1024 x 3 the result is 0.75, which must come out as
    // 1 and not as 0.
    const struct {
        ISize in;
        ISize out;
    } cases[] = {
        {ISize(1000, 500), ISize(256, 128)},
        {ISize(256, 10), ISize(256, 10)},
        {ISize(3, 2), ISize(256, 171)},
        {ISize(10, 20), ISize(128, 256)},
        {ISize(1024, 3), ISize(256, 1)},
    };
    for (const auto& k : cases)
        EXPECT_EQ(UC::FitDocumentSizeToThumbnailSize(k.in, 256), k.out) << k.in.width << "x" << k.in.height;
}

TEST(UserCommandsAlone, ConstructThumbnailCentresOverChecks)
{
    QImage image(100, 50, QImage::Format_ARGB32);
    image.fill(0u);
    // The one opaque pixel. The image starts at (14, 39), since (128 - 100) / 2 = 14 and (128 -
    // 50) / 2 = 39, so this pixel lands at (64, 64).
    image.setPixel(50, 25, 0xFF112233u);
    const QImage out = UC::ConstructThumbnail(image, 128).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(128, 128));
    EXPECT_EQ(out.pixel(0, 0) >> 24, 0u) << "transparent outside";
    EXPECT_EQ(out.pixel(14, 39), 0xFF808080u) << "dark grey frame at the image's origin (14, 39)";
    // The last pixel of the image: 14 + 99 = 113 and 39 + 49 = 88. The next one diagonally is
    // outside and transparent again.
    EXPECT_EQ(out.pixel(113, 88), 0xFF808080u) << "frame's far corner";
    EXPECT_EQ(out.pixel(114, 89) >> 24, 0u);
    EXPECT_EQ(out.pixel(64, 64), 0xFF112233u) << "image drawn over the checks";
    // Two positions inside the frame, two pixels apart, which must fall on squares of different
    // colour. Either of them may be the light one.
    const QRgb c1 = out.pixel(16, 41), c2 = out.pixel(18, 41);
    EXPECT_NE(c1, c2) << "checkerboard under a transparent image";
    EXPECT_TRUE((c1 == 0xFFC0C0C0u || c1 == 0xFFFFFFFFu) && (c2 == 0xFFC0C0C0u || c2 == 0xFFFFFFFFu));
}

TEST(UserCommandsAlone, PlaceThumbnailToCenter)
{
    QImage image(10, 6, QImage::Format_ARGB32);
    // Half transparent, so blending with any background would change the value. It has to arrive
    // exactly as it was set.
    image.fill(0x80FF0000u);
    const QImage out = UC::PlaceThumbnailToCenter(image, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    // The image is centred: (16 - 10) / 2 = 3 and (16 - 6) / 2 = 5.
    EXPECT_EQ(out.pixel(3, 5), 0xFF808080u) << "frame at (3, 5)";
    EXPECT_EQ(out.pixel(6, 8), 0x80FF0000u) << "rows copied unchanged";
    // An image that fills the square leaves no margin, so the frame is drawn over its outermost
    // pixels.
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(0xFF00FF00u);
    const QImage framed = UC::PlaceThumbnailToCenter(square, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(framed.pixel(0, 0), 0xFF808080u);
    EXPECT_EQ(framed.pixel(15, 15), 0xFF808080u);
    EXPECT_EQ(framed.pixel(8, 8), 0xFF00FF00u);
    // The image is placed without scaling, and one larger than the square gives a null result.
    EXPECT_TRUE(UC::PlaceThumbnailToCenter(QImage(20, 20, QImage::Format_ARGB32), 16).isNull()) << "too big";
}

// ---- translated texts

// Commands store their names untranslated, with their translation context,
// and the history translates them only when it shows them: a change of
// language after the command changes what is shown.
TEST_F(CmdFixture, UndoNamesAreStoredUntranslatedAndShownInTheLanguageOfTheMoment)
{
    // The catalogue is read from the resources, so they have to be registered before the
    // translator loads it.
    initCommandCatalogues();
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/nuvellib_de.qm")));
    // Takes the stored name along the way to display: first the user tag is cut, because Translate
    // would leave it in, then the parts are translated. It is evaluated on each call, so it
    // follows the installed translator.
    const auto shown = [this] { return UndoRedo::Translate(UndoRedo::DataHolder::ParseInfoText(storedName(), true)); };
    QCoreApplication::installTranslator(&german);
    UC::SelectAll(ws.get());
    EXPECT_EQ(storedName(), QStringLiteral("Select All{TC}UserCommands"));
    EXPECT_EQ(shown(), QStringLiteral("Alles auswählen"));
    // Layer B has id 4, which is the number at the start of the tag.
    UC::SetLayersCommonVisible(ws.get(), setOf({b}), false, QString());
    EXPECT_EQ(storedName(), QStringLiteral("Hide Layer{TC}UserCommands{UT}4LayerVisible"));
    EXPECT_EQ(shown(), QStringLiteral("Ebene ausblenden"));
    ASSERT_TRUE(UC::CreateLayerEffect(ws.get(), 2, -1));
    // The parameter is kept apart from the main text and has a context of its own, so each can be
    // translated by itself and put together in the word order of the language.
    EXPECT_EQ(storedName(),
        QStringLiteral("Add Layer Effect \"%1\"{TC}UserCommands{TT1}Drop Shadow{TC1}LayerEffects{/TT1}"));
    EXPECT_EQ(shown(), QStringLiteral("Ebeneneffekt „Schlagschatten“ hinzufügen"));
    EXPECT_EQ(QCoreApplication::translate("Document", "Group Only"), QStringLiteral("Nur Gruppe"));
    QCoreApplication::removeTranslator(&german);
    // The same state, shown after the language changed back.
    EXPECT_EQ(shown(), QStringLiteral("Add Layer Effect \"Drop Shadow\""));
    // Two undos pass over the effect and the hide and arrive at the first command, whose name is
    // shown in English by now.
    ws->Undo();
    ws->Undo();
    EXPECT_EQ(shown(), QStringLiteral("Select All"));
}

// ---- a long random run of commands, undos and redos

TEST_F(CmdFixture, RandomCommandsUndosAndRedosKeepEveryStateBitForBit)
{
    // Each document met so far with the digest it had at first sight. Holding the pointer keeps
    // the document alive, so its address cannot be used again by a later one and confuse the
    // search.
    std::vector<std::pair<Doc, QByteArray>> seen;
    // Run after each step. A document already known must still have its first digest, which fails
    // as soon as a command writes into a state that the history shares; an unknown one is added.
    auto remember = [&] {
        for (const auto& p : seen)
            if (p.first.get() == ws->Document().get()) {
                EXPECT_EQ(digestCmds(doc()), p.second) << "a state came back changed";
                return;
            }
        seen.emplace_back(ws->Document(), digestCmds(doc()));
    };
    auto anyLayer = [&](unsigned seed) -> unsigned {
        // Gathers the layers of the whole tree, those inside groups too, and picks one by the
        // seed. With no layers the result is 0.
        std::vector<unsigned> ids;
        std::function<void(const LayerGroup&)> walk = [&](const LayerGroup& grp) {
            for (const shared_ptr<Layer>& l : grp.Children()) {
                ids.push_back(l->Id());
                if (const LayerGroup* sub = dynamic_cast<const LayerGroup*>(l.get()))
                    walk(*sub);
            }
        };
        walk(root());
        return ids.empty() ? 0u : ids[seed % ids.size()];
    };
    remember();
    // A fixed start value, so each run does the same steps and a reported step number can be
    // reached again.
    uint32_t rng = 12345;
    auto next = [&] {
        // A linear congruential generator that relies on unsigned wrap-around. Its lowest bits
        // repeat after a few steps, so they are shifted out before use; the result lies between 0
        // and 65535.
        rng = rng * 1103515245u + 12345u;
        return (rng >> 8) & 0xFFFF;
    };
    for (int step = 0; step < 300; ++step) {
        // Two of the 16 values undo and one redoes, so the run often records new steps on top of
        // an undone history and cuts its tail.
        const unsigned pick = next() % 16;
        const unsigned id = anyLayer(next());
        // Commands without a layer argument then work on the same layer that the others are given.
        // A refusal, for a locked layer for instance, is fine here: the state just stays as it is.
        select({id});
        switch (pick) {
        case 0: UC::SelectAll(ws.get()); break;
        case 1: UC::SelectInverse(ws.get()); break;
        case 2: UC::ClearAtSelection(ws.get(), QString()); break;
        case 3: UC::SetLayersCommonVisible(ws.get(), setOf({id}), next() % 2 == 0, QString()); break;
        case 4: UC::CreateRasterLayer(ws.get(), imBefore); break;
        case 5: UC::CreateLayerMask(ws.get(), next() % 2 == 0, next() % 2 == 0, false); break;
        // Covers the types 0 to 10; 11 is the first one out of range.
        case 6: UC::CreateLayerEffect(ws.get(), int(next() % 11), -1); break;
        case 7: UC::ArrangeLayers(ws.get(), setOf({id}), UC::eLayerArrange(next() % 4)); break;
        case 8: UC::ApplyAlphaToSelection(ws.get(), setOf({id}), UC::eSelectionMerge(next() % 3)); break;
        case 9: UC::Duplicate(ws.get(), ws->Document(), setOf({id}), IPoint(), QString(), QString()); break;
        case 10: UC::SetLayerLock(ws.get(), setOf({id}), LayerLocks(0x4), int(next() % 2)); break;
        case 11:
            // Asked first, so the last layer and locked ones stay. The true in the call skips the
            // question about group contents, which nobody could answer here.
            if (UC::CanDelete(ws.get(), setOf({id}), UC::DeleteLayers))
                UC::Delete(ws.get(), setOf({id}), true, UC::DeleteLayers);
            break;
        case 12:
        case 13: ws->Undo(); break;
        case 14: ws->Redo(); break;
        default: UC::Deselect(ws.get()); break;
        }
        ASSERT_FALSE(ws->IsInTransaction()) << "step " << step;
        remember();
    }
    // Guards against a run in which nearly all commands were refused and little was compared.
    EXPECT_GT(seen.size(), 50u);
    // Walk the whole history back and forth once more.
    while (ws->CanUndo()) {
        // Goes back to the start and then forward to the end, so each state still in the history
        // is compared once more after all the edits made since.
        ws->Undo();
        remember();
    }
    while (ws->CanRedo()) {
        ws->Redo();
        remember();
    }
}

} // namespace
} // namespace Document
} // namespace Nuvel
