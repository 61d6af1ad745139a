// Filters and tools hosted by the workspace: attaching and detaching them
// (with and without an image window, moved between workspaces, a filter
// replacing a tool), the callbacks they hear and in which order, the change
// flags each may hear, their names from class information, the tool
// defaults, pointer input through a window, and a filter's begin, preview,
// apply and cancel against the undo history, bit for bit.
#include "workspace/WorkSpace.h"
#include "workspace/WorkSpaceHosts.h"

#include "imagewindow/tests/TestWindow.h"

#include "document/LayerCombiner.h"
#include "document/MetaData.h"

#include <QCryptographicHash>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Nuvel {
namespace Document {

// Concrete hosts with class information live outside the anonymous
// namespace so that moc sees plain names.
class HostsLogFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Invert Colours{TC}HostsTest")
    Q_CLASSINFO("FilterDescription", "Turns every colour into its opposite")
    Q_CLASSINFO("FilterIcon", ":/icons/invert.png")
public:
    // The log belongs to the test and is only borrowed here, so it has to outlive the host.
    // Several hosts can write into the same vector, which is how the tests see the order of calls
    // across a filter and a tool.
    explicit HostsLogFilter(std::vector<std::string>* log) : log(log) {}
    void OnConnectWorkSpace() override { log->push_back("filter+ws"); }
    void OnDisconnectWorkSpace() override { log->push_back("filter-ws"); }
    void OnConnectImageWindow() override { log->push_back("filter+window"); }
    void OnDisconnectImageWindow() override { log->push_back("filter-window"); }
    // One entry per call, stored unmasked, so a test can tell "not called" (an empty vector) from
    // "called with these flags".
    void OnWorkSpaceChanges(int flags) override { changes.push_back(flags); }
    std::vector<std::string>* log;
    std::vector<int> changes;
};

// The class information holds only the marker "PhotoshopFilter". The name test sets the dynamic
// property PhotoshopFilterName on the object and expects Name() to return that instead of the
// marker.
class HostsPluginFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "PhotoshopFilter")
};

// Connections to the workspace are not logged for the tool, only those to the window. In a mixed
// log a tool therefore shows up as "tool+window" or "tool-window" and nothing else.
class HostsLogTool : public WorkSpaceTool {
    Q_OBJECT
    Q_CLASSINFO("ToolName", "Smudge")
    Q_CLASSINFO("ToolDescription", "Smears paint")
public:
    explicit HostsLogTool(std::vector<std::string>* log) : log(log) {}
    // An empty text stands for "compatible", so this tool raises no objection to any workspace.
    QString IncompatibilityText(const WorkSpace*) const override { return QString(); }
    void UpdateCursor(DataView::eCursorUpdateMode mode) override { cursorModes.push_back(int(mode)); }
    void OnConnectImageWindow() override { log->push_back("tool+window"); }
    void OnDisconnectImageWindow() override { log->push_back("tool-window"); }
    void OnWorkSpaceChanges(int flags) override { changes.push_back(flags); }
    // Backed by a plain field so that a test can flip the answer between two notifications;
    // ChangeFlagsAreMaskedPerHost expects a different flag mask for each answer.
    bool WorkOnlyWithSingleLayer() const override { return singleLayer; }
    void OnMousePress(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button, bool& handled,
        unsigned long, const TabletInfo* tablet) override
    {
        presses.push_back(pos);
        pressButtons.push_back(button);
        // Sticky: once a press has come with tablet data the flag stays true, so one check at the
        // end of a test covers all presses.
        sawTablet = sawTablet || tablet;
        // Set for every press; the window test reads it back as lastHandled, which proves that the
        // reference goes the whole way.
        handled = true;
    }
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool&, unsigned long,
        const TabletInfo*) override
    {
        // The held buttons are tested here, because a move event has no button of its own. Moves
        // without the left button down are not recorded.
        if (buttons & Qt::LeftButton)
            drags.push_back(pos);
    }
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers, bool, bool& handled, unsigned long) override
    {
        keys.push_back(int(key));
        handled = true;
    }
    std::vector<std::string>* log;
    std::vector<int> changes, cursorModes, keys;
    std::vector<IPt> presses, drags;
    std::vector<Qt::MouseButton> pressButtons;
    bool singleLayer = true;
    bool sawTablet = false;
};

