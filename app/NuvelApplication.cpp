/*
 * Sets up the application object that holds the settings, the translators and the language in use,
 * and supplies message boxes and icons. Both constructors run init(), which registers the
 * resources before anything reads them, installs the still empty translators and then picks a
 * language from the LangNo setting or the locale. Each change of language goes through
 * applyLanguage(), which reloads the translators, updates currentLanguage and emits
 * languageChanged(). Only switchLanguage() has the choice written to the settings.
 */
#include "app/NuvelApplication.h"

#include "app/AppVars.h"
#include "app/NuvelLogger.h"
#include "app/SkinSetting.h"
#include "app/StartUp.h"
#include "app/TMacPasteboard.h"
#include "filedialog/FileDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPair>
#include <QRegularExpression>
#include <QVector>

#include <cstdio>
#include <utility>

// The catalogues of the three translation layers and the icons compiled
// into the program. Registering a collection again has no further effect.
static void initResources()
{
    // The macro declares a function where it stands, so this code must stay outside any namespace
    // or the program will not link.
    Q_INIT_RESOURCE(translations);
    Q_INIT_RESOURCE(NuvelLib);
    Q_INIT_RESOURCE(Qt4Lib);
    Q_INIT_RESOURCE(appicons);
}

// The image files are opened and saved through the program's own dialogs,
// with this program's settings.
static void installFileDialogs()
{
    Nuvel::Document::FileFormat::FileDialogSettings settings;
    settings.company = Nuvel::AppVars::companyName();
    settings.documentsFolder = [] { return Nuvel::Locations::userDocumentsFolder(); };
    // Looks the application up when called and captures nothing. Under an application object of
    // another type the answer is to ask before overwriting.
    settings.confirmOverwrite = [] {
        auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
        if (!app)
            return true;
        QSettings& store = app->appSettings();
        // The group must be closed again on this object, which is used by reference: an open group
        // would prefix the keys of later reads.
        store.beginGroup(QStringLiteral("FileFormat"));
        const bool confirm = store.value(QStringLiteral("enableRewriteDialog"), true).toBool();
        store.endGroup();
        return confirm;
    };
    Nuvel::Document::FileFormat::InstallFileDialogs(settings);
}

namespace {
// QApplication keeps a reference to the count: it must outlive every object.
int g_noArguments = 0;

QString const kTranslations = QStringLiteral(":/translate/Translations/");
} // namespace

// The settings get both names explicitly, because members are built before init() sets the
// organization and application names.
NuvelApplication::NuvelApplication()
    : QApplication(g_noArguments, nullptr)
    , settings(QSettings::UserScope, Nuvel::AppVars::companyName(), Nuvel::AppVars::applicationName())
{
    init(0, nullptr);
}

NuvelApplication::NuvelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , settings(QSettings::UserScope, Nuvel::AppVars::companyName(), Nuvel::AppVars::applicationName())
{
    init(argc, argv);
}

NuvelApplication::~NuvelApplication()
{
    // The translators are members and are destroyed before the QApplication base, so they are
    // taken out of its list first.
    removeTranslator(&productTranslator);
    removeTranslator(&libraryTranslator);
    removeTranslator(&qtTranslator);
    settings.sync();
}

void NuvelApplication::init(int argc, char** argv)
{
    NuvelLogger::install();
    initResources();
    Nuvel::installViewportSkinColour();
    installFileDialogs();
    Nuvel::installBrowserOpener();
    // Qt asks the translator installed last first, so a product text wins over a library text, and
    // that over one of Qt's. The order here sets this precedence; later loads refill the same
    // objects without installing them again.
    installTranslator(&qtTranslator);
    installTranslator(&libraryTranslator);
    installTranslator(&productTranslator);
    // Has to come before the language is chosen, since both ways below check the code against
    // enabledLanguages.
    initEnabledLanguages();
    // With no choice stored the window speaks the user's locale, and
    // nothing is stored until the user chooses.
    QString const stored = settings.value(QStringLiteral("LangNo")).toString();
    // A value in an older form is written back in the new one: a stored "4" becomes "ru".
    if (!stored.isEmpty())
        switchLanguage(stored.toLower());
    else
        applyLanguage(localeLanguage(), false);
    setOrganizationName(Nuvel::AppVars::companyName());
    setOrganizationDomain(Nuvel::AppVars::organizationDomain());
    setApplicationName(Nuvel::AppVars::applicationName());
    // Closing the last window does not end the event loop then; something has to call quit(), as
    // RunPluginDialog() arranges.
    setQuitOnLastWindowClosed(false);
    QIcon icon = multiResIcon(QStringLiteral(":/appicon/Resources/") + Nuvel::AppVars::applicationName() +
                              QLatin1Char('_'));
    // multiResIcon() gives a null icon when it finds no file at all, and the library's icon takes
    // its place.
    if (icon.isNull())
        icon = multiResIcon(QStringLiteral(":/nuvelicon/nuvel_icon_"));
    setWindowIcon(icon);
    arguments.clear();
    // QApplication has already removed the options it knows from argc and argv, so the list holds
    // what is left. The default constructor passes no argv, hence the test.
    for (int i = 0; i < argc && argv; ++i)
        arguments << QString::fromUtf8(argv[i]);
}

