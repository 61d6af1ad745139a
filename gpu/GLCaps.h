#pragma once
// The viewport's view of the platform's OpenGL: the display mode asked of a
// context, the per-screen capability record filled once through a temporary
// context, the extension probes with their entry points, and the error
// report of the OpenGL layer.
//
// Contexts are Qt's (QOpenGLContext): a window context is the one of the GPU
// widget's QOpenGLWidget (gpu/GLContext.h), the temporary context of the
// capability probe a QOpenGLContext on a QOffscreenSurface. Both are made
// with the default surface format that SetDefaultSurfaceFormat installs:
// the viewport draws with fixed-function OpenGL 1.x (luminance and alpha
// textures, the texture-environment combiner), which only a compatibility
// profile has. The OpenGL 1.x calls are linked directly; extension entry
// points are looked up at run time through the current context.
//
// GUI thread only. Diagnostics go to the critical log (qCritical).

#include "base/RefCounted.h"

#include <QFlags>
#include <QString>

namespace Nuvel {
namespace GPU {

// The display mode asked of a context; Create overwrites it with the values
// of the format obtained. A negative width, height or colour depth means
// "the screen's". Plain value.
struct sDisplayMode {
    int width = -1;
    int height = -1;
    int colorBits = -1;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    bool windowed = true;     // the back buffer follows the widget's size
    bool doubleBuffered = true;
    bool verticalSync = true; // honoured only when not windowed
    int depthBits = -1;       // -1: automatic
    int stencilBits = -1;     // -1: automatic
};

// Corrects depth and stencil bits in place: -1 depth becomes 16 below 24
// colour bits, else 24; -1 stencil becomes 0; a depth of 17 or more with
// fewer than 24 colour bits is lowered to 16 and a stencil of 9 or more to
// 8, each with a critical message naming the old and new value.
void CheckDepthStencil(sDisplayMode& mode);

namespace OGL {

// One bit per probed OpenGL extension (the name sought in GL_EXTENSIONS).
enum eExtensions : unsigned {
    NV_blend_square = 0x1,
    EXT_blend_color = 0x2,
    EXT_blend_minmax = 0x4,
    EXT_blend_subtract = 0x8,
    EXT_secondary_color = 0x10,
    EXT_bgra = 0x20,
    EXT_abgr = 0x40,
    ARB_multitexture = 0x80,
    ARB_texture_compression = 0x100,
    ARB_texture_border_clamp = 0x200,
    SGIS_generate_mipmap = 0x400,
    EXT_texture_filter_anisotropic = 0x800,
    EXT_texture_env_add = 0x1000,
    EXT_texture_env_dot3 = 0x2000,
    ARB_texture_env_dot3 = 0x4000,
    ARB_texture_env_combine = 0x8000,
    EXT_texture_env_combine = 0x10000,
    ATI_texture_env_combine3 = 0x20000,
    NV_texture_env_combine4 = 0x40000,
    NV_register_combiners = 0x80000,
    // Never probed: a requested bit stays in the found set.
    APPLE_texture_storage_hint = 0x2000000,
};
Q_DECLARE_FLAGS(Extensions, eExtensions)

} // namespace OGL

class tGPUCaps;
typedef SmartPtr<tGPUCaps> GPUCapsPtr;

// What the driver of one screen can do, read once through a temporary
// context. Held by SmartPtr; one record per screen in a process-wide
// registry (all screens resolve to the primary one, see Get).
class tGPUCaps : public RefCounted<MultiThreadedLocks> {
public:
    // 0 never initialised; -1 initialisation started or failed; 1 done.
    int state = 0;
    int screen = 0;
    QString version;
    QString vendor;
    QString renderer;
    int maxTextureSize = -1;
    int textureUnits = -1;
    int maxAnisotropy = -1;
    // Per eTexFormat code 0..7: the driver accepts a texture of it.
    bool formatSupported[8] = {false, false, false, false, false, false, false, false};
    float lineWidthMin = 0.f;
    float lineWidthMax = 0.f;
    float lineWidthGranularity = 0.f;
    float pixelOffset = 0.375f;
    float secondOffset = 0.f;
    OGL::Extensions extensions;
    // The last error report, shown by the GPU widget when it cannot draw.
    QString errorText;

    explicit tGPUCaps(int screenIndex = 0) : screen(screenIndex) {}

    // The record of a screen, created (state 0) on first request. Every
    // screen index, -1 for the primary screen included, resolves to the
    // primary screen, so one record serves all screens; an index out of
    // range is logged.
    static GPUCapsPtr Get(int screen);
    // The geometry and depth of the primary screen (an index out of range
    // is logged), with the channel widths that go with the depth.
    static sDisplayMode VideoMode(int screen);

    // Fills the record through a temporary context, probing the wanted
    // extensions (bits no probe covers stay as asked). True when it
    // succeeded; state 1 then, else -1. Needs a QGuiApplication.
    bool Init(OGL::Extensions wanted);