namespace test {
// Has no class information and sits in one more namespace, so the name test can check that Name()
// is then empty and that GroupName() keeps only the last part of the qualified class name.
class HostsNamespacedTool : public WorkSpaceTool {
    Q_OBJECT
public:
    QString IncompatibilityText(const WorkSpace*) const override { return QString(); }
    void UpdateCursor(DataView::eCursorUpdateMode) override {}
};
} // namespace test

// A filter that inverts the red channel of one layer: Begin opens the
// transaction, Preview edits, Apply commits, Cancel rolls back.
class HostsInvertFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Invert")
public:
    void Begin() { rwWorkSpace()->BeginTransaction(QStringLiteral("Invert"), QString(), BusyLongEdit); }
    // Needs the transaction opened by Begin. It inverts what is in the plane now, not the opening
    // state, so two previews over the same rectangle cancel out: 50 becomes 205, then 50 again.
    void Preview(unsigned layer, const IRect& rect)
    {
        WorkSpace* ws = rwWorkSpace();
        // The writable plane comes from the workspace, not from a layer pointer kept earlier. The
        // last filter test checks that the document held from before Begin keeps its pixels while
        // this one is edited.
        DataStorage::PixelPlane* plane = ws->rwRasterLayerPlane(layer, -1);
        DataStorage::DataChannel* red = plane->channelReadWrite(DataStorage::chRed);
        // The buffer is packed: its row step is the rectangle's width, and the same step has to go
        // to both getData and setData.
        std::vector<uint8_t> row(size_t(rect.width()) * size_t(rect.height()));
        DataStorage::getData(*red, rect, row.data(), unsigned(rect.width()));
        for (uint8_t& v : row)
            v = uint8_t(255 - v);
        DataStorage::setData(*red, rect, row.data(), unsigned(rect.width()));
        // Follows the write, so that whatever is rebuilt for this rectangle reads the new pixels.
        ws->InvalidateLayer(layer, rect, true);
        ws->SendWorkSpaceChanges(eWorkSpaceChanges(LayerNodesChanged | PreviewUpdate));
    }
    void Apply() { rwWorkSpace()->Commit(); }
    void Cancel() { rwWorkSpace()->Rollback(); }
};

namespace {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataView::testing::TestWindow;
using Doc = shared_ptr<DocumentData>;

// Width and height differ on purpose of the index arithmetic below: a swapped pair would give
// wrong pixels. One channel is 64 * 48 = 3072 bytes.
const ISize kHostsDocSize(64, 48);

ChannelSet rgbaHosts() { return ChannelSet::standardChannels(DataStorage::csRGB, true); }

// Builds two full-size RGBA layers, "Layer 1" and "Layer 2", both with a Normal combiner. Every
// call makes new objects, so tests share no pixels.
Doc makeDocHosts()
{
    Doc doc(new DocumentData);
    doc->SetSize(kHostsDocSize);
    doc->SetChannelSet(rgbaHosts());
    doc->SetChannelType(-1);
    for (int i = 0; i < 2; ++i) {
        RasterLayer* layer = new RasterLayer;
        PlanePtr plane(new PixelPlane(rgbaHosts(), -1, kHostsDocSize, PixelPlane::ProfilePtr()));
        // Gives 50 for the first layer and 110 for the second, so their flat channels differ as
        // well.
        const uint8_t value = uint8_t(50 + 60 * i);
        for (DataStorage::Channel c : rgbaHosts())
            plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, kHostsDocSize.width, kHostsDocSize.height),
                &value);
        // A gradient in red so that an edit of part of it is visible.
        std::vector<uint8_t> red(size_t(kHostsDocSize.width) * size_t(kHostsDocSize.height));
        // Seven is odd, so the values run through all 256 bytes before they repeat: 0, 7, 14 and
        // so on, with pixel 37 wrapping to 3. The second layer starts at 31. No byte equals its
        // own inverse, so an inverted rectangle differs in every pixel.
        for (size_t k = 0; k < red.size(); ++k)
            red[k] = uint8_t((k * 7 + size_t(i) * 31) & 0xFF);
        DataStorage::setData(*plane.data()->channelReadWrite(DataStorage::chRed), IRect(kHostsDocSize), red.data(),
            unsigned(kHostsDocSize.width));
        layer->SetPlane(plane);
        layer->SetBlendChannels(rgbaHosts());
        LayerCombiner* combiner = new LayerCombiner;
        combiner->SetMode(LayerCombiner::Normal);
        layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
        shared_ptr<Layer> l(layer);
        l->SetName(QStringLiteral("Layer %1").arg(i + 1));
        doc->internalAddLayer(l, 0, 0, 0);
    }
    return doc;
}

