#pragma once
// The blend setting of one layer or of one layer-effect result: a blend
// mode and an opacity coefficient, and Apply, which composites a source
// plane over a destination plane with them through the per-pixel engine.
// Layers share combiners through the document's copy-on-write pointer; the
// "Blend If" ranges are LayerCombinerFilter (LayerCombinerFilter.h).
//
// Modes (ids stored in documents and carried by the mode combo boxes; the
// groups by tens are the groups of the mode list):
//    1 Pass Through (Apply does nothing)   2 Normal (default)   3 Dissolve
//   10 Darken    11 Multiply   12 Color Burn
//   20 Lighten   21 Screen     22 Color Dodge   23 Linear Dodge
//   30 Overlay   31 Soft Light 32 Hard Light
//   40 Difference 41 Exclusion 42 Subtract      43 Divide
// Any other id is stored as it is and composites as Normal.
//
// On a destination whose channels form CMYK (complete or not), Darken,
// Multiply and Color Burn swap with Lighten, Screen and Color Dodge (and
// back), Linear Dodge, Difference, Exclusion, Subtract and Divide work on
// inverted values, and the other modes run unchanged.

#include "document/LayerCombinerFilter.h"
#include "document/ModelMembers.h"
#include "document/Scriptable.h"

#include "base/Point.h"
#include "base/Region.h"

class QComboBox;

namespace Nuvel {
namespace Document {

class LayerCombiner : public Scriptable {
    Q_OBJECT
public:
    enum eMode : int32_t {
        PassThrough = 1,
        Normal = 2,
        Dissolve = 3,
        Darken = 10,
        Multiply = 11,
        ColorBurn = 12,
        Lighten = 20,
        Screen = 21,
        ColorDodge = 22,
        LinearDodge = 23,
        Overlay = 30,
        SoftLight = 31,
        HardLight = 32,
        Difference = 40,
        Exclusion = 41,
        Subtract = 42,
        Divide = 43,
    };

    // The compositing of one mode: the arguments of Apply and the opacity.
    using BlendRoutine = void (*)(DataStorage::PixelPlane& destination, const Nuvel::Detail::tRegion<int>& region,
                                  const DataStorage::PixelPlane& source, const IPoint& offset,
                                  const DataStorage::ChannelSet& channels, const DataStorage::DataChannel* mask,
                                  bool maskAtOffset, float opacity);

    // Normal, opacity 1.
    LayerCombiner();
    // The Scriptable copy (same parent and object name, count 0) with the
    // source's opacity, mode and routine.
    LayerCombiner(const LayerCombiner& other);
    ~LayerCombiner() override;

    Scriptable* Clone() const override;
    // Exchanges opacity, mode and routine; the QObject parts and counts stay.
    void swap(LayerCombiner& other);

    eMode Mode() const { return mode; }
    float OpacityCoeff() const { return opacityCoeff; }
    // Stores the id whatever its value and picks its routine (none for Pass
    // Through, Normal's for ids outside the list); the current id changes
    // nothing.
    void SetMode(eMode newMode);
    // Clamped to 0..1; NaN stores 0.
    void SetOpacityCoeff(float coeff);
    // Same mode and the same opacity (other must exist).
    bool IsEqualParameters(const LayerCombiner* other) const;

    // The blend property panel of the layer that context (a const Layer*)
    // points to, made by the factory the panel library installs; nullptr
    // without one.
    QObject* MakePropertyUI(const void* context) const override;
    using PropertyUIFactory = QObject* (*)(const void* context);
    static void SetPropertyUIFactory(PropertyUIFactory factory);

    // Composites source over destination within region (destination
    // coordinates) for the channel ids of channels: destination pixel p
    // takes source pixel p - offset and mask sample p - offset when
    // maskAtOffset is set, else mask sample p. Colour channels (1-12) that
    // both planes hold get the mode's operation with the destination Alpha
    // (13) as backdrop alpha and the mask as source alpha; the destination
    // Alpha becomes the union a1 + m.k - a1.m.k when channels holds 13; ids
    // above 12 are never composited otherwise. Pixels outside the source's
    // or the mask's extent stay unchanged.
    //
    // The destination needs an Alpha channel of its colour channels' sample
    // type, each plane one colour sample type (8-bit, 16-bit or float), and
    // a mask; otherwise nothing is composited and a critical message says
    // why. A type combination the engine refuses skips that step.
    virtual void Apply(DataStorage::PixelPlane& destination, const Nuvel::Detail::tRegion<int>& region,
                       const DataStorage::PixelPlane& source, const IPoint& offset,
                       const DataStorage::ChannelSet& channels, const DataStorage::DataChannel* mask,
                       bool maskAtOffset) const;

    // Fills or adjusts a mode combo box: one item per mode (translated name,
    // id as int under Qt::UserRole), separators between the groups, Pass
    // Through with its separator on top when passThrough is set, Dissolve
    // left out with noDissolve; the property "typeTag" is "BLEND_PassThrough"
    // or "BLEND_Standard". Then selects mode (item 0 when it is not listed).
    static void ModesToComboBox(QComboBox* combo, bool passThrough, bool noDissolve, eMode mode);
    static void ModesToComboBox(QComboBox* combo, bool passThrough, eMode mode);
    // Re-sets every item's text from its mode id (after a language change).
    static void Retranslate(QComboBox* combo);

protected:
#define CORVANTA_LAYER_COMBINER_MEMBERS(X) \
    X(float, opacityCoeff, ) \
    X(eMode, mode, ) \
    X(BlendRoutine, blendRoutine, )
    CORVANTA_LAYER_COMBINER_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel
