// PsdFileStruct: the type-tool block of a layer record and the editable
// text layer built from it.

#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "document/fileformat/formats/psd/PsdText.h"

#include "document/DocumentData.h"
#include "document/TextLayer.h"
#include "document/fileformat/ReaderLimits.h"

#include <QCoreApplication>
#include <QPalette>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

FileFormatError damagedTextData()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// Positions and sizes taken from text data stay within this.
constexpr double kMaxTextCoordinate = double(1 << 30);

bool plausible(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxTextCoordinate; }

// The samples of one row of a channel from x0 to x1 (in the channel's own
// coordinates) as fractions of full scale; 0 beyond the channel, or `none`
// for every sample when there is no channel.
void rowOf(const DataStorage::DataChannel* channel, int y, int x0, int x1, float none, std::vector<float>& out)
{
    out.assign(std::size_t(x1 - x0), channel ? 0.0f : none);
    if (!channel || y < 0 || y >= channel->height())
        return;
    const int from = std::max(x0, 0), to = std::min(x1, channel->width());
    if (from >= to)
        return;
    const int type = channel->type();
    std::vector<unsigned char> bytes(std::size_t(to - from) * std::size_t(DataStorage::sampleSize(type)));
    getData(*channel, IRect(from, y, to, y + 1), bytes.data(), unsigned(bytes.size()));
    for (int x = from; x < to; ++x) {
        const std::size_t i = std::size_t(x - from);
        float v = 0.0f;
        if (type == DataStorage::ChannelType_u8)
            v = bytes[i] / 255.0f;
        else if (type == DataStorage::ChannelType_u16)
            v = reinterpret_cast<const unsigned short*>(bytes.data())[i] / 65535.0f;
        else if (type == DataStorage::ChannelType_float)
            v = reinterpret_cast<const float*>(bytes.data())[i];
        out[std::size_t(x - x0)] = v;
    }
}

// Whether the text drawn into `raster` (its (0, 0) at `offset` on the
// canvas) shows what the record stores: the same transparency everywhere,
// and wherever it is not fully transparent the same colours. A record
// without a transparency channel is opaque over its rectangle; the index
// channel of an indexed file is not compared. A raster longer on a side
// than a layer of the file (maxSide) can only be stored in part (the
// writers keep its part on the canvas): only the stored rectangle is
// compared.
bool drawnAsStored(const PSDLayerStruct& record, const PixelPlane& raster, IPoint offset, bool indexed,
                   unsigned maxSide)
{
    const IRect stored = record.rect;
    const IRect drawn(offset.x, offset.y, offset.x + raster.width(), offset.y + raster.height());
    const bool partial = unsigned(raster.width()) > maxSide || unsigned(raster.height()) > maxSide;
    const IRect all = partial ? stored
                              : IRect(std::min(stored.left, drawn.left), std::min(stored.top, drawn.top),
                                      std::max(stored.right, drawn.right), std::max(stored.bottom, drawn.bottom));
    const ChannelStruct* alpha = nullptr;
    std::vector<const ChannelStruct*> colours;
    for (const ChannelStruct& e : record.channels) {
        if (e.id == -1)
            alpha = &e;
        else if (e.id >= 0 && !indexed)
            colours.push_back(&e);
    }
    std::vector<float> a, b, c, d;
    for (int y = all.top; y < all.bottom; ++y) {
        // The record's samples outside its rectangle are transparent.
        const bool inStored = y >= stored.top && y < stored.bottom;
        rowOf(alpha && inStored ? alpha->data.get() : nullptr, y - stored.top, all.left - stored.left,
              all.right - stored.left, alpha || !inStored ? 0.0f : 1.0f, a);
        if (!alpha && inStored)
            for (int x = all.left; x < all.right; ++x)
                if (x < stored.left || x >= stored.right)
                    a[std::size_t(x - all.left)] = 0.0f;
        rowOf(raster.channelReadOnly(DataStorage::chAlpha), y - drawn.top, all.left - drawn.left,
              all.right - drawn.left, 1.0f, b);
        if (a != b)
            return false;
        if (!inStored)
            continue;
        for (const ChannelStruct* e : colours) {
            rowOf(e->data.get(), y - stored.top, all.left - stored.left, all.right - stored.left, 0.0f, c);
            const DataStorage::DataChannel* mine =
                raster.hasChannel(e->channel) ? raster.channelReadOnly(e->channel) : nullptr;
            if (!mine)
                return false;
            rowOf(mine, y - drawn.top, all.left - drawn.left, all.right - drawn.left, 0.0f, d);
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i] != 0.0f && c[i] != d[i])
                    return false;
        }
    }
    return true;
}

} // namespace

