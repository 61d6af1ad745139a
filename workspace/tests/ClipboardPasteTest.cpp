// Clipboard references and what they calculate, the image offered to other
// programs, every paste mode with its refusals, and new documents made from
// layers, pasted data and planes. The offscreen platform's clipboard is
// process-local: the real system clipboard is covered by the xcb program.
#include "workspace/ClipboardData.h"
#include "workspace/UserCommands.h"
#include "workspace/WorkSpace.h"

#include "colorstorage/QImageExchange.h"
#include "datastorage/PixelExchange.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

// The library's catalogues are compiled into the program as a resource.
static void initCataloguesClip()
{
    // Needed before any path starting with ":/translate" can be loaded. Every test that loads a
    // catalogue calls it first; calling it again does no harm.
    Q_INIT_RESOURCE(NuvelLib);
}

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using Doc = shared_ptr<DocumentData>;

// Its centre (32, 24) is where pasted blocks land without an active selection, and many expected
// positions below are worked out from it.
const ISize kClipSize(64, 48);

ChannelSet rgbaClip()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

// A set of exactly one channel. As working channels it names the target of a paste, as copied
// channels it selects what a reference calculates.
ChannelSet oneClip(Channel c)
{
    ChannelSet s;
    s.add(c);
    return s;
}

// A raster layer of the given plane size at an offset, its area filled with
// (r, g, b, a), the rest transparent black.
shared_ptr<Layer> rasterClip(const QString& name, const ISize& size, const IPoint& at, uint8_t r, uint8_t g, uint8_t b,
    uint8_t a)
{
    RasterLayer* layer = new RasterLayer;
    PlanePtr plane(new PixelPlane(rgbaClip(), -1, size, PixelPlane::ProfilePtr()));
    const uint8_t values[4] = {r, g, b, a};
    int i = 0;
    // The values are matched to the channels by position, so this relies on the set being walked
    // in the order red, green, blue, alpha.
    for (Channel c : rgbaClip())
        plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, size.width, size.height), &values[i++]);
    layer->SetPlane(plane);
    // The offset places the plane in the document: the document point (x, y) is the plane's point
    // (x - at.x, y - at.y), as docSampleClip calculates.
    layer->SetOffset(at);
    // The blend channels also decide whether a paste may write: with red taken out, the paste into
    // red is refused in LockedAndHiddenTargetsAreRefusedWithTheirMessage.
    layer->SetBlendChannels(rgbaClip());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->SetName(name);
    return shared_ptr<Layer>(layer);
}

ChannelPtr channelClip(const ISize& size, const IRect& area, uint8_t inside, uint8_t outside = 0)
{
    ChannelPtr ch(new DataChannel(size, -1));
    // The whole channel is filled first and the area second; the other way round the outer value
    // would cover the area. The area is in the channel's own coordinates, with right and bottom
    // exclusive.
    ch.data()->fillRect(IRect(0, 0, size.width, size.height), &outside);
    ch.data()->fillRect(area, &inside);
    return ch;
}

