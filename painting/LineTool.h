#pragma once
// The stroke-direction line tool of the image window: the user draws the
// lines that steer the oil-stroke directions over the image, and erases
// them again.
//
// The tool edits a line list it does not own (the effect document's, handed
// over with setLines): drawing appends polylines (a click leaves a
// zero-length segment; a drag adds a vertex whenever the pointer is 10 image
// pixels, in the larger axis, away from the last one; Shift keeps the
// polyline open across presses, or makes the last segment a rubber band
// during a drag), erasing removes, shortens or splits the segments an eraser
// disc touches, dropping pieces of 10 image pixels or less. Drawing stops
// adding segments once the list holds 10,240 of them.
//
// It shows the list through a line decoration its owner gives it
// (createLineShape; refreshed by makeLineShape, clipped to the image) and
// its own cursor (a cross hair, or the eraser circle in view pixels). Every
// press that begins an edit emits drawed_on(); its release emits
// drawed_off(changed), so that the owner can record an undo state.
// Right-clicking over the image in erasing mode opens a popup with the
// eraser size.
//
// GUI thread only.

#include "effect/LineT.h"
#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace Nuvel {
namespace GUI {
class ContextUiEvent;
}

// The eraser size when the size popup was last made ready; a cancelled
// popup restores it.
extern int oldBrushSize;

class LineTool : public QObject, public DataView::AbstractTool {
    Q_OBJECT
public:
    typedef Detail::PointT<float> FPt;

    LineTool();
    ~LineTool() override;

    void setLines(Effect::LineList* list) { lines = list; }
    Effect::LineList* Lines() const { return lines; }
    // Takes the owner's decoration for the lines and builds its one shape
    // (id 1, separate segments in image pixels).
    void createLineShape(GPU::Decoration* deco);
    // Refreshes the line decoration for the view: its segments from the
    // list (clipped to the image) and/or its transform (image to view).
    void makeLineShape(const DataView::ViewSurface* view, bool updateTransform, bool updateLines);
    // true: drawing lines, false: erasing.
    void setMode(bool draw);
    bool DrawMode() const { return drawMode; }

    // The size popup (erasing mode); built once, null without a window.
    QWidget* MakeContextUI();

    // Erases what the disc covers; true when the list changed.
    bool MarkCircle(const FPt& centre, float radius);
    // Erases along a straight drag from `from` to `to`.
    bool MarkStroke(const FPt& from, const FPt& to, float radius);

    void SetCursorPos(const IPt& p);
    const GPU::Decoration& CursorDecoration() const { return cursorDecoration; }

    // AbstractTool.
    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void UpdateCursor(DataView::eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnEnterEvent(const IPt& p) override;
    void OnLeaveEvent(const IPt& p) override;
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time,
                        const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
                     unsigned long time, const TabletInfo* tablet) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                      unsigned long time) override;

    // Read by the owner's size keys.
    int brushSize = 100;
    const int brushSizeMin = 10;
    const int brushSizeMax = 500;

    // The most segments drawing makes.
    static constexpr int MaxDrawnSegments = 10240;

    bool IsPressed() const { return pressed; }
    bool IsLineOpen() const { return lineOpen; }

public slots:
    void setBrushSize(int size);

signals:
    void drawed_on();
    void drawed_off(bool changed);

protected slots:
    void ExecContextUI();
    void AcceptContextUI(bool accepted);

private:
    void CreateCursorShape();
    void MakeCursorShape();
    FPt toImage(const DataView::ViewSurface* view, const IPt& p) const;
    static bool baseEmpty(const DataView::ViewSurface* view);

    FPt currentPoint{0.0f, 0.0f};
    bool pressed = false;
    bool lineOpen = false;
    GPU::Decoration* lineDecoration = nullptr;
    Effect::LineList* lines = nullptr;
    GPU::Decoration cursorDecoration;
    bool drawMode = true;
    bool changed = false;
    QPointer<QWidget> contextUi;
    QPointer<GUI::ContextUiEvent> contextUiFilter;
};

} // namespace Nuvel
