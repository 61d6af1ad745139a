/*
 * Lays out rich text, paints it under a shape of angle, scale and shear, and keeps the result as a
 * raster plane in a counted holder that layers can share. A change to the text or shape reaches
 * the pixels through UpdateRasterPlane(), which paints tile by tile into a per-thread image and
 * copies each tile into the raster. Writers detach the holder with exclusiveData() before they
 * change it, and mark the layer's opacity bounds as stale. Qt resources are served by a guard
 * document that owns the text, and glyphs are drawn by an engine that chooses between bitmap and
 * outline.
 */
#include "document/TextLayer.h"

#include "document/DocumentData.h"
#include "document/LayerVisitor.h"

#include "colorstorage/ColorTransfer.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/Transfer.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QMap>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFormat>
#include <QThreadStorage>
#include <QVariant>
#include <QTransform>

#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qpaintengine_raster_p.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

// Stands outside the namespaces because Q_INIT_RESOURCE declares a function that has to be found
// at global scope.
static void initBundledFontResource() { Q_INIT_RESOURCE(fonts); }

namespace Nuvel {
namespace Document {

namespace {

using DPoint = ::Nuvel::Detail::PointT<double>;
using DRect = ::Nuvel::Detail::RectT<double>;
using Region = ::Nuvel::Detail::tRegion<int>;

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. The cast truncates, so
// the value must fit in an int.
int roundAway(double v) { return v >= 0 ? int(v + 0.5) : int(v - 0.5); }

// A raster side is a whole number of 64-sample tiles.
constexpr int RasterTile = 64;

// Rounds up to the next multiple of 64: 1 gives 64, 64 stays 64, 65 gives 128 and 0 stays 0.
long long tileRounded(long long side) { return (side + RasterTile - 1) / RasterTile * RasterTile; }

int truncatedSide(double v) { return std::min(TextLayer::MaxTextSide, std::max(0, int(v))); }

bool identityShape(const TextLayer::sDataHolder& h)
{
    return std::abs(h.angle) <= 1e-6f && std::abs(h.scaleX - 1) <= 1e-6 && std::abs(h.scaleY - 1) <= 1e-6 &&
           std::abs(h.shearX) <= 1e-6 && std::abs(h.shearY) <= 1e-6;
}

IRect roundedRect(const DRect& r)
{
    // Each edge is rounded by itself, not the size, so rectangles that share an edge still share
    // it after rounding.
    return IRect(roundAway(r.left), roundAway(r.top), roundAway(r.right), roundAway(r.bottom));
}

// The rectangle the whole text (of bounds size S) covers under the holder's
// shape, before rounding to whole samples.
DRect shapedRect(const TextLayer::sDataHolder& h, const sDocXForm& X, const ISize& S)
{
    return identityShape(h) ? DRect(0, 0, S.width, S.height) : X.ContentsToImage(DRect(0, 0, S.width, S.height));
}

QTransform toQt(const tAffineTransform<double>& m)
{
    return QTransform(m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]);
}

// Touches only the alpha channel, so colour samples in the region keep their values. Parts of the
// region outside the plane are cut off, which lets callers pass areas of a former, larger raster.
void clearAlpha(PixelPlane& raster, const Region& region)
{
    DataChannel* alpha = raster.channelReadWrite(DataStorage::chAlpha);
    if (!alpha)
        return;
    for (const IRect& r : region) {
        const IRect area = r.intersected(alpha->rect());
        if (!area.isEmpty())
            alpha->fillRect(area, nullptr);
    }
}

void setLayoutDevice(QTextDocument* text, QImage* device)
{
    if (text && text->documentLayout())
        text->documentLayout()->setPaintDevice(device);
}

// Each thread paints into an image of its own, so no lock is needed; QThreadStorage deletes it
// when the thread ends.
QThreadStorage<Private::cTextPaintStorage*> g_paintStorage;

// The parent of a holder's text, serving what the text does not hold
// itself. A text that finds a resource neither in itself nor through its
// parent reads the file its name points at, unless that parent is a text
// document; and an image that still comes back empty is read from its
// name as a path. So this parent answers every image named by a path or
// URL with a blank one, and nothing else: a text from a file cannot pull
// the machine's files into its raster. Images embedded in the text as
// data: URLs are decoded by the text itself.
class TextResourceGuard : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource ||
            name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            return QVariant();
        // The answer has to be an image with a size, because a null one would count as empty and
        // send the text on to the path in the name.
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(0);
        return blank;
    }
};

// Qt's raster engine with the glyph route of DrawsGlyphsFromBitmap: every
// way the engine draws a glyph from the renderer's bitmaps is taken only
// where it answers yes here, and every other glyph is filled from its
// outline (the requirement of glyph positions transformed beforehand
// follows the same answer).
class GlyphRouteEngine : public QRasterPaintEngine {
public:
    explicit GlyphRouteEngine(QPaintDevice* device) : QRasterPaintEngine(device) {}
    // Both answers must be yes: the rule of this class can only take glyphs away from the bitmap
    // route, never force one that the base engine refuses.
    bool shouldDrawCachedGlyphs(QFontEngine* fontEngine, const QTransform& m) const override
    {
        return TextLayer::DrawsGlyphsFromBitmap(fontEngine->fontDef.pixelSize, fontEngine->fontDef.stretch, m) &&
               QRasterPaintEngine::shouldDrawCachedGlyphs(fontEngine, m);
    }
};

} // namespace

// Decides by the glyph's size on the device, after the matrix and the font's stretch. A matrix
// with perspective, shear or unequal scales, or with a value that is not finite, gives false. For
// a 20 pixel font at stretch 150 under a plain scale of 2, the size compared with BitmapGlyphSide
// is 20 * 2 * 1.5 = 60.
bool TextLayer::DrawsGlyphsFromBitmap(double pixelSize, int stretch, const QTransform& matrix)
{
    if (matrix.type() >= QTransform::TxProject)
        return false;
    const double a = matrix.m11(), b = matrix.m12(), c = matrix.m21(), d = matrix.m22();
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d) ||
        !std::isfinite(pixelSize))
        return false;
    // A plain scale and turn keeps a square square: the columns are of one
    // length and at right angles (a turn: a = d, b = -c; mirrored: a = -d,
    // b = c), within the rounding of the angle's sine and cosine.
    const double tolerance = 1e-9 * std::max(std::max(std::abs(a), std::abs(b)), std::max(std::abs(c), std::abs(d)));
    const bool turn = std::abs(a - d) <= tolerance && std::abs(b + c) <= tolerance;
    const bool mirrored = std::abs(a + d) <= tolerance && std::abs(b - c) <= tolerance;
    if (!turn && !mirrored)
        return false;
    // For a turn or a mirror the determinant is plus or minus the square of the scale; the
    // absolute value serves both.
    const double scale = std::sqrt(std::abs(a * d - b * c));
    // A stretch of 100 or less counts as 1, so a narrowed glyph is still measured by its full
    // height.
    const double widened = stretch > 100 ? double(stretch) / 100.0 : 1.0;
    return pixelSize * scale * widened <= BitmapGlyphSide;
}

namespace Private {

cTextPaintImage::~cTextPaintImage() = default;

cTextPaintImage& cTextPaintImage::operator=(QImage&& image)
{
    // The engine was built for the old pixels, so it goes before they are replaced.
    m_engine.reset();
    QImage::operator=(std::move(image));
    return *this;
}

QPaintEngine* cTextPaintImage::paintEngine() const
{
    if (isNull())
        return nullptr;
    // An engine in use is returned as it is, since a painter is working with it. An idle one is
    // kept only while the pixel address, size and line length are those it was built for; a
    // reallocated image gets a new engine. constBits() is used because bits() could detach the
    // image and so change the address being compared.
    if (!m_engine || !m_engine->isActive()) {
        if (!m_engine || m_engineBits != constBits() || m_engineSize != size() || m_engineLine != bytesPerLine()) {
            m_engine.reset(new GlyphRouteEngine(const_cast<cTextPaintImage*>(this)));
            m_engineBits = constBits();
            m_engineSize = size();
            m_engineLine = bytesPerLine();
        }
    }
    return m_engine.get();
}

} // namespace Private

QString BundledTextFontFamily()
{
    static QMutex mutex;
    static QString family;
    static bool done = false;
    QMutexLocker lock(&mutex);
    if (done)
        return family;
    // Fonts need a running GUI application. Without one the answer is empty and done stays false,
    // so a later call tries again.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString();
    // Set before the attempt, so registration runs once per process; after a failure later calls
    // return the empty name without another warning.
    done = true;
    initBundledFontResource();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            family = families.first();
    }
    if (family.isEmpty())
        qWarning("The bundled text font could not be registered");
    return family;
}

