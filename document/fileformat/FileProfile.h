#pragma once
// The one profile policy of the file framework: an image read from a file
// gets the file's own profile when it has a usable one, else the profile
// registry's default for its colour model. Every reader and every program
// that makes a profile for a file's pixels goes through here, so the
// policy is written once.
//
// Thread-safe as far as the registry is (every registry operation holds
// its lock). Never throws.

#include "cmm/ProfileRules.h"
#include "cmm/cProfile.h"
#include "document/fileformat/FileFormatBase.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The registry's default profile for a colour space: the shared object
// itself (never to be changed; copy it first). Null when the program has no
// profile registry or the space has no default.
ProfilePtr DefaultProfile(ColorSpace space);

// ---- the colours a written file stands for
//
// What a file of each writing format tells its readers about the colours of
// its samples, per colour space it stores (the format's TrueColorSpace):
//  - `ownProfile`: the file can carry the plane's own profile;
//  - `unwritten`: what the samples stand for when the plane's own profile is
//    not written (the format cannot carry it, the user chose not to write
//    it, or the plane has none):
//      DefaultStated: the default profile of the space, which the writer
//        embeds (PNG, JPEG, TIFF, PSD, PSB, our own documents) or which the
//        encoding defines (CIELab);
//      SrgbAssumed: nothing is written and every reader of the format takes
//        the samples as sRGB, grey ones as sRGB greys (BMP's palette, Radiance
//        files of the standard primaries).
// The save-time conversion converts the colours into that profile
// (FileFormatBase::ConvertDataToCaps), the feature collection counts an own
// profile lost where `ownProfile` is false, the stand-in host's notes name
// the profile the colours go into from here. A writing format or a colour
// space it stores that has no row is taken as DefaultStated without its own
// profile; the test generated from the format registry fails until it has
// its row. One row per format and stored colour space.
enum class UnwrittenColours { DefaultStated, SrgbAssumed };

struct WrittenColours {
    eFileType format;
    ColorSpace space; // a colour space the format stores
    bool ownProfile;
    UnwrittenColours unwritten;
};

// Every row, in one list.
const std::vector<WrittenColours>& WrittenColoursTable();

// The row of a format and a colour space it stores; null when there is none.
const WrittenColours* FindWrittenColours(eFileType format, ColorSpace stored);

// Whether a file of `format` can carry the own profile of colours of `stored`.
bool CarriesOwnProfile(eFileType format, ColorSpace stored);

// The profile the colours readers assume when a file states none: the
// registry's sRGB for RGB, an sRGB grey (the sRGB curve, D50 white; shared,
// never to be changed) for grey, DefaultProfile for other spaces.
ProfilePtr SrgbAssumedProfile(ColorSpace space);
// Whether `profile` is none or the one a reader gives a picture whose file
// states no colours (DefaultProfile, SrgbAssumedProfile of a colour space):
// the program's assumption, not the file's statement (the handles compared
// by identity).
bool IsAssumedProfile(const ProfilePtr& profile);

// The profile a file of `format` holding colours of `stored` stands for
// when the plane's own profile is not written: DefaultProfile(stored) or
// SrgbAssumedProfile(stored), by the format's row.
ProfilePtr UnwrittenProfile(eFileType format, ColorSpace stored);

// `profile` when it is made for colours of `space` (or `space` has no
// such check), else the registry's default for `space`: the profile a
// reader gives pixels of `space` and a writer embeds with them.
ProfilePtr ProfileForSpace(const ProfilePtr& profile, ColorSpace space);

// The profile of an image read from a file, from its image information:
//  1. `describedProfile`, the reader's profile from the file's colour
//     description, when it is made for the image's colours (else the
//     default);
//  2. else the first of `iccProfiles` that loads, checked against the
//     colour model by FileFormatBase::VerificationProfile (a profile that
//     names a built-in one or is made for another colour space gives way to
//     the default);
//  3. else DefaultProfile(colorModel).
// A profile that does not load is passed over (the profile loader logs why);
// the first that loads but breaks the ICC rules for an image's profile
// (CMM::ImageProfileFault: a tag listed twice, a device link, a required
// tag missing) or is made for another colour space than the image's gives
// the default, with a warning that says why.
// `warning`, when given, receives the one-line load warning for a file whose
// embedded ICC profile was not used because it cannot be read or is made
// for another colour space (none of
// `iccProfiles` loads, or the reader left one out: `profileLeftOut`), with
// the reason; it is emptied when the file's own profile is used or the file
// has none, unless the profile used is the last of `iccProfiles` and the
// reader found it ambiguous (`profileAmbiguity`): then it says that.
ProfilePtr ImageProfile(const ImageInfoStruct& info, QString* warning = nullptr);

// The reason, in the user's words, why a profile's bytes were refused.
QString ProfileFailureText(const CMM::sLoadFailure& failure);
// The reason, in the user's words, why a profile that loads breaks the
// rules for an image's profile; empty for none.
QString ProfileFaultText(const CMM::sImageProfileFault& fault);
// The reason for a profile whose bytes end before the `declared` bytes its
// header counts.
QString ProfileCutShortText(std::uint64_t have, std::uint64_t declared);
// The name of a profile colour space in the user's words ("grey", "RGB").
QString ProfileSpaceName(CMM::icColorSpaceSignature space);
// The reason for a profile made for `described` colours in an image of
// `image` colours ("it describes grey colours, not RGB").
QString ProfileOtherSpaceText(const QString& described, const QString& image);
// The load warning for an embedded profile not used for `reason`.
QString UnusedProfileWarning(const QString& reason);
// The load warning for an embedded profile used though the file holds it
// ambiguously: `ambiguity` says how and which was taken.
QString AmbiguousProfileWarning(const QString& ambiguity);
// The load warning for a file that embeds `count` colour profiles where it
// holds one, `used` naming the one taken ("the last").
QString AmbiguousProfileWarning(int count, const QString& used);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
