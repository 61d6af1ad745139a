#pragma once
// A test-only lossless JPEG encoder (SOF3, predictors 1-7, 1-4 components,
// optional restart intervals), written from ITU-T T.81 for the decoder's
// tests and the test DNG files. Not part of the product.
//
// Also the streams of the Leaf form (leaf = true): at a restart only the
// first column starts again from 2^(P-1), the other columns of every row
// but the first keep the scan's predictor with the row above, and the
// interval is looked at where rows start ((width x row) a multiple of it,
// also when it is shorter than a row). And streams that T.81 decoders and
// the Leaf form read differently: a second code set for the second table,
// the tables' identifiers or the scan's selectors swapped. Reduced-size
// layouts (`extraLuma` luma samples more per pixel, coded with the first
// table and predicted from the luma sample before them) as the codecs'
// luma chaining decodes them.

#include <cstdint>
#include <vector>

namespace RawTesting {

struct Lj92Options {
    int width = 0, height = 0, components = 1;
    int precision = 16;
    int predictor = 1;
    int restartInterval = 0; // pixels; 0 none (must be a multiple of width)
    bool twoTables = true;   // component 0 with table 0, the others with table 1
    bool leaf = false;       // the Leaf form's prediction at restarts
    bool restartSegment = true; // write DRI when restartInterval is set
    bool secondCodeSet = false; // table 1 with other code lengths than table 0
    bool identifiersSwapped = false; // DHT segments say table 1, then table 0
    bool selectorsSwapped = false;   // the scan selects table 1 for table 0's components
    int extraLuma = 0;       // 0, 1 or 3: components counts them (frame components + extraLuma)
};

class Lj92Encoder {
public:
    // samples: height rows of width * components interleaved samples.
    static std::vector<unsigned char> encode(const std::vector<std::uint16_t>& samples, const Lj92Options& o)
    {
        Lj92Encoder e;
        e.run(samples, o);
        return e.m_out;
    }

private:
    // Category code lengths: 0..5 in 3 bits, 6..8 in 4, 9..16 in 5..12;
    // the second set: 0 in 2 bits, 1..2 in 3, and so on to 11 bits.
    static const unsigned char* counts(int set)
    {
        static const unsigned char c[2][16] = {{0, 0, 6, 3, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
                                               {0, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0, 0, 0, 0}};
        return c[set];
    }
    void byte(unsigned b) { m_out.push_back(static_cast<unsigned char>(b)); }
    void word(unsigned w) { byte(w >> 8); byte(w & 0xFF); }
    void put(unsigned value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            m_acc = (m_acc << 1) | ((value >> i) & 1);
            if (++m_nacc == 8) {
                byte(m_acc);
                if (m_acc == 0xFF)
                    byte(0x00);
                m_acc = 0;
                m_nacc = 0;
            }
        }
    }
    void flushOnes()
    {
        while (m_nacc != 0)
            put(1, 1);
    }
    void code(int category, int set)
    {
        // Canonical codes for the counts above.
        unsigned c = 0;
        int symbol = 0;
        for (int length = 1; length <= 16; ++length) {
            for (int k = 0; k < counts(set)[length - 1]; ++k, ++symbol, ++c)
                if (symbol == category) {
                    put(c, length);
                    return;
                }
            c <<= 1;
        }
    }
    void run(const std::vector<std::uint16_t>& s, const Lj92Options& o)
    {
        word(0xFFD8);
        const int tables = o.twoTables ? 2 : 1;
        auto setOf = [&](int table) { return table == 1 && o.secondCodeSet ? 1 : 0; };
        for (int t = 0; t < tables; ++t) {
            word(0xFFC4);
            word(2 + 17 + 17);
            byte(o.identifiersSwapped && tables == 2 ? 1 - t : t);
            for (int i = 0; i < 16; ++i)
                byte(counts(setOf(t))[i]);
            for (int v = 0; v <= 16; ++v)
                byte(v);
        }
        const int frameComponents = o.components - o.extraLuma;
        word(0xFFC3);
        word(8 + 3 * frameComponents);
        byte(o.precision);
        word(o.height);
        word(o.width);
        byte(frameComponents);
        for (int c = 0; c < frameComponents; ++c) {
            byte(c + 1);
            // The first component's sampling factors give the luma samples:
            // 2 x 1 one more, 2 x 2 three more.
            byte(c == 0 && o.extraLuma == 1 ? 0x21 : c == 0 && o.extraLuma == 3 ? 0x22 : 0x11);
            byte(0);
        }
        if (o.restartInterval && o.restartSegment) {
            word(0xFFDD);
            word(4);
            word(o.restartInterval);
        }
        // The table of each coded component (luma samples with the first).
        auto tableOf = [&](int c) { return o.twoTables && c > o.extraLuma ? 1 : 0; };
        word(0xFFDA);
        word(6 + 2 * frameComponents);
        byte(frameComponents);
        for (int c = 0; c < frameComponents; ++c) {
            byte(c + 1);
            const int t = tableOf(c == 0 ? 0 : c + o.extraLuma);
            byte((o.selectorsSwapped && tables == 2 ? 1 - t : t) << 4);
        }
        byte(o.predictor);
        byte(0);
        byte(0);
        const int n = o.components;
        const std::size_t rowLength = std::size_t(o.width) * n;
        int marker = 0;
        for (int y = 0; y < o.height; ++y) {
            const bool restart = o.restartInterval && y > 0 && (std::int64_t(o.width) * y) % o.restartInterval == 0;
            if (restart) {
                flushOnes();
                word(0xFFD0 + (marker++ & 7));
            }
            const bool first = y == 0 || restart;
            int luma = 0;
            for (int x = 0; x < o.width; ++x)
                for (int c = 0; c < n; ++c) {
                    const std::size_t i = std::size_t(y) * rowLength + std::size_t(x) * n + c;
                    int p;
                    if (o.extraLuma && c <= o.extraLuma && (c > 0 || x > 0))
                        p = luma;
                    else if (x > 0)
                        p = s[i - n];
                    else
                        p = first ? 1 << (o.precision - 1) : s[i - rowLength];
                    // T.81 predicts the first row of an interval as the first
                    // row of the scan; the Leaf form only the scan's first row.
                    if ((o.leaf ? y > 0 : !first) && x > 0) {
                        const int ra = p, rb = s[i - rowLength], rc = s[i - rowLength - n];
                        switch (o.predictor) {
                        case 2: p = rb; break;
                        case 3: p = rc; break;
                        case 4: p = ra + rb - rc; break;
                        case 5: p = ra + ((rb - rc) >> 1); break;
                        case 6: p = rb + ((ra - rc) >> 1); break;
                        case 7: p = (ra + rb) >> 1; break;
                        default: break;
                        }
                    }
                    if (c <= o.extraLuma)
                        luma = s[i];
                    const int set = setOf(tableOf(c));
                    int d = (int(s[i]) - p) & 0xFFFF;
                    if (d >= 32768)
                        d -= 65536;
                    if (d == -32768) {
                        code(16, set);
                        continue;
                    }
                    int t = 0;
                    for (int m = d < 0 ? -d : d; m; m >>= 1)
                        ++t;
                    code(t, set);
                    if (t)
                        put(unsigned(d >= 0 ? d : d + (1 << t) - 1), t);
                }
        }
        flushOnes();
        word(0xFFD9);
    }

    std::vector<unsigned char> m_out;
    unsigned m_acc = 0;
    int m_nacc = 0;
};

} // namespace RawTesting