// ---- the paint image of each thread

QImage& Private::cTextPaintStorage::Get(const ISize& size, bool clear)
{
    // The image only grows, within 256 to 2048 a side. A first request of 300 x 100 gives 300 x
    // 256, and 200 x 500 after it gives 300 x 500. A request of 3000 gets 2048, so callers have to
    // read the real size from the image and work in tiles.
    int w = size.width, h = size.height;
    if (!m_image.isNull()) {
        w = std::max(w, m_image.width());
        h = std::max(h, m_image.height());
    }
    w = std::min(2048, std::max(256, w));
    h = std::min(2048, std::max(256, h));
    if (m_image.width() != w || m_image.height() != h)
        m_image = QImage(w, h, QImage::Format_ARGB32);
    // Without clear the samples are whatever the last use left, or uninitialised after a new
    // allocation.
    if (clear)
        m_image.fill(0);
    return m_image;
}

// The reference is to the one image of the calling thread: the next call on that thread may
// replace its pixels, so it must not be kept across calls.
QImage& GetTextPaintStorage(const ISize& size, bool clear)
{
    if (!g_paintStorage.hasLocalData())
        g_paintStorage.setLocalData(new Private::cTextPaintStorage);
    return g_paintStorage.localData()->Get(size, clear);
}

// ---- the holder

TextLayer::sDataHolder::sDataHolder()
    : layoutDevice(1, 1, QImage::Format_Mono), textOwner(new TextResourceGuard), text(new QTextDocument(textOwner))
{
    // The layout stores the address of this member and measures the text by its resolution, so the
    // device has to live as long as the text.
    setLayoutDevice(text, &layoutDevice);
    const QString family = BundledTextFontFamily();
    if (!family.isEmpty()) {
        QFont font(family, 12);
        font.setHintingPreference(QFont::PreferNoHinting);
        text->setDefaultFont(font);
    }
}

// The copy gets a text, a guard and a layout device of its own, so editing it or changing its
// resolution does not reach the source. The cloned text does not take over the layout device; it
// has to be pointed at the copy's own.
TextLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : RefCounted<MultiThreadedLocks>(), antialias(other.antialias), boxWidth(other.boxWidth),
      boxHeight(other.boxHeight), angle(other.angle), scaleX(other.scaleX), scaleY(other.scaleY),
      shearX(other.shearX), shearY(other.shearY), resolutionX(other.resolutionX), resolutionY(other.resolutionY),
      layoutDevice(other.layoutDevice.copy()), textOwner(new TextResourceGuard), text(other.text->clone(textOwner)),
      raster(other.raster)
{
    text->setUndoRedoEnabled(false);
    setLayoutDevice(text, &layoutDevice);
    // Setting the option to its own value changes nothing in the text but makes Qt lay it out
    // again, now on the new device. Undo is off meanwhile and then takes the source's setting.
    if (!text->isEmpty())
        text->setDefaultTextOption(text->defaultTextOption());
    text->setUndoRedoEnabled(other.text->isUndoRedoEnabled());
}

TextLayer::sDataHolder::~sDataHolder()
{
    // The text is a child of textOwner. Deleting it first takes it off the owner's list; in the
    // other order the owner would delete it and the second delete would hit freed memory.
    delete text;
    delete textOwner;
}

void TextLayer::sDataHolder::swap(sDataHolder& other)
{
    std::swap(antialias, other.antialias);
    std::swap(boxWidth, other.boxWidth);
    std::swap(boxHeight, other.boxHeight);
    std::swap(angle, other.angle);
    std::swap(scaleX, other.scaleX);
    std::swap(scaleY, other.scaleY);
    std::swap(shearX, other.shearX);
    std::swap(shearY, other.shearY);
    std::swap(resolutionX, other.resolutionX);
    std::swap(resolutionY, other.resolutionY);
    // This exchanges the images' contents, not the addresses of the two members, while the texts
    // below do move to the other holder. That is why the device pointers are set again at the end.
    layoutDevice.swap(other.layoutDevice);
    std::swap(textOwner, other.textOwner);
    std::swap(text, other.text);
    raster.swap(other.raster);
    // Each text lays out on the device of the holder that now owns it.
    setLayoutDevice(text, &layoutDevice);
    setLayoutDevice(other.text, &other.layoutDevice);
}

// The box counts only when both sides are at least 1; a box of 200 x 0 is no box. Otherwise the
// laid out size is used with its fractions cut off, so 120.9 x 40.2 gives 120 x 40, and limited to
// MaxTextSide.
ISize TextLayer::sDataHolder::BoundsSize() const
{
    if (boxWidth >= 1 && boxHeight >= 1)
        return ISize(boxWidth, boxHeight);
    // An empty text covers nothing (its layout would still count margins).
    if (text->isEmpty())
        return ISize(0, 0);
    const QSizeF size = text->size();
    return ISize(truncatedSide(size.width()), truncatedSide(size.height()));
}

// The part of the bounds that the text really fills: text laid out at 300 x 50 in a box of 200 x
// 100 gives 200 x 50, where BoundsSize() gives the whole box.
ISize TextLayer::sDataHolder::ContentSize() const
{
    const QSizeF laid = text->isEmpty() ? QSizeF(0, 0) : text->size();
    ISize size(truncatedSide(laid.width()), truncatedSide(laid.height()));
    if (boxWidth > 0 && boxHeight > 0 && size.width > 0 && size.height > 0) {
        size.width = std::min(size.width, boxWidth);
        size.height = std::min(size.height, boxHeight);
    }
    return size;
}

// Works out the raster size for the current shape without allocating anything, so a shape can be
// judged before it is drawn. An unshaped text of 100 x 70 needs 128 x 128. The arithmetic is in 64
// bits because a strong scale can go far beyond the range of int.
TextLayer::sDataHolder::RasterExtent TextLayer::sDataHolder::FirstRasterSize() const
{
    RasterExtent extent;
    const ISize S = BoundsSize();
    if (S.width < 1 || S.height < 1)
        return extent;
    const DRect r = shapedRect(*this, GetXForm(IPoint(0, 0)), S);
    // roundAway in 64 bits, where doubles still hold every whole number.
    const double exact = 9007199254740992.0;
    // The comparison is negated so that NaN, which fails every comparison, also ends here. Such a
    // shape reports the largest possible extent, which FirstRasterPixels() turns into the largest
    // count.
    for (double v : { r.left, r.top, r.right, r.bottom })
        if (!(std::abs(v) < exact)) {
            extent.width = extent.height = ~0ull;
            return extent;
        }
    const auto round = [](double v) { return v >= 0 ? (long long)(v + 0.5) : (long long)(v - 0.5); };
    const long long w = round(r.right) - round(r.left), h = round(r.bottom) - round(r.top);
    // A rectangle that rounds to nothing is not drawn (and makes no raster).
    if (w < 1 || h < 1)
        return extent;
    extent.width = (unsigned long long)tileRounded(w);
    extent.height = (unsigned long long)tileRounded(h);
    return extent;
}

unsigned long long TextLayer::sDataHolder::FirstRasterPixels() const
{
    const RasterExtent extent = FirstRasterSize();
    unsigned long long pixels = 0;
    // A product that does not fit in 64 bits counts as the largest value instead of wrapping round
    // to a small one.
    if (__builtin_mul_overflow(extent.width, extent.height, &pixels))
        return ~0ull;
    return pixels;
}

sDocXForm TextLayer::sDataHolder::GetXForm(const IPoint& offset) const
{
    sDocXForm xform;
    xform.angle = angle;
    xform.scale = DPoint(scaleX, scaleY);
    xform.shear = DPoint(shearX, shearY);
    xform.ContentsResize(offset, BoundsSize());
    return xform;
}

// Converts dots per inch to Qt's dots per metre: 72 becomes 2834.6, rounded to 2835. The raster
// keeps its old drawing until UpdateRasterPlane() is called.
void TextLayer::sDataHolder::SetDPI(const DPoint& dpi)
{
    if (dpi.x == resolutionX && dpi.y == resolutionY)
        return;
    resolutionX = dpi.x;
    resolutionY = dpi.y;
    layoutDevice.setDotsPerMeterX(roundAway(dpi.x * 100.0 / 2.54));
    layoutDevice.setDotsPerMeterY(roundAway(dpi.y * 100.0 / 2.54));
    if (!text->isEmpty()) {
        const bool undo = text->isUndoRedoEnabled();
        // Recording is off so that the relayout leaves no undo step. Turning it off also empties
        // the undo stack, so earlier steps are gone even though the setting is restored.
        text->setUndoRedoEnabled(false);
        setLayoutDevice(text, &layoutDevice);
        text->setDefaultTextOption(text->defaultTextOption());
        text->setUndoRedoEnabled(undo);
    }
}

void TextLayer::sDataHolder::UpdateAntialias()
{
    const QFont::StyleStrategy strategy = antialias ? QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias)
                                                    : QFont::StyleStrategy(QFont::PreferQuality | QFont::NoAntialias);
    QFont font = text->defaultFont();
    if (font.styleStrategy() != strategy) {
        font.setStyleStrategy(strategy);
        text->setDefaultFont(font);
    }
    // The format holds a single property and is merged, so fonts, sizes and colours of the runs
    // stay. The block format is merged as well because an empty paragraph has no characters to
    // carry the strategy. The edit block makes both merges one undo step.
    QTextCursor cursor(text);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontStyleStrategy, int(strategy));
    cursor.mergeCharFormat(format);
    cursor.mergeBlockCharFormat(format);
    cursor.endEditBlock();
}

void TextLayer::sDataHolder::Clear(const Region& region)
{
    // An empty region clears nothing here, whereas UpdateRasterPlane() takes an empty region as
    // the whole text.
    if (raster.width() < 1 || raster.height() < 1 || region.isEmpty())
        return;
    clearAlpha(raster, region);
}

void TextLayer::sDataHolder::ClearAll()
{
    if (raster.width() < 1 || raster.height() < 1)
        return;
    clearAlpha(raster, Region(raster.rect()));
}

