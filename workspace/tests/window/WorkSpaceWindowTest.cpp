// Commands through a workspace bound to a real image window: after each
// command, its undo and its redo, the window's master viewport is read back
// and must show the document state (pixels under probe points), the
// selection outline, the edited mask and the window's guides and snap
// rectangles; binding and unbinding keep the viewport's own colours; the
// paste centre follows the visible area; the clipboard goes through the X11
// clipboard.
#include "base/tests/Settle.h"
#include "workspace/ClipboardData.h"
#include "workspace/LayerTransformTool.h"
#include "workspace/UserCommands.h"
#include "workspace/WorkSpace.h"

#include "document/ArtisticLayer.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/TextLayer.h"
#include "document/scene/SceneGraph.h"
#include "gpu/FastViewport.h"
#include "imagewindow/Assistant.h"
#include "imagewindow/ImageWindowWidget.h"
#include "imagewindow/MultiViewport.h"
#include "imagewindow/NavigatorPanel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using Doc = shared_ptr<DocumentData>;
using UC = UserCommands;

// At the fixture's zoom of 2 the canvas takes 128 x 96 viewport pixels and fits into the 320 x 240
// window, so the probes can be read without scrolling.
const ISize kWinDoc(64, 48);
const QRgb kRed = qRgb(200, 30, 40);
const QRgb kBlue = qRgb(10, 20, 220);

ChannelSet rgbaWin()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

ChannelSet oneWin(Channel c)
{
    ChannelSet s;
    s.add(c);
    return s;
}

// The plane is only as large as the area, and the offset puts it in place: (10, 20)-(42, 44)
// becomes a 32 x 24 plane at (10, 20).
shared_ptr<Layer> rasterWin(const QString& name, const IRect& area, QRgb colour)
{
    RasterLayer* layer = new RasterLayer;
    const ISize size(area.width(), area.height());
    PlanePtr plane(new PixelPlane(rgbaWin(), -1, size, PixelPlane::ProfilePtr()));
    // The loop below takes these in turn, so their order must match the order in which the channel
    // set is walked: red, green, blue, alpha.
    const uint8_t values[4] = {uint8_t(qRed(colour)), uint8_t(qGreen(colour)), uint8_t(qBlue(colour)), 255};
    int i = 0;
    for (Channel c : rgbaWin())
        plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, size.width, size.height), &values[i++]);
    layer->SetPlane(plane);
    layer->SetOffset(area.topLeft());
    layer->SetBlendChannels(rgbaWin());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->SetName(name);
    return shared_ptr<Layer>(layer);
}

