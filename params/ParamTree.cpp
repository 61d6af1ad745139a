// boost's stream translator returns an empty optional in a way that GCC's
// sanitizer builds take for a read of an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "params/ParamTree.h"

#include <boost/property_tree/info_parser.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace Nuvel {

namespace pt = boost::property_tree;

bool isPrintableCode(std::uint32_t code) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    // Goes from the top byte down. 0x7F still counts as printable here; 0x80 does not.
    const unsigned c = (code >> shift) & 0xFFu;
    if (c < 0x20 || c >= 0x80) return false;
  }
  return true;
}

std::string codeAsString(std::uint32_t code) {
  char buffer[16];
  if (isPrintableCode(code)) {
    // The top byte becomes the first character whatever the machine's byte order: 0x54455854 gives
    // "TEXT". No terminator is written, hence the explicit length below.
    for (int i = 0; i < 4; ++i) buffer[i] = static_cast<char>(code >> (24 - 8 * i));
    return std::string(buffer, 4);
  }
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(code));
  return buffer;
}

std::uint32_t codeFromString(const std::string& text) {
  // Tested before the length, so the four characters "0x1F" are read as hex 31 and not as a
  // character code.
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
    if (text.size() == 2 || !std::isxdigit(static_cast<unsigned char>(text[2]))) return 0;
    return static_cast<std::uint32_t>(std::strtoul(text.c_str() + 2, nullptr, 16));
  }
  if (text.size() == 4) {
    std::uint32_t code = 0;
    // The unsigned type matters: a signed char above 0x7F would be extended and set the upper bits
    // of the code.
    for (unsigned char c : text) code = (code << 8) | c;
    return code;
  }
  return 0;
}

void glue_add_param(ParamTree& tree, std::uint32_t key, std::uint32_t type, const ParamTree& node) {
  ParamTree z;
  z.put("n", codeAsString(key));
  z.put("t", codeAsString(type));
  z.put("f", 0);
  // push_back keeps the order and any repeated names, where put would overwrite an existing child.
  // The value children therefore follow n, t and f as they stand.
  for (const auto& child : node) z.push_back(child);
  tree.push_back(std::make_pair("z", z));
}

std::string serializeParams(const ParamTree& tree) {
  std::ostringstream out;
  pt::write_info(out, tree, pt::info_writer_make_settings<std::string::value_type>(' ', 4));
  return out.str();
}

ParamTree parseParams(const std::string& text) {
  ParamTree tree;
  if (text.empty()) return tree;
  std::istringstream in(text);
  pt::read_info(in, tree);
  return tree;
}

}  // namespace Nuvel
