// The request server's rectangle checks at their bounds: a child asks for
// (or writes) one rectangle of a 20 x 10 RGB image, and the plug-in serves
// it exactly when it lies inside the image and the planes, through both the
// host's advanceState and its channel ports.
#include "RPC/RpcBroker.h"
#include "RPC/RpcLog.h"
#include "host/HostDocument.h"
#include "plugin/Entry.h"
#include "plugin/ThunkMachine.h"
#include "plugin/ThunkState.h"
#include "RPC/tests/FreshIpcNamespace.h"
#include "plugin/tests/ProcessRuntimeFolder.h"
#include "RPC/tests/TempTemplate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace Nuvel;

constexpr int kW = 20, kH = 10, kPlanes = 3;
constexpr std::uint32_t k8BIM = 0x3842494D;

// Yields 0 to 250, so a value fits one byte. Since 251 is prime and a row holds 60 samples, one
// column and plane never repeats its value in the ten rows, and a read from the wrong row shows.
// The far corner (19, 9, plane 2) is sample 599 and gives 97.
std::uint16_t inputSample(int x, int y, int p) {
  return static_cast<std::uint16_t>(((y * kW + x) * kPlanes + p) % 251);
}

// Right and bottom are exclusive, lo and hi are inclusive planes, and bottom comes before right.
// "inner" (3, 2, 7, 11) is therefore 8 columns by 5 rows. In the cases, which is 0 for the input,
// 1 for the output and 2 for the mask; shown is null exactly where the request is served.
struct RectCase {
  const char* name;
  bool set;  // S2M_SetRectData, else S2M_GetRectData
  int left, top, bottom, right, lo, hi, which;
  bool served;
  const char* shown;  // the refusal the user is shown
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// bytes of the struct.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// Inside: the whole image, a strip at each edge, one pixel at the far corner,
// one plane, two planes that are not the first. Outside by one: each side,
// an empty or reversed extent, a plane past the last, planes reversed.
const RectCase kCases[] = {
    {"whole", false, 0, 0, kH, kW, 0, kPlanes - 1, 0, true, nullptr},
    {"inner", false, 3, 2, 7, 11, 0, kPlanes - 1, 0, true, nullptr},
    {"left column", false, 0, 1, 9, 1, 0, kPlanes - 1, 0, true, nullptr},
    {"right column", false, kW - 1, 1, 9, kW, 0, kPlanes - 1, 0, true, nullptr},
    {"top row", false, 2, 0, 1, 18, 0, kPlanes - 1, 0, true, nullptr},
    {"bottom row", false, 2, kH - 1, kH, 18, 0, kPlanes - 1, 0, true, nullptr},
    {"far corner pixel", false, kW - 1, kH - 1, kH, kW, 0, kPlanes - 1, 0, true, nullptr},
    {"last plane only", false, 3, 2, 7, 11, kPlanes - 1, kPlanes - 1, 0, true, nullptr},
    {"planes 1 to 2", false, 3, 2, 7, 11, 1, 2, 0, true, nullptr},
    {"first plane only", false, 3, 2, 7, 11, 0, 0, 0, true, nullptr},
    {"output rows", false, 3, 2, 7, 11, 0, kPlanes - 1, 1, true, nullptr},
    {"one past the right", false, 0, 0, kH, kW + 1, 0, kPlanes - 1, 0, false, "S2M_GetRectData refused"},
    {"one past the bottom", false, 0, 0, kH + 1, kW, 0, kPlanes - 1, 0, false, "S2M_GetRectData refused"},
    {"one before the left", false, -1, 0, kH, kW, 0, kPlanes - 1, 0, false, "S2M_GetRectData refused"},
    {"one above the top", false, 0, -1, kH, kW, 0, kPlanes - 1, 0, false, "S2M_GetRectData refused"},
    {"no columns", false, 5, 2, 7, 5, 0, kPlanes - 1, 0, false, "S2M_GetRectData refused"},
    {"no rows", false, 3, 4, 4, 11, 0, kPlanes - 1, 0, false, "S2M_GetRectData refused"},
    {"right before left", false, 6, 2, 7, 5, 0, kPlanes - 1, 0, false, "Bad rectangle request"},
    {"bottom above top", false, 3, 5, 4, 11, 0, kPlanes - 1, 0, false, "Bad rectangle request"},
    {"one plane too many", false, 3, 2, 7, 11, 0, kPlanes, 0, false, "S2M_GetRectData refused"},
    {"planes reversed", false, 3, 2, 7, 11, 2, 1, 0, false, "S2M_GetRectData refused"},
    {"set inner", true, 3, 2, 7, 11, 0, kPlanes - 1, 1, true, nullptr},
    {"set whole", true, 0, 0, kH, kW, 0, kPlanes - 1, 1, true, nullptr},
    {"set planes 1 to 2", true, 3, 2, 7, 11, 1, 2, 1, true, nullptr},
    {"set one past the right", true, 0, 0, kH, kW + 1, 0, kPlanes - 1, 1, false, "S2M_SetRectData refused"},
    {"set one past the bottom", true, 0, 0, kH + 1, kW, 0, kPlanes - 1, 1, false, "S2M_SetRectData refused"},
    {"set one before the left", true, -1, 0, kH, kW, 0, kPlanes - 1, 1, false, "S2M_SetRectData refused"},
    {"set one plane too many", true, 3, 2, 7, 11, 0, kPlanes, 1, false, "S2M_SetRectData refused"},
    {"set of the input", true, 3, 2, 7, 11, 0, kPlanes - 1, 0, false, "S2M_SetRectData: unexpected rect # 0"},
    {"set of the mask", true, 3, 2, 7, 11, 0, 0, 2, false, "S2M_SetRectData: unexpected rect # 2"},
};

// Both the handler and the test body take this lock, so it does not matter on which thread the
// handler is called.
std::mutex g_shownLock;
std::string g_shown;
void keepShown(const char* text) {
  std::lock_guard<std::mutex> lock(g_shownLock);
  // Appended, not replaced: a case that shows several texts keeps them all, and the test searches
  // the whole for the refusal.
  g_shown += text;
}

class RectBounds : public ::testing::TestWithParam<std::tuple<RectCase, bool>> {
protected:
  void SetUp() override {
    // A static initialiser, so the namespace is entered once, ahead of the first case, and later
    // cases stay in it.
    static const bool fresh = [] {
      std::string why;
      return CorvantaTest::enterFreshIpcNamespace(&why);
    }();
    (void)fresh;
    // One folder for the process: the plug-in makes its channel's path
    // once per load, in the runtime folder it finds first.
    struct Folder {
      std::string path;
      Folder() {
        std::string tmpl = CorvantaTest::tempTemplate("plugin-rect");
        // mkdtemp writes the final name into the buffer it is given, hence the writable string. On
        // failure path stays empty and the assertion below stops the case.
        if (const char* made = ::mkdtemp(&tmpl[0])) path = made;
      }
      ~Folder() {
        if (!path.empty()) std::system(("rm -rf " + path).c_str());
      }
    };
    static const Folder folder;
    ASSERT_FALSE(folder.path.empty());
    dir_ = folder.path;
    // Rows left by an earlier case would pass for this one's, and a refused case expects no rows
    // at all.
    std::remove((dir_ + "/rows").c_str());
    ::setenv("XDG_DATA_HOME", PluginTestRuntime::processDataFolder().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", PluginTestRuntime::processRuntimeFolder().c_str(), 1);
    ::setenv("CORVANTA_CHILD_EXECUTABLE", CORVANTA_BIN_DIR "/corvanta-test-child", 1);
    ::setenv("CORVANTA_TEST_CHILD", "rect", 1);
    ::setenv("CORVANTA_TEST_CHILD_OUT", (dir_ + "/rows").c_str(), 1);
    Thunk::resetForTests();
    {
      std::lock_guard<std::mutex> lock(g_shownLock);
      g_shown.clear();
    }
    RPC::setShowStringHandler(keepShown);
  }
  // Takes back what differs from case to case. The two XDG folders and the child's executable stay
  // set, since their values are the same for every case.
  void TearDown() override {
    RPC::setShowStringHandler(nullptr);
    ::unsetenv("CORVANTA_TEST_CHILD");
    ::unsetenv("CORVANTA_TEST_CHILD_RECT");
    ::unsetenv("CORVANTA_TEST_CHILD_OUT");
    std::remove((dir_ + "/rows").c_str());
  }
  std::string dir_;
};

}  // namespace

// Runs the filter's start selector once with a child that makes the one request, then judges the
// result code, the texts shown, and either the rows the child saved or the document's samples.
TEST_P(RectBounds, ServedExactlyInsideTheImageAndPlanes) {
  const RectCase c = std::get<0>(GetParam());
  const bool ports = std::get<1>(GetParam());
  // The child reads its request from this text: the command's number, then left, top, bottom,
  // right, lo, hi and which. For "inner" the part after the number is 3,2,7,11,0,2,0.
  const std::string spec = std::to_string(c.set ? RPC::S2M_SetRectData : RPC::S2M_GetRectData) + "," +
                           std::to_string(c.left) + "," + std::to_string(c.top) + "," +
                           std::to_string(c.bottom) + "," + std::to_string(c.right) + "," +
                           std::to_string(c.lo) + "," + std::to_string(c.hi) + "," + std::to_string(c.which);
  ::setenv("CORVANTA_TEST_CHILD_RECT", spec.c_str(), 1);

  CorvantaHost::HostDocument doc;
  std::vector<std::uint16_t> px(kW * kH * kPlanes);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int p = 0; p < kPlanes; ++p) px[(y * kW + x) * kPlanes + p] = inputSample(x, y, p);
  doc.setImage(kW, kH, kPlanes, 8, plugInModeRGBColor, px);
  doc.prepareRecord(ports ? CorvantaHost::HostDocument::Mode::ChannelPorts
                          : CorvantaHost::HostDocument::Mode::Advance);
  doc.record()->hostSig = k8BIM;
  std::intptr_t data = 0;
  std::int16_t result = 0;
  Thunk::do_entrypoint(filterSelectorStart, doc.record(), &data, &result);
  // Makes sure that the case went the way its name says; otherwise both halves of the suite could
  // pass through the same path.
  EXPECT_EQ(ports ? 2 : 1, Thunk::channelMode);
  // The rows file is read only after the child has ended, when it can no longer be half written.
  Thunk::waitForChildEnd();

