#pragma once
// The per-camera data of the CRW reader: the names and field types of the
// CIFF heap records, the headerless PowerShot dumps known by their size,
// the sensor borders by model id and the colour matrices by model key.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Crw {

// Field type of a record from its tag word (bits 0x3800) and the records
// whose contents are typed otherwise: 1 bytes, 2 text, 3 16-bit words,
// 4 32-bit words, 7 opaque bytes, 11 32-bit floats, 13 sub-heap, 15 data
// block left in the file.
int RecordType(unsigned tagWord);
// Name of a record: keyed by the identity (tag word & 0x3FFF); 0x0805 is
// "FileDescription" for 32 bytes of data, else "UserComment"; an unknown
// identity is "Unknown (0x<whole tag word in lower-case hex>)".
QByteArray RecordName(unsigned tagWord, unsigned length);

// A headerless PowerShot dump: its size in bytes and what it says.
struct PowerShotDump {
    std::uint64_t size;
    const char* model;
    unsigned rawWidth, rawHeight;
    unsigned cropTop, cropLeft, cropRight;
    int cropBottom;       // -1: the row gives none
    float red, blue;      // 0: the row gives no white balance
    unsigned bits;        // bits per stored sample (size * 8 / (width * height))
};
// The row of that size, or nullptr.
const PowerShotDump* FindPowerShotDump(std::uint64_t size);
// All fourteen rows, in ascending size.
const PowerShotDump* PowerShotDumps(int& count);

// Sensor borders by model id: the offsets subtracted from the heap's
// right, left and top border values and the bottom border (-1: none).
struct SensorBorders {
    int right, left, top, bottom;
};
// The rows of the models with their own borders (the table BordersOf
// reads); every other model has kDefaultBorders.
struct SensorBorderRow {
    std::uint32_t modelId;
    SensorBorders borders;
};
const std::vector<SensorBorderRow>& SensorBorderRows();
constexpr SensorBorders kDefaultBorders = {9, 8, 4, -1};
SensorBorders BordersOf(std::uint32_t modelId);

// Colour matrices by model key: XYZ to camera, `rows` rows of three
// (rows 3 or 4), row-major; `second` is null for a single matrix. The
// fallback (every key not listed) is a single three-row matrix.
struct ColourMatrices {
    int rows;
    const double* first;
    const double* second;
};
ColourMatrices MatricesOf(std::uint32_t key);

} // namespace Crw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