// Each colour component may be off by the tolerance on its own, which leaves room for rounding on
// the way through the GPU. Alpha is not compared.
bool closeWin(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string hexWin(QRgb c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
    return buf;
}

// Closes every message box that comes up and records its text.
struct MessageCatcherWin {
    QStringList texts;
    QTimer timer;
    MessageCatcherWin()
    {
        // A modal message box runs its own event loop and would hold up the test for good. The
        // timer keeps firing inside that loop and closes the box. An instance therefore has to
        // exist before the command that may bring the box up.
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Other modal windows and an idle application are passed over.
            if (QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start();
    }
};

// A shown image window at zoom 2 bound to a workspace whose document has a
// red layer A over (10, 20)-(42, 44), a blue background B over the whole
// 64 x 48 canvas and a selection S over (8, 4)-(24, 28), not active.
struct WindowBound : ::testing::Test {
    // Declared ahead of the workspace, so the workspace is destroyed first and the window outlives
    // it.
    std::unique_ptr<DataView::ImageWindowWidget> window;
    SmartPtr<WorkSpace> ws{new WorkSpace};
    Doc transformHandle;
    // Ids of layer A, layer B and selection S, valid once SetUp has added them; tests pass 0 for
    // no selection.
    unsigned a = 0, b = 0, s = 0;

    // The order counts: the window must be exposed before its framebuffer is read, the document is
    // loaded and layer A made active before the window is bound, and the view is set last, so each
    // test begins with the same settled picture.
    void SetUp() override
    {
        window.reset(new DataView::ImageWindowWidget);
        window->resize(320, 240);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Doc doc(new DocumentData);
        doc->SetSize(kWinDoc);
        doc->SetChannelSet(rgbaWin());
        doc->SetChannelType(-1);
        shared_ptr<Layer> la = rasterWin(QStringLiteral("Layer 1"), IRect(10, 20, 42, 44), kRed);
        shared_ptr<Layer> lb = rasterWin(QStringLiteral("Background"), IRect(0, 0, 64, 48), kBlue);
        a = doc->internalAddLayer(la, 0, 0, imAfter);
        // Placed after A, which means below it, so A covers its part of the background.
        b = doc->internalAddLayer(lb, 0, a, imAfter);
        shared_ptr<Selection> sel(new Selection);
        sel->SetName(QStringLiteral("Selection 1"));
        ChannelPtr raster(new DataChannel(kWinDoc, -1));
        const uint8_t zero = 0, full = 255;
        // The raster is cleared over the whole canvas first, so that what lies outside the 16 x 24
        // block is certainly unselected.
        raster.data()->fillRect(IRect(0, 0, kWinDoc.width, kWinDoc.height), &zero);
        raster.data()->fillRect(IRect(8, 4, 24, 28), &full);
        sel->SetRaster(raster);
        s = doc->AddSelection(sel, 0, imAfter);
        snapshots_t list;
        list.snapshots.push_back(SnapshotInfo{doc, QString()});
        ws->SetDocuments(list, QStringLiteral("Window"), true);
        ActiveLayers active;
        active.SetSingleActiveLayer(a);
        ws->SetActiveLayersForEdit(active);
        ws->SetImageWindow(window.get());
        viewport()->View().SetImagePivotZoom(DPoint(32, 24), 2, false);
        settle();
    }
    // The workspace lets go of the window while both still exist. The clipboard is shared by the
    // tests of the process, so what a test copied must not reach the next one.
    void TearDown() override
    {
        ws->SetImageWindow(nullptr);
        QGuiApplication::clipboard()->clear();
    }
    GPU::FastViewport* viewport() const { return window->MasterViewport(); }
    // The event loop until the scene graph has composed the current state.
    void settle()
    {
        QElapsedTimer t;
        t.start();
        // State 4 means that the scene graph is validated. After three seconds the loop gives up
        // without a message, and the pixel checks that follow report the trouble.
        do {
            QCoreApplication::processEvents();
            ws->SceneGraph()->Validate(false);
            CorvantaTest::settle(5);
        } while (ws->SceneGraph()->state != 4 && t.elapsed() < 3000);
        // Handles what the last validation put into the queue.
        QCoreApplication::processEvents();
    }
    // Four grabs in a row, of which the last is kept, so a picture that takes several draws to
    // complete is caught. The conversion drops alpha, so two frames can be compared as whole
    // images.
    QImage frame()
    {
        settle();
        QImage f;
        for (int i = 0; i < 4; ++i)
            f = viewport()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        // WORKSPACE_WINDOW_SHOTS=dir keeps every frame read, for looking at.
        const QString dir = qEnvironmentVariable("WORKSPACE_WINDOW_SHOTS");
        if (!dir.isEmpty()) {
            // The counter runs on through all tests of the process, so the file names do not
            // collide. The slash that a parameterised test has in its name would otherwise be
            // taken for a folder.
            static int n = 0;
            const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
            QString name = QString::fromLatin1(t ? t->name() : "frame").replace(QLatin1Char('/'), QLatin1Char('_'));
            f.save(QStringLiteral("%1/%2-%3.png").arg(dir, name).arg(++n));
        }
        return f;
    }
    // What the window shows at the centre of a document pixel.
    QRgb shown(const QImage& f, int x, int y) const
    {
        const DPoint v = viewport()->View().Image2Viewport(DPoint(x + 0.5, y + 0.5));
        return f.pixel(int(std::floor(v.x)), int(std::floor(v.y)));
    }
    // Prepares what a command acts on. The layers and the selection are set directly, the working
    // channels inside a transaction whose commit delivers the change.
    void work(const ChannelSet& channels, std::vector<unsigned> active, unsigned selection)
    {
        ActiveLayers al;
        al.layers = active;
        ws->SetActiveLayersForEdit(al);
        ws->SetActiveSelection(selection);
        ws->BeginTransaction(QStringLiteral("Work"), QString(), BusyEdit);
        ws->SetWorkingChannels(channels);
        ws->Commit();
    }
};

// Position in document pixels, not viewport pixels, so the table does not depend on zoom or window
// size.
struct Probe {
    int x, y;
    QRgb want;
};

// One row of the command table. Whatever prepare does is finished before the starting state is
// noted, so the undo has to take back just what run did.
struct WindowCase {
    const char* name;
    // May be empty, in which case the command runs on the fixture's document as it is.
    std::function<void(WindowBound&)> prepare;
    std::function<void(WindowBound&)> run;
    std::vector<Probe> before; // shown before the command (and after its undo)
    std::vector<Probe> after;  // shown after the command (and after its redo)
};

// The probes share one frame, so they describe the same moment and the window is read only once.
void expectShownWin(WindowBound& f, const std::vector<Probe>& probes, const char* when)
{
    const QImage img = f.frame();
    for (const Probe& p : probes) {
        const QRgb got = f.shown(img, p.x, p.y);
        EXPECT_TRUE(closeWin(got, p.want)) << when << " at " << p.x << "," << p.y << ": " << hexWin(got) << " want "
                                           << hexWin(p.want);
    }
}

// Each component is 255 minus the original: blue (10, 20, 220) turns into (245, 235, 35) and red
// (200, 30, 40) into (55, 225, 215).
const QRgb kInvBlue = qRgb(245, 235, 35);
const QRgb kInvRed = qRgb(55, 225, 215);
const QRgb kGreen = qRgb(30, 160, 40);
const QRgb kYellow = qRgb(240, 200, 20);

// An artistic layer whose background (green) is drawn over the left part
// of the canvas, x < 30; the rest of it is clear.
shared_ptr<Layer> artisticWin()
{
    ArtisticLayer* layer = new ArtisticLayer;
    shared_ptr<Layer> out(layer);
    // The holder is filled completely before the layer receives it. The flags, colour and opacity
    // have to be set before the raster update, which draws with them.
    ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder);
    ArtisticLayer::sDataHolder& h = *holder.data();
    h.raster = PixelPlane(rgbaWin(), -1, kWinDoc, PixelPlane::ProfilePtr());
    h.flags = ArtisticLayer::BackgroundOn;
    h.transition = 1.f;
    h.color1 = DataStorage::ColorExchange(QColor(kGreen));
    h.backgroundOpacity = 1.f;
    // Only this rectangle is drawn. The clear part to its right is what lets the probe at (36, 30)
    // see layer A below.
    h.UpdateRasterPlane(IRect(0, 0, 30, kWinDoc.height));
    layer->SetDataHolder(holder);
    layer->SetBlendChannels(rgbaWin());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->SetName(QStringLiteral("Paint"));
    return out;
}

// A text layer at (30, 2): one yellow full block of the bundled font.
shared_ptr<Layer> textWin()
{
    TextLayer* layer = new TextLayer;
    shared_ptr<Layer> out(layer);
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder);
    TextLayer::sDataHolder& h = *holder.data();
    h.SetDPI(::Nuvel::Detail::PointT<double>(72, 72));
    // A full block gives a solid area, so the probes do not depend on the shape of a letter.
    h.text->setHtml(QStringLiteral("<p style=\"font-size:28px; color:#f0c814\">\u2588</p>"));
    h.UpdateAntialias();
    // The text is drawn into the holder's raster here, after the resolution, the content and the
    // antialiasing have been set, and before the layer takes the holder.
    h.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), kWinDoc, QAbstractTextDocumentLayout::PaintContext());
    layer->SetDataHolder(holder);
    layer->SetOffset(IPoint(30, 2));
    layer->SetBlendChannels(rgbaWin());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->SetName(QStringLiteral("Text"));
    return out;
}

// Puts layer right above A, active, as one history step.
void addAboveAWin(WindowBound& f, shared_ptr<Layer> layer)
{
    // Before A in the list means on top of it. The add returns 0 on failure, and that assertion
    // would leave the helper with its transaction still open.
    f.ws->BeginTransaction(QStringLiteral("Add"), QString(), BusyEdit);
    ASSERT_NE(f.ws->internalAddLayer(layer, true, 0, f.a, imBefore), 0u);
    f.ws->Commit();
}

// Rasterises the active layer, which must then be a raster layer.
void rasterizeActiveWin(WindowBound& f)
{
    ASSERT_EQ(f.ws->GetActiveLayers().layers.size(), 1u);
    const unsigned id = f.ws->GetActiveLayers().layers[0];
    ASSERT_TRUE(f.ws->Document()->GetLayer(id));
    // Makes sure that the test starts from another layer type; a layer that was raster already
    // would pass without any work done.
    EXPECT_NE(f.ws->Document()->GetLayer(id)->LayerType(), ltRaster);
    UC::RasterizeLayer(f.ws.get(), f.ws->GetActiveLayers(), QString());
    // The layer is looked up again under the same id, since rasterising replaces the object in the
    // document but must keep its id.
    ASSERT_TRUE(f.ws->Document()->GetLayer(id));
    EXPECT_EQ(f.ws->Document()->GetLayer(id)->LayerType(), ltRaster);
}

