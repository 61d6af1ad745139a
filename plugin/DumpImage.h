#pragma once
// Debug dump of the host's image around a Start call.
//
// Switched on by the plug-in bundle's Info.plist key "DumpImage" = "yes"
// (any letter case). The image before and after the filter is written as an
// LZW-compressed TIFF into the user's own logs folder (never a shared one),
// created exclusively. The dump asks the host for the pixels with
// advanceState and leaves the host's record exactly as it found it. Every
// problem goes to stderr and ends the dump only.

#include "platform/FilterInterface.h"

#include <string>

namespace Nuvel {
namespace Thunk {

bool dumpImageEnabled();
// Whether a "DumpImage" value switches the dump on.
bool dumpImageValueEnabled(const std::string& value);
// Makes the folder; `input` takes a new time stamp that the output reuses.
std::string dumpFileName(bool input);
void dumpInputImage(FilterRecord* record);
void dumpOutputImage(FilterRecord* record);
// Returns true when a file was written.
bool DumpImage(bool input, FilterRecord* record, const std::string& path);

}  // namespace Thunk
}  // namespace Nuvel
