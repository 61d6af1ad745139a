// Layer edits of the workspace: every one writes through the copy-on-write
// accessors inside a transaction, keeps the scene graph informed and
// announces its change flags.
#include "workspace/WorkSpace.h"

#include "document/scene/SceneGraph.h"

#include <QCoreApplication>

#include <algorithm>

namespace Nuvel {
namespace Document {

using DataStorage::ChannelSet;

namespace {

const DataStorage::Channel kMaskChannel = DataStorage::Channel(14);
const DataStorage::Channel kAlphaChannel = DataStorage::Channel(13);

QString copySuffixEdits()
{
    return QStringLiteral(" ") + QCoreApplication::translate("Document", "copy");
}

// Largest number after the last blank of a name, a trailing copy suffix cut off.
struct sMaxNameProcessing {
    int maximum = 0;
    QString suffix = copySuffixEdits();
    void CalcMaxNameId(const QString& name)
    {
        QString rest = name;
        const int at = rest.lastIndexOf(suffix);
        if (at >= 0)
            rest = rest.left(at);
        const QString trimmed = rest.trimmed();
        const int blank = trimmed.lastIndexOf(QLatin1Char(' '));
        if (blank < 0)
            return;
        bool ok = false;
        const int n = rest.mid(blank + 1).toInt(&ok, 10);
        if (ok && n > maximum)
            maximum = n;
    }
};

struct sMaxDuplicateNameProcessing {
    int maximum = 0;
    QString base;
    QString suffix = copySuffixEdits();
    explicit sMaxDuplicateNameProcessing(const QString& source)
    {
        maximum = calcMaxNameId(source);
        if (maximum >= 0) {
            base = source.left(source.lastIndexOf(suffix) + suffix.size());
        } else {
            maximum = 0;
            base = source + suffix;
        }
    }
    int calcMaxNameId(const QString& name) const
    {
        const int at = name.lastIndexOf(suffix);
        if (at < 0)
            return -1;
        if (!base.isEmpty() && !name.startsWith(base))
            return -1;
        const int after = at + suffix.size();
        if (after >= name.size())
            return 1;
        if (name.at(after) != QLatin1Char(' '))
            return -1;
        bool ok = false;
        const int n = name.mid(after + 1).toInt(&ok, 10);
        return ok ? n : 1;
    }
    QString result() const
    {
        const int n = maximum + 1;
        return n < 2 ? base : QStringLiteral("%1 %2").arg(base).arg(n);
    }
};

class FindMaxLayerNameId : public LayerVisitor {
public:
    FindMaxLayerNameId(sMaxNameProcessing& p, bool groups) : LayerVisitor(true, true), proc(p), wantGroups(groups) {}
    void VisitLayerGroup(const LayerGroup* group) override
    {
        if (wantGroups && group->Id() != 0)
            proc.CalcMaxNameId(group->Name());
    }
    void UnhandledVisit(const Layer* layer) override
    {
        if (!wantGroups)
            proc.CalcMaxNameId(layer->Name());
    }
    sMaxNameProcessing& proc;
    bool wantGroups;
};

class FindNextDuplicateName : public LayerVisitor {
public:
    explicit FindNextDuplicateName(sMaxDuplicateNameProcessing& p) : LayerVisitor(true, true), proc(p) {}
    void VisitLayerGroup(const LayerGroup* group) override { UnhandledVisit(group); }
    void UnhandledVisit(const Layer* layer) override { proc.maximum = std::max(proc.maximum, proc.calcMaxNameId(layer->Name())); }
    sMaxDuplicateNameProcessing& proc;
};

class FnMaxLayerId : public LayerVisitor {
public:
    FnMaxLayerId() : LayerVisitor(true, true) {}
    void VisitLayerGroup(const LayerGroup* group) override { UnhandledVisit(group); }
    void UnhandledVisit(const Layer* layer) override { maximum = std::max(maximum, layer->Id()); }
    unsigned maximum = 0;
};

class CollectHiddenLayers : public LayerVisitor {
public:
    CollectHiddenLayers() : LayerVisitor(true, true) {}
    void VisitLayerGroup(const LayerGroup* group) override
    {
        if (group->Id() != 0 && !group->IsCommonVisible()) {
            ids.push_back(group->Id());
            stop = true;
        }
    }
    void ExitLayerGroup(const LayerGroup* group) override
    {
        if (group->Id() != 0)
            stop = false;
    }
    void UnhandledVisit(const Layer* layer) override
    {
        if (!layer->IsCommonVisible())
            ids.push_back(layer->Id());
    }
    std::vector<unsigned> ids;
};

QString layerKindText(eLayerType kind, int n)
{
    return kind == ltGroup ? QCoreApplication::translate("Document", "Group %1").arg(n)
                           : QCoreApplication::translate("Document", "Layer %1").arg(n);
}

int indexOfChild(const LayerGroup& group, unsigned id)
{
    const auto& children = group.Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] && children[i]->Id() == id)
            return int(i);
    return -1;
}

} // namespace

// ---- names

QString WorkSpace::NextLayerName(eLayerType kind) const
{
    sMaxNameProcessing proc;
    if (m_document && m_document->Root()) {
        FindMaxLayerNameId visitor(proc, kind == ltGroup);
        m_document->Root()->Accept(&visitor);
    }
    return layerKindText(kind, proc.maximum + 1);
}

QString WorkSpace::NextLayerName(eLayerType kind, int* counters) const
{
    int& counter = counters[kind == ltGroup ? 0 : 1];
    ++counter;
    return layerKindText(kind, counter);
}

