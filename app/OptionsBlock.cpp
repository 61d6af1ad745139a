#include "app/OptionsBlock.h"

#include "RPC/glue/GlueParameters.h"
#include "RPC/glue/HostServices.h"
#include "effect/OilstrPlugin.h"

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
    std::memset(static_cast<void*>(&surface), 0, sizeof surface);
    std::memset(static_cast<void*>(&artsign), 0, sizeof artsign);
    wantDialog = 1;
    fromScript = 0;
}

OilstrOption OptionsBlock::oilOption() const
{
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
    o.oilstr = oilOption().clamped();
    surface.unloadTo(o.surface);
    o.surface = o.surface.clamped();
    artsign.unloadTo(o.artsign);
    o.artsign = o.artsign.clamped();
    return o;
}

void OptionsBlock::setOptions(sPluginOption const& o)
{
    setOilOption(o.oilstr);
    surface.loadFrom(o.surface);
    artsign.loadFrom(o.artsign);
}

bool ReadScriptParameters(OptionsBlock* block)
{
    ParamTree tree;
    if (!Glue::read_parameters_from_host(tree) || tree.empty())
        return false;
    OilstrPlugin oil;
    oil.loadFrom(tree);
    block->setOilOption(oil);
    block->surface.loadFrom(tree);
    block->artsign.loadFrom(tree);
    FilterRecord const* fr = Host::filterRecord;
    if (fr && fr->descriptorParameters) {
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
