#pragma once
// Visitors that answer questions about a layer's place in the tree: its
// parent group, the groups above it, its inherited locks and whether it is
// really visible. Each walks groups after their children and stops at its
// target, so it then sees exactly the target's ancestors, innermost first.

#include "document/LayerVisitor.h"
#include "document/Layer.h"

#include <QString>

#include <vector>

namespace Nuvel {
namespace Document {

class DocumentData;
class Selection;

// The kind of thumbnail routed by DocumentData.
enum eThumbnailType { ttLayer = 0, ttLayerMask = 1, ttSelection = 2 };

// "%p:%p:%x" from the document's address, the object's address and its id:
// a copy made by copy on write gets a different tag.
QString genThumbnailTag(const DocumentData* document, const Layer* layer);
QString genThumbnailTag(const DocumentData* document, const Selection* selection);

namespace Helpers {

// Shared walk: the target is met in UnhandledVisit (layers) or
// VisitLayerGroup (a group before it has been met); after that every
// VisitLayerGroup is an ancestor.
class AncestorVisitor : public LayerVisitor {
public:
    explicit AncestorVisitor(unsigned target) : LayerVisitor(false, true), targetId(target) {}
    void UnhandledVisit(const Layer* layer) override;
    void VisitLayerGroup(const LayerGroup* group) override;
    unsigned targetId;

protected:
    virtual void OnTarget(const Layer* layer) = 0;
    virtual void OnAncestor(const LayerGroup* group) = 0;
};

class FindParentVisitor : public AncestorVisitor {
public:
    using AncestorVisitor::AncestorVisitor;
    unsigned parentId = 0;
    const LayerGroup* parent = nullptr;

protected:
    void OnTarget(const Layer*) override {}
    void OnAncestor(const LayerGroup* group) override;
};

class GetPathToLayerVisitor : public AncestorVisitor {
public:
    using AncestorVisitor::AncestorVisitor;
    std::vector<unsigned> path;

protected:
    void OnTarget(const Layer*) override {}
    void OnAncestor(const LayerGroup* group) override;
};

class GetParentsToLayerVisitor : public AncestorVisitor {
public:
    using AncestorVisitor::AncestorVisitor;
    std::vector<const LayerGroup*> groups;

protected:
    void OnTarget(const Layer*) override {}
    void OnAncestor(const LayerGroup* group) override { groups.push_back(group); }
};

class CalcTotalLocks : public AncestorVisitor {
public:
    using AncestorVisitor::AncestorVisitor;
    const LayerGroup* parent = nullptr;
    LayerLocks inherited;
    LayerLocks own;

protected:
    void OnTarget(const Layer* layer) override { own |= layer->Locks(); }
    void OnAncestor(const LayerGroup* group) override;
};

class CalcTotalVisible : public AncestorVisitor {
public:
    using AncestorVisitor::AncestorVisitor;
    bool hiddenByGroup = false;
    bool ownVisible = false;

protected:
    void OnTarget(const Layer* layer) override { ownVisible = layer->IsCommonVisible(); }
    void OnAncestor(const LayerGroup* group) override;
};

} // namespace Helpers
} // namespace Document
} // namespace Nuvel
