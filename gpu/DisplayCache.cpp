/*
 * Turns the pixels of a pyramid into texels for display and lets views with the same pyramid,
 * channels and screen profile share the work. DisplayCacheHolder::InitCache finds or creates a
 * shared entry, and InitData chooses the texture format, the screen transform and one of three
 * modes: reading the source directly, converting only the palette, or keeping a converted copy.
 * GetData then serves rectangles by that mode, converting dirty parts of the copy only when they
 * are asked for. Changes arrive through MarkInvalid, which needs a new InitCache, or
 * MarkPartialDirty; stamps keep holders of one entry from repeating each other's work.
 */
#include "gpu/DisplayCache.h"

#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/ColorExchange.h"
#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/XFormCache.h"
#include "datastorage/ConvertMemory.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/FillBySample.h"
#include "datastorage/FloatToInt.h"
#include "datastorage/PixelExchange.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace Nuvel {
namespace GPU {

using namespace DataStorage;
typedef ::Nuvel::Detail::RectT<int> Rect;

namespace {

constexpr int kTile = DataChannel::TileSide;

// ---- the shared list ---------------------------------------------------------------

struct SharedList {
    // Guards the vector only. The entries' own methods take no lock, so the list being locked does
    // not protect an entry's contents.
    std::mutex lock;
    std::vector<sCacheEntry::ptr_t> entries;
};

// Created on first use, destroyed at exit with the entries it still holds.
SharedList& sharedList()
{
    static SharedList list;
    return list;
}

// The sharing rule: the same pyramid, exactly the same channels and the same
// screen profile. Two views showing different single channels of one
// pyramid get entries of their own, so neither reads the other's channel.
bool fnCacheCMM(const sCacheEntry& e, const DataPyramid* pyramid, const ChannelSet& channels,
    const CMM::cProfile::ptr_t& screen)
{
    return e.pyramid == pyramid && e.channels == channels && e.screen == screen;
}

void addShared(const sCacheEntry::ptr_t& entry)
{
    SharedList& list = sharedList();
    std::lock_guard<std::mutex> guard(list.lock);
    list.entries.push_back(entry);
}

void removeShared(const sCacheEntry* entry)
{
    SharedList& list = sharedList();
    // Locals are destroyed in reverse order, so the guard unlocks first. If this is the last
    // reference, the entry and its converted copy are freed without holding up other users of the
    // list.
    sCacheEntry::ptr_t keep; // released after the lock
    std::lock_guard<std::mutex> guard(list.lock);
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it)
        if (it->get() == entry) {
            keep = *it;
            list.entries.erase(it);
            break;
        }
}

// ---- formats ------------------------------------------------------------------------

PixelFormat formatOf(std::initializer_list<Channel> ids)
{
    PixelFormat f;
    // The order of the ids is the order of the bytes in a texel; chNone takes up a byte that
    // carries no channel.
    for (Channel c : ids)
        f.addChannel(c, ChannelType_u8);
    return f;
}

// A tile-aligned walk over the pieces of r: f(piece, tile index).
template <class F>
void forEachTilePiece(const Rect& r, int tilesAcross, F&& f)
{
    // The start is rounded down and the end up to whole tiles. Were the side 128, an x range of
    // 100 to 300 would visit tiles 0, 1 and 2 with the pieces 100-128, 128-256 and 256-300.
    // Coordinates must not be negative, since the division truncates towards zero.
    for (int ty = r.top / kTile; ty < (r.bottom + kTile - 1) / kTile; ++ty)
        for (int tx = r.left / kTile; tx < (r.right + kTile - 1) / kTile; ++tx) {
            const Rect piece = Rect(tx * kTile, ty * kTile, tx * kTile + kTile, ty * kTile + kTile) & r;
            if (!piece.isEmpty())
                f(piece, tx + tilesAcross * ty);
        }
}

// ---- 8-bit samples for the per-channel read ----------------------------------------

// Inks are shown inverted: no ink is white.
inline bool isInk(int id) { return id >= chCyan && id <= chBlack; }

inline uint8_t invert8(uint8_t v) { return uint8_t(255 - v); }
// (65535 - v) / 257 rounded to nearest (exact: (x + 128) / 257 never ties).
inline uint8_t invert16(uint16_t v) { return uint8_t((uint32_t(65535 - v) + 128u) / 257u); }
inline uint8_t invertFloat(float v) { return lowBits8(roundToInt32((1.0f - v) * 255.0f)); }
inline uint8_t invertDouble(double v) { return lowBits8(roundToInt32((1.0 - v) * 255.0)); }

// Writes count samples of one channel as inverted 8-bit values, src samples
// srcStride bytes apart, dst bytes dstStride apart. False for a sample type
// without conversion.
bool invertRun(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int type, int count)
{
    switch (type) {
    case ChannelType_u8:
        for (int i = 0; i < count; ++i)
            dst[i * dstStride] = invert8(src[i * srcStride]);
        return true;
    case ChannelType_u16:
        for (int i = 0; i < count; ++i) {
            uint16_t v;
            // Strides are in bytes and need not keep the sample type's alignment, so samples wider
            // than a byte are copied out before use.
            std::memcpy(&v, src + i * srcStride, 2);
            dst[i * dstStride] = invert16(v);
        }
        return true;
    case ChannelType_float:
        for (int i = 0; i < count; ++i) {
            float v;
            std::memcpy(&v, src + i * srcStride, 4);
            dst[i * dstStride] = invertFloat(v);
        }
        return true;
    case ChannelType_double:
        for (int i = 0; i < count; ++i) {
            double v;
            std::memcpy(&v, src + i * srcStride, 8);
            dst[i * dstStride] = invertDouble(v);
        }
        return true;
    }
    return false;
}

} // namespace

