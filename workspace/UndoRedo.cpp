/*
 * Keeps a document's undo history as a tree: a group holds a list of entries and a current
 * position, and an entry may nest a further group. Two states, one of them active, let the last
 * change be flipped back and forth. Walk follows the current positions down from the root to the
 * group whose id the state names, and many queries and edits start there. Commit, Delete and the
 * isolation group methods first call ExclusiveState_Tree, which leaves the old tree to the other
 * state and gives the active one a clone, so group pointers taken earlier belong to the old tree.
 */
#include "workspace/UndoRedo.h"

#include "document/MetaData.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace Nuvel {
namespace Document {

namespace {

// Translation context used when a step name carries no context tag of its own.
const QString kUndoContext = QStringLiteral("UndoRedo");

QString translateText(const QString& context, const QString& source)
{
    // The temporary byte arrays live until the end of this full expression, so both pointers stay
    // valid during the call.
    return QCoreApplication::translate(context.toLocal8Bit().constData(), source.toLocal8Bit().constData());
}

bool eligibleStep(const UndoRedo::DataHolder& e)
{
    // Depends on the order of the enum: types from Checkpoint upwards are not undo or redo stops.
    // An entry whose nested group has no entries is passed over too.
    return e.type < UndoRedo::Checkpoint && (!e.nested || !e.nested->entries.empty());
}

} // namespace

// ---- markup

bool UndoRedo::ParseTranslate(const QString& text, QString& context, QString& source, int n)
{
    // Even on failure an empty text yields usable values, an empty source and the default context,
    // which Translate relies on because it ignores the result for n = 0.
    if (text.isEmpty()) {
        source.clear();
        context = kUndoContext;
        return false;
    }
    // With n = 0 the main phrase is read, which is whatever precedes {TT1}. For "Move
    // %1{TC}Tool{TT1}Layer{/TT1}" the source becomes "Move %1" and the context "Tool".
    if (n <= 0) {
        const int end = text.indexOf(QLatin1String("{TT1}"));
        const QString main = end < 0 ? text : text.left(end);
        const int tc = main.indexOf(QLatin1String("{TC}"));
        if (tc >= 0) {
            source = main.left(tc);
            context = main.mid(tc + 4);
        } else {
            source = main;
            context = kUndoContext;
        }
        return true;
    }
    const QString open = QStringLiteral("{TT%1}").arg(n);
    const QString close = QStringLiteral("{/TT%1}").arg(n);
    const int start = text.indexOf(open);
    const int end = text.indexOf(close);
    // The offset 5 is the length of "{TT1}", so the arithmetic here and at the context tag holds
    // for a one-digit n. When a tag is missing or the closing tag comes too early, source and
    // context keep their previous values.
    if (start < 0 || end < 0 || end < start + 5)
        return false;
    const QString param = text.mid(start + 5, end - start - 5);
    const int tc = param.indexOf(QStringLiteral("{TC%1}").arg(n));
    if (tc >= 0) {
        source = param.left(tc);
        context = param.mid(tc + 5);
    } else {
        source = param;
        context = kUndoContext;
    }
    return true;
}

// Translates the main phrase first and then puts the separately translated first parameter in
// place of %1. Without an installed translation, "Move %1{TT1}Layer{/TT1}" gives "Move Layer". A
// parameter is looked up only if the translated phrase still contains %1.
QString UndoRedo::Translate(const QString& text)
{
    QString context, source;
    ParseTranslate(text, context, source, 0);
    QString result = translateText(context, source);
    if (result.contains(QLatin1String("%1")) && ParseTranslate(text, context, source, 1))
        result = result.arg(translateText(context, source));
    return result;
}

// Splits a name at the {UT} tag: main selects the text before it, otherwise the text after it is
// returned. Without a tag the whole text counts as main and the user part is empty.
QString UndoRedo::DataHolder::ParseInfoText(const QString& text, bool main)
{
    if (text.isEmpty())
        return QString();
    const int tag = text.indexOf(QLatin1String("{UT}"));
    if (tag < 0)
        return main ? text : QString();
    return main ? text.left(tag) : text.mid(tag + 4);
}

void UndoRedo::DataHolder::ClearUserTag()
{
    const int tag = infoText.indexOf(QLatin1String("{UT}"));
    if (tag < 0)
        return;
    // The user part ends at the next opening brace, so markup behind it survives:
    // "Crop{UT}note{TT1}x{/TT1}" becomes "Crop{TT1}x{/TT1}". With no further brace, everything
    // from the tag on is removed.
    const int next = infoText.indexOf(QLatin1Char('{'), tag + 4);
    infoText.remove(tag, next < 0 ? infoText.size() - tag : next - tag);
}

void UndoRedo::DataHolder::swap(DataHolder& o)
{
    std::swap(document, o.document);
    infoText.swap(o.infoText);
    iconName.swap(o.iconName);
    std::swap(nested, o.nested);
    std::swap(type, o.type);
}

// ---- groups

uint32_t UndoRedo::NextGroupId()
{
    // Pre-increment makes 1 the first id handed out. Id 0 stays reserved, since the tree code
    // recognises the root group by it. The counter is shared by all trees in the process.
    static uint32_t counter = 0;
    return ++counter;
}

bool UndoRedo::SetPosition(int pos)
{
    if (pos == position)
        return true;
    // Position -1 is valid and means that the group stands before its first entry, where its
    // initDocument is the current document.
    if (pos < -1 || pos >= int(entries.size()))
        return false;
    position = pos;
    return true;
}

int UndoRedo::NestedIndex(const UndoRedo* group) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].nested.get() == group)
            return int(i);
    return -1;
}

