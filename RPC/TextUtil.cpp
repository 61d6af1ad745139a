#include "RPC/TextUtil.h"

#include "RPC/RpcLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>

namespace Nuvel {
namespace RPC {
namespace {
bool printable(unsigned char c) { return c >= 0x20 && c < 0x80; }
bool allPrintable(unsigned code) {
  for (int shift = 24; shift >= 0; shift -= 8)
    if (!printable(static_cast<unsigned char>(code >> shift))) return false;
  return true;
}
}  // namespace

std::string code_as_string(unsigned code) {
  char buffer[16];
  if (allPrintable(code)) {
    for (int i = 0; i < 4; ++i) buffer[i] = static_cast<char>(code >> (24 - 8 * i));
    return std::string(buffer, 4);
  }
  std::snprintf(buffer, sizeof buffer, "0x%08X", code);
  return buffer;
}

unsigned code_from_string(const std::string& text) {
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
    // Only hexadecimal digits count; 0 when none can be read.
    unsigned long v = std::strtoul(text.c_str() + 2, nullptr, 16);
    if (text.size() > 2 && !std::isxdigit(static_cast<unsigned char>(text[2]))) return 0;
    return static_cast<unsigned>(v);
  }
  if (text.size() == 4) {
    unsigned code = 0;
    for (unsigned char c : text) code = (code << 8) | c;
    return code;
  }
  writeDebugLog("code_from_string : unexpected parameter '%s'\n", text.c_str());
  return 0;
}

void unsigned_constant(char* out, unsigned value) {
  if (allPrintable(value)) {
    out[0] = '\'';
    for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<char>(value >> (24 - 8 * i));
    out[5] = '\'';
    out[6] = 0;
  } else {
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
  if (len < 255) dst[len + 1] = 0;
}

}  // namespace RPC
}  // namespace Nuvel
