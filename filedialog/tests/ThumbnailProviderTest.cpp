/*
 * Checks how the icon provider queues, orders, loads, cancels and forgets thumbnails, and how its
 * icon engine paints them. Asking for a file's icon queues the path; loading starts once visible
 * paths are reported through OnGetPaths, and each finished thumbnail is announced by
 * UpdateThumbnail, for which the tests wait. The tests keep the returned icons in variables,
 * because an entry whose icon has been released counts as stale and can be dropped from the queue.
 * The engine test needs no provider or job: it fills the shared icon properties by hand and
 * compares single pixels.
 */
#include "filedialog/FileDialogLink.h"
#include "filedialog/FileIconProvider.h"

#include "document/fileformat/FileFormatManager.h"

#include "FileDialogTestSupport.h"

#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

using namespace Nuvel::Document::FileFormat;
using namespace FileDialogTest;

namespace {

class ProviderDialogStub : public FileDialogLink {
public:
    int ThumbnailSize() const override { return size; }
    HeaderWidget* header() const override { return nullptr; }
    NuvelFileSystemModel* fileSystemModel() const override { return nullptr; }
    bool itemViewKeyboardEvent(QKeyEvent*) override { return false; }
    // Called on the job thread as a job starts: holds the job of `hold`
    // until the test releases it.
    void WriteExtendedLog(const QString& line) override
    {
        // Setting held before blocking tells the test that the job has arrived here. The gate
        // starts with no permits, so acquire waits until the test releases one.
        if (!hold.isEmpty() && line == hold) {
            held.store(true);
            gate.acquire();
        }
    }
    int size = 96;
    // Shared with the job thread without a lock: the test sets it before any job starts and clears
    // it only while the job is blocked at the gate.
    QString hold;
    QSemaphore gate;
    // Atomic because the job thread sets it while the test thread polls it.
    std::atomic<bool> held{false};
};

// The icon painted into a white square of `side` pixels.
QImage PaintIcon(const QIcon& icon, int side)
{
    // Two pixels larger than the cell, since the outline of a cell of side 256 also covers column
    // and row 256, which the tests read.
    QImage out(side + 2, side + 2, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    icon.paint(&p, QRect(0, 0, side, side));
    p.end();
    return out;
}

// The announced paths of `spy`, first occurrence of each, in order.
QStringList Announced(const QSignalSpy& spy)
{
    // A path may be announced more than once, for instance on a repeated load, and the order tests
    // care only about its first time.
    QStringList out;
    for (const auto& args : spy)
        if (!out.contains(args.at(0).toString()))
            out.append(args.at(0).toString());
    return out;
}

} // namespace

TEST(ThumbnailProvider, FoldersGetIconsWithoutJobsAndEachFileCallQueuesOne)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkdir("dir"));
    WritePng(d + "/a.png", 10, 10);
    ProviderDialogStub dialog;
    FileIconProvider provider(&dialog);
    const QIcon folder = provider.icon(QFileInfo(d + "/dir"));
    EXPECT_TRUE(provider.QueuedPaths().isEmpty());
    const QIcon first = provider.icon(QFileInfo(d + "/a.png"));
    const QIcon second = provider.icon(QFileInfo(d + "/a.png"));
    // Both calls for the same file queue an entry, while the cache holds one for the path.
    EXPECT_EQ(provider.QueuedPaths(), QStringList({d + "/a.png", d + "/a.png"}));
    EXPECT_EQ(provider.CachedCount(), 1);
    // Jobs stay switched off because no visible paths have been reported, so the queue can be
    // examined without a load emptying it.
    EXPECT_FALSE(provider.IsEnabledJobContext());
}

