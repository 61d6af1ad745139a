#pragma once
// A layer effect as the layer sees it: a document object with a place in
// the compositing order. The effects themselves are built on this.

#include "document/Scriptable.h"

namespace Nuvel {
namespace Document {

class LayerEffect : public Scriptable {
    Q_OBJECT
public:
    // Where the effect is composed: under the layer, over it, on top; eAll
    // counts every effect in Layer::EffectsCount.
    enum ePriority { eUnder = 0, eOver = 1, eTop = 2, eAll = 3 };

    LayerEffect() = default;
    LayerEffect(const LayerEffect& other) = default;
    virtual ePriority Priority() const = 0;
};

} // namespace Document
} // namespace Nuvel
