/*
 * Fills memory with copies of one sample of any byte size, as a run, as rows or as a grid with
 * gaps between pixels. The public fills turn away empty sizes and then hand runs to one helper,
 * which picks a method by sample size and spacing. Destinations need no alignment, because samples
 * are moved bytewise. A separate function gives the greatest common divisor of two integers.
 */
#include "datastorage/FillBySample.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nuvel {

namespace {

template <class U>
void fillTyped(uint8_t* d, const void* sample, ptrdiff_t n, ptrdiff_t step)
{
    // Copying through a local value avoids typed access to memory that may not be aligned for U.
    U v;
    std::memcpy(&v, sample, sizeof(U));
    // The packed case has its own loop so that the spacing is a compile-time constant.
    if (step == ptrdiff_t(sizeof(U))) {
        for (ptrdiff_t i = 0; i < n; ++i)
            std::memcpy(d + i * ptrdiff_t(sizeof(U)), &v, sizeof(U));
        return;
    }
    for (ptrdiff_t i = 0; i < n; ++i)
        std::memcpy(d + i * step, &v, sizeof(U));
}

// n samples of size bytes, step bytes apart (step == size: packed).
void fillRun(uint8_t* d, const void* sample, int size, ptrdiff_t n, ptrdiff_t step)
{
    switch (size) {
    case 1:
        if (step == 1) {
            std::memset(d, *static_cast<const uint8_t*>(sample), size_t(n));
            return;
        }
        fillTyped<uint8_t>(d, sample, n, step);
        return;
    case 2: fillTyped<uint16_t>(d, sample, n, step); return;
    case 4: fillTyped<uint32_t>(d, sample, n, step); return;
    case 8: fillTyped<uint64_t>(d, sample, n, step); return;
    default:
        if (step == size) {
            // Packed: one copy of the sample, then copies of what is
            // written so far, doubling each time.
            const size_t total = size_t(n) * size_t(size);
            // Writes one sample unconditionally, so n must be at least 1; the callers see to that.
            std::memcpy(d, sample, size_t(size));
            size_t done = size_t(size);
            while (done < total) {
                // A chunk is never longer than what is already written, so the two ranges do not
                // overlap, as memcpy demands. Five samples of 3 bytes grow as 3, 6, 12, 15.
                const size_t chunk = done < total - done ? done : total - done;
                std::memcpy(d + done, d, chunk);
                done += chunk;
            }
            return;
        }
        for (ptrdiff_t i = 0; i < n; ++i)
            std::memcpy(d + i * step, sample, size_t(size));
        return;
    }
}

} // namespace

void fillBySample(void* dst, const void* sample, int sampleSize, int count)
{
    if (count <= 0 || sampleSize <= 0)
        return;
    fillRun(static_cast<uint8_t*>(dst), sample, sampleSize, count, sampleSize);
}

void fillBySample2D(void* dst, const void* sample, int sampleSize, int width, int height, int rowStride)
{
    if (width <= 0 || height <= 0 || sampleSize <= 0)
        return;
    auto* d = static_cast<uint8_t*>(dst);
    // Rows without padding form one long run. The product is taken in 64 bits so that a large
    // width cannot overflow.
    if (int64_t(width) * sampleSize == int64_t(rowStride)) {
        fillRun(d, sample, sampleSize, ptrdiff_t(width) * ptrdiff_t(height), sampleSize);
        return;
    }
    for (int y = 0; y < height; ++y)
        fillRun(d + ptrdiff_t(y) * rowStride, sample, sampleSize, width, sampleSize);
}

void fillBySample2D(void* dst, const void* sample, int sampleSize, int width, int height, int pixelStride,
                    int rowStride)
{
    // Without gaps between pixels the packed version applies, with its faster paths.
    if (pixelStride == sampleSize) {
        fillBySample2D(dst, sample, sampleSize, width, height, rowStride);
        return;
    }
    if (width <= 0 || height <= 0 || sampleSize <= 0)
        return;
    auto* d = static_cast<uint8_t*>(dst);
    for (int y = 0; y < height; ++y)
        fillRun(d + ptrdiff_t(y) * rowStride, sample, sampleSize, width, pixelStride);
}

int gcd(int a, int b)
{
    // Magnitudes in unsigned arithmetic: a negative argument cannot make the
    // remainders cycle, and INT_MIN has no overflow.
    uint32_t x = a < 0 ? 0u - uint32_t(a) : uint32_t(a);
    uint32_t y = b < 0 ? 0u - uint32_t(b) : uint32_t(b);
    while (x != 0 && y != 0) {
        if (x >= y)
            x %= y;
        else
            y %= x;
    }
    // One of the two is 0 here, so the sum is the other: 12 and 18 go to 12 and 6, then 0 and 6.
    // If one argument is 0, the result is the magnitude of the other.
    return int(x + y);
}

} // namespace Nuvel
