// The application shell in one process: languages and translators, the
// application log, identity values; and the program started by hand.
#include "app/AppVars.h"
#include "app/NuvelApplication.h"
#include "app/NuvelLogger.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// Path of a built program. The macro has to be a string literal, because it is joined to "/" at
// compile time.
QString shellBin(char const* name) { return QStringLiteral(CORVANTA_BIN_DIR "/") + QLatin1String(name); }

// The locale the tests run in: the plain C one with UTF-8, whatever the
// machine's (a test that needs another sets it and puts this one back).
void plainLocale()
{
    // LANGUAGE, LC_ALL and LC_MESSAGES all take precedence over LANG, so they have to be gone
    // before the LANG set below can decide.
    for (char const* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
}

// For every test of the program, from its start.
int const localePinned = (plainLocale(), 0);

// Keeps the tests away from the user's own settings: every QSettings opened after construction
// reads and writes below a temporary folder. It also forces Qt's offscreen platform, so widgets
// work without a display.
struct Environment {
    Environment()
    {
        plainLocale();
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // setPath() does not touch QSettings objects that already exist, so this has to run before
        // the first one is opened. The objects in these tests use the native format; the INI path
        // is redirected as well.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    // Although declared below the constructor, this member is initialised before the constructor's
    // body runs, so its path is valid in the setPath() calls.
    QTemporaryDir settingsDir;
};
// The static is built on the first call and lives until the process exits, so the settings folder
// outlasts each test. That first call also resets the locale variables, which matters to a test
// that sets its own.
Environment& environment()
{
    static Environment e;
    return e;
}

// An application object whose stored language is `stored` (none when null).
std::unique_ptr<NuvelApplication> applicationWith(char const* stored)
{
    // Has to come before the QSettings below, or the key would go to the user's real settings.
    environment();
    {
        // The inner block destroys this QSettings before the application object is created, so the
        // two do not overlap.
        QSettings s(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
        if (stored)
            s.setValue(QStringLiteral("LangNo"), QString::fromUtf8(stored));
        else
            s.remove(QStringLiteral("LangNo"));
        // Writes the change out now, so that the application's constructor finds it in the
        // storage.
        s.sync();
    }
    // Qt allows one application object at a time, so a caller has to destroy the previous one
    // before calling this again.
    return std::make_unique<NuvelApplication>();
}

// Opens the settings afresh on each call, so it sees what the application last stored. A missing
// key gives an empty string.
QString storedLanguage()
{
    QSettings s(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
    return s.value(QStringLiteral("LangNo")).toString();
}

// One start of the program: the value found in the settings (null for no key) and the language
// code the application should then report.
struct LanguageCase {
    char const* stored;
    char const* language;
    char const* processing;  // "Processing image" in that language
};

// Adds nothing to the gtest base; TEST_P needs a named class to hang the parameters on.
class StoredLanguage : public ::testing::TestWithParam<LanguageCase> {};

// Starting also normalises the stored value. With "1" stored the application speaks "de" and the
// settings then hold "de"; "SP" becomes "es", and the unsupported "zh" becomes "en".
TEST_P(StoredLanguage, StartsInTheLanguageAndStoresItsCode)
{
    auto app = applicationWith(GetParam().stored);
    EXPECT_EQ(app->language(), QLatin1String(GetParam().language));
    // With nothing stored the locale's language is used and nothing stored.
    EXPECT_EQ(storedLanguage(), GetParam().stored ? QLatin1String(GetParam().language) : QLatin1String(""));
    // Checks that the translator is really installed, which the language code alone would not
    // show.
    EXPECT_EQ(QCoreApplication::translate("QObject", "Processing image"), QString::fromUtf8(GetParam().processing));
    // And back: the code stored in its place starts the same language.
    if (GetParam().stored) {
        // The copy owns the bytes, so constData() stays valid while applicationWith() rewrites the
        // setting.
        QByteArray const code = storedLanguage().toUtf8();
        // The old object has to go first; assigning straight away would build the second
        // application while the first still lives.
        app.reset();
        app = applicationWith(code.constData());
        EXPECT_EQ(app->language(), QLatin1String(GetParam().language));
        EXPECT_EQ(storedLanguage(), QLatin1String(GetParam().language));
    }
}

// The first row has no stored value and relies on the plain C.UTF-8 locale for its English. Digits
// 1 to 7 each select a language other than English, while 0, 8, 9 and "zh" end in English. "DE"
// shows that case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Codes, StoredLanguage,
    ::testing::Values(LanguageCase{nullptr, "en", "Processing image"},
                      // Every old digit, in the order the program once stored.
                      LanguageCase{"1", "de", "Bild wird verarbeitet"},
                      LanguageCase{"2", "fr", "Traitement de l'image"},
                      LanguageCase{"3", "es", "Procesando la imagen"},
                      LanguageCase{"4", "ru", "Обработка изображения"},
                      LanguageCase{"5", "it", "Elaborazione dell'immagine"},
                      LanguageCase{"6", "pt", "Processando a imagem"},
                      LanguageCase{"0", "en", "Processing image"},
                      LanguageCase{"8", "en", "Processing image"},
                      LanguageCase{"9", "en", "Processing image"},
                      LanguageCase{"SP", "es", "Procesando la imagen"},
                      LanguageCase{"zh", "en", "Processing image"},
                      LanguageCase{"DE", "de", "Bild wird verarbeitet"},
                      LanguageCase{"7", "jp", "画像を処理しています"},
                      LanguageCase{"ru", "ru", "Обработка изображения"},
                      LanguageCase{"fr", "fr", "Traitement de l'image"},
                      LanguageCase{"it", "it", "Elaborazione dell'immagine"},
                      LanguageCase{"pt", "pt", "Processando a imagem"}));

// With no language chosen the window speaks the user's locale, read as
// gettext reads it (LANGUAGE first, unless the locale is C; then LC_ALL,
// LC_MESSAGES, LANG), and stores nothing until the user chooses one; a
// choice then holds whatever the locale. The terminal's texts follow the
// locale even then.
TEST(Languages, WithoutAChoiceTheLocaleDecides)
{
    // One set of locale variables and the interface language they should lead to. Null means the
    // variable is unset, which is not the same as set to an empty text.
    struct Case {
        char const* language;  // LANGUAGE, null: unset
        char const* all;       // LC_ALL
        char const* messages;  // LC_MESSAGES
        char const* lang;      // LANG
        char const* expected;
    };
    // Two rows worth tracing: "zh_CN:ru:de" is read from the left, zh is not offered, so ru wins
    // before de is looked at. "ja_JP.UTF-8" gives "jp", the program's own code for Japanese, not
    // the locale's "ja".
    Case const cases[] = {
        {"de", nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "jp"},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt"},
        {nullptr, nullptr, nullptr, "fr_CA@euro", "fr"},
        {"zh_CN:ru:de", nullptr, nullptr, "en_US.UTF-8", "ru"},
        {"de", nullptr, nullptr, "C.UTF-8", "de"},
        {"de", nullptr, nullptr, "C", "en"},        // gettext leaves LANGUAGE to a real locale
        {nullptr, "es_ES.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", "es"},
        {nullptr, nullptr, "it_IT.UTF-8", "de_DE.UTF-8", "it"},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
    };
    // The first call resets the locale variables. Made here, it cannot happen later inside
    // applicationWith() and wipe out the German locale set further down.
    environment();
    for (Case const& c : cases) {
        // Names the failing row by its four variables, with "-" for an unset one, since a
        // std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.language ? c.language : "-") + " " + (c.all ? c.all : "-") + " " +
                     (c.messages ? c.messages : "-") + " " + (c.lang ? c.lang : "-"));
        // Sets or removes the variable, so that nothing from the previous row remains.
        auto put = [](char const* name, char const* value) {
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        };
        put("LANGUAGE", c.language);
        put("LC_ALL", c.all);
        put("LC_MESSAGES", c.messages);
        put("LANG", c.lang);
        // The argument lists the codes on offer, separated by spaces. The function is static and
        // is called here with no application object.
        EXPECT_EQ(NuvelApplication::localeLanguage(QStringLiteral("en de fr es ru it pt jp")),
                  QLatin1String(c.expected));
    }

    // The application object of a first start in a German session.
    ::setenv("LANGUAGE", "de", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    {
        // Null removes the key, so the German locale set above decides.
        auto app = applicationWith(nullptr);
        EXPECT_EQ(app->language(), QLatin1String("de"));
        EXPECT_EQ(QCoreApplication::translate("QObject", "Processing image"), QStringLiteral("Bild wird verarbeitet"));
        // The language came from the locale, so the settings must still hold no choice.
        EXPECT_EQ(storedLanguage(), QString());
        QComboBox box;
        app->fillLangList(&box);
        // The list selects the active language even though no choice is stored.
        EXPECT_EQ(box.currentText(), QStringLiteral("Deutsch"));
        // Japanese chosen: the window speaks it from then on, the terminal
        // the locale's German.
        app->switchLanguage(QStringLiteral("jp"));
        // Switching stores the choice at once, without waiting for the application to end.
        EXPECT_EQ(storedLanguage(), QLatin1String("jp"));
        // Goes back to the locale's language, and the translators follow, but the stored choice
        // must survive. The checks after useWindowLanguage() show that "jp" is still both active
        // and stored.
        app->useTerminalLanguage();
        EXPECT_EQ(app->language(), QLatin1String("de"));
        EXPECT_EQ(QCoreApplication::translate("QObject", "Processing image"), QStringLiteral("Bild wird verarbeitet"));
        app->useWindowLanguage();
        EXPECT_EQ(app->language(), QLatin1String("jp"));
        EXPECT_EQ(storedLanguage(), QLatin1String("jp"));
    }
    {
        // The environment is still German here, so "jp" can only come from the stored choice.
        auto app = applicationWith("jp");
        EXPECT_EQ(app->language(), QLatin1String("jp"));
        EXPECT_EQ(app->windowLanguage(), QLatin1String("jp"));
    }
    // An empty stored choice is no choice.
    {
        auto app = applicationWith("");
        EXPECT_EQ(app->language(), QLatin1String("de"));
    }
    // Later tests count on the plain locale. The EXPECT checks above do not leave the function
    // when they fail, so this line is reached then too.
    plainLocale();
}

// A switch to the language already active must not emit languageChanged; a real switch emits it
// once and stores the new code.
TEST(Languages, SwitchingToTheActiveLanguageChangesNothing)
{
    auto app = applicationWith("de");
    int emitted = 0;
    QObject::connect(app.get(), &NuvelApplication::languageChanged, [&](QString const&) { ++emitted; });
    app->switchLanguage(QStringLiteral("de"));
    EXPECT_EQ(emitted, 0);
    app->switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(storedLanguage(), QLatin1String("fr"));
    // Uses another translation context than the other tests, to show that the texts of
    // "QApplication" change as well.
    EXPECT_EQ(QCoreApplication::translate("QApplication", "Error saving image data back to host application"),
              QString::fromUtf8("Erreur lors de l'enregistrement des données d'image dans l'application hôte"));
}

// The visible order is its own and differs from the order of the old digits: Russian was 4 but
// stands last here. Each item shows the language's own name and carries its code as data.
TEST(Languages, ListShowsEveryLanguageInOrderWithTheActiveOneSelected)
{
    auto app = applicationWith("pt");
    QComboBox box;
    app->fillLangList(&box);
    QStringList names;
    for (int i = 0; i < box.count(); ++i)
        names << box.itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch"), QString::fromUtf8("Français"),
                                  QString::fromUtf8("Español"), QStringLiteral("Italiano"),
                                  QString::fromUtf8("Português"), QString::fromUtf8("日本語"),
                                  QString::fromUtf8("Русский")}));
    EXPECT_EQ(box.currentData().toString(), QLatin1String("pt"));
}

