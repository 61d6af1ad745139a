// Layer records, the record-building visitor, the layer block writer and
// the readers that rebuild a document's layer tree (groups, raster,
// adjustment, artistic and text layers with their masks, blend settings and
// effects).
//
// Common layer header (little-endian): id u32, name (Text), state u32,
// locks u32, offset x/y i32, mask offset x/y i32, blend channels (channel
// set), blend mode u32, opacity float, 8 Blend If bytes, active byte. An
// adjustment layer adds its kind code u32 (adjustment type + 1, 0 for a
// layer without adjustment). An artistic layer adds flags u32, the two
// texture coefficients, background opacity and transition (floats) and the
// two background colours (colour records); a text layer adds the box width
// and height u32, angle float, scale x/y, shear x/y and dpi x/y (doubles)
// and the antialias byte. The child blocks follow in the order mask,
// effects, pixel plane, the artistic payload (paint plane, paint channels
// one and two, texture channel) or the text payload (default font, HTML
// text), child layers, then the block directory.

#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelLayers.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "datastorage/Transfer.h"
#include "document/AdjustLayer.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/LayerCombinerFilter.h"
#include "document/LayerEffect.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/fileformat/ReaderLimits.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QColor>
#include <QImage>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

// ------------------------------------------------------------------ record

const unsigned char NuvelLayerStruct::IdentityBlendIf[8] = { 0, 0, 255, 255, 0, 0, 255, 255 };

bool NuvelLayerStruct::HasBlendIf() const { return std::memcmp(blendIf, IdentityBlendIf, 8) != 0; }

PNuvelLayerStruct::PNuvelLayerStruct() : m_p(std::make_shared<NuvelLayerStruct>()) {}

// ----------------------------------------------------------------- visitor

NuvelLayerVisitor::NuvelLayerVisitor(const ActiveLayers& active) : LayerVisitor(true, false), m_active(active) {}

NuvelLayerVisitor::~NuvelLayerVisitor() = default;

void NuvelLayerVisitor::append(const PNuvelLayerStruct& record)
{
    if (!m_groups.empty())
        m_groups.back()->push_back(record);
}

void NuvelLayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    PNuvelLayerStruct record;
    record->tag = TAG_LAYER_GROUP;
    record->blendMode = LayerCombiner::PassThrough;
    VisitLayer(record, group);
    if (group->Id() == 0) {
        m_root = record;
        m_groups.push_back(&m_root->children);
    } else {
        append(record);
        m_groups.push_back(&record->children);
    }
}

void NuvelLayerVisitor::ExitLayerGroup(const LayerGroup*)
{
    if (!m_groups.empty())
        m_groups.pop_back();
}

void NuvelLayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    PNuvelLayerStruct record;
    record->tag = TAG_RASTER_LAYER;
    VisitLayer(record, layer);
    record->plane = layer->Plane();
    append(record);
}

void NuvelLayerVisitor::VisitAdjustLayer(const AdjustLayer* layer)
{
    PNuvelLayerStruct record;
    record->tag = TAG_ADJUST_LAYER;
    VisitLayer(record, layer);
    record->adjustment = layer->GetAdjustment();
    append(record);
}

void NuvelLayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    PNuvelLayerStruct record;
    record->tag = TAG_ARTISTIC_LAYER;
    VisitLayer(record, layer);
    record->artisticData = layer->DataHolder();
    append(record);
}

void NuvelLayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    PNuvelLayerStruct record;
    record->tag = TAG_TEXT_LAYER;
    VisitLayer(record, layer);
    record->textData = layer->DataHolder();
    append(record);
}

void NuvelLayerVisitor::VisitLayer(PNuvelLayerStruct& record, const Layer* layer)
{
    record->id = layer->Id();
    record->name = layer->Name();
    record->state = static_cast<unsigned>(layer->State());
    record->locks = static_cast<unsigned>(layer->Locks());
    record->offset = layer->Offset();
    record->maskOffset = layer->MaskOffset();
    record->blendChannels = layer->BlendChannels();
    if (const shared_ptr<LayerCombiner>& combiner = layer->Combiner()) {
        record->blendMode = static_cast<unsigned>(combiner->Mode());
        record->opacity = combiner->OpacityCoeff();
    }
    if (const FilterPtr& filter = layer->CombinerFilter()) {
        const LayerCombinerFilter::sParam ranges[2] = { filter->thisLayer, filter->underLayer };
        for (int i = 0; i < 2; ++i) {
            record->blendIf[4 * i + 0] = ranges[i].minLow;
            record->blendIf[4 * i + 1] = ranges[i].minHigh;
            record->blendIf[4 * i + 2] = ranges[i].maxLow;
            record->blendIf[4 * i + 3] = ranges[i].maxHigh;
        }
    }
    record->active = m_active.ExistLayer(layer->Id());
    record->effects = layer->Effects();
    record->mask = layer->Mask();
    // The file holds 8-bit masks (its reader refuses others); a deeper mask,
    // such as one read from a 16-bit PSD file, is stored at 8 bits.
    if (record->mask && record->mask->type() != ChannelType_u8) {
        ChannelPtr narrow(new DataChannel(ISize(record->mask->width(), record->mask->height()), ChannelType_u8));
        narrow.data()->copy(*record->mask, record->mask->rect(), IPoint(0, 0));
        record->mask = narrow;
    }
}

// ------------------------------------------------------------------ writer

long long NuvelFileStruct::WriteLayerCombiner(PNuvelLayerStruct layer)
{
    return WriteLong(layer->blendMode) + WriteFloat(layer->opacity);
}

long long NuvelFileStruct::WriteLayerCombiner(const shared_ptr<LayerCombiner>& combiner)
{
    if (!combiner)
        return WriteLong(LayerCombiner::Normal) + WriteFloat(1.0f);
    return WriteLong(static_cast<unsigned>(combiner->Mode())) + WriteFloat(combiner->OpacityCoeff());
}

long long NuvelFileStruct::WriteLayerCombinerFilter(PNuvelLayerStruct layer)
{
    return WriteBuffer(layer->blendIf, 8);
}

long long NuvelFileStruct::WriteLayerHeader(PNuvelLayerStruct layer)
{
    long long bytes = WriteLong(layer->id);
    bytes += WriteText(layer->name);
    bytes += WriteLong(layer->state);
    bytes += WriteLong(layer->locks);
    bytes += WriteLong(static_cast<unsigned>(layer->offset.x));
    bytes += WriteLong(static_cast<unsigned>(layer->offset.y));
    bytes += WriteLong(static_cast<unsigned>(layer->maskOffset.x));
    bytes += WriteLong(static_cast<unsigned>(layer->maskOffset.y));
    bytes += WriteChannelSet(layer->blendChannels);
    bytes += WriteLayerCombiner(layer);
    bytes += WriteLayerCombinerFilter(layer);
    bytes += PutChar(layer->active ? 1 : 0) ? 1 : 0;
    return bytes;
}

long long NuvelFileStruct::WriteAdjustLayerHeader(PNuvelLayerStruct layer)
{
    long long bytes = WriteLayerHeader(layer);
    // The reader always takes a kind code: a layer without a known
    // adjustment is stored with 0 ("none").
    unsigned code = 0;
    if (layer->adjustment) {
        const int type = layer->adjustment->Type();
        if (type >= 0 && type <= 7)
            code = unsigned(type) + 1;
    }
    return bytes + WriteLong(code);
}

long long NuvelFileStruct::WriteArtisticLayerHeader(PNuvelLayerStruct layer)
{
    long long bytes = WriteLayerHeader(layer);
    const ArtisticLayer::sDataHolder defaults;
    const ArtisticLayer::sDataHolder& data = layer->artisticData ? *layer->artisticData : defaults;
    bytes += WriteLong(data.flags);
    bytes += WriteFloat(data.textureScale);
    bytes += WriteFloat(data.textureRelief);
    bytes += WriteFloat(data.backgroundOpacity);
    bytes += WriteFloat(data.transition);
    bytes += WriteColor(data.color1);
    bytes += WriteColor(data.color2);
    return bytes;
}

long long NuvelFileStruct::WriteTextLayerHeader(PNuvelLayerStruct layer)
{
    long long bytes = WriteLayerHeader(layer);
    if (!layer->textData) {
        // A text layer without text: the holder's defaults.
        bytes += WriteLong(0) + WriteLong(0) + WriteFloat(0.f);
        for (double v : { 1.0, 1.0, 0.0, 0.0, 0.0, 0.0 })
            bytes += WriteDouble(v);
        return bytes + (PutChar(1) ? 1 : 0);
    }
    const TextLayer::sDataHolder& data = *layer->textData;
    // A side below 1 means "no box" however it is given; it is stored as 0.
    bytes += WriteLong(static_cast<unsigned>(std::max(0, data.boxWidth)));
    bytes += WriteLong(static_cast<unsigned>(std::max(0, data.boxHeight)));
    bytes += WriteFloat(data.angle);
    bytes += WriteDouble(data.scaleX);
    bytes += WriteDouble(data.scaleY);
    bytes += WriteDouble(data.shearX);
    bytes += WriteDouble(data.shearY);
    bytes += WriteDouble(data.resolutionX);
    bytes += WriteDouble(data.resolutionY);
    bytes += PutChar(data.antialias ? 1 : 0) ? 1 : 0;
    return bytes;
}

