#pragma once
// Stage set-ups of the texture-environment combiner (ARB and EXT
// texture_env_combine share their values): a function, three arguments
// {source, operand} and a scale, sent with apply() to the texture
// environment of the selected texture unit. The enumerators are the
// OpenGL values. Arguments a stage does not use are source PREVIOUS with
// operand SRC_COLOR, and the scale 1.
//
// The RGB set writes GL_COMBINE_RGB, GL_SOURCEn_RGB, GL_OPERANDn_RGB and
// GL_RGB_SCALE; the ALPHA set writes the alpha names and sends an operand
// SRC_COLOR as SRC_ALPHA and ONE_MINUS_SRC_COLOR as ONE_MINUS_SRC_ALPHA.
// Callers pick the ARB instances when the found extensions hold
// ARB_texture_env_combine, else the EXT ones. Needs a current context.

namespace Nuvel {
namespace GPU {
namespace OGL {
namespace PrivateTEC {

enum class eFnParams { RGB, ALPHA };

template <class eSource, class eSrcModifier>
struct tArgument {
    eSource source;
    eSrcModifier operand;
};

// Sends one stage; defined for the RGB and ALPHA sets.
void applyStage(eFnParams set, unsigned function, const unsigned (&sources)[3], const unsigned (&operands)[3],
                float scale);

template <class Argument, class eOperator, eFnParams Set>
struct tState {
    eOperator function;
    Argument arg0, arg1, arg2;
    float scale;

    void apply() const
    {
        const unsigned sources[3] = {unsigned(arg0.source), unsigned(arg1.source), unsigned(arg2.source)};
        const unsigned operands[3] = {unsigned(arg0.operand), unsigned(arg1.operand), unsigned(arg2.operand)};
        applyStage(Set, unsigned(function), sources, operands, scale);
    }
};

} // namespace PrivateTEC

// The values, shared by both extensions.
namespace PrivateTEC {
namespace Values {
enum eOperator : unsigned {
    REPLACE = 0x1E01,
    MODULATE = 0x2100,
    ADD = 0x0104,
    ADD_SIGNED = 0x8574,
    INTERPOLATE = 0x8575,
    SUBTRACT = 0x84E7,
};
enum eSource : unsigned { TEXTURE = 0x1702, CONSTANT = 0x8576, PRIMARY_COLOR = 0x8577, PREVIOUS = 0x8578 };
enum eSrcModifier : unsigned {
    SRC_COLOR = 0x0300,
    ONE_MINUS_SRC_COLOR = 0x0301,
    SRC_ALPHA = 0x0302,
    ONE_MINUS_SRC_ALPHA = 0x0303,
};
typedef tArgument<eSource, eSrcModifier> tArgument;
typedef tState<tArgument, eOperator, eFnParams::RGB> RGB;
typedef tState<tArgument, eOperator, eFnParams::ALPHA> ALPHA;
} // namespace Values
} // namespace PrivateTEC

namespace ARB {
using namespace PrivateTEC::Values;
}
namespace EXT {
using namespace PrivateTEC::Values;
}

} // namespace OGL
} // namespace GPU
} // namespace Nuvel
