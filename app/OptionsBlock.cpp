/*
 * Moves option values between the flat block, the stages' option types and the record tree
 * exchanged with the host's scripting. Oil values are stored in the block as given, and options()
 * clamps each stage's values on their way out. A tree from the host is checked as a whole before
 * any of it reaches the block. Errors while sending a tree back are logged and go no further.
 */
#include "app/OptionsBlock.h"

#include "RPC/glue/GlueParameters.h"
#include "RPC/glue/HostServices.h"
#include "effect/FourCC.h"
#include "effect/OilstrPlugin.h"
#include "effect/OptionDef.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <boost/property_tree/ptree.hpp>

#include <cstring>
#include <exception>

namespace Nuvel {

using Effect::OilstrOption;
using Effect::OilstrPlugin;

void OptionsBlock::initNew()
{
    std::memset(oil, 0, sizeof oil);
    // The cast to void* tells the compiler that overwriting an object of class type byte by byte
    // is intended.
    std::memset(static_cast<void*>(&surface), 0, sizeof surface);
    std::memset(static_cast<void*>(&artsign), 0, sizeof artsign);
    wantDialog = 1;
    fromScript = 0;
}

OilstrOption OptionsBlock::oilOption() const
{
    // The index i means the same field in the block and in the option set, so the field order of
    // OilstrOption is part of the block's layout.
    OilstrOption o;
    for (int i = 0; i < 17; ++i)
        o.value(i) = oil[i];
    return o;
}

void OptionsBlock::setOilOption(OilstrOption const& o)
{
    for (int i = 0; i < 17; ++i)
        oil[i] = o.value(i);
}

sPluginOption OptionsBlock::options() const
{
    // The block is the host's memory, kept between calls: each stage's
    // values are held in range by its own option type on the way in.
    sPluginOption o;
    // Only the copy is clamped; the block keeps what it held.
    o.oilstr = oilOption().clamped();
    surface.unloadTo(o.surface);
    o.surface = o.surface.clamped();
    artsign.unloadTo(o.artsign);
    o.artsign = o.artsign.clamped();
    return o;
}

// Leaves wantDialog and fromScript as they are.
void OptionsBlock::setOptions(sPluginOption const& o)
{
    setOilOption(o.oilstr);
    surface.loadFrom(o.surface);
    artsign.loadFrom(o.artsign);
}

namespace {

// Both ends belong to the range.
struct RecordRange
{
    std::uint32_t code;
    int minimum;
    int maximum;
};

// The canvas and signature values in their records' units (the oil values'
// ranges are the option's own table).
RecordRange const kStageRanges[] = {
    {Effect::fourCC("kFsc"), 10, 400},  {Effect::fourCC("kFgn"), 0, 2},    {Effect::fourCC("kFpx"), -100, 100},
    {Effect::fourCC("kFpy"), -100, 100}, {Effect::fourCC("kFba"), 0, 150}, {Effect::fourCC("kFdf"), 0, 100},
    {Effect::fourCC("kFds"), 0, 50},    {Effect::fourCC("kSOp"), 1, 100},  {Effect::fourCC("kSpS"), 4, 200},
    {Effect::fourCC("kSSr"), 50, 200},  {Effect::fourCC("kSGS"), 0, 10},   {Effect::fourCC("kSIs"), 10, 200},
};

// Looks in the oil table first, then in kStageRanges. An unknown code returns false with the
// outputs untouched; kFgn gives 0 and 2.
bool rangeOf(std::uint32_t code, int* minimum, int* maximum)
{
    int const oil = Effect::oilValueIndex(code);
    if (oil >= 0) {
        *minimum = Effect::s_oilValues[std::size_t(oil)].minimum;
        *maximum = Effect::s_oilValues[std::size_t(oil)].maximum;
        return true;
    }
    for (RecordRange const& r : kStageRanges)
        if (r.code == code) {
            *minimum = r.minimum;
            *maximum = r.maximum;
            return true;
        }
    return false;
}

} // namespace

QString outOfRangeRecord(ParamTree const& tree)
{
    for (auto const& record : tree) {
        boost::optional<std::string> const name = record.second.get_optional<std::string>("n");
        boost::optional<std::string> const type = record.second.get_optional<std::string>("t");
        // A missing or unconvertible field gives none and the record is passed over. Reading as
        // long long keeps a number such as 3000000000, too large for a 32-bit int, comparable, so
        // it is refused and not skipped.
        boost::optional<long long> const value = record.second.get_optional<long long>("v");
        if (!name || !type || !value || codeFromString(*type) != typeInteger)
            continue;
        std::uint32_t const code = codeFromString(*name);
        int minimum = 0, maximum = 0;
        if (!rangeOf(code, &minimum, &maximum))
            continue;
        // A font size of 0 leaves the size to the picture.
        if (code == Effect::fourCC("kSpS") && *value == 0)
            continue;
        // With kFsc limited to 10..400, a value of 400 passes and 401 ends the scan with a
        // message.
        if (*value >= minimum && *value <= maximum)
            continue;
        // Without a table entry the name in the message is empty, and the record's own code still
        // identifies the option.
        Effect::OptionDef const* option = Effect::findOption(code);
        return QCoreApplication::translate("OptionsBlock",
                                           "The recorded action's %1 (%2) is %3: it must be within %4..%5")
            .arg(option ? QString::fromLatin1(option->name) : QString(), QString::fromStdString(*name))
            .arg(*value)
            .arg(minimum)
            .arg(maximum);
    }
    return QString();
}

bool ReadScriptParameters(OptionsBlock* block, QString* refused)
{
    ParamTree tree;
    if (!Glue::read_parameters_from_host(tree) || tree.empty())
        return false;
    // Checked before the first write to the block, so a refused action cannot leave it half
    // replaced. The message is set on this path alone, which lets a caller tell a refusal from a
    // host without parameters.
    QString const outside = outOfRangeRecord(tree);
    if (!outside.isEmpty()) {
        if (refused)
            *refused = outside;
        return false;
    }
    OilstrPlugin oil;
    oil.loadFrom(tree);
    block->setOilOption(oil);
    block->surface.loadFrom(tree);
    block->artsign.loadFrom(tree);
    FilterRecord const* fr = Host::filterRecord;
    if (fr && fr->descriptorParameters) {
        // Only the display mode asks for the window; with any other play mode wantDialog becomes
        // 0.
        std::uint8_t const show = fr->descriptorParameters->playInfo == plugInDialogDisplay ? 1 : 0;
        block->wantDialog = show;
        block->fromScript = show;
    } else {
        block->fromScript = block->wantDialog;
    }
    return true;
}

void WriteScriptParameters(OptionsBlock const* block)
{
    try {
        // The tree is filled completely before it is sent, so an exception during the filling
        // sends nothing.
        ParamTree tree;
        OilstrPlugin(block->oilOption()).unloadTo(tree);
        block->surface.unloadTo(tree);
        block->artsign.unloadTo(tree);
        Glue::write_parameters_to_host(tree);
    } catch (boost::property_tree::ptree_error const& e) {
        qCritical("ptree_error caught in write_parameters_to_host, %s\n", e.what());
    } catch (std::exception const& e) {
        qCritical("std::exception caught in write_parameters_to_host, %s\n", e.what());
    }
}

} // namespace Nuvel