long long NuvelFileStruct::WriteLayer(PNuvelLayerStruct layer)
{
    long long bytes = 0;
    switch (layer->tag) {
    case TAG_ADJUST_LAYER: bytes = WriteAdjustLayerHeader(layer); break;
    case TAG_ARTISTIC_LAYER: bytes = WriteArtisticLayerHeader(layer); break;
    case TAG_TEXT_LAYER: bytes = WriteTextLayerHeader(layer); break;
    default: bytes = WriteLayerHeader(layer); break;
    }
    std::vector<std::pair<unsigned, long long>> entries;
    auto add = [&](unsigned tag, long long length) {
        if (length != 0)
            entries.emplace_back(tag, length);
        bytes += length;
    };
    if (layer->mask)
        add(TAG_MASK, WriteDataChannel(*layer->mask));
    if (!layer->effects.empty())
        add(TAG_LAYER_EFFECTS, WriteLayerEffects(layer->effects));
    if (layer->plane)
        add(TAG_RASTER_PLANE, WritePixelPlane(*layer->plane));
    if (layer->tag == TAG_ARTISTIC_LAYER && layer->artisticData) {
        // Empty paint (the holder drops it when the paint area is empty) is
        // left out; the reader takes a layer without any paint block as one
        // without paint.
        const ArtisticLayer::sDataHolder& data = *layer->artisticData;
        const auto planeSet = [](const PlanePtr& p) { return p && p->width() > 0 && p->height() > 0; };
        const auto channelSet = [](const DataChannel* c) { return c && c->width() > 0 && c->height() > 0; };
        if (planeSet(data.paintPlane))
            add(TAG_ARTISTIC_PLANE, WritePixelPlane(*data.paintPlane));
        if (channelSet(data.paintHeight.get()))
            add(TAG_ARTISTIC_CHANNEL1, WriteDataChannel(*data.paintHeight));
        if (channelSet(data.paintAux.get()))
            add(TAG_ARTISTIC_CHANNEL2, WriteDataChannel(*data.paintAux));
        if (channelSet(data.texture.get()))
            add(TAG_ARTISTIC_CHANNEL3, WriteDataChannel(*data.texture));
    }
    if (layer->tag == TAG_TEXT_LAYER && layer->textData && layer->textData->text) {
        const QTextDocument& text = *layer->textData->text;
        add(TAG_FONT, WriteFont(text.defaultFont()));
        add(TAG_TEXT, WriteTextBlock(text.toHtml()));
    }
    for (const PNuvelLayerStruct& child : layer->children)
        add(child->tag, WriteLayer(child));
    return bytes + WriteTagsTable(entries);
}

// ------------------------------------------------------------------ reader

namespace {

// Opens and closes one nested progress scope of a layer.
class LayerProgressScope {
public:
    explicit LayerProgressScope(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->startIsolation();
    }
    ~LayerProgressScope()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    LayerProgressScope(const LayerProgressScope&) = delete;
    LayerProgressScope& operator=(const LayerProgressScope&) = delete;

private:
    ProgressData* m_progress;
};

void weighLayerStep(ProgressData* progress, double weight)
{
    if (progress)
        progress->setComplexity(weight);
}

const BlockFileStruct::TableElement* firstOfTag(const BlockFileStruct::Table& table, unsigned tag)
{
    for (const BlockFileStruct::TableElement& e : table)
        if (e.tag == tag)
            return &e;
    return nullptr;
}

// The blend modes' ids lie in 1 to 43, in decades by family; any other id
// is passed on as it is.
bool knownBlendMode(unsigned mode)
{
    switch (mode) {
    case LayerCombiner::PassThrough:
    case LayerCombiner::Normal:
    case LayerCombiner::Dissolve:
    case LayerCombiner::Darken:
    case LayerCombiner::Multiply:
    case LayerCombiner::ColorBurn:
    case LayerCombiner::Lighten:
    case LayerCombiner::Screen:
    case LayerCombiner::ColorDodge:
    case LayerCombiner::LinearDodge:
    case LayerCombiner::Overlay:
    case LayerCombiner::SoftLight:
    case LayerCombiner::HardLight:
    case LayerCombiner::Difference:
    case LayerCombiner::Exclusion:
    case LayerCombiner::Subtract:
    case LayerCombiner::Divide: return true;
    default: return false;
    }
}

// A blend mode id that names no mode is kept (a later save stores it
// again) and blends as Normal: the load says so.
void warnOfUnknownMode(TilesDump& dump, const PNuvelLayerStruct& header)
{
    if (!knownBlendMode(header->blendMode))
        dump.Warn(QCoreApplication::translate("FileFormat", "Layer \"%1\": blend mode %2 is unknown; the layer "
                                                            "blends as Normal.")
                      .arg(header->name)
                      .arg(header->blendMode));
}

int readOffset(unsigned stored)
{
    const int v = static_cast<int>(stored);
    if (v < -BlockFileStruct::MaxOffset || v > BlockFileStruct::MaxOffset)
        throw NuvelDamagedFile();
    return v;
}

// Inserts a layer read from the file under parentId; the layer then belongs
// to the document (the tree holds the only reference, so it gets its id in
// place).
template <class Kind>
unsigned insertLayer(DocumentData& document, shared_ptr<Kind>& layer, unsigned parentId, bool active,
    ActiveLayers& activeLayers, unsigned* nextId)
{
    if (nextId)
        layer->SetId((*nextId)++);
    shared_ptr<Layer> added(layer);
    layer.reset();
    const unsigned id = document.internalAddLayer(added, parentId, 0, 0);
    if (id == 0)
        throw NuvelDamagedFile();
    if (active)
        activeLayers.layers.push_back(id);
    return id;
}

} // namespace

void TilesDump::Warn(const QString& text) { m_budget->warnings.append(text); }

