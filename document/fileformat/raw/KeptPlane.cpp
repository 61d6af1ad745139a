/*
 * Wraps a plane in a QVariant and files it in the image's metadata, reporting whether there was
 * metadata to hold it.
 */
#include "document/fileformat/raw/RawPlaneVariant.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool KeepRawPlane(shared_ptr<MetaData>& metadata, const DataStorage::PixelPlane& plane)
{
    if (!metadata)
        return false;
    static const int type = qRegisterMetaType<DataStorage::PixelPlane>("Nuvel::DataStorage::PixelPlane");
    (void)type;
    metadata.ExclusiveData();
    shared_ptr<MetaDataSection>& section = metadata->rwGetSection("/TMP/FILTER_Raw");
    // Made exclusive after the metadata, so that the section changed belongs to this handle alone.
    section.ExclusiveData();
    section->SetValue("rawData", QVariant::fromValue(plane));
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
