#include "imagewindow/Assistant.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataView {

namespace {

// Distances are compared at single precision.
double floatDistance(double a, double b)
{
    return std::fabs(double(float(a - b)));
}

void widen(SnapEdge& edge, const SnapEdge& t)
{
    const double x1 = std::min({edge.x1, edge.x2, t.x1, t.x2});
    const double y1 = std::min({edge.y1, edge.y2, t.y1, t.y2});
    const double x2 = std::max({edge.x1, edge.x2, t.x1, t.x2});
    const double y2 = std::max({edge.y1, edge.y2, t.y1, t.y2});
    edge.x1 = x1;
    edge.y1 = y1;
    edge.x2 = x2;
    edge.y2 = y2;
}

SnapEdge segment(double x1, double y1, double x2, double y2)
{
    SnapEdge e;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    return e;
}

// Grows the edge to include the snapped point.
void includePoint(SnapEdge& e, const SnapPoint& s)
{
    e.x1 = std::min(e.x2, std::min(s.x, e.x1));
    e.y1 = std::min(e.y2, std::min(s.y, e.y1));
    e.x2 = std::max(e.x2, std::max(s.x, e.x1));
    e.y2 = std::max(e.y2, std::max(s.y, e.y1));
}

} // namespace

void SnapX_hl(const SnapPoint& p, SnapPoint& snapped, SnapPoint& best, Detail::PointT<int>& hit,
              const SnapEdge& target, SnapEdge& edge)
{
    const double d = floatDistance(target.x1, p.x);
    if (best.x > d) {
        snapped.x = target.x1;
        best.x = d;
        hit.x = 1;
        edge = target;
        edge.dx = best.x;
        edge.dy = best.y;
    }
    if (best.x == d)
        widen(edge, target);
}

void SnapY_hl(const SnapPoint& p, SnapPoint& snapped, SnapPoint& best, Detail::PointT<int>& hit,
              const SnapEdge& target, SnapEdge& edge)
{
    const double d = floatDistance(target.y1, p.y);
    if (best.y > d) {
        snapped.y = target.y1;
        best.y = d;
        hit.y = 1;
        edge = target;
        edge.dx = best.x;
        edge.dy = best.y;
    }
    if (best.y == d)
        widen(edge, target);
}

void SnapRect_hl(const SnapPoint& p, SnapPoint& snapped, SnapPoint& best, Detail::PointT<int>& hit, SnapEdge& edgeX,
                 SnapEdge& edgeY, Detail::RectT<double> r, bool centres, bool doX, bool doY)
{
    if (doX) {
        SnapX_hl(p, snapped, best, hit, segment(r.left, r.top, r.left, r.bottom), edgeX);
        SnapX_hl(p, snapped, best, hit, segment(r.right, r.top, r.right, r.bottom), edgeX);
    }
    if (doY) {
        SnapY_hl(p, snapped, best, hit, segment(r.left, r.top, r.right, r.top), edgeY);
        SnapY_hl(p, snapped, best, hit, segment(r.left, r.bottom, r.right, r.bottom), edgeY);
    }
    if (centres && doX) {
        const double cx = (r.left + r.right) / 2;
        SnapX_hl(p, snapped, best, hit, segment(cx, r.top, cx, r.bottom), edgeX);
    }
    if (centres && doY) {
        const double cy = (r.top + r.bottom) / 2;
        SnapY_hl(p, snapped, best, hit, segment(r.left, cy, r.right, cy), edgeY);
    }
}

double Assistant::reach() const
{
    ViewSurface* master = viewport(SplitIndexMaster);
    const double zoom = master ? master->ImageZoom() : 1.0;
    return 5.0 / zoom;
}

