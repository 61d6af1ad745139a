// Replays the fuzz target's corpus (seeds and every input that once failed).
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, EveryInputIsHandled) {
  int count = 0;
  DIR* dir = ::opendir(RPC_FUZZ_CORPUS);
  // A corpus folder that can't be opened ends the test here, since readdir must not be given a
  // null handle.
  ASSERT_NE(nullptr, dir);
  while (dirent* e = ::readdir(dir)) {
    // This skips "." and ".." along with hidden files.
    if (e->d_name[0] == '.') continue;
    std::ifstream in(std::string(RPC_FUZZ_CORPUS) + "/" + e->d_name, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        bytes.size()))
        << e->d_name;
    ++count;
  }
  ::closedir(dir);
  // Without this floor, an empty corpus folder would pass without a single input having been
  // replayed.
  EXPECT_GE(count, 8);
}
