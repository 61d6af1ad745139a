// The effect base: flags, names, the add-effect menu.

#include "document/LayerEffect.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document;

namespace {

// A minimal concrete effect. Its class info entry is the source of the text that Name() returns.
class NamedEffectForBase : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Perspective Shadow")
public:
    NamedEffectForBase() = default;
    NamedEffectForBase(const NamedEffectForBase&) = default;
    Scriptable* Clone() const override { return new NamedEffectForBase(*this); }
    ePriority Priority() const override { return eUnder; }
    void RescaleParameters(float) override {}
    shared_ptr<LayerCombiner> ResultCombiner() const override { return combiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() override { return combiner; }
    int GetLayerEffectType() const override { return tPerspectiveShadow; }
    // The base comparison alone does not tell classes apart; isSameKind() adds that check.
    bool IsEqualParameters(const LayerEffect* other) const override
    {
        return LayerEffect::IsEqualParameters(other) && isSameKind(other);
    }
    shared_ptr<LayerCombiner> combiner;
};

// Q_OBJECT gives this class a meta-object of its own, which makes it a different kind from its
// base, although it declares no name entry.
class UnnamedEffectForBase : public NamedEffectForBase {
    Q_OBJECT
public:
    // Without this override a clone would be a plain NamedEffectForBase.
    Scriptable* Clone() const override { return new UnnamedEffectForBase(*this); }
};

} // namespace

TEST(LayerEffectBaseTest, CopyKeepsDisabledFlagAndSwapExchangesIt)
{
    NamedEffectForBase a;
    EXPECT_FALSE(a.IsDisabled());
    a.SetDisabled(true);
    // Clone() hands over a raw pointer that the caller must delete.
    std::unique_ptr<Scriptable> copy(a.Clone());
    EXPECT_TRUE(static_cast<LayerEffect*>(copy.get())->IsDisabled());

    NamedEffectForBase b;
    a.swap(b);
    EXPECT_FALSE(a.IsDisabled());
    EXPECT_TRUE(b.IsDisabled());
    // The flag does not take part in the comparison; the class does.
    EXPECT_TRUE(a.IsEqualParameters(&b));
    UnnamedEffectForBase other;
    EXPECT_FALSE(a.IsEqualParameters(&other));
}

TEST(LayerEffectBaseTest, NamesComeFromClassInfo)
{
    NamedEffectForBase named;
    EXPECT_EQ(named.Name(), QStringLiteral("Perspective Shadow"));
    EXPECT_TRUE(named.IconName().isNull());
    UnnamedEffectForBase unnamed;
    // The subclass inherits the entry through the meta-object chain.
    EXPECT_EQ(unnamed.Name(), QStringLiteral("Perspective Shadow"));
    EXPECT_EQ(QString(LayerEffect::TypeName(2)), QStringLiteral("Drop Shadow"));
    // Type numbers run from 0 to 10. Values just outside on either side give a null name, and the
    // translated form gives an empty string.
    EXPECT_EQ(LayerEffect::TypeName(11), nullptr);
    EXPECT_EQ(LayerEffect::TypeName(-1), nullptr);
    EXPECT_TRUE(LayerEffect::TranslatedTypeName(11).isEmpty());
}

TEST(LayerEffectBaseTest, FillBuildsTheMenuInGroups)
{
    QMenu menu;
    // Fill() replaces the contents of the menu; if this entry survived, the size check below would
    // fail.
    menu.addAction(QStringLiteral("old entry"));
    LayerEffect::Fill(&menu);
    // -1 marks a separator.
    const std::vector<int> expected = {0, 8, 9, -1, 6, 5, -1, 1, -1, 2, 3, 10, -1, 4, 7};
    const QList<QAction*> actions = menu.actions();
    // The loop indexes expected by action position, so a wrong size has to end the test here.
    ASSERT_EQ(actions.size(), int(expected.size()));
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        if (expected[i] < 0) {
            EXPECT_TRUE(actions[i]->isSeparator());
            continue;
        }
        // Each action carries its type number as data. Retranslate() relies on that number to find
        // the right text again.
        EXPECT_EQ(actions[i]->data().toInt(), expected[i]);
        EXPECT_EQ(actions[i]->text(), QString(LayerEffect::TypeName(expected[i])));
    }
}

TEST(LayerEffectBaseTest, RetranslateRenamesOnlyEffectActions)
{
    QMenu menu;
    LayerEffect::Fill(&menu);
    for (QAction* action : menu.actions())
        action->setText(QStringLiteral("stale"));
    QAction* eleven = menu.addAction(QStringLiteral("eleven"));
    eleven->setData(11);
    QAction* minus = menu.addAction(QStringLiteral("minus"));
    minus->setData(-1);
    // This data is a string that converts to 2, a valid type number. The action must still be left
    // alone, because only data stored as an int marks an effect action.
    QAction* text = menu.addAction(QStringLiteral("text"));
    text->setData(QStringLiteral("2"));
    LayerEffect::Retranslate(&menu);
    int renamed = 0;
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->text() == QString(LayerEffect::TypeName(action->data().toInt())) &&
            action->data().type() == QVariant::Int)
            ++renamed;
    // One for each type from 0 to 10. The menu has 15 entries, 4 of them separators, and none of
    // the three foreign actions matches a type name.
    EXPECT_EQ(renamed, 11);
    EXPECT_EQ(eleven->text(), QStringLiteral("eleven"));
    EXPECT_EQ(minus->text(), QStringLiteral("minus"));
    EXPECT_EQ(text->text(), QStringLiteral("text"));
}

TEST(LayerEffectBaseTest, BaseRenderingHooksChangeNothing)
{
    NamedEffectForBase effect;
    // The start value lies apart from the rectangles passed in, so overwriting it or uniting it
    // with one of them would show.
    LayerEffect::Rect needed(1, 2, 3, 4);
    effect.ExpandSourceBounds(LayerEffect::Rect(0, 0, 100, 100), LayerEffect::Rect(10, 10, 20, 20), 1.0f, needed);
    EXPECT_EQ(needed, LayerEffect::Rect(1, 2, 3, 4));
}

#include "LayerEffectTest.moc"
