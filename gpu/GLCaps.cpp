/*
 * Asks the OpenGL driver what it can do and decides whether the viewport can draw with it.
 * TestDrawCaps runs tGPUCaps::Init on a record not tested yet; Init opens a temporary context,
 * reads limits, extensions and texture formats into the record, and DrawCapsReport turns those
 * into a verdict or an error text. Probing an extension also loads its entry points into global
 * pointers that the whole program shares, so it needs a current context. The temporary context
 * takes the default surface format, so SetDefaultSurfaceFormat has to run before the first test.
 * Records are kept in one registry, keyed by the primary screen's index whichever screen is asked
 * for.
 */
#include "gpu/GLCaps.h"
#include "gpu/TextureFormat.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>
#include <QtGlobal>

#include <GL/gl.h>

#include <cstring>
#include <map>
#include <mutex>

#ifndef GL_MAX_TEXTURE_UNITS_ARB
// These tokens are defined only when the GL headers in use do not bring them.
#define GL_MAX_TEXTURE_UNITS_ARB 0x84E2
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
#ifndef GL_TEXTURE0
#define GL_TEXTURE0 0x84C0
#endif

namespace Nuvel {
namespace GPU {

// ---- texture format table ----

int TexPixelSize(eTexFormat format)
{
    // Gives bytes per pixel. An unknown format gives 0 instead of stopping the program, so a
    // caller that divides by the result or sizes a buffer with it has to check.
    switch (format) {
    case TEX_A8:
    case TEX_L8:
        return 1;
    case TEX_A8L8:
    case TEX_R5G6B5:
    case TEX_A1R5G5B5:
    case TEX_A4R4G4B4:
        return 2;
    case TEX_X8R8G8B8:
    case TEX_A8R8G8B8:
        return 4;
    default:
        return 0;
    }
}

// True for formats that store alpha themselves. The luminance, 5-6-5 and X8 formats answer false,
// and so does an unknown value.
bool HasTextureAlpha(eTexFormat format)
{
    return format == TEX_A8 || format == TEX_A8L8 || format == TEX_A1R5G5B5 || format == TEX_A4R4G4B4 ||
           format == TEX_A8R8G8B8;
}

namespace OGL {

// Translates a format into the three arguments glTexImage2D wants plus the bytes per pixel. The
// outputs are references that are written together at the end, after the range check.
void glGetColorFormat(eTexFormat format, unsigned& internal, unsigned& pixelFormat, unsigned& type,
                      unsigned& bytes)
{
    struct Row {
        unsigned internal, format, type;
    };
    // Indexed by the numeric value of eTexFormat, so the rows must stay in the order of the enum.
    // The last two rows are the same: both 32-bit formats are stored as RGBA8, and only
    // HasTextureAlpha tells them apart.
    static const Row kRows[8] = {
        {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE},
        {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
        {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
        {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
        {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
        {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
        {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    };
    // The cast to unsigned makes a negative value huge, so one comparison rejects both ends of the
    // range. qFatal ends the program, so the table is not read out of bounds.
    if (unsigned(format) > 7u)
        qFatal("unknown the texture format: %d\n", int(format));
    internal = kRows[format].internal;
    pixelFormat = kRows[format].format;
    type = kRows[format].type;
    bytes = unsigned(TexPixelSize(format));
}

} // namespace OGL

// ---- display mode ----

void CheckDepthStencil(sDisplayMode& mode)
{
    // A value of -1 asks for a default. The colour depth must be known by now: a mode whose
    // colorBits is still -1 counts as less than 24 and gets a 16-bit depth buffer.
    if (mode.depthBits == -1)
        mode.depthBits = mode.colorBits < 24 ? 16 : 24;
    if (mode.stencilBits == -1)
        mode.stencilBits = 0;
    // Corrects an explicit request: 16-bit colour with a 24-bit depth buffer becomes 16-bit depth.
    // The defaults chosen above do not trigger this, since they already give 16 for shallow
    // colour.
    if (mode.depthBits >= 17 && mode.colorBits < 24) {
        qCritical("Change Z-Buffer from %d to %d depth\n", mode.depthBits, 16);
        mode.depthBits = 16;
    }
    // Stencil depths above 8 bits are lowered to 8, whatever the colour depth.
    if (mode.stencilBits >= 9) {
        qCritical("Change S-Buffer from %d to %d depth\n", mode.stencilBits, 8);
        mode.stencilBits = 8;
    }
}

namespace {

// The primary screen's index among the application's screens (0 without
// any), logging an index that names no screen.
int resolveScreen(int screen)
{
    // The argument is only checked, not used to choose. With two screens, 1 passes quietly and 5
    // is logged, yet both return the primary screen's index; -1 is the quiet way to ask for it.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screen != -1 && (screen < 0 || screen >= screens.size()))
        qCritical("Invalid screen index: %d, switch to parimary screen\n", screen);
    // indexOf gives -1 when there is no primary screen, which becomes 0 so that the result can
    // still serve as a registry key.
    const int primary = screens.indexOf(QGuiApplication::primaryScreen());
    return primary < 0 ? 0 : primary;
}

// The map is allocated once and never deleted, so the records in it stay usable while other static
// objects are being destroyed at exit.
std::map<int, GPUCapsPtr>& registry()
{
    static std::map<int, GPUCapsPtr>* map = new std::map<int, GPUCapsPtr>;
    return *map;
}

} // namespace

// Returns the shared record, creating it at the first request. Callers get the same object each
// time, so a test result stored in it by TestDrawCaps is seen by later callers.
GPUCapsPtr tGPUCaps::Get(int screen)
{
    const int index = resolveScreen(screen);
    // operator[] inserts an empty pointer for a new key, and the reference lets the assignment
    // below fill that very slot.
    GPUCapsPtr& slot = registry()[index];
    if (!slot)
        slot = new tGPUCaps(index);
    return slot;
}

// Describes the primary screen; the argument only goes through the index check. Without a screen,
// the sizes and colorBits stay -1 and the channel bits 0.
sDisplayMode tGPUCaps::VideoMode(int screen)
{
    sDisplayMode mode;
    mode.width = mode.height = mode.colorBits = -1;
    mode.redBits = mode.greenBits = mode.blueBits = mode.alphaBits = 0;
    resolveScreen(screen);
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect geometry = primary->geometry();
        mode.width = geometry.width();
        mode.height = geometry.height();
        mode.colorBits = primary->depth();
    }
    // Splits the depth into channels only for 32, 24 and 16 bits. Any other depth, such as 30,
    // keeps its colorBits but leaves the channel bits at 0, so 0 here means not known.
    switch (mode.colorBits) {
    case 32:
        mode.redBits = mode.greenBits = mode.blueBits = mode.alphaBits = 8;
        break;
    case 24:
        mode.redBits = mode.greenBits = mode.blueBits = 8;
        break;
    case 16:
        mode.redBits = 5;
        mode.greenBits = 6;
        mode.blueBits = 5;
        break;
    default:
        break;
    }
    return mode;
}

// ---- extensions ----

namespace OGL {

// The entry points below are null until a probe of their extension loads them. They are stored as
// a generic function pointer and must be cast to the real signature before a call.
GLProc glBlendColorEXT = nullptr;
GLProc glBlendEquationEXT = nullptr;
GLProc glSecondaryColorPointerEXT = nullptr, glSecondaryColor3fEXT = nullptr, glSecondaryColor3fvEXT = nullptr;
GLProc glActiveTextureARB = nullptr, glClientActiveTextureARB = nullptr, glMultiTexCoord1fARB = nullptr,
       glMultiTexCoord1fvARB = nullptr, glMultiTexCoord2fARB = nullptr, glMultiTexCoord2fvARB = nullptr,
       glMultiTexCoord3fARB = nullptr, glMultiTexCoord3fvARB = nullptr, glMultiTexCoord4fARB = nullptr,
       glMultiTexCoord4fvARB = nullptr;
GLProc glCompressedTexImage3DARB = nullptr, glCompressedTexImage2DARB = nullptr, glCompressedTexImage1DARB = nullptr,
       glCompressedTexSubImage3DARB = nullptr, glCompressedTexSubImage2DARB = nullptr,
       glCompressedTexSubImage1DARB = nullptr, glGetCompressedTexImageARB = nullptr;
GLProc glCombinerParameterfvNV = nullptr, glCombinerParameterivNV = nullptr, glCombinerParameterfNV = nullptr,
       glCombinerParameteriNV = nullptr, glCombinerInputNV = nullptr, glCombinerOutputNV = nullptr,
       glFinalCombinerInputNV = nullptr, glGetCombinerInputParameterfvNV = nullptr,
       glGetCombinerInputParameterivNV = nullptr, glGetCombinerOutputParameterfvNV = nullptr,
       glGetCombinerOutputParameterivNV = nullptr, glGetFinalCombinerInputParameterfvNV = nullptr,
       glGetFinalCombinerInputParameterivNV = nullptr;

// Looks for a whole word in a space-separated list. A plain substring search would be wrong: it
// would find GL_EXT_texture in a list that only has GL_EXT_texture_env_add. A null list, or an
// empty name, counts as not found.
bool HasExtention(const char* name, const char* extensions, bool silent)
{
    const size_t length = std::strlen(name);
    const char* p = extensions;
    while (p && *p) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        // Comparing the lengths first is what rules out prefixes; strncmp alone would accept a
        // longer extension that begins with the name.
        if (size_t(end - p) == length && length > 0 && std::strncmp(p, name, length) == 0)
            return true;
        p = end;
    }
    // The message goes through "%s" so that a percent sign in the text is not taken for a format
    // directive.
    if (!silent)
        qCritical("%s", qPrintable(QStringLiteral("OGL extention '%1' not found\n").arg(QLatin1String(name))));
    return false;
}

// The driver resolves names through the current context, so without one the result is null, just
// as for a name the driver does not know.
void* oglGetProcAddress(const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !name)
        return nullptr;
    return reinterpret_cast<void*>(context->getProcAddress(name));
}

namespace {

// Pairs a driver function's name with the address of the global pointer that receives it, so that
// probe can fill pointers of any extension in one loop.
struct EntryPoint {
    const char* name;
    GLProc* slot;
};

struct ExtensionRow {
    eExtensions bit;
    const char* name;
    // The list does not own its elements. Their array lives as long as the static row that was
    // brace-initialised with it, so a copy of a short-lived row would be left pointing at
    // destroyed entries.
    std::initializer_list<EntryPoint> entries;
};

const ExtensionRow& rowOf(eExtensions bit)
{
    // Rows with an empty list need no functions and are accepted on the name alone. To support
    // another extension, add its bit, name and entry points here; a bit without a row is treated
    // as not supported.
    static const ExtensionRow kRows[] = {
        {NV_blend_square, "GL_NV_blend_square", {}},
        {EXT_blend_color, "GL_EXT_blend_color", {{"glBlendColorEXT", &glBlendColorEXT}}},
        {EXT_blend_minmax, "GL_EXT_blend_minmax", {{"glBlendEquationEXT", &glBlendEquationEXT}}},
        {EXT_blend_subtract, "GL_EXT_blend_subtract", {}},
        {EXT_secondary_color,
         "GL_EXT_secondary_color",
         {{"glSecondaryColorPointerEXT", &glSecondaryColorPointerEXT},
          {"glSecondaryColor3fEXT", &glSecondaryColor3fEXT},
          {"glSecondaryColor3fvEXT", &glSecondaryColor3fvEXT}}},
        {EXT_bgra, "GL_EXT_bgra", {}},
        {EXT_abgr, "GL_EXT_abgr", {}},
        {ARB_multitexture,
         "GL_ARB_multitexture",
         {{"glActiveTextureARB", &glActiveTextureARB},
          {"glClientActiveTextureARB", &glClientActiveTextureARB},
          {"glMultiTexCoord1fARB", &glMultiTexCoord1fARB},
          {"glMultiTexCoord1fvARB", &glMultiTexCoord1fvARB},
          {"glMultiTexCoord2fARB", &glMultiTexCoord2fARB},
          {"glMultiTexCoord2fvARB", &glMultiTexCoord2fvARB},
          {"glMultiTexCoord3fARB", &glMultiTexCoord3fARB},
          {"glMultiTexCoord3fvARB", &glMultiTexCoord3fvARB},
          {"glMultiTexCoord4fARB", &glMultiTexCoord4fARB},
          {"glMultiTexCoord4fvARB", &glMultiTexCoord4fvARB}}},
        {ARB_texture_compression,
         "GL_ARB_texture_compression",
         {{"glCompressedTexImage3DARB", &glCompressedTexImage3DARB},
          {"glCompressedTexImage2DARB", &glCompressedTexImage2DARB},
          {"glCompressedTexImage1DARB", &glCompressedTexImage1DARB},
          {"glCompressedTexSubImage3DARB", &glCompressedTexSubImage3DARB},
          {"glCompressedTexSubImage2DARB", &glCompressedTexSubImage2DARB},
          {"glCompressedTexSubImage1DARB", &glCompressedTexSubImage1DARB},
          {"glGetCompressedTexImageARB", &glGetCompressedTexImageARB}}},
        {ARB_texture_border_clamp, "GL_ARB_texture_border_clamp", {}},
        {SGIS_generate_mipmap, "GL_SGIS_generate_mipmap", {}},
        {EXT_texture_filter_anisotropic, "GL_EXT_texture_filter_anisotropic", {}},
        {EXT_texture_env_add, "GL_EXT_texture_env_add", {}},
        {EXT_texture_env_dot3, "GL_EXT_texture_env_dot3", {}},
        {ARB_texture_env_dot3, "GL_ARB_texture_env_dot3", {}},
        {ARB_texture_env_combine, "GL_ARB_texture_env_combine", {}},
        {EXT_texture_env_combine, "GL_EXT_texture_env_combine", {}},
        {ATI_texture_env_combine3, "GL_ATI_texture_env_combine3", {}},
        {NV_texture_env_combine4, "GL_NV_texture_env_combine4", {}},
        {NV_register_combiners,
         "GL_NV_register_combiners",
         {{"glCombinerParameterfvNV", &glCombinerParameterfvNV},
          {"glCombinerParameterivNV", &glCombinerParameterivNV},
          {"glCombinerParameterfNV", &glCombinerParameterfNV},
          {"glCombinerParameteriNV", &glCombinerParameteriNV},
          {"glCombinerInputNV", &glCombinerInputNV},
          {"glCombinerOutputNV", &glCombinerOutputNV},
          {"glFinalCombinerInputNV", &glFinalCombinerInputNV},
          {"glGetCombinerInputParameterfvNV", &glGetCombinerInputParameterfvNV},
          {"glGetCombinerInputParameterivNV", &glGetCombinerInputParameterivNV},
          {"glGetCombinerOutputParameterfvNV", &glGetCombinerOutputParameterfvNV},
          {"glGetCombinerOutputParameterivNV", &glGetCombinerOutputParameterivNV},
          {"glGetFinalCombinerInputParameterfvNV", &glGetFinalCombinerInputParameterfvNV},
          {"glGetFinalCombinerInputParameterivNV", &glGetFinalCombinerInputParameterivNV}}},
    };
    // Stands for "no such row": its bit is 0, which probe checks for before it uses the name.
    static const ExtensionRow kNone = {eExtensions(0), "", {}};
    for (const ExtensionRow& row : kRows)
        if (row.bit == bit)
            return row;
    return kNone;
}

// True only when the driver lists the extension and each of its entry points resolves. A current
// context is needed, and silent suppresses the messages, not the checks.
bool probe(eExtensions bit, const char* extensions, bool silent)
{
    const ExtensionRow& row = rowOf(bit);
    if (row.bit == 0)
        return false;
    if (!HasExtention(row.name, extensions, silent))
        return false;
    // A listed extension may still lack a function. The loop stops at the first one missing,
    // leaving earlier slots filled, so the return value, not a single pointer, says whether the
    // extension is complete.
    for (const EntryPoint& entry : row.entries) {
        *entry.slot = reinterpret_cast<GLProc>(oglGetProcAddress(entry.name));
        if (!*entry.slot) {
            if (!silent)
                qCritical("%s", qPrintable(QStringLiteral("OGL extention '%1' not found\n")
                                               .arg(QLatin1String(entry.name))));
            return false;
        }
    }
    return true;
}

} // namespace

// Gives code outside this anonymous namespace access to probe.
bool ProbeExtension(eExtensions bit, const char* extensions, bool silent)
{
    return probe(bit, extensions, silent);
}

// In these wrappers e is the driver's extension list and s suppresses the messages. Each one also
// loads the entry points its row names.
bool init_GL_NV_blend_square(const char* e, bool s) { return probe(NV_blend_square, e, s); }
bool init_GL_EXT_blend_color(const char* e, bool s) { return probe(EXT_blend_color, e, s); }
bool init_GL_EXT_blend_minmax(const char* e, bool s) { return probe(EXT_blend_minmax, e, s); }
bool init_GL_EXT_blend_subtract(const char* e, bool s) { return probe(EXT_blend_subtract, e, s); }
bool init_GL_EXT_secondary_color(const char* e, bool s) { return probe(EXT_secondary_color, e, s); }
bool init_GL_EXT_bgra(const char* e, bool s) { return probe(EXT_bgra, e, s); }
bool init_GL_EXT_abgr(const char* e, bool s) { return probe(EXT_abgr, e, s); }
bool init_GL_ARB_multitexture(const char* e, bool s) { return probe(ARB_multitexture, e, s); }
bool init_GL_ARB_texture_compression(const char* e, bool s) { return probe(ARB_texture_compression, e, s); }
bool init_GL_ARB_texture_border_clamp(const char* e, bool s) { return probe(ARB_texture_border_clamp, e, s); }
bool init_GL_SGIS_generate_mipmap(const char* e, bool s) { return probe(SGIS_generate_mipmap, e, s); }
bool init_GL_EXT_texture_filter_anisotropic(const char* e, bool s)
{
    return probe(EXT_texture_filter_anisotropic, e, s);
}
bool init_GL_EXT_texture_env_add(const char* e, bool s) { return probe(EXT_texture_env_add, e, s); }
bool init_GL_EXT_texture_env_dot3(const char* e, bool s) { return probe(EXT_texture_env_dot3, e, s); }
bool init_GL_ARB_texture_env_dot3(const char* e, bool s) { return probe(ARB_texture_env_dot3, e, s); }
bool init_GL_ARB_texture_env_combine(const char* e, bool s) { return probe(ARB_texture_env_combine, e, s); }
bool init_GL_EXT_texture_env_combine(const char* e, bool s) { return probe(EXT_texture_env_combine, e, s); }
bool init_GL_ATI_texture_env_combine3(const char* e, bool s) { return probe(ATI_texture_env_combine3, e, s); }
bool init_GL_NV_texture_env_combine4(const char* e, bool s) { return probe(NV_texture_env_combine4, e, s); }
bool init_GL_NV_register_combiners(const char* e, bool s) { return probe(NV_register_combiners, e, s); }

// Selects the texture unit for the calls that follow; unit 1 passes 0x84C1. Until the multitexture
// entry point has been loaded this does nothing, and drawing stays on unit 0.
void ActiveTexture(unsigned unit)
{
    if (glActiveTextureARB)
        reinterpret_cast<void (*)(GLenum)>(glActiveTextureARB)(GL_TEXTURE0 + unit);
}

// Starts from the current default, so settings not named here are kept. The compatibility profile
// is required: a core profile has no fixed-function pipeline and refuses
// glGetString(GL_EXTENSIONS), which Init reads. Only contexts and widgets created afterwards are
// affected.
void SetDefaultSurfaceFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}

// Builds an error report, logs it and returns it. The record keeps the text only when its state is
// positive; during Init the state is -1, so the short form is used and errorText is left alone.
QString SetAndPrintError(tGPUCaps* caps, const QString& message, bool skipGLError)
{
    QString code;
    if (!skipGLError && QOpenGLContext::currentContext()) {
        // Reading the error also clears it, and one call fetches only one. Error 0x502 is shown as
        // [ 0x502 ]; with no error the code stays empty.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            code = QStringLiteral("[ 0x%1 ]").arg(error, 0, 16);
    }
    QString report;
    if (caps && caps->state > 0) {
        // One arg call with all the strings replaces the markers in a single pass, so a %1 inside
        // the message or a driver string is not substituted again.
        report = QStringLiteral("ERROR: %1%2\nVideocard: %3 ( %4 : %5 )\n")
                     .arg(message, code, caps->vendor, caps->renderer, caps->version);
        caps->errorText = report;
    } else {
        report = QStringLiteral("ERROR: %1%2\n").arg(message, code);
    }
    qCritical("%s", qPrintable(report));
    return report;
}

// ---- temporary context ----

struct cTempContext::Impl {
    // The surface is declared before the context so that it is destroyed after it; the context
    // must not outlive the surface it draws to.
    QOffscreenSurface surface;
    QOpenGLContext context;
};

// Makes a context current on an offscreen surface, for querying GL before any widget exists. Each
// failure is logged and leaves the constructor early. An index out of range leaves the surface on
// Qt's default screen.
cTempContext::cTempContext(int screen) : impl_(new Impl), screen_(screen)
{
    QList<QScreen*> screens = QGuiApplication::screens();
    if (screen >= 0 && screen < screens.size())
        impl_->surface.setScreen(screens[screen]);
    impl_->surface.setFormat(QSurfaceFormat::defaultFormat());
    impl_->surface.create();
    if (!impl_->surface.isValid()) {
        SetAndPrintError(tGPUCaps::Get(screen).get(), QStringLiteral("Can't OGL::TempContext->aglChoosePixelFormat"),
                         true);
        return;
    }
    impl_->context.setFormat(QSurfaceFormat::defaultFormat());
    if (!impl_->context.create() || !impl_->context.makeCurrent(&impl_->surface)) {
        SetAndPrintError(tGPUCaps::Get(screen).get(), QStringLiteral("Can't OGL::TempContext->aglCreateContext"),
                         true);
        return;
    }
    // Set only after makeCurrent has succeeded; the destructor relies on it to know whether there
    // is a context to release.
    current_ = true;
}

// Releases the context before deleting it. Afterwards no context is current on this thread, so a
// caller that had its own must make it current again.
cTempContext::~cTempContext()
{
    if (current_)
        impl_->context.doneCurrent();
    delete impl_;
}

} // namespace OGL

// ---- capability initialisation ----

bool tGPUCaps::Init(OGL::Extensions wanted)
{
    using namespace OGL;
    // Failure is recorded first, so each early return below leaves the state at -1; only the end
    // of the function sets it to 1. Old results are cleared so that a repeated call does not mix
    // them with new ones.
    state = -1;
    version.clear();
    vendor.clear();
    renderer.clear();
    errorText.clear();
    for (bool& supported : formatSupported)
        supported = false;

    // Stays alive to the end of the function, because the queries, the probes and the extension
    // string all depend on its context.
    cTempContext temp(screen);
    if (!temp.IsValid())
        return false;

    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) {
        qCritical("Problems getting GL extension string using glGetString\n");
        return false;
    }
    version = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    vendor = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    renderer = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // Starts with everything wanted and removes what fails. A bit that has no probe in this
    // function therefore stays set, as APPLE_texture_storage_hint does.
    Extensions found = wanted;
    // Bits that were not wanted are skipped without a message; they are already absent from the
    // result.
    auto step = [&](eExtensions bit) {
        if ((wanted & bit) && !ProbeExtension(bit, list, false))
            found &= ~Extensions(bit);
    };
    for (eExtensions bit : {NV_blend_square, EXT_blend_color, EXT_blend_minmax, EXT_blend_subtract,
                            EXT_secondary_color, EXT_bgra, EXT_abgr})
        step(bit);
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    maxTextureSize = value;
    textureUnits = 1;
    if (wanted & ARB_multitexture) {
        if (ProbeExtension(ARB_multitexture, list, false)) {
            // Reset because value still holds the texture size: if the query fails and writes
            // nothing, the unit count is 1 and not, say, 16384. The query is made only with the
            // extension present, as its token is invalid without it.
            value = 1;
            glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &value);
            textureUnits = value;
        } else {
            found &= ~Extensions(ARB_multitexture);
        }
    }
    step(ARB_texture_compression);
    step(ARB_texture_border_clamp);
    step(SGIS_generate_mipmap);
    maxAnisotropy = 1;
    if (wanted & EXT_texture_filter_anisotropic) {
        // As above, the limit is read only when the extension exists; otherwise maxAnisotropy
        // stays 1, meaning none.
        if (ProbeExtension(EXT_texture_filter_anisotropic, list, false)) {
            GLfloat anisotropy = 1.f;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
            maxAnisotropy = int(anisotropy);
        } else {
            found &= ~Extensions(EXT_texture_filter_anisotropic);
        }
    }

