// The editor window keeps the user's work and stays at rest: sharing whose
// sign-in cannot work, brush work before a run, the preview frame through
// Before and After, an idle window with each tool, and the live frames of a
// run.
#include "base/tests/Settle.h"
#include "EditorTestSupport.h"

#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "app/OptionsUI.h"
#include "app/OptionsUIForm.h"
#include "gui/NuvelParam.h"
#include "gui/PublishMenu.h"
#include "imagewindow/NavigatorPanel.h"
#include "imagewindow/tests/ViewToolEvents.h"
#include "publish/PublishDialog.h"
#include "publish/SignInBrowser.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace editortest;
using Nuvel::GPU::FastViewport;

namespace {

bool runUntilKeeps(std::function<bool()> const& done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A shown window with a picture and its preview rendered.
std::unique_ptr<PluginUI> shownWindow(short* code, int width, int height, QMap<QString, QVariant> const& values = {})
{
    auto w = freshWindow(code, values);
    if (!showWithPicture(*w, width, height))
        return nullptr;
    return w;
}

bool connectedTo(FastViewport* view, Nuvel::GPU::Decoration const& decoration)
{
    if (!view)
        return false;
    auto const& list = view->Decorations();
    return std::find(list.begin(), list.end(), &decoration) != list.end();
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets)
            if (w)
                w->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
            ++paints;
        return false;
    }
};

// Clicks the share menu's button for `service` once the menu pops up.
void clickServiceWhenShown(PluginUI& w, QString const& service)
{
    auto* poll = new QTimer(&w);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &w, service] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        auto* publishMenu = w.findChild<Nuvel::GUI::PublishMenu*>();
        for (int i = 0; publishMenu && i < Nuvel::GUI::PublishMenu::ServiceCount; ++i) {
            QToolButton* b = publishMenu->serviceButton(i);
            if (b && b->property("Service").toString() == service) {
                poll->stop();
                poll->deleteLater();
                QTimer::singleShot(0, b, &QToolButton::click);
                return;
            }
        }
    });
    poll->start(20);
}

} // namespace

// Share: every service with a publisher is offered, and a sign-in that
// cannot work (no client id; as root, a browser that would refuse to run)
// is explained in the share dialog while the editor and its painting stay.
TEST(PluginUIKeepsWork, ShareExplainsASignInThatCannotWorkAndTheEditorStays)
{
    short code = 0;
    auto w = shownWindow(&code, 160, 120);
    ASSERT_TRUE(w);
    auto* publishMenu = w->findChild<Nuvel::GUI::PublishMenu*>();
    ASSERT_NE(publishMenu, nullptr);
    QStringList offered;
    for (int i = 0; i < Nuvel::GUI::PublishMenu::ServiceCount; ++i) {
        QToolButton* b = publishMenu->serviceButton(i);
        ASSERT_NE(b, nullptr);
        if (!b->isHidden())
            offered << b->property("Service").toString();
    }
    w->runFilter(false);
    ASSERT_TRUE(w->isResultReady());
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Facebook"), QStringLiteral("Twitter"), QStringLiteral("Flickr"),
                                    QStringLiteral("Tumblr"), QStringLiteral("Google+"), QStringLiteral("Dropbox")}));

    // No traffic leaves the machine: the services point at a closed
    // loopback port, secrets go to a file of the temporary home.
    qputenv("CORVANTA_SECRET_STORE", "file");
    QTemporaryDir dir;
    QString const endpoints = dir.filePath(QStringLiteral("endpoints.ini"));
    {
        QSettings ini(endpoints, QSettings::IniFormat);
        for (char const* service : {"Dropbox", "Twitter"}) {
            ini.beginGroup(QString::fromLatin1(service));
            for (char const* name : {"web", "api", "content", "upload", "callback"})
                ini.setValue(QString::fromLatin1(name), QStringLiteral("http://127.0.0.1:9/") + QString::fromLatin1(name));
            ini.setValue(QStringLiteral("hosts"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("cookieDomains"), QStringLiteral("127.0.0.1"));
            ini.endGroup();
        }
    }
    qputenv("CORVANTA_PUBLISH_ENDPOINTS", QFile::encodeName(endpoints));
    QSettings clients(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("PublishClients"));
    clients.clear();

    bool const root = Nuvel::Publish::SignInBrowserRefusesRoot();
    struct Case
    {
        char const* service;
        char const* clientId; // null: none set
        char const* says;     // a part of the dialog's text
    };
    Case const cases[] = {
        {"Dropbox", nullptr, "needs the client id that Dropbox gives this program"},
        {"Twitter", nullptr, "Set \"clientId\" (and \"clientSecret\" where Twitter gives one) in the group [Twitter]"},
        {"Dropbox", "abcdefghij12345", root ? "needs an ordinary user account" : nullptr},
    };
    std::vector<std::uint8_t> const painting = rgbaOf(w->document().resultPyramid());
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.service) + (c.clientId ? " with a client id" : " without a client id"));
        clients.remove(QString());
        if (c.clientId)
            clients.setValue(QString::fromLatin1(c.service) + QStringLiteral("/clientId"), QString::fromLatin1(c.clientId));
        clients.sync();
        QString shown;
        bool onlyClose = false;
        DialogAnswerer answerer({[&](QWidget* d) {
            auto* dialog = qobject_cast<Nuvel::Publish::PublishDialog*>(d);
            if (!dialog || !dialog->isVisible())
                return false;
            CorvantaTest::settle(100); // past the dialog's start
            shown = dialog->form()->textLabel->text();
            onlyClose = dialog->form()->btnFinish->isVisible() && !dialog->form()->btnLogin->isVisible() &&
                        !dialog->form()->btnUpload->isVisible();
            if (!c.says)
                QTimer::singleShot(0, dialog, &QDialog::reject);
            else
                QTimer::singleShot(0, dialog->form()->btnFinish, &QPushButton::click);
            return true;
        }});
        clickServiceWhenShown(*w, QString::fromLatin1(c.service));
        QTimer::singleShot(0, w->ui.btnShare, &QToolButton::click);
        ASSERT_TRUE(runUntilKeeps([&] { return answerer.done(); }));
        CorvantaTest::settle(50);
        if (c.says) {
            EXPECT_TRUE(shown.contains(QLatin1String(c.says))) << qPrintable(shown);
            EXPECT_TRUE(onlyClose);
        }
        if (!c.clientId) {
            EXPECT_TRUE(shown.contains(clients.fileName())) << qPrintable(shown);
        }
        // The editor is there with its painting.
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(w->hostImageLoaded());
        EXPECT_TRUE(rgbaOf(w->document().resultPyramid()) == painting);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    clients.clear();
    qunsetenv("CORVANTA_PUBLISH_ENDPOINTS");
    qunsetenv("CORVANTA_SECRET_STORE");
}

// Run replaces the result and its brush history: brush work goes only
// after an explicit Yes, also when a stroke setting changed since the run.
TEST(PluginUIKeepsWork, RunAsksBeforeItDropsBrushWork)
{
    struct Case
    {
        char const* what;
        bool settingChanged;
        QDialogButtonBox::StandardButton answer; // NoButton: Escape
        bool kept;
    };
    Case const cases[] = {
        {"Run, No", false, QDialogButtonBox::No, true},
        {"Run, Escape", false, QDialogButtonBox::NoButton, true},
        {"stroke setting changed, Run, No", true, QDialogButtonBox::No, true},
        {"stroke setting changed, Run, Yes", true, QDialogButtonBox::Yes, false},
        {"Run, Yes", false, QDialogButtonBox::Yes, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        auto w = shownWindow(&code, 200, 150);
        ASSERT_TRUE(w);
        w->runFilter(false);
        ASSERT_TRUE(w->isResultReady());
        w->ui.btnAfter->click();
        w->ui.btnOilBrush->click();
        ASSERT_EQ(w->getToolMode(), 7);
        std::vector<std::uint8_t> const painted = rgbaOf(w->document().resultPyramid());
        QWidget* view = w->ui.mainView->MasterViewport();
        ASSERT_NE(view, nullptr);
        QPoint const mid(view->width() / 2, view->height() / 2);
        Nuvel::DataView::testing::dragAlong(
            view, {mid - QPoint(60, 20), mid - QPoint(30, 10), mid, mid + QPoint(30, 10), mid + QPoint(60, 20)});
        // The brush paints on its own worker: its undo step comes when it is done.
        ASSERT_TRUE(runUntilKeeps([&] { return w->ui.btnUndo->isEnabled(); }, 10000))
            << "the brush stroke left nothing to undo";
        std::vector<std::uint8_t> const retouched = rgbaOf(w->document().resultPyramid());
        ASSERT_FALSE(retouched == painted);
        if (c.settingChanged) {
            // One wheel notch over the stroke-length slider, which reports
            // once the wheel has rested.
            QList<NuvelParam*> const rows = w->ui.oilstrPanel->findChildren<NuvelParam*>();
            ASSERT_GT(rows.size(), 2);
            QSlider* slider = rows[2]->sliderBox();
            Nuvel::DataView::testing::wheelAt(slider, slider->rect().center(), 120);
            CorvantaTest::settle(700);
            EXPECT_FALSE(w->isResultReady());
        }
        DialogAnswerer::Step step = c.answer == QDialogButtonBox::NoButton
                                        ? DialogAnswerer::Step([](QWidget* d) {
                                              QTimer::singleShot(0, d, [d] { QTest::keyClick(d, Qt::Key_Escape); });
                                              return true;
                                          })
                                        : DialogAnswerer::button(c.answer);
        DialogAnswerer answerer({step});
        w->ui.btnRun->click();
        ASSERT_TRUE(runUntilKeeps([&] { return answerer.done() && !w->effectThread().isRunning(); }));
        CorvantaTest::settle(50);
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen[0],
                  QStringLiteral("WarningDlg: ") +
                      QCoreApplication::translate("Corvanta", "Change the result by brushes will be lost, continue?"));
        EXPECT_FALSE(w->actions()->runAction()->isChecked());
        if (c.kept) {
            EXPECT_TRUE(rgbaOf(w->document().resultPyramid()) == retouched);
            // (after a stroke setting changed the window shows Before, whose
            // undo is the line history's)
            if (!c.settingChanged) {
                EXPECT_TRUE(w->ui.btnUndo->isEnabled());
            }
        } else {
            EXPECT_TRUE(w->isResultReady());
            EXPECT_FALSE(rgbaOf(w->document().resultPyramid()) == retouched);
            EXPECT_FALSE(w->ui.btnUndo->isEnabled());
        }
        w->hide();
    }
}

// Before, After and Before again: the preview frame, its preview and its
// tool come back in the view and in the navigator.
TEST(PluginUIKeepsWork, BeforeAfterBeforeKeepsThePreviewFrame)
{
    short code = 0;
    auto w = shownWindow(&code, 800, 600);
    ASSERT_TRUE(w);
    auto const& tools = w->toolRegistry();
    Nuvel::DataView::PreviewRectTool& frame = w->previewTool();
    FastViewport* master = w->ui.mainView->MasterViewport();
    FastViewport* navigator = w->ui.mainNavigator->NavigatorViewport();
    ASSERT_NE(master, nullptr);
    ASSERT_NE(navigator, nullptr);
    Nuvel::IRect const rect = frame.EffectRect();
    auto expectFrame = [&](char const* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(w->ui.mainView->Tool(), static_cast<Nuvel::DataView::AbstractTool*>(&frame));
        EXPECT_TRUE(tools[1].button->isChecked());
        EXPECT_EQ(w->getToolMode(), 1);
        EXPECT_TRUE(connectedTo(master, frame.ViewportDecoration()));
        EXPECT_TRUE(frame.ViewportDecoration().IsVisible());
        EXPECT_TRUE(connectedTo(navigator, frame.NavigatorDecoration()));
        EXPECT_TRUE(frame.NavigatorDecoration().IsVisible());
        EXPECT_EQ(frame.EffectRect(), rect);
    };
    expectFrame("first Before");
    w->ui.btnAfter->click();
    ASSERT_TRUE(runUntilKeeps([&] { return w->isResultReady() && !w->effectThread().isRunning(); }));
    CorvantaTest::settle(50);
    EXPECT_FALSE(connectedTo(master, frame.ViewportDecoration()));
    w->ui.btnBefore->click();
    ASSERT_TRUE(waitForPreview(*w));
    CorvantaTest::settle(50);
    expectFrame("Before again");
    EXPECT_TRUE(frame.HasImage());
    // The tool switched off and picked again from its button is the same
    // frame, connected once.
    tools[1].button->click();
    EXPECT_EQ(w->getToolMode(), 0);
    tools[1].button->click();
    ASSERT_TRUE(waitForPreview(*w));
    CorvantaTest::settle(50);
    expectFrame("tool picked again");
    // Switched off by the user in Before, it stays off through After.
    tools[1].button->click();
    w->ui.btnAfter->click();
    w->ui.btnBefore->click();
    EXPECT_EQ(w->getToolMode(), 0);
    tools[1].button->click();
    EXPECT_EQ(std::count(master->Decorations().begin(), master->Decorations().end(), &frame.ViewportDecoration()), 1);
}

// At rest the window draws nothing: with every tool, in its view, no frame
// is scheduled for a second once the marching ants have come to rest.
TEST(PluginUIKeepsWork, AnIdleWindowSchedulesNoRepaintWithAnyTool)
{
    short code = 0;
    auto w = shownWindow(&code, 800, 600);
    ASSERT_TRUE(w);
    // The ants march only in the active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->runFilter(false);
    ASSERT_TRUE(w->isResultReady());
    FastViewport* master = w->ui.mainView->MasterViewport();
    FastViewport* navigator = w->ui.mainNavigator->NavigatorViewport();
    ASSERT_NE(master, nullptr);
    ASSERT_NE(navigator, nullptr);
    struct Row
    {
        int mode;
        bool before;
    };
    Row const rows[] = {{0, true}, {1, true},  {2, true},  {3, true},  {10, true}, {11, true},
                        {4, false}, {6, false}, {7, false}, {8, false}, {10, false}, {1, true}};
    for (Row const& r : rows) {
        SCOPED_TRACE(r.mode);
        r.before ? w->ui.btnBefore->click() : w->ui.btnAfter->click();
        if (r.mode == 0)
            w->setToolMode(-1, false);
        else if (w->getToolMode() != r.mode)
            w->toolRegistry()[r.mode].button->click();
        ASSERT_TRUE(waitForPreview(*w));
        // A frame the ants ask for redraws their place, not the whole view.
        CorvantaTest::settle(200);
        if (r.mode == 1) {
            EXPECT_GT(master->RepaintInterval(), 0) << "the ants march for a while after a change";
            EXPECT_EQ(master->LastFrameKind(), FastViewport::FrameKind::Partial);
        }
        CorvantaTest::settle(FastViewport::kAnimationRestMs + 200);
        PaintCounter counter({master, navigator, w.get()});
        int const framesBefore = master->FramesDrawn() + navigator->FramesDrawn();
        CorvantaTest::settle(1000);
        EXPECT_EQ(counter.paints, 0);
        EXPECT_EQ(master->FramesDrawn() + navigator->FramesDrawn(), framesBefore);
        EXPECT_EQ(master->RepaintInterval(), 0);
        EXPECT_EQ(navigator->RepaintInterval(), 0);
    }
}

// A run with "Animated Processing" keeps the picture on screen until its
// strokes come: never the renderer's blank canvas.
TEST(PluginUIKeepsWork, LiveRunKeepsTheOldPictureUntilStrokesCome)
{
    short code = 0;
    auto w = shownWindow(&code, 900, 700);
    ASSERT_TRUE(w);
    appSettings().setValue(QStringLiteral("LivePreview"), true);
    w->runFilter(false);
    ASSERT_TRUE(w->isResultReady());
    w->ui.btnAfter->click();
    std::vector<std::uint8_t> const old = rgbaOf(w->document().resultPyramid());
    int samples = 0, blank = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!w->effectThread().isRunning())
            return;
        std::vector<std::uint8_t> const shown = rgbaOf(w->document().resultPyramid());
        std::size_t white = 0;
        for (std::size_t i = 0; i + 3 < shown.size(); i += 4)
            white += shown[i] == 255 && shown[i + 1] == 255 && shown[i + 2] == 255;
        ++samples;
        blank += 2 * white > shown.size() / 4;
    });
    sampler.start(5);
    DialogAnswerer none({});
    w->ui.btnRun->click();
    sampler.stop();
    appSettings().setValue(QStringLiteral("LivePreview"), false);
    EXPECT_TRUE(none.seen.isEmpty());
    ASSERT_TRUE(w->isResultReady());
    EXPECT_GT(samples, 0);
    EXPECT_EQ(blank, 0) << "of " << samples << " looks at the After view during the run";
    EXPECT_TRUE(w->ui.btnAfter->isChecked());
    EXPECT_FALSE(old.empty());
}

