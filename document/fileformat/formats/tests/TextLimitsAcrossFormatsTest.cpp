// Text layers at the sizes one reader takes, saved by every writer and
// reopened by every reader, through the format manager on files on disk:
// a PSD text sheared 10,000 times (written by psd-tools) opens as text and
// saves as .nuvel, PSD and PSB, each reopening as text; a steep text whose
// raster is longer than a PSD or PSB layer may be keeps its part on the
// canvas in those files (said before the save as layers kept in part) and
// reopens as the whole text, psd-tools reading every layer of the file; a
// text beyond the one pixel limit of text rasters is refused by every
// writer, by name, before anything is written.

#include "Tools.h"

#include "document/AdjustLayer.h"
#include "document/Adjustment.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/TextLayer.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "datastorage/PixelExchange.h"
#include "colorstorage/ProfileRegistry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using namespace FormatTests;

namespace {

using TextLimitsPoint = ::Nuvel::Detail::PointT<double>;

bool textLimitsPsdTools()
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import psd_tools")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

FileFormatManager* textLimitsManager()
{
    RegisterImageFormats();
    FileFormatManager* manager = new FileFormatManager(true, true, false, true, false);
    manager->SetSilentMode(true);
    manager->SetLoadingCapabilities(lcTextLayers);
    return manager;
}

bool textLimitsOpen(const QString& path, snapshots_t& out, QString* error, QStringList* warnings = nullptr)
{
    std::unique_ptr<FileFormatManager> manager(textLimitsManager());
    const bool ok = manager->LoadData(path, out, nullptr);
    *error = manager->LastErrorText();
    if (warnings)
        *warnings = manager->LastWarnings();
    return ok;
}

// Saves the document to path in the format its extension names; lost, when
// given, receives what the save said it keeps only in part.
bool textLimitsSave(const shared_ptr<DocumentData>& doc, const QString& path, QString* error,
                    LostFeaturesFlags* lost = nullptr)
{
    std::unique_ptr<FileFormatManager> manager(textLimitsManager());
    snapshots_t list;
    list.snapshots.push_back(SnapshotInfo{doc, QString()});
    const PixelPlane composite(doc->ChannelSet(), doc->ChannelType(), doc->Size(), doc->Profile());
    SaveOptionsPtr options = manager->GetNativeSaveOptions(path, list, composite);
    if (!options) {
        *error = manager->LastErrorText();
        return false;
    }
    if (lost)
        *lost = options->lostFeatures;
    const bool ok = manager->Save(options, nullptr);
    *error = manager->LastErrorText();
    return ok;
}

const TextLayer* textLimitsOnlyText(const snapshots_t& s)
{
    if (s.snapshots.size() != 1 || !s.snapshots[0].document)
        return nullptr;
    const auto& layers = s.snapshots[0].document->Root()->Children();
    return layers.size() == 1 ? qobject_cast<const TextLayer*>(layers[0].get()) : nullptr;
}

// "Oil on" in the bundled font at px points (pixels), point text, at 72 dots per
// inch, in a document of 160 x 90.
shared_ptr<DocumentData> textLimitsDoc(int px, double shearX, double shearY)
{
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder());
    TextLayer::sDataHolder& h = *holder.data();
    h.text->setDocumentMargin(0);
    h.text->setIndentWidth(40);
    h.SetDPI(TextLimitsPoint(72, 72));
    QTextCursor cursor(h.text);
    QTextCharFormat f;
    f.setFontFamily(h.text->defaultFont().family());
    // In points (at 72 dots per inch as many pixels): the PSD text data
    // hold a size in points.
    f.setFontPointSize(px);
    cursor.insertText(QStringLiteral("Oil on"), f);
    h.UpdateAntialias();
    h.shearX = shearX;
    h.shearY = shearY;
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc->SetChannelType(DataStorage::ChannelType_u8);
    doc->SetSize(ISize(160, 90));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    doc->SetProfile(DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB));
    shared_ptr<TextLayer> layer(new TextLayer());
    layer->SetName(QStringLiteral("Words"));
    layer->SetOffset(IPoint(-20, -30));
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
    layer->SetDataHolder(holder);
    TextLayer::sDataHolder& d = *layer->rwDataHolder().data();
    d.raster = PixelPlane(doc->ChannelSet(), doc->ChannelType(), ISize(0, 0), doc->Profile());
    if (d.RasterWithinLimit())
        d.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), doc->Size(), QAbstractTextDocumentLayout::PaintContext());
    shared_ptr<Layer> added = layer;
    EXPECT_NE(doc->internalAddLayer(added, 0, 0, imBefore), 0u);
    return doc;
}

