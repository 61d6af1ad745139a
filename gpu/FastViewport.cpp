#include "gpu/FastViewport.h"

#include "gpu/Decoration.h"
#include "gpu/Texture.h"
#include "gpu/TextureGrid.h"
#include "gpu/VirtualImage.h"
#include "datastorage/DataPyramid.h"

#include <QApplication>
#include <QTimerEvent>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace GPU {

using Detail::RectT;
using Detail::tRegion;

LineStipple DecodeLineStyle(DataView::LineStyle style)
{
    LineStipple s;
    s.pattern = uint16_t(style & 0xFFFFu);
    const int factor = int((style >> 16) & 0xFFu);
    s.factor = factor == 0 ? 1 : factor;
    if (s.pattern == 0xFFFF)
        s.kind = LineStipple::Solid;
    else if (s.pattern == 0)
        s.kind = LineStipple::None;
    else
        s.kind = LineStipple::Stippled;
    return s;
}

double AntsShift(uint64_t ticks)
{
    return -0.25 * double((ticks * 32) % 4000) / 1000.0;
}

namespace {

FastViewport* asViewport(FastViewport* v) { return v; }

} // namespace

void FastViewport::InstallHooks()
{
    ViewportHooks hooks = viewportHooks();
    hooks.primitives = [](FastViewport* v) -> OverlayPrimitives* { return asViewport(v); };
    hooks.imageZoom = [](const FastViewport* v) { return v ? v->View().ImageZoom() : 1.0; };
    hooks.image2Viewport = [](const FastViewport* v, const DPoint& p) { return v ? v->View().Image2Viewport(p) : p; };
    hooks.viewTransform = [](const FastViewport* v) -> const ViewTransform* { return v ? &v->View() : nullptr; };
    hooks.imageItemViewport = [](FastViewport* v) -> ImageItemViewport* { return v; };
    hooks.makeImageItemGrid = &MakeTextureGrid;
    hooks.makeImageTiles = &MakeGridImageTiles;
    setViewportHooks(hooks);
}

FastViewport::FastViewport(QWidget* parent) : GPUWidget(parent)
{
    InstallHooks();
    observer_.viewport = this;
    view_.SetObserver(&observer_);
    clock_.start();
}

FastViewport::~FastViewport()
{
    images_.clear();
    for (Decoration* d : decorations_) {
        disconnect(d, nullptr, this, nullptr);
        d->SetConnected(false);
    }
    decorations_.clear();
    view_.SetObserver(nullptr);
}

void FastViewport::SetBaseImage(const QImage& image)
{
    baseImage_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    baseDirty_ = true;
    if (baseImage_.isNull())
        view_.ClearBaseImage();
    else
        view_.SetBaseImage(ISize(baseImage_.width(), baseImage_.height()), true);
    emit BaseImageChanged(baseImage_.size());
    RepaintAll();
}

const DataStorage::DataPyramid* FastViewport::basePyramid() const
{
    for (const auto& item : images_)
        if (item->DrawEffect() == DataView::DrawEffectBase) {
            auto* p = static_cast<const DataStorage::DataPyramid*>(item->Object());
            if (p && !p->levels.empty())
                return p;
        }
    return nullptr;
}

VirtualImage* FastViewport::ConnectImage(DataStorage::DataPyramid* pyramid, DataView::DrawEffect effect, float opacity)
{
    if (!pyramid)
        return nullptr;
    for (const auto& item : images_)
        if (item->Object() == pyramid)
            return item.get();
    images_.push_back(std::make_unique<VirtualImage>(this, pyramid, DPoint(0, 0), effect, opacity));
    if (const DataStorage::DataPyramid* base = basePyramid())
        if (base == pyramid)
            view_.SetBaseImage(ISize(base->levels[0].width(), base->levels[0].height()), true);
    RepaintAll();
    return images_.back().get();
}

bool FastViewport::DisconnectImage(DataStorage::DataPyramid* pyramid)
{
    for (auto it = images_.begin(); it != images_.end(); ++it) {
        if ((*it)->Object() != pyramid)
            continue;
        const bool wasBase = basePyramid() == pyramid;
        if (context())
            makeCurrent();
        (*it)->CleanupGPU(this);
        images_.erase(it);
        if (wasBase) {
            if (const DataStorage::DataPyramid* base = basePyramid())
                view_.SetBaseImage(ISize(base->levels[0].width(), base->levels[0].height()), true);
            else if (!baseImage_.isNull())
                view_.SetBaseImage(ISize(baseImage_.width(), baseImage_.height()), true);
            else
                view_.ClearBaseImage();
        }
        RepaintAll();
        return true;
    }
    return false;
}

Detail::RectT<double> FastViewport::ImageViewRect(const DataStorage::DataPyramid*, bool clip) const
{
    const int W = int(std::lround(width() * devicePixelRatioF()));
    const int H = int(std::lround(height() * devicePixelRatioF()));
    const DPoint a = view_.Viewport2Image(DPoint(0, 0));
    const DPoint b = view_.Viewport2Image(DPoint(W, H));
    RectT<double> r(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    if (clip) {
        const ISize s = view_.BaseImageSize();
        r = RectT<double>(std::max(r.left, 0.0), std::max(r.top, 0.0), std::min(r.right, double(s.width)),
                          std::min(r.bottom, double(s.height)));
        if (r.right <= r.left || r.bottom <= r.top)
            return RectT<double>();
    }
    return r;
}

DPoint FastViewport::ImageScale() const
{
    const double z = view_.ImageZoom();
    return DPoint(z, z);
}

DPoint FastViewport::Image2Viewport(const DPoint& point, const DataStorage::DataPyramid*) const
{
    return view_.Image2Viewport(point);
}

// The main plane: straight-alpha texels blended over what is drawn (the
// chessboard), texture coordinates over the node's used extent.
bool FastViewport::Draw_MainPlane_Beg()
{
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    return true;
}

void FastViewport::drawTile(const FPoint* corners, const ISize& extent, cTexture2D* texture)
{
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 || !texture->TextureName())
        return;
    texture->Bind();
    const float u = float(extent.width) / float(texture->Width());
    const float v = float(extent.height) / float(texture->Height());
    // Strip order: top-left, top-right, bottom-left, bottom-right.
    const int order[4] = {0, 1, 3, 2};
    const float tc[4][2] = {{0, 0}, {u, 0}, {u, v}, {0, v}};
    glBegin(GL_TRIANGLE_STRIP);
    for (int k : order) {
        glTexCoord2f(tc[k][0], tc[k][1]);
        glVertex2f(corners[k].x, corners[k].y);
    }
    glEnd();
}

void FastViewport::endTilePass()
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_ALPHA_TEST);
    glColor4f(1, 1, 1, 1);
}

void FastViewport::Draw_MainPlane(const FPoint* corners, const FPoint&, const ISize& extent, cTexture2D* texture)
{
    drawTile(corners, extent, texture);
}

void FastViewport::Draw_MainPlane_End() { endTilePass(); }

