// The one limit of a text layer's raster (TextLayer::MaxRasterPixels, the
// readers' pixel limit) held by the writer, the reader and the transform
// alike, on documents saved to disk and opened through the format manager:
// a raster at the limit, one row or column of tiles either side of it, a
// side of any length within it (the reader bounded each side to 300,000, so
// that steep shears the writer saved were refused on reopening), the
// writer's refusal by name of what the reader refuses, and a transform
// that would pass it left undone.

#include "NuvelTestSupport.h"

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/TextLayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;
using namespace Nuvel::DataStorage;

namespace {

using RasterLimitsPoint = ::Nuvel::Detail::PointT<double>;

// One run of text in the bundled font at px pixels, at 72 dots per inch; in
// a box of box.width x box.height when given, else point text.
TextLayer::HolderPtr RasterLimitsText(const QString& words, int px, const ISize& box)
{
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder());
    TextLayer::sDataHolder& h = *holder.data();
    h.text->setDocumentMargin(0);
    h.text->setIndentWidth(40);
    if (box.width > 0) {
        h.boxWidth = box.width;
        h.boxHeight = box.height;
        h.text->setTextWidth(box.width);
    }
    h.SetDPI(RasterLimitsPoint(72, 72));
    QTextCursor cursor(h.text);
    QTextCharFormat f;
    f.setFontFamily(h.text->defaultFont().family());
    QFont font = f.font();
    font.setPixelSize(px);
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    cursor.insertText(words, f);
    h.UpdateAntialias();
    return holder;
}

// A document of one text layer "Words", its raster drawn when it lies
// within the limit.
shared_ptr<DocumentData> RasterLimitsDoc(const TextLayer::HolderPtr& holder)
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(ISize(160, 90));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    doc->SetProfile(ManagerCMM_Profile()->GetDefault(csRGB));
    shared_ptr<TextLayer> layer(new TextLayer());
    layer->SetName(QStringLiteral("Words"));
    layer->SetOffset(IPoint(2, 3));
    layer->SetDataHolder(holder);
    TextLayer::sDataHolder& h = *layer->rwDataHolder().data();
    h.raster = PixelPlane(doc->ChannelSet(), doc->ChannelType(), ISize(0, 0), doc->Profile());
    if (h.RasterWithinLimit())
        h.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), doc->Size(), QAbstractTextDocumentLayout::PaintContext());
    shared_ptr<Layer> added = layer;
    EXPECT_NE(doc->internalAddLayer(added, 0, 0, imBefore), 0u);
    return doc;
}

bool RasterLimitsSave(const shared_ptr<DocumentData>& doc, const QString& path, QString* error)
{
    RegisterImageFormats();
    FileFormatManager manager(true, false, false, false, false);
    manager.SetSilentMode(true);
    snapshots_t list;
    list.snapshots.push_back(SnapshotInfo{doc, QString()});
    const PixelPlane composite(doc->ChannelSet(), doc->ChannelType(), doc->Size(), doc->Profile());
    SaveOptionsPtr options = manager.GetNativeSaveOptions(path, list, composite);
    if (!options) {
        *error = manager.LastErrorText();
        return false;
    }
    const bool ok = manager.Save(options, nullptr);
    *error = manager.LastErrorText();
    return ok;
}

bool RasterLimitsOpen(const QString& path, snapshots_t& out, QString* error)
{
    RegisterImageFormats();
    FileFormatManager manager(true, false, false, false, false);
    manager.SetSilentMode(true);
    const bool ok = manager.LoadData(path, out, nullptr);
    *error = manager.LastErrorText();
    return ok;
}

const TextLayer* RasterLimitsOnlyText(const snapshots_t& s)
{
    if (s.snapshots.size() != 1 || !s.snapshots[0].document)
        return nullptr;
    const auto& layers = s.snapshots[0].document->Root()->Children();
    return layers.size() == 1 ? qobject_cast<const TextLayer*>(layers[0].get()) : nullptr;
}

// Whether the raster covers anything, read in bands (the raster is sparse:
// reading it whole at once would cost its full size).
bool RasterLimitsCovers(const PixelPlane& raster)
{
    const DataChannel* alpha = raster.channelReadOnly(chAlpha);
    if (!alpha || alpha->width() < 1 || alpha->height() < 1)
        return false;
    const int band = std::max(1, int(std::min<long long>(alpha->height(), (1 << 22) / alpha->width())));
    std::vector<unsigned char> samples;
    for (int y = 0; y < alpha->height(); y += band) {
        const int h = std::min(band, alpha->height() - y);
        samples.assign(size_t(alpha->width()) * size_t(h), 0);
        getData(*alpha, IRect(0, y, alpha->width(), y + h), samples.data(), unsigned(alpha->width()));
        if (std::any_of(samples.begin(), samples.end(), [](unsigned char v) { return v != 0; }))
            return true;
    }
    return false;
}

// The file at path with the one stored double `from` replaced by `to`.
bool RasterLimitsEditDouble(const QString& path, double from, double to)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();
    const QByteArray a(reinterpret_cast<const char*>(&from), sizeof from);
    const int at = bytes.indexOf(a);
    if (at < 0 || bytes.indexOf(a, at + 1) >= 0)
        return false;
    bytes.replace(at, int(sizeof to), QByteArray(reinterpret_cast<const char*>(&to), sizeof to));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace

// Shapes at the limit, a row or column of tiles either side of it, and
// sides far beyond 300,000 within it: what the writer saves reopens with
// its shape and raster; what passes the limit the writer refuses by name,
// and the reader refuses the same shape in a file edited to it.
TEST(NuvelTextRasterLimits, TextsAtTheLimitAndEitherSideSaveAndReopenOrAreRefusedByBoth)
{
    const unsigned long long limit = TextLayer::MaxRasterPixels;
    ASSERT_EQ(limit, 1ull << 28);
    const struct Row {
        const char* what;
        const char* words;
        int px;
        ISize box;
        double scaleX, scaleY, shearX, shearY;
        unsigned long long width, height; // the raster's; 0: not checked
        bool saved;
    } rows[] = {
        // A box of 16,000 scaled 1.024 is 16,384 a side: the limit.
        {"16384 x 16384: the limit", "I", 12, ISize(16000, 16000), 1.024, 1.024, 0, 0, 16384, 16384, true},
        {"a row of tiles less", "I", 12, ISize(16000, 16000), 1.024, 1.02, 0, 0, 16384, 16320, true},
        {"a row of tiles more", "I", 12, ISize(16000, 16000), 1.024, 1.0241, 0, 0, 16384, 16448, false},
        {"a column of tiles more", "I", 12, ISize(16000, 16000), 1.0241, 1.024, 0, 0, 16448, 16384, false},
        // One row of tiles 4,194,304 long: the limit, a side 14 times what
        // the reader took.
        {"4194304 x 64: the limit in one row of tiles", "i", 4, ISize(40, 20), 104857.6, 3.2, 0, 0, 4194304, 64,
         true},
        {"4194368 x 64: one tile more", "i", 4, ISize(40, 20), 104859.2, 3.2, 0, 0, 4194368, 64, false},
        {"64 x 4194304: the limit in one column of tiles", "i", 4, ISize(20, 40), 3.2, 104857.6, 0, 0, 64, 4194304,
         true},
        // The kind: 120 pixels to an em sheared steeply (the reader
        // refused their heights and widths beyond 300,000).
        {"120 pixels sheared 1000 times down", "Oil on", 120, ISize(), 1, 1, 0, 1000, 384, 0, true},
        {"120 pixels sheared 700 times down", "Oil on canvas", 120, ISize(), 1, 1, 0, 700, 0, 0, false},
        {"24 pixels sheared 11000 times across", "Oil on", 24, ISize(), 1, 1, 11000, 0, 0, 64, true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TextLayer::HolderPtr holder = RasterLimitsText(QString::fromUtf8(r.words), r.px, r.box);
        TextLayer::sDataHolder& h = *holder.data();
        h.scaleX = r.scaleX;
        h.scaleY = r.scaleY;
        h.shearX = r.shearX;
        h.shearY = r.shearY;
        const TextLayer::sDataHolder::RasterExtent extent = h.FirstRasterSize();
        if (r.width) {
            EXPECT_EQ(extent.width, r.width);
        }
        if (r.height) {
            EXPECT_EQ(extent.height, r.height);
        }
        EXPECT_EQ(extent.width * extent.height <= limit, r.saved);
        EXPECT_GT(std::max(extent.width, extent.height), 300000u * (r.box.width == 16000 ? 0u : 1u));
        const shared_ptr<DocumentData> doc = RasterLimitsDoc(holder);
        const QString path = dir.filePath(QStringLiteral("limit%1.nuvel").arg(n++));
        QString error;
        if (!r.saved) {
            EXPECT_FALSE(RasterLimitsSave(doc, path, &error));
            EXPECT_EQ(error, QStringLiteral("The text layer \"Words\" cannot be saved: its raster would hold %1 "
                                            "pixels, more than the 268435456 a file may hold")
                                 .arg(extent.width * extent.height));
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ASSERT_TRUE(RasterLimitsSave(doc, path, &error)) << error.toStdString();
        snapshots_t back;
        ASSERT_TRUE(RasterLimitsOpen(path, back, &error)) << error.toStdString();
        const TextLayer* read = RasterLimitsOnlyText(back);
        ASSERT_NE(read, nullptr);
        const TextLayer::sDataHolder& y = *read->DataHolder();
        EXPECT_EQ(y.scaleX, r.scaleX);
        EXPECT_EQ(y.scaleY, r.scaleY);
        EXPECT_EQ(y.shearX, r.shearX);
        EXPECT_EQ(y.shearY, r.shearY);
        EXPECT_EQ(y.raster.size(), h.raster.size());
        EXPECT_EQ((unsigned long long)y.raster.width(), extent.width);
        EXPECT_EQ((unsigned long long)y.raster.height(), extent.height);
        // Drawn as before the save (a glyph stretched 100,000 times draws
        // nothing, before and after).
        EXPECT_EQ(RasterLimitsCovers(y.raster), RasterLimitsCovers(h.raster));
        if (r.shearX != 0 || r.shearY != 0) {
            EXPECT_TRUE(RasterLimitsCovers(y.raster));
        }
    }
}

// A file at the limit edited to a shape one row of tiles beyond it: the
// reader refuses it with the limit's message, as the writer refuses the
// shape (the writer's check and the reader's are one).
TEST(NuvelTextRasterLimits, AFileEditedBeyondTheLimitIsRefusedAsTheWriterRefusesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TextLayer::HolderPtr holder = RasterLimitsText(QStringLiteral("i"), 4, ISize(40, 20));
    holder.data()->scaleX = 104857.6;
    holder.data()->scaleY = 3.2;
    const QString path = dir.filePath(QStringLiteral("edited.nuvel"));
    QString error;
    ASSERT_TRUE(RasterLimitsSave(RasterLimitsDoc(holder), path, &error)) << error.toStdString();
    ASSERT_TRUE(RasterLimitsEditDouble(path, 104857.6, 104859.2));
    snapshots_t back;
    EXPECT_FALSE(RasterLimitsOpen(path, back, &error));
    EXPECT_EQ(error.toStdString(), "File too large: text layer raster is 268439552, the limit is 268435456");
}

// A transform whose shape would pass the limit is not made: the layer keeps
// its shape and raster (a save of it would be refused, a reopen refused);
// one within the limit is made.
TEST(NuvelTextRasterLimits, ATransformBeyondTheLimitLeavesTheLayerAsItWas)
{
    const shared_ptr<DocumentData> doc = RasterLimitsDoc(RasterLimitsText(QStringLiteral("Oil on"), 120, ISize()));
    TextLayer* text = qobject_cast<TextLayer*>(doc->Root()->Children()[0].get());
    ASSERT_NE(text, nullptr);
    const ISize before = text->DataHolder()->raster.size();
    const IPoint offset = text->Offset();
    for (const double shear : {2100.0, 1e7}) {
        SCOPED_TRACE(shear);
        sDocXForm x = text->GetXForm(true);
        x.shear = RasterLimitsPoint(0, shear);
        x.ContentsResize(offset, text->DataHolder()->BoundsSize());
        text->Transform(text, x, doc->Size(), XFormStrategy(), nullptr);
        EXPECT_EQ(text->DataHolder()->shearY, 0.0);
        EXPECT_EQ(text->DataHolder()->raster.size(), before);
        EXPECT_EQ(text->Offset(), offset);
    }
    sDocXForm x = text->GetXForm(true);
    x.shear = RasterLimitsPoint(0, 1000);
    x.ContentsResize(offset, text->DataHolder()->BoundsSize());
    text->Transform(text, x, doc->Size(), XFormStrategy(), nullptr);
    EXPECT_EQ(text->DataHolder()->shearY, 1000.0);
    EXPECT_TRUE(text->DataHolder()->RasterWithinLimit());
    EXPECT_GT(text->DataHolder()->raster.height(), 300000);
}