void WorkSpace::FillMaxLayerNameId(int* counters) const
{
    std::fill(counters, counters + 7, 0);
    if (!m_document || !m_document->Root())
        return;
    for (int k = 0; k < 2; ++k) {
        sMaxNameProcessing proc;
        FindMaxLayerNameId visitor(proc, k == 0);
        m_document->Root()->Accept(&visitor);
        counters[k] = proc.maximum;
    }
}

QString WorkSpace::LayerDuplicateName(const QString& name) const
{
    sMaxDuplicateNameProcessing proc(name);
    if (m_document && m_document->Root()) {
        FindNextDuplicateName visitor(proc);
        m_document->Root()->Accept(&visitor);
    }
    return proc.result();
}

QString WorkSpace::NextSelectionName() const
{
    sMaxNameProcessing proc;
    if (m_document)
        for (const shared_ptr<Selection>& s : m_document->Selections())
            if (s)
                proc.CalcMaxNameId(s->Name());
    return QCoreApplication::translate("Document", "Selection %1").arg(proc.maximum + 1);
}

QString WorkSpace::SelectionDuplicateName(const QString& name) const
{
    sMaxDuplicateNameProcessing proc(name);
    if (m_document)
        for (const shared_ptr<Selection>& s : m_document->Selections())
            if (s)
                proc.maximum = std::max(proc.maximum, proc.calcMaxNameId(s->Name()));
    return proc.result();
}

// ---- helpers

unsigned WorkSpace::singleActive() const
{
    return m_activeLayers.layers.size() == 1 ? m_activeLayers.layers[0] : 0;
}

int WorkSpace::oneLayerFlag(unsigned id) const
{
    return id != 0 && id == singleActive() ? ActiveLayerPropertiesChanged : LayerPropertiesChanged;
}

void WorkSpace::requestLayerThumbnails(const Layer* layer)
{
    if (!layer || !m_sceneGraph->generateThumbnail)
        return;
    QImage image;
    if (!layer->GetThumbnail(image, false, 0))
        m_sceneGraph->AddThumbnailInfo(ttLayer, layer->Id());
    if (layer->Mask() && !layer->GetThumbnail(image, true, 0))
        m_sceneGraph->AddThumbnailInfo(ttLayerMask, layer->Id());
}

// ---- adding, removing, moving

unsigned WorkSpace::internalAddLayer(shared_ptr<Layer>& layer, bool activate, unsigned parent, unsigned sibling,
    eInsertMode mode)
{
    requireTransaction();
    if (!layer)
        return 0;
    shared_ptr<DocumentData>& doc = rwDocument();
    LayerGroup* group = nullptr;
    if (parent == 0) {
        group = rwGetRoot(doc, -4).get();
    } else {
        group = rwGet<LayerGroup>(doc, parent, -4).get();
        if (!group) {
            qCritical("ParentId(%d) isn't LayerGroup\n", int(parent));
            return 0;
        }
    }
    if (layer->Id() == 0) {
        layer.ExclusiveData();
        layer->SetId(doc->MakeLayerId());
    }
    layer->InitValidation(doc.get());
    requestLayerThumbnails(layer.get());
    group->AddChild(layer, sibling, mode);
    const unsigned id = layer->Id();
    if (activate) {
        ClearRestoreDocumentState();
        m_activeLayers.SetSingleActiveLayer(id);
    }
    SendWorkSpaceChanges(eWorkSpaceChanges(activate ? 0xE1 : 0x21));
    return id;
}

void WorkSpace::RemoveLayer(unsigned id, bool withChildren)
{
    requireTransaction();
    shared_ptr<DocumentData>& doc = rwDocument();
    if (!doc->GetLayer(id))
        return;
    shared_ptr<LayerGroup>& parent = rwGetParentGroup(doc, id, -4);
    if (!parent) {
        qCritical("Can't find parent group for LayerId(%d)\n", int(id));
        return;
    }
    const bool wasActive = m_activeLayers.ExistLayer(id);
    const int at = indexOfChild(*parent, id);
    const auto& siblings = parent->Children();
    unsigned next = 0;
    unsigned nextSibling = size_t(at + 1) < siblings.size() ? siblings[size_t(at + 1)]->Id() : 0;
    unsigned prevSibling = at > 0 ? siblings[size_t(at - 1)]->Id() : 0;
    if (wasActive)
        next = nextSibling ? nextSibling : siblings.size() == 1 ? parent->Id() : prevSibling;
    shared_ptr<Layer> removed = parent->UnlinkChild(id);
    if (removed && removed->LayerType() == ltGroup && !withChildren) {
        const auto children = static_cast<const LayerGroup*>(removed.get())->Children();
        unsigned anchor = 0;
        int mode = imBefore;
        if (wasActive) {
            if (nextSibling) {
                anchor = nextSibling;
                mode = imBefore;
            } else if (prevSibling) {
                anchor = prevSibling;
                mode = imAfter;
            }
        }
        for (const shared_ptr<Layer>& child : children) {
            parent->AddChild(child, anchor, mode);
            anchor = child->Id();
            mode = imAfter;
        }
        if (wasActive && !children.empty() && next == parent->Id())
            next = children.front()->Id();
    }
    int result = 0;
    if (wasActive) {
        if (next == 0 && doc->Root() && !doc->Root()->Children().empty())
            next = doc->Root()->Children().front()->Id();
        ClearRestoreDocumentState();
        m_activeLayers.SetSingleActiveLayer(next);
        result = m_sceneGraph->SetActiveLayer(doc->GetLayer(next).get(), 0);
    }
    SendWorkSpaceChanges(eWorkSpaceChanges(result | (wasActive ? 0xE1 : 0x21)));
}

