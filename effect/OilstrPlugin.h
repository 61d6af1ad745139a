#pragma once
// The oil stage's records in the host's scripting parameters: the seventeen
// values of OilstrPlugin (the same integers as OilstrOption) as integer
// records under their four-character codes (OilstrOption::toRecords and
// fromRecords).

#include "effect/OilstrOption.h"

#include <boost/property_tree/ptree_fwd.hpp>

namespace Nuvel {
namespace Effect {

struct OilstrPlugin : OilstrOption
{
    OilstrPlugin() = default;
    OilstrPlugin(OilstrOption const& o) : OilstrOption(o) {}

    // Appends the eight oil records, then the nine variation records when
    // any of the first seven variation values is non-zero.
    void unloadTo(boost::property_tree::ptree& tree) const { toRecords(tree); }
    // Sets all seventeen values: defaults first, then every record with an
    // oil code, its value held in the code's range. Records that cannot be
    // read are logged and skipped; the last readable record of a code wins.
    void loadFrom(boost::property_tree::ptree const& tree)
    {
        static_cast<OilstrOption&>(*this) = fromRecords(tree);
    }
};

} // namespace Effect
} // namespace Nuvel
