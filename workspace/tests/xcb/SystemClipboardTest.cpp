// Copy and paste through the real X11 clipboard, with a second process as
// the other program: our reference read back by this process, the image
// other programs get from it, and images, damaged data and oversized data
// offered by another program.
#include "base/Environment.h"
#include "workspace/ClipboardData.h"
#include "workspace/UserCommands.h"
#include "workspace/WorkSpace.h"

#include "datastorage/PixelExchange.h"
#include "document/LayerCombiner.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

// Exercises copy and paste across two processes: the tests build small in-memory documents, put
// data on the clipboard or have a helper process offer it, paste inside a transaction and then
// check single pixels or the layer count. Whichever process owns the clipboard has to keep
// answering requests, so the helper is polled while this process's events keep running. An
// offering helper stays alive for as long as its wrapper object is in scope, so the wrapper must
// outlive the paste that reads from it.
ChannelSet rgbaSys()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

// Takes document coordinates and subtracts the layer's offset to reach the plane's own. With an
// offset of (17, 13), document point (18, 13) reads plane point (1, 0). The rectangle's right and
// bottom edges are exclusive, so x to x + 1 covers one pixel.
uint8_t docSampleSys(const RasterLayer& layer, Channel c, int x, int y)
{
    uint8_t v = 0;
    DataStorage::getData(*layer.Plane()->channelReadOnly(c), IRect(x - layer.Offset().x, y - layer.Offset().y,
                                                              x - layer.Offset().x + 1, y - layer.Offset().y + 1),
        &v, 1);
    return v;
}

// A 40 x 30 RGBA document with one layer: opaque (250, 120, 5) over
// (4, 6)-(20, 18), transparent elsewhere.
SmartPtr<WorkSpace> workspaceSys(bool withLayer)
{
    // Every caller gets this size, and the expected centre (20, 15) of a pasted image depends on
    // it.
    const ISize size(40, 30);
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetSize(size);
    doc->SetChannelSet(rgbaSys());
    doc->SetChannelType(-1);
    if (withLayer) {
        RasterLayer* layer = new RasterLayer;
        PlanePtr plane(new PixelPlane(rgbaSys(), -1, size, PixelPlane::ProfilePtr()));
        const uint8_t values[4] = {250, 120, 5, 255};
        int i = 0;
        const uint8_t zero = 0;
        // The index follows the set's iteration order, so the values must be listed in that same
        // order. Each channel is cleared in full first, which leaves alpha 0 outside the
        // rectangle.
        for (Channel c : rgbaSys()) {
            plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, size.width, size.height), &zero);
            plane.data()->channelReadWrite(c)->fillRect(IRect(4, 6, 20, 18), &values[i++]);
        }
        layer->SetPlane(plane);
        layer->SetBlendChannels(rgbaSys());
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        layer->SetName(QStringLiteral("Layer 1"));
        // The shared pointer takes over the raw layer here, so nothing else may delete it.
        shared_ptr<Layer> l(layer);
        doc->internalAddLayer(l, 0, 0, imAfter);
    }
    SmartPtr<WorkSpace> ws(new WorkSpace);
    snapshots_t list;
    list.snapshots.push_back(SnapshotInfo{doc, QString()});
    ws->SetDocuments(list, QStringLiteral("System"), true);
    return ws;
}

