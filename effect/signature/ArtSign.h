#pragma once
// The signature renderer: turns a signature option set into a small RGBA
// image (the decor: 8-bit red, green, blue, alpha, not premultiplied),
// places it on the picture at one of the side/alignment locations and
// blends it into a result plane or pyramid. Text rendering needs a
// QGuiApplication. All calls belong to the GUI thread; signApplyTo only
// reads the renderer.
//
// What a viewer needs to show the signature over the picture is state of
// the renderer: the decor, the part of it that lies on the picture
// (sourceRect), the mapping from decor to image pixels (decorToImage) and
// the opacity. A viewer that keeps an overlay in step sets `view` and is
// told after every change; the renderer itself draws no overlay.

#include "datastorage/PixelPlane.h"
#include "base/Rect.h"
#include "datastorage/resample/AffineTransform.h"
#include "effect/signature/ArtsignOption.h"

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace Signature {

class ArtSign;

// Told by a renderer when what a viewer shows of the signature changes.
// Implemented by the viewer side; set as ArtSign::view by the owner, not
// owned, and kept alive while set. Called on the GUI thread, inside the
// renderer's call.
class SignView {
public:
    virtual ~SignView() = default;
    // The placement was made again: decorToImage() holds the new mapping.
    virtual void signPlaced(const ArtSign& sign) = 0;
    // The part of the decor on the picture changed or a refresh was asked
    // for: sourceRect() of decor() is to be shown at opacity().
    virtual void signPartChanged(const ArtSign& sign) = 0;
    // opacity() changed, nothing else.
    virtual void signOpacityChanged(const ArtSign& sign) = 0;
};

class ArtSign {
public:
    ArtSign();
    ArtSign(const ArtSign&) = delete;
    ArtSign& operator=(const ArtSign&) = delete;

    // Loads the picture file of the option's image part through the file
    // framework (its readers and their size gate); false for an empty name,
    // a file that cannot be read, is beyond the readers' limits or is
    // damaged (a JPEG cut short), with the reason in `error` when given
    // (the run's message, which names the stage and the format's reason)
    // and in `refusal` the same reason in the form a picture box shows
    // (document/fileformat/PictureProblem.h). The picture is then left as
    // it was.
    static bool signLoadImage(ArtsignOption& option, QString* error = nullptr, QString* refusal = nullptr);
    // Renders the decor from the option (picture or text) and takes its opacity.
    void signRemakeImage(ArtsignOption const& option);
    // Places the decor (relocate; the view is told signPlaced) and, when
    // the visible part changed or refresh is set, takes the option's
    // opacity (the view is told signPartChanged).
    void signUpdateDecor(ArtsignOption const& option, bool relocate, bool refresh);
    // Takes the opacity (percent); the view is told signOpacityChanged.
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
    tAffineTransform<double> decorToImage() const;

    // Owner-set rectangle of the picture, (0, 0, width, height).
    Detail::RectT<int> area;
    // The viewer told of changes; owner-set, not owned; null when nothing
    // shows the signature (no window).
    SignView* view = nullptr;

    const DataStorage::PixelPlane& decor() const { return decor_; }
    DataStorage::PixelPlane& decor() { return decor_; }
    int rotation() const { return rotation_; }
    int opacity() const { return opacity_; }
    // The kind of the last render: a picture (true) or a text.
    bool usesImage() const { return useImage_; }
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
    // Position from the last placement: top-left corner, or for a turned
    // decor its centre.
    double posX_ = 0;
    double posY_ = 0;
};

} // namespace Signature
} // namespace Nuvel
