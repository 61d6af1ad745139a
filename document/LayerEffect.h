#pragma once
// The base of the layer effects (layer styles): shadows, glows, overlays,
// strokes and reliefs computed from a layer's shape (its alpha channel) and
// composed together with the layer. A layer holds an ordered list of them
// through the document's copy-on-write pointer; an effect is never changed
// while shared.
//
// Kinds (GetLayerEffectType, the key files, menus and the scene graph use):
//    0 Emboss (top)          1 Color Overlay (over)   2 Drop Shadow (under)
//    3 Inner Shadow (over)   4 Satin (over)           5 Outer Glow (under)
//    6 Inner Glow (over)     7 Color Stroke (over)    8 Bevel (top)
//    9 Scarf (top)          10 Perspective Shadow (under)
// Each concrete class carries one class-info entry "EffectName" with the
// English name; Name() translates it in the context "LayerEffects".
//
// Rendering (the scene graph's work thread, one call per enabled effect and
// pyramid level):
// - ExpandSourceBounds grows `needed`, the area of the layer's own pixels
//   that must be valid to compute `requested` of a level whose whole area
//   is levelRect. The base reads only under the output pixel: no change.
// - EvalLayerDirty widens the dirty regions already in `dirty` by the
//   effect's reach, clips them to `clip` and adds them for `channels`.
// - Apply renders the part of `out` named by `dirty` from `alpha` (the
//   layer's alpha at the level; 8-bit, 16-bit or float, any other sample
//   type renders nothing). `scale` is 1 / 2^level: pixel parameters are
//   rescaled on a private copy. `out` has the level's size, the layer's
//   colour channels and an alpha channel; its alpha is the coverage with
//   which the effect colour is laid down. `bounds` are the layer's result
//   bounds at the level: effects that reach farther grow them. `cancel` is
//   set by another thread; when it becomes non-zero Apply returns soon and
//   `out` is undefined. Scratch memory comes from `buffers` by name and is
//   never assumed clear.
// The scene graph then composes `out` through ResultCombiner() with `out`'s
// alpha as mask: priority 0 before the layer, 1 into the layer's own
// colour before the layer is composed, 2 after the layer.
//
// Apply, ExpandSourceBounds and EvalLayerDirty are const and read only the
// parameters; everything else runs on the GUI thread.

#include "document/LayerCombiner.h"
#include "document/ModelMembers.h"
#include "document/Scriptable.h"

#include "base/Rect.h"
#include "datastorage/ChannelSet.h"

#include <QString>

#include <atomic>

class QMenu;

namespace Nuvel {
namespace DataStorage {
class ChannelsDirty;
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace Document {

class Layer;

class LayerEffect : public Scriptable {
    Q_OBJECT
public:
    // Where the effect is composed: under the layer, over it, on top; eAll
    // counts every effect in Layer::EffectsCount.
    enum ePriority { eUnder = 0, eOver = 1, eTop = 2, eAll = 3 };

    // The kinds, in the order of their ids (ModelMembers.h).
#define CORVANTA_LAYER_EFFECT_KINDS(X) \
    X(tEmboss, 0) \
    X(tColorOverlay, 1) \
    X(tDropShadow, 2) \
    X(tInnerShadow, 3) \
    X(tSatin, 4) \
    X(tOuterGlow, 5) \
    X(tInnerGlow, 6) \
    X(tColorStroke, 7) \
    X(tBevel, 8) \
    X(tScarf, 9) \
    X(tPerspectiveShadow, 10)
    enum eType { CORVANTA_LAYER_EFFECT_KINDS(CORVANTA_DECLARE_ENUMERATOR) };
#define CORVANTA_LAYER_EFFECT_COUNT(name, value) +1
    static constexpr int TypeCount = 0 CORVANTA_LAYER_EFFECT_KINDS(CORVANTA_LAYER_EFFECT_COUNT);
#undef CORVANTA_LAYER_EFFECT_COUNT

    // What an option panel needs to find the effect it edits.
    struct DataPointers {
        const Layer* layer = nullptr;
        int effectIndex = -1;
    };

    using Rect = Nuvel::Detail::RectT<int>;
    using Cancel = std::atomic<int>;

    // Enabled.
    LayerEffect();
    // Copies the Scriptable part and the disabled flag, so that a clone made
    // before a change keeps a disabled effect disabled.
    LayerEffect(const LayerEffect& other);
    ~LayerEffect() override;

    bool IsDisabled() const { return disabled; }
    void SetDisabled(bool on) { disabled = on; }
    // Exchanges the disabled flags; the effects exchange their parameters
    // and call this.
    void swap(LayerEffect& other);

    // "EffectName" of the dynamic class translated in "LayerEffects" (an
    // empty string for a class without the entry).
    QString Name() const;
    // "EffectIcon" of the dynamic class, or a null string.
    QString IconName() const;
    // The English name of a type id ("Drop Shadow"), null outside 0..10.
    static const char* TypeName(int type);
    // The translated name of a type id; empty outside 0..10.
    static QString TranslatedTypeName(int type);

    // Clears the menu and adds one action per kind (text: translated name,
    // data: type id as int): Emboss, Bevel, Scarf | Inner Glow, Outer Glow |
    // Color Overlay | Drop Shadow, Inner Shadow, Perspective Shadow |
    // Satin, Color Stroke ("|": separator).
    static void Fill(QMenu* menu);
    // Re-sets the text of every action whose data is an int in 0..10.
    static void Retranslate(QMenu* menu);

    virtual ePriority Priority() const = 0;
    // Whether other renders the same (the disabled flag is not compared).
    // The base answers true; every kind also requires its own class and
    // equal parameters.
    virtual bool IsEqualParameters(const LayerEffect* other) const;
    // Multiplies the pixel-size parameters by factor (nearest integer,
    // halves away from zero, clamped to each parameter's range).
    virtual void RescaleParameters(float factor) = 0;
    virtual void EvalLayerDirty(const Rect& clip, const DataStorage::ChannelSet& channels,
                                DataStorage::ChannelsDirty& dirty) const;
    virtual void ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const;
    virtual void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
                       DataStorage::PixelPlane& out, Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const;
    // The combiner at the head of the parameters (may be empty), and the
    // stored pointer itself for replacement.
    virtual shared_ptr<LayerCombiner> ResultCombiner() const = 0;
    virtual shared_ptr<LayerCombiner>& rwResultCombiner() = 0;
    virtual int GetLayerEffectType() const = 0;

    // The option panel of the effect that context (a DataPointers) names,
    // made by the factory the panel library installs; nullptr without one.
    QObject* MakePropertyUI(const void* context) const override;
    using PropertyUIFactory = QObject* (*)(const void* context);
    static void SetPropertyUIFactory(PropertyUIFactory factory);

protected:
    // For IsEqualParameters: other exists and is of this object's class.
    bool isSameKind(const LayerEffect* other) const;

private:
    // The members of the base, which every kind has (ModelMembers.h).
#define CORVANTA_LAYER_EFFECT_MEMBERS(X) X(bool, disabled, = false)
    CORVANTA_LAYER_EFFECT_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel
