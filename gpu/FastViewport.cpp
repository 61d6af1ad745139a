/*
 * Shows image pyramids, selection outlines and decorations in one zoomable view, painted with
 * fixed-function OpenGL. Two sorted lists hold what is shown: sources_ owns its draw items and is
 * ordered by effect class, while decorations_ holds plain pointers ordered by priority. Setters
 * change an item, mark it or the frame dirty and ask for a repaint, at once or through a timer.
 * OnPaintGPU then gathers the dirty areas, limits drawing to them with a depth mask where it can,
 * and lets the items paint. The items call back into the tile passes and line primitives defined
 * here; each pass sets texture state in its Beg and must be closed by its End, because the state
 * is shared by whatever draws next.
 */
#include "gpu/FastViewport.h"

#include "gpu/Decoration.h"
#include "gpu/GLCaps.h"
#include "gpu/SelectionOutline.h"
#include "gpu/Texture.h"
#include "gpu/TextureGrid.h"
#include "gpu/VirtualImage.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/DataPyramid.h"

#include <QApplication>
#include <QScreen>
#include <QEvent>
#include <QTimerEvent>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace GPU {

using Detail::RectT;
using Detail::tRegion;

// Splits a style word into pattern, repeat factor and kind. 0x1FFFF gives pattern 0xFFFF and
// factor 1, so Solid; 0x20F0F gives pattern 0x0F0F and factor 2, so Stippled with each bit
// covering two pixels. Solid and None depend on the pattern alone, whatever the factor. The line
// primitives use the kind to leave stippling off or to draw nothing.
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

// The texture shift of the marching ants in pattern widths, from the count of 32 ms ticks. It runs
// from 0 down towards -1 in 4 seconds: 25 ticks are 800 ms and give -0.2, which is 12.8 pixels of
// a 64-pixel pattern. After 125 ticks it is 0 again; since the pattern repeats, that jump by one
// whole width does not show.
double AntsShift(uint64_t ticks)
{
    return -0.25 * double((ticks * 32) % 4000) / 1000.0;
}

namespace {

FastViewport* asViewport(FastViewport* v) { return v; }

// The ordering class of a draw effect: the effect, except that direct,
// three-value map, mask and inverted mask share one class.
int orderingClass(DataView::DrawEffect effect)
{
    const int e = int(effect);
    // Effects 3 to 6 all give 3, so SetDrawEffect can switch between them without moving the item
    // in the list. Every other effect keeps its own number and with it its own stretch of the
    // list: 7 sorts after the whole shared class.
    return (e >= DataView::DrawEffectDirect && e <= DataView::DrawEffectInvMask) ? int(DataView::DrawEffectDirect) : e;
}

// The pyramid of a source item; null for a decoration placed among them.
const DataStorage::DataPyramid* pyramidOf(const DrawItemWO& item)
{
    // The cast gives null for an object of another type, which is how the loops over sources_ pass
    // over decorations standing among the images.
    return qobject_cast<const DataStorage::DataPyramid*>(item.Object());
}

// The place of a new item of class (or priority) k in a list sorted by it:
// next to a reference of the same class, else at the end of the class
// nearest the reference; without one, at the start (mode 0) or the end
// (mode 1) of the class.
template <class List, class ValueOf>
typename List::iterator placeFor(List& list, int k, int mode, typename List::iterator ref, ValueOf valueOf)
{
    // A usable reference overrides the mode unless the classes match. In the same class, mode 0
    // inserts before the reference and mode 1 behind it.
    if (ref != list.end()) {
        const int r = valueOf(*ref);
        if (r == k)
            return mode == 0 ? ref : ref + 1;
        // The list is sorted, so a lower class lies before the reference and its end is the
        // nearest place, while a higher class lies behind it and its start is the nearest.
        mode = k < r ? 1 : 0;
    }
    // The first element reaching the bound marks the place. With classes 0, 3, 3, 7 and k = 3,
    // mode 0 looks for 3 and stops at index 1, before the class; mode 1 looks for 4 and stops at
    // index 3, behind it. If no element reaches the bound, the new one goes to the end of the
    // list.
    const int bound = mode == 0 ? k : k + 1;
    return std::find_if(list.begin(), list.end(), [&](const typename List::value_type& e) { return valueOf(e) >= bound; });
}

// Pattern textures are 64 pixels wide; scheme codes 1, 2 and 4 map to the
// slots 0, 1 and 2.
constexpr float kPatternSize = 64.f;
// Codes other than the transparent and the protect one land in slot 2, so a new scheme code would
// share the ants' texture unless it gets a slot here.
int patternSlot(int code) { return code == ViewportSchemes::CodeTransparent ? 0 : code == ViewportSchemes::CodeProtect ? 1 : 2; }

typedef void (*MultiTexCoord2f)(GLenum, GLfloat, GLfloat);

void multiTexCoord(unsigned unit, float s, float t)
{
    // Without the entry point nothing is sent, and the unit keeps whatever coordinate it had.
    if (OGL::glMultiTexCoord2fARB)
        reinterpret_cast<MultiTexCoord2f>(OGL::glMultiTexCoord2fARB)(GLenum(GL_TEXTURE0 + unit), s, t);
}

} // namespace

void FastViewport::InstallHooks()
{
    // The present hooks are read first and only the fields below replaced, so hooks installed
    // elsewhere survive. The lambdas capture nothing and take the viewport as an argument;
    // installing them again with each new viewport therefore changes nothing.
    ViewportHooks hooks = viewportHooks();
    // Returning the typed pointer lets the compiler convert it to the interface's own base class,
    // which may sit at another address inside the object. The hooks that compute something also
    // accept a null viewport: the zoom is then 1 and a point comes back unchanged.
    hooks.primitives = [](FastViewport* v) -> OverlayPrimitives* { return asViewport(v); };
    hooks.imageZoom = [](const FastViewport* v) { return v ? v->View().ImageZoom() : 1.0; };
    hooks.image2Viewport = [](const FastViewport* v, const DPoint& p) { return v ? v->View().Image2Viewport(p) : p; };
    hooks.viewTransform = [](const FastViewport* v) -> const ViewTransform* { return v ? &v->View() : nullptr; };
    hooks.imageItemViewport = [](FastViewport* v) -> ImageItemViewport* { return v; };
    hooks.tilePasses = [](FastViewport* v) -> TilePasses* { return v; };
    hooks.makeImageItemGrid = &MakeTextureGrid;
    hooks.makeImageTiles = &MakeGridImageTiles;
    setViewportHooks(hooks);
}

FastViewport::FastViewport(QWidget* parent) : GPUWidget(parent)
{
    // The signals name their argument types briefly ("ViewportMoved(DPoint)");
    // queued connections and spies look the types up by those names.
    static const bool registered = [] {
        qRegisterMetaType<DPoint>("DPoint");
        qRegisterMetaType<ISize>("ISize");
        return true;
    }();
    (void)registered;
    // Windowed, double-buffered and synchronised (the base's defaults), with
    // a depth buffer for the clip masks.
    sDisplayMode mode = DisplayModeGPU();
    mode.depthBits = 24;
    SetDisplayModeGPU(mode);
    InstallHooks();
    // The observer forwards through this pointer, so it is set before the view gets to know the
    // observer.
    observer_.viewport = this;
    view_.SetObserver(&observer_);
    clock_.start();
    schemes_ = std::make_unique<ViewportSchemes>(this);
    if (DataStorage::cManagerCMM_Profile* profiles = DataStorage::ManagerCMM_Profile()) {
        screenProfile_ = profiles->Get(this);
        connect(profiles, &DataStorage::cManagerCMM_Profile::ProfileChanged, this,
            [this](CMM::cProfile::ptr_t newProfile, CMM::cProfile::ptr_t oldProfile) {
                MonitorProfileChanged(newProfile, oldProfile);
            });
    }
    connect(schemes_.get(), &ViewportSchemes::EffectSchemeChanged, this, [this](int code) {
        emit EffectSchemeChanged(code);
    });
}

FastViewport::~FastViewport()
{
    // The order of the teardown matters: no more ticks first, then the OpenGL objects while the
    // items still exist and the context can be made current, then the lists. Decorations live on
    // after the viewport, so they are disconnected and told that they are no longer connected.
    timer_.stop();
    // The textures belong to this widget's context.
    if (IsValidGPU() && MakeCurrentGPU()) {
        for (const auto& item : sources_)
            item->CleanupGPU(this);
        for (Decoration* d : decorations_)
            d->CleanupGPU(this);
        releasePatterns();
        releaseBaseTiles();
        DoneCurrentGPU();
    }
    sources_.clear();
    for (Decoration* d : decorations_) {
        disconnect(d, nullptr, this, nullptr);
        d->SetConnected(false);
    }
    decorations_.clear();
    view_.SetObserver(nullptr);
}

// The size in device pixels, rounded as OnPaintGPU does for its own width and height: 801 logical
// pixels at a ratio of 1.25 are 1001.25 and give 1001.
QSize FastViewport::DrawableSize() const
{
    return QSize(int(std::lround(width() * devicePixelRatioF())), int(std::lround(height() * devicePixelRatioF())));
}

// The flag on the decoration does not say which viewport it belongs to. It must therefore also be
// in this viewport's own list, or stand behind a proxy among the sources.
bool FastViewport::IsConnected(const Decoration* decoration) const
{
    return decoration && (decoration->Flags() & Decoration::FlagConnected)
        && (std::find(decorations_.begin(), decorations_.end(), decoration) != decorations_.end()
            || proxyOf(decoration));
}

