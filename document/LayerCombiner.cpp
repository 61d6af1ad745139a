/*
 * Blends one pixel plane into another, channel by channel, under a mask and an opacity. Each mode
 * is a ModeRecipe that names its operation; applyRecipe turns the recipe into a plain function,
 * kModes ties that function to an id and a name, and SetMode() stores it so that Apply() only has
 * to call it. All modes except Pass Through, which has no routine, run through composite(), where
 * the colour channels are written before alpha. The rest fills combo boxes from the same mode ids
 * and creates the property UI through a factory set from outside.
 */
#include "document/LayerCombiner.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ops/BlendModeFactories.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QVariant>
#include <QtGlobal>

#include <cmath>

namespace Nuvel {
namespace Document {

using namespace DataStorage;
using Region = Nuvel::Detail::tRegion<int>;

namespace {

// An opacity within 0..1; NaN counts as 0.
float cleanOpacity(float k)
{
    // NaN needs its own test: both comparisons are false for it, so it would otherwise be returned
    // unchanged. For the rest, -0.2 gives 0, 1.5 gives 1 and 0.4 stays.
    if (std::isnan(k) || k < 0.0f)
        return 0.0f;
    return k > 1.0f ? 1.0f : k;
}

using ColourFactory = SmartPtr<BaseDataProcessing> (*)(int r, int x1, int a1, int x2, int a2);

// What one mode builds for the colour channels: its factory, the factory
// used on a CMYK destination (null: the same one), whether CMYK inverts the
// values instead, and whether it copies the source where the mask is set
// (Dissolve) rather than blending.
struct ModeRecipe {
    // May be null only in a recipe with dissolve set, since composite() takes that branch before
    // it calls the factory.
    ColourFactory factory;
    ColourFactory cmykFactory;
    bool invertOnCmyk;
    bool dissolve;
};

bool isCmyk(const PixelPlane& destination)
{
    // Decided from all channels of the destination, not from those being blended, so blending a
    // single ink channel still counts as CMYK.
    return destination.channelSet(cfAll).incompleteColorSpace() == csCMYK;
}

bool typedCode(int type)
{
    // The sample types composite() accepts. It tests them before it asks a factory for an
    // operation.
    return type == ChannelType_u8 || type == ChannelType_u16 || type == ChannelType_float;
}

// The one compositing frame of every mode.
void composite(const ModeRecipe& recipe, PixelPlane& destination, const Region& region, const PixelPlane& source,
               const IPoint& offset, const ChannelSet& channels, const DataChannel* mask, bool maskAtOffset,
               float opacity)
{
    if (!mask) {
        qCritical("LayerCombiner: no mask to composite with");
        return;
    }
    // Needed even when the alpha channel is not among the channels to write, because the blending
    // operations read the destination alpha as an argument.
    if (!destination.hasChannel(chAlpha)) {
        qCritical("LayerCombiner: the destination has no Alpha channel");
        return;
    }
    const int colourType = destination.colorChannelType();
    const int alphaType = destination.channelType(chAlpha);
    const int sourceType = source.colorChannelType();
    // Only alpha and mask are checked here. The colour types are checked further down, and only if
    // there is colour to blend, so they cannot stop a call that changes alpha alone.
    if (!typedCode(alphaType) || !typedCode(mask->type())) {
        qCritical("LayerCombiner: unsupported alpha or mask sample type ( %d, %d )", alphaType, mask->type());
        return;
    }
    const float k = cleanOpacity(opacity);

    DataChannel* destinationAlpha = destination.channelReadWrite(chAlpha);
    DataProcessingArgument alphaArgument;
    alphaArgument.channel = destinationAlpha;
    DataProcessingArgument maskArgument;
    maskArgument.channel = mask;
    // Set when the mask moves with the source. Otherwise the argument keeps its default offset,
    // whatever the offset of the source.
    if (maskAtOffset)
        maskArgument.offset = offset;

    bool hasColour = false;
    for (Channel id : channels) {
        // Ends the search at the first id past the colour channels, which relies on the set being
        // walked in ascending order. The channel walk below does the same.
        if (id > chIndexed)
            break;
        if (destination.hasChannel(id) && source.hasChannel(id)) {
            hasColour = true;
            break;
        }
    }

    // The colour operation, shared by every colour channel of the walk.
    SmartPtr<BaseDataProcessing> colour;
    // If no operation can be built, colour stays null: the walk below stops at once and the alpha
    // step still runs.
    if (hasColour) {
        // Destination colour and alpha must have the same type, while the source may differ from
        // them. A u8 source can go onto u16 colour with u16 alpha, but u16 colour with u8 alpha is
        // refused.
        if (colourType != alphaType || !typedCode(colourType) || !typedCode(sourceType)) {
            qCritical("LayerCombiner: colour types ( %d, %d ) with destination alpha %d cannot be composited",
                      colourType, sourceType, alphaType);
        } else if (recipe.dissolve) {
            // The opacity is not passed on here, so for Dissolve the mask alone decides which
            // samples are copied.
            colour = GetDataProcessing_copy_not_zero(colourType, sourceType, mask->type());
        } else {
            // The colour space is looked up only for recipes that treat CMYK differently.
            const bool cmyk = (recipe.cmykFactory || recipe.invertOnCmyk) && isCmyk(destination);
            const ColourFactory factory = cmyk && recipe.cmykFactory ? recipe.cmykFactory : recipe.factory;
            // The types follow the factory's order r, x1, a1, x2, a2: result, backdrop, backdrop
            // alpha, source, mask. Result and backdrop are the same channel, hence the same type
            // twice.
            colour = factory(colourType, colourType, alphaType, sourceType, mask->type());
            if (colour) {
                colour->SetMasterCoeff(k);
                // Recipes without invertOnCmyk leave the flag as the factory set it.
                if (recipe.invertOnCmyk)
                    colour->invertFlag = cmyk;
            }
        }
    }

    for (Channel id : channels) {
        // A channel has to exist on both sides. One missing from either plane is skipped and the
        // walk goes on.
        if (!destination.hasChannel(id) || !source.hasChannel(id))
            continue;
        if (id > chIndexed)
            break;
        if (!colour)
            break;
        DataProcessingResult result;
        result.channel = destination.channelReadWrite(id);
        result.region = region;
        result.fillOutside = false;
        result.fillValue = 0;
        DataProcessingArgument sourceArgument;
        sourceArgument.channel = source.channelReadOnly(id);
        sourceArgument.offset = offset;
        // The argument lists differ because the operations do: the copy takes source and mask,
        // while a blend takes backdrop, backdrop alpha, source and mask, in the order of the types
        // given to its factory.
        if (recipe.dissolve) {
            DataProcessing(*colour, result, sourceArgument, maskArgument, nullptr);
        } else {
            DataProcessingArgument backdrop;
            // The backdrop is the result channel itself, so the blend happens in place.
            backdrop.channel = result.channel;
            DataProcessing(*colour, result, backdrop, alphaArgument, sourceArgument, maskArgument, nullptr);
        }
    }

    // Has to come after the colour walk: the blends read the destination alpha as it was before
    // this layer, and this step overwrites it. Coverage comes from the mask and the opacity; the
    // source plane is not an argument here.
    if (channels.has(chAlpha)) {
        SmartPtr<BaseDataProcessing> alpha = GetDataProcessing_alpha_blend(alphaType, alphaType, mask->type());
        if (alpha) {
            // Dissolve ignores the opacity here too, so that alpha follows the same mask as the
            // copied colour.
            alpha->SetMasterCoeff(recipe.dissolve ? 1.0f : k);
            DataProcessingResult result;
            result.channel = destinationAlpha;
            result.region = region;
            result.fillOutside = false;
            result.fillValue = 0;
            DataProcessing(*alpha, result, alphaArgument, maskArgument, nullptr);
        }
    }
}

// Bakes the recipe in at compile time, which leaves a function with the BlendRoutine signature
// that a plain pointer can hold. The recipes must be objects with static storage to serve as
// template arguments.
template <const ModeRecipe& Recipe>
void applyRecipe(PixelPlane& destination, const Region& region, const PixelPlane& source, const IPoint& offset,
                 const ChannelSet& channels, const DataChannel* mask, bool maskAtOffset, float opacity)
{
    composite(Recipe, destination, region, source, offset, channels, mask, maskAtOffset, opacity);
}

// With no CMYK factory and no inversion, Normal runs the same operation in every colour space.
constexpr ModeRecipe kNormal{&GetDataProcessing_blend, nullptr, false, false};
constexpr ModeRecipe kDissolve{nullptr, nullptr, false, true};
// Opposite modes trade factories on CMYK, where more ink means a darker colour: Darken runs the
// lighten operation there and Lighten the darken one. Multiply with Screen and Color Burn with
// Color Dodge are paired likewise.
constexpr ModeRecipe kDarken{&GetDataProcessing_darken, &GetDataProcessing_lighten, false, false};
constexpr ModeRecipe kMultiply{&GetDataProcessing_multiply, &GetDataProcessing_screen, false, false};
constexpr ModeRecipe kColorBurn{&GetDataProcessing_color_burn, &GetDataProcessing_color_dodge, false, false};
constexpr ModeRecipe kLighten{&GetDataProcessing_lighten, &GetDataProcessing_darken, false, false};
constexpr ModeRecipe kScreen{&GetDataProcessing_screen, &GetDataProcessing_multiply, false, false};
constexpr ModeRecipe kColorDodge{&GetDataProcessing_color_dodge, &GetDataProcessing_color_burn, false, false};
// This mode and the last four have no opposite to trade with, so on CMYK they keep their factory
// and set its invertFlag.
constexpr ModeRecipe kLinearDodge{&GetDataProcessing_plus, nullptr, true, false};
// Overlay, Soft Light and Hard Light get neither a swap nor an inversion on CMYK.
constexpr ModeRecipe kOverlay{&GetDataProcessing_overlay, nullptr, false, false};
constexpr ModeRecipe kSoftLight{&GetDataProcessing_soft_light, nullptr, false, false};
constexpr ModeRecipe kHardLight{&GetDataProcessing_hard_light, nullptr, false, false};
constexpr ModeRecipe kDifference{&GetDataProcessing_difference, nullptr, true, false};
constexpr ModeRecipe kExclusion{&GetDataProcessing_exclusion, nullptr, true, false};
constexpr ModeRecipe kSubtract{&GetDataProcessing_subtract, nullptr, true, false};
constexpr ModeRecipe kDivide{&GetDataProcessing_divide, nullptr, true, false};

constexpr LayerCombiner::BlendRoutine ApplyNormal = &applyRecipe<kNormal>;
constexpr LayerCombiner::BlendRoutine ApplyDissolve = &applyRecipe<kDissolve>;
constexpr LayerCombiner::BlendRoutine ApplyDarken = &applyRecipe<kDarken>;
constexpr LayerCombiner::BlendRoutine ApplyMultiply = &applyRecipe<kMultiply>;
constexpr LayerCombiner::BlendRoutine ApplyColorBurn = &applyRecipe<kColorBurn>;
constexpr LayerCombiner::BlendRoutine ApplyLighten = &applyRecipe<kLighten>;
constexpr LayerCombiner::BlendRoutine ApplyScreen = &applyRecipe<kScreen>;
constexpr LayerCombiner::BlendRoutine ApplyColorDodge = &applyRecipe<kColorDodge>;
constexpr LayerCombiner::BlendRoutine ApplyLinearDodge = &applyRecipe<kLinearDodge>;
constexpr LayerCombiner::BlendRoutine ApplyOverlay = &applyRecipe<kOverlay>;
constexpr LayerCombiner::BlendRoutine ApplySoftLight = &applyRecipe<kSoftLight>;
constexpr LayerCombiner::BlendRoutine ApplyHardLight = &applyRecipe<kHardLight>;
constexpr LayerCombiner::BlendRoutine ApplyDifference = &applyRecipe<kDifference>;
constexpr LayerCombiner::BlendRoutine ApplyExclusion = &applyRecipe<kExclusion>;
constexpr LayerCombiner::BlendRoutine ApplySubtract = &applyRecipe<kSubtract>;
constexpr LayerCombiner::BlendRoutine ApplyDivide = &applyRecipe<kDivide>;

// The modes in list order: id, name (source text of context "Combiners"),
// routine.
struct ModeRow {
    int id;
    const char* name;
    LayerCombiner::BlendRoutine routine;
};

// A new mode needs a recipe, a routine and a row here, and also an entry in ModesToComboBox(),
// which lists the ids itself. The names stay source text until ModeName() translates them, so a
// language change takes effect at the next call.
const ModeRow kModes[17] = {
    {LayerCombiner::PassThrough, QT_TRANSLATE_NOOP("Combiners", "Pass Through"), nullptr},
    {LayerCombiner::Normal, QT_TRANSLATE_NOOP("Combiners", "Normal"), ApplyNormal},
    {LayerCombiner::Dissolve, QT_TRANSLATE_NOOP("Combiners", "Dissolve"), ApplyDissolve},
    {LayerCombiner::Darken, QT_TRANSLATE_NOOP("Combiners", "Darken"), ApplyDarken},
    {LayerCombiner::Multiply, QT_TRANSLATE_NOOP("Combiners", "Multiply"), ApplyMultiply},
    {LayerCombiner::ColorBurn, QT_TRANSLATE_NOOP("Combiners", "Color Burn"), ApplyColorBurn},
    {LayerCombiner::Lighten, QT_TRANSLATE_NOOP("Combiners", "Lighten"), ApplyLighten},
    {LayerCombiner::Screen, QT_TRANSLATE_NOOP("Combiners", "Screen"), ApplyScreen},
    {LayerCombiner::ColorDodge, QT_TRANSLATE_NOOP("Combiners", "Color Dodge"), ApplyColorDodge},
    {LayerCombiner::LinearDodge, QT_TRANSLATE_NOOP("Combiners", "Linear Dodge"), ApplyLinearDodge},
    {LayerCombiner::Overlay, QT_TRANSLATE_NOOP("Combiners", "Overlay"), ApplyOverlay},
    {LayerCombiner::SoftLight, QT_TRANSLATE_NOOP("Combiners", "Soft Light"), ApplySoftLight},
    {LayerCombiner::HardLight, QT_TRANSLATE_NOOP("Combiners", "Hard Light"), ApplyHardLight},
    {LayerCombiner::Difference, QT_TRANSLATE_NOOP("Combiners", "Difference"), ApplyDifference},
    {LayerCombiner::Exclusion, QT_TRANSLATE_NOOP("Combiners", "Exclusion"), ApplyExclusion},
    {LayerCombiner::Subtract, QT_TRANSLATE_NOOP("Combiners", "Subtract"), ApplySubtract},
    {LayerCombiner::Divide, QT_TRANSLATE_NOOP("Combiners", "Divide"), ApplyDivide},
};

const ModeRow* findMode(int id)
{
    // The pointer leads into the static table, so it stays valid and the caller must not free it.
    for (const ModeRow& row : kModes)
        if (row.id == id)
            return &row;
    return nullptr;
}

// The translated name of a mode, null for an id outside the list.
QString ModeName(int id)
{
    const ModeRow* row = findMode(id);
    return row ? QCoreApplication::translate("Combiners", row->name) : QString();
}

// Dynamic property on the combo box that records which of the two lists it holds, so that a later
// call can keep or adapt the entries.
const char kTypeTag[] = "typeTag";
const QString kTagPassThrough = QStringLiteral("BLEND_PassThrough");
const QString kTagStandard = QStringLiteral("BLEND_Standard");

void appendMode(QComboBox* combo, int id)
{
    // The id goes in as item data. Selection and retranslation work from it, not from the position
    // or the text.
    combo->insertItem(combo->count(), QIcon(), ModeName(id), QVariant(id));
}

void selectMode(QComboBox* combo, int mode)
{
    const int found = combo->findData(QVariant(mode), Qt::UserRole);
    // A mode that is not in the list selects the first entry.
    combo->setCurrentIndex(found >= 0 ? found : 0);
}

} // namespace

// The mode and its routine must match from the start, because SetMode(Normal) on a new object
// returns early and would not set the routine.
LayerCombiner::LayerCombiner() : opacityCoeff(1.0f), mode(Normal), blendRoutine(ApplyNormal) {}

LayerCombiner::LayerCombiner(const LayerCombiner& other)
    : Scriptable(other), opacityCoeff(other.opacityCoeff), mode(other.mode), blendRoutine(other.blendRoutine)
{
}

LayerCombiner::~LayerCombiner() = default;

// The caller owns the new object.
Scriptable* LayerCombiner::Clone() const { return new LayerCombiner(*this); }

void LayerCombiner::swap(LayerCombiner& other)
{
    // Mode and routine are exchanged together, so each object keeps a matching pair.
    std::swap(opacityCoeff, other.opacityCoeff);
    std::swap(mode, other.mode);
    std::swap(blendRoutine, other.blendRoutine);
}

void LayerCombiner::SetMode(eMode newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    const ModeRow* row = findMode(newMode);
    // An unknown id keeps its number in mode but blends as Normal. Pass Through is not that case:
    // it has a row, and its null routine is stored as it is.
    blendRoutine = row ? row->routine : ApplyNormal;
}

void LayerCombiner::SetOpacityCoeff(float coeff) { opacityCoeff = cleanOpacity(coeff); }

bool LayerCombiner::IsEqualParameters(const LayerCombiner* other) const
{
    // The routine is left out because it follows from the mode. Opacities must be exactly equal,
    // and other must not be null.
    return mode == other->mode && opacityCoeff == other->opacityCoeff;
}

void LayerCombiner::Apply(PixelPlane& destination, const Region& region, const PixelPlane& source,
                          const IPoint& offset, const ChannelSet& channels, const DataChannel* mask,
                          bool maskAtOffset) const
{
    // Pass Through ends here and leaves the destination untouched.
    if (!blendRoutine)
        return;
    blendRoutine(destination, region, source, offset, channels, mask, maskAtOffset, opacityCoeff);
}

void LayerCombiner::ModesToComboBox(QComboBox* combo, bool passThrough, eMode mode)
{
    // The short form offers Dissolve.
    ModesToComboBox(combo, passThrough, false, mode);
}

void LayerCombiner::ModesToComboBox(QComboBox* combo, bool passThrough, bool noDissolve, eMode mode)
{
    const QString& wanted = passThrough ? kTagPassThrough : kTagStandard;
    const QString current = combo->property(kTypeTag).toString();
    // The right list is already in place, so only the selection may change. Signals are not
    // blocked here, and a combo already showing the mode is left alone.
    if (current == wanted && combo->count() > 0) {
        const int index = combo->currentIndex();
        if (index >= 0 && combo->itemData(index, Qt::UserRole).toInt() == int(mode))
            return;
        selectMode(combo, mode);
        return;
    }

    // Removing and inserting entries moves the current index, and listeners should not take those
    // steps for a choice by the user.
    const bool wasBlocked = combo->blockSignals(true);
    // A known tag at this point is the other list, since a filled combo with the wanted tag has
    // returned above.
    if ((current == kTagPassThrough || current == kTagStandard) && combo->count() > 0) {
        // Only the Pass Through entry and its separator differ.
        if (!passThrough) {
            combo->removeItem(0);
            // After the first removal the separator has moved up to index 0, so the same index is
            // removed twice.
            combo->removeItem(0);
        }
    } else {
        // Reached for an empty combo or one without a known tag. Old entries are dropped, then the
        // standard list is built.
        combo->clear();
        appendMode(combo, Normal);
        if (!noDissolve)
            appendMode(combo, Dissolve);
        combo->insertSeparator(combo->count());
        for (int id : {Darken, Multiply, ColorBurn})
            appendMode(combo, id);
        combo->insertSeparator(combo->count());
        for (int id : {Lighten, Screen, ColorDodge, LinearDodge})
            appendMode(combo, id);
        combo->insertSeparator(combo->count());
        for (int id : {Overlay, SoftLight, HardLight})
            appendMode(combo, id);
        combo->insertSeparator(combo->count());
        for (int id : {Difference, Exclusion, Subtract, Divide})
            appendMode(combo, id);
    }
    combo->setProperty(kTypeTag, wanted);
    // Shared by the fresh and the converted list, as both start with Normal here. Pass Through
    // takes index 0, its separator index 1, and Normal moves to 2.
    if (passThrough) {
        combo->insertItem(0, QIcon(), ModeName(PassThrough), QVariant(int(PassThrough)));
        combo->insertSeparator(1);
    }
    // Lets the popup show every entry without scrolling: 20 rows for the full standard list, made
    // of 16 modes and 4 separators, and 22 with Pass Through.
    combo->setMaxVisibleItems(combo->count());
    // Restores the caller's own blocking state before the selection, so a caller that had not
    // blocked signals hears of the final index but not of the steps between.
    combo->blockSignals(wasBlocked);
    selectMode(combo, mode);
}

void LayerCombiner::Retranslate(QComboBox* combo)
{
    // Only the texts are replaced, so order, ids and the current selection survive a language
    // change.
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, ModeName(combo->itemData(i, Qt::UserRole).toInt()));
}

namespace {
// One factory for all combiners, null until SetPropertyUIFactory() is called.
LayerCombiner::PropertyUIFactory g_combinerUIFactory = nullptr;
} // namespace

QObject* LayerCombiner::MakePropertyUI(const void* context) const
{
    // Without a factory the result is null, so callers must be ready for no UI. The context is
    // passed on unread.
    return g_combinerUIFactory ? g_combinerUIFactory(context) : nullptr;
}

// A later call replaces the earlier factory, and null switches the property UI off again.
void LayerCombiner::SetPropertyUIFactory(PropertyUIFactory factory) { g_combinerUIFactory = factory; }

} // namespace Document
} // namespace Nuvel