// Redraws the part of the text named by region, in text coordinates, or all of it when region is
// empty. B is the rectangle the shaped text covers in the raster, Q the part of B to paint, and K
// the part of the old raster outside B, whose leftovers must become transparent. The raster is
// resized first if needed, then Q is painted in tiles, and K is cleared last. Changed, when given,
// receives the painted tiles and K in raster coordinates, replacing what it held.
void TextLayer::sDataHolder::UpdateRasterPlane(const Region& region, const ISize&,
                                               const QAbstractTextDocumentLayout::PaintContext& callerContext,
                                               Region* changed)
{
    const bool rasterEmpty = raster.width() < 1 || raster.height() < 1;
    const ISize S = BoundsSize();
    // A text without size leaves no ink: the raster keeps its dimensions and only its alpha is
    // cleared, with the whole plane reported as changed.
    if (S.width < 1 || S.height < 1) {
        if (!rasterEmpty) {
            ClearAll();
            if (changed)
                *changed = Region(raster.rect());
        }
        return;
    }
    const sDocXForm X = GetXForm(IPoint(0, 0));
    const bool identity = identityShape(*this);
    const IRect B = roundedRect(shapedRect(*this, X, S));
    Region K(raster.rect());
    IRect Q = B;
    if (!region.isEmpty()) {
        const IRect box = region.BoundsBox();
        // A turned box is no longer upright, so it is widened to the rectangle around its mapped
        // shape; the cut with B keeps it from going beyond the text.
        Q = identity ? box : roundedRect(X.ContentsToImage(DRect(box.left, box.top, box.right, box.bottom)));
        if (!Q.isEmpty())
            Q = Q.intersected(B);
    }
    // Nothing to paint: the raster and its size stay, and changed is not written.
    if (Q.isEmpty())
        return;
    K.Exclude(B);

    const int W = raster.width(), H = raster.height();
    ISize N(B.width(), B.height());
    const bool boxSet = boxWidth >= 1 && boxHeight >= 1;
    // Keeps a raster that is only moderately too large, so small edits do not reallocate it. From
    // 640 x 640, a text of 520 x 520 has a ratio of 1.51 and keeps the raster; 500 x 500 has 1.64
    // and gets 512 x 512. A text in a box takes its exact size, rounded to tiles.
    if (!rasterEmpty && !boxSet && N.width < W && N.height < H &&
        double(W) * double(H) / (double(N.width) * double(N.height)) < 1.6)
        N = ISize(W, H);
    N = ISize(int(tileRounded(N.width)), int(tileRounded(N.height)));
    if (N.width != W || N.height != H) {
        // A raster that already has channels passes on its channels, type and profile, so a layer
        // fitted to its document stays fitted; a new one starts as 8-bit RGB with alpha.
        PixelPlane made = raster.count() > 0
                              ? PixelPlane(raster.channelSet(DataStorage::cfAll), raster.commonType(), N,
                                           raster.profile())
                              : PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true), -1, N,
                                           PixelPlane::ProfilePtr());
        if (!rasterEmpty) {
            // Only samples that stay valid are carried over: those about to be painted (Q) and
            // those to be cleared (K) are left out.
            Region kept(raster.rect());
            kept.Exclude(Q);
            for (const IRect& r : K)
                kept.Exclude(r);
            for (const IRect& r : kept)
                DataStorage::copy(made, raster, raster.channelSet(DataStorage::cfAll), r, r.topLeft());
        }
        raster.swap(made);
    }

    // Not cleared here, because each tile erases its own area before drawing. The resolution has
    // to match the layout device, or glyphs would be drawn at another size than they were laid out
    // for.
    QImage& image = GetTextPaintStorage(ISize(Q.width(), Q.height()), false);
    image.setDotsPerMeterX(layoutDevice.dotsPerMeterX());
    image.setDotsPerMeterY(layoutDevice.dotsPerMeterY());
    const int tw = std::min(Q.width(), image.width()), th = std::min(Q.height(), image.height());
    // Rounds the number of tiles up: a Q of 3000 samples over an image of 2048 takes two columns,
    // 2048 and 952 wide.
    const int nx = (Q.width() + tw - 1) / tw, ny = (Q.height() + th - 1) / th;
    const bool mapped = nx > 1 || ny > 1 || !identity;
    const QSizeF laid = text->size();
    // Text can run over its box. A single unmapped tile needs no clip, because only its own area,
    // which lies inside the box, is copied out of the image.
    const bool boxClip = mapped && boxSet && (truncatedSide(laid.width()) > S.width ||
                                              truncatedSide(laid.height()) > S.height);

    QAbstractTextDocumentLayout::PaintContext context = callerContext;
    const DataStorage::PixelFormat paintFormat = DataStorage::PixelFormat::qrgbaFormat();
    Region drawn;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const IRect t =
                IRect(Q.left + i * tw, Q.top + j * th, Q.left + i * tw + tw, Q.top + j * th + th).intersected(Q);
            if (t.isEmpty())
                continue;
            QPainter painter(&image);
            // The image still holds the previous tile. Source mode overwrites it with
            // transparency, where normal blending would leave it as it was; Plus then adds the
            // glyphs to empty samples.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(0, 0, t.width(), t.height(), Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            if (mapped) {
                DRect textRect;
                if (identity) {
                    textRect = DRect(t.left, t.top, t.right, t.bottom);
                } else {
                    // The layout clips in text coordinates, so the tile's corners go back through
                    // the inverse and the rectangle around them is used. It can be larger than the
                    // tile, but never misses a part of it.
                    const DPoint corners[4] = { DPoint(t.left, t.top), DPoint(t.right, t.top),
                                                DPoint(t.right, t.bottom), DPoint(t.left, t.bottom) };
                    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
                    for (const DPoint& c : corners) {
                        const double x = X.inverse.mapX(c.x, c.y), y = X.inverse.mapY(c.x, c.y);
                        x1 = std::min(x1, x);
                        y1 = std::min(y1, y);
                        x2 = std::max(x2, x);
                        y2 = std::max(y2, y);
                    }
                    textRect = DRect(x1, y1, x2, y2);
                }
                textRect = DRect(std::max(0.0, textRect.left), std::max(0.0, textRect.top),
                                 std::min(double(S.width), textRect.right), std::min(double(S.height), textRect.bottom));
                // The tile does not touch the text. It is skipped and not counted in drawn; the
                // painter ends with its scope.
                if (!(textRect.right > textRect.left && textRect.bottom > textRect.top))
                    continue;
                context.clip = QRectF(float(textRect.left), float(textRect.top), float(textRect.right - textRect.left),
                                      float(textRect.bottom - textRect.top));
                // Qt applies the left factor first: text goes to raster coordinates, then the
                // tile's corner moves to the image's origin. In a tile that starts at 2048, raster
                // column 2100 lands in image column 52.
                painter.setTransform(toQt(X.forward) * QTransform::fromTranslate(-t.left, -t.top));
                if (boxClip)
                    painter.setClipRect(context.clip, Qt::ReplaceClip);
            } else if (t.left != 0 || t.top != 0) {
                painter.setTransform(QTransform::fromTranslate(-t.left, -t.top));
            }
            text->documentLayout()->draw(&painter, context);
            // The painter has to finish before the pixels are read, and the engine has to be idle
            // before the next tile's painter takes it up.
            painter.end();

            // The tile plane matches the 8-bit paint image, and copyColorMatched() brings it to
            // the channels and type of the raster.
            PixelPlane tile(ChannelSet::standardChannels(DataStorage::csRGB, true), -1, ISize(t.width(), t.height()),
                            PixelPlane::ProfilePtr());
            DataStorage::setData(tile, tile.rect(), image.constBits(), unsigned(image.bytesPerLine()), paintFormat);
            DataStorage::copyColorMatched(raster, tile, tile.rect(), t.topLeft());
            drawn.Include(t);
        }
    }
    if (changed) {
        *changed = drawn;
        changed->Include(K);
    }
    for (const IRect& r : drawn)
        K.Exclude(r);
    // K may reach beyond a raster that has shrunk; clearAlpha() cuts it to the new size.
    if (!K.isEmpty() && raster.width() >= 1 && raster.height() >= 1)
        clearAlpha(raster, K);
}

