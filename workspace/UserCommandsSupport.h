// Small helpers shared by the user command files.
#pragma once

#include "workspace/WorkSpace.h"

#include "datastorage/DataChannel.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {

// A command's undo name: its source text marked with its translation context
// "UserCommands". The history keeps it untranslated and translates it when
// it shows it (UndoRedo::Translate), so it follows a change of language.
inline QString CommandText(const char* source)
{
    return QString::fromUtf8(source) + QStringLiteral("{TC}UserCommands");
}

// The id of a set that holds exactly one id; 0 otherwise.
inline unsigned SingleId(const ActiveLayers& layers)
{
    return layers.layers.size() == 1 ? layers.layers.front() : 0u;
}

// Fills a rectangle of a channel with its full value (255, 65535, 1.0) or
// with zero, whatever its sample type.
inline void FillChannel(DataChannel& channel, const IRect& rect, bool full)
{
    const uint8_t v8 = full ? 255 : 0;
    const uint16_t v16 = full ? 65535 : 0;
    const float vf = full ? 1.f : 0.f;
    const double vd = full ? 1.0 : 0.0;
    const int t = channel.type();
    const void* value = t == -2 ? static_cast<const void*>(&v16)
                        : t == -3 ? static_cast<const void*>(&vf)
                        : t == -4 ? static_cast<const void*>(&vd) : static_cast<const void*>(&v8);
    channel.fillRect(rect, value);
}

} // namespace Document
} // namespace Nuvel