void TilesDump::ChargeLayer()
{
    if (m_budget->layers >= BlockFileStruct::MaxLayers)
        throw NuvelDamagedFile();
    ++m_budget->layers;
}

PNuvelLayerStruct BlockFileStruct::ReadLayerHeader()
{
    PNuvelLayerStruct header;
    header->id = ReadLong();
    header->name = ReadText();
    header->state = ReadLong();
    header->locks = ReadLong();
    // Each field as the layer takes it: state and lock words as stored
    // (bits no flag names are ignored by the layer), offsets within the
    // document's reach, blend channels of the channel ids 0 to 24 (higher
    // bits name no channel and are ignored), any blend mode (one that names
    // no mode blends as Normal and the load says so), an opacity held to 0
    // to 1 by the combiner (a value that is no number is refused), a flag
    // byte set when not 0.
    header->offset.x = readOffset(ReadLong());
    header->offset.y = readOffset(ReadLong());
    header->maskOffset.x = readOffset(ReadLong());
    header->maskOffset.y = readOffset(ReadLong());
    const unsigned channels = ReadLong();
    header->blendChannels.clear();
    for (int i = 0; i < kChannelCount; ++i)
        if (channels & (1u << i))
            header->blendChannels.add(Channel(i));
    header->blendMode = ReadLong();
    header->opacity = ReadFloat();
    if (!std::isfinite(header->opacity))
        throw NuvelDamagedFile();
    for (unsigned char& b : header->blendIf)
        b = GetChar();
    header->active = GetChar() != 0;
    return header;
}

PNuvelLayerStruct BlockFileStruct::ReadAdjustLayerHeader()
{
    PNuvelLayerStruct header = ReadLayerHeader();
    header->tag = TAG_ADJUST_LAYER;
    // The kinds that exist as a class (those the writer stores: kind + 1)
    // read back as themselves; other kinds read as a layer without
    // adjustment.
    header->adjustmentCode = ReadLong();
    switch (header->adjustmentCode) {
    case Adjustment::Invert + 1: header->adjustment = shared_ptr<Adjustment>(new Adjustment_Invert()); break;
    case Adjustment::Threshold + 1: header->adjustment = shared_ptr<Adjustment>(new Adjustment_Threshold()); break;
    default: break;
    }
    return header;
}

void BlockFileStruct::ApplyLayerHeader(Layer* layer, const PNuvelLayerStruct& header)
{
    layer->SetName(header->name);
    layer->SetState(LayerState(header->state));
    layer->SetLayerLocks(LayerLocks(header->locks));
    layer->SetOffset(header->offset);
    layer->SetMaskOffset(header->maskOffset);
    layer->SetBlendChannels(header->blendChannels);
    shared_ptr<LayerCombiner> combiner(new LayerCombiner());
    combiner->SetMode(LayerCombiner::eMode(static_cast<int32_t>(header->blendMode)));
    combiner->SetOpacityCoeff(header->opacity);
    layer->SetCombiner(combiner);
    if (header->HasBlendIf()) {
        FilterPtr filter(new LayerCombinerFilter());
        LayerCombinerFilter::sParam* ranges[2] = { &filter.data()->thisLayer, &filter.data()->underLayer };
        for (int i = 0; i < 2; ++i) {
            ranges[i]->minLow = header->blendIf[4 * i + 0];
            ranges[i]->minHigh = header->blendIf[4 * i + 1];
            ranges[i]->maxLow = header->blendIf[4 * i + 2];
            ranges[i]->maxHigh = header->blendIf[4 * i + 3];
        }
        layer->SetCombinerFilter(filter);
    }
}

bool BlockFileStruct::readMask(TilesDump& dump, const Table& table, unsigned long long base, bool oldEncoding,
    Layer& layer)
{
    const TableElement* entry = firstOfTag(table, TAG_MASK);
    bool old = false;
    if (!entry && oldEncoding) {
        entry = firstOfTag(table, TAG_MASK_OLD);
        old = entry != nullptr;
    }
    if (!entry)
        return false;
    ChannelPtr mask(new DataChannel());
    std::unique_ptr<BlockFileStruct> child = OpenChild(*entry, base);
    if (old)
        child->ReadDataChannelOld(dump, *mask.data(), nullptr);
    else
        child->ReadDataChannel(dump, *mask.data(), nullptr);
    // Masks are 8-bit everywhere they are used.
    if (mask->type() != ChannelType_u8)
        throw NuvelDamagedFile();
    layer.SetMask(mask);
    QImage thumbnail;
    if (ThumbnailToQImage(thumbnail, mask.get(), QColor(Qt::white), 256))
        layer.UpdateThumbnail(thumbnail, true, QString());
    return true;
}

void BlockFileStruct::readEffectsOf(TilesDump& dump, const Table& table, unsigned long long base, Layer& layer)
{
    const TableElement* entry = firstOfTag(table, TAG_LAYER_EFFECTS);
    if (!entry)
        return;
    std::vector<shared_ptr<LayerEffect>> effects;
    OpenChild(*entry, base)->ReadLayerEffects(effects);
    for (const shared_ptr<LayerEffect>& effect : effects) {
        // As a layer's: an effect's blend mode that names no mode is kept
        // and blends as Normal.
        const shared_ptr<LayerCombiner> combiner = effect->ResultCombiner();
        if (combiner && !knownBlendMode(unsigned(combiner->Mode())))
            dump.Warn(QCoreApplication::translate("FileFormat", "Layer \"%1\": an effect's blend mode %2 is unknown; "
                                                                "the effect blends as Normal.")
                          .arg(layer.Name())
                          .arg(unsigned(combiner->Mode())));
        layer.AddEffect(effect, -1);
    }
}

void BlockFileStruct::ReadLayerGroup(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    ProgressData* progress)
{
    // Into a document without layers the smallest free id is always the
    // next one in reading order; counting keeps a load linear in its layers.
    unsigned next = 1;
    const bool fresh = document.Root() && document.Root()->Children().empty();
    readLayerGroup(dump, document, active, parentId, progress, 0, fresh ? &next : nullptr);
}

void BlockFileStruct::ReadRasterLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    ProgressData* progress)
{
    readRasterLayer(dump, document, active, parentId, progress, nullptr);
}

void BlockFileStruct::ReadAdjustLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    ProgressData*)
{
    readAdjustLayer(dump, document, active, parentId, nullptr);
}

void BlockFileStruct::readLayerGroup(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    ProgressData* progress, int depth, unsigned* nextId)
{
    if (depth > MaxLayerDepth)
        throw NuvelDamagedFile();
    const Table table = ReadTable();
    Seek(0);
    PNuvelLayerStruct header = ReadLayerHeader();
    header->tag = TAG_LAYER_GROUP;
    // The root group is stored with id 0 and only it: a damaged id would
    // make a group of the root or spill a group's layers into its parent.
    if ((depth == 0) != (header->id == 0))
        throw NuvelDamagedFile();
    const unsigned long long base = Position();
    size_t n = table.size();
    unsigned groupId = 0;
    if (header->id == 0 && parentId == 0) {
        // The document's root group: of its header only the blend channels
        // are its own (its name, blending, mask and effects are the
        // writer's defaults).
        document.rwRoot().ExclusiveData();
        document.rwRoot()->SetBlendChannels(header->blendChannels);
    }
    if (header->id != 0) {
        dump.ChargeLayer();
        warnOfUnknownMode(dump, header);
        shared_ptr<LayerGroup> group(new LayerGroup());
        ApplyLayerHeader(group.get(), header);
        if (readMask(dump, table, base, true, *group))
            --n;
        readEffectsOf(dump, table, base, *group);
        groupId = insertLayer(document, group, parentId, header->active, active, nextId);
    }
    LayerProgressScope scope(progress);
    for (const TableElement& entry : table) {
        if (entry.tag != TAG_LAYER_GROUP && entry.tag != TAG_RASTER_LAYER && entry.tag != TAG_ADJUST_LAYER &&
            entry.tag != TAG_ARTISTIC_LAYER && entry.tag != TAG_TEXT_LAYER)
            continue;
        weighLayerStep(progress, n ? 1.0 / double(n) : 1.0);
        std::unique_ptr<BlockFileStruct> child = OpenChild(entry, base);
        if (entry.tag == TAG_LAYER_GROUP)
            child->readLayerGroup(dump, document, active, groupId, progress, depth + 1, nextId);
        else if (entry.tag == TAG_RASTER_LAYER)
            child->readRasterLayer(dump, document, active, groupId, progress, nextId);
        else if (entry.tag == TAG_ARTISTIC_LAYER)
            child->readArtisticLayer(dump, document, active, groupId, progress, nextId);
        else if (entry.tag == TAG_TEXT_LAYER)
            child->readTextLayer(dump, document, active, groupId, nextId);
        else
            child->readAdjustLayer(dump, document, active, groupId, nextId);
    }
}

void BlockFileStruct::readRasterLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    ProgressData* progress, unsigned* nextId)
{
    dump.ChargeLayer();
    const Table table = ReadTable();
    Seek(0);
    PNuvelLayerStruct header = ReadLayerHeader();
    header->tag = TAG_RASTER_LAYER;
    warnOfUnknownMode(dump, header);
    shared_ptr<RasterLayer> layer(new RasterLayer());
    ApplyLayerHeader(layer.get(), header);
    const unsigned long long base = Position();
    LayerProgressScope scope(progress);
    const double w = table.size() > 1 ? 0.2 : 0.0;

    // A layer without pixels (an empty layer, or one that stands for
    // something kept elsewhere) is written without a plane block: it reads
    // back as such. The directory's checksum guards the block's tag.
    const TableElement* planeEntry = firstOfTag(table, TAG_RASTER_PLANE);
    weighLayerStep(progress, 1.0 - w);
    if (planeEntry) {
        PlanePtr plane(new PixelPlane());
        OpenChild(*planeEntry, base)->ReadPixelPlane(dump, *plane.data(), progress);
        // A layer's pixels are of the document's channels and sample type.
        const ChannelSet channels = plane->channelSet(cfAll);
        for (Channel c : channels)
            if (!document.ChannelSet().has(c) || plane->channelType(c) != document.ChannelType())
                throw NuvelDamagedFile();
        layer->SetPlane(plane);
    }

    if (layer->Plane()) {
        // The layer's pixels at their place in a document-sized plane.
        const PixelPlane& pixels = *layer->Plane();
        const ISize size = document.Size().width > 0 && document.Size().height > 0 ? document.Size() : pixels.size();
        const IPoint at = document.Size().width > 0 && document.Size().height > 0 ? header->offset : IPoint(0, 0);
        const ChannelSet channels = pixels.channelSet(cfAll);
        Channel first = chNone;
        for (Channel c : channels) {
            first = c;
            break;
        }
        PixelPlane placed(channels, pixels.channelType(first), size, PixelPlane::ProfilePtr());
        copy(placed, pixels, channels, IRect(pixels.size()), at);
        placed.setProfile(pixels.profile());
        QImage thumbnail;
        if (ThumbnailToQImage(thumbnail, placed, 256))
            layer->UpdateThumbnail(thumbnail, false, QString());
    }

    weighLayerStep(progress, w);
    readMask(dump, table, base, true, *layer);
    readEffectsOf(dump, table, base, *layer);
    insertLayer(document, layer, parentId, header->active, active, nextId);
}

void BlockFileStruct::readAdjustLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    unsigned* nextId)
{
    dump.ChargeLayer();
    const Table table = ReadTable();
    Seek(0);
    PNuvelLayerStruct header = ReadAdjustLayerHeader();
    warnOfUnknownMode(dump, header);
    const unsigned long long base = Position();
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    ApplyLayerHeader(layer.get(), header);
    layer->SetAdjustment(header->adjustment);
    // A kind that is stored (code 0 is "none") but not made here, or that
    // exists nowhere, leaves the layer without its adjustment: the load
    // says so.
    if (header->adjustmentCode != 0 && !header->adjustment)
        dump.Warn(QCoreApplication::translate("FileFormat",
                                              "Layer \"%1\": its adjustment (kind %2) cannot be read; the layer "
                                              "was loaded without it.")
                      .arg(header->name)
                      .arg(header->adjustmentCode));
    readMask(dump, table, base, false, *layer);
    // Its effects, which the writer stores for every kind of layer (they
    // were dropped on reading, and lost with the next save).
    readEffectsOf(dump, table, base, *layer);
    insertLayer(document, layer, parentId, header->active, active, nextId);
}

// ------------------------------------------------- artistic and text layers

namespace {

// The largest text resolution a file may give.
constexpr double kMaxTextDpi = 100000.0;
// The largest paint height (in either direction) a file may give.
constexpr float kMaxPaintHeight = 1e6f;

float finiteFloat(BlockFileStruct& file)
{
    const float v = file.ReadFloat();
    if (!std::isfinite(v))
        throw NuvelDamagedFile();
    return v;
}

double finiteDouble(BlockFileStruct& file)
{
    const double v = file.ReadDouble();
    if (!std::isfinite(v))
        throw NuvelDamagedFile();
    return v;
}

bool hasSize(const DataChannel& c) { return c.width() > 0 && c.height() > 0; }

// The renderer holds whole rows of the raster as floats: a raster of size
// within the allocation limit.
void checkArtisticRaster(const ISize& size)
{
    ReaderLimits::current().checkAllocation(
        mulSaturated(mulSaturated(unsigned(size.width), unsigned(size.height)), 4u), "artistic layer raster");
}

} // namespace

PNuvelLayerStruct BlockFileStruct::ReadArtisticLayerHeader()
{
    PNuvelLayerStruct header = ReadLayerHeader();
    header->tag = TAG_ARTISTIC_LAYER;
    header->artisticData = ArtisticLayer::HolderPtr(new ArtisticLayer::sDataHolder());
    ArtisticLayer::sDataHolder& data = *header->artisticData.data();
    data.flags = ReadLong();
    // As stored: bits other than texture and background name nothing and
    // are ignored.
    data.textureScale = finiteFloat(*this);
    data.textureRelief = finiteFloat(*this);
    data.backgroundOpacity = finiteFloat(*this);
    data.transition = finiteFloat(*this);
    // The renderer divides by positive coefficients.
    for (float v : { data.textureScale, data.textureRelief })
        if (v > 0.f && v < 1e-6f)
            throw NuvelDamagedFile();
    // The renderer mixes with these as fractions.
    if (data.backgroundOpacity < 0.f || data.backgroundOpacity > 1.f || data.transition < -1.f ||
        data.transition > 1.f)
        throw NuvelDamagedFile();
    ReadColor(data.color1);
    ReadColor(data.color2);
    return header;
}

// The text layer's own limit is the readers' pixel limit.
static_assert(TextLayer::MaxRasterPixels == ReaderLimits{}.maxPixels, "one limit for the text raster");

