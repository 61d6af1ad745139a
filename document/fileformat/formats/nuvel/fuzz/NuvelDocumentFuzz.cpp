// libFuzzer target: whole layered documents through the format object (the
// layered load with groups, masks, effects, snapshots, metadata and profile,
// the flat load, the image information and the thumbnails).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_nuvel_document
//   build-fuzz/bin/fuzz_nuvel_document -max_total_time=600 -rss_limit_mb=2048 -timeout=20 <work dir> document/fileformat/formats/nuvel/fuzz/corpus-document
// The corpus (whole documents saved by our writer plus what runs kept) is
// replayed by the nuvel tests; the documents are written again by
// NUVEL_WRITE_DOCUMENT_SEEDS=<folder> build/bin/nuvel_tests --gtest_filter='*WholeDocumentSeeds*'.
#include "document/fileformat/formats/nuvel/fuzz/NuvelFuzzBody.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Fonts and text layers need an application object.
    static int argc = 1;
    static char name[] = "fuzz_nuvel_document";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    NuvelFuzz::runWholeFile(data, size);
    return 0;
}
