// Pasting clipboard and drag data into a workspace, and new documents made
// from layers, pasted data or a pixel plane.
#include "workspace/UserCommands.h"

#include "workspace/ClipboardData.h"
#include "workspace/ClipboardPixels.h"

#include "gpu/FastViewport.h"
#include "workspace/WorkSpace.h"

#include "colorstorage/ColorTransfer.h"
#include "colorstorage/QImageExchange.h"
#include "datastorage/Transfer.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvel {
namespace Document {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

namespace {

// Images from other programs larger than this many pixels are refused before
// they are decoded (a 16384 x 16384 picture; 1 GiB as 8-bit RGBA).
const int64_t kMaxForeignPixels = int64_t(16384) * 16384;

QString realUserNamePaste()
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : size_t(16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return QString();
    return QString::fromUtf8(found->pw_gecos).section(QLatin1Char(','), 0, 0);
}

int screenResolutionPaste()
{
    QSettings settings;
    return settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
}

struct ResolutionPaste {
    int x = 72;
    int y = 72;
    int unit = 2;
};

ResolutionPaste resolutionOfPaste(const DocumentData& source)
{
    ResolutionPaste r;
    const shared_ptr<MetaData>& meta = source.GetMetaData();
    const shared_ptr<MetaDataSection> std = meta ? meta->GetSection("/STD") : shared_ptr<MetaDataSection>();
    if (std && std->IsExistValue("XResolution") && std->IsExistValue("YResolution") &&
        std->IsExistValue("ResolutionUnit")) {
        r.x = std->GetValue("XResolution").toInt();
        r.y = std->GetValue("YResolution").toInt();
        r.unit = std->GetValue("ResolutionUnit").toInt();
        return r;
    }
    r.x = r.y = screenResolutionPaste();
    r.unit = 2;
    return r;
}

void writeStdMetaPaste(DocumentData& doc, const ResolutionPaste& r)
{
    QSettings settings;
    QString author = settings.value(QStringLiteral("UserInfo/Author")).toString();
    if (author.isEmpty())
        author = realUserNamePaste();
    const QString copyright = settings.value(QStringLiteral("UserInfo/Copyright")).toString();
    shared_ptr<MetaData> meta(new MetaData);
    shared_ptr<MetaDataSection>& std = meta->rwGetSection("/STD");
    if (!author.isEmpty())
        std->SetValue("Author", author);
    if (!copyright.isEmpty())
        std->SetValue("Copyright", copyright);
    std->SetValue("CreationDate", QDateTime::currentDateTime());
    std->SetValue("XResolution", r.x);
    std->SetValue("YResolution", r.y);
    std->SetValue("ResolutionUnit", r.unit);
    doc.SetMetaData(meta);
}

// Empties the list and gives it one new empty document with these attributes.
shared_ptr<DocumentData>& newDocumentPaste(snapshots_t& out, const ChannelSet& channels, int type,
    const SmartPtr<CMM::cProfile>& profile, const ISize& size)
{
    out.snapshots.clear();
    out.current = -1;
    out.snapshots.push_back(SnapshotInfo{shared_ptr<DocumentData>(new DocumentData), QString()});
    shared_ptr<DocumentData>& doc = out.snapshots.back().document;
    doc.ExclusiveData();
    doc->SetChannelSet(channels);
    doc->SetChannelType(type);
    doc->SetProfile(profile);
    doc->SetSize(size);
    return doc;
}

ChannelSet grayAlphaPaste()
{
    ChannelSet set;
    set.add(DataStorage::chGray);
    set.add(DataStorage::chAlpha);
    return set;
}

// An image offered by another program: each image format's bytes are
// checked (a readable header, a size within bounds) before decoding; data
// made in this process as a QImage is taken as it is.
bool foreignImagePaste(const QMimeData* data, QImage& image)
{
    if (!data)
        return false;
    bool sawEncoded = false;
    for (const QString& format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QByteArray bytes = data->data(format);
        if (bytes.isEmpty())
            continue;
        sawEncoded = true;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        const QSize size = reader.size();
        if (!size.isValid() || size.width() < 1 || size.height() < 1 ||
            int64_t(size.width()) * int64_t(size.height()) > kMaxForeignPixels)
            continue;
        QImage decoded;
        if (reader.read(&decoded) && !decoded.isNull() && decoded.size() == size) {
            image = decoded;
            return true;
        }
    }
    if (sawEncoded)
        return false;
    if (!data->hasImage())
        return false;
    const QVariant value = data->imageData();
    if (!value.canConvert<QImage>())
        return false;
    const QImage candidate = qvariant_cast<QImage>(value);
    if (candidate.isNull() || int64_t(candidate.width()) * int64_t(candidate.height()) > kMaxForeignPixels)
        return false;
    image = candidate;
    return true;
}

void pasteRefusedPaste(const char* message)
{
    QMessageBox::critical(nullptr, QCoreApplication::translate("UndoRedo", "Paste"),
        QCoreApplication::translate("Brushes", message), QMessageBox::Ok, QMessageBox::NoButton);
}

bool namesSingleTargetPaste(const ChannelSet& working, const ChannelSet& docColors)
{
    const ChannelSet wc = working.filter(DataStorage::cfColor);
    const ChannelSet we = working.filter(DataStorage::cfAlpha);
    if (wc.count() > 1 || (wc.count() == 1 && wc == docColors))
        return false;
    if (wc.isEmpty() && !we.has(DataStorage::chSelection) && !we.has(DataStorage::chMask) &&
        !we.has(DataStorage::chAlpha))
        return false;
    return true;
}

// Target = target + (G - target) * A with G and A placed at p; without A a
// plain copy of G.
void blendIntoPaste(DataChannel& target, const DataChannel& gray, const DataChannel* alpha, const IPoint& p)
{
    if (!alpha) {
        target.copy(gray, IRect(0, 0, gray.size().width, gray.size().height), p);
        return;
    }
    const IRect whole(0, 0, target.size().width, target.size().height);
    const IRect area = whole.intersected(IRect(p, gray.size()));
    if (area.isEmpty())
        return;
    std::vector<float> t = Detail::readSamples(target, area);
    const IRect src = area.translated(-p.x, -p.y);
    const std::vector<float> g = Detail::readSamples(gray, src);
    const std::vector<float> a = Detail::readSamples(*alpha, src);
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = t[i] + (g[i] - t[i]) * a[i];
    Detail::writeSamples(target, area, t);
}

} // namespace

IPoint UserCommands::PasteCenterPoint(const WorkSpace* ws, int mode)
{
    if (!ws || !ws->Document())
        return IPoint(0, 0);
    const DocumentData& doc = *ws->Document();
    const ISize size = doc.Size();
    IRect rect(0, 0, size.width, size.height);
    const shared_ptr<Selection>& s = doc.GetSelection(ws->ActiveSelection(), false);
    if (s && !(mode == PasteSingleTarget && ws->WorkingChannels().has(DataStorage::chSelection)))
        rect = s->OpacityBounds().translated(s->Offset().x, s->Offset().y);
    else if (const GPU::FastViewport* viewport = ws->MasterViewport()) {
        // The part of the image the window shows, rounded half away from zero.
        const ISize view = viewport->View().ViewSize();
        const DPoint a = viewport->View().Viewport2Image(DPoint(0, 0));
        const DPoint b = viewport->View().Viewport2Image(DPoint(view.width, view.height));
        rect = IRect(int(std::round(a.x)), int(std::round(a.y)), int(std::round(b.x)), int(std::round(b.y)));
    }
    // Without an image window the visible area is the whole document.
    int x = int((int64_t(rect.left) + rect.right) / 2);
    int y = int((int64_t(rect.top) + rect.bottom) / 2);
    x = (int64_t(rect.left) + rect.right <= -2) ? 0 : std::max(0, std::min(x, size.width - 1));
    y = (int64_t(rect.top) + rect.bottom <= -2) ? 0 : std::max(0, std::min(y, size.height - 1));
    return IPoint(x, y);
}

bool UserCommands::PasteFromMimeData(WorkSpace* ws, const QMimeData* data, bool intoTarget)
{
    if (!ws || !ws->Document() || !data)
        return false;
    const DataCursor* cursor = nullptr;
    const ClipboardMimeData* clip = nullptr;
    PixelPlane imagePlane;
    if (const DragAndDropMimeData* drag = qobject_cast<const DragAndDropMimeData*>(data)) {
        cursor = drag;
    } else if ((clip = qobject_cast<const ClipboardMimeData*>(data))) {
        cursor = clip;
    } else {
        QImage image;
        if (!foreignImagePaste(data, image))
            return false;
        DataStorage::QImage2DataStorage(imagePlane, image, false, true);
        if (imagePlane.width() < 1 || imagePlane.height() < 1)
            return false;
        intoTarget = false;
    }

    const DocumentData& doc = *ws->Document();
    const ChannelSet W = ws->WorkingChannels();
    const ChannelSet Wc = W.filter(DataStorage::cfColor);
    const ChannelSet We = W.filter(DataStorage::cfAlpha);
    const ChannelSet docColors = doc.ChannelSet().filter(DataStorage::cfColor);
    const ActiveLayers& active = ws->GetActiveLayers();
    const unsigned L = active.layers.size() == 1 ? active.layers.front() : 0;

    int mode = PasteNewLayers;
    if (intoTarget && doc.Root() && !doc.Root()->Children().empty()) {
        if (Wc.isEmpty()) {
            if (We.has(DataStorage::chSelection))
                mode = PasteSingleTarget;
            else if (L != 0 && (We.has(DataStorage::chMask) || We.has(DataStorage::chAlpha)))
                mode = PasteSingleTarget;
        } else if (L != 0 && Wc.count() == 1 && Wc != docColors) {
            mode = PasteColorChannel;
        }
    }

    if (mode != PasteNewLayers) {
        const bool selectionTarget = mode == PasteSingleTarget && We.has(DataStorage::chSelection);
        const shared_ptr<Layer>& layer = doc.GetLayer(L);
        const char* message = nullptr;
        if (selectionTarget) {
            const shared_ptr<Selection>& s = doc.GetSelection(ws->ActiveSelection(), false);
            if (ws->ActiveSelection() == 0 || !s)
                return false; // nothing to paste into
            if (s->IsLocked())
                message = QT_TRANSLATE_NOOP("Brushes", "Selection data locked");
        } else {
            if (!layer)
                return false;
            const LayerLocks locks = doc.TotalLayerLocks(L);
            const bool raster = layer->LayerType() == ltRaster;
            if (uint32_t(locks) & 0x10)
                message = QT_TRANSLATE_NOOP("Brushes", "All layer data locked");
            else if (!doc.IsLayerVisible(L))
                message = QT_TRANSLATE_NOOP("Brushes", "Layer inaccessible");
            else if (mode == PasteColorChannel && !raster)
                message = QT_TRANSLATE_NOOP("Brushes", "Layer data has non-raster type");
            else if (mode == PasteColorChannel && (uint32_t(locks) & 0x2))
                message = QT_TRANSLATE_NOOP("Brushes", "Layer color data locked");
            else if (mode == PasteColorChannel && !layer->BlendChannels().has(Wc.front()))
                message = QT_TRANSLATE_NOOP("Brushes", "Color channel disabled in 'Blending Options'");
            else if (mode == PasteSingleTarget && We.has(DataStorage::chAlpha) && !raster)
                message = QT_TRANSLATE_NOOP("Brushes", "Layer data has non-raster type");
            else if (mode == PasteSingleTarget && We.has(DataStorage::chAlpha) && (uint32_t(locks) & 0x4))
                message = QT_TRANSLATE_NOOP("Brushes", "Layer alpha channel locked");
            else if (mode == PasteSingleTarget && We.has(DataStorage::chMask) && !We.has(DataStorage::chAlpha) &&
                     (uint32_t(locks) & 0x8))
                message = QT_TRANSLATE_NOOP("Brushes", "Layer mask data locked");
            if (!message && mode == PasteSingleTarget && !We.has(DataStorage::chAlpha) && !layer->Mask())
                return false; // a mask target without a mask
        }
        if (message) {
            pasteRefusedPaste(message);
            return false;
        }

        PixelPlane pixels;
        if (clip)
            pixels = clip->ResultPlane();
        else if (!cursor->Calculate(pixels))
            return false;
        if (pixels.width() < 1 || pixels.height() < 1)
            return false;

        PixelPlane grayHolder;
        const DataChannel* G = pixels.channelReadOnly(DataStorage::chGray);
        if (!G) {
            ChannelSet gray;
            gray.add(DataStorage::chGray);
            const int type = pixels.commonType() < 0 ? int(pixels.commonType()) : int(pixels.colorChannelType());
            grayHolder = PixelPlane(gray, type, pixels.size(), PixelPlane::ProfilePtr());
            DataStorage::copyColorMatched(grayHolder, pixels, pixels.rect(), IPoint(0, 0));
            G = grayHolder.channelReadOnly(DataStorage::chGray);
        }
        const DataChannel* A = pixels.channelReadOnly(DataStorage::chAlpha);
        if (!G)
            return false;
        const IPoint c = PasteCenterPoint(ws, mode);
        const IPoint T(c.x - G->size().width / 2, c.y - G->size().height / 2);

        DataChannel* target = nullptr;
        IPoint frame;
        if (selectionTarget) {
            const unsigned id = ws->ActiveSelection();
            frame = doc.GetSelection(id, false)->Offset();
            target = ws->rwSelectionRaster(id);
        } else if (mode == PasteSingleTarget && !We.has(DataStorage::chAlpha)) {
            frame = layer->MaskOffset();
            target = ws->rwLayerMask(L);
        } else {
            frame = layer->Offset();
            const Channel K = mode == PasteColorChannel ? Wc.front() : DataStorage::chAlpha;
            PixelPlane* plane = ws->rwRasterLayerPlane(L, -1);
            target = plane ? plane->channelReadWrite(K) : nullptr;
        }
        if (!target)
            return false;
        blendIntoPaste(*target, *G, A, IPoint(T.x - frame.x, T.y - frame.y));

        if (selectionTarget) {
            ws->InvalidateSelection(ws->ActiveSelection(), true);
        } else {
            const bool maskTarget = mode == PasteSingleTarget && !We.has(DataStorage::chAlpha);
            ws->InvalidateLayer(L, maskTarget ? We : (!Wc.isEmpty() ? Wc : We), true);
            Selection* made = nullptr;
            DataChannel* raster = ws->CreateSelectionRaster(made, true, false);
            if (raster) {
                if (A)
                    raster->copy(*A, IRect(0, 0, A->size().width, A->size().height), T);
                else
                    Detail::fillOpaque(*raster, IRect(0, 0, raster->size().width, raster->size().height));
                if (made)
                    made->SetDirtyOpacityBounds();
                if (made)
                    ws->InvalidateSelection(made->Id(), true);
            }
        }
        return true;
    }

    // As new layers.
    if (cursor && cursor->Document() && cursor->SelectionId() == 0 && !cursor->GetActiveLayers().layers.empty() &&
        !namesSingleTargetPaste(cursor->WorkingChannels(),
            cursor->Document()->ChannelSet().filter(DataStorage::cfColor))) {
        const IPoint c = PasteCenterPoint(ws, PasteNewLayers);
        const ISize s = cursor->Document()->Size();
        ws->Duplicate(cursor->Document(), cursor->GetActiveLayers(), IPoint(c.x - s.width / 2, c.y - s.height / 2));
        return true;
    }
    PixelPlane pixels;
    if (cursor) {
        if (clip)
            pixels = clip->ResultPlane();
        else if (!cursor->Calculate(pixels))
            return false;
    } else {
        pixels = imagePlane;
    }
    if (pixels.width() < 1 || pixels.height() < 1)
        return false;
    const IPoint c = PasteCenterPoint(ws, PasteNewLayers);
    const IPoint T(c.x - pixels.width() / 2, c.y - pixels.height() / 2);

    shared_ptr<RasterLayer> made(new RasterLayer);
    made.ExclusiveData();
    made->SetName(ws->NextLayerName(ltRaster));
    made->SetBlendChannels(doc.ChannelSet());
    made->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    PlanePtr plane(new PixelPlane(doc.ChannelSet(), doc.ChannelType(), pixels.size(), doc.Profile()));
    {
        const uint64_t zero = 0;
        for (Channel ch : plane->channelSet(DataStorage::cfAll))
            plane.data()->channelReadWrite(ch)->fillRect(plane->rect(), &zero);
    }
    DataStorage::copyColorMatched(*plane.data(), pixels, pixels.rect(), IPoint(0, 0));
    if (!pixels.hasChannel(DataStorage::chAlpha) && plane->hasChannel(DataStorage::chAlpha))
        Detail::fillOpaque(*plane.data()->channelReadWrite(DataStorage::chAlpha), plane->rect());
    made->SetPlane(plane);
    made->SetOffset(T);

    unsigned parent = 0;
    unsigned sibling = 0;
    const unsigned first = active.layers.empty() ? 0 : active.layers.front();
    const shared_ptr<Layer>& F = doc.GetLayer(first);
    if (F) {
        LayerLocks inherited, own;
        const LayerGroup* container = doc.DetailLayerLocks(first, inherited, own);
        if (F->LayerType() == ltGroup && !((uint32_t(inherited) | uint32_t(own)) & 0x10)) {
            parent = first;
        } else if (container && !(uint32_t(inherited) & 0x10)) {
            parent = container->Id();
            sibling = first;
        }
    }
    shared_ptr<Layer> asLayer(made);
    ws->internalAddLayer(asLayer, true, parent, sibling, imBefore);
    return true;
}

bool UserCommands::CreateDocument(snapshots_t& out, const shared_ptr<DocumentData>& source, const ActiveLayers& layers,
    const QString& name)
{
    if (!source)
        return false;
    const DocumentData& D = *source;
    ChannelSet channels;
    int type = D.ChannelType();
    SmartPtr<CMM::cProfile> profile;
    if (!D.ChannelSet().filter(DataStorage::cfColor).isEmpty()) {
        channels = D.ChannelSet();
        profile = D.Profile();
    } else {
        const ChannelSet e = D.ChannelSet().filter(DataStorage::cfAlpha);
        if (!e.has(DataStorage::chAlpha) && !e.has(DataStorage::chMask) && !e.has(DataStorage::chSelection))
            return false;
        channels = grayAlphaPaste();
        type = e.has(DataStorage::chAlpha) ? D.ChannelType() : -1;
    }
    shared_ptr<DocumentData>& doc = newDocumentPaste(out, channels, type, profile, D.Size());
    writeStdMetaPaste(*doc, resolutionOfPaste(D));

    WorkSpace scratch;
    scratch.SetGenerateThumbnail(false);
    scratch.SetDocuments(out, QString(), true);
    scratch.BeginTransaction(QStringLiteral("Duplicate"), QString(), BusyEdit);
    scratch.Duplicate(source, layers, IPoint(0, 0));
    const ActiveLayers& copies = scratch.GetActiveLayers();
    if (!name.isEmpty() && copies.layers.size() == 1 && copies.layers.front() != 0) {
        shared_ptr<Layer>& layer = scratch.rwGetLayer(scratch.rwDocument(), copies.layers.front(), 1);
        if (layer) {
            layer.ExclusiveData();
            layer->SetName(name);
        }
    }
    scratch.Commit();
    out.snapshots.back().document = scratch.Document();
    return true;
}

bool UserCommands::CreateDocument(snapshots_t& out, const QMimeData* data)
{
    const DataCursor* cursor = qobject_cast<const DragAndDropMimeData*>(data);
    if (!cursor)
        cursor = qobject_cast<const ClipboardMimeData*>(data);
    if (!cursor || cursor->GetActiveLayers().effects || !cursor->Document())
        return false;
    const DocumentData& D = *cursor->Document();
    const ChannelSet C = cursor->WorkingChannels().filter(DataStorage::cfColor);
    const ChannelSet E = cursor->WorkingChannels().filter(DataStorage::cfAlpha);
    ChannelSet channels;
    int type = D.ChannelType();
    SmartPtr<CMM::cProfile> profile;
    if (C.count() == 1) {
        if (D.ChannelSet().filter(DataStorage::cfColor).count() == 1) {
            channels = D.ChannelSet();
            profile = D.Profile();
        } else {
            channels = grayAlphaPaste();
        }
    } else if (C.count() > 1) {
        channels = D.ChannelSet();
        profile = D.Profile();
    } else {
        if (!E.has(DataStorage::chAlpha) && !E.has(DataStorage::chMask) && !E.has(DataStorage::chSelection))
            return false;
        channels = grayAlphaPaste();
        type = E.has(DataStorage::chAlpha) ? D.ChannelType() : -1;
    }
    ISize size = D.Size();
    const shared_ptr<Selection>& s = D.GetSelection(cursor->SelectionId(), true);
    if (s) {
        const IRect bounds = s->OpacityBounds();
        if (bounds.width() > 0 && bounds.height() > 0)
            size = bounds.size();
    }
    shared_ptr<DocumentData>& doc = newDocumentPaste(out, channels, type, profile, size);
    writeStdMetaPaste(*doc, resolutionOfPaste(D));

    WorkSpace scratch;
    scratch.SetGenerateThumbnail(false);
    scratch.SetDocuments(out, QString(), true);
    scratch.BeginTransaction(QStringLiteral("Paste"), QString(), BusyEdit);
    if (!PasteFromMimeData(&scratch, data, false)) {
        scratch.Rollback();
        return false;
    }
    scratch.Commit();
    out.snapshots.back().document = scratch.Document();
    return true;
}

RasterLayer* UserCommands::CreateDocument(snapshots_t& out, PlanePtr& plane, const QImage& thumbnail, int resolution)
{
    if (!plane || plane->width() < 1 || plane->height() < 1)
        return nullptr;
    const int r = resolution > 0 ? resolution : screenResolutionPaste();
    plane.exclusiveData();
    PixelPlane& p = *plane.data();
    if (!p.hasChannel(DataStorage::chAlpha)) {
        const int type = p.commonType() < 0 ? int(p.commonType()) : int(p.colorChannelType());
        p.addChannel(DataStorage::chAlpha, type);
        Detail::fillOpaque(*p.channelReadWrite(DataStorage::chAlpha), p.rect());
    }
    shared_ptr<DocumentData>& doc =
        newDocumentPaste(out, p.channelSet(DataStorage::ChannelFilter(3)), p.colorChannelType(), p.profile(), p.size());
    shared_ptr<RasterLayer> layer(new RasterLayer);
    layer.ExclusiveData();
    layer->SetName(QCoreApplication::translate("Document", "Layer %1").arg(1));
    layer->SetBlendChannels(doc->ChannelSet());
    layer->rwPlane() = plane;
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    shared_ptr<Layer> asLayer(layer);
    layer = shared_ptr<RasterLayer>();
    const unsigned id = doc->internalAddLayer(asLayer, 0, 0, imBefore);
    // The layer the document holds (adding it may have made its own copy).
    RasterLayer* result = static_cast<RasterLayer*>(asLayer.get());
    ResolutionPaste res;
    res.x = res.y = r;
    res.unit = 2;
    writeStdMetaPaste(*doc, res);
    if (!thumbnail.isNull()) {
        doc->UpdateThumbnail(ttLayer, 0, thumbnail, QString());
        doc->UpdateThumbnail(ttLayer, id, thumbnail, QString());
    }
    return result;
}

} // namespace Document
} // namespace Nuvel
