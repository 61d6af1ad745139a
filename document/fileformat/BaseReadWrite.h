#pragma once
// BaseReadWrite: the typed, byte-order-aware stream under every file
// structure of the file framework.
//
// It reads and writes bytes, 16/32/64-bit integers, floats and doubles over a
// QIODevice (not owned: never opened, closed or deleted here) in TIFF byte
// order: 0x4949 ("II") little-endian, anything else big-endian. Image rows go
// through the current row codec (a pass-through codec unless SetCodec
// installs another).
//
// Errors: single-value reads, positioned reads and writes throw
// FileFormatError ("Read error!", "Seek error!", "Write error!"). Buffer reads
// never throw: they return what they got and the caller compares the count.
// After a failure the stream stays usable. One thread at a time.

#include "document/fileformat/Uint24.h"
#include "document/fileformat/codecs/BaseCodec.h"

#include <QByteArray>

#include <memory>

class QIODevice;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class BaseReadWrite {
public:
    BaseReadWrite(QIODevice* device, unsigned short byteOrder);
    BaseReadWrite(const BaseReadWrite& other); // same device and order, own pass-through codec
    BaseReadWrite& operator=(const BaseReadWrite&) = delete;
    virtual ~BaseReadWrite();

    virtual unsigned char GetChar();
    virtual unsigned char GetChar(unsigned long long& pos);
    virtual void ungetChar(unsigned char c);
    virtual bool Seek(unsigned long long pos);
    virtual unsigned long long Position();
    virtual unsigned long long Size();

    virtual unsigned short ReadWord();
    virtual unsigned short ReadWord(unsigned long long& pos);
    virtual unsigned int ReadLong();
    virtual unsigned int ReadLong(unsigned long long& pos);
    virtual unsigned long long ReadLongLong();
    virtual unsigned long long ReadLongLong(unsigned long long& pos);
    virtual float ReadFloat();
    virtual float ReadFloat(unsigned long long& pos);
    virtual double ReadDouble();
    virtual double ReadDouble(unsigned long long& pos);

    virtual long long ReadBuffer(unsigned char* buf, long long n);
    virtual long long ReadBuffer(unsigned short* buf, long long n);
    virtual long long ReadBuffer(uint24* buf, long long n);
    virtual long long ReadBuffer(unsigned int* buf, long long n);
    virtual long long ReadBuffer(unsigned long long* buf, long long n);
    virtual long long ReadBuffer(float* buf, long long n);
    virtual long long ReadBuffer(double* buf, long long n);
    virtual long long ReadBuffer(unsigned char* buf, long long n, unsigned long long& pos);

    virtual bool PutChar(unsigned char c);
    virtual long long WriteWord(unsigned short v);
    virtual long long WriteLong(unsigned int v);
    virtual long long WriteLongLong(unsigned long long v);
    virtual long long WriteFloat(float v);
    virtual long long WriteDouble(double v);

    virtual long long WriteBuffer(const unsigned char* buf, long long n);
    virtual long long WriteBuffer(const unsigned short* buf, long long n);
    virtual long long WriteBuffer(const unsigned int* buf, long long n);
    virtual long long WriteBuffer(const unsigned long long* buf, long long n);
    virtual long long WriteBuffer(const float* buf, long long n);
    virtual long long WriteBuffer(const double* buf, long long n);
    // The bytes of a zero-terminated text and its zero; nothing for null.
    virtual void WriteBuffer(const char* text);

    bool Skip(long long n);
    // Up to n bytes from the current position (never more than the device
    // still holds, so a count from a file cannot force a huge allocation).
    QByteArray Read(long long n);
    QByteArray ReadAll();

    int ReadDecoded(unsigned char* row, unsigned int n);
    int ReadDecoded(unsigned short* row, unsigned int n);
    int ReadDecoded(uint24* row, unsigned int n);
    int ReadDecoded(unsigned int* row, unsigned int n);
    int ReadDecoded(unsigned long long* row, unsigned int n);
    int ReadDecoded(float* row, unsigned int n);
    int ReadDecoded(double* row, unsigned int n);
    int WriteEncoded(const unsigned char* row, unsigned int n);
    int WriteEncoded(const unsigned short* row, unsigned int n);
    int WriteEncoded(const unsigned int* row, unsigned int n);
    int WriteEncoded(const unsigned long long* row, unsigned int n);
    int WriteEncoded(const float* row, unsigned int n);
    int WriteEncoded(const double* row, unsigned int n);

    void SetCodec(const std::shared_ptr<Codecs::BaseCodec>& codec);
    std::shared_ptr<Codecs::BaseCodec> GetCodec() const { return codec; }

    bool isLittleEndian() const { return byteOrder == 0x4949; }
    QIODevice* Device() const { return device; }

    // In-place byte swap of whole elements when the order is big-endian.
    template <typename T> void toHostOrder(T* buf, long long n) const;

protected:
    QIODevice* device;
    std::shared_ptr<Codecs::BaseCodec> codec;

public:
    // TIFF byte-order mark; derived structures may set it from a header.
    unsigned short byteOrder;

private:
    template <typename T> T readValue();
    template <typename T> T readValueAt(unsigned long long& pos);
    template <typename T> long long writeValue(T v);
    template <typename T> long long readElements(T* buf, long long n);
    template <typename T> long long writeElements(const T* buf, long long n);
    void releaseCodec();
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
