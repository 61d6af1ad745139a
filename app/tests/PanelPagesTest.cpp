// The gallery pages of the oil-stroke, stroke-variation and signature
// panels match their goldens in the light and dark skins, pixel for pixel.
// Renew the goldens only after a deliberate change, with
// `build/bin/widget_gallery app/tests/data` (keep only the
// widgets-{oil,varying,sign}-panel*.png files of its output), and look at
// them.
#include "gui/tests/GalleryGolden.h"

namespace {

class PanelPageGolden : public ::testing::TestWithParam<GalleryGolden::Case> {};

TEST_P(PanelPageGolden, MatchesTheGolden)
{
    GalleryGolden::expectPageMatches(GetParam(), QStringLiteral(CORVANTA_TEST_DATA));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PanelPageGolden,
    ::testing::Values(GalleryGolden::Case{"oil-panel", "NuvelStyle", "light"}, GalleryGolden::Case{"oil-panel", "DarkStyle", "dark"},
                      GalleryGolden::Case{"varying-panel", "NuvelStyle", "light"},
                      GalleryGolden::Case{"varying-panel", "DarkStyle", "dark"},
                      GalleryGolden::Case{"sign-panel-text", "NuvelStyle", "light"},
                      GalleryGolden::Case{"sign-panel-text", "DarkStyle", "dark"},
                      GalleryGolden::Case{"sign-panel-picture", "NuvelStyle", "light"},
                      GalleryGolden::Case{"sign-panel-picture", "DarkStyle", "dark"}));

} // namespace