// ---- the entry --------------------------------------------------------------------------

sCacheEntry::sCacheEntry(const DataPyramid* p, const ChannelSet& shown, const CMM::cProfile::ptr_t& screenProfile)
    : pyramid(p)
{
    InitData(0, shown, screenProfile);
}

sCacheEntry::~sCacheEntry() = default;

// Runs for a new entry and again on a shared one whose stamp is out of date, so it has to reset or
// recompute each field that depends on the inputs. The steps build on each other: source layout,
// texture format and codes, blank pixel, transform, and last the mode, which depends on whether a
// processing object was obtained. The transform and the converted copy are reused where they still
// fit.
void sCacheEntry::InitData(int newStamp, const ChannelSet& shown, const CMM::cProfile::ptr_t& screenProfile)
{
    stamp = newStamp;
    channels = shown;
    channelsHidden = false;
    screen = screenProfile;
    std::memset(blankPixel_, 0, sizeof blankPixel_);

    const bool hasLevels = pyramid && !pyramid->levels.empty();
    // S: colour and extra channels of level 0, at most one extra channel.
    PixelFormat S = hasLevels ? pyramid->levels[0].pixelFormat(cfColor | cfAlpha) : PixelFormat();
    {
        int firstExtra = -1;
        for (int i = 0; i < S.count() && firstExtra < 0; ++i)
            if (channelGroup(S[i].channel) == cfAlpha)
                firstExtra = i;
        // Going backwards keeps the indices still to be visited valid after a removal. With R, G,
        // B, alpha and another extra channel, firstExtra is 3 and only index 4 is removed.
        for (int i = S.count() - 1; i > firstExtra && firstExtra >= 0; --i)
            if (channelGroup(S[i].channel) == cfAlpha)
                S.removeChannel(i);
    }
    sourceFormat = S;
    const ChannelSet colours = S.channels().filter(cfColor);
    const ChannelSet shownColours = shown.filter(cfColor);
    bool hidden = false;
    if (colours != shownColours) {
        // Hidden channels become gaps instead of being taken out. The transform code is made from
        // S, so the gathered pixels must keep the byte layout of S; blankPixel_ supplies the
        // values in the gaps.
        sourceFormat = S.skipped(colours - shownColours);
        hidden = true;
    }
    const bool alpha = S.hasChannel(chAlpha);
    const ColorSpace space = colours.colorSpace();
    const CMM_PF codeS = PixelFormat2CMM_PF(S);

    texFormat = TEX_NONE;
    displayFormat.clear();
    sourceCode = targetCode = 0;
    // A lone extra channel has no colour to show and goes out as an alpha-only texture.
    const bool extraAlone = S.count() == 1 && channelGroup(S[0].channel) == cfAlpha;
    switch (space) {
    case csNone:
        if (extraAlone) {
            texFormat = TEX_A8;
            displayFormat = formatOf({ Channel(S[0].channel) });
        }
        break;
    case csGray:
        texFormat = alpha ? TEX_A8L8 : TEX_L8;
        displayFormat = alpha ? formatOf({ chGray, chAlpha }) : formatOf({ chGray });
        break;
    case csRGB:
    case csCMYK:
    case csLab:
        // A layout without a transform code leaves texFormat at TEX_NONE and so ends in the
        // unsupported branch below.
        if (codeS == 0)
            break;
        // A single visible channel is shown as grey. Both codes stay 0, so no screen transform is
        // looked up and the channel is read directly.
        if (shownColours.count() == 1) {
            texFormat = alpha ? TEX_A8L8 : TEX_L8;
            displayFormat = alpha ? formatOf({ shownColours.front(), chAlpha }) : formatOf({ shownColours.front() });
        } else if (!alpha) {
            // The fourth byte of the texel is unused, hence chNone. The transform writes BGR_8
            // with three bytes per pixel, so targetFormat and displayFormat differ here.
            texFormat = TEX_X8R8G8B8;
            displayFormat = formatOf({ chBlue, chGreen, chRed, chNone });
            sourceCode = codeS;
            targetCode = CMM::BGR_8;
        } else {
            texFormat = TEX_A8R8G8B8;
            displayFormat = formatOf({ chBlue, chGreen, chRed, chAlpha });
            sourceCode = codeS;
            targetCode = CMM::BGRA_8;
        }
        if (targetCode)
            targetFormat = CMM_PF2PixelFormat(targetCode);
        break;
    case csIndexed:
        texFormat = TEX_A8R8G8B8;
        displayFormat = S;
        // The codes describe the palette's colours, not the index pixels: in ModePalette the
        // transform runs over the palette alone.
        sourceCode = targetCode = PixelFormat2CMM_PF(PixelFormat::qrgbaFormat());
        break;
    }

    // Leaves a defined but unusable entry: GetData and IsValidCache both answer false while
    // texFormat is TEX_NONE.
    if (texFormat == TEX_NONE) {
        mode = ModeDirect;
        convertedCopy.SetEmpty();
        sourceCode = targetCode = 0;
        displayFormat.clear();
        transform = nullptr;
        processing = nullptr;
        qCritical("Unsupported channel set format\n");
        return;
    }

    // Hidden Lab channels enter the transform as neutral grey (L 50, a = b =
    // 0 in the source's encoding); other hidden channels as 0.
    if (space == csLab && hidden) {
        PixelFormat lab;
        for (Channel c : { chL, chA, chB }) {
            const int at = S.indexOf(c);
            lab.addChannel(c, at >= 0 ? S[at].type : ChannelType_u8);
        }
        // Room for three samples of the widest type, double, at 8 bytes each.
        uint8_t grey[3 * 8] = {};
        CMM::sCIELab neutral;
        neutral.L = 50.f;
        ColorExchange(neutral).ConvertTo(lab, pyramid->profile(), grey);
        for (Channel c : { chL, chA, chB })
            if (!shownColours.has(c) && S.indexOf(c) >= 0) {
                // Only the hidden channels are taken from the grey sample. With only L visible, a
                // and b get neutral values and the bytes of L stay 0 until the source is read over
                // them.
                const int at = S.indexOf(c);
                std::memcpy(blankPixel_ + S.offset(at), grey + lab.offset(lab.indexOf(c)), size_t(sampleSize(S[at].type)));
            }
    }

    // The screen transform. Lab and CMYK cannot be shown without one, so a
    // missing profile stands for the default of its colour space there.
    CMM::cProfile::ptr_t from = hasLevels ? pyramid->profile() : CMM::cProfile::ptr_t();
    CMM::cProfile::ptr_t to = screen;
    if ((space == csCMYK || space == csLab) && sourceCode) {
        if (!from)
            from = ManagerCMM_Profile()->GetDefault(space);
        if (!to)
            to = ManagerCMM_Profile()->GetDefault(csRGB);
    }
    // With the same profile on both sides, or with one still missing, there is nothing to convert,
    // and the pixels are shown with their stored values.
    if (sourceCode && from && to && from != to) {
        const CMM::cXForm::ptr_t x = ManagerCMM_XForm()->Get(from, sourceCode, to, targetCode, nullptr,
            CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1), CMM::XFormFlags(CMM::eXForm_Flags(0xFFFFFFFFu)));
        // The processing object is kept when the lookup returns the transform already in use;
        // without one, another attempt is made.
        if (x != transform || !processing) {
            transform = x;
            // A transform without an evaluator gives no processing object, and the entry then
            // falls back to direct reading.
            processing = (x && x->Evaluator()) ? GetXFormForTextures(x.get()) : nullptr;
        }
    } else {
        transform = nullptr;
        processing = nullptr;
    }

    const bool hasPalette = hasLevels && pyramid->palette();
    if (!processing) {
        // Matters only where the texel has places for all three colours: a hidden one must then be
        // blanked. When a single channel is shown, the display format leaves the others out, so
        // nothing needs blanking.
        channelsHidden = hidden && space == csRGB && (texFormat == TEX_X8R8G8B8 || texFormat == TEX_A8R8G8B8);
        mode = ModeDirect;
        palettePending = hasPalette;
        convertedCopy.SetEmpty();
        targetFormat = displayFormat;
        return;
    }
    if (hasPalette) {
        mode = ModePalette;
        // Converting is put off until the first GetData, which calls MakePaletteCopy.
        palettePending = true;
        convertedCopy.SetEmpty();
        targetFormat = sourceFormat;
        return;
    }
    // The converted copy in the texel layout without its ignored byte.
    mode = ModeConvertedCopy;
    const PixelFormat copyFormat = displayFormat.withoutSkips();
    const ISize size = pyramid->levels[0].size;
    if (!convertedCopy.levels.empty() && convertedCopy.levels[0].plane.width() == size.width
        && convertedCopy.levels[0].plane.height() == size.height
        && convertedCopy.pixelFormat(cfColor | cfAlpha) == copyFormat.withoutSkips()) {
        // Same size and layout: the memory is kept and all channels are marked out of date. No
        // pixel is converted here; ReadConverted does that for the areas requested.
        convertedCopy.InvalidateData(copyFormat.channels());
    } else {
        convertedCopy.Init(size, copyFormat, nullptr, -1);
    }
}

