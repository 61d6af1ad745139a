#pragma once
// Deflate row codec over zlib (TIFF/Photoshop "zip" compression).
//
// One codec codes one zlib stream between two FlushData calls: rows are fed
// to deflate (or drawn from inflate) one after the other; FlushData finishes
// the compressed data when encoding, or hands the bytes read ahead back to
// the stream when decoding. The destructor flushes; a caller that must know
// whether that final write worked calls FlushData itself first.
//
// Bytes and 16-bit rows are coded as their bytes in the stream's byte order.
// Float rows are written value after value but read as four byte planes,
// most significant first (the layout of the floating-point predictor): the
// two directions of this codec differ for floats; ZipPredCodec is symmetric.
// Errors carry zlib's own message.

#include "document/fileformat/codecs/BaseCodec.h"

#include <zlib.h>

#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

class ZipCodec : public BaseCodec {
public:
    explicit ZipCodec(BaseReadWrite* stream);
    ~ZipCodec() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    int FlushData() override;
    int DecodeRow(unsigned char* row, int n) override;
    int DecodeRow(unsigned short* row, int n) override;
    int DecodeRow(float* row, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;
    int EncodeRow(const unsigned short* row, int n) override;
    int EncodeRow(const float* row, int n) override;

    enum class State { Fresh, Deflating, InflatingIdle, Inflating, Ended };
    State state() const { return m_state; }

protected:
    int deflateBytes(const unsigned char* row, long long n);
    int inflateBytes(unsigned char* row, long long n);
    int deflateWords(const unsigned short* row, int n); // row may be m_words
    int inflateWords(unsigned short* row, int n);

    std::vector<unsigned char> m_bytes;
    std::vector<unsigned short> m_words;
    std::vector<unsigned int> m_longs;

private:
    [[noreturn]] void fail();
    void giveBackInput();

    std::vector<unsigned char> m_io;
    z_stream m_z;
    State m_state = State::Fresh;
};

class ZipPredCodec : public ZipCodec {
public:
    explicit ZipPredCodec(BaseReadWrite* stream) : ZipCodec(stream) {}

    using ZipCodec::DecodeRow;
    using ZipCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int n) override;
    int DecodeRow(unsigned short* row, int n) override;
    int DecodeRow(float* row, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;
    int EncodeRow(const unsigned short* row, int n) override;
    int EncodeRow(const float* row, int n) override;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
