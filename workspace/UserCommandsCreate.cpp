// Creation commands: new raster, group and adjustment layers, layer masks
// and layer effects, and the thumbnail helpers of new layers and panels.
#include "workspace/UserCommands.h"
#include "workspace/UserCommandsSupport.h"

#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"
#include "document/Adjustment.h"
#include "document/ArtisticLayer.h"
#include "workspace/WorkSpaceHosts.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/Emboss.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/PerspectiveShadow.h"
#include "document/effects/Satin.h"

#include <QBrush>
#include <QMessageBox>
#include <QMetaClassInfo>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {

namespace {

// Longest side, in pixels, of the blank thumbnail given to a new layer: a 4000x2000 document gets
// one of 256x128.
const int kLayerThumbnailSize = 256;

// Insertion point passed to internalAddLayer. Both ids stay 0 when no spot inside or beside the
// active layer qualifies, which leaves the place to the workspace; a parent with sibling 0 means a
// group without a reference layer in it.
struct Placement {
    unsigned parent = 0;
    unsigned sibling = 0;
};

// Where a new layer goes relative to the first active layer; `enterGroups`
// puts it at the front of an active unlocked group.
Placement placeNewLayer(const WorkSpace* ws, bool enterGroups)
{
    Placement p;
    const ActiveLayers& active = ws->GetActiveLayers();
    if (active.layers.empty())
        return p;
    const unsigned l = active.layers.front();
    const DocumentData& doc = *ws->Document();
    const shared_ptr<Layer>& layer = doc.GetLayer(l);
    if (!layer)
        return p;
    // The two lock sets answer different questions. Entering a group needs the tested bit clear in
    // both, because the group's own lock covers its content. Going beside the layer changes only
    // its parent, so there the inherited locks alone decide and a lock on the layer itself does
    // not matter.
    LayerLocks inherited, own;
    const LayerGroup* parent = doc.DetailLayerLocks(l, inherited, own);
    const bool lockedAll = ((uint32_t(inherited) | uint32_t(own)) & 0x10) != 0;
    if (enterGroups && layer->LayerType() == ltGroup && !lockedAll) {
        p.parent = l;
        return p;
    }
    // Reached also for an active group that may not be entered: the new layer then becomes its
    // sibling. If the parent is locked as well, the empty placement is returned.
    if (parent && !(uint32_t(inherited) & 0x10)) {
        p.parent = parent->Id();
        p.sibling = l;
    }
    return p;
}

// Reads a Q_CLASSINFO value by key. A class that lacks the key gives index -1 and so an empty
// string.
QString classInfoCreate(const QMetaObject* meta, const char* key)
{
    const int i = meta->indexOfClassInfo(key);
    return i < 0 ? QString() : QString::fromLatin1(meta->classInfo(i).value());
}

// "%1{TT1}%2{TC1}context{/TT1}" with the literal format and the class name.
QString translatableUndoName(const char* format, const QString& source, const char* context)
{
    // The three-argument arg() substitutes in a single pass, so a "%1" inside the command text
    // survives for later use. The format New Layer "%1" therefore keeps its placeholder in front
    // of {TT1}; chained arg() calls would fill it with the wrong text.
    return QStringLiteral("%1{TT1}%2{TC1}%3{/TT1}")
        .arg(CommandText(format), source, QString::fromLatin1(context));
}

// Gives the layer a fully transparent preview in the proportions of the document, since a new
// layer has no pixels to render yet.
void storeTransparentThumbnail(const WorkSpace* ws, const Layer& layer)
{
    const ISize size = UserCommands::FitDocumentSizeToThumbnailSize(ws->Document()->Size(), kLayerThumbnailSize);
    QImage image(size.width, size.height, QImage::Format_ARGB32);
    image.fill(0);
    layer.UpdateThumbnail(image, false, QString());
}

// Common setup for raster, artistic and group layers, done while the layer is still outside the
// document. The combiner must be set here before a caller changes its mode, as CreateGroupLayer
// does. Empty opacity bounds state that nothing is painted yet.
void newLayerDefaults(const WorkSpace* ws, Layer& layer, eLayerType kind)
{
    layer.SetName(ws->NextLayerName(kind));
    layer.SetBlendChannels(ws->Document()->ChannelSet());
    layer.SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer.SetOpacityBounds(IRect(), true);
}

// Maps an effect number to a new object, or to null for a number outside 0 to 10.
// CreateLayerEffect compares the same number with GetLayerEffectType(), so this table and the
// values the effect classes report have to agree.
shared_ptr<LayerEffect> makeEffect(int type)
{
    switch (type) {
    case 0: return shared_ptr<LayerEffect>(new Emboss);
    case 1: return shared_ptr<LayerEffect>(new ColorOverlay);
    case 2: return shared_ptr<LayerEffect>(new DropShadow);
    case 3: return shared_ptr<LayerEffect>(new InnerShadow);
    case 4: return shared_ptr<LayerEffect>(new Satin);
    case 5: return shared_ptr<LayerEffect>(new OuterGlow);
    case 6: return shared_ptr<LayerEffect>(new InnerGlow);
    case 7: return shared_ptr<LayerEffect>(new ColorStroke);
    case 8: return shared_ptr<LayerEffect>(new Bevel);
    case 9: return shared_ptr<LayerEffect>(new Scarf);
    case 10: return shared_ptr<LayerEffect>(new PerspectiveShadow);
    default: return shared_ptr<LayerEffect>();
    }
}

void drawFrameCreate(QImage& image, const QRect& r)
{
    QPainter painter(&image);
    painter.setPen(QColor(Qt::darkGray));
    // A one pixel pen draws a rectangle one pixel wider and higher than its nominal size.
    // Subtracting 1 keeps the frame inside r: for a width of 10 from x = 0 it covers columns 0 to
    // 9.
    painter.drawRect(QRect(r.x(), r.y(), r.width() - 1, r.height() - 1));
}

} // namespace

