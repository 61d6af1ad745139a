// The gallery pages of the canvas panel, the texture browser and the image
// well with the light widget match their goldens in the light and dark
// skins, pixel for pixel. Renew the goldens only after a deliberate change,
// with `build/bin/widget_gallery DIR` and copying widgets-canvas-panel-*,
// widgets-texture-browser-* and widgets-well-light-* from DIR into
// app/tests/data; look at them first.
#include "gui/tests/GalleryGolden.h"

namespace {

class CanvasPageGolden : public ::testing::TestWithParam<GalleryGolden::Case> {};

TEST_P(CanvasPageGolden, MatchesTheGolden)
{
    GalleryGolden::expectPageMatches(GetParam(), QStringLiteral(CORVANTA_TEST_DATA));
}

INSTANTIATE_TEST_SUITE_P(Pages, CanvasPageGolden,
                         ::testing::Values(GalleryGolden::Case{"canvas-panel", "NuvelStyle", "light"},
                                           GalleryGolden::Case{"canvas-panel", "DarkStyle", "dark"},
                                           GalleryGolden::Case{"texture-browser", "NuvelStyle", "light"},
                                           GalleryGolden::Case{"texture-browser", "DarkStyle", "dark"},
                                           GalleryGolden::Case{"well-light", "NuvelStyle", "light"},
                                           GalleryGolden::Case{"well-light", "DarkStyle", "dark"}));

} // namespace
