// The view side of the workspace: the scene graph's pyramids shown in the
// image window's master viewport and in the navigator, the channel filter
// and overlay colours kept in step with the working channels, zoom and
// panning passed to the scene graph, the layers' snap rectangles and the
// paste centre's visible area.
//
// Only a window whose viewports are real image viewports (ViewportSurface
// over a gpu FastViewport) shows pyramids; any other ImageWindow still gets
// the hosted tool, the guides and the resolution.
#include "workspace/WorkSpace.h"
#include "workspace/GuideToolWS.h"

#include "document/scene/SceneGraph.h"
#include "gpu/FastViewport.h"
#include "imagewindow/Assistant.h"
#include "imagewindow/ImageWindowWidget.h"
#include "imagewindow/MultiViewport.h"
#include "imagewindow/NavigatorPanel.h"
#include "imagewindow/ViewportSurface.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {

using DataStorage::ChannelSet;
using DataStorage::DataPyramid;

namespace Detail {

// A gpu viewport as the scene graph sees it: zoom and the visible part of
// the image.
class FastSceneViewport : public SceneViewport {
public:
    // The QPointer turns null when the viewport is destroyed, so the scene graph can still ask
    // this object for its zoom and rectangle; it then gets 1.0 and an empty rectangle.
    explicit FastSceneViewport(GPU::FastViewport* viewport) : m_viewport(viewport) {}
    double ImageZoom() const override { return m_viewport ? m_viewport->View().ImageZoom() : 1.0; }
    Nuvel::Detail::RectT<double> ImageViewRect() const override
    {
        if (!m_viewport)
            return Nuvel::Detail::RectT<double>();
        const Nuvel::Detail::RectT<double> r = m_viewport->View().ImageViewRect();
        const ISize image = m_viewport->View().BaseImageSize();
        // Cuts the view to the image, in image coordinates. On a 200 x 400 image, a view from
        // (-50, 20) to (300, 500) becomes (0, 20) to (200, 400).
        Nuvel::Detail::RectT<double> clipped(std::max(r.left, 0.0), std::max(r.top, 0.0),
            std::min(r.right, double(image.width)), std::min(r.bottom, double(image.height)));
        // A view wholly beside the image comes out inverted: with left 250 and image width 200,
        // right becomes 200. Such a rectangle is returned as empty, so callers don't see a
        // negative width or height.
        if (clipped.right < clipped.left || clipped.bottom < clipped.top)
            return Nuvel::Detail::RectT<double>();
        return clipped;
    }
    GPU::FastViewport* Viewport() const { return m_viewport; }

private:
    QPointer<GPU::FastViewport> m_viewport;
};

} // namespace Detail

namespace {

// Null both for a null surface and for a surface that is not a ViewportSurface, since dynamic_cast
// covers the two cases. Callers test this one result instead of checking the window type.
GPU::FastViewport* fastViewportOf(DataView::ViewSurface* surface)
{
    DataView::ViewportSurface* s = dynamic_cast<DataView::ViewportSurface*>(surface);
    return s ? s->Viewport() : nullptr;
}

GPU::FastViewport* navigatorViewportOf(DataView::Navigator* navigator)
{
    return navigator ? fastViewportOf(navigator->NavigatorView()) : nullptr;
}

// Does nothing for a window that is not an ImageWindowWidget. A navigator that is not a
// NavigatorPanel reaches the widget as null, which clears its link.
void setWindowNavigator(DataView::ImageWindow* window, DataView::Navigator* navigator)
{
    if (DataView::ImageWindowWidget* widget = dynamic_cast<DataView::ImageWindowWidget*>(window))
        widget->SetNavigator(dynamic_cast<DataView::NavigatorPanel*>(navigator));
}

// The draw effect the extra pyramid is shown with for a scene-graph draw
// mode.
int extraDrawEffect(int mode)
{
    // Modes 0, 2 and 3 share the mask effect; what sets 2 and 3 apart is the colour
    // ConnectExtraDrawPyramid puts into the schemes. Mode 4 and unlisted values are drawn
    // directly.
    switch (mode) {
    case 0:
    case 2:
    case 3:
        return DataView::DrawEffectMask;
    case 1:
        return DataView::DrawEffectInvMask;
    case 5:
        return DataView::DrawEffectMap3;
    default:
        return DataView::DrawEffectDirect;
    }
}

} // namespace

