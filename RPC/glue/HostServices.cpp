/*
 * Forwards calls to the callbacks in the current filter record, so the rest of the code need not
 * walk its tables. filterRecord must be set first: buffer, handle and descriptor calls dereference
 * it and the procs without a test, while resource, property and colour calls check their proc and
 * fall back to a fixed value. Descriptor operations that are not served return -1 without touching
 * the record. Freeing and unlocking buffers go through pointers saved by the first allocation, so
 * they do not depend on the record still being there.
 */
#include "RPC/glue/HostServices.h"

namespace Nuvel {
namespace Host {

FilterRecord* filterRecord = nullptr;
bool dontUseHostColorPicker = true;

namespace {
// Saved by myAllocateBuffer and not cleared afterwards; null until a buffer has been requested.
void (*g_bufferFree)(BufferID) = nullptr;
void (*g_bufferUnlock)(BufferID) = nullptr;

FilterRecord& fr() { return *filterRecord; }
// Follows three pointers without a test, so use the read wrappers only when the record carries
// descriptor parameters.
ReadDescriptorProcs& rd() { return *fr().descriptorParameters->readDescriptorProcs; }
WriteDescriptorProcs& wd() { return *fr().descriptorParameters->writeDescriptorProcs; }

// A table reporting fewer than 4 procs counts as absent, even if the wanted pointer is set. The
// argument present is evaluated before this body runs, which is why callers repeat the null tests
// on the record and table in their own expression.
bool resourcesHave(bool present) {
  const ResourceProcs* r = filterRecord ? fr().resourceProcs : nullptr;
  return r && r->numResourceProcs >= 4 && present;
}
}  // namespace

int myAdvanceState() { return fr().advanceState(); }
// Needs channelPortProcs; channelsSupported() in HostDocument tests for it.
int myReadPixelsPort(PIChannelPort port, const PSScaling* scaling, const VRect* rect,
                     const PixelMemoryDesc* memory, VRect* wrote) {
  return fr().channelPortProcs->readPixelsProc(port, scaling, rect, memory, wrote);
}
int myBufferSpace() { return fr().bufferProcs->spaceProc(); }
int myAllocateBuffer(std::int32_t size, BufferID* buffer) {
  BufferProcs* b = fr().bufferProcs;
  // Only the first non-null pointer is kept, and it is saved before the allocation, so even a
  // failed request leaves the free and unlock paths ready.
  if (!g_bufferFree && b->freeProc) g_bufferFree = b->freeProc;
  if (!g_bufferUnlock && b->unlockProc) g_bufferUnlock = b->unlockProc;
  return b->allocateProc(size, buffer);
}
// Unlike unlock and free, locking uses the current record, so it needs one that is set.
Ptr myLockBuffer(BufferID buffer, Boolean moveHigh) { return fr().bufferProcs->lockProc(buffer, moveHigh); }
void myUnlockBuffer(BufferID buffer) {
  if (g_bufferUnlock) g_bufferUnlock(buffer);
}
// Does nothing if no allocation has been attempted, and otherwise works even after filterRecord
// has been reset to null.
void myFreeBuffer(BufferID buffer) {
  if (g_bufferFree) g_bufferFree(buffer);
}

Handle myNewPIHandle(std::int32_t size) { return fr().handleProcs->newProc(size); }
void myDisposePIHandle(Handle h) { fr().handleProcs->disposeProc(h); }
int myGetPIHandleSize(Handle h) { return fr().handleProcs->getSizeProc(h); }
int mySetPIHandleSize(Handle h, std::int32_t size) { return fr().handleProcs->setSizeProc(h, size); }
// Pair with myUnlockPIHandle, as DocumentProfile does around its parsing, and do not use the
// pointer after unlocking.
Ptr myLockPIHandle(Handle h, Boolean moveHigh) { return fr().handleProcs->lockProc(h, moveHigh); }
void myUnlockPIHandle(Handle h) { fr().handleProcs->unlockProc(h); }

PIWriteDescriptor myOpenWriteDescriptorProc() { return wd().openWriteDescriptorProc(); }
int myCloseWriteDescriptorProc(PIWriteDescriptor d, PIDescriptorHandle* h) {
  return wd().closeWriteDescriptorProc(d, h);
}
int myPutIntegerProc(PIWriteDescriptor d, DescriptorKeyID k, std::int32_t v) { return wd().putIntegerProc(d, k, v); }
int myPutFloatProc(PIWriteDescriptor d, DescriptorKeyID k, double* v) { return wd().putFloatProc(d, k, v); }
int myPutFloatProc(PIWriteDescriptor d, DescriptorKeyID k, double v) {
  // The callback wants an address, so the value is put in a local that lives until the call
  // returns.
  double copy = v;
  return wd().putFloatProc(d, k, &copy);
}
// Chosen when the argument points to const double. The callback takes a plain double*, and this
// overload returns -1 without reading the value; pass the double itself to have it written.
int myPutFloatProc(PIWriteDescriptor, DescriptorKeyID, const double*) { return -1; }
int myPutBooleanProc(PIWriteDescriptor d, DescriptorKeyID k, Boolean v) { return wd().putBooleanProc(d, k, v); }
int myPutTextProc(PIWriteDescriptor d, DescriptorKeyID k, Handle v) { return wd().putTextProc(d, k, v); }
int myPutEnumeratedProc(PIWriteDescriptor d, DescriptorKeyID k, DescriptorTypeID t, DescriptorEnumID v) {
  return wd().putEnumeratedProc(d, k, t, v);
}
int myPutObjectProc(PIWriteDescriptor d, DescriptorKeyID k, DescriptorTypeID t, PIDescriptorHandle v) {
  return wd().putObjectProc(d, k, t, v);
}
int myPutStringProc(PIWriteDescriptor d, DescriptorKeyID k, ConstStr255Param v) { return wd().putStringProc(d, k, v); }
// This and the put calls below report failure regardless of their arguments, so nothing is added
// to the descriptor.
int myPutUnitFloatProc(PIWriteDescriptor, DescriptorKeyID, DescriptorUnitID, const double*) { return -1; }
int myPutAliasProc(PIWriteDescriptor, DescriptorKeyID, Handle) { return -1; }
int myPutClassProc(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID) { return -1; }
int myPutSimpleReferenceProc(PIWriteDescriptor, DescriptorKeyID, const PIDescriptorSimpleReference*) { return -1; }
int myPutCountProc(PIWriteDescriptor, DescriptorKeyID, std::uint32_t) { return -1; }
int myPutScopedClassProc(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID) { return -1; }
int myPutScopedObjectProc(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID, PIDescriptorHandle*) { return -1; }

PIReadDescriptor myOpenReadDescriptorProc(PIDescriptorHandle h, DescriptorKeyIDArray keys) {
  return rd().openReadDescriptorProc(h, keys);
}
int myCloseReadDescriptorProc(PIReadDescriptor d) { return rd().closeReadDescriptorProc(d); }
bool myGetKeyProc(PIReadDescriptor d, DescriptorKeyID* k, DescType* t, std::int32_t* f) {
  // Turns the host's Boolean into bool: any non-zero value means a key was read.
  return rd().getKeyProc(d, k, t, f) != 0;
}
int myGetIntegerProc(PIReadDescriptor d, std::int32_t* v) { return rd().getIntegerProc(d, v); }
int myGetFloatProc(PIReadDescriptor d, double* v) { return rd().getFloatProc(d, v); }
int myGetBooleanProc(PIReadDescriptor d, Boolean* v) { return rd().getBooleanProc(d, v); }
int myGetTextProc(PIReadDescriptor d, Handle* v) { return rd().getTextProc(d, v); }
int myGetEnumeratedProc(PIReadDescriptor d, DescriptorEnumID* v) { return rd().getEnumeratedProc(d, v); }
int myGetStringProc(PIReadDescriptor d, Str255* v) { return rd().getStringProc(d, v); }
// lo and hi go to the host unchanged; the pinning is done there and v is not clamped again here.
int myGetPinnedIntegerProc(PIReadDescriptor d, std::int32_t lo, std::int32_t hi, std::int32_t* v) {
  return rd().getPinnedIntegerProc(d, lo, hi, v);
}
// From here on the getters return -1 and leave their output arguments as the caller set them, so
// test the result before reading those.
int myGetUnitFloatProc(PIReadDescriptor, DescriptorUnitID*, double*) { return -1; }
int myGetAliasProc(PIReadDescriptor, Handle*) { return -1; }
int myGetClassProc(PIReadDescriptor, DescriptorClassID*) { return -1; }
int myGetSimpleReferenceProc(PIReadDescriptor, PIDescriptorSimpleReference*) { return -1; }
int myGetObjectProc(PIReadDescriptor, DescriptorClassID*, PIDescriptorHandle*) { return -1; }
int myGetCountProc(PIReadDescriptor, std::uint32_t*) { return -1; }
int myGetPinnedFloatProc(PIReadDescriptor, const double*, const double*, double*) { return -1; }
int myGetPinnedUnitFloatProc(PIReadDescriptor, const double*, const double*, DescriptorUnitID*, double*) { return -1; }

int myColorServicesProc(ColorServicesInfo* info) {
  // The one optional callback here whose absence is reported as an error code and not as 0 or
  // null.
  if (!fr().colorServices) return paramErr;
  return fr().colorServices(info);
}
int myCountPIResourcesProc(ResType type) {
  // The short-circuit order matters: record, then table, then proc, each tested before the next is
  // dereferenced. A missing proc counts as no resources.
  if (!resourcesHave(filterRecord && fr().resourceProcs && fr().resourceProcs->countProc)) return 0;
  return fr().resourceProcs->countProc(type);
}
Handle myGetPIResourceProc(ResType type, std::int16_t index) {
  if (!resourcesHave(filterRecord && fr().resourceProcs && fr().resourceProcs->getProc)) return nullptr;
  return fr().resourceProcs->getProc(type, index);
}
void myDeletePIResourceProc(ResType type, std::int16_t index) {
  if (!resourcesHave(filterRecord && fr().resourceProcs && fr().resourceProcs->deleteProc)) return;
  fr().resourceProcs->deleteProc(type, index);
}
int myAddPIResourceProc(ResType type, Handle data) {
  if (!resourcesHave(filterRecord && fr().resourceProcs && fr().resourceProcs->addProc)) return 0;
  return fr().resourceProcs->addProc(type, data);
}
int myGetPropertyProc(PIType sig, PIType key, std::int32_t index, std::intptr_t* simple, Handle* complex) {
  PropertyProcs* p = fr().propertyProcs;
  // Without the proc this returns 0 and writes neither simple nor complex, so callers should
  // initialise both before the call.
  if (!p || !p->getPropertyProc) return 0;
  return p->getPropertyProc(sig, key, index, simple, complex);
}
int mySetPropertyProc(PIType sig, PIType key, std::int32_t index, std::intptr_t simple, Handle complex) {
  PropertyProcs* p = fr().propertyProcs;
  // Returns 0 here too, although nothing was set.
  if (!p || !p->setPropertyProc) return 0;
  return p->setPropertyProc(sig, key, index, simple, complex);
}
// Ignores progress altogether, so it may be called with no filter record set.
void myProgressProc(std::int32_t, std::int32_t) {}

}  // namespace Host
}  // namespace Nuvel
