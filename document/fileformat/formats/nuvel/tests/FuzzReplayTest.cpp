// The block reader over the fuzz corpus and the regression inputs, and over
// documents of our own writer (which also make the corpus seeds: run with
// NUVEL_WRITE_SEEDS=<folder> to write them).

#include "NuvelTestSupport.h"

#include "document/fileformat/formats/nuvel/fuzz/NuvelFuzzBody.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/ArtisticLayer.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/Selection.h"
#include "document/TextLayer.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/Emboss.h"
#include "document/effects/Satin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

// Builds the documents in a fixed order: one per codec in slots 0 to 3, then the artistic and text
// layers, then the layer tree last. The truncation test picks its inputs by position, so inserting
// or reordering entries changes what it covers. The first member of each pair doubles as the file
// name when seeds are written out.
std::vector<std::pair<QString, QByteArray>> SeedDocumentsForFuzz()
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(70, 66), PixelPlane::ProfilePtr());
    DataChannel* red = plane.channelWriteOnly(chRed);
    const uint8_t v = 200;
    // fillRect takes the value through a pointer, so the pointed-to type has to match the channel
    // type: a uint8_t for ChannelType_u8 here, a float for the ChannelType_float channel further
    // down.
    red->fillRect(IRect(3, 4, 40, 30), &v);
    Document::shared_ptr<Document::Selection> selection(new Document::Selection());
    selection->SetName(QStringLiteral("sel"));
    DataChannel mask(ISize(70, 66), ChannelType_u8);
    mask.fillRect(IRect(0, 0, 20, 20), &v);
    selection->SetRaster(Document::ChannelPtr(new DataChannel(mask)));
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData());
    meta->rwGetSection("/NUVEL/Sub")->SetValue("Colour", QColor(1, 2, 3));
    meta->rwGetSection("/NUVEL")->SetValue("Numbers", QVariantList { 1, 2, 3 });
    // The same plane, selection and metadata are written under each codec, so these four documents
    // differ only in how the content is encoded.
    for (eCodecType codec : { ctRaw, ctZip, ctZipPred, ctLossy }) {
        const QByteArray doc = WriteBody(
            [&](NuvelFileStruct& f) {
                Entries e;
                e.emplace_back(TAG_COMPOSITE, f.WritePixelPlane(plane));
                e.emplace_back(TAG_SELECTION, f.WriteSelection(selection));
                e.emplace_back(TAG_META_INFO, f.WriteMetaData(meta, false));
                e.emplace_back(TAG_FONT, f.WriteFont(QFont(QStringLiteral("DejaVu Sans"), 12)));
                e.emplace_back(TAG_TEXT, f.WriteTextBlock(QStringLiteral("text of a layer")));
                return e;
            },
            codec);
        // The codec's number goes into the name to keep the four seeds from overwriting each other
        // on disk.
        seeds.emplace_back(QStringLiteral("seed-codec%1.nuvel").arg(int(codec)), doc);
    }

    // Artistic layers (with and without texture) and text layers (box and
    // point text with styles) under a group.
    {
        Document::ArtisticLayer::HolderPtr painted(new Document::ArtisticLayer::sDataHolder());
        Document::ArtisticLayer::sDataHolder& h = *painted.data();
        h.flags = Document::ArtisticLayer::TextureOn | Document::ArtisticLayer::BackgroundOn;
        h.backgroundOpacity = 0.7f;
        h.transition = -0.4f;
        h.textureRelief = 6.f;
        h.paintPlane = Document::PlanePtr(new PixelPlane(plane));
        DataChannel* height = new DataChannel(ISize(70, 66), ChannelType_float);
        const float up = 0.5f;
        height->fillRect(IRect(10, 10, 30, 30), &up);
        // The raw pointer is handed to the smart pointer here, after the fill, so nothing in this
        // function deletes it.
        h.paintHeight = Document::ChannelPtr(height);
        h.paintAux = Document::ChannelPtr(new DataChannel(ISize(70, 66), ChannelType_float));
        h.texture = SmartPtr<DataChannel>(new DataChannel(mask));
        Document::ArtisticLayer::HolderPtr bare(new Document::ArtisticLayer::sDataHolder());
        // The second holder gets no TextureOn flag and no planes, which gives the writer and
        // reader a layer whose optional parts are absent.
        bare.data()->flags = Document::ArtisticLayer::BackgroundOn;

        Document::TextLayer::HolderPtr boxed(new Document::TextLayer::sDataHolder());
        boxed.data()->boxWidth = 60;
        boxed.data()->boxHeight = 30;
        boxed.data()->SetDPI(DPoint(96.0, 96.0));
        QTextCursor cursor(boxed.data()->text);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("bold "), bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        italic.setFontPointSize(7);
        cursor.insertText(QStringLiteral("italic"), italic);
        Document::TextLayer::HolderPtr point(new Document::TextLayer::sDataHolder());
        point.data()->angle = 20.f;
        point.data()->antialias = false;
        point.data()->text->setPlainText(QStringLiteral("point"));

        PNuvelLayerStruct group;
        group->tag = TAG_LAYER_GROUP;
        group->id = 1;
        // Ids run on across both loops: the group has 1, painted 2, bare 3, boxed 4 and point 5.
        unsigned id = 2;
        for (const auto& holder : { painted, bare }) {
            PNuvelLayerStruct r;
            r->tag = TAG_ARTISTIC_LAYER;
            r->id = id++;
            r->artisticData = holder;
            group->children.push_back(r);
        }
        for (const auto& holder : { boxed, point }) {
            PNuvelLayerStruct r;
            r->tag = TAG_TEXT_LAYER;
            r->id = id++;
            r->textData = holder;
            group->children.push_back(r);
        }
        PNuvelLayerStruct root;
        root->tag = TAG_LAYER_GROUP;
        root->children = { group };
        seeds.emplace_back(QStringLiteral("seed-artistic-text.nuvel"), WriteBody([&](NuvelFileStruct& f) {
            // The two layers are written again as entries of their own, besides being inside the
            // tree. The indexes depend on the loops above: children[0] is the painted artistic
            // layer and children[2] the boxed text layer, so each must stay in step with its tag.
            return Entries { { TAG_LAYER_GROUP, f.WriteLayer(root) },
                { TAG_ARTISTIC_LAYER, f.WriteLayer(group->children[0]) },
                { TAG_TEXT_LAYER, f.WriteLayer(group->children[2]) } };
        }));
    }

    // A layer tree: a group with a mask and effects holding a raster layer
    // with mask, Blend If and effects, and an adjustment layer.
    Document::PlanePtr layerPlane(new PixelPlane(plane));
    PNuvelLayerStruct raster;
    raster->tag = TAG_RASTER_LAYER;
    raster->id = 2;
    raster->name = QStringLiteral("raster");
    raster->plane = layerPlane;
    // The negative x makes the signed case of the offset part of the seed.
    raster->offset = Document::IPoint(-3, 5);
    raster->mask = Document::ChannelPtr(new DataChannel(mask));
    raster->blendIf[1] = 40;
    raster->blendMode = Document::LayerCombiner::Multiply;
    raster->effects = { Document::shared_ptr<Document::LayerEffect>(new Document::Satin()),
        Document::shared_ptr<Document::LayerEffect>(new Document::ColorStroke()) };
    PNuvelLayerStruct adjust;
    adjust->tag = TAG_ADJUST_LAYER;
    adjust->id = 3;
    adjust->adjustment = Document::shared_ptr<Document::Adjustment>(new Document::Adjustment_Invert());
    PNuvelLayerStruct group;
    group->tag = TAG_LAYER_GROUP;
    group->id = 1;
    group->name = QStringLiteral("group");
    group->mask = Document::ChannelPtr(new DataChannel(mask));
    group->effects = { Document::shared_ptr<Document::LayerEffect>(new Document::Bevel()) };
    group->children = { raster, adjust };
    PNuvelLayerStruct root;
    root->tag = TAG_LAYER_GROUP;
    root->children = { group };
    seeds.emplace_back(QStringLiteral("seed-layers.nuvel"), WriteBody([&](NuvelFileStruct& f) {
        // The group's effect list is also stored as a separate entry, so it is reached both
        // through the layer and directly.
        return Entries { { TAG_LAYER_GROUP, f.WriteLayer(root) },
            { TAG_LAYER_EFFECTS, f.WriteLayerEffects(group->effects) } };
    }));
    return seeds;
}

