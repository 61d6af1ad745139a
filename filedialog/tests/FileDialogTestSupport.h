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

#include <gtest/gtest.h>

#include <functional>

namespace FileDialogTest {

inline bool WaitUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

// Lets queued work (delayed sorts, deliveries) run for a moment.
inline void Settle(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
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
