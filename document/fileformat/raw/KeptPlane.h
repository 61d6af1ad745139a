#pragma once
// The linear sensor image that a camera format keeps beside the developed
// one when the loading capabilities ask for it (lcRawProcessing): a shared
// copy of the float plane as the value "rawData" of "/TMP/FILTER_Raw", so
// that a later development can start from it without reading the file
// again. Storing it copies no pixels (the channels are shared).

#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Nuvel::DataStorage::PixelPlane)

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Stores `plane` as "/TMP/FILTER_Raw" "rawData" of the metadata (made
// exclusive first); nothing for an empty metadata handle. True when stored.
bool KeepRawPlane(shared_ptr<MetaData>& metadata, const DataStorage::PixelPlane& plane);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