void sCacheEntry::SourcePartialDirty(int newStamp)
{
    // Several holders may report the same change to one shared entry. The first report records the
    // stamp and the others return here, so areas converted in between are not invalidated again.
    if (newStamp == stamp)
        return;
    stamp = newStamp;
    // Only this mode keeps pixels derived from the source; the other two read the pyramid on each
    // request.
    if (mode == ModeConvertedCopy && pyramid)
        convertedCopy.InvalidateData(pyramid->changeRegion, displayFormat.withoutSkips().channels());
}

void sCacheEntry::MakePaletteCopy()
{
    paletteCopy = *pyramid->palette();
    if (mode == ModePalette) {
        // The colours are 0xAARRGGBB words: B, G, R, A bytes in memory.
        processing->Do(paletteCopy.colors, paletteCopy.colors, DataPalette::MaxColors);
    } else {
        // Builds a mask that keeps alpha and the visible colours. With red and blue visible it is
        // 0xFFFF00FF, which turns 0xFF336699 into 0xFF330099.
        uint32_t keep = 0xFF000000u;
        if (channels.has(chRed))
            keep |= 0x00FF0000u;
        if (channels.has(chGreen))
            keep |= 0x0000FF00u;
        if (channels.has(chBlue))
            keep |= 0x000000FFu;
        for (uint32_t& c : paletteCopy.colors)
            c &= keep;
    }
    palettePending = false;
}

