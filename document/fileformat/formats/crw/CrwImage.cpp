// The sensor data of CRW files: the decoder for the file's kind of data
// and the four readers (three or four colours, full or half size), with
// the histograms, black levels and automatic white balance they gather.

#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/formats/crw/CrwFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include "datastorage/ChannelSet.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

namespace {

FileFormatError damaged(const QString& detail = QString())
{
    QString text = QCoreApplication::translate("FileFormat", "Damaged file!");
    if (!detail.isEmpty())
        text += QLatin1Char(' ') + detail;
    return FileFormatError(ErrorKind::ReadError, text);
}

const std::vector<DataStorage::Channel> kRgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
const std::vector<DataStorage::Channel> kGcmy = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                                                 DataStorage::chYellow};

ChannelSet gcmySet()
{
    return ChannelSet(4, int(DataStorage::chGreen), int(DataStorage::chCyan), int(DataStorage::chMagenta),
                      int(DataStorage::chYellow));
}

} // namespace

void CrwFileStruct::SetCodec()
{
    // The sensor data: from RawDataOffset to the end of the "RawData"
    // record (a heap file without one has no sensor data), or the whole
    // file for a headerless dump.
    const std::uint64_t size = Size();
    std::uint64_t end = size;
    if (!Headerless) {
        if (RawDataEnd == 0)
            throw damaged();
        end = std::min(size, RawDataEnd);
        // (The codec's table and where the sensor data begin: without them,
        // or without the EXIF heap that holds them, the data cannot be
        // decoded.)
        if (!m_codecRecordMissing.isEmpty())
            throw CameraRaw::TagMissing(m_codecRecordMissing.constData());
    }
    // The 12-bit data begins with its low-bit block at the record's start.
    const bool lowBits = BitsPerSample == 12 && !Headerless;
    const std::uint64_t from = lowBits ? std::min(RawDataStart, RawDataOffset) : RawDataOffset;
    if (from >= end || RawDataOffset >= end)
        throw FileFormatError::readError();
    const std::uint64_t bytes = end - from;
    ReaderLimits::current().checkAllocation(bytes, "CRW sensor data");
    if (!Seek(from))
        throw FileFormatError::seekError();
    m_data = Read((long long)bytes);
    if (std::uint64_t(m_data.size()) != bytes)
        throw FileFormatError::readError();
    const unsigned char* data = reinterpret_cast<const unsigned char*>(m_data.constData());
    const std::uint64_t skip = RawDataOffset - from;
    const int table = int(std::min(DecoderTable, 2u));
    std::unique_ptr<Codecs::RawCodec> codec;
    if (lowBits) {
        const std::uint64_t low = std::uint64_t(Width) * Height / 4;
        if (low > bytes || skip + low >= bytes)
            throw FileFormatError::readError();
        auto huffman = std::make_unique<Codecs::CrwHuffmanCodec>(int(Width), table);
        if (!huffman->Reset(data + skip + low, std::size_t(bytes - skip - low)))
            throw damaged(huffman->error());
        huffman->SetLowBits(data, std::size_t(low), true);
        codec = std::move(huffman);
    } else if (Headerless || Model == QLatin1String("Canon PowerShot Pro70")) {
        codec = std::make_unique<Codecs::StreamPackedCodec>(
            BitsPerSample == 12 ? Codecs::StreamPackedCodec::Canon12Bit : Codecs::StreamPackedCodec::Canon10Bit,
            !isLittleEndian());
        if (!codec->Reset(data + skip, std::size_t(bytes - skip)))
            throw damaged(codec->error());
    } else {
        codec = std::make_unique<Codecs::CrwHuffmanCodec>(int(Width), table);
        if (!codec->Reset(data + skip, std::size_t(bytes - skip)))
            throw damaged(codec->error());
    }
    m_codec = std::move(codec);
}

bool CrwFileStruct::ReadScanline(unsigned short* row, unsigned count)
{
    return m_codec && m_codec->DecodeRow(row, int(count)) == int(count);
}

