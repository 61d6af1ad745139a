// Toggle commands: one flag of one object, repeated clicks folding into
// neighbouring history states instead of new ones.
#include "workspace/UserCommands.h"
#include "workspace/UserCommandsSupport.h"

#include <utility>

namespace Nuvel {
namespace Document {

namespace {

// The id is written in hexadecimal in front of the toggle's name: id 26 with "%1SelectionLock"
// gives "1aSelectionLock". Kind and object are both in the tag, so a toggle never folds into a
// state made for another layer.
QString tagToggle(const char* format, unsigned id)
{
    return QString::fromLatin1(format).arg(id, 0, 16, QLatin1Char(' '));
}

// Sets the answers shared by the match functions below: 1 when the state holds the wanted value, 0
// when it holds the opposite, and -1 from the callers when the object is missing. The data pointer
// must lead to a bool here.
int boolMatch(bool have, const void* data)
{
    return have == *static_cast<const bool*>(data) ? 1 : 0;
}

int SelectionLockedMatches(const shared_ptr<DocumentData>& doc, unsigned id, const void* data)
{
    // The conditional produces a temporary whose life the const reference extends, so a null
    // document simply gives an empty pointer.
    const shared_ptr<Selection>& s = doc ? doc->GetSelection(id, false) : shared_ptr<Selection>();
    return s ? boolMatch(s->IsLocked(), data) : -1;
}

int LayerLocksMatch(const shared_ptr<DocumentData>& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& l = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!l)
        return -1;
    return uint32_t(l->Locks()) == uint32_t(*static_cast<const LayerLocks*>(data)) ? 1 : 0;
}

// Compares the other blend channels first and answers -1 if they differ. Going back to such a
// state would change more than the mask, so it must not pass for the other side of this toggle.
int MaskEnabledMatches(const shared_ptr<DocumentData>& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& l = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!l)
        return -1;
    const DataStorage::ChannelSet& want = *static_cast<const DataStorage::ChannelSet*>(data);
    DataStorage::ChannelSet a = l->BlendChannels();
    DataStorage::ChannelSet b = want;
    a.remove(DataStorage::chMask);
    b.remove(DataStorage::chMask);
    if (a != b)
        return -1;
    return l->BlendChannels().has(DataStorage::chMask) == want.has(DataStorage::chMask) ? 1 : 0;
}

int MaskLinkedMatches(const shared_ptr<DocumentData>& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& l = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    return l ? boolMatch(l->IsMaskLinked(), data) : -1;
}

int EffectDisabledMatches(const shared_ptr<DocumentData>& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& l = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!l)
        return -1;
    // The pair holds the wanted disabled flag and the effect's index. The index is checked again
    // for each state, since an older state may have fewer effects.
    const std::pair<bool, int>& want = *static_cast<const std::pair<bool, int>*>(data);
    if (want.second < 0 || want.second >= int(l->Effects().size()) || !l->Effects()[size_t(want.second)])
        return -1;
    return l->Effects()[size_t(want.second)]->IsDisabled() == want.first ? 1 : 0;
}

int AllEffectsDisabledMatch(const shared_ptr<DocumentData>& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& l = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    return l ? boolMatch(l->AllEffectsDisabled(), data) : -1;
}

int LayerVisibleMatches(const shared_ptr<DocumentData>& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& l = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    return l ? boolMatch(l->IsCommonVisible(), data) : -1;
}

// Handed to the history move as extra change flags, so listeners hear about the layer's properties
// as well as the history.
const eWorkSpaceChanges kLayerToggleFlags = eWorkSpaceChanges(ActiveLayersChanged | ActiveLayerPropertiesChanged);

