#pragma once
// The headline controls of corvanta-host's command line: the few values a
// user reaches for without writing a recorded action. Each option becomes
// one record of the filter's scripting descriptor, in the option's own units
// and within the range the filter's option set allows; a value outside the
// range is refused (the filter would only clamp it). The records are
// appended after those of the recorded action in play, so they win.
//
//   --stroke-length N     kOLn long, 1..100
//   --stroke-width N      kOTh long, 1..20
//   --canvas-strength N   kFdf long, 0..100 (percent of relief)
//   --signature-size N    kSpS long, 4..200
//   --signature-color C   kSTC TEXT "RGB(r/g/b)"; C is #RRGGBB, R/G/B or
//                         RGB(R/G/B), 0..255 each

#include "host/HostDocument.h"

#include <string>
#include <vector>

namespace CorvantaHost {

class HeadlineOptions {
public:
  // Whether `name` (with its leading "--") is one of the options above;
  // each takes one value.
  static bool isHeadline(const std::string& name);
  // The lines of the usage text that describe them.
  static std::string usage();

  // Takes one option and its value; false with a message naming the option
  // and its allowed range or form. A repeated option replaces the earlier.
  bool add(const std::string& name, const std::string& value, std::string* error);

  bool empty() const { return records_.empty(); }
  // The records in a fixed order (oil, canvas, signature), one per option.
  std::vector<DescriptorEntry> records() const;

  // Appends the records to a recorded action in the host's binary form;
  // false when the action cannot be parsed (it is then left alone). An
  // empty action becomes the records alone.
  bool applyTo(std::string* descriptor) const;

  // Why one of the options is of no use to `descriptor` (the action with
  // the records applied), empty when each is used: --signature-size and
  // --signature-color where its last kSap record turns the signature off
  // or its last kSUI record signs with a picture, --canvas-strength where
  // its last kFap record turns the canvas off. An action without a kSap or
  // kFap record has the filter's default there, no signature or no canvas,
  // and is refused the same way; one without kSUI signs with text. A text
  // signature draws nothing, and is refused the same way, where its last
  // kSTB record is empty or blank (QString::simplified, as the filter
  // takes it) or missing (the filter's default is no text). The action is
  // read as the filter reads it (RunInputs.h: lastRecord): a record whose
  // type is not its option's counts as none.
  std::string unusedBy(const std::string& descriptor) const;

private:
  struct Record {
    std::uint32_t key;
    DescriptorEntry entry;
  };
  std::vector<Record> records_;
};

// A colour in one of the forms above as its red, green and blue; false for
// anything else.
bool parseHeadlineColor(const std::string& text, int rgb[3]);

}  // namespace CorvantaHost
