// Documents made at random from a seed (every layer kind, text in many
// character and block formats at any shape (steep shears too), effects of
// every kind, masks, Blend If ranges, selections, metadata, several states
// of differing sizes and colour spaces), each saved by the writer and
// reopened by the reader: the document read is the document saved, its flat
// image the one saved, and nothing the writer saved is refused.
//
// Sizes, offsets, shapes and counts reach the writer's own limits now and
// then. The test runs a fixed set of seeds and one fresh seed of its own
// (printed, to replay it); a longer run takes its seeds and counts from the
// environment (docs/nuvel-round-trip.md).

#include "NuvelTestSupport.h"

#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"
#include "document/fileformat/formats/panels/SaveOptionsNuvel.h"

#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/AdjustLayer.h"
#include "document/Adjustment.h"
#include "document/ArtisticLayer.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/LayerCombinerFilter.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/TextLayer.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/Emboss.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/PerspectiveShadow.h"
#include "document/effects/Satin.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::DataStorage;

namespace {

// Makes documents from seeded random numbers, saves them with the native format, loads them again
// and compares a text description of both sides. One random source is passed through all the
// builders, so a seed fixes the sequence of draws and with it the document; adding, removing or
// reordering a draw changes what follows it. The description covers states, layers, selections and
// hashes of the pixels, while effect parameters are compared object by object beside it. Each
// document is also loaded flat, and what was loaded is saved and loaded once more. Later tests put
// single values at the writer's limits and one past them, where the save must fail with a set
// message.
class Dice {
public:
    explicit Dice(unsigned seed)
        : m_rng(seed)
    {
    }
    // Both ends are included. lo must not be above hi, which the distribution requires, so callers
    // guard counts and sizes that could be zero.
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // True in the given percentage of draws: the draw is 1 to 100, so 0 is never true and 100 is
    // always true.
    bool coin(int percent = 50) { return in(1, 100) <= percent; }
    // The upper end is excluded, unlike in in().
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
    // Returns a reference into v, which must not be empty. When v is a temporary the result has to
    // be used within the same expression, as the resolution draws in TextLayerOf do.
    template <class T> const T& pick(const std::vector<T>& v) { return v[size_t(in(0, int(v.size()) - 1))]; }

private:
    // The engine's number sequence is fixed by the C++ standard but the distributions over it are
    // not, so a seed is sure to repeat a document only with the same standard library.
    std::mt19937 m_rng;
};

// Now and then (percent) a size up to the writer's own limit: one side up
// to BlockFileStruct::MaxSide, the other a few samples (the planes are
// sparse: a whole side costs little), else the small size.
ISize SizeUpToTheLimit(Dice& d, int percent, const ISize& small)
{
    // The small size was drawn by the caller before this call, so its numbers are used up even
    // when a large one replaces it.
    if (!d.coin(percent))
        return small;
    // In 30 percent of the large sizes the side is the limit or one below it, as an even draw over
    // 300000 values would hardly ever land there.
    const int side = d.coin(30) ? int(BlockFileStruct::MaxSide) - d.in(0, 1) : d.in(1, int(BlockFileStruct::MaxSide));
    // With at most 4 samples across, the largest plane is 300000 x 4 = 1200000 samples, far below
    // the limit on a raster's total.
    const int other = d.in(1, 4);
    return d.coin() ? ISize(side, other) : ISize(other, side);
}

// Now and then (percent) an offset up to the writer's limit either way,
// else the small one.
IPoint OffsetUpToTheLimit(Dice& d, int percent, const IPoint& small)
{
    if (!d.coin(percent))
        return small;
    const int limit = BlockFileStruct::MaxOffset;
    // Called once for each axis, so one coordinate may sit at the limit while the other is
    // ordinary, and their signs are independent.
    const auto one = [&] { return d.coin(30) ? (d.coin() ? limit : -limit) : d.in(-limit, limit); };
    return IPoint(one(), one());
}

// The pixel format of one document. It is drawn once and handed to its states, raster layers and
// composite; masks, selections and artistic layers use formats of their own.
struct Kind {
    ColorSpace space;
    ChannelType type;
    bool alpha;
};

// A channel with a few rectangles of values (and, for small ones, every
// sample its own).
void FillChannel(Dice& d, DataChannel& c)
{
    // Both sides must be at least 1, since the draws below run from 0 to the side less one.
    const ISize size = c.size();
    // The loop below runs to rects inclusive, so one to five rectangles are drawn and no channel
    // goes without a fill.
    const int rects = d.in(0, 4);
    for (int i = 0; i <= rects; ++i) {
        const int x = d.in(0, size.width - 1), y = d.in(0, size.height - 1);
        // The far edges are drawn from one past the near ones, so no rectangle is empty: a width
        // of 1 gives x = 0 and a right edge of 1.
        const IRect r(x, y, d.in(x + 1, size.width), d.in(y + 1, size.height));
        // fillRect is given only the address of the value, so the variable must have the channel's
        // sample type; the last branch takes the remaining types as float.
        if (c.type() == ChannelType_u8) {
            const uint8_t v = uint8_t(d.in(0, 255));
            c.fillRect(r, &v);
        } else if (c.type() == ChannelType_u16) {
            const uint16_t v = uint16_t(d.in(0, 65535));
            c.fillRect(r, &v);
        } else if (c.type() == ChannelType_double) {
            const double v = d.real(0.0, 1.0);
            c.fillRect(r, &v);
        } else {
            const float v = float(d.real(0.0, 1.0));
            c.fillRect(r, &v);
        }
    }
    // Up to 64 samples, such as 8 x 8, are set one at a time over the rectangles. That gives
    // neighbours with differing values at a small cost, and larger channels keep their flat areas.
    if (size.width * size.height <= 64)
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const IRect r(x, y, x + 1, y + 1);
                if (c.type() == ChannelType_u8) {
                    const uint8_t v = uint8_t(d.in(0, 255));
                    c.fillRect(r, &v);
                } else if (c.type() == ChannelType_u16) {
                    const uint16_t v = uint16_t(d.in(0, 65535));
                    c.fillRect(r, &v);
                } else if (c.type() == ChannelType_double) {
                    const double v = d.real(0.0, 1.0);
                    c.fillRect(r, &v);
                } else {
                    const float v = float(d.real(0.0, 1.0));
                    c.fillRect(r, &v);
                }
            }
}

// A plane of the kind with its channels filled independently, alpha among them when the kind has
// it. It carries no profile of its own.
PlanePtr PlaneOf(Dice& d, const Kind& kind, const ISize& size)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(kind.space, kind.alpha), kind.type, size,
        PixelPlane::ProfilePtr()));
    for (Channel c : plane->channelSet(cfAll))
        FillChannel(d, *plane.data()->channelWriteOnly(c));
    return plane;
}

// Masks have 8-bit samples whatever the document's type, and a size unrelated to that of their
// layer.
ChannelPtr MaskOf(Dice& d)
{
    ChannelPtr mask(new DataChannel(SizeUpToTheLimit(d, 2, ISize(d.in(1, 30), d.in(1, 30))), ChannelType_u8));
    FillChannel(d, *mask.data());
    return mask;
}

QString NameOf(Dice& d)
{
    // The names try what text storage can get wrong: an empty string, accents and other scripts,
    // characters that mean something in markup, and a length of 300.
    static const std::vector<QString> names = { QString(), QStringLiteral("Layer"), QStringLiteral("Ébauche à l'huile"),
        QStringLiteral("油彩 1"), QStringLiteral("Фон"), QStringLiteral("a \"quoted\" <name> & more"),
        QString(300, QChar('x')) };
    // Half the names get a number appended, so the empty name also turns up as digits alone.
    return d.pick(names) + (d.coin() ? QString::number(d.in(0, 999)) : QString());
}

ColorExchange ColourOf(Dice& d)
{
    ColorExchange c(QColor(d.in(0, 255), d.in(0, 255), d.in(0, 255)));
    // Index 3 follows the three RGB values and is the opacity; the other 70 percent keep the
    // opacity the QColor gives.
    if (d.coin(30))
        c.setValue(3, float(d.in(0, 100)) / 100.f);
    return c;
}

// The blend modes that layers and effects draw from. PassThrough is missing on purpose of the
// list's use: CommonOf gives it to groups alone.
const std::vector<LayerCombiner::eMode>& Modes()
{
    static const std::vector<LayerCombiner::eMode> modes = { LayerCombiner::Normal, LayerCombiner::Dissolve,
        LayerCombiner::Darken, LayerCombiner::Multiply, LayerCombiner::ColorBurn, LayerCombiner::Lighten,
        LayerCombiner::Screen, LayerCombiner::ColorDodge, LayerCombiner::LinearDodge, LayerCombiner::Overlay,
        LayerCombiner::SoftLight, LayerCombiner::HardLight, LayerCombiner::Difference, LayerCombiner::Exclusion,
        LayerCombiner::Subtract, LayerCombiner::Divide };
    return modes;
}

// The part shared by all effects: a result mode, an opacity in steps of a hundredth, and the
// disabled flag in a quarter of them. EffectOf calls it once, after the parameters of the kind are
// set.
void HeadOf(Dice& d, LayerEffect& e)
{
    e.rwResultCombiner().ExclusiveData();
    e.rwResultCombiner()->SetMode(d.pick(Modes()));
    e.rwResultCombiner()->SetOpacityCoeff(float(d.in(0, 100)) / 100.f);
    e.SetDisabled(d.coin(25));
}

// One effect of the kind with every parameter drawn within the range its
// panel offers.
shared_ptr<LayerEffect> EffectOf(Dice& d, int type)
{
    shared_ptr<LayerEffect> made;
    // Each case hands its new object to made, which owns it from there on. Of the types without a
    // case of their own, emboss and bevel are told apart in the default branch and any other
    // number becomes a Scarf, so a newly added effect type needs its own case here to be tested.
    switch (type) {
    case LayerEffect::tColorOverlay: {
        ColorOverlay* e = new ColorOverlay();
        e->rwParams().color = ColourOf(d);
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    case LayerEffect::tDropShadow: {
        DropShadow* e = new DropShadow();
        DropShadow::EffectParams& p = e->rwParams();
        p.color = ColourOf(d);
        p.distance = d.in(0, 300), p.angle = d.in(-180, 180), p.spread = d.in(0, 100), p.size = d.in(0, 300);
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    case LayerEffect::tInnerShadow: {
        InnerShadow* e = new InnerShadow();
        InnerShadow::EffectParams& p = e->rwParams();
        p.color = ColourOf(d);
        p.distance = d.in(0, 300), p.angle = d.in(-180, 180), p.choke = d.in(0, 100), p.size = d.in(0, 300);
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    case LayerEffect::tSatin: {
        Satin* e = new Satin();
        Satin::EffectParams& p = e->rwParams();
        p.color = ColourOf(d);
        p.distance = d.in(0, 300), p.angle = d.in(0, 180), p.size = d.in(0, 300), p.invert = d.coin();
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    case LayerEffect::tOuterGlow: {
        OuterGlow* e = new OuterGlow();
        OuterGlow::EffectParams& p = e->rwParams();
        p.color = ColourOf(d);
        // The glows draw their size from 1, while the shadows above also draw 0.
        p.spread = d.in(0, 100), p.range = d.in(0, 100), p.size = d.in(1, 300);
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    case LayerEffect::tInnerGlow: {
        InnerGlow* e = new InnerGlow();
        InnerGlow::EffectParams& p = e->rwParams();
        p.color = ColourOf(d);
        p.choke = d.in(0, 100), p.range = d.in(0, 100), p.size = d.in(1, 300);
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    case LayerEffect::tColorStroke: {
        ColorStroke* e = new ColorStroke();
        ColorStroke::EffectParams& p = e->rwParams();
        p.color = ColourOf(d);
        p.size = d.in(1, 200), p.spare = d.in(0, 200), p.smooth = d.in(0, 50), p.border = d.in(0, 100);
        p.position = d.in(0, 2);
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    case LayerEffect::tPerspectiveShadow: {
        PerspectiveShadow* e = new PerspectiveShadow();
        PerspectiveShadow::EffectParams& p = e->rwParams();
        p.color = ColourOf(d);
        // The altitude stays strictly between 0 and 90 here; the emboss family below includes both
        // ends.
        p.damp = d.in(0, 100), p.angle = d.in(-180, 180), p.altitude = d.in(1, 89), p.spread = d.in(0, 100);
        p.smooth = d.in(0, 100);
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    default: {
        // The casts give the branches of the conditional one common type, BaseEmboss*, without
        // which it would not compile.
        BaseEmboss* e = type == LayerEffect::tEmboss
            ? static_cast<BaseEmboss*>(new Emboss())
            : (type == LayerEffect::tBevel ? static_cast<BaseEmboss*>(new Bevel()) : new Scarf());
        BaseEmboss::EffectParams& p = e->rwParams();
        p.hlColor = ColourOf(d);
        p.shColor = ColourOf(d);
        p.hlOpacity = d.in(0, 100), p.shOpacity = d.in(0, 100), p.size = d.in(1, 200), p.smooth = d.in(0, 50);
        p.angle = d.in(-180, 180), p.altitude = d.in(0, 90), p.depth = d.in(1, 150), p.border = d.in(0, 100);
        p.spare = d.in(0, 100), p.position = d.in(0, 2);
        made = shared_ptr<LayerEffect>(e);
        break;
    }
    }
    HeadOf(d, *made);
    return made;
}

// The header fields every kind shares.
void CommonOf(Dice& d, Layer& layer, bool group)
{
    layer.SetName(NameOf(d));
    layer.SetCommonVisible(d.coin(80));
    layer.SetMaskLinked(d.coin());
    layer.SetAllEffectsDisabled(d.coin(20));
    unsigned locks = 0;
    // Each lock is drawn separately, so combinations occur, including the one for all together
    // with single ones.
    for (unsigned bit : { unsigned(llPosition), unsigned(llPixels), unsigned(llTransparency), unsigned(llAll) })
        if (d.coin(20))
            locks |= bit;
    layer.SetLayerLocks(LayerLocks(locks));
    layer.SetOffset(OffsetUpToTheLimit(d, 2, IPoint(d.in(-40, 80), d.in(-40, 80))));
    shared_ptr<LayerCombiner> combiner(new LayerCombiner());
    // The coin is thrown only for a group, and half the groups get PassThrough. Other layers take
    // a mode from the common list.
    combiner->SetMode(group && d.coin() ? LayerCombiner::PassThrough : d.pick(Modes()));
    // 30 percent are exactly opaque; the others lie on a grid of thousandths from 0 to 1.
    combiner->SetOpacityCoeff(d.coin(30) ? 1.f : float(d.in(0, 1000)) / 1000.f);
    layer.SetCombiner(combiner);
    if (d.coin(30)) {
        FilterPtr filter(new LayerCombinerFilter());
        // Both ranges are filled by the same loop, the layer's own and the one for what lies
        // beneath.
        LayerCombinerFilter::sParam* ranges[] = { &filter.data()->thisLayer, &filter.data()->underLayer };
        for (LayerCombinerFilter::sParam* r : ranges) {
            // Each bound is drawn from the one before it, so the four come out in rising order
            // with equals allowed: a = 200 leaves b within 200 to 255.
            const int a = d.in(0, 255), b = d.in(a, 255), c = d.in(b, 255), e = d.in(c, 255);
            r->minLow = uint8_t(a), r->minHigh = uint8_t(b), r->maxLow = uint8_t(c), r->maxHigh = uint8_t(e);
        }
        // Describe prints the ranges of a filter whenever the layer has one, so a filter that
        // changes nothing is kept off the layer and cannot count as a difference.
        if (!filter->IsIdentity())
            layer.SetCombinerFilter(filter);
    }
    if (d.coin(30)) {
        // The mask offset is set only along with a mask, and Describe likewise prints it only
        // then.
        layer.SetMask(MaskOf(d));
        layer.SetMaskOffset(OffsetUpToTheLimit(d, 2, IPoint(d.in(-20, 40), d.in(-20, 40))));
    }
    // Four layers in ten get one to four effects. The types are drawn with repetition, so one
    // layer may carry the same kind twice, and their order is part of the comparison.
    const int effects = d.coin(40) ? d.in(1, 4) : 0;
    for (int i = 0; i < effects; ++i)
        layer.AddEffect(EffectOf(d, d.in(0, LayerEffect::TypeCount - 1)), -1);
}

// Text in runs of differing character formats over several blocks of
// differing block formats.
void TextOf(Dice& d, QTextDocument& text)
{
    // Works through a cursor on the layer's own document, so the text goes straight into the
    // holder that TextLayerOf prepared.
    QTextCursor cursor(&text);
    static const std::vector<QString> words = { QStringLiteral("Oil"), QStringLiteral("on canvas"),
        QStringLiteral("Ölfarbe"), QStringLiteral("油絵"), QStringLiteral("1889"), QStringLiteral("—"),
        QStringLiteral("a b  c"), QStringLiteral("&<>\"'") };
    // The last family is made up, so a name with no installed font has to come through the save as
    // well.
    static const std::vector<QString> families = { QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
        QStringLiteral("Liberation Mono"), QStringLiteral("No Such Family") };
    const int blocks = d.in(1, 3);
    for (int b = 0; b < blocks; ++b) {
        // A new text document already has one block. The first runs go into it with its default
        // format, and only later blocks are inserted with a format of their own.
        if (b > 0) {
            QTextBlockFormat block;
            static const std::vector<Qt::Alignment> aligns = { Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                Qt::AlignJustify };
            block.setAlignment(d.pick(aligns));
            if (d.coin(30))
                block.setIndent(d.in(1, 3));
            cursor.insertBlock(block);
        }
        const int runs = d.in(1, 4);
        for (int r = 0; r < runs; ++r) {
            // A fresh format for each run: a property not drawn stays unset and falls back to the
            // document's default font, the case that Describe resolves when it prints.
            QTextCharFormat f;
            if (d.coin(40))
                f.setFontWeight(d.coin() ? QFont::Bold : QFont::Light);
            if (d.coin(30))
                f.setFontItalic(true);
            if (d.coin(20))
                f.setFontUnderline(true);
            if (d.coin(20))
                f.setFontStrikeOut(true);
            // A later draw may replace this size of 4 to 40 by one of 41 to 160, so large glyphs
            // turn up in few runs.
            if (d.coin(50))
                f.setFontPointSize(d.in(4, 40));
            if (d.coin(40))
                f.setFontFamily(d.pick(families));
            if (d.coin(40))
                f.setForeground(QColor(d.in(0, 255), d.in(0, 255), d.in(0, 255)));
            if (d.coin(15))
                f.setBackground(QColor(d.in(0, 255), d.in(0, 255), d.in(0, 255)));
            if (d.coin(15))
                f.setVerticalAlignment(d.coin() ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
            if (d.coin(10))
                f.setFontCapitalization(d.coin() ? QFont::AllUppercase : QFont::SmallCaps);
            if (d.coin(10))
                f.setFontPointSize(d.in(41, 160));
            if (d.coin(10))
                f.setFontOverline(true);
            if (d.coin(10))
                f.setFontWordSpacing(d.in(0, 20));
            // Letter spacing and stretch are not made: the stored text (its
            // HTML) keeps neither, and nothing of the program sets them.
            cursor.insertText(d.pick(words) + QLatin1Char(' '), f);
        }
    }
}

// A text layer: box or point text, at a shape drawn at random; one whose
// glyphs drawn from bitmaps would be stretched beyond the bound is brought
// to a fraction of it, as a transform the document takes.
shared_ptr<Layer> TextLayerOf(Dice& d)
{
    // The holder is filled completely before it is given to the layer; h is a reference to what it
    // holds.
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder());
    TextLayer::sDataHolder& h = *holder.data();
    // Now and then a larger box and resolution (a box holds the raster to
    // its size).
    const bool large = d.coin(5);
    // Large layers get a box without a further throw. Of the others, half get one and the rest
    // keep the holder's default width and height.
    if (large || d.coin()) {
        h.boxWidth = d.in(1, large ? 1500 : 200);
        h.boxHeight = d.in(1, large ? 800 : 120);
    }
    // Horizontal and vertical resolution are drawn separately, so unequal pairs such as 300 by 72
    // occur.
    h.SetDPI(::Nuvel::Detail::PointT<double>(d.pick(std::vector<double> { 72.0, 96.0, 150.0, 300.0 }),
        d.pick(std::vector<double> { 72.0, 96.0, 300.0 })));
    // Replaces the pair just set by two uneven values anywhere from 1 to 1200.
    if (large)
        h.SetDPI(::Nuvel::Detail::PointT<double>(d.real(1.0, 1200.0), d.real(1.0, 1200.0)));
    h.antialias = d.coin(70);
    TextOf(d, *h.text);
    // The other 40 percent keep the holder's default shape.
    if (d.coin(60)) {
        h.angle = float(d.in(-180, 180));
        h.scaleX = d.real(0.2, 3.0);
        // In 30 percent of the shapes both scales are the same, which is a plain enlargement.
        h.scaleY = d.coin(30) ? h.scaleX : d.real(0.2, 3.0);
        h.shearX = d.coin(40) ? d.real(-1.5, 1.5) : 0.0;
        h.shearY = d.coin(40) ? d.real(-1.5, 1.5) : 0.0;
        // Now and then a steep shear, whose glyphs come from their outlines.
        if (d.coin(10))
            h.shearX = d.real(-12.0, 12.0);
        // Now and then a shape up to the writer's limit: shears of
        // thousands either way, scales of hundreds (a raster side of
        // millions).
        if (d.coin(4)) {
            // One value of one pair is replaced: either a shear or a scale. The scales drawn here
            // may be negative or very near zero, and the check that follows catches those too flat
            // to use.
            if (d.coin())
                (d.coin() ? h.shearX : h.shearY) = d.real(-20000.0, 20000.0);
            else
                (d.coin() ? h.scaleX : h.scaleY) = d.real(-1000.0, 1000.0);
        }
        // A shape whose raster would pass the one limit of text rasters
        // (which the writer refuses and a transform does not make) is
        // brought back.
        if (std::abs(h.scaleX) < 1e-3 || std::abs(h.scaleY) < 1e-3 || !h.RasterWithinLimit()) {
            // The whole shape goes back to neutral, not just the value that was too large. Text,
            // box and resolution stay as drawn.
            h.angle = 0.f;
            h.scaleX = h.scaleY = 1.0;
            h.shearX = h.shearY = 0.0;
        }
    }
    shared_ptr<TextLayer> layer(new TextLayer());
    layer->SetDataHolder(holder);
    // False keeps PassThrough away, which is for groups.
    CommonOf(d, *layer, false);
    return layer;
}

// Builds a layer from a paint plane, two further channels over the same area, and sometimes a
// texture. These have formats of their own and do not follow the document's kind.
shared_ptr<Layer> ArtisticLayerOf(Dice& d)
{
    ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder());
    ArtisticLayer::sDataHolder& h = *holder.data();
    // The two flags are drawn separately, so all four combinations occur, whether or not a texture
    // is set below.
    h.flags = (d.coin() ? uint32_t(ArtisticLayer::TextureOn) : 0u) | (d.coin() ? uint32_t(ArtisticLayer::BackgroundOn) : 0u);
    // Quarter steps are exact in a float, so the printed values compare as text without rounding
    // noise.
    h.textureScale = float(d.in(1, 40)) / 4.f;
    h.textureRelief = float(d.in(0, 40)) / 4.f;
    h.backgroundOpacity = float(d.in(1, 100)) / 100.f;
    h.transition = float(d.in(0, 100)) / 100.f;
    h.color1 = ColorExchange(QColor(d.in(0, 255), d.in(0, 255), d.in(0, 255)));
    h.color2 = ColorExchange(QColor(d.in(0, 255), d.in(0, 255), d.in(0, 255)));
    // One size for the paint, its height and the auxiliary channel, since all three describe the
    // same samples.
    const ISize size(d.in(1, 40), d.in(1, 40));
    h.paintPlane = PlaneOf(d, Kind { csRGB, ChannelType_u8, true }, size);
    // The channel is filled through the raw pointer first and then passes to a smart pointer,
    // which owns it from there.
    DataChannel* height = new DataChannel(size, ChannelType_float);
    FillChannel(d, *height);
    h.paintHeight = ChannelPtr(height);
    DataChannel* aux = new DataChannel(size, ChannelType_float);
    FillChannel(d, *aux);
    h.paintAux = ChannelPtr(aux);
    // Without this the holder has no texture and Describe prints none for it, so both states are
    // covered.
    if (d.coin()) {
        DataChannel* texture = new DataChannel(ISize(d.in(1, 16), d.in(1, 16)), ChannelType_u8);
        FillChannel(d, *texture);
        h.texture = SmartPtr<DataChannel>(texture);
    }
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer());
    layer->SetDataHolder(holder);
    CommonOf(d, *layer, false);
    return layer;
}

// One of two adjustments, with the settings they are constructed with; Describe compares the
// adjustment by its type number.
shared_ptr<Layer> AdjustLayerOf(Dice& d)
{
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    if (d.coin())
        layer->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert()));
    else
        layer->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Threshold()));
    CommonOf(d, *layer, false);
    return layer;
}

shared_ptr<Layer> RasterLayerOf(Dice& d, const Kind& kind)
{
    shared_ptr<RasterLayer> layer(new RasterLayer());
    // The raster has its own size, which may be smaller or larger than the state's.
    layer->SetPlane(PlaneOf(d, kind, SizeUpToTheLimit(d, 2, ISize(d.in(1, 48), d.in(1, 48)))));
    // The blend channels take alpha by a coin and not from the kind, so the set may differ from
    // the channels of the plane.
    layer->SetBlendChannels(ChannelSet::standardChannels(kind.space, d.coin()));
    CommonOf(d, *layer, false);
    return layer;
}

// Fills one level of the tree and calls itself for groups. The budget is shared by reference over
// all levels and bounds how many layers a state gets. It must return void for the ASSERT inside.
void AddLayers(Dice& d, DocumentData& doc, const Kind& kind, unsigned parent, int depth, int& budget)
{
    // The top level tries for at least one layer, while a group may stay empty.
    const int count = d.in(parent == 0 ? 1 : 0, 4);
    // A layer is charged after its turn, so a group pays after its children. With a budget of 1, a
    // group can still take a child, which brings it to 0, and then itself, which makes it -1; the
    // test for more than 0 therefore ends the outer loops too.
    for (int i = 0; i < count && budget > 0; ++i, --budget) {
        // Ten outcomes give the weights: four raster, two text, one artistic, one adjustment and
        // two group.
        const int what = d.in(0, 9);
        shared_ptr<Layer> layer;
        bool group = false;
        if (what <= 3) {
            layer = RasterLayerOf(d, kind);
        } else if (what <= 5) {
            layer = TextLayerOf(d);
        } else if (what == 6) {
            layer = ArtisticLayerOf(d);
        } else if (what == 7) {
            layer = AdjustLayerOf(d);
        } else {
            shared_ptr<LayerGroup> g(new LayerGroup());
            CommonOf(d, *g, true);
            layer = g;
            // Groups are made at depths 0 to 2. At depth 3 the group just built is dropped and a
            // raster layer takes its place, which ends the recursion.
            group = depth < 3;
            if (!group)
                layer = RasterLayerOf(d, kind);
        }
        // Parent 0 means the top level. The id returned is needed to add children, and 0 reports
        // that the layer was not taken.
        const unsigned id = doc.internalAddLayer(layer, parent, 0, imBefore);
        // A failed ASSERT leaves only this call; the calls above it go on with their own loops.
        ASSERT_NE(id, 0u);
        if (group)
            AddLayers(d, doc, kind, id, depth + 1, budget);
    }
}

// One state of a document: format and size, metadata, layers, then selections. Two states of one
// document share the kind but have sizes and contents of their own.
shared_ptr<DocumentData> StateOf(Dice& d, const Kind& kind)
{
    const ISize size = SizeUpToTheLimit(d, 2, ISize(d.in(1, 96), d.in(1, 96)));
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(kind.space, kind.alpha));
    doc->SetChannelType(kind.type);
    doc->SetSize(size);
    doc->SetProfile(ManagerCMM_Profile()->GetDefault(kind.space));
    shared_ptr<MetaData> meta(new MetaData());
    // The section exists only in some states, and Describe prints its line only when it does, so a
    // section that is lost or made up by a load shows as a difference.
    if (d.coin(60)) {
        meta->rwGetSection("/NUVEL/Made")->SetValue("Count", d.in(-1000, 1000));
        meta->rwGetSection("/NUVEL/Made")->SetValue("Note", NameOf(d));
    }
    // This value is compared only when the document is saved with its EXIF.
    if (d.coin(30))
        meta->rwGetSection("/EXIF")->SetValue("Make", NameOf(d));
    doc->SetMetaData(meta);
    // Now and then many layers, or groups nested as deep as a document
    // holds.
    int budget = d.coin(2) ? d.in(13, 400) : 12;
    // Builds a chain of groups, each inside the last, in 2 percent of the states; half of these go
    // to the deepest level allowed. The chain is not charged to the budget.
    if (d.coin(2)) {
        unsigned parent = 0;
        const int depth = d.coin(50) ? DocumentData::MaxGroupDepth : d.in(4, DocumentData::MaxGroupDepth);
        for (int i = 0; i < depth; ++i) {
            shared_ptr<LayerGroup> g(new LayerGroup());
            CommonOf(d, *g, true);
            shared_ptr<Layer> added = g;
            // The new group's id becomes the parent of the next one, so the depth grows by one
            // each time; 0 means it was refused, and the chain ends there.
            parent = doc->internalAddLayer(added, parent, 0, imBefore);
            if (parent == 0)
                break;
        }
        // A raster layer goes into the innermost group, so the deepest level holds pixels and not
        // just an empty group.
        if (parent != 0) {
            shared_ptr<Layer> inner = RasterLayerOf(d, kind);
            doc->internalAddLayer(inner, parent, 0, imBefore);
        }
    }
    AddLayers(d, *doc, kind, 0, 0, budget);
    unsigned previous = 0;
    const int selections = d.in(0, 3);
    for (int i = 0; i < selections; ++i) {
        shared_ptr<Selection> sel(new Selection());
        sel->SetName(NameOf(d));
        ChannelPtr raster(new DataChannel(SizeUpToTheLimit(d, 2, ISize(d.in(1, 40), d.in(1, 40))), ChannelType_u8));
        FillChannel(d, *raster.data());
        sel->SetRaster(raster);
        sel->SetOffset(OffsetUpToTheLimit(d, 2, IPoint(d.in(-10, 50), d.in(-10, 50))));
        sel->SetLocked(d.coin(30));
        // The id of the selection just added is passed along with the next one.
        previous = doc->AddSelection(sel, previous, 1);
    }
    // The count is tested first because the draw below needs at least one selection to choose
    // from. The selection is set by its id, which is looked up from its position.
    if (selections > 0 && d.coin())
        doc->SetActiveSelection(doc->Selections()[size_t(d.in(0, selections - 1))]->Id());
    return doc;
}

// A generated document with what Save needs besides it. The flags are options of the save, and
// exif also decides whether Describe compares that value.
struct Made {
    snapshots_t snapshots;
    // The flat image stored with the document. It is random and not rendered from the layers, so
    // the flat load can be checked without rendering.
    PlanePtr composite;
    // The save options: a stored thumbnail, the profile and EXIF written.
    bool thumbnail = true, profile = true, exif = true;
};

Made DocumentOf(unsigned seed)
{
    Dice d(seed);
    // Repeated entries are weights: RGB is two of five spaces, and 8-bit two of five sample types.
    static const std::vector<ColorSpace> spaces = { csRGB, csRGB, csGray, csCMYK, csLab };
    static const std::vector<ChannelType> types = { ChannelType_u8, ChannelType_u8, ChannelType_u16,
        ChannelType_float, ChannelType_double };
    // A braced list is evaluated from left to right, so space, type and alpha are drawn in that
    // order.
    const Kind kind { d.pick(spaces), d.pick(types), d.coin(70) };
    Made made;
    const int states = d.in(1, 3);
    for (int k = 0; k < states; ++k)
        made.snapshots.snapshots.push_back(SnapshotInfo { StateOf(d, kind), NameOf(d) });
    // Sometimes -1, with no state named; CurrentState() is still used below and must yield one.
    made.snapshots.current = d.coin(30) ? -1 : d.in(0, states - 1);
    made.snapshots.metadata = shared_ptr<MetaData>(new MetaData());
    // The seed travels in the metadata of the whole list. Describe does not print that section, so
    // it plays no part in the comparison.
    made.snapshots.metadata->rwGetSection("/NUVEL")->SetValue("Seed", seed);
    // The composite has to have the size of the current state, so it is made only after the states
    // and the current index are set.
    made.composite = PlaneOf(d, kind, made.snapshots.CurrentState()->Size());
    made.thumbnail = d.coin(70);
    made.profile = d.coin(70);
    made.exif = d.coin(70);
    return made;
}

// ------------------------------------------------------------ description

std::string Hash(const DataChannel& c)
{
    // The samples are copied out row after row without gaps, so the hash depends on the values and
    // not on how the channel stores them. The product is taken in size_t because a large raster of
    // doubles could outgrow an int.
    std::vector<unsigned char> out(size_t(c.width()) * size_t(c.height()) * size_t(c.elementSize()));
    getData(c, c.rect(), out.data(), unsigned(c.width() * c.elementSize()));
    // fromRawData makes no copy: out must stay alive until the hash has been taken.
    const QByteArray h = QCryptographicHash::hash(
        QByteArray::fromRawData(reinterpret_cast<const char*>(out.data()), int(out.size())),
        QCryptographicHash::Md5);
    std::ostringstream s;
    // Size and sample type stand before the hash, so a 2 x 8 channel and a 4 x 4 one with the same
    // bytes differ. Twelve hex digits keep the lines short.
    s << c.width() << "x" << c.height() << ":" << c.type() << ":" << h.toHex().left(12).toStdString();
    return s.str();
}

std::string Hash(const PixelPlane& p)
{
    std::ostringstream s;
    s << p.width() << "x" << p.height();
    // Each channel is listed with its number, so two channels that were swapped do not pass as
    // equal.
    for (Channel c : p.channelSet(cfAll))
        s << " " << int(c) << "=" << Hash(*p.channelReadOnly(c));
    return s.str();
}

// The colour as one 64-bit number in hex, 16 bits for each component. Colours are thus compared at
// that precision and not as floats.
std::string ColourText(const ColorExchange& c) { return QString::number(c.GetQColor(nullptr).rgba64(), 16).toStdString(); }

// Prints a layer, with its children when it is a group, one fact after another, so that two
// documents compare as text and a failure shows the lines that differ. The effects met on the way
// are appended to a list in the same order for the comparison of their parameters. The pointers in
// that list are borrowed, so the document must outlive their use.
void Describe(std::ostream& s, const Layer& layer, int depth, std::vector<const LayerEffect*>& effects)
{
    const std::string pad(size_t(depth) * 2, ' ');
    // Only three bits of the state are printed, those for visibility, the linked mask and disabled
    // effects, so a difference in other bits does not fail the test.
    s << pad << "kind " << layer.LayerType() << " '" << layer.Name().toStdString() << "' state "
      << (unsigned(layer.State()) & unsigned(lsVisible | lsMaskLinked | lsEffectsDisabled)) << " locks "
      << unsigned(layer.Locks()) << " at " << layer.Offset().x << "," << layer.Offset().y;
    // Opacity goes through the stream's default six digits, so smaller differences are not seen.
    if (layer.Combiner())
        s << " mode " << int(layer.Combiner()->Mode()) << " opacity " << layer.Combiner()->OpacityCoeff();
    s << " blend channels";
    for (Channel c : layer.BlendChannels())
        s << " " << int(c);
    if (layer.CombinerFilter()) {
        for (const LayerCombinerFilter::sParam& r : { layer.CombinerFilter()->thisLayer, layer.CombinerFilter()->underLayer })
            s << " if " << int(r.minLow) << "/" << int(r.minHigh) << "/" << int(r.maxLow) << "/" << int(r.maxHigh);
    }
    if (layer.Mask())
        s << " mask " << Hash(*layer.Mask()) << " at " << layer.MaskOffset().x << "," << layer.MaskOffset().y;
    s << "\n";
    for (const shared_ptr<LayerEffect>& e : layer.Effects()) {
        s << pad << "  effect " << e->GetLayerEffectType() << " " << e->metaObject()->className() << " disabled "
          << e->IsDisabled() << " mode " << int(e->ResultCombiner()->Mode()) << " opacity "
          << e->ResultCombiner()->OpacityCoeff() << "\n";
        // Groups are walked in tree order, so the n-th entry here is the n-th effect line of the
        // description.
        effects.push_back(e.get());
    }
    // The casts below rely on LayerType() naming the actual class of the layer.
    switch (layer.LayerType()) {
    case ltRaster: {
        const RasterLayer& r = static_cast<const RasterLayer&>(layer);
        s << pad << "  pixels " << (r.Plane() ? Hash(*r.Plane()) : std::string("none")) << "\n";
        break;
    }
    case ltText: {
        const TextLayer::sDataHolder& h = *static_cast<const TextLayer&>(layer).DataHolder();
        s << pad << "  text box " << h.boxWidth << "x" << h.boxHeight << " angle " << h.angle << " scale " << h.scaleX
          << "," << h.scaleY << " shear " << h.shearX << "," << h.shearY << " dpi " << h.resolutionX << ","
          << h.resolutionY << " antialias " << h.antialias << "\n";
        // The plain text is printed whole, and then again by blocks and runs, so lost text can be
        // told from lost formatting.
        s << pad << "  plain '" << h.text->toPlainText().toStdString() << "'\n";
        for (QTextBlock b = h.text->begin(); b.isValid(); b = b.next()) {
            // Right alignment comes back from the stored HTML as absolute
            // right: the same in either direction of text.
            s << pad << "  block align " << int(b.blockFormat().alignment() & ~Qt::AlignAbsolute) << " indent " << b.blockFormat().indent()
              << "\n";
            // Runs of one format, however many fragments hold them (two
            // neighbours of one format are one fragment once read).
            std::vector<std::pair<std::string, std::string>> runs;
            // Qt splits a block into fragments; each is printed to a string with its format so
            // that neighbours can be compared and joined.
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                std::ostringstream format;
                // An unset size or family is printed as the default font's, so a run that leaves
                // it unset equals one that sets the same value. Unset colours print as a dash,
                // which keeps no colour apart from black.
                format << " weight " << f.fontWeight() << " italic " << f.fontItalic() << " underline "
                       << f.fontUnderline() << " strike " << f.fontStrikeOut() << " size "
                       << (f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                     : h.text->defaultFont().pointSizeF())
                       << " family '"
                       << (f.hasProperty(QTextFormat::FontFamily) ? f.fontFamily() : h.text->defaultFont().family())
                              .toStdString()
                       << "' fg "
                       << (f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name().toStdString()
                                                                       : std::string("-"))
                       << " bg "
                       << (f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name().toStdString()
                                                                       : std::string("-"))
                       << " valign " << int(f.verticalAlignment()) << " caps " << int(f.fontCapitalization())
                       << " overline " << f.fontOverline() << " words " << f.fontWordSpacing();
                const std::string text = it.fragment().text().toStdString();
                // The second of the pair is the format. A fragment with the same format as the run
                // before it only adds its text to that run.
                if (!runs.empty() && runs.back().second == format.str())
                    runs.back().first += text;
                else
                    runs.emplace_back(text, format.str());
            }
            for (const auto& run : runs)
                s << pad << "   run '" << run.first << "'" << run.second << "\n";
        }
        break;
    }
    case ltArtistic: {
        const ArtisticLayer::sDataHolder& h = *static_cast<const ArtisticLayer&>(layer).DataHolder();
        s << pad << "  paint flags " << h.flags << " texture " << h.textureScale << "," << h.textureRelief
          << " background " << h.backgroundOpacity << "," << h.transition << " " << ColourText(h.color1) << " "
          << ColourText(h.color2) << "\n";
        s << pad << "  paint " << (h.paintPlane ? Hash(*h.paintPlane) : std::string("none")) << " height "
          << (h.paintHeight ? Hash(*h.paintHeight) : std::string("none")) << " aux "
          << (h.paintAux ? Hash(*h.paintAux) : std::string("none")) << " texture "
          << (h.texture ? Hash(*h.texture) : std::string("none")) << "\n";
        break;
    }
    case ltAdjust: {
        const AdjustLayer& a = static_cast<const AdjustLayer&>(layer);
        // -1 stands for a layer without an adjustment.
        s << pad << "  adjustment " << (a.GetAdjustment() ? a.GetAdjustment()->Type() : -1) << "\n";
        break;
    }
    case ltGroup:
        // A group has no line of its own beyond the common ones; its children follow, indented by
        // two more spaces.
        for (const shared_ptr<Layer>& child : static_cast<const LayerGroup&>(layer).Children())
            Describe(s, *child, depth + 1, effects);
        break;
    // A type not listed is compared by the common part alone.
    default: break;
    }
}

// The description of a document; its EXIF only when `exif` (a save without
// it leaves it out).
std::string Describe(const snapshots_t& list, std::vector<const LayerEffect*>& effects, bool exif = true)
{
    std::ostringstream s;
    // The current index is part of the description, so a load must restore which state was
    // current.
    s << "current " << list.CurrentIndex() << " of " << list.snapshots.size() << "\n";
    for (const SnapshotInfo& info : list.snapshots) {
        const DocumentData& doc = *info.document;
        s << "state '" << info.name.toStdString() << "' " << doc.Size().width << "x" << doc.Size().height
          << " space " << int(doc.ChannelSet().colorSpace()) << " channels " << doc.ChannelSet().count() << " type "
          << doc.ChannelType() << "\n";
        const shared_ptr<MetaData>& meta = doc.GetMetaData();
        // Section and value are both checked before the read, since many states have neither.
        if (exif && meta && meta->GetSection("/EXIF") && meta->GetSection("/EXIF")->IsExistValue("Make"))
            s << " exif make '" << meta->GetSection("/EXIF")->GetValue("Make").toString().toStdString() << "'\n";
        if (meta && meta->GetSection("/NUVEL/Made"))
            s << " made " << meta->GetSection("/NUVEL/Made")->GetValue("Count").toInt() << " '"
              << meta->GetSection("/NUVEL/Made")->GetValue("Note").toString().toStdString() << "'\n";
        // The root group itself is not printed. Its children start at depth 1.
        for (const shared_ptr<Layer>& child : static_cast<const LayerGroup&>(*doc.Root()).Children())
            Describe(s, *child, 1, effects);
        // The active selection is printed by its place in the list and not by its id, so a load
        // may number the selections anew; -1 means none matched.
        int active = -1;
        for (size_t i = 0; i < doc.Selections().size(); ++i) {
            const Selection& sel = *doc.Selections()[i];
            s << " selection '" << sel.Name().toStdString() << "' " << Hash(*sel.Raster()) << " at " << sel.Offset().x
              << "," << sel.Offset().y << " locked " << sel.IsLocked() << "\n";
            if (sel.Id() == doc.ActiveSelection())
                active = int(i);
        }
        s << " active selection " << active << "\n";
    }
    return s.str();
}