void FastViewport::SetBaseImage(const QImage& image)
{
    baseImage_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    // Only the image is stored here. The textures are made by uploadBaseImage in the next paint,
    // when the context is current.
    baseDirty_ = true;
    // A connected base pyramid stays the base image: the view keeps its size.
    if (!basePyramid()) {
        if (baseImage_.isNull())
            view_.ClearBaseImage();
        else
            view_.SetBaseImage(ISize(baseImage_.width(), baseImage_.height()), true);
        // This is the signal without parameters that shares the method's name, not a recursive
        // call. It is not sent while a pyramid is the base, because the size of the view did not
        // change then.
        emit SetBaseImage();
    }
    RepaintAll();
}

const DataStorage::DataPyramid* FastViewport::basePyramid() const
{
    // The first visible main-effect source that has levels counts. An empty pyramid is passed
    // over, so a QImage base can still show; VisibleBaseImage, in contrast, accepts a pyramid
    // without levels.
    for (const auto& item : sources_)
        if (item->DrawEffect() == DataView::DrawEffectBase && item->IsVisible()) {
            const DataStorage::DataPyramid* p = pyramidOf(*item);
            if (p && !p->levels.empty())
                return p;
        }
    return nullptr;
}

DrawItemWO* FastViewport::sourceItem(const DataStorage::DataPyramid* pyramid) const
{
    // This test is needed for more than speed: pyramidOf is null for decorations among the
    // sources, so a search for null would find one of those.
    if (!pyramid)
        return nullptr;
    for (const auto& item : sources_)
        if (pyramidOf(*item) == pyramid)
            return item.get();
    return nullptr;
}

VirtualImage* FastViewport::Image(const DataStorage::DataPyramid* pyramid) const
{
    // Null both for an unknown pyramid and for one shown as a selection outline, which is another
    // kind of draw item. Selection() is the counterpart for outlines.
    return dynamic_cast<VirtualImage*>(sourceItem(pyramid));
}

SelectionDI* FastViewport::Selection(const DataStorage::DataPyramid* pyramid) const
{
    return dynamic_cast<SelectionDI*>(sourceItem(pyramid));
}

std::vector<const DataStorage::DataPyramid*> FastViewport::Sources() const
{
    std::vector<const DataStorage::DataPyramid*> out;
    for (const auto& item : sources_)
        if (const DataStorage::DataPyramid* p = pyramidOf(*item))
            out.push_back(p);
    return out;
}

ISize FastViewport::BaseImageSize() const
{
    // A missing base gives an invalid QSize of -1 by -1; it is turned into 0 by 0 for the callers.
    const QSize s = baseSize();
    return s.isEmpty() ? ISize(0, 0) : ISize(s.width(), s.height());
}

DrawItemWO* FastViewport::VisibleBaseImage() const
{
    for (const auto& item : sources_)
        if (item->DrawEffect() == DataView::DrawEffectBase && item->IsVisible() && pyramidOf(*item))
            return item.get();
    return nullptr;
}

QSize FastViewport::baseSize() const
{
    // A connected pyramid takes precedence over the QImage, and its level 0 sets the size.
    if (const DataStorage::DataPyramid* base = basePyramid())
        return QSize(base->levels[0].width(), base->levels[0].height());
    return baseImage_.isNull() ? QSize() : baseImage_.size();
}

// Brings the view's idea of the image size in line with the current base. Without a base the view
// is cleared. In a hidden widget only the size is stored, and the transform and the signal wait
// for the Show event; in a visible one all of it happens now.
void FastViewport::refreshBaseSize()
{
    const QSize size = baseSize();
    if (size.isEmpty()) {
        view_.ClearBaseImage();
        emit SetBaseImage();
        return;
    }
    if (!isVisible()) {
        // baseState_ is 0 before a first base was laid out, -1 when one arrived while the widget
        // was hidden, and 1 once it was laid out in view. Only 0 turns into -1, so the first
        // layout is postponed once and a later hide does not ask for it again.
        if (baseState_ == 0)
            baseState_ = -1;
        view_.SetBaseImage(ISize(size.width(), size.height()), view_.BaseImageShown());
        return;
    }
    baseState_ = 1;
    view_.SetBaseImage(ISize(size.width(), size.height()), true);
    view_.RefreshImageTransform();
    emit SetBaseImage();
}

bool FastViewport::event(QEvent* e)
{
    // The base class handles the event first; what follows builds on the widget's new state.
    const bool done = GPUWidget::event(e);
    if (e->type() == QEvent::Hide) {
        timer_.stop();
    } else if (e->type() == QEvent::Show) {
        // Repaint requests are dropped while the widget is hidden, so the first frame after
        // showing is drawn whole.
        fullRepaint_ = true;
        // Makes up for the layout that refreshBaseSize postponed. The state becomes 1 even if the
        // base has gone in the meantime, so this happens only once.
        if (baseState_ == -1) {
            const QSize size = baseSize();
            baseState_ = 1;
            if (!size.isEmpty()) {
                view_.SetBaseImage(ISize(size.width(), size.height()), true);
                view_.RefreshImageTransform();
                emit SetBaseImage();
            }
        }
        Repaint(1);
    }
    return done;
}

VirtualImage* FastViewport::ConnectImage(DataStorage::DataPyramid* pyramid, DataView::DrawEffect effect, float opacity,
    const DPoint& baseOffset, eInsertMode mode, const DataStorage::DataPyramid* ref)
{
    if (!pyramid)
        return nullptr;
    // A pyramid can be connected once. A second call returns the existing item and ignores the
    // effect, opacity, offset and place given, or returns null if the pyramid is shown as a
    // selection outline.
    if (DrawItemWO* existing = sourceItem(pyramid))
        return dynamic_cast<VirtualImage*>(existing);
    // Looked up before the new item is in the list; afterwards the item itself could be found as
    // the base.
    const DataStorage::DataPyramid* baseBefore = basePyramid();
    std::unique_ptr<DrawItemWO> item;
    if (effect == DataView::DrawEffectAnts)
        item = std::make_unique<SelectionDI>(this, pyramid, baseOffset);
    else
        item = std::make_unique<VirtualImage>(this, pyramid, baseOffset, effect, opacity);
    // Only one base image is visible: a second one starts hidden.
    if (effect == DataView::DrawEffectBase && baseBefore)
        item->SetVisible(false);
    // At the end of its ordering class.
    DrawItemWO* raw = item.get();
    insertSource(std::move(item), mode, ref);
    // From here the pyramid's signals reach the new item. The handlers find it through sourceItem,
    // so it has to be in the list already.
    followSource(pyramid);
    if (effect == DataView::DrawEffectBase && !baseBefore)
        refreshBaseSize();
    RepaintAll();
    // For the ants effect the result is null although the pyramid is now connected, because a
    // selection outline is not a VirtualImage.
    return dynamic_cast<VirtualImage*>(raw);
}

bool FastViewport::DisconnectImage(DataStorage::DataPyramid* pyramid)
{
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
        // A null pyramid must match nothing; without the first test it would match a decoration's
        // proxy, whose pyramid is null too.
        if (!pyramid || pyramidOf(**it) != pyramid)
            continue;
        // Read before the item is erased, since basePyramid searches the list.
        const bool wasBase = basePyramid() == pyramid;
        disconnect(pyramid, nullptr, this, nullptr);
        // The item's textures can only be deleted while it still exists and the context is
        // current, so this comes before the erase.
        if ((*it)->IsResourcesGPU() && IsValidGPU() && MakeCurrentGPU()) {
            (*it)->CleanupGPU(this);
            DoneCurrentGPU();
        }
        // The iterator is invalid from here on, which is why this branch always ends in a return.
        sources_.erase(it);
        if (wasBase) {
            // The next main-effect source becomes the visible base image.
            for (const auto& item : sources_)
                if (item->DrawEffect() == DataView::DrawEffectBase) {
                    item->SetVisible(true);
                    break;
                }
            refreshBaseSize();
        }
        RepaintAll();
        return true;
    }
    return false;
}

void FastViewport::insertSource(std::unique_ptr<DrawItemWO> item, eInsertMode mode, const QObject* ref)
{
    // A null reference finds nothing and gives the end of the list, which placeFor reads as no
    // reference. The item's class is read before the item is moved into the list.
    auto refIt = std::find_if(sources_.begin(), sources_.end(),
        [ref](const std::unique_ptr<DrawItemWO>& s) { return ref && s->Object() == ref; });
    auto at = placeFor(sources_, orderingClass(item->DrawEffect()), int(mode), refIt,
        [](const std::unique_ptr<DrawItemWO>& s) { return orderingClass(s->DrawEffect()); });
    sources_.insert(at, std::move(item));
}

DrawItemWO* FastViewport::proxyOf(const Decoration* decoration) const
{
    // Decorations placed among the images are not in decorations_. They sit in sources_ behind a
    // proxy, so a check whether a decoration is connected has to look in both lists.
    for (const auto& item : sources_)
        if (auto* proxy = dynamic_cast<DecorationProxyDI*>(item.get()))
            if (proxy->decoration() == decoration)
                return item.get();
    return nullptr;
}