bool textLimitsAnyCoverage(const PixelPlane& raster)
{
    const DataStorage::DataChannel* alpha = raster.channelReadOnly(DataStorage::chAlpha);
    if (!alpha || alpha->width() < 1)
        return false;
    // A row through the middle of the text's first glyphs (the raster is
    // sparse: reading it whole would cost its full size).
    for (int y = 0; y < std::min(alpha->height(), 4096); ++y) {
        std::vector<unsigned char> row(size_t(alpha->width()));
        getData(*alpha, IRect(0, y, alpha->width(), y + 1), row.data(), unsigned(row.size()));
        if (std::any_of(row.begin(), row.end(), [](unsigned char v) { return v != 0; }))
            return true;
    }
    return false;
}

// The text read back is the one saved: its shape, its text, its raster's
// size.
void textLimitsExpectSame(const TextLayer& saved, const TextLayer& read, bool exactShape)
{
    const TextLayer::sDataHolder& x = *saved.DataHolder();
    const TextLayer::sDataHolder& y = *read.DataHolder();
    if (getenv("TEXT_LIMITS_DEBUG"))
        printf("saved shear %g,%g angle %g scale %g,%g raster %dx%d html %s\nread shear %g,%g angle %g scale %g,%g raster %dx%d html %s\n",
               x.shearX, x.shearY, x.angle, x.scaleX, x.scaleY, x.raster.width(), x.raster.height(), x.text->toHtml().toUtf8().constData(),
               y.shearX, y.shearY, y.angle, y.scaleX, y.scaleY, y.raster.width(), y.raster.height(), y.text->toHtml().toUtf8().constData());
    if (exactShape) {
        EXPECT_EQ(y.shearX, x.shearX);
        EXPECT_EQ(y.shearY, x.shearY);
        EXPECT_EQ(y.raster.size(), x.raster.size());
    } else {
        EXPECT_NEAR(y.shearX, x.shearX, 1e-6 * std::max(1.0, std::abs(x.shearX)));
        EXPECT_NEAR(y.raster.width(), x.raster.width(), 64);
        EXPECT_NEAR(y.raster.height(), x.raster.height(), 64);
    }
    EXPECT_EQ(y.text->toPlainText(), x.text->toPlainText());
    EXPECT_TRUE(textLimitsAnyCoverage(y.raster));
}

const char* const kTextLimitsLeftOut = "a damaged channel was left out";
const char* const kTextLimitsRedrawn = "Text layers drawn again from their text";

} // namespace

