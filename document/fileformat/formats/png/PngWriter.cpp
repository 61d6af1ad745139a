// The PNG writer: signature, header, profile, resolution, software text and
// the filtered image data (plain or Adam7), deflated into IDAT chunks.

#include "document/fileformat/formats/png/FileFormatPNG.h"

#include "cmm/cProfile.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/Software.h"
#include "document/fileformat/formats/png/PngCodecs.h"
#include "document/fileformat/formats/png/PngFileStruct.h"

#include <QBuffer>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Png;

bool FileFormatPNG::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("FileFormatPNG::Save()", true, [&] {
        if (!options->device)
            throw FileFormatError::writeError();
        const PixelPlane& plane = options->plane;
        if (plane.width() <= 0 || plane.height() <= 0)
            throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported image size!"));
        std::vector<DataStorage::Channel> order;
        ColorSpace cs;
        if (plane.hasChannel(DataStorage::chRed)) {
            order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
            cs = DataStorage::csRGB;
        } else if (plane.hasChannel(DataStorage::chGray)) {
            order = {DataStorage::chGray};
            cs = DataStorage::csGray;
        } else {
            throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported color space!"));
        }
        const bool alpha = plane.hasChannel(DataStorage::chAlpha) && (options->usedFeatures & bcAlpha);
        if (alpha)
            order.push_back(DataStorage::chAlpha);
        const ChannelType type = plane.channelType(order[0]);
        for (DataStorage::Channel c : order)
            if (plane.channelType(c) != type ||
                (type != DataStorage::ChannelType_u8 && type != DataStorage::ChannelType_u16))
                throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported sample type!"));
        const int bytes = type == DataStorage::ChannelType_u16 ? 2 : 1;
        const int n = int(order.size());
        const int colorType = cs == DataStorage::csGray ? (alpha ? 4 : 0) : (alpha ? 6 : 2);

        ChunkWriter out(options->device);
        if (options->device->write(reinterpret_cast<const char*>(kSignature), 8) != 8)
            throw FileFormatError::writeError();
        QByteArray ihdr;
        put32(ihdr, std::uint32_t(plane.width()));
        put32(ihdr, std::uint32_t(plane.height()));
        const FileSaveOptionsPNG* pngOptions = dynamic_cast<const FileSaveOptionsPNG*>(options.get());
        const bool interlaced = pngOptions && pngOptions->interlaced;
        ihdr.append(char(bytes * 8)).append(char(colorType)).append('\0').append('\0').append(char(interlaced ? 1 : 0));
        out.write("IHDR", ihdr);

        if ((options->presentFeatures & bcProfile) && (options->usedFeatures & bcProfile) && plane.profile()) {
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            if (plane.profile()->Save(buffer)) {
                const QByteArray raw = buffer.data();
                uLongf size = compressBound(uLong(raw.size()));
                QByteArray packed(int(size), '\0');
                if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 9) == Z_OK) {
                    packed.truncate(int(size));
                    out.write("iCCP", QByteArray("ICC Profile\0\0", 13) + packed);
                }
            }
        }
        if (options->metadata && (!pngOptions || pngOptions->resolution)) {
            auto std = options->metadata->GetSection("/STD");
            if (std) {
                const double x = std->GetValue("XResolution").toDouble(), y = std->GetValue("YResolution").toDouble();
                const double perMetre = std->GetValue("ResolutionUnit").toUInt() == 3 ? 100.0 : 1 / 0.0254;
                if (x > 0 && y > 0 && x * perMetre < 4e9 && y * perMetre < 4e9) {
                    QByteArray phys;
                    put32(phys, std::uint32_t(x * perMetre + 0.5));
                    put32(phys, std::uint32_t(y * perMetre + 0.5));
                    phys.append('\1');
                    out.write("pHYs", phys);
                }
            }
        }
        out.write("tEXt", QByteArray("Software", 9) + QByteArray(NuvelSoftware));

        z_stream z;
        std::memset(&z, 0, sizeof z);
        if (deflateInit(&z, pngOptions ? int(std::min(9u, pngOptions->compressionLevel)) : 6) != Z_OK)
            throw FileFormatError::writeError();
        struct ZEnd {
            z_stream* z;
            ~ZEnd() { deflateEnd(z); }
        } zEnd{&z};
        const std::size_t rowBytes = std::size_t(plane.width()) * n * bytes;
        std::vector<unsigned char> row(rowBytes), prior(rowBytes, 0), filtered(rowBytes + 1);
        QByteArray idat(65536, '\0');
        z.next_out = reinterpret_cast<Bytef*>(idat.data());
        z.avail_out = uInt(idat.size());
        auto pump = [&](int flush) {
            for (;;) {
                const int rc = deflate(&z, flush);
                if (rc == Z_STREAM_ERROR)
                    throw FileFormatError::writeError();
                if (z.avail_out == 0) {
                    out.write("IDAT", idat);
                    z.next_out = reinterpret_cast<Bytef*>(idat.data());
                    z.avail_out = uInt(idat.size());
                    continue;
                }
                if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_in == 0)
                    break;
            }
        };
        // Non-interlaced: one pass over every row and column. Adam7: the seven
        // passes of the PNG standard (start row, start column, row step,
        // column step); each pass starts without a previous row.
        struct Pass {
            int row, column, rowStep, columnStep;
        };
        static const Pass kWhole[] = {{0, 0, 1, 1}};
        static const Pass kAdam7[] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                      {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
        const Pass* passes = interlaced ? kAdam7 : kWhole;
        const int passCount = interlaced ? 7 : 1;
        const std::size_t pixelBytes = std::size_t(n) * bytes;
        auto passSize = [&](const Pass& pass, int& width, int& height) {
            width = (plane.width() - pass.column + pass.columnStep - 1) / pass.columnStep;
            height = (plane.height() - pass.row + pass.rowStep - 1) / pass.rowStep;
        };
        int steps = 0;
        for (int p = 0; p < passCount; ++p) {
            int w, h;
            passSize(passes[p], w, h);
            if (w > 0 && h > 0)
                steps += h;
        }
        ProgressHelper helper(progress, steps);
        PlaneRowReader rows(plane, order, bytes);
        for (int p = 0; p < passCount; ++p) {
            const Pass& pass = passes[p];
            int passWidth, passHeight;
            passSize(pass, passWidth, passHeight);
            if (passWidth <= 0 || passHeight <= 0)
                continue;
            const std::size_t passBytes = std::size_t(passWidth) * pixelBytes;
            std::fill(prior.begin(), prior.end(), 0);
            for (int y = pass.row; y < plane.height(); y += pass.rowStep) {
                const std::uint8_t* s = rows.row(y);
                for (int i = 0; i < passWidth; ++i) {
                    const std::uint8_t* pixel = s + std::size_t(pass.column + i * pass.columnStep) * pixelBytes;
                    unsigned char* d = row.data() + std::size_t(i) * pixelBytes;
                    if (bytes == 1) {
                        std::memcpy(d, pixel, pixelBytes);
                    } else {
                        std::uint16_t v;
                        for (int c = 0; c < n; ++c) {
                            std::memcpy(&v, pixel + 2 * c, 2);
                            d[2 * c] = static_cast<unsigned char>(v >> 8);
                            d[2 * c + 1] = static_cast<unsigned char>(v);
                        }
                    }
                }
                filterRow(row.data(), prior.data(), passBytes, n * bytes, filtered.data());
                z.next_in = filtered.data();
                z.avail_in = uInt(passBytes + 1);
                pump(Z_NO_FLUSH);
                std::swap(row, prior);
                helper.NextStep();
            }
        }
        pump(Z_FINISH);
        const int used = idat.size() - int(z.avail_out);
        if (used > 0)
            out.write("IDAT", idat.left(used));
        out.write("IEND", QByteArray());
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