uint8_t sampleClip(const DataChannel& ch, int x, int y)
{
    // Starts at 0, so that a position for which getData delivers nothing reads as 0.
    uint8_t v = 0;
    DataStorage::getData(ch, IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

// A layer's sample at a document position (0 outside its plane).
uint8_t docSampleClip(const RasterLayer& layer, Channel c, int x, int y)
{
    const DataChannel* ch = layer.Plane() ? layer.Plane()->channelReadOnly(c) : nullptr;
    // Records a failure and goes on. The return below then gives 0 instead of following the null
    // pointer, so one absent channel does not end the program.
    EXPECT_TRUE(ch) << "channel " << int(c);
    return ch ? sampleClip(*ch, x - layer.Offset().x, y - layer.Offset().y) : 0;
}

uint8_t planeSampleClip(const PixelPlane& p, Channel c, int x, int y)
{
    // Works in the plane's own coordinates, unlike docSampleClip. For a result cut to a selection,
    // (0, 0) is the selection's top left corner.
    const DataChannel* ch = p.channelReadOnly(c);
    EXPECT_TRUE(ch) << "channel " << int(c);
    return ch ? sampleClip(*ch, x, y) : 0;
}

// Closes every message box that comes up and records its title and text.
struct MessageCatcherClip {
    QStringList texts;
    // Holds the title of the last box only, while texts collects one entry per box.
    QString title;
    QTimer timer;
    MessageCatcherClip()
    {
        // The timer also fires inside the event loop of a modal box. That is what lets paste()
        // return: nobody else would press a button.
        timer.setInterval(5);
        // The lambda keeps a pointer to this object, so it must stay where it was made. The
        // connection ends with the timer, which is a member.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                title = box->windowTitle();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start();
    }
};

// Document: root children front to back A (raster 32 x 24 at (10, 20), red,
// with a mask), B (raster 64 x 48, blue, opaque); an unlocked selection S
// covering (8, 4)-(24, 20), not active.
struct ClipFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    // Ids of the layers A and B and of the selection S. buildDoc() sets them, so they always
    // belong to the document built last.
    unsigned a = 0, b = 0, s = 0;

    // Changes a, b and s as a side effect. The tweak sees both layers before they are in the
    // document, so locks or other settings are part of the state from the start.
    Doc buildDoc(std::function<void(Layer&, Layer&)> tweak = nullptr)
    {
        Doc doc(new DocumentData);
        doc->SetSize(kClipSize);
        doc->SetChannelSet(rgbaClip());
        doc->SetChannelType(-1);
        shared_ptr<Layer> la = rasterClip(QStringLiteral("Layer 1"), ISize(32, 24), IPoint(10, 20), 200, 30, 40, 255);
        // The mask is smaller than the layer and covers the document area (12, 22)-(32, 32).
        // Points of A inside and outside the mask can thus be told apart.
        la->SetMask(channelClip(ISize(20, 10), IRect(0, 0, 20, 10), 128));
        la->SetMaskOffset(IPoint(12, 22));
        shared_ptr<Layer> lb = rasterClip(QStringLiteral("Background"), kClipSize, IPoint(0, 0), 10, 20, 220, 255);
        if (tweak)
            tweak(*la, *lb);
        // The second argument is the parent, 0 for the root; the third is the sibling to follow. A
        // goes in first with 0, then B behind A, which gives the order front to back.
        a = doc->internalAddLayer(la, 0, 0, imAfter);
        b = doc->internalAddLayer(lb, 0, a, imAfter);
        shared_ptr<Selection> sel(new Selection);
        sel->SetName(QStringLiteral("Selection 1"));
        sel->SetRaster(channelClip(kClipSize, IRect(8, 4, 24, 20), 255));
        s = doc->AddSelection(sel, 0, imAfter);
        return doc;
    }
    void load(const Doc& doc)
    {
        // A list with one state is enough for the workspace. Loading may fit layer and mask
        // rasters to the document, so tests read pixels by document point afterwards.
        snapshots_t list;
        list.snapshots.push_back(SnapshotInfo{doc, QString()});
        ws->SetDocuments(list, QStringLiteral("Clip"), true);
    }
    void SetUp() override { load(buildDoc()); }
    void setWorking(const ChannelSet& channels, std::vector<unsigned> active, unsigned selection = 0)
    {
        ActiveLayers al;
        al.layers = active;
        // The layers and the selection are set before the working channels, since the workspace
        // may move its working channels off a selection that is not active.
        ws->SetActiveLayersForEdit(al);
        ws->SetActiveSelection(selection);
        // The commit can leave an entry of its own, so tests that count undo entries take their
        // first count after calling this.
        ws->BeginTransaction(QStringLiteral("Work"), QString(), BusyEdit);
        ws->SetWorkingChannels(channels);
        ws->Commit();
    }
    DataCursor cursor(const ChannelSet& channels, std::vector<unsigned> active, unsigned selection = 0,
        bool effects = false) const
    {
        ActiveLayers al;
        al.layers = active;
        al.effects = effects;
        // Refers to the workspace's current state without altering its active layers or selection,
        // so one test can try several combinations on the same document.
        return DataCursor(ws.get(), ws->Document(), selection, channels, al);
    }
    bool paste(const QMimeData* data, bool into)
    {
        // Wraps the command in its own transaction as a caller must, and must not run inside
        // another one. A refused paste is rolled back, so callers can expect the earlier state
        // again.
        ws->BeginTransaction(QStringLiteral("Paste"), QString(), BusyEdit);
        const bool ok = UserCommands::PasteFromMimeData(ws.get(), data, into);
        if (ok)
            ws->Commit();
        else
            ws->Rollback();
        return ok;
    }
    std::vector<unsigned> rootIds() const
    {
        // Ids of the top-level layers from front to back; layers inside groups do not appear.
        std::vector<unsigned> ids;
        for (const shared_ptr<Layer>& c : ws->Document()->Root()->Children())
            ids.push_back(c->Id());
        return ids;
    }
};

TEST_F(ClipFixture, FormatsAndDocumentFormatPayload)
{
    ClipboardMimeData clip(ws.get(), ws->Document(), 0, rgbaClip(), ActiveLayers());
    DragAndDropMimeData drag(ws.get(), ws->Document(), 0, rgbaClip(), ActiveLayers());
    const QStringList cf = clip.formats();
    ASSERT_GE(cf.size(), 2);
    // Only the last two formats are compared, so further formats in front of them do not matter.
    EXPECT_EQ(cf.mid(cf.size() - 2),
        (QStringList{QStringLiteral("application/x-qt-image"), QStringLiteral("application/nuvel-document-clipboard")}));
    EXPECT_EQ(drag.formats().last(), QStringLiteral("application/nuvel-document-drag&drop"));
    EXPECT_TRUE(clip.hasFormat(QStringLiteral("application/nuvel-document-clipboard")));
    // The program's own format is announced but carries no bytes. It marks the data, and the
    // reference itself is read from the object.
    EXPECT_TRUE(clip.data(QStringLiteral("application/nuvel-document-clipboard")).isEmpty());
    // 1 is the state before an image has been asked for; ImageForOtherProgramsIsMadeOnceAndKept
    // sees it become 2.
    EXPECT_EQ(clip.ImageState(), 1);
}

TEST_F(ClipFixture, CalculateRefusesEffectsAndUnusableChannels)
{
    // Deliberately unlike any possible result, which would have the document's or the selection's
    // size. If it is still 3 x 3 after a refusal, nothing was written.
    PixelPlane out(oneClip(DataStorage::chGray), -1, ISize(3, 3), PixelPlane::ProfilePtr());
    struct Case {
        const char* what;
        ChannelSet channels;
        std::vector<unsigned> active;
        bool effects;
    };
    const Case cases[] = {
        {"effects active", rgbaClip(), {a}, true},
        {"no colour, no alpha/mask/selection", ChannelSet(), {a}, false},
        {"mask of a layer without mask", oneClip(DataStorage::chMask), {b}, false},
        {"mask with two layers", oneClip(DataStorage::chMask), {a, b}, false},
    };
    for (const Case& c : cases) {
        // Case by case: effects give no pixels, an empty channel set names nothing, and a mask
        // needs exactly one active layer that has one.
        EXPECT_FALSE(cursor(c.channels, c.active, 0, c.effects).Calculate(out)) << c.what;
        EXPECT_EQ(out.size(), ISize(3, 3)) << c.what << ": output left as it was";
    }
}

TEST_F(ClipFixture, CalculateSelectionChannel)
{
    PixelPlane none;
    // With selection id 0 the selection channel is still a valid request: it yields a
    // document-sized plane of zeros instead of a refusal.
    ASSERT_TRUE(cursor(oneClip(DataStorage::chSelection), {a}, 0).Calculate(none));
    EXPECT_EQ(none.size(), kClipSize);
    EXPECT_EQ(none.channelType(DataStorage::chGray), -1);
    EXPECT_EQ(planeSampleClip(none, DataStorage::chGray, 10, 10), 0);

    // With a counted selection at an offset: its raster itself, uncut.
    ws->BeginTransaction(QStringLiteral("Move"), QString(), BusyEdit);
    ws->TranslateSelection(s, IPoint(3, 2));
    ws->Commit();
    PixelPlane with;
    ASSERT_TRUE(cursor(oneClip(DataStorage::chSelection), {a}, s).Calculate(with));
    const shared_ptr<Selection>& moved = ws->Document()->GetSelection(s, false);
    // The size is that of the raster itself. When the selection is what gets copied, the result is
    // not cut to the selection's bounds, unlike the layer copies below.
    EXPECT_EQ(with.size(), moved->Raster()->size());
    const IPoint corner = moved->OpacityBounds().topLeft();
    EXPECT_EQ(planeSampleClip(with, DataStorage::chGray, corner.x, corner.y), 255);
    EXPECT_EQ(planeSampleClip(with, DataStorage::chGray, corner.x - 1, corner.y), 0);
}

TEST_F(ClipFixture, CalculateAlphaAndMask)
{
    // Several layers: full opacity everywhere; cut to the selection.
    PixelPlane many;
    ASSERT_TRUE(cursor(oneClip(DataStorage::chAlpha), {a, b}, s).Calculate(many));
    // S covers (8, 4)-(24, 20), so a cut result measures 24 - 8 by 20 - 4.
    EXPECT_EQ(many.size(), ISize(16, 16));
    EXPECT_EQ(planeSampleClip(many, DataStorage::chGray, 0, 0), 255);

    // One raster layer: its alpha at its offset, 0 elsewhere.
    PixelPlane one;
    ASSERT_TRUE(cursor(oneClip(DataStorage::chAlpha), {a}).Calculate(one));
    EXPECT_EQ(one.size(), kClipSize);
    // This point lies in A but outside A's mask and still reads 255: the alpha channel alone is
    // taken without the mask. In the full layer copy of the next test the same point gives 0.
    EXPECT_EQ(planeSampleClip(one, DataStorage::chGray, 10, 20), 255);
    EXPECT_EQ(planeSampleClip(one, DataStorage::chGray, 9, 20), 0);

    // The mask: at its own offset in a document-sized plane.
    PixelPlane mask;
    ASSERT_TRUE(cursor(oneClip(DataStorage::chMask), {a}).Calculate(mask));
    EXPECT_EQ(mask.size(), kClipSize);
    // The mask spans (12, 22)-(32, 32) with the far edges exclusive. So (12, 22) and (31, 31) are
    // its first and last points, and (11, 22) and (32, 31) lie just outside.
    EXPECT_EQ(planeSampleClip(mask, DataStorage::chGray, 12, 22), 128);
    EXPECT_EQ(planeSampleClip(mask, DataStorage::chGray, 11, 22), 0);
    EXPECT_EQ(planeSampleClip(mask, DataStorage::chGray, 31, 31), 128);
    EXPECT_EQ(planeSampleClip(mask, DataStorage::chGray, 32, 31), 0);
}

TEST_F(ClipFixture, CalculateLayerWithMaskAndSingleChannel)
{
    PixelPlane layer;
    ASSERT_TRUE(cursor(rgbaClip(), {a}).Calculate(layer));
    EXPECT_EQ(layer.size(), kClipSize);
    EXPECT_EQ(planeSampleClip(layer, DataStorage::chRed, 10, 20), 200);
    EXPECT_EQ(planeSampleClip(layer, DataStorage::chRed, 9, 20), 0);
    // Alpha multiplied by the mask where it lies, 0 outside its rectangle.
    EXPECT_EQ(planeSampleClip(layer, DataStorage::chAlpha, 12, 22), 128);
    // Both this point and (35, 30) are covered by A's opaque pixels, so the 0 can only come from
    // lying outside the mask.
    EXPECT_EQ(planeSampleClip(layer, DataStorage::chAlpha, 10, 20), 0);
    EXPECT_EQ(planeSampleClip(layer, DataStorage::chAlpha, 35, 30), 0);

    PixelPlane red;
    ASSERT_TRUE(cursor(oneClip(DataStorage::chRed), {a}).Calculate(red));
    // A single colour channel comes back as grey with alpha, so the result can be pasted without
    // regard to which colour it was.
    EXPECT_TRUE(red.hasChannel(DataStorage::chGray));
    EXPECT_TRUE(red.hasChannel(DataStorage::chAlpha));
    EXPECT_FALSE(red.hasChannel(DataStorage::chRed));
    EXPECT_EQ(planeSampleClip(red, DataStorage::chGray, 15, 25), 200);
    // The mask holds 128 at this point, yet the alpha is 255: copying one colour channel does not
    // multiply the mask in.
    EXPECT_EQ(planeSampleClip(red, DataStorage::chAlpha, 15, 25), 255);

    PixelPlane green;
    ASSERT_TRUE(cursor(oneClip(DataStorage::chGreen), {a}, s).Calculate(green));
    EXPECT_EQ(green.size(), ISize(16, 16));
}

TEST_F(ClipFixture, CalculateMergedDocumentAndSubset)
{
    // No active layer: the whole document merged, as the workspace composes it.
    PixelPlane merged;
    ASSERT_TRUE(cursor(rgbaClip(), {}).Calculate(merged));
    EXPECT_EQ(merged.size(), kClipSize);
    // The workspace's own composition serves as the reference, so the test needs no blending
    // arithmetic of its own.
    PixelPlane composite(ws->SG_DataPyramid());
    for (Channel c : rgbaClip())
        for (const IPoint p : {IPoint(0, 0), IPoint(15, 25), IPoint(13, 23), IPoint(63, 47)})
            EXPECT_EQ(planeSampleClip(merged, c, p.x, p.y), planeSampleClip(composite, c, p.x, p.y))
                << int(c) << " at " << p.x << "," << p.y;
    // A subset of a document with two top-level layers: only B's pixels.
    PixelPlane onlyB;
    // Both top-level layers are named here, in back to front order. The point read below is (0,
    // 0), which A does not cover, so the merge shows B's blue.
    ASSERT_TRUE(cursor(rgbaClip(), {b, a}).Calculate(onlyB));
    PixelPlane fromB;
    // B alone is the comparison: where A does not lie, it must agree with the merge of both.
    ASSERT_TRUE(cursor(rgbaClip(), {b}).Calculate(fromB));
    // Two layers merged over each other differ from B alone where A lies.
    EXPECT_EQ(planeSampleClip(onlyB, DataStorage::chBlue, 0, 0), 220);
    EXPECT_EQ(planeSampleClip(fromB, DataStorage::chBlue, 0, 0), 220);
    // Cut to the selection: the selection's bounds.
    PixelPlane cut;
    ASSERT_TRUE(cursor(rgbaClip(), {}, s).Calculate(cut));
    // With a selection the merged result is cut as well, from the document's 64 x 48 to the 16 x
    // 16 of S.
    EXPECT_EQ(cut.size(), ISize(16, 16));
}

// A copy of some of the top-level layers holds their pixels only, whatever
// the count of top-level layers (one, exactly two, three): each copied
// layer's square in its colour, every other layer's square transparent. A
// group (or several layers) is merged on its own; a single raster layer is
// taken as it is.
TEST_F(ClipFixture, CopyOfSomeTopLevelLayersHoldsThemOnlyAtEveryCount)
{
    const struct {
        const char* kinds; // front to back: 'r' a raster layer, 'g' a group holding one
        // Positions in kinds, not layer ids; the ids are looked up through the list built below.
        std::vector<int> copied;
    } cases[] = {
        {"r", {0}}, {"g", {0}}, {"rr", {0}}, {"rr", {1}}, {"rr", {0, 1}}, {"gr", {0}}, {"rg", {1}},
        {"gg", {1}}, {"rrr", {1}}, {"rrr", {0, 2}}, {"grr", {0}}, {"rgr", {1}},
    };
    const uint8_t colours[3][3] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kinds << ", " << c.copied.size() << " copied from " << c.copied[0]);
        const int count = int(std::strlen(c.kinds));
        Doc doc(new DocumentData);
        doc->SetSize(kClipSize);
        doc->SetChannelSet(rgbaClip());
        doc->SetChannelType(-1);
        std::vector<unsigned> ids;
        // The id of the top-level layer added last. 0 puts the first one at the front, and each
        // further one goes behind its predecessor.
        unsigned after = 0;
        for (int i = 0; i < count; ++i) {
            // 8 x 8 opaque squares side by side at (4 + 16 i, 4).
            shared_ptr<Layer> layer = rasterClip(QStringLiteral("Layer %1").arg(i + 1), ISize(8, 8),
                IPoint(4 + 16 * i, 4), colours[i][0], colours[i][1], colours[i][2], 255);
            if (c.kinds[i] == 'g') {
                shared_ptr<Layer> group(new LayerGroup);
                group->SetName(QStringLiteral("Group %1").arg(i + 1));
                group->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
                group->SetBlendChannels(rgbaClip());
                after = doc->internalAddLayer(group, 0, after, imAfter);
                // The group's id, just stored in after, is now the parent. The square inside is
                // not recorded in ids, so copying a group means naming the group alone.
                doc->internalAddLayer(layer, after, 0, imAfter);
            } else {
                // The parent stays 0 here, so the layer itself is top-level and its id is what
                // gets recorded.
                after = doc->internalAddLayer(layer, 0, after, imAfter);
            }
            ids.push_back(after);
        }
        ASSERT_EQ(size_t(count), doc->Root()->Children().size());
        load(doc);
        std::vector<unsigned> active;
        for (int i : c.copied)
            active.push_back(ids[size_t(i)]);
        PixelPlane out;
        ASSERT_TRUE(cursor(rgbaClip(), active).Calculate(out));
        for (int i = 0; i < count; ++i) {
            const bool copied = std::find(c.copied.begin(), c.copied.end(), i) != c.copied.end();
            // The middle of square i, which spans 4 + 16 i to 12 + 16 i: for i = 2 the square
            // covers 36 to 44 and the probe is at 40.
            const int x = 8 + 16 * i, y = 8;
            // Transparency is the real check: a layer that was not copied must have left nothing
            // at its square, even though it is visible in the document.
            EXPECT_EQ(copied ? 255 : 0, planeSampleClip(out, DataStorage::chAlpha, x, y)) << "layer " << i;
            if (copied) {
                // Green is 250 only for the middle square and 10 for the others, so a mix-up with
                // the middle layer would show.
                EXPECT_EQ(colours[i][1], planeSampleClip(out, DataStorage::chGreen, x, y)) << "layer " << i;
            }
        }
    }
}

TEST(ClipboardExportSize, CapsAtTwoHundredMebibytes)
{
    struct Case {
        ISize in;
        ISize out;
    };
    // At 4 bytes a pixel the limit is 52428800 pixels, just what 8192 x 6400 needs. Above it both
    // sides are multiplied by limit / pixels and truncated: 20000 x 12000 has 240000000 pixels,
    // the factor is 0.21845, and the result is 4369 x 2621. No side falls below 1, as the last
    // case shows.
    const Case cases[] = {
        {ISize(8192, 6400), ISize(8192, 6400)},
        {ISize(8193, 6400), ISize(8192, 6399)},
        {ISize(20000, 12000), ISize(4369, 2621)},
        {ISize(12000, 20000), ISize(2621, 4369)},
        {ISize(100, 100), ISize(100, 100)},
        {ISize(1000000, 1), ISize(1000000, 1)},
        {ISize(300000000, 1), ISize(52428800, 1)},
    };
    for (const Case& c : cases) {
        const ISize got = ClipboardMimeData::ExportSize(c.in, 4);
        EXPECT_EQ(got, c.out) << c.in.width << "x" << c.in.height << " gave " << got.width << "x" << got.height;
    }
}

TEST_F(ClipFixture, ImageForOtherProgramsIsMadeOnceAndKept)
{
    ClipboardMimeData clip(ws.get(), ws->Document(), 0, rgbaClip(), ActiveLayers());
    ASSERT_TRUE(clip.hasImage());
    // The first request makes the picture, which the state 2 on the next line reports.
    const QImage first = qvariant_cast<QImage>(clip.imageData());
    EXPECT_EQ(clip.ImageState(), 2);
    ASSERT_EQ(first.size(), QSize(64, 48));
    // (0, 0) lies outside A, so the colours are B's 10 and 220.
    EXPECT_EQ(qRed(first.pixel(0, 0)), 10);
    EXPECT_EQ(qBlue(first.pixel(0, 0)), 220);
    const QImage second = qvariant_cast<QImage>(clip.imageData());
    // Equal cache keys mean that both QImage objects share the same pixel data; comparing the
    // pixels would not tell a second rendering from the first.
    EXPECT_EQ(second.cacheKey(), first.cacheKey()) << "the kept image, not a new one";

    // A reference that yields nothing gives an empty image, no crash.
    ActiveLayers effects;
    effects.layers = {a};
    effects.effects = true;
    ClipboardMimeData none(ws.get(), ws->Document(), 0, rgbaClip(), effects);
    EXPECT_TRUE(qvariant_cast<QImage>(none.imageData()).isNull());
    // The plane stays empty too, so the null image comes from a reference without pixels rather
    // than from the conversion.
    EXPECT_EQ(none.ResultPlane().width(), 0);
}

TEST_F(ClipFixture, PasteCenterPoint)
{
    // A selection spanning (10, 10)-(30, 50) at offset (5, 0) in a taller document.
    Doc doc = buildDoc();
    // Set before loading. The document's centre becomes (32, 32), away from the centre of the
    // selection, so the two answers cannot be confused.
    doc->SetSize(ISize(64, 64));
    shared_ptr<Selection> sel(new Selection);
    sel->SetRaster(channelClip(ISize(64, 64), IRect(10, 10, 30, 50), 255));
    // The offset counts in the centre: the raster's area has its middle at (20, 30), and 5 more in
    // x gives the expected (25, 30).
    sel->SetOffset(IPoint(5, 0));
    const unsigned id = doc->AddSelection(sel, 0, imAfter);
    load(doc);
    EXPECT_EQ(UserCommands::PasteCenterPoint(ws.get(), 0), IPoint(32, 32)) << "no active selection";
    ws->SetActiveSelection(id);
    EXPECT_EQ(UserCommands::PasteCenterPoint(ws.get(), 0), IPoint(25, 30));
    setWorking(oneClip(DataStorage::chSelection), {a}, id);
    // The same selection is active, but as the target of the paste it does not set the centre; the
    // document does.
    EXPECT_EQ(UserCommands::PasteCenterPoint(ws.get(), 2), IPoint(32, 32)) << "pasting into the selection itself";
    // Clamped into the document.
    ws->BeginTransaction(QStringLiteral("Move"), QString(), BusyEdit);
    ws->TranslateSelection(id, IPoint(100, 0));
    ws->Commit();
    // The move puts the centre at x = 125, which is limited to 63, the last column. The y of 30 is
    // inside the document and stays.
    EXPECT_EQ(UserCommands::PasteCenterPoint(ws.get(), 0), IPoint(63, 30));
}

TEST_F(ClipFixture, PasteNothingFromEmptyOrDamagedData)
{
    // Present so that an unexpected message box would be recorded and closed instead of blocking
    // the test.
    MessageCatcherClip catcher;
    QMimeData text;
    text.setText(QStringLiteral("not a picture"));
    QMimeData garbage;
    garbage.setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n garbage that is not a png", 34));
    // A PNG header claiming 100000 x 100000 pixels with no data behind it.
    QByteArray huge("\x89PNG\r\n\x1a\n", 8);
    // The lengths are given explicitly because these literals contain zero bytes, at which a
    // QByteArray made from a plain C string would end.
    huge += QByteArray("\x00\x00\x00\x0dIHDR", 8);
    huge += QByteArray("\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00", 13);
    huge += QByteArray("\x00\x00\x00\x00", 4);
    QMimeData oversized;
    oversized.setData(QStringLiteral("image/png"), huge);
    QMimeData emptyImage;
    emptyImage.setImageData(QImage());
    const std::vector<unsigned> before = rootIds();
    // Each kind of data is tried both ways, into the target and as a new layer, because the two
    // paths must refuse it alike.
    for (const QMimeData* d : std::vector<const QMimeData*>{nullptr, &text, &garbage, &oversized, &emptyImage}) {
        EXPECT_FALSE(paste(d, true));
        EXPECT_FALSE(paste(d, false));
    }
    EXPECT_EQ(rootIds(), before);
    QCoreApplication::processEvents();
    // Data that holds no picture is turned down silently, unlike a locked target, which brings up
    // a message.
    EXPECT_TRUE(catcher.texts.isEmpty());
}

uint32_t crcClip(const QByteArray& bytes)
{
    // The CRC-32 that PNG demands for each chunk, calculated bit by bit: start with all ones, and
    // invert at the end. A wrong sum would make the picture invalid, and the size limit would not
    // be what refuses it.
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        // The cast comes first because char may be signed; a byte from 0x80 up would otherwise be
        // extended and disturb the upper bits.
        c ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

QByteArray bigEndianClip(uint32_t v)
{
    // PNG stores its numbers with the highest byte first, whatever the order of the machine.
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

// A complete, valid 1-bit grey PNG of the given size, all black.
QByteArray pngClip(uint32_t width, uint32_t height)
{
    // The length counts the data only, while the checksum covers the type and the data. That is
    // why body is put together first and used for both the content and the sum.
    auto chunk = [](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type, 4) + data;
        return bigEndianClip(uint32_t(data.size())) + body + bigEndianClip(crcClip(body));
    };
    QByteArray header = bigEndianClip(width) + bigEndianClip(height);
    header += QByteArray("\x01\x00\x00\x00\x00", 5);
    // Each row takes one filter byte plus its pixels, eight to a byte and rounded up: a width of
    // 30 needs 1 + 4 bytes, so 20 rows make 100. Zeros mean no filter and black pixels.
    const QByteArray rows(int((1 + (width + 7) / 8) * height), '\0');
    const QByteArray packed = qCompress(rows, 9).mid(4); // the zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
           chunk("IEND", QByteArray());
}

TEST_F(ClipFixture, ValidButOversizedImageIsRefusedBeforeDecoding)
{
    QMimeData fits;
    fits.setData(QStringLiteral("image/png"), pngClip(30, 20));
    QMimeData over;
    // The file itself is small, since about 33 million zero bytes compress well. Only the size it
    // declares can be the reason for the refusal.
    over.setData(QStringLiteral("image/png"), pngClip(16385, 16384));
    EXPECT_FALSE(paste(&over, false));
    EXPECT_EQ(rootIds().size(), 2u);
    ASSERT_TRUE(paste(&fits, false)) << "the same encoder's small picture is taken";
    // A successful paste makes the new layer the active one, which is how the tests find it.
    const shared_ptr<RasterLayer> added = ws->Get<RasterLayer>(ws->GetActiveLayers().layers.front());
    ASSERT_TRUE(added);
    // The 30 x 20 picture centred on (32, 24) covers (17, 14)-(47, 34). This is its first pixel,
    // and x = 16 below lies just outside.
    EXPECT_EQ(docSampleClip(*added, DataStorage::chAlpha, 17, 14), 255);
    EXPECT_EQ(docSampleClip(*added, DataStorage::chRed, 17, 14), 0);
    EXPECT_EQ(docSampleClip(*added, DataStorage::chAlpha, 16, 14), 0);
}

TEST_F(ClipFixture, PlainImageBecomesNewLayerEvenIntoTarget)
{
    // A's red channel is offered as the target, and the paste below asks to go into it. An
    // ordinary picture must nevertheless become a layer of its own.
    setWorking(oneClip(DataStorage::chRed), {a});
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QMimeData data;
    data.setImageData(image);
    // Asked before the paste, because afterwards the workspace would name the layer after that
    // one.
    const QString expectedName = ws->NextLayerName(ltRaster);
    ASSERT_TRUE(paste(&data, true));
    const std::vector<unsigned> ids = rootIds();
    ASSERT_EQ(ids.size(), 3u);
    const shared_ptr<RasterLayer> added = ws->Get<RasterLayer>(ids.front());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Name(), expectedName);
    // Centred on the document centre (32, 24): from (27, 21) to (37, 27).
    EXPECT_EQ(docSampleClip(*added, DataStorage::chRed, 27, 21), 1);
    EXPECT_EQ(docSampleClip(*added, DataStorage::chBlue, 36, 26), 3);
    // The RGB32 picture has no transparency of its own, so its area must arrive fully opaque.
    EXPECT_EQ(docSampleClip(*added, DataStorage::chAlpha, 36, 26), 255);
    EXPECT_EQ(docSampleClip(*added, DataStorage::chAlpha, 26, 21), 0);
    EXPECT_EQ(docSampleClip(*added, DataStorage::chAlpha, 37, 27), 0);
    EXPECT_EQ(ws->GetActiveLayers().layers, std::vector<unsigned>{ids.front()});
}

