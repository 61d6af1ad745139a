#pragma once
// One run of the zip-skin fuzz target, shared by the libFuzzer program
// (zip_skin_fuzz.cpp) and the test that replays its corpus. Needs a
// QApplication. The input's first byte holds options (bit 0: open with the
// password "corvanta"); the rest is the archive. It goes through the
// archive engine (every entry read through "$/" names) and through the
// skin loader (installed as "Styles/Fuzz.zip" in a resource folder of its
// own, built, its palettes and images read). The setting "ResourcePath" is
// restored afterwards.

#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace Style {
namespace Fuzz {

void runZipSkin(std::uint8_t const* data, std::size_t size);

} // namespace Fuzz
} // namespace Style
} // namespace Nuvel