void BlockFileStruct::CheckTextRaster(const TextLayer::sDataHolder& data)
{
    // The raster is drawn from the text, not read: no side is bounded on
    // its own (a side beyond MaxSide within the pixels is what the writer
    // stores of a steep shear).
    const unsigned long long pixels = data.FirstRasterPixels();
    if (pixels > TextLayer::MaxRasterPixels)
        throw FileFormatError::limitExceeded("text layer raster", pixels, TextLayer::MaxRasterPixels);
}

PNuvelLayerStruct BlockFileStruct::ReadTextLayerHeader()
{
    PNuvelLayerStruct header = ReadLayerHeader();
    header->tag = TAG_TEXT_LAYER;
    header->textData = TextLayer::HolderPtr(new TextLayer::sDataHolder());
    TextLayer::sDataHolder& data = *header->textData.data();
    const unsigned width = ReadLong();
    const unsigned height = ReadLong();
    // The layer's raster is as large as a fixed box.
    if (width > unsigned(TextLayer::MaxTextSide) || height > unsigned(TextLayer::MaxTextSide))
        throw NuvelDamagedFile();
    data.boxWidth = int(width);
    data.boxHeight = int(height);
    data.angle = finiteFloat(*this);
    data.scaleX = finiteDouble(*this);
    data.scaleY = finiteDouble(*this);
    data.shearX = finiteDouble(*this);
    data.shearY = finiteDouble(*this);
    if (std::abs(data.scaleX) < 1e-6 || std::abs(data.scaleY) < 1e-6)
        throw NuvelDamagedFile();
    const double dpiX = finiteDouble(*this);
    const double dpiY = finiteDouble(*this);
    if (dpiX < 0 || dpiY < 0 || dpiX > kMaxTextDpi || dpiY > kMaxTextDpi)
        throw NuvelDamagedFile();
    data.SetDPI(::Nuvel::Detail::PointT<double>(dpiX, dpiY));
    // The writer stores the flag as 0 or 1; any byte but 0 is set.
    data.antialias = GetChar() != 0;
    return header;
}

void BlockFileStruct::ReadArtisticLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active,
    unsigned parentId, ProgressData* progress)
{
    readArtisticLayer(dump, document, active, parentId, progress, nullptr);
}

void BlockFileStruct::ReadTextLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    ProgressData*)
{
    readTextLayer(dump, document, active, parentId, nullptr);
}

void BlockFileStruct::readArtisticLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active,
    unsigned parentId, ProgressData* progress, unsigned* nextId)
{
    dump.ChargeLayer();
    const Table table = ReadTable();
    Seek(0);
    PNuvelLayerStruct header = ReadArtisticLayerHeader();
    warnOfUnknownMode(dump, header);
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer());
    ApplyLayerHeader(layer.get(), header);
    ArtisticLayer::HolderPtr holder = header->artisticData;
    holder.exclusiveData();
    ArtisticLayer::sDataHolder& data = *holder.data();
    const unsigned long long base = Position();
    LayerProgressScope scope(progress);
    const double step = table.empty() ? 1.0 : 1.0 / double(table.size());

    // A paint channel in the current encoding, else in the first one.
    const auto readChannel = [&](unsigned tag, unsigned oldTag) {
        ChannelPtr channel;
        const TableElement* entry = firstOfTag(table, tag);
        const TableElement* old = entry ? nullptr : firstOfTag(table, oldTag);
        if (!entry && !old)
            return channel;
        channel = ChannelPtr(new DataChannel());
        weighLayerStep(progress, step);
        if (entry)
            OpenChild(*entry, base)->ReadDataChannel(dump, *channel.data(), progress);
        else
            OpenChild(*old, base)->ReadDataChannelOld(dump, *channel.data(), progress);
        return channel;
    };

    const TableElement* planeEntry = firstOfTag(table, TAG_ARTISTIC_PLANE);
    PlanePtr paint;
    if (planeEntry) {
        paint = PlanePtr(new PixelPlane());
        weighLayerStep(progress, step);
        OpenChild(*planeEntry, base)->ReadPixelPlane(dump, *paint.data(), progress);
    }
    const ChannelPtr height = readChannel(TAG_ARTISTIC_CHANNEL1, TAG_ARTISTIC_CHANNEL1_OLD);
    const ChannelPtr aux = readChannel(TAG_ARTISTIC_CHANNEL2, TAG_ARTISTIC_CHANNEL2_OLD);
    const ChannelPtr texture = readChannel(TAG_ARTISTIC_CHANNEL3, TAG_ARTISTIC_CHANNEL3_OLD);
    // Paint comes as the plane with both channels, or not at all (our
    // writer leaves empty paint out).
    if (paint || height || aux) {
        if (!paint || !height || !aux)
            throw NuvelDamagedFile();
        // The renderer reads the paint colours as bytes and the channels at
        // the plane's points.
        const ISize size = paint->size();
        if (size.width < 1 || size.height < 1 || height->size() != size || aux->size() != size)
            throw NuvelDamagedFile();
        for (Channel c : paint->channelSet(cfAll))
            if (paint->channelReadOnly(c)->type() != ChannelType_u8)
                throw NuvelDamagedFile();
        // The raster is rendered at the paint's size: a paint beyond the
        // allocation limit is refused before anything of its size is made.
        checkArtisticRaster(size);
        // The relief is lit from the height differences: heights are finite
        // and small enough for their squares to stay finite. Scanned a row
        // at a time.
        if (height->type() == ChannelType_float) {
            std::vector<float> heights(size_t(size.width));
            for (int y = 0; y < size.height; ++y) {
                getData(*height, IRect(0, y, size.width, y + 1), heights.data(), unsigned(size.width) * 4u);
                for (float v : heights)
                    if (!(std::abs(v) <= kMaxPaintHeight))
                        throw NuvelDamagedFile();
            }
        }
        data.paintPlane = paint;
        data.paintHeight = height;
        data.paintAux = aux;
    }
    if (texture && hasSize(*texture))
        data.texture = SmartPtr<DataChannel>(new DataChannel(*texture));

    weighLayerStep(progress, step);
    readMask(dump, table, base, true, *layer);
    readEffectsOf(dump, table, base, *layer);

    // The raster is rendered from the paint, at the paint's size (the
    // document's without paint).
    const ISize rasterSize = paint ? paint->size() : document.Size();
    if (rasterSize.width > 0 && rasterSize.height > 0) {
        checkArtisticRaster(rasterSize);
        data.raster = PixelPlane(document.ChannelSet(), document.ChannelType(), rasterSize, document.Profile());
        data.UpdateRasterPlane(IRect(0, 0, rasterSize.width, rasterSize.height));
    } else {
        data.raster = PixelPlane(document.ChannelSet(), document.ChannelType(), ISize(0, 0), document.Profile());
    }
    layer->SetDataHolder(holder);
    insertLayer(document, layer, parentId, header->active, active, nextId);
}

