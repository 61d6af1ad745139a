// The artistic layer: its holder's defaults and sharing, rendering of the
// background and the paint into the raster, the paint's resampling, moving
// and erasing, and the layer's placement operations.

#include "LayerKindsFixture.h"

#include "document/ArtisticLayer.h"
#include "document/DocumentData.h"
#include "document/LayerVisitor.h"

#include "datastorage/DataChannel.h"
#include "datastorage/ProgressData.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::KindsTesting;
using Holder = ArtisticLayer::sDataHolder;

namespace {

// A holder with an 8-bit RGBA raster of size filled with a marker colour.
ArtisticLayer::HolderPtr makeArtisticHolder(const ISize& size)
{
    ArtisticLayer::HolderPtr holder(new Holder);
    holder.data()->raster = PixelPlane(rgbaSet(), -1, size, PixelPlane::ProfilePtr());
    // None of the renders below expect this marker colour, so a pixel that still reads 7, 8, 9, 10
    // was not written, while 0, 0, 0, 0 means it was cleared.
    fillPlane(holder.data()->raster, IRect(size), Px{ 7, 8, 9, 10 });
    return holder;
}

// Paint of colour over rect (alpha 255), flat heights, an auxiliary channel of 0.5.
void addArtisticPaint(Holder& h, const IRect& rect, Px colour)
{
    // The paint takes its size from the raster, so the raster has to be set first. A default
    // holder has a raster of width 0 and gets empty paint planes.
    const ISize size = h.raster.size();
    PixelPlane* paint = newRgba(size);
    // An empty rectangle leaves the plane as newRgba made it, which gives a holder that owns paint
    // objects but has no painted pixels.
    if (!rect.isEmpty())
        fillPlane(*paint, rect, colour);
    h.paintPlane = PlanePtr(paint);
    h.paintHeight = ChannelPtr(newHeights(size, 1.f));
    h.paintAux = ChannelPtr(newHeights(size, 0.5f));
}

// Records which layer the visit handed over. If Accept dispatched to a different method, seen
// would stay null and the comparison with the layer would fail.
class ArtisticVisitor : public LayerVisitor {
public:
    void VisitArtisticLayer(const ArtisticLayer* layer) override { seen = layer; }
    const ArtisticLayer* seen = nullptr;
};

// Channel type -1 matches the rasters made by makeArtisticHolder. A test that needs a conversion
// overrides it after the call.
shared_ptr<DocumentData> artisticDocument(const ISize& size)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetSize(size);
    doc->SetChannelSet(rgbaSet());
    doc->SetChannelType(-1);
    return doc;
}

} // namespace

TEST(ArtisticLayer, HolderDefaults)
{
    Holder h;
    EXPECT_EQ(h.raster.width(), 0);
    EXPECT_EQ(h.flags, 0u);
    EXPECT_EQ(h.textureScale, 1.f);
    EXPECT_EQ(h.textureRelief, 0.f);
    EXPECT_FALSE(h.texture);
    EXPECT_EQ(h.backgroundOpacity, 1.f);
    // The two background colours are pinned here because the rendering tests never set them: their
    // expected 255 and 192 pixels come from these defaults.
    EXPECT_EQ(h.color1.GetQColor(nullptr), QColor(255, 255, 255));
    EXPECT_EQ(h.color2.GetQColor(nullptr), QColor(192, 192, 192));
    EXPECT_EQ(h.transition, 0.5f);
    EXPECT_FALSE(h.paintPlane);
    EXPECT_FALSE(h.paintHeight);
    EXPECT_FALSE(h.paintAux);
}

TEST(ArtisticLayer, KindIdentity)
{
    ArtisticLayer layer;
    EXPECT_EQ(layer.objectName(), QStringLiteral("ArtisticLayer"));
    EXPECT_EQ(layer.LayerType(), ltArtistic);
    // The bare numbers are checked as well as the enumerator, since a renumbered enum would still
    // satisfy the line above.
    EXPECT_EQ(int(layer.LayerType()), 6);
    EXPECT_EQ(int(layer.LayerCaps()), 6);
    EXPECT_EQ(layer.RasterPlane().width(), 0) << "no holder: the empty plane";
    EXPECT_EQ(layer.MakePropertyUI(nullptr), nullptr) << "no panel installed";
    ArtisticVisitor visitor;
    layer.Accept(&visitor);
    EXPECT_EQ(visitor.seen, &layer);
}

