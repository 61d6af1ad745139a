#pragma once
// A brush at work for the tests: a test image window (one viewport over a
// plain view transform at zoom 1, viewport pixel = image pixel), a target
// plane, an undo store, and pointer gestures sent to the brush's handlers
// the way the image window sends them. Helpers compare planes sample by
// sample and keep pictures as goldens in tests/data.
#include "painting/BrushTool.h"
#include "painting/BrushUndoRedo.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"
#include "imagewindow/tests/TestWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Nuvel {
namespace brushtest {

using DataView::testing::TestWindow;

// An 8-bit RGBA picture of soft colour bands with seeded noise.
DataStorage::PixelPlane makePicture(int w, int h, uint32_t seed = 7, DataStorage::ChannelType type = DataStorage::ChannelType_u8,
    bool alpha = true);
// A plane of one colour (straight 8-bit RGBA, 0xAARRGGBB).
DataStorage::PixelPlane makeUniform(int w, int h, uint32_t argb, DataStorage::ChannelType type = DataStorage::ChannelType_u8);
// Pixels as 8-bit B, G, R, A (QImage ARGB32 byte order on little endian).
std::vector<uint8_t> pixels8(const DataStorage::PixelPlane& p);
std::vector<uint16_t> pixels16(const DataStorage::PixelPlane& p);
std::vector<float> pixelsF(const DataStorage::PixelPlane& p);
QImage toImage(const DataStorage::PixelPlane& p);
// Number of pixels that differ in any channel.
int differingPixels(const DataStorage::PixelPlane& a, const DataStorage::PixelPlane& b);
// Compares with tests/data/<name>.png within tolerance per channel and a
// count of differing pixels; on failure writes actual and expected into
// $TMPDIR/painting-goldens/. A missing golden fails.
::testing::AssertionResult matchesGolden(const QImage& actual, const std::string& name, int tolerance = 0,
    int allowedPixels = 0);

struct Rig {
    explicit Rig(int w = 96, int h = 96, DataStorage::PixelPlane picture = DataStorage::PixelPlane());
    ~Rig();
    void attach(BrushTool& tool);
    void detach();

    // Gestures in viewport (= image) pixels.
    void press(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton,
        Qt::MouseButtons held = Qt::LeftButton);
    void move(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier);
    void release(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier);
    // Press at the first point, moves through the rest, release at the last;
    // then waits until the worker has drawn everything.
    void stroke(const std::vector<IPoint>& points, Qt::KeyboardModifiers m = Qt::NoModifier);
    void finish();

    std::unique_ptr<TestWindow> window;
    DataStorage::PixelPlane target;
    DataStorage::PixelPlane original;
    BrushUndoRedo undo;
    // Null once the brush is gone (a brush declared after the rig dies first).
    QPointer<BrushTool> tool;
};

// A line of points every step pixels from a to b (both included).
std::vector<IPoint> line(IPoint a, IPoint b, int step = 5);

} // namespace brushtest
} // namespace Nuvel
