/*
 * Draws a gradient band with movable thumbs at positions from 0 to 1 and turns mouse drags into
 * value signals. A press chooses a thumb by walking m_stacking from front to back, moves and the
 * release go through calsSliderPos to dragStep, which applies the limits and the pair rules, and
 * the release decides whether to commit. In glue mode thumbs 0 and 1, 2 and 3 and so on form pairs
 * that can stand together or apart. The per-thumb vectors share one index and one length, set by
 * setPointList, and paintEvent rebuilds thumb images that were dropped or whose shape changed.
 */
#include "gui/RangeGradientSlider.h"

#include "gui/ParamMath.h"
#include "style/Skin.h"

#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace GUI {

namespace {

// The tip is in column 4 of 9, which is where the offsets of 4 and the travel of width() - 9 come
// from.
constexpr int kThumbWidth = 9;
constexpr int kThumbHeight = 8;
constexpr int kGrabReach = 5;
constexpr int kDefferedTickMs = 32;
// Four ticks of 32 ms make about 128 ms without movement before defferedValueChanged.
constexpr int kDefferedTicks = 4;

// The thumb bitmaps, rows top to bottom: ' ' transparent, '!' outline,
// '#' fill.
char const* const kWhole[kThumbHeight] = {"    !    ", "   !#!   ", "  !###!  ", " !#####! ",
                                          "!#######!", "!#######!", "!#######!", "!!!!!!!!!"};
// The halves keep the full nine columns with the tip in column 4, so thumbX places every shape
// alike.
char const* const kLeftHalf[kThumbHeight] = {"    !    ", "   !!    ", "  !#!    ", " !##!    ",
                                             "!###!    ", "!###!    ", "!###!    ", "!!!!!    "};
char const* const kPair[kThumbHeight] = {"    !    ", "   !#!   ", "  !###!  ", " !#####! ",
                                         "!#######!", "!###!###!", "!###!###!", "!!!!!!!!!"};
char const* const kRightHalf[kThumbHeight] = {"    !    ", "    !!   ", "    !#!  ", "    !##! ",
                                              "    !###!", "    !###!", "    !###!", "    !!!!!"};

QPixmap renderThumb(char const* const* rows, QColor const& fill, QColor const& outline)
{
    QImage image(kThumbWidth, kThumbHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < kThumbHeight; ++y)
        for (int x = 0; x < kThumbWidth; ++x) {
            char const c = rows[y][x];
            if (c == '!')
                image.setPixelColor(x, y, outline);
            else if (c == '#')
                image.setPixelColor(x, y, fill);
        }
    return QPixmap::fromImage(image);
}

// round(v), halves away from zero.
int roundAway(double v) { return roundToInt32(v); }

} // namespace

RangeGradientSlider::RangeGradientSlider(QWidget* parent) : QWidget(parent) { setPointList({0.0f}); }

RangeGradientSlider::~RangeGradientSlider() { stopDefferedTimer(); }

