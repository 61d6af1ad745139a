#pragma once
// The linear picture a camera RAW load keeps for a later development: the
// value "rawData" of "/TMP/FILTER_Raw", a QVariant holding a (shared,
// copy-on-write) copy of the float plane after the colour transform. The
// metatype is registered under "Nuvel::DataStorage::PixelPlane".

#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Nuvel::DataStorage::PixelPlane)

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Stores the copy in the metadata (made exclusive first, as the section).
void KeepRawPlane(shared_ptr<MetaData>& metadata, const DataStorage::PixelPlane& plane);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
