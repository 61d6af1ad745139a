#pragma once
// An image viewport (gpu/FastViewport.h) as the tools see it: its view
// transform, widget, decorations and the cursor it keeps while a tool
// borrows it. The viewport does not know the tools' side, so the window and
// the navigator wrap each of their viewports in one of these. GUI thread
// only; the surface does not own the viewport.

#include "imagewindow/ImageWindowPort.h"

#include <QCursor>
#include <QPointer>

namespace Nuvel {
namespace GPU {
class FastViewport;
}
namespace DataView {

class ViewportSurface : public ViewSurface {
public:
    explicit ViewportSurface(GPU::FastViewport* viewport);

    GPU::FastViewport* Viewport() const;

    const GPU::ViewTransform& Transform() const override;
    QWidget* Widget() const override;
    Detail::RectT<double> AntsBounds() const override { return Detail::RectT<double>(); }
    void ConnectDecoration(GPU::Decoration* decoration) override;
    void DisconnectDecoration(GPU::Decoration* decoration) override;
    bool IsDecorationConnected(const GPU::Decoration* decoration) const override;
    void RememberCursor() override;
    void RestoreCursor() override;

private:
    QPointer<GPU::FastViewport> m_viewport;
    QCursor m_cursor;
    GPU::ViewTransform m_empty; // answers once the viewport is gone
};

} // namespace DataView
} // namespace Nuvel