    // Either combine extension will do: silent probes when both are wanted,
    // one message when neither is there.
    const bool wantExt = wanted & EXT_texture_env_combine;
    const bool wantArb = wanted & ARB_texture_env_combine;
    if (wantExt || wantArb) {
        const bool both = wantExt && wantArb;
        bool any = false;
        // Each missing extension still loses its own bit. On a driver with only the ARB version,
        // the EXT bit is cleared, the ARB bit stays and nothing is logged.
        if (wantExt) {
            if (ProbeExtension(EXT_texture_env_combine, list, both))
                any = true;
            else
                found &= ~Extensions(EXT_texture_env_combine);
        }
        if (wantArb) {
            if (ProbeExtension(ARB_texture_env_combine, list, both))
                any = true;
            else
                found &= ~Extensions(ARB_texture_env_combine);
        }
        if (both && !any)
            qCritical("OGL extention XXX_texture_env_combine not found\n");
    }
    for (eExtensions bit : {EXT_texture_env_add, EXT_texture_env_dot3, ARB_texture_env_dot3, ATI_texture_env_combine3,
                            NV_texture_env_combine4, NV_register_combiners})
        step(bit);

    GLfloat range[2] = {0.f, 0.f};
    glGetFloatv(GL_LINE_WIDTH_RANGE, range);
    lineWidthMin = range[0];
    lineWidthMax = range[1];
    GLfloat granularity = 0.f;
    glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &granularity);
    lineWidthGranularity = granularity;
    pixelOffset = 0.375f;
    secondOffset = 0.f;

