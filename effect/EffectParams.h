#pragma once
// The effect's parameters as scripting records and preset values. Each
// stage's option type writes its records with the add*Record helpers and
// reads records and presets through one value reader per code (ParamValue),
// so a value from a preset and the same value from a record take the same
// way into the option set and are held in the same range.

#include "params/ParamTree.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Nuvel {
namespace Effect {

class BasePreset;

// Append one record each (see ScriptParams.h for the record's children).
void addTextRecord(ParamTree& tree, std::uint32_t code, std::string const& text);
void addBooleanRecord(ParamTree& tree, std::uint32_t code, bool value);
// Seventeen significant digits: the double reads back exactly.
void addDoubleRecord(ParamTree& tree, std::uint32_t code, double value);
void addIntegerRecord(ParamTree& tree, std::uint32_t code, int value);

// One value of a parameter, read as the type the code's reader wants.
// A record's value that does not read as the type throws
// boost::property_tree::ptree_error; a preset value reads as QString::toInt
// does (0 for text that is no number).
class ParamValue
{
public:
    virtual ~ParamValue() = default;
    virtual int integer() const = 0;
    // UTF-8 bytes as stored.
    virtual std::string text() const = 0;
    bool boolean() const { return integer() != 0; }
};

using ParamReader = std::function<void(std::uint32_t code, ParamValue const& value)>;

// Calls `read` for every record of the tree in order (the last record of a
// code wins). A record without a readable code or value is logged
// ("ptree_error caught, ...") and skipped.
void readRecords(ParamTree const& tree, ParamReader const& read);
// Calls `read` for every value of the preset in order that belongs to the
// parameter vocabulary (OptionDef.h); other codes are skipped.
void readPreset(BasePreset const& preset, ParamReader const& read);

} // namespace Effect
} // namespace Nuvel
