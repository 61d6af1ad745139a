// The text layer: its holder's sizes, resolution, antialias and copies; the
// raster it draws (growth, clearing, tiles, the bundled font's pixels
// against a golden); and its placement operations.

#include "LayerKindsFixture.h"

#include "document/DocumentData.h"
#include "document/LayerVisitor.h"
#include "document/TextLayer.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <QtFontDatabaseSupport/private/qfontengine_ft_p.h>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qrawfont_p.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::KindsTesting;
using TextHolder = TextLayer::sDataHolder;
using TextRegion = ::Nuvel::Detail::tRegion<int>;
using PaintContext = QAbstractTextDocumentLayout::PaintContext;

namespace {

// A holder laid out at 72 dpi with plain text.
TextLayer::HolderPtr makeTextHolder(const QString& text)
{
    TextLayer::HolderPtr holder(new TextHolder);
    TextHolder& h = *holder.data();
    h.SetDPI(::Nuvel::Detail::PointT<double>(72, 72));
    h.text->setPlainText(text);
    h.UpdateAntialias();
    return holder;
}

void renderAll(TextHolder& h, TextRegion* changed = nullptr)
{
    h.UpdateRasterPlane(TextRegion(), ISize(1000, 1000), PaintContext(), changed);
}

// Gives the text a laid-out size of exactly side x side pixels (one page).
void setPageSide(TextHolder& h, int side)
{
    h.text->setDocumentMargin(0);
    h.text->setTextWidth(side);
    QTextFrameFormat format = h.text->rootFrame()->frameFormat();
    format.setHeight(QTextLength(QTextLength::FixedLength, side));
    h.text->rootFrame()->setFrameFormat(format);
}

int64_t alphaSum(const PixelPlane& plane, const IRect& rect)
{
    int64_t sum = 0;
    for (uint8_t v : channelBytes(plane, DataStorage::chAlpha, rect))
        sum += v;
    return sum;
}

class TextVisitor : public LayerVisitor {
public:
    void VisitTextLayer(const TextLayer* layer) override { seen = layer; }
    const TextLayer* seen = nullptr;
};

} // namespace

TEST(TextLayer, KindIdentity)
{
    TextLayer layer;
    EXPECT_EQ(layer.objectName(), QStringLiteral("TextLayer"));
    EXPECT_EQ(int(layer.LayerType()), 3);
    EXPECT_EQ(int(layer.LayerCaps()), 6);
    EXPECT_EQ(layer.MakePropertyUI(nullptr), nullptr);
    TextVisitor visitor;
    layer.Accept(&visitor);
    EXPECT_EQ(visitor.seen, &layer);
}

TEST(TextLayer, OnlyTheBundledFontIsVisible)
{
    const QString family = BundledTextFontFamily();
    ASSERT_EQ(family, QStringLiteral("DejaVu Sans"));
    QStringList families = QFontDatabase().families();
    // Qt names its generic families even without fonts behind them.
    for (const char* generic : { "Monospace", "Sans Serif", "Serif" })
        families.removeAll(QString::fromLatin1(generic));
    EXPECT_EQ(families, QStringList{ family }) << "the test hides the system's fonts";
    TextHolder h;
    EXPECT_EQ(h.text->defaultFont().family(), family);
}

TEST(TextLayer, HolderDefaultsAndResolution)
{
    TextHolder h;
    EXPECT_TRUE(h.antialias);
    EXPECT_EQ(h.boxWidth, 0);
    EXPECT_EQ(h.angle, 0.f);
    EXPECT_EQ(h.scaleX, 1.0);
    EXPECT_EQ(h.resolutionX, 0.0);
    EXPECT_EQ(h.layoutDevice.size(), QSize(1, 1));
    EXPECT_EQ(h.layoutDevice.format(), QImage::Format_Mono);
    EXPECT_EQ(h.text->documentLayout()->paintDevice(), &h.layoutDevice);

    struct Case {
        double dpi;
        int dotsPerMetre;
    } cases[] = { { 72, 2835 }, { 300, 11811 }, { 96, 3780 }, { 150.5, 5925 } };
    for (const Case& c : cases) {
        h.SetDPI(::Nuvel::Detail::PointT<double>(c.dpi, c.dpi));
        EXPECT_EQ(h.layoutDevice.dotsPerMeterX(), c.dotsPerMetre) << c.dpi;
        EXPECT_EQ(h.layoutDevice.dotsPerMeterY(), c.dotsPerMetre) << c.dpi;
    }
    // The stored values again: nothing happens.
    h.layoutDevice.setDotsPerMeterX(1234);
    h.SetDPI(::Nuvel::Detail::PointT<double>(150.5, 150.5));
    EXPECT_EQ(h.layoutDevice.dotsPerMeterX(), 1234);
}