void FastViewport::followSource(DataStorage::DataPyramid* pyramid)
{
    using DataStorage::DataPyramid;
    // The lambdas carry the pyramid along because the signals deliver only a stamp. With this
    // viewport as their context object, one disconnect call for pyramid and viewport removes them
    // all.
    connect(pyramid, &DataPyramid::Updated, this, [this, pyramid](int stamp) { sourceUpdated(pyramid, stamp); });
    connect(pyramid, &DataPyramid::Recreated, this, [this, pyramid](int stamp) { sourceRecreated(pyramid, stamp); });
    connect(pyramid, &DataPyramid::PaletteChanged, this,
        [this, pyramid](int stamp) { sourceFullRepaint(pyramid, stamp); });
    connect(pyramid, &DataPyramid::ProfileChanged, this,
        [this, pyramid](int stamp) { sourceFullRepaint(pyramid, stamp); });
    connect(pyramid, &QObject::destroyed, this, &FastViewport::sourceDestroyed);
}

void FastViewport::sourceUpdated(const DataStorage::DataPyramid* pyramid, int stamp)
{
    DrawItemWO* item = sourceItem(pyramid);
    if (!item)
        return;
    // Marked inside the signal because the pyramid's change region is read there, and marked for
    // hidden items too, so that they are up to date when shown. Only a visible item asks for a
    // repaint; the navigator waits 500 ms, so a run of changes is gathered into few frames.
    item->MarkPartialDirty(stamp);
    if (item->IsVisible())
        Repaint(objectName() == QLatin1String("NavigatorViewport") ? 500 : 1);
}

void FastViewport::sourceRecreated(const DataStorage::DataPyramid* pyramid, int stamp)
{
    DrawItemWO* item = sourceItem(pyramid);
    if (!item)
        return;
    item->MarkFullDirty(stamp);
    if (!item->IsVisible())
        return;
    // A recreated pyramid may have another size, so the old frame is no use as a background, and a
    // base image has the view's size and transform computed again before the repaint.
    fullRepaint_ = true;
    if (item->DrawEffect() == DataView::DrawEffectBase)
        refreshBaseSize();
    Repaint(1);
}

// For changes of palette or profile: every pixel changes its colour but the size stays, so unlike
// sourceRecreated this leaves the view's transform alone.
void FastViewport::sourceFullRepaint(const DataStorage::DataPyramid* pyramid, int stamp)
{
    DrawItemWO* item = sourceItem(pyramid);
    if (!item)
        return;
    item->MarkFullDirty(stamp);
    if (item->IsVisible()) {
        fullRepaint_ = true;
        Repaint(1);
    }
}

void FastViewport::sourceDestroyed(QObject* object)
{
    // Compared by object address and not through pyramidOf: destroyed is sent from the QObject
    // destructor, when the object can no longer be cast to a pyramid. A match ends the program,
    // because the draw item would go on using a dead pointer.
    for (const auto& item : sources_)
        if (item->Object() == object)
            qFatal("Data source destroyed before disconnect from viewport\n");
}

// Showing or hiding a base image also switches one other base image the opposite way. With repaint
// false no frame is requested, but fullRepaint_ stays set, so the next frame for whatever reason
// is whole, and the view's size is still refreshed.
void FastViewport::SetVisible(const DataStorage::DataPyramid* pyramid, bool visible, bool repaint)
{
    DrawItemWO* item = sourceItem(pyramid);
    if (!item)
        return;
    bool baseChanged = false;
    if (item->IsVisible() != visible) {
        if (item->DrawEffect() == DataView::DrawEffectBase) {
            baseChanged = true;
            // One visible base image: showing this hides the other; hiding
            // it shows the next one.
            for (const auto& other : sources_)
                if (other.get() != item && other->DrawEffect() == DataView::DrawEffectBase
                    && other->IsVisible() == visible) {
                    // The loop looks for a base image whose state equals the requested one. With A
                    // shown and B hidden, showing B finds A and hides it; hiding A finds B and
                    // shows it. Only the first match is switched.
                    other->SetVisible(!visible);
                    break;
                }
        }
        item->SetVisible(visible);
        fullRepaint_ = true;
    }
    if (repaint) {
        if (baseChanged)
            refreshBaseSize();
        Repaint(1);
    } else if (baseChanged) {
        refreshBaseSize();
    }
}

bool FastViewport::IsVisible(const DataStorage::DataPyramid* pyramid) const
{
    const DrawItemWO* item = sourceItem(pyramid);
    return item && item->IsVisible();
}

void FastViewport::SetOpacity(const DataStorage::DataPyramid* pyramid, float opacity, bool repaint)
{
    DrawItemWO* item = sourceItem(pyramid);
    if (!item || item->Opacity() == opacity)
        return;
    const DataView::DrawEffect e = item->DrawEffect();
    // Just these three effects take an opacity, so for the others the call changes nothing. The
    // value is stored as given; the passes cap it at 1 and skip drawing below 0.00001.
    if (e != DataView::DrawEffectProtected && e != DataView::DrawEffectOverlay && e != DataView::DrawEffectOverlayTop)
        return;
    item->SetOpacity(opacity);
    if (item->IsVisible()) {
        fullRepaint_ = true;
        if (repaint)
            Repaint(1);
    }
}

float FastViewport::Opacity(const DataStorage::DataPyramid* pyramid) const
{
    const DrawItemWO* item = sourceItem(pyramid);
    return item ? item->Opacity() : 1.0f;
}

DataView::DrawEffect FastViewport::DrawEffect(const DataStorage::DataPyramid* pyramid) const
{
    // An unknown pyramid also reports the base effect, so the result does not tell whether it is
    // connected.
    const DrawItemWO* item = sourceItem(pyramid);
    return item ? item->DrawEffect() : DataView::DrawEffectBase;
}

void FastViewport::SetDrawEffect(const DataStorage::DataPyramid* pyramid, DataView::DrawEffect effect, bool repaint)
{
    DrawItemWO* item = sourceItem(pyramid);
    if (!item || item->DrawEffect() == effect)
        return;
    const DataView::DrawEffect old = item->DrawEffect();
    const bool visible = item->IsVisible();
    // Within one class the order stays right, so the item can change in place and keep its place
    // among its neighbours.
    if (orderingClass(old) == orderingClass(effect)) {
        item->SetDrawEffect(effect);
    } else {
        auto it = std::find_if(sources_.begin(), sources_.end(),
            [item](const std::unique_ptr<DrawItemWO>& s) { return s.get() == item; });
        // The moved-from slot holds null, so it is erased at once; the loops and basePyramid below
        // go through the list and look into every item.
        std::unique_ptr<DrawItemWO> owned = std::move(*it);
        sources_.erase(it);
        // Only a visible base leaves a gap. A hidden one can change its effect without another
        // source taking over.
        const bool wasBase = old == DataView::DrawEffectBase && visible;
        if (wasBase)
            for (const auto& other : sources_)
                if (other->DrawEffect() == DataView::DrawEffectBase) {
                    other->SetVisible(true);
                    break;
                }
        // Behind a shown base image a new main-effect item waits hidden.
        const bool behindBase = effect == DataView::DrawEffectBase && basePyramid();
        if (behindBase)
            owned->SetVisible(false);
        if (old == DataView::DrawEffectAnts || effect == DataView::DrawEffectAnts) {
            // Another kind of draw item: settings carry over.
            if (owned->IsResourcesGPU() && IsValidGPU() && MakeCurrentGPU()) {
                owned->CleanupGPU(this);
                DoneCurrentGPU();
            }
            // The draw items are constructed with a pyramid that can be written, while this setter
            // receives a const pointer to the same connected object.
            auto* p = const_cast<DataStorage::DataPyramid*>(pyramid);
            std::unique_ptr<DrawItemWO> replaced;
            if (effect == DataView::DrawEffectAnts)
                replaced = std::make_unique<SelectionDI>(this, p, owned->BaseOffset());
            else
                replaced = std::make_unique<VirtualImage>(this, p, owned->BaseOffset(), effect, owned->Opacity());
            replaced->SetVisible(owned->IsVisible());
            owned = std::move(replaced);
        } else {
            owned->SetDrawEffect(effect);
        }
        insertSource(std::move(owned));
        // The view's size follows if the shown base was taken away or if this item has become the
        // base. An item waiting behind another base changes nothing there.
        if (wasBase || (effect == DataView::DrawEffectBase && !behindBase))
            refreshBaseSize();
    }
    // Tests the visibility from before the change: an item hidden just now leaves pixels behind
    // that have to be painted over.
    if (visible) {
        fullRepaint_ = true;
        if (repaint)
            Repaint(1);
    }
}

void FastViewport::SetChannelsFilter(
    const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels, bool repaint)
{
    DrawItemWO* item = sourceItem(pyramid);
    // The item is tested first, so a null pyramid, which has no item, is never looked into. A
    // pyramid without levels is left alone.
    if (!item || pyramid->levels.empty() || item->ChannelsFilter() == channels)
        return;
    item->SetChannelsFilter(channels);
    // The texture format and the place of each channel in a texel depend on the channel set, so
    // the old textures cannot be reused in part. Stamp 0 marks this as the viewport's own request.
    item->MarkFullDirty(0);
    if (item->IsVisible()) {
        fullRepaint_ = true;
        if (repaint)
            Repaint(1);
    }
}

DataStorage::ChannelSet FastViewport::ChannelsFilter(const DataStorage::DataPyramid* pyramid) const
{
    const DrawItemWO* item = sourceItem(pyramid);
    return item ? item->ChannelsFilter() : DataStorage::ChannelSet();
}