void WorkSpace::RemoveLayer(const ActiveLayers& layers)
{
    requireTransaction();
    shared_ptr<DocumentData>& doc = rwDocument();
    ActiveLayers set = layers;
    doc->NormalizeActiveLayers(set, 0);
    if (set.layers.empty())
        return;
    unsigned next = 0;
    const auto& rootChildren = doc->Root()->Children();
    const int first = indexOfChild(*doc->Root(), set.layers.front());
    if (first >= 0) {
        for (size_t i = size_t(first) + 1; i < rootChildren.size() && next == 0; ++i)
            if (!set.ExistLayer(rootChildren[i]->Id()))
                next = rootChildren[i]->Id();
        for (int i = first - 1; i >= 0 && next == 0; --i)
            if (!set.ExistLayer(rootChildren[size_t(i)]->Id()))
                next = rootChildren[size_t(i)]->Id();
    }
    for (unsigned id : set.layers) {
        shared_ptr<LayerGroup>& parent = rwGetParentGroup(doc, id, -4);
        if (!parent) {
            qCritical("Can't find parent group for LayerId(%d)\n", int(id));
            continue;
        }
        parent->UnlinkChild(id);
    }
    if (next == 0 && !doc->Root()->Children().empty())
        next = doc->Root()->Children().front()->Id();
    ClearRestoreDocumentState();
    m_activeLayers.SetSingleActiveLayer(next);
    const int result = m_sceneGraph->SetActiveLayer(doc->GetLayer(next).get(), 0);
    SendWorkSpaceChanges(eWorkSpaceChanges(result | 0xE1));
}

void WorkSpace::MoveLayer(unsigned id, unsigned newParent, unsigned sibling, eInsertMode mode)
{
    ActiveLayers one;
    one.layers.push_back(id);
    requireTransaction();
    shared_ptr<DocumentData>& doc = rwDocument();
    if (!doc->GetLayer(id))
        return;
    MoveLayer(one, newParent, sibling, mode);
}

void WorkSpace::MoveLayer(const ActiveLayers& layers, unsigned newParent, unsigned sibling, eInsertMode mode)
{
    requireTransaction();
    shared_ptr<DocumentData>& doc = rwDocument();
    ActiveLayers set = layers;
    doc->NormalizeActiveLayers(set, newParent);
    if (newParent != 0 && !dynamic_cast<const LayerGroup*>(doc->GetLayer(newParent).get())) {
        qCritical("NewParentId(%d) isn't LayerGroup\n", int(newParent));
        return;
    }
    // A group cannot move into itself or its own subtree.
    std::vector<unsigned> path;
    if (newParent != 0)
        doc->GetPathToLayer(newParent, path, true);
    unsigned anchor = sibling;
    int insertMode = mode;
    for (unsigned id : set.layers) {
        if (id == newParent || std::find(path.begin(), path.end(), id) != path.end())
            continue;
        shared_ptr<LayerGroup>& parent = rwGetParentGroup(doc, id, -4);
        if (!parent) {
            qCritical("Can't find parent group for LayerId(%d)\n", int(id));
            continue;
        }
        shared_ptr<Layer> layer = parent->UnlinkChild(id);
        LayerGroup* target = nullptr;
        if (newParent == 0) {
            target = rwGetRoot(doc, -4).get();
        } else {
            target = rwGet<LayerGroup>(doc, newParent, -4).get();
        }
        target->AddChild(layer, anchor, insertMode);
        anchor = id;
        insertMode = imAfter;
    }
    SendWorkSpaceChanges(eWorkSpaceChanges(0x21));
}

// ---- properties

void WorkSpace::SetLayerName(unsigned id, const QString& name)
{
    requireTransaction();
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 1);
    if (!layer)
        return;
    layer->SetName(name);
    SendWorkSpaceChanges(eWorkSpaceChanges(oneLayerFlag(id)));
}

void WorkSpace::SetLayerLocks(unsigned id, LayerLocks locks)
{
    requireTransaction();
    const shared_ptr<Layer>& current = m_document->GetLayer(id);
    if (!current)
        return;
    const LayerLocks old = current->Locks();
    const bool isGroup = current->LayerType() == ltGroup;
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 1);
    layer->SetLayerLocks(locks);
    const unsigned active = singleActive();
    int flags = LayerPropertiesChanged;
    if ((active != 0 && id == active) || (m_activeLayers.layers.size() != 1 && id == 0)) {
        flags = ActiveLayerPropertiesChanged;
    } else if (isGroup && active != 0 && ((old | locks) & llAll)) {
        std::vector<unsigned> path;
        m_document->GetPathToLayer(active, path, true);
        if (std::find(path.begin(), path.end(), id) != path.end())
            flags = 0xA0;
    }
    SendWorkSpaceChanges(eWorkSpaceChanges(flags));
}

