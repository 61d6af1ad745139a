/*
 * Supplies the product's names, addresses and folders, and opens web and file addresses. The
 * getters put their results together from build macros, Qt's standard locations and the
 * application's currentLanguage property. openUrl hands an address to QDesktopServices, which
 * passes http, https and file ones to the BrowserOpener once installBrowserOpener has run; that
 * starts xdg-open and reports a failure in a message box, not through openUrl's return value.
 */
#include "app/AppVars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QVariant>

#include <pwd.h>
#include <unistd.h>

#include <vector>

// The version comes from the build (CORVANTA_PRODUCT_VERSION), which also
// writes it into the help page.
#if !defined(CORVANTA_VERSION) || !defined(CORVANTA_BUILD_REV)
#error "CORVANTA_VERSION and CORVANTA_BUILD_REV are set by app/CMakeLists.txt"
#endif
#ifndef CORVANTA_ORGANIZATION_DOMAIN
#define CORVANTA_ORGANIZATION_DOMAIN "nuvel.com"
#endif
#ifndef CORVANTA_PRODUCT_PAGE
// %1 takes the product's slug; the /en/ part is what productUrl swaps for the current language, so
// a page without that part has no language variants.
#define CORVANTA_PRODUCT_PAGE "https://www.nuvel.com/en/%1/index.php"
#endif

namespace Nuvel {

int AppVars::applicationId() { return 31; }
QString AppVars::applicationName() { return QStringLiteral("Corvanta"); }
QString AppVars::companyName() { return QStringLiteral("NUVEL"); }
QString AppVars::applicationVersion() { return QStringLiteral(CORVANTA_VERSION); }
QString AppVars::applicationBuildRev() { return QStringLiteral(CORVANTA_BUILD_REV " (64bit)"); }
QString AppVars::organizationDomain() { return QStringLiteral(CORVANTA_ORGANIZATION_DOMAIN); }
QString AppVars::supportKey() { return QStringLiteral("SupportURL"); }

QString AppVars::productUrl()
{
    QString const slug = applicationName().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    QString url = QStringLiteral(CORVANTA_PRODUCT_PAGE).arg(slug);
    QString language = QStringLiteral("en");
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QVariant const current = app->property("currentLanguage");
        if (current.isValid() && !current.toString().isEmpty())
            language = current.toString();
    }
    // With the property at "de" the default page ends as /de/corvanta/index.php?ref=btn; unset or
    // empty, the language stays en.
    url.replace(QStringLiteral("/en/"), QLatin1Char('/') + language + QLatin1Char('/'));
    if (!url.contains(QLatin1Char('?')))
        url += QStringLiteral("?ref=btn");
    return url;
}

QString AppVars::productTitle()
{
    return QStringLiteral("%1 %2 v.%3").arg(companyName(), applicationName(), applicationVersion());
}

QString Locations::commonDocuments() { return allUsersAppDataFolder() + QLatin1Char('/') + AppVars::companyName(); }

QString Locations::allUsersAppDataFolder()
{
    QStringList const dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Qt lists the user's own folder first, so a single entry means no shared one. With
    // XDG_DATA_DIRS at /usr/local/share:/usr/share the last entry, /usr/share, is taken.
    return dirs.size() > 1 ? QDir::cleanPath(dirs.last()) : QStringLiteral("/usr/share");
}

QString Locations::currentUserAppDataFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString Locations::appSupportFolder()
{
    return currentUserAppDataFolder() + QLatin1Char('/') + AppVars::companyName() + QLatin1Char('/') +
           AppVars::applicationName();
}

QString Locations::userDocumentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString Locations::userPicturesFolder() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }
QString Locations::userDesktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString Locations::getRealUserName()
{
    long const size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit; 16384 bytes are used then. The strings in entry
    // point into this buffer, so it has to live until the name is copied out.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 for a user without an entry too and leaves found null, so both are
    // tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return QString();
    // The real name is the first comma-separated field of the gecos text.
    return QString::fromUtf8(found->pw_gecos).section(QLatin1Char(','), 0, 0);
}

bool openUrl(QUrl const& url) { return QDesktopServices::openUrl(url); }

// open() shows the box without blocking, so it lives on the heap and deletes itself when closed.
// The caller goes on at once.
void sayNoBrowser(QUrl const& url)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::translate("Nuvel::AppVars", "No Web Browser"),
                                QCoreApplication::translate("Nuvel::AppVars",
                                                            "No web browser could be started to show the page."),
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setInformativeText(QCoreApplication::translate("Nuvel::AppVars", "Open it yourself at this address:\n%1")
                                .arg(url.toDisplayString()));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

namespace {

// The handler of web and file addresses: xdg-open in a process of its own,
// its output discarded; a failure is told with sayNoBrowser.
class BrowserOpener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // Called by its name through QDesktopServices, so it has to stay a slot called open that takes
    // a QUrl.
    void open(QUrl const& url)
    {
        QString const opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) {
            sayNoBrowser(url);
            return;
        }
        auto* process = new QProcess(this);
        process->setProgram(opener);
        // One argument and no shell, so an & in a query reaches xdg-open as it is.
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
            // After a failed start finished never comes, so this is the place to report and clean
            // up. Other errors return: a crash is followed by finished, and reporting it here as
            // well would show a second box.
            if (error != QProcess::FailedToStart)
                return;
            sayNoBrowser(url);
            process->deleteLater();
        });
        connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                [process, url](int code, QProcess::ExitStatus status) {
                    // xdg-open ends with 0 once a browser took the address;
                    // 3 and 4 say none could (2: a file that is not there).
                    if (status != QProcess::NormalExit || code != 0)
                        sayNoBrowser(url);
                    process->deleteLater();
                });
        process->start();
    }
};

} // namespace

void installBrowserOpener()
{
    // A second call reuses the same object. It belongs to the application and goes with it; the
    // QPointer then turns null, and a later application gets a new one.
    static QPointer<BrowserOpener> opener;
    if (!opener)
        opener = new BrowserOpener(qApp);
    for (char const* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), opener, "open");
}

} // namespace Nuvel

#include "AppVars.moc"