TEST(ThumbnailProvider, LoadsTheViewedFolderAndVisibleFilesFirst)
{
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a";
    const QString b = tmp.path() + "/b";
    ASSERT_TRUE(QDir().mkpath(a));
    ASSERT_TRUE(QDir().mkpath(b));
    for (const QString& p : {b + "/b1.png", b + "/b2.png", a + "/a1.png", a + "/a2.png", a + "/a3.png"})
        WritePng(p, 300, 200);
    ProviderDialogStub dialog;
    FileIconProvider provider(&dialog);
    // Holds the icons for the whole test; otherwise the entries would be stale before their turn.
    QList<QIcon> icons;
    for (const QString& p : {b + "/b1.png", b + "/b2.png", a + "/a1.png", a + "/a2.png", a + "/a3.png"})
        icons.append(provider.icon(QFileInfo(p)));
    QSignalSpy spy(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnChangePath(a);
    Settle(10);
    EXPECT_EQ(provider.Folder(), a);
    // The view reports its visible items last first.
    provider.OnGetPaths({a + "/a3.png", b + "/b2.png"});
    ASSERT_TRUE(WaitUntil([&] { return Announced(spy).size() == 5; }));
    // The queue began as b1, b2, a1, a2, a3. The viewed folder comes first, with its visible a3
    // ahead of a1 and a2, and then the other folder in the same manner, b2 ahead of b1.
    EXPECT_EQ(Announced(spy),
              QStringList({a + "/a3.png", a + "/a1.png", a + "/a2.png", b + "/b2.png", b + "/b1.png"}));
    // Every file had the one size 256 and is complete now.
    ASSERT_TRUE(WaitUntil([&] { return provider.CachedCount() == 0; }));
    EXPECT_TRUE(provider.QueuedPaths().isEmpty());
}

TEST(ThumbnailProvider, ThumbnailsMatchTheFormatsOwnAndPaintCentredOnAFrame)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // The example photograph as a JPEG.
    const QImage photo(QStringLiteral(CORVANTA_SOURCE_DIR) + "/resources/examples/chelsea.png");
    ASSERT_FALSE(photo.isNull());
    const QString file = d + "/picture.jpg";
    ASSERT_TRUE(photo.save(file, "JPEG", 90));

    ProviderDialogStub dialog;
    dialog.size = 256;
    FileIconProvider provider(&dialog);
    const QIcon icon = provider.icon(QFileInfo(file));
    // Connected before OnGetPaths starts the loading, so no announcement can be missed.
    QSignalSpy spy(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths({file});
    ASSERT_TRUE(WaitUntil([&] { return spy.count() > 0; }));

    // A separate manager loads the same file at the same size, which gives the expected pixels
    // independently of the provider's queue and painting.
    FileFormatManager formats;
    formats.SetSilentMode(true);
    QImage expected;
    ASSERT_TRUE(formats.LoadThumbnail(file, expected, 256, nullptr));
    // The same format as the painted image, so that the pixel values compare directly.
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage painted = PaintIcon(icon, 256);
    // The thumbnail sits in the middle of the cell: one of 256 x 170, for example, would start at
    // (0, 43).
    const int left = (256 - expected.width()) / 2;
    const int top = (256 - expected.height()) / 2;
    // All but the cell's outline, drawn last over the edges.
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const int px = left + x;
            const int py = top + y;
            if (px == 0 || py == 0 || px == 256 || py == 256)
                continue;
            if (painted.pixel(px, py) != expected.pixel(x, y))
                ++differing;
        }
    EXPECT_EQ(differing, 0) << expected.width() << "x" << expected.height();
    // The outline is light grey around the whole cell.
    EXPECT_EQ(QColor(painted.pixel(0, 0)), QColor(Qt::lightGray));
    EXPECT_EQ(QColor(painted.pixel(256, 0)), QColor(Qt::lightGray));
    EXPECT_EQ(QColor(painted.pixel(0, 256)), QColor(Qt::lightGray));
}

TEST(ThumbnailProvider, SmallImagesAreTheirOwnThumbnailAndLeaveTheQueue)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/tiny.png";
    WritePng(file, 50, 40, QImage::Format_RGB888, QColor(10, 200, 30));
    ProviderDialogStub dialog;
    FileIconProvider provider(&dialog);
    const QIcon icon = provider.icon(QFileInfo(file));
    QSignalSpy spy(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths({file});
    ASSERT_TRUE(WaitUntil([&] { return spy.count() > 0 && provider.CachedCount() == 0; }));
    Settle(50);
    // Counted after a pause, so that a second announcement of the same small image would show up.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(provider.QueuedPaths().isEmpty());
    const QImage painted = PaintIcon(icon, 256);
    // At its own size, 50 x 40 starts at (103, 108) and ends at (152, 147). The centre is
    // therefore inside, and x 100 lies just left of it; an enlarged image would have covered that
    // too.
    EXPECT_EQ(QColor(painted.pixel(128, 128)), QColor(10, 200, 30));
    EXPECT_EQ(QColor(painted.pixel(100, 128)), QColor(Qt::white));
}