TEST(ArtisticLayer, CloneSharesTheHolderUntilAWrite)
{
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
    layer->SetDataHolder(makeArtisticHolder(ISize(64, 64)));
    layer->SetOffset(IPoint(3, 4));
    // Clone returns a raw pointer that the caller has to own, hence the unique_ptr around the
    // cast.
    std::unique_ptr<ArtisticLayer> copy(static_cast<ArtisticLayer*>(layer->Clone()));
    EXPECT_EQ(copy->DataHolder().get(), layer->DataHolder().get());
    // One reference belongs to the layer and one to its clone. The temporary pointer passed to
    // SetDataHolder has already gone.
    EXPECT_EQ(layer->DataHolder()->refCount(), 2u);
    EXPECT_EQ(copy->Offset(), IPoint(3, 4));

    // This has to be a reference to the clone's own pointer. With a local copy, exclusiveData
    // would detach that copy and the clone would go on sharing the holder.
    ArtisticLayer::HolderPtr& rw = copy->rwDataHolder();
    rw.exclusiveData();
    EXPECT_NE(copy->DataHolder().get(), layer->DataHolder().get());
    EXPECT_EQ(layer->DataHolder()->refCount(), 1u);
    rw.data()->flags = ArtisticLayer::BackgroundOn;
    rw.data()->transition = 1.f;
    // Setting the fields does not redraw anything; the raster changes when this call renders it.
    // Transition 1 gives plain colour 1, so the clone turns white.
    rw.data()->UpdateRasterPlane(IRect(0, 0, 64, 64));
    EXPECT_EQ(pixelAt(copy->RasterPlane(), 5, 5), (Px{ 255, 255, 255, 255 }));
    EXPECT_EQ(pixelAt(layer->RasterPlane(), 5, 5), (Px{ 7, 8, 9, 10 })) << "the original keeps its raster";
    EXPECT_EQ(layer->DataHolder()->flags, 0u);
}

TEST(ArtisticLayer, HolderCopySharesPaintAndCopiesValues)
{
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(64, 64));
    addArtisticPaint(*holder.data(), IRect(0, 0, 10, 10), Px{ 1, 2, 3, 255 });
    holder.data()->backgroundOpacity = 0.25f;
    // This copies the holder itself rather than a pointer to it. The paint members are then
    // compared as pointers, so equality means shared objects and not merely equal pixels.
    Holder copy(*holder);
    EXPECT_EQ(copy.paintPlane, holder->paintPlane);
    EXPECT_EQ(copy.paintHeight, holder->paintHeight);
    EXPECT_EQ(copy.paintAux, holder->paintAux);
    EXPECT_EQ(copy.backgroundOpacity, 0.25f);
    // The reference count is not copied along with the values: no smart pointer holds this stack
    // object, so it starts at 0.
    EXPECT_EQ(copy.refCount(), 0u);
    EXPECT_TRUE(copy.raster.fastIsClone(holder->raster)) << "the raster shares its tiles";
}

