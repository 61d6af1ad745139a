// The OpenGL layer's rules that need no driver: depth and stencil
// correction, whole-token extension search, the current-context stack, the
// scene bracket and the capability failure report of a forged record.

#include "gpu/GLCaps.h"
#include "gpu/GLContext.h"
#include "gpu/TextureFormat.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>

// The imaging library's catalogues (resources/translations/nuvellib_*.ts).
static void initLibraryCatalogues() { Q_INIT_RESOURCE(NuvelLib); }

using namespace Nuvel::GPU;
using namespace Nuvel::GPU::OGL;

namespace {

// Collects the critical messages logged while it lives.
class CriticalLog {
public:
    // The constructor takes over Qt's process-wide message handler, so one log at a time may live.
    // The destructor clears the shared pointer instead of bringing back an earlier log. The tests
    // keep to this with one log per loop pass or block.
    CriticalLog()
    {
        // The pointer is set before the handler goes in, so the first message that arrives already
        // has a log to land in.
        current() = this;
        previous_ = qInstallMessageHandler(&CriticalLog::handler);
    }
    ~CriticalLog()
    {
        // The reverse order of the constructor: the old handler is back before the pointer is
        // cleared, so later messages go where they went before.
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    // Texts in the order they were logged, with their closing newline, which is why the expected
    // strings end in \n.
    QStringList lines;

private:
    // A Qt message handler is a plain function without a user pointer, so it finds its log through
    // this static. The reference to the pointer lets the constructor and destructor assign it.
    static CriticalLog*& current()
    {
        static CriticalLog* log = nullptr;
        return log;
    }
    // Messages of other types are dropped while the log lives; nothing is passed on to the
    // previous handler.
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtCriticalMsg && current())
            current()->lines << text;
    }
    QtMessageHandler previous_;
};

// One request and the outcome wanted from CheckDepthStencil. A request of -1 leaves the choice to
// the function: depth becomes 16 on a 16-bit screen and 24 on 24 or 32 bits, and stencil becomes
// 0.
struct DepthStencilCase {
    int colorBits, depth, stencil;
    int wantDepth, wantStencil;
    const char* message; // the one critical line expected, or null
};

TEST(GLDisplayMode, CheckDepthStencilCorrectsAndSaysSo)
{
    // The rows sit on both sides of the limits. With 16 colour bits a depth of 17 is cut to 16
    // while 16 stays; a stencil of 9 is cut to 8 while 8 stays. Filling in an automatic value is
    // no correction, so those rows expect no message.
    const DepthStencilCase cases[] = {
        {16, -1, -1, 16, 0, nullptr},  // automatic on a 16-bit screen
        {32, -1, -1, 24, 0, nullptr},  // automatic on a true-colour screen
        {24, -1, 8, 24, 8, nullptr},
        {16, 24, 0, 16, 0, "Change Z-Buffer from 24 to 16 depth\n"},
        {16, 17, 0, 16, 0, "Change Z-Buffer from 17 to 16 depth\n"},
        {16, 16, 0, 16, 0, nullptr},   // at the limit: unchanged
        {32, 32, 0, 32, 0, nullptr},   // deep depth is fine with 24+ colour bits
        {32, 24, 16, 24, 8, "Change S-Buffer from 16 to 8 depth\n"},
        {32, 24, 9, 24, 8, "Change S-Buffer from 9 to 8 depth\n"},
        {32, 24, 8, 24, 8, nullptr},
    };
    for (const DepthStencilCase& c : cases) {
        sDisplayMode mode;
        mode.colorBits = c.colorBits;
        mode.depthBits = c.depth;
        mode.stencilBits = c.stencil;
        // A new log in each pass, made before the call, so a line from one row cannot count for
        // the next.
        CriticalLog log;
        CheckDepthStencil(mode);
        SCOPED_TRACE(::testing::Message() << c.colorBits << " bits, depth " << c.depth << ", stencil " << c.stencil);
        EXPECT_EQ(mode.depthBits, c.wantDepth);
        EXPECT_EQ(mode.stencilBits, c.wantStencil);
        // The whole list is compared, so a second or repeated line fails the row as well as a
        // missing one.
        if (c.message)
            EXPECT_EQ(log.lines, QStringList(QString::fromLatin1(c.message)));
        else
            EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(QLatin1Char('|')).toStdString();
    }
    // Both corrections at once, in order: Z first, then S.
    sDisplayMode both;
    // Depth 24 is too deep for 16 colour bits and stencil 16 is above 8, so this one mode needs
    // both changes.
    both.colorBits = 16;
    both.depthBits = 24;
    both.stencilBits = 16;
    CriticalLog log;
    CheckDepthStencil(both);
    EXPECT_EQ(log.lines, QStringList({QStringLiteral("Change Z-Buffer from 24 to 16 depth\n"),
                                      QStringLiteral("Change S-Buffer from 16 to 8 depth\n")}));
}

