#include "imagewindow/ImageWindowWidget.h"

#include "imagewindow/MoveTool.h"

#include "gpu/FastViewport.h"
#include "gui/NVLProgressBarStyle.h"
#include "imagewindow/Assistant.h"
#include "imagewindow/ImageWindowLayout.h"
#include "imagewindow/MoveTool.h"
#include "imagewindow/MultiViewport.h"
#include "imagewindow/NavigatorPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QCursor>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTimerEvent>

#include <cmath>

namespace Nuvel {
namespace DataView {

namespace {

double roundHalfAway(double v) { return v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5); }

} // namespace

ImageWindowWidget::ImageWindowWidget(QWidget* parent) : QFrame(parent), m_tablet(new Tablet2MouseCache)
{
    setObjectName(QStringLiteral("ImageWindow"));
    m_multi = new MultiViewport(nullptr);
    m_multi->setObjectName(QStringLiteral("ImageWindowMuliViewport"));

    auto* master = new GPU::FastViewport(this);
    master->setObjectName(QStringLiteral("ImageWindowMasterViewport"));
    master->setFocus(Qt::OtherFocusReason);
    master->setMouseTracking(hasMouseTracking());
    m_multi->SetViewport(SplitIndexMaster, master);

    m_layout = new ImageWindowLayout(this, m_multi);
    m_assistant.reset(new Assistant(this));
    m_ownHandTool.reset(new MoveTool);
    m_handTool = m_ownHandTool.get();
    m_layout->SetAssistant(m_assistant.get());

    if (NVLProgressBarStyle::usingNuvelStyle) {
        QPalette pal = QApplication::palette();
        pal.setBrush(QPalette::All, QPalette::Window, QApplication::palette().brush(QPalette::Light));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    setFocusProxy(master);

    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->addButton(m_layout->TabButton(0), 0);
    m_tabGroup->addButton(m_layout->TabButton(1), 1);
    m_layout->RetranslateTabs();
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    connect(m_tabGroup, &QButtonGroup::idClicked, this, [this](int id) { onTabClicked(id, true); });
#else
    connect(m_tabGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            [this](int id) { onTabClicked(id, true); });
#endif

    UpdateScrolls();
    for (QScrollBar* bar : {m_layout->HorizontalScrollBar(), m_layout->VerticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &ImageWindowWidget::UpdateViewport);
        connect(bar, &QScrollBar::sliderPressed, this, &ImageWindowWidget::BeginDragScrolls);
        connect(bar, &QScrollBar::sliderReleased, this, &ImageWindowWidget::EndDragScrolls);
    }
    connect(m_multi, &MultiViewport::SetBaseImage, this, &ImageWindowWidget::UpdateScrolls);
    connect(m_multi, &MultiViewport::ImageZoomed, this, &ImageWindowWidget::ImageZoomed);
    connect(m_multi, &MultiViewport::ViewportSized, this, &ImageWindowWidget::ViewportSized);
    connect(m_multi, &MultiViewport::ViewportMoved, this, &ImageWindowWidget::ViewportMoved);

    qApp->installEventFilter(this);
    if (qApp->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
        connect(qApp, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

ImageWindowWidget::~ImageWindowWidget()
{
    qApp->removeEventFilter(this);
    if (m_localActive && m_localTool)
        m_localTool->OnDisconnectImageWindow();
    m_localActive = false;
    m_localTool = nullptr;
    if (m_tool) {
        if (m_tool->GetNavigator())
            m_tool->OnDisconnectNavigator();
        m_tool->OnDisconnectImageWindow();
        m_tool = nullptr;
    }
    if (m_filter) {
        if (m_filter->GetNavigator())
            m_filter->OnDisconnectNavigator();
        m_filter->OnDisconnectImageWindow();
        m_filter = nullptr;
    }
    m_assistant.reset();
    if (m_deferredTimer)
        killTimer(m_deferredTimer);
    m_deferredTimer = 0;
    SetNavigator(nullptr);
    disconnect(m_multi, nullptr, this, nullptr);
    delete m_multi;
    m_multi = nullptr;
}

// ---- ImageWindow ---------------------------------------------------------------

ViewSurface* ImageWindowWidget::Viewport(eSplitIndex index) const { return m_multi ? m_multi->Surface(index) : nullptr; }

ViewSurface* ImageWindowWidget::ActiveViewport() const
{
    return m_multi ? m_multi->Surface(m_multi->ActiveIndex()) : nullptr;
}

ViewSurface* ImageWindowWidget::VisibleViewport() const
{
    return m_multi ? m_multi->Surface(m_multi->VisibleMasterIndex()) : nullptr;
}

eSplitMode ImageWindowWidget::SplitMode() const { return m_multi ? m_multi->SplitMode() : SplitModeSingle; }

eSplitDirection ImageWindowWidget::SplitDirection() const
{
    return m_multi ? m_multi->SplitDirection() : SplitLeftRight;
}

bool ImageWindowWidget::SplitSwapped() const { return m_multi && m_multi->SplitSwapped(); }

eSplitIndex ImageWindowWidget::SplitTabbedIndex() const { return m_layout->SplitTabbedIndex(); }

void ImageWindowWidget::InvalidateLayout()
{
    if (m_layout)
        m_layout->RefreshGeometry();
}

// ---- tools -----------------------------------------------------------------------

void ImageWindowWidget::SetTool(AbstractTool* tool)
{
    SetLocalTool(0);
    if (tool == m_tool)
        return;
    if (m_tool) {
        if (m_tool->GetNavigator())
            m_tool->OnDisconnectNavigator();
        m_tool->OnDisconnectImageWindow();
    }
    m_tool = tool;
    if (m_tool) {
        m_tool->OnConnectImageWindow(this);
        if (NavigatorPanel* n = LinkedNavigator())
            m_tool->OnConnectNavigator(n);
    }
}

void ImageWindowWidget::SetFilter(AbstractFilter* filter)
{
    SetTool(nullptr);
    if (filter == m_filter)
        return;
    if (m_filter) {
        if (m_filter->GetNavigator())
            m_filter->OnDisconnectNavigator();
        m_filter->OnDisconnectImageWindow();
    }
    m_filter = filter;
    if (m_filter) {
        m_filter->OnConnectImageWindow(this);
        if (NavigatorPanel* n = LinkedNavigator())
            m_filter->OnConnectNavigator(n);
    }
}

void ImageWindowWidget::SetGuideTool(AbstractTool* tool)
{
    if (!tool)
        SetLocalTool(0);
    else if (!m_localActive)
        startLocalTool(tool);
}

void ImageWindowWidget::SetNavigator(NavigatorPanel* navigator)
{
    if (navigator == m_navigator)
        return;
    if (NavigatorPanel* old = m_navigator) {
        if (m_tool && m_tool->GetNavigator())
            m_tool->OnDisconnectNavigator();
        if (m_filter && m_filter->GetNavigator())
            m_filter->OnDisconnectNavigator();
        disconnect(old, nullptr, this, nullptr);
        if (old->NavigatorViewport())
            disconnect(old->NavigatorViewport(), nullptr, this, nullptr);
        old->SetSyncViewport(nullptr);
    }
    m_navigator = navigator;
    if (!navigator)
        return;
    connect(navigator, &QObject::destroyed, this, &ImageWindowWidget::NavigatorDestoryed);
    connect(navigator, &NavigatorPanel::NavigatorViewportSized, this, &ImageWindowWidget::NavigatorSized);
    navigator->SetSyncViewport(m_multi);
    if (navigator->isVisible()) {
        if (m_filter && !m_filter->GetNavigator())
            m_filter->OnConnectNavigator(navigator);
        if (m_tool && !m_tool->GetNavigator())
            m_tool->OnConnectNavigator(navigator);
    }
}

NavigatorPanel* ImageWindowWidget::LinkedNavigator() const
{
    return m_navigator && m_navigator->isVisible() ? m_navigator.data() : nullptr;
}

void ImageWindowWidget::NavigatorDestoryed(QObject* object)
{
    if (object != static_cast<QObject*>(m_navigator.data()) && m_navigator)
        return;
    if (m_tool && m_tool->GetNavigator())
        m_tool->OnDisconnectNavigator();
    if (m_filter && m_filter->GetNavigator())
        m_filter->OnDisconnectNavigator();
    m_navigator = nullptr;
}

// ---- local tool and cursor ----------------------------------------------------------

bool ImageWindowWidget::IsToolCursorVisible(const AbstractTool* tool) const
{
    if (!tool)
        return false;
    if (tool == m_tool)
        return m_cursorCount >= 1 && m_localCursorCount >= 1;
    if (m_localActive && tool == m_localTool)
        return m_cursorCount >= 1;
    return false;
}

void ImageWindowWidget::SetToolCursorVisible(bool visible, bool local)
{
    int& count = local ? m_localCursorCount : m_cursorCount;
    const int other = local ? m_cursorCount : m_localCursorCount;
    count += visible ? 1 : -1;
    if (!m_tool)
        return;
    if (count == 0 && other >= 1)
        m_tool->UpdateCursor(CursorHide);
    else if (count == 1 && other >= 1)
        m_tool->UpdateCursor(local ? CursorShow : CursorRefresh);
}

void ImageWindowWidget::startLocalTool(AbstractTool* tool)
{
    SetToolCursorVisible(false, true);
    m_localActive = true;
    m_localTool = tool;
    m_localEnterBalance = 0;
    m_localStart = CurrentMousePosition();
    m_modsAdded = QApplication::queryKeyboardModifiers();
    m_buttonsAdded = QApplication::mouseButtons();
    tool->OnConnectImageWindow(this);
}

void ImageWindowWidget::SetLocalTool(int state)
{
    if (state >= 1) {
        if (!m_localActive && m_handTool)
            startLocalTool(m_handTool);
        return;
    }
    if (!m_localActive)
        return;
    if (state == 0) {
        m_localEnterBalance = 0;
        m_modsAdded = m_modsRemoved = Qt::KeyboardModifiers();
        m_buttonsAdded = m_buttonsRemoved = Qt::MouseButtons();
        m_entered = nullptr;
    }
    AbstractTool* local = m_localTool;
    m_localActive = false;
    m_localTool = nullptr;
    if (local)
        local->OnDisconnectImageWindow();
    if (m_tool && !supports(m_tool->SupportedViewports())) {
        SetToolCursorVisible(true, true);
        return;
    }
    if (!m_tool && !m_filter) {
        SetToolCursorVisible(true, true);
        return;
    }
    const Qt::KeyboardModifiers mods = QApplication::queryKeyboardModifiers();
    const Qt::MouseButtons btns = QApplication::mouseButtons();
    if (state < 0) {
        const Qt::KeyboardModifiers startMods = m_modsAdded;
        const Qt::MouseButtons startBtns = m_buttonsAdded;
        m_modsRemoved = mods & ~startMods;
        m_buttonsRemoved = btns & ~startBtns;
        m_modsAdded = startMods & ~mods;
        m_buttonsAdded = startBtns & ~btns;
    }
    const IPoint pos = CurrentMousePosition();
    GPU::FastViewport* active = ActiveFastViewport();
    if (m_tool && active && active->rect().contains(active->mapFromGlobal(QCursor::pos()))) {
        m_entered = active;
        m_tool->OnEnterEvent(pos);
    }
    SetToolCursorVisible(true, true);
    if (!(pos == m_localStart) && m_tool) {
        bool handled = false;
        m_tool->OnMouseMove(pos, (btns | m_buttonsAdded) & ~m_buttonsRemoved, (mods | m_modsAdded) & ~m_modsRemoved,
                            handled, MonotonicMs(), nullptr);
    }
    if (m_localEnterBalance < 0) {
        m_localEnterBalance = 0;
        if (m_tool)
            m_tool->OnLeaveEvent(pos);
    }
}

bool ImageWindowWidget::supports(int supported) const
{
    if (!m_multi)
        return false;
    const int index = m_multi->ActiveIndex();
    return index < 2 && (supported & (1 << index));
}

// ---- views ---------------------------------------------------------------------------

GPU::FastViewport* ImageWindowWidget::MasterViewport() const
{
    return m_multi ? m_multi->Viewport(SplitIndexMaster) : nullptr;
}

GPU::FastViewport* ImageWindowWidget::SlaveViewport() const
{
    return m_multi ? m_multi->Viewport(SplitIndexSlave) : nullptr;
}

GPU::FastViewport* ImageWindowWidget::VisibleMasterViewport() const
{
    return m_multi ? m_multi->Viewport(m_multi->VisibleMasterIndex()) : nullptr;
}

GPU::FastViewport* ImageWindowWidget::ActiveFastViewport() const
{
    return m_multi ? m_multi->ActiveViewport() : nullptr;
}

eSplitIndex ImageWindowWidget::ActiveViewportIndex() const { return m_multi ? m_multi->ActiveIndex() : SplitIndexNone; }
bool ImageWindowWidget::BaseImageExist() const { return m_multi && m_multi->BaseImageExist(); }
ISize ImageWindowWidget::BaseImageSize() const { return m_multi ? m_multi->BaseImageSize() : ISize(0, 0); }
IRect ImageWindowWidget::BaseImageRect() const { return m_multi ? m_multi->BaseImageRect() : IRect(); }
Detail::SizeT<double> ImageWindowWidget::VirtImageSize() const
{
    return m_multi ? m_multi->VirtImageSize() : Detail::SizeT<double>(0, 0);
}
ImageWindowWidget::DRect ImageWindowWidget::VirtImageRect() const { return m_multi ? m_multi->VirtImageRect() : DRect(); }
ImageWindowWidget::DPt ImageWindowWidget::ImageScale() const { return m_multi ? m_multi->ImageScale() : DPt(1, 1); }
double ImageWindowWidget::ImageZoom() const { return m_multi ? m_multi->ImageZoom() : 1.0; }
ImageWindowWidget::DPt ImageWindowWidget::ImagePivot() const { return m_multi ? m_multi->ImagePivot() : DPt(0, 0); }
ImageWindowWidget::DRect ImageWindowWidget::ImageViewRect(bool clip) const
{
    return m_multi ? m_multi->ImageViewRect(clip) : DRect();
}
ImageWindowWidget::DPt ImageWindowWidget::Image2Viewport(const DPt& p, bool flag) const
{
    return m_multi ? m_multi->Image2Viewport(p, flag) : DPt(0, 0);
}
ImageWindowWidget::DPt ImageWindowWidget::Viewport2Image(const DPt& p, bool flag) const
{
    return m_multi ? m_multi->Viewport2Image(p, flag) : DPt(0, 0);
}
ImageWindowWidget::DRect ImageWindowWidget::Image2Viewport(const DRect& r, bool flag) const
{
    return m_multi ? m_multi->Image2Viewport(r, flag) : DRect();
}
ImageWindowWidget::DRect ImageWindowWidget::Viewport2Image(const DRect& r, bool flag) const
{
    return m_multi ? m_multi->Viewport2Image(r, flag) : DRect();
}
IPoint ImageWindowWidget::Image2Viewport(const IPoint& p, bool flag) const
{
    const DPt q = Image2Viewport(DPt(p.x, p.y), flag);
    return IPoint(int(roundHalfAway(q.x)), int(roundHalfAway(q.y)));
}
IPoint ImageWindowWidget::Viewport2Image(const IPoint& p, bool flag) const
{
    const DPt q = Viewport2Image(DPt(p.x, p.y), flag);
    return IPoint(int(roundHalfAway(q.x)), int(roundHalfAway(q.y)));
}
IRect ImageWindowWidget::Image2Viewport(const IRect& r, bool flag) const
{
    const DRect q = Image2Viewport(DRect(r.left, r.top, r.right, r.bottom), flag);
    return IRect(int(roundHalfAway(q.left)), int(roundHalfAway(q.top)), int(roundHalfAway(q.right)),
                 int(roundHalfAway(q.bottom)));
}
IRect ImageWindowWidget::Viewport2Image(const IRect& r, bool flag) const
{
    const DRect q = Viewport2Image(DRect(r.left, r.top, r.right, r.bottom), flag);
    return IRect(int(roundHalfAway(q.left)), int(roundHalfAway(q.top)), int(roundHalfAway(q.right)),
                 int(roundHalfAway(q.bottom)));
}
ImageWindowWidget::DPt ImageWindowWidget::Viewport2Active(const DPt& p, eSplitIndex index) const
{
    return m_multi ? m_multi->Viewport2Active(p, index) : DPt(0, 0);
}
ImageWindowWidget::DPt ImageWindowWidget::Active2Viewport(const DPt& p, eSplitIndex index) const
{
    return m_multi ? m_multi->Active2Viewport(p, index) : DPt(0, 0);
}

bool ImageWindowWidget::ImageLargerViewport() const
{
    if (!m_multi)
        return false;
    const ISize img = m_multi->BaseImageSize(), view = m_multi->size();
    return img.width > view.width || img.height > view.height;
}

IPoint ImageWindowWidget::CurrentMousePosition() const
{
    const QWidget* target = ActiveFastViewport();
    const QPoint p = (target ? target : static_cast<const QWidget*>(this))->mapFromGlobal(QCursor::pos());
    return IPoint(p.x(), p.y());
}

bool ImageWindowWidget::IsCompativeActiveForTool() const
{
    const AbstractTool* tool = currentTool();
    return !tool || supports(tool->SupportedViewports());
}

bool ImageWindowWidget::IsCompativeActiveForFilter() const
{
    return !m_filter || supports(m_filter->SupportedViewports());
}

// ---- view commands -------------------------------------------------------------------

void ImageWindowWidget::Reset()
{
    if (m_multi)
        m_multi->Reset();
}
void ImageWindowWidget::FitRect2Viewport(const IRect& rect, bool clamp)
{
    if (m_multi)
        m_multi->FitRect2Viewport(rect, clamp);
}
void ImageWindowWidget::Fit2Viewport(bool clamp)
{
    if (m_multi)
        m_multi->Fit2Viewport(clamp);
}
void ImageWindowWidget::FitWidth2Viewport(bool clamp)
{
    if (m_multi)
        m_multi->FitWidth2Viewport(clamp);
}
void ImageWindowWidget::FitHeight2Viewport(bool clamp)
{
    if (m_multi)
        m_multi->FitHeight2Viewport(clamp);
}
void ImageWindowWidget::FitFilled2Viewport(bool clamp)
{
    if (m_multi)
        m_multi->FitFilled2Viewport(clamp);
}
void ImageWindowWidget::SetImagePivot(const DPoint& pivot, bool onlyIfChanged)
{
    if (m_multi)
        m_multi->SetImagePivot(pivot, onlyIfChanged);
}
void ImageWindowWidget::SetImageZoom(double zoom, bool clamp)
{
    if (m_multi)
        m_multi->SetImageZoom(zoom, clamp);
}
void ImageWindowWidget::SetImagePivotZoom(const DPoint& pivot, double zoom, bool clamp)
{
    if (m_multi)
        m_multi->SetImagePivotZoom(pivot, zoom, clamp);
}
void ImageWindowWidget::SetImageScale(const DPoint& scale, bool clamp)
{
    if (m_multi)
        m_multi->SetImageScale(scale, clamp);
}
void ImageWindowWidget::SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool clamp)
{
    if (m_multi)
        m_multi->SetImagePivotScale(pivot, scale, clamp);
}

// ---- deferred update -------------------------------------------------------------------

void ImageWindowWidget::restartDeferred(int ms)
{
    if (m_deferredTimer)
        killTimer(m_deferredTimer);
    m_deferredTimer = startTimer(ms);
    m_deferredInterval = ms;
}

void ImageWindowWidget::EmitDefferedUpdate(bool longer)
{
    if (m_deferredTimer) {
        if (m_deferredState != 2)
            return;
        m_deferredState = 0;
        killTimer(m_deferredTimer);
        m_deferredTimer = 0;
    }
    restartDeferred(longer ? 100 : 30);
}

bool ImageWindowWidget::HasDefferedUpdate() const
{
    GPU::FastViewport* active = ActiveFastViewport();
    if (!m_deferredTimer || !active)
        return false;
    const DPt scale = active->View().ImageScale();
    return active != m_lastViewport || !(scale == m_lastScale) ||
           !(active->ImageViewRect(nullptr, true) == m_lastViewRect);
}

void ImageWindowWidget::EndDragScrolls()
{
    m_scrollDrag = false;
    restartDeferred(30);
}

void ImageWindowWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_deferredTimer) {
        QFrame::timerEvent(event);
        return;
    }
    if (m_deferredState == 2)
        m_deferredState = 0;
    killTimer(m_deferredTimer);
    m_deferredTimer = 0;
    GPU::FastViewport* active = ActiveFastViewport();
    if (!active) {
        m_lastViewport = nullptr;
        return;
    }
    const DPt scale = active->View().ImageScale();
    const DRect rect = active->ImageViewRect(nullptr, true);
    if (active == m_lastViewport && scale == m_lastScale && rect == m_lastViewRect)
        return;
    m_lastViewport = active;
    m_lastScale = scale;
    m_lastViewRect = rect;
    const int mask = 1 << m_multi->ActiveIndex();
    if (m_localActive && m_localTool && (m_localTool->SupportedViewports() & mask))
        m_localTool->OnViewportDefferedUpdate();
    if (m_tool && (m_tool->SupportedViewports() & mask))
        m_tool->OnViewportDefferedUpdate();
    if (m_filter && (m_filter->SupportedViewports() & mask))
        m_filter->OnViewportDefferedUpdate();
    emit DefferedUpdate();
}

// ---- view change notices -------------------------------------------------------------------

void ImageWindowWidget::ImageZoomed(double zoom)
{
    UpdateScrolls();
    if (m_localActive && m_localTool && m_localTool->SupportedViewports())
        m_localTool->OnImageZoom(zoom);
    if (m_tool && m_tool->SupportedViewports())
        m_tool->OnImageZoom(zoom);
    if (m_filter && m_filter->SupportedViewports())
        m_filter->OnImageZoom(zoom);
}

void ImageWindowWidget::ViewportMoved(const DPoint& pivot)
{
    UpdateScrolls();
    if (m_localActive && m_localTool && m_localTool->SupportedViewports())
        m_localTool->OnViewportMove(pivot);
    if (m_tool && m_tool->SupportedViewports())
        m_tool->OnViewportMove(pivot);
    if (m_filter && m_filter->SupportedViewports())
        m_filter->OnViewportMove(pivot);
}

void ImageWindowWidget::ViewportSized(const ISize& size)
{
    UpdateScrolls();
    if (m_localActive && m_localTool && m_localTool->SupportedViewports())
        m_localTool->OnViewportSize(size);
    if (m_tool && m_tool->SupportedViewports())
        m_tool->OnViewportSize(size);
    if (m_filter && m_filter->SupportedViewports())
        m_filter->OnViewportSize(size);
    if (m_deferredState == 1) {
        if (m_deferredTimer)
            killTimer(m_deferredTimer);
        m_deferredTimer = startTimer(500);
        m_deferredInterval = 500;
        m_deferredState = 2;
    }
}

void ImageWindowWidget::NavigatorSized(const ISize& size)
{
    AbstractTool* tool = currentTool();
    if (tool && !supports(tool->SupportedViewports()))
        return;
    if (m_localActive && m_localTool)
        m_localTool->OnNavigatorSize(size);
    if (m_tool)
        m_tool->OnNavigatorSize(size);
    if (m_filter && supports(m_filter->SupportedViewports()))
        m_filter->OnNavigatorSize(size);
}

// ---- scroll bars -----------------------------------------------------------------------------

void ImageWindowWidget::UpdateScrolls()
{
    if (!m_multi || !m_layout)
        return;
    QScrollBar* h = m_layout->HorizontalScrollBar();
    QScrollBar* v = m_layout->VerticalScrollBar();
    if (!m_multi->BaseImageExist()) {
        const QSignalBlocker bh(h), bv(v);
        h->setRange(0, 0);
        v->setRange(0, 0);
        return;
    }
    const ISize s = m_multi->size();
    const Detail::SizeT<double> virt = m_multi->VirtImageSize();
    const DPt o = m_multi->Image2Viewport(DPt(0, 0), false);
    const ScrollBarSetup setup = ComputeScrollBars(s, virt, o, m_multi->ImageScale(), GPU::ViewTransform::UseOuterBounds);
    if (m_assistant)
        m_assistant->Update(true, true, true);
    const QSignalBlocker bh(h), bv(v);
    h->setRange(setup.x.minimum, setup.x.maximum);
    h->setValue(setup.x.value);
    h->setPageStep(setup.x.page);
    h->setSingleStep(setup.x.step);
    v->setRange(setup.y.minimum, setup.y.maximum);
    v->setValue(setup.y.value);
    v->setPageStep(setup.y.page);
    v->setSingleStep(setup.y.step);
}

ScrollBarSetup ComputeScrollBars(const ISize& view, const Detail::SizeT<double>& virt, const DPoint& origin,
                                 const DPoint& scale, bool outerBounds)
{
    ScrollBarSetup s;
    const int W = 100 * view.width, H = 100 * view.height;
    const int VW = int(roundHalfAway(100.0 * virt.width)), VH = int(roundHalfAway(100.0 * virt.height));
    const int marginX = outerBounds && W < VW ? W / 2 : 0;
    const int marginY = outerBounds && H < VH ? H / 2 : 0;
    s.x.minimum = -marginX;
    s.x.maximum = VW - W + marginX;
    s.x.value = int(roundHalfAway(-100.0 * origin.x));
    s.x.page = W;
    s.x.step = std::max(1, int(roundHalfAway(100.0 * scale.x)));
    s.y.minimum = -marginY;
    s.y.maximum = VH - H + marginY;
    s.y.value = int(roundHalfAway(-100.0 * origin.y));
    s.y.page = H;
    s.y.step = std::max(1, int(roundHalfAway(100.0 * scale.y)));
    return s;
}

void ImageWindowWidget::UpdateViewport()
{
    if (!m_multi || !m_multi->BaseImageExist())
        return;
    const ISize s = m_multi->size();
    const DPt scale = m_multi->ImageScale();
    const double cx = m_layout->HorizontalScrollBar()->value() / 100.0 + s.width / 2.0;
    const double cy = m_layout->VerticalScrollBar()->value() / 100.0 + s.height / 2.0;
    m_multi->SetImagePivot(DPt(cx / scale.x, cy / scale.y), true);
    if (!m_scrollDrag)
        restartDeferred(100);
}

// ---- schemes -----------------------------------------------------------------------------------

void ImageWindowWidget::SetSchemeTransparent(const SpecialScheme& scheme)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
            v->SetChessboard(scheme.first, scheme.second, scheme.size);
    m_multi->OnEffectSchemeChanged(1);
}

void ImageWindowWidget::SetSchemeProtect(const SpecialScheme& scheme)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
            v->Schemes().SetSchemeProtect(scheme);
    m_multi->OnEffectSchemeChanged(2);
}

