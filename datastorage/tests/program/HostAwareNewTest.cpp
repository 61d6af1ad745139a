// Tests of the program's replaced global operator new and delete; this
// program links them (datastorage_new) as Corvanta does.

#include "datastorage/HostAwareAllocate.h"

#include "../MessageCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Under the sanitizers a refused allocation must come back as null, as from
// malloc, instead of ending the program.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:fast_unwind_on_malloc=0";
}

namespace {

// More than any heap gives; volatile so that no call is folded away.
volatile size_t hugeSize = size_t(1) << 62;
void* volatile sink = nullptr;

std::string oomLine(size_t size)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "hostAwareAllocate( %zu ) : Out of Memory\n", size);
    return buf;
}

using Throwing = void* (*)(size_t);
using Nothrow = void* (*)(size_t, const std::nothrow_t&) noexcept;

void* newScalar(size_t n) { return ::operator new(n); }
void* newArray(size_t n) { return ::operator new[](n); }
void* newScalarNothrow(size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void* newArrayNothrow(size_t n, const std::nothrow_t& t) noexcept { return ::operator new[](n, t); }

} // namespace

class ThrowingNew : public ::testing::TestWithParam<Throwing> {};

TEST_P(ThrowingNew, RefusedRequestLogsOnceAndThrows)
{
    MessageCapture log;
    const size_t size = hugeSize;
    EXPECT_THROW(sink = GetParam()(size), std::bad_alloc);
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].type, QtCriticalMsg);
    // The size in full, not cut to an int.
    EXPECT_EQ(log.messages()[0].text, oomLine(size));
    EXPECT_EQ(log.messages()[0].text, "hostAwareAllocate( 4611686018427387904 ) : Out of Memory\n");
}

INSTANTIATE_TEST_SUITE_P(Forms, ThrowingNew, ::testing::Values(&newScalar, &newArray));

class NothrowNew : public ::testing::TestWithParam<Nothrow> {};

TEST_P(NothrowNew, RefusedRequestIsNullAndSilent)
{
    MessageCapture log;
    EXPECT_EQ(GetParam()(hugeSize, std::nothrow), nullptr);
    EXPECT_TRUE(log.messages().empty());
    void* p = GetParam()(16, std::nothrow);
    EXPECT_NE(p, nullptr);
    ::operator delete(p);
}

INSTANTIATE_TEST_SUITE_P(Forms, NothrowNew, ::testing::Values(&newScalarNothrow, &newArrayNothrow));

TEST(HostAwareNew, ZeroSizeGivesDistinctPointers)
{
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    ::operator delete(a);
    ::operator delete(b);
}

// Crossing the forms on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
TEST(HostAwareNew, EveryFreeingFormTakesEveryAllocation)
{
    // All forms share the C heap; the sanitizer build checks the pairing.
    ::operator delete(static_cast<void*>(nullptr));
    ::operator delete[](static_cast<void*>(nullptr));
    ::operator delete(static_cast<void*>(nullptr), size_t(8));
    ::operator delete[](static_cast<void*>(nullptr), size_t(8));
    Nuvel::Host::hostAwareDeallocate(nullptr);

    int* i = new int(5);
    Nuvel::Host::hostAwareDeallocate(i);
    void* h = Nuvel::Host::hostAwareAllocate(32);
    ASSERT_NE(h, nullptr);
    delete[] static_cast<char*>(h);
    char* a = new char[10];
    ::operator delete(a, size_t(10));
    void* n = ::operator new(24, std::nothrow);
    std::free(n);
    EXPECT_EQ(Nuvel::Host::hostAwareAllocatedBytes(), 0u);
}
#pragma GCC diagnostic pop

TEST(HostAwareAllocate, QuietAndLoudFailures)
{
    MessageCapture log;
    EXPECT_EQ(Nuvel::Host::hostAwareAllocate(hugeSize, true), nullptr);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(Nuvel::Host::hostAwareAllocate(hugeSize, false), nullptr);
    EXPECT_EQ(log.texts(QtCriticalMsg), std::vector<std::string>{oomLine(hugeSize)});
}

namespace {
int nestedAttempts = 0;
bool nestedThrew = false;
std::vector<std::string> handled;

// A logger that itself runs out of memory while writing the line.
void allocatingHandler(QtMsgType, const QMessageLogContext&, const QString& text)
{
    handled.push_back(text.toStdString());
    ++nestedAttempts;
    try {
        sink = ::operator new(hugeSize);
    } catch (const std::bad_alloc&) {
        nestedThrew = true;
    }
}
} // namespace

TEST(HostAwareNew, FailureInsideTheLoggerIsNotReportedAgain)
{
    handled.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&allocatingHandler);
    EXPECT_THROW(sink = ::operator new(hugeSize), std::bad_alloc);
    qInstallMessageHandler(previous);
    EXPECT_EQ(nestedAttempts, 1);
    EXPECT_TRUE(nestedThrew);
    EXPECT_EQ(handled, std::vector<std::string>{oomLine(hugeSize)});

    // The guard is released: the next failure is reported again.
    MessageCapture log;
    EXPECT_THROW(sink = ::operator new[](hugeSize), std::bad_alloc);
    EXPECT_EQ(log.messages().size(), 1u);
}
