#include "imagewindow/TransformTool.h"

#include "imagewindow/ToolCursors.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataView {

const int TransformTool::kHandleCodes[8] = {0x50, 0x70, 0x60, 0xD0, 0xE0, 0x90, 0xB0, 0xA0};

namespace {
constexpr double kEps = 1e-5;
constexpr double kDegPerRad = 57.29577951308232;
constexpr int kScrollInterval = 15; // ms
constexpr int kFrameId = 1;
constexpr int kShadeId = 2;
constexpr int kBandId = 3;
constexpr double kCropThreshold = 5.0;

// Handle index of a scale mode (edges count as the middle handle).
int handleOfMode(int mode)
{
    const int code = mode & ~3;
    for (int i = 0; i < 8; ++i)
        if (TransformTool::kHandleCodes[i] == code)
            return i;
    return -1;
}
bool isScaleMode(int mode)
{
    return (mode & 3) == 3 && handleOfMode(mode) >= 0;
}
// Top or bottom handle or edge: both column bits.
bool isVerticalEdge(int mode)
{
    return (mode & 0x30) == 0x30;
}
// Left or right handle or edge: both row bits.
bool isHorizontalEdge(int mode)
{
    return (mode & 0xC0) == 0xC0;
}
bool isCorner(int mode)
{
    return !isVerticalEdge(mode) && !isHorizontalEdge(mode);
}

double roundHalfAway(double v)
{
    return std::round(v);
}

bool invert(const DAffineTransform& t, DAffineTransform& out)
{
    const double det = t.m[0] * t.m[4] - t.m[1] * t.m[3];
    if (det == 0 || !std::isfinite(det))
        return false;
    const double a = t.m[4] / det, b = -t.m[1] / det, c = -t.m[3] / det, d = t.m[0] / det;
    out = DAffineTransform(a, b, c, d, -(t.m[6] * a + t.m[7] * c), -(t.m[6] * b + t.m[7] * d));
    return true;
}

// The scale factors as the owner gets them: rounded to single precision.
QPointF singlePrecision(const DPoint& s)
{
    // Through memory: the optimiser must not fold the double-float-double
    // round trip away.
    volatile float x = float(s.x), y = float(s.y);
    return QPointF{double(x), double(y)};
}

DPoint mapPoint(const DAffineTransform& t, const DPoint& p)
{
    return DPoint(t.mapX(p.x, p.y), t.mapY(p.x, p.y));
}

void updateArea(GPU::Decoration& d, int id, double x1, double y1, double x2, double y2, bool filled)
{
    d.BeginUpdate();
    d.UpdateArea(id, x1, y1, x2, y2, filled);
    d.EndUpdate();
}
} // namespace

TransformTool::TransformTool(QObject* parent) : QObject(parent)
{
    rotatePixmap = LoadToolPixmap("rotate_cursor.png");
    readSettings();
    createOverlay();
    shieldDecoration.SetClipperItem(&shieldClipper);
    scrollTimer.setInterval(kScrollInterval);
    connect(&scrollTimer, &QTimer::timeout, this, &TransformTool::checkBorder);
    cropCursor = LoadToolCursor("crop_cursor.png", 7, 7);
    cropBand.BeginConstruct(DrawEffectAnts, 1.0f, false, GPU::Decoration::PriorityCursor);
    cropBand.SetLineColor(Qt::white);
    cropBand.DrawArea(0, 0, -1, -1, false, true, kBandId);
    cropBand.EndConstruct();
}

TransformTool::~TransformTool()
{
    scrollTimer.stop();
    writeSettings();
    shieldDecoration.SetClipperItem(nullptr);
}

void TransformTool::readSettings()
{
    if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("NuvelApplication"))
        return;
    QSettings settings;
    settings.beginGroup(QStringLiteral("CropTool"));
    outerEnable = settings.value(QStringLiteral("outerEnable"), outerEnable).toBool();
    outerColor = settings.value(QStringLiteral("outerColor"), outerColor).value<QColor>();
    outerOpacity = settings.value(QStringLiteral("outerOpacity"), outerOpacity).toDouble();
}

void TransformTool::writeSettings()
{
    if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("NuvelApplication"))
        return;
    QSettings settings;
    settings.beginGroup(QStringLiteral("CropTool"));
    settings.setValue(QStringLiteral("outerEnable"), outerEnable);
    settings.setValue(QStringLiteral("outerColor"), outerColor);
    settings.setValue(QStringLiteral("outerOpacity"), outerOpacity);
}

