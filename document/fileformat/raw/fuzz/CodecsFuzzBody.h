// What the row-codec fuzz target runs on one input, shared with the replay
// test of its corpus. The first byte chooses the codec (bits 0-1) and the
// byte order of the packed ones (bit 2), the second the sample size, the
// next two the row length; the rest is the strip or tile. Every row asked
// for must come back within its count, with the guard sample after it
// untouched: false otherwise.
#pragma once

#include "document/fileformat/raw/codecs/LosslessJpeg.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace CodecsFuzz {

inline bool runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel::Document::FileFormat::Codecs;
    if (size < 4)
        return true;
    const int kind = data[0] & 3;
    const bool bigEndian = (data[0] & 4) != 0;
    const int bits = 1 + data[1] % 16;
    const int n = 1 + (int(data[2]) << 8 | data[3]) % 4096;
    data += 4;
    size -= 4;
    std::unique_ptr<RawCodec> codec;
    switch (kind) {
    case 0: codec.reset(new PackedCodec(bits, bigEndian)); break;
    case 1: codec.reset(new PackBitsRawCodec(bits, bigEndian, std::size_t(n) * 4)); break;
    case 2: codec.reset(new LosslessJpegCodec(false)); break;
    default: codec.reset(new LosslessJpegCodec(true)); break;
    }
    if (!codec->Reset(data, size))
        return !codec->error().isEmpty();
    // A guard sample after the row catches a write past the count.
    std::vector<unsigned short> row(std::size_t(n) + 1);
    for (int i = 0; i < 64; ++i) {
        row[std::size_t(n)] = 0xBEEF;
        const int got = codec->DecodeRow(row.data(), n);
        if (got < 0 || got > n || row[std::size_t(n)] != 0xBEEF)
            return false;
        if (got < n)
            break;
    }
    return true;
}

} // namespace CodecsFuzz