TEST(ArtisticLayer, BackgroundRenderingTable)
{
    // Each row gives the holder's settings and the pixels expected at two opposite corners. The
    // corners are enough to tell a gradient (255 at one end, 192 at the other) from a plain fill.
    // Opacity goes into alpha alone: 0.5 * 255 = 127.5 is stored as 128 while the colour stays
    // 255.
    struct Case {
        const char* name;
        uint32_t flags;
        float opacity;
        float transition;
        bool withTextureData;
        Px topLeft, bottomRight;
    } cases[] = {
        { "default holder: transparent zeros", 0, 1.f, 0.5f, false, Px{ 0, 0, 0, 0 }, Px{ 0, 0, 0, 0 } },
        { "gradient", ArtisticLayer::BackgroundOn, 1.f, 0.5f, false, Px{ 255, 255, 255, 255 },
          Px{ 192, 192, 192, 255 } },
        { "transition 1: plain colour 1", ArtisticLayer::BackgroundOn, 1.f, 1.f, false, Px{ 255, 255, 255, 255 },
          Px{ 255, 255, 255, 255 } },
        { "transition -1: plain colour 2", ArtisticLayer::BackgroundOn, 1.f, -1.f, false, Px{ 192, 192, 192, 255 },
          Px{ 192, 192, 192, 255 } },
        { "opacity 0: cleared", ArtisticLayer::BackgroundOn, 0.f, 1.f, false, Px{ 0, 0, 0, 0 }, Px{ 0, 0, 0, 0 } },
        { "half opacity", ArtisticLayer::BackgroundOn, 0.5f, 1.f, false, Px{ 255, 255, 255, 128 },
          Px{ 255, 255, 255, 128 } },
        { "texture bit without texture: cleared", ArtisticLayer::BackgroundOn | ArtisticLayer::TextureOn, 1.f, 1.f,
          false, Px{ 0, 0, 0, 0 }, Px{ 0, 0, 0, 0 } },
        // A flat texture lights the background: 255 stays 255, 192 -> 197.
        { "texture lights the background", ArtisticLayer::BackgroundOn | ArtisticLayer::TextureOn, 1.f, -1.f, true,
          Px{ 197, 197, 197, 255 }, Px{ 197, 197, 197, 255 } },
    };
    for (const Case& c : cases) {
        // A fresh holder for each row starts from the marker colour, so the rows that expect zeros
        // prove that rendering cleared the raster instead of skipping it.
        ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(100, 80));
        Holder& h = *holder.data();
        h.flags = c.flags;
        h.backgroundOpacity = c.opacity;
        h.transition = c.transition;
        if (c.withTextureData) {
            DataChannel* t = new DataChannel(ISize(3, 3), -1);
            // fillRect takes the address of one sample, whose C++ type has to match the channel's
            // type: uint8_t for -1.
            const uint8_t v = 40;
            t->fillRect(t->rect(), &v);
            h.texture = SmartPtr<DataChannel>(t);
            // The relief has no slope to act on because all nine texture samples are equal. Both
            // corners therefore get the same lit value, 197.
            h.textureRelief = 10.f;
        }
        h.UpdateRasterPlane(IRect(0, 0, 100, 80));
        EXPECT_EQ(pixelAt(h.raster, 0, 0), c.topLeft) << c.name;
        // Rectangles exclude their right and bottom edges, so (99, 79) is the last pixel of a 100
        // x 80 raster.
        EXPECT_EQ(pixelAt(h.raster, 99, 79), c.bottomRight) << c.name;
    }
}

TEST(ArtisticLayer, RenderingTouchesOnlyTheRectangle)
{
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(200, 100));
    Holder& h = *holder.data();
    h.flags = ArtisticLayer::BackgroundOn;
    h.transition = 1.f;
    // The working plane has the raster's size and stays owned by the test, which inspects it after
    // the call.
    std::unique_ptr<PixelPlane> working(newRgba(h.raster.size()));
    h.UpdateRasterPlane(IRect(10, 20, 30, 40), working.get());
    // The rectangle covers x 10 to 29 and y 20 to 39. The first two checks hit its opposite
    // corners, the next two the pixels just right and just left of it.
    EXPECT_EQ(pixelAt(h.raster, 10, 20), (Px{ 255, 255, 255, 255 }));
    EXPECT_EQ(pixelAt(h.raster, 29, 39), (Px{ 255, 255, 255, 255 }));
    EXPECT_EQ(pixelAt(h.raster, 30, 39), (Px{ 7, 8, 9, 10 }));
    EXPECT_EQ(pixelAt(h.raster, 9, 20), (Px{ 7, 8, 9, 10 }));
    // The working plane was used over the 64-aligned area.
    EXPECT_EQ(pixelAt(*working, 63, 63), (Px{ 255, 255, 255, 255 }));
    // Rounded out to multiples of 64, the rectangle (10, 20) - (30, 40) becomes (0, 0) - (64, 64).
    // So (63, 63) is the last pixel inside that area and (64, 0) the first one beyond it.
    EXPECT_EQ(pixelAt(*working, 64, 0), (Px{ 0, 0, 0, 0 }));
}