// A PSD of psd-tools with "lean" at 27 points sheared 10,000 times: its
// raster is more than 300,000 wide, beyond the side the .nuvel reader bounded
// (300,000) and beyond a PSD and PSB layer's, within the pixels. It opens as
// text; saved as .nuvel, PSD and PSB it reopens as text each time, no
// channel left out.
TEST(TextLimitsAcrossFormats, APsdTextSheared10000TimesSavesInEveryFormatAndReopens)
{
    if (!textLimitsPsdTools())
        FAIL() << "psd-tools is missing (python3-psd-tools): run scripts/install-deps.sh";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString made = dir->filePath(QStringLiteral("sheared-10000.psd"));
    bool ok = false;
    const QByteArray printed = runTool(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral(CORVANTA_TEST_DATA "/psd-sheared-text-layer.py"), made,
                                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("10000"),
                                        QStringLiteral("1"), QStringLiteral("27"), QStringLiteral("0")},
                                       &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(printed.trimmed(), QByteArray("1 0 10000 1 4 20\n27 0"));
    snapshots_t first;
    QString error;
    QStringList warnings;
    ASSERT_TRUE(textLimitsOpen(made, first, &error, &warnings)) << error.toStdString();
    const TextLayer* text = textLimitsOnlyText(first);
    ASSERT_NE(text, nullptr);
    const TextLayer::sDataHolder::RasterExtent extent = text->DataHolder()->FirstRasterSize();
    EXPECT_GT(extent.width, 300000u);
    EXPECT_LE(extent.width * extent.height, TextLayer::MaxRasterPixels);
    for (const char* extension : {"nuvel", "psd", "psb"}) {
        SCOPED_TRACE(extension);
        const QString path = dir->filePath(QStringLiteral("again.%1").arg(QLatin1String(extension)));
        LostFeaturesFlags lost;
        ASSERT_TRUE(textLimitsSave(first.snapshots[0].document, path, &error, &lost)) << error.toStdString();
        // PSD and PSB keep the pixels on the canvas only when the layer is
        // longer than one of their layers: said before the save.
        const unsigned side = std::strcmp(extension, "psb") == 0   ? PsdLimits::maxPsbSide
                              : std::strcmp(extension, "psd") == 0 ? PsdLimits::maxPsdSide
                                                                   : ~0u;
        EXPECT_EQ(lost.testFlag(lfLayerContent), unsigned(text->OpacityBounds().width()) > side);
        snapshots_t back;
        ASSERT_TRUE(textLimitsOpen(path, back, &error, &warnings)) << error.toStdString();
        for (const QString& w : warnings)
            EXPECT_EQ(w.indexOf(QLatin1String(kTextLimitsLeftOut)), -1) << w.toStdString();
        const TextLayer* read = textLimitsOnlyText(back);
        ASSERT_NE(read, nullptr);
        textLimitsExpectSame(*text, *read, std::strcmp(extension, "nuvel") == 0);
    }
}

// Steep texts of our own whose rasters are longer than a PSD layer (30,000)
// and a PSB layer (300,000) may be: each saved as PSD and PSB reopens as
// its whole text without a channel left out, and psd-tools reads each file
// with its layer on the canvas.
TEST(TextLimitsAcrossFormats, ATextLongerThanALayerOfTheFileKeepsItsPartOnTheCanvas)
{
    if (!textLimitsPsdTools())
        FAIL() << "psd-tools is missing (python3-psd-tools): run scripts/install-deps.sh";
    const struct Row {
        const char* what;
        int px;
        double shearX, shearY;
        bool cut;
    } rows[] = {
        {"within a PSD layer: 120 pixels sheared 200 times", 120, 200, 0, false},
        {"beyond a PSD layer: sheared 500 times", 120, 500, 0, true},
        {"beyond a PSB layer: sheared 2500 times", 120, 2500, 0, true},
        {"beyond a PSB layer: 24 pixels sheared 11000 times", 24, 11000, 0, true},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Row& r : rows) {
        const shared_ptr<DocumentData> doc = textLimitsDoc(r.px, r.shearX, r.shearY);
        const TextLayer& saved = *qobject_cast<const TextLayer*>(doc->Root()->Children()[0].get());
        for (const char* extension : {"psd", "psb"}) {
            SCOPED_TRACE(testing::Message() << r.what << " in " << extension);
            const bool psb = std::strcmp(extension, "psb") == 0;
            const unsigned side = psb ? PsdLimits::maxPsbSide : PsdLimits::maxPsdSide;
            const bool longer = unsigned(std::max(saved.OpacityBounds().width(), saved.OpacityBounds().height())) > side;
            const QString path = dir->filePath(QStringLiteral("steep.%1").arg(QLatin1String(extension)));
            QString error;
            LostFeaturesFlags lost;
            ASSERT_TRUE(textLimitsSave(doc, path, &error, &lost)) << error.toStdString();
            EXPECT_EQ(lost.testFlag(lfLayerContent), longer);
            if (!psb) {
                EXPECT_EQ(longer, r.cut) << saved.OpacityBounds().width();
            }
            snapshots_t back;
            QStringList warnings;
            ASSERT_TRUE(textLimitsOpen(path, back, &error, &warnings)) << error.toStdString();
            // Our own file: nothing left out. A raster cut to the canvas is
            // compared where it is stored: sheared 500 times it draws there
            // as stored. (Steeper shears may draw again differing, cut or
            // whole: the shear read back from the file's transform is not
            // the saved double.)
            for (const QString& w : warnings) {
                EXPECT_EQ(w.indexOf(QLatin1String(kTextLimitsLeftOut)), -1) << w.toStdString();
                if (!psb && r.shearX == 500) {
                    EXPECT_EQ(w.indexOf(QLatin1String(kTextLimitsRedrawn)), -1) << w.toStdString();
                }
            }
            const TextLayer* read = textLimitsOnlyText(back);
            ASSERT_NE(read, nullptr);
            textLimitsExpectSame(saved, *read, false);
            // psd-tools: the layer's bounds as stored, within the file's
            // side.
            bool ok = false;
            const QByteArray box = runTool(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys\nfrom psd_tools import PSDImage\np = PSDImage.open(sys.argv[1])\n"
                                "l = list(p)[0]\nprint(l.kind, l.width, l.height)\n"),
                 path},
                &ok);
            ASSERT_TRUE(ok) << box.toStdString();
            const QList<QByteArray> fields = box.trimmed().split(' ');
            ASSERT_EQ(fields.size(), 3) << box.toStdString();
            EXPECT_EQ(fields[0], QByteArray("type"));
            EXPECT_LE(fields[1].toUInt(), side);
            EXPECT_LE(fields[2].toUInt(), side);
            if (longer) {
                // The part on the canvas: the canvas itself at most.
                EXPECT_LE(fields[1].toInt(), 160);
                EXPECT_LE(fields[2].toInt(), 90);
            }
        }
    }
}