// Moves through the history when a neighbour holds the wanted value, else
// runs `edit` in a transaction tagged for later toggles.
template <class Edit>
void toggle(WorkSpace* ws, const char* display, const char* tagFormat, unsigned id, const void* value,
    WorkSpace::SameStateFn same, eWorkSpaceChanges extra, Edit edit)
{
    const QString tag = tagToggle(tagFormat, id);
    // Here value is read through same while the call runs, so a pointer to the caller's local is
    // enough. A true result means the wanted state is already current or has been restored.
    if (ws->SmartRestoreDocumentState(tag, id, value, same, extra))
        return;
    // The text after {UT} is the tag that SmartRestoreDocumentState later reads back from the
    // entry. Without it the next click could not recognise this state.
    ws->BeginTransaction(CommandText(display) + QStringLiteral("{UT}") + tag, QString(), BusyEdit);
    edit();
    ws->Commit();
}

bool readyToggle(const WorkSpace* ws)
{
    return ws && ws->Document() && !ws->IsInTransaction();
}

} // namespace

void UserCommands::SetSelectionLocked(WorkSpace* ws, unsigned id, bool lock)
{
    if (!readyToggle(ws))
        return;
    toggle(ws, lock ? QT_TRANSLATE_NOOP("UserCommands", "Lock Selection")
                    : QT_TRANSLATE_NOOP("UserCommands", "Unlock Selection"),
        "%1SelectionLock", id, &lock, &SelectionLockedMatches, eWorkSpaceChanges(ActiveSelectionChanged),
        [&] { ws->SetSelectionLocked(id, lock); });
}

void UserCommands::SetLayerLock(WorkSpace* ws, const ActiveLayers& layers, LayerLocks locks, int mode)
{
    if (!readyToggle(ws))
        return;
    const unsigned id = SingleId(layers);
    const shared_ptr<Layer>& layer = ws->Document()->GetLayer(id);
    if (!id || !layer)
        return;
    const uint32_t own = uint32_t(layer->Locks());
    // Mode 0 clears the given bits, -1 replaces the whole set and any other value adds to it. With
    // own = 0x11 and locks = 0x10 the results are 0x01, 0x10 and 0x11.
    const LayerLocks wanted = mode == 0    ? LayerLocks(own & ~uint32_t(locks))
                              : mode == -1 ? locks
                                           : LayerLocks(own | uint32_t(locks));
    toggle(ws, QT_TRANSLATE_NOOP("UserCommands", "Lock State Changed"), "%1Lock", id, &wanted, &LayerLocksMatch,
        kLayerToggleFlags, [&] { ws->SetLayerLocks(id, wanted); });
}

void UserCommands::SetLayerMaskDisabled(WorkSpace* ws, const ActiveLayers& layers, bool disable)
{
    if (!readyToggle(ws))
        return;
    const unsigned id = SingleId(layers);
    const shared_ptr<Layer>& layer = ws->Document()->GetLayer(id);
    if (!id || !layer)
        return;
    // Starts from the layer's present channels so that only chMask differs. The same set serves as
    // the value to look for and as the value to write.
    DataStorage::ChannelSet wanted = layer->BlendChannels();
    if (disable)
        wanted.remove(DataStorage::chMask);
    else
        wanted.add(DataStorage::chMask);
    toggle(ws, disable ? QT_TRANSLATE_NOOP("UserCommands", "Disable Layer Mask")
                       : QT_TRANSLATE_NOOP("UserCommands", "Enable Layer Mask"),
        "%1DisableMask", id, &wanted, &MaskEnabledMatches, kLayerToggleFlags,
        [&] { ws->SetLayerBlendChannels(id, wanted); });
}

// Does not look the layer up first; for an unknown id MaskLinkedMatches answers -1, so no history
// state is taken as a match.
void UserCommands::SetLayerMaskLinked(WorkSpace* ws, const ActiveLayers& layers, bool link)
{
    if (!readyToggle(ws))
        return;
    const unsigned id = SingleId(layers);
    if (!id)
        return;
    toggle(ws, link ? QT_TRANSLATE_NOOP("UserCommands", "Layer Link Mask")
                    : QT_TRANSLATE_NOOP("UserCommands", "Layer Unlink Mask"),
        "%1LinkMask", id, &link, &MaskLinkedMatches, kLayerToggleFlags, [&] { ws->SetLayerMaskLinked(id, link); });
}