TEST(ArtisticLayer, PaintIsLitOverTheBackground)
{
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(128, 64));
    Holder& h = *holder.data();
    h.flags = ArtisticLayer::BackgroundOn;
    h.transition = -1.f;
    // The paint lies wholly in the right half of the 128 x 64 raster, which leaves the left 64 x
    // 64 tile without paint.
    addArtisticPaint(h, IRect(70, 10, 90, 30), Px{ 128, 128, 128, 255 });
    EXPECT_TRUE(h.HoldsPaint(IRect(64, 0, 128, 64)));
    EXPECT_FALSE(h.HoldsPaint(IRect(0, 0, 64, 64))) << "tiles of the left half hold no paint";
    // Left equals right here, so the answer is false although the position is inside the painted
    // area.
    EXPECT_FALSE(h.HoldsPaint(IRect(70, 10, 70, 30))) << "an empty rectangle walks no tile";
    h.UpdateRasterPlane(h.raster.rect());
    // Lighting lifts flat paint from 128 to 133, the same step of 5 that takes the flat textured
    // background from 192 to 197.
    EXPECT_EQ(pixelAt(h.raster, 80, 20), (Px{ 133, 133, 133, 255 })) << "flat paint, lit";
    EXPECT_EQ(pixelAt(h.raster, 10, 10), (Px{ 192, 192, 192, 255 })) << "background";

    // Without background, paint tiles render and the rest is transparent.
    h.flags = 0;
    h.UpdateRasterPlane(h.raster.rect());
    EXPECT_EQ(pixelAt(h.raster, 80, 20), (Px{ 133, 133, 133, 255 }));
    // This pixel is unpainted but shares a tile with the paint, so just its alpha is pinned. The
    // pixel checked next lies in a tile without paint and has to be zero in all four channels.
    EXPECT_EQ(pixelAt(h.raster, 100, 50).a, 0);
    EXPECT_EQ(pixelAt(h.raster, 10, 10), (Px{ 0, 0, 0, 0 }));
}

// Rendering a part gives its pixels as rendering the whole does: the relief
// of a pixel on the part's edge reads the heights beyond that edge. Paint
// with heights rising along x and y (a different slope each), parts with
// each edge inside the paint, and one with its last row on the paint's.
TEST(ArtisticLayer, APartRendersItsEdgesAsTheWholeDoes)
{
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(128, 64));
    Holder& h = *holder.data();
    h.flags = ArtisticLayer::BackgroundOn;
    h.transition = -1.f;
    const IRect painted(70, 10, 110, 50);
    addArtisticPaint(h, painted, Px{ 128, 128, 128, 255 });
    std::vector<float> heights(size_t(128) * 64);
    // Neighbouring pixels get different heights, so a wrong neighbour at an edge changes the
    // lighting. At (71, 11), 71 * 71 % 7 = 1 and 11 * 11 % 5 = 1 give 1 + 0.05 + 0.09 = 1.14; at
    // (72, 11) the x term is 4 and the height 1.29.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            heights[size_t(y) * 128 + size_t(x)] = 1.f + 0.05f * float(x * x % 7) + 0.09f * float(y * y % 5);
    DataChannel* ramp = newHeights(ISize(128, 64), 1.f);
    // The last argument is the length of a source row in bytes, not in samples: 128 floats make
    // 512.
    setData(*ramp, IRect(0, 0, 128, 64), heights.data(), 128 * sizeof(float));
    // This replaces the flat heights that addArtisticPaint installed, so it has to come after that
    // call and before the first render.
    h.paintHeight = ChannelPtr(ramp);
    h.UpdateRasterPlane(h.raster.rect());
    // The reference result has to keep its pixels while h.raster is refilled and rendered again in
    // the loop, so the test also relies on plane copies being independent when written.
    const PixelPlane whole = h.raster;
    const IRect parts[] = { IRect(64, 0, 128, 30), IRect(64, 31, 128, 64), IRect(0, 0, 90, 64), IRect(91, 0, 128, 64),
                            IRect(80, 20, 100, 40), IRect(80, 20, 100, 50), IRect(80, 20, 100, 49) };
    for (const IRect& part : parts) {
        // Without this reset, correct pixels left by the full render or an earlier part could hide
        // a pixel that this part failed to write.
        fillPlane(h.raster, h.raster.rect(), Px{ 7, 8, 9, 10 });
        h.UpdateRasterPlane(part);
        // The one-pixel frame of the part is compared, because those pixels have neighbours
        // outside the part. ASSERT ends the test at the first mismatch instead of reporting a
        // whole edge.
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                if (x == part.left || x == part.right - 1 || y == part.top || y == part.bottom - 1) {
                    ASSERT_EQ(pixelAt(h.raster, x, y), pixelAt(whole, x, y))
                        << "part " << part.left << "," << part.top << " - " << part.right << "," << part.bottom
                        << " at " << x << "," << y;
                }
    }
}

