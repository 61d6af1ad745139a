#include "filedialog/FileDialogState.h"

#include "filedialog/MountWatcher.h"

#include <QBuffer>
#include <QDataStream>
#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

#include <new>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Every counted item takes at least its own 32-bit length in the stream.
bool CountFits(QDataStream& in, quint32 count)
{
    return in.device() && static_cast<quint64>(count) * 4 <= static_cast<quint64>(in.device()->bytesAvailable());
}

bool ReadUrls(QDataStream& in, QList<QUrl>* urls)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || !CountFits(in, count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray encoded;
        in >> encoded;
        if (in.status() != QDataStream::Ok)
            return false;
        urls->append(QUrl::fromEncoded(encoded));
    }
    return true;
}

bool ReadStrings(QDataStream& in, QStringList* strings)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || !CountFits(in, count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString text;
        in >> text;
        if (in.status() != QDataStream::Ok)
            return false;
        strings->append(text);
    }
    return true;
}

// Skips a counted run (a 32-bit count, then count items of `itemBytes`
// bytes); false when the run is longer than the bytes left.
bool SkipCounted(QDataStream& in, quint64 itemBytes, quint64 divisor = 1)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || !in.device())
        return false;
    const quint64 bytes = (static_cast<quint64>(count) * itemBytes + divisor - 1) / divisor;
    if (bytes > static_cast<quint64>(in.device()->bytesAvailable()))
        return false;
    return in.skipRawData(static_cast<int>(bytes)) == static_cast<int>(bytes);
}

// Qt's readers of splitter and header states reserve room for every count
// they read before they find the data missing, so a damaged count would ask
// for gigabytes. These gates walk the counted parts of the layouts that the
// toolkit writes (a splitter's sizes; a header's indexes, hidden sections and
// section items) and refuse a state whose counts do not fit its bytes. A
// state of another marker or version is left to Qt, which refuses it.
bool SplitterStateFits(const QByteArray& state)
{
    QBuffer buffer;
    buffer.setData(state);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    qint32 marker = 0;
    qint32 version = 0;
    in >> marker >> version;
    if (in.status() != QDataStream::Ok || marker != 0xff || version < 0 || version > 1)
        return true;
    return SkipCounted(in, 4);
}

bool HeaderStateFits(const QByteArray& state)
{
    QBuffer buffer;
    buffer.setData(state);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    qint32 marker = 0;
    qint32 version = 0;
    in >> marker >> version;
    if (in.status() != QDataStream::Ok || marker != 0xff || version != 0)
        return true;
    // Orientation, sort order, sort section, sort indicator shown.
    qint32 word = 0;
    bool flag = false;
    in >> word >> word >> word >> flag;
    // Visual and logical indexes, hidden sections (bits), hidden sizes.
    if (!SkipCounted(in, 4) || !SkipCounted(in, 4) || !SkipCounted(in, 1, 8) || !SkipCounted(in, 8))
        return false;
    // Length, count, five switches, six numbers, then the section items.
    in >> word >> word;
    for (int i = 0; i < 5; ++i)
        in >> flag;
    for (int i = 0; i < 6; ++i)
        in >> word;
    return in.status() == QDataStream::Ok && SkipCounted(in, 12);
}