// Pictures for a person to look at, written only when CORVANTA_WINDOW_SHOTS
// names a folder: the first window, the options dialog with a focused
// combo box, the dark skin's hint pane and the share dialog's explanation.
TEST(PluginUIKeepsWork, Screenshots)
{
    QByteArray const folder = qgetenv("CORVANTA_WINDOW_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "CORVANTA_WINDOW_SHOTS not set";
    QString const base = QString::fromLocal8Bit(folder) + QLatin1Char('/');
    for (char const* skin : {"NuvelStyle", "DarkStyle"}) {
        QString const name = QString::fromLatin1(skin).toLower();
        short code = 0;
        auto w = freshWindow(&code, {{"Style", QString::fromLatin1(skin)}});
        w->loadOnFirstShow = false;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        putPicture(*w, 1200, 800);
        w->setBefore(true);
        w->setToolMode(1, true);
        w->zoomInit();
        ASSERT_TRUE(waitForPreview(*w));
        CorvantaTest::settle(300);
        EXPECT_TRUE(w->grab().save(base + QStringLiteral("first-window-") + name + QStringLiteral(".png")));
        {
            // The share menu, popped up from its button and grabbed open.
            QMenu* menu = w->ui.btnShare->menu();
            ASSERT_NE(menu, nullptr);
            QTimer::singleShot(300, menu, [menu, base, name] {
                menu->grab().save(base + QStringLiteral("share-menu-") + name + QStringLiteral(".png"));
                menu->close();
            });
            w->ui.btnShare->click();
        }
        OptionsUI options(w.get());
        options.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
        options.activateWindow();
        (void)QTest::qWaitForWindowActive(&options);
        options.form()->themeCombo->setFocus(Qt::TabFocusReason);
        CorvantaTest::settle(100);
        EXPECT_TRUE(options.grab().save(base + QStringLiteral("options-focus-theme-") + name + QStringLiteral(".png")));
        options.form()->langCombo->setFocus(Qt::TabFocusReason);
        CorvantaTest::settle(100);
        EXPECT_TRUE(options.grab().save(base + QStringLiteral("options-focus-language-") + name + QStringLiteral(".png")));
        options.close();
        w->close();
    }
}

namespace {

// The share of a widget's pixels near `colour` (each channel within 40).
double shareNear(QImage const& image, QColor const& colour)
{
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor const p = image.pixelColor(x, y);
            near += std::abs(p.red() - colour.red()) < 40 && std::abs(p.green() - colour.green()) < 40 &&
                    std::abs(p.blue() - colour.blue()) < 40;
        }
    return double(near) / double(std::max(1, image.width() * image.height()));
}

// The relative luminance contrast (WCAG) of two colours.
double contrast(QColor const& a, QColor const& b)
{
    auto lum = [](QColor const& c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    double const x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// What the skins show can be read: a focused combo box keeps its text's
// colour, the hint pane's text stands out from its ground in both skins.
TEST(PluginUIKeepsWork, FocusedComboBoxesAndTheHintPaneCanBeRead)
{
    for (char const* skin : {"NuvelStyle", "DarkStyle"}) {
        SCOPED_TRACE(skin);
        short code = 0;
        auto w = freshWindow(&code, {{"Style", QString::fromLatin1(skin)}});
        w->loadOnFirstShow = false;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        OptionsUI options(w.get());
        options.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
        options.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&options));
        for (QComboBox* combo : {options.form()->themeCombo, options.form()->langCombo}) {
            SCOPED_TRACE(combo->currentText().toStdString());
            combo->clearFocus();
            CorvantaTest::settle(50);
            QImage const unfocused = combo->grab().toImage();
            combo->setFocus(Qt::TabFocusReason);
            CorvantaTest::settle(50);
            ASSERT_TRUE(combo->hasFocus());
            QImage const focused = combo->grab().toImage();
            // The text is drawn the same with and without the focus: the
            // field does not change, so neither may its text.
            EXPECT_TRUE(focused == unfocused);
            QColor const text = combo->palette().color(QPalette::Text);
            EXPECT_GT(shareNear(focused, text), 0.002) << "no text in the box's text colour";
        }
        QColor const ground = w->ui.PLtextInfo->palette().color(QPalette::Base);
        QColor const words = w->ui.PLtextInfo->palette().color(QPalette::Text);
        // (the light skin's white on mid grey reaches 3.5)
        EXPECT_GE(contrast(ground, words), 3.0) << ground.name().toStdString() << " / " << words.name().toStdString();
        options.close();
    }
}

// The first window (no size remembered) shows the picture and the whole
// panel column with the presets, within the screen; the zoom the window
// chose follows the window's size until the user zooms.
TEST(PluginUIKeepsWork, TheFirstWindowShowsThePanelsAndItsZoomFollowsItsSize)
{
    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    QRect const screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w->width(), screen.width());
    EXPECT_LE(w->height(), screen.height());
    EXPECT_GE(w->width(), std::min(1200, screen.width() * 9 / 10));
    EXPECT_GE(w->height(), std::min(900, screen.height() * 9 / 10));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    CorvantaTest::settle(100);
    // The presets box is inside the window, not below the column's scroll.
    QWidget* presets = w->ui.comboPresets;
    QPoint const bottom = presets->mapTo(w.get(), QPoint(0, presets->height()));
    EXPECT_LE(bottom.y(), w->height());
    EXPECT_TRUE(presets->visibleRegion().boundingRect().height() >= presets->height() - 1);

    putPicture(*w, 2400, 1600);
    w->setBefore(true);
    w->zoomInit();
    CorvantaTest::settle(50);
    double const fit = w->ui.mainView->ImageZoom();
    EXPECT_LT(fit, 1.0);
    w->resize(w->width() - 300, w->height() - 200);
    ASSERT_TRUE(runUntilKeeps([&] { return w->ui.mainView->ImageZoom() < fit; }, 3000));
    double const smaller = w->ui.mainView->ImageZoom();
    // The user zooms: the window's size no longer changes the zoom.
    w->zoomIn();
    double const chosen = w->ui.mainView->ImageZoom();
    EXPECT_NE(chosen, smaller);
    w->resize(w->width() + 200, w->height() + 150);
    CorvantaTest::settle(200);
    EXPECT_EQ(w->ui.mainView->ImageZoom(), chosen);
}
