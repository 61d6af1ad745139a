#pragma once
// Translation between the storage's description of interleaved pixels
// (PixelFormat, ColorSpace) and the colour engine's pixel-format code.

#include "cmm/ICCTypes.h"
#include "cmm/PixelFormat.h"
#include "datastorage/PixelFormat.h"

namespace Nuvel {
namespace DataStorage {

// The code of the format's interleaved pixels, or 0 when no code describes
// them (mixed sample types are logged; everything else is silent).
CMM_PF PixelFormat2CMM_PF(const PixelFormat& format);
// The format laid out like the code; the empty format when the code cannot
// be served (the flavor flag is logged).
PixelFormat CMM_PF2PixelFormat(CMM_PF code);
// The plain standard layout of a colour space (colour samples only), or 0.
CMM_PF ColorSpace2CMM_PF(ColorSpace cs, ChannelType type);
ColorSpace CMM_PF2ColorSpace(CMM_PF code);
ColorSpace ColorSpaceCMM2Nuvel(CMM::icColorSpaceSignature sig);

} // namespace DataStorage
} // namespace Nuvel
