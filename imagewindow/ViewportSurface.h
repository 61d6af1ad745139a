#pragma once
// An image viewport (gpu/FastViewport.h) as the tools see it: its view
// transform, widget, decorations and the cursor it keeps while a tool
// borrows it. The viewport does not know the tools' side, so the window and
// the navigator wrap each of their viewports in one of these. GUI thread
// only; the surface does not own the viewport.

#include "imagewindow/ImageWindowPort.h"

#include <QCursor>
#include <QPointer>

#include <map>

namespace Nuvel {
namespace GPU {
class FastViewport;
class VirtualImage;
}
namespace DataView {

class ViewportSurface : public ViewSurface {
public:
    explicit ViewportSurface(GPU::FastViewport* viewport);

    GPU::FastViewport* Viewport() const;

    const GPU::ViewTransform& Transform() const override;
    QWidget* Widget() const override;
    Detail::RectT<double> AntsBounds() const override;
    void ConnectDecoration(GPU::Decoration* decoration) override;
    void DisconnectDecoration(GPU::Decoration* decoration) override;
    bool IsDecorationConnected(const GPU::Decoration* decoration) const override;
    void RememberCursor() override;
    void RestoreCursor() override;

    // Sources connected through this surface (a tool's mask) are the
    // viewport's image sources; the surface answers for those only.
    bool ConnectImageSource(DataStorage::DataPyramid* pyramid, DrawEffect effect, float opacity) override;
    void DisconnectImageSource(DataStorage::DataPyramid* pyramid) override;
    bool IsImageSourceConnected(const DataStorage::DataPyramid* pyramid) const override;
    void SetImageSourceVisible(DataStorage::DataPyramid* pyramid, bool visible) override;
    QColor MaskColor() const override;
    void SetMaskColor(const QColor& colour) override;
    SpecialScheme AntsScheme() const override;
    void SetAntsScheme(const SpecialScheme& scheme) override;

private:
    QPointer<GPU::FastViewport> m_viewport;
    std::map<const DataStorage::DataPyramid*, GPU::VirtualImage*> m_sources;

    QCursor m_cursor;
    GPU::ViewTransform m_empty; // answers once the viewport is gone
};

} // namespace DataView
} // namespace Nuvel
