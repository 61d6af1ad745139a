// Writes the seeds of the row-codec fuzz target's corpus (built with
// -DCORVANTA_FUZZ=ON as fuzz_raw_codecs_seeds):
//   build-fuzz/bin/fuzz_raw_codecs_seeds document/fileformat/raw/fuzz/corpus
// Each seed is the four-byte header of CodecsFuzzBody.h and a small strip:
// packed rows of 8 to 16 bits in both byte orders, PackBits runs and
// literals, and lossless JPEG frames from the tests' encoder (predictors 1
// to 7, one to four components, one or two tables, restart intervals,
// precisions 8 to 16, both readings of category 16; and the Leaf form's
// streams).
#include "document/fileformat/raw/tests/Lj92Encoder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum Kind { Packed = 0, PackBits = 1, Ljpeg = 2, LjpegRaw16 = 3 };

std::vector<unsigned char> header(int kind, bool bigEndian, int bits, int n)
{
    return {static_cast<unsigned char>(kind | (bigEndian ? 4 : 0)), static_cast<unsigned char>(bits - 1),
            static_cast<unsigned char>((n - 1) >> 8), static_cast<unsigned char>(n - 1)};
}

std::vector<std::uint16_t> samples(std::size_t count, int bits)
{
    std::vector<std::uint16_t> s(count);
    const unsigned top = bits >= 16 ? 0xFFFFu : (1u << bits) - 1;
    for (std::size_t i = 0; i < count; ++i)
        s[i] = std::uint16_t(((i * 2654435761u) >> 9) & top);
    return s;
}

// rows of n samples, most significant bit first, each row byte aligned.
std::vector<unsigned char> packRows(const std::vector<std::uint16_t>& s, int n, int bits, bool bigEndian)
{
    std::vector<unsigned char> out;
    for (std::size_t y = 0; y * n < s.size(); ++y) {
        std::uint64_t acc = 0;
        int count = 0;
        for (int x = 0; x < n; ++x) {
            const unsigned v = s[y * n + std::size_t(x)];
            if (bits == 16) {
                out.push_back(static_cast<unsigned char>(bigEndian ? v >> 8 : v));
                out.push_back(static_cast<unsigned char>(bigEndian ? v : v >> 8));
                continue;
            }
            acc = (acc << bits) | v;
            count += bits;
            while (count >= 8) {
                out.push_back(static_cast<unsigned char>(acc >> (count - 8)));
                count -= 8;
            }
        }
        if (count)
            out.push_back(static_cast<unsigned char>(acc << (8 - count)));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, std::vector<unsigned char>>> seeds;
    auto add = [&](std::string name, std::vector<unsigned char> head, const std::vector<unsigned char>& body) {
        head.insert(head.end(), body.begin(), body.end());
        seeds.emplace_back(std::move(name), std::move(head));
    };
    const int n = 24, rows = 4;
    for (int bits : {8, 10, 12, 14, 16})
        for (bool be : {false, true}) {
            if (bits % 8 && !be)
                continue; // byte order only matters for whole bytes
            add("packed" + std::to_string(bits) + (be ? "-be" : "-le"), header(Packed, be, bits, n),
                packRows(samples(std::size_t(n) * rows, bits), n, bits, be));
        }
    // PackBits: a run of 20 bytes, literals, a run again.
    {
        std::vector<unsigned char> b = {static_cast<unsigned char>(-19), 0x12};
        b.push_back(27);
        for (int i = 0; i < 28; ++i)
            b.push_back(static_cast<unsigned char>(i * 37));
        b.push_back(static_cast<unsigned char>(-47));
        b.push_back(0xA5);
        add("packbits16-be", header(PackBits, true, 16, n), b);
        add("packbits8-le", header(PackBits, false, 8, n), b);
        add("packbits12-be", header(PackBits, true, 12, 16), b);
    }
    struct Lj {
        const char* name;
        int predictor, components, precision, restart;
        bool twoTables;
    };
    const Lj ljs[] = {
        {"ljpeg-p1-c1-16", 1, 1, 16, 0, false},  {"ljpeg-p2-c2-14", 2, 2, 14, 0, true},
        {"ljpeg-p3-c3-12", 3, 3, 12, 0, true},   {"ljpeg-p4-c4-10", 4, 4, 10, 0, true},
        {"ljpeg-p5-c1-8", 5, 1, 8, 0, false},    {"ljpeg-p6-c2-16", 6, 2, 16, 0, true},
        {"ljpeg-p7-c1-12", 7, 1, 12, 0, false},  {"ljpeg-p1-c2-restart", 1, 2, 14, 16, true},
    };
    for (const Lj& l : ljs) {
        RawTesting::Lj92Options o;
        o.width = 8;
        o.height = 6;
        o.components = l.components;
        o.precision = l.precision;
        o.predictor = l.predictor;
        o.restartInterval = l.restart;
        o.twoTables = l.twoTables;
        const std::vector<unsigned char> frame =
            RawTesting::Lj92Encoder::encode(samples(std::size_t(o.width) * o.height * o.components, l.precision), o);
        add(l.name, header(Ljpeg, false, 16, o.width * o.components), frame);
        if (l.precision == 16)
            add(std::string(l.name) + "-raw16", header(LjpegRaw16, false, 16, o.width * o.components), frame);
    }
    // The Leaf form: restarts at every row (with and without DRI), at
    // every second row, with luma samples.
    struct Leaf {
        const char* name;
        int predictor, components, precision, restart, extraLuma;
        bool dri;
    };
    const Leaf leaves[] = {
        {"leaf-p4-c1-every-row", 4, 1, 14, 8, 0, true},   {"leaf-p6-c2-no-dri", 6, 2, 16, 8, 0, false},
        {"leaf-p7-c2-second-row", 7, 2, 12, 16, 0, true}, {"leaf-p5-c4-luma", 5, 4, 15, 16, 1, true},
    };
    for (const Leaf& l : leaves) {
        RawTesting::Lj92Options o;
        o.width = 8;
        o.height = 6;
        o.components = l.components;
        o.precision = l.precision;
        o.predictor = l.predictor;
        o.restartInterval = l.restart;
        o.restartSegment = l.dri;
        o.extraLuma = l.extraLuma;
        o.leaf = true;
        const std::vector<unsigned char> frame =
            RawTesting::Lj92Encoder::encode(samples(std::size_t(o.width) * o.height * o.components, l.precision), o);
        add(l.name, header(Ljpeg, true, 16, o.width * o.components), frame);
    }
    for (const auto& s : seeds) {
        const std::string path = std::string(argv[1]) + "/seed-" + s.first;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(s.second.data(), 1, s.second.size(), f) != s.second.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s %zu bytes\n", path.c_str(), s.second.size());
    }
    return 0;
}