    // Which formats the driver takes: a 16 x 16 proxy texture of each.
    for (int code = 0; code < 8; ++code) {
        // Not probed because it uses the same GL formats as TEX_A8R8G8B8. Its own entry stays
        // false, so ask about the latter instead.
        if (code == TEX_X8R8G8B8)
            continue;
        unsigned internal, pixelFormat, type, bytes;
        glGetColorFormat(eTexFormat(code), internal, pixelFormat, type, bytes);
        // A proxy target makes the driver check the request without allocating a texture. A
        // refused one reports a width of 0, which is what the query below reads.
        glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GLint(internal), 16, 16, 0, pixelFormat, type, nullptr);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        formatSupported[code] = width != 0;
    }
    // Refused formats may leave errors behind, and glGetError returns them one at a time, so it is
    // called until none is left.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (renderer.compare(QLatin1String("Generic"), Qt::CaseInsensitive) == 0)
        formatSupported[TEX_A8] = formatSupported[TEX_L8] = formatSupported[TEX_A8L8] = false;

    state = 1;
    extensions = found;
    return true;
}

// ---- the viewport's capability test ----

QString SupportAddress()
{
    // The macro comes from the build settings and must expand to a string literal, as
    // QStringLiteral accepts nothing else.
    return QStringLiteral(CORVANTA_SUPPORT_ADDRESS);
}

