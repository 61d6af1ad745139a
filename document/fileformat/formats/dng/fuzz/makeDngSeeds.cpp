// Writes the small DNG seeds of the fuzz target's corpus (built with
// -DCORVANTA_FUZZ=ON as fuzz_dng_seeds):
//   build-fuzz/bin/fuzz_dng_seeds document/fileformat/formats/dng/fuzz/corpus
// Each seed is a 16 x 16 (or so) file of one layout or codec the reader
// takes, made by the tests' DNG writer, so that the fuzzer starts from every
// path of the reader: packed 8/10/12/14 bits in either byte order, strips and
// tiles, PackBits, lossless JPEG (several predictors, two components, tiles,
// strips), linearization tables, black and white levels, active area,
// default scale, orientation, opcode lists, a sub-IFD behind a preview,
// linear RGB, grey, four colours, two samples per pixel (EXR), staggered
// sites and a six-by-six pattern.
#include "document/fileformat/formats/tests/DngWriter.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using DngTesting::DngOptions;

namespace {

// A MapPolynomial opcode (id 8) over the whole image, then an opcode the
// reader passes over; big endian as the lists are stored.
std::vector<unsigned char> opcodeList(bool withOther)
{
    std::vector<unsigned char> b;
    auto u32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<unsigned char>(v >> s));
    };
    auto f64 = [&](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(std::uint32_t(bits >> 32));
        u32(std::uint32_t(bits));
    };
    u32(withOther ? 2 : 1);
    u32(8);
    u32(0x01030000);
    u32(0);
    u32(36 + 8 * 2);
    for (std::uint32_t v : {0u, 0u, 16u, 16u, 0u, 1u, 1u, 1u})
        u32(v);
    u32(1); // degree
    f64(0.01);
    f64(0.9);
    if (withOther) {
        u32(1); // WarpRectilinear, optional
        u32(0x01030000);
        u32(1);
        u32(8);
        for (int i = 0; i < 8; ++i)
            b.push_back(0);
    }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    struct Seed {
        const char* name;
        std::function<void(DngOptions&)> edit;
    };
    const std::vector<Seed> seeds = {
        {"seed-packed12-be-strips", [](DngOptions& o) { o.bits = 12; o.bigEndian = true; o.rowsPerStrip = 5; o.blackLevel = {64}; o.whiteLevel = 4095; }},
        {"seed-packed10-odd-width", [](DngOptions& o) { o.bits = 10; o.width = 15; o.height = 9; }},
        {"seed-packed14-tiles", [](DngOptions& o) { o.bits = 14; o.width = 24; o.tileWidth = 16; o.tileLength = 16; }},
        {"seed-8bit-linearization", [](DngOptions& o) {
             o.bits = 8;
             for (int i = 0; i < 256; ++i)
                 o.linearization.push_back(i * i / 16);
             o.whiteLevel = 4064; }},
        {"seed-packbits16", [](DngOptions& o) { o.compression = 32773; }},
        {"seed-packbits8-be-tiles", [](DngOptions& o) { o.compression = 32773; o.bits = 8; o.bigEndian = true; o.tileWidth = 16; o.tileLength = 8; }},
        {"seed-ljpeg-p1-be", [](DngOptions& o) { o.compression = 7; o.bits = 14; o.bigEndian = true; }},
        {"seed-ljpeg-p6-strips", [](DngOptions& o) { o.compression = 7; o.bits = 12; o.ljPredictor = 6; o.rowsPerStrip = 8; }},
        {"seed-ljpeg-p7-two-components-tiles", [](DngOptions& o) {
             o.compression = 7; o.bits = 16; o.ljPredictor = 7; o.ljComponents = 2; o.width = 32; o.tileWidth = 16; o.tileLength = 16; }},
        {"seed-subifd-active-area", [](DngOptions& o) {
             o.subIfd = true; o.cfa = {1, 0, 2, 1}; o.activeArea = {2, 2, 14, 14}; o.defaultScale = {2, 1}; o.orientation = 6; }},
        {"seed-opcodes", [](DngOptions& o) {
             o.bits = 12; o.whiteLevel = 4095; o.opcodeList1 = opcodeList(false); o.opcodeList2 = opcodeList(false);
             o.opcodeList3 = opcodeList(true); }},
        {"seed-linear-rgb", [](DngOptions& o) { o.samplesPerPixel = 3; o.bits = 8; o.colorMatrix2 = o.colorMatrix1; o.illuminant2 = 17; }},
        {"seed-grey", [](DngOptions& o) { o.noColorMatrix = true; o.bits = 8; }},
        {"seed-exr-pairs-swapped", [](DngOptions& o) {
             o.samplesPerPixel = 2; o.cfa = {1, 0, 2, 1}; o.width = 8; o.blackRepeatDim = {1, 1};
             o.blackDeltaH = {1, -2, 0, 3, 1, 0, 2, 1}; o.blackDeltaV.assign(16, 1.0); }},
        {"seed-exr-ljpeg-tiles", [](DngOptions& o) {
             o.samplesPerPixel = 2; o.cfa = {1, 0, 2, 1}; o.width = 16; o.compression = 7; o.bits = 14;
             o.tileWidth = 8; o.tileLength = 8; o.activeArea = {1, 1, 15, 15}; }},
        {"seed-gcmy", [](DngOptions& o) {
             o.cfa = {1, 4, 3, 5};
             o.colorMatrix1 = {0.2, 0.8, 0.1, -0.3, 0.9, 0.6, 0.7, 0.3, 0.5, 0.5, 0.9, -0.2};
             o.asShotNeutral = {0.6, 0.9, 1.0, 0.8}; }},
        {"seed-staggered", [](DngOptions& o) {
             o.cfa = {1, 0, 1, 2, 1, 2, 1, 0}; o.cfaDims = {2, 4}; o.cfaLayout = 2; o.rowsPerStrip = 8; }},
        {"seed-six-by-six", [](DngOptions& o) {
             o.cfa = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                      1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
             o.cfaDims = {6, 6}; o.width = 18; o.height = 18; o.bits = 12; }},
    };
    for (const Seed& s : seeds) {
        DngOptions o;
        o.width = 16;
        o.height = 16;
        s.edit(o);
        std::vector<std::uint16_t> samples(std::size_t(o.width) * o.height * o.samplesPerPixel);
        const unsigned top = o.bits >= 16 ? 0xFFFFu : (1u << o.bits) - 1;
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::uint16_t((i * 2654435761u >> 7) & top);
        const std::vector<unsigned char> bytes = DngTesting::DngWriter::write(samples, o);
        const std::string path = std::string(argv[1]) + "/" + s.name + ".dng";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
