// Gallery page: roll-up boxes (expanded with a menu button, collapsed),
// roll-up bars (expanded at the left edge, collapsed at the top) and tone
// curves with each point marker and a background image.
#include "WidgetGallery.h"

#include "gui/RollupBar.h"
#include "gui/RollupBox.h"
#include "gui/ToneCurve.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using namespace Nuvel::GUI;

// Builds new content at each call, since a widget can have one parent only and both boxes need
// their own.
QWidget* boxContent()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Stroke length")));
    auto* check = new QCheckBox(QStringLiteral("Canvas texture"));
    check->setChecked(true);
    layout->addWidget(check);
    content->setMinimumHeight(44);
    return content;
}

// A centred label with a minimum size of 90 by 40, so that an expanded bar has something to show
// even for a short text.
QWidget* barContent(QString const& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(90, 40);
    return label;
}

// A soft grey ramp, as a histogram-like background of a curve.
QImage rampImage()
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The product darkens red and green towards the lower right corner: at (0, 0) the
            // value is 255, at (63, 63) it is 255 - 3969 / 64 = 193. Blue falls with y alone, to
            // 255 - 15 = 240 in the last row, so no channel leaves 0..255.
            int const v = 255 - (x * y) / 64;
            image.setPixel(x, y, qRgb(v, v, 255 - y / 4));
        }
    return image;
}

// Makes one curve editor with a fixed size hint. Point style 0 also turns editing off, so the
// first curve on the page is a read-only one; the other styles stay editable.
ToneCurve* curve(int pointStyle, std::vector<PointT<float>> const& points, bool background)
{
    auto* editor = new ToneCurve;
    editor->setSizeHint(QSize(120, 120));
    editor->setPointStyle(pointStyle);
    editor->setEditingEnabled(pointStyle != 0);
    if (background)
        editor->SetBackgroundImage(rampImage());
    editor->SetPoints(points);
    return editor;
}

// Lays out two columns: boxes and bars on the left, a two by two block of curves on the right. The
// layouts give the parentless widgets to the panel.
QWidget* makeRollUpCurvePage()
{
    auto* panel = new QWidget;
    auto* columns = new QHBoxLayout(panel);

    auto* boxes = new QVBoxLayout;
    auto* open = new RollupBox;
    open->setText(QStringLiteral("Oil strokes"));
    open->menuButton()->show();
    open->setContent(boxContent());
    open->setExpanded(true, false);
    open->setFixedWidth(200);
    boxes->addWidget(open);
    // Nothing expands this box, so it shows the state in which a new box starts.
    auto* closed = new RollupBox;
    closed->setText(QStringLiteral("Signature"));
    closed->setContent(boxContent());
    closed->setFixedWidth(200);
    boxes->addWidget(closed);

    auto* leftBar = new RollupBar(nullptr, Qt::LeftToolBarArea, barContent(QStringLiteral("Expanded")));
    leftBar->setFixedHeight(60);
    boxes->addWidget(leftBar);
    auto* topBar = new RollupBar(nullptr, Qt::TopToolBarArea, barContent(QStringLiteral("Collapsed")));
    topBar->setExpanded(false);
    boxes->addWidget(topBar);
    boxes->addStretch(1);
    columns->addLayout(boxes);

    // The points run from x = 0 to x = 1 in rising order, in the unit square.
    std::vector<PointT<float>> const s = {{0.f, 0.f}, {0.25f, 0.15f}, {0.75f, 0.85f}, {1.f, 1.f}};
    std::vector<PointT<float>> const bump = {{0.f, 0.1f}, {0.4f, 0.8f}, {0.85f, 0.5f}, {1.f, 0.9f}};
    auto* curves = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(curve(0, {}, false));
    top->addWidget(curve(1, s, false));
    curves->addLayout(top);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(curve(2, bump, true));
    bottom->addWidget(curve(3, {{0.5f, 0.7f}}, false));
    curves->addLayout(bottom);
    columns->addLayout(curves);
    return panel;
}

} // namespace

CORVANTA_GALLERY_PAGE("rollup-curve", makeRollUpCurvePage);
