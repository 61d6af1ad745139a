#include "effect/CorvantaFilter.h"

#include "datastorage/ConvertMemory.h"
#include "effect/DataUtils.h"
#include "effect/RGBCallback.h"
#include "effect/detail/OilRender.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/ProgressAdapter.h"

#include <QMetaObject>
#include <QThread>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace Nuvel {
namespace Effect {

using DataStorage::PixelPlane;

namespace {

// The planes' channels behind R, G, B: red, green, blue, or gray three
// times. False for other colour spaces.
bool colourChannels(PixelPlane const& plane, DataStorage::Channel ids[3])
{
    using namespace DataStorage;
    if (plane.hasChannel(chRed) && plane.hasChannel(chGreen) && plane.hasChannel(chBlue)) {
        ids[0] = chRed;
        ids[1] = chGreen;
        ids[2] = chBlue;
        return true;
    }
    if (plane.hasChannel(chGray)) {
        ids[0] = ids[1] = ids[2] = chGray;
        return true;
    }
    return false;
}

// One channel's rectangle into byte `offset` of the interleaved 8-bit frame.
void readChannel(DataStorage::DataChannel const& channel, IRect const& rect, std::uint8_t* frame, int offset)
{
    int const w = rect.width(), h = rect.height();
    int const type = channel.type();
    int const size = DataStorage::sampleSize(type);
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h) * std::size_t(size));
    DataStorage::getData(channel, rect, samples.data(), unsigned(w * size));
    DataStorage::convertMemory2D(frame + offset, samples.data(), DataStorage::ChannelType_u8, type, w, h, 4, size,
                                 4 * w, w * size);
}

void writeChannel(DataStorage::DataChannel& channel, IRect const& rect, std::uint8_t const* frame, int offset)
{
    int const w = rect.width(), h = rect.height();
    int const type = channel.type();
    int const size = DataStorage::sampleSize(type);
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h) * std::size_t(size));
    DataStorage::convertMemory2D(samples.data(), frame + offset, type, DataStorage::ChannelType_u8, w, h, size, 4,
                                 w * size, 4 * w);
    DataStorage::setData(channel, rect, samples.data(), unsigned(w * size));
}

// The plane's alpha (255 without one) into the frame's alpha bytes.
void readAlpha(PixelPlane const& plane, IRect const& rect, std::uint8_t* frame)
{
    if (plane.hasChannel(DataStorage::chAlpha)) {
        readChannel(*plane.channelReadOnly(DataStorage::chAlpha), rect, frame, 3);
    } else {
        std::size_t const n = std::size_t(rect.width()) * std::size_t(rect.height());
        for (std::size_t i = 0; i < n; ++i)
            frame[4 * i + 3] = 255;
    }
}

void readFrame(PixelPlane const& plane, IRect const& rect, std::uint8_t* frame)
{
    DataStorage::Channel ids[3];
    bool const colour = colourChannels(plane, ids);
    for (int c = 0; c < 3; ++c)
        if (colour)
            readChannel(*plane.channelReadOnly(ids[c]), rect, frame, c);
    readAlpha(plane, rect, frame);
}

// Writes R, G, B (gray: their luminance) and, when asked, alpha.
void writeFrame(PixelPlane& plane, IRect const& rect, std::uint8_t const* frame, bool alpha)
{
    using namespace DataStorage;
    if (plane.hasChannel(chRed) && plane.hasChannel(chGreen) && plane.hasChannel(chBlue)) {
        writeChannel(*plane.channelWriteOnly(rect, chRed), rect, frame, 0);
        writeChannel(*plane.channelWriteOnly(rect, chGreen), rect, frame, 1);
        writeChannel(*plane.channelWriteOnly(rect, chBlue), rect, frame, 2);
    } else if (plane.hasChannel(chGray)) {
        std::size_t const n = std::size_t(rect.width()) * std::size_t(rect.height());
        std::vector<std::uint8_t> gray(n * 4);
        for (std::size_t i = 0; i < n; ++i) {
            float const y = 0.299f * frame[4 * i] + 0.587f * frame[4 * i + 1] + 0.114f * frame[4 * i + 2];
            gray[4 * i] = std::uint8_t(y + 0.5f);
        }
        writeChannel(*plane.channelWriteOnly(rect, chGray), rect, gray.data(), 0);
    }
    if (alpha && plane.hasChannel(chAlpha))
        writeChannel(*plane.channelWriteOnly(rect, chAlpha), rect, frame, 3);
}

// Shows frames through the window's slot: the frame goes into the
// document's effect plane, then Show() blocks until the window took it.
class LiveView final : public Effect::FrameSink
{
public:
    LiveView(DataUtils* document, QObject const* receiver) : m_document(document)
    {
        m_callback.document = document;
        // A receiver in this very thread would wait for itself: call it
        // directly instead.
        Qt::ConnectionType const type = receiver->thread() == QThread::currentThread()
                                            ? Qt::DirectConnection
                                            : Qt::BlockingQueuedConnection;
        m_connected = QObject::connect(&m_callback, SIGNAL(Show()), receiver, SLOT(OnShow()), type);
    }
    ~LiveView() override { QObject::disconnect(&m_callback, nullptr, nullptr, nullptr); }

