// libFuzzer target: the CIFF heap walk of CRW files over arbitrary bytes
// (the structure's description of a heap file and its embedded image
// sizes); bytes without a byte-order mark are walked behind the standard
// 26-byte header. Built and run like fuzz_crw, on the same corpus.
#include "document/fileformat/formats/crw/fuzz/CrwFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CrwFuzz::runCiffOnce(data, size);
    return 0;
}