std::vector<WindowCase> windowCases()
{
    using F = WindowBound;
    // Three probes tell the areas apart. (20, 30) lies in A but below the end of S at y = 28, (50,
    // 10) shows the background alone, and (12, 22) lies in both A and S.
    auto inA = [](QRgb c) { return Probe{20, 30, c}; };
    auto onlyB = [](QRgb c) { return Probe{50, 10, c}; };
    auto aInS = [](QRgb c) { return Probe{12, 22, c}; };
    return {
        {"HideLayer", nullptr,
            [](F& f) { UC::SetLayersCommonVisible(f.ws.get(), f.ws->GetActiveLayers(), false, QString()); },
            {inA(kRed), onlyB(kBlue)}, {inA(kBlue), onlyB(kBlue)}},
        {"DeleteLayer", nullptr,
            [](F& f) { UC::Delete(f.ws.get(), f.ws->GetActiveLayers(), true, UC::DeleteLayers); },
            {inA(kRed)}, {inA(kBlue), onlyB(kBlue)}},
        {"SendToBack", nullptr,
            [](F& f) { UC::ArrangeLayers(f.ws.get(), f.ws->GetActiveLayers(), UC::SendToBack); },
            {inA(kRed)}, {inA(kBlue), onlyB(kBlue)}},
        {"MergeVisible", nullptr,
            [](F& f) {
                // Both layers must be active for the merge. The picture stays the same, so it is
                // the test's check for a changed document that shows the command did something.
                ActiveLayers all;
                all.layers = {f.a, f.b};
                f.ws->SetActiveLayersForEdit(all);
                UC::MergeLayer(f.ws.get(), all, UC::MergeVisible);
            },
            {inA(kRed), onlyB(kBlue)}, {inA(kRed), onlyB(kBlue)}},
        {"InvertAdjustmentLayer", nullptr,
            [](F& f) { UC::CreateAdjustLayer(f.ws.get(), 5, imBefore); },
            {inA(kRed), onlyB(kBlue)}, {inA(kInvRed), onlyB(kInvBlue)}},
        {"RasterizeInvertAdjustmentLayer", [](F& f) { UC::CreateAdjustLayer(f.ws.get(), 5, imBefore); },
            [](F& f) { UC::RasterizeLayer(f.ws.get(), f.ws->GetActiveLayers(), QString()); },
            {inA(kInvRed), onlyB(kInvBlue)}, {inA(kRed), onlyB(kBlue)}},
        // Rasterising keeps the picture: the layer must not go missing.
        {"RasterizeArtisticLayer", [](F& f) { addAboveAWin(f, artisticWin()); }, rasterizeActiveWin,
            {Probe{5, 5, kGreen}, inA(kGreen), Probe{36, 30, kRed}, onlyB(kBlue)},
            {Probe{5, 5, kGreen}, inA(kGreen), Probe{36, 30, kRed}, onlyB(kBlue)}},
        {"RasterizeTextLayer", [](F& f) { addAboveAWin(f, textWin()); }, rasterizeActiveWin,
            // The block covers about (33, 5)-(54, 37).
            {Probe{40, 20, kYellow}, Probe{50, 10, kYellow}, Probe{30, 10, kBlue}, Probe{40, 40, kRed},
                Probe{58, 40, kBlue}},
            {Probe{40, 20, kYellow}, Probe{50, 10, kYellow}, Probe{30, 10, kBlue}, Probe{40, 40, kRed},
                Probe{58, 40, kBlue}}},
        {"MaskFromSelection", [](F& f) { f.work(rgbaWin(), {f.a}, f.s); },
            [](F& f) { UC::CreateLayerMask(f.ws.get(), true, false, false); },
            {inA(kRed), aInS(kRed)}, {inA(kBlue), aInS(kRed)}},
        {"ApplyHidingMask",
            [](F& f) {
                // The selected part of A is hidden before the case begins, hence blue at the
                // selected probe both before and after. Applying the mask must not alter the
                // picture.
                f.work(rgbaWin(), {f.a}, f.s);
                UC::CreateLayerMask(f.ws.get(), true, true, false);
            },
            [](F& f) { UC::ApplyLayerMask(f.ws.get(), f.ws->GetActiveLayers()); },
            {inA(kRed), aInS(kBlue)}, {inA(kRed), aInS(kBlue)}},
        {"ClearSelectedArea", [](F& f) { f.work(rgbaWin(), {f.a}, f.s); },
            [](F& f) { UC::ClearAtSelection(f.ws.get(), QString()); },
            {inA(kRed), aInS(kRed)}, {inA(kRed), aInS(kBlue)}},
        {"ClearAlphaChannel", [](F& f) { f.work(rgbaWin(), {f.a}, 0); },
            [](F& f) { UC::ClearChannels(f.ws.get(), oneWin(DataStorage::chAlpha), false, QString()); },
            {inA(kRed)}, {inA(kBlue), onlyB(kBlue)}},
        {"NewLayerByCutMovesNothingVisible", [](F& f) { f.work(rgbaWin(), {f.a}, f.s); },
            [](F& f) { UC::NewLayerByCut(f.ws.get()); },
            {inA(kRed), aInS(kRed)}, {inA(kRed), aInS(kRed)}},
        {"FreeTransformMove", nullptr,
            [](F& f) {
                LayerTransformTool tool(f.ws.get(), f.transformHandle);
                ASSERT_TRUE(tool.Start(f.a, f.window.get()));
                XFormUtils::sXFromLParam move;
                move.mode = XFormUtils::XF_Move;
                // A moves from (10, 20)-(42, 44) to (0, 0)-(32, 24). The probe (31, 23) is its new
                // last pixel, and (20, 30) is uncovered.
                move.value = XFormUtils::DPt(-10, -20);
                tool.RunCommand(move, true);
                tool.Finish(true);
            },
            {Probe{5, 5, kBlue}, inA(kRed)}, {Probe{5, 5, kRed}, Probe{31, 23, kRed}, inA(kBlue)}},
        {"FreeTransformHalfSize", nullptr,
            [](F& f) {
                LayerTransformTool tool(f.ws.get(), f.transformHandle);
                ASSERT_TRUE(tool.Start(f.a, f.window.get()));
                XFormUtils::sXFromLParam scale;
                scale.mode = XFormUtils::XF_Scale;
                // Half of 32 x 24 is 16 x 12. The probes (19, 27) and (32, 36) sit just inside the
                // new corners, while (16, 32) lies just left of the new edge.
                scale.value = XFormUtils::DPt(0.5, 0.5);
                tool.RunCommand(scale, true);
                tool.Finish(true);
            },
            // About the layer's centre (26, 32): (18, 26)-(34, 38) stays red.
            {inA(kRed), Probe{12, 22, kRed}, Probe{40, 42, kRed}},
            {Probe{19, 27, kRed}, Probe{32, 36, kRed}, Probe{26, 32, kRed}, Probe{12, 22, kBlue},
                Probe{40, 42, kBlue}, Probe{16, 32, kBlue}}},
        {"DuplicateMovedLayer", nullptr,
            [](F& f) {
                // The copy lands on (0, 0)-(32, 24) and the original stays, so (20, 30) keeps its
                // red, unlike in the move above.
                UC::Duplicate(f.ws.get(), f.ws->Document(), f.ws->GetActiveLayers(), IPoint(-10, -20), QString(),
                    QString());
            },
            {Probe{5, 5, kBlue}, inA(kRed)}, {Probe{5, 5, kRed}, inA(kRed)}},
    };
}

