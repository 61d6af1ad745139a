// Saving whole PSD and PSB files through the format objects: documents read
// back by our reader and by ImageMagick, the save options and their panel,
// and failed saves.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/panels/SaveOptionsPSD.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdSaveOptions.h"
#include "Tools.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

std::vector<Channel> colourOrderSave(ColorSpace cs)
{
    std::vector<Channel> out;
    for (Channel c : ChannelSet::standardChannels(cs, false))
        out.push_back(c);
    return out;
}

// A plane of the colour space with alpha; samples from value(x, y, channel
// index), alpha last.
PlanePtr planeSave(ColorSpace cs, int type, ISize size, std::function<unsigned(int, int, int)> value)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(cs, true), type, size, ProfilePtr()));
    std::vector<Channel> order = colourOrderSave(cs);
    order.push_back(DataStorage::chAlpha);
    for (int c = 0; c < int(order.size()); ++c) {
        DataChannel* channel = plane.data()->channelWriteOnly(order[std::size_t(c)]);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const unsigned v = value(x, y, c == int(order.size()) - 1 ? 99 : c) & 255;
                if (type == DataStorage::ChannelType_u16) {
                    const unsigned short s = static_cast<unsigned short>(v * 257);
                    channel->fillRect(IRect(x, y, x + 1, y + 1), &s);
                } else {
                    const unsigned char s = static_cast<unsigned char>(v);
                    channel->fillRect(IRect(x, y, x + 1, y + 1), &s);
                }
            }
    }
    return plane;
}

unsigned addLayerSave(DocumentData& doc, shared_ptr<Layer> layer, unsigned parent = 0)
{
    if (!layer->Combiner())
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    if (layer->BlendChannels().count() == 0)
        layer->SetBlendChannels(doc.ChannelSet());
    return doc.internalAddLayer(layer, parent, 0, imBefore);
}

shared_ptr<RasterLayer> rasterSave(const QString& name, const PlanePtr& plane, IPoint offset)
{
    shared_ptr<RasterLayer> layer(new RasterLayer);
    layer->SetName(name);
    layer->SetPlane(plane);
    layer->SetOffset(offset);
    return layer;
}

// Background, a partly transparent multiply layer moved into the canvas, and
// a screen group holding a masked layer.
struct SavedDocument {
    snapshots_t snapshots;
    PlanePtr merged;
    ChannelPtr mask;
};

SavedDocument layeredDocumentSave(ColorSpace cs, int type)
{
    SavedDocument out;
    const ISize size(9, 7);
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(cs, true));
    doc->SetChannelType(type);
    doc->SetSize(size);
    addLayerSave(*doc, rasterSave("Bg", planeSave(cs, type, size, [](int x, int y, int c) {
                                      return c == 99 ? 255u : unsigned(x * 20 + y * 3 + c * 50);
                                  }),
                                  IPoint(0, 0)));
    auto top = rasterSave("Top", planeSave(cs, type, ISize(5, 4), [](int x, int y, int c) {
                              if (c == 99)
                                  return x == 0 ? 0u : unsigned(60 * x + y);
                              return unsigned(200 - 30 * x - y * 7 + c);
                          }),
                          IPoint(3, 2));
    shared_ptr<LayerCombiner> multiply(new LayerCombiner);
    multiply->SetMode(LayerCombiner::Multiply);
    top->SetCombiner(multiply);
    addLayerSave(*doc, top);
    const unsigned group = addLayerSave(*doc, shared_ptr<Layer>(new LayerGroup));
    doc->GetLayer(group)->SetName("Folder");
    shared_ptr<LayerCombiner> screen(new LayerCombiner);
    screen->SetMode(LayerCombiner::Screen);
    doc->GetLayer(group)->SetCombiner(screen);
    auto inner = rasterSave("Inner", planeSave(cs, type, ISize(3, 3), [](int x, int y, int c) {
                                return c == 99 ? 255u : unsigned(x * 40 + y + c * 9 + 1);
                            }),
                            IPoint(1, 1));
    out.mask = ChannelPtr(new DataChannel(size, type));
    if (type == DataStorage::ChannelType_u16) {
        const unsigned short on = 65535;
        out.mask.data()->fillRect(IRect(2, 3, 6, 5), &on);
    } else {
        const unsigned char on = 255;
        out.mask.data()->fillRect(IRect(2, 3, 6, 5), &on);
    }
    inner->SetMask(out.mask);
    addLayerSave(*doc, inner, group);
    out.merged = planeSave(cs, type, size, [](int x, int y, int c) {
        return c == 99 ? unsigned(255 - x) : unsigned(x * 25 + y * 11 + c * 30);
    });
    out.snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});
    return out;
}

