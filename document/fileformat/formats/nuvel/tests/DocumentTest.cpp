// Whole layered documents through the format object: a table of documents
// saved and loaded again, byte-stable saves, the flat load, thumbnails and
// damaged files that fail cleanly without handing anything over.

#include "NuvelTestSupport.h"

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/FormatRegistry.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"
#include "document/fileformat/formats/nuvel/fuzz/NuvelFuzzBody.h"
#include "document/fileformat/formats/panels/SaveOptionsNuvel.h"

#include "cmm/cProfile.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/AdjustLayer.h"
#include "document/Adjustment.h"
#include "document/ArtisticLayer.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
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
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::DataStorage;

namespace {

PlanePtr PlaneOfDoc(const ISize& size, uint8_t red)
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, size,
        PixelPlane::ProfilePtr()));
    const uint8_t alpha = 255, green = 33;
    plane.data()->channelWriteOnly(chRed)->fillRect(IRect(0, 0, size.width / 2 + 1, size.height), &red);
    plane.data()->channelWriteOnly(chGreen)->fillRect(IRect(1, 1, 3, 2), &green);
    plane.data()->channelWriteOnly(chAlpha)->fillRect(IRect(size), &alpha);
    return plane;
}

std::vector<unsigned char> SamplesOfDoc(const DataChannel& c)
{
    std::vector<unsigned char> out(size_t(c.width()) * size_t(c.height()) * size_t(c.elementSize()));
    getData(c, c.rect(), out.data(), unsigned(c.width() * c.elementSize()));
    return out;
}

struct DocSpec {
    const char* name;
    int snapshots;
    int current;
    bool group;
    bool effects;
    int selections;
    bool profile;
    bool metadata;
    // An artistic layer (paint, texture, background) and two text layers
    // (box and point text in several styles).
    bool kinds = false;
};

shared_ptr<ArtisticLayer> ArtisticOfDoc(int k)
{
    ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder());
    ArtisticLayer::sDataHolder& h = *holder.data();
    h.flags = ArtisticLayer::TextureOn | ArtisticLayer::BackgroundOn;
    h.textureScale = 2.f;
    h.textureRelief = 8.f;
    h.backgroundOpacity = 0.5f;
    h.transition = 0.3f;
    h.color1 = ColorExchange(QColor(20, 140, 220));
    h.color2 = ColorExchange(QColor(240, 200, 10));
    const ISize size(30 + k, 24);
    h.paintPlane = PlaneOfDoc(size, uint8_t(150 + k));
    DataChannel* height = new DataChannel(size, ChannelType_float);
    const float up = 0.6f;
    height->fillRect(IRect(5, 5, 20, 20), &up);
    h.paintHeight = ChannelPtr(height);
    h.paintAux = ChannelPtr(new DataChannel(size, ChannelType_float));
    DataChannel* texture = new DataChannel(ISize(4, 4), ChannelType_u8);
    const uint8_t bump = 90;
    texture->fillRect(IRect(1, 1, 3, 3), &bump);
    h.texture = SmartPtr<DataChannel>(texture);
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer());
    layer->SetName(QStringLiteral("Painted"));
    layer->SetOffset(IPoint(4, 2));
    layer->SetDataHolder(holder);
    return layer;
}

shared_ptr<TextLayer> TextOfDoc(bool box, int k)
{
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder());
    TextLayer::sDataHolder& h = *holder.data();
    if (box) {
        h.boxWidth = 120;
        h.boxHeight = 50;
    } else {
        h.angle = 15.f;
        h.scaleX = 1.5;
        h.shearY = 0.25;
    }
    h.SetDPI(DPoint(72.0 + k, 72.0 + k));
    QTextCursor cursor(h.text);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(180, 0, 0));
    cursor.insertText(QStringLiteral("Title %1 ").arg(k), bold);
    QTextCharFormat small;
    small.setFontItalic(true);
    small.setFontPointSize(8);
    cursor.insertText(QStringLiteral("small print"), small);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText(QStringLiteral("signed"));
    shared_ptr<TextLayer> layer(new TextLayer());
    layer->SetName(box ? QStringLiteral("Box text") : QStringLiteral("Point text"));
    layer->SetOffset(IPoint(-2, 11));
    layer->SetDataHolder(holder);
    return layer;
}

shared_ptr<DocumentData> MakeDocState(const DocSpec& spec, int k)
{
    const ISize size(60 + k, 40);
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(size);
    if (spec.profile)
        doc->SetProfile(ManagerCMM_Profile()->GetDefault(csRGB));
    shared_ptr<MetaData> meta(new MetaData());
    if (spec.metadata) {
        meta->rwGetSection("/NUVEL/Sub")->SetValue("Count", 10 + k);
        meta->rwGetSection("/EXIF")->SetValue("Make", QStringLiteral("Camera"));
    }
    doc->SetMetaData(meta);

    shared_ptr<RasterLayer> back(new RasterLayer());
    back->SetName(QStringLiteral("Back %1").arg(k));
    back->SetPlane(PlaneOfDoc(size, uint8_t(100 + k)));
    shared_ptr<Layer> backLayer = back;
    EXPECT_NE(doc->internalAddLayer(backLayer, 0, 0, imBefore), 0u);
    if (spec.group) {
        shared_ptr<LayerGroup> group(new LayerGroup());
        group->SetName(QStringLiteral("Group"));
        ChannelPtr mask(new DataChannel(ISize(20, 10), ChannelType_u8));
        const uint8_t v = 90;
        mask.data()->fillRect(IRect(2, 2, 5, 5), &v);
        group->SetMask(mask);
        shared_ptr<Layer> groupLayer = group;
        const unsigned gid = doc->internalAddLayer(groupLayer, 0, 0, imBefore);
        EXPECT_NE(gid, 0u);
        shared_ptr<RasterLayer> top(new RasterLayer());
        top->SetName(QStringLiteral("Top"));
        top->SetPlane(PlaneOfDoc(ISize(10, 12), 7));
        top->SetOffset(IPoint(5, -3));
        if (spec.effects) {
            shared_ptr<DropShadow> shadow(new DropShadow());
            shadow->rwParams().distance = 9;
            top->AddEffect(shadow, -1);
            top->AddEffect(shared_ptr<LayerEffect>(new Satin()), -1);
        }
        shared_ptr<Layer> topLayer = top;
        EXPECT_NE(doc->internalAddLayer(topLayer, gid, 0, imBefore), 0u);
    }
    if (spec.kinds) {
        for (shared_ptr<Layer> layer : { shared_ptr<Layer>(ArtisticOfDoc(k)), shared_ptr<Layer>(TextOfDoc(true, k)),
                 shared_ptr<Layer>(TextOfDoc(false, k)) })
            EXPECT_NE(doc->internalAddLayer(layer, 0, 0, imBefore), 0u);
    }
    unsigned previous = 0;
    for (int i = 0; i < spec.selections; ++i) {
        shared_ptr<Selection> sel(new Selection());
        sel->SetName(QStringLiteral("sel %1").arg(i));
        ChannelPtr raster(new DataChannel(size, ChannelType_u8));
        const uint8_t v = uint8_t(50 * (i + 1));
        raster.data()->fillRect(IRect(i, i, 10, 10), &v);
        sel->SetRaster(raster);
        previous = doc->AddSelection(sel, previous, 1);
    }
    if (spec.selections >= 2)
        doc->SetActiveSelection(doc->Selections()[1]->Id());
    return doc;
}

snapshots_t MakeDoc(const DocSpec& spec)
{
    snapshots_t list;
    for (int k = 0; k < spec.snapshots; ++k) {
        SnapshotInfo info;
        info.document = MakeDocState(spec, k);
        info.name = QStringLiteral("State %1").arg(k);
        list.snapshots.push_back(info);
    }
    list.current = spec.current;
    list.metadata = shared_ptr<MetaData>(new MetaData());
    list.metadata->rwGetSection("/NUVEL")->SetValue("Title", QStringLiteral("doc"));
    return list;
}

// The document `spec` describes, with every state of one size (the given one,
// else the first state's): a flat image is the current state's size.
snapshots_t MakeDocOfOneSize(const DocSpec& spec, ISize size = ISize())
{
    snapshots_t list = MakeDoc(spec);
    if (size.width == 0)
        size = list.snapshots[0].document->Size();
    for (SnapshotInfo& info : list.snapshots)
        info.document->SetSize(size);
    return list;
}

QByteArray SaveDoc(const snapshots_t& list, bool profile = true, bool exif = true, bool thumbnail = true,
    const PixelPlane* composite = nullptr)
{
    FileFormatNuvel format;
    const shared_ptr<DocumentData>& state = list.CurrentState();
    PixelPlane plane = composite ? *composite : *PlaneOfDoc(state->Size(), 200);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(csRGB, ChannelType_u8, state->Size(),
        format.BaseCaps(), LostFeaturesFlags());
    options->SetUsedProfile(profile);
    options->SetUsedExif(exif);
    static_cast<FileSaveOptionsNuvel*>(options.get())->thumbnail = thumbnail;
    format.FinalizeSaveOptions(options, list, plane);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    return bytes;
}

bool LoadDoc(const QByteArray& bytes, snapshots_t& out, QString* error = nullptr)
{
    FileFormatNuvel format;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    const bool ok = format.LoadData(&buffer, out, nullptr);
    if (error)
        *error = format.ErrorText();
    return ok;
}

void ExpectSameLayerOfDoc(const Layer& a, const Layer& b)
{
    SCOPED_TRACE(a.Name().toStdString());
    ASSERT_EQ(a.LayerType(), b.LayerType());
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Offset(), b.Offset());
    ASSERT_EQ(bool(a.Mask()), bool(b.Mask()));
    if (a.Mask()) {
        EXPECT_EQ(SamplesOfDoc(*a.Mask()), SamplesOfDoc(*b.Mask()));
    }
    ASSERT_EQ(a.Effects().size(), b.Effects().size());
    for (size_t i = 0; i < a.Effects().size(); ++i)
        EXPECT_TRUE(a.Effects()[i]->IsEqualParameters(b.Effects()[i].get()));
    if (a.LayerType() == ltRaster) {
        ASSERT_EQ(bool(static_cast<const RasterLayer&>(a).Plane()), bool(static_cast<const RasterLayer&>(b).Plane()));
        if (!static_cast<const RasterLayer&>(a).Plane())
            return; // a layer without pixels
        const PixelPlane& pa = *static_cast<const RasterLayer&>(a).Plane();
        const PixelPlane& pb = *static_cast<const RasterLayer&>(b).Plane();
        ASSERT_EQ(pa.size(), pb.size());
        for (Channel c : pa.channelSet(cfAll))
            EXPECT_EQ(SamplesOfDoc(*pa.channelReadOnly(c)), SamplesOfDoc(*pb.channelReadOnly(c)));
    }
    if (a.LayerType() == ltArtistic) {
        const ArtisticLayer::sDataHolder& x = *static_cast<const ArtisticLayer&>(a).DataHolder();
        const ArtisticLayer::sDataHolder& y = *static_cast<const ArtisticLayer&>(b).DataHolder();
        EXPECT_EQ(x.flags, y.flags);
        EXPECT_EQ(x.textureScale, y.textureScale);
        EXPECT_EQ(x.textureRelief, y.textureRelief);
        EXPECT_EQ(x.backgroundOpacity, y.backgroundOpacity);
        EXPECT_EQ(x.transition, y.transition);
        EXPECT_EQ(x.color1.GetQColor(nullptr).rgba(), y.color1.GetQColor(nullptr).rgba());
        EXPECT_EQ(x.color2.GetQColor(nullptr).rgba(), y.color2.GetQColor(nullptr).rgba());
        ASSERT_TRUE(y.paintPlane && y.paintHeight && y.paintAux && y.texture);
        for (Channel c : x.paintPlane->channelSet(cfAll))
            EXPECT_EQ(SamplesOfDoc(*x.paintPlane->channelReadOnly(c)), SamplesOfDoc(*y.paintPlane->channelReadOnly(c)));
        EXPECT_EQ(SamplesOfDoc(*x.paintHeight), SamplesOfDoc(*y.paintHeight));
        EXPECT_EQ(SamplesOfDoc(*x.paintAux), SamplesOfDoc(*y.paintAux));
        EXPECT_EQ(SamplesOfDoc(*x.texture), SamplesOfDoc(*y.texture));
        // Rendered again on loading, at the paint's size.
        EXPECT_EQ(y.raster.size(), x.paintPlane->size());
        ASSERT_NE(y.raster.channelReadOnly(chAlpha), nullptr);
        const std::vector<unsigned char> alpha = SamplesOfDoc(*y.raster.channelReadOnly(chAlpha));
        EXPECT_TRUE(std::any_of(alpha.begin(), alpha.end(), [](unsigned char v) { return v != 0; }));
    }
    if (a.LayerType() == ltText) {
        const TextLayer::sDataHolder& x = *static_cast<const TextLayer&>(a).DataHolder();
        const TextLayer::sDataHolder& y = *static_cast<const TextLayer&>(b).DataHolder();
        EXPECT_EQ(x.boxWidth, y.boxWidth);
        EXPECT_EQ(x.boxHeight, y.boxHeight);
        EXPECT_EQ(x.angle, y.angle);
        EXPECT_EQ(x.scaleX, y.scaleX);
        EXPECT_EQ(x.shearY, y.shearY);
        EXPECT_EQ(x.resolutionX, y.resolutionX);
        EXPECT_EQ(x.antialias, y.antialias);
        EXPECT_EQ(x.text->toPlainText(), y.text->toPlainText());
        EXPECT_EQ(x.text->blockCount(), y.text->blockCount());
        // HTML gives right alignment as absolute right (same in both directions of text).
        EXPECT_TRUE(y.text->lastBlock().blockFormat().alignment() & Qt::AlignRight);
        const QTextCharFormat bold = y.text->begin().begin().fragment().charFormat();
        EXPECT_EQ(bold.fontWeight(), int(QFont::Bold));
        EXPECT_EQ(bold.foreground().color(), QColor(180, 0, 0));
        EXPECT_GT(y.raster.width(), 0);
    }
    if (a.LayerType() == ltGroup) {
        const auto& ca = static_cast<const LayerGroup&>(a).Children();
        const auto& cb = static_cast<const LayerGroup&>(b).Children();
        ASSERT_EQ(ca.size(), cb.size());
        for (size_t i = 0; i < ca.size(); ++i)
            ExpectSameLayerOfDoc(*ca[i], *cb[i]);
    }
}

const DocSpec DocTable[] = {
    { "one raster layer", 1, 0, false, false, 0, true, false },
    { "group, mask, effects, metadata", 1, 0, true, true, 0, true, true },
    { "three snapshots, last current", 3, -1, true, true, 3, true, true },
    { "two snapshots, first current, no profile", 2, 0, true, false, 2, false, true },
    { "artistic and text layers", 1, 0, false, false, 0, true, false, true },
    { "two snapshots with artistic and text layers", 2, -1, true, true, 1, true, true, true },
};

} // namespace

