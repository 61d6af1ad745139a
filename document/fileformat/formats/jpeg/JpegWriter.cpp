// The JPEG writer: libjpeg's compression with the metadata markers (EXIF
// with its thumbnail, XMP, IPTC) and the ICC profile, and the EXIF thumbnail.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"

#include "colorstorage/QImageBridge.h"
#include "cmm/cProfile.h"
#include "colorstorage/QImageExchange.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/formats/jpeg/JpegMarkerWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Jpeg;

namespace {

// A resolution as a JFIF density: truncated towards zero and kept within
// the 16-bit field from 1 to 65535 (JFIF rules a density of 0 out; a value
// from a file may be anything). 0 only for a value of 0 or below, or NaN.
UINT16 JfifDensity(double resolution)
{
    if (!(resolution > 0))
        return 0;
    return UINT16(std::max(1.0, std::min(65535.0, std::trunc(resolution))));
}

} // namespace

bool FileFormatJpeg::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    const FileSaveOptionsJpeg* jo = dynamic_cast<const FileSaveOptionsJpeg*>(options.get());
    // The three colour spaces of the file; any other code is refused before
    // anything reaches the device.
    std::vector<DataStorage::Channel> order;
    J_COLOR_SPACE in = JCS_UNKNOWN;
    ColorSpace cs = DataStorage::csRGB;
    if (jo && jo->jpegColorSpace == 1) {
        order = {DataStorage::chGray};
        in = JCS_GRAYSCALE;
        cs = DataStorage::csGray;
    } else if (jo && jo->jpegColorSpace == 2) {
        order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        in = JCS_RGB;
        cs = DataStorage::csRGB;
    } else if (jo && jo->jpegColorSpace == 4) {
        order = {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow, DataStorage::chBlack};
        in = JCS_CMYK;
        cs = DataStorage::csCMYK;
    } else if (jo) {
        qCritical("FileFormatJpeg::Save() : Unsupported color space\n");
        SetError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported color space!"));
        return false;
    }
    return RunEntry("Save", true, [&] {
        if (!jo || !options->device)
            throw FileFormatError::writeError();
        const PixelPlane& plane = options->plane;
        if (plane.width() <= 0 || plane.height() <= 0 || plane.width() > 65500 || plane.height() > 65500)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
        for (DataStorage::Channel c : order)
            if (!plane.hasChannel(c) || plane.channelType(c) != DataStorage::ChannelType_u8)
                throw FileFormatError(ErrorKind::Unsupported,
                    QCoreApplication::translate("FileFormat", "Unsupported color space!"));

        // The screen resolution in dots per inch unless the document has all
        // three of its resolution values.
        double xRes = 72, yRes = 72;
        unsigned unit = 2;
        if (const std::unique_ptr<QSettings> settings = SaveOptionsSettings())
            xRes = yRes = settings->value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
        QString author, copyright;
        QDateTime creationDate;
        if (options->metadata) {
            auto std = options->metadata->GetSection("/STD");
            if (std) {
                const QVariant x = std->GetValue("XResolution"), y = std->GetValue("YResolution"),
                               u = std->GetValue("ResolutionUnit");
                if (x.isValid() && y.isValid() && u.isValid()) {
                    xRes = x.toDouble();
                    yRes = y.toDouble();
                    unit = u.toUInt();
                }
                creationDate = std->GetValue("CreationDate").toDateTime();
                author = std->GetValue("Author").toString();
                copyright = std->GetValue("Copyright").toString();
            }
        }

        JpegWriter w(options->device);
        jpeg_compress_struct& c = w.m_cinfo;
        c.image_width = JDIMENSION(plane.width());
        c.image_height = JDIMENSION(plane.height());
        c.input_components = int(order.size());
        c.in_color_space = in;
        guarded(w.m_err, [&] {
            jpeg_set_defaults(&c);
            jpeg_set_quality(&c, int(std::min(100u, jo->quality)), TRUE);
            for (int i = 0; i < c.num_components; ++i)
                c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
            c.optimize_coding = TRUE;
            c.density_unit = UINT8(unit == 2 ? 1 : 2);
            c.X_density = JfifDensity(xRes);
            c.Y_density = JfifDensity(yRes);
            // the JFIF density is a 16-bit field of 1 and more
            if (xRes >= 65536.0 || yRes >= 65536.0 || (xRes > 0 && xRes < 1.0) || (yRes > 0 && yRes < 1.0)) {
                const double toInch = unit == 2 ? 1.0 : 2.54;
                options->saveWarnings << ResolutionNotHeldWarning("JFIF density", xRes * toInch, yRes * toInch,
                                                                  c.X_density * toInch, c.Y_density * toInch);
            }
            c.write_Adobe_marker = TRUE;
            jpeg_start_compress(&c, TRUE);
        });
        if (options->metadata) {
            // APP1 EXIF (left out when too long), APP1 XMP, APP13 IPTC.
            JpegExifInput in;
            in.metadata = options->metadata;
            in.xResolution = xRes;
            in.yResolution = yRes;
            in.resolutionUnit = unit;
            in.author = author;
            in.copyright = copyright;
            in.creationDate = creationDate;
            in.width = plane.width();
            in.height = plane.height();
            in.planeProfile = plane.profile();
            in.assumedProfile = IsAssumedProfile(plane.profile());
            in.jpegColorSpace = jo->jpegColorSpace;
            in.withExif = (options->presentFeatures & bcExif) && (options->usedFeatures & bcExif);
            // a JPEG's IFD0 says where its chroma samples lie: centred, as
            // libjpeg writes them
            PContainerNode ifd0 = MakeExifIfd0(in);
            ifd0.AddNode(PDataNode("YCbCrPositioning", 1));
            const QByteArray exif = ExifPayload(ifd0, MakeExifIfd1(MakeThumbnail(plane)));
            if (!exif.isEmpty()) {
                w.writeMarker(JPEG_APP0 + 1, exif);
                const QString notHeld = ExifResolutionNotHeld(in);
                if (!notHeld.isEmpty())
                    options->saveWarnings << notHeld;
            }
            auto x = options->metadata->GetSection("/XMP");
            if (x) {
                // The pixels are written upright and the EXIF block says so.
                const QByteArray packet = XmpPacketUpright(x->GetValue("XMP").toByteArray());
                if (!packet.isEmpty() && packet.size() + 29 <= 65533)
                    w.writeMarker(JPEG_APP0 + 1, QByteArray(kXmpId, 29) + packet);
            }
            const QByteArray iptc = IptcPayload(options->metadata);
            if (!iptc.isEmpty())
                w.writeMarker(JPEG_APP0 + 13, iptc);
        }
        ProfilePtr profile;
        if ((options->presentFeatures & bcProfile) && (options->usedFeatures & bcProfile))
            profile = plane.profile();
        // Never one made for other colours than the file's (libjpeg's
        // readers refuse an RGB profile with grey samples).
        profile = ProfileForSpace(profile, cs);
        if (profile) {
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            if (profile->Save(buffer))
                w.writeProfile(buffer.data());
        }
        ProgressHelper helper(progress, plane.height());
        PlaneRowReader rows(plane, order, 1);
        // CMYK is stored inverted, as the Adobe marker says
        std::vector<JSAMPLE> inverted(in == JCS_CMYK ? std::size_t(plane.width()) * 4 : 0);
        for (int y = 0; y < plane.height(); ++y) {
            JSAMPROW row = const_cast<JSAMPROW>(rows.row(y));
            if (in == JCS_CMYK) {
                for (std::size_t i = 0; i < inverted.size(); ++i)
                    inverted[i] = JSAMPLE(255 - row[i]);
                row = inverted.data();
            }
            guarded(w.m_err, [&] { jpeg_write_scanlines(&c, &row, 1); });
            helper.NextStep();
        }
        guarded(w.m_err, [&] { jpeg_finish_compress(&c); });
        return true;
    });
}

QByteArray FileFormatJpeg::MakeThumbnail(const PixelPlane& plane)
{
    QImage image;
    DataStorage::ThumbnailToQImage(image, plane, 256);
    PixelPlane small;
    DataStorage::QImage2DataStorage(small, image, false, true);
    UniteWithWhite(small);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PlaneRowReader rows(small, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1);
    WriteRgbThumbnail(&buffer, small.width(), small.height(), 90, [&](int y) { return rows.row(y); });
    buffer.close();
    return bytes;
}

QStringList FileFormatJpeg::MetadataLeftOut(const shared_ptr<MetaData>& metadata) const
{
    return TagsFileStruct::ExifWriterLeftOut(metadata, true, ExifRewrittenNames());
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
