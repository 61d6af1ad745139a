// The panels' texts come from the product catalogues: labels and rich-text
// status tips in the contexts "Brushes" and "BrushesArtistic".
#include "BrushRig.h"

#include "painting/HistoryTool.h"
#include "painting/OilBrushTool.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTranslator>

#include <gtest/gtest.h>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function and cannot be used
// inside one. It registers the compiled-in resources, without which the ":/translate" paths may
// not be found.
static void loadBrushCatalogues()
{
    Q_INIT_RESOURCE(translations);
}

namespace Nuvel {
namespace {

using brushtest::Rig;

// language picks the catalogue file and also names the test, so it has to be a valid googletest
// name. The texts are UTF-8 and are decoded with fromUtf8() before the comparison.
struct CatalogueText {
    const char* language;
    const char* washing;
    const char* sizeLabel;
};

class BrushTexts : public ::testing::TestWithParam<CatalogueText> {};

TEST_P(BrushTexts, PanelsShowTheCatalogueTexts)
{
    loadBrushCatalogues();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString(":/translate/Translations/corvanta_%1.qm").arg(GetParam().language)));
    // Installed before the panel is made, so that texts looked up while it is being built already
    // come from this catalogue.
    QApplication::installTranslator(&translator);
    Rig rig;
    OilBrushTool oil;
    // The brush needs its window before the panel can be made; MakeContextUI() gives null without
    // one.
    rig.attach(oil);
    ASSERT_NE(oil.MakeContextUI(), nullptr);
    EXPECT_EQ(oil.washingControl()->text(), QString::fromUtf8(GetParam().washing));
    EXPECT_EQ(oil.sizeControl()->label()->text(), QString::fromUtf8(GetParam().sizeLabel));
    // A status tip is a bold coloured title, two breaks and a sentence.
    const QString tip = oil.reliefControl()->statusTip();
    EXPECT_TRUE(tip.startsWith("<b><font color=\"#18115A\">")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("</font></b><br><br>")) << tip.toStdString();
    oil.AcceptContextUI(true);
    // Takes the catalogue out again, so the next language does not start with this one still
    // installed.
    QApplication::removeTranslator(&translator);
}

INSTANTIATE_TEST_SUITE_P(Languages, BrushTexts,
    ::testing::Values(CatalogueText{"en", "Cleaning", "Size, px"}, CatalogueText{"de", "Reinigen", "Größe, px"},
        CatalogueText{"ru", "Очистка", "Размер, пикс."}),
    [](const ::testing::TestParamInfo<CatalogueText>& info) { return std::string(info.param.language); });

// Checks the one control of the history panel, with the English catalogue only. Its tip must keep
// the brush name in bold, so the markup has to survive the translation file.
TEST(BrushTexts, HistoryPanelNamesItsSourceBox)
{
    loadBrushCatalogues();
    QTranslator translator;
    ASSERT_TRUE(translator.load(":/translate/Translations/corvanta_en.qm"));
    QApplication::installTranslator(&translator);
    Rig rig;
    HistoryTool history;
    rig.attach(history);
    ASSERT_NE(history.MakeContextUI(), nullptr);
    EXPECT_EQ(history.sourceControl()->text(), QString("Restore to Original"));
    EXPECT_TRUE(history.sourceControl()->statusTip().contains("<b>Smudge</b>"));
    history.AcceptContextUI(true);
    QApplication::removeTranslator(&translator);
}

} // namespace
} // namespace Nuvel