// A workspace takes its documents as a list of snapshots; this wraps one document, with an empty
// name, into such a list.
snapshots_t snapshotHosts(const Doc& doc)
{
    snapshots_t s;
    s.snapshots.push_back(SnapshotInfo{doc, QString()});
    return s;
}

// Pixels of every raster layer and the layer structure, as one digest.
QByteArray digestHosts(const DocumentData& doc)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Only the root's direct children are visited, which is enough because makeDocHosts creates no
    // groups.
    for (const shared_ptr<Layer>& child : doc.Root()->Children()) {
        // Id and name go in with separators, so a renamed, replaced or reordered layer changes the
        // digest even when the pixels are equal.
        hash.addData(QStringLiteral("%1|%2;").arg(child->Id()).arg(child->Name()).toUtf8());
        if (const RasterLayer* raster = dynamic_cast<const RasterLayer*>(child.get())) {
            const PixelPlane* plane = raster->Plane().get();
            std::vector<uint8_t> data(size_t(kHostsDocSize.width) * size_t(kHostsDocSize.height));
            for (DataStorage::Channel c : rgbaHosts()) {
                DataStorage::getData(*plane->channelReadOnly(c), IRect(kHostsDocSize), data.data(),
                    unsigned(kHostsDocSize.width));
                hash.addData(reinterpret_cast<const char*>(data.data()), int(data.size()));
            }
        }
    }
    return hash.result();
}

// Members are destroyed in reverse order: the window first, then the document reference, the
// workspace and at last the log.
struct HostsFixture : ::testing::Test {
    // First, so that it outlives the workspace: the hosts the workspace
    // still holds when it goes write their disconnection into it.
    std::vector<std::string> log;
    SmartPtr<WorkSpace> ws{new WorkSpace};
    Doc opened = makeDocHosts();
    TestWindow window{ISize(200, 150), kHostsDocSize};

    void SetUp() override { ws->SetDocuments(snapshotHosts(opened), QStringLiteral("Hosts"), true); }
    // The window is declared after the workspace and dies before it, so the workspace has to let
    // go of it here.
    void TearDown() override { ws->SetImageWindow(nullptr); }
    // Looked up by position at each call. The id stays usable across edits, while a layer pointer
    // may belong to an older document state.
    unsigned firstLayer() const { return ws->Document()->Root()->Children().front()->Id(); }
};

// With a window already bound, one SetFilter call makes both connections, workspace first. Removal
// runs the other way round, so the filter still has its workspace when it hears that the window
// goes.
TEST_F(HostsFixture, FilterConnectsToWorkSpaceThenWindow)
{
    ws->SetImageWindow(&window);
    SmartPtr<HostsLogFilter> filter(new HostsLogFilter(&log));
    ws->SetFilter(filter);
    EXPECT_EQ(log, (std::vector<std::string>{"filter+ws", "filter+window"}));
    EXPECT_EQ(window.currentFilter, filter->Proxy());
    EXPECT_EQ(filter->GetWorkSpace(), ws.get());
    EXPECT_EQ(filter->ImageWindow(), &window);
    EXPECT_EQ(ws->Filter().get(), filter.get());

    log.clear();
    ws->SetFilter(filter);
    EXPECT_TRUE(log.empty()) << "the same filter again changes nothing";

    ws->SetFilter(SmartPtr<WorkSpaceFilter>());
    EXPECT_EQ(log, (std::vector<std::string>{"filter-window", "filter-ws"}));
    EXPECT_EQ(window.currentFilter, nullptr);
    EXPECT_EQ(filter->GetWorkSpace(), nullptr);
    EXPECT_EQ(filter->refCount(), 1u) << "the workspace let go of its reference";
}