void FastViewport::DisconnectAll()
{
    // The context is made current once for all items, not once per item.
    const bool current = IsValidGPU() && MakeCurrentGPU();
    const bool hadBase = basePyramid() != nullptr;
    for (const auto& item : sources_) {
        disconnect(item->Object(), nullptr, this, nullptr);
        if (current)
            item->CleanupGPU(this);
        if (auto* proxy = dynamic_cast<DecorationProxyDI*>(item.get()))
            proxy->decoration()->SetConnected(false);
    }
    sources_.clear();
    // The title decoration belongs to the schemes object and survives: its signals, textures and
    // connected flag are left alone, and it goes back into the list after the clear.
    Decoration* title = schemes_->TitleDecoration();
    bool titleConnected = false;
    for (Decoration* d : decorations_) {
        if (d == title) {
            titleConnected = true;
            continue;
        }
        disconnect(d, nullptr, this, nullptr);
        if (current)
            d->CleanupGPU(this);
        d->SetConnected(false);
        emit DecorationDisconnected(d);
    }
    decorations_.clear();
    if (current)
        DoneCurrentGPU();
    if (titleConnected)
        decorations_.push_back(title);
    if (hadBase)
        refreshBaseSize();
    RepaintAll();
}

std::vector<FastViewport::sHitTestResult> FastViewport::HitTest(const DPoint& viewportPoint, int type) const
{
    std::vector<sHitTestResult> out;
    for (Decoration* d : decorations_) {
        if (!d->IsVisible())
            continue;
        // Only visible decorations are asked, and the hits come in list order, so by rising
        // priority. A decoration without hits leaves no entry.
        std::vector<int> ids = d->HitTest(Decoration::Point(viewportPoint.x, viewportPoint.y),
            Decoration::eHitTestType(type));
        if (!ids.empty())
            out.push_back(sHitTestResult{d, std::move(ids)});
    }
    return out;
}

void FastViewport::SetCursor(const QCursor& cursor) { setCursor(cursor); }

void FastViewport::SetBlankCursor() { setCursor(Qt::BlankCursor); }

bool FastViewport::IsBlankCursor() const
{
    // The attribute is needed because a widget without a cursor of its own reports its parent's,
    // which may be blank as well.
    return testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::BlankCursor;
}

void FastViewport::RememberCursor()
{
    // Calls can be nested, and only the outermost one saves. Whether the widget had its own cursor
    // is kept too, so that RestoreCursor can go back to the inherited one.
    if (cursorNesting_++ == 0) {
        hadCursor_ = testAttribute(Qt::WA_SetCursor);
        if (hadCursor_)
            rememberedCursor_ = cursor();
    }
}

void FastViewport::RestoreCursor()
{
    // After two RememberCursor calls the first restore only lowers the count to 1, and the second
    // sets the cursor. A restore too many brings the count to -1; it is put back to 0 so that the
    // next pair works as usual.
    if (--cursorNesting_ > 0)
        return;
    cursorNesting_ = 0;
    if (hadCursor_)
        setCursor(rememberedCursor_);
    else
        unsetCursor();
}

void FastViewport::MonitorProfileChanged(const CMM::cProfile::ptr_t& newProfile, const CMM::cProfile::ptr_t& oldProfile)
{
    // The profile manager reports changes of any screen. Only a change away from the profile this
    // viewport uses concerns it.
    if (screenProfile_ != oldProfile || newProfile == oldProfile)
        return;
    screenProfile_ = newProfile;
    bool shown = false;
    for (const auto& item : sources_)
        if (!item->DirectCopy()) {
            item->MarkFullDirty(0);
            shown = shown || item->IsVisible();
        }
    // Every decoration is marked, hidden ones included; visibility only decides whether a frame is
    // needed now.
    for (Decoration* d : decorations_)
        if (d->MarkFullDirty())
            shown = shown || d->IsVisible();
    if (shown) {
        fullRepaint_ = true;
        Repaint(1);
    }
}

DPoint FastViewport::sourceOffset(const DataStorage::DataPyramid* pyramid) const
{
    const DrawItemWO* item = sourceItem(pyramid);
    // A main-effect source always sits at the origin for these coordinate conversions, whatever
    // offset is stored on it. BaseOffset() returns the stored value instead.
    if (!item || item->DrawEffect() == DataView::DrawEffectBase)
        return DPoint(0, 0);
    return item->BaseOffset();
}

void FastViewport::SetBaseOffset(const DataStorage::DataPyramid* pyramid, const DPoint& offset, bool repaint)
{
    DrawItemWO* item = sourceItem(pyramid);
    if (!item)
        return;
    const DPoint old = item->BaseOffset();
    if (old.x == offset.x && old.y == offset.y)
        return;
    item->SetBaseOffset(offset);
    if (item->IsVisible()) {
        fullRepaint_ = true;
        if (repaint)
            Repaint(1);
    }
}

DPoint FastViewport::BaseOffset(const DataStorage::DataPyramid* pyramid) const
{
    const DrawItemWO* item = sourceItem(pyramid);
    return item ? item->BaseOffset() : DPoint(0, 0);
}

Detail::RectT<double> FastViewport::AntsBounds() const
{
    RectT<double> bounds;
    bool any = false;
    for (const auto& item : sources_) {
        const auto* outline = dynamic_cast<const SelectionDI*>(item.get());
        if (!outline || !outline->IsVisible())
            continue;
        RectT<double> b = outline->LocalBounds();
        // Written as a negated test so that NaN bounds are skipped along with empty and reversed
        // ones.
        if (!(b.right > b.left && b.bottom > b.top))
            continue;
        const DPoint o = outline->BaseOffset();
        b = RectT<double>(b.left + o.x, b.top + o.y, b.right + o.x, b.bottom + o.y);
        if (!any) {
            bounds = b;
            any = true;
        } else {
            bounds = RectT<double>(std::min(bounds.left, b.left), std::min(bounds.top, b.top),
                std::max(bounds.right, b.right), std::max(bounds.bottom, b.bottom));
        }
    }
    if (!any)
        return RectT<double>(0, 0, 0, 0);
    const ISize s = view_.BaseImageSize();
    // Clips the union to the base image. An outline from x = 120 to 150 on an image 100 wide
    // becomes 120 to 100, which the next test turns into the empty rectangle.
    bounds = RectT<double>(std::max(bounds.left, 0.0), std::max(bounds.top, 0.0),
        std::min(bounds.right, double(s.width)), std::min(bounds.bottom, double(s.height)));
    if (!(bounds.right > bounds.left && bounds.bottom > bounds.top))
        return RectT<double>(0, 0, 0, 0);
    return bounds;
}

Detail::RectT<double> FastViewport::ImageViewRect(const DataStorage::DataPyramid* src, bool clip) const
{
    const DPoint offset = sourceOffset(src);
    if (!clip)
        return view_.ImageViewRect(offset);
    ISize size = view_.BaseImageSize();
    if (src) {
        const DrawItemWO* item = sourceItem(src);
        // Without a source the base image's size is used. A source that is not connected or has no
        // levels gets 0 by 0, so the view works with an empty image.
        size = item && !src->levels.empty() ? ISize(src->levels[0].width(), src->levels[0].height())
                                            : ISize(0, 0);
    }
    return view_.ImageViewRect(offset, size);
}

DPoint FastViewport::ImageScale() const
{
    return view_.ImageScale();
}

DPoint FastViewport::Image2Viewport(const DPoint& point, const DataStorage::DataPyramid* src) const
{
    return view_.Image2Viewport(point, sourceOffset(src));
}

// ---- tile passes -----------------------------------------------------------
//
// A tile is drawn as one triangle strip through its corners (top-left,
// top-right, bottom-left, bottom-right) with texture coordinates over the
// used part of its texture. Passes with a pattern put the pattern on unit 0
// (coordinates in pattern widths from the anchor) and the tile on unit 1.

// Main plane: the transparency chessboard on unit 0, the tile on unit 1
// mixed into it by the tile's alpha; the result is opaque.
bool FastViewport::Draw_MainPlane_Beg()
{
    glColor4f(1, 1, 1, 1);
    // beginPattern leaves unit 1 active, so every setting below applies to the tile's unit.
    // Putting them before this call would set up the wrong one.
    beginPattern(ViewportSchemes::CodeTransparent);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Interpolation gives texel * alpha + previous * (1 - alpha), where previous is the chessboard
    // from unit 0. A texel of 200 with alpha 0.25 over a field of 100 gives 50 + 75 = 125. No
    // framebuffer blending is needed for this.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::drawTile(const FPoint* corners, const ISize& extent, const cTexture2D* texture)
{
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 || !texture->TextureName())
        return;
    texture->Bind();
    // A texture may be larger than the part in use: 100 used texels in a texture 128 wide give u =
    // 0.78125, so the unused rest is never shown.
    const float u = float(extent.width) / float(texture->Width());
    const float v = float(extent.height) / float(texture->Height());
    // Strip order: top-left, top-right, bottom-left, bottom-right.
    const int order[4] = {0, 1, 3, 2};
    // Indexed like the corners, which run clockwise from the top-left: entry 2 is the bottom-right
    // and entry 3 the bottom-left. A strip needs those two exchanged, hence the order 0, 1, 3, 2.
    const float tc[4][2] = {{0, 0}, {u, 0}, {u, v}, {0, v}};
    glBegin(GL_TRIANGLE_STRIP);
    for (int k : order) {
        glTexCoord2f(tc[k][0], tc[k][1]);
        glVertex2f(corners[k].x, corners[k].y);
    }
    glEnd();
}