TEST(ThumbnailProvider, UndecodableFilesKeepTheirIconAndLeaveTheQueue)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/broken.png", 100);
    {
        // The inner scope closes the file, so its bytes are on disk before a job reads it.
        QFile f(d + "/cut.jpg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("ffd8ffe000104a464946"));
    }
    WritePng(d + "/good.png", 20, 20);
    ProviderDialogStub dialog;
    FileIconProvider provider(&dialog);
    QList<QIcon> icons;
    for (const char* n : {"broken.png", "cut.jpg", "good.png"})
        icons.append(provider.icon(QFileInfo(d + "/" + n)));
    QSignalSpy spy(&provider, &FileIconProvider::UpdateThumbnail);
    // Only the good file is reported as visible, yet the others are tried as well: the wait below
    // ends only when the queue is empty.
    provider.OnGetPaths({d + "/good.png"});
    // Waits for the queue and the running job, not for signals, because a failed load announces
    // nothing.
    ASSERT_TRUE(WaitUntil([&] { return provider.QueuedPaths().isEmpty() && !provider.JobInProcessing(); }));
    EXPECT_EQ(Announced(spy), QStringList({d + "/good.png"}));
}

TEST(ThumbnailProvider, MoveToBeginDropsOneStaleEntryAndStops)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ProviderDialogStub dialog;
    // Switched off until the view first reports: nothing is loaded here.
    FileIconProvider provider(&dialog);
    // These files do not exist. That does not matter here, since only the queue entries are moved
    // about.
    QIcon one = provider.icon(QFileInfo(d + "/1.png"));
    QIcon two = provider.icon(QFileInfo(d + "/2.png"));
    QIcon three = provider.icon(QFileInfo(d + "/3.png"));
    EXPECT_EQ(provider.MoveToBegin(d + "/3.png"), QString());
    // From 1, 2, 3 the last entry moves to the front and the others keep their order.
    EXPECT_EQ(provider.QueuedPaths(), QStringList({d + "/3.png", d + "/1.png", d + "/2.png"}));

    // The model dropped the icon of 1.png: the walk meets it first, drops
    // it and ends, so 2.png stays where it was.
    one = QIcon();
    // The walk over 3, 1, 2 passes the live 3, drops the stale 1 and stops before reaching 2. A
    // second call is needed to move it.
    provider.MoveToBegin(d + "/2.png");
    EXPECT_EQ(provider.QueuedPaths(), QStringList({d + "/3.png", d + "/2.png"}));
    // The dropped entry has left the cache as well as the queue.
    EXPECT_EQ(provider.CachedCount(), 2);
    provider.MoveToBegin(d + "/2.png");
    EXPECT_EQ(provider.QueuedPaths(), QStringList({d + "/2.png", d + "/3.png"}));
    EXPECT_FALSE(provider.IsEnabledJobContext());
}

