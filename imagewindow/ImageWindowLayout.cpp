/*
 * Places the pieces of an image window by hand and carries out its split-mode changes. Public
 * calls first write the new mode, direction, swap or divide factor into the MultiViewport, and
 * setGeometry then reads them back, cuts strips off the window rectangle and gives what is left to
 * one viewport or to two with a splitter between them. That remaining rectangle is kept in m_area,
 * which splitter dragging and the progress widget use afterwards. Mode changes run with the
 * MultiViewport's signal propagation locked, and the emit calls come after the unlock, when
 * viewports and geometry already agree.
 */
#include "imagewindow/ImageWindowLayout.h"

#include "gpu/FastViewport.h"
#include "gpu/NativeWindowWidget.h"
#include "gui/NVLProgressBarStyle.h"
#include "gui/NuvelStyledPushBTab.h"
#include "imagewindow/Assistant.h"
#include "imagewindow/MultiViewport.h"
#include "style/StyleIcons.h"
#include "style/StyleManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataView {

namespace {

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3; a bare int cast would cut both
// towards zero.
int roundHalfAwayInt(double v) { return int(v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5)); }

// IRect has exclusive right and bottom edges here, so the conversion passes width and height;
// passing the corners to QRect, whose corners are inclusive, would make the result one pixel too
// large.
QRect qrect(const IRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// Sets a geometry given by inclusive corners.
void place(QWidget* w, int x1, int y1, int x2, int y2)
{
    // The null check lets setGeometry pass m_joint without asking first, as that piece exists only
    // with the Nuvel style.
    if (w)
        w->setGeometry(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

} // namespace

// ---- corner piece -------------------------------------------------------------

ScrollBarsJoint::ScrollBarsJoint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScrollBarsJoint"));
}

void ScrollBarsJoint::paintEvent(QPaintEvent*)
{
    // A skin image that can't be loaded gives a null pixmap, and the corner then stays unpainted.
    const QPixmap pixmap(Style::StyleManager::realName(QStringLiteral("skin/scrollbars-joint.png")));
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

// ---- construction -------------------------------------------------------------

ImageWindowLayout::ImageWindowLayout(QWidget* window, MultiViewport* multi)
    : QLayout(window), m_window(window), m_multi(multi), m_tabStyle(new NuvelStyledPushBTab)
{
    for (int i = 0; i < 2; ++i) {
        auto* tab = new QPushButton(window);
        tab->hide();
        tab->setAutoFillBackground(true);
        tab->setPalette(QApplication::palette());
        tab->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        tab->setFixedHeight(20);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setCheckable(true);
        // Both tabs have the window as parent, so auto-exclusivity makes checking one uncheck the
        // other.
        tab->setAutoExclusive(true);
        tab->setFlat(true);
        tab->setStyle(m_tabStyle.get());
        m_tabs[i] = tab;
    }
    // Tab 0 stands for the master and tab 1 for the slave throughout; the checked and bold tab has
    // to match the initial m_tabbedIndex, which is the master.
    m_tabs[0]->setChecked(true);
    setTabBold(0, true);
    // The titles are kept as untranslated source strings. shownTitle translates them at each use,
    // which is what lets RetranslateTabs follow a language change.
    m_titles[0] = QStringLiteral("After");
    m_titles[1] = QStringLiteral("Before");

    m_vScroll = new QScrollBar(Qt::Vertical, window);
    m_vScroll->setObjectName(QStringLiteral("VertScroll"));
    // Ignoring the size hint along the bar's length lets the bar take whatever length it is given;
    // only its thickness counts in the layout.
    m_vScroll->setSizePolicy(m_vScroll->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    Style::setNuvelShape(m_vScroll, "ScrollOver");
    m_hScroll = new QScrollBar(Qt::Horizontal, window);
    m_hScroll->setObjectName(QStringLiteral("HorzScroll"));
    m_hScroll->setSizePolicy(QSizePolicy::Ignored, m_hScroll->sizePolicy().verticalPolicy());
    Style::setNuvelShape(m_hScroll, "ScrollOver");

    m_infoBar = new QHBoxLayout;
    m_infoBar->setObjectName(QStringLiteral("InfoBarLayout"));
    m_infoBar->setSpacing(0);
    m_infoBar->setContentsMargins(0, 0, 0, 0);
    // This ties the info bar to the layout without making it an item: addItem does nothing and
    // count() is 0, so Qt never reaches the bar through the item interface. setGeometry and both
    // size methods must therefore handle it explicitly.
    addChildLayout(m_infoBar);
    m_infoBar->addWidget(m_hScroll, 0);

    if (NVLProgressBarStyle::usingNuvelStyle)
        m_joint = new ScrollBarsJoint(window);

    m_splitter = new QFrame(window);
    m_splitter->setObjectName(QStringLiteral("SplitterLine"));
    m_splitter->hide();
    m_splitter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_splitter->setFrameStyle(QFrame::VLine | QFrame::Plain);
}

ImageWindowLayout::~ImageWindowLayout()
{
    // A widget doesn't own the style set on it, and m_tabStyle is destroyed together with this
    // layout. The tabs belong to the window, so they are put back on the default style before
    // theirs goes away.
    for (QPushButton* tab : m_tabs)
        if (tab)
            tab->setStyle(nullptr);
}

int ImageWindowLayout::tabHeight() const
{
    // The height hint within the button's fixed height.
    const QPushButton* tab = m_tabs[0];
    // With the fixed height of 20 set in the constructor, both bounds are 20 and so is the result,
    // whatever the hint says.
    return qBound(tab->minimumHeight(), tab->sizeHint().height(), tab->maximumHeight());
}

void ImageWindowLayout::setTabBold(int index, bool bold)
{
    QPushButton* tab = m_tabs[index];
    QFont font = tab->font();
    const int weight = bold ? 75 : 50;
    // Setting a font makes the widget update itself, so an unchanged weight is left alone.
    if (font.weight() != weight) {
        font.setWeight(weight);
        tab->setFont(font);
    }
}

// ---- placing ----------------------------------------------------------------

SplitPlacement ImageWindowLayout::PlaceSplit(unsigned arrangement, const IRect& a, double share)
{
    // The splitter's width is taken off before the share is applied, so the two places and the
    // line fill the area exactly. For an area from 0 to 1003 and a share of 0.5, part is 1000 *
    // 0.5 = 500: the first place is 0 to 500, the splitter 500 to 503 and the second place 503 to
    // 1003. The combined size is 1000 along the split axis, as if the line weren't there.
    SplitPlacement p;
    if (arrangement < 2) {
        p.part = roundHalfAwayInt((a.right - kSplitterWidth - a.left) * share);
        const int split = a.left + p.part;
        p.first = IRect(a.left, a.top, split, a.bottom);
        p.splitter = IRect(split, a.top, split + kSplitterWidth, a.bottom);
        p.second = IRect(split + kSplitterWidth, a.top, a.right, a.bottom);
        p.combined = ISize(a.right - a.left - kSplitterWidth, a.bottom - a.top);
    } else {
        p.part = roundHalfAwayInt((a.bottom - kSplitterWidth - a.top) * share);
        const int split = a.top + p.part;
        p.first = IRect(a.left, a.top, a.right, split);
        p.splitter = IRect(a.left, split, a.right, split + kSplitterWidth);
        p.second = IRect(a.left, split + kSplitterWidth, a.right, a.bottom);
        p.combined = ISize(a.right - a.left, a.bottom - a.top - kSplitterWidth);
    }
    return p;
}

double ImageWindowLayout::ClampDivide(double f) { return std::min(0.9, std::max(0.1, f)); }

double ImageWindowLayout::CalcDivide(unsigned arrangement, const IRect& area, const IPoint& grab, const IPoint& p)
{
    // Subtracting the grab offset gives the line's near edge instead of the pointer position. With
    // the area starting at 0 and 1003 wide, a grab of 1 and the pointer at 301, v is 300 / 1000 =
    // 0.3.
    double v;
    if (arrangement < 2)
        v = double(p.x - area.left - grab.x) / (area.width() - kSplitterWidth);
    else
        v = double(p.y - area.top - grab.y) / (area.height() - kSplitterWidth);
    v = ClampDivide(v);
    // v is the share of the first place, but the divide factor is the master's. The master is
    // first in arrangements 1 and 3, so 0.3 stays 0.3 there and becomes 0.7 in 0 and 2. The clamp
    // range is symmetric, so the flipped value stays within it.
    return arrangement == 1 || arrangement == 3 ? v : 1.0 - v;
}

void ImageWindowLayout::placeViewport(GPU::FastViewport* v, const IRect& r)
{
    if (v && v->geometry() != qrect(r))
        v->setGeometry(qrect(r));
}

void ImageWindowLayout::setGeometry(const QRect& r)
{
    // An invalid rectangle is dropped before the base class stores it, so geometry(), m_area and
    // the placed pieces keep their last values.
    if (!r.isValid())
        return;
    QLayout::setGeometry(r);
    // R and B are exclusive edges, unlike QRect::right() and bottom(). The place() calls below
    // take inclusive corners, hence their many "- 1" terms.
    int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    // Reset on each pass so that the line set in the tabbed mode doesn't survive a change to
    // another mode; OnPaint draws nothing for a null line.
    m_topLine = QLine();
    const eSplitMode mode = m_multi->SplitMode();
    const bool own = NVLProgressBarStyle::usingNuvelStyle;

    if (mode == SplitModeTabbed) {
        const int h = tabHeight();
        const int mid = L + (R - L) / 2;
        // The tabs follow the order of the split views: the slave's tab is on the left unless the
        // sides are swapped.
        QPushButton* first = m_multi->SplitSwapped() ? m_tabs[0] : m_tabs[1];
        QPushButton* second = first == m_tabs[0] ? m_tabs[1] : m_tabs[0];
        place(first, L, T + 1, mid - 1, T + h);
        place(second, mid, T + 1, R - 1, T + h);
        // The line takes row T and the tabs the h rows below it. With T = 0 and h = 20, the line
        // is on row 0, the tabs cover rows 1 to 20 and the rest starts at 21.
        m_topLine = QLine(L, T, R - 1, T);
        T += h + 1;
    }
    if (m_addon) {
        const int h = m_addon->sizeHint().height();
        place(m_addon, L, B - h, R - 1, B - 1);
        B -= h;
    }
    // With the Nuvel style, a one-pixel margin is left free on all four sides of the scroll bars
    // and the view.
    if (own) {
        ++L;
        ++T;
        --R;
        --B;
    }
    const int ih = m_infoBar->sizeHint().height();
    const int vw = m_vScroll->sizeHint().width();
    // The vertical bar stops above the info bar, and the joint fills the vw by ih corner where the
    // two strips meet. R and B are reduced only after the pieces that depend on their old values
    // are placed.
    place(m_vScroll, R - vw, T, R - 1, B - ih - 1);
    place(m_joint, R - vw, B - ih, R - 1, B - 1);
    R -= vw;
    m_infoBar->setGeometry(QRect(QPoint(L, B - ih), QPoint(R - 1, B - 1)));
    B -= ih;

    IRect W(L, T, R, B);
    if (m_assistant)
        m_assistant->SetRulersGeometry(W);
    if (own) {
        W.right -= 1;
        W.bottom -= 1;
    }
    // This is the reference rectangle for CalcDivide and RefreshProgressPosition, so both work
    // with the state of the last layout pass.
    m_area = W;

    GPU::FastViewport* master = m_multi->Viewport(SplitIndexMaster);
    GPU::FastViewport* slave = m_multi->Viewport(SplitIndexSlave);
    if ((mode == SplitModeSplit || mode == SplitModeSideBySide) && master && slave) {
        const unsigned arr = Arrangement(m_multi->SplitDirection(), m_multi->SplitSwapped());
        // Without swapping, the slave takes the left or top place; this must agree with CalcDivide
        // and UpdateTitlesAligment, which rely on the same rule.
        const eSplitIndex firstIndex = (arr == 0 || arr == 2) ? SplitIndexSlave : SplitIndexMaster;
        // The factor is the master's share, while PlaceSplit wants the first place's share. With a
        // factor of 0.3 and the slave first, s is 0.7. Side by side uses equal halves and leaves
        // the stored factor untouched.
        const double f = mode == SplitModeSplit ? m_multi->DivideFactor() : 0.5;
        const double s = firstIndex == SplitIndexSlave ? 1.0 - f : f;
        const SplitPlacement p = PlaceSplit(arr, W, s);
        GPU::FastViewport* firstV = m_multi->Viewport(firstIndex);
        const eSplitIndex secondIndex = firstIndex == SplitIndexSlave ? SplitIndexMaster : SplitIndexSlave;
        GPU::FastViewport* secondV = m_multi->Viewport(secondIndex);
        m_first = firstV;
        const int present = arr < 2 ? firstV->width() : firstV->height();
        auto put = [&](eSplitIndex index, GPU::FastViewport* v, const IRect& rect) {
            // The pivot is refreshed with the size the viewport is about to get, so this has to
            // come before placeViewport changes the geometry.
            if (mode == SplitModeSplit)
                m_multi->RefreshFutureUnitPivot(index, rect.size(),
                                                m_multi->vmrect(index, rect.size(), p.combined));
            placeViewport(v, rect);
        };
        // The order keeps the views from overlapping while the divider moves. If the first view
        // grows, the second gives up its room first; otherwise the first one shrinks before the
        // second takes the space.
        if (p.part > present) {
            put(secondIndex, secondV, p.second);
            put(firstIndex, firstV, p.first);
        } else {
            put(firstIndex, firstV, p.first);
            put(secondIndex, secondV, p.second);
        }
        m_splitter->setGeometry(qrect(p.splitter));
    } else {
        GPU::FastViewport* active = m_multi->ActiveViewport();
        // The hidden viewport gets the same rectangle as the active one, because OnTabClicked only
        // switches visibility and doesn't run the layout again.
        if (mode == SplitModeTabbed)
            for (int i = 0; i < 2; ++i)
                if (m_multi->Viewport(eSplitIndex(i)) && m_multi->Viewport(eSplitIndex(i)) != active)
                    placeViewport(m_multi->Viewport(eSplitIndex(i)), W);
        placeViewport(active, W);
        m_first = active;
    }
}

QSize ImageWindowLayout::sizeHint() const
{
    const bool tabbed = m_multi->SplitMode() == SplitModeTabbed;
    int w = m_vScroll->sizeHint().width() + (tabbed ? 2 * m_tabs[0]->sizeHint().width() : 0) + 131;
    int h = m_infoBar->sizeHint().height() + (tabbed ? tabHeight() + 1 : 0) +
            (m_addon ? m_addon->sizeHint().height() : 0) + 131;
    // The rulers take room from both the width and the height, so their size is added to each when
    // they are enabled.
    if (m_assistant && m_assistant->IsRulersEnabled()) {
        w += m_assistant->RulerSize();
        h += m_assistant->RulerSize();
    }
    return QSize(w, h);
}

QSize ImageWindowLayout::minimumSize() const
{
    const bool tabbed = m_multi->SplitMode() == SplitModeTabbed;
    int w = m_vScroll->minimumSizeHint().width() + (tabbed ? 2 * m_tabs[0]->minimumSizeHint().width() : 0) + 131;
    int h = m_infoBar->minimumSize().height() + (tabbed ? m_tabs[0]->minimumSizeHint().height() + 1 : 0) +
            (m_addon ? m_addon->minimumSizeHint().height() : 0) + 131;
    if (m_assistant && m_assistant->IsRulersEnabled()) {
        w += m_assistant->RulerSize();
        h += m_assistant->RulerSize();
    }
    return QSize(w, h);
}

void ImageWindowLayout::RefreshGeometry()
{
    // Runs the placement at once with the rectangle already stored, since a changed mode or factor
    // leaves that rectangle as it was. Before a first valid geometry there is nothing to repeat,
    // and Qt is asked to activate the layout instead.
    if (geometry().isValid())
        setGeometry(geometry());
    else
        activate();
}

void ImageWindowLayout::OnPaint(QPaintEvent* event)
{
    QPainter painter(m_window);
    painter.setClipRegion(event->region());
    painter.fillRect(m_window->rect(), m_window->palette().brush(QPalette::Window));
    if (!m_topLine.isNull()) {
        painter.setPen(QApplication::palette().color(QPalette::Window));
        painter.drawLine(m_topLine);
    }
}

// ---- splitter -----------------------------------------------------------------

bool ImageWindowLayout::SplitterCanDrag() const { return m_multi->SplitMode() == SplitModeSplit; }

void ImageWindowLayout::StartDragSplitter(const IPoint& p)
{
    m_dragging = true;
    // The grab point is the offset within the splitter line; CalcDivide subtracts it, so the line
    // doesn't jump to the pointer when a drag starts.
    m_grab = p;
}

double ImageWindowLayout::CalcDivide(const IPoint& p) const { return CalcDivide(m_arrangement, m_area, m_grab, p); }

void ImageWindowLayout::DragSplitter(const IPoint& p)
{
    m_lastDrag = p;
    SetDivideFactor(CalcDivide(p));
}

void ImageWindowLayout::StopDragSplitter(const IPoint& p)
{
    m_dragging = false;
    SetDivideFactor(CalcDivide(p));
}

void ImageWindowLayout::SetDivideFactor(double factor)
{
    const double f = ClampDivide(factor);
    // Differences up to 1e-6 count as no change, which spares a relayout and a viewport sync on
    // drag events that leave the clamped factor as it was, such as those beyond 0.1 or 0.9.
    if (std::fabs(f - m_multi->DivideFactor()) <= 1e-6)
        return;
    m_multi->SetDivideFactor(f);
    // In other modes, or with a hidden window, the factor is only stored; a later layout pass in
    // the split mode picks it up.
    if (m_multi->SplitMode() == SplitModeSplit && m_window->isVisible()) {
        RefreshGeometry();
        m_multi->OnSyncSyncViewportsManual();
    }
}

// ---- tabs ---------------------------------------------------------------------

void ImageWindowLayout::OnTabClicked(eSplitIndex index)
{
    m_multi->LockSignalPropagation();
    const eSplitIndex old = m_tabbedIndex;
    // Bold is taken off the old tab before it is put on the new one, so a click on the current tab
    // leaves it bold.
    setTabBold(old == SplitIndexSlave ? 1 : 0, false);
    setTabBold(index == SplitIndexSlave ? 1 : 0, true);
    m_tabbedIndex = index;
    m_multi->SetActiveIndex(index);
    m_multi->DefferedSyncViewports(old, index);
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
            v->setVisible(i == index);
    m_multi->RefreshDefferedImageTransform();
    m_multi->UnlockSignalPropagation();
    // Emitted only after the unlock, when the active index and the visible viewport already match
    // the clicked tab.
    m_multi->emitSetBaseImage();
}

void ImageWindowLayout::SetSplitTabbedIndex(eSplitIndex index, bool)
{
    // Outside the tabbed mode the choice is only remembered, and SetSplitMode uses it on the next
    // switch to tabs. In the tabbed mode just the button's check changes here; m_tabbedIndex and
    // the viewports are moved by OnTabClicked.
    if (m_multi->SplitMode() != SplitModeTabbed) {
        setTabBold(m_tabbedIndex == SplitIndexSlave ? 1 : 0, false);
        setTabBold(index == SplitIndexSlave ? 1 : 0, true);
        m_tabbedIndex = index;
    }
    m_tabs[index == SplitIndexSlave ? 1 : 0]->setChecked(true);
}

void ImageWindowLayout::SetVisibleTabs(bool visible)
{
    for (QPushButton* tab : m_tabs)
        if (tab->isHidden() == visible)
            tab->setVisible(visible);
}

void ImageWindowLayout::RetranslateTabs()
{
    for (int i = 0; i < 2; ++i) {
        if (m_titles[i].isEmpty())
            continue;
        m_tabs[i]->setText(shownTitle(i));
        if (IsNeedTitles())
            if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
                v->SetTitle(shownTitle(i));
    }
}

// ---- split mode -----------------------------------------------------------------

void ImageWindowLayout::SetSplitMode(eSplitMode mode, eSplitDirection direction)
{
    m_multi->LockSignalPropagation();
    // The old mode has to be read before it is overwritten. The new one is stored this early
    // because the layout and title methods called below ask the MultiViewport for it.
    const eSplitMode old = m_multi->SplitMode();
    m_multi->SetSplitMode(mode);
    m_multi->SetSplitDirection(direction);
    if (old == SplitModeSplit && mode != SplitModeSplit)
        m_multi->ResetUnitPivot();
    // The index shown until now: the current tab if the tabs were in use, otherwise the master.
    // SetSlaveScreen syncs the views starting from it.
    const eSplitIndex oldIndex = old == SplitModeTabbed ? m_tabbedIndex : SplitIndexMaster;
    if (mode == SplitModeTabbed) {
        SetSlaveScreen(mode, m_tabbedIndex, oldIndex);
        SetVisibleTabs(true);
        SetSplitTitled(false);
        if (m_splitter->isVisible())
            m_splitter->hide();
    } else if (mode == SplitModeSplit || mode == SplitModeSideBySide) {
        SetSlaveScreen(mode, m_multi->ActiveIndex(), oldIndex);
        QPalette pal = m_splitter->palette();
        pal.setColor(QPalette::WindowText, mode == SplitModeSplit ? QColor(Qt::lightGray) : QColor(Qt::darkGray));
        m_splitter->setPalette(pal);
        m_splitter->show();
        SetSplitTitled(true);
        SetVisibleTabs(false);
    } else {
        SetSlaveScreen(SplitModeSingle, SplitIndexMaster, oldIndex);
        SetVisibleTabs(false);
        SetSplitTitled(false);
        if (m_splitter->isVisible())
            m_splitter->hide();
    }
    m_multi->RefreshDefferedImageTransform();
    if (m_assistant)
        m_assistant->SetSplitMode(mode);
    m_multi->UnlockSignalPropagation();
    m_multi->emitSetBaseImage();
    m_multi->emitViewportMoved();
}

void ImageWindowLayout::SetSlaveScreen(eSplitMode mode, eSplitIndex newIndex, eSplitIndex oldIndex)
{
    if (mode == SplitModeSingle) {
        m_multi->SetActiveIndex(newIndex);
        if (newIndex != oldIndex)
            m_multi->DefferedSyncViewports(oldIndex, newIndex);
        for (int i = 0; i < 2; ++i) {
            GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i));
            if (!v)
                continue;
            // The flag is set before setVisible so that it is already in force when the slave is
            // hidden.
            v->SetDestroyContextOnHide(true);
            v->setVisible(i == newIndex);
        }
        RefreshGeometry();
        return;
    }
    // The slave is created on the first change to a mode that needs it, so in a window that has
    // stayed single its pointer is null, and code that can run then checks for that. Past this
    // block the slave is used without a check.
    if (!m_multi->Viewport(SplitIndexSlave)) {
        GPU::FastViewport* master = m_multi->Viewport(SplitIndexMaster);
        auto* slave = new GPU::FastViewport(m_window);
        slave->setObjectName(QStringLiteral("ImageWindowSlaveViewport"));
        slave->setVisible(newIndex == SplitIndexSlave);
        if (master) {
            slave->setMouseTracking(master->hasMouseTracking());
            slave->SetBackgroundColour(master->BackgroundColour());
        }
        m_multi->SetViewport(SplitIndexSlave, slave);
        // A new child widget is stacked on top of its siblings and would cover a progress holder
        // that is showing.
        if (m_holder && m_holder->isVisible())
            m_holder->raise();
    }
    m_multi->SetActiveIndex(newIndex);
    if (mode == SplitModeTabbed) {
        if (newIndex != oldIndex)
            m_multi->DefferedSyncViewports(oldIndex, newIndex);
        for (int i = 0; i < 2; ++i) {
            GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i));
            if (i == newIndex) {
                v->SetDestroyContextOnHide(false);
                v->show();
            } else {
                // The hide runs with the flag on, and the flag is switched off again afterwards,
                // so later tab switches hide viewports with it off.
                v->SetDestroyContextOnHide(true);
                v->hide();
                v->RefreshContextCliping(true);
                v->SetDestroyContextOnHide(false);
            }
        }
        RefreshGeometry();
        return;
    }
    // The return value isn't needed, as RefreshGeometry runs at the end anyway; the call brings
    // the splitter's cursor, its frame and m_arrangement up to date.
    UpdateViewportsAligment();
    if (mode == SplitModeSideBySide) {
        m_multi->DefferedSyncViewports(oldIndex, SplitIndexNone);
    } else {
        const int special = m_multi->SplitDirection() == SplitLeftRight ? 1 : -1;
        for (int i = 0; i < 2; ++i)
            m_multi->Viewport(eSplitIndex(i))->View().SetSpecialPivot(special);
        m_multi->SetUnitPivot(oldIndex);
    }
    for (int i = 0; i < 2; ++i) {
        GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i));
        // The tabbed mode leaves the flag off on both viewports, and the one that isn't the
        // current tab is already hidden. It is shown briefly so that the hide that follows is a
        // real one, made with the flag on.
        if (!v->DestroyContextOnHide() && i != m_tabbedIndex) {
            v->show();
            v->SetDestroyContextOnHide(true);
            v->hide();
        }
    }
    for (int i = 0; i < 2; ++i) {
        GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i));
        v->RefreshContextCliping(true);
        v->SetDestroyContextOnHide(true);
        v->show();
    }
    RefreshGeometry();
}