// The tolerance decides both whether a pair counts as together and whether a drag step is a change
// at all.
bool RangeGradientSlider::equal(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

// True when bandRect holds at least one pixel. It also implies a width of 9 or more, which the
// clamp in mousePressEvent needs for its upper bound.
bool RangeGradientSlider::usable() const { return width() - 5 > 3 && height() - 5 > 0; }

// Both corners are inclusive. At width 109 the band covers x 4 to 104, exactly the columns the
// thumb tips can reach.
QRect RangeGradientSlider::bandRect() const { return QRect(QPoint(4, 1), QPoint(width() - 5, height() - 5)); }

// Gives the left edge of the thumb image, not its tip: at width 109, position 0.25 gives 25 and
// the tip lies at 29.
int RangeGradientSlider::thumbX(float position) const { return roundAway(double(position) * (width() - 9)); }

// Front thumb first. The indices are stored as floats, which hold whole numbers of this size
// exactly.
std::vector<int> RangeGradientSlider::stackingOrder() const
{
    std::vector<int> order;
    for (float f : m_stacking)
        order.push_back(int(f));
    return order;
}

// A null pixmap is the mark by which paintEvent knows to render a thumb again.
void RangeGradientSlider::dropImages()
{
    for (auto& image : m_images)
        image = QPixmap();
}

void RangeGradientSlider::resetGrab()
{
    // A negative index means that no drag is running; the mouse handlers test this value.
    m_grabbed = -1;
    m_grabbedPartner = -1;
    m_grabbedStart = m_partnerStart = 0;
    m_grabOffset = 0;
    m_firstMovePending = false;
}

// Replaces the thumbs and resets their colours, fixed flags and stacking, so colours are set after
// this call. The positions are taken as given, without sorting or clamping. A drag under way ends
// without valueCommit.
void RangeGradientSlider::setPointList(std::vector<float> const& positions)
{
    size_t const n = positions.size();
    m_positions = positions;
    m_stacking.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_stacking[i] = float(i);
    m_fill.assign(n, QColor(Qt::white));
    m_outline.assign(n, QColor(Qt::black));
    m_fixed.assign(n, false);
    m_images.assign(n, QPixmap());
    m_imageShapes.assign(n, Shape::None);
    // A drag in progress refers to the old thumbs.
    if (m_grabbed >= 0) {
        stopDefferedTimer();
        resetGrab();
    }
    update();
}

void RangeGradientSlider::getPointList(std::vector<float>& positions) const { positions = m_positions; }

float RangeGradientSlider::getPos(int index) const
{
    if (index < 0 || index >= count())
        return -1.0f;
    return m_positions[size_t(index)];
}

void RangeGradientSlider::setColors(int index, QColor const& fill, QColor const& outline)
{
    if (index < 0 || index >= count())
        return;
    m_fill[size_t(index)] = fill;
    m_outline[size_t(index)] = outline;
    m_images[size_t(index)] = QPixmap();
    update();
}

void RangeGradientSlider::setBrushColors(QColor const& start, QColor const& end)
{
    if (start != m_bandStart || end != m_bandEnd) {
        m_bandStart = start;
        m_bandEnd = end;
        // No real band has this width, so the next paintEvent rebuilds the gradient brush.
        m_bandWidth = -1;
        update();
    }
}

// Fixes or frees a thumb together with its glue partner. A position outside 0 to 1 leaves both
// where they are; one inside puts both on the same spot. No signal is emitted.
void RangeGradientSlider::setFixed(int index, bool fixed, float position)
{
    if (index < 0 || index >= count())
        return;
    bool const move = position >= 0.0f && position <= 1.0f;
    int const partner = glueSlider(index);
    for (int i : {index, partner}) {
        if (i < 0)
            continue;
        m_fixed[size_t(i)] = fixed;
        if (move)
            m_positions[size_t(i)] = position;
    }
    update();
}

bool RangeGradientSlider::isFixed(int index) const
{
    return index >= 0 && index < count() && m_fixed[size_t(index)];
}

void RangeGradientSlider::setGlueMode(bool on)
{
    if (on == m_glue)
        return;
    m_glue = on;
    dropImages();
    update();
}

void RangeGradientSlider::setCanOverlap(bool on)
{
    if (on == m_canOverlap)
        return;
    m_canOverlap = on;
    dropImages();
    // dragStep limits a thumb by its index neighbours, which needs ascending positions. Only
    // positions are sorted: {0.8, 0.2} becomes {0.2, 0.8} while colours and fixed flags stay with
    // their index.
    if (!on)
        std::sort(m_positions.begin(), m_positions.end());
    update();
}

// Even indices pair with the next one, odd with the previous. With five thumbs index 4 has no
// partner and gives -1, as does every index outside glue mode.
int RangeGradientSlider::glueSlider(int index) const
{
    if (!m_glue || index < 0 || index >= count())
        return -1;
    if (index % 2)
        return index - 1;
    return index + 1 < count() ? index + 1 : -1;
}

// A negative index asks whether any thumb stands at the position. A negative position with a valid
// index matches whatever the thumb's place is.
bool RangeGradientSlider::isEqualValue(int index, float position) const
{
    if (index < 0) {
        if (position < 0)
            return false;
        for (float p : m_positions)
            if (equal(p, position))
                return true;
        return false;
    }
    if (index >= count())
        return false;
    return position < 0 || equal(position, m_positions[size_t(index)]);
}

bool RangeGradientSlider::together(int index) const
{
    int const partner = glueSlider(index);
    return partner >= 0 && equal(m_positions[size_t(index)], m_positions[size_t(partner)]);
}

void RangeGradientSlider::startDefferedTimer()
{
    // The count restarts even when the timer is already running, and the running timer is kept.
    m_tickCount = 0;
    if (!m_defferedTimer)
        m_defferedTimer = startTimer(kDefferedTickMs);
}

void RangeGradientSlider::stopDefferedTimer()
{
    if (m_defferedTimer)
        killTimer(m_defferedTimer);
    m_defferedTimer = 0;
}

void RangeGradientSlider::timerEvent(QTimerEvent* event)
{
    if (!m_defferedTimer || event->timerId() != m_defferedTimer) {
        QWidget::timerEvent(event);
        return;
    }
    // dragStep sets the count back to zero, so only a pause in the drag reaches the limit. The
    // timer keeps running afterwards, so a thumb held still is reported again every four ticks.
    if (++m_tickCount < kDefferedTicks)
        return;
    m_tickCount = 0;
    emit defferedValueChanged();
}

float RangeGradientSlider::pointerToPosition(int x) const
{
    int const travel = width() - 9;
    if (travel <= 0)
        return 0.0f;
    // The grab offset keeps the thumb from jumping to the pointer. At width 109, a thumb at 0.5
    // pressed at x 56 has offset -2, and moving to x 66 gives (66 - 4 - 2) / 100 = 0.6.
    float const t = float(x - 4 + m_grabOffset) / float(travel);
    return std::clamp(t, 0.0f, 1.0f);
}

void RangeGradientSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || count() == 0 || m_grabbed >= 0 || !usable())
        return;
    resetGrab();
    // Shifted by 4 so that the pointer is compared with thumbX values, which are left edges.
    int const xp = std::clamp(event->pos().x() - 4, 0, width() - 9);
    bool const separate = event->modifiers() & Qt::ControlModifier;
    for (float f : m_stacking) {
        int const i = int(f);
        if (m_fixed[size_t(i)])
            continue;
        int const j = glueSlider(i);
        int const xi = thumbX(m_positions[size_t(i)]);
        if (j < 0 || (!separate && together(i))) {
            // A single thumb, or a together pair held as one.
            if (std::abs(xp - xi) <= kGrabReach) {
                // The partner stays -1 here, which marks the pair as held as one; dragStep then
                // never hands the drag over to the other half.
                m_grabbed = i;
                m_grabOffset = xi - xp;
                break;
            }
            continue;
        }
        // A pair: hit on its outer halves only.
        int const xj = thumbX(m_positions[size_t(j)]);
        // With halves at x 30 and 60, 25 to 30 grabs the left one, 60 to 65 the right one, and 33
        // neither. Thumb i is tested first, so the front one wins when both stand on the same
        // spot.
        bool const left = i % 2 == 0;
        int hit = -1;
        if (left) {
            if (xp >= xi - kGrabReach && xp <= xi)
                hit = i;
            else if (xp >= xj && xp <= xj + kGrabReach)
                hit = j;
        } else {
            if (xp >= xi && xp <= xi + kGrabReach)
                hit = i;
            else if (xp >= xj - kGrabReach && xp <= xj)
                hit = j;
        }
        if (hit < 0 || m_fixed[size_t(hit)])
            continue;
        m_grabbed = hit;
        m_grabbedPartner = glueSlider(hit);
        m_grabOffset = thumbX(m_positions[size_t(hit)]) - xp;
        break;
    }
    if (m_grabbed < 0)
        return;
    // Start positions are kept so that the release can tell a real change from a thumb that came
    // back.
    m_grabbedStart = m_positions[size_t(m_grabbed)];
    if (m_grabbedPartner >= 0)
        m_partnerStart = m_positions[size_t(m_grabbedPartner)];
    m_firstMovePending = true;

    // A stack at either end, where the grabbed thumb has no room to move, is
    // pulled apart by the neighbour that can.
    if (m_glue && glueSlider(m_grabbed) >= 0) {
        // With positions {0.2, 1, 1, 1}, thumb 2 is blocked on the left by thumb 1 and on the
        // right by the end, so thumb 1 takes over the drag. At the lower end, {0, 0, 0, 0.7}
        // passes it from thumb 1 to thumb 2.
        int const c = m_grabbed;
        float const pc = m_positions[size_t(c)];
        int neighbour = -1;
        if (c % 2 == 0 && c > 0 && std::fabs(pc - 1.0f) <= 1e-6f && equal(pc, m_positions[size_t(c - 1)]))
            neighbour = c - 1;
        else if (c % 2 == 1 && c + 1 < count() && std::fabs(pc) <= 1e-6f && equal(pc, m_positions[size_t(c + 1)]))
            neighbour = c + 1;
        if (neighbour >= 0 && !m_fixed[size_t(neighbour)]) {
            m_grabbed = neighbour;
            m_grabbedPartner = -1;
            m_grabbedStart = m_positions[size_t(neighbour)];
            m_firstMovePending = false;
            // Measured again from the thumb that is now dragged, so it starts without a jump.
            m_grabOffset = thumbX(m_grabbedStart) - xp;
        }
    }

    // The grabbed thumb to the front, its partner right behind it.
    auto moveToFront = [this](int index) {
        // Erasing before inserting keeps each index in the list once.
        auto it = std::find(m_stacking.begin(), m_stacking.end(), float(index));
        if (it != m_stacking.end())
            m_stacking.erase(it);
        m_stacking.insert(m_stacking.begin(), float(index));
    };
    int const partner = glueSlider(m_grabbed);
    if (partner >= 0)
        moveToFront(partner);
    moveToFront(m_grabbed);
    update();
    if (m_defferedOn)
        startDefferedTimer();
}

