#pragma once
// An adjustment applied by the compositing to the image beneath an
// adjustment layer, the table of adjustment kinds and the menu built from it.

#include "document/Scriptable.h"

#include "datastorage/ChannelsDirty.h"
#include "datastorage/PixelPlane.h"

class QMenu;

namespace Nuvel {
namespace DataStorage {
class ProgressData;
}
namespace Document {

class Adjustment : public Scriptable {
    Q_OBJECT
public:
    enum eKind { Levels = 0, Curves, ColorBalance, BrightnessContrast, HueSaturation, Invert, Threshold, Posterize };
    static constexpr int KindCount = 8;

    Adjustment() = default;
    Adjustment(const Adjustment& other) = default;

    virtual int Type() const = 0;
    virtual bool IsEqualParameters(const Adjustment* other) const { return true; }
    // Changes plane in place where dirty says it changed.
    virtual void Apply(const DataStorage::ChannelsDirty& dirty, DataStorage::PixelPlane& plane, BufferMgr& buffers,
                       DataStorage::ProgressData* progress) const = 0;

    // Translated "AdjustmentName" class info; untranslated "AdjustmentIcon".
    QString Name() const;
    QString IconName() const;

    // The kind's translated name, with "..." for every kind but Invert.
    static QString DisplayName(int kind);
    // Clears menu and adds one action per kind (data: the kind); only the
    // kinds that have a class here are enabled.
    static void Fill(QMenu* menu);
    static void Retranslate(QMenu* menu);
};

class Adjustment_Invert : public Adjustment {
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Invert")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/Invert")
public:
    Adjustment_Invert() = default;
    Adjustment_Invert(const Adjustment_Invert& other) = default;
    Scriptable* Clone() const override { return new Adjustment_Invert(*this); }
    void swap(Adjustment_Invert&) {}
    int Type() const override { return Invert; }
    // Inverts the dirty colour channels inside the colour region.
    void Apply(const DataStorage::ChannelsDirty& dirty, DataStorage::PixelPlane& plane, BufferMgr& buffers,
               DataStorage::ProgressData* progress) const override;
};

class Adjustment_Threshold : public Adjustment {
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Threshold")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/Threshold")
public:
    Adjustment_Threshold() = default;
    Adjustment_Threshold(const Adjustment_Threshold& other) = default;
    Scriptable* Clone() const override { return new Adjustment_Threshold(*this); }
    void swap(Adjustment_Threshold&) {}
    int Type() const override { return Threshold; }
    // Dirty colour samples above the threshold 0.5 of the range (above 128
    // for 8 bits, 32768 for 16 bits, 0.5 for float) become the full value,
    // the others 0.
    void Apply(const DataStorage::ChannelsDirty& dirty, DataStorage::PixelPlane& plane, BufferMgr& buffers,
               DataStorage::ProgressData* progress) const override;
};

} // namespace Document
} // namespace Nuvel