// The tool has to be gone from window and workspace before the filter hears its first callback.
// The rule works in one direction only: the second half sets a tool while a filter is hosted, and
// both stay.
TEST_F(HostsFixture, FilterReplacesToolBeforeConnecting)
{
    ws->SetImageWindow(&window);
    SmartPtr<HostsLogTool> tool(new HostsLogTool(&log));
    ws->SetTool(tool);
    EXPECT_EQ(window.currentTool, tool->Proxy());
    EXPECT_EQ(tool->GetWorkSpace(), ws.get());
    log.clear();

    SmartPtr<HostsLogFilter> filter(new HostsLogFilter(&log));
    ws->SetFilter(filter);
    EXPECT_EQ(log, (std::vector<std::string>{"tool-window", "filter+ws", "filter+window"}));
    EXPECT_EQ(window.currentTool, nullptr);
    EXPECT_FALSE(ws->Tool());
    EXPECT_EQ(tool->GetWorkSpace(), nullptr);

    // A tool set afterwards leaves the filter in place.
    log.clear();
    ws->SetTool(tool);
    EXPECT_EQ(log, (std::vector<std::string>{"tool+window"}));
    EXPECT_EQ(ws->Filter().get(), filter.get());
    EXPECT_EQ(window.currentFilter, filter->Proxy());
}

TEST_F(HostsFixture, SameToolAgainDoesNothing)
{
    ws->SetImageWindow(&window);
    SmartPtr<HostsLogTool> tool(new HostsLogTool(&log));
    ws->SetTool(tool);
    log.clear();
    ws->SetTool(tool);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(window.currentTool, tool->Proxy());
}

// Giving a host to a second workspace takes it from the first without a call to the old owner. The
// log shows the order: connected to the first, disconnected from it, connected to the second. No
// window is bound, so no window entries appear.
TEST_F(HostsFixture, HostsMoveBetweenWorkSpaces)
{
    SmartPtr<WorkSpace> other(new WorkSpace);
    SmartPtr<HostsLogFilter> filter(new HostsLogFilter(&log));
    SmartPtr<HostsLogTool> tool(new HostsLogTool(&log));
    other->SetFilter(filter);
    ws->SetFilter(filter);
    EXPECT_FALSE(other->Filter());
    EXPECT_EQ(filter->GetWorkSpace(), ws.get());
    EXPECT_EQ(log, (std::vector<std::string>{"filter+ws", "filter-ws", "filter+ws"}));

    other->SetTool(tool);
    ws->SetTool(tool);
    EXPECT_FALSE(other->Tool());
    EXPECT_EQ(tool->GetWorkSpace(), ws.get());
    EXPECT_EQ(ws->Tool().get(), tool.get());
}

TEST_F(HostsFixture, WithoutWindowHostsWaitForOne)
{
    SmartPtr<HostsLogFilter> filter(new HostsLogFilter(&log));
    ws->SetFilter(filter);
    EXPECT_EQ(log, (std::vector<std::string>{"filter+ws"})) << "no window yet, no window callbacks";
    EXPECT_EQ(filter->ImageWindow(), nullptr);

    // Binding a window late connects the filter that is already held; "filter+ws" is not sent a
    // second time.
    ws->SetImageWindow(&window);
    EXPECT_EQ(log, (std::vector<std::string>{"filter+ws", "filter+window"}));
    EXPECT_EQ(window.currentFilter, filter->Proxy());

    ws->SetImageWindow(nullptr);
    EXPECT_EQ(window.currentFilter, nullptr);
    EXPECT_EQ(filter->GetWorkSpace(), ws.get()) << "unbinding the window keeps the host";

    // The same for a tool, handed over explicitly.
    SmartPtr<HostsLogTool> tool(new HostsLogTool(&log));
    // This workspace never gets a window, so the tool reaches the window only through the static
    // call below, without the workspace's own binding.
    SmartPtr<WorkSpace> plain(new WorkSpace);
    plain->SetTool(tool);
    EXPECT_EQ(tool->ImageWindow(), nullptr);
    WorkSpace::SetToolToImageWindow(tool.get(), &window);
    EXPECT_EQ(window.currentTool, tool->Proxy());
    // A null tool clears the window's slot.
    WorkSpace::SetToolToImageWindow(nullptr, &window);
    EXPECT_EQ(window.currentTool, nullptr);
}

