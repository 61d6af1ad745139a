#pragma once
// The layer kind that holds paint as data rather than pixels: a colour plane
// with alpha, a floating-point height field and an auxiliary channel, plus a
// background (two colours, a transition, an opacity) and a tiled surface
// texture. Its visible raster is composed from these on demand
// (UpdateRasterPlane, see ArtisticShading.h) and is used like the raster of
// any layer.
//
// All the data live in one counted holder shared copy-on-write between
// document states: a writer takes rwDataHolder() and calls exclusiveData()
// on it before changing anything.

#include "document/Layer.h"
#include "document/ModelMembers.h"

#include "colorstorage/ColorExchange.h"
#include "datastorage/resample/AffineTransform.h"

namespace Nuvel {
namespace Document {

class ArtisticLayer : public Layer {
    Q_OBJECT
public:
#define CORVANTA_ARTISTIC_FLAG_BITS(X) X(TextureOn, 0x1) X(BackgroundOn, 0x2)
    enum eFlags : uint32_t { CORVANTA_ARTISTIC_FLAG_BITS(CORVANTA_DECLARE_ENUMERATOR) };

    class sDataHolder : public RefCounted<MultiThreadedLocks> {
    public:
        sDataHolder();
        // Copies the raster (sharing its tiles) and the values; shares the
        // texture and the paint planes.
        sDataHolder(const sDataHolder& other);
        sDataHolder& operator=(const sDataHolder&) = delete;
        void swap(sDataHolder& other);

        // Replaces the paint by copies of source's resampled through
        // matrix (new raster to source) into rect of planes of size. An
        // empty size releases the paint. Interpolation: 1 bilinear, 2
        // bicubic, else nearest. On cancellation the planes replaced so far
        // stay replaced.
        void UpdateInternal(const sDataHolder& source, const ISize& size, const IRect& rect,
                            const tAffineTransform<double>& matrix, int interpolation,
                            DataStorage::ProgressData* progress = nullptr);
        // Replaces the paint by planes of size with sourceRect moved to
        // destination. An empty size releases the paint.
        void UpdateInternal(const ISize& size, const IRect& sourceRect, const IPoint& destination);
        // Erases the paint (copying shared planes first); the raster stays.
        void ClearPaint();
        // Recomposes the raster inside rect. working: an 8-bit RGBA plane of
        // the raster's size kept by the caller between calls, or null.
        void UpdateRasterPlane(const IRect& rect, PixelPlane* working = nullptr);
        // Whether rect touches a paint tile that is not uniformly clear.
        bool HoldsPaint(const IRect& rect) const;

#define CORVANTA_ARTISTIC_HOLDER_MEMBERS(X) \
    X(PixelPlane, raster, ) \
    X(uint32_t, flags, = 0) \
    X(float, textureScale, = 1.f) \
    X(float, textureRelief, = 0.f) \
    X(SmartPtr<DataChannel>, texture, ) \
    X(float, backgroundOpacity, = 1.f) \
    X(DataStorage::ColorExchange, color1, ) \
    X(DataStorage::ColorExchange, color2, ) \
    X(float, transition, = 0.5f) \
    X(PlanePtr, paintPlane, ) \
    X(ChannelPtr, paintHeight, ) \
    X(ChannelPtr, paintAux, )
        CORVANTA_ARTISTIC_HOLDER_MEMBERS(CORVANTA_DECLARE_MEMBER)
    };
    using HolderPtr = SharedPtr<sDataHolder, CloneViaCopyConstructor>;

    ArtisticLayer();
    ArtisticLayer(const ArtisticLayer& other);
    ~ArtisticLayer() override;
    Scriptable* Clone() const override { return new ArtisticLayer(*this); }
    void swap(ArtisticLayer& other);

    // Made by the property panel's factory (none when no panel is installed).
    QObject* MakePropertyUI(const void* context) const override;
    using PropertyUIFactory = QObject* (*)(const ArtisticLayer* layer);
    static void SetPropertyUIFactory(PropertyUIFactory factory);

    eLayerType LayerType() const override { return ltArtistic; }
    eLayerCaps LayerCaps() const override { return eLayerCaps(0x6); }
    void Translate(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy) override;
    void Transform(const Layer* source, const sDocXForm& xform, const ISize& documentSize, XFormStrategy strategy,
                   DataStorage::ProgressData* progress) override;
    void DoOpacityBounds(const IRect* changed) const override;
    const PixelPlane& RasterPlane() const override;
    void Accept(LayerVisitor* visitor) const override;
    void InitValidation(const DocumentData* document) const override;

    const HolderPtr& DataHolder() const { return m_holder; }
    // Marks the bounds stale; the caller makes the holder exclusive.
    HolderPtr& rwDataHolder();
    void SetDataHolder(const HolderPtr& holder);

protected:
    PixelPlane* exclusiveRasterPlane() const override;

private:
#define CORVANTA_ARTISTIC_LAYER_MEMBERS(X) X(HolderPtr, m_holder, )
    CORVANTA_ARTISTIC_LAYER_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel
