// corvanta-host at its bounds: every option with a range through the real
// program (each bound, one beyond either side, a sign, a blank, trailing
// characters), and the callbacks a filter calls (rectangles at the image's
// edges and one beyond, plane ranges, channel ports, colour services) on a
// document whose width and height differ, so that a field read for its
// neighbour gives other samples.
#include "host/HostDocument.h"
#include "host/HostProgress.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using CorvantaHost::HostDocument;

// ------------------------------------------------------- the command line

struct OptionRow {
  // The strings go to the program as they stand, so a row with the value "" passes an empty
  // argument, which is another case than an option with no value after it (see last).
  std::vector<const char*> args;  // before IN and OUT
  bool accepted;
  const char* message;  // a part of the refusal (empty for accepted rows)
  bool last = false;    // the option after IN and OUT (a missing value)
};

// GoogleTest calls this to name the row when a test fails; the quotes keep an empty value or a
// blank, as in " 5" and "5 ", visible in that message.
void PrintTo(const OptionRow& c, std::ostream* os) {
  for (const char* a : c.args) *os << '"' << a << "\" ";
  *os << (c.accepted ? "taken" : "refused");
}

class HostOptionBounds : public ::testing::TestWithParam<OptionRow> {};

// An accepted value lets the host go on to the photo, which does not exist
// (status 3); a refused one is a usage error (status 2) naming the option.
TEST_P(HostOptionBounds, RefusedOutsideTheRangeAndTakenAtEachBound) {
  const OptionRow& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // True when one of the row's arguments is exactly this option. The added options and the
  // output's suffix below depend on it, so a row only has to state what it tests.
  const auto has = [&](const char* option) {
    return std::any_of(c.args.begin(), c.args.end(), [&](const char* a) { return std::strcmp(a, option) == 0; });
  };
  // Each option where the run has a use for it (else it is refused by name):
  // --state for a filter run, --jpeg-quality for a JPEG, --watchdog for a
  // run without the window (an action to replay: a headline option).
  QStringList args{"--quiet"};
  if (!has("--convert")) args << "--state" << dir.filePath("state");
  // The stroke length stands before the row's own arguments; no row that holds --watchdog sets a
  // stroke length itself, so the option is not given twice.
  if (has("--watchdog")) args << "--stroke-length" << "5";
  const QString out = dir.filePath(has("--jpeg-quality") ? "out.jpg" : "out.png");
  // The input lies in a directory made for this one row, so it is sure to be absent and an
  // accepted row ends with status 3 without painting anything.
  QStringList files{dir.filePath("nosuch.png"), out};
  // With last set, the option has to end the whole command line. Placed before the files it would
  // take nosuch.png as its value, and the missing value would go untested.
  if (c.last) args << files;
  for (const char* a : c.args) args << QString::fromUtf8(a);
  if (!c.last) args << files;
  QProcess p;
  p.start(QDir(CORVANTA_BIN_DIR).filePath("corvanta-host"), args);
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString err = QString::fromLocal8Bit(p.readAllStandardError());
  if (c.accepted) {
    EXPECT_EQ(p.exitCode(), 3) << err.toStdString();
    EXPECT_TRUE(err.contains("does not exist")) << err.toStdString();
  } else {
    EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
    // Only a part of the message is compared, so a row can pick what matters to it: "from 0 to 9:
    // 10" also checks that the refused value is repeated, while "from 0 to 9" checks the range
    // alone.
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
  }
  // Holds for both outcomes: neither a usage error nor a missing photo may leave an output file
  // behind.
  EXPECT_FALSE(QFile::exists(out));
}

// The empty message is a filler; the test reads the message of refused rows only.
OptionRow ok(std::vector<const char*> args) { return OptionRow{std::move(args), true, ""}; }
OptionRow no(std::vector<const char*> args, const char* message) { return OptionRow{std::move(args), false, message}; }
// Builds a row of the option alone with last set, so it is put after IN and OUT.
OptionRow noValue(const char* option, const char* message) { return OptionRow{{option}, false, message, true}; }

// These options have two distinct refusals. Text that is not a whole number (0.999, 4e1, 0x10, a
// blank on either side) gets "needs a whole number", and a well-formed number out of range gets
// "must be within". So -1 is a range error, while +1 and -0 are read as 1 and 0 and taken.
INSTANTIATE_TEST_SUITE_P(
    Headline, HostOptionBounds,
    ::testing::Values(
        no({"--stroke-length", "0"}, "--stroke-length must be within 1..100"), ok({"--stroke-length", "1"}),
        ok({"--stroke-length", "100"}), no({"--stroke-length", "101"}, "--stroke-length must be within 1..100"),
        no({"--stroke-length", "0.999"}, "--stroke-length needs a whole number (1..100)"),
        no({"--stroke-length", "1.0"}, "needs a whole number"), no({"--stroke-length", ""}, "needs a whole number"),
        no({"--stroke-length", "-1"}, "must be within 1..100"), ok({"--stroke-length", "+1"}),
        no({"--stroke-length", "5x"}, "needs a whole number"), no({"--stroke-length", " 5"}, "needs a whole number"),
        no({"--stroke-length", "5 "}, "needs a whole number"), no({"--stroke-length", "+"}, "needs a whole number"),
        no({"--stroke-width", "0"}, "--stroke-width must be within 1..20"), ok({"--stroke-width", "1"}),
        ok({"--stroke-width", "20"}), no({"--stroke-width", "21"}, "--stroke-width must be within 1..20"),
        no({"--stroke-width", "19.5"}, "--stroke-width needs a whole number (1..20)"),
        no({"--canvas-strength", "-1"}, "--canvas-strength must be within 0..100"), ok({"--canvas-strength", "0"}),
        ok({"--canvas-strength", "-0"}), ok({"--canvas-strength", "100"}),
        no({"--canvas-strength", "101"}, "--canvas-strength must be within 0..100"),
        no({"--canvas-strength", "0x10"}, "--canvas-strength needs a whole number"),
        no({"--signature-size", "3"}, "--signature-size must be within 4..200"), ok({"--signature-size", "4"}),
        ok({"--signature-size", "200"}), no({"--signature-size", "201"}, "--signature-size must be within 4..200"),
        no({"--signature-size", "4e1"}, "--signature-size needs a whole number"),
        ok({"--signature-color", "#000000"}), ok({"--signature-color", "#ffFFff"}),
        no({"--signature-color", "#fffffg"}, "--signature-color needs #RRGGBB"),
        no({"--signature-color", "#FFFFFF0"}, "--signature-color needs #RRGGBB"),
        no({"--signature-color", "#FFFFF"}, "--signature-color needs #RRGGBB"),
        ok({"--signature-color", "0/0/0"}), ok({"--signature-color", "255/255/255"}),
        no({"--signature-color", "256/0/0"}, "each part 0..255"), no({"--signature-color", "0/256/0"}, "0..255"),
        no({"--signature-color", "0/0/256"}, "0..255"), no({"--signature-color", "-1/0/0"}, "0..255"),
        no({"--signature-color", "0/0/"}, "0..255"), no({"--signature-color", "0/0/0 "}, "0..255"),
        ok({"--signature-color", "RGB(255/0/255)"}), no({"--signature-color", "RGB(0/0/256)"}, "RGB(R/G/B)"),
        no({"--signature-color", "RGB(0/0/0)x"}, "RGB(R/G/B)"), no({"--signature-color", ""}, "#RRGGBB"),
        noValue("--signature-size", "--signature-size needs a value")));