// Builds the layer completely before the transaction opens, so the transaction holds nothing but
// the insertion. Returns the new id, or 0 without a document or while another transaction is open.
unsigned UserCommands::CreateRasterLayer(WorkSpace* ws, eInsertMode mode)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return 0;
    const Placement at = placeNewLayer(ws, true);
    RasterLayer* raster = new RasterLayer;
    // From here the shared pointer owns the object; the raw pointer remains just for access
    // through the concrete type.
    shared_ptr<Layer> layer(raster);
    newLayerDefaults(ws, *raster, ltRaster);
    storeTransparentThumbnail(ws, *raster);
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "New Layer")), QString(), BusyEdit);
    const unsigned id = ws->internalAddLayer(layer, true, at.parent, at.sibling, mode);
    ws->Commit();
    return id;
}

unsigned UserCommands::CreateArtisticLayer(WorkSpace* ws, eInsertMode mode)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return 0;
    const Placement at = placeNewLayer(ws, true);
    ArtisticLayer* artistic = new ArtisticLayer;
    shared_ptr<Layer> layer(artistic);
    // The artistic layer receives an empty data holder of its own before anything else touches it.
    artistic->SetDataHolder(ArtisticLayer::HolderPtr(new ArtisticLayer::sDataHolder));
    newLayerDefaults(ws, *artistic, ltArtistic);
    storeTransparentThumbnail(ws, *artistic);
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "New Artistic")), QString(), BusyEdit);
    const unsigned id = ws->internalAddLayer(layer, true, at.parent, at.sibling, mode);
    ws->Commit();
    return id;
}

unsigned UserCommands::CreateGroupLayer(WorkSpace* ws, eInsertMode mode, bool groupActive)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return 0;
    // Groups are not entered here: the active layers may be moved into the new group below, and a
    // group created inside one of them could not take in its own ancestor.
    const Placement at = placeNewLayer(ws, false);
    LayerGroup* group = new LayerGroup;
    shared_ptr<Layer> layer(group);
    newLayerDefaults(ws, *group, ltGroup);
    group->rwCombiner()->SetMode(LayerCombiner::PassThrough);
    // The active set is copied, not referenced, because inserting the group may change which
    // layers are active. Two or more active layers are moved in even without groupActive; a single
    // one is moved only with it.
    ActiveLayers moving;
    if (groupActive || ws->GetActiveLayers().layers.size() >= 2)
        moving = ws->GetActiveLayers();
    ws->BeginTransaction(groupActive ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Group Layers"))
                                     : CommandText(QT_TRANSLATE_NOOP("UserCommands", "New Group")),
        QString(), BusyEdit);
    const unsigned id = ws->internalAddLayer(layer, true, at.parent, at.sibling, mode);
    // Needs a valid group id, so a failed insertion leaves the layers where they are.
    if (id && !moving.layers.empty())
        ws->MoveLayer(moving, id, 0, imBefore);
    ws->Commit();
    return id;
}

