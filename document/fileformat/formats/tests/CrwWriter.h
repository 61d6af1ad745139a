// Test-only writer of CRW files: a CIFF record heap (records holding data
// in the heap, values in the entry, sub-heaps), the camera records the
// reader and the outside decoders look for, and the sensor data coded as
// the cameras code it (Huffman blocks, the low-bit block) or headerless
// PowerShot dumps of packed samples.
#pragma once

#include "document/fileformat/raw/tests/VendorEncoders.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace CrwTesting {

using Bytes = std::vector<unsigned char>;

struct Order {
    bool little = true;
    void u16(Bytes& b, unsigned v) const
    {
        if (little) {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        } else {
            b.push_back(static_cast<unsigned char>(v >> 8));
            b.push_back(static_cast<unsigned char>(v));
        }
    }
    void u32(Bytes& b, std::uint32_t v) const
    {
        if (little) {
            u16(b, v & 0xFFFF);
            u16(b, v >> 16);
        } else {
            u16(b, v >> 16);
            u16(b, v & 0xFFFF);
        }
    }
};

// One heap: records in table order.
class Heap {
public:
    // A record whose data lies in the heap.
    Heap& data(unsigned tag, const Bytes& bytes)
    {
        m_records.push_back({tag, bytes, nullptr, false, {}, 0, 0, false});
        return *this;
    }
    // A record whose eight value bytes lie in the entry (tag | 0x4000).
    Heap& value(unsigned tag, const Bytes& eight)
    {
        Record r{tag | 0x4000, {}, nullptr, true, eight, 0, 0, false};
        r.entry.resize(8);
        m_records.push_back(r);
        return *this;
    }
    Heap& heap(unsigned tag, const Heap& sub)
    {
        m_records.push_back({tag, {}, std::make_shared<Heap>(sub), false, {}, 0, 0, false});
        return *this;
    }
    // A record that names its own size and offset (relative to the heap).
    Heap& raw(unsigned tag, std::uint32_t size, std::uint32_t offset)
    {
        m_records.push_back({tag, {}, nullptr, false, {}, size, offset, true});
        return *this;
    }
    // The heap's bytes: the data area, the table, its position.
    Bytes bytes(const Order& o) const
    {
        Bytes area, table;
        o.u16(table, unsigned(m_records.size()));
        for (const Record& r : m_records) {
            o.u16(table, r.tag);
            if (r.inEntry) {
                table.insert(table.end(), r.entry.begin(), r.entry.end());
                continue;
            }
            if (r.explicitPlace) {
                o.u32(table, r.size);
                o.u32(table, r.offset);
                continue;
            }
            const Bytes d = r.sub ? r.sub->bytes(o) : r.data;
            o.u32(table, std::uint32_t(d.size()));
            o.u32(table, std::uint32_t(area.size()));
            area.insert(area.end(), d.begin(), d.end());
            if (area.size() & 1)
                area.push_back(0);
        }
        const std::uint32_t at = std::uint32_t(area.size());
        area.insert(area.end(), table.begin(), table.end());
        o.u32(area, at);
        return area;
    }

private:
    struct Record {
        unsigned tag;
        Bytes data;
        std::shared_ptr<Heap> sub;
        bool inEntry;
        Bytes entry;
        std::uint32_t size, offset;
        bool explicitPlace;
    };
    std::vector<Record> m_records;
};

// The whole file: "II" or "MM", header length 26, "HEAPCCDR", version, the
// root heap from byte 26.
inline Bytes file(const Heap& root, const Order& o = Order())
{
    Bytes b;
    b.push_back(o.little ? 'I' : 'M');
    b.push_back(o.little ? 'I' : 'M');
    o.u32(b, 26);
    for (char c : QByteArray("HEAPCCDR"))
        b.push_back(static_cast<unsigned char>(c));
    o.u32(b, 0x00010002);
    b.insert(b.end(), 8, 0);
    const Bytes heap = root.bytes(o);
    b.insert(b.end(), heap.begin(), heap.end());
    return b;
}

inline Bytes words(const Order& o, const std::vector<unsigned>& v)
{
    Bytes b;
    for (unsigned w : v)
        o.u16(b, w);
    return b;
}
inline Bytes longs(const Order& o, const std::vector<std::uint32_t>& v)
{
    Bytes b;
    for (std::uint32_t w : v)
        o.u32(b, w);
    return b;
}
inline Bytes text(const std::vector<QByteArray>& pieces)
{
    Bytes b;
    for (const QByteArray& p : pieces) {
        b.insert(b.end(), p.begin(), p.end());
        b.push_back(0);
    }
    return b;
}
// Eight entry bytes holding one 32-bit value.
inline Bytes entry32(const Order& o, std::uint32_t v)
{
    Bytes b;
    o.u32(b, v);
    o.u32(b, 0);
    return b;
}

// A camera file as the PowerShots write it: the raw data first in the root
// heap (so at byte 26, its coded samples from byte 540 after the decoder
// table's skip of 514 bytes), then the image properties.
struct Camera {
    QByteArray make = "Canon";
    QByteArray model = "Canon PowerShot S40";
    std::uint32_t modelId = 0x01110000; // 0: no ModelID record
    unsigned width = 2376, height = 1728; // stored raw size
    // SensorInfo: the S40's borders give margins 12, 6, 52, 2.
    unsigned leftBorder = 32, topBorder = 14, rightBorder = 2303, bottomBorder = 1717;
    bool sensorInfo = true;
    bool lowBits = false; // 12-bit samples
    bool packed = false;  // 10-bit samples packed into 16-bit words (the Pro70)
    int table = 1;
    unsigned rotation = 0;
    std::vector<unsigned> colorInfo1, colorInfo2, whiteBalanceTable;
    int whiteBalanceIndex = -1; // ShotInfo value 7 (-1: no ShotInfo)
    Bytes thumbnail, jpgFromRaw; // JPEG images (empty: none)
    Order order;
    // More of the records the reader takes (empty or negative: none):
    // CameraSettings words (0x102D), the focal length record's four words
    // in its entry (0x5029), the colour temperature (0x10AE), the base ISO
    // in the camera's specification heap (0x3004, its entry 0x501C), and
    // the flash and exposure records' floats (0x1813, 0x1818).
    std::vector<unsigned> cameraSettings;
    std::vector<unsigned> focalLength;
    int colorTemperature = -1;
    int baseIso = -1;
    std::vector<float> flashInfo, exposureInfo;
};

