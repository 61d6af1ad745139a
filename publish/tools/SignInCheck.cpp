// corvanta-signin-check MODULE: starts the sign-in browser's page view from
// MODULE (CorvantaWebEngine.so) on a small page and exits 0 once the page
// loaded. The share dialog runs it before it starts the browser in its own
// process: a browser that cannot start (its sandbox refused, no usable
// graphics, a missing library) ends this process, never the editor's.
//
// Exit status: 0 loaded, 2 usage, 3 module not loadable, 4 no answer in
// time, 5 the page did not load. What the browser printed goes to stderr.

#include "publish/WebSignInView.h"

#include <QApplication>
#include <QLibrary>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvanta-signin-check MODULE\n");
        return 2;
    }
    QLibrary library(QString::fromLocal8Bit(argv[1]));
    auto factory = reinterpret_cast<Nuvel::Publish::WebSignInViewFactory>(
        library.resolve(Nuvel::Publish::kWebSignInViewFactory));
    if (!factory) {
        std::fprintf(stderr, "%s\n", qPrintable(library.errorString()));
        return 3;
    }
    int status = 4;
    Nuvel::Publish::WebSignInHooks hooks;
    hooks.navigate = [](const QUrl&) { return true; };
    hooks.loadFinished = [&status](bool ok) {
        status = ok ? 0 : 5;
        QCoreApplication::quit();
    };
    QWidget parent;
    std::unique_ptr<Nuvel::Publish::WebSignInView> view(factory(&parent, hooks));
    view->load(QUrl(QStringLiteral("data:text/html,<title>ok</title>")));
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    app.exec();
    if (status == 4)
        std::fprintf(stderr, "no answer within 30 seconds\n");
    return status;
}
