// Composing several pyramid levels of one graph in turn, the way a
// workspace shows a document at one zoom after another: level 0, then 1,
// then 0 again on the same graph, for small trees with artistic and text
// layers and effects. Level 1 is checked against level 0 reduced the way
// the pyramids reduce (mean of each 2 x 2 block).
#include "SceneFixture.h"

#include "document/ArtisticLayer.h"
#include "document/TextLayer.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "base/tests/DeathTestChildren.h"

#include <QColor>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

const ISize kSwitchDoc(1024, 640);
constexpr std::chrono::milliseconds kSwitchLimit(60000);

// An artistic layer with a plain background of colour over backgroundRect
// (transparent elsewhere).
shared_ptr<Layer> makeArtisticSwitch(QColor colour, float opacity, const IRect& backgroundRect,
    LayerCombiner::eMode mode = LayerCombiner::Normal)
{
    ArtisticLayer* layer = new ArtisticLayer;
    ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder);
    ArtisticLayer::sDataHolder& h = *holder.data();
    h.raster = PixelPlane(rgba(), -1, kSwitchDoc, PixelPlane::ProfilePtr());
    h.flags = ArtisticLayer::BackgroundOn;
    h.transition = 1.f;
    h.color1 = DataStorage::ColorExchange(colour);
    h.backgroundOpacity = opacity;
    h.UpdateRasterPlane(backgroundRect);
    layer->SetDataHolder(holder);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(makeCombiner(mode));
    return shared_ptr<Layer>(layer);
}

// A text layer: one line of black text in a 240 x 80 box at offset.
shared_ptr<Layer> makeTextSwitch(const IPoint& offset, const char* text = "IIII HH")
{
    TextLayer* layer = new TextLayer;
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder);
    TextLayer::sDataHolder& h = *holder.data();
    h.SetDPI(::Nuvel::Detail::PointT<double>(72, 72));
    h.text->setHtml(QStringLiteral("<p style=\"font-size:48px\">%1</p>").arg(QString::fromLatin1(text)));
    h.boxWidth = 240;
    h.boxHeight = 80;
    h.UpdateAntialias();
    h.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), kSwitchDoc, QAbstractTextDocumentLayout::PaintContext());
    layer->SetDataHolder(holder);
    layer->SetOffset(offset);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(makeCombiner(LayerCombiner::Normal));
    return shared_ptr<Layer>(layer);
}

shared_ptr<LayerEffect> dropShadowSwitch(int distance, int size)
{
    DropShadow* shadow = new DropShadow;
    shadow->rwParams().distance = distance;
    shadow->rwParams().size = size;
    return shared_ptr<LayerEffect>(shadow);
}

ChannelSet rgbaMaskSwitch()
{
    ChannelSet c = rgba();
    c.add(DataStorage::chMask);
    return c;
}

struct SwitchCase {
    const char* name;
    std::function<void(DocumentData&)> build;
    // Level 1 against level 0 reduced: largest and mean sample difference.
    // Without effects only rounding differs; effects are drawn again at
    // level 1 with their sizes halved, so their edges differ more.
    int worstAllowed;
    double meanAllowed;
};

const std::vector<SwitchCase>& switchCases()
{
    const ISize d = kSwitchDoc;
    static const std::vector<SwitchCase> cases = {
        // The tree of the report: a raster, an artistic and a text layer.
        {"raster_artistic_text",
            [d](DocumentData& doc) {
                addOnTop(doc, makeRaster(d, IRect(0, 0, 1024, 640), Rgba{0, 0, 255, 255}));
                addOnTop(doc, makeArtisticSwitch(QColor(255, 0, 0), 0.5f, IRect(0, 0, 512, 640)));
                addOnTop(doc, makeTextSwitch(IPoint(600, 300)));
            },
            2, 0.05},
        {"groups_masks_hidden",
            [d](DocumentData& doc) {
                addOnTop(doc, makeRaster(d, IRect(0, 0, 1024, 640), Rgba{255, 255, 255, 255}));
                const unsigned iso = addOnTop(doc, makeGroup(LayerCombiner::Normal, 0.5f));
                addOnTop(doc, makeRaster(d, IRect(64, 64, 448, 448), Rgba{220, 30, 30, 255}), iso);
                addOnTop(doc, makeTextSwitch(IPoint(128, 256)), iso);
                shared_ptr<Layer> pass = makeGroup(LayerCombiner::PassThrough, 0.75f);
                pass->SetMask(makeMask(d, IRect(512, 0, 1024, 640), 255));
                pass->SetBlendChannels(rgbaMaskSwitch());
                const unsigned through = addOnTop(doc, pass);
                addOnTop(doc, makeArtisticSwitch(QColor(20, 180, 60), 1.f, IRect(384, 320, 1000, 620),
                    LayerCombiner::Overlay), through);
                shared_ptr<Layer> hidden = makeRaster(d, IRect(0, 0, 1024, 640), Rgba{0, 0, 0, 255});
                hidden->SetCommonVisible(false);
                addOnTop(doc, hidden);
            },
            2, 0.05},
        {"modes_adjustment",
            [d](DocumentData& doc) {
                addOnTop(doc, makeRaster(d, IRect(0, 0, 1024, 640), Rgba{60, 120, 180, 255}));
                addOnTop(doc, makeRaster(d, IRect(64, 64, 512, 384), Rgba{200, 40, 40, 255}, LayerCombiner::Multiply));
                addOnTop(doc, makeArtisticSwitch(QColor(40, 160, 40), 0.8f, IRect(256, 128, 768, 512),
                    LayerCombiner::Screen));
                addOnTop(doc, makeTextSwitch(IPoint(500, 420)));
                shared_ptr<Layer> adj = makeAdjustment(new Adjustment_Invert, LayerCombiner::Normal, 0.7f);
                adj->SetMask(makeMask(d, IRect(0, 320, 1024, 640)));
                adj->SetBlendChannels(rgbaMaskSwitch());
                addOnTop(doc, adj);
            },
            2, 0.05},
        {"effects",
            [d](DocumentData& doc) {
                addOnTop(doc, makeRaster(d, IRect(0, 0, 1024, 640), Rgba{255, 255, 255, 255}));
                shared_ptr<Layer> square = makeRaster(d, IRect(128, 128, 384, 384), Rgba{255, 0, 0, 255});
                square->AddEffect(dropShadowSwitch(24, 0), -1);
                addOnTop(doc, square);
                shared_ptr<Layer> art = makeArtisticSwitch(QColor(0, 90, 200), 1.f, IRect(512, 64, 896, 320));
                ColorStroke* stroke = new ColorStroke;
                stroke->rwParams().size = 8;
                art->AddEffect(shared_ptr<LayerEffect>(stroke), -1);
                addOnTop(doc, art);
                shared_ptr<Layer> text = makeTextSwitch(IPoint(560, 400));
                ColorOverlay* overlay = new ColorOverlay;
                overlay->rwParams().color = DataStorage::ColorExchange(QColor(0, 160, 0));
                text->AddEffect(shared_ptr<LayerEffect>(overlay), -1);
                text->AddEffect(dropShadowSwitch(12, 6), -1);
                addOnTop(doc, text);
            },
            96, 0.25},
    };
    return cases;
}

// The plane's samples, RGBA interleaved, row by row.
struct SwitchImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

SwitchImage readSwitchImage(const PixelPlane& plane)
{
    SwitchImage image;
    image.width = plane.width();
    image.height = plane.height();
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    const DataStorage::Channel ids[4] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
        DataStorage::chAlpha};
    std::vector<uint8_t> row(size_t(image.width));
    for (int y = 0; y < image.height; ++y)
        for (int c = 0; c < 4; ++c) {
            DataStorage::getData(*plane.channelReadOnly(ids[c]), IRect(0, y, image.width, y + 1), row.data(),
                unsigned(row.size()));
            for (int x = 0; x < image.width; ++x)
                image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + size_t(c)] = row[size_t(x)];
        }
    return image;
}

// Level 0 reduced to level 1 the way the pyramids reduce a plane.
SwitchImage reduceSwitchImage(const PixelPlane& level0)
{
    bool ok = false;
    const PixelPlane half = halvedLikeThePyramid(level0, &ok);
    EXPECT_TRUE(ok);
    return readSwitchImage(half);
}

struct SwitchDifference {
    int worst = 0;
    double mean = 0;
    int worstX = -1, worstY = -1;
};

SwitchDifference compareSwitchImages(const SwitchImage& a, const SwitchImage& b)
{
    SwitchDifference d;
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int diff = std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
                sum += diff;
                if (diff > d.worst) {
                    d.worst = diff;
                    d.worstX = x;
                    d.worstY = y;
                }
            }
    d.mean = a.width > 0 && a.height > 0 ? sum / (double(a.width) * a.height * 4) : 0;
    return d;
}

struct SwitchRun {
    SwitchImage first0, level1, again0, reduced;
    SwitchImage fresh1;
};

