// Text layers in documents saved to disk and opened again through the
// format manager, as the editor saves and opens them: sheared texts that a
// reader once refused (its bound counted the 12-point default of each
// paragraph, which the text's HTML gains when saved) reopen equal, and a
// sound file with its shear edited to one that crashed the painter opens,
// its text drawn.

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

#include <QDir>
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

using DPoint = ::Nuvel::Detail::PointT<double>;

const ISize OnDiskDocSize(160, 90);

// A text of one run at a pixel size of its own or in points,
// in the bundled font, laid out at dpi; in a box of 120 x 30 or as point
// text.
TextLayer::HolderPtr TextOnDisk(double size, bool pixels, bool box, double dpi)
{
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder());
    TextLayer::sDataHolder& h = *holder.data();
    // Laid out as every text layer the program holds (each comes from a
    // reader): no margin, indents of 40.
    h.text->setDocumentMargin(0);
    h.text->setIndentWidth(40);
    if (box) {
        h.boxWidth = 120;
        h.boxHeight = 30;
        h.text->setTextWidth(120);
    }
    h.SetDPI(DPoint(dpi, dpi));
    QTextCursor cursor(h.text);
    QTextCharFormat f;
    f.setFontFamily(h.text->defaultFont().family());
    if (pixels) {
        QFont font = f.font();
        font.setPixelSize(int(size));
        f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    } else {
        f.setFontPointSize(size);
    }
    cursor.insertText(QStringLiteral("Oil on canvas"), f);
    h.UpdateAntialias();
    return holder;
}

shared_ptr<DocumentData> DocOfText(const TextLayer::HolderPtr& holder, const IPoint& offset)
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(OnDiskDocSize);
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    doc->SetProfile(ManagerCMM_Profile()->GetDefault(csRGB));
    shared_ptr<TextLayer> layer(new TextLayer());
    layer->SetName(QStringLiteral("Words"));
    layer->SetOffset(offset);
    layer->SetDataHolder(holder);
    TextLayer::sDataHolder& h = *layer->rwDataHolder().data();
    h.raster = PixelPlane(doc->ChannelSet(), doc->ChannelType(), ISize(0, 0), doc->Profile());
    h.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), doc->Size(), QAbstractTextDocumentLayout::PaintContext());
    shared_ptr<Layer> added = layer;
    EXPECT_NE(doc->internalAddLayer(added, 0, 0, imBefore), 0u);
    return doc;
}

// Saves the document to path through the format manager (its composite a
// blank plane: the layers are what is read back).
bool SaveToDisk(const shared_ptr<DocumentData>& doc, const QString& path, QString* error)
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

bool OpenFromDisk(const QString& path, snapshots_t& out, QString* error)
{
    RegisterImageFormats();
    FileFormatManager manager(true, false, false, false, false);
    manager.SetSilentMode(true);
    const bool ok = manager.LoadData(path, out, nullptr);
    *error = manager.LastErrorText();
    return ok;
}

const TextLayer* OnlyTextLayer(const snapshots_t& s)
{
    if (s.snapshots.size() != 1 || !s.snapshots[0].document)
        return nullptr;
    const auto& layers = s.snapshots[0].document->Root()->Children();
    return layers.size() == 1 ? qobject_cast<const TextLayer*>(layers[0].get()) : nullptr;
}

std::vector<unsigned char> SamplesOfText(const PixelPlane& plane, Channel c)
{
    const DataChannel* channel = plane.channelReadOnly(c);
    std::vector<unsigned char> out;
    if (!channel || channel->width() < 1 || channel->height() < 1)
        return out;
    out.resize(size_t(channel->width()) * size_t(channel->height()) * size_t(channel->elementSize()));
    getData(*channel, channel->rect(), out.data(), unsigned(channel->width() * channel->elementSize()));
    return out;
}

// The reopened layer is the saved one: name, place, box, shape,
// resolution, text and its characters' fonts, and every sample of its
// raster (each within tolerance levels).
void ExpectReopenedEqual(const TextLayer& saved, const TextLayer& read, int tolerance = 0)
{
    EXPECT_EQ(read.Name(), saved.Name());
    EXPECT_EQ(read.Offset(), saved.Offset());
    const TextLayer::sDataHolder& x = *saved.DataHolder();
    const TextLayer::sDataHolder& y = *read.DataHolder();
    EXPECT_EQ(y.boxWidth, x.boxWidth);
    EXPECT_EQ(y.boxHeight, x.boxHeight);
    EXPECT_EQ(y.angle, x.angle);
    EXPECT_EQ(y.scaleX, x.scaleX);
    EXPECT_EQ(y.scaleY, x.scaleY);
    EXPECT_EQ(y.shearX, x.shearX);
    EXPECT_EQ(y.shearY, x.shearY);
    EXPECT_EQ(y.resolutionY, x.resolutionY);
    EXPECT_EQ(y.text->toPlainText(), x.text->toPlainText());
    QTextCursor a(x.text), b(y.text);
    a.setPosition(1);
    b.setPosition(1);
    EXPECT_EQ(b.charFormat().font().resolve(y.text->defaultFont()).pixelSize(),
              a.charFormat().font().resolve(x.text->defaultFont()).pixelSize());
    EXPECT_EQ(b.charFormat().font().resolve(y.text->defaultFont()).pointSizeF(),
              a.charFormat().font().resolve(x.text->defaultFont()).pointSizeF());
    EXPECT_EQ(y.raster.size(), x.raster.size());
    for (Channel c : { chAlpha, chRed, chGreen, chBlue }) {
        const std::vector<unsigned char> p = SamplesOfText(x.raster, c), q = SamplesOfText(y.raster, c);
        ASSERT_EQ(q.size(), p.size());
        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::abs(int(p[i]) - int(q[i])) > tolerance) {
                ++differing;
                largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
            }
        EXPECT_EQ(differing, 0u) << "channel " << int(c) << ", largest difference " << largest << " of "
                                 << p.size();
    }
    const std::vector<unsigned char> alpha = SamplesOfText(y.raster, chAlpha);
    EXPECT_TRUE(std::any_of(alpha.begin(), alpha.end(), [](unsigned char v) { return v != 0; }));
}

} // namespace

// Sheared texts near the side a reader once held glyphs to (512 pixels:
// 9 pixels sheared 55.9 measured 511.99 before the save and 682.66 after),
// and beyond it, box and point text, in pixel and point sizes: each is
// saved to disk and reopens equal.
TEST(NuvelTextOnDisk, SavedShearedTextsReopenEqual)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const bool box : { true, false }) {
        for (const bool pixels : { true, false }) {
            for (const double size : { 5.0, 9.0, 12.0 }) {
                for (const double shear : { 0.0, 1.0, 27.4, 41.6, 55.9, 56.0, 120.0, 700.0 }) {
                    SCOPED_TRACE(testing::Message() << (box ? "box" : "point") << " text of " << size
                                                    << (pixels ? " px" : " pt") << " sheared " << shear);
                    TextLayer::HolderPtr holder = TextOnDisk(size, pixels, box, 72);
                    holder.data()->shearX = shear;
                    const shared_ptr<DocumentData> doc = DocOfText(holder, IPoint(3, 4));
                    const QString path = dir.filePath(QStringLiteral("sheared%1.nuvel").arg(n++));
                    QString error;
                    ASSERT_TRUE(SaveToDisk(doc, path, &error)) << error.toStdString();
                    snapshots_t back;
                    ASSERT_TRUE(OpenFromDisk(path, back, &error)) << error.toStdString();
                    const TextLayer* read = OnlyTextLayer(back);
                    ASSERT_NE(read, nullptr);
                    ExpectReopenedEqual(*static_cast<const TextLayer*>(doc->Root()->Children()[0].get()), *read);
                }
            }
        }
    }
}

