#pragma once
// Helpers of the file dialog's model, provider and view tests: waits that
// keep events flowing, and small files and images written into folder trees
// the tests make.

#include "filedialog/FileSystemModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace FileDialogTest {

// Runs the event loop until `done` holds. The bound only keeps a broken
// case from hanging the program: no test expects it to pass, so it lies far
// past what a loaded machine needs. Events are processed at least once.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    do {
        if (done())
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    } while (t.elapsed() < ms);
    return done();
}

// Lets queued work (delayed sorts, deliveries) run: the event loop runs
// until a timer of `ms` started now has fired, so that every timer started
// before it with a shorter interval has fired too, however slowly the
// machine runs.
inline void Settle(int ms = 50)
{
    bool fired = false;
    QTimer::singleShot(ms, [&fired] { fired = true; });
    WaitUntil([&fired] { return fired; }, 600000);
    QCoreApplication::processEvents();
}

inline void WriteBytes(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    if (size > 0)
        f.write(QByteArray(int(size), 'x'));
}

// A PNG of w x h; `format` decides its bits per pixel.
inline void WritePng(const QString& path, int w, int h, QImage::Format format = QImage::Format_RGB888,
                     QColor colour = QColor(200, 40, 40))
{
    QImage image(w, h, format);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// The names of the rows under `parent`, in row order.
inline QStringList RowNames(const Nuvel::Document::FileFormat::NuvelFileSystemModel& model,
                            const QModelIndex& parent)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r)
        out.append(model.data(model.index(r, 0, parent)).toString());
    return out;
}

// Shows `path` in the model and waits until it shows `rows` entries.
inline QModelIndex ShowFolder(Nuvel::Document::FileFormat::NuvelFileSystemModel& model, const QString& path,
                              int rows)
{
    model.setRootPath(path);
    WaitUntil([&] { return model.rowCount(model.index(path)) == rows; });
    Settle(20);
    return model.index(path);
}

} // namespace FileDialogTest