TEST(Identity, ProductPageFollowsTheInterfaceLanguage)
{
    // Read before this test creates an application object, so the address falls back to the
    // English page.
    QString const plain = Nuvel::AppVars::productUrl();
    EXPECT_TRUE(plain.endsWith(QLatin1String("/en/corvanta/index.php?ref=btn"))) << plain.toStdString();
    auto app = applicationWith("jp");
    QString const japanese = Nuvel::AppVars::productUrl();
    EXPECT_TRUE(japanese.endsWith(QLatin1String("/jp/corvanta/index.php?ref=btn"))) << japanese.toStdString();
    EXPECT_EQ(Nuvel::AppVars::productTitle(), QLatin1String("NUVEL Corvanta v.4.0"));
    EXPECT_TRUE(Nuvel::Locations::appSupportFolder().endsWith(QLatin1String("/NUVEL/Corvanta")));
}

// Gives each test a log file of its own in a new temporary folder. The logger's file name, header
// state and mask are static, so they carry over from test to test unless they are set again.
class Log : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("app.log")).toLocal8Bit();
        NuvelLogger::SetLogFileName(path.constData());
        // Makes the next record write the header again, whatever earlier tests have logged.
        NuvelLogger::resetHeader();
        NuvelLogger::setMask(NuvelLogger::Options(7));
    }
    void TearDown() override { NuvelLogger::setMask(NuvelLogger::Options(7)); }
    // The log's text, or an empty string when the file does not exist.
    QString contents() const
    {
        QFile f(QString::fromLocal8Bit(path));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir dir;
    QByteArray path;
};

