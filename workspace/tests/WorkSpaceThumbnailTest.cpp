// Thumbnails of the workspace: a committed edit gets its layer and document
// thumbnails through the worker; a late thumbnail spreads to the later
// states that still carry the old one; an unserved selection request is
// answered at once. Also the normalisation of the visible channels.
#include "workspace/WorkSpace.h"

#include "document/LayerCombiner.h"
#include "document/LayerQueries.h"
#include "document/scene/SceneGraph.h"
#include "document/scene/ThumbnailThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using Doc = shared_ptr<DocumentData>;

// Wider than the 256 pixels the thumbnail test expects, so thumbnails have to be scaled down. The
// fills below repeat 300 and 200 as literals and must change along with it.
const ISize kThumbDocSize(300, 200);

ChannelSet rgbaThumb()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

// The two layers hold 100 and 200 in colour and alpha alike. The one with 200 is added last, so it
// is the first child and lies on top.
Doc makeDocThumb()
{
    Doc doc(new DocumentData);
    doc->SetSize(kThumbDocSize);
    doc->SetChannelSet(rgbaThumb());
    doc->SetChannelType(-1);
    for (int i = 0; i < 2; ++i) {
        RasterLayer* layer = new RasterLayer;
        PlanePtr plane(new PixelPlane(rgbaThumb(), -1, kThumbDocSize, PixelPlane::ProfilePtr()));
        const uint8_t value = uint8_t(100 + 100 * i);
        for (DataStorage::Channel c : rgbaThumb())
            plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, 300, 200), &value);
        layer->SetPlane(plane);
        layer->SetBlendChannels(rgbaThumb());
        LayerCombiner* combiner = new LayerCombiner;
        combiner->SetMode(LayerCombiner::Normal);
        layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
        shared_ptr<Layer> ptr(layer);
        doc->internalAddLayer(ptr, 0, 0, 0);
    }
    return doc;
}

// The worker's results arrive through the event loop, so waiting means processing events, not
// sleeping. The condition is asked once more after the limit, so a result from the last round
// still counts.
template <class Pred>
bool waitForThumb(Pred pred, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

struct ThumbFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    Doc opened = makeDocThumb();
    void SetUp() override
    {
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{opened, QString()});
        ws->SetDocuments(s, QStringLiteral("T"), true);
    }
    // Index 0 is the top layer, the one filled with 200.
    unsigned layerId(int index) const { return ws->Document()->Root()->Children()[size_t(index)]->Id(); }
};

TEST_F(ThumbFixture, CommittedEditGetsLayerAndDocumentThumbnails)
{
    // Created before the edit, so that an early thumbnail cannot be missed.
    QSignalSpy ready(ws.get(), &WorkSpace::ThumbnailReady);
    const unsigned id = layerId(0);
    ws->BeginTransaction(QStringLiteral("Paint"), QString(), BusyEdit);
    PixelPlane* plane = ws->rwRasterLayerPlane(id, -1);
    ASSERT_TRUE(plane);
    const uint8_t zero = 0;
    plane->channelReadWrite(DataStorage::chRed)->fillRect(IRect(0, 0, 300, 200), &zero);
    ws->Commit();
    // The scene graph is brought up to date by hand, so the wait below does not depend on when it
    // would validate itself.
    ws->SceneGraph()->Validate(true);
    // The signal carries the kind first and the id second; the id 0 stands for the composite of
    // the whole document. Other thumbnails may arrive in between and in another order, so the list
    // is searched.
    auto has = [&](int kind, int which) {
        for (const QList<QVariant>& args : ready)
            if (args[0].toInt() == kind && args[1].toInt() == which)
                return true;
        return false;
    };
    ASSERT_TRUE(waitForThumb([&] { return has(ttLayer, int(id)) && has(ttLayer, 0); }));
    QImage image;
    ASSERT_TRUE(ws->GetThumbnail(ttLayer, id, image, -1));
    EXPECT_EQ(image.width(), 256);
    EXPECT_EQ(qRed(image.pixel(10, 10)), 0);
    EXPECT_EQ(qGreen(image.pixel(10, 10)), 200) << "the top layer was filled with 200";
    const Layer* layer = ws->Document()->GetLayer(id).get();
    // The tag is built from the document and the layer, so equality shows that the thumbnail
    // belongs to the current state and is not one inherited from before the edit.
    EXPECT_EQ(ws->GetThumbnailTag(ttLayer, id), genThumbnailTag(ws->Document().get(), layer));
    EXPECT_TRUE(ws->GetThumbnail(ttLayer, 0, image, -1)) << "the document composite";
    EXPECT_EQ(ws->PostponedWork() & WorkSpace::PostponedThumbnails, 0u);
}

TEST_F(ThumbFixture, LateThumbnailSpreadsToLaterStatesOnly)
{
    const unsigned id = layerId(0);
    const Layer* original = opened->GetLayer(id).get();
    QImage oldImage(8, 8, QImage::Format_ARGB32);
    oldImage.fill(Qt::red);
    const QString oldTag = genThumbnailTag(opened.get(), original);
    // The old thumbnail must be in place before the edits, because both later copies of the layer
    // are to carry it along.
    original->UpdateThumbnail(oldImage, false, oldTag);

    ws->BeginTransaction(QStringLiteral("Paint"), QString(), BusyEdit);
    // Taking the plane for writing is enough to give this state its own layer object; no pixel
    // needs to change.
    ASSERT_TRUE(ws->rwRasterLayerPlane(id, 1));
    ws->Commit();
    const Doc painted = ws->Document();
    ws->BeginTransaction(QStringLiteral("Rename"), QString(), BusyEdit);
    ws->rwGetLayer(ws->rwDocument(), id, 1)->SetName(QStringLiteral("renamed"));
    ws->Commit();
    const Doc renamed = ws->Document();
    ASSERT_NE(renamed->GetLayer(id).get(), painted->GetLayer(id).get());
    ASSERT_EQ(renamed->GetLayer(id)->GetThumbnailTag(false), oldTag) << "copies carry the old thumbnail";

    QSignalSpy ready(ws.get(), &WorkSpace::ThumbnailReady);
    Detail::ThumbnailThread::sJob job;
    job.type = ttLayer;
    job.document = painted.get();
    // The job wants a writable layer, while a document hands out its layers as const.
    job.target = const_cast<Layer*>(painted->GetLayer(id).get());
    job.image = QImage(8, 8, QImage::Format_ARGB32);
    job.image.fill(Qt::blue);
    // The worker's report is imitated by calling the slot by name. Sender and receiver are on one
    // thread, so the call runs at once, and the pointer to the local job is still valid.
    ASSERT_TRUE(QMetaObject::invokeMethod(ws.get(), "SignalFromThumbnailThread", Q_ARG(int, 0),
        Q_ARG(const void*, &job)));
    ASSERT_EQ(ready.count(), 1);
    // The later state gets the tag of the painted one, not a tag of its own: the thumbnail is
    // passed on because that state still carried the old tag.
    const QString newTag = genThumbnailTag(painted.get(), painted->GetLayer(id).get());
    EXPECT_EQ(painted->GetLayer(id)->GetThumbnailTag(false), newTag);
    EXPECT_EQ(renamed->GetLayer(id)->GetThumbnailTag(false), newTag) << "the later state follows";
    EXPECT_EQ(original->GetThumbnailTag(false), oldTag) << "the earlier state keeps its own";
    QImage got;
    // The current state is the renamed one, so the blue image can only have come to it by
    // spreading.
    ASSERT_TRUE(ws->GetThumbnail(ttLayer, id, got, -1));
    EXPECT_EQ(qBlue(got.pixel(1, 1)), 255);

    // A job whose document is gone is dropped.
    Detail::ThumbnailThread::sJob orphan = job;
    orphan.document = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(ws.get(), "SignalFromThumbnailThread", Q_ARG(int, 0),
        Q_ARG(const void*, &orphan)));
    EXPECT_EQ(ready.count(), 1);
}

TEST_F(ThumbFixture, UnservedSelectionRequestIsAnsweredAtOnce)
{
    QSignalSpy ready(ws.get(), &WorkSpace::ThumbnailReady);
    // The document has no selection 5, so no thumbnail can be drawn. The signal is sent all the
    // same, no job is queued and the request leaves the list.
    ws->SceneGraph()->thumbnailRequests.push_back(Detail::cSceneGraph::sThumbnailInfo{ttSelection, 5});
    ws->GenerateThumbnails();
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready[0][0].toInt(), int(ttSelection));
    EXPECT_EQ(ready[0][1].toInt(), 5);
    EXPECT_EQ(ws->ThumbnailWorker()->QueuedJobs(), 0u);
    EXPECT_TRUE(ws->SceneGraph()->thumbnailRequests.empty());
}

TEST_F(ThumbFixture, VisibleChannelsAreNormalised)
{
    ws->SetVisibleChannels(ChannelSet());
    // An empty set does not hide everything but falls back to the document's own channels. A set
    // without alpha, as below, gets alpha added.
    EXPECT_EQ(ws->VisibleChannels(), rgbaThumb()) << "the document's colour and alpha";
    ChannelSet red;
    red.add(DataStorage::chRed);
    ws->SetVisibleChannels(red);
    EXPECT_TRUE(ws->VisibleChannels().has(DataStorage::chAlpha));
}

TEST_F(ThumbFixture, DataPyramidIsValidatedBeforeItIsHandedOut)
{
    // Nothing in this test validates the scene graph, so the accessor has to do it before it
    // returns the pyramid.
    DataStorage::DataPyramid& pyramid = ws->SG_DataPyramid();
    ASSERT_FALSE(pyramid.levels.empty());
    const DataStorage::PyramidLevel& level0 = pyramid.levels[0];
    EXPECT_EQ(level0.width(), 300);
    EXPECT_EQ(level0.height(), 200);
    PixelPlane plane(level0);
    uint8_t green = 0;
    DataStorage::getData(*plane.channelReadOnly(DataStorage::chGreen), IRect(5, 5, 6, 6), &green, 1);
    // 200 at alpha 200/255 over 100 at alpha 100/255, un-premultiplied.
    const double top = 200 / 255.0, bottom = 100 / 255.0;
    const double alpha = top + bottom * (1 - top);
    // With opacities of about 0.784 and 0.392 the joint alpha is 0.869 and the colour sum 165.3,
    // which gives 190.3. The tolerance accepts 190 and 191.
    EXPECT_NEAR(green, (200 * top + 100 * bottom * (1 - top)) / alpha, 1.0);
    EXPECT_EQ(&ws->SG_ActivePyramid(), &pyramid) << "composite mode shows the data pyramid";
}

TEST(WorkSpaceThumbnails, NoDocumentMeansNoThumbnail)
{
    SmartPtr<WorkSpace> ws(new WorkSpace);
    // The image starts out non-null, so the null check proves that the failed call cleared it.
    QImage image(4, 4, QImage::Format_ARGB32);
    EXPECT_FALSE(ws->GetThumbnail(ttLayer, 0, image, 16));
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(ws->GetThumbnailTag(ttLayer, 0).isEmpty());
}

} // namespace
} // namespace Document
} // namespace Nuvel
