// Saving and loading a 24-megapixel (6000 x 4000), 20-layer RGBA document
// (8 bits a sample, every layer the size of the canvas) in the layered
// document format, against the same layers as a 20-page TIFF written and
// read by libtiff with tiffcp's zip compression (Deflate, level 6, without
// and with the horizontal predictor: `tiffcp -c zip` and `-c zip:2`); and
// saving and loading the same document as a layered PSD with our writer and
// reader, against psd-tools and ImageMagick on the file our writer made.
//
// A plain timing program: every round runs each side once, one after the
// other, so that a loaded machine slows them alike; the load average is
// printed before each round. The files go to $TMPDIR/corvanta-layered-bench/.
//
//   build/bin/bench_layered_files [rounds (1)]
//
// psd-tools (/usr/bin/python3, Debian's python3-psd-tools) opens the file
// and decodes the merged image and every layer's pixels (`numpy()`); its save
// writes the parsed file again (channel data stays coded as read).
// ImageMagick's load is `convert FILE null:` (every layer into its pixel
// cache); its save is `convert FILE OUT.psd` less that load.
#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <tiffio.h>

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

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kLayers = 20;

QString Path(const char* name)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("corvanta-layered-bench"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(QLatin1String(name));
}

// Layer k: smooth waves and a ramp with some grain in each colour channel,
// opaque inside an ellipse that differs by layer and transparent outside.
PlanePtr LayerPlane(int k, std::vector<std::vector<unsigned char>>& rows)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8,
        ISize(kWidth, kHeight), PixelPlane::ProfilePtr()));
    std::vector<float> ax(kWidth), by(kHeight);
    unsigned seed = 12345u + unsigned(k) * 7919u;
    const Channel ids[] = { chRed, chGreen, chBlue, chAlpha };
    for (int c = 0; c < 4; ++c) {
        DataChannel* channel = plane.data()->channelWriteOnly(ids[c]);
        for (int x = 0; x < kWidth; ++x)
            ax[size_t(x)] = float(60 * std::sin(x * 0.0021 * (c + 1) + k) + 30 * std::sin(x * 0.00031 * (k + 1)));
        for (int y = 0; y < kHeight; ++y)
            by[size_t(y)] = float(50 * std::cos(y * 0.0017 * (c + 2) + 0.3 * k));
        std::vector<unsigned char>& row = rows[0];
        for (int y = 0; y < kHeight; ++y) {
            const double ey = (y - kHeight / 2.0) / (kHeight * (0.3 + 0.01 * k));
            for (int x = 0; x < kWidth; ++x) {
                if (c == 3) {
                    const double ex = (x - kWidth / 2.0) / (kWidth * (0.3 + 0.01 * k));
                    row[size_t(x)] = ex * ex + ey * ey < 1.0 ? 255 : 0;
                    continue;
                }
                seed = seed * 1103515245u + 12345u;
                const int v = 128 + int(ax[size_t(x)] + by[size_t(y)]) + int((seed >> 16) % 7) - 3;
                row[size_t(x)] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
            setData(*channel, IRect(0, y, kWidth, y + 1), row.data(), kWidth);
        }
    }
    return plane;
}

snapshots_t MakeDocument(std::vector<PlanePtr>& planes)
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(ISize(kWidth, kHeight));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    std::vector<std::vector<unsigned char>> rows(1, std::vector<unsigned char>(kWidth));
    for (int k = 0; k < kLayers; ++k) {
        planes.push_back(LayerPlane(k, rows));
        shared_ptr<RasterLayer> layer(new RasterLayer());
        layer->SetName(QStringLiteral("Layer %1").arg(k + 1));
        layer->SetPlane(planes.back());
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        layer->SetBlendChannels(doc->ChannelSet());
        shared_ptr<Layer> base = layer;
        doc->internalAddLayer(base, 0, 0, imBefore);
    }
    snapshots_t list;
    list.snapshots.push_back(SnapshotInfo{ doc, QString() });
    list.metadata = shared_ptr<MetaData>(new MetaData());
    return list;
}

