// libFuzzer target: every row codec of the camera RAW core over arbitrary
// bytes. The first two bytes choose the codec and its sample size, the
// next two the row length; every row asked for must come back within its
// count and nothing may be read or written outside the buffers (run under
// the sanitizers).
//   cmake --build build-fuzz --target fuzz_raw_codecs
//   build-fuzz/bin/fuzz_raw_codecs -max_total_time=600 -rss_limit_mb=2048
#include "document/fileformat/raw/codecs/LosslessJpeg.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nuvel::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int kind = data[0] % 4;
    const int bits = 1 + data[1] % 16;
    const int n = 1 + (int(data[2]) << 8 | data[3]) % 4096;
    data += 4;
    size -= 4;
    std::unique_ptr<RawCodec> codec;
    switch (kind) {
    case 0: codec.reset(new PackedCodec(bits, data[-3] & 1)); break;
    case 1: codec.reset(new PackBitsRawCodec(bits, true, std::size_t(n) * 4)); break;
    case 2: codec.reset(new LosslessJpegCodec(false)); break;
    default: codec.reset(new LosslessJpegCodec(true)); break;
    }
    if (!codec->Reset(data, size))
        return 0;
    // A guard sample after the row catches a write past the count.
    std::vector<unsigned short> row(std::size_t(n) + 1);
    for (int i = 0; i < 64; ++i) {
        row[std::size_t(n)] = 0xBEEF;
        const int got = codec->DecodeRow(row.data(), n);
        if (got < 0 || got > n || row[std::size_t(n)] != 0xBEEF)
            std::abort();
        if (got < n)
            break;
    }
    return 0;
}
