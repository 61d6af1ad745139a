/*
 * Maps interleaved pixel layouts to the colour engine's packed format codes and back. Both
 * directions use the same colour-space fields and sample widths, so a change on one side needs its
 * mirror on the other. On the way to a code, the sample type, the colour order and the place of
 * the extra channels are checked, and a layout that fails gives 0. On the way back, the standard
 * layout is built first and then permuted as the flags say.
 */
#include "colorstorage/CMMPixelFormat.h"

#include <QtGlobal>

#include <algorithm>

namespace Nuvel {
namespace DataStorage {

namespace {

// Colour-space field of a storage colour space; 0 for none and indexed.
uint32_t FieldOf(ColorSpace cs)
{
    switch (cs) {
    case csGray: return 5;
    case csRGB: return 6;
    case csCMYK: return 8;
    case csLab: return 4;
    default: return 0;
    }
}

int ColourCount(ColorSpace cs)
{
    switch (cs) {
    case csGray: return 1;
    case csRGB:
    case csLab: return 3;
    case csCMYK: return 4;
    default: return 0;
    }
}

// Float is coded as width 0, so 0 cannot signal failure here; callers test for 7 instead.
uint32_t WidthOf(ChannelType t)
{
    switch (t) {
    case ChannelType_u8: return 1;
    case ChannelType_u16: return 2;
    case ChannelType_float: return 0;
    default: return 7; // no code
    }
}

} // namespace

ColorSpace CMM_PF2ColorSpace(CMM_PF code)
{
    switch (CMM::PF_ColorSpace(code)) {
    case 4: return csLab;
    case 5: return csGray;
    case 6: return csRGB;
    case 8: return csCMYK;
    default: return csNone;
    }
}

ColorSpace ColorSpaceCMM2Nuvel(CMM::icColorSpaceSignature sig)
{
    switch (sig) {
    case CMM::icSigGrayData: return csGray;
    case CMM::icSigRgbData: return csRGB;
    case CMM::icSigCmykData: return csCMYK;
    case CMM::icSigLabData: return csLab;
    default: return csNone;
    }
}

CMM_PF ColorSpace2CMM_PF(ColorSpace cs, ChannelType type)
{
    const uint32_t field = FieldOf(cs);
    const uint32_t width = WidthOf(type);
    if (field == 0 || width == 7)
        return 0;
    return CMM::PF_Make(field, uint32_t(ColourCount(cs)), 0, width);
}

CMM_PF PixelFormat2CMM_PF(const PixelFormat& format)
{
    if (format.isEmpty())
        return 0;
    const ChannelType type = format.commonType();
    if (type == 0) {
        qCritical("Not identical pixel type in Nuvel pixel format not supported\n");
        return 0;
    }
    const ColorSpace cs = format.channels().colorSpace();
    const uint32_t field = FieldOf(cs);
    if (field == 0)
        return 0;
    // The row is picked with cs - 1, so the rows must stay in the enum's order; -1 fills unused
    // places.
    static const int kOrder[4][4] = {
        { chGray, -1, -1, -1 },
        { chRed, chGreen, chBlue, -1 },
        { chCyan, chMagenta, chYellow, chBlack },
        { chL, chA, chB, -1 },
    };
    const int* order = kOrder[cs - 1];
    const int colours = ColourCount(cs);
    bool reversed = false;
    if (colours > 1) {
        bool rev = true, normal = true;
        // Neighbouring colours must sit side by side, all in one direction. BGR has R, G, B at 2,
        // 1, 0, so rev holds; BRG has them at 1, 2, 0, which breaks both tests and gives 0.
        for (int i = 0; i + 1 < colours; ++i) {
            const int p = format.indexOf(order[i]), q = format.indexOf(order[i + 1]);
            if (p < 0 || q < 0)
                return 0;
            rev = rev && p == q + 1;
            normal = normal && p + 1 == q;
        }
        if (rev)
            reversed = true;
        else if (!normal)
            return 0;
    }
    const uint32_t width = WidthOf(type);
    if (width == 7)
        return 0;
    CMM_PF code = CMM::PF_Make(field, uint32_t(colours), 0, width, reversed);
    const int n = format.count();
    const int extra = n - colours;
    if (extra <= 0)
        return extra == 0 ? code : 0;
    // The last channel tells which side the extras are on. Colours in the middle are refused: in
    // extra, R, G, B, alpha the last two places hold B and alpha.
    const bool lastIsColour = isColorChannel(Channel(format[n - 1].channel));
    if (lastIsColour) {
        for (int i = 0; i < extra; ++i)
            if (isColorChannel(Channel(format[i].channel)))
                return 0;
        // Together with the reversed flag, this bit separates four layouts: RGBA and ABGR leave it
        // clear, ARGB and BGRA set it.
        if (!reversed)
            code |= 0x800u;
    } else {
        for (int i = n - extra; i < n; ++i)
            if (isColorChannel(Channel(format[i].channel)))
                return 0;
        if (reversed)
            code |= 0x800u;
    }
    return code | ((uint32_t(extra) & 7u) << 7);
}

PixelFormat CMM_PF2PixelFormat(CMM_PF code)
{
    if (CMM::PF_Flavor(code)) {
        qCritical("CMM Flavor in color format not supported\n");
        return PixelFormat();
    }
    ChannelType type;
    switch (CMM::PF_Bytes(code)) {
    case 1: type = ChannelType_u8; break;
    case 2: type = ChannelType_u16; break;
    case 0: type = ChannelType_float; break;
    default: return PixelFormat();
    }
    const ColorSpace cs = CMM_PF2ColorSpace(code);
    if (cs == csNone)
        return PixelFormat();
    PixelFormat format(ChannelSet::standardChannels(cs, CMM::PF_Extra(code) == 1), type);
    if (format.isEmpty() || !(CMM::PF_SwapFirst(code) || CMM::PF_Reversed(code)))
        return format;
    ChannelDescriptor list[PixelFormat::kMaxChannels + 1];
    const int n = format.count();
    for (int i = 0; i < n; ++i)
        list[i] = format[i];
    // Rotation has to come before reversal: with both flags RGBA becomes ARGB and then BGRA, where
    // the other order would give RABG.
    if (CMM::PF_SwapFirst(code))
        std::rotate(list, list + n - 1, list + n);
    if (CMM::PF_Reversed(code))
        std::reverse(list, list + n);
    // addChannels gets no count, so an empty descriptor ends the list; the array has one place
    // spare for it.
    list[n] = ChannelDescriptor();
    format.clear();
    format.addChannels(list);
    return format;
}

} // namespace DataStorage
} // namespace Nuvel
