#pragma once
// Test-only encoders of the vendor row codecs: each writes the bit stream
// a camera would for given samples, from the format's rules (canonical
// Huffman codes, the predictors, the block layouts), independently of the
// decoders.

#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace RawTesting {

// Bits most significant first; JPEG stuffing (0xFF 0x00) or 32-bit
// little-endian words on request.
class BitWriter {
public:
    enum Mode { Plain, Jpeg, Words32LE };
    explicit BitWriter(Mode mode = Plain) : m_mode(mode) {}
    void put(std::uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_acc = (m_acc << 1) | ((value >> i) & 1);
            if (++m_n == (m_mode == Words32LE ? 32 : 8))
                flush();
        }
    }
    // Pads with zeros to the next byte (word) boundary.
    std::vector<unsigned char> finish()
    {
        while (m_n != 0)
            put(0, 1);
        return bytes;
    }
    std::size_t bitCount() const { return bytes.size() * 8 + std::size_t(m_n); }
    std::vector<unsigned char> bytes;

private:
    void flush()
    {
        if (m_mode == Words32LE) {
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<unsigned char>(m_acc >> (8 * k)));
        } else {
            bytes.push_back(static_cast<unsigned char>(m_acc));
            if (m_mode == Jpeg && (m_acc & 0xFF) == 0xFF)
                bytes.push_back(0);
        }
        m_acc = 0;
        m_n = 0;
    }
    Mode m_mode;
    std::uint64_t m_acc = 0;
    int m_n = 0;
};

// Canonical codes (T.81 Annex C) of 16 counts and their symbols:
// symbol -> (code, length); inverted complements every code.
inline std::map<unsigned, std::pair<unsigned, int>> CanonicalCodes(const unsigned char* counts,
                                                                   const unsigned char* symbols, bool inverted = false)
{
    std::map<unsigned, std::pair<unsigned, int>> codes;
    unsigned code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < counts[length - 1]; ++i) {
            const unsigned c = inverted ? code ^ ((1u << length) - 1) : code;
            codes.emplace(symbols[k++], std::make_pair(c, length));
            ++code;
        }
        code <<= 1;
    }
    return codes;
}

// JPEG's category and raw bits of a difference.
inline int Category(int d)
{
    int t = 0;
    for (unsigned a = unsigned(std::abs(d)); a; a >>= 1)
        ++t;
    return t;
}
inline std::uint32_t DifferenceBits(int d, int t) { return d >= 0 ? std::uint32_t(d) : std::uint32_t(d + (1 << t) - 1); }
// A difference of 16-bit samples in -32768..32767.
inline int Wrap16(int d) { return int(static_cast<short>(static_cast<unsigned short>(d & 0xFFFF))); }

inline void PutCode(BitWriter& w, const std::map<unsigned, std::pair<unsigned, int>>& codes, unsigned symbol)
{
    const auto it = codes.find(symbol);
    if (it == codes.end()) {
        std::fprintf(stderr, "no code for symbol 0x%X\n", symbol);
        std::abort();
    }
    const auto& c = it->second;
    w.put(c.first, c.second);
}


// ---- Pentax and Samsung Huffman rows ----

