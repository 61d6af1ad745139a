#pragma once
// The application's filter entry: the glue calls it once per selector that
// reaches the child (About, Parameters, Prepare, Start, Continue, Finish)
// with the mirrored record; the outcome travels back in *result.

#include "effect/surface/SurfaceOption.h"
#include "platform/FilterInterface.h"

extern "C" void slave_ENTRYPOINT(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result);

namespace Nuvel {
// Result of an exception outside the run or an unknown selector.
constexpr std::int16_t kInternalError = -30100;
// The entry's size of the parameter handle.
constexpr std::int32_t kOptionsBlockSize = 2656;

// Loads the canvas texture the option names (a member of the texture
// library, a bare name standing for one of its canvas textures, or an image
// file) into the option's image. False, with one critical log line and, in
// `error`, the text a user reads ("The canvas texture NAME cannot be read:
// why"), when the texture cannot be had (missing, not a picture, beyond the
// readers' limits, damaged) or is empty; `refusal` then holds the same
// reason in the form a picture box of the window shows
// (document/fileformat/PictureProblem.h); for a member of the library, the
// reason alone (the caller names the member).
bool loadCanvasTexture(Surface::SurfaceOption& option, QString* error = nullptr, QString* refusal = nullptr);
// The same with the texture library's file given (read from any thread).
bool loadCanvasTexture(Surface::SurfaceOption& option, QString const& libraryPath, QString* error = nullptr,
                       QString* refusal = nullptr);
}  // namespace Nuvel
