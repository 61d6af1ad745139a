// The PNG chunk stream: reading and writing chunks, the header chunks and
// the inflation of the image data and of the ICC profile.

#include "document/fileformat/formats/png/PngFileStruct.h"

#include "document/fileformat/ReaderLimits.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Png {

QString tr(const char* text)
{
    return QCoreApplication::translate("FileFormat", text);
}

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t be32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

FileFormatError corrupt(const char* what)
{
    return FileFormatError(ErrorKind::Generic, tr("Corrupt PNG file: %1").arg(QString::fromLatin1(what)));
}

const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

void put32(QByteArray& b, std::uint32_t v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

PngReader::PngReader(QIODevice* device) : m_device(device)
{
    std::memset(&m_z, 0, sizeof m_z);
}

PngReader::~PngReader()
{
    if (m_zOpen)
        inflateEnd(&m_z);
}

void PngReader::readSignature()
{
    unsigned char sig[8];
    if (m_device->read(reinterpret_cast<char*>(sig), 8) != 8 || std::memcmp(sig, kSignature, 8) != 0)
        throw FileFormatError::badFileFormat();
}

bool PngReader::nextChunk()
{
    unsigned char h[8];
    const qint64 n = m_device->read(reinterpret_cast<char*>(h), 8);
    if (n != 8)
        throw corrupt("truncated chunk");
    m_length = be32(h);
    std::memcpy(m_type, h + 4, 4);
    m_type[4] = 0;
    if (m_length > 0x7FFFFFFFu)
        throw corrupt("chunk length");
    for (int i = 0; i < 4; ++i)
        if (!((m_type[i] >= 'A' && m_type[i] <= 'Z') || (m_type[i] >= 'a' && m_type[i] <= 'z')))
            throw corrupt("chunk type");
    m_crc = crc32(0, reinterpret_cast<const Bytef*>(m_type), 4);
    return true;
}

QByteArray PngReader::readData(std::uint64_t limit)
{
    if (m_length > limit)
        throw FileFormatError::limitExceeded("PNG chunk length", m_length, limit);
    QByteArray data = m_device->read(qint64(m_length));
    if (std::uint32_t(data.size()) != m_length)
        throw corrupt("truncated chunk");
    m_crc = crc32(m_crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    checkCrc();
    return data;
}

void PngReader::skipData()
{
    std::uint32_t left = m_length;
    char buffer[65536];
    while (left) {
        const qint64 n = m_device->read(buffer, std::min<std::uint32_t>(left, sizeof buffer));
        if (n <= 0)
            throw corrupt("truncated chunk");
        left -= std::uint32_t(n);
    }
    unsigned char c[4];
    if (m_device->read(reinterpret_cast<char*>(c), 4) != 4)
        throw corrupt("truncated chunk");
}

void PngReader::checkCrc()
{
    unsigned char c[4];
    if (m_device->read(reinterpret_cast<char*>(c), 4) != 4)
        throw corrupt("truncated chunk");
    if (be32(c) != std::uint32_t(m_crc) && critical())
        throw corrupt("CRC error");
}

void PngReader::readHeaderChunks()
{
    readSignature();
    nextChunk();
    if (!is("IHDR") || m_length != 13)
        throw FileFormatError::badFileFormat();
    const QByteArray d = readData(13);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(d.constData());
    h.width = be32(p);
    h.height = be32(p + 4);
    h.depth = p[8];
    h.colorType = p[9];
    h.interlace = p[12];
    if (h.width == 0 || h.height == 0 || h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu)
        throw corrupt("image size");
    bool ok;
    switch (h.colorType) {
    case 0: ok = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16; break;
    case 3: ok = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8; break;
    case 2: case 4: case 6: ok = h.depth == 8 || h.depth == 16; break;
    default: ok = false;
    }
    if (!ok || p[10] != 0 || p[11] != 0 || h.interlace > 1)
        throw corrupt("header");
    const ReaderLimits& limits = ReaderLimits::current();
    for (;;) {
        nextChunk();
        if (is("IDAT"))
            return;
        if (is("IEND"))
            throw corrupt("no image data");
        if (is("PLTE")) {
            const QByteArray d = readData(768);
            if (d.size() % 3 != 0 || d.isEmpty())
                throw corrupt("palette");
            palette.assign(d.begin(), d.end());
        } else if (is("tRNS")) {
            const QByteArray t = readData(256);
            trns.assign(t.begin(), t.end());
            if ((h.colorType == 0 && trns.size() < 2) || (h.colorType == 2 && trns.size() < 6) ||
                h.colorType == 4 || h.colorType == 6)
                trns.clear();
            hasTrns = !trns.empty();
        } else if (is("iCCP")) {
            const QByteArray c = readData(limits.maxMetadataBytes);
            const int zero = c.indexOf('\0');
            if (zero >= 1 && zero <= 79 && zero + 2 <= c.size() && c[zero + 1] == 0)
                icc = inflateProfile(c.mid(zero + 2), limits.maxProfileBytes);
        } else if (is("pHYs")) {
            const QByteArray c = readData(64);
            if (c.size() == 9 && c[8] == 1) {
                const unsigned char* q = reinterpret_cast<const unsigned char*>(c.constData());
                xPerMetre = be32(q);
                yPerMetre = be32(q + 4);
            }
        } else if (is("tEXt") && unsigned(texts.size()) >= limits.maxTextEntries) {
            if (textsLeftOut++ == 0)
                qWarning("PNG: more than %u text chunks, the others are left out", limits.maxTextEntries);
            skipData();
        } else if (is("tEXt")) {
            const QByteArray c = readData(limits.maxMetadataBytes);
            const int zero = c.indexOf('\0');
            if (zero > 0)
                texts.append(qMakePair(QString::fromLatin1(c.left(zero)), QString::fromLatin1(c.mid(zero + 1))));
        } else if (critical()) {
            throw FileFormatError(ErrorKind::Unsupported,
                                  tr("Unknown critical PNG chunk %1").arg(QString::fromLatin1(m_type)));
        } else {
            skipData();
        }
    }
}

QByteArray PngReader::inflateProfile(const QByteArray& data, std::uint64_t limit)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        return QByteArray();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    // Inflates until `out` holds `size` bytes; false when the stream
    // ends or fails first.
    const auto inflateTo = [&z](QByteArray& out, int size) {
        const int start = out.size();
        out.resize(size);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
        z.avail_out = uInt(size - start);
        while (z.avail_out > 0) {
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                return z.avail_out == 0;
            if (rc != Z_OK)
                return false;
        }
        return true;
    };
    QByteArray out;
    bool ok = inflateTo(out, 128);
    if (ok) {
        const std::uint32_t declared = be32(reinterpret_cast<const unsigned char*>(out.constData()));
        ok = declared >= 128 && declared <= limit;
        if (!ok)
            qWarning("PNG: ICC profile of %u bytes left out (at most %llu)", declared,
                     static_cast<unsigned long long>(limit));
        else
            ok = inflateTo(out, int(declared));
    }
    inflateEnd(&z);
    return ok ? out : QByteArray();
}

void PngReader::inflateInto(unsigned char* out, std::size_t size)
{
    if (!m_zOpen) {
        if (inflateInit(&m_z) != Z_OK)
            throw corrupt("zlib");
        m_zOpen = true;
        m_left = m_length;
    }
    m_z.next_out = out;
    m_z.avail_out = uInt(size);
    while (m_z.avail_out > 0) {
        if (m_z.avail_in == 0) {
            if (m_streamEnd)
                throw corrupt("image data too short");
            refill();
        }
        const int rc = inflate(&m_z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            m_streamEnd = true;
            if (m_z.avail_out > 0)
                throw corrupt("image data too short");
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            throw FileFormatError(QString::fromLatin1(m_z.msg ? m_z.msg : "zlib error"));
        }
    }
}

void PngReader::refill()
{
    while (m_left == 0) {
        // the current IDAT is used up: its CRC, then the next chunk
        finishChunkCrc();
        nextChunk();
        if (!is("IDAT"))
            throw corrupt("image data too short");
        m_left = m_length;
    }
    const qint64 n = m_device->read(reinterpret_cast<char*>(m_in), std::min<std::uint32_t>(m_left, sizeof m_in));
    if (n <= 0)
        throw corrupt("truncated chunk");
    m_crc = crc32(m_crc, m_in, uInt(n));
    m_left -= std::uint32_t(n);
    m_z.next_in = m_in;
    m_z.avail_in = uInt(n);
}

qint64 PngReader::bytesLeft() const
{
    if (m_device->isSequential())
        return -1;
    return std::max<qint64>(0, m_device->size() - m_device->pos());
}

void ChunkWriter::write(const char* type, const QByteArray& data)
{
    unsigned char h[8] = {static_cast<unsigned char>(data.size() >> 24),
                          static_cast<unsigned char>(data.size() >> 16),
                          static_cast<unsigned char>(data.size() >> 8), static_cast<unsigned char>(data.size())};
    std::memcpy(h + 4, type, 4);
    uLong crc = crc32(0, h + 4, 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    const unsigned char c[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    if (m_device->write(reinterpret_cast<const char*>(h), 8) != 8 ||
        m_device->write(data) != data.size() || m_device->write(reinterpret_cast<const char*>(c), 4) != 4)
        throw FileFormatError::writeError();
}

} // namespace Png
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
