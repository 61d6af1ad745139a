// 100 undo steps of brush strokes on a 24-megapixel document: time of the
// commits, undos and redos, and the memory the history holds beyond the
// document itself (copy-on-write should keep it near the changed tiles).
//   build/bin/bench_undo
#include "workspace/WorkSpace.h"

#include "document/LayerCombiner.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace Nuvel;
using namespace Nuvel::Document;

namespace {

const ISize kUndoDoc(6000, 4000);

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const DataStorage::ChannelSet rgba = DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true);
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetSize(kUndoDoc);
    doc->SetChannelSet(rgba);
    doc->SetChannelType(-1);
    RasterLayer* layer = new RasterLayer;
    PlanePtr plane(new DataStorage::PixelPlane(rgba, -1, kUndoDoc, DataStorage::PixelPlane::ProfilePtr()));
    const uint8_t grey = 128;
    for (DataStorage::Channel c : rgba)
        plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, kUndoDoc.width, kUndoDoc.height), &grey);
    layer->SetPlane(plane);
    layer->SetBlendChannels(rgba);
    LayerCombiner* combiner = new LayerCombiner;
    combiner->SetMode(LayerCombiner::Normal);
    layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
    shared_ptr<Layer> ptr(layer);
    const unsigned id = doc->internalAddLayer(ptr, 0, 0, 0);

    SmartPtr<WorkSpace> ws(new WorkSpace);
    ws->SetGenerateThumbnail(false);
    snapshots_t s;
    s.snapshots.push_back(SnapshotInfo{doc, QString()});
    ws->SetDocuments(s, QStringLiteral("bench"), true);
    doc.reset();
    const long base = residentKiB();

    // One stroke: 40 dabs of 32 x 32 along a diagonal (about 10 tiles).
    QElapsedTimer t;
    t.start();
    for (int step = 0; step < 100; ++step) {
        ws->BeginTransaction(QStringLiteral("Brush"), QString(), BusyEdit);
        DataStorage::PixelPlane* p = ws->rwRasterLayerPlane(id, 1);
        const int x0 = (step * 571) % (kUndoDoc.width - 700), y0 = (step * 337) % (kUndoDoc.height - 700);
        const uint8_t value = uint8_t(step);
        for (int d = 0; d < 40; ++d) {
            const IRect dab(x0 + 16 * d, y0 + 16 * d, x0 + 16 * d + 32, y0 + 16 * d + 32);
            for (DataStorage::Channel c : rgba)
                p->channelReadWrite(c)->fillRect(dab, &value);
        }
        ws->Commit();
    }
    const double commits = t.nsecsElapsed() / 1e6;
    const long afterCommits = residentKiB();
    t.restart();
    for (int step = 0; step < 100; ++step)
        ws->Undo();
    const double undos = t.nsecsElapsed() / 1e6;
    t.restart();
    for (int step = 0; step < 100; ++step)
        ws->Redo();
    const double redos = t.nsecsElapsed() / 1e6;
    const double full = double(kUndoDoc.width) * kUndoDoc.height * 4 / 1024.0;
    std::printf("document 6000 x 4000 RGBA 8-bit (%.0f MiB); 100 strokes of 40 dabs of 32 x 32\n", full / 1024);
    std::printf("commits: %.1f ms total, %.3f ms per step (painting included)\n", commits, commits / 100);
    std::printf("undo: %.3f ms per step; redo: %.3f ms per step\n", undos / 100, redos / 100);
    std::printf("memory held by the 100 steps: %.1f MiB (%.2f %% of one full copy per step)\n",
        (afterCommits - base) / 1024.0, 100.0 * (afterCommits - base) / 100.0 / full);
    return 0;
}