// The parameter is an index into the table, so googletest has to print and store a number only,
// not a row full of functions.
class WindowCommands : public WindowBound, public ::testing::WithParamInterface<int> {};

TEST_P(WindowCommands, WindowShowsTheCommandItsUndoAndRedo)
{
    // Copied out of the table, which is a temporary that is gone after this statement.
    const WindowCase k = windowCases()[size_t(GetParam())];
    if (k.prepare)
        k.prepare(*this);
    expectShownWin(*this, k.before, "before");
    // Noted after prepare and after the first look at the window. The undo must bring back this
    // very object, not an equal one.
    const Doc before = ws->Document();
    k.run(*this);
    // Needed for the commands that leave the picture as it was, such as the merge: the pixel
    // checks alone would pass if they did nothing.
    ASSERT_NE(ws->Document(), before) << "the command changed the document";
    expectShownWin(*this, k.after, "after");
    ws->Undo();
    EXPECT_EQ(ws->Document(), before);
    expectShownWin(*this, k.before, "undo");
    ws->Redo();
    expectShownWin(*this, k.after, "redo");
}

// The range is taken from the table, so a new row becomes a test without further change. The row's
// name becomes part of the test name and must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Window, WindowCommands, ::testing::Range(0, int(windowCases().size())),
    [](const ::testing::TestParamInfo<int>& i) { return std::string(windowCases()[size_t(i.param)].name); });

// The free-transform frame over layer A as the window draws it: a
// contrast line on the layer's outer pixels, eight white handles ringed in
// black on the corners and side middles, the pivot mark at the centre; or,
// with handles and pivot hidden, only the two corner marks. Nothing is
// left once the tool is done.
struct FramePixel {
    const char* what;
    int x, y; // viewport pixels
    QRgb want;
};

// Coordinates are viewport pixels and are read straight from the frame. The tolerance is 8 instead
// of 3, as these are drawn lines and marks and not flat areas.
void expectFramePixels(const QImage& f, const std::vector<FramePixel>& pixels, const char* when)
{
    for (const FramePixel& p : pixels) {
        const QRgb got = f.pixel(p.x, p.y);
        EXPECT_TRUE(closeWin(got, p.want, 8)) << when << ", " << p.what << " at " << p.x << "," << p.y << ": "
                                             << hexWin(got) << " want " << hexWin(p.want);
    }
}

