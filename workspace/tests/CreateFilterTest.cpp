// Filters made by class name: registered classes come back ready to host,
// with their parameters read from the settings group of their class; an
// unknown class, an empty name and a filter that cannot work on the
// workspace give nothing (the last after telling the user why).
#include "workspace/UserCommands.h"
#include "workspace/WorkSpace.h"
#include "workspace/WorkSpaceHosts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvel {
namespace Document {

// Stands for a filter that can be hosted. Its live instances are counted, so a test can tell
// whether a filter that was made and then turned down is really deleted. The title a refusal shows
// is the part of FilterName before "{TC}".
class MadeByNameFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Made By Name{TC}CreateFilterTest")
public:
    // Qt's meta-object can only call constructors marked Q_INVOKABLE, so without the mark the
    // class could not be made from its name.
    Q_INVOKABLE MadeByNameFilter() { ++alive; }
    ~MadeByNameFilter() override { --alive; }
    void RestoreParameters(ISettings& settings) override;
    static int alive;
    int restored = 0;
};

// Can be built through its meta-object just like the filter above, but does not derive from
// WorkSpaceFilter, so it must be turned down for its type and not for a missing constructor.
class NotAFilterObject : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE NotAFilterObject() = default;
};

namespace {

int MadeByNameFilterAliveInit = 0;

// Records the groups entered and which of them a filter read from.
struct LogSettingsCreateFilter : ISettings {
    // Both group calls and the filter's own "restore" go into one list, so a single comparison
    // checks their order as well as their number.
    void BeginGroup(const QString& name) override { log.push_back("begin " + name.toStdString()); }
    void EndGroup() override { log.push_back("end"); }
    std::vector<std::string> log;
};

struct Refusal {
    QString title, text;
    int count = 0;
};
Refusal g_refusal;

// The hook is a plain function pointer and cannot carry state, which is why the last refusal is
// kept in g_refusal and cleared before each test.
void recordRefusal(const QString& title, const QString& text)
{
    g_refusal.title = title;
    g_refusal.text = text;
    ++g_refusal.count;
}

struct CreateFilterFixture : ::testing::Test {
    void SetUp() override
    {
        // Runs before each test, so the same two classes are registered again and again within one
        // process.
        WorkSpaceFilter::RegisterFilterClass(MadeByNameFilter::staticMetaObject);
        WorkSpaceFilter::RegisterFilterClass(NotAFilterObject::staticMetaObject);
        g_refusal = Refusal();
        // The handler that was installed before is kept and put back in TearDown, so later tests
        // in the process do not report into g_refusal.
        previous = UserCommands::SetFilterRefusal(&recordRefusal);
    }
    void TearDown() override { UserCommands::SetFilterRefusal(previous); }
    UserCommands::FilterRefusalFn previous = nullptr;
    SmartPtr<WorkSpace> ws{new WorkSpace};
};

} // namespace

int MadeByNameFilter::alive = MadeByNameFilterAliveInit;

void MadeByNameFilter::RestoreParameters(ISettings& settings)
{
    ++restored;
    // The downcast holds because each test here passes either a LogSettingsCreateFilter or null; a
    // test with another ISettings must not reach this method.
    static_cast<LogSettingsCreateFilter&>(settings).log.push_back("restore");
}

TEST_F(CreateFilterFixture, RegisteredClassComesBackSilencedWithItsSettings)
{
    LogSettingsCreateFilter settings;
    SmartPtr<WorkSpaceFilter> filter =
        UserCommands::CreateFilter(ws.get(), QStringLiteral("Nuvel::Document::MadeByNameFilter"), &settings, true);
    ASSERT_TRUE(filter);
    MadeByNameFilter* made = qobject_cast<MadeByNameFilter*>(filter.get());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsSilence());
    EXPECT_EQ(made->restored, 1);
    // The group is named by the class without its namespaces, although the filter was asked for by
    // its qualified name.
    EXPECT_EQ(settings.log, (std::vector<std::string>{"begin MadeByNameFilter", "restore", "end"}));
    EXPECT_EQ(made->GetWorkSpace(), nullptr) << "made, not yet hosted";
    EXPECT_EQ(g_refusal.count, 0);
}

TEST_F(CreateFilterFixture, WithoutSettingsNothingIsRead)
{
    SmartPtr<WorkSpaceFilter> filter =
        UserCommands::CreateFilter(ws.get(), QStringLiteral("Nuvel::Document::MadeByNameFilter"), nullptr, false);
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->IsSilence());
    EXPECT_EQ(qobject_cast<MadeByNameFilter*>(filter.get())->restored, 0);
}

TEST_F(CreateFilterFixture, NamesThatMakeNoFilterGiveNothing)
{
    // Compared as a difference, so instances left by another test cannot disturb the result.
    const int before = MadeByNameFilter::alive;
    // In turn: no name, a name never registered, a registered class that is no filter, and a real
    // filter without its namespaces, which shows that the lookup takes the qualified name only.
    for (const char* name : {"", "Nuvel::Document::NoSuchFilter", "Nuvel::Document::NotAFilterObject",
             "MadeByNameFilter"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(UserCommands::CreateFilter(ws.get(), QString::fromLatin1(name), nullptr, false));
    }
    EXPECT_EQ(g_refusal.count, 0) << "unknown classes are logged, not shown";
    EXPECT_EQ(MadeByNameFilter::alive, before);
}

TEST_F(CreateFilterFixture, FilterThatCannotWorkIsExplainedAndDiscarded)
{
    const int before = MadeByNameFilter::alive;
    LogSettingsCreateFilter settings;
    // The null workspace is what the filter cannot work on; the class itself is the same one that
    // succeeds in the tests above.
    SmartPtr<WorkSpaceFilter> filter =
        UserCommands::CreateFilter(nullptr, QStringLiteral("Nuvel::Document::MadeByNameFilter"), &settings, false);
    EXPECT_FALSE(filter);
    EXPECT_EQ(g_refusal.count, 1);
    EXPECT_EQ(g_refusal.title, QStringLiteral("Made By Name"));
    EXPECT_EQ(g_refusal.text, QStringLiteral("Work Space not defined"));
    EXPECT_TRUE(settings.log.empty()) << "a refused filter reads no settings";
    EXPECT_EQ(MadeByNameFilter::alive, before) << "the refused filter is deleted";
}

} // namespace Document
} // namespace Nuvel

#include "CreateFilterTest.moc"
