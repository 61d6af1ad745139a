// Linked into every benchmark (corvanta_bench, cmake/Corvanta.cmake): before
// main, the variables that name a place (HOME, the XDG folders, TMPDIR) are
// settled by their one rule (platform/Places.h), as corvanta-host and the
// program do first thing: an empty or blank TMPDIR is unset, one that is no
// absolute folder is replaced by /tmp, said. The fixtures the benchmarks
// make in QDir::temp() and the tools they start then see the settled values.
#include "platform/Places.h"

#include <cstdio>
#include <vector>

namespace {

struct SettledPlaces {
    SettledPlaces()
    {
        for (Nuvel::Places::Place const& p : Nuvel::Places::settlePlaceVariables()) {
            if (p.variable == Nuvel::Places::PlaceVariable::Home && p.value.empty())
                std::fprintf(stderr, "benchmark: HOME names no folder, and the user's account has no home folder "
                                     "either\n");
            else
                std::fprintf(stderr, "benchmark: %s\n", Nuvel::Places::placeNote(p).c_str());
        }
    }
};

// Before the benchmarks' own static objects.
__attribute__((init_priority(101))) SettledPlaces settledPlaces;

} // namespace
