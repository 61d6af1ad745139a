#pragma once
// The child's scripting descriptor: the filter reads recorded parameters
// from a tree fetched once from the host and writes new ones into a second
// tree that goes back to the host after Start.

#include "params/ParamTree.h"
#include "platform/FilterInterface.h"

#include <QString>

namespace Nuvel {
namespace Glue {

extern ParamTree* r_parameters;  // recorded parameters (null until the first open)
extern ParamTree* w_parameters;  // parameters being written (null until an open)

// Fetches the host's parameter text into `tree` (S2M_ReadParameters).
// False (with a log line) when the text cannot be parsed.
bool read_parameters_from_host(ParamTree& tree);
// Sends `tree` to the host (S2M_WriteParameters); the mirror then shows
// SPD_WrittenList as its descriptor.
bool write_parameters_to_host(const ParamTree& tree);
// Frees both trees, the read position and the current text.
void doneParameters();

}  // namespace Glue

namespace Host {
OSErr myGetTextBufProc(PIReadDescriptor desc, char* buffer, std::int32_t* size);
OSErr myPutTextBufProc(PIWriteDescriptor desc, DescriptorKeyID key, const char* bytes,
                       std::int32_t length);
}  // namespace Host

// Copies `text` as UTF-8 into a char field of `size` bytes, always terminated.
void glue_strcpy(char* field, const QString& text, int size);
QString glue_strcpy(const char* field);

}  // namespace Nuvel
