#pragma once
// The group layer and root of every layer tree: holds the child layers
// (shared between states) and finds layers below it by id, copying on write
// along the path when a layer is to be changed. Children's offsets are in
// document coordinates, independent of the group's.

#include "document/Layer.h"
#include "document/ModelMembers.h"

namespace Nuvel {
namespace Document {

// Where a new layer or selection goes relative to a sibling: 0 before it,
// any other value after it.
enum eInsertMode { imBefore = 0, imAfter = 1 };

class LayerGroup : public Layer {
    Q_OBJECT
public:
    LayerGroup();
    LayerGroup(const LayerGroup& other);
    Scriptable* Clone() const override { return new LayerGroup(*this); }
    void swap(LayerGroup& other);

    eLayerType LayerType() const override { return ltGroup; }
    eLayerCaps LayerCaps() const override { return lcNone; }
    bool IsVisible() const override;
    void DoOpacityBounds(const IRect* changed) const override;
    const shared_ptr<Layer>& GetChild(unsigned id) const override;
    shared_ptr<Layer>& rwGetChild(unsigned id) override;
    void Accept(LayerVisitor* visitor) const override;

    const std::vector<shared_ptr<Layer>>& Children() const { return m_children; }
    // Inserts before/after the direct child siblingId (front when absent);
    // returns the index. The caller holds the group exclusively.
    int AddChild(const shared_ptr<Layer>& child, unsigned siblingId, int mode);
    shared_ptr<Layer> UnlinkChild(unsigned id);
    bool HasLockedChildren(LayerLocks locks) const;
    bool HasManyLayers() const;
    // Bounds of the visible children's content, in the group's coordinates.
    IRect ChildrenOpacityBounds() const;
    // Levels of groups below this one (0 without child groups).
    int SubtreeDepth() const;

private:
#define CORVANTA_LAYER_GROUP_MEMBERS(X) X(std::vector<shared_ptr<Layer>>, m_children, )
    CORVANTA_LAYER_GROUP_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel
