// The texture functions that work on pixels in memory: format conversion,
// mipmap levels, the uniform-texel test, and the temporary-buffer pool.
#include "gpu/Texture.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace Nuvel {
namespace GPU {

// ---- conversion ----

namespace {

// The copy through memcpy lets p have any alignment. The word is stored in the byte order of the
// machine, the same order in which CheckMonotone and the X8R8G8B8 branch read words back.
inline void putWord(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Callers rely on this not returning: the default branch of the switch in ConvertTexture has no
// break after the call. The abort keeps that promise on its own account.
[[noreturn]] void unsupportedConversion(eTexFormat src, eTexFormat dst)
{
    qFatal("Unsupported convertion texture format (source: %d, destination: %d)\n", int(src), int(dst));
    std::abort();
}

} // namespace

// Source rows must be packed without padding, because their pitch is derived from the width, while
// destination rows may be padded through dstPitch. A pair of formats not handled here ends the
// program, even for an empty size, and that includes equal formats: this is no copy routine.
void ConvertTexture(uint8_t* dst, eTexFormat dstFormat, int dstPitch, const uint8_t* src,
                    const Detail::SizeT<int>& size, eTexFormat srcFormat)
{
    const int w = size.width;
    const int srcPitch = w * TexPixelSize(srcFormat);
    if (dstFormat == TEX_A8R8G8B8) {
        switch (srcFormat) {
        case TEX_A8:
            // Alpha only becomes white with that alpha: 0x80 gives 0x80FFFFFF.
            for (int y = 0; y < size.height; ++y, dst += dstPitch, src += srcPitch)
                for (int x = 0; x < w; ++x)
                    putWord(dst + 4 * x, 0x00FFFFFFu + (uint32_t(src[x]) << 24));
            return;
        case TEX_L8:
            // Multiplying by 0x010101 repeats the grey value in three bytes without a carry, since
            // 255 gives exactly 0xFFFFFF. Grey 0x40 becomes the opaque 0xFF404040.
            for (int y = 0; y < size.height; ++y, dst += dstPitch, src += srcPitch)
                for (int x = 0; x < w; ++x)
                    putWord(dst + 4 * x, 0xFF000000u + uint32_t(src[x]) * 0x010101u);
            return;
        case TEX_A8L8:
            // Luminance is the first byte of a texel and alpha the second, so the bytes 0x40, 0x80
            // give 0x80404040.
            for (int y = 0; y < size.height; ++y, dst += dstPitch, src += srcPitch)
                for (int x = 0; x < w; ++x)
                    putWord(dst + 4 * x, (uint32_t(src[2 * x + 1]) << 24) + uint32_t(src[2 * x]) * 0x010101u);
            return;
        case TEX_X8R8G8B8:
            // The alpha byte of each word set; colour bytes keep their values
            // (in place they are rewritten unchanged).
            for (int y = 0; y < size.height; ++y, dst += dstPitch, src += srcPitch)
                for (int x = 0; x < w; ++x) {
                    uint32_t v;
                    std::memcpy(&v, src + 4 * x, 4);
                    putWord(dst + 4 * x, v | 0xFF000000u);
                }
            return;
        default:
            unsupportedConversion(srcFormat, dstFormat);
        }
    }
    if (dstFormat == TEX_A8L8 && (srcFormat == TEX_L8 || srcFormat == TEX_A8)) {
        // The channel that the source lacks is filled with 255: grey becomes opaque (L, 255),
        // alpha becomes white (255, A).
        const bool grey = srcFormat == TEX_L8;
        for (int y = 0; y < size.height; ++y, dst += dstPitch, src += srcPitch)
            for (int x = 0; x < w; ++x) {
                dst[2 * x] = grey ? src[x] : 255;
                dst[2 * x + 1] = grey ? 255 : src[x];
            }
        return;
    }
    unsupportedConversion(srcFormat, dstFormat);
}

// ---- mipmaps ----

namespace {

// The 2 x 2 means of one level, with the texel size as a compile-time
// constant so that the channel loop unrolls.
template <int Bpp>
void mipBlocks(uint8_t* dst, int dstPitch, const uint8_t* src, int w, int h)
{
    const int srcPitch = w * Bpp;
    // Halving drops the last row or column of an odd size: a 5 x 5 level yields 2 x 2 texels and
    // its fifth row and column have no influence. Both extents must be at least 2 for anything to
    // be written.
    for (int y = 0; y < h / 2; ++y) {
        const uint8_t* s0 = src + size_t(2 * y) * size_t(srcPitch);
        const uint8_t* s1 = s0 + srcPitch;
        uint8_t* d = dst + size_t(y) * size_t(dstPitch);
        // The sum of four bytes is at most 1020 and is formed as int, so it can't overflow. The
        // shift rounds down, unlike mipPairs: 1, 2, 3 and 5 add up to 11 and give 2.
        for (int x = 0; x < w / 2; ++x, s0 += 2 * Bpp, s1 += 2 * Bpp, d += Bpp)
            for (int c = 0; c < Bpp; ++c)
                d[c] = uint8_t((s0[c] + s0[Bpp + c] + s1[c] + s1[Bpp + c]) >> 2);
    }
}

// Pairs of one row or one column (packed alike), halves rounded up; the
// texels of a column go one per destination row.
template <int Bpp>
void mipPairs(uint8_t* dst, int dstStep, const uint8_t* src, int n)
{
    // Bytes 1 and 2 give (1 + 2 + 1) >> 1 = 2. An odd last texel is left out by the caller's
    // halved count.
    for (int i = 0; i < n; ++i, dst += dstStep, src += 2 * Bpp)
        for (int c = 0; c < Bpp; ++c)
            dst[c] = uint8_t((src[c] + src[Bpp + c] + 1) >> 1);
}

// A level one texel high or wide has no 2 x 2 blocks, so it is averaged in pairs. A packed column
// of width 1 has its texels next to each other just like a row, which is why only the destination
// step differs. A 1 x 1 level takes the first branch with a count of 0 and writes nothing.
template <int Bpp>
void mipLevel(uint8_t* dst, int dstPitch, const uint8_t* src, int w, int h)
{
    if (h == 1)
        mipPairs<Bpp>(dst, Bpp, src, w / 2);
    else if (w == 1)
        mipPairs<Bpp>(dst, dstPitch, src, h / 2);
    else
        mipBlocks<Bpp>(dst, dstPitch, src, w, h);
}

} // namespace

// Only the texel size matters, since each byte is averaged by itself; colour is therefore not
// weighted by alpha. The source must be packed, and a texel size other than 1, 2 or 4 leaves the
// destination untouched.
void GenMipMap(uint8_t* dst, int dstPitch, const uint8_t* src, const Detail::SizeT<int>& size, eTexFormat format)
{
    switch (TexPixelSize(format)) {
    case 1:
        mipLevel<1>(dst, dstPitch, src, size.width, size.height);
        break;
    case 2:
        mipLevel<2>(dst, dstPitch, src, size.width, size.height);
        break;
    case 4:
        mipLevel<4>(dst, dstPitch, src, size.width, size.height);
        break;
    default:
        break;
    }
}

// ---- uniform-texel test ----

namespace {

inline uint32_t word(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// All bytes equal to the first.
bool allBytesEqual(const uint8_t* data, size_t count)
{
    // Reads the first byte unconditionally, so count must be at least 1; CheckMonotone returns
    // earlier for empty sizes.
    const uint8_t first = data[0];
    size_t i = 0;
    if (count >= 4) {
        // The byte repeated four times, 0x2A as 0x2A2A2A2A, allows four bytes per comparison in
        // either byte order. The second loop takes the remaining bytes, at most three.
        const uint32_t pattern = first * 0x01010101u;
        for (; i + 4 <= count; i += 4)
            if (word(data + i) != pattern)
                return false;
    }
    for (; i < count; ++i)
        if (data[i] != first)
            return false;
    return true;
}

} // namespace

// Returns 1 when all texels are equal and their alpha isn't zero, -1 when they are equal with zero
// alpha, -2 when alpha is zero throughout but the colours differ, and 0 otherwise. On 0 the value
// stays 0, so callers must look at the result first. The data must be packed.
int CheckMonotone(unsigned& value, const uint8_t* data, const Detail::SizeT<int>& size, eTexFormat format)
{
    value = 0;
    const size_t texels = size_t(size.width > 0 ? size.width : 0) * size_t(size.height > 0 ? size.height : 0);
    if (texels == 0)
        return 0;
    switch (format) {
    case TEX_A8:
    case TEX_L8: {
        if (!allBytesEqual(data, texels))
            return 0;
        if (format == TEX_L8) {
            value = data[0] * 0x010101u + 0xFF000000u;
            return 1;
        }
        value = uint32_t(data[0]) << 24;
        return data[0] ? 1 : -1;
    }
    case TEX_A8L8: {
        const uint8_t l0 = data[0], a0 = data[1];
        // Looks at the second texel first to reject most mixed images at once. Two different
        // texels that are both transparent must pass, as they can still end in -2. The count test
        // keeps a single texel from being read beyond its end.
        if (texels >= 2 && (data[2] != l0 || data[3] != a0) && (a0 || data[3]))
            return 0;
        if (a0) {
            for (size_t i = 1; i < texels; ++i)
                if (data[2 * i] != l0 || data[2 * i + 1] != a0)
                    return 0;
            value = (uint32_t(a0) << 24) + l0 * 0x010101u;
            return 1;
        }
        // The result starts at -1 and drops to -2 at the first transparent texel of another
        // luminance. From then on only alpha is compared, and one nonzero alpha gives 0.
        int result = -1;
        for (size_t i = 1; i < texels; ++i) {
            if (result == -1 && data[2 * i] == l0 && data[2 * i + 1] == 0)
                continue;
            if (data[2 * i + 1] != 0)
                return 0;
            result = -2;
        }
        value = result == -2 ? l0 + (uint32_t(data[2]) << 8) + (uint32_t(data[2]) << 16) : l0 * 0x010101u;
        return result;
    }
    case TEX_X8R8G8B8:
    case TEX_A8R8G8B8: {
        const uint32_t first = word(data);
        if (first >> 24) {
            for (size_t i = 1; i < texels; ++i)
                if (word(data + 4 * i) != first)
                    return 0;
            value = first;
            return 1;
        }
        int result = -1;
        for (size_t i = 1; i < texels; ++i) {
            const uint32_t t = word(data + 4 * i);
            if (result == -1 && t == first)
                continue;
            if (t >> 24)
                return 0;
            result = -2;
        }
        // With differing colours under zero alpha no single colour fits, so transparent white is
        // reported; equal texels report their own word.
        value = result == -2 ? 0x00FFFFFFu : first;
        return result;
    }
    default:
        return 0;
    }
}

// ---- temporary buffers ----

namespace {

// A slot holds a buffer whenever it is locked. Slots are filled from index 0 up and keep a buffer
// from then on, so empty slots come after all used ones. The pool has no mutex: calls must not
// overlap between threads.
class cGrowHeap {
public:
    struct Slot {
        size_t capacity = 0;
        uint8_t* buffer = nullptr;
        bool locked = false;
    };
    static constexpr int kSlots = 4;

