// The workspace: transactions and the busy stack, change flags as they are
// delivered, history operations, loading and the changed status, writes
// outside a transaction, and a long random run of edits, undos, redos and
// flips that must find every earlier state intact, pixels and structure.
#include "workspace/WorkSpace.h"

#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/scene/SceneGraph.h"
#include "base/tests/DeathTestChildren.h"

#include <QCryptographicHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using Doc = shared_ptr<DocumentData>;

// The random run further down depends on this size: its paint rectangles start below x = 80 and y
// = 64 and are at most 16 wide and high, so the farthest one ends at (95, 79), still inside 96 x
// 80.
const ISize kWsDocSize(96, 80);

ChannelSet rgbaWs()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

// One value fills colour and alpha alike, so a layer made with 80 is grey 80 at an opacity of
// 80/255, not an opaque one. The raw layer pointer has no owner until the return wraps it, so an
// early return added in between would leak the layer.
shared_ptr<Layer> makeRasterWs(uint8_t value)
{
    RasterLayer* layer = new RasterLayer;
    PlanePtr plane(new PixelPlane(rgbaWs(), -1, kWsDocSize, PixelPlane::ProfilePtr()));
    // The fill reads its value through a pointer, so the type behind it has to match the channel
    // type; the -1 given to the plane goes with one byte per sample throughout these tests.
    for (DataStorage::Channel c : rgbaWs())
        plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, kWsDocSize.width, kWsDocSize.height), &value);
    layer->SetPlane(plane);
    layer->SetBlendChannels(rgbaWs());
    LayerCombiner* combiner = new LayerCombiner;
    combiner->SetMode(LayerCombiner::Normal);
    layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
    return shared_ptr<Layer>(layer);
}

// Layer i gets the value 40 * (i + 1), so two layers hold 40 and 80. The cast to a byte wraps from
// the seventh layer on: 280 becomes 24. A layer added with these zero arguments goes to the front
// of the child list, so the last one added is the first child.
Doc makeDocWs(int layers)
{
    Doc doc(new DocumentData);
    doc->SetSize(kWsDocSize);
    doc->SetChannelSet(rgbaWs());
    doc->SetChannelType(-1);
    for (int i = 0; i < layers; ++i) {
        shared_ptr<Layer> layer = makeRasterWs(uint8_t(40 * (i + 1)));
        layer->SetName(QStringLiteral("Layer %1").arg(i + 1));
        doc->internalAddLayer(layer, 0, 0, 0);
    }
    return doc;
}

// The snapshot stays unnamed and the current index keeps its default; the tests then expect this
// single document to be the current one.
snapshots_t oneSnapshotWs(const Doc& doc)
{
    snapshots_t s;
    s.snapshots.push_back(SnapshotInfo{doc, QString()});
    return s;
}

// Structure and pixels of a document state as one digest.
void digestLayer(const Layer& layer, QCryptographicHash& hash)
{
    // The separators keep neighbouring fields apart: id 1 with the name "2" gives "1|2|", id 12
    // without a name gives "12||". Effects enter by their number alone, and the combiner is left
    // out, so a change to either setting would not alter the digest.
    hash.addData(QStringLiteral("%1|%2|%3|%4,%5|%6;").arg(layer.Id()).arg(layer.Name()).arg(int(layer.LayerType()))
                     .arg(layer.Offset().x).arg(layer.Offset().y).arg(layer.Effects().size()).toUtf8());
    if (const RasterLayer* raster = dynamic_cast<const RasterLayer*>(&layer)) {
        // A raster layer without a plane adds just its header text.
        if (const PixelPlane* plane = raster->Plane().get()) {
            const ISize size = plane->size();
            // Despite its name this buffer holds a whole channel, not one row: 96 x 80 samples
            // make 7680 bytes.
            std::vector<uint8_t> row(size_t(size.width) * size_t(size.height));
            for (DataStorage::Channel c : rgbaWs()) {
                // The last argument is the distance between rows in the buffer. With the plane's
                // width there the rows lie back to back, so the hash sees no unwritten bytes.
                DataStorage::getData(*plane->channelReadOnly(c), IRect(0, 0, size.width, size.height), row.data(),
                    unsigned(size.width));
                hash.addData(reinterpret_cast<const char*>(row.data()), int(row.size()));
            }
        }
    }
    // Children are hashed in list order, so two layers that trade places change the digest even if
    // their pixels are equal. Empty entries are skipped.
    if (const LayerGroup* group = dynamic_cast<const LayerGroup*>(&layer))
        for (const shared_ptr<Layer>& child : group->Children())
            if (child)
                digestLayer(*child, hash);
}

