#pragma once
// The row codec interface: turns one row of samples into the bytes stored in
// a file and back. A typed stream (BaseReadWrite) holds one codec and forwards
// ReadDecoded / WriteEncoded to it. This base class is the pass-through codec:
// rows are read and written raw in the stream's byte order.
//
// A codec works on the stream it was made for (`stream`, not owned). When that
// stream is destroyed while others still hold the codec, the stream detaches
// it (stream becomes null) and every later row operation fails with
// FileFormatError ("Read error!" / "Write error!").

#include "document/fileformat/Uint24.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

namespace Codecs {

class BaseCodec {
public:
    explicit BaseCodec(BaseReadWrite* stream) : stream(stream) {}
    virtual ~BaseCodec();

    BaseCodec(const BaseCodec&) = delete;
    BaseCodec& operator=(const BaseCodec&) = delete;

    // Restart the codec's own state (codecs with a bit reader); nothing here.
    virtual void Reset();
    // End the current coding run; returns the bytes it wrote (0 here).
    virtual int FlushData();

    // Fill up to n elements of row; returns the number of elements delivered.
    virtual int DecodeRow(unsigned char* row, int n);
    virtual int DecodeRow(unsigned short* row, int n);
    virtual int DecodeRow(uint24* row, int n);
    virtual int DecodeRow(unsigned int* row, int n);
    virtual int DecodeRow(unsigned long long* row, int n);
    virtual int DecodeRow(float* row, int n);
    virtual int DecodeRow(double* row, int n);

    // Encode n elements and write them; returns the bytes written to the
    // stream by this call. There is no 24-bit encoder.
    virtual int EncodeRow(const unsigned char* row, int n);
    virtual int EncodeRow(const unsigned short* row, int n);
    virtual int EncodeRow(const unsigned int* row, int n);
    virtual int EncodeRow(const unsigned long long* row, int n);
    virtual int EncodeRow(const float* row, int n);
    virtual int EncodeRow(const double* row, int n);

    BaseReadWrite* stream;

protected:
    // The stream, or a FileFormatError when the codec was detached.
    BaseReadWrite& readStream() const;
    BaseReadWrite& writeStream() const;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