bool FastViewport::Draw_Overlay_Beg(float opacity, eTexFormat format)
{
    opacity = std::min(opacity, 1.0f);
    if (!(opacity >= 0.00001f))
        return false;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat constant[4] = {1.f, 1.f, 1.f, opacity};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    if (opacity > 0.99999f) {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    } else if (HasTextureAlpha(format)) {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_CONSTANT);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::Draw_Overlay(const FPoint* corners, const FPoint&, const ISize& extent, cTexture2D* texture)
{
    drawTile(corners, extent, texture);
}

void FastViewport::Draw_Overlay_End() { endTilePass(); }

bool FastViewport::Draw_Direct_Beg()
{
    glEnable(GL_TEXTURE_2D);
    const GLfloat white[4] = {1.f, 1.f, 1.f, 1.f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, white);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::Draw_Direct(const FPoint* corners, const FPoint&, const ISize& extent, cTexture2D* texture)
{
    drawTile(corners, extent, texture);
}

void FastViewport::Draw_Direct_End() { endTilePass(); }

bool FastViewport::Draw_Direct3Map_Beg()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::Draw_Direct3Map(const FPoint* corners, const FPoint&, const ISize& extent, cTexture2D* texture)
{
    struct Layer {
        GLfloat colour[4];
        GLenum test;
        GLfloat ref;
    };
    const Layer layers[3] = {{{128 / 255.f, 128 / 255.f, 128 / 255.f, 1.f}, GL_ALWAYS, 0.f},
                             {{0.f, 0.f, 0.f, 1.f}, GL_EQUAL, 0.f},
                             {{1.f, 1.f, 1.f, 1.f}, GL_EQUAL, 1.f}};
    for (const Layer& layer : layers) {
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, layer.colour);
        glAlphaFunc(layer.test, layer.ref);
        drawTile(corners, extent, texture);
    }
}

void FastViewport::SetMaskColour(const QColor& colour)
{
    maskColour_ = colour;
    RepaintAll();
}

bool FastViewport::Draw_Mask_Beg(bool useValue)
{
    if (!(maskColour_.alphaF() >= 0.00001))
        return false;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat constant[4] = {GLfloat(maskColour_.redF()), GLfloat(maskColour_.greenF()),
                                 GLfloat(maskColour_.blueF()), GLfloat(maskColour_.alphaF())};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, useValue ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::Draw_Mask(const FPoint* corners, const FPoint&, const ISize& extent, cTexture2D* texture)
{
    drawTile(corners, extent, texture);
}

void FastViewport::Draw_Mask_End()
{
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    endTilePass();
}

void FastViewport::Draw_Direct3Map_End()
{
    glAlphaFunc(GL_GREATER, 0.0f);
    endTilePass();
}

void FastViewport::SetLinearFiltering(bool linear)
{
    if (linear_ == linear)
        return;
    linear_ = linear;
    baseDirty_ = true;
    RepaintAll();
}

bool FastViewport::ConnectDecoration(Decoration* decoration)
{
    if (!decoration || std::find(decorations_.begin(), decorations_.end(), decoration) != decorations_.end())
        return false;
    decorations_.push_back(decoration);
    connect(decoration, &Decoration::Repaint, this, &FastViewport::decorationRepaint);
    connect(decoration, &QObject::destroyed, this, &FastViewport::decorationDestroyed);
    decoration->SetConnected(true);
    emit DecorationConnected(decoration);
    update();
    return true;
}

bool FastViewport::DisconnectDecoration(Decoration* decoration)
{
    auto it = std::find(decorations_.begin(), decorations_.end(), decoration);
    if (it == decorations_.end())
        return false;
    decorations_.erase(it);
    disconnect(decoration, nullptr, this, nullptr);
    decoration->SetConnected(false);
    if (IsValidGPU() && MakeCurrentGPU()) {
        decoration->CleanupGPU(this);
        DoneCurrentGPU();
    }
    emit DecorationDisconnected(decoration);
    // Its last place on screen is no longer covered by anything it tracks.
    RepaintAll();
    return true;
}

void FastViewport::decorationDestroyed(QObject*)
{
    qFatal("A decoration was destroyed while connected to a viewport");
}

void FastViewport::decorationRepaint(bool full)
{
    if (full)
        fullRepaint_ = true;
    update();
}

void FastViewport::SetBackgroundColour(const QColor& colour)
{
    background_ = colour;
    RepaintAll();
}

void FastViewport::SetChessboard(const QColor& first, const QColor& second, int cell)
{
    chessFirst_ = first;
    chessSecond_ = second;
    chessCell_ = std::max(1, cell);
    chessDirty_ = true;
    RepaintAll();
}

void FastViewport::RepaintAll()
{
    fullRepaint_ = true;
    update();
}

void FastViewport::ViewObserver::ViewportMoved(const DPoint& pivot)
{
    emit viewport->ViewportPivotChanged(QPointF(pivot.x, pivot.y));
}

void FastViewport::ViewObserver::ImageZoomed(double zoom)
{
    emit viewport->ImageZoomChanged(zoom);
}

// ---- repaint scheduling --------------------------------------------------

void FastViewport::Repaint(int ms)
{
    if (!isVisible())
        return;
    if (IsValidGPU() && !QApplication::activeWindow() && ms < 32) {
        update();
        return;
    }
    ++animationRequests_;
    startTimer(ms);
}

void FastViewport::startTimer(int ms)
{
    if (timer_.isActive()) {
        if (2 * ms >= interval_)
            return;
        timer_.stop();
    } else {
        clock_.restart();
        carry_ = 0;
    }
    interval_ = ms;
    timer_.start(std::max(1, ms / 2), this);
}

void FastViewport::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId()) {
        GPUWidget::timerEvent(event);
        return;
    }
    const qint64 e = clock_.elapsed() + carry_;
    if (e < interval_)
        return;
    const qint64 steps = e / 32;
    // Advance the clock by whole ticks; the remainder carries over.
    clock_.restart();
    carry_ = e - steps * 32;
    ticks_ += uint64_t(steps);
    tickPending_ = true;
    if (IsValidGPU() && QApplication::activeWindow())
        update();
}