// Two states with equal digests agree in canvas size, layer tree, raster pixels and title. The
// tests compare digests taken at different times to find out whether a stored state was written
// to.
QByteArray digestWs(const DocumentData& doc)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QStringLiteral("%1x%2;").arg(doc.Size().width).arg(doc.Size().height).toUtf8());
    if (doc.Root())
        digestLayer(*doc.Root(), hash);
    // The title is the one metadata value the random run edits, so no other value is hashed; a
    // document without this section adds nothing.
    if (const shared_ptr<MetaDataSection>& std = doc.MetaData_GetSection("/STD"))
        hash.addData(std->GetValue("Title").toString().toUtf8());
    return hash.result();
}

// Every test starts with a workspace that holds the two-layer document as its unchanged state. The
// opened document stays referenced here, so tests can compare it by pointer after an undo or a
// rollback.
struct WorkSpaceFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    Doc opened = makeDocWs(2);
    // The flag words of the change signal, in the order in which they were announced.
    std::vector<int> announced;

    // DeliveryTable calls this again for each of its cases. Each call adds one more connection to
    // the same signal, so after a second call one announcement is recorded twice; such a test can
    // check for emptiness but not for a count.
    void SetUp() override
    {
        QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [this](int f) { announced.push_back(f); });
        ws->SetDocuments(oneSnapshotWs(opened), QStringLiteral("Picture"), true);
        // Loading announces changes too. They are dropped here, so that a test which expects one
        // announcement counts only what it caused itself.
        announced.clear();
    }
    // The id is looked up in the current document on each call. The front child is the layer added
    // last, filled with 80.
    unsigned firstLayer() const { return ws->Document()->Root()->Children().front()->Id(); }
    // Needs an open transaction, because the write accessor ends the program without one. A failed
    // assertion leaves just this helper, and the calling test goes on. Only red is filled, which
    // is enough to change the digest.
    void paint(unsigned id, const IRect& rect, uint8_t value)
    {
        PixelPlane* plane = ws->rwRasterLayerPlane(id, -1);
        ASSERT_TRUE(plane);
        plane->channelReadWrite(DataStorage::chRed)->fillRect(rect, &value);
    }
};

TEST_F(WorkSpaceFixture, LayerCombinerIsAMetaTypeThatCopiesItsSettings)
{
    // The lookup goes by the string, so the registered name must carry both namespaces exactly as
    // written here.
    const int id = QMetaType::type("Nuvel::Document::LayerCombiner");
    ASSERT_NE(id, int(QMetaType::UnknownType));

    // The meta type system hands out an untyped pointer that has to be given back through destroy
    // with the same id; the casts are valid because the id names exactly this class.
    void* made = QMetaType::create(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<LayerCombiner*>(made)->Mode(), LayerCombiner::Normal);
    EXPECT_EQ(static_cast<LayerCombiner*>(made)->OpacityCoeff(), 1.0f);
    QMetaType::destroy(id, made);

    LayerCombiner original;
    original.SetMode(LayerCombiner::Screen);
    original.SetOpacityCoeff(0.25f);
    // Passing an existing object asks for a copy of it. Mode and opacity were moved off their
    // defaults first, since a copy that was merely default-built would otherwise pass.
    void* copy = QMetaType::create(id, &original);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(static_cast<LayerCombiner*>(copy)->IsEqualParameters(&original));
    QMetaType::destroy(id, copy);
}

