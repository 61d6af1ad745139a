// The editor window's hints: the panel the setting "HintsMode" chooses, the
// translated start text, status tips shown in the panel with the dark
// panel's colour, every control's own hint under the pointer, a hint pane
// that can be read in both skins, and the top bar tall enough for its
// buttons.
#include "base/tests/Settle.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QSettings>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <memory>

using namespace editortest;

namespace {

std::unique_ptr<PluginUI> hintsWindow(short* code, int hintsMode)
{
    QSettings& s = static_cast<NuvelApplication*>(qApp)->appSettings();
    s.clear();
    s.setValue(QStringLiteral("LivePreview"), false);
    if (hintsMode >= 0)
        s.setValue(QStringLiteral("HintsMode"), hintsMode);
    auto w = std::make_unique<PluginUI>(nullptr, nullptr, code);
    w->loadOnFirstShow = false;
    return w;
}

} // namespace

TEST(PluginUIHints, TheSettingChoosesTheHintPanel)
{
    struct Case {
        int mode;  // -1: not set
        bool right, under;
    };
    for (Case const c : {Case{-1, true, false}, Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        short code = 0;
        auto w = hintsWindow(&code, c.mode);
        w->resize(1000, 700);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_EQ(w->ui.PLtextInfo->isVisible(), c.right) << c.mode;
        EXPECT_EQ(w->ui.PLtextInfo2->isVisible(), c.under) << c.mode;
        EXPECT_EQ(w->ui.line_left_bottom->isVisible(), c.under) << c.mode;
        // Nothing empty under the image: the view reaches the bottom edge
        // unless the hint panel is there.
        QWidget* central = w->centralWidget();
        int const viewBottom = w->ui.mainView->mapTo(central, QPoint(0, w->ui.mainView->height())).y();
        if (!c.under) {
            EXPECT_GE(viewBottom, central->height() - 4) << c.mode;
        }
    }
}

TEST(PluginUIHints, StartTextIsTranslatedAndStatusTipsBecomeTheHint)
{
    short code = 0;
    auto w = hintsWindow(&code, 0);
    QString const start = w->ui.PLtextInfo->toPlainText();
    EXPECT_FALSE(start.contains(QStringLiteral("startTEXT"))) << start.toStdString();
    EXPECT_TRUE(start.contains(QStringLiteral("preview"))) << start.toStdString();
    EXPECT_FALSE(w->ui.PLtextInfo->toHtml().contains(QStringLiteral("#18115a"), Qt::CaseInsensitive))
        << w->ui.PLtextInfo->toHtml().toStdString();

    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    // The hint keys of the form read as text, not as keys.
    for (QWidget* widget : {static_cast<QWidget*>(w->ui.btnLinePen), static_cast<QWidget*>(w->ui.btnMoveTool),
                            static_cast<QWidget*>(w->ui.pageSign), static_cast<QWidget*>(w->ui.btnOilBrush)}) {
        QString const tip = widget->statusTip();
        EXPECT_FALSE(tip.isEmpty()) << widget->objectName().toStdString();
        EXPECT_TRUE(tip.contains(QLatin1Char(' '))) << tip.toStdString();
        EXPECT_FALSE(tip.contains(QStringLiteral("HINT"))) << tip.toStdString();
    }

    // A status tip of any widget is the hint, in both panels; an empty one
    // leaves it.
    QStatusTipEvent tip(QStringLiteral("<font color=\"#18115A\">Hello</font> there"));
    QApplication::sendEvent(w->ui.btnRun, &tip);
    EXPECT_EQ(w->ui.PLtextInfo->toPlainText(), QStringLiteral("Hello there"));
    EXPECT_EQ(w->ui.PLtextInfo2->toPlainText(), QStringLiteral("Hello there"));
    EXPECT_FALSE(w->ui.PLtextInfo->toHtml().contains(QStringLiteral("#18115a"), Qt::CaseInsensitive));
    QStatusTipEvent empty{QString()};
    QApplication::sendEvent(w->ui.btnRun, &empty);
    EXPECT_EQ(w->ui.PLtextInfo->toPlainText(), QStringLiteral("Hello there"));
}

TEST(PluginUIHints, TopBarHoldsItsButtonsWhole)
{
    short code = 0;
    auto w = hintsWindow(&code, 0);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QWidget* bar = w->ui.serviceTopPanel;
    for (QWidget* b : {static_cast<QWidget*>(w->ui.btnLink), static_cast<QWidget*>(w->ui.btnUndo),
                       static_cast<QWidget*>(w->ui.btnOK)}) {
        QRect const r(b->mapTo(bar, QPoint(0, 0)), b->size());
        EXPECT_TRUE(bar->rect().contains(r)) << b->objectName().toStdString();
        auto* button = qobject_cast<QAbstractButton*>(b);
        ASSERT_NE(button, nullptr);
        EXPECT_GE(b->height(), button->iconSize().height()) << b->objectName().toStdString();
        EXPECT_GE(button->iconSize().height(), 24) << b->objectName().toStdString();
    }
}

namespace {

QString plain(QString const& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// Moves the pointer onto `widget` and waits until the hint pane shows
// `expected` (the X server reports the move a little later); returns what
// the pane shows then.
QString hoverAndRead(PluginUI& w, QWidget* widget, QString const& expected)
{
    QTest::mouseMove(widget);
    QElapsedTimer t;
    t.start();
    while (plain(w.ui.PLtextInfo->toHtml()) != expected && t.elapsed() < 3000)
        CorvantaTest::settle(10);
    return plain(w.ui.PLtextInfo->toHtml());
}

// WCAG contrast ratio of two opaque colours.
double hintContrast(QColor a, QColor b)
{
    auto luminance = [](QColor c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    double const la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The pointer on a control shows that control's hint, whatever was shown
// before: the top bar's buttons (those that carry an action too, also
// after a language switch), the view switches and the tool buttons.
TEST(PluginUIHints, EveryControlUnderThePointerShowsItsOwnHint)
{
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const startLanguage = app->language();
    short code = 0;
    auto w = hintsWindow(&code, 0);
    w->resize(1200, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 64, 48);
    auto const& ui = w->ui;
    for (QString const& lang : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        app->switchLanguage(lang);
        QCoreApplication::processEvents();
        for (QWidget* control :
             {static_cast<QWidget*>(ui.btnRun), static_cast<QWidget*>(ui.btnOK), static_cast<QWidget*>(ui.btnInfo),
              static_cast<QWidget*>(ui.btnHelp), static_cast<QWidget*>(ui.btnOption), static_cast<QWidget*>(ui.btnLink),
              static_cast<QWidget*>(ui.btnShare), static_cast<QWidget*>(ui.btnMenuLoad),
              static_cast<QWidget*>(ui.btnMenuSave), static_cast<QWidget*>(ui.btnShowStroke),
              static_cast<QWidget*>(ui.btnBefore), static_cast<QWidget*>(ui.btnAfter),
              static_cast<QWidget*>(ui.btnMoveTool), static_cast<QWidget*>(ui.btnLinePen),
              static_cast<QWidget*>(ui.btnHandTool), static_cast<QWidget*>(ui.btnZoomTool)}) {
            SCOPED_TRACE(control->objectName().toStdString());
            ASSERT_TRUE(control->isVisible());
            // First the hint that used to stay.
            QString const undo = plain(ui.btnUndo->statusTip());
            ASSERT_EQ(hoverAndRead(*w, ui.btnUndo, undo).toStdString(), undo.toStdString());
            QString const own = plain(control->statusTip());
            EXPECT_FALSE(own.isEmpty());
            EXPECT_FALSE(own.contains(QStringLiteral("HINT")));
            EXPECT_EQ(hoverAndRead(*w, control, own).toStdString(), own.toStdString());
        }
    }

    // In After a brush's hint; back in Before by a click, the pane no
    // longer shows it.
    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    w->runFilter(false);
    ASSERT_TRUE(w->isResultReady());
    QTest::mouseClick(ui.btnAfter, Qt::LeftButton);
    QString const brush = plain(ui.btnOilBrush->statusTip());
    ASSERT_EQ(hoverAndRead(*w, ui.btnOilBrush, brush).toStdString(), brush.toStdString());
    QString const before = plain(ui.btnBefore->statusTip());
    EXPECT_EQ(hoverAndRead(*w, ui.btnBefore, before).toStdString(), before.toStdString());
    QTest::mouseClick(ui.btnBefore, Qt::LeftButton);
    CorvantaTest::settle(50);
    EXPECT_EQ(plain(ui.PLtextInfo->toHtml()).toStdString(), before.toStdString());
    app->switchLanguage(startLanguage.isEmpty() ? QStringLiteral("en") : startLanguage);
}

namespace {

// The widget whose hint a control shows: the control's own, or that of the
// compound control it is part of (a parameter row's spin box and slider,
// the navigator's zoom controls).
QWidget* hintOwner(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty()) {
            return w == control || w->inherits("NuvelParam") || w->inherits("PowerParam") ||
                           w->inherits("Nuvel::DataView::NavigatorPanel") || w->inherits("Nuvel::GUI::RollupBox") ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
                       ? w
                       : nullptr;
        }
    }
    return nullptr;
}

} // namespace

// Every control of the right-hand column, tab by tab, shows its own hint
// when the pointer comes to it from the control before it (so that no
// hint of a box around it stands in), in every language; each tab
// of the tab bar shows its own page's hint, and the three differ.
TEST(PluginUIHints, EveryControlOfEveryTabShowsItsOwnHint)
{
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const startLanguage = app->language();
    short code = 0;
    auto w = hintsWindow(&code, 0);
    w->resize(1200, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 64, 48);
    auto const& ui = w->ui;
    for (char const* code : {"de", "fr", "es", "it", "pt", "jp", "ru", "en"}) {
        QString const lang = QString::fromLatin1(code);
        SCOPED_TRACE(lang.toStdString());
        app->switchLanguage(lang);
        QCoreApplication::processEvents();
        QTabBar* bar = ui.tabWidget->tabBar();
        QStringList tabHints;
        for (int t = 0; t < ui.tabWidget->count(); ++t) {
            SCOPED_TRACE(ui.tabWidget->widget(t)->objectName().toStdString());
            ui.tabWidget->setCurrentIndex(t);
            QCoreApplication::processEvents();
            // The tabs, each from the one before (the first from the top bar).
            QString const undo = plain(ui.btnUndo->statusTip());
            ASSERT_EQ(hoverAndRead(*w, ui.btnUndo, undo).toStdString(), undo.toStdString());
            for (int i = 0; i < bar->count(); ++i) {
                QString const own = plain(ui.tabWidget->widget(i)->statusTip());
                QTest::mouseMove(bar, bar->tabRect(i).center());
                QElapsedTimer clock;
                clock.start();
                while (plain(ui.PLtextInfo->toHtml()) != own && clock.elapsed() < 3000)
                    CorvantaTest::settle(10);
                EXPECT_EQ(plain(ui.PLtextInfo->toHtml()).toStdString(), own.toStdString()) << "tab " << i;
                if (t == 0)
                    tabHints << own;
            }
            // The page's controls in the order the form made them, then the
            // preset controls under the tabs.
            QWidget* page = ui.tabWidget->widget(t);
            QList<QWidget*> controls = page->findChildren<QWidget*>();
            controls << ui.comboPresets << ui.savePreset << ui.deletePreset << ui.resetParam;
            int checked = 0;
            for (QWidget* control : controls) {
                if (!control->isVisible() || qobject_cast<QScrollBar*>(control) ||
                    !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
                      qobject_cast<QAbstractSlider*>(control) || qobject_cast<QComboBox*>(control) ||
                      qobject_cast<QLineEdit*>(control)))
                    continue;
                SCOPED_TRACE(control->objectName().toStdString() + " in " +
                             control->parentWidget()->objectName().toStdString());
                QWidget* owner = hintOwner(control);
                ASSERT_NE(owner, nullptr) << "no hint of its own";
                QString const own = plain(owner->statusTip());
                EXPECT_FALSE(own.contains(QStringLiteral("HINT"))) << own.toStdString();
                EXPECT_EQ(hoverAndRead(*w, control, own).toStdString(), own.toStdString());
                ++checked;
            }
            EXPECT_GE(checked, 10);
        }
        tabHints.removeDuplicates();
        EXPECT_EQ(tabHints.size(), 3) << tabHints.join(QStringLiteral(" | ")).toStdString();
    }
    app->switchLanguage(startLanguage.isEmpty() ? QStringLiteral("en") : startLanguage);
}

// The hint pane reads in both skins, and in a style without hint colours
// of its own (the old style): its text against its ground has at least the
// contrast of 4.5:1 that body text needs.
TEST(PluginUIHints, TheHintPaneCanBeReadInEverySkin)
{
    for (char const* skin : {"DarkStyle", "NuvelOldStyle", "NuvelStyle"}) {
        SCOPED_TRACE(skin);
        short code = 0;
        auto w = freshWindow(&code, {{QStringLiteral("Style"), QString::fromLatin1(skin)}});
        ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(skin));
        QPalette const p = w->ui.PLtextInfo->palette();
        EXPECT_GE(hintContrast(p.color(QPalette::Text), p.color(QPalette::Base)), 4.5)
            << p.color(QPalette::Text).name().toStdString() << " on " << p.color(QPalette::Base).name().toStdString();
    }
}

// The form's tool tips and hints as the English catalogue gives them: each
// hint a bold title in the hint colour, two line breaks, then its text.
TEST(PluginUIHints, TheFormsTipsAndHintsReadAsTheEnglishCatalogueGivesThem)
{
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const startLanguage = app->language();
    app->switchLanguage(QStringLiteral("en"));
    short code = 0;
    auto w = hintsWindow(&code, 0);
    auto const& ui = w->ui;

    struct Tip {
        QWidget* widget;
        char const* text;
    };
    for (Tip const& t : {Tip{ui.btnMenuLoad, "Load"}, Tip{ui.btnMenuSave, "Save"},
                         Tip{ui.btnShowStroke, "Show/Hide Strokes (Stroke Direction Tool)"},
                         Tip{ui.btnMoveTool, "Quick Preview"}, Tip{ui.btnLinePen, "Stroke Direction"},
                         Tip{ui.btnLineDrop, "Eraser"}, Tip{ui.btnSmudgeTool, "Smudge"}})
        EXPECT_EQ(t.widget->toolTip().toStdString(), std::string(t.text)) << t.widget->objectName().toStdString();

    struct Hint {
        QWidget* widget;
        char const* title;
    };
    for (Hint const& h :
         {Hint{ui.btnMenuLoad, "Load Files"}, Hint{ui.btnMenuSave, "Save Files"},
          Hint{ui.btnShowStroke, "Show/Hide Strokes"}, Hint{ui.btnMoveTool, "Quick Preview"},
          Hint{ui.btnLinePen, "Stroke Direction"}, Hint{ui.btnLineDrop, "Eraser"}, Hint{ui.btnSmudgeTool, "Smudge"},
          Hint{ui.currentColorBtn, "Oil Brush Color"}, Hint{ui.pageOilstr, "Painting"}, Hint{ui.pageSign, "Text"},
          Hint{ui.pageSurface, "Canvas"}, Hint{ui.comboPresets, "Preset List"}, Hint{ui.savePreset, "Save Preset"},
          Hint{ui.deletePreset, "Delete Preset"}, Hint{ui.resetParam, "Reset Preset"}}) {
        SCOPED_TRACE(h.widget->objectName().toStdString());
        QString const head = QStringLiteral("<b><font color=\"#18115A\">%1</font></b><br><br>")
                                 .arg(QString::fromUtf8(h.title));
        QString const tip = h.widget->statusTip();
        EXPECT_TRUE(tip.startsWith(head, Qt::CaseInsensitive)) << tip.toStdString();
        EXPECT_GT(tip.size(), head.size() + 10) << tip.toStdString();
    }
    app->switchLanguage(startLanguage.isEmpty() ? QStringLiteral("en") : startLanguage);
}
