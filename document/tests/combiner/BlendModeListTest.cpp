// The mode list: entries, order, separators, tags, selection, signals and
// the translated names in the eight catalogues.

#include "document/LayerCombiner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Nuvel::Document::LayerCombiner;
using Mode = LayerCombiner::eMode;

// Item data of every entry; separators read as 0.
std::vector<int> idsOf(const QComboBox& c)
{
    std::vector<int> ids;
    for (int i = 0; i < c.count(); ++i)
        ids.push_back(c.itemData(i, Qt::UserRole).toInt());
    return ids;
}

// A box without the property gives an invalid variant and so an empty string, which matches
// neither tag.
QString tagOf(const QComboBox& c) { return c.property("typeTag").toString(); }

// Ids in display order, 20 entries with four separators among them. Several tests below depend on
// these positions and counts, so a new mode changes their numbers too.
const std::vector<int> kStandardIds = {2, 3, 0, 10, 11, 12, 0, 20, 21, 22, 23, 0, 30, 31, 32, 0, 40, 41, 42, 43};

TEST(BlendModeList, VariantsHoldTheirEntriesInOrder)
{
    std::vector<int> noDissolve = kStandardIds;
    // Index 1 is Dissolve (id 3). Only that entry goes: the separator behind it stays, so the list
    // becomes 2, 0, 10 and so on with 19 entries.
    noDissolve.erase(noDissolve.begin() + 1);
    // Pass Through brings its own separator, which makes 22 entries with Dissolve and 21 without.
    std::vector<int> withPass = {1, 0};
    withPass.insert(withPass.end(), kStandardIds.begin(), kStandardIds.end());
    std::vector<int> withPassNoDissolve = {1, 0};
    withPassNoDissolve.insert(withPassNoDissolve.end(), noDissolve.begin(), noDissolve.end());
    const struct {
        bool passThrough, noDissolve;
        // The table holds references, not copies, so the vectors above must be complete before it
        // is built and must outlive it.
        const std::vector<int>& ids;
        const char* tag;
    } cases[] = {
        {false, false, kStandardIds, "BLEND_Standard"},
        {false, true, noDissolve, "BLEND_Standard"},
        {true, false, withPass, "BLEND_PassThrough"},
        {true, true, withPassNoDissolve, "BLEND_PassThrough"},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        LayerCombiner::ModesToComboBox(&combo, c.passThrough, c.noDissolve, LayerCombiner::Normal);
        EXPECT_EQ(idsOf(combo), c.ids) << c.passThrough << c.noDissolve;
        EXPECT_EQ(tagOf(combo), QLatin1String(c.tag));
        // The popup shows the whole list without scrolling; separators count as entries here.
        EXPECT_EQ(combo.maxVisibleItems(), combo.count());
        // Normal is looked up by id, not by position: it is index 0 in the plain lists but index 2
        // behind Pass Through and its separator.
        EXPECT_EQ(combo.currentData(Qt::UserRole).toInt(), 2);
        for (int i = 0; i < combo.count(); ++i) {
            // QComboBox marks an item made by insertSeparator with this description. The check
            // runs both ways: an entry without an id must be a real separator, and a separator
            // must not carry an id.
            const bool separator = combo.itemData(i, Qt::AccessibleDescriptionRole).toString() ==
                                   QLatin1String("separator");
            EXPECT_EQ(separator, combo.itemData(i, Qt::UserRole).toInt() == 0) << i;
            EXPECT_TRUE(combo.itemIcon(i).isNull());
        }
    }
}

