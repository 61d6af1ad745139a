// The application object's own services: the three translation layers of
// each language, the icons, the clipboard object and the About window
// (in this process and through the host's About selector).
#include "app/AboutWindow.h"
#include "app/AppVars.h"
#include "app/NuvelApplication.h"
#include "app/TMacPasteboard.h"
#include "datastorage/PixelPlane.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <zlib.h>

#include <cstdlib>
#include <memory>

namespace {

// Prepares the process for the first application object: a screenless platform and a throwaway
// place for settings. The constructor body may use dir because members are initialised before it
// runs.
struct Settings {
    Settings()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Both formats are redirected, so a user-scope QSettings opened in either one lands in the
        // temporary directory and leaves the real user's settings alone.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

// Builds the application with its start language already stored, since tests such as
// application("de") expect German texts without calling switchLanguage. Qt allows one application
// object at a time, so a test must let its pointer go before another is made.
std::unique_ptr<NuvelApplication> application(char const* language = "en")
{
    // A function static, so it is set up once, before the first application is constructed; Qt
    // picks its platform from the environment at that point. The temporary directory then lasts
    // until the process ends.
    static Settings settings;
    {
        // The inner block ends this QSettings, after sync has written the value out, before the
        // application is constructed.
        QSettings s(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
        s.setValue(QStringLiteral("LangNo"), QString::fromUtf8(language));
        s.sync();
    }
    return std::make_unique<NuvelApplication>();
}

// CORVANTA_BIN_DIR has to be a string literal, because it is joined to "/" at compile time.
QString applicationBin(char const* name) { return QStringLiteral(CORVANTA_BIN_DIR "/") + QLatin1String(name); }

// ---- the three translation layers ----

struct LayerCase {
    // Also becomes the test's name suffix, so each code must be unique and made of characters
    // allowed in a test name.
    char const* language;
    char const* qt;       // Qt's "Cancel" button text
    char const* library;  // the imaging library's "Read error!"
    char const* product;  // the product's "About %1"
    // The expected result of loading the "qt4" layer; false goes with an untranslated "Cancel" in
    // the qt field.
    bool qtFile;          // a Qt catalogue exists for the language
};

class TranslationLayers : public ::testing::TestWithParam<LayerCase> {};

// Starts in English, so a translated text found afterwards can only have come from switchLanguage.
TEST_P(TranslationLayers, SwitchingLoadsAllThreeLayers)
{
    LayerCase const& c = GetParam();
    auto app = application("en");
    app->switchLanguage(QLatin1String(c.language));
    // translate returns the source text when no installed translator knows it, which is why the it
    // and en rows expect plain "Cancel" here.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.qt));
    EXPECT_EQ(QCoreApplication::translate("FileFormat", "Read error!"), QString::fromUtf8(c.library));
    EXPECT_EQ(QCoreApplication::translate("Nuvel::AboutWindow", "About %1"), QString::fromUtf8(c.product));

    QString code = QLatin1String(c.language);
    QTranslator t;
    EXPECT_EQ(NuvelApplication::loadTranslator(t, code, QStringLiteral("qt4")), c.qtFile);
    // This holds for the en row too: English needs catalogues of its own for these two layers,
    // though its texts equal the source texts.
    EXPECT_TRUE(NuvelApplication::loadTranslator(t, code, QStringLiteral("nuvellib")));
    EXPECT_TRUE(NuvelApplication::loadTranslator(t, code, QStringLiteral("corvanta")));
    // The same variable went into all three loads, so this catches a load that rewrites the
    // caller's language code.
    EXPECT_EQ(code, QLatin1String(c.language));
}

// The lambda names each case by its language, giving for example
// Languages/TranslationLayers.SwitchingLoadsAllThreeLayers/de. The prefix also keeps these cases
// in a suite apart from the plain TEST that uses the same suite name.
INSTANTIATE_TEST_SUITE_P(
    Languages, TranslationLayers,
    ::testing::Values(LayerCase{"de", "Abbrechen", "Lesefehler!", "Über %1", true},
                      LayerCase{"fr", "Annuler", "Erreur de lecture !", "À propos de %1", true},
                      LayerCase{"es", "Cancelar", "¡Error de lectura!", "Acerca de %1", true},
                      LayerCase{"pt", "Cancelar", "Erro de leitura!", "Sobre o %1", true},
                      LayerCase{"jp", "キャンセル", "読み込みエラーです。", "%1 について", true},
                      LayerCase{"ru", "Отмена", "Ошибка чтения!", "О программе %1", true},
                      // No Qt catalogue: Qt's own texts stay English.
                      LayerCase{"it", "Cancel", "Errore di lettura!", "Informazioni su %1", false},
                      LayerCase{"en", "Cancel", "Read error!", "About %1", false}),
    [](::testing::TestParamInfo<LayerCase> const& info) { return std::string(info.param.language); });

// German comes from the stored setting here, so the constructor's own loading is covered as well
// as the later switch.
TEST(TranslationLayers, SwitchingBackEmptiesTheLayersTheNewLanguageLacks)
{
    auto app = application("de");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    app->switchLanguage(QStringLiteral("it"));
    // German Qt texts must not survive the switch to a language without them.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // An Italian text shows that the switch really took place, so the English "Cancel" is not just
    // the result of a switch that did nothing.
    EXPECT_EQ(QCoreApplication::translate("Document", "Background"), QStringLiteral("Sfondo"));
}

// ---- icons ----

TEST(Icons, EverySizeOfBothIconSetsIsThere)
{
    auto app = application();
    for (char const* prefix : {":/appicon/Resources/Corvanta_", ":/nuvelicon/nuvel_icon_"}) {
        QIcon const icon = NuvelApplication::multiResIcon(QLatin1String(prefix));
        QList<QSize> const sizes = icon.availableSizes();
        // Together with the eight contains checks below, this rules out extra or duplicate sizes.
        EXPECT_EQ(sizes.size(), 8) << prefix;
        for (int n : {16, 24, 32, 48, 64, 96, 128, 256}) {
            EXPECT_TRUE(sizes.contains(QSize(n, n))) << prefix << n;
            // Each size's picture is read when it is first asked for.
            QImage const picture = icon.pixmap(n, n).toImage();
            EXPECT_EQ(picture.size(), QSize(n, n)) << prefix << n;
            EXPECT_EQ(icon.actualSize(QSize(n, n)), QSize(n, n)) << prefix << n;
        }
        // 40 is none of the eight sizes, so painting has to work from a picture made for another
        // size.
        QImage painted(40, 40, QImage::Format_ARGB32);
        painted.fill(Qt::transparent);
        {
            // The painter must be finished before the pixels are read, hence the inner block.
            QPainter painter(&painted);
            icon.paint(&painter, painted.rect());
        }
        // Counts the pixels that are not fully transparent, out of 1600. Asking for more than 100
        // proves that something was drawn without fixing what the picture looks like.
        int drawn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                drawn += qAlpha(painted.pixel(x, y)) != 0;
        EXPECT_GT(drawn, 100) << prefix;
    }
    // A prefix without any pictures must give a null icon, not an icon that lists sizes it cannot
    // deliver.
    EXPECT_TRUE(NuvelApplication::multiResIcon(QStringLiteral(":/nothing/here_")).isNull());
    // The product's icon is the window icon.
    EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)));
    QImage const big = QApplication::windowIcon().pixmap(256, 256).toImage();
    EXPECT_EQ(big.size(), QSize(256, 256));
}

