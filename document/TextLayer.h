#pragma once
// The layer kind that holds rich text: a QTextDocument laid out at a
// resolution of its own, optionally in a fixed box, placed in the document
// by angle, scale and shear. Its raster is drawn from the text with
// QPainter into a per-thread 32-bit image, tile by tile, and written colour
// converted into the layer's raster plane, which is then used like the
// raster of any layer.
//
// The text and everything derived from it live in one counted holder
// shared copy-on-write between document states: a writer takes
// rwDataHolder() and calls exclusiveData() on it before changing anything.
//
// New texts default to the font bundled with the program (DejaVu Sans), so
// a text renders the same pixels whatever fonts the system has.

#include "document/Layer.h"
#include "document/ModelMembers.h"

#include "base/Region.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QString>
#include <QTextDocument>
#include <QTransform>

#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {

// Registers the bundled font with the font database (once; needs a
// QGuiApplication) and returns its family name, empty when it could not be
// registered.
QString BundledTextFontFamily();

class TextLayer : public Layer {
    Q_OBJECT
public:
    // Laid-out sizes count at most this many pixels per side.
    static constexpr int MaxTextSide = 16000;
    // The largest raster a text layer draws (sDataHolder::FirstRasterSize,
    // its sides in whole tiles of 64): a transform makes no larger one,
    // every writer stores a text layer up to it and refuses a larger one,
    // and every reader takes it (the text's raster is drawn from the text,
    // never read: a side of any length within it is drawn, so no reader
    // bounds a side on its own). The pixel limit of the readers.
    static constexpr unsigned long long MaxRasterPixels = 1ull << 28;

    // How the text's painter draws a glyph. Only a glyph under a plain scale
    // and turn (mirrored or not) whose em square, widened by its font's
    // stretch, is at most BitmapGlyphSide pixels a side is drawn from a
    // bitmap that the font renderer makes and keeps; every other glyph (any
    // shear, unequal scales, a wide stretch) is filled from its outline,
    // which draws at any length under any shape. Qt itself draws glyphs
    // larger in area as outlines, so ordinary text draws as anywhere else.
    // pixelSize is the size the renderer's font has (its own rounding of a
    // point size), stretch in percent (0: not stretched), matrix the
    // painter's (its translation does not count).
    static constexpr double BitmapGlyphSide = 64.0;
    static bool DrawsGlyphsFromBitmap(double pixelSize, int stretch, const QTransform& matrix);

    // The formats a text's characters and paragraphs hold: the
    // QTextFormat properties the text tools and the readers set, each kept
    // or said by every layered format (ModelMembers.h; the property table
    // has a row for each). UndeclaredRunProperties names any other.
#define CORVANTA_TEXT_RUN_PROPERTIES(X) \
    X(FontFamily) \
    X(FontPointSize) \
    X(FontWeight) \
    X(FontItalic) \
    X(FontFamilies) \
    X(FontUnderline) \
    X(TextUnderlineStyle) \
    X(FontStrikeOut) \
    X(FontOverline) \
    X(FontCapitalization) \
    X(FontWordSpacing) \
    X(FontStyleStrategy) \
    X(ForegroundBrush) \
    X(TextVerticalAlignment) \
    X(BlockAlignment) \
    X(TextIndent) \
    X(BlockLeftMargin) \
    X(BlockRightMargin) \
    X(BlockIndent) \
    X(LayoutDirection)
    // The properties of text's formats that CORVANTA_TEXT_RUN_PROPERTIES
    // does not name (QTextFormat::Property ids, ascending, each once).
    static std::vector<int> UndeclaredRunProperties(const QTextDocument& text);

    class sDataHolder : public RefCounted<MultiThreadedLocks> {
    public:
        sDataHolder();
        // Copies the values, the layout device and the raster (sharing its
        // tiles); clones the text with its undo setting.
        sDataHolder(const sDataHolder& other);
        sDataHolder& operator=(const sDataHolder&) = delete;
        ~sDataHolder() override;
        void swap(sDataHolder& other);

