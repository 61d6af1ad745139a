// Loading many-layer PSDs: 164 layers of every blend mode on a 512 x 384
// canvas, 8-bit RGB and 8-bit CMYK (layers of various sizes and places,
// some masked, some half transparent), written by our writer. Our layered
// load through the format manager against psd-tools (/usr/bin/python3,
// Debian's python3-psd-tools) on the same file, in the same run.
//
// A plain timing program: every round runs each side once, one after the
// other, so that a loaded machine slows them alike; the load average is
// printed before each round. The files go to $TMPDIR/corvanta-psd-layers-bench/.
//
//   build/bin/bench_psd_layers [rounds (3)] [ours]
//
// With "ours" only our loads run, on the files of an earlier run (for a
// profiler).
//
// psd-tools' load: PSDImage.open, then every layer's pixels decoded
// (`numpy()`, the mask's too) — what our load does besides building the
// tree and the thumbnails. Its time is taken inside Python (the interpreter
// start and the import are left out); "psd-tools open" is the parse alone,
// which decodes nothing. bench/psd_layers.sh runs it.
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kLayers = 164;

const LayerCombiner::eMode kModes[] = {
    LayerCombiner::Normal,     LayerCombiner::Dissolve,    LayerCombiner::Darken,   LayerCombiner::Multiply,
    LayerCombiner::ColorBurn,  LayerCombiner::Lighten,     LayerCombiner::Screen,   LayerCombiner::ColorDodge,
    LayerCombiner::LinearDodge, LayerCombiner::Overlay,    LayerCombiner::SoftLight, LayerCombiner::HardLight,
    LayerCombiner::Difference, LayerCombiner::Exclusion,   LayerCombiner::Subtract, LayerCombiner::Divide,
};

QString Path(const char* name)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("corvanta-psd-layers-bench"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(QLatin1String(name));
}

// Layer k: a rectangle of its own size and place, smooth colours with some
// grain, an elliptic alpha.
PlanePtr LayerPlane(ColorSpace cs, int k, ISize size)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(cs, true), ChannelType_u8, size,
                                  PixelPlane::ProfilePtr()));
    std::vector<Channel> ids;
    for (Channel c : ChannelSet::standardChannels(cs, false))
        ids.push_back(c);
    ids.push_back(chAlpha);
    std::vector<unsigned char> row(size_t(size.width));
    unsigned seed = 977u + unsigned(k) * 7919u;
    for (size_t c = 0; c < ids.size(); ++c) {
        DataChannel* channel = plane.data()->channelWriteOnly(ids[c]);
        const bool alpha = ids[c] == chAlpha;
        for (int y = 0; y < size.height; ++y) {
            const double ey = (y - size.height / 2.0) / (size.height * 0.5);
            for (int x = 0; x < size.width; ++x) {
                if (alpha) {
                    const double ex = (x - size.width / 2.0) / (size.width * 0.5);
                    const double d = ex * ex + ey * ey;
                    row[size_t(x)] = d < 0.8 ? 255 : d < 1.0 ? static_cast<unsigned char>(255 * (1.0 - d) * 5) : 0;
                    continue;
                }
                seed = seed * 1103515245u + 12345u;
                const int v = 128 + int(70 * std::sin(x * 0.013 * (c + 1) + k) + 40 * std::cos(y * 0.009 * (c + 2))) +
                              int((seed >> 16) % 9) - 4;
                row[size_t(x)] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
            setData(*channel, IRect(0, y, size.width, y + 1), row.data(), unsigned(size.width));
        }
    }
    return plane;
}

snapshots_t MakeDocument(ColorSpace cs, PlanePtr& composite)
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(cs, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(ISize(kWidth, kHeight));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    for (int k = 0; k < kLayers; ++k) {
        // Sizes from a quarter of the canvas to the whole of it.
        const int w = kWidth / 4 + (k * 37) % (kWidth * 3 / 4);
        const int h = kHeight / 4 + (k * 53) % (kHeight * 3 / 4);
        shared_ptr<RasterLayer> layer(new RasterLayer());
        layer->SetName(QStringLiteral("Layer %1").arg(k + 1));
        layer->SetPlane(LayerPlane(cs, k, ISize(w, h)));
        layer->SetOffset(IPoint((k * 71) % (kWidth - w + 1), (k * 29) % (kHeight - h + 1)));
        shared_ptr<LayerCombiner> combiner(new LayerCombiner);
        combiner->SetMode(kModes[k % int(sizeof(kModes) / sizeof(kModes[0]))]);
        combiner->SetOpacityCoeff(k % 3 == 0 ? 0.6f : 1.0f);
        layer->SetCombiner(combiner);
        layer->SetBlendChannels(doc->ChannelSet());
        if (k % 5 == 0) {
            ChannelPtr mask(new DataChannel(ISize(kWidth, kHeight), ChannelType_u8));
            std::vector<unsigned char> row(kWidth);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x)
                    row[size_t(x)] = static_cast<unsigned char>((x + y + k) & 255);
                setData(*mask.data(), IRect(0, y, kWidth, y + 1), row.data(), kWidth);
            }
            layer->SetMask(mask);
        }
        shared_ptr<Layer> base = layer;
        doc->internalAddLayer(base, 0, 0, imBefore);
    }
    composite = LayerPlane(cs, 999, ISize(kWidth, kHeight));
    snapshots_t list;
    list.snapshots.push_back(SnapshotInfo{doc, QString()});
    return list;
}

