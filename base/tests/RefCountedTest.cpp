/*
 * Checks the counting handles of base/RefCounted.h with a small object that reports its own
 * destruction. The tests pass handles through copies, assignments, resets and threads, then
 * compare refCount() and the deletion counter with the expected balance. The last test covers
 * SharedPtr, where exclusiveData() detaches a handle from the others before its value is changed.
 */
#include "base/RefCounted.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Counted : Nuvel::RefCounted<> {
    explicit Counted(int v = 0, int* deletions = nullptr) : value(v), deletions(deletions) {}
    Counted(const Counted& o) : Nuvel::RefCounted<>(o), value(o.value), deletions(o.deletions) {}
    // The counter belongs to the test and must outlive the object; a null pointer turns reporting
    // off.
    ~Counted() override
    {
        if (deletions)
            ++*deletions;
    }
    int value;
    int* deletions;
};

using Ptr = Nuvel::SmartPtr<Counted>;

TEST(SmartPtr, NullHandlesCountNothing)
{
    Ptr a;
    Ptr b(a);
    Ptr c = nullptr;
    c = b;
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(a, c);
}

TEST(SmartPtr, SelfAssignmentKeepsTheObject)
{
    int deleted = 0;
    Ptr a(new Counted(1, &deleted));
    Ptr& alias = a;
    // Both sides are the same handle with a count of 1, so releasing before acquiring would delete
    // the object still in use.
    a = alias;
    EXPECT_EQ(a->refCount(), 1u);
    Ptr b(a);
    a = b;
    EXPECT_EQ(a->refCount(), 2u);
    EXPECT_EQ(deleted, 0);
}

TEST(SmartPtr, LastReleaseDeletesExactlyOnce)
{
    int deleted = 0;
    {
        Ptr a(new Counted(1, &deleted));
        Ptr b(a);
        a.reset();
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(SmartPtr, CopiedObjectStartsAtZero)
{
    Ptr a(new Counted(3));
    Counted copy(*a);
    EXPECT_EQ(copy.refCount(), 0u);
    EXPECT_EQ(a->refCount(), 1u);
}

TEST(SmartPtr, ComparesByIdentity)
{
    Ptr a(new Counted(5)), b(new Counted(5));
    EXPECT_NE(a, b);
    Ptr c(a);
    EXPECT_EQ(a, c);
}

TEST(SmartPtr, ConcurrentCopiesBalance)
{
    int deleted = 0;
    Ptr shared(new Counted(0, &deleted));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100000; ++i) {
                // Each round adds two references and drops both, so a lost update would show as a
                // final count other than 1.
                Ptr local(shared);
                Ptr other;
                other = local;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(shared->refCount(), 1u);
    shared.reset();
    EXPECT_EQ(deleted, 1);
}

TEST(SharedPtr, ExclusiveDataCopiesOnlyWhenShared)
{
    int deleted = 0;
    Nuvel::SharedPtr<Counted> a(new Counted(7, &deleted));
    const Counted* before = a.get();
    a.exclusiveData();
    EXPECT_EQ(a.get(), before);

    Nuvel::SharedPtr<Counted> b(a);
    EXPECT_EQ(before->refCount(), 2u);
    // The count is 2 here, so b gets its own copy and each object ends with a count of 1.
    b.exclusiveData();
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(a.get(), before);
    EXPECT_EQ(before->refCount(), 1u);
    EXPECT_EQ(b->refCount(), 1u);
    b.data()->value = 9;
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(deleted, 0);
}

} // namespace