// The inner block holds the only reference to the temporary workspace, so the closing brace
// destroys it while filter and window live on. Both must then be free of pointers into it, and the
// remaining reference to the filter is the test's own.
TEST_F(HostsFixture, DestroyedWorkSpaceReleasesItsHosts)
{
    SmartPtr<HostsLogFilter> filter(new HostsLogFilter(&log));
    {
        SmartPtr<WorkSpace> temporary(new WorkSpace);
        temporary->SetImageWindow(&window);
        temporary->SetFilter(filter);
        // Checked while the workspace is alive, so that the null after the block shows a real
        // release and not a guide tool that was never set.
        EXPECT_EQ(window.GetAssistant()->GetGuideTool(), static_cast<void*>(temporary->GetGuideTool()));
    }
    EXPECT_EQ(filter->GetWorkSpace(), nullptr);
    EXPECT_EQ(window.currentFilter, nullptr);
    EXPECT_EQ(window.GetAssistant()->GetGuideTool(), nullptr);
    EXPECT_EQ(filter->refCount(), 1u);
}

// An empty text means the filter may run. The transaction is rolled back and the text asked for
// again, to show that the answer follows the current state.
TEST_F(HostsFixture, IncompatibilityTexts)
{
    SmartPtr<HostsLogFilter> filter(new HostsLogFilter(&log));
    EXPECT_EQ(filter->IncompatibilityText(nullptr), QStringLiteral("Work Space not defined"));
    EXPECT_EQ(filter->IncompatibilityText(ws.get()), QString());
    ws->BeginTransaction(QStringLiteral("Edit"), QString(), BusyEdit);
    EXPECT_EQ(filter->IncompatibilityText(ws.get()), QStringLiteral("Work Space in transaction"));
    ws->Rollback();
    EXPECT_EQ(filter->IncompatibilityText(ws.get()), QString());
}

TEST(WorkSpaceHostNames, FromClassInformation)
{
    std::vector<std::string> log;
    // On the stack and never handed to a workspace, since reference counting plays no part in
    // reading names.
    HostsLogFilter filter(&log);
    // Only the part before "{TC}" is the name; the rest, "HostsTest", does not appear in it.
    EXPECT_EQ(filter.Name(), QStringLiteral("Invert Colours"));
    EXPECT_EQ(filter.Description(), QStringLiteral("Turns every colour into its opposite"));
    EXPECT_EQ(filter.IconName(), QStringLiteral(":/icons/invert.png"));
    EXPECT_EQ(filter.GroupName(), QStringLiteral("HostsLogFilter"));

    HostsPluginFilter plugin;
    // A dynamic property on this one object, so two filters of the same class can carry different
    // names.
    plugin.setProperty("PhotoshopFilterName", QStringLiteral("Plug-in Sharpen"));
    EXPECT_EQ(plugin.Name(), QStringLiteral("Plug-in Sharpen"));
    EXPECT_EQ(plugin.IconName(), QString());
    EXPECT_EQ(plugin.Description(), QString());

    HostsLogTool tool(&log);
    EXPECT_EQ(tool.Name(), QStringLiteral("Smudge"));
    EXPECT_EQ(tool.Description(), QStringLiteral("Smears paint"));
    EXPECT_EQ(tool.GroupName(), QStringLiteral("HostsLogTool"));

    test::HostsNamespacedTool named;
    EXPECT_EQ(named.GroupName(), QStringLiteral("HostsNamespacedTool")) << "namespaces are cut off";
    EXPECT_EQ(named.Name(), QString());
}

TEST_F(HostsFixture, ToolDefaultsSnapAndCursor)
{
    ws->SetImageWindow(&window);
    SmartPtr<HostsLogTool> tool(new HostsLogTool(&log));
    ws->SetTool(tool);
    DataView::AbstractTool* proxy = tool->Proxy();
    // 0x2F is 0x20 + 0x08 + 0x04 + 0x02 + 0x01: five bits for the five snap targets in the
    // message, with 0x10 left clear.
    EXPECT_EQ(int(proxy->GetSnapMode()), 0x2F) << "image, grid, selection, guides and layers";
    EXPECT_EQ(proxy->SupportedViewports(), 1);
    EXPECT_FALSE(proxy->CanInternalToolInDragging());
    proxy->OnEnterEvent(DataView::AbstractTool::IPt(3, 4));
    proxy->OnLeaveEvent(DataView::AbstractTool::IPt(3, 4));
    // The recorded cursor update modes as numbers: entering gives 0, leaving gives 2, in the order
    // of the two calls above.
    EXPECT_EQ(tool->cursorModes, (std::vector<int>{0, 2}));
    // The qualified call skips virtual dispatch and asks the base class itself, so the tool's
    // default is compared with the base answer rather than with a fixed value.
    EXPECT_EQ(tool->CanSnap(), proxy->AbstractTool::CanSnap());
}