// Depth-first search for the entry that nests the group. Failed branches set index to -1 on their
// way out, but a later match overwrites it, so index is meaningful only together with a non-null
// result.
UndoRedo* UndoRedo::GetParent(const UndoRedo* group, int& index)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        UndoRedo* child = entries[i].nested.get();
        if (!child)
            continue;
        if (child == group) {
            index = int(i);
            return this;
        }
        if (UndoRedo* found = child->GetParent(group, index))
            return found;
    }
    index = -1;
    return nullptr;
}

UndoRedo* UndoRedo::FindGroup(uint32_t groupId)
{
    if (id == groupId)
        return this;
    for (DataHolder& e : entries)
        if (e.nested)
            if (UndoRedo* found = e.nested->FindGroup(groupId))
                return found;
    return nullptr;
}

// Copies the structure of the tree but not the documents, which stay shared between both copies.
// Ids are kept, so a group can be found again in the clone by its id although its address differs.
SmartPtr<UndoRedo> UndoRedo::CloneTree() const
{
    SmartPtr<UndoRedo> copy(new UndoRedo);
    copy->id = id;
    copy->name = name;
    copy->syncMode = syncMode;
    copy->initDocument = initDocument;
    copy->entries = entries;
    copy->position = position;
    // The backup tree is shared with the original rather than cloned.
    copy->backupTree = backupTree;
    copy->savedPosition = savedPosition;
    // Copying the list left the nested pointers aimed at the original groups. Each one is replaced
    // by its own clone, otherwise moving a position in one tree would move it in the other.
    for (DataHolder& e : copy->entries)
        if (e.nested)
            e.nested = e.nested->CloneTree();
    return copy;
}

void UndoRedo::swap(UndoRedo& o)
{
    std::swap(id, o.id);
    name.swap(o.name);
    std::swap(syncMode, o.syncMode);
    std::swap(initDocument, o.initDocument);
    entries.swap(o.entries);
    std::swap(position, o.position);
    std::swap(backupTree, o.backupTree);
    std::swap(savedPosition, o.savedPosition);
}

// ---- the tree

UndoRedoTree::UndoRedoTree()
{
    states[0].tree = SmartPtr<UndoRedo>(new UndoRedo);
    // Both states start on the same tree with equal values, so CanFlipState reports nothing to
    // flip.
    states[1] = states[0];
}

void UndoRedoTree::swap(UndoRedoTree& o)
{
    std::swap(maxSize, o.maxSize);
    for (int i = 0; i < 2; ++i)
        std::swap(states[i], o.states[i]);
    std::swap(activeState, o.activeState);
    std::swap(flipUndoes, o.flipUndoes);
    std::swap(inTransaction, o.inTransaction);
    transaction.swap(o.transaction);
}

void UndoRedoTree::SetMaxSize(int n)
{
    // Zero or a negative number means no limit; CheckLimitSize tests for this exact value.
    maxSize = n > 0 ? uint32_t(n) : 0xFFFFFFFFu;
}

// Rebuilds the history from loaded snapshots. They come first as checkpoints, followed by one
// Opening entry that holds the chosen document and becomes current. Two named snapshots and a
// nameless third give a list of three entries with position 2.
const shared_ptr<DocumentData>& UndoRedoTree::Init(const snapshots_t& snapshots)
{
    UndoRedo* root = states[0].tree.get();
    root->entries.clear();
    const int count = int(snapshots.snapshots.size());
    shared_ptr<DocumentData> chosen;
    if (count == 0) {
        // Nothing was loaded: the history starts at an empty document.
        chosen.reset(new DocumentData);
    } else {
        int index = snapshots.CurrentIndex();
        for (int i = 0; i < count; ++i) {
            const SnapshotInfo& s = snapshots.snapshots[size_t(i)];
            // A nameless last element is the working document and not a snapshot, the form in
            // which GetSnapshots writes it. It is chosen as the current document and gets no
            // checkpoint entry.
            if (i == count - 1 && s.name.isEmpty()) {
                index = i;
                break;
            }
            const bool autoSave = s.name == QLatin1String("$AUTO_SAVE$");
            root->entries.emplace_back(s.document, autoSave ? QStringLiteral("Auto Save") : s.name,
                QStringLiteral("components/checkpoint"), SmartPtr<UndoRedo>(),
                autoSave ? UndoRedo::AutoSave : UndoRedo::Checkpoint);
        }
        chosen = snapshots.snapshots[size_t(index)].document;
    }
    root->initDocument = chosen;
    root->entries.emplace_back(chosen, QStringLiteral("Open"), QString(), SmartPtr<UndoRedo>(), UndoRedo::Opening);
    root->position = int(root->entries.size()) - 1;
    states[0].groupId = 0;
    // In the active state -2 says that the live position is the one stored in the tree itself. A
    // real position, -1 or above, is noted in a state when it becomes the inactive one.
    states[0].position = -2;
    states[0].name = QStringLiteral("Open");
    // Making the states equal discards whatever could be flipped to before loading.
    states[1] = states[0];
    activeState = 0;
    flipUndoes = true;
    return root->initDocument;
}