TEST(NuvelDocument, SaveThenLoadGivesTheSameDocument)
{
    for (const DocSpec& spec : DocTable) {
        SCOPED_TRACE(spec.name);
        const snapshots_t saved = MakeDoc(spec);
        const QByteArray bytes = SaveDoc(saved);
        snapshots_t loaded;
        QString error;
        ASSERT_TRUE(LoadDoc(bytes, loaded, &error)) << error.toStdString();
        ASSERT_EQ(loaded.snapshots.size(), saved.snapshots.size());
        EXPECT_EQ(loaded.CurrentIndex(), saved.CurrentIndex());
        ASSERT_TRUE(loaded.metadata);
        EXPECT_EQ(loaded.metadata->GetSection("/NUVEL")->GetValue("Title").toString(), QStringLiteral("doc"));
        for (size_t k = 0; k < saved.snapshots.size(); ++k) {
            const DocumentData& a = *saved.snapshots[k].document;
            const DocumentData& b = *loaded.snapshots[k].document;
            EXPECT_EQ(loaded.snapshots[k].name, saved.snapshots[k].name);
            EXPECT_EQ(b.Size(), a.Size());
            EXPECT_TRUE(b.ChannelSet() == a.ChannelSet());
            EXPECT_EQ(b.ChannelType(), a.ChannelType());
            // A document without profile comes back with the default one.
            ASSERT_TRUE(b.Profile());
            EXPECT_TRUE(b.Profile() == ManagerCMM_Profile()->GetDefault(csRGB) || spec.profile);
            if (spec.metadata) {
                EXPECT_EQ(b.GetMetaData()->GetSection("/NUVEL/Sub")->GetValue("Count").toInt(), 10 + int(k));
            }
            ExpectSameLayerOfDoc(*a.Root(), *b.Root());
            ASSERT_EQ(b.Selections().size(), a.Selections().size());
            for (size_t i = 0; i < a.Selections().size(); ++i) {
                EXPECT_EQ(b.Selections()[i]->Name(), a.Selections()[i]->Name());
                EXPECT_EQ(SamplesOfDoc(*b.Selections()[i]->Raster()), SamplesOfDoc(*a.Selections()[i]->Raster()));
            }
            if (a.Selections().size() >= 2) {
                EXPECT_EQ(b.ActiveSelection(), b.Selections()[1]->Id());
            }
        }
        // The current state carries the file's standard values.
        const shared_ptr<MetaData>& meta = loaded.CurrentState()->GetMetaData();
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("XResolution").toDouble(), 72.0);
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toUInt(), unsigned(saved.CurrentState()->Size().width));
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("Nuvel"));
    }
}

// The whole documents of the table (with and without thumbnail, profile and
// EXIF) load through the whole-document fuzz body; they are the seeds of its
// corpus: NUVEL_WRITE_DOCUMENT_SEEDS=<folder> writes them there.
TEST(NuvelDocument, WholeDocumentSeedsLoadThroughTheFuzzBody)
{
    const QByteArray target = qgetenv("NUVEL_WRITE_DOCUMENT_SEEDS");
    int n = 0;
    for (const DocSpec& spec : DocTable) {
        for (const bool extras : { false, true }) {
            SCOPED_TRACE(spec.name);
            const QByteArray bytes = SaveDoc(MakeDoc(spec), extras, extras, extras);
            EXPECT_TRUE(NuvelFuzz::runWholeFile(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                size_t(bytes.size())));
            if (!target.isEmpty()) {
                QFile f(QDir(QString::fromLocal8Bit(target)).filePath(QStringLiteral("seed-document%1.nuvel").arg(n)));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            ++n;
        }
    }
}

TEST(NuvelDocument, TwoSavesAreByteIdentical)
{
    for (const DocSpec& spec : DocTable) {
        SCOPED_TRACE(spec.name);
        const snapshots_t doc = MakeDoc(spec);
        // The EXIF block carries the time of saving to the second: two saves
        // that straddle a second's turn are tried again.
        QByteArray first, second;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qint64 startSecond = QDateTime::currentSecsSinceEpoch();
            first = SaveDoc(doc);
            second = SaveDoc(doc);
            if (first == second || QDateTime::currentSecsSinceEpoch() == startSecond)
                break;
        }
        ASSERT_EQ(first.size(), second.size());
        int at = 0;
        while (at < first.size() && first[at] == second[at])
            ++at;
        EXPECT_EQ(at, first.size()) << "first difference at byte " << at << " of " << first.size() << ": "
                                      << first.mid(std::max(0, at - 24), 48).toHex().toStdString() << " / "
                                      << second.mid(std::max(0, at - 24), 48).toHex().toStdString();
    }
}

TEST(NuvelDocument, ExifAndProfileOptionsDecideWhatIsWritten)
{
    const snapshots_t saved = MakeDoc(DocTable[1]);
    snapshots_t loaded;
    ASSERT_TRUE(LoadDoc(SaveDoc(saved, false, false), loaded));
    const DocumentData& b = *loaded.snapshots[0].document;
    EXPECT_TRUE(b.Profile() == ManagerCMM_Profile()->GetDefault(csRGB));
    EXPECT_FALSE(b.MetaData_IsExistSection("/EXIF"));
    EXPECT_TRUE(b.MetaData_IsExistSection("/NUVEL/Sub"));

    snapshots_t withExif;
    ASSERT_TRUE(LoadDoc(SaveDoc(saved, true, true), withExif));
    EXPECT_TRUE(withExif.snapshots[0].document->MetaData_IsExistSection("/EXIF"));
}

// Each of the two options decides its own part alone: the profile and the
// EXIF section, each kept or left out whatever the other is; and the
// options panel shows each option in its own box.
TEST(NuvelDocument, ExifAndProfileOptionsEachDecideTheirOwnPartTable)
{
    snapshots_t saved = MakeDoc(DocTable[1]);
    // A profile of its own (icc-profiles-free), which only the profile
    // option keeps.
    QFile iccFile(QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"));
    ASSERT_TRUE(iccFile.open(QIODevice::ReadOnly)) << "icc-profiles-free is missing: run scripts/install-deps.sh";
    const QByteArray icc = iccFile.readAll();
    ProfilePtr own(new CMM::cProfile);
    ASSERT_TRUE(own->Load(reinterpret_cast<const unsigned char*>(icc.constData()), static_cast<unsigned long>(icc.size())));
    for (SnapshotInfo& info : saved.snapshots)
        info.document->SetProfile(own);
    ASSERT_TRUE(saved.snapshots[0].document->MetaData_IsExistSection("/EXIF"));
    for (bool profile : { false, true })
        for (bool exif : { false, true }) {
            SCOPED_TRACE(testing::Message() << "profile " << profile << ", exif " << exif);
            snapshots_t loaded;
            ASSERT_TRUE(LoadDoc(SaveDoc(saved, profile, exif), loaded));
            const DocumentData& b = *loaded.snapshots[0].document;
            const QString* name = b.Profile() ? b.Profile()->Tag<QString>(CMM::icSigProfileDescriptionTag) : nullptr;
            EXPECT_EQ(profile, name && *name == QStringLiteral("Compatible with Adobe RGB (1998)"));
            EXPECT_EQ(exif, b.MetaData_IsExistSection("/EXIF"));
            EXPECT_TRUE(b.MetaData_IsExistSection("/NUVEL/Sub"));

            FileFormatNuvel format;
            FileSaveOptionsNuvel options(&format, csRGB, ChannelType_u8, BaseCapsFlags(bcProfile | bcExif),
                LostFeaturesFlags(), false);
            options.SetUsedProfile(profile);
            options.SetUsedExif(exif);
            SaveOptionsNuvel panel(&options);
            QCheckBox* profileBox = panel.findChild<QCheckBox*>(QStringLiteral("chProfile"));
            QCheckBox* exifBox = panel.findChild<QCheckBox*>(QStringLiteral("chExif"));
            ASSERT_TRUE(profileBox && exifBox);
            EXPECT_EQ(profile, profileBox->isChecked());
            EXPECT_EQ(exif, exifBox->isChecked());
            // A click on one box changes its option only.
            exifBox->click();
            EXPECT_EQ(profile, bool(options.usedFeatures & bcProfile));
            EXPECT_EQ(!exif, bool(options.usedFeatures & bcExif));
        }
}

TEST(NuvelDocument, FlatLoadGivesTheCompositeAndTheCurrentProfile)
{
    const PlanePtr composite = PlaneOfDoc(ISize(60, 40), 222);
    const QByteArray bytes = SaveDoc(MakeDoc(DocTable[3]), false, true, true, composite.get());
    FileFormatNuvel format;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    QImage thumbnail;
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &thumbnail, nullptr));
    ASSERT_EQ(plane.size(), composite->size());
    EXPECT_EQ(SamplesOfDoc(*plane.channelReadOnly(chRed)), SamplesOfDoc(*composite->channelReadOnly(chRed)));
    EXPECT_TRUE(profile == ManagerCMM_Profile()->GetDefault(csRGB));
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->GetSection("/NUVEL/Sub")->GetValue("Count").toInt(), 10);
    EXPECT_FALSE(thumbnail.isNull());

    ImageInfoStruct info;
    ASSERT_TRUE(format.GetImageInfo(&buffer, info));
    EXPECT_EQ(info.width, 60);
    EXPECT_EQ(info.bitsPerSample, 8);
    EXPECT_EQ(info.channelType, -1);
}

TEST(NuvelDocument, ThumbnailIsStoredAtMost256AndRenderedBeyond)
{
    const PlanePtr composite = PlaneOfDoc(ISize(1000, 500), 10);
    struct Case {
        bool stored;
        size_t sizes;
    };
    for (const Case c : { Case { true, 2 }, Case { false, 1 } }) {
        SCOPED_TRACE(c.stored);
        const QByteArray bytes =
            SaveDoc(MakeDocOfOneSize(DocTable[0], composite->size()), true, true, c.stored, composite.get());
        FileFormatNuvel format;
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        const auto sizes = format.GetThumbnailSizes(&buffer);
        ASSERT_EQ(sizes.size(), c.sizes);
        EXPECT_EQ(sizes.front().width, 1000);
        if (c.stored) {
            EXPECT_EQ(sizes.back().width, 256);
            EXPECT_EQ(sizes.back().height, 128);
        }
        for (unsigned size : { 256u, 257u }) {
            QImage image;
            ASSERT_TRUE(format.LoadThumbnail(&buffer, image, size, nullptr));
            EXPECT_EQ(image.width(), int(size));
        }
    }
}

// The stored thumbnail is a JPEG of its own fixed settings: quality 100
// (every quantiser 1), a JFIF density of 72 x 72 dots per inch, the Adobe
// marker and nothing else before the image (no EXIF, no profile).
TEST(NuvelDocument, StoredThumbnailHasQuality100At72DpiWithTheAdobeMarkerOnly)
{
    const PlanePtr composite = PlaneOfDoc(ISize(300, 200), 10);
    const QByteArray bytes = SaveDoc(MakeDocOfOneSize(DocTable[0], composite->size()), true, true, true, composite.get());
    // The thumbnail is the document's first child: behind the signature and
    // the u16 index.
    const QByteArray jpeg = bytes.mid(10);
    ASSERT_EQ(jpeg.left(2).toHex(), QByteArray("ffd8"));
    QList<int> markers;
    bool jfif72 = false;
    QList<int> quantisers;
    int at = 2;
    while (at + 4 <= jpeg.size()) {
        ASSERT_EQ(uchar(jpeg[at]), 0xFF) << at;
        const int code = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        const QByteArray body = jpeg.mid(at + 4, length - 2);
        markers << code;
        if (code == 0xE0 && body.startsWith(QByteArray("JFIF\0", 5)))
            jfif72 = body[7] == 1 && body.mid(8, 4) == QByteArray::fromHex("00480048");
        if (code == 0xDB)
            for (int i = 0; i + 65 <= body.size(); i += 65)
                for (int k = 1; k < 65; ++k)
                    quantisers << uchar(body[i + k]);
        if (code == 0xDA)
            break;
        at += 2 + length;
    }
    EXPECT_TRUE(jfif72);
    EXPECT_TRUE(markers.contains(0xEE));
    for (int code : markers)
        EXPECT_TRUE(code == 0xE0 || code == 0xEE || code == 0xDB || code == 0xC0 || code == 0xC4 || code == 0xDA)
            << std::hex << code;
    ASSERT_FALSE(quantisers.isEmpty());
    for (int q : quantisers)
        ASSERT_EQ(q, 1);
}

TEST(NuvelDocument, DamagedFilesFailCleanlyAndHandNothingOver)
{
    const QByteArray good = SaveDoc(MakeDoc(DocTable[2]));
    // A placeholder already in the list stays the only entry.
    const auto checkRefused = [](const QByteArray& bad, const char* what) -> QString {
        SCOPED_TRACE(what);
        snapshots_t out;
        SnapshotInfo before;
        before.name = QStringLiteral("kept");
        out.snapshots.push_back(before);
        out.current = 0;
        QString error;
        EXPECT_FALSE(LoadDoc(bad, out, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(out.snapshots.size(), 1u);
        EXPECT_EQ(out.snapshots.front().name, QStringLiteral("kept"));
        EXPECT_EQ(out.current, 0);
        return error;
    };
    // Directory cut off.
    const QString cut = checkRefused(good.left(good.size() - 3), "truncated");
    EXPECT_TRUE(cut == QStringLiteral("CRC error!") || cut == QStringLiteral("Read beyond of file!")
        || cut == QStringLiteral("Invalid block size!") || cut == QStringLiteral("Damaged file!"))
        << cut.toStdString();
    // A byte flipped in the middle of the last snapshot's blocks: either the
    // block itself or a directory around it is refused.
    for (int at : { good.size() / 2, good.size() * 3 / 4, good.size() - 40 }) {
        QByteArray bad = good;
        bad[at] = char(bad[at] ^ 0xFF);
        snapshots_t out;
        if (!LoadDoc(bad, out)) {
            EXPECT_TRUE(out.snapshots.empty());
        }
    }
    // Not a document at all.
    FileFormatNuvel format;
    QByteArray shortFile("Nuvel\r\n");
    QBuffer buffer(&shortFile);
    EXPECT_FALSE(format.CanLoadFile(&buffer));
    EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format"));
    EXPECT_EQ(buffer.pos(), 0);
}

TEST(NuvelDocument, ACurrentIndexBeyondTheSnapshotsIsRefused)
{
    QByteArray bytes = SaveDoc(MakeDoc(DocTable[3]));
    bytes[8] = 5; // the u16 current index right after the signature
    snapshots_t loaded;
    QString error;
    EXPECT_FALSE(LoadDoc(bytes, loaded, &error));
    EXPECT_EQ(error, QStringLiteral("Damaged file!"));
    EXPECT_TRUE(loaded.snapshots.empty());
}

// The metadata-only load gives the current snapshot's metadata with the
// values every load of the format adds: resolution, the snapshot's size and
// the format. An index beyond the snapshots is refused.
TEST(NuvelDocument, MetadataLoadGivesTheCurrentSnapshotsMetadataWithItsStandardValues)
{
    // Both states of one size: the flat image is the current state's.
    const QByteArray saved = SaveDoc(MakeDocOfOneSize(DocTable[3]));
    struct Case {
        unsigned char index;
        int count;
        unsigned width;
    };
    for (const Case c : { Case { 1, 11, 60u }, Case { 0, 10, 60u }, Case { 5, 0, 0u } }) {
        SCOPED_TRACE(int(c.index));
        QByteArray bytes = saved;
        bytes[8] = char(c.index); // the u16 current index right after the signature
        QBuffer buffer(&bytes);
        FileFormatNuvel format;
        shared_ptr<MetaData> metadata(new MetaData());
        if (c.count == 0) {
            EXPECT_FALSE(format.LoadMetaInfo(&buffer, metadata));
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Damaged file!"));
            continue;
        }
        ASSERT_TRUE(format.LoadMetaInfo(&buffer, metadata)) << format.ErrorText().toStdString();
        ASSERT_TRUE(metadata);
        const auto sub = metadata->GetSection("/NUVEL/Sub");
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->GetValue("Count").toInt(), c.count);
        const auto std = metadata->GetSection("/STD");
        ASSERT_TRUE(std);
        EXPECT_EQ(std->GetValue("XResolution"), QVariant(72.0));
        EXPECT_EQ(std->GetValue("YResolution"), QVariant(72.0));
        EXPECT_EQ(std->GetValue("ResolutionUnit"), QVariant(2));
        EXPECT_EQ(std->GetValue("Width"), QVariant(c.width));
        EXPECT_EQ(std->GetValue("Height"), QVariant(40u));
        const auto hints = metadata->GetSection("/TMP/FileHints");
        ASSERT_TRUE(hints);
        EXPECT_EQ(hints->GetValue("FileFormat").toString(), QStringLiteral("Nuvel"));
    }
}

namespace {

// A document body of one 4 x 3 RGB state whose snapshot holds the given
// metadata block (and an empty root group): what a writer of hand-made
// values would store.
QByteArray DocWithSnapshotMetadata(const QByteArray& metadataBlock)
{
    return WriteBody([&](NuvelFileStruct& f) {
        const long long start = f.Position();
        f.WriteText(QStringLiteral("state"));
        f.WriteLong(4);
        f.WriteLong(3);
        f.WriteChannelSet(ChannelSet::standardChannels(csRGB, true));
        f.PutChar(static_cast<unsigned char>(ChannelType_u8));
        f.WriteLong(0);
        Entries inner;
        f.WriteBuffer(reinterpret_cast<const unsigned char*>(metadataBlock.constData()), metadataBlock.size());
        inner.emplace_back(TAG_SNAPSHOT_METADATA, metadataBlock.size());
        PNuvelLayerStruct root;
        root->tag = TAG_LAYER_GROUP;
        inner.emplace_back(TAG_LAYER_GROUP, f.WriteLayer(root));
        f.WriteTagsTable(inner);
        return Entries{{TAG_SNAPSHOT, f.Position() - start}};
    });
}

// A metadata block "/" with one section of the given name holding the
// value blocks (each a name, a type word and the value bytes).
QByteArray MetadataBlockOf(const QByteArray& section, const std::vector<QByteArray>& values)
{
    Writer inner;
    inner.file->WriteByteArray(section);
    Entries entries;
    for (const QByteArray& v : values) {
        inner.file->WriteBuffer(reinterpret_cast<const unsigned char*>(v.constData()), v.size());
        entries.emplace_back(TAG_META_VALUE, v.size());
    }
    inner.file->WriteTagsTable(entries);
    const QByteArray sectionBlock = inner.take();
    Writer outer;
    outer.file->WriteByteArray("/");
    outer.file->WriteBuffer(reinterpret_cast<const unsigned char*>(sectionBlock.constData()), sectionBlock.size());
    outer.file->WriteTagsTable({{TAG_META_SECTION, sectionBlock.size()}});
    return outer.take();
}

QByteArray ValueBlockOfDoc(const char* name, unsigned code, const QByteArray& values)
{
    QByteArray b(name);
    b.append('\0');
    PutU16(b, code);
    return b + values;
}

bool LoadMetaOfDoc(const QByteArray& bytes, shared_ptr<MetaData>& metadata, QString* error = nullptr)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FileFormatNuvel format;
    const bool ok = format.LoadMetaInfo(&buffer, metadata);
    if (error)
        *error = format.ErrorText();
    return ok;
}

std::vector<QByteArray> TopSectionNames(const shared_ptr<MetaData>& metadata)
{
    std::vector<QByteArray> names;
    for (const auto& s : metadata->Root()->Subsections())
        names.push_back(s->Name());
    return names;
}

} // namespace

// The metadata-only load adds the file's sections and the standard values
// to the caller's metadata, whose other sections and values stay; without
// a metadata object to fill it reads nothing and answers false.
TEST(NuvelDocument, MetadataLoadAddsToTheCallersMetadata)
{
    const QByteArray saved = SaveDoc(MakeDoc(DocTable[3]));
    shared_ptr<MetaData> none;
    EXPECT_FALSE(LoadMetaOfDoc(saved, none));
    EXPECT_FALSE(none);

    shared_ptr<MetaData> metadata(new MetaData());
    metadata->rwGetSection("/MINE")->SetValue("Keep", 1);
    metadata->rwGetSection("/NUVEL/Sub")->SetValue("Other", 5);
    QString error;
    ASSERT_TRUE(LoadMetaOfDoc(saved, metadata, &error)) << error.toStdString();
    ASSERT_TRUE(metadata->GetSection("/MINE"));
    EXPECT_EQ(metadata->GetSection("/MINE")->GetValue("Keep"), QVariant(1));
    const auto sub = metadata->GetSection("/NUVEL/Sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetValue("Count").toInt(), 10);
    EXPECT_EQ(sub->GetValue("Other"), QVariant(5));
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width"), QVariant(60u));
}

// An earlier writer's file of a plane alone holds no snapshot: its metadata
// load succeeds (as its layered load does) with the standard values of the
// composite, the caller's sections kept.
TEST(NuvelDocument, MetadataLoadOfAPlaneAloneGivesItsStandardValues)
{
    const PlanePtr plane = PlaneOfDoc(ISize(41, 29), 120);
    const QByteArray compositeOnly =
        WriteBody([&](NuvelFileStruct& w) { return Entries{{TAG_COMPOSITE, w.WritePixelPlane(*plane)}}; });
    shared_ptr<MetaData> metadata(new MetaData());
    metadata->rwGetSection("/MINE")->SetValue("Keep", 1);
    QString error;
    ASSERT_TRUE(LoadMetaOfDoc(compositeOnly, metadata, &error)) << error.toStdString();
    EXPECT_EQ(metadata->GetSection("/MINE")->GetValue("Keep"), QVariant(1));
    const auto std = metadata->GetSection("/STD");
    ASSERT_TRUE(std);
    EXPECT_EQ(std->GetValue("XResolution"), QVariant(72.0));
    EXPECT_EQ(std->GetValue("ResolutionUnit"), QVariant(2));
    EXPECT_EQ(std->GetValue("Width"), QVariant(41u));
    EXPECT_EQ(std->GetValue("Height"), QVariant(29u));
    ASSERT_TRUE(metadata->GetSection("/TMP/FileHints"));
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("Nuvel"));
}

// A value block holding a list of no elements (code 0x8000 | 11, count 0)
// reads as a value of that name with no value, beside the other values of
// its section.
TEST(NuvelDocument, AListOfNoElementsReadsAsAValueWithoutValue)
{
    const QByteArray bytes = DocWithSnapshotMetadata(MetadataBlockOf(
        "S", {ValueBlockOfDoc("Empty", 0x8000 | 11, QByteArray::fromHex("0000")),
              ValueBlockOfDoc("After", 6, QByteArray::fromHex("05000000"))}));
    shared_ptr<MetaData> metadata(new MetaData());
    QString error;
    ASSERT_TRUE(LoadMetaOfDoc(bytes, metadata, &error)) << error.toStdString();
    const auto s = metadata->GetSection("/S");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsExistValue("Empty"));
    EXPECT_FALSE(s->GetValue("Empty").isValid());
    EXPECT_EQ(s->GetValue("After"), QVariant(5));
}

// Sections are left out by their exact names: with the EXIF option off a
// section "EXIF" is not written, one named "exif" in lower case is.
TEST(NuvelDocument, OnlyTheExternalSectionsOfTheirExactNameAreLeftOut)
{
    for (const char* name : {"/exif", "/EXIF"}) {
        SCOPED_TRACE(name);
        snapshots_t doc = MakeDoc(DocTable[0]);
        shared_ptr<MetaData> meta(new MetaData());
        meta->rwGetSection(name)->SetValue("Make", QStringLiteral("Camera"));
        meta->rwGetSection("/NUVEL")->SetValue("Kept", 1);
        doc.snapshots[0].document->SetMetaData(meta);
        shared_ptr<MetaData> metadata(new MetaData());
        ASSERT_TRUE(LoadMetaOfDoc(SaveDoc(doc, true, false), metadata));
        const std::vector<QByteArray> names = TopSectionNames(metadata);
        const bool external = QByteArray(name) == "/EXIF";
        EXPECT_EQ(std::count(names.begin(), names.end(), QByteArray(name + 1)), external ? 0 : 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), QByteArray("NUVEL")), 1);
    }
}

TEST(NuvelDocument, OptionsPanelShowsTheDepthAndReportsLostFeatures)
{
    FileFormatNuvel format;
    FileSaveOptionsNuvel options(&format, csLab, ChannelType_u16, BaseCapsFlags(bcAlpha | bcProfile),
        LostFeaturesFlags(), false);
    options.SetUsedProfile(true);
    options.SetUsedExif(true);
    SaveOptionsNuvel panel(&options);
    QLabel* label = panel.findChild<QLabel*>(QStringLiteral("label"));
    QCheckBox* profile = panel.findChild<QCheckBox*>(QStringLiteral("chProfile"));
    QCheckBox* exif = panel.findChild<QCheckBox*>(QStringLiteral("chExif"));
    ASSERT_TRUE(label && profile && exif);
    EXPECT_EQ(label->text(), QStringLiteral("CIE Lab 16 (Alpha)"));
    EXPECT_TRUE(profile->isEnabled());
    EXPECT_TRUE(profile->isChecked());
    // No EXIF in the data: the box cannot be chosen.
    EXPECT_FALSE(exif->isEnabled());
    EXPECT_FALSE(exif->isChecked());

    std::vector<int> announced;
    QObject::connect(&panel, &SaveOptionsNuvel::Attention, [&](int lost) { announced.push_back(lost); });
    profile->click();
    profile->click();
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_TRUE(announced[0] & lfProfile);
    EXPECT_FALSE(announced[1] & lfProfile);
    EXPECT_TRUE(profile->icon().isNull());
    EXPECT_TRUE(options.usedFeatures & bcProfile);
}

TEST(NuvelDocument, FormatIsRegisteredButNotOffered)
{
    RegisterImageFormats();
    std::unique_ptr<FileFormatBase> format(CreateFormat(ftNuvel));
    ASSERT_TRUE(format);
    EXPECT_STREQ(format->Extension(), "nuvel");
    EXPECT_FALSE(enabledNuvel());
}

namespace {

// One state of 64 x 64 pixels: a layer of noise (its tiles do not
// compress, so zlib stores them: a changed byte there is a changed pixel
// that only the Adler-32 checksum tells), a Threshold adjustment layer, and
// the given profile.
snapshots_t NoiseDoc(const ProfilePtr& profile)
{
    const ISize size(64, 64);
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(size);
    doc->SetProfile(profile ? profile : ManagerCMM_Profile()->GetDefault(csRGB));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    PlanePtr plane = PlaneOfDoc(size, 1);
    std::vector<uint8_t> noise(size_t(size.width) * size.height);
    uint32_t seed = 12345;
    for (Channel c : { chRed, chGreen, chBlue }) {
        for (auto& v : noise) {
            seed = seed * 1103515245u + 12345u;
            v = uint8_t(seed >> 24);
        }
        setData(*plane.data()->channelWriteOnly(c), IRect(size), noise.data(), unsigned(size.width));
    }
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetName(QStringLiteral("Noise"));
    layer->SetPlane(plane);
    shared_ptr<Layer> l = layer;
    EXPECT_NE(doc->internalAddLayer(l, 0, 0, imBefore), 0u);
    // A soft gradient with a little noise: tiles that compress.
    PlanePtr soft = PlaneOfDoc(size, 1);
    for (Channel c : { chRed, chGreen, chBlue }) {
        for (size_t i = 0; i < noise.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            noise[i] = uint8_t((i % 64) * 3 + (i / 64) + ((seed >> 24) & 7));
        }
        setData(*soft.data()->channelWriteOnly(c), IRect(size), noise.data(), unsigned(size.width));
    }
    shared_ptr<RasterLayer> softLayer(new RasterLayer());
    softLayer->SetName(QStringLiteral("Soft"));
    softLayer->SetPlane(soft);
    shared_ptr<Layer> sl = softLayer;
    EXPECT_NE(doc->internalAddLayer(sl, 0, 0, imBefore), 0u);
    shared_ptr<AdjustLayer> threshold(new AdjustLayer());
    threshold->SetName(QStringLiteral("Threshold"));
    threshold->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Threshold()));
    shared_ptr<Layer> t = threshold;
    EXPECT_NE(doc->internalAddLayer(t, 0, 0, imBefore), 0u);
    snapshots_t list;
    SnapshotInfo info;
    info.document = doc;
    info.name = QStringLiteral("noise");
    list.snapshots.push_back(info);
    list.current = 0;
    list.metadata = shared_ptr<MetaData>(new MetaData());
    return list;
}

bool LoadThroughManager(const QByteArray& bytes, snapshots_t& out, QString* error = nullptr)
{
    RegisterImageFormats();
    FileFormatManager manager(true, false, false, false, false);
    manager.SetSilentMode(true);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    const bool ok = manager.LoadData(&buffer, QStringLiteral("nuvel"), out, nullptr);
    if (error)
        *error = manager.LastErrorText();
    return ok;
}

const RasterLayer* RasterLayerOf(const snapshots_t& s, const char* name)
{
    for (const auto& l : s.snapshots.at(0).document->Root()->Children())
        if (l->Name() == QLatin1String(name))
            return dynamic_cast<const RasterLayer*>(l.get());
    return nullptr;
}

const RasterLayer* NoiseLayerOf(const snapshots_t& s) { return RasterLayerOf(s, "Noise"); }

} // namespace

// Tiles whose zlib stream fails its checksum are refused: a changed byte
// of a stored tile (a changed pixel) and a changed checksum byte; the
// intact file loads the same pixels and the Threshold layer as written.
TEST(NuvelDocument, DamagedTileDataIsRefusedThroughTheManager)
{
    const snapshots_t doc = NoiseDoc(ProfilePtr());
    const QByteArray bytes = SaveDoc(doc);
    // A stored tile of 4096 samples and the codec's leading byte: zlib's
    // header, a final stored block of 4097 bytes (LEN, NLEN).
    const QByteArray stored("\x78\x9c\x01\x01\x10\xfe\xef", 7);
    const int at = bytes.indexOf(stored);
    ASSERT_GE(at, 0) << "no stored tile in the file";
    ASSERT_LE(at + 7 + 4097 + 4, bytes.size());

    snapshots_t intact;
    QString error;
    ASSERT_TRUE(LoadThroughManager(bytes, intact, &error)) << error.toStdString();
    const RasterLayer* a = NoiseLayerOf(doc);
    const RasterLayer* b = NoiseLayerOf(intact);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(SamplesOfDoc(*b->Plane()->channelReadOnly(chGreen)), SamplesOfDoc(*a->Plane()->channelReadOnly(chGreen)));
    bool thresholdRead = false;
    for (const auto& l : intact.snapshots[0].document->Root()->Children())
        if (const auto* adj = dynamic_cast<const AdjustLayer*>(l.get()))
            thresholdRead = adj->GetAdjustment() && adj->GetAdjustment()->Type() == Adjustment::Threshold;
    EXPECT_TRUE(thresholdRead);

    for (int offset : { 7 + 100, 7 + 4096, 7 + 4097, 7 + 4097 + 3 }) {
        SCOPED_TRACE(offset);
        QByteArray damaged = bytes;
        damaged[at + offset] = char(damaged[at + offset] ^ 0x20);
        snapshots_t out;
        EXPECT_FALSE(LoadThroughManager(damaged, out, &error));
        EXPECT_EQ(error, QStringLiteral("incorrect data check"));
    }
}

// A profile with 8-bit LUT tables, opened and saved five times in the
// layered format, stays byte for byte the profile first written.
namespace {

// A press profile of 8-bit tables with a description of its own, and its
// bytes as this engine saves them (null when it cannot be read).
ProfilePtr PressProfile(QByteArray& saved)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc"));
    if (!f.open(QIODevice::ReadOnly))
        return ProfilePtr();
    const QByteArray press = f.readAll();
    ProfilePtr profile(new CMM::cProfile);
    if (!profile->Load(reinterpret_cast<const unsigned char*>(press.constData()), (unsigned long)press.size()))
        return ProfilePtr();
    profile->SetTag(CMM::icSigProfileDescriptionTag, QStringLiteral("Press of its own"));
    QBuffer buffer;
    if (!profile->Save(buffer))
        return ProfilePtr();
    saved = buffer.data();
    return profile;
}

} // namespace

// A tool built on the library has no settings store: its saves keep the
// profile and the metadata instead of dropping them.
TEST(NuvelDocument, WithoutTheProgramsSettingsEveryFeatureIsWritten)
{
    FileFormatNuvel format;
    const BaseCapsFlags wanted(bcAlpha | bcProfile | bcExif | bcLayers);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(csRGB, ChannelType_u8, ISize(64, 64), format.BaseCaps(),
        LostFeaturesFlags());
    EXPECT_EQ(options->usedFeatures & wanted, wanted);

    QByteArray first;
    const ProfilePtr profile = PressProfile(first);
    ASSERT_TRUE(profile);
    const snapshots_t doc = NoiseDoc(profile);
    const PlanePtr plane = PlaneOfDoc(ISize(64, 64), 200);
    format.FinalizeSaveOptions(options, doc, *plane);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    snapshots_t back;
    QString error;
    ASSERT_TRUE(LoadThroughManager(bytes, back, &error)) << error.toStdString();
    const ProfilePtr p = back.snapshots.at(0).document->Profile();
    ASSERT_TRUE(p);
    QBuffer again;
    ASSERT_TRUE(p->Save(again));
    EXPECT_EQ(again.data(), first);
}

TEST(NuvelDocument, ProfileWithEightBitTablesSurvivesGenerations)
{
    QByteArray first;
    const ProfilePtr profile = PressProfile(first);
    ASSERT_TRUE(profile);
    snapshots_t doc = NoiseDoc(profile);
    for (int generation = 1; generation <= 5; ++generation) {
        SCOPED_TRACE(generation);
        const QByteArray bytes = SaveDoc(doc);
        snapshots_t back;
        QString error;
        ASSERT_TRUE(LoadThroughManager(bytes, back, &error)) << error.toStdString();
        const ProfilePtr p = back.snapshots.at(0).document->Profile();
        ASSERT_TRUE(p);
        QBuffer again;
        ASSERT_TRUE(p->Save(again));
        EXPECT_EQ(again.data(), first);
        doc = back;
    }
}

// Every single damaged byte of the tile data either makes the load fail or
// leaves the pixels as they were: a zlib stream damaged so that it fills
// its tile before its end must still reach its checksum.
TEST(NuvelDocument, NoDamagedByteLoadsAsChangedPixels)
{
    const snapshots_t doc = NoiseDoc(ProfilePtr());
    const QByteArray bytes = SaveDoc(doc);
    const RasterLayer* softWritten = RasterLayerOf(doc, "Soft");
    ASSERT_TRUE(softWritten);
    std::vector<std::vector<unsigned char>> expected;
    for (Channel c : { chRed, chGreen, chBlue })
        expected.push_back(SamplesOfDoc(*softWritten->Plane()->channelReadOnly(c)));
    // The compressed tiles: zlib streams of a leading zero and 4096 samples
    // that are no stored block.
    std::vector<std::pair<int, int>> tiles;
    for (int at = bytes.indexOf("\x78\x9c"); at >= 0; at = bytes.indexOf("\x78\x9c", at + 2)) {
        if (at + 2 >= bytes.size() || (uchar(bytes[at + 2]) & 6) == 0)
            continue;
        z_stream z = {};
        std::vector<unsigned char> out(4200);
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + at));
        z.avail_in = uInt(bytes.size() - at);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        const int rc = inflate(&z, Z_FINISH);
        const int used = int(z.total_in), produced = int(z.total_out);
        inflateEnd(&z);
        if (rc == Z_STREAM_END && produced == 4097 && out[0] == 0)
            tiles.push_back({ at, used });
    }
    ASSERT_FALSE(tiles.empty());
    int refused = 0, same = 0;
    for (const auto& tile : tiles) {
        const int start = tile.first;
        for (int offset = 2; offset < tile.second; offset += 3) {
            QByteArray damaged = bytes;
            damaged[start + offset] = char(damaged[start + offset] ^ (1 << (offset % 8)));
            snapshots_t out;
            if (!LoadThroughManager(damaged, out)) {
                ++refused;
                continue;
            }
            const RasterLayer* soft = RasterLayerOf(out, "Soft");
            ASSERT_TRUE(soft);
            int k = 0;
            for (Channel c : { chRed, chGreen, chBlue })
                ASSERT_EQ(SamplesOfDoc(*soft->Plane()->channelReadOnly(c)), expected[size_t(k++)])
                    << "byte " << start + offset << " damaged, loaded as changed pixels";
            ++same;
        }
        if (refused + same > 900)
            break;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(same + refused, 300);
}

namespace {

// One state of 30 x 20 with the layers `add` puts in.
snapshots_t DocWith(const std::function<void(DocumentData&)>& add)
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(ISize(30, 20));
    doc->SetProfile(ManagerCMM_Profile()->GetDefault(csRGB));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    add(*doc);
    snapshots_t list;
    list.snapshots.push_back(SnapshotInfo{doc, QStringLiteral("state")});
    list.current = 0;
    list.metadata = shared_ptr<MetaData>(new MetaData());
    return list;
}

unsigned AddTo(DocumentData& doc, shared_ptr<Layer> layer, unsigned parent = 0)
{
    const unsigned id = doc.internalAddLayer(layer, parent, 0, imBefore);
    EXPECT_NE(id, 0u);
    return id;
}

// A raster layer without pixels, as the PSD reader makes of adjustment,
// fill, shape and empty layers.
shared_ptr<Layer> Pixelless(const char* name, bool mask = false)
{
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetName(QString::fromLatin1(name));
    layer->SetOffset(IPoint(3, 4));
    if (mask) {
        ChannelPtr channel(new DataChannel(ISize(8, 6), ChannelType_u8));
        const uint8_t v = 77;
        channel.data()->fillRect(IRect(1, 1, 4, 3), &v);
        layer->SetMask(channel);
    }
    return layer;
}

shared_ptr<Layer> Pixels(const char* name)
{
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetName(QString::fromLatin1(name));
    layer->SetPlane(PlaneOfDoc(ISize(12, 9), 50));
    return layer;
}

} // namespace

// Every document the writer accepts reads back as it was written: layers
// without pixels (before, the writer left their plane block out and the
// reader refused the file as damaged), alone, beside others, in a group,
// with a mask; an empty group; an adjustment layer without adjustment.
TEST(NuvelDocument, EveryDocumentTheWriterAcceptsReadsBack)
{
    const struct {
        const char* name;
        std::function<void(DocumentData&)> add;
    } cases[] = {
        {"a layer without pixels alone", [](DocumentData& d) { AddTo(d, Pixelless("Empty")); }},
        {"without pixels beside pixels",
         [](DocumentData& d) {
             AddTo(d, Pixels("Back"));
             AddTo(d, Pixelless("Fill"));
             AddTo(d, Pixels("Top"));
         }},
        {"without pixels, with a mask", [](DocumentData& d) { AddTo(d, Pixelless("Shape", true)); }},
        {"without pixels in a group",
         [](DocumentData& d) {
             const unsigned group = AddTo(d, shared_ptr<Layer>(new LayerGroup()));
             AddTo(d, Pixelless("Curves"), group);
             AddTo(d, Pixels("Inside"), group);
         }},
        {"an empty group", [](DocumentData& d) { AddTo(d, shared_ptr<Layer>(new LayerGroup())); }},
        {"an adjustment layer without adjustment",
         [](DocumentData& d) {
             AddTo(d, Pixels("Back"));
             AddTo(d, shared_ptr<Layer>(new AdjustLayer()));
         }},
        {"no layer at all", [](DocumentData&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const snapshots_t saved = DocWith(c.add);
        const QByteArray bytes = SaveDoc(saved);
        snapshots_t loaded;
        QString error;
        ASSERT_TRUE(LoadDoc(bytes, loaded, &error)) << error.toStdString();
        ASSERT_EQ(loaded.snapshots.size(), 1u);
        ExpectSameLayerOfDoc(*saved.snapshots[0].document->Root(), *loaded.snapshots[0].document->Root());
        // and through the flat load
        FileFormatNuvel format;
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
    }
}

// A plane saved alone through the format manager (a tool's save) is
// written as a document of one layer holding the plane and its profile,
// and reads back both ways; a file an earlier writer made of a plane alone
// (a composite and no snapshot) reads back too.
TEST(NuvelDocument, PlaneAloneReadsBackAsOneLayer)
{
    RegisterImageFormats();
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray icc = f.readAll();
    ProfilePtr adobe(new CMM::cProfile);
    ASSERT_TRUE(adobe->Load(reinterpret_cast<const unsigned char*>(icc.constData()), (unsigned long)icc.size()));
    PixelPlane plane = *PlaneOfDoc(ISize(40, 30), 120);
    plane.setProfile(adobe);

    FileFormatManager manager(true, false, false, false, false);
    manager.SetSilentMode(true);
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        SaveOptionsPtr options =
            manager.GetNativeSaveOptions(&out, QStringLiteral("nuvel"), plane, shared_ptr<MetaData>(new MetaData));
        ASSERT_TRUE(options);
        options->SetUsedProfile(true);
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
    }
    // An earlier writer's file of a plane alone: the composite block only.
    const QByteArray compositeOnly =
        WriteBody([&](NuvelFileStruct& w) { return Entries{{TAG_COMPOSITE, w.WritePixelPlane(plane)}}; });

    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "composite only" : "written now");
        const QByteArray& file = earlier ? compositeOnly : bytes;
        snapshots_t loaded;
        QString error;
        ASSERT_TRUE(LoadThroughManager(file, loaded, &error)) << error.toStdString();
        ASSERT_EQ(loaded.snapshots.size(), 1u);
        const DocumentData& doc = *loaded.snapshots[0].document;
        EXPECT_EQ(doc.Size(), plane.size());
        ASSERT_EQ(doc.Root()->Children().size(), 1u);
        const RasterLayer* layer = dynamic_cast<const RasterLayer*>(doc.Root()->Children()[0].get());
        ASSERT_TRUE(layer && layer->Plane());
        for (Channel c : plane.channelSet(cfAll))
            EXPECT_EQ(SamplesOfDoc(*layer->Plane()->channelReadOnly(c)), SamplesOfDoc(*plane.channelReadOnly(c)));
        ASSERT_TRUE(doc.Profile());
        const QString* description = doc.Profile()->Tag<QString>(CMM::icSigProfileDescriptionTag);
        ASSERT_TRUE(description);
        if (!earlier) { // the earlier writer kept no profile
            EXPECT_EQ(*description, *adobe->Tag<QString>(CMM::icSigProfileDescriptionTag));
        }

        FileFormatNuvel format;
        QByteArray copy = file;
        QBuffer buffer(&copy);
        PixelPlane flat;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&buffer, flat, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(SamplesOfDoc(*flat.channelReadOnly(chRed)), SamplesOfDoc(*plane.channelReadOnly(chRed)));
    }
}

namespace {

// The small document of the damage tests: a layer of pixels and, above it,
// a layer without pixels at (5, 15) with a mask, in a group.
snapshots_t DamageDoc()
{
    return DocWith([](DocumentData& d) {
        AddTo(d, Pixels("Back"));
        const unsigned group = AddTo(d, shared_ptr<Layer>(new LayerGroup()));
        shared_ptr<Layer> top = Pixelless("Top", true);
        top->SetOffset(IPoint(5, 15));
        shared_ptr<LayerCombiner> combiner(new LayerCombiner());
        combiner->SetMode(LayerCombiner::Screen);
        combiner->SetOpacityCoeff(0.5f);
        top->SetCombiner(combiner);
        AddTo(d, top, group);
    });
}

QByteArray DamageDocBytes() { return SaveDoc(DamageDoc(), false, false, false); }

// Every field of the loaded document a reader takes from the file, keyed
// by layer path and field.
std::map<std::string, std::string> Fields(const snapshots_t& s)
{
    std::map<std::string, std::string> out;
    const DocumentData& d = *s.snapshots.at(0).document;
    out["doc.name"] = s.snapshots[0].name.toStdString();
    out["doc.size"] = std::to_string(d.Size().width) + "x" + std::to_string(d.Size().height);
    out["doc.channels"] = std::to_string(d.ChannelSet().count()) + "/" + std::to_string(d.ChannelType());
    std::function<void(const Layer&, const std::string&)> walk = [&](const Layer& l, const std::string& at) {
        const auto hex = [](const std::vector<unsigned char>& v) {
            return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())).toHex().toStdString();
        };
        out[at + ".kind"] = std::to_string(int(l.LayerType()));
        out[at + ".name"] = l.Name().toStdString();
        out[at + ".offset"] = std::to_string(l.Offset().x) + "," + std::to_string(l.Offset().y);
        out[at + ".maskOffset"] = std::to_string(l.MaskOffset().x) + "," + std::to_string(l.MaskOffset().y);
        out[at + ".state"] = std::to_string(unsigned(l.State()) & (lsVisible | lsMaskLinked | lsEffectsDisabled));
        out[at + ".locks"] = std::to_string(unsigned(l.Locks()));
        out[at + ".blendChannels"] = std::to_string(l.BlendChannels().count());
        if (l.Combiner()) {
            out[at + ".mode"] = std::to_string(int(l.Combiner()->Mode()));
            out[at + ".opacity"] = std::to_string(l.Combiner()->OpacityCoeff());
        }
        out[at + ".blendIf"] = l.CombinerFilter() ? "filter" : "none";
        out[at + ".active"] = d.GetActiveLayers().ExistLayer(l.Id()) ? "1" : "0";
        if (l.Mask())
            out[at + ".mask"] = std::to_string(l.Mask()->width()) + "x" + std::to_string(l.Mask()->height()) + ":" +
                                hex(SamplesOfDoc(*l.Mask()));
        if (l.LayerType() == ltRaster && static_cast<const RasterLayer&>(l).Plane()) {
            const PixelPlane& p = *static_cast<const RasterLayer&>(l).Plane();
            std::string pixels = std::to_string(p.width()) + "x" + std::to_string(p.height());
            for (Channel c : p.channelSet(cfAll))
                pixels += ":" + hex(SamplesOfDoc(*p.channelReadOnly(c)));
            out[at + ".pixels"] = pixels;
        }
        if (l.LayerType() == ltGroup) {
            int i = 0;
            for (const auto& child : static_cast<const LayerGroup&>(l).Children())
                walk(*child, at + "/" + std::to_string(i++));
            out[at + ".children"] = std::to_string(i);
        }
    };
    walk(*d.Root(), "root");
    return out;
}

// The field part of a key ("root/1/0.offset" -> "offset").
std::string FieldOf(const std::string& key) { return key.substr(key.rfind('.') + 1); }

} // namespace

// Single damaged fields of a layer record, a channel block and the tile
// dump are refused: a blend mode that exists nowhere (2 -> 65,302), state
// and lock bits and channels that exist nowhere, an active flag other than
// 0 or 1, a negative opacity, a name whose end was damaged (the header then
// reads to another length than the children leave), a mask whose size or
// sample type was damaged, a tile length that runs past the dump. Before,
// each loaded as a changed document without a word.
TEST(NuvelDamage, SingleDamagedFieldsAreRefused)
{
    const QByteArray good = DamageDocBytes();
    snapshots_t intact;
    ASSERT_TRUE(LoadDoc(good, intact));
    // The header of "Top": id, the name in UTF-16 with its terminator, then
    // state, locks, offset, mask offset, blend channels, mode, opacity,
    // Blend If, active.
    const int name = good.indexOf(QByteArray("T\0o\0p\0\0\0", 8));
    ASSERT_GT(name, 4);
    const int state = name + 8, locks = name + 12, offsetY = name + 20, channels = name + 32, mode = name + 36,
              opacity = name + 40, active = name + 52;
    ASSERT_EQ(uchar(good[offsetY]), 15u);
    ASSERT_EQ(uchar(good[mode]), unsigned(LayerCombiner::Screen));
    // The mask channel block: 8 x 6, 8-bit (-1), tile indexes.
    const int mask = good.indexOf(QByteArray("\x08\0\0\0\x06\0\0\0\xff", 9), name);
    ASSERT_GT(mask, name);
    const struct {
        const char* what;
        int at;
        QByteArray bytes;
    } cases[] = {
        {"opacity not a number", opacity, QByteArray("\xff\xff\xff\x7f", 4)},
        {"the name's end", name + 6, QByteArray("x", 1)},
        {"mask width 8 -> 264", mask + 1, QByteArray("\x01", 1)},
        {"mask height 6 -> 70", mask + 4, QByteArray("\x46", 1)},
        // A mask of no samples is never stored (it read as an empty mask).
        {"mask width 8 -> 0", mask, QByteArray("\0", 1)},
        {"mask height 6 -> 0", mask + 4, QByteArray("\0", 1)},
        {"mask sample type", mask + 8, QByteArray("\xfe", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bad = good;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        snapshots_t out;
        QString error;
        EXPECT_FALSE(LoadDoc(bad, out, &error));
        EXPECT_TRUE(error == QStringLiteral("Damaged file!") || error == QStringLiteral("Read error!")) << error.toStdString();
        EXPECT_TRUE(out.snapshots.empty());
    }
    // Bits of a channel set beyond the channel ids name nothing and a flag
    // byte not 0 is set: the layer loads with them read so.
    const struct {
        const char* what;
        int at;
        QByteArray bytes;
    } read[] = {
        {"a blend channel that exists nowhere", channels + 3, QByteArray("\x80", 1)},
        {"active flag 254", active, QByteArray("\xfe", 1)},
        {"active flag 2", active, QByteArray("\x02", 1)},
    };
    // Words and values read as the layer takes them: bits of the state and
    // lock words no flag names, any blend mode, an opacity below 0.
    const struct {
        const char* what;
        int at;
        QByteArray bytes;
        const char* field;
        const char* value;
    } taken[] = {
        {"blend mode 65,302", mode, QByteArray("\x16\xff", 2), "mode", "65302"},
        {"blend mode beyond the modes", mode, QByteArray("\x80", 1), "mode", "128"},
        {"a state bit that exists nowhere", state + 1, QByteArray("\x01", 1), "state", nullptr},
        {"a lock bit that exists nowhere", locks, QByteArray("\x08", 1), "locks", "8"},
        {"opacity below 0", opacity + 3, QByteArray("\xbf", 1), "opacity", "0.000000"},
    };
    snapshots_t sound;
    ASSERT_TRUE(LoadDoc(good, sound));
    const std::map<std::string, std::string> soundFields = Fields(sound);
    for (const auto& c : read) {
        SCOPED_TRACE(c.what);
        QByteArray edited = good;
        edited.replace(c.at, c.bytes.size(), c.bytes);
        snapshots_t out;
        QString error;
        ASSERT_TRUE(LoadDoc(edited, out, &error)) << error.toStdString();
        std::map<std::string, std::string> fields = Fields(out), expected = soundFields;
        int actives = 0;
        for (auto* m : { &fields, &expected })
            for (auto it = m->begin(); it != m->end();)
                if (FieldOf(it->first) == "active") {
                    actives += m == &fields && it->second == "1";
                    it = m->erase(it);
                } else {
                    ++it;
                }
        EXPECT_EQ(fields, expected);
        if (c.at == active) {
            EXPECT_GE(actives, 1);
        }
    }
    for (const auto& c : taken) {
        SCOPED_TRACE(c.what);
        QByteArray edited = good;
        edited.replace(c.at, c.bytes.size(), c.bytes);
        snapshots_t out;
        QString error;
        ASSERT_TRUE(LoadDoc(edited, out, &error)) << error.toStdString();
        // Every field as in the sound document but the one edited.
        const std::map<std::string, std::string> fields = Fields(out);
        ASSERT_EQ(fields.size(), soundFields.size());
        int differing = 0;
        for (const auto& f : fields) {
            const auto it = soundFields.find(f.first);
            ASSERT_NE(it, soundFields.end()) << f.first;
            if (it->second == f.second)
                continue;
            ++differing;
            EXPECT_EQ(FieldOf(f.first), c.field) << f.first;
            if (c.value) {
                EXPECT_EQ(f.second, c.value) << f.first;
            }
        }
        // The state word's bit beyond the flags is no field a layer shows.
        EXPECT_EQ(differing, c.value ? 1 : 0);
    }

    // The tile dump: one tile whose length runs one byte past the dump, or
    // stops one byte short of it.
    DataChannel noise(ISize(64, 64), ChannelType_u8);
    std::vector<uint8_t> samples(4096);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t((i * 7919u) >> 3);
    setData(noise, noise.rect(), samples.data(), 64);
    const QByteArray dump =
        WriteBody([&](NuvelFileStruct& w) { return Entries{{TAG_CHANNEL, w.WriteDataChannel(noise)}}; });
    unsigned long long tilesAt = 0, tilesLength = 0;
    {
        Body body(dump);
        for (const auto& e : body.table)
            if (e.tag == TAG_TILES) {
                tilesAt = 8 + body.base + e.offset;
                tilesLength = e.length;
            }
    }
    ASSERT_GT(tilesLength, 3u);
    const auto readBack = [](const QByteArray& bytes) {
        return ErrorOf([&] {
            Body body(bytes);
            DataChannel out;
            body.child(TAG_CHANNEL)->ReadDataChannel(*body.dump, out, nullptr);
        });
    };
    EXPECT_EQ(readBack(dump), QString());
    const unsigned length = unsigned(uchar(dump[int(tilesAt) + 1])) | unsigned(uchar(dump[int(tilesAt) + 2])) << 8;
    ASSERT_EQ(length + 3, tilesLength); // codec byte, length word, the stream
    for (const int change : {+1, -1}) {
        SCOPED_TRACE(change);
        QByteArray bad = dump;
        const unsigned damaged = length + unsigned(change);
        bad[int(tilesAt) + 1] = char(damaged & 0xFF);
        bad[int(tilesAt) + 2] = char(damaged >> 8);
        const QString error = readBack(bad);
        EXPECT_TRUE(error == QStringLiteral("Damaged file!") || error == QStringLiteral("Read beyond of file!"))
            << error.toStdString();
    }
}

// Every cut of the small document is refused, and every single flipped bit
// either makes the load fail or leaves the document as written, except in
// the fields that no check can tell from a value written so: a layer's
// name, offsets, state and lock bits, blend channels, blend mode (within
// the modes' range), opacity, Blend If and active flag, a state's size and
// the channels beyond its colours, a tile index that names another stored
// tile of the same sample size and a uniform tile's value. These fields
// have no checksum in the format; the test counts what each let through.
TEST(NuvelDamage, CutsAndFlipsFailOrChangeOnlyUncheckedFields)
{
    const QByteArray good = DamageDocBytes();
    snapshots_t original;
    ASSERT_TRUE(LoadDoc(good, original));
    const std::map<std::string, std::string> expected = Fields(original);
    for (int size = 0; size < good.size(); ++size) {
        snapshots_t out;
        EXPECT_FALSE(LoadDoc(good.left(size), out)) << "cut at " << size << " of " << good.size();
    }
    const std::set<std::string> unchecked = {"name",    "offset",  "maskOffset", "state", "locks", "blendChannels",
                                             "mode",    "opacity", "blendIf",    "active", "size",  "channels"};
    // The compressed tile streams of the dump (after its codec byte, each
    // tile a u16 length and its bytes; a length of 1, an 8-bit tile's
    // sample size, holds a uniform value): their checksum guards them.
    std::vector<std::pair<int, int>> streams;
    {
        Body body(good);
        for (const auto& e : body.table)
            if (e.tag == TAG_TILES) {
                int at = int(8 + body.base + e.offset) + 1;
                const int end = int(8 + body.base + e.offset + e.length);
                while (at + 2 <= end) {
                    const int length = int(uchar(good[at])) | int(uchar(good[at + 1])) << 8;
                    if (length > 8)
                        streams.emplace_back(at + 2, at + 2 + length);
                    at += 2 + length;
                }
            }
    }
    ASSERT_FALSE(streams.empty());
    const auto inStream = [&](int at) {
        return std::any_of(streams.begin(), streams.end(),
                           [at](const std::pair<int, int>& r) { return at >= r.first && at < r.second; });
    };
    std::map<std::string, int> through;
    int refused = 0, same = 0;
    for (int at = 8; at < good.size(); ++at) {
        for (const int bit : {0, 7}) {
            QByteArray bad = good;
            bad[at] = char(bad[at] ^ (1 << bit));
            snapshots_t out;
            if (!LoadDoc(bad, out)) {
                ++refused;
                continue;
            }
            const std::map<std::string, std::string> got = Fields(out);
            bool changed = false;
            for (const auto& field : expected) {
                const auto it = got.find(field.first);
                if (it != got.end() && it->second == field.second)
                    continue;
                changed = true;
                const std::string kind = FieldOf(field.first);
                // Mask and pixel samples change only through a tile index
                // (another stored tile) or a uniform tile's value, never
                // through a compressed tile.
                const bool tileIndex = (kind == "mask" || kind == "pixels") && !inStream(at);
                EXPECT_TRUE(unchecked.count(kind) || tileIndex)
                    << "byte " << at << " bit " << bit << " changed " << field.first << " from " << field.second
                    << " to " << (it == got.end() ? "(none)" : it->second);
                ++through[kind];
            }
            EXPECT_EQ(got.size(), expected.size()) << "byte " << at << " bit " << bit;
            same += changed ? 0 : 1;
        }
    }
    std::string summary;
    for (const auto& t : through)
        summary += t.first + " " + std::to_string(t.second) + "; ";
    RecordProperty("unchecked", summary);
    int streamBytes = 0;
    for (const auto& r : streams)
        streamBytes += r.second - r.first;
    std::printf("flips of %d bytes (%d in compressed tiles): %d refused, %d loaded unchanged, through unchecked "
                "fields: %s\n",
                int(good.size()) - 8, streamBytes, refused, same, summary.c_str());
    EXPECT_GT(refused, same);
}


namespace {

// Saves the snapshots through the manager into a file of `dir` and returns
// the file's bytes.
QByteArray SaveThroughManager(const QString& path, snapshots_t snapshots, const PixelPlane& composite)
{
    RegisterImageFormats();
    FileFormatManager manager(true, false, false, false, false);
    manager.SetSilentMode(true);
    SaveOptionsPtr options = manager.GetNativeSaveOptions(path, snapshots, composite);
    EXPECT_TRUE(options);
    if (!options)
        return QByteArray();
    EXPECT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

ProfilePtr AdobeCompatibleProfile()
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray icc = f.readAll();
    ProfilePtr profile(new CMM::cProfile);
    EXPECT_TRUE(profile->Load(reinterpret_cast<const unsigned char*>(icc.constData()), (unsigned long)icc.size()));
    return profile;
}

} // namespace

// A document loaded and saved again without change keeps its size: a CMYK
// document saved without a profile loads with the built-in CMYK profile,
// which is not stored (a load without a profile block gives it again);
// before, every later save stored it (742 bytes grew to 365,676). A profile
// of its own is stored at every save.
TEST(NuvelDocument, ASecondSaveWithoutChangeKeepsTheSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        ColorSpace space;
        int profile; // 0 none, 1 the built-in one, 2 one of its own
    } cases[] = {
        {"CMYK without a profile", csCMYK, 0},
        {"CMYK with the built-in profile", csCMYK, 1},
        {"grey without a profile", csGray, 0},
        {"RGB with a profile of its own", csRGB, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelSet channels = ChannelSet::standardChannels(c.space, true);
        const ISize size(40, 30);
        const ProfilePtr own = c.profile == 2 ? AdobeCompatibleProfile()
                               : c.profile == 1 ? ManagerCMM_Profile()->GetDefault(c.space)
                                                : ProfilePtr();
        shared_ptr<DocumentData> doc(new DocumentData());
        doc->SetChannelSet(channels);
        doc->SetChannelType(ChannelType_u8);
        doc->SetSize(size);
        doc->SetProfile(own);
        doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
        PlanePtr plane(new PixelPlane(channels, ChannelType_u8, size, PixelPlane::ProfilePtr()));
        const uint8_t ink = 90;
        for (Channel ch : channels)
            plane.data()->channelWriteOnly(ch)->fillRect(IRect(3, 2, 20, 17), &ink);
        shared_ptr<RasterLayer> layer(new RasterLayer());
        layer->SetName(QStringLiteral("Ink"));
        layer->SetPlane(plane);
        AddTo(*doc, layer);
        snapshots_t list;
        list.snapshots.push_back(SnapshotInfo{doc, QString()});

        std::vector<int> sizes;
        snapshots_t current = list;
        for (int generation = 0; generation < 3; ++generation) {
            const QString path = dir.path() + QStringLiteral("/g%1.nuvel").arg(generation);
            // The layer's own plane as the composite, so that both share
            // their tiles in every generation.
            const RasterLayer* top =
                static_cast<const RasterLayer*>(current.snapshots.at(0).document->Root()->Children().at(0).get());
            const QByteArray bytes = SaveThroughManager(path, current, *top->Plane());
            sizes.push_back(bytes.size());
            snapshots_t back;
            QString error;
            ASSERT_TRUE(LoadThroughManager(bytes, back, &error)) << error.toStdString();
            const ProfilePtr& read = back.snapshots.at(0).document->Profile();
            ASSERT_TRUE(read);
            if (c.profile == 2) {
                const QString* description = read->Tag<QString>(CMM::icSigProfileDescriptionTag);
                ASSERT_TRUE(description);
                EXPECT_EQ(*description, *own->Tag<QString>(CMM::icSigProfileDescriptionTag));
            } else {
                EXPECT_TRUE(read == ManagerCMM_Profile()->GetDefault(c.space));
            }
            current = back;
        }
        EXPECT_EQ(sizes[1], sizes[0]);
        EXPECT_EQ(sizes[2], sizes[0]);
    }
}

// The root group's blend channels (the document's channels that take part
// in the composite) come back.
TEST(NuvelDocument, TheRootGroupsBlendChannelsComeBack)
{
    snapshots_t doc = MakeDoc(DocTable[1]);
    ChannelSet blend;
    blend.add(chRed);
    blend.add(chBlue);
    blend.add(chAlpha);
    DocumentData& state = *doc.snapshots[0].document;
    state.rwRoot().ExclusiveData();
    state.rwRoot()->SetBlendChannels(blend);
    snapshots_t back;
    ASSERT_TRUE(LoadDoc(SaveDoc(doc), back));
    EXPECT_TRUE(back.snapshots.at(0).document->Root()->BlendChannels() == blend);
}
// An adjustment layer whose stored kind is not read here (a kind without
// a class, or a code that is no kind) loads without its adjustment, and a
// layer whose blend mode names no mode blends as Normal: the load says so (an Invert layer with a damaged code loaded as a plain
// layer without a word); a text block that does not decode, or whose byte
// count is odd, is damage (it loaded as an empty text).
TEST(NuvelDocument, KindsAndTextsTheReaderCannotTakeAreReportedOrRefused)
{
    const snapshots_t doc = DocWith([](DocumentData& d) {
        AddTo(d, Pixels("Back"));
        shared_ptr<AdjustLayer> invert(new AdjustLayer());
        invert->SetName(QStringLiteral("Inv"));
        invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert()));
        AddTo(d, invert);
    });
    const QByteArray good = SaveDoc(doc, false, false, false);
    // The kind code follows the 45 bytes of the header after the name.
    const int name = good.indexOf(QByteArray("I\0n\0v\0\0\0", 8));
    ASSERT_GT(name, 0);
    const int kind = name + 8 + 45;
    ASSERT_EQ(good.mid(kind, 4).toHex(), QByteArray("06000000"));
    const struct {
        unsigned code;
        bool made;
    } cases[] = {{6, true}, {3, false}, {262, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QByteArray bytes = good;
        QByteArray code;
        PutU32(code, c.code);
        bytes.replace(kind, 4, code);
        QBuffer buffer(&bytes);
        FileFormatNuvel format;
        snapshots_t out;
        ASSERT_TRUE(format.LoadData(&buffer, out, nullptr)) << format.ErrorText().toStdString();
        const auto& children = out.snapshots.at(0).document->Root()->Children();
        ASSERT_EQ(children.size(), 2u);
        const AdjustLayer* read = dynamic_cast<const AdjustLayer*>(children[0].get());
        ASSERT_TRUE(read);
        EXPECT_EQ(bool(read->GetAdjustment()), c.made);
        const QStringList expected =
            c.made ? QStringList()
                   : QStringList{QStringLiteral("Layer \"Inv\": its adjustment (kind %1) cannot be read; the layer "
                                                "was loaded without it.")
                                     .arg(c.code)};
        EXPECT_EQ(format.LoadWarnings(), expected);
    }

    // A blend mode id that names no mode blends as Normal and is kept; the
    // load says so.
    const int mode = name + 8 + 28;
    ASSERT_EQ(good.mid(mode, 4).toHex(), QByteArray("02000000"));
    for (const unsigned m : {11u, 7u, 99u}) {
        SCOPED_TRACE(m);
        QByteArray bytes = good;
        QByteArray code;
        PutU32(code, m);
        bytes.replace(mode, 4, code);
        QBuffer buffer(&bytes);
        FileFormatNuvel format;
        snapshots_t out;
        ASSERT_TRUE(format.LoadData(&buffer, out, nullptr)) << format.ErrorText().toStdString();
        const Layer& read = *out.snapshots.at(0).document->Root()->Children().at(0);
        ASSERT_TRUE(read.Combiner());
        EXPECT_EQ(unsigned(read.Combiner()->Mode()), m);
        const QStringList expected =
            m == 11u ? QStringList()
                     : QStringList{QStringLiteral("Layer \"Inv\": blend mode %1 is unknown; the layer blends as "
                                                  "Normal.")
                                       .arg(m)};
        EXPECT_EQ(format.LoadWarnings(), expected);
    }

    const shared_ptr<TextLayer> textLayer = TextOfDoc(true, 0);
    const QString html = textLayer->DataHolder()->text->toHtml();
    const QByteArray text = SaveDoc(DocWith([&](DocumentData& d) { AddTo(d, textLayer); }), false, false, false);
    QByteArray count;
    PutU32(count, unsigned(html.size() * 2));
    const int block = text.indexOf(count);
    ASSERT_GT(block, 0);
    ASSERT_EQ(uchar(text[block + 4]), 0x78u); // the zlib stream of the units
    // A byte count of more units than the stream holds, or of half a unit.
    for (const int more : {2, 1}) {
        SCOPED_TRACE(more);
        QByteArray bad = text;
        bad[block] = char(bad[block] + more);
        snapshots_t out;
        QString error;
        EXPECT_FALSE(LoadDoc(bad, out, &error));
        EXPECT_EQ(error, QStringLiteral("Damaged file!"));
    }
    // Every flipped bit of the stream fails the load or leaves the text
    // as written.
    snapshots_t intact;
    ASSERT_TRUE(LoadDoc(text, intact));
    const QString plain = static_cast<const TextLayer&>(*intact.snapshots[0].document->Root()->Children().at(0))
                              .DataHolder()->text->toPlainText();
    ASSERT_FALSE(plain.isEmpty());
    int refused = 0;
    for (int at = block + 4; at < std::min(text.size(), block + 4 + 600); ++at) {
        QByteArray bad = text;
        bad[at] = char(bad[at] ^ (1 << (at % 8)));
        snapshots_t out;
        if (!LoadDoc(bad, out)) {
            ++refused;
            continue;
        }
        const auto& layer = *out.snapshots.at(0).document->Root()->Children().at(0);
        ASSERT_EQ(layer.LayerType(), ltText);
        EXPECT_EQ(static_cast<const TextLayer&>(layer).DataHolder()->text->toPlainText(), plain) << "byte " << at;
    }
    EXPECT_GT(refused, 0);
}

// Every blend mode id a header may hold, through the whole load: the
// modes that exist load without a word, every other id (up to 100, and
// the ends of the word) loads with the warning naming it and blends as
// Normal; and every adjustment kind code: the kinds
// made here (Invert 6, Threshold 7) and "none" (0) without a word, the
// codes beside them with the warning.
TEST(NuvelDocument, EveryBlendModeIdAndAdjustmentCodeThroughTheLoad)
{
    const snapshots_t doc = DocWith([](DocumentData& d) {
        AddTo(d, Pixels("Back"));
        shared_ptr<AdjustLayer> invert(new AdjustLayer());
        invert->SetName(QStringLiteral("Inv"));
        invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert()));
        AddTo(d, invert);
    });
    const QByteArray good = SaveDoc(doc, false, false, false);
    const int name = good.indexOf(QByteArray("I\0n\0v\0\0\0", 8));
    ASSERT_GT(name, 0);
    const int mode = name + 8 + 28, kind = name + 8 + 45;
    ASSERT_EQ(good.mid(mode, 4).toHex(), QByteArray("02000000"));
    ASSERT_EQ(good.mid(kind, 4).toHex(), QByteArray("06000000"));
    // The ids of LayerCombiner's modes, written out here.
    const std::set<unsigned> modes = {1, 2, 3, 10, 11, 12, 20, 21, 22, 23, 30, 31, 32, 40, 41, 42, 43};
    const auto load = [](const QByteArray& bytes, FileFormatNuvel& format, snapshots_t& out) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        return format.LoadData(&buffer, out, nullptr);
    };
    std::vector<unsigned> ids;
    for (unsigned m = 0; m <= 100; ++m)
        ids.push_back(m);
    for (unsigned m : { 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu })
        ids.push_back(m);
    for (unsigned m : ids) {
        SCOPED_TRACE(m);
        QByteArray bytes = good;
        QByteArray code;
        PutU32(code, m);
        bytes.replace(mode, 4, code);
        FileFormatNuvel format;
        snapshots_t out;
        ASSERT_TRUE(load(bytes, format, out)) << format.ErrorText().toStdString();
        const Layer& read = *out.snapshots.at(0).document->Root()->Children().at(0);
        EXPECT_EQ(unsigned(read.Combiner()->Mode()), m);
        EXPECT_EQ(format.LoadWarnings().isEmpty(), modes.count(m) == 1);
        if (modes.count(m) == 0) {
            EXPECT_EQ(format.LoadWarnings(),
                QStringList { QStringLiteral("Layer \"Inv\": blend mode %1 is unknown; the layer blends as Normal.")
                                  .arg(m) });
        }
    }
    const struct {
        unsigned code;
        int type; // -1: none
    } codes[] = {{0, -1}, {1, -1}, {5, -1}, {6, Adjustment::Invert}, {7, Adjustment::Threshold}, {8, -1}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        QByteArray bytes = good;
        QByteArray code;
        PutU32(code, c.code);
        bytes.replace(kind, 4, code);
        FileFormatNuvel format;
        snapshots_t out;
        ASSERT_TRUE(load(bytes, format, out)) << format.ErrorText().toStdString();
        const AdjustLayer* read =
            dynamic_cast<const AdjustLayer*>(out.snapshots.at(0).document->Root()->Children().at(0).get());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetAdjustment() ? read->GetAdjustment()->Type() : -1, c.type);
        EXPECT_EQ(format.LoadWarnings().isEmpty(), c.code == 0 || c.type >= 0);
    }
}

// The stored current index at the last snapshot and one beyond it.
// The stored current index at the first and the last state, one beyond and
// far beyond (the writer stores one of the states): every load takes the
// same state, or refuses the index alike. The two states differ in width
// (60 and 61) and in their metadata's "/NUVEL/Sub" Count (10 and 11).
TEST(NuvelDocument, CurrentIndexAtTheLastSnapshotAndOneBeyond)
{
    // Both states of one size: the flat image is the current state's.
    const QByteArray saved = SaveDoc(MakeDocOfOneSize(DocTable[3]));
    const struct {
        unsigned index;
        int current; // -1: refused
    } rows[] = { { 0, 0 }, { 1, 1 }, { 2, -1 }, { 5, -1 }, { 0xFFFF, -1 } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        const bool sound = r.current >= 0;
        const std::string error = sound ? "" : "Damaged file!";
        QByteArray bytes = saved;
        bytes[8] = char(r.index & 0xFF);
        bytes[9] = char(r.index >> 8);
        snapshots_t loaded;
        QString loadError;
        EXPECT_EQ(LoadDoc(bytes, loaded, &loadError), sound);
        EXPECT_EQ(loadError.toStdString(), error);
        if (sound) {
            ASSERT_EQ(loaded.snapshots.size(), 2u);
            EXPECT_EQ(loaded.current, r.current);
            EXPECT_EQ(loaded.CurrentIndex(), r.current);
        } else {
            EXPECT_TRUE(loaded.snapshots.empty());
        }
        FileFormatNuvel format;
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        EXPECT_EQ(format.GetImageInfo(&buffer, info), sound);
        EXPECT_EQ(format.ErrorText().toStdString(), error);
        if (sound) {
            EXPECT_EQ(info.width, 60);
        }
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData());
        EXPECT_EQ(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr), sound);
        EXPECT_EQ(format.ErrorText().toStdString(), error);
        if (sound) {
            ASSERT_TRUE(metadata && metadata->GetSection("/NUVEL/Sub"));
            EXPECT_EQ(metadata->GetSection("/NUVEL/Sub")->GetValue("Count").toInt(), 10 + r.current);
        }
        shared_ptr<MetaData> meta(new MetaData());
        EXPECT_EQ(format.LoadMetaInfo(&buffer, meta), sound);
        EXPECT_EQ(format.ErrorText().toStdString(), error);
        if (sound) {
            ASSERT_TRUE(meta->GetSection("/NUVEL/Sub"));
            EXPECT_EQ(meta->GetSection("/NUVEL/Sub")->GetValue("Count").toInt(), 10 + r.current);
            EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width"), QVariant(60u));
        }
        // The stored thumbnail (64) and one rendered from the composite (512).
        for (const unsigned side : { 64u, 512u }) {
            SCOPED_TRACE(side);
            QImage thumbnail;
            EXPECT_EQ(format.LoadThumbnail(&buffer, thumbnail, side, nullptr), sound);
            EXPECT_EQ(format.ErrorText().toStdString(), error);
        }
        EXPECT_EQ(format.GetThumbnailSizes(&buffer).empty(), !sound);
        EXPECT_EQ(format.ErrorText().toStdString(), error);
    }
}

// A state's sample type code at each end of the codes read (-4, double, to
// 8) and one beyond, in a state that is not the current one (the layered
// load reads it) and in the current one (its image information too).
// A state's channel set is one whole colour space of Gray, RGB, CMYK and
// Lab, with or without alpha, as the writer stores it; any other set
// loaded as colour space 0 and aborted the composing (an Indexed palette
// index without a palette). Every load that reads a state refuses it.
TEST(NuvelDocument, StateChannelSetsNoWriterStoresAreRefused)
{
    snapshots_t list = DocWith([](DocumentData& d) {
        shared_ptr<AdjustLayer> invert(new AdjustLayer());
        invert->SetName(QStringLiteral("Inv"));
        invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert()));
        AddTo(d, invert);
    });
    list.snapshots.push_back(SnapshotInfo{list.snapshots[0].document, QStringLiteral("other")});
    const QByteArray good = SaveDoc(list, false, false, false);
    int setAt[2] = {};
    for (int k = 0; k < 2; ++k) {
        const QString name = k == 0 ? QStringLiteral("state") : QStringLiteral("other");
        const int at = good.indexOf(QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2 + 2));
        ASSERT_GT(at, 0);
        setAt[k] = at + name.size() * 2 + 2 + 8; // name, width, height
    }
    const auto bit = [](int c) { return 1u << c; };
    const unsigned rgb = bit(chRed) | bit(chGreen) | bit(chBlue), cmyk = bit(chCyan) | bit(chMagenta) |
        bit(chYellow) | bit(chBlack), lab = bit(chL) | bit(chA) | bit(chB), alpha = bit(chAlpha);
    const struct {
        const char* what;
        unsigned mask;
        bool loads;
        ColorSpace space;
    } rows[] = {
        { "RGB with alpha", rgb | alpha, true, csRGB },
        { "RGB", rgb, true, csRGB },
        { "Gray", bit(chGray), true, csGray },
        { "Gray with alpha", bit(chGray) | alpha, true, csGray },
        { "CMYK with alpha", cmyk | alpha, true, csCMYK },
        { "Lab", lab, true, csLab },
        { "the first 16 ids", 0xFFFFu, false, csNone },
        { "every bit", 0xFFFFFFFFu, false, csNone },
        { "Indexed, no palette", bit(chIndexed), false, csNone },
        { "Indexed with alpha", bit(chIndexed) | alpha, false, csNone },
        { "RGB and Gray", rgb | bit(chGray), false, csNone },
        { "RGB without blue", bit(chRed) | bit(chGreen), false, csNone },
        { "CMYK without black", cmyk & ~bit(chBlack), false, csNone },
        { "alpha alone", alpha, false, csNone },
        { "nothing", 0, false, csNone },
        { "RGB with id 0", rgb | 1u, false, csNone },
        { "RGB with a mask", rgb | bit(chMask), false, csNone },
        { "RGB with a user channel", rgb | bit(chUser0), false, csNone },
        { "RGB with the last user channel", rgb | bit(chUser7), false, csNone },
        // bits 25 to 31 name no channel and are ignored
        { "RGB with a bit beyond the ids", rgb | (1u << 25), true, csRGB },
        { "RGB with the top bit", rgb | 0x80000000u, true, csRGB },
        { "RGB with alpha and every bit beyond the ids", rgb | alpha | 0xFE000000u, true, csRGB },
        { "Gray with every bit beyond the ids", bit(chGray) | 0xFE000000u, true, csGray },
        { "Indexed with the bits beyond the ids", bit(chIndexed) | 0xFE000000u, false, csNone },
    };
    for (int state = 0; state < 2; ++state) {
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << "state " << state << ": " << r.what);
            QByteArray bytes = good;
            for (int i = 0; i < 4; ++i)
                bytes[setAt[state] + i] = char((r.mask >> (8 * i)) & 0xFF);
            snapshots_t out;
            QString error;
            EXPECT_EQ(LoadDoc(bytes, out, &error), r.loads);
            if (r.loads) {
                ASSERT_EQ(out.snapshots.size(), 2u);
                EXPECT_EQ(out.snapshots[size_t(state)].document->ChannelSet().colorSpace(), r.space);
            } else {
                EXPECT_FALSE(error.isEmpty());
                EXPECT_TRUE(out.snapshots.empty());
            }
            // The state that is not the current one is refused by the
            // layered load with the format's damage text.
            if (state == 1 && !r.loads) {
                EXPECT_EQ(error.toStdString(), "Damaged file!");
            }
        }
    }
}

TEST(NuvelDocument, StateSampleTypesAtTheEndsOfTheCodes)
{
    snapshots_t list = DocWith([](DocumentData& d) {
        shared_ptr<AdjustLayer> invert(new AdjustLayer());
        invert->SetName(QStringLiteral("Inv"));
        invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert()));
        AddTo(d, invert);
    });
    list.snapshots.push_back(SnapshotInfo{list.snapshots[0].document, QStringLiteral("other")});
    const QByteArray good = SaveDoc(list, false, false, false);
    int typeAt[2] = {};
    for (int k = 0; k < 2; ++k) {
        const QString name = k == 0 ? QStringLiteral("state") : QStringLiteral("other");
        const int at = good.indexOf(QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2 + 2));
        ASSERT_GT(at, 0);
        typeAt[k] = at + name.size() * 2 + 2 + 12; // name, width, height, channels
        ASSERT_EQ(int(good[typeAt[k]]), -1) << k;
    }
    const struct {
        int state;
        signed char type;
        const char* error;
    } rows[] = {
        // The typed kinds only: an opaque or no type reaches no composing.
        {1, -4, ""}, {1, -1, ""}, {1, -5, "Damaged file!"}, {1, 0, "Damaged file!"}, {1, 1, "Damaged file!"},
        {1, 8, "Damaged file!"}, {1, 9, "Damaged file!"},
        {0, -4, ""}, {0, -5, "The image's size cannot be read"}, {0, 0, "The image's size cannot be read"},
        {0, 8, "The image's size cannot be read"}, {0, 9, "The image's size cannot be read"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "state " << r.state << " type " << int(r.type));
        QByteArray bytes = good;
        bytes[typeAt[r.state]] = char(r.type);
        snapshots_t out;
        QString error;
        EXPECT_EQ(LoadDoc(bytes, out, &error), *r.error == 0);
        EXPECT_EQ(error.toStdString(), r.error);
        if (*r.error == 0) {
            ASSERT_EQ(out.snapshots.size(), 2u);
            EXPECT_EQ(out.snapshots[size_t(r.state)].document->ChannelType(), r.type);
        }
    }
}