TEST(TextLayer, ResolutionScalesTheLayout)
{
    TextLayer::HolderPtr low = makeTextHolder(QStringLiteral("Corvanta"));
    TextLayer::HolderPtr high = makeTextHolder(QStringLiteral("Corvanta"));
    high.data()->SetDPI(::Nuvel::Detail::PointT<double>(144, 144));
    EXPECT_GT(high->BoundsSize().width, low->BoundsSize().width * 3 / 2);
}

TEST(TextLayer, SizesTable)
{
    TextHolder h;
    EXPECT_EQ(h.BoundsSize(), ISize(0, 0)) << "an empty text without box";
    h.text->setPlainText(QStringLiteral("x"));
    setPageSide(h, 120);
    EXPECT_EQ(h.BoundsSize(), ISize(120, 120));
    EXPECT_EQ(h.ContentSize(), ISize(120, 120));
    h.boxWidth = 100;
    h.boxHeight = 50;
    EXPECT_EQ(h.BoundsSize(), ISize(100, 50));
    EXPECT_EQ(h.ContentSize(), ISize(100, 50));
    h.boxHeight = 0;
    EXPECT_EQ(h.BoundsSize(), ISize(120, 120)) << "a box side below 1 means no box";
    setPageSide(h, 20000);
    EXPECT_EQ(h.BoundsSize(), ISize(TextLayer::MaxTextSide, TextLayer::MaxTextSide));
}

TEST(TextLayer, EmptyTextClearsTheRasterAndReportsItAll)
{
    TextHolder h;
    h.raster = PixelPlane(rgbaSet(), -1, ISize(64, 64), PixelPlane::ProfilePtr());
    fillPlane(h.raster, h.raster.rect(), Px{ 1, 2, 3, 200 });
    TextRegion changed;
    renderAll(h, &changed);
    EXPECT_EQ(alphaSum(h.raster, h.raster.rect()), 0);
    EXPECT_EQ(pixelAt(h.raster, 3, 3).r, 1) << "only alpha is cleared";
    EXPECT_EQ(changed.BoundsBox(), IRect(0, 0, 64, 64));
}

TEST(TextLayer, BoxedTextGrowsAnEmptyRasterToTiles)
{
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("Corvanta layer text"));
    TextHolder& h = *holder.data();
    h.boxWidth = 100;
    h.boxHeight = 50;
    TextRegion changed;
    renderAll(h, &changed);
    EXPECT_EQ(h.raster.size(), ISize(128, 64));
    EXPECT_GT(alphaSum(h.raster, IRect(0, 0, 100, 50)), 0);
    EXPECT_EQ(alphaSum(h.raster, IRect(100, 0, 128, 64)), 0) << "nothing beyond the box, not even overflow";
    EXPECT_EQ(alphaSum(h.raster, IRect(0, 50, 128, 64)), 0);
    EXPECT_EQ(changed.BoundsBox(), IRect(0, 0, 100, 50));
}

// What a first drawing of the whole text allocates, as a reader checks it
// before drawing: the shaped rectangle rounded to whole samples, each side
// then rounded up to whole tiles of 64. Small rows are drawn too, and the
// raster made is exactly the size foretold.
TEST(TextLayer, FirstRasterSizeIsTheRasterTheDrawingMakes)
{
    const unsigned long long most = ~0ull;
    const struct Row {
        const char* what;
        int boxWidth, boxHeight;
        float angle;
        double scaleX, scaleY, shearX;
        unsigned long long width, height;
    } rows[] = {
        { "one sample", 1, 1, 0.f, 1, 1, 0, 64, 64 },
        { "one tile less one", 63, 20, 0.f, 1, 1, 0, 64, 64 },
        { "one tile", 64, 64, 0.f, 1, 1, 0, 64, 64 },
        { "one tile and one", 65, 64, 0.f, 1, 1, 0, 128, 64 },
        { "two tiles high and one", 20, 129, 0.f, 1, 1, 0, 64, 192 },
        { "scaled to exactly a tile", 32, 10, 0.f, 2, 1, 0, 64, 64 },
        // 64.4 rounds to 64, 64.5 away from zero to 65.
        { "scaled to 64.4", 46, 10, 0.f, 1.4, 1, 0, 64, 64 },
        { "scaled to 64.5", 43, 10, 0.f, 1.5, 1, 0, 128, 64 },
        { "mirrored", 64, 10, 0.f, -1, 1, 0, 64, 64 },
        { "mirrored to 64.5", 43, 10, 0.f, -1.5, 1, 0, 128, 64 },
        { "turned a quarter", 100, 50, 90.f, 1, 1, 0, 64, 128 },
        { "sheared", 64, 64, 0.f, 1, 1, 0.5, 128, 64 },
        { "scaled below half a sample", 1, 10, 0.f, 0.4, 1, 0, 0, 0 },
        { "scaled to half a sample", 1, 10, 0.f, 0.5, 1, 0, 64, 64 },
        { "scaled to the widest side in whole tiles", 64, 20, 0.f, 4687, 1, 0, 299968, 64 },
        { "scaled one sample beyond", 64, 20, 0.f, 4687.015625, 1, 0, 300032, 64 },
        { "scaled far beyond", 90, 20, 0.f, -65536, 1, 0, 5898240, 64 },
        { "scaled beyond what doubles count exactly", 64, 20, 0.f, 1e300, 1, 0, most, most },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("x"));
        TextHolder& h = *holder.data();
        h.boxWidth = r.boxWidth;
        h.boxHeight = r.boxHeight;
        h.angle = r.angle;
        h.scaleX = r.scaleX;
        h.scaleY = r.scaleY;
        h.shearX = r.shearX;
        const TextHolder::RasterExtent extent = h.FirstRasterSize();
        EXPECT_EQ(extent.width, r.width);
        EXPECT_EQ(extent.height, r.height);
        if (r.width <= 1024 && r.height <= 1024) {
            renderAll(h);
            EXPECT_EQ(h.raster.size(), ISize(int(r.width), int(r.height)));
        }
    }
    // Without a box: the laid-out text, and nothing for an empty one.
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("a"));
    setPageSide(*holder.data(), 130);
    EXPECT_EQ(holder->FirstRasterSize().width, 192u);
    EXPECT_EQ(holder->FirstRasterSize().height, 192u);
    TextHolder empty;
    EXPECT_EQ(empty.FirstRasterSize().width, 0u);
    EXPECT_EQ(empty.FirstRasterSize().height, 0u);
}

TEST(TextLayer, RasterKeepsItsSizeForSmallReductions)
{
    struct Step {
        int side;
        ISize raster;
    } steps[] = {
        { 128, ISize(128, 128) },
        { 110, ISize(128, 128) }, // area ratio 1.35: kept
        { 90, ISize(128, 128) },  // ratio 2.02: 90 rounds up to 128 again
        { 60, ISize(64, 64) },
        { 200, ISize(256, 256) },
    };
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("a"));
    TextHolder& h = *holder.data();
    for (const Step& s : steps) {
        setPageSide(h, s.side);
        ASSERT_EQ(h.BoundsSize(), ISize(s.side, s.side));
        renderAll(h);
        EXPECT_EQ(h.raster.size(), s.raster) << "text of " << s.side;
    }
}

TEST(TextLayer, WideTextIsDrawnInTiles)
{
    TextLayer::HolderPtr holder = makeTextHolder(QString());
    TextHolder& h = *holder.data();
    h.text->setDocumentMargin(0);
    h.text->setHtml(QStringLiteral("<p style=\"font-size:40px\">") + QString(120, QLatin1Char('W')) +
                    QStringLiteral("</p>"));
    ASSERT_GT(h.BoundsSize().width, 3000);
    renderAll(h);
    EXPECT_GE(h.raster.width(), h.BoundsSize().width);
    EXPECT_GT(alphaSum(h.raster, IRect(0, 0, 2048, h.raster.height())), 0);
    EXPECT_GT(alphaSum(h.raster, IRect(2048, 0, h.BoundsSize().width, h.raster.height())), 0)
        << "the second tile column is drawn";
    EXPECT_LE(GetTextPaintStorage(ISize(1, 1), false).width(), 2048);
}

TEST(TextLayer, PaintStorageGrowsWithinLimits)
{
    // A thread of its own starts without an image.
    struct Sizes {
        QSize first, second, third;
    } sizes;
    std::thread worker([&] {
        sizes.first = GetTextPaintStorage(ISize(10, 10), true).size();
        sizes.second = GetTextPaintStorage(ISize(300, 100), false).size();
        sizes.third = GetTextPaintStorage(ISize(5000, 10), false).size();
    });
    worker.join();
    EXPECT_EQ(sizes.first, QSize(256, 256));
    EXPECT_EQ(sizes.second, QSize(300, 256));
    EXPECT_EQ(sizes.third, QSize(2048, 256));
}

TEST(TextLayer, BundledFontGivesFixedPixels)
{
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("Corvanta Ag"));
    TextHolder& h = *holder.data();
    renderAll(h);
    const ISize size = h.raster.size();
    QImage alpha(size.width, size.height, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height; ++y) {
        const std::vector<uint8_t> row = channelBytes(h.raster, DataStorage::chAlpha, IRect(0, y, size.width, y + 1));
        std::copy(row.begin(), row.end(), alpha.scanLine(y));
    }
    const QString path = QStringLiteral(LAYERKINDS_DATA_DIR "/text_bundled_font.png");
    if (qEnvironmentVariableIsSet("CORVANTA_UPDATE_GOLDENS"))
        alpha.save(path);
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing golden " << path.toStdString();
    EXPECT_EQ(golden.convertToFormat(QImage::Format_Grayscale8), alpha);
    EXPECT_EQ(pixelAt(h.raster, 1, 1), (Px{ 0, 0, 0, 0 })) << "the margin is transparent";
}

