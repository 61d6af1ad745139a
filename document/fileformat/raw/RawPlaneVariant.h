#pragma once
// The linear sensor plane that a camera RAW load keeps for a later
// development: "/TMP/FILTER_Raw" "rawData", a QVariant of the metatype
// registered as "Nuvel::DataStorage::PixelPlane" (the variant holds a
// copy of the plane, which shares its tiles copy-on-write).

#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"

#include <QMetaType>
#include <QVariant>

Q_DECLARE_METATYPE(Nuvel::DataStorage::PixelPlane)

namespace Nuvel {
namespace Document {
namespace FileFormat {

inline int RawPlaneMetaType()
{
    static const int id = qRegisterMetaType<DataStorage::PixelPlane>("Nuvel::DataStorage::PixelPlane");
    return id;
}

// Stores a copy of `plane` as "rawData" in "/TMP/FILTER_Raw" of the
// document metadata (which must exist).
inline void StoreRawPlane(shared_ptr<MetaData>& metadata, const DataStorage::PixelPlane& plane)
{
    RawPlaneMetaType();
    metadata.ExclusiveData();
    shared_ptr<MetaDataSection>& section = metadata->rwGetSection("/TMP/FILTER_Raw");
    section.ExclusiveData();
    section->SetValue("rawData", QVariant::fromValue(plane));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
