/*
 * Supplies what layer effects have in common: names and icons read from the class info of the
 * dynamic class, a table of names by type id, a menu of the kinds, and neutral defaults for
 * rendering. Fill stores the type id in an action's data and Retranslate finds the action by it,
 * so the two must agree on the data's type. Names are translated when asked for, so they follow
 * the current language.
 */
#include "document/LayerEffect.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMetaClassInfo>

#include <cstring>

namespace Nuvel {
namespace Document {

namespace {

// TypeName uses the id as the row index and does not read type, so the rows must stay in id order:
// TypeName(2) is row 2, Drop Shadow.
struct EffectTypeName {
    int type;
    const char* name;
};

// The English names by type id (source texts of the "LayerEffects" context).
const EffectTypeName kEffectNames[LayerEffect::TypeCount] = {
    {0, QT_TRANSLATE_NOOP("LayerEffects", "Emboss")},
    {1, QT_TRANSLATE_NOOP("LayerEffects", "Color Overlay")},
    {2, QT_TRANSLATE_NOOP("LayerEffects", "Drop Shadow")},
    {3, QT_TRANSLATE_NOOP("LayerEffects", "Inner Shadow")},
    {4, QT_TRANSLATE_NOOP("LayerEffects", "Satin")},
    {5, QT_TRANSLATE_NOOP("LayerEffects", "Outer Glow")},
    {6, QT_TRANSLATE_NOOP("LayerEffects", "Inner Glow")},
    {7, QT_TRANSLATE_NOOP("LayerEffects", "Color Stroke")},
    {8, QT_TRANSLATE_NOOP("LayerEffects", "Bevel")},
    {9, QT_TRANSLATE_NOOP("LayerEffects", "Scarf")},
    {10, QT_TRANSLATE_NOOP("LayerEffects", "Perspective Shadow")},
};

// Menu order; -1 is a separator.
const int kMenuOrder[] = {0, 8, 9, -1, 6, 5, -1, 1, -1, 2, 3, 10, -1, 4, 7};

// indexOfClassInfo also searches the base classes, so a subclass without its own entry inherits
// the nearest one; nullptr means that no class in the chain has the key.
const char* classInfo(const QMetaObject* meta, const char* key)
{
    const int index = meta->indexOfClassInfo(key);
    return index < 0 ? nullptr : meta->classInfo(index).value();
}

} // namespace

LayerEffect::LayerEffect() = default;

LayerEffect::LayerEffect(const LayerEffect& other) : Scriptable(other), disabled(other.disabled) {}

LayerEffect::~LayerEffect() = default;

void LayerEffect::swap(LayerEffect& other) { std::swap(disabled, other.disabled); }

QString LayerEffect::Name() const
{
    const char* name = classInfo(metaObject(), "EffectName");
    return name ? QCoreApplication::translate("LayerEffects", name) : QString();
}

QString LayerEffect::IconName() const
{
    const char* icon = classInfo(metaObject(), "EffectIcon");
    return icon ? QString::fromLatin1(icon) : QString();
}

const char* LayerEffect::TypeName(int type)
{
    return type >= 0 && type < TypeCount ? kEffectNames[type].name : nullptr;
}

QString LayerEffect::TranslatedTypeName(int type)
{
    const char* name = TypeName(type);
    return name ? QCoreApplication::translate("LayerEffects", name) : QString();
}

void LayerEffect::Fill(QMenu* menu)
{
    if (!menu)
        return;
    menu->clear();
    for (int type : kMenuOrder) {
        if (type < 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(TranslatedTypeName(type));
        action->setData(QVariant(type));
    }
}

void LayerEffect::Retranslate(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QVariant data = action->data();
        // toInt on data without a value gives 0, which would rename a foreign action to Emboss;
        // the type test leaves such actions alone.
        if (data.type() != QVariant::Int)
            continue;
        const int type = data.toInt();
        if (type >= 0 && type < TypeCount)
            action->setText(TranslatedTypeName(type));
    }
}

bool LayerEffect::IsEqualParameters(const LayerEffect*) const { return true; }

bool LayerEffect::isSameKind(const LayerEffect* other) const
{
    // Compares the exact dynamic class, so a subclass does not match its base, and null gives
    // false.
    return other && other->metaObject() == metaObject();
}

// The three defaults leave dirty, needed, out and bounds just as passed in, so an effect that
// overrides none of them draws nothing and asks for no extra pixels.
void LayerEffect::EvalLayerDirty(const Rect&, const DataStorage::ChannelSet&, DataStorage::ChannelsDirty&) const {}

void LayerEffect::ExpandSourceBounds(const Rect&, const Rect&, float, Rect&) const {}

void LayerEffect::Apply(const DataStorage::ChannelsDirty&, const DataStorage::DataChannel&, float,
                        DataStorage::PixelPlane&, Rect&, const Cancel&, BufferMgr&) const
{
}

namespace {
LayerEffect::PropertyUIFactory g_propertyUIFactory = nullptr;
} // namespace

QObject* LayerEffect::MakePropertyUI(const void* context) const
{
    return g_propertyUIFactory ? g_propertyUIFactory(context) : nullptr;
}

void LayerEffect::SetPropertyUIFactory(PropertyUIFactory factory) { g_propertyUIFactory = factory; }

} // namespace Document
} // namespace Nuvel
