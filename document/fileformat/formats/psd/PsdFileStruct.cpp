// PsdFileStruct: construction, progress, the file header, the colour mode
// data, the row codecs and the merged image and layer channel data (reading
// and writing).

#include "document/fileformat/formats/psd/PsdFileStruct.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/codecs/PackBitsCodec.h"
#include "document/fileformat/codecs/ZStreamOwner.h"
#include "document/fileformat/codecs/ZipCodec.h"
#include "document/fileformat/formats/PlaneRows.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <zlib.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;

namespace {

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// Colour channels of a colour space in the merged image.
unsigned colorChannels(ColorSpace cs)
{
    switch (cs) {
    case DataStorage::csGray:
        return 1;
    case DataStorage::csCMYK:
        return 4;
    case DataStorage::csRGB:
    case DataStorage::csLab:
        return 3;
    default:
        return 0;
    }
}

std::vector<Channel> colorOrder(ColorSpace cs)
{
    std::vector<Channel> order;
    for (Channel c : ChannelSet::standardChannels(cs, false))
        order.push_back(c);
    return order;
}

template <typename T> T maxSample()
{
    return std::is_floating_point<T>::value ? T(1) : std::numeric_limits<T>::max();
}

template <typename T> inline T convertSample(T v, bool invert)
{
    if (std::is_floating_point<T>::value) {
        if (v < T(0))
            return T(0);
        if (v > T(1))
            return T(1);
        return v; // a NaN passes
    }
    return invert ? T(maxSample<T>() - v) : v;
}

// Whether the `count` bytes at p are one PackBits row of exactly n bytes:
// each literal and run within both the count and the row.
bool rowUsesItsCount(const unsigned char* p, std::size_t count, std::size_t n)
{
    std::size_t src = 0, dst = 0;
    while (src < count) {
        const unsigned char h = p[src++];
        if (h == 128)
            continue;
        const std::size_t out = h < 128 ? std::size_t(h) + 1 : 257 - std::size_t(h);
        const std::size_t in = h < 128 ? out : 1;
        if (count - src < in || n - dst < out)
            return false;
        src += in;
        dst += out;
    }
    return dst == n;
}

// A byte count of a run-length table: 2 bytes each in PSD, 4 in PSB.
std::uint64_t rowCount(const unsigned char* table, std::uint64_t row, unsigned entry)
{
    const unsigned char* q = table + row * entry;
    return entry == 4 ? std::uint64_t(q[0]) << 24 | std::uint64_t(q[1]) << 16 | std::uint64_t(q[2]) << 8 | q[3]
                      : std::uint64_t(q[0]) << 8 | q[1];
}

// The first of `rows` rows, at data after their byte-count table, whose
// bytes do not decode to exactly one row of n bytes; rows when all do. A
// count past the end of the `size` bytes of data takes the bytes there are
// (the row may still come whole from them).
std::uint64_t firstRowOffItsCount(const unsigned char* table, unsigned entry, const unsigned char* data,
                                  std::uint64_t size, std::uint64_t rows, std::size_t n)
{
    std::uint64_t at = 0;
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint64_t count = std::min(rowCount(table, r, entry), size - at);
        if (!rowUsesItsCount(data + at, std::size_t(count), n))
            return r;
        at += count;
    }
    return rows;
}

} // namespace

PsdFileStruct::PsdFileStruct(QIODevice* device, unsigned short version_)
    : BaseReadWrite(device, 0x4D4D), version(version_), progressEngine(new BaseProgressEngine)
{
    if (!device)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create PsdFileStruct!"));
    Seek(0);
}

PsdFileStruct::~PsdFileStruct() = default;

void PsdFileStruct::StartProgress(ProgressData* progress)
{
    if (progress)
        progressEngine.reset(new ProgressEngine(this, progress));
    else
        progressEngine.reset(new BaseProgressEngine);
}

void PsdFileStruct::EndProgress()
{
    progressEngine.reset(new BaseProgressEngine);
}

void PsdFileStruct::seekOrFail(unsigned long long position)
{
    if (position > Size() || !Seek(position))
        throw FileFormatError::readError();
}

void PsdFileStruct::skipOrFail(unsigned long long bytes, unsigned long long end)
{
    const unsigned long long at = Position();
    if (bytes > end || at > end - bytes)
        throw damaged();
    seekOrFail(at + bytes);
}

// ---------------------------------------------------------------- header

ColorSpace PsdFileStruct::GetColorSpace(unsigned short mode)
{
    switch (mode) {
    case 0:
    case 1:
    case 8:
        return DataStorage::csGray;
    case 2:
    case 3:
        return DataStorage::csRGB;
    case 4:
        return DataStorage::csCMYK;
    case 9:
        return DataStorage::csLab;
    default:
        return DataStorage::csNone;
    }
}

ChannelType PsdFileStruct::GetChannelType(unsigned short depth)
{
    switch (depth) {
    case 1:
    case 8:
        return DataStorage::ChannelType_u8;
    case 16:
        return DataStorage::ChannelType_u16;
    case 32:
        return DataStorage::ChannelType_float;
    default:
        return 0;
    }
}

void PsdFileStruct::ReadFileHeader()
{
    seekOrFail(0);
    if (ReadLong() != fourCC("8BPS"))
        throw FileFormatError::badFileFormat();
    version = ReadWord();
    if (!Skip(6))
        throw FileFormatError::readError();
    channelCount = ReadWord();
    height = ReadLong();
    width = ReadLong();
    depth = ReadWord();
    colorMode = ReadWord();
    colorSpace = GetColorSpace(colorMode);
    if (colorSpace == DataStorage::csNone)
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported color space!"));
    channelType = GetChannelType(depth);
    if (channelType == 0)
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
    // Bitmap is 1-bit and only Bitmap is; the palette indexes are bytes.
    if ((depth == 1) != (colorMode == 0) || (colorMode == 2 && depth != 8)) {
        channelType = 0;
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
    }
    const unsigned maxSide = version == 2 ? PsdLimits::maxPsbSide : PsdLimits::maxPsdSide;
    const unsigned needed = colorMode == 2 || colorMode == 0 || colorMode == 8 ? 1 : colorChannels(colorSpace);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide || channelCount < needed ||
        channelCount > PsdLimits::maxChannels)
        throw damaged();
}

void PsdFileStruct::WriteHeader()
{
    WriteLong(fourCC("8BPS"));
    WriteWord(version);
    for (int i = 0; i < 6; ++i)
        PutChar(0);
    WriteWord(channelCount);
    WriteLong(height);
    WriteLong(width);
    WriteWord(depth);
    WriteWord(colorMode);
}

void PsdFileStruct::ReadColorModeData(unsigned long long position)
{
    seekOrFail(position);
    const unsigned int length = ReadLong();
    colorModeDataEnd = position + 4 + length;
    if (colorModeDataEnd > Size())
        throw damaged();
    paletteRed.clear();
    paletteGreen.clear();
    paletteBlue.clear();
    if (length == 768) {
        for (auto* table : {&paletteRed, &paletteGreen, &paletteBlue}) {
            table->resize(256);
            if (ReadBuffer(table->data(), 256) != 256)
                throw FileFormatError::readError();
        }
    } else if (colorMode == 2) {
        throw damaged(); // an indexed image needs its 256 colours
    }
    seekOrFail(colorModeDataEnd);
}

void PsdFileStruct::WriteColorModeData()
{
    if (depth != 32) {
        WriteLong(0);
        return;
    }
    // The HDR toning block that 32-bit documents carry.
    WriteLong(74);
    WriteLong(fourCC("hdrt"));
    WriteLong(3);
    WriteFloat(0.5f);
    WriteLong(2);
    WriteLong(8);
    for (const char c : QByteArray("Default"))
        WriteWord(static_cast<unsigned short>(c));
    WriteWord(0);
    WriteWord(2);
    WriteWord(2);
    WriteLong(0);
    WriteWord(255);
    WriteWord(255);
    WriteWord(257);
    WriteLong(0);
    WriteLong(0);
    WriteFloat(16.0f);
    WriteLong(1);
    WriteFloat(0.0f);
    WriteFloat(1.0f);
}

bool PsdFileStruct::SetCodec(unsigned code)
{
    switch (code) {
    case psdRLE:
        BaseReadWrite::SetCodec(std::make_shared<Codecs::PackBitsCodec>(this));
        break;
    case psdZip:
        BaseReadWrite::SetCodec(std::make_shared<Codecs::ZipCodec>(this));
        break;
    case psdZipPredict:
        BaseReadWrite::SetCodec(std::make_shared<Codecs::ZipPredCodec>(this));
        break;
    default:
        BaseReadWrite::SetCodec(std::make_shared<Codecs::BaseCodec>(this));
        currentCompression = psdRaw;
        return code == psdRaw;
    }
    currentCompression = code;
    return true;
}

// ---------------------------------------------------------------- rows

// One stored row of n samples. ZIP without prediction holds 32-bit samples
// as plain big-endian values (the codec's float reading is the byte-plane
// layout of the predictor), so those come as bytes.
template <typename T> void PsdFileStruct::decodeRow(T* row, unsigned n)
{
    if (std::is_same<T, float>::value && currentCompression == psdZip) {
        unsigned char* bytes = reinterpret_cast<unsigned char*>(row);
        if (ReadDecoded(bytes, n * 4) != int(n * 4))
            throw FileFormatError::readError();
        toHostOrder(reinterpret_cast<unsigned int*>(row), n);
        return;
    }
    if (ReadDecoded(row, n) != int(n))
        throw FileFormatError::readError();
}

unsigned PsdFileStruct::PreviewFactor(unsigned w, unsigned h, unsigned previewMin)
{
    unsigned s = 32;
    while (s > 1 && w / s < previewMin && h / s < previewMin)
        s /= 2;
    return s;
}