// Rows of differences to the last sample of the same colour; the first two
// samples of a row chain vertically per parity (`parityOf` row -> pair).
// symbolOf maps a difference category to the table's symbol.
template <typename ParityOf>
std::vector<unsigned char> EncodeChained(const std::vector<unsigned short>& s, int width, int rows,
                                         const std::map<unsigned, std::pair<unsigned, int>>& codes,
                                         const unsigned short* initial, ParityOf parityOf)
{
    BitWriter w;
    int vertical[2][2] = {{initial[0], initial[1]}, {initial[2], initial[3]}};
    for (int y = 0; y < rows; ++y) {
        const int p = parityOf(y);
        int h[2] = {0, 0};
        for (int x = 0; x < width; ++x) {
            const int v = s[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            const int pred = x < 2 ? vertical[p][x] : h[x & 1];
            const int d = Wrap16(v - pred);
            const int t = Category(d);
            PutCode(w, codes, unsigned(t));
            w.put(DifferenceBits(d, t), t);
            if (x < 2)
                vertical[p][x] = v;
            h[x & 1] = v;
        }
    }
    return w.finish();
}

// Samsung's published Huffman code pairs (length, left-aligned code) by
// difference category.
inline std::map<unsigned, std::pair<unsigned, int>> SamsungCodes()
{
    std::map<unsigned, std::pair<unsigned, int>> codes;
    const unsigned pairs[14][2] = {{6, 0xD000}, {5, 0xD800}, {4, 0xF000}, {4, 0xC000}, {3, 0x0000},
                                   {2, 0x8000}, {2, 0x4000}, {3, 0x2000}, {4, 0xE000}, {7, 0xD400},
                                   {8, 0xD600}, {9, 0xD700}, {10, 0xD780}, {10, 0xD7C0}};
    for (unsigned k = 0; k < 14; ++k)
        codes[k] = {pairs[k][1] >> (16 - pairs[k][0]), int(pairs[k][0])};
    return codes;
}

// ---- Samsung block codecs ----

// Bits of the two's-complement form of d (0 for 0).
inline int SignedLength(int d)
{
    int i = 0;
    while (d < -(1 << (i > 0 ? i - 1 : 0)) || d >= (i > 0 ? (1 << (i - 1)) : 1) || (i == 0 && d != 0))
        ++i;
    return i;
}

inline int Nearest(const std::vector<unsigned short>& row, long i)
{
    return row[std::size_t(std::min<long>(std::max<long>(i, 0), long(row.size()) - 1))];
}

// SamsungCodec: per group a direction bit, four 2-bit length changes,
// the even then the odd positions; each row padded to a whole word.
inline std::vector<unsigned char> EncodeSamsungRows(const std::vector<unsigned short>& s, int n, int rows, unsigned seed,
                                             std::vector<std::size_t>& rowOffsets)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> data;
    for (int y = 0; y < rows; ++y) {
        rowOffsets.push_back(data.size());
        BitWriter w(BitWriter::Words32LE);
        const unsigned short* row = s.data() + std::size_t(y) * std::size_t(n);
        int len[4];
        std::fill_n(len, 4, y < 2 ? 7 : 4);
        for (int g = 0; g < n; g += 16) {
            const bool up = y >= 2 && rng() % 2;
            int d[16] = {};
            for (int c = 0; c < 16; ++c) {
                if (g + c >= n)
                    continue;
                // Up: even positions from the row above, odd from the one
                // above it; left: even from g - 2, odd from g - 1.
                const int pred = up ? row[g + c - ((c & 1) ? 2 : 1) * n] : g > 0 ? row[g - ((c & 1) ? 1 : 2)] : 128;
                d[c] = Wrap16(row[g + c] - pred);
            }
            int need[4] = {};
            for (int c = 0; c < 16; ++c) {
                const int k = (c & 1) * 2 + (c >= 8 ? 1 : 0);
                need[k] = std::max(need[k], SignedLength(d[c]));
            }
            w.put(up ? 1 : 0, 1);
            int newLen[4];
            unsigned ops[4];
            for (int k = 0; k < 4; ++k) {
                if (need[k] <= len[k] && rng() % 2)
                    ops[k] = 0, newLen[k] = len[k];
                else if (need[k] <= len[k] + 1 && len[k] + 1 <= 15 && rng() % 2)
                    ops[k] = 1, newLen[k] = len[k] + 1;
                else if (need[k] <= len[k] - 1 && len[k] >= 1)
                    ops[k] = 2, newLen[k] = len[k] - 1;
                else
                    ops[k] = 3, newLen[k] = need[k];
            }
            for (int k = 0; k < 4; ++k)
                w.put(ops[k], 2);
            for (int k = 0; k < 4; ++k) {
                if (ops[k] == 3)
                    w.put(unsigned(newLen[k]), 4);
                len[k] = newLen[k];
            }
            for (int c = 0; c < 16; c += 2)
                w.put(std::uint32_t(d[c]) & ((1u << len[c < 8 ? 0 : 1]) - 1), len[c < 8 ? 0 : 1]);
            for (int c = 1; c < 16; c += 2)
                w.put(std::uint32_t(d[c]) & ((1u << len[c < 8 ? 2 : 3]) - 1), len[c < 8 ? 2 : 3]);
        }
        const auto bytes = w.finish();
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return data;
}

// SamsungCodec5: a 16-byte header (options, start value), rows in 16-byte
// units; groups of 16 with scale (kept 0), mode and length codes.
// Predictions from the rows above take the samples as the image lies in
// memory, row after row (past a row's end the next row as coded so far, 0
// above the image and in columns no group codes).
inline std::vector<unsigned char> EncodeSamsung5(const std::vector<unsigned short>& s, int n, int rows, unsigned options,
                                          int initial, unsigned seed)
{
    static const int kA[7] = {-4, -2, -2, 0, 0, 2, 4}, kB[7] = {-4, -2, 0, 0, 2, 2, 4};
    std::mt19937 rng(seed);
    std::vector<unsigned char> data(16, 0);
    data[9] = static_cast<unsigned char>(options);
    data[12] = static_cast<unsigned char>(initial & 0xFF);
    data[13] = static_cast<unsigned char>(initial >> 8);
    for (int y = 0; y < rows; ++y) {
        const std::size_t rowStart = data.size();
        BitWriter w(BitWriter::Words32LE);
        const unsigned short* row = s.data() + std::size_t(y) * std::size_t(n);
        const int coded = n / 16 * 16; // columns the groups code
        std::vector<bool> done(std::size_t(n), false);
        auto above = [&](int back, long index) -> int {
            long at = y - back;
            while (index >= long(n)) {
                index -= n;
                ++at;
            }
            while (index < 0) {
                index += n;
                --at;
            }
            if (at < 0 || index >= coded)
                return 0;
            if (at == y)
                return done[std::size_t(index)] ? row[index] : 0;
            return s[std::size_t(at) * std::size_t(n) + std::size_t(index)];
        };
        const int r = y & 1;
        int history[3][2];
        for (auto& h : history)
            h[0] = h[1] = y < 2 ? 7 : 4;
        int len[4] = {history[0][0], history[0][0], history[0][0], history[0][0]};
        int mode = 7;
        for (int g = 0; g + 15 < n; g += 16) {
            if (!(options & 4) && g % 64 == 0) {
                if (rng() % 2) {
                    w.put(3, 2);
                    w.put(0, 12);
                } else {
                    w.put(0, 2); // scale += 0
                }
            }
            if (options & 2) {
                const unsigned bit = rng() % 2;
                w.put(bit, 1);
                mode = bit ? 3 : 7;
            } else if (rng() % 3 == 0) {
                w.put(1, 1); // the mode stays
            } else {
                mode = int(rng() % 8);
                w.put(0, 1);
                w.put(unsigned(mode), 3);
            }
            int d[16] = {}, need[4] = {};
            for (int half = 0; half < 2; ++half) {
                const int sft = r ^ half;
                for (int k = 0; k < 8; ++k) {
                    const int x = g + sft + 2 * k;
                    int pred;
                    if (mode != 7 && y > 1) {
                        if ((x & 1) == r)
                            pred = (above(1, x + kA[mode] + 1 - 2 * r) + above(1, x + kB[mode] + 1 - 2 * r) + 1) >> 1;
                        else
                            pred = (above(2, x + kA[mode]) + above(2, x + kB[mode]) + 1) >> 1;
                    } else {
                        pred = g > 0 ? row[g - 2 + (x & 1)] : initial;
                    }
                    d[half * 8 + k] = Wrap16(row[x] - pred);
                    done[std::size_t(x)] = true;
                    const int li = 2 * half + (k < 4 ? 0 : 1);
                    need[li] = std::max(need[li], SignedLength(d[half * 8 + k]));
                }
            }
            const bool keep = !(options & 1) && need[0] <= len[0] && need[1] <= len[1] && need[2] <= len[2] &&
                              need[3] <= len[3] && rng() % 2;
            if (!(options & 1))
                w.put(keep ? 1 : 0, 1);
            if (!keep) {
                unsigned codes[4];
                int newLen[4];
                for (int c = 0; c < 4; ++c) {
                    const int h = (2 * r + (c & 1)) % 3;
                    const int base = history[h][0];
                    if (need[c] <= base && rng() % 2)
                        codes[c] = 0, newLen[c] = base;
                    else if (need[c] <= base + 1 && base + 1 <= 15 && rng() % 2)
                        codes[c] = 1, newLen[c] = base + 1;
                    else if (need[c] <= base - 1 && base >= 1)
                        codes[c] = 2, newLen[c] = base - 1;
                    else
                        codes[c] = 3, newLen[c] = need[c];
                    history[h][0] = history[h][1];
                    history[h][1] = newLen[c];
                }
                for (unsigned c : codes)
                    w.put(c, 2);
                for (int c = 0; c < 4; ++c) {
                    if (codes[c] == 3)
                        w.put(unsigned(newLen[c]), 4);
                    len[c] = newLen[c];
                }
            }
            for (int half = 0; half < 2; ++half)
                for (int k = 0; k < 8; ++k) {
                    const int li = len[2 * half + (k < 4 ? 0 : 1)];
                    w.put(std::uint32_t(d[half * 8 + k]) & ((1u << li) - 1), li);
                }
        }
        const auto bytes = w.finish();
        data.insert(data.end(), bytes.begin(), bytes.end());
        while ((data.size() - rowStart) % 16)
            data.push_back(0xA5); // filler up to the next unit
    }
    return data;
}


// ---- Panasonic ----

// Panasonic's block codec: rows in groups of 14 samples; the first sample
// of each parity as an 8-bit lead and 4 low bits, the others as 8-bit
// steps scaled by a shift chosen for every three samples (2-bit code before
// samples 2, 5, 8 and 11: shift 4 >> (3 - code)); step 0 keeps the value,
// step f gives (p - (0x80 << shift), its low bits only when negative or
// at shift 4) + (f << shift). The bits run backwards through 16 KiB blocks
// (bit position falling from the top, each value read from the two bytes
// at ((position >> 3) ^ 0x3FF0)), and each block is stored from `split` on,
// then its first `split` bytes. Where a step cannot reach a sample the
// nearest value is coded: `s` is replaced by what the stream decodes to.
// Needs width a multiple of 14 and the first two samples of every group at
// least 16 (their leads are then not zero); samples at most 4095.
class PanasonicEncoder {
public:
    explicit PanasonicEncoder(unsigned split) : m_split(split) {}

    std::vector<unsigned char> encode(std::vector<unsigned short>& s, int width, int rows)
    {
        for (int y = 0; y < rows; ++y) {
            unsigned short* row = s.data() + std::size_t(y) * std::size_t(width);
            for (int g = 0; g + 14 <= width; g += 14)
                group(row + g);
        }
        if (m_started)
            flushBlock();
        return m_out;
    }

private:
    struct Step {
        unsigned field;
        int value;
    };
    static Step best(int p, int v, int sh)
    {
        Step keep{0, p};
        int q = p - (0x80 << sh);
        if (q < 0 || sh == 4)
            q &= (1 << sh) - 1;
        long f = std::lround(double(v - q) / double(1 << sh));
        f = std::min<long>(255, std::max<long>(1, f));
        while (f > 1 && q + (int(f) << sh) > 4095)
            --f;
        Step step{unsigned(f), q + (int(f) << sh)};
        return std::abs(step.value - v) < std::abs(keep.value - v) ? step : keep;
    }
    void group(unsigned short* x)
    {
        int pred[2] = {0, 0}, nonZero[2] = {0, 0};
        int sh = 0;
        for (int j = 0; j < 14; ++j) {
            if (j % 3 == 2) {
                // The shift that codes the next three samples best.
                int bestCode = 0;
                long bestError = -1;
                for (int code = 0; code < 4; ++code) {
                    const int shift = 4 >> (3 - code);
                    int p[2] = {pred[0], pred[1]};
                    long error = 0;
                    for (int i = j; i < j + 3 && i < 14; ++i) {
                        const Step st = best(p[i & 1], x[i], shift);
                        error += std::abs(st.value - int(x[i]));
                        p[i & 1] = st.value;
                    }
                    if (bestError < 0 || error < bestError)
                        bestError = error, bestCode = code;
                }
                put(unsigned(bestCode), 2);
                sh = 4 >> (3 - bestCode);
            }
            const int k = j & 1;
            if (nonZero[k]) {
                const Step st = best(pred[k], x[j], sh);
                put(st.field, 8);
                pred[k] = st.value;
            } else {
                const unsigned lead = unsigned(x[j]) >> 4;
                put(lead, 8);
                nonZero[k] = int(lead);
                if (lead || j > 11) {
                    put(x[j] & 15u, 4);
                    pred[k] = int(x[j]);
                }
            }
            x[j] = static_cast<unsigned short>(pred[k]);
        }
    }
    void put(unsigned value, int n)
    {
        if (m_position == 0) {
            if (m_started)
                flushBlock();
            m_block.assign(16385, 0);
            m_written.assign(16385, 0);
            m_started = true;
        }
        m_position = (m_position - unsigned(n)) & 0x1FFFFu;
        const unsigned byte = (m_position >> 3) ^ 0x3FF0u;
        const unsigned shift = m_position & 7;
        for (int i = 0; i < n; ++i) {
            const unsigned b = shift + unsigned(i);
            const unsigned at = byte + (b >> 3), mask = 1u << (b & 7);
            const bool bit = (value >> i) & 1;
            if (m_written[at] & mask) {
                if (bool(m_block[at] & mask) != bit) {
                    std::fprintf(stderr, "PanasonicEncoder: bit taken twice\n");
                    std::abort();
                }
                continue;
            }
            if (at == 16384 && bit) {
                std::fprintf(stderr, "PanasonicEncoder: bit past the block\n");
                std::abort();
            }
            m_written[at] |= static_cast<unsigned char>(mask);
            if (bit)
                m_block[at] |= static_cast<unsigned char>(mask);
        }
    }
    void flushBlock()
    {
        m_out.insert(m_out.end(), m_block.begin() + std::ptrdiff_t(m_split), m_block.begin() + 16384);
        m_out.insert(m_out.end(), m_block.begin(), m_block.begin() + std::ptrdiff_t(m_split));
    }

    unsigned m_split;
    unsigned m_position = 0;
    bool m_started = false;
    std::vector<unsigned char> m_block, m_written, m_out;
};

// Panasonic's packed 12-bit rows: two samples in three bytes (first = b0 |
// (b1 & 15) << 8, second = b1 >> 4 | b2 << 4), every 16th byte of the
// stream a filler; the stream runs on from row to row.
inline std::vector<unsigned char> EncodePanasonicPacked(const std::vector<unsigned short>& s)
{
    std::vector<unsigned char> out;
    auto push = [&out](unsigned char b) {
        if (out.size() % 16 == 15)
            out.push_back(0);
        out.push_back(b);
    };
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const unsigned a = s[i] & 0xFFF, b = s[i + 1] & 0xFFF;
        push(static_cast<unsigned char>(a));
        push(static_cast<unsigned char>((a >> 8) | (b & 15) << 4));
        push(static_cast<unsigned char>(b >> 4));
    }
    while (out.size() % 16)
        out.push_back(0);
    return out;
}

