// The IDAT proxy, the zlib row codec and the PNG row filters.

#include "document/fileformat/formats/png/PngCodecs.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/codecs/ZStreamOwner.h"
#include "document/fileformat/formats/png/PngFileStruct.h"

#include <QCoreApplication>
#include <QIODevice>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

std::uint32_t readBe32(QIODevice* device)
{
    unsigned char b[4];
    if (device->read(reinterpret_cast<char*>(b), 4) != 4)
        throw FileFormatError::readError();
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

QString zlibMessage(const z_stream& z)
{
    return QString::fromLatin1(z.msg ? z.msg : "");
}

} // namespace

// ---------------------------------------------------------------- proxy

PngProxy::PngProxy(QIODevice* device, const std::vector<unsigned long long>& offsets)
    : BaseReadWrite(device, 0x4D4D), chunkOffsets(offsets)
{
}

PngProxy::PngProxy(QIODevice* device) : BaseReadWrite(device, 0x4D4D), writing(true)
{
    pending.reserve(kChunkSize + Codecs::PngZipCodec::kWriteBuffer);
}

PngProxy::~PngProxy()
{
    try {
        Finish();
    } catch (...) {
    }
}

void PngProxy::openNext()
{
    // Chunks without data are passed over (their CRC still checked).
    while (chunkBytes == 0 && chunkIndex < chunkOffsets.size()) {
        if (!Seek(chunkOffsets[chunkIndex++]))
            throw FileFormatError::seekError();
        chunkBytes = readBe32(device);
        unsigned char type[4];
        if (device->read(reinterpret_cast<char*>(type), 4) != 4)
            throw FileFormatError::readError();
        chunkCrc = std::uint32_t(crc32(0, type, 4));
        if (chunkBytes == 0 && readBe32(device) != chunkCrc)
            throw FileFormatError(QCoreApplication::translate("FileFormat", "CRC error!"));
    }
}

long long PngProxy::ReadBuffer(unsigned char* buf, long long n)
{
    if (!device || n <= 0)
        return 0;
    if (chunkBytes == 0) {
        openNext();
        if (chunkBytes == 0)
            return 0;
    }
    const std::uint32_t take = std::uint32_t(std::min<long long>(n, chunkBytes));
    const qint64 got = device->read(reinterpret_cast<char*>(buf), take);
    if (got < 0)
        return -1;
    chunkCrc = std::uint32_t(crc32(chunkCrc, buf, uInt(got)));
    chunkBytes -= std::uint32_t(got);
    if (got == take && chunkBytes == 0 && readBe32(device) != chunkCrc)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "CRC error!"));
    if (std::uint32_t(got) < take)
        chunkBytes = 0, chunkIndex = chunkOffsets.size(); // the device ended inside the chunk
    return got;
}

long long PngProxy::WriteBuffer(const unsigned char* buf, long long n)
{
    if (n <= 0)
        return 0;
    pending.insert(pending.end(), buf, buf + n);
    if (pending.size() >= kChunkSize)
        writeChunk();
    return n;
}

