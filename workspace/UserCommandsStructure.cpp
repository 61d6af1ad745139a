// Layer structure commands: duplicate, delete, ungroup, merge, arrange,
// rasterise, apply masks, and the flags that tell menus which apply.
#include "workspace/UserCommands.h"
#include "workspace/UserCommandsSupport.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace Nuvel {
namespace Document {

namespace {

// Runs a modal box and maps the clicked button to an answer. Any way out other than the two added
// buttons, Cancel included, falls through to GroupCancel, so Delete treats a dismissed box as a
// refusal.
UserCommands::eGroupAnswer askGroupQuestion(const QString& groupName)
{
    QMessageBox box(QMessageBox::Question, QString(),
        QCoreApplication::translate("Document", " Delete the group '%1' and its contents or delete only the group ?")
            .arg(groupName),
        QMessageBox::Cancel);
    QPushButton* all =
        box.addButton(QCoreApplication::translate("Document", "Group and Contents"), QMessageBox::AcceptRole);
    QPushButton* only = box.addButton(QCoreApplication::translate("Document", "Group Only"), QMessageBox::RejectRole);
    // Pressing Enter therefore takes the group together with its contents.
    box.setDefaultButton(all);
    box.exec();
    if (box.clickedButton() == all)
        return UserCommands::GroupAndContents;
    if (box.clickedButton() == only)
        return UserCommands::GroupOnly;
    return UserCommands::GroupCancel;
}

// Delete calls through this pointer without a null test, so it must always hold a function.
// SetGroupQuestion keeps that rule by putting the built-in box back when it is given null.
UserCommands::GroupQuestionFn g_groupQuestion = &askGroupQuestion;

// Neither an open transaction nor an open isolation group.
bool atRootHistory(const WorkSpace* ws)
{
    if (ws->IsInTransaction())
        return false;
    const UndoRedo* group = ws->UndoTree().ActiveGroup();
    // No active group and the group with id 0 both count as the root history.
    return !group || group->id == 0;
}

// Bit 0x10 is tested in the locks the layer inherits as well as in its own, so a layer inside a
// locked group is refused even when it carries no lock itself.
bool allLockedStructure(const DocumentData& doc, unsigned id)
{
    LayerLocks inherited, own;
    doc.DetailLayerLocks(id, inherited, own);
    return (uint32_t(inherited) & 0x10) || (uint32_t(own) & 0x10);
}

int effectCountStructure(const Layer& layer)
{
    return int(layer.Effects().size());
}

} // namespace

// Returns the previous function so that a caller can install its own answer for a while and then
// restore the old one.
UserCommands::GroupQuestionFn UserCommands::SetGroupQuestion(GroupQuestionFn fn)
{
    GroupQuestionFn old = g_groupQuestion;
    g_groupQuestion = fn ? fn : &askGroupQuestion;
    return old;
}

// Copies effects, a mask or whole layers, tested in that order, so a set with both flags raised
// copies effects. Effects and masks go to the workspace's one active layer, while whole layers are
// placed by the workspace itself.
void UserCommands::Duplicate(WorkSpace* ws, const shared_ptr<DocumentData>& source, const ActiveLayers& layers,
    const IPoint& offset, const QString& undoName, const QString& layerName)
{
    if (!ws || !ws->Document() || !source || layers.layers.empty() || !atRootHistory(ws))
        return;
    // Identity of the document object decides this, not equality of content. It selects the
    // Duplicate or Copy wording and, for whole layers, the busy mode.
    const bool same = source.get() == ws->Document().get();
    const unsigned target = SingleId(ws->GetActiveLayers());
    if (layers.effects) {
        // Without a single target, or when source and target are the same layer, there is nothing
        // to do. Returning before the transaction opens keeps an empty step out of the history.
        if (!target || (same && SingleId(layers) == target))
            return;
        const bool one = layers.effectIndices.size() == 1;
        const char* text = same ? (one ? QT_TRANSLATE_NOOP("UserCommands", "Duplicate Layer Effect")
                                       : QT_TRANSLATE_NOOP("UserCommands", "Duplicate Layer Effects"))
                                : (one ? QT_TRANSLATE_NOOP("UserCommands", "Copy Layer Effect")
                                       : QT_TRANSLATE_NOOP("UserCommands", "Copy Layer Effects"));
        const shared_ptr<Layer>& from = source->GetLayer(SingleId(layers));
        ws->BeginTransaction(undoName.isEmpty() ? CommandText(text) : undoName, QString(), BusyEdit);
        // Each active effect of the source that the target does not carry
        // yet is appended (the workspace refuses a second one of a kind).
        if (from) {
            // A sorted copy makes the effects arrive in the order the source holds them, whatever
            // order they were selected in: indices {2, 0} are appended as 0, then 2. Indices out
            // of range and empty slots are skipped.
            std::vector<int> indices = layers.effectIndices;
            std::sort(indices.begin(), indices.end());
            for (int i : indices)
                if (i >= 0 && i < int(from->Effects().size()) && from->Effects()[size_t(i)])
                    ws->AddLayerEffect(target, shared_ptr<LayerEffect>(static_cast<LayerEffect*>(
                                                   from->Effects()[size_t(i)]->Clone())), -1);
        }
        // Stands outside the null test because the transaction is already open and has to be
        // closed on both paths.
        ws->Commit();
        return;
    }
    if (layers.maskActive) {
        const unsigned s = SingleId(layers);
        if (!s || !target || (same && s == target))
            return;
        const shared_ptr<Layer>& from = source->GetLayer(s);
        ws->BeginTransaction(
            undoName.isEmpty() ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Copy Layer Mask")) : undoName,
            QString(), BusyEdit);
        if (from)
            ws->SetLayerMask(target, from->Mask(), offset, false);
        ws->Commit();
        return;
    }
    const bool one = layers.layers.size() == 1;
    const char* text = same ? (one ? QT_TRANSLATE_NOOP("UserCommands", "Duplicate Layer")
                                   : QT_TRANSLATE_NOOP("UserCommands", "Duplicate Layers"))
                            : (one ? QT_TRANSLATE_NOOP("UserCommands", "Copy Layer")
                                   : QT_TRANSLATE_NOOP("UserCommands", "Copy Layers"));
    ws->BeginTransaction(undoName.isEmpty() ? CommandText(text) : undoName, QString(), same ? BusyEdit : BusyLongEdit);
    ws->Duplicate(source, layers, offset);
    // Read after the call because Duplicate may change the active layers. The name is applied only
    // if exactly one layer is active now; with two copies active SingleId gives 0 and layerName is
    // ignored.
    const unsigned created = SingleId(ws->GetActiveLayers());
    if (!layerName.isEmpty() && created)
        ws->SetLayerName(created, layerName);
    ws->Commit();
}

// With DeleteActiveTarget the flags in layers decide what goes: the mask first, then the effects,
// then the layer itself. The other modes name their target directly.
void UserCommands::Delete(WorkSpace* ws, const ActiveLayers& layers, bool skipQuestion, eDeleteMode mode)
{
    if (!ws || !ws->Document() || layers.layers.empty() || ws->IsInTransaction())
        return;
    // Holds a counted pointer instead of a reference, so the layer and the group pointer derived
    // from it stay valid while the question box runs its own event loop.
    const shared_ptr<Layer> layer = ws->Document()->GetLayer(layers.layers.front());
    if (!layer)
        return;
    if (layers.layers.size() > 1) {
        // These modes address a part of one layer or the shell of one group, so they do nothing
        // for a larger set. DeleteActiveTarget goes on to remove the layers even when maskActive
        // or effects is set.
        if (mode == DeleteUngroup || mode == DeleteMask || mode == DeleteEffects)
            return;
        ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Remove Layers")), QString(), BusyEdit);
        ws->RemoveLayer(layers);
        ws->Commit();
        return;
    }
    const unsigned id = layer->Id();
    if (mode == DeleteMask || (mode == DeleteActiveTarget && layers.maskActive)) {
        ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Remove Layer Mask")), QString(), BusyEdit);
        // An empty channel is how the mask is taken off the layer.
        ws->SetLayerMask(id, ChannelPtr(), IPoint(0, 0), false);
        ws->Commit();
        return;
    }
    if (mode == DeleteEffects || (mode == DeleteActiveTarget && layers.effects)) {
        const char* text = layers.effectIndices.size() == 1 ? QT_TRANSLATE_NOOP("UserCommands", "Remove Layer Effect")
                                                            : QT_TRANSLATE_NOOP("UserCommands", "Remove Layer Effects");
        ws->BeginTransaction(CommandText(text), QString(), BusyEdit);
        ws->RemoveLayerEffects(layers);
        ws->Commit();
        return;
    }
    const LayerGroup* group = dynamic_cast<const LayerGroup*>(layer.get());
    // Only a group with children can turn this off. A plain layer or an empty group is removed
    // without a question.
    bool withChildren = true;
    if (group && !group->Children().empty()) {
        if (mode == DeleteUngroup) {
            withChildren = false;
        } else if (!skipQuestion) {
            // Asked before the transaction opens, so a cancelled question leaves neither a history
            // step nor a busy state behind.
            const eGroupAnswer answer = g_groupQuestion(group->Name());
            if (answer == GroupCancel)
                return;
            withChildren = answer == GroupAndContents;
        }
    } else if (mode == DeleteUngroup) {
        return;
    }
    ws->BeginTransaction(mode == DeleteUngroup ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Ungroup Layers"))
                                               : CommandText(QT_TRANSLATE_NOOP("UserCommands", "Remove Layer")),
        QString(), BusyEdit);
    ws->RemoveLayer(id, withChildren);
    ws->Commit();
}

// Mirrors the modes of Delete for menus but asks for more: no isolation group may be open, the
// locks are examined and the root must keep a child.
bool UserCommands::CanDelete(const WorkSpace* ws, const ActiveLayers& layers, eDeleteMode mode)
{
    if (!ws || !ws->Document() || layers.layers.empty() || !atRootHistory(ws))
        return false;
    const DocumentData& doc = *ws->Document();
    // Is 0 for a set of several layers, which makes the mask, effect and ungroup cases below
    // answer false for them.
    const unsigned single = SingleId(layers);
    const shared_ptr<Layer>& one = doc.GetLayer(single);
    if (mode == DeleteActiveTarget && (layers.maskActive || layers.effects))
        return single && one && !allLockedStructure(doc, single);
    if (mode == DeleteMask || mode == DeleteEffects) {
        if (!single || !one)
            return false;
        if (mode == DeleteMask ? !one->Mask() : effectCountStructure(*one) == 0)
            return false;
        return !allLockedStructure(doc, single);
    }
    if (mode == DeleteUngroup)
        return single && one && one->LayerType() == ltGroup && !allLockedStructure(doc, single);

    const LayerGroup& root = *doc.Root();
    const int rootChildren = int(root.Children().size());
    // Counts the chosen layers that sit directly under the root. The final comparison refuses when
    // that is all of them: with three root children, choosing three gives false and choosing two
    // gives true. Nested layers never add to the count.
    int rootLevel = 0;
    bool first = true;
    for (unsigned id : layers.layers) {
        const shared_ptr<Layer>& l = doc.GetLayer(id);
        const shared_ptr<LayerGroup> parent = doc.GetParentGroup(id);
        if (!l || !parent)
            continue;
        const bool atRoot = parent.get() == &root || parent->Id() == 0;
        if (atRoot)
            ++rootLevel;
        // The only child of the root cannot go, which is known from the first layer found, before
        // any lock is looked at.
        if (first && atRoot && rootChildren == 1)
            return false;
        first = false;
        if (allLockedStructure(doc, id))
            return false;
        // Removing a group takes its descendants along, so one locked layer anywhere the visitor
        // reaches blocks the whole command.
        if (l->LayerType() == ltGroup) {
            ExistLockedChildren locked;
            l->Accept(&locked);
            if (locked.stop)
                return false;
        }
    }
    return rootLevel != rootChildren;
}

void UserCommands::MergeLayer(WorkSpace* ws, const ActiveLayers& layers, unsigned kind)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    const char* text = kind == MergeAll       ? QT_TRANSLATE_NOOP("UserCommands", "Merge All")
                       : kind == MergeVisible ? QT_TRANSLATE_NOOP("UserCommands", "Merge Visible")
                       : kind == MergeGroup   ? QT_TRANSLATE_NOOP("UserCommands", "Merge Group")
                                              : QT_TRANSLATE_NOOP("UserCommands", "Merge Layers");
    ws->BeginTransaction(CommandText(text), QString(), BusyLongEdit);
    // The second argument is set when either of the two low bits of kind is set, the third for
    // MergeVisible alone.
    ws->MergeLayer(layers, (kind & 0x3) != 0, kind == MergeVisible);
    ws->Commit();
}

