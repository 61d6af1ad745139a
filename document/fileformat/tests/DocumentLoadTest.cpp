/*
 * Checks how a format's loading entries turn a flat image into a document, which headers they
 * refuse, and which features of a document a format would lose on saving. A FakeFormat, steered
 * through its public fields, supplies images, masks and header sizes, while the data in the buffer
 * holds little more than a signature. The load tests run that data through the entries and inspect
 * the resulting snapshots or the error. The feature tests build their documents by hand and pass
 * them to CollectFeatures.
 */
#include "FakeFormat.h"

#include "document/LayerGroup.h"
#include "document/RasterLayer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace TestFormats;

namespace {

// Matches the signature given to the fake BMP formats below. Tests copy it into a local array
// first, because QBuffer works on a pointer to an array it may change.
QByteArray sig("BMP!");

// Returns null unless the root has exactly one child and that child is a raster layer, so callers
// can check the layer count and the kind at once.
shared_ptr<RasterLayer> onlyLayer(const snapshots_t& s)
{
    const auto& children = s.CurrentState()->Root()->Children();
    return children.size() == 1 ? dynamic_pointer_cast<RasterLayer>(children[0]) : nullptr;
}

// A layer that reports itself as artistic to visitors (the counting visitor
// needs no more of it).
class PaintedLayer : public Layer {
public:
    Scriptable* Clone() const override { return new PaintedLayer(*this); }
    eLayerType LayerType() const override { return ltArtistic; }
    eLayerCaps LayerCaps() const override { return eLayerCaps(0x6); }
    void DoOpacityBounds(const IRect*) const override {}
    // Passes null in place of a layer, so this class suits only visitors that do not look at the
    // argument.
    void Accept(LayerVisitor* visitor) const override { visitor->VisitArtisticLayer(nullptr); }
};

// Makes a new layer on each call, without a plane, so the layers of a document are distinct
// objects.
shared_ptr<Layer> raster() { return shared_ptr<Layer>(new RasterLayer); }
shared_ptr<Layer> painted() { return shared_ptr<Layer>(new PaintedLayer); }

} // namespace

struct LayerNameCase {
    int alpha;
    const char* name;
};

class DefaultLoadData : public ::testing::TestWithParam<LayerNameCase> {};

TEST_P(DefaultLoadData, OnePlaneBecomesOneLayer)
{
    FakeFormat f("BMP!", "bmp", "B (*.bmp)", ftBMP, 3);
    f.alpha = GetParam().alpha;
    QByteArray data = sig;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    snapshots_t snapshots;
    ASSERT_TRUE(f.LoadData(&buffer, snapshots, nullptr));
    ASSERT_EQ(snapshots.snapshots.size(), 1u);
    const auto state = snapshots.CurrentState();
    EXPECT_EQ(state->Size(), ISize(2, 2));
    EXPECT_EQ(state->ChannelType(), DataStorage::ChannelType_u8);
    EXPECT_TRUE(state->GetMetaData());
    const auto layer = onlyLayer(snapshots);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->Name(), QString::fromLatin1(GetParam().name));
    // The new layer must also be the active one, and it is named by its id rather than its
    // position.
    EXPECT_EQ(snapshots.snapshots[0].GetActiveLayers().layers, std::vector<unsigned>{layer->Id()});
    EXPECT_FALSE(layer->Mask());
    // Without a mask the blend channels are just those of the document; the mask test below shows
    // the additional one.
    EXPECT_EQ(layer->BlendChannels().count(), state->ChannelSet().count());
    ASSERT_TRUE(layer->Combiner());
    EXPECT_EQ(layer->Combiner()->OpacityCoeff(), 1.0f);
    EXPECT_EQ(layer->Plane()->width(), 2);
}

// Full opacity alone gives the name Background: one step less, 254, already gives Layer 1, and so
// does -1.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultLoadData,
                         ::testing::Values(LayerNameCase{-1, "Layer 1"}, LayerNameCase{255, "Background"},
                                           LayerNameCase{254, "Layer 1"}));

