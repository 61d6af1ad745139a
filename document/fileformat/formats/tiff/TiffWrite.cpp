// The TIFF writer: IFD0 with the image (whole, strips or tiles; interleaved
// or separate; none, LZW, JPEG, Deflate or PackBits), the ICC profile, the
// descriptive tags, IPTC and an EXIF directory; IFD1 with a preview of at
// most 256 pixels. Every libtiff result is checked: a failure ends the save
// with libtiff's message (or "Write error!"), and the format manager then
// discards the temporary file it wrote into, so the target is untouched.

#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include "cmm/cProfile.h"
#include "colorstorage/QImageBridge.h"
#include "datastorage/PixelExchange.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/TagTables.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/Software.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/formats/tiff/TiffResolutions.h"
#include "document/fileformat/samples/SaveArray.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

QString writeErrorText()
{
    return FileFormatError::writeError().message();
}

ColorSpace planeColorSpace(const PixelPlane& plane)
{
    return plane.channelSet(DataStorage::cfColor).colorSpace();
}

// The channels written, in the file's sample order (colours by ascending id,
// then alpha), each as `type`.
DataStorage::PixelFormat writtenFormat(const PixelPlane& plane, bool alpha, ChannelType type)
{
    DataStorage::ChannelSet set = DataStorage::ChannelSet::standardChannels(planeColorSpace(plane), alpha);
    return DataStorage::PixelFormat(set, type);
}

// Directory pointers carried over from a file that was read point into that
// file; the IFD writer makes its own from sub-containers.
void removePointers(PContainerNode& c)
{
    for (const char* name : {"Exif IFD Pointer", "GPSIFD", "InteroperabilityIFD"})
        while (c.HasDataNode(name))
            c.RemoveDataNode(name);
}


// A copy whose entries stand in ascending tag order, as TIFF requires.
PContainerNode sortedByTag(const PContainerNode& c)
{
    PContainerNode out(c.GetName());
    std::vector<std::pair<unsigned, PDataNode>> nodes;
    for (int i = 0; i < c.DataNodeCount(); ++i)
        nodes.emplace_back(TagsFileStruct::WrittenTagOf(c.GetName(), c.GetDataNode(i).GetName()), c.GetDataNode(i));
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& n : nodes)
        out.AddNode(n.second);
    for (int i = 0; i < c.SubContainerCount(); ++i)
        out.AddNode(sortedByTag(c.GetSubContainer(i)));
    return out;
}

bool exifSrgb(const ProfilePtr& profile, ColorSpace cs)
{
    if (!profile)
        return cs == DataStorage::csRGB;
    const QString* desc = profile->Tag<QString>(CMM::icSigProfileDescriptionTag);
    return desc && desc->startsWith(QLatin1String("sRGB"));
}

} // namespace

// ---------------------------------------------------------------- samples

