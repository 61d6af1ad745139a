// The smudge and blur brushes driven by strokes on small pictures.
#include "BrushRig.h"

#include "datastorage/resample/FastBlur.h"
#include "gui/Param.h"
#include "gui/PowerParam.h"
#include "painting/BlurTool.h"
#include "painting/SmudgeTool.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvel {
namespace {

using brushtest::Rig;

// Left half red, right half blue.
DataStorage::PixelPlane halves(int w, int h, DataStorage::ChannelType type = DataStorage::ChannelType_u8)
{
    // The two colours are written in different orders: 0xFFFF0000 is alpha, red, green, blue from
    // the top byte, while the array lists blue, green, red, alpha, so its leading 255 is blue. At
    // width 96 the blue starts at x = 48.
    DataStorage::PixelPlane p = brushtest::makeUniform(w, h, 0xFFFF0000, type);
    const uint8_t blue[4] = {255, 0, 0, 255};
    DataStorage::fill(p, IRect(w / 2, 0, w, h), blue, DataStorage::PixelFormat::qrgbaFormat());
    return p;
}

uint32_t pixelAt(const DataStorage::PixelPlane& p, int x, int y)
{
    // Relies on rows without padding, four bytes a pixel. At width 96, (60, 24) starts at byte (24
    // * 96 + 60) * 4 = 9456. The plane is converted anew on each call, so loops over many pixels
    // pay for it.
    const std::vector<uint8_t> v = brushtest::pixels8(p);
    const size_t i = (size_t(y) * size_t(p.width()) + size_t(x)) * 4;
    return uint32_t(v[i + 3]) << 24 | uint32_t(v[i + 2]) << 16 | uint32_t(v[i + 1]) << 8 | v[i];
}

TEST(SmudgeBrush, FullStrengthCarriesThePickedColourUnchanged)
{
    Rig rig(96, 48, halves(96, 48));
    SmudgeTool smudge;
    smudge.setBrushSize(9);
    smudge.setInnerSize(100);
    smudge.setStrength(100);
    rig.attach(smudge);
    // The stroke starts in the red half and crosses the border at x = 48.
    rig.stroke(brushtest::line(IPoint(30, 24), IPoint(80, 24), 4));
    // These columns all began blue, so red there can only have been carried over by the brush. The
    // comparison is exact: at full strength no blue may mix in.
    for (int x : {50, 60, 79})
        EXPECT_EQ(pixelAt(rig.target, x, 24), 0xFFFF0000u) << x;
}

TEST(SmudgeBrush, WeakStrengthTakesTheColourUnderTheTip)
{
    Rig rig(96, 48, halves(96, 48));
    SmudgeTool smudge;
    smudge.setBrushSize(9);
    smudge.setInnerSize(100);
    // The setter takes percent, so this is a strength of 0.01, the opposite end from the test
    // above on the same path.
    smudge.setStrength(1);
    rig.attach(smudge);
    rig.stroke(brushtest::line(IPoint(30, 24), IPoint(80, 24), 4));
    EXPECT_EQ(pixelAt(rig.target, 60, 24), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(rig.target, 30, 24), 0xFFFF0000u);
}

TEST(SmudgeBrush, SixteenBitGivesTheEightBitResult)
{
    // Both pictures are made with the same arguments apart from the channel type, so a difference
    // after the stroke comes from the arithmetic of the two depths.
    Rig rig8(64, 64, brushtest::makePicture(64, 64, 3));
    Rig rig16(64, 64, brushtest::makePicture(64, 64, 3, DataStorage::ChannelType_u16));
    SmudgeTool a, b;
    for (SmudgeTool* s : {&a, &b}) {
        s->setBrushSize(15);
        s->setStrength(80);
    }
    rig8.attach(a);
    rig16.attach(b);
    const std::vector<IPoint> path = brushtest::line(IPoint(10, 10), IPoint(55, 50), 4);
    rig8.stroke(path);
    rig16.stroke(path);
    const std::vector<uint8_t> p8 = brushtest::pixels8(rig8.target), p16 = brushtest::pixels8(rig16.target);
    // The largest difference over all channel bytes. One level is allowed for rounding between the
    // depths.
    int worst = 0;
    for (size_t i = 0; i < p8.size(); ++i)
        worst = std::max(worst, std::abs(int(p8[i]) - int(p16[i])));
    EXPECT_LE(worst, 1);
    // Guards the comparison above: two brushes that both did nothing would also agree.
    EXPECT_GT(brushtest::differingPixels(rig8.target, rig8.original), 50);
}

TEST(SmudgeBrush, StrokeMatchesGoldenAndUndoesExactly)
{
    Rig rig;
    SmudgeTool smudge;
    smudge.setBrushSize(20);
    smudge.setStrength(90);
    rig.attach(smudge);
    rig.stroke({{15, 15}, {25, 20}, {35, 28}, {45, 40}, {55, 55}, {60, 70}, {62, 85}});
    // The golden comparison has to precede the undo, which puts the old pixels back into the same
    // target.
    EXPECT_TRUE(brushtest::matchesGolden(brushtest::toImage(rig.target), "smudge-stroke"));
    BrushUndoRedo::Region changed;
    // A single undo must take back the whole stroke of seven points, to the exact pixel.
    ASSERT_TRUE(rig.undo.undo(rig.target, changed));
    EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
}

TEST(SmudgeBrush, PanelWritesSettingsAndCancelRestoresThem)
{
    Rig rig;
    SmudgeTool smudge;
    rig.attach(smudge);
    ASSERT_NE(smudge.MakeContextUI(), nullptr);
    EXPECT_EQ(smudge.strengthControl()->value(), 50);
    // The size goes through the control itself, value first and then the notification. The other
    // two settings are tested by emitting the controls' signal directly, which leaves the
    // control's own value out of it.
    smudge.sizeControl()->setValue(40);
    smudge.sizeControl()->emitValueChanged();
    emit smudge.hardnessControl()->finalizedValue(80);
    emit smudge.strengthControl()->finalizedValue(25);
    EXPECT_EQ(smudge.brushSize(), 40);
    EXPECT_EQ(smudge.innerSize(), 80);
    EXPECT_FLOAT_EQ(smudge.strength(), 0.25f);
    // False means cancel: all three settings return to what they were before the panel was made,
    // here the values of an untouched tool.
    smudge.AcceptContextUI(false);
    EXPECT_EQ(smudge.brushSize(), 100);
    EXPECT_EQ(smudge.innerSize(), 50);
    EXPECT_FLOAT_EQ(smudge.strength(), 0.5f);
}

TEST(BlurBrush, KernelsFollowTheMaskLevel)
{
    Rig rig;
    BlurTool blur;
    rig.attach(blur);
    blur.setRadius(1.0);
    // A one-point stroke comes between setting the radius and reading the kernels, here and again
    // for the second radius below.
    rig.stroke({{40, 40}});
    // The mask level scales the blur: for radius 1.0 a full mask gives 7 taps, 3 to each side, the
    // faintest mask 3 taps, and level 0 no kernel at all.
    EXPECT_EQ(blur.kernel(255).size(), 7u);
    EXPECT_EQ(blur.kernel(1).size(), 3u);
    EXPECT_TRUE(blur.kernel(0).empty());
    blur.setRadius(0.1);
    rig.stroke({{40, 40}});
    EXPECT_EQ(blur.kernel(255).size(), 3u);
}

// The reference: a pixel blurred with the full-strength kernel from the
// picture, the kernel cut at the image edges and renormalised.
int referenceBlur(const std::vector<uint8_t>& px, int w, int h, int x, int y, int channel, const std::vector<float>& K)
{
    // The kernel has an odd length with its centre at index r: 7 taps give r = 3 and offsets from
    // -3 to 3.
    const int r = int(K.size()) / 2;
    double sum = 0, weight = 0;
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
            const int xx = x + i, yy = y + j;
            if (xx < 0 || yy < 0 || xx >= w || yy >= h)
                continue;
            // The two-dimensional weight is the product of two one-dimensional ones. Dividing by
            // the weight actually gathered keeps a flat area flat at the border, where part of the
            // kernel is skipped.
            const double k = double(K[size_t(i + r)]) * K[size_t(j + r)];
            sum += px[(size_t(yy) * size_t(w) + size_t(xx)) * 4 + size_t(channel)] * k;
            weight += k;
        }
    return int(std::floor(sum / weight + 0.5));
}

TEST(BlurBrush, FullCoverageBlursFromTheBeforeImageOnce)
{
    std::vector<float> K;
    // The radius here must stay equal to the one passed to setRadius below, or the reference
    // describes another blur.
    DataStorage::ns_FastBlur::BuildGaussKernel1D(K, 2.0f, 15);
    const std::vector<uint8_t> before = brushtest::pixels8(brushtest::makePicture(96, 96));
    struct Case {
        std::vector<IPoint> path;
        IPoint probe;
    };
    for (const Case& c : {Case{brushtest::line(IPoint(5, 40), IPoint(90, 40), 5), IPoint(50, 40)},
             // Over the same place three times: no stronger blur.
             Case{[] {
                      std::vector<IPoint> p = brushtest::line(IPoint(5, 40), IPoint(90, 40), 5);
                      std::vector<IPoint> back = brushtest::line(IPoint(90, 40), IPoint(5, 40), 5);
                      // Starting at the second point leaves out (90, 40), which already ends the
                      // way forward.
                      p.insert(p.end(), back.begin() + 1, back.end());
                      p.insert(p.end(), p.begin() + 1, p.begin() + 18);
                      return p;
                  }(),
                 IPoint(50, 40)},
             // At the image border the kernel is renormalised.
             Case{brushtest::line(IPoint(0, 60), IPoint(40, 60), 5), IPoint(0, 60)}}) {
        // A new rig and tool for each case, so no pixels or coverage carry over. The rig's default
        // picture has to be the one that makePicture(96, 96) gave for the before image.
        Rig rig;
        BlurTool blur;
        blur.setBrushSize(21);
        // With a fully hard tip the probes on the path get full coverage, which the reference
        // assumes.
        blur.setInnerSize(100);
        blur.setRadius(2.0);
        rig.attach(blur);
        rig.stroke(c.path);
        const std::vector<uint8_t> after = brushtest::pixels8(rig.target);
        // Blue, green and red are compared; alpha is left out.
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(int(after[(size_t(c.probe.y) * 96 + size_t(c.probe.x)) * 4 + size_t(ch)]),
                referenceBlur(before, 96, 96, c.probe.x, c.probe.y, ch, K))
                << c.probe.x << "," << c.probe.y << " channel " << ch;
        // Far from the stroke nothing changes.
        EXPECT_EQ(after[(size_t(5) * 96 + 5) * 4], before[(size_t(5) * 96 + 5) * 4]);
    }
}