// Saves into memory and returns the bytes. On failure the result is empty and *error holds the
// message; on success *error is left alone, so callers must look at the bytes first.
QByteArray Save(const Made& made, QString* error)
{
    FileFormatNuvel format;
    // The options are created from the current state, whose size the composite must have too.
    const shared_ptr<DocumentData>& state = made.snapshots.CurrentState();
    SaveOptionsPtr options = format.CreateNativeSaveOptions(state->ChannelSet().colorSpace(), state->ChannelType(),
        state->Size(), format.BaseCaps(), LostFeaturesFlags());
    options->SetUsedProfile(made.profile);
    options->SetUsedExif(made.exif);
    // The thumbnail flag belongs to the native format's own options class. The cast is unchecked
    // and relies on the format having created exactly that class.
    static_cast<FileSaveOptionsNuvel*>(options.get())->thumbnail = made.thumbnail;
    format.FinalizeSaveOptions(options, made.snapshots, *made.composite);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The options keep only a pointer to this local buffer, so they must not be used after this
    // function returns.
    options->device = &buffer;
    if (!format.Save(options, nullptr)) {
        *error = format.ErrorText();
        return QByteArray();
    }
    return bytes;
}

// Saves the document, reopens it (layered and flat) and compares.
void RoundTripMade(const Made& made)
{
    QString error;
    const QByteArray bytes = Save(made, &error);
    // An empty result means the writer refused the document; nothing after this would make sense,
    // so the function ends here.
    ASSERT_FALSE(bytes.isEmpty()) << "not saved: " << error.toStdString();

    FileFormatNuvel format;
    snapshots_t loaded;
    {
        // Each load gets its own copy of the bytes, in a buffer that ends with the scope. The
        // buffer is handed over closed, unlike the one in Save.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        ASSERT_TRUE(format.LoadData(&buffer, loaded, nullptr)) << "refused: " << format.ErrorText().toStdString();
    }
    // Two lists, filled by the two Describe calls in the same walk order, so that equal indices
    // mean the same effect.
    std::vector<const LayerEffect*> savedEffects, loadedEffects;
    const std::string saved = Describe(made.snapshots, savedEffects, made.exif);
    const std::string read = Describe(loaded, loadedEffects, made.exif);
    EXPECT_EQ(read, saved);
    // The sizes must agree before the lists are walked side by side; this stops the loop from
    // running past the shorter one.
    ASSERT_EQ(loadedEffects.size(), savedEffects.size());
    for (size_t i = 0; i < savedEffects.size(); ++i)
        EXPECT_TRUE(savedEffects[i]->IsEqualParameters(loadedEffects[i])) << "effect " << i;

    // The flat load gives back the stored image without layers. Profile and metadata are taken
    // because the call returns them, and only the pixels are compared.
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << "flat load refused: " << format.ErrorText().toStdString();
    }
    EXPECT_EQ(Hash(plane), Hash(*made.composite));

    // What was read saves again and reopens as the same document.
    Made again { loaded, made.composite, made.thumbnail, made.profile, made.exif };
    // This save starts from what the reader built, so a loaded value the writer would refuse or
    // change shows up here even when the first description matched.
    const QByteArray second = Save(again, &error);
    ASSERT_FALSE(second.isEmpty()) << "not saved again: " << error.toStdString();
    snapshots_t reloaded;
    {
        QByteArray copy = second;
        QBuffer buffer(&copy);
        ASSERT_TRUE(format.LoadData(&buffer, reloaded, nullptr))
            << "second save refused: " << format.ErrorText().toStdString();
    }
    std::vector<const LayerEffect*> reloadedEffects;
    // Compared with the first description, not with that of the first load, so a drift over two
    // saves cannot hide. The effects are checked here by their printed lines alone.
    EXPECT_EQ(Describe(reloaded, reloadedEffects, made.exif), saved);
}