TEST_F(WindowBound, FreeTransformFrameIsDrawnOverTheLayer)
{
    // A covers (10, 20)-(42, 44): at zoom 2, viewport pixels (L, T)-(R, B)
    // inclusive, its centre at (CX, CY).
    const DPoint tl = viewport()->View().Image2Viewport(DPoint(10, 20));
    const int L = int(std::lround(tl.x)), T = int(std::lround(tl.y));
    // The 32 x 24 layer covers 64 x 48 viewport pixels, so its last column is L + 63 and its last
    // row T + 47, with the centre half of 64 and 48 in.
    const int R = L + 63, B = T + 47, CX = L + 32, CY = T + 24;
    // The contrast colour sends each component to the far end: (200, 30, 40) gives (0, 255, 255),
    // and the blue background further down gives (255, 255, 0).
    const QRgb contrastOnRed = qRgb(0, 255, 255);
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    {
        // The block ends the tool's life before the window is read for leftovers.
        LayerTransformTool tool(ws.get(), transformHandle);
        ASSERT_TRUE(tool.Start(a, window.get()));
        // The edge samples keep away from the handles, which reach 3 pixels from their middles: L
        // + 17 lies between the handles at L and L + 32, and T + 16 between those at T and T + 24.
        std::vector<FramePixel> pixels = {
            {"top edge", L + 17, T, contrastOnRed},
            {"left edge", L, T + 16, contrastOnRed},
            {"right edge", R, T + 16, contrastOnRed},
            {"bottom edge", L + 17, B, contrastOnRed},
            {"above the top edge", L + 17, T - 1, kBlue},
            {"inside the top edge", L + 17, T + 1, kRed},
            {"pivot dot", CX, CY, contrastOnRed},
            {"inside the pivot ring", CX + 2, CY, kRed},
            {"pivot ring", CX + 3, CY, contrastOnRed},
            {"pivot tick", CX + 5, CY, contrastOnRed},
            {"between pivot and frame", CX + 16, CY + 8, kRed},
        };
        // The far handles sit on the layer's outer boundary, one pixel past its last column and
        // row. The middle of the grid is the pivot and is skipped, which leaves eight handles.
        const int hx[3] = {L, CX, R + 1}, hy[3] = {T, CY, B + 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1)
                    continue;
                pixels.push_back({"handle", hx[i], hy[j], white});
                // Two pixels from the middle are still white, three are already the black ring, so
                // the pair of samples pins down the size of a handle.
                pixels.push_back({"handle", hx[i] - 2, hy[j] + 2, white});
                pixels.push_back({"handle ring", hx[i] - 3, hy[j], black});
                pixels.push_back({"handle ring", hx[i] + 3, hy[j] - 3, black});
            }
        expectFramePixels(frame(), pixels, "frame");

        // Turned and widened, the handles and the pivot follow the pixels.
        XFormUtils::sXFromLParam turn;
        turn.mode = XFormUtils::XF_Rotate;
        turn.value = XFormUtils::DPt(30, 0);
        tool.RunCommand(turn, true);
        XFormUtils::sXFromLParam widen;
        widen.mode = XFormUtils::XF_Scale;
        widen.value = XFormUtils::DPt(1.25, 1);
        // Applied on top of the turn, so the handles must follow both steps together.
        tool.RunCommand(widen, true);
        std::vector<FramePixel> turned;
        for (int i = 0; i < 8; ++i) {
            // The first eight points are the handles and the ninth is the pivot. The expected
            // places come from the tool's own mapping, so this part checks that the drawing agrees
            // with the tool's state.
            const XFormUtils::DPt at = tool.state.ContentsToScreen(tool.points[i]);
            turned.push_back({"turned handle", int(std::lround(at.x)), int(std::lround(at.y)), white});
        }
        const XFormUtils::DPt pivot = tool.state.ContentsToScreen(tool.points[8]);
        turned.push_back({"turned pivot", int(std::lround(pivot.x)), int(std::lround(pivot.y)), contrastOnRed});
        expectFramePixels(frame(), turned, "turned");
        // Ending with false drops the turn and the widening, which is why the layer is expected
        // back in its old place below.
        tool.Finish(false);
    }
    // The places of the frame, a handle and the pivot show plain layer red again; (R + 1, B + 1)
    // is outside the layer and shows the background.
    const std::vector<FramePixel> none = {{"top edge", L + 17, T, kRed}, {"handle", L, T, kRed},
        {"pivot dot", CX, CY, kRed}, {"handle", R + 1, B + 1, kBlue}};
    expectFramePixels(frame(), none, "after");

    LayerTransformTool marks(ws.get(), transformHandle, XFormUtils::sXFromLParam(), true);
    ASSERT_TRUE(marks.Start(a, window.get()));
    marks.showHandles = false;
    marks.showPivot = false;
    // The two switches are changed after the start, when the decorations already exist, so they
    // have to be updated for the change to show.
    marks.UpdateDecorations();
    // Marks 8 x 6 image pixels long (a quarter of the sides); the bottom
    // right one runs along the frame's far edge, just past the layer's
    // pixels (over the blue background).
    const QRgb contrastOnBlue = qRgb(255, 255, 0);
    // At zoom 2 marks of 8 x 6 image pixels are 16 x 12 on screen. L + 10 and T + 6 therefore fall
    // on a mark, while L + 24 and T + 20 lie beyond it.
    expectFramePixels(frame(),
        {{"top left mark, down", L, T + 6, contrastOnRed}, {"top left mark, across", L + 10, T, contrastOnRed},
            {"past the mark", L + 24, T, kRed}, {"below the mark", L, T + 20, kRed},
            {"bottom right mark, up", R + 1, B - 6, contrastOnBlue},
            {"bottom right mark, across", R - 10, B + 1, contrastOnBlue}, {"no handle", CX, T, kRed},
            {"no pivot", CX, CY, kRed}, {"no frame", R, T + 16, kRed}},
        "corner marks");
    marks.Finish(false);
}

TEST_F(WindowBound, CompositeIsTheViewportsBaseAndFollowsTheVisibleChannels)
{
    // The viewport identifies its image sources by address, so the scene graph's own pyramid
    // object is the key in these queries.
    EXPECT_TRUE(viewport()->IsConnected(&ws->SceneGraph()->dataPyramid));
    EXPECT_EQ(viewport()->View().BaseImageSize(), kWinDoc);
    EXPECT_EQ(viewport()->ChannelsFilter(&ws->SceneGraph()->dataPyramid), ws->VisibleChannels());
    QImage img = frame();
    EXPECT_TRUE(closeWin(shown(img, 20, 30), kRed)) << hexWin(shown(img, 20, 30));
    // Red alone: the red channel as grey.
    ChannelSet red = oneWin(DataStorage::chRed);
    // Alpha is added to the request by hand, so the set already has the form that the workspace
    // would give it.
    red.add(DataStorage::chAlpha);
    ws->SetVisibleChannels(red);
    EXPECT_EQ(viewport()->ChannelsFilter(&ws->SceneGraph()->dataPyramid), ws->VisibleChannels());
    EXPECT_TRUE(ws->VisibleChannels().has(DataStorage::chRed));
    EXPECT_FALSE(ws->VisibleChannels().has(DataStorage::chBlue));
    img = frame();
    // A single colour channel is shown as grey of its value: the red of A is 200 and that of the
    // background 10.
    EXPECT_TRUE(closeWin(shown(img, 20, 30), qRgb(200, 200, 200), 4)) << hexWin(shown(img, 20, 30));
    EXPECT_TRUE(closeWin(shown(img, 50, 10), qRgb(10, 10, 10), 4)) << hexWin(shown(img, 50, 10));
}

// While a working-channel change waits for delivery, the visible channels
// are only stored; the viewport follows at the delivery.
TEST_F(WindowBound, VisibleChannelsWaitForPendingWorkingChannels)
{
    const ChannelSet shownBefore = viewport()->ChannelsFilter(&ws->SceneGraph()->dataPyramid);
    ws->BeginTransaction(QStringLiteral("Work"), QString(), BusyEdit);
    ws->SetWorkingChannels(rgbaWin());
    // Sent without DeliverNow, so it stays pending until the commit, and the channel choice below
    // meets a change that is still waiting.
    ws->SendWorkSpaceChanges(WorkingChannelsChanged);
    ASSERT_TRUE(ws->PendingChanges() & WorkingChannelsChanged);
    ChannelSet green = oneWin(DataStorage::chGreen);
    ws->SetVisibleChannels(green);
    EXPECT_TRUE(ws->VisibleChannels().has(DataStorage::chGreen));
    EXPECT_EQ(viewport()->ChannelsFilter(&ws->SceneGraph()->dataPyramid), shownBefore) << "not yet";
    ws->Commit();
    settle();
    // The viewport is compared with the workspace's set and not with the one passed in, because
    // the workspace may have added alpha to it.
    EXPECT_EQ(viewport()->ChannelsFilter(&ws->SceneGraph()->dataPyramid), ws->VisibleChannels());
    EXPECT_TRUE(ws->VisibleChannels().has(DataStorage::chGreen));
    EXPECT_FALSE(ws->VisibleChannels().has(DataStorage::chRed));
}

