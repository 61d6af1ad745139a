// Golden composites of small trees at levels 0 and 1, and the same layers
// flattened by ImageMagick with the same modes.
#include "SceneFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

// Both sides are even, so level 1 is exactly 512 x 320. The rectangles below and the literal 1024
// x 640 in the ImageMagick test are written for this size and must change with it.
const ISize kGoldenDoc(1024, 640);

// Gathers the planar channels row by row into interleaved pixels. Format_ARGB32 is not
// premultiplied, so colours under partial alpha are kept as stored. The plane must have red,
// green, blue and alpha, since each channel pointer is dereferenced unchecked.
QImage toImage(const PixelPlane& plane)
{
    QImage image(plane.width(), plane.height(), QImage::Format_ARGB32);
    for (int y = 0; y < plane.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::vector<uint8_t> r(size_t(plane.width())), g(r.size()), b(r.size()), a(r.size());
        const IRect row(0, y, plane.width(), y + 1);
        DataStorage::getData(*plane.channelReadOnly(DataStorage::chRed), row, r.data(), unsigned(r.size()));
        DataStorage::getData(*plane.channelReadOnly(DataStorage::chGreen), row, g.data(), unsigned(r.size()));
        DataStorage::getData(*plane.channelReadOnly(DataStorage::chBlue), row, b.data(), unsigned(r.size()));
        DataStorage::getData(*plane.channelReadOnly(DataStorage::chAlpha), row, a.data(), unsigned(r.size()));
        for (int x = 0; x < plane.width(); ++x)
            line[x] = qRgba(r[size_t(x)], g[size_t(x)], b[size_t(x)], a[size_t(x)]);
    }
    return image;
}

// Largest difference of any sample; colour only where both are opaque
// enough to have one.
int maxDifference(const QImage& a, const QImage& b, QString* where)
{
    // The loops run over the size of a, so callers check first that both images have the same
    // size.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            int d = std::abs(qAlpha(p) - qAlpha(q));
            // Alpha is always compared, colour only above 8 in both images. Two pixels of alpha 5
            // and 0 with unrelated colours differ by 5, not by their colours.
            if (qAlpha(p) > 8 && qAlpha(q) > 8)
                d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q))});
            // The strict comparison keeps the first position of the worst difference. For equal
            // images, where is left untouched.
            if (d > worst) {
                worst = d;
                if (where)
                    *where = QString("%1,%2").arg(x).arg(y);
            }
        }
    return worst;
}

// The name becomes part of the golden's file name, so renaming a case makes it look for another
// file. The build function fills an empty document.
struct GoldenCase {
    const char* name;
    std::function<void(DocumentData&)> build;
};

// makeRaster and makeGroup set only the colour and alpha channels for blending, so every layer
// here that is given a mask also gets this set.
ChannelSet withMask()
{
    ChannelSet c = rgba();
    c.add(DataStorage::chMask);
    return c;
}

const std::vector<GoldenCase>& goldenCases()
{
    // Built once and kept for the whole run, so the returned reference stays valid. The functions
    // make new layers on each call, so documents built from one case share none.
    static const std::vector<GoldenCase> cases = {
        {"modes",
            [](DocumentData& d) {
                addOnTop(d, makeRaster(kGoldenDoc, IRect(0, 0, 1024, 640), Rgba{230, 220, 200, 255}));
                addOnTop(d, makeRaster(kGoldenDoc, IRect(64, 64, 512, 384), Rgba{200, 40, 40, 255}, LayerCombiner::Multiply));
                addOnTop(d, makeRaster(kGoldenDoc, IRect(256, 128, 768, 512), Rgba{40, 160, 40, 200}, LayerCombiner::Screen, 0.6f));
                addOnTop(d, makeRaster(kGoldenDoc, IRect(448, 256, 960, 576), Rgba{30, 60, 220, 255}, LayerCombiner::Difference));
                // Opaque black over the whole document and on top of the stack: if the visibility
                // flag were ignored, the entire composite would turn black.
                shared_ptr<Layer> hidden = makeRaster(kGoldenDoc, IRect(0, 0, 1024, 640), Rgba{0, 0, 0, 255});
                hidden->SetCommonVisible(false);
                addOnTop(d, hidden);
            }},
        {"groups",
            [](DocumentData& d) {
                addOnTop(d, makeRaster(kGoldenDoc, IRect(0, 0, 1024, 640), Rgba{255, 255, 255, 255}));
                // The two children overlap at 256..448 by 192..448. The group's 0.5 applies to
                // their joint result, so the red one must not show through the blue one there.
                const unsigned iso = addOnTop(d, makeGroup(LayerCombiner::Normal, 0.5f));
                addOnTop(d, makeRaster(kGoldenDoc, IRect(64, 64, 448, 448), Rgba{220, 30, 30, 255}), iso);
                addOnTop(d, makeRaster(kGoldenDoc, IRect(256, 192, 640, 576), Rgba{30, 30, 220, 255}), iso);
                shared_ptr<Layer> pass = makeGroup(LayerCombiner::PassThrough, 0.75f);
                // The mask opens only the right half, so the child, which starts at x 384, has no
                // effect before x 512. Being in a pass-through group, its Overlay mode blends with
                // what lies beneath the group.
                pass->SetMask(makeMask(kGoldenDoc, IRect(512, 0, 1024, 640), 255));
                pass->SetBlendChannels(withMask());
                const unsigned through = addOnTop(d, pass);
                addOnTop(d, makeRaster(kGoldenDoc, IRect(384, 320, 1000, 620), Rgba{20, 180, 60, 255}, LayerCombiner::Overlay), through);
            }},
        {"adjust_mask",
            [](DocumentData& d) {
                addOnTop(d, makeRaster(kGoldenDoc, IRect(0, 0, 1024, 640), Rgba{60, 120, 180, 255}));
                shared_ptr<Layer> masked = makeRaster(kGoldenDoc, IRect(128, 128, 896, 512), Rgba{250, 200, 0, 255});
                // The mask is 160 up to x 512 and 0 beyond, so the layer shows only over x
                // 128..512, at 160 / 255, or about 63 percent.
                masked->SetMask(makeMask(kGoldenDoc, IRect(0, 0, 512, 640), 160));
                masked->SetBlendChannels(withMask());
                addOnTop(d, masked);
                shared_ptr<Layer> adj = makeAdjustment(new Adjustment_Invert, LayerCombiner::Normal, 0.7f);
                // Covers the bottom half only. The ground's red of 60 inverts to 195, and at 0.7
                // the result is 0.7 * 195 + 0.3 * 60 = 154.5 before rounding.
                adj->SetMask(makeMask(kGoldenDoc, IRect(0, 320, 1024, 640)));
                adj->SetBlendChannels(withMask());
                addOnTop(d, adj);
            }},
    };
    return cases;
}

// The case "modes" at level 1 gives modes_level1.png in the test data directory.
QString goldenPath(const char* name, int level)
{
    return QString("%1/%2_level%3.png").arg(CORVANTA_TEST_DATA).arg(name).arg(level);
}

TEST(SceneGolden, CompositesMatchTheGoldensAtLevelsZeroAndOne)
{
    // When the variable is set, the images are written and the comparison is skipped, so a passing
    // run in this mode says nothing about the pixels.
    const bool update = qEnvironmentVariableIsSet("CORVANTA_UPDATE_GOLDENS");
    for (const GoldenCase& c : goldenCases()) {
        for (int level : {0, 1}) {
            auto doc = makeDocument(kGoldenDoc);
            c.build(*doc);
            // A new graph for each level, so neither composite can draw on caches made for the
            // other.
            TestGraph g;
            g.build(doc);
            ASSERT_GE(g.result.levels.size(), 2u);
            const QImage got = toImage(g.composeLevel(level));
            const QString path = goldenPath(c.name, level);
            if (update) {
                QDir().mkpath(CORVANTA_TEST_DATA);
                ASSERT_TRUE(got.save(path)) << path.toStdString();
                continue;
            }
            QImage want(path);
            ASSERT_FALSE(want.isNull()) << "missing golden " << path.toStdString();
            want = want.convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(want.size(), got.size()) << c.name << " level " << level;
            QString where;
            const int d = maxDifference(got, want, &where);
            // Saves the differing composite under the temporary directory, where it can be
            // compared by eye with its golden.
            if (d > 0) {
                QDir().mkpath(QDir::tempPath() + "/scene-goldens");
                got.save(QString("%1/scene-goldens/%2_level%3.png").arg(QDir::tempPath()).arg(c.name).arg(level));
            }
            // An EXPECT, so one differing composite does not stop the remaining cases and levels
            // from being checked.
            EXPECT_EQ(d, 0) << c.name << " level " << level << " differs at " << where.toStdString();
        }
    }
}

