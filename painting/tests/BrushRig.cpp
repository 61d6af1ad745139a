/*
 * Builds test pictures, reads planes back as plain vectors and drives a brush through its mouse
 * handlers. A Rig owns the window, the target plane, an untouched copy of it and the undo store,
 * and lends them to one brush between attach() and detach(). Gestures go straight to the brush's
 * handlers, and finish() has to run before the target is read because drawing goes on in a worker.
 * The readers turn a plane into tightly packed samples, so that a test can compare whole vectors,
 * while matchesGolden() compares images with stored PNG files.
 */
#include "BrushRig.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/Transfer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#ifndef PAINTING_TEST_DATA
#define PAINTING_TEST_DATA ""
#endif

namespace Nuvel {
namespace brushtest {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

namespace {

PixelFormat bgra8() { return PixelFormat::qrgbaFormat(); }

// Keeps the plane's own channels and changes only the sample type, so the number of samples per
// pixel depends on the plane, for instance on whether it has alpha.
PixelFormat formatOf(const PixelPlane& p, DataStorage::ChannelType type)
{
    return PixelFormat(p.channelSet(DataStorage::cfAll), type);
}

} // namespace

// The same seed gives the same picture with any standard library: the output of std::mt19937 is
// fixed by the standard, and a plain remainder is used because the results of the standard
// distributions are not.
PixelPlane makePicture(int w, int h, uint32_t seed, DataStorage::ChannelType type, bool alpha)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Blocks of 16 x 24 pixels take turns in which channel is bright. At (20, 30) the sum
            // is 1 + 1 = 2, so blue starts from 180 while red and green start from 60 and 70.
            const int band = (x / 16 + y / 24) % 3;
            // One noise value from -8 to 8 is shared by all three colours of a pixel, so it
            // changes the brightness and hardly the hue.
            const int n = int(rng() % 17) - 8;
            // Red also rises with x and green with y, which would leave the byte range in larger
            // pictures: 200 + 8 + 95 = 303 is held at 255.
            const int r = std::clamp((band == 0 ? 200 : 60) + n + x, 0, 255);
            const int g = std::clamp((band == 1 ? 190 : 70) + n + y, 0, 255);
            const int b = std::clamp((band == 2 ? 180 : 50) + n, 0, 255);
            p[0] = uint8_t(b);
            p[1] = uint8_t(g);
            p[2] = uint8_t(r);
            p[3] = 255;
        }
    }
    const DataStorage::ChannelSet channels = DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, alpha);
    PixelPlane plane(channels, type, ISize(w, h), PixelPlane::ProfilePtr());
    DataStorage::setData(plane, plane.rect(), px.data(), unsigned(w * 4), bgra8());
    return plane;
}

PixelPlane makeUniform(int w, int h, uint32_t argb, DataStorage::ChannelType type)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), type, ISize(w, h),
        PixelPlane::ProfilePtr());
    // Splits the colour into B, G, R, A order by shifting, independent of the machine's byte
    // order: 0xFF10E010 becomes 10, E0, 10, FF.
    const uint8_t px[4] = {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)};
    DataStorage::fill(plane, plane.rect(), px, bgra8());
    return plane;
}

std::vector<uint8_t> pixels8(const PixelPlane& p)
{
    std::vector<uint8_t> v(size_t(p.width()) * size_t(p.height()) * 4, 0);
    // The row stride is exactly four bytes per pixel without padding, so two results can be
    // compared with == when the planes have the same size.
    DataStorage::getData(p, p.rect(), v.data(), unsigned(p.width() * 4), bgra8());
    return v;
}

std::vector<uint16_t> pixels16(const PixelPlane& p)
{
    // Unlike pixels8(), this keeps the plane's own channels, so the vector's length follows
    // f.count() and not a fixed four.
    const PixelFormat f = formatOf(p, DataStorage::ChannelType_u16);
    std::vector<uint16_t> v(size_t(p.width()) * size_t(p.height()) * size_t(f.count()), 0);
    DataStorage::getData(p, p.rect(), v.data(), unsigned(size_t(p.width()) * f.pixelSize()), f);
    return v;
}

std::vector<float> pixelsF(const PixelPlane& p)
{
    const PixelFormat f = formatOf(p, DataStorage::ChannelType_float);
    std::vector<float> v(size_t(p.width()) * size_t(p.height()) * size_t(f.count()), 0);
    DataStorage::getData(p, p.rect(), v.data(), unsigned(size_t(p.width()) * f.pixelSize()), f);
    return v;
}

QImage toImage(const PixelPlane& p)
{
    QImage img(p.width(), p.height(), QImage::Format_ARGB32);
    const std::vector<uint8_t> v = pixels8(p);
    // Copies row by row, since the image decides where its scan lines lie.
    for (int y = 0; y < p.height(); ++y)
        std::copy(v.begin() + size_t(y) * size_t(p.width()) * 4, v.begin() + size_t(y + 1) * size_t(p.width()) * 4,
            img.scanLine(y));
    return img;
}

int differingPixels(const PixelPlane& a, const PixelPlane& b)
{
    // Planes of different size give -1, which a caller must tell apart from 0 for equal planes.
    if (a.size() != b.size())
        return -1;
    // Both planes are read in the format of a, so their samples line up. The comparison is exact,
    // without a tolerance.
    const PixelFormat f = formatOf(a, DataStorage::ChannelType_float);
    std::vector<float> va(size_t(a.width()) * size_t(a.height()) * size_t(f.count()));
    std::vector<float> vb(va.size());
    DataStorage::getData(a, a.rect(), va.data(), unsigned(size_t(a.width()) * f.pixelSize()), f);
    DataStorage::getData(b, b.rect(), vb.data(), unsigned(size_t(b.width()) * f.pixelSize()), f);
    int n = 0;
    const size_t k = size_t(f.count());
    // Steps by whole pixels, so a pixel that differs in several channels counts once.
    for (size_t i = 0; i < va.size(); i += k)
        if (!std::equal(va.begin() + i, va.begin() + i + k, vb.begin() + i))
            ++n;
    return n;
}