// Null without a window or when its master surface holds no gpu viewport. Looked up anew on each
// call, so no pointer to a viewport is kept here that could outlive its window.
GPU::FastViewport* WorkSpace::MasterViewport() const
{
    return m_imageWindow ? fastViewportOf(m_imageWindow->Viewport(DataView::SplitIndexMaster)) : nullptr;
}

// Undoes bindViewport for the window being left. The window is passed in rather than read from
// m_imageWindow, and its own colours are put back before the pyramids are taken off.
void WorkSpace::unbindViewport(DataView::ImageWindow* old)
{
    GPU::FastViewport* viewport = fastViewportOf(old->Viewport(DataView::SplitIndexMaster));
    // 4 is neither 2 nor 3, the two modes in which ImageWindowEffectSchemeChanged puts its own
    // grey back over the schemes.
    m_shownExtraMode = 4;
    if (viewport) {
        disconnect(viewport, nullptr, this, nullptr);
        {
            // Both the viewport and its schemes are silenced while the saved colours go back, so
            // that listeners don't take the restoring for a change made by the user.
            const QSignalBlocker block(viewport);
            const QSignalBlocker blockSchemes(&viewport->Schemes());
            viewport->Schemes().SetSchemeMaskColor(m_savedMaskColor);
            viewport->Schemes().SetSchemeTransparent(m_savedTransparent);
        }
        if (viewport->IsConnected(&m_sceneGraph->selectionPyramid))
            viewport->Disconnect(&m_sceneGraph->selectionPyramid);
        if (viewport->IsConnected(&m_sceneGraph->extraPyramid))
            viewport->Disconnect(&m_sceneGraph->extraPyramid);
        if (viewport->IsConnected(&m_sceneGraph->dataPyramid)) {
            viewport->Disconnect(&m_sceneGraph->dataPyramid);
            disconnect(this, nullptr, viewport, nullptr);
        }
    }
    // The scene graph holds a plain pointer to the adapter, so it must let go of it before the
    // adapter is destroyed on the next line.
    m_sceneGraph->SetImageViewport(nullptr);
    m_imageSceneViewport.reset();
    SetNavigator(nullptr);
    setWindowNavigator(old, nullptr);
}

