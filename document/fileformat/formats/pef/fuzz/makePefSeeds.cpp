// Writes the small PEF seeds of the fuzz targets' corpora (built with
// -DCORVANTA_FUZZ=ON as fuzz_pef_seeds):
//   build-fuzz/bin/fuzz_pef_seeds document/fileformat/formats/pef/fuzz
// corpus/: whole files of every codec and shape the reader takes;
// corpus-makernote/: their maker notes from the header on (long form, so
// that the offsets hold wherever the note lies).
#include "document/fileformat/formats/tests/PefWriter.h"

#include <cstdio>
#include <string>
#include <vector>

using PefTesting::PefOptions;

namespace {

// Writes the bytes as the whole content of the file, replacing what was there. The folder must
// already exist, since fopen creates none, and a path that cannot be opened gives false.
bool save(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // A short write is kept as a flag instead of returned at once, so that the file is still
    // closed.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk no earlier than fclose, so its result counts as much as
    // that of fwrite. It stands first in the condition so that it runs after a short write too.
    return std::fclose(f) == 0 && ok;
}

// A tiny baseline JPEG (8 x 8 grey), for the preview directories.
std::vector<unsigned char> tinyJpeg()
{
    static const unsigned char b[] = {
        0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07, 0x07, 0x09,
        0x09, 0x08, 0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B, 0x0C, 0x19, 0x12, 0x13, 0x0F, 0x14, 0x1D, 0x1A, 0x1F,
        0x1E, 0x1D, 0x1A, 0x1C, 0x1C, 0x20, 0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C, 0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29,
        0x2C, 0x30, 0x31, 0x34, 0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D, 0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF,
        0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09,
        0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x2A, 0x9F,
        0xFF, 0xD9};
    return std::vector<unsigned char>(b, b + sizeof b);
}

} // namespace

int main(int argc, char** argv)
{
    // The exit codes are 2 for a missing argument, 1 when a seed could not be written and 0
    // otherwise.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <pef/fuzz folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // The first member becomes part of the seed's file name, so two shapes of one name would
    // overwrite each other.
    std::vector<std::pair<std::string, PefOptions>> shapes;
    PefOptions base;
    base.width = 48;
    base.height = 16;
    shapes.push_back({"huffman", base});
    // Starting again from the base before each shape keeps the settings of one seed out of the
    // next.
    PefOptions o = base;
    o.compression = 32773;
    shapes.push_back({"packed12", o});
    o = base;
    o.compression = 1;
    o.bits = 16;
    o.rowsPerStrip = 4;
    shapes.push_back({"16bit-strips", o});
    o = base;
    o.longHeader = true;
    o.bigEndian = false;
    o.makerNoteBigEndian = false;
    shapes.push_back({"long-header-ii", o});
    o = base;
    // Sixteen rows in strips of five give strips of 5, 5, 5 and 1 rows, which covers a short last
    // strip.
    o.rowsPerStrip = 5;
    o.model = "PENTAX K-7";
    o.modelId = 0x12DB8;
    o.width = 64;
    shapes.push_back({"huffman-strips-k7", o});
    o = base;
    o.model = "PENTAX K-5";
    o.modelId = 0x12E76;
    o.orientation = 6;
    o.width = 56;
    o.preview1 = tinyJpeg();
    o.preview2 = tinyJpeg();
    shapes.push_back({"previews-k5", o});
    std::vector<std::uint16_t> s;
    bool ok = true;
    for (const auto& shape : shapes) {
        const PefOptions& p = shape.second;
        s.assign(std::size_t(p.width) * std::size_t(p.height), 0);
        // A fixed pattern, so that every run writes the same samples. The remainder keeps them
        // within 12 bits: at width 48, the first site of the second row is (48 * 131 + 17) % 4096
        // = 2209.
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t((i * 131 + (i / std::size_t(p.width)) * 17) % 4096);
        const std::vector<unsigned char> file = PefTesting::PefWriter::write(s, p);
        // The save stands before the flag, so that one failed seed does not stop the later ones
        // from being written.
        ok = save(dir + "/corpus/seed-" + shape.first + ".pef", file) && ok;
        // The maker note from its header on.
        const unsigned char* head = reinterpret_cast<const unsigned char*>(p.longHeader ? "PENTAX " : "AOC");
        const std::size_t n = p.longHeader ? 7 : 3;
        for (std::size_t i = 0; i + n < file.size(); ++i)
            if (std::equal(head, head + n, file.begin() + long(i))) {
                // The piece ends after 400 bytes, or at the end of the file if that comes sooner.
                const std::size_t end = std::min(file.size(), i + 400);
                ok = save(dir + "/corpus-makernote/seed-" + shape.first,
                          std::vector<unsigned char>(file.begin() + long(i), file.begin() + long(end))) && ok;
                break;
            }
    }
    return ok ? 0 : 1;
}
