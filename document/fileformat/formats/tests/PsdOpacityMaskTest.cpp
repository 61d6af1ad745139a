// Our PSD saves read by psd-tools and by our reader: the opacity byte of
// layers and groups at each rounding bound, and masks whose white part lies
// off the canvas (at its edge, one pixel on, two million pixels off). And
// psd-tools' and ImageMagick's files whose layer and mask section length is
// one byte off. Without psd-tools (python3-psd-tools) these tests fail.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QBuffer>
#include <QFile>

#include <cmath>
#include <memory>

using namespace FormatTests;

namespace {

const ISize kOpacityDoc(6, 4);

shared_ptr<RasterLayer> opaqueLayer(const QString& name, const ISize& size, unsigned char r, unsigned char g,
                                    unsigned char b, float opacity)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true),
                                  DataStorage::ChannelType_u8, size, ProfilePtr()));
    const unsigned char values[4] = {r, g, b, 255};
    const DataStorage::Channel order[4] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                           DataStorage::chAlpha};
    for (int c = 0; c < 4; ++c)
        plane.data()->channelWriteOnly(order[c])->fillRect(IRect(size), &values[c]);
    shared_ptr<RasterLayer> layer(new RasterLayer);
    layer->SetName(name);
    layer->SetPlane(plane);
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner->SetOpacityCoeff(opacity);
    layer->SetCombiner(combiner);
    return layer;
}

unsigned addMaskedLayer(DocumentData& doc, shared_ptr<Layer> layer, unsigned parent = 0)
{
    if (!layer->Combiner())
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    if (layer->BlendChannels().count() == 0)
        layer->SetBlendChannels(doc.ChannelSet());
    return doc.internalAddLayer(layer, parent, 0, imBefore);
}

shared_ptr<DocumentData> rgbDocument(const ISize& size)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc->SetChannelType(DataStorage::ChannelType_u8);
    doc->SetSize(size);
    return doc;
}

bool savePsd(const shared_ptr<DocumentData>& doc, const PixelPlane& merged, const QString& path, QString* error)
{
    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});
    FileFormatPSD format;
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    format.CollectFeatures(snapshots, merged, caps, lost);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, merged.colorChannelType(),
                                                            merged.size(), caps, lost);
    options->usedFeatures = BaseCapsFlags(bcAlpha | bcLayers);
    format.FinalizeSaveOptions(options, snapshots, merged);
    format.ConvertDataToCaps(options);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        *error = "cannot write " + path;
        return false;
    }
    options->device = &file;
    const bool ok = format.Save(options, nullptr);
    *error = format.ErrorText();
    return ok;
}

shared_ptr<DocumentData> openPsd(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = "cannot open " + path;
        return nullptr;
    }
    QByteArray bytes = f.readAll();
    QBuffer buffer(&bytes);
    snapshots_t snapshots;
    FileFormatPSD format;
    if (!format.LoadData(&buffer, snapshots, nullptr) || snapshots.snapshots.empty()) {
        *error = format.ErrorText();
        return nullptr;
    }
    return snapshots.snapshots.front().document;
}

PixelPlane whitePlane(const ISize& size)
{
    PixelPlane plane(ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u8, size,
                     ProfilePtr());
    const unsigned char full = 255;
    for (DataStorage::Channel c :
         {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha})
        plane.channelWriteOnly(c)->fillRect(IRect(size), &full);
    return plane;
}

struct OpacityRow {
    const char* name;
    float opacity;
    int byte; // the record's opacity, as psd-tools reads it
};

// Each bound of the rounding: the half step itself (0.5, exact in a float)
// and a hundredth of a step below and above the halves next to 0, 127.5,
// 249.5 and 254.5, the ends and beyond them.
const OpacityRow kOpacityRows[] = {
    {"below 0", -0.25f, 0},
    {"0", 0.0f, 0},
    {"0.49 of a step", 0.49f / 255, 0},
    {"0.51 of a step", 0.51f / 255, 1},
    {"127.49 steps", 127.49f / 255, 127},
    {"one half", 0.5f, 128},
    {"127.51 steps", 127.51f / 255, 128},
    {"200 steps", 200.0f / 255, 200},
    {"249.49 steps", 249.49f / 255, 249},
    {"0.98", 0.98f, 250},
    {"249.51 steps", 249.51f / 255, 250},
    {"254.49 steps", 254.49f / 255, 254},
    {"254.51 steps", 254.51f / 255, 255},
    {"1", 1.0f, 255},
    {"above 1", 1.5f, 255},
};

} // namespace