// Level 0, 1, 0 on one graph under a hang guard, and level 1 of a graph of
// its own for comparison.
SwitchRun runSwitch(const SwitchCase& c)
{
    HangGuard guard(std::string("composing levels 0, 1, 0 of ") + c.name, kSwitchLimit);
    SwitchRun run;
    auto doc = makeDocument(kSwitchDoc);
    c.build(*doc);
    TestGraph g;
    g.build(doc);
    EXPECT_GE(g.result.levels.size(), 2u) << c.name;
    run.first0 = readSwitchImage(g.composeLevel(0));
    const PixelPlane& p1 = g.composeLevel(1);
    run.level1 = readSwitchImage(p1);
    run.reduced = reduceSwitchImage(g.result.levels[0].plane);
    run.again0 = readSwitchImage(g.composeLevel(0));
    TestGraph fresh;
    fresh.build(doc);
    run.fresh1 = readSwitchImage(fresh.composeLevel(1));
    return run;
}

TEST(SceneLevelSwitch, LevelsZeroOneZeroOnOneGraph)
{
    for (const SwitchCase& c : switchCases()) {
        SCOPED_TRACE(c.name);
        const SwitchRun run = runSwitch(c);
        ASSERT_EQ(run.level1.width, kSwitchDoc.width / 2);
        ASSERT_EQ(run.level1.height, kSwitchDoc.height / 2);
        // Composing level 1 in between leaves level 0 as it was.
        EXPECT_EQ(compareSwitchImages(run.first0, run.again0).worst, 0);
        // Level 1 after level 0 is level 1 as a graph of its own composes it.
        const SwitchDifference own = compareSwitchImages(run.level1, run.fresh1);
        EXPECT_EQ(own.worst, 0) << "at " << own.worstX << "," << own.worstY;
        // And it is level 0 reduced: the composite of reduced layers
        // differs from the reduced composite by rounding only.
        const SwitchDifference red = compareSwitchImages(run.level1, run.reduced);
        EXPECT_LE(red.worst, c.worstAllowed) << "at " << red.worstX << "," << red.worstY;
        EXPECT_LE(red.mean, c.meanAllowed);
        // The trees draw something: level 0 is not one colour.
        const SwitchImage& l0 = run.first0;
        bool varied = false;
        for (size_t i = 4; i < l0.rgba.size() && !varied; ++i)
            varied = l0.rgba[i] != l0.rgba[i % 4];
        EXPECT_TRUE(varied);
    }
}

// Text and artistic pixels reach level 1: probes inside the text's strokes
// and the artistic background of the first tree.
TEST(SceneLevelSwitch, TextAndArtisticLayersShowAtLevelOne)
{
    HangGuard guard("composing the text tree", kSwitchLimit);
    auto doc = makeDocument(kSwitchDoc);
    switchCases()[0].build(*doc);
    TestGraph g;
    g.build(doc);
    g.composeLevel(0);
    const PixelPlane& p = g.composeLevel(1);
    // Half red over blue on the left half, blue on the right.
    const Rgba mixed = pixel(p, 50, 50);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_EQ(pixel(p, 400, 50).r, 0);
    EXPECT_EQ(pixel(p, 400, 50).b, 255);
    // Dark strokes inside the text box (600, 300)-(840, 380) halved, none above it.
    int dark = 0;
    for (int y = 150; y < 190; ++y)
        for (int x = 300; x < 420; ++x)
            dark += pixel(p, x, y).b < 100 ? 1 : 0;
    EXPECT_GT(dark, 30);
    for (int x = 300; x < 420; ++x)
        ASSERT_EQ(pixel(p, x, 140).b, 255) << x;
}

// An adjustment that sets the composition's cancel word while it runs, the
// way the GUI thread ends a job.
class CancellingInvertLevelOne : public Adjustment {
public:
    Detail::Cancel* word = nullptr;
    Scriptable* Clone() const override { return new CancellingInvertLevelOne(*this); }
    int Type() const override { return Invert; }
    void Apply(const DataStorage::ChannelsDirty& dirty, PixelPlane& plane, BufferMgr& buffers,
        DataStorage::ProgressData* progress) const override
    {
        invert.Apply(dirty, plane, buffers, progress);
        if (word)
            word->store(2);
    }
    Adjustment_Invert invert;
};