void UndoRedoTree::BeginTransaction(const UndoRedo::DataHolder& record)
{
    // Until Commit, the document kept here is the one from before the edit. Commit compares
    // against it and Rollback hands it back.
    transaction = UndoRedo::DataHolder(record.document, record.infoText, record.iconName);
    inTransaction = true;
}

void UndoRedoTree::Commit(const shared_ptr<DocumentData>& doc)
{
    // An edit that ends with the same document pointer leaves no step and does not touch the redo
    // entries.
    if (doc != transaction.document) {
        transaction.document = doc;
        ExclusiveState_Tree(transaction.infoText);
        // The group must be looked up after ExclusiveState_Tree, because that call has just
        // replaced the active tree by a clone. The old tree, with its redo steps, remains in the
        // other state.
        UndoRedo* g = Walk(states[activeState]);
        DeleteToEnd(g, g->position + 1);
        // Makes room for the one entry pushed next, so it has to run before the push.
        CheckLimitSize(g);
        g->entries.push_back(transaction);
        g->position = int(g->entries.size()) - 1;
    }
    transaction.clear();
    inTransaction = false;
}

void UndoRedoTree::Rollback(shared_ptr<DocumentData>& doc)
{
    doc = transaction.document;
    transaction.clear();
    inTransaction = false;
}

// Descends through the entry at each group's current position until the wanted id is reached. If
// the positions do not lead there, the deepest group reached is returned, so a caller that depends
// on the id has to compare it, as SetPosition does.
UndoRedo* UndoRedoTree::Walk(const sState& state)
{
    UndoRedo* node = state.tree.get();
    while (node && node->id != state.groupId) {
        if (node->position < 0 || node->position >= int(node->entries.size()))
            break;
        UndoRedo* next = node->entries[size_t(node->position)].nested.get();
        if (!next)
            break;
        node = next;
    }
    return node;
}

UndoRedo* UndoRedoTree::ActiveGroup(const sState& state) const
{
    return Walk(state);
}

const shared_ptr<DocumentData>& UndoRedoTree::ActualDocument() const
{
    const UndoRedo* g = Walk(states[activeState]);
    if (!g)
        return EmptyPtr<DocumentData>();
    if (g->position >= 0 && g->position < int(g->entries.size()))
        return g->entries[size_t(g->position)].document;
    // Before the first entry, the document the group started from is the current one.
    return g->initDocument;
}

const shared_ptr<DocumentData>& UndoRedoTree::InitDocument() const
{
    return states[0].tree->initDocument;
}

const shared_ptr<DocumentData>& UndoRedoTree::ActiveInitDocument() const
{
    const UndoRedo* g = Walk(states[activeState]);
    return g ? g->initDocument : EmptyPtr<DocumentData>();
}

UndoRedo* UndoRedoTree::FindGroup(uint32_t groupId) const
{
    return states[activeState].tree->FindGroup(groupId);
}

UndoRedo* UndoRedoTree::Search(UndoRedo* node, const UndoRedo* group, int& index)
{
    return node->GetParent(group, index);
}

// Tries the chain of current positions first, which is short, and falls back to a search of the
// whole tree. The root has no parent, so it yields null and index -1.
UndoRedo* UndoRedoTree::GetParent(const UndoRedo* group, int& index) const
{
    index = -1;
    if (!group)
        return nullptr;
    // Along the walk first, then anywhere in the tree.
    const sState& s = states[activeState];
    UndoRedo* node = s.tree.get();
    while (node && node->position >= 0 && node->position < int(node->entries.size())) {
        UndoRedo* next = node->entries[size_t(node->position)].nested.get();
        if (!next)
            break;
        if (next == group) {
            index = node->position;
            return node;
        }
        if (node->id == s.groupId)
            break;
        node = next;
    }
    return Search(s.tree.get(), group, index);
}

// The result points into the parent's entry vector and is invalid once entries are added to or
// removed from it. For the root it is null.
UndoRedo::DataHolder* UndoRedoTree::GroupAsEntry(const UndoRedo* group) const
{
    int index = -1;
    UndoRedo* parent = GetParent(group, index);
    return parent && index >= 0 ? &parent->entries[size_t(index)] : nullptr;
}

namespace {
// On success path holds the groups from the starting node down to the match. On failure the node
// is popped again, so path is as it was before the call.
bool pathTo(UndoRedo* node, uint32_t id, std::vector<UndoRedo*>& path)
{
    path.push_back(node);
    if (node->id == id)
        return true;
    for (UndoRedo::DataHolder& e : node->entries)
        if (e.nested && pathTo(e.nested.get(), id, path))
            return true;
    path.pop_back();
    return false;
}
} // namespace

