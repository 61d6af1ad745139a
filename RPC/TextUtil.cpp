/*
 * Formats 32-bit codes, raw bytes and length-prefixed strings for logs and callers, leaving the
 * code conversion itself to codeAsString and codeFromString.
 */
#include "RPC/TextUtil.h"

#include "RPC/RpcLog.h"

#include "params/ParamTree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>

namespace Nuvel {
namespace RPC {
std::string code_as_string(unsigned code) { return codeAsString(code); }

unsigned code_from_string(const std::string& text) {
  const unsigned code = codeFromString(text);
  const bool hex = text.size() >= 2 && text[0] == '0' && text[1] == 'x';
  // The line is a hint: whatever codeFromString made of the text is still returned.
  if (!hex && text.size() != 4) writeDebugLog("code_from_string : unexpected parameter '%s'\n", text.c_str());
  return code;
}

void unsigned_constant(char* out, unsigned value) {
  if (isPrintableCode(value)) {
    out[0] = '\'';
    // The shifts run 24, 16, 8, 0, so 0x41424344 becomes 'ABCD'.
    for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<char>(value >> (24 - 8 * i));
    out[5] = '\'';
    out[6] = 0;
  } else {
    // 11 is the longest result: "0x", eight digits and the zero.
    std::snprintf(out, 11, "0x%X", value);
  }
}

std::string unsigned_constant(unsigned value) {
  char buffer[16];
  unsigned_constant(buffer, value);
  return buffer;
}

std::string memory_as_hex(const void* data, unsigned size, unsigned max) {
  unsigned n = std::min(std::min(size, max), 128u);
  std::string text;
  text.reserve(n * 3);
  const unsigned char* p = static_cast<const unsigned char*>(data);
  static const char digits[] = "0123456789ABCDEF";
  for (unsigned i = 0; i < n; ++i) {
    if (i) text += ' ';
    text += digits[p[i] >> 4];
    text += digits[p[i] & 15];
  }
  return text;
}

void copyStr255(unsigned char* dst, const unsigned char* src) {
  unsigned len = src[0];
  std::memcpy(dst, src, len + 1u);
  // A length of 255 has already filled all 256 bytes, which leaves no room for a zero.
  if (len < 255) dst[len + 1] = 0;
}

}  // namespace RPC
}  // namespace Nuvel
