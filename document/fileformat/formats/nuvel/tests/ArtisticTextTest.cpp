// Artistic and text layers in layer blocks: their extra header fields and
// payload blocks are written and rebuilt (paint, texture, background; box
// and point text with several styles), the raster is rendered again on
// reading, and damaged blocks fail with clear errors.

#include "NuvelTestSupport.h"

#include "document/fileformat/formats/nuvel/fuzz/NuvelFuzzBody.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/ArtisticLayer.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/TextLayer.h"
#include "document/effects/DropShadow.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::DataStorage;

namespace {

// The document's size differs on both sides from the 50 x 40 paint that ArtisticHolderOf makes, so
// a raster's size tells whether it was taken from the paint or from the document.
const ISize DocSizeForKinds(90, 70);

// Both the saving and the loading side start from this 8-bit RGB document with alpha. The readers
// are handed it rather than making one, so the channel set, channel type and size of a loaded
// document come from here and not from the bytes read. Each call makes a new document, so nothing
// carries over between cases.
shared_ptr<DocumentData> EmptyDocForKinds()
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(DocSizeForKinds);
    return doc;
}

// Copies a channel into one packed buffer, row after row with no padding: a 50 x 40 float channel
// gives 50 * 40 * 4 = 8000 bytes. Channels can then be compared with one vector comparison,
// whatever their element type. An empty channel gives an empty vector, and getData is not called
// for it.
std::vector<unsigned char> BytesOfKindChannel(const DataChannel& c)
{
    std::vector<unsigned char> out(size_t(c.width()) * size_t(c.height()) * size_t(c.elementSize()));
    if (!out.empty())
        getData(c, c.rect(), out.data(), unsigned(c.width() * c.elementSize()));
    return out;
}

// Compares size, channel set and then the bytes of each channel; the colour profiles are not
// compared. Its ASSERT lines return from this helper only, so the calling test goes on after a
// mismatch.
void ExpectSamePlaneOfKinds(const PixelPlane& a, const PixelPlane& b)
{
    ASSERT_EQ(a.size(), b.size());
    // The loop below walks the channels of a and dereferences the same channel of b, so the two
    // sets have to be equal before it starts.
    ASSERT_TRUE(a.channelSet(cfAll) == b.channelSet(cfAll));
    for (Channel c : a.channelSet(cfAll))
        EXPECT_EQ(BytesOfKindChannel(*a.channelReadOnly(c)), BytesOfKindChannel(*b.channelReadOnly(c))) << int(c);
}

// Paint of size: a colour patch with partial alpha, a height ramp and an
// auxiliary channel.
void PaintOfKinds(ArtisticLayer::sDataHolder& h, const ISize& size)
{
    // The plane is built through a raw pointer and handed to the holder's PlanePtr once its
    // channels are filled. The same pattern serves the height and auxiliary channels below.
    PixelPlane* paint = new PixelPlane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, size,
        PixelPlane::ProfilePtr());
    const uint8_t red = 220, green = 60, blue = 30, alpha = 255, half = 128;
    paint->channelWriteOnly(chRed)->fillRect(IRect(size), &red);
    // Rectangles are left, top, right, bottom, with the right and bottom edges outside. For a
    // paint of 50 x 40 this patch runs from (2, 2) to (25, 20), so green covers only part of the
    // plane while red and blue cover all of it.
    paint->channelWriteOnly(chGreen)->fillRect(IRect(2, 2, size.width / 2, size.height / 2), &green);
    paint->channelWriteOnly(chBlue)->fillRect(IRect(size), &blue);
    paint->channelWriteOnly(chAlpha)->fillRect(IRect(4, 3, size.width - 5, size.height - 4), &alpha);
    // Laid over the opaque patch, so the order of the two fills matters: the other way round the
    // value 255 would cover this corner and no partial alpha would be left. For 50 x 40 the opaque
    // patch is (4, 3) to (45, 36) and the half-transparent one (4, 3) to (12, 9).
    paint->channelWriteOnly(chAlpha)->fillRect(IRect(4, 3, 12, 9), &half);
    h.paintPlane = PlanePtr(paint);
    DataChannel* height = new DataChannel(size, ChannelType_float);
    // The ramp goes up in columns three samples wide, each holding its left edge divided by the
    // width. At a width of 50 the last column starts at 48, is cut to two samples by the std::min,
    // and holds 0.96.
    for (int x = 0; x < size.width; x += 3) {
        const float v = float(x) / float(size.width);
        height->fillRect(IRect(x, 0, std::min(size.width, x + 3), size.height), &v);
    }
    h.paintHeight = ChannelPtr(height);
    DataChannel* aux = new DataChannel(size, ChannelType_float);
    // This value sits in one 8 x 8 patch. FirstEncodingPaintChannelsAreRead stores 0.75 for the
    // same channel, so the two sources can be told apart.
    const float quarter = 0.25f;
    aux->fillRect(IRect(1, 1, 9, 9), &quarter);
    h.paintAux = ChannelPtr(aux);
}

// One row describes a holder that ArtisticHolderOf builds. The flags word and the texture switch
// are separate: the first is stored in the header, the second decides whether a texture channel
// exists. The rows below set TextureOn exactly where they also ask for a texture.
struct ArtisticCase {
    const char* name;
    uint32_t flags;
    bool paint;
    bool texture;
    // The reader accepts an opacity from 0 to 1 and a transition from -1 to 1, ends included. New
    // rows must stay inside these ranges, or loading them back is refused as damaged.
    float opacity;
    float transition;
    QColor color1, color2;
};

// Builds a new holder on each call, which lets the damage tests change the result in place without
// touching the next row's data.
ArtisticLayer::HolderPtr ArtisticHolderOf(const ArtisticCase& c)
{
    ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder());
    ArtisticLayer::sDataHolder& h = *holder.data();
    h.flags = c.flags;
    h.backgroundOpacity = c.opacity;
    h.transition = c.transition;
    h.color1 = ColorExchange(c.color1);
    h.color2 = ColorExchange(c.color2);
    // Set whether or not the row has a texture, since the header stores both coefficients in any
    // case. A value other than 0 must not be smaller than 1e-6, or the reader refuses the layer.
    h.textureScale = 1.5f;
    h.textureRelief = 12.f;
    if (c.paint)
        PaintOfKinds(h, ISize(50, 40));
    if (c.texture) {
        DataChannel* t = new DataChannel(ISize(5, 4), ChannelType_u8);
        // Five columns holding 0, 40, 80, 120 and 160, each of the four rows alike. The distinct
        // steps make a shifted or transposed texture show up in the byte comparison.
        for (int x = 0; x < 5; ++x) {
            const uint8_t v = uint8_t(40 * x);
            t->fillRect(IRect(x, 0, x + 1, 4), &v);
        }
        h.texture = SmartPtr<DataChannel>(t);
    }
    return holder;
}

// The tests pick rows by index, so add new rows at the end and keep the order. Row 0 is the plain
// paint, row 1 the base of the damage cases, row 2 supplies the header values 0.4 and -0.25 that
// HeaderFieldsAsStored writes out as literals, row 3 feeds the byte-flipping test, and rows 4 and
// 5 have no paint.
const ArtisticCase ArtisticCases[] = {
    { "paint, no texture, no background", 0, true, false, 1.f, 0.5f, Qt::white, Qt::lightGray },
    { "paint with texture", ArtisticLayer::TextureOn, true, true, 1.f, 0.5f, Qt::white, Qt::lightGray },
    { "paint over a two-colour background", ArtisticLayer::BackgroundOn, true, false, 0.4f, -0.25f,
        QColor(10, 200, 90), QColor(250, 5, 128) },
    { "background of the first colour only", ArtisticLayer::BackgroundOn | ArtisticLayer::TextureOn, true, true,
        0.01f, 1.f, QColor(0, 0, 255), QColor(255, 255, 0) },
    { "background of the second colour only, no paint", ArtisticLayer::BackgroundOn, false, false, 1.f, -1.f,
        QColor(1, 2, 3), QColor(40, 50, 60) },
    { "texture without paint", ArtisticLayer::TextureOn, false, true, 1.f, 0.f, Qt::white, Qt::black },
};

// The offset has one positive and one negative coordinate, so a sign lost in the layer header
// would show in the round trip.
shared_ptr<ArtisticLayer> ArtisticLayerOf(const ArtisticCase& c)
{
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer());
    layer->SetName(QString::fromUtf8(c.name));
    layer->SetOffset(IPoint(3, -2));
    layer->SetDataHolder(ArtisticHolderOf(c));
    return layer;
}

// The raster the reader is expected to render for holder in doc.
PixelPlane RenderedArtistic(const ArtisticLayer::sDataHolder& h, const DocumentData& doc)
{
    // Rendering goes into a copy of the holder, because the raster is assigned and redrawn below
    // while the caller's holder is const and still has to be compared.
    ArtisticLayer::sDataHolder copy(h);
    const ISize size = h.paintPlane ? h.paintPlane->size() : doc.Size();
    // The raster takes its channels, type and profile from the document, not from the paint.
    // UpdateRasterPlane is then asked for the whole area, as the new plane has no content yet.
    copy.raster = PixelPlane(doc.ChannelSet(), doc.ChannelType(), size, doc.Profile());
    copy.UpdateRasterPlane(IRect(0, 0, size.width, size.height));
    return copy.raster;
}

