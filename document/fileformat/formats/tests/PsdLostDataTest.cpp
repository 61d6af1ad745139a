// Nothing of a PSD file lost while the load or the save says it succeeded,
// through the format manager: a layer with a real user mask (channel -3,
// the pixel and vector masks combined, sized by its own rectangle), damaged
// channels that cost only themselves, damaged records that fall back to the
// merged image with a warning, the negative layer count that gives the
// merged image its transparency, and saves that keep every layer of the
// document. The files are put together in the tests (or written by our
// writer) and read by psd-tools as well.

#include "document/AdjustLayer.h"
#include "document/Adjustment.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/TextLayer.h"
#include "document/VectorLayer.h"
#include "document/fileformat/FileFormatManager.h"
#include "PsdBytes.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

using namespace FormatTests;
using namespace PsdBytes;

namespace {

constexpr int kWidth = 8, kHeight = 6;

struct ChannelSpec {
    int id = 0;
    QByteArray block;         // compression word and data as stored
    std::int64_t declared = -1; // the length in the record; -1: the block's
};

struct RecordSpec {
    QString name;
    IRect rect;
    const char* blend = "norm";
    int opacity = 255;
    int flags = 0;
    int clipping = 0;
    std::vector<ChannelSpec> channels;
    IRect mask;           // empty: no mask data
    IRect real;           // non-empty: the real user mask's rectangle
    int maskFlags = 0;
    QByteArray maskParameters; // after the mask's data (with flags bit 4)
    bool badSignature = false;
    int bottomStored = 0; // non-zero: stored instead of rect.bottom
    QByteArray blocks;    // tagged blocks after the name
};

// A tagged block of a layer record: "8BIM", the key, the length, the data
// (padded to an even length).
QByteArray taggedBlock(const char* key, QByteArray data)
{
    if (data.size() % 2)
        data.append('\0');
    Writer w;
    w.key("8BIM").key(key).u32(std::uint32_t(data.size())).bytes(data);
    return w.data;
}

unsigned sampleOf(int layer, int channel, int x, int y)
{
    if (channel == -1)
        return unsigned(120 + 11 * x + 17 * y + layer) & 255;
    if (channel <= -2)
        return unsigned(30 * x + 40 * y + 7 * layer - 50 * channel) & 255;
    return unsigned(layer * 40 + channel * 60 + x * 7 + y * 13) & 255;
}

QByteArray rawBlock(int layer, int channel, const IRect& r)
{
    Writer w;
    w.u16(0);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            w.u8(sampleOf(layer, channel, x - r.left, y - r.top));
    return w.data;
}

// The same samples run-length coded: every row one literal run.
QByteArray rleBlock(int layer, int channel, const IRect& r)
{
    Writer w;
    w.u16(1);
    for (int y = r.top; y < r.bottom; ++y)
        w.u16(unsigned(r.right - r.left) + 1);
    for (int y = r.top; y < r.bottom; ++y) {
        w.u8(unsigned(r.right - r.left) - 1);
        for (int x = r.left; x < r.right; ++x)
            w.u8(sampleOf(layer, channel, x - r.left, y - r.top));
    }
    return w.data;
}

// A layer of the colour channels and transparency, with a mask and a real
// user mask when their rectangles are given.
RecordSpec recordSpec(int index, const QString& name, IRect rect, IRect mask = IRect(), IRect real = IRect())
{
    RecordSpec r;
    r.name = name;
    r.rect = rect;
    for (int id : {-1, 0, 1, 2})
        r.channels.push_back({id, rawBlock(index, id, rect)});
    r.mask = mask;
    if (!mask.isEmpty())
        r.channels.push_back({-2, rawBlock(index, -2, mask)});
    r.real = real;
    if (!real.isEmpty())
        r.channels.push_back({-3, rawBlock(index, -3, real)});
    return r;
}

QByteArray recordBytes(const RecordSpec& r)
{
    Writer w;
    w.u32(std::uint32_t(r.rect.top)).u32(std::uint32_t(r.rect.left));
    w.u32(std::uint32_t(r.bottomStored ? r.bottomStored : r.rect.bottom)).u32(std::uint32_t(r.rect.right));
    w.u16(unsigned(r.channels.size()));
    for (const ChannelSpec& c : r.channels)
        w.u16(unsigned(c.id) & 0xFFFF).u32(std::uint32_t(c.declared >= 0 ? c.declared : c.block.size()));
    w.key(r.badSignature ? "8BIX" : "8BIM").key(r.blend).u8(unsigned(r.opacity)).u8(unsigned(r.clipping)).u8(unsigned(r.flags)).u8(0);
    Writer extra;
    if (r.mask.isEmpty()) {
        extra.u32(0);
    } else {
        Writer m;
        m.u32(std::uint32_t(r.mask.top)).u32(std::uint32_t(r.mask.left));
        m.u32(std::uint32_t(r.mask.bottom)).u32(std::uint32_t(r.mask.right));
        m.u8(0).u8(unsigned(r.maskFlags));
        if (r.real.isEmpty()) {
            m.bytes(r.maskParameters);
            while (m.data.size() < 20)
                m.u8(0);
        } else {
            m.u8(0).u8(0);
            m.u32(std::uint32_t(r.real.top)).u32(std::uint32_t(r.real.left));
            m.u32(std::uint32_t(r.real.bottom)).u32(std::uint32_t(r.real.right));
            m.bytes(r.maskParameters);
            m.u16(0);
        }
        extra.bytes(section(m.data));
    }
    extra.u32(0); // no blending ranges
    const QByteArray name = r.name.toLatin1();
    extra.u8(unsigned(name.size())).bytes(name);
    for (int n = name.size() + 1; n % 4 != 0; ++n)
        extra.u8(0);
    extra.bytes(r.blocks);
    w.bytes(section(extra.data));
    return w.data;
}

// The layer and mask section body: the layer info (count, records, the
// channel data in record order) and an empty global mask.
QByteArray layerBody(const std::vector<RecordSpec>& records, int count)
{
    Writer info;
    info.u16(unsigned(count) & 0xFFFF);
    for (const RecordSpec& r : records)
        info.bytes(recordBytes(r));
    for (const RecordSpec& r : records)
        for (const ChannelSpec& c : r.channels)
            info.bytes(c.block);
    if (info.data.size() % 2)
        info.u8(0);
    return section(info.data) + section(QByteArray());
}

unsigned mergedSample(int channel, int x, int y) { return unsigned(x * 25 + y * 11 + channel * 70) & 255; }

// Raw planar merged data of `channels` channels.
QByteArray mergedBytes(int channels)
{
    Writer w;
    w.u16(0);
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                w.u8(mergedSample(c, x, y));
    return w.data;
}

QByteArray psdFile(const std::vector<RecordSpec>& records, int count, int mergedChannels = 3)
{
    return file(header(1, unsigned(mergedChannels), kHeight, kWidth, 8, 3), {}, {}, layerBody(records, count),
                mergedBytes(mergedChannels));
}

// Five layers as a Photoshop file has them, the second with a pixel mask
// and a real user mask smaller than the layer.
std::vector<RecordSpec> fiveLayers()
{
    std::vector<RecordSpec> r;
    r.push_back(recordSpec(0, "L1", IRect(0, 0, 8, 6)));
    r.push_back(recordSpec(1, "L2", IRect(1, 1, 7, 5), IRect(2, 1, 6, 4), IRect(1, 2, 4, 5)));
    r.back().blend = "mul ";
    r.push_back(recordSpec(2, "L3", IRect(2, 0, 5, 3)));
    r.back().blend = "scrn";
    for (ChannelSpec& c : r.back().channels) // run-length coded
        c.block = rleBlock(2, c.id, r.back().rect);
    r.push_back(recordSpec(3, "L4", IRect(0, 2, 4, 6)));
    r.back().blend = "diff";
    r.back().flags = 0x02; // hidden
    r.push_back(recordSpec(4, "L5", IRect(3, 3, 8, 6), IRect(3, 3, 6, 6)));
    r.back().opacity = 200;
    return r;
}

struct Loaded {
    bool ok = false;
    QString error;
    QStringList warnings;
    QStringList shown; // what ShowWarning said
    shared_ptr<DocumentData> doc;
    std::vector<const Layer*> layers; // bottom-most first, groups before their children
};

void collect(const LayerGroup& group, std::vector<const Layer*>& out)
{
    for (auto it = group.Children().rbegin(); it != group.Children().rend(); ++it) {
        out.push_back(it->get());
        if (const auto* inner = dynamic_cast<const LayerGroup*>(it->get()))
            collect(*inner, out);
    }
}

Loaded loadThroughManager(QByteArray bytes, LoadCapabilities caps = LoadCapabilities())
{
    Loaded r;
    FileFormatManager manager(false, true, false, true, true);
    manager.SetLoadingCapabilities(caps);
    QSignalSpy spy(&manager, &FileFormatManager::ShowWarning);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    snapshots_t snapshots;
    r.ok = manager.LoadData(&buffer, QStringLiteral("psd"), snapshots, nullptr);
    r.error = manager.LastErrorText();
    r.warnings = manager.LastWarnings();
    for (const QList<QVariant>& call : spy)
        r.shown << call.at(0).toString() + "|" + call.at(1).toString();
    if (r.ok && !snapshots.snapshots.empty()) {
        r.doc = snapshots.snapshots.front().document;
        collect(*r.doc->Root(), r.layers);
    }
    return r;
}

unsigned sampleAt(const DataChannel& channel, int x, int y)
{
    unsigned char v = 0;
    getData(channel, IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

// The layer's pixels and mask are those of the record.
void expectIntact(const Layer* layer, const RecordSpec& spec, int index)
{
    SCOPED_TRACE(spec.name.toStdString());
    const auto* raster = dynamic_cast<const RasterLayer*>(layer);
    ASSERT_NE(nullptr, raster);
    EXPECT_EQ(spec.name, raster->Name());
    ASSERT_TRUE(raster->Plane());
    const PixelPlane& plane = *raster->Plane();
    EXPECT_EQ(spec.rect.left, raster->Offset().x);
    EXPECT_EQ(spec.rect.top, raster->Offset().y);
    ASSERT_EQ(spec.rect.right - spec.rect.left, plane.width());
    ASSERT_EQ(spec.rect.bottom - spec.rect.top, plane.height());
    const std::pair<int, Channel> ids[] = {{-1, DataStorage::chAlpha},
                                           {0, DataStorage::chRed},
                                           {1, DataStorage::chGreen},
                                           {2, DataStorage::chBlue}};
    int bad = 0;
    for (const auto& id : ids)
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x)
                bad += sampleAt(*plane.channelReadOnly(id.second), x, y) != sampleOf(index, id.first, x, y);
    EXPECT_EQ(0, bad);
    ASSERT_EQ(!spec.mask.isEmpty(), bool(raster->Mask()));
    if (spec.mask.isEmpty())
        return;
    const IPoint at = raster->MaskOffset();
    bad = 0;
    for (int y = spec.mask.top; y < spec.mask.bottom; ++y)
        for (int x = spec.mask.left; x < spec.mask.right; ++x)
            bad += sampleAt(*raster->Mask(), x - at.x, y - at.y) !=
                   sampleOf(index, -2, x - spec.mask.left, y - spec.mask.top);
    EXPECT_EQ(0, bad);
}

// psd-tools reads the file as we do (psd-compare.py); a missing psd-tools
// fails.
void expectPsdToolsAgrees(const QByteArray& bytes, const Loaded& loaded, const char* name)
{
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString file = QString::fromLatin1(name) + ".psd";
    QFile out(dir->path() + "/" + file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    PixelPlane merged;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(dir->path() + "/" + file, merged, metadata, nullptr, nullptr))
        << manager.LastErrorText().toStdString();
    ASSERT_TRUE(writeDescription(dir->path(), name, file, merged, loaded.doc.get()));
    for (const QString& line : compareWithPsdTools(dir->path(), {QString::fromLatin1(name)}))
        ADD_FAILURE() << line.toStdString();
}

QString channelWarning(const char* layer)
{
    return QStringLiteral("Layer \"%1\": a damaged channel was left out.").arg(QLatin1String(layer));
}

const QString kRecordsWarning =
    QStringLiteral("The layer records are damaged; the merged image was loaded as one layer.");

} // namespace

TEST(PsdLostData, RealUserMaskIsReadAtItsOwnRectangleAndNoLayerIsLost)
{
    const std::vector<RecordSpec> records = fiveLayers();
    const QByteArray bytes = psdFile(records, 5);
    const Loaded loaded = loadThroughManager(bytes);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.warnings.isEmpty()) << loaded.warnings.join('\n').toStdString();
    EXPECT_TRUE(loaded.shown.isEmpty());
    ASSERT_EQ(5u, loaded.layers.size());
    for (int i = 0; i < 5; ++i)
        expectIntact(loaded.layers[std::size_t(i)], records[std::size_t(i)], i);
    EXPECT_EQ(LayerCombiner::Multiply, loaded.layers[1]->Combiner()->Mode());
    EXPECT_FALSE(loaded.layers[3]->IsCommonVisible());
    expectPsdToolsAgrees(bytes, loaded, "real-user-mask");
}