// The codes serve as LangNo values and as parts of catalogue file names, so they must match both.
// Japanese is "jp" here, not the "ja" of locale names; localeLanguage() converts it. The order is
// that of the language box.
QList<QPair<QString, QString>> NuvelApplication::knownLanguages()
{
    return {{QStringLiteral("en"), QStringLiteral("English")},
            {QStringLiteral("de"), QStringLiteral("Deutsch")},
            {QStringLiteral("fr"), QString::fromUtf8("Français")},
            {QStringLiteral("es"), QString::fromUtf8("Español")},
            {QStringLiteral("it"), QStringLiteral("Italiano")},
            {QStringLiteral("pt"), QString::fromUtf8("Português")},
            {QStringLiteral("jp"), QString::fromUtf8("日本語")},
            {QStringLiteral("ru"), QString::fromUtf8("Русский")}};
}

// The file holds codes separated by blanks, as localeLanguage() splits them. When it is missing or
// empty, enabledLanguages keeps its value.
void NuvelApplication::initEnabledLanguages()
{
    QFile file(kTranslations + QStringLiteral("lang.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString const text = QString::fromLatin1(file.readAll());
    if (!text.isEmpty())
        enabledLanguages = text;
}

bool NuvelApplication::loadTranslator(QTranslator& translator, QString& language, QString const& prefix)
{
    // Prefix "qt4" and language "de" give ":/translate/Translations/qt4_de.qm". The result is
    // false when the file cannot be loaded.
    return translator.load(kTranslations + prefix + QLatin1Char('_') + language + QStringLiteral(".qm"));
}

void NuvelApplication::switchLanguage(QString const& requested)
{
    if (requested == currentLanguage)
        return;
    applyLanguage(languageCode(requested), true);
}

// Accepts upper or lower case, a single digit or "sp", and gives "en" for whatever is not enabled,
// so the caller always gets a usable code.
QString NuvelApplication::languageCode(QString const& requested) const
{
    QString code = requested.toLower();
    if (code.size() == 1 && code[0].isDigit()) {
        // The digit is the index: "3" gives "es" and "7" gives "jp", while "8" and "9" fall to
        // English. The order differs from knownLanguages() and must stay, or stored digits would
        // change their meaning.
        static char const* const old[10] = {"en", "de", "fr", "es", "ru", "it", "pt", "jp", "en", "en"};
        code = QString::fromLatin1(old[code[0].digitValue()]);
    }
    if (code == QLatin1String("sp"))
        code = QStringLiteral("es");
    // The empty code needs a test of its own, because contains() is true for an empty string.
    if (code.isEmpty() || !enabledLanguages.contains(code))
        code = QStringLiteral("en");
    return code;
}

void NuvelApplication::applyLanguage(QString const& code, bool remember)
{
    // A failed load leaves the translator empty: those texts stay English.
    qtTranslator.load(QString());
    libraryTranslator.load(QString());
    productTranslator.load(QString());
    // loadTranslator() takes a reference that is not const, so it works on a copy and `code`
    // remains what is stored and announced.
    QString language = code;
    loadTranslator(qtTranslator, language, QStringLiteral("qt4"));
    loadTranslator(libraryTranslator, language, QStringLiteral("nuvellib"));
    // The product's file prefix is its name in lower case with underscores: a name "Photo Tool"
    // would give "photo_tool".
    loadTranslator(productTranslator, language,
                   Nuvel::AppVars::applicationName().toLower().replace(QLatin1Char(' '), QLatin1Char('_')));
    // Written only when it changes: an unchanged setting costs no file
    // write (and its lock) at the end of every filter call.
    if (remember && settings.value(QStringLiteral("LangNo")).toString() != code)
        settings.setValue(QStringLiteral("LangNo"), code);
    // Set before the signal, so that a slot asking for the current language gets the new one.
    currentLanguage = code;
    emit languageChanged(currentLanguage);
}

// Takes the first language from the environment that `enabled` lists, else English. With LANGUAGE
// "ja:de", LANG "fr_FR.UTF-8" and "en de fr" enabled, the candidates are ja, de and fr_FR.UTF-8;
// the first becomes "jp", which is not listed, so the result is "de".
QString NuvelApplication::localeLanguage(QString const& enabled)
{
    auto variable = [](char const* name) { return QString::fromLocal8Bit(qgetenv(name)); };
    QString locale;
    // The first variable that is not empty decides, so LC_ALL overrides the other two. With all of
    // them empty, LANGUAGE is still looked at.
    for (char const* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    // The order gettext reads them in: LANGUAGE first, unless the locale is
    // the plain C one, then the locale's own name.
    QStringList candidates;
    if (locale != QLatin1String("C") && locale != QLatin1String("POSIX"))
        candidates = variable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    candidates << locale;
    // Split into whole codes, so that a fragment such as "e" cannot match.
    QStringList const codes = enabled.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString const& candidate : candidates) {
        // "de_DE.UTF-8@euro": the language is what comes before the first
        // '_', '.', '@' or '-'.
        QString language = candidate.toLower();
        int const end = language.indexOf(QRegularExpression(QStringLiteral("[_.@-]")));
        if (end >= 0)
            language.truncate(end);
        if (language == QLatin1String("ja"))
            language = QStringLiteral("jp");
        if (codes.contains(language))
            return language;
    }
    return QStringLiteral("en");
}

QString NuvelApplication::localeLanguage() const
{
    return localeLanguage(enabledLanguages);
}

// Gives the language init() would choose from the present settings, without changing anything.
QString NuvelApplication::windowLanguage() const
{
    QString const stored = settings.value(QStringLiteral("LangNo")).toString();
    return stored.isEmpty() ? localeLanguage() : languageCode(stored);
}

// Leaves LangNo alone, so that useWindowLanguage() can return to the stored choice.
void NuvelApplication::useTerminalLanguage()
{
    QString const code = localeLanguage();
    if (code != currentLanguage)
        applyLanguage(code, false);
}

void NuvelApplication::followLocaleLanguage()
{
    // With the stored choice gone, later starts follow the locale as well.
    settings.remove(QStringLiteral("LangNo"));
    QString const code = localeLanguage();
    if (code != currentLanguage)
        applyLanguage(code, false);
}

void NuvelApplication::useWindowLanguage()
{
    QString const code = windowLanguage();
    if (code != currentLanguage)
        applyLanguage(code, false);
}

// Each item carries its code as data, which is how the current language is found again. Clearing
// and filling change the box's current index, so a caller that listens to it should connect
// afterwards or block its signals.
void NuvelApplication::fillLangList(QComboBox* box) const
{
    box->clear();
    box->setIconSize(QSize(0, 0));
    for (auto const& language : knownLanguages())
        if (enabledLanguages.contains(language.first))
            box->addItem(QIcon(), language.second, language.first);
    // findData() gives -1 when the current language is not listed; the first entry is selected
    // then.
    int const index = box->findData(currentLanguage);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

bool NuvelApplication::event(QEvent* e)
{
    if (e->type() == QEvent::FileOpen && openFileReceiver) {
        QString const file = static_cast<QFileOpenEvent*>(e)->file();
        if (QFileInfo::exists(file)) {
            // The receiver gets a new event because `e` belongs to its sender, while postEvent()
            // takes ownership of what it is given. Delivery happens later, from the event loop.
            // Without a receiver or an existing file the event goes on to QApplication.
            postEvent(openFileReceiver, new QFileOpenEvent(file));
            return true;
        }
    }
    return QApplication::event(e);
}

// Posts nothing itself: it names the object that later FileOpen events are passed to. Null turns
// the passing off.
void NuvelApplication::postEventsOpenFileFromParams(QObject* receiver)
{
    if (openFileReceiver != receiver)
        openFileReceiver = receiver;
}

// The Qt attribute means "do not show", so the value is inverted.
void NuvelApplication::setShowIconsInMenus(bool show) { setAttribute(Qt::AA_DontShowIconsInMenus, !show); }

TMacPasteboard* NuvelApplication::Clipboard() const
{
    // Made on first use and kept. The cast is needed because the method is const while the new
    // object takes a plain pointer to the application.
    if (!clipboard)
        clipboard = new TMacPasteboard(const_cast<NuvelApplication*>(this));
    return clipboard;
}

void NuvelApplication::show_dialog(QString const& title, QString const& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::Icon icon, int* result)
{
    if (Nuvel::StartUp::unseen()) {
        // No one could press a button: the message goes to the terminal and
        // the answer is the one Escape would give (the only button, else
        // the first rejecting one, else none).
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        int answer = QMessageBox::NoButton;
        // n & (n - 1) is zero when a single bit is set. Ok alone (0x400) leaves 0 and is the
        // answer; Yes with No (0x14000) leaves 0x10000, so the loop runs and finds No.
        if (buttons && !(int(buttons) & (int(buttons) - 1))) {
            answer = int(buttons);
        } else {
            for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::Close, QMessageBox::Abort,
                                                  QMessageBox::No, QMessageBox::NoToAll})
                if (buttons & b) {
                    answer = b;
                    break;
                }
        }
        if (result)
            *result = answer;
        return;
    }
    QMessageBox box(icon, title, text, buttons, nullptr);
    int const r = box.exec();
    if (result)
        *result = r;
}

void NuvelApplication::quit()
{
    // Emitted first, so that its slots run before the event loop is told to end.
    emit quitting();
    QApplication::quit();
}

namespace {
// An icon of image files, one a size, read when a picture of it is first
// asked for (QIcon::addFile reads every file at once: eight images at
// each start of the program, whose icon a run without a window never
// shows). Its sizes are known without reading.
class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(QVector<QPair<QString, QSize>> files)
        : files_(std::move(files))
    {
    }
    void paint(QPainter* painter, QRect const& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(QSize const& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QSize actualSize(QSize const& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        QList<QSize> sizes;
        // Only these sizes are named because loaded() adds every file for Normal and Off; QIcon
        // derives the other modes from them.
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (auto const& file : files_)
                sizes << file.second;
        return sizes;
    }
    QIconEngine* clone() const override { return new FileIconEngine(*this); }
    QString key() const override { return QStringLiteral("FileIconEngine"); }

private:
    // A null icon_ means that nothing has been read yet. The member is mutable since the reading
    // may be set off from a const method, and later calls reuse the result.
    QIcon& loaded() const
    {
        if (icon_.isNull())
            for (auto const& file : files_)
                icon_.addFile(file.first, file.second, QIcon::Normal, QIcon::Off);
        return icon_;
    }
    QVector<QPair<QString, QSize>> files_;
    mutable QIcon icon_;
};
} // namespace

// Looks for square pictures by name: a prefix ending in "icon_" gives "icon_16x16.png" and so on,
// as arg() replaces both markers. Sizes without a file are skipped.
QIcon NuvelApplication::multiResIcon(QString const& prefix)
{
    QVector<QPair<QString, QSize>> files;
    for (int n : {16, 24, 32, 48, 64, 96, 128, 256}) {
        QString const name = prefix + QStringLiteral("%1x%1.png").arg(n);
        if (QFile::exists(name))
            files.append(qMakePair(name, QSize(n, n)));
    }
    // The QIcon takes ownership of the engine.
    return files.isEmpty() ? QIcon() : QIcon(new FileIconEngine(std::move(files)));
}

namespace Nuvel {
// Runs the application's event loop until the dialog finishes or the last window closes, and
// returns the dialog's result. The dialog is read after the loop, so it must not delete itself on
// closing.
int RunPluginDialog(QApplication* app, QDialog* dialog)
{
    dialog->show();
    QObject::connect(dialog, SIGNAL(finished(int)), app, SLOT(quit()));
    // Needed because init() turns off Qt's own quitting at the last closed window.
    QObject::connect(app, SIGNAL(lastWindowClosed()), app, SLOT(quit()));
    app->exec();
    return dialog->result();
}
} // namespace Nuvel