  // A file that was never made reads as an empty string, which is what the refused cases look for.
  std::ifstream in(dir_ + "/rows", std::ios::binary);
  const std::string rows((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string shown;
  {
    std::lock_guard<std::mutex> lock(g_shownLock);
    shown = g_shown;
  }
  if (!c.served) {
    EXPECT_NE(0, result);
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(std::string::npos, shown.find(c.shown)) << shown;
    return;
  }
  ASSERT_EQ(0, result) << shown;
  EXPECT_EQ("", shown);
  const int n = c.hi - c.lo + 1, w = c.right - c.left;
  // The same values are expected for which 0 and 1: an output nobody has written to yet must read
  // like the input.
  if (!c.set) {
    // One byte per sample, with no padding: "inner" gives 3 * 8 * 5 = 120. This has to be an
    // assertion that returns, because the loop below indexes rows without a check.
    ASSERT_EQ(static_cast<size_t>(n * w * (c.bottom - c.top)), rows.size());
    size_t wrong = 0;
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x)
        for (int p = 0; p < n; ++p) {
          // Counted from the rectangle's own corner. In "inner", pixel (4, 3) plane 1 is byte (1 *
          // 8 + 1) * 3 + 1 = 28 and must hold inputSample(4, 3, 1) = 193.
          const size_t i = (static_cast<size_t>(y - c.top) * w + (x - c.left)) * n + p;
          wrong += static_cast<unsigned char>(rows[i]) != inputSample(x, y, c.lo + p);
        }
    EXPECT_EQ(0u, wrong);
    return;
  }
  doc.commitOutput();
  size_t wrong = 0;
  // Goes over the whole image, not just the rectangle, so that a write spilling into a
  // neighbouring pixel or an unrequested plane fails too.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int p = 0; p < kPlanes; ++p) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom && p >= c.lo && p <= c.hi;
        // Wraps to a meaningless number outside the rectangle, where it is not used.
        const size_t i = (static_cast<size_t>(y - c.top) * w + (x - c.left)) * n + (p - c.lo);
        // The pattern expected from the child: byte i holds the low eight bits of i * 7 + 3, so 3
        // for i = 0 and 27 for i = 40 (283 - 256). As 7 is odd, 256 samples in a row all differ.
        const std::uint16_t want = inside ? static_cast<unsigned char>(i * 7 + 3) : inputSample(x, y, p);
        if (doc.sample(x, y, p) != want) {
          // Details for the first five wrong samples only; the count after the loop still fails
          // the test for the rest.
          if (wrong < 5) ADD_FAILURE() << "at " << x << "," << y << " plane " << p << ": " << doc.sample(x, y, p)
                                       << " for " << want;
          ++wrong;
        }
      }
  EXPECT_EQ(0u, wrong);
}

INSTANTIATE_TEST_SUITE_P(Edges, RectBounds, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<RectCase, bool>>& i) {
                           // GoogleTest takes only letters, digits and underscores here, and names
                           // must be unique, so two cases may not differ by punctuation alone.
                           // "left column" becomes left_column_ports and left_column_advance.
                           std::string n = std::get<0>(i.param).name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n + (std::get<1>(i.param) ? "_ports" : "_advance");
                         });
