// The outside-reference tests' work folders go when the program ends: a
// child process makes one, puts a file in it and ends with exit(); the
// folder is gone after it, and the parent's own folder is still there
// until its own end.

#include "OutsideReference.h"
#include "base/tests/DeathTestChildren.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

TEST(WorkFolderDeathTest, RemovedWhenTheProgramEnds)
{
    // Where the child says which folder it made: named by this process,
    // and handed to the child (a fresh run of the program) in its
    // environment.
    const char* given = std::getenv("CORVANTA_WORKFOLDER_NOTE");
    const std::string note =
        given ? given : ::testing::TempDir() + "corvanta_workfolder_note_" + std::to_string(getpid());
    ::setenv("CORVANTA_WORKFOLDER_NOTE", note.c_str(), 1);
    std::remove(note.c_str());
    // The child is a fresh run of this program (not a fork of this one):
    // its exit destroys its own static objects only, not the ones it
    // would share with this process (the swap file named after the pid).
    // Its swap file goes with the children's folder, which lives until
    // the child's work folder has been looked for.
    {
        const CorvantaTest::DeathTestChildren children;
        EXPECT_EXIT(
            {
                const std::string dir = OutsideReference::workFolder();
                std::ofstream(dir + "/sample.raw") << "bytes";
                std::ofstream(note) << dir;
                std::exit(std::filesystem::exists(dir + "/sample.raw") ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        ::unsetenv("CORVANTA_WORKFOLDER_NOTE");
        std::string made;
        std::ifstream(note) >> made;
        std::remove(note.c_str());
        ASSERT_FALSE(made.empty()) << "the child made no folder";
        EXPECT_EQ(made.rfind(children.folder(), 0), 0u) << made << " is not in the children's folder";
        EXPECT_FALSE(std::filesystem::exists(made)) << made << " was left";
    }
    // This process's folder lives until this program ends.
    const std::string mine = OutsideReference::workFolder();
    EXPECT_TRUE(std::filesystem::is_directory(mine));
}
