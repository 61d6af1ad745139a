#pragma once
// The linear sensor plane a camera RAW load keeps in the document metadata
// for a later development stage: "rawData" in "/TMP/FILTER_Raw", a QVariant
// of the metatype "Nuvel::DataStorage::PixelPlane" holding a copy of the
// plane (its channels shared, copied on write).

#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"

#include <QMetaType>
#include <QVariant>

Q_DECLARE_METATYPE(Nuvel::DataStorage::PixelPlane)

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Registers the metatype under its name (once).
inline int RawPlaneMetaType()
{
    static const int id = qRegisterMetaType<DataStorage::PixelPlane>("Nuvel::DataStorage::PixelPlane");
    return id;
}

// metadata must hold an object; it and the section are made exclusive.
inline void StoreRawPlane(shared_ptr<MetaData>& metadata, const DataStorage::PixelPlane& plane)
{
    RawPlaneMetaType();
    metadata.ExclusiveData();
    shared_ptr<MetaDataSection>& section = metadata->rwGetSection("/TMP/FILTER_Raw");
    section.ExclusiveData();
    section->SetValue("rawData", QVariant::fromValue(plane));
}

// StoreRawPlane for a metadata handle that may be empty: true when stored.
inline bool KeepRawPlane(shared_ptr<MetaData>& metadata, const DataStorage::PixelPlane& plane)
{
    if (!metadata)
        return false;
    StoreRawPlane(metadata, plane);
    return true;
}

// The kept plane; an empty plane when there is none.
inline DataStorage::PixelPlane StoredRawPlane(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return DataStorage::PixelPlane();
    const shared_ptr<MetaDataSection>& section = metadata->GetSection("/TMP/FILTER_Raw");
    if (!section)
        return DataStorage::PixelPlane();
    const QVariant v = section->GetValue("rawData");
    if (v.userType() != RawPlaneMetaType())
        return DataStorage::PixelPlane();
    return v.value<DataStorage::PixelPlane>();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
