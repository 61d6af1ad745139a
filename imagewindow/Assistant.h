#pragma once
// The drawing aids of an image window: grid, guide lines, rulers with their
// corner and origin, and snapping (targets, search and highlight).
//
// Units (Ruler::eRulerUnits) are shared by rulers and grid; dpi is the
// rulers' DPI of the axis. Grid and guides are drawn as line decorations of
// the window's master viewport (index 0) and, once it exists, the slave
// viewport (index 1), in viewport pixels. Snapping pulls a point, a
// rectangle or a point set onto the nearest target strictly within 5
// viewport pixels of the master viewport per axis; ties go to the target
// offered first. GUI thread only; the window owns the assistant, the
// assistant does not own the rulers and the corner (the window's children).

#include "base/Point.h"
#include "base/Rect.h"
#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"
#include "imagewindow/ImageWindowPort.h"

#include <QColor>

#include <vector>

namespace Nuvel {
namespace DataView {

class Ruler;
class CornerWidget;

namespace RulerUnits {
enum eRulerUnits { Pixels = 0, Inches = 1, Centimeters = 2, Millimeters = 3, Points = 4, Picas = 5, Percent = 6 };
}

// Viewport pixels per unit: zoom times the unit's image pixels; Percent is
// 1/100 of extent (the image's on-screen extent), 1.0 when |extent| is
// within 1e-6 of 0; an unknown unit is 1.0.
double GetZoom(double zoom, int units, double dpi, double extent);
// Minor divisions of a grid cell of spacing viewport pixels: n when the
// parts stay above minSpacing, else the largest divisor d of n with
// 2 <= d <= n / 2 that does, else 1.
int SetSubdivisions(double spacing, double minSpacing, int n);

struct Guideline {
    double position = 0.0;                     // y of a horizontal line, x of a vertical one
    Qt::Orientation orientation = Qt::Horizontal;
    bool operator==(const Guideline& o) const { return position == o.position && orientation == o.orientation; }
    bool operator!=(const Guideline& o) const { return !(*this == o); }
};

struct GridScheme {
    QColor colour = QColor(Qt::gray);
    double step = 100.0;      // spacing in units
    int subdivisions = 1;     // minor parts per cell
    int units = RulerUnits::Pixels;
    LineStyle majorStyle = 0x17777;
    LineStyle minorStyle = 0x15555;
};

struct GuidelinesScheme {
    QColor colour = QColor(0, 255, 255, 255);
    LineStyle lineStyle = SolidLine;
};

struct RulersScheme {
    QColor background = QColor(Qt::white);
    QColor foreground = QColor(Qt::black);
    QColor marker = QColor(Qt::darkGray);
    int units = RulerUnits::Pixels;
};

// A caught target: a segment in image pixels, widened to cover every target
// at the winning distance; dx, dy the best distances when recorded, -1 none.
struct SnapEdge {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double dx = -1, dy = -1;
};

typedef Detail::PointT<double> SnapPoint;
void SnapX_hl(const SnapPoint& p, SnapPoint& snapped, SnapPoint& best, Detail::PointT<int>& hit,
              const SnapEdge& target, SnapEdge& edge);
void SnapY_hl(const SnapPoint& p, SnapPoint& snapped, SnapPoint& best, Detail::PointT<int>& hit,
              const SnapEdge& target, SnapEdge& edge);
void SnapRect_hl(const SnapPoint& p, SnapPoint& snapped, SnapPoint& best, Detail::PointT<int>& hit, SnapEdge& edgeX,
                 SnapEdge& edgeY, Detail::RectT<double> rect, bool centres, bool doX, bool doY);

class Assistant {
public:
    typedef Detail::PointT<int> IPt;
    typedef Detail::PointT<double> DPt;
    typedef Detail::RectT<double> DRect;

    // Builds the rulers and the corner as children of the window's widget
    // and connects grid, guides and snap highlight to its viewports.
    explicit Assistant(ImageWindow* window);
    ~Assistant();
    Assistant(const Assistant&) = delete;
    Assistant& operator=(const Assistant&) = delete;

    // Rulers.
    void SetRulersEnabled(bool on);
    bool IsRulersEnabled() const { return m_rulersEnabled; }
    // Places corner and rulers at the top left of area (right, bottom
    // exclusive) and shrinks it by the rulers' thickness; hides them when
    // disabled.
    void SetRulersGeometry(Detail::RectT<int>& area);
    int RulerSize() const { return 13; }
    void SetRulersDPI(const DPt& dpi);
    DPt GetRulersDPI() const { return m_dpi; }
    void SetRulersUnits(int units);
    void SetOrigin(const IPt& origin);
    IPt GetOrigin() const { return m_origin; }
    // Global screen position of the pointer for the rulers' marker; (0, 0)
    // for none.
    void SetMouse(const IPt& global);
    void GetSchemeRulers(RulersScheme& s) const { s = m_rulersScheme; }
    void SetSchemeRulers(const RulersScheme& s) { m_rulersScheme = s; }
    void RetranslateActions();

