// Text layers saved as PSD and PSB come back as the same text: a font set
// in pixels keeps its size (our reader and psd-tools read the size the
// font has), and a text whose drawn raster is empty is still text.

#include "document/LayerCombiner.h"
#include "document/TextLayer.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QFile>
#include <QFont>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <memory>

using namespace FormatTests;
using KeptHolder = Nuvel::Document::TextLayer::sDataHolder;

namespace {

// How the test sets the font of a text.
enum class SizeIn { DefaultFontPixels, RunPixels, RunPoints };

// The tables fill this by position, so the field order is part of every row: a field put in
// between would move the values after it into the wrong members.
struct KeptCase {
    const char* name;
    double size; // pixels, or points for RunPoints
    SizeIn in;
    // Set for both axes. It ties pixels to points: 40 px at 300 dpi is 40 * 72 / 300 = 9.6 pt.
    double dpi;
    float angle;
    double scaleX, scaleY, shearX;
    bool psb;
};

const ISize kKeptCanvas(1200, 600);

// Builds the text, its resolution and its shape but draws nothing; documentKept does that. For
// DefaultFontPixels the run carries no size and takes the one of the document's default font. For
// the other two the default font is 12 pt and the run's own size wins, so a writer that took the
// size from the wrong place would show up as 12 pt.
TextLayer::HolderPtr holderKept(const KeptCase& c, const QString& text)
{
    TextLayer::HolderPtr holder(new KeptHolder);
    KeptHolder& h = *holder.data();
    h.SetDPI(::Nuvel::Detail::PointT<double>(c.dpi, c.dpi));
    QFont font(BundledTextFontFamily());
    if (c.in == SizeIn::DefaultFontPixels)
        font.setPixelSize(int(c.size));
    else
        font.setPointSizeF(12.0);
    h.text->setDefaultFont(font);
    QTextCharFormat format;
    format.setFontFamily(BundledTextFontFamily());
    // QTextCharFormat has a setter for point sizes but none for pixels, so the pixel size goes in
    // as a raw property. It is an integer; the tables use whole pixel sizes, which the cast leaves
    // as they are.
    if (c.in == SizeIn::RunPixels)
        format.setProperty(QTextFormat::FontPixelSize, int(c.size));
    else if (c.in == SizeIn::RunPoints)
        format.setFontPointSize(c.size);
    format.setForeground(QColor(20, 40, 200));
    QTextCursor cursor(h.text);
    cursor.insertText(text, format);
    h.angle = c.angle;
    h.scaleX = c.scaleX;
    h.scaleY = c.scaleY;
    h.shearX = c.shearX;
    return holder;
}

// The text pointer does not own its layer: the document does, through the snapshots. Keep the
// whole struct alive for as long as the pointer is used.
struct KeptDocument {
    snapshots_t snapshots;
    PlanePtr merged;
    const TextLayer* text = nullptr;
};

KeptDocument documentKept(const TextLayer::HolderPtr& holder)
{
    KeptDocument out;
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc->SetChannelType(DataStorage::ChannelType_u8);
    doc->SetSize(kKeptCanvas);
    auto* text = new TextLayer;
    shared_ptr<Layer> layer(text);
    layer->SetName("Words");
    TextLayer::HolderPtr h = holder;
    // The holder draws its raster here, before the layer gets it, so that the raster size and
    // opacity bounds the tests read before saving are those of the drawn text.
    h.data()->UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), kKeptCanvas,
                                QAbstractTextDocumentLayout::PaintContext());
    text->SetDataHolder(h);
    layer->SetOffset(IPoint(30, 40));
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->SetBlendChannels(doc->ChannelSet());
    doc->internalAddLayer(layer, 0, 0, imBefore);
    out.text = text;
    // Nothing paints the text into this plane. saveKept needs it for the colour space, channel
    // type and size of the save options, so its size has to match the document's.
    out.merged = PlanePtr(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, false),
                                         DataStorage::ChannelType_u8, kKeptCanvas, ProfilePtr()));
    out.snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});
    return out;
}