void TransformTool::createOverlay()
{
    shieldDecoration.BeginConstruct(DrawEffectOverlay, float(outerOpacity), outerEnable,
                                    GPU::Decoration::PriorityShield);
    shieldDecoration.SetLineColor(outerColor);
    shieldDecoration.DrawArea(0, 0, 31, 31, true, true, kShadeId);
    shieldDecoration.EndConstruct();

    frameDecoration.BeginConstruct(DrawEffectContrast, 1.0f, true, GPU::Decoration::PriorityHandles);
    frameDecoration.DrawArea(0, 0, 31, 31, false, true, kFrameId);
    frameDecoration.EndConstruct();

    for (GPU::Decoration& h : handleDecorations) {
        h.BeginConstruct(DrawEffectOverlay, 1.0f, true, GPU::Decoration::PriorityCursor);
        h.SetLineColor(Qt::white);
        h.DrawArea(-2.5, -2.5, 1.5, 1.5, true, true, 0);
        h.SetLineColor(Qt::black);
        h.DrawArea(-3.5, -3.5, 2.5, 2.5, false, true, 0);
        h.EndConstruct();
    }

    navigatorFrame.BeginConstruct(DrawEffectContrast, 1.0f, true, GPU::Decoration::PriorityHandles);
    navigatorFrame.DrawArea(0, 0, 31, 31, false, true, kFrameId);
    navigatorFrame.EndConstruct();
}

DAffineTransform TransformTool::placement(const DPoint& pivot, const DPoint& t, double angleDeg, const DPoint& s)
{
    const double r = angleDeg * double(float(M_PI / 180.0));
    const double c = std::cos(r), sn = std::sin(r);
    return DAffineTransform(s.x * c, s.x * sn, -s.y * sn, s.y * c, t.x - pivot.x * s.x * c + pivot.y * s.y * sn,
                            t.y - pivot.x * s.x * sn - pivot.y * s.y * c);
}

Detail::RectT<double> TransformTool::frameBounds(const DAffineTransform& t, const ISize& size)
{
    const double W = size.width, H = size.height;
    const DPoint corners[4] = {DPoint(0, 0), DPoint(W, H), DPoint(W, 0), DPoint(0, H)};
    Detail::RectT<double> b;
    for (const DPoint& c : corners) {
        const DPoint p = mapPoint(t, c);
        if (b.isEmpty()) {
            b = Detail::RectT<double>(p.x, p.y, p.x + kEps, p.y + kEps);
        } else {
            b.left = std::min(b.left, p.x);
            b.top = std::min(b.top, p.y);
            b.right = std::max(b.right, p.x + kEps);
            b.bottom = std::max(b.bottom, p.y + kEps);
        }
    }
    return b;
}

DPoint TransformTool::clampToFrame(const DAffineTransform& t, const ISize& size, const DPoint& point)
{
    DAffineTransform inv;
    if (!invert(t, inv))
        return point;
    DPoint s = mapPoint(inv, point);
    s.x = std::clamp(s.x, 0.0, double(size.width));
    s.y = std::clamp(s.y, 0.0, double(size.height));
    return mapPoint(t, s);
}

ISize TransformTool::boundsSize() const
{
    ViewSurface* v = ImageWindowMasterViewport();
    if (v && v->ImageSize().width > 0 && v->ImageSize().height > 0)
        return v->ImageSize();
    return sourceSize;
}

ViewSurface* TransformTool::activeView() const
{
    ViewSurface* v = ImageWindowMasterViewport();
    if (!v || v->ImageSize().width <= 0 || v->ImageSize().height <= 0)
        return nullptr;
    // Until setTransform gives a placement the frame has no area: nothing
    // to hit or to drag.
    if (sourceSize.width <= 0 || sourceSize.height <= 0 || scale.x == 0 || scale.y == 0)
        return nullptr;
    return v;
}

void TransformTool::setTransform(const ISize& size, const DPoint& position, double newAngle, const DPoint& newScale)
{
    sourceSize = size;
    const double W = size.width, H = size.height;
    transPivot = DPoint(W / 2, H / 2);
    translation = DPoint(position.x * W, position.y * H);
    angle = newAngle;
    scale = newScale;
    const DPoint pts[8] = {DPoint(0, 0),     DPoint(W / 2, 0), DPoint(W, 0),     DPoint(0, H / 2),
                           DPoint(W, H / 2), DPoint(0, H),     DPoint(W / 2, H), DPoint(W, H)};
    std::copy(pts, pts + 8, handlePoints);
    shadeSize = boundsSize();
    updateArea(shieldDecoration, kShadeId, 0, 0, shadeSize.width - 1, shadeSize.height - 1, true);
    updateArea(frameDecoration, kFrameId, 0, 0, W - 1, H - 1, false);
    updateArea(navigatorFrame, kFrameId, 0, 0, W - 1, H - 1, false);
    if (ViewSurface* v = ImageWindowMasterViewport()) {
        if (v->ImageSize().width > 0 && v->ImageSize().height > 0) {
            updateShield(v);
            updateRect(v, &frameDecoration);
            updateHandles(v, &frameDecoration, handleDecorations);
        }
    }
    if (ViewSurface* nv = NavigatorViewport())
        updateRect(nv, &navigatorFrame);
    emit zoomChanged(singlePrecision(scale));
}

