/*
 * Carries the PSD feature choices from one options object to the next through a settings store.
 * The constructor loads them before the panel is created, and the destructor writes back whatever
 * usedFeatures then holds. Loading and saving go through the same four keys, and both cope with a
 * missing store.
 */
#include "document/fileformat/formats/psd/PsdSaveOptions.h"

#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/panels/SaveOptionsPSD.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

const char* const kUsedAlpha = "FileOptions/PSD/UsedAlpha";
const char* const kUsedProfile = "FileOptions/PSD/UsedProfile";
const char* const kUsedExif = "FileOptions/PSD/UsedExif";
const char* const kUsedLayers = "FileOptions/PSD/UsedLayers";

// A negative type holds a power of two and a positive one the byte count itself: -3 gives 1 << 2 =
// 4 bytes, so 32 bits, and 2 gives 16. Zero keeps the single byte, 8 bits.
unsigned short bitsOf(ChannelType type)
{
    unsigned bytes = 1;
    if (type < 0)
        bytes = 1u << unsigned(-type - 1);
    else if (type > 0)
        bytes = unsigned(type);
    return static_cast<unsigned short>(8 * bytes);
}

} // namespace

FileSaveOptionsPSD::FileSaveOptionsPSD(const FileFormatBase* format, ColorSpace space, ChannelType type,
                                       BaseCapsFlags present, LostFeaturesFlags lost, unsigned short version,
                                       bool withPanel)
    : FileSaveOptionsBase(format, present, lost), colorSpace(space), psdVersion(version)
{
    LoadOptions();
    bitDepth = bitsOf(type);
    // Comes last, so the panel is handed an object whose options and bit depth are already set.
    if (withPanel)
        panel = new SaveOptionsPSD(this);
}

FileSaveOptionsPSD::~FileSaveOptionsPSD()
{
    // Runs while the base part, and the flags in it, still exists.
    SaveOptions();
}

void FileSaveOptionsPSD::LoadOptions()
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    LoadOptions(settings.get());
}

void FileSaveOptionsPSD::LoadOptions(QSettings* settings)
{
    if (!settings) {
        // Without the program's settings (a tool on the library) every
        // feature the document holds is written.
        SetUsedAlpha(true);
        SetUsedProfile(true);
        SetUsedExif(true);
        SetUsedLayers(true);
        return;
    }
    // A key not stored yet counts as true, as with no store.
    SetUsedAlpha(settings->value(QLatin1String(kUsedAlpha), true).toBool());
    SetUsedProfile(settings->value(QLatin1String(kUsedProfile), true).toBool());
    SetUsedExif(settings->value(QLatin1String(kUsedExif), true).toBool());
    SetUsedLayers(settings->value(QLatin1String(kUsedLayers), true).toBool());
}

void FileSaveOptionsPSD::SaveOptions() const
{
    // Without a store the choices are dropped silently.
    if (const std::unique_ptr<QSettings> settings = SaveOptionsSettings())
        SaveOptions(*settings);
}

void FileSaveOptionsPSD::SaveOptions(QSettings& settings) const
{
    // The cast stores a plain true or false, which toBool reads back, instead of the flag's bits.
    settings.setValue(QLatin1String(kUsedAlpha), bool(usedFeatures & bcAlpha));
    settings.setValue(QLatin1String(kUsedProfile), bool(usedFeatures & bcProfile));
    settings.setValue(QLatin1String(kUsedExif), bool(usedFeatures & bcExif));
    settings.setValue(QLatin1String(kUsedLayers), bool(usedFeatures & bcLayers));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
