// The JPEG save options: the settings they are read from and written back to.

#include "document/fileformat/formats/jpeg/JpegSaveOptions.h"

#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/panels/SaveOptionsJpeg.h"

#include <QSettings>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Loading comes before the panel is made, so the panel is handed options that already carry the
// stored values.
FileSaveOptionsJpeg::FileSaveOptionsJpeg(const FileFormatBase* format, ColorSpace cs, ChannelType, BaseCapsFlags present,
                                         LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, present, lost)
{
    LoadOptions();
    // A colour space other than grey or CMYK, Lab for one, falls to 2 and is written as RGB.
    jpegColorSpace = cs == DataStorage::csGray ? 1 : cs == DataStorage::csCMYK ? 4 : 2;
    if (withPanel)
        panel = new SaveOptionsJpeg(this);
}

// Destruction writes the settings, so of several live objects the last one destroyed decides what
// is stored.
FileSaveOptionsJpeg::~FileSaveOptionsJpeg() { SaveOptions(); }

void FileSaveOptionsJpeg::LoadOptions()
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    LoadOptions(settings.get());
}

void FileSaveOptionsJpeg::LoadOptions(QSettings* settings)
{
    // Cleared ahead of the null test so that both paths leave alpha off.
    SetUsedAlpha(false);
    // Without a store, quality is not touched: a new object keeps its initial 90.
    if (!settings) {
        SetUsedProfile(true);
        SetUsedExif(true);
        return;
    }
    SetUsedProfile(settings->value(QStringLiteral("FileOptions/Jpeg/UsedProfile"), true).toBool());
    SetUsedExif(settings->value(QStringLiteral("FileOptions/Jpeg/UsedExif"), true).toBool());
    // A stored 150 gives 100; text that is no number gives 0, as toUInt yields 0 for it.
    quality = std::min(100u, settings->value(QStringLiteral("FileOptions/Jpeg/Quality"), 90).toUInt());
}

void FileSaveOptionsJpeg::SaveOptions() const
{
    if (const std::unique_ptr<QSettings> settings = SaveOptionsSettings())
        SaveOptions(*settings);
}

void FileSaveOptionsJpeg::SaveOptions(QSettings& settings) const
{
    settings.setValue(QStringLiteral("FileOptions/Jpeg/UsedProfile"), bool(usedFeatures & bcProfile));
    settings.setValue(QStringLiteral("FileOptions/Jpeg/UsedExif"), bool(usedFeatures & bcExif));
    settings.setValue(QStringLiteral("FileOptions/Jpeg/Quality"), quality);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
