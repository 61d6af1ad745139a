// Clipboard and drag-and-drop references and the pixels they stand for.
#include "workspace/ClipboardData.h"

#include "workspace/ClipboardPixels.h"
#include "workspace/WorkSpace.h"

#include "colorstorage/QImageExchange.h"
#include "datastorage/ConvertMemory.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/ScaleData.h"
#include "datastorage/Transfer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

const char* const kClipboardImageFormat = "application/x-qt-image";
const char* const kClipboardDocumentFormat = "application/nuvel-document-clipboard";
const char* const kDragDocumentFormat = "application/nuvel-document-drag&drop";

namespace Detail {

int sampleBytesOf(int type)
{
    switch (type) {
    case -1: return 1;
    case -2: return 2;
    case -3: return 4;
    case -4: return 8;
    default: return 0;
    }
}

std::vector<float> readSamples(const DataChannel& channel, const IRect& rect)
{
    const size_t n = size_t(std::max(0, rect.width())) * size_t(std::max(0, rect.height()));
    std::vector<float> out(n, 0.0f);
    const int bytes = sampleBytesOf(channel.type());
    if (n == 0 || bytes == 0)
        return out;
    std::vector<uint8_t> raw(n * size_t(bytes), 0);
    DataStorage::getData(channel, rect, raw.data(), unsigned(rect.width() * bytes));
    DataStorage::convertMemory(out.data(), raw.data(), -3, channel.type(), int(n));
    return out;
}

void writeSamples(DataChannel& channel, const IRect& rect, const std::vector<float>& samples)
{
    const size_t n = samples.size();
    const int bytes = sampleBytesOf(channel.type());
    if (n == 0 || bytes == 0)
        return;
    std::vector<uint8_t> raw(n * size_t(bytes), 0);
    DataStorage::convertMemory(raw.data(), samples.data(), channel.type(), -3, int(n));
    DataStorage::setData(channel, rect, raw.data(), unsigned(rect.width() * bytes));
}

void fillOpaque(DataChannel& channel, const IRect& rect)
{
    const uint8_t full = 255;
    uint8_t converted[8] = {};
    DataStorage::convertMemory(converted, &full, channel.type(), -1, 1);
    channel.fillRect(rect, converted);
}

void multiplyByPlaced(DataChannel& target, const DataChannel* factor, const IPoint& factorAt)
{
    const IRect all(0, 0, target.size().width, target.size().height);
    std::vector<float> t = readSamples(target, all);
    std::vector<float> f;
    IRect placed;
    if (factor) {
        placed = IRect(factorAt, factor->size());
        f = readSamples(*factor, IRect(0, 0, factor->size().width, factor->size().height));
    }
    for (int y = 0; y < all.height(); ++y)
        for (int x = 0; x < all.width(); ++x) {
            float k = 0.0f;
            if (factor && placed.contains(IPoint(x, y)))
                k = f[size_t(y - placed.top) * size_t(placed.width()) + size_t(x - placed.left)];
            t[size_t(y) * size_t(all.width()) + size_t(x)] *= k;
        }
    writeSamples(target, all, t);
}

bool CutToSelection(PixelPlane& plane, const Selection* selection)
{
    if (!selection || !selection->Raster())
        return false;
    const IRect bounds = selection->OpacityBounds().translated(selection->Offset().x, selection->Offset().y);
    if (bounds.isEmpty())
        return false;
    if (!plane.hasChannel(DataStorage::chAlpha)) {
        plane.addChannel(DataStorage::chAlpha, plane.colorChannelType() < 0 ? plane.colorChannelType() : -1);
        fillOpaque(*plane.channelReadWrite(DataStorage::chAlpha), plane.rect());
    }
    multiplyByPlaced(*plane.channelReadWrite(DataStorage::chAlpha), selection->Raster().get(), selection->Offset());
    PixelPlane cropped(plane.pixelFormat(DataStorage::cfAll), bounds.size(), plane.profile());
    DataStorage::copy(cropped, plane, plane.channelSet(DataStorage::cfAll), bounds, IPoint(0, 0));
    plane.swap(cropped);
    return true;
}

} // namespace Detail

namespace {

PixelPlane grayPlaneClip(int type, const ISize& size, bool withAlpha)
{
    ChannelSet set;
    set.add(DataStorage::chGray);
    if (withAlpha)
        set.add(DataStorage::chAlpha);
    PixelPlane plane(set, type, size, PixelPlane::ProfilePtr());
    const uint64_t zero = 0;
    for (Channel c : set)
        plane.channelReadWrite(c)->fillRect(plane.rect(), &zero);
    return plane;
}

const Layer* singleLayerClip(const DocumentData& doc, const ActiveLayers& active)
{
    if (active.layers.size() != 1)
        return nullptr;
    return doc.GetLayer(active.layers.front()).get();
}

} // namespace

// ---- DataCursor

DataCursor::DataCursor() = default;