bool sCacheEntry::GetData(int level, const Rect& rect, void* buffer, unsigned pitch)
{
    if (texFormat == TEX_NONE || !pyramid || level < 0 || level >= int(pyramid->levels.size()) || !buffer)
        return false;
    const PyramidLevel& lv = pyramid->levels[size_t(level)];
    switch (mode) {
    case ModePalette:
        // InitData only sets the flag, so the copy has to be made before the first read through
        // it; later reads reuse it.
        if (palettePending)
            MakePaletteCopy();
        DataStorage::getData(lv, rect, buffer, pitch, paletteCopy);
        return true;
    case ModeConvertedCopy:
        return ReadConverted(level, rect, buffer, pitch);
    default:
        break;
    }
    const bool hasPalette = bool(pyramid->palette());
    // Without hidden colours there are three cases: a palette is applied as it is, CMYK channels
    // go through the per-channel read because inks must be inverted, and the rest is a plain
    // format conversion.
    if (!channelsHidden) {
        if (hasPalette)
            DataStorage::getData(lv, rect, buffer, pitch, *pyramid->palette());
        else if (channels.incompleteColorSpace() == csCMYK)
            ReadPerChannel(level, rect, buffer, pitch, false);
        else
            DataStorage::getData(lv, rect, buffer, pitch, displayFormat);
        return true;
    }
    if (hasPalette) {
        if (palettePending)
            MakePaletteCopy();
        DataStorage::getData(lv, rect, buffer, pitch, paletteCopy);
    } else {
        ReadPerChannel(level, rect, buffer, pitch, true);
    }
    return true;
}

