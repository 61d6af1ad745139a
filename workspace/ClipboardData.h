// Clipboard and drag-and-drop data of the editing workspace.
//
// Copying and dragging hand over a reference to a document state, not its
// pixels: a DataCursor records the state (a counted reference; states are
// immutable), the active selection id, the working channels and the active
// layers at copy time. Calculate turns the reference into pixels when they
// are first needed: one layer, one channel, a layer mask, a layer's alpha,
// the selection itself or the merged image of several layers, each cut to
// the recorded selection.
//
// ClipboardMimeData goes to the application clipboard: receivers in this
// process recognise it by its class (qobject_cast) and read the reference;
// other programs see only "application/x-qt-image", computed on first
// request, kept, and scaled down so that it holds at most 200 MiB of
// samples. DragAndDropMimeData is the payload of a drag.
//
// GUI thread only.
#pragma once

#include "document/ActiveLayers.h"
#include "document/DocumentData.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"

#include <QMimeData>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace Nuvel {
namespace Document {

class WorkSpace;

class DataCursor {
public:
    DataCursor();
    DataCursor(const WorkSpace* workspace, const shared_ptr<DocumentData>& document, unsigned selectionId,
        const DataStorage::ChannelSet& workingChannels, const ActiveLayers& activeLayers);

    // Computes the referenced pixels and swaps them into out; false (out
    // untouched) when the reference yields none.
    bool Calculate(DataStorage::PixelPlane& out) const;

    // The workspace the data was copied from; never dereferenced here. The
    // workspace clears it when it goes away or loads other documents.
    const WorkSpace* SourceWorkSpace() const { return m_workspace; }
    void SetSourceWorkSpace(const WorkSpace* workspace) { m_workspace = workspace; }
    const shared_ptr<DocumentData>& Document() const { return m_document; }
    unsigned SelectionId() const { return m_selectionId; }
    const DataStorage::ChannelSet& WorkingChannels() const { return m_workingChannels; }
    const ActiveLayers& GetActiveLayers() const { return m_activeLayers; }

protected:
    const WorkSpace* m_workspace = nullptr;
    shared_ptr<DocumentData> m_document;
    unsigned m_selectionId = 0;
    DataStorage::ChannelSet m_workingChannels;
    ActiveLayers m_activeLayers;
};

class ClipboardMimeData : public QMimeData, public DataCursor {
    Q_OBJECT
public:
    ClipboardMimeData(const WorkSpace* workspace, const shared_ptr<DocumentData>& document, unsigned selectionId,
        const DataStorage::ChannelSet& workingChannels, const ActiveLayers& activeLayers);
    ~ClipboardMimeData() override;

    QStringList formats() const override;
    // The kept pixels, calculated on first use (empty when that failed; a
    // later call tries again).
    const DataStorage::PixelPlane& ResultPlane() const;
    // 1 until the image for other programs was made, then 2.
    int32_t ImageState() const { return m_imageState; }

    // Longest image for other programs, in bytes of samples.
    static constexpr int64_t kMaxImageBytes = 209715200;
    // The size the image for other programs gets for a plane of size x
    // pixelBytes bytes per pixel.
    static ISize ExportSize(const ISize& size, int64_t pixelBytes);

protected:
    QVariant retrieveData(const QString& mimeType, QVariant::Type type) const override;

private:
    mutable int32_t m_imageState = 1;
    mutable DataStorage::PixelPlane m_plane;
};

class DragAndDropMimeData : public QMimeData, public DataCursor {
    Q_OBJECT
public:
    DragAndDropMimeData(const WorkSpace* workspace, const shared_ptr<DocumentData>& document, unsigned selectionId,
        const DataStorage::ChannelSet& workingChannels, const ActiveLayers& activeLayers);
    ~DragAndDropMimeData() override;

    QStringList formats() const override;
};

// The formats of the two classes.
extern const char* const kClipboardImageFormat;    // "application/x-qt-image"
extern const char* const kClipboardDocumentFormat; // "application/nuvel-document-clipboard"
extern const char* const kDragDocumentFormat;      // "application/nuvel-document-drag&drop"

// Clears the source workspace of the clipboard's ClipboardMimeData when it
// is `workspace` (a workspace calls it when it goes away or loads other
// documents). Does nothing without a QGuiApplication.
void DetachClipboardWorkSpace(const WorkSpace* workspace);

} // namespace Document
} // namespace Nuvel