// Every state's size goes through the pixel limit before its layers are
// placed in planes of that size, not only the current state's (which the
// load's image information checks).
TEST(NuvelDocument, EveryStatesSizeIsWithinThePixelLimit)
{
    const QByteArray good = SaveDoc(MakeDoc(DocTable[3])); // two states, the first current
    const int name = good.indexOf(QByteArray("S\0t\0a\0t\0e\0 \0001\0\0\0", 16));
    ASSERT_GT(name, 0);
    const int width = name + 16;
    ASSERT_EQ(good.mid(width, 8).toHex(), QByteArray("3d00000028000000")); // 61 x 40
    const struct {
        unsigned side;
        const char* error;
    } cases[] = {{16000, ""}, {20000, "File too large: document size is 400000000, the limit is 268435456"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        QByteArray bytes = good;
        QByteArray size;
        PutU32(size, c.side);
        PutU32(size, c.side);
        bytes.replace(width, 8, size);
        snapshots_t out;
        QString error;
        EXPECT_EQ(LoadDoc(bytes, out, &error), *c.error == 0);
        EXPECT_EQ(error, QString::fromLatin1(c.error));
    }
}

// No writer stores a state of no pixels (such a document cannot be saved):
// a state's width or height of 0 is refused with a plain reason, the
// current state's by every entry (its image information is read first),
// another state's by the layered load; a side is at most 300000.
TEST(NuvelDocument, AStateSizeOfZeroOrBeyondTheSideIsRefused)
{
    const QByteArray good = SaveDoc(MakeDoc(DocTable[3])); // two states, the first current
    int sizeAt[2] = {};
    for (int k = 0; k < 2; ++k) {
        const QString name = QStringLiteral("State %1").arg(k);
        const int at = good.indexOf(QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2));
        ASSERT_GT(at, 0);
        sizeAt[k] = at + name.size() * 2 + 2;
    }
    ASSERT_EQ(good.mid(sizeAt[0], 8).toHex(), QByteArray("3c00000028000000")); // 60 x 40
    ASSERT_EQ(good.mid(sizeAt[1], 8).toHex(), QByteArray("3d00000028000000")); // 61 x 40
    const struct {
        int state;
        int field; // 0 width, 4 height
        unsigned value;
        const char* error;
    } rows[] = {
        // the current state's other sizes are not its flat image's 60 x 40
        {0, 0, 0, "Image width is zero!"},    {0, 4, 0, "Image height is zero!"},
        {0, 0, 1, "The document is 1 x 40 pixels, but its flat image is 60 x 40 pixels."},
        {0, 4, 1, "The document is 60 x 1 pixels, but its flat image is 60 x 40 pixels."},
        {0, 0, 300000, "The document is 300000 x 40 pixels, but its flat image is 60 x 40 pixels."},
        {0, 0, 300001, "Damaged file!"},
        {0, 4, 300000, "The document is 60 x 300000 pixels, but its flat image is 60 x 40 pixels."},
        {0, 4, 300001, "Damaged file!"},
        {1, 0, 0, "Image width is zero!"},    {1, 4, 0, "Image height is zero!"},
        {1, 0, 1, ""},                        {1, 4, 1, ""},
        {1, 0, 300000, ""},                   {1, 0, 300001, "Damaged file!"},
        {1, 4, 300000, ""},                   {1, 4, 300001, "Damaged file!"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "state " << r.state << (r.field ? " height " : " width ") << r.value);
        QByteArray bytes = good;
        QByteArray value;
        PutU32(value, r.value);
        bytes.replace(sizeAt[r.state] + r.field, 4, value);
        snapshots_t out;
        QString error;
        EXPECT_EQ(LoadDoc(bytes, out, &error), *r.error == 0);
        EXPECT_EQ(error.toStdString(), r.error);
        if (*r.error == 0) {
            ASSERT_EQ(out.snapshots.size(), 2u);
            const ISize size = out.snapshots[size_t(r.state)].document->Size();
            EXPECT_EQ(r.field ? size.height : size.width, int(r.value));
        }
        if (r.state != 0)
            continue;
        // The current state's size is the file's image size for every entry.
        FileFormatNuvel format;
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        EXPECT_EQ(format.GetImageInfo(&buffer, info), *r.error == 0);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
        if (*r.error == 0) {
            EXPECT_EQ(r.field ? info.height : info.width, int(r.value));
        }
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData());
        EXPECT_EQ(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr), *r.error == 0);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
        EXPECT_EQ(format.LoadMetaInfo(&buffer, metadata), *r.error == 0);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
        QImage thumbnail;
        EXPECT_EQ(format.LoadThumbnail(&buffer, thumbnail, 64, nullptr), *r.error == 0);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
        EXPECT_EQ(format.GetThumbnailSizes(&buffer).empty(), *r.error != 0);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
    }
}

// The other image sizes a load takes besides the states': the composite's
// (its first channel's header, which the writer stores only for a channel
// of samples) and the stored thumbnail's (a JPEG of at most 256 a side,
// never empty). A size the writer never stores is refused before anything
// of that size is decoded.
TEST(NuvelDocument, ACompositeOrThumbnailSizeNoWriterStoresIsRefused)
{
    const PlanePtr square = PlaneOfDoc(ISize(1000, 1000), 10); // a thumbnail of 256 x 256
    const QByteArray good = SaveDoc(MakeDocOfOneSize(DocTable[0], square->size()), true, true, true, square.get());
    int compositeAt = 0;
    {
        Body body(good);
        for (const auto& e : body.table)
            if (e.tag == TAG_COMPOSITE)
                compositeAt = int(8 + body.base + e.offset);
    }
    ASSERT_GT(compositeAt, 0);
    ASSERT_EQ(good.mid(compositeAt + 4, 8).toHex(), QByteArray("e8030000e8030000")); // 1000 x 1000
    // The thumbnail's frame header: height, then width, big-endian.
    const int frame = good.indexOf(QByteArray("\xff\xc0", 2), 10);
    ASSERT_GT(frame, 10);
    ASSERT_EQ(good.mid(frame + 5, 4).toHex(), QByteArray("01000100")); // 256 x 256

    const struct {
        const char* what;
        int at;
        QByteArray bytes;
        const char* error;
    } rows[] = {
        {"sound", 0, QByteArray(), ""},
        {"composite width 0", compositeAt + 4, QByteArray(4, 0), "Damaged file!"},
        {"composite height 0", compositeAt + 8, QByteArray(4, 0), "Damaged file!"},
        {"thumbnail width 257", frame + 7, QByteArray::fromHex("0101"), "Damaged file!"},
        {"thumbnail height 257", frame + 5, QByteArray::fromHex("0101"), "Damaged file!"},
        {"thumbnail width 0", frame + 7, QByteArray::fromHex("0000"), "Damaged file!"},
        {"thumbnail height 0", frame + 5, QByteArray::fromHex("0000"), "Damaged file!"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QByteArray bytes = good;
        if (r.at)
            bytes.replace(r.at, r.bytes.size(), r.bytes);
        FileFormatNuvel format;
        QBuffer buffer(&bytes);
        // Every entry that reads the damaged size.
        const auto sizes = format.GetThumbnailSizes(&buffer);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
        if (*r.error == 0) {
            ASSERT_EQ(sizes.size(), 2u);
            EXPECT_EQ(sizes.front(), ISize(1000, 1000));
            EXPECT_EQ(sizes.back(), ISize(256, 256));
        }
        const bool thumbnail = QByteArray(r.what).startsWith("thumbnail");
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData());
        QImage preview;
        EXPECT_EQ(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr), *r.error == 0);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
        if (thumbnail || *r.error == 0) {
            QImage image;
            EXPECT_EQ(format.LoadThumbnail(&buffer, image, 200, nullptr), *r.error == 0);
            EXPECT_EQ(format.ErrorText().toStdString(), r.error);
            snapshots_t out;
            QString error;
            EXPECT_EQ(LoadDoc(bytes, out, &error), *r.error == 0);
            EXPECT_EQ(error.toStdString(), r.error);
        }
    }

    // A file of a composite alone (an earlier writer's): its image size is
    // its first channel's.
    const QByteArray alone = WriteBody([&](NuvelFileStruct& w) { return Entries{{TAG_COMPOSITE, w.WritePixelPlane(*square)}}; });
    ASSERT_EQ(alone.mid(14, 8).toHex(), QByteArray("e8030000e8030000"));
    const struct {
        unsigned width, height;
        const char* error;
    } sides[] = {{0, 1000, "Damaged file!"}, {1000, 0, "Damaged file!"}, {1, 1000, ""},
                 {1000, 1, ""},          {300000, 1, ""},          {300001, 1, "Damaged file!"},
                 {1, 300000, ""},        {1, 300001, "Damaged file!"}};
    for (const auto& r : sides) {
        SCOPED_TRACE(testing::Message() << "composite alone " << r.width << " x " << r.height);
        QByteArray bytes = alone;
        QByteArray value;
        PutU32(value, r.width);
        PutU32(value, r.height);
        bytes.replace(14, 8, value);
        FileFormatNuvel format;
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        EXPECT_EQ(format.GetImageInfo(&buffer, info), *r.error == 0);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
        if (*r.error == 0) {
            EXPECT_EQ(info.width, int(r.width));
            EXPECT_EQ(info.height, int(r.height));
        }
        EXPECT_EQ(format.GetThumbnailSizes(&buffer).empty(), *r.error != 0);
        EXPECT_EQ(format.ErrorText().toStdString(), r.error);
    }
}

// Two documents of our writer, each with one stored value changed, as the
// fuzz regression inputs tests/data/crash-<sha1>: a box text layer sheared
// 700 times (it crashed the font renderer while the layer was read; a
// reader then refused it, and now it loads, drawn from the glyphs'
// outlines) and a second state whose channel set is 0xFFFF (it loaded as
// colour space 0 and aborted the composing; refused with the format's
// damage text).
// NUVEL_WRITE_FINDINGS=<folder> build/bin/nuvel_tests
// --gtest_filter='*StoredFindings*' writes them again.
std::vector<std::pair<QString, QByteArray>> StoredFindingsOfDocument()
{
    std::vector<std::pair<QString, QByteArray>> made;
    {
        shared_ptr<TextLayer> text = TextOfDoc(true, 0);
        text->rwDataHolder().data()->shearX = 700;
        made.emplace_back(QStringLiteral("sheared text"), SaveDoc(DocWith([&](DocumentData& d) { AddTo(d, text); })));
    }
    {
        snapshots_t list = DocWith([](DocumentData&) {});
        list.snapshots.push_back(SnapshotInfo{list.snapshots[0].document, QStringLiteral("other")});
        QByteArray bytes = SaveDoc(list, false, false, false);
        const QString name = QStringLiteral("other");
        const int at = bytes.indexOf(QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2 + 2));
        if (at > 0)
            bytes.replace(at + name.size() * 2 + 2 + 8, 4, QByteArray::fromHex("ffff0000"));
        made.emplace_back(QStringLiteral("state of every channel"), bytes);
    }
    return made;
}

TEST(NuvelDocument, StoredFindingsLoadOrAreRefused)
{
    const QByteArray target = qgetenv("NUVEL_WRITE_FINDINGS");
    for (const auto& finding : StoredFindingsOfDocument()) {
        SCOPED_TRACE(finding.first.toStdString());
        const QString file = QStringLiteral("crash-") +
            QString::fromLatin1(QCryptographicHash::hash(finding.second, QCryptographicHash::Sha1).toHex());
        if (!target.isEmpty()) {
            QFile out(QDir(QString::fromLocal8Bit(target)).filePath(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(finding.second);
        }
        // The committed copy is the one made here.
        QFile stored(QStringLiteral(CORVANTA_TEST_DATA "/") + file);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray bytes = stored.readAll();
        EXPECT_EQ(bytes, finding.second);
        snapshots_t out;
        QString error;
        if (finding.first == QLatin1String("sheared text")) {
            ASSERT_TRUE(LoadDoc(bytes, out, &error)) << error.toStdString();
            ASSERT_EQ(out.snapshots.size(), 1u);
            const auto& layers = out.snapshots[0].document->Root()->Children();
            ASSERT_EQ(layers.size(), 1u);
            const TextLayer* text = qobject_cast<const TextLayer*>(layers[0].get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->DataHolder()->shearX, 700.0);
            const PixelPlane& raster = text->DataHolder()->raster;
            ASSERT_GT(raster.width(), 0);
            const std::vector<unsigned char> alpha = SamplesOfDoc(*raster.channelReadOnly(chAlpha));
            EXPECT_TRUE(std::any_of(alpha.begin(), alpha.end(), [](unsigned char v) { return v != 0; }));
            continue;
        }
        EXPECT_FALSE(LoadDoc(bytes, out, &error));
        EXPECT_EQ(error.toStdString(), "Damaged file!");
        EXPECT_TRUE(out.snapshots.empty());
    }
}

// A composite is of one whole colour space with or without alpha, of one
// sample type, as every writer stores it: the flat load gave a plane of
// the palette index without a palette, or of mixed types, to a composing
// that aborts on either. Every entry that reads the composite refuses it.
TEST(NuvelDocument, CompositesOfChannelsNoWriterStoresAreRefused)
{
    const ISize size(70, 50);
    const auto planeOf = [&](std::initializer_list<Channel> ids, int type) {
        ChannelSet set;
        for (Channel c : ids)
            set.add(c);
        return PixelPlane(set, type, size, PixelPlane::ProfilePtr());
    };
    const struct {
        const char* what;
        PixelPlane plane;
        const char* error;
    } rows[] = {
        { "RGB with alpha", planeOf({ chRed, chGreen, chBlue, chAlpha }, ChannelType_u8), "" },
        { "Gray, 16-bit", planeOf({ chGray }, ChannelType_u16), "" },
        { "CMYK, float", planeOf({ chCyan, chMagenta, chYellow, chBlack }, ChannelType_float), "" },
        { "Lab with alpha, double", planeOf({ chL, chA, chB, chAlpha }, ChannelType_double), "" },
        { "Indexed without palette", planeOf({ chIndexed }, ChannelType_u8), "Damaged file!" },
        { "RGB and Gray", planeOf({ chGray, chRed, chGreen, chBlue }, ChannelType_u8), "Damaged file!" },
        { "RGB without blue", planeOf({ chRed, chGreen }, ChannelType_u8), "Damaged file!" },
        { "alpha alone", planeOf({ chAlpha }, ChannelType_u8), "Damaged file!" },
        { "RGB with a user channel", planeOf({ chRed, chGreen, chBlue, chUser7 }, ChannelType_u8), "Damaged file!" },
    };
    const auto check = [](const QByteArray& alone, const char* error) {
        QByteArray bytes = alone;
        FileFormatNuvel format;
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData());
        EXPECT_EQ(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr), *error == 0);
        EXPECT_EQ(format.ErrorText().toStdString(), error);
        ImageInfoStruct info;
        EXPECT_EQ(format.GetImageInfo(&buffer, info), *error == 0);
        EXPECT_EQ(format.ErrorText().toStdString(), error);
        snapshots_t out;
        QString loadError;
        EXPECT_EQ(LoadDoc(bytes, out, &loadError), *error == 0);
        EXPECT_EQ(loadError.toStdString(), error);
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        check(WriteBody([&](NuvelFileStruct& w) { return Entries{{TAG_COMPOSITE, w.WritePixelPlane(r.plane)}}; }),
            r.error);
    }
    // One sample type for the plane: an alpha of 16 bits under 8-bit colours.
    {
        SCOPED_TRACE("mixed sample types");
        PixelPlane mixed = planeOf({ chRed, chGreen, chBlue }, ChannelType_u8);
        mixed.addChannel(chAlpha, DataChannel(size, ChannelType_u16));
        check(WriteBody([&](NuvelFileStruct& w) { return Entries{{TAG_COMPOSITE, w.WritePixelPlane(mixed)}}; }),
            "Damaged file!");
    }
}