void PngProxy::writeChunk()
{
    unsigned char head[8] = {static_cast<unsigned char>(pending.size() >> 24),
                             static_cast<unsigned char>(pending.size() >> 16),
                             static_cast<unsigned char>(pending.size() >> 8),
                             static_cast<unsigned char>(pending.size()), 'I', 'D', 'A', 'T'};
    uLong crc = crc32(0, head + 4, 4);
    crc = crc32(crc, pending.data(), uInt(pending.size()));
    const unsigned char tail[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                   static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    std::vector<unsigned char> data;
    data.swap(pending); // written or not: never twice
    pending.reserve(kChunkSize + Codecs::PngZipCodec::kWriteBuffer);
    BaseReadWrite::WriteBuffer(head, 8);
    BaseReadWrite::WriteBuffer(data.data(), (long long)data.size());
    BaseReadWrite::WriteBuffer(tail, 4);
}

void PngProxy::Finish()
{
    if (writing && !pending.empty())
        writeChunk();
}

// ---------------------------------------------------------------- zlib codec

namespace Codecs {

PngZipCodec::PngZipCodec(BaseReadWrite* stream, bool raw, int level) : BaseCodec(stream), level(level), raw(raw)
{
    std::memset(&z, 0, sizeof z);
}

PngZipCodec::~PngZipCodec()
{
    try {
        FlushData();
    } catch (...) {
        end();
    }
}

void PngZipCodec::end()
{
    if (zipState == State::InflateBegun || zipState == State::InflateRunning)
        inflateEnd(&z);
    else if (zipState == State::DeflateBegun || zipState == State::DeflateRunning)
        deflateEnd(&z);
    zipState = State::Idle;
}

void PngZipCodec::fail()
{
    const QString message = zlibMessage(z);
    end();
    throw FileFormatError(message.isEmpty() ? QString::fromLatin1("zlib error") : message);
}

int PngZipCodec::DecodeRow(unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    BaseReadWrite& in = readStream();
    if (zipState == State::Idle) {
        std::memset(&z, 0, sizeof z);
        if ((raw ? inflateInit2(&z, -15) : inflateInit(&z)) != Z_OK) {
            const QString message = zlibMessage(z);
            throw FileFormatError(message.isEmpty() ? QString::fromLatin1("zlib error") : message);
        }
        zipState = State::InflateBegun;
        buffer.resize(kReadBuffer);
    } else if (zipState != State::InflateBegun && zipState != State::InflateRunning) {
        throw FileFormatError::readError();
    }
    z.next_out = row;
    z.avail_out = uInt(n);
    for (;;) {
        if (z.avail_in == 0) {
            const long long got = in.ReadBuffer(buffer.data(), (long long)(buffer.size()));
            if (got < 0)
                fail();
            if (got == 0 && zipState == State::InflateBegun) {
                end();
                return 0;
            }
            if (got > 0)
                zipState = State::InflateRunning;
            z.next_in = buffer.data();
            z.avail_in = uInt(got);
        }
        const int rc = inflate(&z, Z_SYNC_FLUSH);
        if (rc == Z_BUF_ERROR) {
            end();
            return 0;
        }
        if (rc == Z_STREAM_END) {
            const int produced = n - int(z.avail_out);
            streamEnded = true; // what input is left is FinishReading's to see
            end();
            return produced;
        }
        if (rc != Z_OK)
            fail();
        if (z.avail_out == 0)
            return n;
    }
}

void PngZipCodec::FinishReading()
{
    BaseReadWrite& in = readStream();
    // Input left after the stream's end, in the buffer or in the chunks.
    const auto more = [&]() {
        if (z.avail_in > 0)
            return true;
        unsigned char probe[1];
        try {
            return in.ReadBuffer(probe, 1) > 0;
        } catch (const FileFormatError&) {
            return true; // a chunk there, damaged too
        }
    };
    if (zipState != State::InflateBegun && zipState != State::InflateRunning) {
        // The stream ended with the last row (checksum checked) or never began.
        if (streamEnded && !afterEnd)
            afterEnd = more();
        return;
    }
    unsigned char rest[256];
    for (;;) {
        if (z.avail_in == 0) {
            const long long got = in.ReadBuffer(buffer.data(), (long long)(buffer.size()));
            if (got < 0)
                fail();
            if (got == 0) {
                // the data ends inside the stream: its check value unread
                cutBeforeCheck = true;
                end();
                return;
            }
            z.next_in = buffer.data();
            z.avail_in = uInt(got);
        }
        z.next_out = rest;
        z.avail_out = uInt(sizeof rest);
        const int rc = inflate(&z, Z_SYNC_FLUSH);
        beyondRows = beyondRows || z.avail_out < sizeof rest;
        if (rc == Z_STREAM_END) {
            afterEnd = more();
            end();
            return;
        }
        if (rc == Z_BUF_ERROR && z.avail_in > 0) {
            end();
            return;
        }
        if (rc == Z_BUF_ERROR)
            continue; // all input consumed: more is read

        if (rc != Z_OK)
            fail(); // zlib's message, as for the rows ("incorrect data check")
    }
}

int PngZipCodec::EncodeRow(const unsigned char* row, int n)
{
    BaseReadWrite& out = writeStream();
    if (zipState == State::Idle) {
        std::memset(&z, 0, sizeof z);
        if (deflateInit(&z, level) != Z_OK) {
            const QString message = zlibMessage(z);
            throw FileFormatError(message.isEmpty() ? QString::fromLatin1("zlib error") : message);
        }
        zipState = State::DeflateBegun;
        buffer.resize(kWriteBuffer);
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
    } else if (zipState != State::DeflateBegun && zipState != State::DeflateRunning) {
        throw FileFormatError::writeError();
    }
    int written = 0;
    z.next_in = const_cast<Bytef*>(row);
    z.avail_in = uInt(std::max(n, 0));
    while (z.avail_in > 0) {
        if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR)
            fail();
        if (z.avail_out == 0) {
            out.WriteBuffer(buffer.data(), (long long)buffer.size());
            written += int(buffer.size());
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
        }
    }
    zipState = State::DeflateRunning;
    return written;
}

int PngZipCodec::FlushData()
{
    if (zipState == State::InflateBegun || zipState == State::InflateRunning) {
        end();
        return 0;
    }
    if (zipState != State::DeflateBegun && zipState != State::DeflateRunning)
        return 0;
    BaseReadWrite& out = writeStream();
    int written = 0;
    for (;;) {
        const int rc = deflate(&z, Z_FINISH);
        if (rc == Z_STREAM_ERROR)
            fail();
        const std::size_t produced = buffer.size() - z.avail_out;
        if (produced > 0) {
            out.WriteBuffer(buffer.data(), (long long)produced);
            written += int(produced);
        }
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
        if (rc == Z_STREAM_END)
            break;
    }
    end();
    return written;
}

} // namespace Codecs