void ImageWindowWidget::SetSchemeAnts(const SpecialScheme& scheme)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
            v->Schemes().SetSchemeAnts(scheme);
    m_multi->OnEffectSchemeChanged(4);
}

void ImageWindowWidget::SetSchemeMaskColor(const QColor& colour)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
            v->SetMaskColour(colour);
    m_multi->OnEffectSchemeChanged(3);
}

void ImageWindowWidget::SetBgrColor(const QColor& colour)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
            v->SetBackgroundColour(colour);
    m_multi->OnEffectSchemeChanged(0);
}

void ImageWindowWidget::GetSchemeTransparent(SpecialScheme& scheme) const
{
    if (GPU::FastViewport* master = MasterViewport())
        master->Schemes().GetSchemeTransparent(scheme);
}

void ImageWindowWidget::GetSchemeProtect(SpecialScheme& scheme) const
{
    if (GPU::FastViewport* master = MasterViewport())
        master->Schemes().GetSchemeProtect(scheme);
}

void ImageWindowWidget::GetSchemeAnts(SpecialScheme& scheme) const
{
    if (GPU::FastViewport* master = MasterViewport())
        master->Schemes().GetSchemeAnts(scheme);
}

QColor ImageWindowWidget::BgrColor() const
{
    return MasterViewport() ? MasterViewport()->BackgroundColour() : QColor(Qt::white);
}

