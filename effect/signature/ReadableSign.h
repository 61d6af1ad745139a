#pragma once
// The text signature's look where the option set leaves it to the picture:
// a font size from the picture's shorter side with a readable minimum, and
// a text colour that contrasts with what lies under the signature (light
// on a dark corner, dark on a light one), with an outline colour that
// contrasts with the text. A size or colour the option set holds is kept as
// it is.
//
// The records reader marks what no record set: a text colour or outline
// colour that is not valid, and a font size of 0 (ArtsignPlugin.h).

#include "datastorage/PixelPlane.h"
#include "effect/signature/ArtsignOption.h"

#include <QColor>

namespace Nuvel {
namespace Signature {

class ArtSign;

// Font sizes of the choice: the picture's shorter side / kSizeDivisor
// (a text kSizeDivisor / 2 times smaller than that side), at least
// kMinimumReadableSize, within the option set's 4..200.
constexpr int kSizeDivisor = 50;
constexpr int kMinimumReadableSize = 7;

bool automaticSize(ArtsignOption const& option);
bool automaticColor(ArtsignOption const& option);
bool automaticOutline(ArtsignOption const& option);

// The font size for a picture whose shorter side is `shorterSide` pixels.
int readableSize(int shorterSide);
// White or black, whichever contrasts more with a background of relative
// luminance `luminance` (0..1, linear light).
QColor readableColor(double luminance);
// Mean relative luminance (Rec. 709 weights of linearised sRGB values) of
// the picture's red, green and blue (or grey) over rect, clipped to the
// picture; 0.5 when nothing of rect lies on it. Any sample type: 8 and 16
// bits over their full range, float and double 0..1.
double meanLuminance(DataStorage::PixelPlane const& picture, IRect const& rect);

// The smallest font size a text signature is reduced to (the option set's
// lowest).
constexpr int kSmallestFittedSize = 4;

// True when the decor `sign` holds lies whole on its area where `option`
// places it (a text along the left or right side turned a quarter).
bool signFits(ArtsignOption const& option, ArtSign const& sign);

// Makes the text decor of `option` in `sign` (its area set) and, when it
// does not lie whole on the area, reduces option.font.size to the largest
// size whose decor does (not below kSmallestFittedSize: a text that does
// not fit even then stays at that size, cut at the picture's edge, and
// `cut` is set true when given; else false). Returns the size the option
// asked for when it was reduced, else 0. A picture signature, an automatic
// size (0) or an empty area is left as it is (0, not cut).
int fitTextSize(ArtsignOption& option, ArtSign& sign, bool* cut = nullptr);

// Fills in what the option leaves automatic, for a text signature to be
// placed by `sign` (its area set) over `picture` (the painting in the
// area's coordinates), reduces a text's size that would not lie whole on
// the picture (fitTextSize; the asked size goes to `reducedFrom` when given,
// 0 when nothing was reduced; `cut` tells when the text does not lie whole
// on the picture even so), and leaves `sign` with the decor made and placed
// for the final option. A picture signature is only made and placed (`cut`
// tells when it is larger than the picture).
void makeReadable(ArtsignOption& option, ArtSign& sign, DataStorage::PixelPlane const& picture,
                  int* reducedFrom = nullptr, bool* cut = nullptr);

// The note for a text signature that fitTextSize reduced from `asked` to
// `drawn` (asked 0: not reduced) or that is `cut` at the picture's edge, or
// for a signature `picture` that is cut; empty when neither. In the
// context "QObject".
QString fitNote(int asked, int drawn, bool cut, bool picture = false);

} // namespace Signature
} // namespace Nuvel