// ---- clipboard ----

TEST(ClipboardObject, OneObjectPerApplicationGoneWithIt)
{
    auto app = application();
    TMacPasteboard* board = app->Clipboard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(app->Clipboard(), board);
    EXPECT_EQ(NuvelClipboard(), board);
    EXPECT_EQ(board->parent(), app.get());
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // reset, when the raw board pointer must no longer be used.
    QPointer<TMacPasteboard> watch(board);
    app.reset();
    EXPECT_TRUE(watch.isNull());
}

TEST(ClipboardObject, ClipboardModeIsTheSystemClipboard)
{
    auto app = application();
    TMacPasteboard* board = app->Clipboard();
    // The spies are connected before the first setText, so their counts run through the whole
    // test: 1 after "oil", 2 after "canvas".
    QSignalSpy changed(board, &TMacPasteboard::changed);
    QSignalSpy data(board, &TMacPasteboard::dataChanged);
    board->setText(QStringLiteral("oil"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("oil"));
    EXPECT_EQ(board->text(), QStringLiteral("oil"));
    EXPECT_EQ(data.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<TMacPasteboard::Mode>(), TMacPasteboard::Clipboard);

    // What others put on the system clipboard is announced and read too.
    QGuiApplication::clipboard()->setText(QStringLiteral("canvas"));
    EXPECT_EQ(board->text(TMacPasteboard::Clipboard), QStringLiteral("canvas"));
    EXPECT_EQ(data.count(), 2);

    // Width and height differ so that swapped dimensions would show, and the colour is opaque so
    // that a format without alpha loses nothing.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    board->setImage(image);
    // QImage equality also compares the pixel format, so the picture is brought back to ARGB32
    // first.
    EXPECT_EQ(board->image().convertToFormat(QImage::Format_ARGB32), image);

    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("application/x-stroke"), QByteArray("abc"));
    board->setMimeData(mime);
    ASSERT_NE(board->mimeData(), nullptr);
    EXPECT_EQ(board->mimeData()->data(QStringLiteral("application/x-stroke")), QByteArray("abc"));
    board->clear();
    EXPECT_TRUE(board->text().isEmpty());
}