// Supports the Invert and Threshold requests; another value returns 0 before any layer or
// transaction exists. An active selection with a raster becomes the mask of the new layer, which
// limits the adjustment to the selected area.
unsigned UserCommands::CreateAdjustLayer(WorkSpace* ws, int request, eInsertMode mode)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return 0;
    shared_ptr<Adjustment> adjustment;
    if (request == Adjustment::Invert)
        adjustment = shared_ptr<Adjustment>(new Adjustment_Invert);
    else if (request == Adjustment::Threshold)
        adjustment = shared_ptr<Adjustment>(new Adjustment_Threshold);
    else
        return 0;
    const Placement at = placeNewLayer(ws, true);
    const DocumentData& doc = *ws->Document();
    AdjustLayer* adjust = new AdjustLayer;
    shared_ptr<Layer> layer(adjust);
    adjust->SetName(QStringLiteral(" %1 %2").arg(adjustment->Name(), ws->NextLayerName(ltAdjust)));
    adjust->SetAdjustment(adjustment);
    adjust->SetOpacityBounds(IRect(), true);
    DataStorage::ChannelSet blend = doc.ChannelSet();
    if (const shared_ptr<Selection>& selection = doc.GetSelection(ws->ActiveSelection(), true)) {
        if (selection->Raster()) {
            ChannelPtr mask(new DataChannel(doc.Size(), -1));
            // The mask spans the document while the selection raster may cover just a part of it,
            // so everything is cleared first and the raster is then copied in at the selection's
            // offset.
            FillChannel(*mask.data(), mask->rect(), false);
            mask.data()->copy(*selection->Raster(), selection->Raster()->rect(), selection->Offset());
            adjust->SetMask(mask);
            adjust->SetMaskLinked(true);
            // The mask channel joins the blend set only when a mask was really made.
            blend.add(DataStorage::chMask);
        }
    }
    adjust->SetBlendChannels(blend);
    adjust->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    storeTransparentThumbnail(ws, *adjust);
    // metaObject() is virtual, so the name comes from the concrete adjustment class.
    const QString undo = translatableUndoName(QT_TRANSLATE_NOOP("UserCommands", "New Layer \"%1\""),
        classInfoCreate(adjustment->metaObject(), "AdjustmentName"), "Adjustments");
    ws->BeginTransaction(undo, QString(), BusyEdit);
    const unsigned id = ws->internalAddLayer(layer, true, at.parent, at.sibling, mode);
    ws->Commit();
    return id;
}

void UserCommands::CreateLayerMask(WorkSpace* ws, bool fromSelection, bool inverted, bool edit)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    const DocumentData& doc = *ws->Document();
    const unsigned id = SingleId(ws->GetActiveLayers());
    if (!id || !doc.GetLayer(id))
        return;
    const shared_ptr<Selection>& selection = doc.GetSelection(ws->ActiveSelection(), true);
    // A request for a selection mask without a selection raster falls back to a uniform mask.
    const bool useSelection = fromSelection && selection && selection->Raster();
    ChannelPtr mask(new DataChannel(doc.Size(), -1));
    // The uniform mask is full, or empty when inverted. With a selection the start is empty in
    // both cases, because the inversion below runs over the whole mask and turns the unselected
    // surroundings full.
    FillChannel(*mask.data(), mask->rect(), !useSelection && !inverted);
    if (useSelection) {
        mask.data()->copy(*selection->Raster(), selection->Raster()->rect(), selection->Offset());
        if (inverted) {
            SmartPtr<DataStorage::BaseDataProcessing> op = DataStorage::GetDataProcessing_invert(-1, -1);
            DataStorage::DataProcessingResult r;
            r.channel = mask.data();
            r.region = ::Nuvel::Detail::tRegion<int>(mask->rect());
            DataStorage::DataProcessingArgument a;
            a.channel = mask.data();
            if (op)
                DataStorage::DataProcessing(*op, r, a, nullptr);
        }
    }
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "New Layer Mask")), QString(), BusyEdit);
    // The selection has already been copied into the mask, so it can be dropped. Doing it inside
    // the transaction ties it to the mask as one command.
    if (useSelection)
        ws->SetActiveSelection(0);
    ws->SetLayerMask(id, mask, IPoint(0, 0), edit);
    ws->SetLayerMaskLinked(id, true);
    ws->Commit();
}

// Adds an effect to the single active layer. False means that nothing was changed and no
// transaction was opened: no single layer, an unknown type, or an effect of that type already
// present.
bool UserCommands::CreateLayerEffect(WorkSpace* ws, int type, int index)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return false;
    const unsigned id = SingleId(ws->GetActiveLayers());
    const shared_ptr<Layer>& layer = ws->Document()->GetLayer(id);
    if (!id || !layer)
        return false;
    for (const shared_ptr<LayerEffect>& e : layer->Effects())
        if (e && e->GetLayerEffectType() == type)
            return false;
    shared_ptr<LayerEffect> effect = makeEffect(type);
    if (!effect)
        return false;
    const QString undo = translatableUndoName(QT_TRANSLATE_NOOP("UserCommands", "Add Layer Effect \"%1\""),
        classInfoCreate(effect->metaObject(), "EffectName"), "LayerEffects");
    ws->BeginTransaction(undo, QString(), BusyEdit);
    ws->AddLayerEffect(id, effect, index);
    ws->Commit();
    return true;
}

// Scales so that the longest side equals thumbnailSize, enlarging small documents too: for 256,
// 4000x3000 becomes 256x192 and 100x50 becomes 256x128. A size without a positive side is returned
// as it is, which also avoids dividing by zero.
ISize UserCommands::FitDocumentSizeToThumbnailSize(const ISize& size, int thumbnailSize)
{
    const int longest = std::max(size.width, size.height);
    if (longest <= 0 || longest == thumbnailSize)
        return size;
    const double s = double(thumbnailSize) / double(longest);
    return ISize(int(std::lround(size.width * s)), int(std::lround(size.height * s)));
}

// Centres the image over a checkerboard in a square that is transparent elsewhere. A larger image
// gets a negative origin, for example -22 for a width of 300 in 256, and the painter clips what
// sticks out.
QPixmap UserCommands::ConstructThumbnail(const QImage& image, int size)
{
    QImage result(size, size, QImage::Format_ARGB32);
    result.fill(0xFFFFFFu);
    const int x = (size - image.width()) / 2;
    const int y = (size - image.height()) / 2;
    // One tile of the checkerboard, 2x2 pixel cells: a space is grey, a dot is white.
    static const char* const pattern[4] = {"  ..", "  ..", "..  ", "..  "};
    QImage tile(4, 4, QImage::Format_ARGB32);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            tile.setPixel(c, r, pattern[r][c] == ' ' ? 0xFFC0C0C0u : 0xFFFFFFFFu);
    const QRect area(x, y, image.width(), image.height());
    {
        // The inner block ends this painter before drawFrameCreate opens its own, as an image can
        // have just one active painter.
        QPainter painter(&result);
        painter.fillRect(area, QBrush(tile));
        painter.drawImage(x, y, image);
    }
    drawFrameCreate(result, area);
    return QPixmap::fromImage(result);
}

QPixmap UserCommands::PlaceThumbnailToCenter(const QImage& image, int size)
{
    // The rows are copied as raw bytes below, so the image must have four bytes per pixel and must
    // fit, or the copy would write past the target rows. A null image has depth 0 and is turned
    // away here too.
    if (image.depth() != 32 || image.width() > size || image.height() > size)
        return QPixmap();
    if (image.width() == size && image.height() == size) {
        // The frame is drawn on a deep copy, so the caller's image keeps its edge pixels.
        QImage copy = image.copy();
        drawFrameCreate(copy, copy.rect());
        return QPixmap::fromImage(copy);
    }
    QImage result(size, size, QImage::Format_ARGB32);
    result.fill(0xFFFFFFu);
    const int x = (size - image.width()) / 2;
    const int y = (size - image.height()) / 2;
    const int bytes = image.width() * 4;
    for (int r = 0; r < image.height(); ++r)
        std::memcpy(result.scanLine(y + r) + x * 4, image.constScanLine(r), size_t(bytes));
    drawFrameCreate(result, QRect(x, y, image.width(), image.height()));
    return QPixmap::fromImage(result);
}

namespace {

void showFilterRefusal(const QString& title, const QString& text)
{
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

// Handler that CreateFilter calls when a filter cannot work on the workspace. It is shared by all
// callers and is never null, so it is called without a check.
UserCommands::FilterRefusalFn g_filterRefusal = &showFilterRefusal;

} // namespace

// Passing null restores the message box. The previous handler is returned so that a caller can put
// it back afterwards.
UserCommands::FilterRefusalFn UserCommands::SetFilterRefusal(FilterRefusalFn fn)
{
    FilterRefusalFn old = g_filterRefusal;
    g_filterRefusal = fn ? fn : &showFilterRefusal;
    return old;
}

SmartPtr<WorkSpaceFilter> UserCommands::CreateFilter(WorkSpace* ws, const QString& className, ISettings* settings,
    bool silent)
{
    if (className.isEmpty())
        return SmartPtr<WorkSpaceFilter>();
    WorkSpaceFilter* created = WorkSpaceFilter::NewFilterOfClass(className);
    if (!created) {
        qCritical("Error create effect: %s\n", className.toLocal8Bit().constData());
        return SmartPtr<WorkSpaceFilter>();
    }
    // Ownership is taken at once, so the early return below releases the filter.
    SmartPtr<WorkSpaceFilter> filter(created);
    filter->SetSilence(silent);
    const QString text = filter->IncompatibilityText(ws);
    if (!text.isEmpty()) {
        // The handler runs whatever the value of silent; that flag is just passed on to the
        // filter.
        g_filterRefusal(filter->Name(), text);
        return SmartPtr<WorkSpaceFilter>();
    }
    // Parameters are restored after the compatibility check and inside the filter's own settings
    // group, which must be closed again. Without settings the filter keeps the values it was
    // created with.
    if (settings) {
        settings->BeginGroup(filter->GroupName());
        filter->RestoreParameters(*settings);
        settings->EndGroup();
    }
    return filter;
}

} // namespace Document
} // namespace Nuvel