bool RestoreSplitter(QSplitter* splitter, const QByteArray& state)
{
    if (!SplitterStateFits(state))
        return false;
    try {
        return splitter->restoreState(state);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RestoreHeader(QHeaderView* header, const QByteArray& state)
{
    if (!HeaderStateFits(state))
        return false;
    try {
        return header->restoreState(state);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The pane sizes stored in a splitter state (QSplitter's own layout: marker,
// version, then the list of sizes); empty when they cannot be read.
QList<int> StoredSplitterSizes(const QByteArray& state)
{
    QBuffer buffer;
    buffer.setData(state);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    qint32 marker = 0;
    qint32 version = 0;
    quint32 count = 0;
    in >> marker >> version >> count;
    QList<int> sizes;
    if (in.status() != QDataStream::Ok || !CountFits(in, count))
        return sizes;
    for (quint32 i = 0; i < count; ++i) {
        qint32 size = 0;
        in >> size;
        sizes << size;
    }
    return in.status() == QDataStream::Ok ? sizes : QList<int>();
}

bool BothFirstZero(const QList<int>& sizes)
{
    return sizes.size() >= 2 && sizes.at(0) == 0 && sizes.at(1) == 0;
}

} // namespace

QByteArray ReadStoredFileDialogState()
{
    QSettings settings(QSettings::UserScope, QStringLiteral("NuvelShared"), QString());
    settings.beginGroup(QStringLiteral("FileDialog"));
    return settings.value(QStringLiteral("Options")).toByteArray();
}

void WriteStoredFileDialogState(const QByteArray& state)
{
    QSettings settings(QSettings::UserScope, QStringLiteral("NuvelShared"), QString());
    settings.beginGroup(QStringLiteral("FileDialog"));
    settings.setValue(QStringLiteral("Options"), state);
}

QByteArray EncodeFileDialogState(const FileDialogState& state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kFileDialogStateMarker << kFileDialogStateVersion;
    out << state.splitterState;
    out << static_cast<quint32>(state.places.size());
    for (const QUrl& url : state.places)
        out << url.toEncoded();
    out << static_cast<quint32>(state.history.size());
    for (const QString& folder : state.history)
        out << folder;
    out << state.lastFolder << state.headerState << state.viewMode << state.geometry << state.thumbnailSize;
    return bytes;
}

bool DecodeFileDialogState(const QByteArray& bytes, FileDialogState* state)
{
    if (bytes.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    qint32 marker = 0;
    qint32 version = 0;
    in >> marker >> version;
    if (in.status() != QDataStream::Ok || marker != kFileDialogStateMarker || version != kFileDialogStateVersion)
        return false;
    FileDialogState read;
    in >> read.splitterState;
    if (in.status() != QDataStream::Ok || !ReadUrls(in, &read.places) || !ReadStrings(in, &read.history))
        return false;
    in >> read.lastFolder >> read.headerState >> read.viewMode >> read.geometry >> read.thumbnailSize;
    if (in.status() != QDataStream::Ok)
        return false;
    *state = read;
    return true;
}

QByteArray SaveFileDialogState(const FileDialogStateHost& host)
{
    FileDialogState state;
    state.splitterState = host.stateSplitter()->saveState();
    for (const QUrl& url : host.statePlaces()) {
        if (url.isValid() && !IsVolumePlace(url.toLocalFile()) && !IsComputerPlace(url))
            state.places << url;
    }
    state.history = host.stateHistory();
    state.lastFolder = host.stateLastVisitedFolder();
    state.headerState = host.stateHeader()->saveState();
    state.viewMode = host.stateViewMode();
    state.geometry = host.stateWindow()->saveGeometry();
    state.thumbnailSize = host.stateThumbnailSize();
    return EncodeFileDialogState(state);
}

bool RestoreFileDialogState(const QByteArray& bytes, FileDialogStateHost& host)
{
    FileDialogState state;
    if (!DecodeFileDialogState(bytes, &state))
        return false;

    host.stateWindow()->restoreGeometry(state.geometry);

    QSplitter* splitter = host.stateSplitter();
    if (!RestoreSplitter(splitter, state.splitterState))
        return false;
    // A splitter saved before it was ever laid out holds no sizes (all 0);
    // Qt gives all the room to the last pane then, so the stored sizes are
    // looked at too.
    QList<int> sizes = splitter->sizes();
    if (BothFirstZero(sizes) || BothFirstZero(StoredSplitterSizes(state.splitterState))) {
        for (int i = 0; i < sizes.size(); ++i)
            sizes[i] = qMax(1, splitter->widget(i)->sizeHint().width());
        splitter->setSizes(sizes);
    }

    QList<QUrl> places = QList<QUrl>{GetComputerPlaceUrl()} + GetVolumeUrls();
    for (const QUrl& url : state.places)
        if (!places.contains(url))
            places << url;
    host.setStatePlaces(places);

    QStringList history = state.history;
    while (history.size() > kRestoredHistoryLength)
        history.removeFirst();
    host.setStateHistory(history);

    const QString lastVisited = host.stateLastVisitedFolder();
    host.setStateFolder(lastVisited.isEmpty() ? state.lastFolder : lastVisited);

    if (!RestoreHeader(host.stateHeader(), state.headerState))
        return false;

    host.setStateThumbnailSize(kMinThumbnailSize, kMaxThumbnailSize, state.thumbnailSize);
    host.setStateViewMode(state.viewMode == 0 || state.viewMode == 1 ? state.viewMode : 2);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
