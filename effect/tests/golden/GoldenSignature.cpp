/*
 * Builds the signature options for a golden case, signs a finished painting, and runs oil, canvas
 * and signature in a row on planes in memory. Both painters end in the same sign() helper, so for
 * equal options and an equal painting below they take the same signing path. A failure comes back
 * as a null QImage, and a disabled option counts as one.
 */
#include "effect/tests/golden/GoldenSignature.h"

#include "effect/CorvantaFilterThread.h"
#include "effect/DataUtils.h"
#include "document/TextLayer.h"
#include "effect/signature/ArtSign.h"
#include "effect/surface/SurfaceRelief.h"
#include "effect/tests/golden/GoldenCanvas.h"
#include "effect/tests/golden/GoldenCompare.h"

using namespace Nuvel;
using namespace Nuvel::Effect;
using namespace Nuvel::Signature;
using namespace Nuvel::Surface;

namespace Golden {

ArtsignOption signatureOptions(Case const& c)
{
    ArtsignOption option;
    option.enabled = true;
    option.text.text = QStringLiteral("Corvanta");
    // The bundled font by its file, whatever else the machine has.
    option.font.family = Nuvel::Document::BundledTextFontFamily();
    // The default size would be wider than the rocket's 200 pixels.
    option.font.size = 18;
    // Any other slug keeps the stage's defaults, apart from the text, font and size set above.
    if (c.slug == QLatin1String("classic")) {
        option.side = ArtsignOption::LeftSide;
        option.alignment = ArtsignOption::AlignCenter;
        option.opacity = 70;
        option.text.color = QColor(120, 20, 20);
        option.text.glow = false;
        option.font.size = 24;
    } else if (c.slug == QLatin1String("impasto")) {
        option.useImage = true;
        option.image.fileName = dataDir() + QStringLiteral("/sign.png");
        option.image.scale = 150;
        // The load result replaces the true set above, so an unreadable picture makes both
        // painters return null.
        option.enabled = ArtSign::signLoadImage(option);
    }
    return option;
}

namespace {

void sign(DataStorage::PixelPlane& plane, ArtsignOption const& option)
{
    ArtSign signature;
    signature.area = IRect(0, 0, plane.width(), plane.height());
    signature.signRemakeImage(option);
    signature.signUpdateDecor(option, true, true);
    signature.signApplyTo(plane);
}

} // namespace

QImage paintSignature(QImage const& painting, ArtsignOption const& option)
{
    if (!option.enabled)
        return QImage();
    // Signing works on this plane, so the caller's painting stays as it was.
    DataStorage::PixelPlane plane = toPlane(painting);
    sign(plane, option);
    return toImage(plane);
}

QImage paintWhole(QImage const& photo, Case const& c)
{
    DataUtils document;
    document.sourcePyramid() = toPlane(photo);
    document.resultPyramid() = document.sourcePyramid();
    CorvantaFilterThread thread(&document);
    thread.initOption();
    thread.progress().reset();
    thread.setFilterParam(presetOil(c.preset));
    thread.start();
    // The calling thread blocks here until the oil stage ends; the cancel and memory flags and the
    // effect plane are read only after that.
    thread.wait();
    if (thread.progress().canceled() || thread.outOfMemory())
        return QImage();

    // The canvas over the painting in a plane of its own.
    DataStorage::PixelPlane result = document.effectPlane();
    SurfaceOption canvas = canvasOptions(c);
    if (!loadCanvasTexture(canvas))
        return QImage();
    ISize const size = result.size();
    if (!SurfaceMakeResult(canvas, IRect(0, 0, size.width, size.height), size, result, nullptr))
        return QImage();
    // The canvas result goes into the document first, because the signature is drawn on the full
    // plane taken from there.
    document.resultPyramid() = result;

    ArtsignOption const signature = signatureOptions(c);
    if (!signature.enabled)
        return QImage();
    DataStorage::PixelPlane signedPlane = DataUtils::fullPlane(document.resultPyramid());
    sign(signedPlane, signature);
    return toImage(signedPlane);
}

} // namespace Golden