void ImageWindowLayout::SetSplitDirection(eSplitDirection direction)
{
    if (direction == m_multi->SplitDirection())
        return;
    // Stored even when the mode shows only one view, so that the next split uses it.
    m_multi->SetSplitDirection(direction);
    const eSplitMode mode = m_multi->SplitMode();
    if (mode == SplitModeSingle || mode == SplitModeTabbed)
        return;
    if (mode == SplitModeSplit)
        for (int i = 0; i < 2; ++i)
            if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
                v->View().SetSpecialPivot(direction == SplitLeftRight ? 1 : -1);
    m_multi->LockSignalPropagation();
    const bool changed = UpdateViewportsAligment();
    UpdateTitlesAligment();
    if (changed)
        RefreshGeometry();
    m_multi->UnlockSignalPropagation();
    if (m_assistant)
        m_assistant->Update(true, mode == SplitModeSplit, mode == SplitModeSplit);
    m_multi->emitViewportMoved();
    m_multi->EmitDefferedUpdate(false);
}

void ImageWindowLayout::SetSplitSwapped(bool swapped)
{
    if (swapped == m_multi->SplitSwapped())
        return;
    m_multi->SetSplitSwapped(swapped);
    const eSplitMode mode = m_multi->SplitMode();
    if (mode == SplitModeSingle)
        return;
    if (mode == SplitModeTabbed) {
        if (m_window->isVisible()) {
            m_multi->LockSignalPropagation();
            RefreshGeometry();
            m_multi->UnlockSignalPropagation();
        }
        return;
    }
    m_multi->LockSignalPropagation();
    if (mode == SplitModeSplit)
        m_multi->SetDivideFactor(1.0 - m_multi->DivideFactor());
    const bool changed = UpdateViewportsAligment();
    UpdateTitlesAligment();
    if (changed)
        RefreshGeometry();
    if (mode == SplitModeSplit)
        m_multi->RefreshDefferedImageTransform();
    m_multi->UnlockSignalPropagation();
    if (m_assistant)
        m_assistant->Update(true, mode == SplitModeSplit, mode == SplitModeSplit);
    m_multi->emitViewportMoved();
    m_multi->EmitDefferedUpdate(false);
}

