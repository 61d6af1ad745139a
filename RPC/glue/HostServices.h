#pragma once
// The application's door to the host: small procedures that forward to the
// callbacks of the current filter record (in the child: the mirror, so each
// call becomes a request to the plug-in). The parts that need widgets (the
// alert, the colour chooser, the application object) are the application's:
// app/HostWidgets.h.
//
// The forwarding procs check nothing but the optional suites named below;
// the record must be set while they run.

#include "platform/FilterInterface.h"

namespace Nuvel {
namespace Host {

// The record of the current filter call (set by the filter entry).
extern FilterRecord* filterRecord;
// The host's colour picker is used only when this is false (starts true).
extern bool dontUseHostColorPicker;

int myAdvanceState();
int myReadPixelsPort(PIChannelPort port, const PSScaling* scaling, const VRect* rect,
                     const PixelMemoryDesc* memory, VRect* wroteRect);
int myBufferSpace();
int myAllocateBuffer(std::int32_t size, BufferID* buffer);
Ptr myLockBuffer(BufferID buffer, Boolean moveHigh);
void myUnlockBuffer(BufferID buffer);
void myFreeBuffer(BufferID buffer);

Handle myNewPIHandle(std::int32_t size);
void myDisposePIHandle(Handle h);
int myGetPIHandleSize(Handle h);
int mySetPIHandleSize(Handle h, std::int32_t size);
Ptr myLockPIHandle(Handle h, Boolean moveHigh);
void myUnlockPIHandle(Handle h);

PIWriteDescriptor myOpenWriteDescriptorProc();
int myCloseWriteDescriptorProc(PIWriteDescriptor d, PIDescriptorHandle* h);
int myPutIntegerProc(PIWriteDescriptor d, DescriptorKeyID key, std::int32_t value);
int myPutFloatProc(PIWriteDescriptor d, DescriptorKeyID key, double* value);
int myPutFloatProc(PIWriteDescriptor d, DescriptorKeyID key, double value);
int myPutFloatProc(PIWriteDescriptor d, DescriptorKeyID key, const double* value);  // -1
int myPutBooleanProc(PIWriteDescriptor d, DescriptorKeyID key, Boolean value);
int myPutTextProc(PIWriteDescriptor d, DescriptorKeyID key, Handle value);
int myPutEnumeratedProc(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID type,
                        DescriptorEnumID value);
int myPutObjectProc(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID type,
                    PIDescriptorHandle value);
int myPutStringProc(PIWriteDescriptor d, DescriptorKeyID key, ConstStr255Param value);
int myPutUnitFloatProc(PIWriteDescriptor, DescriptorKeyID, DescriptorUnitID, const double*);
int myPutAliasProc(PIWriteDescriptor, DescriptorKeyID, Handle);
int myPutClassProc(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID);
int myPutSimpleReferenceProc(PIWriteDescriptor, DescriptorKeyID, const PIDescriptorSimpleReference*);
int myPutCountProc(PIWriteDescriptor, DescriptorKeyID, std::uint32_t);
int myPutScopedClassProc(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID);
int myPutScopedObjectProc(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID, PIDescriptorHandle*);

PIReadDescriptor myOpenReadDescriptorProc(PIDescriptorHandle h, DescriptorKeyIDArray keys);
int myCloseReadDescriptorProc(PIReadDescriptor d);
bool myGetKeyProc(PIReadDescriptor d, DescriptorKeyID* key, DescType* type, std::int32_t* flags);
int myGetIntegerProc(PIReadDescriptor d, std::int32_t* value);
int myGetFloatProc(PIReadDescriptor d, double* value);
int myGetBooleanProc(PIReadDescriptor d, Boolean* value);
int myGetTextProc(PIReadDescriptor d, Handle* value);
int myGetEnumeratedProc(PIReadDescriptor d, DescriptorEnumID* value);
int myGetStringProc(PIReadDescriptor d, Str255* value);
int myGetPinnedIntegerProc(PIReadDescriptor d, std::int32_t min, std::int32_t max, std::int32_t* value);
int myGetUnitFloatProc(PIReadDescriptor, DescriptorUnitID*, double*);
int myGetAliasProc(PIReadDescriptor, Handle*);
int myGetClassProc(PIReadDescriptor, DescriptorClassID*);
int myGetSimpleReferenceProc(PIReadDescriptor, PIDescriptorSimpleReference*);
int myGetObjectProc(PIReadDescriptor, DescriptorClassID*, PIDescriptorHandle*);
int myGetCountProc(PIReadDescriptor, std::uint32_t*);
int myGetPinnedFloatProc(PIReadDescriptor, const double*, const double*, double*);
int myGetPinnedUnitFloatProc(PIReadDescriptor, const double*, const double*, DescriptorUnitID*, double*);

int myColorServicesProc(ColorServicesInfo* info);           // -50 without the callback
int myCountPIResourcesProc(ResType type);                     // 0 without the suite
Handle myGetPIResourceProc(ResType type, std::int16_t index); // null without the suite
void myDeletePIResourceProc(ResType type, std::int16_t index);
int myAddPIResourceProc(ResType type, Handle data);           // 0 without the suite
int myGetPropertyProc(PIType signature, PIType key, std::int32_t index, std::intptr_t* simple,
                      Handle* complex);                       // 0, outputs untouched
int mySetPropertyProc(PIType signature, PIType key, std::int32_t index, std::intptr_t simple,
                      Handle complex);                        // 0 without the suite
void myProgressProc(std::int32_t done, std::int32_t total);   // nothing

}  // namespace Host
}  // namespace Nuvel