TEST_F(WorkSpaceFixture, SetDocumentsAnnouncesEverything)
{
    // A second workspace is needed because the fixture has already loaded its own and dropped what
    // that announced.
    SmartPtr<WorkSpace> other(new WorkSpace);
    std::vector<int> got;
    QObject::connect(other.get(), &WorkSpace::WorkSpaceChanges, [&](int f) { got.push_back(f); });
    const Doc doc = makeDocWs(1);
    other->SetDocuments(oneSnapshotWs(doc), QStringLiteral("T"), false);
    ASSERT_EQ(got.size(), 1u);
    // The two literals join to 0x7FF5. Comparing through the mask lets further bits be set without
    // failing the test.
    const int want = 0x4015 | 0x3FE0 | DeliverNow;
    EXPECT_EQ(got[0] & want, want);
    EXPECT_EQ(other->Document(), doc);
    // The false passed to SetDocuments loads the document as already changed; the fixture passes
    // true and starts unchanged.
    EXPECT_TRUE(other->IsChangedStatus());
    EXPECT_TRUE(doc->Profile()) << "a default profile is given";
    EXPECT_TRUE(doc->GetMetaData()) << "empty metadata is given";
    EXPECT_EQ(other->SceneGraph()->nodes.empty(), false) << "the scene graph was built";
}

// Numbering goes on from the highest checkpoint number in the list. With "Checkpoint 3" present
// the first unnamed entry becomes 4, and the next free name is 5, so the unnamed last entry, being
// the current state, used up no number.
TEST_F(WorkSpaceFixture, SetDocumentsNamesUnnamedSnapshots)
{
    EXPECT_EQ(ws->NextSnapshotName(), QStringLiteral("Checkpoint 1")) << "no checkpoint yet";
    snapshots_t s;
    s.snapshots = {SnapshotInfo{makeDocWs(1), QString()}, SnapshotInfo{makeDocWs(1), QStringLiteral("Checkpoint 3")},
        SnapshotInfo{makeDocWs(1), QString()}};
    // An index of -1 makes the last entry of the list the current document, and GetSnapshots
    // reports it the same way.
    s.current = -1;
    ws->SetDocuments(s, QStringLiteral("T"), true);
    snapshots_t out;
    ws->GetSnapshots(out, false);
    ASSERT_EQ(out.snapshots.size(), 3u);
    EXPECT_EQ(out.snapshots[0].name, QStringLiteral("Checkpoint 4"));
    EXPECT_EQ(out.current, -1);
    EXPECT_EQ(out.snapshots[2].document, s.snapshots[2].document) << "the last one is current";
    EXPECT_EQ(ws->NextSnapshotName(), QStringLiteral("Checkpoint 5"));
}

TEST_F(WorkSpaceFixture, CommitOfUnchangedTransactionAnnouncesHistoryAndPopsBusy)
{
    QSignalSpy busy(ws.get(), &WorkSpace::WorkSpaceBusyChanged);
    ws->BeginTransaction(QStringLiteral("Nothing"), QString(), BusyEdit);
    EXPECT_EQ(ws->BusyMode(), BusyEdit);
    ws->Commit();
    EXPECT_EQ(ws->BusyMode(), BusyNone);
    // One signal for entering the busy state and one for leaving it.
    EXPECT_EQ(busy.count(), 2);
    // A commit without an edit still tells listeners about the history, although no step was added
    // and the document status did not change. A rollback without an edit, in the next test, stays
    // silent.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(announced[0] & HistoryChanged);
    EXPECT_TRUE(announced[0] & DeliverNow);
    EXPECT_FALSE(announced[0] & DocumentStatusChanged);
    EXPECT_FALSE(ws->CanUndo());
}

TEST_F(WorkSpaceFixture, RollbackWithoutEditSendsNothingButPops)
{
    ws->BeginTransaction(QStringLiteral("Nothing"), QString(), BusyEdit);
    ws->Rollback();
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(ws->BusyMode(), BusyNone);
    EXPECT_FALSE(ws->IsInTransaction());
}

TEST_F(WorkSpaceFixture, SecondBeginReplacesBeginState)
{
    ws->BeginTransaction(QStringLiteral("First"), QString(), BusyEdit);
    paint(firstLayer(), IRect(0, 0, 8, 8), 1);
    // Holding this pointer also checks copying: the second paint must go into a new document, or
    // the state to return to would already carry the value 2.
    const Doc afterFirst = ws->Document();
    ws->BeginTransaction(QStringLiteral("Second"), QString(), BusyPanel);
    EXPECT_EQ(ws->BusyMode(), BusyPanel);
    paint(firstLayer(), IRect(0, 0, 8, 8), 2);
    ws->Rollback();
    // The second begin made the painted document its own starting point, so the rollback stops
    // there and does not go back to the opened document.
    EXPECT_EQ(ws->Document(), afterFirst);
    EXPECT_EQ(ws->BusyMode(), BusyEdit) << "one entry per call, one popped";
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back() & 0x4011, 0x4011);
}

