#pragma once
// The eyedropper of the image window: picks a colour from the image it is
// given (the pyramid the active view shows) and reports it, in the colour
// engine's default RGB, through colorSelected(QColor).
//
// A click samples a square of sampleSize pixels around the pointer (chosen
// in the tool's context menu: a single pixel, 3 x 3 up to 51 x 51), with
// the pixels weighted by their opacity and those below 2/255 left out; a
// drag keeps sampling at every new pixel; a drag begun with Shift reports
// the plain average of every pixel it passed over that is at least 2/255
// opaque.
//
// The colour ring (on by default, "Show Sampling Ring" in the menu)
// replaces the pointer: a 125 x 125 image around it with the colour under
// the pointer, the colour picked last, a scale of lighter and darker shades
// of the current colour, six neighbouring pixels and the averages of six
// squares of 3 to 101 pixels. Holding Control freezes the ring; a click on
// one of its sectors then picks that colour.
//
// GUI thread only. The owner sets `pyramid` before it makes the tool
// current.

#include "colorstorage/ColorExchange.h"
#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"

#include <QColor>
#include <QCursor>
#include <QMenu>
#include <QObject>
#include <QSignalMapper>

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}

class EyeDropTool : public QObject, public DataView::AbstractTool {
    Q_OBJECT
public:
    typedef DataStorage::ColorExchange ColorExchange;
    typedef Detail::RectT<int> IRect;

    EyeDropTool();
    ~EyeDropTool() override;

    // The sampled image (not owned).
    DataStorage::DataPyramid* pyramid = nullptr;

    int SampleSize() const { return sampleSize; }
    bool ShowRing() const { return showRing; }
    bool RingPick() const { return ringPick; }
    QMenu& ParamMenu() { return paramMenu; }
    const GPU::Decoration& RingDecoration() const { return ringDecoration; }
    const ColorExchange& CurrentColor() const { return currentColor; }
    const ColorExchange& PickedColor() const { return pickedColor; }
    const ColorExchange& FrozenColor() const { return frozenColor; }
    const ColorExchange& BoxColor(int k) const { return boxColors[k]; }
    const ColorExchange& NeighbourColor(int k) const { return neighbourColors[k]; }
    IPt CursorImagePoint() const { return cursorImagePoint; }

    // Samples the sampleSize square at an image point and reports it.
    void MarkColor(const IPt& p);
    // The opacity-weighted average of a rectangle of the pyramid (inside
    // the image).
    ColorExchange getDataColor(const IRect& r) const;
    // The Shift-drag average: restart with one pixel, add one pixel, add
    // the pixels of a line (from excluded, to included), report.
    void StrokeStart(const IPt& p);
    void ColorAdd(const IPt& p);
    void StrokeAdd(const IPt& from, const IPt& to);
    void StrokeEnd();
    // Moves the ring to a view point.
    void SetCursorPos(const IPt& p);
    // Picks the ring sector under a view point into the current colour
    // (made transparent when no sector is there).
    void SelectColorByPos(const IPt& viewPoint);

    // AbstractTool.
    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void UpdateCursor(DataView::eCursorUpdateMode mode) override;
    void OnEnterEvent(const IPt& p) override;
    void OnLeaveEvent(const IPt& p) override;
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time,
                        const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
                     unsigned long time, const TabletInfo* tablet) override;
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                      unsigned long time) override;

    // The colour ring.
    virtual void CreateCursor();
    // Computes the ring's colours for the pointer at an image point.
    virtual void MakeCursor(const IPt& imagePoint);
    // Draws the ring image from the colours.
    virtual void DrawCursor();

    // Ring geometry: squared distances from the centre and the sector width.
    static constexpr int RingInner = 1157;
    static constexpr int RingMiddle = 2304;
    static constexpr int RingOuter = 3599;
    static constexpr int RingSize = 125;

signals:
    void colorSelected(QColor colour);

protected slots:
    virtual void Retranslate();

private slots:
    void setAroundSize(const QString& key);
    void paramMenuExec();

private:
    template <class T>
    void makeColors(const T* data, const DataStorage::PixelFormat& format, const IRect* squares, const IPt& p);
    void report(const ColorExchange& c);
    IPt pointerImagePoint(const DataView::ViewSurface* view, const IPt& viewPoint) const;
    bool insideImage(const DataView::ViewSurface* view, const IPt& imagePoint) const;
    IPt pointerInView(const DataView::ViewSurface* view, bool* inside) const;

    IPt strokePoint{0, 0};
    bool pressed = false;
    bool strokeMode = false;
    QSignalMapper signalMapper;
    QMenu paramMenu;
    QCursor eyeDropCursor;
    int sampleSize = 1;
    bool showRing = true;
    ColorExchange strokeColor;
    double strokeSums[5] = {0, 0, 0, 0, 0};
    int strokeCount = 0;

    GPU::Decoration ringDecoration;
    bool ringPick = false;
    bool ringEmpty = false;
    ColorExchange currentColor;
    ColorExchange frozenColor;
    ColorExchange pickedColor;
    ColorExchange boxColors[6];
    ColorExchange neighbourColors[6];
    IPt cursorImagePoint{0, 0};
    std::vector<uint8_t> pixelBuffer;
};

} // namespace Nuvel
