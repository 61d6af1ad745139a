/*
 * Packs rows of samples into zlib streams and unpacks them again, with a plain, a prefixed and a
 * lossy variant for tiles. MakeNuvelCodec picks the class from a type number. The typed EncodeRow
 * and DecodeRow overloads forward to one template per class, which arranges the samples as bytes
 * in the file's order and passes them to the shared deflateBytes and inflateBytes. The lossy
 * variant puts a cosine transform and rounding to signed bytes in front of that. The work buffers
 * are members reused from call to call, so one codec object must handle one row at a time.
 */
#include "document/fileformat/formats/nuvel/NuvelCodecs.h"

#include "datastorage/FloatToInt.h"
#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/ByteOrder.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/codecs/ZStreamOwner.h"
#include "document/fileformat/formats/nuvel/BlockFileStruct.h"

#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

// Compressed bytes move between zlib and the stream in pieces of this size.
constexpr int kTransfer = 4096;
// The samples of one tile of 64 by 64. It equals the transfer size by coincidence only: the
// transfer size can change freely, while this number is part of how tiles are stored.
constexpr int kTileSamples = 4096;

[[noreturn]] void zlibFailure(const z_stream& z)
{
    // zlib may leave msg null, and the error then carries no text.
    throw FileFormatError(ErrorKind::Generic, z.msg ? QString::fromLatin1(z.msg) : QString());
}

// Byte positions of the coefficients in the coefficient stream, indexed by
// block * 256 + v * 16 + u.
const std::array<unsigned short, 4096>& coefficientOrder()
{
    // Built once, on first use. The stream holds the low-frequency half of all 16 blocks first,
    // 136 coefficients each (16 * 136 = 2176), and then the other 120 of each block (16 * 120 =
    // 1920), 4096 together. Encoder and decoder share this table, so a change to it makes stored
    // tiles unreadable.
    static const std::array<unsigned short, 4096> order = [] {
        std::array<unsigned short, 4096> o {};
        for (int b = 0; b < 16; ++b)
            for (int v = 0; v < 16; ++v)
                for (int u = 0; u < 16; ++u) {
                    // The diagonal of the coefficient; within one diagonal v falls as the position
                    // rises. In block 1, v = 1, u = 0 lands at 136 + 1 + 0 = 137 and v = 0, u = 1
                    // at 138. In block 0, the first of the second half is v = 15, u = 1: 2176 +
                    // 120 - 15 * 16 / 2 = 2176. The last position is 2176 + 15 * 120 + 119 = 4095.
                    const int d = v + u;
                    int pos;
                    if (d < 16)
                        pos = b * 136 + d * (d + 1) / 2 + (d - v);
                    else
                        pos = 2176 + b * 120 + 120 - (31 - d) * (32 - d) / 2 + (15 - v);
                    o[size_t(b * 256 + v * 16 + u)] = static_cast<unsigned short>(pos);
                }
        return o;
    }();
    return order;
}

} // namespace

// ---------------------------------------------------------------- NuvelZipCodec

NuvelZipCodec::NuvelZipCodec(BaseReadWrite* stream) : BaseCodec(stream), m_transfer(kTransfer, 0) {}

NuvelZipCodec::~NuvelZipCodec() = default;

// Writes the bytes as one complete zlib stream of their own and returns its compressed length. No
// state passes from one row to the next, so each row can be unpacked by itself.
int NuvelZipCodec::deflateBytes(const unsigned char* data, long long n)
{
    BaseReadWrite& out = writeStream();
    z_stream z;
    // Null allocator fields make zlib use its own allocation, and a null msg keeps zlibFailure
    // from reading an unset pointer.
    std::memset(&z, 0, sizeof z);
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        zlibFailure(z);
    // Constructed only once deflateInit succeeded, since a failed start leaves no stream to end.
    DeflateOwner deflating(&z);
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(n);
    long long total = 0;
    for (;;) {
        z.next_out = m_transfer.data();
        z.avail_out = static_cast<uInt>(m_transfer.size());
        // The whole input is already given, so every call asks to finish and is repeated with an
        // emptied buffer. A row that packs to 5000 bytes is written as 4096 and then 904.
        const int rc = deflate(&z, Z_FINISH);
        // Z_BUF_ERROR only says that this call made no progress, so it is not treated as a
        // failure.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            zlibFailure(z);
        const long long produced = static_cast<long long>(m_transfer.size()) - z.avail_out;
        if (produced > 0) {
            out.WriteBuffer(m_transfer.data(), produced);
            total += produced;
        }
        if (rc == Z_STREAM_END)
            break;
    }
    return int(total);
}

