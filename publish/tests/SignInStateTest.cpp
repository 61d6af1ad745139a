/*
 * Covers the two halves of the state check and the navigation filter of the sign-in browser.
 * WithState puts a fresh value into the authorisation address and hands it to the caller, and
 * StateMatches later accepts a callback only if it carries that value. The last test drives the
 * filter through a browser with no view, so addresses are judged without loading a page and the
 * outcome is seen in its signals.
 */
#include "publish/SignInBrowser.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

using namespace Nuvel::Publish;

TEST(SignInState, AuthorisationGainsAStateWhenItHasNone)
{
    QString state;
    const QUrl url = WithState(QUrl(QStringLiteral("https://www.example.com/oauth2/authorize?client_id=c&response_type=token")), state);
    // 32 hexadecimal digits and 4 hyphens make 36: a UUID without braces, like the sample value in
    // the next test.
    EXPECT_EQ(state.size(), 36);
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("state")), state);
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("client_id")), QStringLiteral("c"));
    QString second;
    WithState(QUrl(QStringLiteral("https://www.example.com/a")), second);
    EXPECT_NE(state, second);

    QString kept;
    const QUrl given(QStringLiteral("https://www.example.com/a?state=mine"));
    // A state already in the address wins over a new one, and the caller gets it back to compare
    // the callback with.
    EXPECT_EQ(WithState(given, kept), given);
    EXPECT_EQ(kept, QStringLiteral("mine"));
}

TEST(SignInState, CallbackMustCarryExactlyOurState)
{
    const QString state = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    struct Case {
        const char* url;
        bool ok;
    };
    // The state may stand in the query or the fragment, but only once over both. The sixth address
    // fails although its fragment is right, the seventh although both copies are.
    const std::vector<Case> cases = {
        {"http://localhost/cb#access_token=T&state=0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {"http://localhost/cb?code=C&state=0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {"http://localhost/cb#access_token=T", false},
        {"http://localhost/cb#access_token=T&state=other", false},
        {"http://localhost/cb#access_token=T&state=", false},
        {"http://localhost/cb?state=other#state=0f8fad5b-d9cb-469f-a165-70867728950e", false},
        {"http://localhost/cb?state=0f8fad5b-d9cb-469f-a165-70867728950e&state=0f8fad5b-d9cb-469f-a165-70867728950e", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StateMatches(QUrl(QString::fromLatin1(c.url)), state), c.ok) << c.url;
    // An empty expected state matches nothing, not even an empty one in the callback.
    EXPECT_FALSE(StateMatches(QUrl(QStringLiteral("http://localhost/cb?state=")), QString()));
}

TEST(SignInState, CallbackAddressMatchesSchemeHostPortAndPath)
{
    class Probe : public SignInBrowser {
    public:
        QWidget* widget() override { return nullptr; }
        void load(const QUrl&) override {}
        void stop() override {}
        void back() override {}
        bool canGoBack() const override { return false; }
        // True lets the view follow the address; false means the filter has dealt with it.
        bool navigate(const QUrl& url) { return interceptNavigation(url); }
    };
    Probe probe;
    probe.setCallback(QUrl(QStringLiteral("http://localhost/sign-in-with-twitter/")));
    probe.setAllowedHosts({QStringLiteral("api.twitter.com")});
    QList<QUrl> caught, external;
    QObject::connect(&probe, &SignInBrowser::callbackReached, [&](const QUrl& u) { caught.append(u); });
    QObject::connect(&probe, &SignInBrowser::externalLinkRequested, [&](const QUrl& u) { external.append(u); });

    EXPECT_FALSE(probe.navigate(QUrl(QStringLiteral("http://localhost/sign-in-with-twitter/?oauth_verifier=V"))));
    // Letter case in scheme and host does not count, and port 80 equals no port for http.
    EXPECT_FALSE(probe.navigate(QUrl(QStringLiteral("HTTP://LOCALHOST:80/sign-in-with-twitter/"))));
    EXPECT_EQ(caught.size(), 2);
    // Another path or port on the same host is no callback (and not allowed).
    EXPECT_FALSE(probe.navigate(QUrl(QStringLiteral("http://localhost:8080/sign-in-with-twitter/"))));
    EXPECT_FALSE(probe.navigate(QUrl(QStringLiteral("http://localhost/other/"))));
    EXPECT_EQ(caught.size(), 2);
    // Both near misses are reported as external links, not silently dropped.
    EXPECT_EQ(external.size(), 2);
    EXPECT_TRUE(probe.navigate(QUrl(QStringLiteral("https://api.twitter.com/oauth/authorize?oauth_token=t"))));
}