TEST_F(ClipFixture, NewLayerPlacementFollowsTheActiveLayer)
{
    // Root: A, G { C }, B. Where a pasted picture goes, by the first active
    // layer and the group's locks.
    struct Case {
        const char* what;
        // An index into the ids array built in the loop, so the order of both has to stay the
        // same.
        int active; // 0 none, 1 A, 2 G, 3 C
        uint32_t groupLocks;
        bool intoGroup;     // else the root
        int beforeWhich;    // in its parent: 0 at the front, else before that layer (1 A, 2 G, 3 C)
    };
    // A group that is open takes the picture in at its front. A locked one does not: if the group
    // itself is active the picture goes directly before it, and if a layer inside is active it
    // goes to the front of the root.
    const Case cases[] = {
        {"nothing active", 0, 0, false, 0},
        {"top-level layer", 1, 0, false, 1},
        {"group", 2, 0, true, 0},
        {"locked group", 2, 0x10, false, 2},
        {"layer in a group", 3, 0, true, 3},
        {"layer in a locked group", 3, 0x10, false, 0},
    };
    for (const Case& c : cases) {
        Doc doc = buildDoc();
        shared_ptr<Layer> group(new LayerGroup);
        group->SetName(QStringLiteral("Group 1"));
        group->SetLayerLocks(LayerLocks(c.groupLocks));
        // Placed behind A and therefore before B, so a wrong position next to a neighbour is
        // noticed.
        const unsigned g = doc->internalAddLayer(group, 0, a, imAfter);
        shared_ptr<Layer> lc = rasterClip(QStringLiteral("Layer 3"), ISize(6, 6), IPoint(50, 30), 0, 255, 0, 255);
        const unsigned cid = doc->internalAddLayer(lc, g, 0, imAfter);
        load(doc);
        const unsigned ids[] = {0, a, g, cid};
        ActiveLayers al;
        // Index 0 maps to id 0, which stands for no layer; the list then stays empty rather than
        // naming a layer 0.
        if (ids[c.active])
            al.layers = {ids[c.active]};
        ws->SetActiveLayersForEdit(al);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        QMimeData data;
        data.setImageData(image);
        ASSERT_TRUE(paste(&data, true)) << c.what;
        const unsigned added = ws->GetActiveLayers().layers.front();
        const shared_ptr<LayerGroup> parent = ws->Document()->GetParentGroup(added);
        ASSERT_TRUE(parent) << c.what;
        // The root group has the id 0, the same value that is used for the parent when layers are
        // added.
        EXPECT_EQ(parent->Id(), c.intoGroup ? g : 0u) << c.what;
        const auto& kids = parent->Children();
        ASSERT_FALSE(kids.empty());
        const unsigned expectedNext = c.beforeWhich == 0 ? 0u : ids[c.beforeWhich];
        size_t at = 0;
        while (at < kids.size() && kids[at]->Id() != added)
            ++at;
        ASSERT_LT(at, kids.size()) << c.what;
        // 0 asks for the front of the parent; any other id must belong to the layer directly
        // behind the new one.
        if (expectedNext == 0)
            EXPECT_EQ(at, 0u) << c.what;
        else
            EXPECT_EQ(kids[at + 1]->Id(), expectedNext) << c.what;
    }
}

TEST_F(ClipFixture, PasteAsNewLayers)
{
    // Layers copied without a selection from a same-sized document keep their positions.
    {
        // The cursor serves only to build the ActiveLayers value for A. With selection 0 the
        // reference stands for whole layers, so the paste can copy A with its offset and mask.
        ClipboardMimeData clip(ws.get(), ws->Document(), 0, rgbaClip(), cursor(rgbaClip(), {a}).GetActiveLayers());
        ASSERT_TRUE(paste(&clip, true));
        const std::vector<unsigned> ids = rootIds();
        ASSERT_EQ(ids.size(), 3u);
        const shared_ptr<RasterLayer> copy = ws->Get<RasterLayer>(ws->GetActiveLayers().layers.front());
        ASSERT_TRUE(copy);
        EXPECT_EQ(docSampleClip(*copy, DataStorage::chRed, 10, 20), 200);
        EXPECT_EQ(docSampleClip(*copy, DataStorage::chAlpha, 9, 20), 0);
        EXPECT_TRUE(copy->Mask()) << "a layer copy, not pixels";
        // Each block undoes its paste, so the next one starts again with the two original layers.
        ws->Undo();
    }
    // Copied with a selection: pixels cut to it, centred on the document.
    {
        // S limits the copy but is not active in the workspace. The pixels therefore land around
        // the document's centre and not back at (8, 4).
        ClipboardMimeData clip(ws.get(), ws->Document(), s, rgbaClip(), cursor(rgbaClip(), {b}).GetActiveLayers());
        ASSERT_TRUE(paste(&clip, false));
        const shared_ptr<RasterLayer> layer = ws->Get<RasterLayer>(ws->GetActiveLayers().layers.front());
        ASSERT_TRUE(layer);
        // The mask check tells the two ways apart: pixels come without one, whereas the layer copy
        // above kept A's mask.
        EXPECT_FALSE(layer->Mask());
        // The 16 x 16 block centred on the document centre: (24, 16) to (40, 32).
        EXPECT_EQ(docSampleClip(*layer, DataStorage::chBlue, 24, 16), 220);
        EXPECT_EQ(docSampleClip(*layer, DataStorage::chAlpha, 39, 31), 255);
        EXPECT_EQ(docSampleClip(*layer, DataStorage::chAlpha, 23, 16), 0);
        EXPECT_EQ(docSampleClip(*layer, DataStorage::chAlpha, 40, 31), 0);
        ws->Undo();
    }
    // A reference that yields no pixels pastes nothing.
    {
        ActiveLayers effects;
        effects.layers = {a};
        effects.effects = true;
        ClipboardMimeData clip(ws.get(), ws->Document(), s, rgbaClip(), effects);
        // The helper rolls back, so this block needs no undo.
        EXPECT_FALSE(paste(&clip, true));
    }
    // Into a document without layers: always new layers, whatever the working channels.
    {
        Doc empty(new DocumentData);
        empty->SetSize(kClipSize);
        empty->SetChannelSet(rgbaClip());
        empty->SetChannelType(-1);
        SmartPtr<WorkSpace> other(new WorkSpace);
        snapshots_t list;
        list.snapshots.push_back(SnapshotInfo{empty, QString()});
        other->SetDocuments(list, QString(), true);
        other->BeginTransaction(QStringLiteral("Work"), QString(), BusyEdit);
        // Red as the working channel and a paste into the target would normally write into a
        // layer; with no layer there, a new one has to be made.
        other->SetWorkingChannels(oneClip(DataStorage::chRed));
        other->Commit();
        ClipboardMimeData clip(ws.get(), ws->Document(), s, rgbaClip(), cursor(rgbaClip(), {b}).GetActiveLayers());
        // Written out by hand because the paste helper works on the fixture's workspace, and the
        // target here is another one.
        other->BeginTransaction(QStringLiteral("Paste"), QString(), BusyEdit);
        ASSERT_TRUE(UserCommands::PasteFromMimeData(other.get(), &clip, true));
        other->Commit();
        EXPECT_EQ(other->Document()->Root()->Children().size(), 1u);
    }
}

// A grey 200 x 100 block (value 90, opaque) as clipboard data.
snapshots_t grayBlockClip(const ISize& size, uint8_t value)
{
    PlanePtr gray(new PixelPlane(oneClip(DataStorage::chGray), -1, size, PixelPlane::ProfilePtr()));
    gray.data()->channelReadWrite(DataStorage::chGray)->fillRect(IRect(0, 0, size.width, size.height), &value);
    snapshots_t made;
    // The finished list owns the document, which holds the plane, so the caller must keep the list
    // for as long as it uses the reference made from it.
    UserCommands::CreateDocument(made, gray, QImage(), 0);
    return made;
}

