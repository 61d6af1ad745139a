#pragma once
// Drags a new guide line out of a ruler: while the left button is held the
// future guide follows the (snapped) pointer across the master viewport; a
// release inside the view adds it to the assistant's list, a release
// outside, an equal guide or Escape drops it. Subclasses record the change
// through SaveGuideline, BeginTransaction, Commit and Rollback. Owned by
// its creator; detach it (UnsetTool or the end of the drag) before
// destroying it.

#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"

namespace Nuvel {
namespace DataView {

struct Guideline;

class GuideTool : public AbstractTool {
public:
    GuideTool();
    ~GuideTool() override;

    // Clears the line and ends the window's local tool when one is active.
    void UnsetTool();

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    int SupportedViewports() const override { return 3; }
    void UpdateCursor(eCursorUpdateMode) override {}
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
                     unsigned long time, const TabletInfo* tablet) override;
    void OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
                      Qt::Orientation orientation, bool& handled, unsigned long time) override;
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                      unsigned long time) override;
    // Image edges, grid, selection, snap points and centre lines; a
    // horizontal guide moves only in y, a vertical one only in x.
    SnapModes GetSnapMode() const override;

    virtual void SaveGuideline(const Guideline& guide);
    virtual void BeginTransaction() {}
    virtual void Commit() {}
    virtual void Rollback() {}

    bool IsDragging() const { return m_dragging; }
    const GPU::Decoration& GuideLine() const { return m_line; }

private:
    void clearLine();

    GPU::Decoration m_line;
    IPt m_last{0, 0};
    bool m_dragging = false;
};

} // namespace DataView
} // namespace Nuvel