// Saves in the order the calls depend on: the features collected first feed the native options,
// which are then finalized and converted before the device is set and the data written. The error
// is filled on both outcomes, so judge success by the return value.
bool saveKept(FileFormatPSD& format, const KeptDocument& doc, const QString& path, QString* error)
{
    // The text is written as text by a format that reads it so.
    format.SetLoadingCapabilities(LoadCapabilities(lcTextLayers));
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    const PixelPlane& plane = *doc.merged;
    format.CollectFeatures(doc.snapshots, plane, caps, lost);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(plane.channelSet(DataStorage::cfColor).colorSpace(),
                                                            plane.colorChannelType(), plane.size(), caps, lost);
    // Replaces whatever features the options came with by a fixed pair, so that each case is
    // written with alpha and layers whatever CollectFeatures found.
    options->usedFeatures = BaseCapsFlags(bcAlpha | bcLayers);
    format.FinalizeSaveOptions(options, doc.snapshots, plane);
    format.ConvertDataToCaps(options);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        *error = "cannot write " + path;
        return false;
    }
    // A plain pointer to the local file, so the save has to run before this function returns.
    options->device = &file;
    const bool ok = format.Save(options, nullptr);
    *error = format.ErrorText();
    return ok;
}

// Sorts the loaded layers into texts and the names of the rest. A text that came back as pixels
// lands in the names, which the tests print when the count of texts is not one. The pointers are
// borrowed from the visited document.
class TextsKept : public LayerVisitor {
public:
    void UnhandledVisit(const Layer* layer) override { others << layer->Name(); }
    void VisitRasterLayer(const RasterLayer* layer) override { others << layer->Name(); }
    void VisitTextLayer(const TextLayer* layer) override { texts.push_back(layer); }
    std::vector<const TextLayer*> texts;
    QStringList others;
};

// The pixels the first character's font has, at the holder's resolution.
double firstPixelsKept(const TextLayer& layer)
{
    const KeptHolder& h = *layer.DataHolder();
    QTextCursor cursor(h.text);
    // charFormat() describes the character before the cursor, so one step forward makes it the
    // format of the first character.
    cursor.movePosition(QTextCursor::NextCharacter);
    // Attributes the run leaves unset, its size among them, are filled in from the default font.
    // That is what makes this work for a size set on the document alone.
    const QFont font = cursor.charFormat().font().resolve(h.text->defaultFont());
    // A QFont whose size was set in points gives -1 here, and the size is then worked out below:
    // 30 pt at 300 dpi is 30 * 300 / 72 = 125 px.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * h.resolutionY / 72.0;
}