bool PsdFileStruct::MergedTransparency() const
{
    return transparencyIndex >= 0 || alphaIds.count(0) != 0 || mergedAlpha;
}

bool PsdFileStruct::MergedMattedOverWhite() const
{
    return colorMode == 3 && transparencyIndex < 0 && MergedTransparency() && !(ownUrl && !versionInfo);
}

namespace {

// A colour sample of the merged image where its alpha is a, matted over
// white (c' = c * a / M + M - a, to the nearest step), and back (c = (c' -
// (M - a)) * M / a, held to the samples' range; where a is 0 no colour is
// kept and the sample is left as it is).
template <typename T> struct Matte {
    static constexpr double max = double(std::numeric_limits<T>::max());
    static T over(T c, T a)
    {
        return T(std::lround(double(c) * double(a) / max) + (long(std::numeric_limits<T>::max()) - long(a)));
    }
    static T off(T c, T a)
    {
        if (a == 0)
            return c;
        const double v = (double(c) - (max - double(a))) * max / double(a);
        return T(std::lround(std::min(max, std::max(0.0, v))));
    }
};
template <> struct Matte<float> {
    static float over(float c, float a) { return c * a + (1.0f - a); }
    static float off(float c, float a) { return a > 0.0f ? (c - (1.0f - a)) / a : c; }
};

// The matte taken off every colour sample of a plane read from the merged
// image, where its alpha is below full.
template <typename T> void takeMatteOff(PixelPlane& plane)
{
    const DataStorage::DataChannel* alpha = plane.channelReadOnly(DataStorage::chAlpha);
    if (!alpha || alpha->type() != plane.colorChannelType())
        return;
    const T full = std::is_floating_point<T>::value ? T(1) : std::numeric_limits<T>::max();
    std::vector<DataStorage::DataChannel*> colours;
    for (Channel c : plane.channelSet(DataStorage::cfColor))
        colours.push_back(plane.channelReadWrite(c));
    alpha = plane.channelReadOnly(DataStorage::chAlpha);
    for (int index = 0; index < alpha->tileCount(); ++index) {
        if (alpha->isTileMonotone(index)) {
            T value;
            alpha->getTileMonotoneValue(index, &value);
            if (value == full)
                continue;
        }
        DataStorage::DataChannel::TileReadOnly a(alpha, index);
        const T* as = a.samples<T>();
        for (DataStorage::DataChannel* channel : colours) {
            DataStorage::DataChannel::TileReadWrite w(channel, index);
            T* cs = w.samples<T>();
            for (int i = 0; i < DataStorage::DataChannel::TileSide * DataStorage::DataChannel::TileSide; ++i)
                if (as[i] != full)
                    cs[i] = Matte<T>::off(cs[i], as[i]);
        }
    }
}

void takeMatteOff(PixelPlane& plane, unsigned depth)
{
    if (depth == 16)
        takeMatteOff<unsigned short>(plane);
    else if (depth == 32)
        takeMatteOff<float>(plane);
    else
        takeMatteOff<unsigned char>(plane);
}

} // namespace

// Common start of the merged image readers: position after the row counts,
// codec installed; k = channels stored in the file that are read. With
// `check`, what is wrong with the channel data is added to dataDamage
// (the data are read as they stand).
void PsdFileStruct::startMerged(unsigned& k, bool& withAlpha, bool check)
{
    if (layerMaskInfoEnd == 0)
        throw FileFormatError::readError();
    seekOrFail(layerMaskInfoEnd);
    const unsigned compression = ReadWord();
    if (!SetCodec(compression))
        dataDamage << QCoreApplication::translate("FileFormat",
            "its merged image has the compression code %1, which is none of the format's; its data "
            "were read as they stand")
                          .arg(compression);
    withAlpha = MergedTransparency();
    if (colorMode == 2) {
        k = 1;
    } else {
        k = colorChannels(colorSpace);
        if (withAlpha && channelCount <= k)
            withAlpha = false; // no channel left for it: opaque
        if (withAlpha)
            ++k;
    }
    if (currentCompression == psdRLE)
        skipOrFail(std::uint64_t(channelCount) * height * (version == 2 ? 4 : 2), Size());
    checkMergedData(k, currentCompression);
    if (check) {
        const QString fault = mergedDataFault(currentCompression);
        if (!fault.isEmpty())
            dataDamage << fault;
    }
}