TEST(TextLayer, AntialiasSettingReachesTheText)
{
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("Ag"));
    TextHolder& h = *holder.data();
    renderAll(h);
    const std::vector<uint8_t> smooth = channelBytes(h.raster, DataStorage::chAlpha, h.raster.rect());
    h.antialias = false;
    h.UpdateAntialias();
    EXPECT_EQ(h.text->defaultFont().styleStrategy(), QFont::StyleStrategy(0x140));
    EXPECT_EQ(h.text->begin().charFormat().intProperty(QTextFormat::FontStyleStrategy), 0x140);
    renderAll(h);
    const std::vector<uint8_t> hard = channelBytes(h.raster, DataStorage::chAlpha, h.raster.rect());
    bool midTones = false, hardMidTones = false;
    for (uint8_t v : smooth)
        midTones = midTones || (v > 0 && v < 255);
    for (uint8_t v : hard)
        hardMidTones = hardMidTones || (v > 0 && v < 255);
    EXPECT_TRUE(midTones);
    EXPECT_FALSE(hardMidTones);
}

TEST(TextLayer, HolderCopyIsIndependent)
{
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("one"));
    holder.data()->antialias = false;
    holder.data()->text->setUndoRedoEnabled(false);
    renderAll(*holder.data());
    TextHolder copy(*holder);
    EXPECT_FALSE(copy.antialias);
    EXPECT_FALSE(copy.text->isUndoRedoEnabled());
    EXPECT_NE(copy.text, holder->text);
    EXPECT_EQ(copy.text->toPlainText(), QStringLiteral("one"));
    EXPECT_EQ(copy.text->documentLayout()->paintDevice(), &copy.layoutDevice);
    EXPECT_EQ(copy.layoutDevice.dotsPerMeterX(), 2835);
    EXPECT_TRUE(copy.raster.fastIsClone(holder->raster));
    copy.text->setPlainText(QStringLiteral("two"));
    EXPECT_EQ(holder->text->toPlainText(), QStringLiteral("one"));

    TextHolder other;
    other.swap(copy);
    EXPECT_EQ(other.text->toPlainText(), QStringLiteral("two"));
    EXPECT_EQ(other.text->documentLayout()->paintDevice(), &other.layoutDevice);
    EXPECT_EQ(copy.text->documentLayout()->paintDevice(), &copy.layoutDevice);
}

TEST(TextLayer, CloneSharesTheHolderUntilAWrite)
{
    shared_ptr<TextLayer> layer(new TextLayer);
    layer->SetDataHolder(makeTextHolder(QStringLiteral("shared")));
    std::unique_ptr<TextLayer> copy(static_cast<TextLayer*>(layer->Clone()));
    EXPECT_EQ(copy->DataHolder().get(), layer->DataHolder().get());
    TextLayer::HolderPtr& rw = copy->rwDataHolder();
    rw.exclusiveData();
    rw.data()->text->setPlainText(QStringLiteral("mine"));
    EXPECT_EQ(layer->DataHolder()->text->toPlainText(), QStringLiteral("shared"));
}

TEST(TextLayer, TranslateMovesWithoutRendering)
{
    shared_ptr<TextLayer> layer(new TextLayer);
    layer->SetDataHolder(makeTextHolder(QStringLiteral("move")));
    renderAll(*layer->rwDataHolder().data());
    const TextHolder* holder = layer->DataHolder().get();
    const std::vector<uint8_t> before = channelBytes(layer->RasterPlane(), DataStorage::chAlpha,
                                                     layer->RasterPlane().rect());
    layer->Translate(IPoint(7, -3), ISize(100, 100), XFormStrategy());
    layer->Translate(IPoint(1, 1), ISize(100, 100), XFormStrategy(xsCrop));
    EXPECT_EQ(layer->Offset(), IPoint(8, -2));
    EXPECT_EQ(layer->DataHolder().get(), holder);
    EXPECT_EQ(channelBytes(layer->RasterPlane(), DataStorage::chAlpha, layer->RasterPlane().rect()), before);
}

