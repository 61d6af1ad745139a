#pragma once
// Small PSD and PSB files put together byte by byte for the PSD tests: the
// header, the colour mode data, resources, layer records and image data.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <initializer_list>

namespace PsdBytes {

struct Writer {
    QByteArray data;
    Writer& u8(unsigned v)
    {
        data.append(char(v & 0xFF));
        return *this;
    }
    Writer& u16(unsigned v) { return u8(v >> 8).u8(v); }
    Writer& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Writer& u64(std::uint64_t v) { return u32(std::uint32_t(v >> 32)).u32(std::uint32_t(v)); }
    Writer& key(const char* k)
    {
        data.append(k, 4);
        return *this;
    }
    Writer& bytes(const QByteArray& b)
    {
        data.append(b);
        return *this;
    }
    Writer& fill(int n, unsigned v)
    {
        for (int i = 0; i < n; ++i)
            u8(v);
        return *this;
    }
};

// A section with its 4-byte (or, for PSB's layer section, 8-byte) length.
inline QByteArray section(const QByteArray& body, bool wide = false)
{
    Writer w;
    if (wide)
        w.u64(std::uint64_t(body.size()));
    else
        w.u32(std::uint32_t(body.size()));
    return w.data + body;
}

inline QByteArray header(unsigned version, unsigned channels, unsigned height, unsigned width, unsigned depth,
                         unsigned mode)
{
    Writer w;
    w.key("8BPS").u16(version).fill(6, 0).u16(channels).u32(height).u32(width).u16(depth).u16(mode);
    return w.data;
}

// One image resource with an empty name.
inline QByteArray resource(unsigned id, const QByteArray& payload)
{
    Writer w;
    w.key("8BIM").u16(id).u16(0).u32(std::uint32_t(payload.size())).bytes(payload);
    if (payload.size() & 1)
        w.u8(0);
    return w.data;
}

// A whole file: header, colour mode data, resources, the layer section's
// body (its length is added) and the merged image data.
inline QByteArray file(const QByteArray& head, const QByteArray& colorMode, const QByteArray& resources,
                       const QByteArray& layerBody, const QByteArray& merged)
{
    const bool psb = head.size() > 5 && head[5] == 2;
    return head + section(colorMode) + section(resources) + section(layerBody, psb) + merged;
}

// Raw merged data: compression 0 and the planar bytes.
inline QByteArray rawMerged(const QByteArray& planar)
{
    Writer w;
    w.u16(0).bytes(planar);
    return w.data;
}

} // namespace PsdBytes