QString PsdFileStruct::mergedDataFault(unsigned compression)
{
    const unsigned long long back = Position(), size = Size();
    const std::uint64_t rowBytes = depth == 1 ? (std::uint64_t(width) + 7) / 8 : std::uint64_t(width) * depth / 8;
    const std::uint64_t rows = std::uint64_t(channelCount) * height;
    QString fault;
    if (compression == psdRLE) {
        // Every channel's rows, those not shown included, are the file's.
        const unsigned entry = version == 2 ? 4 : 2;
        seekOrFail(back - rows * entry);
        const QByteArray table = Read((long long)(rows * entry));
        const auto* t = reinterpret_cast<const unsigned char*>(table.constData());
        const bool whole = std::uint64_t(table.size()) == rows * entry;
        unsigned long long at = back;
        std::uint64_t r = 0;
        for (; whole && r < rows; ++r) {
            // A count past the end of the file takes the bytes there are.
            const std::uint64_t count = std::min<std::uint64_t>(rowCount(t, r, entry), size - std::min(size, at));
            const QByteArray row = Read((long long)(count));
            if (std::uint64_t(row.size()) != count ||
                !rowUsesItsCount(reinterpret_cast<const unsigned char*>(row.constData()), std::size_t(count),
                                 std::size_t(rowBytes)))
                break;
            at += count;
        }
        if (r < rows)
            fault = QCoreApplication::translate("FileFormat",
                "row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count "
                "gives")
                        .arg(r % height + 1)
                        .arg(r / height + 1)
                        .arg(whole ? rowCount(t, r, entry) : 0);
    } else if (compression == psdRaw) {
        // Every channel's rows are the file's, those not shown included.
        const std::uint64_t left = size - std::min<std::uint64_t>(size, back);
        if (left < rows * rowBytes)
            fault = QCoreApplication::translate(
                "FileFormat", "its merged image holds %1 bytes of rows where its channels need %2")
                        .arg(left)
                        .arg(rows * rowBytes);
    } else if (compression == psdZip || compression == psdZipPredict) {
        const QString zip = zipStreamFault(back, size, rows * rowBytes);
        if (!zip.isEmpty())
            //: %1 says what is wrong with the zip stream.
            fault = QCoreApplication::translate("FileFormat", "its merged image's zip data %1").arg(zip);
    }
    seekOrFail(back);
    return fault;
}

QString PsdFileStruct::zipStreamFault(unsigned long long start, unsigned long long end, std::uint64_t expected)
{
    const unsigned long long back = Position();
    seekOrFail(start);
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    if (inflateInit(&z) != Z_OK)
        throw FileFormatError::readError();
    InflateOwner inflating(&z);
    std::vector<unsigned char> in(1 << 16), out(1 << 16);
    std::uint64_t total = 0;
    unsigned long long at = start;
    QString fault;
    bool ended = false;
    while (total <= expected) {
        if (z.avail_in == 0) {
            const long long want = (long long)(std::min<unsigned long long>(in.size(), end - std::min(end, at)));
            const long long got = want > 0 ? ReadBuffer(in.data(), want) : 0;
            if (got <= 0)
                break;
            at += (unsigned long long)(got);
            z.next_in = in.data();
            z.avail_in = uInt(got);
        }
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        const int ret = inflate(&z, Z_NO_FLUSH);
        total += out.size() - z.avail_out;
        if (ret == Z_STREAM_END) {
            ended = true;
            break;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            //: %1 is zlib's own words, e.g. "incorrect data check".
            fault = QCoreApplication::translate("FileFormat", "do not inflate (%1)")
                        .arg(QString::fromLatin1(z.msg ? z.msg : "?"));
            break;
        }
    }
    inflating.reset();
    if (fault.isEmpty()) {
        if (total > expected)
            fault
                = QCoreApplication::translate("FileFormat", "inflate to more than the %1 bytes its rows need")
                      .arg(expected);
        else if (!ended)
            fault = QCoreApplication::translate(
                "FileFormat", "end before their stream does, after %1 of the %2 bytes its rows need")
                        .arg(total)
                        .arg(expected);
        else if (total < expected)
            fault = QCoreApplication::translate("FileFormat", "inflate to %1 bytes, where its rows need %2")
                        .arg(total)
                        .arg(expected);
    }
    seekOrFail(back);
    return fault;
}

// A file too short for the rows it declares fails before any plane is made.
void PsdFileStruct::checkMergedData(unsigned k, unsigned compression)
{
    const std::uint64_t rowBytes = depth == 1 ? (std::uint64_t(width) + 7) / 8 : std::uint64_t(width) * depth / 8;
    ReaderLimits::current().checkAllocation(rowBytes, "PSD row");
    const std::uint64_t rows = std::uint64_t(k) * height;
    const unsigned long long position = Position(), size = Size();
    const std::uint64_t left = size > position ? size - position : 0;
    std::uint64_t least = 0;
    switch (compression) {
    case psdRLE:
        least = mulSaturated(rows, 2 * ((rowBytes + 127) / 128));
        break;
    case psdZip:
    case psdZipPredict:
        least = mulSaturated(rows, rowBytes) / 1032;
        break;
    default:
        least = mulSaturated(rows, rowBytes);
        break;
    }
    if (least > left)
        throw FileFormatError::readError();
}