template <class Save>
void TiffFileStruct::SaveProcessing(const PixelPlane& plane, bool alpha, int division, std::uint16_t planar,
                                    std::uint32_t rowsPerStrip, unsigned tileWidth, unsigned tileHeight,
                                    ProgressData* progress)
{
    using T = typename Save::Sample;
    const DataStorage::PixelFormat pf = writtenFormat(plane, alpha, Save::channelType);
    const unsigned spp = unsigned(pf.count());
    const std::uint32_t w = std::uint32_t(plane.width()), h = std::uint32_t(plane.height());
    const bool separate = planar == PLANARCONFIG_SEPARATE;
    auto set = [&](std::uint32_t tag, auto value) {
        Require(TIFFSetField(m_tif, tag, value) == 1, ErrorKind::WriteError, writeErrorText());
    };
    set(TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(spp));
    set(TIFFTAG_PLANARCONFIG, std::uint16_t(separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));

    if (division == idTiles) {
        // Tile sides are multiples of 16 (TIFF's rule).
        const std::uint32_t tw = std::max(16u, tileWidth & ~15u), tl = std::max(16u, tileHeight & ~15u);
        set(TIFFTAG_TILEWIDTH, tw);
        set(TIFFTAG_TILELENGTH, tl);
        std::vector<T> pixels(std::size_t(tw) * tl * spp);
        std::vector<T> out(std::size_t(tw) * tl * spp);
        const unsigned tilesAcross = (w + tw - 1) / tw, tilesDown = (h + tl - 1) / tl;
        // One step per tile, the tile count rounded up in both directions:
        // a quotient rounded down would be 0 for a picture of one tile and
        // reach the whole after the first of four.
        ProgressHelper helper(progress, int(tilesAcross * tilesDown));
        for (std::uint32_t y = 0; y < h; y += tl) {
            for (std::uint32_t x = 0; x < w; x += tw) {
                std::fill(pixels.begin(), pixels.end(), T(0));
                DataStorage::getData(plane, IRect(int(x), int(y), int(x + tw), int(y + tl)), pixels.data(),
                                     unsigned(tw * spp * sizeof(T)), pf);
                if (!separate) {
                    unsigned channel = 0;
                    for (std::size_t i = 0; i < pixels.size(); ++i) {
                        out[i] = Save::Store(pixels[i], channel);
                        if (++channel == spp)
                            channel = 0;
                    }
                    ClearError();
                    Require(TIFFWriteTile(m_tif, out.data(), x, y, 0, 0) >= 0, ErrorKind::WriteError,
                            writeErrorText());
                } else {
                    for (unsigned s = 0; s < spp; ++s) {
                        for (std::size_t p = 0; p < std::size_t(tw) * tl; ++p)
                            out[p] = Save::Store(pixels[p * spp + s], s);
                        ClearError();
                        Require(TIFFWriteTile(m_tif, out.data(), x, y, 0, std::uint16_t(s)) >= 0,
                                ErrorKind::WriteError, writeErrorText());
                    }
                }
                helper.NextStep();
            }
        }
        return;
    }

    const std::uint32_t rps = division == idStrips ? std::max<std::uint32_t>(1, rowsPerStrip) : h;
    set(TIFFTAG_ROWSPERSTRIP, rps); // idWhole: the whole image in one strip
    const unsigned stored = separate ? 1u : spp; // samples a pixel in one strip
    // the samples of all channels of one strip's rows
    const std::uint64_t bandBytes = std::uint64_t(w) * spp * sizeof(T) * std::min(rps, h);

    // Strips whose rows take up to kMaxStripBuffer bytes are converted and
    // encoded whole, which lets libtiff's codecs work on a whole strip at
    // once (its Deflate codec uses libdeflate only then); larger ones go row
    // by row.
    if (bandBytes <= kMaxStripBuffer) {
        const std::uint32_t strips = (h + rps - 1) / rps;
        std::vector<T> pixels(std::size_t(w) * spp * std::min(rps, h));
        std::vector<T> out(std::size_t(w) * stored * std::min(rps, h));
        const unsigned stride = unsigned(w * spp * sizeof(T));
        ProgressHelper helper(progress, int(std::min<std::uint64_t>(std::uint64_t(strips) * (separate ? spp : 1u),
                                                                    INT32_MAX)));
        for (unsigned s = 0; s < (separate ? spp : 1u); ++s) {
            for (std::uint32_t y = 0; y < h; y += rps) {
                const std::uint32_t rows = std::min(rps, h - y);
                const std::size_t count = std::size_t(w) * rows; // pixels of this strip
                DataStorage::getData(plane, IRect(0, int(y), int(w), int(y + rows)), pixels.data(), stride, pf);
                if (!separate) {
                    unsigned channel = 0;
                    for (std::size_t i = 0; i < count * spp; ++i) {
                        out[i] = Save::Store(pixels[i], channel);
                        if (++channel == spp)
                            channel = 0;
                    }
                } else {
                    for (std::size_t p = 0; p < count; ++p)
                        out[p] = Save::Store(pixels[p * spp + s], s);
                }
                ClearError();
                Require(TIFFWriteEncodedStrip(m_tif, TIFFComputeStrip(m_tif, y, std::uint16_t(s)), out.data(),
                                              tmsize_t(count * stored * sizeof(T))) >= 0,
                        ErrorKind::WriteError, writeErrorText());
                helper.NextStep();
            }
        }
        return;
    }

    std::vector<T> pixels(std::size_t(w) * spp);
    std::vector<T> out(std::size_t(w) * spp);
    const unsigned stride = unsigned(w * spp * sizeof(T));
    if (!separate) {
        ProgressHelper helper(progress, int(h));
        for (std::uint32_t y = 0; y < h; ++y) {
            DataStorage::getData(plane, IRect(0, int(y), int(w), int(y) + 1), pixels.data(), stride, pf);
            unsigned channel = 0;
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                out[i] = Save::Store(pixels[i], channel);
                if (++channel == spp)
                    channel = 0;
            }
            ClearError();
            Require(TIFFWriteScanline(m_tif, out.data(), y, 0) >= 0, ErrorKind::WriteError, writeErrorText());
            helper.NextStep();
        }
    } else {
        ProgressHelper helper(progress, int(std::uint64_t(h) * spp));
        for (unsigned s = 0; s < spp; ++s) {
            for (std::uint32_t y = 0; y < h; ++y) {
                DataStorage::getData(plane, IRect(0, int(y), int(w), int(y) + 1), pixels.data(), stride, pf);
                for (std::uint32_t x = 0; x < w; ++x)
                    out[x] = Save::Store(pixels[std::size_t(x) * spp + s], s);
                ClearError();
                Require(TIFFWriteScanline(m_tif, out.data(), y, std::uint16_t(s)) >= 0, ErrorKind::WriteError,
                        writeErrorText());
                helper.NextStep();
            }
        }
    }
}

