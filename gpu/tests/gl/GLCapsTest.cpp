// The capability record read from the driver the tests run on (Mesa's
// llvmpipe in CI): extensions, limits, the formats its proxy textures
// accept, entry points, the screen mode and error reports.
#include "GLTestSupport.h"

#include "gpu/GLCaps.h"
#include "gpu/TextureFormat.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <GL/gl.h>

using namespace Nuvel::GPU;
using GLTest::CriticalMessages;
using OGL::Extensions;
using OGL::eExtensions;
using OGL::APPLE_texture_storage_hint;
using OGL::ARB_texture_env_combine;
using OGL::EXT_texture_env_combine;
using OGL::NV_register_combiners;
using OGL::cTempContext;
using OGL::SetAndPrintError;

namespace {

Extensions everyProbedBit()
{
    Extensions all;
    for (unsigned bit = 1; bit <= 0x80000; bit <<= 1)
        all |= eExtensions(bit);
    return all | APPLE_texture_storage_hint;
}

TEST(GLCaps, ViewportTestPassesOnTheDriverAndFillsTheRecord)
{
    GPUCapsPtr caps = tGPUCaps::Get(0);
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps, tGPUCaps::Get(-1)); // one record for every screen
    ASSERT_TRUE(TestDrawCaps(*caps)) << caps->InitsErrorText().toStdString();
    EXPECT_EQ(caps->state, 1);
    EXPECT_FALSE(caps->version.isEmpty());
    EXPECT_FALSE(caps->renderer.isEmpty());
    // Everything the viewport asks for is on llvmpipe; the storage hint is
    // never probed and stays as asked.
    EXPECT_EQ(caps->extensions, DrawCapsWanted());
    EXPECT_GE(caps->textureUnits, 2);
    EXPECT_GE(caps->maxTextureSize, 2048);
    EXPECT_EQ(caps->maxTextureSize & (caps->maxTextureSize - 1), 0) << "a power of two";
    EXPECT_EQ(caps->maxAnisotropy, 1); // not asked for
    EXPECT_GT(caps->lineWidthMax, caps->lineWidthMin - 0.001f);
    EXPECT_GE(caps->lineWidthMax, 1.f);
    EXPECT_FLOAT_EQ(caps->pixelOffset, 0.375f);
    EXPECT_FLOAT_EQ(caps->secondOffset, 0.f);
    // Answers from the state from now on, without another initialisation.
    caps->renderer = QStringLiteral("changed");
    EXPECT_TRUE(TestDrawCaps(*caps));
    EXPECT_EQ(caps->renderer, QStringLiteral("changed"));
    caps->Init(DrawCapsWanted());
}

TEST(GLCaps, ProxyTexturesDecideTheFormats)
{
    tGPUCaps caps(0);
    ASSERT_TRUE(caps.Init(DrawCapsWanted()));
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(caps.formatSupported[code], code != TEX_X8R8G8B8) << "format " << code;
}

TEST(GLCaps, EveryProbeAndItsLimits)
{
    tGPUCaps caps(0);
    CriticalMessages log;
    ASSERT_TRUE(caps.Init(everyProbedBit()));
    // llvmpipe lists every probed extension but the register combiners.
    EXPECT_EQ(caps.extensions, everyProbedBit() & ~Extensions(NV_register_combiners));
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("OGL extention 'GL_NV_register_combiners' not found\n")));
    EXPECT_GE(caps.maxAnisotropy, 2);
    GLint units = 0;
    {
        cTempContext temp(0);
        ASSERT_TRUE(temp.IsValid());
        glGetIntegerv(0x84E2 /* GL_MAX_TEXTURE_UNITS_ARB */, &units);
    }
    EXPECT_EQ(caps.textureUnits, units);
    // Entry points of the extensions found are there.
    for (OGL::GLProc p : {OGL::glActiveTextureARB, OGL::glMultiTexCoord4fvARB, OGL::glBlendColorEXT,
                          OGL::glBlendEquationEXT, OGL::glSecondaryColor3fvEXT, OGL::glGetCompressedTexImageARB})
        EXPECT_NE(p, nullptr);
}

TEST(GLCaps, NothingWantedNothingFoundAndNoMessages)
{
    tGPUCaps caps(0);
    CriticalMessages log;
    ASSERT_TRUE(caps.Init(Extensions()));
    EXPECT_EQ(caps.extensions, Extensions());
    EXPECT_EQ(caps.textureUnits, 1);
    EXPECT_EQ(caps.maxAnisotropy, 1);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(GLCaps, BothCombineExtensionsProbedSilently)
{
    tGPUCaps caps(0);
    CriticalMessages log;
    ASSERT_TRUE(caps.Init(Extensions(ARB_texture_env_combine) | EXT_texture_env_combine | APPLE_texture_storage_hint));
    EXPECT_EQ(caps.extensions,
              Extensions(ARB_texture_env_combine) | EXT_texture_env_combine | APPLE_texture_storage_hint);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(GLCaps, VideoModeIsThePrimaryScreens)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    CriticalMessages log;
    const sDisplayMode mode = tGPUCaps::VideoMode(-1);
    EXPECT_EQ(mode.width, primary->geometry().width());
    EXPECT_EQ(mode.height, primary->geometry().height());
    EXPECT_EQ(mode.colorBits, primary->depth());
    if (mode.colorBits == 24) {
        EXPECT_EQ(mode.redBits, 8);
        EXPECT_EQ(mode.greenBits, 8);
        EXPECT_EQ(mode.blueBits, 8);
        EXPECT_EQ(mode.alphaBits, 0);
    }
    EXPECT_TRUE(log.lines().isEmpty());

    const sDisplayMode other = tGPUCaps::VideoMode(7);
    EXPECT_EQ(other.width, mode.width);
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("Invalid screen index: 7, switch to parimary screen\n")));
}

TEST(GLCaps, ErrorReportNamesAPendingGLError)
{
    GPUCapsPtr registered = tGPUCaps::Get(0);
    ASSERT_TRUE(TestDrawCaps(*registered));
    tGPUCaps caps = *registered;
    cTempContext temp(0);
    ASSERT_TRUE(temp.IsValid());
    glEnable(0x7FFF); // not a capability: GL_INVALID_ENUM
    const QString report = SetAndPrintError(&caps, QStringLiteral("Probe"), false);
    EXPECT_EQ(report, QStringLiteral("ERROR: Probe[ 0x500 ]\nVideocard: %1 ( %2 : %3 )\n")
                          .arg(caps.vendor, caps.renderer, caps.version));
    EXPECT_EQ(caps.errorText, report);
    // The error was taken: a second report has no code.
    EXPECT_TRUE(SetAndPrintError(&caps, QStringLiteral("Probe"), false).startsWith(QStringLiteral("ERROR: Probe\n")));
}

} // namespace
