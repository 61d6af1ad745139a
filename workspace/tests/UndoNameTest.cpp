// The markup of undo names: translation source and context of the main part
// and of numbered parameters, and the user tag.
#include "workspace/UndoRedo.h"

#include <gtest/gtest.h>

namespace Nuvel {
namespace Document {
namespace {

// One row: the markup, the part asked for, and what the call must leave behind. Part 0 is the main
// text, part 1 and up a numbered parameter.
struct ParseCase {
    const char* text;
    int n;
    bool result;
    // Holds for failing rows too: "untouched" means a missing part must not write its outputs.
    const char* source;
    const char* context;
};

TEST(UndoName, ParseTranslateTable)
{
    // A part without a context of its own falls back to UndoRedo, a {TT1} without {/TT1} is no
    // parameter, and lower-case {tc} is plain text. Empty text fails yet still writes both
    // outputs.
    const ParseCase cases[] = {
        {"Layer Visibility", 0, true, "Layer Visibility", "UndoRedo"},
        {"Layer Visibility", 1, false, "untouched", "untouched"},
        {"New %1{TC}Commands{TT1}Drop Shadow{TC1}LayerEffects{/TT1}", 0, true, "New %1", "Commands"},
        {"New %1{TC}Commands{TT1}Drop Shadow{TC1}LayerEffects{/TT1}", 1, true, "Drop Shadow", "LayerEffects"},
        {"Add %1{TT1}Invert{/TT1}", 0, true, "Add %1", "UndoRedo"},
        {"Add %1{TT1}Invert{/TT1}", 1, true, "Invert", "UndoRedo"},
        {"Add %1{TT1}Invert", 1, false, "untouched", "untouched"},
        {"Add %1{TT1}Invert{/TT1}", 2, false, "untouched", "untouched"},
        {"Add {tc}x", 0, true, "Add {tc}x", "UndoRedo"},
        {"", 0, false, "", "UndoRedo"},
    };
    for (const ParseCase& c : cases) {
        // The marker tells "left alone" from "written as empty", which the last row needs.
        QString context = QStringLiteral("untouched"), source = QStringLiteral("untouched");
        EXPECT_EQ(UndoRedo::ParseTranslate(QString::fromUtf8(c.text), context, source, c.n), c.result)
            << c.text << " n=" << c.n;
        EXPECT_EQ(source, QString::fromUtf8(c.source)) << c.text << " n=" << c.n;
        EXPECT_EQ(context, QString::fromUtf8(c.context)) << c.text << " n=" << c.n;
    }
}

TEST(UndoName, TranslatePutsParameterInPlace)
{
    EXPECT_EQ(UndoRedo::Translate(QStringLiteral("New %1{TT1}Drop Shadow{TC1}LayerEffects{/TT1}")),
        QStringLiteral("New Drop Shadow"));
    // Translate does not cut the user tag, so a caller cuts it first with ParseInfoText.
    EXPECT_EQ(UndoRedo::Translate(QStringLiteral("Rename{UT}tag")), QStringLiteral("Rename{UT}tag"));
}

TEST(UndoName, UserTag)
{
    using H = UndoRedo::DataHolder;
    // The flag picks the side of {UT}: true gives the name before it, false the tag after it.
    EXPECT_EQ(H::ParseInfoText(QStringLiteral("Layer Visibility{UT}1aLayerVisible"), true),
        QStringLiteral("Layer Visibility"));
    EXPECT_EQ(H::ParseInfoText(QStringLiteral("Layer Visibility{UT}1aLayerVisible"), false),
        QStringLiteral("1aLayerVisible"));
    EXPECT_EQ(H::ParseInfoText(QStringLiteral("Layer Visibility"), true), QStringLiteral("Layer Visibility"));
    EXPECT_TRUE(H::ParseInfoText(QStringLiteral("Layer Visibility"), false).isEmpty());
    EXPECT_TRUE(H::ParseInfoText(QString(), true).isEmpty());

    H holder;
    // The tag ends where {TT1} begins. Cutting further would take away the text for %1.
    holder.infoText = QStringLiteral("Lock %1{UT}1aLock{TT1}Alpha{/TT1}");
    holder.ClearUserTag();
    EXPECT_EQ(holder.infoText, QStringLiteral("Lock %1{TT1}Alpha{/TT1}"));
    holder.infoText = QStringLiteral("Lock{UT}tag");
    holder.ClearUserTag();
    EXPECT_EQ(holder.infoText, QStringLiteral("Lock"));
    // Clearing a name that has no tag leaves it as it is.
    holder.ClearUserTag();
    EXPECT_EQ(holder.infoText, QStringLiteral("Lock"));
}

} // namespace
} // namespace Document
} // namespace Nuvel
