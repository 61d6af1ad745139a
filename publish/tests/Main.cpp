// The share feature's tests run in a private home: settings, the token file
// and the cookie file go to a temporary folder, the token store is the
// user-only file (no keyring is asked), and the application object carries
// the name the program's own has, so that save options read and write their
// settings as they do in the program.

#include "document/fileformat/formats/RegisterFormats.h"
#include "publish/tests/PublishTestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

class NuvelApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;
};

int main(int argc, char** argv)
{
    QTemporaryDir home;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", qPrintable(home.path() + "/config"), 1);
    setenv("XDG_DATA_HOME", qPrintable(home.path() + "/data"), 1);
    setenv("XDG_CACHE_HOME", qPrintable(home.path() + "/cache"), 1);
    setenv("CORVANTA_SECRET_STORE", "file", 1);
    unsetenv("CORVANTA_PUBLISH_ENDPOINTS");
    // The real sign-in browser (QtWebEngine) needs GL contexts shared
    // before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    NuvelApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("NUVEL"));
    app.setApplicationName(QStringLiteral("Corvanta"));
    Nuvel::Document::FileFormat::RegisterImageFormats();
    Nuvel::Publish::Testing::InstallFakeBrowser();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "Main.moc"
