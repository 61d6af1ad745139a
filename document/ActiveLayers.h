#pragma once
// Which layers of a document state are active, in the order they were made
// active, and, for a single active layer, which of its effects are selected.

#include <algorithm>
#include <vector>

namespace Nuvel {
namespace Document {

struct ActiveLayers {
    std::vector<unsigned> layers;
    // The mask of the single active layer is edited instead of its pixels.
    int maskActive = 0;
    bool effects = false;
    std::vector<int> effectIndices;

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