// ---------------------------------------------------------------- tags

void TiffFileStruct::WriteCommonTags(const shared_ptr<MetaData>& metadata)
{
    auto setText = [&](std::uint32_t tag, const QString& text) {
        const QByteArray bytes = text.toLocal8Bit();
        Require(TIFFSetField(m_tif, tag, bytes.constData()) == 1, ErrorKind::WriteError, writeErrorText());
    };
    if (metadata) {
        QString artist, copyright;
        if (const auto& ifd0 = metadata->GetSection("/TMP/IFD0")) {
            const struct {
                const char* name;
                std::uint32_t tag;
            } texts[] = {
#define NUVEL_IFD0_TEXT_ROW(name, tag) {name, tag},
                NUVEL_IFD0_DESCRIPTION_TEXTS(NUVEL_IFD0_TEXT_ROW)
#undef NUVEL_IFD0_TEXT_ROW
            };
            for (const auto& t : texts) {
                if (!ifd0->IsExistValue(t.name))
                    continue;
                const QString text = ifd0->GetValue(t.name).toString();
                // (The artist and the copyright the document gives win.)
                if (t.tag == TIFFTAG_ARTIST)
                    artist = text;
                else if (t.tag == TIFFTAG_COPYRIGHT)
                    copyright = text;
                else
                    setText(t.tag, text);
            }
        }
        if (const auto& std = metadata->GetSection("/STD")) {
            if (std->IsExistValue("Author"))
                artist = std->GetValue("Author").toString();
            if (std->IsExistValue("Copyright"))
                copyright = std->GetValue("Copyright").toString();
        }
        if (!artist.isEmpty())
            setText(TIFFTAG_ARTIST, artist);
        if (!copyright.isEmpty())
            setText(TIFFTAG_COPYRIGHT, copyright);
    }
    setText(TIFFTAG_DATETIME, QDateTime::currentDateTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")));
    setText(TIFFTAG_SOFTWARE, QString::fromUtf8(NuvelSoftware));
}

void TiffFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return;
    QByteArray block;
    {
        QBuffer buffer(&block);
        buffer.open(QIODevice::WriteOnly);
        TagsFileStruct out(&buffer, 0x4D4D);
        out.WriteIPTC(metadata);
    }
    if (block.isEmpty())
        return;
    while (block.size() % 4)
        block.append('\0');
    // libtiff declares the tag as bytes (UNDEFINED, 4.x) or as LONG values:
    // its count is of the type it declares. (Given the count of LONG values
    // where it takes bytes, it wrote a quarter of the block, cut inside the
    // first dataset.)
    const TIFFField* field = TIFFFieldWithTag(m_tif, TIFFTAG_RICHTIFFIPTC);
    if (field && TIFFFieldDataType(field) != ::TIFF_LONG) {
        Require(TIFFSetField(m_tif, TIFFTAG_RICHTIFFIPTC, std::uint32_t(block.size()), block.constData()) == 1,
                ErrorKind::WriteError, writeErrorText());
        return;
    }
    // As LONG values libtiff swaps them for the file's byte order, so hand
    // it values whose bytes are the block's in memory.
    std::vector<std::uint32_t> longs(std::size_t(block.size()) / 4);
    std::memcpy(longs.data(), block.constData(), std::size_t(block.size()));
    if (TIFFIsByteSwapped(m_tif))
        TIFFSwabArrayOfLong(longs.data(), tmsize_t(longs.size()));
    Require(TIFFSetField(m_tif, TIFFTAG_RICHTIFFIPTC, std::uint32_t(longs.size()), longs.data()) == 1,
            ErrorKind::WriteError, writeErrorText());
}