TEST(PsdLostData, DamagedChannelCostsOnlyItselfAndIsReported)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<RecordSpec>&)> damage;
        std::vector<int> lost; // layers that lose a channel
    };
    const Case cases[] = {
        {"colour channel shorter than its rows",
         [](std::vector<RecordSpec>& r) { r[1].channels[1].block.chop(5); },
         {1}},
        {"channel data that does not inflate",
         [](std::vector<RecordSpec>& r) {
             QByteArray& block = r[2].channels[2].block;
             block[0] = 0;
             block[1] = 2; // zip over raw samples
         },
         {2}},
        {"run-length rows that end early",
         [](std::vector<RecordSpec>& r) {
             r[2].channels[1].block.chop(3);
         },
         {2}},
        {"transparency length beyond the section",
         [](std::vector<RecordSpec>& r) { r[3].channels[0].declared = 0x7FFFFF00; },
         {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordSpec> records = fiveLayers();
        c.damage(records);
        const Loaded loaded = loadThroughManager(psdFile(records, 5));
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        ASSERT_EQ(5u, loaded.layers.size());
        QStringList want;
        for (int i : c.lost)
            want << channelWarning(records[std::size_t(i)].name.toLatin1().constData());
        EXPECT_EQ(want, loaded.warnings);
        EXPECT_EQ(QStringList{QStringLiteral("Warning|") + want.join('\n')}, loaded.shown);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(records[std::size_t(i)].name, loaded.layers[std::size_t(i)]->Name());
            if (std::find(c.lost.begin(), c.lost.end(), i) == c.lost.end())
                expectIntact(loaded.layers[std::size_t(i)], records[std::size_t(i)], i);
        }
    }
    // A transparency channel that could not be read leaves the layer
    // transparent, not an opaque block.
    std::vector<RecordSpec> records = fiveLayers();
    records[3].channels[0].declared = 0x7FFFFF00;
    const Loaded loaded = loadThroughManager(psdFile(records, 5));
    ASSERT_EQ(5u, loaded.layers.size());
    const auto* l4 = dynamic_cast<const RasterLayer*>(loaded.layers[3]);
    ASSERT_TRUE(l4 && l4->Plane());
    unsigned char v = 255;
    EXPECT_TRUE(l4->Plane()->channelReadOnly(DataStorage::chAlpha)->isMonotone(&v));
    EXPECT_EQ(0, v);
}

TEST(PsdLostData, DamagedRecordsLoadTheMergedImageAndSaySo)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<RecordSpec>&, int&)> damage;
    };
    const Case cases[] = {
        {"a huge bottom", [](std::vector<RecordSpec>& r, int&) { r[2].bottomStored = 0x7FFFFFFF; }},
        {"a broken blend signature", [](std::vector<RecordSpec>& r, int&) { r[2].badSignature = true; }},
        {"a count of 32767", [](std::vector<RecordSpec>&, int& count) { count = 32767; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordSpec> records = fiveLayers();
        int count = 5;
        c.damage(records, count);
        const Loaded loaded = loadThroughManager(psdFile(records, count));
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(QStringList{kRecordsWarning}, loaded.warnings);
        EXPECT_EQ(QStringList{QStringLiteral("Warning|") + kRecordsWarning}, loaded.shown);
        ASSERT_EQ(1u, loaded.layers.size());
        const auto* background = dynamic_cast<const RasterLayer*>(loaded.layers[0]);
        ASSERT_TRUE(background && background->Plane());
        EXPECT_EQ(QStringLiteral("Background"), background->Name());
        const PixelPlane& plane = *background->Plane();
        ASSERT_EQ(kWidth, plane.width());
        int bad = 0;
        const Channel colours[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        for (int ch = 0; ch < 3; ++ch)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    bad += sampleAt(*plane.channelReadOnly(colours[ch]), x, y) != mergedSample(ch, x, y);
        EXPECT_EQ(0, bad);
    }
    // The records of a 16-bit file come in a global block; one whose length
    // runs past the section loses them all, and says so.
    {
        SCOPED_TRACE("a layer block longer than the section");
        const QByteArray body = section(Writer().u16(0).data) + section(QByteArray()) +
                                Writer().key("8BIM").key("Lr16").u32(0x7FFFFFF0).data;
        const Loaded loaded =
            loadThroughManager(file(header(1, 3, kHeight, kWidth, 8, 3), {}, {}, body, mergedBytes(3)));
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(QStringList{kRecordsWarning}, loaded.warnings);
        ASSERT_EQ(1u, loaded.layers.size());
        EXPECT_EQ(QStringLiteral("Background"), loaded.layers[0]->Name());
    }
    // A silent manager keeps the warning for its caller and shows nothing.
    std::vector<RecordSpec> records = fiveLayers();
    records[2].badSignature = true;
    QByteArray bytes = psdFile(records, 5);
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    QSignalSpy spy(&manager, &FileFormatManager::ShowWarning);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    snapshots_t snapshots;
    ASSERT_TRUE(manager.LoadData(&buffer, QStringLiteral("psd"), snapshots, nullptr));
    EXPECT_EQ(QStringList{kRecordsWarning}, manager.LastWarnings());
    EXPECT_EQ(0, spy.count());
    // The next load of a sound file clears it.
    QByteArray good = psdFile(fiveLayers(), 5);
    QBuffer second(&good);
    second.open(QIODevice::ReadOnly);
    ASSERT_TRUE(manager.LoadData(&second, QStringLiteral("psd"), snapshots, nullptr));
    EXPECT_TRUE(manager.LastWarnings().isEmpty());
}

TEST(PsdLostData, NegativeLayerCountGivesTheMergedImageItsTransparency)
{
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    struct Case {
        const char* name;
        int count;
        bool transparent;
    } cases[] = {
        {"negative count", -1, true},
        {"positive count", 1, false},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = psdFile({recordSpec(0, "L1", IRect(1, 1, 5, 4))}, c.count, 4);
        const QString path = dir->path() + "/" + QString::fromLatin1(c.name).replace(' ', '-') + ".psd";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        FileFormatManager manager(false, true, false, true, true);
        PixelPlane merged;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, merged, metadata, nullptr, nullptr))
            << manager.LastErrorText().toStdString();
        const DataChannel* alpha = merged.channelReadOnly(DataStorage::chAlpha);
        ASSERT_NE(nullptr, alpha);
        int bad = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                bad += sampleAt(*alpha, x, y) != (c.transparent ? mergedSample(3, x, y) : 255u);
        EXPECT_EQ(0, bad);
        if (!c.transparent)
            continue;
        // psd-tools' merged image: RGBA, the fourth channel its alpha (its
        // colours it takes off a white matte, which is not ours to compare).
        bool ok = false;
        const QByteArray theirs =
            runTool(QString::fromLatin1(kPythonInterop),
                    {"-c",
                     "import sys\nfrom psd_tools import PSDImage\n"
                     "im = PSDImage.open(sys.argv[1]).topil()\n"
                     "assert im.mode == 'RGBA', im.mode\n"
                     "sys.stdout.buffer.write(im.getchannel('A').tobytes())\n",
                     path},
                    &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(std::vector<std::uint8_t>(theirs.begin(), theirs.end()), samples(merged, {DataStorage::chAlpha}, 1));
    }
}

namespace {

struct SavedLayer {
    const char* name;
    LayerCombiner::eMode mode;
    float opacity;
    bool visible;
    bool masked;
};

ChannelPtr maskOf(int seed)
{
    ChannelPtr mask(new DataChannel(ISize(kWidth, kHeight), DataStorage::ChannelType_u8));
    for (int y = 1; y < 5; ++y)
        for (int x = 2; x < 7; ++x) {
            const unsigned char v = static_cast<unsigned char>(20 * x + 30 * y + seed);
            mask.data()->fillRect(IRect(x, y, x + 1, y + 1), &v);
        }
    return mask;
}

PlanePtr planeOf(ISize size, int seed)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true),
                                  DataStorage::ChannelType_u8, size, ProfilePtr()));
    const Channel order[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha};
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const unsigned char v = static_cast<unsigned char>(c == 3 ? 255 : seed + 30 * c + 9 * x + 5 * y);
                plane.data()->channelWriteOnly(order[c])->fillRect(IRect(x, y, x + 1, y + 1), &v);
            }
    return plane;
}

unsigned addSaved(DocumentData& doc, shared_ptr<Layer> layer, const SavedLayer& s, unsigned parent = 0)
{
    layer->SetName(QString::fromLatin1(s.name));
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner->SetMode(s.mode);
    combiner->SetOpacityCoeff(s.opacity);
    layer->SetCombiner(combiner);
    layer->SetBlendChannels(doc.ChannelSet());
    layer->SetCommonVisible(s.visible);
    if (s.masked)
        layer->SetMask(maskOf(int(std::strlen(s.name))));
    return doc.internalAddLayer(layer, parent, 0, imBefore);
}

} // namespace

