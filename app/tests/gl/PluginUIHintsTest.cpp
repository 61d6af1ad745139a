// The editor window's hints: the panel the setting "HintsMode" chooses, the
// translated start text, status tips shown in the panel with the dark
// panel's colour, and the top bar tall enough for its buttons.
#include "app/NuvelApplication.h"
#include "app/PluginUI.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSettings>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextEdit>

#include <memory>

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
