// A second program for the system clipboard tests.
//   clip_helper put FORMAT FILE   offer FILE's bytes under FORMAT, print
//                                 "ready", keep the clipboard until stdin closes
//   clip_helper get FORMAT FILE   write the clipboard's FORMAT bytes to FILE
//                                 (exit 1 when it has none)
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString format = QString::fromLocal8Bit(argv[2]);
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (mode == QLatin1String("put")) {
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        QMimeData* data = new QMimeData;
        data->setData(format, file.readAll());
        QGuiApplication::clipboard()->setMimeData(data);
        std::printf("ready\n");
        std::fflush(stdout);
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&] {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                app.quit();
        });
        return app.exec();
    }
    if (mode == QLatin1String("get")) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasFormat(format))
            return 1;
        const QByteArray bytes = data->data(format);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly))
            return 1;
        file.write(bytes);
        return 0;
    }
    return 2;
}
