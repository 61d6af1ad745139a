#pragma once
// What the layered document writer needs of one snapshot (one complete
// state of the document): built by the format object from a document state,
// written as one snapshot block.

#include "document/fileformat/formats/nuvel/NuvelLayers.h"

#include "base/Size.h"
#include "cmm/cProfile.h"
#include "datastorage/ChannelSet.h"
#include "document/MetaData.h"
#include "document/Selection.h"

#include <QString>

#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct SnapshotStruct {
    QString name;
    ISize size;
    DataStorage::ChannelSet channelSet;
    DataStorage::ChannelType channelType = -1;
    shared_ptr<MetaData> metadata;
    SmartPtr<CMM::cProfile> profile;
    PNuvelLayerStruct rootLayer;
    unsigned activeSelection = 0;
    std::vector<shared_ptr<Selection>> selections;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