TEST(BlendModeList, EntriesCarryTheSourceNames)
{
    QComboBox combo;
    // The overload without the Dissolve flag keeps Dissolve in the list, as the fourth name below
    // shows.
    LayerCombiner::ModesToComboBox(&combo, true, LayerCombiner::PassThrough);
    const std::vector<const char*> names = {"Pass Through", "", "Normal", "Dissolve", "", "Darken", "Multiply",
                                            "Color Burn", "", "Lighten", "Screen", "Color Dodge", "Linear Dodge", "",
                                            "Overlay", "Soft Light", "Hard Light", "", "Difference", "Exclusion",
                                            "Subtract", "Divide"};
    // This has to stop the test, because the loop indexes the names by item and a longer list
    // would read past their end.
    ASSERT_EQ(combo.count(), int(names.size()));
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_EQ(combo.itemText(i), QLatin1String(names[size_t(i)])) << i;
}

TEST(BlendModeList, PassThroughIsAddedAndRemovedWithoutRebuilding)
{
    QComboBox combo;
    LayerCombiner::ModesToComboBox(&combo, false, false, LayerCombiner::Normal);
    // A mark on an item shows whether the list was rebuilt.
    combo.setItemData(5, QStringLiteral("mark"), Qt::ToolTipRole);
    // Both calls leave Dissolve in, so only the two leading entries differ. They push the marked
    // item from index 5 to 7; a rebuilt list would have lost the mark.
    LayerCombiner::ModesToComboBox(&combo, true, false, LayerCombiner::PassThrough);
    EXPECT_EQ(combo.count(), 22);
    EXPECT_EQ(tagOf(combo), QLatin1String("BLEND_PassThrough"));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.itemData(7, Qt::ToolTipRole).toString(), QLatin1String("mark"));
    EXPECT_EQ(combo.maxVisibleItems(), 22);

    // Taking the two entries away moves the mark back to 5. The selected Pass Through disappears
    // with them, and the requested Screen (id 21) takes its place.
    LayerCombiner::ModesToComboBox(&combo, false, false, LayerCombiner::Screen);
    EXPECT_EQ(idsOf(combo), kStandardIds);
    EXPECT_EQ(tagOf(combo), QLatin1String("BLEND_Standard"));
    EXPECT_EQ(combo.itemData(5, Qt::ToolTipRole).toString(), QLatin1String("mark"));
    EXPECT_EQ(combo.currentData(Qt::UserRole).toInt(), 21);
}

TEST(BlendModeList, SameTagAndModeEmitsNothingAndANewModeEmitsOnce)
{
    QComboBox combo;
    LayerCombiner::ModesToComboBox(&combo, false, LayerCombiner::Overlay);
    // The spy is attached after the first fill, so it counts only what the later calls emit. The
    // signature in the string picks the int form of the signal.
    QSignalSpy spy(&combo, SIGNAL(currentIndexChanged(int)));
    LayerCombiner::ModesToComboBox(&combo, false, LayerCombiner::Overlay);
    EXPECT_EQ(spy.count(), 0);
    LayerCombiner::ModesToComboBox(&combo, false, LayerCombiner::Divide);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(combo.currentData(Qt::UserRole).toInt(), 43);
}

TEST(BlendModeList, RebuildReportsTheSelectionOnce)
{
    // Filling is silent; the final selection is reported.
    QComboBox combo;
    // Here the spy is attached before the fill. A QComboBox selects its first item as soon as one
    // is added to an empty box, so unblocked filling would report index 0 before Multiply.
    QSignalSpy spy(&combo, SIGNAL(currentIndexChanged(int)));
    LayerCombiner::ModesToComboBox(&combo, false, LayerCombiner::Multiply);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(combo.currentData(Qt::UserRole).toInt(), 11);
}

TEST(BlendModeList, ModesNotInTheListSelectTheFirstItem)
{
    // Modes are plain ints so that ids without an entry can be passed through the cast to the
    // enum. Each row must end at index 0, whose id is 2 or 1 depending on the list.
    const struct {
        bool passThrough, noDissolve;
        int mode;
        int wantId;
    } cases[] = {
        {false, true, 7, 2},   // not a mode
        {false, false, 1, 2},  // Pass Through in a list without it
        {false, true, 3, 2},   // Dissolve left out
        {true, false, 5, 1},   // the list starts with Pass Through
    };
    for (const auto& c : cases) {
        QComboBox combo;
        LayerCombiner::ModesToComboBox(&combo, c.passThrough, c.noDissolve, Mode(c.mode));
        // The fallback is a real entry, not the index -1 that QComboBox uses for no selection.
        EXPECT_EQ(combo.currentIndex(), 0) << c.mode;
        EXPECT_EQ(combo.currentData(Qt::UserRole).toInt(), c.wantId) << c.mode;
    }
}

