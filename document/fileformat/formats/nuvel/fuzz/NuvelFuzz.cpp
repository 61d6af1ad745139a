// libFuzzer target: the layered document block reader over arbitrary bytes
// (directories, tile dump, planes, channels, selections, metadata, colour
// and font records).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON
//   cmake --build build-fuzz --target fuzz_nuvel
//   build-fuzz/bin/fuzz_nuvel -max_total_time=300 -rss_limit_mb=2048 <work dir> document/fileformat/formats/nuvel/fuzz/corpus
// The corpus (documents made by our writer plus what runs kept) is
// replayed by the nuvel tests.
#include "document/fileformat/formats/nuvel/fuzz/NuvelFuzzBody.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Fonts need an application object.
    static int argc = 1;
    static char name[] = "fuzz_nuvel";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    NuvelFuzz::runOnce(data, size);
    NuvelFuzz::runWholeFile(data, size);
    return 0;
}