void CrwFileStruct::rawRow(std::vector<unsigned short>& row)
{
    if (!ReadScanline(row.data(), unsigned(row.size())))
        throw CameraRaw::RowError(m_codec.get());
}

void CrwFileStruct::statistics(bool fourColour)
{
    const std::uint64_t n = std::uint64_t(ImageWidth) * ImageHeight;
    BlackLevel.clear();
    for (std::size_t k = 0; k < Histograms.size(); ++k) {
        const std::uint64_t total = fourColour || k != 1 ? n / 4 : n / 2;
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[k], unsigned(total))));
    }
    CheckLevels();
    AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
    if (fourColour && MeasureWhiteBalance && AutoNeutral.size() >= 4) {
        bool usable = true;
        for (int i = 0; i < 4; ++i)
            usable = usable && AutoNeutral[std::size_t(i)] > 0 && std::isfinite(1.0 / AutoNeutral[std::size_t(i)]);
        if (usable) {
            AsShotNeutral = AutoNeutral;
            for (int i = 0; i < 4; ++i)
                WhiteBalance[i] = float(1.0 / AutoNeutral[std::size_t(i)]);
        }
    }
}

template <class Row>
void CrwFileStruct::readBayer(DataStorage::ProgressData* progress, Row&& row)
{
    const int w = int(ImageWidth), h = int(ImageHeight);
    const SensorColor colour(CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, h);
    std::vector<unsigned short> raw(Width);
    for (unsigned i = 0; i < TopMargin; ++i) {
        rawRow(raw);
        const unsigned short* s = raw.data() + LeftMargin;
        for (int x = 0; x < w; ++x)
            ++Histograms[std::min<unsigned>(colour(unsigned(x), 80 - i), 2)][s[x]];
    }
    for (int y = 0; y < h; ++y) {
        rawRow(raw);
        const unsigned short* s = raw.data() + LeftMargin;
        for (int x = 0; x < w; ++x)
            ++Histograms[std::min<unsigned>(colour(unsigned(x), unsigned(y)), 2)][s[x]];
        row(y, s, colour);
        helper.NextStep();
    }
    statistics(false);
}

void CrwFileStruct::ReadImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const int w = int(ImageWidth), h = int(ImageHeight);
    {
        PixelPlane fresh(ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u16,
                         ISize(w, h), PixelPlane::ProfilePtr());
        plane.swap(fresh);
    }
    PlaneRowWriter writer(plane, kRgb, 2);
    readBayer(progress, [&](int y, const unsigned short* s, const SensorColor& colour) {
        unsigned short* out = reinterpret_cast<unsigned short*>(writer.row());
        std::memset(out, 0, std::size_t(w) * 3 * sizeof(unsigned short));
        for (int x = 0; x < w; ++x)
            out[3 * x + int(std::min<unsigned>(colour(unsigned(x), unsigned(y)), 2))] = s[x];
        writer.commit();
    });
    writer.flush();
}

bool CrwFileStruct::ReadSensorMosaic(std::vector<std::uint16_t>& mosaic, DataStorage::ProgressData* progress)
{
    if (FourColor)
        return false;
    const std::size_t w = ImageWidth;
    mosaic.assign(w * ImageHeight, 0);
    readBayer(progress, [&](int y, const unsigned short* s, const SensorColor&) {
        std::copy_n(s, w, mosaic.data() + std::size_t(y) * w);
    });
    return true;
}

void CrwFileStruct::ReadScaledImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const int w = int(ImageWidth / 2), h = int(ImageHeight / 2);
    {
        PixelPlane fresh(ChannelSet::standardChannels(DataStorage::csRGB, false), DataStorage::ChannelType_u16,
                         ISize(w, h), PixelPlane::ProfilePtr());
        plane.swap(fresh);
    }
    const SensorColor colour(CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, h);
    std::vector<unsigned short> a(Width), b(Width);
    for (unsigned i = 0; i < TopMargin; ++i)
        rawRow(a);
    PlaneRowWriter writer(plane, kRgb, 2);
    for (int r = 0; r < h; ++r) {
        rawRow(a);
        rawRow(b);
        const unsigned y = unsigned(2 * r);
        const bool greenFirst = colour(0, y) == 1;
        const unsigned cA = std::min<unsigned>(greenFirst ? colour(1, y) : colour(0, y), 2);
        const unsigned cB = std::min<unsigned>(greenFirst ? colour(0, y + 1) : colour(1, y + 1), 2);
        unsigned short* out = reinterpret_cast<unsigned short*>(writer.row());
        for (int x = 0; x < w; ++x) {
            const std::size_t j = LeftMargin + 2 * std::size_t(x);
            unsigned g, va, vb;
            if (greenFirst) {
                g = (unsigned(a[j]) + b[j + 1]) / 2;
                va = a[j + 1];
                vb = b[j];
            } else {
                g = (unsigned(a[j + 1]) + b[j]) / 2;
                va = a[j];
                vb = b[j + 1];
            }
            ++Histograms[1][g];
            ++Histograms[cA][va];
            ++Histograms[cB][vb];
            unsigned short* p = out + 3 * x;
            p[0] = p[2] = 0;
            p[1] = static_cast<unsigned short>(g);
            p[cA] = static_cast<unsigned short>(va);
            p[cB] = static_cast<unsigned short>(vb);
        }
        writer.commit();
        helper.NextStep();
    }
    writer.flush();
    statistics(false);
}

void CrwFileStruct::ReadGCMYImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const int w = int(ImageWidth), h = int(ImageHeight);
    {
        PixelPlane fresh(gcmySet(), DataStorage::ChannelType_u16, ISize(w, h), PixelPlane::ProfilePtr());
        plane.swap(fresh);
    }
    const SensorColor colour(CFAPattern);
    Histograms.assign(4, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, h);
    std::vector<unsigned short> raw(Width);
    for (unsigned i = 0; i < TopMargin; ++i)
        rawRow(raw);
    PlaneRowWriter writer(plane, kGcmy, 2);
    for (int y = 0; y < h; ++y) {
        rawRow(raw);
        unsigned short* out = reinterpret_cast<unsigned short*>(writer.row());
        std::memset(out, 0, std::size_t(w) * 4 * sizeof(unsigned short));
        const unsigned short* s = raw.data() + LeftMargin;
        for (int x = 0; x < w; ++x) {
            const unsigned c = colour(unsigned(x), unsigned(y)) & 3u;
            ++Histograms[c][s[x]];
            out[4 * x + int(c)] = s[x];
        }
        writer.commit();
        helper.NextStep();
    }
    writer.flush();
    statistics(true);
}

void CrwFileStruct::ReadScaledGCMYImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const int w = int(ImageWidth / 2), h = int(ImageHeight / 2);
    {
        PixelPlane fresh(gcmySet(), DataStorage::ChannelType_u16, ISize(w, h), PixelPlane::ProfilePtr());
        plane.swap(fresh);
    }
    const SensorColor colour(CFAPattern);
    Histograms.assign(4, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, h);
    std::vector<unsigned short> a(Width), b(Width);
    for (unsigned i = 0; i < TopMargin; ++i)
        rawRow(a);
    PlaneRowWriter writer(plane, kGcmy, 2);
    for (int r = 0; r < h; ++r) {
        rawRow(a);
        rawRow(b);
        const unsigned y = unsigned(2 * r);
        const unsigned c00 = colour(0, y) & 3u, c10 = colour(1, y) & 3u;
        const unsigned c01 = colour(0, y + 1) & 3u, c11 = colour(1, y + 1) & 3u;
        unsigned short* out = reinterpret_cast<unsigned short*>(writer.row());
        for (int x = 0; x < w; ++x) {
            const std::size_t j = LeftMargin + 2 * std::size_t(x);
            unsigned short* p = out + 4 * x;
            p[0] = p[1] = p[2] = p[3] = 0;
            p[c00] = a[j];
            p[c10] = a[j + 1];
            p[c01] = b[j];
            p[c11] = b[j + 1];
            for (int k = 0; k < 4; ++k)
                ++Histograms[std::size_t(k)][p[k]];
        }
        writer.commit();
        helper.NextStep();
    }
    writer.flush();
    statistics(true);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