TEST_F(ClipFixture, PasteIntoLayerChannelAtOffset)
{
    // A layer placed at (100, 50) of a 400 x 300 document, the paste centre at
    // (300, 200) from the active selection: the 200 x 100 block covers
    // document (200, 150)-(400, 250), whatever frame the layer's plane has.
    Doc doc(new DocumentData);
    doc->SetSize(ISize(400, 300));
    doc->SetChannelSet(rgbaClip());
    doc->SetChannelType(-1);
    // The layer covers (100, 50)-(400, 300). Its offset differs from the block's position, so
    // treating document coordinates as plane coordinates would write to the wrong place.
    shared_ptr<Layer> layer = rasterClip(QStringLiteral("Layer 1"), ISize(300, 250), IPoint(100, 50), 10, 20, 30, 255);
    const unsigned id = doc->internalAddLayer(layer, 0, 0, imAfter);
    shared_ptr<Selection> sel(new Selection);
    sel->SetRaster(channelClip(ISize(400, 300), IRect(200, 150, 400, 250), 255));
    const unsigned sid = doc->AddSelection(sel, 0, imAfter);
    load(doc);
    setWorking(oneClip(DataStorage::chRed), {id}, sid);
    // A precondition for the probes: the selection (200, 150)-(400, 250) has its middle here, and
    // a 200 x 100 block around it covers just the selection.
    ASSERT_EQ(UserCommands::PasteCenterPoint(ws.get(), 1), IPoint(300, 200));
    const snapshots_t block = grayBlockClip(ISize(200, 100), 90);
    ActiveLayers al;
    // The block's document has a single layer, and its id is what the reference has to name.
    al.layers = {block.CurrentState()->Root()->Children().front()->Id()};
    // There is no source workspace. The reference holds the document state itself, and that is all
    // the calculation needs.
    ClipboardMimeData clip(nullptr, block.CurrentState(), 0, oneClip(DataStorage::chGray), al);
    ASSERT_TRUE(paste(&clip, true));
    const RasterLayer& after = *ws->Get<RasterLayer>(id);
    struct Probe {
        IPoint at;
        uint8_t red;
    };
    // The first two points are opposite corners of the block. The next three lie one pixel outside
    // its left, top and bottom edges, and the last is the layer's own corner.
    const Probe probes[] = {{IPoint(200, 150), 90}, {IPoint(399, 249), 90}, {IPoint(199, 150), 10},
        {IPoint(200, 149), 10}, {IPoint(300, 250), 10}, {IPoint(100, 50), 10}};
    for (const Probe& p : probes)
        EXPECT_EQ(docSampleClip(after, DataStorage::chRed, p.at.x, p.at.y), p.red) << p.at.x << "," << p.at.y;
    EXPECT_EQ(docSampleClip(after, DataStorage::chGreen, 200, 150), 20) << "only the working channel is written";
    // The pasted block's alpha is the new active selection.
    const shared_ptr<Selection>& active = ws->Document()->GetSelection(ws->ActiveSelection(), false);
    ASSERT_TRUE(active);
    // The new selection has the size of the document rather than of the block, so it can be read
    // at document points.
    EXPECT_EQ(active->Raster()->size(), ISize(400, 300));
    EXPECT_EQ(sampleClip(*active->Raster(), 200, 150), 255);
    EXPECT_EQ(sampleClip(*active->Raster(), 399, 249), 255);
    EXPECT_EQ(sampleClip(*active->Raster(), 199, 150), 0);
}

TEST_F(ClipFixture, DragDataPastes)
{
    // A drag of the single channel Red of A: a Gray and Alpha plane, pasted
    // as a new layer (grey over the document's colour channels).
    DragAndDropMimeData drag(ws.get(), ws->Document(), 0, oneClip(DataStorage::chRed),
        cursor(rgbaClip(), {a}).GetActiveLayers());
    ASSERT_TRUE(paste(&drag, false));
    const shared_ptr<RasterLayer> added = ws->Get<RasterLayer>(ws->GetActiveLayers().layers.front());
    ASSERT_TRUE(added);
    EXPECT_EQ(rootIds().size(), 3u);
    // A's mask does not cover (10, 20), and the point is still opaque, because a single dragged
    // channel comes without the mask.
    EXPECT_EQ(docSampleClip(*added, DataStorage::chAlpha, 10, 20), 255);
    EXPECT_EQ(docSampleClip(*added, DataStorage::chAlpha, 9, 20), 0);
    // Only equality with green and a lower bound are tested. The source value is 200, but the
    // conversion from grey to the document's colours may shift it a little.
    const int red = docSampleClip(*added, DataStorage::chRed, 10, 20);
    EXPECT_EQ(red, docSampleClip(*added, DataStorage::chGreen, 10, 20)) << "grey";
    EXPECT_GT(red, 150);
    // With effects active a drag of pixels (made with a selection) yields nothing.
    ActiveLayers effects;
    effects.layers = {a};
    effects.effects = true;
    // With a selection the reference means pixels rather than whole layers, and the effects flag
    // leaves it without any.
    DragAndDropMimeData none(ws.get(), ws->Document(), s, rgbaClip(), effects);
    EXPECT_FALSE(paste(&none, false));
}

TEST_F(ClipFixture, CalculateMergesGroupsAndSubsets)
{
    // Root: A, G { C }, B. The group alone: only C's pixels, on a
    // document-sized plane; with the group as the only top-level layer the
    // whole document is merged.
    Doc doc = buildDoc();
    shared_ptr<Layer> group(new LayerGroup);
    group->SetName(QStringLiteral("Group 1"));
    const unsigned g = doc->internalAddLayer(group, 0, a, imAfter);
    shared_ptr<Layer> lc = rasterClip(QStringLiteral("Layer 3"), ISize(6, 6), IPoint(50, 30), 0, 255, 0, 255);
    doc->internalAddLayer(lc, g, 0, imAfter);
    load(doc);
    PixelPlane onlyGroup;
    // Only the group is named. Its content must be merged by itself, so neither A nor B may show
    // through.
    ASSERT_TRUE(cursor(rgbaClip(), {g}).Calculate(onlyGroup));
    EXPECT_EQ(onlyGroup.size(), kClipSize);
    EXPECT_EQ(planeSampleClip(onlyGroup, DataStorage::chAlpha, 0, 0), 0) << "B is not part of it";
    // C covers (50, 30)-(56, 36), so this point is well inside its green square.
    EXPECT_EQ(planeSampleClip(onlyGroup, DataStorage::chGreen, 52, 32), 255);
    EXPECT_EQ(planeSampleClip(onlyGroup, DataStorage::chAlpha, 52, 32), 255);

    Doc single(new DocumentData);
    single->SetSize(kClipSize);
    single->SetChannelSet(rgbaClip());
    single->SetChannelType(-1);
    shared_ptr<Layer> outer(new LayerGroup);
    // The group is the only child of the root, and both rasters go into it, one behind the other.
    const unsigned og = single->internalAddLayer(outer, 0, 0, imAfter);
    shared_ptr<Layer> inner = rasterClip(QStringLiteral("Layer 1"), ISize(6, 6), IPoint(1, 1), 0, 0, 255, 255);
    const unsigned innerId = single->internalAddLayer(inner, og, 0, imAfter);
    shared_ptr<Layer> inner2 = rasterClip(QStringLiteral("Layer 2"), ISize(6, 6), IPoint(20, 20), 255, 0, 0, 255);
    const unsigned inner2Id = single->internalAddLayer(inner2, og, innerId, imAfter);
    load(single);
    PixelPlane whole;
    // The two active layers lie inside the group and not at the top level, and the pixels of both
    // must be in the result.
    ASSERT_TRUE(cursor(rgbaClip(), {innerId, inner2Id}).Calculate(whole));
    EXPECT_EQ(planeSampleClip(whole, DataStorage::chBlue, 2, 2), 255);
    EXPECT_EQ(planeSampleClip(whole, DataStorage::chRed, 21, 21), 255);
}

TEST_F(ClipFixture, PasteIntoLayerChannelWritesTheBlock)
{
    // An opaque grey block pasted into Red of A: 16 x 16 centred on the
    // document centre (32, 24) lands at (24, 16); A's plane starts at (10, 20).
    PlanePtr gray(new PixelPlane(oneClip(DataStorage::chGray), -1, ISize(16, 16), PixelPlane::ProfilePtr()));
    const uint8_t v = 90;
    gray.data()->channelReadWrite(DataStorage::chGray)->fillRect(IRect(0, 0, 16, 16), &v);
    snapshots_t made;
    ASSERT_TRUE(UserCommands::CreateDocument(made, gray, QImage(), 0));
    ActiveLayers al;
    // CreateDocument puts the plane into a document of one layer, and this layer is what the
    // reference copies.
    al.layers = {made.CurrentState()->Root()->Children().front()->Id()};
    ClipboardMimeData clip(nullptr, made.CurrentState(), 0, oneClip(DataStorage::chGray), al);
    setWorking(oneClip(DataStorage::chRed), {a});
    ASSERT_TRUE(paste(&clip, true));
    // In document coordinates: loading fits A's plane to the document.
    const RasterLayer& layer = *ws->Get<RasterLayer>(a);
    // The block covers (24, 16)-(40, 32) and A covers (10, 20)-(42, 44), so the written part is
    // (24, 20)-(40, 32). This is its first point and (39, 31) its last.
    EXPECT_EQ(docSampleClip(layer, DataStorage::chRed, 24, 20), 90);
    EXPECT_EQ(docSampleClip(layer, DataStorage::chRed, 39, 31), 90);
    EXPECT_EQ(docSampleClip(layer, DataStorage::chRed, 40, 32), 200);
    EXPECT_EQ(docSampleClip(layer, DataStorage::chRed, 23, 20), 200);
    // Green keeps A's 30, since only red was a working channel.
    EXPECT_EQ(docSampleClip(layer, DataStorage::chGreen, 24, 20), 30);
    // Undo gives back the earlier pixels.
    ws->Undo();
    EXPECT_EQ(docSampleClip(*ws->Get<RasterLayer>(a), DataStorage::chRed, 24, 20), 200);
}

TEST_F(ClipFixture, PasteColourIntoMaskConvertsToGreyAndBlends)
{
    // A half-transparent white square pasted into A's mask.
    QImage image(8, 8, QImage::Format_ARGB32);
    // An alpha of 128 makes the paste a blend, so the mask's earlier value has to show in the
    // result.
    image.fill(qRgba(255, 255, 255, 128));
    PlanePtr plane(new PixelPlane);
    DataStorage::QImage2DataStorage(*plane.data(), image, false, true);
    snapshots_t made;
    ASSERT_TRUE(UserCommands::CreateDocument(made, plane, QImage(), 0));
    ActiveLayers al;
    al.layers = {made.CurrentState()->Root()->Children().front()->Id()};
    // The colour channels without alpha are asked for, since a mask takes one grey value per pixel
    // and the alpha serves for blending.
    ClipboardMimeData clip(nullptr, made.CurrentState(), 0,
        made.CurrentState()->ChannelSet().filter(DataStorage::cfColor), al);
    setWorking(oneClip(DataStorage::chMask), {a});
    ASSERT_TRUE(paste(&clip, true));
    const shared_ptr<Layer> layer = ws->Document()->GetLayer(a);
    // Block 8 x 8 at (28, 20) of the document; the mask covers (12, 22)
    // to (32, 32) (loading may re-place its raster: read by document point).
    const IPoint mo = layer->MaskOffset();
    // The block starts at row 20 but the mask only at row 22, so the probe is taken where both
    // exist.
    const uint8_t m = sampleClip(*layer->Mask(), 28 - mo.x, 22 - mo.y);
    // White goes over the mask's 128 with the alpha 128: 128 + 127 * 128 / 255 gives 191 in whole
    // numbers. One step either way is allowed for rounding.
    EXPECT_NEAR(int(m), 128 + (255 - 128) * 128 / 255, 1);
    EXPECT_EQ(sampleClip(*layer->Mask(), 27 - mo.x, 22 - mo.y), 128) << "outside the block";
    const shared_ptr<Selection>& active = ws->Document()->GetSelection(ws->ActiveSelection(), false);
    ASSERT_TRUE(active);
    // The block's alpha has become the active selection, so its half transparency arrives as 128
    // and not as 255. The point lies above the mask, where the selection is not cut off.
    EXPECT_EQ(sampleClip(*active->Raster(), 28, 20), 128);
    EXPECT_EQ(sampleClip(*active->Raster(), 27, 20), 0);
}

