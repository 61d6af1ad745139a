// The PNG writer: signature, IHDR, tIME, tEXt, pHYs (when asked), iCCP
// (always), the image data and IEND, in this order.

#include "document/fileformat/formats/png/FileFormatPNG.h"

#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/png/PngFileStruct.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>

#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Png;

namespace {

// The pixels per inch used when an image carries no resolution: the
// program's "Units/ScreenResolution", 72 when absent or outside the program.
int screenResolution()
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    const int dpi = settings ? settings->value(QStringLiteral("Units/ScreenResolution"), 72).toInt() : 72;
    return dpi > 0 ? dpi : 72;
}

// Pixels per metre, rounded half away from zero and kept within the field
// (1 to 2^31 - 1): a value above 0 is never written as 0, which would leave
// the chunk out. `clamped` says a value the field does not hold.
unsigned perMetre(double value, bool& clamped)
{
    if (!(value > 0))
        return 0;
    const double rounded = std::round(value);
    if (rounded > 2147483647.0 || rounded < 1.0)
        clamped = true;
    if (rounded >= 2147483647.0)
        return 2147483647u;
    return rounded < 1.0 ? 1u : unsigned(rounded);
}

} // namespace

bool FileFormatPNG::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("Save", true, [&] {
        if (!options || !options->device)
            throw FileFormatError::writeError();
        const PixelPlane& plane = options->plane;
        const auto* png = dynamic_cast<const FileSaveOptionsPNG*>(options.get());
        const bool alpha = options->presentFeatures.testFlag(bcAlpha) && options->usedFeatures.testFlag(bcAlpha) &&
                           plane.hasChannel(DataStorage::chAlpha);
        const ColorSpace space = plane.channelSet(DataStorage::cfColor).colorSpace();
        const ChannelSet set = ChannelSet::standardChannels(space, alpha);
        if (space != DataStorage::csGray && space != DataStorage::csRGB)
            throw FileFormatError(ErrorKind::Unsupported,
                QCoreApplication::translate("FileFormat", "Unsupported color space!"));
        if (plane.width() <= 0 || plane.height() <= 0)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
        const ChannelType type = plane.colorChannelType();
        const unsigned depth = png ? png->bitDepth : (type == DataStorage::ChannelType_u16 ? 16u : 8u);
        const ChannelType wanted = depth == 16 ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_u8;
        for (const DataStorage::Channel c : set)
            if (plane.channelType(c) != wanted)
                throw FileFormatError(ErrorKind::Unsupported,
                    QCoreApplication::translate("FileFormat", "Unsupported sample type!"));

        PngFileStruct file(options->device);
        file.width = std::uint32_t(plane.width());
        file.height = std::uint32_t(plane.height());
        file.bitDepth = static_cast<std::uint8_t>(depth);
        file.colorType = static_cast<std::uint8_t>((space == DataStorage::csGray ? 0 : 2) + (alpha ? 4 : 0));
        file.interlaceMethod = png && png->interlaced ? 1 : 0;
        file.samplesPerPixel = static_cast<std::uint8_t>(set.count());
        file.WriteHeader();
        file.modificationTime = QDateTime::currentDateTime();
        file.WritetIME();
        file.WritetEXt();

        if (!png || png->resolution) {
            double x = screenResolution() / 0.0254, y = x;
            if (options->metadata) {
                const auto std = options->metadata->GetSection("/STD");
                if (std && std->IsExistValue("XResolution") && std->IsExistValue("YResolution") &&
                    std->IsExistValue("ResolutionUnit")) {
                    const bool inch = std->GetValue("ResolutionUnit").toInt() == 2;
                    x = std->GetValue("XResolution").toDouble() * (inch ? 1 / 0.0254 : 100.0);
                    y = std->GetValue("YResolution").toDouble() * (inch ? 1 / 0.0254 : 100.0);
                }
            }
            bool clamped = false;
            const unsigned px = perMetre(x, clamped), py = perMetre(y, clamped);
            if (px > 0 && py > 0) { // a resolution of 0 is no resolution
                file.WritepHYs(px, py);
                // PNG's numbers run from 1 to 2^31 - 1 pixels per metre
                if (clamped)
                    options->saveWarnings << ResolutionNotHeldWarning("PNG pHYs", x * 0.0254, y * 0.0254,
                                                                      px * 0.0254, py * 0.0254);
            }
        }

        const bool ownProfile = options->presentFeatures.testFlag(bcProfile) &&
                                options->usedFeatures.testFlag(bcProfile) && plane.profile();
        // Never a profile made for other colours than the file's: libpng
        // refuses an RGB profile in a grey file.
        file.WriteProfile(ProfileForSpace(ownProfile ? plane.profile() : ProfilePtr(), space));

        const int level = png ? int(png->compressionLevel) : -1;
        if (png && png->rows && (depth != 8 || alpha || png->rowChannels != unsigned(set.count())))
            throw FileFormatError(ErrorKind::Unsupported,
                QCoreApplication::translate("FileFormat", "Unsupported sample type!"));
        const RowSource rows = png ? png->rows : RowSource();
        if (depth == 16)
            file.WriteImage<unsigned short>(plane, alpha, level, progress, rows);
        else
            file.WriteImage<unsigned char>(plane, alpha, level, progress, rows);
        file.WriteEnd();
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
