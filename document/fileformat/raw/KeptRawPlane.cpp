/*
 * Registers the plane's metatype on the first call, then files the plane in the metadata as a
 * QVariant.
 */
#include "document/fileformat/raw/KeptRawPlane.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

void KeepRawPlane(shared_ptr<MetaData>& metadata, const DataStorage::PixelPlane& plane)
{
    static const int type = qRegisterMetaType<DataStorage::PixelPlane>("Nuvel::DataStorage::PixelPlane");
    (void)type;
    // Comes before the section is fetched, so that the reference points into this handle's own
    // metadata.
    metadata.ExclusiveData();
    shared_ptr<MetaDataSection>& section = metadata->rwGetSection("/TMP/FILTER_Raw");
    section.ExclusiveData();
    section->SetValue("rawData", QVariant::fromValue(plane));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
