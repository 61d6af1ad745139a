#pragma once
// One state of a layered document: pixel format and size, colour profile,
// metadata tree, the tree of layers under a root group, the named
// selections, and which layers and which selection are active.
//
// States share everything by counted pointers: copying one is cheap, and a
// writer makes the objects on the path to what it changes exclusive first
// (document, root, group, ..., layer). File readers build one state per
// snapshot and hand the list over as snapshots_t.

#include "document/ActiveLayers.h"
#include "document/ModelMembers.h"
#include "document/LayerGroup.h"
#include "document/LayerQueries.h"
#include "document/LayerVisitor.h"
#include "document/MetaData.h"
#include "document/Selection.h"

#include "cmm/cProfile.h"
#include "datastorage/ChannelSet.h"

#include <vector>

namespace Nuvel {
namespace Document {

// Collects every non-zero layer and group id of a tree.
class FnMakeLayerId : public LayerVisitor {
public:
    FnMakeLayerId() : LayerVisitor(true, true) {}
    void UnhandledVisit(const Layer* layer) override;
    std::vector<unsigned> ids;
};

class DocumentData : public Scriptable {
    Q_OBJECT
public:
    // Groups nest at most this deep below the root; deeper adds are refused,
    // so a file cannot make the tree walks recurse without bound.
    static constexpr int MaxGroupDepth = 100;

    DocumentData();
    DocumentData(const DocumentData& other);
    Scriptable* Clone() const override { return new DocumentData(*this); }
    void swap(DocumentData& other);

    const DataStorage::ChannelSet& ChannelSet() const { return m_channels; }
    // Keeps the colour, alpha and extra channels of channels.
    void SetChannelSet(const DataStorage::ChannelSet& channels);
    DataStorage::ChannelType ChannelType() const { return m_type; }
    void SetChannelType(DataStorage::ChannelType type) { m_type = type; }
    const SmartPtr<CMM::cProfile>& Profile() const { return m_profile; }
    void SetProfile(const SmartPtr<CMM::cProfile>& profile) { m_profile = profile; }
    const ISize& Size() const { return m_size; }
    void SetSize(const ISize& size) { m_size = size; }
    const shared_ptr<MetaData>& GetMetaData() const { return m_metadata; }
    void SetMetaData(const shared_ptr<MetaData>& metadata) { m_metadata = metadata; }
    const shared_ptr<LayerGroup>& Root() const { return m_root; }
    shared_ptr<LayerGroup>& rwRoot() { return m_root; }
    const ActiveLayers& GetActiveLayers() const { return m_activeLayers; }
    ActiveLayers& rwActiveLayers() { return m_activeLayers; }
    const std::vector<shared_ptr<Selection>>& Selections() const { return m_selections; }
    std::vector<shared_ptr<Selection>>& rwSelections() { return m_selections; }
    unsigned ActiveSelection() const { return m_activeSelection; }

    // The layer of that id anywhere in the tree; empty for 0 and unknown ids.
    const shared_ptr<Layer>& GetLayer(unsigned id) const;
    // The smallest id of 1 or more that no layer or group uses.
    unsigned MakeLayerId() const;
    // Adds layer under the group parentId (0: the root) next to siblingId;
    // gives it an id when it has none. Returns its id, or 0 (logged) when
    // the parent is not a group or the group would nest too deep.
    unsigned internalAddLayer(shared_ptr<Layer>& layer, unsigned parentId, unsigned siblingId, int mode);

    unsigned MakeSelectionId() const;
    unsigned AddSelection(shared_ptr<Selection>& selection, unsigned siblingId, int mode);
    shared_ptr<Selection> UnlinkSelection(unsigned id);
    // Makes id the active selection when a selection has it, else changes
    // nothing; id 0 clears the active selection (the workspace's deselect
    // relies on it).
    void SetActiveSelection(unsigned id);
    const shared_ptr<Selection>& GetSelection(unsigned id, bool nonEmptyOnly) const;