    void show(std::uint8_t const* frame, int w, int h) override
    {
        m_callback.width = w;
        m_callback.height = h;
        m_callback.frame = frame;
        if (m_document) {
            PixelPlane& plane = m_document->effectPlane();
            IRect const rect(0, 0, std::min(w, plane.width()), std::min(h, plane.height()));
            if (!rect.isEmpty()) {
                if (rect.width() == w)
                    writeFrame(plane, rect, frame, false);
                else {
                    // A plane narrower than the frame: rows of its width.
                    std::vector<std::uint8_t> part(std::size_t(rect.width()) * std::size_t(rect.height()) * 4);
                    for (int y = 0; y < rect.height(); ++y)
                        std::copy(frame + std::size_t(y) * std::size_t(w) * 4,
                                  frame + (std::size_t(y) * std::size_t(w) + std::size_t(rect.width())) * 4,
                                  part.begin() + std::ptrdiff_t(y) * rect.width() * 4);
                    writeFrame(plane, rect, part.data(), false);
                }
            }
        }
        if (m_connected)
            emit m_callback.Show();
    }

private:
    DataUtils* m_document;
    RGBCallback m_callback;
    bool m_connected = false;
};

// The destination of a painting of `rect` of `source` into another plane:
// `destination` itself when it has the rectangle's size and colour
// channels, else a new plane like the source's. Alpha is written too.
void prepareDestination(PixelPlane const& source, int w, int h, PixelPlane& destination)
{
    DataStorage::Channel ids[3];
    if (destination.width() != w || destination.height() != h || !colourChannels(destination, ids))
        destination = PixelPlane(source.channelSet(DataStorage::ChannelFilter(DataStorage::cfColor |
                                                                              DataStorage::cfAlpha)),
                                 source.commonType() ? source.commonType() : DataStorage::ChannelType_u8,
                                 ISize(w, h), source.profile());
}

// The render's rows from the source plane and into the destination, band
// by band: no whole 8-bit frame of the rectangle is held. The destination
// is touched only once the painting is written.
class PlaneRows final : public Effect::FrameRows
{
public:
    PlaneRows(PixelPlane const& source, IRect const& rect, PixelPlane& destination)
        : m_source(source), m_rect(rect), m_destination(destination), m_inPlace(&destination == &source)
    {
    }

    void read(int first, int count, std::uint8_t* rgba) override
    {
        readFrame(m_source, band(first, count), rgba);
    }

    void write(int first, int count, std::uint8_t* rgba) override
    {
        if (m_inPlace) {
            writeFrame(m_destination, band(first, count), rgba, false);
            return;
        }
        std::call_once(m_prepared, [this] {
            prepareDestination(m_source, m_rect.width(), m_rect.height(), m_destination);
        });
        readAlpha(m_source, band(first, count), rgba);
        writeFrame(m_destination, IRect(0, first, m_rect.width(), first + count), rgba, true);
    }

private:
    // Rows [first, first + count) of the rectangle, in the source's
    // coordinates.
    IRect band(int first, int count) const
    {
        return IRect(m_rect.left, m_rect.top + first, m_rect.right, m_rect.top + first + count);
    }

    PixelPlane const& m_source;
    IRect const m_rect;
    PixelPlane& m_destination;
    bool const m_inPlace;
    std::once_flag m_prepared;
};

} // namespace

bool CorvantaFilter::FilterCore(DataUtils* document, OilstrOption const& options, IRect const& requested,
                                PixelPlane const& source, PixelPlane& destination, LineList const* lines,
                                DataStorage::ProgressData* progress, QObject const* live) const
{
    // Only the part of the rectangle inside the source can be read.
    IRect const rect = requested.intersected(source.rect());
    int const w = rect.width(), h = rect.height();
    if (w < 10 || h < 10) {
        if (&destination != &source)
            destination = source;
        return true;
    }
    DataStorage::Channel ids[3];
    if (!colourChannels(source, ids)) {
        qWarning("FilterCore: the source has neither RGB nor gray channels; nothing painted");
        if (&destination != &source)
            destination = source;
        return true;
    }

    Effect::ProgressAdapter adapter(progress);
    Effect::RenderGeometry const geometry{w, h, rect.left, rect.top, source.width(), source.height()};
    if (!live) {
        // Rows straight from the source and into the destination.
        PlaneRows rows(source, rect, destination);
        if (Effect::renderOil(rows, geometry, options, lines, progress ? &adapter : nullptr) ==
            Effect::RenderOutcome::Cancelled)
            return false;
        return !(progress && progress->canceled());
    }

    // Live frames need the whole frame.
    Effect::PlaneBuffer<std::uint8_t> frame(std::size_t(w) * std::size_t(h) * 4);
    readFrame(source, rect, frame.data());
    Effect::RenderOutcome outcome;
    {
        LiveView view(document, live);
        outcome = Effect::renderOil(frame.data(), geometry, options, lines, progress ? &adapter : nullptr, &view);
    }
    if (outcome == Effect::RenderOutcome::Cancelled)
        return false;

    if (&destination == &source) {
        writeFrame(destination, rect, frame.data(), false);
    } else {
        prepareDestination(source, w, h, destination);
        writeFrame(destination, IRect(0, 0, w, h), frame.data(), true);
    }
    return !(progress && progress->canceled());
}

bool CorvantaFilter::FilterCore(DataUtils* document, OilstrOption const& options, IRect const& rect,
                                DataStorage::DataPyramid const& source, PixelPlane& destination, LineList const* lines,
                                DataStorage::ProgressData* progress, QObject const* live) const
{
    PixelPlane const plane = DataUtils::fullPlane(source);
    return FilterCore(document, options, rect, plane, destination, lines, progress, live);
}

} // namespace Effect
} // namespace Nuvel