// Unpacks one zlib stream into at most n bytes and returns how many were produced. The count is
// smaller than n when the stream holds less or the input ends early, so callers must compare it.
// Damaged data throws. On success the input stands right behind the compressed row, ready for
// whatever follows it.
long long NuvelZipCodec::inflateBytes(unsigned char* outBytes, long long n)
{
    BaseReadWrite& in = readStream();
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        zlibFailure(z);
    InflateOwner inflating(&z);
    z.next_out = outBytes;
    z.avail_out = static_cast<uInt>(n);
    bool ended = false;
    for (;;) {
        if (z.avail_in == 0) {
            const long long got = in.ReadBuffer(m_transfer.data(), static_cast<long long>(m_transfer.size()));
            if (got < 0)
                throw FileFormatError::readError();
            // The end of the input is not an error at this point: what was unpacked so far is
            // counted and returned.
            if (got == 0)
                break;
            z.next_in = m_transfer.data();
            z.avail_in = static_cast<uInt>(got);
        }
        const int rc = inflate(&z, Z_SYNC_FLUSH);
        // Z_BUF_ERROR is missing from this list on purpose of the loop: it means that more input
        // is needed, and the next round fetches it.
        if (rc == Z_MEM_ERROR || rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_STREAM_ERROR)
            zlibFailure(z);
        if (rc == Z_STREAM_END) {
            ended = true;
            break;
        }
        if (z.avail_out == 0)
            break;
    }
    const long long produced = n - static_cast<long long>(z.avail_out);
    // A full row is not yet the end of its stream: inflate on to the end so
    // that zlib checks the Adler-32 trailer (damaged tile data must never
    // load as a tile with changed pixels); a stream that ends before its
    // trailer is a read error. Output beyond the row means that the row's
    // length (a tile's, a text block's count of units) is not the stream's:
    // damage, never a row cut short in silence.
    if (!ended && produced == n) {
        // Surplus output lands here and is thrown away. Only the fact that there was some is kept,
        // in more.
        unsigned char rest[64];
        bool more = false;
        for (;;) {
            if (z.avail_in == 0) {
                const long long got = in.ReadBuffer(m_transfer.data(), static_cast<long long>(m_transfer.size()));
                if (got <= 0)
                    throw FileFormatError::readError();
                z.next_in = m_transfer.data();
                z.avail_in = static_cast<uInt>(got);
            }
            z.next_out = rest;
            z.avail_out = sizeof rest;
            const int rc = inflate(&z, Z_SYNC_FLUSH);
            more = more || z.avail_out != sizeof rest;
            if (rc == Z_STREAM_END)
                break;
            // Running out of input is the one harmless case of Z_BUF_ERROR here, because the next
            // round refills it.
            if (rc != Z_OK && !(rc == Z_BUF_ERROR && z.avail_in == 0))
                zlibFailure(z);
        }
        if (more)
            throw NuvelDamagedFile();
    }
    // Give back what was read beyond the compressed row.
    if (z.avail_in > 0) {
        QIODevice* device = in.Device();
        if (device && !device->isSequential()) {
            // If 4096 bytes were read and the row took 1000 of them, the position goes back by
            // 3096.
            in.Seek(in.Position() - z.avail_in);
        } else {
            // A sequential device cannot seek, so the bytes are pushed back one by one. The last
            // goes first, so that the next read delivers next_in[0] first.
            for (unsigned i = z.avail_in; i > 0; --i)
                in.ungetChar(z.next_in[i - 1]);
        }
    }
    return produced;
}

template <typename T> int NuvelZipCodec::encodeWide(const T* row, int n)
{
    if (n <= 0)
        return 0;
    BaseReadWrite& out = writeStream();
    // The samples go out as they lie in memory, without a copy.
    if (out.isLittleEndian())
        return deflateBytes(reinterpret_cast<const unsigned char*>(row), static_cast<long long>(n) * sizeof(T));
    // Big-endian file: a byte-swapped copy in the conversion array of the width.
    if (sizeof(T) == 2) {
        // The row is const, so the swap needs a copy. Every branch is compiled for each T, which
        // is why the bytes are moved with memcpy instead of by assignment.
        m_conv16.resize(size_t(n));
        std::memcpy(m_conv16.data(), row, size_t(n) * sizeof(T));
        byteSwapInPlace(m_conv16.data(), n);
        return deflateBytes(reinterpret_cast<const unsigned char*>(m_conv16.data()), static_cast<long long>(n) * 2);
    }
    if (sizeof(T) == 4) {
        m_conv32.resize(size_t(n));
        std::memcpy(m_conv32.data(), row, size_t(n) * sizeof(T));
        byteSwapInPlace(m_conv32.data(), n);
        return deflateBytes(reinterpret_cast<const unsigned char*>(m_conv32.data()), static_cast<long long>(n) * 4);
    }
    // Only the 8-byte samples are left at this point.
    m_conv64.resize(size_t(n));
    std::memcpy(m_conv64.data(), row, size_t(n) * sizeof(T));
    byteSwapInPlace(m_conv64.data(), n);
    return deflateBytes(reinterpret_cast<const unsigned char*>(m_conv64.data()), static_cast<long long>(n) * 8);
}

template <typename T> int NuvelZipCodec::decodeWide(T* row, int n)
{
    if (n <= 0)
        return 0;
    // Unpacks directly into the caller's row, which therefore needs room for n samples.
    const long long bytes = inflateBytes(reinterpret_cast<unsigned char*>(row), static_cast<long long>(n) * sizeof(T));
    if (bytes <= 0)
        return int(bytes);
    // Counts whole samples only: 7 bytes of a 2-byte type give 3. Just these are swapped below,
    // and the rest of the row is not touched.
    const int count = int(bytes / static_cast<long long>(sizeof(T)));
    if (!readStream().isLittleEndian())
        byteSwapInPlace(row, count);
    return count;
}

// Single bytes have no byte order, so they skip the wide path.
int NuvelZipCodec::EncodeRow(const unsigned char* row, int n) { return n > 0 ? deflateBytes(row, n) : 0; }
int NuvelZipCodec::EncodeRow(const unsigned short* row, int n) { return encodeWide(row, n); }
int NuvelZipCodec::EncodeRow(const float* row, int n) { return encodeWide(row, n); }
int NuvelZipCodec::EncodeRow(const double* row, int n) { return encodeWide(row, n); }
int NuvelZipCodec::DecodeRow(unsigned char* row, int n) { return n > 0 ? int(inflateBytes(row, n)) : 0; }
int NuvelZipCodec::DecodeRow(unsigned short* row, int n) { return decodeWide(row, n); }
int NuvelZipCodec::DecodeRow(float* row, int n) { return decodeWide(row, n); }
int NuvelZipCodec::DecodeRow(double* row, int n) { return decodeWide(row, n); }

// ---------------------------------------------------------------- NuvelZipPredCodec

template <typename T> int NuvelZipPredCodec::encodeTile(const T* row, int n)
{
    // Only a row of exactly one tile gets the prefixed form; any other length is stored as by the
    // base class. The decoder decides by the same n, so a row has to be read with the length it
    // was written with.
    if (n != kTileSamples)
        return NuvelZipCodec::EncodeRow(row, n);
    const size_t bytes = size_t(n) * sizeof(T);
    m_scratch.resize(bytes + 1);
    // One zero byte precedes the samples, so a tile of 2-byte samples is packed from 8193 bytes.
    // The decoder steps over this byte without looking at it.
    m_scratch[0] = 0;
    std::memcpy(m_scratch.data() + 1, row, bytes);
    if (!writeStream().isLittleEndian() && sizeof(T) > 1) {
        for (int i = 0; i < n; ++i) {
            // Behind the prefix the samples start at an odd address, so each goes through an
            // aligned local variable.
            T v;
            std::memcpy(&v, m_scratch.data() + 1 + size_t(i) * sizeof(T), sizeof(T));
            v = byteSwapped(v);
            std::memcpy(m_scratch.data() + 1 + size_t(i) * sizeof(T), &v, sizeof(T));
        }
    }
    return deflateBytes(m_scratch.data(), static_cast<long long>(bytes + 1));
}

