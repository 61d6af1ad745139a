#pragma once
// Helpers shared by the canvas panel tests: a player that answers the next
// modal dialogs, small images written to a temporary folder, and settings
// in a folder of a test's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <QBuffer>
#include <QFile>

#include <zlib.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace CanvasTest {

// The settings folder the program gives every test (CanvasPanelsTestMain.cpp).
QString programSettingsFolder();

// The panels' settings in a temporary folder of the test's own while the
// object lives. Its end points the settings at the program's folder again
// before it removes its own, so that nothing written later (a panel of a
// later test) makes the removed folder again and leaves it behind.
class OwnSettingsFolder
{
public:
    OwnSettingsFolder() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path()); }
    ~OwnSettingsFolder() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, programSettingsFolder()); }
    OwnSettingsFolder(OwnSettingsFolder const&) = delete;
    OwnSettingsFolder& operator=(OwnSettingsFolder const&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(QString const& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Plays the user: each step runs once on the next modal dialog of type T
// that opens. Steps left over when the object dies, and dialogs beyond the
// steps (rejected), are failures.
template <typename T> class DialogPlayer
{
public:
    using Step = std::function<void(T*)>;
    explicit DialogPlayer(std::initializer_list<Step> steps)
        : m_steps(steps)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    ~DialogPlayer() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog steps never ran"; }
    int seen() const { return m_seen; }

private:
    void poll()
    {
        QDialog* any = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!any || !any->isVisible() || any == m_last)
            return;
        m_last = any;
        QObject::connect(any, &QDialog::finished, &m_timer, [this] { m_last = nullptr; });
        ++m_seen;
        T* dialog = qobject_cast<T*>(any);
        if (!dialog || m_steps.empty()) {
            ADD_FAILURE() << "an unexpected dialog: " << any->metaObject()->className();
            any->reject();
            return;
        }
        Step step = m_steps.front();
        m_steps.pop_front();
        step(dialog);
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
    QPointer<QDialog> m_last;
    int m_seen = 0;
};

// An opaque image of one colour.
inline QImage solidImage(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// PNG bytes of an opaque image of one colour.
inline QByteArray pngBytes(int w, int h, QColor colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solidImage(w, h, colour).save(&buffer, "PNG");
    return bytes;
}

// Writes a zip archive of stored members in the given order; a name ending
// in '/' is a folder entry. Returns false when the file cannot be written.
inline bool writeStoredZip(QString const& path, std::vector<std::pair<QByteArray, QByteArray>> const& members)
{
    auto put16 = [](QByteArray& b, int v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    auto put32 = [](QByteArray& b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray body;
    QByteArray dir;
    for (auto const& m : members) {
        bool const folder = m.first.endsWith('/');
        quint32 const crc = quint32(crc32(0, reinterpret_cast<Bytef const*>(m.second.constData()), uInt(m.second.size())));
        quint32 const offset = quint32(body.size());
        put32(body, 0x04034B50);
        put16(body, 10);
        put16(body, 0);
        put16(body, 0);
        put32(body, 0);
        put32(body, crc);
        put32(body, quint32(m.second.size()));
        put32(body, quint32(m.second.size()));
        put16(body, m.first.size());
        put16(body, 0);
        body += m.first;
        body += m.second;

        put32(dir, 0x02014B50);
        put16(dir, 20);
        put16(dir, 10);
        put16(dir, 0);
        put16(dir, 0);
        put32(dir, 0);
        put32(dir, crc);
        put32(dir, quint32(m.second.size()));
        put32(dir, quint32(m.second.size()));
        put16(dir, m.first.size());
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put32(dir, folder ? 0x10 : 0);
        put32(dir, offset);
        dir += m.first;
    }
    QByteArray out = body + dir;
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, int(members.size()));
    put16(out, int(members.size()));
    put32(out, quint32(dir.size()));
    put32(out, quint32(body.size()));
    put16(out, 0);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// A small library of the user's own: nested folders, a folder whose images
// lie only in a subfolder, an undecodable member and a file that is not an
// image.
inline bool writeUserLibrary(QString const& path)
{
    return writeStoredZip(path, {
        {"Textures/", {}},
        {"Textures/a.png", pngBytes(64, 32, Qt::red)},
        {"Textures/b.PNG", pngBytes(200, 100, Qt::green)},
        {"Textures/bad.png", QByteArray("\x89PNG but nothing after it")},
        {"Textures/readme.txt", QByteArray("not an image")},
        {"Textures/Sub/", {}},
        {"Textures/Sub/Deep/", {}},
        {"Textures/Sub/Deep/c.png", pngBytes(10, 10, Qt::blue)},
        {"Empty/", {}},
        {"Empty/Inner/", {}},
        {"Empty/Inner/d.png", pngBytes(20, 30, Qt::yellow)},
    });
}

} // namespace CanvasTest