// The number rules here are stricter than those of the headline options and differ among
// themselves: a leading plus is refused for --png-level and --watchdog, and --jpeg-quality takes
// 007 but not 0100, although --watchdog takes 0604800. The value 4294967296 is 2 to the power 32,
// which would turn into an acceptable 0 if it were cut to 32 bits before the range check.
INSTANTIATE_TEST_SUITE_P(
    Host, HostOptionBounds,
    ::testing::Values(
        no({"--png-level", "-1"}, "--png-level takes a whole number from 0 to 9"), ok({"--png-level", "0"}),
        ok({"--png-level", "9"}), no({"--png-level", "10"}, "--png-level takes a whole number from 0 to 9: 10"),
        no({"--png-level", "+1"}, "from 0 to 9: +1"), no({"--png-level", ""}, "from 0 to 9"),
        no({"--png-level", "1.0"}, "from 0 to 9"), no({"--png-level", "1 "}, "from 0 to 9"),
        no({"--jpeg-quality", "-1"}, "--jpeg-quality takes a whole number from 0 to 100"),
        ok({"--jpeg-quality", "0"}), ok({"--jpeg-quality", "100"}), ok({"--jpeg-quality", "007"}),
        no({"--jpeg-quality", "101"}, "from 0 to 100: 101"), no({"--jpeg-quality", "0100"}, "from 0 to 100"),
        no({"--jpeg-quality", "99.5"}, "from 0 to 100"), noValue("--jpeg-quality", "--jpeg-quality takes a whole number from 0 to 100"),
        noValue("--watchdog", "--watchdog needs a value"),
        noValue("--selector", "--selector needs a value"), noValue("--plugin", "--plugin needs a value"),
        ok({"--watchdog", "0"}), ok({"--watchdog", "604800"}),
        no({"--watchdog", "604801"}, "The watchdog takes a number of seconds (0 to 604800)"),
        no({"--watchdog", "-1"}, "0 to 604800"), no({"--watchdog", ""}, "0 to 604800"),
        no({"--watchdog", "1.5"}, "0 to 604800"), no({"--watchdog", "5s"}, "0 to 604800"),
        no({"--watchdog", "+5"}, "0 to 604800"), no({"--watchdog", " 5"}, "0 to 604800"),
        no({"--watchdog", "5 "}, "0 to 604800"), ok({"--watchdog", "0604800"}),
        no({"--watchdog", "4294967296"}, "0 to 604800"), ok({"--selector", "-32768"}),
        ok({"--selector", "32767"}), no({"--selector", "32768"}, "The selector must be a 16-bit number"),
        no({"--selector", "-32769"}, "16-bit number"), no({"--selector", ""}, "16-bit number"),
        no({"--selector", "7x"}, "16-bit number"),
        // --convert takes the writing options as well.
        ok({"--png-level", "9", "--convert"}), no({"--png-level", "10", "--convert"}, "from 0 to 9: 10"),
        ok({"--jpeg-quality", "100", "--convert"}), no({"--jpeg-quality", "101", "--convert"}, "from 0 to 100")));

// --------------------------------------------------------- the callbacks

// A 5 x 3 document, planes 0..2, every sample its own value.
constexpr int kW = 5, kH = 3, kPlanes = 3;
// Numbers the samples in storage order from 1, so no two are equal and none is 0. The last one, x
// 4, y 2, plane 2, is (2 * 5 + 4) * 3 + 2 + 1 = 45, stored as 45 at 8 bits and as 1000 + 45 * 300
// = 14500 at 16 bits. Both fit their depth, and 14500 stays below the 16-bit limit of 32768.
std::uint16_t valueAt(int x, int y, int p, int bits) {
  const int v = (y * kW + x) * kPlanes + p + 1;
  return static_cast<std::uint16_t>(bits == 8 ? v : 1000 + v * 300);
}

// The ways a document gets its samples: 8-bit samples handed over as bytes, 8-bit samples handed
// over in 16-bit elements, and 16-bit samples. The first two must behave alike to the filter
// although they enter by different calls.
enum class Form { Bytes8, Samples8, Samples16 };
int bitsOf(Form f) { return f == Form::Samples16 ? 16 : 8; }