// Runs both fuzz entry points over the same bytes. Only the result of runOnce is returned;
// whatever runWholeFile makes of the input does not reach the caller. The data pointer borrows
// from the array, which outlives both calls.
bool RunFuzzBody(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    NuvelFuzz::runWholeFile(data, size_t(bytes.size()));
    return NuvelFuzz::runOnce(data, size_t(bytes.size()));
}

} // namespace

TEST(NuvelFuzzReplay, WriterDocumentsReadWhole)
{
    // qgetenv gives an empty array when the variable is unset, and then the test only reads and
    // writes no files.
    const QByteArray target = qgetenv("NUVEL_WRITE_SEEDS");
    for (const auto& seed : SeedDocumentsForFuzz()) {
        EXPECT_TRUE(RunFuzzBody(seed.second)) << seed.first.toStdString();
        if (!target.isEmpty()) {
            QFile f(QDir(QString::fromLocal8Bit(target)).filePath(seed.first));
            // Opening a QFile does not create missing folders, so the target folder has to exist
            // already. A failure here ends the test, whereas a failed read above is recorded and
            // the loop goes on to write that seed too.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(seed.second);
        }
    }
}

TEST(NuvelFuzzReplay, EveryTruncationOfADocumentIsRefusedCleanly)
{
    const auto seeds = SeedDocumentsForFuzz();
    // Slot 2 is the ctZipPred document and the last slot is the layer tree.
    for (const QByteArray& doc : { seeds[2].second, seeds.back().second }) {
        // Lengths go 0, 7, 14 and so on, starting with empty input and stopping short of the full
        // size. The result is not checked, so a case passes as long as the reader returns.
        for (int n = 0; n < doc.size(); n += 7)
            RunFuzzBody(doc.left(n));
        // Single flipped bytes anywhere.
        for (int at = 8; at < doc.size(); at += 5) {
            QByteArray bad = doc;
            // XOR with a non-zero constant always alters the byte, for example 0x00 becomes 0x5A
            // and 0x5A becomes 0x00. Working on a fresh copy keeps it to one damaged byte per run.
            bad[at] = char(bad[at] ^ 0x5A);
            RunFuzzBody(bad);
        }
    }
}

TEST(NuvelFuzzReplay, CorpusAndRegressionInputsAreRead)
{
    int files = 0;
    // The paths are joined by literal concatenation, so both macros must expand to string
    // literals.
    for (const QString& folder : { QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/nuvel/fuzz/corpus"),
             QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/nuvel/fuzz/corpus-document"),
             QStringLiteral(CORVANTA_TEST_DATA) }) {
        const QDir dir(folder);
        // Subfolders are not entered, and a folder that does not exist simply yields an empty
        // list.
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            // The name filter applies to the test data folder alone; in the two corpus folders
            // each listed file is replayed.
            if (folder == QStringLiteral(CORVANTA_TEST_DATA) && !info.fileName().startsWith(QStringLiteral("crash-")))
                continue;
            QFile f(info.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            RunFuzzBody(f.readAll());
            ++files;
        }
    }
    // Without this the test would pass after reading nothing, for instance with a wrong path. The
    // count is shared, so one folder with a file is enough to satisfy it.
    EXPECT_GT(files, 0);
}