TEST(ClipboardObject, FindBufferIsApartAndSelectionIsNotSupported)
{
    auto app = application();
    TMacPasteboard* board = app->Clipboard();
    // Serves as a marker: it is read again after the find buffer is set and after the selection
    // calls, to show that neither touched the clipboard.
    board->setText(QStringLiteral("clipboard"));
    QSignalSpy find(board, &TMacPasteboard::findBufferChanged);
    QSignalSpy selection(board, &TMacPasteboard::selectionChanged);

    EXPECT_TRUE(board->supportsFindBuffer());
    board->setText(QStringLiteral("needle"), TMacPasteboard::FindBuffer);
    EXPECT_EQ(board->text(TMacPasteboard::FindBuffer), QStringLiteral("needle"));
    EXPECT_TRUE(board->ownsFindBuffer());
    EXPECT_EQ(board->text(), QStringLiteral("clipboard"));
    EXPECT_EQ(find.count(), 1);
    board->clear(TMacPasteboard::FindBuffer);
    EXPECT_TRUE(board->text(TMacPasteboard::FindBuffer).isEmpty());
    // Clearing counts as a change too: one signal for "needle" and one for the clear.
    EXPECT_EQ(find.count(), 2);

    EXPECT_FALSE(board->supportsSelection());
    // Writing to the unsupported mode must have no effect at all: no data, no ownership, no signal
    // and no spill into the clipboard.
    board->setText(QStringLiteral("ignored"), TMacPasteboard::Selection);
    EXPECT_EQ(board->mimeData(TMacPasteboard::Selection), nullptr);
    EXPECT_TRUE(board->text(TMacPasteboard::Selection).isEmpty());
    EXPECT_FALSE(board->ownsSelection());
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(board->text(), QStringLiteral("clipboard"));
}

// ---- About window ----

TEST(About, WindowOpensShowsTheProductAndClosesOnOk)
{
    auto app = application("de");
    Nuvel::AboutWindow window;
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Über Corvanta"));
    EXPECT_EQ(window.titleLabel()->text(), Nuvel::AppVars::productTitle());
    EXPECT_TRUE(window.linkLabel()->text().contains(Nuvel::AppVars::productUrl().toHtmlEscaped()));

    bool wasVisible = false;
    // exec blocks, so the check and the closing are queued beforehand and run inside its event
    // loop. With the window as context, the call is dropped if the window is gone.
    QTimer::singleShot(0, &window, [&] {
        wasVisible = window.isVisible();
        window.accept();
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(window.isVisible());

    // The texts follow a language switch while the window exists.
    app->switchLanguage(QStringLiteral("fr"));
    // exec has returned and no event loop is running, so the posted language change has to be
    // delivered by hand.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();  // the application forwards the change to each widget
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("À propos de Corvanta"));
}

// Nothing in the test closes the window; showAboutWindow has to return by itself when nobody can
// see it.
TEST(About, UnseenWindowClosesByItself)
{
    auto app = application();
    QTimer guard;
    bool hung = false;
    guard.setSingleShot(true);
    // The way out if the window stays open: after ten seconds every open dialog is rejected, so
    // the test fails instead of blocking the run. Both expectations below would then report it.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        hung = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
    });
    guard.start(10000);
    EXPECT_EQ(Nuvel::showAboutWindow(), QDialog::Accepted);
    EXPECT_FALSE(hung);
}

// Runs the host as a separate process, so no application object is needed here; QProcess can wait
// without an event loop.
TEST(About, HostAboutSelectorShowsTheWindowAndReturns)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The settings paths redirected by Settings hold only in this process. The child gets its own
    // home, data and configuration directories through its environment instead.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_CHILD_EXECUTABLE"), applicationBin("Corvanta"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(applicationBin("corvanta-host"), {QStringLiteral("--plugin"), applicationBin("CorvantaPlugin.so"), QStringLiteral("--state"),
                                      home.filePath(QStringLiteral("state")), QStringLiteral("--about")});
    ASSERT_TRUE(host.waitForStarted());
    // Waits up to a minute. If the host is still running then, the test ends and the QProcess
    // destructor kills it.
    ASSERT_TRUE(host.waitForFinished(60000)) << "the About selector did not return";
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().constData();
}

} // namespace

namespace {

// The expected answer is the button that Escape stands for: the only button, No beside Yes, or
// Cancel where there is one. Retry with Ignore has no such button, so the answer is NoButton.
TEST(Messages, UnseenBoxAnswersAsEscapeWould)
{
    auto app = application();
    struct Case {
        QMessageBox::StandardButtons buttons;
        int answer;
    } const cases[] = {{QMessageBox::Ok, QMessageBox::Ok},
                       {QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
                       {QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel},
                       {QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::NoButton}};
    for (Case const& c : cases) {
        // Not a possible answer, so a result that was never written is noticed. Starting at 0
        // would hide that in the last case, as NoButton is 0.
        int result = -1;
        app->show_dialog(QStringLiteral("Title"), QStringLiteral("Text"), c.buttons, QMessageBox::Warning, &result);
        EXPECT_EQ(result, c.answer) << int(c.buttons);
    }
    // The short form through a queued call, as worker threads reach it.
    EXPECT_TRUE(QMetaObject::invokeMethod(app.get(), "show_dialog", Qt::QueuedConnection,
                                          Q_ARG(QString, QStringLiteral("T")), Q_ARG(QString, QStringLiteral("x"))));
    // A queued invokeMethod reports only that the call was accepted; the box itself is handled
    // here.
    QCoreApplication::processEvents();
}

} // namespace

namespace {

// A 4 x 4 PNG whose embedded profile (icc-profiles-free's Adobe RGB
// compatible one) has lost its 'acsp' signature.
QByteArray pngWithUnreadableProfile()
{
    QFile file(QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc")); // icc-profiles-free
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "icc-profiles-free is missing: run scripts/install-deps.sh";
    QByteArray icc = file.readAll();
    // An ICC header is 128 bytes long. A missing or cut-off file gives an empty result, which the
    // caller's load then cannot read as a picture.
    if (icc.size() < 128)
        return QByteArray();
    // The signature sits at bytes 36 to 39 of the header. Replacing four bytes with four keeps the
    // profile's length and all later offsets.
    icc.replace(36, 4, "xxxx");
    QImage image(4, 4, QImage::Format_RGB888);
    image.fill(QColor(200, 100, 50));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    const QByteArray png = buffer.data();
    // Chunk type, then the profile name "P" with its terminating zero, then compression method 0,
    // then the zlib stream. The explicit length 3 keeps the zero bytes, and mid(4) drops the
    // length that qCompress puts before the stream.
    const QByteArray body = QByteArray("iCCP") + QByteArray("P\0\0", 3) + qCompress(icc).mid(4);
    // PNG numbers are stored with the high byte first: 13 becomes 00 00 00 0D.
    const auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    // A chunk's checksum covers its type and data but not its length field, so it is taken over
    // the whole body.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    // The first 33 bytes are the 8-byte signature and the 25-byte IHDR chunk (4 length, 4 type, 13
    // data, 4 checksum). The profile must come before the image data, so it goes right behind
    // them. The length field leaves out the type, hence size minus 4.
    return png.left(33) + be32(quint32(body.size() - 4)) + body + be32(crc) + png.mid(33);
}

// The window's way of showing what a load has to say: a manager that is
// not silent hands its load warnings to the application, whose message box
// shows them in the interface language; an unreadable embedded profile is
// among them.
TEST(Messages, AnUnreadableProfileIsShownInTheLoadWarningBox)
{
    auto app = application("de");
    Nuvel::Document::FileFormat::RegisterImageFormats();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pngWithUnreadableProfile());
    // Closing writes out buffered bytes before the manager opens the file by its path.
    out.close();
    // A box someone could see (not the terminal line of an unseen one).
    ::unsetenv("QT_QPA_PLATFORM");
    // The application chose its platform when it was constructed, so it stays offscreen; only code
    // that reads the variable from now on sees a difference.
    QString shown, title;
    // Queued before the load, because the message box blocks LoadPlane in its own event loop,
    // where this runs and closes it. If no box opens during the load, shown is still empty at the
    // check below.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                shown = box->text();
                title = box->windowTitle();
                box->accept();
            }
    });
    Nuvel::Document::FileFormat::FileFormatManager manager;
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
    // The result is kept and asserted only after the variable is restored, since a failed ASSERT
    // leaves the test at once and later tests need the offscreen setting.
    const bool loaded = manager.LoadPlane(path, plane, metadata, nullptr, nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_TRUE(loaded) << manager.LastErrorText().toStdString();
    EXPECT_EQ(shown, QStringLiteral("Das eingebettete Farbprofil kann nicht gelesen werden (es ist kein ICC-Profil): Es "
                                    "wurde nicht verwendet, die Farben können falsch sein."));
    EXPECT_FALSE(title.isEmpty());
}

} // namespace