void WorkSpace::SetLayerCommonVisible(unsigned id, bool visible)
{
    requireTransaction();
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer)
        return;
    layer->SetCommonVisible(visible);
    InvalidateLayerEffects(id, -1, layer->BlendChannels());
    const unsigned active = singleActive();
    int flags = LayerPropertiesChanged;
    if (active != 0 && id == active) {
        flags = ActiveLayersChanged;
    } else if (active != 0 && layer->LayerType() == ltGroup) {
        std::vector<unsigned> path;
        m_document->GetPathToLayer(active, path, true);
        if (std::find(path.begin(), path.end(), id) != path.end())
            flags = 0x60;
    }
    if (active != 0) {
        const shared_ptr<Layer>& a = m_document->GetLayer(active);
        const shared_ptr<DocumentData>& begin = m_undo.Transaction().document;
        if (a && a->LayerType() == ltGroup && begin && begin->GetLayer(active)
            && m_document->IsLayerVisible(active) != begin->IsLayerVisible(active))
            flags |= ActiveLayersChanged;
    }
    SendWorkSpaceChanges(eWorkSpaceChanges(flags));
}

void WorkSpace::SetLayerCommonVisible(const ActiveLayers& layers, bool visible)
{
    requireTransaction();
    // The given layers decide, not the workspace's active ones: a panel may
    // show or hide layers that are not active.
    if (layers.layers.size() > 1) {
        for (unsigned id : layers.layers) {
            const shared_ptr<Layer>& current = m_document->GetLayer(id);
            if (!current || current->IsCommonVisible() == visible)
                continue;
            shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
            layer->SetCommonVisible(visible);
            InvalidateLayerEffects(id, -1, layer->BlendChannels());
        }
        SendWorkSpaceChanges(eWorkSpaceChanges(LayerPropertiesChanged));
    } else if (layers.layers.size() == 1 && layers.layers.front() != 0) {
        SetLayerCommonVisible(layers.layers.front(), visible);
    }
}

void WorkSpace::SetLayerBlendChannels(unsigned id, const DataStorage::ChannelSet& channels)
{
    requireTransaction();
    const shared_ptr<Layer>& current = m_document->GetLayer(id);
    if (!current)
        return;
    const ChannelSet old = current->BlendChannels();
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    layer->SetBlendChannels(channels);
    const ChannelSet changed = (old - channels) | (channels - old);
    if (!changed.isEmpty())
        InvalidateLayerEffects(id, -1, changed);
    int flags;
    if (m_activeLayers.layers.size() == 1)
        flags = id == singleActive() ? 0xC0 : 0x20;
    else
        flags = id != 0 ? 0x20 : 0xC0;
    SendWorkSpaceChanges(eWorkSpaceChanges(flags));
}

void WorkSpace::SetLayerCombiner(unsigned id, shared_ptr<LayerCombiner>& combiner)
{
    requireTransaction();
    const shared_ptr<Layer>& current = m_document->GetLayer(id);
    if (!current || bool(current->Combiner()) == bool(combiner))
        return;
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    layer->SetCombiner(combiner);
    InvalidateLayerEffects(id, -1, layer->BlendChannels());
    SendWorkSpaceChanges(eWorkSpaceChanges(oneLayerFlag(id)));
}

void WorkSpace::SetLayerCombinerFilter(unsigned id, FilterPtr& filter)
{
    requireTransaction();
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer)
        return;
    layer->SetCombinerFilter(filter);
    if (layer->Combiner()) {
        ChannelSet alpha;
        alpha.add(kAlphaChannel);
        InvalidateLayerEffects(id, -1, alpha);
        SendWorkSpaceChanges(eWorkSpaceChanges(oneLayerFlag(id)));
    }
}

// ---- masks

void WorkSpace::SetLayerMask(unsigned id, const ChannelPtr& mask, const IPoint& offset, bool activate)
{
    requireTransaction();
    shared_ptr<DocumentData>& doc = rwDocument();
    shared_ptr<Layer>& layer = rwGetLayer(doc, id, -2);
    if (!layer)
        return;
    layer->SetMask(mask);
    ChannelSet blend = layer->BlendChannels();
    if (mask) {
        blend.add(kMaskChannel);
        layer->SetBlendChannels(blend);
        layer->SetMaskOffset(offset);
        layer->InitValidation(doc.get());
    } else {
        blend.remove(kMaskChannel);
        layer->SetBlendChannels(blend);
    }
    ChannelSet maskSet;
    maskSet.add(kMaskChannel);
    InvalidateLayer(id, maskSet, false);
    int flags = oneLayerFlag(id) == ActiveLayerPropertiesChanged ? 0xC0 : 0x20;
    if (m_activeLayers.layers.size() == 1) {
        const int want = (activate && mask) ? 1 : 0;
        if (want != m_activeLayers.maskActive) {
            m_activeLayers.maskActive = want;
            ChannelSet working;
            if (activate)
                working = maskSet;
            else if (m_sceneGraph->workingChannels.count() == 1 && !mask)
                working = doc->ChannelSet();
            if (!working.isEmpty()) {
                m_sceneGraph->SetWorkingChannels(working);
                m_visibleChannels = m_sceneGraph->workingChannels;
                flags |= WorkingChannelsChanged;
            }
        }
    }
    SendWorkSpaceChanges(eWorkSpaceChanges(flags));
}

void WorkSpace::ApplyLayerMask(const ActiveLayers& layers)
{
    requireTransaction();
    if (layers.layers.size() != 1)
        return;
    const unsigned id = layers.layers[0];
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, -1);
    if (!layer || !layer->Mask())
        return;
    layer->ApplyMask();
    ChannelSet alpha;
    alpha.add(kAlphaChannel);
    InvalidateLayer(id, alpha, true);
    SetLayerMask(id, ChannelPtr(), IPoint(0, 0), false);
}

