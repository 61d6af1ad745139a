// The canvas panel's recalcResult over real images: the controls' values
// reach the canvas post-filter as the option set the stage reads, so the
// After image equals the canvas stage run on options written by hand.
#include "app/SurfacePanelUI.h"
#include "app/SurfacePanelUIForm.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/DataPyramid.h"
#include "effect/surface/PostFilter.h"
#include "effect/surface/SurfaceRelief.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Nuvel;
using namespace Nuvel::DataStorage;

// The order here fixes two things: index 3 is alpha in recalcSource, and recalcPixels lays its
// planes out in this same sequence.
Channel const kRecalcChannels[4] = {chRed, chGreen, chBlue, chAlpha};

ChannelSet recalcChannelSet()
{
    ChannelSet cs;
    for (Channel c : kRecalcChannels)
        cs.add(c);
    return cs;
}

// Fills red, green and blue with noise from a fixed seed, so each run sees the same picture, and
// sets alpha to 255 throughout. The samples are one byte each, which is why the row stride passed
// to setData is simply w.
PixelPlane recalcSource(int w, int h)
{
    PixelPlane p(recalcChannelSet(), ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    std::mt19937 rng(11);
    std::vector<std::uint8_t> buf(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 4; ++c) {
        for (auto& b : buf)
            b = std::uint8_t(c == 3 ? 255 : rng() % 256);
        setData(*p.channelWriteOnly(kRecalcChannels[c]), p.rect(), buf.data(), unsigned(w));
    }
    return p;
}

// Flattens level 0 into one buffer, plane after plane rather than interleaved. At 200 x 150 a
// plane takes 30000 bytes, so green starts at 30000, alpha at 90000, and the whole is 120000
// bytes.
std::vector<std::uint8_t> recalcPixels(DataPyramid const& p)
{
    PyramidLevel const& l = p.levels[0];
    std::vector<std::uint8_t> out(std::size_t(l.width()) * std::size_t(l.height()) * 4);
    for (int c = 0; c < 4; ++c)
        getData(*l.channelReadOnly(l.rect(), kRecalcChannels[c]), l.rect(),
                out.data() + std::size_t(c) * std::size_t(l.width()) * std::size_t(l.height()), unsigned(l.width()));
    return out;
}

// The generator is seeded anew on each call, so the texture given to the panel and the one put
// into the hand-written options have identical pixels.
QImage recalcTexture()
{
    QImage img(48, 40, QImage::Format_RGB32);
    std::mt19937 rng(3);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // One draw serves all three components, which keeps the texture grey.
            int const v = int(rng() % 256);
            img.setPixel(x, y, qRgb(v, v, v));
        }
    return img;
}

TEST(CanvasPanelRecalcImages, TheControlsReachThePostFilter)
{
    int const W = 200, H = 150;
    PixelPlane const source = recalcSource(W, H);
    DataPyramid viaPanel(recalcChannelSet(), ChannelType_u8, ISize(W, H), PixelPlane::ProfilePtr());
    DataPyramid direct(recalcChannelSet(), ChannelType_u8, ISize(W, H), PixelPlane::ProfilePtr());

    SurfacePanelUI panel;
    Ui_SurfacePanelUIClass* ui = panel.form();
    ui->faceIsApply->setChecked(true);
    ui->faceTexture->setImage(recalcTexture(), QStringLiteral("osfile:///textures/noise.png"));
    ui->faceTScale->setValue(150);
    ui->faceTGenerate->setChecked(true);
    ui->facePointS->setValue(QPointF(0.3, -0.4));
    ui->faceBase->setIntValue(30);
    ui->faceDiff->setIntValue(60);
    ui->faceDistort->setIntValue(10);
    // The filter needs its source and destination before recalcResult runs it.
    panel.postFilter.ConnectData(source, viaPanel);
    Detail::tRegion<int> region(Detail::RectT<int>(10, 20, 190, 140));
    panel.recalcResult(region);

    // The same stage on options written from the Part's conversions.
    Surface::SurfacePostFilter filter;
    filter.ConnectData(source, direct);
    filter.option.canvas = true;
    filter.option.texture.library = false;
    filter.option.texture.fileName = QStringLiteral("/textures/noise.png");
    filter.option.texture.image = recalcTexture();
    // The control counts in percent: 150 becomes 1.5.
    filter.option.texture.scale = 1.5f;
    filter.option.texture.mode = 2;
    filter.option.lightX = 0.3;
    filter.option.lightY = -0.4;
    // A higher control value lowers the option: 30 gives 1 - 30/150 = 0.8.
    filter.option.brightness = 1.0f - 30.0f / 150.0f;
    filter.option.embossment = 0.6f;
    // The control's 10 arrives as 8, so this value is not a plain copy or a percentage.
    filter.option.distortion = 8.0f;
    ASSERT_TRUE(filter.MakeData(region));

    // Comparing the options first tells a wrong control conversion apart from a difference in
    // rendering.
    EXPECT_TRUE(panel.postFilter.applied_option == filter.option);
    std::vector<std::uint8_t> const got = recalcPixels(viaPanel);
    std::vector<std::uint8_t> const expected = recalcPixels(direct);
    // The loop below indexes both buffers by the size of the first, so unequal sizes must end the
    // test here.
    ASSERT_EQ(got.size(), expected.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        differing += got[i] != expected[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // And the canvas did change the image inside the region.
    DataPyramid untouched(recalcChannelSet(), ChannelType_u8, ISize(W, H), PixelPlane::ProfilePtr());
    // Without this check the test would also pass if both runs had merely copied the source.
    Surface::BasePostFilter copy;
    copy.ConnectData(source, untouched);
    ASSERT_TRUE(copy.MakeData(region));
    EXPECT_NE(recalcPixels(untouched), got);
}

} // namespace
