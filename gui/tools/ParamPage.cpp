// Gallery page: the parameter controls and gradient sliders in their
// interesting states: rows with captions and values, a non-linear row, a
// double row, a disabled row, the power row past its knee, gradient
// tracks, and the multi-thumb slider plain and in glue mode.
#include "WidgetGallery.h"

#include "gui/GeneralSlider.h"
#include "gui/NuvelParam.h"
#include "gui/Param.h"
#include "gui/PowerParam.h"
#include "gui/RangeGradientSlider.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using namespace Nuvel::GUI;

QWidget* makeParamPage()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);

    auto* radius = new NuvelParam;
    radius->setText(QStringLiteral("Stroke length"));
    radius->setIntRange(1, 100);
    radius->setIntValue(35);
    layout->addWidget(radius);

    auto* strength = new NuvelParam;
    strength->setText(QStringLiteral("Canvas strength"));
    strength->setRange(0, 100, 0.0, 1.0);
    strength->setSuffix(QStringLiteral(" %"));
    strength->setIntValue(80);
    layout->addWidget(strength);

    auto* size = new PowerParam;
    size->setText(QStringLiteral("Brush size"));
    size->setRange(1, 1000, 100);
    size->setValue(300);
    layout->addWidget(size);

    auto* hue = new Param;
    hue->setText(QStringLiteral("Hue"));
    hue->setRange(0, 360);
    QColor const hues[7] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
    hue->setColors(hues, 7);
    hue->setValue(120);
    layout->addWidget(hue);

    auto* detail = new Param;
    detail->setText(QStringLiteral("Detail (middle 10)"));
    detail->setRange(0, 100, 10);
    detail->set2Colors(Qt::black, Qt::white);
    detail->setValue(10);
    layout->addWidget(detail);

    auto* opacity = new ParamDbl;
    opacity->setText(QStringLiteral("Opacity"));
    opacity->setPrecision(2);
    opacity->setRange(0.0, 1.0);
    opacity->set2Colors(QColor(255, 255, 255), QColor(200, 60, 20));
    opacity->setValue(0.25);
    layout->addWidget(opacity);

    auto* disabled = new Param;
    disabled->setText(QStringLiteral("Disabled"));
    disabled->setRange(0, 100);
    disabled->set3Colors(Qt::red, Qt::green, Qt::blue);
    disabled->setValue(70);
    disabled->setEnabled(false);
    layout->addWidget(disabled);

    auto* thin = new ColorSliderNew;
    thin->set3Colors(Qt::black, QColor(0, 120, 255), Qt::white);
    thin->setMinimumSize(200, 14);
    thin->setValue(60);
    layout->addWidget(thin);

    auto* range = new RangeGradientSlider;
    range->setMinimumSize(200, 20);
    range->setPointList({0.1f, 0.45f, 0.9f});
    range->setColors(1, QColor(255, 200, 0), Qt::black);
    range->setBrushColors(Qt::black, Qt::white);
    layout->addWidget(range);

    auto* glued = new RangeGradientSlider;
    glued->setMinimumSize(200, 20);
    glued->setGlueMode(true);
    glued->setPointList({0.2f, 0.4f, 0.7f, 0.7f});
    glued->setBrushColors(QColor(20, 20, 120), QColor(250, 220, 120));
    layout->addWidget(glued);

    // The rows place their sliders after their first layout (a queued
    // notification): lay the panel out once before it is rendered.
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->resize(panel->sizeHint());
    panel->show();
    QCoreApplication::processEvents();
    return panel;
}

} // namespace

CORVANTA_GALLERY_PAGE("param", makeParamPage);