template <typename T>
void PsdFileStruct::Processing(PixelPlane* full, PixelPlane* reduced, unsigned f, bool withAlpha)
{
    const bool bitmap = depth == 1;
    const bool invert = colorSpace == DataStorage::csCMYK;
    std::vector<Channel> order = colorOrder(colorSpace);
    if (withAlpha)
        order.push_back(DataStorage::chAlpha);
    const unsigned w = width, h = height;
    const unsigned rw = (w + f - 1) / f;
    const std::size_t stored = bitmap ? (w + 7) / 8 + 1 : std::size_t(w) + 1;
    std::vector<T> row(stored, T(0));
    const int bytes = int(sizeof(T));

    for (std::size_t c = 0; c < order.size(); ++c) {
        const std::vector<Channel> one = {order[c]};
        std::unique_ptr<PlaneRowWriter> fullWriter, reducedWriter;
        if (full)
            fullWriter.reset(new PlaneRowWriter(*full, one, bytes));
        if (reduced)
            reducedWriter.reset(new PlaneRowWriter(*reduced, one, bytes));
        const bool inv = invert && c < 4;
        for (unsigned y = 0; y < h; ++y) {
            decodeRow(row.data(), bitmap ? unsigned((w + 7) / 8) : w);
            const bool keep = y % f == 0;
            if (full) {
                T* out = reinterpret_cast<T*>(fullWriter->row());
                if (bitmap) {
                    const unsigned char* b = reinterpret_cast<const unsigned char*>(row.data());
                    for (unsigned x = 0; x < w; ++x)
                        out[x] = (b[x >> 3] & (0x80 >> (x & 7))) ? T(0) : maxSample<T>();
                } else {
                    for (unsigned x = 0; x < w; ++x)
                        out[x] = convertSample(row[x], inv);
                }
                if (reduced && keep) {
                    T* to = reinterpret_cast<T*>(reducedWriter->row());
                    for (unsigned x = 0; x < rw; ++x)
                        to[x] = out[std::size_t(x) * f];
                    reducedWriter->commit();
                }
                fullWriter->commit();
            } else if (keep) {
                T* to = reinterpret_cast<T*>(reducedWriter->row());
                if (bitmap) {
                    const unsigned char* b = reinterpret_cast<const unsigned char*>(row.data());
                    for (unsigned x = 0; x < rw; ++x) {
                        const unsigned sx = x * f;
                        to[x] = (b[sx >> 3] & (0x80 >> (sx & 7))) ? T(0) : maxSample<T>();
                    }
                } else {
                    for (unsigned x = 0; x < rw; ++x)
                        to[x] = convertSample(row[std::size_t(x) * f], inv);
                }
                reducedWriter->commit();
            }
            progressEngine->Next();
        }
    }
    if (!withAlpha) {
        const T opaque = maxSample<T>();
        for (PixelPlane* p : {full, reduced})
            if (p)
                p->channelWriteOnly(DataStorage::chAlpha)->fillRect(p->rect(), &opaque);
    }
}

template <typename T>
void PsdFileStruct::readIndexed(PixelPlane* full, PixelPlane* reduced, unsigned f, bool)
{
    const bool keyed = transparencyIndex >= 0;
    std::vector<Channel> order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    if (keyed)
        order.push_back(DataStorage::chAlpha);
    const unsigned k = unsigned(order.size());
    const unsigned w = width, h = height, rw = (w + f - 1) / f;
    std::vector<unsigned char> row(std::size_t(w) + 1, 0);
    std::unique_ptr<PlaneRowWriter> fullWriter, reducedWriter;
    if (full)
        fullWriter.reset(new PlaneRowWriter(*full, order, 1));
    if (reduced)
        reducedWriter.reset(new PlaneRowWriter(*reduced, order, 1));
    auto put = [&](unsigned char* out, unsigned char i) {
        out[0] = paletteRed[i];
        out[1] = paletteGreen[i];
        out[2] = paletteBlue[i];
        if (keyed)
            out[3] = i == transparencyIndex ? 0 : 255;
    };
    for (unsigned y = 0; y < h; ++y) {
        decodeRow(row.data(), w);
        const bool keep = y % f == 0;
        if (full) {
            unsigned char* out = fullWriter->row();
            for (unsigned x = 0; x < w; ++x)
                put(out + std::size_t(x) * k, row[x]);
            fullWriter->commit();
        }
        if (reduced && keep) {
            unsigned char* out = reducedWriter->row();
            for (unsigned x = 0; x < rw; ++x)
                put(out + std::size_t(x) * k, row[std::size_t(x) * f]);
            reducedWriter->commit();
        }
        progressEngine->Next();
    }
    fullWriter.reset();
    reducedWriter.reset();
    if (!keyed) {
        const unsigned char opaque = 255;
        for (PixelPlane* p : {full, reduced})
            if (p)
                p->channelWriteOnly(DataStorage::chAlpha)->fillRect(p->rect(), &opaque);
    }
}

