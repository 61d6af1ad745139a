// What the row-codec fuzz target runs on one input, shared with the replay
// test of its corpus. The first byte chooses the codec: bits 3-7 a vendor
// codec (1 to 31), or with them 0 bits 0-1 one of the packed and lossless
// JPEG codecs and bit 2 the packed ones' byte order (with the lossless
// JPEG codec of kind 2: its Leaf form); the second byte the
// sample size, the next two the row length; the rest is the strip or tile
// (a vendor codec takes its variant from the first byte's bit 0 too, as
// `variant`). Every row asked
// for must come back within its count, with the guard sample after it
// untouched: false otherwise.
#pragma once

#include "document/fileformat/raw/codecs/LosslessJpeg.h"
#include "document/fileformat/raw/codecs/RawCodec.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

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
    const int vendor = data[0] >> 3;
    const int kind = vendor == 0 ? (data[0] & 3) : 4 + (vendor - 1) % 14;
    const bool bigEndian = (data[0] & 4) != 0;
    const unsigned variant = data[0] & 1u;
    const int bits = 1 + data[1] % 16;
    const int n = 1 + (int(data[2]) << 8 | data[3]) % 4096;
    data += 4;
    size -= 4;
    std::unique_ptr<RawCodec> codec;
    CrwHuffmanCodec* crw = nullptr;
    switch (kind) {
    case 0: codec.reset(new PackedCodec(bits, bigEndian)); break;
    case 1: codec.reset(new PackBitsRawCodec(bits, bigEndian, std::size_t(n) * 4)); break;
    case 2:
        // With the byte-order bit: the Leaf form.
        if (bigEndian)
            codec.reset(new LeafJpegCodec);
        else
            codec.reset(new LosslessJpegCodec(false));
        break;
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
        const int components = 1 + bits % 4;
        codec.reset(new CanonHuffmanCodec(dht, 1 << (bits - 1), 1 + n % 64, components, variant != 0));
        break;
    }
    case 5:
        crw = new CrwHuffmanCodec(1 + n % 300, bits % 3);
        codec.reset(crw);
        break;
    case 6: {
        const unsigned short initial[4] = {0, 1000, 2048, 4095};
        std::vector<unsigned short> curve(variant ? 0 : 1u << (8 + bits % 8), 7);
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
    case 11: codec.reset(new PanasonicCodec(variant ? 0x2008 : 0)); break;
    case 12: codec.reset(new Sony8BitCodec(variant ? std::vector<unsigned>{0, 1000, 1800, 2500, 3000, 4095}
                                                   : std::vector<unsigned>{})); break;
    case 13: codec.reset(new SamsungCodec(variant != 0)); break;
    case 14: codec.reset(new SamsungCodec5(variant != 0)); break;
    case 15: {
        const unsigned short initial[4] = {500, 500, 500, 500};
        codec.reset(new NikonHuffmanCodec(3, 1 + bits % 4, initial, {}));
        break;
    }
    case 16:
        codec.reset(new StreamPackedCodec(StreamPackedCodec::Layout(bits % 9), variant != 0, bits));
        break;
    default: codec.reset(new CrwHuffmanCodec(64, 1)); break;
    }
    if (!codec->Reset(data, size))
        return !codec->error().isEmpty();
    if (crw && bigEndian) // the second half as low bits
        crw->SetLowBits(data + size / 2, size - size / 2);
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