TEST(ArtisticLayer, ClearPaintCopiesSharedPaintFirst)
{
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(64, 64));
    addArtisticPaint(*holder.data(), IRect(0, 0, 64, 64), Px{ 50, 60, 70, 255 });
    ArtisticLayer::HolderPtr other = holder;
    // This separates the two holders but not their paint, since a copied holder still points to
    // the same planes. ClearPaint therefore has to detach the planes itself before it erases.
    other.exclusiveData();
    other.data()->ClearPaint();
    EXPECT_NE(other->paintPlane, holder->paintPlane);
    EXPECT_EQ(pixelAt(*other->paintPlane, 5, 5), (Px{ 0, 0, 0, 0 }));
    EXPECT_EQ(pixelAt(*holder->paintPlane, 5, 5), (Px{ 50, 60, 70, 255 })) << "the other state keeps its paint";
    // Starting at -1 keeps a read that wrote nothing from passing as the expected 0 or 0.5.
    float h = -1, aux = -1;
    DataStorage::getData(*other->paintHeight, IRect(1, 1, 2, 2), &h, 4);
    DataStorage::getData(*holder->paintAux, IRect(1, 1, 2, 2), &aux, 4);
    EXPECT_EQ(h, 0.f);
    EXPECT_EQ(aux, 0.5f);
    EXPECT_EQ(pixelAt(other->raster, 5, 5), (Px{ 7, 8, 9, 10 })) << "the raster is left to the caller";
}

TEST(ArtisticLayer, MovingThePaint)
{
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(64, 64));
    addArtisticPaint(*holder.data(), IRect(0, 0, 4, 4), Px{ 50, 60, 70, 255 });
    // The arguments are the new size, the rectangle to keep and where its top left corner goes.
    // The block (0, 0) - (4, 4) lands on (100, 50) - (104, 54), so the sample read below at (103,
    // 53) is its last pixel.
    holder.data()->UpdateInternal(ISize(128, 96), IRect(0, 0, 4, 4), IPoint(100, 50));
    EXPECT_EQ(holder->paintPlane->size(), ISize(128, 96));
    EXPECT_EQ(holder->paintHeight->size(), ISize(128, 96));
    EXPECT_EQ(holder->paintAux->size(), ISize(128, 96));
    EXPECT_EQ(pixelAt(*holder->paintPlane, 100, 50), (Px{ 50, 60, 70, 255 }));
    EXPECT_EQ(pixelAt(*holder->paintPlane, 0, 0), (Px{ 0, 0, 0, 0 }));
    float aux = -1;
    DataStorage::getData(*holder->paintAux, IRect(103, 53, 104, 54), &aux, 4);
    EXPECT_EQ(aux, 0.5f);

    // A size of 0 x 0 drops the three paint objects altogether instead of leaving empty ones
    // behind.
    holder.data()->UpdateInternal(ISize(0, 0), IRect(), IPoint());
    EXPECT_FALSE(holder->paintPlane);
    EXPECT_FALSE(holder->paintHeight);
    EXPECT_FALSE(holder->paintAux);
}

TEST(ArtisticLayer, ResamplingThePaint)
{
    ArtisticLayer::HolderPtr source = makeArtisticHolder(ISize(64, 64));
    addArtisticPaint(*source.data(), IRect(0, 0, 64, 64), Px{ 50, 60, 70, 255 });
    // Twice the size: target (x, y) reads source (x / 2, y / 2).
    const tAffineTransform<double> half = tAffineTransform<double>::scaling(0.5, 0.5);
    Holder target;
    // The matrix runs from target to source, so doubling the size takes a scaling of 0.5: target
    // pixel (60, 60) reads source (30, 30), well inside the paint.
    target.UpdateInternal(*source, ISize(128, 128), IRect(0, 0, 128, 128), half, 2, nullptr);
    ASSERT_TRUE(target.paintPlane);
    EXPECT_EQ(target.paintPlane->size(), ISize(128, 128));
    EXPECT_EQ(pixelAt(*target.paintPlane, 60, 60), (Px{ 50, 60, 70, 255 }));
    float aux = -1;
    DataStorage::getData(*target.paintAux, IRect(60, 60, 61, 61), &aux, 4);
    // A tolerance is used because resampled floats may carry rounding errors, even where the
    // source is constant.
    EXPECT_NEAR(aux, 0.5f, 1e-4);

    // Nothing of the source: nothing replaced.
    Holder keeps;
    addArtisticPaint(keeps, IRect(), Px{});
    Holder empty;
    // Holding a second reference keeps the old channel alive, so a replacement could not reuse its
    // address and pass the pointer comparison by chance.
    const ChannelPtr oldHeight = keeps.paintHeight;
    keeps.UpdateInternal(empty, ISize(32, 32), IRect(0, 0, 32, 32), half, 1, nullptr);
    EXPECT_EQ(keeps.paintHeight, oldHeight);

    // A size of 0 x 0 releases the paint.
    target.UpdateInternal(*source, ISize(0, 0), IRect(), half, 2, nullptr);
    EXPECT_FALSE(target.paintPlane);
    EXPECT_FALSE(target.paintHeight);
    EXPECT_FALSE(target.paintAux);
}

TEST(ArtisticLayer, BicubicResamplingClampsOnlyTheAuxiliaryChannel)
{
    // Heights of 3 with a step down to 0, and an auxiliary channel stepping
    // from 0 to 1: the bicubic kernel overshoots at both steps.
    ArtisticLayer::HolderPtr source = makeArtisticHolder(ISize(64, 64));
    addArtisticPaint(*source.data(), IRect(0, 0, 64, 64), Px{ 50, 60, 70, 255 });
    Holder& s = *source.data();
    const float zero = 0.f, one = 1.f;
    // A height of 3 lies outside 0 to 1, so clamping the heights as the auxiliary channel is
    // clamped would show at once as 1.
    s.paintHeight = ChannelPtr(newHeights(ISize(64, 64), 3.f));
    s.paintHeight.data()->fillRect(IRect(32, 0, 64, 64), &zero);
    s.paintAux.data()->fillRect(IRect(0, 0, 32, 64), &zero);
    s.paintAux.data()->fillRect(IRect(32, 0, 64, 64), &one);

    const tAffineTransform<double> half = tAffineTransform<double>::scaling(0.5, 0.5);
    Holder target;
    // The step at source x = 32 appears around target x = 64, which is where the overshoot is
    // expected.
    target.UpdateInternal(s, ISize(128, 128), IRect(0, 0, 128, 128), half, 2, nullptr);
    ASSERT_TRUE(target.paintHeight);
    ASSERT_TRUE(target.paintAux);

    std::vector<float> heights(128 * 128), aux(128 * 128);
    DataStorage::getData(*target.paintHeight, IRect(0, 0, 128, 128), heights.data(), 128 * 4);
    DataStorage::getData(*target.paintAux, IRect(0, 0, 128, 128), aux.data(), 128 * 4);
    // Target x = 20 reads near source x = 10, far enough from the step for the kernel to see
    // nothing but 3. The check at x = 100 does the same for the ones on the other side.
    EXPECT_FLOAT_EQ(heights[size_t(64) * 128 + 20], 3.f) << "heights keep their range";
    const auto [hMin, hMax] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*hMax, 3.f) << "the height field is not clamped";
    EXPECT_LT(*hMin, 0.f) << "the height field is not clamped";
    const auto [aMin, aMax] = std::minmax_element(aux.begin(), aux.end());
    // The source values are exactly 0 and 1, so overshoot at the step would leave this range
    // unless the result is clamped.
    EXPECT_GE(*aMin, 0.f);
    EXPECT_LE(*aMax, 1.f);
    EXPECT_FLOAT_EQ(aux[size_t(64) * 128 + 100], 1.f);
}

TEST(ArtisticLayer, CancelledResamplingKeepsTheOldPaint)
{
    ArtisticLayer::HolderPtr source = makeArtisticHolder(ISize(64, 64));
    addArtisticPaint(*source.data(), IRect(0, 0, 64, 64), Px{ 50, 60, 70, 255 });
    // The target starts out sharing the source's paint, so the pointers compared at the end tell
    // whether any resampled plane was installed.
    Holder target(*source);
    DataStorage::ProgressData progress;
    // Cancelling before the call makes the outcome independent of timing: the resampling finds the
    // flag already set.
    progress.setCanceled();
    target.UpdateInternal(*source, ISize(128, 128), IRect(0, 0, 128, 128),
                          tAffineTransform<double>::scaling(0.5, 0.5), 2, &progress);
    EXPECT_EQ(target.paintPlane, source->paintPlane);
    EXPECT_EQ(target.paintHeight, source->paintHeight);
}

TEST(ArtisticLayer, TranslateMovesRasterAndPaint)
{
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(128, 128));
    fillPlane(holder.data()->raster, IRect(0, 0, 128, 128), Px{ 0, 0, 0, 0 });
    fillPlane(holder.data()->raster, IRect(10, 10, 20, 20), Px{ 1, 2, 3, 255 });
    // The paint covers the same rectangle as the raster's mark but in another colour, so the
    // checks can tell whether each of them was moved.
    addArtisticPaint(*holder.data(), IRect(10, 10, 20, 20), Px{ 4, 5, 6, 255 });
    layer->SetDataHolder(holder);
    // Kept for comparing identity. The local holder keeps the object alive and shared, and that
    // sharing is why the full move has to copy before it writes.
    const Holder* before = layer->DataHolder().get();

    layer->Translate(IPoint(5, 5), ISize(128, 128), XFormStrategy(xsQuick));
    EXPECT_EQ(layer->Offset(), IPoint(5, 5));
    EXPECT_EQ(layer->DataHolder().get(), before) << "a quick move leaves the data";

    layer->Translate(IPoint(20, 0), ISize(128, 128), XFormStrategy());
    EXPECT_NE(layer->DataHolder().get(), before) << "the shared holder was copied";
    // The two moves add up to (25, 5), taking the mark from (10, 10) to (35, 15) in the document.
    // The test reads the offset back instead of assuming how the layer splits the move between
    // offset and pixels; document position minus offset gives the raster position.
    const IPoint o = layer->Offset();
    // The content stays at document (35, 15).
    EXPECT_EQ(pixelAt(layer->RasterPlane(), 35 - o.x, 15 - o.y), (Px{ 1, 2, 3, 255 }));
    EXPECT_EQ(pixelAt(*layer->DataHolder()->paintPlane, 35 - o.x, 15 - o.y), (Px{ 4, 5, 6, 255 }));
    EXPECT_EQ(layer->DataHolder()->paintPlane->size(), layer->RasterPlane().size());
    EXPECT_EQ(pixelAt(holder->raster, 10, 10), (Px{ 1, 2, 3, 255 })) << "the old state keeps its raster";
}

