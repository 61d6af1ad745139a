#pragma once
// The switch of a panel that a settled value report may tick (the canvas
// panel's "Use Canvas", the signature's text and picture group boxes).
// GUI thread only.
//
// A parameter row reports its value when an edit ends, and an edit may end
// late: a slider rests 500 ms after its last wheel step, a spin box reports
// when a press elsewhere takes its focus. A report that arrives as the user
// reaches for the switch must not turn the user's click into the opposite
// of what the user meant, whatever comes first:
//
// - while a press on the switch is under way, a report leaves the switch
//   to the click (mayTick() is false);
// - a report that ticks the switch opens a grace as long as the rest of a
//   slider (kGraceMs): the user may have chosen to click before seeing the
//   tick, so a click on the switch inside the grace finds it already on
//   and is taken up without toggling it back (its press and its release);
//   a second click, or a click after the grace, toggles as usual;
// - a click on the switch opens the same grace the other way: a report
//   that arrives inside it, before the user has touched anything else
//   (a press, a key or a wheel step elsewhere), comes from an edit made
//   before the click, and leaves the switch as the click set it.
//
// One object per switch, a child of it, found again by forSwitch(); a panel
// makes it when it builds the switch, so that every press is seen.

#include <QObject>
#include <QTimer>

class QWidget;
class QEvent;

namespace Nuvel {
namespace Panels {

class ReportSwitch : public QObject {
    Q_OBJECT
public:
    // Milliseconds a tick by a report waits for a click meant before it.
    static constexpr int kGraceMs = 500;

    // The guard of `button` (a QAbstractButton or a checkable QGroupBox),
    // made on first use.
    static ReportSwitch* forSwitch(QWidget* button);

    // False while a press on the switch is under way.
    bool mayTick() const { return !m_pressed; }
    // Ticks the switch for a report (unless a press on it is under way or
    // it is on already) and opens the grace; true when it was ticked.
    bool tick();
    // True while a grace is open (after a tick by a report or a click).
    bool inGrace() const { return m_grace.isActive(); }
    // Ends the grace now, as its timer does.
    void endGrace();
    int graceInterval() const { return m_grace.interval(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ReportSwitch(QWidget* button);
    bool hitsToggle(QEvent* event) const;
    void openGrace(bool fromClick);

    QWidget* m_button;
    QTimer m_grace;
    bool m_pressed = false;
    bool m_swallowing = false;
    bool m_graceFromClick = false;
};

} // namespace Panels
} // namespace Nuvel