::testing::AssertionResult matchesGolden(const QImage& actual, const std::string& name, int tolerance,
    int allowedPixels)
{
    const QString dir = QString::fromUtf8(PAINTING_TEST_DATA);
    const QString path = dir + "/" + QString::fromStdString(name) + ".png";
    const QString outDir = QDir::tempPath() + "/painting-goldens";
    // The folder is made for a picture that fails only: a passing run
    // leaves nothing in the temporary folder.
    auto keep = [&](const QImage& expected) {
        QDir().mkpath(outDir);
        actual.save(outDir + "/" + QString::fromStdString(name) + ".actual.png");
        if (!expected.isNull())
            expected.save(outDir + "/" + QString::fromStdString(name) + ".expected.png");
    };
    QImage expected(path);
    if (expected.isNull()) {
        keep(expected);
        return ::testing::AssertionFailure() << "missing golden " << path.toStdString() << " (actual in "
                                             << outDir.toStdString() << ")";
    }
    // A PNG may load in another pixel format, so both images are brought to the same four-byte
    // layout before their bytes are compared.
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    if (expected.size() != a.size()) {
        keep(expected);
        return ::testing::AssertionFailure() << "size differs from " << name;
    }
    int differing = 0, worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uint8_t* pa = a.constScanLine(y);
        const uint8_t* pe = expected.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            // The largest difference over the four channels stands for the pixel: with tolerance
            // 2, differences of 1, 3, 0 and 0 give 3, and the pixel counts once.
            int d = 0;
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(int(pa[4 * x + c]) - int(pe[4 * x + c])));
            worst = std::max(worst, d);
            if (d > tolerance)
                ++differing;
        }
    }
    // With the default limits of 0 a single pixel that is off by one already fails.
    if (differing > allowedPixels) {
        keep(expected);
        return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ by more than "
                                             << tolerance << " (worst " << worst << "); images in "
                                             << outDir.toStdString();
    }
    return ::testing::AssertionSuccess();
}

Rig::Rig(int w, int h, PixelPlane picture)
{
    window.reset(new TestWindow(ISize(w, h), ISize(w, h), 1.0));
    // An empty plane, the default argument, asks for the standard picture. The window's size comes
    // from w and h in either case, so a caller with its own picture should pass its size too.
    target = picture.width() > 0 ? picture : makePicture(w, h);
    original = target;
    // A private copy: the target changes, original must not.
    original = PixelPlane(target.pixelFormat(DataStorage::cfAll), target.size(), PixelPlane::ProfilePtr());
    DataStorage::copy(original, target, target.channelSet(DataStorage::cfAll), target.rect(), IPoint(0, 0));
}

Rig::~Rig()
{
    detach();
}

// Target and undo store are set before the brush is connected, so it never has a window without
// them. The brush only borrows pointers to the rig's members and must not paint after the rig is
// gone.
void Rig::attach(BrushTool& t)
{
    tool = &t;
    t.target = &target;
    t.undo = &undo;
    window->currentTool = &t;
    t.OnConnectImageWindow(window.get());
}

void Rig::detach()
{
    // Makes a second call harmless, as when the destructor runs after an explicit detach().
    if (!tool)
        return;
    tool->OnDisconnectImageWindow();
    window->currentTool = nullptr;
    tool = nullptr;
}

// As in Qt's mouse events, the pressed button already counts among the held ones, while release()
// passes no held button. The gestures use tool unchecked, so a brush must be attached first.
void Rig::press(int x, int y, Qt::KeyboardModifiers m, Qt::MouseButton b, Qt::MouseButtons held)
{
    bool handled = false;
    tool->OnMousePress(IPoint(x, y), held, m, b, handled, DataView::MonotonicMs(), nullptr);
}

void Rig::move(int x, int y, Qt::KeyboardModifiers m)
{
    bool handled = false;
    tool->OnMouseMove(IPoint(x, y), Qt::LeftButton, m, handled, DataView::MonotonicMs(), nullptr);
}

void Rig::release(int x, int y, Qt::KeyboardModifiers m)
{
    bool handled = false;
    tool->OnMouseRelease(IPoint(x, y), Qt::NoButton, m, Qt::LeftButton, handled, DataView::MonotonicMs(), nullptr);
}

void Rig::stroke(const std::vector<IPoint>& points, Qt::KeyboardModifiers m)
{
    // An empty list does nothing. A single point gives a press and a release without a move, and
    // for longer lists the last point is sent both as a move and as the release.
    if (points.empty())
        return;
    press(points.front().x, points.front().y, m);
    for (size_t i = 1; i < points.size(); ++i)
        move(points[i].x, points[i].y, m);
    release(points.back().x, points.back().y, m);
    finish();
}

void Rig::finish()
{
    tool->WaitEndProcessing();
}

std::vector<IPoint> line(IPoint a, IPoint b, int step)
{
    std::vector<IPoint> out;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Rounds the number of steps up, so the spacing never exceeds step before rounding to pixels:
    // 12 pixels with step 5 give n = 3 and the points 0, 4, 8, 12. Equal ends give n = 1 and the
    // same point twice. step must be above zero.
    const int n = std::max(1, int(std::ceil(len / step)));
    for (int i = 0; i <= n; ++i)
        out.push_back(IPoint(int(std::lround(a.x + dx * i / n)), int(std::lround(a.y + dy * i / n))));
    return out;
}

} // namespace brushtest
} // namespace Nuvel