// What makes a document costly: its largest text raster (pixels) and its
// longest side of a state, layer, mask or selection.
struct Extremes {
    // Stays 0 for a document without text layers.
    unsigned long long textPixels = 0;
    int side = 0;
};

// Raises e to the layer's figures and never lowers it, so one object can gather a whole tree.
// Groups add nothing but their mask and their children.
void ExtremesOf(const Layer& layer, Extremes& e)
{
    if (layer.Mask())
        e.side = std::max({ e.side, layer.Mask()->width(), layer.Mask()->height() });
    // Taken from the text's shape and resolution holder, as the raster of a text layer is not
    // among the stored planes described here.
    if (layer.LayerType() == ltText)
        e.textPixels = std::max(e.textPixels, static_cast<const TextLayer&>(layer).DataHolder()->FirstRasterPixels());
    if (layer.LayerType() == ltRaster && static_cast<const RasterLayer&>(layer).Plane()) {
        const PixelPlane& p = *static_cast<const RasterLayer&>(layer).Plane();
        e.side = std::max({ e.side, p.width(), p.height() });
    }
    if (layer.LayerType() == ltGroup)
        for (const shared_ptr<Layer>& child : static_cast<const LayerGroup&>(layer).Children())
            ExtremesOf(*child, e);
}

Extremes ExtremesOf(const Made& made)
{
    Extremes e;
    for (const SnapshotInfo& info : made.snapshots.snapshots) {
        // The state's own size counts as well, since a state with small layers may still be 300000
        // samples wide.
        e.side = std::max({ e.side, info.document->Size().width, info.document->Size().height });
        // The root is passed as a group, and its children are reached through the recursion.
        ExtremesOf(*info.document->Root(), e);
        for (const shared_ptr<Selection>& sel : info.document->Selections())
            if (sel->Raster())
                e.side = std::max({ e.side, sel->Raster()->width(), sel->Raster()->height() });
    }
    return e;
}

