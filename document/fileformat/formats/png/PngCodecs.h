#pragma once
// The image data stream of a PNG file: the IDAT chunks shown as one
// continuous byte stream (PngProxy), the zlib row codec over it
// (Codecs::PngZipCodec), and the row filters of the PNG standard.
//
// Assembly for reading: a reading proxy over the IDAT positions, a
// PngZipCodec over the proxy installed in the file structure; for writing: a
// writing proxy and a deflating codec. The codec must leave the structure
// (SetCodec with a pass-through codec, which makes a deflating codec finish
// its stream through the proxy) before the proxy ends, on every path:
// ImageDataScope below does exactly that.

#include "document/fileformat/BaseReadWrite.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class PngFileStruct;

// A typed stream on the file's device that presents IDAT chunks as one
// stream. Reading walks the given chunk positions, checks each chunk's CRC
// when its last byte was read ("CRC error!") and passes over chunks without
// data; writing cuts the bytes into IDAT chunks of at least 8192 bytes
// (each written whole with its length and CRC once it is full; the last one
// when the proxy ends). Shares the device and its position with the file
// structure.
class PngProxy : public BaseReadWrite {
public:
    // Reading proxy over the positions of the chunks' length fields.
    PngProxy(QIODevice* device, const std::vector<unsigned long long>& chunkOffsets);
    // Writing proxy.
    explicit PngProxy(QIODevice* device);
    // A writing proxy writes its open chunk (errors are dropped here: call
    // Finish to see them).
    ~PngProxy() override;

    // At most the rest of the current chunk; 0 after the last chunk, -1 on
    // a device error.
    long long ReadBuffer(unsigned char* buf, long long n) override;
    // Appends to IDAT chunks; returns n; "Write error!" when the device
    // refuses bytes.
    long long WriteBuffer(const unsigned char* buf, long long n) override;
    // Writes the open chunk, if any.
    void Finish();

    static constexpr std::size_t kChunkSize = 8192;

private:
    void openNext();
    void writeChunk();

    std::size_t chunkIndex = 0;
    std::uint32_t chunkBytes = 0;
    std::uint32_t chunkCrc = 0;
    std::vector<unsigned long long> chunkOffsets;
    std::vector<unsigned char> pending; // writing: data of the open chunk
    bool writing = false;
};

namespace Codecs {

// Inflates or deflates rows with zlib over a stream (a PngProxy). Reading
// takes a zlib stream, or raw deflate data for CgBI files (`raw`); writing
// always makes a zlib stream at `level` (-1 zlib's default). Failures of
// zlib throw FileFormatError with zlib's message; a stream that ends early
// makes DecodeRow return fewer bytes than asked.
class PngZipCodec : public BaseCodec {
public:
    PngZipCodec(BaseReadWrite* stream, bool raw, int level);
    ~PngZipCodec() override; // FlushData, errors dropped