DataCursor::DataCursor(const WorkSpace* workspace, const shared_ptr<DocumentData>& document, unsigned selectionId,
    const ChannelSet& workingChannels, const ActiveLayers& activeLayers)
    : m_workspace(workspace)
    , m_document(document)
    , m_selectionId(selectionId)
    , m_workingChannels(workingChannels)
    , m_activeLayers(activeLayers)
{
}

bool DataCursor::Calculate(PixelPlane& out) const
{
    if (!m_document || m_activeLayers.effects)
        return false;
    const DocumentData& doc = *m_document;
    const ChannelSet C = m_workingChannels.filter(DataStorage::cfColor);
    const ChannelSet E = m_workingChannels.filter(DataStorage::cfAlpha);
    const shared_ptr<Selection>& S = doc.GetSelection(m_selectionId, true);
    const Selection* counted = (S && S->Raster() && !S->OpacityBounds().isEmpty()) ? S.get() : nullptr;
    const Layer* L = singleLayerClip(doc, m_activeLayers);
    const ISize size = doc.Size();
    if (size.width < 1 || size.height < 1)
        return false;
    const ChannelSet docColors = doc.ChannelSet().filter(DataStorage::cfColor);

    PixelPlane result;
    if (C.isEmpty()) {
        if (E.has(DataStorage::chSelection)) {
            if (counted)
                result = PixelPlane(*counted->Raster(), DataStorage::chGray);
            else
                result = grayPlaneClip(-1, size, false);
            out.swap(result);
            return true;
        }
        if (!E.has(DataStorage::chMask) && !E.has(DataStorage::chAlpha))
            return false;
        if (E.has(DataStorage::chMask)) {
            // A reference made by the copy commands always names a layer with a
            // mask here; anything else yields nothing.
            if (!L || !L->Mask())
                return false;
            result = grayPlaneClip(-1, size, false);
            const DataChannel& mask = *L->Mask();
            DataStorage::copy(result, mask, DataStorage::chGray, IRect(0, 0, mask.size().width, mask.size().height),
                L->MaskOffset());
        } else {
            result = grayPlaneClip(doc.ChannelType(), size, false);
            const PixelPlane* plane = (L && L->LayerType() == ltRaster) ? &L->RasterPlane() : nullptr;
            const DataChannel* alpha = plane ? plane->channelReadOnly(DataStorage::chAlpha) : nullptr;
            if (alpha)
                DataStorage::copy(result, *alpha, DataStorage::chGray,
                    IRect(0, 0, alpha->size().width, alpha->size().height), L->Offset());
            else
                Detail::fillOpaque(*result.channelReadWrite(DataStorage::chGray), result.rect());
        }
        Detail::CutToSelection(result, counted);
        out.swap(result);
        return true;
    }

    if (L && L->LayerType() == ltRaster) {
        const PixelPlane& plane = L->RasterPlane();
        if (C.count() == 1 && C != docColors) {
            result = grayPlaneClip(doc.ChannelType(), size, true);
            const DataChannel* src = plane.channelReadOnly(C.front());
            if (src)
                DataStorage::copy(result, *src, DataStorage::chGray, IRect(0, 0, src->size().width, src->size().height),
                    L->Offset());
            if (const DataChannel* alpha = plane.channelReadOnly(DataStorage::chAlpha))
                DataStorage::copy(result, *alpha, DataStorage::chAlpha,
                    IRect(0, 0, alpha->size().width, alpha->size().height), L->Offset());
        } else {
            result = PixelPlane(doc.ChannelSet(), doc.ChannelType(), size, doc.Profile());
            const uint64_t zero = 0;
            for (Channel c : result.channelSet(DataStorage::cfAll))
                result.channelReadWrite(c)->fillRect(result.rect(), &zero);
            DataStorage::copy(result, plane, plane.channelSet(DataStorage::cfAll), plane.rect(), L->Offset());
            if (L->Mask() && result.hasChannel(DataStorage::chAlpha))
                Detail::multiplyByPlaced(*result.channelReadWrite(DataStorage::chAlpha), L->Mask().get(),
                    L->MaskOffset());
        }
        Detail::CutToSelection(result, counted);
        out.swap(result);
        return true;
    }

    // The merged image of the referenced layers (or of the whole document).
    shared_ptr<DocumentData> source = m_document;
    const bool privateDocument = !m_activeLayers.layers.empty() && doc.Root() && doc.Root()->Children().size() >= 2;
    if (privateDocument) {
        shared_ptr<DocumentData> fresh(new DocumentData);
        fresh->SetChannelSet(doc.ChannelSet());
        fresh->SetChannelType(doc.ChannelType());
        fresh->SetProfile(doc.Profile());
        fresh->SetSize(size);
        source = fresh;
    }
    {
        WorkSpace scratch;
        scratch.SetGenerateThumbnail(false);
        snapshots_t one;
        one.snapshots.push_back(SnapshotInfo{source, QString()});
        one.current = 0;
        scratch.SetDocuments(one, QString(), true);
        if (privateDocument) {
            scratch.BeginTransaction(QStringLiteral("Duplicate"), QString(), BusyEdit);
            scratch.Duplicate(m_document, m_activeLayers, IPoint(0, 0));
            scratch.Commit();
        }
        result = scratch.SG_DataPyramid();
    }
    if (result.width() < 1 || result.height() < 1)
        return false;
    Detail::CutToSelection(result, counted);
    if (C.count() == 1 && C != result.channelSet(DataStorage::cfColor)) {
        const int common = result.commonType() < 0 ? int(result.commonType()) : int(result.colorChannelType());
        PixelPlane gray = grayPlaneClip(common, result.size(), true);
        if (const DataChannel* src = result.channelReadOnly(C.front()))
            DataStorage::copy(gray, *src, DataStorage::chGray, result.rect(), IPoint(0, 0));
        if (const DataChannel* alpha = result.channelReadOnly(DataStorage::chAlpha))
            DataStorage::copy(gray, *alpha, DataStorage::chAlpha, result.rect(), IPoint(0, 0));
        else
            Detail::fillOpaque(*gray.channelReadWrite(DataStorage::chAlpha), gray.rect());
        result.swap(gray);
    }
    out.swap(result);
    return true;
}