void UndoRedoTree::GetPathFor(uint32_t groupId, std::vector<UndoRedo*>& path) const
{
    UndoRedo* root = states[activeState].tree.get();
    std::vector<UndoRedo*> found;
    if (pathTo(root, groupId, found))
        path.insert(path.end(), found.begin(), found.end());
    else
        path.push_back(root);
}

void UndoRedoTree::GetActivePath(std::vector<UndoRedo*>& path) const
{
    const sState& s = states[activeState];
    UndoRedo* node = s.tree.get();
    while (node) {
        path.push_back(node);
        if (node->id == s.groupId || node->position < 0 || node->position >= int(node->entries.size()))
            break;
        node = node->entries[size_t(node->position)].nested.get();
    }
}

// Prepares a change to the list of entries. The other state takes over the present tree, position
// and name, and the active state continues on a clone named after the change. FlipState can then
// return to the old tree.
void UndoRedoTree::ExclusiveState_Tree(const QString& name)
{
    flipUndoes = true;
    sState& active = states[activeState];
    sState& other = states[1 - activeState];
    other.tree = active.tree;
    other.groupId = active.groupId;
    const UndoRedo* g = Walk(active);
    other.position = g ? g->position : -2;
    other.name = active.name;
    active.tree = active.tree->CloneTree();
    active.name = name;
}

// Prepares a mere move. Both states keep sharing one tree and differ in the noted position, which
// is enough to flip back and avoids a clone.
void UndoRedoTree::ExclusiveState_Position()
{
    flipUndoes = true;
    sState& active = states[activeState];
    sState& other = states[1 - activeState];
    other.tree = active.tree;
    other.groupId = active.groupId;
    const UndoRedo* g = Walk(active);
    other.position = g ? g->position : -2;
    other.name = active.name;
    active.name = QStringLiteral("Position State");
}

// Cuts the redo tail of the group and of every ancestor up to the active root. A new step inside a
// nested group also makes the parent's entries behind that group unreachable, so they go too.
void UndoRedoTree::DeleteToEnd(UndoRedo* group, int from)
{
    if (int(group->entries.size()) > from)
        InternalDelete(group, from, int(group->entries.size()) - 1);
    if (group == states[activeState].tree.get())
        return;
    int index = -1;
    if (UndoRedo* parent = GetParent(group, index))
        DeleteToEnd(parent, index + 1);
}

// Removes the range from..to and clamps it to the list. In a nested group all entries in the range
// go; in the root only Ordinary ones are dropped. The position moves to the entry that now stands
// at the start of the gap, or to the last one.
void UndoRedoTree::InternalDelete(UndoRedo* g, int from, int to)
{
    std::vector<UndoRedo::DataHolder>& list = g->entries;
    const int count = int(list.size());
    if (from < 0)
        from = 0;
    if (from >= count)
        return;
    to = std::min(to, count - 1);
    if (g->id != 0) {
        if (to < from)
            return;
        list.erase(list.begin() + from, list.begin() + to + 1);
        // Cutting a tail leaves the position on the entry before it: with 5 entries, deleting 3..4
        // leaves 3 entries and min(2, 3) = 2. Deleting all of them gives -1.
        g->position = std::min(int(list.size()) - 1, from);
        return;
    }
    // Root: snapshot entries survive and move to the front.
    int i = from;
    while (i < count && list[size_t(i)].type != UndoRedo::Ordinary)
        ++i;
    // The range holds nothing but snapshots or the opening entry, so nothing is removed.
    if (i >= count || i > to)
        return;
    std::vector<UndoRedo::DataHolder> kept;
    for (int k = i + 1; k <= to; ++k)
        if (list[size_t(k)].type != UndoRedo::Ordinary)
            kept.push_back(list[size_t(k)]);
    int end = to;
    // If the range ends on a kept entry or covers a single step, the run of kept entries right
    // behind it is taken along, so that it moves to the front as well.
    if (list[size_t(to)].type != UndoRedo::Ordinary || i == to) {
        while (end + 1 < count && list[size_t(end + 1)].type != UndoRedo::Ordinary) {
            ++end;
            kept.push_back(list[size_t(end)]);
        }
    }
    list.erase(list.begin() + i, list.begin() + end + 1);
    // Kept entries go before the Opening entry if one precedes the gap. Deleting 1..3 from
    // Opening, step, checkpoint, step leaves checkpoint, Opening with position 1, which is still
    // the Opening entry.
    int insertAt = i;
    for (int k = 0; k < i; ++k)
        if (list[size_t(k)].type == UndoRedo::Opening) {
            insertAt = k;
            break;
        }
    list.insert(list.begin() + insertAt, kept.begin(), kept.end());
    g->position = std::min(int(list.size()) - 1, i);
}

