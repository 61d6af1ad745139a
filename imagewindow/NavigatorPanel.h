#pragma once
// The navigator panel: the whole image small in a viewport of its own, a
// frame around the part of the image that the linked image window shows and
// a translucent shade over the rest. Dragging the frame, or pressing anywhere
// else on the small image, moves the window's view; a zoom box, a zoom
// slider and zoom-out and zoom-in buttons set the window's zoom. The panel
// talks to the window's split viewports (the sync viewport); the window links
// it with ImageWindowWidget::SetNavigator. The application connects the same
// images to the panel's viewport that it shows in the window; the panel
// never connects images itself. GUI thread only.

#include "base/Point.h"
#include "gpu/Decoration.h"
#include "gpu/DrawTypes.h"
#include "imagewindow/ImageWindowPort.h"
#include "imagewindow/MultiViewport.h"
#include "imagewindow/ViewportSurface.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <memory>

class NuvelToolButtonStyle;

class QComboBox;
class QLabel;
class QToolButton;
class NuvelSlider;

namespace Nuvel {
namespace GPU {
class FastViewport;
}
namespace DataView {

class NavigatorPanel : public QFrame, public Navigator {
    Q_OBJECT

public:
    typedef Detail::PointT<double> DPt;

    explicit NavigatorPanel(QWidget* parent = nullptr);
    ~NavigatorPanel() override;

    // Navigator.
    ViewSurface* NavigatorView() const override { return m_surface.get(); }

    GPU::FastViewport* NavigatorViewport() const { return m_viewport; }
    void SetSyncViewport(MultiViewport* sync);
    MultiViewport* SyncViewport() const { return m_sync; }
    void setVisibleCaption(bool visible);
    void SetCaption(const QString& text);
    void SetFrameColor(const QColor& colour) { m_frameColour = colour; }
    void SetPressedFrameColor(const QColor& colour) { m_pressedColour = colour; }
    void SetOutFrameColor(const QColor& colour) { m_outColour = colour; }
    void EmitDefferedUpdate(bool longer);
    bool SyncBaseImageExist() const;
    void UpdateDecoration();
    void CalcSyncViewportScale();
    void retranslateUi(QWidget* widget);

    // State, for the window and the tests.
    DPt Scale() const { return m_scale; }
    bool IsFitted() const { return m_fitted; }
    bool IsDragging() const { return m_dragging; }
    const GPU::Decoration& Frame() const { return m_frame; }
    const GPU::Decoration& Shade() const { return m_shade; }
    QComboBox* ZoomBox() const { return m_zoomBox; }
    NuvelSlider* ZoomSlider() const { return m_slider; }
    QToolButton* ZoomOutButton() const { return m_zoomOut; }
    QToolButton* ZoomInButton() const { return m_zoomIn; }
    QLabel* Caption() const { return m_caption; }
    QString FitText() const { return m_fitText; }
    // The zoom box's text for a zoom: "100%", "33.3%", "1600%".
    static QString ZoomText(double zoom);
    // The scale of the shown image to the picture the user knows: a
    // working copy of a larger photo (a 4200-pixel photo painted at 1722
    // pixels: 0.41) makes the zoom box show and take the photo's scale,
    // the view's zoom times this factor. 1 (the default) when the view
    // shows the picture itself; a factor that is not positive and finite
    // counts as 1.
    void SetDisplayScale(double factor);
    double DisplayScale() const { return m_displayScale; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The navigator's viewport changed its size.
    void NavigatorViewportSized(const ISize& size);

public slots:
    void OnZoomEdit();
    void OnZoomSlider(int value);
    void OnZoomButtonOut();
    void OnZoomButtonIn();

protected:
    bool event(QEvent* event) override;

private slots:
    void Retranslate() { retranslateUi(this); }
    void OnSetBaseImage();
    void OnSyncVRect();
    void OnFitImage();
    void OnSyncImageZoomed(double zoom);
    void OnDefferedEndDrag() { EmitDefferedUpdate(false); }
    void OnSyncViewportEffectSchemeChanged(int kind);

private:
    void syncVRect(bool fromSignal);
    void hideDecorations();
    bool linkedWithImage() const;

    GPU::FastViewport* m_viewport = nullptr;
    std::unique_ptr<ViewportSurface> m_surface;
    QPointer<MultiViewport> m_sync;
    GPU::Decoration m_frame;
    GPU::Decoration m_shade;
    DPt m_scale{1.0, 1.0};
    bool m_fitted = false;
    double m_displayScale = 1.0;
    bool m_dragging = false;
    DPt m_dragOffset{0, 0};
    QColor m_frameColour{190, 60, 60, 255};
    QColor m_pressedColour{0, 255, 0, 255};
    QColor m_outColour{128, 128, 128, 90};
    QString m_fitText;
    QLabel* m_caption = nullptr;
    QComboBox* m_zoomBox = nullptr;
    NuvelSlider* m_slider = nullptr;
    QToolButton* m_zoomOut = nullptr;
    QToolButton* m_zoomIn = nullptr;
    // The buttons' style without the application's own style.
    std::unique_ptr<NuvelToolButtonStyle> m_buttonStyle;
};

} // namespace DataView
} // namespace Nuvel
