/*
 * Links feature check boxes to the bits of a FileSaveOptionsBase: one helper fills a box from the
 * options, another writes a click back, and both draw the warning through MarkLost.
 */
#include "document/fileformat/formats/panels/PanelSupport.h"

#include <QCheckBox>

// Resources of a static library are registered by hand, outside namespaces.
static void initPanelResources() { Q_INIT_RESOURCE(panels); }

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Panels {

QIcon WarningIcon()
{
    // The initialiser of a local static runs once, on the first call, so the resource is
    // registered before the path below is looked up.
    static const bool registered = (initPanelResources(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/png/Warning.png"));
}

void MarkLost(QCheckBox* box, bool lost) { box->setIcon(lost ? WarningIcon() : QIcon()); }

void SetUpFeatureBox(QCheckBox* box, const FileSaveOptionsBase& options, eBaseCaps present, eLostFeatures lostBit)
{
    const bool has = options.presentFeatures.testFlag(present);
    box->setEnabled(has);
    // A used bit without its present bit leaves the box unchecked.
    box->setChecked(has && options.usedFeatures.testFlag(present));
    MarkLost(box, options.lostFeatures.testFlag(lostBit));
}

void UpdateLostFeature(QCheckBox* box, FileSaveOptionsBase& options, eLostFeatures lostBit, bool checked)
{
    options.lostFeatures.setFlag(lostBit, !checked);
    MarkLost(box, !checked);
}

} // namespace Panels
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
