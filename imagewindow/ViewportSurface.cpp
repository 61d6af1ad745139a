/*
 * Answers the tools' view calls by forwarding them to a GPU viewport, held through a QPointer that
 * turns null when the widget is destroyed. Methods that act on the viewport test that pointer
 * first, then do nothing or give a default. A map from pyramid to the item the viewport returned
 * ties the image source calls together: connecting fills it, and the others work only on pyramids
 * found there.
 */
#include "imagewindow/ViewportSurface.h"

#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "gpu/VirtualImage.h"

namespace Nuvel {
namespace DataView {

ViewportSurface::ViewportSurface(GPU::FastViewport* viewport) : m_viewport(viewport) {}

GPU::FastViewport* ViewportSurface::Viewport() const { return m_viewport.data(); }

const GPU::ViewTransform& ViewportSurface::Transform() const
{
    // The result is a reference, so the fallback has to be a member; a temporary would be gone
    // before the caller read it.
    return m_viewport ? m_viewport->View() : m_empty;
}

QWidget* ViewportSurface::Widget() const { return m_viewport.data(); }

void ViewportSurface::ConnectDecoration(GPU::Decoration* decoration)
{
    if (m_viewport && decoration)
        m_viewport->ConnectDecoration(decoration);
}

void ViewportSurface::DisconnectDecoration(GPU::Decoration* decoration)
{
    if (m_viewport && decoration)
        m_viewport->DisconnectDecoration(decoration);
}

bool ViewportSurface::IsDecorationConnected(const GPU::Decoration* decoration) const
{
    return m_viewport && decoration && (decoration->Flags() & GPU::Decoration::FlagConnected);
}

void ViewportSurface::RememberCursor()
{
    if (m_viewport)
        m_cursor = m_viewport->cursor();
}

void ViewportSurface::RestoreCursor()
{
    if (m_viewport)
        m_viewport->setCursor(m_cursor);
}

bool ViewportSurface::ConnectImageSource(DataStorage::DataPyramid* pyramid, DrawEffect effect, float opacity)
{
    if (!m_viewport || !pyramid)
        return false;
    GPU::VirtualImage* item = m_viewport->ConnectImage(pyramid, effect, opacity);
    if (!item)
        return false;
    // Stored only after the viewport has returned an item, so an entry is never null; connecting
    // the same pyramid again replaces its item.
    m_sources[pyramid] = item;
    m_viewport->RepaintAll();
    return true;
}

void ViewportSurface::DisconnectImageSource(DataStorage::DataPyramid* pyramid)
{
    // erase gives 0 for a pyramid not connected here, so the viewport's other sources are left
    // alone. It runs before the viewport test, so the entry goes even when the viewport is gone.
    if (m_sources.erase(pyramid) && m_viewport) {
        m_viewport->DisconnectImage(pyramid);
        m_viewport->RepaintAll();
    }
}

bool ViewportSurface::IsImageSourceConnected(const DataStorage::DataPyramid* pyramid) const
{
    return m_viewport && m_sources.count(pyramid) != 0;
}

void ViewportSurface::SetImageSourceVisible(DataStorage::DataPyramid* pyramid, bool visible)
{
    auto it = m_sources.find(pyramid);
    // The viewport is tested before the item is used, so no stored pointer is followed once the
    // viewport is gone.
    if (it == m_sources.end() || !m_viewport || it->second->IsVisible() == visible)
        return;
    it->second->SetVisible(visible);
    m_viewport->RepaintAll();
}

Detail::RectT<double> ViewportSurface::AntsBounds() const
{
    return m_viewport ? m_viewport->AntsBounds() : Detail::RectT<double>();
}

SpecialScheme ViewportSurface::AntsScheme() const
{
    if (!m_viewport)
        return ViewSurface::AntsScheme();
    SpecialScheme scheme;
    m_viewport->Schemes().GetSchemeAnts(scheme);
    return scheme;
}

void ViewportSurface::SetAntsScheme(const SpecialScheme& scheme)
{
    if (m_viewport)
        m_viewport->Schemes().SetSchemeAnts(scheme);
}

QColor ViewportSurface::MaskColor() const
{
    return m_viewport ? m_viewport->MaskColour() : ViewSurface::MaskColor();
}

void ViewportSurface::SetMaskColor(const QColor& colour)
{
    if (m_viewport && m_viewport->MaskColour() != colour) {
        m_viewport->SetMaskColour(colour);
        m_viewport->RepaintAll();
    }
}

} // namespace DataView
} // namespace Nuvel