// m_imageWindow must already be this window: ConnectExtraDrawPyramid, ConnectSelectionPyramid and
// SnapLayersToImageWindow reach it through that member, not through the argument. The pyramids are
// connected in the order data, extra, selection.
void WorkSpace::bindViewport(DataView::ImageWindow* window)
{
    GPU::FastViewport* viewport = fastViewportOf(window->Viewport(DataView::SplitIndexMaster));
    if (viewport) {
        connect(viewport, &GPU::FastViewport::EffectSchemeChanged, this, &WorkSpace::ImageWindowEffectSchemeChanged);
        connect(viewport, &GPU::FastViewport::ImageZoomed, this, &WorkSpace::ImageWindowZoomed);
        connect(viewport, &GPU::FastViewport::ViewportMoved, this, &WorkSpace::ImageWindowMoved);
        connect(viewport, &GPU::FastViewport::ViewportSized, this, &WorkSpace::ImageWindowSized);
        // The user's colours are read before ConnectExtraDrawPyramid can replace them. Read any
        // later, black or white from modes 2 and 3 could be saved and then restored as if the user
        // had chosen it.
        m_savedMaskColor = viewport->Schemes().SchemeMaskColor();
        viewport->Schemes().GetSchemeTransparent(m_savedTransparent);
        m_imageSceneViewport.reset(new Detail::FastSceneViewport(viewport));
        m_sceneGraph->SetImageViewport(m_imageSceneViewport.get());
        m_sceneGraph->Validate(false);
        viewport->Connect(&m_sceneGraph->dataPyramid, DPoint(0, 0), DataView::DrawEffectBase, 1.f,
            GPU::FastViewport::InsertAfter, nullptr);
        if (m_document) {
            // The visible channels are normalised first and the graph validated again, so the
            // filter set below matches the pyramid as it stands for those channels.
            NormalizeVisibleChannels(true);
            m_sceneGraph->Validate(false);
            viewport->SetChannelsFilter(&m_sceneGraph->dataPyramid, m_visibleChannels);
            if (m_sceneGraph->drawMode != Detail::dmComposite)
                ConnectExtraDrawPyramid();
            ConnectSelectionPyramid();
        }
    }
    // Done even when the window has no gpu viewport, because the navigator has a viewport of its
    // own and is bound independently of the master.
    if (DataView::ImageWindowWidget* widget = dynamic_cast<DataView::ImageWindowWidget*>(window))
        SetNavigator(widget->LinkedNavigator());
    SnapLayersToImageWindow();
}

// Detaches the old navigator completely before the new one is stored. Passing the current
// navigator does nothing; passing null only detaches. A frozen picture outlives the switch,
// because m_frozenPyramid belongs to the workspace and is connected again to the new viewport.
void WorkSpace::SetNavigator(DataView::Navigator* navigator)
{
    if (navigator == m_navigator)
        return;
    if (GPU::FastViewport* old = navigatorViewportOf(m_navigator)) {
        if (old->IsConnected(&m_frozenPyramid))
            old->Disconnect(&m_frozenPyramid);
        if (old->IsConnected(&m_sceneGraph->dataPyramid)) {
            old->Disconnect(&m_sceneGraph->dataPyramid);
            disconnect(this, nullptr, old, nullptr);
        }
    }
    // Same order as for the image viewport: the graph drops its pointer first, then the adapter is
    // freed.
    m_sceneGraph->SetNavigatorViewport(nullptr);
    m_navigatorSceneViewport.reset();
    if (m_navigator)
        setWindowNavigator(m_imageWindow, nullptr);
    m_navigator = navigator;
    if (!navigator)
        return;
    if (GPU::FastViewport* viewport = navigatorViewportOf(navigator)) {
        m_navigatorSceneViewport.reset(new Detail::FastSceneViewport(viewport));
        m_sceneGraph->SetNavigatorViewport(m_navigatorSceneViewport.get());
        m_sceneGraph->Validate(false);
        viewport->Connect(&m_sceneGraph->dataPyramid, DPoint(0, 0), DataView::DrawEffectBase, 1.f,
            GPU::FastViewport::InsertAfter, nullptr);
        // The data pyramid is connected in the frozen state too, with the frozen one after it.
        // Unfreezing can then simply show the data pyramid again.
        if (IsNavigatorFrozen()) {
            viewport->Connect(&m_frozenPyramid, DPoint(0, 0), DataView::DrawEffectBase, 1.f,
                GPU::FastViewport::InsertAfter, nullptr);
            viewport->SetVisible(&m_frozenPyramid, true);
        }
    }
    setWindowNavigator(m_imageWindow, navigator);
}

// There is no separate flag: holding at least one level is the frozen state. Code that fills or
// empties m_frozenPyramid therefore switches the state as well.
bool WorkSpace::IsNavigatorFrozen() const
{
    return !m_frozenPyramid.levels.empty();
}

void WorkSpace::SetFreezeNavigator(bool freeze)
{
    if (freeze == IsNavigatorFrozen())
        return;
    GPU::FastViewport* viewport = navigatorViewportOf(m_navigator);
    if (freeze) {
        // Brings the data up to date before it is captured, as the frozen picture is not refreshed
        // afterwards. If there are still no levels the method returns, and the navigator stays
        // unfrozen.
        m_sceneGraph->Validate(false);
        const DataPyramid& data = m_sceneGraph->dataPyramid;
        if (data.levels.empty())
            return;
        if (viewport) {
            double zoom = viewport->View().ImageZoom();
            // Clamps the level to those that exist: with 4 levels, an answer of 5 becomes 3 and -1
            // becomes 0. Only the level that suits the navigator's current zoom is kept.
            const int level = std::max(0, std::min(data.GetLevelForScale(zoom), int(data.levels.size()) - 1));
            m_frozenPyramid = data.levels[size_t(level)];
            viewport->Connect(&m_frozenPyramid, DPoint(0, 0), DataView::DrawEffectBase, 1.f,
                GPU::FastViewport::InsertAfter, nullptr);
            viewport->SetVisible(&m_frozenPyramid, true);
        } else {
            // Without a viewport there is no zoom to choose a level by, so the whole pyramid is
            // taken. SetNavigator shows it once a navigator with a gpu viewport arrives.
            m_frozenPyramid = data;
        }
        return;
    }
    if (viewport) {
        // The live data is shown before the frozen pyramid is removed, so the navigator is not
        // left without a picture in between.
        if (viewport->IsConnected(&m_sceneGraph->dataPyramid))
            viewport->SetVisible(&m_sceneGraph->dataPyramid, true);
        else
            viewport->Connect(&m_sceneGraph->dataPyramid, DPoint(0, 0), DataView::DrawEffectBase, 1.f,
                GPU::FastViewport::InsertAfter, nullptr);
        if (viewport->IsConnected(&m_frozenPyramid))
            viewport->Disconnect(&m_frozenPyramid);
    }
    // Runs only after the viewport has let go of m_frozenPyramid, so it isn't emptied while
    // connected. The old contents go away with the local object, and the clear guarantees the
    // empty level list that IsNavigatorFrozen looks for.
    DataPyramid empty;
    m_frozenPyramid.swap(empty);
    m_frozenPyramid.levels.clear();
}

void WorkSpace::updateViewportChannels()
{
    GPU::FastViewport* viewport = MasterViewport();
    // Does nothing while a change of working channels, draw mode or selection overlay is still
    // waiting, so the filter is not combined with a draw mode that is about to be replaced.
    if (!viewport || (m_pending & (WorkingChannelsChanged | SelectionOverlayChanged))
        || (m_postponed & (PostponedDrawMode | PostponedSelectionOverlay)))
        return;
    m_sceneGraph->Validate(false);
    viewport->SetChannelsFilter(&m_sceneGraph->dataPyramid, m_visibleChannels);
    // Outside composite mode the extra pyramid shows only with exactly one visible alpha channel;
    // none or two hide it. It is not connected here if it wasn't already.
    if (m_sceneGraph->drawMode != Detail::dmComposite && viewport->IsConnected(&m_sceneGraph->extraPyramid))
        viewport->SetVisible(&m_sceneGraph->extraPyramid,
            m_visibleChannels.filter(DataStorage::cfAlpha).count() == 1);
}

void WorkSpace::ConnectSelectionPyramid()
{
    GPU::FastViewport* viewport = MasterViewport();
    if (!viewport)
        return;
    // Cleared only once a viewport is known, so without one the postponed overlay stays marked.
    m_postponed &= ~uint32_t(PostponedSelectionOverlay);
    DataPyramid* pyramid = &m_sceneGraph->selectionPyramid;
    // The overlay needs a document with an active selection, and is left out when the selection
    // itself is the thing being drawn.
    const bool show = m_document && m_document->GetSelection(m_activeSelection, false)
                      && m_sceneGraph->drawMode != Detail::dmSelection;
    if (show) {
        if (!viewport->IsConnected(pyramid))
            viewport->Connect(pyramid, DPoint(0, 0), DataView::DrawEffectAnts, 1.f, GPU::FastViewport::InsertAfter,
                nullptr);
        viewport->SetVisible(pyramid, true);
    } else if (viewport->IsConnected(pyramid)) {
        // Hidden rather than disconnected, so a selection made later only has to be made visible
        // again. unbindViewport does the real disconnecting.
        viewport->SetVisible(pyramid, false);
    }
}