TEST(PsdLostData, SaveWritesEveryLayerAndListsWhatItCannotKeep)
{
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    // Bottom-most first, a group before its children.
    const SavedLayer layers[] = {
        {"Bg", LayerCombiner::Normal, 1.0f, true, false},
        {"Empty", LayerCombiner::Multiply, 128 / 255.0f, false, true},
        {"Threshold", LayerCombiner::Screen, 191 / 255.0f, true, true},
        {"Invert", LayerCombiner::Normal, 1.0f, true, false},
        {"Vector", LayerCombiner::Difference, 77 / 255.0f, true, true},
        {"Group", LayerCombiner::PassThrough, 1.0f, true, false},
        {"Inner", LayerCombiner::Overlay, 1.0f, true, false},
    };
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc->SetChannelType(DataStorage::ChannelType_u8);
    doc->SetSize(ISize(kWidth, kHeight));
    shared_ptr<RasterLayer> bg(new RasterLayer);
    bg->SetPlane(planeOf(ISize(kWidth, kHeight), 10));
    addSaved(*doc, bg, layers[0]);
    shared_ptr<RasterLayer> empty(new RasterLayer); // no pixels of its own
    empty->SetOffset(IPoint(2, 1));
    addSaved(*doc, empty, layers[1]);
    shared_ptr<AdjustLayer> threshold(new AdjustLayer);
    threshold->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Threshold));
    addSaved(*doc, threshold, layers[2]);
    shared_ptr<AdjustLayer> invert(new AdjustLayer);
    invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    addSaved(*doc, invert, layers[3]);
    addSaved(*doc, shared_ptr<Layer>(new VectorLayer), layers[4]);
    const unsigned group = addSaved(*doc, shared_ptr<Layer>(new LayerGroup), layers[5]);
    shared_ptr<RasterLayer> inner(new RasterLayer);
    inner->SetPlane(planeOf(ISize(3, 2), 90));
    inner->SetOffset(IPoint(4, 3));
    addSaved(*doc, inner, layers[6], group);
    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});
    const PlanePtr merged = planeOf(ISize(kWidth, kHeight), 40);

    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/every-layer.psd";
    FileFormatManager manager(false, true, false, true, true);
    SaveOptionsPtr options = manager.GetNativeSaveOptions(path, snapshots, *merged);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->lostFeatures.testFlag(lfLayerContent));
    EXPECT_FALSE(options->lostFeatures.testFlag(lfLayers));
    // Without the program's settings every feature present is written.
    EXPECT_EQ(options->usedFeatures & options->presentFeatures, options->presentFeatures);
    ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();

    snapshots_t back;
    ASSERT_TRUE(manager.LoadData(path, back, nullptr)) << manager.LastErrorText().toStdString();
    EXPECT_TRUE(manager.LastWarnings().isEmpty());
    Loaded loaded;
    loaded.doc = back.snapshots.front().document;
    collect(*loaded.doc->Root(), loaded.layers);
    ASSERT_EQ(std::size(layers), loaded.layers.size());
    for (std::size_t i = 0; i < std::size(layers); ++i) {
        const SavedLayer& want = layers[i];
        SCOPED_TRACE(want.name);
        const Layer* got = loaded.layers[i];
        EXPECT_EQ(QString::fromLatin1(want.name), got->Name());
        ASSERT_TRUE(got->Combiner());
        EXPECT_EQ(want.mode, got->Combiner()->Mode());
        EXPECT_NEAR(want.opacity, got->Combiner()->OpacityCoeff(), 0.5 / 255);
        EXPECT_EQ(want.visible, got->IsCommonVisible());
        ASSERT_EQ(want.masked, bool(got->Mask()));
        if (want.masked) {
            const ChannelPtr mask = maskOf(int(std::strlen(want.name)));
            int bad = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    bad += sampleAt(*got->Mask(), x - got->MaskOffset().x, y - got->MaskOffset().y) !=
                           sampleAt(*mask, x, y);
            EXPECT_EQ(0, bad);
        }
    }
    EXPECT_NE(nullptr, dynamic_cast<const AdjustLayer*>(loaded.layers[3]));
    const auto* emptied = dynamic_cast<const RasterLayer*>(loaded.layers[1]);
    ASSERT_NE(nullptr, emptied);
    EXPECT_FALSE(emptied->Plane());
    EXPECT_EQ(2, emptied->Offset().x);
    EXPECT_EQ(1, emptied->Offset().y);

    PixelPlane mergedBack;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(path, mergedBack, metadata, nullptr, nullptr));
    ASSERT_TRUE(writeDescription(dir->path(), "every-layer", "every-layer.psd", mergedBack, loaded.doc.get()));
    for (const QString& line : compareWithPsdTools(dir->path(), {QStringLiteral("every-layer")}))
        ADD_FAILURE() << line.toStdString();

    // Layers the file keeps whole are not listed.
    shared_ptr<DocumentData> plain(new DocumentData);
    plain->SetChannelSet(doc->ChannelSet());
    plain->SetChannelType(doc->ChannelType());
    plain->SetSize(doc->Size());
    shared_ptr<RasterLayer> one(new RasterLayer);
    one->SetPlane(planeOf(ISize(kWidth, kHeight), 10));
    addSaved(*plain, one, layers[0]);
    addSaved(*plain, shared_ptr<Layer>(new RasterLayer), layers[1]);
    shared_ptr<AdjustLayer> onlyInvert(new AdjustLayer);
    onlyInvert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    addSaved(*plain, onlyInvert, layers[3]);
    snapshots_t plainSnapshots;
    plainSnapshots.snapshots.push_back(SnapshotInfo{plain, QString()});
    SaveOptionsPtr plainOptions = manager.GetNativeSaveOptions(path, plainSnapshots, *merged);
    ASSERT_TRUE(plainOptions);
    EXPECT_FALSE(plainOptions->lostFeatures.testFlag(lfLayerContent));
}

namespace {

// A document of the given layers (added bottom-most first) and profile.
shared_ptr<DocumentData> documentOf(const std::vector<shared_ptr<Layer>>& layers, const ProfilePtr& profile)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc->SetChannelType(DataStorage::ChannelType_u8);
    doc->SetSize(ISize(kWidth, kHeight));
    doc->SetProfile(profile);
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData));
    for (shared_ptr<Layer> layer : layers) {
        if (!layer->Combiner())
            layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        layer->SetBlendChannels(doc->ChannelSet());
        EXPECT_NE(doc->internalAddLayer(layer, 0, 0, imBefore), 0u);
    }
    return doc;
}

shared_ptr<Layer> pixelLayer(const char* name, bool masked = false)
{
    shared_ptr<RasterLayer> layer(new RasterLayer);
    layer->SetName(QString::fromLatin1(name));
    layer->SetPlane(planeOf(ISize(kWidth, kHeight), 10));
    if (masked)
        layer->SetMask(maskOf(3));
    return layer;
}

ProfilePtr adobeProfile(QByteArray* bytes = nullptr)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray icc = f.readAll();
    if (bytes)
        *bytes = icc;
    ProfilePtr p(new CMM::cProfile);
    EXPECT_TRUE(p->Load(reinterpret_cast<const unsigned char*>(icc.constData()), (unsigned long)icc.size()));
    return p;
}

// Saved through the format manager alone, as a tool on the library saves:
// no settings store, no dialog, the options as the manager makes them.
QString saveAsTool(const QString& path, const shared_ptr<DocumentData>& doc, LostFeaturesFlags* lost = nullptr)
{
    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});
    PlanePtr merged = planeOf(ISize(kWidth, kHeight), 40);
    merged.data()->setProfile(doc->Profile());
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    SaveOptionsPtr options = manager.GetNativeSaveOptions(path, snapshots, *merged);
    if (!options)
        return QStringLiteral("no options");
    if (lost)
        *lost = options->lostFeatures;
    return manager.Save(options, nullptr) ? QString() : manager.LastErrorText();
}

// psd-tools' layer names (bottom-most first) and the md5 of the file's ICC
// profile resource, one per line.
QStringList psdToolsSays(const QString& path)
{
    QProcess p;
    p.start(QString::fromLatin1(kPythonInterop),
            {"-c",
             "import sys, hashlib\n"
             "from psd_tools import PSDImage\n"
             "from psd_tools.constants import Resource\n"
             "psd = PSDImage.open(sys.argv[1])\n"
             "icc = psd.image_resources.get_data(Resource.ICC_PROFILE)\n"
             "print('icc ' + (hashlib.md5(icc).hexdigest() if icc else 'none'))\n"
             "for layer in psd.descendants():\n"
             "    print('layer ' + layer.name)\n",
             path});
    p.waitForFinished(120000);
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (p.exitCode() != 0)
        lines << QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
    return lines;
}

QString md5Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

// A tool's save (no settings store) writes the layers and the profile: it
// came out flat, with the default profile, reporting nothing lost.
TEST(PsdToolSave, LayersAndProfileAreWrittenWithoutTheSettingsStore)
{
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    QByteArray icc;
    const ProfilePtr adobe = adobeProfile(&icc);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/tool.psd";
    LostFeaturesFlags lost;
    ASSERT_EQ(saveAsTool(path, documentOf({pixelLayer("Under"), pixelLayer("Over", true)}, adobe), &lost),
              QString());
    EXPECT_EQ(int(lost), 0);
    EXPECT_EQ(psdToolsSays(path),
              (QStringList{QStringLiteral("icc ") + md5Of(icc), QStringLiteral("layer Under"),
                           QStringLiteral("layer Over")}));

    FileFormatManager manager(false, true, false, true, true);
    snapshots_t back;
    ASSERT_TRUE(manager.LoadData(path, back, nullptr)) << manager.LastErrorText().toStdString();
    const DocumentData& doc = *back.snapshots.front().document;
    ASSERT_EQ(doc.Root()->Children().size(), 2u);
    ASSERT_TRUE(doc.Profile());
    EXPECT_EQ(*doc.Profile()->Tag<QString>(CMM::icSigProfileDescriptionTag),
              *adobe->Tag<QString>(CMM::icSigProfileDescriptionTag));
}

// A document of one layer keeps its name, mask and kind in a PSD (it was
// written flat without a word), and a flat format says it loses them; a
// one-layer document that says nothing more than its image stays flat and
// loses nothing.
TEST(PsdToolSave, OneLayerKeepsItsNameAndMask)
{
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/one.psd";
    const shared_ptr<DocumentData> named = documentOf({pixelLayer("Portrait", true)}, adobeProfile());
    LostFeaturesFlags lost;
    ASSERT_EQ(saveAsTool(path, named, &lost), QString());
    EXPECT_FALSE(lost.testFlag(lfLayers));
    const QStringList theirs = psdToolsSays(path);
    EXPECT_TRUE(theirs.contains(QStringLiteral("layer Portrait"))) << theirs.join(" | ").toStdString();
    EXPECT_EQ(theirs.size(), 2) << theirs.join(" | ").toStdString();

    FileFormatManager manager(false, true, false, true, true);
    snapshots_t back;
    ASSERT_TRUE(manager.LoadData(path, back, nullptr)) << manager.LastErrorText().toStdString();
    const DocumentData& doc = *back.snapshots.front().document;
    ASSERT_EQ(doc.Root()->Children().size(), 1u);
    const Layer& layer = *doc.Root()->Children().front();
    EXPECT_EQ(layer.Name(), QStringLiteral("Portrait"));
    ASSERT_TRUE(layer.Mask());
    const ChannelPtr mask = maskOf(3);
    int bad = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bad += sampleAt(*layer.Mask(), x - layer.MaskOffset().x, y - layer.MaskOffset().y) != sampleAt(*mask, x, y);
    EXPECT_EQ(bad, 0);

    // To PNG the name and mask are lost, and the save says so.
    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{named, QString()});
    const PlanePtr merged = planeOf(ISize(kWidth, kHeight), 40);
    SaveOptionsPtr png = manager.GetNativeSaveOptions(dir->path() + "/one.png", snapshots, *merged);
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->lostFeatures.testFlag(lfLayers));
    // A layer as a flat load makes it: nothing more to lose.
    const struct {
        const char* what;
        std::function<void(Layer&)> change;
        bool more;
    } singles[] = {
        {"as loaded", [](Layer&) {}, false},
        {"renamed", [](Layer& l) { l.SetName(QStringLiteral("Sky")); }, true},
        {"moved", [](Layer& l) { l.SetOffset(IPoint(1, 0)); }, true},
        {"hidden", [](Layer& l) { l.SetCommonVisible(false); }, true},
        {"half opaque", [](Layer& l) { l.Combiner()->SetOpacityCoeff(0.5f); }, true},
    };
    for (const auto& c : singles) {
        SCOPED_TRACE(c.what);
        shared_ptr<Layer> layer = pixelLayer("Background");
        layer->SetName(QCoreApplication::translate("Document", "Background"));
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        c.change(*layer);
        const shared_ptr<DocumentData> doc = documentOf({layer}, adobeProfile());
        snapshots_t one;
        one.snapshots.push_back(SnapshotInfo{doc, QString()});
        SaveOptionsPtr options = manager.GetNativeSaveOptions(dir->path() + "/single.png", one, *merged);
        ASSERT_TRUE(options);
        EXPECT_EQ(options->lostFeatures.testFlag(lfLayers), c.more);
    }
}

// A layer without pixels written without locks comes back without locks
// (it came back with the transparency lock), and one with locks keeps them.
TEST(PsdToolSave, LocksOfALayerWithoutPixelsRoundTrip)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/locks.psd";
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        shared_ptr<Layer> empty(new RasterLayer);
        empty->SetName(QStringLiteral("Empty"));
        shared_ptr<Layer> locked(new RasterLayer);
        locked->SetName(QStringLiteral("Locked"));
        locked->SetLayerLocks(llPosition);
        std::vector<shared_ptr<Layer>> layers;
        if (order == 0)
            layers = {pixelLayer("Bg"), empty, locked};
        else if (order == 1)
            layers = {empty, locked};
        else
            layers = {empty};
        ASSERT_EQ(saveAsTool(path, documentOf(layers, adobeProfile())), QString());
        FileFormatManager manager(false, true, false, true, true);
        snapshots_t back;
        ASSERT_TRUE(manager.LoadData(path, back, nullptr)) << manager.LastErrorText().toStdString();
        std::vector<const Layer*> read;
        collect(*back.snapshots.front().document->Root(), read);
        ASSERT_EQ(read.size(), layers.size());
        for (const Layer* layer : read) {
            SCOPED_TRACE(layer->Name().toStdString());
            if (layer->Name() == QLatin1String("Empty")) {
                EXPECT_EQ(int(layer->Locks()), 0);
            }
            if (layer->Name() == QLatin1String("Locked")) {
                EXPECT_EQ(int(layer->Locks()), int(llPosition));
            }
        }
    }
}

// The "lspf" block holds a record's locks, none included: a record whose
// flags byte says "transparency protected" and whose block says 0 is
// unlocked (it came back with the transparency lock); without the block the
// flags byte counts; a background keeps its locks.
TEST(PsdToolSave, TheProtectionBlockDecidesTheLocks)
{
    const auto lspf = [](std::uint32_t v) {
        Writer w;
        w.u32(v);
        return taggedBlock("lspf", w.data);
    };
    std::vector<RecordSpec> records;
    records.push_back(recordSpec(0, "Background", IRect(0, 0, kWidth, kHeight)));
    records.back().channels.erase(records.back().channels.begin()); // no transparency channel
    records.back().blocks = lspf(0);
    records.push_back(recordSpec(1, "Protected", IRect(0, 0, 0, 0)));
    records.back().flags = 0x01;
    records.back().blocks = lspf(0);
    records.push_back(recordSpec(2, "Flagged", IRect(0, 0, 0, 0)));
    records.back().flags = 0x01;
    records.push_back(recordSpec(3, "Position", IRect(1, 1, 3, 3)));
    records.back().blocks = lspf(4);
    const Loaded loaded = loadThroughManager(psdFile(records, int(records.size())));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    ASSERT_EQ(loaded.layers.size(), 4u);
    EXPECT_EQ(int(loaded.layers[0]->Locks()), int(llPosition | llTransparency));
    EXPECT_EQ(int(loaded.layers[1]->Locks()), 0);
    EXPECT_EQ(int(loaded.layers[2]->Locks()), int(llTransparency));
    EXPECT_EQ(int(loaded.layers[3]->Locks()), int(llPosition));
}

// The bottom layer of an opaque canvas is written without transparency
// (as a background) only when it is locked: a background without an "lspf"
// lock reads back locked, so an unlocked one keeps its transparency channel.
// Before, an unlocked opaque bottom layer came back with the background's
// locks from the first save on. Locked bottom layers keep their locks.
TEST(PsdToolSave, ALayerGainsNoLockItDidNotHave)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        const char* name;
        unsigned locks;
    } cases[] = {
        {"Layer 0", 0},
        {"Background", llPosition | llTransparency},
        {"Pinned", llPosition},
        {"Sealed", llAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<Layer> bottom = pixelLayer(c.name);
        bottom->SetLayerLocks(LayerLocks(c.locks));
        shared_ptr<DocumentData> doc = documentOf({bottom, pixelLayer("Top")}, adobeProfile());
        for (int generation = 0; generation < 3; ++generation) {
            SCOPED_TRACE(generation);
            const QString path = dir->path() + QStringLiteral("/locks%1.psd").arg(generation);
            ASSERT_EQ(saveAsTool(path, doc), QString());
            FileFormatManager manager(false, true, false, true, true);
            snapshots_t back;
            ASSERT_TRUE(manager.LoadData(path, back, nullptr)) << manager.LastErrorText().toStdString();
            doc = back.snapshots.front().document;
            std::vector<const Layer*> read;
            collect(*doc->Root(), read);
            ASSERT_EQ(read.size(), 2u);
            EXPECT_EQ(read[0]->Name(), QString::fromLatin1(c.name));
            EXPECT_EQ(unsigned(read[0]->Locks()), c.locks);
            EXPECT_EQ(unsigned(read[1]->Locks()), 0u);
        }
    }
}

// What psd-tools reads of each layer of a file, bottom-most first: its name
// and the value of its "lspf" block ("none" without one), one per line.
QStringList psdToolsProtection(const QString& path)
{
    QProcess p;
    p.start(QString::fromLatin1(kPythonInterop),
            {"-c",
             "import sys\n"
             "from psd_tools import PSDImage\n"
             "from psd_tools.constants import Tag\n"
             "for layer in PSDImage.open(sys.argv[1]).descendants():\n"
             "    v = layer._record.tagged_blocks.get_data(Tag.PROTECTED_SETTING)\n"
             "    print(layer.name, 'none' if v is None else int(v))\n",
             path});
    p.waitForFinished(120000);
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (p.exitCode() != 0)
        lines << QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
    return lines;
}

// A record of no colour channel holds no pixels and is no background: it
// has only the locks its flags and "lspf" block give. Our writer stores an
// invert adjustment with its mask channel alone; before, the second load
// took that record for a background and gave it the background's locks
// (position and transparency), which every later save kept. Each file is
// loaded, saved, loaded and saved again: the layers keep the locks of the
// first load, and psd-tools reads the same "lspf" value from both saves. A
// real background (colour channels, no transparency) keeps its locks.
TEST(PsdToolSave, ARecordWithoutColourChannelsGainsNoLockOnResave)
{
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    const auto lspf = [](std::uint32_t v) {
        Writer w;
        w.u32(v);
        return taggedBlock("lspf", w.data);
    };
    const IRect mask(2, 1, 6, 4);
    // An invert adjustment as an editor stores it: empty transparency and
    // colour channels, and the mask when it has one.
    const auto invert = [&](IRect maskRect, int flags, const QByteArray& protection) {
        RecordSpec r = recordSpec(1, "Invert", IRect(0, 0, 0, 0), maskRect);
        r.flags = flags;
        r.blocks = taggedBlock("nvrt", QByteArray()) + protection;
        return r;
    };
    // The record as our writer stores it: the mask channel alone.
    const auto maskOnly = [&](int flags, const QByteArray& protection) {
        RecordSpec r = invert(mask, flags, protection);
        r.channels.erase(r.channels.begin(), r.channels.begin() + 4);
        return r;
    };
    struct Case {
        const char* name;
        std::vector<RecordSpec> records; // bottom-most first
        std::vector<unsigned> locks;     // of each layer, every load
        const char* protection;          // psd-tools: the top layer's "lspf" in both saves
    };
    RecordSpec bottom = recordSpec(0, "Bottom", IRect(0, 0, kWidth, kHeight));
    RecordSpec background = bottom;
    background.channels.erase(background.channels.begin()); // no transparency channel
    background.blocks = lspf(0);
    const std::vector<Case> cases = {
        {"invert with a mask", {bottom, invert(mask, 0x18, lspf(0))}, {0, 0}, "Invert 0"},
        {"invert with a mask, flags say transparency protected", {bottom, invert(mask, 0x19, lspf(0))}, {0, 0},
         "Invert 0"},
        {"invert with a mask, no lspf", {bottom, invert(mask, 0x18, QByteArray())}, {0, 0}, "Invert 0"},
        {"invert with a mask, flags alone", {bottom, invert(mask, 0x19, QByteArray())}, {0, llTransparency},
         "Invert 1"},
        {"invert with a mask, position", {bottom, invert(mask, 0x18, lspf(4))}, {0, llPosition}, "Invert 4"},
        {"invert with a mask, all", {bottom, invert(mask, 0x18, lspf(0x80000000u))}, {0, llAll},
         "Invert 2147483648"},
        {"invert without a mask", {bottom, invert(IRect(), 0x18, lspf(0))}, {0, 0}, "Invert 0"},
        {"mask channel alone", {bottom, maskOnly(0x18, lspf(0))}, {0, 0}, "Invert 0"},
        {"mask channel alone, no lspf", {bottom, maskOnly(0x18, QByteArray())}, {0, 0}, "Invert 0"},
        {"mask channel alone, position", {bottom, maskOnly(0x18, lspf(4))}, {0, llPosition}, "Invert 4"},
        {"mask channel alone at the bottom", {maskOnly(0x18, lspf(0)), bottom}, {0, 0}, "Bottom 0"},
        {"a background under an invert", {background, invert(mask, 0x18, lspf(0))},
         {llPosition | llTransparency, 0}, "Invert 0"},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = loadThroughManager(psdFile(c.records, int(c.records.size())));
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        shared_ptr<DocumentData> doc = loaded.doc;
        QString names;
        for (int generation = 0; generation < 3; ++generation) {
            SCOPED_TRACE(generation);
            std::vector<const Layer*> read;
            collect(*doc->Root(), read);
            ASSERT_EQ(read.size(), c.locks.size());
            QStringList layerNames;
            for (std::size_t i = 0; i < read.size(); ++i) {
                EXPECT_EQ(unsigned(read[i]->Locks()), c.locks[i]) << read[i]->Name().toStdString();
                layerNames << read[i]->Name();
            }
            // The invert keeps its kind and its name.
            EXPECT_TRUE(layerNames.contains(QStringLiteral("Invert"))) << layerNames.join(" | ").toStdString();
            EXPECT_EQ(std::count_if(read.begin(), read.end(),
                                    [](const Layer* l) { return dynamic_cast<const AdjustLayer*>(l) != nullptr; }),
                      1);
            if (generation == 2)
                break;
            const QString path = dir->path() + QStringLiteral("/resave%1.psd").arg(generation);
            ASSERT_EQ(saveAsTool(path, doc), QString());
            const QStringList theirs = psdToolsProtection(path);
            EXPECT_TRUE(theirs.contains(QString::fromLatin1(c.protection))) << theirs.join(" | ").toStdString();
            FileFormatManager manager(false, true, false, true, true);
            snapshots_t back;
            ASSERT_TRUE(manager.LoadData(path, back, nullptr)) << manager.LastErrorText().toStdString();
            doc = back.snapshots.front().document;
        }
    }
}

// Adjustment, fill, shape, smart-object and type layers load as pixel
// layers of what they store: the load says so, and a save of the document
// lists them among what it loses; a file of plain layers says nothing.
TEST(PsdToolSave, LayersKeptAsPixelsAreReportedOnLoadAndOnSave)
{
    std::vector<RecordSpec> records;
    records.push_back(recordSpec(0, "Plain", IRect(0, 0, 8, 6)));
    records.push_back(recordSpec(1, "Curves", IRect(0, 0, 0, 0)));
    records.back().blocks = taggedBlock("curv", QByteArray(4, '\0'));
    records.push_back(recordSpec(2, "Colour fill", IRect(0, 0, 0, 0)));
    records.back().blocks = taggedBlock("SoCo", QByteArray(4, '\0'));
    records.push_back(recordSpec(3, "Shape", IRect(1, 1, 5, 4)));
    records.back().blocks = taggedBlock("SoCo", QByteArray(4, '\0')) + taggedBlock("vmsk", QByteArray(8, '\0'));
    records.push_back(recordSpec(4, "Smart", IRect(2, 1, 6, 5)));
    records.back().blocks = taggedBlock("SoLd", QByteArray(8, '\0'));
    records.push_back(recordSpec(5, "Type", IRect(0, 2, 7, 5)));
    records.back().blocks = taggedBlock("TySh", QByteArray(6, '\0'));
    const Loaded loaded = loadThroughManager(psdFile(records, int(records.size())));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    ASSERT_EQ(loaded.layers.size(), records.size());
    for (const Layer* layer : loaded.layers)
        EXPECT_NE(dynamic_cast<const RasterLayer*>(layer), nullptr) << layer->Name().toStdString();
    EXPECT_EQ(loaded.warnings,
              QStringList{QStringLiteral("Layers kept only as their pixels (adjustment, fill, shape, smart object or "
                                         "type layers): 5")});

    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{loaded.doc, QString()});
    FileFormatManager manager(true, true, false, true, true);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const PlanePtr merged = planeOf(ISize(kWidth, kHeight), 40);
    for (const char* name : {"again.psd", "again.nuvel", "again.png"}) {
        SCOPED_TRACE(name);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(dir->path() + "/" + name, snapshots, *merged);
        ASSERT_TRUE(options);
        EXPECT_TRUE(options->lostFeatures.testFlag(lfLayerContent));
    }

    const Loaded plain = loadThroughManager(psdFile({records[0]}, 1));
    ASSERT_TRUE(plain.ok) << plain.error.toStdString();
    EXPECT_TRUE(plain.warnings.isEmpty()) << plain.warnings.join(" | ").toStdString();
    snapshots_t plainSnapshots;
    plainSnapshots.snapshots.push_back(SnapshotInfo{plain.doc, QString()});
    SaveOptionsPtr options = manager.GetNativeSaveOptions(dir->path() + "/plain.psd", plainSnapshots, *merged);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->lostFeatures.testFlag(lfLayerContent));
}

