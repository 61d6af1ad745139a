#pragma once

// Shared by the stages' option tests: the records a stage writes
// (toRecords) are of the types its options declare (OptionDef::record,
// which corvanta-host checks an action against), and every option of the
// stage's sets is written once.

#include "effect/OptionDef.h"
#include "params/ParamTree.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace Nuvel {
namespace Effect {
namespace Testing {

inline void expectRecordsOfTheirDeclaredTypes(boost::property_tree::ptree const& tree,
                                              std::function<bool(OptionDef const&)> const& ofTheStage)
{
    std::set<std::uint32_t> written;
    for (auto const& record : tree) {
        std::uint32_t const code = codeFromString(record.second.get<std::string>("n"));
        OptionDef const* option = findOption(code);
        ASSERT_NE(option, nullptr) << codeAsString(code);
        EXPECT_EQ(codeAsString(codeFromString(record.second.get<std::string>("t"))), codeAsString(option->record))
            << option->name;
        written.insert(code);
    }
    for (OptionDef const& option : s_optionDef) {
        if (ofTheStage(option)) {
            EXPECT_EQ(written.count(option.code), 1u) << option.name;
        }
    }
}

} // namespace Testing
} // namespace Effect
} // namespace Nuvel
