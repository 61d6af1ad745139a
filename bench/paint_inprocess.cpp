// The three stages in one process, as the Corvanta child runs them for a
// recorded action, for comparing with the whole chain (bench/chain.sh):
//
//   bench_paint_inprocess PHOTO PAINTING PRESET [SIGNATURE]
//
// Reads the photo (8-bit RGB) with the library's readers, as corvanta-host
// does, scales it to the processing size
// ("MaxMegaPixels", default 2), paints the oil strokes, the canvas (the
// preset's, else the library's first texture) and a text signature, scales
// the painting back and writes it with the library's writers at
// corvanta-host's default PNG level; the canvas's heights are made on a
// thread of their own while the strokes are painted, as the child does.
// Prints the wall time of each step, its
// process CPU time, the cores it kept busy (CPU over wall) and `par`, the
// process CPU over the main thread's: the cores the step can use on an idle
// machine, since the main thread works in every parallel loop.
#include "app/FilterEntry.h"
#include "app/HostImage.h"
#include "app/OptionsBlock.h"
#include "app/Presets.h"
#include "app/StartUp.h"
#include "base/ThreadPool.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/resample/PlaneRescale.h"
#include "effect/CorvantaFilter.h"
#include "effect/signature/ArtSign.h"
#include "effect/surface/SurfaceRelief.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/png/PngSaveOptions.h"
#include "host/HostDocument.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <future>
#include <ctime>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Effect;
using namespace Nuvel::Signature;
using namespace Nuvel::Surface;

namespace {

namespace FF = Nuvel::Document::FileFormat;

Channel const kColours[3] = {chRed, chGreen, chBlue};

// The photo's red, green and blue with an opaque alpha, 8 bits.
PixelPlane planeOf(PixelPlane const& photo)
{
    int const w = photo.width(), h = photo.height();
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(w, h), photo.profile());
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 3; ++c) {
        getData(*photo.channelReadOnly(kColours[c]), photo.rect(), samples.data(), unsigned(w));
        setData(*plane.channelWriteOnly(kColours[c]), plane.rect(), samples.data(), unsigned(w));
    }
    std::fill(samples.begin(), samples.end(), std::uint8_t(255));
    setData(*plane.channelWriteOnly(chAlpha), plane.rect(), samples.data(), unsigned(w));
    return plane;
}

// The painting's red, green and blue, as corvanta-host writes an opaque
// photo's painting.
PixelPlane opaqueOf(PixelPlane const& plane)
{
    int const w = plane.width(), h = plane.height();
    PixelPlane out(ChannelSet::standardChannels(csRGB, false), ChannelType_u8, ISize(w, h), plane.profile());
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 3; ++c) {
        getData(*plane.channelReadOnly(kColours[c]), plane.rect(), samples.data(), unsigned(w));
        setData(*out.channelWriteOnly(kColours[c]), out.rect(), samples.data(), unsigned(w));
    }
    return out;
}

// Wall and process CPU time since the last call.
class StepClock
{
public:
    StepClock() { restart(); }
    void print(char const* step)
    {
        double const wall = double(m_wall.elapsed());
        double const cpu = (cpuNow() - m_cpu) * 1000.0;
        double const own = (cpuNow(CLOCK_THREAD_CPUTIME_ID) - m_own) * 1000.0;
        std::printf("%-9s %6.0f ms  cpu %6.0f ms  %4.1f cores  %4.1f par\n", step, wall, cpu,
                    wall > 0.0 ? cpu / wall : 0.0, own > 0.0 ? cpu / own : 0.0);
        restart();
    }
    void restart()
    {
        m_wall.start();
        m_cpu = cpuNow();
        m_own = cpuNow(CLOCK_THREAD_CPUTIME_ID);
    }

private:
    static double cpuNow(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
    {
        timespec t{};
        clock_gettime(clock, &t);
        return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
    }
    QElapsedTimer m_wall;
    double m_cpu = 0.0;
    double m_own = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: bench_paint_inprocess PHOTO PAINTING PRESET [SIGNATURE]\n");
        return 2;
    }
    // The child's own memory policy, so that the two run the stages alike.
    Nuvel::StartUp::keepLargeBlocksInTheHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Nuvel::Document::FileFormat::RegisterImageFormats();
    sPluginOption options;
    if (!builtInPresetOptions(QString::fromLocal8Bit(argv[3]), &options)) {
        std::fprintf(stderr, "unknown preset %s\n", argv[3]);
        return 3;
    }
    options.surface.canvas = true;
    options.artsign.enabled = true;
    options.artsign.text.text = QString::fromLocal8Bit(argc == 5 ? argv[4] : "Corvanta");

    StepClock step, total;
    FF::FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane photo;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
    if (!manager.LoadPlane(QString::fromLocal8Bit(argv[1]), photo, metadata, nullptr, nullptr) ||
        photo.commonType() != ChannelType_u8 || !photo.channelReadOnly(chBlue)) {
        std::fprintf(stderr, "cannot read %s as an 8-bit RGB photo\n", argv[1]);
        return 3;
    }
    PixelPlane plane = planeOf(photo);
    photo = PixelPlane();
    ISize const full = plane.size();
    ISize const size = processingSize(full.width, full.height, maxMegaPixels());
    if (size != full) {
        PixelPlane scaled(plane.channelSet(cfAll), plane.commonType(), size, plane.profile());
        rescaleBSpline<std::uint8_t, PixelPlane, PixelPlane>(&plane, &scaled, nullptr, false);
        plane = scaled;
    }
    toWorkingFormat(plane);
    std::printf("%d x %d painted at %d x %d\n", full.width, full.height, size.width, size.height);
    step.print("load");

    // As the child does: the canvas's heights on a thread of their own, as
    // background work of the pool, while the strokes are painted.
    if (!loadCanvasTexture(options.surface))
        return 5;
    std::vector<std::uint8_t> heights;
    ISize const paintSize = plane.size();
    std::future<bool> heightsMade = std::async(std::launch::async, [&] {
        ThreadPool::Background const background;
        return SurfaceHeights(options.surface, plane.rect(), paintSize, heights, nullptr);
    });
    CorvantaFilter filter;
    if (!filter.FilterCore(nullptr, options.oilstr, plane.rect(), plane, plane, nullptr, nullptr, nullptr))
        return 5;
    step.print("oil");
    bool const made = heightsMade.get();
    if (!SurfaceMakeResult(options.surface, plane.rect(), plane.size(), plane, nullptr, made ? &heights : nullptr))
        return 5;
    step.print("canvas");
    ArtsignOption sign = options.artsign;
    ArtSign signature;
    signature.area = plane.rect();
    signature.signRemakeImage(sign);
    signature.signUpdateDecor(sign, true, true);
    signature.signApplyTo(plane);
    step.print("signature");

    if (plane.size() != full) {
        PixelPlane back(plane.channelSet(cfAll), plane.commonType(), full, plane.profile());
        rescaleLanczos<std::uint8_t, PixelPlane, PixelPlane>(&plane, &back, nullptr, false);
        plane = back;
    }
    PixelPlane const painting = opaqueOf(plane);
    FF::SaveOptionsPtr saveOptions = manager.GetNativeSaveOptions(QString::fromLocal8Bit(argv[2]), painting, metadata);
    if (!saveOptions)
        return 7;
    if (auto* png = dynamic_cast<FF::FileSaveOptionsPNG*>(saveOptions.get()))
        png->compressionLevel = unsigned(CorvantaHost::FileOptions::kDefaultPngLevel);
    if (!manager.Save(saveOptions, nullptr))
        return 7;
    step.print("save");
    total.print("total");
    return 0;
}