// The document of the seed saved, reopened and compared; the failure names
// the seed. Returns what makes it costly.
Extremes RoundTrip(unsigned seed)
{
    // The trace adds the seed to each failure reported below, in the functions called from here
    // too.
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const Made made = DocumentOf(seed);
    // A failed ASSERT in there returns only from that function, so the figures for the report are
    // still gathered.
    RoundTripMade(made);
    return ExtremesOf(made);
}

// A variable that is unset or empty gives the fallback. Text that does not start with a number is
// read as 0, so a count of abc would run no document at all.
unsigned EnvNumber(const char* name, unsigned fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? unsigned(std::strtoul(v, nullptr, 10)) : fallback;
}

} // namespace

// The fixed seeds 1 to 24 and one fresh seed of this run, printed before
// its document is made ("fresh seed N": NUVEL_ROUND_TRIP_SEED=N
// NUVEL_ROUND_TRIP_COUNT=1 makes that document again). The environment
// names other seeds (NUVEL_ROUND_TRIP_SEED, NUVEL_ROUND_TRIP_COUNT: then no
// fresh seed unless asked) and the number of fresh seeds
// (NUVEL_ROUND_TRIP_FRESH). A failure names its seed; the run goes on to
// the next document and lists the failing seeds at its end, with every
// document that took ten times the median time or more (its own finding,
// never a failure: a busy machine is slow too).
TEST(NuvelRoundTrip, RandomDocumentsReopenEqual)
{
    const char* named = std::getenv("NUVEL_ROUND_TRIP_SEED");
    // An empty variable counts as not set, as in EnvNumber.
    const bool replay = named && *named;
    const unsigned first = EnvNumber("NUVEL_ROUND_TRIP_SEED", 1);
    const unsigned count = EnvNumber("NUVEL_ROUND_TRIP_COUNT", 24);
    // Naming a seed turns the fresh one off by default, so that a replay runs just what was asked
    // for; giving only a count leaves it on.
    const unsigned fresh = EnvNumber("NUVEL_ROUND_TRIP_FRESH", replay ? 0 : 1);
    std::vector<std::pair<unsigned, double>> times;
    std::vector<Extremes> extremes;
    std::vector<unsigned> failed;
    const auto run = [&](unsigned seed) {
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        // Google Test records a part for each failed check and none for a passed EXPECT, so a
        // count that has grown after the run marks this seed as failed, whatever failed before it.
        const int before = result->total_part_count();
        const auto start = std::chrono::steady_clock::now();
        // One entry goes to extremes and one to times for each run, so the same index in both
        // lists is the same document; the report below depends on it.
        extremes.push_back(RoundTrip(seed));
        times.emplace_back(seed, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (result->total_part_count() != before)
            failed.push_back(seed);
    };
    for (unsigned i = 0; i < count; ++i)
        run(first + i);
    std::random_device device;
    std::vector<unsigned> freshSeeds;
    for (unsigned i = 0; i < fresh; ++i) {
        const unsigned seed = device();
        freshSeeds.push_back(seed);
        // Printed and flushed before the run, so the seed is on the screen even if the document
        // brings the process down.
        std::printf("fresh seed %u (again: NUVEL_ROUND_TRIP_SEED=%u NUVEL_ROUND_TRIP_COUNT=1)\n", seed, seed);
        std::fflush(stdout);
        run(seed);
    }
    std::vector<double> sorted;
    double total = 0;
    for (const auto& t : times) {
        sorted.push_back(t.second);
        total += t.second;
    }
    std::sort(sorted.begin(), sorted.end());
    // The element at half the count: of 25 sorted times the thirteenth, of 24 the upper of the
    // middle two. An empty list, as with a count of 0 and no fresh seed, gives 0.
    const double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    std::printf("round trip: %zu documents (%u fresh seeds) in %.1f s, median %.4f s, %zu failed\n", times.size(),
        fresh, total, median, failed.size());
    for (unsigned seed : failed)
        std::printf("failed: seed %u\n", seed);
    // With fewer than ten documents a median says little, so no slow ones are named. With a median
    // of 0.02 s the line appears from 0.2 s on.
    if (times.size() >= 10)
        for (size_t i = 0; i < times.size(); ++i)
            if (times[i].second >= 10 * median && times[i].second > 0)
                std::printf("slow: seed %u took %.3f s, %.0f times the median (largest text raster %llu pixels, "
                            "longest side %d)\n",
                    times[i].first, times[i].second, times[i].second / median, extremes[i].textPixels,
                    extremes[i].side);
    std::fflush(stdout);
}

// The generator itself: one seed makes one document, another seed another.
TEST(NuvelRoundTrip, OneSeedOneDocument)
{
    // The lists only satisfy the signature. The documents are temporaries that die with each
    // statement, so the pointers gathered here must not be followed.
    std::vector<const LayerEffect*> e1, e2, e3;
    EXPECT_EQ(Describe(DocumentOf(5).snapshots, e1), Describe(DocumentOf(5).snapshots, e2));
    // Seeds 5 and 6 are neighbours, which shows that even the closest seeds give different
    // documents.
    EXPECT_NE(Describe(DocumentOf(5).snapshots, e1), Describe(DocumentOf(6).snapshots, e3));
}

// An adjustment layer's effects reopen with it, as every other kind's (the
// reader dropped them, and the next save lost them).
TEST(NuvelRoundTrip, AnAdjustmentLayersEffectsReopen)
{
    // A fixed seed of its own: only the effect parameters and the composite are drawn, and the
    // rest of the document is set by hand.
    Dice d(77);
    Made made;
    const Kind kind { csRGB, ChannelType_u8, true };
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(ISize(20, 10));
    doc->SetProfile(ManagerCMM_Profile()->GetDefault(csRGB));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    layer->SetName(QStringLiteral("Invert"));
    layer->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert()));
    // CommonOf is not used here, so the combiner it would set has to be given explicitly.
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
    // Three different kinds: two with a case of their own in EffectOf, and the bevel from its
    // default branch.
    for (int type : { int(LayerEffect::tDropShadow), int(LayerEffect::tColorStroke), int(LayerEffect::tBevel) })
        layer->AddEffect(EffectOf(d, type), -1);
    // internalAddLayer is given a pointer to the base class. The same pointer serves at the end as
    // the original to compare with.
    shared_ptr<Layer> added = layer;
    ASSERT_NE(doc->internalAddLayer(added, 0, 0, imBefore), 0u);
    made.snapshots.snapshots.push_back(SnapshotInfo { doc, QStringLiteral("state") });
    made.snapshots.current = 0;
    made.snapshots.metadata = shared_ptr<MetaData>(new MetaData());
    made.composite = PlaneOf(d, kind, ISize(20, 10));
    QString error;
    const QByteArray bytes = Save(made, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    FileFormatNuvel format;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    snapshots_t loaded;
    ASSERT_TRUE(format.LoadData(&buffer, loaded, nullptr)) << format.ErrorText().toStdString();
    // at() throws when the state or the layer is missing, so a load that lost either fails the
    // test instead of reading past a list.
    const Layer& read = *loaded.snapshots.at(0).document->Root()->Children().at(0);
    ASSERT_EQ(read.LayerType(), ltAdjust);
    // The count is settled before the loop below indexes three effects.
    ASSERT_EQ(read.Effects().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Types are compared place by place, so the order of the effects must come back too.
        EXPECT_EQ(read.Effects()[i]->GetLayerEffectType(), added->Effects()[i]->GetLayerEffectType());
        EXPECT_TRUE(read.Effects()[i]->IsEqualParameters(added->Effects()[i].get()));
    }
}