void TransformTool::getTransform(DPoint& position, double& outAngle, DPoint& outScale)
{
    const double W = sourceSize.width, H = sourceSize.height;
    changeTransPivot(DPoint(W / 2, H / 2));
    position = DPoint(W != 0 ? translation.x / W : 0, H != 0 ? translation.y / H : 0);
    outAngle = angle;
    outScale = DPoint(std::abs(scale.x), std::abs(scale.y));
}

void TransformTool::changeTransPivot(const DPoint& pivot)
{
    if (pivot == transPivot)
        return;
    translation = mapPoint(currentPlacement(), pivot);
    transPivot = pivot;
}

void TransformTool::checkTransPivot(Qt::KeyboardModifiers modifiers)
{
    const DPoint centre(sourceSize.width / 2.0, sourceSize.height / 2.0);
    if (mode == ModeRotate) {
        changeTransPivot(centre);
    } else if (isScaleMode(mode)) {
        if (modifiers & Qt::AltModifier)
            changeTransPivot(centre);
        else
            changeTransPivot(handlePoints[7 - handleOfMode(mode)]);
    }
    savedTranslation = translation;
    savedAngle = angle;
    savedScale = scale;
}

void TransformTool::setOuterEnable(bool enable)
{
    if (enable == outerEnable)
        return;
    outerEnable = enable;
    if (enable) {
        shieldDecoration.BeginUpdate();
        shieldDecoration.UpdateOpacity(kShadeId, float(outerOpacity));
        shieldDecoration.UpdateLineColor(kShadeId, outerColor);
        shieldDecoration.EndUpdate();
        if (ViewSurface* v = ImageWindowMasterViewport())
            updateShield(v);
    }
    shieldDecoration.SetVisible(enable);
}

void TransformTool::setOuterColor(const QColor& colour)
{
    if (colour == outerColor)
        return;
    outerColor = colour;
    if (outerEnable) {
        shieldDecoration.BeginUpdate();
        shieldDecoration.UpdateLineColor(kShadeId, colour);
        shieldDecoration.EndUpdate();
    }
}

void TransformTool::setOuterOpacity(double opacity)
{
    if (opacity == outerOpacity)
        return;
    outerOpacity = opacity;
    if (outerEnable) {
        shieldDecoration.BeginUpdate();
        shieldDecoration.UpdateOpacity(kShadeId, float(opacity));
        shieldDecoration.EndUpdate();
    }
}

// ---- placing the overlay

void TransformTool::updateRect(ViewSurface* v, GPU::Decoration* d)
{
    if (!v || v->ImageSize().width <= 0 || v->ImageSize().height <= 0)
        return;
    d->SetTransform(currentPlacement() * v->Transform().Image2ViewportTransform());
}

void TransformTool::updateHandles(ViewSurface*, const GPU::Decoration* frame, GPU::Decoration* handles)
{
    const DAffineTransform& t = frame->Transform();
    for (int i = 0; i < 8; ++i) {
        const DPoint p = mapPoint(t, handlePoints[i]);
        handles[i].SetTransform(DAffineTransform::translation(p.x, p.y));
    }
}

void TransformTool::updateShield(ViewSurface* v)
{
    // The shade covers the image the frame lies on.
    const ISize image = v->ImageSize();
    if (image != shadeSize && image.width > 0 && image.height > 0) {
        shadeSize = image;
        updateArea(shieldDecoration, kShadeId, 0, 0, image.width - 1, image.height - 1, true);
    }
    const DAffineTransform toView = v->Transform().Image2ViewportTransform();
    shieldDecoration.SetTransform(toView);
    shieldClipper.BeginConstruct(false);
    shieldClipper.SetArea(0, 0, sourceSize.width - 1, sourceSize.height - 1);
    shieldClipper.EndConstruct();
    shieldClipper.SetTransform(currentPlacement() * toView);
}