// Drops the oldest steps so that one more entry fits within maxSize. In a nested group with a
// limit of 10 and 10 entries, n is 1 and entry 0 goes.
void UndoRedoTree::CheckLimitSize(UndoRedo* g)
{
    const int count = int(g->entries.size());
    if (maxSize == 0xFFFFFFFFu || uint32_t(count) < maxSize)
        return;
    if (g->id != 0) {
        const int n = count + 1 - int(maxSize);
        InternalDelete(g, 0, n - 1);
        return;
    }
    int s = 0;
    while (s < count && g->entries[size_t(s)].type != UndoRedo::Ordinary)
        ++s;
    // In the root, entries that are not Ordinary do not count towards the limit: leading ones are
    // subtracted here, later ones in the loop. With the Opening entry, 10 steps and a limit of 10,
    // n is 11 + 1 - 10 - 1 = 1, so the oldest step goes.
    int n = count + 1 - int(maxSize) - s;
    for (int k = s; k < count && n > 0; ++k)
        if (g->entries[size_t(k)].type != UndoRedo::Ordinary)
            --n;
    if (n > 0)
        InternalDelete(g, s, s + n - 1);
}

// Looks forward within the active group and does not continue in its parent. Without a target the
// outputs are 0 and -1.
bool UndoRedoTree::GetRedoPosition(uint32_t& groupId, int& position) const
{
    const UndoRedo* g = Walk(states[activeState]);
    const int count = int(g->entries.size());
    int candidate = g->position + 1;
    while (candidate < count && !eligibleStep(g->entries[size_t(candidate)]))
        ++candidate;
    if (candidate < count) {
        groupId = g->id;
        position = candidate;
        return true;
    }
    groupId = 0;
    position = -1;
    return false;
}

bool UndoRedoTree::GetUndoPosition(uint32_t& groupId, int& position) const
{
    const UndoRedo* g = Walk(states[activeState]);
    int candidate = g->position - 1;
    while (candidate >= 0 && !eligibleStep(g->entries[size_t(candidate)]))
        --candidate;
    // A nested group can be undone to -1, its starting document, while the root needs a real
    // entry. A nested group already at -1 starts with candidate -2 and so has nothing to undo.
    const int lowest = g->id == 0 ? 0 : -1;
    if (candidate >= lowest) {
        groupId = g->id;
        position = candidate;
        return true;
    }
    groupId = 0;
    position = -1;
    return false;
}

// Moves to a position in any group of the active tree. Within the active group this is a plain
// move; otherwise the open groups that do not lead to the target are cancelled and the groups down
// to it are opened again. With record set, the present place is first noted for flipping.
bool UndoRedoTree::SetPosition(uint32_t groupId, int position, bool record)
{
    if (record)
        ExclusiveState_Position();
    sState& active = states[activeState];
    if (groupId == active.groupId) {
        UndoRedo* g = Walk(active);
        if (g && g->id == groupId) {
            if (g->position == position) {
                active.position = -2;
                return true;
            }
            if (position < -1 || position >= int(g->entries.size())) {
                qCritical("UndoRedoTree::SetPosition: Invalid position( %d[%d] )\n", int(groupId), position);
                return false;
            }
            g->position = position;
            active.position = -2;
            return true;
        }
    }
    std::vector<UndoRedo*> a, b;
    GetActivePath(a);
    GetPathFor(groupId, b);
    // Counts the groups both paths share. The entry a[m] is then the outermost open group that has
    // to be left.
    size_t m = 0;
    while (m < a.size() && m < b.size() && a[m] == b[m])
        ++m;
    if (m == 0)
        m = 1; // both paths start at the root of the active tree
    if (a.size() > m) {
        // Leaving an open group cancels it.
        UndoRedo* open = a[m];
        const uint32_t parentId = a[m - 1]->id;
        const int saved = open->savedPosition;
        // Holds the old tree while active.tree is replaced, since open and the paths still point
        // into it.
        SmartPtr<UndoRedo> discarded = active.tree;
        if (open->backupTree) {
            active.tree = open->backupTree;
            open->backupTree.reset();
        }
        active.groupId = parentId;
        UndoRedo* parent = active.tree->FindGroup(parentId);
        if (parent && parent->position != saved) {
            if (saved < -1 || saved >= int(parent->entries.size()))
                qFatal("UndoRedoTree::SetPosition: Invalid position( %d[%d] )\n", int(parentId), saved);
            parent->position = saved;
        }
        b.clear();
        // The tree may just have been replaced by the backup, so the target path is looked up
        // anew.
        GetPathFor(groupId, b);
        discarded.reset();
    }
    // Re-open the closed groups on the way down to the target.
    for (size_t i = m - 1; i + 1 < b.size(); ++i) {
        UndoRedo* parent = b[i];
        UndoRedo* next = b[i + 1];
        const int index = parent->NestedIndex(next);
        // Each parent is moved onto the entry of the next group before the tree is cloned, so
        // cancelling the re-opened group later lands on that same entry.
        parent->position = index;
        next->savedPosition = index;
        next->backupTree = active.tree->CloneTree();
    }
    UndoRedo* target = b.back();
    if (target->position != position) {
        if (position < -1 || position >= int(target->entries.size()))
            qFatal("UndoRedoTree::SetPosition: Invalid position( %d[%d] )\n", int(target->id), position);
        target->position = position;
    }
    active.groupId = target->id;
    active.position = -2;
    return true;
}

