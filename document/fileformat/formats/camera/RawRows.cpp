#include "document/fileformat/formats/camera/RawRows.h"

#include "base/Rect.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QString>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

namespace {
constexpr unsigned kBand = 64;
}

void CheckSensorData(std::uint64_t bytes, std::uint64_t samples, double minimumBits)
{
    if (double(bytes) * 8.0 < double(samples) * minimumBits / 2.0)
        throw FileFormatError::readError();
}

FileFormatError RowError(const Codecs::RawCodec* codec)
{
    if (codec && codec->EndedEarly())
        return FileFormatError::readError();
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

void CheckImageSize(std::uint64_t width, std::uint64_t height)
{
    if (width < 2 || height < 2)
        throw FileFormatError(ErrorKind::ReadError,
                              QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                  QCoreApplication::translate("FileFormat",
                                                              "The image of %1 x %2 sites is smaller than 2 x 2.")
                                      .arg(width)
                                      .arg(height));
}

namespace {

FileFormatError damagedBecause(const QString& reason)
{
    return FileFormatError(ErrorKind::ReadError,
                           QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') + reason);
}

} // namespace

FileFormatError TagOutside(const char* tag, std::uint64_t value, std::uint64_t low, std::uint64_t high)
{
    return damagedBecause(QCoreApplication::translate("FileFormat", "The tag %1 holds %2, outside %3 to %4.")
                              .arg(QLatin1String(tag))
                              .arg(value)
                              .arg(low)
                              .arg(high));
}

FileFormatError TagPastEnd(const char* tag, std::uint64_t offset, std::uint64_t fileSize)
{
    return damagedBecause(QCoreApplication::translate("FileFormat",
                                                      "The tag %1 points at %2, past the end of the file of %3 bytes.")
                              .arg(QLatin1String(tag))
                              .arg(offset)
                              .arg(fileSize));
}

FileFormatError NoStreamAt(const char* tag, std::uint64_t offset)
{
    return damagedBecause(QCoreApplication::translate("FileFormat",
                                                      "The tag %1 points at %2, where no lossless JPEG stream begins.")
                              .arg(QLatin1String(tag))
                              .arg(offset));
}

void RequireFirstStripInFile(const char* tag, const std::vector<unsigned>& offsets, std::uint64_t fileSize)
{
    if (!offsets.empty() && offsets.front() >= fileSize)
        throw TagPastEnd(tag, offsets.front(), fileSize);
}

namespace {

QString byteCountText(std::uint64_t stored, std::uint64_t width, std::uint64_t height, unsigned bits,
                      std::uint64_t needed, unsigned word)
{
    // (Samples stored in wider words: the count is of the words.)
    if (word > bits)
        return QCoreApplication::translate("FileFormat",
                                           "The tag %1 holds %2 bytes, where %3 x %4 samples of %5 "
                                           "bits, each in a word of %6 bits, take %7.")
            .arg(QStringLiteral("StripByteCounts"))
            .arg(stored)
            .arg(width)
            .arg(height)
            .arg(bits)
            .arg(word)
            .arg(needed);
    return QCoreApplication::translate("FileFormat",
                                       "The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits "
                                       "take %6.")
        .arg(QStringLiteral("StripByteCounts"))
        .arg(stored)
        .arg(width)
        .arg(height)
        .arg(bits)
        .arg(needed);
}

QString tagMissingText(const char* tag)
{
    return QCoreApplication::translate("FileFormat", "The tag %1 is missing.").arg(QLatin1String(tag));
}

} // namespace

FileFormatError ByteCountUnfit(std::uint64_t stored, std::uint64_t width, std::uint64_t height, unsigned bits,
                               std::uint64_t needed, unsigned word)
{
    return damagedBecause(byteCountText(stored, width, height, bits, needed, word));
}

FileFormatError ByteCountUnfitWithout(const char* missing, std::uint64_t stored, std::uint64_t width,
                                      std::uint64_t height, unsigned bits, std::uint64_t needed, unsigned word)
{
    return damagedBecause(tagMissingText(missing) + QLatin1Char(' ') +
                          byteCountText(stored, width, height, bits, needed, word));
}

FileFormatError FrameOutsideBlock(const char* missing, const char* lengthTag, std::uint64_t stored,
                                  std::uint64_t width, std::uint64_t height, std::uint64_t needed)
{
    const QString outside = QCoreApplication::translate("FileFormat",
                                                        "The tag %1 holds %2 bytes, where the block up to the end "
                                                        "of its frame of %3 x %4 samples takes %5.")
                                .arg(QLatin1String(lengthTag))
                                .arg(stored)
                                .arg(width)
                                .arg(height)
                                .arg(needed);
    return damagedBecause(missing ? tagMissingText(missing) + QLatin1Char(' ') + outside : outside);
}

FileFormatError TagMissing(const char* tag)
{
    return damagedBecause(tagMissingText(tag));
}

FileFormatError TagNotInside(const char* tag, const QString& values, std::uint64_t width, std::uint64_t height)
{
    return damagedBecause(QCoreApplication::translate("FileFormat",
                                                      "The tag %1 holds %2, which does not lie inside the image of "
                                                      "%3 x %4.")
                              .arg(QLatin1String(tag), values)
                              .arg(width)
                              .arg(height));
}

MosaicWriter::MosaicWriter(DataStorage::PixelPlane& plane, unsigned width, unsigned height, const QByteArray& pattern)
    : m_plane(plane), m_width(width), m_height(height)
{
    for (int i = 0; i < 16; ++i)
        m_pattern[i] = i < pattern.size() ? static_cast<unsigned char>(std::min<int>(pattern[i] & 0xFF, 2)) : 1;
    DataStorage::PixelPlane fresh(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                                  DataStorage::ChannelType_u16, ISize(int(width), int(height)),
                                  DataStorage::PixelPlane::ProfilePtr());
    m_plane.swap(fresh);
    m_channels[0] = m_plane.channelWriteOnly(DataStorage::chRed);
    m_channels[1] = m_plane.channelWriteOnly(DataStorage::chGreen);
    m_channels[2] = m_plane.channelWriteOnly(DataStorage::chBlue);
    for (auto& band : m_band)
        band.assign(std::size_t(width) * std::min(kBand, std::max(height, 1u)), 0);
}

MosaicWriter::~MosaicWriter()
{
    try {
        flush();
    } catch (...) {
    }
}

void MosaicWriter::putRow(unsigned y, const unsigned short* samples, std::vector<std::vector<unsigned>>& histograms)
{
    const unsigned char* colours = m_pattern + (y & 7) * 2;
    unsigned* hist[3] = {histograms[0].data(), histograms[1].data(), histograms[2].data()};
    if (y >= m_height) {
        for (unsigned x = 0; x < m_width; ++x)
            ++hist[colours[x & 1]][samples[x]];
        return;
    }
    if (m_bandRows > 0 && y != m_bandTop + m_bandRows)
        flush();
    if (m_bandRows == 0)
        m_bandTop = y;
    const std::size_t base = std::size_t(m_bandRows) * m_width;
    unsigned short* rows[3] = {m_band[0].data() + base, m_band[1].data() + base, m_band[2].data() + base};
    for (int c = 0; c < 3; ++c)
        std::fill_n(rows[c], m_width, static_cast<unsigned short>(0));
    for (unsigned x = 0; x < m_width; ++x) {
        const unsigned c = colours[x & 1];
        const unsigned short v = samples[x];
        ++hist[c][v];
        rows[c][x] = v;
    }
    if (++m_bandRows == std::min(kBand, m_height))
        flush();
}

void MosaicWriter::flush()
{
    if (m_bandRows == 0)
        return;
    const IRect rect(0, int(m_bandTop), int(m_width), int(m_bandTop + m_bandRows));
    for (int c = 0; c < 3; ++c)
        DataStorage::setData(*m_channels[c], rect, m_band[c].data(),
                             unsigned(m_width * sizeof(unsigned short)));
    m_bandRows = 0;
}

void MosaicWriter::finish() { flush(); }

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