void WorkSpace::SetLayerMaskLinked(unsigned id, bool linked)
{
    requireTransaction();
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 1);
    if (!layer)
        return;
    layer->SetMaskLinked(linked);
    SendWorkSpaceChanges(eWorkSpaceChanges(oneLayerFlag(id)));
}

// ---- effects

int WorkSpace::AddLayerEffect(unsigned id, const shared_ptr<LayerEffect>& effect, int index)
{
    requireTransaction();
    const shared_ptr<Layer>& current = m_document->GetLayer(id);
    if (!current || !effect || current->LayerType() == ltAdjust)
        return -1;
    for (const shared_ptr<LayerEffect>& e : current->Effects())
        if (e && e->GetLayerEffectType() == effect->GetLayerEffectType())
            return -1;
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    const int at = layer->AddEffect(effect, index);
    m_activeLayers.SetActiveEffect(id, at);
    InvalidateLayerEffects(id, at, layer->BlendChannels());
    SendWorkSpaceChanges(eWorkSpaceChanges(m_sceneGraph->LayerNode(id) ? 0x22 : 0x20));
    return at;
}

void WorkSpace::ChangeLayerEffect(unsigned id, int index, const shared_ptr<LayerEffect>& effect)
{
    requireTransaction();
    const shared_ptr<Layer>& current = m_document->GetLayer(id);
    if (!current || current->LayerType() == ltAdjust || index < 0 || size_t(index) >= current->Effects().size())
        return;
    if (!effect) {
        ActiveLayers one;
        one.SetActiveEffect(id, index);
        RemoveLayerEffects(one);
        return;
    }
    const shared_ptr<LayerEffect>& old = current->Effects()[size_t(index)];
    if (old && old->IsDisabled() == effect->IsDisabled() && old->IsEqualParameters(effect.get()))
        return;
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    layer->rwEffect(index) = effect;
    InvalidateLayerEffects(id, index, layer->BlendChannels());
    SendWorkSpaceChanges(eWorkSpaceChanges(oneLayerFlag(id)));
}

void WorkSpace::SetLayerEffectDisabled(unsigned id, int index, bool disabled)
{
    requireTransaction();
    LayerEffect* effect = rwLayerEffect(id, index);
    if (!effect)
        return;
    effect->SetDisabled(disabled);
    InvalidateLayerEffects(id, index);
    SendWorkSpaceChanges(eWorkSpaceChanges(oneLayerFlag(id)));
}

void WorkSpace::SetLayerAllEffectsDisabled(unsigned id, bool disabled)
{
    requireTransaction();
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer)
        return;
    layer->SetAllEffectsDisabled(disabled);
    InvalidateLayerEffects(id, -2, layer->BlendChannels());
    SendWorkSpaceChanges(eWorkSpaceChanges(LayerPropertiesChanged));
}

void WorkSpace::RemoveLayerEffects(const ActiveLayers& layers)
{
    requireTransaction();
    if (layers.layers.size() != 1)
        return;
    const unsigned id = layers.layers[0];
    const shared_ptr<Layer>& current = m_document->GetLayer(id);
    if (!current || current->LayerType() == ltAdjust)
        return;
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    std::vector<shared_ptr<LayerEffect>> kept;
    const auto& effects = layer->Effects();
    std::vector<int> indices = layers.effectIndices;
    const bool all = indices.empty() || indices.size() >= effects.size() || effects.size() == 1;
    if (!all)
        for (size_t i = 0; i < effects.size(); ++i)
            if (std::find(indices.begin(), indices.end(), int(i)) == indices.end())
                kept.push_back(effects[i]);
    InvalidateLayerEffects(id, -2, layer->BlendChannels());
    // Rebuild the effect list in place.
    layer->SetEffects(kept);
    if (kept.empty()) {
        m_activeLayers.SetSingleActiveLayer(id);
    } else {
        int first = indices.empty() ? 0 : indices.front();
        if (first < 0 || size_t(first) >= kept.size())
            first = int(kept.size()) - 1;
        m_activeLayers.SetActiveEffect(id, first);
    }
    int flags = oneLayerFlag(id);
    if (m_sceneGraph->LayerNode(id))
        flags |= LayerNodesChanged;
    SendWorkSpaceChanges(eWorkSpaceChanges(flags));
}

// ---- active layers and working channels

void WorkSpace::SetActiveLayers(const ActiveLayers& layers)
{
    if (layers == m_activeLayers)
        return;
    ClearRestoreDocumentState();
    m_activeLayers = layers;
    const unsigned one = singleActive();
    const int result = m_sceneGraph->SetActiveLayer(one ? m_document->GetLayer(one).get() : nullptr,
        m_activeLayers.maskActive);
    SendWorkSpaceChanges(eWorkSpaceChanges(result | 0x800C0));
}

void WorkSpace::SetSingleActiveLayer(unsigned id)
{
    if (id == 0) {
        if (!m_activeLayers.layers.empty())
            SetActiveLayers(ActiveLayers());
        return;
    }
    if (singleActive() == id && m_activeLayers.maskActive == 0 && !m_activeLayers.effects)
        return;
    ClearRestoreDocumentState();
    m_activeLayers.SetSingleActiveLayer(id);
    const int result = m_sceneGraph->SetActiveLayer(m_document->GetLayer(id).get(), 0);
    SendWorkSpaceChanges(eWorkSpaceChanges(result | 0x800C0));
}

void WorkSpace::SetWorkingChannels(const DataStorage::ChannelSet& channels)
{
    if (!m_sceneGraph->SetWorkingChannels(channels))
        return;
    const int mask = m_sceneGraph->workingChannels.has(kMaskChannel) ? 1 : 0;
    const bool changed = mask != m_activeLayers.maskActive;
    m_activeLayers.maskActive = mask;
    SendWorkSpaceChanges(eWorkSpaceChanges(changed ? 0x800C4 : 0x80004));
}

