// The gallery page of the parameter controls matches its goldens in the
// light and dark skins, pixel for pixel. Renew the goldens only after a
// deliberate change, with `build/bin/widget_gallery gui/tests/data` (keep
// only widgets-param-*.png of its output), and look at them.
#include "gui/tests/GalleryGolden.h"

namespace {

class ParamPageGolden : public ::testing::TestWithParam<GalleryGolden::Case>
{
};

TEST_P(ParamPageGolden, MatchesTheGolden)
{
    GalleryGolden::expectPageMatches(GetParam(), QStringLiteral(CORVANTA_TEST_DATA));
}

INSTANTIATE_TEST_SUITE_P(Skins, ParamPageGolden,
    ::testing::Values(GalleryGolden::Case { "param", "NuvelStyle", "light" },
        GalleryGolden::Case { "param", "DarkStyle", "dark" }));

} // namespace