TEST_F(WorkSpaceFixture, BusyStackEdges)
{
    QSignalSpy busy(ws.get(), &WorkSpace::WorkSpaceBusyChanged);
    // BusyNone is no real entry: pushing it, or releasing it from an empty stack, changes nothing
    // and sends nothing.
    ws->EmitWorkSpaceBusy(true, BusyNone);
    ws->EmitWorkSpaceBusy(false, BusyNone);
    EXPECT_EQ(busy.count(), 0);
    ws->EmitWorkSpaceBusy(true, BusyLongEdit);
    ws->EmitWorkSpaceBusy(true, BusyLongEdit);
    EXPECT_EQ(busy.count(), 1) << "same top, no signal";
    // A release that names another mode than the one on top leaves BusyLongEdit showing. The
    // release with BusyNone then ends it, so the test counts two signals in all: entering and
    // leaving.
    ws->EmitWorkSpaceBusy(false, BusyEdit);
    EXPECT_EQ(ws->BusyMode(), BusyLongEdit);
    ws->EmitWorkSpaceBusy(false, BusyNone);
    EXPECT_EQ(ws->BusyMode(), BusyNone);
    EXPECT_EQ(busy.count(), 2);
}

TEST_F(WorkSpaceFixture, EditCommitUndoRedoKeepsStatesApart)
{
    const unsigned id = firstLayer();
    // Taken before the transaction starts, so that it can show later that painting went into a
    // copy.
    const QByteArray before = digestWs(*ws->Document());
    ws->BeginTransaction(QStringLiteral("Paint"), QString(), BusyEdit);
    paint(id, IRect(4, 4, 20, 20), 200);
    ws->Commit();
    const Doc painted = ws->Document();
    // The documents are compared by pointer here and by digest below: the commit must leave a new
    // object, and the old one must keep its content.
    EXPECT_NE(painted, opened);
    EXPECT_EQ(digestWs(*opened), before) << "the opened state is untouched";
    EXPECT_NE(digestWs(*painted), before);
    // Sharing is checked by pointer as well. Layer 0 was painted, so only that layer had to be
    // copied, and layer 1 is the same object in both states.
    EXPECT_EQ(painted->Root()->Children()[1], opened->Root()->Children()[1]) << "the other layer is shared";
    EXPECT_TRUE(ws->IsChangedStatus());

    announced.clear();
    ASSERT_TRUE(ws->CanUndo());
    ws->Undo();
    EXPECT_EQ(ws->Document(), opened);
    // The opened document is the clean state, so returning to it clears the changed status without
    // a save.
    EXPECT_FALSE(ws->IsChangedStatus());
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0] & 0x14011, 0x14011);
    ws->Redo();
    EXPECT_EQ(ws->Document(), painted);
    // After the redo the painted state is current, so the flip leads back to the opened one, just
    // as an undo would.
    ws->FlipUndoRedoState();
    EXPECT_EQ(ws->Document(), opened);
}

TEST_F(WorkSpaceFixture, UndoWithoutTargetStillAnnounces)
{
    // Nothing was edited, so there is no step to take back; listeners are told all the same, and
    // no busy entry may stay behind.
    ws->Undo();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0] & 0x4001, 0x4001);
    EXPECT_EQ(ws->BusyMode(), BusyNone);
}

struct FlagCase {
    const char* what;
    int sent;
    bool delivered;
    // Compared for equality, not through a mask, so a flag left over by mistake fails the case as
    // well.
    int pendingAfter;
};

TEST_F(WorkSpaceFixture, DeliveryTable)
{
    const FlagCase cases[] = {
        {"resolution without a window does nothing", DpiChanged, false, 0},
        {"guides without a window do nothing", GuidesChanged, false, 0},
        {"all changed waits without history", AllChanged, false, AllChanged},
        {"properties wait", LayerPropertiesChanged, false, LayerPropertiesChanged},
        {"deliver now delivers", ActiveLayersChanged | DeliverNow, true, 0},
        {"preview keeps flags pending", LayerPropertiesChanged | PreviewUpdate | LayerTreeChanged, false,
            LayerPropertiesChanged},
    };
    for (const FlagCase& c : cases) {
        // Loading the document again empties the pending flags. Without it the AllChanged left
        // waiting by the third case would still be there in the fourth.
        SetUp();
        ws->SendWorkSpaceChanges(eWorkSpaceChanges(c.sent));
        EXPECT_EQ(!announced.empty(), c.delivered) << c.what;
        EXPECT_EQ(int(ws->PendingChanges()), c.pendingAfter) << c.what;
    }
}

TEST_F(WorkSpaceFixture, PendingFlagsJoinTheNextDelivery)
{
    ws->BeginTransaction(QStringLiteral("Edit"), QString(), BusyEdit);
    paint(firstLayer(), IRect(0, 0, 4, 4), 9);
    // Neither send carries DeliverNow, so both wait. The commit then puts them into one
    // announcement together with its own flags and leaves nothing pending.
    ws->SendWorkSpaceChanges(eWorkSpaceChanges(int(LayerPropertiesChanged) | 0x800));
    ws->SendWorkSpaceChanges(ActiveLayerPropertiesChanged);
    EXPECT_TRUE(announced.empty());
    ws->Commit();
    ASSERT_EQ(announced.size(), 1u);
    const int want = LayerPropertiesChanged | 0x800 | ActiveLayerPropertiesChanged | HistoryChanged | DeliverNow |
                     DocumentStatusChanged;
    EXPECT_EQ(announced[0] & want, want);
    EXPECT_EQ(int(ws->PendingChanges()), 0);
}

TEST_F(WorkSpaceFixture, PreviewRebuildsSceneAtOnceButAnnouncesLater)
{
    const size_t nodesBefore = ws->SceneGraph()->nodes.size();
    ws->BeginTransaction(QStringLiteral("Panel"), QString(), BusyPanel);
    // A reference to the workspace's own pointer, so the layer is added to the document that the
    // workspace is showing and not to a separate handle.
    Doc& doc = ws->rwDocument();
    // The root group is taken for writing first, because internalAddLayer is called on the
    // document directly. The opened document shares its root until then and must not gain the
    // layer.
    ws->rwGetRoot(doc, -4).ExclusiveData();
    shared_ptr<Layer> layer = makeRasterWs(7);
    doc->internalAddLayer(layer, 0, 0, 0);
    ws->SendWorkSpaceChanges(eWorkSpaceChanges(LayerTreeChanged | LayerPropertiesChanged | PreviewUpdate));
    // One more layer makes one more node, visible before the commit.
    EXPECT_EQ(ws->SceneGraph()->nodes.size(), nodesBefore + 1) << "the scene graph follows at once";
    EXPECT_TRUE(announced.empty());
    // The document status flag was not sent by the test; it joins the waiting flags because the
    // document now differs from the clean one.
    EXPECT_EQ(int(ws->PendingChanges()), LayerPropertiesChanged | DocumentStatusChanged)
        << "tree and preview bits are used up";
    ws->Commit();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(announced[0] & LayerPropertiesChanged);
}

TEST_F(WorkSpaceFixture, PreviewOfWorkingChannelsRedrawsAtOnceWhenValidated)
{
    // State 4 is the validated one, as the assertion below shows. Setting 3 by hand makes the next
    // delivery postpone its draw mode.
    ws->SceneGraph()->state = 3; // built, not yet validated
    ws->SendWorkSpaceChanges(eWorkSpaceChanges(WorkingChannelsChanged | DeliverNow));
    ASSERT_TRUE(ws->PostponedWork() & WorkSpace::PostponedDrawMode) << "not validated: the draw mode waits";
    // The report of the validation is still on its way: the postponed work
    // stays, and the preview below is what must draw.
    QObject::disconnect(ws->SceneGraph(), nullptr, ws.get(), nullptr);
    // With the connection cut, the state moves on to 4 while the postponed bit stays set. Only
    // this combination shows that the preview itself does the drawing.
    ws->SceneGraph()->Validate(true);
    ASSERT_EQ(ws->SceneGraph()->state, 4);
    ASSERT_TRUE(ws->PostponedWork() & WorkSpace::PostponedDrawMode);
    ws->BeginTransaction(QStringLiteral("Panel"), QString(), BusyPanel);
    announced.clear();
    ws->SendWorkSpaceChanges(eWorkSpaceChanges(WorkingChannelsChanged | PreviewUpdate));
    EXPECT_EQ(ws->PostponedWork() & WorkSpace::PostponedDrawMode, 0u)
        << "a validated scene graph gives the preview its draw mode at once";
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(ws->PendingChanges() & WorkingChannelsChanged) << "hosts hear of it at the next delivery";
    ws->Rollback();
}

TEST_F(WorkSpaceFixture, UndoAcrossMaskEditingAnnouncesWorkingChannels)
{
    ActiveLayers maskEditing;
    maskEditing.SetSingleActiveLayer(firstLayer());
    maskEditing.maskActive = 1;
    ws->BeginTransaction(QStringLiteral("Mask"), QString(), BusyEdit);
    // The rename is there to give the commit a real change. A commit without one adds no history
    // step, and there would be nothing to undo.
    ws->rwGetLayer(ws->rwDocument(), firstLayer(), 1)->SetName(QStringLiteral("masked"));
    // Set before the commit, which writes the active layers into the new state; undo and redo then
    // compare the mask flags of the two states.
    ws->SetActiveLayersForEdit(maskEditing);
    ws->Commit();
    announced.clear();
    ws->Undo();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0] & 0xC5, 0xC5);
    announced.clear();
    ws->Redo();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0] & 0xC5, 0xC5);
    EXPECT_EQ(ws->GetActiveLayers().maskActive, 1);
    announced.clear();
    ws->BeginTransaction(QStringLiteral("Rename"), QString(), BusyEdit);
    ws->rwGetLayer(ws->rwDocument(), firstLayer(), 1)->SetName(QStringLiteral("again"));
    ws->Commit();
    ws->Undo();
    ASSERT_EQ(announced.size(), 2u);
    // Both states around this step have the mask active, so no change of the working channels is
    // due. The comparison is with the whole constant, in case it has more than one bit.
    EXPECT_NE(announced[1] & WorkingChannelsChanged, WorkingChannelsChanged) << "same mask flag: tree only";
}

TEST_F(WorkSpaceFixture, IsolationGroupChangesAreAnnounced)
{
    // The returned id has to be handed back when the group is ended.
    const unsigned id = ws->CreateIsolationGroup(QStringLiteral("Filter"), QString(), "f", UndoRedo::DropStates);
    ASSERT_FALSE(announced.empty());
    EXPECT_TRUE(announced.back() & IsolationGroupChanged);
    ws->BeginTransaction(QStringLiteral("Run"), QString(), BusyEdit);
    paint(firstLayer(), IRect(0, 0, 4, 4), 9);
    // Ending the group abandons the open transaction.
    ws->EndIsolationGroup(id, true);
    EXPECT_FALSE(ws->IsInTransaction());
    EXPECT_EQ(ws->BusyMode(), BusyNone);
    // The paint was never committed, so ending the group gives back the opened document, and the
    // history holds that single entry.
    EXPECT_EQ(ws->Document(), opened);
    EXPECT_TRUE(announced.back() & IsolationGroupChanged);
    EXPECT_EQ(ws->UndoTree().ActiveState().tree->entries.size(), 1u) << "nothing was applied";
}

TEST_F(WorkSpaceFixture, ChangedStatus)
{
    // The document is unchanged and the title is the same, so the call has nothing to report. The
    // later call with an equal title does clear the status, because the document had been painted
    // in between.
    ws->ClearChangedStatus(QStringLiteral("Picture"));
    EXPECT_TRUE(announced.empty()) << "same title, no change";
    ws->ClearChangedStatus(QStringLiteral("Renamed"));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0] & 0x90000, 0x90000);
    ws->BeginTransaction(QStringLiteral("Paint"), QString(), BusyEdit);
    paint(firstLayer(), IRect(0, 0, 4, 4), 9);
    ws->Commit();
    EXPECT_TRUE(ws->IsChangedStatus());
    ws->ClearChangedStatus(QStringLiteral("Renamed"));
    EXPECT_FALSE(ws->IsChangedStatus());
    EXPECT_TRUE(ws->CreateSnapshot(ws->NextSnapshotName(), false));
    // The checkpoint changes no pixel, yet the document counts as changed afterwards.
    EXPECT_TRUE(ws->IsChangedStatus()) << "a checkpoint clears the clean state";
    EXPECT_TRUE(ws->RenameSnapshot(QStringLiteral("Mine")));
}