// The sensor data of a camera file: the low-bit block (12 bits), 514 bytes
// the decoder table skips, the Huffman blocks.
inline Bytes headerless(const std::vector<unsigned short>& samples, int bits);

inline Bytes rawData(const std::vector<unsigned short>& samples, const Camera& c)
{
    if (c.packed) {
        Bytes b(514, 0);
        const Bytes p = headerless(samples, 10);
        b.insert(b.end(), p.begin(), p.end());
        return b;
    }
    const RawTesting::CrwEncoded e = RawTesting::EncodeCrw(samples, int(c.width), c.table, c.lowBits, 11, true);
    Bytes b = e.lowBits;
    b.insert(b.end(), 514, 0);
    b.insert(b.end(), e.huffman.begin(), e.huffman.end());
    return b;
}

inline Bytes cameraFile(const std::vector<unsigned short>& samples, const Camera& c)
{
    const Order& o = c.order;
    Heap root;
    root.data(0x2005, rawData(samples, c));
    if (!c.jpgFromRaw.empty())
        root.data(0x2007, c.jpgFromRaw);
    if (!c.thumbnail.empty())
        root.data(0x2008, c.thumbnail);
    Heap props;
    Bytes info;
    o.u32(info, c.width - 16);
    o.u32(info, c.height);
    o.u32(info, 0x3F800000); // aspect 1.0
    o.u32(info, c.rotation);
    o.u32(info, 8);
    o.u32(info, 24);
    o.u32(info, 257);
    props.data(0x1810, info);
    Heap camera;
    camera.data(0x080A, text({c.make, c.model}));
    if (c.baseIso >= 0) {
        Heap specification;
        specification.value(0x101C, words(o, {unsigned(c.baseIso), 0, 0, 0}));
        camera.heap(0x3004, specification);
    }
    props.heap(0x2807, camera);
    Heap exif;
    if (c.modelId)
        exif.value(0x1834, entry32(o, c.modelId));
    exif.data(0x1835, longs(o, {std::uint32_t(c.table), 0, 514, 0}));
    if (c.sensorInfo)
        exif.data(0x1031, words(o, {34, c.width, c.height, 0, 0, c.leftBorder, c.topBorder, c.rightBorder,
                                    c.bottomBorder, 0, 0, 0, 0, 0, 0, 0, 0}));
    if (!c.colorInfo1.empty())
        exif.data(0x0032, words(o, c.colorInfo1));
    if (!c.colorInfo2.empty())
        exif.data(0x102C, words(o, c.colorInfo2));
    if (!c.whiteBalanceTable.empty())
        exif.data(0x10A9, words(o, c.whiteBalanceTable));
    if (c.whiteBalanceIndex >= 0) {
        std::vector<unsigned> shot(30, 0);
        shot[7] = unsigned(c.whiteBalanceIndex);
        exif.data(0x102A, words(o, shot));
    }
    if (!c.cameraSettings.empty())
        exif.data(0x102D, words(o, c.cameraSettings));
    if (!c.focalLength.empty())
        exif.value(0x1029, words(o, c.focalLength));
    if (c.colorTemperature >= 0)
        exif.data(0x10AE, words(o, {unsigned(c.colorTemperature)}));
    auto floats = [&](const std::vector<float>& v) {
        Bytes b;
        for (float f : v) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            o.u32(b, bits);
        }
        return b;
    };
    if (!c.flashInfo.empty())
        exif.data(0x1813, floats(c.flashInfo));
    if (!c.exposureInfo.empty())
        exif.data(0x1818, floats(c.exposureInfo));
    props.heap(0x300B, exif);
    root.heap(0x300A, props);
    return file(root, o);
}

// Smooth random samples of `bits` bits with edges and repeats.
inline std::vector<unsigned short> sensorSamples(std::size_t count, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned short> v(count);
    const int max = (1 << bits) - 1;
    int a = max / 3;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned r = rng() % 16;
        if (r < 6)
            ;
        else if (r < 14)
            a += int(rng() % 31) - 15;
        else
            a = int(rng() % unsigned(max + 1));
        a = std::min(std::max(a, 0), max);
        v[i] = static_cast<unsigned short>(a);
    }
    return v;
}

// A headerless dump: samples packed MSB first into 16-bit little-endian
// words, `bits` each.
inline Bytes headerless(const std::vector<unsigned short>& samples, int bits)
{
    Bytes b;
    std::uint32_t buffer = 0;
    int count = 0;
    for (unsigned short s : samples) {
        buffer = buffer << bits | (s & ((1u << bits) - 1));
        count += bits;
        while (count >= 16) {
            count -= 16;
            const unsigned w = (buffer >> count) & 0xFFFF;
            b.push_back(static_cast<unsigned char>(w));
            b.push_back(static_cast<unsigned char>(w >> 8));
        }
    }
    return b;
}

} // namespace CrwTesting