// Every row a layer of its own and a group holding one layer: the record's
// opacity byte as psd-tools reads it, and our reader's opacity after the
// round trip.
TEST(PsdOpacityMask, OpacityIsTheNearestStepAsPsdToolsReadsIt)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    shared_ptr<DocumentData> doc = rgbDocument(kOpacityDoc);
    for (const OpacityRow& row : kOpacityRows) {
        addMaskedLayer(*doc, opaqueLayer(QStringLiteral("layer %1").arg(row.name), ISize(2, 2), 200, 10, 10, row.opacity));
        shared_ptr<Layer> group(new LayerGroup);
        group->SetName(QStringLiteral("group %1").arg(row.name));
        shared_ptr<LayerCombiner> combiner(new LayerCombiner);
        combiner->SetOpacityCoeff(row.opacity);
        group->SetCombiner(combiner);
        const unsigned id = addMaskedLayer(*doc, group);
        addMaskedLayer(*doc, opaqueLayer(QStringLiteral("in %1").arg(row.name), ISize(2, 2), 10, 200, 10, 1.0f), id);
    }
    const QString path = dir->path() + "/opacity.psd";
    QString error;
    ASSERT_TRUE(savePsd(doc, whitePlane(kOpacityDoc), path, &error)) << error.toStdString();

    bool ok = false;
    const QByteArray listed = runTool(
        kPythonInterop,
        {"-c", "import sys\nfrom psd_tools import PSDImage\n"
               "for l in PSDImage.open(sys.argv[1]).descendants():\n    print('%s|%d' % (l.name, l.opacity))\n",
         path},
        &ok);
    ASSERT_TRUE(ok);
    QMap<QString, int> theirs;
    for (const QByteArray& line : listed.split('\n'))
        if (line.contains('|'))
            theirs[QString::fromUtf8(line.left(line.lastIndexOf('|')))] = line.mid(line.lastIndexOf('|') + 1).toInt();

    const shared_ptr<DocumentData> reopened = openPsd(path, &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    QMap<QString, float> ours;
    std::function<void(const LayerGroup&)> walk = [&](const LayerGroup& group) {
        for (const auto& child : group.Children()) {
            ours[child->Name()] = child->Combiner() ? child->Combiner()->OpacityCoeff() : -1.0f;
            if (const auto* inner = dynamic_cast<const LayerGroup*>(child.get()))
                walk(*inner);
        }
    };
    walk(*reopened->Root());

    for (const OpacityRow& row : kOpacityRows) {
        for (const char* kind : {"layer", "group"}) {
            const QString name = QStringLiteral("%1 %2").arg(QLatin1String(kind), QLatin1String(row.name));
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(theirs.contains(name)) << listed.toStdString();
            EXPECT_EQ(theirs[name], row.byte);
            ASSERT_TRUE(ours.contains(name));
            EXPECT_FLOAT_EQ(ours[name], float(row.byte) / 255.0f);
        }
    }
}

