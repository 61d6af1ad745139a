#pragma once
// The standard palette roles as the palette files name them, in the order
// the writer emits them. Role 17 (QPalette::NoRole) has no file name.

#include <QPalette>

namespace Nuvel {
namespace Style {

struct PaletteRoleName {
    QPalette::ColorRole role;
    char const* name;
};

extern PaletteRoleName const kPaletteRoles[19];

} // namespace Style
} // namespace Nuvel