TEST(TextLayer, TransformCombinesAndRedraws)
{
    shared_ptr<TextLayer> source(new TextLayer);
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("turn"));
    holder.data()->boxWidth = 100;
    holder.data()->boxHeight = 40;
    renderAll(*holder.data());
    source->SetDataHolder(holder);
    holder = TextLayer::HolderPtr();
    source->SetOffset(IPoint(10, 20));
    EXPECT_EQ(source->GetXForm(true).contents, IRect(10, 20, 110, 60));
    EXPECT_EQ(source->GetXForm(false).contents, IRect(0, 0, 100, 40));

    shared_ptr<TextLayer> target = source;
    target.ExclusiveData();
    sDocXForm x = source->GetXForm(true);
    x.angle = 90;
    x.scale = ::Nuvel::Detail::PointT<double>(1, 0.5);
    x.ContentsResize(IPoint(10, 20), ISize(100, 40));
    target->Transform(source.get(), x, ISize(300, 300), XFormStrategy(), nullptr);
    ASSERT_NE(target->DataHolder().get(), source->DataHolder().get());
    EXPECT_EQ(target->DataHolder()->angle, 90.f);
    EXPECT_EQ(target->DataHolder()->scaleY, 0.5);
    // Turned a quarter: the 100 x 20 scaled box stands 20 wide and 100 high.
    const PixelPlane& r = target->RasterPlane();
    EXPECT_EQ(r.size(), ISize(64, 128));
    EXPECT_GT(alphaSum(r, IRect(0, 0, 20, 100)), 0);
    EXPECT_EQ(alphaSum(r, IRect(21, 0, 64, 128)), 0);
    EXPECT_EQ(source->DataHolder()->angle, 0.f) << "the source is untouched";

    // An empty transform changes nothing.
    const IPoint offset = target->Offset();
    target->Transform(source.get(), sDocXForm(), ISize(300, 300), XFormStrategy(), nullptr);
    EXPECT_EQ(target->Offset(), offset);
}

// Which glyphs the painter draws from the font renderer's bitmaps: under a
// plain scale and turn, mirrored or not, up to 64 pixels an em (the stretch
// widening it); every other shape draws outlines.
TEST(TextLayer, GlyphRouteByShapeAndSize)
{
    const double turn = 30.0 * M_PI / 180.0;
    const QTransform turned(std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), 0, 0);
    const struct Row {
        const char* what;
        double pixelSize;
        int stretch;
        QTransform matrix;
        bool bitmap;
    } rows[] = {
        { "upright text of 12 pixels", 12, 0, QTransform(), true },
        { "upright at 64 pixels, the largest from bitmaps", 64, 0, QTransform(), true },
        { "upright just above 64 pixels", 64.001, 0, QTransform(), false },
        { "moved only", 12, 0, QTransform::fromTranslate(1e6, -3), true },
        { "turned by 30 degrees", 12, 0, turned, true },
        { "turned a quarter", 12, 0, QTransform(0, 1, -1, 0, 0, 0), true },
        { "mirrored across", 12, 0, QTransform(-1, 0, 0, 1, 0, 0), true },
        { "mirrored and turned", 12, 0, QTransform(0, 1, 1, 0, 0, 0), true },
        { "scaled 2 on both axes, 32 pixels: 64", 32, 0, QTransform::fromScale(2, 2), true },
        { "scaled 2 on both axes, 32.01 pixels", 32.01, 0, QTransform::fromScale(2, 2), false },
        { "scaled 0.5 on both axes, 128 pixels: 64", 128, 0, QTransform::fromScale(0.5, 0.5), true },
        { "a shear within the sine's rounding", 12, 0, QTransform(1, 0, 1e-12, 1, 0, 0), true },
        { "a shear of 0.001", 12, 0, QTransform(1, 0, 0.001, 1, 0, 0), false },
        { "a shear of 650 on 6 pixels", 6, 0, QTransform(1, 0, 650, 1, 0, 0), false },
        { "a vertical shear of 700", 1, 0, QTransform(1, 700, 0, 1, 0, 0), false },
        { "scales of 1 and 1.001", 12, 0, QTransform::fromScale(1, 1.001), false },
        { "scales of 3 and 0.5, mirrored", 12, 0, QTransform::fromScale(-3, 0.5), false },
        { "turned, its scales unequal", 12, 0, QTransform::fromScale(3, 0.5) * turned, false },
        { "stretched to 200 %, 32 pixels: 64 wide", 32, 200, QTransform(), true },
        { "stretched to 200 %, 32.5 pixels", 32.5, 200, QTransform(), false },
        { "stretched to 4000 %, 1 pixel: 40 wide", 1, 4000, QTransform(), true },
        { "stretched to 4000 %, 2 pixels: 80 wide", 2, 4000, QTransform(), false },
        { "narrowed to 50 %, 64 pixels", 64, 50, QTransform(), true },
        { "a projection", 12, 0, QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1), false },
        { "a shear that is not finite", 12, 0, QTransform(1, 0, std::numeric_limits<double>::infinity(), 1, 0, 0),
            false },
        { "a scale that is not a number", 12, 0, QTransform::fromScale(std::nan(""), std::nan("")), false },
        { "a size that is not a number", std::nan(""), 0, QTransform(), false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(TextLayer::DrawsGlyphsFromBitmap(r.pixelSize, r.stretch, r.matrix), r.bitmap);
    }
}