TEST(GLExtensions, HasExtentionMatchesWholeTokensOnly)
{
    // The double blank after GL_EXT_bgra is deliberate: an empty stretch between blanks must
    // neither end the search nor match the empty name.
    const char* list = "GL_ARB_multitexture GL_EXT_bgra  GL_EXT_blend_color GL_SGIS_generate_mipmap";
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"GL_EXT_bgra", true},
        {"GL_EXT_bgr", false},               // a prefix of a token
        {"EXT_bgra", false},                 // a suffix
        {"GL_ARB_multitexture", true},       // first token
        {"GL_SGIS_generate_mipmap", true},   // last token, closed by the end
        {"GL_EXT_blend_color", true},        // after a double blank
        {"GL_EXT_bgra GL_EXT_blend", false}, // never across tokens
        {"", false},
    };
    for (const Case& c : cases) {
        CriticalLog log;
        EXPECT_EQ(HasExtention(c.name, list, true), c.found) << c.name;
        EXPECT_TRUE(log.lines.isEmpty()) << "silent search logged for " << c.name;
    }
    // This log can follow the loop because the ones made inside it are already gone. Of the two
    // loud searches below, the one that finds its token must stay silent, which leaves a single
    // line.
    CriticalLog log;
    EXPECT_FALSE(HasExtention("GL_EXT_bgr", list, false));
    EXPECT_TRUE(HasExtention("GL_EXT_bgra", list, false));
    EXPECT_EQ(log.lines, QStringList(QStringLiteral("OGL extention 'GL_EXT_bgr' not found\n")));
    EXPECT_FALSE(HasExtention("GL_EXT_bgra", "", true));
    // A null list counts as an empty one: nothing is found and nothing is read through the
    // pointer.
    EXPECT_FALSE(HasExtention("GL_EXT_bgra", nullptr, true));
}

TEST(GLExtensions, ProbesOfListedExtensionsWithoutEntryPointsNeedNoContext)
{
    // Rows without entry points are decided by the list alone; a row with
    // entry points fails without a current context to look them up.
    const char* list = "GL_NV_blend_square GL_EXT_bgra GL_ARB_multitexture";
    EXPECT_TRUE(init_GL_NV_blend_square(list, true));
    EXPECT_TRUE(init_GL_EXT_bgra(list, true));
    EXPECT_FALSE(init_GL_EXT_abgr(list, true));
    CriticalLog log;
    // The name is in the list, so the failure comes from the entry point lookup. The message
    // therefore names the function glActiveTextureARB, not the extension, and the probe reports
    // one missing function.
    EXPECT_FALSE(init_GL_ARB_multitexture(list, false));
    EXPECT_EQ(log.lines, QStringList(QStringLiteral("OGL extention 'glActiveTextureARB' not found\n")));
}

// ---- the current-context stack (contexts without a native context) ----

class GLContextStack : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Each pop takes one level, so a context pushed twice needs two passes. Contexts local to
        // a test body are destroyed before this runs, and their destructors take them off the
        // stack.
        while (GetActiveContext())
            PopContext();
    }
    sDisplayMode mode_;
};

