#include "effect/surface/SurfacePlugin.h"

#include "RPC/ScriptParams.h"
#include "effect/FourCC.h"

#include <QByteArray>
#include <QtGlobal>

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr unsigned long kFap = Nuvel::fourCC("kFap");
constexpr unsigned long kFzp = Nuvel::fourCC("kFzp");
constexpr unsigned long kFfn = Nuvel::fourCC("kFfn");
constexpr unsigned long kFsc = Nuvel::fourCC("kFsc");
constexpr unsigned long kFgn = Nuvel::fourCC("kFgn");
constexpr unsigned long kFpx = Nuvel::fourCC("kFpx");
constexpr unsigned long kFpy = Nuvel::fourCC("kFpy");
constexpr unsigned long kFba = Nuvel::fourCC("kFba");
constexpr unsigned long kFdf = Nuvel::fourCC("kFdf");
constexpr unsigned long kFds = Nuvel::fourCC("kFds");

void copyName(char (&field)[1024], char const* text, std::size_t length)
{
    std::size_t const n = std::min<std::size_t>(length, sizeof field - 1);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, sizeof field - n);
}

int clampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

} // namespace

void SurfacePlugin::loadFrom(SurfaceOption const& o)
{
    enabled = o.canvas ? 1 : 0;
    useLibrary = o.texture.library ? 1 : 0;
    QByteArray const name = o.texture.fileName.toUtf8();
    copyName(fileName, name.constData(), std::size_t(name.size()));
    scale = o.texture.scale;
    mode = o.texture.mode;
    lightX = o.lightX;
    lightY = o.lightY;
    brightness = o.brightness;
    embossment = o.embossment;
    distortion = o.distortion;
}

void SurfacePlugin::unloadTo(SurfaceOption& o) const
{
    if (scale == 0.0f) {
        o.canvas = false;
        return;
    }
    o.canvas = enabled != 0;
    o.texture.library = useLibrary != 0;
    o.texture.fileName = QString::fromUtf8(fileName, int(strnlen(fileName, sizeof fileName)));
    o.texture.scale = scale;
    o.texture.mode = mode;
    o.lightX = lightX;
    o.lightY = lightY;
    o.brightness = brightness;
    o.embossment = embossment;
    o.distortion = distortion;
}

void SurfacePlugin::unloadTo(boost::property_tree::ptree& tree) const
{
    Nuvel::glue_addBooleanParam(tree, kFap, enabled != 0);
    if (!enabled)
        return;
    Nuvel::glue_addBooleanParam(tree, kFzp, useLibrary != 0);
    Nuvel::glue_addStringParam(tree, kFfn, std::string(fileName, strnlen(fileName, sizeof fileName)));
    Nuvel::glue_addIntParam(tree, kFsc, qRound(double(scale * 100.0f)));
    Nuvel::glue_addIntParam(tree, kFgn, mode);
    Nuvel::glue_addIntParam(tree, kFpx, qRound(lightX * 100.0));
    Nuvel::glue_addIntParam(tree, kFpy, qRound(lightY * 100.0));
    Nuvel::glue_addIntParam(tree, kFba, qRound(double((1.0f - brightness) * 150.0f)));
    Nuvel::glue_addIntParam(tree, kFdf, qRound(double(embossment * 100.0f)));
    Nuvel::glue_addIntParam(tree, kFds, qRound(double(distortion * 50.0f / 40.0f)));
}

void SurfacePlugin::loadFrom(boost::property_tree::ptree const& tree)
{
    loadFrom(SurfaceOption());
    for (auto const& record : tree) {
        try {
            unsigned long const code = Nuvel::codeFromString(record.second.get<std::string>("n"));
            switch (code) {
            case kFap: enabled = record.second.get<int>("v") != 0; break;
            case kFzp: useLibrary = record.second.get<int>("v") != 0; break;
            case kFfn: {
                std::string const v = record.second.get<std::string>("v");
                copyName(fileName, v.data(), v.size());
                break;
            }
            case kFsc: scale = float(clampInt(record.second.get<int>("v"), 10, 400)) / 100.0f; break;
            case kFgn: mode = clampInt(record.second.get<int>("v"), 0, 2); break;
            case kFpx: lightX = clampInt(record.second.get<int>("v"), -100, 100) / 100.0; break;
            case kFpy: lightY = clampInt(record.second.get<int>("v"), -100, 100) / 100.0; break;
            case kFba: brightness = 1.0f - float(clampInt(record.second.get<int>("v"), 0, 150)) / 150.0f; break;
            case kFdf: embossment = float(clampInt(record.second.get<int>("v"), 0, 100)) / 100.0f; break;
            case kFds: distortion = float(clampInt(record.second.get<int>("v"), 0, 50)) * 40.0f / 50.0f; break;
            default: break;
            }
        } catch (boost::property_tree::ptree_error const& e) {
            qCritical("ptree_error caught, %s\n", e.what());
        }
    }
}
