// Guides kept in the document: dragged out of a ruler of a bound window
// (each drop one undo state, or joined to a transaction already open), the
// stored text, reading it back (bad parts skipped), undo, redo and rollback
// pushing the right guides to the window, and writes outside a transaction.
#include "workspace/GuideToolWS.h"
#include "workspace/UserCommands.h"
#include "workspace/WorkSpace.h"

#include "imagewindow/Rulers.h"
#include "imagewindow/tests/TestWindow.h"
#include "base/tests/DeathTestChildren.h"

#include "document/MetaData.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace Nuvel {
namespace Document {
namespace {

using DataView::Guideline;
using DataView::testing::TestWindow;
using Doc = shared_ptr<DocumentData>;

Doc makeDocGuides()
{
    Doc doc(new DocumentData);
    doc->SetSize(ISize(300, 200));
    doc->SetChannelSet(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc->SetChannelType(-1);
    return doc;
}

QString storedGuides(const WorkSpace& ws, const char* key)
{
    const shared_ptr<MetaDataSection>& section = ws.Document()->MetaData_GetSection("/NUVEL");
    return section ? section->GetValue(key).toString() : QString();
}

struct GuidesFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    TestWindow window{ISize(300, 200), ISize(300, 200)};
    DataView::Assistant& a = *window.assistant;

    void SetUp() override
    {
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{makeDocGuides(), QString()});
        ws->SetDocuments(s, QStringLiteral("Guides"), true);
        a.SetRulersEnabled(true);
        a.SetGuidelinesEnabled(true);
        ws->SetImageWindow(&window);
        window.show();
    }
    void TearDown() override { ws->SetImageWindow(nullptr); }

    QWidget* viewport() const { return window.master->widget; }
    // A guide dragged out of a ruler and dropped at `to` (viewport pixels).
    void dragGuide(QWidget* ruler, QPoint to)
    {
        QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
        const QPoint rel = ruler->mapFromGlobal(viewport()->mapToGlobal(to));
        QMouseEvent move(QEvent::MouseMove, rel, ruler->mapToGlobal(rel), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(ruler, &move);
        QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, rel);
        QCoreApplication::processEvents();
    }
    size_t undoStates() const { return ws->UndoTree().ActiveState().tree->entries.size(); }
};

TEST_F(GuidesFixture, BindingHandsTheGuideToolToTheAssistant)
{
    EXPECT_EQ(a.GetGuideTool(), static_cast<DataView::AbstractTool*>(ws->GetGuideTool()));
    EXPECT_EQ(ws->GetGuideTool()->GetWorkSpace(), ws.get());
    const int base = int(ws->GetGuideTool()->GuideTool::GetSnapMode());
    EXPECT_EQ(int(ws->GetGuideTool()->GetSnapMode()), base | 0x30);
}

TEST_F(GuidesFixture, DroppedGuidesAreStoredAndUndone)
{
    const size_t before = undoStates();
    std::vector<int> announced;
    QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [&](int f) { announced.push_back(f); });

    dragGuide(a.HorizontalRuler(), QPoint(150, 120));
    ASSERT_EQ(a.GetGuidelines().size(), 1u);
    EXPECT_EQ(storedGuides(*ws, "GuidelinesHorz"), QStringLiteral("120;"));
    EXPECT_EQ(undoStates(), before + 1);
    EXPECT_FALSE(ws->IsInTransaction());
    EXPECT_EQ(ws->UndoTree().ActiveState().tree->entries.back().infoText, QStringLiteral("New Guidelines"));
    ASSERT_FALSE(announced.empty());
    EXPECT_FALSE(announced.back() & GuidesChanged) << "the window already shows the new guide";

    dragGuide(a.VerticalRuler(), QPoint(77, 50));
    EXPECT_EQ(storedGuides(*ws, "GuidelinesVert"), QStringLiteral("77;"));
    ASSERT_EQ(a.GetGuidelines().size(), 2u);

    // Undo takes the vertical guide away from document and window, then the
    // horizontal one; redo brings both back in order.
    ws->Undo();
    EXPECT_EQ(a.GetGuidelines(), (std::vector<Guideline>{{120.0, Qt::Horizontal}}));
    EXPECT_EQ(storedGuides(*ws, "GuidelinesVert"), QString());
    ws->Undo();
    EXPECT_TRUE(a.GetGuidelines().empty()) << "a document without guides clears the window's";
    ws->Redo();
    ws->Redo();
    EXPECT_EQ(a.GetGuidelines(),
        (std::vector<Guideline>{{120.0, Qt::Horizontal}, {77.0, Qt::Vertical}}));
}

TEST_F(GuidesFixture, GuidesAreStoredInTheOrderAdded)
{
    for (double y : {10.0, 20.5}) {
        ws->BeginTransaction(QStringLiteral("New Guidelines"), QString(), BusyEdit);
        ws->GetGuideTool()->OnConnectImageWindow(&window);
        ws->GetGuideTool()->SaveGuideline(Guideline{y, Qt::Horizontal});
        ws->GetGuideTool()->OnDisconnectImageWindow();
        ws->Commit();
    }
    EXPECT_EQ(storedGuides(*ws, "GuidelinesHorz"), QStringLiteral("10;20.5;"));
    EXPECT_EQ(storedGuides(*ws, "GuidelinesVert"), QString());
}

TEST_F(GuidesFixture, DropJoinsAnOpenTransaction)
{
    const size_t before = undoStates();
    ws->BeginTransaction(QStringLiteral("Layer Effect Options"), QString(), BusyPanel);
    dragGuide(a.HorizontalRuler(), QPoint(150, 60));
    EXPECT_TRUE(ws->IsInTransaction()) << "the tool leaves the panel's transaction open";
    EXPECT_FALSE(ws->GetGuideTool()->IsJoinedTransaction());
    EXPECT_EQ(undoStates(), before);
    EXPECT_EQ(storedGuides(*ws, "GuidelinesHorz"), QStringLiteral("60;"));
    ws->Commit();
    EXPECT_EQ(undoStates(), before + 1);
    EXPECT_EQ(ws->UndoTree().ActiveState().tree->entries.back().infoText, QStringLiteral("Layer Effect Options"));
}

TEST_F(GuidesFixture, DropOutsideTheViewRollsBack)
{
    const Doc doc = ws->Document();
    const size_t before = undoStates();
    dragGuide(a.HorizontalRuler(), QPoint(150, 260));
    EXPECT_FALSE(ws->IsInTransaction());
    EXPECT_EQ(undoStates(), before);
    EXPECT_EQ(ws->Document(), doc);
}

TEST_F(GuidesFixture, RollbackRestoresTheWindowsGuides)
{
    dragGuide(a.HorizontalRuler(), QPoint(150, 40));
    ASSERT_EQ(a.GetGuidelines().size(), 1u);
    // An edit that rewrites the guides (a command moving a guide, say) and
    // is then cancelled.
    ws->BeginTransaction(QStringLiteral("Move Guide"), QString(), BusyEdit);
    ws->MetaData_rwGetSection("/NUVEL").ExclusiveData();
    ws->MetaData_rwGetSection("/NUVEL")->SetValue("GuidelinesHorz", QStringLiteral("90;"));
    a.SetGuidelines({{90.0, Qt::Horizontal}});
    ws->Rollback();
    EXPECT_EQ(a.GetGuidelines(), (std::vector<Guideline>{{40.0, Qt::Horizontal}}));

    // The same edit committed, then undone: the guide moves back.
    ws->BeginTransaction(QStringLiteral("Remove Guides"), QString(), BusyEdit);
    ws->MetaData_rwGetSection("/NUVEL").ExclusiveData();
    ws->MetaData_rwGetSection("/NUVEL")->DeleteValue("GuidelinesHorz");
    ws->Commit();
    ws->Undo();
    EXPECT_EQ(a.GetGuidelines(), (std::vector<Guideline>{{40.0, Qt::Horizontal}}));
    ws->Redo();
    EXPECT_TRUE(a.GetGuidelines().empty());
}

TEST_F(GuidesFixture, LoadingDocumentsPushesTheirGuides)
{
    a.SetGuidelines({{5.0, Qt::Vertical}});
    Doc doc = makeDocGuides();
    snapshots_t s;
    s.snapshots.push_back(SnapshotInfo{doc, QString()});
    ws->SetDocuments(s, QStringLiteral("Plain"), true);
    EXPECT_TRUE(a.GetGuidelines().empty()) << "a document without the section clears the window's guides";

    Doc marked = makeDocGuides();
    marked->SetMetaData(shared_ptr<MetaData>(new MetaData));
    marked->MetaData_rwGetSection("/NUVEL")->SetValue("GuidelinesHorz", QStringLiteral("12;;x;30.25;"));
    marked->MetaData_rwGetSection("/NUVEL")->SetValue("GuidelinesVert", QStringLiteral("7"));
    s.snapshots[0].document = marked;
    ws->SetDocuments(s, QStringLiteral("Marked"), true);
    EXPECT_EQ(a.GetGuidelines(),
        (std::vector<Guideline>{{12.0, Qt::Horizontal}, {30.25, Qt::Horizontal}, {7.0, Qt::Vertical}}));
}

TEST_F(GuidesFixture, ClearGuidelinesEmptiesDocumentAndWindow)
{
    const size_t before = undoStates();
    UserCommands::ClearGuidelines(ws.get());
    EXPECT_EQ(undoStates(), before) << "nothing stored, nothing shown: nothing to do";

    // Guides shown but not stored still get a "Clear Guidelines" state.
    a.SetGuidelines({{9.0, Qt::Vertical}});
    UserCommands::ClearGuidelines(ws.get());
    EXPECT_EQ(undoStates(), before + 1);
    EXPECT_TRUE(a.GetGuidelines().empty());

    dragGuide(a.HorizontalRuler(), QPoint(150, 40));
    dragGuide(a.VerticalRuler(), QPoint(60, 50));
    ASSERT_EQ(a.GetGuidelines().size(), 2u);
    UserCommands::ClearGuidelines(ws.get());
    EXPECT_TRUE(a.GetGuidelines().empty());
    EXPECT_EQ(storedGuides(*ws, "GuidelinesHorz"), QString());
    EXPECT_EQ(storedGuides(*ws, "GuidelinesVert"), QString());
    ws->Undo();
    EXPECT_EQ(a.GetGuidelines(), (std::vector<Guideline>{{40.0, Qt::Horizontal}, {60.0, Qt::Vertical}}));
}

TEST(GuideTextParsing, Table)
{
    struct Case {
        QVariant value;
        std::vector<double> positions;
    };
    const Case cases[] = {
        {QVariant(), {}},
        {QVariant(QString()), {}},
        {QVariant(QStringLiteral("120;333.5;")), {120.0, 333.5}},
        {QVariant(QStringLiteral("10;;20.5;")), {10.0, 20.5}},
        {QVariant(QStringLiteral(";abc;-4;1e2;")), {-4.0, 100.0}},
        {QVariant(QStringLiteral("8")), {8.0}},
    };
    for (const Case& c : cases) {
        std::vector<Guideline> out{{1.0, Qt::Horizontal}};
        _InvokeGuides(Qt::Vertical, c.value, out);
        ASSERT_EQ(out.size(), c.positions.size() + 1) << c.value.toString().toStdString();
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(out[i + 1].position, c.positions[i]);
            EXPECT_EQ(out[i + 1].orientation, Qt::Vertical);
        }
    }
}

TEST(GuideToolWSDeathTest, SavingOutsideATransactionStops)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    SmartPtr<WorkSpace> ws(new WorkSpace);
    snapshots_t s;
    s.snapshots.push_back(SnapshotInfo{makeDocGuides(), QString()});
    ws->SetDocuments(s, QStringLiteral("Guides"), true);
    EXPECT_DEATH(ws->GetGuideTool()->SaveGuideline(Guideline{3.0, Qt::Horizontal}),
        "Attempt change document outside transaction");
}

} // namespace
} // namespace Document
} // namespace Nuvel