// ---- the layer

std::vector<int> TextLayer::UndeclaredRunProperties(const QTextDocument& text)
{
#define CORVANTA_TEXT_RUN_PROPERTY_ID(name) int(QTextFormat::name),
    static const std::set<int> declared = {CORVANTA_TEXT_RUN_PROPERTIES(CORVANTA_TEXT_RUN_PROPERTY_ID)};
#undef CORVANTA_TEXT_RUN_PROPERTY_ID
    // A set, so each property is returned once and the ids come out in ascending order.
    std::set<int> found;
    const auto collect = [&](const QTextFormat& format) {
        const QMap<int, QVariant> properties = format.properties();
        for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
            if (!declared.count(it.key()))
                found.insert(it.key());
    };
    // Fragments exist only where a block has text, so the block's own character format is read
    // separately; otherwise the properties of an empty paragraph would be missed.
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        collect(block.blockFormat());
        collect(block.charFormat());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            collect(it.fragment().charFormat());
    }
    return std::vector<int>(found.begin(), found.end());
}


TextLayer::TextLayer() { setObjectName(QStringLiteral("TextLayer")); }

// The copy points to the same holder, so no text or raster is duplicated until one side writes
// after exclusiveData().
TextLayer::TextLayer(const TextLayer& other) : Layer(other), m_holder(other.m_holder) {}

TextLayer::~TextLayer() = default;

void TextLayer::swap(TextLayer& other)
{
    Layer::swap(other);
    std::swap(m_holder, other.m_holder);
}

// Marks the bounds as stale up front, because writes through the reference cannot be seen later.
// It does not detach a shared holder: the caller does that with exclusiveData(), as Transform()
// does.
TextLayer::HolderPtr& TextLayer::rwDataHolder()
{
    SetDirtyOpacityBounds();
    return m_holder;
}

void TextLayer::SetDataHolder(const HolderPtr& holder)
{
    m_holder = holder;
    SetDirtyOpacityBounds();
}

const PixelPlane& TextLayer::RasterPlane() const { return m_holder ? m_holder->raster : EmptyPlane(); }

// Const, yet it may replace the layer's holder with a copy of its own so that a write does not
// reach other layers. It marks no bounds as stale; that is left to the caller. Returns null
// without a holder.
PixelPlane* TextLayer::exclusiveRasterPlane() const
{
    if (!m_holder)
        return nullptr;
    HolderPtr& holder = const_cast<HolderPtr&>(m_holder);
    holder.exclusiveData();
    return &holder.data()->raster;
}

void TextLayer::DoOpacityBounds(const IRect* changed) const
{
    if (m_holder && m_holder->raster.width() >= 1 && m_holder->raster.height() >= 1)
        Layer::DoOpacityBounds(m_holder->raster.channelReadOnly(DataStorage::chAlpha), changed);
    else
        Layer::DoOpacityBounds(nullptr, nullptr);
}

void TextLayer::Accept(LayerVisitor* visitor) const { visitor->VisitTextLayer(this); }

// The raster is placed relative to the offset, so moving the layer needs no redraw.
void TextLayer::Translate(const IPoint& delta, const ISize&, XFormStrategy) { SetOffset(Offset() + delta); }

sDocXForm TextLayer::GetXForm(bool withOffset) const
{
    if (!m_holder)
        return sDocXForm();
    return m_holder->GetXForm(withOffset ? Offset() : IPoint(0, 0));
}