bool sCacheEntry::ReadConverted(int level, const Rect& rect, void* buffer, unsigned pitch)
{
    if (level >= int(convertedCopy.levels.size()))
        return false;
    PyramidLevelPP& lv = convertedCopy.levels[size_t(level)];
    const Rect r = rect & lv.rect();
    // Blue stands for all channels of the copy: both converted layouts contain it, and
    // UpdateConverted refreshes and clears the channels together. If that changed, this test would
    // miss stale pixels.
    if (!r.isEmpty() && lv.dirty[chBlue].intersects(r))
        UpdateConverted(level, r);
    // Reads through displayFormat, which puts back the unused fourth byte that the copy does not
    // store.
    DataStorage::getData(lv.plane, rect, buffer, pitch, displayFormat);
    return true;
}

// Brings the dirty part of rect up to date, one tile piece at a time: prefill with the blank
// pixel, gather the source samples, run the transform, store the result in the copy. The caller
// passes a rectangle already clipped to the level.
void sCacheEntry::UpdateConverted(int level, const Rect& rect)
{
    PyramidLevelPP& dst = convertedCopy.levels[size_t(level)];
    const PyramidLevel& src = pyramid->levels[size_t(level)];
    const PixelFormat copyFormat = displayFormat.withoutSkips();
    const int inSize = int(sourceFormat.pixelSize());
    const int outSize = int(targetFormat.pixelSize());
    // A piece never exceeds one tile, so a buffer of one tile's pixels serves for all of them.
    std::vector<uint8_t> in(size_t(kTile) * kTile * size_t(inSize));
    std::vector<uint8_t> out(size_t(kTile) * kTile * size_t(outSize));

    // The source channels read, and their channel objects for the uniform
    // test.
    std::vector<Channel> read;
    // Gaps left by hidden channels have no positive id and are passed over, so a varying hidden
    // channel does not prevent the uniform shortcut.
    for (int i = 0; i < sourceFormat.count(); ++i)
        if (sourceFormat[i].channel > 0)
            read.push_back(Channel(sourceFormat[i].channel));

    ::Nuvel::Detail::tRegion<int> todo;
    // Collects just the dirty parts inside rect, so pixels converted earlier are not converted
    // again.
    for (const Rect& d : dst.dirty[chBlue]) {
        const Rect piece = d & rect;
        if (!piece.isEmpty())
            todo.Include(piece);
    }
    // Rounded up so that a partly filled last column counts; the tile index passed to the uniform
    // test is computed row by row from this number.
    const int tilesAcross = (src.width() + kTile - 1) / kTile;
    for (const Rect& area : todo) {
        forEachTilePiece(area, tilesAcross, [&](const Rect& piece, int tile) {
            // Uniform source tiles: one pixel converted, the copy's tiles
            // filled with it.
            bool uniform = true;
            for (Channel c : read) {
                const DataChannel* ch = src.channelReadOnly(piece, c);
                // One missing or varying channel is enough to require converting the piece pixel
                // by pixel.
                if (!ch || !ch->isTileMonotone(tile)) {
                    uniform = false;
                    break;
                }
            }
            const int w = piece.width(), h = piece.height();
            const Rect one(piece.left, piece.top, piece.left + 1, piece.top + 1);
            const Rect& gather = uniform ? one : piece;
            // Were the tile side 128, a uniform full tile would cost one conversion instead of
            // 16384.
            const int n = uniform ? 1 : w * h;
            // Has to come before the gathering, which fills in only the visible channels. Without
            // it, hidden Lab channels would enter the transform as 0 instead of neutral grey.
            for (int i = 0; i < n; ++i)
                std::memcpy(in.data() + size_t(i) * inSize, blankPixel_, size_t(inSize));
            DataStorage::getData(src, gather, in.data(), unsigned(gather.width() * inSize), sourceFormat);
            processing->Do(in.data(), out.data(), n);
            if (uniform)
                DataStorage::fill(dst.plane, piece, out.data(), targetFormat);
            else
                DataStorage::setData(dst.plane, piece, out.data(), unsigned(w * outSize), targetFormat);
        });
    }
    dst.dirty.Exclude(copyFormat.channels(), rect);
}