// ---------------------------------------------------------------- assembly

ImageDataScope::ImageDataScope(PngFileStruct& file) : m_file(file)
{
    m_proxy.reset(new PngProxy(file.Device(), file.DataChunks()));
    m_codec = std::make_shared<Codecs::PngZipCodec>(m_proxy.get(), file.hasCgBI, -1);
    file.SetCodec(m_codec);
}

ImageDataScope::ImageDataScope(PngFileStruct& file, int level) : m_file(file)
{
    m_proxy.reset(new PngProxy(file.Device()));
    m_codec = std::make_shared<Codecs::PngZipCodec>(m_proxy.get(), false, level);
    file.SetCodec(m_codec);
}

void ImageDataScope::Finish()
{
    // the structure lets go of the codec, the codec finishes its stream
    // through the proxy, the proxy writes its last chunk
    m_file.SetCodec(std::make_shared<Codecs::BaseCodec>(&m_file));
    if (m_codec) {
        std::shared_ptr<Codecs::PngZipCodec> codec = std::move(m_codec);
        try {
            codec->FlushData();
        } catch (...) {
            codec->stream = nullptr;
            throw;
        }
    }
    m_proxy->Finish();
}

void ImageDataScope::FinishReading(bool everyRow)
{
    if (!m_codec)
        return;
    m_codec->FinishReading();
    if (everyRow && m_codec->DataBeyondRows())
        m_file.AddDamage(
            QCoreApplication::translate("FileFormat", "the image data holds more than the picture's rows"));
    if (m_codec->DataAfterEnd())
        m_file.AddDamage(
            QCoreApplication::translate("FileFormat", "data follows the end of the compressed image data"));
    if (m_codec->CutBeforeCheck())
        m_file.AddDamage(QCoreApplication::translate(
            "FileFormat", "the compressed image data ends before its check value"));
}

void ImageDataScope::WriteStream(const unsigned char* bytes, std::size_t n)
{
    if (n > 0)
        m_proxy->WriteBuffer(bytes, (long long)n);
}

ImageDataScope::~ImageDataScope()
{
    m_file.SetCodec(std::make_shared<Codecs::BaseCodec>(&m_file));
    if (m_codec)
        m_codec->stream = nullptr; // never reaches the ended proxy
    m_codec.reset();
}

// ---------------------------------------------------------------- filters