// The EXIF (or GPS) directory appended at the end of the file (an even
// position); returns its position, 0 when there is nothing to write.
unsigned TiffFileStruct::exifBlock(const shared_ptr<MetaData>& metadata, const char* section)
{
    if (!metadata)
        return 0;
    PContainerNode exif{QByteArray(section)};
    MetaDataSectionToNodeContainer(exif, metadata->GetSection((QByteArray("/") + section).constData()));
    removePointers(exif);
    // The components of a compressed picture (a JPEG's YCbCr) say nothing
    // of this file's samples.
    if (exif.GetName() == "EXIF")
        exif.RemoveDataNode("ComponentsConfiguration");
    if (exif.DataNodeCount() == 0 && exif.SubContainerCount() == 0)
        return 0;
    QByteArray bytes;
    std::vector<unsigned int> offsets;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        TagsFileStruct out(&buffer, byteOrder);
        if (out.SaveTiffIfd(sortedByTag(exif), out, offsets, 0) == 0)
            return 0;
    }
    const qint64 end = device->size();
    const qint64 at = (end + 1) & ~qint64(1);
    if (at > qint64(0xFFFFFFFFu) - bytes.size())
        throw FileFormatError(ErrorKind::WriteError, writeErrorText());
    // The writer's offsets count from the block's start.
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        TagsFileStruct patch(&buffer, byteOrder);
        for (unsigned int p : offsets) {
            unsigned long long pos = p;
            const unsigned int value = patch.ReadLong(pos);
            if (!patch.Seek(p))
                throw FileFormatError::seekError();
            patch.WriteLong(value + unsigned(at));
        }
    }
    if (!device->seek(end))
        throw FileFormatError::seekError();
    if (at > end && device->write("\0", 1) != 1)
        throw FileFormatError(ErrorKind::WriteError, writeErrorText());
    if (device->write(bytes) != bytes.size())
        throw FileFormatError(ErrorKind::WriteError, writeErrorText());
    return unsigned(at);
}