// Colour lookup and brightness/contrast adjustments, shape layers whose
// fill lives in their vector blocks (no fill key) and artboards load as
// pixel layers and plain groups: the load counts them, and a save lists
// them among what it loses (before, 65 such layers of 30 files loaded and
// saved without a word). A pixel layer with a vector block but pixel data
// that counts is a pixel layer (which loses its vector mask).
TEST(PsdToolSave, LayersOfKindsNotKeptAreCountedOnLoadAndOnSave)
{
    const auto lsct = [](std::uint32_t type) {
        Writer w;
        w.u32(type);
        return taggedBlock("lsct", w.data);
    };
    std::vector<RecordSpec> records;
    records.push_back(recordSpec(0, "Plain", IRect(0, 0, 8, 6)));
    records.push_back(recordSpec(1, "Lookup", IRect(0, 0, 0, 0)));
    records.back().blocks = taggedBlock("clrL", QByteArray(8, '\0'));
    records.push_back(recordSpec(2, "Brightness", IRect(0, 0, 0, 0)));
    records.back().blocks = taggedBlock("CgEd", QByteArray(8, '\0'));
    records.push_back(recordSpec(3, "Stroked shape", IRect(1, 1, 5, 4)));
    records.back().flags = 0x18; // pixel data irrelevant
    records.back().blocks = taggedBlock("vscg", QByteArray(8, '\0')) + taggedBlock("vogk", QByteArray(8, '\0'));
    records.push_back(recordSpec(4, "Masked pixels", IRect(1, 1, 5, 4)));
    records.back().flags = 0x08;
    records.back().blocks = taggedBlock("vmsk", QByteArray(8, '\0'));
    records.push_back(recordSpec(5, "</Layer group>", IRect(0, 0, 0, 0)));
    records.back().blocks = lsct(3);
    records.push_back(recordSpec(6, "Inside", IRect(2, 2, 6, 5)));
    records.push_back(recordSpec(7, "Board", IRect(0, 0, 0, 0)));
    records.back().blocks = lsct(1) + taggedBlock("artb", QByteArray(8, '\0'));
    const Loaded loaded = loadThroughManager(psdFile(records, int(records.size())));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    ASSERT_EQ(loaded.layers.size(), 7u);
    EXPECT_NE(dynamic_cast<const LayerGroup*>(loaded.layers[5]), nullptr);
    EXPECT_EQ(loaded.layers[5]->Name(), QStringLiteral("Board"));
    EXPECT_EQ(loaded.warnings,
              (QStringList{QStringLiteral("Layers kept only as their pixels (adjustment, fill, shape, smart object or "
                                          "type layers): 3"),
                           QStringLiteral("Artboards kept as layer groups: 1"),
                           QStringLiteral("Layers kept without their vector masks: 1")}));

    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{loaded.doc, QString()});
    FileFormatManager manager(true, true, false, true, true);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const PlanePtr merged = planeOf(ISize(kWidth, kHeight), 40);
    SaveOptionsPtr options = manager.GetNativeSaveOptions(dir->path() + "/again.psd", snapshots, *merged);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->lostFeatures.testFlag(lfLayerContent));

    // An artboard alone is reported too.
    const std::vector<RecordSpec> board = {records[0], records[5], records[6], records[7]};
    const Loaded boardOnly = loadThroughManager(psdFile(board, int(board.size())));
    ASSERT_TRUE(boardOnly.ok) << boardOnly.error.toStdString();
    EXPECT_EQ(boardOnly.warnings, QStringList{QStringLiteral("Artboards kept as layer groups: 1")});
    snapshots_t boardSnapshots;
    boardSnapshots.snapshots.push_back(SnapshotInfo{boardOnly.doc, QString()});
    options = manager.GetNativeSaveOptions(dir->path() + "/board.psd", boardSnapshots, *merged);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->lostFeatures.testFlag(lfLayerContent));

    // Plain layers and a plain group say nothing.
    const std::vector<RecordSpec> plain = {records[0], records[5], records[6],
                                           recordSpec(7, "Folder", IRect(0, 0, 0, 0))};
    std::vector<RecordSpec> plainRecords = plain;
    plainRecords.back().blocks = lsct(1);
    const Loaded quiet = loadThroughManager(psdFile(plainRecords, int(plainRecords.size())));
    ASSERT_TRUE(quiet.ok) << quiet.error.toStdString();
    EXPECT_TRUE(quiet.warnings.isEmpty()) << quiet.warnings.join(" | ").toStdString();
}

// A vector mask block ("vmsk" or "vsms") as a PSD stores it: version 3,
// flags, one path fill rule record and no subpath.
QByteArray vectorMaskBlock(const char* key)
{
    Writer w;
    w.u32(3).u32(0).u16(6).bytes(QByteArray(24, '\0'));
    return taggedBlock(key, w.data);
}

// Vector origination data ("vogk") of no shape: version 1 and an empty
// descriptor (version 16, no name, class "null", no items).
QByteArray originationBlock()
{
    Writer w;
    w.u32(1).u32(16).u32(0).u32(0).key("null").u32(0);
    return taggedBlock("vogk", w.data);
}

// No layer keeps a vector mask: a pixel layer whose pixel data count (a
// pixel layer in psd-tools too), an invert adjustment and a group that
// have one load without it, the load counts them, and a save lists them
// among what it loses (before, the mask went without a word). A shape or
// fill layer, whose vector mask belongs to what it is, is counted once,
// among the layers kept as pixels.
TEST(PsdToolSave, VectorMasksLeftOutAreCountedOnLoadAndOnSave)
{
    const QString masks = QStringLiteral("Layers kept without their vector masks: %1");
    const QString pixels = QStringLiteral("Layers kept only as their pixels (adjustment, fill, shape, smart object or "
                                          "type layers): %1");
    const auto lsct = [](std::uint32_t type) {
        Writer w;
        w.u32(type);
        return taggedBlock("lsct", w.data);
    };
    const auto layer = [](const char* name, int flags, const QByteArray& blocks) {
        RecordSpec r = recordSpec(1, name, IRect(1, 1, 5, 4));
        r.flags = flags;
        r.blocks = blocks;
        return r;
    };
    struct Case {
        const char* name;
        std::vector<RecordSpec> records; // above a plain bottom layer
        QStringList warnings;
        const char* psdTools; // what psd-tools says of the top record: kind and vector mask
    };
    const std::vector<Case> cases = {
        {"vmsk", {layer("Masked", 0, vectorMaskBlock("vmsk"))}, {masks.arg(1)}, "pixel True"},
        {"vsms", {layer("Masked", 0x08, vectorMaskBlock("vsms"))}, {masks.arg(1)}, "pixel True"},
        {"origination data and pixels that count",
         {layer("Masked", 0x08, originationBlock() + vectorMaskBlock("vmsk"))},
         {masks.arg(1)},
         "pixel True"},
        {"two layers",
         {layer("Masked", 0, vectorMaskBlock("vmsk")), layer("Masked too", 0, vectorMaskBlock("vsms"))},
         {masks.arg(2)},
         "pixel True"},
        {"invert", {layer("Invert", 0, taggedBlock("nvrt", QByteArray()) + vectorMaskBlock("vmsk"))},
         {masks.arg(1)}, nullptr},
        {"group",
         {[&] {
              RecordSpec r = recordSpec(1, "</Layer group>", IRect(0, 0, 0, 0));
              r.blocks = lsct(3);
              return r;
          }(),
          layer("Inside", 0, QByteArray()),
          [&] {
              RecordSpec r = recordSpec(3, "Masked group", IRect(0, 0, 0, 0));
              r.blocks = lsct(1) + vectorMaskBlock("vmsk");
              return r;
          }()},
         {masks.arg(1)},
         "group True"},
        {"shape", {layer("Shape", 0x18, vectorMaskBlock("vmsk"))}, {pixels.arg(1)}, "shape True"},
        {"fill", {layer("Fill", 0, taggedBlock("SoCo", QByteArray(4, '\0')) + vectorMaskBlock("vsms"))},
         {pixels.arg(1)}, nullptr},
        {"origination data alone", {layer("Plain", 0, originationBlock())}, {}, "pixel False"},
    };
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    FileFormatManager manager(true, true, false, true, true);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const PlanePtr merged = planeOf(ISize(kWidth, kHeight), 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordSpec> records = {recordSpec(0, "Bottom", IRect(0, 0, 8, 6))};
        records.insert(records.end(), c.records.begin(), c.records.end());
        const QByteArray bytes = psdFile(records, int(records.size()));
        const Loaded loaded = loadThroughManager(bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        ASSERT_EQ(loaded.layers.size(), records.size() - (c.name == std::string("group") ? 1 : 0));
        EXPECT_EQ(loaded.warnings, c.warnings);
        if (c.name == std::string("invert")) {
            EXPECT_NE(dynamic_cast<const AdjustLayer*>(loaded.layers.back()), nullptr);
        }

        snapshots_t snapshots;
        snapshots.snapshots.push_back(SnapshotInfo{loaded.doc, QString()});
        SaveOptionsPtr options = manager.GetNativeSaveOptions(dir->path() + "/again.psd", snapshots, *merged);
        ASSERT_TRUE(options);
        EXPECT_EQ(options->lostFeatures.testFlag(lfLayerContent), !c.warnings.isEmpty());

        // psd-tools sees the same kind of layer and its vector mask.
        if (!c.psdTools)
            continue;
        const QString path = dir->path() + "/masked.psd";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QProcess p;
        p.start(QString::fromLatin1(kPythonInterop),
                {"-c",
                 "import sys\n"
                 "from psd_tools import PSDImage\n"
                 "top = list(PSDImage.open(sys.argv[1]))[-1]\n"
                 "print(top.kind, top.has_vector_mask())\n",
                 path});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::fromLatin1(c.psdTools))
            << p.readAllStandardError().toStdString();
    }
}