TEST(BlurBrush, StrokeMatchesGoldenAndUndoesExactly)
{
    Rig rig;
    BlurTool blur;
    blur.setBrushSize(24);
    blur.setInnerSize(30);
    blur.setRadius(3.0);
    rig.attach(blur);
    rig.stroke({{10, 80}, {25, 60}, {40, 45}, {55, 40}, {70, 42}, {85, 50}});
    EXPECT_TRUE(brushtest::matchesGolden(brushtest::toImage(rig.target), "blur-stroke"));
    BrushUndoRedo::Region changed;
    ASSERT_TRUE(rig.undo.undo(rig.target, changed));
    EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
}

TEST(BlurBrush, PanelWritesTheRadiusAndCancelRestoresIt)
{
    Rig rig;
    BlurTool blur;
    rig.attach(blur);
    ASSERT_NE(blur.MakeContextUI(), nullptr);
    emit blur.radiusControl()->finalizedValue(4.5);
    EXPECT_DOUBLE_EQ(blur.radius(), 4.5);
    blur.AcceptContextUI(false);
    EXPECT_DOUBLE_EQ(blur.radius(), 1.0);
}

} // namespace
} // namespace Nuvel

namespace Nuvel {
namespace {

TEST(SmudgeBrush, SizeChangedDuringAStrokeWaitsForTheNextStroke)
{
    // The buffers of a stroke are made for the size it began with; a size
    // change in the middle (the size hotkeys) takes effect at the next one.
    Rig rig(96, 48, halves(96, 48));
    SmudgeTool smudge;
    smudge.setBrushSize(9);
    smudge.setInnerSize(100);
    smudge.setStrength(100);
    rig.attach(smudge);
    // The press comes before the size change, so the stroke has begun with size 9.
    rig.press(30, 24);
    rig.finish();
    smudge.setBrushSize(60);
    for (int x = 34; x <= 80; x += 4)
        rig.move(x, 24);
    rig.release(80, 24);
    rig.finish();
    EXPECT_EQ(smudge.brushSize(), 60);
    // Nothing changed farther than the first size's reach from the path.
    for (int y : {5, 15, 33, 43})
        for (int x = 0; x < 96; x += 3)
            EXPECT_EQ(pixelAt(rig.target, x, y), pixelAt(rig.original, x, y)) << x << "," << y;
    // Shows that the stroke did go on after the size change and carried red into the blue half.
    EXPECT_EQ(pixelAt(rig.target, 70, 24), 0xFFFF0000u);
}

TEST(SmudgeBrush, EscapeOnThePanelCancels)
{
    Rig rig;
    SmudgeTool smudge;
    rig.attach(smudge);
    QWidget* panel = smudge.MakeContextUI();
    ASSERT_NE(panel, nullptr);
    panel->show();
    emit smudge.strengthControl()->finalizedValue(10);
    // The setting must really have changed first, or the check for 0.5 after the key would prove
    // nothing.
    ASSERT_FLOAT_EQ(smudge.strength(), 0.1f);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(panel, &escape);
    EXPECT_FLOAT_EQ(smudge.strength(), 0.5f);
    // sendEvent delivers the key at once, so the strength is checked straight after it. The panel
    // pointer is read only after posted events have run.
    QApplication::processEvents();
    EXPECT_EQ(smudge.contextPanelWidget(), nullptr);
}

} // namespace
} // namespace Nuvel