// ---- duplicating, merging, rasterising

namespace {

void duplicateChildrenEdits(WorkSpace& ws, Layer& layer, unsigned& nextId, const IPoint& offset, const ISize& size,
    bool same, int* counters, const DocumentData* doc)
{
    if (layer.LayerType() != ltGroup)
        return;
    std::vector<shared_ptr<Layer>> children = static_cast<LayerGroup&>(layer).Children();
    for (shared_ptr<Layer>& child : children) {
        const unsigned oldId = child->Id();
        shared_ptr<Layer>& slot = layer.rwGetChild(oldId);
        slot.ExclusiveData();
        slot->SetId(nextId++);
        if (offset.x != 0 || offset.y != 0) {
            slot->Translate(offset, size, XFormStrategy());
            if (slot->Mask())
                slot->TranslateMask(offset, size, XFormStrategy());
        }
        slot->SetName(same ? ws.LayerDuplicateName(slot->Name()) : ws.NextLayerName(slot->LayerType(), counters));
        if (!same)
            slot->InitValidation(doc);
        duplicateChildrenEdits(ws, *slot, nextId, offset, size, same, counters, doc);
    }
}

} // namespace

void WorkSpace::Duplicate(const shared_ptr<DocumentData>& source, const ActiveLayers& layers, const IPoint& offset)
{
    requireTransaction();
    if (!source)
        return;
    const bool same = source.get() == m_document.get();
    ActiveLayers set = layers;
    source->NormalizeActiveLayers(set, 0);
    int counters[7] = {0, 0, 0, 0, 0, 0, 0};
    if (!same)
        FillMaxLayerNameId(counters);
    unsigned parent = 0;
    unsigned anchor = 0;
    const unsigned active = singleActive();
    if (active != 0) {
        LayerLocks inherited, own;
        m_document->DetailLayerLocks(active, inherited, own);
        if (!((inherited | own) & llAll)) {
            const shared_ptr<LayerGroup> group = m_document->GetParentGroup(active);
            if (!group) {
                qCritical("ParentId(%d) isn't LayerGroup\n", int(active));
                return;
            }
            parent = group->Id();
            anchor = active;
        }
    }
    shared_ptr<DocumentData>& doc = rwDocument();
    FnMaxLayerId maxId;
    doc->Root()->Accept(&maxId);
    unsigned nextId = maxId.maximum + 1;
    std::vector<unsigned> added;
    for (auto it = set.layers.rbegin(); it != set.layers.rend(); ++it) {
        shared_ptr<Layer> copy = source->GetLayer(*it);
        if (!copy)
            continue;
        copy.ExclusiveData();
        if (copy.get() == source->GetLayer(*it).get())
            copy = shared_ptr<Layer>(static_cast<Layer*>(copy->Clone()));
        copy->SetId(nextId++);
        if (offset.x != 0 || offset.y != 0) {
            copy->Translate(offset, doc->Size(), XFormStrategy());
            if (copy->Mask())
                copy->TranslateMask(offset, doc->Size(), XFormStrategy());
        }
        copy->SetName(same ? LayerDuplicateName(copy->Name()) : NextLayerName(copy->LayerType(), counters));
        if (!same)
            copy->InitValidation(doc.get());
        duplicateChildrenEdits(*this, *copy, nextId, offset, doc->Size(), same, counters, doc.get());
        LayerGroup* target = parent == 0 ? rwGetRoot(doc, -4).get() : rwGet<LayerGroup>(doc, parent, -4).get();
        if (!target)
            break;
        target->AddChild(copy, anchor, imBefore);
        requestLayerThumbnails(copy.get());
        anchor = copy->Id();
        added.push_back(copy->Id());
    }
    ClearRestoreDocumentState();
    m_activeLayers.Clear();
    m_activeLayers.layers = added;
    const unsigned one = singleActive();
    const int result = m_sceneGraph->SetActiveLayer(one ? doc->GetLayer(one).get() : nullptr, 0);
    SendWorkSpaceChanges(eWorkSpaceChanges(result | 0xE1));
}