// No layer keeps a clipping mask: a layer or group clipped to the one
// below it loads unclipped and is drawn over everything below, so the load
// counts it and a save lists it among what it loses (before, 37 clipped
// records of 17 files loaded and saved without a word, and a composite
// differed from the file's merged image). A record clipped to nothing (at
// the bottom of its group, or over clipped records alone) is drawn as it is
// and not counted. psd-tools counts the same layers clipped to a base.
TEST(PsdToolSave, ClippedLayersAreCountedOnLoadAndOnSave)
{
    const QString clipped = QStringLiteral("Layers kept without their clipping masks: %1");
    const auto lsct = [](std::uint32_t type) {
        Writer w;
        w.u32(type);
        return taggedBlock("lsct", w.data);
    };
    const auto layer = [](const char* name, int clipping, int flags = 0) {
        RecordSpec r = recordSpec(1, name, IRect(1, 1, 5, 4));
        r.clipping = clipping;
        r.flags = flags;
        return r;
    };
    // A group's records around its children (bottom-most first), the
    // folder record with the clipping byte given.
    const auto group = [&](const char* name, int clipping, std::vector<RecordSpec> children) {
        RecordSpec divider = recordSpec(1, "</Layer group>", IRect(0, 0, 0, 0));
        divider.blocks = lsct(3);
        RecordSpec folder = recordSpec(1, name, IRect(0, 0, 0, 0));
        folder.blocks = lsct(1);
        folder.clipping = clipping;
        std::vector<RecordSpec> out = {divider};
        out.insert(out.end(), children.begin(), children.end());
        out.push_back(folder);
        return out;
    };
    const auto join = [](std::initializer_list<std::vector<RecordSpec>> parts) {
        std::vector<RecordSpec> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* name;
        std::vector<RecordSpec> records; // bottom-most first
        unsigned count;                  // clipped layers counted
        bool psdTools;                   // psd-tools reads the file (a clipping byte of 2 it refuses)
        bool byteSaid = false;           // a clipping byte the format does not define, said first
    };
    const std::vector<Case> cases = {
        {"none clipped", {layer("Base", 0), layer("Top", 0)}, 0, true},
        {"one clipped", {layer("Base", 0), layer("Clipped", 1)}, 1, true},
        {"two clipped to one base", {layer("Base", 0), layer("Clipped", 1), layer("Clipped too", 1)}, 2, true},
        {"two bases", {layer("Base", 0), layer("Clipped", 1), layer("Base 2", 0), layer("Clipped 2", 1)}, 2, true},
        {"a hidden clipped layer", {layer("Base", 0), layer("Hidden", 1, 0x02)}, 1, true},
        {"clipping byte 2", {layer("Base", 0), layer("Clipped", 2)}, 1, false, true},
        {"the flag on the bottom layer", {layer("Bottom", 1), layer("Top", 0)}, 0, true},
        {"the flag on the bottom layer and the one above", {layer("Bottom", 1), layer("Above", 1)}, 0, true},
        {"the flag alone", {layer("Only", 1)}, 0, true},
        {"at the bottom of a group",
         join({{layer("Outside", 0)}, group("Group", 0, {layer("Inside", 1), layer("Over", 0)})}), 0, true},
        {"within a group", join({group("Group", 0, {layer("Base", 0), layer("Clipped", 1)})}), 1, true},
        {"a group clipped", join({{layer("Base", 0)}, group("Group", 1, {layer("Inside", 0)})}), 1, true},
        {"a group as the base", join({group("Group", 0, {layer("Inside", 0)}), {layer("Clipped", 1)}}), 1, true},
        {"a group at the bottom clipped", join({group("Group", 1, {layer("Inside", 0)}), {layer("Top", 0)}}), 0,
         true},
    };
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    FileFormatManager manager(true, true, false, true, true);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const PlanePtr merged = planeOf(ISize(kWidth, kHeight), 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = psdFile(c.records, int(c.records.size()));
        const Loaded loaded = loadThroughManager(bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        QStringList expected = c.count > 0 ? QStringList{clipped.arg(c.count)} : QStringList();
        if (c.byteSaid)
            expected.prepend(QStringLiteral("Layer \"Clipped\": its clipping byte is 2, which the format does not "
                                            "define: it was taken as clipped."));
        EXPECT_EQ(loaded.warnings, expected);

        snapshots_t snapshots;
        snapshots.snapshots.push_back(SnapshotInfo{loaded.doc, QString()});
        for (const char* name : {"again.psd", "again.nuvel"}) {
            SCOPED_TRACE(name);
            SaveOptionsPtr options = manager.GetNativeSaveOptions(dir->path() + "/" + name, snapshots, *merged);
            ASSERT_TRUE(options);
            EXPECT_EQ(options->lostFeatures.testFlag(lfLayerContent), c.count > 0);
        }

        if (!c.psdTools)
            continue;
        const QString path = dir->path() + "/clipped.psd";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QProcess p;
        p.start(QString::fromLatin1(kPythonInterop),
                {"-c",
                 "import sys\n"
                 "from psd_tools import PSDImage\n"
                 "psd = PSDImage.open(sys.argv[1])\n"
                 "print(sum(len(l.clip_layers) for l in psd.descendants(include_clip=False)))\n",
                 path});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::number(c.count))
            << p.readAllStandardError().toStdString();
    }
}

namespace {

// The translations of the library's catalogue for `language` in context
// "FileFormat", by source text.
QMap<QString, QString> psdCatalogue(const char* language)
{
    QMap<QString, QString> catalogue;
    QFile file(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/translations/nuvellib_%1.ts").arg(language));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && context == QLatin1String("FileFormat"))
            catalogue.insert(source, xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return catalogue;
}

} // namespace

// The texts of what the layers lose are translated in the eight catalogues of the
// library (context "FileFormat"), with their numbers.
TEST(PsdToolSave, TheTextsAreInEveryCatalogue)
{
    const QStringList texts = {
        QStringLiteral("Layers kept without their fill opacity: %1"),
        QStringLiteral("Layers kept without their knockout: %1"),
        QStringLiteral("Layers kept without their layer effects: %1"),
        QStringLiteral("Layers kept without their blend modes: %1"),
        QStringLiteral("Layers kept without their mask density or feather: %1"),
    };
    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        SCOPED_TRACE(language);
        const QMap<QString, QString> catalogue = psdCatalogue(language);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            ASSERT_TRUE(catalogue.contains(text));
            const QString translated = catalogue.value(text);
            EXPECT_FALSE(translated.isEmpty());
            EXPECT_EQ(translated == text, QLatin1String(language) == QLatin1String("en")) << translated.toStdString();
            for (const char* number : {"%1", "%2", "%3"})
                EXPECT_EQ(translated.contains(QLatin1String(number)), text.contains(QLatin1String(number)));
        }
    }
}