// Fills the 5 x 3 document with valueAt and then prepares the record. The image goes in first,
// because the record describes it (size, planes, depth); a test takes the record from d only after
// this call.
void makeDocument(HostDocument& d, Form form, HostDocument::Mode mode = HostDocument::Mode::Advance) {
  const int bits = bitsOf(form);
  if (form == Form::Bytes8) {
    std::vector<std::uint8_t> s;
    // Rows outermost and planes innermost: the planes of a pixel lie side by side, and the element
    // at index i holds the value numbered i + 1.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int p = 0; p < kPlanes; ++p) s.push_back(static_cast<std::uint8_t>(valueAt(x, y, p, 8)));
    d.setImage8(kW, kH, kPlanes, plugInModeRGBColor, s);
  } else {
    std::vector<std::uint16_t> s;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int p = 0; p < kPlanes; ++p) s.push_back(valueAt(x, y, p, bits));
    // The mode has to go with the depth: RGBColor for 8 bits, RGB48 for 16. The samples are passed
    // as 16-bit elements in both cases.
    d.setImage(kW, kH, kPlanes, bits, bits == 8 ? plugInModeRGBColor : plugInModeRGB48, s);
  }
  d.prepareRecord(mode);
}

// Reads one sample from a buffer the host handed out, with x, y and p counted from the buffer's
// own corner and first plane, and n planes per pixel. Rows are stepped by rowBytes, not by the
// width, since a row may be padded. At 16 bits, x 1, p 1 with n 2 lies (1 * 2 + 1) * 2 = 6 bytes
// into its row. The copy by memcpy needs no alignment.
std::uint16_t served(const void* data, std::int32_t rowBytes, int x, int y, int n, int p, int bits) {
  const unsigned char* row = static_cast<const unsigned char*>(data) + static_cast<size_t>(y) * rowBytes;
  if (bits == 8) return row[x * n + p];
  std::uint16_t v;
  std::memcpy(&v, row + (x * n + p) * 2, 2);
  return v;
}

struct RectRow {
  const char* what;
  // Bottom and right are exclusive: Rect{2, 4, 3, 5} is the single pixel at x 4, y 2.
  Rect rect;  // top, left, bottom, right
  // Both ends are included, so 0 and 2 mean three planes and 2 and 2 mean the last one alone.
  int lo, hi;
  // False means the request must be answered with paramErr. Rect{0, 0, 5, 3} is such a row: it
  // would fit only if the host took the width for the height.
  bool served;
};

// Rectangles at every edge of the 5 x 3 image and one beyond, single pixels
// in the corners, plane ranges at both ends.
const RectRow kRects[] = {
    {"the whole image", Rect{0, 0, 3, 5}, 0, 2, true},
    {"the last column", Rect{0, 4, 3, 5}, 0, 2, true},
    {"the last row", Rect{2, 0, 3, 5}, 0, 2, true},
    {"the bottom-right pixel", Rect{2, 4, 3, 5}, 0, 2, true},
    {"the top-left pixel", Rect{0, 0, 1, 1}, 0, 2, true},
    {"the top-right pixel", Rect{0, 4, 1, 5}, 0, 2, true},
    {"the bottom-left pixel", Rect{2, 0, 3, 1}, 0, 2, true},
    {"one column past the right", Rect{0, 0, 3, 6}, 0, 2, false},
    {"one row past the bottom", Rect{0, 0, 4, 5}, 0, 2, false},
    {"a column wholly past the right", Rect{0, 5, 3, 6}, 0, 2, false},
    {"a row wholly past the bottom", Rect{3, 0, 4, 5}, 0, 2, false},
    {"one row above the top", Rect{-1, 0, 3, 5}, 0, 2, false},
    {"one column left of the image", Rect{0, -1, 3, 5}, 0, 2, false},
    {"as tall as the image is wide", Rect{0, 0, 5, 3}, 0, 2, false},
    {"the last plane alone", Rect{1, 2, 3, 5}, 2, 2, true},
    {"the first plane alone", Rect{1, 2, 3, 5}, 0, 0, true},
    {"the last two planes", Rect{0, 1, 2, 4}, 1, 2, true},
    {"the first two planes", Rect{0, 1, 2, 4}, 0, 1, true},
    {"one plane past the last", Rect{0, 0, 3, 5}, 0, 3, false},
    {"the plane past the last alone", Rect{0, 0, 3, 5}, 3, 3, false},
    {"a plane before the first", Rect{0, 0, 3, 5}, -1, 2, false},
    {"a range upside down", Rect{0, 0, 3, 5}, 2, 1, false},
};

// Runs the whole table of rectangles once for each form of document.
class RectBounds : public ::testing::TestWithParam<Form> {};

// Each row gets a new document and record, so a refused request cannot affect the row after it.
TEST_P(RectBounds, InRectanglesServeTheirOwnSamplesAndNoneBeyond) {
  const Form form = GetParam();
  const int bits = bitsOf(form);
  for (const RectRow& c : kRects) {
    SCOPED_TRACE(c.what);
    HostDocument d;
    makeDocument(d, form);
    FilterRecord* r = d.record();
    r->inRect = c.rect;
    r->inLoPlane = static_cast<std::int16_t>(c.lo);
    r->inHiPlane = static_cast<std::int16_t>(c.hi);
    if (!c.served) {
      EXPECT_EQ(paramErr, r->advanceState());
      // A refusal must also leave no pointer, so that a filter which ignores the error has no
      // samples to read by mistake.
      EXPECT_EQ(r->inData, nullptr);
      continue;
    }
    ASSERT_EQ(noErr, r->advanceState());
    ASSERT_NE(r->inData, nullptr);
    const int n = c.hi - c.lo + 1;
    // A lower bound only, since padding at the end of a row is allowed. For the whole image at 16
    // bits it is 5 * 3 * 16 / 8 = 30 bytes.
    EXPECT_GE(r->inRowBytes, (c.rect.right - c.rect.left) * n * bits / 8);
    // The loops run in the document's coordinates and planes; the rectangle's corner and the first
    // plane are subtracted to find the place in the buffer.
    for (int y = c.rect.top; y < c.rect.bottom; ++y)
      for (int x = c.rect.left; x < c.rect.right; ++x)
        for (int p = c.lo; p <= c.hi; ++p)
          ASSERT_EQ(valueAt(x, y, p, bits),
                    served(r->inData, r->inRowBytes, x - c.rect.left, y - c.rect.top, n, p - c.lo, bits))
              << "x " << x << " y " << y << " plane " << p;
  }
}