TEST_F(HostsFixture, PointerAndKeysReachTheToolThroughTheWindow)
{
    ws->SetImageWindow(&window);
    SmartPtr<HostsLogTool> tool(new HostsLogTool(&log));
    ws->SetTool(tool);
    window.show();
    QWidget* view = window.master->widget;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    EXPECT_TRUE(window.lastHandled) << "the tool's handled flag came back to the window";
    // Built by hand to set both button arguments: NoButton as the cause of the event and
    // LeftButton as held, which is what OnMouseMove of the tool tests.
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 33), QPointF(view->mapToGlobal(QPoint(25, 33))), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(25, 33));
    QTest::keyClick(view, Qt::Key_X);
    // The size checks are ASSERTs because the lines after them index the vectors; going on with an
    // empty one would read past its end.
    ASSERT_EQ(tool->presses.size(), 1u);
    EXPECT_EQ(tool->presses[0], DataView::AbstractTool::IPt(20, 30));
    EXPECT_EQ(tool->pressButtons[0], Qt::LeftButton);
    ASSERT_EQ(tool->drags.size(), 1u);
    EXPECT_EQ(tool->drags[0], DataView::AbstractTool::IPt(25, 33));
    EXPECT_FALSE(tool->sawTablet);
    EXPECT_EQ(tool->keys, (std::vector<int>{Qt::Key_X}));
}

TEST_F(HostsFixture, ChangeFlagsAreMaskedPerHost)
{
    SmartPtr<HostsLogTool> tool(new HostsLogTool(&log));
    SmartPtr<HostsLogFilter> filter(new HostsLogFilter(&log));
    ws->SetFilter(filter);
    ws->SetTool(tool);
    // All of the lowest 22 bits, so what arrives at a host is exactly its mask.
    const int all = 0x3FFFFF;

    // Without a window both hear only isolation-group changes.
    ws->SendWorkSpaceChanges(eWorkSpaceChanges(all));
    ASSERT_EQ(tool->changes.size(), 1u);
    ASSERT_EQ(filter->changes.size(), 1u);
    EXPECT_EQ(tool->changes[0], 0x8000);
    EXPECT_EQ(filter->changes[0], 0x8000);

    struct Case {
        bool singleLayer;
        int toolMask;
    };
    // The two tool masks differ by 0x920, that is 0x800, 0x100 and 0x20: flags a tool hears only
    // when it is not limited to a single layer.
    for (const Case c : {Case{true, 0x20B6D4}, Case{false, 0x20BFF4}}) {
        ws->SetImageWindow(&window);
        WorkSpace::SetFilterToImageWindow(filter.get(), &window); // the window now knows both
        WorkSpace::SetToolToImageWindow(tool.get(), &window);
        tool->singleLayer = c.singleLayer;
        tool->changes.clear();
        filter->changes.clear();
        ws->SendWorkSpaceChanges(eWorkSpaceChanges(all));
        ASSERT_EQ(tool->changes.size(), 1u);
        EXPECT_EQ(tool->changes[0], all & c.toolMask) << c.singleLayer;
        ASSERT_EQ(filter->changes.size(), 1u);
        // The filter's mask has just the three bits 0x200000, 0x8000 and 0x10, and does not depend
        // on the tool's answer.
        EXPECT_EQ(filter->changes[0], all & 0x208010);

        // Flags outside a host's mask do not call it at all.
        tool->changes.clear();
        filter->changes.clear();
        ws->SendWorkSpaceChanges(eWorkSpaceChanges(DeliverNow) | LayerTreeChanged);
        EXPECT_EQ(filter->changes.size(), 0u);
        // Unbinds the window so that the second case starts from the same state as the first.
        ws->SetImageWindow(nullptr);
    }
}