void TiffFileStruct::WriteImage(const FileSaveOptionsTiff& options, const PixelPlane& plane, bool alpha,
                                const shared_ptr<MetaData>& exif, const QByteArray& profile, ProgressData* progress)
{
    const ColorSpace cs = planeColorSpace(plane);
    auto set = [&](std::uint32_t tag, auto... values) {
        Require(TIFFSetField(m_tif, tag, values...) == 1, ErrorKind::WriteError, writeErrorText());
    };
    set(TIFFTAG_SUBFILETYPE, std::uint32_t(0));
    set(TIFFTAG_IMAGEWIDTH, std::uint32_t(plane.width()));
    set(TIFFTAG_IMAGELENGTH, std::uint32_t(plane.height()));
    set(TIFFTAG_BITSPERSAMPLE, std::uint16_t(options.bitsPerSample));
    set(TIFFTAG_COMPRESSION, std::uint16_t(options.compression));
    set(TIFFTAG_ORIENTATION, std::uint16_t(ORIENTATION_TOPLEFT));
    set(TIFFTAG_XRESOLUTION, float(xResolution));
    set(TIFFTAG_YRESOLUTION, float(yResolution));
    set(TIFFTAG_RESOLUTIONUNIT, std::uint16_t(resolutionUnit));
    const bool jpeg = options.compression == COMPRESSION_JPEG;
    if (jpeg)
        set(TIFFTAG_JPEGQUALITY, int(std::min(100u, options.quality)));
    switch (cs) {
    case DataStorage::csGray: set(TIFFTAG_PHOTOMETRIC, std::uint16_t(PHOTOMETRIC_MINISBLACK)); break;
    case DataStorage::csRGB:
        if (jpeg) {
            set(TIFFTAG_PHOTOMETRIC, std::uint16_t(PHOTOMETRIC_YCBCR));
            set(TIFFTAG_JPEGCOLORMODE, int(JPEGCOLORMODE_RGB));
        } else {
            set(TIFFTAG_PHOTOMETRIC, std::uint16_t(PHOTOMETRIC_RGB));
        }
        break;
    case DataStorage::csCMYK:
        set(TIFFTAG_PHOTOMETRIC, std::uint16_t(PHOTOMETRIC_SEPARATED));
        set(TIFFTAG_INKSET, std::uint16_t(INKSET_CMYK));
        break;
    case DataStorage::csLab: set(TIFFTAG_PHOTOMETRIC, std::uint16_t(PHOTOMETRIC_CIELAB)); break;
    default:
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported color space!"));
    }
    if (options.bitsPerSample == 32)
        set(TIFFTAG_SAMPLEFORMAT, std::uint16_t(SAMPLEFORMAT_IEEEFP));
    if (alpha) {
        // The planes hold straight (unassociated) alpha.
        const std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        set(TIFFTAG_EXTRASAMPLES, std::uint16_t(1), &kind);
    }
    if (!profile.isEmpty())
        set(TIFFTAG_ICCPROFILE, std::uint32_t(profile.size()), profile.constData());

    const int division = int(options.division);
    // JPEG strips hold whole rows of 16-pixel blocks (YCbCr subsampling).
    const std::uint32_t rows = jpeg ? std::max<std::uint32_t>(16, options.JpegRowsPerStrip() & ~15u)
                                    : options.rowsPerStrip;
    switch (options.bitsPerSample) {
    case 8:
        if (cs == DataStorage::csLab)
            SaveProcessing<SaveArray8Lab>(plane, alpha, division, options.planar, rows, options.tileWidth,
                                          options.tileHeight, progress);
        else
            SaveProcessing<SaveArray8>(plane, alpha, division, options.planar, rows, options.tileWidth,
                                       options.tileHeight, progress);
        break;
    case 16:
        if (cs == DataStorage::csLab)
            SaveProcessing<SaveArray16Lab>(plane, alpha, division, options.planar, rows, options.tileWidth,
                                           options.tileHeight, progress);
        else
            SaveProcessing<SaveArray16>(plane, alpha, division, options.planar, rows, options.tileWidth,
                                        options.tileHeight, progress);
        break;
    case 32:
        SaveProcessing<SaveArrayFloat>(plane, alpha, division, options.planar, rows, options.tileWidth,
                                       options.tileHeight, progress);
        break;
    default:
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
    }
    ClearError();
    Require(TIFFFlushData(m_tif) == 1, ErrorKind::WriteError, writeErrorText());
    // The EXIF directory goes after the image data, IFD0 after it, written
    // once. (A directory written twice, checkpointed and then rewritten in
    // its place, is stored wrong in a big-endian file: libtiff 4.5 swaps
    // arrays such as ExtraSamples in place as it writes them, so the second
    // write stores them swapped back, 512 for 2.)
    if (exif) {
        if (const unsigned at = exifBlock(exif, "EXIF"))
            set(TIFFTAG_EXIFIFD, std::uint64_t(at));
        if (const unsigned at = exifBlock(exif, "GPS"))
            set(TIFFTAG_GPSIFD, std::uint64_t(at));
    }
    ClearError();
    Require(TIFFWriteDirectory(m_tif) == 1, ErrorKind::WriteError, writeErrorText());
}