// Compares the stored fields first, then the optional planes, then the raster. The raster is not
// compared with the one in a: the expected one is rendered from a's data, since the file holds the
// data and the reader draws the picture itself.
void ExpectSameArtistic(const ArtisticLayer& a, const ArtisticLayer& b, const DocumentData& doc)
{
    const ArtisticLayer::sDataHolder& x = *a.DataHolder();
    const ArtisticLayer::sDataHolder& y = *b.DataHolder();
    EXPECT_EQ(x.flags, y.flags);
    // The numbers are compared exactly, without a tolerance, because the header keeps them as raw
    // 4-byte floats and a round trip loses nothing.
    EXPECT_EQ(x.textureScale, y.textureScale);
    EXPECT_EQ(x.textureRelief, y.textureRelief);
    EXPECT_EQ(x.backgroundOpacity, y.backgroundOpacity);
    EXPECT_EQ(x.transition, y.transition);
    EXPECT_EQ(x.color1.GetQColor(nullptr).rgba(), y.color1.GetQColor(nullptr).rgba());
    EXPECT_EQ(x.color2.GetQColor(nullptr).rgba(), y.color2.GetQColor(nullptr).rgba());
    // Presence is asserted equal before the contents are looked at. Both planes are dereferenced
    // below when the first exists, so a plane lost on reading must end the helper here. The
    // height, auxiliary and texture channels follow the same pattern.
    ASSERT_EQ(bool(x.paintPlane), bool(y.paintPlane));
    if (x.paintPlane)
        ExpectSamePlaneOfKinds(*x.paintPlane, *y.paintPlane);
    ASSERT_EQ(bool(x.paintHeight), bool(y.paintHeight));
    if (x.paintHeight) {
        EXPECT_EQ(y.paintHeight->type(), x.paintHeight->type());
        EXPECT_EQ(BytesOfKindChannel(*x.paintHeight), BytesOfKindChannel(*y.paintHeight));
    }
    ASSERT_EQ(bool(x.paintAux), bool(y.paintAux));
    if (x.paintAux) {
        EXPECT_EQ(BytesOfKindChannel(*x.paintAux), BytesOfKindChannel(*y.paintAux));
    }
    ASSERT_EQ(bool(x.texture), bool(y.texture));
    if (x.texture) {
        EXPECT_EQ(BytesOfKindChannel(*x.texture), BytesOfKindChannel(*y.texture));
    }
    // The raster is rendered again from the data, at the paint's size.
    ExpectSamePlaneOfKinds(RenderedArtistic(x, doc), y.raster);
}

// A text of two paragraphs in several styles.
void StyledTextOfKinds(QTextDocument& text)
{
    QTextCursor cursor(&text);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // This is the largest size in the text, and the rows of ShapesStretchingGlyphsAreReadAndDrawn
    // are worked out from it. At 72 dots per inch 18 points are 18 pixels, and a shear of 27.44
    // gives 18 * 28.44 = 511.9. Changing the size moves those rows off their boundary.
    bold.setFontPointSize(18);
    bold.setForeground(QColor(200, 10, 10));
    cursor.insertText(QStringLiteral("Oil "), bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setFontPointSize(10);
    italic.setForeground(QColor(0, 0, 160));
    cursor.insertText(QStringLiteral("on canvas"), italic);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The alignment belongs to the new block alone, so the first paragraph keeps the default one
    // and the two paragraphs must come back with different alignments.
    cursor.insertBlock(centred);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    underline.setFontPointSize(14);
    // The accented letters lie outside ASCII, so a text encoding that drops or splits such
    // characters would show in the plain text comparison.
    cursor.insertText(QStringLiteral("second line \u00e9t\u00e9"), underline);
}

// One row describes a text layer that TextLayerOf builds. A box counts only when both sides are
// above zero: then the width fixes the line length, otherwise the text lays out freely.
struct TextCase {
    const char* name;
    int boxWidth, boxHeight;
    float angle;
    double scaleX, scaleY, shearX, shearY, dpiX, dpiY;
    bool antialias;
    bool styled;
};

// Rows are chosen by index in the tests below, so their order must stay. Row 0 is boxed and styled
// and is the base for changed copies, row 1 is turned, scaled and sheared point text, and row 2 is
// plain-shaped point text at 96 dots per inch.
const TextCase TextCases[] = {
    { "box text, styled", 300, 120, 0.f, 1.0, 1.0, 0.0, 0.0, 72.0, 72.0, true, true },
    { "point text, rotated and scaled", 0, 0, 30.5f, 1.25, 0.75, 0.1, -0.2, 150.0, 150.0, true, true },
    { "point text without antialiasing", 0, 0, 0.f, 1.0, 1.0, 0.0, 0.0, 96.0, 96.0, false, true },
    { "box of one side only, dpi zero", 300, 0, -12.f, -1.0, 2.0, 0.0, 0.0, 0.0, 0.0, true, false },
    // Every field of each pair its own value, so that none reads as its
    // neighbour.
    { "box text of unequal sides, scales, shears and resolutions", 210, 90, 7.5f, 1.5, 1.1, 0.05, 0.02, 96.0, 200.0,
        true, false },
};

// Builds a new holder and a new text document for each call. Tests that need only the header or a
// single record take the holder back out with DataHolder().
shared_ptr<TextLayer> TextLayerOf(const TextCase& c)
{
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder());
    TextLayer::sDataHolder& h = *holder.data();
    h.boxWidth = c.boxWidth;
    h.boxHeight = c.boxHeight;
    h.angle = c.angle;
    h.scaleX = c.scaleX;
    h.scaleY = c.scaleY;
    h.shearX = c.shearX;
    h.shearY = c.shearY;
    // The resolution goes through the setter here, while the damage rows of
    // DamagedTextBlocksAreRefused write resolutionX and resolutionY directly to place values the
    // reader must refuse.
    h.SetDPI(DPoint(c.dpiX, c.dpiY));
    h.antialias = c.antialias;
    // The unstyled variant keeps its text in the document's default font, so its round trip
    // depends on the font block rather than on character formats.
    if (c.styled)
        StyledTextOfKinds(*h.text);
    else
        h.text->setPlainText(QStringLiteral("plain words"));
    shared_ptr<TextLayer> layer(new TextLayer());
    layer->SetName(QString::fromUtf8(c.name));
    layer->SetOffset(IPoint(-4, 9));
    layer->SetDataHolder(holder);
    return layer;
}

// Where two byte strings first differ, with the bytes around it.
std::string FirstDifferenceOfKinds(const QByteArray& a, const QByteArray& b)
{
    // The scan stops at the first unequal byte or at the end of the shorter string. When one
    // string is the beginning of the other, the position reported is the shorter one's size.
    int at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // Both ends must be reached for "same", so equal beginnings with different lengths still count
    // as a difference.
    if (at == a.size() && at == b.size())
        return "same";
    // Shows 40 bytes from each side, starting 16 before the difference: one at 100 shows bytes 84
    // to 123. Near the start the window is held at 0. This keeps a failure readable where printing
    // two whole documents would not be.
    return "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ", first difference at " +
        std::to_string(at) + ": " + a.mid(std::max(0, at - 16), 40).toHex().toStdString() + " / " +
        b.mid(std::max(0, at - 16), 40).toHex().toStdString();
}

// What a fragment keeps of its formatting.
QString FragmentsOfText(const QTextDocument& text)
{
    // Flattens the text into one string, with an alignment mark per paragraph and a group in
    // braces per run of equal formatting. Two texts can then be compared at once and a failure
    // shows both in full. The text is put in first by a chain of arg calls, so test texts must not
    // hold markers such as %2.
    QString out;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        // Only the horizontal bits are kept, so vertical alignment flags in the block format have
        // no influence on the comparison.
        out += QStringLiteral("[align %1]").arg(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            // The font the fragment is drawn with.
            const QFont font = cf.font().resolve(text.defaultFont());
            // The values come from the resolved font, so a size or weight that a fragment leaves
            // open counts as the default font's. A text that spells its font out in each fragment
            // therefore equals one that inherits the same font.
            out += QStringLiteral("{%1|w%2|i%3|u%4|p%5|c%6}")
                       .arg(f.text())
                       .arg(font.weight())
                       .arg(int(font.italic()))
                       .arg(int(font.underline()))
                       .arg(font.pointSizeF())
                       .arg(cf.foreground().color().name());
        }
    }
    return out;
}

// Compares the stored fields exactly, then the text with its formatting, then properties of the
// loaded document that have no counterpart in a. Cases passed here must have box sides of 0 or
// more, because a negative side is stored as 0 and would not compare equal.
void ExpectSameText(const TextLayer& a, const TextLayer& b)
{
    const TextLayer::sDataHolder& x = *a.DataHolder();
    const TextLayer::sDataHolder& y = *b.DataHolder();
    EXPECT_EQ(x.boxWidth, y.boxWidth);
    EXPECT_EQ(x.boxHeight, y.boxHeight);
    EXPECT_EQ(x.angle, y.angle);
    EXPECT_EQ(x.scaleX, y.scaleX);
    EXPECT_EQ(x.scaleY, y.scaleY);
    EXPECT_EQ(x.shearX, y.shearX);
    EXPECT_EQ(x.shearY, y.shearY);
    EXPECT_EQ(x.resolutionX, y.resolutionX);
    EXPECT_EQ(x.resolutionY, y.resolutionY);
    // The layout device is derived state: it has to carry the same horizontal resolution after
    // loading as after SetDPI, or the lines would be measured differently.
    EXPECT_EQ(y.layoutDevice.dotsPerMeterX(), x.layoutDevice.dotsPerMeterX());
    EXPECT_EQ(x.antialias, y.antialias);
    EXPECT_EQ(x.text->toPlainText(), y.text->toPlainText());
    EXPECT_EQ(FragmentsOfText(*x.text).toStdString(), FragmentsOfText(*y.text).toStdString());
    EXPECT_EQ(x.text->defaultFont().family(), y.text->defaultFont().family());
    EXPECT_EQ(x.text->defaultFont().pointSize(), y.text->defaultFont().pointSize());
    // The next three checks look at the loaded side only. They state how the reader must set up
    // its document; Qt's own default margin is 4, so a margin of 0 does not come about by itself.
    EXPECT_TRUE(y.text->isUndoRedoEnabled());
    EXPECT_EQ(y.text->documentMargin(), 0.0);
    EXPECT_EQ(y.text->indentWidth(), 40.0);
    // The text lays out in a fixed width only when both box sides are set.
    if (x.boxWidth > 0 && x.boxHeight > 0)
        EXPECT_EQ(y.text->textWidth(), double(x.boxWidth));
    else
        EXPECT_LT(y.text->textWidth(), 0.0);
    // The raster is drawn again from the text.
    EXPECT_GT(y.raster.width(), 0);
    EXPECT_GT(y.raster.height(), 0);
    // The alpha channel serves as the coverage of the glyphs. The pointer is asserted before it is
    // dereferenced.
    const DataChannel* alpha = y.raster.channelReadOnly(chAlpha);
    ASSERT_NE(alpha, nullptr);
    // One non-zero alpha byte is enough to show that something was drawn into the raster and not
    // merely allocated. The pixels are not compared with the source layer's.
    const std::vector<unsigned char> coverage = BytesOfKindChannel(*alpha);
    EXPECT_TRUE(std::any_of(coverage.begin(), coverage.end(), [](unsigned char v) { return v != 0; }));
}

// The visitor turns the layer tree under the root into a tree of records, and WriteLayer writes
// that tree and returns its length. Tag and length together form the single directory entry of the
// body. Equal documents must give equal bytes, which the round trip tests rely on.
QByteArray SaveKindsDoc(const DocumentData& doc)
{
    return WriteBody([&](NuvelFileStruct& f) {
        ActiveLayers active;
        NuvelLayerVisitor visitor(active);
        doc.Root()->Accept(&visitor);
        return Entries { { TAG_LAYER_GROUP, f.WriteLayer(visitor.Root()) } };
    });
}

// Errors of the readers are not caught here, so a refused document ends the calling test with an
// exception. Use ReadKindRecordError where a refusal is the expected result.
shared_ptr<DocumentData> LoadKindsDoc(const QByteArray& bytes)
{
    shared_ptr<DocumentData> doc = EmptyDocForKinds();
    Body body(bytes);
    ActiveLayers active;
    body.child(TAG_LAYER_GROUP)->ReadLayerGroup(*body.dump, *doc, active, 0, nullptr);
    return doc;
}

shared_ptr<DocumentData> DocWithLayer(shared_ptr<Layer> layer)
{
    shared_ptr<DocumentData> doc = EmptyDocForKinds();
    // A result of 0 would mean that the layer was not added. The check is an EXPECT because ASSERT
    // needs a function that returns nothing.
    EXPECT_NE(doc->internalAddLayer(layer, 0, 0, imBefore), 0u);
    return doc;
}

// The directory tags of the first layer block under the root group.
std::vector<unsigned> PayloadTagsOfKinds(const QByteArray& bytes)
{
    // Opens two levels: the root group's block, then its first child. The result keeps the
    // directory order, so comparing it also checks the order in which the payload blocks are
    // listed.
    Body body(bytes);
    std::unique_ptr<BlockFileStruct> root = body.child(TAG_LAYER_GROUP);
    const BlockFileStruct::Table table = root->ReadTable();
    EXPECT_EQ(table.size(), 1u);
    std::vector<unsigned> tags;
    // The EXPECT above does not stop the function, so an empty table has to leave here before
    // table[0] is used.
    if (table.empty())
        return tags;
    // The layer header stands at the start of the block, so the position goes back to 0 after the
    // directory was read.
    root->Seek(0);
    // The header is read for its length, and its result is dropped. The children begin right
    // behind it, so the position after this call is the base from which OpenChild counts.
    root->ReadLayerHeader();
    std::unique_ptr<BlockFileStruct> layer = root->OpenChild(table[0], root->Position());
    for (const auto& e : layer->ReadTable())
        tags.push_back(e.tag);
    return tags;
}

// A body holding one artistic or text layer block written from record,
// read with the reader of its kind into a fresh document.
QString ReadKindRecordError(const PNuvelLayerStruct& record)
{
    // Writing happens outside ErrorOf, and the writer stores the damaged values as they are. The
    // text returned is therefore the reader's complaint, or an empty string when the record was
    // accepted.
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) { return Entries { { record->tag, f.WriteLayer(record) } }; });
    return ErrorOf([&] {
        // The body is opened inside the guarded call as well, so an error from its directory would
        // be reported in the same way as one from the layer block.
        Body body(bytes);
        shared_ptr<DocumentData> doc = EmptyDocForKinds();
        ActiveLayers active;
        // The record's tag selects the reader. Anything that is not an artistic layer goes to the
        // text reader, so a record must have its tag set to one of the two.
        if (record->tag == TAG_ARTISTIC_LAYER)
            body.child(TAG_ARTISTIC_LAYER)->ReadArtisticLayer(*body.dump, *doc, active, 0, nullptr);
        else
            body.child(TAG_TEXT_LAYER)->ReadTextLayer(*body.dump, *doc, active, 0, nullptr);
    });
}

} // namespace

// For each row a layer with one effect is saved, loaded and compared field by field. The byte
// checks at the end then show that saving is repeatable and that a loaded document has settled
// into a stable form.
TEST(NuvelArtisticText, ArtisticLayersRoundTrip)
{
    for (const ArtisticCase& c : ArtisticCases) {
        SCOPED_TRACE(c.name);
        shared_ptr<ArtisticLayer> layer = ArtisticLayerOf(c);
        // The effect gives the layer one more payload block, so the artistic blocks have to be
        // found behind or beside a block that is common to all layers.
        layer->AddEffect(shared_ptr<LayerEffect>(new DropShadow()), -1);
        shared_ptr<DocumentData> doc = DocWithLayer(layer);
        const QByteArray bytes = SaveKindsDoc(*doc);
        shared_ptr<DocumentData> back = LoadKindsDoc(bytes);
        ASSERT_EQ(back->Root()->Children().size(), 1u);
        const Layer& read = *back->Root()->Children()[0];
        // The kind is asserted before the static_cast below, which does no check of its own.
        ASSERT_EQ(read.LayerType(), ltArtistic);
        EXPECT_EQ(read.Name(), layer->Name());
        EXPECT_EQ(read.Offset(), layer->Offset());
        ASSERT_EQ(read.Effects().size(), 1u);
        ExpectSameArtistic(*layer, static_cast<const ArtisticLayer&>(read), *back);
        // Two saves give the same bytes, and so do the saves of a document
        // loaded once and twice (the state word also holds cache bits, so
        // the first save may differ from a save after loading).
        EXPECT_EQ(FirstDifferenceOfKinds(SaveKindsDoc(*doc), bytes), "same");
        // The reference is taken from the loaded document and not from the first save. Loading it
        // and saving once more must give the same bytes.
        const QByteArray once = SaveKindsDoc(*back);
        EXPECT_EQ(FirstDifferenceOfKinds(SaveKindsDoc(*LoadKindsDoc(once)), once), "same");
    }
}

// Checks that the writer leaves out blocks for data a layer does not have, instead of writing
// empty ones. The plane, the height and the auxiliary channel belong to the paint, and the third
// channel to the texture, so row 5 lists the third channel without the first two.
TEST(NuvelArtisticText, ArtisticPayloadBlocksFollowThePaint)
{
    struct Case {
        // An index into ArtisticCases. The tags beside it must match what that row sets for paint
        // and texture, plus the effects block that the loop adds to each layer.
        int caseIndex;
        std::vector<unsigned> tags;
    } cases[] = {
        { 0, { TAG_LAYER_EFFECTS, TAG_ARTISTIC_PLANE, TAG_ARTISTIC_CHANNEL1, TAG_ARTISTIC_CHANNEL2 } },
        { 1, { TAG_LAYER_EFFECTS, TAG_ARTISTIC_PLANE, TAG_ARTISTIC_CHANNEL1, TAG_ARTISTIC_CHANNEL2,
                 TAG_ARTISTIC_CHANNEL3 } },
        { 4, { TAG_LAYER_EFFECTS } },
        { 5, { TAG_LAYER_EFFECTS, TAG_ARTISTIC_CHANNEL3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ArtisticCases[c.caseIndex].name);
        shared_ptr<ArtisticLayer> layer = ArtisticLayerOf(ArtisticCases[c.caseIndex]);
        layer->AddEffect(shared_ptr<LayerEffect>(new DropShadow()), -1);
        EXPECT_EQ(PayloadTagsOfKinds(SaveKindsDoc(*DocWithLayer(layer))), c.tags);
    }
}

TEST(NuvelArtisticText, ArtisticRasterHasThePaintSizeOrTheDocumentSize)
{
    // Row 0 has a 50 x 40 paint and row 4 has none. The second raster must therefore take the
    // document's 90 x 70.
    for (int i : { 0, 4 }) {
        shared_ptr<DocumentData> back = LoadKindsDoc(SaveKindsDoc(*DocWithLayer(ArtisticLayerOf(ArtisticCases[i]))));
        const auto& read = static_cast<const ArtisticLayer&>(*back->Root()->Children()[0]);
        EXPECT_EQ(read.RasterPlane().size(), i == 0 ? ISize(50, 40) : DocSizeForKinds);
        EXPECT_TRUE(read.RasterPlane().channelSet(cfAll) == back->ChannelSet());
    }
}

// Writes an artistic layer block by hand, because the writer's own calls use the current encoding.
// Mixing both encodings in one layer shows that the choice is made for each block by its tag.
TEST(NuvelArtisticText, FirstEncodingPaintChannelsAreRead)
{
    // Channel one in the current encoding, channel two only in the first
    // one (a uniform float channel: width, height, type, value).
    ArtisticLayer::HolderPtr holder = ArtisticHolderOf(ArtisticCases[0]);
    PNuvelLayerStruct record;
    record->tag = TAG_ARTISTIC_LAYER;
    record->id = 1;
    record->name = QStringLiteral("old");
    record->artisticData = holder;
    // The old block is 13 bytes: width and height of 4 bytes each, one byte for the type and one
    // float that stands for all 2000 samples.
    QByteArray old;
    PutU32(old, 50);
    PutU32(old, 40);
    old.append(char(ChannelType_float));
    // The holder's own auxiliary channel holds 0.25 in a patch and is not written. Reading 0.75
    // back therefore shows that the value came from the old block.
    const float value = 0.75f;
    old.append(reinterpret_cast<const char*>(&value), 4);
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        Entries inner;
        // A layer block is its header, then the payloads, then the directory. The count must take
        // in all three, since it becomes the length of the block in the body's directory.
        long long n = f.WriteArtisticLayerHeader(record);
        inner.emplace_back(TAG_ARTISTIC_PLANE, f.WritePixelPlane(*holder->paintPlane));
        inner.emplace_back(TAG_ARTISTIC_CHANNEL1, f.WriteDataChannel(*holder->paintHeight));
        inner.emplace_back(TAG_ARTISTIC_CHANNEL2_OLD,
            f.WriteBuffer(reinterpret_cast<const unsigned char*>(old.constData()), old.size()));
        for (const auto& e : inner)
            n += e.second;
        // The directory is written after the payloads it lists, and its own length is added too.
        // Without that the reader would look for the directory in the wrong place.
        n += f.WriteTagsTable(inner);
        return Entries { { TAG_ARTISTIC_LAYER, n } };
    });
    Body body(bytes);
    shared_ptr<DocumentData> doc = EmptyDocForKinds();
    ActiveLayers active;
    body.child(TAG_ARTISTIC_LAYER)->ReadArtisticLayer(*body.dump, *doc, active, 0, nullptr);
    ASSERT_EQ(doc->Root()->Children().size(), 1u);
    const auto& read = static_cast<const ArtisticLayer&>(*doc->Root()->Children()[0]);
    const ArtisticLayer::sDataHolder& h = *read.DataHolder();
    ASSERT_TRUE(h.paintAux);
    EXPECT_EQ(h.paintAux->size(), ISize(50, 40));
    // One sample at (10, 10) stands for the uniform channel. The row step of 4 bytes is the size
    // of that single float.
    float got = 0;
    getData(*h.paintAux, IRect(10, 10, 11, 11), &got, 4);
    EXPECT_EQ(got, 0.75f);
    // No block of the third channel was written, so the layer must come back without a texture.
    EXPECT_FALSE(h.texture);
    ExpectSamePlaneOfKinds(*h.paintPlane, *holder->paintPlane);
}

// Each row changes a sound holder, writes it and reads it back. The accepted ranges the rows mark
// out are: opacity 0 to 1, transition -1 to 1, paint heights -1e6 to 1e6, and texture scale and
// relief either 0 or at least 1e-6.
TEST(NuvelArtisticText, DamagedArtisticBlocksAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        // Applied to the holder before writing, so the stored block is well formed and only the
        // value in it is wrong. An empty error text means that the changed layer must be accepted.
        std::function<void(ArtisticLayer::sDataHolder&)> damage;
        const char* error;
    } cases[] = {
        { "sound", [](ArtisticLayer::sDataHolder&) {}, "" },
        { "no paint plane", [](ArtisticLayer::sDataHolder& h) { h.paintPlane = PlanePtr(); }, "Damaged file!" },
        { "no paint channel one", [](ArtisticLayer::sDataHolder& h) { h.paintHeight = ChannelPtr(); },
            "Damaged file!" },
        { "no paint channel two", [](ArtisticLayer::sDataHolder& h) { h.paintAux = ChannelPtr(); },
            "Damaged file!" },
        { "channel one smaller than the paint",
            [](ArtisticLayer::sDataHolder& h) {
                // One sample narrower than the 50 x 40 paint. The sizes must be equal, not merely
                // large enough, and the rows further down test the remaining directions.
                h.paintHeight = ChannelPtr(new DataChannel(ISize(49, 40), ChannelType_float));
            },
            "Damaged file!" },
        { "channel two larger than the paint",
            [](ArtisticLayer::sDataHolder& h) {
                h.paintAux = ChannelPtr(new DataChannel(ISize(50, 41), ChannelType_float));
            },
            "Damaged file!" },
        { "16-bit paint",
            [](ArtisticLayer::sDataHolder& h) {
                // Three of the paint's four properties stay sound here: the size, the channel set
                // and the missing profile. Only the 16-bit type is left to cause the refusal.
                h.paintPlane = PlanePtr(new PixelPlane(ChannelSet::standardChannels(csRGB, true), ChannelType_u16,
                    ISize(50, 40), PixelPlane::ProfilePtr()));
            },
            "Damaged file!" },
        { "opacity not a number", [nan](ArtisticLayer::sDataHolder& h) { h.backgroundOpacity = nan; },
            "Damaged file!" },
        { "opacity above one", [](ArtisticLayer::sDataHolder& h) { h.backgroundOpacity = 1.5f; }, "Damaged file!" },
        { "transition below minus one", [](ArtisticLayer::sDataHolder& h) { h.transition = -1.01f; },
            "Damaged file!" },
        { "texture coefficient infinite",
            [](ArtisticLayer::sDataHolder& h) { h.textureRelief = std::numeric_limits<float>::infinity(); },
            "Damaged file!" },
        { "texture relief too small to divide by", [](ArtisticLayer::sDataHolder& h) { h.textureRelief = 1e-20f; },
            "Damaged file!" },
        { "texture scale too small to divide by", [](ArtisticLayer::sDataHolder& h) { h.textureScale = 1e-30f; },
            "Damaged file!" },
        { "paint height infinite",
            [](ArtisticLayer::sDataHolder& h) {
                // Minus infinity, despite the plain name, placed in a single sample. One bad
                // height out of 2000 has to be enough to refuse the layer.
                const float inf = -std::numeric_limits<float>::infinity();
                h.paintHeight.exclusiveData();
                h.paintHeight.data()->fillRect(IRect(3, 3, 4, 4), &inf);
            },
            "Damaged file!" },
        { "paint height beyond any relief",
            [](ArtisticLayer::sDataHolder& h) {
                // A finite number, so a test for infinities and NaN alone would let it pass. It is
                // the bound of 1e6 that refuses it.
                const float big = 1e30f;
                h.paintHeight.exclusiveData();
                h.paintHeight.data()->fillRect(IRect(3, 3, 4, 4), &big);
            },
            "Damaged file!" },
        { "texture coefficient not a number", [nan](ArtisticLayer::sDataHolder& h) { h.textureScale = nan; },
            "Damaged file!" },
        // Each bound exactly, and the float beside it on the far side.
        { "opacity 0", [](ArtisticLayer::sDataHolder& h) { h.backgroundOpacity = 0.f; }, "" },
        { "opacity just below 0",
            [](ArtisticLayer::sDataHolder& h) { h.backgroundOpacity = std::nextafter(0.f, -1.f); }, "Damaged file!" },
        { "opacity 1", [](ArtisticLayer::sDataHolder& h) { h.backgroundOpacity = 1.f; }, "" },
        { "opacity just above 1",
            [](ArtisticLayer::sDataHolder& h) { h.backgroundOpacity = std::nextafter(1.f, 2.f); }, "Damaged file!" },
        { "transition -1", [](ArtisticLayer::sDataHolder& h) { h.transition = -1.f; }, "" },
        { "transition just below -1",
            [](ArtisticLayer::sDataHolder& h) { h.transition = std::nextafter(-1.f, -2.f); }, "Damaged file!" },
        { "transition 1", [](ArtisticLayer::sDataHolder& h) { h.transition = 1.f; }, "" },
        { "transition just above 1",
            [](ArtisticLayer::sDataHolder& h) { h.transition = std::nextafter(1.f, 2.f); }, "Damaged file!" },
        { "texture scale 0: no texture to divide by", [](ArtisticLayer::sDataHolder& h) { h.textureScale = 0.f; },
            "" },
        { "texture scale 1e-6", [](ArtisticLayer::sDataHolder& h) { h.textureScale = 1e-6f; }, "" },
        { "texture scale just below 1e-6",
            [](ArtisticLayer::sDataHolder& h) { h.textureScale = std::nextafter(1e-6f, 0.f); }, "Damaged file!" },
        { "texture relief 0", [](ArtisticLayer::sDataHolder& h) { h.textureRelief = 0.f; }, "" },
        { "texture relief 1e-6", [](ArtisticLayer::sDataHolder& h) { h.textureRelief = 1e-6f; }, "" },
        { "texture relief just below 1e-6",
            [](ArtisticLayer::sDataHolder& h) { h.textureRelief = std::nextafter(1e-6f, 0.f); }, "Damaged file!" },
        { "paint height 1e6",
            [](ArtisticLayer::sDataHolder& h) {
                // The bound itself is still accepted. The next row takes the neighbouring float,
                // 1000000.0625, since floats near 1e6 are a sixteenth apart, and must be refused.
                const float v = 1e6f;
                h.paintHeight.exclusiveData();
                h.paintHeight.data()->fillRect(IRect(3, 3, 4, 4), &v);
            },
            "" },
        { "paint height just above 1e6",
            [](ArtisticLayer::sDataHolder& h) {
                const float v = std::nextafter(1e6f, 2e6f);
                h.paintHeight.exclusiveData();
                h.paintHeight.data()->fillRect(IRect(3, 3, 4, 4), &v);
            },
            "Damaged file!" },
        { "paint height -1e6",
            [](ArtisticLayer::sDataHolder& h) {
                const float v = -1e6f;
                h.paintHeight.exclusiveData();
                h.paintHeight.data()->fillRect(IRect(3, 3, 4, 4), &v);
            },
            "" },
        { "paint height just below -1e6",
            [](ArtisticLayer::sDataHolder& h) {
                // The second argument of nextafter gives only the direction: away from zero, just
                // past the negative bound.
                const float v = std::nextafter(-1e6f, -2e6f);
                h.paintHeight.exclusiveData();
                h.paintHeight.data()->fillRect(IRect(3, 3, 4, 4), &v);
            },
            "Damaged file!" },
        // The paint's channels each of the paint's size, height and width.
        { "channel one higher than the paint",
            [](ArtisticLayer::sDataHolder& h) {
                h.paintHeight = ChannelPtr(new DataChannel(ISize(50, 41), ChannelType_float));
            },
            "Damaged file!" },
        { "channel two narrower than the paint",
            [](ArtisticLayer::sDataHolder& h) {
                h.paintAux = ChannelPtr(new DataChannel(ISize(49, 40), ChannelType_float));
            },
            "Damaged file!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 1 has paint, texture and the TextureOn flag, so the checks on the paint channels and
        // on the texture coefficients all have something to work on. The holder is new for each
        // row, so damage does not add up.
        ArtisticLayer::HolderPtr holder = ArtisticHolderOf(ArtisticCases[1]);
        c.damage(*holder.data());
        PNuvelLayerStruct record;
        record->tag = TAG_ARTISTIC_LAYER;
        record->id = 1;
        record->artisticData = holder;
        EXPECT_EQ(ReadKindRecordError(record), QString::fromUtf8(c.error));
    }
}

// A paint of uniform channels costs a few bytes of file whatever its size:
// one whose raster would pass the allocation limit is refused before
// anything of its size is made (its heights were copied whole into one
// buffer and scanned first: a gigabyte for a paint at the pixel limit).
TEST(NuvelArtisticText, APaintBeyondTheRasterLimitIsRefusedBeforeItsHeightsAreScanned)
{
    // The raster is counted as width * height * 4 channels. 8192 x 8192 would be exactly the limit
    // of 268435456, and one more row adds 8192 * 4 = 32768, which gives the 268468224 of the first
    // message. The second row is four times the limit.
    const struct {
        ISize size;
        const char* error;
    } rows[] = {
        { ISize(8192, 8193), "File too large: artistic layer raster is 268468224, the limit is 268435456" },
        { ISize(16384, 16384), "File too large: artistic layer raster is 1073741824, the limit is 268435456" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.size.height);
        ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder());
        ArtisticLayer::sDataHolder& h = *holder.data();
        PixelPlane* paint = new PixelPlane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, r.size,
            PixelPlane::ProfilePtr());
        const uint8_t grey = 90;
        // One value per channel keeps the stored planes small whatever their size. This includes
        // alpha, so no channel of the paint is left out.
        for (Channel c : paint->channelSet(cfAll))
            paint->channelWriteOnly(c)->fillRect(IRect(r.size), &grey);
        h.paintPlane = PlanePtr(paint);
        const float zero = 0.f;
        DataChannel* height = new DataChannel(r.size, ChannelType_float);
        height->fillRect(IRect(r.size), &zero);
        // A height no paint has: the size is refused first, before any
        // height is looked at.
        const float steep = 2e6f;
        // This height is above the 1e6 bound, so a reader that looked at heights first would
        // answer "Damaged file!" instead of the size message the row expects.
        height->fillRect(IRect(5, 5, 6, 6), &steep);
        h.paintHeight = ChannelPtr(height);
        DataChannel* aux = new DataChannel(r.size, ChannelType_float);
        aux->fillRect(IRect(r.size), &zero);
        h.paintAux = ChannelPtr(aux);
        PNuvelLayerStruct record;
        record->tag = TAG_ARTISTIC_LAYER;
        record->id = 1;
        record->artisticData = holder;
        EXPECT_EQ(ReadKindRecordError(record).toStdString(), r.error);
    }
}

// Follows the same path as the artistic round trip, with the text's own comparison. A text layer
// without effects must store exactly two payload blocks, the font and then the text.
TEST(NuvelArtisticText, TextLayersRoundTrip)
{
    for (const TextCase& c : TextCases) {
        SCOPED_TRACE(c.name);
        shared_ptr<TextLayer> layer = TextLayerOf(c);
        shared_ptr<DocumentData> doc = DocWithLayer(layer);
        const QByteArray bytes = SaveKindsDoc(*doc);
        shared_ptr<DocumentData> back = LoadKindsDoc(bytes);
        ASSERT_EQ(back->Root()->Children().size(), 1u);
        const Layer& read = *back->Root()->Children()[0];
        ASSERT_EQ(read.LayerType(), ltText);
        EXPECT_EQ(read.Name(), layer->Name());
        EXPECT_EQ(read.Offset(), layer->Offset());
        ExpectSameText(*layer, static_cast<const TextLayer&>(read));
        EXPECT_EQ(PayloadTagsOfKinds(bytes), (std::vector<unsigned> { TAG_FONT, TAG_TEXT }));
        // Byte-stable saves: twice from the same document, and once loaded.
        EXPECT_EQ(FirstDifferenceOfKinds(SaveKindsDoc(*doc), bytes), "same");
        // As with artistic layers, stability is measured from the loaded document, so the first
        // save and a save after loading are not compared with each other.
        const QByteArray again = SaveKindsDoc(*back);
        EXPECT_EQ(FirstDifferenceOfKinds(SaveKindsDoc(*LoadKindsDoc(again)), again), "same");
    }
}

TEST(NuvelArtisticText, NegativeBoxSidesAreStoredAsNoBox)
{
    // A changed copy of row 0, so the shared table stays as it is. The width of 200 is valid by
    // itself and must survive, which shows that the sides are handled one by one.
    TextCase c = TextCases[0];
    c.boxWidth = 200;
    c.boxHeight = -1;
    shared_ptr<DocumentData> back = LoadKindsDoc(SaveKindsDoc(*DocWithLayer(TextLayerOf(c))));
    ASSERT_EQ(back->Root()->Children().size(), 1u);
    const TextLayer::sDataHolder& h = *static_cast<const TextLayer&>(*back->Root()->Children()[0]).DataHolder();
    EXPECT_EQ(h.boxWidth, 200);
    EXPECT_EQ(h.boxHeight, 0);
    // Without a box the text lays out freely.
    EXPECT_LT(h.text->textWidth(), 0.0);
}

// The flag belongs to the layer, but drawing follows the character formats. The test therefore
// looks at the first run of the loaded text and not only at the holder's field.
TEST(NuvelArtisticText, AntialiasDecidesTheStyleStrategyOfTheCharacters)
{
    for (const bool antialias : { true, false }) {
        TextCase c = TextCases[0];
        c.antialias = antialias;
        shared_ptr<DocumentData> back = LoadKindsDoc(SaveKindsDoc(*DocWithLayer(TextLayerOf(c))));
        const auto& read = static_cast<const TextLayer&>(*back->Root()->Children()[0]);
        // The first fragment of the first block, the bold "Oil " of the styled text. The iterators
        // are dereferenced unchecked, so the text must not be empty.
        const QTextFragment first = read.DataHolder()->text->begin().begin().fragment();
        // The characters draw with the layer's anti-aliasing, on or off
        // (without a strategy Qt draws anti-aliased).
        ASSERT_TRUE(first.charFormat().hasProperty(QTextFormat::FontStyleStrategy));
        // The strategy is a set of bits, so each is tested with a mask and other bits may be set
        // as well. intProperty gives 0 for a property that is missing, which is why its presence
        // is asserted first.
        const int strategy = first.charFormat().intProperty(QTextFormat::FontStyleStrategy);
        EXPECT_EQ((strategy & QFont::PreferAntialias) != 0, antialias);
        EXPECT_EQ((strategy & QFont::NoAntialias) != 0, !antialias);
    }
}

// Pins the byte positions of the fields each kind adds behind the common layer header. A change in
// order or width would still pass a round trip, as writer and reader would change together, but it
// would make stored documents unreadable.
TEST(NuvelArtisticText, HeaderFieldsAsStored)
{
    const TextCase& c = TextCases[1];
    PNuvelLayerStruct record;
    record->tag = TAG_TEXT_LAYER;
    record->id = 4;
    record->name = QStringLiteral("t");
    record->textData = TextLayerOf(c)->DataHolder();
    // The same record is written twice, once as the common header alone and once as the full text
    // header. The length of the first tells where the text fields begin.
    Writer common, text;
    const long long commonBytes = common.file->WriteLayerHeader(record);
    const long long textBytes = text.file->WriteTextLayerHeader(record);
    // 61 bytes are 8 in front of the angle, 4 for the angle, six doubles of 8 bytes from offset 12
    // to 60, and one byte for the antialias flag.
    EXPECT_EQ(textBytes - commonBytes, 61);
    const QByteArray bytes = text.take();
    ASSERT_EQ(bytes.size(), int(textBytes));
    QByteArray tail = bytes.mid(int(commonBytes));
    double scaleX = 0, dpiY = 0;
    float angle = 0;
    // The bytes are copied out rather than read through a cast pointer, since nothing ensures that
    // these offsets are aligned for a float or a double.
    std::memcpy(&angle, tail.constData() + 8, 4);
    std::memcpy(&scaleX, tail.constData() + 12, 8);
    // Offset 52 is the last of the six doubles: 12 + 5 * 8. Together with the first one at 12 it
    // fixes both ends of the group.
    std::memcpy(&dpiY, tail.constData() + 52, 8);
    EXPECT_EQ(angle, c.angle);
    EXPECT_EQ(scaleX, c.scaleX);
    EXPECT_EQ(dpiY, c.dpiY);
    EXPECT_EQ(tail.at(60), char(1));

    // Artistic: flags, four floats, then the two colour records.
    PNuvelLayerStruct artistic;
    artistic->tag = TAG_ARTISTIC_LAYER;
    artistic->artisticData = ArtisticHolderOf(ArtisticCases[2]);
    Writer a, h;
    // Again the common part is measured by itself, and its length is cut from the front of the
    // full artistic header.
    const long long plain = h.file->WriteLayerHeader(artistic);
    const long long all = a.file->WriteArtisticLayerHeader(artistic);
    const QByteArray ab = a.take().mid(int(plain));
    ASSERT_EQ(ab.size(), int(all - plain));
    unsigned flags = 0;
    float opacity = 0, transition = 0;
    // The flags take bytes 0 to 3 and the four floats bytes 4 to 19. Opacity and transition are
    // the last two floats, at 12 and 16, and the colour records start at 20.
    std::memcpy(&flags, ab.constData(), 4);
    std::memcpy(&opacity, ab.constData() + 12, 4);
    std::memcpy(&transition, ab.constData() + 16, 4);
    EXPECT_EQ(flags, unsigned(ArtisticLayer::BackgroundOn));
    EXPECT_EQ(opacity, 0.4f);
    EXPECT_EQ(transition, -0.25f);
    // The expected colour bytes are made with WriteColor itself. This checks the place and order
    // of the two records, not their inner layout.
    Writer colours;
    colours.file->WriteColor(artistic->artisticData->color1);
    colours.file->WriteColor(artistic->artisticData->color2);
    EXPECT_EQ(ab.mid(20).toHex(), colours.take().toHex());
}

// Works like the artistic damage test, on text fields. Rows with an empty error mark the accepted
// side of a bound; the row beside them takes the nearest number beyond it or a plainly bad value.
TEST(NuvelArtisticText, DamagedTextBlocksAreRefused)
{
    struct Case {
        const char* name;
        // The fields are set straight in the holder, past any setter, so that values a setter
        // might alter reach the file as written here.
        std::function<void(TextLayer::sDataHolder&)> damage;
        const char* error;
    } cases[] = {
        { "sound", [](TextLayer::sDataHolder&) {}, "" },
        { "box of the largest side", [](TextLayer::sDataHolder& h) { h.boxWidth = TextLayer::MaxTextSide; }, "" },
        { "box wider than a raster may be",
            [](TextLayer::sDataHolder& h) { h.boxWidth = TextLayer::MaxTextSide + 1; }, "Damaged file!" },
        { "box of the largest height", [](TextLayer::sDataHolder& h) { h.boxHeight = TextLayer::MaxTextSide; }, "" },
        { "box higher than a raster may be",
            [](TextLayer::sDataHolder& h) { h.boxHeight = TextLayer::MaxTextSide + 1; }, "Damaged file!" },
        // Scales down to 1e-6 either way (the text then covers less than
        // a sample and makes no raster).
        { "scale x 1e-6", [](TextLayer::sDataHolder& h) { h.scaleX = 1e-6; }, "" },
        { "scale x just below 1e-6", [](TextLayer::sDataHolder& h) { h.scaleX = std::nextafter(1e-6, 0.0); },
            "Damaged file!" },
        { "scale x -1e-6", [](TextLayer::sDataHolder& h) { h.scaleX = -1e-6; }, "" },
        { "scale x just above -1e-6", [](TextLayer::sDataHolder& h) { h.scaleX = std::nextafter(-1e-6, 0.0); },
            "Damaged file!" },
        { "scale y 1e-6", [](TextLayer::sDataHolder& h) { h.scaleY = 1e-6; }, "" },
        { "scale y just below 1e-6", [](TextLayer::sDataHolder& h) { h.scaleY = std::nextafter(1e-6, 0.0); },
            "Damaged file!" },
        { "dpi x 0", [](TextLayer::sDataHolder& h) { h.resolutionX = 0.0; }, "" },
        { "dpi x just below 0", [](TextLayer::sDataHolder& h) { h.resolutionX = -1e-300; }, "Damaged file!" },
        { "dpi y just below 0", [](TextLayer::sDataHolder& h) { h.resolutionY = -1e-300; }, "Damaged file!" },
        { "dpi x 100000", [](TextLayer::sDataHolder& h) { h.resolutionX = 100000.0; }, "" },
        { "dpi x just above 100000",
            [](TextLayer::sDataHolder& h) { h.resolutionX = std::nextafter(100000.0, 1e6); }, "Damaged file!" },
        { "dpi y 100000", [](TextLayer::sDataHolder& h) { h.resolutionY = 100000.0; }, "" },
        { "dpi y just above 100000",
            [](TextLayer::sDataHolder& h) { h.resolutionY = std::nextafter(100000.0, 1e6); }, "Damaged file!" },
        { "angle infinite",
            [](TextLayer::sDataHolder& h) { h.angle = std::numeric_limits<float>::infinity(); }, "Damaged file!" },
        { "scale y not a number",
            [](TextLayer::sDataHolder& h) { h.scaleY = std::numeric_limits<double>::quiet_NaN(); }, "Damaged file!" },
        { "shear y not a number",
            [](TextLayer::sDataHolder& h) { h.shearY = std::numeric_limits<double>::quiet_NaN(); }, "Damaged file!" },
        { "dpi x infinite",
            [](TextLayer::sDataHolder& h) { h.resolutionX = std::numeric_limits<double>::infinity(); },
            "Damaged file!" },
        { "box height negative: stored as no box", [](TextLayer::sDataHolder& h) { h.boxHeight = -5; }, "" },
        { "angle not a number",
            [](TextLayer::sDataHolder& h) { h.angle = std::numeric_limits<float>::quiet_NaN(); }, "Damaged file!" },
        { "scale zero", [](TextLayer::sDataHolder& h) { h.scaleY = 0.0; }, "Damaged file!" },
        { "scale placing the text beyond any offset", [](TextLayer::sDataHolder& h) { h.scaleX = 1e12; },
            "Damaged file!" },
        { "shear placing the text beyond any offset", [](TextLayer::sDataHolder& h) { h.shearY = -1e140; },
            "Damaged file!" },
        { "shear infinite",
            [](TextLayer::sDataHolder& h) { h.shearX = std::numeric_limits<double>::infinity(); }, "Damaged file!" },
        { "dpi negative", [](TextLayer::sDataHolder& h) { h.resolutionX = -72.0; }, "Damaged file!" },
        { "dpi beyond any screen or printer", [](TextLayer::sDataHolder& h) { h.resolutionY = 1e9; },
            "Damaged file!" },
        { "dpi not a number",
            [](TextLayer::sDataHolder& h) { h.resolutionY = std::numeric_limits<double>::quiet_NaN(); },
            "Damaged file!" },
        // The raster is as wide as the scaled box rounded to whole tiles of
        // 64; it is drawn from the text, so a side is bounded only by the
        // pixels (a side beyond 300,000, which a stored channel may not
        // pass, is what the writer saves of a steep shear).
        { "scaled to 299,968 wide", [](TextLayer::sDataHolder& h) { h.scaleX = 7499.2; }, "" },
        { "scaled one sample beyond it", [](TextLayer::sDataHolder& h) { h.scaleX = 7499.225; }, "" },
        { "scaled to 300,000 wide, no whole number of tiles", [](TextLayer::sDataHolder& h) { h.scaleX = 7500; },
            "" },
        { "scaled to 299,968 high", [](TextLayer::sDataHolder& h) { h.scaleY = 14998.4; }, "" },
        { "scaled one sample higher", [](TextLayer::sDataHolder& h) { h.scaleY = -14998.45; }, "" },
        // 2,621,440 x 64 lies within the pixels.
        { "scale sign and exponent damaged", [](TextLayer::sDataHolder& h) { h.scaleX = -65536; }, "" },
        { "scale sign and exponent damaged further", [](TextLayer::sDataHolder& h) { h.scaleX = -4194304; },
            "File too large: text layer raster is 10737418240, the limit is 268435456" },
        // 16,384 x 16,384 is the pixel limit itself; one sample more on a
        // side adds a column of tiles.
        { "scaled one sample beyond the pixel limit",
            [](TextLayer::sDataHolder& h) {
                // With the 40 x 20 box these scales give 16384 x 16385. The height is rounded up
                // to whole tiles, 257 * 64 = 16448, and 16384 * 16448 = 269484032, the number in
                // the message. At 819.2 the height would be 16384 and the product exactly the
                // limit.
                h.scaleX = 409.6;
                h.scaleY = 819.25;
            },
            "File too large: text layer raster is 269484032, the limit is 268435456" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextCase base = TextCases[0];
        // The scale rows are worked out for this box of 40 x 20: 7499.2 * 40 = 299968, which is
        // 4687 tiles of 64, and 7500 * 40 = 300000, which falls between two tiles. Changing the
        // box means recalculating those rows.
        base.boxWidth = 40;
        base.boxHeight = 20;
        TextLayer::HolderPtr holder = TextLayerOf(base)->DataHolder();
        holder.exclusiveData();
        c.damage(*holder.data());
        PNuvelLayerStruct record;
        record->tag = TAG_TEXT_LAYER;
        record->id = 1;
        record->textData = holder;
        EXPECT_EQ(ReadKindRecordError(record), QString::fromUtf8(c.error));
    }
}

// Shapes that stretch glyphs far along one direction (a steep shear,
// unequal scales, turned by any angle) are read and drawn: the painter
// draws such glyphs from their outlines. The text is the styled one: its
// largest characters are 18 points, 18 pixels at 72 dots per inch, so a
// shear s gives them 18 (1 + s) pixels across. The rows about 512 pixels lie
// either side of the side a reader once refused; the shears of 650 and 1000
// at 73 to 100 dots per inch crashed the painter.
TEST(NuvelArtisticText, ShapesStretchingGlyphsAreReadAndDrawn)
{
    // Each row here expects to be accepted. The words "within" and "beyond" in the names refer to
    // the 512 pixels of a glyph's longest side, and mark where the drawing is tried on both sides
    // of that length.
    const struct Row {
        const char* what;
        float angle;
        // A single resolution is used for both axes. It scales the glyphs too: at 36 dots per inch
        // 18 points are 9 pixels, and a shear of 101 gives 9 * 102 = 918.
        double scaleX, scaleY, shearX, shearY, dpi;
        const char* error;
    } rows[] = {
        { "shear x within the side: 511.9", 0.f, 1, 1, 27.44, 0, 72, "" },
        { "shear x beyond it: 512.1", 0.f, 1, 1, 27.45, 0, 72, "" },
        { "shear x to the left within the side", 0.f, 1, 1, -27.44, 0, 72, "" },
        { "shear x to the left beyond it", 0.f, 1, 1, -27.45, 0, 72, "" },
        { "shear x of 700", 0.f, 1, 1, 700, 0, 72, "" },
        { "shear y within the side", 0.f, 1, 1, 0, 27.44, 72, "" },
        { "shear y beyond it", 0.f, 1, 1, 0, 27.45, 72, "" },
        { "shear y of 3000", 0.f, 1, 1, 0, 3000, 72, "" },
        // 18 points at 18 dots per inch are 4.5 pixels, drawn at 5.
        { "shear x over glyphs of 5 pixels: 510", 0.f, 1, 1, 101, 0, 18, "" },
        { "the same shear over glyphs of 9 pixels: 918", 0.f, 1, 1, 101, 0, 36, "" },
        { "scale x within the side: 511.2", 0.f, 28.4, 0.05, 0, 0, 72, "" },
        { "scale x beyond it: 513", 0.f, 28.5, 0.05, 0, 0, 72, "" },
        { "scale x mirrored beyond it", 0.f, -28.5, 0.05, 0, 0, 72, "" },
        { "scale y within the side", 0.f, 0.05, 28.4, 0, 0, 72, "" },
        { "scale y beyond it", 0.f, 0.05, 28.5, 0, 0, 72, "" },
        { "stretched along x, turned upright, within the side", 90.f, 28.4, 0.05, 0, 0, 72, "" },
        { "stretched along x, turned upright, beyond it", 90.f, 28.5, 0.05, 0, 0, 72, "" },
        // Turned by 45 degrees a glyph stretched along x covers 0.7071 of
        // its length on each axis: 12.728 (k + 0.05).
        { "turned by 45 degrees, within the side: 511.0", 45.f, 40.1, 0.05, 0, 0, 72, "" },
        { "turned by 45 degrees, beyond it: 512.3", 45.f, 40.2, 0.05, 0, 0, 72, "" },
        { "turned by -45 degrees, beyond it", -45.f, 40.2, 0.05, 0, 0, 72, "" },
        { "turned by 135 degrees, beyond it", 135.f, 40.2, 0.05, 0, 0, 72, "" },
        { "stretched beyond the side upright, turned by 45 degrees within it", 45.f, 28.5, 0.05, 0, 0, 72, "" },
        // Glyphs large in area are drawn as outlines, at any length.
        { "scale x of 1000 over glyphs large in area", 0.f, 1000, 1, 0, 0, 72, "" },
        { "shear x of 650 at 73 dots per inch", 0.f, 1, 1, 650, 0, 73, "" },
        { "shear x of 1000 at 100 dots per inch", 0.f, 1, 1, 1000, 0, 100, "" },
        { "shear x of 1000 at 87 dots per inch, turned by 10 degrees", 10.f, 1, 1, 1000, 0, 87, "" },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TextCase base = TextCases[0];
        // The box is small on purpose of the arithmetic only in its sides; angle, scales, shears
        // and resolution all come from the row and replace the base's values.
        base.boxWidth = 40;
        base.boxHeight = 20;
        base.angle = r.angle;
        base.scaleX = r.scaleX;
        base.scaleY = r.scaleY;
        base.shearX = r.shearX;
        base.shearY = r.shearY;
        base.dpiX = base.dpiY = r.dpi;
        PNuvelLayerStruct record;
        record->tag = TAG_TEXT_LAYER;
        record->id = 1;
        record->textData = TextLayerOf(base)->DataHolder();
        // An accepted row has also been drawn, as the reader renders the raster while it loads the
        // layer. The pixels are not examined: the test is about finishing without an error.
        EXPECT_EQ(ReadKindRecordError(record).toStdString(), r.error);
    }
    // Point text (no box) alike.
    for (const auto& row : { std::make_pair(27.44, ""), std::make_pair(27.45, ""),
             std::make_pair(700.0, "") }) {
        SCOPED_TRACE(testing::Message() << "point text sheared " << row.first);
        // Row 2 has no box, angle, scaling or shear, so the shear set below is the only
        // distortion. Its resolution of 96 is changed to 72 to keep 18 points at 18 pixels and the
        // same limit of 27.44.
        TextCase base = TextCases[2];
        base.dpiX = base.dpiY = 72;
        base.shearX = row.first;
        PNuvelLayerStruct record;
        record->tag = TAG_TEXT_LAYER;
        record->id = 1;
        record->textData = TextLayerOf(base)->DataHolder();
        EXPECT_EQ(ReadKindRecordError(record).toStdString(), row.second);
    }
}

// The text layer reader checks the raster its drawing will allocate, from
// the box and the shape alone, before anything is allocated: the rows at
// the pixel limit itself would cost a gigabyte if drawn, and are only
// checked here (the reader's own rows beyond the limits are in
// DamagedTextBlocksAreRefused).
TEST(NuvelArtisticText, TheTextRasterIsCheckedAsItWillBeAllocated)
{
    const struct Row {
        const char* what;
        // The box of 40 x 20 is multiplied by the size of each scale, the sign only mirrors it,
        // and both sides are rounded up to tiles of 64. A height scale of 1 gives 20 samples and
        // so one tile row of 64.
        double scaleX, scaleY;
        const char* error;
    } rows[] = {
        { "the pixel limit exactly: 16384 x 16384", 409.6, 819.2, "" },
        { "one sample wider: a column of tiles more", 409.625, 819.2,
            "File too large: text layer raster is 269484032, the limit is 268435456" },
        { "one sample higher: a row of tiles more", 409.6, -819.25,
            "File too large: text layer raster is 269484032, the limit is 268435456" },
        { "the widest side by the smallest height", 7499.2, 1, "" },
        // 299,968 x 832 lies within the pixels, x 896 (a row of tiles
        // more) beyond.
        { "the widest side by thirteen rows of tiles", 7499.2, 41.6, "" },
        { "the widest side by fourteen rows of tiles", 7499.2, 44.8,
            "File too large: text layer raster is 268771328, the limit is 268435456" },
        // No side is bounded on its own: 4,194,304 x 64 is the limit in one
        // row of tiles.
        { "one sample wider than 299,968", 7499.225, 1, "" },
        { "299,968 high", 1, 14998.4, "" },
        { "one sample higher than it", 1, 14998.45, "" },
        { "the limit in one row of tiles: 4194304 x 64", 104857.6, 1, "" },
        { "a tile more", 104859.2, 1, "File too large: text layer raster is 268439552, the limit is 268435456" },
        { "beyond what doubles count exactly", 1e300, 1,
            "File too large: text layer raster is 18446744073709551615, the limit is 268435456" },
    };
    // Some products behind the rows: 104857.6 * 40 = 4194304, times 64 is the limit exactly. One
    // tile more adds 64 * 64 = 4096 and gives 268439552. For a scale of 1e300 the count stops at
    // the largest 64-bit number instead of wrapping round to a small one.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TextCase base = TextCases[0];
        base.boxWidth = 40;
        base.boxHeight = 20;
        base.scaleX = r.scaleX;
        base.scaleY = r.scaleY;
        const TextLayer::HolderPtr holder = TextLayerOf(base)->DataHolder();
        // Calls the check by itself, without a file or a reader. Unlike the artistic count, which
        // has a factor of 4 for the channels, this one is in pixels.
        EXPECT_EQ(ErrorOf([&] { BlockFileStruct::CheckTextRaster(*holder); }).toStdString(), r.error);
        // Checked from the box and the shape: no raster was made for it.
        EXPECT_EQ(holder->raster.width(), 0);
    }
    // A text that covers nothing makes no raster and passes.
    EXPECT_EQ(ErrorOf([] { BlockFileStruct::CheckTextRaster(TextLayer::sDataHolder()); }), QString());
}

// Both payload blocks are optional. What is absent keeps the value of a newly made holder, and the
// block that is present still has to be applied.
TEST(NuvelArtisticText, TextWithoutFontOrTextBlocksStaysDefault)
{
    shared_ptr<TextLayer> layer = TextLayerOf(TextCases[1]);
    PNuvelLayerStruct record;
    record->tag = TAG_TEXT_LAYER;
    record->id = 1;
    record->textData = layer->DataHolder();
    struct Case {
        const char* name;
        bool font, text;
    } cases[] = { { "font only", true, false }, { "text only", false, true }, { "neither", false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
            Entries inner;
            long long n = f.WriteTextLayerHeader(record);
            // The size of 31 is compared below with the loaded default font, while rows without
            // the font block are compared with the size a new holder has.
            QFont font(BundledTextFontFamily(), 31);
            // An entry is added only together with its payload, so a missing block is missing from
            // the directory too and not listed with a length of 0.
            if (c.font)
                inner.emplace_back(TAG_FONT, f.WriteFont(font));
            if (c.text)
                inner.emplace_back(TAG_TEXT, f.WriteTextBlock(QStringLiteral("<p>hello <b>there</b></p>")));
            for (const auto& e : inner)
                n += e.second;
            n += f.WriteTagsTable(inner);
            return Entries { { TAG_TEXT_LAYER, n } };
        });
        Body body(bytes);
        shared_ptr<DocumentData> doc = EmptyDocForKinds();
        ActiveLayers active;
        ASSERT_EQ(ErrorOf([&] { body.child(TAG_TEXT_LAYER)->ReadTextLayer(*body.dump, *doc, active, 0, nullptr); }),
            QString());
        const TextLayer::sDataHolder& h = *static_cast<const TextLayer&>(*doc->Root()->Children()[0]).DataHolder();
        EXPECT_EQ(h.text->defaultFont().pointSize(), c.font ? 31 : TextLayer::sDataHolder().text->defaultFont().pointSize());
        // The stored text is markup, while toPlainText gives the words without the tags. Getting
        // "hello there" shows that the reader interpreted the markup instead of inserting it
        // literally.
        EXPECT_EQ(h.text->toPlainText(), c.text ? QStringLiteral("hello there") : QString());
        // A point text without text covers nothing.
        if (!c.text) {
            EXPECT_EQ(h.raster.width(), 0);
        }
    }
}