// Moves thumb c towards t and applies the limits and the glue rules; mouse drags and updSlider
// both end here. When overlapping is allowed the whole block of limits is skipped, so a thumb
// moves freely and its partner stays.
void RangeGradientSlider::dragStep(int c, float t, bool separate)
{
    if (c < 0 || c >= count())
        return;
    float& pc = m_positions[size_t(c)];
    t = std::clamp(t, 0.0f, 1.0f);
    if (equal(t, pc))
        return;
    int const j = glueSlider(c);
    if (!m_canOverlap) {
        // Without a neighbour the end of the band is the limit. In glue mode with {0.1, 0.3, 0.6,
        // 0.9}, thumb 0 may go up to 0.6, past its partner at 0.3.
        float lo = 0.0f, hi = 1.0f;
        int below = c - 1, above = c + 1;
        if (j >= 0) {
            // The partner does not limit.
            if (c % 2 == 0)
                above = c + 2;
            else
                below = c - 2;
        }
        if (below >= 0)
            lo = m_positions[size_t(below)];
        if (above < count())
            hi = m_positions[size_t(above)];
        // Ordering the bounds keeps std::clamp valid when the positions given to setPointList were
        // not ascending.
        t = std::clamp(t, std::min(lo, hi), std::max(lo, hi));
        // Checked again after clamping, so pushing against a limit emits nothing.
        if (equal(t, pc))
            return;

        if (j >= 0) {
            float& pj = m_positions[size_t(j)];
            bool const wasTogether = equal(pc, pj);
            bool const left = c % 2 == 0;
            // True when the thumb reaches or crosses its partner; the partner is then pushed
            // along, so thumb 0 dragged from 0.1 to 0.5 takes a partner at 0.3 to 0.5.
            bool const towards = left ? t >= pj : t <= pj;
            if (towards) {
                if (m_firstMovePending && wasTogether && separate && c == m_grabbed && m_grabbedPartner == j) {
                    // Pulling a together pair apart: the thumb on the side
                    // of the motion is dragged from now on.
                    std::swap(m_grabbed, m_grabbedPartner);
                    // The start positions change places with the indices, otherwise the release
                    // would compare each thumb with the other's start. With both at 0.5 and a
                    // first step to 0.52, thumb 0 stays and thumb 1 is dragged on.
                    std::swap(m_grabbedStart, m_partnerStart);
                    m_firstMovePending = false;
                    m_positions[size_t(j)] = t;
                    m_images[size_t(c)] = QPixmap();
                    m_images[size_t(j)] = QPixmap();
                    update();
                    if (m_defferedOn)
                        m_tickCount = 0;
                    emit valueChanged(j, t);
                    return;
                }
                pj = t;
            } else if (wasTogether && !separate) {
                // Moving away, a together pair stays joined unless separation was asked for; a
                // pair already apart just widens.
                pj = t;
            }
            if (wasTogether != equal(t, pj)) {
                m_images[size_t(c)] = QPixmap();
                m_images[size_t(j)] = QPixmap();
            }
        }
    }
    // Only the first effective step may hand the drag to the partner, so later steps must find
    // this cleared.
    m_firstMovePending = false;
    pc = t;
    update();
    if (m_defferedOn && m_grabbed >= 0)
        m_tickCount = 0;
    // Emitted after the positions are stored, so getPos already returns the new value. Only c is
    // named, even when its partner moved to the same place.
    emit valueChanged(c, t);
}