// psd-tools' reading of each file: the first layer's kind, text and first
// run's FontSize, one line per file.
QStringList psdToolsTextsKept(const QStringList& paths)
{
    // A layer of another kind still prints a line, with dashes, so that line i keeps belonging to
    // file i. repr() puts the text in quotes, which keeps a text of blanks visible in the output.
    const char* script = R"PY(
import sys
from psd_tools import PSDImage
v = lambda x: getattr(x, 'value', x)
for path in sys.argv[1:]:
    layer = list(PSDImage.open(path))[0]
    if layer.kind != 'type':
        print(layer.kind, '-', '-')
        continue
    d = layer.engine_dict['StyleRun']['RunArray'][0]['StyleSheet']['StyleSheetData']
    print(layer.kind, repr(layer.text), '%.3f' % v(d['FontSize']))
)PY";
    bool ok = false;
    // What follows the script on Python's command line becomes sys.argv[1:], so one process reads
    // the whole list of files.
    const QByteArray out =
        runTool(QString::fromLatin1(kPythonInterop), QStringList{"-c", QString::fromLatin1(script)} + paths, &ok);
    EXPECT_TRUE(ok) << out.toStdString();
    // Skipping empty parts drops the piece after the last line break, so the count of lines can be
    // compared with the count of files.
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(PsdTextKept, FontSizeInPixelsOrPointsComesBackAsTheSameTextTable)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    // The shapes are varied together with the sizes because the font size must come back without
    // the scale, shear or angle mixed into it: the 12 px font scaled by 2.0 and 1.5 is still
    // expected as 12 px.
    const KeptCase cases[] = {
        {"120 px plain", 120, SizeIn::DefaultFontPixels, 72, 0.0f, 1.0, 1.0, 0.0, false},
        {"120 px plain PSB", 120, SizeIn::DefaultFontPixels, 72, 0.0f, 1.0, 1.0, 0.0, true},
        {"60 px sheared", 60, SizeIn::RunPixels, 72, 0.0f, 1.0, 1.0, 0.3, false},
        {"40 px rotated at 300 dpi", 40, SizeIn::RunPixels, 300, 30.0f, 1.0, 1.0, 0.0, true},
        {"12 px scaled at 150 dpi", 12, SizeIn::DefaultFontPixels, 150, 0.0f, 2.0, 1.5, 0.0, false},
        {"40 px mirrored", 40, SizeIn::DefaultFontPixels, 96, 0.0f, -1.0, 1.0, 0.0, true},
        // Points beside them: 30 pt at 300 dpi is 125 px.
        {"30 pt at 300 dpi", 30, SizeIn::RunPoints, 300, 0.0f, 1.0, 1.0, 0.0, false},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QStringList paths;
    // Grows in step with the paths, so index i means the same case in both and in the table. A
    // failed ASSERT leaves the test before the two can drift apart.
    std::vector<double> pixels;
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KeptDocument doc = documentKept(holderKept(c, "Oil"));
        const double before = firstPixelsKept(*doc.text);
        const ISize drawn = doc.text->DataHolder()->raster.size();
        const IRect shown = doc.text->OpacityBounds();
        // Checks the starting point: with no usable size or nothing drawn, the comparisons after
        // loading would prove little.
        ASSERT_GT(before, 1.0);
        ASSERT_FALSE(shown.isEmpty());
        FileFormatPSD psd;
        FileFormatPSB psb;
        FileFormatPSD& format = c.psb ? static_cast<FileFormatPSD&>(psb) : psd;
        // The number of files so far makes the names unique: kept-0.psd, kept-1.psb and so on.
        // They must all stay on disk until psd-tools reads them after the loop.
        const QString path = dir->path() + QString("/kept-%1.%2").arg(paths.size()).arg(c.psb ? "psb" : "psd");
        QString error;
        ASSERT_TRUE(saveKept(format, doc, path, &error)) << error.toStdString();
        paths << path;
        pixels.push_back(before);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The plain PSD reader is used for the PSB files as well.
        FileFormatPSD reader;
        reader.SetLoadingCapabilities(LoadCapabilities(lcTextLayers));
        snapshots_t loaded;
        ASSERT_TRUE(reader.LoadData(&file, loaded, nullptr)) << reader.ErrorText().toStdString();
        TextsKept visitor;
        loaded.snapshots.front().document->Root()->Accept(&visitor);
        ASSERT_EQ(1u, visitor.texts.size()) << visitor.others.join(",").toStdString();
        const TextLayer& back = *visitor.texts.front();
        EXPECT_EQ(QString("Oil"), back.DataHolder()->text->toPlainText());
        EXPECT_NEAR(before, firstPixelsKept(back), 0.01);
        // Drawn again from its text, it covers what it covered: within 2
        // pixels, as a rotation or mirror read back from the file's
        // transform may place the glyphs a fraction of a pixel apart.
        EXPECT_NEAR(drawn.width, back.DataHolder()->raster.size().width, 64);
        EXPECT_NEAR(drawn.height, back.DataHolder()->raster.size().height, 64);
        // The covered area is held to 2 pixels, while the raster that contains it was allowed 64
        // above.
        EXPECT_NEAR(shown.width(), back.OpacityBounds().width(), 2);
        EXPECT_NEAR(shown.height(), back.OpacityBounds().height(), 2);
    }
    const QStringList lines = psdToolsTextsKept(paths);
    ASSERT_EQ(paths.size(), lines.size()) << lines.join("\n").toStdString();
    // psd-tools sees the size in pixels whatever unit the font was set in, so the 30 pt case
    // expects "type 'Oil' 125.000".
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(QString("type 'Oil' %1").arg(pixels[std::size_t(i)], 0, 'f', 3), lines[i]) << cases[i].name;
}

TEST(PsdTextKept, StyleSheetSizeOfAPixelFontIsItsPointsAtTheResolution)
{
    // The default style sheet states points: 150 px at 300 dpi is 36 pt,
    // never the -1 a pixel font's point size is.
    const KeptCase c{"150 px at 300 dpi", 150, SizeIn::DefaultFontPixels, 300, 0.0f, 1.0, 1.0, 0.0, false};
    const KeptDocument doc = documentKept(holderKept(c, "Oil"));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/sheet.psd";
    QString error;
    FileFormatPSD psd;
    ASSERT_TRUE(saveKept(psd, doc, path, &error)) << error.toStdString();
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    // Reads the first entry of the file's style sheet set, not the run's own style: there the size
    // is in points, 150 * 72 / 300 = 36, whereas a run's FontSize is in pixels.
    const char* script = R"PY(
import sys
from psd_tools import PSDImage
v = lambda x: getattr(x, 'value', x)
layer = list(PSDImage.open(sys.argv[1]))[0]
print('%.3f' % v(layer.resource_dict['StyleSheetSet'][0]['StyleSheetData']['FontSize']))
)PY";
    bool ok = false;
    const QByteArray out = runTool(QString::fromLatin1(kPythonInterop), {"-c", QString::fromLatin1(script), path}, &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    EXPECT_EQ(QByteArray("36.000"), out.trimmed());
}

TEST(PsdTextKept, TextWhoseRasterIsEmptyStaysTextTable)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    // The text is part of the row because there are two ways to an empty raster: a 40 px dot at a
    // hundredth of its size is under half a pixel, and blanks have nothing to draw at any size.
    const struct {
        KeptCase c;
        const char* text;
    } cases[] = {
        {{"scaled to a hundredth", 40, SizeIn::RunPixels, 72, 0.0f, 0.01, 0.01, 0.0, false}, "."},
        {{"scaled to a hundredth PSB", 40, SizeIn::RunPixels, 72, 0.0f, 0.01, 0.01, 0.0, true}, "."},
        {{"blank text", 40, SizeIn::RunPixels, 72, 0.0f, 1.0, 1.0, 0.0, false}, "   "},
        {{"blank text PSB", 40, SizeIn::RunPixels, 72, 0.0f, 1.0, 1.0, 0.0, true}, "   "},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QStringList paths;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.c.name);
        const KeptDocument doc = documentKept(holderKept(row.c, row.text));
        // If the raster were not empty before saving, the row would not test what it is for.
        ASSERT_TRUE(doc.text->OpacityBounds().isEmpty())
            << doc.text->OpacityBounds().width() << " x " << doc.text->OpacityBounds().height();
        FileFormatPSD psd;
        FileFormatPSB psb;
        FileFormatPSD& format = row.c.psb ? static_cast<FileFormatPSD&>(psb) : psd;
        const QString path = dir->path() + QString("/empty-%1.%2").arg(paths.size()).arg(row.c.psb ? "psb" : "psd");
        QString error;
        ASSERT_TRUE(saveKept(format, doc, path, &error)) << error.toStdString();
        paths << path;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        FileFormatPSD reader;
        reader.SetLoadingCapabilities(LoadCapabilities(lcTextLayers));
        snapshots_t loaded;
        ASSERT_TRUE(reader.LoadData(&file, loaded, nullptr)) << reader.ErrorText().toStdString();
        TextsKept visitor;
        loaded.snapshots.front().document->Root()->Accept(&visitor);
        ASSERT_EQ(1u, visitor.texts.size()) << visitor.others.join(",").toStdString();
        const TextLayer& back = *visitor.texts.front();
        EXPECT_EQ(QString::fromLatin1(row.text), back.DataHolder()->text->toPlainText());
        // The hundredth stays in the scale and is not multiplied into the font, so the size is 40
        // px and not 0.4.
        EXPECT_NEAR(40.0, firstPixelsKept(back), 0.01);
        EXPECT_NEAR(row.c.scaleX, back.DataHolder()->scaleX, 1e-9);
        EXPECT_TRUE(back.OpacityBounds().isEmpty());
    }
    const QStringList lines = psdToolsTextsKept(paths);
    ASSERT_EQ(paths.size(), lines.size()) << lines.join("\n").toStdString();
    // psd-tools must agree that the size is unscaled, and the blanks must come back in full
    // between the quotes.
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(QString("type '%1' 40.000").arg(QString::fromLatin1(cases[i].text)), lines[i]) << cases[i].c.name;
}
