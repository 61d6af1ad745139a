#pragma once

namespace Nuvel {
namespace Document {
namespace FileFormat {

// A three-byte unsigned sample, least significant byte first in memory; an
// array of n samples is exactly 3n bytes.
struct uint24 {
    unsigned char bytes[3];

    unsigned int value() const { return bytes[0] | (bytes[1] << 8) | (unsigned(bytes[2]) << 16); }
};
static_assert(sizeof(uint24) == 3, "uint24 must be packed");

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
