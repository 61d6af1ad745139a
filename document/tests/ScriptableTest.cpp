/*
 * Checks the reference-counted base and its scratch memory. The first two tests use a small
 * clonable object to show how handles share, detach and count. The others show that a scratch
 * request with a known key hands back existing memory, enlarged where needed and not cut down, so
 * callers may ask again at another size. After a growing request the planes stay at their address,
 * while a raw block's earlier pointer is not read again.
 */
#include "document/Scriptable.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Nuvel;
using namespace Nuvel::Document;

namespace {

class Probe : public Scriptable {
public:
    explicit Probe(int v = 0) : value(v) { setObjectName(QStringLiteral("Probe")); }
    Probe(const Probe& other) = default;
    Scriptable* Clone() const override { return new Probe(*this); }
    int value;
};

} // namespace

TEST(ScriptableTest, ExclusiveDataClonesOnlyWhenShared)
{
    shared_ptr<Probe> a(new Probe(5));
    Probe* original = a.get();
    a.ExclusiveData();
    EXPECT_EQ(a.get(), original) << "a sole owner keeps its object";
    EXPECT_EQ(original->refCount(), 1u);

    shared_ptr<Probe> b = a;
    EXPECT_EQ(original->refCount(), 2u);
    // Detaching gives b a clone with a count of 1 and takes its reference off the original, whose
    // count falls from 2 to 1.
    b.ExclusiveData();
    EXPECT_NE(b.get(), original);
    EXPECT_EQ(a.get(), original);
    EXPECT_EQ(original->refCount(), 1u);
    EXPECT_EQ(b->refCount(), 1u);
    EXPECT_EQ(b->value, 5);
    b->value = 7;
    EXPECT_EQ(a->value, 5);

    // An empty handle has nothing to clone, so the call must leave it empty.
    shared_ptr<Probe> empty;
    empty.ExclusiveData();
    EXPECT_FALSE(empty);
}

TEST(ScriptableTest, CopyHasCountZeroAndSourceName)
{
    Probe source(3);
    // A non-zero count in the source would show up in the copy if the constructor carried it over.
    source.addRef();
    Probe copy(source);
    EXPECT_EQ(copy.refCount(), 0u);
    EXPECT_EQ(copy.objectName(), QStringLiteral("Probe"));
    source.releaseRef();
}

TEST(ScriptableTest, ScratchPlanesGrowPerTypeAndNeverShrink)
{
    Scriptable::BufferMgr buffers;
    const DataStorage::ChannelSet grey = DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false);
    DataStorage::PixelPlane* first = buffers.Get(QStringLiteral("tmp"), -1, ISize(100, 50), grey);
    ASSERT_NE(first, nullptr);
    // Each side grows on its own: 100x50 asked again as 40x80 becomes 100x80, neither side
    // shrinking.
    DataStorage::PixelPlane* again = buffers.Get(QStringLiteral("tmp"), -1, ISize(40, 80), grey);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->size(), ISize(100, 80));
    // The pixel type belongs to the key, so -2 gets a plane apart from the one for -1.
    DataStorage::PixelPlane* wide = buffers.Get(QStringLiteral("tmp"), -2, ISize(10, 10), grey);
    EXPECT_NE(wide, first);
    DataStorage::PixelPlane* other = buffers.Get(QStringLiteral("Tmp"), -1, ISize(10, 10), grey);
    EXPECT_NE(other, first) << "keys are case-sensitive";
    EXPECT_EQ(buffers.PlaneCount(), 3u);

    // A channel asked for later is added; the others stay.
    DataStorage::ChannelSet withAlpha = grey;
    withAlpha.add(DataStorage::chAlpha);
    buffers.Get(QStringLiteral("tmp"), -1, ISize(1, 1), withAlpha);
    EXPECT_TRUE(first->hasChannel(DataStorage::chAlpha));
    EXPECT_TRUE(first->hasChannel(DataStorage::chGray));
}

TEST(ScriptableTest, ScratchBlocksAreSharedAcrossElementTypes)
{
    Scriptable::BufferMgr buffers;
    float* floats = buffers.Get<float>(QStringLiteral("b"), 10);
    for (int i = 0; i < 10; ++i)
        floats[i] = float(i);
    uint8_t* bytes = buffers.Get<uint8_t>(QStringLiteral("b"), 8);
    EXPECT_EQ(static_cast<void*>(bytes), static_cast<void*>(floats));
    // 30 shorts need 60 bytes against the 40 held, so the block grows and may move; floats must
    // not be read after this.
    uint16_t* shorts = buffers.Get<uint16_t>(QStringLiteral("b"), 30);
    float kept[10];
    std::memcpy(kept, shorts, sizeof kept);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(kept[i], float(i));
    EXPECT_EQ(buffers.BlockCount(), 1u);
    // The byte count, four times this element count, does not fit in size_t; the request must
    // throw.
    EXPECT_THROW(buffers.Get<float>(QStringLiteral("huge"), SIZE_MAX / 2), std::bad_alloc);
}

// A raw block grows to exactly the bytes asked for, keeps its content and
// never shrinks.
TEST(ScriptableTest, RawBlockGrowsExactlyAndNeverShrinks)
{
    Scriptable::sBuffer block;
    EXPECT_EQ(block.capacity(), 0u);
    EXPECT_EQ(block.data(), nullptr);
    auto* first = static_cast<unsigned char*>(block.reserve(40));
    for (int i = 0; i < 40; ++i)
        first[i] = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(block.capacity(), 40u);
    EXPECT_EQ(block.reserve(8), static_cast<void*>(first)) << "a smaller request keeps the memory";
    EXPECT_EQ(block.capacity(), 40u);
    auto* grown = static_cast<unsigned char*>(block.reserve(60));
    EXPECT_EQ(block.capacity(), 60u);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(grown[i], static_cast<unsigned char>(i + 1)) << i;
}