// Shows the extra pyramid with the effect for the current mode, and either overrides the
// viewport's schemes or restores the saved ones. It can be called again at will: a pyramid already
// connected only gets its effect changed.
void WorkSpace::ConnectExtraDrawPyramid()
{
    GPU::FastViewport* viewport = MasterViewport();
    if (!viewport)
        return;
    const int m = int(m_sceneGraph->DrawExtraMode());
    const int effect = extraDrawEffect(m);
    DataPyramid* pyramid = &m_sceneGraph->extraPyramid;
    if (viewport->IsConnected(pyramid))
        viewport->SetDrawEffect(pyramid, effect);
    else
        viewport->Connect(pyramid, DPoint(0, 0), effect, 1.f, GPU::FastViewport::InsertAfter, nullptr);
    // Remembered so that ImageWindowEffectSchemeChanged knows, when the user edits a scheme,
    // whether an override has to be put back.
    m_shownExtraMode = m;
    bool visible = true;
    {
        // Without the blockers, an EffectSchemeChanged sent for our own colours would make
        // ImageWindowEffectSchemeChanged save them over the user's.
        const QSignalBlocker block(viewport);
        const QSignalBlocker blockSchemes(&viewport->Schemes());
        if (m == 2 || m == 3) {
            // Mode 2 gives black (0), mode 3 white (255). With the selection among the working
            // channels, that becomes the mask colour and the extra pyramid is shown.
            const int g = m == 2 ? 0 : 255;
            if (m_sceneGraph->workingChannels.has(DataStorage::chSelection)) {
                viewport->Schemes().SetSchemeMaskColor(QColor(g, g, g));
            } else {
                // Without the selection the grey goes into the transparency scheme instead, and
                // the extra pyramid is hidden.
                viewport->Schemes().SetSchemeTransparent(DataView::SpecialScheme(QColor(g, g, g), QColor(g, g, g), 64));
                visible = false;
            }
        } else {
            viewport->Schemes().SetSchemeMaskColor(m_savedMaskColor);
            viewport->Schemes().SetSchemeTransparent(m_savedTransparent);
        }
    }
    viewport->SetVisible(pyramid, visible);
}

// Brings both viewports into line with the scene graph's draw mode. The postponed flags are
// cleared first, even without a master viewport. The selection overlay comes last because its
// visibility depends on the draw mode too.
void WorkSpace::InitDrawModeFromWorkingChannels()
{
    m_postponed &= ~uint32_t(PostponedDrawMode | PostponedSelectionOverlay);
    GPU::FastViewport* viewport = MasterViewport();
    if (m_sceneGraph->drawMode == Detail::dmComposite) {
        GPU::FastViewport* nav = navigatorViewportOf(m_navigator);
        // A frozen navigator is left alone, so that it keeps its captured picture.
        if (nav && !IsNavigatorFrozen() && nav->IsConnected(&m_sceneGraph->dataPyramid))
            nav->SetVisible(&m_sceneGraph->dataPyramid, true);
        if (!viewport)
            return;
        if (viewport->IsConnected(&m_sceneGraph->dataPyramid)) {
            {
                const QSignalBlocker block(viewport);
                const QSignalBlocker blockSchemes(&viewport->Schemes());
                viewport->Schemes().SetSchemeMaskColor(m_savedMaskColor);
                viewport->Schemes().SetSchemeTransparent(m_savedTransparent);
            }
            viewport->SetVisible(&m_sceneGraph->dataPyramid, true);
        }
        viewport->SetChannelsFilter(&m_sceneGraph->dataPyramid, m_visibleChannels);
        if (viewport->IsConnected(&m_sceneGraph->extraPyramid))
            viewport->SetVisible(&m_sceneGraph->extraPyramid, false);
        m_shownExtraMode = 4;
    } else {
        if (!viewport)
            return;
        ConnectExtraDrawPyramid();
    }
    ConnectSelectionPyramid();
}