// Builds the set of merge kinds a menu may offer. The document-wide kinds depend on what the whole
// tree contains, MergeGroup and MergeActive on the chosen layers.
unsigned UserCommands::MergeFlags(const WorkSpace* ws, const ActiveLayers& layers)
{
    if (!ws || !ws->Document())
        return 0;
    const DocumentData& doc = *ws->Document();
    // Normalising edits the set in place, so it works on a copy. The tests on layers.layers.size()
    // further down still need the count the caller passed in.
    ActiveLayers normal = layers;
    doc.NormalizeActiveLayers(normal, 0);
    if (normal.layers.empty())
        return 0;
    int v = 0, g = 0;
    for (unsigned id : normal.layers)
        if (const shared_ptr<Layer>& l = doc.GetLayer(id))
            if (l->IsVisible()) {
                ++v;
                if (l->LayerType() == ltGroup)
                    ++g;
            }
    unsigned flags = 0;
    if (doc.Root()->HasManyLayers() && layers.layers.size() == 1) {
        Helpers::ExistHiddenAndVisible query;
        doc.Root()->Accept(&query);
        if (query.visible > 0)
            flags |= MergeAll;
        // Needs something hidden to leave out; with every layer visible the command would do the
        // same as MergeAll.
        if (query.visible > 0 && query.hidden > 0)
            flags |= MergeVisible;
    }
    if (v == 0)
        return flags;
    // One visible group chosen alone can be merged into itself. Otherwise two layers are needed,
    // and hidden ones count: one visible and one hidden layer give v = 1 but a normalised size of
    // 2, hence MergeActive. A lone visible layer that is no group gets neither.
    if (g == 1 && v == 1 && layers.layers.size() == 1)
        flags |= MergeGroup;
    else if (v >= 2 || normal.layers.size() >= 2)
        flags |= MergeActive;
    return flags;
}