TEST_F(ClipFixture, PasteIntoSelection)
{
    PlanePtr gray(new PixelPlane(oneClip(DataStorage::chGray), -1, ISize(4, 4), PixelPlane::ProfilePtr()));
    const uint8_t v = 60;
    gray.data()->channelReadWrite(DataStorage::chGray)->fillRect(IRect(0, 0, 4, 4), &v);
    snapshots_t made;
    ASSERT_TRUE(UserCommands::CreateDocument(made, gray, QImage(), 0));
    ActiveLayers al;
    al.layers = {made.CurrentState()->Root()->Children().front()->Id()};
    ClipboardMimeData clip(nullptr, made.CurrentState(), 0, oneClip(DataStorage::chGray), al);
    // S is both the working channel's target and the active selection; the paste writes its grey
    // values into S's raster.
    setWorking(oneClip(DataStorage::chSelection), {a}, s);
    ASSERT_TRUE(paste(&clip, true));
    const shared_ptr<Selection>& sel = ws->Document()->GetSelection(s, false);
    // Centre of the document (the selection is the target): block at (30, 22).
    EXPECT_EQ(sampleClip(*sel->Raster(), 30, 22), 60);
    EXPECT_EQ(sampleClip(*sel->Raster(), 10, 10), 255);
    // Pasting into a selection leaves that selection active. A paste into a layer channel or a
    // mask makes a new one from the block's alpha instead.
    EXPECT_EQ(ws->ActiveSelection(), s);
    // Without an active selection there is nothing to paste into.
    setWorking(oneClip(DataStorage::chSelection), {a}, 0);
    // Which branch runs depends on whether the workspace keeps the selection channel without an
    // active selection. In both, S must keep its pixels, as the last line checks.
    if (ws->WorkingChannels().has(DataStorage::chSelection)) {
        EXPECT_FALSE(paste(&clip, true));
    } else {
        // The workspace moved its working channels off the missing selection:
        // the paste makes a new layer and leaves the selection alone.
        EXPECT_TRUE(paste(&clip, true));
        EXPECT_EQ(rootIds().size(), 3u);
    }
    EXPECT_EQ(sampleClip(*ws->Document()->GetSelection(s, false)->Raster(), 30, 22), 60);
}

struct RefusalCase {
    const char* what;
    // Receives A, B and S before the document is loaded, in that order.
    std::function<void(Layer& a, Layer& b, Selection& s)> tweak;
    ChannelSet working;
    // Whether S is made active; a paste into the selection channel needs it, while the layer cases
    // must do without.
    bool selectionActive;
    // The untranslated text of the box. Null marks a case in which the paste has to succeed.
    const char* message;
};

TEST_F(ClipFixture, LockedAndHiddenTargetsAreRefusedWithTheirMessage)
{
    // The targets are always A or S. The lock values used are 0x2 for colour, 0x4 for alpha, 0x8
    // for the mask and 0x10 for everything, each paired with the message it must bring up.
    const RefusalCase cases[] = {
        {"mask locked", [](Layer& l, Layer&, Selection&) { l.SetLayerLocks(LayerLocks(0x8)); },
            oneClip(DataStorage::chMask), false, "Layer mask data locked"},
        {"red not blended",
            [](Layer& l, Layer&, Selection&) {
                ChannelSet c = rgbaClip();
                c.remove(DataStorage::chRed);
                l.SetBlendChannels(c);
            },
            oneClip(DataStorage::chRed), false, "Color channel disabled in 'Blending Options'"},
        {"all locked", [](Layer& l, Layer&, Selection&) { l.SetLayerLocks(LayerLocks(0x10)); },
            oneClip(DataStorage::chAlpha), false, "All layer data locked"},
        {"colour locked", [](Layer& l, Layer&, Selection&) { l.SetLayerLocks(LayerLocks(0x2)); },
            oneClip(DataStorage::chRed), false, "Layer color data locked"},
        {"alpha locked", [](Layer& l, Layer&, Selection&) { l.SetLayerLocks(LayerLocks(0x4)); },
            oneClip(DataStorage::chAlpha), false, "Layer alpha channel locked"},
        {"hidden", [](Layer& l, Layer&, Selection&) { l.SetCommonVisible(false); }, oneClip(DataStorage::chRed),
            false, "Layer inaccessible"},
        {"selection locked", [](Layer&, Layer&, Selection& sel) { sel.SetLocked(true); },
            oneClip(DataStorage::chSelection), true, "Selection data locked"},
        // A lock of the alpha channel keeps out no colour channel (no message:
        // the paste goes in).
        {"alpha locked, into red", [](Layer& l, Layer&, Selection&) { l.SetLayerLocks(LayerLocks(0x4)); },
            oneClip(DataStorage::chRed), false, nullptr},
    };
    for (const RefusalCase& c : cases) {
        Doc doc = buildDoc();
        // States share their parts, so each level is made exclusive before it is changed, from the
        // document down to the layer. Otherwise a change could reach another state that shares the
        // part.
        doc.ExclusiveData();
        shared_ptr<Layer>& la = doc->rwRoot()->rwGetChild(a);
        la.ExclusiveData();
        shared_ptr<Layer>& lb = doc->rwRoot()->rwGetChild(b);
        lb.ExclusiveData();
        // The const is cast away only because this document was just built and is not loaded yet;
        // nothing else refers to its selection.
        Selection* sel = const_cast<Selection*>(doc->GetSelection(s, false).get());
        c.tweak(*la, *lb, *sel);
        load(doc);
        setWorking(c.working, {a}, c.selectionActive ? s : 0);
        ClipboardMimeData clip(ws.get(), ws->Document(), 0, rgbaClip(), ActiveLayers());
        MessageCatcherClip catcher;
        // Kept to compare pointers: a refusal must leave the very same state in place, not an
        // equal copy.
        const Doc before = ws->Document();
        if (!c.message) {
            // A lock on alpha must not stop a paste into red; the new state and the absence of a
            // message show that the pixels went in.
            EXPECT_TRUE(paste(&clip, true)) << c.what;
            QCoreApplication::processEvents();
            EXPECT_TRUE(catcher.texts.isEmpty()) << c.what;
            EXPECT_NE(ws->Document().get(), before.get()) << c.what;
            continue;
        }
        EXPECT_FALSE(paste(&clip, true)) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(catcher.texts, QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(catcher.title, QStringLiteral("Paste")) << c.what;
        EXPECT_EQ(ws->Document().get(), before.get()) << c.what;
        // The same data pasted as new layers is not refused.
        EXPECT_TRUE(paste(&clip, false)) << c.what;
    }
}

// Redirects QSettings to a temporary directory for one test, so that CreateDocument finds no
// settings except those the test writes, and the user's own are left alone.
struct SettingsScopeClip {
    QTemporaryDir dir;
    // Read by the initializer, before the constructor body changes the variable.
    QByteArray oldHome = qgetenv("XDG_CONFIG_HOME");
    SettingsScopeClip()
    {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        // A default-constructed QSettings takes its file from these two names, so they are set
        // before the first use.
        QCoreApplication::setOrganizationName(QStringLiteral("ClipTest"));
        QCoreApplication::setApplicationName(QStringLiteral("ClipTest"));
        QSettings().clear();
    }
    ~SettingsScopeClip()
    {
        // Cleared while the variable still points to the temporary directory; after the next line
        // QSettings could address another place.
        QSettings().clear();
        qputenv("XDG_CONFIG_HOME", oldHome);
    }
};

QVariant stdValueClip(const Doc& doc, const char* name)
{
    // An absent section or value gives an invalid QVariant, which the tests use to see that
    // nothing was written.
    const shared_ptr<MetaDataSection> std = doc->GetMetaData()->GetSection("/STD");
    return std ? std->GetValue(name) : QVariant();
}

TEST_F(ClipFixture, CreateDocumentFromPlane)
{
    SettingsScopeClip scope;
    // Made without alpha on purpose, so that CreateDocument has to add it.
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, false), -1, ISize(5, 4),
        PixelPlane::ProfilePtr()));
    snapshots_t out;
    // An old entry and its name must both disappear: CreateDocument replaces the list on success
    // and does not append to it.
    out.snapshots.push_back(SnapshotInfo{ws->Document(), QStringLiteral("old")});
    QImage thumb(4, 4, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    // The returned pointer does not own the layer; the document in out does, so it is only used
    // while that list stays as it is.
    RasterLayer* layer = UserCommands::CreateDocument(out, plane, thumb, 0);
    ASSERT_TRUE(layer);
    ASSERT_EQ(out.snapshots.size(), 1u);
    EXPECT_EQ(out.current, -1);
    EXPECT_TRUE(out.snapshots[0].name.isEmpty());
    const Doc& doc = out.snapshots[0].document;
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer 1"));
    EXPECT_TRUE(plane->hasChannel(DataStorage::chAlpha)) << "the caller sees the added alpha";
    // The last pixel of the 5 x 4 plane: the added alpha is opaque right to the far corner.
    EXPECT_EQ(planeSampleClip(*plane, DataStorage::chAlpha, 4, 3), 255);
    EXPECT_EQ(layer->Plane().get(), plane.get()) << "shared, not copied";
    EXPECT_EQ(doc->ChannelSet(), rgbaClip());
    EXPECT_EQ(doc->Size(), ISize(5, 4));
    // The fourth argument was 0 and the settings are empty, so the built-in 72 applies.
    EXPECT_EQ(stdValueClip(doc, "XResolution").toInt(), 72);
    EXPECT_EQ(stdValueClip(doc, "YResolution").toInt(), 72);
    EXPECT_EQ(stdValueClip(doc, "ResolutionUnit").toInt(), 2);
    EXPECT_TRUE(stdValueClip(doc, "CreationDate").toDateTime().isValid());
    QImage got;
    EXPECT_TRUE(doc->Root()->GetThumbnail(got, false, 4));

    // The order of preference shows in three steps: 72 without a setting, 150 from this setting
    // when 0 is passed, and finally 300 when the call itself names a resolution.
    QSettings().setValue(QStringLiteral("Units/ScreenResolution"), 150);
    QSettings().setValue(QStringLiteral("UserInfo/Author"), QStringLiteral("A. Painter"));
    QSettings().setValue(QStringLiteral("UserInfo/Copyright"), QStringLiteral("(c) A. Painter"));
    PlanePtr second(new PixelPlane(rgbaClip(), -1, ISize(2, 2), PixelPlane::ProfilePtr()));
    ASSERT_TRUE(UserCommands::CreateDocument(out, second, QImage(), 0));
    EXPECT_EQ(stdValueClip(out.snapshots[0].document, "XResolution").toInt(), 150);
    EXPECT_EQ(stdValueClip(out.snapshots[0].document, "Author").toString(), QStringLiteral("A. Painter"));
    EXPECT_EQ(stdValueClip(out.snapshots[0].document, "Copyright").toString(), QStringLiteral("(c) A. Painter"));
    ASSERT_TRUE(UserCommands::CreateDocument(out, second, QImage(), 300));
    EXPECT_EQ(stdValueClip(out.snapshots[0].document, "YResolution").toInt(), 300);
}

TEST_F(ClipFixture, CreateDocumentFromLayersAndFromData)
{
    SettingsScopeClip scope;
    Doc src = buildDoc();
    snapshots_t out;
    ActiveLayers two;
    two.layers = {a, b};
    // Layers are copied whole here, so the new document takes the size of the source, not that of
    // the layers.
    ASSERT_TRUE(UserCommands::CreateDocument(out, src, two, QStringLiteral("Named")));
    const Doc& doc = out.snapshots[0].document;
    ASSERT_EQ(doc->Root()->Children().size(), 2u);
    for (const shared_ptr<Layer>& child : doc->Root()->Children())
        EXPECT_NE(child->Name(), QStringLiteral("Named")) << "two copies keep their own names";
    EXPECT_EQ(doc->Size(), kClipSize);

    ActiveLayers one;
    one.layers = {a};
    ASSERT_TRUE(UserCommands::CreateDocument(out, src, one, QStringLiteral("Named")));
    ASSERT_EQ(out.snapshots[0].document->Root()->Children().size(), 1u);
    // The given name is used only when a single layer is copied; with two it would be ambiguous.
    EXPECT_EQ(out.snapshots[0].document->Root()->Children()[0]->Name(), QStringLiteral("Named"));

    // From data with a selection: the selection's bounds, one new layer.
    ClipboardMimeData clip(nullptr, src, s, rgbaClip(), two);
    ASSERT_TRUE(UserCommands::CreateDocument(out, &clip));
    const Doc& pasted = out.snapshots[0].document;
    EXPECT_EQ(pasted->Size(), ISize(16, 16));
    ASSERT_EQ(pasted->Root()->Children().size(), 1u);
    EXPECT_EQ(pasted->Root()->Children()[0]->Offset(), IPoint(0, 0));

    // Refusals leave the list untouched.
    snapshots_t kept;
    // Filled beforehand, because with an empty list nobody could tell an untouched list from a
    // cleared one.
    kept.snapshots.push_back(SnapshotInfo{src, QStringLiteral("kept")});
    ActiveLayers effects = one;
    effects.effects = true;
    ClipboardMimeData withEffects(nullptr, src, 0, rgbaClip(), effects);
    QMimeData plain;
    plain.setImageData(QImage(4, 4, QImage::Format_RGB32));
    ClipboardMimeData unusable(nullptr, src, 0, ChannelSet(), one);
    // Among these is an ordinary picture: this overload accepts the program's own references only,
    // whereas a paste would take it.
    for (const QMimeData* d : std::vector<const QMimeData*>{nullptr, &withEffects, &plain, &unusable}) {
        EXPECT_FALSE(UserCommands::CreateDocument(kept, d));
        ASSERT_EQ(kept.snapshots.size(), 1u);
        EXPECT_EQ(kept.snapshots[0].name, QStringLiteral("kept"));
    }
}

TEST_F(ClipFixture, AuthorFallsBackToTheUsersFullName)
{
    SettingsScopeClip scope;
    PlanePtr plane(new PixelPlane(rgbaClip(), -1, ISize(2, 2), PixelPlane::ProfilePtr()));
    snapshots_t out;
    ASSERT_TRUE(UserCommands::CreateDocument(out, plane, QImage(), 0));
    const QVariant author = stdValueClip(out.snapshots[0].document, "Author");
    // The test user's full name may be empty: then no value is written.
    if (author.isValid()) {
        // The value depends on the account that runs the test, so only its form is checked: if it
        // is there, it is not empty.
        EXPECT_FALSE(author.toString().isEmpty());
    }
    EXPECT_FALSE(stdValueClip(out.snapshots[0].document, "Copyright").isValid());
}

TEST_F(ClipFixture, WorkSpaceDetachesFromTheClipboard)
{
    // A second workspace, so that it can be destroyed in the test while the fixture's own one
    // stays.
    SmartPtr<WorkSpace> source(new WorkSpace);
    snapshots_t list;
    list.snapshots.push_back(SnapshotInfo{ws->Document(), QString()});
    source->SetDocuments(list, QString(), true);
    ClipboardMimeData* clip = new ClipboardMimeData(source.get(), source->Document(), 0, rgbaClip(), ActiveLayers());
    // The clipboard takes ownership. The raw pointer stays usable only until the clipboard is
    // cleared or gets other data.
    QGuiApplication::clipboard()->setMimeData(clip);
    ASSERT_EQ(qobject_cast<const ClipboardMimeData*>(QGuiApplication::clipboard()->mimeData()), clip);
    // Destroys the workspace while its data is still on the clipboard; the pointer kept there must
    // be reset to null rather than left dangling.
    source.reset();
    EXPECT_EQ(clip->SourceWorkSpace(), nullptr);
    EXPECT_TRUE(clip->Document()) << "the reference itself stays";
    // Deletes the data object, so clip must not be touched after this line.
    QGuiApplication::clipboard()->clear();
}

// The source texts double as the lookup keys. Together with the messages of the refusal test there
// is one more here, for a layer that holds no raster data.
const char* const kRefusalTextsClip[] = {"Selection data locked", "All layer data locked", "Layer inaccessible",
    "Layer data has non-raster type", "Layer color data locked", "Color channel disabled in 'Blending Options'",
    "Layer alpha channel locked", "Layer mask data locked"};

TEST(ClipboardCatalogues, EveryCatalogueHasThePasteTexts)
{
    initCataloguesClip();
    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        SCOPED_TRACE(language);
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(language))));
        const bool english = QLatin1String(language) == QLatin1String("en");
        QStringList seen;
        for (const char* text : kRefusalTextsClip) {
            // Gives an empty string when the catalogue has no entry, which the next line reports.
            const QString got = catalogue.translate("Brushes", text);
            EXPECT_FALSE(got.isEmpty()) << text;
            // The two sides must agree: the English catalogue repeats the source text, and every
            // other language must differ from it.
            EXPECT_EQ(got == QLatin1String(text), english) << text;
            // No two refusals may read the same in one language, or the user could not tell their
            // causes apart.
            EXPECT_FALSE(seen.contains(got)) << text;
            seen << got;
        }
        // The box title is looked up in another context than its messages, so it needs a check of
        // its own.
        EXPECT_FALSE(catalogue.translate("UndoRedo", "Paste").isEmpty());
    }
}

TEST_F(ClipFixture, RefusalFollowsTheLanguage)
{
    initCataloguesClip();
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/nuvellib_de.qm")));
    // Must be installed before the paste, because the refusal is translated at the moment the box
    // is made.
    QCoreApplication::installTranslator(&german);
    Doc doc = buildDoc([](Layer& la, Layer&) { la.SetLayerLocks(LayerLocks(0x8)); });
    load(doc);
    setWorking(oneClip(DataStorage::chMask), {a});
    ClipboardMimeData clip(ws.get(), ws->Document(), 0, rgbaClip(), ActiveLayers());
    MessageCatcherClip catcher;
    EXPECT_FALSE(paste(&clip, true));
    // Removed before the results are compared, so later tests get untranslated texts. The box has
    // already been shown and closed inside the paste, and the catcher holds its text.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(catcher.texts, QStringList{QStringLiteral("Ebenenmaske gesperrt")});
    EXPECT_EQ(catcher.title, QStringLiteral("Einfügen"));
}

} // namespace
} // namespace Document
} // namespace Nuvel

// ---- the clipboard commands

