#pragma once
// The vendor row codecs of the camera formats: Canon (CR2 lossless JPEG
// without headers, CRW blocks), Nikon, Pentax and Samsung Huffman rows,
// Olympus and Sony Huffman rows, the Panasonic block codec, Sony's 8-bit
// curve blocks and Samsung's block codecs. All follow RawCodec: Reset
// hands over the coded bytes of the image (or strip) and starts the codec
// over; DecodeRow never writes past n, never reads outside those bytes, and
// ends the row short on damaged or missing data with error() saying why.

#include "document/fileformat/raw/codecs/Huffman.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <array>
#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

// CR2: the entropy-coded lossless JPEG samples, the tables and frame values
// taken from the file by the reader. dht: one or more DHT bodies (class and
// identifier byte, 16 counts, the symbols). initialPredictor is
// 2^(bits - 1); srawCount the extra luma samples of the reduced layouts
// (0..5). Samples come out in JPEG order in portions of any size.
class CanonHuffmanCodec : public RawCodec {
public:
    CanonHuffmanCodec(const std::vector<unsigned char>& dht, int initialPredictor, int width, int components,
                      int srawCount);
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

private:
    bool readScanline();

    std::vector<std::shared_ptr<HuffmanTable>> m_tables;
    const HuffmanTable* m_componentTable[6] = {};
    int m_initial, m_width, m_components, m_sraw;
    bool m_valid = false;
    BitReader m_bits;
    std::vector<int> m_last, m_firstColumn;
    std::vector<unsigned short> m_scanline;
    std::size_t m_position = 0;
    bool m_failed = false;
};

// CRW: blocks of 64 differences in two Huffman tables of one of three
// built-in sets (table 0..2, larger values take set 2), the predictors
// restarting at 512 every `width` samples. SetLowBits adds the separate
// block of 2 low bits per sample (samples become value * 4 + low bits),
// four samples to a byte from its most significant pair down, or with
// `lowPairFirst` from its least significant pair up (the layout of the
// camera files as dcraw and LibRaw read them); call it after Reset.
class CrwHuffmanCodec : public RawCodec {
public:
    CrwHuffmanCodec(int width, int table);
    bool Reset(const unsigned char* data, std::size_t size) override;
    void SetLowBits(const unsigned char* data, std::size_t size, bool lowPairFirst = false);
    int DecodeRow(unsigned short* out, int n) override;

    // The built-in table set t (0..2): counts and symbols of both tables.
    struct TableSet {
        const unsigned char *firstCounts, *firstSymbols, *secondCounts, *secondSymbols;
    };
    static TableSet Tables(int t);

private:
    bool decodeBlock();

    std::shared_ptr<HuffmanTable> m_first, m_second;
    int m_width;
    BitReader m_bits;
    unsigned short m_block[64] = {};
    int m_dcCarry = 0;
    int m_base[2] = {512, 512};
    int m_blockPosition = 64;
    std::uint64_t m_sampleCounter = 0;
    const unsigned char* m_lowBits = nullptr;
    std::size_t m_lowBitsSize = 0, m_lowBitsPos = 0;
    bool m_lowPairFirst = false;
    bool m_failed = false;
};

// Nikon NEF: one row per call; built-in table sets 0..5, a switch from set
// 0 to 1 or 3 to 4 at `splitRow` (0: never), four initial vertical
// predictors ([row parity 0: column 0, 1], [parity 1: column 0, 1]), and an
// output curve (empty: 1000 entries 4 * i with predictors 500).
class NikonHuffmanCodec : public RawCodec {
public:
    NikonHuffmanCodec(int treeNumber, int splitRow, const unsigned short* initialPredictors,
                      const std::vector<unsigned short>& curve);
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

    static std::shared_ptr<HuffmanTable> Table(int set);

private:
    int m_treeNumber, m_splitRow;
    unsigned short m_initial[4];
    std::vector<unsigned short> m_curve;
    std::shared_ptr<HuffmanTable> m_tree;
    BitReader m_bits;
    unsigned short m_vertical[2][2] = {};
    int m_rows = 0;
    bool m_failed = false;
};

// Pentax PEF (table from the file as 16 counts and the symbols) and Samsung
// SRW (built-in table): differences of t raw bits to the last sample of the
// same colour; the first two samples of a row continue a vertical chain per
// row parity. One row per call.
class PentaxHuffmanCodec : public RawCodec {
public:
    PentaxHuffmanCodec(const std::vector<unsigned char>& counts, const std::vector<unsigned char>& symbols);
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;
    // Continues at the next byte boundary; predictors and row count stay.
    void AlignToByte() { m_bits.alignToByte(); }

protected:
    explicit PentaxHuffmanCodec(std::shared_ptr<HuffmanTable> table) : m_tree(std::move(table)) {}

    std::shared_ptr<HuffmanTable> m_tree;
    BitReader m_bits;
    unsigned short m_vertical[2][2] = {};
    int m_rows = 0;
    bool m_failed = false;
};

class SamsungHuffmanCodec : public PentaxHuffmanCodec {
public:
    SamsungHuffmanCodec();
    static std::shared_ptr<HuffmanTable> Table();
};

// Olympus ORF: adaptive bit lengths with a gradient predictor over the row
// two above; one line of 2..width samples per call.
class OlympusHuffmanCodec : public RawCodec {
public:
    explicit OlympusHuffmanCodec(int width);
    bool Reset(const unsigned char* data, std::size_t size) override;
    // The rows above stay: the next strip's rows are predicted from them.
    bool Continue(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

private:
    std::shared_ptr<HuffmanTable> m_tree;
    int m_width;
    BitReader m_bits;
    std::vector<unsigned short> m_twoUp, m_oneUp;
    bool m_failed = false;
};

// Sony ARW (first Huffman layout): one running sum over each line, even
// positions first, then the odd ones.
class SonyHuffmanCodec : public RawCodec {
public:
    SonyHuffmanCodec();
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

private:
    std::shared_ptr<HuffmanTable> m_tree;
    BitReader m_bits;
    int m_sum = 0;
    bool m_failed = false;
};

// Panasonic RW2: blocks of 16384 bytes (split at loadSplit when read) whose
// bits run backwards; samples in groups of 14 with adaptive shifts.
class PanasonicCodec : public RawCodec {
public:
    explicit PanasonicCodec(unsigned loadSplit);
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

private:
    bool loadBlock();
    unsigned bits(unsigned n);

    unsigned m_split;
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0, m_pos = 0;
    std::vector<unsigned char> m_block; // 16384 bytes and one zero
    unsigned m_bitPosition = 0;
    bool m_short = false; // the block loaded was not whole
    bool m_failed = false;
};

// Sony ARW 8-bit: 16-byte blocks of 16 same-colour samples (maximum,
// minimum, their positions, fourteen 7-bit offsets) through the tone curve
// of the file's six knots (fewer: identity).
class Sony8BitCodec : public RawCodec {
public:
    explicit Sony8BitCodec(const std::vector<unsigned>& knots);
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

private:
    std::vector<unsigned short> m_curve; // 4096 entries
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0, m_pos = 0;
    bool m_failed = false;
};

// Samsung SRW block codecs; each row is a bit stream of its own in 32-bit
// words of the file's byte order. SamsungCodec: Reset hands over the image
// data, SetRowOffset where the next row starts (the strip table's offsets;
// without it a row starts at the word after the previous row).
// SamsungCodec5: Reset reads the 16-byte stream header, rows follow in
// 16-byte units. Its predictions from the rows above take the samples as
// the image lies in memory, row after row: past a row's end they run into
// the next row (the current one: what it has decoded so far, 0 beyond),
// before its start into the row above it (0 above the image).
class SamsungCodec : public RawCodec {
public:
    explicit SamsungCodec(bool bigEndian) : m_bigEndian(bigEndian) {}
    bool Reset(const unsigned char* data, std::size_t size) override;
    bool SetRowOffset(std::size_t offset);
    int DecodeRow(unsigned short* out, int n) override;

private:
    bool m_bigEndian;
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0, m_rowStart = 0;
    BitReader m_bits;
    int m_rows = 0;
    std::vector<unsigned short> m_previous, m_older;
    bool m_failed = false;
};

class SamsungCodec5 : public RawCodec {
public:
    explicit SamsungCodec5(bool bigEndian) : m_bigEndian(bigEndian) {}
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

private:
    bool m_bigEndian;
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0, m_rowStart = 0;
    BitReader m_bits;
    int m_rows = 0;
    unsigned m_options = 0;
    int m_initial = 0;
    std::vector<unsigned short> m_previous, m_older, m_oldest; // the three rows above
    bool m_failed = false;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