TEST_F(WindowBound, SelectionOutlineFollowsTheActiveSelection)
{
    DataStorage::DataPyramid* ants = &ws->SceneGraph()->selectionPyramid;
    // The outline may be unconnected or just hidden. The connection is asked first, so visibility
    // is queried only for a source the viewport knows.
    EXPECT_FALSE(viewport()->IsConnected(ants) && viewport()->IsVisible(ants));
    UC::SelectAll(ws.get());
    settle();
    ASSERT_TRUE(viewport()->IsConnected(ants));
    EXPECT_TRUE(viewport()->IsVisible(ants));
    EXPECT_EQ(viewport()->DrawEffect(ants), DataView::DrawEffectAnts);
    UC::Deselect(ws.get());
    settle();
    EXPECT_FALSE(viewport()->IsVisible(ants));
    // Takes back the deselection, so the whole-canvas selection is active again and its outline
    // must return without a further command.
    ws->Undo();
    settle();
    EXPECT_TRUE(viewport()->IsVisible(ants));
    // Working on the selection itself: the outline gives way to the selection shown as a mask.
    work(oneWin(DataStorage::chSelection), {a}, ws->ActiveSelection());
    settle();
    EXPECT_FALSE(viewport()->IsVisible(ants));
    EXPECT_NE(ws->ShownExtraDrawMode(), 4);
    // The selection now arrives through the pyramid that is also used to show an edited mask.
    EXPECT_TRUE(viewport()->IsConnected(&ws->SceneGraph()->extraPyramid));
}

TEST_F(WindowBound, EditedMaskIsShownAndTheViewportColoursComeBack)
{
    // Read before the mask is shown, as the colour to which the viewport must return once the
    // window is unbound.
    const QColor ownMask = viewport()->Schemes().SchemeMaskColor();
    DataView::SpecialScheme ownChess;
    viewport()->Schemes().GetSchemeTransparent(ownChess);
    work(rgbaWin(), {a}, s);
    // The last argument differs from the mask cases in the command table: here the new mask
    // becomes the edited one, which is what brings up the extra pyramid.
    UC::CreateLayerMask(ws.get(), true, false, true);
    settle();
    DataStorage::DataPyramid* extra = &ws->SceneGraph()->extraPyramid;
    ASSERT_TRUE(viewport()->IsConnected(extra)) << "the edited mask is drawn";
    EXPECT_EQ(ws->ShownExtraDrawMode(), ws->SceneGraph()->DrawExtraMode());
    // The draw modes in the window's effects, as a table.
    const struct {
        // Mode 2 has to stay the last row, because the checks after the loop look at the viewport
        // as that mode leaves it.
        int mode;
        int effect;
    } modes[] = {{0, DataView::DrawEffectMask}, {1, DataView::DrawEffectInvMask}, {5, DataView::DrawEffectMap3},
        {2, DataView::DrawEffectMask}};
    for (const auto& m : modes) {
        ws->SetDrawExtraMode_Mask(m.mode);
        // Connects at once instead of waiting for a delivery, so that the effect can be read in
        // the same round.
        ws->ConnectExtraDrawPyramid();
        EXPECT_EQ(viewport()->DrawEffect(extra), m.effect) << m.mode;
        EXPECT_EQ(ws->ShownExtraDrawMode(), m.mode);
    }
    // Mode 2 on a mask: the transparency turns uniform black and the mask is hidden.
    DataView::SpecialScheme chess;
    viewport()->Schemes().GetSchemeTransparent(chess);
    EXPECT_EQ(chess.first, QColor(0, 0, 0));
    EXPECT_EQ(chess.second, QColor(0, 0, 0));
    EXPECT_EQ(chess.size, 64);
    EXPECT_FALSE(viewport()->IsVisible(extra));
    // The user picks a new chessboard meanwhile: it is remembered, the grey stays.
    viewport()->Schemes().SetSchemeTransparent(DataView::SpecialScheme(Qt::white, Qt::gray, 8));
    // Lets the workspace hear of the new scheme before the window is taken away; otherwise it
    // might restore the older one.
    QCoreApplication::processEvents();
    viewport()->Schemes().GetSchemeTransparent(chess);
    // Unbinding puts the viewport's own colours back and removes the workspace's sources from it.
    ws->SetImageWindow(nullptr);
    viewport()->Schemes().GetSchemeTransparent(chess);
    EXPECT_EQ(chess.first, QColor(Qt::white)) << "the user's later choice comes back";
    EXPECT_EQ(chess.second, QColor(Qt::gray));
    EXPECT_EQ(viewport()->Schemes().SchemeMaskColor(), ownMask);
    EXPECT_FALSE(viewport()->IsConnected(extra));
    EXPECT_FALSE(viewport()->IsConnected(&ws->SceneGraph()->dataPyramid));
    (void)ownChess;
}

TEST_F(WindowBound, BindingTwiceDoesNothingAndNullUnbinds)
{
    // The number of sources would grow if the second binding registered the same pyramids again.
    const int sources = viewport()->ImageCount();
    ws->SetImageWindow(window.get());
    EXPECT_EQ(viewport()->ImageCount(), sources);
    ws->SetImageWindow(nullptr);
    EXPECT_EQ(ws->ImageWindow(), nullptr);
    EXPECT_EQ(ws->MasterViewport(), nullptr);
    EXPECT_FALSE(viewport()->IsConnected(&ws->SceneGraph()->dataPyramid));
    // Zooming the unbound window no longer reaches the workspace.
    viewport()->View().SetImagePivotZoom(DPoint(32, 24), 4, false);
    QCoreApplication::processEvents();
    ws->SetImageWindow(window.get());
    EXPECT_TRUE(viewport()->IsConnected(&ws->SceneGraph()->dataPyramid));
    const QImage img = frame();
    EXPECT_TRUE(closeWin(shown(img, 20, 30), kRed)) << hexWin(shown(img, 20, 30));
}

TEST_F(WindowBound, SnapRectanglesOfTheVisibleLayers)
{
    DataView::Assistant* assistant = window->GetAssistant();
    ASSERT_TRUE(assistant);
    typedef ::Nuvel::Detail::RectT<double> R;
    ASSERT_EQ(assistant->GetSnapLayers().size(), 2u);
    // The rectangles are in document pixels and follow the layer order, top layer first.
    EXPECT_EQ(assistant->GetSnapLayers()[0], R(10, 20, 42, 44));
    EXPECT_EQ(assistant->GetSnapLayers()[1], R(0, 0, 64, 48));
    // A alone hidden: only the background covering the canvas is left, which gives none.
    UC::SetLayersCommonVisible(ws.get(), ws->GetActiveLayers(), false, QString());
    EXPECT_TRUE(assistant->GetSnapLayers().empty());
    // The undo alone must refresh the rectangles; the test pushes nothing to the window here.
    ws->Undo();
    EXPECT_EQ(assistant->GetSnapLayers().size(), 2u);
    ActiveLayers excluded;
    // Layers in this list are left out of the snap targets, so with B excluded only the rectangle
    // of A remains.
    excluded.layers = {b};
    ws->SnapLayersToImageWindow(excluded);
    ASSERT_EQ(assistant->GetSnapLayers().size(), 1u);
    EXPECT_EQ(assistant->GetSnapLayers()[0], R(10, 20, 42, 44));
}

