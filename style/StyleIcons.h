#pragma once
// Skin icons and the small functions with which widget code marks a widget
// for the skin. An icon is a set of image files sharing a prefix, one per
// look: either the plain set (p.png, p-hover.png, p-clicked.png,
// p-disabled.png) or the state set (p-normal.png, p-normal-hovered.png,
// p-normal-clicked.png, p-normal-disabled.png, p-checked.png,
// p-checked-hovered.png, p-checked-clicked.png, p-checked-disabled.png).
// Images are read through Qt's file layer, so "$/" names come from a zip
// skin. GUI thread only.

#include <QIcon>
#include <QIconEngine>
#include <QString>

class QAbstractButton;
class QComboBox;
class QFrame;
class QWidget;

namespace Nuvel {
namespace Style {

// The icon of prefix p; empty when p is empty or neither p.png nor
// p-normal.png loads. The plain set wins when both exist.
QIcon iconFromFiles(QString const& prefix);

// For an absolute prefix (StyleManager::isAbsoluteName), the fixed icon of
// iconFromFiles; for a relative one, an icon on a StyleIconEngine, which
// follows skin changes and is never null (it draws nothing and reports no
// sizes when no skin holds the images).
QIcon iconByPrefix(QString const& prefix);

// Keeps an icon in step with the application style's skin root: the icon
// is rebuilt lazily when it is drawn or measured after the root changed.
class StyleIconEngine : public QIconEngine
{
public:
    explicit StyleIconEngine(QString const& prefix);
    ~StyleIconEngine() override;

    void paint(QPainter* painter, QRect const& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(QSize const& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(QSize const& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off) const override;
    QIconEngine* clone() const override;

private:
    void rebuild();
    void refresh();

    QString m_cachedResourcePath;
    QString m_prefix;
    QIcon m_icon;
};

// Sets "nuvelShape"; a button with an icon gets its icon's own size (up to
// 512 x 512) as icon size.
void setNuvelShape(QWidget* widget, char const* shape);
// Sets "nuvelShape", "nuvelIcon" and the icon of the prefix; the icon size
// is left alone.
void setStyleIcon(QAbstractButton* button, char const* prefix, char const* shape);
// Sets "nuvelIcon"; the icon of the prefix when it is not empty (with the
// icon size of setNuvelShape when the button has a shape).
void setNuvelIcon(QAbstractButton* button, char const* prefix);
// A sunken panel of width 1 with the skin's component colours.
void setComponentPalette(QFrame* frame);
// Switches a combo box between editable and not. An editable box's line
// edit no longer selects or adds an item by itself when editing finishes.
// The third flag has no effect.
void setEditable(QComboBox* combo, bool editable, bool = false);

} // namespace Style
} // namespace Nuvel