bool ImageWindowLayout::UpdateViewportsAligment()
{
    const eSplitDirection direction = m_multi->SplitDirection();
    if (m_multi->SplitMode() == SplitModeSplit)
        m_splitter->setCursor(direction == SplitLeftRight ? Qt::SplitHCursor : Qt::SplitVCursor);
    else
        m_splitter->setCursor(Qt::ArrowCursor);
    m_splitter->setFrameStyle((direction == SplitLeftRight ? QFrame::VLine : QFrame::HLine) | QFrame::Plain);
    const unsigned arr = Arrangement(direction, m_multi->SplitSwapped());
    const bool changed = arr != m_arrangement;
    m_arrangement = arr;
    // m_arrangement is updated even for a hidden window, since splitter dragging reads it; only
    // the request for a relayout depends on visibility.
    return changed && m_window->isVisible();
}

// ---- titles -------------------------------------------------------------------

bool ImageWindowLayout::IsNeedTitles() const { return m_titled && m_multi->SplitMode() > SplitModeTabbed; }

void ImageWindowLayout::SetSplitTitles(eSplitIndex index, const QString& title)
{
    const int i = index == SplitIndexSlave ? 1 : 0;
    if (m_titles[i] == title)
        return;
    m_titles[i] = title;
    m_tabs[i]->setText(shownTitle(i));
    if (IsNeedTitles())
        if (GPU::FastViewport* v = m_multi->Viewport(index))
            v->SetTitle(shownTitle(i));
}

