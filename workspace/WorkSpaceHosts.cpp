/*
 * Connects the filter and the tool hosted by a workspace to the image window. The window talks to
 * proxy adapters, which pass its calls on to the filter or tool they belong to, while WorkSpace
 * attaches and detaches those proxies. SetFilter and SetTool take a host away from its former
 * workspace before connecting it here, and SetImageWindow moves the current host together with the
 * viewport and the guide tool. Document changes reach the hosts through deliverToHosts, which
 * filters the flags for each. Filters can also be created by class name from a registry guarded by
 * a mutex.
 */
#include "workspace/WorkSpaceHosts.h"

#include "workspace/GuideToolWS.h"
#include "workspace/WorkSpace.h"

#include "imagewindow/Assistant.h"

#include <QCoreApplication>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QTimer>
#include <QVariant>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace Nuvel {
namespace Document {

namespace {

// The lookup starts at the object's real class and goes on through its base classes, so a subclass
// inherits an entry it does not declare and can override one it does. An entry found nowhere gives
// an empty string.
QString classInfo(const QObject* object, const char* name)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfClassInfo(name);
    return index < 0 ? QString() : QString::fromUtf8(meta->classInfo(index).value());
}

// A name in undo name markup ("text{TC}context"), translated.
QString translatedName(const QString& marked)
{
    // "Crop{TC}Tools" is looked up as source "Crop" in context "Tools". Text that ParseTranslate
    // rejects gives an empty string, not the raw text.
    QString context;
    QString source;
    if (!UndoRedo::ParseTranslate(marked, context, source, 0))
        return QString();
    return QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
}

// Cuts after the last colon: in "Nuvel::Document::Blur" that colon is at index 16, so the result
// starts at 17 and is "Blur". A name without a namespace is returned whole.
QString shortClassName(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

} // namespace

namespace Detail {

// ---- the filter adapter

void ProxyWorkSpaceFilter::SetWorkSpace(WorkSpace* ws)
{
    if (ws == m_workSpace)
        return;
    // Leaving runs while m_workSpace still holds the old workspace: the window lets go of the
    // filter first, then the filter hears that the workspace is going. Both steps can therefore
    // still use the old workspace.
    if (m_workSpace) {
        if (DataView::ImageWindow* window = Window())
            window->SetFilter(nullptr);
        m_filter->OnDisconnectWorkSpace();
    }
    m_workSpace = ws;
    // Joining goes the other way round: the workspace is recorded and announced before the window
    // gets the filter, so the filter's window hook can rely on it. With no window bound yet,
    // WorkSpace::SetImageWindow attaches the filter later.
    if (ws) {
        m_filter->OnConnectWorkSpace();
        if (DataView::ImageWindow* window = ws->ImageWindow())
            window->SetFilter(this);
    }
}

void ProxyWorkSpaceFilter::OnConnectImageWindow(DataView::ImageWindow* window)
{
    // The base connects first and, in OnDisconnectImageWindow, disconnects last, so both hooks of
    // the filter run while the base is connected. The navigator pair and the tool adapter keep the
    // same order.
    AbstractFilter::OnConnectImageWindow(window);
    m_filter->OnConnectImageWindow();
}

void ProxyWorkSpaceFilter::OnDisconnectImageWindow()
{
    m_filter->OnDisconnectImageWindow();
    AbstractFilter::OnDisconnectImageWindow();
}

void ProxyWorkSpaceFilter::OnConnectNavigator(DataView::Navigator* navigator)
{
    AbstractFilter::OnConnectNavigator(navigator);
    m_filter->OnConnectNavigator();
}

void ProxyWorkSpaceFilter::OnDisconnectNavigator()
{
    m_filter->OnDisconnectNavigator();
    AbstractFilter::OnDisconnectNavigator();
}

// From here on the calls are forwarded unchanged. The key events pass handled by reference, so
// what the filter writes there reaches the window's caller.
int ProxyWorkSpaceFilter::SupportedViewports() const { return m_filter->SupportedViewports(); }
void ProxyWorkSpaceFilter::OnSplitModeChanged(DataView::eSplitMode mode) { m_filter->OnSplitModeChanged(mode); }
void ProxyWorkSpaceFilter::OnSplitTabbedIndexChanged(DataView::eSplitIndex index)
{
    m_filter->OnSplitTabbedIndexChanged(index);
}
void ProxyWorkSpaceFilter::OnViewportDefferedUpdate() { m_filter->OnViewportDefferedUpdate(); }
void ProxyWorkSpaceFilter::OnImageZoom(double zoom) { m_filter->OnImageZoom(zoom); }
void ProxyWorkSpaceFilter::OnViewportMove(const DPoint& pivot) { m_filter->OnViewportMove(pivot); }
void ProxyWorkSpaceFilter::OnViewportSize(const ISize& size) { m_filter->OnViewportSize(size); }
void ProxyWorkSpaceFilter::OnNavigatorSize(const ISize& size) { m_filter->OnNavigatorSize(size); }
void ProxyWorkSpaceFilter::OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
    bool& handled, unsigned long time)
{
    m_filter->OnKeyPress(key, modifiers, autoRepeat, handled, time);
}
void ProxyWorkSpaceFilter::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
    bool& handled, unsigned long time)
{
    m_filter->OnKeyRelease(key, modifiers, autoRepeat, handled, time);
}

