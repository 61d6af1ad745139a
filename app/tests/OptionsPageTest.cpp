// The options dialog's gallery page against its goldens in the light and
// dark skins, pixel for pixel. Renew them only after a deliberate change,
// with `build/bin/widget_gallery DIR` (copy widgets-options-dialog-*.png
// into app/tests/data), and look at them.
#include "gui/tests/GalleryGolden.h"

namespace {

class OptionsPageGolden : public ::testing::TestWithParam<GalleryGolden::Case> {};

TEST_P(OptionsPageGolden, MatchesTheGolden)
{
    GalleryGolden::expectPageMatches(GetParam(), QStringLiteral(CORVANTA_TEST_DATA));
}

INSTANTIATE_TEST_SUITE_P(Pages, OptionsPageGolden,
                         ::testing::Values(GalleryGolden::Case{"options-dialog", "NuvelStyle", "light"},
                                           GalleryGolden::Case{"options-dialog", "DarkStyle", "dark"}));

} // namespace
