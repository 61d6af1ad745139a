// corvanta-host's headline options as descriptor records, its reading and
// writing options, and its progress line.
#include "host/HostFile.h"
#include "host/HostOptions.h"
#include "host/HostProgress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace CorvantaHost;

namespace {

std::uint32_t code(const char* c) {
  return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
         (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

std::int32_t longValue(const DescriptorEntry& e) {
  std::int32_t v = 0;
  EXPECT_EQ(e.value.size(), sizeof v);
  std::memcpy(&v, e.value.data(), std::min(e.value.size(), sizeof v));
  return v;
}

struct Accepted {
  const char* option;
  const char* value;
  const char* key;
  std::int32_t number;  // long records
  const char* text;     // TEXT records (nullptr for long)
};

}  // namespace

class HeadlineAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(HeadlineAccepted, BecomesOneRecordInTheOptionsUnits) {
  const Accepted& c = GetParam();
  HeadlineOptions h;
  std::string why;
  ASSERT_TRUE(h.add(c.option, c.value, &why)) << why;
  const auto records = h.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].key, code(c.key));
  if (c.text) {
    EXPECT_EQ(records[0].type, code("TEXT"));
    EXPECT_EQ(records[0].value, c.text);
  } else {
    EXPECT_EQ(records[0].type, code("long"));
    EXPECT_EQ(longValue(records[0]), c.number);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlineAccepted,
    ::testing::Values(Accepted{"--stroke-length", "1", "kOLn", 1, nullptr},
                      Accepted{"--stroke-length", "100", "kOLn", 100, nullptr},
                      Accepted{"--stroke-length", "+40", "kOLn", 40, nullptr},
                      Accepted{"--stroke-width", "1", "kOTh", 1, nullptr},
                      Accepted{"--stroke-width", "20", "kOTh", 20, nullptr},
                      Accepted{"--canvas-strength", "0", "kFdf", 0, nullptr},
                      Accepted{"--canvas-strength", "100", "kFdf", 100, nullptr},
                      Accepted{"--signature-size", "4", "kSpS", 4, nullptr},
                      Accepted{"--signature-size", "200", "kSpS", 200, nullptr},
                      Accepted{"--signature-color", "#FFa000", "kSTC", 0, "RGB(255/160/0)"},
                      Accepted{"--signature-color", "0/0/0", "kSTC", 0, "RGB(0/0/0)"},
                      Accepted{"--signature-color", "RGB(12/255/7)", "kSTC", 0, "RGB(12/255/7)"},
                      Accepted{"--signature-color", "rgb(1/2/3)", "kSTC", 0, "RGB(1/2/3)"}));

struct Refused {
  const char* option;
  const char* value;
  const char* message;  // a part the message must hold
};

class HeadlineRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(HeadlineRefused, NamesTheRangeOrForm) {
  const Refused& c = GetParam();
  HeadlineOptions h;
  std::string why;
  EXPECT_FALSE(h.add(c.option, c.value, &why));
  EXPECT_NE(why.find(c.option), std::string::npos) << why;
  EXPECT_NE(why.find(c.message), std::string::npos) << why;
  EXPECT_TRUE(h.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlineRefused,
    ::testing::Values(Refused{"--stroke-length", "0", "1..100"}, Refused{"--stroke-length", "101", "1..100"},
                      Refused{"--stroke-length", "-5", "1..100"}, Refused{"--stroke-length", "25.5", "1..100"},
                      Refused{"--stroke-length", "", "1..100"}, Refused{"--stroke-length", "4294967321", "1..100"},
                      Refused{"--stroke-width", "21", "1..20"}, Refused{"--stroke-width", "x", "1..20"},
                      Refused{"--canvas-strength", "-1", "0..100"}, Refused{"--canvas-strength", "150", "0..100"},
                      Refused{"--signature-size", "3", "4..200"}, Refused{"--signature-size", "201", "4..200"},
                      Refused{"--signature-color", "#12345", "#RRGGBB"},
                      Refused{"--signature-color", "#GG0000", "#RRGGBB"},
                      Refused{"--signature-color", "256/0/0", "0..255"},
                      Refused{"--signature-color", "1/2", "R/G/B"}, Refused{"--signature-color", "1/2/3/4", "R/G/B"},
                      Refused{"--signature-color", "RGB(1/2/3", "RGB(R/G/B)"},
                      Refused{"--signature-color", "red", "#RRGGBB"}));

TEST(HeadlineOptions, KnowsItsOptionsOnly) {
  for (const char* name : {"--stroke-length", "--stroke-width", "--canvas-strength", "--signature-size",
                           "--signature-color"})
    EXPECT_TRUE(HeadlineOptions::isHeadline(name)) << name;
  for (const char* name : {"--stroke", "stroke-length", "--preset", "--jpeg-quality", ""})
    EXPECT_FALSE(HeadlineOptions::isHeadline(name)) << name;
  const std::string usage = HeadlineOptions::usage();
  for (const char* part : {"--stroke-length N", "1..100", "--stroke-width N", "1..20", "--canvas-strength N", "0..100",
                           "--signature-size N", "4..200", "--signature-color C"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(HeadlineOptions, RepeatedOptionReplacesAndRecordsKeepAFixedOrder) {
  HeadlineOptions h;
  std::string why;
  ASSERT_TRUE(h.add("--signature-size", "30", &why));
  ASSERT_TRUE(h.add("--stroke-length", "10", &why));
  ASSERT_TRUE(h.add("--stroke-length", "60", &why));
  ASSERT_FALSE(h.add("--stroke-length", "900", &why));  // a refused value changes nothing
  const auto records = h.records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].key, code("kOLn"));
  EXPECT_EQ(longValue(records[0]), 60);
  EXPECT_EQ(records[1].key, code("kSpS"));
  EXPECT_EQ(longValue(records[1]), 30);
}

// The records follow the action's own, so that the filter, which reads the
// records in order, takes them over the action's values.
TEST(HeadlineOptions, AppliedAfterTheActionsRecords) {
  std::vector<DescriptorEntry> preset;
  std::string why;
  ASSERT_TRUE(parseDescriptorText("kOLn long 25\nkFap bool 1\nkSTB TEXT Anna\n", &preset, &why)) << why;
  std::string action = serializeDescriptor(preset);

  HeadlineOptions h;
  ASSERT_TRUE(h.add("--stroke-length", "70", &why));
  ASSERT_TRUE(h.add("--signature-color", "#000080", &why));
  ASSERT_TRUE(h.applyTo(&action));
  std::vector<DescriptorEntry> out;
  ASSERT_TRUE(parseDescriptor(action, &out));
  ASSERT_EQ(out.size(), 5u);
  for (size_t i = 0; i < preset.size(); ++i) {
    EXPECT_EQ(out[i].key, preset[i].key);
    EXPECT_EQ(out[i].value, preset[i].value);
  }
  EXPECT_EQ(out[3].key, code("kOLn"));
  EXPECT_EQ(longValue(out[3]), 70);
  EXPECT_EQ(out[4].key, code("kSTC"));
  EXPECT_EQ(out[4].value, "RGB(0/0/128)");

  // No action: the records alone.
  std::string alone;
  ASSERT_TRUE(h.applyTo(&alone));
  ASSERT_TRUE(parseDescriptor(alone, &out));
  EXPECT_EQ(out.size(), 2u);

  // A damaged action is refused and left as it was.
  std::string damaged = action.substr(0, action.size() - 3);
  const std::string before = damaged;
  EXPECT_FALSE(h.applyTo(&damaged));
  EXPECT_EQ(damaged, before);
}

namespace {

// What a printer writes for a series of reports.
std::string printed(bool terminal, const std::vector<std::pair<int, int>>& reports) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* f = ::open_memstream(&buffer, &size);
  {
    ProgressPrinter p(f, terminal);
    for (const auto& r : reports) p.report(r.first, r.second);
    p.finish();
  }
  std::fclose(f);
  std::string out(buffer, size);
  std::free(buffer);
  return out;
}

}  // namespace

// The writing options: their defaults, each value within its range taken,
// everything else refused with the option's range, and other arguments left
// to the caller.
struct FileCase {
  std::vector<const char*> args;
  FileOptionParse result;
  int pngLevel, jpegQuality;  // after the parse
  int next;                   // index after the parse
};

class FileOptionsParse : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileOptionsParse, TakesRefusesOrLeaves) {
  const FileCase& c = GetParam();
  QStringList args;
  for (const char* a : c.args) args << QString::fromUtf8(a);
  FileOptions options;
  int i = 0;
  QString error;
  EXPECT_EQ(c.result, fileOption(args, &i, &options, &error));
  EXPECT_EQ(c.pngLevel, options.pngLevel);
  EXPECT_EQ(c.jpegQuality, options.jpegQuality);
  EXPECT_EQ(c.next, i);
  if (c.result == FileOptionParse::Refused) {
    EXPECT_TRUE(error.contains(args[0])) << error.toStdString();
    EXPECT_TRUE(error.contains(args[0] == "--png-level" ? "0 to 9" : "0 to 100")) << error.toStdString();
  }
}

const int kPng = FileOptions::kDefaultPngLevel, kJpeg = FileOptions::kDefaultJpegQuality;
INSTANTIATE_TEST_SUITE_P(
    Cases, FileOptionsParse,
    ::testing::Values(
        FileCase{{"--png-level", "0"}, FileOptionParse::Taken, 0, kJpeg, 1},
        FileCase{{"--png-level", "9"}, FileOptionParse::Taken, 9, kJpeg, 1},
        FileCase{{"--png-level", "4", "x"}, FileOptionParse::Taken, 4, kJpeg, 1},
        FileCase{{"--png-level", "10"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--png-level", "-1"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--png-level", "+3"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--png-level", " 3"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--png-level", "fast"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--png-level", ""}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--png-level"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--jpeg-quality", "100"}, FileOptionParse::Taken, kPng, 100, 1},
        FileCase{{"--jpeg-quality", "0"}, FileOptionParse::Taken, kPng, 0, 1},
        FileCase{{"--jpeg-quality", "101"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--jpeg-quality", "0x10"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--jpeg-quality"}, FileOptionParse::Refused, kPng, kJpeg, 0},
        FileCase{{"--to-srgb"}, FileOptionParse::Taken, kPng, kJpeg, 0},
        FileCase{{"--quiet"}, FileOptionParse::NotFile, kPng, kJpeg, 0},
        FileCase{{"out.png"}, FileOptionParse::NotFile, kPng, kJpeg, 0}));

TEST(FileOptions, DefaultsAreAFastPngLevelAndQuality90) {
  const FileOptions options;
  EXPECT_EQ(1, options.pngLevel);
  EXPECT_EQ(90, options.jpegQuality);
  EXPECT_FALSE(options.toSrgb);
  EXPECT_FALSE(options.acceptPartial);
  const std::string usage = fileOptionsUsage();
  for (const char* name : {"--png-level N", "--jpeg-quality N", "--to-srgb", "--accept-partial", "default 1"})
    EXPECT_NE(std::string::npos, usage.find(name)) << name;
}

TEST(HostProgress, PlainLinesAtEachTenPercentWhenNotATerminal) {
  EXPECT_EQ(printed(false, {{0, 10000}, {50, 10000}, {999, 10000}, {1000, 10000}, {1500, 10000}, {4321, 10000},
                            {10000, 10000}}),
            "painting 0%\npainting 10%\npainting 43%\npainting 100%\n");
  // A second run of the filter starts again from its first report.
  EXPECT_EQ(printed(false, {{10000, 10000}, {0, 10000}, {2500, 10000}}),
            "painting 100%\npainting 0%\npainting 25%\n");
}

TEST(HostProgress, OneRewrittenLineOnATerminal) {
  EXPECT_EQ(printed(true, {{0, 200}, {1, 200}, {2, 200}, {200, 200}}),
            "\rpainting   0%\rpainting   1%\rpainting 100%\n");
  EXPECT_EQ(printed(true, {}), "");
}

TEST(HostProgress, NonsenseReportsAreIgnored) {
  EXPECT_EQ(printed(false, {{5, 0}, {5, -3}, {-1, 10}, {11, 10}}), "");
  // Large counts do not overflow the percent.
  EXPECT_EQ(printed(false, {{2000000000, 2000000000}}), "painting 100%\n");
}
