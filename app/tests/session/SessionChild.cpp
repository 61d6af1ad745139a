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
//   show       report the stroke length and thickness shown, close
//   bench      figures: start and first view to the first preview, slider
//              release to the new preview, memory, brush move to paint
//   brush      Run, then oil-brush strokes by mouse and by tablet, undo and
//              redo, then close with Don't apply
#include "RPC/RpcLog.h"
#include "RPC/glue/GlueFSM.h"
#include "RPC/glue/HostServices.h"
#include "app/FilterEntry.h"
#include "app/HostWidgets.h"
#include "app/NuvelApplication.h"
#include "app/NuvelLogger.h"
#include "app/OptionsBlock.h"
#include "app/PluginUI.h"
#include "app/Presets.h"
#include "datastorage/DataChannel.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "gpu/GLCaps.h"
#include "gui/NuvelParam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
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
        QTest::qWait(20);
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
        QTest::qWait(10);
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
        QTest::qWait(15);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    QTest::qWait(50);
}

// A pen stroke as the platform delivers it: the image window keeps each
// tablet event's pressure and position and leaves the event unaccepted,
// and Qt then sends the mouse event made of it, which the tool reads with
// the kept tablet data. Done here as Qt does it.
void tabletStroke(QWidget* view, QPoint from, QPoint to)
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
        QTest::qWait(15);
    }
    send(QEvent::TabletRelease, to, Qt::LeftButton, Qt::NoButton, 0.0);
    QTest::qWait(50);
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
    waitFor([&] { return w.ui.btnUndo->isEnabled(); }, 10000);
    QByteArray const stroked = resultDigest(w);
    report("mouse-stroke-changed", stroked != before ? 1 : 0);
    report("undo-enabled", w.ui.btnUndo->isEnabled() ? 1 : 0);
    if (withTablet) {
        tabletStroke(view, c + QPoint(-60, 40), c + QPoint(70, -10));
        QTest::qWait(100);
        QByteArray const tablet = resultDigest(w);
        report("tablet-stroke-changed", tablet != stroked ? 1 : 0);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier); // undo through the hot key
        QTest::qWait(50);
        report("tablet-undo-restored", resultDigest(w) == stroked ? 1 : 0);
        QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        QTest::qWait(50);
        report("tablet-redo-restored", resultDigest(w) == tablet ? 1 : 0);
        click(w.ui.btnUndo);
        QTest::qWait(50);
    }
    click(w.ui.btnUndo);
    QTest::qWait(50);
    report("undo-restored", resultDigest(w) == before ? 1 : 0);
    if (withTablet) {
        click(w.ui.btnRedo);
        QTest::qWait(50);
        report("redo-restored", resultDigest(w) == stroked ? 1 : 0);
        click(w.ui.btnUndo);
        QTest::qWait(50);
        report("undo-again-restored", resultDigest(w) == before ? 1 : 0);
    }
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
    QTest::qWait(100);
    waitFor([&] { return previewIdle(w); });
    dragSlider(rows.value(3)->sliderBox(), -20);
    QTest::qWait(100);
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
    QTest::qWait(50);
    sPluginOption o2;
    w.getOptions(o2);
    report("canvas-changed", o2.surface.canvas != o1.surface.canvas ? 1 : 0);
    report("signature", o2.artsign.enabled ? o2.artsign.text.text : QString());

    // The whole image, a brush stroke undone, Apply.
    report("run", runWhole(w) ? 1 : 0);
    brushStrokes(w, false);
    click(w.ui.btnOK);
}

void scriptDiscard(PluginUI& w)
{
    report("run", runWhole(w) ? 1 : 0);
    answerNextQuestion(QDialogButtonBox::Cancel, "question-1");
    w.close();
    QTest::qWait(100);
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
    QTimer::singleShot(200, &w, [&w] { w.actions()->stopAction()->trigger(); });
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
    else if (g_script == QLatin1String("discard"))
        scriptDiscard(*w);
    else if (g_script == QLatin1String("interrupt"))
        scriptInterrupt(*w);
    else if (g_script == QLatin1String("bench"))
        scriptBench(*w);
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
