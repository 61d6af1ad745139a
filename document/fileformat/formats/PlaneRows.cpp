#include "document/fileformat/formats/PlaneRows.h"

#include "datastorage/DataChannel.h"

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {
constexpr int kBand = 64;

// With `reverse` the rows of `in` are stored last row first.
template <typename T>
void deinterleave(const std::uint8_t* in, std::uint8_t* out, int width, int rows, int count, int index, bool reverse)
{
    T* d = reinterpret_cast<T*>(out);
    for (int r = 0; r < rows; ++r) {
        const int from = reverse ? rows - 1 - r : r;
        const T* s = reinterpret_cast<const T*>(in) + std::size_t(from) * width * count + index;
        T* row = d + std::size_t(r) * width;
        for (int x = 0; x < width; ++x, s += count)
            row[x] = *s;
    }
}

void deinterleaveAny(int bytes, const std::uint8_t* in, std::uint8_t* out, int width, int rows, int count, int index,
                     bool reverse)
{
    if (bytes == 1)
        deinterleave<std::uint8_t>(in, out, width, rows, count, index, reverse);
    else if (bytes == 2)
        deinterleave<std::uint16_t>(in, out, width, rows, count, index, reverse);
    else
        deinterleave<std::uint32_t>(in, out, width, rows, count, index, reverse);
}

template <typename T>
void interleave(const std::uint8_t* in, std::uint8_t* out, int width, int rows, int count, int index)
{
    const T* s = reinterpret_cast<const T*>(in);
    T* d = reinterpret_cast<T*>(out) + index;
    const std::size_t n = std::size_t(width) * rows;
    for (std::size_t i = 0; i < n; ++i, d += count)
        *d = s[i];
}
} // namespace

PlaneRowWriter::PlaneRowWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> channels,
                               int bytesPerSample, bool bottomUp, int firstRow)
    : m_plane(plane), m_channels(std::move(channels)), m_bytes(bytesPerSample),
      m_band(std::max(1, std::min(kBand, plane.height()))), m_bottomUp(bottomUp), m_firstRow(firstRow)
{
    const std::size_t rowBytes = std::size_t(plane.width()) * m_channels.size() * m_bytes;
    m_interleaved.resize(rowBytes * m_band);
    m_planar.resize(std::size_t(plane.width()) * m_band * m_bytes);
}

PlaneRowWriter::~PlaneRowWriter()
{
    flush();
}

std::uint8_t* PlaneRowWriter::row()
{
    const std::size_t rowBytes = std::size_t(m_plane.width()) * m_channels.size() * m_bytes;
    return m_interleaved.data() + rowBytes * m_rows;
}

void PlaneRowWriter::commit()
{
    if (++m_rows == m_band)
        flush();
}

void PlaneRowWriter::flush()
{
    if (m_rows == 0)
        return;
    const int width = m_plane.width();
    const int count = int(m_channels.size());
    const int top = m_bottomUp ? m_plane.height() - m_firstRow - m_rows : m_firstRow;
    const IRect rect(0, top, width, top + m_rows); // left, top, right, bottom
    for (int c = 0; c < count; ++c) {
        deinterleaveAny(m_bytes, m_interleaved.data(), m_planar.data(), width, m_rows, count, c, m_bottomUp);
        DataStorage::DataChannel* channel = m_plane.channelReadWrite(m_channels[c]);
        if (channel)
            DataStorage::setData(*channel, rect, m_planar.data(), unsigned(width * m_bytes));
    }
    m_firstRow += m_rows;
    m_rows = 0;
}

PlaneRowReader::PlaneRowReader(const DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> channels,
                               int bytesPerSample)
    : m_plane(plane), m_channels(std::move(channels)), m_bytes(bytesPerSample),
      m_band(std::max(1, std::min(kBand, plane.height())))
{
    m_interleaved.resize(std::size_t(plane.width()) * m_channels.size() * m_bytes * m_band);
    m_planar.resize(std::size_t(plane.width()) * m_band * m_bytes);
}

const std::uint8_t* PlaneRowReader::row(int y)
{
    const int width = m_plane.width();
    const int count = int(m_channels.size());
    if (m_firstRow < 0 || y < m_firstRow || y >= m_firstRow + m_band) {
        // going up: the band ends at y; going down: it starts there
        m_firstRow = (m_firstRow >= 0 && y < m_firstRow) ? std::max(0, y - m_band + 1) : y;
        const int rows = std::min(m_band, m_plane.height() - m_firstRow);
        const IRect rect(0, m_firstRow, width, m_firstRow + rows); // left, top, right, bottom
        for (int c = 0; c < count; ++c) {
            const DataStorage::DataChannel* channel = m_plane.channelReadOnly(m_channels[c]);
            if (channel)
                DataStorage::getData(*channel, rect, m_planar.data(), unsigned(width * m_bytes));
            else
                std::memset(m_planar.data(), 0xFF, m_planar.size());
            if (m_bytes == 1)
                interleave<std::uint8_t>(m_planar.data(), m_interleaved.data(), width, rows, count, c);
            else if (m_bytes == 2)
                interleave<std::uint16_t>(m_planar.data(), m_interleaved.data(), width, rows, count, c);
            else
                interleave<std::uint32_t>(m_planar.data(), m_interleaved.data(), width, rows, count, c);
        }
    }
    return m_interleaved.data() + std::size_t(y - m_firstRow) * width * count * m_bytes;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