    // Grid.
    void SetGridEnabled(bool on);
    bool IsGridEnabled() const { return m_gridEnabled; }
    void SetSlicesEnabled(bool on);
    bool IsSlicesEnabled() const { return m_slicesEnabled; }
    void GetSchemeGrid(GridScheme& s) const { s = m_gridScheme; }
    void SetSchemeGrid(const GridScheme& s) { m_gridScheme = s; }
    void RedrawGrid(eSplitIndex index);

    // Guides.
    void SetGuidelinesEnabled(bool on);
    bool IsGuidelinesEnabled() const { return m_guidesEnabled; }
    void SetGuidelines(const std::vector<Guideline>& guides);
    const std::vector<Guideline>& GetGuidelines() const { return m_guides; }
    // A caller that changes the list calls RefreshGuidelines afterwards.
    std::vector<Guideline>& GetGuidelinesRW() { return m_guides; }
    void RefreshGuidelines();
    void RedrawGuides(eSplitIndex index);
    void SetGuidelinesLocked(bool on) { m_guidesLocked = on; }
    bool IsGuidelinesLocked() const { return m_guidesLocked; }
    void GetSchemeGuidelines(GuidelinesScheme& s) const { s = m_guidesScheme; }
    void SetSchemeGuidelines(const GuidelinesScheme& s) { m_guidesScheme = s; }
    // The tool the rulers start for a new guide; not owned.
    void SetGuideTool(AbstractTool* tool) { m_guideTool = tool; }
    AbstractTool* GetGuideTool() const { return m_guideTool; }
    int GetGuideOrient() const { return m_guideOrientation; }
    void SetGuideOrient(Qt::Orientation o) { m_guideOrientation = o; }

    // Snapping.
    void SetSnapEnabled(bool on);
    bool IsSnapEnabled() const { return m_snapEnabled; }
    void SetSnapMode(SnapModes mode) { m_snapMode = mode; }
    SnapModes GetSnapMode() const { return m_snapMode; }
    void SetSnapPoints(const std::vector<DPt>& points) { m_snapPoints = points; }
    void SetSnapLayers(const std::vector<DRect>& layers) { m_snapLayers = layers; }
    const std::vector<DRect>& GetSnapLayers() const { return m_snapLayers; }
    bool CanSnap(SnapModes mode, ViewSurface* viewport) const;
    // Shifts are snapped minus input; hit gets 1 per axis that snapped.
    DPt SnapToGuides_hl(const DPt& p, IPt& hit, SnapEdge& edgeX, SnapEdge& edgeY, SnapModes mode,
                        DPt* bestOut) const;
    DPt SnapToGuides(const DPt& p, IPt& hit, SnapModes mode) const;
    DPt SnapToGuides(const DPt& p, IPt& hit) const { return SnapToGuides(p, hit, m_snapMode); }
    DPt SnapToGuides(const DRect& r, IPt& hit, SnapModes mode) const;
    DPt SnapToGuides(const DRect& r, IPt& hit) const { return SnapToGuides(r, hit, m_snapMode); }
    DPt SnapToGuides(const std::vector<DPt>& points, IPt& hit, SnapModes mode) const;
    DPt SnapToGuides(const std::vector<DPt>& points, IPt& hit) const { return SnapToGuides(points, hit, m_snapMode); }
    void DrawSnapHighlight(const DPt& best, const SnapEdge* edges, int count) const;
    void HideSnapHighlight() const;

    // The window's split mode changed: a new slave viewport gets grid and
    // guides.
    void SetSplitMode(eSplitMode mode);
    void Update(bool rulers, bool grid, bool guides);

    Ruler* HorizontalRuler() const { return m_hRuler; }
    Ruler* VerticalRuler() const { return m_vRuler; }
    CornerWidget* Corner() const { return m_corner; }
    ImageWindow* Window() const { return m_window; }
    int RulersUnits() const { return m_rulersScheme.units; }
    const GPU::Decoration& GridDecoration(int index) const { return m_grid[index]; }
    const GPU::Decoration& GuideDecoration(int index) const { return m_guide[index]; }
    const GPU::Decoration& SnapHighlight() const { return m_highlight; }

private:
    ViewSurface* viewport(eSplitIndex index) const;
    double reach() const;

    IPt m_origin{0, 0};
    DPt m_dpi{72.0, 72.0};
    AbstractTool* m_guideTool = nullptr;
    Qt::Orientation m_guideOrientation = Qt::Horizontal;
    std::vector<Guideline> m_guides;
    std::vector<DPt> m_snapPoints;
    std::vector<DRect> m_snapLayers;
    bool m_snapEnabled = true;
    bool m_rulersEnabled = false;
    bool m_gridEnabled = false;
    bool m_guidesEnabled = false;
    bool m_guidesLocked = false;
    bool m_slicesEnabled = false;
    bool m_slaveConnected = false;
    GridScheme m_gridScheme;
    GuidelinesScheme m_guidesScheme;
    RulersScheme m_rulersScheme;
    Ruler* m_vRuler = nullptr;
    Ruler* m_hRuler = nullptr;
    CornerWidget* m_corner = nullptr;
    ImageWindow* m_window = nullptr;
    SnapModes m_snapMode = SnapModes(0xFF);
    GPU::Decoration m_grid[2];
    GPU::Decoration m_guide[2];
    mutable GPU::Decoration m_highlight;
};

} // namespace DataView
} // namespace Nuvel
