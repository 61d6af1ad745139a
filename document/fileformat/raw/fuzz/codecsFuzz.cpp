// libFuzzer target: every row codec of the camera RAW core over arbitrary
// bytes. The first two bytes choose the codec and its sample size, the
// next two the row length; every row asked for must come back within its
// count and nothing may be read or written outside the buffers (run under
// the sanitizers).
//   cmake --build build-fuzz --target fuzz_raw_codecs
//   build-fuzz/bin/fuzz_raw_codecs -max_total_time=600 -rss_limit_mb=2048
#include "document/fileformat/raw/codecs/LosslessJpeg.h"
#include "document/fileformat/raw/codecs/RawCodec.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nuvel::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int kind = data[0] % 18;
    const int bits = 1 + data[1] % 16;
    const int n = 1 + (int(data[2]) << 8 | data[3]) % 4096;
    data += 4;
    size -= 4;
    std::unique_ptr<RawCodec> codec;
    switch (kind) {
    case 0: codec.reset(new PackedCodec(bits, data[-3] & 1)); break;
    case 1: codec.reset(new PackBitsRawCodec(bits, true, std::size_t(n) * 4)); break;
    case 2: codec.reset(new LosslessJpegCodec(false)); break;
    case 3: codec.reset(new LosslessJpegCodec(true)); break;
    case 4: {
        // CR2: two tables of 17 categories, then the frame values.
        std::vector<unsigned char> dht;
        for (int t = 0; t < 2; ++t) {
            dht.push_back(static_cast<unsigned char>(t));
            for (int i = 0; i < 16; ++i)
                dht.push_back(i == 4 + t ? 17 : 0);
            for (int k = 0; k < 17; ++k)
                dht.push_back(static_cast<unsigned char>(k));
        }
        const int components = 1 + data[-3] % 4;
        codec.reset(new CanonHuffmanCodec(dht, 1 << (bits - 1), 1 + n % 64, components, data[-3] >> 4 & 1));
        break;
    }
    case 5: {
        auto crw = new CrwHuffmanCodec(1 + n % 300, bits % 3);
        codec.reset(crw);
        if (!codec->Reset(data, size))
            return 0;
        if (data[-3] & 1) // the second half as low bits
            crw->SetLowBits(data + size / 2, size - size / 2);
        break;
    }
    case 6: {
        const unsigned short initial[4] = {0, 1000, 2048, 4095};
        std::vector<unsigned short> curve(data[-3] & 1 ? 0 : 1u << (8 + bits % 8), 7);
        codec.reset(new NikonHuffmanCodec(bits % 6, bits % 3, initial, curve));
        break;
    }
    case 7:
        codec.reset(new PentaxHuffmanCodec({0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
                                           {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        break;
    case 8: codec.reset(new SamsungHuffmanCodec()); break;
    case 9: codec.reset(new OlympusHuffmanCodec(n)); break;
    case 10: codec.reset(new SonyHuffmanCodec()); break;
    case 11: codec.reset(new PanasonicCodec(data[-3] & 1 ? 0x2008 : 0)); break;
    case 12: codec.reset(new Sony8BitCodec(data[-3] & 1 ? std::vector<unsigned>{0, 1000, 1800, 2500, 3000, 4095}
                                                        : std::vector<unsigned>{})); break;
    case 13: codec.reset(new SamsungCodec(data[-3] & 1)); break;
    case 14: codec.reset(new SamsungCodec5(data[-3] & 1)); break;
    case 15: {
        const unsigned short initial[4] = {500, 500, 500, 500};
        codec.reset(new NikonHuffmanCodec(3, 1 + bits % 4, initial, {}));
        break;
    }
    case 16:
        codec.reset(new StreamPackedCodec(StreamPackedCodec::Layout(bits % 9), data[-3] & 1, bits));
        break;
    default: codec.reset(new CrwHuffmanCodec(64, 1)); break;
    }
    // (The CRW case resets before it sets its low bits.)
    if (kind != 5 && !codec->Reset(data, size))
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
