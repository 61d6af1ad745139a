// corvanta-session-child: the Corvanta program with a scripted user. The
// plug-in starts it like Corvanta (CHANNEL THUNKLOG APPLOG); when the editor
// window has loaded the host's image, the script named by CORVANTA_SESSION
// drives the real widgets with QTest input and writes what it saw, one
// "NAME VALUE" line each, to the file named by CORVANTA_SESSION_REPORT:
//   apply      preset, two sliders, canvas, signature, Run, an oil brush
//              stroke undone, Apply
//   close      close at once (nothing rendered)
//   discard    Run, close: Cancel keeps the window, then Don't apply
//   interrupt  Run, interrupted with Yes to the question, then close
//   idle       report "ready" (our pid) and wait (the test kills us)
//   show       report the stroke length and thickness shown and what the
//              preset box says, close
//   as-it-is   a shipped preset chosen by keys, Run, another shipped preset
//              of another stroke length and thickness chosen, Apply: "Use it
//              as it is"
//   bench      figures: start and first view to the first preview, slider
//              release to the new preview, memory, brush move to paint
//   brush      Run, then oil-brush strokes by mouse and by tablet, undo and
//              redo, then close with Don't apply
//   blocked    Run, a folder takes the painting's name (CORVANTA_SESSION_OUTPUT),
//              Apply (refused: the window stays, says why), the same by
//              closing and its question's Apply, the folder goes, Apply
//   signature  reports the Text panel's size as the window opens, then the
//              text signature on at size 32 (too large for the example
//              photo), Run, Apply
//   protected  Run; the painting's file (there when the window opened) is
//              made read-only: Apply (refused, says why); it is replaced by
//              a symbolic link: Apply (refused); the link goes: Apply
//   forced-link, forced-read-only, forced-none  (the host has --force) Run;
//              the painting's file (there when the window opened) is
//              replaced by a symbolic link, made read-only, or left; Apply
//   lost       Run, Apply, and a folder takes the painting's name once the
//              window has closed (the host's write fails after the check)
//   lost-read-only  the same, the painting's file (there when the window
//              opened) made read-only once the window has closed
//   kept, kept-changed  Run, an oil brush stroke, then a stroke slider one
//              wheel notch up (kept: and one down again); the After image
//              saved beside the painting (".shown.png"), close: Apply to
//              the question (kept-changed: then "Use it as it is")
//   stops      runs stopped with the progress bar's Stop at several moments
//              (first from the After button, then Run), a whole run, two
//              more stopped runs over it, Apply: reports "NAME.WHAT VALUE"
//   brushes    as "brush", then every tool of the tool column that paints
//              or picks (see brushCase, lineCase, eyeDropCase): reports are
//              "TOOL.NAME VALUE"; with CORVANTA_SESSION_SHOTS set, a picture
//              of the window after each tool's strokes goes to that folder
#include "base/tests/Settle.h"
#include "RPC/RpcLog.h"
#include "RPC/glue/GlueFSM.h"
#include "RPC/glue/HostServices.h"
#include "app/ArtsignPanelUIForm.h"
#include "app/FilterEntry.h"
#include "app/HostWidgets.h"
#include "app/NuvelApplication.h"
#include "app/NuvelLogger.h"
#include "app/OptionsBlock.h"
#include "app/PluginUI.h"
#include "gui/MouseReleaseHook.h"
#include "app/Presets.h"
#include "datastorage/DataChannel.h"
#include "effect/signature/ArtSign.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "gpu/FastViewport.h"
#include "gpu/GLCaps.h"
#include "gui/EvalProgressBar.h"
#include "gui/NuvelParam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

using namespace Nuvel;

namespace {

QString g_script;
QFile g_report;
// From the program's start, for the figures of the "bench" script.
QElapsedTimer g_sinceStart;
qint64 g_windowShownAt = -1;

void report(char const* name, QString const& value)
{
    g_report.write(QByteArray(name) + ' ' + value.toUtf8() + '\n');
    g_report.flush();
}
void report(char const* name, long long value) { report(name, QString::number(value)); }

PluginUI* editorWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PluginUI*>(w))
            if (p->isVisible())
                return p;
    return nullptr;
}

bool waitFor(std::function<bool()> const& done, int ms = 120000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        CorvantaTest::settle(20);
    }
    return true;
}

