#pragma once
// Runs the outside tools that resampling tests compare against: Python with
// numpy and OpenCV (/usr/bin/python3) and ImageMagick (/usr/bin/convert).
// Images travel as raw files in a per-test temporary folder. A missing tool
// is a test failure, never a skip: scripts/install-deps.sh installs them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace OutsideReference {

inline const char* kPython = "/usr/bin/python3";
inline const char* kConvert = "/usr/bin/convert";

// The folders workFolder made, removed with what they hold when the
// program ends (its static objects are destroyed), whatever the tests'
// verdicts.
class WorkFolders {
public:
    static WorkFolders& instance()
    {
        static WorkFolders folders;
        return folders;
    }
    void add(const std::string& dir)
    {
        for (const std::string& d : dirs_)
            if (d == dir)
                return;
        dirs_.push_back(dir);
    }
    ~WorkFolders()
    {
        for (const std::string& d : dirs_) {
            std::error_code ignored;
            std::filesystem::remove_all(d, ignored);
        }
    }

private:
    WorkFolders() = default;
    std::vector<std::string> dirs_;
};

// A fresh folder for this test's files, removed at the end of the program.
inline std::string workFolder()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    const std::string dir = ::testing::TempDir() + "corvanta_" + std::to_string(getpid()) + "_" + name;
    const std::string cmd = "mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0)
        ADD_FAILURE() << "cannot create " << dir;
    WorkFolders::instance().add(dir);
    return dir;
}

inline void writeFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream f(path, std::ios::binary);
    f.write(static_cast<const char*>(data), std::streamsize(size));
    ASSERT_TRUE(bool(f)) << path;
}

inline std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Runs a command line (built by the test from fixed text and its own file
// names); true when it exits with 0. Output goes to the test log.
inline bool run(const std::string& cmd)
{
    const int rc = std::system(cmd.c_str());
    if (rc != 0)
        ADD_FAILURE() << "command failed (" << rc << "): " << cmd;
    return rc == 0;
}

inline bool toolPresent(const char* path)
{
    if (access(path, X_OK) == 0)
        return true;
    ADD_FAILURE() << path << " is missing: run scripts/install-deps.sh";
    return false;
}

// Writes `script` to the folder and runs it with Python and `args`.
inline bool runPython(const std::string& dir, const std::string& script, const std::string& args)
{
    if (!toolPresent(kPython))
        return false;
    const std::string path = dir + "/ref.py";
    writeFile(path, script.data(), script.size());
    return run(std::string(kPython) + " '" + path + "' " + args);
}

inline bool runConvert(const std::string& args)
{
    if (!toolPresent(kConvert))
        return false;
    return run(std::string(kConvert) + " " + args);
}

// Largest absolute difference over the interior (margin pixels in from every
// side) of two w x h images of n interleaved bytes, and the count of samples
// that differ by more than tol.
struct Diff {
    int maxDiff = 0;
    long over = 0;
};
template <class T>
Diff compareInterior(const T* a, const T* b, int w, int h, int n, int margin, int tol)
{
    Diff d;
    for (int y = margin; y < h - margin; ++y)
        for (int x = margin; x < w - margin; ++x)
            for (int c = 0; c < n; ++c) {
                const size_t i = (size_t(y) * w + x) * n + c;
                const int diff = std::abs(int(a[i]) - int(b[i]));
                d.maxDiff = std::max(d.maxDiff, diff);
                if (diff > tol)
                    ++d.over;
            }
    return d;
}

// A smooth test picture with some texture: w x h pixels of n bytes.
inline std::vector<uint8_t> testPicture(int w, int h, int n, unsigned seed = 1)
{
    std::vector<uint8_t> p(size_t(w) * h * n);
    unsigned s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < n; ++c) {
                s = s * 1103515245u + 12345u;
                const int noise = int((s >> 16) % 41) - 20;
                const int v = (x * 255 / std::max(1, w - 1) + y * 97 / std::max(1, h - 1) + c * 50) % 256 + noise;
                p[(size_t(y) * w + x) * n + c] = uint8_t(std::min(255, std::max(0, v)));
            }
    return p;
}

} // namespace OutsideReference
