#pragma once
// The part of the document model that the file framework works with: a
// document state (channels, sample type, size, profile, metadata and a tree
// of layers), its layers and their visitor, and the list of snapshots a
// document is loaded into or saved from.
//
// Only what loading one plane as a document and counting layers at save time
// need is here; the document model library takes these over when it lands.
// One thread at a time per document.

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/RefCounted.h"
#include "datastorage/Size.h"
#include "document/fileformat/MetaData.h"

#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {

class Layer;
class LayerGroup;

// How a layer is combined with what lies below it.
struct LayerCombiner {
    int blendMode = 0; // normal
    double opacity = 1.0;
};

// Walks a layer tree. A derived visitor sets the three flags; the visits of
// the layer kinds default to UnhandledVisit.
class LayerVisitor {
public:
    virtual ~LayerVisitor() = default;
    virtual void EnterLayerGroup(const LayerGroup* group);
    virtual void ExitLayerGroup(const LayerGroup* group);
    virtual void VisitLayerGroup(const LayerGroup* group);
    virtual void VisitAdjustLayer(const Layer* layer) { UnhandledVisit(layer); }
    virtual void VisitRasterLayer(const Layer* layer) { UnhandledVisit(layer); }
    virtual void VisitArtisticLayer(const Layer* layer) { UnhandledVisit(layer); }
    virtual void VisitVectorLayer(const Layer* layer) { UnhandledVisit(layer); }
    virtual void VisitTextLayer(const Layer* layer) { UnhandledVisit(layer); }
    virtual void UnhandledVisit(const Layer*) {}

    bool stop = false;
    bool visitGroupsOnEntry = false;
    bool forwardOrder = false;
};

class Layer {
public:
    virtual ~Layer() = default;
    virtual void Accept(LayerVisitor* visitor) const = 0;

    unsigned Id() const { return m_id; }
    void SetId(unsigned id) { m_id = id; }
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const SharedPtr<DataStorage::DataChannel>& Mask() const { return m_mask; }
    void SetMask(const SharedPtr<DataStorage::DataChannel>& mask) { m_mask = mask; }
    const DataStorage::ChannelSet& BlendChannels() const { return m_blendChannels; }
    virtual void SetBlendChannels(DataStorage::ChannelSet channels) { m_blendChannels = channels; }
    const std::shared_ptr<LayerCombiner>& Combiner() const { return m_combiner; }
    virtual void SetCombiner(std::shared_ptr<LayerCombiner> combiner) { m_combiner = std::move(combiner); }
    // Stores the layer's (or its mask's) thumbnail; an empty tag gets a fresh one.
    void UpdateThumbnail(const QImage& image, bool mask, const QString& tag) const;
    const QImage& Thumbnail(bool mask) const { return mask ? m_maskThumbnail : m_thumbnail; }

private:
    unsigned m_id = 0;
    QString m_name;
    SharedPtr<DataStorage::DataChannel> m_mask;
    DataStorage::ChannelSet m_blendChannels;
    std::shared_ptr<LayerCombiner> m_combiner;
    mutable QImage m_thumbnail;
    mutable QImage m_maskThumbnail;
    mutable QString m_thumbnailTag;
};

class RasterLayer : public Layer {
public:
    void Accept(LayerVisitor* visitor) const override { visitor->VisitRasterLayer(this); }
    const SharedPtr<DataStorage::PixelPlane>& Plane() const { return m_plane; }
    void SetPlane(const SharedPtr<DataStorage::PixelPlane>& plane) { m_plane = plane; }

private:
    SharedPtr<DataStorage::PixelPlane> m_plane;
};

class ArtisticLayer : public Layer {
public:
    void Accept(LayerVisitor* visitor) const override { visitor->VisitArtisticLayer(this); }
};

class LayerGroup : public Layer {
public:
    // Unless stopped: enter, each child while not stopped (first to last in
    // forward order, else last to first), exit.
    void Accept(LayerVisitor* visitor) const override;
    const std::vector<std::shared_ptr<Layer>>& Children() const { return m_children; }
    void Insert(unsigned position, const std::shared_ptr<Layer>& layer);

private:
    std::vector<std::shared_ptr<Layer>> m_children;
};

enum eInsertMode { imDefault = 0 };
enum eThumbnailType { ttImage = 0 };

class DocumentData {
public:
    DocumentData();

    const DataStorage::ChannelSet& ChannelSet() const { return m_channels; }
    void SetChannelSet(const DataStorage::ChannelSet& channels) { m_channels = channels; }
    DataStorage::ChannelType ChannelType() const { return m_type; }
    void SetChannelType(DataStorage::ChannelType type) { m_type = type; }
    const ISize& Size() const { return m_size; }
    void SetSize(const ISize& size) { m_size = size; }
    const SmartPtr<CMM::cProfile>& Profile() const { return m_profile; }
    void SetProfile(const SmartPtr<CMM::cProfile>& profile) { m_profile = profile; }
    const std::shared_ptr<MetaData>& GetMetaData() const { return m_metadata; }
    void SetMetaData(const std::shared_ptr<MetaData>& metadata) { m_metadata = metadata; }
    const std::shared_ptr<LayerGroup>& Root() const { return m_root; }

    // Adds the layer under the group `parent` (0: the root) at `position`;
    // gives it an id when it has none; returns the id.
    unsigned internalAddLayer(std::shared_ptr<Layer>& layer, unsigned parent, unsigned position, eInsertMode mode);
    std::shared_ptr<Layer> FindLayer(unsigned id) const;
    // Stores a thumbnail of the document (id 0) or of a layer.
    void UpdateThumbnail(eThumbnailType type, unsigned id, const QImage& image, const QString& tag) const;
    QImage Thumbnail(unsigned id) const;

private:
    DataStorage::ChannelSet m_channels;
    DataStorage::ChannelType m_type = 0;
    ISize m_size;
    SmartPtr<CMM::cProfile> m_profile;
    std::shared_ptr<MetaData> m_metadata;
    std::shared_ptr<LayerGroup> m_root;
    std::map<unsigned, std::shared_ptr<Layer>> m_layers;
    unsigned m_nextId = 1;
};

class ActiveLayers {
public:
    void SetSingleActiveLayer(unsigned id) { m_ids.assign(1, id); }
    const std::vector<unsigned>& Ids() const { return m_ids; }

private:
    std::vector<unsigned> m_ids;
};

struct SnapshotInfo {
    std::shared_ptr<DocumentData> state;
    QString name;
    ActiveLayers activeLayers;
    void SetActiveLayers(const ActiveLayers& active) { activeLayers = active; }
};

// The snapshots of a document; a negative current index means the last one.
class snapshots_t : public std::vector<SnapshotInfo> {
public:
    int currentIndex = -1;
    // The current state, or null for an empty list.
    std::shared_ptr<DocumentData> CurrentState() const;
};

} // namespace Document
} // namespace Nuvel