namespace {

// A document of one RGB state of the size (8-bit, alpha) with no layers, and
// a composite of its size; limits of the writer are added to it.
Made LimitDocument(const ISize& size)
{
    // Only the size varies here, so a refusal can come from nothing but the size or what a case
    // adds.
    Made made;
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(size);
    doc->SetProfile(ManagerCMM_Profile()->GetDefault(csRGB));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    made.snapshots.snapshots.push_back(SnapshotInfo { doc, QStringLiteral("state") });
    made.snapshots.current = 0;
    made.snapshots.metadata = shared_ptr<MetaData>(new MetaData());
    // The composite takes the size of the document, the same match that DocumentOf provides.
    made.composite = PlanePtr(new PixelPlane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, size,
        PixelPlane::ProfilePtr()));
    const uint8_t v = 77;
    // One sample set is enough to tell the image from an empty one, and filling a plane of 8192 x
    // 8192 or more would only cost time.
    made.composite.data()->channelWriteOnly(chRed)->fillRect(IRect(0, 0, 1, 1), &v);
    // Profile and EXIF keep their defaults and are written; only the thumbnail is left out.
    made.thumbnail = false;
    return made;
}

// A raster layer of the size with one sample set, at the offset.
shared_ptr<Layer> LimitRaster(const ISize& size, const IPoint& offset = IPoint(0, 0))
{
    shared_ptr<RasterLayer> layer(new RasterLayer());
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, size,
        PixelPlane::ProfilePtr()));
    const uint8_t v = 200;
    // The single sample is in alpha, so the plane that comes back must differ from an untouched
    // one in at least that channel.
    plane.data()->channelWriteOnly(chAlpha)->fillRect(IRect(0, 0, 1, 1), &v);
    layer->SetPlane(plane);
    layer->SetOffset(offset);
    // The layer is built without CommonOf and so gets its combiner here, with the mode and opacity
    // it is constructed with.
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
    return layer;
}

// An 8-bit channel with a single sample set, used for masks and selections at the limits.
ChannelPtr LimitChannel(const ISize& size)
{
    ChannelPtr c(new DataChannel(size, ChannelType_u8));
    const uint8_t v = 9;
    c.data()->fillRect(IRect(0, 0, 1, 1), &v);
    return c;
}

} // namespace