// Fills the texels channel by channel. For each tile piece a channel is written as zero when
// hidden, as opaque when alpha is absent, as one repeated value when the tile is uniform, and
// otherwise by converting its samples, inverted for inks. A channel that fits none of these leaves
// its bytes in the buffer as they were.
void sCacheEntry::ReadPerChannel(int level, const Rect& rect, void* buffer, unsigned pitch, bool hiddenAsZero)
{
    const PyramidLevel& lv = pyramid->levels[size_t(level)];
    // Parts of rect outside the level are not written; the caller's buffer keeps its contents
    // there.
    const Rect r = rect & lv.rect();
    if (r.isEmpty())
        return;
    const int px = int(displayFormat.pixelSize());
    const int tilesAcross = (lv.width() + kTile - 1) / kTile;
    forEachTilePiece(r, tilesAcross, [&](const Rect& piece, int tile) {
        // Measured from the unclipped rect, because the buffer starts at its corner. If rect.left
        // is -2 and the piece starts at 0, writing begins two texels into the row.
        uint8_t* at = static_cast<uint8_t*>(buffer) + int64_t(piece.left - rect.left) * px
            + int64_t(piece.top - rect.top) * pitch;
        const int w = piece.width(), h = piece.height();
        for (int i = 0; i < displayFormat.count(); ++i) {
            const int id = displayFormat[i].channel;
            if (id <= 0)
                continue;
            uint8_t* dst = at + displayFormat.offset(i);
            // sourceFormat has a gap for a hidden colour although the level still holds its
            // samples, so this test must precede the read.
            if (hiddenAsZero && isColorChannel(Channel(id)) && !sourceFormat.hasChannel(id)) {
                const uint8_t zero = 0;
                fillBySample2D(dst, &zero, 1, w, h, px, int(pitch));
                continue;
            }
            if (!lv.hasChannel(Channel(id))) {
                if (id == chAlpha) {
                    const uint8_t opaque = 255;
                    fillBySample2D(dst, &opaque, 1, w, h, px, int(pitch));
                }
                continue;
            }
            const DataChannel* ch = lv.channelReadOnly(piece, Channel(id));
            if (!ch)
                continue;
            const int type = ch->type();
            const int es = ch->elementSize();
            const bool ink = isInk(id);
            if (ch->isTileMonotone(tile)) {
                // A uniform tile stores one value, so it is converted once and spread over the
                // piece.
                uint8_t raw[DataChannel::MaxOpaqueSampleSize + 1] = {};
                ch->getTileMonotoneValue(tile, raw);
                uint8_t v = 0;
                const bool ok = ink ? invertRun(&v, 1, raw, es, type, 1) : convertMemory(&v, raw, ChannelType_u8, type, 1);
                if (!ok) {
                    if (ink)
                        qCritical("can't convert memory for src type: %d, dst type: %d\n", type, ChannelType_u8);
                    continue;
                }
                fillBySample2D(dst, &v, 1, w, h, px, int(pitch));
                continue;
            }
            DataChannel::TileReadOnly cursor(ch, tile);
            // The tile's samples lie in rows of kTile. Were the side 128, a piece starting at x 5,
            // y 130 would begin at sample 2 * 128 + 5 = 261 of its tile.
            const uint8_t* from = static_cast<const uint8_t*>(cursor.data())
                + size_t((piece.top % kTile) * kTile + piece.left % kTile) * size_t(es);
            if (!ink) {
                convertMemory2D(dst, from, ChannelType_u8, type, w, h, px, es, int(pitch), kTile * es);
                continue;
            }
            for (int y = 0; y < h; ++y)
                if (!invertRun(dst + int64_t(y) * pitch, px, from + size_t(y) * kTile * size_t(es), es, type, w)) {
                    qCritical("can't convert memory for src type: %d, dst type: %d\n", type, ChannelType_u8);
                    // The sample type is the same for all rows, so the remaining ones would fail
                    // too and only repeat the message.
                    break;
                }
        }
    });
}

