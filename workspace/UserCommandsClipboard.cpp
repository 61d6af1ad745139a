// Copying to, cutting to and pasting from the application clipboard, and new
// layers made from the selected area.
//
// The application clipboard is the system clipboard (QClipboard, mode
// Clipboard); it owns every data object handed to it. A copy hands over a
// reference to the current document state, so later edits never change
// what was copied.
#include "workspace/UserCommands.h"
#include "workspace/ClipboardData.h"
#include "workspace/UserCommandsSupport.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Nuvel {
namespace Document {

namespace {

QClipboard* applicationClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

ClipboardMimeData* newClipboardData(const WorkSpace* ws, bool merged)
{
    return new ClipboardMimeData(ws, ws->Document(), ws->ActiveSelection(), ws->WorkingChannels(),
        merged ? ActiveLayers() : ws->GetActiveLayers());
}

void putOnClipboard(WorkSpace* ws, bool merged)
{
    if (!ws || !ws->Document())
        return;
    QClipboard* clipboard = applicationClipboard();
    if (!clipboard)
        return;
    clipboard->setMimeData(newClipboardData(ws, merged), QClipboard::Clipboard);
}

void newLayerFromSelection(WorkSpace* ws, bool cut)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    // The reference is taken before anything changes: the cut below does
    // not reach what is pasted.
    ClipboardMimeData data(ws, ws->Document(), ws->ActiveSelection(), ws->WorkingChannels(), ws->GetActiveLayers());
    ws->BeginTransaction(cut ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "New Layer By Cut"))
                             : CommandText(QT_TRANSLATE_NOOP("UserCommands", "New Layer By Copy")),
        QString(), BusyEdit);
    if (cut)
        UserCommands::ClearSelectedArea(ws);
    if (UserCommands::PasteFromMimeData(ws, &data, false))
        ws->Commit();
    else
        ws->Rollback();
}

} // namespace

void UserCommands::CopyToClipboard(WorkSpace* ws)
{
    putOnClipboard(ws, false);
}

void UserCommands::CopyMergedToClipboard(WorkSpace* ws)
{
    putOnClipboard(ws, true);
}

void UserCommands::CutToClipboard(WorkSpace* ws)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    CopyToClipboard(ws);
    ClearAtSelection(ws, CommandText(QT_TRANSLATE_NOOP("UserCommands", "Cut")));
}

void UserCommands::NewLayerByCut(WorkSpace* ws)
{
    newLayerFromSelection(ws, true);
}

void UserCommands::NewLayerByCopy(WorkSpace* ws)
{
    newLayerFromSelection(ws, false);
}

void UserCommands::PasteFromClipboard(WorkSpace* ws, const QString& name)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    QClipboard* clipboard = applicationClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data)
        return;
    ws->BeginTransaction(name.isEmpty() ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Paste")) : name, QString(),
        BusyEdit);
    if (PasteFromMimeData(ws, data, true))
        ws->Commit();
    else
        ws->Rollback();
}

} // namespace Document
} // namespace Nuvel