// One graph shown at level 0, then level 1, then level 0 again (a
// workspace zooming out and back): each composite matches its golden, and
// the level-1 golden is the level-0 golden reduced the way the pyramids
// reduce, but for rounding.
TEST(SceneGolden, OneGraphAtLevelsZeroOneZeroMatchesTheGoldens)
{
    if (qEnvironmentVariableIsSet("CORVANTA_UPDATE_GOLDENS"))
        GTEST_SKIP() << "goldens are being written";
    for (const GoldenCase& c : goldenCases()) {
        // Made anew for each case, so the 60 seconds apply to one tree and not to the whole loop.
        // Its destructor disarms it at the end of the pass.
        HangGuard guard(std::string("levels 0, 1, 0 of the golden tree ") + c.name, std::chrono::seconds(60));
        auto doc = makeDocument(kGoldenDoc);
        c.build(*doc);
        TestGraph g;
        g.build(doc);
        ASSERT_GE(g.result.levels.size(), 2u);
        std::vector<QImage> got;
        // Copied into images at once, because composeLevel returns a reference to a plane the
        // graph keeps and may overwrite on the next call.
        for (int level : {0, 1, 0})
            got.push_back(toImage(g.composeLevel(level)));
        bool reducedOk = false;
        const QImage reduced = toImage(halvedLikeThePyramid(g.result.levels[0].plane, &reducedOk));
        ASSERT_TRUE(reducedOk) << c.name;
        const int levels[3] = {0, 1, 0};
        // Steps 0 and 2 are held against the same golden, so anything the level 1 pass left behind
        // in the graph would show up in step 2.
        for (int i = 0; i < 3; ++i) {
            const QImage want = QImage(goldenPath(c.name, levels[i])).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(want.isNull()) << "missing golden for " << c.name;
            ASSERT_EQ(want.size(), got[size_t(i)].size()) << c.name << " step " << i;
            QString where;
            EXPECT_EQ(maxDifference(got[size_t(i)], want, &where), 0)
                << c.name << " step " << i << " (level " << levels[i] << ") differs at " << where.toStdString();
        }
        const QImage golden1 = QImage(goldenPath(c.name, 1)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(reduced.size(), golden1.size()) << c.name;
        QString where;
        // The rectangles of the cases all have even coordinates, so no 2 x 2 block straddles an
        // edge. Composing halved layers and halving the composite then differ only by rounding,
        // for which 2 is allowed.
        EXPECT_LE(maxDifference(golden1, reduced, &where), 2) << c.name << " level 1 against level 0 reduced, worst at "
                                                            << where.toStdString();
    }
}

// The same layers flattened by ImageMagick: each layer written as a PNG in
// document coordinates (mask and opacity multiplied into its alpha, which
// is what they do to coverage), then composed bottom-up with the same mode.
struct FlatLayer {
    IRect rect;
    Rgba colour;
    LayerCombiner::eMode mode;
    float opacity;
    IRect mask; // empty: no mask
    // The name of the same blend as mode in ImageMagick's -compose option; the two must be changed
    // together. "Over" goes with Normal.
    const char* magick;
};

bool convertAvailable()
{
    QProcess p;
    p.start("convert", QStringList() << "-version");
    // A program that cannot be started makes waitForFinished return false. The exit code means
    // something only after a normal exit, so that is checked first.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(SceneGolden, FlatStacksMatchImageMagick)
{
    // FAIL ends the test here, so a machine without the tool reports a failure rather than a
    // silent pass.
    if (!convertAvailable())
        FAIL() << "ImageMagick's convert is missing: run scripts/install-deps.sh";
    // Each stack starts with an opaque layer over the whole document, so the final alpha is 255
    // everywhere and the colour comparison applies to every pixel.
    const std::vector<std::vector<FlatLayer>> stacks = {
        {{IRect(0, 0, 1024, 640), {230, 220, 200, 255}, LayerCombiner::Normal, 1.0f, IRect(), "Over"},
            {IRect(64, 64, 600, 400), {200, 40, 40, 255}, LayerCombiner::Multiply, 1.0f, IRect(), "Multiply"},
            {IRect(300, 100, 900, 500), {40, 160, 40, 255}, LayerCombiner::Screen, 0.6f, IRect(), "Screen"},
            {IRect(400, 200, 1000, 620), {30, 60, 220, 255}, LayerCombiner::Difference, 1.0f, IRect(0, 0, 700, 640), "Difference"}},
        {{IRect(0, 0, 1024, 640), {90, 140, 190, 255}, LayerCombiner::Normal, 1.0f, IRect(), "Over"},
            {IRect(0, 0, 512, 640), {240, 120, 10, 255}, LayerCombiner::Darken, 1.0f, IRect(), "Darken"},
            {IRect(256, 0, 768, 640), {10, 200, 120, 255}, LayerCombiner::Lighten, 0.8f, IRect(), "Lighten"},
            {IRect(0, 320, 1024, 640), {128, 60, 200, 255}, LayerCombiner::Exclusion, 1.0f, IRect(), "Exclusion"},
            {IRect(128, 128, 896, 512), {200, 200, 60, 255}, LayerCombiner::HardLight, 0.5f, IRect(128, 0, 640, 640), "HardLight"}},
        {{IRect(0, 0, 1024, 640), {120, 100, 80, 255}, LayerCombiner::Normal, 1.0f, IRect(), "Over"},
            {IRect(64, 64, 960, 576), {60, 90, 200, 255}, LayerCombiner::Overlay, 1.0f, IRect(), "Overlay"},
            {IRect(192, 192, 832, 448), {80, 40, 20, 255}, LayerCombiner::LinearDodge, 0.7f, IRect(), "LinearDodge"},
            {IRect(0, 0, 1024, 320), {250, 250, 250, 255}, LayerCombiner::Normal, 0.3f, IRect(), "Over"}},
    };
    int stackIndex = 0;
    for (const std::vector<FlatLayer>& stack : stacks) {
        // One directory for each stack, deleted with its files at the end of the pass, so the
        // flattened images have to be loaded inside this loop.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        auto doc = makeDocument(kGoldenDoc);
        QStringList args;
        // Starts from a transparent canvas, as the document does. Each layer then adds its file,
        // its mode and -composite, which merges it into the running image, so the order of the
        // arguments is the order of the stack.
        args << "-size" << "1024x640" << "xc:none";
        int i = 0;
        for (const FlatLayer& l : stack) {
            shared_ptr<Layer> layer = makeRaster(kGoldenDoc, l.rect, l.colour, l.mode, l.opacity);
            if (!l.mask.isEmpty()) {
                layer->SetMask(makeMask(kGoldenDoc, l.mask));
                layer->SetBlendChannels(withMask());
            }
            addOnTop(*doc, layer);
            QImage image(1024, 640, QImage::Format_ARGB32);
            image.fill(qRgba(0, 0, 0, 0));
            // The masks here are 255 inside their rectangle and 0 outside, so cutting the layer's
            // rectangle equals multiplying by the mask.
            IRect visible = l.rect;
            if (!l.mask.isEmpty())
                visible = visible & l.mask;
            // Opacity is folded into an 8-bit alpha: 255 at 0.6 gives 153. At 0.3 it gives 77,
            // which is 0.302 again, one source of the small differences allowed below.
            const int alpha = int(std::lround(l.colour.a * l.opacity));
            for (int y = visible.top; y < visible.bottom; ++y)
                for (int x = visible.left; x < visible.right; ++x)
                    image.setPixel(x, y, qRgba(l.colour.r, l.colour.g, l.colour.b, alpha));
            const QString file = dir.filePath(QString("layer%1.png").arg(i++));
            ASSERT_TRUE(image.save(file));
            args << file << "-compose" << l.magick << "-composite";
        }
        const QString flat = dir.filePath("flat.png");
        const QString half = dir.filePath("half.png");
        // The PNG32 prefix forces 8-bit RGBA, so ImageMagick does not choose a palette or grey
        // format for a simple picture.
        args << QString("PNG32:%1").arg(flat);
        ASSERT_EQ(QProcess::execute("convert", args), 0);
        // Scaling to 50 percent averages 2 x 2 blocks, which matches the mean the pyramids use.
        // The level 1 reference is thus the flattened result halved, not a stack of halved layers.
        ASSERT_EQ(QProcess::execute("convert", QStringList() << flat << "-scale" << "50%" << QString("PNG32:%1").arg(half)), 0);
        for (int level : {0, 1}) {
            TestGraph g;
            g.build(doc);
            const QImage got = toImage(g.composeLevel(level));
            const QImage want = QImage(level == 0 ? flat : half).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(got.size(), want.size());
            QString where;
            // Up to 2 steps may come from the different rounding of the two programs and of the
            // reduction; a wrong mode, mask or order gives far larger differences.
            EXPECT_LE(maxDifference(got, want, &where), 2)
                << "stack " << stackIndex << " level " << level << " worst at " << where.toStdString();
        }
        ++stackIndex;
    }
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel
