// Removing a selection forgets it as the last active one too, so that a
// later reselect does not reach for a selection that is gone; removing
// another selection leaves the last active one.

#include "workspace/WorkSpace.h"

#include "document/Selection.h"

#include <gtest/gtest.h>

namespace Nuvel {
namespace Document {
namespace {

struct SelectionRemoval : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};

    void SetUp() override
    {
        shared_ptr<DocumentData> doc(new DocumentData);
        doc->SetSize(ISize(32, 16));
        doc->SetChannelSet(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true));
        doc->SetChannelType(-1);
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{doc, QString()});
        ws->SetDocuments(s, QStringLiteral("Removal"), true);
    }
    unsigned addSelection(const QString& name)
    {
        shared_ptr<Selection> s(new Selection);
        s->SetName(name);
        ChannelPtr raster(new DataStorage::DataChannel(ISize(32, 16), -1));
        const uint8_t full = 255;
        raster.data()->fillRect(IRect(0, 0, 8, 8), &full);
        s->SetRaster(raster);
        return ws->AddSelection(s, true, 0, imAfter);
    }
};

TEST_F(SelectionRemoval, RemovingTheLastActiveSelectionForgetsIt)
{
    ws->BeginTransaction(QStringLiteral("Sel"), QString(), BusyEdit);
    const unsigned s1 = addSelection(QStringLiteral("Selection 1"));
    const unsigned s2 = addSelection(QStringLiteral("Selection 2"));
    ws->SetActiveSelection(s1);
    ws->SetActiveSelection(0);
    ASSERT_EQ(ws->LastActiveSelection(), s1);
    ws->RemoveSelection(s2);
    EXPECT_EQ(ws->LastActiveSelection(), s1) << "another selection's removal keeps it";
    ws->RemoveSelection(s1);
    EXPECT_EQ(ws->LastActiveSelection(), 0u);
    EXPECT_EQ(ws->ActiveSelection(), 0u);
    ws->Commit();
}

} // namespace
} // namespace Document
} // namespace Nuvel
