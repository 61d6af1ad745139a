// The build switches and the registry of format classes.

#include "document/fileformat/FormatRegistry.h"

#include "document/fileformat/FileFormatManager.h"

#include <map>
#include <mutex>

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool enabledNuvel() { return false; }
bool enabledPSD() { return false; }
bool enabledRAW() { return false; }
bool enabledImages() { return true; }
bool enabledHDR() { return false; } // the HDR format is built and tested, not offered

namespace {

struct Registry {
    std::mutex mutex;
    std::map<eFileType, FormatFactory> factories;
};

Registry& registry()
{
    // Constructed on the first call, so a registration made while another file's statics are being
    // initialised still finds a live map and mutex.
    static Registry instance;
    return instance;
}

} // namespace

void RegisterFormat(eFileType type, FormatFactory factory)
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    // A null is never stored, so a non-empty map means at least one type can be created, which
    // AnyFormatRegistered relies on.
    if (factory)
        r.factories[type] = factory;
    else
        r.factories.erase(type);
}

FileFormatBase* CreateFormat(eFileType type)
{
    // The pointer is copied out under the lock and called after its release: a factory that used
    // the registry itself would otherwise lock the non-recursive mutex twice.
    FormatFactory factory = nullptr;
    {
        Registry& r = registry();
        const std::lock_guard<std::mutex> lock(r.mutex);
        const auto found = r.factories.find(type);
        if (found != r.factories.end())
            factory = found->second;
    }
    return factory ? factory() : nullptr;
}

bool AnyFormatRegistered()
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    return !r.factories.empty();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