// Finds a sibling to insert next to and leaves the move to the workspace. Index 0 of the children
// is the front, and the parent of the first chosen layer supplies the siblings for the whole set.
void UserCommands::ArrangeLayers(WorkSpace* ws, const ActiveLayers& layers, eLayerArrange move)
{
    if (!ws || !ws->Document() || layers.layers.empty() || ws->IsInTransaction())
        return;
    const DocumentData& doc = *ws->Document();
    if (!doc.GetLayer(layers.layers.front()))
        return;
    const shared_ptr<LayerGroup> parent = doc.GetParentGroup(layers.layers.front());
    if (!parent)
        return;
    const std::vector<shared_ptr<Layer>>& children = parent->Children();
    const int n = int(children.size());
    unsigned target = 0;
    eInsertMode mode = imBefore;
    const char* text = nullptr;
    switch (move) {
    case BringToFront:
        target = n ? children.front()->Id() : 0;
        text = QT_TRANSLATE_NOOP("UserCommands", "Bring To Front");
        break;
    case SendToBack:
        target = n ? children.back()->Id() : 0;
        mode = imAfter;
        text = QT_TRANSLATE_NOOP("UserCommands", "Send To Back");
        break;
    case BringForward:
        // Starts at 1 because the child at index 0 has nothing in front of it. With children A, B,
        // C and C chosen, i = 2 makes B the target and the result is A, C, B.
        for (int i = 1; i < n; ++i)
            if (layers.ExistLayer(children[size_t(i)]->Id())) {
                target = children[size_t(i - 1)]->Id();
                break;
            }
        text = QT_TRANSLATE_NOOP("UserCommands", "Bring Forward");
        break;
    case SendBackward:
        // Searches from the back. If the rearmost chosen layer is already last, target stays 0 and
        // the command ends without a transaction.
        for (int i = n - 1; i >= 0; --i)
            if (layers.ExistLayer(children[size_t(i)]->Id())) {
                if (i + 1 < n)
                    target = children[size_t(i + 1)]->Id();
                break;
            }
        mode = imAfter;
        text = QT_TRANSLATE_NOOP("UserCommands", "Send Backward");
        break;
    default:
        return;
    }
    if (!target)
        return;
    ws->BeginTransaction(CommandText(text), QString(), BusyEdit);
    ws->MoveLayer(layers, parent->Id(), target, mode);
    ws->Commit();
}

