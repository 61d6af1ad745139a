#include "colorstorage/QImageBridge.h"
#include "cmm/Round.h"
#include "colorstorage/XFormCache.h"
#include "cmm/cProcessing.h"

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ScaleData.h"
#include "colorstorage/QImageExchange.h"

#include "colorstorage/GetProcessingCMM.h"

#include <vector>

#include <QPixmap>
#include <QtEndian>

namespace Nuvel {
namespace DataStorage {

namespace {

QImage To32Bit(const QImage& source)
{
    if (source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32)
        return source;
    return source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Byte-wise floor average of two 32-bit pixels without overflow.
inline quint32 Avg(quint32 p, quint32 q) { return ((p ^ q) >> 1 & 0x7F7F7F7Fu) + (p & q); }

} // namespace

namespace {

template <class T>
inline int IndexOf(T v);
template <>
inline int IndexOf<uint8_t>(uint8_t v) { return v; }
template <>
inline int IndexOf<uint16_t>(uint16_t v) { return v / 257; }
// Float samples outside 0..1 are held within the table.
template <>
inline int IndexOf<float>(float v) { return std::min(255, std::max(0, CMM::RoundHalfAway(double(v) * 255.0))); }
template <>
inline int IndexOf<double>(double v) { return std::min(255, std::max(0, CMM::RoundHalfAway(v * 255.0))); }

template <class T>
void RenderChannel(QImage& img, const DataChannel& ch, const QVector<QRgb>& table, bool rgb32)
{
    const int side = DataChannel::TileSide;
    DataChannel::TileReadOnly cursor(&ch, 0);
    for (int ty = 0; ty < ch.tilesDown(); ++ty) {
        for (int tx = 0; tx < ch.tilesAcross(); ++tx) {
            cursor.switchTo(ch.tileIndex(tx, ty));
            const T* s = cursor.samples<T>();
            T uniform = T();
            if (!s)
                cursor.getMonotoneValue(&uniform);
            const int x0 = tx * side, y0 = ty * side;
            const int w = std::min(side, ch.width() - x0), h = std::min(side, ch.height() - y0);
            for (int y = 0; y < h; ++y) {
                uchar* row = img.scanLine(y0 + y);
                for (int x = 0; x < w; ++x) {
                    const int i = IndexOf<T>(s ? s[y * side + x] : uniform);
                    if (rgb32)
                        reinterpret_cast<QRgb*>(row)[x0 + x] = table[i];
                    else
                        row[x0 + x] = uchar(i);
                }
            }
        }
    }
}

} // namespace

bool DataChannel2QImage(QImage& image, const DataChannel* channel, const QColor& colour, bool rgb32)
{
    if (!channel || channel->width() < 1 || channel->height() < 1) {
        image = QImage();
        return true;
    }
    const int type = channel->type();
    if (type != -1 && type != -2 && type != -3 && type != -4)
        return false;
    QVector<QRgb> table(256);
    const int R = colour.red(), G = colour.green(), B = colour.blue();
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb((127 + i * R) / 255, (127 + i * G) / 255, (127 + i * B) / 255);
    QImage img(channel->width(), channel->height(), rgb32 ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (img.isNull())
        return false;
    if (!rgb32)
        img.setColorTable(table);
    switch (type) {
    case -1: RenderChannel<uint8_t>(img, *channel, table, rgb32); break;
    case -2: RenderChannel<uint16_t>(img, *channel, table, rgb32); break;
    case -3: RenderChannel<float>(img, *channel, table, rgb32); break;
    default: RenderChannel<double>(img, *channel, table, rgb32); break;
    }
    image = img;
    return true;
}

QSize ThumbnailSize(int w, int h, int size)
{
    const double ratio = double(w) / double(h);
    if (ratio >= 1.0)
        return QSize(size, std::max(1, CMM::RoundHalfAway(size / ratio)));
    return QSize(std::max(1, CMM::RoundHalfAway(size * ratio)), size);
}

bool ThumbnailToQImage(QImage& image, const DataChannel* channel, const QColor& colour, int size)
{
    if (!channel || channel->width() < 1 || channel->height() < 1) {
        image = QImage();
        return true;
    }
    const int M = std::max(channel->width(), channel->height());
    if (M <= size) {
        DataChannel2QImage(image, channel, colour, true);
        return true;
    }
    QImage rendered;
    if (M > 2 * size) {
        const QSize t = ThumbnailSize(channel->width(), channel->height(), size);
        SmartPtr<DataChannel> twice(new DataChannel(ISize(2 * t.width(), 2 * t.height()), channel->type()));
        scaleData(ScalingMethod(2), twice.get(), channel, twice->rect(), channel->rect());
        DataChannel2QImage(rendered, twice.get(), colour, true);
    } else {
        DataChannel2QImage(rendered, channel, colour, true);
    }
    image = CheatScaled_FitToSize(rendered, size);
    return true;
}

QImage CheatScaled(const QImage& source, int width, int height)
{
    if (source.isNull())
        return QImage();
    const QImage src = To32Bit(source);
    width = std::max(1, width);
    height = std::max(1, height);
    QImage result(width, height, src.format());
    if (result.isNull())
        return QImage();
    const int stepY = (src.height() * 256) / height;
    const int stepX = (src.width() * 256) / width;
    const int lastX = src.width() - 1, lastY = src.height() - 1;
    const int bpl = result.bytesPerLine() & ~3;
    uchar* dst = result.bits();
    for (int y = 0; y < height; ++y) {
        const int r0 = std::min(lastY, (y * stepY + stepY / 4) >> 8);
        const int r1 = std::min(lastY, (y * stepY + stepY / 4 + stepY / 2) >> 8);
        const quint32* a = reinterpret_cast<const quint32*>(src.constScanLine(r0));
        const quint32* b = reinterpret_cast<const quint32*>(src.constScanLine(r1));
        if (!a || !b)
            break;
        quint32* out = reinterpret_cast<quint32*>(dst + qsizetype(y) * bpl);
        for (int x = 0; x < width; ++x) {
            const int c0 = std::min(lastX, (x * stepX + stepX / 4) >> 8);
            const int c1 = std::min(lastX, (x * stepX + (3 * stepX) / 4) >> 8);
            out[x] = Avg(Avg(a[c0], a[c1]), Avg(b[c0], b[c1]));
        }
    }
    return result;
}

QImage CheatScaled_ToWidth(const QImage& source, int width)
{
    if (source.isNull() || source.width() < 1)
        return QImage();
    const double f = double(width) / double(source.width());
    return CheatScaled(source, CMM::RoundHalfAway(source.width() * f), CMM::RoundHalfAway(source.height() * f));
}

QImage CheatScaled_ToHeight(const QImage& source, int height)
{
    if (source.isNull() || source.height() < 1)
        return QImage();
    const double f = double(height) / double(source.height());
    return CheatScaled(source, CMM::RoundHalfAway(source.width() * f), CMM::RoundHalfAway(source.height() * f));
}

QImage CheatScaled_FitToSize(const QImage& source, int size)
{
    if (std::max(source.width(), source.height()) == size)
        return source;
    return source.height() > source.width() ? CheatScaled_ToHeight(source, size) : CheatScaled_ToWidth(source, size);
}

void ConvertQImage_sRGBtoProfile(QImage& image, const CMM::cProfile::ptr_t& profile)
{
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull() || !profile)
        return;
    cManagerCMM_Profile* reg = ManagerCMM_Profile();
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    if (!reg || !cache)
        return;
    CMM::cProfile::ptr_t srgb = reg->Get(QStringLiteral("*sRGB"));
    if (srgb == profile)
        return;
    // A 32-bit QImage pixel is 0xAARRGGBB in native order.
    const CMM_PF code = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? CMM::BGRA_8 : CMM_PF(CMM::PF_Make(CMM::CS_RGB, 3, 1, 1, false, true));
    const CMM::icRenderingIntent def = CMM::icRenderingIntent(-1);
    CMM::cXForm::ptr_t x = cache->Get(srgb, code, profile, code, CMM::cProfile::ptr_t(), def, def, CMM::NoDeviceLink);
    if (!x)
        return;
    CMM::cInternalProcessing p(x.get());
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        p.Do(row, row, image.width());
    }
}

// One rendering of pyramid levels: the storage's (which shares the level's
// channels into a plane and renders it colour managed).
bool DataStorage2QImage(QImage& image, const PyramidLevel& level, bool force32)
{
    return DataStorage2QImage<PyramidLevel>(image, level, force32);
}

bool DataStorage2QImage(QImage& image, const DataPyramid& pyramid, bool force32)
{
    if (pyramid.levels.empty()) {
        image = QImage();
        return true;
    }
    return DataStorage2QImage<PyramidLevel>(image, pyramid.levels[0], force32);
}

bool ThumbnailToQImage(QImage& image, const PixelPlane& plane, int size)
{
    const ChannelSet all = plane.channelSet(cfAll);
    if (all.count() == 1)
        return ThumbnailToQImage(image, plane.channelReadOnly(all.front()), QColor(Qt::white), size);
    if (plane.width() < 1 || plane.height() < 1) {
        image = QImage();
        return true;
    }
    const int M = std::max(plane.width(), plane.height());
    if (M <= size) {
        DataStorage2QImage(image, plane, true);
        return true;
    }
    QImage rendered;
    if (M <= 2 * size) {
        DataStorage2QImage(rendered, plane, true);
    } else {
        const QSize t = ThumbnailSize(plane.width(), plane.height(), size);
        PixelPlane twice(all, plane.commonType(), ISize(2 * t.width(), 2 * t.height()), plane.profile());
        for (const Channel c : all) {
            if (c < 14)
                scaleData(ScalingMethod(2), twice.channelReadWrite(c), plane.channelReadOnly(c), twice.rect(),
                    plane.rect());
        }
        DataStorage2QImage(rendered, twice, true);
    }
    image = CheatScaled_FitToSize(rendered, size);
    return true;
}

QCursor LoadResourceCursor(const char* name, int hotX, int hotY)
{
    QPixmap pm(QStringLiteral(":/cursors/") + QString::fromLatin1(name));
    if (pm.isNull())
        pm = QPixmap(QStringLiteral(":/cursors/Resources/") + QString::fromLatin1(name));
    if (pm.isNull()) {
        qCritical("Resource %s not found (searched: :/cursors and :/cursors/Resources)\n", name);
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(pm, hotX, hotY);
}

} // namespace DataStorage
} // namespace Nuvel
