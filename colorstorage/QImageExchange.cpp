#include "colorstorage/QImageExchange.h"

#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/GetProcessingCMM.h"
#include "cmm/cXForm.h"
#include "colorstorage/ColorTransfer.h"
#include "datastorage/ConvertMemory.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace DataStorage {

namespace {

constexpr int kStripRows = 64;

// Copies one channel of the plane into byte `offset` of each pixel of the
// image (pixelStride bytes apart), converted to 8 bits.
void channelToImage(const DataChannel& ch, QImage& img, int offset, int pixelStride)
{
    const int w = img.width(), h = img.height();
    const int ss = ch.elementSize();
    std::vector<unsigned char> strip(size_t(w) * ss * kStripRows);
    for (int y0 = 0; y0 < h; y0 += kStripRows) {
        const int y1 = std::min(h, y0 + kStripRows);
        getData(ch, IRect(0, y0, w, y1), strip.data(), unsigned(w * ss));
        convertMemory2D(img.scanLine(y0) + offset, strip.data(), ChannelType_u8, ch.type(), w, y1 - y0, pixelStride,
                        ss, int(img.bytesPerLine()), w * ss);
    }
}

// The reverse: byte `offset` of each pixel into the channel, converted to its
// sample type.
void imageToChannel(const QImage& img, int offset, int pixelStride, DataChannel& ch)
{
    const int w = std::min(img.width(), ch.width()), h = std::min(img.height(), ch.height());
    const int ss = ch.elementSize();
    std::vector<unsigned char> strip(size_t(w) * ss * kStripRows);
    for (int y0 = 0; y0 < h; y0 += kStripRows) {
        const int y1 = std::min(h, y0 + kStripRows);
        convertMemory2D(strip.data(), img.constScanLine(y0) + offset, ch.type(), ChannelType_u8, w, y1 - y0, ss,
                        pixelStride, w * ss, int(img.bytesPerLine()));
        setData(ch, IRect(0, y0, w, y1), strip.data(), unsigned(w * ss));
    }
}

QVector<QRgb> grayRamp()
{
    QVector<QRgb> t(256);
    for (int i = 0; i < 256; ++i)
        t[i] = qRgb(i, i, i);
    return t;
}

// Byte offsets of Blue, Green, Red and Alpha in a 32-bit Qt pixel.
constexpr int kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3;

// The conversion of a single image between its own pixels and Qt's: default
// intents, evaluated exactly rather than through a precalculated table.
SmartPtr<CMM::cProcessing> Conversion(const PixelFormat& from, const CMM::cProfile::ptr_t& fromProfile,
    const PixelFormat& to, const CMM::cProfile::ptr_t& toProfile)
{
    return GetProcessingCMM(from, fromProfile, to, toProfile, CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1),
        CMM::XFormFlags(CMM::NoDeviceLink));
}

// Whether the conversion's codes lay pixels out exactly as the two formats,
// so the storage can pack its tiles straight into the conversion.
bool LaidOutAs(const CMM::cProcessing& p, const PixelFormat& in, const PixelFormat& out)
{
    const CMM::cXForm* x = p.XForm();
    return x && CMM_PF2PixelFormat(x->InputFormat()) == in && CMM_PF2PixelFormat(x->OutputFormat()) == out;
}

// The plane's pixels in format S converted into the image's rows of format
// T: tile by tile when the conversion's layouts are S and T, else through
// strips of S.
void RenderThrough(QImage& img, const PixelPlane& plane, const PixelFormat& S, const PixelFormat& T,
    const CMM::cProcessing& p)
{
    const int w = img.width(), h = img.height();
    if (LaidOutAs(p, S, T)) {
        getData(plane, IRect(0, 0, w, h), img.bits(), unsigned(img.bytesPerLine()), &p);
        return;
    }
    const unsigned stride = unsigned(w) * S.pixelSize();
    std::vector<unsigned char> strip(size_t(stride) * kStripRows);
    for (int y0 = 0; y0 < h; y0 += kStripRows) {
        const int y1 = std::min(h, y0 + kStripRows);
        getData(plane, IRect(0, y0, w, y1), strip.data(), stride, S);
        for (int y = y0; y < y1; ++y)
            p.Do(strip.data() + size_t(y - y0) * stride, img.scanLine(y), w);
    }
}

