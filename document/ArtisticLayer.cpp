/*
 * Keeps an artistic layer's paint, background and texture in one shared holder and composes the
 * visible raster from them. UpdateRasterPlane fills a working plane with the background, has the
 * shading classes light paint and texture on top, then copies the requested rectangle into raster.
 * The UpdateInternal overloads and ClearPaint change the paint planes but leave raster alone, so
 * the change shows after the next UpdateRasterPlane. Opacity bounds come from the raster's alpha
 * and are marked stale when the holder is set or handed out for writing.
 */
#include "document/ArtisticLayer.h"

#include "document/ArtisticShading.h"
#include "document/LayerVisitor.h"
#include "document/RasterPlacement.h"

#include "datastorage/ProgressData.h"
#include "datastorage/Transfer.h"

#include <QColor>

#include <algorithm>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {

namespace {

ArtisticLayer::PropertyUIFactory g_artisticUIFactory = nullptr;

bool planeEmpty(const PixelPlane* plane) { return !plane || plane->width() < 1 || plane->height() < 1; }
bool channelEmpty(const DataChannel* channel) { return !channel || channel->width() < 1 || channel->height() < 1; }

PixelPlane* newWorkingPlane(const ISize& size)
{
    return new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true), -1, size, PixelPlane::ProfilePtr());
}

} // namespace

// ---- the holder

ArtisticLayer::sDataHolder::sDataHolder()
    : color1(QColor(255, 255, 255)), color2(QColor(192, 192, 192))
{
}

// The reference-count base starts fresh instead of being copied, because the clone has owners of
// its own. A new holder member has to be added by hand both here and in swap, or clones would
// carry its default value.
ArtisticLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : RefCounted<MultiThreadedLocks>(), raster(other.raster), flags(other.flags), textureScale(other.textureScale),
      textureRelief(other.textureRelief), texture(other.texture), backgroundOpacity(other.backgroundOpacity),
      color1(other.color1), color2(other.color2), transition(other.transition), paintPlane(other.paintPlane),
      paintHeight(other.paintHeight), paintAux(other.paintAux)
{
}

void ArtisticLayer::sDataHolder::swap(sDataHolder& other)
{
    raster.swap(other.raster);
    std::swap(flags, other.flags);
    std::swap(textureScale, other.textureScale);
    std::swap(textureRelief, other.textureRelief);
    texture.swap(other.texture);
    std::swap(backgroundOpacity, other.backgroundOpacity);
    color1.swap(other.color1);
    color2.swap(other.color2);
    std::swap(transition, other.transition);
    std::swap(paintPlane, other.paintPlane);
    std::swap(paintHeight, other.paintHeight);
    std::swap(paintAux, other.paintAux);
}

// Each plane is resampled into a fresh one and stored once it is finished, so a cancelled step
// leaves the previous plane in place. That order also lets source be this same holder.
void ArtisticLayer::sDataHolder::UpdateInternal(const sDataHolder& source, const ISize& size, const IRect& rect,
                                                const tAffineTransform<double>& matrix, int interpolation,
                                                DataStorage::ProgressData* progress)
{
    if (size.width < 1 || size.height < 1) {
        paintPlane = PlanePtr();
        paintHeight = ChannelPtr();
        paintAux = ChannelPtr();
        return;
    }
    const int code = interpolation == 1 ? ipBilinear : interpolation == 2 ? ipBicubic : ipNearest;
    const bool hasPaint = !planeEmpty(source.paintPlane.get());
    const bool hasHeight = !channelEmpty(source.paintHeight.get());
    const bool hasAux = !channelEmpty(source.paintAux.get());
    // Sets each step's share of the progress: with paint and height but no auxiliary channel, n is
    // 2 and each counts for half. When n is 0 no step runs, so nothing divides by it.
    const int n = int(hasPaint) + int(hasHeight) + int(hasAux);
    if (progress)
        progress->startIsolation();
    // Ends the isolation on each way out, including the early returns after a cancellation; a null
    // progress is allowed.
    struct Close {
        DataStorage::ProgressData* p;
        ~Close()
        {
            if (p)
                p->endIsolation();
        }
    } close{ progress };
    const auto cancelled = [&] { return progress && progress->canceled(); };
    if (hasPaint) {
        if (progress)
            progress->setComplexity(1.0 / n);
        const PixelPlane& from = *source.paintPlane;
        PlanePtr made(new PixelPlane(from.pixelFormat(DataStorage::cfAll), size, from.profile()));
        TransformPlaneResampled(from, *made.data(), rect, matrix, code, progress);
        if (cancelled())
            return;
        paintPlane = made;
    }
    const auto channel = [&](const ChannelPtr& from, ChannelPtr& to, bool clamp) {
        if (progress)
            progress->setComplexity(1.0 / n);
        ChannelPtr made(new DataChannel(size, from->type()));
        TransformChannelResampled(*from, *made.data(), rect, matrix, code, progress, clamp);
        if (cancelled())
            return false;
        to = made;
        return true;
    };
    if (hasHeight && !channel(source.paintHeight, paintHeight, false))
        return;
    if (hasAux)
        channel(source.paintAux, paintAux, true);
}

