#pragma once
// The image viewport: a GPU widget that shows a base image zoomed and panned
// through its view transform, with decorations drawn over it.
//
// The viewport holds the base image it is given, the decorations connected
// to it (not owned: a decoration must be disconnected before it is
// destroyed: one destroyed while connected ends the program), and a
// ViewTransform whose changes repaint the whole view. A frame clears the
// background outside the image, draws the transparency chessboard and the
// image, a one-pixel black frame line just outside the image when the image
// does not cover the view, then the decorations in their order. When only
// decorations changed, the frame is partial: just their dirty rectangles are
// redrawn (kept by a mask in the depth buffer), and a frame with nothing
// dirty presents the previous frame again.
//
// Until the texture grid is connected, the base image goes through a single
// texture of the whole image (BaseImagePath), drawn with nearest or linear
// filtering.
//
// The viewport installs itself as the drawing primitives and the view
// mapping of gpu/ViewportHooks.h, so decorations, shapes, clip items and the
// selection outline draw for real. GUI thread only.

#include "gpu/DecorationProxy.h"
#include "gpu/DrawTypes.h"
#include "gpu/GPUWidget.h"
#include "gpu/ViewTransform.h"
#include "gpu/ViewportHooks.h"
#include "gpu/VirtualImageHost.h"

#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace GPU {

class Decoration;
class VirtualImage;

// How a line style is drawn: nothing, solid, or a stipple of `pattern`
// repeated `factor` times per bit.
struct LineStipple {
    enum Kind { None, Solid, Stippled } kind = Solid;
    uint16_t pattern = 0xFFFF;
    int factor = 1;
};
// Bits 0-15 the pattern (0xFFFF solid, 0 nothing), bits 16-23 the factor
// (0 counts as 1).
LineStipple DecodeLineStyle(DataView::LineStyle style);

// The marching-ants shift of the stripe pattern, in pattern widths, for a
// count of 32-ms animation ticks: one width every 4 seconds.
double AntsShift(uint64_t ticks);

class FastViewport : public GPUWidget, public OverlayPrimitives, public ImageItemViewport {
    Q_OBJECT

public:
    explicit FastViewport(QWidget* parent = nullptr);
    ~FastViewport() override;

    // The base image (straight alpha, any QImage format; converted to
    // ARGB32). A null image removes it. The view transform takes its size.
    void SetBaseImage(const QImage& image);
    const QImage& BaseImage() const { return baseImage_; }
    // Linear filtering of the base image instead of nearest sampling.
    void SetLinearFiltering(bool linear);

    // Decorations drawn over the image, in connection order. Connecting one
    // that is already connected does nothing; returns whether it was added.
    bool ConnectDecoration(Decoration* decoration);
    bool DisconnectDecoration(Decoration* decoration);
    int DecorationCount() const { return int(decorations_.size()); }

    // Image sources: pyramids drawn under the decorations in connection
    // order, each through its own draw item and texture grid (not owned: a
    // pyramid must be disconnected before it is destroyed). The first
    // connected source with the main draw effect is the base image: the view
    // transform takes the size of its full-resolution level, and the QImage
    // base image is not drawn while it is connected. Connecting a pyramid
    // twice returns its existing item; null when pyramid is null.
    VirtualImage* ConnectImage(DataStorage::DataPyramid* pyramid,
        DataView::DrawEffect effect = DataView::DrawEffectBase, float opacity = 1.f);
    bool DisconnectImage(DataStorage::DataPyramid* pyramid);
    int ImageCount() const { return int(images_.size()); }

    ViewTransform& View() { return view_; }
    const ViewTransform& View() const { return view_; }

    void SetBackgroundColour(const QColor& colour);
    QColor BackgroundColour() const { return background_; }
    // The transparency chessboard: two colours and a cell size in pixels.
    void SetChessboard(const QColor& first, const QColor& second, int cell);

    // Asks for a repaint no sooner than ms milliseconds from now; requests
    // coalesce on one timer driven by a monotonic clock. Only while visible.
    void Repaint(int ms);
    // Marks the whole view for the next frame and schedules it.
    void RepaintAll();
    // Whole 32-ms ticks the animation clock has advanced.
    uint64_t AnimationTicks() const { return ticks_; }
    int RepaintInterval() const { return timer_.isActive() ? interval_ : 0; }

    // What the last frame did: full, partial (the region drawn) or nothing
    // (the previous frame presented again).
    enum class FrameKind { None, Full, Partial, Presented };
    FrameKind LastFrameKind() const { return lastFrame_; }
    const Detail::tRegion<int>& LastDirtyRegion() const { return lastDirty_; }
    int FramesDrawn() const { return framesDrawn_; }

    // OverlayPrimitives (viewport pixels).
    void Draw_DotsOverlay(const FPoint* points, int count, const QColor& colour, double size) override;
    void Draw_DotsContrast(const FPoint* points, int count, double size) override;
    void Draw_LineOverlay(const FPoint* points, int count, bool connected, const QColor& colour,
                          DataView::LineStyle style, double width) override;
    void Draw_LineAnts(const FPoint* points, int count, bool connected, const QColor& colour) override;
    void Draw_LineContrast(const FPoint* points, int count, bool connected, DataView::LineStyle style,
                           double width) override;
    void Draw_RectOverlay(const FPoint* corners, const QColor& colour) override;
    void Draw_PieOverlay(const FPoint& centre, const FPoint* arc, int count, const QColor& colour) override;
    void Draw_Clipper_Beg(bool reset, float depth) override;
    void Draw_Clipper_End() override;
    void Clipper_Stop() override;
    void Draw_Clipper(const Detail::tRegion<int>& region) override;

    // ImageItemViewport: the view of a source and the per-node passes.
    Detail::RectT<double> ImageViewRect(const DataStorage::DataPyramid* src, bool clip) const override;
    DPoint ImageScale() const override;
    DPoint Image2Viewport(const DPoint& point, const DataStorage::DataPyramid* src) const override;
    CMM::cProfile::ptr_t ScreenProfile() const override { return screenProfile_; }
    void SetScreenProfile(const CMM::cProfile::ptr_t& profile) { screenProfile_ = profile; }
    bool Draw_MainPlane_Beg() override;
    void Draw_MainPlane(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_MainPlane_End() override;
    bool Draw_Protected_Beg(float) override { return false; }
    void Draw_Protected(const FPoint*, const FPoint&, const ISize&, cTexture2D*) override {}
    void Draw_Protected_End() override {}
    // Overlay: the source blended over what lies below, its alpha times the
    // opacity (capped at 1; below 0.00001 nothing is drawn); a format without
    // alpha gets the opacity as its alpha.
    bool Draw_Overlay_Beg(float opacity, eTexFormat format) override;
    void Draw_Overlay(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Overlay_End() override;
    // Direct: the texture's value (its alpha) as an opaque grey.
    bool Draw_Direct_Beg() override;
    void Draw_Direct(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Direct_End() override;
    // Three-value map: value 0 black, the full value white, any other value
    // Qt's dark grey (128, 128, 128).
    bool Draw_Direct3Map_Beg() override;
    void Draw_Direct3Map(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Direct3Map_End() override;
    // Mask: the mask colour blended with its alpha times the value
    // (useValue) or one minus the value. A mask colour with alpha below
    // 0.00001 draws nothing.
    bool Draw_Mask_Beg(bool useValue) override;
    void Draw_Mask(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Mask_End() override;
    void SetMaskColour(const QColor& colour);
    QColor MaskColour() const { return maskColour_; }
    bool Draw_Contrast_Beg() override { return false; }
    void Draw_Contrast(const FPoint*, const FPoint&, const ISize&, cTexture2D*) override {}
    void Draw_Contrast_End() override {}

    // Installs the viewport side of gpu/ViewportHooks.h (primitives, zoom,
    // image-to-viewport mapping, view transform); other hooks are kept.
    static void InstallHooks();

signals:
    void DecorationConnected(QObject* decoration);
    void DecorationDisconnected(QObject* decoration);
    void BaseImageChanged(QSize size);
    void ImageZoomChanged(double zoom);
    void ViewportPivotChanged(QPointF pivot);
    void FramePainted();

protected:
    bool DoTestDrawCaps() override;
    void OnInitializeGPU(bool reinitialise) override;
    void OnCleanupGPU(bool keep) override;
    void OnResizeGPU(int width, int height) override;
    void OnPaintGPU() override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The view transform's notifications: signals and a full repaint.
    struct ViewObserver : ViewTransform::Observer {
        FastViewport* viewport = nullptr;
        void ViewportMoved(const DPoint& pivot) override;
        void ImageZoomed(double zoom) override;
        void Repaint(int) override { viewport->RepaintAll(); }
    };
    void decorationRepaint(bool full);
    void decorationDestroyed(QObject* object);
    void startTimer(int ms);
    void testAndRunAnimations();
    // The base image's rectangle in viewport pixels (not clipped).
    Detail::RectT<double> imageScreenRect() const;
    void drawBase(const Detail::RectT<int>& imageRect);
    void uploadBaseImage();
    void setColour(const QColor& colour, bool forceBlend);
    void endColour();
    void drawLines(const FPoint* points, int count, bool connected);

    const DataStorage::DataPyramid* basePyramid() const;
    // Binds the tile and draws its quad with texture coordinates over the
    // used extent.
    void drawTile(const FPoint* corners, const ISize& extent, cTexture2D* texture);
    void endTilePass();
    void drawChessboard(const Detail::RectT<int>& imageRect, const Detail::RectT<double>& full);

    ViewTransform view_;
    std::vector<std::unique_ptr<VirtualImage>> images_;
    CMM::cProfile::ptr_t screenProfile_;
    ViewObserver observer_;
    QImage baseImage_;
    bool baseDirty_ = false;
    bool linear_ = false;
    unsigned baseTexture_ = 0;
    unsigned chessTexture_ = 0;
    bool chessDirty_ = true;
    std::vector<Decoration*> decorations_;
    QColor background_{136, 136, 136};
    QColor chessFirst_{214, 214, 214};
    QColor chessSecond_{255, 255, 255};
    int chessCell_ = 8;
    QColor maskColour_{255, 0, 0, 128};

    bool fullRepaint_ = true;
    float clipDepth_ = 0.f; // z of mask vertices while a mask is built
    bool clipBuilding_ = false;
    bool clipKeepInside_ = true;
    bool blendOn_ = false;

    QBasicTimer timer_;
    QElapsedTimer clock_; // monotonic
    qint64 carry_ = 0;    // ms of the clock not yet counted as ticks
    int interval_ = 0;
    int animationRequests_ = 0;
    bool tickPending_ = false;
    uint64_t ticks_ = 0;

    FrameKind lastFrame_ = FrameKind::None;
    Detail::tRegion<int> lastDirty_;
    int framesDrawn_ = 0;
    PartialDrawMask partialMask_;
};

} // namespace GPU
} // namespace Nuvel