namespace {

// Whether the font renderer keeps bitmaps of glyphs of the holder's text
// that it made under the painter's matrix (its translation does not
// count), at any sub-pixel position: the renderer (FreeType's engine in
// Qt) keeps one set of glyphs for each matrix it drew bitmaps under, and
// the engines are those of the text's glyph runs (the smaller faces of sub-
// and superscripts and small capitals, any fallback face).
bool bitmapGlyphsKeptUnder(const TextHolder& h, const QTransform& matrix)
{
    for (QTextBlock block = h.text->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        // Line by line: the layout's own list leaves out the runs of a
        // block of several character formats.
        for (int line = 0; line < layout->lineCount(); ++line)
        for (const QGlyphRun& run : layout->lineAt(line).glyphRuns()) {
            QFontEngine* engine = QRawFontPrivate::get(run.rawFont())->fontEngine;
            if (!engine || engine->type() != QFontEngine::Freetype) {
                ADD_FAILURE() << "a glyph run not drawn by FreeType: " << (engine ? int(engine->type()) : -1);
                continue;
            }
            QFontEngineFT::QGlyphSet* set = static_cast<QFontEngineFT*>(engine)->loadGlyphSet(matrix);
            if (!set)
                continue;
            for (quint32 glyph : run.glyphIndexes())
                for (int position = 0; position < 64; ++position)
                    if (set->getGlyph(glyph, QFixed::fromFixed(position)))
                        return true;
        }
    }
    return false;
}

QTransform painterMatrix(const TextHolder& h)
{
    const tAffineTransform<double> m = h.GetXForm(IPoint(0, 0)).forward;
    return QTransform(m.m[0], m.m[1], m.m[3], m.m[4], 0, 0);
}

// Appends a run of "Wg" in each way a character format draws: at its own
// size, as a subscript, a superscript and in small capitals (the last
// three from a smaller face).
void appendEveryDrawnSize(TextHolder& h, const std::function<void(QTextCharFormat&)>& size)
{
    QTextCursor cursor(h.text);
    cursor.movePosition(QTextCursor::End);
    for (int kind = 0; kind < 4; ++kind) {
        QTextCharFormat f;
        // The family named: a run without one the font database may match
        // to a face it cannot open before it knows the bundled one.
        f.setFontFamily(h.text->defaultFont().family());
        size(f);
        if (kind == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (kind == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (kind == 3)
            f.setFontCapitalization(QFont::SmallCaps);
        cursor.insertText(QStringLiteral("Wg"), f);
    }
}

} // namespace

// Under a shear or unequal scales no glyph is drawn from the renderer's
// bitmaps (which it failed to make whole, and the painter crashed); under a
// plain turn the same text is (the check sees the bitmaps where they are).
TEST(TextLayer, GlyphsUnderAShapeAreDrawnFromOutlines)
{
    const struct Row {
        const char* what;
        float angle;
        double scaleX, scaleY, shearX, shearY;
        bool bitmaps;
    } rows[] = {
        { "turned by 17 degrees and scaled 1.5", 17.f, 1.5, 1.5, 0, 0, true },
        { "mirrored", 0.f, -1.25, 1.25, 0, 0, true },
        { "sheared x by 650", 0.f, 1, 1, 650, 0, false },
        { "sheared x by 0.25", 0.f, 1, 1, 0.25, 0, false },
        { "sheared y by -3", 0.f, 1, 1, 0, -3, false },
        { "scaled 28.5 by 0.05", 0.f, 28.5, 0.05, 0, 0, false },
        { "turned by 45 degrees, scaled 40.2 by 0.05", 45.f, 40.2, 0.05, 0, 0, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TextLayer::HolderPtr holder = makeTextHolder(QString());
        TextHolder& h = *holder.data();
        // A size of its own for each row, so that no row finds another's
        // bitmaps.
        const int pixels = 7 + int(&r - rows);
        appendEveryDrawnSize(h, [&](QTextCharFormat& f) {
            QFont font = f.font();
            font.setPixelSize(pixels);
            f.setFont(font);
        });
        h.angle = r.angle;
        h.scaleX = r.scaleX;
        h.scaleY = r.scaleY;
        h.shearX = r.shearX;
        h.shearY = r.shearY;
        renderAll(h);
        EXPECT_GT(alphaSum(h.raster, h.raster.rect()), 0);
        EXPECT_EQ(bitmapGlyphsKeptUnder(h, painterMatrix(h)), r.bitmaps);
    }
}

// The shapes that crashed the painter, at every layout resolution from 72
// to 150 dots per inch, for sizes of 1 to 36 pixels and of 1 to 36 points
// (which the renderer rounds to pixels its own way), each at its own size,
// as a sub- and a superscript and in small capitals, as point and as box
// text: each draws, from outlines. The shear gives each glyph some 700
// pixels across, beyond what a bitmap of the renderer holds.
TEST(TextLayer, SteepShearsDrawAtEveryResolutionAndSize)
{
    for (int dpi = 72; dpi <= 150; ++dpi) {
        for (int unit = 0; unit < 2; ++unit) {
            for (int size = 1; size <= 36; ++size) {
                for (const bool box : { false, true }) {
                    SCOPED_TRACE(testing::Message() << dpi << " dpi, " << size << (unit ? " pt" : " px")
                                                    << (box ? ", box text" : ", point text"));
                    TextLayer::HolderPtr holder = makeTextHolder(QString());
                    TextHolder& h = *holder.data();
                    h.SetDPI(::Nuvel::Detail::PointT<double>(dpi, dpi));
                    appendEveryDrawnSize(h, [&](QTextCharFormat& f) {
                        if (unit) {
                            f.setFontPointSize(size);
                        } else {
                            QFont font = f.font();
                            font.setPixelSize(size);
                            f.setFont(font);
                        }
                    });
                    // The box holds the line and little more: the shear
                    // widens the raster by its height.
                    const double pixels = unit ? size * dpi / 72.0 : size;
                    h.text->setDocumentMargin(0);
                    if (box) {
                        h.boxWidth = int(8 * pixels) + 8;
                        h.boxHeight = int(1.5 * pixels) + 2;
                        h.text->setTextWidth(h.boxWidth);
                    }
                    h.shearX = 700.0 / pixels;
                    renderAll(h);
                    ASSERT_GT(alphaSum(h.raster, h.raster.rect()), 0);
                    ASSERT_FALSE(bitmapGlyphsKeptUnder(h, painterMatrix(h)));
                }
            }
        }
    }
}

// The shapes the painter crashed on, as found: shear x 650 or 1000 at a
// layout resolution of 73 to 100 dots per inch over 6, 9 or 12 points, and
// a superscript of a 9-pixel font sheared 700.
TEST(TextLayer, ShapesThatCrashedThePainterDraw)
{
    for (int dpi = 73; dpi <= 100; ++dpi) {
        for (double shear : { 650.0, 1000.0 }) {
            for (int points : { 6, 9, 12 }) {
                SCOPED_TRACE(testing::Message() << dpi << " dpi, shear " << shear << ", " << points << " pt");
                TextLayer::HolderPtr holder = makeTextHolder(QString());
                TextHolder& h = *holder.data();
                h.SetDPI(::Nuvel::Detail::PointT<double>(dpi, dpi));
                h.boxWidth = 120;
                h.boxHeight = 40;
                QTextCursor cursor(h.text);
                QTextCharFormat f;
                f.setFontPointSize(points);
                cursor.insertText(QStringLiteral("lean"), f);
                h.shearX = shear;
                renderAll(h);
                ASSERT_GT(alphaSum(h.raster, h.raster.rect()), 0);
            }
        }
    }
    TextLayer::HolderPtr holder = makeTextHolder(QString());
    TextHolder& h = *holder.data();
    QTextCursor cursor(h.text);
    QTextCharFormat f;
    QFont font = f.font();
    font.setPixelSize(9);
    f.setFont(font);
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText(QStringLiteral("x2"), f);
    h.shearX = 700;
    renderAll(h);
    EXPECT_GT(alphaSum(h.raster, h.raster.rect()), 0);
}

// Upright text draws from bitmaps as before: its pixels are those of the
// same text drawn by a painter of Qt's own on a plain image.
TEST(TextLayer, UprightTextDrawsAsQtDrawsIt)
{
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("Oil on canvas, gg"));
    TextHolder& h = *holder.data();
    renderAll(h);
    const ISize laid = h.BoundsSize();
    ASSERT_GT(laid.width, 0);
    QImage plain(laid.width, laid.height, QImage::Format_ARGB32);
    plain.fill(0);
    {
        QPainter painter(&plain);
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        h.text->documentLayout()->draw(&painter, PaintContext());
    }
    int64_t differing = 0, inked = 0;
    const std::vector<uint8_t> alpha = channelBytes(h.raster, DataStorage::chAlpha, IRect(0, 0, laid.width, laid.height));
    for (int y = 0; y < laid.height; ++y)
        for (int x = 0; x < laid.width; ++x) {
            const int a = qAlpha(plain.pixel(x, y));
            inked += a > 0;
            differing += a != alpha[size_t(y) * size_t(laid.width) + size_t(x)];
        }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(differing, 0);
}

// A transform makes the layer any shape, however it stretches its glyphs:
// the shape is taken and the text drawn under it.
TEST(TextLayer, TransformTakesShapesThatStretchGlyphs)
{
    shared_ptr<TextLayer> source(new TextLayer);
    TextLayer::HolderPtr holder = makeTextHolder(QStringLiteral("lean"));
    holder.data()->boxWidth = 60;
    holder.data()->boxHeight = 20;
    renderAll(*holder.data());
    source->SetDataHolder(holder);
    holder = TextLayer::HolderPtr();
    source->SetOffset(IPoint(5, 6));
    // 41.6 and 41.7 lay either side of the side once refused; 700 crashed
    // the painter.
    for (double shear : { 41.6, 41.7, 55.9, 700.0 }) {
        SCOPED_TRACE(shear);
        shared_ptr<TextLayer> target = source;
        target.ExclusiveData();
        sDocXForm x = source->GetXForm(true);
        x.shear = ::Nuvel::Detail::PointT<double>(shear, 0);
        x.ContentsResize(IPoint(5, 6), ISize(60, 20));
        target->Transform(source.get(), x, ISize(300, 300), XFormStrategy(), nullptr);
        EXPECT_EQ(target->DataHolder()->shearX, shear);
        EXPECT_GT(target->RasterPlane().width(), int(20 * shear));
        EXPECT_GT(alphaSum(target->RasterPlane(), target->RasterPlane().rect()), 0);
    }
}

TEST(TextLayer, ValidationConvertsTheRasterFormat)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetSize(ISize(200, 100));
    doc->SetChannelSet(rgbaSet());
    doc->SetChannelType(-2);
    shared_ptr<TextLayer> layer(new TextLayer);
    layer->SetDataHolder(makeTextHolder(QStringLiteral("fit")));
    renderAll(*layer->rwDataHolder().data());
    const ISize size = layer->RasterPlane().size();
    const int64_t sum8 = alphaSum(layer->RasterPlane(), layer->RasterPlane().rect());
    layer->SetBlendChannels(rgbaSet());
    layer->Validation(doc.get());
    EXPECT_EQ(layer->RasterPlane().commonType(), -2);
    EXPECT_EQ(layer->RasterPlane().size(), size) << "the size stays";
    EXPECT_GT(sum8, 0);
}

// A text from a file may name images by path or URL: only images embedded
// in the text itself are drawn, never files of the machine.
TEST(TextLayer, ImagesAreNeverReadFromFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("private.png"));
    QImage secret(40, 20, QImage::Format_ARGB32);
    secret.fill(qRgba(255, 0, 0, 255));
    ASSERT_TRUE(secret.save(path));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        secret.save(&buffer, "PNG");
    }
    const QString embedded = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());

    // The image covers (0, 0, 30, 15) at 72 dpi; look well inside it.
    const auto isRed = [](const PixelPlane& raster) {
        const IRect inside(2, 2, 26, 13);
        const std::vector<uint8_t> reds = channelBytes(raster, DataStorage::chRed, inside);
        const std::vector<uint8_t> greens = channelBytes(raster, DataStorage::chGreen, inside);
        return !reds.empty() && std::all_of(reds.begin(), reds.end(), [](uint8_t v) { return v == 255; }) &&
               std::all_of(greens.begin(), greens.end(), [](uint8_t v) { return v == 0; }) &&
               alphaSum(raster, inside) == 255 * int64_t(reds.size());
    };
    const struct {
        const char* what;
        QString source;
        bool inWorkingFolder;
        bool drawn;
    } cases[] = {
        { "an absolute path", path, false, false },
        { "a file URL", QUrl::fromLocalFile(path).toString(), false, false },
        { "a path relative to the document's base", QStringLiteral("private.png"), false, false },
        { "a path relative to the working folder", QStringLiteral("private.png"), true, false },
        { "an embedded image", embedded, false, true },
    };
    const QString workingFolder = QDir::currentPath();
    for (const auto& c : cases) {
        QDir::setCurrent(c.inWorkingFolder ? dir.path() : workingFolder);
        TextLayer::HolderPtr holder(new TextHolder);
        TextHolder& h = *holder.data();
        h.SetDPI(::Nuvel::Detail::PointT<double>(72, 72));
        h.text->setDocumentMargin(0);
        if (!c.inWorkingFolder)
            h.text->setBaseUrl(QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
        h.text->setHtml(QStringLiteral("<img src=\"%1\" width=\"40\" height=\"20\">").arg(c.source));
        renderAll(h);
        EXPECT_EQ(isRed(h.raster), c.drawn) << c.what;
        // A copy of the holder keeps to the same rule.
        TextHolder copy(h);
        copy.raster = PixelPlane();
        renderAll(copy);
        EXPECT_EQ(isRed(copy.raster), c.drawn) << c.what;
    }
    QDir::setCurrent(workingFolder);
}
