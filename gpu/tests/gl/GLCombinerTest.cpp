// Stage set-ups of the texture-environment combiner reach the texture
// environment of the selected unit.
#include "GLTestSupport.h"

#include "gpu/GLCombiner.h"

#include <gtest/gtest.h>

#include <QTest>

#include <GL/gl.h>

using namespace Nuvel::GPU;
namespace TEC = Nuvel::GPU::OGL::ARB;

namespace {

// Reads the unit last selected with OGL::ActiveTexture: unit 1 until the switch near the end of
// the test, unit 0 after it.
GLint env(GLenum name)
{
    GLint v = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &v);
    return v;
}

TEST(GLCombiner, StagesReachTheTextureEnvironment)
{
    GLTest::RecordingGPUWidget widget;
    widget.resize(32, 32);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(widget.MakeCurrentGPU());
    // Selected before either apply(), since the stage values are expected on the active unit; unit
    // 0 then serves as the control.
    OGL::ActiveTexture(1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);

    // The function, the inverted second operand and the scale differ from GL's initial modulate,
    // source colour and 1, so their checks can't pass on defaults. The stage computes 2 * (t * a +
    // (1 - p) * (1 - a)): t = 0.5, p = 0.75, a = 0.5 gives 0.75.
    const TEC::RGB rgb = {TEC::INTERPOLATE,
                          {TEC::TEXTURE, TEC::SRC_COLOR},
                          {TEC::PREVIOUS, TEC::ONE_MINUS_SRC_COLOR},
                          {TEC::CONSTANT, TEC::SRC_ALPHA},
                          2.f};
    rgb.apply();
    EXPECT_EQ(env(GL_COMBINE_RGB), GL_INTERPOLATE);
    EXPECT_EQ(env(GL_SOURCE0_RGB), GL_TEXTURE);
    EXPECT_EQ(env(GL_OPERAND0_RGB), GL_SRC_COLOR);
    EXPECT_EQ(env(GL_SOURCE1_RGB), GL_PREVIOUS);
    EXPECT_EQ(env(GL_OPERAND1_RGB), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_EQ(env(GL_SOURCE2_RGB), GL_CONSTANT);
    EXPECT_EQ(env(GL_OPERAND2_RGB), GL_SRC_ALPHA);
    GLfloat scale = 0;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
    EXPECT_FLOAT_EQ(scale, 2.f);

    // The alpha set: colour operands become alpha operands.
    const OGL::EXT::ALPHA alpha = {OGL::EXT::MODULATE,
                                   {OGL::EXT::TEXTURE, OGL::EXT::SRC_COLOR},
                                   {OGL::EXT::PRIMARY_COLOR, OGL::EXT::ONE_MINUS_SRC_COLOR},
                                   {OGL::EXT::PREVIOUS, OGL::EXT::SRC_COLOR},
                                   1.f};
    alpha.apply();
    EXPECT_EQ(env(GL_COMBINE_ALPHA), GL_MODULATE);
    EXPECT_EQ(env(GL_SOURCE0_ALPHA), GL_TEXTURE);
    EXPECT_EQ(env(GL_OPERAND0_ALPHA), GL_SRC_ALPHA);
    EXPECT_EQ(env(GL_SOURCE1_ALPHA), GL_PRIMARY_COLOR);
    EXPECT_EQ(env(GL_OPERAND1_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(env(GL_OPERAND2_ALPHA), GL_SRC_ALPHA);
    EXPECT_EQ(env(GL_COMBINE_RGB), GL_INTERPOLATE) << "the RGB set is left alone";
    // GL holds an error until it is asked for, so this one check also catches an enum refused
    // earlier in the test.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Unit 0 was not touched.
    OGL::ActiveTexture(0);
    // GL's own initial mode is GL_MODULATE, so GL_REPLACE here was set up outside this test body.
    EXPECT_EQ(env(GL_TEXTURE_ENV_MODE), GL_REPLACE);
    widget.DoneCurrentGPU();
}

} // namespace