// A validation of level 1 cancelled halfway (after level 0 was shown)
// leaves level 1 dirty and level 0 as it was; the next one composes what a
// fresh graph composes.
TEST(SceneLevelSwitch, CancelledLevelOneKeepsItsDirtySets)
{
    HangGuard guard("cancelled level 1", kSwitchLimit);
    auto doc = makeDocument(kSwitchDoc);
    const unsigned bg = addOnTop(*doc, makeRaster(kSwitchDoc, IRect(0, 0, 1024, 640), Rgba{20, 40, 60, 255}));
    addOnTop(*doc, makeArtisticSwitch(QColor(200, 100, 0), 1.f, IRect(60, 60, 500, 400)));
    CancellingInvertLevelOne* adjustment = new CancellingInvertLevelOne;
    addOnTop(*doc, makeAdjustment(adjustment, LayerCombiner::Normal, 0.5f));
    addOnTop(*doc, makeTextSwitch(IPoint(400, 300)));
    TestGraph g;
    g.build(doc);
    ASSERT_GE(g.result.levels.size(), 2u);
    const IRect whole1(0, 0, 512, 320);
    g.composeLevel(0);
    ASSERT_TRUE(g.result.levels[0].dirty.isEmpty());
    adjustment->word = &g.cancelFlags;
    int validated = 0;
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&validated]() { ++validated; });
    g.composeLevel(1);
    EXPECT_EQ(validated, 1) << "a cancelled job still ends its validation";
    EXPECT_EQ(g.result.levels[1].dirty[DataStorage::chRed].BoundsBox(), whole1) << "level 1 stays dirty";
    EXPECT_EQ(g.result.levels[1].dirty[DataStorage::chAlpha].BoundsBox(), whole1);
    EXPECT_TRUE(g.result.levels[0].dirty.isEmpty()) << "level 0 was not touched";
    ASSERT_GE(g.resultBounds.size(), 2u);
    EXPECT_EQ(g.resultBounds[1], whole1) << "what the cancelled stage wrote is cleared next time";

    adjustment->word = nullptr;
    g.InvalidateLayer(bg, rgb(), IRect(0, 0, 1, 1));
    const SwitchImage got = readSwitchImage(g.composeLevel(1));
    EXPECT_TRUE(g.result.levels[1].dirty.isEmpty());
    TestGraph fresh;
    fresh.build(doc);
    const SwitchDifference d = compareSwitchImages(got, readSwitchImage(fresh.composeLevel(1)));
    EXPECT_EQ(d.worst, 0) << "at " << d.worstX << "," << d.worstY;
    // And level 0 afterwards is level 0 of a fresh graph.
    const SwitchImage got0 = readSwitchImage(g.composeLevel(0));
    TestGraph fresh0;
    fresh0.build(doc);
    const SwitchDifference d0 = compareSwitchImages(got0, readSwitchImage(fresh0.composeLevel(0)));
    EXPECT_EQ(d0.worst, 0) << "at " << d0.worstX << "," << d0.worstY;
}

// The other way round: level 1 first (a document opened zoomed out), then
// level 0, then level 1 again; each as a graph of its own composes it.
TEST(SceneLevelSwitch, LevelsOneZeroOneOnOneGraph)
{
    for (const SwitchCase& c : switchCases()) {
        SCOPED_TRACE(c.name);
        HangGuard guard(std::string("composing levels 1, 0, 1 of ") + c.name, kSwitchLimit);
        auto doc = makeDocument(kSwitchDoc);
        c.build(*doc);
        TestGraph fresh0, fresh1;
        fresh0.build(doc);
        fresh1.build(doc);
        const SwitchImage want0 = readSwitchImage(fresh0.composeLevel(0));
        const SwitchImage want1 = readSwitchImage(fresh1.composeLevel(1));
        TestGraph g;
        g.build(doc);
        const int order[3] = {1, 0, 1};
        for (int step = 0; step < 3; ++step) {
            const SwitchImage got = readSwitchImage(g.composeLevel(order[step]));
            const SwitchDifference d = compareSwitchImages(got, order[step] == 0 ? want0 : want1);
            EXPECT_EQ(d.worst, 0) << "step " << step << " (level " << order[step] << ") at " << d.worstX << ","
                                  << d.worstY;
        }
    }
}

TEST(SceneLevelSwitch, GuardEndsAHungProgram)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    EXPECT_EXIT(
        {
            HangGuard guard("a sleeping step", std::chrono::milliseconds(50));
            std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        ::testing::ExitedWithCode(3), "a sleeping step did not finish within 50 ms");
}

TEST(SceneLevelSwitch, LevelTheCompositeLacksIsRefused)
{
    // 128 x 96 fits one tile's pyramid: the composite has level 0 only.
    const ISize small(128, 96);
    auto doc = makeDocument(small);
    addOnTop(*doc, makeRaster(small, IRect(0, 0, 128, 96), Rgba{0, 0, 255, 255}));
    TestGraph g;
    g.build(doc);
    ASSERT_EQ(g.result.levels.size(), 1u);
    HangGuard guard("composing a missing level", kSwitchLimit);
    EXPECT_EQ(pixel(g.composeLevel(0), 10, 10).b, 255);
    EXPECT_THROW(g.composeLevel(1), std::out_of_range);
    EXPECT_THROW(g.composeLevel(-1), std::out_of_range);
    EXPECT_EQ(pixel(g.composeLevel(0), 10, 10).b, 255);
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel
