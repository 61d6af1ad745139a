#include "imagewindow/ToolCursors.h"

#include "colorstorage/QImageBridge.h"

#include <QString>

static void initToolCursors()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(toolcursors);
        done = true;
    }
}

namespace Nuvel {
namespace DataView {

QCursor LoadToolCursor(const char* name, int hotX, int hotY)
{
    initToolCursors();
    return DataStorage::LoadResourceCursor(name, hotX, hotY);
}

QPixmap LoadToolPixmap(const char* name)
{
    initToolCursors();
    return QPixmap(QStringLiteral(":/cursors/") + QString::fromLatin1(name));
}

} // namespace DataView
} // namespace Nuvel