// What the filter writes into an out rectangle lands on those samples alone,
// every other sample of the document as it was.
TEST_P(RectBounds, OutRectanglesKeepWhatIsWrittenThereAndNowhereElse) {
  const Form form = GetParam();
  const int bits = bitsOf(form);
  for (const RectRow& c : kRects) {
    SCOPED_TRACE(c.what);
    HostDocument d;
    makeDocument(d, form);
    FilterRecord* r = d.record();
    // Only the out request is set by this test. The first advanceState hands out the buffer, and
    // the second, further down, is the point by which the host must have stored what was written.
    r->outRect = c.rect;
    r->outLoPlane = static_cast<std::int16_t>(c.lo);
    r->outHiPlane = static_cast<std::int16_t>(c.hi);
    if (!c.served) {
      EXPECT_EQ(paramErr, r->advanceState());
      EXPECT_EQ(r->outData, nullptr);
      continue;
    }
    ASSERT_EQ(noErr, r->advanceState());
    ASSERT_NE(r->outData, nullptr);
    const int n = c.hi - c.lo + 1;
    // The out rectangle shows the document's samples first; the filter then
    // writes 7 + its position into each.
    for (int y = 0; y < c.rect.bottom - c.rect.top; ++y)
      for (int x = 0; x < c.rect.right - c.rect.left; ++x)
        for (int p = 0; p < n; ++p) {
          // Has to come before the write below: the buffer must start with the document's samples,
          // so that a filter which changes only some of them leaves the others intact.
          ASSERT_EQ(valueAt(x + c.rect.left, y + c.rect.top, p + c.lo, bits),
                    served(r->outData, r->outRowBytes, x, y, n, p, bits));
          unsigned char* row = static_cast<unsigned char*>(r->outData) + static_cast<size_t>(y) * r->outRowBytes;
          // The factors 16 and 4 exceed the 5 columns and 3 planes, so each position gets a
          // different value. The largest is 7 + (2 * 16 + 4) * 4 + 2 = 153, which still fits a
          // byte.
          const std::uint16_t v = static_cast<std::uint16_t>(7 + (y * 16 + x) * 4 + p);
          if (bits == 8) row[x * n + p] = static_cast<unsigned char>(v);
          else std::memcpy(row + (x * n + p) * 2, &v, 2);
        }
    // An empty rectangle asks for no new buffer. The written samples are compared only after this
    // call, because the filter returns the buffer by asking for the next one.
    r->outRect = Rect{};
    ASSERT_EQ(noErr, r->advanceState());
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int p = 0; p < kPlanes; ++p) {
          // Checks the entire document, not just the rectangle: a wrong row step or plane offset
          // would show as a changed sample outside it.
          const bool inside = y >= c.rect.top && y < c.rect.bottom && x >= c.rect.left && x < c.rect.right &&
                              p >= c.lo && p <= c.hi;
          const std::uint16_t want =
              inside ? static_cast<std::uint16_t>(7 + ((y - c.rect.top) * 16 + (x - c.rect.left)) * 4 + (p - c.lo))
                     : valueAt(x, y, p, bits);
          ASSERT_EQ(want, d.sample(x, y, p)) << "x " << x << " y " << y << " plane " << p;
        }
  }
}