// Documents at each size, offset and count the writer stores, and one past
// it each side: at the limit the document is saved and reopens equal (the
// layered and the flat load, saved again); past it the writer refuses it
// with the reader's limit before anything is written, so that no file the
// writer makes is refused by the reader.
TEST(NuvelRoundTrip, DocumentsAtEachLimitOfTheWriterReopenAndOnePastItIsRefused)
{
    // The sizes are computed from the constants, but the expected messages spell them out: 300000
    // for a side, 1073741824 for an offset. A change of either constant means changing the texts
    // as well.
    const unsigned side = BlockFileStruct::MaxSide;
    const int offset = BlockFileStruct::MaxOffset;
    const struct Case {
        // Shown in the trace, so a failure names its case.
        const char* what;
        ISize size;
        // Adds the thing under test to the document that LimitDocument has made; it does nothing
        // when the state's own size is the test.
        std::function<void(DocumentData&)> add;
        // Empty for a document that must pass the full round trip, otherwise the exact message of
        // the refusal.
        const char* error;
    } cases[] = {
        { "a state as wide as the reader takes", ISize(int(side), 1), [](DocumentData&) {}, "" },
        { "a state as high as the reader takes", ISize(1, int(side)), [](DocumentData&) {}, "" },
        { "a state one sample wider", ISize(int(side) + 1, 1), [](DocumentData&) {},
            "File too large: document width is 300001, the limit is 300000" },
        { "a state one sample higher", ISize(1, int(side) + 1), [](DocumentData&) {},
            "File too large: document height is 300001, the limit is 300000" },
        { "a layer as wide as the reader takes", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(int(side), 1)); d.internalAddLayer(l, 0, 0, imBefore); } }, "" },
        { "a layer one sample wider", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(int(side) + 1, 1)); d.internalAddLayer(l, 0, 0, imBefore); } },
            "File too large: layer raster width is 300001, the limit is 300000" },
        { "a layer as high as the reader takes", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(1, int(side))); d.internalAddLayer(l, 0, 0, imBefore); } }, "" },
        { "a layer one sample higher", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(1, int(side) + 1)); d.internalAddLayer(l, 0, 0, imBefore); } },
            "File too large: layer raster height is 300001, the limit is 300000" },
        { "a layer of the pixel limit", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(16384, 16384)); d.internalAddLayer(l, 0, 0, imBefore); } }, "" },
        { "a layer of a row more", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(16384, 16385)); d.internalAddLayer(l, 0, 0, imBefore); } },
            "File too large: layer raster is 268451840, the limit is 268435456" },
        { "a mask as wide as the reader takes", ISize(4, 4),
            [&](DocumentData& d) {
                // The layer is only 2 x 2, so the mask is the one part near the limit.
                shared_ptr<Layer> l = LimitRaster(ISize(2, 2));
                l->SetMask(LimitChannel(ISize(int(side), 1)));
                d.internalAddLayer(l, 0, 0, imBefore);
            },
            "" },
        { "a mask one sample wider", ISize(4, 4),
            [&](DocumentData& d) {
                // The layer stays small here too; the message must name the mask's width and not
                // the layer's.
                shared_ptr<Layer> l = LimitRaster(ISize(2, 2));
                l->SetMask(LimitChannel(ISize(int(side) + 1, 1)));
                d.internalAddLayer(l, 0, 0, imBefore);
            },
            "File too large: layer mask width is 300001, the limit is 300000" },
        { "a selection as high as the reader takes", ISize(4, 4),
            [&](DocumentData& d) {
                // Selections belong to the state and not to a layer, so this document has no layer
                // at all.
                shared_ptr<Selection> sel(new Selection());
                sel->SetRaster(LimitChannel(ISize(1, int(side))));
                d.AddSelection(sel, 0, 1);
            },
            "" },
        { "a selection one sample higher", ISize(4, 4),
            [&](DocumentData& d) {
                // 300001 samples in one column: the total is small, so it is the side that must be
                // refused.
                shared_ptr<Selection> sel(new Selection());
                sel->SetRaster(LimitChannel(ISize(1, int(side) + 1)));
                d.AddSelection(sel, 0, 1);
            },
            "File too large: selection height is 300001, the limit is 300000" },
        { "a layer at the largest offset", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(2, 2), IPoint(offset, -offset)); d.internalAddLayer(l, 0, 0, imBefore); } },
            "" },
        { "a layer one past it", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(2, 2), IPoint(offset + 1, 0)); d.internalAddLayer(l, 0, 0, imBefore); } },
            "File too large: layer offset is 1073741825, the limit is 1073741824" },
        { "a layer one past it the other way", ISize(4, 4),
            [&](DocumentData& d) { { shared_ptr<Layer> l = LimitRaster(ISize(2, 2), IPoint(0, -offset - 1)); d.internalAddLayer(l, 0, 0, imBefore); } },
            "File too large: layer offset is 1073741825, the limit is 1073741824" },
        { "a mask at the largest offset", ISize(4, 4),
            [&](DocumentData& d) {
                // Both offsets have the full size with opposite signs, which covers either end of
                // the range in one document.
                shared_ptr<Layer> l = LimitRaster(ISize(2, 2));
                l->SetMask(LimitChannel(ISize(2, 2)));
                l->SetMaskOffset(IPoint(-offset, offset));
                d.internalAddLayer(l, 0, 0, imBefore);
            },
            "" },
        { "a mask one past it", ISize(4, 4),
            [&](DocumentData& d) {
                // One past the limit on one axis is enough. The message is the one for layer
                // offsets, which serves for masks too.
                shared_ptr<Layer> l = LimitRaster(ISize(2, 2));
                l->SetMask(LimitChannel(ISize(2, 2)));
                l->SetMaskOffset(IPoint(offset + 1, 0));
                d.internalAddLayer(l, 0, 0, imBefore);
            },
            "File too large: layer offset is 1073741825, the limit is 1073741824" },
        // An artistic layer's raster is rendered at the state's size
        // without paint, within the allocation limit: 8192 x 8192 at four
        // bytes a sample is the limit.
        { "an artistic layer in a state of 8192 x 8192", ISize(8192, 8192),
            [](DocumentData& d) {
                // The layer has a holder without paint. Its cost follows from the state: 8192 *
                // 8192 * 4 = 268435456 bytes, exactly the limit.
                shared_ptr<ArtisticLayer> a(new ArtisticLayer());
                a->SetDataHolder(ArtisticLayer::HolderPtr(new ArtisticLayer::sDataHolder()));
                a->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                shared_ptr<Layer> l = a;
                d.internalAddLayer(l, 0, 0, imBefore);
            },
            "" },
        { "an artistic layer in a state a column wider", ISize(8193, 8192),
            [](DocumentData& d) {
                // One more column makes 8193 * 8192 * 4 = 268468224 bytes, which is the number in
                // the message.
                shared_ptr<ArtisticLayer> a(new ArtisticLayer());
                a->SetDataHolder(ArtisticLayer::HolderPtr(new ArtisticLayer::sDataHolder()));
                a->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                shared_ptr<Layer> l = a;
                d.internalAddLayer(l, 0, 0, imBefore);
            },
            "File too large: artistic layer raster is 268468224, the limit is 268435456" },
        { "groups nested as deep as a document holds", ISize(4, 4),
            [&](DocumentData& d) {
                // Each group is added inside the one before, and a raster layer at the bottom is
                // added to the deepest. The id must be checked each time, because 0 as a parent
                // would put the next group back at the top level.
                unsigned parent = 0;
                for (int i = 0; i < DocumentData::MaxGroupDepth; ++i) {
                    shared_ptr<LayerGroup> g(new LayerGroup());
                    g->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
                    shared_ptr<Layer> added = g;
                    parent = d.internalAddLayer(added, parent, 0, imBefore);
                    ASSERT_NE(parent, 0u);
                }
                { shared_ptr<Layer> l = LimitRaster(ISize(1, 1)); d.internalAddLayer(l, parent, 0, imBefore); }
            },
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so nothing a case added is left for the next.
        Made made = LimitDocument(c.size);
        c.add(*made.snapshots.snapshots[0].document);
        // An empty text means the case must succeed, and it goes through the same comparison as
        // the random documents.
        if (*c.error == 0) {
            RoundTripMade(made);
            continue;
        }
        QString error;
        const QByteArray bytes = Save(made, &error);
        // Save returns no bytes when the writer refuses, and the message must match to the letter.
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_EQ(error.toStdString(), c.error);
    }
}

// The reader takes at most MaxLayers layers of all states together: four
// states of one tree of a quarter as many and one more are refused by the
// writer before anything is written (the reader refused them whole).
TEST(NuvelRoundTrip, MoreLayersInAllStatesThanTheReaderTakesAreRefused)
{
    Made made = LimitDocument(ISize(4, 4));
    // A reference to the document itself and not to its entry in the list, so it would stay valid
    // while states are added.
    DocumentData& d = *made.snapshots.snapshots[0].document;
    // With a limit of 100000 this is 25001, so one state is far below the limit and four of them
    // make 100004.
    const unsigned quarter = BlockFileStruct::MaxLayers / 4 + 1;
    for (unsigned i = 0; i < quarter; ++i) {
        shared_ptr<AdjustLayer> layer(new AdjustLayer());
        layer->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert()));
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
        shared_ptr<Layer> added = layer;
        ASSERT_NE(d.internalAddLayer(added, 0, 0, imBefore), 0u);
    }
    // The entries are copies that point to the same document, so one tree is built and counted
    // four times. This shows that the limit is on the sum over the states and not on distinct
    // layers.
    for (int i = 0; i < 3; ++i)
        made.snapshots.snapshots.push_back(made.snapshots.snapshots[0]);
    QString error;
    EXPECT_TRUE(Save(made, &error).isEmpty());
    EXPECT_EQ(error.toStdString(), "File too large: layers is 100004, the limit is 100000");
    // One state fewer: three quarters and three, saved.
    made.snapshots.snapshots.pop_back();
    // Three states hold 75003 layers, within the limit, so the same tree that was refused four
    // times over must now be saved.
    QByteArray bytes = Save(made, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    QBuffer buffer(&bytes);
    FileFormatNuvel format;
    snapshots_t loaded;
    EXPECT_TRUE(format.LoadData(&buffer, loaded, nullptr)) << format.ErrorText().toStdString();
    // The three entries shared one document when saved; they must still come back as three states.
    EXPECT_EQ(loaded.snapshots.size(), 3u);
}