    QString InitsErrorText() const { return errorText; }
    void SetInitsErrorText(const QString& text, int newState)
    {
        errorText = text;
        state = newState;
    }
};

// The image viewport's capability test of a record: initialises it once
// (asking for what the viewport draws with), then checks texture size,
// texture units, the 32-bit BGRA format, multitexture and one
// texture-environment combine extension. On failure the record's error
// text becomes the translated report (state -1), the untranslated report
// goes to the critical log, and false is returned. A record that was
// initialised before answers from its state.
bool TestDrawCaps(tGPUCaps& caps);
// The extensions that test asks for.
OGL::Extensions DrawCapsWanted();
// The report of that test for a record (initialised: whether Init
// succeeded): true when the capabilities suffice; else false with the
// translated report (closing with the request to send the log unless every
// wanted extension was found) and the untranslated one (without it).
bool DrawCapsReport(const tGPUCaps& caps, bool initialised, OGL::Extensions wanted, QString* translated,
                    QString* plain);

// The address that the capability failure report asks users to write to.
QString SupportAddress();

namespace OGL {

// Installs the default surface format of every context of the process: a
// compatibility profile with a 24-bit depth and an 8-bit stencil buffer.
// Call before the QApplication is created.
void SetDefaultSurfaceFormat();

// True when name is one of the blank-separated tokens of extensions,
// compared whole (a prefix of a token does not count). When not found and
// not silent: "OGL extention '<name>' not found" to the critical log.
bool HasExtention(const char* name, const char* extensions, bool silent);

// The entry point of that name through the current context, or null
// (also without a current context).
void* oglGetProcAddress(const char* name);

// Extension probes: true when the extension is listed and all its entry
// points are found; the entry points are stored in the process-wide
// pointers below in table order, stopping at the first one missing.
bool init_GL_NV_blend_square(const char* extensions, bool silent);
bool init_GL_EXT_blend_color(const char* extensions, bool silent);
bool init_GL_EXT_blend_minmax(const char* extensions, bool silent);
bool init_GL_EXT_blend_subtract(const char* extensions, bool silent);
bool init_GL_EXT_secondary_color(const char* extensions, bool silent);
bool init_GL_EXT_bgra(const char* extensions, bool silent);
bool init_GL_EXT_abgr(const char* extensions, bool silent);
bool init_GL_ARB_multitexture(const char* extensions, bool silent);
bool init_GL_ARB_texture_compression(const char* extensions, bool silent);
bool init_GL_ARB_texture_border_clamp(const char* extensions, bool silent);
bool init_GL_SGIS_generate_mipmap(const char* extensions, bool silent);
bool init_GL_EXT_texture_filter_anisotropic(const char* extensions, bool silent);
bool init_GL_EXT_texture_env_add(const char* extensions, bool silent);
bool init_GL_EXT_texture_env_dot3(const char* extensions, bool silent);
bool init_GL_ARB_texture_env_dot3(const char* extensions, bool silent);
bool init_GL_ARB_texture_env_combine(const char* extensions, bool silent);
bool init_GL_EXT_texture_env_combine(const char* extensions, bool silent);
bool init_GL_ATI_texture_env_combine3(const char* extensions, bool silent);
bool init_GL_NV_texture_env_combine4(const char* extensions, bool silent);
bool init_GL_NV_register_combiners(const char* extensions, bool silent);

// The probe of one extension bit (the init_GL_ function of its row); false
// for a bit without a probe.
bool ProbeExtension(eExtensions bit, const char* extensions, bool silent);

// Extension entry points (null until their probe found them). Declared as
// plain function pointers so that this header needs no OpenGL header.
typedef void (*GLProc)();
extern GLProc glBlendColorEXT;
extern GLProc glBlendEquationEXT;
extern GLProc glSecondaryColorPointerEXT, glSecondaryColor3fEXT, glSecondaryColor3fvEXT;
extern GLProc glActiveTextureARB, glClientActiveTextureARB, glMultiTexCoord1fARB, glMultiTexCoord1fvARB,
    glMultiTexCoord2fARB, glMultiTexCoord2fvARB, glMultiTexCoord3fARB, glMultiTexCoord3fvARB,
    glMultiTexCoord4fARB, glMultiTexCoord4fvARB;
extern GLProc glCompressedTexImage3DARB, glCompressedTexImage2DARB, glCompressedTexImage1DARB,
    glCompressedTexSubImage3DARB, glCompressedTexSubImage2DARB, glCompressedTexSubImage1DARB,
    glGetCompressedTexImageARB;
extern GLProc glCombinerParameterfvNV, glCombinerParameterivNV, glCombinerParameterfNV, glCombinerParameteriNV,
    glCombinerInputNV, glCombinerOutputNV, glFinalCombinerInputNV, glGetCombinerInputParameterfvNV,
    glGetCombinerInputParameterivNV, glGetCombinerOutputParameterfvNV, glGetCombinerOutputParameterivNV,
    glGetFinalCombinerInputParameterfvNV, glGetFinalCombinerInputParameterivNV;

// Selects a texture unit (GL_TEXTURE0 + n) through glActiveTextureARB; does
// nothing while multitexture was not found.
void ActiveTexture(unsigned unit);

// Formats an error report and logs it (critical). Unless skipGLError, a
// pending glGetError code is named as "[ 0x<hex> ]". With an initialised
// record (state > 0) the report names the driver and becomes the record's
// error text; otherwise the record is not changed. Returns the report.
QString SetAndPrintError(tGPUCaps* caps, const QString& message, bool skipGLError);

// A current context for capability queries: a QOpenGLContext in the
// default surface format on an offscreen surface of the screen. Failures
// are reported on the screen's record; IsValid() is then false. The
// destructor leaves no context current.
class cTempContext {
public:
    explicit cTempContext(int screen);
    ~cTempContext();
    cTempContext(const cTempContext&) = delete;
    cTempContext& operator=(const cTempContext&) = delete;

    bool IsValid() const { return current_; }

private:
    struct Impl;
    Impl* impl_;
    int screen_;
    bool current_ = false;
};

} // namespace OGL
} // namespace GPU
} // namespace Nuvel

Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::GPU::OGL::Extensions)