// Presses the standard button `which` of the next modal dialog as soon as
// it is shown (the question boxes of the window); reports its text.
void answerNextQuestion(QDialogButtonBox::StandardButton which, char const* name)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, which, name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        QAbstractButton* button = nullptr;
        for (QDialogButtonBox* box : modal->findChildren<QDialogButtonBox*>())
            if (!button)
                button = box->button(which);
        // The apply question has buttons of its own.
        char const* const own = which == QDialogButtonBox::Cancel    ? "cancelButton"
                                : which == QDialogButtonBox::Discard ? "discardButton"
                                : which == QDialogButtonBox::Save    ? "acceptButton"
                                                                     : "";
        if (!button && *own)
            button = modal->findChild<QAbstractButton*>(QLatin1String(own));
        if (!button)
            return;
        timer->stop();
        timer->deleteLater();
        report(name, QStringLiteral("asked"));
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            report(QByteArray(name) + "-text", box->text());
        // A picture of the question, for looking at.
        QString const shots = QString::fromLocal8Bit(qgetenv("CORVANTA_SESSION_SHOTS"));
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            modal->grab().save(shots + QStringLiteral("/question-") + QLatin1String(name) + QStringLiteral(".png"));
        }
        QTest::mouseClick(button, Qt::LeftButton);
    });
    timer->start(20);
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void showTab(PluginUI& w, QWidget* page)
{
    QTabBar* bar = w.ui.tabWidget->tabBar();
    int const index = w.ui.tabWidget->indexOf(page);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Drags the handle of `slider` by `dx` pixels with the mouse.
void dragSlider(QSlider* slider, int dx)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->invertedAppearance();
    option.subControls = QStyle::SC_All;
    QRect const handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QPoint p = handle.center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, p);
    for (int i = 1; i <= 5; ++i) {
        QMouseEvent move(QEvent::MouseMove, p + QPoint(dx * i / 5, 0), slider->mapToGlobal(p + QPoint(dx * i / 5, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        CorvantaTest::settle(10);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, p + QPoint(dx, 0));
}

bool previewIdle(PluginUI& w) { return !w.preview()->isRunning(); }

// A digest of the After image's pixels (the result pyramid's base level).
QByteArray resultDigest(PluginUI& w)
{
    DataStorage::PixelPlane const plane = Effect::DataUtils::fullPlane(w.document().resultPyramid());
    ISize const size = plane.size();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    std::vector<std::uint8_t> row(std::size_t(size.width));
    DataStorage::Channel const channels[4] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                              DataStorage::chAlpha};
    for (DataStorage::Channel c : channels) {
        DataStorage::DataChannel const* data = plane.channelReadOnly(c);
        if (!data)
            continue;
        for (int y = 0; y < size.height; ++y) {
            DataStorage::getData(*data, IRect(0, y, size.width, y + 1), row.data(), unsigned(size.width));
            hash.addData(reinterpret_cast<char const*>(row.data()), int(row.size()));
        }
    }
    return hash.result().toHex();
}

QWidget* viewportWidget(PluginUI& w)
{
    // The image window's master view is the largest visible child of the
    // main view.
    QWidget* best = w.ui.mainView;
    int area = 0;
    for (QWidget* c : w.ui.mainView->findChildren<QWidget*>()) {
        if (!c->isVisible())
            continue;
        int const a = c->width() * c->height();
        if (a > area && c->width() > 100) {
            area = a;
            best = c;
        }
    }
    return best;
}

void mouseStroke(QWidget* view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 12; ++i) {
        QPoint const p = from + (to - from) * i / 12;
        QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        CorvantaTest::settle(15);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    CorvantaTest::settle(50);
}

// A pen stroke as the platform delivers it: the image window keeps each
// tablet event's pressure and position and leaves the event unaccepted,
// and Qt then sends the mouse event made of it, which the tool reads with
// the kept tablet data. Done here as Qt does it.
// `midway`, when given, is called halfway with the pen still down.
void tabletStroke(QWidget* view, QPoint from, QPoint to, std::function<void()> const& midway = {})
{
    auto send = [view](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons, qreal pressure) {
        QTabletEvent e(type, QPointF(p), QPointF(view->mapToGlobal(p)), QTabletEvent::Stylus, QTabletEvent::Pen,
                       pressure, 0, 0, 0, 0, 0, Qt::NoModifier, 1, button, buttons);
        QApplication::sendEvent(view, &e);
        if (!e.isAccepted()) {
            QEvent::Type const mt = type == QEvent::TabletPress     ? QEvent::MouseButtonPress
                                    : type == QEvent::TabletRelease ? QEvent::MouseButtonRelease
                                                                    : QEvent::MouseMove;
            QMouseEvent m(mt, p, view->mapToGlobal(p), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &m);
        }
    };
    send(QEvent::TabletPress, from, Qt::LeftButton, Qt::LeftButton, 0.8);
    for (int i = 1; i <= 12; ++i) {
        send(QEvent::TabletMove, from + (to - from) * i / 12, Qt::NoButton, Qt::LeftButton, 0.8);
        CorvantaTest::settle(15);
        if (i == 6 && midway)
            midway();
    }
    send(QEvent::TabletRelease, to, Qt::LeftButton, Qt::NoButton, 0.0);
    CorvantaTest::settle(50);
}

bool runWhole(PluginUI& w)
{
    bool finished = false, taken = false;
    QMetaObject::Connection const c = QObject::connect(&w, &PluginUI::runFinished, [&](bool t) {
        finished = true;
        taken = t;
    });
    click(w.ui.btnRun);
    bool const ok = waitFor([&] { return finished; });
    QObject::disconnect(c);
    return ok && taken;
}

// Oil brush strokes in the After view, each undone and redone.
void brushStrokes(PluginUI& w, bool withTablet)
{
    click(w.ui.btnOilBrush);
    report("brush-tool", w.getToolMode());
    QWidget* view = viewportWidget(w);
    QByteArray const before = resultDigest(w);
    QPoint const c = view->rect().center();
    mouseStroke(view, c + QPoint(-80, -30), c + QPoint(60, 20));
    waitFor([&] { return w.ui.btnUndo->isEnabled(); }, 60000);
    QByteArray const stroked = resultDigest(w);
    report("mouse-stroke-changed", stroked != before ? 1 : 0);
    report("undo-enabled", w.ui.btnUndo->isEnabled() ? 1 : 0);
    if (withTablet) {
        tabletStroke(view, c + QPoint(-60, 40), c + QPoint(70, -10));
        CorvantaTest::settle(100);
        QByteArray const tablet = resultDigest(w);
        report("tablet-stroke-changed", tablet != stroked ? 1 : 0);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier); // undo through the hot key
        CorvantaTest::settle(50);
        report("tablet-undo-restored", resultDigest(w) == stroked ? 1 : 0);
        QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        CorvantaTest::settle(50);
        report("tablet-redo-restored", resultDigest(w) == tablet ? 1 : 0);
        click(w.ui.btnUndo);
        CorvantaTest::settle(50);
    }
    click(w.ui.btnUndo);
    CorvantaTest::settle(50);
    report("undo-restored", resultDigest(w) == before ? 1 : 0);
    if (withTablet) {
        click(w.ui.btnRedo);
        CorvantaTest::settle(50);
        report("redo-restored", resultDigest(w) == stroked ? 1 : 0);
        click(w.ui.btnUndo);
        CorvantaTest::settle(50);
        report("undo-again-restored", resultDigest(w) == before ? 1 : 0);
    }
}

void report(QByteArray const& name, long long value) { report(name.constData(), QString::number(value)); }

// A copy of a pyramid's base level, one vector of 8-bit values per channel
// (red, green, blue and, when asked, alpha; empty for a missing channel).
struct PlanePixels {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint8_t>> channels;

    bool operator==(PlanePixels const& o) const
    {
        return width == o.width && height == o.height && channels == o.channels;
    }
    bool operator!=(PlanePixels const& o) const { return !(*this == o); }
    bool changedAt(PlanePixels const& o, std::size_t i) const
    {
        for (std::size_t c = 0; c < channels.size() && c < o.channels.size(); ++c)
            if (i < channels[c].size() && i < o.channels[c].size() && channels[c][i] != o.channels[c][i])
                return true;
        return false;
    }
};

PlanePixels basePixels(DataStorage::DataPyramid const& pyramid, int channelCount)
{
    DataStorage::PixelPlane const plane = Effect::DataUtils::fullPlane(pyramid);
    PlanePixels out;
    out.width = plane.size().width;
    out.height = plane.size().height;
    DataStorage::Channel const channels[4] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                              DataStorage::chAlpha};
    for (int c = 0; c < channelCount; ++c) {
        std::vector<std::uint8_t> values;
        if (DataStorage::DataChannel const* data = plane.channelReadOnly(channels[c])) {
            values.resize(std::size_t(out.width) * std::size_t(out.height));
            for (int y = 0; y < out.height; ++y)
                DataStorage::getData(*data, IRect(0, y, out.width, y + 1),
                                     values.data() + std::size_t(y) * std::size_t(out.width), unsigned(out.width));
        }
        out.channels.push_back(std::move(values));
    }
    return out;
}

// The After image's pixels (the result pyramid, what the After view shows).
PlanePixels resultPixels(PluginUI& w) { return basePixels(w.document().resultPyramid(), 4); }

// A point of the view widget `view` in pixels of the whole image.
DPoint toImagePoint(PluginUI& w, QWidget* view, QPoint p)
{
    GPU::FastViewport* master = w.ui.mainView->MasterViewport();
    if (!master)
        return DPoint(p.x(), p.y());
    QPoint const q = master->mapFromGlobal(view->mapToGlobal(p));
    return master->View().Viewport2Image(DPoint(q.x(), q.y()));
}