TEST(ThumbnailProvider, EnginePaintsTheNearestThumbnailNeverEnlarged)
{
    // Shared with the engine, so thumbnails added further down take effect on the next paint
    // without a new engine.
    auto properties = std::make_shared<IconPropertyes>();
    QPixmap system(32, 32);
    system.fill(QColor(0, 0, 200));
    properties->icon = QIcon(system);
    FileIconEngine engine(properties);
    auto paint = [&](int side) {
        QImage out(side + 2, side + 2, QImage::Format_ARGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        engine.paint(&p, QRect(0, 0, side, side), QIcon::Normal, QIcon::Off);
        return out;
    };
    const QColor grey(Qt::lightGray);
    const QColor blue(0, 0, 200);

    // No thumbnail: below 96 the system icon stretched, no frame; from 96
    // the system icon centred at its own size inside the frame.
    QImage img = paint(95);
    // Both opposite corners are blue, so the 32-pixel icon fills all 95 pixels and no outline
    // covers it.
    EXPECT_EQ(QColor(img.pixel(0, 0)), blue);
    EXPECT_EQ(QColor(img.pixel(94, 94)), blue);
    img = paint(96);
    EXPECT_EQ(QColor(img.pixel(0, 0)), grey);
    EXPECT_EQ(QColor(img.pixel(5, 48)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(48, 48)), blue);
    // (96 - 32) / 2 = 32, so the icon's first pixel is (32, 32) and (31, 31) is still background.
    EXPECT_EQ(QColor(img.pixel(32, 32)), blue);
    EXPECT_EQ(QColor(img.pixel(31, 31)), QColor(Qt::white));
    EXPECT_EQ(engine.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage().pixelColor(3, 3), blue);

    // A half-transparent thumbnail of 120: the checkerboard shows through.
    QPixmap clear(120, 60);
    // With an alpha of 0 the thumbnail adds no colour of its own, and the pixels read below are
    // those of the checkerboard alone.
    clear.fill(QColor(255, 0, 0, 0));
    properties->pixmaps[120] = clear;
    properties->pixmaps[200] = QPixmap();  // null: skipped
    // Neither entry reaches 256: the null one is passed over and the 120 is painted at its own
    // size, not enlarged.
    img = paint(256);
    // 120 x 60 centred in 256: from (68, 98).
    EXPECT_EQ(QColor(img.pixel(68, 98)), QColor(0xC0, 0xC0, 0xC0));
    // The squares are 2 pixels wide and start at the thumbnail's corner: two pixels right or down
    // changes the colour, and both together change it back.
    EXPECT_EQ(QColor(img.pixel(70, 98)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(QColor(img.pixel(70, 100)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(QColor(img.pixel(68, 100)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(QColor(img.pixel(67, 98)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(68, 97)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(256, 128)), grey);

    // The first larger one is scaled to fit (here the clear 120 into 100).
    img = paint(100);
    // 120 x 60 becomes 100 x 50 and starts at (0, 25), so row 20 is above it. Seen from that
    // corner, (2, 27) is one square right and one down, and (4, 27) two right and one down.
    EXPECT_EQ(QColor(img.pixel(50, 20)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(2, 27)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(QColor(img.pixel(4, 27)), QColor(0xFF, 0xFF, 0xFF));

    QPixmap green(240, 120);
    green.fill(QColor(0, 160, 0));
    properties->pixmaps[240] = green;
    img = paint(240);  // equal: unchanged
    EXPECT_EQ(QColor(img.pixel(120, 60)), QColor(0, 160, 0));
    // 240 x 120 in a cell of 240 starts at row 60, so row 59 is the last one of background.
    EXPECT_EQ(QColor(img.pixel(120, 59)), QColor(Qt::white));
    img = paint(230);  // between 120 and 240: the 240 scaled down
    EXPECT_EQ(QColor(img.pixel(115, 115)), QColor(0, 160, 0));
    // Scaled to 230 x 115, the image starts at row 57. The 120 would have been smaller than the
    // cell, so the next larger one is used.
    EXPECT_EQ(QColor(img.pixel(115, 56)), QColor(Qt::white));
    img = paint(300);  // none reaches 300: the largest at its own size
    // 240 x 120 in 300 starts at (30, 90) and ends at (269, 209); the four pixels check the left
    // and right edges from both sides.
    EXPECT_EQ(QColor(img.pixel(30, 90)), QColor(0, 160, 0));
    EXPECT_EQ(QColor(img.pixel(29, 90)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(269, 209)), QColor(0, 160, 0));
    EXPECT_EQ(QColor(img.pixel(270, 209)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(0, 150)), grey);
}

TEST(ThumbnailProvider, ChangingTheFolderCancelsALoadElsewhereAndRetriesItLater)
{
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a";
    const QString b = tmp.path() + "/b";
    ASSERT_TRUE(QDir().mkpath(a));
    ASSERT_TRUE(QDir().mkpath(b));
    WritePng(b + "/big.png", 600, 400);
    WritePng(a + "/small.png", 300, 200);

    ProviderDialogStub dialog;
    // Stops the job for big.png at its start, which makes sure the folder changes during a load
    // and not before or after it.
    dialog.hold = b + "/big.png";
    FileIconProvider provider(&dialog);
    const QIcon bigIcon = provider.icon(QFileInfo(b + "/big.png"));
    const QIcon smallIcon = provider.icon(QFileInfo(a + "/small.png"));
    QSignalSpy spy(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnChangePath(b);
    provider.OnGetPaths({b + "/big.png"});
    // The load of big.png is about to start when the folder changes.
    ASSERT_TRUE(WaitUntil([&] { return dialog.held.load(); }));
    // The load under way belongs to the folder just left, so this call cancels it while it is
    // still held.
    provider.OnChangePath(a);
    // Cleared before the release: big.png is loaded a second time, and that job would otherwise
    // block at the gate with no one left to release it.
    dialog.hold.clear();
    dialog.gate.release();
    ASSERT_TRUE(WaitUntil([&] { return Announced(spy).size() == 2; }));
    // The cancelled file went to the end of the queue, behind small.png,
    // and was loaded on its next turn.
    EXPECT_EQ(Announced(spy), QStringList({a + "/small.png", b + "/big.png"}));
}
