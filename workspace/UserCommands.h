// The user commands of the editing workspace: static functions that carry
// out one menu or shortcut command on a workspace.
//
// Pasting and document creation: PasteFromMimeData pastes clipboard or drag
// data (a ClipboardMimeData or DragAndDropMimeData reference, or any data
// holding an image) into a workspace, inside the caller's transaction: as
// new layers, into one colour channel of the active raster layer, into its
// alpha or layer mask, or into the active selection. A target that is
// locked, hidden or of the wrong kind is refused with a critical message.
// CreateDocument makes a one-document snapshot list from layers, from
// pasted data or from a pixel plane, with fresh "/STD" metadata.
#pragma once

#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"

#include "base/Point.h"

#include <QImage>
#include <QString>

class QMimeData;

namespace Nuvel {
namespace Document {

class WorkSpace;

class UserCommands {
public:
    // Paste modes: new layers, one colour channel of the active raster
    // layer, the active selection or the active layer's alpha or mask.
    enum ePasteMode { PasteNewLayers = 0, PasteColorChannel = 1, PasteSingleTarget = 2 };

    // Must run inside a transaction of ws; true when something was pasted.
    // intoTarget: paste into the working channels when they name one target.
    static bool PasteFromMimeData(WorkSpace* ws, const QMimeData* data, bool intoTarget);
    // The document point pasted content of the given mode is centred on.
    static IPoint PasteCenterPoint(const WorkSpace* ws, int mode);

    // A new document of the given layers of source (the copies keep their
    // positions); a non-empty name goes to a single copied layer.
    static bool CreateDocument(snapshots_t& out, const shared_ptr<DocumentData>& source, const ActiveLayers& layers,
        const QString& name);
    // A new document of the plane (made exclusive; it gets an opaque Alpha
    // when it has none), with one raster layer sharing it; resolution <= 0
    // means the screen resolution setting. Returns the layer.
    static RasterLayer* CreateDocument(snapshots_t& out, PlanePtr& plane,
        const QImage& thumbnail, int resolution);
    // A new document of pasted clipboard or drag data.
    static bool CreateDocument(snapshots_t& out, const QMimeData* data);
};

} // namespace Document
} // namespace Nuvel
