#pragma once
// Options of the canvas stage. Plain values; equality decides whether the
// canvas stage or its texture must be made again (float fields compare by a
// key of four decimals, the texture image never).

#include <QImage>
#include <QString>

#include <boost/property_tree/ptree_fwd.hpp>

namespace Nuvel {
namespace Effect {
class BasePreset;
}
namespace Surface {

struct SurfaceOption
{
    struct TextureOption
    {
        bool library = true;            // kFzp: texture taken from the library
        QString fileName = QStringLiteral("001.jpg"); // kFfn
        float scale = 1.0f;             // kFsc (preset: integer / 100)
        int mode = 1;                   // kFgn
        QImage image;                   // loaded by the canvas stage

        // Library flag on, empty file name, scale 0, mode 0, null image.
        void clear();
        bool operator==(TextureOption const& o) const;
        bool operator!=(TextureOption const& o) const { return !(*this == o); }
    };

    bool canvas = false;                // kFap
    TextureOption texture;
    double lightX = -0.55;              // kFpx (preset: integer / 100)
    double lightY = -0.55;              // kFpy
    float brightness = 0.66f;           // kFba (preset: (150 - integer) / 150)
    float embossment = 0.25f;           // kFdf (preset: integer / 100)
    float distortion = 0.0f;            // kFds (preset: integer x 40 / 50)

    bool operator==(SurfaceOption const& o) const;
    bool operator!=(SurfaceOption const& o) const { return !(*this == o); }

    // Every value held in its range: scale 0.1..4, mode 0..2, light -1..1
    // on each axis, brightness and embossment 0..1, distortion 0..40 (the
    // record ranges kFsc 10..400, kFgn 0..2, kFpx/kFpy -100..100, kFba
    // 0..150, kFdf 0..100, kFds 0..50 after their conversions). A value that
    // is not a number becomes the default's.
    SurfaceOption clamped() const;
    // Defaults, then every canvas record in order (the last readable record
    // of a code wins), clamped. Records that cannot be read are logged and
    // skipped. The texture image stays null.
    static SurfaceOption fromRecords(boost::property_tree::ptree const& tree);
    // Defaults, then every canvas value of the preset, clamped.
    static SurfaceOption fromPreset(Effect::BasePreset const& preset);
    // Appends the canvas records: kFap, then the rest only when the canvas
    // is on.
    void toRecords(boost::property_tree::ptree& tree) const;
};

// floor(v x 10000 + 0.5) with the product in single precision; the key by
// which float options compare. Non-finite values map to fixed keys.
long long optionFloatKey(float v);

} // namespace Surface
} // namespace Nuvel
