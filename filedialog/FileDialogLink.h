#pragma once

// What the thumbnail provider and the thumbnail view need of the file dialog
// that owns them. The dialog implements it; tests stand in for it.

#include <QString>

class QKeyEvent;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class HeaderWidget;
class NuvelFileSystemModel;

class FileDialogLink {
public:
    virtual ~FileDialogLink() = default;

    // The thumbnail size chosen with the size slider (pixels of the larger
    // side). Read on the GUI thread.
    virtual int ThumbnailSize() const = 0;
    // The size bar above the thumbnail view.
    virtual HeaderWidget* header() const = 0;
    // The model the views show.
    virtual NuvelFileSystemModel* fileSystemModel() const = 0;
    // Key presses of the item views go here first; true when handled.
    virtual bool itemViewKeyboardEvent(QKeyEvent* event) = 0;
    // A line of the extended log; called on the provider's job thread.
    virtual void WriteExtendedLog(const QString& line) { (void)line; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