// ---- the tool adapter

void ProxyWorkSpaceTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    m_tool->OnConnectImageWindow();
}

void ProxyWorkSpaceTool::OnDisconnectImageWindow()
{
    m_tool->OnDisconnectImageWindow();
    AbstractTool::OnDisconnectImageWindow();
}

void ProxyWorkSpaceTool::OnConnectNavigator(DataView::Navigator* navigator)
{
    AbstractTool::OnConnectNavigator(navigator);
    m_tool->OnConnectNavigator();
}

void ProxyWorkSpaceTool::OnDisconnectNavigator()
{
    m_tool->OnDisconnectNavigator();
    AbstractTool::OnDisconnectNavigator();
}

// The tool adapter also forwards the mouse, wheel, cursor and snapping calls. As with the keys,
// handled is the caller's own variable.
int ProxyWorkSpaceTool::SupportedViewports() const { return m_tool->SupportedViewports(); }
bool ProxyWorkSpaceTool::CanInternalToolInDragging() const { return m_tool->CanInternalToolInDragging(); }
void ProxyWorkSpaceTool::UpdateCursor(DataView::eCursorUpdateMode mode) { m_tool->UpdateCursor(mode); }
void ProxyWorkSpaceTool::OnSplitModeChanged(DataView::eSplitMode mode) { m_tool->OnSplitModeChanged(mode); }
void ProxyWorkSpaceTool::OnSplitTabbedIndexChanged(DataView::eSplitIndex index)
{
    m_tool->OnSplitTabbedIndexChanged(index);
}
void ProxyWorkSpaceTool::OnViewportDefferedUpdate() { m_tool->OnViewportDefferedUpdate(); }
void ProxyWorkSpaceTool::OnImageZoom(double zoom) { m_tool->OnImageZoom(zoom); }
void ProxyWorkSpaceTool::OnViewportMove(const DPoint& pivot) { m_tool->OnViewportMove(pivot); }
void ProxyWorkSpaceTool::OnViewportSize(const ISize& size) { m_tool->OnViewportSize(size); }
void ProxyWorkSpaceTool::OnNavigatorSize(const ISize& size) { m_tool->OnNavigatorSize(size); }
void ProxyWorkSpaceTool::OnEnterEvent(const IPt& pos) { m_tool->OnEnterEvent(pos); }
void ProxyWorkSpaceTool::OnLeaveEvent(const IPt& pos) { m_tool->OnLeaveEvent(pos); }
void ProxyWorkSpaceTool::OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet)
{
    m_tool->OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}
void ProxyWorkSpaceTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet)
{
    m_tool->OnMouseRelease(pos, buttons, modifiers, button, handled, time, tablet);
}
void ProxyWorkSpaceTool::OnMouseDblClick(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet)
{
    m_tool->OnMouseDblClick(pos, buttons, modifiers, button, handled, time, tablet);
}
void ProxyWorkSpaceTool::OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
    bool& handled, unsigned long time, const TabletInfo* tablet)
{
    m_tool->OnMouseMove(pos, buttons, modifiers, handled, time, tablet);
}
void ProxyWorkSpaceTool::OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
    int delta, Qt::Orientation orientation, bool& handled, unsigned long time)
{
    m_tool->OnMouseWheel(pos, buttons, modifiers, delta, orientation, handled, time);
}
void ProxyWorkSpaceTool::OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
    bool& handled, unsigned long time)
{
    m_tool->OnKeyPress(key, modifiers, autoRepeat, handled, time);
}
void ProxyWorkSpaceTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
    bool& handled, unsigned long time)
{
    m_tool->OnKeyRelease(key, modifiers, autoRepeat, handled, time);
}
DataView::SnapModes ProxyWorkSpaceTool::GetSnapMode() const { return m_tool->GetSnapMode(); }

} // namespace Detail

// ---- the filter base

WorkSpaceFilter::WorkSpaceFilter() : m_proxy(new Detail::ProxyWorkSpaceFilter(this)) {}

// The filter owns its proxy, but the window is given it as a plain pointer. The proxy must
// therefore be out of the window before the last reference to the filter goes.
WorkSpaceFilter::~WorkSpaceFilter() { delete m_proxy; }

namespace {

// The mutex guards the map. The meta objects are not owned and must outlive the registry's use of
// them, as the static ones made for Q_OBJECT classes do.
struct FilterClassRegistry {
    QMutex mutex;
    QHash<QString, const QMetaObject*> classes;
};

FilterClassRegistry& filterClasses()
{
    // Built on first use, so a class can register from a static initialiser in another source
    // file, whatever order those run in.
    static FilterClassRegistry registry;
    return registry;
}

} // namespace

// The key is the full class name with its namespaces, not the short one GroupName returns.
// Registering the same name again replaces the earlier entry.
void WorkSpaceFilter::RegisterFilterClass(const QMetaObject& meta)
{
    FilterClassRegistry& registry = filterClasses();
    QMutexLocker lock(&registry.mutex);
    registry.classes.insert(QString::fromLatin1(meta.className()), &meta);
}

WorkSpaceFilter* WorkSpaceFilter::NewFilterOfClass(const QString& className)
{
    // The lock covers only the lookup. The constructor runs after it is released, so a filter that
    // registers or creates another filter while being built does not deadlock on this
    // non-recursive mutex.
    const QMetaObject* meta = nullptr;
    {
        FilterClassRegistry& registry = filterClasses();
        QMutexLocker lock(&registry.mutex);
        meta = registry.classes.value(className, nullptr);
    }
    if (!meta)
        return nullptr;
    // newInstance needs a constructor without arguments marked Q_INVOKABLE and returns null
    // otherwise. An object that is not a WorkSpaceFilter is deleted, and the caller gets null in
    // both cases.
    QObject* object = meta->newInstance();
    WorkSpaceFilter* filter = qobject_cast<WorkSpaceFilter*>(object);
    if (!filter)
        delete object;
    return filter;
}

// An empty result means there is no objection. The null test comes first because the next one
// dereferences ws.
QString WorkSpaceFilter::IncompatibilityText(const WorkSpace* ws) const
{
    if (!ws)
        return QCoreApplication::translate("DocumentFilters", "Work Space not defined");
    if (ws->IsInTransaction())
        return QCoreApplication::translate("DocumentFilters", "Work Space in transaction");
    return QString();
}

// Both accessors return the same workspace and differ only in constness. The proxy holds the link,
// so the result is null while the filter is not hosted.
const WorkSpace* WorkSpaceFilter::GetWorkSpace() const { return m_proxy->GetWorkSpace(); }
WorkSpace* WorkSpaceFilter::rwWorkSpace() const { return m_proxy->GetWorkSpace(); }

QString WorkSpaceFilter::Name() const
{
    // One special class info value marks filters whose name belongs to the object, not the class:
    // it is read from a dynamic property and shown untranslated. A missing property gives an empty
    // name.
    const QString name = classInfo(this, "FilterName");
    if (name == QLatin1String("PhotoshopFilter"))
        return property("PhotoshopFilterName").toString();
    return translatedName(name);
}

QString WorkSpaceFilter::Description() const
{
    // Unlike the name, the description is plain source text without markup, so its translation
    // context is fixed here.
    const QString text = classInfo(this, "FilterDescription");
    return text.isEmpty() ? QString()
                          : QCoreApplication::translate("DocumentFilters", text.toUtf8().constData());
}

QString WorkSpaceFilter::IconName() const { return classInfo(this, "FilterIcon"); }
QString WorkSpaceFilter::GroupName() const { return shortClassName(this); }

// ---- the tool base

WorkSpaceTool::WorkSpaceTool() : m_proxy(new Detail::ProxyWorkSpaceTool(this)) {}

WorkSpaceTool::~WorkSpaceTool() { delete m_proxy; }

QString WorkSpaceTool::Name() const { return translatedName(classInfo(this, "ToolName")); }

QString WorkSpaceTool::Description() const
{
    const QString text = classInfo(this, "ToolDescription");
    return text.isEmpty() ? QString() : QCoreApplication::translate("DocumentTools", text.toUtf8().constData());
}

QString WorkSpaceTool::IconName() const { return classInfo(this, "ToolIcon"); }
QString WorkSpaceTool::GroupName() const { return shortClassName(this); }

// ---- the workspace side

void WorkSpace::RequestRemove_NIG_Filter()
{
    // The timer is bound to this object, so Qt drops the call if the workspace is destroyed before
    // the event loop gets to it.
    if (m_filter)
        QTimer::singleShot(0, this, SLOT(EmitRemove_NIG_Filter()));
}

void WorkSpace::EmitRemove_NIG_Filter()
{
    // Emitted directly, past the pending flags and deliverToHosts, so only listeners of the signal
    // see the request.
    if (m_filter)
        emit WorkSpaceChanges(FilterRemoveRequest);
}

void WorkSpace::SetFilter(const SmartPtr<WorkSpaceFilter>& filter)
{
    // This also covers null with no filter hosted: the call returns here and a hosted tool stays
    // in place.
    if (filter.get() == m_filter.get())
        return;
    // The old filter is detached while m_filter still holds a reference to it; assigning the new
    // one first could destroy it while the window still had its proxy.
    if (m_filter)
        m_filter->Proxy()->SetWorkSpace(nullptr);
    // A workspace never runs a tool and a filter together.
    if (m_tool)
        SetTool(SmartPtr<WorkSpaceTool>());
    const SmartPtr<WorkSpaceFilter> keep = filter;
    m_filter = filter;
    if (!filter)
        return;
    // A filter hosted elsewhere leaves that workspace first, which clears the proxy's link, so the
    // SetWorkSpace call below only has to connect.
    WorkSpace* other = filter->Proxy()->GetWorkSpace();
    if (other && other != this)
        other->SetFilter(SmartPtr<WorkSpaceFilter>());
    filter->Proxy()->SetWorkSpace(this);
}

void WorkSpace::SetTool(const SmartPtr<WorkSpaceTool>& tool)
{
    if (tool.get() == m_tool.get())
        return;
    // The tool's proxy just records its workspace, so the window is cleared here, before the
    // record, and the tool still has its workspace while it disconnects.
    if (m_tool && m_tool->Proxy()->GetWorkSpace()) {
        Detail::ProxyWorkSpaceTool* proxy = m_tool->Proxy();
        if (DataView::ImageWindow* window = proxy->Window())
            window->SetTool(nullptr);
        proxy->SetWorkSpaceRecord(nullptr);
    }
    const SmartPtr<WorkSpaceTool> keep = tool;
    m_tool = tool;
    if (!tool)
        return;
    Detail::ProxyWorkSpaceTool* proxy = tool->Proxy();
    WorkSpace* other = proxy->GetWorkSpace();
    if (other && other != this)
        other->SetTool(SmartPtr<WorkSpaceTool>());
    if (proxy->GetWorkSpace() == this)
        return;
    // A tool can sit in a window without a workspace, put there by SetToolToImageWindow. It is
    // taken out before it joins this one.
    if (DataView::ImageWindow* window = proxy->Window())
        window->SetTool(nullptr);
    // The record comes before the window, so the tool can reach its workspace from its window
    // hook.
    proxy->SetWorkSpaceRecord(this);
    if (m_imageWindow)
        m_imageWindow->SetTool(proxy);
}

