/*
 * Moves the host's oil values to and from a property tree of integer records, with the row numbers
 * of s_oilValues as indexes. Loading resets the values first, so nothing from an earlier load
 * survives, and then applies the records. Unloading leaves out the variation block when its first
 * seven values are 0, and a later load fills that gap with defaults.
 */
#include "effect/OilstrPlugin.h"

#include "RPC/ScriptParams.h"

#include <QtGlobal>

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

void OilstrPlugin::unloadTo(boost::property_tree::ptree& tree) const
{
    for (int i = 0; i < 8; ++i)
        Nuvel::glue_addIntParam(tree, Nuvel::s_oilValues[std::size_t(i)].code, value(i));
    bool variation = false;
    for (int i = 8; i < 15; ++i)
        variation = variation || value(i) != 0;
    if (!variation)
        return;
    for (int i = 8; i < 17; ++i)
        Nuvel::glue_addIntParam(tree, Nuvel::s_oilValues[std::size_t(i)].code, value(i));
}

void OilstrPlugin::loadFrom(boost::property_tree::ptree const& tree)
{
    for (int i = 0; i < 17; ++i)
        value(i) = Nuvel::s_oilValues[std::size_t(i)].defaultValue;
    for (auto const& record : tree) {
        // The try sits inside the loop, so a record without "n" or with a non-integer "v" costs
        // only itself.
        try {
            unsigned long const code = Nuvel::codeFromString(record.second.get<std::string>("n"));
            int const index = Nuvel::oilValueIndex(code);
            if (index < 0)
                continue;
            auto const& def = Nuvel::s_oilValues[std::size_t(index)];
            int const v = record.second.get<int>("v");
            value(index) = std::min(std::max(v, def.minimum), def.maximum);
        } catch (boost::property_tree::ptree_error const& e) {
            qCritical("ptree_error caught, %s\n", e.what());
        }
    }
}
