/*
 * Builds icons from sets of image files and keeps them in step with the skin in use. A prefix
 * passes through iconByPrefix, which either loads a fixed icon or wraps the prefix in an engine
 * that remembers the resource path its images came from. On each draw or size query the engine
 * compares that path with the style's current one and reloads when they differ, so no skin change
 * has to be announced. The widget helpers store shape and icon names as dynamic properties and set
 * icons through the same route.
 */
#include "style/StyleIcons.h"

#include "style/SkinFiles.h"

#include "style/Skin.h"
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVariant>

namespace Nuvel {
namespace Style {

namespace {

// Read afresh on each call, so a new application style is noticed. Without a style or the property
// the path is empty, and prefixes are then used as they stand.
QString currentResourcePath()
{
    QStyle const* style = QApplication::style();
    return style ? style->property("ResourcePath").toString() : QString();
}

bool load(QString const& file, QPixmap& out) { return loadSkinImage(file, out); }

} // namespace

QIcon iconFromFiles(QString const& p)
{
    QIcon icon;
    if (p.isEmpty())
        return icon;
    QPixmap plain;
    if (load(p + QStringLiteral(".png"), plain)) {
        icon.addPixmap(plain, QIcon::Normal, QIcon::Off);
        QPixmap hover, clicked, disabled;
        bool const hasHover = load(p + QStringLiteral("-hover.png"), hover);
        // An Active pixmap is added even without a hover image, so the icon does not depend on
        // QIcon's own choice for that mode.
        icon.addPixmap(hasHover ? hover : plain, QIcon::Active, QIcon::Off);
        // The pressed look falls back to the hover image. With neither file, no On pixmap is added
        // and QIcon picks among the Off ones.
        if (load(p + QStringLiteral("-clicked.png"), clicked))
            icon.addPixmap(clicked, QIcon::Active, QIcon::On);
        else if (hasHover)
            icon.addPixmap(hover, QIcon::Active, QIcon::On);
        if (load(p + QStringLiteral("-disabled.png"), disabled))
            icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
        return icon;
    }
    QPixmap normal;
    if (!load(p + QStringLiteral("-normal.png"), normal))
        return icon;
    QPixmap image;
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    // Each look falls back to the one before it: clicked to hovered, hovered to normal. With only
    // -normal.png and -normal-hovered.png, Active and Selected both show the hovered image.
    QPixmap const active = load(p + QStringLiteral("-normal-hovered.png"), image) ? image : normal;
    icon.addPixmap(active, QIcon::Active, QIcon::Off);
    QPixmap const selected = load(p + QStringLiteral("-normal-clicked.png"), image) ? image : active;
    icon.addPixmap(selected, QIcon::Selected, QIcon::Off);
    // No fallback here: without a disabled image QIcon derives the disabled look from the pixmaps
    // it has.
    if (load(p + QStringLiteral("-normal-disabled.png"), image))
        icon.addPixmap(image, QIcon::Disabled, QIcon::Off);
    QPixmap checked;
    if (load(p + QStringLiteral("-checked.png"), checked)) {
        icon.addPixmap(checked, QIcon::Normal, QIcon::On);
        QPixmap const activeOn = load(p + QStringLiteral("-checked-hovered.png"), image) ? image : checked;
        icon.addPixmap(activeOn, QIcon::Active, QIcon::On);
        // The same chain for the On state: checked-clicked, else checked-hovered, else checked.
        icon.addPixmap(load(p + QStringLiteral("-checked-clicked.png"), image) ? image : activeOn, QIcon::Selected,
                       QIcon::On);
        if (load(p + QStringLiteral("-checked-disabled.png"), image))
            icon.addPixmap(image, QIcon::Disabled, QIcon::On);
    } else {
        // Without a checked image the icon still shows a change when it is on and active: it takes
        // the clicked look of the Off state, or that look's fallback.
        icon.addPixmap(selected, QIcon::Active, QIcon::On);
    }
    return icon;
}

StyleIconEngine::StyleIconEngine(QString const& prefix)
    : m_prefix(prefix)
{
    rebuild();
}

StyleIconEngine::~StyleIconEngine() = default;

void StyleIconEngine::rebuild()
{
    // Recorded even if no image loads, so a skin lacking this icon is searched once per path and
    // not again at each paint.
    m_cachedResourcePath = currentResourcePath();
    m_icon = iconFromFiles(m_cachedResourcePath + m_prefix);
    QStyle const* style = QApplication::style();
    // Under NuvelStyle a missing set leaves the icon empty; under another style, or none, the
    // built-in images are tried.
    if (m_icon.isNull() && (!style || style->objectName() != QLatin1String("NuvelStyle")))
        m_icon = iconFromFiles(QStringLiteral(":/style/") + m_prefix);
}

void StyleIconEngine::refresh()
{
    // Only the path is compared. Files changed under the same path are not noticed.
    if (currentResourcePath() != m_cachedResourcePath)
        rebuild();
}

void StyleIconEngine::paint(QPainter* painter, QRect const& rect, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize StyleIconEngine::actualSize(QSize const& size, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    return m_icon.actualSize(size, mode, state);
}

QPixmap StyleIconEngine::pixmap(QSize const& size, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    return m_icon.pixmap(size, mode, state);
}

QList<QSize> StyleIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) const
{
    // The base class declares this query const, yet it may have to reload the images first, as the
    // other queries do.
    const_cast<StyleIconEngine*>(this)->refresh();
    return m_icon.availableSizes(mode, state);
}

QIconEngine* StyleIconEngine::clone() const
{
    auto* copy = new StyleIconEngine(m_prefix);
    // The constructor has already loaded an icon; path and icon are then replaced together, so
    // that the pair stays consistent and a stale copy reloads at its next use.
    copy->m_cachedResourcePath = m_cachedResourcePath;
    copy->m_icon = m_icon;
    return copy;
}

QIcon iconByPrefix(QString const& prefix)
{
    if (StyleManager::isAbsoluteName(prefix))
        return iconFromFiles(prefix);
    // QIcon takes ownership of the engine.
    return QIcon(new StyleIconEngine(prefix));
}

namespace {

void fitIconSize(QAbstractButton* button)
{
    // actualSize does not scale small images up, so the 512 limit only shrinks larger ones: a 24 x
    // 24 image gives an icon size of 24 x 24.
    if (!button->icon().isNull())
        button->setIconSize(button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off));
}

} // namespace

void setNuvelShape(QWidget* widget, char const* shape)
{
    widget->setProperty(nuvelShapeProperty, QString::fromLatin1(shape));
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        fitIconSize(button);
}

void setStyleIcon(QAbstractButton* button, char const* prefix, char const* shape)
{
    button->setProperty(nuvelShapeProperty, QString::fromLatin1(shape));
    button->setProperty(nuvelIconProperty, QString::fromLatin1(prefix));
    button->setIcon(iconByPrefix(QString::fromLatin1(prefix)));
}

void setNuvelIcon(QAbstractButton* button, char const* prefix)
{
    button->setProperty(nuvelIconProperty, QString::fromLatin1(prefix));
    QIcon const icon = iconByPrefix(QString::fromLatin1(prefix));
    // Only an absolute prefix can give a null icon here. The button then keeps its old icon,
    // though the property already names the new prefix.
    if (icon.isNull())
        return;
    button->setIcon(icon);
    if (!button->property(nuvelShapeProperty).toString().isEmpty())
        fitIconSize(button);
}

void setComponentPalette(QFrame* frame)
{
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    QPalette const standard = QApplication::style()->standardPalette();
    palette.setBrush(QPalette::All, QPalette::Light,
                     QBrush(Skin::getColor(Skin::ComponentLight, QColor(255, 255, 255))));
    palette.setBrush(QPalette::All, QPalette::Dark, QBrush(Skin::getColor(Skin::ComponentDark, QColor(162, 162, 162))));
    // Base and text roles take the standard palette's window colours group by group, so that the
    // disabled look stays distinct.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Base, QBrush(standard.color(group, QPalette::Window)));
        palette.setBrush(group, QPalette::Text, QBrush(standard.color(group, QPalette::WindowText)));
        palette.setBrush(group, QPalette::Highlight, QBrush(standard.color(group, QPalette::Mid)));
        palette.setBrush(group, QPalette::HighlightedText, QBrush(standard.color(group, QPalette::WindowText)));
    }
    frame->setPalette(palette);
}

void setEditable(QComboBox* combo, bool editable, bool)
{
    if (combo->isEditable() == editable)
        return;
    // Qt's own switch does the line edit, popup and delegate work; then the
    // line edit's editingFinished is cut from the box, so finishing an edit
    // neither selects nor adds an item by itself.
    combo->setEditable(editable);
    // The line edit exists only after the box has become editable, so the disconnect has to follow
    // setEditable.
    if (editable && combo->lineEdit())
        QObject::disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
    combo->update();
}

} // namespace Style
} // namespace Nuvel