Assistant::DPt Assistant::SnapToGuides_hl(const DPt& p, IPt& hit, SnapEdge& edgeX, SnapEdge& edgeY, SnapModes mode,
                                          DPt* bestOut) const
{
    ViewSurface* master = viewport(SplitIndexMaster);
    DPt snapped = p;
    DPt best(reach(), reach());
    const bool centres = mode & SnapCentres;
    const bool doX = !(mode & SnapNoX);
    const bool doY = !(mode & SnapNoY);

    if ((mode & SnapImage) && master) {
        const ISize s = master->ImageSize();
        SnapRect_hl(p, snapped, best, hit, edgeX, edgeY, DRect(0, 0, s.width, s.height), centres, doX, doY);
    }
    if ((mode & SnapGuides) && m_guidesEnabled) {
        for (const Guideline& g : m_guides) {
            if (g.orientation == Qt::Horizontal && doY)
                SnapY_hl(p, snapped, best, hit, segment(p.x, g.position, p.x, g.position), edgeY);
            else if (g.orientation == Qt::Vertical && doX)
                SnapX_hl(p, snapped, best, hit, segment(g.position, p.y, g.position, p.y), edgeX);
        }
    }
    if ((mode & SnapGrid) && m_gridEnabled && master) {
        const ISize s = master->ImageSize();
        const int n = std::max(1, m_gridScheme.subdivisions);
        auto cell = [&](double dpi, double extent, double o, double v, double& a, double& b) {
            const double u = GetZoom(1.0, m_gridScheme.units, dpi, extent);
            const double c = u * m_gridScheme.step / n;
            if (!(c > 0) || !std::isfinite(c))
                return false;
            double k = std::trunc((v - o) / c);
            if (o > v)
                k -= 1;
            a = o + k * c;
            b = o + (k + 1) * c;
            return true;
        };
        double a, b;
        if (doY && cell(m_dpi.y, s.height, m_origin.y, p.y, a, b)) {
            SnapY_hl(p, snapped, best, hit, segment(p.x, a, p.x, a), edgeY);
            SnapY_hl(p, snapped, best, hit, segment(p.x, b, p.x, b), edgeY);
        }
        if (doX && cell(m_dpi.x, s.width, m_origin.x, p.x, a, b)) {
            SnapX_hl(p, snapped, best, hit, segment(a, p.y, a, p.y), edgeX);
            SnapX_hl(p, snapped, best, hit, segment(b, p.y, b, p.y), edgeX);
        }
    }
    if ((mode & SnapSelection) && master) {
        const DRect sel = master->AntsBounds();
        if (sel.left < sel.right && sel.top < sel.bottom)
            SnapRect_hl(p, snapped, best, hit, edgeX, edgeY, sel, centres, doX, doY);
    }
    if (mode & SnapLayers)
        for (const DRect& r : m_snapLayers)
            SnapRect_hl(p, snapped, best, hit, edgeX, edgeY, r, centres, doX, doY);
    if (mode & SnapPoints)
        for (const DPt& q : m_snapPoints) {
            if (doX)
                SnapX_hl(p, snapped, best, hit, segment(q.x, q.y, q.x, q.y), edgeX);
            if (doY)
                SnapY_hl(p, snapped, best, hit, segment(q.x, q.y, q.x, q.y), edgeY);
        }

    if (doX)
        includePoint(edgeX, snapped);
    if (doY)
        includePoint(edgeY, snapped);
    if (bestOut)
        *bestOut = best;
    return DPt(snapped.x - p.x, snapped.y - p.y);
}

Assistant::DPt Assistant::SnapToGuides(const DPt& p, IPt& hit, SnapModes mode) const
{
    hit = IPt(0, 0);
    SnapEdge edges[2];
    DPt best(0, 0);
    const DPt shift = SnapToGuides_hl(p, hit, edges[0], edges[1], mode, &best);
    DrawSnapHighlight(best, edges, 2);
    return shift;
}

Assistant::DPt Assistant::SnapToGuides(const DRect& r, IPt& hit, SnapModes mode) const
{
    const double reachNow = reach();
    hit = IPt(0, 0);
    DPt best(reachNow, reachNow), shift(0, 0);
    SnapEdge E[4], scratch;
    const double midY = (r.top + r.bottom) / 2, midX = (r.left + r.right) / 2;
    struct Probe {
        DPt at;
        bool x;
        SnapEdge* edge;
    };
    const Probe probes[4] = {{DPt(r.left, midY), true, &E[0]},
                             {DPt(midX, r.top), false, &E[1]},
                             {DPt(r.right, midY), true, &E[2]},
                             {DPt(midX, r.bottom), false, &E[3]}};
    for (const Probe& pr : probes) {
        DPt b(0, 0);
        const DPt s = pr.x ? SnapToGuides_hl(pr.at, hit, *pr.edge, scratch, mode | SnapNoY, &b)
                           : SnapToGuides_hl(pr.at, hit, scratch, *pr.edge, mode | SnapNoX, &b);
        if (b.x < best.x) {
            best.x = b.x;
            shift.x = s.x;
        }
        if (b.y < best.y) {
            best.y = b.y;
            shift.y = s.y;
        }
    }
    const DRect m(r.left + shift.x, r.top + shift.y, r.right + shift.x, r.bottom + shift.y);
    if (E[0].dx == best.x)
        widen(E[0], segment(m.left, m.top, m.left, m.bottom));
    if (E[2].dx == best.x)
        widen(E[2], segment(m.right, m.top, m.right, m.bottom));
    if (E[1].dy == best.y)
        widen(E[1], segment(m.left, m.top, m.right, m.top));
    if (E[3].dy == best.y)
        widen(E[3], segment(m.left, m.bottom, m.right, m.bottom));
    DrawSnapHighlight(best, E, 4);
    return shift;
}

