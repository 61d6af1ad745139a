/*
 * Sends each request either to QClipboard or to the find buffer held in this object, and turns
 * changes of both into the same signals. The text, image and pixmap calls all go through mimeData
 * and setMimeData, so the choice of store is made there and in clear. Changes of a system mode are
 * announced only when QClipboard reports them through systemChanged, whereas the local buffer has
 * no such source and its writers emit the signals themselves.
 */
#include "app/TMacPasteboard.h"

#include "app/NuvelApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

TMacPasteboard::TMacPasteboard(QObject* parent)
    : QObject(parent)
{
    // Passing this as the context ends the connection when the object is destroyed, so the lambda
    // never runs on a dead object.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode m) { systemChanged(static_cast<int>(m)); });
}

TMacPasteboard::~TMacPasteboard() = default;

bool TMacPasteboard::systemFindBuffer() const { return QGuiApplication::clipboard()->supportsFindBuffer(); }

// A change of the mouse selection matches neither branch and is dropped without a signal.
void TMacPasteboard::systemChanged(int qtMode)
{
    if (qtMode == QClipboard::Clipboard) {
        emit changed(Clipboard);
        emit dataChanged();
    } else if (qtMode == QClipboard::FindBuffer) {
        emit changed(FindBuffer);
        emit findBufferChanged();
    }
}

void TMacPasteboard::clear(Mode mode)
{
    if (mode == Selection)
        return;
    if (mode == Clipboard || systemFindBuffer()) {
        QGuiApplication::clipboard()->clear(mode == Clipboard ? QClipboard::Clipboard : QClipboard::FindBuffer);
        return;
    }
    // The buffer is emptied before the signals go out, so a slot that reads it back already sees
    // null. The signals are sent even if it was empty before.
    findBuffer.reset();
    emit changed(FindBuffer);
    emit findBufferChanged();
}

bool TMacPasteboard::ownsClipboard() const { return QGuiApplication::clipboard()->ownsClipboard(); }

bool TMacPasteboard::ownsFindBuffer() const
{
    // With the local buffer, holding data counts as owning it: true after setMimeData, false again
    // after clear.
    return systemFindBuffer() ? QGuiApplication::clipboard()->ownsFindBuffer() : findBuffer != nullptr;
}

QMimeData const* TMacPasteboard::mimeData(Mode mode) const
{
    switch (mode) {
    case Clipboard:
        return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    case FindBuffer:
        if (systemFindBuffer())
            return QGuiApplication::clipboard()->mimeData(QClipboard::FindBuffer);
        return findBuffer.get();
    case Selection:
        break;
    }
    return nullptr;
}

void TMacPasteboard::setMimeData(QMimeData* data, Mode mode)
{
    if (mode == Selection) {
        // setText and setImage allocate their data whatever the mode, so without this delete each
        // write to Selection would leak.
        delete data;
        return;
    }
    if (mode == Clipboard || systemFindBuffer()) {
        // QClipboard takes ownership and announces the change.
        QGuiApplication::clipboard()->setMimeData(data, mode == Clipboard ? QClipboard::Clipboard : QClipboard::FindBuffer);
        return;
    }
    // Destroys the previous data, so a pointer obtained earlier from mimeData(FindBuffer) is
    // invalid from here on.
    findBuffer.reset(data);
    emit changed(FindBuffer);
    emit findBufferChanged();
}

QString TMacPasteboard::text(Mode mode) const
{
    QMimeData const* data = mimeData(mode);
    return data ? data->text() : QString();
}

void TMacPasteboard::setText(QString const& text, Mode mode)
{
    auto* data = new QMimeData;
    data->setText(text);
    setMimeData(data, mode);
}

QImage TMacPasteboard::image(Mode mode) const
{
    QMimeData const* data = mimeData(mode);
    return data ? qvariant_cast<QImage>(data->imageData()) : QImage();
}

void TMacPasteboard::setImage(QImage const& image, Mode mode)
{
    auto* data = new QMimeData;
    data->setImageData(image);
    setMimeData(data, mode);
}

QPixmap TMacPasteboard::pixmap(Mode mode) const { return QPixmap::fromImage(image(mode)); }

void TMacPasteboard::setPixmap(QPixmap const& pixmap, Mode mode) { setImage(pixmap.toImage(), mode); }

TMacPasteboard* NuvelClipboard()
{
    // The cast gives null both when there is no application object and when it is of another
    // class.
    auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
    return app ? app->Clipboard() : nullptr;
}