QString ImageWindowLayout::shownTitle(int i) const
{
    return m_titles[i].isEmpty() ? QString()
                                 : QCoreApplication::translate("ImageWindow", m_titles[i].toUtf8().constData());
}

void ImageWindowLayout::SetSplitTitled(bool titled)
{
    m_titled = titled;
    // The viewports show the titles only in the two split modes.
    const bool shown = IsNeedTitles();
    // An empty title is set when titles aren't wanted, which clears what an earlier split mode
    // left on the viewports.
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i)))
            v->SetTitle(shown ? shownTitle(i) : QString());
    UpdateTitlesAligment();
}

void ImageWindowLayout::UpdateTitlesAligment()
{
    if (!IsNeedTitles())
        return;
    // Each title goes to the outer corner of its view: the bottom corners
    // side by side, the left corners one above the other.
    const eSplitDirection direction = m_multi->SplitDirection();
    const unsigned arr = Arrangement(direction, m_multi->SplitSwapped());
    const eSplitIndex firstIndex = (arr == 0 || arr == 2) ? SplitIndexSlave : SplitIndexMaster;
    for (int i = 0; i < 2; ++i) {
        GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i));
        if (!v)
            continue;
        const bool first = eSplitIndex(i) == firstIndex;
        int alignment;
        if (direction == SplitLeftRight)
            alignment = (first ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom;
        else
            alignment = Qt::AlignLeft | (first ? Qt::AlignTop : Qt::AlignBottom);
        // The current scheme is read first and only its alignment replaced, so its other settings
        // are kept.
        TitleScheme scheme;
        v->Schemes().GetTitleScheme(scheme);
        if (scheme.alignment == alignment) {
            v->Schemes().AlignTitleDecoration();
        } else {
            scheme.alignment = alignment;
            v->Schemes().SetTitleScheme(scheme);
        }
    }
}

