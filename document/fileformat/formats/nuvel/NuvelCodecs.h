#pragma once
// The row codecs of the layered document format. Every tile of the tile
// dump goes through one of them, one whole tile (4096 samples) per call:
//
//  - NuvelZipCodec: each row is one complete zlib stream (default level).
//  - NuvelZipPredCodec: the same, with one leading zero byte in front of a
//    whole-tile row (4096 samples); other rows carry no leading byte.
//  - NuvelLossyCodec: 16 x 16 DCT per block of the tile, one signed byte per
//    coefficient, the 4096 coefficient bytes deflated as one stream.
//
// Rows are independent: reading one leaves the stream right after its
// compressed bytes (bytes read ahead are given back), so tiles can be read
// in any order after a seek. Samples are compressed as they lie in the
// stream's byte order. zlib failures throw FileFormatError with zlib's text;
// a device failure while reading throws "Read error!". Data that end early
// give a short count, which the tile reader turns into "Read error!"; a
// stream that holds more than the row read is "Damaged file!".

#include "document/fileformat/codecs/BaseCodec.h"

#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

// The codec byte of the tile dump.
enum eCodecType : unsigned char {
    ctRaw = 0,
    ctZip = 1,
    ctZipPred = 2,
    ctLossy = 3,
};

namespace Codecs {

class NuvelZipCodec : public BaseCodec {
public:
    explicit NuvelZipCodec(BaseReadWrite* stream);
    ~NuvelZipCodec() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int n) override;
    int DecodeRow(unsigned short* row, int n) override;
    int DecodeRow(float* row, int n) override;
    int DecodeRow(double* row, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;
    int EncodeRow(const unsigned short* row, int n) override;
    int EncodeRow(const float* row, int n) override;
    int EncodeRow(const double* row, int n) override;

protected:
    // One complete zlib stream of n bytes; returns the compressed size.
    int deflateBytes(const unsigned char* data, long long n);
    // Expands one zlib stream into at most n bytes; returns the bytes made.
    long long inflateBytes(unsigned char* out, long long n);

    template <typename T> int encodeWide(const T* row, int n);
    template <typename T> int decodeWide(T* row, int n);

    std::vector<unsigned char> m_transfer;
    std::vector<unsigned short> m_conv16;
    std::vector<unsigned int> m_conv32;
    std::vector<unsigned long long> m_conv64;
};

class NuvelZipPredCodec : public NuvelZipCodec {
public:
    explicit NuvelZipPredCodec(BaseReadWrite* stream) : NuvelZipCodec(stream) {}

    using NuvelZipCodec::DecodeRow;
    using NuvelZipCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int n) override;
    int DecodeRow(unsigned short* row, int n) override;
    int DecodeRow(float* row, int n) override;
    int DecodeRow(double* row, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;
    int EncodeRow(const unsigned short* row, int n) override;
    int EncodeRow(const float* row, int n) override;
    int EncodeRow(const double* row, int n) override;

private:
    template <typename T> int encodeTile(const T* row, int n);
    template <typename T> int decodeTile(T* row, int n);

    std::vector<unsigned char> m_scratch;
};

class NuvelLossyCodec : public NuvelZipCodec {
public:
    static constexpr int Side = 64;
    static constexpr int Block = 16;

    explicit NuvelLossyCodec(BaseReadWrite* stream);

    using NuvelZipCodec::DecodeRow;
    using NuvelZipCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int n) override;
    int DecodeRow(unsigned short* row, int n) override;
    int DecodeRow(float* row, int n) override;
    int DecodeRow(double* row, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;
    int EncodeRow(const unsigned short* row, int n) override;
    int EncodeRow(const float* row, int n) override;
    int EncodeRow(const double* row, int n) override;

    // Forward and inverse transform of the work tile, in place.
    void EncodeDCT();
    void DecodeDCT();

    // The work tile (64 x 64 floats, row-major) and the transform matrix
    // (16 x 16, row u = frequency, column x = position).
    float* workTile() { return m_work.data(); }
    const float* matrix() const { return m_matrix; }

    // Coefficient (v, u) of block b (raster order) -> its byte position in
    // the 4096-byte coefficient stream.
    static int coefficientPosition(int block, int v, int u);

private:
    template <typename T> int encodeTile(const T* row, int n);
    template <typename T> int decodeTile(T* row, int n);
    void quantise();
    bool dequantise(int n);

    std::vector<unsigned char> m_scratch;
    float m_matrix[Block * Block];
    std::vector<float> m_work;
    std::vector<float> m_temp;
};

// A new codec of the type over the stream; null for values above 3.
std::shared_ptr<BaseCodec> MakeNuvelCodec(int type, BaseReadWrite* stream);
// A codec of the same kind as `codec` bound to another stream (a window
// that bounds its reads); a pass-through codec for unknown kinds.
std::shared_ptr<BaseCodec> RebindNuvelCodec(const std::shared_ptr<BaseCodec>& codec, BaseReadWrite* stream);

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
