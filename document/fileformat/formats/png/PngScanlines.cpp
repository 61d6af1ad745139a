// The scan-line operations of the PNG file structure: one row read through
// the installed codec and unfiltered in place, one row filtered and written.

#include "document/fileformat/formats/png/PngCodecs.h"
#include "document/fileformat/formats/png/PngFileStruct.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// A row's filter type is one of the five the format defines (None, Sub,
// Up, Average, Paeth); any other leaves the row's bytes unknown, and the
// file is refused as libpng refuses it ("bad adaptive filter value").
void checkFilterType(unsigned type)
{
    if (type > 4)
        //: %1 is the filter type stored at the start of the row.
        throw FileFormatError(QCoreApplication::translate(
            "FileFormat", "Corrupt PNG file: a row of the image data has the unknown filter type %1")
                                  .arg(type));
}

} // namespace

bool PngFileStruct::ReadScanLine(unsigned char* row, unsigned count)
{
    const std::size_t n = std::size_t(count) + 1;
    if (rowBuffer.size() < n)
        rowBuffer.resize(n);
    if (previousRow.size() < n)
        previousRow.resize(n);
    if (ReadDecoded(rowBuffer.data(), unsigned(n)) != int(n))
        return false;
    checkFilterType(rowBuffer[0]);
    Png::unfilterRow(rowBuffer[0], rowBuffer.data() + 1, row, count, std::max<unsigned>(1, samplesPerPixel),
                     previousRow.data());
    if (hasCgBI && count >= 3)
        for (std::size_t k = 0; 4 * k + 2 < count; ++k)
            std::swap(row[4 * k], row[4 * k + 2]);
    return true;
}

bool PngFileStruct::ReadScanLine(unsigned short* row, unsigned count)
{
    const std::size_t bytes = 2 * std::size_t(count);
    const std::size_t n = bytes + 1;
    if (rowBuffer.size() < n)
        rowBuffer.resize(n);
    if (previousRow.size() < n)
        previousRow.resize(n);
    if (ReadDecoded(rowBuffer.data(), unsigned(n)) != int(n))
        return false;
    checkFilterType(rowBuffer[0]);
    // The filters work on bytes a whole number of samples apart, so they
    // may run over host-order samples: the stored big-endian samples are
    // swapped first.
    unsigned char* f = rowBuffer.data() + 1;
    for (std::size_t i = 0; i < bytes; i += 2) {
        std::uint16_t v;
        std::memcpy(&v, f + i, 2);
        v = static_cast<std::uint16_t>((v >> 8) | (v << 8));
        std::memcpy(f + i, &v, 2);
    }
    Png::unfilterRow(rowBuffer[0], f, reinterpret_cast<unsigned char*>(row), bytes,
                     2 * std::max<unsigned>(1, samplesPerPixel), previousRow.data());
    return true;
}

int PngFileStruct::WriteScanline(const unsigned char* row, unsigned count)
{
    const std::size_t n = std::size_t(count) + 1;
    if (filterRows[0].size() < n)
        for (auto& candidate : filterRows)
            candidate.resize(n);
    const bool hasPrevious = !previousRow.empty();
    const int best = Png::chooseFilter(row, hasPrevious ? previousRow.data() + 1 : nullptr, count,
                                       std::max<unsigned>(1, samplesPerPixel), filterRows.data());
    previousRow.resize(n);
    std::memcpy(previousRow.data() + 1, row, count);
    return WriteEncoded(filterRows[std::size_t(best)].data(), unsigned(n));
}

int PngFileStruct::WriteScanline(const unsigned short* row, unsigned count)
{
    const std::size_t bytes = 2 * std::size_t(count);
    const std::size_t n = bytes + 1;
    if (filterRows[0].size() < n)
        for (auto& candidate : filterRows)
            candidate.resize(n);
    if (rowBuffer.size() < n)
        rowBuffer.resize(n);
    unsigned char* be = rowBuffer.data() + 1;
    for (std::size_t i = 0; i < count; ++i) {
        be[2 * i] = static_cast<unsigned char>(row[i] >> 8);
        be[2 * i + 1] = static_cast<unsigned char>(row[i]);
    }
    const bool hasPrevious = !previousRow.empty();
    const int best = Png::chooseFilter(be, hasPrevious ? previousRow.data() + 1 : nullptr, bytes,
                                       2 * std::max<unsigned>(1, samplesPerPixel), filterRows.data());
    previousRow.resize(n);
    std::memcpy(previousRow.data() + 1, be, bytes);
    return WriteEncoded(filterRows[std::size_t(best)].data(), unsigned(n));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
