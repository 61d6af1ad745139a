/*
 * Names the adjustments, fills their menu, and changes pixels in place for inverting and
 * thresholding. Both Apply methods pick an operation for the plane's sample type, wrap it in a
 * lambda that runs it on one channel, and hand that to applyToColourChannels, which walks the
 * dirty channels and handles progress and cancelling. Names come either from a class's meta-object
 * or from the table by kind, and both are translated in the "Adjustments" context. An adjustment
 * layer holds a shared pointer to its adjustment and forwards the request for a property UI to it.
 */
#include "document/Adjustment.h"

#include "document/AdjustLayer.h"
#include "document/LayerVisitor.h"

#include "datastorage/ProgressData.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMetaClassInfo>

namespace Nuvel {
namespace Document {

namespace {

// Indexed by eKind, so the order must match the enum. The macro only marks the texts for
// extraction; DisplayName translates them on each call. Each text is also the lookup key, so
// editing one here loses its existing translations.
const char* const kKindNames[Adjustment::KindCount] = {
    QT_TRANSLATE_NOOP("Adjustments", "Levels"),
    QT_TRANSLATE_NOOP("Adjustments", "Curves"),
    QT_TRANSLATE_NOOP("Adjustments", "Color Balance"),
    QT_TRANSLATE_NOOP("Adjustments", "Brigtness/Contrast"),
    QT_TRANSLATE_NOOP("Adjustments", "Hue/Saturation"),
    QT_TRANSLATE_NOOP("Adjustments", "Invert"),
    QT_TRANSLATE_NOOP("Adjustments", "Threshold"),
    QT_TRANSLATE_NOOP("Adjustments", "Posterize"),
};

QString classInfo(const QMetaObject* meta, const char* key)
{
    // The lookup also searches base classes and gives -1 when the key is nowhere declared, which
    // becomes an empty string.
    int i = meta->indexOfClassInfo(key);
    return i < 0 ? QString() : QString::fromLatin1(meta->classInfo(i).value());
}

// Runs op in place over the dirty colour channels of plane, one progress
// step per dirty channel.
template <class Run>
void applyToColourChannels(const Run& run, const DataStorage::ChannelsDirty& dirty, DataStorage::PixelPlane& plane,
                           DataStorage::ProgressData* progress)
{
    const DataStorage::ChannelSet& set = dirty.channels();
    // Paired with endIsolation after the loop. The loop is therefore left with break, never with
    // return.
    if (progress)
        progress->startIsolation();
    // Each channel gets an equal share of the progress, for example 1/3 with three dirty channels;
    // the test avoids dividing by zero for an empty set.
    const double weight = set.count() > 0 ? 1.0 / set.count() : 1.0;
    for (DataStorage::Channel id : set) {
        if (progress) {
            progress->setComplexity(weight);
            progress->setEstimate(1);
        }
        if (!plane.hasChannel(id))
            continue;
        if (id > 12)
            break;
        DataStorage::DataChannel* channel = plane.channelReadWrite(id);
        // The region is read from the chRed entry whatever id is, so one region serves each
        // channel processed here.
        if (channel)
            run(*channel, dirty[DataStorage::chRed]);
        if (progress) {
            // Cancelling is noticed only after a channel has been run, so the channels done so far
            // stay changed.
            if (progress->canceled())
                break;
            progress->incStep();
        }
    }
    if (progress)
        progress->endIsolation();
}

} // namespace

QString Adjustment::Name() const
{
    // The byte array is kept in a local because translate reads it through constData; an
    // undeclared name gives an empty string.
    QByteArray name = classInfo(metaObject(), "AdjustmentName").toLatin1();
    return name.isEmpty() ? QString() : QCoreApplication::translate("Adjustments", name.constData());
}

QString Adjustment::IconName() const { return classInfo(metaObject(), "AdjustmentIcon"); }

QString Adjustment::DisplayName(int kind)
{
    if (kind < 0 || kind >= KindCount)
        return QString();
    QString name = QCoreApplication::translate("Adjustments", kKindNames[kind]);
    if (kind != Invert)
        name += QLatin1String("...");
    return name;
}

void Adjustment::Fill(QMenu* menu)
{
    menu->clear();
    // Menu order, which differs from the enum's; -1 stands for a separator. A new kind needs an
    // entry here as well as in the name table, or it gets no action.
    const int order[] = {Levels, Curves, BrightnessContrast, -1, HueSaturation, ColorBalance, -1, Invert, Threshold,
                         Posterize};
    for (int kind : order) {
        if (kind < 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(DisplayName(kind));
        // Retranslate reads this number back to find the action's kind.
        action->setData(kind);
        action->setEnabled(kind == Invert);
    }
}

void Adjustment::Retranslate(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        bool ok = false;
        int kind = action->data().toInt(&ok);
        // Actions whose data is no valid kind keep their text. Only the text is replaced, so the
        // enabled state and the data survive a language change.
        if (ok && action->data().isValid() && kind >= 0 && kind < KindCount)
            action->setText(DisplayName(kind));
    }
}

void Adjustment_Invert::Apply(const DataStorage::ChannelsDirty& dirty, DataStorage::PixelPlane& plane, BufferMgr&,
                              DataStorage::ProgressData* progress) const
{
    const int type = plane.colorChannelType();
    SmartPtr<DataStorage::BaseDataProcessing> op = DataStorage::GetDataProcessing_invert(type, type);
    // Without an operation for this sample type the plane stays unchanged and progress is not
    // touched.
    if (!op)
        return;
    auto run = [&](DataStorage::DataChannel& channel, const Detail::tRegion<int>& region) {
        DataStorage::DataProcessingResult result;
        // The same channel is both result and argument, which makes the operation work in place.
        result.channel = &channel;
        result.region = region;
        DataStorage::DataProcessingArgument a;
        a.channel = &channel;
        DataStorage::DataProcessing(*op, result, a, nullptr);
    };
    applyToColourChannels(run, dirty, plane, progress);
}

void Adjustment_Threshold::Apply(const DataStorage::ChannelsDirty& dirty, DataStorage::PixelPlane& plane, BufferMgr&,
                                 DataStorage::ProgressData* progress) const
{
    // zero_threshold(full, sample): the full value where the sample lies
    // above the middle of the range, else 0.
    const int type = plane.colorChannelType();
    SmartPtr<DataStorage::BaseDataProcessing> op = DataStorage::GetDataProcessing_zero_threshold(type, type, type);
    if (!op)
        return;
    op->SetMasterCoeff(0.5f);
    const uint8_t full8 = 0xFF;
    const uint16_t full16 = 0xFFFF;
    const float fullFloat = 1.0f;
    // The full value must have the sample type of the channel it fills: -1 takes the 8-bit value,
    // -2 the 16-bit one, anything else the float. The three locals outlive the lambda's calls, so
    // the pointer stays valid.
    const void* full = type == -1 ? static_cast<const void*>(&full8)
                       : type == -2 ? static_cast<const void*>(&full16)
                                    : static_cast<const void*>(&fullFloat);
    auto run = [&](DataStorage::DataChannel& channel, const Detail::tRegion<int>& region) {
        // A temporary channel of full values, as large as the channel being processed, supplies
        // the first operand; it is built anew for each channel.
        DataStorage::DataChannel ones(channel.size(), type);
        ones.fillRect(ones.rect(), full);
        DataStorage::DataProcessingResult result;
        result.channel = &channel;
        result.region = region;
        DataStorage::DataProcessingArgument a, b;
        // The order matters: full values first, samples second. For 8 bits a sample of 200 becomes
        // 255, while 100 becomes 0.
        a.channel = &ones;
        b.channel = &channel;
        DataStorage::DataProcessing(*op, result, a, b, nullptr);
    };
    applyToColourChannels(run, dirty, plane, progress);
}

AdjustLayer::AdjustLayer() { setObjectName(QStringLiteral("AdjustLayer")); }

// Copies the pointer, not the adjustment, so a clone shares its adjustment with the source until
// SetAdjustment or rwAdjustment replaces one of the pointers.
AdjustLayer::AdjustLayer(const AdjustLayer& other) : Layer(other), m_adjustment(other.m_adjustment) {}

QObject* AdjustLayer::MakePropertyUI(const void* context) const
{
    // A layer that has no adjustment yet has no property UI either, and callers get null.
    return m_adjustment ? m_adjustment->MakePropertyUI(context) : nullptr;
}

// The changed rectangle is ignored: the layer has no pixels of its own, so its bounds are set
// empty each time.
void AdjustLayer::DoOpacityBounds(const IRect*) const { SetOpacityBounds(IRect(0, 0, 0, 0), true); }

void AdjustLayer::Accept(LayerVisitor* visitor) const { visitor->VisitAdjustLayer(this); }

} // namespace Document
} // namespace Nuvel