// The mask rectangle (no selection: everything selected) at the edges.
TEST_P(RectBounds, MaskRectanglesAreFullySelectedWithinTheImage) {
  const Form form = GetParam();
  for (const RectRow& c : kRects) {
    // A mask has no planes, so only the rows with the full range apply. A row such as "one plane
    // past the last" has a valid rectangle and would be served here, against its served flag.
    if (c.lo != 0 || c.hi != 2) continue;
    SCOPED_TRACE(c.what);
    HostDocument d;
    makeDocument(d, form);
    FilterRecord* r = d.record();
    r->maskRect = c.rect;
    if (!c.served) {
      EXPECT_EQ(paramErr, r->advanceState());
      continue;
    }
    ASSERT_EQ(noErr, r->advanceState());
    ASSERT_NE(r->maskData, nullptr);
    // The mask is one byte per pixel at either depth, with 255 for a fully selected pixel, and is
    // stepped by its own row size.
    for (int y = 0; y < c.rect.bottom - c.rect.top; ++y)
      for (int x = 0; x < c.rect.right - c.rect.left; ++x)
        ASSERT_EQ(255, static_cast<const unsigned char*>(r->maskData)[y * r->maskRowBytes + x]);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, RectBounds, ::testing::Values(Form::Bytes8, Form::Samples8, Form::Samples16));

// Channel ports: port p + 1 reads plane p and 0x100 | (p + 1) writes it; a
// rectangle and a row or column size at the bounds.
struct PortRow {
  const char* what;
  // Kept as an integer so that the write flag 0x100 can be added; it is cast to the port type at
  // each call.
  std::uintptr_t port;
  VRect rect;
  int rowShortBy;  // bytes less than the rectangle's width takes
  // A positive value is the distance between samples in bits. A negative one is added to the
  // document's depth: -8 gives 0 at 8 bits and 8 at 16 bits, too narrow for a sample in both.
  int colBits;     // 0: the document's depth
  bool served;
};

// Ports count from 1, so port 3 is plane 2 of this document, port 4 has no plane behind it, and
// port 0 is not a port. A rectangle with no rows or no columns is refused as well.
const PortRow kPorts[] = {
    {"plane 0, whole", 1, VRect{0, 0, 3, 5}, 0, 0, true},
    {"the last plane", 3, VRect{0, 0, 3, 5}, 0, 0, true},
    {"the port past the last plane", 4, VRect{0, 0, 3, 5}, 0, 0, false},
    {"port 0", 0, VRect{0, 0, 3, 5}, 0, 0, false},
    {"the bottom-right pixel", 2, VRect{2, 4, 3, 5}, 0, 0, true},
    {"the last column", 2, VRect{0, 4, 3, 5}, 0, 0, true},
    {"the last row", 2, VRect{2, 0, 3, 5}, 0, 0, true},
    {"one column past the right", 2, VRect{0, 0, 3, 6}, 0, 0, false},
    {"one row past the bottom", 2, VRect{0, 0, 4, 5}, 0, 0, false},
    {"one row above the top", 2, VRect{-1, 0, 3, 5}, 0, 0, false},
    {"one column left of the image", 2, VRect{0, -1, 3, 5}, 0, 0, false},
    {"as tall as the image is wide", 2, VRect{0, 0, 5, 3}, 0, 0, false},
    {"no columns", 2, VRect{0, 2, 3, 2}, 0, 0, false},
    {"no rows", 2, VRect{1, 0, 1, 5}, 0, 0, false},
    {"a row one byte short", 2, VRect{0, 0, 3, 5}, 1, 0, false},
    {"columns wider than a sample", 2, VRect{0, 0, 3, 5}, 0, 32, true},
    {"columns narrower than a sample", 2, VRect{0, 0, 3, 5}, 0, -8, false},
};

class PortBounds : public ::testing::TestWithParam<Form> {};

// For a served row the same buffer goes round: the plane is read into it, checked, overwritten in
// place with new values and written back through the write port. A refused row must fail in both
// directions.
TEST_P(PortBounds, ReadAndWriteThePlaneBehindThePortWithinTheChannel) {
  const Form form = GetParam();
  const int bits = bitsOf(form);
  for (const PortRow& c : kPorts) {
    SCOPED_TRACE(c.what);
    HostDocument d;
    makeDocument(d, form, HostDocument::Mode::ChannelPorts);
    FilterRecord* r = d.record();
    ASSERT_NE(r->channelPortProcs, nullptr);
    const int colBits = c.colBits > 0 ? c.colBits : bits + c.colBits;
    const int w = c.rect.right - c.rect.left, h = c.rect.bottom - c.rect.top;
    // Just enough for one row of samples, less the shortage the row asks for. The whole width at
    // 16 bits takes 5 * 16 / 8 = 10 bytes, and the row that is one byte short offers 9.
    const int rowBytes = std::max(0, w) * colBits / 8 - c.rowShortBy;
    // The size never falls to 0, even for an empty rectangle, and 64 bytes are spare. The filling
    // shows samples the host did not deliver: 0xEE is 238, and two such bytes are 61166, both
    // above the largest values of valueAt, 45 and 14500.
    std::vector<unsigned char> buf(static_cast<size_t>(std::max(1, rowBytes * std::max(1, h)) + 64), 0xEE);
    // The row and column steps are given in bits here, hence the factor 8, while advanceState
    // reports its row step in bytes.
    PixelMemoryDesc m{buf.data(), rowBytes * 8, colBits, 0, bits};
    VRect wrote{};
    const OSErr read = r->channelPortProcs->readPixelsProc(reinterpret_cast<PIChannelPort>(c.port), nullptr,
                                                           &c.rect, &m, &wrote);
    if (!c.served) {
      EXPECT_EQ(paramErr, read);
      const OSErr write = r->channelPortProcs->writeBasePixelsProc(
          reinterpret_cast<PIChannelPort>(c.port | 0x100), &c.rect, &m);
      EXPECT_EQ(paramErr, write);
      // The buffer was filled with 0xEE, so a write that went through in spite of its paramErr
      // would show up in these samples.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          for (int p = 0; p < kPlanes; ++p) ASSERT_EQ(valueAt(x, y, p, bits), d.sample(x, y, p));
      continue;
    }
    ASSERT_EQ(noErr, read);
    // The host reports the rectangle it really delivered. It must be the one asked for, neither
    // clipped nor moved.
    EXPECT_EQ(wrote.top, c.rect.top);
    EXPECT_EQ(wrote.left, c.rect.left);
    EXPECT_EQ(wrote.bottom, c.rect.bottom);
    EXPECT_EQ(wrote.right, c.rect.right);
    const int plane = static_cast<int>(c.port) - 1;
    // Bytes from one sample to the next, which may be more than a sample takes: with 32-bit
    // columns it is 4 at either depth.
    const int step = colBits / 8;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // With 32-bit columns and the whole width a row is 20 bytes, so x 2, y 1 lies at 20 + 2 *
        // 4 = 28.
        unsigned char* at = buf.data() + y * rowBytes + x * step;
        std::uint16_t v = 0;
        if (bits == 8) v = *at;
        else std::memcpy(&v, at, 2);
        ASSERT_EQ(valueAt(x + c.rect.left, y + c.rect.top, plane, bits), v) << "x " << x << " y " << y;
        // Eight values are set aside per row of at most 5 columns, so no two positions share one.
        // The largest is 3 + 2 * 8 + 4 = 23, which fits a byte.
        v = static_cast<std::uint16_t>(3 + y * 8 + x);
        if (bits == 8) *at = static_cast<unsigned char>(v);
        else std::memcpy(at, &v, 2);
      }
    // A read port does not write, a write port does not read.
    EXPECT_EQ(paramErr, r->channelPortProcs->writeBasePixelsProc(reinterpret_cast<PIChannelPort>(c.port), &c.rect, &m));
    // Tried before the real write on purpose: if this read delivered anything, it would put the
    // old samples back over the new ones in the buffer, and the comparison at the end would fail
    // too.
    EXPECT_EQ(paramErr, r->channelPortProcs->readPixelsProc(reinterpret_cast<PIChannelPort>(c.port | 0x100), nullptr,
                                                            &c.rect, &m, &wrote));
    ASSERT_EQ(noErr, r->channelPortProcs->writeBasePixelsProc(reinterpret_cast<PIChannelPort>(c.port | 0x100),
                                                              &c.rect, &m));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int p = 0; p < kPlanes; ++p) {
          // The plane belongs to the condition: a write through one port must leave the other two
          // planes as they were.
          const bool inside = p == plane && y >= c.rect.top && y < c.rect.bottom && x >= c.rect.left &&
                              x < c.rect.right;
          const std::uint16_t want = inside ? static_cast<std::uint16_t>(3 + (y - c.rect.top) * 8 + (x - c.rect.left))
                                            : valueAt(x, y, p, bits);
          ASSERT_EQ(want, d.sample(x, y, p)) << "x " << x << " y " << y << " plane " << p;
        }
  }
}

