// Which lens keys of the Olympus table have an entry: every key of every
// make and sub-model group with a row gives four values in a sane order,
// and every key beside them (the gaps, the ends, the other groups) none.

#include "document/fileformat/formats/orf/OrfFileStruct.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace OrfLensKeysTests {

using namespace Nuvel::Document::FileFormat;

TEST(OrfLensKeys, EveryKeyWithARowAndNoneBeside)
{
    // (make byte 0, sub-model byte 3) -> the model bytes (byte 2) with a row,
    // as the maker note writes them (hexadecimal digits read as decimal).
    const struct {
        unsigned char make, sub;
        std::set<int> models;
    } groups[] = {
        {0, 0x00, {0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x15, 0x17, 0x18, 0x20, 0x22, 0x23, 0x24, 0x30, 0x31, 0x32,
                   0x33, 0x34, 0x35}},
        {0, 0x01, {0x01, 0x05, 0x06, 0x07, 0x08, 0x10}},
        {0, 0x10, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                   0x18, 0x19}},
        {1, 0x00, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                   0x17}},
        {1, 0x10, {0x01, 0x02, 0x03, 0x04, 0x05}},
        {2, 0x00, {0x01, 0x02, 0x03, 0x04}},
        {2, 0x01, {0x03}},
        {2, 0x10, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                   0x17, 0x18, 0x19}},
        {3, 0x00, {0x01, 0x02}},
    };
    std::size_t rows = 0;
    for (const auto& g : groups)
        rows += g.models.size();
    ASSERT_EQ(rows, 91u);
    std::size_t found = 0;
    for (int make = 0; make <= 4; ++make)
        for (int sub : {0x00, 0x01, 0x02, 0x0F, 0x10, 0x11, 0xFF})
            for (int model = 0; model <= 0xFF; ++model) {
                bool listed = false;
                for (const auto& g : groups)
                    listed = listed || (g.make == make && g.sub == sub && g.models.count(model));
                const QList<float> info = OrfFileStruct::GetLensType(static_cast<unsigned char>(make),
                                                                     static_cast<unsigned char>(model),
                                                                     static_cast<unsigned char>(sub));
                if (!listed) {
                    EXPECT_TRUE(info.isEmpty()) << make << " " << model << " " << sub;
                    continue;
                }
                ++found;
                ASSERT_EQ(info.size(), 4) << make << " " << model << " " << sub;
                // Shortest focal length first; each aperture a real f-number.
                EXPECT_GT(info[0], 0.0f) << make << " " << model << " " << sub;
                EXPECT_LE(info[0], info[1]) << make << " " << model << " " << sub;
                EXPECT_GE(info[2], 1.0f) << make << " " << model << " " << sub;
                EXPECT_LE(info[2], info[3]) << make << " " << model << " " << sub;
            }
    EXPECT_EQ(found, 91u);
    // The published values of rows that share a key with another group.
    const struct {
        unsigned char make, model, sub;
        QList<float> info;
    } values[] = {
        {1, 0x01, 0x10, {30, 30, 2.8f, 2.8f}}, {1, 0x03, 0x10, {30, 30, 2.8f, 2.8f}},
        {1, 0x02, 0x10, {19, 19, 2.8f, 2.8f}}, {1, 0x04, 0x10, {19, 19, 2.8f, 2.8f}},
        {2, 0x03, 0x00, {14, 50, 3.8f, 5.6f}}, {2, 0x03, 0x01, {14, 50, 3.8f, 5.6f}},
        {0, 0x10, 0x01, {300, 300, 6.3f, 6.3f}}, {3, 0x01, 0x00, {14, 50, 2.8f, 3.5f}},
        {3, 0x02, 0x00, {25, 25, 1.4f, 1.4f}},
    };
    for (const auto& v : values)
        EXPECT_EQ(OrfFileStruct::GetLensType(v.make, v.model, v.sub), v.info)
            << int(v.make) << " " << int(v.model) << " " << int(v.sub);
}

} // namespace OrfLensKeysTests