TEST_F(WindowBound, ResolutionAndGuidesReachTheWindowThroughUndo)
{
    DataView::Assistant* assistant = window->GetAssistant();
    ASSERT_TRUE(assistant);
    ws->BeginTransaction(QStringLiteral("Guides"), QString(), BusyEdit);
    // The section is taken for writing, so this must happen inside the transaction.
    shared_ptr<MetaDataSection>& section = ws->MetaData_rwGetSection("/NUVEL");
    ASSERT_TRUE(section);
    // Values are separated by semicolons: "12;30.5;" holds two horizontal guides and "7;" one
    // vertical, which makes the three counted below.
    section->SetValue("GuidelinesHorz", QStringLiteral("12;30.5;"));
    section->SetValue("GuidelinesVert", QStringLiteral("7;"));
    ws->Commit();
    // The metadata was written directly and no guide change was sent, so the window is updated by
    // hand. The clear, undo and redo that follow must reach it on their own.
    ws->GuidesToImageWindow();
    EXPECT_EQ(assistant->GetGuidelines().size(), 3u);
    UC::ClearGuidelines(ws.get());
    EXPECT_TRUE(assistant->GetGuidelines().empty());
    ws->Undo();
    EXPECT_EQ(assistant->GetGuidelines().size(), 3u) << "undo brings the guides back to the window";
    ws->Redo();
    EXPECT_TRUE(assistant->GetGuidelines().empty());
    // The view setters reach the assistant and record nothing.
    const size_t entries = ws->UndoTree().ActiveGroup()->entries.size();
    // Switched twice, so both values pass through the command whatever the starting value was.
    UC::SetGridEnabled(ws.get(), !assistant->IsGridEnabled());
    const bool grid = assistant->IsGridEnabled();
    UC::SetGridEnabled(ws.get(), !grid);
    EXPECT_EQ(assistant->IsGridEnabled(), !grid);
    UC::SetSnapMode(ws.get(), DataView::SnapModes(DataView::SnapGuides | DataView::SnapLayers));
    EXPECT_EQ(assistant->GetSnapMode(), DataView::SnapModes(DataView::SnapGuides | DataView::SnapLayers));
    UC::SetGuidelinesLocked(ws.get(), true);
    EXPECT_TRUE(assistant->IsGuidelinesLocked());
    EXPECT_EQ(ws->UndoTree().ActiveGroup()->entries.size(), entries);
}

// The image point at the middle of the viewport, to the nearest pixel.
IPoint viewMiddleWin(const GPU::FastViewport& v)
{
    const ISize size = v.View().ViewSize();
    const DPoint m = v.View().Viewport2Image(DPoint(size.width / 2.0, size.height / 2.0));
    return IPoint(int(std::lround(m.x)), int(std::lround(m.y)));
}

TEST_F(WindowBound, PasteCentreIsTheMiddleOfTheVisibleArea)
{
    // At zoom 16 the canvas would be 1024 pixels wide, so only a part is visible; at 0.5 it is 32
    // x 24 and fits as a whole.
    struct {
        DPoint pivot;
        double zoom;
    } cases[] = {{DPoint(32, 24), 2}, {DPoint(12, 10), 16}, {DPoint(52, 40), 16}, {DPoint(32, 24), 0.5},
        {DPoint(40, 30), 12}};
    for (const auto& c : cases) {
        viewport()->View().SetImagePivotZoom(c.pivot, c.zoom, false);
        QCoreApplication::processEvents();
        const IPoint got = UC::PasteCenterPoint(ws.get(), UC::PasteNewLayers);
        const IPoint want = viewMiddleWin(*viewport());
        // The expectation is clamped to the canvas, 0 to 63 across and 0 to 47 down. One pixel of
        // difference is allowed, since the two sides may round differently.
        EXPECT_LE(std::abs(got.x - std::min(std::max(want.x, 0), kWinDoc.width - 1)), 1) << c.pivot.x << "," << c.zoom;
        EXPECT_LE(std::abs(got.y - std::min(std::max(want.y, 0), kWinDoc.height - 1)), 1) << c.pivot.y << "," << c.zoom;
        EXPECT_TRUE(got.x >= 0 && got.x < kWinDoc.width && got.y >= 0 && got.y < kWinDoc.height);
    }
    // Zoomed into the top-left corner: far from the document centre.
    viewport()->View().SetImagePivotZoom(DPoint(6, 5), 16, false);
    QCoreApplication::processEvents();
    const IPoint corner = UC::PasteCenterPoint(ws.get(), UC::PasteNewLayers);
    // At this zoom a window of 320 x 240 shows at most 20 x 15 image pixels, so a centre near the
    // corner cannot be confused with the document centre (32, 24).
    EXPECT_LT(corner.x, 16);
    EXPECT_LT(corner.y, 16);
    // An active selection still decides.
    ws->SetActiveSelection(s);
    // The middle of S, (8, 4)-(24, 28), wherever the view happens to be.
    EXPECT_EQ(UC::PasteCenterPoint(ws.get(), UC::PasteNewLayers), IPoint(16, 16));
    // Without the window: the document centre.
    ws->SetActiveSelection(0);
    ws->SetImageWindow(nullptr);
    EXPECT_EQ(UC::PasteCenterPoint(ws.get(), UC::PasteNewLayers), IPoint(32, 24));
}

