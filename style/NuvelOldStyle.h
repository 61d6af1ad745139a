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

protected:
    bool loadPixmap(char const* name, QPixmap& out) const;
};

} // namespace Style
} // namespace Nuvel
