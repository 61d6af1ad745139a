#pragma once
// The signature stage and the whole effect of the golden paintings.
//
// Signatures: Intense Oil+Canvas is signed "Corvanta" with the stage's
// defaults (bottom right, black with a white glow), as scripts/paint.sh
// signs it, but at size 18 so that it fits the small photos; Classic with a text on the left side (a quarter turn), dark
// red, without glow, at 70 % opacity; Impasto with the picture sign.png at
// 150 % scale. Text is drawn in the bundled font (DejaVu Sans, registered
// from its file: document/TextLayer.h), whatever fonts the machine has.
// Needs a QGuiApplication.

#include "effect/signature/ArtsignOption.h"
#include "effect/tests/golden/GoldenOil.h"

namespace Golden {

using Nuvel::Signature::ArtsignOption;

// The signature options of a case, the picture loaded; enabled is false
// when the picture cannot be read.
ArtsignOption signatureOptions(Case const& c);

// The signature stage over the whole painting (null on failure).
QImage paintSignature(QImage const& painting, ArtsignOption const& option);

// The whole effect the way the application runs it without a window: the
// oil stage in the effect thread over the document's pyramid, the canvas
// over the effect plane, the signature over the result (null on failure).
QImage paintWhole(QImage const& photo, Case const& c);

} // namespace Golden
