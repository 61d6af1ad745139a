// The gallery page of roll-up boxes, roll-up bars and tone curves against
// its goldens (made by `build/bin/widget_gallery gui/tests/data`), exactly.
#include "gui/tests/GalleryGolden.h"

namespace {

class RollUpCurvePage : public ::testing::TestWithParam<GalleryGolden::Case>
{
};

TEST_P(RollUpCurvePage, MatchesItsGolden)
{
    GalleryGolden::expectPageMatches(GetParam(), QStringLiteral(CORVANTA_TEST_DATA));
}

INSTANTIATE_TEST_SUITE_P(Skins, RollUpCurvePage,
    ::testing::Values(GalleryGolden::Case { "rollup-curve", "NuvelStyle", "light" },
        GalleryGolden::Case { "rollup-curve", "DarkStyle", "dark" }));

} // namespace