// No layer keeps a fill opacity, a knockout or layer effects: a layer or
// group whose record holds a fill opacity below 255 ("iOpa"), a knockout
// ("knko" not 0) or effects shown ("lfx2", else "lmfx", else "lfxs" with its
// master switch on and an effect enabled; the old "lrFX" alone with its common state visible and an
// effect enabled) loads without them, as one whose mask has a density or
// feather (the mask's parameters) loses those, and one whose blend mode is
// not built is drawn in another; the load counts each and a save lists it among what
// it loses (before, fill opacity was dropped unsaid and a composite differed
// from the file's merged image). psd-tools counts the same records.
TEST(PsdToolSave, FillOpacityKnockoutAndEffectsAreCountedOnLoadAndOnSave)
{
    const QString fillText = QStringLiteral("Layers kept without their fill opacity: %1");
    const QString knockoutText = QStringLiteral("Layers kept without their knockout: %1");
    const QString effectsText = QStringLiteral("Layers kept without their layer effects: %1");
    const QString blendText = QStringLiteral("Layers kept without their blend modes: %1");
    const QString maskText = QStringLiteral("Layers kept without their mask density or feather: %1");
    const auto byteBlock = [](const char* key, unsigned v) {
        Writer w;
        w.u8(v).fill(3, 0);
        return taggedBlock(key, w.data);
    };
    // Descriptor pieces: a key or class ID (four characters as 0 and the
    // code), a descriptor, a bool item, an effect object.
    const auto idField = [](const QByteArray& id) {
        Writer w;
        if (id.size() == 4)
            w.u32(0).bytes(id);
        else
            w.u32(std::uint32_t(id.size())).bytes(id);
        return w.data;
    };
    const auto descriptorOf = [&](const QByteArray& cls, const QByteArray& items, unsigned count) {
        Writer w;
        w.u32(1).u16(0).bytes(idField(cls)).u32(count).bytes(items);
        return w.data;
    };
    const auto boolItem = [&](const QByteArray& key, unsigned v) {
        Writer w;
        w.bytes(idField(key)).key("bool").u8(v);
        return w.data;
    };
    const auto effect = [&](const QByteArray& cls, unsigned enabled) {
        return idField(cls) + QByteArray("Objc") + descriptorOf(cls, boolItem("enab", enabled), 1);
    };
    const auto styleBlock = [&](const char* key, const QByteArray& items, unsigned count) {
        Writer w;
        w.u32(0).u32(16).bytes(descriptorOf("null", items, count));
        return taggedBlock(key, w.data);
    };
    const auto lfx2 = [&](const QByteArray& items, unsigned count) { return styleBlock("lfx2", items, count); };
    // The old block: its common state and a drop shadow (version 2).
    const auto lrfx = [](unsigned visible, unsigned enabled) {
        Writer w;
        w.u16(0).u16(2);
        w.key("8BIM").key("cmnS").u32(7).u32(0).u8(visible).u16(0);
        w.key("8BIM").key("dsdw").u32(51).u32(2).fill(16, 0).fill(10, 0).key("8BIM").key("norm");
        w.u8(enabled).u8(1).u8(191).fill(10, 0);
        return taggedBlock("lrFX", w.data);
    };
    const QByteArray shadowOn = lfx2(boolItem("masterFXSwitch", 1) + effect("DrSh", 1), 2);
    const QByteArray switchedOff = lfx2(boolItem("masterFXSwitch", 0) + effect("DrSh", 1), 2);
    // The same style under the other keys of an effects block.
    const auto styleOn = [&](const char* key) {
        return styleBlock(key, boolItem("masterFXSwitch", 1) + effect("DrSh", 1), 2);
    };
    const auto styleOff = [&](const char* key) {
        return styleBlock(key, boolItem("masterFXSwitch", 0) + effect("DrSh", 1), 2);
    };
    QByteArray damagedStyle = shadowOn;
    damagedStyle.replace(damagedStyle.indexOf("null") + 4, 4, QByteArray("\x7f\xff\xff\xff", 4));
    QByteArray list;
    {
        Writer w;
        w.bytes(idField("dropShadowMulti")).key("VlLs").u32(1).key("Objc");
        w.bytes(descriptorOf("DrSh", boolItem("enab", 1), 1));
        list = w.data;
    }
    const auto layer = [](const char* name, const QByteArray& blocks, int flags = 0) {
        RecordSpec r = recordSpec(1, name, IRect(1, 1, 5, 4));
        r.blocks = blocks;
        r.flags = flags;
        return r;
    };
    const auto lsct = [](std::uint32_t type) {
        Writer w;
        w.u32(type);
        return taggedBlock("lsct", w.data);
    };
    const auto group = [&](const QByteArray& blocks, std::vector<RecordSpec> children) {
        RecordSpec divider = recordSpec(1, "</Layer group>", IRect(0, 0, 0, 0));
        divider.blocks = lsct(3);
        RecordSpec folder = recordSpec(1, "Group", IRect(0, 0, 0, 0));
        folder.blocks = lsct(1) + blocks;
        std::vector<RecordSpec> out = {divider};
        out.insert(out.end(), children.begin(), children.end());
        out.push_back(folder);
        return out;
    };
    struct Case {
        const char* name;
        std::vector<RecordSpec> records; // bottom-most first
        unsigned fill, knockout, effects;
        bool psdTools; // psd-tools reads the blocks (it knows no "lrFX" effects, nor a damaged style)
        unsigned blend = 0; // drawn in another blend mode
        unsigned mask = 0;  // masks without their density or feather
    };
    // A masked layer whose mask block holds `parameters` (flags bit 4),
    // after the real mask's data when `real`.
    const auto maskedWith = [](const char* name, const QByteArray& parameters, bool real = false) {
        RecordSpec r = recordSpec(1, name, IRect(1, 1, 5, 4), IRect(2, 1, 5, 3), real ? IRect(1, 2, 4, 4) : IRect());
        r.maskFlags = 0x10;
        r.maskParameters = parameters;
        return r;
    };
    const auto density = [](unsigned v) {
        Writer w;
        w.u8(1).u8(v);
        return w.data;
    };
    QByteArray feathered;
    {
        Writer w;
        w.u8(2).u64(0x4004000000000000ull); // 2.5
        feathered = w.data;
    }
    QByteArray both;
    {
        Writer w;
        w.u8(3).u8(255).u64(0); // density 255, feather 0
        both = w.data;
    }
    QByteArray vectorOnly;
    {
        Writer w;
        w.u8(4).u8(10); // the vector mask's density
        vectorOnly = w.data;
    }
    const auto blended = [&](const char* name, const char* blend) {
        RecordSpec r = layer(name, {});
        r.blend = blend;
        return r;
    };
    // A group whose section block ("lsct" of 12 bytes) gives its blend mode.
    const auto groupBlended = [&](const char* blend) {
        Writer w;
        w.u32(1).key("8BIM").key(blend);
        std::vector<RecordSpec> out = group({}, {layer("Inside", {})});
        out.back().blocks = taggedBlock("lsct", w.data);
        return out;
    };
    const std::vector<Case> cases = {
        {"nothing", {layer("Plain", {})}, 0, 0, 0, true},
        {"fill 255", {layer("Full", byteBlock("iOpa", 255))}, 0, 0, 0, true},
        {"fill 254", {layer("Almost", byteBlock("iOpa", 254))}, 1, 0, 0, true},
        {"fill 0", {layer("Empty fill", byteBlock("iOpa", 0))}, 1, 0, 0, true},
        {"two layers with fill", {layer("A", byteBlock("iOpa", 128)), layer("B", byteBlock("iOpa", 1))}, 2, 0, 0, true},
        {"a hidden layer with fill", {layer("Hidden", byteBlock("iOpa", 128), 0x02)}, 1, 0, 0, true},
        {"a group with fill", group(byteBlock("iOpa", 100), {layer("Inside", {})}), 1, 0, 0, true},
        {"knockout 0", {layer("No knockout", byteBlock("knko", 0))}, 0, 0, 0, true},
        {"knockout 1", {layer("Knockout", byteBlock("knko", 1))}, 0, 1, 0, true},
        {"a group with knockout 2", group(byteBlock("knko", 2), {layer("Inside", {})}), 0, 1, 0, true},
        {"an effect shown", {layer("Shadow", shadowOn)}, 0, 0, 1, true},
        {"effects switched off", {layer("Off", switchedOff)}, 0, 0, 0, true},
        {"the effect disabled", {layer("Disabled", lfx2(boolItem("masterFXSwitch", 1) + effect("DrSh", 0), 2))}, 0,
         0, 0, true},
        {"no master switch", {layer("No switch", lfx2(effect("DrSh", 1), 1))}, 0, 0, 0, true},
        {"the second effect enabled",
         {layer("Glow", lfx2(boolItem("masterFXSwitch", 1) + effect("DrSh", 0) + effect("OrGl", 1), 3))}, 0, 0, 1,
         true},
        {"a list of effects", {layer("Shadows", lfx2(boolItem("masterFXSwitch", 1) + list, 2))}, 0, 0, 1, true},
        {"a group with effects", group(shadowOn, {layer("Inside", {})}), 0, 0, 1, true},
        {"old effects shown", {layer("Old", lrfx(1, 1))}, 0, 0, 1, false},
        {"old effects hidden", {layer("Old hidden", lrfx(0, 1))}, 0, 0, 0, true},
        {"the old effect disabled", {layer("Old disabled", lrfx(1, 0))}, 0, 0, 0, true},
        {"old effects and new ones off", {layer("Both", lrfx(1, 1) + switchedOff)}, 0, 0, 0, true},
        // the other keys of a style: "lfx2" tells before "lmfx", "lmfx"
        // before "lfxs", wherever each lies
        {"lfxs shown", {layer("Shadow", styleOn("lfxs"))}, 0, 0, 1, true},
        {"lfxs switched off", {layer("Off", styleOff("lfxs"))}, 0, 0, 0, true},
        {"lmfx shown", {layer("Shadow", styleOn("lmfx"))}, 0, 0, 1, true},
        {"lmfx switched off", {layer("Off", styleOff("lmfx"))}, 0, 0, 0, true},
        {"a group with lfxs switched off and old effects shown",
         group(lrfx(1, 1) + styleOff("lfxs"), {layer("Inside", {})}), 0, 0, 0, true},
        {"a group with lfxs shown", group(styleOn("lfxs"), {layer("Inside", {})}), 0, 0, 1, true},
        {"lfx2 off, then lfxs on", {layer("Both", switchedOff + styleOn("lfxs"))}, 0, 0, 0, true},
        {"lfxs on, then lfx2 off", {layer("Both", styleOn("lfxs") + switchedOff)}, 0, 0, 0, true},
        {"lfxs off, then lmfx on", {layer("Both", styleOff("lfxs") + styleOn("lmfx"))}, 0, 0, 1, true},
        {"lmfx on, then lfxs off", {layer("Both", styleOn("lmfx") + styleOff("lfxs"))}, 0, 0, 1, true},
        {"lmfx off, then lfx2 on", {layer("Both", styleOff("lmfx") + shadowOn)}, 0, 0, 1, true},
        {"a damaged style", {layer("Damaged", damagedStyle)}, 0, 0, 1, false},
        {"all three", {layer("All", byteBlock("iOpa", 50) + byteBlock("knko", 1) + shadowOn)}, 1, 1, 1, true},
        // the blend modes drawn as another (linear burn as colour burn, the
        // modes not built as normal), of a record or of a group's section
        {"multiply", {blended("Multiply", "mul ")}, 0, 0, 0, true, 0},
        {"linear burn", {blended("Linear burn", "lbrn")}, 0, 0, 0, true, 1},
        {"vivid light", {blended("Vivid", "vLit")}, 0, 0, 0, true, 1},
        {"hue and luminosity", {blended("Hue", "hue "), blended("Luminosity", "lum ")}, 0, 0, 0, true, 2},
        {"a group passing through", groupBlended("pass"), 0, 0, 0, true, 0},
        {"a group in pin light", groupBlended("pLit"), 0, 0, 0, true, 1},
        // a user mask's density and feather
        {"a mask at full density", {maskedWith("Full", density(255))}, 0, 0, 0, true, 0, 0},
        {"a mask of density 254", {maskedWith("Dense", density(254))}, 0, 0, 0, true, 0, 1},
        {"a feathered mask", {maskedWith("Soft", feathered)}, 0, 0, 0, true, 0, 1},
        {"density 255 and feather 0", {maskedWith("Plain", both)}, 0, 0, 0, true, 0, 0},
        {"the vector mask's density alone", {maskedWith("Vector", vectorOnly)}, 0, 0, 0, true, 0, 0},
        {"density after the real mask", {maskedWith("Real", density(100), true)}, 0, 0, 0, true, 0, 1},
        {"two masked layers", {maskedWith("A", density(1)), maskedWith("B", feathered)}, 0, 0, 0, true, 0, 2},
    };
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    FileFormatManager manager(true, true, false, true, true);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const PlanePtr merged = planeOf(ISize(kWidth, kHeight), 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = psdFile(c.records, int(c.records.size()));
        const Loaded loaded = loadThroughManager(bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        QStringList expected;
        if (c.fill)
            expected << fillText.arg(c.fill);
        if (c.knockout)
            expected << knockoutText.arg(c.knockout);
        if (c.effects)
            expected << effectsText.arg(c.effects);
        if (c.blend)
            expected << blendText.arg(c.blend);
        if (c.mask)
            expected << maskText.arg(c.mask);
        EXPECT_EQ(loaded.warnings, expected);

        snapshots_t snapshots;
        snapshots.snapshots.push_back(SnapshotInfo{loaded.doc, QString()});
        for (const char* name : {"again.psd", "again.nuvel"}) {
            SCOPED_TRACE(name);
            SaveOptionsPtr options = manager.GetNativeSaveOptions(dir->path() + "/" + name, snapshots, *merged);
            ASSERT_TRUE(options);
            EXPECT_EQ(options->lostFeatures.testFlag(lfLayerContent), !expected.isEmpty());
        }

        if (!c.psdTools)
            continue;
        const QString path = dir->path() + "/blocks.psd";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QProcess p;
        p.start(QString::fromLatin1(kPythonInterop),
                {"-c",
                 "import sys\n"
                 "from psd_tools import PSDImage\n"
                 "from psd_tools.constants import Tag\n"
                 "psd = PSDImage.open(sys.argv[1])\n"
                 "layers = list(psd.descendants())\n"
                 "fill = sum(1 for l in layers if l.tagged_blocks.get_data(Tag.BLEND_FILL_OPACITY, 255) != 255)\n"
                 "knockout = sum(1 for l in layers if l.tagged_blocks.get_data(Tag.KNOCKOUT_SETTING, 0))\n"
                 "effects = sum(1 for l in layers if l.has_effects())\n"
                 "def soft(l):\n"
                 "    p = l._record.mask_data.parameters if l._record.mask_data else None\n"
                 "    return bool(p) and (p.user_mask_density not in (None, 255)\n"
                 "                        or p.user_mask_feather not in (None, 0))\n"
                 "masks = sum(1 for l in layers if soft(l))\n"
                 "print(fill, knockout, effects, masks)\n",
                 path});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                  QStringLiteral("%1 %2 %3 %4").arg(c.fill).arg(c.knockout).arg(c.effects).arg(c.mask))
            << p.readAllStandardError().toStdString();
    }
}

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saved as a PSD with its text layers' text, as a host that keeps them
// editable saves.
QString saveWithText(const QString& path, const shared_ptr<DocumentData>& doc)
{
    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});
    const PixelPlane merged(doc->ChannelSet(), doc->ChannelType(), doc->Size(), doc->Profile());
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    manager.SetLoadingCapabilities(lcTextLayers);
    SaveOptionsPtr options = manager.GetNativeSaveOptions(path, snapshots, merged);
    if (!options)
        return QStringLiteral("no options");
    return manager.Save(options, nullptr) ? QString() : manager.LastErrorText();
}

// psd-tools' bounds and md5 of the first layer's pixels.
QString psdToolsLayerPixels(const QString& path)
{
    bool ok = false;
    return QString::fromUtf8(runTool(QString::fromLatin1(kPythonInterop),
                                     {"-c",
                                      "import sys, hashlib\n"
                                      "from psd_tools import PSDImage\n"
                                      "layer = PSDImage.open(sys.argv[1])[0]\n"
                                      "print(layer.bbox, hashlib.md5(layer.numpy().tobytes()).hexdigest())\n",
                                      path},
                                     &ok))
        .trimmed();
}

} // namespace

// An editable text layer shows its text as drawn here, not the pixels the
// file stores for it (another renderer drew those, with other fonts): the
// load says when the two differ (before, a greyscale file's text layers
// changed on resave without a word). Our own save stores the drawn pixels:
// it loads without the warning, and saves again unchanged. One sample off
// is a difference: of the transparency anywhere, of a colour where the
// layer shows; a colour where it is fully transparent shows nothing.
TEST(PsdToolSave, TextLayersDrawnUnlikeTheirPixelsAreSaid)
{
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    const QString redrawn = QStringLiteral("Text layers drawn again from their text, differing from the file's "
                                           "pixels: %1");
    const QString asPixels = QStringLiteral("Layers kept only as their pixels (adjustment, fill, shape, smart "
                                            "object or type layers): 1");
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Mode {
        const char* name;
        QStringList generator; // the arguments after the output
        DataStorage::ColorSpace space;
        std::vector<int> colours; // PSD colour channel ids
    };
    const Mode modes[] = {
        {"greyscale", {"L"}, DataStorage::csGray, {0}},
        {"RGB", {}, DataStorage::csRGB, {0, 1, 2}},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        const QString original = dir->path() + "/" + m.name + ".psd";
        bool ok = false;
        runTool(QString::fromLatin1(kPythonInterop),
                QStringList{QStringLiteral(CORVANTA_TEST_DATA "/psd-text-layer.py"), original} + m.generator, &ok);
        ASSERT_TRUE(ok);

        // A 4 x 4 block of grey is not the text drawn.
        const Loaded first = loadThroughManager(readAll(original), lcTextLayers);
        ASSERT_TRUE(first.ok) << first.error.toStdString();
        ASSERT_EQ(first.layers.size(), 1u);
        ASSERT_NE(dynamic_cast<const TextLayer*>(first.layers[0]), nullptr);
        EXPECT_EQ(first.doc->ChannelSet().colorSpace(), m.space);
        EXPECT_EQ(first.warnings, QStringList{redrawn.arg(1)});
        // As pixels, the layer is what the file stores, and the load says
        // what it lost.
        const Loaded pixels = loadThroughManager(readAll(original));
        ASSERT_TRUE(pixels.ok) << pixels.error.toStdString();
        EXPECT_EQ(pixels.warnings, QStringList{asPixels});
        // Saved from there, psd-tools reads the file's own pixels back.
        const QString asRaster = dir->path() + "/" + m.name + "-pixels.psd";
        ASSERT_EQ(saveWithText(asRaster, pixels.doc), QString());
        const QString stored = psdToolsLayerPixels(original);
        EXPECT_FALSE(stored.isEmpty());
        EXPECT_EQ(psdToolsLayerPixels(asRaster), stored);

        // Saved and loaded twice: from the second save on the stored
        // pixels are the drawn text.
        shared_ptr<DocumentData> doc = first.doc;
        QString own;
        for (int generation = 1; generation <= 3; ++generation) {
            SCOPED_TRACE(generation);
            const QString path = dir->path() + QStringLiteral("/%1-%2.psd").arg(m.name).arg(generation);
            ASSERT_EQ(saveWithText(path, doc), QString());
            const Loaded back = loadThroughManager(readAll(path), lcTextLayers);
            ASSERT_TRUE(back.ok) << back.error.toStdString();
            ASSERT_EQ(back.layers.size(), 1u);
            ASSERT_NE(dynamic_cast<const TextLayer*>(back.layers[0]), nullptr);
            if (generation >= 2) {
                EXPECT_EQ(back.warnings, QStringList());
            }
            if (generation == 2)
                own = path;
            doc = back.doc;
        }
        // psd-tools reads the same pixels from the second and third save.
        const QString second = psdToolsLayerPixels(own);
        EXPECT_FALSE(second.isEmpty());
        EXPECT_EQ(psdToolsLayerPixels(dir->path() + QStringLiteral("/%1-3.psd").arg(m.name)), second);

        // One sample of our own file changed.
        struct Change {
            int channel;
            const char* where;
            bool said;
        };
        std::vector<Change> changes = {{-1, "shown", true}, {-1, "clear", true}};
        for (int c : m.colours) {
            changes.push_back({c, "shown", true});
            changes.push_back({c, "clear", false});
        }
        for (const Change& c : changes) {
            SCOPED_TRACE(QStringLiteral("channel %1 where %2").arg(c.channel).arg(c.where).toStdString());
            const QString changed = dir->path() + "/changed.psd";
            runTool(QString::fromLatin1(kPythonInterop),
                    {QStringLiteral(CORVANTA_TEST_DATA "/psd-alter-sample.py"), own, changed,
                     QString::number(c.channel), QString::fromLatin1(c.where)},
                    &ok);
            ASSERT_TRUE(ok);
            const Loaded loaded = loadThroughManager(readAll(changed), lcTextLayers);
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
            ASSERT_EQ(loaded.layers.size(), 1u);
            ASSERT_NE(dynamic_cast<const TextLayer*>(loaded.layers[0]), nullptr);
            EXPECT_EQ(loaded.warnings, c.said ? QStringList{redrawn.arg(1)} : QStringList());
        }
    }
}

