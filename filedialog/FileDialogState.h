#pragma once

// The file dialog's layout between runs: the split between places and views,
// the user's places, the folder history, the last folder, the detail view's
// columns, the view mode, the window geometry and the thumbnail size, packed
// into one byte array that the dialog keeps in its settings.
//
// Layout (QDataStream, big-endian): qint32 marker 0xBE, qint32 version 3,
// QByteArray splitter state, quint32 count + that many QUrl (each as the
// QByteArray of its encoded form), quint32 count + that many QString
// (history), QString last folder, QByteArray header state, qint32 view mode
// (0 detail, 1 list, 2 thumbnails), QByteArray window geometry, qint32
// thumbnail size. The marker, version and first fields are those of Qt's own
// file dialog state.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QHeaderView;
class QSplitter;
class QWidget;

namespace Nuvel {
namespace Document {
namespace FileFormat {

constexpr qint32 kFileDialogStateMarker = 0xBE;
constexpr qint32 kFileDialogStateVersion = 3;
// The range of the thumbnail edge, in pixels, that a restored size is held to.
constexpr int kMinThumbnailSize = 96;
constexpr int kMaxThumbnailSize = 256;
// How many folders of the history a restored state keeps (the newest).
constexpr int kRestoredHistoryLength = 5;

// The fields of a saved state, in stream order.
struct FileDialogState {
    QByteArray splitterState;
    QList<QUrl> places;
    QStringList history;
    QString lastFolder;
    QByteArray headerState;
    qint32 viewMode = 2;
    QByteArray geometry;
    qint32 thumbnailSize = kMinThumbnailSize;
};

// The stored state in the settings that the maker's programs share (user
// scope, organisation "NuvelShared", no application name), group
// "FileDialog", key "Options": a dialog reads it when it is made (empty when
// nothing was stored) and writes it when it goes.
QByteArray ReadStoredFileDialogState();
void WriteStoredFileDialogState(const QByteArray& state);

// The byte array of `state`, every field as given.
QByteArray EncodeFileDialogState(const FileDialogState& state);
// Reads a byte array made by EncodeFileDialogState. False (and `state`
// untouched) for an empty array, another marker or version, a count larger
// than the bytes left, or an array that ends before its last field.
bool DecodeFileDialogState(const QByteArray& bytes, FileDialogState* state);

// What the dialog gives the state to read from and write to. The names carry
// "state" so that a dialog can implement them beside its own accessors.
class FileDialogStateHost {
public:
    virtual ~FileDialogStateHost() = default;

    // The window whose geometry is kept.
    virtual QWidget* stateWindow() const = 0;
    // The splitter between the places and the views.
    virtual QSplitter* stateSplitter() const = 0;
    // The header of the detail view.
    virtual QHeaderView* stateHeader() const = 0;
    // The side bar's places, in order.
    virtual QList<QUrl> statePlaces() const = 0;
    virtual void setStatePlaces(const QList<QUrl>& urls) = 0;
    // The folder history, the current folder last.
    virtual QStringList stateHistory() const = 0;
    // Gives the look-in box its history.
    virtual void setStateHistory(const QStringList& folders) = 0;
    // The process-wide last visited folder (empty when none yet).
    virtual QString stateLastVisitedFolder() const = 0;
    // Goes to `folder`.
    virtual void setStateFolder(const QString& folder) = 0;
    // 0 detail view, 1 list view, 2 thumbnails.
    virtual int stateViewMode() const = 0;
    // Shows the view of `mode` (0, 1 or 2).
    virtual void setStateViewMode(int mode) = 0;
    virtual int stateThumbnailSize() const = 0;
    // Sets the thumbnail slider's range, then its value (which the slider
    // holds to the range).
    virtual void setStateThumbnailSize(int minimum, int maximum, int value) = 0;
};

// The state of `host`; volume places and invalid URLs are not stored (the
// volumes are listed afresh on every start).
QByteArray SaveFileDialogState(const FileDialogStateHost& host);

// Applies a saved state to `host`, in this order: window geometry, splitter
// (both panes at their preferred widths when the first two sizes are 0),
// places (the current volumes, then the stored places), history (its last
// five folders), folder (the last visited one when there is one, else the
// stored one), detail header, thumbnail size (held to 96..256), view mode
// (anything but 0 or 1 shows the thumbnails). False, with nothing applied,
// for a state DecodeFileDialogState refuses; false, with the steps before it
// applied, when the splitter or the header refuses its part. True when
// everything was applied.
bool RestoreFileDialogState(const QByteArray& bytes, FileDialogStateHost& host);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