// A layer over the whole canvas with a white mask of 10 x 12 samples beside
// the canvas (its edge at the canvas's edge), one column on it, and two
// million pixels off: after our save, psd-tools's composite of the layers
// and our reopened mask on the canvas show the layer only where the white
// part lies on the canvas.
TEST(PsdOpacityMask, AMaskOffTheCanvasHidesItsLayerAfterTheRoundTrip)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    const ISize size(16, 12);
    struct Case {
        const char* name;
        IPoint maskOffset;
        int shownColumn; // the canvas column the layer shows at, -1 none
    };
    const Case cases[] = {
        {"beside the right edge", IPoint(16, 0), -1},
        {"one column on", IPoint(15, 0), 15},
        {"two million pixels off", IPoint(2000000, 0), -1},
        {"two million pixels off to the left", IPoint(-2000000, 0), -1},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<DocumentData> doc = rgbDocument(size);
        addMaskedLayer(*doc, opaqueLayer("white", size, 255, 255, 255, 1.0f));
        shared_ptr<RasterLayer> red = opaqueLayer("red", size, 255, 0, 0, 1.0f);
        ChannelPtr mask(new DataChannel(ISize(10, 12), DataStorage::ChannelType_u8));
        const unsigned char full = 255;
        mask.data()->fillRect(mask->rect(), &full);
        red->SetMask(mask);
        red->SetMaskOffset(c.maskOffset);
        ChannelSet blend = doc->ChannelSet();
        blend.add(DataStorage::chMask);
        red->SetBlendChannels(blend);
        addMaskedLayer(*doc, red);
        const QString path = dir->path() + "/mask.psd";
        QString error;
        ASSERT_TRUE(savePsd(doc, whitePlane(size), path, &error)) << error.toStdString();

        // psd-tools composes the layers (not the merged image): its red
        // minus its green per column of row 5, 255 where the layer shows.
        bool ok = false;
        const QByteArray columns = runTool(
            kPythonInterop,
            {"-c", "import sys\nimport numpy as np\nfrom psd_tools import PSDImage\n"
                   "psd = PSDImage.open(sys.argv[1])\n"
                   "a = np.asarray(psd.composite(force=True).convert('RGB')).astype(int)\n"
                   "print(' '.join(str(a[5, x, 0] - a[5, x, 1]) for x in range(a.shape[1])))\n",
             path},
            &ok);
        ASSERT_TRUE(ok);
        const QList<QByteArray> values = columns.trimmed().split(' ');
        ASSERT_EQ(values.size(), size.width) << columns.toStdString();
        for (int x = 0; x < size.width; ++x)
            EXPECT_EQ(values[x].toInt(), x == c.shownColumn ? 255 : 0) << "psd-tools, column " << x;

        const shared_ptr<DocumentData> reopened = openPsd(path, &error);
        ASSERT_TRUE(reopened) << error.toStdString();
        ASSERT_EQ(reopened->Root()->Children().size(), 2u);
        const Layer& layer = *reopened->Root()->Children().front();
        ASSERT_EQ(layer.Name(), QStringLiteral("red"));
        ASSERT_TRUE(layer.Mask());
        EXPECT_TRUE(layer.BlendChannels().has(DataStorage::chMask));
        // the mask on the canvas, 0 outside its samples
        for (int x = 0; x < size.width; ++x) {
            const IPoint at(x - layer.MaskOffset().x, 5 - layer.MaskOffset().y);
            unsigned char v = 0;
            if (layer.Mask()->rect().contains(at))
                getData(*layer.Mask(), IRect(at.x, at.y, at.x + 1, at.y + 1), &v, 1);
            EXPECT_EQ(int(v), x == c.shownColumn ? 255 : 0) << "our mask, column " << x;
        }
    }
}

namespace {

struct SectionLoad {
    bool ok = false;
    QString error;
    QStringList warnings;
    std::vector<std::uint8_t> merged;
    int layers = -1;
};

SectionLoad loadSection(QByteArray bytes, bool layered, bool psb)
{
    SectionLoad r;
    QBuffer buffer(&bytes);
    FileFormatPSD psd;
    FileFormatPSB big;
    FileFormatBase& format = psb ? static_cast<FileFormatBase&>(big) : psd;
    if (layered) {
        snapshots_t snapshots;
        r.ok = format.LoadData(&buffer, snapshots, nullptr) && !snapshots.snapshots.empty();
        if (r.ok)
            r.layers = int(snapshots.snapshots.front().document->Root()->Children().size());
    } else {
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        r.ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        if (r.ok)
            r.merged = samples(plane, colourOrderInterop(plane.channelSet(DataStorage::cfColor).colorSpace()),
                               sampleBytesInterop(plane.colorChannelType()));
    }
    r.error = format.ErrorText();
    r.warnings = format.LoadWarnings();
    return r;
}

} // namespace

// Every file of make-psd-cases.py (psd-tools' records and ImageMagick's
// files) with the length of its layer and mask section as written, one byte
// less and one byte more: psd-tools says the section is broken (one less:
// "LayerAndMaskInformation is broken: current fp=..., expected=...") or
// refuses the file (one more); we say so and read the section by its
// contents, to the same merged image and layers as the file as written.
TEST(PsdOpacityMask, ASectionLengthOneByteOffIsSaidAndReadByItsContents)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    bool ok = false;
    runTool(kPythonInterop, {QStringLiteral(CORVANTA_TEST_DATA "/make-psd-cases.py"), dir->path()}, &ok);
    ASSERT_TRUE(ok);
    int cases = 0, said1 = 0;
    QStringList unsaid;
    const QString said = QStringLiteral("The layer and mask section gives its length as");
    for (const PsdCase& c : psdCasesIn(dir->path())) {
        ++cases;
        const QString path = dir->path() + "/" + c.file;
        const bool psb = c.file.endsWith(QLatin1String(".psb"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        // the section's length field: after the header (26), the colour
        // mode data and the image resources, each with its 4-byte length
        auto be = [&](int at, int n) {
            std::uint64_t v = 0;
            for (int i = 0; i < n; ++i)
                v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        int at = 26;
        at += 4 + int(be(at, 4));
        at += 4 + int(be(at, 4));
        const int width = psb ? 8 : 4;
        const std::uint64_t length = be(at, width);
        const SectionLoad plain = loadSection(bytes, false, psb), layered = loadSection(bytes, true, psb);
        ASSERT_TRUE(plain.ok && layered.ok) << c.name.toStdString();
        for (int delta : {-1, 0, 1}) {
            SCOPED_TRACE(c.name.toStdString() + " " + std::to_string(delta));
            if (length == 0 && delta < 0)
                continue;
            QByteArray edited = bytes;
            const std::uint64_t v = length + std::uint64_t(std::int64_t(delta));
            for (int i = 0; i < width; ++i)
                edited[at + i] = char((v >> (8 * (width - 1 - i))) & 0xFF);
            const SectionLoad p = loadSection(edited, false, psb), l = loadSection(edited, true, psb);
            // psd-tools' word on the same file
            const QString copy = dir->path() + "/edited" + (psb ? ".psb" : ".psd");
            QFile out(copy);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(edited);
            out.close();
            QProcess py;
            py.start(QString::fromLatin1(kPythonInterop),
                     {"-c", "import sys, logging\nlogging.basicConfig(level=logging.WARNING)\n"
                            "from psd_tools import PSDImage\nPSDImage.open(sys.argv[1]).topil()\n",
                      copy});
            ASSERT_TRUE(py.waitForFinished(60000));
            const bool theySay = py.exitCode() != 0 || !py.readAllStandardError().trimmed().isEmpty();
            // Where psd-tools says the section is broken we say it, and read
            // the file as written; where it says nothing (the length as
            // written) neither do we.
            EXPECT_EQ(p.warnings.join('\n').contains(said), theySay) << p.warnings.join('\n').toStdString();
            EXPECT_EQ(l.warnings.join('\n').contains(said), theySay) << l.warnings.join('\n').toStdString();
            if (delta == 0)
                EXPECT_FALSE(theySay) << "psd-tools, the file as written";
            else if (theySay)
                ++said1;
            else
                unsaid << c.name + QStringLiteral(" %1").arg(delta);
            if (delta == 0 || theySay) {
                ASSERT_TRUE(p.ok) << p.error.toStdString();
                ASSERT_TRUE(l.ok) << l.error.toStdString();
                EXPECT_EQ(p.merged, plain.merged);
                EXPECT_EQ(l.layers, layered.layers);
            }
        }
    }
    EXPECT_GE(cases, 20);
    // every file one byte less and one byte more
    EXPECT_EQ(said1, 2 * cases);
    EXPECT_EQ(unsaid, QStringList());
}
