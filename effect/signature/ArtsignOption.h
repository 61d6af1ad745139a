#pragma once
// Options of the signature stage: a text or an image placed on one side of
// the painting. Equality looks only at the fields of the active mode.
// A font size of 0 or an invalid text or outline colour leaves that value
// to the picture the signature goes on (effect/signature/ReadableSign.h).

#include <QColor>
#include <QImage>
#include <QString>

#include <boost/property_tree/ptree_fwd.hpp>

namespace Nuvel {
namespace Effect {
class BasePreset;
}
namespace Signature {

struct ArtsignOption
{
    struct FontOption
    {
        QString family = QStringLiteral("Arial");   // kSFa
        bool bold = false;                          // kSBo
        bool italic = false;                        // kSIt
        bool underline = false;                     // kSUl
        int size = 32;                              // kSpS
        int stretch = 100;                          // kSSr
    };
    struct TextOption
    {
        QColor color = QColor(0, 0, 0);             // kSTC
        QColor outlineColor = QColor(255, 255, 255); // kSGC
        QString text;                               // kSTB
        bool glow = true;                           // kSiG
        int glowSize = 5;                           // kSGS
    };
    struct ImageOption
    {
        ImageOption();
        ~ImageOption();
        ImageOption(ImageOption const&) = default;
        ImageOption& operator=(ImageOption const&) = default;

        int scale;                                  // kSIs
        bool grayscale;                             // kSIg
        QString fileName;                           // kSIF
        QImage image;
    };

    // Side codes and alignment codes.
    enum { TopSide = 10, BottomSide = 20, LeftSide = 30, RightSide = 40, InnerSide = 50 };
    enum { AlignLeft = 1, AlignRight = 2, AlignCenter = 3 };

    ArtsignOption();

    bool enabled;       // kSap
    int opacity;        // kSOp
    bool useImage;      // kSUI
    FontOption font;
    int side;           // kSAS
    int alignment;      // kSAT
    TextOption text;
    ImageOption image;

    bool operator==(ArtsignOption const& o) const;
    bool operator!=(ArtsignOption const& o) const { return !(*this == o); }

    // Every value held in its range: opacity 1..100, font size 4..200 (0
    // stays: left to the picture), stretch 50..200, glow size 0..10, image
    // scale 10..200.
    ArtsignOption clamped() const;
    // Defaults, then every signature record in order (the last readable
    // record of a code wins), clamped. The text colour, the outline colour
    // and the font size that no record sets are left to the picture (colour
    // invalid, size 0). Records that cannot be read are logged and skipped.
    static ArtsignOption fromRecords(boost::property_tree::ptree const& tree);
    // The same from the signature values of a preset.
    static ArtsignOption fromPreset(Effect::BasePreset const& preset);
    // kSap, then the rest only when enabled (underlining is not recorded; a
    // size or colour left to the picture is not recorded either).
    void toRecords(boost::property_tree::ptree& tree) const;
};

} // namespace Signature
} // namespace Nuvel