void TransformTool::updateOverlay(bool skipNavigator)
{
    ViewSurface* v = ImageWindowMasterViewport();
    if (cropMode || !v)
        return;
    if (v->ImageSize().width <= 0 || v->ImageSize().height <= 0)
        return;
    updateShield(v);
    updateRect(v, &frameDecoration);
    updateHandles(v, &frameDecoration, handleDecorations);
    if (!skipNavigator)
        if (ViewSurface* nv = NavigatorViewport())
            updateRect(nv, &navigatorFrame);
}

void TransformTool::connectOverlay(ViewSurface* v)
{
    if (!v->IsDecorationConnected(&shieldDecoration))
        v->ConnectDecoration(&shieldDecoration);
    if (!v->IsDecorationConnected(&frameDecoration))
        v->ConnectDecoration(&frameDecoration);
    for (GPU::Decoration& h : handleDecorations)
        if (!v->IsDecorationConnected(&h))
            v->ConnectDecoration(&h);
}

void TransformTool::disconnectOverlay(ViewSurface* v)
{
    if (v->IsDecorationConnected(&shieldDecoration))
        v->DisconnectDecoration(&shieldDecoration);
    if (v->IsDecorationConnected(&frameDecoration))
        v->DisconnectDecoration(&frameDecoration);
    for (GPU::Decoration& h : handleDecorations)
        if (v->IsDecorationConnected(&h))
            v->DisconnectDecoration(&h);
}

void TransformTool::setCursor(const QCursor& cursor)
{
    if (ViewSurface* v = ImageWindowMasterViewport())
        if (v->Widget())
            v->Widget()->setCursor(cursor);
}

// ---- hit test

void TransformTool::checkMode(const IPoint& pointer)
{
    grabOffset = DPoint(0, 0);
    ViewSurface* v = activeView();
    DAffineTransform inv;
    if (!v || !invert(frameDecoration.Transform(), inv))
        return;
    const DPoint ptr(pointer.x, pointer.y);
    const DPoint uv = mapPoint(inv, ptr);
    const double u = uv.x, w = uv.y;
    const double z = v->ImageZoom();
    const double W = sourceSize.width, H = sourceSize.height;
    const double t16x = 16 / (std::abs(scale.x) * z), t16y = 16 / (std::abs(scale.y) * z);
    const double t10x = 10 / (std::abs(scale.x) * z), t10y = 10 / (std::abs(scale.y) * z);
    const double m = std::min(W, H) / 3;

    int newMode = ModeRotate;
    if (u >= -t16x && u < W + t16x && w >= -t16y && w < H + t16y) {
        newMode = ModeNone;
        for (int i = 0; i < 8 && newMode == ModeNone; ++i) {
            const double x0 = handlePoints[i].x - t16x / 2, y0 = handlePoints[i].y - t16y / 2;
            const double x1 = x0 + std::min(m, t16x / 2) + t16x / 2, y1 = y0 + std::min(m, t16y / 2) + t16y / 2;
            if (x0 <= u && u < x1 && y0 <= w && w < y1)
                newMode = kHandleCodes[i] | ModeScaleBits;
        }
        if (newMode == ModeNone) {
            const double ex = std::min(m, t10x / 2), ey = std::min(m, t10y / 2);
            if (ex <= u && u < W - ex && ey <= w && w < H - ey)
                newMode = ModeMove;
            else if (-t10x / 2 <= u && u < W + t10x / 2 && -t10y / 2 <= w && w < H + t10y / 2)
                newMode = u <= ex ? 0xD3 : u >= W - ex ? 0xE3 : w <= ey ? 0x73 : 0xB3;
            else
                newMode = ModeRotate;
        }
    }

    if (isScaleMode(newMode)) {
        const bool inU = u >= 0 && u <= W, inV = w >= 0 && w <= H;
        double dx = 0, dy = 0;
        if (inV && !inU) {
            dx = (u < 0 ? 0 : W) - u;
        } else if (inU && inV) {
            if (std::min(W - u, u) < std::min(H - w, w))
                dx = u < W - u ? -u : W - u;
            else
                dy = w < H - w ? -w : H - w;
        } else {
            dx = inU ? 0 : (u < 0 ? 0 : W) - u;
            dy = (w < 0 ? 0 : H) - w;
        }
        grabOffset = DPoint(dx * z * scale.x, dy * z * scale.y);
    }

    if (newMode == mode && newMode != ModeRotate)
        return;
    mode = newMode;
    if (mode == ModeMove) {
        setCursor(Qt::SizeAllCursor);
        cursorSector = -1;
    } else if (mode == ModeRotate) {
        const DPoint c = mapPoint(frameDecoration.Transform(), DPoint(W / 2, H / 2));
        double a = roundHalfAway(std::atan2(ptr.y - c.y, ptr.x - c.x) * kDegPerRad);
        if (a < 0)
            a += 360;
        const int sector = (int(a) + 22) / 45;
        if (sector == cursorSector)
            return;
        cursorSector = sector;
        QTransform turn;
        turn.rotate(sector * 45 + 90);
        const QPixmap pm = rotatePixmap.isNull() ? rotatePixmap : rotatePixmap.transformed(turn, Qt::SmoothTransformation);
        setCursor(pm.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pm, pm.width() / 2, pm.height() / 2));
    } else {
        int dirs[8] = {-3, -2, -1, 4, 0, 3, 2, 1};
        if (scale.x < 0) {
            const int mirrored[8] = {-1, -2, -3, 0, 4, 1, 2, 3};
            std::copy(mirrored, mirrored + 8, dirs);
        }
        if (scale.y < 0) {
            const int top[3] = {3, 2, 1}, topMirrored[3] = {1, 2, 3};
            std::copy(scale.x < 0 ? topMirrored : top, (scale.x < 0 ? topMirrored : top) + 3, dirs);
            for (int i = 5; i < 8; ++i)
                dirs[i] = -dirs[i];
        }
        int d = dirs[handleOfMode(mode)] * 45 + int(roundHalfAway(angle));
        d = ((d % 360) + 360) % 360;
        static const Qt::CursorShape shapes[4] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                  Qt::SizeBDiagCursor};
        setCursor(shapes[((d + 22) / 45) % 4]);
        cursorSector = -1;
    }
}

// ---- gesture steps

void TransformTool::takeScale(DPoint k)
{
    const double W = sourceSize.width, H = sourceSize.height;
    if (std::abs(k.x) * W < 1)
        k.x = (scale.x < 0 ? -1.0 : 1.0) / W;
    if (std::abs(k.y) * H < 1)
        k.y = (scale.y < 0 ? -1.0 : 1.0) / H;
    if (k == scale)
        return;
    scale = k;
    emit zoomChanged(singlePrecision(scale));
}

void TransformTool::applyMode(const DPoint& pointer, Qt::KeyboardModifiers modifiers)
{
    ViewSurface* v = activeView();
    if (!v)
        return;
    const double W = sourceSize.width, H = sourceSize.height;
    const ISize image = boundsSize();
    const double IW = image.width, IH = image.height;

    if (mode == ModeMove) {
        const DPoint a = v->Viewport2Image(pointer), b = v->Viewport2Image(pressPoint);
        translation = DPoint(savedTranslation.x + a.x - b.x, savedTranslation.y + a.y - b.y);
        const Detail::RectT<double> box = frameBounds(currentPlacement(), sourceSize);
        if (box.left < 0)
            translation.x -= box.left;
        if (box.right > IW)
            translation.x -= box.right - IW;
        if (box.top < 0)
            translation.y -= box.top;
        if (box.bottom > IH)
            translation.y -= box.bottom - IH;
        return;
    }

    // One factor that shrinks the frame about its pivot until it fits.
    auto fitFactor = [&](const Detail::RectT<double>& b) {
        const DPoint t = savedTranslation;
        double k = 1;
        if (b.left < -kEps)
            k = std::min(k, t.x / (t.x - b.left));
        if (b.right > IW + kEps)
            k = std::min(k, (IW - t.x) / (b.right - t.x));
        if (b.top < -kEps)
            k = std::min(k, t.y / (t.y - b.top));
        if (b.bottom > IH + kEps)
            k = std::min(k, (IH - t.y) / (b.bottom - t.y));
        return std::max(k, 0.0);
    };

    if (mode == ModeRotate) {
        const DPoint P = mapPoint(frameDecoration.Transform(), transPivot);
        double a = savedAngle + (std::atan2(pointer.y - P.y, pointer.x - P.x) -
                                 std::atan2(pressPoint.y - P.y, pressPoint.x - P.x)) *
                                    kDegPerRad;
        while (a > 90)
            a -= 180;
        while (a < -90)
            a += 180;
        if (modifiers & Qt::AltModifier)
            a = roundHalfAway(a / 5) * 5;
        DPoint k = savedScale;
        if (a > 45 || a < -45) {
            a += a > 45 ? -90 : 90;
            k = DPoint(std::abs(savedScale.y) * H / W, std::abs(savedScale.x) * W / H);
        }
        angle = a;
        const double f = fitFactor(frameBounds(placement(transPivot, savedTranslation, angle, k), sourceSize));
        takeScale(DPoint(k.x * f, k.y * f));
        return;
    }

    if (!isScaleMode(mode))
        return;
    DAffineTransform inv;
    if (!invert(frameDecoration.Transform(), inv))
        return;
    const DPoint q0 = mapPoint(inv, pressPoint), q1 = mapPoint(inv, pointer);
    const DPoint pv = transPivot;
    // An axis whose press lies on the pivot has no ratio: it stays.
    double rx = q0.x != pv.x ? (q1.x - pv.x) / (q0.x - pv.x) : 1.0;
    double ry = q0.y != pv.y ? (q1.y - pv.y) / (q0.y - pv.y) : 1.0;
    if (keepAspect) {
        bool yWins;
        if (isCorner(mode))
            yWins = std::abs(q1.y - pv.y) * W / H > std::abs(q1.x - pv.x);
        else
            yWins = isVerticalEdge(mode);
        if (yWins)
            rx = std::copysign(std::abs(ry), rx);
        else
            ry = std::copysign(std::abs(rx), ry);
    } else if (isVerticalEdge(mode)) {
        rx = 1;
    } else if (isHorizontalEdge(mode)) {
        ry = 1;
    }
    DPoint k(std::clamp(rx * savedScale.x, -1.0, 1.0), std::clamp(ry * savedScale.y, -1.0, 1.0));
    if (std::abs(k.x) * W < 1)
        k.x = (scale.x < 0 ? -1.0 : 1.0) / W;
    if (std::abs(k.y) * H < 1)
        k.y = (scale.y < 0 ? -1.0 : 1.0) / H;
    const Detail::RectT<double> b = frameBounds(placement(transPivot, savedTranslation, savedAngle, k), sourceSize);
    if (isCorner(mode) || keepAspect) {
        const double f = fitFactor(b);
        k = DPoint(k.x * f, k.y * f);
    } else {
        const double r = std::abs(savedAngle) * M_PI / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        const double n = (modifiers & Qt::AltModifier) ? 2 : 1;
        double f = 1;
        if (isVerticalEdge(mode)) {
            const double h = std::abs(k.y) * H;
            if (h > 0) {
                if (b.left < -kEps && s > 0)
                    f = std::min(f, (n * b.left / s + h) / h);
                if (b.right > IW + kEps && s > 0)
                    f = std::min(f, (h - n * (b.right - IW) / s) / h);
                if (b.top < -kEps)
                    f = std::min(f, (n * b.top / c + h) / h);
                if (b.bottom > IH + kEps)
                    f = std::min(f, (h - n * (b.bottom - IH) / c) / h);
            }
            k.y *= std::max(f, 0.0);
        } else {
            const double w = std::abs(k.x) * W;
            if (w > 0) {
                if (b.left < -kEps)
                    f = std::min(f, (n * b.left / c + w) / w);
                if (b.right > IW + kEps)
                    f = std::min(f, (w - n * (b.right - IW) / c) / w);
                if (b.top < -kEps && s > 0)
                    f = std::min(f, (n * b.top / s + w) / w);
                if (b.bottom > IH + kEps && s > 0)
                    f = std::min(f, (w - n * (b.bottom - IH) / s) / w);
            }
            k.x *= std::max(f, 0.0);
        }
    }
    takeScale(k);
}