void WorkSpace::MergeLayer(const ActiveLayers& layers, bool givenLayers, bool keepHidden)
{
    requireTransaction();
    shared_ptr<DocumentData>& doc = rwDocument();
    ActiveLayers set = layers;
    doc->NormalizeActiveLayers(set, 0);
    if (set.layers.empty())
        return;
    if (m_sceneGraph->drawMode != 1 && m_sceneGraph->SetWorkingChannels(doc->ChannelSet())) {
        const bool was = m_activeLayers.maskActive != 0;
        m_activeLayers.maskActive = 0;
        SendWorkSpaceChanges(eWorkSpaceChanges(was ? 0x800C4 : 0x80004));
    }
    shared_ptr<Layer> merged(new RasterLayer);
    merged->SetBlendChannels(doc->ChannelSet());
    LayerCombiner* combiner = new LayerCombiner;
    merged->SetCombiner(shared_ptr<LayerCombiner>(combiner));
    PlanePtr plane(new PixelPlane);

    std::vector<unsigned> rootOrder;
    for (const shared_ptr<Layer>& child : doc->Root()->Children())
        rootOrder.push_back(child->Id());
    const bool subset = givenLayers && set.layers != rootOrder;
    unsigned target = 0;
    unsigned anchor = 0;
    int mode = imBefore;
    if (!subset) {
        m_sceneGraph->Validate(false);
        *plane.data() = PixelPlane(m_sceneGraph->dataPyramid);
        std::vector<unsigned> visible;
        for (const shared_ptr<Layer>& child : doc->Root()->Children())
            if (child->IsCommonVisible()) {
                visible.push_back(child->Id());
                merged->SetId(child->Id());
                merged->SetName(child->Name());
            }
        shared_ptr<LayerGroup>& root = rwGetRoot(doc, -4);
        if (!keepHidden) {
            while (!root->Children().empty())
                root->UnlinkChild(root->Children().front()->Id());
        } else if (!visible.empty()) {
            const int first = indexOfChild(*root, visible.front());
            if (first > 0) {
                anchor = root->Children()[size_t(first - 1)]->Id();
                mode = imAfter;
            }
            CollectHiddenLayers hidden;
            root->Accept(&hidden);
            unsigned after = anchor;
            int afterMode = mode;
            for (unsigned id : hidden.ids) {
                const shared_ptr<LayerGroup> parent = doc->GetParentGroup(id);
                if (!parent || parent->Id() == 0)
                    continue;
                bool insideVisible = false;
                std::vector<unsigned> path;
                doc->GetPathToLayer(id, path, true);
                for (unsigned v : visible)
                    insideVisible = insideVisible || std::find(path.begin(), path.end(), v) != path.end();
                if (!insideVisible)
                    continue;
                shared_ptr<LayerGroup>& from = rwGetParentGroup(doc, id, -4);
                shared_ptr<Layer> moved = from->UnlinkChild(id);
                rwGetRoot(doc, -4)->AddChild(moved, after, afterMode);
                after = id;
                afterMode = imAfter;
            }
            if (after != anchor) {
                anchor = after;
                mode = imAfter;
            }
            for (unsigned id : visible)
                rwGetRoot(doc, -4)->UnlinkChild(id);
        }
        m_sceneGraph->Clear();
    } else {
        shared_ptr<DocumentData> temp(static_cast<DocumentData*>(doc->Clone()));
        temp->rwRoot() = shared_ptr<LayerGroup>(new LayerGroup);
        for (unsigned id : set.layers) {
            const shared_ptr<Layer>& layer = doc->GetLayer(id);
            if (layer && doc->IsLayerVisible(id)) {
                shared_ptr<Layer> shared = layer;
                temp->rwRoot()->AddChild(shared, 0, imAfter);
                const auto& kids = temp->Root()->Children();
                // AddChild with sibling 0 puts at the front: keep the set's order.
                if (kids.size() > 1) {
                    shared_ptr<Layer> moved = temp->rwRoot()->UnlinkChild(id);
                    temp->rwRoot()->AddChild(moved, kids.back()->Id(), imAfter);
                }
            }
        }
        {
            WorkSpace scratch;
            scratch.SetGenerateThumbnail(false);
            snapshots_t one;
            one.snapshots.push_back(SnapshotInfo{temp, QString()});
            scratch.SetDocuments(one, QString(), true);
            *plane.data() = PixelPlane(scratch.SG_DataPyramid());
        }
        // Placement: the shallowest layer of the set.
        unsigned place = 0;
        size_t depth = ~size_t(0);
        for (auto it = set.layers.rbegin(); it != set.layers.rend(); ++it) {
            std::vector<unsigned> path;
            doc->GetPathToLayer(*it, path, true);
            if (path.size() < depth) {
                depth = path.size();
                place = *it;
            }
        }
        const shared_ptr<LayerGroup> parent = doc->GetParentGroup(place);
        target = parent ? parent->Id() : 0;
        merged->SetId(place);
        merged->SetName(doc->GetLayer(place)->Name());
        if (parent) {
            const auto& kids = parent->Children();
            const int at = indexOfChild(*parent, place);
            for (int i = at - 1; i >= 0 && anchor == 0; --i)
                if (!set.ExistLayer(kids[size_t(i)]->Id())) {
                    anchor = kids[size_t(i)]->Id();
                    mode = imAfter;
                }
            for (size_t i = size_t(at) + 1; i < kids.size() && anchor == 0; ++i)
                if (!set.ExistLayer(kids[i]->Id())) {
                    anchor = kids[i]->Id();
                    mode = imBefore;
                }
        }
        bool anyVisible = false;
        for (unsigned id : set.layers)
            anyVisible = anyVisible || doc->IsLayerVisible(id);
        if (!anyVisible) {
            merged->SetId(0);
            merged->SetName(QString());
        }
        for (unsigned id : set.layers) {
            shared_ptr<LayerGroup>& from = rwGetParentGroup(doc, id, -4);
            if (!from) {
                qCritical("Can't find parent group for LayerId(%d)\n", int(id));
                continue;
            }
            from->UnlinkChild(id);
        }
    }
    if (merged->Id() == 0) {
        merged->SetId(doc->MakeLayerId());
        merged->SetName(NextLayerName(ltRaster));
    }
    static_cast<RasterLayer*>(merged.get())->SetPlane(plane);
    ClearRestoreDocumentState();
    m_activeLayers.SetSingleActiveLayer(merged->Id());
    shared_ptr<Layer> add = merged;
    const unsigned id = internalAddLayer(add, true, target, anchor, eInsertMode(mode));
    const int result = m_sceneGraph->SetActiveLayer(m_document->GetLayer(id).get(), 0);
    SendWorkSpaceChanges(eWorkSpaceChanges(result | 0xE1));
}

