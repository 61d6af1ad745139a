#pragma once
// Filters and tools hosted by a workspace.
//
// A workspace hosts at most one document filter (an object that edits the
// document as a whole with its own parameter panel) and one document tool
// (an object that works in the image window with pointer, tablet and keys);
// the two never run together. Both are written against the workspace: the
// image window only knows its own AbstractFilter and AbstractTool, so each
// host owns an adapter that the window sees as its filter or tool and that
// passes every event on to the host.
//
// Hosts are reference counted (SmartPtr); the workspace keeps a reference
// to the hosts it holds and a host belongs to at most one workspace at a
// time. The adapter lives as long as its host. Names, descriptions and
// icons come from the class information of the concrete class, so menus can
// list hosts without UI code of their own. GUI thread only.

#include "workspace/WorkSpace.h"

#include "base/RefCounted.h"
#include "imagewindow/AbstractTool.h"

#include <QObject>
#include <QString>

#include <vector>

class QMenu;
class QWidget;

namespace Nuvel {

class ISettings;

namespace Document {

class WorkSpace;
class WorkSpaceFilter;
class WorkSpaceTool;

namespace Detail {

// What the image window sees of a hosted filter.
class ProxyWorkSpaceFilter : public DataView::AbstractFilter {
public:
    explicit ProxyWorkSpaceFilter(WorkSpaceFilter* filter) : m_filter(filter) {}

    // Detaches from the recorded workspace (the window drops the filter,
    // the filter hears OnDisconnectWorkSpace), then attaches to ws (the
    // filter hears OnConnectWorkSpace, then the workspace's window, if any,
    // takes this adapter as its filter). Nothing when ws is recorded.
    void SetWorkSpace(WorkSpace* ws);
    WorkSpace* GetWorkSpace() const { return m_workSpace; }
    // Only the workspace swap uses this: records ws without any callback.
    void RebindWorkSpace(WorkSpace* ws) { m_workSpace = ws; }

    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void OnConnectNavigator(DataView::Navigator* navigator) override;
    void OnDisconnectNavigator() override;
    int SupportedViewports() const override;
    void OnSplitModeChanged(DataView::eSplitMode mode) override;
    void OnSplitTabbedIndexChanged(DataView::eSplitIndex index) override;
    void OnViewportDefferedUpdate() override;
    void OnImageZoom(double zoom) override;
    void OnViewportMove(const DPoint& pivot) override;
    void OnViewportSize(const ISize& size) override;
    void OnNavigatorSize(const ISize& size) override;
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
        unsigned long time) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
        unsigned long time) override;

private:
    WorkSpace* m_workSpace = nullptr;
    WorkSpaceFilter* m_filter;
};

// What the image window sees of a hosted tool.
class ProxyWorkSpaceTool : public DataView::AbstractTool {
public:
    explicit ProxyWorkSpaceTool(WorkSpaceTool* tool) : m_tool(tool) {}

    WorkSpace* GetWorkSpace() const { return m_workSpace; }
    void SetWorkSpaceRecord(WorkSpace* ws) { m_workSpace = ws; }

    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void OnConnectNavigator(DataView::Navigator* navigator) override;
    void OnDisconnectNavigator() override;
    int SupportedViewports() const override;
    bool CanInternalToolInDragging() const override;
    void UpdateCursor(DataView::eCursorUpdateMode mode) override;
    void OnSplitModeChanged(DataView::eSplitMode mode) override;
    void OnSplitTabbedIndexChanged(DataView::eSplitIndex index) override;
    void OnViewportDefferedUpdate() override;
    void OnImageZoom(double zoom) override;
    void OnViewportMove(const DPoint& pivot) override;
    void OnViewportSize(const ISize& size) override;
    void OnNavigatorSize(const ISize& size) override;
    void OnEnterEvent(const IPt& pos) override;
    void OnLeaveEvent(const IPt& pos) override;
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseDblClick(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
        unsigned long time, const TabletInfo* tablet) override;
    void OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
        Qt::Orientation orientation, bool& handled, unsigned long time) override;
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
        unsigned long time) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
        unsigned long time) override;
    // The window's own test: can its assistant snap with GetSnapMode()?
    bool CanSnap() const override { return AbstractTool::CanSnap(); }
    DataView::SnapModes GetSnapMode() const override;

