#pragma once
// Canon CRW camera RAW files: the CIFF record heap ("HEAPCCDR") and the
// headerless sensor dumps of some PowerShot cameras, known by their exact
// size. Read only. The development is the Canon pipeline of
// FileFormatCanon (Bayer or four-colour sensors); the previews are the
// embedded JPEG images, or a half-size development of the sensor data.

#include "document/fileformat/formats/canon/FileFormatCanon.h"

#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatCRW : public FileFormatCanon {
public:
    const char* Extension() const override { return "crw"; }
    const char* SupportedExtensions() const override { return "Canon raw format(*.crw)"; }
    // "II" or "MM" followed at byte 6 by "HEAPCCDR", or a file of one of
    // the fourteen sizes of the headerless PowerShot dumps.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return ftCRW; }

    // The sizes of the headerless dumps, ascending.
    static const std::vector<unsigned long long>& HeaderlessSizes();

protected:
    std::unique_ptr<CanonRawFile> MakeFile(QIODevice* device) const override;
    bool LogsLoadPlane() const override { return false; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
