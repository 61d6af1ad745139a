// Writes the small ORF seeds of the fuzz target's corpus (built with
// -DCORVANTA_FUZZ=ON as fuzz_orf_seeds), and with a second folder the maker
// notes of those with an "OLYMPUS" note, from its header to the end of the
// file, for the maker-note target:
//   build-fuzz/bin/fuzz_orf_seeds document/fileformat/formats/orf/fuzz/corpus \
//       document/fileformat/formats/orf/fuzz/corpus-makernote
// Each seed is a 16 x 12 file of one storage layout the reader takes (12-bit
// words in either byte order, 12-bit triples, padded triples, 16-bit samples,
// the Olympus Huffman scheme), rows in order or in two fields, with the
// "OLYMPUS" maker note in either byte order, the older "OLYMP" one, the RAW
// information sub-directory, or none; made by the tests' ORF writer.
#include "document/fileformat/formats/tests/OrfWriter.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using OrfTesting::Layout;
using OrfTesting::OrfOptions;

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> [<maker-note corpus folder>]\n", argv[0]);
        return 2;
    }
    auto save = [](const std::string& path, const unsigned char* data, std::size_t size) {
        FILE* f = std::fopen(path.c_str(), "wb");
        const bool ok = f && std::fwrite(data, 1, size, f) == size;
        if (f)
            std::fclose(f);
        if (!ok)
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return ok;
    };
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
        if (!save(std::string(argv[1]) + "/seed-" + s.name + ".orf", bytes.data(), bytes.size()))
            return 1;
        if (argc == 3 && o.makerNote == 1) {
            static const unsigned char header[8] = {'O', 'L', 'Y', 'M', 'P', 'U', 'S', 0};
            const auto at = std::search(bytes.begin(), bytes.end(), header, header + 8);
            if (at != bytes.end() &&
                !save(std::string(argv[2]) + "/seed-" + s.name, &*at, std::size_t(bytes.end() - at)))
                return 1;
        }
    }
    return 0;
}
