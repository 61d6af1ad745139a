#pragma once
// The limits that every reader of the file framework applies to sizes taken
// from a file, before it allocates or loops on them. One set for every format,
// so that a hostile file costs at most these amounts whatever its type.
//
// All arithmetic on file sizes is done in 64 bits; a product that would not
// fit is treated as beyond every limit. Exceeding a limit throws
// FileFormatError of kind LimitExceeded that names the value.

#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct ReaderLimits {
    std::uint64_t maxPixels = 1ull << 28;               // pixels of one plane (268 MP)
    std::uint64_t maxAllocation = 256ull << 20;         // bytes of one buffer
    std::uint64_t maxMetadataBytes = 64ull << 20;       // metadata values of one file
    unsigned maxDirectoryDepth = 8;                     // nesting of directories
    unsigned maxDirectoryCount = 1024;                  // directories of one file
    // Text entries of one file (PNG text chunks, JPEG comment segments):
    // the readers keep the first ones and leave the rest out with a warning.
    unsigned maxTextEntries = 1024;
    // Bytes of one ICC profile once inflated (the largest real profiles,
    // with big lookup tables, stay well below it).
    std::uint64_t maxProfileBytes = 16ull << 20;

    // The limits in force (process-wide, read-only after start-up).
    static const ReaderLimits& current();

    // Throw LimitExceeded when `bytes` is above maxAllocation.
    void checkAllocation(std::uint64_t bytes, const char* what) const;
    // Throw LimitExceeded when width * height is above maxPixels (either side 0
    // or negative is the caller's to refuse).
    void checkPixels(std::uint64_t width, std::uint64_t height, const char* what) const;
};

// a * b in 64 bits, or UINT64_MAX when the product overflows.
std::uint64_t mulSaturated(std::uint64_t a, std::uint64_t b);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
