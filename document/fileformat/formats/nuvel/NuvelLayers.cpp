// Layer records, the record-building visitor, the layer block writer and
// the readers that rebuild a document's layer tree (groups, raster and
// adjustment layers with their masks, blend settings and effects).
//
// Common layer header (little-endian): id u32, name (Text), state u32,
// locks u32, offset x/y i32, mask offset x/y i32, blend channels (channel
// set), blend mode u32, opacity float, 8 Blend If bytes, active byte. An
// adjustment layer adds its kind code u32 (adjustment type + 1, 0 for a
// layer without adjustment). The child blocks follow in the order mask,
// effects, pixel plane, child layers, then the block directory.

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
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"

#include <QColor>
#include <QImage>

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

long long NuvelFileStruct::WriteLayer(PNuvelLayerStruct layer)
{
    long long bytes = layer->tag == TAG_ADJUST_LAYER ? WriteAdjustLayerHeader(layer) : WriteLayerHeader(layer);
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
    header->offset.x = readOffset(ReadLong());
    header->offset.y = readOffset(ReadLong());
    header->maskOffset.x = readOffset(ReadLong());
    header->maskOffset.y = readOffset(ReadLong());
    ReadChannelSet(header->blendChannels);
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
    // Only the invert adjustment exists as a class; other kinds read as a
    // layer without adjustment.
    if (ReadLong() == 6)
        header->adjustment = shared_ptr<Adjustment>(new Adjustment_Invert());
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

void BlockFileStruct::readEffectsOf(const Table& table, unsigned long long base, Layer& layer)
{
    const TableElement* entry = firstOfTag(table, TAG_LAYER_EFFECTS);
    if (!entry)
        return;
    std::vector<shared_ptr<LayerEffect>> effects;
    OpenChild(*entry, base)->ReadLayerEffects(effects);
    for (const shared_ptr<LayerEffect>& effect : effects)
        layer.AddEffect(effect, -1);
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
    const unsigned long long base = Position();
    size_t n = table.size();
    unsigned groupId = 0;
    if (header->id != 0) {
        dump.ChargeLayer();
        shared_ptr<LayerGroup> group(new LayerGroup());
        ApplyLayerHeader(group.get(), header);
        if (readMask(dump, table, base, true, *group))
            --n;
        readEffectsOf(table, base, *group);
        groupId = insertLayer(document, group, parentId, header->active, active, nextId);
    }
    LayerProgressScope scope(progress);
    for (const TableElement& entry : table) {
        if (entry.tag != TAG_LAYER_GROUP && entry.tag != TAG_RASTER_LAYER && entry.tag != TAG_ADJUST_LAYER)
            continue;
        weighLayerStep(progress, n ? 1.0 / double(n) : 1.0);
        std::unique_ptr<BlockFileStruct> child = OpenChild(entry, base);
        if (entry.tag == TAG_LAYER_GROUP)
            child->readLayerGroup(dump, document, active, groupId, progress, depth + 1, nextId);
        else if (entry.tag == TAG_RASTER_LAYER)
            child->readRasterLayer(dump, document, active, groupId, progress, nextId);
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
    shared_ptr<RasterLayer> layer(new RasterLayer());
    ApplyLayerHeader(layer.get(), header);
    const unsigned long long base = Position();
    LayerProgressScope scope(progress);
    const double w = table.size() > 1 ? 0.2 : 0.0;

    const TableElement* planeEntry = firstOfTag(table, TAG_RASTER_PLANE);
    if (!planeEntry)
        throw NuvelDamagedFile();
    PlanePtr plane(new PixelPlane());
    weighLayerStep(progress, 1.0 - w);
    OpenChild(*planeEntry, base)->ReadPixelPlane(dump, *plane.data(), progress);
    layer->SetPlane(plane);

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
    readEffectsOf(table, base, *layer);
    insertLayer(document, layer, parentId, header->active, active, nextId);
}

void BlockFileStruct::readAdjustLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
    unsigned* nextId)
{
    dump.ChargeLayer();
    const Table table = ReadTable();
    Seek(0);
    PNuvelLayerStruct header = ReadAdjustLayerHeader();
    const unsigned long long base = Position();
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    ApplyLayerHeader(layer.get(), header);
    layer->SetAdjustment(header->adjustment);
    readMask(dump, table, base, false, *layer);
    insertLayer(document, layer, parentId, header->active, active, nextId);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
