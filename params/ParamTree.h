#pragma once
// Scripting parameters as text. A filter's recorded settings cross the
// process boundary as a boost property tree written in the INFO format
// (indent: four blanks). The root holds one node "z" per parameter, in
// order, with the children
//   n  key as code text ("TEXT"-style four characters, or "0x%08X")
//   t  type as code text: TEXT, long, doub, bool or enum
//   f  flags (decimal)
//   v  value: the text, a decimal integer or double, 0/1 for bool
//   e  enum only: the enumeration type (decimal)
//
// The channel (the host's descriptor on one side, the application's
// mirrored record on the other) and the effect's option types (their
// records, effect/EffectParams.h) share this one form. Plain C++ (boost,
// no Qt).

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Nuvel {

using ParamTree = boost::property_tree::ptree;

constexpr std::uint32_t typeText = 0x54455854;  // 'TEXT'
constexpr std::uint32_t typeInteger = 0x6C6F6E67;  // 'long'
constexpr std::uint32_t typeFloat = 0x646F7562;  // 'doub'
constexpr std::uint32_t typeBoolean = 0x626F6F6C;  // 'bool'
constexpr std::uint32_t typeEnumerated = 0x656E756D;  // 'enum'

// The most records a recorded action (a host's descriptor) may hold: the
// filter's own actions hold about a hundred. Each record costs a tree node
// and its text on both sides of the channel (a few KB), so a descriptor of
// more is refused whole rather than read.
constexpr std::size_t kMaxParameterRecords = 10000;

// True when each of the code's four bytes is printable ASCII (0x20-0x7F).
bool isPrintableCode(std::uint32_t code);
// Four characters when every byte is printable ASCII, else "0x%08X".
std::string codeAsString(std::uint32_t code);
// Inverse of codeAsString; 0 for any text that is neither four characters
// nor "0x" and hex digits.
std::uint32_t codeFromString(const std::string& text);

// Appends one "z" node (n, t, f = 0, then the value children of `node`).
void glue_add_param(ParamTree& tree, std::uint32_t key, std::uint32_t type, const ParamTree& node);

// The INFO text of a tree; throws boost::property_tree::ptree_error.
std::string serializeParams(const ParamTree& tree);
// Parses INFO text (empty text: empty tree); throws ptree_error.
ParamTree parseParams(const std::string& text);

}  // namespace Nuvel