void FastViewport::drawPatternTile(
    const FPoint* corners, const FPoint& anchor, const ISize& extent, const cTexture2D* texture)
{
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 || !texture->TextureName())
        return;
    // The tile goes to unit 1, and the pattern bound on unit 0 stays for the whole pass. Unit 1 is
    // still active afterwards, which Draw_Mask_End relies on.
    OGL::ActiveTexture(1);
    texture->Bind();
    drawPatternQuad(corners, anchor, float(extent.width) / float(texture->Width()),
        float(extent.height) / float(texture->Height()));
}

void FastViewport::drawPatternQuad(const FPoint* corners, const FPoint& anchor, float u, float v)
{
    // Whole pattern widths of the first corner are dropped so that the
    // coordinates stay small; the pattern repeats, so nothing moves.
    const float bx = std::floor((corners[0].x - anchor.x) / kPatternSize);
    // With the anchor at 8 and the first corner at 1000 the distance is 992 pixels, or 15.5
    // patterns; 15 are dropped and 0.5 remains. All four corners drop the same number, so the
    // pattern is not distorted across the tile.
    const float by = std::floor((corners[0].y - anchor.y) / kPatternSize);
    const int order[4] = {0, 1, 3, 2};
    const float tc[4][2] = {{0, 0}, {u, 0}, {u, v}, {0, v}};
    glBegin(GL_TRIANGLE_STRIP);
    for (int k : order) {
        multiTexCoord(0, (corners[k].x - anchor.x) / kPatternSize - bx, (corners[k].y - anchor.y) / kPatternSize - by);
        multiTexCoord(1, tc[k][0], tc[k][1]);
        glVertex2f(corners[k].x, corners[k].y);
    }
    glEnd();
}

// Returns the active texture unit, blending and the alpha test to the resting state the next pass
// starts from. A setting a pass adds beyond these has to be undone in its own End.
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

void FastViewport::endPatternPass()
{
    // Unit 1 is cleaned up first, then unit 0 becomes active and stays so. Passes without a
    // pattern bind on the active unit, so they would draw from the wrong one if unit 1 were left
    // selected.
    OGL::ActiveTexture(1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    OGL::ActiveTexture(0);
    endTilePass();
}

void FastViewport::bindPattern(int code)
{
    const int slot = patternSlot(code);
    cTexture2D& pattern = patterns_[slot];
    // Two marks are needed: patternBuilt_ says that the texture exists in this context and is
    // cleared by releasePatterns, while the schemes object reports that colours or size changed
    // since the last build.
    if (!patternBuilt_[slot] || schemes_->IsPatternUnbuilt(code)) {
        DataView::SpecialScheme scheme;
        if (code == ViewportSchemes::CodeTransparent)
            schemes_->GetSchemeTransparent(scheme);
        else if (code == ViewportSchemes::CodeProtect)
            schemes_->GetSchemeProtect(scheme);
        else
            schemes_->GetSchemeAnts(scheme);
        OGL::ActiveTexture(0);
        if (code == ViewportSchemes::CodeAnts)
            GenerateDiagonal(pattern, scheme.size, scheme.first, scheme.second);
        else
            GenerateChess(pattern, scheme.size, scheme.first, scheme.second);
        schemes_->MarkPatternBuilt(code);
        patternBuilt_[slot] = true;
    }
    OGL::ActiveTexture(0);
    glEnable(GL_TEXTURE_2D);
    pattern.Bind();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

// Prepares a pass with two textures: the pattern on unit 0, and unit 1 enabled and active for the
// tile. The passes set their combiner after this call. Draw_LineAnts uses bindPattern alone, since
// it has no tile.
void FastViewport::beginPattern(int code)
{
    bindPattern(code);
    OGL::ActiveTexture(1);
    glEnable(GL_TEXTURE_2D);
}

void FastViewport::releasePatterns()
{
    for (int i = 0; i < 3; ++i) {
        patterns_[i].Release();
        patternBuilt_[i] = false;
    }
}

void FastViewport::Draw_MainPlane(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture)
{
    drawPatternTile(corners, origin, extent, texture);
}

void FastViewport::Draw_MainPlane(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture)
{
    drawPatternTile(quad, anchor, used, texture);
}

void FastViewport::Draw_MainPlane_End() { endPatternPass(); }

bool FastViewport::Draw_Protected_Beg(float opacity)
{
    opacity = std::min(opacity, 1.0f);
    // The negated test also turns NaN away. False comes back before any state is touched, so a
    // caller that gets it has nothing to undo with the End call.
    if (!(opacity >= 0.00001f))
        return false;
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    beginPattern(ViewportSchemes::CodeProtect);
    // Unit 1: the pattern's colour, the tile's value (times the opacity) as
    // alpha.
    const GLfloat constant[4] = {1.f, 1.f, 1.f, opacity};
    // The opacity travels as the alpha of the constant colour, and only the modulate case below
    // reads it. A tile alpha of 0.8 at opacity 0.5 blends the pattern in with 0.4.
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    if (opacity >= 1.0f) {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    }
    return true;
}

void FastViewport::Draw_Protected(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture)
{
    drawPatternTile(corners, origin, extent, texture);
}

void FastViewport::Draw_Protected(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture)
{
    drawPatternTile(quad, anchor, used, texture);
}

void FastViewport::Draw_Protected_End() { endPatternPass(); }

// Draws the tile's own colours over the frame. The blend weight depends on opacity and format: at
// full opacity it is the texel's alpha, below that alpha times opacity, and for formats without
// alpha the opacity alone. At opacity 0.4 a texel of alpha 0.5 weighs 0.2, and one from a format
// without alpha 0.4.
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
    // Set after the branches because all three read the alpha component of source 0.
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::Draw_Overlay(const FPoint* corners, const FPoint&, const ISize& extent, cTexture2D* texture)
{
    drawTile(corners, extent, texture);
}

void FastViewport::Draw_Overlay(const FPoint* quad, const FPoint&, const ISize& used, const cTexture2D* texture)
{
    drawTile(quad, used, texture);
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
    // The texel's alpha is spread over red, green and blue, so a value of 64 appears as grey 64.
    // The output alpha is the constant 1 and blending is off, so the tile replaces what was there.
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

void FastViewport::Draw_Direct(const FPoint* quad, const FPoint&, const ISize& used, const cTexture2D* texture)
{
    drawTile(quad, used, texture);
}

void FastViewport::Draw_Direct_End() { endTilePass(); }

bool FastViewport::Draw_Direct3Map_Beg()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    // The colour comes from the constant, and the texel supplies only the alpha that the alpha
    // test looks at. Draw_Direct3Map changes both the constant and the test between its layers.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::Draw_Direct3Map(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture)
{
    Draw_Direct3Map(corners, origin, extent, static_cast<const cTexture2D*>(texture));
}

void FastViewport::Draw_Direct3Map(const FPoint* quad, const FPoint&, const ISize& used, const cTexture2D* texture)
{
    struct Layer {
        GLfloat colour[4];
        GLenum test;
        GLfloat ref;
    };
    // Three draws of the same quad: grey everywhere, then black where the value is exactly 0, then
    // white where it is exactly 1. A value of 100 of 255 fails both equality tests and stays grey.
    // Blending is off, so a later layer simply replaces the earlier one.
    const Layer layers[3] = {{{128 / 255.f, 128 / 255.f, 128 / 255.f, 1.f}, GL_ALWAYS, 0.f},
                             {{0.f, 0.f, 0.f, 1.f}, GL_EQUAL, 0.f},
                             {{1.f, 1.f, 1.f, 1.f}, GL_EQUAL, 1.f}};
    for (const Layer& layer : layers) {
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, layer.colour);
        glAlphaFunc(layer.test, layer.ref);
        drawTile(quad, used, texture);
    }
}

void FastViewport::Draw_Direct3Map_End()
{
    // The last layer left the test at equal to 1. The usual greater than 0 is set again for code
    // that only switches the alpha test on.
    glAlphaFunc(GL_GREATER, 0.0f);
    endTilePass();
}

void FastViewport::SetMaskColour(const QColor& colour)
{
    schemes_->SetSchemeMaskColor(colour);
    RepaintAll();
}

bool FastViewport::Draw_Mask_Beg(bool useValue)
{
    const QColor mask = schemes_->SchemeMaskColor();
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The choice is kept in a member because Draw_Mask and Draw_Mask_End must follow the same
    // path: the chessboard needs two texture units, a plain colour only one.
    maskPattern_ = !(mask.alphaF() >= 0.00001);
    if (maskPattern_) {
        // A transparent mask colour: the transparency chessboard, weighted
        // by the value or its inverse.
        glColor4f(1, 1, 1, 1);
        beginPattern(ViewportSchemes::CodeTransparent);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, useValue ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA);
        return true;
    }
    glEnable(GL_TEXTURE_2D);
    const GLfloat constant[4] = {GLfloat(mask.redF()), GLfloat(mask.greenF()), GLfloat(mask.blueF()),
                                 GLfloat(mask.alphaF())};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    // The weight is the mask colour's alpha times the value, or times one minus the value for the
    // inverted mask. With colour alpha 0.5 and value 0.2 the mask gives 0.1 and the inverted one
    // 0.4.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, useValue ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::Draw_Mask(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture)
{
    Draw_Mask(corners, origin, extent, static_cast<const cTexture2D*>(texture));
}

void FastViewport::Draw_Mask(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture)
{
    if (maskPattern_)
        drawPatternTile(quad, anchor, used, texture);
    else
        drawTile(quad, used, texture);
}

void FastViewport::Draw_Mask_End()
{
    // Undone while the unit used by the pass is still active; endPatternPass switches units.
    // Otherwise the inverted operand would stay behind for a pass that does not set it.
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    if (maskPattern_)
        endPatternPass();
    else
        endTilePass();
    maskPattern_ = false;
}

bool FastViewport::Draw_Ants_Beg()
{
    // Blending stays off: the tile's alpha only cuts, dropping texels of 0 and letting all others
    // show the stripes at full strength.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glColor4f(1, 1, 1, 1);
    beginPattern(ViewportSchemes::CodeAnts);
    // The stripes move along s with the animation clock.
    OGL::ActiveTexture(0);
    // The texture matrix belongs to the active unit, so unit 0 is selected first and only the
    // stripes move, not the tile. The shift is in pattern widths, like the coordinates
    // drawPatternQuad sends.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslated(AntsShift(ticks_), 0.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    OGL::ActiveTexture(1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    return true;
}

void FastViewport::Draw_Ants(const FPoint* quad, const FPoint& anchor, const ISize& used, const cTexture2D* texture)
{
    drawPatternTile(quad, anchor, used, texture);
}

void FastViewport::Draw_Ants_End()
{
    // Back to unit 0 to clear its matrix. If the shift stayed, the chessboards of later passes
    // would be displaced too.
    OGL::ActiveTexture(0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    endPatternPass();
}

bool FastViewport::Draw_Contrast_Beg()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    // The texel's alpha serves as the value in all three colour components. The blend function is
    // left open here, because contrastPasses changes it between its draws.
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    return true;
}

// With blend-square support: the destination times (1 + value) saturates
// the components at or above 1 / (1 + value), eight squarings drive the
// others to 0, and the last pass inverts: (1 - destination) times the
// value. Without it only the inversion is drawn.
template <class Draw>
void FastViewport::contrastPasses(Draw draw)
{
    const GPUCapsPtr caps = getGPUCaps();
    if (caps && (caps->extensions & OGL::NV_blend_square)) {
        // Follows a background through a value of 1: 0.4 doubles to 0.8, the squarings bring it
        // practically to 0, and the inversion gives white; 0.6 saturates at 1, stays 1 and ends
        // black. Mid greys thus get full contrast, where plain inversion would turn 0.5 into 0.5.
        glBlendFunc(GL_DST_COLOR, GL_ONE);
        draw();
        // With these factors the result is the destination times itself, whatever colour is drawn.
        // Eight rounds make the 256th power. The draw function runs ten times in all and must
        // produce the same geometry each time.
        glBlendFunc(GL_ZERO, GL_DST_COLOR);
        for (int i = 0; i < 8; ++i)
            draw();
    }
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    draw();
}

void FastViewport::contrastRule(const FPoint* corners, const ISize& extent, const cTexture2D* texture)
{
    contrastPasses([&] { drawTile(corners, extent, texture); });
}

void FastViewport::Draw_Contrast(const FPoint* corners, const FPoint&, const ISize& extent, cTexture2D* texture)
{
    contrastRule(corners, extent, texture);
}

void FastViewport::Draw_Contrast(const FPoint* quad, const FPoint&, const ISize& used, const cTexture2D* texture)
{
    contrastRule(quad, used, texture);
}

void FastViewport::Draw_Contrast_End() { endTilePass(); }

void FastViewport::SetLinearFiltering(bool linear)
{
    if (linear_ == linear)
        return;
    linear_ = linear;
    // The filter is a property of the textures set at upload, so the base tiles have to be made
    // again.
    baseDirty_ = true;
    RepaintAll();
}

bool FastViewport::ConnectDecoration(Decoration* decoration, DataView::DrawEffect effect,
    const DataStorage::DataPyramid* ref, eInsertMode mode)
{
    // A decoration can be shown in one place only, so one already in either list is refused.
    if (!decoration || IsConnected(decoration) || proxyOf(decoration))
        return false;
    // The proxy gives the decoration an effect, and with it a place in the order of the images. It
    // is painted with the sources and not with the overlays.
    insertSource(std::make_unique<DecorationProxyDI>(decoration, effect), mode, ref);
    connect(decoration, &Decoration::Repaint, this, &FastViewport::decorationRepaint);
    connect(decoration, &QObject::destroyed, this, &FastViewport::decorationDestroyed);
    decoration->SetConnected(true);
    emit DecorationConnected(decoration);
    if (decoration->IsVisible())
        RepaintAll();
    return true;
}

bool FastViewport::ConnectDecoration(Decoration* decoration, eInsertMode mode, const Decoration* ref)
{
    if (!decoration || std::find(decorations_.begin(), decorations_.end(), decoration) != decorations_.end()
        || proxyOf(decoration))
        return false;
    auto refIt = std::find(decorations_.begin(), decorations_.end(), ref);
    if (!ref)
        refIt = decorations_.end();
    // The list is sorted by priority and painted in that order, so a higher priority lies on top.
    auto at = placeFor(decorations_, int(decoration->Priority()), int(mode), refIt,
        [](const Decoration* d) { return int(d->Priority()); });
    decorations_.insert(at, decoration);
    connect(decoration, &Decoration::Repaint, this, &FastViewport::decorationRepaint);
    connect(decoration, &QObject::destroyed, this, &FastViewport::decorationDestroyed);
    decoration->SetConnected(true);
    emit DecorationConnected(decoration);
    // A plain update is enough: the next paint asks the decoration which area it needs.
    update();
    return true;
}

bool FastViewport::DisconnectDecoration(Decoration* decoration)
{
    auto it = std::find(decorations_.begin(), decorations_.end(), decoration);
    if (it != decorations_.end()) {
        decorations_.erase(it);
    } else if (DrawItemWO* proxy = proxyOf(decoration)) {
        sources_.erase(std::find_if(sources_.begin(), sources_.end(),
            [proxy](const std::unique_ptr<DrawItemWO>& s) { return s.get() == proxy; }));
    } else {
        return false;
    }
    // The decoration leaves the list first, then its signals, its flag and its textures follow. It
    // is not deleted, so the caller may connect it again.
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

void FastViewport::decorationDestroyed(QObject* object)
{
    // The cast serves only to compare addresses. The object is already being destroyed, so nothing
    // of the decoration may be read through the pointer.
    const bool listed = std::find(decorations_.begin(), decorations_.end(), object) != decorations_.end()
        || proxyOf(static_cast<Decoration*>(object));
    if (listed)
        qFatal("Decoration destroyed before disconnect from viewport\n");
}

void FastViewport::decorationRepaint(bool full)
{
    // Without the full flag, the frame covers only what the items report as dirty.
    if (full)
        fullRepaint_ = true;
    update();
}

void FastViewport::SetBackgroundColour(const QColor& colour)
{
    schemes_->SetBgrColor(colour);
    RepaintAll();
}

void FastViewport::SetChessboard(const QColor& first, const QColor& second, int cell)
{
    schemes_->SetSchemeTransparent(DataView::SpecialScheme(first, second, std::max(1, cell)));
    RepaintAll();
}

void FastViewport::RepaintAll()
{
    // Restarts the period during which the ants keep moving after a change. Unlike Repaint, this
    // goes around the timer and asks for a whole frame.
    activity_.start();
    fullRepaint_ = true;
    update();
}

void FastViewport::ViewObserver::ViewportMoved(const DPoint& pivot)
{
    emit viewport->ViewportMoved(pivot);
}

void FastViewport::ViewObserver::ImageZoomed(double zoom)
{
    emit viewport->ImageZoomed(zoom);
}

// ---- repaint scheduling --------------------------------------------------

void FastViewport::Repaint(int ms)
{
    if (!isVisible())
        return;
    activity_.start();
    // timerEvent asks for a frame only while the application has an active window, so in the
    // background a short request goes straight to update instead of waiting for a tick.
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
        // A running timer is kept unless the new request is more than twice as fast. At an
        // interval of 96 a request for 50 changes nothing, while one for 1 replaces it. On
        // replacement the clock runs on, so no animation time is lost.
        if (2 * ms >= interval_)
            return;
        timer_.stop();
    } else {
        clock_.restart();
        carry_ = 0;
    }
    interval_ = ms;
    // The timer fires at half the interval and timerEvent checks the time really elapsed, so a
    // late or early tick shifts a frame by little. An interval of 1 would give 0 and is raised to
    // 1.
    timer_.start(std::max(1, ms / 2), this);
}

int FastViewport::StartAnimationTimer(int ms)
{
    startTimer(ms);
    return timer_.timerId();
}

// Brings the tick count up to the present without waiting for the timer. With 90 ms on the clock
// and 10 carried over there are 100 ms: 3 ticks are added and 4 ms carried on. Below 32 ms the
// clock is left running so that the time can add up.
void FastViewport::SyncAnimationTicks()
{
    if (!clock_.isValid())
        return;
    const qint64 e = clock_.elapsed() + carry_;
    const qint64 steps = e / 32;
    if (steps <= 0)
        return;
    clock_.restart();
    carry_ = e - steps * 32;
    ticks_ += uint64_t(steps);
}

void FastViewport::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId()) {
        GPUWidget::timerEvent(event);
        return;
    }
    if (AnimationResting() && animationRequests_ > 0) {
        // The ants stand still until the next change.
        timer_.stop();
        return;
    }
    const qint64 e = clock_.elapsed() + carry_;
    // The timer fires about twice per interval, so early ticks end here and leave the clock
    // untouched.
    if (e < interval_)
        return;
    const qint64 steps = e / 32;
    // Advance the clock by whole ticks; the remainder carries over.
    clock_.restart();
    carry_ = e - steps * 32;
    ticks_ += uint64_t(steps);
    // Tells the next paint that it is an animation step and not a change. Otherwise each step
    // would restart the activity period, and the ants would never come to rest.
    tickPending_ = true;
    if (IsValidGPU() && QApplication::activeWindow())
        update();
}

