#pragma once
// The hand-over of one intermediate frame of a render to the window that
// shows it. The renderer creates one on its stack, fills the fields and
// emits Show() through a blocking connection: the rendering thread waits
// until the window's slot OnShow() has taken the frame (which the renderer
// has written into the document's effect plane before emitting).

#include <QObject>

#include <cstdint>

namespace Nuvel {
namespace Effect {

class DataUtils;

class RGBCallback : public QObject
{
    Q_OBJECT
public:
    int width = 0;
    int height = 0;
    std::uint8_t const* frame = nullptr; // 8-bit RGBA, width x height
    DataUtils* document = nullptr;

signals:
    void Show();
};

} // namespace Effect
} // namespace Nuvel
