// PSD and PSB files against psd-tools, ImageMagick and exiftool: files that
// psd-tools and ImageMagick wrote, read by our reader, and files our writer
// wrote, read by them. psd-tools decodes each file and tests/data/psd-compare.py
// compares its reading with a description of our document (merged image,
// layers bottom-most first with blend key, opacity, visibility, pixels and
// mask). Without psd-tools (python3-psd-tools) these tests fail.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <functional>
#include <memory>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// The outcome of reading one file along both paths: doc holds the layered document and merged the
// flat image stored beside it. ok is set last, after both reads succeeded, so doc can be filled
// while ok is still false because the second read failed.
struct LoadedInterop {
    bool ok = false;
    QString error;
    shared_ptr<DocumentData> doc;
    PixelPlane merged;
    shared_ptr<MetaData> metadata;
    ProfilePtr profile;
};

LoadedInterop loadInterop(const QString& path)
{
    LoadedInterop r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = "cannot open " + path;
        return r;
    }
    // The file is read once and both loads work on this array, so their results describe the same
    // bytes. It has to outlive both buffers, which point to it and do not copy it.
    QByteArray bytes = f.readAll();
    FileFormatPSD format;
    {
        QBuffer buffer(&bytes);
        snapshots_t snapshots;
        if (!format.LoadData(&buffer, snapshots, nullptr)) {
            r.error = format.ErrorText();
            return r;
        }
        // Only the first snapshot is used. The shared pointer keeps the document alive after the
        // snapshots go out of scope at the end of this block.
        r.doc = snapshots.snapshots.front().document;
    }
    // A new buffer starts at position 0, whatever state the first load left its own in.
    QBuffer buffer(&bytes);
    r.metadata.reset(new MetaData);
    if (!format.LoadPlane(&buffer, r.merged, r.profile, r.metadata, nullptr, nullptr)) {
        r.error = format.ErrorText();
        return r;
    }
    r.ok = true;
    return r;
}

// Layers of the tree under the group, groups included.
int layerCountInterop(const LayerGroup& group)
{
    // The group passed in is not counted itself. For the tree built by documentInterop the result
    // is 5: Bg, Top and Folder at the top level, then Inner and Off from the recursive call.
    int n = 0;
    for (const auto& child : group.Children()) {
        ++n;
        if (const auto* inner = dynamic_cast<const LayerGroup*>(child.get()))
            n += layerCountInterop(*inner);
    }
    return n;
}

} // namespace

// The script writes the sample files, our reader loads them, and writeDescription puts our reading
// beside each file. The comparison with psd-tools then runs once for all of them.
TEST(PsdInterop, FilesOfPsdToolsAndImageMagickReadAsPsdToolsReadsThem)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    // Unlike the check for psd-tools above, this one adds no failure of its own here; the test
    // just ends.
    if (!toolsPresent({kConvert}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    bool ok = false;
    runTool(kPythonInterop, {QStringLiteral(CORVANTA_TEST_DATA "/make-psd-cases.py"), dir->path()}, &ok);
    ASSERT_TRUE(ok);
    const std::vector<PsdCase> cases = psdCasesIn(dir->path());
    // Guards against an empty pass: if the script wrote few files or none, the loop below would
    // have nothing to fail on.
    ASSERT_GE(cases.size(), 20u);
    QStringList names;
    for (const PsdCase& c : cases) {
        const QString& name = c.name;
        const QString& file = c.file;
        SCOPED_TRACE(name.toStdString());
        const LoadedInterop loaded = loadInterop(dir->path() + "/" + file);
        // A file that does not load is recorded and skipped, so the remaining files are still
        // compared. Its name is not added, because it has no description to compare.
        EXPECT_TRUE(loaded.ok) << loaded.error.toStdString();
        if (!loaded.ok)
            continue;
        ASSERT_TRUE(writeDescription(dir->path(), name, file, loaded.merged, loaded.doc.get()));
        names << name;
    }
    // Each returned line is one difference, so an empty list means full agreement.
    for (const QString& line : compareWithPsdTools(dir->path(), names))
        ADD_FAILURE() << line.toStdString();
}

// Files GIMP 2.10's PSD export wrote (tests/data/gimp, remade on purpose
// with make-gimp-psd.sh there): what GIMP writes beyond the other writers
// is group records with pixels, 16-bit RLE records in the layer info,
// layers and masks past the canvas edges, masks with default colour 0 and
// switched off, and indexed files without records.
TEST(PsdInterop, FilesOfGimpReadAsPsdToolsReadsThem)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    // The expected values are written out here because agreement with psd-tools alone would not
    // show that the document has the right colour space, sample type and number of layers.
    struct GimpCase {
        const char* name;
        ColorSpace colours;
        int type;
        int layers; // in our tree, groups included
    };
    // The indexed file is expected as RGB with one layer: its palette is resolved on reading, and
    // a file without layer records still yields a layer.
    const GimpCase cases[] = {
        {"gimp-rgb8", DataStorage::csRGB, DataStorage::ChannelType_u8, 10},
        {"gimp-rgb16", DataStorage::csRGB, DataStorage::ChannelType_u16, 10},
        {"gimp-rgb8-modes", DataStorage::csRGB, DataStorage::ChannelType_u8, 37},
        {"gimp-grey8", DataStorage::csGray, DataStorage::ChannelType_u8, 3},
        {"gimp-grey16", DataStorage::csGray, DataStorage::ChannelType_u16, 3},
        {"gimp-indexed8", DataStorage::csRGB, DataStorage::ChannelType_u8, 1},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QStringList names;
    for (const GimpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromLatin1(c.name) + ".psd";
        const QString path = QStringLiteral(CORVANTA_TEST_DATA "/gimp/") + file;
        const LoadedInterop loaded = loadInterop(path);
        // An assertion inside the loop ends the whole test, so one unreadable file also prevents
        // the comparison of those before it.
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(c.colours, loaded.doc->ChannelSet().colorSpace());
        EXPECT_EQ(c.type, int(loaded.doc->ChannelType()));
        EXPECT_EQ(c.layers, layerCountInterop(*loaded.doc->Root()));
        // The comparison looks in the work directory, so the file must lie there next to its
        // description. QFile::copy does not overwrite, which is why the case names have to differ.
        ASSERT_TRUE(QFile::copy(path, dir->path() + "/" + file));
        ASSERT_TRUE(writeDescription(dir->path(), c.name, file, loaded.merged, loaded.doc.get()));
        names << c.name;
    }
    for (const QString& line : compareWithPsdTools(dir->path(), names))
        ADD_FAILURE() << line.toStdString();
}

namespace {

// A sample of the type from a value 0..255 (16-bit samples get low bits of
// their own so that a byte swap or a cut to 8 bits shows).
void putSampleInterop(DataChannel& channel, int type, int x, int y, unsigned v)
{
    // Values wrap instead of being clamped, so the pattern formulas may run past 255: x = 10, y =
    // 8, c = 3 in the background gives 374, stored as 118.
    v &= 255;
    if (type == DataStorage::ChannelType_u16) {
        // v * 257 repeats the byte in both halves, and the XOR then changes at most the low six
        // bits. For v = 16 at x = 1, y = 2: 0x1010 ^ 0x0D = 0x101D. The high byte stays v, while
        // the differing low byte exposes a swap.
        const unsigned short s = static_cast<unsigned short>(v * 257 ^ ((x * 7 + y * 3) & 0x3f));
        channel.fillRect(IRect(x, y, x + 1, y + 1), &s);
    } else if (type == DataStorage::ChannelType_float) {
        // Scaled so that 255 becomes 1.0, the full value of a float channel.
        const float s = float(v) / 255.0f;
        channel.fillRect(IRect(x, y, x + 1, y + 1), &s);
    } else {
        // Any other type lands here and is written as one byte. fillRect gets a bare pointer to
        // the sample, so the type passed in must be the channel's own.
        const unsigned char s = static_cast<unsigned char>(v);
        channel.fillRect(IRect(x, y, x + 1, y + 1), &s);
    }
}

// A plane of the colour space with alpha from value(x, y, channel index),
// alpha being index 99.
PlanePtr planeInterop(ColorSpace cs, int type, ISize size, std::function<unsigned(int, int, int)> value)
{
    // The plane gets an alpha channel and an empty profile pointer. The channel set and the order
    // list below must name the same channels, because each channel pointer is used without a
    // check.
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(cs, true), type, size, ProfilePtr()));
    std::vector<Channel> order = colourOrderInterop(cs);
    // Alpha is appended last, and the loop relies on that: the last index is passed to value() as
    // 99, so a pattern can tell alpha from colour whether the space has one, three or four colour
    // channels.
    order.push_back(DataStorage::chAlpha);
    for (int c = 0; c < int(order.size()); ++c) {
        DataChannel* channel = plane.data()->channelWriteOnly(order[std::size_t(c)]);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                putSampleInterop(*channel, type, x, y, value(x, y, c == int(order.size()) - 1 ? 99 : c));
    }
    return plane;
}

// Fills in only what the layer lacks, so a combiner set by rasterInterop survives and a bare group
// gets a default one. The returned id is what a later call passes as parent to put a layer inside
// that group.
unsigned addLayerInterop(DocumentData& doc, shared_ptr<Layer> layer, unsigned parent = 0)
{
    if (!layer->Combiner())
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    // The fallback is the document's channel set, so SetChannelSet has to be called on the
    // document before layers are added.
    if (layer->BlendChannels().count() == 0)
        layer->SetBlendChannels(doc.ChannelSet());
    return doc.internalAddLayer(layer, parent, 0, imBefore);
}

shared_ptr<RasterLayer> rasterInterop(const QString& name, const PlanePtr& plane, IPoint offset,
                                      LayerCombiner::eMode mode, float opacity)
{
    shared_ptr<RasterLayer> layer(new RasterLayer);
    layer->SetName(name);
    layer->SetPlane(plane);
    layer->SetOffset(offset);
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner->SetMode(mode);
    // The callers give opacity as a fraction of 255, such as 200 / 255, so that it corresponds to
    // a whole byte value in the file.
    combiner->SetOpacityCoeff(opacity);
    layer->SetCombiner(combiner);
    return layer;
}

// merged is a pattern of its own and not the composite of the layers, so a reader or writer that
// confuses the two shows up in the comparison.
struct WrittenInterop {
    snapshots_t snapshots;
    PlanePtr merged;
};

// Bottom to top: Bg, Top (multiply, opacity 200 of 255, moved), a screen
// group "Folder" (opacity 180) holding "Inner" (masked, difference) and a
// hidden "Off". Alpha is never 0, so that every layer is written whole.
WrittenInterop documentInterop(ColorSpace cs, int type)
{
    WrittenInterop out;
    const ISize size(11, 9);
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(cs, true));
    doc->SetChannelType(type);
    doc->SetSize(size);
    addLayerInterop(*doc, rasterInterop("Bg", planeInterop(cs, type, size, [](int x, int y, int c) {
                                            return c == 99 ? 255u : unsigned(x * 20 + y * 3 + c * 50);
                                        }),
                                        IPoint(0, 0), LayerCombiner::Normal, 1.0f));
    // Alpha runs from 40 to 243 over the 5 x 4 pixels (40 + 50 * 4 + 3), so it varies without
    // reaching 0 or wrapping round to it.
    addLayerInterop(*doc, rasterInterop("Top", planeInterop(cs, type, ISize(5, 4), [](int x, int y, int c) {
                                             return c == 99 ? unsigned(40 + 50 * x + y)
                                                            : unsigned(200 - 30 * x - y * 7 + c);
                                         }),
                                         IPoint(3, 2), LayerCombiner::Multiply, 200.0f / 255.0f));
    // The group goes in first, because its children need its id as their parent. Its name and
    // combiner are set afterwards through the document's own pointer, replacing the default
    // combiner that addLayerInterop gave it.
    const unsigned group = addLayerInterop(*doc, shared_ptr<Layer>(new LayerGroup));
    Layer* folder = doc->GetLayer(group).get();
    folder->SetName("Folder");
    shared_ptr<LayerCombiner> screen(new LayerCombiner);
    screen->SetMode(LayerCombiner::Screen);
    screen->SetOpacityCoeff(180.0f / 255.0f);
    folder->SetCombiner(screen);
    auto inner = rasterInterop("Inner", planeInterop(cs, type, ISize(4, 3), [](int x, int y, int c) {
                                   return c == 99 ? 255u : unsigned(x * 40 + y + c * 9 + 1);
                               }),
                               IPoint(1, 1), LayerCombiner::Difference, 1.0f);
    // The mask has the size of the document, not of the layer, and its coordinates are the
    // document's. The written part covers x 2 to 7 and y 3 to 5, while Inner covers x 1 to 4 and y
    // 1 to 3, so the two overlap only in part and a wrong mask offset shows.
    ChannelPtr mask(new DataChannel(size, type));
    for (int y = 3; y < 6; ++y)
        for (int x = 2; x < 8; ++x)
            putSampleInterop(*mask.data(), type, x, y, unsigned(30 * x + 11 * y));
    inner->SetMask(mask);
    addLayerInterop(*doc, inner, group);
    auto off = rasterInterop("Off", planeInterop(cs, type, ISize(2, 2), [](int x, int y, int c) {
                                 return c == 99 ? 255u : unsigned(90 + x + y + c);
                             }),
                             IPoint(8, 6), LayerCombiner::Screen, 77.0f / 255.0f);
    // A hidden layer must still be written: its name is expected in ImageMagick's list of frames.
    off->SetCommonVisible(false);
    addLayerInterop(*doc, off, group);
    // Alpha is 255 throughout, so the colour samples can be compared directly with ImageMagick's
    // plain RGB output.
    out.merged = planeInterop(cs, type, size, [](int x, int y, int c) {
        return c == 99 ? 255u : unsigned(x * 25 + y * 11 + c * 30);
    });
    out.snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});
    return out;
}

// Goes through the steps of a save in order: collect what the document contains, create options
// from that, choose the features, finalise and convert, then write. The error text is copied out
// on success too, so the return value is what tells whether the save worked.
bool saveInterop(const FileFormatPSD& format, const WrittenInterop& doc, const QString& path, BaseCapsFlags used,
                 QString* error)
{
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    const PixelPlane& plane = *doc.merged;
    // Fills caps and lost, which the creation of the options below takes as input.
    format.CollectFeatures(doc.snapshots, plane, caps, lost);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(plane.channelSet(DataStorage::cfColor).colorSpace(),
                                                            plane.colorChannelType(), plane.size(), caps, lost);
    // Set before FinalizeSaveOptions and ConvertDataToCaps, so that both work with the caller's
    // choice of features and not with the one the options were created with.
    options->usedFeatures = used;
    format.FinalizeSaveOptions(options, doc.snapshots, plane);
    format.ConvertDataToCaps(options);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        *error = "cannot write " + path;
        return false;
    }
    // The options hold a plain pointer to a local file, so they must not be used for saving again
    // after this function returns.
    options->device = &file;
    const bool ok = format.Save(options, nullptr);
    *error = format.ErrorText();
    return ok;
}

// psb selects the writer as well as the file extension; the other fields decide what
// documentInterop builds.
struct WriteCaseInterop {
    const char* name;
    ColorSpace cs;
    int type;
    bool psb;
};

} // namespace

// Every written file goes to several independent readers: ImageMagick for frames and pixels,
// exiftool for the resources, and psd-tools at the end for the whole document.
TEST(PsdInterop, WrittenFilesReadInPsdToolsImageMagickAndExiftool)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    if (!toolsPresent({kConvert, kExiftool}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const WriteCaseInterop cases[] = {
        {"rgb8", DataStorage::csRGB, DataStorage::ChannelType_u8, false},
        {"rgb16", DataStorage::csRGB, DataStorage::ChannelType_u16, false},
        {"rgb32", DataStorage::csRGB, DataStorage::ChannelType_float, false},
        {"grey8", DataStorage::csGray, DataStorage::ChannelType_u8, false},
        {"grey16", DataStorage::csGray, DataStorage::ChannelType_u16, false},
        {"grey32", DataStorage::csGray, DataStorage::ChannelType_float, false},
        {"cmyk8", DataStorage::csCMYK, DataStorage::ChannelType_u8, false},
        {"cmyk16", DataStorage::csCMYK, DataStorage::ChannelType_u16, false},
        {"rgb8-psb", DataStorage::csRGB, DataStorage::ChannelType_u8, true},
        {"rgb16-psb", DataStorage::csRGB, DataStorage::ChannelType_u16, true},
        {"grey32-psb", DataStorage::csGray, DataStorage::ChannelType_float, true},
        {"cmyk8-psb", DataStorage::csCMYK, DataStorage::ChannelType_u8, true},
    };
    // One object of each format serves all its cases, so state left behind by one save would show
    // in the next.
    FileFormatPSD psd;
    FileFormatPSB psb;
    QStringList names;
    for (const WriteCaseInterop& c : cases) {
        SCOPED_TRACE(c.name);
        const WrittenInterop doc = documentInterop(c.cs, c.type);
        const QString file = QString::fromLatin1(c.name) + (c.psb ? ".psb" : ".psd");
        const QString path = dir->path() + "/" + file;
        QString error;
        ASSERT_TRUE(saveInterop(c.psb ? psb : psd, doc, path, BaseCapsFlags(bcAlpha | bcProfile | bcExif | bcLayers),
                                &error))
            << error.toStdString();
        ASSERT_TRUE(writeDescription(dir->path(), c.name, file, *doc.merged,
                                     doc.snapshots.snapshots.front().document.get()));
        names << c.name;

        // ImageMagick: the merged image, then the layers bottom-most first
        // (it passes over the group's records). Its reader does not decode
        // 32-bit channels compressed with prediction, which is how 32-bit
        // layers are stored.
        bool ok = false;
        if (c.type != DataStorage::ChannelType_float) {
            // The format prints each frame's label followed by a bar. The merged image comes first
            // and has no label, which explains the bar at the start of the expected text.
            const QByteArray frames = runTool(kConvert, {path, "-format", "%l|", "info:"}, &ok);
            EXPECT_TRUE(ok);
            EXPECT_EQ(QByteArray("|Bg|Top|Inner|Off|"), frames);
        }
        // Limited to 8-bit RGB, where ImageMagick's raw output can be matched byte for byte
        // without a conversion of depth or colour. Frame [0] is the merged image.
        if (c.type == DataStorage::ChannelType_u8 && c.cs == DataStorage::csRGB) {
            const QByteArray theirs = runTool(kConvert, {path + "[0]", "-depth", "8", "rgb:-"}, &ok);
            EXPECT_EQ(samples(*doc.merged, colourOrderInterop(c.cs), 1),
                      std::vector<std::uint8_t>(theirs.begin(), theirs.end()));
        }
        // exiftool: the resources read without an error or a warning.
        const QByteArray tags = runTool(kExiftool, {"-a", "-G1", "-s", "-Error", "-Warning", "-FileType",
                                                    "-XResolution", "-ICC_Profile:ProfileDescription", path},
                                        &ok);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(tags.contains("Error")) << tags.toStdString();
        EXPECT_FALSE(tags.contains("Warning")) << tags.toStdString();
        EXPECT_TRUE(tags.contains(c.psb ? "PSB" : "PSD")) << tags.toStdString();
        EXPECT_TRUE(tags.contains("XResolution")) << tags.toStdString();
        // The planes are built with an empty profile pointer, yet the file must contain a profile
        // with a description.
        EXPECT_TRUE(tags.contains("ProfileDescription")) << tags.toStdString();
    }
    for (const QString& line : compareWithPsdTools(dir->path(), names))
        ADD_FAILURE() << line.toStdString();
}

// ImageMagick's files of several layers (which psd-tools does not read):
// our layers against ImageMagick's own decoding of each of them.
TEST(PsdInterop, ImageMagickLayersReadAsImageMagickReadsThem)
{
    if (!toolsPresent({kConvert}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/layers.psd";
    bool ok = false;
    // The first image becomes the merged one, and the two in brackets become layers placed by
    // -repage. L%p numbers the labels by position, so the merged image is L0 and the layers are L1
    // and L2.
    runTool(kConvert,
            {"-size", "13x10", "gradient:red-blue", "(", "-size", "5x4",
             "gradient:rgba(0,200,30,0.5)-rgba(250,20,30,1)", "-repage", "+3+2", ")", "(", "-size", "4x3",
             "xc:rgba(10,20,200,0.8)", "-repage", "+6+5", ")", "-set", "label", "L%p", "-depth", "8", path},
            &ok);
    ASSERT_TRUE(ok);
    const LoadedInterop loaded = loadInterop(path);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const QByteArray merged = runTool(kConvert, {path + "[0]", "-depth", "8", "rgb:-"}, &ok);
    ASSERT_TRUE(ok);
    const std::vector<Channel> rgb = colourOrderInterop(DataStorage::csRGB);
    EXPECT_EQ(std::vector<std::uint8_t>(merged.begin(), merged.end()), samples(loaded.merged, rgb, 1));

    const auto& children = loaded.doc->Root()->Children();
    // Two and not three: frame 0 is the merged image and must not turn up as a layer. The
    // assertion also protects the indexing in the loop.
    ASSERT_EQ(2u, children.size());
    struct Want {
        const char* name;
        IPoint offset;
    } wants[] = {{"L1", IPoint(3, 2)}, {"L2", IPoint(6, 5)}};
    // Alpha comes last to match the sample order of ImageMagick's "rgba:" output.
    std::vector<Channel> rgba = rgb;
    rgba.push_back(DataStorage::chAlpha);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(wants[i].name);
        // The tree lists the topmost layer first, while wants runs from the bottom up, hence 1 -
        // i: L1 is children[1] and L2 is children[0].
        const auto* layer = dynamic_cast<const RasterLayer*>(children[std::size_t(1 - i)].get());
        ASSERT_NE(nullptr, layer);
        EXPECT_EQ(QString::fromLatin1(wants[i].name), layer->Name());
        EXPECT_EQ(wants[i].offset.x, layer->Offset().x);
        EXPECT_EQ(wants[i].offset.y, layer->Offset().y);
        EXPECT_EQ(LayerCombiner::Normal, layer->Combiner()->Mode());
        // Frame 0 is the merged image, so layer i is frame i + 1.
        const QByteArray theirs =
            runTool(kConvert, {path + QString("[%1]").arg(i + 1), "-depth", "8", "rgba:-"}, &ok);
        ASSERT_TRUE(ok);
        // Checked before the plane is dereferenced in the comparison, so a layer without pixels
        // fails the test and does not crash it.
        ASSERT_TRUE(layer->Plane());
        EXPECT_EQ(std::vector<std::uint8_t>(theirs.begin(), theirs.end()), samples(*layer->Plane(), rgba, 1));
    }
}
