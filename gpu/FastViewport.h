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
// A QImage base image goes through textures of the whole image (split into
// tiles no larger than the driver's maximum texture size), drawn with
// nearest or linear filtering; a connected pyramid with the main effect
// takes its place.
//
// Appearance (background, transparency chessboard, protection pattern,
// marching-ants stripes, mask colour, title) lives in Schemes(); the title
// is an overlay decoration the schemes own and connect.
//
// The viewport installs itself as the drawing primitives and the view
// mapping of gpu/ViewportHooks.h, so decorations, shapes, clip items and the
// selection outline draw for real. GUI thread only.

#include "base/Size.h"
#include "gpu/DecorationProxy.h"
#include "gpu/DrawTypes.h"
#include "gpu/GPUWidget.h"
#include "gpu/Texture.h"
#include "gpu/ViewTransform.h"
#include "gpu/ViewportScheme.h"
#include "gpu/ViewportHooks.h"
#include "gpu/VirtualImageHost.h"

#include <QBasicTimer>
#include <QColor>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMetaType>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace GPU {

class Decoration;
class SelectionDI;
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

// How many of the screens' rectangles the widget's global rectangle
// overlaps.
int CountOverlappedScreens(const QRect& widget, const QList<QRect>& screens);

class FastViewport : public GPUWidget,
                     public OverlayPrimitives,
                     public ImageItemViewport,
                     public TilePasses,
                     public ViewportSchemeHost {
    Q_OBJECT

public:
    explicit FastViewport(QWidget* parent = nullptr);
    ~FastViewport() override;

    // The base image (straight alpha, any QImage format; converted to
    // ARGB32). A null image removes it. The view transform takes its size.
    void SetBaseImage(const QImage& image);
    const QImage& BaseImage() const { return baseImage_; }
    // The size of the base image (the visible main-effect source's
    // full-resolution level, else the QImage); (0, 0) without one.
    ISize BaseImageSize() const;
    // The draw item of the visible base source, or null.
    DrawItemWO* VisibleBaseImage() const;
    // Linear filtering of the base image instead of nearest sampling.
    void SetLinearFiltering(bool linear);

    // Where a new source or decoration goes among those of its ordering
    // class (or priority): before or after the reference when that is of
    // the same class, else at the end of the class nearest the reference;
    // without a reference, at the start (Before) or the end (After) of the
    // class.
    enum eInsertMode { InsertBefore = 0, InsertAfter = 1 };

    // Decorations drawn over the image, sorted by priority, in connection
    // order within one. Connecting one that is already connected does
    // nothing; returns whether it was added.
    bool ConnectDecoration(Decoration* decoration, eInsertMode mode = InsertAfter, const Decoration* ref = nullptr);
    // A decoration drawn among the image sources with a draw effect, placed
    // by the effect's ordering class against the reference source.
    bool ConnectDecoration(Decoration* decoration, DataView::DrawEffect effect,
        const DataStorage::DataPyramid* ref, eInsertMode mode = InsertAfter);
    // Takes a decoration out of the overlays or the sources.
    bool DisconnectDecoration(Decoration* decoration);
    int DecorationCount() const { return int(decorations_.size()); }
    // The overlay decorations in drawing order.
    const std::vector<Decoration*>& Decorations() const { return decorations_; }

    // Image sources: pyramids drawn under the decorations, each through its
    // own draw item (not owned: a pyramid must be disconnected before it is
    // destroyed). The list stays sorted by the effect's ordering class (the
    // effect itself, except that direct, three-value map, mask and inverted
    // mask share one class); within a class, sources keep their connection
    // order. The first connected source with the main draw effect is the
    // base image: the view transform takes the size of its full-resolution
    // level, and the QImage base image is not drawn while it is connected.
    // baseOffset places the source against the base image in image pixels
    // (refused for the main effect). A source with the marching-ants effect
    // is drawn as the outline of its selection (Selection()): for it, and
    // for a null pyramid, the result is null. Connecting a pyramid twice
    // keeps its existing item.
    VirtualImage* ConnectImage(DataStorage::DataPyramid* pyramid,
        DataView::DrawEffect effect = DataView::DrawEffectBase, float opacity = 1.f,
        const DPoint& baseOffset = DPoint(0, 0), eInsertMode mode = InsertAfter,
        const DataStorage::DataPyramid* ref = nullptr);
    bool DisconnectImage(DataStorage::DataPyramid* pyramid);
    int ImageCount() const { return int(sources_.size()); }
    bool IsConnected(const DataStorage::DataPyramid* pyramid) const { return sourceItem(pyramid) != nullptr; }
    // The image item of a connected source, or null.
    VirtualImage* Image(const DataStorage::DataPyramid* pyramid) const;
    // The outline item of a source connected with the marching-ants effect.
    SelectionDI* Selection(const DataStorage::DataPyramid* pyramid) const;
    // The connected sources' pyramids in drawing order.
    std::vector<const DataStorage::DataPyramid*> Sources() const;
    // A connected source's offset against the base image in image pixels;
    // (0, 0) for one that is not connected. Setting it repaints the whole
    // view when the source is visible and repaint is true.
    void SetBaseOffset(const DataStorage::DataPyramid* pyramid, const DPoint& offset, bool repaint = true);
    DPoint BaseOffset(const DataStorage::DataPyramid* pyramid) const;
    // The union of the visible selection outlines' bounds in image pixels
    // (each moved by its source's offset), clipped to the base image; the
    // empty rectangle (0, 0, 0, 0) without one.
    Detail::RectT<double> AntsBounds() const;
    // Source settings; a source that is not connected is left alone and
    // answers the default (effect 0, opacity 1, hidden, no channels). A
    // change of a visible source repaints the whole view, asked for when
    // repaint is true. Only one main-effect source is visible: showing one
    // hides the other, hiding it shows the next one. The opacity counts for
    // the protected and overlay effects only. A change of effect moves the
    // source to the end of its new ordering class (the marching-ants effect
    // swaps its image item for a selection outline and back).
    void SetVisible(const DataStorage::DataPyramid* pyramid, bool visible, bool repaint = true);
    bool IsVisible(const DataStorage::DataPyramid* pyramid) const;
    void SetOpacity(const DataStorage::DataPyramid* pyramid, float opacity, bool repaint = true);
    float Opacity(const DataStorage::DataPyramid* pyramid) const;
    void SetDrawEffect(const DataStorage::DataPyramid* pyramid, DataView::DrawEffect effect, bool repaint = true);
    DataView::DrawEffect DrawEffect(const DataStorage::DataPyramid* pyramid) const;
    void SetChannelsFilter(
        const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels, bool repaint = true);
    DataStorage::ChannelSet ChannelsFilter(const DataStorage::DataPyramid* pyramid) const;
    // The same connections by their short names: a source with its offset,
    // effect and opacity placed against a reference source; a decoration
    // among the sources with an effect; an overlay decoration placed against
    // a reference decoration; and their disconnection.
    void Connect(const DataStorage::DataPyramid* src, const DPoint& baseOffset, DataView::DrawEffect effect,
        float opacity, eInsertMode mode, const DataStorage::DataPyramid* ref)
    {
        ConnectImage(const_cast<DataStorage::DataPyramid*>(src), effect, opacity, baseOffset, mode, ref);
    }
    void Connect(const Decoration* d, DataView::DrawEffect effect, const DataStorage::DataPyramid* ref,
        eInsertMode mode)
    {
        ConnectDecoration(const_cast<Decoration*>(d), effect, ref, mode);
    }
    void Connect(const Decoration* d, eInsertMode mode, const Decoration* ref)
    {
        ConnectDecoration(const_cast<Decoration*>(d), mode, ref);
    }
    void Disconnect(const DataStorage::DataPyramid* src) { DisconnectImage(const_cast<DataStorage::DataPyramid*>(src)); }
    void Disconnect(const Decoration* d) { DisconnectDecoration(const_cast<Decoration*>(d)); }
    // Disconnects every source and every decoration except the title.
    void DisconnectAll();

    // The shown overlay decorations under a viewport point, in drawing
    // order, each with the ids of its hit shapes.
    struct sHitTestResult {
        Decoration* decoration = nullptr;
        std::vector<int> ids;
    };
    std::vector<sHitTestResult> HitTest(const DPoint& viewportPoint, int type) const;

    // Cursors: RememberCursor/RestoreCursor nest; the outermost restore
    // sets the remembered cursor again (or none when the widget had none).
    void SetCursor(const QCursor& cursor);
    void SetBlankCursor();
    bool IsBlankCursor() const;
    void RememberCursor();
    void RestoreCursor();

    // The monitor profile changed from old to new: sources that go through
    // the display colour transform and decorations are filled again.
    void MonitorProfileChanged(const CMM::cProfile::ptr_t& newProfile, const CMM::cProfile::ptr_t& oldProfile);

    ViewTransform& View() { return view_; }
    const ViewTransform& View() const { return view_; }

    void SetBackgroundColour(const QColor& colour);
    QColor BackgroundColour() const { return schemes_->BgrColor(); }
    // The transparency chessboard: two colours and a cell size in pixels.
    void SetChessboard(const QColor& first, const QColor& second, int cell);
    // The appearance settings and the title.
    ViewportSchemes& Schemes() { return *schemes_; }
    const ViewportSchemes& Schemes() const { return *schemes_; }
    // The title text, drawn as an overlay decoration by the title scheme.
    void SetTitle(const QString& title) { schemes_->SetTitle(title); }
    QString Title() const { return schemes_->Title(); }

    // The repaint timer alone (no animation request counted): started with
    // an interval of ms unless one runs at no more than twice that; returns
    // its id. Stopping it ends the animation until the next request.
    int StartAnimationTimer(int ms);
    void StopAnimationTimer() { timer_.stop(); }
    // Counts the whole 32-ms ticks elapsed since the clock last advanced.
    void SyncAnimationTicks();
    // After a frame: the timer stops when no animation asked for the frame,
    // else it goes on at 32 ms (a running one of up to 64 ms is kept).
    void TestAndRunAnimations() { testAndRunAnimations(); }
    // Marks the whole view for the next frame and schedules it.
    void RepaintAll();
    // Whole 32-ms ticks the animation clock has advanced.
    uint64_t AnimationTicks() const { return ticks_; }
    // Animations (the marching ants) stand still once the view has had no
    // change, no repaint request and no frame other than an animation tick
    // for this long: an idle view schedules no frame. The next change starts
    // them again. An animation tick redraws only what asked for it.
    static constexpr int kAnimationRestMs = 2000;
    bool AnimationResting() const { return activity_.isValid() && activity_.elapsed() > kAnimationRestMs; }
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
    // Tile passes (the image draw items' per-node draws and the image
    // shapes' tiles). Each begin returns false when nothing is drawn; then
    // its end is not called.
    // Main plane: straight-alpha texels mixed into the transparency
    // chessboard (fixed to the anchor) by their alpha; opaque.
    bool Draw_MainPlane_Beg() override;
    void Draw_MainPlane(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_MainPlane(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture) override;
    void Draw_MainPlane_End() override;
    // Protected: the protection chessboard where the source is set, its
    // value times the opacity (capped at 1; below 0.00001 nothing is drawn)
    // as alpha. The pattern is fixed to the anchor (the item's first tile).
    bool Draw_Protected_Beg(float opacity) override;
    void Draw_Protected(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Protected(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture) override;
    void Draw_Protected_End() override;
    // Overlay: the source blended over what lies below, its alpha times the
    // opacity (capped at 1; below 0.00001 nothing is drawn); a format without
    // alpha gets the opacity as its alpha.
    bool Draw_Overlay_Beg(float opacity, eTexFormat format) override;
    bool Draw_Overlay_Beg(float opacity, int format) override { return Draw_Overlay_Beg(opacity, eTexFormat(format)); }
    void Draw_Overlay(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Overlay(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture) override;
    void Draw_Overlay_End() override;
    // Direct: the texture's value (its alpha) as an opaque grey.
    bool Draw_Direct_Beg() override;
    void Draw_Direct(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Direct(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture) override;
    void Draw_Direct_End() override;
    // Three-value map: value 0 black, the full value white, any other value
    // Qt's dark grey (128, 128, 128).
    bool Draw_Direct3Map_Beg() override;
    void Draw_Direct3Map(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Direct3Map(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture) override;
    void Draw_Direct3Map_End() override;
    // Mask: the mask colour blended with its alpha times the value
    // (useValue) or one minus the value. A mask colour with alpha below
    // 0.00001 shows the transparency chessboard (fixed to the anchor) with
    // that weight instead.
    bool Draw_Mask_Beg(bool useValue) override;
    void Draw_Mask(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Mask(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture) override;
    void Draw_Mask_End() override;
    void SetMaskColour(const QColor& colour);
    QColor MaskColour() const { return schemes_->SchemeMaskColor(); }
    // Ants: the moving marching-ants stripes where the source is set.
    bool Draw_Ants_Beg() override;
    void Draw_Ants(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture) override;
    void Draw_Ants_End() override;
    // Contrast: what lies below inverted where the source is set (the
    // contrast rule of the inverting lines: with the driver's blend-square
    // support a component is first pushed to 0 or full by the value, then
    // inverted).
    bool Draw_Contrast_Beg() override;
    void Draw_Contrast(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) override;
    void Draw_Contrast(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture) override;
    void Draw_Contrast_End() override;

    // ViewportSchemeHost.
    bool IsWidgetVisible() const override { return isVisible(); }
    void SetFullRepaint() override { fullRepaint_ = true; }
    QSize DrawableSize() const override;
    bool IsConnected(const Decoration* decoration) const override;
    void ConnectOverlay(Decoration* decoration) override { ConnectDecoration(decoration); }

    // Installs the viewport side of gpu/ViewportHooks.h (primitives, zoom,
    // image-to-viewport mapping, view transform, tile passes, texture
    // grids); other hooks are kept.
    static void InstallHooks();

public slots:
    // Asks for a repaint no sooner than ms milliseconds from now; requests
    // coalesce on one timer driven by a monotonic clock. Only while visible.
    void Repaint(int ms);
    void Repaint() { Repaint(0); }

signals:
    void DecorationConnected(QObject* decoration);
    void DecorationDisconnected(QObject* decoration);
    // The base image was set, replaced or removed (BaseImageSize() has its
    // size, (0, 0) when there is none).
    void SetBaseImage();
    // The zoom changed: the horizontal zoom factor.
    void ImageZoomed(double zoom);
    // The image point at the centre of the view changed.
    void ViewportMoved(DPoint pivot);
    void FramePainted();
    // The drawable was resized while an image is shown: its size in pixels.
    void ViewportSized(ISize size);
    // An appearance setting changed: 0 background, 1 transparency, 2
    // protection, 3 mask colour, 4 marching ants.
    void EffectSchemeChanged(int code);

protected:
    bool DoTestDrawCaps() override;
    void OnInitializeGPU(bool reinitialise) override;
    void OnCleanupGPU(bool keep) override;
    void OnResizeGPU(int width, int height) override;
    void OnPaintGPU() override;
    void timerEvent(QTimerEvent* event) override;
    // Hide stops the repaint timer; show announces a base image that came
    // while hidden (with the deferred view applied) and repaints.
    bool event(QEvent* event) override;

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
    void followSource(DataStorage::DataPyramid* pyramid);
    void sourceUpdated(const DataStorage::DataPyramid* pyramid, int stamp);
    void sourceRecreated(const DataStorage::DataPyramid* pyramid, int stamp);
    void sourceFullRepaint(const DataStorage::DataPyramid* pyramid, int stamp);
    void sourceDestroyed(QObject* object);
    void insertSource(std::unique_ptr<DrawItemWO> item, eInsertMode mode = InsertAfter, const QObject* ref = nullptr);
    DrawItemWO* proxyOf(const Decoration* decoration) const;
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
    DrawItemWO* sourceItem(const DataStorage::DataPyramid* pyramid) const;
    // The offset a source adds to the mapping (none for the main effect).
    DPoint sourceOffset(const DataStorage::DataPyramid* pyramid) const;
    // The base image update: the view takes the size of the visible base
    // source (or of the QImage); a base that arrives while the widget is
    // hidden is applied and announced at the next show.
    void refreshBaseSize();
    QSize baseSize() const;
    // Binds the tile and draws its quad with texture coordinates over the
    // used extent.
    void drawTile(const FPoint* corners, const ISize& extent, const cTexture2D* texture);
    // The same with a pattern on unit 0 (coordinates in pattern widths from
    // the anchor) and the tile on unit 1.
    void drawPatternTile(const FPoint* corners, const FPoint& anchor, const ISize& extent, const cTexture2D* texture);
    // The quad alone, the unit-1 texture bound, its coordinates up to (u, v).
    void drawPatternQuad(const FPoint* corners, const FPoint& anchor, float u, float v);
    void endTilePass();
    // Ends a pass that used both texture units.
    void endPatternPass();
    // Binds the pattern of scheme code 1, 2 or 4 on unit 0 (built when the
    // scheme changed or after a cleanup) and selects unit 1.
    void beginPattern(int code);
    // The same pattern on unit 0 alone (unit 0 stays active).
    void bindPattern(int code);
    void releasePatterns();
    void contrastRule(const FPoint* corners, const ISize& extent, const cTexture2D* texture);
    // Draws the geometry the contrast rule's times with its blend functions
    // (blending on, the colour set by the caller).
    template <class Draw>
    void contrastPasses(Draw draw);
    void releaseBaseTiles();

    ViewTransform view_;
    std::vector<std::unique_ptr<DrawItemWO>> sources_;
    std::unique_ptr<ViewportSchemes> schemes_;
    cTexture2D patterns_[3]; // transparency, protection, ants
    bool patternBuilt_[3] = {false, false, false};
    bool maskPattern_ = false; // the mask pass shows the chessboard
    CMM::cProfile::ptr_t screenProfile_;
    ViewObserver observer_;
    QImage baseImage_;
    bool baseDirty_ = false;
    bool linear_ = false;
    // The QImage base image's textures: each covers a part of the image no
    // larger than the driver's maximum texture size.
    struct BaseTile {
        unsigned name = 0;
        Detail::RectT<int> rect;
    };
    std::vector<BaseTile> baseTiles_;
    std::vector<Decoration*> decorations_;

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
    QElapsedTimer activity_; // since the last change that was not a tick
    // Where the widget was when the screens under it were last counted, and
    // how many it overlapped.
    QPoint lastGlobalPos_{INT_MIN, INT_MIN};
    int screensOverlapped_ = 0;

    int baseState_ = 0; // 0 none shown yet, -1 arrived while hidden, 1 shown
    int cursorNesting_ = 0;
    bool hadCursor_ = false;
    QCursor rememberedCursor_;

    FrameKind lastFrame_ = FrameKind::None;
    Detail::tRegion<int> lastDirty_;
    int framesDrawn_ = 0;
    PartialDrawMask partialMask_;
};

} // namespace GPU
} // namespace Nuvel

// The size carried by ViewportSized(ISize), for queued connections and spies.
Q_DECLARE_METATYPE(Nuvel::ISize)