TEST_F(WorkSpaceFixture, CommitWritesActiveLayersIntoState)
{
    ActiveLayers active;
    active.SetSingleActiveLayer(firstLayer());
    ws->BeginTransaction(QStringLiteral("Paint"), QString(), BusyEdit);
    paint(firstLayer(), IRect(0, 0, 4, 4), 9);
    ws->SetActiveLayersForEdit(active);
    ws->Commit();
    // The commit stored the selection of layers in the document itself, which is why the undo can
    // take the earlier one from the opened state.
    EXPECT_TRUE(ws->Document()->GetActiveLayers() == active);
    ws->Undo();
    EXPECT_TRUE(ws->GetActiveLayers() == opened->GetActiveLayers()) << "undo takes them from the state";
}

TEST_F(WorkSpaceFixture, AccessorsLeaveMissingObjectsAlone)
{
    ws->BeginTransaction(QStringLiteral("Edit"), QString(), BusyEdit);
    Doc& doc = ws->rwDocument();
    EXPECT_FALSE(ws->rwGetLayer(doc, 999, 1));
    EXPECT_FALSE(ws->rwGetSelection(doc, 3, 1));
    EXPECT_FALSE(ws->rwGet<AdjustLayer>(doc, firstLayer(), 1)) << "wrong class";
    EXPECT_EQ(ws->rwRasterLayerPlane(999, 1), nullptr);
    EXPECT_EQ(ws->rwLayerEffect(firstLayer(), 0), nullptr);
    // Opening a transaction and asking for the writable document copy nothing yet, and neither
    // does a lookup that fails: the pointer is still that of the opened document.
    EXPECT_EQ(doc, opened) << "nothing was copied";
    EXPECT_TRUE(ws->rwGetParentGroup(doc, firstLayer(), 1));
    ws->Rollback();
    EXPECT_EQ(ws->Document(), opened);
}

TEST_F(WorkSpaceFixture, SmartRestoreFoldsRepeatedToggle)
{
    const unsigned id = firstLayer();
    // A toggle of the layer's name, remembered by a user tag.
    auto named = [](const Doc& d, unsigned layer, const void* name) {
        return d->GetLayer(layer)->Name() == *static_cast<const QString*>(name) ? 1 : 0;
    };
    const QString original = opened->GetLayer(id)->Name();
    const QString tag = QStringLiteral("1aToggle");
    // An empty tag gives nothing to search for, so the call reports false and the caller would
    // have to make the edit itself.
    EXPECT_FALSE(ws->SmartRestoreDocumentState(QString(), id, &original, named, eWorkSpaceChanges()));
    EXPECT_TRUE(ws->SmartRestoreDocumentState(tag, id, &original, named, eWorkSpaceChanges()))
        << "the wanted state is current";
    // The text after "{UT}" in the title is the tag under which the later calls find this step.
    ws->BeginTransaction(QStringLiteral("Toggle{UT}") + tag, QString(), BusyEdit);
    ws->rwGetLayer(ws->rwDocument(), id, 1)->SetName(QStringLiteral("hidden"));
    ws->Commit();
    const size_t entries = ws->UndoTree().ActiveState().tree->entries.size();
    EXPECT_TRUE(ws->SmartRestoreDocumentState(tag, id, &original, named, eWorkSpaceChanges()));
    EXPECT_EQ(ws->Document(), opened) << "toggling back returns to the earlier state";
    EXPECT_LE(ws->UndoTree().ActiveState().tree->entries.size(), entries) << "no new state";
    // Toggling once more goes forward to the toggled state again.
    const QString hidden = QStringLiteral("hidden");
    EXPECT_TRUE(ws->SmartRestoreDocumentState(tag, id, &hidden, named, eWorkSpaceChanges()));
    EXPECT_EQ(ws->Document()->GetLayer(id)->Name(), hidden);
}