// ---- progress and addon -------------------------------------------------------------

void ImageWindowLayout::SetProgressWidget(QWidget* w)
{
    if (!m_holder) {
        m_holder = new NativeWindowWidget(m_window);
        m_holder->setSizePolicy(QSizePolicy::Expanding, m_holder->sizePolicy().verticalPolicy());
    }
    // The holder is kept for reuse; it is hidden and emptied before new content is checked, so a
    // refused widget leaves it empty.
    m_holder->hide();
    m_holder->dropStuff();
    if (w) {
        w->hide();
        w->setAutoFillBackground(true);
        w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (m_progress && m_progress != w)
            m_progress->hide();
        m_progress = w;
        // The holder takes over the widget, so one that is still managed by a layout is refused
        // and m_progress becomes null. This test covers a layout that belongs to another widget,
        // the next one a widget that is an item in its parent's layout.
        if (w->layout() && w->layout()->parentWidget() != w) {
            qCritical("ProgressWidget has parent layout\n");
            m_progress = nullptr;
            return;
        }
        if (w->parentWidget() && w->parentWidget()->layout() && w->parentWidget()->layout()->indexOf(w) >= 0) {
            qCritical("ProgressWidget has parent layout\n");
            m_progress = nullptr;
            return;
        }
        m_holder->setStuff(w);
    } else if (m_progress) {
        m_progress->hide();
        m_progress = nullptr;
    }
}

