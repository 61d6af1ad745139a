#pragma once
// The canvas part of the filter's parameter block (1072 bytes, native byte
// order) and its records in the host's scripting descriptor.

#include "effect/surface/SurfaceOption.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace Surface {

struct SurfacePlugin
{
    std::uint8_t enabled;
    std::uint8_t useLibrary;
    char fileName[1024];      // UTF-8, NUL-terminated
    float scale;              // 0.0: a block never written
    std::int32_t mode;
    double lightX;
    double lightY;
    float brightness;
    float embossment;
    float distortion;

    // Every field from the option set; the name cut to 1023 bytes.
    void loadFrom(SurfaceOption const& option);
    // Every field into the option set; a never-written block (scale 0)
    // only switches the stage off. The texture image is left alone.
    void unloadTo(SurfaceOption& option) const;
    // Appends the canvas records: kFap, then the rest only when enabled.
    void unloadTo(boost::property_tree::ptree& tree) const;
    // Defaults first, then every canvas record in order, held in range.
    void loadFrom(boost::property_tree::ptree const& tree);
};

static_assert(sizeof(SurfacePlugin) == 1072, "canvas block layout");
static_assert(offsetof(SurfacePlugin, scale) == 1028, "canvas block layout");
static_assert(offsetof(SurfacePlugin, mode) == 1032, "canvas block layout");
static_assert(offsetof(SurfacePlugin, lightX) == 1040, "canvas block layout");
static_assert(offsetof(SurfacePlugin, brightness) == 1056, "canvas block layout");
static_assert(offsetof(SurfacePlugin, distortion) == 1064, "canvas block layout");

} // namespace Surface
} // namespace Nuvel