void FastViewport::testAndRunAnimations()
{
    tickPending_ = false;
    if (animationRequests_ == 0) {
        timer_.stop();
        return;
    }
    const int interval = interval_ < 32 ? 96 : interval_;
    if (timer_.isActive() && interval <= 64)
        return;
    timer_.stop();
    interval_ = 32;
    timer_.start(16, this);
}

// ---- context life --------------------------------------------------------

bool FastViewport::DoTestDrawCaps()
{
    return TestDrawCaps(*getGPUCaps());
}

void FastViewport::OnInitializeGPU(bool reinitialise)
{
    GPUWidget::OnInitializeGPU(reinitialise);
    baseTexture_ = 0;
    chessTexture_ = 0;
    baseDirty_ = true;
    fullRepaint_ = true;
}

void FastViewport::OnCleanupGPU(bool keep)
{
    for (const auto& item : images_)
        item->CleanupGPU(this);
    for (Decoration* d : decorations_)
        d->CleanupGPU(this);
    if (baseTexture_) {
        glDeleteTextures(1, &baseTexture_);
        baseTexture_ = 0;
    }
    if (chessTexture_) {
        glDeleteTextures(1, &chessTexture_);
        chessTexture_ = 0;
    }
    baseDirty_ = true;
    GPUWidget::OnCleanupGPU(keep);
}

void FastViewport::OnResizeGPU(int width, int height)
{
    view_.SetViewSize(ISize(width, height));
    view_.RefreshImageTransform();
    fullRepaint_ = true;
}

RectT<double> FastViewport::imageScreenRect() const
{
    const DPoint a = view_.Image2Viewport(DPoint(0, 0));
    const ISize s = view_.BaseImageSize();
    const DPoint b = view_.Image2Viewport(DPoint(s.width, s.height));
    return RectT<double>(a.x, a.y, b.x, b.y);
}

