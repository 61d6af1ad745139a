// The PNG save options: the settings they are read from and written back to.

#include "document/fileformat/formats/png/PngSaveOptions.h"

#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/panels/SaveOptionsPNG.h"

#include <QSettings>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

FileSaveOptionsPNG::FileSaveOptionsPNG(const FileFormatBase* format, ColorSpace cs, ChannelType type,
                                       BaseCapsFlags present, LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, present, lost), colorSpace(cs)
{
    LoadOptions();
    bitDepth = type == DataStorage::ChannelType_u16 ? 16 : 8;
    UpdateColorType();
    if (withPanel)
        panel = new SaveOptionsPNG(this);
}

FileSaveOptionsPNG::~FileSaveOptionsPNG() { SaveOptions(); }

void FileSaveOptionsPNG::LoadOptions()
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    LoadOptions(settings.get());
}

void FileSaveOptionsPNG::LoadOptions(QSettings* settings)
{
    if (!settings) {
        SetUsedAlpha(true);
        SetUsedProfile(true);
        return;
    }
    SetUsedAlpha(settings->value(QStringLiteral("FileOptions/PNG/UsedAlpha"), true).toBool());
    SetUsedProfile(settings->value(QStringLiteral("FileOptions/PNG/UsedProfile"), true).toBool());
    interlaced = settings->value(QStringLiteral("FileOptions/PNG/Interlaced"), false).toBool();
    resolution = settings->value(QStringLiteral("FileOptions/PNG/Resolution"), true).toBool();
    compressionLevel = std::min(9u, settings->value(QStringLiteral("FileOptions/PNG/Compression"), 6).toUInt());
}

void FileSaveOptionsPNG::SaveOptions() const
{
    if (const std::unique_ptr<QSettings> settings = SaveOptionsSettings())
        SaveOptions(*settings);
}

void FileSaveOptionsPNG::SaveOptions(QSettings& settings) const
{
    settings.setValue(QStringLiteral("FileOptions/PNG/UsedAlpha"), bool(usedFeatures & bcAlpha));
    settings.setValue(QStringLiteral("FileOptions/PNG/UsedProfile"), bool(usedFeatures & bcProfile));
    settings.setValue(QStringLiteral("FileOptions/PNG/Interlaced"), interlaced);
    settings.setValue(QStringLiteral("FileOptions/PNG/Resolution"), resolution);
    settings.setValue(QStringLiteral("FileOptions/PNG/Compression"), int(compressionLevel));
}

void FileSaveOptionsPNG::UpdateColorType()
{
    const unsigned char a = (presentFeatures & bcAlpha) && (usedFeatures & bcAlpha) ? 4 : 0;
    if (colorSpace == DataStorage::csIndexed)
        colorType = 3;
    else if (colorSpace == DataStorage::csGray)
        colorType = a;
    else
        colorType = a + 2;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
