#pragma once
// What the save-options panels share: the warning icon that marks a feature
// the save would lose, and the set-up of a feature check box.

#include "document/fileformat/FileFormatBase.h"

#include <QIcon>

class QCheckBox;

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Panels {

// The icon ":/png/Warning.png".
QIcon WarningIcon();

// Shows the warning icon on `box` when `lost`, an empty icon otherwise.
void MarkLost(QCheckBox* box, bool lost);

// A feature check box: enabled and checked as `options` writes it when the
// data has the feature (`present` bit), else disabled and unchecked; the
// warning icon when `lostBit` is set in the options' lost features.
void SetUpFeatureBox(QCheckBox* box, const FileSaveOptionsBase& options, eBaseCaps present, eLostFeatures lostBit);

// After a feature box was clicked: sets or clears `lostBit` and the box's
// icon (checked: nothing lost).
void UpdateLostFeature(QCheckBox* box, FileSaveOptionsBase& options, eLostFeatures lostBit, bool checked);

} // namespace Panels
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