private:
    WorkSpace* m_workSpace = nullptr;
    WorkSpaceTool* m_tool;
};

} // namespace Detail

// Base of every document filter. Class information of the concrete class:
// "FilterName" (undo name markup, translated; the value "PhotoshopFilter"
// takes the name from the property "PhotoshopFilterName"),
// "FilterDescription" (context "DocumentFilters") and "FilterIcon".
class WorkSpaceFilter : public QObject, public RefCounted<MultiThreadedLocks> {
    Q_OBJECT
public:
    // Host menu actions; concrete filters give their own values meaning.
    enum eActionType : int { ActionNone = 0 };

    WorkSpaceFilter();
    // Filter classes creatable by class name (UserCommands::CreateFilter):
    // the class needs a Q_INVOKABLE default constructor. Registering a class
    // again replaces the earlier entry of that name.
    static void RegisterFilterClass(const QMetaObject& meta);
    // A new filter of the registered class, or null for an unknown name.
    static WorkSpaceFilter* NewFilterOfClass(const QString& className);
    ~WorkSpaceFilter() override;

    // Empty when the filter can work on ws; else the reason, translated
    // ("Work Space not defined" for null, "Work Space in transaction").
    virtual QString IncompatibilityText(const WorkSpace* ws) const;
    virtual void SaveParameters(ISettings&) const {}
    virtual void RestoreParameters(ISettings&) {}
    virtual void OnConnectWorkSpace() {}
    virtual void OnDisconnectWorkSpace() {}
    virtual void OnConnectImageWindow() {}
    virtual void OnDisconnectImageWindow() {}
    virtual void OnConnectNavigator() {}
    virtual void OnDisconnectNavigator() {}
    virtual int SupportedViewports() const { return 1; }
    virtual bool IsNeedSplit() const { return false; }
    virtual void OnSplitModeChanged(DataView::eSplitMode) {}
    virtual void OnSplitTabbedIndexChanged(DataView::eSplitIndex) {}
    virtual void OnViewportDefferedUpdate() {}
    // Flags of eWorkSpaceChanges, masked by what a filter can use.
    virtual void OnWorkSpaceChanges(int) {}
    virtual QWidget* MakePropertyUI() const { return nullptr; }
    virtual QWidget* MakeShortPropertyUI() const { return nullptr; }
    virtual QWidget* MakeToolPalette() const { return nullptr; }
    virtual QMenu* MakePanelMenu() const { return nullptr; }
    virtual bool CanDoHostMenuAction(eActionType, const void*) const { return false; }
    virtual bool DoHostMenuAction(eActionType, const void*) { return false; }
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const DPoint&) {}
    virtual void OnViewportSize(const ISize&) {}
    virtual void OnNavigatorSize(const ISize&) {}
    virtual void OnKeyPress(unsigned int, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned int, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}

    const WorkSpace* GetWorkSpace() const;
    WorkSpace* rwWorkSpace() const;
    DataView::ImageWindow* ImageWindow() const { return m_proxy->Window(); }
    DataView::Navigator* Navigator() const { return m_proxy->GetNavigator(); }
    DataView::ViewSurface* NavigatorViewport() const { return m_proxy->NavigatorViewport(); }
    DataView::ViewSurface* ImageWindowViewport() const { return m_proxy->ImageWindowViewport(); }
    void SetSilence(bool silence) { m_silence = silence; }
    bool IsSilence() const { return m_silence; }

    QString Name() const;
    QString Description() const;
    QString IconName() const;
    // The concrete class name without namespaces.
    QString GroupName() const;

    Detail::ProxyWorkSpaceFilter* Proxy() const { return m_proxy; }

signals:
    void MenuActionStateChanged(int);

private:
    Detail::ProxyWorkSpaceFilter* m_proxy;
    bool m_silence = false;
};

// Base of every document tool. Class information: "ToolName" (undo name
// markup, translated), "ToolDescription" (context "DocumentTools") and
// "ToolIcon".
class WorkSpaceTool : public QObject, public RefCounted<MultiThreadedLocks> {
    Q_OBJECT
public:
    typedef ::Nuvel::Detail::PointT<int> IPt;
    typedef ::Nuvel::Detail::PointT<double> DPt;

    WorkSpaceTool();
    ~WorkSpaceTool() override;