void ImageWindowLayout::ShowProgressWidget()
{
    if (!m_progress || !m_holder)
        return;
    if (m_holder->isVisible() && m_progress->isVisible())
        return;
    // Positioned before it is shown, so the holder doesn't appear at an outdated place first.
    RefreshProgressPosition();
    m_holder->show();
    m_progress->show();
}

bool ImageWindowLayout::RefreshProgressPosition()
{
    // m_first is null until setGeometry has placed a viewport, and without that m_area holds no
    // usable rectangle.
    if (!m_holder || !m_first || !m_holder->parentWidget())
        return false;
    QPoint origin(m_area.left, m_area.top);
    // m_area is in window coordinates, so with another parent the origin is converted by way of
    // global coordinates.
    if (m_holder->parentWidget() != m_window)
        origin = m_holder->parentWidget()->mapFromGlobal(m_window->mapToGlobal(origin));
    // The strip spans the view's width and is at least 24 pixels high: a hint of 18 gives 24, a
    // hint of 40 stays 40.
    const QRect g(origin, QSize(m_area.width(), std::max(24, m_holder->sizeHint().height())));
    if (g == m_holder->geometry())
        return false;
    m_holder->setGeometry(g);
    return true;
}

void ImageWindowLayout::SetAddonWidget(QWidget* w)
{
    // The previous addon is only hidden, not deleted; it stays with its parent.
    if (m_addon)
        m_addon->hide();
    m_addon = w;
    if (w) {
        if (w->parentWidget() != m_window)
            w->setParent(m_window);
        // Changing a widget's parent hides it, so it has to be shown explicitly afterwards.
        w->show();
    }
    // Only marks the cached layout data as outdated; the addon gets its strip, and the view its
    // new height, on the next setGeometry.
    invalidate();
}

} // namespace DataView
} // namespace Nuvel