TEST_F(HostsFixture, FilterPreviewApplyAndCancelLeaveTheRightStates)
{
    ws->SetImageWindow(&window);
    SmartPtr<HostsInvertFilter> filter(new HostsInvertFilter);
    ws->SetFilter(filter);
    const QByteArray before = digestHosts(*ws->Document());
    // Holds a reference to the opening state, so that it can be compared by pointer and by pixels
    // after the workspace has moved on to another document object.
    const Doc beforeDoc = ws->Document();
    const int statesBefore = int(ws->UndoTree().ActiveState().tree->entries.size());
    // Left, top, right, bottom, with right and bottom outside: 32 * 26 = 832 pixels of the 3072.
    const IRect rect(8, 4, 40, 30);

    // Cancel: the document object itself comes back, nothing is recorded.
    filter->Begin();
    filter->Preview(firstLayer(), rect);
    EXPECT_NE(digestHosts(*ws->Document()), before);
    EXPECT_EQ(digestHosts(*beforeDoc), before) << "the preview never touches the opening state";
    filter->Cancel();
    EXPECT_EQ(ws->Document(), beforeDoc);
    EXPECT_EQ(digestHosts(*ws->Document()), before);
    EXPECT_EQ(int(ws->UndoTree().ActiveState().tree->entries.size()), statesBefore);
    EXPECT_FALSE(ws->IsInTransaction());

    // Apply: one new state; undo gives the opening state back bit for bit.
    filter->Begin();
    // The same rectangle again: Cancel dropped the first preview, so this one inverts the opening
    // pixels and not inverted ones.
    filter->Preview(firstLayer(), rect);
    filter->Apply();
    const QByteArray applied = digestHosts(*ws->Document());
    EXPECT_NE(applied, before);
    EXPECT_EQ(int(ws->UndoTree().ActiveState().tree->entries.size()), statesBefore + 1);
    // Only the edited rectangle changed, and it is exactly inverted.
    const RasterLayer* now = ws->Get<RasterLayer>(firstLayer()).get();
    const RasterLayer* was = dynamic_cast<const RasterLayer*>(beforeDoc->GetLayer(firstLayer()).get());
    std::vector<uint8_t> a(size_t(kHostsDocSize.width) * size_t(kHostsDocSize.height)), b(a.size());
    DataStorage::getData(*now->Plane()->channelReadOnly(DataStorage::chRed), IRect(kHostsDocSize), a.data(),
        unsigned(kHostsDocSize.width));
    DataStorage::getData(*was->Plane()->channelReadOnly(DataStorage::chRed), IRect(kHostsDocSize), b.data(),
        unsigned(kHostsDocSize.width));
    // Mismatches are counted and checked once, so a failure prints one number instead of up to
    // 3072 messages.
    int wrong = 0;
    for (int y = 0; y < kHostsDocSize.height; ++y)
        for (int x = 0; x < kHostsDocSize.width; ++x) {
            const size_t k = size_t(y) * size_t(kHostsDocSize.width) + size_t(x);
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            // 255 - b[k] is an int; the cast brings it back to the byte type of the other branch.
            wrong += a[k] != (inside ? uint8_t(255 - b[k]) : b[k]);
        }
    EXPECT_EQ(wrong, 0);

    ws->Undo();
    EXPECT_EQ(digestHosts(*ws->Document()), before);
    ws->Redo();
    EXPECT_EQ(digestHosts(*ws->Document()), applied);
}

// A hosted filter's request to be removed reaches the owner from the event
// loop, once, and only while a filter is hosted.
TEST_F(HostsFixture, FilterRemoveRequestIsAnnouncedLaterAndOnlyWithAFilter)
{
    std::vector<int> announced;
    QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [&announced](int flags) { announced.push_back(flags); });
    auto removeRequests = [&announced] {
        // Counts only this flag, because setting or removing a filter may announce other changes
        // in the same list.
        return std::count(announced.begin(), announced.end(), int(FilterRemoveRequest));
    };

    ws->RequestRemove_NIG_Filter();
    QCoreApplication::processEvents();
    EXPECT_EQ(removeRequests(), 0) << "no filter, no request";

    SmartPtr<WorkSpaceFilter> filter(new HostsLogFilter(&log));
    ws->SetFilter(filter);
    // Drops what SetFilter itself announced, so the exact comparison below sees the request alone.
    announced.clear();
    ws->RequestRemove_NIG_Filter();
    EXPECT_TRUE(announced.empty()) << "never inside the filter's own call";
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, std::vector<int>{int(FilterRemoveRequest)});
    EXPECT_EQ(int(FilterRemoveRequest), 0x20000);

    // Removed before the event loop ran: the request is dropped.
    announced.clear();
    ws->RequestRemove_NIG_Filter();
    ws->SetFilter(SmartPtr<WorkSpaceFilter>());
    // Clears again after the filter is gone: from here on only a request left over in the event
    // loop could add an entry.
    announced.clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(removeRequests(), 0);
}

} // namespace
} // namespace Document
} // namespace Nuvel

#include "WorkSpaceHostsTest.moc"