    ~cGrowHeap()
    {
        for (Slot& s : slots_)
            std::free(s.buffer);
    }

    // Takes the first unlocked buffer that is large enough, not the best fit: with 1000 and 100
    // bytes free, a request for 50 gets the 1000. The contents are undefined, since a reused
    // buffer still holds its old bytes.
    uint8_t* Lock(size_t size)
    {
        int chosen = -1;
        int smallest = -1;
        for (int i = 0; i < kSlots; ++i) {
            Slot& s = slots_[i];
            if (s.locked)
                continue;
            if (s.buffer && s.capacity >= size) {
                s.locked = true;
                return s.buffer;
            }
            // Later slots are empty too, so stopping here misses no fitting buffer.
            if (!s.buffer) {
                chosen = i;
                break;
            }
            if (smallest < 0 || s.capacity < slots_[smallest].capacity)
                smallest = i;
        }
        // Here each unlocked slot holds a buffer that is too small, and the smallest gives way:
        // with 100 and 400 free, a request for 500 replaces the 100. If all four are locked there
        // is nothing to give, and a fifth lock ends the program.
        if (chosen < 0)
            chosen = smallest;
        if (chosen < 0) {
            qFatal("Heap is full\n");
            std::abort();
        }
        Slot& slot = slots_[chosen];
        if (slot.buffer) {
            // Keep the smaller buffer for later in an empty slot, if any.
            int empty = -1;
            for (int i = 0; i < kSlots; ++i)
                if (!slots_[i].buffer) {
                    empty = i;
                    break;
                }
            if (empty >= 0)
                std::swap(slots_[empty], slot);
            else
                std::free(slot.buffer);
            slot = Slot();
        }
        // malloc(0) may return null, which would look like a failure, so an empty request still
        // asks for one byte.
        slot.buffer = static_cast<uint8_t*>(std::malloc(size ? size : 1));
        if (!slot.buffer) {
            qFatal("Heap is full\n");
            std::abort();
        }
        slot.capacity = size;
        slot.locked = true;
        return slot.buffer;
    }

    // Accepts only the exact pointer that Lock returned; null or an offset pointer ends the
    // program. The memory stays in its slot for the next Lock.
    void Unlock(uint8_t* buffer)
    {
        for (Slot& s : slots_)
            if (s.buffer && s.buffer == buffer) {
                s.locked = false;
                return;
            }
        qFatal("Invalid heap pointer\n");
        std::abort();
    }

    const Slot& slot(int i) const { return slots_[i]; }

private:
    Slot slots_[kSlots];
};

cGrowHeap& heap()
{
    static cGrowHeap pool;
    return pool;
}

} // namespace

uint8_t* LockTmpBuffer(size_t size)
{
    return heap().Lock(size);
}

void UnlockTmpBuffer(uint8_t* buffer)
{
    heap().Unlock(buffer);
}

size_t TmpBufferCapacity(int slot)
{
    // The literal 4 has to follow kSlots. An index out of range reads as an empty, unlocked slot.
    return slot >= 0 && slot < 4 ? heap().slot(slot).capacity : 0;
}

bool TmpBufferLocked(int slot)
{
    return slot >= 0 && slot < 4 && heap().slot(slot).locked;
}

} // namespace GPU
} // namespace Nuvel