bool Save(const snapshots_t& list, const PixelPlane& composite, const QString& path)
{
    FileFormatManager manager(false, true, false, false, false);
    manager.SetSilentMode(true);
    snapshots_t copy = list;
    SaveOptionsPtr options = manager.GetNativeSaveOptions(path, copy, composite);
    if (!options)
        return false;
    options->usedFeatures = options->presentFeatures;
    options->codec->FinalizeSaveOptions(options, copy, composite);
    if (!manager.Save(options, nullptr)) {
        std::fprintf(stderr, "save: %s\n", qPrintable(manager.LastErrorText()));
        return false;
    }
    return true;
}

bool LoadOurs(const QString& path)
{
    FileFormatManager manager(false, true, false, false, false);
    manager.SetSilentMode(true);
    snapshots_t list;
    if (!manager.LoadData(path, list, nullptr)) {
        std::fprintf(stderr, "load: %s\n", qPrintable(manager.LastErrorText()));
        return false;
    }
    return list.CurrentState() && list.CurrentState()->Root()->Children().size() == size_t(kLayers);
}

// psd-tools, timed inside Python: prints "open decode" seconds.
const char* kPsdTools = "import sys, time\n"
                        "from psd_tools import PSDImage\n"
                        "t0 = time.perf_counter()\n"
                        "psd = PSDImage.open(sys.argv[1])\n"
                        "t1 = time.perf_counter()\n"
                        "n = 0\n"
                        "for layer in psd.descendants():\n"
                        "    layer.numpy()\n"
                        "    if layer.mask is not None:\n"
                        "        layer.mask.topil()\n"
                        "    n += 1\n"
                        "t2 = time.perf_counter()\n"
                        "assert n == 164, n\n"
                        "print('%.6f %.6f' % (t1 - t0, t2 - t0))\n";

bool PsdTools(const QString& path, double& open, double& all)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(kPsdTools), path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "psd-tools failed\n");
        return false;
    }
    return std::sscanf(p.readAllStandardOutput().constData(), "%lf %lf", &open, &all) == 2;
}

double Seconds(const std::function<bool()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = run();
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok ? t : -1;
}

std::string LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    return f.readLine().trimmed().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterImageFormats();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const bool oursOnly = argc > 2 && std::string(argv[2]) == "ours";
    const struct {
        const char* name;
        ColorSpace cs;
        const char* file;
    } kinds[] = {{"RGB", csRGB, "layers-rgb.psd"}, {"CMYK", csCMYK, "layers-cmyk.psd"}};
    for (const auto& kind : kinds) {
        if (oursOnly) {
            for (int r = 0; r < rounds; ++r)
                std::printf("%s ours %.3f s\n", kind.name, Seconds([&] { return LoadOurs(Path(kind.file)); }));
            continue;
        }
        PlanePtr composite;
        const snapshots_t doc = MakeDocument(kind.cs, composite);
        if (!Save(doc, *composite, Path(kind.file)))
            return 1;
        std::printf("%s: %s, %.1f MB\n", kind.name, qPrintable(Path(kind.file)),
                    double(QFile(Path(kind.file)).size()) / 1e6);
    }
    if (oursOnly)
        return 0;
    std::map<std::string, std::vector<double>> times;
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d, load average %s\n", r + 1, LoadAverage().c_str());
        for (const auto& kind : kinds) {
            const QString path = Path(kind.file);
            const double ours = Seconds([&] { return LoadOurs(path); });
            double open = -1, all = -1;
            PsdTools(path, open, all);
            std::printf("  %-5s ours %.3f s, psd-tools open %.3f s, open and decode %.3f s\n", kind.name, ours,
                        open, all);
            std::fflush(stdout);
            times[std::string(kind.name) + " ours"].push_back(ours);
            times[std::string(kind.name) + " psd-tools open"].push_back(open);
            times[std::string(kind.name) + " psd-tools open+decode"].push_back(all);
        }
    }
    std::printf("load average at the end %s\n\nfastest of %d rounds:\n", LoadAverage().c_str(), rounds);
    for (const auto& kind : kinds) {
        const std::string k = kind.name;
        auto best = [&](const std::string& key) { return *std::min_element(times[key].begin(), times[key].end()); };
        const double ours = best(k + " ours"), all = best(k + " psd-tools open+decode");
        std::printf("  %-5s ours %.3f s, psd-tools %.3f s (open alone %.3f s): ours / psd-tools = %.2f\n",
                    kind.name, ours, all, best(k + " psd-tools open"), ours / all);
    }
    return 0;
}
