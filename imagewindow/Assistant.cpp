/*
 * Lays out the rulers and turns grid and guide settings into line decorations on the window's two
 * viewports. The constructor builds the decorations with empty line sets and connects them; later
 * redraws replace the lines, colours and styles under the same line numbers. Setters store a value
 * and then redraw what they affect, mostly through Update, whereas the scheme setters in the
 * header store without redrawing. Line positions are in viewport pixels, so a change of zoom or
 * scroll needs a new redraw.
 */
#include "imagewindow/Assistant.h"

#include "imagewindow/Rulers.h"

#include <QWidget>

#include <cmath>

namespace Nuvel {
namespace DataView {

typedef GPU::Decoration::Point LinePoint;

// At 72 dpi and zoom 2 an inch is 144 viewport pixels.
double GetZoom(double zoom, int units, double dpi, double extent)
{
    switch (units) {
    case RulerUnits::Pixels:
        return zoom;
    case RulerUnits::Inches:
        return dpi * zoom;
    case RulerUnits::Centimeters:
        return dpi / 2.54 * zoom;
    case RulerUnits::Millimeters:
        return dpi / 25.4 * zoom;
    case RulerUnits::Points:
        return dpi / 72.0 * zoom;
    case RulerUnits::Picas:
        return dpi / 6.0 * zoom;
    case RulerUnits::Percent:
        // The extent is measured on screen and so contains the zoom already: 800 pixels give 8 per
        // percent. The fallback of 1.0 keeps the result from being zero for an empty image.
        return std::fabs(extent) <= double(1e-6f) ? 1.0 : extent * 0.01;
    default:
        return 1.0;
    }
}

int SetSubdivisions(double spacing, double minSpacing, int n)
{
    // The comparison is strict. With spacing 40, minSpacing 5 and n 10 the parts would be 4
    // pixels, so the loop goes on to 5, which divides 10 and leaves 8 pixels. For n below 1 the
    // loop does not run and the result is 1.
    if (n >= 1 && spacing / n > minSpacing)
        return n;
    for (int d = n / 2; d >= 2; --d)
        if (n % d == 0 && spacing / d > minSpacing)
            return d;
    return 1;
}

Assistant::Assistant(ImageWindow* window)
    : m_window(window)
{
    QWidget* parent = window ? window->WindowWidget() : nullptr;
    m_vRuler = new Ruler(Qt::Vertical, this, parent);
    m_hRuler = new Ruler(Qt::Horizontal, this, parent);
    m_corner = new CornerWidget(this, parent);
    m_vRuler->SetImageWindow(window);
    m_hRuler->SetImageWindow(window);
    m_corner->SetImageWindow(window);
    // Rulers and corner start hidden; SetRulersGeometry shows them once they have a place.
    m_vRuler->hide();
    m_hRuler->hide();
    m_corner->hide();

    for (int i = 0; i < 2; ++i) {
        // Line set 1 holds the major lines and set 2 the fainter minor ones. RedrawGrid addresses
        // them by these numbers, so the two places must agree.
        m_grid[i].BeginConstruct(DrawEffectOverlay, 1.0f, true, GPU::Decoration::PriorityGuides);
        m_grid[i].SetOpacity(0.8f);
        m_grid[i].DrawLines(nullptr, 0, true, 1);
        m_grid[i].SetOpacity(0.4f);
        m_grid[i].DrawLines(nullptr, 0, true, 2);
        m_grid[i].EndConstruct();
        m_guide[i].BeginConstruct(DrawEffectOverlay, 1.0f, true, GPU::Decoration::PriorityGuides);
        m_guide[i].DrawLines(nullptr, 0, true, 1);
        m_guide[i].EndConstruct();
    }
    m_highlight.BeginConstruct(DrawEffectOverlay, 1.0f, false, GPU::Decoration::PriorityGuides);
    m_highlight.DrawLines(nullptr, 0, true, 1);
    m_highlight.EndConstruct();

    if (ViewSurface* master = viewport(SplitIndexMaster)) {
        master->ConnectDecoration(&m_grid[0]);
        master->ConnectDecoration(&m_guide[0]);
        master->ConnectDecoration(&m_highlight);
    }
    // The slave viewport may not exist yet; the flag lets SetSplitMode connect it later, and just
    // once.
    if (ViewSurface* slave = viewport(SplitIndexSlave)) {
        slave->ConnectDecoration(&m_grid[1]);
        slave->ConnectDecoration(&m_guide[1]);
        m_slaveConnected = true;
    }
}

Assistant::~Assistant()
{
    // The decorations are members and die with this object, so they have to leave the viewports
    // first.
    if (ViewSurface* master = viewport(SplitIndexMaster)) {
        for (GPU::Decoration* d : {&m_highlight, &m_grid[0], &m_guide[0]})
            if (master->IsDecorationConnected(d))
                master->DisconnectDecoration(d);
    }
    if (m_slaveConnected)
        if (ViewSurface* slave = viewport(SplitIndexSlave))
            for (GPU::Decoration* d : {&m_grid[1], &m_guide[1]})
                if (slave->IsDecorationConnected(d))
                    slave->DisconnectDecoration(d);
}

ViewSurface* Assistant::viewport(eSplitIndex index) const
{
    return m_window ? m_window->Viewport(index) : nullptr;
}

// ---- rulers

void Assistant::SetRulersEnabled(bool on)
{
    if (on == m_rulersEnabled)
        return;
    m_rulersEnabled = on;
    // Visibility is not touched here: the widgets are shown or hidden when SetRulersGeometry is
    // next called.
    if (m_window)
        m_window->InvalidateLayout();
}

void Assistant::SetRulersGeometry(Detail::RectT<int>& area)
{
    if (!m_rulersEnabled) {
        m_vRuler->hide();
        m_hRuler->hide();
        m_corner->hide();
        return;
    }
    // QRect(QPoint, QPoint) takes both corners inclusive.
    m_corner->setGeometry(QRect(QPoint(area.left, area.top), QPoint(area.left + 11, area.top + 11)));
    m_hRuler->setGeometry(QRect(QPoint(13, area.top), QPoint(area.right - 2, area.top + 12)));
    area.top += 13;
    // The top has already moved down by 13 here, so this starts one pixel above the remaining
    // area.
    m_vRuler->setGeometry(QRect(QPoint(area.left, area.top - 1), QPoint(area.left + 12, area.bottom - 2)));
    area.left += 13;
    m_corner->show();
    m_hRuler->show();
    m_vRuler->show();
    Update(true, true, true);
}

void Assistant::SetRulersDPI(const DPt& dpi)
{
    m_dpi = dpi;
    Update(true, false, false);
}

void Assistant::SetRulersUnits(int units)
{
    m_rulersScheme.units = units;
    Update(true, false, false);
}

void Assistant::SetOrigin(const IPt& origin)
{
    m_origin = origin;
    // Guides hold plain image positions that do not depend on the origin, so they need no redraw.
    Update(true, true, false);
}

void Assistant::SetMouse(const IPt& global)
{
    m_hRuler->SetMouse(global);
    m_vRuler->SetMouse(global);
}

void Assistant::RetranslateActions()
{
    m_hRuler->RetranslateActions();
    m_vRuler->RetranslateActions();
}

// ---- grid

void Assistant::SetGridEnabled(bool on)
{
    if (on == m_gridEnabled)
        return;
    m_gridEnabled = on;
    RedrawGrid(SplitIndexMaster);
    RedrawGrid(SplitIndexSlave);
}

void Assistant::SetSlicesEnabled(bool on)
{
    if (on == m_slicesEnabled)
        return;
    m_slicesEnabled = on;
    RedrawGrid(SplitIndexMaster);
    RedrawGrid(SplitIndexSlave);
}

namespace {

// The lines of one axis of the grid, as point pairs in viewport pixels.
// lo, hi: the image's on-screen extent along the axis; bound: where the
// lines stop; across1, across2: the ends of each line on the other axis.
void gridAxis(bool vertical, double p, double step, double origin, double zoom, double lo, double hi, double bound,
              double across1, double across2, int subdivisions, std::vector<LinePoint>& majors,
              std::vector<LinePoint>& minors)
{
    auto add = [vertical](std::vector<LinePoint>& list, double at, double a1, double a2) {
        if (vertical) {
            list.push_back(LinePoint(at, a1));
            list.push_back(LinePoint(at, a2));
        } else {
            list.push_back(LinePoint(a1, at));
            list.push_back(LinePoint(a2, at));
        }
    };
    const double off = origin * zoom;
    const double base = lo + off;
    double spacing = p * step;
    // Written as a negated test so that NaN is rejected along with zero and negative values.
    if (!(spacing > 0) || !std::isfinite(spacing))
        return; // no step: no lines rather than an endless loop
    // The smaller count starts the walk near the image edge or near viewport 0, whichever lies
    // further along, so a zoomed-in image does not step through all its off-screen cells. With lo
    // 100, origin 250, zoom 1 and a 100 pixel cell, k is min(2, 3) = 2 and pos starts at 49. With
    // lo -1000, k is min(2, -7) = -7 and pos starts at -151.
    const double k = std::min(std::trunc(off / p / step), std::trunc(base / p / step));
    double pos = (-k - 1) * step * p + base - 1;
    int d = 1;
    if (spacing < 5.0) {
        // Cells too small to read are doubled until they reach 5 pixels, 1.5 becoming 3 and then
        // 6, and get no minor lines.
        while (spacing < 5.0)
            spacing *= 2;
    } else {
        d = SetSubdivisions(spacing, 5.0, subdivisions);
    }
    const double end = std::min(bound, hi);
    for (; pos < end; pos += spacing) {
        // The first position can lie before the image. Its major line is dropped, but the cell is
        // still walked because some of its minor lines may fall inside.
        if (pos > lo)
            add(majors, pos, across1, across2);
        for (int i = 1; i < d; ++i) {
            const double q = pos + i * spacing / d;
            if (q > lo && q < hi)
                add(minors, q, across1, across2);
        }
    }
}

} // namespace

void Assistant::RedrawGrid(eSplitIndex index)
{
    // The index also selects one of two decorations, so other values must not get through.
    if (index != SplitIndexMaster && index != SplitIndexSlave)
        return;
    ViewSurface* vp = viewport(index);
    if (!vp)
        return;
    std::vector<LinePoint> majors, minors;
    const GPU::ViewTransform& t = vp->Transform();
    const double zoom = t.ImageZoom();
    const ISize size = t.BaseImageSize();
    const IRect I = t.Image2Viewport(IRect(0, 0, size.width, size.height));
    const DRect V = t.Image2Viewport(t.ImageViewRect(DPoint(), size));
    if (m_gridEnabled && I.left < I.right && I.top < I.bottom) {
        const GridScheme& g = m_gridScheme;
        // Horizontal lines are spaced along y and so take the vertical dpi, origin and extent; the
        // second call does the same for x.
        gridAxis(false, GetZoom(zoom, g.units, m_dpi.y, I.bottom - I.top), g.step, m_origin.y, zoom, I.top,
                 I.bottom, V.bottom, V.left, V.right, g.subdivisions, majors, minors);
        gridAxis(true, GetZoom(zoom, g.units, m_dpi.x, I.right - I.left), g.step, m_origin.x, zoom, I.left,
                 I.right, V.right, V.top, V.bottom, g.subdivisions, majors, minors);
    }
    GPU::Decoration& d = m_grid[index];
    d.BeginUpdate();
    d.UpdateLineColor(1, m_gridScheme.colour);
    d.UpdateLineStyle(1, m_gridScheme.majorStyle);
    // Runs with the grid off too: the empty lists then remove the lines drawn before.
    d.UpdateLines(1, majors.data(), majors.size());
    d.UpdateLineColor(2, m_gridScheme.colour);
    d.UpdateLineStyle(2, m_gridScheme.minorStyle);
    d.UpdateLines(2, minors.data(), minors.size());
    d.EndUpdate();
}

// ---- guides

void Assistant::SetGuidelinesEnabled(bool on)
{
    if (on == m_guidesEnabled)
        return;
    m_guidesEnabled = on;
    RefreshGuidelines();
}

void Assistant::SetGuidelines(const std::vector<Guideline>& guides)
{
    m_guides = guides;
    RefreshGuidelines();
}

void Assistant::RefreshGuidelines()
{
    RedrawGuides(SplitIndexMaster);
    RedrawGuides(SplitIndexSlave);
}

// Guides run across the whole view, beyond the image edges, unlike grid lines. When guides are
// disabled the list stays empty and the upload clears the old ones.
void Assistant::RedrawGuides(eSplitIndex index)
{
    if (index != SplitIndexMaster && index != SplitIndexSlave)
        return;
    ViewSurface* vp = viewport(index);
    if (!vp)
        return;
    std::vector<LinePoint> lines;
    if (m_guidesEnabled) {
        const ISize view = vp->ViewSize();
        for (const Guideline& g : m_guides) {
            if (g.orientation == Qt::Vertical) {
                const double x = vp->Image2Viewport(DPoint(g.position, 0)).x;
                // Drawn one pixel before the converted position, the same offset gridAxis applies
                // to its lines.
                lines.push_back(LinePoint(x - 1, 0));
                lines.push_back(LinePoint(x - 1, view.height));
            } else if (g.orientation == Qt::Horizontal) {
                const double y = vp->Image2Viewport(DPoint(0, g.position)).y;
                lines.push_back(LinePoint(0, y - 1));
                lines.push_back(LinePoint(view.width, y - 1));
            }
        }
    }
    GPU::Decoration& d = m_guide[index];
    d.BeginUpdate();
    d.UpdateLineColor(1, m_guidesScheme.colour);
    d.UpdateLineStyle(1, m_guidesScheme.lineStyle);
    d.UpdateLines(1, lines.data(), lines.size());
    d.EndUpdate();
}

// ---- view changes

void Assistant::SetSplitMode(eSplitMode)
{
    // The mode itself is not used; what counts is whether a slave viewport exists by now.
    // Connecting comes before Update, which fills the new decorations with lines.
    ViewSurface* slave = viewport(SplitIndexSlave);
    if (slave && !m_slaveConnected) {
        slave->ConnectDecoration(&m_grid[1]);
        slave->ConnectDecoration(&m_guide[1]);
        m_slaveConnected = true;
    }
    Update(true, true, true);
}

void Assistant::Update(bool rulers, bool grid, bool guides)
{
    if (rulers) {
        m_corner->update();
        m_hRuler->UpdateRuler(true);
        m_vRuler->UpdateRuler(true);
    }
    if (grid) {
        RedrawGrid(SplitIndexMaster);
        RedrawGrid(SplitIndexSlave);
    }
    if (guides)
        RefreshGuidelines();
}

void Assistant::SetSnapEnabled(bool on)
{
    if (on == m_snapEnabled)
        return;
    m_snapEnabled = on;
    // Otherwise a highlight from the last snap could stay on screen after snapping is switched
    // off.
    HideSnapHighlight();
}

} // namespace DataView
} // namespace Nuvel