void BlockFileStruct::readTextLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    unsigned* nextId)
{
    dump.ChargeLayer();
    const Table table = ReadTable();
    Seek(0);
    PNuvelLayerStruct header = ReadTextLayerHeader();
    warnOfUnknownMode(dump, header);
    shared_ptr<TextLayer> layer(new TextLayer());
    ApplyLayerHeader(layer.get(), header);
    TextLayer::HolderPtr holder = header->textData;
    holder.exclusiveData();
    TextLayer::sDataHolder& data = *holder.data();
    QTextDocument& text = *data.text;
    text.setUndoRedoEnabled(false);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    text.setDefaultTextOption(option);
    text.setIndentWidth(40.0);
    text.setDocumentMargin(0);
    if (data.boxWidth > 0 && data.boxHeight > 0)
        text.setTextWidth(data.boxWidth);

    const unsigned long long base = Position();
    if (const TableElement* entry = firstOfTag(table, TAG_FONT)) {
        // The record holds no hinting: the text keeps the holder's, so that
        // it draws the same pixels as before it was saved.
        const std::unique_ptr<BlockFileStruct> record = OpenChild(*entry, base);
        QFont font = record->ReadFont();
        // The record holds its fields and nothing more.
        if (record->Position() != record->Size())
            throw NuvelDamagedFile();
        font.setHintingPreference(text.defaultFont().hintingPreference());
        text.setDefaultFont(font);
    }
    if (const TableElement* html = firstOfTag(table, TAG_TEXT)) {
        // A text block that does not decode whole is damage (it loaded as
        // an empty text); so is one that holds more than its length says
        // (encoded units behind a length of 0 loaded as an empty text, a
        // short length as the start of the text).
        const std::unique_ptr<BlockFileStruct> block = OpenChild(*html, base);
        const QString stored = block->ReadTextBlock();
        if (stored.isNull() || block->Position() != block->Size())
            throw NuvelDamagedFile();
        text.setHtml(stored);
    }
    // The runs draw with the holder's anti-aliasing, on or off (the stored
    // text holds no strategy, and Qt's default draws anti-aliased).
    data.UpdateAntialias();
    readMask(dump, table, base, true, *layer);
    readEffectsOf(dump, table, base, *layer);
    text.setUndoRedoEnabled(true);

    // The raster covers the laid-out text under the layer's scale, shear and
    // rotation: it must stay within the offsets, and the raster the drawing
    // allocates (its sides rounded up to whole tiles) within the side and
    // the pixels a file may give. The layout does not depend on the shape:
    // what a damaged scale costs is the raster, refused here before it is
    // allocated and drawn.
    const ISize laid = data.BoundsSize();
    if (laid.width > 0 && laid.height > 0) {
        const ::Nuvel::Detail::RectT<double> bounds =
            data.GetXForm(IPoint(0, 0)).ContentsToImage(::Nuvel::Detail::RectT<double>(0, 0, laid.width, laid.height));
        for (double v : { bounds.left, bounds.top, bounds.right, bounds.bottom })
            if (!std::isfinite(v) || std::abs(v) > double(MaxOffset))
                throw NuvelDamagedFile();
    }
    CheckTextRaster(data);
    data.raster = PixelPlane(document.ChannelSet(), document.ChannelType(), ISize(0, 0), document.Profile());
    data.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), document.Size(),
        QAbstractTextDocumentLayout::PaintContext());
    layer->SetDataHolder(holder);
    insertLayer(document, layer, parentId, header->active, active, nextId);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
