#pragma once
// The layout of an image window: places by hand the window's viewports, the
// splitter line between them, the two tab buttons of the tabbed mode, the
// scroll bars, the information bar (the horizontal scroll bar and what the
// application adds beside it), the corner piece between the scroll bars, an
// optional addon strip at the bottom, the rulers and a progress widget over
// the top of the view. It also carries out split-mode changes: it makes the
// slave viewport on demand, shows and hides viewports, tabs and splitter, and
// moves the divider. GUI thread only; the pieces are children of the window.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "gpu/DrawTypes.h"
#include "imagewindow/ImageWindowPort.h"

#include <QLayout>
#include <QLine>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QScrollBar;
class NuvelStyledPushBTab;

namespace Nuvel {
namespace GPU {
class FastViewport;
}
namespace DataView {

class Assistant;
class MultiViewport;
class NativeWindowWidget;

// The piece between the two scroll bars: one skin image.
class ScrollBarsJoint : public QWidget {
    Q_OBJECT
public:
    explicit ScrollBarsJoint(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Where the two viewports of the split and side-by-side modes go inside the
// area left to them (right and bottom exclusive): the first place (left or
// top), the three-pixel splitter and the second place.
struct SplitPlacement {
    IRect first;
    IRect splitter;
    IRect second;
    ISize combined;
    int part = 0; // extent of the first place along the split axis
};

class ImageWindowLayout : public QLayout {
    Q_OBJECT

public:
    static constexpr int kSplitterWidth = 3;

    ImageWindowLayout(QWidget* window, MultiViewport* multi);
    ~ImageWindowLayout() override;

    // Arrangement: swapped (1) + 2 x direction.
    static unsigned Arrangement(eSplitDirection direction, bool swapped)
    {
        return (swapped ? 1u : 0u) + 2u * unsigned(direction);
    }
    // The places of a split; share is the first place's share of the area
    // minus the splitter.
    static SplitPlacement PlaceSplit(unsigned arrangement, const IRect& area, double share);
    // The master's share for a splitter dragged to p, grabbed grab pixels
    // into the line, clamped to 0.1 .. 0.9.
    static double CalcDivide(unsigned arrangement, const IRect& area, const IPoint& grab, const IPoint& p);
    static double ClampDivide(double factor);

    // QLayout.
    void addItem(QLayoutItem*) override {}
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }
    bool isEmpty() const override { return false; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }
    int minimumHeightForWidth(int) const override { return -1; }

    void SetAssistant(Assistant* assistant) { m_assistant = assistant; }
    void RefreshGeometry();
    void SetRulers() { RefreshGeometry(); }
    void OnPaint(QPaintEvent* event);

    // Splitter.
    bool SplitterCanDrag() const;
    void StartDragSplitter(const IPoint& p);
    void DragSplitter(const IPoint& p);
    void StopDragSplitter(const IPoint& p);
    double CalcDivide(const IPoint& p) const;
    void SetDivideFactor(double factor);
    bool IsDraggingSplitter() const { return m_dragging; }

    // Tabs and modes.
    void OnTabClicked(eSplitIndex index);
    void SetSplitTabbedIndex(eSplitIndex index, bool notify);
    eSplitIndex SplitTabbedIndex() const { return m_tabbedIndex; }
    void SetVisibleTabs(bool visible);
    void RetranslateTabs();
    void SetSplitMode(eSplitMode mode, eSplitDirection direction);
    void SetSlaveScreen(eSplitMode mode, eSplitIndex newIndex, eSplitIndex oldIndex);
    void SetSplitDirection(eSplitDirection direction);
    void SetSplitSwapped(bool swapped);
    void SetSplitTitles(eSplitIndex index, const QString& title);
    QString SplitTitle(eSplitIndex index) const { return m_titles[index == SplitIndexSlave ? 1 : 0]; }
    void SetSplitTitled(bool titled);
    bool IsNeedTitles() const;
    void UpdateTitlesAligment();
    bool UpdateViewportsAligment();

    // Progress and addon.
    void SetProgressWidget(QWidget* w);
    QWidget* ProgressWidget() const { return m_progress; }
    void ShowProgressWidget();
    bool RefreshProgressPosition();
    NativeWindowWidget* ProgressHolder() const { return m_holder; }
    void SetAddonWidget(QWidget* w);
    QWidget* AddonWidget() const { return m_addon; }

    QPushButton* TabButton(int index) const { return m_tabs[index ? 1 : 0]; }
    QScrollBar* VerticalScrollBar() const { return m_vScroll; }
    QScrollBar* HorizontalScrollBar() const { return m_hScroll; }
    QHBoxLayout* InfoBarLayout() const { return m_infoBar; }
    ScrollBarsJoint* Joint() const { return m_joint; }
    QFrame* SplitterLine() const { return m_splitter; }
    GPU::FastViewport* FirstViewport() const { return m_first; }
    IRect Area() const { return m_area; }
    unsigned CurrentArrangement() const { return m_arrangement; }
    QLine TopLine() const { return m_topLine; }

private:
    void setTabBold(int index, bool bold);
    int tabHeight() const;
    void placeViewport(GPU::FastViewport* v, const IRect& r);

    QWidget* m_window;
    MultiViewport* m_multi;
    QPushButton* m_tabs[2] = {nullptr, nullptr};
    QScrollBar* m_vScroll = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QHBoxLayout* m_infoBar = nullptr;
    ScrollBarsJoint* m_joint = nullptr;
    QPointer<QWidget> m_addon;
    Assistant* m_assistant = nullptr;
    unsigned m_arrangement = 0;
    std::unique_ptr<NuvelStyledPushBTab> m_tabStyle;
    QPointer<QWidget> m_progress;
    NativeWindowWidget* m_holder = nullptr;
    QString shownTitle(int index) const;
    bool m_titled = false;
    QString m_titles[2];
    eSplitIndex m_tabbedIndex = SplitIndexMaster;
    bool m_dragging = false;
    IPoint m_grab;
    IPoint m_lastDrag;
    GPU::FastViewport* m_first = nullptr;
    IRect m_area;
    QLine m_topLine;
    QFrame* m_splitter = nullptr;
};

} // namespace DataView
} // namespace Nuvel