        // The fixed box when both sides are at least 1, else the text's
        // laid-out size (truncated, at most MaxTextSide per side).
        ISize BoundsSize() const;
        // The size the text itself covers, within the box when there is one.
        ISize ContentSize() const;
        // The raster that drawing the whole text into an empty raster makes
        // (what a load allocates): the text's rectangle under angle, scale
        // and shear rounded out to whole samples, each side then rounded up
        // to a multiple of 64; 0 x 0 when the text covers nothing. In 64
        // bits: a damaged scale or shear may give any size, and a rectangle
        // beyond 2^53 or not finite gives UINT64_MAX sides.
        struct RasterExtent {
            unsigned long long width = 0, height = 0;
        };
        RasterExtent FirstRasterSize() const;
        // The pixels of FirstRasterSize (UINT64_MAX when they do not fit in
        // 64 bits).
        unsigned long long FirstRasterPixels() const;
        // Whether FirstRasterSize holds at most MaxRasterPixels.
        bool RasterWithinLimit() const { return FirstRasterPixels() <= MaxRasterPixels; }
        sDocXForm GetXForm(const IPoint& offset) const;
        void SetDPI(const ::Nuvel::Detail::PointT<double>& dpi);
        void UpdateAntialias();
        // Only alpha is cleared (an empty raster or region does nothing).
        void Clear(const ::Nuvel::Detail::tRegion<int>& region);
        void ClearAll();
        // Draws the text inside region (text coordinates; empty: all) into
        // the raster, growing it as needed (sides multiples of 64). changed,
        // when given, receives the raster area that changed.
        void UpdateRasterPlane(const ::Nuvel::Detail::tRegion<int>& region, const ISize& documentSize,
                               const QAbstractTextDocumentLayout::PaintContext& context,
                               ::Nuvel::Detail::tRegion<int>* changed = nullptr);

        // textOwner is the parent of text, owned with it: it answers images
        // named by a path or URL with a blank one, so a text reads no file
        // of the machine; images embedded in the text as data: URLs are
        // drawn.
#define CORVANTA_TEXT_HOLDER_MEMBERS(X) \
    X(bool, antialias, = true) \
    X(int, boxWidth, = 0) \
    X(int, boxHeight, = 0) \
    X(float, angle, = 0) \
    X(double, scaleX, = 1.0) \
    X(double, scaleY, = 1.0) \
    X(double, shearX, = 0.0) \
    X(double, shearY, = 0.0) \
    X(double, resolutionX, = 0.0) \
    X(double, resolutionY, = 0.0) \
    X(QImage, layoutDevice, ) \
    X(QObject*, textOwner, = nullptr) \
    X(QTextDocument*, text, = nullptr) \
    X(PixelPlane, raster, )
        CORVANTA_TEXT_HOLDER_MEMBERS(CORVANTA_DECLARE_MEMBER)
    };
    using HolderPtr = SharedPtr<sDataHolder, CloneViaCopyConstructor>;

    TextLayer();
    TextLayer(const TextLayer& other);
    ~TextLayer() override;
    Scriptable* Clone() const override { return new TextLayer(*this); }
    void swap(TextLayer& other);

    eLayerType LayerType() const override { return ltText; }
    eLayerCaps LayerCaps() const override { return eLayerCaps(0x6); }
    // Moves the offset only (the raster is not redrawn).
    void Translate(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy) override;
    sDocXForm GetXForm(bool withOffset) const override;
    // Combines source's angle, scale and shear with xform's and redraws.
    void Transform(const Layer* source, const sDocXForm& xform, const ISize& documentSize, XFormStrategy strategy,
                   DataStorage::ProgressData* progress) override;
    void DoOpacityBounds(const IRect* changed) const override;
    const PixelPlane& RasterPlane() const override;
    void Accept(LayerVisitor* visitor) const override;
    void InitValidation(const DocumentData* document) const override;

    const HolderPtr& DataHolder() const { return m_holder; }
    HolderPtr& rwDataHolder();
    void SetDataHolder(const HolderPtr& holder);

protected:
    PixelPlane* exclusiveRasterPlane() const override;

private:
#define CORVANTA_TEXT_LAYER_MEMBERS(X) X(HolderPtr, m_holder, )
    CORVANTA_TEXT_LAYER_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

namespace Private {
// An image whose painter draws glyphs as TextLayer::DrawsGlyphsFromBitmap
// says: Qt's raster engine, asked by the painter whether a glyph comes from
// the font renderer's bitmaps, answers no for every other glyph, which it
// then fills from its outline. The engine is made anew when the image's
// pixels move (it holds them from its making).
class cTextPaintImage : public QImage {
public:
    cTextPaintImage() = default;
    cTextPaintImage(const cTextPaintImage&) = delete;
    cTextPaintImage& operator=(const cTextPaintImage&) = delete;
    ~cTextPaintImage() override;
    cTextPaintImage& operator=(QImage&& image);
    QPaintEngine* paintEngine() const override;

private:
    mutable std::unique_ptr<QPaintEngine> m_engine;
    mutable const uchar* m_engineBits = nullptr;
    mutable QSize m_engineSize;
    mutable qsizetype m_engineLine = 0;
};

// One thread's paint image.
class cTextPaintStorage {
public:
    QImage& Get(const ISize& size, bool clear);

private:
    cTextPaintImage m_image;
};
} // namespace Private

// The calling thread's paint image, grown to at least size (each side
// between 256 and 2048; it never shrinks), filled with 0 when clear is set.
QImage& GetTextPaintStorage(const ISize& size, bool clear);

} // namespace Document
} // namespace Nuvel
