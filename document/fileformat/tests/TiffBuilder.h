#pragma once
// Builds small TIFF structures byte by byte for the tag engine tests.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace TestTiff {

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    QByteArray field; // the 4 bytes of the value field, as they lie in the file
};

class Builder {
public:
    explicit Builder(bool little = true) : m_little(little)
    {
        m_bytes = little ? QByteArray("II", 2) : QByteArray("MM", 2);
        m_bytes += u16(42);
        m_bytes += u32(0);
    }

    QByteArray u16(std::uint32_t v) const
    {
        QByteArray b(2, 0);
        put(b, 0, v, 2);
        return b;
    }
    QByteArray u32(std::uint32_t v) const
    {
        QByteArray b(4, 0);
        put(b, 0, v, 4);
        return b;
    }
    QByteArray u64(std::uint64_t v) const
    {
        QByteArray b(8, 0);
        for (int i = 0; i < 8; ++i)
            b[m_little ? i : 7 - i] = char((v >> (8 * i)) & 0xff);
        return b;
    }
    // A value field of two 16-bit halves.
    QByteArray shorts(std::uint16_t a, std::uint16_t b = 0) const { return u16(a) + u16(b); }
    // A value field of up to 4 bytes, padded with zeros.
    static QByteArray bytes4(const QByteArray& b) { return (b + QByteArray(4, 0)).left(4); }

    Entry entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) const
    {
        return Entry{tag, type, count, u32(value)};
    }

    // Appends data at the end (aligned to 2); returns its offset.
    std::uint32_t append(const QByteArray& data)
    {
        if (m_bytes.size() % 2)
            m_bytes += char(0);
        const std::uint32_t at = std::uint32_t(m_bytes.size());
        m_bytes += data;
        return at;
    }

    // Appends a directory; returns its offset.
    std::uint32_t ifd(const std::vector<Entry>& entries, std::uint32_t next = 0)
    {
        QByteArray d = u16(std::uint32_t(entries.size()));
        for (const Entry& e : entries)
            d += u16(e.tag) + u16(e.type) + u32(e.count) + bytes4(e.field);
        d += u32(next);
        return append(d);
    }

    // The 4-byte link after a directory of n entries at `at`.
    void setNext(std::uint32_t at, int n, std::uint32_t next) { put(m_bytes, int(at) + 2 + 12 * n, next, 4); }
    void setFirst(std::uint32_t offset) { put(m_bytes, 4, offset, 4); }

    QByteArray& bytes() { return m_bytes; }

private:
    void put(QByteArray& b, int at, std::uint32_t v, int width) const
    {
        for (int i = 0; i < width; ++i)
            b[at + (m_little ? i : width - 1 - i)] = char((v >> (8 * i)) & 0xff);
    }

    bool m_little;
    QByteArray m_bytes;
};

} // namespace TestTiff