void TiffFileStruct::WriteThumbnail(const FileSaveOptionsTiff&, const PixelPlane& plane, bool alpha)
{
    QImage image;
    if (!DataStorage::ThumbnailToQImage(image, plane, 256) || image.isNull())
        return;
    image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const unsigned spp = alpha ? 4 : 3;
    auto set = [&](std::uint32_t tag, auto... values) {
        Require(TIFFSetField(m_tif, tag, values...) == 1, ErrorKind::WriteError, writeErrorText());
    };
    set(TIFFTAG_SUBFILETYPE, std::uint32_t(FILETYPE_REDUCEDIMAGE));
    set(TIFFTAG_IMAGEWIDTH, std::uint32_t(image.width()));
    set(TIFFTAG_IMAGELENGTH, std::uint32_t(image.height()));
    set(TIFFTAG_BITSPERSAMPLE, std::uint16_t(8));
    set(TIFFTAG_COMPRESSION, std::uint16_t(COMPRESSION_ADOBE_DEFLATE));
    set(TIFFTAG_PHOTOMETRIC, std::uint16_t(PHOTOMETRIC_RGB));
    set(TIFFTAG_ORIENTATION, std::uint16_t(ORIENTATION_TOPLEFT));
    set(TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(spp));
    set(TIFFTAG_XRESOLUTION, float(xResolution));
    set(TIFFTAG_YRESOLUTION, float(yResolution));
    set(TIFFTAG_RESOLUTIONUNIT, std::uint16_t(resolutionUnit));
    set(TIFFTAG_PLANARCONFIG, std::uint16_t(PLANARCONFIG_CONTIG));
    set(TIFFTAG_ROWSPERSTRIP, std::uint32_t(image.height()));
    if (alpha) {
        const std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        set(TIFFTAG_EXTRASAMPLES, std::uint16_t(1), &kind);
    }
    for (int y = 0; y < image.height(); ++y) {
        ClearError();
        Require(TIFFWriteScanline(m_tif, const_cast<uchar*>(image.constScanLine(y)), std::uint32_t(y), 0) >= 0,
                ErrorKind::WriteError, writeErrorText());
    }
    ClearError();
    Require(TIFFWriteDirectory(m_tif) == 1, ErrorKind::WriteError, writeErrorText());
}

// ---------------------------------------------------------------- save

