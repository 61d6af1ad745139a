/*
 * Paints the image grid's items and the folder tree's branch icons. For an item, paint() places
 * the decoration rectangle, draws a frame along its edge and maps the image onto the rectangle
 * that imageRect() works out. The tree style loads its two pixmaps once, when it is made, and
 * picks one by the state of the branch. Items without an image and other style elements go to the
 * standard drawing.
 */
#include "app/ZipViewDelegates.h"

#include "app/PanelResources.h"
#include "gui/NVLProgressBarStyle.h"
#include "style/StyleManager.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOption>

namespace Nuvel {
namespace ZipViewer {

cListDelegate::cListDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

cListDelegate::~cListDelegate() = default;

QSize cListDelegate::sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    (void)index;
    // The margin is added once in each direction, so a decoration of 112 by 112 with a margin of 6
    // gives 118 by 118.
    return option.decorationSize + QSize(margin, margin);
}

// For a decoration of 112 by 112 at (0, 0) and a margin of 6, the inner area is 100 by 100 at (6,
// 6). An image of 200 by 100 shrinks to 100 by 50 and lands at (6, 31); one of 40 by 40 keeps its
// size and lands at (36, 36).
QRect cListDelegate::imageRect(QRect const& decoration, QSize const& imageSize) const
{
    QRect const inner = decoration.adjusted(margin, margin, -margin, -margin);
    QSize size = imageSize;
    if (size.width() > inner.width() || size.height() > inner.height())
        size.scale(inner.size(), Qt::KeepAspectRatio);
    return QRect(inner.x() + (inner.width() - size.width()) / 2, inner.y() + (inner.height() - size.height()) / 2,
                 size.width(), size.height());
}

void cListDelegate::paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    QImage const image = index.isValid() ? index.data(Qt::DecorationRole).value<QImage>() : QImage();
    if (image.isNull()) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    // The decoration rectangle in the item by the decoration position.
    QRect const r = option.rect;
    QSize const ds = option.decorationSize;
    QRect d;
    switch (option.decorationPosition) {
    case QStyleOptionViewItem::Left:
        d = QRect(r.x(), r.y() + (r.height() - ds.height()) / 2, ds.width(), ds.height());
        break;
    case QStyleOptionViewItem::Right:
        // QRect::right() is x + width - 1, hence the + 1. In an item 120 wide at x 0, a decoration
        // 112 wide starts at 8.
        d = QRect(r.right() + 1 - ds.width(), r.y() + (r.height() - ds.height()) / 2, ds.width(), ds.height());
        break;
    case QStyleOptionViewItem::Bottom:
        d = QRect(r.x() + (r.width() - ds.width()) / 2, r.bottom() + 1 - ds.height(), ds.width(), ds.height());
        break;
    case QStyleOptionViewItem::Top:
    default:
        d = QRect(r.x() + (r.width() - ds.width()) / 2, r.y(), ds.width(), ds.height());
        break;
    }

    painter->save();
    bool const selected = option.state & QStyle::State_Selected;
    // Disabled takes precedence over active, so a disabled item in the active window gets the
    // disabled colours.
    QPalette::ColorGroup const group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
    QBrush brush;
    if (use_palette)
        brush = option.palette.brush(group, selected ? selected_role : normal_role);
    else
        brush = QBrush(selected ? selected_color : normal_color);
    brush.setStyle(Qt::SolidPattern);
    // The pen is centred on the outline. Moving the outline in by half the width, 2 for a width of
    // 4, keeps the frame inside the decoration.
    int const half = frame_width / 2;
    painter->setPen(QPen(brush, frame_width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(d.adjusted(half, half, -half, -half));

    QRect const target = imageRect(d, image.size());
    // Viewport and window together scale image coordinates to the target, so drawing at (0, 0)
    // fills it. This must follow the frame, which is drawn in item coordinates, and restore() has
    // to undo it before the next item.
    painter->setViewport(target);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setWindow(image.rect());
    painter->drawImage(QPoint(0, 0), image);
    painter->restore();
}

cTreeStyle::cTreeStyle()
{
    using Style::StyleManager;
    GUI::initPanelResources();
    // The flag is read only here; a later change of it shows once a new style object is made, as
    // readDir does.
    bool const bw = NVLProgressBarStyle::usingNuvelStyle;
    closed_pixmap = QPixmap(StyleManager::realName(bw ? QStringLiteral("skin/zip_folder_normal_bw.png")
                                                      : QStringLiteral("skin/zip_folder_normal.png")));
    open_pixmap = QPixmap(StyleManager::realName(bw ? QStringLiteral("skin/zip_folder_open_bw.png")
                                                    : QStringLiteral("skin/zip_folder_open.png")));
}

cTreeStyle::~cTreeStyle() = default;

void cTreeStyle::drawPrimitive(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                               QWidget const* widget) const
{
    // Only the branch cell next to the item itself has State_Item; the cells of outer levels go to
    // the application's style.
    if (element == PE_IndicatorBranch && option && (option->state & State_Item)) {
        bool const children = option->state & State_Children;
        bool const open = option->state & State_Open;
        bool const selected = option->state & State_Selected;
        // A folder with children shows as open while expanded, whether selected or not. One
        // without children cannot expand, so it shows as open while selected.
        QPixmap const& pixmap = ((children && open) || (!children && selected)) ? open_pixmap : closed_pixmap;
        if (!pixmap.isNull()) {
            QRect const r = option->rect;
            painter->drawPixmap(r.x() + (r.width() - pixmap.width()) / 2, r.y() + (r.height() - pixmap.height()) / 2,
                                pixmap);
        }
        // Returns even when the pixmap is missing, so the application's own arrow is not drawn in
        // its place.
        return;
    }
    QApplication::style()->drawPrimitive(element, option, painter, widget);
}

} // namespace ZipViewer
} // namespace Nuvel