// The wall time of one step, printed at once; a failed step prints and
// gives a negative time, and the others still run.
double Seconds(const char* name, const std::function<bool()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = run();
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %-28s %8.2f s%s\n", name, t, ok ? "" : " (failed)");
    std::fflush(stdout);
    return ok ? t : -1;
}

bool SaveWith(const FileFormatBase& format, const snapshots_t& list, const PixelPlane& composite,
    const QString& path, BaseCapsFlags used)
{
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    format.CollectFeatures(list, composite, caps, lost);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(csRGB, ChannelType_u8, composite.size(), caps, lost);
    options->usedFeatures = used;
    format.FinalizeSaveOptions(options, list, composite);
    format.ConvertDataToCaps(options);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    options->device = &file;
    const bool ok = format.Save(options, nullptr);
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(format.ErrorText()));
    return ok;
}

bool LoadWith(const FileFormatBase& format, const QString& path)
{
    QFile file(path);
    snapshots_t list;
    const bool ok = format.LoadData(&file, list, nullptr);
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(format.ErrorText()));
    return ok && list.CurrentState()->Root();
}

// The layers as pages of one TIFF, interleaved RGBA with unassociated alpha,
// strips of tiffcp's default size.
bool WriteTiff(const std::vector<PlanePtr>& planes, const QString& path, int predictor)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    std::vector<unsigned char> row(size_t(kWidth) * 4), plane(kWidth);
    const Channel ids[] = { chRed, chGreen, chBlue, chAlpha };
    for (const PlanePtr& p : planes) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_PREDICTOR, predictor);
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        for (int y = 0; y < kHeight; ++y) {
            for (int c = 0; c < 4; ++c) {
                getData(*p->channelReadOnly(ids[c]), IRect(0, y, kWidth, y + 1), plane.data(), kWidth);
                for (int x = 0; x < kWidth; ++x)
                    row[size_t(x) * 4 + size_t(c)] = plane[size_t(x)];
            }
            if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0) {
                TIFFClose(tif);
                return false;
            }
        }
        if (!TIFFWriteDirectory(tif)) {
            TIFFClose(tif);
            return false;
        }
    }
    TIFFClose(tif);
    return true;
}

// Every page decoded, each into planar channels as a layer would hold them.
bool ReadTiff(const QString& path)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return false;
    int pages = 0;
    do {
        uint32_t w = 0, h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        std::vector<unsigned char> row(size_t(TIFFScanlineSize(tif)));
        std::vector<std::vector<unsigned char>> channels(4, std::vector<unsigned char>(size_t(w) * h));
        for (uint32_t y = 0; y < h; ++y) {
            if (TIFFReadScanline(tif, row.data(), y, 0) < 0) {
                TIFFClose(tif);
                return false;
            }
            for (int c = 0; c < 4; ++c)
                for (uint32_t x = 0; x < w; ++x)
                    channels[size_t(c)][size_t(y) * w + x] = row[size_t(x) * 4 + size_t(c)];
        }
        ++pages;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages == kLayers;
}

bool Run(const QString& program, const QStringList& args)
{
    QProcess p;
    // ImageMagick's resource policy of Debian (256 MiB of memory, 1 GiB of
    // disk) cannot hold 20 such layers: a policy of our own beside the files.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAGICK_CONFIGURE_PATH"), QFileInfo(Path("policy.xml")).absolutePath());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardOutput().constData());
        return false;
    }
    return true;
}

const char* kPsdToolsLoad = "import sys\n"
                            "from psd_tools import PSDImage\n"
                            "psd = PSDImage.open(sys.argv[1])\n"
                            "psd.numpy()\n"
                            "n = 0\n"
                            "for layer in psd.descendants():\n"
                            "    if not layer.is_group():\n"
                            "        layer.numpy()\n"
                            "        n += 1\n"
                            "assert n == 20, n\n";