// ---- auto-scroll

void TransformTool::checkBorder()
{
    ImageWindow* window = Window();
    if (!window || scrollStep == DPoint(0, 0)) {
        scrollTimer.stop();
        return;
    }
    const DPoint c = window->ImagePivot();
    window->SetImagePivot(DPoint(c.x + scrollStep.x, c.y + scrollStep.y), true);
    const DPoint q = window->Image2Viewport(grabImagePoint);
    if (q == pressPoint) {
        scrollStep = DPoint(0, 0);
        scrollTimer.stop();
        return;
    }
    pressPoint = q;
    applyMode(lastPointer, scrollModifiers);
    updateOverlay(false);
}

// ---- events

void TransformTool::OnMousePress(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                                 Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    if (button != Qt::LeftButton || !ImageWindowMasterViewport())
        return;
    buttonDown = true;
    if (cropMode) {
        cropStart = DPoint(pos.x, pos.y);
        handled = true;
        return;
    }
    if (dragging || !activeView())
        return;
    handled = true;
    dragging = true;
    pressPoint = DPoint(pos.x + grabOffset.x, pos.y + grabOffset.y);
    checkTransPivot(modifiers);
}

void TransformTool::OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                bool& handled, unsigned long, const TabletInfo*)
{
    ViewSurface* v = ImageWindowMasterViewport();
    if (!v || v->ImageSize().width <= 0 || v->ImageSize().height <= 0)
        return;
    if (cropMode) {
        if (buttons != Qt::LeftButton || !buttonDown)
            return;
        handled = true;
        const DPoint d(std::abs(cropStart.x - pos.x), std::abs(cropStart.y - pos.y));
        const bool connected = v->IsDecorationConnected(&cropBand);
        if (!connected && d.x < kCropThreshold && d.y < kCropThreshold)
            return;
        const double left = std::min<double>(pos.x, cropStart.x), top = std::min<double>(pos.y, cropStart.y);
        updateArea(cropBand, kBandId, left, top, left + d.x - 1, top + d.y - 1, false);
        cropBand.SetVisible(true);
        if (!connected)
            v->ConnectDecoration(&cropBand);
        return;
    }
    if (!activeView())
        return;
    handled = true;
    if (!dragging) {
        checkMode(IPoint(pos.x, pos.y));
    } else {
        applyMode(DPoint(pos.x + grabOffset.x, pos.y + grabOffset.y), modifiers);
        updateOverlay(false);
    }
    ImageWindow* window = Window();
    const Detail::RectT<double> vr = window->ImageViewRect(true);
    const IRect view(int(vr.left), int(vr.top), int(vr.right), int(vr.bottom));
    const IPoint p = v->Transform().Viewport2Image(IPoint(pos.x, pos.y));
    if (view.contains(p)) {
        scrollStep = DPoint(0, 0);
        scrollTimer.stop();
        return;
    }
    const ISize size = v->ImageSize();
    const double s = roundHalfAway(6 / window->ImageZoom());
    auto axis = [s](int p, int lo, int hi, int extent) {
        double step = 0;
        if (p > hi && hi < extent)
            step = s;
        if (p < lo && lo > 0)
            step = -s;
        return step;
    };
    const double sx = axis(p.x, view.left, view.right, size.width);
    const double sy = axis(p.y, view.top, view.bottom, size.height);
    if (sx == 0 && sy == 0) {
        scrollTimer.stop();
        return;
    }
    scrollStep = DPoint(sx, sy);
    scrollModifiers = modifiers;
    lastPointer = DPoint(pos.x + grabOffset.x, pos.y + grabOffset.y);
    grabImagePoint = v->Viewport2Image(pressPoint);
    if (!scrollTimer.isActive())
        scrollTimer.start(kScrollInterval);
}

void TransformTool::OnMouseRelease(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                                   bool& handled, unsigned long, const TabletInfo*)
{
    if (button != Qt::LeftButton || !buttonDown)
        return;
    buttonDown = false;
    ViewSurface* v = ImageWindowMasterViewport();
    if (cropMode) {
        handled = true;
        if (!v)
            return;
        const bool wasShown = v->IsDecorationConnected(&cropBand) && cropBand.IsVisible();
        if (v->IsDecorationConnected(&cropBand))
            v->DisconnectDecoration(&cropBand);
        // The next band starts hidden: a later short click must not reuse
        // this one.
        cropBand.SetVisible(false);
        const Detail::RectT<double> b = wasShown ? cropBand.ScreenBounds() : Detail::RectT<double>();
        if (b.isEmpty() || sourceSize.width <= 0 || sourceSize.height <= 0)
            return;
        const Detail::RectT<double> r = v->Transform().Viewport2Image(b);
        IRect ir(int(std::floor(r.left)), int(std::floor(r.top)), int(std::ceil(r.right)), int(std::ceil(r.bottom)));
        if (ir.isEmpty())
            return;
        ir = ir & IRect(v->ImageSize());
        if (ir.isEmpty())
            return;
        const double W = sourceSize.width, H = sourceSize.height;
        transPivot = DPoint(W / 2, H / 2);
        translation = DPoint((ir.left + ir.right) / 2.0, (ir.top + ir.bottom) / 2.0);
        angle = 0;
        scale = DPoint(ir.width() / W, ir.height() / H);
        turnCropMode(false);
        return;
    }
    if (dragging) {
        handled = true;
        dragging = false;
        scrollTimer.stop();
    }
}

DPoint TransformTool::cursorPointer() const
{
    ViewSurface* v = ImageWindowMasterViewport();
    if (!v || !v->Widget())
        return DPoint();
    const QPoint p = v->Widget()->mapFromGlobal(QCursor::pos());
    return DPoint(p.x(), p.y());
}