TEST(DefaultLoadDataMask, MaskJoinsTheBlendChannelsAndAFailingMaskIsNone)
{
    for (int mode : {1, 2}) {
        FakeFormat f("BMP!", "bmp", "B (*.bmp)", ftBMP, 3);
        f.maskMode = mode;
        QByteArray data = sig;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        snapshots_t snapshots;
        // Both modes must load. A mask that cannot be read costs the document its mask, not the
        // image.
        ASSERT_TRUE(f.LoadData(&buffer, snapshots, nullptr)) << mode;
        const auto layer = onlyLayer(snapshots);
        EXPECT_EQ(bool(layer->Mask()), mode == 1);
        EXPECT_EQ(layer->BlendChannels().has(DataStorage::chMask), mode == 1);
        // The mask's thumbnail: the mask (128 everywhere) as a white ramp,
        // never enlarged; none without a mask.
        QImage thumbnail;
        EXPECT_EQ(snapshots.CurrentState()->GetThumbnail(ttLayerMask, layer->Id(), thumbnail, -1), mode == 1);
        if (mode == 1) {
            ASSERT_EQ(thumbnail.size(), QSize(2, 2));
            EXPECT_EQ(thumbnail.pixel(1, 1), qRgb(128, 128, 128));
            EXPECT_FALSE(layer->GetThumbnailTag(true).isEmpty());
        }
        EXPECT_FALSE(layer->GetThumbnail(thumbnail, false, -1)); // no preview, no layer thumbnail
    }
    FakeFormat f("BMP!", "bmp", "B (*.bmp)", ftBMP, 3);
    QByteArray other("PNG!");
    QBuffer buffer(&other);
    buffer.open(QIODevice::ReadOnly);
    snapshots_t snapshots;
    // Data with another signature fails and leaves the snapshots empty, so a caller does not find
    // a half-built document.
    EXPECT_FALSE(f.LoadData(&buffer, snapshots, nullptr));
    EXPECT_TRUE(snapshots.snapshots.empty());
}

// Every loading entry passes the one size gate: a header whose information
// cannot be read is refused like one beyond the limits, before anything is
// read; data of another format is left to the entry, which says so.
struct GateCase {
    const char* name;
    int infoSide;        // what the header tells (0: nothing readable)
    QByteArray data;
    bool passes;
    // For a case that passes, this and the text are placeholders that the test does not read.
    ErrorKind kind;      // when refused
    const char* text;    // part of the error text when refused
};

class LoadingGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(LoadingGate, EveryEntryPassesTheSameGate)
{
    const GateCase& c = GetParam();
    using Entry = std::function<bool(FakeFormat&, QIODevice*)>;
    const std::pair<const char*, Entry> entries[] = {
        {"LoadPlane",
         [](FakeFormat& f, QIODevice* d) {
             PixelPlane plane;
             ProfilePtr profile;
             shared_ptr<MetaData> metadata(new MetaData);
             return f.LoadPlane(d, plane, profile, metadata, nullptr, nullptr);
         }},
        {"LoadData",
         [](FakeFormat& f, QIODevice* d) {
             snapshots_t snapshots;
             return f.LoadData(d, snapshots, nullptr);
         }},
        {"LoadMask",
         [](FakeFormat& f, QIODevice* d) {
             // This entry fills a mask supplied by the caller, so one of the image's size is made
             // beforehand.
             SharedPtr<DataStorage::DataChannel> mask(new DataStorage::DataChannel(ISize(2, 2), DataStorage::ChannelType_u8));
             return f.LoadMask(d, mask);
         }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.first);
        // A new format for each entry, so that the load count and the last error come from this
        // call alone.
        FakeFormat f("BMP!", "bmp", "B (*.bmp)", ftBMP, 3);
        f.infoSide = c.infoSide;
        // Lets the fake supply a mask; the mask entry would otherwise have nothing to load in the
        // case that must pass.
        f.maskMode = 1;
        QByteArray data = c.data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const bool loaded = e.second(f, &buffer);
        EXPECT_EQ(loaded, c.passes);
        if (!c.passes) {
            EXPECT_EQ(f.LastErrorKind(), c.kind);
            EXPECT_TRUE(f.ErrorText().contains(QLatin1String(c.text))) << f.ErrorText().toStdString();
            EXPECT_EQ(f.loads, 0); // nothing was decoded
        }
    }
}