void PsdFileStruct::ReadImage(PixelPlane& plane, PixelPlane& preview, unsigned previewMin)
{
    unsigned k = 0;
    bool withAlpha = false;
    startMerged(k, withAlpha, true);
    const unsigned f = PreviewFactor(width, height, previewMin);
    const ChannelSet channels = ChannelSet::standardChannels(colorSpace, true);
    plane = PixelPlane(channels, channelType, ISize(int(width), int(height)), ProfilePtr());
    preview = PixelPlane(channels, channelType, ISize(int((width + f - 1) / f), int((height + f - 1) / f)),
                         ProfilePtr());
    if (colorMode == 2)
        readIndexed<unsigned char>(&plane, &preview, f, withAlpha);
    else if (depth == 16)
        Processing<unsigned short>(&plane, &preview, f, withAlpha);
    else if (depth == 32)
        Processing<float>(&plane, &preview, f, withAlpha);
    else
        Processing<unsigned char>(&plane, &preview, f, withAlpha);
    if (withAlpha && MergedMattedOverWhite()) {
        takeMatteOff(plane, depth);
        takeMatteOff(preview, depth);
    }
}

void PsdFileStruct::ReadScaledImage(PixelPlane& plane, unsigned factor)
{
    unsigned k = 0;
    bool withAlpha = false;
    startMerged(k, withAlpha, factor <= 1);
    const unsigned f = std::max(1u, factor);
    const ChannelSet channels = ChannelSet::standardChannels(colorSpace, true);
    plane = PixelPlane(channels, channelType, ISize(int((width + f - 1) / f), int((height + f - 1) / f)),
                       ProfilePtr());
    if (colorMode == 2)
        readIndexed<unsigned char>(nullptr, &plane, f, withAlpha);
    else if (depth == 16)
        Processing<unsigned short>(nullptr, &plane, f, withAlpha);
    else if (depth == 32)
        Processing<float>(nullptr, &plane, f, withAlpha);
    else
        Processing<unsigned char>(nullptr, &plane, f, withAlpha);
    if (withAlpha && MergedMattedOverWhite())
        takeMatteOff(plane, depth);
}

// ---------------------------------------------------------------- layer channels

template <typename T> void PsdFileStruct::Processing(DataChannel& channel, bool invert)
{
    const unsigned w = unsigned(channel.width()), h = unsigned(channel.height());
    std::vector<T> row(std::size_t(w) + 1, T(0));
    for (unsigned y = 0; y < h; ++y) {
        decodeRow(row.data(), w);
        for (unsigned x = 0; x < w; ++x)
            row[x] = convertSample(row[x], invert);
        setData(channel, IRect(0, int(y), int(w), int(y) + 1), row.data(), unsigned(w * sizeof(T)));
        progressEngine->Next();
    }
}

namespace {

// One row of PackBits from [p, end) into n bytes, as the PackBits row codec
// reads it (a run longer than the row is cut at the row's end); false when
// the data end first.
bool unpackRow(const unsigned char*& p, const unsigned char* end, unsigned char* row, std::size_t n)
{
    std::size_t pos = 0;
    while (pos < n) {
        if (p >= end)
            return false;
        const unsigned char h = *p++;
        if (h == 128)
            continue;
        if (h < 128) {
            const std::size_t take = std::min<std::size_t>(std::size_t(h) + 1, n - pos);
            if (std::size_t(end - p) < take)
                return false;
            std::memcpy(row + pos, p, take);
            p += take;
            pos += take;
        } else {
            if (p >= end)
                return false;
            const std::size_t take = std::min<std::size_t>(257 - std::size_t(h), n - pos);
            std::memset(row + pos, *p++, take);
            pos += take;
        }
    }
    return true;
}

} // namespace

// A run-length coded layer channel of 8 or 16 bits read in one piece and
// decoded in memory (the stream at its byte-count table, `length` bytes of
// table and rows): the same samples as through the row codec, without a
// device call per run. False when the data end before the last row (the
// rows decoded are kept).
template <typename T> bool PsdFileStruct::readRleChannel(DataChannel& channel, bool invert, unsigned long long length)
{
    const std::size_t w = std::size_t(channel.width()), h = std::size_t(channel.height());
    const std::size_t table = h * (version == 2 ? 4 : 2);
    const QByteArray block = Read((long long)(length));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(block.constData());
    const unsigned char* end = p + block.size();
    if (std::size_t(block.size()) < table)
        return false;
    // Rows that do not use exactly the bytes their counts give are damage,
    // though the rows read on from one to the next may still come whole.
    const bool counted = firstRowOffItsCount(p, version == 2 ? 4 : 2, p + table, std::uint64_t(block.size()) - table,
                                             h, w * sizeof(T)) == h;
    p += table;
    std::vector<T> samples(w * h, T(0));
    std::vector<unsigned char> bytes(w * sizeof(T));
    bool whole = true;
    std::size_t y = 0;
    for (; y < h; ++y) {
        T* out = samples.data() + y * w;
        // 8-bit rows are unpacked in place.
        unsigned char* into = sizeof(T) == 1 ? reinterpret_cast<unsigned char*>(out) : bytes.data();
        if (!unpackRow(p, end, into, w * sizeof(T))) {
            whole = false;
            break;
        }
        if (sizeof(T) == 1) {
            if (invert)
                for (std::size_t x = 0; x < w; ++x)
                    into[x] = static_cast<unsigned char>(255 - into[x]);
        } else {
            for (std::size_t x = 0; x < w; ++x)
                out[x] = convertSample(T((unsigned(bytes[2 * x]) << 8) | bytes[2 * x + 1]), invert);
        }
        progressEngine->Next();
    }
    if (y > 0)
        setData(channel, IRect(0, 0, int(w), int(y)), samples.data(), unsigned(w * sizeof(T)));
    return whole && counted;
}

bool PsdFileStruct::ReadChannel(DataChannel& channel, Channel id, unsigned long long length)
{
    const bool invert = colorSpace == DataStorage::csCMYK && id != DataStorage::chAlpha && id != DataStorage::chMask;
    // Channels of up to 64 MiB of data are read in one piece.
    if (length > 0 && length <= (64ull << 20) &&
        (channel.type() == DataStorage::ChannelType_u8 || channel.type() == DataStorage::ChannelType_u16)) {
        try {
            const unsigned long long start = Position();
            if (ReadWord() == psdRLE)
                return channel.type() == DataStorage::ChannelType_u8
                           ? readRleChannel<unsigned char>(channel, invert, length)
                           : readRleChannel<unsigned short>(channel, invert, length);
            seekOrFail(start);
        } catch (const FileFormatError& e) {
            if (e.kind() == ErrorKind::Canceled)
                throw;
            return false;
        }
    }
    bool sound = true;
    try {
        const unsigned compression = ReadWord();
        // A code the format lacks: the data are read as they stand.
        sound = compression <= psdZipPredict;
        if (compression == psdZip || compression == psdZipPredict) {
            const std::uint64_t rowBytes = std::uint64_t(channel.width()) * DataStorage::sampleSize(channel.type());
            const unsigned long long at = Position();
            sound = length == 0 || zipStreamFault(at, at + length, rowBytes * std::uint64_t(channel.height())).isEmpty();
        }
        SetCodec(compression);
        if (currentCompression == psdRLE)
            skipOrFail(std::uint64_t(channel.height()) * (version == 2 ? 4 : 2), Size());
        switch (channel.type()) {
        case DataStorage::ChannelType_float:
            Processing<float>(channel, false);
            break;
        case DataStorage::ChannelType_u16:
            Processing<unsigned short>(channel, invert);
            break;
        case DataStorage::ChannelType_u8:
            Processing<unsigned char>(channel, invert);
            break;
        default:
            break;
        }
    } catch (const FileFormatError& e) {
        // A short or damaged channel keeps what was read; a cancel stops
        // the load.
        if (e.kind() == ErrorKind::Canceled) {
            GetCodec()->FlushData();
            throw;
        }
        try {
            GetCodec()->FlushData();
        } catch (const FileFormatError&) {
        }
        return false;
    }
    try {
        GetCodec()->FlushData();
    } catch (const FileFormatError&) {
    }
    return sound;
}

// ---------------------------------------------------------------- writing

// The byte counts of run-length coded rows, 2 bytes each in PSD, 4 in PSB.
// A PSD row that packs to more than 65535 bytes (a layer wider than about
// 65000 pixels) cannot be stored: the save fails instead of writing a
// count that readers would take for another.
void PsdFileStruct::writeRowCounts(const std::vector<unsigned>& counts, unsigned entry)
{
    if (entry == 2 && std::any_of(counts.begin(), counts.end(), [](unsigned c) { return c > 0xFFFFu; }))
        throw FileFormatError::writeError();
    for (unsigned c : counts)
        entry == 4 ? WriteLong(c) : WriteWord(static_cast<unsigned short>(c));
}

template <typename T>
void PsdFileStruct::writeImageRows(const PixelPlane& plane, const std::vector<Channel>& order, bool invert, bool matte,
                                   std::vector<unsigned>& counts, ProgressHelper& helper)
{
    const unsigned w = unsigned(plane.width()), h = unsigned(plane.height());
    std::vector<T> out(std::size_t(w) + 1);
    for (std::size_t k = 0; k < order.size(); ++k) {
        PlaneRowReader reader(plane, {order[k]}, int(sizeof(T)));
        // The colours matted over white by the alpha beside them.
        const bool matted = matte && order[k] != DataStorage::chAlpha &&
                            plane.channelSet(DataStorage::cfColor).has(order[k]);
        std::unique_ptr<PlaneRowReader> alphaReader;
        if (matted)
            alphaReader.reset(new PlaneRowReader(plane, {DataStorage::chAlpha}, int(sizeof(T))));
        const bool inv = invert && k <= 3;
        for (unsigned y = 0; y < h; ++y) {
            const T* in = reinterpret_cast<const T*>(reader.row(int(y)));
            if (matted) {
                const T* a = reinterpret_cast<const T*>(alphaReader->row(int(y)));
                for (unsigned x = 0; x < w; ++x)
                    out[x] = convertSample(Matte<T>::over(in[x], a[x]), inv);
            } else {
                for (unsigned x = 0; x < w; ++x)
                    out[x] = convertSample(in[x], inv);
            }
            counts[k * h + y] = unsigned(WriteEncoded(out.data(), w));
            helper.NextStep();
        }
    }
}

void PsdFileStruct::WriteImage(const PixelPlane& plane, bool withAlpha, ePSDCompression compression,
                               ProgressData* progress)
{
    SetCodec(compression);
    WriteWord(compression);
    std::vector<Channel> order;
    for (Channel c : plane.channelSet(withAlpha ? DataStorage::cfColor | DataStorage::cfAlpha : DataStorage::cfColor))
        order.push_back(c);
    const unsigned h = unsigned(plane.height());
    const unsigned n = unsigned(order.size());
    ProgressHelper helper(progress, int(n * h));
    const unsigned long long table = Position();
    const unsigned entry = version == 2 ? 4 : 2;
    if (compression == psdRLE)
        for (unsigned long long i = 0; i < std::uint64_t(n) * h; ++i)
            entry == 4 ? WriteLong(0) : WriteWord(0);
    std::vector<unsigned> counts(std::size_t(n) * h, 0);
    const bool invert = plane.channelSet(DataStorage::cfColor).colorSpace() == DataStorage::csCMYK;
    // An RGB merged image with its transparency keeps its colours matted
    // over white, as the format's readers take them (MergedMattedOverWhite).
    const bool matte = withAlpha && plane.channelSet(DataStorage::cfColor).colorSpace() == DataStorage::csRGB &&
                       plane.channelReadOnly(DataStorage::chAlpha) != nullptr;
    switch (plane.commonType()) {
    case DataStorage::ChannelType_u16:
        writeImageRows<unsigned short>(plane, order, invert, matte, counts, helper);
        break;
    case DataStorage::ChannelType_float:
        writeImageRows<float>(plane, order, false, matte, counts, helper);
        break;
    case DataStorage::ChannelType_u8:
        writeImageRows<unsigned char>(plane, order, invert, matte, counts, helper);
        break;
    default:
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
    }
    if (compression == psdZip || compression == psdZipPredict)
        GetCodec()->FlushData();
    if (compression == psdRLE) {
        const unsigned long long end = Position();
        if (!Seek(table))
            throw FileFormatError::seekError();
        writeRowCounts(counts, entry);
        if (!Seek(end))
            throw FileFormatError::seekError();
    }
}

template <typename T>
unsigned long long PsdFileStruct::writeChannelRows(const DataChannel& channel, bool invert,
                                                   std::vector<unsigned>& counts)
{
    const unsigned w = unsigned(channel.width()), h = unsigned(channel.height());
    std::vector<T> in(std::size_t(w) + 1), out(std::size_t(w) + 1);
    unsigned long long total = 0;
    for (unsigned y = 0; y < h; ++y) {
        getData(channel, IRect(0, int(y), int(w), int(y) + 1), in.data(), unsigned(w * sizeof(T)));
        for (unsigned x = 0; x < w; ++x)
            out[x] = convertSample(in[x], invert);
        counts[y] = unsigned(WriteEncoded(out.data(), w));
        total += counts[y];
    }
    return total;
}

unsigned long long PsdFileStruct::WriteChannel(const DataChannel& channel, Channel id, ePSDCompression compression)
{
    SetCodec(compression);
    WriteWord(compression);
    const unsigned h = unsigned(channel.height());
    const unsigned entry = version == 2 ? 4 : 2;
    const unsigned long long table = Position();
    if (compression == psdRLE)
        for (unsigned y = 0; y < h; ++y)
            entry == 4 ? WriteLong(0) : WriteWord(0);
    std::vector<unsigned> counts(h, 0);
    const bool invert = colorSpace == DataStorage::csCMYK && id != DataStorage::chAlpha && id != DataStorage::chMask;
    unsigned long long total = 0;
    switch (channel.type()) {
    case DataStorage::ChannelType_u16:
        total = writeChannelRows<unsigned short>(channel, invert, counts);
        break;
    case DataStorage::ChannelType_float:
        total = writeChannelRows<float>(channel, false, counts);
        break;
    case DataStorage::ChannelType_u8:
        total = writeChannelRows<unsigned char>(channel, invert, counts);
        break;
    default:
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
    }
    total += unsigned(GetCodec()->FlushData());
    if (compression == psdRLE) {
        const unsigned long long end = Position();
        if (!Seek(table))
            throw FileFormatError::seekError();
        writeRowCounts(counts, entry);
        if (!Seek(end))
            throw FileFormatError::seekError();
        total += std::uint64_t(h) * entry;
    }
    return total + 2;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