QColor ImageWindowWidget::SchemeMaskColor() const
{
    return MasterViewport() ? MasterViewport()->MaskColour() : QColor(Qt::red);
}

// ---- split view ------------------------------------------------------------------------------------

void ImageWindowWidget::SetSplitMode(eSplitMode mode, eSplitDirection direction)
{
    if (m_localActive)
        return;
    if (mode == m_multi->SplitMode()) {
        m_layout->SetSplitDirection(direction);
        emit SplitDirectionChanged(direction);
        return;
    }
    m_layout->SetSplitMode(mode, direction);
    if (mode == SplitModeTabbed)
        update();
    if (m_tool)
        m_tool->OnSplitModeChanged(mode);
    if (m_filter)
        m_filter->OnSplitModeChanged(mode);
    emit SplitModeChanged(mode);
}

void ImageWindowWidget::SetSplitDirection(eSplitDirection direction)
{
    if (m_localActive)
        return;
    m_layout->SetSplitDirection(direction);
    emit SplitDirectionChanged(direction);
}

void ImageWindowWidget::SetSplitSwapped(bool swapped) { m_layout->SetSplitSwapped(swapped); }

void ImageWindowWidget::SetSplitTitles(eSplitIndex index, const QString& title)
{
    m_layout->SetSplitTitles(index, title);
}