// A text whose raster would pass the one pixel limit of text rasters (a
// document made by a caller, not by a transform) is refused by every writer,
// by name, and nothing is written; the text just within it saves.
TEST(TextLimitsAcrossFormats, ATextBeyondThePixelLimitIsRefusedByEveryWriter)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    // 120 pixels of "Oil on" are 348 wide: sheared s times down, the raster
    // is 384 wide and 348 s + 141 high, rounded to tiles.
    // Just beyond the limit, and far beyond it (a raster no channel holds).
    for (int shear : {2100, 100000, 2000000})
    for (const char* extension : {"nuvel", "psd", "psb"}) {
        SCOPED_TRACE(std::string(extension) + " sheared " + std::to_string(shear));
        const shared_ptr<DocumentData> beyond = textLimitsDoc(120, 0, shear);
        const TextLayer& text = *qobject_cast<const TextLayer*>(beyond->Root()->Children()[0].get());
        const unsigned long long pixels = text.DataHolder()->FirstRasterPixels();
        ASSERT_GT(pixels, TextLayer::MaxRasterPixels);
        const QString path = dir->filePath(QStringLiteral("beyond.%1").arg(QLatin1String(extension)));
        QString error;
        EXPECT_FALSE(textLimitsSave(beyond, path, &error));
        EXPECT_EQ(error, QStringLiteral("The text layer \"Words\" cannot be saved: its raster would hold %1 pixels, "
                                        "more than the 268435456 a file may hold")
                             .arg(pixels));
        EXPECT_FALSE(QFile::exists(path));
    }
    expectInEveryCatalogue({QStringLiteral("The text layer \"%1\" cannot be saved: its raster would hold %2 pixels, "
                                           "more than the %3 a file may hold")});
}

namespace {

// A document of one text layer and empty groups after it, each group two
// records (its divider and its folder): records in all (odd), or one more.
shared_ptr<DocumentData> psdLimitsRecords(unsigned records)
{
    shared_ptr<DocumentData> doc = textLimitsDoc(12, 0, 0);
    for (unsigned made = 1; made + 2 <= records; made += 2) {
        shared_ptr<LayerGroup> group(new LayerGroup());
        group->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
        shared_ptr<Layer> added = group;
        EXPECT_NE(doc->internalAddLayer(added, 0, 0, imBefore), 0u);
    }
    return doc;
}

} // namespace