void WorkSpace::setDrawExtraMode(int kind, int mode)
{
    const Detail::eDrawExtraMode m = Detail::eDrawExtraMode(mode);
    // Kind 0 is the selection, 1 the mask, and anything else alpha. The setter's result decides
    // whether the viewport is touched, so setting the same mode again causes no redraw here.
    const bool changed = kind == 0   ? m_sceneGraph->SetDrawExtraMode_Selection(m)
                         : kind == 1 ? m_sceneGraph->SetDrawExtraMode_Mask(m)
                                     : m_sceneGraph->SetDrawExtraMode_Alpha(m);
    if (changed && MasterViewport())
        ConnectExtraDrawPyramid();
}

void WorkSpace::SetDrawExtraMode_Selection(int mode)
{
    setDrawExtraMode(0, mode);
}

void WorkSpace::SetDrawExtraMode_Mask(int mode)
{
    setDrawExtraMode(1, mode);
}

void WorkSpace::SetDrawExtraMode_Alpha(int mode)
{
    setDrawExtraMode(2, mode);
}

int WorkSpace::DrawExtraMode_Selection() const
{
    return int(m_sceneGraph->extraModeSelection);
}

int WorkSpace::DrawExtraMode_Mask() const
{
    return int(m_sceneGraph->extraModeMask);
}

int WorkSpace::DrawExtraMode_Alpha() const
{
    return int(m_sceneGraph->extraModeAlpha);
}

void WorkSpace::ImageWindowZoomed(double zoom)
{
    m_sceneGraph->ViewportZoomed(zoom);
}

void WorkSpace::ImageWindowMoved(const DPoint&)
{
    m_sceneGraph->ViewportPanned();
}

// A new window size alters the visible part of the image just as panning does, so the graph is
// told the same thing.
void WorkSpace::ImageWindowSized(const ISize&)
{
    m_sceneGraph->ViewportPanned();
}

// Saves the user's new colour first, then puts the override back if mode 2 or 3 is shown. If the
// user picks a red mask in mode 3 with the selection as working channel, red is saved and white
// set again; red appears once ConnectExtraDrawPyramid runs for another mode.
void WorkSpace::ImageWindowEffectSchemeChanged(int scheme)
{
    GPU::FastViewport* viewport = MasterViewport();
    if (!viewport)
        return;
    if (scheme == GPU::ViewportSchemes::CodeTransparent)
        viewport->Schemes().GetSchemeTransparent(m_savedTransparent);
    else if (scheme == GPU::ViewportSchemes::CodeMaskColor)
        m_savedMaskColor = viewport->Schemes().SchemeMaskColor();
    if (m_shownExtraMode != 2 && m_shownExtraMode != 3)
        return;
    const int g = m_shownExtraMode == 2 ? 0 : 255;
    const QSignalBlocker block(viewport);
    const QSignalBlocker blockSchemes(&viewport->Schemes());
    const ChannelSet& working = m_sceneGraph->workingChannels;
    // Only the scheme that was just changed is overridden again, following the same split as
    // ConnectExtraDrawPyramid: mask colour for the selection, transparency for a single colour
    // channel.
    if (working.has(DataStorage::chSelection)) {
        if (scheme == GPU::ViewportSchemes::CodeMaskColor)
            viewport->Schemes().SetSchemeMaskColor(QColor(g, g, g));
    } else if (working.filter(DataStorage::cfColor).count() == 1 && scheme == GPU::ViewportSchemes::CodeTransparent) {
        viewport->Schemes().SetSchemeTransparent(DataView::SpecialScheme(QColor(g, g, g), QColor(g, g, g), 64));
    }
}