// Planes are rebuilt at the new size rather than shifted in place, so planes shared with other
// holders stay untouched.
void ArtisticLayer::sDataHolder::UpdateInternal(const ISize& size, const IRect& sourceRect, const IPoint& destination)
{
    if (size.width < 1 || size.height < 1) {
        paintPlane = PlanePtr();
        paintHeight = ChannelPtr();
        paintAux = ChannelPtr();
        return;
    }
    if (!planeEmpty(paintPlane.get())) {
        const PixelPlane& old = *paintPlane;
        PlanePtr made(new PixelPlane(old.pixelFormat(DataStorage::cfAll), size, old.profile()));
        if (!sourceRect.isEmpty())
            DataStorage::copy(*made.data(), old, old.channelSet(DataStorage::cfAll), sourceRect, destination);
        paintPlane = made;
    }
    for (ChannelPtr* slot : { &paintHeight, &paintAux }) {
        if (channelEmpty(slot->get()))
            continue;
        const DataChannel& old = **slot;
        ChannelPtr made(new DataChannel(size, old.type()));
        // The channel copy is clipped by hand on both sides. If sourceRect spans x -10 to 50, old
        // is 100 wide, destination.x is 0 and the new plane is 40 wide, then src starts at 0,
        // dst.x is 10 and landed spans 10 to 40, so columns 0 to 30 of old are copied.
        const IRect src = sourceRect.intersected(old.rect());
        if (!src.isEmpty()) {
            const IPoint dst(destination.x + src.left - sourceRect.left, destination.y + src.top - sourceRect.top);
            const IRect landed = IRect(dst, src.size()).intersected(made->rect());
            if (!landed.isEmpty())
                made.data()->copy(old,
                                  IRect(src.left + landed.left - dst.x, src.top + landed.top - dst.y,
                                        src.left + landed.right - dst.x, src.top + landed.bottom - dst.y),
                                  landed.topLeft());
        }
        *slot = made;
    }
}

void ArtisticLayer::sDataHolder::ClearPaint()
{
    if (paintPlane) {
        // Detach before taking the writable pointer; otherwise the fill would also erase the paint
        // of other holders sharing this plane.
        paintPlane.exclusiveData();
        PixelPlane& plane = *paintPlane.data();
        for (DataStorage::Channel id : plane.channelSet(DataStorage::cfAll))
            if (DataChannel* c = plane.channelReadWrite(id))
                c->fillRect(c->rect(), nullptr);
    }
    for (ChannelPtr* slot : { &paintHeight, &paintAux }) {
        if (!*slot)
            continue;
        slot->exclusiveData();
        DataChannel& c = *slot->data();
        c.fillRect(c.rect(), nullptr);
    }
}