    // Tree queries. Unknown ids never fail: empty results, locks llAll
    // (everything locked), not visible.
    shared_ptr<LayerGroup> GetParentGroup(unsigned id) const;
    void GetPathToLayer(unsigned id, std::vector<unsigned>& path, bool innermostFirst) const;
    void GetParentsToLayer(unsigned id, std::vector<const LayerGroup*>& groups, bool innermostFirst) const;
    const LayerGroup* DetailLayerLocks(unsigned id, LayerLocks& inherited, LayerLocks& own) const;
    LayerLocks TotalLayerLocks(unsigned id) const;
    bool IsLayerVisible(unsigned id) const;
    // Drops layers that lie inside another active group (keepId and the
    // groups above it excepted) and the effects of a multiple choice.
    void NormalizeActiveLayers(ActiveLayers& active, unsigned keepId) const;

    // Thumbnails of layers (id 0: the root), masks and selections. Const:
    // they are caches and may be stored through shared states.
    bool GetThumbnail(eThumbnailType kind, unsigned id, QImage& image, int size) const;
    QString GetThumbnailTag(eThumbnailType kind, unsigned id) const;
    void UpdateThumbnail(eThumbnailType kind, unsigned id, const QImage& image, const QString& tag) const;

    int MetaData_Sections() const;
    const shared_ptr<MetaDataSection>& MetaData_Section(int index) const;
    bool MetaData_IsEmpty() const;
    const shared_ptr<MetaDataSection>& MetaData_GetSection(const char* path) const;
    shared_ptr<MetaDataSection>& MetaData_rwGetSection(const char* path);
    bool MetaData_DeleteSection(const char* path);
    bool MetaData_IsExistSection(const char* path) const;
    void MetaData_FindByValueName(const char* name, std::vector<QString>& paths, bool all) const;
    void MetaData_FindBySection(const char* name, std::vector<QString>& paths, bool all) const;
    // Horizontal and vertical resolution per inch from "/STD"; 72 x 72 when
    // any value is missing or not positive.
    Detail::PointT<double> MetaData_GetDPI() const;

private:
#define CORVANTA_DOCUMENT_DATA_MEMBERS(X) \
    X(DataStorage::ChannelSet, m_channels, ) \
    X(DataStorage::ChannelType, m_type, = -1) \
    X(SmartPtr<CMM::cProfile>, m_profile, ) \
    X(ISize, m_size, ) \
    X(shared_ptr<MetaData>, m_metadata, ) \
    X(shared_ptr<LayerGroup>, m_root, ) \
    X(ActiveLayers, m_activeLayers, ) \
    X(std::vector<shared_ptr<Selection>>, m_selections, ) \
    X(unsigned, m_activeSelection, = 0)
    CORVANTA_DOCUMENT_DATA_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

struct SnapshotInfo {
    shared_ptr<DocumentData> document;
    QString name;
    const ActiveLayers& GetActiveLayers() const;
    // Writes into the document in place (readers call it on states they
    // have just built and not yet shared).
    void SetActiveLayers(const ActiveLayers& active) const;
};

// The states a document is loaded into or saved from; a negative (or out of
// range) current index stands for the last one.
struct snapshots_t {
    std::vector<SnapshotInfo> snapshots;
    int current = -1;
    // Metadata of the document as a whole (beside each state's own).
    shared_ptr<MetaData> metadata;
    // Index of the current state; -1 for an empty list.
    int CurrentIndex() const
    {
        if (snapshots.empty())
            return -1;
        return current < 0 || size_t(current) >= snapshots.size() ? int(snapshots.size()) - 1 : current;
    }
    // The current state; an empty pointer for an empty list.
    const shared_ptr<DocumentData>& CurrentState() const
    {
        const int i = CurrentIndex();
        return i < 0 ? EmptyPtr<DocumentData>() : snapshots[size_t(i)].document;
    }
    void swap(snapshots_t& other)
    {
        snapshots.swap(other.snapshots);
        std::swap(current, other.current);
        std::swap(metadata, other.metadata);
    }
};

} // namespace Document
} // namespace Nuvel
