/*
 * Turns a left-button drag into one new guide line. The press opens a transaction and starts
 * snapping, moves redraw the preview line, and the release either hands a guide to SaveGuideline
 * and commits or rolls back. Wheel and modifier keys replay OnMouseMove, so the preview takes the
 * same path whatever moved it. The assistant supplies the orientation, the line's look and the
 * existing guides. m_dragging gates the sequence: without a press first, moves and releases do
 * nothing.
 */
#include "imagewindow/GuideTool.h"

#include "imagewindow/Assistant.h"

namespace Nuvel {
namespace DataView {

GuideTool::GuideTool()
{
    m_line.BeginConstruct(DrawEffectOverlay, 1.0f, true, GPU::Decoration::PriorityCursor);
    // Starts with zero length. The final 1 is the number by which the later UpdateLine,
    // UpdateLineColor and UpdateLineStyle calls address this line.
    m_line.DrawLine(0, 0, 0, 0, true, 1);
    m_line.EndConstruct();
}

GuideTool::~GuideTool() = default;

void GuideTool::clearLine()
{
    m_line.UpdateLine(1, 0, 0, 0, 0);
}

void GuideTool::UnsetTool()
{
    ImageWindow* window = Window();
    if (!window)
        return;
    clearLine();
    if (window->IsLocalToolActive())
        window->SetLocalTool(0);
}

void GuideTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    if (ViewSurface* master = ImageWindowMasterViewport())
        master->ConnectDecoration(&m_line);
    if (window && window->GetAssistant()) {
        GuidelinesScheme scheme;
        window->GetAssistant()->GetSchemeGuidelines(scheme);
        m_line.BeginUpdate();
        m_line.UpdateLineColor(1, scheme.colour);
        m_line.UpdateLineStyle(1, scheme.lineStyle);
        m_line.EndUpdate();
    }
}

void GuideTool::OnDisconnectImageWindow()
{
    // The decoration comes off before the base class disconnects, while the master viewport can
    // still be looked up.
    if (ViewSurface* master = ImageWindowMasterViewport())
        if (master->IsDecorationConnected(&m_line))
            master->DisconnectDecoration(&m_line);
    AbstractTool::OnDisconnectImageWindow();
}

SnapModes GuideTool::GetSnapMode() const
{
    // The three results share 0xC7. A horizontal guide adds 0x100, giving 0x1C7, and a vertical
    // one adds 0x200, giving 0x2C7.
    if (Window() && Window()->GetAssistant()) {
        const int o = Window()->GetAssistant()->GetGuideOrient();
        if (o == Qt::Horizontal)
            return SnapModes(0x1C7);
        if (o == Qt::Vertical)
            return SnapModes(0x2C7);
    }
    return SnapModes(0xC7);
}

void GuideTool::SaveGuideline(const Guideline& guide)
{
    Assistant* a = Window() ? Window()->GetAssistant() : nullptr;
    if (!a)
        return;
    // The assistant takes the list as a whole, so it is fetched, extended at the end and set
    // again.
    std::vector<Guideline> list = a->GetGuidelines();
    list.push_back(guide);
    a->SetGuidelines(list);
}

void GuideTool::OnMousePress(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                             bool& handled, unsigned long, const TabletInfo*)
{
    if (button != Qt::LeftButton)
        return;
    m_dragging = true;
    handled = true;
    clearLine();
    BeginTransaction();
    BeginSnapping();
}

void GuideTool::OnMouseMove(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, bool& handled,
                            unsigned long, const TabletInfo*)
{
    ViewSurface* master = ImageWindowMasterViewport();
    if (!Window() || !m_dragging || !master || !Window()->GetAssistant())
        return;
    handled = true;
    // Kept so that a modifier key, which brings no position, can replay the move from here.
    m_last = pos;
    DPt image, p;
    ToolDragPosition(*this, pos, modifiers, image, p);
    const ISize view = master->ViewSize();
    const int o = Window()->GetAssistant()->GetGuideOrient();
    if (o == Qt::Horizontal)
        m_line.UpdateLine(1, 0, p.y - 1, view.width, p.y - 1);
    else if (o == Qt::Vertical)
        m_line.UpdateLine(1, p.x - 1, 0, p.x - 1, view.height);
}

void GuideTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                               Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    ImageWindow* window = Window();
    // Escape has already cleared m_dragging, so the button release that follows it ends here.
    if (!window || button != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    handled = true;
    Assistant* a = window->GetAssistant();
    ViewSurface* master = ImageWindowMasterViewport();
    DPt image, p;
    ToolDragPosition(*this, pos, modifiers, image, p);
    if (a && master) {
        Guideline guide;
        guide.orientation = Qt::Orientation(a->GetGuideOrient());
        // The stored position is in image coordinates, while the outside test below uses view
        // coordinates. In a view 800 wide, p.x = 799 is inside and 800 is outside.
        guide.position = guide.orientation == Qt::Vertical ? image.x : image.y;
        const ISize view = master->ViewSize();
        const bool outside = p.x < 0 || p.x >= view.width || p.y < 0 || p.y >= view.height;
        bool exists = false;
        for (const Guideline& g : a->GetGuidelines())
            exists = exists || g == guide;
        if (outside || exists) {
            Rollback();
        } else {
            SaveGuideline(guide);
            Commit();
        }
    } else {
        Rollback();
    }
    EndSnapping();
    clearLine();
    // Comes last because it detaches the tool; the window pointer was fetched before that.
    window->SetGuideTool(nullptr);
}

void GuideTool::OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
                             Qt::Orientation, bool& handled, unsigned long time)
{
    if (!m_dragging || !CanSnap())
        return;
    CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
    // The snap shift alone draws nothing; replaying the move at the same position brings the line
    // to it.
    OnMouseMove(pos, buttons, modifiers, handled, time, nullptr);
    handled = true;
}

void GuideTool::OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool, bool& handled,
                           unsigned long time)
{
    handled = true;
    if (m_dragging && key == Qt::Key_Escape) {
        m_dragging = false;
        Rollback();
        if (ImageWindow* window = Window()) {
            clearLine();
            window->SetGuideTool(nullptr);
        }
        return;
    }
    // Holding Shift or Control suspends snapping and OnKeyRelease resumes it. The replayed move
    // shows the effect at once, and its handled result is discarded.
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        EndSnapping();
        bool ignored = false;
        OnMouseMove(m_last, Qt::LeftButton, modifiers, ignored, time, nullptr);
    }
}

void GuideTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool, bool& handled,
                             unsigned long time)
{
    handled = true;
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        BeginSnapping();
        bool ignored = false;
        OnMouseMove(m_last, Qt::LeftButton, modifiers, ignored, time, nullptr);
    }
}

} // namespace DataView
} // namespace Nuvel
