#pragma once
// The product-identification text that the writers store as a file's
// software value (set by the build).

#ifndef CORVANTA_SOFTWARE
#define CORVANTA_SOFTWARE "Corvanta"
#endif

namespace Nuvel {
namespace Document {
namespace FileFormat {
constexpr const char* NuvelSoftware = CORVANTA_SOFTWARE;
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
