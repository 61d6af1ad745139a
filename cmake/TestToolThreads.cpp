// Linked into every test program (corvanta_test in cmake/Corvanta.cmake),
// before main: the outside tools a test starts to compare against answer
// the same on every machine. ImageMagick runs one OpenMP thread per core,
// and some of its answers depend on that count (an image list read with
// -format on a machine of exactly two cores gives another image's alpha):
// every tool a test starts inherits one thread, for OpenMP (OMP_NUM_THREADS,
// which ImageMagick 6 follows where its own MAGICK_THREAD_LIMIT alone is not
// enough), ImageMagick and OpenCV. Our own code keeps its worker pool.
#include <cstdlib>

namespace {

struct OutsideToolsOnOneThread {
  OutsideToolsOnOneThread() {
    ::setenv("OMP_NUM_THREADS", "1", 1);
    ::setenv("MAGICK_THREAD_LIMIT", "1", 1);
    ::setenv("OPENCV_FOR_THREADS_NUM", "1", 1);
  }
};

const OutsideToolsOnOneThread outsideToolsOnOneThread;

}  // namespace
