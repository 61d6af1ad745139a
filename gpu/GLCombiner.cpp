/*
 * Programs the colour or the alpha half of the active texture unit's combiner: the function, three
 * source and operand pairs, then the output scale.
 */
#include "gpu/GLCombiner.h"

#include <GL/gl.h>

namespace Nuvel {
namespace GPU {
namespace OGL {
namespace PrivateTEC {

// Leaves GL_TEXTURE_ENV_MODE alone, so the stage takes effect only while that mode is GL_COMBINE.
void applyStage(eFnParams set, unsigned function, const unsigned (&sources)[3], const unsigned (&operands)[3],
                float scale)
{
    const bool rgb = set == eFnParams::RGB;
    glTexEnvi(GL_TEXTURE_ENV, rgb ? GL_COMBINE_RGB : GL_COMBINE_ALPHA, GLint(function));
    static const GLenum kSourceRGB[3] = {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB};
    static const GLenum kOperandRGB[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    static const GLenum kSourceAlpha[3] = {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA};
    static const GLenum kOperandAlpha[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    // All three pairs are sent even when the function reads fewer, so unused entries must still be
    // valid enums.
    for (int i = 0; i < 3; ++i) {
        GLenum operand = operands[i];
        // For example, GL_ONE_MINUS_SRC_COLOR in operands[1] reaches GL_OPERAND1_ALPHA as
        // GL_ONE_MINUS_SRC_ALPHA; unconverted, it would raise GL_INVALID_ENUM.
        if (!rgb) {
            // The alpha set has no colour operands.
            if (operand == GL_SRC_COLOR)
                operand = GL_SRC_ALPHA;
            else if (operand == GL_ONE_MINUS_SRC_COLOR)
                operand = GL_ONE_MINUS_SRC_ALPHA;
        }
        glTexEnvi(GL_TEXTURE_ENV, rgb ? kSourceRGB[i] : kSourceAlpha[i], GLint(sources[i]));
        glTexEnvi(GL_TEXTURE_ENV, rgb ? kOperandRGB[i] : kOperandAlpha[i], GLint(operand));
    }
    // OpenGL accepts only 1, 2 or 4; another value raises GL_INVALID_VALUE and the previous scale
    // stays.
    glTexEnvf(GL_TEXTURE_ENV, rgb ? GL_RGB_SCALE : GL_ALPHA_SCALE, scale);
}

} // namespace PrivateTEC
} // namespace OGL
} // namespace GPU
} // namespace Nuvel
