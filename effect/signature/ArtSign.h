#pragma once
// The signature renderer: turns a signature option set into a small RGBA
// image (the decor: 8-bit red, green, blue, alpha, not premultiplied),
// places it on the picture at one of the side/alignment locations, and
// blends it into a result plane. Text rendering needs a QGuiApplication.
// All calls belong to the GUI thread; signApplyTo only reads the renderer.

#include "datastorage/PixelPlane.h"
#include "datastorage/Rect.h"
#include "effect/ArtsignOption.h"

namespace Nuvel {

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
    // Places the decor (relocate) and takes the opacity when the visible
    // part changed or refresh is set.
    void signUpdateDecor(ArtsignOption const& option, bool relocate, bool refresh);
    void signUpdateAlpha(int opacity) { opacity_ = opacity; }
    // Blends the placed decor into the target's red, green and blue (and
    // alpha, when the target has a non-opaque alpha channel).
    void signApplyTo(DataStorage::PixelPlane& target) const;

    // Owner-set rectangle of the picture, (0, 0, width, height).
    Detail::RectT<int> area;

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

    DataStorage::PixelPlane decor_;
    int rotation_ = 0;
    int opacity_ = 100;
    Detail::RectT<int> sourceRect_;
    Detail::RectT<int> targetRect_;
    bool useImage_ = false;
    int location_ = 0;
};

} // namespace Nuvel
