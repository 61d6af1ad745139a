#pragma once
// The base of the application's skinned styles: a style over Qt's Windows
// style that knows its skin root (the dynamic property "ResourcePath") and
// finds skin images by name.
//
// Skin images are asked for by names relative to the root, such as
// "skin/palette-slider-button.png". getPixmap keeps every image it loads in
// the process-wide QPixmapCache under the bare name, so each image is read
// once; because the root is not part of the key, whoever switches skins
// clears the cache (StyleManager::applyStyle does). GUI thread only.

#include <QPixmap>
#include <QProxyStyle>
#include <QString>

namespace Nuvel {
namespace Style {

class NuvelOldStyle : public QProxyStyle
{
public:
    NuvelOldStyle();
    ~NuvelOldStyle() override;

    // True when `out` holds the image `name`: from the pixmap cache, else
    // loaded from prefix() + name, else from the "ResourcePath" root +
    // name. A missing image is no error: false, `out` unchanged, nothing
    // cached.
    virtual bool getPixmap(char const* name, QPixmap& out) const;
    // The skin root: the "ResourcePath" property as a string (empty when
    // the property is missing).
    virtual QString prefix() const;

    // How often getPixmap was asked since the process started (or the last
    // reset) and how many of those asks read a file: lookups - loads are
    // pixmap-cache hits. Each image is read once while the cache keeps it.
    struct LookupCounts {
        quint64 lookups = 0;
        quint64 loads = 0;
    };
    static LookupCounts lookupCounts();
    static void resetLookupCounts();

    // The old skin's slider metrics (its images read uncached from
    // prefix()); everything else is the Windows style's.
    int pixelMetric(PixelMetric metric, QStyleOption const* option = nullptr,
                    QWidget const* widget = nullptr) const override;
    int styleHint(StyleHint hint, QStyleOption const* option = nullptr, QWidget const* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, QStyleOption const* option, QSize const& contents,
                           QWidget const* widget = nullptr) const override;
    // Horizontal sliders from the five brush images, and the level wedge
    // (CC_CustomBase + 1): a marker under a rising wedge.
    void drawComplexControl(ComplexControl control, QStyleOptionComplex const* option, QPainter* painter,
                            QWidget const* widget = nullptr) const override;
    // Qt's common geometry (the Windows style's is passed over).
    QRect subControlRect(ComplexControl control, QStyleOptionComplex const* option, SubControl sub,
                         QWidget const* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, QStyleOptionComplex const* option, QPoint const& point,
                                     QWidget const* widget = nullptr) const override;

protected:
    bool loadPixmap(char const* name, QPixmap& out) const;
};

} // namespace Style
} // namespace Nuvel