void TransformTool::OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                               unsigned long)
{
    if (autoRepeat || (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt))
        return;
    ViewSurface* v = ImageWindowMasterViewport();
    if (!v || v->ImageSize().width <= 0 || v->ImageSize().height <= 0)
        return;
    handled = true;
    const DPoint raw = cursorPointer();
    const DPoint pointer(raw.x + grabOffset.x, raw.y + grabOffset.y);
    if (key == Qt::Key_Shift) {
        keepAspect = true;
        if (dragging) {
            applyMode(pointer, modifiers);
            updateOverlay(false);
        }
    } else if (key == Qt::Key_Alt) {
        if (dragging && isScaleMode(mode)) {
            const DPoint c = clampToFrame(frameDecoration.Transform(), sourceSize, raw);
            pressPoint = DPoint(c.x + grabOffset.x, c.y + grabOffset.y);
            checkTransPivot(modifiers);
        }
    } else if (!buttonDown && !cropMode) {
        turnCropMode(true);
    }
}

void TransformTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                                 unsigned long)
{
    if (autoRepeat || (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt))
        return;
    ViewSurface* v = ImageWindowMasterViewport();
    if (!v || v->ImageSize().width <= 0 || v->ImageSize().height <= 0)
        return;
    handled = true;
    const DPoint raw = cursorPointer();
    const DPoint pointer(raw.x + grabOffset.x, raw.y + grabOffset.y);
    if (key == Qt::Key_Shift) {
        if (keepAspect) {
            keepAspect = false;
            if (dragging) {
                applyMode(pointer, modifiers);
                updateOverlay(false);
            }
        }
    } else if (key == Qt::Key_Alt) {
        if (dragging && isScaleMode(mode)) {
            const DPoint c = clampToFrame(frameDecoration.Transform(), sourceSize, raw);
            pressPoint = DPoint(c.x + grabOffset.x, c.y + grabOffset.y);
            checkTransPivot(modifiers);
        }
    } else if (cropMode && !buttonDown) {
        turnCropMode(false);
    }
}

// ---- crop mode

void TransformTool::turnCropMode(bool on)
{
    if (on == cropMode)
        return;
    ViewSurface* v = ImageWindowMasterViewport();
    ViewSurface* nv = NavigatorViewport();
    cropMode = on;
    if (on) {
        emit modeChanged(true);
        shieldDecoration.SetClipperItem(nullptr);
        if (v)
            disconnectOverlay(v);
        if (nv && nv->IsDecorationConnected(&navigatorFrame))
            nv->DisconnectDecoration(&navigatorFrame);
        setCursor(cropCursor);
    } else {
        shieldDecoration.SetClipperItem(&shieldClipper);
        if (v)
            connectOverlay(v);
        if (nv && !nv->IsDecorationConnected(&navigatorFrame))
            nv->ConnectDecoration(&navigatorFrame);
        UpdateCursor(CursorShow);
        updateOverlay(false);
        emit modeChanged(false);
    }
}

// ---- cursor and life

void TransformTool::UpdateCursor(eCursorUpdateMode m)
{
    if (m == CursorRefresh && Window() && !IsToolCursorVisible())
        return;
    if (cropMode)
        return;
    ViewSurface* v = ImageWindowMasterViewport();
    if (m == CursorHide || !v || v->ImageSize().width <= 0 || v->ImageSize().height <= 0) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    mode = ModeNone;
    cursorSector = -1;
    const DPoint p = cursorPointer();
    checkMode(IPoint(int(p.x), int(p.y)));
}

void TransformTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    if (ViewSurface* v = ImageWindowMasterViewport()) {
        connectOverlay(v);
        if (v->ImageSize().width > 0 && v->ImageSize().height > 0) {
            updateShield(v);
            updateRect(v, &frameDecoration);
            updateHandles(v, &frameDecoration, handleDecorations);
        }
    }
    UpdateCursor(CursorRefresh);
}

void TransformTool::OnDisconnectImageWindow()
{
    scrollTimer.stop();
    if (ViewSurface* v = ImageWindowMasterViewport()) {
        disconnectOverlay(v);
        if (v->IsDecorationConnected(&cropBand))
            v->DisconnectDecoration(&cropBand);
    }
    setCursor(Qt::ArrowCursor);
    AbstractTool::OnDisconnectImageWindow();
}

void TransformTool::OnConnectNavigator(Navigator* navigator)
{
    AbstractTool::OnConnectNavigator(navigator);
    if (ViewSurface* nv = NavigatorViewport()) {
        if (!nv->IsDecorationConnected(&navigatorFrame))
            nv->ConnectDecoration(&navigatorFrame);
        if (nv->ImageSize().width > 0 && nv->ImageSize().height > 0)
            updateRect(nv, &navigatorFrame);
    }
}

void TransformTool::OnDisconnectNavigator()
{
    if (ViewSurface* nv = NavigatorViewport())
        if (nv->IsDecorationConnected(&navigatorFrame))
            nv->DisconnectDecoration(&navigatorFrame);
    AbstractTool::OnDisconnectNavigator();
}

} // namespace DataView
} // namespace Nuvel
