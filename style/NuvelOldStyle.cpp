/*
 * Draws sliders from skin images on top of Qt's Windows style and hands other controls on to that
 * style. The image sizes feed pixelMetric, which feeds both the size hint and the rectangles
 * QCommonStyle works out; drawComplexControl then places the images in those rectangles. Images to
 * be painted come through getPixmap and the application-wide pixmap cache, while measuring goes
 * round getPixmap and its counters. The counters are shared by all instances.
 */
#include "style/NuvelOldStyle.h"

#include "style/SkinFiles.h"

#include <QPainter>
#include <QPixmapCache>
#include <QPolygon>
#include <QStyleOption>
#include <QStyleFactory>
#include <QVariant>

namespace Nuvel {
namespace Style {

// QProxyStyle takes ownership of the style made here.
NuvelOldStyle::NuvelOldStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
    setObjectName(QStringLiteral("NuvelOldStyle"));
    setProperty("ResourcePath", QStringLiteral(":/OldStyle/"));
}

NuvelOldStyle::~NuvelOldStyle() = default;

// The property is read on each call, so prefix() follows a later change of "ResourcePath".
QString NuvelOldStyle::prefix() const { return property("ResourcePath").toString(); }

bool NuvelOldStyle::getPixmap(char const* name, QPixmap& out) const { return loadPixmap(name, out); }

namespace {
NuvelOldStyle::LookupCounts g_counts;  // GUI thread only, as the lookup
} // namespace

// Lookups minus loads gives the cache hits: 5 lookups and 2 loads mean 3 hits. A load is counted
// when it is tried, even if it fails.
NuvelOldStyle::LookupCounts NuvelOldStyle::lookupCounts() { return g_counts; }

void NuvelOldStyle::resetLookupCounts() { g_counts = LookupCounts(); }

bool NuvelOldStyle::loadPixmap(char const* name, QPixmap& out) const
{
    QString const key = QString::fromUtf8(name);
    ++g_counts.lookups;
    if (QPixmapCache::find(key, &out))
        return true;
    ++g_counts.loads;
    // Loading into a local pixmap leaves `out` alone when both roots fail. A failure is not
    // cached, so the next lookup of that name tries the files again.
    QPixmap loaded;
    // The root through the virtual slot first (a subclass may answer with
    // another root), then the property itself.
    if (!loadSkinImage(prefix() + key, loaded) && !loadSkinImage(NuvelOldStyle::prefix() + key, loaded))
        return false;
    out = loaded;
    QPixmapCache::insert(key, out);
    return true;
}

namespace {

// The old skin reads its images straight from its root, uncached.
QSize oldImageSize(NuvelOldStyle const& style, char const* name)
{
    return QPixmap(style.prefix() + QLatin1String(name)).size();
}

} // namespace

// Slider sizes come from the images, so replacing an image changes the layout. A value still at -1
// after the switch means the question goes to the Windows style.
int NuvelOldStyle::pixelMetric(PixelMetric metric, QStyleOption const* option, QWidget const* widget) const
{
    int value = -1;
    auto const* slider = qstyleoption_cast<QStyleOptionSlider const*>(option);
    switch (metric) {
    case PM_SliderThickness:
        value = oldImageSize(*this, "skin/slider_brush.png").height();
        break;
    case PM_SliderControlThickness:
        value = oldImageSize(*this, "skin/slider_grey_brush.png").height();
        break;
    case PM_SliderLength:
        value = oldImageSize(*this, "skin/slider_brush.png").width();
        break;
    // With a slider option the value stays -1 and the Windows style supplies the offset; without
    // one the answer is 0.
    case PM_SliderTickmarkOffset:
        if (!slider)
            return 0;
        break;
    case PM_SliderSpaceAvailable:
        if (!slider)
            return 0;
        // This is the distance the handle can travel: a horizontal slider 200 px wide with a
        // handle image 12 px wide leaves 188. The image's width counts in both orientations, in
        // step with PM_SliderLength.
        value = (slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height()) -
                oldImageSize(*this, "skin/slider_brush.png").width();
        break;
    default:
        break;
    }
    // A missing image measures 0 (a null pixmap has size 0x0), so -1 is
    // only ever the Windows style's own answer to ask for.
    if (value != -1)
        return value;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int NuvelOldStyle::styleHint(StyleHint hint, QStyleOption const* option, QWidget const* widget,
                             QStyleHintReturn* returnData) const
{
    // A left click on the groove moves the handle straight to that point instead of by a page
    // step.
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize NuvelOldStyle::sizeFromContents(ContentsType type, QStyleOption const* option, QSize const& contents,
                                      QWidget const* widget) const
{
    if (type != CT_Slider)
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    auto const* slider = qstyleoption_cast<QStyleOptionSlider const*>(option);
    if (!slider)
        return contents;
    // The qualified calls use this class's metrics even if a subclass overrides pixelMetric.
    int thickness = NuvelOldStyle::pixelMetric(PM_SliderThickness, option, widget);
    int const ticks = NuvelOldStyle::pixelMetric(PM_SliderTickmarkOffset, option, widget);
    if (slider->tickPosition & QSlider::TicksAbove)
        thickness += ticks;
    // Both tests can hold, as TicksBothSides is the two flags together: a thickness of 20 with an
    // offset of 5 grows to 30.
    if (slider->tickPosition & QSlider::TicksBelow)
        thickness += ticks;
    QSize size = contents;
    // Just the size across the slider is replaced; the length along it stays as given in
    // `contents`.
    if (slider->orientation == Qt::Horizontal)
        size.setHeight(thickness);
    else
        size.setWidth(thickness);
    return size;
}

void NuvelOldStyle::drawComplexControl(ComplexControl control, QStyleOptionComplex const* option, QPainter* painter,
                                       QWidget const* widget) const
{
    // A custom control number selects the wedge-shaped slider, which also expects a
    // QStyleOptionSlider. The cast is needed because the sum is a plain integer.
    bool const wedge = control == ComplexControl(CC_CustomBase + 1);
    if (control != CC_Slider && !wedge) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    auto const* slider = qstyleoption_cast<QStyleOptionSlider const*>(option);
    if (!slider)
        return;
    if (wedge) {
        int const W = slider->rect.width(), H = slider->rect.height();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QColor(145, 148, 154));
        painter->setBrush(QColor(145, 160, 201));
        // The wedge rises from left to right. In a 100 by 30 rectangle its left edge runs from y
        // 24 to 25 and its right edge from y 5 to 25.
        QPolygon const wedgeShape({QPoint(4, H - 5), QPoint(W - 5, H - 5), QPoint(W - 5, 5), QPoint(4, H - 6)});
        painter->drawPolygon(wedgeShape, Qt::OddEvenFill);
        // Smoothing is switched on for the sloping edge alone, which is drawn again over the
        // polygon; the straight edges stay sharp.
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawLine(W - 5, 5, 4, H - 6);
        painter->setRenderHint(QPainter::Antialiasing, false);
        // A maximum of 0 has no ratio: the marker stays at the start.
        int const pos = slider->maximum != 0
                            ? static_cast<int>(static_cast<float>(W - 10) *
                                               (static_cast<float>(slider->sliderValue) / slider->maximum))
                            : 0;
        painter->setPen(Qt::black);
        painter->setBrush(Qt::white);
        // The marker's tip is at pos + 5, so it moves between 5 and W - 5 for values from 0 to the
        // maximum. With W = 110, a maximum of 100 and a value of 25, pos is 25 and the tip is at x
        // = 30.
        QPolygon const marker({QPoint(pos + 5, H - 9), QPoint(pos + 1, H - 5), QPoint(pos + 1, H - 1),
                               QPoint(pos + 9, H - 1), QPoint(pos + 9, H - 5)});
        painter->drawPolygon(marker, Qt::OddEvenFill);
        return;
    }
    QRect const groove = subControlRect(CC_Slider, option, SC_SliderGroove, widget);
    QRect const handle = subControlRect(CC_Slider, option, SC_SliderHandle, widget);
    bool const horizontal = slider->orientation == Qt::Horizontal;
    QPixmap image;
    // Groove and handle images are painted for horizontal sliders only; a vertical one gets just
    // its tick marks here.
    if ((slider->subControls & SC_SliderGroove) && groove.left() <= groove.right() &&
        groove.top() <= groove.bottom() && horizontal) {
        // The blue image is stretched over the part before the handle and the grey one over the
        // rest. For a groove 200 px wide starting at 0 and a handle at 50, they are 50 and 150 px
        // wide. An image that cannot be loaded leaves out its own part and no other.
        if (getPixmap("skin/slider_blue_brush.png", image))
            painter->drawPixmap(QRect(groove.left(), groove.top(), handle.left() - groove.left(), groove.height()),
                                image);
        if (getPixmap("skin/slider_grey_brush.png", image))
            painter->drawPixmap(QRect(handle.left(), handle.top(), groove.width() - handle.left(), groove.height()),
                                image);
        // The end pieces keep their own size and come after the stretched images, so they lie on
        // top of them.
        if (getPixmap("skin/slider_left_brush.png", image))
            painter->drawPixmap(groove.topLeft(), image);
        if (getPixmap("skin/slider_right_brush.png", image))
            painter->drawPixmap(QPoint(groove.right() - 1, groove.top()), image);
    }
    if ((slider->subControls & SC_SliderTickmarks) && slider->tickPosition != QSlider::NoTicks) {
        // The copy asks for tick marks alone; with the original option the Windows style would
        // also paint its own groove and handle over the images.
        QStyleOptionSlider ticks(*slider);
        ticks.subControls = SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(CC_Slider, &ticks, painter, widget);
    }
    // The handle comes last so that it covers groove and ticks. The image is fetched as the final
    // condition, so no lookup is counted when the handle is not to be drawn.
    if ((slider->subControls & SC_SliderHandle) && handle.left() <= handle.right() &&
        handle.top() <= handle.bottom() && horizontal && getPixmap("skin/slider_brush.png", image))
        painter->drawPixmap(handle.topLeft(), image);
}

QRect NuvelOldStyle::subControlRect(ComplexControl control, QStyleOptionComplex const* option, SubControl sub,
                                    QWidget const* widget) const
{
    // Calling QCommonStyle directly passes over the wrapped Windows style. For sliders it asks
    // back for the metrics, so the rectangles follow the image sizes from pixelMetric.
    return QCommonStyle::subControlRect(control, option, sub, widget);
}

QStyle::SubControl NuvelOldStyle::hitTestComplexControl(ComplexControl control, QStyleOptionComplex const* option,
                                                        QPoint const& point, QWidget const* widget) const
{
    // Hit testing takes the same route as subControlRect, so a click is judged by the rectangles
    // used for drawing. Change the two together.
    return QCommonStyle::hitTestComplexControl(control, option, point, widget);
}

} // namespace Style
} // namespace Nuvel
