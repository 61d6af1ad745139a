#pragma once
// The signature renderer: turns a signature option set into a small RGBA
// image (the decor: 8-bit red, green, blue, alpha, not premultiplied),
// places it on the picture at one of the side/alignment locations, shows it
// as an overlay of a viewport (the decoration, image shape 2), and blends it
// into a result plane or pyramid. Text rendering needs a QGuiApplication.
// All calls belong to the GUI thread; signApplyTo only reads the renderer.
//
// With a viewport (set by the owner, not owned) the decoration follows every
// placement: its transform maps decor pixels to viewport pixels through the
// viewport's zoom and image origin, and its image shape shows the part of
// the decor that falls on the picture. Without one the decoration is left
// alone (signUpdateAlpha still sets its opacity).

#include "datastorage/PixelPlane.h"
#include "base/Rect.h"
#include "effect/signature/ArtsignOption.h"
#include "gpu/Decoration.h"

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace GPU {
class FastViewport;
}

class ArtSign {
public:
    ArtSign();
    ArtSign(const ArtSign&) = delete;
    ArtSign& operator=(const ArtSign&) = delete;

    // Loads the picture file of the option's image part; false for an empty
    // name or an unreadable file (the picture is then left as it was).
    static bool signLoadImage(ArtsignOption& option);
    // Renders the decor from the option (picture or text) and takes its opacity.
    void signRemakeImage(ArtsignOption const& option);
    // Builds the decoration once: overlay effect, opacity 1, hidden,
    // priority of titles; one visible image shape, number 2, showing the
    // whole decor. The owner then connects it to its viewport.
    void signCreateDecor();
    // Places the decor (relocate; with a viewport also the decoration's
    // transform) and, when the visible part changed or refresh is set, takes
    // the opacity and (with a viewport) shows that part in image shape 2.
    void signUpdateDecor(ArtsignOption const& option, bool relocate, bool refresh);
    // Takes the opacity (percent) and gives it to image shape 2, with or
    // without a viewport.
    void signUpdateAlpha(int opacity);
    // Blends the placed decor into the target's red, green and blue (and
    // alpha, when the target has a non-opaque alpha channel), over
    // targetRect only. Instances: PixelPlane and DataPyramid (its base level,
    // written through the pyramid so that the other levels follow; the
    // owner emits the change). An empty area or a pyramid without levels
    // changes nothing.
    template <class Target>
    void signApplyTo(Target& target) const;

    // The placement as a mapping from decor pixels to image pixels: a
    // translation, or for a turned text a quarter turn about the decor's
    // centre placed on its position.
    DAffineTransform decorToImage() const;

    // Owner-set rectangle of the picture, (0, 0, width, height).
    Detail::RectT<int> area;
    // Viewport that shows the decoration; owner-set, not owned; null when
    // there is no window.
    GPU::FastViewport* viewport = nullptr;
    // The overlay: one image shape, number 2, showing the decor.
    GPU::Decoration decoration;

    const DataStorage::PixelPlane& decor() const { return decor_; }
    DataStorage::PixelPlane& decor() { return decor_; }
    int rotation() const { return rotation_; }
    int opacity() const { return opacity_; }
    Detail::RectT<int> sourceRect() const { return sourceRect_; }
    Detail::RectT<int> targetRect() const { return targetRect_; }

    // Text decor helpers, exposed for tests.
    static int drawPixelSize(int pixelSize); // size the text is drawn at before reduction (0: directly)
    static int glowPasses(int glowSize);

private:
    void place();
    void setDecor(const QImage& argb);
    void showPart();

    DataStorage::PixelPlane decor_;
    int rotation_ = 0;
    int opacity_ = 100;
    Detail::RectT<int> sourceRect_;
    Detail::RectT<int> targetRect_;
    bool useImage_ = false;
    int location_ = 0;
    // Position from the last placement: top-left corner, or for a turned
    // decor its centre.
    double posX_ = 0;
    double posY_ = 0;
};

} // namespace Nuvel