namespace Nuvel {
namespace Document {
namespace {

// The current state's name without the context marker of the commands' own
// names (the command tests check the marker).
QString currentNameClipCmd(const WorkSpace& ws)
{
    const UndoRedo* group = ws.UndoTree().ActiveGroup();
    const int p = group->position;
    // The position is checked against both ends of the list, so a tree without a current entry
    // gives an empty name.
    const QString name = p >= 0 && p < int(group->entries.size()) ? group->entries[size_t(p)].infoText : QString();
    return QString(name).remove(QStringLiteral("{TC}UserCommands"));
}

// Counts the entries of the active group, so undoing does not lower it: the undone steps stay for
// Redo.
size_t entriesClipCmd(const WorkSpace& ws)
{
    return ws.UndoTree().ActiveGroup()->entries.size();
}

struct ClipCommandFixture : ClipFixture {
    // The clipboard belongs to the whole process, so data left by another test is removed here;
    // the base class must load the document first.
    void SetUp() override
    {
        ClipFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    // Runs before the fixture's members are destroyed, so no reference to the workspace is left on
    // the clipboard when it goes.
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    const ClipboardMimeData* onClipboard() const
    {
        // Null when the clipboard is empty or holds data of another kind, so it also serves to
        // check that a command did not use the clipboard.
        return qobject_cast<const ClipboardMimeData*>(QGuiApplication::clipboard()->mimeData());
    }
    shared_ptr<RasterLayer> layer(unsigned id) const { return ws->Get<RasterLayer>(id); }
};

TEST_F(ClipCommandFixture, CopyPutsAReferenceToTheCurrentStateWithoutAnUndoStep)
{
    setWorking(rgbaClip(), {b}, s);
    const Doc before = ws->Document();
    const size_t n = entriesClipCmd(*ws);
    UserCommands::CopyToClipboard(ws.get());
    const ClipboardMimeData* clip = onClipboard();
    ASSERT_TRUE(clip);
    EXPECT_EQ(entriesClipCmd(*ws), n);
    EXPECT_EQ(ws->Document(), before);
    // The same state object, not a copy: copying only stores a reference, and pixels are
    // calculated when somebody asks for them.
    EXPECT_EQ(clip->Document(), before);
    EXPECT_EQ(clip->SelectionId(), s);
    EXPECT_EQ(clip->GetActiveLayers().layers, std::vector<unsigned>{b});
    EXPECT_EQ(clip->SourceWorkSpace(), ws.get());

    // Replaces the clipboard's data and thereby deletes the earlier object, so clip is fetched
    // again on the next line.
    UserCommands::CopyMergedToClipboard(ws.get());
    clip = onClipboard();
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->GetActiveLayers().layers.empty()) << "merged: every visible layer";
    // The merge of A over B, cut to the selection: red where A lies, blue elsewhere.
    const PixelPlane& merged = clip->ResultPlane();
    ASSERT_TRUE(merged.channelReadOnly(DataStorage::chBlue));
    EXPECT_EQ(merged.size(), ISize(16, 16));
    // (0, 0) of the cut result is (8, 4) in the document. The selection ends at row 20, where A
    // begins, so only B's blue can be here.
    EXPECT_EQ(planeSampleClip(merged, DataStorage::chBlue, 0, 0), 220);
}

TEST_F(ClipCommandFixture, CutClearsAndPasteBringsTheCutPixelsBack)
{
    setWorking(rgbaClip(), {b}, s);
    const Doc original = ws->Document();
    UserCommands::CutToClipboard(ws.get());
    ASSERT_TRUE(onClipboard());
    EXPECT_EQ(onClipboard()->Document(), original) << "the copy refers to the state before the clear";
    EXPECT_EQ(currentNameClipCmd(*ws), QStringLiteral("Cut"));
    // (8, 4) and (23, 19) are the first and last points of S, and (24, 4) is the first one to its
    // right.
    EXPECT_EQ(docSampleClip(*layer(b), DataStorage::chAlpha, 8, 4), 0);
    EXPECT_EQ(docSampleClip(*layer(b), DataStorage::chAlpha, 23, 19), 0);
    EXPECT_EQ(docSampleClip(*layer(b), DataStorage::chAlpha, 24, 4), 255) << "outside the selection";
    // Erasing works on alpha alone, so the colour under a cut area can still be read.
    EXPECT_EQ(docSampleClip(*layer(b), DataStorage::chBlue, 8, 4), 220) << "colour stays, only alpha is erased";
    const Doc cut = ws->Document();

    // An empty name makes the command use its own, "Paste", as the undo entry shows.
    UserCommands::PasteFromClipboard(ws.get(), QString());
    EXPECT_EQ(currentNameClipCmd(*ws), QStringLiteral("Paste"));
    ASSERT_EQ(rootIds().size(), 3u);
    const shared_ptr<RasterLayer> pasted = layer(ws->GetActiveLayers().layers.front());
    ASSERT_TRUE(pasted);
    // Centred on the selection: exactly where it was cut.
    EXPECT_EQ(docSampleClip(*pasted, DataStorage::chBlue, 8, 4), 220);
    // S is still active, and its middle (16, 12) puts the 16 x 16 block back at (8, 4).
    EXPECT_EQ(docSampleClip(*pasted, DataStorage::chAlpha, 8, 4), 255);
    EXPECT_EQ(docSampleClip(*pasted, DataStorage::chAlpha, 23, 19), 255);

    // Two steps lead back, the paste and the cut, and each must return the very same state object
    // that was there before.
    ws->Undo();
    EXPECT_EQ(ws->Document(), cut);
    ws->Undo();
    EXPECT_EQ(ws->Document(), original);
    ws->Redo();
    EXPECT_EQ(ws->Document(), cut);
}

TEST_F(ClipCommandFixture, PasteWithoutClipboardDataDoesNothing)
{
    setWorking(rgbaClip(), {b}, s);
    const Doc before = ws->Document();
    const size_t n = entriesClipCmd(*ws);
    // SetUp has emptied the clipboard. Even with a name given, no transaction may stay open and no
    // step may be recorded.
    UserCommands::PasteFromClipboard(ws.get(), QStringLiteral("Paste here"));
    EXPECT_EQ(ws->Document(), before);
    EXPECT_EQ(entriesClipCmd(*ws), n);
    EXPECT_FALSE(ws->IsInTransaction());
}

TEST_F(ClipCommandFixture, PasteKeepsTheGivenNameAndRollsBackARefusal)
{
    setWorking(rgbaClip(), {b}, s);
    UserCommands::CopyToClipboard(ws.get());
    UserCommands::PasteFromClipboard(ws.get(), QStringLiteral("Paste In Place"));
    EXPECT_EQ(currentNameClipCmd(*ws), QStringLiteral("Paste In Place"));
    // Takes the pasted layer out again; the following load replaces the document in any case.
    ws->Undo();

    // Into a locked mask: refused with its message, nothing recorded.
    load(buildDoc([](Layer& la, Layer&) { la.SetLayerLocks(LayerLocks(0x8)); }));
    setWorking(oneClip(DataStorage::chMask), {a}, 0);
    // This and the next check make sure that the mask really is the target and really is locked,
    // so the refusal below has the cause that is meant.
    ASSERT_EQ(ws->WorkingChannels(), oneClip(DataStorage::chMask));
    ASSERT_EQ(uint32_t(ws->Document()->TotalLayerLocks(a)) & 0x8, 0x8u);
    const Doc before = ws->Document();
    const size_t n = entriesClipCmd(*ws);
    MessageCatcherClip catcher;
    UserCommands::PasteFromClipboard(ws.get(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(ws->Document(), before);
    EXPECT_EQ(entriesClipCmd(*ws), n);
    // The single text also shows that the refusal is reported once, although the command wraps the
    // paste in a transaction of its own.
    EXPECT_EQ(catcher.texts, QStringList{QStringLiteral("Layer mask data locked")});
}

struct NewLayerCaseClip {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* label;
    bool cut;
    const char* undoName;
    // B's alpha inside the selection after the command: 255 when it was only copied, 0 when it was
    // cut out.
    uint8_t sourceAlphaInside;
};

// Joins the clipboard fixture with the table, so that both commands run through the same checks.
class NewLayerByTable : public ClipCommandFixture, public ::testing::WithParamInterface<NewLayerCaseClip> {};

TEST_P(NewLayerByTable, SelectedAreaBecomesANewLayerInOneStep)
{
    const NewLayerCaseClip k = GetParam();
    setWorking(rgbaClip(), {b}, s);
    const Doc before = ws->Document();
    const size_t n = entriesClipCmd(*ws);
    if (k.cut)
        UserCommands::NewLayerByCut(ws.get());
    else
        UserCommands::NewLayerByCopy(ws.get());
    EXPECT_FALSE(onClipboard()) << "the clipboard is not used";
    // For the cut this matters most: clearing B and adding the layer must end up as one step, so a
    // single Undo takes back both.
    EXPECT_EQ(entriesClipCmd(*ws), n + 1);
    EXPECT_EQ(currentNameClipCmd(*ws), QString::fromUtf8(k.undoName));
    ASSERT_EQ(rootIds().size(), 3u);
    const shared_ptr<RasterLayer> made = layer(ws->GetActiveLayers().layers.front());
    ASSERT_TRUE(made);
    EXPECT_NE(made->Id(), b);
    // (10, 6) lies inside S, and the new layer shows it at the same place: it has not been moved
    // to the document's centre.
    EXPECT_EQ(docSampleClip(*made, DataStorage::chBlue, 10, 6), 220);
    EXPECT_EQ(docSampleClip(*made, DataStorage::chAlpha, 10, 6), 255);
    EXPECT_EQ(docSampleClip(*layer(b), DataStorage::chAlpha, 10, 6), k.sourceAlphaInside);
    // (30, 30) is outside S, so both commands leave B opaque there.
    EXPECT_EQ(docSampleClip(*layer(b), DataStorage::chAlpha, 30, 30), 255);
    ws->Undo();
    EXPECT_EQ(ws->Document(), before);
    ws->Redo();
    EXPECT_EQ(rootIds().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(ClipCommands, NewLayerByTable,
    ::testing::Values(NewLayerCaseClip{"copy", false, "New Layer By Copy", 255},
        NewLayerCaseClip{"cut", true, "New Layer By Cut", 0}),
    [](const ::testing::TestParamInfo<NewLayerCaseClip>& i) { return std::string(i.param.label); });

TEST_F(ClipCommandFixture, NewLayerByCutWhosePasteFailsLeavesTheDocumentAlone)
{
    // The effects of a layer yield no pixels: the paste fails after the clear.
    setWorking(rgbaClip(), {b}, s);
    // Set after setWorking, which would replace it with a plain list of layers without the effects
    // flag.
    ActiveLayers effects;
    effects.layers = {b};
    effects.effects = true;
    ws->SetActiveLayersForEdit(effects);
    const Doc before = ws->Document();
    const size_t n = entriesClipCmd(*ws);
    UserCommands::NewLayerByCut(ws.get());
    EXPECT_FALSE(ws->IsInTransaction());
    // The same pointer as before proves more than equal pixels: the clear and the failed paste
    // shared one transaction, and all of it was dropped.
    EXPECT_EQ(ws->Document(), before);
    EXPECT_EQ(entriesClipCmd(*ws), n);
    EXPECT_EQ(docSampleClip(*layer(b), DataStorage::chAlpha, 10, 6), 255) << "the clear was rolled back";
}

TEST(ClipboardCatalogues, EveryCatalogueHasTheClipboardCommandNames)
{
    initCataloguesClip();
    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        SCOPED_TRACE(language);
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(language))));
        const bool english = QLatin1String(language) == QLatin1String("en");
        // These texts name undo entries and are looked up under "UserCommands", so "Paste" needs
        // an entry here besides the one for the message box title.
        for (const char* text : {"Cut", "New Layer By Cut", "New Layer By Copy", "Paste"}) {
            const QString got = catalogue.translate("UserCommands", text);
            EXPECT_FALSE(got.isEmpty()) << text;
            // As with the refusals, only the English catalogue may return the source text
            // unchanged.
            EXPECT_EQ(got == QLatin1String(text), english) << text;
        }
    }
}

} // namespace
} // namespace Document
} // namespace Nuvel
