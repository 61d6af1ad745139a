// The children of a death test leave their files in a folder that the test
// removes: the file a dying child made is there after the death, and gone
// with the folder at the scope's end, TMPDIR and the death test style given
// back.
#include "base/tests/DeathTestChildren.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string tempVariable()
{
    const char* value = std::getenv("TMPDIR");
    return value ? value : "<unset>";
}

// The files and folders below `folder`, at any depth.
int entriesBelow(const std::string& folder)
{
    std::error_code error;
    int n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        ++n;
    return n;
}

TEST(DeathTestChildren, WhatADyingChildLeavesGoesWithTheFolder)
{
    const std::string tempBefore = tempVariable();
    const std::string styleBefore = GTEST_FLAG_GET(death_test_style);
    std::string folder;
    {
        const CorvantaTest::DeathTestChildren children;
        folder = children.folder();
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(tempVariable(), folder);
        EXPECT_EQ(std::filesystem::path(folder).parent_path(),
                  std::filesystem::path(tempBefore == "<unset>" ? "/tmp" : tempBefore));
        EXPECT_EQ(std::string(GTEST_FLAG_GET(death_test_style)), "threadsafe");
        EXPECT_EQ(entriesBelow(folder), 0);
        EXPECT_EXIT(
            {
                // The child's TMPDIR: a folder of its own inside the parent's.
                const std::string name = tempVariable() + "/left-by-the-child";
                if (std::FILE* f = std::fopen(name.c_str(), "w"))
                    std::fclose(f);
                std::abort();
            },
            ::testing::KilledBySignal(SIGABRT), "");
        EXPECT_GE(entriesBelow(folder), 2) << "the child's folder and its file";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(tempVariable(), tempBefore);
    EXPECT_EQ(std::string(GTEST_FLAG_GET(death_test_style)), styleBefore);
}

} // namespace