// CRW: encodes samples (10-bit values; 12-bit with low bits) in blocks of
// 64, the bases restarting every `width` samples; the low bits four to a
// byte from the most significant pair down (`lowPairFirst`: from the least
// significant up). A zero first difference is coded 0x00 or 0xFF at random.
struct CrwEncoded {
    std::vector<unsigned char> huffman, lowBits;
};

inline CrwEncoded EncodeCrw(const std::vector<unsigned short>& s, int width, int set, bool lowBits, unsigned seed,
                            bool lowPairFirst = false)
{
    const auto tables = Nuvel::Document::FileFormat::Codecs::CrwHuffmanCodec::Tables(set);
    const auto first = CanonicalCodes(tables.firstCounts, tables.firstSymbols);
    const auto second = CanonicalCodes(tables.secondCounts, tables.secondSymbols);
    std::mt19937 rng(seed);
    BitWriter w(BitWriter::Jpeg);
    CrwEncoded e;
    int base[2] = {512, 512}, carry = 0;
    std::size_t counter = 0;
    for (std::size_t b = 0; b < s.size(); b += 64) {
        int diff[64];
        for (int k = 0; k < 64; ++k) {
            if (counter++ % std::size_t(width) == 0)
                base[0] = base[1] = 512;
            const int v = (lowBits ? s[b + std::size_t(k)] >> 2 : s[b + std::size_t(k)]);
            diff[k] = v - base[k & 1];
            base[k & 1] = v;
        }
        const int d0 = diff[0] - carry;
        carry = diff[0];
        const int t0 = Category(d0);
        // A zero first difference: 0x00 or the skip symbol 0xFF.
        PutCode(w, first, t0 == 0 && rng() % 2 ? 0xFFu : unsigned(t0));
        w.put(DifferenceBits(d0, t0), t0);
        int last = 63;
        while (last > 0 && diff[last] == 0)
            --last;
        int i = 1;
        while (i <= last) {
            int run = 0;
            while (diff[i + run] == 0)
                ++run;
            while (run >= 16) {
                PutCode(w, second, 0xF0);
                run -= 16;
                i += 16;
            }
            const int d = diff[i + run];
            const int t = Category(d);
            PutCode(w, second, unsigned(run << 4 | t));
            w.put(DifferenceBits(d, t), t);
            i += run + 1;
        }
        if (last < 63)
            PutCode(w, second, 0x00);
        if (lowBits)
            for (int k = 0; k < 64; k += 4) {
                unsigned char byte = 0;
                for (int j = 0; j < 4; ++j) {
                    const unsigned low = s[b + std::size_t(k + j)] & 3u;
                    byte = lowPairFirst ? static_cast<unsigned char>(byte | low << (2 * j))
                                        : static_cast<unsigned char>(byte << 2 | low);
                }
                e.lowBits.push_back(byte);
            }
    }
    e.huffman = w.finish();
    return e;
}


// Olympus ORF rows: per column parity, adaptive lengths of the magnitude
// split into a unary high part (12 and more: escaped) and nbits low bits,
// the sample predicted from its neighbours two to the left and two rows up.
// Rows follow each other in one bit stream.

// The same run; `rowEnds`, when given, receives the bits written after each
// row (no padding between rows).
inline std::vector<unsigned char> EncodeOlympus(const std::vector<unsigned short>& s, int width, int rows,
                                                std::vector<std::size_t>* rowEnds)
{
    BitWriter w;
    std::vector<unsigned short> zero(std::size_t(width), 0);
    for (int y = 0; y < rows; ++y) {
        const unsigned short* row = s.data() + std::size_t(y) * std::size_t(width);
        const unsigned short* up = y >= 2 ? row - 2 * width : zero.data();
        int magnitude[2] = {0, 0}, average[2] = {0, 0}, smallRun[2] = {0, 0};
        for (int x = 0; x < width; ++x) {
            const int p = x & 1;
            const int i = smallRun[p] < 3 ? 2 : 0;
            int nbits = 2 + i;
            while (nbits < 16 && (magnitude[p] & 0xFFFF) >> (nbits + i))
                ++nbits;
            int pred;
            if (x < 2) {
                pred = up[x];
            } else {
                const int a = row[x - 2], b = up[x], c = up[x - 2];
                if ((a < c && c < b) || (b < c && c < a))
                    pred = (std::abs(a - c) > 32 || std::abs(b - c) > 32) ? a + b - c : (a + b) >> 1;
                else
                    pred = std::abs(a - c) > std::abs(b - c) ? a : b;
            }
            const int e = Wrap16(row[x] - pred);
            const int low = e & 3;
            const int diff = (e - low) / 4;
            const int m = diff - average[p];
            const int sign = m < 0 ? 1 : 0;
            const int mag = m < 0 ? -m - 1 : m;
            w.put(unsigned(sign << 2 | low), 3);
            const int high = mag >> nbits;
            if (high < 12) {
                w.put(1, high + 1); // high zeros, then a one
            } else {
                w.put(0, 12);
                w.put(unsigned(high << 1), 16 - nbits);
            }
            w.put(unsigned(mag & ((1 << nbits) - 1)), nbits);
            magnitude[p] = mag;
            average[p] = (diff * 3 + average[p]) >> 5;
            smallRun[p] = mag <= 16 ? smallRun[p] + 1 : 0;
        }
        if (rowEnds)
            rowEnds->push_back(w.bitCount());
    }
    return w.finish();
}

inline std::vector<unsigned char> EncodeOlympus(const std::vector<unsigned short>& s, int width, int rows)
{
    return EncodeOlympus(s, width, rows, nullptr);
}

} // namespace RawTesting
