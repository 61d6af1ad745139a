#pragma once
// A side bar docked to one edge of the main window that folds its contents
// away. Expanded it shows the contents next to a thin roll-up button at the
// docked edge; collapsed it shows only the button, and hovering over it
// pops the contents up in a frameless popup beside the bar. Buttons
// elsewhere in the window may also fold the bar (setOuterControl). The bar
// owns its contents and the popup frame; outer controls belong to their
// owner. GUI thread only.

#include <QBrush>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QBoxLayout;
class QToolButton;

namespace Nuvel {
namespace GUI {

class RollupBar : public QWidget
{
    Q_OBJECT
public:
    RollupBar(QWidget* parent, Qt::ToolBarArea area, QWidget* contents);
    ~RollupBar() override;

    // Replaces the contents; the old ones leave the bar and are deleted
    // later. The new contents are visible exactly when the bar is expanded.
    void setContentsWidget(QWidget* contents);
    QWidget* contentsWidget() const { return m_contents; }
    // Backgrounds of the roll-up button while expanded and while collapsed
    // (a null pixmap: the button's own background).
    void setBackgrounds(const QPixmap& expanded, const QPixmap& collapsed);
    // Buttons that collapse and expand the bar; one null argument means the
    // other serves both; both null: no outer control.
    void setOuterControl(QToolButton* collapse, QToolButton* expand);

    // Carried out even when the state does not change; emits
    // expandChanged(expanded).
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    // Whether the bar can be folded at all; disabling it expands a collapsed
    // bar.
    void setEnableRollup(bool enabled);
    bool isRollupEnabled() const { return m_rollupEnabled; }
    void setArea(Qt::ToolBarArea area);
    Qt::ToolBarArea area() const { return m_area; }

    QToolButton* rollupButton() const { return m_rollupBtn; }
    QWidget* popupFrame() const { return m_popup; }
    QTimer& showTimer() { return m_showTimer; }
    QTimer& hideTimer() { return m_hideTimer; }

    // Hovers left to skip after a bar without outer controls was collapsed
    // by a click (shared by all bars).
    static int hoverSkipCount();

public slots:
    void showPopup();
    void hidePopup();

signals:
    void expandChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

protected slots:
    void my_rollupBtn_clicked();

private:
    void rebuildFrame();
    void rebuildIcon();
    void rebuildBack();
    void updateButtonVisibility();
    void expandSteps(bool touchButtons);
    void startHideTimerIfOutside();
    QString iconSide(bool expanded) const;

    Qt::ToolBarArea m_area = Qt::LeftToolBarArea;
    QPointer<QWidget> m_contents;
    QWidget* m_popup = nullptr;
    QToolButton* m_rollupBtn = nullptr;
    bool m_expanded = true;
    bool m_rollupEnabled = true;
    QPixmap m_expandedBack;
    QPixmap m_collapsedBack;
    QBrush m_defaultBack;
    bool m_hasOuter = false;
    QPointer<QToolButton> m_collapseControl;
    QPointer<QToolButton> m_expandControl;
    QTimer m_showTimer;
    QTimer m_hideTimer;
    QBoxLayout* m_layout = nullptr;
    QBoxLayout* m_popupLayout = nullptr;
};

} // namespace GUI
} // namespace Nuvel
