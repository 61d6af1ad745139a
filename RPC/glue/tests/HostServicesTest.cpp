/*
 * Checks the Host wrapper procs against a hand-filled filter record. The fixture points
 * Host::filterRecord at a zeroed record, so every suite starts out absent; a test then attaches
 * the suites it needs, and counters set by the fake callbacks show which of them ran.
 */
#include "RPC/glue/HostServices.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Nuvel;

namespace {

int g_calls = 0;

class HostProcs : public ::testing::Test {
protected:
  void SetUp() override {
    std::memset(&record_, 0, sizeof record_);
    Host::filterRecord = &record_;
    g_calls = 0;
  }
  // record_ dies with the fixture, so the global pointer must not outlive it.
  void TearDown() override { Host::filterRecord = nullptr; }
  FilterRecord record_;
};

std::int16_t countThree(ResType) {
  ++g_calls;
  return 3;
}
OSErr getProp(PIType, PIType, std::int32_t, std::intptr_t* s, Handle*) {
  ++g_calls;
  *s = 9;
  return noErr;
}
int g_freedBy = 0;
// Every allocation yields the same id, so the id alone cannot tell which suite made it.
OSErr alloc(std::int32_t, BufferID* id) {
  *id = reinterpret_cast<BufferID>(std::uintptr_t(0x10));
  return noErr;
}
void freeA(BufferID) { g_freedBy = 1; }
void freeB(BufferID) { g_freedBy = 2; }
}  // namespace

TEST_F(HostProcs, MissingOptionalSuitesGiveTheirDefaults) {
  EXPECT_EQ(paramErr, Host::myColorServicesProc(nullptr));
  EXPECT_EQ(0, Host::myCountPIResourcesProc(1));
  EXPECT_EQ(nullptr, Host::myGetPIResourceProc(1, 0));
  EXPECT_EQ(0, Host::myAddPIResourceProc(1, nullptr));
  std::intptr_t simple = 5;
  Handle complex = reinterpret_cast<Handle>(std::uintptr_t(6));
  EXPECT_EQ(0, Host::myGetPropertyProc(1, 2, 0, &simple, &complex));
  EXPECT_EQ(5, simple);  // untouched
  EXPECT_EQ(0, g_calls);
}

TEST_F(HostProcs, ResourceSuiteMustDeclareFourProcs) {
  ResourceProcs r{3, 3, countThree, nullptr, nullptr, nullptr};
  record_.resourceProcs = &r;
  EXPECT_EQ(0, Host::myCountPIResourcesProc(1));
  // Changed in place: with 3 declared the answer is 0 and countThree is not reached, with 4 it
  // runs, hence one call in total.
  r.numResourceProcs = 4;
  EXPECT_EQ(3, Host::myCountPIResourcesProc(1));
  EXPECT_EQ(1, g_calls);
}

TEST_F(HostProcs, PresentSuitesAreCalled) {
  PropertyProcs p{1, 2, getProp, nullptr};
  record_.propertyProcs = &p;
  std::intptr_t simple = 0;
  EXPECT_EQ(0, Host::myGetPropertyProc(1, 2, 0, &simple, nullptr));
  EXPECT_EQ(9, simple);
  EXPECT_EQ(-1, Host::myGetCountProc(nullptr, nullptr));
  EXPECT_EQ(-1, Host::myPutAliasProc(nullptr, 0, nullptr));
}

TEST_F(HostProcs, FreeUsesTheProcOfTheFirstAllocation) {
  BufferProcs a{2, 5, alloc, nullptr, nullptr, freeA, nullptr};
  BufferProcs b{2, 5, alloc, nullptr, nullptr, freeB, nullptr};
  record_.bufferProcs = &a;
  BufferID id = nullptr;
  EXPECT_EQ(noErr, Host::myAllocateBuffer(10, &id));
  // Swapping suites between the allocations tells the two apart: freeing through the current suite
  // would leave 2, through the first leaves 1.
  record_.bufferProcs = &b;
  Host::myAllocateBuffer(10, &id);
  Host::myFreeBuffer(id);
  EXPECT_EQ(1, g_freedBy);
}