// A document of a background and an empty group is layered: the group
// would be lost in a flat image. A PSD save keeps it, a PNG save lists the
// layers as lost (before, both wrote the background alone and said
// nothing).
TEST(PsdToolSave, AnEmptyGroupIsKept)
{
    shared_ptr<Layer> background = pixelLayer("Background");
    background->SetName(QCoreApplication::translate("Document", "Background"));
    background->SetLayerLocks(llPosition | llTransparency);
    shared_ptr<Layer> group(new LayerGroup);
    group->SetName(QStringLiteral("Empty group"));
    const shared_ptr<DocumentData> doc = documentOf({background, group}, adobeProfile());
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/group.psd";
    LostFeaturesFlags lost;
    ASSERT_EQ(saveAsTool(path, doc, &lost), QString());
    EXPECT_FALSE(lost.testFlag(lfLayers));
    FileFormatManager manager(false, true, false, true, true);
    snapshots_t back;
    ASSERT_TRUE(manager.LoadData(path, back, nullptr)) << manager.LastErrorText().toStdString();
    std::vector<const Layer*> read;
    collect(*back.snapshots.front().document->Root(), read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Name(), background->Name());
    ASSERT_NE(dynamic_cast<const LayerGroup*>(read[1]), nullptr);
    EXPECT_EQ(read[1]->Name(), QStringLiteral("Empty group"));
    EXPECT_TRUE(static_cast<const LayerGroup*>(read[1])->Children().empty());

    ASSERT_EQ(saveAsTool(dir->path() + "/group.png", doc, &lost), QString());
    EXPECT_TRUE(lost.testFlag(lfLayers));
}

// A PSD whose adjustment, fill and empty layers load as layers without
// pixels is saved as a layered document and reads back layer for layer
// (the save succeeded and the file could not be read again).
TEST(PsdToolSave, LayersWithoutPixelsSurviveTheLayeredDocument)
{
    std::vector<RecordSpec> records;
    records.push_back(recordSpec(0, "Plain", IRect(0, 0, 8, 6)));
    records.push_back(recordSpec(1, "Curves", IRect(0, 0, 0, 0)));
    records.back().blocks = taggedBlock("curv", QByteArray(4, '\0'));
    records.push_back(recordSpec(2, "Empty", IRect(0, 0, 0, 0), IRect(2, 1, 6, 4)));
    const Loaded loaded = loadThroughManager(psdFile(records, int(records.size())));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    ASSERT_EQ(loaded.layers.size(), 3u);
    ASSERT_FALSE(static_cast<const RasterLayer*>(loaded.layers[1])->Plane());

    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{loaded.doc, QString()});
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/from-psd.nuvel";
    SaveOptionsPtr options = manager.GetNativeSaveOptions(path, snapshots, *planeOf(ISize(kWidth, kHeight), 40));
    ASSERT_TRUE(options);
    ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
    snapshots_t back;
    ASSERT_TRUE(manager.LoadData(path, back, nullptr)) << manager.LastErrorText().toStdString();
    std::vector<const Layer*> layers;
    collect(*back.snapshots.front().document->Root(), layers);
    ASSERT_EQ(layers.size(), 3u);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layers[i]->Name(), loaded.layers[i]->Name());
        EXPECT_EQ(layers[i]->Offset(), loaded.layers[i]->Offset());
        EXPECT_EQ(bool(layers[i]->Mask()), bool(loaded.layers[i]->Mask()));
        EXPECT_EQ(bool(static_cast<const RasterLayer*>(layers[i])->Plane()),
                  bool(static_cast<const RasterLayer*>(loaded.layers[i])->Plane()));
    }
}

// The style keys of an effects block in files on disk: corvanta-host
// --convert offers no PSD reader and says so; the library's flat load of
// the file gives its merged image, its layered load counts the layers whose effects are shown
// and lost, and psd-tools counts the same: "lfxs" read as "lfx2" and "lmfx"
// are, with "lfx2" telling before "lmfx" and "lmfx" before "lfxs" (a group
// whose "lfxs" switched its effects off, beside an old "lrFX" shown, was
// counted as kept without its effects).
TEST(PsdToolSave, StyleKeysOfFilesOnDiskThroughTheHostAndTheLayeredLoad)
{
    const auto idField = [](const QByteArray& id) {
        Writer w;
        if (id.size() == 4)
            w.u32(0).bytes(id);
        else
            w.u32(std::uint32_t(id.size())).bytes(id);
        return w.data;
    };
    const auto descriptorOf = [&](const QByteArray& cls, const QByteArray& items, unsigned count) {
        Writer w;
        w.u32(1).u16(0).bytes(idField(cls)).u32(count).bytes(items);
        return w.data;
    };
    const auto boolItem = [&](const QByteArray& key, unsigned v) {
        Writer w;
        w.bytes(idField(key)).key("bool").u8(v);
        return w.data;
    };
    const auto style = [&](const char* key, unsigned on) {
        const QByteArray shadow = idField("DrSh") + QByteArray("Objc") + descriptorOf("DrSh", boolItem("enab", 1), 1);
        Writer w;
        w.u32(0).u32(16).bytes(descriptorOf("null", boolItem("masterFXSwitch", on) + shadow, 2));
        return taggedBlock(key, w.data);
    };
    const auto lrfx = [](unsigned visible, unsigned enabled) {
        Writer w;
        w.u16(0).u16(2);
        w.key("8BIM").key("cmnS").u32(7).u32(0).u8(visible).u16(0);
        w.key("8BIM").key("dsdw").u32(51).u32(2).fill(16, 0).fill(10, 0).key("8BIM").key("norm");
        w.u8(enabled).u8(1).u8(191).fill(10, 0);
        return taggedBlock("lrFX", w.data);
    };
    const auto layer = [](const char* name, const QByteArray& blocks) {
        RecordSpec r = recordSpec(1, name, IRect(1, 1, 5, 4));
        r.blocks = blocks;
        return r;
    };
    const auto group = [&](const QByteArray& blocks) {
        const auto lsct = [](std::uint32_t type) {
            Writer w;
            w.u32(type);
            return taggedBlock("lsct", w.data);
        };
        RecordSpec divider = recordSpec(1, "</Layer group>", IRect(0, 0, 0, 0));
        divider.blocks = lsct(3);
        RecordSpec folder = recordSpec(1, "Group", IRect(0, 0, 0, 0));
        folder.blocks = lsct(1) + blocks;
        return std::vector<RecordSpec>{divider, layer("Inside", {}), folder};
    };
    const struct {
        const char* what;
        std::vector<RecordSpec> records;
        unsigned effects;
    } rows[] = {
        {"a group, lfxs off, lrFX shown", group(lrfx(1, 1) + style("lfxs", 0)), 0},
        {"a group, lfxs on", group(style("lfxs", 1)), 1},
        {"a layer, lfxs on", {layer("Shadow", style("lfxs", 1))}, 1},
        {"a layer, lfxs off", {layer("Off", style("lfxs", 0))}, 0},
        {"a layer, lfxs on, then lfx2 off", {layer("Both", style("lfxs", 1) + style("lfx2", 0))}, 0},
        {"a layer, lfxs off, then lmfx on", {layer("Both", style("lfxs", 0) + style("lmfx", 1))}, 1},
    };
    QString why;
    ASSERT_TRUE(psdToolsPresent(&why)) << why.toStdString();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString bin = QStringLiteral(CORVANTA_BIN_DIR);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString in = dir->path() + "/styled.psd", out = dir->path() + "/merged.png";
        QFile::remove(out);
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(psdFile(r.records, int(r.records.size())));
        file.close();

        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", "C.UTF-8");
        env.remove("LANGUAGE");
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        host.setProcessEnvironment(env);
        host.start(bin + "/corvanta-host", {"--convert", in, out});
        ASSERT_TRUE(host.waitForStarted()) << "corvanta-host does not start";
        ASSERT_TRUE(host.waitForFinished(120000));
        // The program offers no PSD reader: it names the file's kind, of
        // this file as of any other PSD, and writes nothing.
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), 3);
        EXPECT_TRUE(QString::fromLocal8Bit(host.readAllStandardError())
                        .contains(in + QStringLiteral(" is a PSD picture, which this program does not open")));
        EXPECT_FALSE(QFile::exists(out));

        // The library's PSD reader on the file: the merged image, and the
        // layered load's count.
        {
            FileFormatManager manager(false, true, false, true, true);
            PixelPlane plane;
            shared_ptr<MetaData> meta(new MetaData);
            ASSERT_TRUE(manager.LoadPlane(in, plane, meta, nullptr, nullptr)) << manager.LastErrorText().toStdString();
            ASSERT_EQ(plane.size(), ISize(kWidth, kHeight));
            const DataStorage::Channel rgb[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
            for (int c = 0; c < 3; ++c)
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        uint8_t v = 0;
                        getData(*plane.channelReadOnly(rgb[c]), IRect(x, y, x + 1, y + 1), &v, 1);
                        ASSERT_EQ(unsigned(v), mergedSample(c, x, y)) << c << " " << x << "," << y;
                    }
        }
        FileFormatManager manager(false, true, false, true, true);
        snapshots_t snapshots;
        ASSERT_TRUE(manager.LoadData(in, snapshots, nullptr)) << manager.LastErrorText().toStdString();
        const QStringList expected =
            r.effects ? QStringList{QStringLiteral("Layers kept without their layer effects: %1").arg(r.effects)}
                      : QStringList();
        EXPECT_EQ(manager.LastWarnings(), expected);

        QProcess p;
        p.start(QString::fromLatin1(kPythonInterop),
                {"-c",
                 "import sys\n"
                 "from psd_tools import PSDImage\n"
                 "psd = PSDImage.open(sys.argv[1])\n"
                 "print(sum(1 for l in psd.descendants() if l.has_effects()))\n",
                 in});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::number(r.effects))
            << p.readAllStandardError().toStdString();
    }
}