TEST_F(GLContextStack, PushingTheTopAgainDeepensItsLevel)
{
    cContext a(mode_, nullptr);
    a.MakeCurrent();
    a.MakeCurrent();
    EXPECT_EQ(GetActiveContext(), &a);
    // Depth counts the pushes of the top context, while ContextStackSize counts the entries, so
    // pushing A twice gives one entry of depth 2.
    EXPECT_EQ(ActiveContextDepth(), 2);
    PopContext();
    EXPECT_EQ(GetActiveContext(), &a); // pushed twice, popped once: still current
    EXPECT_EQ(ActiveContextDepth(), 1);
    a.DoneCurrent();
    EXPECT_EQ(GetActiveContext(), nullptr);
    EXPECT_EQ(ContextStackSize(), 0);
}

TEST_F(GLContextStack, PushingAnotherReplacesOneLevelOfTheTop)
{
    cContext a(mode_, nullptr), b(mode_, nullptr);
    a.MakeCurrent();
    a.MakeCurrent();
    b.MakeCurrent(); // one level of A goes, B on top
    EXPECT_EQ(GetActiveContext(), &b);
    EXPECT_EQ(ContextStackSize(), 2);
    EXPECT_EQ(ActiveContextDepth(), 1);
    // B had one level, so its entry goes and A shows again with the one level that B's push left
    // it: 2 - 1 = 1.
    b.DoneCurrent();
    EXPECT_EQ(GetActiveContext(), &a);
    EXPECT_EQ(ActiveContextDepth(), 1);

    // With A at one level, pushing B removes A altogether.
    b.MakeCurrent();
    EXPECT_EQ(ContextStackSize(), 1);
    EXPECT_EQ(GetActiveContext(), &b);
}

TEST_F(GLContextStack, LeavingAContextThatIsNotTheTopDoesNothing)
{
    cContext a(mode_, nullptr), b(mode_, nullptr);
    a.MakeCurrent();
    a.MakeCurrent();
    b.MakeCurrent();
    // A is still on the stack here, below B, but leaving acts on the top alone, so both entries
    // stay.
    a.DoneCurrent();
    EXPECT_EQ(GetActiveContext(), &b);
    EXPECT_EQ(ContextStackSize(), 2);
    PushContext(nullptr); // a null push leaves one level of the top and pushes nothing
    EXPECT_EQ(GetActiveContext(), &a);
    EXPECT_EQ(ContextStackSize(), 1);
}

TEST_F(GLContextStack, DestroyedContextLeavesTheStack)
{
    cContext a(mode_, nullptr);
    a.MakeCurrent();
    {
        cContext b(mode_, nullptr);
        b.MakeCurrent();
        // B's first push used up A's single level and removed A; the second raised B to depth 2.
        // The destructor must drop both levels at once, and the stack ends empty instead of
        // returning to A.
        b.MakeCurrent();
    }
    EXPECT_EQ(GetActiveContext(), nullptr);
    EXPECT_EQ(ContextStackSize(), 0);
}

TEST(GLContextScene, EndSceneSwapsOnlyAfterBeginScene)
{
    sDisplayMode mode;
    cContext context(mode, nullptr);
    context.EndScene();
    EXPECT_EQ(context.SwapCount(), 0);
    EXPECT_FALSE(context.BeginScene()); // no native context
    EXPECT_FALSE(context.InScene());
    // A scene that failed to begin counts as none, so this call must not swap either.
    context.EndScene();
    EXPECT_EQ(context.SwapCount(), 0);
}

TEST(GLContextScene, BackBufferSizeChangeAsksForAnUpdate)
{
    sDisplayMode mode;
    cContext context(mode, nullptr);
    // Cleared first, so that the true checked at the end can come from the size change alone.
    context.needsUpdate = false;
    context.ChangeBackBufferSize(Nuvel::Detail::SizeT<int>(320, 200));
    EXPECT_EQ(context.DisplayMode().width, 320);
    EXPECT_EQ(context.DisplayMode().height, 200);
    EXPECT_TRUE(context.needsUpdate);
}

// ---- the capability failure report ----

tGPUCaps forgedCaps()
{
    // A record that passes the report as it stands; the tests below spoil single fields of their
    // own copy.
    tGPUCaps caps;
    caps.state = 1;
    caps.vendor = QStringLiteral("Forged");
    caps.renderer = QStringLiteral("Test Renderer");
    caps.version = QStringLiteral("1.1 Mesa");
    caps.maxTextureSize = 2048;
    caps.textureUnits = 4;
    for (bool& f : caps.formatSupported)
        f = true;
    // The record still passes with this format off, so the report must not require it. A8R8G8B8,
    // in contrast, is required and appears in the report as 32BGRA.
    caps.formatSupported[TEX_X8R8G8B8] = false;
    caps.extensions = DrawCapsWanted();
    return caps;
}

TEST(GLCapsReport, SufficientCapsPass)
{
    tGPUCaps caps = forgedCaps();
    QString translated, plain;
    EXPECT_TRUE(DrawCapsReport(caps, true, DrawCapsWanted(), &translated, &plain));
    // Either combine extension will do.
    caps.extensions &= ~Extensions(ARB_texture_env_combine);
    EXPECT_TRUE(DrawCapsReport(caps, true, DrawCapsWanted(), &translated, &plain));
}

TEST(GLCapsReport, EveryFailureHasItsLine)
{
    tGPUCaps caps = forgedCaps();
    caps.maxTextureSize = 64;
    caps.textureUnits = 1;
    caps.formatSupported[TEX_A8R8G8B8] = false;
    // With blend_square alone left, multitexture gets its line, and the two combine extensions
    // share one line under the XXX name because either would have done.
    caps.extensions = Extensions(NV_blend_square);
    QString translated, plain;
    ASSERT_FALSE(DrawCapsReport(caps, true, DrawCapsWanted(), &translated, &plain));
    const QString body = QStringLiteral("Videocard < Forged ( Test Renderer : 1.1 Mesa ) > not supported required caps:\n"
                                        " Too small texture size: 64x64\n"
                                        " Not enough blend stages: 1\n"
                                        " Not supported texture format: 32BGRA\n"
                                        " ARB_multitexture\n"
                                        " XXX_texture_env_combine\n");
    EXPECT_EQ(plain, body);
    // The plain text is the bare report; the request to send the log is added to the translated
    // text alone.
    EXPECT_EQ(translated, body + QStringLiteral("Please send the log file \"NUVEL.log\" to ") + SupportAddress() +
                              QStringLiteral(".\n"));
}

TEST(GLCapsReport, OnlyLimitsFailingAsksNotForTheLog)
{
    tGPUCaps caps = forgedCaps();
    // A size that is too small is a plain limit of the card, so the report ends after its line
    // without the request for the log.
    caps.maxTextureSize = 127;
    QString translated, plain;
    ASSERT_FALSE(DrawCapsReport(caps, true, DrawCapsWanted(), &translated, &plain));
    EXPECT_EQ(translated, QStringLiteral("Videocard < Forged ( Test Renderer : 1.1 Mesa ) > not supported required caps:\n"
                                         " Too small texture size: 127x127\n"));
}

TEST(GLCapsReport, FailedInitialisation)
{
    tGPUCaps caps = forgedCaps();
    QString translated, plain;
    // The record itself is sufficient; the false argument decides, and the report names the card
    // without listing any capability.
    ASSERT_FALSE(DrawCapsReport(caps, false, DrawCapsWanted(), &translated, &plain));
    EXPECT_EQ(plain, QStringLiteral("Can't initialize hardware accelerator:\n Forged ( Test Renderer : 1.1 Mesa ) "));
    EXPECT_TRUE(translated.startsWith(plain + QStringLiteral("Please send the log file")));

    // Vendor and renderer stay filled in, so the empty version alone switches to the other
    // message.
    caps.version.clear(); // no driver at all
    ASSERT_FALSE(DrawCapsReport(caps, false, DrawCapsWanted(), &translated, &plain));
    EXPECT_EQ(plain, QStringLiteral("No graphic 3d accelerator has been found.\n"));
}

// The widget shows the report in the interface language: every piece of it
// is in the library's catalogues (German here), while the log keeps the
// report as the program writes it.
TEST(GLCapsReport, TranslatedInTheInterfaceLanguage)
{
    if (!QCoreApplication::instance()) {
        // Qt reads the platform name while the application object is built, so it is set before
        // that; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so they are static and outlive this
        // test, as the application object does.
        static int argc = 1;
        static char name[] = "gpu_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    // Registers the resources that hold the .qm file, and so must come before load. The helper
    // stands outside the namespaces because Q_INIT_RESOURCE cannot be used inside one.
    initLibraryCatalogues();
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/nuvellib_de.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    tGPUCaps caps = forgedCaps();
    caps.maxTextureSize = 64;
    caps.textureUnits = 1;
    caps.formatSupported[TEX_A8R8G8B8] = false;
    caps.extensions = Extensions(NV_blend_square);
    QString translated, plain;
    // All three reports are built while German is installed and compared after it is removed, so
    // no check runs under the translator.
    const bool enough = DrawCapsReport(caps, true, DrawCapsWanted(), &translated, &plain);
    QString notStarted, noDriver;
    // The plain text is optional: null is passed where just the translated one is wanted.
    DrawCapsReport(caps, false, DrawCapsWanted(), &notStarted, nullptr);
    caps.version.clear();
    DrawCapsReport(caps, false, DrawCapsWanted(), &noDriver, nullptr);
    QCoreApplication::removeTranslator(&german);
    ASSERT_FALSE(enough);
    const QString send = QStringLiteral("Bitte senden Sie die Protokolldatei \"NUVEL.log\" an ") + SupportAddress() +
                         QStringLiteral(".\n");
    // Card names, the format name and the extension names are not translated and stand in the
    // German text unchanged.
    EXPECT_EQ(translated, QStringLiteral("Die Grafikkarte < Forged ( Test Renderer : 1.1 Mesa ) > bietet nicht, "
                                         "was die Ansicht braucht:\n"
                                         " Zu kleine Texturgröße: 64x64\n"
                                         " Zu wenige Textureinheiten: 1\n"
                                         " Texturformat nicht unterstützt: 32BGRA\n"
                                         " ARB_multitexture\n"
                                         " XXX_texture_env_combine\n") +
                              send);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Videocard < Forged")));
    EXPECT_EQ(notStarted, QStringLiteral("Der Grafikbeschleuniger lässt sich nicht starten:\n"
                                         " Forged ( Test Renderer : 1.1 Mesa ) ") +
                              send);
    EXPECT_EQ(noDriver, QStringLiteral("Es wurde kein 3D-Grafikbeschleuniger gefunden.\n") + send);
}

TEST(GLCapsReport, ErrorReportOfARecord)
{
    tGPUCaps caps = forgedCaps();
    caps.errorText = QStringLiteral("before");
    {
        CriticalLog log;
        caps.state = 0; // not initialised: the record keeps its text
        EXPECT_EQ(SetAndPrintError(&caps, QStringLiteral("Something failed"), false),
                  QStringLiteral("ERROR: Something failed\n"));
        EXPECT_EQ(caps.errorText, QStringLiteral("before"));
        EXPECT_EQ(log.lines, QStringList(QStringLiteral("ERROR: Something failed\n")));
    }
    caps.state = 1;
    // With the record initialised, the returned report gains the Videocard line, and errorText is
    // replaced by that same text, so "before" is gone. The state is left at 1.
    const QString report = SetAndPrintError(&caps, QStringLiteral("Something failed"), true);
    EXPECT_EQ(report, QStringLiteral("ERROR: Something failed\nVideocard: Forged ( Test Renderer : 1.1 Mesa )\n"));
    EXPECT_EQ(caps.errorText, report);
    EXPECT_EQ(caps.state, 1);
}

} // namespace