template <typename T> int NuvelZipPredCodec::decodeTile(T* row, int n)
{
    if (n != kTileSamples)
        return NuvelZipCodec::DecodeRow(row, n);
    const size_t bytes = size_t(n) * sizeof(T);
    m_scratch.resize(bytes + 1);
    const long long produced = inflateBytes(m_scratch.data(), static_cast<long long>(bytes + 1));
    // Nothing unpacked means no prefix either, so the subtraction below never starts from 0.
    if (produced <= 0)
        return 0;
    // The prefix is taken off first: 8193 bytes of a 2-byte type give 8192 / 2 = 4096 samples, a
    // short result of 101 bytes gives 50.
    const int count = int((produced - 1) / static_cast<long long>(sizeof(T)));
    std::memcpy(row, m_scratch.data() + 1, size_t(count) * sizeof(T));
    // Swapped after the copy, when the samples lie aligned in the row.
    if (!readStream().isLittleEndian() && sizeof(T) > 1)
        byteSwapInPlace(row, count);
    return count;
}

int NuvelZipPredCodec::EncodeRow(const unsigned char* row, int n) { return encodeTile(row, n); }
int NuvelZipPredCodec::EncodeRow(const unsigned short* row, int n) { return encodeTile(row, n); }
int NuvelZipPredCodec::EncodeRow(const float* row, int n) { return encodeTile(row, n); }
int NuvelZipPredCodec::EncodeRow(const double* row, int n) { return encodeTile(row, n); }
int NuvelZipPredCodec::DecodeRow(unsigned char* row, int n) { return decodeTile(row, n); }
int NuvelZipPredCodec::DecodeRow(unsigned short* row, int n) { return decodeTile(row, n); }
int NuvelZipPredCodec::DecodeRow(float* row, int n) { return decodeTile(row, n); }
int NuvelZipPredCodec::DecodeRow(double* row, int n) { return decodeTile(row, n); }

// ---------------------------------------------------------------- NuvelLossyCodec

NuvelLossyCodec::NuvelLossyCodec(BaseReadWrite* stream)
    : NuvelZipCodec(stream), m_work(size_t(Side * Side), 0.f), m_temp(size_t(Side * Side), 0.f)
{
    const double pi = 3.14159265358979323846;
    // The first row is sqrt(1/16) = 0.25 and the others are scaled by sqrt(2/16) = 0.35355. This
    // makes the matrix orthonormal, so DecodeDCT can undo EncodeDCT with the same matrix, indexed
    // the other way round.
    for (int x = 0; x < Block; ++x)
        m_matrix[x] = 0.25f;
    for (int u = 1; u < Block; ++u)
        for (int x = 0; x < Block; ++x)
            m_matrix[u * Block + x] = float(std::cos((2.0 * x + 1.0) * u * pi / 32.0) * 0.3535533905932738);
}

int NuvelLossyCodec::coefficientPosition(int block, int v, int u)
{
    return coefficientOrder()[size_t(block * 256 + v * 16 + u)];
}

void NuvelLossyCodec::EncodeDCT()
{
    const float* M = m_matrix;
    for (int by = 0; by < Side; by += Block)
        for (int bx = 0; bx < Side; bx += Block) {
            // Rows: T[y][u] = sum_x B[y][x] * M[u][x].
            for (int y = 0; y < Block; ++y) {
                const float* b = &m_work[size_t((by + y) * Side + bx)];
                float* t = &m_temp[size_t((by + y) * Side + bx)];
                for (int u = 0; u < Block; ++u) {
                    float s = 0.f;
                    for (int x = 0; x < Block; ++x)
                        s += b[x] * M[u * Block + x];
                    t[u] = s;
                }
            }
            // Columns: C[v][u] = 1/16 * sum_y M[v][y] * T[y][u].
            for (int u = 0; u < Block; ++u)
                for (int v = 0; v < Block; ++v) {
                    float s = 0.f;
                    for (int y = 0; y < Block; ++y)
                        s += M[v * Block + y] * m_temp[size_t((by + y) * Side + bx + u)];
                    // The second pass may overwrite m_work because it reads m_temp alone, and the
                    // row pass of this block is complete by then.
                    m_work[size_t((by + v) * Side + bx + u)] = s / 16.f;
                }
        }
}

// The factor 16 takes back the division made when encoding. A block with only a first coefficient
// of 100 gives 25 after the rows and 16 * 0.25 * 25 = 100 for every sample.
void NuvelLossyCodec::DecodeDCT()
{
    const float* M = m_matrix;
    for (int by = 0; by < Side; by += Block)
        for (int bx = 0; bx < Side; bx += Block) {
            // Rows: T[v][x] = sum_u C[v][u] * M[u][x].
            for (int v = 0; v < Block; ++v) {
                const float* c = &m_work[size_t((by + v) * Side + bx)];
                float* t = &m_temp[size_t((by + v) * Side + bx)];
                for (int x = 0; x < Block; ++x) {
                    float s = 0.f;
                    for (int u = 0; u < Block; ++u)
                        s += c[u] * M[u * Block + x];
                    t[x] = s;
                }
            }
            // Columns: S[y][x] = 16 * sum_v M[v][y] * T[v][x].
            for (int x = 0; x < Block; ++x)
                for (int y = 0; y < Block; ++y) {
                    float s = 0.f;
                    for (int v = 0; v < Block; ++v)
                        s += M[v * Block + y] * m_temp[size_t((by + v) * Side + bx + x)];
                    m_work[size_t((by + y) * Side + bx + x)] = 16.f * s;
                }
        }
}

void NuvelLossyCodec::quantise()
{
    // Rounded half away from zero; coefficients beyond a signed byte are
    // held at its ends (NaN gives the lower end).
    const auto& order = coefficientOrder();
    // Grows the buffer where needed and never shrinks it.
    m_scratch.resize(std::max<size_t>(m_scratch.size(), size_t(kTileSamples)));
    for (int b = 0; b < 16; ++b) {
        const int by = (b / 4) * Block, bx = (b % 4) * Block;
        for (int v = 0; v < Block; ++v)
            for (int u = 0; u < Block; ++u) {
                const float c = m_work[size_t((by + v) * Side + bx + u)];
                // Adding the half with the sign before cutting gives 2.5 -> 3, -2.5 -> -3 and 2.4
                // -> 2.
                int q = c < 0.f ? truncToInt32(c - 0.5f) : truncToInt32(c + 0.5f);
                q = std::min(127, std::max(-128, q));
                // Stored as two's complement, so -1 becomes byte 255. dequantise reads it back
                // through signed char; without that cast, negative coefficients would return as
                // large positive ones.
                m_scratch[order[size_t(b * 256 + v * 16 + u)]] = static_cast<unsigned char>(static_cast<signed char>(q));
            }
    }
}

bool NuvelLossyCodec::dequantise(int n)
{
    m_scratch.resize(size_t(std::max(n, kTileSamples)));
    const long long got = inflateBytes(m_scratch.data(), kTileSamples);
    // m_work is not yet touched here, so a short stream leaves no half-filled tile behind.
    if (got < kTileSamples)
        return false;
    const auto& order = coefficientOrder();
    for (int b = 0; b < 16; ++b) {
        const int by = (b / 4) * Block, bx = (b % 4) * Block;
        for (int v = 0; v < Block; ++v)
            for (int u = 0; u < Block; ++u)
                m_work[size_t((by + v) * Side + bx + u)]
                    = float(static_cast<signed char>(m_scratch[order[size_t(b * 256 + v * 16 + u)]]));
    }
    return true;
}

template <typename T> int NuvelLossyCodec::encodeTile(const T* row, int n)
{
    // The codec works on whole tiles only.
    if (n < kTileSamples)
        throw FileFormatError::writeError();
    // Brings every type to the same range around zero, -128 to 127, that the rounded coefficients
    // are made for. 255, 65535 (65535 / 257 = 255) and 1.0 all become 127, and 0 becomes -128.
    // Samples beyond the first 4096 are not read.
    for (int i = 0; i < kTileSamples; ++i) {
        float w;
        if (std::is_same<T, unsigned char>::value)
            w = float(row[i]) - 128.f;
        else if (std::is_same<T, unsigned short>::value)
            w = float(row[i]) / 257.f - 128.f;
        else if (std::is_same<T, float>::value)
            w = float(row[i]) * 255.f - 128.f;
        else
            w = float(double(row[i]) * 255.0 - 128.0);
        m_work[size_t(i)] = w;
    }
    // The three steps hand on through members: the transform works in m_work, quantise moves the
    // result to m_scratch, and that is packed.
    EncodeDCT();
    m_scratch.resize(size_t(std::max(n, kTileSamples)));
    quantise();
    return deflateBytes(m_scratch.data(), kTileSamples);
}

template <typename T> int NuvelLossyCodec::decodeTile(T* row, int n)
{
    // A row shorter than a tile gives 0 samples here, where the encoder throws.
    if (n < kTileSamples)
        return 0;
    // A short coefficient stream is a damaged tile, never a tile of zeros.
    if (!dequantise(n))
        return 0;
    DecodeDCT();
    for (int i = 0; i < kTileSamples; ++i) {
        const float w = m_work[size_t(i)];
        if (std::is_same<T, unsigned char>::value) {
            // Cut toward zero and then limited, because rounded coefficients can push a sample
            // past the ends: -130 gives -2 and then 0, and 130 gives 258 and then 255.
            const int v = truncToInt32(w + 128.f);
            row[i] = static_cast<T>(std::min(255, std::max(0, v)));
        } else if (std::is_same<T, unsigned short>::value) {
            // Multiplying by 257 reaches the full range: 127 gives 255 * 257 = 65535.
            const int v = truncToInt32((w + 128.f) * 257.f);
            row[i] = static_cast<T>(std::min(65535, std::max(0, v)));
        } else {
            float f = (w + 128.f) / 255.f;
            // Written so that NaN fails both comparisons and becomes 0.
            f = f > 1.f ? 1.f : (f >= 0.f ? f : 0.f);
            row[i] = static_cast<T>(f);
        }
    }
    return kTileSamples;
}

int NuvelLossyCodec::EncodeRow(const unsigned char* row, int n) { return encodeTile(row, n); }
int NuvelLossyCodec::EncodeRow(const unsigned short* row, int n) { return encodeTile(row, n); }
int NuvelLossyCodec::EncodeRow(const float* row, int n) { return encodeTile(row, n); }
int NuvelLossyCodec::EncodeRow(const double* row, int n) { return encodeTile(row, n); }
int NuvelLossyCodec::DecodeRow(unsigned char* row, int n) { return decodeTile(row, n); }
int NuvelLossyCodec::DecodeRow(unsigned short* row, int n) { return decodeTile(row, n); }
int NuvelLossyCodec::DecodeRow(float* row, int n) { return decodeTile(row, n); }
int NuvelLossyCodec::DecodeRow(double* row, int n) { return decodeTile(row, n); }

// ---------------------------------------------------------------- factories

std::shared_ptr<BaseCodec> MakeNuvelCodec(int type, BaseReadWrite* stream)
{
    // An unknown type gives a null pointer, which the caller has to test before use.
    switch (type) {
    case ctRaw: return std::make_shared<BaseCodec>(stream);
    case ctZip: return std::make_shared<NuvelZipCodec>(stream);
    case ctZipPred: return std::make_shared<NuvelZipPredCodec>(stream);
    case ctLossy: return std::make_shared<NuvelLossyCodec>(stream);
    default: return nullptr;
    }
}

std::shared_ptr<BaseCodec> RebindNuvelCodec(const std::shared_ptr<BaseCodec>& codec, BaseReadWrite* stream)
{
    // Makes a new codec of the same kind on another stream, with buffers of its own. A null codec
    // fails every cast and yields the raw BaseCodec.
    BaseCodec* c = codec.get();
    if (dynamic_cast<NuvelLossyCodec*>(c))
        return std::make_shared<NuvelLossyCodec>(stream);
    if (dynamic_cast<NuvelZipPredCodec*>(c))
        return std::make_shared<NuvelZipPredCodec>(stream);
    // Tested after the two classes derived from it. Placed first, it would match them too and turn
    // a lossy or prefixed codec into a plain one.
    if (dynamic_cast<NuvelZipCodec*>(c))
        return std::make_shared<NuvelZipCodec>(stream);
    return std::make_shared<BaseCodec>(stream);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