// ---- kernels ------------------------------------------------------------------------------

CMM::cProcessing::ptr_t GetXFormForTextures(const CMM::cXForm* transform)
{
    if (!transform)
        return nullptr;
    const CMM_PF in = transform->InputFormat();
    const uint32_t space = CMM::PF_ColorSpace(in);
    if (space != 4 && space != 5 && space != 6 && space != 8) // Lab, Gray, RGB, CMYK
        return nullptr;
    // Inputs with reversed or swapped channel order go to the general lookup; the code built below
    // carries no order flags.
    if (CMM::PF_Reversed(in) || CMM::PF_SwapFirst(in))
        return GetXFormProcessing(transform);
    const bool extra = CMM::PF_Extra(in) > 0;
    const uint32_t colours = space == 5 ? 1 : space == 8 ? 4 : 3;
    // Reduces the input to colour space, channel count, at most one extra and sample size. For
    // space 8 with two bytes per sample and no extra this is PF_Make(8, 4, 0, 2), with BGR_8 as
    // output.
    const CMM_PF standard = CMM::PF_Make(space, colours, extra ? 1 : 0, CMM::PF_Bytes(in));
    CMM::cProcessing* p = NewStaticProcessing(standard, extra ? CMM::BGRA_8 : CMM::BGR_8, transform);
    return CMM::cProcessing::ptr_t(p);
}

// ---- the shared list ----------------------------------------------------------------------

sCacheEntry::ptr_t FindCacheEntry(const DataPyramid* pyramid, const ChannelSet& channels,
    const CMM::cProfile::ptr_t& screen)
{
    SharedList& list = sharedList();
    // Held until the returned pointer has been copied, so the entry cannot be released by a
    // removal in between.
    std::lock_guard<std::mutex> guard(list.lock);
    for (const sCacheEntry::ptr_t& e : list.entries)
        if (fnCacheCMM(*e, pyramid, channels, screen))
            return e;
    return nullptr;
}

