/*
 * Checks the command-line values for strokes, canvas and text signature and turns them into
 * descriptor records that are added to an action's own. Accepted values collect in records_, which
 * holds at most one record per key; a refused value leaves it as it was. From there they are
 * either put in table order and appended to a serialized descriptor, or compared with the action's
 * switches to tell the user which option would have no effect. Both of these see only options
 * added before the call.
 */
#include "host/HostOptions.h"

#include "host/RunInputs.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace CorvantaHost {

namespace {

// Packs four characters with the first in the highest byte, so "long" gives 0x6C6F6E67. The step
// through uint8_t keeps a negative char from spreading its sign bits over the other bytes. The
// array type takes four-character literals only.
constexpr std::uint32_t fourCC(const char (&c)[5]) {
  return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
         (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

constexpr std::uint32_t kTypeLong = fourCC("long"), kTypeText = fourCC("TEXT");

// One integer option: its record code and the option set's range. The
// table's order is the order of the records.
struct IntegerOption {
  const char* name;
  std::uint32_t code;
  int minimum;
  int maximum;
  const char* what;
};
// Lookup, range check, usage text and record order all follow from a row here. Only the conditions
// in unusedBy are written separately, by code.
constexpr IntegerOption kIntegers[] = {
    {"--stroke-length", fourCC("kOLn"), 1, 100, "longest stroke (scaled by the image size)"},
    {"--stroke-width", fourCC("kOTh"), 1, 20, "stroke thickness (scaled by the image size)"},
    {"--canvas-strength", fourCC("kFdf"), 0, 100, "relief of the canvas texture, percent"},
    {"--signature-size", fourCC("kSpS"), 4, 200, "font size of a text signature"},
};
constexpr const char* kColorName = "--signature-color";
constexpr std::uint32_t kColorCode = fourCC("kSTC");

// The pointer goes into the static table and stays valid. The colour option is not in the table
// and gives nullptr, so callers test its name themselves.
const IntegerOption* findInteger(const std::string& name) {
  for (const IntegerOption& o : kIntegers)
    if (name == o.name) return &o;
  return nullptr;
}

// A decimal whole number with an optional sign, nothing else.
bool parseWhole(const std::string& text, long* value) {
  if (text.empty() || text.size() > 12) return false;
  size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  // A lone sign has no digits and is refused.
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  // strtol sets errno only on failure, so an older value must be cleared first. Where long has 32
  // bits, twelve characters can still overflow, and this is how that is noticed.
  errno = 0;
  *value = std::strtol(text.c_str(), nullptr, 10);
  return errno == 0;
}

// 0..255 in decimal.
bool parseComponent(const std::string& text, int* value) {
  // Three digits at most keep atoi far from overflow. "007" passes as 7, "256" fails the final
  // comparison.
  if (text.empty() || text.size() > 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  *value = std::atoi(text.c_str());
  return *value <= 255;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour's code is not in the table, so it ranks one past the last row and its record comes
// last.
int rank(std::uint32_t key) {
  for (size_t i = 0; i < std::size(kIntegers); ++i)
    if (kIntegers[i].code == key) return int(i);
  return int(std::size(kIntegers));
}

}  // namespace

// Takes "#FF8000" as 255, 128, 0, and the slash forms in decimal. On false, rgb may already hold
// some parts, so callers use it only after true.
bool parseHeadlineColor(const std::string& text, int rgb[3]) {
  if (text.size() == 7 && text[0] == '#') {
    for (int c = 0; c < 3; ++c) {
      const int hi = hexDigit(text[1 + 2 * c]), lo = hexDigit(text[2 + 2 * c]);
      if (hi < 0 || lo < 0) return false;
      rgb[c] = hi * 16 + lo;
    }
    return true;
  }
  std::string body = text;
  if (body.size() >= 5 && (body.compare(0, 4, "RGB(") == 0 || body.compare(0, 4, "rgb(") == 0)) {
    if (body.back() != ')') return false;
    // Drops the four leading characters and the closing bracket: "RGB(1/2/3)" has 10 characters,
    // and the 5 from index 4 are "1/2/3".
    body = body.substr(4, body.size() - 5);
  }
  const size_t a = body.find('/');
  const size_t b = a == std::string::npos ? a : body.find('/', a + 1);
  // Exactly two slashes are needed; with no first slash, b is npos as well.
  if (b == std::string::npos || body.find('/', b + 1) != std::string::npos) return false;
  return parseComponent(body.substr(0, a), &rgb[0]) && parseComponent(body.substr(a + 1, b - a - 1), &rgb[1]) &&
         parseComponent(body.substr(b + 1), &rgb[2]);
}

bool HeadlineOptions::isHeadline(const std::string& name) { return findInteger(name) || name == kColorName; }

std::string HeadlineOptions::usage() {
  std::string out;
  for (const IntegerOption& o : kIntegers) {
    std::string left = std::string("  ") + o.name + " N";
    // Pads to column 24, but leaves at least one blank after a longer name.
    left.resize(std::max<size_t>(left.size() + 1, 24), ' ');
    out += left + o.what + ", " + std::to_string(o.minimum) + ".." + std::to_string(o.maximum) + "\n";
  }
  out += "  --signature-color C   colour of a text signature: #RRGGBB, R/G/B or RGB(R/G/B)\n";
  out += "                        (without the two signature options, size and colour are\n";
  out += "                        chosen from the image so that the signature stays readable)\n";
  return out;
}

bool HeadlineOptions::add(const std::string& name, const std::string& value, std::string* error) {
  Record r;
  if (const IntegerOption* o = findInteger(name)) {
    long v = 0;
    const std::string range = std::to_string(o->minimum) + ".." + std::to_string(o->maximum);
    if (!parseWhole(value, &v)) {
      *error = name + " needs a whole number (" + range + "): " + value;
      return false;
    }
    if (v < o->minimum || v > o->maximum) {
      *error = name + " must be within " + range + ": " + value;
      return false;
    }
    // The range check above makes this narrowing lossless.
    const std::int32_t v32 = std::int32_t(v);
    r.key = o->code;
    // The value is stored as its four bytes in the machine's own byte order.
    r.entry = DescriptorEntry{o->code, kTypeLong, std::string(reinterpret_cast<const char*>(&v32), sizeof v32)};
  } else if (name == kColorName) {
    int rgb[3];
    if (!parseHeadlineColor(value, rgb)) {
      *error = name + " needs #RRGGBB, R/G/B or RGB(R/G/B) with each part 0..255: " + value;
      return false;
    }
    // Every accepted spelling ends up in one form: "#FF8000" and "255/128/0" both become
    // "RGB(255/128/0)".
    const std::string text =
        "RGB(" + std::to_string(rgb[0]) + "/" + std::to_string(rgb[1]) + "/" + std::to_string(rgb[2]) + ")";
    r.key = kColorCode;
    r.entry = DescriptorEntry{kColorCode, kTypeText, text};
  } else {
    *error = "unknown option " + name;
    return false;
  }
  // Repeating an option replaces its earlier record, so the last value given wins.
  records_.erase(std::remove_if(records_.begin(), records_.end(), [&](const Record& o) { return o.key == r.key; }),
                 records_.end());
  records_.push_back(std::move(r));
  return true;
}

std::vector<DescriptorEntry> HeadlineOptions::records() const {
  std::vector<Record> sorted = records_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return rank(a.key) < rank(b.key); });
  std::vector<DescriptorEntry> out;
  for (const Record& r : sorted) out.push_back(r.entry);
  return out;
}

// Returns the reason for the first option, in the order given, that the action would ignore. Empty
// means no such option was found, or that the descriptor could not be parsed.
std::string HeadlineOptions::unusedBy(const std::string& descriptor) const {
  std::vector<DescriptorEntry> entries;
  if (!parseDescriptor(descriptor, &entries)) return std::string();
  // The action as the filter reads it (RunInputs.h: lastRecord): the last
  // value of a switch, 0 or 1, -1 when there is none. A switch the action
  // leaves out has the filter's default, which is off for all three (no
  // canvas, no signature, a text signature).
  const auto last = [&](const char(&code)[5]) {
    const DescriptorEntry* e = lastRecord(entries, fourCC(code));
    return e ? int(recordNumber(*e) != 0) : -1;
  };
  const int sign = last("kSap"), picture = last("kSUI"), canvas = last("kFap");
  // The signature's text, as the filter draws it: its last kSTB record with
  // the blanks at its ends dropped and those inside made one
  // (QString::simplified); an empty one draws nothing. -1: no record (the
  // filter's default is no text), 0: empty, 1: blank, 2: a text.
  int text = -1;
  if (const DescriptorEntry* e = lastRecord(entries, fourCC("kSTB")))
    text = e->value.empty() ? 0 : recordText(*e).simplified().isEmpty() ? 1 : 2;
  for (const Record& r : records_) {
    const char* name = r.key == kColorCode ? kColorName : nullptr;
    for (const IntegerOption& o : kIntegers)
      if (o.code == r.key) name = o.name;
    // Size and colour matter only if the action signs, signs with text, and has text to draw,
    // tested in that order so the message names the first obstacle. A missing kSUI record (-1)
    // counts as a text signature.
    if (r.key == fourCC("kSpS") || r.key == kColorCode) {
      if (sign == 0)
        return std::string(name) + " applies to a text signature, and the action signs with none (its kSap record "
                                   "is off)";
      if (sign < 0)
        return std::string(name) + " applies to a text signature, and the action signs with none (it has no kSap "
                                   "record, and the filter's default is no signature)";
      if (picture == 1)
        return std::string(name) + " applies to a text signature, and the action signs with a picture (its kSUI "
                                   "record is on)";
      if (text == -1)
        return std::string(name) + " applies to a text signature, and the action's draws nothing (it has no kSTB "
                                   "record, and the filter's default is no text)";
      if (text == 0)
        return std::string(name) + " applies to a text signature, and the action's draws nothing (its kSTB record "
                                   "is empty)";
      if (text == 1)
        return std::string(name) + " applies to a text signature, and the action's draws nothing (its kSTB record "
                                   "holds only blanks)";
    } else if (r.key == fourCC("kFdf") && canvas == 0) {
      return std::string(name) + " applies to a canvas, and the action has none (its kFap record is off)";
    } else if (r.key == fourCC("kFdf") && canvas < 0) {
      return std::string(name) + " applies to a canvas, and the action has none (it has no kFap record, and the "
                                 "filter's default is no canvas)";
    }
  }
  return std::string();
}

// An empty descriptor counts as one without entries. One that does not parse gives false and stays
// unchanged.
bool HeadlineOptions::applyTo(std::string* descriptor) const {
  std::vector<DescriptorEntry> entries;
  if (!descriptor->empty() && !parseDescriptor(*descriptor, &entries)) return false;
  // Appended behind the action's entries, these records are the ones found where the last record
  // of a key counts; the action's earlier ones remain in place.
  for (DescriptorEntry& e : records()) entries.push_back(std::move(e));
  *descriptor = serializeDescriptor(entries);
  return true;
}

}  // namespace CorvantaHost
