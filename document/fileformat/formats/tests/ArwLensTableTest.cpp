// Every entry of the Sony lens table, each id with no entry between and
// beyond them, through the lookup and through a file's maker note.

#include "document/fileformat/formats/arw/ArwFileStruct.h"
#include "document/fileformat/formats/tests/ArwWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <map>

namespace ArwLensTableTests {

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using namespace ArwTesting;

struct Lens {
    float shortest, longest, fShort, fLong;
};

// The published table: a single focal length or f-number is both values.
const std::map<unsigned, Lens>& table()
{
    static const std::map<unsigned, Lens> t = {
        {0, {28, 85, 3.5f, 4.5f}},    {1, {80, 200, 2.8f, 2.8f}},   {2, {28, 70, 2.8f, 2.8f}},
        {3, {28, 80, 4, 5.6f}},       {4, {85, 85, 1.4f, 1.4f}},    {5, {35, 70, 3.5f, 4.5f}},
        {6, {24, 85, 3.5f, 4.5f}},    {7, {100, 300, 4.5f, 5.6f}},  {8, {70, 210, 4.5f, 5.6f}},
        {9, {50, 50, 3.5f, 3.5f}},    {10, {28, 105, 3.5f, 4.5f}},  {11, {300, 300, 4, 4}},
        {12, {100, 100, 2.8f, 2.8f}}, {13, {75, 300, 4.5f, 5.6f}},  {14, {100, 400, 4.5f, 6.7f}},
        {15, {400, 400, 4.5f, 4.5f}}, {16, {17, 35, 3.5f, 3.5f}},   {17, {20, 35, 3.5f, 4.5f}},
        {18, {28, 80, 3.5f, 5.6f}},   {19, {35, 35, 1.4f, 1.4f}},   {20, {135, 135, 2.8f, 2.8f}},
        {22, {35, 80, 4, 5.6f}},      {23, {200, 200, 4, 4}},       {24, {24, 105, 3.5f, 4.5f}},
        {25, {100, 300, 4.5f, 5.6f}}, {27, {85, 85, 1.4f, 1.4f}},   {28, {100, 100, 2.8f, 2.8f}},
        {29, {75, 300, 4.5f, 5.6f}},  {30, {28, 80, 3.5f, 5.6f}},   {31, {50, 50, 2.8f, 2.8f}},
        {32, {300, 300, 2.8f, 2.8f}}, {33, {70, 200, 2.8f, 2.8f}},  {35, {85, 85, 1.4f, 1.4f}},
        {36, {28, 100, 3.5f, 5.6f}},  {38, {17, 35, 2.8f, 4}},      {39, {28, 75, 2.8f, 2.8f}},
        {40, {18, 70, 3.5f, 5.6f}},   {41, {11, 18, 4.5f, 5.6f}},   {42, {18, 200, 3.5f, 6.3f}},
        {43, {35, 35, 1.4f, 1.4f}},   {44, {50, 50, 1.4f, 1.4f}},   {48, {24, 70, 2.8f, 2.8f}},
        {49, {55, 200, 4, 5.6f}},     {50, {18, 250, 3.5f, 6.3f}},  {51, {16, 105, 3.5f, 5.6f}},
        {52, {70, 300, 4.5f, 5.6f}},  {53, {70, 400, 4, 5.6f}},     {54, {16, 35, 2.8f, 2.8f}},
        {55, {18, 55, 3.5f, 5.6f}},   {56, {55, 200, 4, 5.6f}},     {57, {50, 50, 1.8f, 1.8f}},
        {58, {30, 30, 2.8f, 2.8f}},   {59, {28, 75, 2.8f, 2.8f}},   {60, {24, 24, 2, 2}},
        {61, {85, 85, 2.8f, 2.8f}},   {62, {35, 35, 1.8f, 1.8f}},   {63, {16, 50, 2.8f, 2.8f}},
        {64, {500, 500, 4, 4}},       {65, {18, 135, 3.5f, 5.6f}},  {66, {300, 300, 2.8f, 2.8f}},
        {68, {55, 300, 4.5f, 5.6f}},  {69, {70, 400, 4, 5.6f}},     {70, {50, 50, 1.4f, 1.4f}},
    };
    return t;
}

QList<float> expected(unsigned id)
{
    const auto it = table().find(id);
    if (it == table().end())
        return {};
    return {it->second.shortest, it->second.longest, it->second.fShort, it->second.fLong};
}

TEST(ArwLensTable, EveryIdOfTheTableAndTheGapsAndBeyond)
{
    ASSERT_EQ(table().size(), 63u);
    // 0 .. 72 and the ends of the field: each entry, each gap (21, 26, 34,
    // 37, 45, 46, 47, 67), and every id above 70.
    std::vector<unsigned> ids;
    for (unsigned id = 0; id <= 72; ++id)
        ids.push_back(id);
    for (unsigned id : {255u, 256u, 65535u, 0xFFFFFFFFu})
        ids.push_back(id);
    for (unsigned id : ids)
        EXPECT_EQ(ArwFileStruct::GetLensType(id), expected(id)) << id;
}

TEST(ArwLensTable, ThroughTheMakerNoteOfAFile)
{
    // Each entry, a gap and the first id beyond: the file's LensType entry
    // becomes the development state's lens description (none for no entry).
    for (unsigned id = 0; id <= 71; ++id) {
        ArwOptions o;
        o.width = 64;
        o.height = 32;
        o.rawData.assign(64 * 32 * 3 / 2, 0);
        o.lensType = int(id);
        const std::vector<unsigned char> file = ArwWriter::write(o);
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ArwFileStruct arw(&buffer);
        PContainerNode root;
        ASSERT_TRUE(arw.ReadMetaData(root)) << id;
        EXPECT_EQ(arw.LensInfo, expected(id)) << id;
    }
}

} // namespace ArwLensTableTests