bool WorkSpace::RasterizeLayer(const ActiveLayers& layers)
{
    requireTransaction();
    if (layers.layers.size() != 1)
        return false;
    const unsigned id = layers.layers[0];
    // A group is refused: one raster layer in its place would hold none of
    // its layers (a group has no pixels of its own), so they would be lost.
    const shared_ptr<Layer> old = m_document->GetLayer(id);
    if (!old || old->LayerType() == ltGroup || !m_document->GetParentGroup(id))
        return false;
    shared_ptr<DocumentData>& doc = rwDocument();
    const QString tag = genThumbnailTag(doc.get(), old.get());
    PlanePtr plane(new PixelPlane);
    IPoint offset = old->Offset();
    old->Rasterize(*plane.data(), offset);
    RasterLayer* raster = new RasterLayer;
    shared_ptr<Layer> r(raster);
    r->SetId(id);
    r->SetName(old->Name());
    r->SetState(LayerState((uint32_t(old->State()) & ~0x60u) | 0x20u));
    r->SetLayerLocks(old->Locks());
    r->SetOffset(offset);
    r->SetBlendChannels(old->BlendChannels());
    r->SetCombiner(old->Combiner());
    r->SetEffects(old->Effects());
    raster->SetPlane(plane);
    if (old->GetThumbnailTag(false) == tag && !tag.isEmpty()) {
        QImage image;
        if (old->GetThumbnail(image, false, 0))
            r->UpdateThumbnail(image, false, genThumbnailTag(doc.get(), r.get()));
    }
    if (old->Mask()) {
        r->SetMask(old->Mask());
        r->SetMaskLinked(old->IsMaskLinked());
        r->SetMaskOffset(old->MaskOffset());
        QImage image;
        if (old->GetThumbnailTag(true) == tag && old->GetThumbnail(image, true, 0))
            r->UpdateThumbnail(image, true, genThumbnailTag(doc.get(), r.get()));
    }
    r->InitValidation(doc.get());
    shared_ptr<LayerGroup>& parent = rwGetParentGroup(doc, id, 1);
    if (!parent)
        return false;
    parent->rwGetChild(id) = r;
    const int result = m_sceneGraph->ChangeNodeLayerToRasterLayer(id, raster);
    requestLayerThumbnails(r.get());
    SendWorkSpaceChanges(eWorkSpaceChanges((id == singleActive() ? 0xC0 : 0x20) | result));
    return true;
}


void WorkSpace::MoveLayerEffects(const ActiveLayers& layers, unsigned, int target)
{
    requireTransaction();
    if (layers.layers.size() != 1 || layers.effectIndices.empty())
        return;
    const unsigned id = layers.layers[0];
    const shared_ptr<Layer>& current = m_document->GetLayer(id);
    if (!current || current->LayerType() == ltAdjust || current->Effects().empty())
        return;
    const auto& effects = current->Effects();
    const int last = int(effects.size()) - 1;
    if (target < 0 || target > last)
        target = last;
    const std::vector<int>& chosen = layers.effectIndices;
    if (chosen.size() == 1 && chosen[0] == target)
        return;
    std::vector<shared_ptr<LayerEffect>> block, rest;
    for (int i : chosen)
        if (i >= 0 && i <= last)
            block.push_back(effects[size_t(i)]);
    for (int i = 0; i <= last; ++i)
        if (std::find(chosen.begin(), chosen.end(), i) == chosen.end())
            rest.push_back(effects[size_t(i)]);
    if (block.empty())
        return;
    const size_t at = std::min(size_t(target), rest.size());
    std::vector<shared_ptr<LayerEffect>> order(rest.begin(), rest.begin() + long(at));
    order.insert(order.end(), block.begin(), block.end());
    order.insert(order.end(), rest.begin() + long(at), rest.end());
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    layer->SetEffects(order);
    InvalidateLayerEffects(id, -2, layer->BlendChannels());
    std::vector<int> moved;
    for (size_t k = 0; k < block.size(); ++k)
        moved.push_back(int(at + k));
    m_activeLayers.SetActiveEffects(id, moved);
    int flags = oneLayerFlag(id);
    if (m_sceneGraph->LayerNode(id))
        flags |= LayerNodesChanged;
    SendWorkSpaceChanges(eWorkSpaceChanges(flags));
}

void WorkSpace::SetMaskActivated(int on)
{
    const unsigned id = singleActive();
    if (id == 0 || (on != 0) == (m_activeLayers.maskActive != 0))
        return;
    const shared_ptr<Layer>& layer = m_document->GetLayer(id);
    if (on && (!layer || !layer->Mask()))
        return;
    m_activeLayers.maskActive = on ? 1 : 0;
    const ChannelSet& working = m_sceneGraph->workingChannels;
    ChannelSet next;
    if (working.count() == 1) {
        const int only = int(working.front());
        if ((on && (only == 13 || only == 15)) || (!on && only == 14)) {
            next = m_document->ChannelSet();
        } else {
            SendWorkSpaceChanges(eWorkSpaceChanges(0x800C0));
            return;
        }
    } else if (on) {
        next.add(kMaskChannel);
    } else {
        SendWorkSpaceChanges(eWorkSpaceChanges(0x800C0));
        return;
    }
    m_sceneGraph->SetWorkingChannels(next);
    m_visibleChannels = m_sceneGraph->workingChannels;
    SendWorkSpaceChanges(eWorkSpaceChanges(0x800C4));
}

} // namespace Document
} // namespace Nuvel