void RangeGradientSlider::updSlider(int index, float position, bool separate) { dragStep(index, position, separate); }

void RangeGradientSlider::calsSliderPos(int x, bool separate)
{
    if (m_grabbed >= 0)
        dragStep(m_grabbed, pointerToPosition(x), separate);
}

void RangeGradientSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grabbed >= 0)
        calsSliderPos(event->pos().x(), event->modifiers() & Qt::ControlModifier);
}

void RangeGradientSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_grabbed < 0)
        return;
    // The release point counts as a last step, in case no move event reported it.
    calsSliderPos(event->pos().x(), event->modifiers() & Qt::ControlModifier);
    if (m_defferedOn)
        stopDefferedTimer();
    bool moved = !equal(m_positions[size_t(m_grabbed)], m_grabbedStart);
    if (m_grabbedPartner >= 0 && !equal(m_positions[size_t(m_grabbedPartner)], m_partnerStart))
        moved = true;
    // Done after the comparison, which needs the grab state, and before the signals, so that
    // receivers find no drag running.
    resetGrab();
    if (moved) {
        if (m_defferedOn)
            emit defferedValueChanged();
        emit valueCommit();
    }
}

// A together pair is drawn once, by its even thumb; the odd one gets None. A last thumb without a
// partner also takes the Pair shape, since it is never apart.
RangeGradientSlider::Shape RangeGradientSlider::shapeOf(int i) const
{
    if (!m_glue)
        return Shape::Whole;
    bool const apart = glueSlider(i) >= 0 && !together(i);
    if (i % 2 == 0)
        return apart ? Shape::LeftHalf : Shape::Pair;
    return apart ? Shape::RightHalf : Shape::None;
}

void RangeGradientSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int const W = width(), H = height();
    painter.fillRect(rect(), palette().window());
    if (!usable())
        return;

    // The sunken frame around the band.
    using Nuvel::Style::Skin::getColor;
    painter.setPen(getColor(Nuvel::Style::Skin::RangeGradientSlider1, QColor(135, 131, 126)));
    painter.drawLine(3, 0, W - 4, 0);
    painter.drawLine(3, 0, 3, H - 4);
    painter.setPen(getColor(Nuvel::Style::Skin::RangeGradientSlider2, QColor(Qt::white)));
    painter.drawLine(W - 4, 0, W - 4, H - 4);
    painter.drawLine(3, H - 4, W - 4, H - 4);

    // The brush depends on the band's width, W - 8, so it is rebuilt after a resize or when
    // setBrushColors has invalidated the width.
    if (m_bandWidth != W - 8) {
        QLinearGradient gradient(0, 0, W - 8, 0);
        gradient.setColorAt(0, m_bandStart);
        gradient.setColorAt(1, m_bandEnd);
        m_bandBrush = QBrush(gradient);
        m_bandWidth = W - 8;
    }
    painter.fillRect(bandRect(), m_bandBrush);

    // Thumb images, rebuilt where dropped or showing another shape.
    for (int i = 0; i < count(); ++i) {
        Shape const shape = shapeOf(i);
        size_t const k = size_t(i);
        if (!m_images[k].isNull() && m_imageShapes[k] == shape)
            continue;
        m_imageShapes[k] = shape;
        switch (shape) {
        case Shape::None: m_images[k] = QPixmap(); break;
        case Shape::Whole:
            // Equal neighbours share one pixmap. The loop runs upward, so the image of k - 1 is
            // already up to date here.
            if (i > 0 && m_fill[k] == m_fill[k - 1] && m_outline[k] == m_outline[k - 1] && !m_images[k - 1].isNull() &&
                m_imageShapes[k - 1] == Shape::Whole)
                m_images[k] = m_images[k - 1];
            else
                m_images[k] = renderThumb(kWhole, m_fill[k], m_outline[k]);
            break;
        case Shape::LeftHalf: m_images[k] = renderThumb(kLeftHalf, m_fill[k], m_outline[k]); break;
        case Shape::Pair: m_images[k] = renderThumb(kPair, m_fill[k], m_outline[k]); break;
        case Shape::RightHalf: m_images[k] = renderThumb(kRightHalf, m_fill[k], m_outline[k]); break;
        }
    }
    // Back to front.
    for (auto it = m_stacking.rbegin(); it != m_stacking.rend(); ++it) {
        int const i = int(*it);
        if (m_glue && i % 2 == 1 && together(i))
            continue;
        QPixmap const& image = m_images[size_t(i)];
        if (!image.isNull())
            painter.drawPixmap(thumbX(m_positions[size_t(i)]), H - kThumbHeight, image);
    }
}

} // namespace GUI
} // namespace Nuvel