// The states must differ in tree, group or noted position. After a recorded move the other state
// holds a real position and the active one -2, so they differ even while sharing a tree.
bool UndoRedoTree::CanFlipState() const
{
    if (inTransaction)
        return false;
    const sState& a = states[0];
    const sState& b = states[1];
    return a.tree.get() != b.tree.get() || a.groupId != b.groupId || a.position != b.position;
}

void UndoRedoTree::FlipState()
{
    if (!CanFlipState())
        return;
    flipUndoes = !flipUndoes;
    sState& active = states[activeState];
    const UndoRedo* g = Walk(active);
    // When both states share a tree, the move below overwrites its position, so it is noted first.
    // Going from 2 to 4 leaves a noted 2; flipping notes 4 and returns to 2, and a second flip
    // goes forward again.
    active.position = g ? g->position : -2;
    activeState = 1 - activeState;
    const sState& now = states[activeState];
    // Recording is off, as it would overwrite the state just left.
    SetPosition(now.groupId, now.position, false);
}

QString UndoRedoTree::ToFlipTextInfo() const
{
    if (!CanFlipState())
        return QCoreApplication::translate("UndoRedo", "Flip State");
    const QString format = flipUndoes ? QCoreApplication::translate("UndoRedo", "Undo %1")
                                      : QCoreApplication::translate("UndoRedo", "Redo %1");
    // A state's name tells which change produced it. Undoing therefore names the active state's
    // change, and redoing names the one in the state that would be returned to.
    const QString& name = flipUndoes ? states[activeState].name : states[1 - activeState].name;
    return format.arg(QStringLiteral("- ") + UndoRedo::Translate(UndoRedo::DataHolder::ParseInfoText(name, true)));
}

void UndoRedoTree::Delete(int from, int to)
{
    UndoRedo* g = Walk(states[activeState]);
    const int count = int(g->entries.size());
    // The opening entry of the root is refused as a start before any state is recorded, so the
    // flip target stays untouched.
    if (g->id == 0 && from >= 0 && from < count && g->entries[size_t(from)].type == UndoRedo::Opening)
        return;
    ExclusiveState_Tree(QStringLiteral("Delete States"));
    g = Walk(states[activeState]);
    if (from >= 0 && from < int(g->entries.size())) {
        const UndoRedo::eHolderType type = g->entries[size_t(from)].type;
        if (g->id == 0 && (type == UndoRedo::Checkpoint || type == UndoRedo::AutoSave)) {
            // InternalDelete would preserve a snapshot, so one named directly is erased here. Just
            // this entry goes, whatever value to has.
            g->entries.erase(g->entries.begin() + from);
            g->position = std::min(int(g->entries.size()) - 1, from);
        } else {
            // A start beyond the end means deletion up to the last entry.
            if (from > to)
                to = int(g->entries.size()) - 1;
            InternalDelete(g, from, to);
        }
    }
    states[activeState].position = -2;
}

// Purging needs the root to be the active group and something to discard: a step other than the
// current one, or an entry in the other state that is absent here.
bool UndoRedoTree::CanPurge() const
{
    if (inTransaction)
        return false;
    const UndoRedo* g = Walk(states[activeState]);
    if (!g || g->id != 0)
        return false;
    for (size_t i = 0; i < g->entries.size(); ++i)
        if (int(i) != g->position && g->entries[i].type == UndoRedo::Ordinary)
            return true;
    const UndoRedo* other = states[1 - activeState].tree.get();
    for (const UndoRedo::DataHolder& e : other->entries) {
        if (e.type == UndoRedo::Opening)
            continue;
        bool present = false;
        for (const UndoRedo::DataHolder& mine : g->entries)
            if (mine.document == e.document && mine.type == e.type)
                present = true;
        if (!present)
            return true;
    }
    return false;
}

void UndoRedoTree::Purge()
{
    sState& active = states[activeState];
    UndoRedo* root = active.tree.get();
    std::vector<UndoRedo::DataHolder> kept;
    const UndoRedo::DataHolder* opening = nullptr;
    for (const UndoRedo::DataHolder& e : root->entries) {
        if (e.type == UndoRedo::Checkpoint || e.type == UndoRedo::AutoSave)
            kept.push_back(e);
        else if (e.type == UndoRedo::Opening)
            opening = &e;
    }
    // The pointer refers into the root's list, so the entry is copied before the swap below.
    // Checkpoint, Opening, step, current step becomes checkpoint, Opening, current step, with
    // position 2.
    if (opening)
        kept.push_back(*opening);
    if (root->position >= 0 && root->position < int(root->entries.size())
        && root->entries[size_t(root->position)].type == UndoRedo::Ordinary)
        kept.push_back(root->entries[size_t(root->position)]);
    root->entries.swap(kept);
    root->position = int(root->entries.size()) - 1;
    active.name.clear();
    // Overwriting the other state releases its hold on the old history and leaves nothing to flip.
    states[1 - activeState] = active;
    flipUndoes = true;
}