TEST_F(Log, OnlyCriticalRecordsAreWrittenAndTheFirstCarriesTheHeader)
{
    // Debug and warning records are dropped although the mask is the full one, and they do not
    // even create the file.
    NuvelLogger::nuvelMessageOutput(QtDebugMsg, "debug");
    NuvelLogger::nuvelMessageOutput(QtWarningMsg, "warning");
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(path)));
    // One message ends in a line break and the other does not; the expected text below has exactly
    // one break after each.
    NuvelLogger::nuvelMessageOutput(QtCriticalMsg, "first\n");
    NuvelLogger::nuvelMessageOutput(QtCriticalMsg, "second");
    QString const text = contents();
    EXPECT_TRUE(text.startsWith(QLatin1String("\n\n\nAPPLICATION: Corvanta\nREVISION:    ")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\nDATE:        \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n\n C: first\n C: second\n$"))))
        << text.toStdString();
    EXPECT_EQ(text.count(QLatin1String("APPLICATION:")), 1);
}

TEST_F(Log, MaskWithoutCriticalDropsThem)
{
    NuvelLogger::setMask(NuvelLogger::Options(NuvelLogger::LogDebug | NuvelLogger::LogOther));
    NuvelLogger::nuvelMessageOutput(QtCriticalMsg, "dropped");
    // The header must not be written for a dropped record either, so there is no file at all.
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(path)));
}