// Changes only what the window shows: m_filter and the proxy's link to its workspace stay as they
// are. A null filter empties the window's slot.
void WorkSpace::SetFilterToImageWindow(const WorkSpaceFilter* filter, DataView::ImageWindow* window)
{
    if (window)
        window->SetFilter(filter ? filter->Proxy() : nullptr);
}

void WorkSpace::SetToolToImageWindow(const WorkSpaceTool* tool, DataView::ImageWindow* window)
{
    if (window)
        window->SetTool(tool ? tool->Proxy() : nullptr);
}

void WorkSpace::SetImageWindow(DataView::ImageWindow* window)
{
    if (window == m_imageWindow)
        return;
    // The host leaves the old window before its viewport is unbound, and m_imageWindow still names
    // that window meanwhile. The host stays hosted and is only out of a window.
    if (DataView::ImageWindow* old = m_imageWindow) {
        if (m_filter)
            SetFilterToImageWindow(nullptr, old);
        else if (m_tool)
            SetToolToImageWindow(nullptr, old);
        m_guideTool->UnsetTool();
        if (DataView::Assistant* assistant = old->GetAssistant()) {
            // The assistant's guide tool is cleared only if it is still this workspace's, so one
            // set by somebody else survives.
            if (assistant->GetGuideTool() == m_guideTool.get())
                assistant->SetGuideTool(nullptr);
        }
        unbindViewport(old);
    }
    m_imageWindow = window;
    if (!window)
        return;
    // The viewport is bound before the host is attached, so the host connects to a window that
    // already shows this document.
    bindViewport(window);
    if (m_filter)
        SetFilterToImageWindow(m_filter.get(), window);
    else if (m_tool)
        SetToolToImageWindow(m_tool.get(), window);
    if (DataView::Assistant* assistant = window->GetAssistant())
        assistant->SetGuideTool(m_guideTool.get());
    // Both calls read m_imageWindow, so they come after it is set.
    DPI_ToImageWindow();
    GuidesToImageWindow();
}

void WorkSpace::DPI_ToImageWindow()
{
    DataView::Assistant* assistant = m_imageWindow ? m_imageWindow->GetAssistant() : nullptr;
    if (!m_document || !assistant)
        return;
    const auto dpi = m_document->MetaData_GetDPI();
    const DataView::Assistant::DPt shown = assistant->GetRulersDPI();
    // The rulers are set only on a real difference: 300 against 300.0000005 is left alone, 300
    // against 299.99 is sent.
    const double eps = double(1e-6f);
    if (std::fabs(dpi.x - shown.x) > eps || std::fabs(dpi.y - shown.y) > eps)
        assistant->SetRulersDPI(DataView::Assistant::DPt(dpi.x, dpi.y));
}

void WorkSpace::deliverToHosts(eWorkSpaceChanges acc)
{
    // The hosts may be replaced from inside their handlers: hold them.
    if (const SmartPtr<WorkSpaceTool> tool = m_tool) {
        // Without a window a tool hears only IsolationGroupChanged (0x8000). With one, a
        // single-layer tool is not told of LayerPropertiesChanged or SelectionListChanged. For acc
        // 0x4060 (history, active layers, layer properties) it receives 0x40, while other tools
        // receive 0x60.
        int mask = 0x8000;
        if (tool->ImageWindow())
            mask = tool->WorkOnlyWithSingleLayer() ? 0x20B6D4 : 0x20BFF4;
        if (int(acc) & mask)
            tool->OnWorkSpaceChanges(int(acc) & mask);
    }
    if (const SmartPtr<WorkSpaceFilter> filter = m_filter) {
        // A filter's mask is much narrower: of the flags named in eWorkSpaceChange it passes
        // AllChanged and IsolationGroupChanged with a window, and only the latter without. The
        // same acc 0x4060 gives 0 here, so the filter is not called.
        const int mask = filter->ImageWindow() ? 0x208010 : 0x8000;
        if (int(acc) & mask)
            filter->OnWorkSpaceChanges(int(acc) & mask);
    }
}

} // namespace Document
} // namespace Nuvel
