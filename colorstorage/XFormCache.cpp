/*
 * Looks up or builds colour transforms in one flat list and keeps them current when a profile or a
 * default changes. Get turns its arguments into a key, scans the list and adds an entry on a miss.
 * A replaced profile gives the entries that use it a new transform object, while a changed default
 * alters the shared object in place; both are announced to listeners. Entries leave in a sweep
 * that goes by the transform's reference count. The list is read and changed under CMMLock().
 */
#include "colorstorage/XFormCache.h"

#include <QAtomicPointer>
#include <QMutexLocker>

#include <cstdlib>

namespace Nuvel {
namespace DataStorage {

using CMM::cProfile;
using CMM::cXForm;

namespace {

QAtomicPointer<cManagerCMM_XForm> g_cache;
bool g_cacheDestroyed = false;

void DestroyCache()
{
    // The exchange clears the pointer before the destructor runs, so a load from here on can't
    // return the object being deleted.
    delete g_cache.fetchAndStoreOrdered(nullptr);
    g_cacheDestroyed = true;
}

const CMM::icRenderingIntent kDefault = CMM::icRenderingIntent(-1);

} // namespace

cManagerCMM_XForm* ManagerCMM_XForm()
{
    if (!g_cache.loadAcquire() && !g_cacheDestroyed) {
        cManagerCMM_XForm* fresh = new cManagerCMM_XForm;
        // Two threads can both find no cache and build one; the exchange lets one of them win. The
        // loser deletes its own object, and the winner alone registers the exit handler.
        if (g_cache.testAndSetOrdered(nullptr, fresh)) {
            std::atexit(DestroyCache);
        } else {
            delete fresh;
        }
    }
    return g_cache.loadAcquire();
}

cManagerCMM_XForm::cManagerCMM_XForm()
{
    QMutexLocker lock(&CMMLock());
    m_entries = new std::vector<sXFormCacheEntry>;
    if (cManagerCMM_Profile* reg = ManagerCMM_Profile())
        connect(reg, &cManagerCMM_Profile::ProfileChanged, this, &cManagerCMM_XForm::ProfileChanged);
}

cManagerCMM_XForm::~cManagerCMM_XForm()
{
    QMutexLocker lock(&CMMLock());
    if (cManagerCMM_Profile* reg = ManagerCMM_Profile())
        QObject::disconnect(reg, nullptr, this, nullptr);
    disconnect();
    delete m_entries;
}

cXForm::ptr_t cManagerCMM_XForm::Get(const cProfile::ptr_t& input, unsigned inputFormat, const cProfile::ptr_t& output,
    unsigned outputFormat, const cProfile::ptr_t& proof, CMM::icRenderingIntent intent,
    CMM::icRenderingIntent proofIntent, CMM::XFormFlags flags) const
{
    // Without a proofing profile the proofing intent has no effect, so it is folded into the
    // default. Otherwise two equal requests would differ in bit 2 of defaults and get separate
    // entries.
    if (proofIntent != kDefault && !proof)
        proofIntent = kDefault;
    QMutexLocker lock(&CMMLock());
    sXFormCacheEntry key;
    key.input = input;
    key.inputFormat = inputFormat;
    key.output = output;
    key.outputFormat = outputFormat;
    key.proof = proof;
    // The bit records that the value came from the default, and it is part of the key. With a
    // perceptual default, -1 gives defaults 1 and an explicit icPerceptual gives 0: two entries,
    // so a later change of default leaves the explicit caller's transform alone.
    if (intent == kDefault) {
        key.intent = m_defIntent;
        key.defaults |= 1;
    } else {
        key.intent = intent;
    }
    if (proofIntent == kDefault) {
        key.proofIntent = m_defProofIntent;
        key.defaults |= 2;
    } else {
        key.proofIntent = proofIntent;
    }
    if (uint32_t(flags) == 0xFFFFFFFFu) {
        key.flags = m_defFlags;
        key.defaults |= 4;
    } else {
        key.flags = flags;
    }
    for (const sXFormCacheEntry& e : *m_entries) {
        if (e.input == key.input && e.inputFormat == key.inputFormat && e.output == key.output
            && e.outputFormat == key.outputFormat && e.defaults == key.defaults && e.intent == key.intent
            && e.flags == key.flags && e.proof == key.proof && (!e.proof || e.proofIntent == key.proofIntent))
            return e.transform;
    }
    // A missing profile is no transform: the transform's constructor would
    // end the program on it.
    if (!input || (!output && input->DeviceClass() != CMM::icSigLinkClass))
        return cXForm::ptr_t();
    key.transform = new cXForm(input.get(), key.inputFormat, output.get(), key.outputFormat, key.intent, key.flags,
        proof.get(), key.proofIntent);
    // An invalid transform is not stored, so the same request builds it anew next time.
    if (!key.transform->IsValid())
        return cXForm::ptr_t();
    auto* self = const_cast<cManagerCMM_XForm*>(this);
    // The sweep starts once 51 entries are stored, and the list still grows if all are in use. It
    // runs before the new entry is added.
    if (m_entries->size() > 50)
        self->CleanupLocked();
    self->m_entries->push_back(key);
    return key.transform;
}

// Counts stored entries, including those whose transform no caller holds any more.
int cManagerCMM_XForm::Count() const
{
    QMutexLocker lock(&CMMLock());
    return int(m_entries->size());
}

void cManagerCMM_XForm::Cleanup()
{
    QMutexLocker lock(&CMMLock());
    CleanupLocked();
}

void cManagerCMM_XForm::CleanupLocked()
{
    std::vector<sXFormCacheEntry> kept;
    kept.reserve(m_entries->size());
    // The entry itself holds one reference, so a count of 2 or more means someone outside still
    // uses the transform. Entries with a null transform go too.
    for (sXFormCacheEntry& e : *m_entries)
        if (e.transform && e.transform->refCount() >= 2)
            kept.push_back(std::move(e));
    m_entries->swap(kept);
}

void cManagerCMM_XForm::_XFormChanged_(const cXForm::ptr_t& newTransform, const cXForm::ptr_t& oldTransform)
{
    // The arguments may refer to an entry's own field; the copies keep both transforms alive while
    // slots run. Directly connected slots run with the caller's lock held.
    cXForm::ptr_t n = newTransform, o = oldTransform;
    emit XFormChanged(n, o);
}

void cManagerCMM_XForm::ProfileChanged(cProfile::ptr_t newProfile, cProfile::ptr_t oldProfile)
{
    QMutexLocker lock(&CMMLock());
    for (sXFormCacheEntry& e : *m_entries) {
        cXForm::ptr_t previous = e.transform;
        // With no new profile every entry loses its transform, whichever profiles it uses.
        if (!newProfile) {
            e.transform.reset();
            _XFormChanged_(cXForm::ptr_t(), previous);
            continue;
        }
        cProfile::ptr_t* refs[3] = { &e.input, &e.output, &e.proof };
        static const char* const nullMessages[3] = { "fnXForm_Profiles: input profile is null\n",
            "fnXForm_Profiles: output profile is null\n", "fnXForm_Profiles: proofing profile is null\n" };
        // Changes are staged here, so the entry keeps its old profiles until all three places are
        // checked. A profile used as both input and output is replaced in both before a single
        // rebuild.
        cProfile::ptr_t updated[3] = { e.input, e.output, e.proof };
        bool touched = false, rebuildable = true, skip = false;
        for (int i = 0; i < 3; ++i) {
            if (*refs[i] != oldProfile)
                continue;
            if (!oldProfile) {
                qCritical("%s", nullMessages[i]);
                skip = true;
                break;
            }
            touched = true;
            // A rebuild reuses the entry's pixel formats, so the new profile must have the same
            // colour space and class; an RGB profile replaced by a CMYK one drops the transform
            // instead.
            if (newProfile->ColorSpace() == oldProfile->ColorSpace()
                && newProfile->DeviceClass() == oldProfile->DeviceClass())
                updated[i] = newProfile;
            else {
                updated[i].reset();
                rebuildable = false;
            }
        }
        if (skip || !touched)
            continue;
        if (rebuildable) {
            e.input = updated[0];
            e.output = updated[1];
            e.proof = updated[2];
            Rebuild(e);
        } else {
            e.transform.reset();
        }
        _XFormChanged_(e.transform, previous);
    }
    // Also drops rebuilt transforms that no listener took up, as their count is then 1.
    CleanupLocked();
}

// Makes a new object instead of calling Set, so holders of the old transform keep it unchanged.
void cManagerCMM_XForm::Rebuild(sXFormCacheEntry& e)
{
    if (!e.input)
        return;
    e.transform = new cXForm(e.input.get(), e.inputFormat, e.output.get(), e.outputFormat, e.intent, e.flags,
        e.proof.get(), e.proofIntent);
}

void cManagerCMM_XForm::SetDefaultIntent(CMM::icRenderingIntent v)
{
    QMutexLocker lock(&CMMLock());
    if (v == m_defIntent)
        return;
    m_defIntent = v;
    for (sXFormCacheEntry& e : *m_entries) {
        if (!(e.defaults & 1))
            continue;
        // Updated even if the transform already has this intent: Get compares it with the new
        // default and would otherwise miss the entry.
        e.intent = v;
        if (e.transform && e.transform->Intent() != v) {
            e.transform->Set(e.input.get(), e.inputFormat, e.output.get(), e.outputFormat, e.intent, e.flags,
                e.proof.get(), e.proofIntent);
            // The object was changed in place, so old and new are the same pointer.
            _XFormChanged_(e.transform, e.transform);
        }
    }
}

void cManagerCMM_XForm::SetDefaultProofingIntent(CMM::icRenderingIntent v)
{
    QMutexLocker lock(&CMMLock());
    if (v == m_defProofIntent)
        return;
    m_defProofIntent = v;
    for (sXFormCacheEntry& e : *m_entries) {
        // Entries without a proofing profile may keep a stale proofing intent, since Get ignores
        // it for them.
        if (!(e.defaults & 2) || !e.proof)
            continue;
        e.proofIntent = v;
        if (e.transform && e.transform->ProofIntent() != v) {
            e.transform->Set(e.input.get(), e.inputFormat, e.output.get(), e.outputFormat, e.intent, e.flags,
                e.proof.get(), e.proofIntent);
            _XFormChanged_(e.transform, e.transform);
        }
    }
}

void cManagerCMM_XForm::SetDefaultFlags(CMM::XFormFlags v)
{
    QMutexLocker lock(&CMMLock());
    if (v == m_defFlags)
        return;
    m_defFlags = v;
    for (sXFormCacheEntry& e : *m_entries) {
        // Entries with explicit flags stay as they are, even if their flags equal the old default.
        if (!(e.defaults & 4))
            continue;
        e.flags = v;
        if (e.transform && e.transform->Flags() != v) {
            e.transform->Set(e.input.get(), e.inputFormat, e.output.get(), e.outputFormat, e.intent, e.flags,
                e.proof.get(), e.proofIntent);
            _XFormChanged_(e.transform, e.transform);
        }
    }
}

} // namespace DataStorage
} // namespace Nuvel