// Looks at whole 64-pixel tiles of the alpha channel, so it may answer true when the paint lies in
// a touched tile but outside rect. Mixed tiles count as paint without a look at their pixels.
bool ArtisticLayer::sDataHolder::HoldsPaint(const IRect& rect) const
{
    if (planeEmpty(paintPlane.get()))
        return false;
    const DataChannel* alpha = paintPlane->channelReadOnly(DataStorage::chAlpha);
    if (!alpha || rect.isEmpty())
        return false;
    // The right and bottom edges round up: a rect from x 10 to 70 gives tx1 = 0 and tx2 = (70 +
    // 63) / 64 = 2, so tiles 0 and 1 are checked.
    const int tx1 = std::max(0, rect.left / 64), tx2 = std::min(alpha->tilesAcross(), (rect.right + 63) / 64);
    const int ty1 = std::max(0, rect.top / 64), ty2 = std::min(alpha->tilesDown(), (rect.bottom + 63) / 64);
    for (int ty = ty1; ty < ty2; ++ty)
        for (int tx = tx1; tx < tx2; ++tx) {
            const int index = alpha->tileIndex(tx, ty);
            if (!alpha->isTileMonotone(index))
                return true;
            uint8_t value[4] = {};
            alpha->getTileMonotoneValue(index, value);
            if (value[0] || value[1] || value[2] || value[3])
                return true;
        }
    return false;
}

void ArtisticLayer::sDataHolder::UpdateRasterPlane(const IRect& rect, PixelPlane* working)
{
    const bool paint = HoldsPaint(rect);
    const bool backgroundOn = flags & BackgroundOn;
    const bool textureOn = flags & TextureOn;
    // Without paint in rect, these cases clear the raster and skip the composing: no flag set, a
    // background of practically zero opacity, or a texture that is switched on but has no pixels.
    if (!paint && (flags == 0 || (backgroundOn && std::abs(backgroundOpacity) <= 1e-6f) ||
                   (textureOn && channelEmpty(texture.get())))) {
        const IRect area = rect.intersected(raster.rect());
        if (!area.isEmpty())
            for (DataStorage::Channel id : raster.channelSet(DataStorage::cfAll))
                if (DataChannel* c = raster.channelReadWrite(id))
                    c->fillRect(area, nullptr);
        return;
    }
    std::unique_ptr<PixelPlane> own;
    if (!working) {
        own.reset(newWorkingPlane(raster.size()));
        working = own.get();
    }
    const int side = 64;
    // Rounds down to a tile border for negative values too, where plain division would go towards
    // zero: -1 gives -64 and 65 gives 64. A is therefore rect grown to whole tiles.
    const auto down = [&](int v) { return v >= 0 ? v / side * side : -((-v + side - 1) / side * side); };
    const IRect A(down(rect.left), down(rect.top), down(rect.right + side - 1), down(rect.bottom + side - 1));

    DataChannel* workAlpha = working->channelReadWrite(DataStorage::chAlpha);
    // Clearing alpha is enough, since the shading pass ignores the colour of a destination pixel
    // whose alpha is 0.
    if (!backgroundOn || backgroundOpacity <= 0) {
        if (workAlpha)
            workAlpha->fillRect(A.intersected(workAlpha->rect()), nullptr);
    } else {
        // At either end of the range the gradient would be one colour over nearly the whole plane,
        // so that colour is filled flat and gets no noise.
        if (transition == 1.f || transition == -1.f) {
            uint8_t rgb[3];
            const DataStorage::ColorExchange& color = transition == 1.f ? color1 : color2;
            const DataStorage::PixelFormat format = working->pixelFormat(DataStorage::cfAll);
            std::vector<uint8_t> pixel(std::max<uint32_t>(format.pixelSize(), 1), 0);
            color.ConvertTo(format, working->profile(), pixel.data());
            const DataStorage::Channel ids[3] = { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue };
            for (int c = 0; c < 3; ++c) {
                const int position = format.indexOf(ids[c]);
                rgb[c] = position >= 0 ? pixel[format.offset(position)] : 0;
                if (DataChannel* channel = working->channelReadWrite(ids[c]))
                    channel->fillRect(A.intersected(channel->rect()), &rgb[c]);
            }
        } else {
            MakeTransitionColors<unsigned char> gradient(working, color1, color2, transition);
            gradient.Run(A);
        }
        const uint8_t opacity = uint8_t(RoundHalfAway(backgroundOpacity * 255.f));
        if (workAlpha)
            workAlpha->fillRect(A.intersected(workAlpha->rect()), &opacity);
    }

    // Run trims this to the clip handed to the constructors, so the composed pixels are those of
    // rect; neighbouring heights and texels are looked up inside Run.
    IRect G(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
    if (!G.isEmpty())
        G = G.intersected(raster.rect());
    const float* light = ArtisticLight();
    const bool paintPresent = !planeEmpty(paintPlane.get()) && !channelEmpty(paintHeight.get());
    if (!textureOn || channelEmpty(texture.get())) {
        if (paintPresent) {
            MakeVisualData<unsigned char> relief(rect, light, *paintHeight, *paintPlane, working);
            relief.Run(G);
        }
    } else {
        const DataChannel& t = *texture;
        // The shader keeps a bare pointer to these bytes, so the buffer has to live until Run
        // returns. Channels of a type other than -1 are converted first to fit one byte per texel.
        std::vector<uint8_t> samples(size_t(t.width()) * size_t(t.height()));
        DataStorage::getData(t.type() == -1 ? t : DataChannel(t, -1), t.rect(), samples.data(), unsigned(t.width()));
        if (paintPresent) {
            MakeVisualData<unsigned char> relief(rect, light, textureScale, textureRelief, t.size(), samples.data(),
                                                 *paintHeight, *paintPlane, working);
            relief.Run(G);
        } else {
            MakeVisualData<unsigned char> relief(rect, light, textureScale, textureRelief, t.size(), samples.data(),
                                                 working);
            relief.Run(G);
        }
    }

    // Copy rect and not A: around rect the working plane holds a freshly reset background without
    // paint or texture, which must not reach the raster.
    const IRect area = rect.intersected(raster.rect());
    if (!area.isEmpty())
        DataStorage::copy(raster, *working, working->channelSet(DataStorage::cfAll), area, area.topLeft());
}

// ---- the layer

ArtisticLayer::ArtisticLayer() { setObjectName(QStringLiteral("ArtisticLayer")); }

ArtisticLayer::ArtisticLayer(const ArtisticLayer& other) : Layer(other), m_holder(other.m_holder) {}

ArtisticLayer::~ArtisticLayer() = default;

void ArtisticLayer::swap(ArtisticLayer& other)
{
    Layer::swap(other);
    std::swap(m_holder, other.m_holder);
}

QObject* ArtisticLayer::MakePropertyUI(const void*) const
{
    return g_artisticUIFactory ? g_artisticUIFactory(this) : nullptr;
}

void ArtisticLayer::SetPropertyUIFactory(PropertyUIFactory factory) { g_artisticUIFactory = factory; }

// The bounds are marked when the reference is handed out, not when it is written through, so fetch
// it again for each change instead of keeping it.
ArtisticLayer::HolderPtr& ArtisticLayer::rwDataHolder()
{
    SetDirtyOpacityBounds();
    return m_holder;
}

void ArtisticLayer::SetDataHolder(const HolderPtr& holder)
{
    m_holder = holder;
    SetDirtyOpacityBounds();
}

const PixelPlane& ArtisticLayer::RasterPlane() const { return m_holder ? m_holder->raster : EmptyPlane(); }

// A const method that may still replace the holder: if it is shared, exclusiveData() clones it
// through the copy constructor, so writing to the raster does not alter other layers. The returned
// pointer lies inside the holder and ends with it.
PixelPlane* ArtisticLayer::exclusiveRasterPlane() const
{
    if (!m_holder)
        return nullptr;
    HolderPtr& holder = const_cast<HolderPtr&>(m_holder);
    holder.exclusiveData();
    return &holder.data()->raster;
}

void ArtisticLayer::DoOpacityBounds(const IRect* changed) const
{
    // Without raster pixels, changed is dropped too, as there is no channel for it to refer to.
    if (m_holder && !planeEmpty(&m_holder->raster))
        Layer::DoOpacityBounds(m_holder->raster.channelReadOnly(DataStorage::chAlpha), changed);
    else
        Layer::DoOpacityBounds(nullptr, nullptr);
}

void ArtisticLayer::Accept(LayerVisitor* visitor) const { visitor->VisitArtisticLayer(this); }

} // namespace Document
} // namespace Nuvel