// ---- snap rectangles

LayersBounds::LayersBounds(bool rasterSize, bool maskClipping, const ActiveLayers& excluded)
    : LayerVisitor(true, true), m_rasterSize(rasterSize), m_maskClipping(maskClipping), m_excluded(excluded)
{
}

bool LayersBounds::isExcluded(unsigned id) const
{
    return std::find(m_excluded.layers.begin(), m_excluded.layers.end(), id) != m_excluded.layers.end();
}

void LayersBounds::VisitLayerGroup(const LayerGroup* group)
{
    // Group 0 is exempt, so the walk always enters it. For other groups, being hidden or excluded
    // takes their contents out of the snap rectangles.
    if (group->Id() != 0 && (!group->IsCommonVisible() || isExcluded(group->Id())))
        stop = true;
}

void LayersBounds::ExitLayerGroup(const LayerGroup* group)
{
    // Lifts the stop on leaving the group, so that it doesn't carry over to the layers after it.
    if (group->Id() != 0)
        stop = false;
}

void LayersBounds::UnhandledVisit(const Layer* layer)
{
    if (!layer->IsCommonVisible() || isExcluded(layer->Id()))
        return;
    const IPoint at = layer->Offset();
    if (m_rasterSize) {
        const ISize size = layer->RasterPlane().size();
        if (size.width <= 0 || size.height <= 0)
            return;
        // A 100 x 50 raster at offset (10, 20) gives (10, 20, 110, 70). Transparent pixels count
        // in this mode, and the mask is not looked at.
        rects.push_back(DRect(at.x, at.y, double(at.x) + size.width, double(at.y) + size.height));
        return;
    }
    const IRect bounds = layer->OpacityBounds();
    if (bounds.isEmpty())
        return;
    IRect r = bounds.translated(at.x, at.y);
    if (m_maskClipping && layer->Mask()) {
        const IRect maskBounds = layer->MaskOpacityBounds();
        if (maskBounds.isEmpty())
            return;
        // Layer and mask each have their own offset, so both are moved into document coordinates
        // before they are intersected. Layer bounds 0 to 100 at x 10 and mask bounds 0 to 50 at x
        // 40 leave 40 to 90. A mask with empty bounds yields no rectangle at all.
        r = r.intersected(maskBounds.translated(layer->MaskOffset().x, layer->MaskOffset().y));
        if (r.isEmpty())
            return;
    }
    rects.push_back(DRect(r.left, r.top, r.right, r.bottom));
}

// Collects the opaque, mask-clipped bounds of the visible layers and hands them to the window's
// assistant. Without a document the list is empty, which clears rectangles set earlier.
void WorkSpace::SnapLayersToImageWindow(const ActiveLayers& excluded)
{
    DataView::Assistant* assistant = m_imageWindow ? m_imageWindow->GetAssistant() : nullptr;
    if (!assistant)
        return;
    std::vector<LayersBounds::DRect> rects;
    if (m_document && m_document->Root()) {
        LayersBounds visitor(false, true, excluded);
        m_document->Root()->Accept(&visitor);
        rects = visitor.rects;
        const ISize size = m_document->Size();
        // A single rectangle that covers the document exactly, such as (0, 0, 800, 600) for 800 x
        // 600, only repeats the document's edges and is dropped. Two such rectangles are kept.
        if (rects.size() == 1 && rects[0] == LayersBounds::DRect(0, 0, size.width, size.height))
            rects.clear();
    }
    if (rects.empty() && assistant->GetSnapLayers().empty())
        return;
    assistant->SetSnapLayers(rects);
}

void WorkSpace::SnapLayersToImageWindow()
{
    SnapLayersToImageWindow(ActiveLayers());
}

} // namespace Document
} // namespace Nuvel
