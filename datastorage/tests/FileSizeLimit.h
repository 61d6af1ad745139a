#pragma once
// Makes the disk look full to this process: the soft file-size limit
// (RLIMIT_FSIZE) is lowered and SIGXFSZ ignored, so that a write past the
// limit fails with EFBIG instead of killing the process. Both are restored
// when the object goes.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace Nuvel {
namespace DataStorage {
namespace Testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &savedAction_), 0);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    void lift()
    {
        if (lifted_)
            return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::sigaction(SIGXFSZ, &savedAction_, nullptr);
    }

private:
    rlimit saved_ {};
    struct sigaction savedAction_ = {};
    bool lifted_ = false;
};

} // namespace Testing
} // namespace DataStorage
} // namespace Nuvel