// ---- ClipboardMimeData

ClipboardMimeData::ClipboardMimeData(const WorkSpace* workspace, const shared_ptr<DocumentData>& document,
    unsigned selectionId, const ChannelSet& workingChannels, const ActiveLayers& activeLayers)
    : DataCursor(workspace, document, selectionId, workingChannels, activeLayers)
{
}

ClipboardMimeData::~ClipboardMimeData() = default;

QStringList ClipboardMimeData::formats() const
{
    QStringList list = QMimeData::formats();
    list << QString::fromLatin1(kClipboardImageFormat) << QString::fromLatin1(kClipboardDocumentFormat);
    return list;
}

const PixelPlane& ClipboardMimeData::ResultPlane() const
{
    if (m_plane.width() < 1 || m_plane.height() < 1)
        Calculate(m_plane);
    return m_plane;
}

ISize ClipboardMimeData::ExportSize(const ISize& size, int64_t pixelBytes)
{
    const int64_t bytes = int64_t(size.width) * int64_t(size.height) * pixelBytes;
    if (bytes <= kMaxImageBytes || size.width < 1 || size.height < 1)
        return size;
    const double ratio = double(bytes) / double(kMaxImageBytes);
    const long longer = std::max(1L, std::lround(double(std::max(size.width, size.height)) / ratio));
    const double aspect = double(size.width) / double(size.height);
    if (aspect >= 1.0)
        return ISize(int(longer), int(std::max(1L, std::lround(double(longer) / aspect))));
    return ISize(int(std::max(1L, std::lround(double(longer) * aspect))), int(longer));
}

QVariant ClipboardMimeData::retrieveData(const QString& mimeType, QVariant::Type type) const
{
    if (mimeType == QLatin1String(kClipboardDocumentFormat))
        return QVariant();
    if (mimeType == QLatin1String(kClipboardImageFormat) && m_imageState == 1) {
        m_imageState = 2;
        ResultPlane();
        const PixelFormat format = m_plane.pixelFormat(DataStorage::ChannelFilter(7));
        const ISize target = ExportSize(m_plane.size(), int64_t(format.pixelSize()));
        QImage image;
        if (target == m_plane.size()) {
            DataStorage::DataStorage2QImage(image, m_plane, false);
        } else {
            PixelPlane scaled(format, target, m_plane.profile());
            for (Channel c : m_plane.channelSet(DataStorage::ChannelFilter(7))) {
                if (c == Channel(0))
                    continue;
                const DataChannel* src = m_plane.channelReadOnly(c);
                DataChannel* dst = scaled.channelReadWrite(c);
                if (src && dst)
                    DataStorage::scaleData(DataStorage::ScalingMethod(2), dst, src, scaled.rect(), m_plane.rect());
            }
            DataStorage::DataStorage2QImage(image, scaled, false);
        }
        const_cast<ClipboardMimeData*>(this)->setImageData(image);
        return QVariant(image);
    }
    return QMimeData::retrieveData(mimeType, type);
}

// ---- DragAndDropMimeData

DragAndDropMimeData::DragAndDropMimeData(const WorkSpace* workspace, const shared_ptr<DocumentData>& document,
    unsigned selectionId, const ChannelSet& workingChannels, const ActiveLayers& activeLayers)
    : DataCursor(workspace, document, selectionId, workingChannels, activeLayers)
{
}

DragAndDropMimeData::~DragAndDropMimeData() = default;

QStringList DragAndDropMimeData::formats() const
{
    QStringList list = QMimeData::formats();
    list << QString::fromLatin1(kDragDocumentFormat);
    return list;
}

void DetachClipboardWorkSpace(const WorkSpace* workspace)
{
    if (!workspace || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    ClipboardMimeData* own = qobject_cast<ClipboardMimeData*>(const_cast<QMimeData*>(data));
    if (own && own->SourceWorkSpace() == workspace)
        own->SetSourceWorkSpace(nullptr);
}

} // namespace Document
} // namespace Nuvel