TEST(BlendModeList, TheTagDoesNotRecordDissolve)
{
    // Both variants carry the tag BLEND_Standard, so the second call takes the box as already
    // filled and leaves its 20 entries. Dissolve is therefore still there to be selected; a fresh
    // box would get 19 entries and fall back to Normal.
    QComboBox combo;
    LayerCombiner::ModesToComboBox(&combo, false, false, LayerCombiner::Normal);
    LayerCombiner::ModesToComboBox(&combo, false, true, LayerCombiner::Dissolve);
    EXPECT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.currentData(Qt::UserRole).toInt(), 3);
}

TEST(BlendModeList, ATaggedEmptyOrForeignBoxIsRebuilt)
{
    QComboBox empty;
    // The tag claims a filled list while the box has no items, so the tag alone must not be enough
    // to skip the fill.
    empty.setProperty("typeTag", QStringLiteral("BLEND_Standard"));
    LayerCombiner::ModesToComboBox(&empty, false, LayerCombiner::Normal);
    EXPECT_EQ(idsOf(empty), kStandardIds);

    QComboBox foreign;
    // This box has an item but no tag. The count of 22 below shows that the item was cleared and
    // not kept beside the modes.
    foreign.addItem(QStringLiteral("something else"), 99);
    LayerCombiner::ModesToComboBox(&foreign, true, LayerCombiner::Lighten);
    EXPECT_EQ(foreign.count(), 22);
    EXPECT_EQ(foreign.currentData(Qt::UserRole).toInt(), 20);
}

TEST(BlendModeList, RetranslateFollowsTheLanguageAndKeepsDataAndSelection)
{
    QComboBox combo;
    LayerCombiner::ModesToComboBox(&combo, true, LayerCombiner::SoftLight);
    // An item of an id outside the list gets an empty name.
    combo.addItem(QStringLiteral("five"), 5);
    // Taken after the extra item was added, so id 5 is part of what Retranslate has to preserve.
    const std::vector<int> ids = idsOf(combo);
    const int selected = combo.currentIndex();

    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/nuvellib_de.qm")));
    QCoreApplication::installTranslator(&german);
    // Item texts are stored strings, so installing a translator does not change them by itself;
    // Retranslate has to look the names up again by id.
    LayerCombiner::Retranslate(&combo);
    EXPECT_EQ(combo.itemText(combo.findData(11)), QStringLiteral("Multiplizieren"));
    EXPECT_EQ(combo.itemText(combo.findData(31)), QStringLiteral("Weiches Licht"));
    // The last item is the one with id 5: its old text "five" is replaced by an empty one, not
    // kept.
    EXPECT_EQ(combo.itemText(combo.count() - 1), QString());
    EXPECT_EQ(idsOf(combo), ids);
    EXPECT_EQ(combo.currentIndex(), selected);

    QCoreApplication::removeTranslator(&german);
    LayerCombiner::Retranslate(&combo);
    EXPECT_EQ(combo.itemText(combo.findData(23)), QStringLiteral("Linear Dodge"));
    EXPECT_EQ(combo.itemText(1), QString()); // the separator
}

TEST(BlendModeList, EveryCatalogueTranslatesEveryName)
{
    const char* names[] = {"Pass Through", "Normal",       "Dissolve", "Darken",     "Multiply", "Color Burn",
                           "Lighten",      "Screen",       "Color Dodge", "Linear Dodge", "Overlay", "Soft Light",
                           "Hard Light",   "Difference",   "Exclusion", "Subtract",  "Divide"};
    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(language))))
            << language;
        QStringList seen;
        for (const char* name : names) {
            // Asking the catalogue directly gives an empty string for a missing entry. A lookup
            // through the application would fall back to the source text and hide the gap.
            const QString text = catalogue.translate("Combiners", name);
            EXPECT_FALSE(text.isEmpty()) << language << " " << name;
            // Two modes with the same text could not be told apart in the list. The names seen are
            // collected anew for each language.
            EXPECT_FALSE(seen.contains(text)) << language << " " << name << " shares its text";
            seen << text;
            if (QLatin1String(language) == QLatin1String("en")) {
                EXPECT_EQ(text, QLatin1String(name));
            }
        }
    }
}

// Retranslate renames every entry, the first and the last among them, in
// each of the four lists and each catalogue: an entry's text is the
// catalogue's name of its mode, separators stay empty.
TEST(BlendModeList, RetranslateRenamesEveryEntryFirstAndLastIncluded)
{
    const std::vector<std::pair<int, const char*>> names = {
        {1, "Pass Through"}, {2, "Normal"},       {3, "Dissolve"},    {10, "Darken"},      {11, "Multiply"},
        {12, "Color Burn"},  {20, "Lighten"},     {21, "Screen"},     {22, "Color Dodge"}, {23, "Linear Dodge"},
        {30, "Overlay"},     {31, "Soft Light"},  {32, "Hard Light"}, {40, "Difference"},  {41, "Exclusion"},
        {42, "Subtract"},    {43, "Divide"}};
    // Yields null for an id outside the table, so callers handle the separators' id 0 before using
    // the result as a name.
    auto sourceOf = [&](int id) -> const char* {
        for (const auto& n : names)
            if (n.first == id)
                return n.second;
        return nullptr;
    };
    // Whether some catalogue names each list's first entry otherwise than
    // the source (else the first entry would not show a rename).
    bool firstRenamed[2][2] = {{false, false}, {false, false}};
    // English is left out: its names equal the source names, so a rename could not be seen.
    for (const char* language : {"de", "fr", "es", "it", "pt", "jp", "ru"}) {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(language))));
        for (bool passThrough : {false, true})
            for (bool noDissolve : {false, true}) {
                SCOPED_TRACE(::testing::Message() << language << " pass through " << passThrough << " no dissolve "
                                                << noDissolve);
                QComboBox combo;
                // The list is filled before the catalogue is installed and so starts with source
                // names. Translated texts found later can only come from Retranslate.
                LayerCombiner::ModesToComboBox(&combo, passThrough, noDissolve, LayerCombiner::Normal);
                QCoreApplication::installTranslator(&catalogue);
                LayerCombiner::Retranslate(&combo);
                QCoreApplication::removeTranslator(&catalogue);
                for (int i = 0; i < combo.count(); ++i) {
                    const int id = combo.itemData(i, Qt::UserRole).toInt();
                    // The expected text comes from the catalogue object itself, which still
                    // answers after it was removed from the application.
                    const QString want = id == 0 ? QString() : catalogue.translate("Combiners", sourceOf(id));
                    EXPECT_EQ(combo.itemText(i), want) << "entry " << i << " of " << combo.count();
                    if (i == 0 && want != QLatin1String(sourceOf(id)))
                        firstRenamed[passThrough][noDissolve] = true;
                }
                // and back to the source names
                LayerCombiner::Retranslate(&combo);
                for (int i = 0; i < combo.count(); ++i) {
                    const int id = combo.itemData(i, Qt::UserRole).toInt();
                    EXPECT_EQ(combo.itemText(i), id == 0 ? QString() : QLatin1String(sourceOf(id))) << "entry " << i;
                }
            }
    }
    // A name such as "Normal" is spelled alike in several languages, so one catalogue without a
    // visible rename is no failure; each list needs at least one that shows it.
    for (int p = 0; p < 2; ++p)
        for (int d = 0; d < 2; ++d)
            EXPECT_TRUE(firstRenamed[p][d]) << p << d;
}

} // namespace