// Runs the helper while this process's event loop keeps serving the clipboard.
int runHelperSys(const QStringList& args)
{
    // Returns the helper's exit code, or -1 when it can't start or runs past 20 seconds; the
    // helper itself returns only 0, 1 or 2 from its own checks.
    QProcess helper;
    helper.start(QStringLiteral(CLIP_HELPER_PATH), args);
    if (!helper.waitForStarted(60000))
        return -1;
    QElapsedTimer clock;
    clock.start();
    // A plain blocking wait would stall: the helper's read is answered from this process's event
    // loop, so neither side could go on until a timeout.
    while (helper.state() != QProcess::NotRunning && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (helper.state() != QProcess::NotRunning) {
        helper.kill();
        helper.waitForFinished();
        return -1;
    }
    return helper.exitCode();
}

// The helper keeps offering bytes until it is dropped.
struct OfferSys {
    QProcess helper;
    bool ready = false;
    OfferSys(const QString& format, const QString& file)
    {
        helper.start(QStringLiteral(CLIP_HELPER_PATH), {QStringLiteral("put"), format, file});
        QElapsedTimer clock;
        clock.start();
        // The helper prints its word only after it has set the clipboard data, so seeing it means
        // the offer has been made. The loop also ends early if the helper exits, for example
        // because it can't open the file, and ready then stays false.
        while (!ready && clock.elapsed() < 20000 && helper.state() != QProcess::NotRunning) {
            helper.waitForReadyRead(50);
            ready = helper.readAllStandardOutput().contains("ready");
        }
        // Let this process see the new owner.
        clock.restart();
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ~OfferSys()
    {
        // Closing the pipe makes the helper's read return 0, which quits its event loop. The kill
        // is for a helper that doesn't react within 5 seconds.
        helper.closeWriteChannel();
        if (!helper.waitForFinished(5000)) {
            helper.kill();
            helper.waitForFinished();
        }
    }
};

// Closes the transaction on both paths, so a refused paste leaves no open edit behind.
bool pasteSys(WorkSpace& ws, const QMimeData* data)
{
    ws.BeginTransaction(QStringLiteral("Paste"), QString(), BusyEdit);
    const bool ok = UserCommands::PasteFromMimeData(&ws, data, true);
    if (ok)
        ws.Commit();
    else
        ws.Rollback();
    return ok;
}

TEST(SystemClipboard, CopyThenPasteRoundTrip)
{
    SmartPtr<WorkSpace> source = workspaceSys(true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    ClipboardMimeData* copy =
        new ClipboardMimeData(source.get(), source->Document(), 0, rgbaSys(), ActiveLayers());
    // The clipboard takes ownership of the object. The raw pointer is used further down and stays
    // valid only while nothing replaces the clipboard contents.
    clipboard->setMimeData(copy);
    QCoreApplication::processEvents();
    ASSERT_TRUE(clipboard->ownsClipboard());
    const ClipboardMimeData* back = qobject_cast<const ClipboardMimeData*>(clipboard->mimeData());
    ASSERT_EQ(back, copy) << "this process gets its own reference back";

    SmartPtr<WorkSpace> target = workspaceSys(false);
    ASSERT_TRUE(pasteSys(*target, clipboard->mimeData()));
    ASSERT_EQ(target->Document()->Root()->Children().size(), 1u);
    // Relies on the paste making the new layer the active one.
    const shared_ptr<RasterLayer> pasted = target->Get<RasterLayer>(target->GetActiveLayers().layers.front());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(docSampleSys(*pasted, DataStorage::chRed, 4, 6), 250);
    // (19, 17) is the last pixel inside the exclusive (20, 18) corner, and (3, 6) lies just left
    // of the filled area.
    EXPECT_EQ(docSampleSys(*pasted, DataStorage::chGreen, 19, 17), 120);
    EXPECT_EQ(docSampleSys(*pasted, DataStorage::chAlpha, 3, 6), 0);

    // Another program reads the image: as PNG through the X11 clipboard.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.png"));
    ASSERT_EQ(runHelperSys({QStringLiteral("get"), QStringLiteral("image/png"), file}), 0);
    QImage seen(file);
    ASSERT_EQ(seen.size(), QSize(40, 30));
    EXPECT_EQ(seen.pixel(4, 6), qRgba(250, 120, 5, 255));
    EXPECT_EQ(qAlpha(seen.pixel(3, 6)), 0);
    EXPECT_EQ(copy->ImageState(), 2);

    // The source workspace goes away: the reference stays usable.
    source.reset();
    // The clipboard object must not keep the workspace alive, nor hold a stale pointer to it; the
    // paste that follows has to work without the source.
    EXPECT_EQ(copy->SourceWorkSpace(), nullptr);
    SmartPtr<WorkSpace> again = workspaceSys(false);
    EXPECT_TRUE(pasteSys(*again, clipboard->mimeData()));
}

TEST(SystemClipboard, ImageFromAnotherProgramPastesAsNewLayer)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("in.png"));
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(qRgba(10, 200, 30, 255));
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(image.save(file));
    OfferSys offer(QStringLiteral("image/png"), file);
    ASSERT_TRUE(offer.ready);
    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_FALSE(clipboard->ownsClipboard());
    const QMimeData* data = clipboard->mimeData();
    ASSERT_TRUE(data);
    // The cast fails for foreign data, so this paste has to go through the image bytes and not the
    // in-process reference.
    EXPECT_FALSE(qobject_cast<const ClipboardMimeData*>(data));

    SmartPtr<WorkSpace> target = workspaceSys(true);
    ASSERT_TRUE(pasteSys(*target, data));
    ASSERT_EQ(target->Document()->Root()->Children().size(), 2u);
    const shared_ptr<RasterLayer> pasted = target->Get<RasterLayer>(target->GetActiveLayers().layers.front());
    ASSERT_TRUE(pasted);
    // Centred on (20, 15): from (17, 13).
    EXPECT_EQ(docSampleSys(*pasted, DataStorage::chGreen, 18, 13), 200);
    EXPECT_EQ(docSampleSys(*pasted, DataStorage::chAlpha, 22, 16), 255);
    EXPECT_EQ(docSampleSys(*pasted, DataStorage::chAlpha, 17, 13), 0);
}

TEST(SystemClipboard, DamagedOrOversizedImagesFromAnotherProgramAreRefused)
{
    QTemporaryDir dir;
    QByteArray huge("\x89PNG\r\n\x1a\n", 8);
    // The explicit lengths matter: without them the array would end at the first zero byte.
    huge += QByteArray("\x00\x00\x00\x0dIHDR", 8);
    // At 4 bytes a pixel, the size named in the case label would need about 40 GB, while the whole
    // input is 33 bytes.
    huge += QByteArray("\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00", 13);
    huge += QByteArray("\x00\x00\x00\x00", 4);
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::white);
    QByteArray truncated;
    {
        QBuffer buffer(&truncated);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
    }
    // Removes half the bytes, rounded down: 75 would become 38.
    truncated.chop(truncated.size() / 2);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not an image", QByteArray("this is not a picture at all")},
        {"header of 100000 x 100000", huge},
        {"truncated", truncated},
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("bad.png"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        // Flushes the bytes to disk before the helper opens the file.
        out.close();
        // Destroyed at the end of each pass, so the previous helper is gone before the file is
        // rewritten. The helper doesn't decode what it offers, so even damaged bytes reach the
        // ready state and the refusal has to come from the paste.
        OfferSys offer(QStringLiteral("image/png"), file);
        ASSERT_TRUE(offer.ready) << c.what;
        SmartPtr<WorkSpace> target = workspaceSys(true);
        EXPECT_FALSE(pasteSys(*target, QGuiApplication::clipboard()->mimeData())) << c.what;
        // Only the layer the document started with may remain.
        EXPECT_EQ(target->Document()->Root()->Children().size(), 1u) << c.what;
    }
}

} // namespace
} // namespace Document
} // namespace Nuvel

int main(int argc, char** argv)
{
    // Checked before the application object exists, because Qt aborts when the xcb platform can't
    // connect to a display. The separate exit code lets a test runner tell a skip from a pass or a
    // failure.
    if (!Nuvel::environmentValue("DISPLAY")) {
        std::fprintf(stderr, "no X display: skipped\n");
        return 77;
    }
    // Must come before the application object, which picks its platform plugin on construction. It
    // overwrites any value already set, and the helper processes inherit it.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
