#include "publish/PublisherFactory.h"
#include "publish/PublishDialog.h"
#include "publish/ServiceEndpoints.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace Nuvel::Publish;

namespace {

ServiceEndpoints dropboxDefaults()
{
    ServiceEndpoints e;
    e.service = QStringLiteral("Dropbox");
    e.urls.insert(QStringLiteral("api"), QUrl(QStringLiteral("https://api.dropbox.com/1")));
    e.hosts = QStringList{QStringLiteral("www.dropbox.com")};
    return e;
}

struct EnvOverride {
    explicit EnvOverride(const QString& path) { qputenv("CORVANTA_PUBLISH_ENDPOINTS", path.toLocal8Bit()); }
    ~EnvOverride() { qunsetenv("CORVANTA_PUBLISH_ENDPOINTS"); }
};

} // namespace

TEST(Endpoints, OpenableAddresses)
{
    ServiceEndpoints live = dropboxDefaults();
    ServiceEndpoints test = live;
    test.testMode = true;
    test.hosts = QStringList{QStringLiteral("127.0.0.1")};
    struct Case {
        const char* url;
        bool live;
        bool test;
    };
    const std::vector<Case> cases = {
        {"https://www.dropbox.com/s/abc/photo.jpeg", true, false},
        {"https://WWW.Dropbox.com/s/abc", true, false},
        {"http://www.dropbox.com/s/abc", false, false},
        {"https://www.dropbox.com.evil.net/s", false, false},
        {"https://evil.net/www.dropbox.com", false, false},
        {"https://user@www.dropbox.com/s", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"http://127.0.0.1:8443/show", false, true},
        {"https://127.0.0.1:8443/show", false, true},
        {"http://10.0.0.1/show", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableAddress(QUrl(QString::fromLatin1(c.url)), live), c.live) << c.url;
        EXPECT_EQ(IsOpenableAddress(QUrl(QString::fromLatin1(c.url)), test), c.test) << c.url;
    }
}

TEST(Endpoints, PathSegmentsAreEncoded)
{
    EXPECT_EQ(EncodePathSegments(QStringLiteral("/Photos/My pic?.jpeg")), QStringLiteral("/Photos/My%20pic%3F.jpeg"));
    EXPECT_EQ(EncodePathSegments(QStringLiteral("/a#b/c&upload_id=1")), QStringLiteral("/a%23b/c%26upload_id%3D1"));
    EXPECT_EQ(EncodePathSegments(QStringLiteral("/Caf\u00e9")), QStringLiteral("/Caf%C3%A9"));
    const QUrl url = AppendPath(QUrl(QStringLiteral("https://api.example.com/1/commit/dropbox")),
                                QStringLiteral("/Work/a?root=x#y.jpeg"));
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              QStringLiteral("https://api.example.com/1/commit/dropbox/Work/a%3Froot%3Dx%23y.jpeg"));
    EXPECT_TRUE(url.query().isEmpty());
    EXPECT_TRUE(url.fragment().isEmpty());
}

TEST(Endpoints, OverrideIsHonouredOnlyOnLoopback)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("endpoints.ini"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Dropbox/api"), QStringLiteral("https://127.0.0.1:4443/1"));
        file.setValue(QStringLiteral("Dropbox/hosts"), QStringList{QStringLiteral("127.0.0.1")});
        file.setValue(QStringLiteral("Dropbox/clientId"), QStringLiteral("test-id"));
        file.setValue(QStringLiteral("Flickr/api"), QStringLiteral("https://attacker.example/rest"));
    }
    EnvOverride env(path);
    const ServiceEndpoints dropbox = LoadEndpoints(dropboxDefaults());
    EXPECT_TRUE(dropbox.testMode);
    EXPECT_EQ(dropbox.url(QStringLiteral("api")), QUrl(QStringLiteral("https://127.0.0.1:4443/1")));
    EXPECT_EQ(LoadClientCredentials(QStringLiteral("Dropbox")).id, QByteArray("test-id"));

    ServiceEndpoints flickrDefaults;
    flickrDefaults.service = QStringLiteral("Flickr");
    flickrDefaults.urls.insert(QStringLiteral("api"), QUrl(QStringLiteral("https://api.flickr.com/services/rest")));
    const ServiceEndpoints flickr = LoadEndpoints(flickrDefaults);
    EXPECT_FALSE(flickr.testMode);
    EXPECT_EQ(flickr.url(QStringLiteral("api")), QUrl(QStringLiteral("https://api.flickr.com/services/rest")));
}

TEST(PublisherFactory, NamesAreExactAndOthersGiveNull)
{
    EXPECT_EQ(PublisherServiceNames(), QStringList({"Facebook", "Twitter", "Flickr", "Tumblr", "Google+", "Dropbox"}));
    EXPECT_FALSE(SetPublisherCreator(QStringLiteral("MySpace"), [](QWidget*) { return nullptr; }));
    int made = 0;
    ASSERT_TRUE(SetPublisherCreator(QStringLiteral("Google+"), [&made](QWidget* parent) {
        ++made;
        return new PublishDialog(parent);
    }));
    std::unique_ptr<PublishDialog> dialog(MakePublishDialog(QStringLiteral("Google+"), nullptr));
    EXPECT_NE(dialog, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(MakePublishDialog(QStringLiteral("google+"), nullptr), nullptr);
    EXPECT_EQ(MakePublishDialog(QStringLiteral("facebook"), nullptr), nullptr);
    EXPECT_EQ(MakePublishDialog(QStringLiteral("MySpace"), nullptr), nullptr);
    EXPECT_EQ(MakePublishDialog(QString(), nullptr), nullptr);
    EXPECT_EQ(made, 1);
    SetPublisherCreator(QStringLiteral("Google+"), nullptr);
}