bool FileFormatTiff::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("Save", true, [&] {
        const auto* to = dynamic_cast<const FileSaveOptionsTiff*>(options.get());
        if (!to || !options->device)
            throw FileFormatError::writeError();
        const PixelPlane& plane = options->plane;
        if (plane.width() <= 0 || plane.height() <= 0)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
        const ColorSpace cs = planeColorSpace(plane);
        if (cs != DataStorage::csGray && cs != DataStorage::csRGB && cs != DataStorage::csCMYK &&
            cs != DataStorage::csLab) {
            qCritical("FileFormatTiff::Save() : Unsupported color space\n");
            throw FileFormatError(ErrorKind::Unsupported,
                QCoreApplication::translate("FileFormat", "Unsupported color space!"));
        }
        const bool alpha = (options->presentFeatures & bcAlpha) && (options->usedFeatures & bcAlpha) &&
                           plane.hasChannel(DataStorage::chAlpha);
        const bool withProfile = (options->presentFeatures & bcProfile) && (options->usedFeatures & bcProfile);
        const bool withExif = (options->presentFeatures & bcExif) && (options->usedFeatures & bcExif);

        // libtiff reads back what it wrote when it links a directory: a
        // device that cannot be read is written through a memory buffer.
        QByteArray staged;
        QBuffer stage(&staged);
        QIODevice* target = options->device;
        if (!target->isReadable()) {
            stage.open(QIODevice::ReadWrite);
            target = &stage;
        }
        TiffFileStruct tiff(target, to->format);
        {
            QSettings settings;
            tiff.xResolution = tiff.yResolution = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
        }
        tiff.resolutionUnit = RESUNIT_INCH;
        shared_ptr<MetaData> metadata = options->metadata;
        if (metadata) {
            if (const auto& std = metadata->GetSection("/STD")) {
                const QVariant x = std->GetValue("XResolution"), y = std->GetValue("YResolution"),
                               u = std->GetValue("ResolutionUnit");
                const unsigned unit = u.toUInt();
                if (x.isValid() && y.isValid() && (unit == 2 || unit == 3) && x.toDouble() > 0 && y.toDouble() > 0) {
                    tiff.xResolution = x.toDouble();
                    tiff.yResolution = y.toDouble();
                    tiff.resolutionUnit = std::uint16_t(unit);
                }
                if (withExif) {
                    // The EXIF facts of this save, in a copy of the metadata.
                    metadata.reset(new MetaData(*metadata));
                    auto& exif = metadata->rwGetSection("/EXIF");
                    if (!exif)
                        exif.reset(new MetaDataSection);
                    exif->SetValue("ExifVersion", QByteArray("0232"));
                    // EXIF requires FlashpixVersion (a file without it
                    // does not validate), so it is added when absent.
                    if (!exif->IsExistValue("FlashpixVersion"))
                        exif->SetValue("FlashpixVersion", QByteArray("0100"));
                    if (std->IsExistValue("CreationDate"))
                        exif->SetValue("DateTimeOriginal", std->GetValue("CreationDate"));
                    // With the profile feature off the file embeds sRGB
                    // for an RGB picture, so ColorSpace describes that.
                    const ProfilePtr profile = withProfile ? plane.profile() : ProfilePtr();
                    exif->SetValue("ColorSpace", int(TagsFileStruct::ExifColorSpaceToWrite(
                                                     metadata, IsAssumedProfile(plane.profile()), exifSrgb(profile, cs) ? 1 : 65535)));
                    exif->SetValue("PixelXDimension", plane.width());
                    exif->SetValue("PixelYDimension", plane.height());
                }
            }
        }
        tiff.WriteCommonTags(metadata);
        if (withExif)
            tiff.WriteIPTC(metadata);
        // A TIFF of this program always carries a profile: the image's, or
        // the default of its colour space (also for one made for other
        // colours than the file's).
        const ProfilePtr profile = ProfileForSpace(withProfile ? plane.profile() : ProfilePtr(), cs);
        QByteArray icc;
        if (profile) {
            QBuffer buffer(&icc);
            buffer.open(QIODevice::WriteOnly);
            if (!profile->Save(buffer))
                icc.clear();
        }
        tiff.WriteImage(*to, plane, alpha, withExif ? metadata : shared_ptr<MetaData>(), icc, progress);
        tiff.WriteThumbnail(*to, plane, alpha);
        tiff.Finish();
        // The rationals as the metadata writers make them, in place of
        // libtiff's own from a float (which is not the value above 2^24, and
        // 0 for one as small as 1 / (2^32 - 1)).
        {
            bool clampedX = false, clampedY = false;
            const URational x = FloatToURational(tiff.xResolution, &clampedX);
            const URational y = FloatToURational(tiff.yResolution, &clampedY);
            WriteStoredResolutions(*target, x, y);
            if (clampedX || clampedY) {
                const double toInch = tiff.resolutionUnit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
                options->saveWarnings << ResolutionNotHeldWarning("TIFF XResolution and YResolution",
                                                                  tiff.xResolution * toInch, tiff.yResolution * toInch,
                                                                  double(x) * toInch, double(y) * toInch);
            }
        }
        if (target == &stage && options->device->write(staged) != staged.size())
            throw FileFormatError::writeError();
        return true;
    });
}

QStringList FileFormatTiff::MetadataLeftOut(const shared_ptr<MetaData>& metadata) const
{
    // The save's own EXIF facts (Save), the components of the picture that
    // was read (exifBlock) and the pointers; the file keeps no XMP packet.
    static const QList<QByteArray> rewritten = {"Exif IFD Pointer", "GPSIFD", "InteroperabilityIFD", "ExifVersion",
        "FlashpixVersion", "ComponentsConfiguration", "PixelXDimension", "PixelYDimension", "ColorSpace",
        "DateTimeOriginal", "RecordVersion"};
    return TagsFileStruct::ExifWriterLeftOut(metadata, false, rewritten);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