// Each channel's and the document's bounds are the image's, bottom its
// height and right its width.
TEST_P(PortBounds, ChannelAndDocumentBoundsAreTheImages) {
  HostDocument d;
  makeDocument(d, GetParam(), HostDocument::Mode::ChannelPorts);
  const FilterRecord* r = d.record();
  ASSERT_NE(r->documentInfo, nullptr);
  const VRect& b = r->documentInfo->bounds;
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.bottom, kH);
  EXPECT_EQ(b.right, kW);
  int channels = 0;
  // Follows the linked list of channels to its null end. The count afterwards shows that no plane
  // is missing and that the list does not go on past the last one.
  for (const ReadChannelDesc* c = r->documentInfo->targetCompositeChannels; c; c = c->next, ++channels) {
    EXPECT_EQ(c->bounds.bottom, kH);
    EXPECT_EQ(c->bounds.right, kW);
    EXPECT_EQ(c->depth, bitsOf(GetParam()));
  }
  EXPECT_EQ(channels, kPlanes);
  // The record states the size in several places; v is the vertical extent and h the horizontal
  // one. With 3 against 5 a swap in any of them is noticed.
  EXPECT_EQ(r->imageSize.v, kH);
  EXPECT_EQ(r->imageSize.h, kW);
  EXPECT_EQ(r->filterRect.bottom, kH);
  EXPECT_EQ(r->filterRect.right, kW);
  EXPECT_EQ(r->planes, kPlanes);
}

INSTANTIATE_TEST_SUITE_P(Forms, PortBounds, ::testing::Values(Form::Bytes8, Form::Samples8, Form::Samples16));

// Colour services: the record's size at its bound, a conversion within one
// space leaves all four components as they are, the foreground colour.
TEST(HostColorServices, AnswerWithinTheirBoundsOnly) {
  HostDocument d;
  makeDocument(d, Form::Bytes8);
  FilterRecord* r = d.record();
  ASSERT_NE(r->colorServices, nullptr);
  // A null record must be answered with an error, not read.
  EXPECT_EQ(paramErr, r->colorServices(nullptr));
  struct Row {
    const char* what;
    // Bytes taken off the size the caller states; the structure itself stays whole.
    int sizeShortBy;
    std::int16_t selector, source, result;
    // The colour asked for by the special colour request: 0 is the foreground, 1 the background.
    // Conversions do not depend on it.
    std::int32_t special;
    OSErr want;
  } rows[] = {
      {"a conversion within RGB", 0, plugIncolorServicesConvertColor, plugIncolorServicesRGBSpace,
       plugIncolorServicesRGBSpace, 0, noErr},
      {"a conversion within grey", 0, plugIncolorServicesConvertColor, plugIncolorServicesGraySpace,
       plugIncolorServicesGraySpace, 0, noErr},
      {"a record one byte short", 1, plugIncolorServicesConvertColor, plugIncolorServicesRGBSpace,
       plugIncolorServicesRGBSpace, 0, paramErr},
      {"a conversion into another space", 0, plugIncolorServicesConvertColor, plugIncolorServicesRGBSpace,
       plugIncolorServicesCMYKSpace, 0, paramErr},
      {"the foreground colour", 0, plugIncolorServicesGetSpecialColor, 0, 0, 0, noErr},
      {"the background colour", 0, plugIncolorServicesGetSpecialColor, 0, 0, 1, paramErr},
      {"the picker", 0, plugIncolorServicesChooseColor, 0, 0, 0, paramErr},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.what);
    ColorServicesInfo info{};
    // The caller states how large its record is, and the host must refuse one smaller than it
    // needs, here by a single byte.
    info.infoSize = static_cast<std::int32_t>(sizeof info) - c.sizeShortBy;
    info.selector = c.selector;
    info.sourceSpace = c.source;
    info.resultSpace = c.result;
    // Four different values, so that a swapped or cleared component is seen. The fourth has no
    // meaning in RGB or grey but must come back unchanged too.
    const std::int16_t components[4] = {12, 34, 56, 255};
    std::memcpy(info.colorComponents, components, sizeof components);
    info.selectorParameter.specialColorID = c.special;
    EXPECT_EQ(c.want, r->colorServices(&info));
    // After a refusal only the returned code is checked; the contents of the record are left open.
    if (c.want != noErr) continue;
    if (c.selector == plugIncolorServicesConvertColor) {
      EXPECT_EQ(info.resultGamutInfoValid, 1);
      EXPECT_EQ(info.resultInGamut, 1);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(info.colorComponents[i], components[i]) << "component " << i;
    } else {
      EXPECT_EQ(info.resultSpace, plugIncolorServicesRGBSpace);
      EXPECT_EQ(r->foreground.red, 0);
      // The components held 12, 34 and 56 before the call, so the zeros (black) must come from the
      // host. RGB uses three components, and the fourth is not checked.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(info.colorComponents[i], 0) << "component " << i;
    }
  }
}

// The document's size limit, 30000 pixels a side (the record's coordinates
// are 16-bit), at the bound and one beyond, for the width and the height
// alike, through each way a photo is read: the format readers (PNG, BMP),
// JPEG's header read beside the filter, and Qt's readers (PPM).
TEST(HostPhotoSize, ThirtyThousandASideIsTakenAndOneMoreRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The other side is kept at 1 or 2 pixels, which makes the images small in memory though one
  // side is at the limit.
  const struct {
    int width, height;
    bool taken;
  } sizes[] = {{30000, 1, true}, {30001, 1, false}, {1, 30000, true}, {1, 30001, false}, {29999, 2, true}};
  // QImage chooses the format to write from the file name's suffix, so the one loop produces all
  // four kinds of file.
  for (const char* suffix : {"png", "jpg", "bmp", "ppm"}) {
    for (const auto& c : sizes) {
      const QString name = dir.filePath(QStringLiteral("p%1x%2.%3").arg(c.width).arg(c.height).arg(suffix));
      SCOPED_TRACE(name.toStdString());
      QImage image(c.width, c.height, QImage::Format_RGB888);
      image.fill(QColor(200, 100, 50));
      ASSERT_TRUE(image.save(name));
      HostDocument d;
      QString error;
      // A photo counts as taken only when both steps succeed. The refusal may come from load or,
      // later, from awaitPixels, which is called only if load succeeded; both report through the
      // same error text.
      const bool loaded = d.load(name, &error) && d.awaitPixels(&error);
      EXPECT_EQ(c.taken, loaded) << error.toStdString();
      if (c.taken) {
        EXPECT_EQ(d.width(), c.width);
        EXPECT_EQ(d.height(), c.height);
        // The corner farthest from the origin shows that the photo was read to its end, and the
        // differing red and blue values show that the planes are in order. The tolerance of 3 is
        // for JPEG, which does not keep samples exactly.
        EXPECT_NEAR(d.sample(c.width - 1, c.height - 1, 0), 200, 3);
        EXPECT_NEAR(d.sample(c.width - 1, c.height - 1, 2), 50, 3);
      } else {
        // The readers word their refusal differently, so either phrase will do.
        EXPECT_TRUE(error.contains("too large") || error.contains("size")) << error.toStdString();
      }
    }
  }
}

// A recorded action's text form: a long at both ends of 32 bits and one
// beyond either, a bool at 0 and 1 and one beyond, a code of four
// characters or 0x and eight hex digits, one more or less.
TEST(HostDescriptorText, LongsBoolsAndCodesAtTheirBounds) {
  const struct {
    const char* line;
    bool ok;
    // The four characters as one number, the first in the highest byte: k, O, R, g are 6B, 4F, 52,
    // 67. The hex form writes the same number directly.
    std::uint32_t key;
    // The value's bytes as they are stored: a long takes four, lowest byte first, so 2147483647
    // (0x7FFFFFFF) is FF FF FF 7F; a bool takes one. The strings are built with an explicit length
    // because a zero byte would otherwise end them.
    std::string value;
  } rows[] = {
      {"kORg long 2147483647", true, 0x6B4F5267, std::string("\xFF\xFF\xFF\x7F", 4)},
      {"kORg long 2147483648", false, 0, ""},
      {"kORg long -2147483648", true, 0x6B4F5267, std::string("\x00\x00\x00\x80", 4)},
      {"kORg long -2147483649", false, 0, ""},
      {"kORg long +2147483647", true, 0x6B4F5267, std::string("\xFF\xFF\xFF\x7F", 4)},
      {"kORg long 99999999999", false, 0, ""},
      {"kORg long -", false, 0, ""},
      {"kORg long 0", true, 0x6B4F5267, std::string(4, '\0')},
      {"kSap bool 0", true, 0x6B536170, std::string(1, '\0')},
      {"kSap bool 1", true, 0x6B536170, std::string(1, '\1')},
      {"kSap bool 2", false, 0, ""},
      {"kSap bool -1", false, 0, ""},
      {"0x6B4F5267 long 1", true, 0x6B4F5267, std::string("\x01\x00\x00\x00", 4)},
      {"0xFFFFFFFF long 1", true, 0xFFFFFFFF, std::string("\x01\x00\x00\x00", 4)},
      {"0x6B4F526 long 1", false, 0, ""},
      {"0x6B4F52670 long 1", false, 0, ""},
      {"0x6B4F526G long 1", false, 0, ""},
      {"kOR long 1", false, 0, ""},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.line);
    std::vector<CorvantaHost::DescriptorEntry> entries;
    std::string error;
    ASSERT_EQ(c.ok, CorvantaHost::parseDescriptorText(std::string(c.line) + "\n", &entries, &error)) << error;
    if (!c.ok) {
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the number of the faulty line, not merely contain it.
      EXPECT_EQ(error.rfind("line 1", 0), 0u) << error;
      continue;
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, c.key);
    EXPECT_EQ(entries[0].value, c.value);
  }
}