void ImageWindowWidget::SetSplitTabbedIndex(eSplitIndex index, bool notify)
{
    if (m_layout->SplitTabbedIndex() == index)
        return;
    m_layout->SetSplitTabbedIndex(index, notify);
    if (m_multi->SplitMode() == SplitModeTabbed)
        onTabClicked(index, notify);
}

void ImageWindowWidget::onTabClicked(int index, bool notify)
{
    if (m_localActive) {
        m_layout->TabButton(m_layout->SplitTabbedIndex())->setChecked(true);
        return;
    }
    if (index == m_layout->SplitTabbedIndex())
        return;
    m_layout->OnTabClicked(eSplitIndex(index));
    if (!notify)
        return;
    const eSplitIndex now = eSplitIndex(index);
    if (m_tool && supports(m_tool->SupportedViewports()))
        m_tool->OnSplitTabbedIndexChanged(now);
    if (m_filter && supports(m_filter->SupportedViewports()))
        m_filter->OnSplitTabbedIndexChanged(now);
    emit SplitTabbedIndexChanged(index);
}

void ImageWindowWidget::OnMenuSplitDivider(QAction* action)
{
    if (action && m_layout->SplitterCanDrag())
        m_layout->SetDivideFactor(action->data().toDouble() / 100.0);
}

