#pragma once
// One run of the zip-skin fuzz target, shared by the libFuzzer program
// (zip_skin_fuzz.cpp) and the test that replays its corpus. Needs a
// QApplication. The input's first byte holds options (bit 0: open with the
// password "corvanta"); the rest is the archive. It goes through the
// archive engine (every entry read through "$/" names) and through the
// skin loader (installed as "Styles/Fuzz.zip" in `folder`, the caller's
// resource folder, built, its palettes and images read). The caller owns
// the folder and removes it (the test that replays the corpus when it
// ends, whatever its verdict). The setting "ResourcePath" is restored
// afterwards.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace Style {
namespace Fuzz {

void runZipSkin(QString const& folder, std::uint8_t const* data, std::size_t size);

} // namespace Fuzz
} // namespace Style
} // namespace Nuvel