OGL::Extensions DrawCapsWanted()
{
    using namespace OGL;
    // The set to look for, not the set required: DrawCapsReport insists only on multitexture and
    // one of the two combine extensions. A missing optional one still matters there, since it
    // decides whether a failed report asks for the log.
    return Extensions(NV_blend_square) | ARB_multitexture | ARB_texture_border_clamp | SGIS_generate_mipmap |
           ARB_texture_env_combine | EXT_texture_env_combine | APPLE_texture_storage_hint;
}

// The pieces of the capability report, marked so that lupdate finds them;
// the report keeps each piece untranslated for the log and translated for
// the widget.
namespace {
// The context string must be the same as the one passed to translate in DrawCapsReport, or the
// translations are not found.
const char* const kCapsHeader =
    QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", "Videocard <%1> not supported required caps:\n");
const char* const kCapsTextureSize = QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", " Too small texture size: %1x%1\n");
const char* const kCapsUnits = QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", " Not enough blend stages: %1\n");
const char* const kCapsFormat = QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", " Not supported texture format: %1\n");
const char* const kCapsMultitexture = QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", " ARB_multitexture\n");
const char* const kCapsCombine = QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", " XXX_texture_env_combine\n");
const char* const kCapsNoInit =
    QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", "Can't initialize hardware accelerator:\n");
const char* const kCapsNoDriver =
    QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", "No graphic 3d accelerator has been found.\n");
const char* const kCapsSendLog =
    QT_TRANSLATE_NOOP("Nuvel::GPU::FastViewport", "Please send the log file \"%1\" to %2.\n");
} // namespace