void FastViewport::testAndRunAnimations()
{
    // Runs at the end of every paint, including those that draw nothing. It uses up the tick mark
    // and keeps the timer going only if something animated was counted in the frame and the rest
    // period has not begun.
    tickPending_ = false;
    if (animationRequests_ == 0 || AnimationResting()) {
        timer_.stop();
        return;
    }
    // An interval below 32 comes from a one-off repaint request and is treated as too slow, so the
    // timer is set up afresh for animation: interval 32, checked every 16 ms. A timer already
    // running at 32 to 64 is left as it is.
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
    // Where a pass turns the alpha test on, texels of alpha 0 are dropped.
    glAlphaFunc(GL_GREATER, 0.0f);
    // Only the list is dropped here: texture names made in an earlier context mean nothing in the
    // new one. The tiles are uploaded again at the next paint.
    baseTiles_.clear();
    baseDirty_ = true;
    fullRepaint_ = true;
}

void FastViewport::OnCleanupGPU(bool keep)
{
    // With keep set, the textures of the items and the patterns stay. The base tiles go in either
    // case, since they can be made again from baseImage_. The base class comes last, after the
    // objects have been deleted.
    if (!keep) {
        for (const auto& item : sources_)
            item->CleanupGPU(this);
        for (Decoration* d : decorations_)
            d->CleanupGPU(this);
        releasePatterns();
    }
    releaseBaseTiles();
    baseDirty_ = true;
    GPUWidget::OnCleanupGPU(keep);
}

void FastViewport::OnResizeGPU(int width, int height)
{
    // The new size must be known before the transform is computed from it.
    view_.SetViewSize(ISize(width, height));
    view_.RefreshImageTransform();
    fullRepaint_ = true;
    // The widget may have come onto a screen of another profile.
    if (DataStorage::cManagerCMM_Profile* profiles = DataStorage::ManagerCMM_Profile())
        MonitorProfileChanged(profiles->Get(this), screenProfile_);
    schemes_->AlignTitleDecoration();
    if (!view_.BaseImageSize().isEmpty())
        emit ViewportSized(ISize(width, height));
}

RectT<double> FastViewport::imageScreenRect() const
{
    const DPoint a = view_.Image2Viewport(DPoint(0, 0));
    const ISize s = view_.BaseImageSize();
    const DPoint b = view_.Image2Viewport(DPoint(s.width, s.height));
    return RectT<double>(a.x, a.y, b.x, b.y);
}

// The context must be current, as the names are handed to OpenGL for deletion.
void FastViewport::releaseBaseTiles()
{
    for (BaseTile& t : baseTiles_)
        if (t.name)
            glDeleteTextures(1, &t.name);
    baseTiles_.clear();
}

void FastViewport::uploadBaseImage()
{
    if (!baseDirty_)
        return;
    baseDirty_ = false;
    releaseBaseTiles();
    if (baseImage_.isNull())
        return;
    // Tiles no larger than the driver takes.
    const GPUCapsPtr caps = getGPUCaps();
    GLint limit = caps && caps->maxTextureSize > 0 ? caps->maxTextureSize : 0;
    if (limit <= 0)
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    // At least 1, so that the tile loops always move on even if the driver reports nothing useful.
    limit = std::max<GLint>(limit, 1);
    // This format stores the bytes as red, green, blue, alpha on every machine, which is what the
    // upload's format and type describe.
    const QImage rgba = baseImage_.convertToFormat(QImage::Format_RGBA8888);
    const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length counts in pixels, hence the division by 4. Together with the two skip values it
    // lets every tile read straight from the whole image without a copy.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.bytesPerLine() / 4);
    for (int y = 0; y < rgba.height(); y += limit)
        for (int x = 0; x < rgba.width(); x += limit) {
            BaseTile t;
            // Tiles on the right and bottom edge are cut to the image. With a limit of 2048 an
            // image 5000 wide gives columns 0 to 2048, 2048 to 4096 and 4096 to 5000.
            t.rect = RectT<int>(x, y, std::min(x + int(limit), rgba.width()), std::min(y + int(limit), rgba.height()));
            glGenTextures(1, &t.name);
            glBindTexture(GL_TEXTURE_2D, t.name);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.rect.width(), t.rect.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                rgba.constBits());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            // Without clamping, linear filtering at a tile's edge would mix in texels from its
            // opposite edge and show as a line between tiles.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            baseTiles_.push_back(t);
        }
    // These settings are global to the context. Left in place, the next texture upload would read
    // from the wrong position in its own memory.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The QImage base image goes through the main-plane pass, its tiles over
// the chessboard fixed to the image's rounded top-left corner.
void FastViewport::drawBase(const RectT<int>&)
{
    // A connected base pyramid is drawn by its draw item instead.
    if (basePyramid())
        return;
    uploadBaseImage();
    if (baseTiles_.empty())
        return;
    const RectT<double> full = imageScreenRect();
    const FPoint anchor(float(std::floor(full.left + 0.5)), float(std::floor(full.top + 0.5)));
    Draw_MainPlane_Beg();
    // The scale comes from the whole, unclipped screen rectangle and is not rounded. Neighbouring
    // tiles compute their common edge from the same image coordinate, so no gap opens between
    // them.
    const double sx = baseImage_.width() > 0 ? (full.right - full.left) / baseImage_.width() : 0.0;
    const double sy = baseImage_.height() > 0 ? (full.bottom - full.top) / baseImage_.height() : 0.0;
    for (const BaseTile& t : baseTiles_) {
        const float l = float(full.left + t.rect.left * sx), r = float(full.left + t.rect.right * sx);
        const float tp = float(full.top + t.rect.top * sy), b = float(full.top + t.rect.bottom * sy);
        const FPoint quad[4] = {FPoint(l, tp), FPoint(r, tp), FPoint(r, b), FPoint(l, b)};
        OGL::ActiveTexture(1);
        glBindTexture(GL_TEXTURE_2D, t.name);
        drawPatternQuad(quad, anchor, 1.f, 1.f);
    }
    Draw_MainPlane_End();
}

// ---- the frame -----------------------------------------------------------

int CountOverlappedScreens(const QRect& widget, const QList<QRect>& screens)
{
    // Counts the screens that share at least one pixel with the widget. A widget from x = 1900 to
    // 2000 on two screens side by side, each 1920 wide, gives 2.
    int n = 0;
    for (const QRect& s : screens)
        n += s.intersects(widget);
    return n;
}

