#pragma once
// Comparison of a painting with its committed golden picture.
//
// A golden is an 8-bit RGB(A) PNG in effect/tests/data/golden. A pixel
// differs when any of its four channels differs by more than
// `perChannel`; the comparison passes when at most `maxPixels` pixels
// differ and the sizes match. A missing or unreadable golden fails.
//
// On failure the actual picture, the expected one and a difference picture
// (each channel's absolute difference times 16, alpha opaque) are written to
// <build>/golden-failures/<name>-actual.png, -expected.png and -diff.png,
// and the message says where. Goldens are never written here: they are
// made by the make_goldens program (docs/goldens.md).

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace Golden {

struct Tolerance
{
    int perChannel = 0; // largest allowed difference of one channel
    int maxPixels = 0;  // pixels allowed beyond perChannel
};

// The tolerance of every painting golden: exact. The renderer is
// deterministic and its arithmetic is plain IEEE single and double precision
// without contraction (-ffp-contract=off, no fast-math): GCC at -O0 and -O2,
// the sanitizer build and Clang at -O3 paint the same bytes
// (docs/goldens.md). Any tolerance would let through the one-level errors
// of a wrong rounding or blend.
inline Tolerance paintingTolerance()
{
    return Tolerance{0, 0};
}

// The folder of the committed goldens and photos.
QString dataDir();
// The folder failure pictures go to (created on demand).
QString failureDir();

struct Difference
{
    bool sameSize = false;
    long long pixels = 0;   // pixels with any channel beyond the tolerance
    long long touched = 0;  // pixels with any difference at all
    int largest = 0;        // largest difference of one channel
};
// Both pictures as ARGB32; sizes must match for the counts to be set.
Difference measure(QImage const& actual, QImage const& expected, int perChannel);

// `name` is the golden's base name ("oil-cat-classic"): the file
// dataDir()/name.png. Failure pictures go to `failures` (the comparison's
// own tests pass a scratch folder).
::testing::AssertionResult matchesGolden(QImage const& actual, QString const& name, Tolerance const& tolerance,
                                         QString const& failures = failureDir());

} // namespace Golden
