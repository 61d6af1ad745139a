#pragma once
// The QVariant type of a data channel held in a metadata value, registered
// under the name "Nuvel::DataStorage::DataChannel::shared_ptr_t".

#include "datastorage/DataChannel.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Nuvel::DataStorage::DataChannel::shared_ptr_t)

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The registered type id (registers on first use).
int DataChannelMetaType();

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