// The image's rows of format F converted into the plane's channels of
// format D, the same two ways.
void ImportThrough(PixelPlane& plane, const QImage& img, const PixelFormat& F, const PixelFormat& D,
    const CMM::cProcessing& p)
{
    const int w = std::min(img.width(), plane.width()), h = std::min(img.height(), plane.height());
    if (w < 1 || h < 1)
        return;
    if (LaidOutAs(p, F, D)) {
        setData(plane, IRect(0, 0, w, h), img.constBits(), unsigned(img.bytesPerLine()), &p);
        return;
    }
    const unsigned stride = unsigned(w) * D.pixelSize();
    std::vector<unsigned char> strip(size_t(stride) * kStripRows);
    for (int y0 = 0; y0 < h; y0 += kStripRows) {
        const int y1 = std::min(h, y0 + kStripRows);
        for (int y = y0; y < y1; ++y)
            p.Do(img.constScanLine(y), strip.data() + size_t(y - y0) * stride, w);
        setData(plane, IRect(0, y0, w, y1), strip.data(), stride, D);
    }
}

// Qt keeps 0xFF in the alpha byte of RGB32 pixels, whatever was written there.
void MakeOpaque(QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] |= 0xFF000000u;
    }
}

} // namespace

template <>
bool DataStorage2QImage<PixelPlane>(QImage& out, const PixelPlane& plane, bool force32)
{
    const int w = plane.width(), h = plane.height();
    if (w < 1 || h < 1) {
        out = QImage();
        return true;
    }
    ChannelSet S = plane.channelSet(cfColor | cfAlpha);
    PixelFormat sourceFormat = plane.pixelFormat(ChannelFilter(cfColor | cfAlpha));
    const DataChannel* alpha = plane.channelReadOnly(chAlpha);
    const bool hasGray = S.has(chGray), hasAlpha = S.has(chAlpha);

    enum Choice { IndexedPalette, IndexedGray, ARGB, RGB } choice;
    Channel single = chNone; // the channel an indexed image shows
    if (S.has(chIndexed) && !force32) {
        choice = IndexedPalette;
        single = S.front();
    } else if (hasGray && !force32 && (!hasAlpha || alpha->isMonotone(nullptr))) {
        choice = IndexedGray;
        single = chGray;
        sourceFormat.removeChannel(chAlpha);
    } else if (hasGray && !force32) {
        choice = ARGB;
    } else if (S.count() == 1 && !force32) {
        choice = IndexedGray;
        single = S.front();
    } else {
        choice = hasAlpha ? ARGB : RGB;
    }

    QImage img(w, h,
               choice == ARGB  ? QImage::Format_ARGB32
               : choice == RGB ? QImage::Format_RGB32
                               : QImage::Format_Indexed8);
    if (img.isNull()) {
        qCritical("DataStorage2QImage: no memory for a %d x %d image", w, h);
        out = QImage();
        return true;
    }
    if (choice == IndexedPalette) {
        // Indices are shown through the palette as they stand.
        QVector<QRgb> table;
        if (const auto& pal = plane.palette())
            for (uint64_t i = 0; i < std::min<uint64_t>(pal->count, DataPalette::MaxColors); ++i)
                table.push_back(pal->colors[i]);
        img.setColorTable(table);
        channelToImage(*plane.channelReadOnly(single), img, 0, 1);
        out = img;
        return true;
    }
    if (choice == IndexedGray)
        img.setColorTable(grayRamp());

    // Colour managed into the default profile of the image's colour space
    // when the engine has a conversion (another profile or colour space);
    // otherwise the samples are copied below as they stand.
    PixelFormat targetFormat;
    if (choice == IndexedGray)
        targetFormat.addChannel(single, ChannelType_u8);
    else
        targetFormat = PixelFormat::qrgbaFormat();
    if (const auto p = Conversion(sourceFormat, plane.profile(), targetFormat, CMM::cProfile::ptr_t())) {
        if (choice != IndexedGray)
            img.fill(0);
        RenderThrough(img, plane, sourceFormat, targetFormat, *p);
        if (choice == RGB)
            MakeOpaque(img);
        out = img;
        return true;
    }
    if (choice == IndexedGray) {
        channelToImage(*plane.channelReadOnly(single), img, 0, 1);
        out = img;
        return true;
    }

    // 32-bit pixels: Blue, Green, Red, Alpha.
    img.fill(0);
    const DataChannel* red = plane.channelReadOnly(chRed);
    const DataChannel* green = plane.channelReadOnly(chGreen);
    const DataChannel* blue = plane.channelReadOnly(chBlue);
    if (red || green || blue) {
        if (blue)
            channelToImage(*blue, img, kBlue, 4);
        if (green)
            channelToImage(*green, img, kGreen, 4);
        if (red)
            channelToImage(*red, img, kRed, 4);
    } else if (const DataChannel* idx = plane.channelReadOnly(chIndexed); idx && plane.palette()) {
        // Palette colours of an indexed plane.
        QImage indices(w, h, QImage::Format_Indexed8);
        if (!indices.isNull()) {
            channelToImage(*idx, indices, 0, 1);
            const auto& pal = plane.palette();
            const uint64_t n = std::min<uint64_t>(pal->count, DataPalette::MaxColors);
            for (int y = 0; y < h; ++y) {
                const uchar* s = indices.constScanLine(y);
                QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < w; ++x)
                    d[x] = s[x] < n ? pal->colors[s[x]] : qRgb(s[x], s[x], s[x]);
            }
        }
    } else if (!S.isEmpty()) {
        // Gray levels of the first channel (gray, or a lone channel).
        const DataChannel* ch = plane.channelReadOnly(hasGray ? chGray : S.front());
        for (int o : {kBlue, kGreen, kRed})
            channelToImage(*ch, img, o, 4);
    }
    if (hasAlpha && (choice == ARGB)) {
        channelToImage(*alpha, img, kAlpha, 4);
    } else {
        for (int y = 0; y < h; ++y) {
            uchar* d = img.scanLine(y);
            for (int x = 0; x < w; ++x)
                d[x * 4 + kAlpha] = 255;
        }
    }
    out = img;
    return true;
}