double distanceToSegment(DPoint p, DPoint a, DPoint b)
{
    double const dx = b.x - a.x, dy = b.y - a.y;
    double const length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Distance between two segments: 0 when they cross, else the nearest end.
double segmentDistance(DPoint a, DPoint b, DPoint c, DPoint d)
{
    auto side = [](DPoint p, DPoint q, DPoint r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    double const s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    if (((s1 < 0 && s2 > 0) || (s1 > 0 && s2 < 0)) && ((s3 < 0 && s4 > 0) || (s3 > 0 && s4 < 0)))
        return 0.0;
    return std::min(std::min(distanceToSegment(a, c, d), distanceToSegment(b, c, d)),
                    std::min(distanceToSegment(c, a, b), distanceToSegment(d, a, b)));
}

// Where a stroke from image point a to b changed the pixels: how many
// changed, how many of them lie farther than `reach` from the stroke, and
// at how many of five points along it (a tenth, three tenths, ... of the
// way) a changed pixel lies within reach / 2.
struct StrokeMark {
    int changed = 0;
    int far = 0;
    int alongHit = 0;
    double farthest = 0;
};

StrokeMark markStroke(PlanePixels const& before, PlanePixels const& after, DPoint a, DPoint b, double reach)
{
    StrokeMark mark;
    if (before.width != after.width || before.height != after.height)
        return mark;
    DPoint along[5];
    bool hit[5] = {};
    for (int k = 0; k < 5; ++k)
        along[k] = DPoint(a.x + (b.x - a.x) * (0.1 + 0.2 * k), a.y + (b.y - a.y) * (0.1 + 0.2 * k));
    double const near = std::max(4.0, reach / 2);
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            if (!after.changedAt(before, std::size_t(y) * std::size_t(after.width) + std::size_t(x)))
                continue;
            ++mark.changed;
            DPoint const p(x + 0.5, y + 0.5);
            double const d = distanceToSegment(p, a, b);
            mark.farthest = std::max(mark.farthest, d);
            if (d > reach)
                ++mark.far;
            for (int k = 0; k < 5; ++k)
                if (!hit[k] && std::hypot(p.x - along[k].x, p.y - along[k].y) <= near)
                    hit[k] = true;
        }
    for (bool h : hit)
        mark.alongHit += h ? 1 : 0;
    return mark;
}

// Sum over the pixels a stroke changed of |pixel - source| (red, green,
// blue): how far those pixels are from the picture the history brush
// brings back.
long long distanceToSource(PlanePixels const& image, PlanePixels const& changedFrom, PlanePixels const& source)
{
    long long sum = 0;
    if (source.width != image.width || source.height != image.height)
        return -1;
    std::size_t const n = std::size_t(image.width) * std::size_t(image.height);
    for (std::size_t i = 0; i < n; ++i) {
        if (!image.changedAt(changedFrom, i))
            continue;
        for (std::size_t c = 0; c < 3; ++c)
            if (!image.channels[c].empty() && !source.channels[c].empty())
                sum += std::abs(int(image.channels[c][i]) - int(source.channels[c][i]));
    }
    return sum;
}

// The pixels once the brush is out of its stroke and two reads agree.
PlanePixels settledPixels(PluginUI& w, BrushTool* brush)
{
    if (brush)
        waitFor([brush] { return !brush->inTransaction(); }, 60000);
    PlanePixels last = resultPixels(w);
    for (int i = 0; i < 50; ++i) {
        CorvantaTest::settle(60);
        PlanePixels now = resultPixels(w);
        if (now == last)
            return now;
        last = std::move(now);
    }
    return last;
}

// Presses undo or redo and waits (up to 5 s) for the After image to become
// `expected`; 1 when it did.
int stepTo(PluginUI& w, std::function<void()> const& press, PlanePixels const& expected)
{
    press();
    return waitFor([&] { return resultPixels(w) == expected; }, 60000) ? 1 : 0;
}

// The same for the stroke-direction lines of the Before view.
int stepLinesTo(PluginUI& w, std::function<void()> const& press, Effect::LineList const& expected)
{
    press();
    return waitFor([&] { return w.document().lines() == expected; }, 60000) ? 1 : 0;
}

// A picture of the window for looking at, when CORVANTA_SESSION_SHOTS names
// a folder.
void screenshot(PluginUI& w, QString const& name)
{
    QString const dir = QString::fromLocal8Bit(qgetenv("CORVANTA_SESSION_SHOTS"));
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Clicks a checkable button of the window unless it is already down (a
// click on the current tool's button would switch the tool off).
void choose(QAbstractButton* button)
{
    if (!button->isChecked())
        click(button);
    CorvantaTest::settle(50);
}

// The two stroke paths of the tool cases, in view coordinates around the
// view's centre: the mouse's and the pen's (they cross near the middle).
struct StrokePaths {
    QPoint mouseFrom, mouseTo, penFrom, penTo;
};

StrokePaths strokePaths(QWidget* view)
{
    QPoint const c = view->rect().center();
    return {c + QPoint(-80, -30), c + QPoint(60, 20), c + QPoint(-60, 40), c + QPoint(70, -10)};
}

// One brush of the tool column, chosen by its button: a stroke by mouse and
// one by pen, each of which must change pixels along its path and nowhere
// farther than the tip's radius from it; undone and redone by the hot keys
// and by the buttons to the exact pixels; at the end every edit is undone
// back to `start`. The history brush first gets oil paint along both paths
// to take back.
void brushCase(PluginUI& w, QAbstractButton* button, char const* name, PlanePixels const& start,
               PlanePixels const& source)
{
    auto key = [name](char const* what) { return QByteArray(name) + '.' + what; };
    QWidget* view = viewportWidget(w);
    StrokePaths const path = strokePaths(view);
    bool const restores = button == w.ui.btnHistoryTool;
    if (restores) {
        choose(w.ui.btnOilBrush);
        BrushTool* oil = w.toolRegistry().value(w.getToolMode()).brush;
        mouseStroke(view, path.mouseFrom, path.mouseTo);
        settledPixels(w, oil);
        tabletStroke(view, path.penFrom, path.penTo);
        settledPixels(w, oil);
    }
    choose(button);
    int const mode = w.getToolMode();
    report(key("tool"), mode);
    BrushTool* brush = w.toolRegistry().value(mode).brush;
    if (!brush || w.toolRegistry().value(mode).button != button)
        return;
    view = viewportWidget(w);
    // The tip's radius (the size is its diameter in image pixels) and a
    // little for sub-pixel placement and the view's rounding.
    double const reach = brush->brushSize() / 2.0 + 6.0;
    report(key("reach"), qRound64(reach));

    PlanePixels const before = settledPixels(w, brush);
    mouseStroke(view, path.mouseFrom, path.mouseTo);
    waitFor([&] { return w.ui.btnUndo->isEnabled(); }, 60000);
    PlanePixels const stroked = settledPixels(w, brush);
    StrokeMark const m = markStroke(before, stroked, toImagePoint(w, view, path.mouseFrom),
                                    toImagePoint(w, view, path.mouseTo), reach);
    report(key("mouse-changed"), m.changed);
    report(key("mouse-far"), m.far);
    report(key("mouse-along"), m.alongHit);
    report(key("mouse-farthest"), qRound64(m.farthest));
    if (restores)
        report(key("mouse-nearer-source"),
               distanceToSource(stroked, before, source) < distanceToSource(before, stroked, source) ? 1 : 0);
    screenshot(w, QString::fromLatin1(name) + QStringLiteral("-mouse"));

    // Ctrl+Z with the pen down must leave the stroke and the undo list
    // alone: the mouse stroke stays, the pen stroke is one more step.
    bool undoneMidStroke = false;
    tabletStroke(view, path.penFrom, path.penTo, [&] {
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        CorvantaTest::settle(30);
        undoneMidStroke = !brush->inTransaction() || !w.ui.btnUndo->isEnabled();
    });
    PlanePixels const tablet = settledPixels(w, brush);
    report(key("undo-mid-stroke-ignored"), undoneMidStroke ? 0 : 1);
    StrokeMark const t = markStroke(stroked, tablet, toImagePoint(w, view, path.penFrom),
                                    toImagePoint(w, view, path.penTo), reach);
    report(key("tablet-changed"), t.changed);
    report(key("tablet-far"), t.far);
    report(key("tablet-kept-mouse"), markStroke(before, tablet, toImagePoint(w, view, path.mouseFrom),
                                                toImagePoint(w, view, path.mouseTo), reach).alongHit);
    report(key("tablet-along"), t.alongHit);
    report(key("tablet-farthest"), qRound64(t.farthest));
    if (restores)
        report(key("tablet-nearer-source"),
               distanceToSource(tablet, stroked, source) < distanceToSource(stroked, tablet, source) ? 1 : 0);
    screenshot(w, QString::fromLatin1(name) + QStringLiteral("-tablet"));

    auto hotKey = [&w](Qt::Key k) { return [&w, k] { QTest::keyClick(&w, k, Qt::ControlModifier); }; };
    auto press = [](QAbstractButton* b) { return [b] { click(b); }; };
    report(key("key-undo"), stepTo(w, hotKey(Qt::Key_Z), stroked));
    report(key("key-redo"), stepTo(w, hotKey(Qt::Key_Y), tablet));
    report(key("button-undo-tablet"), stepTo(w, press(w.ui.btnUndo), stroked));
    report(key("button-undo-mouse"), stepTo(w, press(w.ui.btnUndo), before));
    report(key("key-redo-mouse"), stepTo(w, hotKey(Qt::Key_Y), stroked));
    report(key("key-undo-mouse"), stepTo(w, hotKey(Qt::Key_Z), before));
    report(key("button-redo-mouse"), stepTo(w, press(w.ui.btnRedo), stroked));
    report(key("button-redo-tablet"), stepTo(w, press(w.ui.btnRedo), tablet));
    report(key("redo-at-end"), w.ui.btnRedo->isEnabled() ? 0 : 1);

    for (int i = 0; i < 20 && w.ui.btnUndo->isEnabled(); ++i) {
        click(w.ui.btnUndo);
        CorvantaTest::settle(30);
    }
    report(key("undone-to-start"), waitFor([&] { return resultPixels(w) == start; }, 60000) ? 1 : 0);
}

// The stroke-direction pen and eraser of the Before view: the pen's mouse
// and pen strokes add segments along their paths only; the eraser, over
// those lines, removes only segments its path passes near. Each undone and
// redone by the hot keys and the buttons to the exact line list; the After
// image's pixels stay as they were.
void lineCase(PluginUI& w, QAbstractButton* button, char const* name)
{
    auto key = [name](char const* what) { return QByteArray(name) + '.' + what; };
    bool const erasing = button == w.ui.btnLineDrop;
    PlanePixels const pixels = resultPixels(w);
    // The line tools' buttons show in the Before view only.
    choose(w.ui.btnBefore);
    report(key("button-shown"), button->isVisible() ? 1 : 0);
    choose(button);
    CorvantaTest::settle(50);
    report(key("tool"), w.getToolMode());
    report(key("before-view"), w.ui.btnBefore->isChecked() ? 1 : 0);
    QWidget* view = viewportWidget(w);
    StrokePaths const path = strokePaths(view);
    QPoint mouseFrom = path.mouseFrom, mouseTo = path.mouseTo, penFrom = path.penFrom, penTo = path.penTo;
    double reach = 6.0;
    if (erasing) {
        // Short crossings near the left ends of the two drawn lines, each far
        // from the other line, with a small eraser.
        w.strokeTool().setBrushSize(20);
        QPoint const c = view->rect().center();
        mouseFrom = c + QPoint(-70, -55);
        mouseTo = c + QPoint(-70, -5);
        penFrom = c + QPoint(-50, 55);
        penTo = c + QPoint(-50, 15);
        reach = w.strokeTool().brushSize + 4.0;
    }
    report(key("reach"), qRound64(reach));

    // Segments of `now` not in `was` farther than reach from the path.
    auto farSegments = [&](Effect::LineList const& was, Effect::LineList const& now, QPoint from, QPoint to) {
        DPoint const a = toImagePoint(w, view, from), b = toImagePoint(w, view, to);
        int far = 0;
        for (Effect::LineT<float> const& s : now)
            if (std::find(was.begin(), was.end(), s) == was.end() &&
                segmentDistance(DPoint(s.x1, s.y1), DPoint(s.x2, s.y2), a, b) > reach)
                ++far;
        return far;
    };
    // Segments that changed: new ones (drawing) or gone ones (erasing).
    auto changed = [&](Effect::LineList const& was, Effect::LineList const& now) {
        Effect::LineList const& from = erasing ? now : was;
        Effect::LineList const& to = erasing ? was : now;
        int n = 0;
        for (Effect::LineT<float> const& s : to)
            if (std::find(from.begin(), from.end(), s) == from.end())
                ++n;
        return n;
    };

    Effect::LineList const before = w.document().lines();
    mouseStroke(view, mouseFrom, mouseTo);
    CorvantaTest::settle(50);
    Effect::LineList const stroked = w.document().lines();
    report(key("mouse-changed"), changed(before, stroked));
    report(key("mouse-far"), erasing ? farSegments(stroked, before, mouseFrom, mouseTo)
                                     : farSegments(before, stroked, mouseFrom, mouseTo));
    screenshot(w, QString::fromLatin1(name) + QStringLiteral("-mouse"));

    tabletStroke(view, penFrom, penTo);
    CorvantaTest::settle(50);
    Effect::LineList const tablet = w.document().lines();
    report(key("tablet-changed"), changed(stroked, tablet));
    report(key("tablet-far"), erasing ? farSegments(tablet, stroked, penFrom, penTo)
                                      : farSegments(stroked, tablet, penFrom, penTo));
    screenshot(w, QString::fromLatin1(name) + QStringLiteral("-tablet"));

    auto hotKey = [&w](Qt::Key k) { return [&w, k] { QTest::keyClick(&w, k, Qt::ControlModifier); }; };
    auto press = [](QAbstractButton* b) { return [b] { click(b); }; };
    report(key("key-undo"), stepLinesTo(w, hotKey(Qt::Key_Z), stroked));
    report(key("key-redo"), stepLinesTo(w, hotKey(Qt::Key_Y), tablet));
    report(key("button-undo-tablet"), stepLinesTo(w, press(w.ui.btnUndo), stroked));
    report(key("button-undo-mouse"), stepLinesTo(w, press(w.ui.btnUndo), before));
    report(key("key-redo-mouse"), stepLinesTo(w, hotKey(Qt::Key_Y), stroked));
    report(key("key-undo-mouse"), stepLinesTo(w, hotKey(Qt::Key_Z), before));
    report(key("button-redo-mouse"), stepLinesTo(w, press(w.ui.btnRedo), stroked));
    report(key("button-redo-tablet"), stepLinesTo(w, press(w.ui.btnRedo), tablet));
    report(key("redo-at-end"), w.ui.btnRedo->isEnabled() ? 0 : 1);
    report(key("pixels-unchanged"), resultPixels(w) == pixels ? 1 : 0);
}

// The eyedropper of the oil-brush colour: a click on the colour button
// arms it for one pick, a click on the After image takes the colour shown
// there as the brush colour; the image and the undo list stay as they were.
void eyeDropCase(PluginUI& w)
{
    choose(w.ui.btnAfter);
    choose(w.ui.btnOilBrush);
    PlanePixels const before = resultPixels(w);
    bool const couldUndo = w.ui.btnUndo->isEnabled();
    QWidget* view = viewportWidget(w);
    QPoint const at = view->rect().center() + QPoint(-40, 25);
    click(w.ui.currentColorBtn);
    report("eyedrop.armed", w.tempEyeDropperOn() ? 1 : 0);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    CorvantaTest::settle(100);
    report("eyedrop.disarmed", w.tempEyeDropperOn() ? 0 : 1);
    DPoint const p = toImagePoint(w, view, at);
    int const x = int(std::floor(p.x)), y = int(std::floor(p.y));
    QColor const picked = w.brushColor();
    QColor const button = w.ui.currentColorBtn->displayColor();
    int distance = 255, buttonDistance = 255;
    if (x >= 0 && y >= 0 && x < before.width && y < before.height) {
        std::size_t const i = std::size_t(y) * std::size_t(before.width) + std::size_t(x);
        int const shown[3] = {before.channels[0][i], before.channels[1][i], before.channels[2][i]};
        distance = std::max({std::abs(picked.red() - shown[0]), std::abs(picked.green() - shown[1]),
                             std::abs(picked.blue() - shown[2])});
        buttonDistance = std::max({std::abs(button.red() - shown[0]), std::abs(button.green() - shown[1]),
                                   std::abs(button.blue() - shown[2])});
        report("eyedrop.shown", QStringLiteral("%1,%2,%3").arg(shown[0]).arg(shown[1]).arg(shown[2]));
    }
    report("eyedrop.picked", QStringLiteral("%1,%2,%3").arg(picked.red()).arg(picked.green()).arg(picked.blue()));
    report("eyedrop.distance", distance);
    report("eyedrop.button-distance", buttonDistance);
    report("eyedrop.pixels-unchanged", resultPixels(w) == before ? 1 : 0);
    report("eyedrop.undo-unchanged", w.ui.btnUndo->isEnabled() == couldUndo ? 1 : 0);
    screenshot(w, QStringLiteral("eyedrop"));
}

// Every painting tool of the tool column, one after another in one window.
void scriptBrushes(PluginUI& w)
{
    report("run", runWhole(w) ? 1 : 0);
    brushStrokes(w, true);
    PlanePixels const start = resultPixels(w);
    PlanePixels const source = basePixels(w.document().sourcePyramid(), 3);
    struct {
        QAbstractButton* button;
        char const* name;
    } const brushes[] = {{w.ui.btnOilBrush, "oil"},
                         {w.ui.btnRefBrush, "relief"},
                         {w.ui.btnSmudgeTool, "smudge"},
                         {w.ui.btnHistoryTool, "history"}};
    for (auto const& b : brushes)
        brushCase(w, b.button, b.name, start, source);
    eyeDropCase(w);
    lineCase(w, w.ui.btnLinePen, "line-pen");
    lineCase(w, w.ui.btnLineDrop, "line-eraser");
    answerNextQuestion(QDialogButtonBox::Discard, "question");
    w.close();
}

void scriptApply(PluginUI& w)
{
    // A preset: through the combo when it lists the preset, else its option
    // sets shown as a chosen preset shows them.
    QString const preset = QStringLiteral("Bold Strokes");
    int const index = w.ui.comboPresets->findText(preset, Qt::MatchEndsWith);
    if (index >= 0) {
        w.ui.comboPresets->setFocus();
        while (w.ui.comboPresets->currentIndex() != index) {
            int const before = w.ui.comboPresets->currentIndex();
            QTest::keyClick(w.ui.comboPresets, w.ui.comboPresets->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
            if (w.ui.comboPresets->currentIndex() == before)
                break;
        }
        report("preset", w.ui.comboPresets->currentText());
    } else {
        sPluginOption options;
        builtInPresetOptions(preset, &options);
        w.setOptions(options);
        report("preset", preset);
    }
    waitFor([&] { return previewIdle(w); });

    // Two stroke sliders: length and thickness.
    showTab(w, w.ui.pageOilstr);
    QList<NuvelParam*> const rows = w.ui.oilstrPanel->findChildren<NuvelParam*>();
    sPluginOption o0;
    w.getOptions(o0);
    dragSlider(rows.value(2)->sliderBox(), 25);
    CorvantaTest::settle(100);
    waitFor([&] { return previewIdle(w); });
    dragSlider(rows.value(3)->sliderBox(), -20);
    CorvantaTest::settle(100);
    waitFor([&] { return previewIdle(w); });
    sPluginOption o1;
    w.getOptions(o1);
    report("length-moved", o1.oilstr.strokeLength != o0.oilstr.strokeLength ? 1 : 0);
    report("thickness-moved", o1.oilstr.thickness != o0.oilstr.thickness ? 1 : 0);

    // Canvas on (or off when the preset has it), then a signature text.
    showTab(w, w.ui.pageSurface);
    QCheckBox* canvas = w.ui.surfacePanel->findChild<QCheckBox*>(QStringLiteral("faceIsApply"));
    report("canvas-visible", canvas && canvas->isVisible() ? 1 : 0);
    if (canvas)
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(8, canvas->height() / 2));
    waitFor([&] { return previewIdle(w); });
    showTab(w, w.ui.pageSign);
    QGroupBox* textBox = w.ui.artsignPanel->findChild<QGroupBox*>(QStringLiteral("signBoxText"));
    if (textBox && !textBox->isChecked())
        QTest::mouseClick(textBox, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
    QLineEdit* text = w.ui.artsignPanel->findChild<QLineEdit*>(QStringLiteral("signTextEdit"));
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Edrun 2026"));
    QTest::keyClick(text, Qt::Key_Return);
    CorvantaTest::settle(50);
    sPluginOption o2;
    w.getOptions(o2);
    report("canvas-changed", o2.surface.canvas != o1.surface.canvas ? 1 : 0);
    report("signature", o2.artsign.enabled ? o2.artsign.text.text : QString());

    // The whole image, a brush stroke undone, Apply.
    report("run", runWhole(w) ? 1 : 0);
    brushStrokes(w, false);
    click(w.ui.btnOK);
}

// Stroke-direction lines drawn and painted with, then an oil-brush stroke
// kept, then Apply: the painting holds both, the recorded action neither.
void scriptRetouch(PluginUI& w)
{
    report("run", runWhole(w) ? 1 : 0);
    choose(w.ui.btnBefore);
    choose(w.ui.btnLinePen);
    CorvantaTest::settle(50);
    QWidget* view = viewportWidget(w);
    QPoint const c = view->rect().center();
    mouseStroke(view, c + QPoint(-90, -60), c + QPoint(80, 50));
    report("lines", static_cast<long long>(w.document().lines().size()));
    report("run-with-lines", runWhole(w) ? 1 : 0);
    choose(w.ui.btnAfter);
    click(w.ui.btnOilBrush);
    QByteArray const before = resultDigest(w);
    mouseStroke(viewportWidget(w), c + QPoint(-80, 30), c + QPoint(60, -20));
    waitFor([&] { return w.ui.btnUndo->isEnabled(); }, 60000);
    report("brushed", resultDigest(w) != before ? 1 : 0);
    click(w.ui.btnOK);
}

// Where the host writes the painting (the test names it).
QString outputPath() { return QString::fromLocal8Bit(qgetenv("CORVANTA_SESSION_OUTPUT")); }

void scriptBlocked(PluginUI& w)
{
    report("run", runWhole(w) ? 1 : 0);
    QDir().mkpath(outputPath());
    answerNextQuestion(QDialogButtonBox::Ok, "write-problem");
    click(w.ui.btnOK);
    CorvantaTest::settle(100);
    report("open-after-refusal", w.isVisible() ? 1 : 0);
    report("result-kept", w.isResultReady() ? 1 : 0);
    // The closing question's Apply is refused the same way.
    answerNextQuestion(QDialogButtonBox::Save, "close-question");
    answerNextQuestion(QDialogButtonBox::Ok, "close-write-problem");
    w.close();
    CorvantaTest::settle(100);
    report("open-after-closing", w.isVisible() ? 1 : 0);
    QDir().rmdir(outputPath());
    click(w.ui.btnOK);
}

void scriptSignature(PluginUI& w)
{
    showTab(w, w.ui.pageSign);
    Ui_ArtsignPanelUIClass* form = w.ui.artsignPanel->form();
    report("start-size", form->signFontSize->intValue());
    if (!form->signBoxText->isChecked())
        QTest::mouseClick(form->signBoxText, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
    report("text-on", form->signBoxText->isChecked() ? 1 : 0);
    report("text", form->signTextEdit->text());
    QSpinBox* box = form->signFontSize->spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("32"));
    QTest::keyClick(box, Qt::Key_Return);
    CorvantaTest::settle(100);
    report("run", runWhole(w) ? 1 : 0);
    Signature::ArtSign const& sign = w.ui.artsignPanel->renderer();
    report("shown-whole",
           sign.sourceRect() == Detail::RectT<int>(0, 0, sign.decor().width(), sign.decor().height()) ? 1 : 0);
    screenshot(w, QStringLiteral("signature-32"));
    click(w.ui.btnOK);
    report("closed", w.isVisible() ? 0 : 1);
}

void scriptProtected(PluginUI& w)
{
    report("run", runWhole(w) ? 1 : 0);
    QByteArray const file = QFile::encodeName(outputPath());
    ::chmod(file.constData(), 0444);
    answerNextQuestion(QDialogButtonBox::Ok, "read-only");
    click(w.ui.btnOK);
    CorvantaTest::settle(100);
    report("open-after-read-only", w.isVisible() ? 1 : 0);
    report("result-kept", w.isResultReady() ? 1 : 0);
    screenshot(w, QStringLiteral("refused-read-only"));
    QFile::remove(outputPath());
    QFile::link(outputPath() + QStringLiteral(".target"), outputPath());
    answerNextQuestion(QDialogButtonBox::Ok, "link");
    click(w.ui.btnOK);
    CorvantaTest::settle(100);
    report("open-after-link", w.isVisible() ? 1 : 0);
    QFile::remove(outputPath());
    click(w.ui.btnOK);
    report("closed", w.isVisible() ? 0 : 1);
}

// With --force: the painting's file (there when the window opened) is
// replaced by a symbolic link ("link"), made read-only ("read-only") or left
// ("none") while the window is open, then Apply.
void scriptForced(PluginUI& w, QString const& kind)
{
    report("run", runWhole(w) ? 1 : 0);
    QByteArray const file = QFile::encodeName(outputPath());
    if (kind == QLatin1String("link")) {
        QFile::remove(outputPath());
        QFile::link(outputPath() + QStringLiteral(".target"), outputPath());
    } else if (kind == QLatin1String("read-only")) {
        ::chmod(file.constData(), 0444);
    }
    click(w.ui.btnOK);
    report("closed", w.isVisible() ? 0 : 1);
}

void scriptLost(PluginUI& w)
{
    report("run", runWhole(w) ? 1 : 0);
    click(w.ui.btnOK);
    // The window has closed; the host writes once this returns.
    report("closed", w.isVisible() ? 0 : 1);
    QDir().mkpath(outputPath());
}

// Starts a whole-image run with `start` and presses the progress bar's Stop
// once the bar shows `fraction` of the run done (0: as soon as the run's
// thread works; the bar's scale). Reports, under `name`: whether Stop was pressed while the
// run was busy, whether the run was taken, whether a result is ready after
// it, which view is shown, and whether the After image is the one it was
// before the run (no stroke of the stopped run left in it).
void stopCase(PluginUI& w, QAbstractButton* start, double fraction, QByteArray const& name)
{
    QByteArray const shownBefore = resultDigest(w);
    bool finished = false, taken = true, pressed = false;
    QMetaObject::Connection const c = QObject::connect(&w, &PluginUI::runFinished, [&](bool t) {
        finished = true;
        taken = t;
    });
    auto* stopper = new QTimer(&w);
    QObject::connect(stopper, &QTimer::timeout, &w, [&w, stopper, fraction, &pressed] {
        auto* bar = qobject_cast<Nuvel::Document::EvalProgressBar*>(w.ui.mainView->ProgressWidget());
        if (!w.effectThread().isRunning() || !bar || !bar->isVisible() || !bar->commitButton()->isVisible())
            return;
        // The run's progress as the bar shows it, read at once (the bar
        // itself follows every 50 ms).
        QProgressBar const* shown = bar->progressBar();
        int const range = std::max(1, shown->maximum() - shown->minimum());
        int const done = w.effectThread().progress().progressBarDone() - shown->minimum();
        if (double(done) / range < fraction)
            return;
        stopper->stop();
        pressed = true;
        click(bar->commitButton());
    });
    stopper->start(5);
    click(start);
    waitFor([&] { return finished; });
    QObject::disconnect(c);
    stopper->stop();
    stopper->deleteLater();
    CorvantaTest::settle(100);
    report(name + ".pressed", pressed ? 1 : 0);
    report(name + ".taken", taken ? 1 : 0);
    report(name + ".ready", w.isResultReady() ? 1 : 0);
    report(name + ".before", w.ui.btnBefore->isChecked() ? 1 : 0);
    report(name + ".unchanged", resultDigest(w) == shownBefore ? 1 : 0);
    report(name + ".enabled", w.ui.serviceTopPanel->isEnabled() ? 1 : 0);
    screenshot(w, QStringLiteral("stopped-") + QString::fromLatin1(name));
}

void scriptStops(PluginUI& w)
{
    // No painting yet: the After button starts the run, then Run itself,
    // stopped before the strokes (the canvas is then blank), while the
    // direction field is solved, and early and late among the strokes
    // (which take the bar from about 30 to 90 percent).
    stopCase(w, w.ui.btnAfter, 0.3, "after");
    double const moments[] = {0.0, 0.2, 0.45, 0.65};
    for (int i = 0; i < 4; ++i)
        stopCase(w, w.ui.btnRun, moments[i], "first-" + QByteArray::number(i));
    // A whole run, then Run again over its painting, stopped twice.
    report("run", runWhole(w) ? 1 : 0);
    report("painted-shown", w.ui.btnAfter->isChecked() ? 1 : 0);
    screenshot(w, QStringLiteral("painted"));
    stopCase(w, w.ui.btnRun, 0.1, "again-0");
    stopCase(w, w.ui.btnRun, 0.6, "again-1");
    // Apply writes the painting of the current settings.
    click(w.ui.btnOK);
}

// Wheel notches over `w` (up for a positive count); a slider reports its
// new value once the wheel has rested half a second.
void wheelNotches(QWidget* w, int notches)
{
    QPoint const at = w->rect().center();
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    CorvantaTest::settle(700);
}

void scriptKept(PluginUI& w, bool setBack)
{
    report("run", runWhole(w) ? 1 : 0);
    click(w.ui.btnOilBrush);
    QWidget* view = viewportWidget(w);
    QByteArray const painted = resultDigest(w);
    QPoint const c = view->rect().center();
    mouseStroke(view, c + QPoint(-80, -30), c + QPoint(60, 20));
    waitFor([&] { return w.ui.btnUndo->isEnabled(); }, 60000);
    QByteArray const retouched = resultDigest(w);
    report("brushed", retouched != painted ? 1 : 0);

    showTab(w, w.ui.pageOilstr);
    QList<NuvelParam*> const rows = w.ui.oilstrPanel->findChildren<NuvelParam*>();
    sPluginOption o0, o1, o2;
    w.getOptions(o0);
    wheelNotches(rows.value(2)->sliderBox(), 1);
    waitFor([&] { return previewIdle(w); });
    w.getOptions(o1);
    report("changed", o1.oilstr == o0.oilstr ? 0 : 1);
    report("ready-changed", w.isResultReady() ? 1 : 0);
    if (setBack) {
        wheelNotches(rows.value(2)->sliderBox(), -1);
        waitFor([&] { return previewIdle(w); });
        w.getOptions(o2);
        report("set-back", o2.oilstr == o0.oilstr ? 1 : 0);
        report("ready-set-back", w.isResultReady() ? 1 : 0);
    }
    report("kept", resultDigest(w) == retouched ? 1 : 0);
    // What the After view holds, for the test to compare with the painting
    // written.
    PlanePixels const shown = resultPixels(w);
    QImage picture(shown.width, shown.height, QImage::Format_RGBA8888);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(shown.width) + std::size_t(x);
            picture.setPixel(x, y, qRgba(shown.channels[0][i], shown.channels[1][i], shown.channels[2][i],
                                         shown.channels[3].empty() ? 255 : shown.channels[3][i]));
        }
    picture.save(outputPath() + QStringLiteral(".shown.png"));
    answerNextQuestion(QDialogButtonBox::Save, "close-question");
    if (!setBack)
        answerNextQuestion(QDialogButtonBox::Yes, "painting-question");
    w.close();
}

// Moves the preset box to entry `index` by the arrow keys, as a user does.
void choosePresetByKeys(PluginUI& w, int index)
{
    w.ui.comboPresets->setFocus();
    while (w.ui.comboPresets->currentIndex() != index) {
        int const before = w.ui.comboPresets->currentIndex();
        QTest::keyClick(w.ui.comboPresets, before < index ? Qt::Key_Down : Qt::Key_Up);
        if (w.ui.comboPresets->currentIndex() == before)
            break;
    }
    waitFor([&] { return previewIdle(w); });
}

void scriptAsItIs(PluginUI& w)
{
    choosePresetByKeys(w, 3);
    report("first", w.ui.comboPresets->currentText());
    report("run", runWhole(w) ? 1 : 0);
    sPluginOption painted;
    w.getOptions(painted);
    report("painted-length", painted.oilstr.strokeLength);
    report("painted-thickness", painted.oilstr.thickness);
    int other = -1;
    for (int i = 4; i < PluginUI::builtInPresetCount - 1 && other < 0; ++i) {
        sPluginOption o;
        w.FilterParamsFromPreset(w.presetList()[i], o.oilstr, o.surface, o.artsign, false);
        if (o.oilstr.strokeLength != painted.oilstr.strokeLength && o.oilstr.thickness != painted.oilstr.thickness)
            other = i;
    }
    choosePresetByKeys(w, other);
    report("second", w.ui.comboPresets->currentText());
    sPluginOption chosen;
    w.getOptions(chosen);
    report("second-length", chosen.oilstr.strokeLength);
    answerNextQuestion(QDialogButtonBox::Yes, "painting-question");
    click(w.ui.btnOK);
}

void scriptLostReadOnly(PluginUI& w)
{
    report("run", runWhole(w) ? 1 : 0);
    click(w.ui.btnOK);
    report("closed", w.isVisible() ? 0 : 1);
    ::chmod(QFile::encodeName(outputPath()).constData(), 0444);
}

void scriptDiscard(PluginUI& w)
{
    report("run", runWhole(w) ? 1 : 0);
    answerNextQuestion(QDialogButtonBox::Cancel, "question-1");
    w.close();
    CorvantaTest::settle(100);
    report("open-after-cancel", w.isVisible() ? 1 : 0);
    answerNextQuestion(QDialogButtonBox::Discard, "question-2");
    w.close();
}

void scriptInterrupt(PluginUI& w)
{
    // The question comes while the run is busy; Yes stops it.
    bool finished = false, taken = true;
    QObject::connect(&w, &PluginUI::runFinished, [&](bool t) {
        finished = true;
        taken = t;
    });
    answerNextQuestion(QDialogButtonBox::Yes, "interrupt-question");
    // Stop once the run's thread works: the run prepares its options and
    // shows its progress bar first, which on a slow machine takes longer
    // than any fixed delay, and a stop before the thread starts is ignored.
    auto* stopper = new QTimer(&w);
    QObject::connect(stopper, &QTimer::timeout, &w, [&w, stopper] {
        if (!w.effectThread().isRunning())
            return;
        stopper->stop();
        w.actions()->stopAction()->trigger();
    });
    stopper->start(20);
    click(w.ui.btnRun);
    waitFor([&] { return finished; });
    report("run-taken", taken ? 1 : 0);
    report("result-ready", w.isResultReady() ? 1 : 0);
    report("before-shown", w.ui.btnBefore->isChecked() ? 1 : 0);
    report("enabled", w.ui.serviceTopPanel->isEnabled() ? 1 : 0);
    w.close();
}

// Resident and peak memory of this process in KiB (/proc/self/status).
QPair<long long, long long> memoryKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    long long rss = 0, peak = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (QByteArray const& line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLongLong();
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return {rss, peak};
}

// Counts paint events of a widget with the time of the last one.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* w) : widget(w) { w->installEventFilter(this); }
    ~PaintWatch() override { widget->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest) {
            ++paints;
            lastNs = g_sinceStart.nsecsElapsed();
        }
        return false;
    }
    QWidget* widget;
    int paints = 0;
    qint64 lastNs = 0;
};

void scriptBench(PluginUI& w)
{
    qint64 const firstPreview = g_sinceStart.elapsed();
    report("start-to-first-preview-ms", firstPreview);
    report("shown-to-first-preview-ms", firstPreview - g_windowShownAt);
    auto const mem = memoryKiB();
    report("rss-kib", mem.first);
    report("peak-kib", mem.second);

    // Slider release to the new preview shown, five times.
    showTab(w, w.ui.pageOilstr);
    QList<NuvelParam*> const rows = w.ui.oilstrPanel->findChildren<NuvelParam*>();
    QList<qint64> times;
    for (int i = 0; i < 5; ++i) {
        int const starts = w.previewStarts();
        QElapsedTimer t;
        dragSlider(rows.value(2)->sliderBox(), i % 2 ? -18 : 18);
        t.start();
        waitFor([&] { return w.previewStarts() > starts && previewIdle(w); });
        QCoreApplication::processEvents();
        times << t.elapsed();
    }
    std::sort(times.begin(), times.end());
    report("slider-to-preview-ms-median", times.value(2));
    report("slider-to-preview-ms-max", times.last());

    // Oil brush: from a mouse move to the view's next paint.
    report("run", runWhole(w) ? 1 : 0);
    click(w.ui.btnOilBrush);
    QWidget* view = viewportWidget(w);
    PaintWatch watch(view);
    QPoint const c = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, c);
    QList<qint64> latencies;
    for (int i = 1; i <= 30; ++i) {
        QPoint const p = c + QPoint(4 * i - 60, (i % 7) * 3);
        int const paints = watch.paints;
        qint64 const sent = g_sinceStart.nsecsElapsed();
        QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QElapsedTimer t;
        t.start();
        while (watch.paints == paints && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (watch.paints != paints)
            latencies << (watch.lastNs - sent) / 1000;
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, c + QPoint(60, 0));
    std::sort(latencies.begin(), latencies.end());
    report("brush-move-to-paint-us-median", latencies.value(latencies.size() / 2));
    report("brush-move-to-paint-us-max", latencies.isEmpty() ? -1 : latencies.last());
    report("brush-moves-painted", latencies.size());
    auto const after = memoryKiB();
    report("peak-kib-after-run", after.second);
    answerNextQuestion(QDialogButtonBox::Discard, "question");
    w.close();
}

void runScript()
{
    PluginUI* w = editorWindow();
    if (!w)
        return;
    report("loaded", w->hostImageLoaded() ? 1 : 0);
    QApplication::setActiveWindow(w);
    if (g_script == QLatin1String("apply"))
        scriptApply(*w);
    else if (g_script == QLatin1String("as-it-is"))
        scriptAsItIs(*w);
    else if (g_script == QLatin1String("kept") || g_script == QLatin1String("kept-changed"))
        scriptKept(*w, g_script == QLatin1String("kept"));
    else if (g_script == QLatin1String("retouch"))
        scriptRetouch(*w);
    else if (g_script == QLatin1String("discard"))
        scriptDiscard(*w);
    else if (g_script == QLatin1String("stops"))
        scriptStops(*w);
    else if (g_script == QLatin1String("blocked"))
        scriptBlocked(*w);
    else if (g_script == QLatin1String("lost"))
        scriptLost(*w);
    else if (g_script == QLatin1String("lost-read-only"))
        scriptLostReadOnly(*w);
    else if (g_script == QLatin1String("protected"))
        scriptProtected(*w);
    else if (g_script.startsWith(QLatin1String("forced-")))
        scriptForced(*w, g_script.mid(7));
    else if (g_script == QLatin1String("signature"))
        scriptSignature(*w);
    else if (g_script == QLatin1String("interrupt"))
        scriptInterrupt(*w);
    else if (g_script == QLatin1String("bench"))
        scriptBench(*w);
    else if (g_script == QLatin1String("brushes"))
        scriptBrushes(*w);
    else if (g_script == QLatin1String("brush")) {
        report("run", runWhole(*w) ? 1 : 0);
        brushStrokes(*w, true);
        answerNextQuestion(QDialogButtonBox::Discard, "question");
        w->close();
    } else if (g_script == QLatin1String("idle")) {
        report("ready", QCoreApplication::applicationPid());
    } else if (g_script == QLatin1String("show")) {
        sPluginOption o;
        w->getOptions(o);
        report("length", o.oilstr.strokeLength);
        report("thickness", o.oilstr.thickness);
        report("preset-text", w->ui.comboPresets->currentText());
        report("preset-changed", w->isPresetChanged() ? 1 : 0);
        report("save-enabled", w->ui.savePreset->isEnabled() ? 1 : 0);
        report("reset-enabled", w->ui.resetParam->isEnabled() ? 1 : 0);
        w->close();
    } else {
        w->close();
    }
}

// Starts the script once the window shows the host's image and its first
// preview is done.
void watchForWindow(QApplication* app)
{
    auto* timer = new QTimer(app);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        PluginUI* w = editorWindow();
        if (w && g_windowShownAt < 0)
            g_windowShownAt = g_sinceStart.elapsed();
        if (!w || !w->hostImageLoaded() || !w->isEnabled() || w->preview()->isRunning() || w->previewStarts() == 0)
            return;
        timer->stop();
        timer->deleteLater();
        QTimer::singleShot(g_script == QLatin1String("bench") ? 0 : 300, qApp, runScript);
    });
    timer->start(g_script == QLatin1String("bench") ? 5 : 50);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program's entry does.
    Nuvel::GUI::install_mouse_grabber();
    g_sinceStart.start();
    Document::FileFormat::RegisterImageFormats();
    if (argc < 4)
        return -1;
    g_script = QString::fromLocal8Bit(qgetenv("CORVANTA_SESSION"));
    g_report.setFileName(QString::fromLocal8Bit(qgetenv("CORVANTA_SESSION_REPORT")));
    if (!g_report.open(QIODevice::WriteOnly | QIODevice::Append))
        std::fprintf(stderr, "corvanta-session-child: no report file\n");
    RPC::SetupLogFiles(argv[2], argv[3]);
    NuvelLogger::SetLogFileName(argv[3]);
    NuvelLogger::install();
    GPU::OGL::SetDefaultSurfaceFormat();
    Host::setApplicationFactory([] {
        auto* app = new NuvelApplication;
        watchForWindow(app);
        return static_cast<QApplication*>(app);
    });
    Glue::setFilterEntry(slave_ENTRYPOINT);
    return Glue::work_as_slave(argv[1]);
}