// Changes the shape and draws the text afresh instead of resampling pixels, so edges stay sharp.
// Angles and shears add up and scales multiply: 10 and 20 degrees give 30, a scale of 2 and one of
// 1.5 give 3.
void TextLayer::Transform(const Layer* source, const sDocXForm& xform, const ISize& documentSize, XFormStrategy,
                          DataStorage::ProgressData*)
{
    const TextLayer* from = qobject_cast<const TextLayer*>(source);
    if (xform.IsEmpty() || !from || !from->DataHolder() || !m_holder)
        return;
    const sDocXForm G = from->GetXForm(true);
    // Reads from left to right: text to document, then relative to the corner of xform's contents,
    // then through xform. The smallest mapped corner becomes the new offset.
    const tAffineTransform<double> combined =
        G.forward *
        tAffineTransform<double>::translation(-double(xform.contents.left), -double(xform.contents.top)) *
        xform.forward;
    const double w = G.contents.width(), h = G.contents.height();
    const DPoint corners[4] = { DPoint(0, 0), DPoint(w, 0), DPoint(w, h), DPoint(0, h) };
    double minX = INFINITY, minY = INFINITY;
    for (const DPoint& c : corners) {
        minX = std::min(minX, combined.mapX(c.x, c.y));
        minY = std::min(minY, combined.mapY(c.x, c.y));
    }
    // The offset is stored as int, so anything beyond 1e9 is refused. std::min passes over NaN, so
    // when every corner is NaN the minimum stays infinite and ends here too.
    if (!std::isfinite(minX) || !std::isfinite(minY) || std::abs(minX) > 1e9 || std::abs(minY) > 1e9)
        return;
    // Holds a reference of its own to the source's holder. If source is this layer or shares its
    // holder, exclusiveData() then makes a copy, and the values read below are not the ones being
    // written.
    const HolderPtr sourceHolder = from->DataHolder();
    HolderPtr& holder = rwDataHolder();
    holder.exclusiveData();
    sDataHolder& data = *holder.data();
    struct {
        float angle;
        double scaleX, scaleY, shearX, shearY;
    } const before = { data.angle, data.scaleX, data.scaleY, data.shearX, data.shearY };
    data.angle = sourceHolder->angle + xform.angle;
    data.scaleX = sourceHolder->scaleX * xform.scale.x;
    data.scaleY = sourceHolder->scaleY * xform.scale.y;
    data.shearX = sourceHolder->shearX + xform.shear.x;
    data.shearY = sourceHolder->shearY + xform.shear.y;
    // A shape whose raster no writer stores and no reader opens is not
    // made: the layer keeps the shape it had.
    if (!data.RasterWithinLimit()) {
        data.angle = before.angle;
        data.scaleX = before.scaleX;
        data.scaleY = before.scaleY;
        data.shearX = before.shearX;
        data.shearY = before.shearY;
        return;
    }
    // Comes after the size check, so a refused shape leaves the offset as it was. floor() goes
    // down for negative values as well: -3.2 gives -4.
    SetOffset(IPoint(int(std::floor(minX)), int(std::floor(minY))));
    QAbstractTextDocumentLayout::PaintContext context;
    data.UpdateRasterPlane(Region(), documentSize, context, nullptr);
}

void TextLayer::InitValidation(const DocumentData* document) const
{
    // A layer with other owners also belongs to other document states, so it is not converted
    // here.
    if (!document || refCount() > 1)
        return;
    Layer::InitValidation(document);
    if (!m_holder)
        return;
    const PixelPlane& plane = m_holder->raster;
    if (plane.commonType() == document->ChannelType() &&
        plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha) == document->ChannelSet() &&
        plane.profile() == document->Profile())
        return;
    // The new plane is filled before exclusiveData(), because plane refers into the present
    // holder, which the layer may let go of in that call. The swap then puts the result in place
    // without copying it again.
    PixelPlane fitted(document->ChannelSet(), document->ChannelType(), plane.size(), document->Profile());
    if (plane.width() >= 1 && plane.height() >= 1)
        DataStorage::copyColorMatched(fitted, plane, plane.rect(), IPoint(0, 0));
    SetDirtyOpacityBounds();
    HolderPtr& holder = const_cast<HolderPtr&>(m_holder);
    holder.exclusiveData();
    holder.data()->raster.swap(fitted);
}

} // namespace Document
} // namespace Nuvel