// A long random run: every state ever committed must come back unchanged.
TEST_F(WorkSpaceFixture, RandomEditsUndosAndRedosReturnEveryStateBitForBit)
{
    // The fixed seed and plain remainders repeat the same run in one build, so the step number in
    // a failure message is enough to reach the failure again.
    std::mt19937 rng(1234);
    // Keyed by address, while the value also holds the document. That reference keeps the address
    // from being reused by a later document, which could otherwise pass for an old state.
    std::map<const DocumentData*, std::pair<Doc, QByteArray>> seen;
    auto remember = [&] { seen[ws->Document().get()] = {ws->Document(), digestWs(*ws->Document())}; };
    // A failed assertion leaves only the lambda, so the loop has to ask for fatal failures after
    // calling it.
    auto check = [&](int step) {
        auto it = seen.find(ws->Document().get());
        ASSERT_NE(it, seen.end()) << "step " << step << ": the document is no recorded state";
        ASSERT_EQ(digestWs(*ws->Document()), it->second.second) << "step " << step;
    };
    remember();
    for (int step = 0; step < 400; ++step) {
        // Of ten values 0 to 4 edit, 5 and 6 undo, 7 and 8 redo, and 9 flips.
        const int action = int(rng() % 10);
        if (action < 5) {
            ws->BeginTransaction(QStringLiteral("Edit"), QString(), BusyEdit);
            // The reference points into the document as it was before the edit. That document is a
            // recorded state, so the map keeps it alive when the write accessors put a copy in its
            // place.
            const auto& children = ws->Document()->Root()->Children();
            const unsigned id = children[rng() % children.size()]->Id();
            const int kind = int(rng() % 4);
            if (kind == 0) {
                const int x = int(rng() % 80), y = int(rng() % 64);
                paint(id, IRect(x, y, x + 1 + int(rng() % 16), y + 1 + int(rng() % 16)), uint8_t(rng()));
            } else if (kind == 1) {
                ws->rwGetLayer(ws->rwDocument(), id, -1)->SetName(QStringLiteral("n%1").arg(rng() % 1000));
            } else if (kind == 2 && children.size() < 6) {
                Doc& doc = ws->rwDocument();
                ws->rwGetRoot(doc, -4).ExclusiveData();
                shared_ptr<Layer> layer = makeRasterWs(uint8_t(rng()));
                doc->internalAddLayer(layer, 0, 0, 0);
            } else {
                ws->MetaData_rwGetSection("/STD")->SetValue("Title", QStringLiteral("t%1").arg(rng() % 100));
            }
            // About one edit in eight is rolled back and not recorded; the check after it then
            // demands that the document is again one of the known states.
            if (rng() % 8 == 0) {
                ws->Rollback();
            } else {
                ws->Commit();
                remember();
            }
        } else if (action < 7) {
            ws->Undo();
        } else if (action < 9) {
            ws->Redo();
        } else {
            ws->FlipUndoRedoState();
        }
        check(step);
        if (HasFatalFailure())
            return;
    }
    // Some 200 of the 400 steps are edits and about 175 of them are committed, so 100 is a loose
    // floor that shows the run did not stall.
    EXPECT_GT(seen.size(), 100u);
    // The check in the loop sees just the current state. This pass also covers states that were
    // written to after the run had left them.
    for (const auto& state : seen)
        EXPECT_EQ(digestWs(*state.second.first), state.second.second) << "a recorded state was written to";
}

using WorkSpaceDeathTest = WorkSpaceFixture;

// A suite name ending in DeathTest makes googletest run it ahead of the others. The statement of
// each EXPECT_DEATH runs in a child process, so the parent's workspace survives and serves the
// next check.
TEST_F(WorkSpaceDeathTest, WritesOutsideTransactionEndTheProgram)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    const unsigned id = firstLayer();
    // Matched as a pattern against what the child prints on its error output.
    const char* message = "Attempt change document outside transaction";
    EXPECT_DEATH(ws->rwDocument(), message);
    EXPECT_DEATH(ws->rwRasterLayerPlane(id, -1), message);
    EXPECT_DEATH(ws->MetaData_rwGetSection("/STD"), message);
    EXPECT_DEATH(ws->MetaData_DeleteSection("/STD"), message);
    EXPECT_DEATH(ws->SetMetaData(shared_ptr<MetaData>(new MetaData)), message);
    EXPECT_DEATH(ws->rwLayerCombiner(id), message);
    EXPECT_DEATH(ws->rwLayerMask(id), message);
    EXPECT_DEATH(ws->rwSelectionRaster(1), message);
}

} // namespace
} // namespace Document
} // namespace Nuvel