unsigned UserCommands::ArrangeLayersFlags(const WorkSpace* ws, const ActiveLayers& layers)
{
    if (!ws || !ws->Document() || layers.layers.empty())
        return 0;
    const DocumentData& doc = *ws->Document();
    if (!doc.GetLayer(layers.layers.front()))
        return 0;
    const shared_ptr<LayerGroup> parent = doc.GetParentGroup(layers.layers.front());
    if (!parent)
        return 0;
    const std::vector<shared_ptr<Layer>>& children = parent->Children();
    const size_t n = children.size();
    const size_t k = layers.layers.size();
    // When every sibling is chosen there is nothing left to move past.
    if (k == n)
        return 0;
    auto indexOf = [&](unsigned id) -> int {
        for (size_t i = 0; i < n; ++i)
            if (children[i] && children[i]->Id() == id)
                return int(i);
        return -1;
    };
    std::vector<int> at;
    for (unsigned id : layers.layers) {
        const int i = indexOf(id);
        if (i < 0)
            return 0;
        // Keeps the order of the chosen ids, not of the children; the run test and the use of
        // front and back below rely on the two agreeing.
        at.push_back(i);
    }
    // Positions {1, 2, 3} form an unbroken run and go on to the edge tests. {1, 3} has a gap and
    // takes the fixed answer.
    if (k >= 2)
        for (size_t i = 1; i < k; ++i)
            if (at[i] != at[0] + int(i))
                return 0x9;
    unsigned flags = 0;
    // The low pair of bits stands for moves to the front, the high pair for moves to the back.
    // Among four children, positions {1, 2} give 0xF and {0, 1} give 0xC.
    if (at.front() != 0)
        flags |= 0x3;
    if (at.back() != int(n) - 1)
        flags |= 0xC;
    return flags;
}