// Returns true when the viewport can draw, leaving both outputs untouched. Otherwise it writes the
// reasons, translated for the widget and plain for the log; either pointer may be null.
bool DrawCapsReport(const tGPUCaps& caps, bool initialised, OGL::Extensions wanted, QString* translated,
                    QString* plain)
{
    using namespace OGL;
    const QString driver = caps.version.isEmpty()
                               ? QString()
                               : QStringLiteral(" %1 ( %2 : %3 ) ").arg(caps.vendor, caps.renderer, caps.version);

    // The report as pieces, each kept untranslated and translated.
    QString untranslatedText, translatedText;
    // Adds a piece with its argument to both texts. A repeated marker is replaced everywhere, so a
    // limit of 64 fills %1x%1 as 64x64.
    auto add = [&](const char* text, const QString& argument) {
        untranslatedText += QString::fromLatin1(text).arg(argument);
        translatedText += QCoreApplication::translate("Nuvel::GPU::FastViewport", text).arg(argument);
    };
    // Separate from add because calling arg on a text without a marker makes Qt log a warning.
    auto addLine = [&](const char* text) {
        untranslatedText += QString::fromLatin1(text);
        translatedText += QCoreApplication::translate("Nuvel::GPU::FastViewport", text);
    };
    bool failed = false;
    if (initialised) {
        // The header is added before any check; if none fails, the text is simply dropped.
        add(kCapsHeader, driver);
        if (caps.maxTextureSize < 128) {
            add(kCapsTextureSize, QString::number(caps.maxTextureSize));
            failed = true;
        }
        // Without multitexture, Init leaves the count at 1, so such a driver gets both this line
        // and the multitexture line below.
        if (caps.textureUnits < 2) {
            add(kCapsUnits, QString::number(caps.textureUnits));
            failed = true;
        }
        if (!caps.formatSupported[TEX_A8R8G8B8]) {
            add(kCapsFormat, QStringLiteral("32BGRA"));
            failed = true;
        }
        if (!(caps.extensions & ARB_multitexture)) {
            addLine(kCapsMultitexture);
            failed = true;
        }
        if (!(caps.extensions & (ARB_texture_env_combine | EXT_texture_env_combine))) {
            addLine(kCapsCombine);
            failed = true;
        }
        if (!failed)
            return true;
    } else if (!driver.isEmpty()) {
        addLine(kCapsNoInit);
        untranslatedText += driver;
        translatedText += driver;
    } else {
        addLine(kCapsNoDriver);
    }
    // Only the limits failed and every requested extension was found: no
    // request to send the log.
    const bool allFound = initialised && (caps.extensions & wanted) == wanted;
    // Only the translated text gets this request; the plain one goes into the log itself. For
    // example, a driver limited to 64-pixel textures is not asked for a log if it has every wanted
    // extension, but is asked if border clamping is missing too.
    if (!allFound)
        translatedText += QCoreApplication::translate("Nuvel::GPU::FastViewport", kCapsSendLog)
                              .arg(QStringLiteral("NUVEL.log"), SupportAddress());
    if (translated)
        *translated = translatedText;
    if (plain)
        *plain = untranslatedText;
    return false;
}

// Tests a record once: state 0 means not tested yet, a positive state passed and a negative one
// failed. Later calls answer from the state without opening a context.
bool TestDrawCaps(tGPUCaps& caps)
{
    if (caps.state != 0)
        return caps.state > 0;
    const OGL::Extensions wanted = DrawCapsWanted();
    const bool initialised = caps.Init(wanted);
    QString translated, plain;
    if (DrawCapsReport(caps, initialised, wanted, &translated, &plain))
        return true;
    // Init leaves the state at 1 when the driver answers but lacks something required, so -1 is
    // passed along with the text to mark the failure.
    caps.SetInitsErrorText(translated, -1);
    qCritical("%s", qPrintable(plain));
    return false;
}

} // namespace GPU
} // namespace Nuvel