void UserCommands::SetLayerEffectDisabled(WorkSpace* ws, const ActiveLayers& layers, bool disable)
{
    if (!readyToggle(ws))
        return;
    const unsigned id = SingleId(layers);
    // The tag holds the layer's id but not the effect's index, and EffectDisabledMatches tells one
    // effect from another through the pair. That works for one effect at a time, so other
    // selections are ignored.
    if (!id || !layers.effects || layers.effectIndices.size() != 1)
        return;
    const std::pair<bool, int> wanted(disable, layers.effectIndices.front());
    toggle(ws, disable ? QT_TRANSLATE_NOOP("UserCommands", "Disable Effect")
                       : QT_TRANSLATE_NOOP("UserCommands", "Enable Effect"),
        "%1LayerEffectDisable", id, &wanted, &EffectDisabledMatches, kLayerToggleFlags,
        [&] { ws->SetLayerEffectDisabled(id, wanted.second, disable); });
}

void UserCommands::SetLayersAllEffectsDisabled(WorkSpace* ws, const ActiveLayers& layers, bool disable)
{
    if (!readyToggle(ws))
        return;
    const unsigned id = SingleId(layers);
    if (!id)
        return;
    toggle(ws, disable ? QT_TRANSLATE_NOOP("UserCommands", "Disable All Effects")
                       : QT_TRANSLATE_NOOP("UserCommands", "Enable All Effects"),
        "%1LayerEffectsDisable", id, &disable, &AllEffectsDisabledMatch, kLayerToggleFlags,
        [&] { ws->SetLayerAllEffectsDisabled(id, disable); });
}

// Does the work of toggle() itself because the caller may supply a finished name that must be used
// as it is. Only a single layer is tagged and folded into neighbouring states.
void UserCommands::SetLayersCommonVisible(WorkSpace* ws, const ActiveLayers& layers, bool visible,
    const QString& name)
{
    if (!readyToggle(ws) || layers.layers.empty() || !ws->Document()->GetLayer(layers.layers.front()))
        return;
    if (layers.layers.size() == 1) {
        const unsigned id = layers.layers.front();
        const QString tag = tagToggle("%1LayerVisible", id);
        if (ws->SmartRestoreDocumentState(tag, id, &visible, &LayerVisibleMatches, kLayerToggleFlags))
            return;
        const QString display = !name.isEmpty() ? name
                                : visible       ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Show Layer"))
                                                : CommandText(QT_TRANSLATE_NOOP("UserCommands", "Hide Layer"));
        ws->BeginTransaction(display + QStringLiteral("{UT}") + tag, QString(), BusyEdit);
        ws->SetLayerCommonVisible(id, visible);
        ws->Commit();
        return;
    }
    const QString display = !name.isEmpty() ? name
                            : visible       ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Show Layers"))
                                            : CommandText(QT_TRANSLATE_NOOP("UserCommands", "Hide Layers"));
    // Several layers get a plain transaction without a tag, so each such change adds its own
    // history step and later toggles do not fold into it.
    ws->BeginTransaction(display, QString(), BusyEdit);
    ws->SetLayerCommonVisible(layers, visible);
    ws->Commit();
}

// Bit 0x2 means at least one chosen layer is visible, 0x1 that at least one is hidden, so a mixed
// set gives 0x3. Ids without a layer add nothing.
unsigned UserCommands::CommonVisibleFlags(const WorkSpace* ws, const ActiveLayers& layers)
{
    if (!ws || !ws->Document() || layers.layers.empty())
        return 0;
    unsigned flags = 0;
    for (unsigned id : layers.layers)
        if (const shared_ptr<Layer>& l = ws->Document()->GetLayer(id))
            flags |= l->IsCommonVisible() ? 0x2u : 0x1u;
    return flags;
}

} // namespace Document
} // namespace Nuvel