namespace Png {

namespace {

// Loads N bytes (3, 4, 6 or 8) into the low bytes of a register, the rest
// 0. Built in a general register: a wide load from narrower stores would
// stall store forwarding.
template <unsigned N> inline __m128i loadPixel(const unsigned char* p)
{
    std::uint64_t v;
    if (N == 8) {
        std::memcpy(&v, p, 8);
    } else if (N == 4 || N == 6) {
        std::uint32_t lo;
        std::memcpy(&lo, p, 4);
        v = lo;
        if (N == 6) {
            std::uint16_t hi;
            std::memcpy(&hi, p + 4, 2);
            v |= std::uint64_t(hi) << 32;
        }
    } else {
        std::uint16_t lo;
        std::memcpy(&lo, p, 2);
        v = lo | (std::uint64_t(p[2]) << 16);
    }
    return _mm_cvtsi64_si128(static_cast<long long>(v));
}

template <unsigned N> inline void storePixel(unsigned char* p, __m128i v)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(_mm_cvtsi128_si64(v));
    std::memcpy(p, &bits, N);
}

inline __m128i abs16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

inline __m128i select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// One pixel of N bytes at a time, its samples in 16-bit lanes: the
// filters whose prediction depends on the pixel to the left. `row` holds
// the previous row on entry: each pixel above is read before its place is
// written, so no copy of it is needed.
template <unsigned N> void unfilterPixels(int type, const unsigned char* f, unsigned char* row, std::size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;
    const std::size_t whole = n - n % N;
    for (std::size_t i = 0; i < whole; i += N) {
        const __m128i x = loadPixel<N>(f + i);
        __m128i predictor;
        if (type == 1) {
            predictor = a;
        } else {
            const __m128i b = _mm_unpacklo_epi8(loadPixel<N>(row + i), zero);
            if (type == 3) {
                predictor = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
            } else {
                __m128i pa = _mm_sub_epi16(b, c); // p - a
                __m128i pb = _mm_sub_epi16(a, c); // p - b
                __m128i pc = _mm_add_epi16(pa, pb); // p - c
                pa = abs16(pa);
                pb = abs16(pb);
                pc = abs16(pc);
                const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
                predictor = select(_mm_cmpeq_epi16(smallest, pa), a,
                                   select(_mm_cmpeq_epi16(smallest, pb), b, c));
                c = b;
            }
        }
        const __m128i out = _mm_add_epi8(x, _mm_packus_epi16(predictor, predictor));
        storePixel<N>(row + i, out);
        a = _mm_unpacklo_epi8(out, zero);
    }
}

} // namespace

void unfilterRow(int type, const unsigned char* f, unsigned char* row, std::size_t n, unsigned bpp,
                 unsigned char* scratch)
{
    if ((type == 1 || type == 3 || type == 4) && n % bpp == 0) {
        switch (bpp) {
        case 3: unfilterPixels<3>(type, f, row, n); return;
        case 4: unfilterPixels<4>(type, f, row, n); return;
        case 6: unfilterPixels<6>(type, f, row, n); return;
        case 8: unfilterPixels<8>(type, f, row, n); return;
        default: break;
        }
    }
    const std::size_t b = std::min<std::size_t>(bpp, n);
    switch (type) {
    case 1: // Sub
        std::memcpy(row, f, b);
        for (std::size_t i = b; i < n; ++i)
            row[i] = static_cast<unsigned char>(f[i] + row[i - bpp]);
        break;
    case 2: // Up
        for (std::size_t i = 0; i < n; ++i)
            row[i] = static_cast<unsigned char>(f[i] + row[i]);
        break;
    case 3: // Average
        for (std::size_t i = 0; i < b; ++i)
            row[i] = static_cast<unsigned char>(f[i] + (row[i] >> 1));
        for (std::size_t i = b; i < n; ++i)
            row[i] = static_cast<unsigned char>(f[i] + ((unsigned(row[i - bpp]) + row[i]) >> 1));
        break;
    case 4: { // Paeth: c is the old byte above and to the left
        std::memcpy(scratch, row, n);
        for (std::size_t i = 0; i < b; ++i)
            row[i] = static_cast<unsigned char>(f[i] + row[i]); // a = c = 0: the predictor is b
        for (std::size_t i = b; i < n; ++i)
            row[i] = static_cast<unsigned char>(f[i] + paeth(row[i - bpp], scratch[i], scratch[i - bpp]));
        break;
    }
    default: // None, and unknown types
        std::memcpy(row, f, n);
        break;
    }
}

void deflatePiece(const unsigned char* data, std::size_t n, std::size_t window, int level, bool last,
                  DeflatedPiece& out)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        const QString message = zlibMessage(z);
        throw FileFormatError(message.isEmpty() ? QString::fromLatin1("zlib error") : message);
    }
    DeflateOwner deflating(&z);
    auto fail = [&z]() {
        const QString message = zlibMessage(z);
        throw FileFormatError(message.isEmpty() ? QString::fromLatin1("zlib error") : message);
    };
    const std::size_t dictionary = std::min<std::size_t>(window, 32768);
    if (dictionary > 0 && deflateSetDictionary(&z, data - dictionary, uInt(dictionary)) != Z_OK)
        fail();
    // room for the whole piece as a rule; grown when not
    out.bytes.resize(deflateBound(&z, uLong(n)) + 64);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(n);
    z.next_out = out.bytes.data();
    z.avail_out = uInt(out.bytes.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        const int rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR)
            fail();
        if (last ? rc == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0))
            break;
        if (z.avail_out == 0) {
            const std::size_t done = std::size_t(z.total_out);
            out.bytes.resize(out.bytes.size() * 2);
            z.next_out = out.bytes.data() + done;
            z.avail_out = uInt(out.bytes.size() - done);
        }
    }
    out.bytes.resize(std::size_t(z.total_out));
    deflating.reset();
    out.adler = adler32(adler32(0, nullptr, 0), data, uInt(n));
}

void zlibHeader(int level, unsigned char out[2])
{
    if (level < 0)
        level = 6;
    const unsigned flags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = ((Z_DEFLATED + (7u << 4)) << 8) | (flags << 6);
    header += 31 - header % 31;
    out[0] = static_cast<unsigned char>(header >> 8);
    out[1] = static_cast<unsigned char>(header);
}

int chooseFilter(const unsigned char* row, const unsigned char* prior, std::size_t n, unsigned bpp,
                 std::vector<std::uint8_t>* out)
{
    const int candidates = prior ? 5 : 2;
    std::uint32_t counts[5][256];
    std::memset(counts, 0, sizeof counts);
    unsigned char* d[5];
    for (int t = 0; t < 5; ++t) {
        d[t] = out[t].data() + 1;
        out[t][0] = static_cast<unsigned char>(t);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int x = row[i];
        const int a = i >= bpp ? row[i - bpp] : 0;
        const unsigned char v0 = static_cast<unsigned char>(x);
        const unsigned char v1 = static_cast<unsigned char>(x - a);
        d[0][i] = v0;
        d[1][i] = v1;
        ++counts[0][v0];
        ++counts[1][v1];
        if (prior) {
            const int bb = prior[i];
            const int c = i >= bpp ? prior[i - bpp] : 0;
            const unsigned char v2 = static_cast<unsigned char>(x - bb);
            const unsigned char v3 = static_cast<unsigned char>(x - ((a + bb) >> 1));
            const unsigned char v4 = static_cast<unsigned char>(x - paeth(a, bb, c));
            d[2][i] = v2;
            d[3][i] = v3;
            d[4][i] = v4;
            ++counts[2][v2];
            ++counts[3][v3];
            ++counts[4][v4];
        }
    }
    // H = -sum p ln p with p over count + 1 bytes: terms in double, the sum
    // in single precision; the first of equal entropies wins.
    const float total = float(n + 1);
    int best = 0;
    float bestH = 0;
    for (int t = 0; t < candidates; ++t) {
        float h = 0;
        for (int v = 0; v < 256; ++v) {
            if (!counts[t][v])
                continue;
            const float p = float(counts[t][v]) / total;
            h = float(h - double(p) * std::log(double(p)));
        }
        if (t == 0 || h < bestH) {
            best = t;
            bestH = h;
        }
    }
    return best;
}

} // namespace Png

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