TEST_F(Log, FailedConnectionEndsTheProcessAfterTheRecord)
{
    // The statement runs in a child process, so only the child ends. The type is a mere warning;
    // the text about the failed connection is what makes the record fatal and gives it the "F"
    // mark. The record is found both on the standard error and, afterwards, in the file.
    EXPECT_DEATH(
        {
            NuvelLogger::nuvelMessageOutput(QtWarningMsg, "Object::connect: No such signal");
        },
        "F: Object::connect: No such signal");
    EXPECT_TRUE(contents().contains(QLatin1String(" F: Object::connect: No such signal\n")));
}

// The standard error is the user's terminal (the host's): a record the log
// took stays off it; one no log can take (no name, a folder that is gone)
// goes there so that it is not lost.
TEST_F(Log, RecordsReachTheStandardErrorOnlyWhenNoLogTookThem)
{
    struct Case {
        char const* what;
        QByteArray logName;
        bool onStderr;
    };
    // The folder "gone" is never created, so opening that log fails.
    Case const cases[] = {
        {"a log file", path, false},
        {"no log named", QByteArray(), true},
        {"a log in a missing folder", dir.filePath(QStringLiteral("gone/app.log")).toLocal8Bit(), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        NuvelLogger::SetLogFileName(c.logName.constData());
        // Without this the header would appear only with the first record, and the header check
        // would fail for the later cases.
        NuvelLogger::resetHeader();
        ::testing::internal::CaptureStderr();
        NuvelLogger::nuvelMessageOutput(QtCriticalMsg, "PUI: a record\n");
        std::string const err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("PUI: a record") != std::string::npos, c.onStderr) << err;
        // The header goes the same way as its record: both on the standard error or neither.
        EXPECT_EQ(err.find("APPLICATION:") != std::string::npos, c.onStderr) << err;
    }
    // The file still holds the record of the first case; the other two cases never wrote to it.
    EXPECT_TRUE(contents().contains(QLatin1String(" C: PUI: a record\n")));
}

TEST(Program, StartedByHandTellsTheUserAndLogsNothing)
{
    // Stands in for the user's home and data folders, so that any file the program leaves behind
    // shows up in the last check.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    p.setProcessEnvironment(env);
    // No argument, one and two: none of these counts may be taken for a start by a host
    // application.
    for (QStringList const& args : {QStringList{}, QStringList{QStringLiteral("a")},
                                    QStringList{QStringLiteral("a"), QStringLiteral("b")}}) {
        p.start(shellBin("Corvanta"), args);
        // Has to be an ASSERT: the same QProcess is started again in the next round, which needs
        // the previous run to have ended.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 255);
        EXPECT_TRUE(p.readAllStandardError().contains("Please drag this file into the Plugins folder"));
    }
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