TEST(ArtisticLayer, TransformResamplesPaintAndRenders)
{
    shared_ptr<ArtisticLayer> source(new ArtisticLayer);
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(64, 64));
    addArtisticPaint(*holder.data(), IRect(0, 0, 32, 32), Px{ 128, 128, 128, 255 });
    // The raster has to be rendered from the paint before the transforms, because the quick one
    // resamples these pixels and not the paint.
    holder.data()->UpdateRasterPlane(IRect(0, 0, 64, 64));
    source->SetDataHolder(holder);
    shared_ptr<ArtisticLayer> target = source;
    // Assigning the pointer shares the whole layer object. This call gives the target its own, so
    // Transform can read the source while it changes the target.
    target.ExclusiveData();

    sDocXForm x;
    x.Set(IPoint(0, 0), ISize(64, 64));
    // Doubling takes the paint from 32 to 64 pixels wide and high, so (30, 30) falls inside it and
    // (100, 100) outside, where no background is switched on.
    x.scale = ::Nuvel::Detail::PointT<double>(2, 2);
    x.ContentsResize(IPoint(0, 0), ISize(64, 64));
    target->Transform(source.get(), x, ISize(128, 128), XFormStrategy(), nullptr);
    ASSERT_NE(target->DataHolder().get(), source->DataHolder().get());
    EXPECT_EQ(target->RasterPlane().size(), ISize(128, 128));
    EXPECT_EQ(target->DataHolder()->paintPlane->size(), ISize(128, 128));
    EXPECT_EQ(pixelAt(target->RasterPlane(), 30, 30), (Px{ 133, 133, 133, 255 })) << "rendered from the paint";
    EXPECT_EQ(pixelAt(target->RasterPlane(), 100, 100).a, 0);
    EXPECT_EQ(source->RasterPlane().size(), ISize(64, 64));

    // Quick: the rendered raster is resampled, the paint stays.
    shared_ptr<ArtisticLayer> quick = source;
    quick.ExclusiveData();
    quick->Transform(source.get(), x, ISize(128, 128), XFormStrategy(xsQuick), nullptr);
    EXPECT_EQ(quick->RasterPlane().size(), ISize(128, 128));
    // Pointer equality shows that the paint was left alone, so after a quick transform it still
    // has the old size while the raster has the new one.
    EXPECT_EQ(quick->DataHolder()->paintPlane, source->DataHolder()->paintPlane);
    EXPECT_EQ(pixelAt(quick->RasterPlane(), 30, 30), (Px{ 133, 133, 133, 255 }));
}

TEST(ArtisticLayer, ValidationFitsTheRasterToTheDocument)
{
    shared_ptr<DocumentData> doc = artisticDocument(ISize(100, 70));
    // The raster is made with type -1, so this difference is what forces Validation to convert it.
    doc->SetChannelType(-2);
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
    ArtisticLayer::HolderPtr holder = makeArtisticHolder(ISize(100, 70));
    fillPlane(holder.data()->raster, IRect(0, 0, 100, 70), Px{ 255, 0, 0, 255 });
    layer->SetDataHolder(holder);
    // Dropping the local reference leaves the layer as the one owner of the holder during
    // Validation.
    holder = ArtisticLayer::HolderPtr();
    layer->SetBlendChannels(rgbaSet());
    layer->Validation(doc.get());
    EXPECT_EQ(layer->RasterPlane().commonType(), -2);
    EXPECT_EQ(layer->RasterPlane().size(), ISize(100, 70));
    uint16_t red = 0;
    // The sample is read as uint16_t with a row of 2 bytes, as the converted channel needs. Full
    // scale has to map to full scale: 255 becomes 65535, not 255 or 65280.
    DataStorage::getData(*layer->RasterPlane().channelReadOnly(DataStorage::chRed), IRect(5, 5, 6, 6), &red, 2);
    EXPECT_EQ(red, 65535);
}