// The text block's stored length says how many units its encoded text
// holds: the block is read to its end. A length of 0 in front of the
// encoded text loaded as an empty text layer, in silence.
TEST(NuvelArtisticText, TextBlockLengthsThatDisagreeWithTheirTextAreRefused)
{
    shared_ptr<TextLayer> layer = TextLayerOf(TextCases[1]);
    PNuvelLayerStruct record;
    record->tag = TAG_TEXT_LAYER;
    record->id = 1;
    record->textData = layer->DataHolder();
    const QString html = QStringLiteral("<p>hello <b>there</b></p>");
    long long lengthAt = 0;
    const QByteArray good = WriteBody([&](NuvelFileStruct& f) {
        Entries inner;
        long long n = f.WriteTextLayerHeader(record);
        // Taken just before the text block is written, so this is the place of the block's length
        // word in the finished bytes. The check on the stored value further down confirms it
        // before anything is patched.
        lengthAt = (long long)f.Position();
        inner.emplace_back(TAG_TEXT, f.WriteTextBlock(html));
        for (const auto& e : inner)
            n += e.second;
        n += f.WriteTagsTable(inner);
        return Entries { { TAG_TEXT_LAYER, n } };
    });
    // The stored number is twice the count of characters: the markup has 25, so the word holds 50.
    // The damaged rows then store 0, 48, 25 and 52.
    const unsigned stored = unsigned(html.size() * 2);
    {
        unsigned read = 0;
        std::memcpy(&read, good.constData() + lengthAt, 4);
        // Asserted, because the rows below overwrite the four bytes at this place. A wrong
        // position would damage some other field, and the refusals would prove nothing.
        ASSERT_EQ(read, stored);
    }
    const struct {
        const char* what;
        unsigned length;
        const char* error;
    } rows[] = {
        { "as stored", stored, "" },
        { "0 in front of the text", 0, "Damaged file!" },
        { "one unit short", stored - 2, "Damaged file!" },
        { "half the text", stored / 2, "Damaged file!" },
        { "one unit more than the text", stored + 2, "Damaged file!" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QByteArray bytes = good;
        // Only the length word changes. The text behind it and the block's length in the directory
        // stay as written, so the two disagree and nothing else is wrong.
        std::memcpy(bytes.data() + lengthAt, &r.length, 4);
        Body body(bytes);
        shared_ptr<DocumentData> doc = EmptyDocForKinds();
        ActiveLayers active;
        EXPECT_EQ(ErrorOf([&] { body.child(TAG_TEXT_LAYER)->ReadTextLayer(*body.dump, *doc, active, 0, nullptr); })
                      .toStdString(),
            r.error);
        if (!*r.error) {
            const TextLayer& read = static_cast<const TextLayer&>(*doc->Root()->Children()[0]);
            EXPECT_EQ(read.DataHolder()->text->toPlainText(), QStringLiteral("hello there"));
        } else {
            // A refused text must leave no half-read layer behind: the layer may join the document
            // only after its blocks were read.
            EXPECT_TRUE(doc->Root()->Children().empty());
        }
    }
}

// The font record holds its fields and nothing more: a byte behind it is
// a damaged length.
TEST(NuvelArtisticText, FontRecordsLongerThanTheirFieldsAreRefused)
{
    PNuvelLayerStruct record;
    record->tag = TAG_TEXT_LAYER;
    record->id = 1;
    record->textData = TextLayerOf(TextCases[1])->DataHolder();
    // The row with 0 extra bytes is the control. It shows that the hand-made block is accepted as
    // such, so the refusals of the others come from the added bytes.
    for (const int extra : { 0, 1, 4 }) {
        SCOPED_TRACE(extra);
        const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
            Entries inner;
            long long n = f.WriteTextLayerHeader(record);
            long long font = f.WriteFont(QFont(BundledTextFontFamily(), 20));
            // The added bytes are counted into the font's length, so the directory stays
            // consistent and the block itself is what is too long. Left uncounted, they would
            // shift the blocks against the directory instead.
            for (int i = 0; i < extra; ++i)
                font += f.PutChar(0) ? 1 : 0;
            inner.emplace_back(TAG_FONT, font);
            for (const auto& e : inner)
                n += e.second;
            n += f.WriteTagsTable(inner);
            return Entries { { TAG_TEXT_LAYER, n } };
        });
        Body body(bytes);
        shared_ptr<DocumentData> doc = EmptyDocForKinds();
        ActiveLayers active;
        EXPECT_EQ(ErrorOf([&] { body.child(TAG_TEXT_LAYER)->ReadTextLayer(*body.dump, *doc, active, 0, nullptr); })
                      .toStdString(),
            extra ? "Damaged file!" : "");
    }
}

// The header's antialias flag and the artistic flags hold what a writer
// stores: 0 or 1, and the texture and background bits.
// Flag bytes and words no writer stores read as the layer takes them: an
// antialias byte is set when not 0, the paint's flag bits other than
// texture and background name nothing and are kept as stored.
TEST(NuvelArtisticText, FlagsNoWriterStoresReadAsTheLayerTakesThem)
{
    {
        PNuvelLayerStruct record;
        record->tag = TAG_TEXT_LAYER;
        record->id = 1;
        record->textData = TextLayerOf(TextCases[1])->DataHolder();
        Writer w;
        // The returned length points to the flag: the antialias byte is the last one of the text
        // header, which HeaderFieldsAsStored pins down.
        const long long n = w.file->WriteTextLayerHeader(record);
        const QByteArray header = w.take();
        for (const auto& row : { std::make_pair(0, ""), std::make_pair(1, ""), std::make_pair(2, ""),
                 std::make_pair(255, "") }) {
            SCOPED_TRACE(row.first);
            QByteArray bytes = header;
            bytes[int(n) - 1] = char(row.first);
            Reader r(bytes);
            auto window = r.whole();
            PNuvelLayerStruct read;
            EXPECT_EQ(ErrorOf([&] { read = window->ReadTextLayerHeader(); }).toStdString(), row.second);
            if (!*row.second) {
                ASSERT_TRUE(read->textData);
                // 2 and 255 must both read as true, the same as 1. Comparing with row.first != 0
                // states that rule for the whole table.
                EXPECT_EQ(read->textData->antialias, row.first != 0);
            }
        }
    }
    {
        PNuvelLayerStruct record;
        record->tag = TAG_ARTISTIC_LAYER;
        record->artisticData = ArtisticHolderOf(ArtisticCases[2]);
        Writer plain, all;
        // The length of the common header is the offset of the flags word, which is the first
        // field of the artistic part. Only this number is used from the plain writer.
        const long long at = plain.file->WriteLayerHeader(record);
        all.file->WriteArtisticLayerHeader(record);
        const QByteArray header = all.take();
        const std::pair<unsigned, const char*> rows[] = { { 0u, "" }, { 1u, "" }, { 2u, "" }, { 3u, "" },
            { 4u, "" }, { 0x80000000u, "" }, { 0xFFFFFFFFu, "" } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.first);
            QByteArray bytes = header;
            std::memcpy(bytes.data() + at, &row.first, 4);
            Reader r(bytes);
            auto window = r.whole();
            PNuvelLayerStruct read;
            EXPECT_EQ(ErrorOf([&] { read = window->ReadArtisticLayerHeader(); }).toStdString(), row.second);
            if (!*row.second) {
                ASSERT_TRUE(read->artisticData);
                // The word must come back bit for bit, also with unknown bits set. Masking it on
                // reading would change what a later save stores.
                EXPECT_EQ(read->artisticData->flags, row.first);
            }
        }
    }
}

// Runs saved documents through the fuzz target's reader after cutting and altering them. The
// results of damaged input are not checked, because runOnce may rightly return either value. The
// test fails when an exception other than FileFormatError gets out, or when the process crashes.
TEST(NuvelArtisticText, TruncatedOrFlippedKindBlocksFailCleanly)
{
    // Row 3 has paint, texture and background, so its block holds the plane and all three
    // channels. Text row 1 adds the font and text blocks, and between them the two documents reach
    // the readers of both kinds.
    const QByteArray artistic = SaveKindsDoc(*DocWithLayer(ArtisticLayerOf(ArtisticCases[3])));
    const QByteArray text = SaveKindsDoc(*DocWithLayer(TextLayerOf(TextCases[1])));
    for (const QByteArray& doc : { artistic, text }) {
        const auto run = [](const QByteArray& bytes) {
            return NuvelFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size()));
        };
        // The undamaged document has to pass first. True means that the body and its directory
        // were readable; errors inside single blocks are caught in readBlocks and do not show
        // here.
        EXPECT_TRUE(run(doc));
        // Cuts the document at each third length, beginning with no bytes at all, so cuts fall
        // into the signature, into the blocks and into the directories.
        for (int n = 0; n < doc.size(); n += 3)
            run(doc.left(n));
        // Starts at byte 8, where runOnce opens the document body. A change before that could end
        // the run at the signature, without reaching any block reader.
        for (int at = 8; at < doc.size(); at += 4) {
            QByteArray bad = doc;
            // The XOR with a value other than 0 changes the byte whatever it held. Each round
            // works on a new copy, so one byte at a time is wrong.
            bad[at] = char(bad[at] ^ 0x6B);
            run(bad);
        }
    }
}