Assistant::DPt Assistant::SnapToGuides(const std::vector<DPt>& points, IPt& hit, SnapModes mode) const
{
    const double reachNow = reach();
    hit = IPt(0, 0);
    std::vector<SnapEdge> edges(points.size() * 2);
    DPt best(reachNow, reachNow), shift(0, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        DPt b(0, 0);
        const DPt s = SnapToGuides_hl(points[i], hit, edges[2 * i], edges[2 * i + 1], mode, &b);
        if (b.x < best.x) {
            best.x = b.x;
            shift.x = s.x;
        }
        if (b.y < best.y) {
            best.y = b.y;
            shift.y = s.y;
        }
    }
    DrawSnapHighlight(best, edges.data(), int(edges.size()));
    return shift;
}

void Assistant::DrawSnapHighlight(const DPt& best, const SnapEdge* edges, int count) const
{
    ViewSurface* master = viewport(SplitIndexMaster);
    const double zoom = master ? master->ImageZoom() : 1.0;
    const double half = (100.0 / zoom) * 0.5;
    const double pointSized = 5.0 / zoom;
    std::vector<GPU::Decoration::Point> lines;
    auto add = [&](double x, double y) {
        lines.push_back(master ? master->Image2Viewport(DPoint(x, y)) : DPoint(x, y));
    };
    for (int i = 0; i < count; ++i) {
        const SnapEdge& e = edges[i];
        if (i % 2 == 0) {
            if (e.dx != best.x || !(std::fabs(e.x1 - e.x2) < 1e-6))
                continue;
            if (std::fabs(e.y1 - e.y2) < pointSized) {
                add(e.x1, e.y1 + half);
                add(e.x2, e.y2 - half);
            } else {
                add(e.x1, e.y1);
                add(e.x2, e.y2);
            }
        } else {
            if (e.dy != best.y || !(std::fabs(e.y1 - e.y2) < 1e-6))
                continue;
            if (std::fabs(e.x1 - e.x2) < pointSized) {
                add(e.x1 + half, e.y1);
                add(e.x2 - half, e.y2);
            } else {
                add(e.x1, e.y1);
                add(e.x2, e.y2);
            }
        }
    }
    m_highlight.SetVisible(true);
    m_highlight.BeginUpdate();
    m_highlight.UpdateLineColor(1, QColor(255, 0, 255, 255));
    m_highlight.UpdateLines(1, lines.data(), lines.size());
    m_highlight.EndUpdate();
}

void Assistant::HideSnapHighlight() const
{
    m_highlight.SetVisible(false);
}

bool Assistant::CanSnap(SnapModes mode, ViewSurface* vp) const
{
    const SnapModes m = m_snapMode & mode;
    if (!m_snapEnabled || !m)
        return false;
    if ((m & SnapGrid) && m_gridEnabled)
        return true;
    if ((m & SnapImage) && vp && vp->ImageSize().width >= 1 && vp->ImageSize().height >= 1)
        return true;
    if ((m & SnapGuides) && m_guidesEnabled && !m_guides.empty())
        return true;
    if ((m & SnapLayers) && !m_snapLayers.empty())
        return true;
    if ((m & SnapPoints) && !m_snapPoints.empty())
        return true;
    if ((m & SnapSelection) && vp) {
        const DRect s = vp->AntsBounds();
        return s.left < s.right && s.top < s.bottom;
    }
    return false;
}

} // namespace DataView
} // namespace Nuvel