// The framework's save steps on a buffer, with the written features given.
struct SaveResultSave {
    bool ok = false;
    QString error;
    QByteArray bytes;
};

SaveResultSave saveDocument(const FileFormatPSD& format, const snapshots_t& snapshots, const PixelPlane& plane,
                            BaseCapsFlags used)
{
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    format.CollectFeatures(snapshots, plane, caps, lost);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(plane.channelSet(DataStorage::cfColor).colorSpace(),
                                                            plane.colorChannelType(), plane.size(), caps, lost);
    options->usedFeatures = used;
    format.FinalizeSaveOptions(options, snapshots, plane);
    format.ConvertDataToCaps(options);
    SaveResultSave r;
    QBuffer buffer(&r.bytes);
    buffer.open(QIODevice::ReadWrite);
    options->device = &buffer;
    r.ok = format.Save(options, nullptr);
    r.error = format.ErrorText();
    return r;
}

const BaseCapsFlags kAllSave = BaseCapsFlags(bcAlpha | bcProfile | bcExif | bcLayers);

shared_ptr<DocumentData> loadDocumentSave(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    snapshots_t snapshots;
    if (!format.LoadData(&buffer, snapshots, nullptr))
        return nullptr;
    return snapshots.snapshots.front().document;
}

bool loadMergedSave(QByteArray bytes, PixelPlane& plane)
{
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    shared_ptr<MetaData> metadata(new MetaData);
    ProfilePtr profile;
    return format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
}

std::vector<std::uint8_t> layerSamplesSave(const RasterLayer& layer, const std::vector<Channel>& order, int bytes)
{
    const IRect r = layer.OpacityBounds();
    PixelPlane cut(layer.Plane()->channelSet(DataStorage::cfColor | DataStorage::cfAlpha),
                   layer.Plane()->commonType(), ISize(r.right - r.left, r.bottom - r.top), ProfilePtr());
    for (Channel c : order)
        cut.channelReadWrite(c)->copy(*layer.Plane()->channelReadOnly(c), r, IPoint(0, 0));
    return samples(cut, order, bytes);
}

struct RoundTripCaseSave {
    ColorSpace cs;
    int type;
    bool psb;
};

class PsdSaveRoundTrip : public ::testing::TestWithParam<RoundTripCaseSave> {};

} // namespace