// A side of 20000 gives 20000 * 20000 = 400000000 pixels, above the limit of 268435456. The last
// case also has an unreadable size but must report BadFileFormat, so the signature has to be
// checked before the size.
INSTANTIATE_TEST_SUITE_P(
    Headers, LoadingGate,
    ::testing::Values(GateCase{"Readable", 2, sig, true, ErrorKind::Generic, ""},
                      GateCase{"SizeUnreadable", 0, sig, false, ErrorKind::BadTag, "The image's size cannot be read"},
                      GateCase{"BeyondTheLimit", 20000, sig, false, ErrorKind::LimitExceeded,
                               "image size is 400000000, the limit is 268435456"},
                      GateCase{"OtherFormatLeftToTheEntry", 0, QByteArray("PNG!"), false, ErrorKind::BadFileFormat,
                               ""}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST(ManagerLoadData, PathLoadRecordsTheFileInTheCurrentState)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.bmp");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sig);
    }
    TestManager m;
    m.addImageFormats();
    snapshots_t snapshots;
    ASSERT_TRUE(m.LoadData(path, snapshots, nullptr));
    const auto md = snapshots.CurrentState()->GetMetaData();
    EXPECT_EQ(md->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(), path);
    EXPECT_TRUE(md->GetSection("/STD")->IsExistValue("DateTime"));
}

namespace {

// Builds a document with one snapshot entry. With inGroup set, the layers go under a new group
// whose id, returned by internalAddLayer, becomes their parent; otherwise the parent stays 0, the
// root. The index is stored as the current snapshot, and the tests pass -1 or 0.
snapshots_t documentWith(std::vector<shared_ptr<Layer>> layers, bool inGroup, int index)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    unsigned parent = 0;
    if (inGroup) {
        shared_ptr<Layer> group(new LayerGroup);
        parent = doc->internalAddLayer(group, 0, 0, imBefore);
    }
    for (auto& l : layers)
        doc->internalAddLayer(l, parent, 0, imBefore);
    snapshots_t s;
    s.snapshots.push_back(SnapshotInfo{doc, QString()});
    s.current = index;
    return s;
}

} // namespace

TEST(DocumentFeatures, SnapshotsLayersAndArtisticLayers)
{
    FakeFormat jpeg("JPG!", "jpg", "J (*.jpg)", ftJPEG, 0xd);
    const PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                           DataStorage::ChannelType_u8, ISize(2, 2), ProfilePtr());
    // Both are reused for each call below, so CollectFeatures has to overwrite them: the last call
    // expects 0 after earlier ones have set flags.
    BaseCapsFlags features;
    LostFeaturesFlags lost;

    // One layer as a flat load makes it: nothing beyond the image.
    shared_ptr<RasterLayer> flat(new RasterLayer);
    // Name, plane and size together make this look like a flat load. The name goes through
    // translate because the loader's layer name may be translated too.
    flat->SetName(QCoreApplication::translate("Document", "Background"));
    flat->SetPlane(PlanePtr(new PixelPlane(plane)));
    snapshots_t flatDocument = documentWith({flat}, false, -1);
    flatDocument.snapshots[0].document->SetSize(plane.size());
    jpeg.CollectFeatures(flatDocument, plane, features, lost);
    EXPECT_EQ(int(features), 0);
    // One layer without pixels (and without a name of a flat load) is more.
    jpeg.CollectFeatures(documentWith({raster()}, false, -1), plane, features, lost);
    EXPECT_EQ(int(features), int(bcLayers));
    EXPECT_EQ(int(lost), int(lfLayers));

    jpeg.CollectFeatures(documentWith({raster(), raster()}, true, -1),
                         plane, features, lost);
    EXPECT_EQ(int(features), int(bcLayers)); // the group does not count
    EXPECT_EQ(int(lost), int(lfLayers));

    // A painting layer alone: its kind is more than the image.
    jpeg.CollectFeatures(documentWith({painted()}, false, 0), plane, features, lost);
    EXPECT_EQ(int(features), int(bcSnapshots | bcNuvelSpecific | bcLayers));
    EXPECT_EQ(int(lost), int(lfSnapshots | lfNuvelSpecific | lfLayers));

    // The setting stays with the format object, so this check comes last. With it, two layers are
    // no longer reported as a feature.
    jpeg.SetLoadingCapabilities(LoadCapabilities(lcNoLayerCount));
    jpeg.CollectFeatures(documentWith({raster(), raster()}, false, -1),
                         plane, features, lost);
    EXPECT_EQ(int(features), 0);

    LayersCountVisitor counter;
    documentWith({raster(), painted()}, true, -1)
        .CurrentState()->Root()->Accept(&counter);
    // The painted layer counts in both totals, as a layer and as an artistic one, while the group
    // around them counts in neither.
    EXPECT_EQ(counter.layers, 2);
    EXPECT_EQ(counter.artisticLayers, 1);
}