int CacheEntryCount()
{
    SharedList& list = sharedList();
    std::lock_guard<std::mutex> guard(list.lock);
    return int(list.entries.size());
}

// ---- the holder ---------------------------------------------------------------------------

DisplayCacheHolder::~DisplayCacheHolder() { ResetCacheEntry(); }

bool DisplayCacheHolder::InitCache(const DataPyramid* pyramid, const ChannelSet& requested,
    const CMM::cProfile::ptr_t& screen)
{
    // Until MarkInvalid is called the arguments are ignored: a different pyramid, channel set or
    // profile takes effect only after it.
    if (!invalid_)
        return IsValidCache();
    invalid_ = false;
    ChannelSet shown = requested.filter(cfColor);
    if (pyramid && !pyramid->levels.empty()) {
        const ChannelSet own = pyramid->levels[0].channelSet(cfColor);
        // A request for colours of another space, such as cyan on an RGB image, falls back to all
        // colours of the image. A part of the same space, such as red alone, is kept.
        if (own.incompleteColorSpace() != shown.incompleteColorSpace())
            shown = own;
    }
    sCacheEntry::ptr_t found = FindCacheEntry(pyramid, shown, screen);
    if (found) {
        if (found != entry_) {
            // The old entry is let go before the new one is taken, so that it can leave the shared
            // list if no other holder uses it.
            ResetCacheEntry();
            entry_ = found;
        }
        // The first holder to arrive with a new stamp rebuilds the shared entry and records the
        // stamp. Others with that stamp find it equal and use the result; a stamp of 0 does not
        // ask for a rebuild.
        if (!(stamp_ == 0 || stamp_ == entry_->stamp) || entry_->channels != shown)
            entry_->InitData(stamp_, shown, screen);
    } else {
        ResetCacheEntry();
        entry_ = sCacheEntry::ptr_t(new sCacheEntry(pyramid, shown, screen));
        addShared(entry_);
    }
    return IsValidCache();
}

void DisplayCacheHolder::MarkInvalid(int stamp)
{
    // Nothing is released or rebuilt yet: the present entry stays in use until the next InitCache.
    invalid_ = true;
    stamp_ = stamp;
}

bool DisplayCacheHolder::MarkPartialDirty(int stamp)
{
    if (!entry_ || !entry_->pyramid || entry_->pyramid->levels.empty() || entry_->texFormat == TEX_NONE)
        return false;
    // While a full invalidation is pending, the next InitCache deals with the entry, so only the
    // stamp is recorded.
    if (!invalid_)
        entry_->SourcePartialDirty(stamp);
    stamp_ = stamp;
    return true;
}

// With two holders on one entry the count is 3, so the first to leave only drops its own
// reference. The second sees a count of 2 and also takes the entry off the list, which would
// otherwise keep it alive. Extra temporary references to the entry would upset this count.
void DisplayCacheHolder::ResetCacheEntry()
{
    if (!entry_)
        return;
    // Only this holder and the shared list hold it: it leaves the list.
    if (entry_->refCount() < 3)
        removeShared(entry_.get());
    entry_ = nullptr;
}

bool DisplayCacheHolder::IsValidCache() const
{
    return entry_ && entry_->pyramid && !entry_->pyramid->levels.empty() && entry_->texFormat != TEX_NONE;
}

bool DisplayCacheHolder::DirectCopy() const
{
    // The answer follows the codes, not the mode: an RGB entry without a screen profile is read
    // directly but has its codes set, so this returns false.
    return IsValidCache() && entry_->sourceCode == 0 && entry_->targetCode == 0;
}

eTexFormat DisplayCacheHolder::TextureFmt() const { return entry_ ? entry_->texFormat : TEX_NONE; }

bool DisplayCacheHolder::GetData(int level, const Rect& rect, void* buffer, unsigned pitch)
{
    return entry_ && entry_->GetData(level, rect, buffer, pitch);
}

} // namespace GPU
} // namespace Nuvel