// A shape the editor's transform makes (the layer sheared 55.9 on top of
// its own shape) is saved and reopens equal. Its coverage may differ by up
// to 2 of 255 in about 0.1 % of the samples when this is the first text the
// program draws (the text laid out before the transform against the one
// read back).
TEST(NuvelTextOnDisk, ATransformedTextReopensEqual)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const shared_ptr<DocumentData> doc = DocOfText(TextOnDisk(9, true, true, 72), IPoint(5, 6));
    shared_ptr<Layer> layer = doc->Root()->Children()[0];
    TextLayer* text = qobject_cast<TextLayer*>(layer.get());
    ASSERT_NE(text, nullptr);
    sDocXForm x = text->GetXForm(true);
    x.shear = DPoint(55.9, 0);
    x.ContentsResize(IPoint(5, 6), ISize(120, 30));
    text->Transform(text, x, doc->Size(), XFormStrategy(), nullptr);
    ASSERT_EQ(text->DataHolder()->shearX, 55.9);
    const QString path = dir.filePath(QStringLiteral("transformed.nuvel"));
    QString error;
    ASSERT_TRUE(SaveToDisk(doc, path, &error)) << error.toStdString();
    snapshots_t back;
    ASSERT_TRUE(OpenFromDisk(path, back, &error)) << error.toStdString();
    const TextLayer* read = OnlyTextLayer(back);
    ASSERT_NE(read, nullptr);
    ExpectReopenedEqual(*text, *read, 2);
}

namespace {

// A sound document of our writer (6 points at 73 dots per inch in a box,
// sheared 0.123456789) with the shear's stored double edited to 1000, a
// shape that crashed the painter: tests/data/text-sheared-1000.nuvel.
// TEXT_WRITE_FIXTURES=<folder> build/bin/nuvel_tests
// --gtest_filter='*OneFieldEdited*' writes it again.
QByteArray SoundFileWithShearEdited(const QString& folder, QString* failure)
{
    TextLayer::HolderPtr holder = TextOnDisk(6, false, true, 73);
    holder.data()->shearX = 0.123456789;
    const QString path = QDir(folder).filePath(QStringLiteral("sound.nuvel"));
    if (!SaveToDisk(DocOfText(holder, IPoint(2, 2)), path, failure))
        return QByteArray();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("the sound file does not open");
        return QByteArray();
    }
    QByteArray bytes = f.readAll();
    const double sound = 0.123456789, edited = 1000.0;
    const QByteArray from(reinterpret_cast<const char*>(&sound), sizeof sound);
    const int at = bytes.indexOf(from);
    if (at < 0 || bytes.indexOf(from, at + 1) >= 0) {
        *failure = QStringLiteral("the shear is not stored once as a double");
        return QByteArray();
    }
    bytes.replace(at, int(sizeof edited), QByteArray(reinterpret_cast<const char*>(&edited), sizeof edited));
    return bytes;
}

} // namespace

TEST(NuvelTextOnDisk, AFileWithOneFieldEditedToASteepShearOpens)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString failure;
    const QByteArray made = SoundFileWithShearEdited(dir.path(), &failure);
    ASSERT_FALSE(made.isEmpty()) << failure.toStdString();
    const QByteArray target = qgetenv("TEXT_WRITE_FIXTURES");
    if (!target.isEmpty()) {
        QFile out(QDir(QString::fromLocal8Bit(target)).filePath(QStringLiteral("text-sheared-1000.nuvel")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(made);
    }
    // The committed copy, opened where it lies, is the one made here.
    const QString stored = QStringLiteral(CORVANTA_TEST_DATA "/text-sheared-1000.nuvel");
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), made);
    snapshots_t back;
    QString error;
    ASSERT_TRUE(OpenFromDisk(stored, back, &error)) << error.toStdString();
    const TextLayer* read = OnlyTextLayer(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->DataHolder()->shearX, 1000.0);
    EXPECT_EQ(read->DataHolder()->resolutionY, 73.0);
    EXPECT_EQ(read->DataHolder()->text->toPlainText(), QStringLiteral("Oil on canvas"));
    const std::vector<unsigned char> alpha = SamplesOfText(read->DataHolder()->raster, chAlpha);
    EXPECT_TRUE(std::any_of(alpha.begin(), alpha.end(), [](unsigned char v) { return v != 0; }));
}