TEST_P(PsdSaveRoundTrip, LayersAndMergedImageComeBack)
{
    const RoundTripCaseSave p = GetParam();
    SavedDocument doc = layeredDocumentSave(p.cs, p.type);
    FileFormatPSD psd;
    FileFormatPSB psb;
    const FileFormatPSD& format = p.psb ? psb : psd;
    const SaveResultSave r = saveDocument(format, doc.snapshots, *doc.merged, kAllSave);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_GE(r.bytes.size(), 26);
    EXPECT_EQ(p.psb ? 2 : 1, (unsigned char)r.bytes[5]);
    // The written files seed the PSD fuzz corpus: PSD_WRITE_SEEDS=<folder>
    // writes them there.
    const QByteArray seeds = qgetenv("PSD_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        QFile f(QDir(QString::fromLocal8Bit(seeds))
                    .filePath(QStringLiteral("seed-ours-%1-%2.%3")
                                  .arg(int(p.cs))
                                  .arg(p.type == DataStorage::ChannelType_u16 ? 16 : 8)
                                  .arg(p.psb ? QStringLiteral("psb") : QStringLiteral("psd"))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.bytes);
    }

    auto back = loadDocumentSave(r.bytes);
    ASSERT_TRUE(back);
    const int bytes = p.type == DataStorage::ChannelType_u16 ? 2 : 1;
    std::vector<Channel> order = colourOrderSave(p.cs);
    order.push_back(DataStorage::chAlpha);
    const auto& original = doc.snapshots.snapshots.front().document->Root()->Children();
    const auto& children = back->Root()->Children();
    ASSERT_EQ(original.size(), children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(original[i]->Name(), children[i]->Name());
        EXPECT_EQ(original[i]->Combiner()->Mode(), children[i]->Combiner()->Mode());
        const auto* a = dynamic_cast<const RasterLayer*>(original[i].get());
        const auto* b = dynamic_cast<const RasterLayer*>(children[i].get());
        if (!a)
            continue;
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(layerSamplesSave(*a, order, bytes), layerSamplesSave(*b, order, bytes));
    }
    const auto* folder = dynamic_cast<const LayerGroup*>(children[0].get());
    ASSERT_NE(nullptr, folder);
    ASSERT_EQ(1u, folder->Children().size());
    const auto* inner = dynamic_cast<const RasterLayer*>(folder->Children()[0].get());
    ASSERT_NE(nullptr, inner);
    ASSERT_TRUE(inner->Mask());
    const IRect mr(2, 3, 6, 5);
    const int maskBytes = inner->Mask()->bytesPerSample();
    std::vector<std::uint8_t> want(std::size_t(mr.right - mr.left) * (mr.bottom - mr.top) * maskBytes, 0xff);
    std::vector<std::uint8_t> got(want.size());
    getData(*inner->Mask(), IRect(mr.left - inner->MaskOffset().x, mr.top - inner->MaskOffset().y,
                                  mr.right - inner->MaskOffset().x, mr.bottom - inner->MaskOffset().y),
            got.data(), unsigned((mr.right - mr.left) * maskBytes));
    EXPECT_EQ(want, got);

    PixelPlane merged;
    ASSERT_TRUE(loadMergedSave(r.bytes, merged));
    ASSERT_TRUE(merged.hasChannel(DataStorage::chAlpha));
    // (The colours of an RGB merged image are matted over white.)
    if (GetParam().cs == DataStorage::csRGB) {
        std::vector<Channel> colours = order;
        colours.erase(std::remove(colours.begin(), colours.end(), DataStorage::chAlpha), colours.end());
        EXPECT_EQ(mergedMatteFault(*doc.merged, merged, colours), "");
    } else {
        EXPECT_EQ(samples(*doc.merged, order, bytes), samples(merged, order, bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ColourSpacesDepthsVersions, PsdSaveRoundTrip,
    ::testing::Values(RoundTripCaseSave{DataStorage::csRGB, DataStorage::ChannelType_u8, false},
                      RoundTripCaseSave{DataStorage::csRGB, DataStorage::ChannelType_u16, false},
                      RoundTripCaseSave{DataStorage::csGray, DataStorage::ChannelType_u8, false},
                      RoundTripCaseSave{DataStorage::csGray, DataStorage::ChannelType_u16, true},
                      RoundTripCaseSave{DataStorage::csCMYK, DataStorage::ChannelType_u8, false},
                      RoundTripCaseSave{DataStorage::csCMYK, DataStorage::ChannelType_u16, false},
                      RoundTripCaseSave{DataStorage::csRGB, DataStorage::ChannelType_u8, true}));

TEST(PsdSave, WrittenFeaturesDecideLayersAndAlpha)
{
    SavedDocument doc = layeredDocumentSave(DataStorage::csRGB, DataStorage::ChannelType_u8);
    FileFormatPSD format;
    struct Case {
        BaseCapsFlags used;
        std::size_t layers; // top-level layers read back
        bool mergedAlpha;
    } cases[] = {
        {kAllSave, 3, true},
        {BaseCapsFlags(bcLayers | bcProfile), 3, false},
        {BaseCapsFlags(bcAlpha), 3, true}, // alpha alone still writes the tree
        {BaseCapsFlags(bcProfile | bcExif), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.used));
        const SaveResultSave r = saveDocument(format, doc.snapshots, *doc.merged, c.used);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        auto back = loadDocumentSave(r.bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(c.layers, back->Root()->Children().size());
        PixelPlane merged;
        ASSERT_TRUE(loadMergedSave(r.bytes, merged));
        // Without written transparency the merged image reads back opaque.
        const bool transparent = merged.hasChannel(DataStorage::chAlpha) &&
                                 samples(merged, {DataStorage::chAlpha}, 1) !=
                                     std::vector<std::uint8_t>(std::size_t(9 * 7), 255);
        EXPECT_EQ(c.mergedAlpha, transparent);
        const std::vector<Channel> rgb = colourOrderSave(DataStorage::csRGB);
        if (transparent) {
            EXPECT_EQ(mergedMatteFault(*doc.merged, merged, rgb), ""); // matted over white
        } else {
            EXPECT_EQ(samples(*doc.merged, rgb, 1), samples(merged, rgb, 1));
        }
    }
}

TEST(PsdSave, SinglePlaneWithTransparencyIsOneSelectedLayer)
{
    PlanePtr plane = planeSave(DataStorage::csRGB, DataStorage::ChannelType_u8, ISize(6, 5), [](int x, int y, int c) {
        return c == 99 ? (x < 2 ? 0u : 200u) : unsigned(x * 30 + y + c);
    });
    FileFormatPSD format;
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    format.CollectFeatures(*plane, ProfilePtr(), shared_ptr<MetaData>(), caps, lost);
    ASSERT_TRUE(caps.testFlag(bcAlpha));
    SaveOptionsPtr options =
        format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8, plane->size(), caps, lost);
    options->usedFeatures = kAllSave;
    format.FinalizeSaveOptions(options, *plane, ProfilePtr(), shared_ptr<MetaData>());
    auto* psd = dynamic_cast<FileSaveOptionsPSD*>(options.get());
    ASSERT_NE(nullptr, psd);
    ASSERT_EQ(1u, psd->layerRecords.size());
    EXPECT_EQ(1u, psd->layerRecords[0].id);
    EXPECT_EQ(std::set<std::uint32_t>{1}, psd->selectedLayerIds);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    options->device = &buffer;
    ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    auto back = loadDocumentSave(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(1u, back->Root()->Children().size());
    EXPECT_EQ(QStringLiteral("Layer 1"), back->Root()->Children()[0]->Name());
}

TEST(PsdSave, ImageMagickReadsMergedImageAndLayers)
{
    if (!toolsPresent({kConvert}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    SavedDocument doc = layeredDocumentSave(DataStorage::csRGB, DataStorage::ChannelType_u8);
    FileFormatPSD format;
    const SaveResultSave r =
        saveDocument(format, doc.snapshots, *doc.merged, BaseCapsFlags(bcLayers | bcProfile | bcExif));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString path = dir->path() + "/saved.psd";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(r.bytes);
    f.close();
    bool ok = false;
    const QByteArray info = runTool(kConvert, {path, "-format", "%l|%X|%Y|%w|%h\\n", "info:"}, &ok);
    ASSERT_TRUE(ok);
    const QList<QByteArray> lines = info.trimmed().split('\n');
    // The merged image, then the records bottom-most first (the group's
    // own records included); a record covers its layer's opaque bounds.
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("Bg|+0|+0|9|7")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Top|+4|+2|4|4")) << lines[2].toStdString();
    EXPECT_TRUE(info.contains("Inner|+1|+1|3|3")) << info.toStdString();
    const QByteArray theirs = runTool(kConvert, {path + "[0]", "-depth", "8", "rgb:-"}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(samples(*doc.merged, colourOrderSave(DataStorage::csRGB), 1),
              std::vector<std::uint8_t>(theirs.begin(), theirs.end()));
}

TEST(PsdSave, WriteErrorIsReported)
{
    SavedDocument doc = layeredDocumentSave(DataStorage::csRGB, DataStorage::ChannelType_u8);
    FileFormatPSD format;
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    format.CollectFeatures(doc.snapshots, *doc.merged, caps, lost);
    SaveOptionsPtr options =
        format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8, doc.merged->size(), caps, lost);
    options->usedFeatures = kAllSave;
    format.FinalizeSaveOptions(options, doc.snapshots, *doc.merged);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    options->device = &buffer;
    EXPECT_FALSE(format.Save(options, nullptr));
    EXPECT_EQ(QStringLiteral("Write error!"), format.ErrorText());
}

TEST(PsdSave, FailedSaveThroughTheManagerLeavesNoFile)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/never.psd";
    FileFormatManager manager(false, true, false, true, true);
    PlanePtr plane = planeSave(DataStorage::csRGB, DataStorage::ChannelType_u8, ISize(4, 4),
                               [](int x, int y, int c) { return unsigned(x + y + c); });
    SaveOptionsPtr options = manager.GetNativeSaveOptions(path, *plane, shared_ptr<MetaData>());
    ASSERT_TRUE(options);
    options->plane = PixelPlane(); // no colour channels to write
    EXPECT_FALSE(manager.Save(options, nullptr));
    EXPECT_EQ(QStringLiteral("Unsupported color space!"), manager.LastErrorText());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir->path()).entryList(QDir::Files).isEmpty());
}

TEST(PsdSave, ProgramPrivateMetadataIsReportedLost)
{
    PlanePtr plane = planeSave(DataStorage::csRGB, DataStorage::ChannelType_u8, ISize(2, 2),
                               [](int, int, int c) { return c == 99 ? 255u : 7u; });
    FileFormatPSD format;
    struct Case {
        const char* section;
        const char* value;
        bool lost;
    } cases[] = {
        {"/TEXT", "Comment", true},
        {"/NUVEL", "GuidelinesHorz", false},
        {"/NUVEL", "Other", true},
        {"/EXIF", "Make", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + c.value);
        shared_ptr<MetaData> metadata(new MetaData);
        metadata->rwGetSection(c.section)->SetValue(c.value, QStringLiteral("x"));
        BaseCapsFlags caps;
        LostFeaturesFlags lost;
        format.CollectFeatures(*plane, ProfilePtr(), metadata, caps, lost);
        EXPECT_EQ(c.lost, lost.testFlag(lfNuvelSpecific));
        EXPECT_EQ(c.lost, caps.testFlag(bcNuvelSpecific));
    }
}

TEST(PsdSavePanel, CaptionAndBoxesFollowTheData)
{
    FileFormatPSD format;
    struct Case {
        ColorSpace cs;
        int type;
        BaseCapsFlags present;
        const char* caption;
    } cases[] = {
        {DataStorage::csRGB, DataStorage::ChannelType_u8, BaseCapsFlags(bcAlpha | bcLayers), "RGB 8 (Alpha)"},
        {DataStorage::csCMYK, DataStorage::ChannelType_u16, BaseCapsFlags(bcLayers), "CMYK 16"},
        {DataStorage::csLab, DataStorage::ChannelType_u16, BaseCapsFlags(), "CIE Lab 16"},
        {DataStorage::csGray, DataStorage::ChannelType_float, BaseCapsFlags(), "Gray 32"},
        {ColorSpace(5), DataStorage::ChannelType_u8, BaseCapsFlags(), "RGB 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        SaveOptionsPtr options =
            format.CreateSaveOptions(c.cs, c.type, Detail::SizeT<int>(4, 4), c.present, LostFeaturesFlags());
        ASSERT_TRUE(options->panel);
        EXPECT_EQ(QString(c.caption), options->panel->findChild<QLabel*>("label")->text());
        auto* alpha = options->panel->findChild<QCheckBox*>("chAlpha");
        EXPECT_EQ(c.present.testFlag(bcAlpha), alpha->isEnabled());
        EXPECT_EQ(c.present.testFlag(bcLayers), options->panel->findChild<QCheckBox*>("chLayers")->isEnabled());
    }
}

TEST(PsdSavePanel, LayersBoxSetsLostLayersAndAnnouncesIt)
{
    FileFormatPSB format;
    SaveOptionsPtr options = format.CreateSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                      Detail::SizeT<int>(4, 4), BaseCapsFlags(bcLayers | bcAlpha),
                                                      LostFeaturesFlags());
    EXPECT_EQ(2, dynamic_cast<FileSaveOptionsPSD*>(options.get())->psdVersion);
    options->usedFeatures = BaseCapsFlags(bcLayers | bcAlpha);
    auto* panel = qobject_cast<SaveOptionsPSD*>(options->panel.data());
    ASSERT_NE(nullptr, panel);
    auto* layers = panel->findChild<QCheckBox*>("chLayers");
    QSignalSpy spy(panel, SIGNAL(Attention(int)));
    layers->setChecked(true);
    layers->click(); // off
    EXPECT_FALSE(options->usedFeatures.testFlag(bcLayers));
    EXPECT_TRUE(options->lostFeatures.testFlag(lfLayers));
    EXPECT_FALSE(options->lostFeatures.testFlag(LostFeaturesFlags::enum_type(32)));
    EXPECT_FALSE(layers->icon().isNull());
    ASSERT_EQ(1, spy.count());
    EXPECT_EQ(int(options->lostFeatures), spy.at(0).at(0).toInt());
    layers->click(); // on again
    EXPECT_TRUE(options->usedFeatures.testFlag(bcLayers));
    EXPECT_FALSE(options->lostFeatures.testFlag(lfLayers));
    EXPECT_TRUE(layers->icon().isNull());
}
