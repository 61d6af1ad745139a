#pragma once
// The process-wide cache of colour transforms.
//
// Hands the same transform object to every caller that asks for the same
// profiles (by identity), pixel formats, intents and flags; -1 for an
// intent, proofing intent or flags stands for the current default. Rebuilds
// the transforms that used a profile the registry replaces, and announces
// rebuilt transforms with XFormChanged. Shares the registry's recursive
// lock; a transform is built under it.

#include "colorstorage/ProfileRegistry.h"
#include "cmm/cXForm.h"

#include <QObject>

#include <vector>

namespace Nuvel {
namespace DataStorage {

struct sXFormCacheEntry {
    CMM::cXForm::ptr_t transform;
    CMM::cProfile::ptr_t input;
    CMM_PF inputFormat = 0;
    CMM::cProfile::ptr_t output;
    CMM_PF outputFormat = 0;
    CMM::cProfile::ptr_t proof;
    uint32_t defaults = 0; // 1 intent, 2 proofing intent, 4 flags taken from the defaults
    CMM::icRenderingIntent intent = 0;
    CMM::icRenderingIntent proofIntent = 0;
    CMM::XFormFlags flags;
};

class cManagerCMM_XForm : public QObject {
    Q_OBJECT
public:
    cManagerCMM_XForm();
    ~cManagerCMM_XForm() override;

    CMM::cXForm::ptr_t Get(const CMM::cProfile::ptr_t& input, unsigned inputFormat,
        const CMM::cProfile::ptr_t& output, unsigned outputFormat, const CMM::cProfile::ptr_t& proof,
        CMM::icRenderingIntent intent, CMM::icRenderingIntent proofIntent, CMM::XFormFlags flags) const;

    void SetDefaultIntent(CMM::icRenderingIntent v);
    void SetDefaultProofingIntent(CMM::icRenderingIntent v);
    void SetDefaultFlags(CMM::XFormFlags v);
    int Count() const;

    void _XFormChanged_(const CMM::cXForm::ptr_t& newTransform, const CMM::cXForm::ptr_t& oldTransform);

public slots:
    void Cleanup();
    void ProfileChanged(Nuvel::CMM::cProfile::ptr_t newProfile, Nuvel::CMM::cProfile::ptr_t oldProfile);

signals:
    void XFormChanged(Nuvel::CMM::cXForm::ptr_t newTransform, Nuvel::CMM::cXForm::ptr_t oldTransform);

private:
    void CleanupLocked();
    void Rebuild(sXFormCacheEntry& e);

    std::vector<sXFormCacheEntry>* m_entries;
    CMM::icRenderingIntent m_defIntent = CMM::icPerceptual;
    CMM::icRenderingIntent m_defProofIntent = CMM::icAbsoluteColorimetric;
    CMM::XFormFlags m_defFlags;
};

// The cache; null only after its exit-time destruction.
cManagerCMM_XForm* ManagerCMM_XForm();

} // namespace DataStorage
} // namespace Nuvel
