#pragma once
// Block ids of the layered document file (24-bit values). Ids of the form
// 0x8000nn name blocks that group other blocks; small ids name leaf
// payloads. The *_OLD ids are of a first encoding and are only read.

namespace Nuvel {
namespace Document {
namespace FileFormat {

enum TAGID : unsigned {
    TAG_CHANNEL_OLD = 2,
    TAG_PROFILE = 3,
    TAG_META_VALUE = 4,
    TAG_MASK_OLD = 5,
    TAG_TEXT = 7,
    TAG_FONT = 8,
    TAG_ARTISTIC_PLANE = 9,
    TAG_ARTISTIC_CHANNEL1_OLD = 10,
    TAG_ARTISTIC_CHANNEL2_OLD = 11,
    TAG_ARTISTIC_CHANNEL3_OLD = 12,
    TAG_TILES_OLD = 13,
    TAG_EFFECT_COLOR_OVERLAY = 14,
    TAG_EFFECT_COLOR_STROKE = 15,
    TAG_EFFECT_DROP_SHADOW = 16,
    TAG_EFFECT_BEVEL = 17,
    TAG_EFFECT_EMBOSS = 18,
    TAG_EFFECT_SCARF = 19,
    TAG_EFFECT_INNER_GLOW = 20,
    TAG_EFFECT_INNER_SHADOW = 21,
    TAG_EFFECT_OUTER_GLOW = 22,
    TAG_EFFECT_PERSPECTIVE_SHADOW = 23,
    TAG_EFFECT_SATIN = 24,
    TAG_CHANNEL = 25,
    TAG_MASK = 26,
    TAG_ARTISTIC_CHANNEL1 = 27,
    TAG_ARTISTIC_CHANNEL2 = 28,
    TAG_ARTISTIC_CHANNEL3 = 29,
    TAG_TILES = 30,
    TAG_COMPOSITE = 0x800001,
    TAG_RASTER_PLANE = 0x800002,
    TAG_THUMBNAIL = 0x800003,
    TAG_SNAPSHOT_METADATA = 0x800004,
    TAG_META_SECTION = 0x800005,
    TAG_LAYER_GROUP = 0x800006,
    TAG_RASTER_LAYER = 0x800007,
    TAG_TEXT_LAYER = 0x800009,
    TAG_ADJUST_LAYER = 0x80000A,
    TAG_ARTISTIC_LAYER = 0x80000C,
    TAG_SNAPSHOT = 0x80000D,
    TAG_SELECTION = 0x80000E,
    TAG_META_INFO = 0x80000F,
    TAG_LAYER_EFFECTS = 0x800010,
};

// Predicate over directory entries: the entry's id equals Tag.
template <unsigned Tag> struct IfTag {
    template <class Element> bool operator()(const Element& e) const { return e.tag == Tag; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
