// The camera-orientation byte of a CR2 maker note's CameraInfo block: the
// place of the byte for every model of the table, the 7D's choice by its
// firmware number at the bound (374 and 375) and beside it, and the models
// with no place. The block written here holds at each offset a byte of its
// own (offset i holds i), so the value read names the offset it came from.

#include "document/fileformat/formats/cr2/Cr2FileStruct.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Nuvel::Document::FileFormat;
using Cr2Testing::Cr2Options;

const unsigned char kMark = 0x5A;

// A CR2 file of the model and firmware whose CameraInfo block holds byte i
// at offset i (the writer's block of zeros with the mark at 0x30, found
// and rewritten).
std::vector<unsigned char> infoFile(unsigned modelId, const std::string& firmware)
{
    Cr2Options o;
    o.modelId = modelId;
    o.firmware = firmware;
    o.cameraOrientation = kMark;
    std::vector<unsigned char> file = Cr2Testing::Cr2Writer::write(Cr2Testing::testSensor(o, 3), o);
    std::vector<unsigned char> block(1100, 0);
    block[0x30] = kMark;
    // (every copy the writer made: the maker note may be written twice)
    int copies = 0;
    for (auto at = std::search(file.begin(), file.end(), block.begin(), block.end()); at != file.end();
         at = std::search(at + 1, file.end(), block.begin(), block.end())) {
        ++copies;
        for (std::size_t i = 0; i < block.size(); ++i)
            at[std::ptrdiff_t(i)] = static_cast<unsigned char>(i & 0xFF);
    }
    EXPECT_GT(copies, 0);
    return file;
}

// The stored CameraOrientation, or nothing.
std::optional<unsigned> orientationByte(const std::vector<unsigned char>& file)
{
    QBuffer buffer;
    buffer.setData(Cr2Testing::bytes(file));
    buffer.open(QIODevice::ReadOnly);
    Cr2FileStruct cr2(&buffer);
    PContainerNode root;
    EXPECT_TRUE(cr2.ReadMetaData(root));
    const PContainerNode info = root.FindContainer("/TMP/MakerNote").GetSubContainer("CameraInfo");
    if (info.IsEmpty() || !info.HasDataNode("CameraOrientation"))
        return std::nullopt;
    return info.GetDataNode("CameraOrientation").GetUIntValue(0);
}

// The byte at an offset as the reader stores it (a signed byte widened).
unsigned storedAt(int offset) { return unsigned(int(static_cast<signed char>(offset))); }

} // namespace

TEST(Cr2CameraInfo, EveryModelReadsItsOwnOffset)
{
    const struct {
        unsigned model;
        int offset; // -1: no CameraOrientation
    } rows[] = {
        {0x80000169, 0x30}, {0x80000176, 0x30}, {0x80000190, 0x30}, {0x80000254, 0x30}, {0x80000213, 0x27},
        {0x80000218, 0x31}, {0x80000252, 0x31}, {0x80000261, 0x31}, {0x80000270, 0x35}, {0x80000281, 0x35},
        {0x80000287, 0x36}, {0x80000286, 0x38}, {0x80000288, 0x38}, {0x80000302, 0x83},
        // beside the rows: no place
        {0x80000168, -1}, {0x80000170, -1}, {0x80000282, -1}, {0x80000283, -1}, {0x80000284, -1},
        {0x80000285, -1}, {0x80000289, -1}, {0x80000301, -1}, {0x80000303, -1}, {0, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << r.model);
        const std::optional<unsigned> got = orientationByte(infoFile(r.model, "Firmware Version 1.0.3"));
        if (r.offset < 0) {
            EXPECT_FALSE(got.has_value());
        } else {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, storedAt(r.offset));
        }
    }
}

TEST(Cr2CameraInfo, The7DChoosesByItsFirmwareNumberAt374)
{
    const struct {
        const char* firmware;
        int offset;
    } cases[] = {
        {"Firmware Version 3.7.3", 0x35}, {"Firmware Version 3.7.4", 0x35}, {"Firmware Version 3.7.5", 0x31},
        {"Firmware Version 1.2.5", 0x35}, {"Firmware Version 2.0.3", 0x35}, {"Firmware Version 4.0.0", 0x31}, {"374", 0x35},
        {"375", 0x31},  {"Firmware 0.0.0", 0x35}, {"Firmware Version x.y", 0x35}, {"", 0x35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        const std::optional<unsigned> got = orientationByte(infoFile(0x80000250, c.firmware));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, storedAt(c.offset));
    }
}