void FastViewport::uploadBaseImage()
{
    if (!baseDirty_)
        return;
    baseDirty_ = false;
    if (baseImage_.isNull()) {
        if (baseTexture_)
            glDeleteTextures(1, &baseTexture_);
        baseTexture_ = 0;
        return;
    }
    if (!baseTexture_)
        glGenTextures(1, &baseTexture_);
    const QImage rgba = baseImage_.convertToFormat(QImage::Format_RGBA8888);
    glBindTexture(GL_TEXTURE_2D, baseTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.bytesPerLine() / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.constBits());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The chessboard cell at viewport pixel (x, y) is the first colour when the
// cell indices counted from the image's top-left corner add up even.
void FastViewport::drawChessboard(const RectT<int>& imageRect, const RectT<double>& full)
{
    const double ax = std::floor(full.left + 0.5), ay = std::floor(full.top + 0.5);
    const int cell = chessCell_;
    // Chessboard: a 2 x 2 texture of the two colours repeated every two
    // cells, nearest sampling, fixed to the image's corner.
    if (!chessTexture_ || chessDirty_) {
        if (!chessTexture_)
            glGenTextures(1, &chessTexture_);
        const QColor cells[4] = {chessFirst_, chessSecond_, chessSecond_, chessFirst_};
        GLubyte texels[16];
        for (int i = 0; i < 4; ++i) {
            texels[4 * i] = GLubyte(cells[i].red());
            texels[4 * i + 1] = GLubyte(cells[i].green());
            texels[4 * i + 2] = GLubyte(cells[i].blue());
            texels[4 * i + 3] = 255;
        }
        glBindTexture(GL_TEXTURE_2D, chessTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        chessDirty_ = false;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, chessTexture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const double period = 2.0 * cell;
    const double qx[2] = {double(imageRect.left), double(imageRect.right)};
    const double qy[2] = {double(imageRect.top), double(imageRect.bottom)};
    glBegin(GL_TRIANGLE_STRIP);
    for (int k : {0, 1, 2, 3}) {
        const double x = qx[k & 1], y = qy[k >> 1];
        glTexCoord2d((x - ax) / period, (y - ay) / period);
        glVertex2d(x, y);
    }
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void FastViewport::drawBase(const RectT<int>& imageRect)
{
    const RectT<double> full = imageScreenRect();
    drawChessboard(imageRect, full);
    // A connected base pyramid is drawn by its draw item instead.
    if (basePyramid())
        return;
    uploadBaseImage();
    if (!baseTexture_)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, baseTexture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex2d(full.left, full.top);
    glTexCoord2f(1, 0);
    glVertex2d(full.right, full.top);
    glTexCoord2f(0, 1);
    glVertex2d(full.left, full.bottom);
    glTexCoord2f(1, 1);
    glVertex2d(full.right, full.bottom);
    glEnd();
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// ---- the frame -----------------------------------------------------------

void FastViewport::OnPaintGPU()
{
    animationRequests_ = 0;
    const int W = int(std::lround(width() * devicePixelRatioF()));
    const int H = int(std::lround(height() * devicePixelRatioF()));
    const RectT<int> V(0, 0, W, H);
    const RectT<double> fi = imageScreenRect();
    RectT<int> I(int(std::lround(fi.left)), int(std::lround(fi.top)), int(std::lround(fi.right)),
                 int(std::lround(fi.bottom)));
    if (!I.isEmpty())
        I = RectT<int>(std::max(I.left, 0), std::max(I.top, 0), std::min(I.right, W), std::min(I.bottom, H));
    std::vector<sDrawItem> overlays;
    if (W <= 0 || H <= 0) {
        fullRepaint_ = false;
        testAndRunAnimations();
        return;
    }
    // An animation tick redraws the whole view (the ants move everywhere).
    if (tickPending_)
        fullRepaint_ = true;
    const bool hasImage = !I.isEmpty() && (!baseImage_.isNull() || basePyramid());
    const bool framed = I.width() < W || I.height() < H;
    bool clearBackground = true, wholeView = true;
    if (hasImage && objectName() != QLatin1String("NavigatorViewport")) {
        if (!framed) {
            clearBackground = fullRepaint_;
        } else if (9 * int64_t(I.width()) * I.height() > int64_t(W) * H) {
            wholeView = fullRepaint_;
        }
    }
    tRegion<int> dirty;
    if (clearBackground && wholeView)
        dirty.Include(V);
    int itemAnts = 0;
    for (const auto& item : images_)
        item->AddDirtyBackgroundGPU(this, dirty, V, tickPending_, itemAnts);
    for (Decoration* d : decorations_)
        FillDrawItems(overlays, d, this, dirty, V, tickPending_, animationRequests_);
    if (dirty.isEmpty()) {
        lastFrame_ = FrameKind::Presented;
        lastDirty_.clear();
        fullRepaint_ = false;
        testAndRunAnimations();
        return;
    }
    fullRepaint_ = false;
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W, H, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (clearBackground) {
        glClearColor(background_.redF(), background_.greenF(), background_.blueF(), 1.0f);
        if (wholeView || !hasImage) {
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            glEnable(GL_SCISSOR_TEST);
            const RectT<int> parts[4] = {RectT<int>(0, 0, W, I.top), RectT<int>(0, I.bottom, W, H),
                                         RectT<int>(0, I.top, I.left, I.bottom),
                                         RectT<int>(I.right, I.top, W, I.bottom)};
            for (const RectT<int>& r : parts) {
                if (r.isEmpty())
                    continue;
                glScissor(r.left, H - r.bottom, r.width(), r.height());
                glClear(GL_COLOR_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
        }
    }
    ClipperItem* current = nullptr;
    const bool partial = !(clearBackground && wholeView);
    if (partial) {
        partialMask_.Init(dirty);
        GivePartialDrawMask(overlays, partialMask_);
        Draw_Clipper_Beg(true, 1.0f);
        partialMask_.PaintGPU(this, dirty);
        Draw_Clipper_End();
        current = &partialMask_;
    }
    if (hasImage) {
        if (framed) {
            const FPoint frame[5] = {FPoint(I.left - 1, I.top - 1), FPoint(I.right, I.top - 1),
                                     FPoint(I.right, I.bottom), FPoint(I.left - 1, I.bottom),
                                     FPoint(I.left - 1, I.top - 1)};
            Draw_LineOverlay(frame, 5, true, Qt::black, DataView::SolidLine, 1.0);
            glEnable(GL_SCISSOR_TEST);
            glScissor(I.left, H - I.bottom, I.width(), I.height());
        }
        drawBase(I);
    }
    for (const auto& item : images_)
        if (item->CanPaintGPU(dirty))
            item->PaintGPU(this, dirty);
    if (hasImage) {
        if (framed)
            glDisable(GL_SCISSOR_TEST);
    }
    PaintDrawItems(this, this, overlays, dirty, current);
    Clipper_Stop();
    lastFrame_ = partial ? FrameKind::Partial : FrameKind::Full;
    lastDirty_ = dirty;
    ++framesDrawn_;
    testAndRunAnimations();
    emit FramePainted();
}

// ---- clip masks ----------------------------------------------------------
//
// Drawing happens at depth 0.5 (z 0). A keep-inside mask clears the depth
// buffer to 1 and writes 0.5 where it is drawn; drawing then passes where
// the depth equals 0.5. A cut-out mask clears to 0 and writes 1 (z -1);
// drawing then passes where the depth is below 0.5.

void FastViewport::Draw_Clipper_Beg(bool reset, float depth)
{
    if (DisplayModeGPU().depthBits <= 0)
        return;
    clipKeepInside_ = depth != 0.0f;
    glDepthMask(GL_TRUE);
    if (reset) {
        glClearDepth(depth);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (DisplayModeGPU().stencilBits > 0)
            bits |= GL_STENCIL_BUFFER_BIT;
        glClear(bits);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    clipBuilding_ = true;
    clipDepth_ = clipKeepInside_ ? 0.0f : -1.0f;
}

void FastViewport::Draw_Clipper_End()
{
    if (!clipBuilding_)
        return;
    clipBuilding_ = false;
    clipDepth_ = 0.0f;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDepthFunc(clipKeepInside_ ? GL_EQUAL : GL_GREATER);
}

void FastViewport::Clipper_Stop()
{
    clipBuilding_ = false;
    clipDepth_ = 0.0f;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
}

void FastViewport::Draw_Clipper(const tRegion<int>& region)
{
    glBegin(GL_QUADS);
    for (const RectT<int>& r : region) {
        glVertex3f(float(r.left), float(r.top), clipDepth_);
        glVertex3f(float(r.right), float(r.top), clipDepth_);
        glVertex3f(float(r.right), float(r.bottom), clipDepth_);
        glVertex3f(float(r.left), float(r.bottom), clipDepth_);
    }
    glEnd();
}

// ---- primitives ----------------------------------------------------------

namespace {

constexpr float kPixelOffset = 0.375f;

// Alpha of a colour clamped to 0..1.
double clampedAlpha(const QColor& colour)
{
    return std::min(1.0, std::max(0.0, colour.alphaF()));
}

// The 16-bit pattern rotated left by n bits.
uint16_t rotatePattern(uint16_t pattern, int n)
{
    n &= 15;
    return uint16_t((pattern << n) | (pattern >> ((16 - n) & 15)));
}

} // namespace

void FastViewport::setColour(const QColor& colour, bool forceBlend)
{
    const double alpha = clampedAlpha(colour);
    glColor4d(colour.redF(), colour.greenF(), colour.blueF(), alpha);
    blendOn_ = alpha < 1.0 || forceBlend;
    if (blendOn_) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    }
}

void FastViewport::endColour()
{
    if (blendOn_) {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_ALPHA_TEST);
        blendOn_ = false;
    }
}

void FastViewport::drawLines(const FPoint* points, int count, bool connected)
{
    glBegin(connected ? GL_LINE_STRIP : GL_LINES);
    for (int i = 0; i < count; ++i)
        glVertex2f(points[i].x + kPixelOffset, points[i].y + kPixelOffset);
    glEnd();
}

void FastViewport::Draw_LineOverlay(const FPoint* points, int count, bool connected, const QColor& colour,
                                    DataView::LineStyle style, double width)
{
    const LineStipple stipple = DecodeLineStyle(style);
    if (!points || count < 2 || stipple.kind == LineStipple::None || clampedAlpha(colour) < 0.00001)
        return;
    setColour(colour, false);
    if (stipple.kind == LineStipple::Stippled) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(stipple.factor, stipple.pattern);
    }
    glLineWidth(float(width));
    drawLines(points, count, connected);
    glLineWidth(1.0f);
    glDisable(GL_LINE_STIPPLE);
    endColour();
}

// Inverts what lies under the geometry: white drawn with (1 - destination).
static void beginInvert()
{
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
}

static void endInvert()
{
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}

void FastViewport::Draw_LineContrast(const FPoint* points, int count, bool connected, DataView::LineStyle style,
                                     double width)
{
    const LineStipple stipple = DecodeLineStyle(style);
    if (!points || count < 2 || stipple.kind == LineStipple::None)
        return;
    if (stipple.kind == LineStipple::Stippled) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(stipple.factor, stipple.pattern);
    }
    glLineWidth(float(width));
    beginInvert();
    drawLines(points, count, connected);
    endInvert();
    glLineWidth(1.0f);
    glDisable(GL_LINE_STIPPLE);
}

// Ants: the dark stripes solid, then the light stripes as a 4-on 4-off
// stipple moved along the line by the animation shift (one pattern width of
// 8 pixels every 4 seconds). A colour other than pure white or black takes
// the place of the light stripes.
void FastViewport::Draw_LineAnts(const FPoint* points, int count, bool connected, const QColor& colour)
{
    if (!points || count < 2)
        return;
    const QColor rgb = colour.toRgb();
    const bool plain = (rgb.red() == 255 && rgb.green() == 255 && rgb.blue() == 255) ||
                       (rgb.red() == 0 && rgb.green() == 0 && rgb.blue() == 0);
    const QColor light = plain ? QColor(255, 255, 255) : QColor(rgb.red(), rgb.green(), rgb.blue());
    glColor3ub(0, 0, 0);
    drawLines(points, count, connected);
    const int shift = int(std::lround(-AntsShift(ticks_) * 8.0)) & 7;
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, rotatePattern(0x0F0F, shift));
    glColor3ub(GLubyte(light.red()), GLubyte(light.green()), GLubyte(light.blue()));
    drawLines(points, count, connected);
    glDisable(GL_LINE_STIPPLE);
}

void FastViewport::Draw_DotsOverlay(const FPoint* points, int count, const QColor& colour, double size)
{
    if (!points || count < 1 || clampedAlpha(colour) < 0.00001)
        return;
    setColour(colour, false);
    glPointSize(float(size));
    glBegin(GL_POINTS);
    for (int i = 0; i < count; ++i)
        glVertex2f(points[i].x + kPixelOffset, points[i].y + kPixelOffset);
    glEnd();
    glPointSize(1.0f);
    endColour();
}

void FastViewport::Draw_DotsContrast(const FPoint* points, int count, double size)
{
    if (!points || count < 1)
        return;
    glPointSize(float(size));
    beginInvert();
    glBegin(GL_POINTS);
    for (int i = 0; i < count; ++i)
        glVertex2f(points[i].x + kPixelOffset, points[i].y + kPixelOffset);
    glEnd();
    endInvert();
    glPointSize(1.0f);
}

void FastViewport::Draw_RectOverlay(const FPoint* corners, const QColor& colour)
{
    if (!corners || clampedAlpha(colour) < 0.00001)
        return;
    setColour(colour, false);
    const float z = clipBuilding_ ? clipDepth_ : 0.0f;
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(corners[0].x, corners[0].y, z);
    glVertex3f(corners[1].x, corners[1].y, z);
    glVertex3f(corners[3].x, corners[3].y, z);
    glVertex3f(corners[2].x, corners[2].y, z);
    glEnd();
    endColour();
}

void FastViewport::Draw_PieOverlay(const FPoint& centre, const FPoint* arc, int count, const QColor& colour)
{
    if (!arc || count < 2 || clampedAlpha(colour) < 0.00001)
        return;
    setColour(colour, true);
    const float z = clipBuilding_ ? clipDepth_ : 0.0f;
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(centre.x, centre.y, z);
    for (int i = 0; i < count; ++i)
        glVertex3f(arc[i].x, arc[i].y, z);
    glEnd();
    endColour();
}

} // namespace GPU
} // namespace Nuvel
