// Writes the small CR2 seeds of the fuzz target's corpus (built with
// -DCORVANTA_FUZZ=ON as fuzz_cr2_seeds):
//   build-fuzz/bin/fuzz_cr2_seeds document/fileformat/formats/cr2/fuzz/corpus
// Each seed is a sensor of 48 x 24 or so in one layout the reader takes,
// made by the tests' CR2 writer: two and four components, one slice or
// several, small raw of both samplings, the camera orientations, the
// white-balance records, with small previews.
#include "document/fileformat/formats/tests/Cr2Writer.h"

#include <cstdio>
#include <string>

using Cr2Testing::Cr2Options;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Returns a fresh set of options by value, so what one seed changes does not carry over to the
    // next. The mask columns 2 to 10 lie left of the image's left border at 14.
    auto base = [] {
        Cr2Options o;
        o.rawWidth = 48;
        o.rawHeight = 24;
        o.leftBorder = 14;
        o.topBorder = 7;
        o.rightBorder = 46;
        o.bottomBorder = 22;
        o.maskLeft = 2;
        o.maskTop = 7;
        o.maskRight = 10;
        o.maskBottom = 22;
        o.previewWidth = 24;
        o.previewHeight = 16;
        o.thumbWidth = 12;
        o.thumbHeight = 8;
        return o;
    };
    int written = 0;
    // A seed whose file cannot be opened is skipped and left out of the count. The folder must
    // exist already, since fopen does not create it.
    auto put = [&](const char* name, const Cr2Options& o, const std::vector<std::uint16_t>& samples) {
        const std::vector<unsigned char> bytes = Cr2Testing::Cr2Writer::write(samples, o);
        const std::string path = dir + "/seed-" + name + ".cr2";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ++written;
    };
    {
        Cr2Options o = base();
        put("two-components", o, Cr2Testing::testSensor(o, 1));
    }
    {
        Cr2Options o = base();
        // Count, width, width of the last: two slices of 16 and a last one of 16 cover the 48
        // columns, as 20 + 28 do in the next seed.
        o.slices = {2, 16, 16};
        o.cameraOrientation = 1;
        put("three-slices", o, Cr2Testing::testSensor(o, 2));
    }
    {
        Cr2Options o = base();
        o.components = 4;
        o.slices = {1, 20, 28};
        o.cameraOrientation = 2;
        o.bits = 12;
        put("four-components", o, Cr2Testing::testSensor(o, 3));
    }
    {
        Cr2Options o = base();
        // Leaves the colour data out and gives white-balance setting 5 with 80 equal levels of
        // 1000 in the other record instead.
        o.colorBalance = false;
        o.whiteBalance = 5;
        o.cameraWhiteBalance = std::vector<std::uint32_t>(80, 1000);
        o.modelId = 0x80000250;
        put("camera-white-balance", o, Cr2Testing::testSensor(o, 4));
    }
    {
        Cr2Options o = base();
        o.colorBalanceWords = 582;
        o.modelId = 0x02460000;
        o.previewWidth = 0;
        put("colour-balance-582", o, Cr2Testing::testSensor(o, 5));
    }
    for (int sampling : {0x21, 0x22}) {
        Cr2Options o = base();
        o.sraw = true;
        o.bits = 15;
        o.srawSampling = sampling;
        o.modelId = sampling == 0x21 ? 0x80000218 : 0x80000190;
        o.leftBorder = 0;
        o.topBorder = 0;
        o.slices = {1, 24, 24};
        // Values in one unit: 2x1 sampling has two luma and two chroma values, 2x2 has four luma
        // and two chroma.
        const int comps = sampling == 0x21 ? 4 : 6;
        std::vector<std::uint16_t> units;
        // Either sampling yields 48 x 24 = 1152 values: 288 units of 4 or 192 units of 6. The
        // largest, 8000 + 37 * 287 + 5 = 18624, fits the 15 bits set above.
        for (int i = 0; i < o.rawWidth * o.rawHeight / comps; ++i) {
            for (int l = 0; l < comps - 2; ++l)
                units.push_back(std::uint16_t(8000 + 37 * i + 5 * l));
            units.push_back(std::uint16_t(16000 + i));
            units.push_back(std::uint16_t(16700 - i));
        }
        put(sampling == 0x21 ? "small-raw-2x1" : "small-raw-2x2", o, units);
    }
    std::printf("%d seeds written to %s\n", written, dir.c_str());
    // One seed written is enough for success; 1 means that none could be opened, 2 a missing
    // argument.
    return written > 0 ? 0 : 1;
}
