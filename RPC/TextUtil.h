#pragma once
// Small text helpers for four-character codes, hex dumps and length-prefixed
// (Pascal) strings, used by the glue code and the logs. Plain C++.

#include <string>

namespace Nuvel {
namespace RPC {

// The four bytes of `code`, most significant first, when all are printable
// (0x20..0x7F); otherwise "0x%08X".
std::string code_as_string(unsigned code);
// Inverse of code_as_string: a 4-character text gives its code, "0x..." the
// hexadecimal number (0 when none), anything else 0 (with a debug line).
unsigned code_from_string(const std::string& text);
// 'ABCD' (quoted, 7 bytes with the zero) when printable, else "0x%X".
// `out` must hold at least 11 bytes.
void unsigned_constant(char* out, unsigned value);
std::string unsigned_constant(unsigned value);
// The first min(size, max, 128) bytes as upper-case hex pairs separated by
// single blanks.
std::string memory_as_hex(const void* data, unsigned size, unsigned max);
// Copies a length-prefixed string (length byte plus up to 255 characters);
// a zero byte follows when the length is below 255. `dst` holds 256 bytes.
void copyStr255(unsigned char* dst, const unsigned char* src);

}  // namespace RPC
}  // namespace Nuvel