// Opens a nested group whose steps can later be accepted as one step or cancelled together. The
// new entry carries the present document, so opening a group does not change what ActualDocument
// returns.
uint32_t UndoRedoTree::CreateIsolationGroup(const QString& infoText, const QString& iconName, const char* groupName,
    UndoRedo::eIsolationSyncMode mode)
{
    SmartPtr<UndoRedo> group(new UndoRedo);
    group->id = UndoRedo::NextGroupId();
    group->name = QString::fromUtf8(groupName ? groupName : "");
    group->syncMode = mode;
    group->initDocument = ActualDocument();
    // Position and backup are taken before the redo tail and old steps are cut below, so
    // cancelling brings those back too.
    group->savedPosition = Walk(states[activeState])->position;
    group->backupTree = states[activeState].tree->CloneTree();

    ExclusiveState_Tree(infoText);
    UndoRedo* g = Walk(states[activeState]);
    DeleteToEnd(g, g->position + 1);
    CheckLimitSize(g);
    g->entries.emplace_back(group->initDocument, infoText, iconName, group, UndoRedo::Ordinary);
    g->position = int(g->entries.size()) - 1;

    sState& active = states[activeState];
    active.groupId = group->id;
    active.position = -2;
    // In this mode both states become equal, so a flip cannot go back to the time before the
    // group.
    if (mode == UndoRedo::ReplaceOpening)
        states[1 - activeState] = active;
    return group->id;
}

namespace {
void dropToolSections(shared_ptr<DocumentData>& doc)
{
    if (!doc || !doc->GetMetaData())
        return;
    const shared_ptr<MetaDataSection>& tmp = doc->MetaData_GetSection("/TMP");
    if (!tmp)
        return;
    // Names are gathered first, because deleting sections would change the list being walked. It
    // also lets the function leave the document alone when nothing matches.
    std::vector<QByteArray> names;
    for (const shared_ptr<MetaDataSection>& sub : tmp->Subsections())
        if (sub && (sub->Name().startsWith("TOOL_") || sub->Name().startsWith("FILTER_")))
            names.push_back(sub->Name());
    if (names.empty())
        return;
    doc.ExclusiveData();
    for (const QByteArray& name : names)
        doc->MetaData_DeleteSection(("/TMP/" + name).constData());
}
} // namespace

// Closes the given group and any open groups inside it. Accepting hands the current document up
// level by level; cancelling puts back the tree saved when the group was opened. A group that is
// not on the active path ends the program through qFatal.
void UndoRedoTree::EndIsolationGroup(uint32_t groupId, bool accept)
{
    ExclusiveState_Tree(QStringLiteral("End Group"));
    std::vector<UndoRedo*> a;
    GetActivePath(a);
    int k = -1;
    // The search stops at index 1, so the root cannot be ended.
    for (int j = int(a.size()) - 1; j >= 1; --j)
        if (a[size_t(j)]->id == groupId) {
            k = j;
            break;
        }
    if (k < 1)
        qFatal("Attempt ending not active isolation group: %d\n", int(groupId));
    sState& active = states[activeState];
    active.position = -2;
    const UndoRedo::eIsolationSyncMode mode = a[size_t(k)]->syncMode;
    if (accept) {
        // Works from the innermost group outwards, so each parent already holds its child's result
        // when its own turn comes.
        for (int j = int(a.size()) - 1; j >= k; --j) {
            UndoRedo* p = a[size_t(j - 1)];
            UndoRedo* c = a[size_t(j)];
            active.groupId = p->id;
            // No step was made in the group, or all were undone. Its entry is cut from the parent,
            // which steps back to the entry before it.
            if (c->position < 0) {
                DeleteToEnd(p, p->position);
                continue;
            }
            c->savedPosition = -1;
            c->backupTree.reset();
            UndoRedo::DataHolder& entry = p->entries[size_t(p->position)];
            entry.document = c->entries[size_t(c->position)].document;
            // Outside KeepStates the current step goes as well, because its document now sits in
            // the parent's entry. At position 2, KeepStates retains entries 0 to 2 and other modes
            // 0 and 1.
            DeleteToEnd(c, c->syncMode == UndoRedo::KeepStates ? c->position + 1 : c->position);
            if (c->entries.empty() || c->syncMode == UndoRedo::DropStates)
                entry.nested.reset();
            dropToolSections(entry.document);
        }
        UndoRedo* root = active.tree.get();
        // If the history is just the Opening entry and this group, both are merged into a single
        // Opening entry with the group's result, and undo cannot go behind it.
        if (mode == UndoRedo::ReplaceOpening && Walk(active) == root && root->entries.size() == 2
            && root->entries[0].type == UndoRedo::Opening) {
            root->entries[0].document = root->entries[1].document;
            root->entries.erase(root->entries.begin() + 1);
            root->initDocument = root->entries[0].document;
            root->position = 0;
            states[1 - activeState] = active;
        }
        return;
    }
    UndoRedo* open = a[size_t(k)];
    const uint32_t parentId = a[size_t(k - 1)]->id;
    const int saved = open->savedPosition;
    // Keeps the old tree alive, since open still points into it after active.tree is replaced.
    SmartPtr<UndoRedo> discarded = active.tree;
    // For a new group this backup predates its entry, so the entry disappears. For one re-opened
    // by SetPosition, the backup still contains the closed group.
    active.tree = open->backupTree;
    open->backupTree.reset();
    active.groupId = parentId;
    UndoRedo* parent = active.tree ? active.tree->FindGroup(parentId) : nullptr;
    if (!parent)
        qFatal("Attempt ending not active isolation group: %d\n", int(groupId));
    if (parent->position != saved) {
        if (saved < -1 || saved >= int(parent->entries.size()))
            qFatal("UndoRedoTree::EndIsolationGroup: Invalid position( %d[%d] )\n", int(parentId), saved);
        parent->position = saved;
    }
    discarded.reset();
    if (mode == UndoRedo::ReplaceOpening)
        states[1 - activeState] = active;
}

