// Writes the small ORF seeds of the fuzz target's corpus (built with
// -DCORVANTA_FUZZ=ON as fuzz_orf_seeds):
//   build-fuzz/bin/fuzz_orf_seeds document/fileformat/formats/orf/fuzz/corpus
// Each seed is a 16 x 12 file of one storage layout the reader takes (12-bit
// words in either byte order, 12-bit triples, padded triples, 16-bit samples,
// the Olympus Huffman scheme), rows in order or in two fields, with the
// "OLYMPUS" maker note in either byte order, the older "OLYMP" one, the RAW
// information sub-directory, or none; made by the tests' ORF writer.
#include "document/fileformat/formats/tests/OrfWriter.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using OrfTesting::Layout;
using OrfTesting::OrfOptions;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    struct Seed {
        const char* name;
        std::function<void(OrfOptions&)> edit;
    };
    const std::vector<Seed> seeds = {
        {"words12", [](OrfOptions&) {}},
        {"words12-mm", [](OrfOptions& o) { o.bigEndian = true; }},
        {"triples12", [](OrfOptions& o) { o.layout = Layout::Triples12; o.roSignature = false; }},
        {"padded12", [](OrfOptions& o) { o.layout = Layout::Padded12; o.width = 40; o.bits = 16; }},
        {"plain16", [](OrfOptions& o) { o.layout = Layout::Plain16; o.makerNote = 0; }},
        {"huffman", [](OrfOptions& o) { o.layout = Layout::Huffman; }},
        {"huffman-mm-note", [](OrfOptions& o) { o.layout = Layout::Huffman; o.makerNoteBigEndian = true; }},
        {"fields", [](OrfOptions& o) { o.twoFields = true; o.rowsPerStrip = 4; }},
        {"fields-huffman", [](OrfOptions& o) { o.layout = Layout::Huffman; o.twoFields = true; }},
        {"olymp-note", [](OrfOptions& o) { o.makerNote = 2; o.orientation = 6; }},
        {"rawinfo", [](OrfOptions& o) { o.rawInfoInstead = true; o.validBits = 12; }},
    };
    for (const Seed& s : seeds) {
        OrfOptions o;
        o.width = 16;
        o.height = 12;
        s.edit(o);
        std::vector<std::uint16_t> samples(std::size_t(o.width) * o.height);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::uint16_t((i * 263 + 17) % 4096);
        const std::vector<unsigned char> bytes = OrfTesting::OrfWriter::write(samples, o);
        const std::string path = std::string(argv[1]) + "/seed-" + s.name + ".orf";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(f);
    }
    return 0;
}