    // Empty when the tool can work on ws; else the reason, translated.
    virtual QString IncompatibilityText(const WorkSpace* ws) const = 0;
    virtual void SaveParameters(ISettings&) const {}
    virtual void RestoreParameters(ISettings&) {}
    virtual void OnConnectImageWindow() {}
    virtual void OnDisconnectImageWindow() {}
    virtual void OnConnectNavigator() {}
    virtual void OnDisconnectNavigator() {}
    virtual int SupportedViewports() const { return 1; }
    virtual bool CanInternalToolInDragging() const { return false; }
    // Chooses which change flags the tool hears (one layer or many).
    virtual bool WorkOnlyWithSingleLayer() const { return true; }
    virtual void OnWorkSpaceChanges(int) {}
    virtual QWidget* MakePropertyUI() const { return nullptr; }
    virtual QWidget* MakeShortPropertyUI() const { return nullptr; }
    virtual bool NeedsExtraModeInToolParams() const { return false; }
    virtual void UpdateCursor(DataView::eCursorUpdateMode mode) = 0;
    virtual void OnSplitModeChanged(DataView::eSplitMode) {}
    virtual void OnSplitTabbedIndexChanged(DataView::eSplitIndex) {}
    virtual void OnViewportDefferedUpdate() {}
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const DPoint&) {}
    virtual void OnViewportSize(const ISize&) {}
    virtual void OnNavigatorSize(const ISize&) {}
    virtual void OnEnterEvent(const IPt&) { UpdateCursor(DataView::CursorRefresh); }
    virtual void OnLeaveEvent(const IPt&) { UpdateCursor(DataView::CursorHide); }
    virtual void OnMousePress(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool&,
        unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseRelease(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool&,
        unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseDblClick(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool&,
        unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseMove(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, bool&, unsigned long,
        const TabletInfo*)
    {
    }
    virtual void OnMouseWheel(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, int, Qt::Orientation, bool&,
        unsigned long)
    {
    }
    virtual void OnKeyPress(unsigned int, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned int, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    virtual bool CanSnap() const { return m_proxy->CanSnap(); }
    // Image, grid, selection, guides and layers (not points).
    virtual DataView::SnapModes GetSnapMode() const { return DataView::SnapModes(0x2F); }

    const WorkSpace* GetWorkSpace() const { return m_proxy->GetWorkSpace(); }
    WorkSpace* rwWorkSpace() const { return m_proxy->GetWorkSpace(); }
    DataView::ImageWindow* ImageWindow() const { return m_proxy->Window(); }
    DataView::Navigator* Navigator() const { return m_proxy->GetNavigator(); }

    // Snapping through the image window's assistant (zero without one).
    void CreateSnapShift(int delta, bool alternate) { m_proxy->CreateSnapShift(delta, alternate); }
    void ResetSnapShift() { m_proxy->ResetSnapShift(); }
    void BeginSnapping() { m_proxy->BeginSnapping(); }
    void EndSnapping() { m_proxy->EndSnapping(); }
    DPt SnapToGuides(const std::vector<DPt>& points) const { return m_proxy->SnapToGuides(points); }
    DPt SnapToGuides(const ::Nuvel::Detail::RectT<double>& rect) const { return m_proxy->SnapToGuides(rect); }
    DPt SnapToGuides(const DPt& point) const { return m_proxy->SnapToGuides(point); }
    void SetSnapPoints(const std::vector<DPt>& points) { m_proxy->SetSnapPoints(points); }

    bool IsToolCursorVisible() const { return m_proxy->IsToolCursorVisible(); }
    DataView::ViewSurface* NavigatorViewport() const { return m_proxy->NavigatorViewport(); }
    DataView::ViewSurface* ImageWindowActiveViewport() const { return m_proxy->ImageWindowActiveViewport(); }
    DataView::ViewSurface* ImageWindowMasterViewport() const { return m_proxy->ImageWindowMasterViewport(); }

    QString Name() const;
    QString Description() const;
    QString IconName() const;
    QString GroupName() const;

    Detail::ProxyWorkSpaceTool* Proxy() const { return m_proxy; }

private:
    Detail::ProxyWorkSpaceTool* m_proxy;
};

} // namespace Document
} // namespace Nuvel