    int FlushData() override;
    int DecodeRow(unsigned char* row, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;
    // Reading, after the last row: inflates what is left of the stream up
    // to its end, so that a zlib stream's Adler-32 checksum is checked;
    // throws FileFormatError when zlib finds the data damaged. Data beyond
    // the rows is passed over, and data that ends before the checksum is
    // read on past (CutBeforeCheck). The
    // rows reach the checksum themselves when the stream holds no more
    // than they take; this finds it where it holds more (a damaged stream
    // that fills the rows early, data beyond the image).
    void FinishReading();
    // After FinishReading: whether the stream inflated to more than the
    // rows take (libpng: "Too much image data"), and whether data follows
    // the end of the stream (libpng: "Extra compressed data").
    bool DataBeyondRows() const { return beyondRows; }
    bool DataAfterEnd() const { return afterEnd; }
    // Whether the data ended inside the stream, before its Adler-32 check
    // value (libpng refuses the file, pngcheck: "not enough IDAT data"):
    // every row was read, the check could not be made; said by the scope.
    bool CutBeforeCheck() const { return cutBeforeCheck; }

    // Input buffer when inflating; output buffer when deflating.
    static constexpr std::size_t kReadBuffer = 65536;
    static constexpr std::size_t kWriteBuffer = 4096;

private:
    enum class State { Idle, InflateBegun, InflateRunning, DeflateBegun, DeflateRunning };
    [[noreturn]] void fail();
    void end();

    int level;
    bool raw;
    State zipState = State::Idle;
    bool streamEnded = false, beyondRows = false, afterEnd = false, cutBeforeCheck = false;
    z_stream z;
    std::vector<unsigned char> buffer;
};

} // namespace Codecs

// Installs the image data layers in a file structure for one read or
// write, and takes them out again in the required order when it ends,
// failures included: the structure gets a pass-through codec back (a
// deflating codec finishes its stream then), and only after that the proxy
// ends. Finish() does the same for a write whose errors must be seen.
class ImageDataScope {
public:
    // Reading over the structure's IDAT chunks.
    explicit ImageDataScope(PngFileStruct& file);
    // Writing at `level`.
    ImageDataScope(PngFileStruct& file, int level);
    ~ImageDataScope();
    ImageDataScope(const ImageDataScope&) = delete;
    ImageDataScope& operator=(const ImageDataScope&) = delete;

    // Writing: finishes the zlib stream and the last IDAT chunk; throws on
    // a write error.
    void Finish();
    // Reading, after the last row: the stream's end and checksum
    // (PngZipCodec::FinishReading); data after the stream's end, and with
    // `everyRow` (the rows were all read, not those of a reduced read
    // alone) data beyond the rows, is said in the structure's chunkDamage.
    void FinishReading(bool everyRow);
    // Writing: bytes of a zlib stream made outside the codec (which then
    // stays unused), straight into the IDAT chunks.
    void WriteStream(const unsigned char* bytes, std::size_t n);

private:
    PngFileStruct& m_file;
    std::unique_ptr<PngProxy> m_proxy;
    std::shared_ptr<Codecs::PngZipCodec> m_codec;
};

namespace Png {

// The Paeth predictor of the PNG standard (ties in the order a, b, c).
inline int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes filter `type` over `n` bytes: `filtered` are the bytes as stored,
// `row` holds the previous unfiltered row on entry and the unfiltered row
// on return (they may not overlap); `scratch` has room for n bytes. `bpp`
// is the filter distance in bytes (at least 1). An unknown type counts as
// None.
void unfilterRow(int type, const unsigned char* filtered, unsigned char* row, std::size_t n, unsigned bpp,
                 unsigned char* scratch);

// The five candidate filterings of a row (each with its type byte first,
// n + 1 bytes) and the index of the one of least entropy; without a
// previous row (`prior` null) only None and Sub compete.
int chooseFilter(const unsigned char* row, const unsigned char* prior, std::size_t n, unsigned bpp,
                 std::vector<std::uint8_t>* candidates);

// Deflating in pieces: a zlib stream cut at fixed places and each piece
// deflated on its own (on any thread), then put together. A piece is raw
// deflate ending on a byte boundary (a sync flush; the last piece ends the
// stream), primed with the bytes before it (at most 32 KiB) as the window;
// the pieces behind zlibHeader(level), followed by the Adler-32 of all the
// data (adler32_combine over the pieces' own), are one zlib stream.
struct DeflatedPiece {
    std::vector<unsigned char> bytes;
    unsigned long adler = 1; // of the piece's input
};
// `window` bytes before `data` are the dictionary (at most 32 KiB are used).
// Throws FileFormatError when zlib fails.
void deflatePiece(const unsigned char* data, std::size_t n, std::size_t window, int level, bool last,
                  DeflatedPiece& out);
// The two header bytes of a zlib stream deflated at `level` (-1: zlib's
// default) without a preset dictionary, as deflate() writes them.
void zlibHeader(int level, unsigned char out[2]);

} // namespace Png

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
