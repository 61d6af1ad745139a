/*
 * Writes typed values as tree records and feeds records or preset entries to one callback. Writers
 * store the value under "v" and let glue_add_param() add the record; readers wrap each value in a
 * temporary ParamValue, which converts only when the callback asks.
 */
#include "effect/EffectParams.h"

#include "effect/BasePreset.h"
#include "effect/OptionDef.h"

#include <QtGlobal>

#include <boost/property_tree/ptree.hpp>

#include <cstdio>

namespace Nuvel {
namespace Effect {

void addTextRecord(ParamTree& tree, std::uint32_t code, std::string const& text)
{
    ParamTree v;
    v.put("v", text);
    glue_add_param(tree, code, typeText, v);
}

void addBooleanRecord(ParamTree& tree, std::uint32_t code, bool value)
{
    ParamTree v;
    // Stored as a number because boolean() reads through integer().
    v.put("v", value ? 1 : 0);
    glue_add_param(tree, code, typeBoolean, v);
}

void addDoubleRecord(ParamTree& tree, std::uint32_t code, double value)
{
    ParamTree v;
    char text[64];
    // The longest finite result, such as -1.7976931348623157e+308, takes 24 characters, so the
    // buffer suffices.
    std::snprintf(text, sizeof text, "%.17g", value);
    v.put("v", std::string(text));
    glue_add_param(tree, code, typeFloat, v);
}

void addIntegerRecord(ParamTree& tree, std::uint32_t code, int value)
{
    ParamTree v;
    v.put("v", value);
    glue_add_param(tree, code, typeInteger, v);
}

namespace {

// Refers to the record without copying it, so a callback must not keep it after returning.
class RecordValue : public ParamValue
{
public:
    explicit RecordValue(ParamTree const& record) : m_record(record) {}
    int integer() const override { return m_record.get<int>("v"); }
    std::string text() const override { return m_record.get<std::string>("v"); }

private:
    ParamTree const& m_record;
};

class PresetValue : public ParamValue
{
public:
    explicit PresetValue(QString const& value) : m_value(value) {}
    int integer() const override { return m_value.toInt(); }
    std::string text() const override { return m_value.toUtf8().toStdString(); }

private:
    QString const& m_value;
};

} // namespace

void readRecords(ParamTree const& tree, ParamReader const& read)
{
    for (auto const& record : tree) {
        // Conversion errors arise inside read(), so the try spans the call and sits within the
        // loop: one bad record doesn't stop those after it.
        try {
            std::uint32_t const code = codeFromString(record.second.get<std::string>("n"));
            read(code, RecordValue(record.second));
        } catch (boost::property_tree::ptree_error const& e) {
            qCritical("ptree_error caught, %s\n", e.what());
        }
    }
}

void readPreset(BasePreset const& preset, ParamReader const& read)
{
    for (BasePreset::KeyAndValue const& kv : preset.values()) {
        // Unlike here, readRecords() passes on codes without consulting the option table.
        if (!findOption(kv.code))
            continue;
        read(std::uint32_t(kv.code), PresetValue(kv.value));
    }
}

} // namespace Effect
} // namespace Nuvel
