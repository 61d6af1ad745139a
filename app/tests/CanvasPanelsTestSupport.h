#pragma once
// Helpers shared by the canvas panel tests: a player that answers the next
// modal dialogs, and small images written to a temporary folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace CanvasTest {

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

} // namespace CanvasTest
