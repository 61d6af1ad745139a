#pragma once
// Which layers of a document state are active, in the order they were made
// active, and, for a single active layer, which of its effects are selected.

#include "document/ModelMembers.h"

#include <algorithm>
#include <vector>

namespace Nuvel {
namespace Document {

struct ActiveLayers {
    // layers: the active layers; maskActive: the mask of the single active
    // layer is edited instead of its pixels; effects: some of its effects
    // are selected, effectIndices which (ModelMembers.h).
#define CORVANTA_ACTIVE_LAYERS_MEMBERS(X) \
    X(std::vector<unsigned>, layers, ) \
    X(int, maskActive, = 0) \
    X(bool, effects, = false) \
    X(std::vector<int>, effectIndices, )
    CORVANTA_ACTIVE_LAYERS_MEMBERS(CORVANTA_DECLARE_MEMBER)

    bool operator==(const ActiveLayers& o) const
    {
        return layers == o.layers && maskActive == o.maskActive && effects == o.effects &&
               effectIndices == o.effectIndices;
    }
    bool operator!=(const ActiveLayers& o) const { return !(*this == o); }
    bool ExistLayer(unsigned id) const { return std::find(layers.begin(), layers.end(), id) != layers.end(); }
    bool ExistEffect(unsigned id, int index) const
    {
        return effects && ExistLayer(id) &&
               std::find(effectIndices.begin(), effectIndices.end(), index) != effectIndices.end();
    }
    // Just id (nothing for 0), no effects.
    void SetSingleActiveLayer(unsigned id)
    {
        maskActive = 0;
        effects = false;
        effectIndices.clear();
        layers.clear();
        if (id != 0)
            layers.push_back(id);
    }
    void Clear()
    {
        layers.clear();
        effectIndices.clear();
        maskActive = 0;
        effects = false;
    }
    void SetActiveEffects(unsigned id, const std::vector<int>& indices)
    {
        SetSingleActiveLayer(id);
        if (id != 0) {
            effects = true;
            effectIndices = indices;
        }
    }
    void SetActiveEffect(unsigned id, int index)
    {
        SetSingleActiveLayer(id);
        if (id != 0) {
            effects = true;
            if (index >= 0)
                effectIndices.push_back(index);
        }
    }
    void SetActiveLayers(const ActiveLayers& other) { *this = other; }
};

} // namespace Document
} // namespace Nuvel
