// Thumbnail requests of the scene graph and the thumbnail worker.
#include "SceneFixture.h"

#include "document/scene/ThumbnailThread.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

using Info = Detail::cSceneGraph::sThumbnailInfo;

// The table treats a negative thumbFlags as a negated bit set, 1 asking for the layer and 2 for
// its mask: -3 gives 3 = 1 | 2 and so both, while -4 gives 4 and neither. Zero and the negative
// values also request {ttLayer, 0}; the positive 2 requests nothing, not even that entry.
TEST(SceneThumbnailRequests, LayerChangesRequestThese)
{
    struct Case {
        int thumbFlags;
        std::vector<Info> want;
    };
    const Case cases[] = {
        {-3, {{ttLayer, 0}, {ttLayer, 5}, {ttLayerMask, 5}}},
        {-1, {{ttLayer, 0}, {ttLayer, 5}}},
        {-2, {{ttLayer, 0}, {ttLayerMask, 5}}},
        {0, {{ttLayer, 0}}},
        {-4, {{ttLayer, 0}}},
        {2, {}},
    };
    for (const Case& c : cases) {
        // A new graph for each case, since requests pile up in the list and the comparison is of
        // the whole list, order included.
        Detail::cSceneGraph g;
        g.GenLayersThumbnail(5, c.thumbFlags);
        g.GenLayersThumbnail(5, c.thumbFlags); // a repeat adds nothing
        EXPECT_EQ(g.thumbnailRequests, c.want) << "thumbFlags " << c.thumbFlags;
    }
}

TEST(SceneThumbnailRequests, DocumentAndSelectionRequests)
{
    Detail::cSceneGraph g;
    // Id 0 turns the mask type into ttLayer, so the entry equals the one layer changes add.
    g.AddThumbnailInfo(ttLayerMask, 0);
    EXPECT_EQ(g.thumbnailRequests, (std::vector<Info>{{ttLayer, 0}}));
    // The entry comes out as ttSelection although ttLayer is passed.
    g.GenOthersThumbnail(ttLayer, 7);
    EXPECT_EQ(g.thumbnailRequests, (std::vector<Info>{{ttLayer, 0}, {ttSelection, 7}}));
    Detail::cSceneGraph off;
    off.generateThumbnail = false;
    off.GenLayersThumbnail(5, -3);
    off.GenOthersThumbnail(ttSelection, 7);
    EXPECT_TRUE(off.thumbnailRequests.empty());
}

// Receives the worker's reports in the GUI thread.
class ThumbnailSink : public QObject {
    Q_OBJECT
public:
    struct Report {
        eThumbnailType type;
        QObject* target;
        QImage image;
    };
    std::vector<Report> reports;
public slots:
    // The name and parameter types must match the SLOT() string in Worker, which Qt resolves only
    // at run time.
    void SignalFromThumbnailThread(int code, const void* data)
    {
        const Detail::ThumbnailThread::sJob* job = static_cast<const Detail::ThumbnailThread::sJob*>(data);
        // Reports with a null document or target are not recorded, so the counts in the tests
        // cover live targets only.
        if (code == 0 && job && job->document && job->target)
            reports.push_back(Report{job->type, job->target.data(), job->image});
    }
};

// The sink is declared before the thread so that it is destroyed after it. Jobs wait in the queue
// until a test calls SetEnableJobContext(true), which lets it set up the queue first.
struct Worker {
    ThumbnailSink sink;
    Detail::ThumbnailThread thread;
    Worker() { thread.InitJobContext(&sink, SLOT(SignalFromThumbnailThread(int, const void*)), false, QThread::LowPriority); }
};

TEST(SceneThumbnailThread, JobsOfOneThumbnailMergeAndRenderOnce)
{
    Worker w;
    QObject document, layer;
    Detail::ThumbnailThread::sJob job;
    job.type = ttLayer;
    job.document = &document;
    job.target = &layer;
    job.plane = *makeColourPlane(ISize(600, 300), IRect(0, 0, 600, 300), Rgba{255, 0, 0, 255});
    w.thread.FillJobData(&job);
    job.plane = *makeColourPlane(ISize(600, 300), IRect(0, 0, 600, 300), Rgba{0, 0, 255, 255});
    w.thread.FillJobData(&job);
    EXPECT_EQ(w.thread.QueuedJobs(), 1u);
    w.thread.SetEnableJobContext(true);
    // Waiting for the worker to be idle as well makes the count of one meaningful: a second render
    // still running would otherwise be missed.
    ASSERT_TRUE(waitFor([&] { return !w.sink.reports.empty() && !w.thread.JobInProcessing(); }));
    ASSERT_EQ(w.sink.reports.size(), 1u);
    const QImage& image = w.sink.reports[0].image;
    // The longer side becomes 256 and the ratio is kept: 300 * 256 / 600 = 128.
    EXPECT_EQ(image.width(), 256);
    EXPECT_EQ(image.height(), 128);
    EXPECT_EQ(qBlue(image.pixel(10, 10)), 255) << "the second plane was rendered";
    EXPECT_EQ(qRed(image.pixel(10, 10)), 0);
}

TEST(SceneThumbnailThread, EmptyPlanesGivePlainImagesAndOrphansAreDropped)
{
    Worker w;
    QObject document, selection;
    QObject* doomed = new QObject;
    Detail::ThumbnailThread::sJob job;
    job.document = &document;
    job.type = ttLayer;
    job.target = doomed;
    w.thread.FillJobData(&job);
    job.type = ttSelection;
    job.target = &selection;
    w.thread.FillJobData(&job);
    // The worker is still disabled here, so the job is certain to be waiting when its target goes.
    delete doomed; // its layer goes before the job's turn
    w.thread.SetEnableJobContext(true);
    ASSERT_TRUE(waitFor([&] { return !w.sink.reports.empty() && !w.thread.JobInProcessing(); }));
    ASSERT_EQ(w.sink.reports.size(), 1u) << "no report for the destroyed layer";
    const QImage& image = w.sink.reports[0].image;
    EXPECT_EQ(w.sink.reports[0].type, ttSelection);
    EXPECT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 0, 255)) << "opaque black for a selection";
}

TEST(SceneThumbnailThread, EmptyLayerPlaneGivesTransparentWhite)
{
    Worker w;
    QObject document, layer;
    Detail::ThumbnailThread::sJob job;
    job.document = &document;
    job.target = &layer;
    w.thread.FillJobData(&job);
    w.thread.SetEnableJobContext(true);
    ASSERT_TRUE(waitFor([&] { return !w.sink.reports.empty(); }));
    // The white survives only in an image format without premultiplied alpha; premultiplying by
    // alpha 0 would turn it into black.
    EXPECT_EQ(w.sink.reports[0].image.pixel(5, 5), qRgba(255, 255, 255, 0));
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel

#include "ThumbnailTest.moc"
