// Selection edits of the workspace: creating, filling, duplicating, moving,
// naming, locking, activating and removing the document's selections.
#include "workspace/WorkSpace.h"

#include "document/scene/SceneGraph.h"

namespace Nuvel {
namespace Document {

namespace {

ChannelPtr emptyRasterSelEdits(const ISize& size)
{
    return ChannelPtr(new DataChannel(size, -1));
}

} // namespace

unsigned WorkSpace::AddSelection(shared_ptr<Selection>& selection, bool activate, unsigned sibling, eInsertMode mode)
{
    requireTransaction();
    if (!selection)
        return 0;
    shared_ptr<DocumentData>& doc = rwDocument();
    doc.ExclusiveData();
    if (selection->Id() == 0) {
        selection.ExclusiveData();
        selection->SetId(doc->MakeSelectionId());
    }
    selection->InitValidation(doc.get());
    QImage image;
    if (m_sceneGraph->generateThumbnail && !selection->GetThumbnail(image, 0))
        m_sceneGraph->AddThumbnailInfo(ttSelection, selection->Id());
    doc->AddSelection(selection, sibling, mode);
    const unsigned id = selection->Id();
    if (activate) {
        m_activeSelection = id;
        m_lastActiveSelection = 0;
        doc->SetActiveSelection(id);
        const int result = m_sceneGraph->SetActiveSelection(doc->GetSelection(id, false).get());
        SendWorkSpaceChanges(eWorkSpaceChanges(result | 0x700));
    } else {
        SendWorkSpaceChanges(SelectionListChanged);
    }
    return id;
}

void WorkSpace::RemoveSelection(unsigned id)
{
    requireTransaction();
    if (!m_document->GetSelection(id, false))
        return;
    shared_ptr<DocumentData>& doc = rwDocument();
    doc.ExclusiveData();
    doc->UnlinkSelection(id);
    if (m_lastActiveSelection == id)
        m_lastActiveSelection = 0;
    if (m_activeSelection == id) {
        m_activeSelection = 0;
        doc->SetActiveSelection(0);
        const int result = m_sceneGraph->SetActiveSelection(nullptr);
        SendWorkSpaceChanges(eWorkSpaceChanges(result | 0x700));
    } else {
        SendWorkSpaceChanges(SelectionListChanged);
    }
}

void WorkSpace::SetActiveSelection(unsigned id)
{
    if (id == m_activeSelection)
        return;
    m_lastActiveSelection = id == 0 ? m_activeSelection : 0;
    m_activeSelection = id;
    const bool inside = IsInTransaction();
    if (inside) {
        rwDocument().ExclusiveData();
        m_document->SetActiveSelection(id);
    }
    else
        m_cleanDocument = nullptr; // the choice is stored with the next commit
    const int result = m_sceneGraph->SetActiveSelection(m_document ? m_document->GetSelection(id, false).get() : nullptr);
    SendWorkSpaceChanges(eWorkSpaceChanges(result | (inside ? 0x80600 : 0x90600)));
}

void WorkSpace::SetSelectionRaster(unsigned id, const ChannelPtr& raster)
{
    requireTransaction();
    shared_ptr<Selection>& selection = rwGetSelection(rwDocument(), id, 0);
    if (!selection)
        return;
    selection->SetRaster(raster);
    InvalidateSelection(id, true);
    SendWorkSpaceChanges(eWorkSpaceChanges(id == m_activeSelection ? 0x600 : 0x100));
}

void WorkSpace::TranslateSelection(unsigned id, const IPoint& offset)
{
    requireTransaction();
    shared_ptr<DocumentData>& doc = rwDocument();
    doc.ExclusiveData();
    shared_ptr<Selection>& selection = rwGetSelection(doc, id, 0);
    if (!selection)
        return;
    selection->Translate(offset, doc->Size(), XFormStrategy());
    if (id == m_activeSelection) {
        InvalidateSelection(id, true);
        SendWorkSpaceChanges(eWorkSpaceChanges(0x600));
    }
}

void WorkSpace::SetSelectionLocked(unsigned id, bool locked)
{
    requireTransaction();
    shared_ptr<Selection>& selection = rwGetSelection(rwDocument(), id, 1);
    if (!selection)
        return;
    selection->SetLocked(locked);
    SendWorkSpaceChanges(eWorkSpaceChanges(id == m_activeSelection ? 0x400 : 0x100));
}

void WorkSpace::SetSelectionName(unsigned id, const QString& name)
{
    requireTransaction();
    shared_ptr<Selection>& selection = rwGetSelection(rwDocument(), id, 1);
    if (!selection)
        return;
    selection->SetName(name);
    SendWorkSpaceChanges(eWorkSpaceChanges(id == m_activeSelection ? 0x400 : 0x100));
}

unsigned WorkSpace::workingSelectionTarget() const
{
    if (!m_document)
        return 0;
    const unsigned candidate = m_activeSelection ? m_activeSelection : m_lastActiveSelection;
    const shared_ptr<Selection>& c = m_document->GetSelection(candidate, false);
    if (c && !c->IsLocked())
        return candidate;
    for (const shared_ptr<Selection>& s : m_document->Selections())
        if (s && !s->IsLocked())
            return s->Id();
    return 0;
}

void WorkSpace::Duplicate(const shared_ptr<Selection>& source, const IPoint& offset, bool activate)
{
    requireTransaction();
    if (!source)
        return;
    const IPoint at(source->Offset().x + offset.x, source->Offset().y + offset.y);
    const unsigned target = workingSelectionTarget();
    shared_ptr<DocumentData>& doc = rwDocument();
    doc.ExclusiveData();
    if (target != 0) {
        shared_ptr<Selection>& selection = rwGetSelection(doc, target, 0);
        selection->SetRaster(source->Raster());
        selection->SetOffset(at);
        selection->InitValidation(doc.get());
        if (m_sceneGraph->generateThumbnail)
            m_sceneGraph->AddThumbnailInfo(ttSelection, target);
        if (target == m_activeSelection) {
            InvalidateSelection(target, true);
            SendWorkSpaceChanges(eWorkSpaceChanges(0x600));
        } else if (activate) {
            m_activeSelection = target;
            m_lastActiveSelection = 0;
            doc->SetActiveSelection(target);
            const int result = m_sceneGraph->SetActiveSelection(doc->GetSelection(target, false).get());
            SendWorkSpaceChanges(eWorkSpaceChanges(result | 0x600));
        }
        return;
    }
    shared_ptr<Selection> added(new Selection);
    added->SetName(NextSelectionName());
    added->SetRaster(source->Raster());
    added->SetOffset(at);
    AddSelection(added, activate, 0, imBefore);
}

DataChannel* WorkSpace::CreateSelectionRaster(Selection*& out, bool activate, bool keepContents)
{
    requireTransaction();
    out = nullptr;
    shared_ptr<DocumentData>& doc = rwDocument();
    doc.ExclusiveData();
    const unsigned candidate = m_activeSelection ? m_activeSelection : m_lastActiveSelection;
    const shared_ptr<Selection> c = doc->GetSelection(candidate, false);
    unsigned target = 0;
    shared_ptr<Selection> copySource;
    if (c && !c->IsLocked()) {
        target = candidate;
    } else if (c && keepContents && m_activeSelection != 0) {
        copySource = c;
    } else {
        for (const shared_ptr<Selection>& s : doc->Selections())
            if (s && !s->IsLocked()) {
                target = s->Id();
                break;
            }
    }
    DataChannel* result = nullptr;
    if (copySource) {
        shared_ptr<Selection> clone(static_cast<Selection*>(copySource->Clone()));
        clone->SetId(0);
        clone->SetName(NextSelectionName());
        clone->SetLocked(false);
        clone->UpdateThumbnail(QImage(), QString());
        clone->rwRaster().exclusiveData();
        AddSelection(clone, activate, 0, imBefore);
        out = const_cast<Selection*>(m_document->GetSelection(clone->Id(), false).get());
        result = out ? out->rwRaster().data() : nullptr;
    } else if (target != 0 && keepContents && target == m_activeSelection) {
        shared_ptr<Selection>& selection = rwGetSelection(doc, target, 0);
        ChannelPtr& raster = selection->rwRaster();
        raster.exclusiveData();
        InvalidateSelection(target, false);
        SendWorkSpaceChanges(eWorkSpaceChanges(0x600));
        out = selection.get();
        result = raster.data();
    } else if (target != 0) {
        shared_ptr<Selection>& selection = rwGetSelection(doc, target, 0);
        selection->SetRaster(emptyRasterSelEdits(doc->Size()));
        selection->SetOffset(IPoint(0, 0));
        out = selection.get();
        if (target == m_activeSelection) {
            InvalidateSelection(target, false);
            SendWorkSpaceChanges(eWorkSpaceChanges(0x600));
        } else if (activate) {
            m_activeSelection = target;
            m_lastActiveSelection = 0;
            doc->SetActiveSelection(target);
            const int sg = m_sceneGraph->SetActiveSelection(out);
            if (m_sceneGraph->generateThumbnail)
                m_sceneGraph->AddThumbnailInfo(ttSelection, target);
            SendWorkSpaceChanges(eWorkSpaceChanges(sg | 0x600));
        }
        out = const_cast<Selection*>(m_document->GetSelection(target, false).get());
        result = out->rwRaster().data();
    } else {
        shared_ptr<Selection> added(new Selection);
        added->SetName(NextSelectionName());
        added->SetRaster(emptyRasterSelEdits(doc->Size()));
        AddSelection(added, activate, 0, imBefore);
        out = const_cast<Selection*>(m_document->GetSelection(added->Id(), false).get());
        result = out ? out->rwRaster().data() : nullptr;
    }
    if (out)
        out->SetDirtyOpacityBounds();
    return result;
}

} // namespace Document
} // namespace Nuvel
