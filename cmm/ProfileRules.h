#pragma once
// The ICC rules for a profile that is to describe the colours of an image
// read from a file: the classes such a profile may have, the connection
// spaces, and the tags each class needs for its colour space. A profile
// that breaks one loads all the same (the loader checks the bytes, not the
// rules); the file readers refuse it before it reaches a transform. The
// engine's own profiles are not checked here.

#include "cmm/ICCTypes.h"

namespace Nuvel {
namespace CMM {

class cProfile;

struct sImageProfileFault {
    enum eKind {
        None, // the profile may describe an image's colours
        RepeatedTag, // `tag` is listed `count` times in the tag table
        NotForImages, // the class (`profileClass`) is one no image is described by
        OtherConnection, // the connection space (`space`) is neither XYZ nor Lab
        MissingTag, // `tag` is missing, which the class needs for the profile's colours
    };
    eKind kind = None;
    icTagSignature tag = 0;
    unsigned count = 0;
    icProfileClassSignature profileClass = icProfileClassSignature(0);
    icColorSpaceSignature space = icColorSpaceSignature(0);
};

// The first rule `profile` breaks, in this order: a tag listed more than
// once, a class other than input, display, output or colour space (or
// abstract for Lab colours), a connection space other than XYZ or Lab,
// then the first tag missing of those its class needs for its colour
// space:
//  - grey: 'kTRC' (or 'A2B0');
//  - RGB with XYZ connection: the three colorants and curves, or 'A2B0'
//    (with 'B2A0' for a display profile);
//  - any other input profile, an abstract one: 'A2B0'; display, output
//    and colour space profiles: 'A2B0' and 'B2A0'.
// The tags the rules ask of every class that carry no colours ('desc',
// 'cprt', 'wtpt') are not asked for: a transform is made without them (the
// white point is then D50's), and the engine's own grey profile, embedded
// in every grey file this program writes, has no 'cprt'. Nor is an output
// profile asked for the gamut tag or the tables of the other intents:
// profiles in wide use (Ghostscript's CMYK ones) have neither, and a
// transform falls back to the first table.
sImageProfileFault ImageProfileFault(const cProfile& profile);

} // namespace CMM
} // namespace Nuvel
