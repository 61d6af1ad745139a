#pragma once
// The texture browser's drawing helpers. cListDelegate draws a thumbnail in
// a frame (selected items in the highlight colour), scaled down to fit and
// never enlarged; items without a thumbnail fall back to QItemDelegate.
// cTreeStyle draws the folder tree's branch indicators as closed and open
// folder images from the skin and leaves every other element to the
// application's style. GUI thread only.

#include <QCommonStyle>
#include <QItemDelegate>
#include <QPalette>
#include <QPixmap>

namespace Nuvel {
namespace ZipViewer {

class cListDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit cListDelegate(QObject* parent = nullptr);
    ~cListDelegate() override;

    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    // The decoration size grown by `margin` in both directions.
    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override;

    // Where an image of `imageSize` is drawn inside the decoration
    // rectangle `decoration`: inset by the margin, scaled down to fit with
    // its aspect ratio kept, centred.
    QRect imageRect(QRect const& decoration, QSize const& imageSize) const;

    int margin = 6;
    int frame_width = 4;
    bool use_palette = true;
    QPalette::ColorRole selected_role = QPalette::Highlight;
    QPalette::ColorRole normal_role = QPalette::Base;
    QColor selected_color = Qt::darkBlue;
    QColor normal_color = Qt::white;
};

class cTreeStyle : public QCommonStyle
{
    Q_OBJECT
public:
    cTreeStyle();
    ~cTreeStyle() override;

    void drawPrimitive(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                       QWidget const* widget = nullptr) const override;

    QPixmap closed_pixmap;
    QPixmap open_pixmap;
};

} // namespace ZipViewer
} // namespace Nuvel