const char* kPsdToolsSave = "import sys\n"
                            "from psd_tools import PSDImage\n"
                            "PSDImage.open(sys.argv[1]).save(sys.argv[2])\n";

std::string LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    return f.readLine().trimmed().toStdString();
}

double MegaBytes(const QString& path)
{
    return double(QFileInfo(path).size()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;

    std::vector<PlanePtr> planes;
    const snapshots_t document = MakeDocument(planes);
    const PixelPlane& composite = *planes.back();
    const FileFormatNuvel nuvel;
    const FileFormatPSD psd;
    const QString nuvelPath = Path("doc.nuvel"), tiffPath = Path("doc.tif"), tiffPredPath = Path("doc-pred.tif"),
                  psdPath = Path("doc.psd"), psdToolsOut = Path("psd-tools.psd"), magickOut = Path("magick.psd");
    const BaseCapsFlags layered = BaseCapsFlags(bcAlpha | bcLayers);

    {
        QFile policy(Path("policy.xml"));
        if (!policy.open(QIODevice::WriteOnly))
            return 1;
        policy.write("<policymap>\n"
                     "  <policy domain=\"resource\" name=\"memory\" value=\"12GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"map\" value=\"16GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"area\" value=\"2GP\"/>\n"
                     "  <policy domain=\"resource\" name=\"disk\" value=\"32GiB\"/>\n"
                     "</policymap>\n");
    }
    std::map<std::string, std::vector<double>> times;
    auto step = [&](const char* name, const std::function<bool()>& run) {
        const double t = Seconds(name, run);
        if (t >= 0)
            times[name].push_back(t);
    };
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d, load average %s\n", r + 1, LoadAverage().c_str());
        std::fflush(stdout);
        step("nuvel save", [&] { return SaveWith(nuvel, document, composite, nuvelPath, layered); });
        step("nuvel load", [&] { return LoadWith(nuvel, nuvelPath); });
        step("psd ours save", [&] { return SaveWith(psd, document, composite, psdPath, layered); });
        step("psd ours load", [&] { return LoadWith(psd, psdPath); });
        step("tiff zip:2 save", [&] { return WriteTiff(planes, tiffPredPath, PREDICTOR_HORIZONTAL); });
        step("tiff zip:2 load", [&] { return ReadTiff(tiffPredPath); });
        step("psd psd-tools load", [&] {
            return Run(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QLatin1String(kPsdToolsLoad), psdPath });
        });
        step("psd psd-tools save", [&] {
            return Run(QStringLiteral("/usr/bin/python3"),
                { QStringLiteral("-c"), QLatin1String(kPsdToolsSave), psdPath, psdToolsOut });
        });
        step("psd ImageMagick load", [&] { return Run(QStringLiteral("convert"), { psdPath, QStringLiteral("null:") }); });
        step("psd ImageMagick load+save", [&] { return Run(QStringLiteral("convert"), { psdPath, magickOut }); });
        step("tiff zip save", [&] { return WriteTiff(planes, tiffPath, PREDICTOR_NONE); });
        step("tiff zip load", [&] { return ReadTiff(tiffPath); });
        std::printf("  load average %s\n", LoadAverage().c_str());
    }
    std::printf("load average at the end %s\n\nfastest of %d rounds:\n", LoadAverage().c_str(), rounds);
    for (const auto& t : times)
        std::printf("  %-28s %8.2f s\n", t.first.c_str(), *std::min_element(t.second.begin(), t.second.end()));
    std::printf("\nfile sizes:\n");
    for (const auto& f : { std::make_pair("layered document", nuvelPath), std::make_pair("TIFF zip", tiffPath),
             std::make_pair("TIFF zip:2", tiffPredPath), std::make_pair("PSD ours", psdPath),
             std::make_pair("PSD by psd-tools", psdToolsOut), std::make_pair("PSD by ImageMagick", magickOut) })
        std::printf("  %-28s %8.1f MB\n", f.first, MegaBytes(f.second));
    return 0;
}