bool UserCommands::RasterizeLayer(WorkSpace* ws, const ActiveLayers& layers, const QString& name)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return false;
    ws->BeginTransaction(name.isEmpty() ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Rasterize Layer")) : name,
        QString(), BusyEdit);
    if (!ws->RasterizeLayer(layers)) {
        // A refused rasterisation is rolled back, so it leaves no history step and the caller
        // learns of it from the result.
        ws->Rollback();
        return false;
    }
    ws->Commit();
    return true;
}

void UserCommands::ApplyLayerMask(WorkSpace* ws, const ActiveLayers& layers)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Apply Layer Mask")), QString(), BusyEdit);
    ws->ApplyLayerMask(layers);
    ws->Commit();
}

namespace Helpers {

// The root is not counted. A hidden group counts once and raises stop whatever has been seen so
// far, so that its children do not add to the counts; ExitLayerGroup then lowers stop again.
void ExistHiddenAndVisible::VisitLayerGroup(const LayerGroup* group)
{
    if (group->Id() == 0)
        return;
    if (group->IsVisible()) {
        ++visible;
        stop = visible > 0 && hidden > 0;
    } else {
        ++hidden;
        stop = true;
    }
}

void ExistHiddenAndVisible::ExitLayerGroup(const LayerGroup* group)
{
    // Lowers stop only while one of the two kinds is still missing. Once both are known it stays
    // raised, as the answer cannot change any more.
    if (group->Id() != 0 && stop && (visible == 0 || hidden == 0))
        stop = false;
}

void ExistHiddenAndVisible::UnhandledVisit(const Layer* layer)
{
    if (layer->IsVisible())
        ++visible;
    else
        ++hidden;
    stop = visible >= 1 && hidden >= 1;
}

} // namespace Helpers

// Here stop is also the result that CanDelete reads. Own locks are enough, because the group above
// has already been tested along with what it inherits.
void ExistLockedChildren::UnhandledVisit(const Layer* layer)
{
    if (uint32_t(layer->Locks()) & 0x10)
        stop = true;
}

} // namespace Document
} // namespace Nuvel
