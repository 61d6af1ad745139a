#pragma once
// Helpers of the widget tests: skins by name and pixel reads of a grab.

#include "style/StyleManager.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace GuiTest {

// Installs the skin `name` ("NuvelStyle", "DarkStyle") for the test.
inline void useSkin(char const* name)
{
    using Nuvel::Style::StyleManager;
    StyleManager::applyStyle(StyleManager::createStyle(QString::fromLatin1(name)));
}

// The widget drawn offscreen at its current size.
inline QImage grabImage(QWidget& w)
{
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.ensurePolished();
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace GuiTest
