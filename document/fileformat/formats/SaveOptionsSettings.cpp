#include "document/fileformat/formats/SaveOptionsSettings.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

std::unique_ptr<QSettings> SaveOptionsSettings()
{
    // The application object sets the organisation and application names
    // under which its own settings object lives, so a default-constructed
    // QSettings reaches the same store.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || !app->inherits("NuvelApplication"))
        return nullptr;
    return std::make_unique<QSettings>();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