void UndoRedoTree::CollapseIsolationGroup(uint32_t groupId)
{
    UndoRedo* group = FindGroup(groupId);
    if (!group || group->id == 0)
        return;
    int index = -1;
    UndoRedo* parent = GetParent(group, index);
    if (!parent || index < 0)
        return;
    // Id and index remain valid across the clone made next, whereas the group and parent pointers
    // go on referring to the old tree.
    const uint32_t parentId = parent->id;
    ExclusiveState_Tree(QStringLiteral("Delete States"));
    UndoRedo* copy = states[activeState].tree->FindGroup(parentId);
    // Just the inner steps are dropped; the entry itself stays with its document.
    copy->entries[size_t(index)].nested.reset();
    SetPosition(parentId, index, false);
}

// Copies the document at the root's current position, even if a nested group is open. It fails
// when that entry is itself a snapshot or has no document.
bool UndoRedoTree::CreateSnapshot(const QString& name, bool autoSave)
{
    sState& active = states[activeState];
    UndoRedo* root = active.tree.get();
    const int p = root->position;
    if (p < 0 || p >= int(root->entries.size()))
        return false;
    const UndoRedo::DataHolder& current = root->entries[size_t(p)];
    if (current.type == UndoRedo::Checkpoint || current.type == UndoRedo::AutoSave || !current.document)
        return false;
    // The metadata is duplicated first, so that removing the temporary section and setting the
    // creation date affect the snapshot and not the live document.
    shared_ptr<MetaData> meta = current.document->GetMetaData();
    if (meta)
        meta.reset(new MetaData(*meta));
    else
        meta.reset(new MetaData);
    meta->DeleteSection("/TMP");
    meta->rwGetSection("/STD")->SetValue("CreationDate", QDateTime::currentDateTime());
    shared_ptr<DocumentData> copy(new DocumentData(*current.document));
    copy->SetMetaData(meta);
    if (!autoSave) {
        root->entries.insert(root->entries.begin() + p + 1,
            UndoRedo::DataHolder(copy, name, QStringLiteral("components/checkpoint"), SmartPtr<UndoRedo>(),
                UndoRedo::Checkpoint));
        // The new checkpoint is inserted right behind the current entry and becomes current
        // itself.
        root->position = p + 1;
        // An open group is left where it stands; the checkpoint is now current.
        active.groupId = 0;
    } else if (!root->entries.empty() && root->entries[0].type == UndoRedo::AutoSave) {
        root->entries[0].document = copy;
    } else {
        root->entries.insert(root->entries.begin(),
            UndoRedo::DataHolder(copy, QStringLiteral("Auto Save"), QString(), SmartPtr<UndoRedo>(),
                UndoRedo::AutoSave));
        root->position = p + 1;
    }
    active.position = -2;
    return true;
}

bool UndoRedoTree::RenameSnapshot(const QString& name)
{
    UndoRedo* g = Walk(states[activeState]);
    if (g->position < 0 || g->position >= int(g->entries.size()))
        return false;
    UndoRedo::DataHolder& e = g->entries[size_t(g->position)];
    // Automatic snapshots keep their fixed label, and an unchanged name counts as no rename.
    if (e.type != UndoRedo::Checkpoint || e.infoText == name)
        return false;
    e.infoText = name;
    return true;
}

void UndoRedoTree::GetSnapshots(snapshots_t& out, bool skipWhileInTransaction) const
{
    out.snapshots.clear();
    out.current = -1;
    if (skipWhileInTransaction && inTransaction)
        return;
    const UndoRedo* root = states[activeState].tree.get();
    for (const UndoRedo::DataHolder& e : root->entries)
        if (e.type == UndoRedo::Checkpoint || e.type == UndoRedo::AutoSave)
            out.snapshots.push_back(SnapshotInfo{e.document, e.infoText});
    // Snapshots are matched by document pointer. If the current document is none of them, it is
    // appended without a name and current stays -1; Init recognises this last nameless element
    // when loading.
    const shared_ptr<DocumentData>& actual = ActualDocument();
    for (size_t i = 0; i < out.snapshots.size(); ++i)
        if (out.snapshots[i].document == actual) {
            out.current = int(i);
            return;
        }
    out.snapshots.push_back(SnapshotInfo{actual, QString()});
}

} // namespace Document
} // namespace Nuvel
