/*
 * Converts one RGB value, as a single pixel, to the profile of the widget's screen, and falls back
 * to the value itself when there is no registry or no conversion.
 */
#include "gui/DisplayColor.h"

#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/PixelFormat.h"

#include <cstdint>

namespace Nuvel {
namespace GUI {

QColor widgetDisplayColor(QRgb rgb, const QWidget* widget)
{
    using namespace Nuvel::DataStorage;
    // One pixel of the 32-bit ARGB layout, converted in place.
    uint32_t pixel = rgb | 0xFF000000u;
    if (cManagerCMM_Profile* registry = ManagerCMM_Profile()) {
        const PixelFormat format = PixelFormat::qrgbaFormat();
        const CMM::cProfile::ptr_t screen = registry->Get(widget);
        const Nuvel::SmartPtr<CMM::cProcessing> conversion = GetProcessingCMM(format, CMM::cProfile::ptr_t(), format,
            screen, CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1),
            CMM::XFormFlags(CMM::NoDeviceLink));
        if (conversion)
            conversion->Do(&pixel, &pixel, 1);
    }
    // Forcing alpha again keeps the result opaque whatever the conversion leaves in that byte.
    return QColor::fromRgb(pixel | 0xFF000000u);
}

} // namespace GUI
} // namespace Nuvel
