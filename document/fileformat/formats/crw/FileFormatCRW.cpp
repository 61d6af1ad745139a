#include "document/fileformat/formats/crw/FileFormatCRW.h"

#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/CrwTables.h"

#include <QIODevice>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

const std::vector<unsigned long long>& FileFormatCRW::HeaderlessSizes()
{
    static const std::vector<unsigned long long> sizes = [] {
        std::vector<unsigned long long> s;
        int n = 0;
        const Crw::PowerShotDump* dumps = Crw::PowerShotDumps(n);
        for (int i = 0; i < n; ++i)
            s.push_back(dumps[i].size);
        return s;
    }();
    return sizes;
}

bool FileFormatCRW::CanLoadFile(QIODevice* device) const
{
    if (!OpenDevice(device))
        return false;
    if (device->seek(0)) {
        const QByteArray mark = device->peek(2);
        if ((mark == "II" || mark == "MM") && device->seek(6) && device->peek(8) == "HEAPCCDR")
            return true;
    }
    const auto& sizes = HeaderlessSizes();
    if (std::find(sizes.begin(), sizes.end(), (unsigned long long)device->size()) != sizes.end())
        return true;
    SetBadFileFormat();
    return false;
}

std::unique_ptr<CanonRawFile> FileFormatCRW::MakeFile(QIODevice* device) const
{
    return std::unique_ptr<CanonRawFile>(new CrwFileStruct(device));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