// ---- layout pieces ------------------------------------------------------------------------------------

QWidget* ImageWindowWidget::ProgressWidget() const { return m_layout->ProgressWidget(); }
QWidget* ImageWindowWidget::AddonWidget() const { return m_layout->AddonWidget(); }
QHBoxLayout* ImageWindowWidget::InfoBarLayout() const { return m_layout->InfoBarLayout(); }

void ImageWindowWidget::SetAddonWidget(QWidget* widget)
{
    if (widget != m_layout->AddonWidget())
        m_layout->SetAddonWidget(widget);
}

void ImageWindowWidget::SetProgressWidget(QWidget* widget, int delayMs)
{
    if (widget && widget == m_layout->ProgressWidget())
        return;
    m_layout->SetProgressWidget(widget);
    if (m_layout->ProgressWidget())
        QTimer::singleShot(delayMs, this, &ImageWindowWidget::ShowProgressWidget);
}

void ImageWindowWidget::ShowProgressWidget() { m_layout->ShowProgressWidget(); }

void ImageWindowWidget::Retranslate()
{
    m_layout->RetranslateTabs();
    if (m_assistant)
        m_assistant->RetranslateActions();
}

bool ImageWindowWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseTrackingChange:
        if (m_multi)
            m_multi->setMouseTracking(hasMouseTracking());
        return true;
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::Paint:
        if (!m_layout)
            break;
        m_layout->OnPaint(static_cast<QPaintEvent*>(event));
        return true;
    default:
        break;
    }
    return QFrame::event(event);
}

} // namespace DataView
} // namespace Nuvel