template <>
bool QImage2DataStorage<PixelPlane>(PixelPlane& out, const QImage& image, bool keepFormat, bool addAlpha)
{
    QImage W;
    bool gray = false;
    if (image.format() == QImage::Format_Indexed8 && image.allGray()) {
        gray = true;
        W = image.copy();
        const QVector<QRgb> table = image.colorTable();
        bool remap = false;
        for (int i = 0; i < table.size(); ++i)
            remap |= qRed(table[i]) != i;
        if (remap) {
            // An index without a table entry keeps its own value as level.
            uchar level[256];
            for (int i = 0; i < 256; ++i)
                level[i] = i < table.size() ? uchar(qRed(table[i])) : uchar(i);
            for (int y = 0; y < W.height(); ++y) {
                uchar* p = W.scanLine(y);
                for (int x = 0; x < W.width(); ++x)
                    p[x] = level[p[x]];
            }
        }
    } else if (image.format() == QImage::Format_Grayscale8) {
        gray = true;
        W = image;
    } else if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        W = image;
    } else {
        W = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    const ISize size(W.width(), W.height());

    // (channel, byte offset) pairs of the working image's pixel.
    struct Part {
        Channel c;
        int offset;
    };
    static const Part grayParts[] = {{chGray, 0}};
    static const Part bgraParts[] = {{chBlue, kBlue}, {chGreen, kGreen}, {chRed, kRed}, {chAlpha, kAlpha}};
    const Part* partsBegin = gray ? grayParts : bgraParts;
    const Part* partsEnd = gray ? grayParts + 1 : bgraParts + 4;
    struct Range {
        const Part *b, *e;
        const Part* begin() const { return b; }
        const Part* end() const { return e; }
    } parts{partsBegin, partsEnd};
    const int pixelStride = gray ? 1 : 4;

    if (!keepFormat) {
        ChannelSet set;
        for (const Part& p : parts)
            set.add(p.c);
        const bool addedAlpha = addAlpha && !set.has(chAlpha);
        if (addedAlpha)
            set.add(chAlpha);
        PixelPlane plane(set, ChannelType_u8, size, PixelPlane::ProfilePtr());
        if (!W.isNull())
            for (const Part& p : parts)
                imageToChannel(W, p.offset, pixelStride, *plane.channelReadWrite(p.c));
        if (addedAlpha) {
            const unsigned char opaque = 255;
            plane.channelReadWrite(chAlpha)->fillRect(plane.rect(), &opaque);
        }
        out.swap(plane);
        return true;
    }
    out.resize(size, true);
    if (W.isNull())
        return true;
    // Through the engine into the plane's profile when it has a conversion.
    PixelFormat imageFormat;
    if (gray)
        imageFormat.addChannel(chGray, ChannelType_u8);
    else
        imageFormat = PixelFormat::qrgbaFormat();
    const PixelFormat planeFormat = out.pixelFormat(ChannelFilter(cfColor | cfAlpha));
    if (const auto p = Conversion(imageFormat, CMM::cProfile::ptr_t(), planeFormat, out.profile())) {
        ImportThrough(out, W, imageFormat, planeFormat, *p);
        return true;
    }
    for (const Part& p : parts)
        if (out.hasChannel(p.c))
            imageToChannel(W, p.offset, pixelStride, *out.channelReadWrite(p.c));
    return true;
}

} // namespace DataStorage
} // namespace Nuvel
