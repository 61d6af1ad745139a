#pragma once
// The PNG file structure: the chunk stream (length, type, data, CRC) read
// and written over a device, the image header, and the ICC profile of an
// iCCP chunk inflated within its bounds. Every length from the file is
// checked against what remains and against the reader limits before
// anything is allocated; errors are FileFormatError. One thread at a time;
// the device is the caller's.

#include "document/fileformat/FileFormatError.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Png {

// The eight bytes every PNG file starts with.
extern const unsigned char kSignature[8];

// Translated text of the format's messages.
QString tr(const char* text);

std::uint32_t be32(const unsigned char* p);
void put32(QByteArray& b, std::uint32_t v);

// "Corrupt PNG file: <what>".
FileFormatError corrupt(const char* what);

// Adam7 passes: x start, y start, x step, y step.
extern const int kPass[7][4];

struct Header {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    int channels() const
    {
        switch (colorType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        }
        return 0;
    }
    std::uint64_t rowBytes(std::uint64_t w) const { return (w * channels() * depth + 7) / 8; }
};

// Reads the chunks of one PNG stream from the device's current position:
// the header chunks up to the first IDAT, then the image data inflated as
// the IDAT chunks arrive.
class PngReader {
public:
    explicit PngReader(QIODevice* device);
    ~PngReader();

    void readSignature();

    // Reads the next chunk's header; the data follows.
    bool nextChunk();

    bool is(const char* t) const { return std::memcmp(m_type, t, 4) == 0; }
    bool critical() const { return (m_type[0] & 0x20) == 0; }

    // The chunk's data, bounded by `limit`, and its CRC checked.
    QByteArray readData(std::uint64_t limit);

    void skipData();

    void checkCrc();

    // Reads the chunks up to the first IDAT.
    void readHeaderChunks();

    // Inflates the ICC profile of an iCCP chunk: its 128-byte header first,
    // then only the size that header declares, which must lie within
    // `limit`. An empty result (no profile) when the stream is damaged, ends
    // before that size or declares a size out of bounds; inflation never goes
    // past the declared size, so a stream that inflates far beyond it costs
    // no more than the profile.
    static QByteArray inflateProfile(const QByteArray& data, std::uint64_t limit);

    // Fills `out` with exactly `size` inflated bytes from the IDAT chunks.
    void inflateInto(unsigned char* out, std::size_t size);

    void refill();

    void finishChunkCrc() { checkCrc(); }

    // Bytes of the device from the current position on; -1 when unknown (a
    // sequential device).
    qint64 bytesLeft() const;

    Header h;
    std::vector<unsigned char> palette, trns;
    bool hasTrns = false;
    QByteArray icc;
    std::uint32_t xPerMetre = 0, yPerMetre = 0;
    QList<QPair<QString, QString>> texts;
    unsigned textsLeftOut = 0; // text chunks beyond the reader limit

private:
    QIODevice* m_device;
    std::uint32_t m_length = 0;
    char m_type[5] = {};
    uLong m_crc = 0;
    z_stream m_z;
    bool m_zOpen = false;
    bool m_streamEnd = false;
    std::uint32_t m_left = 0;
    unsigned char m_in[65536];
};

// Writes whole chunks (length, type, data, CRC); throws "Write error!".
class ChunkWriter {
public:
    explicit ChunkWriter(QIODevice* device) : m_device(device) {}
    void write(const char* type, const QByteArray& data);

private:
    QIODevice* m_device;
};

} // namespace Png
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