// Paste modes through the window: new layers land around the visible
// centre, locked targets are refused with their messages and the window
// keeps showing the same picture.
TEST_F(WindowBound, PasteModesAndTheirLockMessages)
{
    work(rgbaWin(), {a}, s);
    UC::CopyToClipboard(ws.get());
    // With S still active the paste would go to the middle of S; without it the visible area
    // decides.
    ws->SetActiveSelection(0);
    viewport()->View().SetImagePivotZoom(DPoint(6, 5), 16, false);
    QCoreApplication::processEvents();
    const IPoint c = UC::PasteCenterPoint(ws.get(), UC::PasteNewLayers);
    ASSERT_LT(c.x, 20);
    UC::PasteFromClipboard(ws.get(), QString());
    ASSERT_EQ(ws->Document()->Root()->Children().size(), 3u);
    // The copy is S's 16 x 24 bounds centred on c; A's red lies in it from
    // (2, 16) to (16, 24).
    const IPoint t(c.x - 8 + 2, c.y - 12 + 16);
    // The point c was taken in the zoomed view; reading the frame needs the full canvas in sight
    // again.
    viewport()->View().SetImagePivotZoom(DPoint(32, 24), 2, false);
    QImage img = frame();
    EXPECT_TRUE(closeWin(shown(img, t.x, t.y), kRed)) << hexWin(shown(img, t.x, t.y)) << " at " << t.x << "," << t.y;
    // The last red pixel of the 14 x 8 part. The next two probes lie one column to its right and
    // one row above it, over the background.
    EXPECT_TRUE(closeWin(shown(img, t.x + 13, t.y + 7), kRed));
    EXPECT_TRUE(closeWin(shown(img, t.x + 14, t.y), kBlue));
    EXPECT_TRUE(closeWin(shown(img, t.x, t.y - 1), kBlue));
    ws->Undo();
    img = frame();
    EXPECT_TRUE(closeWin(shown(img, t.x, t.y), kBlue));

    // Each row pairs a lock with a working channel that this lock forbids to change, and with the
    // message expected for it.
    const struct {
        const char* what;
        uint32_t lock;
        Channel working;
        const char* message;
    } refusals[] = {
        {"all locked", 0x10, DataStorage::chAlpha, "All layer data locked"},
        {"alpha locked", 0x4, DataStorage::chAlpha, "Layer alpha channel locked"},
        {"colour locked", 0x2, DataStorage::chGreen, "Layer color data locked"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        UC::SetLayerLock(ws.get(), ws->GetActiveLayers(), LayerLocks(r.lock), -1);
        // A single working channel aims the paste at the active layer's own data, so that layer's
        // lock can refuse it.
        work(oneWin(r.working), {a}, 0);
        const Doc before = ws->Document();
        // Taken after the lock and the working channel are set, so the paste is the one thing that
        // could make the later frame differ.
        const QImage shownBefore = frame();
        // Has to be running before the paste, which does not return until its message box is
        // closed.
        MessageCatcherWin catcher;
        UC::PasteFromClipboard(ws.get(), QString());
        QCoreApplication::processEvents();
        // The whole list is compared, so a second box or a missing one fails as well.
        EXPECT_EQ(catcher.texts, QStringList{QString::fromUtf8(r.message)});
        EXPECT_EQ(ws->Document(), before);
        EXPECT_TRUE(frame() == shownBefore) << "the window shows the same picture";
        // Restores the working channels and clears the lock, so the next row starts from an
        // unlocked layer.
        work(rgbaWin(), {a}, 0);
        UC::SetLayerLock(ws.get(), ws->GetActiveLayers(), LayerLocks(), -1);
    }
}

// Cut goes to the X11 clipboard; what the clipboard then offers other
// programs is the cut block, and pasting it back restores the picture.
TEST_F(WindowBound, CutAndPasteThroughTheSystemClipboard)
{
    work(rgbaWin(), {a}, s);
    UC::CutToClipboard(ws.get());
    QImage img = frame();
    EXPECT_TRUE(closeWin(shown(img, 12, 22), kBlue)) << hexWin(shown(img, 12, 22));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The cast succeeds only while the clipboard still hands back the application's own data
    // object.
    ASSERT_TRUE(qobject_cast<const ClipboardMimeData*>(data));
    EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    const QImage offered = qvariant_cast<QImage>(data->imageData());
    ASSERT_FALSE(offered.isNull());
    EXPECT_EQ(offered.size(), QSize(16, 24)) << "the selection's bounds";
    // A's part of S from (10, 20): red; the rest of S transparent.
    EXPECT_TRUE(closeWin(offered.pixel(2, 16), kRed)) << hexWin(offered.pixel(2, 16));
    EXPECT_EQ(qAlpha(offered.pixel(2, 16)), 255);
    EXPECT_EQ(qAlpha(offered.pixel(0, 0)), 0);
    // S is still active and centred on (16, 16), so the 16 x 24 block goes back to (8, 4), exactly
    // where it was cut.
    UC::PasteFromClipboard(ws.get(), QString());
    img = frame();
    EXPECT_TRUE(closeWin(shown(img, 12, 22), kRed)) << hexWin(shown(img, 12, 22));
    EXPECT_TRUE(closeWin(shown(img, 20, 30), kRed));
    ws->Undo();
    // Two steps: the first takes back the paste, the second the cut. The red at (12, 22) then
    // comes from the uncut layer A.
    ws->Undo();
    img = frame();
    EXPECT_TRUE(closeWin(shown(img, 12, 22), kRed));
}

TEST_F(WindowBound, NavigatorShowsTheCompositeOrAFrozenLevel)
{
    DataView::NavigatorPanel nav;
    nav.resize(200, 160);
    nav.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    // Linking the panel to the workspace also links it to the bound window, and unlinking below
    // undoes both.
    ws->SetNavigator(&nav);
    EXPECT_EQ(window->LinkedNavigator(), &nav);
    GPU::FastViewport* nv = nav.NavigatorViewport();
    ASSERT_TRUE(nv);
    EXPECT_TRUE(nv->IsConnected(&ws->SceneGraph()->dataPyramid));
    ws->SetFreezeNavigator(true);
    EXPECT_TRUE(ws->IsNavigatorFrozen());
    // While frozen, the panel shows a pyramid kept by the workspace itself. Unfreezing must remove
    // that source, or the old picture would stay alongside the live composite.
    EXPECT_TRUE(nv->IsConnected(&ws->FrozenNavigatorPyramid()));
    EXPECT_TRUE(nv->IsVisible(&ws->FrozenNavigatorPyramid()));
    ws->SetFreezeNavigator(false);
    EXPECT_FALSE(ws->IsNavigatorFrozen());
    EXPECT_FALSE(nv->IsConnected(&ws->FrozenNavigatorPyramid()));
    EXPECT_TRUE(nv->IsConnected(&ws->SceneGraph()->dataPyramid));
    // The panel is local to this test and is destroyed before the fixture, so the workspace has to
    // let go of it first.
    ws->SetNavigator(nullptr);
    EXPECT_FALSE(nv->IsConnected(&ws->SceneGraph()->dataPyramid));
    EXPECT_EQ(window->LinkedNavigator(), nullptr);
}

} // namespace
} // namespace Document
} // namespace Nuvel