void PsdFileStruct::ReadLayerTextData(PSDLayerStruct record, unsigned int length)
{
    const unsigned long long start = Position();
    const unsigned long long end = start + length;
    PContainerNode textData = record.descriptor;
    textData.SetName(QByteArray::number(record.id));
    auto need = [&](unsigned long long n) {
        if (Position() + n > end)
            throw damagedTextData();
    };
    need(2 + 6 * 8);
    ReadWord(); // version
    PDataNode transform("Transform");
    for (int i = 0; i < 6; ++i)
        transform.AddValue(ReadDouble());
    textData.AddNode(transform);
    need(6);
    ReadWord(); // text version
    ReadLong();  // descriptor version
    ReadDescriptor(textData, end);
    need(6);
    ReadWord(); // warp version
    ReadLong();  // descriptor version
    ReadDescriptor(textData, end);
    need(4 * 4);
    PDataNode rectangle("Rectangle");
    for (int i = 0; i < 4; ++i)
        rectangle.AddValue(ReadFloat());
    textData.AddNode(rectangle);
    if (Position() > end)
        throw damagedTextData();
    seekOrFail(end);
}

bool PsdFileStruct::GetTextLayer(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active,
                                 unsigned parentId)
{
    const PContainerNode& textData = record.descriptor;
    if (textData.IsEmpty())
        return false;

    shared_ptr<TextLayer> layer(new TextLayer);
    setCommonFields(*layer, record);
    setBlendChannels(*layer, doc, record);
    setCombination(*layer, record);

    TextLayer::HolderPtr holder(new TextLayer::sDataHolder);
    TextLayer::sDataHolder& h = *holder.data();
    QTextDocument& text = *h.text;
    text.setUndoRedoEnabled(false);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    text.setDefaultTextOption(option);
    text.setIndentWidth(40);
    text.setDocumentMargin(0);
    IPoint offset = record.offset;

    const PDataNode orientation = textData.FindContainer("TxLr/Ornt").GetDataNode("Ornt");
    if (orientation.ValueCount() > 0 && orientation.GetByteArrayValue(0) != "Hrzn")
        return false;
    const PDataNode warp = textData.FindContainer("warp/warpStyle").GetDataNode("warpStyle");
    if (warp.ValueCount() > 0 && warp.GetByteArrayValue(0) != "warpNone")
        return false;

    const PContainerNode cookie =
        textData.FindContainer("TxLr/EngineData/EngineDict/Rendered/Shapes/Children/[0]/Cookie/Photoshop");
    if (cookie.IsEmpty())
        return false;
    const PDataNode boxBounds = cookie.GetDataNode("BoxBounds");
    const PDataNode pointBase = cookie.GetDataNode("PointBase");
    if (boxBounds.ValueCount() >= 4) {
        double v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = boxBounds.GetDoubleValue(i);
            if (!plausible(v[i]))
                return false;
        }
        offset = IPoint(int(std::lround(v[0])), int(std::lround(v[1])));
        const double side = double(TextLayer::MaxTextSide);
        h.boxWidth = int(std::lround(std::min(side, std::max(0.0, v[2]))));
        h.boxHeight = int(std::lround(std::min(side, std::max(0.0, v[3]))));
    } else if (pointBase.ValueCount() >= 2) {
        const double x = pointBase.GetDoubleValue(0), y = pointBase.GetDoubleValue(1);
        if (!plausible(x) || !plausible(y))
            return false;
        offset = IPoint(int(std::lround(double(offset.x) + x)), int(std::lround(double(offset.y) + y)));
    } else {
        return false;
    }
    // Anti-aliasing: off for "Anno", on for every other kind.
    const PDataNode antialias = textData.FindContainer("TxLr/AntA").GetDataNode("Annt");
    h.antialias = !(antialias.ValueCount() > 0 && antialias.GetByteArrayValue(0) == "Anno");
    const bool box = h.boxWidth > 0 && h.boxHeight > 0;
    if (box)
        text.setTextWidth(h.boxWidth);
    h.SetDPI(DPoint(xResolution > 0 ? xResolution : 72.0, yResolution > 0 ? yResolution : 72.0));

    PsdTextPlacement runs;
    if (!ConvertPsdTextRuns(textData, h, yResolution, runs))
        return false;
    if (!h.antialias)
        h.UpdateAntialias();

    const PDataNode transform = textData.GetDataNode("Transform");
    if (transform.ValueCount() > 0) {
        double t[6] = {0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 6 && i < transform.ValueCount(); ++i) {
            t[i] = transform.GetDoubleValue(i);
            if (!plausible(t[i]))
                return false;
        }
        const double xx = t[0], xy = t[1], yx = t[2], yy = t[3], tx = t[4], ty = t[5];
        const double sx = xx < 0 ? -1.0 : 1.0;
        const ISize size = h.BoundsSize();
        const double W = size.width, H = size.height;
        const double a = box ? 0.0 : runs.justification == 2 ? W / 2 : runs.justification == 1 ? W : 0.0;
        const double b = runs.baseline;
        const double corners[4][2] = {{-a, H - b}, {-a, -b}, {W - a, -b}, {W - a, H - b}};
        double minX = 0, minY = 0;
        for (int i = 0; i < 4; ++i) {
            const double x = xx * corners[i][0] + yx * corners[i][1];
            const double y = xy * corners[i][0] + yy * corners[i][1];
            minX = i == 0 ? x : std::min(minX, x);
            minY = i == 0 ? y : std::min(minY, y);
        }
        const double ox = tx + minX, oy = ty + minY;
        if (!plausible(ox) || !plausible(oy))
            return false;
        // The matrix as turn x shear x scale (its columns (xx, xy) and
        // (yx, yy)), the form the writer composes it from: the first column
        // gives the turn and the horizontal scale (its sign that of xx, so
        // that the turn lies within a quarter either way), the second,
        // turned back, the shear and the vertical scale. Any matrix that
        // does not flatten the text is held, a vertical shear included.
        const double scaleX = sx * std::hypot(xx, xy);
        const double c = xx / scaleX, s = xy / scaleX;
        const double scaleY = -s * yx + c * yy;
        const double shearX = (c * yx + s * yy) / scaleY;
        const double angle = std::atan2(s, c) * 180.0 / M_PI;
        // A transform that flattens the text (parallel axes, a zero scale)
        // cannot be held as angle, scale and shear.
        if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || !std::isfinite(shearX) || !std::isfinite(angle) ||
            scaleX == 0 || scaleY == 0)
            return false;
        offset = IPoint(int(std::lround(ox)), int(std::lround(oy)));
        h.angle = float(angle);
        h.scaleX = scaleX;
        h.scaleY = scaleY;
        h.shearX = shearX;
        h.shearY = 0;
    }

    // The raster covers the laid-out text under the layer's scale, shear
    // and rotation: beyond the offsets or the text raster's limit (the one
    // every reader and writer of text layers holds to, so that the layer
    // saves in any format and reopens) the record is no text layer here (it
    // loads as its pixels, which the load reports).
    const ISize laid = h.BoundsSize();
    if (laid.width > 0 && laid.height > 0) {
        const ::Nuvel::Detail::RectT<double> bounds =
            h.GetXForm(IPoint(0, 0)).ContentsToImage(::Nuvel::Detail::RectT<double>(0, 0, laid.width, laid.height));
        for (double v : {bounds.left, bounds.top, bounds.right, bounds.bottom})
            if (!plausible(v))
                return false;
        if (!h.RasterWithinLimit())
            return false;
    }
    layer->SetOffset(offset);
    text.setUndoRedoEnabled(true);
    PixelPlane plane(doc.ChannelSet(), doc.ChannelType(), doc.Size(), doc.Profile());
    h.raster.swap(plane);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    context.palette = QPalette();
    h.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), doc.Size(), context);
    // The layer shows the text as it is drawn here, which need not be what
    // the file's pixels show (another renderer, fonts, colour conversion):
    // such a layer is counted, so that the load says so.
    if (!drawnAsStored(record, h.raster, offset, colorMode == 2,
                       version == 2 ? PsdLimits::maxPsbSide : PsdLimits::maxPsdSide))
        ++textLayersRedrawn;
    layer->SetDataHolder(holder);

    shared_ptr<Layer> added = layer;
    layer.reset();
    addActive(record, doc.internalAddLayer(added, parentId, 0, imBefore), active);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