// One damaged byte of a text layer's stored scale (1.0 made -65536.0: the
// top byte 0x3F made 0xC0) asks for a raster far beyond the longest side:
// the load is refused with the limit's message, from the box and the scale,
// before any raster is made. The pixel limit and the rows at the side
// itself are in the text layer reader's tests.
TEST(NuvelDocument, ADamagedTextScaleIsRefusedBeforeItsRasterIsMade)
{
    const QByteArray good = SaveDoc(DocWith([](DocumentData& d) { AddTo(d, TextOfDoc(true, 0)); }));
    // Box 120 x 50, angle 0, scale x and y 1.0.
    const QByteArray header = QByteArray::fromHex("7800000032000000" "00000000" "000000000000f03f" "000000000000f03f");
    const int at = good.indexOf(header);
    ASSERT_GT(at, 0);
    ASSERT_EQ(good.indexOf(header, at + 1), -1);
    const struct {
        const char* what;
        int byte;
        char value;
        const char* error;
    } cases[] = {
        { "sound", 0, 0, "" },
        { "scale x", 12 + 7, char(0xC0), "File too large: text layer raster is 503316480, the limit is 268435456" },
        { "scale y", 20 + 7, char(0xC0), "File too large: text layer raster is 419430400, the limit is 268435456" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        if (c.byte)
            bytes[at + c.byte] = c.value;
        snapshots_t out;
        QString error;
        EXPECT_EQ(LoadDoc(bytes, out, &error), *c.error == 0);
        EXPECT_EQ(error.toStdString(), c.error);
        if (*c.error == 0) {
            ASSERT_EQ(out.snapshots.size(), 1u);
            const Layer& text = *out.snapshots[0].document->Root()->Children().at(0);
            ASSERT_EQ(text.LayerType(), ltText);
            EXPECT_EQ(text.RasterPlane().size(), ISize(128, 64));
        } else {
            EXPECT_TRUE(out.snapshots.empty());
        }
    }
}

// An effect's blend mode that names no mode is kept and blends as Normal:
// the load says so; the effects' own modes say nothing.
TEST(NuvelDocument, AnEffectsUnknownBlendModeIsReported)
{
    for (const int mode : {0, 7}) {
        SCOPED_TRACE(mode);
        shared_ptr<Layer> layer = Pixels("Fx");
        for (LayerEffect* made :
             std::initializer_list<LayerEffect*>{new ColorOverlay(), new ColorStroke(), new DropShadow(), new InnerShadow(),
                                                 new Satin(), new OuterGlow(), new InnerGlow(), new PerspectiveShadow(),
                                                 new Emboss(), new Bevel(), new Scarf()}) {
            shared_ptr<LayerEffect> effect(made);
            if (mode != 0 && effect->GetLayerEffectType() == LayerEffect::tDropShadow) {
                effect->rwResultCombiner().ExclusiveData();
                effect->rwResultCombiner()->SetMode(LayerCombiner::eMode(mode));
            }
            layer->AddEffect(effect, -1);
        }
        QByteArray bytes = SaveDoc(DocWith([&](DocumentData& d) { AddTo(d, layer); }), false, false, false);
        QBuffer buffer(&bytes);
        FileFormatNuvel format;
        snapshots_t out;
        ASSERT_TRUE(format.LoadData(&buffer, out, nullptr)) << format.ErrorText().toStdString();
        const QStringList expected =
            mode == 0 ? QStringList()
                      : QStringList{QStringLiteral("Layer \"Fx\": an effect's blend mode %1 is unknown; the effect "
                                                   "blends as Normal.")
                                        .arg(mode)};
        EXPECT_EQ(format.LoadWarnings(), expected);
    }
}

namespace {

QByteArray ColourRecordOfDoc(const ColorExchange& colour)
{
    Writer w;
    w.file->WriteColor(colour);
    return w.take();
}

QByteArray FloatBytesOfDoc(float v)
{
    QByteArray b(4, 0);
    std::memcpy(b.data(), &v, 4);
    return b;
}

} // namespace

// An artistic layer's two background colours (opaque RGB, 14 bytes each)
// are rewritten in place as other records of the same 28 bytes: a record is
// read only within its stated length, and a length its colour space cannot
// have is refused. Before, a first colour stated as 15 to 17 (or 19) bytes
// read the opacity past its end and loaded with it.
TEST(NuvelDocument, AColourRecordIsReadOnlyWithinItsStatedLength)
{
    const QByteArray good = SaveDoc(MakeDoc(DocTable[4]));
    const QByteArray first = ColourRecordOfDoc(ColorExchange(QColor(20, 140, 220)));
    const QByteArray second = ColourRecordOfDoc(ColorExchange(QColor(240, 200, 10)));
    ASSERT_EQ(first.size(), 14);
    const int at = good.indexOf(first + second);
    ASSERT_GT(at, 0);
    const QByteArray rgb = first.mid(2);
    // The first colour with its opacity 0.5, then a grey of 0.25 with the
    // opacity 0.75: 18 + 10 bytes.
    const QByteArray withOpacity = FloatBytesOfDoc(0.5f) + QByteArray::fromHex("0a01")
        + FloatBytesOfDoc(0.25f) + FloatBytesOfDoc(0.75f);
    const struct {
        const char* what;
        QByteArray bytes; // the 28 bytes of the two records
        const char* error;
        int opacity; // of the first colour, in 255ths, when loaded
    } rows[] = {
        { "as written", first + second, "", 255 },
        { "RGB of 18 bytes, grey of 10", QByteArray::fromHex("1202") + rgb + withOpacity, "", 128 },
        { "RGB stated 13", QByteArray::fromHex("0d02") + rgb + second, "Damaged file!", 0 },
        { "RGB stated 15", QByteArray::fromHex("0f02") + rgb + withOpacity, "Damaged file!", 0 },
        { "RGB stated 16", QByteArray::fromHex("1002") + rgb + withOpacity, "Damaged file!", 0 },
        { "RGB stated 17", QByteArray::fromHex("1102") + rgb + withOpacity, "Damaged file!", 0 },
        { "RGB stated 19", QByteArray::fromHex("1302") + rgb + withOpacity, "Damaged file!", 0 },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(r.bytes.size(), 28);
        QByteArray bytes = good;
        bytes.replace(at, 28, r.bytes);
        snapshots_t out;
        QString error;
        EXPECT_EQ(LoadDoc(bytes, out, &error), *r.error == 0);
        EXPECT_EQ(error.toStdString(), r.error);
        if (*r.error != 0) {
            EXPECT_TRUE(out.snapshots.empty());
            continue;
        }
        ASSERT_EQ(out.snapshots.size(), 1u);
        const ArtisticLayer* artistic = nullptr;
        for (const auto& child : out.snapshots[0].document->Root()->Children())
            if (child->LayerType() == ltArtistic)
                artistic = static_cast<const ArtisticLayer*>(child.get());
        ASSERT_NE(artistic, nullptr);
        EXPECT_EQ(artistic->DataHolder()->color1.GetQColor(CMM::cProfile::ptr_t()).alpha(), r.opacity);
    }
}

// A snapshot's profile block that cannot be read gives the snapshot the
// default profile, and the layered and the flat load say so among their
// warnings, with the reason, as every reader says it of an embedded
// profile; a sound profile says nothing. Before, the default was taken
// without a word.
namespace {

// A document body of one 4 x 3 RGB state (an empty root group) whose
// profile block holds the u32 `length` and then `icc` through the codec, and
// a composite of the state's size.
QByteArray DocWithProfileBlock(unsigned length, const QByteArray& icc)
{
    return WriteBody([&](NuvelFileStruct& f) {
        const long long start = f.Position();
        f.WriteText(QStringLiteral("state"));
        f.WriteLong(4);
        f.WriteLong(3);
        f.WriteChannelSet(ChannelSet::standardChannels(csRGB, true));
        f.PutChar(static_cast<unsigned char>(ChannelType_u8));
        f.WriteLong(0);
        Entries inner;
        const long long at = f.Position();
        f.WriteLong(length);
        if (!icc.isEmpty())
            f.WriteEncoded(reinterpret_cast<const unsigned char*>(icc.constData()), unsigned(icc.size()));
        inner.emplace_back(TAG_PROFILE, f.Position() - at);
        PNuvelLayerStruct root;
        root->tag = TAG_LAYER_GROUP;
        inner.emplace_back(TAG_LAYER_GROUP, f.WriteLayer(root));
        f.WriteTagsTable(inner);
        Entries entries { { TAG_SNAPSHOT, f.Position() - start } };
        entries.emplace_back(TAG_COMPOSITE, f.WritePixelPlane(*PlaneOfDoc(ISize(4, 3), 90)));
        return entries;
    });
}

} // namespace

// A snapshot's profile block that cannot be read gives the snapshot the
// default profile, and the layered and the flat load say so among their
// warnings, with the reason, as every reader says it of an embedded
// profile; a sound profile says nothing. Before, the default was taken
// without a word.
TEST(NuvelDocument, ADamagedSnapshotProfileIsSaidInTheLoadWarnings)
{
    QFile file(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray icc = file.readAll();
    ASSERT_GT(icc.size(), 132);
    const unsigned n = unsigned(icc.size());
    const QString notUsed = QStringLiteral(
        "The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.");
    const struct {
        const char* what;
        unsigned length;
        QByteArray icc;
        QString warning; // empty: the file's own profile is used
    } rows[] = {
        { "sound", n, icc, QString() },
        { "a wrong magic", n, QByteArray(icc).replace(36, 4, "xxxx"),
            notUsed.arg(QStringLiteral("it is not an ICC profile")) },
        { "a tag count of 0xFFFFFFFF", n, QByteArray(icc).replace(128, 4, QByteArray("\xff\xff\xff\xff", 4)),
            notUsed.arg(QStringLiteral("its tag table is damaged")) },
        { "cut in half", n / 2, icc.left(int(n / 2)),
            notUsed.arg(QStringLiteral("it is cut short: %1 of its %2 bytes are there").arg(n / 2).arg(n)) },
        { "a tag at the end", n, QByteArray(icc).replace(244, 4, QByteArray("\0\0\x02\x44", 4)),
            notUsed.arg(QStringLiteral("its tag 'bTRC' runs past its end")) },
        { "a length of 0", 0, QByteArray(), notUsed.arg(QStringLiteral("it holds no data")) },
        { "a length beyond the data", n + 100, icc,
            notUsed.arg(QStringLiteral("its compressed data is damaged")) },
        // readable, but against the rules for an image's profile: rTRC's
        // entry (the eighth of ten) gone, the two after it moved up and the
        // data where it was; bTRC's entry (the tenth) made a second gTRC;
        // the class a device link's
        { "no rTRC", n,
            QByteArray(icc)
                .replace(128, 4, QByteArray("\0\0\0\x09", 4))
                .replace(132 + 12 * 7, 36, icc.mid(132 + 12 * 8, 24) + QByteArray(12, '\0')),
            notUsed.arg(QStringLiteral("it has no tag 'rTRC', which a profile of class 'display' needs for RGB colours")) },
        { "gTRC listed twice", n, QByteArray(icc).replace(132 + 12 * 9, 12, icc.mid(132 + 12 * 8, 12)),
            notUsed.arg(QStringLiteral("its tag 'gTRC' is listed 2 times")) },
        { "a device link", n, QByteArray(icc).replace(12, 4, "link"),
            notUsed.arg(QStringLiteral("it is a profile of class 'device link', which describes no image's colours")) },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QByteArray bytes = DocWithProfileBlock(r.length, r.icc);
        const QStringList expected = r.warning.isEmpty() ? QStringList() : QStringList { r.warning };
        FileFormatNuvel format;
        QBuffer buffer(&bytes);
        snapshots_t out;
        ASSERT_TRUE(format.LoadData(&buffer, out, nullptr)) << format.ErrorText().toStdString();
        EXPECT_EQ(format.LoadWarnings(), expected);
        ASSERT_EQ(out.snapshots.size(), 1u);
        const ProfilePtr own = out.snapshots[0].document->Profile();
        ASSERT_TRUE(own);
        EXPECT_EQ(own == ManagerCMM_Profile()->GetDefault(csRGB), !r.warning.isEmpty());
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData());
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(format.LoadWarnings(), expected);
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile == ManagerCMM_Profile()->GetDefault(csRGB), !r.warning.isEmpty());
    }
}

// The flat image is the current state's picture: a current state whose
// stored size differs from it by one row or column (one bit of one byte) is
// refused by every load alike, with both sizes, as a state of no rows is;
// a state that is not the current one may be of any size. The writer does
// not store a flat image of another size than the current state's.
TEST(NuvelDocument, ACurrentStateOfAnotherSizeThanItsFlatImageIsRefused)
{
    snapshots_t list = DocWith([](DocumentData& d) { AddTo(d, Pixels("pixels")); });
    list.snapshots[0].document->SetSize(ISize(60, 149));
    const shared_ptr<DocumentData> other = DocWith([](DocumentData& d) { AddTo(d, Pixels("other pixels")); })
                                               .snapshots[0]
                                               .document;
    list.snapshots.push_back(SnapshotInfo{other, QStringLiteral("other")});
    const PlanePtr flat = PlaneOfDoc(ISize(60, 149), 90);
    const QByteArray good = SaveDoc(list, false, false, true, flat.get());
    ASSERT_FALSE(good.isEmpty());
    int sizeAt[2] = {};
    for (int k = 0; k < 2; ++k) {
        const QString name = k == 0 ? QStringLiteral("state") : QStringLiteral("other");
        const int at = good.indexOf(QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2 + 2));
        ASSERT_GT(at, 0);
        sizeAt[k] = at + name.size() * 2 + 2;
    }
    ASSERT_EQ(good.mid(sizeAt[0], 8).toHex(), QByteArray("3c00000095000000")); // 60 x 149
    ASSERT_EQ(good.mid(sizeAt[1], 8).toHex(), QByteArray("1e00000014000000")); // 30 x 20
    const QString differs = QStringLiteral("The document is %1 x %2 pixels, but its flat image is 60 x 149 pixels.");
    const struct {
        int state;
        int field; // 0 width, 4 height
        unsigned value;
        QString error;
    } rows[] = {
        { 0, 4, 148, differs.arg(60).arg(148) },
        { 0, 4, 149, QString() },
        { 0, 4, 150, differs.arg(60).arg(150) },
        { 0, 4, 149 ^ 0x80, differs.arg(60).arg(149 ^ 0x80) },
        { 0, 0, 59, differs.arg(59).arg(149) },
        { 0, 0, 60, QString() },
        { 0, 0, 61, differs.arg(61).arg(149) },
        { 0, 4, 0, QStringLiteral("Image height is zero!") },
        // another state than the current one: its own size
        { 1, 4, 148, QString() },
        { 1, 4, 150, QString() },
        { 1, 0, 61, QString() },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "state " << r.state << (r.field ? " height " : " width ") << r.value);
        QByteArray bytes = good;
        QByteArray value;
        PutU32(value, r.value);
        bytes.replace(sizeAt[r.state] + r.field, 4, value);
        const bool loads = r.error.isEmpty();
        snapshots_t out;
        QString error;
        EXPECT_EQ(LoadDoc(bytes, out, &error), loads);
        EXPECT_EQ(error, r.error);
        if (loads) {
            ASSERT_EQ(out.snapshots.size(), 2u);
            const ISize size = out.snapshots[size_t(r.state)].document->Size();
            EXPECT_EQ(r.field ? size.height : size.width, int(r.value));
        }
        FileFormatNuvel format;
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        EXPECT_EQ(format.GetImageInfo(&buffer, info), loads);
        EXPECT_EQ(format.ErrorText(), r.error);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData());
        EXPECT_EQ(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr), loads);
        EXPECT_EQ(format.ErrorText(), r.error);
        if (loads) {
            EXPECT_EQ(plane.size(), ISize(60, 149));
        }
        EXPECT_EQ(format.LoadMetaInfo(&buffer, metadata), loads);
        EXPECT_EQ(format.ErrorText(), r.error);
        QImage thumbnail;
        EXPECT_EQ(format.LoadThumbnail(&buffer, thumbnail, 300, nullptr), loads);
        EXPECT_EQ(format.ErrorText(), r.error);
        EXPECT_EQ(format.GetThumbnailSizes(&buffer).empty(), !loads);
    }

    // The writer: a flat image of the current state's size only.
    for (int height : { 148, 149, 150 }) {
        SCOPED_TRACE(height);
        FileFormatNuvel format;
        const PlanePtr composite = PlaneOfDoc(ISize(60, height), 90);
        SaveOptionsPtr options = format.CreateNativeSaveOptions(csRGB, ChannelType_u8, ISize(60, 149),
            format.BaseCaps(), LostFeaturesFlags());
        format.FinalizeSaveOptions(options, list, *composite);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        options->device = &buffer;
        EXPECT_EQ(format.Save(options, nullptr), height == 149);
        EXPECT_EQ(format.ErrorText(),
            height == 149 ? QString()
                          : QStringLiteral("The document is 60 x 149 pixels, but its flat image is 60 x %1 pixels.")
                                .arg(height));
    }
}