// A PSD counts its layer records in a signed 16-bit word: 32,767 records
// save and reopen, two more (a group more) are refused by the writer
// before anything is written (the count wrapped).
TEST(PsdWriterLimits, LayerRecordsUpToTheCountWordSaveAndOneMoreIsRefused)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const unsigned count : {PsdLimits::maxLayerRecords, PsdLimits::maxLayerRecords + 2}) {
        SCOPED_TRACE(count);
        const shared_ptr<DocumentData> doc = psdLimitsRecords(count);
        const QString path = dir->filePath(QStringLiteral("records%1.psd").arg(count));
        QString error;
        const bool saved = textLimitsSave(doc, path, &error);
        if (count > PsdLimits::maxLayerRecords) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(error.toStdString(), "File too large: PSD layer records is 32769, the limit is 32767");
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ASSERT_TRUE(saved) << error.toStdString();
        snapshots_t back;
        ASSERT_TRUE(textLimitsOpen(path, back, &error)) << error.toStdString();
        ASSERT_EQ(back.snapshots.size(), 1u);
        EXPECT_EQ(back.snapshots[0].document->Root()->Children().size(), size_t(count / 2 + 1));
    }
}

// A raster layer and a mask longer than a PSD layer may be (40,000 across,
// PSB's 300,000 holds them): in PSD they keep their part on the canvas,
// said before the save, and reopen without a channel left out; in PSB they
// are kept whole.
TEST(PsdWriterLimits, ALayerOrMaskLongerThanAPsdLayerKeepsItsPartOnTheCanvas)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const bool mask : {false, true}) {
        for (const char* extension : {"psd", "psb"}) {
            SCOPED_TRACE(testing::Message() << (mask ? "mask" : "layer") << " in " << extension);
            shared_ptr<DocumentData> doc = textLimitsDoc(12, 0, 0);
            shared_ptr<RasterLayer> layer(new RasterLayer());
            const ISize size = mask ? ISize(8, 8) : ISize(40000, 2);
            PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true),
                                          DataStorage::ChannelType_u8, size, PixelPlane::ProfilePtr()));
            const unsigned char full = 255;
            plane.data()->channelWriteOnly(DataStorage::chAlpha)->fillRect(plane->rect(), &full);
            layer->SetPlane(plane);
            layer->SetName(QStringLiteral("Long"));
            layer->SetOffset(IPoint(-100, 3));
            layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
            if (mask) {
                ChannelPtr m(new DataStorage::DataChannel(ISize(40000, 2), DataStorage::ChannelType_u8));
                m.data()->fillRect(m->rect(), &full);
                layer->SetMask(m);
                layer->SetMaskOffset(IPoint(-100, 3));
            }
            shared_ptr<Layer> added = layer;
            ASSERT_NE(doc->internalAddLayer(added, 0, 0, imBefore), 0u);
            const bool psd = std::strcmp(extension, "psd") == 0;
            const QString path = dir->filePath(QStringLiteral("long.%1").arg(QLatin1String(extension)));
            QString error;
            LostFeaturesFlags lost;
            ASSERT_TRUE(textLimitsSave(doc, path, &error, &lost)) << error.toStdString();
            EXPECT_EQ(lost.testFlag(lfLayerContent), psd);
            snapshots_t back;
            QStringList warnings;
            ASSERT_TRUE(textLimitsOpen(path, back, &error, &warnings)) << error.toStdString();
            for (const QString& w : warnings)
                EXPECT_EQ(w.indexOf(QLatin1String(kTextLimitsLeftOut)), -1) << w.toStdString();
            ASSERT_EQ(back.snapshots.size(), 1u);
            const auto& layers = back.snapshots[0].document->Root()->Children();
            ASSERT_EQ(layers.size(), 2u);
            const Layer& read = layers[0]->Name() == QStringLiteral("Long") ? *layers[0] : *layers[1];
            ASSERT_EQ(read.Name(), QStringLiteral("Long"));
            if (mask) {
                ASSERT_TRUE(read.Mask());
                EXPECT_EQ(read.Mask()->width(), psd ? 160 : 40000);
            } else {
                const RasterLayer* raster = qobject_cast<const RasterLayer*>(&read);
                ASSERT_NE(raster, nullptr);
                ASSERT_TRUE(raster->Plane());
                EXPECT_EQ(raster->Plane()->width(), psd ? 160 : 40000);
            }
        }
    }
}