// Handles and resources at their bounds: a size of 0 and the largest, one
// beyond; resource indices count from 1 to the count, each its own.
TEST(HostHandles, SizesAndResourceIndicesAtTheirBounds) {
  HostDocument d;
  makeDocument(d, Form::Bytes8);
  FilterRecord* r = d.record();
  const HandleProcs* h = r->handleProcs;
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->newProc(-1), nullptr);
  // A size of 0 gives a real handle with size 0; null is kept for refused sizes such as -1 above.
  Handle empty = h->newProc(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(h->getSizeProc(empty), 0);
  EXPECT_NE(h->lockProc(empty, 0), nullptr) << "an empty handle still has an address";
  h->unlockProc(empty);
  // This is 268435456 bytes. The same limit is tested for new handles, for resized handles and for
  // buffers.
  constexpr std::int32_t kLargest = 256 << 20;
  EXPECT_EQ(h->newProc(kLargest + 1), nullptr);
  // A refused resize must leave the handle usable: the calls below go on with the same one.
  EXPECT_EQ(paramErr, h->setSizeProc(empty, kLargest + 1));
  EXPECT_EQ(paramErr, h->setSizeProc(empty, -1));
  EXPECT_EQ(noErr, h->setSizeProc(empty, 1));
  EXPECT_EQ(h->getSizeProc(empty), 1);
  EXPECT_EQ(noErr, h->setSizeProc(empty, 0));
  // A locked handle keeps its size until its last lock is undone.
  h->lockProc(empty, 0);
  // Locks are counted. After two locks the first unlock is not enough and the resize to 8 is still
  // refused; only the second unlock lets it through.
  h->lockProc(empty, 0);
  EXPECT_EQ(paramErr, h->setSizeProc(empty, 8));
  h->unlockProc(empty);
  EXPECT_EQ(paramErr, h->setSizeProc(empty, 8));
  h->unlockProc(empty);
  EXPECT_EQ(noErr, h->setSizeProc(empty, 8));
  EXPECT_EQ(h->getSizeProc(empty), 8);
  h->disposeProc(empty);
  // The old value is passed again after the disposal, so the host must recognise that it no longer
  // stands for a handle before it reads anything through it.
  EXPECT_EQ(h->getSizeProc(empty), 0) << "a disposed handle is no longer known";

  BufferID buffer = nullptr;
  // Buffers report a size out of range as memFullErr, whereas newProc returns null and setSizeProc
  // answers paramErr.
  EXPECT_EQ(memFullErr, r->bufferProcs->allocateProc(-1, &buffer));
  EXPECT_EQ(memFullErr, r->bufferProcs->allocateProc(kLargest + 1, &buffer));
  // The largest buffer (its pages are not touched).
  ASSERT_EQ(noErr, r->bufferProcs->allocateProc(kLargest, &buffer));
  r->bufferProcs->freeProc(buffer);
  // As with handles, a size of 0 is allowed and locking still yields an address.
  ASSERT_EQ(noErr, r->bufferProcs->allocateProc(0, &buffer));
  EXPECT_NE(r->bufferProcs->lockProc(buffer, 0), nullptr);
  r->bufferProcs->freeProc(buffer);

  const ResourceProcs* res = r->resourceProcs;
  ASSERT_NE(res, nullptr);
  const ResType type = 0x50727374;
  // Makes a handle holding the text without its closing zero. The bytes can be reached only
  // through the address that the lock returns, and the unlock gives that lock back at once.
  auto handleOf = [&](const char* text) {
    Handle x = h->newProc(static_cast<std::int32_t>(std::strlen(text)));
    std::memcpy(h->lockProc(x, 0), text, std::strlen(text));
    h->unlockProc(x);
    return x;
  };
  // Reads a handle back as a string, using the handle's size as the length since no zero ends the
  // text. Null becomes "(none)", so found and missing resources are compared in the same way.
  auto text = [&](Handle x) {
    if (!x) return std::string("(none)");
    const std::string t(h->lockProc(x, 0), static_cast<size_t>(h->getSizeProc(x)));
    h->unlockProc(x);
    return t;
  };
  // A type nobody has added to is not an error: it counts 0 and index 1 finds nothing.
  EXPECT_EQ(res->countProc(type), 0);
  EXPECT_EQ(text(res->getProc(type, 1)), "(none)");
  ASSERT_EQ(noErr, res->addProc(type, handleOf("first")));
  ASSERT_EQ(noErr, res->addProc(type, handleOf("second")));
  // The neighbouring type gets a resource of its own, so the counts and deletions below would show
  // it if the types were mixed up.
  ASSERT_EQ(noErr, res->addProc(type + 1, handleOf("other type")));
  EXPECT_EQ(res->countProc(type), 2);
  EXPECT_EQ(text(res->getProc(type, 0)), "(none)");
  EXPECT_EQ(text(res->getProc(type, 1)), "first");
  EXPECT_EQ(text(res->getProc(type, 2)), "second");
  EXPECT_EQ(text(res->getProc(type, 3)), "(none)");
  EXPECT_EQ(text(res->getProc(type, -1)), "(none)");
  // The two indices just outside 1..2 must delete nothing; the count afterwards proves it.
  res->deleteProc(type, 3);
  res->deleteProc(type, 0);
  EXPECT_EQ(res->countProc(type), 2);
  // The last one goes first, so that "first" can be seen to keep its index 1.
  res->deleteProc(type, 2);
  EXPECT_EQ(res->countProc(type), 1);
  EXPECT_EQ(text(res->getProc(type, 1)), "first");
  res->deleteProc(type, 1);
  EXPECT_EQ(res->countProc(type), 0);
  // Emptying one type must not touch the resource of the other.
  EXPECT_EQ(res->countProc(type + 1), 1);
  EXPECT_EQ(text(res->getProc(type + 1, 1)), "other type");
}

// The progress percent is rounded down: 99.5 % is 99 %, 100 % only when
// done; each ten percent reached is a line of its own, the step before it not.
TEST(HostProgressBounds, PercentRoundedDownAndStepsAtTheirBounds) {
  // On a terminal the line is rewritten after a carriage return and finish ends it with a newline;
  // otherwise each step is a complete line. A percent that has not changed is not printed again,
  // and 201 of 200 counts as 100. Without a terminal 99 of 1000 is 9.9 %, still in the first step,
  // so nothing is printed until 100 of 1000 gives 10 %.
  const struct {
    bool terminal;
    std::vector<std::pair<int, int>> reports;
    const char* printed;
  } rows[] = {
      {true, {{199, 200}}, "\rpainting  99%\n"},
      {true, {{199, 200}, {200, 200}}, "\rpainting  99%\rpainting 100%\n"},
      {true, {{200, 200}, {201, 200}}, "\rpainting 100%\n"},
      {false, {{0, 1000}, {99, 1000}, {100, 1000}, {199, 1000}, {200, 1000}}, "painting 0%\npainting 10%\npainting 20%\n"},
      {false, {{0, 200}, {199, 200}}, "painting 0%\npainting 99%\n"},
      {false, {{0, 200}, {199, 200}, {200, 200}}, "painting 0%\npainting 99%\npainting 100%\n"},
      {false, {{0, 7}, {1, 7}}, "painting 0%\npainting 14%\n"},
  };
  for (const auto& c : rows) {
    char* text = nullptr;
    size_t size = 0;
    // Collects the output in memory that the C library allocates and enlarges as needed. The
    // pointer and size are dependable only after a flush or close, which is why they are read
    // after fclose.
    std::FILE* f = open_memstream(&text, &size);
    ASSERT_NE(f, nullptr);
    {
      // The inner block ends the printer's life before the stream it writes to is closed.
      CorvantaHost::ProgressPrinter p(f, c.terminal);
      for (const auto& r : c.reports) p.report(r.first, r.second);
      p.finish();
    }
    std::fclose(f);
    EXPECT_EQ(std::string(text, size), c.printed) << "terminal " << c.terminal << ", rows " << c.reports.size();
    // The buffer of open_memstream belongs to the caller and outlives the stream, so each round
    // has to free its own.
    std::free(text);
  }
}

}  // namespace