void FastViewport::OnPaintGPU()
{
    // Counted again in each frame: the items raise it while their dirty areas are collected, and
    // testAndRunAnimations reads it at the end.
    animationRequests_ = 0;
    // A view spread over two or more screens is drawn whole: the parts on
    // each screen are composed separately and keep no partial frame.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() > 1) {
        const QRect global(mapToGlobal(QPoint(0, 0)), size());
        // The screens are compared only when the widget has moved. While it lies across several
        // screens each move forces a whole frame, and so does the move that brings it back onto
        // one.
        if (global.topLeft() != lastGlobalPos_) {
            lastGlobalPos_ = global.topLeft();
            QList<QRect> geometries;
            for (const QScreen* screen : screens)
                geometries.append(screen->geometry());
            const int n = CountOverlappedScreens(global, geometries);
            if (n > 1 || n != screensOverlapped_) {
                screensOverlapped_ = n;
                fullRepaint_ = true;
            }
        }
    }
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
    // A frame that is not an animation tick is a change: the animations
    // go on for a while after it. A tick redraws only the items that take
    // part in the animation (they add their own places below).
    if (!tickPending_)
        activity_.start();
    const bool hasImage = !I.isEmpty() && (!baseImage_.isNull() || basePyramid());
    const bool framed = I.width() < W || I.height() < H;
    // Decides how much of the last frame may stand. An image filling the view needs no background,
    // so only its dirty parts are drawn. An image with a margin keeps the clean parts of that
    // margin. Without an image, in the navigator, or with a small image, everything is drawn anew.
    bool clearBackground = true, wholeView = true;
    if (hasImage && objectName() != QLatin1String("NavigatorViewport")) {
        if (!framed) {
            clearBackground = fullRepaint_;
        } else if (9 * int64_t(I.width()) * I.height() > int64_t(W) * H) {
            wholeView = fullRepaint_;
        }
    }
    tRegion<int> dirty;
    // Included before the items are asked, so that in a whole frame the region already covers the
    // view when they add to it.
    if (clearBackground && wholeView)
        dirty.Include(V);
    std::vector<sDrawItem> images;
    if (hasImage)
        for (const auto& item : sources_)
            FillDrawItems(images, item.get(), this, dirty, I, tickPending_, animationRequests_);
    for (Decoration* d : decorations_)
        FillDrawItems(overlays, d, this, dirty, V, tickPending_, animationRequests_);
    // Nothing changed, so no OpenGL call is made and the last frame stands. The flags and the
    // timer are still brought up to date.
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
    // Puts the origin at the top left with y growing downwards, one unit per device pixel. Scissor
    // rectangles still count from the bottom, which is why they use H minus the bottom edge.
    glOrtho(0, W, H, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (clearBackground) {
        const QColor background = schemes_->BgrColor();
        glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
        if (wholeView || !hasImage) {
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            // Only the dirty parts around the image: the rest of the last
            // frame stands, the frame line among it (which is drawn again
            // only inside the dirty parts below).
            glEnable(GL_SCISSOR_TEST);
            // The margin as four strips: the full width above and below the image, and the image's
            // height to its left and right. They do not overlap, so no area is cleared twice for
            // the same dirty rectangle.
            const RectT<int> parts[4] = {RectT<int>(0, 0, W, I.top), RectT<int>(0, I.bottom, W, H),
                                         RectT<int>(0, I.top, I.left, I.bottom),
                                         RectT<int>(I.right, I.top, W, I.bottom)};
            for (const RectT<int>& part : parts)
                for (const RectT<int>& d : dirty) {
                    const RectT<int> r = part & d;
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
        // The dirty region is written into the depth buffer as a keep-inside mask, so items may
        // draw whole tiles and only pixels in the region change. The items get the same mask
        // before painting, and it counts as the current clip when they start.
        partialMask_.Init(dirty);
        GivePartialDrawMask(images, partialMask_);
        GivePartialDrawMask(overlays, partialMask_);
        Draw_Clipper_Beg(true, 1.0f);
        partialMask_.PaintGPU(this, dirty);
        Draw_Clipper_End();
        current = &partialMask_;
    }
    if (hasImage) {
        if (framed) {
            // A closed line one pixel outside the image, with the first point repeated at the end.
            // It is drawn before the scissor is set, which would cut it off.
            const FPoint frame[5] = {FPoint(I.left - 1, I.top - 1), FPoint(I.right, I.top - 1),
                                     FPoint(I.right, I.bottom), FPoint(I.left - 1, I.bottom),
                                     FPoint(I.left - 1, I.top - 1)};
            Draw_LineOverlay(frame, 5, true, Qt::black, DataView::SolidLine, 1.0);
            // The tiles use unrounded positions and can reach past the rounded image rectangle;
            // the scissor keeps them off the frame line. It is lifted before the overlays, which
            // may lie outside the image.
            glEnable(GL_SCISSOR_TEST);
            glScissor(I.left, H - I.bottom, I.width(), I.height());
        }
        drawBase(I);
    }
    if (hasImage) {
        PaintDrawItems(this, this, images, dirty, current);
        if (framed)
            glDisable(GL_SCISSOR_TEST);
    }
    PaintDrawItems(this, this, overlays, dirty, current);
    Clipper_Stop();
    lastFrame_ = partial ? FrameKind::Partial : FrameKind::Full;
    // Kept together with the kind of frame, so that the presenting step can tell which parts are
    // new.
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
    // Without a depth buffer no mask is made, and drawing goes on unclipped. Draw_Clipper_End
    // notices this by clipBuilding_ being unset.
    if (DisplayModeGPU().depthBits <= 0)
        return;
    clipKeepInside_ = depth != 0.0f;
    // Writing to the depth buffer has to be allowed before the clear, because the depth mask
    // applies to glClear as well. With reset false the shapes are added to the mask already there.
    glDepthMask(GL_TRUE);
    if (reset) {
        glClearDepth(depth);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (DisplayModeGPU().stencilBits > 0)
            bits |= GL_STENCIL_BUFFER_BIT;
        glClear(bits);
    }
    glEnable(GL_DEPTH_TEST);
    // Depth values are written only while the test is enabled, so it is on but always passes. The
    // colour mask keeps the shapes themselves invisible.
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
    // The test compares the incoming depth of 0.5 with the stored one. Equal passes inside a
    // keep-inside mask; greater passes where a cut-out mask still holds 0 and fails where it holds
    // 1. Exact equality works because shapes and drawing share the same z.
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

// Writes each rectangle at the depth chosen by Draw_Clipper_Beg, so it belongs between that call
// and Draw_Clipper_End.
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

// Moves line and point vertices off the pixel boundary. A vertex at 10 becomes 10.375, clearly
// inside pixel 10, so rounding cannot put it into pixel 9 on some drivers. Filled shapes are drawn
// without it.
constexpr float kPixelOffset = 0.375f;

// Alpha of a colour clamped to 0..1.
double clampedAlpha(const QColor& colour)
{
    return std::min(1.0, std::max(0.0, colour.alphaF()));
}

} // namespace

void FastViewport::setColour(const QColor& colour, bool forceBlend)
{
    const double alpha = clampedAlpha(colour);
    glColor4d(colour.redF(), colour.greenF(), colour.blueF(), alpha);
    // Remembered so that endColour undoes exactly what was switched on; an opaque colour leaves
    // the blend state alone.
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
    // Four points give three segments when connected and two separate ones otherwise. In the
    // separate case, an odd last point is ignored by OpenGL.
    glBegin(connected ? GL_LINE_STRIP : GL_LINES);
    for (int i = 0; i < count; ++i)
        glVertex2f(points[i].x + kPixelOffset, points[i].y + kPixelOffset);
    glEnd();
}

void FastViewport::Draw_LineOverlay(const FPoint* points, int count, bool connected, const QColor& colour,
                                    DataView::LineStyle style, double width)
{
    const LineStipple stipple = DecodeLineStyle(style);
    // All the reasons to draw nothing are checked before any state changes, so an early return
    // leaves nothing to clean up.
    if (!points || count < 2 || stipple.kind == LineStipple::None || clampedAlpha(colour) < 0.00001)
        return;
    setColour(colour, false);
    if (stipple.kind == LineStipple::Stippled) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(stipple.factor, stipple.pattern);
    }
    glLineWidth(float(width));
    drawLines(points, count, connected);
    // Width and stipple are global state and go back to their defaults for the next line.
    glLineWidth(1.0f);
    glDisable(GL_LINE_STIPPLE);
    endColour();
}

// Inverts what lies under the geometry by the contrast rule, drawing it
// in white.
static void beginInvert()
{
    // White is the value 1 of the contrast rule, so the background is inverted at full strength.
    // Blending is switched on here, and contrastPasses supplies the blend functions.
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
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
    // The same vertices are drawn in every pass with stipple and width unchanged, so all the
    // passes hit the same pixels.
    contrastPasses([&] { drawLines(points, count, connected); });
    endInvert();
    glLineWidth(1.0f);
    glDisable(GL_LINE_STIPPLE);
}

// Ants: the ants scheme's diagonal stripes on unit 0, sampled at each
// vertex's position in pattern widths, so a line shows runs of the scheme's
// two colours as wide as the scheme's stripe size; the texture matrix moves
// them with the animation clock. A colour other than pure white or pure black
// tints the stripes (texel times colour); white and black leave them as the
// scheme has them.
void FastViewport::Draw_LineAnts(const FPoint* points, int count, bool connected, const QColor& colour)
{
    if (!points || count < 2)
        return;
    const QColor rgb = colour.toRgb();
    // Compared in 8-bit RGB, so a white given in another colour model counts as well. Black is
    // left out of the tinting because multiplying by it would turn both stripe colours black.
    const bool plain = (rgb.red() == 255 && rgb.green() == 255 && rgb.blue() == 255) ||
                       (rgb.red() == 0 && rgb.green() == 0 && rgb.blue() == 0);
    // Only unit 0 is used here, so bindPattern is called instead of beginPattern, which would
    // leave unit 1 active.
    bindPattern(ViewportSchemes::CodeAnts);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslated(AntsShift(ticks_), 0.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    if (plain) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    } else {
        const GLfloat constant[4] = {GLfloat(rgb.redF()), GLfloat(rgb.greenF()), GLfloat(rgb.blueF()), 1.f};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    }
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glColor4f(1, 1, 1, 1);
    glBegin(connected ? GL_LINE_STRIP : GL_LINES);
    for (int i = 0; i < count; ++i) {
        // The position in the view serves as the texture coordinate: 64 pixels are one pattern.
        // The stripes thus lie on a fixed diagonal grid that lines cut through, and neighbouring
        // lines match without counting their length.
        glTexCoord2f(points[i].x / kPatternSize, points[i].y / kPatternSize);
        glVertex2f(points[i].x + kPixelOffset, points[i].y + kPixelOffset);
    }
    glEnd();
    // The shift is taken back before the pass ends, so that later textures on this unit are not
    // displaced.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    endTilePass();
}

void FastViewport::Draw_DotsOverlay(const FPoint* points, int count, const QColor& colour, double size)
{
    if (!points || count < 1 || clampedAlpha(colour) < 0.00001)
        return;
    setColour(colour, false);
    // The point size is global state as well and goes back to 1 after the draw.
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
    contrastPasses([&] {
        glBegin(GL_POINTS);
        for (int i = 0; i < count; ++i)
            glVertex2f(points[i].x + kPixelOffset, points[i].y + kPixelOffset);
        glEnd();
    });
    endInvert();
    glPointSize(1.0f);
}

void FastViewport::Draw_RectOverlay(const FPoint* corners, const QColor& colour)
{
    if (!corners || clampedAlpha(colour) < 0.00001)
        return;
    setColour(colour, false);
    // While a clip mask is being built, the rectangle goes to the mask's depth, so the same call
    // can shape a mask. A fully transparent colour has already returned above, so a mask shape
    // needs a visible colour even though none of it reaches the screen.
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
    // The fan joins the centre to each pair of neighbouring arc points, so a count of 2 is the
    // smallest pie. It does not close by itself: a full circle has to repeat its first arc point
    // at the end.
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(centre.x, centre.y, z);
    for (int i = 0; i < count; ++i)
        glVertex3f(arc[i].x, arc[i].y, z);
    glEnd();
    endColour();
}

} // namespace GPU
} // namespace Nuvel
