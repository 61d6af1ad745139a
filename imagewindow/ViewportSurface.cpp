#include "imagewindow/ViewportSurface.h"

#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"

namespace Nuvel {
namespace DataView {

ViewportSurface::ViewportSurface(GPU::FastViewport* viewport) : m_viewport(viewport) {}

GPU::FastViewport* ViewportSurface::Viewport() const { return m_viewport.data(); }

const GPU::ViewTransform& ViewportSurface::Transform() const
{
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

} // namespace DataView
} // namespace Nuvel
