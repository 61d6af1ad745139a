/*
 * Registers the images once per process; Q_INIT_RESOURCE must be used outside any namespace, hence
 * the helper.
 */
#include "gui/GuiResources.h"

#include <QtGlobal>

static void registerGuiIcons()
{
    Q_INIT_RESOURCE(gui);
}

namespace Nuvel {
namespace GUI {

void initGuiResources()
{
    static bool const done = (registerGuiIcons(), true);
    (void)done;
}

} // namespace GUI
} // namespace Nuvel
