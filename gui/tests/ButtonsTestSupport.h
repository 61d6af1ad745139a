#pragma once
// Shared helpers of the tests of the buttons, dialogs, colour widgets and
// panels: skins, answering a modal loop, grabbing a widget.
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace ButtonsTestSupport {

inline void applySkin(const char* name)
{
    Nuvel::Style::StyleManager::applyStyle(Nuvel::Style::StyleManager::createStyle(QLatin1String(name)));
}

// Every test starts in the light skin.
class Skinned : public ::testing::Test {
protected:
    void SetUp() override { applySkin("NuvelStyle"); }
};

// Calls `act` on the first widget `find` returns while a modal loop runs
// (polled every 5 ms, for at most 10 s); stops polling when destroyed.
class WhenOpen {
public:
    WhenOpen(std::function<QWidget*()> find, std::function<void(QWidget*)> act)
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this, find, act] {
            QWidget* w = find();
            if (!w && m_clock.elapsed() < 10000)
                return;
            m_timer.stop();
            if (w) {
                ++m_opened;
                act(w);
                // A failed check inside `act` leaves the dialog open: close
                // it rather than hang the test.
                QTimer::singleShot(1000, w, [w] {
                    if (QApplication::activeModalWidget() == w)
                        w->close();
                });
            }
        });
        m_timer.start(5);
    }
    int opened() const { return m_opened; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_opened = 0;
};

inline std::unique_ptr<WhenOpen> whenModal(std::function<void(QWidget*)> act)
{
    return std::make_unique<WhenOpen>([] { return QApplication::activeModalWidget(); }, act);
}

inline QAbstractButton* buttonNamed(QWidget* dialog, const char* name)
{
    return dialog->findChild<QAbstractButton*>(QLatin1String(name));
}

// The colour dialog answers with `colour`, or is cancelled when invalid.
inline std::unique_ptr<WhenOpen> answerColorDialog(QColor colour, QString* title = nullptr)
{
    return whenModal([colour, title](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        if (title)
            *title = dialog->windowTitle();
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

inline QImage grabbed(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}


struct SkinCase {
    const char* style;
};


// gtest names of the skin cases.
inline std::string skinName(const ::testing::TestParamInfo<SkinCase>& info)
{
    return std::string(info.param.style);
}

// An icon whose every mode and state is one solid colour.
inline QIcon stateIcon()
{
    QIcon icon;
    auto add = [&](QIcon::Mode mode, QIcon::State state, QColor c) {
        QPixmap p(16, 16);
        p.fill(c);
        icon.addPixmap(p, mode, state);
    };
    add(QIcon::Normal, QIcon::Off, QColor(10, 0, 0));
    add(QIcon::Normal, QIcon::On, QColor(20, 0, 0));
    add(QIcon::Active, QIcon::Off, QColor(30, 0, 0));
    add(QIcon::Active, QIcon::On, QColor(40, 0, 0));
    add(QIcon::Disabled, QIcon::Off, QColor(50, 0, 0));
    add(QIcon::Disabled, QIcon::On, QColor(60, 0, 0));
    return icon;
}

} // namespace ButtonsTestSupport
